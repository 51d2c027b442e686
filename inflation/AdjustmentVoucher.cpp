// The adjustment voucher's checks and its one unit of work; see the
// header.
#include "inflation/AdjustmentVoucher.h"

#include "accounts/AccountTotals.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/LineSides.h"
#include "core/NumberEntry.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"
#include "statements/ReflectionVoucher.h"
#include "vouchers/VoucherEditor.h"

#include <QHash>
#include <QStringList>

#include <limits>
#include <optional>

namespace {

const QString kReflectionOfDepreciation = QStringLiteral("698");

// The opening lines moved into their reflection accounts, by main account.
const QStringList kTransferredMains{QStringLiteral("522"), QStringLiteral("523"), QStringLiteral("524"),
                                    QStringLiteral("590"), QStringLiteral("591"), QStringLiteral("680"),
                                    QStringLiteral("681"), QStringLiteral("689"), QStringLiteral("690"),
                                    QStringLiteral("691")};

struct PlannedLine {
    QString kod;
    uint8_t side = 0;
    Currency amount;
    QString text;
};

AdjustmentPostResult ended(AdjustmentPostOutcome o, const QString &message,
                           const QString &title = QStringLiteral("Tarvena"))
{
    AdjustmentPostResult r;
    r.outcome = o;
    r.message = message;
    r.messageTitle = title;
    return r;
}

QString unchanged() { return QStringLiteral("\nFiş yazılmadı; hiçbir kayıt değişmedi."); }

AdjustmentPostResult readFailure()
{
    return ended(AdjustmentPostOutcome::Failed, QStringLiteral("Kayıtlar Okunamadı.") + unchanged());
}

// The line text: "(" other account ") " description, at most 35 characters.
QString lineText(const QString &other, const QString &description)
{
    return (u'(' + other + QStringLiteral(") ") + description).left(kAdjustmentLineTextLength);
}

// Adds a line and its counter line.
void addPair(std::vector<PlannedLine> &lines, const QString &kod, uint8_t side, Currency amount,
             const QString &reflection, const QString &description)
{
    lines.push_back({kod, side, amount, lineText(reflection, description)});
    lines.push_back({reflection, uint8_t(side == 0 ? 1 : 0), amount, lineText(kod, description)});
}

// The inflation plan, code to reflection account; false when unreadable.
bool readPlan(QHash<QString, QString> &plan)
{
    RecordsetHandle r;
    if (!TryOpenRecordset(gDatabase, r, QStringLiteral("SELECT kod, ykod FROM enfhes")))
        return false;
    while (!IsEof(r)) {
        plan.insert(ReadField(r, QStringLiteral("kod")).toText(),
                    ReadField(r, QStringLiteral("ykod")).toText());
        if (!TryMoveNext(r))
            break;
    }
    return !LastMoveFailed(r);
}

// Whether the chart holds kod; false with *failed when it cannot be read.
bool inChart(const QString &kod, bool *failed)
{
    const bool found = SeekAccount(kod);
    if (!found && LastMoveFailed(gHesplanRs))
        *failed = true;
    return found;
}

// The count of stored adjustment vouchers; -1 when unreadable.
int storedAdjustmentVouchers()
{
    RecordsetHandle r;
    if (!TryOpenRecordset(gDatabase, r,
                          QStringLiteral("SELECT count(*) AS n FROM fisgen WHERE ack = ?1 AND fistip = ?2"),
                          {AdjustmentVoucherHeaderText(), FieldValue::byte(kAdjustmentVoucherType)}))
        return -1;
    return ReadField(r, QStringLiteral("n")).toLong();
}

// The 698 message of the balance of every 698 line; empty when there is
// no such line. The balance is the debit lines less the credit lines,
// read once: the figure the user is told to close.
QString balanceMessage()
{
    QueryDefHandle query;
    RecordsetHandle r;
    const QString debit = QStringLiteral("ba = 0");
    const QString credit = QStringLiteral("ba = 1");
    const QString lines = QStringLiteral("kod >= ?1 AND kod < ?2");
    if (!TryCreateQueryDef(query, gDatabase,
                           QStringLiteral("SELECT count(*) AS n, %1 FROM fistra WHERE %2")
                               .arg(AmountSumsAndBalanceSql(debit, credit), lines),
                           {kReflectionOfDepreciation, QStringLiteral("699")},
                           {{QStringLiteral("b"), db::FieldType::Currency},
                            {QStringLiteral("a"), db::FieldType::Currency},
                            {QStringLiteral("s"), db::FieldType::Currency}})
        || !TryOpenQueryRecordset(query, r))
        return QString();
    if (ReadField(r, QStringLiteral("n")).toLong() == 0)
        return QString();
    // A balance that is no amount (a side holding a line another program
    // left as one, or a sum beyond the range) is no figure to close, nor 0.
    for (const char *column : {"b", "a", "s"})
        if (r->field(QString::fromLatin1(column)).isNull())
            return QString();
    Currency balance = ReadField(r, QStringLiteral("s")).toCurrency();
    if (balance.isZero())
        return QStringLiteral("Geçmiş Olsun Enflasyondan Kar ve Zarar Doğmamış...");
    if (balance < Currency())
        balance = -balance;
    return QStringLiteral("Enflasyon Farkınız...\n")
           + FormatNumberText(balance.toText(), gAmountDecimals, 3)
           + QStringLiteral("\nBu Farki Yeni Bir Fişte 580 veya 570 hesaplar ile Kapatınız");
}

// Only a suggestion: the posting checks the number again inside its unit
// of work. Its reads are one committed state all the same, so it never
// proposes a number from a state that never existed.
int32_t freeNumberProposal()
{
    int32_t proposal = 0;
    (void)ReadOneState(gDatabase, [&] {
        const int32_t last = LastVoucherNumber();
        proposal = NextFreeVoucherNumber(last == std::numeric_limits<int32_t>::max() ? last : last + 1);
        return true;
    });
    return proposal;
}

} // namespace

QString AdjustmentVoucherHeaderText() { return QStringLiteral("Enflasyon Yansıtma Fişi"); }

QString AnotherAdjustmentVoucherQuestion()
{
    return QStringLiteral("Daha Önce Oluşturulmuş Bir Enflasyon Yansıtma Fişi Var.\n"
                          "Yeni Bir Yansıtma Fişi Daha Oluşturulsun mu?");
}

bool WriteAdjustmentLine(int32_t number, int16_t sira, const QString &code, uint8_t side,
                         Currency amount, const QString &text, const QDate &date)
{
    if (amount < Currency())
        amount = -amount;
    const QString reference = NewLineReference();
    if (reference.isEmpty() || !TryAddNew(gFistraRs))
        return false;
    WriteField(gFistraRs, QStringLiteral("kod"), code);
    WriteField(gFistraRs, QStringLiteral("fisno"), FieldValue(number));
    WriteField(gFistraRs, QStringLiteral("ba"), FieldValue::byte(side));
    WriteField(gFistraRs, QStringLiteral("tutar"), FieldValue(amount));
    WriteField(gFistraRs, QStringLiteral("oto"), FieldValue::byte(255));
    WriteField(gFistraRs, QStringLiteral("mik"), FieldValue(0.0));
    WriteField(gFistraRs, QStringLiteral("sira"), FieldValue::integer(sira));
    WriteField(gFistraRs, QStringLiteral("aciklama"), text.left(kAdjustmentLineTextLength));
    WriteField(gFistraRs, QStringLiteral("refer"), reference);
    if (!TryUpdate(gFistraRs))
        return false;
    return AddToAccountTotals(gDatabase, code, side, amount, date);
}

namespace {

// The plan, the chart and the opening lines as one committed state: every
// row checked, every line planned. The row messages are kept in told, to
// be shown once the reading is kept; false when a table could not be read.
// The differences are those of the opening balances, and the opening lines
// are moved as read: an opening voucher holding a line whose amount is no
// amount (it reads as 0) is named in *amountless.
bool planLines(const AdjustmentVoucherInput &input, std::vector<PlannedLine> &lines,
               QStringList &planRowsToAdd, QStringList &told, std::optional<int32_t> *amountless)
{
    amountless->reset();
    QHash<QString, QString> plan;
    if (!readPlan(plan))
        return false;
    auto tell = [&](const QString &m) { told << m; };
    const QString description = input.description.left(kAdjustmentLineTextLength);
    for (const AdjustmentDifference &row : input.rows) {
        const QString kod = row.kod.trimmed();
        if (kod.isEmpty())
            continue;
        QString posting = kod;
        if (posting.startsWith(QLatin1String("500")))
            posting = (row.debit > Currency() ? QStringLiteral("503") : QStringLiteral("502"))
                      + posting.mid(3);
        bool failed = false;
        bool found = inChart(posting, &failed);
        if (!found && !failed && (posting.startsWith(QLatin1String("503")) || posting.startsWith(QLatin1String("502")))) {
            posting = QStringLiteral("500") + posting.mid(3);
            found = inChart(posting, &failed);
        }
        if (failed)
            return false;
        if (!found) {
            tell(posting + QStringLiteral(" Kodlu Hesap, Hesap Planında Bulunamadı"));
            continue;
        }
        if (!(row.debit > Currency()) && !(row.credit > Currency()))
            continue;
        QString reflection = plan.value(kod);
        if (!plan.contains(kod)) {
            if (kod == u"257" || kod == u"268") {
                // Both depreciation rows join the plan with 698.
                for (const QString &d : {QStringLiteral("257"), QStringLiteral("268")})
                    if (!plan.contains(d)) {
                        plan.insert(d, kReflectionOfDepreciation);
                        planRowsToAdd << d;
                    }
                reflection = kReflectionOfDepreciation;
            } else {
                tell(kod + QStringLiteral(" Kodlu Hesap Enflasyon Planında Bulunamadı"));
                continue;
            }
        }
        if (reflection.trimmed().isEmpty()) {
            // A plan row without a reflection account would post on no account.
            tell(kod + QStringLiteral(" Kodlu Hesap Enflasyon Planında Bulunamadı"));
            continue;
        }
        if (row.debit > Currency())
            addPair(lines, posting, 0, row.debit, reflection, description);
        else
            addPair(lines, posting, 1, row.credit, reflection, description);
    }

    // The opening lines moved into their reflection accounts.
    {
        QueryDefHandle query;
        RecordsetHandle r;
        QStringList marks;
        SqlParams params;
        for (const QString &m : kTransferredMains) {
            params.push_back(m);
            marks << QStringLiteral("?%1").arg(params.size());
        }
        // Opening vouchers first, their lines through the fisno index.
        // The same walk passes every opening line, so it also finds those
        // whose amount is no amount (z), on any account: the opening
        // balances, which the differences come from, count them as 0.
        const QString moved = QStringLiteral("substr(t.kod, 1, 3) IN (%1)").arg(marks.join(u','));
        const QString sql = QStringLiteral(
            "SELECT t.kod AS kod, t.ba AS ba, t.tutar AS tutar, g.fisno AS fisno, %1 AS moved, %2 AS z "
            "FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno "
            "WHERE g.fistip = 0 AND (%1 OR %2) ORDER BY t.kod, t.fisno, t.sira")
                                .arg(moved, AmountlessLineSql(QStringLiteral("t")));
        if (!TryCreateQueryDef(query, gDatabase, sql, params,
                               {{QStringLiteral("tutar"), db::FieldType::Currency}})
            || !TryOpenQueryRecordset(query, r))
            return false;
        while (!IsEof(r)) {
            if (ReadField(r, QStringLiteral("z")).toLong() != 0) {
                const int32_t number = ReadField(r, QStringLiteral("fisno")).toLong();
                if (!*amountless || number < **amountless)
                    *amountless = number;
            }
            if (ReadField(r, QStringLiteral("moved")).toLong() != 0) {
                const QString kod = ReadField(r, QStringLiteral("kod")).toText();
                const uint8_t side = LineSideOf(ReadField(r, QStringLiteral("ba")));
                Currency amount = ReadField(r, QStringLiteral("tutar")).toCurrency();
                if (amount < Currency())
                    amount = -amount;
                const auto reflection = plan.constFind(kod);
                if (reflection != plan.constEnd() && !reflection->trimmed().isEmpty())
                    addPair(lines, kod, uint8_t(side == 0 ? 1 : 0), amount, *reflection, description);
            }
            if (!TryMoveNext(r))
                break;
        }
        if (LastMoveFailed(r))
            return false;
    }

    return true;
}

} // namespace

AdjustmentPostResult PostAdjustmentVoucher(const AdjustmentVoucherInput &input,
                                           const AdjustmentVoucherDialogs &dialogs)
{
    // The number and the date.
    if (input.number < 1 || input.number > std::numeric_limits<int32_t>::max())
        return ended(AdjustmentPostOutcome::Refused, QStringLiteral("Fiş No Hatalı"));
    const int32_t number = int32_t(input.number);
    bool readFailed = false;
    if (NextFreeVoucherNumber(number, &readFailed) != number || readFailed) {
        if (readFailed)
            return readFailure();
        AdjustmentPostResult r = ended(AdjustmentPostOutcome::NumberTaken,
                                       QStringLiteral("İstediğiniz Fiş No Kayıtlı Yeni Bir Fiş Seçiniz."));
        r.proposal = freeNumberProposal();
        return r;
    }
    const QDate date = VoucherDateOfText(input.dateText.trimmed());
    if (!date.isValid())
        return ended(AdjustmentPostOutcome::Refused, QStringLiteral("Hatalı Tarih"));
    if (date.year() != gFiscalYear)
        return ended(AdjustmentPostOutcome::Refused, QStringLiteral("Hatalı Dönem Girişi Yapıyorsunuz.."));

    // A second voucher only when asked for.
    const int earlier = storedAdjustmentVouchers();
    if (earlier < 0)
        return readFailure();
    if (earlier > 0 && !(dialogs.askAnotherVoucher && dialogs.askAnotherVoucher()))
        return ended(AdjustmentPostOutcome::Cancelled, QString());

    // Every row checked, every line planned: several statements, read as
    // one committed state, again when another computer committed in
    // between.
    std::vector<PlannedLine> lines;
    QStringList planRowsToAdd;
    QStringList told;
    std::optional<int32_t> amountless;
    const StateRead read = ReadOneState(gDatabase, [&] {
        lines.clear();
        planRowsToAdd.clear();
        told.clear();
        return planLines(input, lines, planRowsToAdd, told, &amountless);
    });
    if (read == StateRead::Changing)
        return ended(AdjustmentPostOutcome::Failed,
                     QStringLiteral("Kayıtlar Okunamadı.\nKayıtlar okunurken başka bir bilgisayarda "
                                    "değiştirildi; işlem tamamlanamadı. Biraz sonra yeniden deneyin.")
                         + unchanged());
    if (read != StateRead::Done)
        return readFailure();
    if (amountless)
        return ended(AdjustmentPostOutcome::Failed,
                     WholeAmountsRefusal(*amountless, WholeAmounts::NoAmount) + unchanged());
    if (dialogs.rowMessage)
        for (const QString &m : told)
            dialogs.rowMessage(m);

    if (lines.empty())
        return ended(AdjustmentPostOutcome::Refused,
                     QStringLiteral("Fişe Yansıtılacak Fark Bulunamadı.") + unchanged());
    if (lines.size() > size_t(std::numeric_limits<int16_t>::max()))
        return ended(AdjustmentPostOutcome::Refused,
                     QStringLiteral("Fiş Satır Sayısı Sınırı Aşıldı.") + unchanged());
    Currency debit, credit;
    for (const PlannedLine &l : lines)
        if (!Currency::add(l.side == 0 ? debit : credit, l.amount, l.side == 0 ? &debit : &credit))
            return ended(AdjustmentPostOutcome::Refused,
                         QStringLiteral("Tutar Sınırı Aşıldı.") + unchanged());

    // One unit of work.
    Transaction work(gDatabase);
    if (!work.isActive())
        return ended(AdjustmentPostOutcome::Failed,
                     WriteFailureText(gDatabase, QStringLiteral("Fiş Yazılamadı.")) + unchanged());
    if (NextFreeVoucherNumber(number, &readFailed) != number || readFailed) {
        if (readFailed)
            return readFailure();
        work.rollback();
        AdjustmentPostResult r = ended(AdjustmentPostOutcome::NumberTaken,
                                       QStringLiteral("İstediğiniz Fiş No Kayıtlı Yeni Bir Fiş Seçiniz."));
        r.proposal = freeNumberProposal();
        return r;
    }
    for (const QString &d : planRowsToAdd) {
        if (SeekEqual(gEnfhesRs, QStringLiteral("kod"), FieldValue(d)))
            continue; // added meanwhile: it stays as it is
        if (LastMoveFailed(gEnfhesRs))
            return readFailure();
        if (!TryAddNew(gEnfhesRs))
            return readFailure();
        WriteField(gEnfhesRs, QStringLiteral("kod"), d);
        WriteField(gEnfhesRs, QStringLiteral("ykod"), kReflectionOfDepreciation);
        if (!TryUpdate(gEnfhesRs))
            return ended(AdjustmentPostOutcome::Failed,
                         WriteFailureText(gDatabase, QStringLiteral("Enflasyon Planı Güncellenemiyor.")) + unchanged(),
                         QStringLiteral("Tarvena Zidurara"));
    }
    if (!TryAddNew(gFisgenRs))
        return ended(AdjustmentPostOutcome::Failed, WriteFailureText(gDatabase, QStringLiteral("Fisgenrec Kaydedilemiyor.")) + unchanged(),
                     QStringLiteral("Tarvena Zidurara"));
    WriteField(gFisgenRs, QStringLiteral("fisno"), FieldValue(number));
    WriteField(gFisgenRs, QStringLiteral("fistip"), FieldValue::byte(kAdjustmentVoucherType));
    WriteField(gFisgenRs, QStringLiteral("tarih"), FieldValue(date));
    WriteField(gFisgenRs, QStringLiteral("yevno"), FieldValue(int32_t(0)));
    WriteField(gFisgenRs, QStringLiteral("ack"), AdjustmentVoucherHeaderText());
    WriteField(gFisgenRs, QStringLiteral("psw"), QString());
    WriteField(gFisgenRs, QStringLiteral("lastuser"), QString());
    WriteField(gFisgenRs, QStringLiteral("borc"), FieldValue(debit));
    WriteField(gFisgenRs, QStringLiteral("alacak"), FieldValue(credit));
    if (!TryUpdate(gFisgenRs))
        return ended(AdjustmentPostOutcome::Failed, WriteFailureText(gDatabase, QStringLiteral("Fisgenrec Kaydedilemiyor.")) + unchanged(),
                     QStringLiteral("Tarvena Zidurara"));
    int16_t sira = 0;
    for (const PlannedLine &l : lines) {
        ++sira;
        if (!WriteAdjustmentLine(number, sira, l.kod, l.side, l.amount, l.text, date))
            return ended(AdjustmentPostOutcome::Failed,
                         WriteFailureText(gDatabase,
                                          QStringLiteral("Hareket Güncellenemiyor..\n%1 kodlu hesabın "
                                                         "satırı yazılamadı.")
                                              .arg(l.kod))
                             + unchanged(),
                         QStringLiteral("Tarvena Zidurara"));
    }
    if (!work.commit())
        return ended(AdjustmentPostOutcome::Failed,
                     WriteFailureText(gDatabase, QStringLiteral("Fiş Yazılamadı.")) + unchanged(),
                     QStringLiteral("Tarvena Zidurara"));

    AdjustmentPostResult result;
    result.outcome = AdjustmentPostOutcome::Posted;
    result.lines = int(lines.size());
    result.debit = debit;
    result.credit = credit;
    result.balanceMessage = balanceMessage();
    return result;
}
