// The carry-forward into the next period's company; see the header.
#include "maintenance/CarryForward.h"

#include "accounts/AccountTotals.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/LeadingNumber.h"
#include "core/LineSides.h"
#include "core/NumberEntry.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"
#include "vouchers/VoucherEditor.h"

#include <QFileInfo>
#include <QHash>

#include <filesystem>
#include <limits>
#include <vector>

namespace {

const QString kKod = QStringLiteral("kod");
const QString kRolledBack = QStringLiteral("\nİşlem Geri Alındı, Hiçbir Kayıt Yazılmadı.");
const QString kLineFailed = QStringLiteral("Yeni Şirket Fistra Guncelleme Yapılamıyor");
const QString kHeaderFailed = QStringLiteral("otekifisgen Kaydedilemiyor.");
const QString kTotalsFailed = QStringLiteral("Yeni Şirket Hesap Toplamları Güncellenemiyor.");
const QString kAccountFailed = QStringLiteral("Yeni Şirket Hesap Planına Hesap Eklenemiyor.");

// Every line of every closing voucher, with whether its account is in the
// chart; the former debit lines first, each side in code order, then in
// the order the closing wrote them. The headers of type 5 are found by a
// scan of fisgen and their lines through the fisno index.
const QString kClosingLines = QStringLiteral(
    "SELECT t.kod AS kod, coalesce(t.ba, 0) AS ba, t.tutar AS tutar, t.mik AS mik, "
    "t.refer AS refer, h.kod AS hkod, t.rowid AS rid, t.fisno AS fisno, "
    "typeof(t.tutar) = 'real' AS isreal "
    "FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno "
    "LEFT JOIN hesplan h ON h.kod = t.kod "
    "WHERE g.fistip = ?1 "
    "ORDER BY CASE WHEN coalesce(t.ba, 0) = 0 THEN 0 ELSE 1 END, t.kod, t.fisno, t.sira, t.rowid");

struct ClosingLine {
    QString kod;
    uint8_t ba = 0; // as the closing wrote it
    Currency amount;
    double quantity = 0;
    QString reference;
    int64_t record = 0; // rowid
};

CarryForwardResult outcome(CarryForwardResult r, CarryForwardOutcome o,
                           const QString &failure = QString())
{
    r.outcome = o;
    r.failure = failure;
    return r;
}

// True when both paths name one file (the same file through another name
// or link included).
bool sameFile(const QString &a, const QString &b)
{
    std::error_code error;
    const bool same = std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                                  std::filesystem::path(b.toStdString()), error);
    return !error && same;
}

// Opens the target as the run does: only an existing file, so that a
// name typed into the box never makes a new database.
bool openTarget(DatabaseHandle &target, const QString &path)
{
    return QFileInfo(path).isFile() && TryOpenDatabase(target, path);
}

// Copies the current account of from into a new account of to: every
// field both tables have, nulls included. False when it cannot be stored
// or could not be read again.
bool addAccountCopy(RecordsetHandle &from, RecordsetHandle &to)
{
    if (!TryAddNew(to))
        return false;
    const QStringList targetFields = to->fieldNames();
    for (const QString &name : from->fieldNames()) {
        if (!targetFields.contains(name, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const FieldValue value = from->field(name, &ok);
        if (!ok || from->readFailed() || !to->setField(name, value)) {
            to->cancelUpdate();
            return false;
        }
    }
    return TryUpdate(to);
}

// Reads the closing lines of the open company into lines, each amount
// another program left as a REAL as its whole amount in its voucher; the
// codes of lines whose account is not in the chart into missing, and the
// refusal of a voucher without whole amounts into refusal.
CarryForwardOutcome readClosingLines(std::vector<ClosingLine> &lines, QStringList &missing,
                                     QString &refusal)
{
    QueryDefHandle query;
    RecordsetHandle rs;
    const ColumnTypes types{{QStringLiteral("tutar"), db::FieldType::Currency},
                            {QStringLiteral("mik"), db::FieldType::Double},
                            {QStringLiteral("ba"), db::FieldType::Byte}};
    if (!TryCreateQueryDef(query, gDatabase, kClosingLines,
                           {FieldValue::byte(5)}, types))
        return CarryForwardOutcome::QueryFailed;
    if (!TryOpenQueryRecordset(query, rs))
        return LastOpenFailed(gDatabase) ? CarryForwardOutcome::ReadFailed
                                         : CarryForwardOutcome::QueryFailed;
    if (IsEof(rs))
        return CarryForwardOutcome::Written;
    QList<int32_t> realVouchers; // closing vouchers holding a REAL, in the order met
    do {
        ClosingLine line;
        line.kod = ReadField(rs, kKod).toText();
        line.ba = LineSideOf(ReadField(rs, QStringLiteral("ba")));
        line.amount = ReadField(rs, QStringLiteral("tutar")).toCurrency();
        line.quantity = ReadField(rs, QStringLiteral("mik")).toDouble();
        line.reference = ReadField(rs, QStringLiteral("refer")).toText();
        line.record = ReadField(rs, QStringLiteral("rid")).toInt64();
        if (rs->field(QStringLiteral("hkod")).isNull()) {
            if (!missing.contains(line.kod))
                missing.append(line.kod);
        }
        const int32_t voucher = ReadField(rs, QStringLiteral("fisno")).toLong();
        if (ReadField(rs, QStringLiteral("isreal")).toLong() != 0 && !realVouchers.contains(voucher))
            realVouchers.append(voucher);
        lines.push_back(line);
    } while (TryMoveNext(rs));
    if (LastMoveFailed(rs))
        return CarryForwardOutcome::ReadFailed;
    // A REAL is carried as the voucher copy takes it, so the carried lines
    // add up to the closing voucher's sums.
    QHash<int64_t, Currency> whole;
    for (const int32_t voucher : realVouchers) {
        std::vector<std::pair<int64_t, LineAmount>> amounts;
        const WholeAmounts made = ReadWholeLineAmounts(voucher, amounts);
        if (made == WholeAmounts::ReadFailed)
            return CarryForwardOutcome::ReadFailed;
        if (made != WholeAmounts::Done) {
            refusal = WholeAmountsRefusal(voucher, made);
            return CarryForwardOutcome::AmountsNotWhole;
        }
        for (const auto &[record, amount] : amounts)
            if (amount.real)
                whole.insert(record, amount.whole);
    }
    for (ClosingLine &line : lines)
        line.amount = whole.value(line.record, line.amount);
    return CarryForwardOutcome::Written;
}

// The open company's chart as a snapshot in code order, and the place of
// each code in it.
CarryForwardOutcome readSourceChart(RecordsetHandle &chart, QHash<QString, int32_t> &places)
{
    if (!TryOpenRecordset(gDatabase, chart, QStringLiteral("SELECT * FROM hesplan ORDER BY kod")))
        return LastOpenFailed(gDatabase) ? CarryForwardOutcome::ReadFailed
                                         : CarryForwardOutcome::QueryFailed;
    // The snapshot is used after the read, by position: keep every row now
    // (a query cursor walked forward keeps none), and fail the read when
    // they cannot all be taken.
    if (!IsEof(chart) && !TryMoveLast(chart))
        return CarryForwardOutcome::ReadFailed;
    int32_t place = 0;
    bool on = TryMoveFirst(chart);
    for (; on; on = TryMoveNext(chart))
        places.insert(ReadField(chart, kKod).toText(), place++);
    return LastMoveFailed(chart) ? CarryForwardOutcome::ReadFailed : CarryForwardOutcome::Written;
}

} // namespace

QString CheckCarryForwardInput(const QString &pathText, const QString &numberText,
                               const QString &dateText, CarryForwardInput *input)
{
    if (pathText.trimmed().isEmpty())
        return QStringLiteral("Yeni Şirket Data Dizinini Giriniz.");
    const std::optional<int64_t> number = LeadingWholeNumber(numberText);
    if (!number || *number < 1 || *number > std::numeric_limits<int32_t>::max())
        return QStringLiteral("Fiş No Hatalı");
    const QDate date = VoucherDateOfText(dateText.trimmed());
    if (!date.isValid())
        return QStringLiteral("Hatalı Fiş Tarihi");
    input->targetPath = pathText.trimmed();
    input->number = int32_t(*number);
    input->date = date;
    return QString();
}

std::optional<int> TargetFiscalYear(const QString &targetPath, QString *error)
{
    const std::optional<int16_t> year = ReadFiscalYear(
        CompanyParametersFile(QFileInfo(targetPath.trimmed()).absolutePath()), error);
    if (!year)
        return std::nullopt;
    return *year;
}

bool IsCarryForwardTarget(const QString &targetPath)
{
    const QString path = targetPath.trimmed();
    if (path.isEmpty() || (gDatabase && sameFile(path, gDatabase->path())))
        return false;
    DatabaseHandle target;
    if (!openTarget(target, path))
        return false;
    TryCloseDatabase(target);
    return true;
}

QString OpeningDateText(int year)
{
    return QDate(year, 1, 1).toString(QStringLiteral("dd.MM.yyyy"));
}

QString OpeningDateQuestion(const QDate &date, int fiscalYear)
{
    return QStringLiteral("Fiş Tarihi (%1) Yeni Şirketin Mali Yılı %2 Dışında.\n"
                          "Açılış Fişi Bu Tarihle Kaydedilsin mi?")
        .arg(date.toString(QStringLiteral("dd.MM.yyyy")))
        .arg(fiscalYear);
}

Currency ConvertAmount(Currency amount, bool convert)
{
    if (!convert)
        return amount;
    const int64_t raw = amount.raw();
    // |raw| without overflow at the end of the range.
    const uint64_t magnitude = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    // 9,999 old lira and less (ten-thousandths: 99,990,000) become a cent.
    constexpr uint64_t kSmallest = 9999ULL * uint64_t(Currency::kScale);
    uint64_t cents = 1;
    if (magnitude > kSmallest) {
        // One old lira is 1e-6 new lira: a cent is 1e8 ten-thousandths.
        constexpr uint64_t kCent = 100000000ULL;
        cents = magnitude / kCent;
        const uint64_t rest = magnitude % kCent;
        if (rest > kCent / 2 || (rest == kCent / 2 && (cents % 2) == 1))
            ++cents;
    }
    const int64_t converted = int64_t(cents) * (Currency::kScale / 100);
    return Currency::fromRaw(raw < 0 ? -converted : converted);
}

bool CopyChartToTarget(RecordsetHandle &from, DatabaseHandle &target, int *added)
{
    RecordsetHandle to;
    if (!TryOpenRecordset(target, to, QStringLiteral("hesplan")))
        return false;
    if (!TryMoveFirst(from))
        return !LastMoveFailed(from);
    do {
        const QString kod = ReadField(from, kKod).toText();
        if (SeekEqual(to, kKod, kod))
            continue;
        if (LastMoveFailed(to) || !addAccountCopy(from, to))
            return false;
        ++*added;
    } while (TryMoveNext(from));
    return !LastMoveFailed(from);
}

bool AddToTargetTotals(DatabaseHandle &target, const QString &kod, const QDate &date,
                       Currency debit, Currency credit)
{
    if (!debit.isZero() || credit.isZero()) {
        if (!AddToAccountTotals(target, kod, 0, debit, date))
            return false;
    }
    if (!credit.isZero() && !AddToAccountTotals(target, kod, 1, credit, date))
        return false;
    return true;
}

CarryForwardResult RunCarryForward(const CarryForwardInput &input)
{
    CarryForwardResult r;
    if (gDatabase && sameFile(input.targetPath, gDatabase->path()))
        return outcome(r, CarryForwardOutcome::OwnFile);

    // The target first, as the run has always checked it: the database,
    // its four tables, then (under its write lock) the voucher number;
    // only then the closing lines. A wrong target is named as such
    // whatever the open company holds.
    DatabaseHandle target;
    if (!openTarget(target, input.targetPath))
        return outcome(r, CarryForwardOutcome::CannotOpen);
    struct Closer {
        DatabaseHandle &db;
        ~Closer() { TryCloseDatabase(db); }
    } closer{target};

    RecordsetHandle headers, targetLines, chart;
    for (auto [cursor, table] : {std::pair{&headers, "fisgen"}, std::pair{&targetLines, "fistra"},
                                 std::pair{&chart, "hesplan"}})
        if (!TryOpenRecordset(target, *cursor, QString::fromLatin1(table)))
            return outcome(r, CarryForwardOutcome::TablesMissing);
    {
        RecordsetHandle totals;
        if (!TryOpenRecordset(target, totals, QStringLiteral("hestoplam")))
            return outcome(r, CarryForwardOutcome::TablesMissing);
    }

    Transaction work(target);
    if (!work.isActive())
        return outcome(r, CarryForwardOutcome::Busy);
    // A write kept out of the target past the busy wait says so after its own text.
    const auto writeFailed = [&](const QString &text) {
        return outcome(r, CarryForwardOutcome::WriteFailed, WriteFailureText(target, text));
    };
    const VoucherNumberHolder holder = HolderOfVoucherNumber(target, input.number);
    if (holder == VoucherNumberHolder::Unreadable)
        return outcome(r, CarryForwardOutcome::ReadFailed);
    if (holder != VoucherNumberHolder::Nobody)
        return outcome(r, CarryForwardOutcome::NumberTaken);

    // The closing lines and the chart, as one committed state of the open
    // company, which is only read: the accounts copied are those of the
    // closing lines' time. The target stays locked meanwhile, so what
    // was checked there still holds when the run writes.
    std::vector<ClosingLine> lines;
    RecordsetHandle sourceChart;
    QHash<QString, int32_t> sourcePlaces;
    CarryForwardOutcome read = CarryForwardOutcome::Written;
    const StateRead state = ReadOneState(gDatabase, [&] {
        lines.clear();
        r.missingAccounts.clear();
        sourcePlaces.clear();
        TryCloseRecordset(sourceChart);
        r.failure.clear();
        read = readClosingLines(lines, r.missingAccounts, r.failure);
        if (read == CarryForwardOutcome::Written)
            read = readSourceChart(sourceChart, sourcePlaces);
        return read == CarryForwardOutcome::Written;
    });
    if (state == StateRead::ReadFailed)
        return outcome(r, CarryForwardOutcome::ReadFailed);
    if (state == StateRead::Changing)
        return outcome(r, CarryForwardOutcome::SourceChanging);
    if (read != CarryForwardOutcome::Written)
        return outcome(r, read, r.failure);
    if (!r.missingAccounts.isEmpty())
        return outcome(r, CarryForwardOutcome::MissingAccounts);
    if (lines.empty() && !input.copyChart)
        return outcome(r, CarryForwardOutcome::NothingToCarry);

    for (const ClosingLine &line : lines) {
        if (SeekEqual(targetLines, QStringLiteral("refer"), line.reference))
            return outcome(r, CarryForwardOutcome::CarriedBefore);
        if (LastMoveFailed(targetLines))
            return outcome(r, CarryForwardOutcome::ReadFailed);
    }

    if (input.copyChart && !CopyChartToTarget(sourceChart, target, &r.accountsAdded))
        return writeFailed(kAccountFailed);
    if (lines.empty())
        return work.commit() ? outcome(r, CarryForwardOutcome::ChartOnly)
                             : writeFailed(kAccountFailed);

    const QString description = input.description.left(35);
    int16_t order = 0;
    for (const ClosingLine &line : lines) {
        if (!SeekEqual(chart, kKod, line.kod)) {
            if (LastMoveFailed(chart))
                return outcome(r, CarryForwardOutcome::ReadFailed);
            const auto place = sourcePlaces.constFind(line.kod);
            if (place == sourcePlaces.cend() || !sourceChart->setAbsolutePosition(*place))
                return outcome(r, CarryForwardOutcome::MissingAccounts);
            if (!addAccountCopy(sourceChart, chart))
                return writeFailed(kAccountFailed);
            ++r.accountsAdded;
        }
        const uint8_t side = line.ba == 0 ? 1 : 0;
        const Currency amount = ConvertAmount(line.amount, input.convert);
        if (order == std::numeric_limits<int16_t>::max())
            return writeFailed(kLineFailed);
        ++order;
        if (!TryAddNew(targetLines))
            return writeFailed(kLineFailed);
        WriteField(targetLines, kKod, line.kod);
        WriteField(targetLines, QStringLiteral("fisno"), FieldValue(input.number));
        WriteField(targetLines, QStringLiteral("ba"), FieldValue::byte(side));
        WriteField(targetLines, QStringLiteral("tutar"), FieldValue(amount));
        WriteField(targetLines, QStringLiteral("oto"), FieldValue::byte(255));
        WriteField(targetLines, QStringLiteral("mik"), FieldValue(line.quantity));
        WriteField(targetLines, QStringLiteral("sira"), FieldValue::integer(order));
        WriteField(targetLines, QStringLiteral("aciklama"), description);
        WriteField(targetLines, QStringLiteral("refer"), line.reference);
        WriteField(targetLines, QStringLiteral("yenino"), FieldValue(input.number));
        if (!TryUpdate(targetLines))
            return writeFailed(kLineFailed);
        const bool totalled = side == 0
                                  ? AddToTargetTotals(target, line.kod, input.date, amount, Currency())
                                  : AddToTargetTotals(target, line.kod, input.date, Currency(), amount);
        if (!totalled)
            return writeFailed(kTotalsFailed);
        Currency &total = side == 0 ? r.debit : r.credit;
        if (!Currency::add(total, amount, &total))
            return writeFailed(kHeaderFailed);
        ++r.lines;
    }

    if (!TryAddNew(headers))
        return writeFailed(kHeaderFailed);
    WriteField(headers, QStringLiteral("fisno"), FieldValue(input.number));
    WriteField(headers, QStringLiteral("fistip"), FieldValue::byte(kOpeningVoucherType));
    WriteField(headers, QStringLiteral("tarih"), FieldValue(input.date));
    WriteField(headers, QStringLiteral("yevno"), FieldValue(int32_t(0)));
    WriteField(headers, QStringLiteral("ack"), input.description.left(40));
    WriteField(headers, QStringLiteral("psw"), QString());
    WriteField(headers, QStringLiteral("lastuser"), QString());
    WriteField(headers, QStringLiteral("borc"), FieldValue(r.debit));
    WriteField(headers, QStringLiteral("alacak"), FieldValue(r.credit));
    WriteField(headers, QStringLiteral("yenino"), FieldValue(input.number));
    if (!TryUpdate(headers))
        return writeFailed(kHeaderFailed);
    TryCloseRecordset(headers);
    TryCloseRecordset(targetLines);
    TryCloseRecordset(chart);
    if (!work.commit())
        return writeFailed(QStringLiteral("Yeni Şirkete Kayıtlar Yazılamadı."));
    return outcome(r, CarryForwardOutcome::Written);
}

QString CarryForwardMessage(const CarryForwardResult &result, bool *isError)
{
    bool error = true;
    QString text;
    switch (result.outcome) {
    case CarryForwardOutcome::Written: {
        error = false;
        text = QStringLiteral("Açılış Fişi Oluşturuldu.");
        Currency difference;
        if (result.debit != result.credit
            && Currency::subtract(result.debit, result.credit, &difference)) {
            const int decimals = gAmountDecimals < 0 ? 2 : gAmountDecimals;
            text += QStringLiteral("\nFişin Borç ve Alacak Toplamları Arasında ")
                    + FormatNumberText(difference.toText(), decimals, 3)
                    + QStringLiteral(" Fark Var.");
        }
        break;
    }
    case CarryForwardOutcome::ChartOnly:
        error = false;
        text = QStringLiteral("Açık Şirkette Kapanış Fişi Bulunamadı.\nYalnız Hesap Planı Aktarıldı.");
        break;
    case CarryForwardOutcome::NothingToCarry:
        error = false;
        text = QStringLiteral("Açık Şirkette Kapanış Fişi Bulunamadı.\nAçılış Fişi Oluşturulmadı.");
        break;
    case CarryForwardOutcome::OwnFile:
        text = QStringLiteral("Seçilen Dosya Açık Olan Şirketin Kendi Dosyası.\n"
                              "Yeni Dönem Şirketinin lomb.dat Dosyasını Seçiniz.");
        break;
    case CarryForwardOutcome::CannotOpen:
        text = QStringLiteral("Yeni Şirket Database Açılamadı");
        break;
    case CarryForwardOutcome::TablesMissing:
        text = QStringLiteral("Dosya Recordları Açılamıyor");
        break;
    case CarryForwardOutcome::NumberTaken:
        error = false;
        text = QStringLiteral("Yeni Şirkette Bu Fiş Kullanılıyor\nYeni Bir Fiş No Seçiniz.");
        break;
    case CarryForwardOutcome::MissingAccounts:
        text = QStringLiteral("Hesap Planında Olmayan Hesaplara Ait Kapanış Satırları Var:\n")
               + result.missingAccounts.join(QStringLiteral(", "))
               + QStringLiteral("\nHesapları Açıp Tekrar Deneyiniz; Hiçbir Kayıt Yazılmadı.");
        break;
    case CarryForwardOutcome::CarriedBefore:
        text = QStringLiteral("Bu Kapanış Fişi Yeni Şirkete Daha Önce Aktarılmış.\n"
                              "Hiçbir Kayıt Yazılmadı.");
        break;
    case CarryForwardOutcome::Busy:
        text = QStringLiteral("Yeni Şirketin Veri Dosyası Başka Bir Bilgisayarda Kullanılıyor.")
               + kRolledBack;
        break;
    case CarryForwardOutcome::QueryFailed:
        text = QStringLiteral("Sql Rapor Yaratılamadı");
        break;
    case CarryForwardOutcome::ReadFailed:
        text = QStringLiteral("Kayıtlar Okunamadı.") + kRolledBack;
        break;
    case CarryForwardOutcome::SourceChanging:
        text = StateChangingText() + kRolledBack;
        break;
    case CarryForwardOutcome::AmountsNotWhole:
    case CarryForwardOutcome::WriteFailed:
        text = result.failure + kRolledBack;
        break;
    }
    if (isError)
        *isError = error;
    return text;
}
