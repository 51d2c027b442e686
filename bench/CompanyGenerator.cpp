// The benchmark company: accounts, vouchers with balanced lines, written
// as the program writes them.
#include "bench/CompanyGenerator.h"

#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <vector>

namespace {

// Vouchers per commit; accounts are committed 5000 at a time.
constexpr int kVouchersPerTransaction = 1000;

// Deterministic, so every build of one size holds the same data.
struct Random {
    // A fixed seed for the xorshift steps, so one size always yields the same accounts and
    // amounts.
    uint64_t s = 0x9E3779B97F4A7C15ull;
    uint64_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    // Remainder of the next value; n must be positive.
    int below(int n) { return int(next() % uint64_t(n)); }
};

// Account names are taken in turn by index modulo the twelve entries, then numbered.
const char16_t *const kNames[] = {
    u"Kasa", u"Alınan Çekler", u"Bankalar", u"Alıcılar", u"Satıcılar", u"Ödenecek Vergi",
    u"İndirilecek KDV", u"Hesaplanan KDV", u"Demirbaşlar", u"Taşıtlar", u"Ticari Mallar",
    u"Genel Yönetim Giderleri",
};

// Accounts, vouchers, lines: 1000 accounts, 200 vouchers and 5000 lines give "1000/200/5000",
// stamped in genel.hazirlayan.
QString sizeText(const CompanySize &s)
{
    return QStringLiteral("%1/%2/%3").arg(s.accounts).arg(s.vouchers).arg(s.lines);
}

// What the generator writes changed: a file of an older generator is
// built anew. Stamped in genel.onaylayan beside the size.
const QString kGeneratorVersion = QStringLiteral("bench v3");

// The main and middle accounts above the leaves: one main account per
// hundred leaves, one middle account per ten.
int mainAccounts(const CompanySize &s) { return (s.accounts + 99) / 100; }
// Rounded up: 250 leaves give 3 main accounts (100 to 102) and 25 middle ones, matching the codes
// benchAccountCode makes for leaves 0 to 249.
int middleAccounts(const CompanySize &s) { return (s.accounts + 9) / 10; }

// Returns nothing, so callers write "return fail(...), false".
void fail(const char *what)
{
    std::fprintf(stderr, "bench company: %s\n", what);
}

// Adds a record, writes the fields in list order and stores it; a failed AddNew returns before any
// field is written.
bool write(RecordsetHandle &rs, std::initializer_list<std::pair<const char16_t *, FieldValue>> fields)
{
    if (!TryAddNew(rs))
        return false;
    for (const auto &[name, value] : fields)
        WriteField(rs, QString::fromUtf16(name), value);
    return TryUpdate(rs);
}

// The scratch voucher's lines and header are deleted in one transaction, so neither is removed
// without the other.
bool removeScratchVoucher(const CompanySize &size)
{
    const SqlParams p{FieldValue(benchScratchVoucher(size))};
    Transaction work(gDatabase);
    return work.isActive()
           && TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM fistra WHERE fisno = ?1"), p)
           && TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM fisgen WHERE fisno = ?1"), p)
           && work.commit();
}

// The stamp must match both the size text and the generator version. The scratch voucher is
// removed before the counts, so lines saved by the save benchmark do not make a complete file look
// wrong.
bool isComplete(const CompanySize &size)
{
    if (!TryMoveFirst(gGenelRs)
        || ReadField(gGenelRs, QStringLiteral("hazirlayan")).toText() != sizeText(size)
        || ReadField(gGenelRs, QStringLiteral("onaylayan")).toText() != kGeneratorVersion)
        return false;
    if (!removeScratchVoucher(size))
        return false;
    return RecordCountOf(gHesplanRs) == size.accounts + mainAccounts(size) + middleAccounts(size)
           && RecordCountOf(gFisgenRs) == size.vouchers
           && RecordCountOf(gFistraRs) == size.lines;
}

// Leaves first, then the main and middle accounts in one commit, then vouchers in commits of 1000.
// The stamp is written only with the last voucher commit, so a build stopped earlier leaves no
// stamp, and isComplete rejects it.
bool generate(const CompanySize &size)
{
    Random rnd;
    for (int done = 0; done < size.accounts;) {
        Transaction work(gDatabase);
        const int end = std::min(size.accounts, done + 5000);
        for (; done < end; ++done) {
            const QString kod = benchAccountCode(done);
            // grup holds the first three characters, the main account's code; tur holds the first
            // character.
            if (!write(gHesplanRs, {{u"kod", kod},
                                    {u"isim", QString::fromUtf16(kNames[done % std::size(kNames)])
                                                  + QStringLiteral(" %1").arg(done)},
                                    {u"grup", kod.left(3)},
                                    {u"tur", QString(kod[0])},
                                    {u"tip", QStringLiteral("3")},
                                    {u"calisma", QStringLiteral("0")}}))
                return fail("account not saved"), false;
        }
        if (!work.commit())
            return fail("accounts not committed"), false;
    }
    {
        // The chart above the leaves, so a trial balance rolls sums up.
        Transaction work(gDatabase);
        for (int m = 0; m < mainAccounts(size); ++m) {
            // m = 2 gives "102-00-000", cut to "102".
            const QString kod = benchAccountCode(m * 100).left(3);
            if (!write(gHesplanRs, {{u"kod", kod},
                                    {u"isim", QStringLiteral("Ana Hesap %1").arg(kod)},
                                    {u"grup", kod},
                                    {u"tur", QString(kod[0])},
                                    {u"tip", QStringLiteral("A")},
                                    {u"calisma", QStringLiteral("0")}}))
                return fail("main account not saved"), false;
        }
        for (int g = 0; g < middleAccounts(size); ++g) {
            // g = 13 gives leaf 130, "101-03-000", cut to "101-03", with "101" as its parent in
            // alt.
            const QString kod = benchAccountCode(g * 10).left(6);
            if (!write(gHesplanRs, {{u"kod", kod},
                                    {u"isim", QStringLiteral("Grup Hesap %1").arg(kod)},
                                    {u"grup", kod.left(3)},
                                    {u"alt", kod.left(3)},
                                    {u"tur", QString(kod[0])},
                                    {u"tip", QStringLiteral("G")},
                                    {u"calisma", QStringLiteral("0")}}))
                return fail("middle account not saved"), false;
        }
        if (!work.commit())
            return fail("main accounts not committed"), false;
    }

    const QDate yearStart(2003, 1, 1);
    int64_t line = 0;
    std::vector<Currency> amounts;
    for (int v = 0; v < size.vouchers;) {
        Transaction work(gDatabase);
        const int end = std::min(size.vouchers, v + kVouchersPerTransaction);
        for (; v < end; ++v) {
            const int32_t fisno = v + 1;
            // Lines spread evenly; pairs of equal amounts on both sides.
            const int64_t lastLine = int64_t(size.lines) * (v + 1) / size.vouchers;
            const int count = int(lastLine - line);
            amounts.clear();
            Currency debit, credit;
            for (int j = 0; j < count; ++j) {
                const Currency a = j % 2 ? amounts.back()
                                         : Currency::fromRaw(int64_t(rnd.below(10'000'000)) * 100);
                amounts.push_back(a);
                (j % 2 ? credit : debit) += a;
            }
            // The offset is v*365/vouchers, so v = 0 falls on 1 January and no date passes the
            // year's last day.
            const QDate date = yearStart.addDays(int64_t(v) * 365 / size.vouchers);
            // The vouchers of the first day open the year.
            const uint8_t type = date == yearStart ? 0 : 1;
            if (!write(gFisgenRs, {{u"fisno", fisno},
                                   {u"fistip", FieldValue::byte(type)},
                                   {u"tarih", date},
                                   {u"yevno", fisno},
                                   {u"ack", QStringLiteral("Mahsup fişi %1").arg(fisno)},
                                   {u"lastuser", QStringLiteral("ADMIN")},
                                   {u"borc", debit},
                                   {u"alacak", credit}}))
                return fail("voucher not saved"), false;
            for (int j = 0; j < count; ++j, ++line) {
                // A random leaf per line. ba alternates 0 and 1 with the amounts' sides, and sira
                // is 1-based. refer uses the running line index, the same keys the seek benchmark
                // builds.
                if (!write(gFistraRs, {{u"kod", benchAccountCode(rnd.below(size.accounts))},
                                       {u"fisno", fisno},
                                       {u"ba", FieldValue::byte(uint8_t(j % 2))},
                                       {u"oto", FieldValue::byte(0)},
                                       {u"mik", 0.0},
                                       {u"tutar", amounts[size_t(j)]},
                                       {u"sira", FieldValue::integer(int16_t(j + 1))},
                                       {u"aciklama", QStringLiteral("Satır açıklaması")},
                                       {u"refer", benchLineReference(line)}}))
                    return fail("line not saved"), false;
            }
        }
        // Only in the last batch, inside its transaction, so the stamp and the final vouchers are
        // committed together.
        if (v == size.vouchers) {
            // Finished: the size marks the file complete, in the same unit.
            if (!TryMoveFirst(gGenelRs) || !TryEdit(gGenelRs))
                return fail("genel row missing"), false;
            WriteField(gGenelRs, QStringLiteral("hazirlayan"), sizeText(size));
            WriteField(gGenelRs, QStringLiteral("onaylayan"), kGeneratorVersion);
            if (!TryUpdate(gGenelRs))
                return fail("size not stamped"), false;
        }
        if (!work.commit())
            return fail("vouchers not committed"), false;
        // Progress is shown every ten batches and at the end.
        if (v % 10000 == 0 || v == size.vouchers)
            std::fprintf(stderr, "\rbench company: %d of %d vouchers", v, size.vouchers);
    }
    std::fprintf(stderr, "\n");
    return true;
}

} // namespace

// The defaults stand unless all three comma-separated parts parse and pass the bounds. 90000
// accounts keep main codes at three digits: 100 + 89999/100 = 999.
CompanySize benchSizeFromEnvironment()
{
    CompanySize size;
    const QStringList parts = qEnvironmentVariable("ZIDURARA_BENCH_SIZE").split(u',');
    if (parts.size() == 3) {
        bool ok[3];
        const CompanySize s{parts[0].toInt(&ok[0]), parts[1].toInt(&ok[1]), parts[2].toInt(&ok[2])};
        if (ok[0] && ok[1] && ok[2] && s.accounts > 0 && s.vouchers > 0 && s.lines >= 0
            && s.accounts <= 90000)
            size = s;
    }
    return size;
}

// "100-00-000": a hundred leaf accounts under each main account.
QString benchAccountCode(int i)
{
    // i = 1234 gives main 112, middle (123 % 10) = "03" and leaf "004": "112-03-004". Each middle
    // code holds ten leaves.
    return QStringLiteral("%1-%2-%3")
        .arg(100 + i / 100)
        .arg((i / 10) % 10, 2, 10, QLatin1Char('0'))
        .arg(i % 10, 3, 10, QLatin1Char('0'));
}

QString benchLineReference(int64_t i)
{
    // Base 36 in capitals, padded to seven: i = 35 gives "R000000Z".
    return u'R' + QString::number(i, 36).toUpper().rightJustified(7, u'0');
}

int32_t benchScratchVoucher(const CompanySize &size)
{
    // Generated voucher numbers run from 1 to vouchers, so this one is never among them.
    return size.vouchers + 1;
}

bool prepareBenchCompany(const CompanySize &size)
{
    // Defaults to /tmp; each size gets its own folder, so companies of different sizes are kept
    // side by side.
    QString dir = qEnvironmentVariable("ZIDURARA_BENCH_DIR", QStringLiteral("/tmp"));
    if (!dir.endsWith(u'/'))
        dir += u'/';
    gDataPath = dir + QStringLiteral("zidurara-bench/");
    // 1000 accounts, 200 vouchers and 5000 lines give "A1000V200L5000".
    gCompanyCode = QStringLiteral("A%1V%2L%3").arg(size.accounts).arg(size.vouchers).arg(size.lines);
    const QString folder = gDataPath + gCompanyCode;
    if (!QDir().mkpath(folder))
        return fail("cannot make the company folder"), false;

    // An existing file is reused only if it opens and passes the check; the session is closed
    // either way, and a failing file is deleted before it is rebuilt.
    if (QFile::exists(folder + QStringLiteral("/lomb.dat"))) {
        const bool reuse = OpenCompanyDatabase() == CompanyOpenResult::Open && isComplete(size);
        CloseCompanyDatabase();
        if (reuse)
            return true;
        std::fprintf(stderr, "bench company: %s is incomplete; building it anew\n",
                     qPrintable(folder));
        QFile::remove(folder + QStringLiteral("/lomb.dat"));
    }

    QElapsedTimer timer;
    timer.start();
    if (OpenCompanyDatabase() != CompanyOpenResult::Open)
        return fail("cannot open the new company"), false;
    const bool ok = generate(size);
    CloseCompanyDatabase();
    if (!ok) {
        // A failed build's file is deleted so the next run builds it anew.
        QFile::remove(folder + QStringLiteral("/lomb.dat"));
        return false;
    }
    std::fprintf(stderr, "bench company: built %s in %.1f s\n", qPrintable(sizeText(size)),
                 double(timer.elapsed()) / 1000.0);
    return true;
}
