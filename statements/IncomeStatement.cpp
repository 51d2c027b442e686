// The income statement's line model and computation; see the header.
#include "statements/IncomeStatement.h"

#include "core/CompanyDatabase.h"
#include "core/LineSides.h"
#include "core/CompanyParameters.h"
#include "core/HeldMessages.h"
#include "core/IniFiles.h"
#include "core/NumberEntry.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/StatementDefaults.h"
#include "core/UnreadSettings.h"
#include "platform/MessageSeam.h"
#include "platform/TurkishText.h"
#include "statements/IncomeStatementFile.h"
#include "statements/StatementScale.h"

#include <QFileInfo>

#include <map>

namespace {

const char16_t *const kSubtotalNames[6] = {
    u"NET SATIŞLAR",
    u"BRÜT SATIŞ KARI veya ZARARI",
    u"FALİYET KARI veya ZARARI",
    u"OLAĞAN KAR ve ZARAR",
    u"DÖNEM KARI veya ZARARI",
    u"DÖNEM NET KARI veya ZARARI",
};

void warn(const QString &text)
{
    MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

// tab1 of the three-digit accounts 600 to 699 of the open company, by
// account number; accounts missing from the chart are absent.
std::map<int, int> readLineTypes(bool *ok)
{
    std::map<int, int> types;
    *ok = true;
    QueryDefHandle query;
    RecordsetHandle rows;
    const ColumnTypes columns{{QStringLiteral("kod"), db::FieldType::Text},
                              {QStringLiteral("tab1"), db::FieldType::Byte}};
    if (!OpenSqlRecordset(gDatabase, query, rows,
                          QStringLiteral("SELECT kod, tab1 FROM hesplan WHERE length(kod) = 3 "
                                         "AND kod >= '600' AND kod <= '699'"),
                          {}, columns)) {
        if (LastOpenFailed(gDatabase)) {
            ShowReadFailure();
            *ok = false;
        }
        return types;
    }
    for (;;) {
        bool isNumber = false;
        const int n = ReadField(rows, QStringLiteral("kod")).toText().toInt(&isNumber);
        if (isNumber && n >= 600 && n <= 699)
            types[n] = int(ReadField(rows, QStringLiteral("tab1")).toLong());
        if (!TryMoveNext(rows))
            break;
    }
    if (ReportReadFailure(rows))
        *ok = false;
    return types;
}

// The reflection sums (voucher type 4) per main account 600 to 699 up to
// the day bound as ?1, of the current company and of the previous one.
const QString &reflectionSumsSql()
{
    static const QString sql = QStringLiteral(
        "SELECT substr(t.kod, 1, 3) AS ana, SUM(CASE WHEN %1 THEN t.tutar ELSE 0 END) AS btop, "
        "SUM(CASE WHEN %2 THEN t.tutar ELSE 0 END) AS atop "
        "FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno "
        "WHERE g.fistip = 4 AND g.tarih <= ?1 AND t.kod >= '600' AND t.kod <= '699zzzzzzzzzz' "
        "GROUP BY substr(t.kod, 1, 3)").arg(DebitSideSql(QStringLiteral("t.ba")), CreditSideSql(QStringLiteral("t.ba")));
    return sql;
}
const ColumnTypes kReflectionSumsColumns{{QStringLiteral("ana"), db::FieldType::Text},
                                         {QStringLiteral("btop"), db::FieldType::Currency},
                                         {QStringLiteral("atop"), db::FieldType::Currency}};

// The reflection sums (voucher type 4) of the main accounts 600 to 699
// up to day, as LoadMainAccountSums keeps them: without the rules in
// memory nothing else of the table is read. False when the file could not
// be read (told).
bool loadReflectionSums(MainAccountSums &sums, const QDate &day)
{
    const QString &sql = reflectionSumsSql();
    const ColumnTypes &columns = kReflectionSumsColumns;
    QueryDefHandle query;
    RecordsetHandle rows;
    if (!OpenSqlRecordset(gDatabase, query, rows, sql, {day.toString(Qt::ISODate)}, columns)) {
        if (LastOpenFailed(gDatabase)) {
            ShowReadFailure();
            return false;
        }
        return true;
    }
    for (;;) {
        const int main = MainAccountOf(ReadField(rows, QStringLiteral("ana")).toText());
        if (main >= 600 && main <= 699) {
            MainAccountTotals &t = sums[main];
            t.ReflectionDebit += ReadField(rows, QStringLiteral("btop")).toCurrency();
            t.ReflectionCredit += ReadField(rows, QStringLiteral("atop")).toCurrency();
        }
        if (!TryMoveNext(rows))
            break;
    }
    return !ReportReadFailure(rows);
}

// The previous column: the reflection sums of the previous company per
// main account, each under the line type of the open company's chart. A
// database that cannot be opened is told and leaves the column 0; so does
// a statement it refuses (told by OpenSqlRecordset). False, the column
// as far as it went, when its read failed or an amount left the range
// (told): the statement must then compute nothing.
bool computePreviousColumn(IncomeStatementModel &model, const QString &path, const QDate &periodEnd,
                           const std::map<int, int> &types)
{
    DatabaseHandle previous;
    if (!TryOpenDatabaseReadOnly(previous, path.trimmed())) {
        warn(QStringLiteral("Önceki Dönem Açılamıyor."));
        return true;
    }
    WriteIniString(QStringLiteral("Tablolar"), QStringLiteral("Gelir"), CompanyParametersPath(), path);
    // Summed per main account, as the current column is: sub-accounts of
    // one main account meet the line type together.
    const QString &sql = reflectionSumsSql();
    const ColumnTypes &columns = kReflectionSumsColumns;
    bool read = true;
    {
        QueryDefHandle query;
        RecordsetHandle rows;
        if (OpenSqlRecordset(previous, query, rows, sql, {periodEnd.toString(Qt::ISODate)}, columns)) {
            try {
                for (;;) {
                    bool isNumber = false;
                    const int n = ReadField(rows, QStringLiteral("ana")).toText().toInt(&isNumber);
                    const auto type = types.find(n);
                    if (isNumber && n >= 600 && n <= 699 && type != types.end()) {
                        IncomeStatementLine &l = model.line(n);
                        l.previous = ApplyIncomeLineType(type->second, l.previous,
                                                         ReadField(rows, QStringLiteral("btop")).toCurrency(),
                                                         ReadField(rows, QStringLiteral("atop")).toCurrency());
                    }
                    if (!TryMoveNext(rows))
                        break;
                }
                if (ReportReadFailure(rows))
                    read = false;
            } catch (const CurrencyOverflow &) {
                warn(QStringLiteral("Tutar sınırı aşıldı: gelir tablosu hesaplanamadı."));
                read = false;
            }
        } else if (LastOpenFailed(previous)) {
            ShowReadFailure();
            read = false;
        }
        TryCloseRecordset(rows);
        TryCloseQueryDef(query);
    }
    TryCloseDatabase(previous);
    return read;
}

} // namespace

bool IsIncomeStatementLineNumber(int number) { return IncomeStatementLineIndex(number) >= 0; }

int IncomeStatementLineIndex(int number)
{
    if (number >= 1 && number <= 6)
        return number - 1;
    if (number >= 60 && number <= 69)
        return 6 + number - 60;
    if (number >= 600 && number <= 699)
        return 16 + number - 600;
    return -1;
}

int IncomeStatementLineNumberAt(int index)
{
    if (index < 6)
        return index + 1;
    if (index < 16)
        return 60 + index - 6;
    return 600 + index - 16;
}

QString IncomeSubtotalName(int subtotal)
{
    return subtotal >= 1 && subtotal <= 6 ? QString::fromUtf16(kSubtotalNames[subtotal - 1]) : QString();
}

QDate IncomeStatementPeriodEnd(int month)
{
    const QDate first(gFiscalYear, month, 1);
    return QDate(gFiscalYear, month, first.daysInMonth());
}

Currency ApplyIncomeLineType(int tab1, Currency amount, Currency debit, Currency credit)
{
    switch (tab1) {
    case 16:
        return amount + debit;
    case 17:
        return amount - credit;
    case 18:
        return debit > credit ? amount - (debit - credit) : amount;
    case 19:
        return credit > debit ? amount + (debit - credit) : amount;
    case 20:
        return amount + (debit - credit);
    default:
        return amount;
    }
}

void BuildIncomeStatementModel(IncomeStatementModel &model)
{
    model = IncomeStatementModel{};
    WriteDefaultGroupHeadings(); // only where no heading is kept
    for (int s = 1; s <= 6; ++s) {
        IncomeStatementLine &l = model.line(s);
        l.code = QStringLiteral("*****");
        l.name = IncomeSubtotalName(s);
        l.shown = true;
    }
    for (int g = 60; g <= 69; ++g) {
        IncomeStatementLine &l = model.line(g);
        l.code = QString::number(g);
        l.name = ReadIniString(QStringLiteral("GrupHesaplar"), QStringLiteral("kod%1").arg(g), QString(),
                               SharedSettingsPath())
                     .trimmed();
        l.shown = true;
    }
    QueryDefHandle query;
    RecordsetHandle rows;
    const ColumnTypes columns{{QStringLiteral("kod"), db::FieldType::Text},
                              {QStringLiteral("isim"), db::FieldType::Text},
                              {QStringLiteral("yisim"), db::FieldType::Text}};
    if (!OpenSqlRecordset(gDatabase, query, rows,
                          QStringLiteral("SELECT kod, isim, yisim FROM hesplan WHERE length(kod) = 3 "
                                         "AND kod >= '600' AND kod <= '699'"),
                          {}, columns)) {
        if (LastOpenFailed(gDatabase))
            ShowReadFailure();
        return;
    }
    for (;;) {
        const QString kod = ReadField(rows, QStringLiteral("kod")).toText();
        bool isNumber = false;
        const int n = kod.toInt(&isNumber);
        if (isNumber && n >= 600 && n <= 699) {
            IncomeStatementLine &l = model.line(n);
            l.code = kod;
            l.name = ReadField(rows, QStringLiteral("isim")).toText();
            l.foreignName = ReadField(rows, QStringLiteral("yisim")).toText();
            l.shown = true;
        }
        if (!TryMoveNext(rows))
            break;
    }
    ReportReadFailure(rows);
}

Currency NonDeductibleAmount(const QDate &day, bool *ok)
{
    if (ok)
        *ok = true;
    // The few accounts of class 7 whose names match are found first; their
    // lines come through the kod index and their headers through fisno.
    static const QString sql = QStringLiteral(
        "SELECT SUM(CASE WHEN t.ba = 0 THEN t.tutar ELSE -t.tutar END) AS bakiye "
        "FROM hesplan h CROSS JOIN fistra t ON t.kod = h.kod CROSS JOIN fisgen g ON g.fisno = t.fisno "
        "WHERE h.kod >= '7' AND h.kod < '8' "
        "AND instr(ztrupper(h.isim), ?1) > 0 AND instr(ztrupper(h.isim), ?2) > 0 "
        "AND instr(ztrupper(h.isim), ?3) > 0 "
        "AND g.fistip >= 0 AND g.fistip <= 4 AND g.tarih <= ?4");
    QueryDefHandle query;
    RecordsetHandle rows;
    const ColumnTypes columns{{QStringLiteral("bakiye"), db::FieldType::Currency}};
    if (!OpenSqlRecordset(gDatabase, query, rows, sql,
                          {turkish::foldForSearch(QStringLiteral("kan")),
                           turkish::foldForSearch(QStringLiteral("kab")),
                           turkish::foldForSearch(QStringLiteral("ed")), day.toString(Qt::ISODate)},
                          columns)) {
        if (LastOpenFailed(gDatabase)) {
            ShowReadFailure();
            if (ok)
                *ok = false;
        }
        return Currency();
    }
    const Currency amount = ReadField(rows, QStringLiteral("bakiye")).toCurrency();
    if (LastMoveFailed(rows)) {
        ShowReadFailure();
        if (ok)
            *ok = false;
        return Currency();
    }
    return amount > Currency() ? amount : Currency();
}

void ComputeIncomeStatement(IncomeStatementModel &model, const IncomeStatementOptions &options)
{
    // Whatever comes of it, the totals are to be worked out again.
    model.totalled = false;
    if (options.offerSaved) {
        const QFileInfo saved(IncomeStatementFilePath());
        if (saved.exists() && saved.size() > 0
            && MsgBox(QStringLiteral("Daha Önceden Kaydedilmiş Tablo Mevcut\nGetirilsin mi ?"),
                      vbQuestion | vbYesNo, QStringLiteral("Tarvena"))
                   == vbYes
            && LoadIncomeStatement(model))
            return;
        // A file that could not be read leaves the vouchers' statement.
    }
    for (int n = 600; n <= 699; ++n) {
        model.line(n).previous = Currency();
        model.line(n).current = Currency();
    }
    model.nonDeductible = Currency();
    const QDate periodEnd = IncomeStatementPeriodEnd(options.month);
    // The sums, the line types and the non-deductible amount are several
    // statements: they are read as one committed state, again when another
    // computer committed in between; the messages of a reading are shown
    // once it is kept.
    // A read that fails (told where it failed) or an amount beyond the
    // range stops the reading: nothing is computed, the account lines stay
    // 0 and the model is not computed, so no figure of sums that were
    // never read is shown or saved.
    const IncomeStatementModel given = model;
    std::map<int, int> types;
    StateRead read = StateRead::Done;
    {
        HeldMessages held;
        read = ReadOneState(gDatabase, [&] {
            held.drop();
            model = given;
            try {
                MainAccountSums sums;
                if (options.autoReflection) {
                    if (!LoadMainAccountSums(sums, periodEnd)
                        || ApplyReflectionRulesInMemory(sums) == ReflectionInMemory::Failed)
                        return false;
                } else if (!loadReflectionSums(sums, periodEnd)) {
                    return false;
                }
                bool typesRead = false;
                types = readLineTypes(&typesRead);
                if (!typesRead)
                    return false;
                for (const auto &[n, tab1] : types) {
                    IncomeStatementLine &l = model.line(n);
                    l.current = ApplyIncomeLineType(tab1, l.current, sums[n].ReflectionDebit,
                                                    sums[n].ReflectionCredit);
                }
                if (options.month == 12 && model.line(691).current.isZero()) {
                    bool amountRead = true;
                    model.nonDeductible = NonDeductibleAmount(periodEnd, &amountRead);
                    if (!amountRead)
                        return false;
                }
            } catch (const CurrencyOverflow &) {
                warn(QStringLiteral("Tutar sınırı aşıldı: gelir tablosu hesaplanamadı."));
                return false;
            }
            return true;
        });
        if (read != StateRead::Done) {
            if (read != StateRead::Stopped)
                held.drop(); // a Stopped reading keeps its own message
            model = given;
            model.computed = false;
        }
    }
    if (read != StateRead::Done) {
        ReportStateRead(read);
        return;
    }
    // The previous company is a file of its own, read by one statement. A
    // column of it that failed, or was read in part, computes nothing, as
    // a failed read of the open company does.
    if (options.month == 12 && !options.previousPath.trimmed().isEmpty()
        && !computePreviousColumn(model, options.previousPath, periodEnd, types)) {
        model = given;
        model.computed = false;
        return;
    }
    model.computed = true;
}

bool TaxProvisionPossible(Currency s5, const Currency &line691)
{
    return line691.isZero() && s5 > Currency();
}

Currency IncomeTaxProvision(const IncomeTaxSettings &settings, Currency s5, Currency nonDeductible,
                            int month, const Currency &line691)
{
    if (!TaxProvisionPossible(s5, line691))
        return Currency();
    const bool provisionNow = settings.provision == int(TaxProvisionRule::EveryPeriod)
                              || (settings.provision == int(TaxProvisionRule::AtPeriodEnd) && month == 12);
    if (!provisionNow)
        return Currency();
    const Currency base = s5 + nonDeductible;
    int64_t rate = 0;
    if (gTaxpayerKind == 0) {
        rate = settings.corporateRate;
    } else if (month != 12) {
        rate = settings.rate[0];
    } else {
        // One rate for the whole base: the first bracket that holds it;
        // above every bracket, the rate of the highest one. A bound of 0
        // ends the brackets.
        int highest = -1;
        int found = -1;
        for (int n = 0; n < kTaxBrackets && settings.bound[size_t(n)] > 0; ++n) {
            if (highest < 0 || settings.bound[size_t(n)] > settings.bound[size_t(highest)])
                highest = n;
            if (found < 0 && Currency::fromUnits(settings.bound[size_t(n)]) >= base)
                found = n;
        }
        if (found < 0)
            found = highest;
        if (found < 0)
            return Currency();
        rate = settings.rate[size_t(found)];
    }
    return -RoundAmount(base.exactProduct(rate, 100));
}

bool ComputeIncomeTotals(IncomeStatementModel &model, int month)
{
    model.totalled = false;
    model.computedTax = Currency();
    try {
        for (int g = 60; g <= 69; ++g) {
            Currency previous, current;
            for (int n = g * 10; n < g * 10 + 10; ++n) {
                previous += model.line(n).previous;
                current += model.line(n).current;
            }
            model.line(g).previous = previous;
            model.line(g).current = current;
        }
        auto subtotals = [&model](Currency IncomeStatementLine::*column) {
            auto g = [&](int n) { return model.line(n).*column; };
            model.line(1).*column = g(60) + g(61);
            model.line(2).*column = model.line(1).*column + g(62);
            model.line(3).*column = model.line(2).*column + g(63);
            model.line(4).*column = model.line(3).*column + g(64) + g(65) + g(66);
            model.line(5).*column = model.line(4).*column + g(67) + g(68);
            model.line(6).*column = model.line(5).*column + g(69);
        };
        subtotals(&IncomeStatementLine::current);
        subtotals(&IncomeStatementLine::previous);
        if (TaxProvisionPossible(model.line(5).current, model.line(691).current)) {
            // The provision rule and the rates decide line 691. A settings
            // file that cannot be read clears what carries the provision
            // (group 69 and the net result of the current column) and
            // leaves the statement untotalled; every account line, as
            // computed, typed or loaded, stays as it is.
            QString error;
            const std::optional<IncomeTaxSettings> settings = ReadIncomeTaxSettings(&error);
            if (!settings) {
                model.line(69).current = Currency();
                model.line(6).current = Currency();
                warn(UnreadSettingsText(QStringLiteral("Gelir Vergisi Oranları"), error)
                     + QStringLiteral("\nVergi karşılığı (691) hesaplanamadı: 69 grubu ve dönem net karı "
                                      "boş bırakıldı, hesap satırları korundu. Tablo bu haliyle "
                                      "kaydedilemez, yazdırılamaz ve Excel'e aktarılamaz."));
                return false;
            }
            model.computedTax = IncomeTaxProvision(*settings, model.line(5).current,
                                                   model.nonDeductible, month, model.line(691).current);
        }
        model.line(69).current += model.computedTax;
        model.line(6).current += model.computedTax;
    } catch (const CurrencyOverflow &) {
        warn(QStringLiteral("Tutar sınırı aşıldı: gelir tablosu toplanamadı."));
        return false;
    }
    model.totalled = true;
    return true;
}

Currency ScaleIncomeAmount(Currency amount, int scalePosition)
{
    if (scalePosition < 0 || scalePosition > 3)
        return Currency();
    return ScaleStatementAmount(amount, StatementScaleUnitAt(scalePosition));
}

std::vector<IncomeStatementRow> IncomeStatementRows(const IncomeStatementModel &model,
                                                    const IncomeStatementView &view)
{
    std::vector<IncomeStatementRow> rows;
    auto scaled = [&view](Currency a) { return ScaleIncomeAmount(a, view.scalePosition); };
    auto totalRow = [&](int number) {
        const IncomeStatementLine &l = model.line(number);
        IncomeStatementRow r;
        r.code = number <= 6 ? QStringLiteral("*****") : QString::number(number);
        r.description = l.name;
        r.previousTotal = scaled(l.previous);
        r.currentTotal = scaled(l.current);
        rows.push_back(r);
    };
    // The subtotal that closes the groups before group g.
    auto subtotalBefore = [](int g) {
        switch (g) {
        case 62: return 1;
        case 63: return 2;
        case 64: return 3;
        case 67: return 4;
        case 69: return 5;
        default: return 0;
        }
    };
    for (int g = 60; g <= 69; ++g) {
        if (const int s = subtotalBefore(g))
            totalRow(s);
        if (model.line(g).shown)
            totalRow(g);
        for (int n = g * 10; n < g * 10 + 10; ++n) {
            const IncomeStatementLine &l = model.line(n);
            const Currency current = model.shownCurrent(n);
            const QString name = view.foreignNames ? l.foreignName : l.name;
            if (!view.detailed || !l.shown || name.trimmed().isEmpty()
                || (view.hideEmpty && l.previous.isZero() && current.isZero()))
                continue;
            IncomeStatementRow r;
            r.code = QStringLiteral("  ") + (l.code.isEmpty() ? QString::number(n) : l.code);
            r.description = name;
            r.previousDetail = scaled(l.previous);
            r.currentDetail = scaled(current);
            rows.push_back(r);
        }
    }
    totalRow(6);
    return rows;
}

std::optional<QString> AcceptIncomeStatementCode(const QString &typed)
{
    const QString code = typed.trimmed();
    if (code.size() != 3 || code < QStringLiteral("600") || code > QStringLiteral("699"))
        return std::nullopt;
    return code;
}
