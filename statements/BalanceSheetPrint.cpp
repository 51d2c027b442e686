// Printing of the balance sheet; see the header.
#include "statements/BalanceSheetPrint.h"

#include "core/CompanyParameters.h"
#include "core/NumberEntry.h"
#include "printing/PrintSettings.h"
#include "printing/prnx.h"
#include "printing/yzcsetup.h"
#include "shell/WindowLook.h"
#include "statements/StatementNotes.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <array>

namespace {

// A single space, used both as the one-column separator between fields and as filler text for
// wider blank fields.
const QString kBlank = QStringLiteral(" ");

QString amountText(Currency amount)
{
    // Formats with gAmountDecimals decimals; both layouts print every amount cell and foot sum
    // through it.
    return FormatNumberText(amount.toText(), gAmountDecimals, 3);
}

QString companyLine()
{
    // The company title followed by gFiscalYear in parentheses, printed centred under the title on
    // every page header.
    return gCompanyTitle + QStringLiteral(" ( ") + QString::number(gFiscalYear)
           + QStringLiteral(" DÖNEMİ )");
}

// The year before gFiscalYear in parentheses; it heads the previous detail column, and currentYear
// heads the current one.
QString previousYear() { return u'(' + QString::number(gFiscalYear - 1) + u')'; }
QString currentYear() { return u'(' + QString::number(gFiscalYear) + u')'; }

bool hasAmount(const BalanceSheetPrintRow &row)
{
    // Absent cells have already become zero in ToBalanceSheetPrintRows, so any nonzero cell of the
    // four makes the row count.
    return !row.previousDetail.isZero() || !row.previousTotal.isZero()
           || !row.currentDetail.isZero() || !row.currentTotal.isZero();
}

// A row prints when it has a name or amounts: a group whose heading is
// empty still carries its sums, so it prints with its code alone.
bool printable(const BalanceSheetPrintRow &row)
{
    return !row.name.trimmed().isEmpty() || hasAmount(row);
}

// Class headings and class totals have a code shorter than 2; group rows
// exactly 2 (they alone feed the foot sums).
bool isBoldRow(const BalanceSheetPrintRow &row) { return row.code.trimmed().size() < 2; }
// The code is trimmed first, so an indented " 10" counts as two characters and "  100" as three.
bool isGroupRow(const BalanceSheetPrintRow &row) { return row.code.trimmed().size() == 2; }

BalanceSheetPrintSide printableRows(const BalanceSheetSideRows &sideRows, bool assets)
{
    // Without a callback the side is empty, and that side prints no rows.
    BalanceSheetPrintSide rows = sideRows ? sideRows(assets) : BalanceSheetPrintSide();
    rows.removeIf([](const BalanceSheetPrintRow &r) { return !printable(r); });
    return rows;
}

// Only the total cells are added, and only group rows are fed in. The foot sum is therefore the
// sum of the group totals, with no class total or account detail counted twice.
struct SideSums {
    Currency previous;
    Currency current;
    void add(const BalanceSheetPrintRow &row)
    {
        previous += row.previousTotal;
        current += row.currentTotal;
    }
};

// The portrait layout: 130 of 132 columns.
class PortraitPrint {
public:
    // Prints the assets and then the liabilities through one prnx. The page state and m_assets
    // carry over from the first side to the second.
    explicit PortraitPrint(prnx &out) : m_out(out) {}

    void print(const BalanceSheetSideRows &sideRows)
    {
        printSide(printableRows(sideRows, true), true);
        printSide(printableRows(sideRows, false), false);
    }

private:
    // 5 + 40 + 19 + 21 + 19 + 21 = 125 columns, plus five one-column separators, gives 130.
    static constexpr std::array<int16_t, 6> kWidths{5, 40, 19, 21, 19, 21};

    void printSide(const BalanceSheetPrintSide &rows, bool assets)
    {
        // The liabilities may already stand on the assets' last page.
        if (!assets && !m_liabilitiesStarted)
            m_assets = false;
        // The sums restart for each side, so the liabilities' foot never includes asset groups.
        // Within a side they run on across pages.
        m_sums = SideSums();
        for (const BalanceSheetPrintRow &row : rows) {
            // A new page and its header are started lazily, when SatirSayisi() is zero before a
            // row prints.
            if (m_out.SatirSayisi() == 0) {
                m_out.YeniSayfa();
                header();
            }
            rowLine(row);
            if (isGroupRow(row))
                m_sums.add(row);
            // Six lines are kept back for the foot: with the 66 set by PrintBalanceSheet, the foot
            // comes once SatirSayisi() reaches 60.
            if (m_out.SatirSayisi() >= gPrintLinesPerPage - 6)
                foot(false);
        }
        // When the last row's foot has already ended the page, this final foot is skipped, and so
        // is the chance to keep the liabilities on that page.
        if (m_out.SatirSayisi() > 0)
            foot(true);
    }

    void header()
    {
        // A blank line, then the title and the company line, then the side label and the page
        // number sharing one line.
        m_out.Lprint(kBlank, 1, true);
        m_out.Lprint(gPrintTitle, 130, true, 2, true);
        m_out.Lprint(companyLine(), 130, true, 2, true);
        // m_assets chooses the label, so a header printed from foot after the switch already shows
        // "P A S İ F".
        m_out.Lprint(m_assets ? QStringLiteral(" A K T İ F") : QStringLiteral(" P A S İ F"), 70,
                     false, 0, true);
        m_out.Lprint(QStringLiteral("Sayfa No :") + QString::number(m_out.SayfaSayisi()), 60, true,
                     1, false);
        const std::array<QString, 6> heads{QStringLiteral("KOD"), QStringLiteral("AÇIKLAMA"),
                                           previousYear(), QStringLiteral("ÖNCEKİ DÖNEM "),
                                           currentYear(), QStringLiteral("CARİ DÖNEM ")};
        // The year labels stand over the two detail columns, and the period names over the two
        // total columns.
        const std::array<uint8_t, 6> align{0, 0, 1, 0, 1, 0};
        for (size_t i = 0; i < heads.size(); ++i) {
            if (i > 0)
                m_out.Lprint(kBlank, 1);
            // Only the sixth heading ends the line; the others continue it.
            m_out.Lprint(heads[i], kWidths[i], i + 1 == heads.size(), align[i], true);
        }
        ruleLine();
    }

    void ruleLine()
    {
        for (size_t i = 0; i < kWidths.size(); ++i) {
            if (i > 0)
                m_out.Lprint(kBlank, 1);
            m_out.LinePrint(kWidths[i], false, i + 1 == kWidths.size());
        }
    }

    void rowLine(const BalanceSheetPrintRow &row)
    {
        const bool bold = isBoldRow(row);
        // The code is printed untrimmed in its 5-column field, so the indentation of group and
        // account codes shows.
        m_out.Lprint(row.code, 5, false, 0, bold);
        m_out.Lprint(kBlank, 1);
        m_out.Lprint(row.name, 40, false, 0, bold);
        const std::array<Currency, 4> amounts{row.previousDetail, row.previousTotal,
                                              row.currentDetail, row.currentTotal};
        for (size_t i = 0; i < amounts.size(); ++i) {
            m_out.Lprint(kBlank, 1);
            m_out.Lprint(amountText(amounts[i]), kWidths[i + 2], i + 1 == amounts.size(), 1, bold);
        }
    }

    // The foot of a page: rule, the side's sums so far, rule. The assets'
    // last page (sideEnded) keeps the liabilities when it is at most half
    // full; every other page ends.
    void foot(bool sideEnded)
    {
        ruleLine();
        // 6 + 60 + 1 = 67 columns put the previous sum at 68..88, under the previous total column.
        // The 21 blanks then put the current sum at 110..130, under the current total column.
        m_out.Lprint(kBlank, 6);
        m_out.Lprint(m_assets ? QStringLiteral("AKTİF ( VARLIKLAR ) TOPLAMI")
                              : QStringLiteral("PASİF ( KAYNAKLAR ) TOPLAMI"),
                     60, false, 0, true);
        m_out.Lprint(kBlank, 1);
        m_out.Lprint(amountText(m_sums.previous), 21, false, 1, true);
        m_out.Lprint(kBlank, 21);
        m_out.Lprint(amountText(m_sums.current), 21, true, 1, true);
        ruleLine();
        // Only the assets' closing foot can keep the page, and only when at most half of it is
        // used: with 66 lines, 33 used keeps it and 34 ends it.
        if (!m_assets || !sideEnded || m_out.SatirSayisi() * 2 > gPrintLinesPerPage) {
            m_out.SayfaBitti(true);
            return;
        }
        // Setting m_liabilitiesStarted stops printSide from resetting m_assets. The header printed
        // here leaves SatirSayisi() nonzero, so the liabilities continue on this page without a
        // new one.
        m_assets = false;
        m_liabilitiesStarted = true;
        header();
    }

    prnx &m_out;
    bool m_assets = true;
    bool m_liabilitiesStarted = false;
    SideSums m_sums;
};

// The landscape layout: both sides on 242 columns, 120 each and a gap of
// two. The table grows with the longer side.
class LandscapePrint {
public:
    explicit LandscapePrint(prnx &out) : m_out(out) {}

    void print(const BalanceSheetPrintSide &left, const BalanceSheetPrintSide &right)
    {
        // Rows are paired by index; once the shorter side runs out, its half prints empty.
        const qsizetype count = std::max(left.size(), right.size());
        for (qsizetype n = 0; n < count; ++n) {
            if (m_out.SatirSayisi() == 0) {
                m_out.YeniSayfa();
                header();
            }
            const BalanceSheetPrintRow *l = n < left.size() ? &left[n] : nullptr;
            const BalanceSheetPrintRow *r = n < right.size() ? &right[n] : nullptr;
            half(l, false);
            // The two-column gap: each half is 115 columns of fields plus five separators, 120 in
            // all, and 120 + 2 + 120 = 242.
            m_out.Lprint(QStringLiteral("  "), 2);
            half(r, true);
            // Each side's group rows feed its own sums. Neither sum is reset, so every page foot
            // shows both sides' running totals.
            if (l && isGroupRow(*l))
                m_assets.add(*l);
            if (r && isGroupRow(*r))
                m_liabilities.add(*r);
            if (m_out.SatirSayisi() >= gPrintLinesPerPage - 6)
                foot();
        }
        if (m_out.SatirSayisi() > 0)
            foot();
    }

private:
    static constexpr std::array<int16_t, 6> kWidths{3, 32, 19, 21, 19, 21};

    void header()
    {
        m_out.Lprint(kBlank, 1, true);
        m_out.Lprint(gPrintTitle, 242, true, 2, true);
        m_out.Lprint(companyLine(), 242, true, 2, true);
        m_out.Lprint(kBlank, 1, true);
        // The assets label takes 120 columns and the gap 2. The liabilities label takes 80 and the
        // page number 40, filling the right half.
        m_out.Lprint(QStringLiteral(" A K T İ F"), 120, false, 0, true);
        m_out.Lprint(QStringLiteral("  "), 2);
        m_out.Lprint(QStringLiteral(" P A S İ F"), 80, false, 0, true);
        m_out.Lprint(QStringLiteral("Sayfa No :") + QString::number(m_out.SayfaSayisi()), 40, true,
                     1, false);
        for (int side = 0; side < 2; ++side) {
            if (side == 1)
                m_out.Lprint(QStringLiteral("  "), 2);
            // Year labels appear only over the left half's detail columns; the right half has
            // blanks there.
            const std::array<QString, 6> heads{
                QStringLiteral("K."), QStringLiteral("AÇIKLAMA"),
                side == 0 ? previousYear() : kBlank, QStringLiteral("ÖNCEKİ DÖNEM"),
                side == 0 ? currentYear() : kBlank, QStringLiteral("CARİ DÖNEM")};
            const std::array<uint8_t, 6> align{0, 0, 1, 0, 1, 0};
            for (size_t i = 0; i < heads.size(); ++i) {
                if (i > 0)
                    m_out.Lprint(kBlank, 1);
                // Only the last heading of the right half ends the line.
                m_out.Lprint(heads[i], kWidths[i], side == 1 && i + 1 == heads.size(), align[i],
                             true);
            }
        }
        ruleLine();
    }

    void ruleLine()
    {
        for (int side = 0; side < 2; ++side) {
            if (side == 1)
                m_out.Lprint(QStringLiteral("  "), 2);
            for (size_t i = 0; i < kWidths.size(); ++i) {
                if (i > 0)
                    m_out.Lprint(kBlank, 1);
                m_out.LinePrint(kWidths[i], false, side == 1 && i + 1 == kWidths.size());
            }
        }
    }

    // One half of a row line; an empty half prints empty plain fields.
    void half(const BalanceSheetPrintRow *row, bool endsLine)
    {
        // An empty half prints an empty code and name and four default Currency amounts, in plain
        // type.
        const bool bold = row && isBoldRow(*row);
        // The code is trimmed to fit the 3-column field; "  100" would not fit otherwise.
        m_out.Lprint(row ? row->code.trimmed() : QString(), 3, false, 1, bold);
        m_out.Lprint(kBlank, 1);
        m_out.Lprint(row ? row->name.trimmed() : QString(), 32, false, 0, bold);
        const std::array<Currency, 4> amounts =
            row ? std::array<Currency, 4>{row->previousDetail, row->previousTotal,
                                          row->currentDetail, row->currentTotal}
                : std::array<Currency, 4>{};
        for (size_t i = 0; i < amounts.size(); ++i) {
            m_out.Lprint(kBlank, 1);
            m_out.Lprint(amountText(amounts[i]), kWidths[i + 2], endsLine && i + 1 == amounts.size(),
                         1, bold);
        }
    }

    // 3 + 1 + 32 + 20 + 1 = 57 columns put the previous sum at 58..78, under the previous total
    // column. The next 20 + 1 put the current sum at 100..120.
    void totals(const QString &label, const SideSums &sums, bool endsLine)
    {
        m_out.Lprint(kBlank, 3);
        m_out.Lprint(kBlank, 1);
        m_out.Lprint(label, 32, false, 0, true);
        m_out.Lprint(kBlank, 20);
        m_out.Lprint(kBlank, 1);
        m_out.Lprint(amountText(sums.previous), 21, false, 1, true);
        m_out.Lprint(kBlank, 20);
        m_out.Lprint(kBlank, 1);
        m_out.Lprint(amountText(sums.current), 21, endsLine, 1, true);
    }

    void foot()
    {
        ruleLine();
        totals(QStringLiteral("AKTİF (VARLIKLAR) TOPLAMI"), m_assets, false);
        m_out.Lprint(QStringLiteral("  "), 2);
        totals(QStringLiteral("PASİF (KAYNAKLAR) TOPLAMI"), m_liabilities, true);
        ruleLine();
        // Unlike the portrait layout, every landscape page ends after its foot.
        m_out.SayfaBitti(true);
    }

    prnx &m_out;
    SideSums m_assets;
    SideSums m_liabilities;
};

} // namespace

BalanceSheetPrintSide ToBalanceSheetPrintRows(const std::vector<BalanceSheetRow> &rows)
{
    BalanceSheetPrintSide out;
    out.reserve(qsizetype(rows.size()));
    for (const BalanceSheetRow &r : rows) {
        // The side total row is dropped; the foot's sums of group rows take its place.
        if (r.kind == BalanceSheetRowKind::SideTotal)
            continue; // the foot carries the side's total
        // Absent cells become zero Currency values, which printable and hasAmount then treat as no
        // amount.
        out.append({r.code, r.name, r.previousDetail.value_or(Currency()),
                    r.previousTotal.value_or(Currency()), r.currentDetail.value_or(Currency()),
                    r.currentTotal.value_or(Currency())});
    }
    return out;
}

BalanceSheetPrintSide BalanceSheetPrintRows(BalanceSheetState &state, bool assetsSide)
{
    // Printing leaves hideEmpty on and AssetsSide at the printed side. TotalRowOn is turned off
    // only for the build and afterwards set to true, not back to its earlier value.
    state.hideEmpty = true;
    state.AssetsSide = assetsSide;
    state.TotalRowOn = false;
    const std::vector<BalanceSheetRow> rows = BuildBalanceSheetSide(state);
    state.TotalRowOn = true;
    return ToBalanceSheetPrintRows(rows);
}

void PrintBalanceSheetPortrait(uint8_t printerKind, prnx &prnx1, const BalanceSheetSideRows &sideRows)
{
    const LoadingCursor hourglass;
    // When the printer does not open, nothing is printed and ClosePrinter is not called.
    if (!prnx1.OpenPrinter(printerKind, gPrintTitle, true, false))
        return;
    PortraitPrint(prnx1).print(sideRows);
    prnx1.ClosePrinter();
}

void PrintBalanceSheetLandscape(uint8_t printerKind, prnx &prnx2,
                                const BalanceSheetSideRows &sideRows)
{
    const LoadingCursor hourglass;
    // Both sides are read before the job opens.
    const BalanceSheetPrintSide left = printableRows(sideRows, true);
    const BalanceSheetPrintSide right = printableRows(sideRows, false);
    if (!prnx2.OpenPrinter(printerKind, gPrintTitle, true, true))
        return;
    LandscapePrint(prnx2).print(left, right);
    prnx2.ClosePrinter();
}

void PrintBalanceSheet(QWidget *window, const QString &caption, prnx &prnx1, prnx &prnx2,
                       prnx &prnx3, const QString &notesName, const BalanceSheetSideRows &sideRows,
                       const std::function<void()> &done)
{
    // The print settings start from fixed values before the dialog opens: portrait (orientation
    // 1), 66 lines per page, one copy, raw mode off. The dialog may change them before the
    // callback reads them.
    gPrintTitle = caption;
    gPrintTitleOn = true;
    gPrintDateOn = true;
    gPrintPageNumberOn = true;
    gPrintCompanyOn = true;
    gPrintRawMode = false;
    gPrintCopies = 1;
    gPrintOrientation = 1;
    gPrintLinesPerPage = 66;
    // The dialog closes later; the window may be gone by then.
    QPointer<QWidget> owner(window);
    QPointer<prnx> portrait(&prnx1), landscape(&prnx2), notes(&prnx3);
    ShowPrintSettings(window, [=] {
        // A window that was given and has since been destroyed stops the callback before done is
        // called. A null window never stops it.
        if (window && !owner)
            return;
        if (gPrintConfirmed && portrait && landscape && notes) {
            // The notes file is looked up before the statement prints; the notes follow the
            // statement only when it was found.
            const bool notesFound = StatementNotesFileFound(notesName);
            // Kind 2 is used in raw mode and 1 otherwise; the same kind goes to the statement and
            // to the notes.
            const uint8_t kind = gPrintRawMode ? 2 : 1;
            // Orientation 1 prints portrait; any other value prints landscape.
            if (gPrintOrientation == 1)
                PrintBalanceSheetPortrait(kind, *portrait, sideRows);
            else
                PrintBalanceSheetLandscape(kind, *landscape, sideRows);
            if (notesFound && notes)
                PrintStatementNotes(BalanceSheetNotesKind(), notesName, *notes, kind);
        }
        // done runs whether or not printing was confirmed, except when the window has vanished.
        if (done)
            done();
    });
}
