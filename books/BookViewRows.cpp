// The cells of the view rows of both books.
#include "books/BookViewRows.h"

#include "core/CompanyParameters.h"
#include "printing/PrintSettings.h"

namespace {

using Align = BookCell::Align;

// Every text cell goes through here with the rule flag off; align defaults to left, and the
// ledger's amount columns and the totals' labels pass Right.
BookCell text(int from, int to, const QString &t, Align align = BookCell::Left)
{
    return BookCell{from, to, t, align, false};
}

// A rule cell has empty text and the rule flag set, so the painter draws a line across columns
// from to to.
BookCell rule(int from, int to)
{
    return BookCell{from, to, QString(), BookCell::Left, true};
}

// The company-and-page row, the same in both books.
BookRow companyPageRow(int32_t page, const BookHeadSettings &head)
{
    // The row is bold even when both settings are off; it then has no cells and shows as an empty
    // line. The page number is right-aligned in 71–126, so it ends at the grid's right edge.
    BookRow row;
    row.bold = true;
    if (head.companyOn)
        row.cells.push_back(text(0, 70, head.companyTitle));
    if (head.pageNumberOn)
        row.cells.push_back(
            text(71, 126, QStringLiteral("Sayfa No : ") + BookPageText(page), BookCell::Right));
    return row;
}

// 200 characters are more than the 127 columns the cell spans, so the border reaches the right
// edge of the grid.
BookRow border(QChar c)
{
    BookRow row;
    row.cells.push_back(text(0, 126, QString(200, c)));
    return row;
}

// Debit, credit, side and balance of a ledger amount row.
void ledgerAmounts(BookRow &row, const LedgerLine &line)
{
    // Shared by the ledger's account line, transactions and totals, so debit (72–89), credit
    // (90–107), side (108–109) and balance (110–126) line up in every amount row.
    row.cells.push_back(text(72, 89, BookAmountText(line.debit), BookCell::Right));
    row.cells.push_back(text(90, 107, BookAmountText(line.credit), BookCell::Right));
    row.cells.push_back(text(108, 109, LedgerBook::BalanceSide(line.balance)));
    row.cells.push_back(text(110, 126, BookAmountText(line.balance), BookCell::Right));
}

} // namespace

// Reads the three globals when called; a later change to them reaches the rows only through a new
// call.
BookHeadSettings BookHeadSettings::current()
{
    return BookHeadSettings{gPrintCompanyOn, gPrintPageNumberOn, gCompanyTitle};
}

// Page borders and the company row are returned whole. Any kind not listed, including 13 and
// above, gives an empty, non-bold row.
BookRow JournalViewRow(const JournalLine &line, const BookHeadSettings &head)
{
    BookRow row;
    switch (line.kind) {
    case kJournalPageTop:
        return border(u'¨');
    case kJournalTitle:
        row.bold = true;
        row.cells.push_back(
            text(0, 126, QStringLiteral("Y E V M İ Y E    D E F T E R İ"), BookCell::Centre));
        break;
    case kJournalCompanyPage:
        return companyPageRow(line.page, head);
    case kJournalCaptions:
        row.bold = true;
        // These column bounds match the account lines' cells below and the rule row of
        // kJournalRule, so captions, rules and amounts stand in the same columns.
        row.cells = {text(0, 5, QStringLiteral("Y.No")), text(6, 21, QStringLiteral("Hesap Kodu")),
                     text(22, 54, QStringLiteral("Hesap Adı")),
                     text(55, 90, QStringLiteral("Açıklama")), text(91, 108, QStringLiteral("Borç")),
                     text(109, 126, QStringLiteral("Alacak"))};
        break;
    case kJournalRule:
        row.cells = {rule(0, 5), rule(6, 21), rule(22, 54), rule(55, 90), rule(91, 108),
                     rule(109, 126)};
        break;
    case kJournalCarried:
    case kJournalVoucherTotal:
    case kJournalPageTotal:
        row.bold = true;
        // The label is right-aligned in the description column, so it ends where the debit column
        // begins.
        row.cells = {text(55, 90, line.text, BookCell::Right),
                     text(91, 108, BookAmountText(line.debit), BookCell::Right),
                     text(109, 126, BookAmountText(line.credit), BookCell::Right)};
        break;
    case kJournalCarriedRule:
        row.cells = {rule(55, 90), rule(91, 108), rule(109, 126)};
        break;
    case kJournalVoucherHeading:
        // The heading text is padded with dashes so it runs as a line through the code, name and
        // description columns, and both amount columns are filled with dashes.
        row.cells = {text(0, 5, QString::number(line.journalNumber), BookCell::Right),
                     text(6, 90, line.text + QString(90, u'-')), text(91, 108, QString(30, u'-')),
                     text(109, 126, QString(30, u'-'))};
        break;
    case kJournalDebitLine:
    case kJournalCreditLine:
        // Only level 1 is bold; JournalBook gives level 1 to group mode's main-account lines and
        // to voucher totals.
        row.bold = line.level == 1;
        // Credit-side codes stand three columns further in.
        row.cells = {text(line.kind == kJournalDebitLine ? 6 : 9, 21, line.code),
                     text(22, 54, line.name), text(55, 90, line.text),
                     text(91, 108, BookAmountText(line.debit), BookCell::Right),
                     text(109, 126, BookAmountText(line.credit), BookCell::Right)};
        break;
    case kJournalPageEnd:
        return border(u'~');
    default:
        break;
    }
    return row;
}

BookRow LedgerViewRow(const LedgerLine &line, const BookHeadSettings &head)
{
    BookRow row;
    switch (line.kind) {
    case kLedgerPageTop:
        return border(u'¨');
    case kLedgerTitle:
        row.bold = true;
        row.cells.push_back(
            text(0, 126, QStringLiteral("K E B İ R    D E F T E R İ"), BookCell::Centre));
        break;
    case kLedgerCompanyPage:
        return companyPageRow(line.page, head);
    case kLedgerAccountCaptions:
        row.bold = true;
        // The account captions cover only code and name; the amount columns of the account line
        // below have no captions.
        row.cells = {text(0, 15, QStringLiteral("Hesap Kodu")),
                     text(16, 56, QStringLiteral("Hesap Adı"))};
        break;
    case kLedgerAccountLine:
        row.bold = true;
        row.cells = {text(0, 15, line.code), text(16, 56, line.text)};
        ledgerAmounts(row, line);
        break;
    case kLedgerColumnCaptions:
        row.bold = true;
        row.cells = {text(0, 10, QStringLiteral("Tarih")), text(11, 16, QStringLiteral("F.No")),
                     text(17, 22, QStringLiteral("Y.No")), text(23, 58, QStringLiteral("Açıklama")),
                     text(59, 71, QStringLiteral("Kod")), text(72, 89, QStringLiteral("Borç")),
                     text(90, 107, QStringLiteral("Alacak")), text(108, 109, QStringLiteral("?")),
                     text(110, 126, QStringLiteral("Bakiye"))};
        break;
    case kLedgerTransaction:
        row.cells = {text(0, 10, BookDateText(line.date)),
                     text(11, 16, QString::number(line.voucherNumber), BookCell::Right),
                     text(17, 22, QString::number(line.journalNumber), BookCell::Right),
                     text(23, 58, line.text), text(59, 71, line.code)};
        ledgerAmounts(row, line);
        break;
    case kLedgerMonthTotal:
    case kLedgerAccountTotal:
    case kLedgerRunningTotal: {
        row.bold = true;
        // A month total shows its own text; the account and running totals take fixed labels. Each
        // label ends at column 71, where the debit column starts.
        const QString label = line.kind == kLedgerMonthTotal ? line.text
            : line.kind == kLedgerAccountTotal               ? QStringLiteral("Genel Toplam :")
                                                             : QStringLiteral("Toplam :");
        row.cells = {text(23, 71, label, BookCell::Right)};
        ledgerAmounts(row, line);
        break;
    }
    case kLedgerPageEnd:
        return border(u'~');
    case kLedgerAccountRule:
        // No cell covers columns 57–71, so the rule leaves the same gap that the account line
        // leaves between its name and its amounts.
        row.cells = {rule(0, 15), rule(16, 56), rule(72, 89), rule(90, 107), rule(108, 109),
                     rule(110, 126)};
        break;
    case kLedgerTotalRule:
        // Starts at column 23, under the totals' label cell rather than the whole row.
        row.cells = {rule(23, 71), rule(72, 89), rule(90, 107), rule(108, 109), rule(110, 126)};
        break;
    case kLedgerColumnRule:
        row.cells = {rule(0, 10), rule(11, 16), rule(17, 22), rule(23, 58), rule(59, 71),
                     rule(72, 89), rule(90, 107), rule(108, 109), rule(110, 126)};
        break;
    default:
        break;
    }
    return row;
}
