// The printed layout of the journal and the general ledger, line kind by
// line kind, and the common frame of a book print.
#include "books/BookPrint.h"

#include "books/JournalBook.h"
#include "books/LedgerBook.h"
#include "core/CompanyParameters.h"
#include "platform/GraphicPrinter.h"
#include "platform/MessageSeam.h"
#include "printing/PrintSettings.h"
#include "printing/prnx.h"

#include <QFontMetricsF>
#include <QPrinter>

#include <cmath>
#include <iterator>

namespace {

// Alignment codes passed as the align argument of prnx::Lprint: 0 left, 1 right, 2 centre.
constexpr uint8_t kLeft = 0, kRight = 1, kCentre = 2;

} // namespace

// Gets its result by measuring a bold line of the control's font against the printer, so it counts
// the same lines that printBook compares with the book's page length. For example, a printable
// height of 6600 pixels and a line height of 50 give floor(132.0) = 132 lines.
int GraphicBookLinesPerPage(const prnx &prnx1)
{
    QPrinter &printer = currentPrinter();
    // The orientation is set before measuring because the printable height depends on it;
    // gPrintOrientation 2 means landscape and any other value portrait. The call leaves the
    // current printer in that orientation.
    printer.setPageOrientation(gPrintOrientation == 2 ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait);
    QFont bold = prnx1.Font();
    bold.setBold(true);
    const QFontMetricsF fm(bold, &printer);
    const double height = fm.height();
    // The paint rectangle is taken at the printer's own resolution, the same device the font
    // metrics were measured on, so the division below compares like units.
    const double printable = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    // A zero line height gives 0 lines, which makes pageFits refuse any book with at least one
    // line per page.
    return height > 0 ? int(std::floor(printable / height)) : 0;
}

namespace {

int graphicLinesPerPage(const prnx &prnx1)
{
    return GraphicBookLinesPerPage(prnx1);
}

// Refuses a print on pages shorter than the book's, saying both numbers.
bool pageFits(int bookLength, int inForce, bool raw)
{
    // Equal counts pass: a book built at 60 lines prints where 60 fit, but not where 59 fit.
    if (inForce >= bookLength)
        return true;
    // Only the wording differs. Raw printing names the printer setting, and graphic printing names
    // what fits on the page.
    const QString where = raw ? QStringLiteral("yazıcı ayarı ise sayfa başına %1 satır")
                              : QStringLiteral("yazıcının sayfasına ise %1 satır sığıyor");
    MsgBox(QStringLiteral("Defter sayfa başına %1 satırla hazırlandı, ").arg(bookLength)
               + where.arg(inForce)
               + QStringLiteral(".\nSatırlar sayfadan taşacağı için defter yazdırılmadı."),
           vbExclamation, QString::fromUtf16(kProgramTitle));
    return false;
}

// The fields of one printed line, in order.
class LineWriter {
public:
    // Holds only a reference, so a LineWriter must not outlive the prnx it writes to.
    explicit LineWriter(prnx &out) : m_out(out) {}
    // The last field of each line passes end = true. Every other field leaves it false, so the
    // fields run on along one line.
    void text(const QString &t, int width, uint8_t align = kLeft, bool bold = false,
              bool end = false)
    {
        m_out.Lprint(t, int16_t(width), end, align, bold);
    }
    // A blank is one space in a field of the given width. It is bold only where the line's other
    // fields are, as on the company line.
    void blank(int width, bool end = false, bool bold = false)
    {
        m_out.Lprint(QStringLiteral(" "), int16_t(width), end, kLeft, bold);
    }
    void rule(int width, bool end = false) { m_out.LinePrint(int16_t(width), false, end); }

private:
    prnx &m_out;
};

// Kinds 0 and 2, the same in both books.
void printPageStart(prnx &out)
{
    // Kinds 0 and 2 share this: a new page, then one blank field that ends the first line.
    out.YeniSayfa();
    LineWriter(out).blank(1, true);
}

// Both branches fill 126 columns (70 + 56). With the page number on and the company off, a space
// holds the company field so the page number still sits at the right.
void printCompanyPage(prnx &out, int32_t page)
{
    LineWriter w(out);
    if (gPrintPageNumberOn) {
        w.text(gPrintCompanyOn ? gCompanyTitle : QStringLiteral(" "), 70, kLeft, true);
        w.text(QStringLiteral("Sayfa : ") + BookPageText(page), 56, kRight, true, true);
    } else if (gPrintCompanyOn) {
        w.text(gCompanyTitle, 70, kLeft, true);
        w.blank(1, true, true);
    } else {
        w.blank(1, true);
    }
}

void printJournalLine(prnx &out, const JournalLine &l)
{
    LineWriter w(out);
    // Each kind prints one line; kinds not listed print nothing.
    switch (l.kind) {
    case kJournalPageTop:
        printPageStart(out);
        break;
    case kJournalTitle:
        w.text(QStringLiteral("Y E V M İ Y E     D E F T E R İ"), 126, kCentre, true, true);
        break;
    case kJournalCompanyPage:
        printCompanyPage(out, l.page);
        break;
    case kJournalCaptions:
        // The caption widths 5, 15, 32, 35, 17 and 17 with five one-column gaps make 126 columns.
        // The rule and the line kinds below keep the same grid.
        w.text(QStringLiteral("Y.No"), 5, kLeft, true);
        w.blank(1);
        w.text(QStringLiteral("Hesap Kodu"), 15, kLeft, true);
        w.blank(1);
        w.text(QStringLiteral("Hesap Adı"), 32, kLeft, true);
        w.blank(1);
        w.text(QStringLiteral("Açıklama"), 35, kLeft, true);
        w.blank(1);
        w.text(QStringLiteral("Borç"), 17, kLeft, true);
        w.blank(1);
        w.text(QStringLiteral("Alacak"), 17, kLeft, true, true);
        break;
    case kJournalRule: {
        const int widths[] = {5, 15, 32, 35, 17, 17};
        for (int i = 0; i < 6; ++i) {
            if (i > 0)
                w.blank(1);
            w.rule(widths[i], i == 5);
        }
        break;
    }
    case kJournalCarried:
    case kJournalVoucherTotal:
    case kJournalPageTotal:
        // 55 = 5 + 1 + 15 + 1 + 32 + 1, so the label falls in the description column and the
        // amounts under Borç and Alacak.
        w.blank(55);
        w.text(l.text, 35, kRight, true);
        w.blank(1);
        w.text(BookAmountText(l.debit), 17, kRight, true);
        w.blank(1);
        w.text(BookAmountText(l.credit), 17, kRight, true, true);
        break;
    case kJournalCarriedRule:
        w.blank(55);
        w.rule(35);
        w.blank(1);
        w.rule(17);
        w.blank(1);
        w.rule(17, true);
        break;
    case kJournalVoucherHeading:
        w.text(QString::number(l.journalNumber), 5, kRight);
        w.blank(1);
        w.text(QString(30, u'-'), 15);
        w.blank(1);
        // 68 = 32 + 1 + 35 spans the name and description columns. The dash runs are longer than
        // the fields they are placed in.
        w.text(l.text + QString(100, u'-'), 68);
        w.blank(1);
        w.text(QString(30, u'-'), 17);
        w.blank(1);
        w.text(QString(30, u'-'), 17, kLeft, false, true);
        break;
    case kJournalDebitLine:
    case kJournalCreditLine: {
        // Lines of level 1 are printed bold.
        const bool bold = l.level == 1;
        if (l.kind == kJournalDebitLine) {
            w.blank(6);
            w.text(l.code, 15, kLeft, bold);
        } else {
            // Credit codes start three columns further in, and 9 + 12 = 6 + 15, so the columns
            // after the code stay aligned with debit lines.
            w.blank(9);
            w.text(l.code, 12, kLeft, bold);
        }
        w.blank(1);
        w.text(l.name, 32, kLeft, bold);
        w.blank(1);
        w.text(l.text, 35, kLeft, bold);
        w.blank(1);
        w.text(BookAmountText(l.debit), 17, kRight, bold);
        w.blank(1);
        w.text(BookAmountText(l.credit), 17, kRight, bold, true);
        break;
    }
    case kJournalPageEnd:
        out.SayfaBitti(true);
        break;
    default:
        break;
    }
}

// Debit, credit, side and balance of a ledger line.
void printLedgerAmounts(LineWriter &w, const LedgerLine &l, bool bold)
{
    // The amounts take 17 + 1 + 17 + 1 + 1 + 1 + 16 = 54 columns: debit, credit, the side letter
    // from BalanceSide, then the balance.
    w.text(BookAmountText(l.debit), 17, kRight, bold);
    w.blank(1);
    w.text(BookAmountText(l.credit), 17, kRight, bold);
    w.blank(1);
    w.text(LedgerBook::BalanceSide(l.balance), 1, kLeft, bold);
    w.blank(1);
    w.text(BookAmountText(l.balance), 16, kRight, bold, true);
}

void printLedgerLine(prnx &out, const LedgerLine &l)
{
    LineWriter w(out);
    switch (l.kind) {
    case kLedgerPageTop:
        printPageStart(out);
        break;
    case kLedgerTitle:
        w.text(QStringLiteral("K E B İ R    D E F T E R İ"), 126, kCentre, true, true);
        break;
    case kLedgerCompanyPage:
        printCompanyPage(out, l.page);
        break;
    case kLedgerAccountCaptions:
        w.text(QStringLiteral("Hesap Kodu"), 15, kLeft, true);
        w.blank(1);
        w.text(QStringLiteral("Hesap Adı"), 40, kLeft, true);
        // The 16 blank columns place the carried amounts under the Borç and Alacak columns of the
        // transaction lines below, since 15 + 1 + 40 + 16 = 72 = 10 + 1 + 5 + 1 + 5 + 1 + 35 + 1 +
        // 12 + 1.
        w.blank(16);
        w.text(QStringLiteral("Devir Borç"), 17, kLeft, true);
        w.blank(1);
        w.text(QStringLiteral("Devir Alacak"), 17, kLeft, true);
        w.blank(1);
        w.text(QStringLiteral("?"), 1);
        w.blank(1);
        w.text(QStringLiteral("Devir Bakiye"), 16, kLeft, true, true);
        break;
    case kLedgerAccountLine:
        w.text(l.code, 15, kLeft, true);
        w.blank(1);
        w.text(l.text, 40, kLeft, true);
        w.blank(16);
        printLedgerAmounts(w, l, true);
        break;
    case kLedgerColumnCaptions: {
        const struct {
            const char16_t *caption;
            int width;
        } captions[] = {{u"Tarih", 10}, {u"F.No", 5},     {u"Y.No", 5}, {u"Açıklama", 35},
                        {u"Kod", 12},   {u"Borç", 17},    {u"Alacak", 17}, {u"?", 1},
                        {u"Bakiye", 16}};
        for (size_t i = 0; i < std::size(captions); ++i) {
            if (i > 0)
                w.blank(1);
            w.text(QString::fromUtf16(captions[i].caption), captions[i].width, kLeft, true,
                   i + 1 == std::size(captions));
        }
        break;
    }
    case kLedgerTransaction:
        w.text(BookDateText(l.date), 10, kCentre);
        w.blank(1);
        w.text(QString::number(l.voucherNumber), 5, kRight);
        w.blank(1);
        w.text(QString::number(l.journalNumber), 5, kRight);
        w.blank(1);
        w.text(l.text, 35);
        w.blank(1);
        w.text(l.code, 12);
        w.blank(1);
        printLedgerAmounts(w, l, false);
        break;
    case kLedgerMonthTotal:
    case kLedgerAccountTotal:
    case kLedgerRunningTotal: {
        // A month total prints its own text. An account total prints "Genel Toplam :", and a
        // running total prints "Toplam :".
        const QString label = l.kind == kLedgerMonthTotal ? l.text
            : l.kind == kLedgerAccountTotal               ? QStringLiteral("Genel Toplam :")
                                                          : QStringLiteral("Toplam :");
        w.blank(23);
        w.text(label, 47, kRight, true);
        w.blank(1);
        printLedgerAmounts(w, l, true);
        break;
    }
    case kLedgerPageEnd:
        out.SayfaBitti(true);
        break;
    case kLedgerAccountRule:
        w.rule(15);
        w.blank(1);
        w.rule(40);
        w.blank(16);
        w.rule(17);
        w.blank(1);
        w.rule(17);
        w.blank(1);
        w.rule(1);
        w.blank(1);
        w.rule(16, true);
        break;
    case kLedgerTotalRule:
        w.blank(23);
        w.rule(47);
        w.blank(1);
        w.rule(17);
        w.blank(1);
        w.rule(17);
        w.blank(1);
        w.rule(1);
        w.blank(1);
        w.rule(16, true);
        break;
    case kLedgerColumnRule: {
        const int widths[] = {10, 5, 5, 35, 12, 17, 17, 1, 16};
        for (size_t i = 0; i < std::size(widths); ++i) {
            if (i > 0)
                w.blank(1);
            w.rule(widths[i], i + 1 == std::size(widths));
        }
        break;
    }
    default:
        break;
    }
}

// The common frame: the page check, one continuous job, every line of
// the start page and after, the job's end.
template <class Book, class Line, class PrintLine>
BookPrintResult printBook(const Book &book, prnx &prnx1, uint8_t printerKind, int32_t startPage,
                          const QString &docName, PrintLine printLine)
{
    // The page check runs before anything is opened, so a refusal leaves no job behind. Raw
    // printing uses the configured line count, and graphic printing uses the measured one.
    const bool raw = printerKind == 2;
    const int inForce = raw ? int(gPrintLinesPerPage) : graphicLinesPerPage(prnx1);
    if (!pageFits(book.pageLength(), inForce, raw))
        return BookPrintResult::PageTooShort;
    // The continuous job is opened before the printer and closed on every path, including when the
    // printer fails to open.
    prnx1.OpenSurekliBasim();
    if (!prnx1.OpenPrinter(printerKind, docName, true)) {
        prnx1.CloseSurekliBaski();
        return BookPrintResult::NotOpened;
    }
    bool readFailed = false;
    // Lines are numbered from 1 to ListCount. Every line is read, and those on pages before
    // startPage are skipped here, so a startPage of 0 prints the whole book.
    for (int32_t no = 1; no <= book.ListCount(); ++no) {
        Line line;
        // A line that cannot be read ends the loop. The pages already printed are still closed,
        // the message follows, and the result stays Printed.
        if (!book.line(no, line)) {
            readFailed = true;
            break;
        }
        if (startPage <= line.page)
            printLine(prnx1, line);
    }
    // The last page is ended before the printer closes, and the printer closes before the
    // continuous job.
    prnx1.SayfaBitti(false);
    prnx1.ClosePrinter();
    prnx1.CloseSurekliBaski();
    if (readFailed)
        MsgBox(QStringLiteral("Defterin satırları okunamadı; yazdırma yarıda kaldı."),
               vbExclamation, QString::fromUtf16(kProgramTitle));
    return BookPrintResult::Printed;
}

} // namespace

BookPrintResult PrintJournalBook(const JournalBook &book, prnx &prnx1, uint8_t printerKind,
                                 int32_t startPage)
{
    // Book and Line are given explicitly because Line is only a local in printBook and cannot be
    // deduced; PrintLine is deduced from the function passed.
    return printBook<JournalBook, JournalLine>(book, prnx1, printerKind, startPage,
                                               QStringLiteral("Yevmiye Defteri"),
                                               printJournalLine);
}

BookPrintResult PrintLedgerBook(const LedgerBook &book, prnx &prnx1, uint8_t printerKind,
                                int32_t startPage)
{
    // This is the ledger counterpart of PrintJournalBook: the same frame, with LedgerLine records
    // and the ledger layout.
    return printBook<LedgerBook, LedgerLine>(book, prnx1, printerKind, startPage,
                                             QStringLiteral("Kebir Defteri"), printLedgerLine);
}
