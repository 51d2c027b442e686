// The trial balance build and its print; see the header.
#include "reports/TrialBalance.h"

#include "core/CompanyParameters.h"
#include "core/NumberEntry.h"
#include "core/RawPrint.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "printing/GridxModel.h"
#include "printing/PrintSettings.h"
#include "printing/prnx.h"

#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

// Period and cumulative sums of every account of the range in one pass
// over the lines up to the end date: one row per account, side and
// whether the voucher lies in the period, the caller folding the rows of
// an account together. The vouchers are the outer loop (CROSS JOIN):
// their lines are reached through the fisno index, far cheaper than
// walking the lines in code order and looking up each voucher; and
// grouping by the plain columns is cheaper than summing a CASE per column.
const QString kSumsQuery = QStringLiteral(
    "SELECT t.kod AS kod, t.ba AS ba, g.tarih >= ?1 AS donem, "
    "SUM(t.tutar) AS tutar, TOTAL(t.mik) AS mik "
    "FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno "
    "WHERE g.tarih <= ?2 AND t.kod >= ?3 AND t.kod <= ?4 AND t.ba IN (0, 1) "
    "GROUP BY t.kod, t.ba, donem");

// The whole chart is read, not only the code range: an account's parent can sort below the range's
// start ("120" before "12001") and must still be found for the roll-up.
const QString kChartQuery = QStringLiteral("SELECT kod, isim, yisim, tip FROM hesplan");

// Name, foreign name and type letter of one chart code, kept in the build's chart hash under the
// code.
struct ChartEntry {
    QString name, foreignName, tip;
};

// Type letters are accepted in either case. A marks a main account and G a group account; any
// other letter is treated as a level below group.
bool isMainTip(const QString &tip) { return tip == u"A" || tip == u"a"; }
bool isGroupTip(const QString &tip) { return tip == u"G" || tip == u"g"; }

uint8_t styleOf(const QString &tip)
{
    return isMainTip(tip) ? 1 : isGroupTip(tip) ? 2 : 0;
}

// Level 0 lists only main accounts, 1 only group accounts, 2 and 4 only the other types, and 3
// every type. A level outside 0 to 4 lists only the other types.
bool levelShows(uint8_t level, const QString &tip)
{
    if (isMainTip(tip))
        return level == 0 || level == 3;
    if (isGroupTip(tip))
        return level == 1 || level == 3;
    return level >= 2;
}

// The longest proper prefix of code, three characters or more, that the
// chart holds; empty when none. Memoised: each code is asked once.
class ParentFinder {
public:
    // Keeps a reference to the chart, which must outlive the finder; in the build both are
    // declared in the same scope, the chart first.
    explicit ParentFinder(const QHash<QString, ChartEntry> &chart) : m_chart(chart) {}
    QString parentOf(const QString &code)
    {
        const auto it = m_parents.constFind(code);
        if (it != m_parents.constEnd())
            return *it;
        QString parent;
        // Tries prefixes from one character shorter than the trimmed code down to three
        // characters. For "1200101", with "12001" and "120" in the chart, it tries "120010" and
        // then finds "12001"; asked with "12001" it gives "120". For "120" the loop does not run,
        // so the parent is empty, which ends every chain.
        for (qsizetype i = code.trimmed().size() - 1; i >= 3; --i) {
            const QString prefix = code.left(i);
            if (m_chart.contains(prefix)) {
                parent = prefix;
                break;
            }
        }
        // Empty results are stored too, so a code without a parent is not searched again.
        m_parents.insert(code, parent);
        return parent;
    }

private:
    const QHash<QString, ChartEntry> &m_chart;
    QHash<QString, QString> m_parents;
};

// Adds every field of s into to. The build calls it inside its overflow catch.
void add(MizanSums &to, const MizanSums &s)
{
    to.debit += s.debit;
    to.credit += s.credit;
    to.cumDebit += s.cumDebit;
    to.cumCredit += s.cumCredit;
    to.quantityIn += s.quantityIn;
    to.quantityOut += s.quantityOut;
}

QString trDate(const QDate &d, const QString &format)
{
    // Month names come out in Turkish whatever the system locale, both in captions and in the
    // printed date.
    return QLocale(QLocale::Turkish).toString(d, format);
}

} // namespace

QString MizanEndCodeBound(const QString &endCode)
{
    return FormatAccountCode(endCode + QStringLiteral("999999999"));
}

// Level 3, and any level outside 0 to 4, takes the general caption.
QString MizanLevelCaption(uint8_t level)
{
    switch (level) {
    case 0: return QStringLiteral("Ana Hesaplar Mizanı");
    case 1: return QStringLiteral("Grup Hesaplar Mizanı");
    case 2: return QStringLiteral("Muavin Hesaplar Mizanı");
    case 4: return QStringLiteral("K.B.S. Mizanı");
    default: return QStringLiteral("Genel Mizan");
    }
}

QString MizanLevelTitle(uint8_t level)
{
    switch (level) {
    case 0: return QStringLiteral("ANA HESAPLAR MİZAN RAPORU");
    case 1: return QStringLiteral("GRUP HESAPLAR MİZAN RAPORU");
    case 2: return QStringLiteral("MUAVİN HESAPLAR MİZAN RAPORU");
    case 4: return QStringLiteral("KBS MİZAN RAPORU");
    default: return QStringLiteral("GENEL MİZAN RAPORU");
    }
}

QString MizanCaption(uint8_t level, const QDate &start, const QDate &end)
{
    const QString f = QStringLiteral("dd MMMM yyyy");
    return MizanLevelCaption(level) + QStringLiteral(" (") + trDate(start, f)
           + QStringLiteral(" ile ") + trDate(end, f) + QStringLiteral(" arası )");
}

namespace {

// One reading of the trial balance: the chart, then the sums.
MizanBuild buildMizanOnce(DatabaseHandle &database, const MizanOptions &o, MizanReport &report)
{
    // Cleared first, so a failed or repeated pass never leaves rows or totals from an earlier one.
    report = MizanReport();

    // The chart: names, levels, and the parents the roll-up reaches.
    QHash<QString, ChartEntry> chart;
    {
        QueryDefHandle q;
        RecordsetHandle rs;
        // When the open reports false but a recordset exists, the loop is skipped and the chart
        // stays empty. Only a missing recordset is a failed query; the read check below catches
        // rows that could not be read.
        if (OpenSqlRecordset(database, q, rs, kChartQuery)) {
            do {
                // A code that appears twice keeps the values of its last row, since insert
                // replaces the entry.
                chart.insert(ReadField(rs, QStringLiteral("kod")).toText(),
                             ChartEntry{ReadField(rs, QStringLiteral("isim")).toText(),
                                        ReadField(rs, QStringLiteral("yisim")).toText(),
                                        ReadField(rs, QStringLiteral("tip")).toText()});
            } while (TryMoveNext(rs));
        } else if (!rs) {
            return MizanBuild::QueryFailed;
        }
        if (ReportReadFailure(rs))
            return MizanBuild::ReadFailed;
    }

    // Keyed by every code on the roll-up chains, whether or not the chart holds it; only chart
    // codes become rows below.
    QHash<QString, MizanSums> work;
    ParentFinder parents(chart);
    try {
        // The summed columns are computed, so their types are named here: tutar is read as a
        // Currency amount and mik as a double.
        const ColumnTypes types{{QStringLiteral("tutar"), db::FieldType::Currency},
                                {QStringLiteral("mik"), db::FieldType::Double}};
        QHash<QString, MizanSums> own; // each account's own postings
        {
            QueryDefHandle q;
            RecordsetHandle rs;
            // Bound in order to ?1 to ?4. The period start decides donem, the end date caps every
            // line, and the code range runs from the typed start to the padded end bound.
            if (OpenSqlRecordset(database, q, rs, kSumsQuery,
                                 {o.start, o.end, o.startCode, o.endCodeBound}, types)) {
                do {
                    // Up to four rows arrive per account, one for each side and period flag.
                    // operator[] starts each account at zero, and the rows fold into it.
                    MizanSums &s = own[ReadField(rs, QStringLiteral("kod")).toText()];
                    const Currency amount = ReadField(rs, QStringLiteral("tutar")).toCurrency();
                    const double quantity = ReadField(rs, QStringLiteral("mik")).toDouble();
                    const bool inPeriod = ReadField(rs, QStringLiteral("donem")).toInt64() != 0;
                    // Side 0 is debit and 1 is credit; the query keeps only these two. Every row
                    // counts into the cumulative pair, but only in-period rows count into the
                    // period pair and the quantities. For example, 100 debit before the start and
                    // 50 within the period give cumDebit 150 and debit 50.
                    if (ReadField(rs, QStringLiteral("ba")).toInt64() == 0) {
                        s.cumDebit += amount;
                        if (inPeriod) {
                            s.debit += amount;
                            s.quantityIn += quantity;
                        }
                    } else {
                        s.cumCredit += amount;
                        if (inPeriod) {
                            s.credit += amount;
                            s.quantityOut += quantity;
                        }
                    }
                } while (TryMoveNext(rs));
            } else if (!rs) {
                return MizanBuild::QueryFailed;
            }
            if (ReportReadFailure(rs))
                return MizanBuild::ReadFailed;
        }
        // The account itself, then every ancestor on the chain of longest
        // existing prefixes, each once.
        for (auto it = own.constBegin(); it != own.constEnd(); ++it)
            for (QString c = it.key(); !c.isEmpty(); c = parents.parentOf(c))
                add(work[c], it.value());

        // Rows of the chart, in code order.
        QStringList codes;
        codes.reserve(work.size());
        for (auto it = work.constBegin(); it != work.constEnd(); ++it)
            if (chart.contains(it.key()))
                codes.push_back(it.key());
        // Plain string order puts a parent before its children: "120", "12001", "1200101", "121".
        std::sort(codes.begin(), codes.end());
        // Set from the chart codes that received sums, before the zero, balance and level filters
        // below. So the total row can appear with no rows shown above it.
        report.hasTotalRow = !codes.isEmpty();

        QSet<QString> shown;
        for (const QString &code : codes) {
            const MizanSums &s = work[code];
            if (s.cumDebit.isZero() && s.cumCredit.isZero())
                continue; // nothing posted up to the end date
            // With the cumulative option the balance comes from the cumulative pair, otherwise
            // from the period pair. hideZeroBalances tests that same pair.
            const Currency d = o.cumulative ? s.cumDebit : s.debit;
            const Currency a = o.cumulative ? s.cumCredit : s.credit;
            if (o.hideZeroBalances && d == a)
                continue;
            const ChartEntry &entry = chart[code];
            if (!levelShows(o.level, entry.tip))
                continue;
            MizanRow row;
            row.code = code;
            row.name = o.showForeignNames ? entry.foreignName : entry.name;
            row.tip = entry.tip;
            row.sums = s;
            // Only one side holds the balance. Debit 150 and credit 100 give a debit balance of
            // 50; equal sides leave both balances at zero.
            if (d > a)
                row.debitBalance = d - a;
            else
                row.creditBalance = a - d;
            row.style = styleOf(entry.tip);
            report.rows.push_back(row);
            shown.insert(code);
        }

        // At level 3 with the main-only option, the total takes only the main rows and skips the
        // ancestor test below.
        const bool mainOnly = o.level == 3 && o.mainAccountsTotalOnly;
        MizanTotals &t = report.totals;
        for (const MizanRow &row : report.rows) {
            bool counts;
            if (mainOnly) {
                counts = isMainTip(row.tip);
            } else {
                counts = true; // unless a shown ancestor already holds it
                // Walks the row's chain of chart prefixes. At level 3 with "120" and "12001" both
                // shown, "12001" is skipped because "120" already holds its sums. At level 2,
                // where "120" is not shown, "12001" counts.
                for (QString c = parents.parentOf(row.code); !c.isEmpty(); c = parents.parentOf(c))
                    if (shown.contains(c)) {
                        counts = false;
                        break;
                    }
            }
            if (!counts)
                continue;
            t.debit += row.sums.debit;
            t.credit += row.sums.credit;
            t.cumDebit += row.sums.cumDebit;
            t.cumCredit += row.sums.cumCredit;
            // Balances are summed row by row, not netted from the total sides, so the totals can
            // show both a debit and a credit balance.
            t.debitBalance += row.debitBalance;
            t.creditBalance += row.creditBalance;
        }
    } catch (const CurrencyOverflow &) {
        // A sum beyond the amount range clears the whole report, so no partial rows or totals
        // reach the caller. The user is told before TooLarge is returned.
        report = MizanReport();
        MsgBox(QStringLiteral("Mizan Hesaplanamadı.\r\nToplamlar tutar sınırını aşıyor."),
               vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
        return MizanBuild::TooLarge;
    }
    return MizanBuild::Built;
}

} // namespace

// The chart and the sums are two statements: they are read as one
// committed state, again when another computer committed in between.
MizanBuild BuildMizan(DatabaseHandle &database, const MizanOptions &o, MizanReport &report)
{
    // The lambda tells ReadOneState whether this pass built the report. When it did not, result
    // keeps which failure occurred, and report holds what the last pass left.
    MizanBuild result = MizanBuild::Built;
    const StateRead read = ReadOneState(database, [&] {
        result = buildMizanOnce(database, o, report);
        return result == MizanBuild::Built;
    });
    // When the state read cannot be completed, the report is cleared and any result becomes
    // ReadFailed.
    if (ReportStateRead(read)) {
        report = MizanReport();
        return MizanBuild::ReadFailed;
    }
    return result;
}

// This order must match MizanRowCells and MizanTotalCells cell by cell: code, name and period
// sides, then the cumulative pair, the balances and the three quantities as the options add them,
// for 6 to 11 columns.
std::vector<MizanColumn> MizanColumns(const MizanOptions &o)
{
    std::vector<MizanColumn> c{{QStringLiteral("Hesap Kodu"), 100, false, false},
                               {QStringLiteral("Hesap Adı"), 200, false, false},
                               {QStringLiteral("Borç"), 130, true, false},
                               {QStringLiteral("Alacak"), 130, true, false}};
    if (o.cumulative) {
        c.push_back({QStringLiteral("Kümüle Borç"), 130, true, false});
        c.push_back({QStringLiteral("Kümüle Alacak"), 130, true, false});
    }
    c.push_back({QStringLiteral("Borç Bakiye"), 130, true, false});
    c.push_back({QStringLiteral("Alacak Bakiye"), 130, true, false});
    if (o.showQuantities) {
        c.push_back({QStringLiteral("Giren"), 100, true, true});
        c.push_back({QStringLiteral("Çıkan"), 100, true, true});
        c.push_back({QStringLiteral("Kalan"), 100, true, true});
    }
    return c;
}

std::vector<FieldValue> MizanRowCells(const MizanOptions &o, const MizanRow &row)
{
    std::vector<FieldValue> cells{row.code, row.name, row.sums.debit, row.sums.credit};
    if (o.cumulative) {
        cells.emplace_back(row.sums.cumDebit);
        cells.emplace_back(row.sums.cumCredit);
    }
    cells.emplace_back(row.debitBalance);
    cells.emplace_back(row.creditBalance);
    if (o.showQuantities) {
        cells.emplace_back(row.sums.quantityIn);
        cells.emplace_back(row.sums.quantityOut);
        // Kalan is the period's quantity in minus quantity out; quantities before the period are
        // not read into it.
        cells.emplace_back(row.sums.quantityIn - row.sums.quantityOut);
    }
    return cells;
}

std::vector<FieldValue> MizanTotalCells(const MizanOptions &o, const MizanTotals &t)
{
    // The code cell is left empty and the label fills the name column.
    std::vector<FieldValue> cells{QString(), QStringLiteral("GENEL TOPLAM.."), t.debit, t.credit};
    if (o.cumulative) {
        cells.emplace_back(t.cumDebit);
        cells.emplace_back(t.cumCredit);
    }
    cells.emplace_back(t.debitBalance);
    cells.emplace_back(t.creditBalance);
    // Quantities are not totalled across accounts; the three quantity cells get integer zeros.
    if (o.showQuantities)
        for (int i = 0; i < 3; ++i)
            cells.emplace_back(int32_t(0));
    return cells;
}

// --- Print ------------------------------------------------------------------

namespace {

// One field of a print layout: its heading and widths, the grid column
// it prints, and the width of its total on the TOPLAM line (0: none).
struct PrintField {
    const char16_t *heading;
    int16_t headingWidth;
    int16_t rowWidth;
    int column;
    uint8_t align; // 0 left, 1 right
    bool total;
};

struct PrintLayout {
    std::vector<PrintField> fields;
    int16_t labelWidth; // of "TOPLAM "
};

// Cumulative is tested first, so with both options on, the cumulative layout is printed without
// quantities. Each field's column follows the column order of MizanColumns, with the code at 1.
PrintLayout layoutOf(const MizanOptions &o)
{
    if (o.cumulative)
        return {{{u"KOD", 13, 12, 1, 0, false},
                 {u"HESAP ADI", 20, 20, 2, 0, false},
                 {u"BORÇ", 15, 15, 3, 1, true},
                 {u"ALACAK", 15, 15, 4, 1, true},
                 {u"K.BORÇ", 15, 15, 5, 1, true},
                 {u"K.ALACAK", 15, 15, 6, 1, true},
                 {u"B.BAKİYE", 15, 15, 7, 1, true},
                 {u"A.BAKİYE", 15, 15, 8, 1, true}},
                34};
    if (o.showQuantities)
        return {{{u"KOD", 12, 12, 1, 0, false},
                 {u"HESAP ADI", 20, 20, 2, 0, false},
                 {u"BORÇ", 15, 15, 3, 1, true},
                 {u"ALACAK", 15, 15, 4, 1, true},
                 {u"B.BAKİYE", 15, 15, 5, 1, true},
                 {u"A.BAKİYE", 15, 15, 6, 1, true},
                 {u"GİREN", 10, 10, 7, 1, false},
                 {u"ÇIKAN", 10, 10, 8, 1, false},
                 {u"KALAN", 10, 10, 9, 1, false}},
                34};
    return {{{u"KOD", 15, 15, 1, 0, false},
             {u"HESAP ADI", 35, 35, 2, 0, false},
             {u"BORÇ", 17, 17, 3, 1, true},
             {u"ALACAK", 17, 17, 4, 1, true},
             {u"B.BAKİYE", 17, 17, 5, 1, true},
             {u"A.BAKİYE", 17, 17, 6, 1, true}},
            52};
}

class MizanPrinter {
public:
    MizanPrinter(prnx &out, const GridxModel &grid, const MizanOptions &o)
        : m_out(out), m_grid(grid), m_o(o), m_layout(layoutOf(o))
    {
    }

    void run()
    {
        // Rows from 1 up to the one before the last are printed. The last grid row, the grand
        // total, is not printed as a row; the footer's running totals take its place.
        const int32_t n = m_grid.rowCount();
        for (int32_t r = 1; r <= n - 1; ++r) {
            // A zero line count means a fresh page, so the header comes before the first row and
            // before the first row after every page end.
            if (m_out.SatirSayisi() == 0)
                header();
            // A code of three characters marks a main account, and its row is printed bold.
            const bool main = m_grid.data(r, 1, false).toText().size() == 3;
            printRow(r, main);
            // At level 3 only main rows add to the totals, since their sums already hold those of
            // their sub-accounts; at other levels every printed row adds. The totals are never
            // reset, so each page's TOPLAM line runs from the first row.
            if (m_o.level != 3 || main)
                for (size_t i = 0; i < m_layout.fields.size(); ++i)
                    if (m_layout.fields[i].total)
                        m_totals[i] += m_grid.data(r, m_layout.fields[i].column, false).toCurrency();
            // Six lines before the page length, the page is closed, leaving room for its rule and
            // TOPLAM line.
            if (m_out.SatirSayisi() >= int(gPrintLinesPerPage) - 6)
                footer();
        }
        // Only a current page holding more than one line gets the closing footer here.
        if (m_out.SatirSayisi() > 1)
            footer();
    }

private:
    void blank() { m_out.Lprint(QStringLiteral(" "), 1); }

    void header()
    {
        m_out.YeniSayfa();
        m_out.Lprint(QStringLiteral(" "), 1, true);
        // The title spans 130 columns and ends its line. Together with the period/company line,
        // the codes/date line, the page line, the headings and the rule, it makes the seven header
        // lines.
        m_out.Lprint(gPrintTitle, 130, true, 2, true);
        m_out.Lprint(QStringLiteral("Dönem    : "), 11);
        m_out.Lprint(m_o.start.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ")
                         + m_o.end.toString(QStringLiteral("dd.MM.yyyy")),
                     23);
        if (gPrintCompanyOn)
            m_out.Lprint(gCompanyTitle, 96, true, 1);
        else
            m_out.Lprint(QStringLiteral(" "), 1, true);
        m_out.Lprint(QStringLiteral("Hesaplar : "), 11);
        m_out.Lprint(m_o.startCode + QStringLiteral(" - ") + m_o.endCode, 79);
        if (gPrintDateOn)
            m_out.Lprint(trDate(QDate::currentDate(), QStringLiteral("dd MMMM yyyy")), 40, true, 1);
        else
            m_out.Lprint(QStringLiteral(" "), 1, true);
        if (gPrintPageNumberOn)
            m_out.Lprint(QStringLiteral("Sayfa : ") + QString::number(m_out.SayfaSayisi()), 130,
                         true, 1);
        else
            m_out.Lprint(QStringLiteral(" "), 1, true);
        const auto &f = m_layout.fields;
        for (size_t i = 0; i < f.size(); ++i) {
            if (i)
                blank();
            // One blank column separates the fields, and the last field ends the line.
            m_out.Lprint(QString::fromUtf16(f[i].heading), f[i].headingWidth, i + 1 == f.size(), 0,
                         true);
        }
        rule();
    }

    void rule()
    {
        const auto &f = m_layout.fields;
        for (size_t i = 0; i < f.size(); ++i) {
            if (i)
                blank();
            // The rule under each heading is as wide as that heading.
            m_out.LinePrint(f[i].headingWidth, false, i + 1 == f.size());
        }
    }

    void printRow(int32_t r, bool bold)
    {
        const auto &f = m_layout.fields;
        for (size_t i = 0; i < f.size(); ++i) {
            if (i)
                blank();
            // Rows print the grid's display text (true), while run reads the raw amounts (false)
            // for the totals.
            m_out.Lprint(m_grid.data(r, f[i].column, true).toText(), f[i].rowWidth,
                         i + 1 == f.size(), f[i].align, bold);
        }
    }

    void footer()
    {
        rule();
        m_out.Lprint(QStringLiteral("TOPLAM "), m_layout.labelWidth, false, 1, true);
        const auto &f = m_layout.fields;
        // The TOPLAM line ends after the last total field; text and quantity fields get no cell on
        // it.
        size_t last = 0;
        for (size_t i = 0; i < f.size(); ++i)
            if (f[i].total)
                last = i;
        bool first = true;
        for (size_t i = 0; i < f.size(); ++i) {
            if (!f[i].total)
                continue;
            if (!first)
                blank();
            first = false;
            m_out.Lprint(FormatNumberText(m_totals[i].toText(), gAmountDecimals, 3), f[i].rowWidth,
                         i == last, 1, true);
        }
        m_out.SayfaBitti();
    }

    prnx &m_out;
    const GridxModel &m_grid;
    const MizanOptions &m_o;
    PrintLayout m_layout;
    // Running totals by field index; nine covers the widest layout, the quantity one.
    Currency m_totals[9];
};

} // namespace

void PrintMizan(prnx &out, uint8_t printerType, const GridxModel &grid, const MizanOptions &options)
{
    // If the printer does not open, nothing is printed and the cursor is left unchanged.
    if (!out.OpenPrinter(printerType, gPrintTitle, true))
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    MizanPrinter(out, grid, options).run();
    // The printer is closed before the cursor is restored.
    out.ClosePrinter();
    QGuiApplication::restoreOverrideCursor();
}
