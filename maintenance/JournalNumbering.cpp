// Journal numbering; see the header. The headers are read once in
// voucher-number order; only headers whose journal number changes are
// written, each by its rowid.
#include "maintenance/JournalNumbering.h"

#include "core/CompanyDatabase.h"
#include "core/RecordHelpers.h"

#include <QHash>

#include <algorithm>

#include <limits>
#include <vector>

namespace {

// One fisgen row as read: its rowid for the write, its voucher and journal numbers, and whether it
// takes part, decided once while reading so that both loops below agree.
struct Header {
    int64_t rowid;
    int32_t number;
    int32_t journal;
    bool takesPart;
};

// One pending UPDATE of a header's yevno, addressed by rowid; journal is 0 when the numbers are
// being removed.
struct Write {
    int64_t rowid;
    int32_t journal;
};

// Both PlanJournalNumbering (writes null, nothing collected) and RunJournalNumbering call this, so
// the question and the run count and refuse the same way; it checks the input, reads every header,
// gathers the journal numbers that stay, then hands out consecutive numbers.
JournalNumberingPlan makePlan(DatabaseHandle &database, std::optional<int64_t> startVoucher,
                              std::optional<int64_t> firstJournal, bool remove,
                              std::vector<Write> *writes)
{
    JournalNumberingPlan plan;
    // The refusal returns a copy of the plan, so takingPart and numberedChanging keep what was
    // counted up to the refusal.
    const auto refuse = [&](const QString &message) {
        plan.outcome = JournalNumberingOutcome::Refused;
        plan.message = message;
        return plan;
    };
    // The typed numbers arrive as 64-bit values and are bounded here before any narrowing; the
    // start voucher may be negative down to -kMax.
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (!startVoucher || *startVoucher > kMax || *startVoucher < -kMax)
        return refuse(QStringLiteral("Başlangıç Fiş No Hatalı."));
    // When removing, firstJournal is never read, so nullopt is accepted there; otherwise this line
    // guarantees it holds a value before the next check dereferences it.
    if (!remove && (!firstJournal || *firstJournal < 1))
        return refuse(QStringLiteral("Yeni Başlangıç No 1 'den küçük olamaz."));
    if (!remove && *firstJournal > kMax)
        return refuse(QStringLiteral("Yeni Başlangıç No Çok Büyük."));

    RecordsetHandle cursor;
    if (!TryOpenRecordset(database, cursor,
                          QStringLiteral("SELECT rowid AS rid, fisno, yevno, borc, alacak FROM fisgen "
                                         "ORDER BY fisno, rowid"))) {
        plan.outcome = JournalNumberingOutcome::ReadFailed;
        return plan;
    }
    std::vector<Header> headers;
    const Currency zero;
    // A failed TryMoveNext only stops the loop; LastMoveFailed then tells a read error from the
    // plain end of the rows.
    while (!IsEof(cursor)) {
        Header h;
        h.rowid = ReadField(cursor, QStringLiteral("rid")).toInt64();
        h.number = ReadField(cursor, QStringLiteral("fisno")).toLong();
        h.journal = ReadField(cursor, QStringLiteral("yevno")).toLong();
        // With start voucher 50, voucher 49 never takes part, and voucher 50 does only if both its
        // borc and alacak are above zero.
        h.takesPart = h.number > 0 && h.number >= *startVoucher
                      && ReadField(cursor, QStringLiteral("borc")).toCurrency() > zero
                      && ReadField(cursor, QStringLiteral("alacak")).toCurrency() > zero;
        headers.push_back(h);
        if (!TryMoveNext(cursor))
            break;
    }
    if (LastMoveFailed(cursor)) {
        plan.outcome = JournalNumberingOutcome::ReadFailed;
        return plan;
    }

    // The journal numbers that stay where they are, to keep numbers from
    // repeating.
    QHash<int32_t, int32_t> kept; // journal number -> voucher number
    // Only the first holder of each number in voucher order is kept, for the refusal message;
    // journal numbers below 1 are not numbers and are left out.
    for (const Header &h : headers)
        if (!h.takesPart && h.journal >= 1 && !kept.contains(h.journal))
            kept.insert(h.journal, h.number);

    // The counter is 64-bit so that passing the int32 limit is seen at the next voucher that takes
    // part instead of wrapping.
    int64_t counter = remove ? 0 : *firstJournal;
    for (const Header &h : headers) {
        if (!h.takesPart)
            continue;
        ++plan.takingPart;
        int32_t given = 0;
        if (!remove) {
            // With firstJournal at kMax and two vouchers taking part, the first gets kMax and the
            // second refuses the whole run.
            if (counter > kMax)
                return refuse(QStringLiteral("Yevmiye Numarası %1 Sınırını Aşıyor.").arg(kMax));
            given = int32_t(counter++);
            // If voucher 30 keeps journal 101 and the counter reaches 101, the whole plan is
            // refused and names voucher 30; no partial numbering is planned.
            if (const auto it = kept.constFind(given); it != kept.constEnd())
                return refuse(QStringLiteral("%1 Yevmiye No %2 Nolu Fişte Kayıtlı.\n"
                                             "Yevmiye Numaraları Tekrarlanamaz.")
                                  .arg(given)
                                  .arg(it.value()));
        }
        // A header that already holds its new number is neither written nor counted; when
        // removing, headers already at 0 are skipped.
        if (given == h.journal)
            continue;
        // Only headers that held a journal number of 1 or more are counted; one going from 0 to a
        // number counts in takingPart alone.
        if (h.journal >= 1)
            ++plan.numberedChanging;
        if (writes)
            writes->push_back({h.rowid, given});
    }
    return plan;
}

} // namespace

// One SELECT of scalar subqueries; the same template gives yevno and fisno, so both come from the
// same row of the same order.
std::optional<VoucherEnds> ReadVoucherEnds(DatabaseHandle &database)
{
    // The voucher at the end of the journal number's order, the highest
    // journal number on the latest row, as the yevno index orders them.
    const QString last = QStringLiteral(
        "(SELECT %1 FROM fisgen ORDER BY yevno DESC, rowid DESC LIMIT 1)");
    RecordsetHandle r;
    if (!TryOpenRecordset(database, r,
                          QStringLiteral("SELECT %1 AS yevno, %2 AS sonfis, "
                                         "(SELECT fisno FROM fisgen ORDER BY fisno, rowid LIMIT 1) "
                                         "AS ilkfis, "
                                         "(SELECT MAX(fisno) FROM fisgen WHERE yevno >= 1) AS yevfis")
                              .arg(last.arg(QStringLiteral("yevno")),
                                   last.arg(QStringLiteral("fisno"))))
        || IsEof(r)) {
        // The failure is shown only when opening failed; an empty result returns nullopt silently.
        if (LastOpenFailed(database))
            ShowReadFailure();
        return std::nullopt;
    }
    VoucherEnds e;
    // Negative journal numbers read as 0, and the voucher of the last journal is read only when a
    // number exists, otherwise it stays 0.
    e.lastJournal = std::max(0, int32_t(ReadField(r, QStringLiteral("yevno")).toLong()));
    if (e.lastJournal > 0)
        e.lastJournalVoucher = ReadField(r, QStringLiteral("sonfis")).toLong();
    e.firstVoucher = ReadField(r, QStringLiteral("ilkfis")).toLong();
    e.highestNumberedVoucher = ReadField(r, QStringLiteral("yevfis")).toLong();
    return e;
}

JournalNumberingDefaults ReadJournalNumberingDefaults()
{
    // One statement: the proposal is one committed state, never the last
    // journal number of one and its voucher of another.
    JournalNumberingDefaults d;
    // A failed read falls back to all-zero ends, which takes the "Yok" branch.
    const VoucherEnds ends = ReadVoucherEnds(gDatabase).value_or(VoucherEnds());
    const int32_t last = ends.lastJournal;
    if (last <= 0) {
        d.lastNumbered = QStringLiteral("Yok");
        d.firstJournal = 1;
        d.startVoucher = ends.firstVoucher;
        return d;
    }
    const int32_t voucher = ends.lastJournalVoucher;
    d.lastNumbered = QStringLiteral("Fiş No:%1 Yev.No:%2").arg(voucher).arg(last);
    // At the int32 limit the proposal stays at the limit instead of overflowing.
    d.firstJournal = last < std::numeric_limits<int32_t>::max() ? last + 1 : last;
    d.startVoucher = voucher < std::numeric_limits<int32_t>::max() ? voucher + 1 : voucher;
    return d;
}

JournalNumberingPlan PlanJournalNumbering(DatabaseHandle &database,
                                          std::optional<int64_t> startVoucher,
                                          std::optional<int64_t> firstJournal, bool remove)
{
    return makePlan(database, startVoucher, firstJournal, remove, nullptr);
}

QString JournalNumberingQuestion(const JournalNumberingPlan &plan)
{
    QString q = QStringLiteral("Yevmiye Numaralama Yapılacak, Onaylıyormusunuz ?");
    if (plan.numberedChanging > 0)
        q += QStringLiteral("\nYevmiye No Verilmiş %1 Fişin Yevmiye Numarası Değişecek.")
                 .arg(plan.numberedChanging);
    return q;
}

JournalNumberingPlan RunJournalNumbering(DatabaseHandle &database,
                                         std::optional<int64_t> startVoucher,
                                         std::optional<int64_t> firstJournal, bool remove)
{
    // The transaction is opened before the plan is made, so the headers are read under the same
    // unit of work as the writes.
    Transaction work(database);
    if (!work.isActive()) {
        JournalNumberingPlan busy;
        busy.outcome = JournalNumberingOutcome::Busy;
        return busy;
    }
    std::vector<Write> writes;
    JournalNumberingPlan plan = makePlan(database, startVoucher, firstJournal, remove, &writes);
    // A refusal or read failure returns before any UPDATE is issued.
    if (plan.outcome != JournalNumberingOutcome::Done)
        return plan;
    for (const Write &w : writes) {
        // Each header is written by its rowid, so rows sharing a voucher number are written one by
        // one.
        if (!TryExecuteSql(database, QStringLiteral("UPDATE fisgen SET yevno = ?1 WHERE rowid = ?2"),
                           {FieldValue(w.journal), RowidValue(w.rowid)})) {
            plan.outcome = JournalNumberingOutcome::WriteFailed;
            return plan;
        }
    }
    // A failed commit reports Busy when another user holds the file, otherwise WriteFailed; the
    // counts stay in the plan.
    if (!work.commit())
        plan.outcome = FileInUseElsewhere(database) ? JournalNumberingOutcome::Busy
                                                    : JournalNumberingOutcome::WriteFailed;
    return plan;
}
