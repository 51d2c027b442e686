// Printing of the income statement; see the header.
#include "statements/IncomeStatementPrint.h"

#include "core/CompanyParameters.h"
#include "core/LeadingNumber.h"
#include "core/NumberEntry.h"
#include "printing/PrintSettings.h"
#include "printing/prnx.h"
#include "printing/yzcsetup.h"
#include "statements/StatementNotes.h"

#include <QPointer>
#include <QWidget>

#include <array>

namespace {

const QString kBlank = QStringLiteral(" ");
// The field widths are the description, previous detail, previous total, current detail and
// current total. With the four single blanks between them they add up to 46 + 19 + 21 + 19 + 21 +
// 4 = 130, the width of the title lines.
constexpr std::array<int16_t, 5> kWidths{46, 19, 21, 19, 21};

QString amountText(Currency amount) { return FormatNumberText(amount.toText(), gAmountDecimals, 3); }

// A rule over each field, the blanks between them left open.
void ruleLine(prnx &out)
{
    // Passing true on the fifth field ends the printed line.
    for (size_t i = 0; i < kWidths.size(); ++i) {
        if (i > 0)
            out.Lprint(kBlank, 1);
        out.LinePrint(kWidths[i], false, i + 1 == kWidths.size());
    }
}

void header(prnx &out)
{
    out.Lprint(kBlank, 1, true);
    out.Lprint(gPrintTitle, 130, true, 2, true);
    out.Lprint(gCompanyTitle + QStringLiteral(" ( ") + QString::number(gFiscalYear)
                   + QStringLiteral(" DÖNEMİ )"),
               130, true, 2, true);
    out.Lprint(QStringLiteral("Sayfa No :") + QString::number(out.SayfaSayisi()), 130, true, 1);
    // Each year in parentheses heads the detail column of its period, and the period's name heads
    // the total column beside it.
    const std::array<QString, 5> heads{QStringLiteral("A ç ı k l a m a"),
                                       u'(' + QString::number(gFiscalYear - 1) + u')',
                                       QStringLiteral("Önceki Dönem"),
                                       u'(' + QString::number(gFiscalYear) + u')',
                                       QStringLiteral("Cari Dönem")};
    // The year cells take alignment 1, the same as the amount cells in row.
    const std::array<uint8_t, 5> align{0, 1, 0, 1, 0};
    for (size_t i = 0; i < heads.size(); ++i) {
        if (i > 0)
            out.Lprint(kBlank, 1, false, 0, true);
        out.Lprint(heads[i], kWidths[i], i + 1 == heads.size(), align[i], true);
    }
    ruleLine(out);
}

void foot(prnx &out)
{
    ruleLine(out);
    out.SayfaBitti(true);
}

void row(prnx &out, const IncomeStatementPrintRow &r)
{
    const IncomeRowKind kind = IncomeStatementRowKind(r.code);
    // Subtotal rows print in bold. Group descriptions are indented two blanks and account
    // descriptions four, each prefixed with the trimmed code and a dash.
    const bool bold = kind == IncomeRowKind::Subtotal;
    QString description = r.description;
    if (kind == IncomeRowKind::Group)
        description = QStringLiteral("  ") + r.code.trimmed() + u'-' + r.description;
    else if (kind == IncomeRowKind::Account)
        description = QStringLiteral("    ") + r.code.trimmed() + u'-' + r.description;
    out.Lprint(description, kWidths[0], false, 0, bold);
    const std::array<Currency, 4> amounts{r.previousDetail, r.previousTotal, r.currentDetail,
                                          r.currentTotal};
    for (size_t i = 0; i < amounts.size(); ++i) {
        out.Lprint(kBlank, 1);
        out.Lprint(amountText(amounts[i]), kWidths[i + 1], i + 1 == amounts.size(), 1, bold);
    }
}

} // namespace

IncomeRowKind IncomeStatementRowKind(const QString &code)
{
    // The kind follows the leading whole number of the trimmed code. For example, "*****" has none
    // and gives 0, which means Subtotal; "64" is a Group; and "  640" trims to 640, which is above
    // 500 and so an Account.
    const int64_t n = LeadingWholeNumber(code.trimmed()).value_or(0);
    if (n == 0)
        return IncomeRowKind::Subtotal;
    return n > 500 ? IncomeRowKind::Account : IncomeRowKind::Group;
}

void PrintIncomeStatement(uint8_t printerKind, prnx &prnx1, prnx &prnx2,
                          const QList<IncomeStatementPrintRow> &rows, const QString &notesName)
{
    // Whether notes are printed is decided before the statement is printed. The notes go through
    // prnx2 even when the first printer could not be opened.
    const bool notes = !notesName.trimmed().isEmpty() && StatementNotesFileFound(notesName);
    if (prnx1.OpenPrinter(printerKind, gPrintTitle, true)) {
        for (const IncomeStatementPrintRow &r : rows) {
            // A line count of 0 starts a new page with its header before the row is printed.
            if (prnx1.SatirSayisi() == 0) {
                prnx1.YeniSayfa();
                header(prnx1);
            }
            row(prnx1, r);
            // A page gets its closing rule once its lines reach gPrintLinesPerPage - 6, which is
            // 60 with the 66 lines set by PrintIncomeStatementWithSettings.
            if (prnx1.SatirSayisi() >= gPrintLinesPerPage - 6)
                foot(prnx1);
        }
        // The last page is closed only if rows were printed on it, so an empty row list prints no
        // page.
        if (prnx1.SatirSayisi() > 0)
            foot(prnx1);
        prnx1.ClosePrinter();
    }
    if (notes)
        PrintStatementNotes(IncomeStatementNotesKind(), notesName, prnx2, printerKind);
}

void PrintIncomeStatementWithSettings(QWidget *window, const QString &caption, prnx &prnx1,
                                      prnx &prnx2,
                                      std::function<QList<IncomeStatementPrintRow>()> rows,
                                      std::function<QString()> notesName)
{
    // The print settings are reset here, before the dialog opens, and the dialog's choices decide
    // the actual run.
    gPrintTitle = caption;
    gPrintRawMode = false;
    gPrintTitleOn = gPrintDateOn = gPrintPageNumberOn = gPrintCompanyOn = true;
    gPrintCopies = 1;
    gPrintOrientation = 1;
    gPrintLinesPerPage = 66;
    // QPointer lets the callback check that both printer objects still exist when the dialog
    // confirms. The rows and the notes name are taken only at that moment.
    QPointer<prnx> first(&prnx1), second(&prnx2);
    ShowPrintSettings(window, [=] {
        if (!gPrintConfirmed || !first || !second)
            return;
        // Printer kind 2 is used in raw mode and kind 1 otherwise.
        PrintIncomeStatement(gPrintRawMode ? 2 : 1, *first, *second, rows(), notesName());
    });
}
