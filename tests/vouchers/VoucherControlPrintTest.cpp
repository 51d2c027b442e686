// The voucher control printout: its pages on the line printer against
// golden dumps (66 lines a page take 51 then 50 rows, 22 take 7 then 6),
// the row and totals lines with and without quantities, an unknown
// account, the heading flags, and F8 in the voucher window with its print
// settings dialog.
#include "vouchers/VoucherControlPrint.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "printing/GoldenHex.h"
#include "printing/LinePrinterCodec.h"
#include "printing/PrintSettings.h"
#include "printing/PrintTestSupport.h"
#include "printing/prnx.h"
#include "printing/yzcsetup.h"
#include "shell/ShellFixture.h"
#include "shell/ShellWindows.h"
#include "shell/WindowRegistry.h"
#include "support/ZTest.h"
#include "vouchers/VoucherEditor.h"
#include "vouchers/VoucherWindows.h"
#include "vouchers/fis.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The golden dump of name under tests/vouchers/golden/; with
// ZIDURARA_REGEN_GOLDEN=1 it is first written from bytes.
QString voucherGolden(const QString &name, const QByteArray &bytes)
{
    // The folder comes from the compile-time ZIDURARA_TEST_DIR macro, joined to the literal by
    // string concatenation.
    const QString path = QStringLiteral(ZIDURARA_TEST_DIR "/vouchers/golden/") + name + u".hex"_s;
    // Regeneration truncates and rewrites the dump. If the file cannot be opened, nothing is
    // written and the read below decides the result.
    if (qEnvironmentVariable("ZIDURARA_REGEN_GOLDEN") == u"1") {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(hexDump(bytes).toUtf8());
    }
    QFile in(path);
    // A missing golden file yields a text naming the path. It matches no dump, so the comparison
    // fails and shows where the file was expected.
    if (!in.open(QIODevice::ReadOnly))
        return u"(no golden file %1)"_s.arg(path);
    return QString::fromUtf8(in.readAll());
}

class VoucherControlPrintTest : public CompanyTest {
protected:
    // SetUp points ZIDURARA_RAW_PRINT_FILE at this file, so the line printer's raw bytes land here
    // instead of on a device.
    QString capture() const { return tempDir() + u"yazici.prn"_s; }
    void SetUp() override
    {
        CompanyTest::SetUp();
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
        // These globals fill the page heading. All four heading flags start on, and the quantity
        // test switches some of them off.
        gFiscalYear = 2024;
        gCompanyTitle = u"DENEME TİCARET A.Ş."_s;
        gAmountDecimals = 2;
        gQuantityDecimals = 1;
        gPrintTitle = kVoucherControlTitle;
        gPrintTitleOn = gPrintDateOn = gPrintPageNumberOn = gPrintCompanyOn = true;
        // Accounts 100, 320 and 600 get the names "HESAP <code>", which the row lines print. A
        // code such as 999, absent from the chart, prints as "Tanımlanmayan Hesap".
        for (const char16_t *kod : {u"100", u"320", u"600"}) {
            ASSERT_TRUE(TryAddNew(gHesplanRs));
            WriteField(gHesplanRs, u"kod"_s, QString::fromUtf16(kod));
            WriteField(gHesplanRs, u"isim"_s, u"HESAP "_s + QString::fromUtf16(kod));
            ASSERT_TRUE(TryUpdate(gHesplanRs));
        }
    }
    // Unsetting the variable keeps later tests from printing into this fixture's temporary folder.
    void TearDown() override
    {
        qunsetenv("ZIDURARA_RAW_PRINT_FILE");
        CompanyTest::TearDown();
    }
    // rows rows alternating a debit on 100 and a credit on 600, each of
    // its number in units.
    static VoucherControlSheet sheet(int rows)
    {
        // Each row is {account, description, quantity, debit, credit}. Odd rows debit account 100
        // by their number and even rows credit account 600, so 101 rows give 51 debit and 50
        // credit rows.
        VoucherControlSheet s;
        s.number = 42;
        s.dateText = u"15.03.2024"_s;
        s.description = u"Kira ödemesi"_s;
        s.printDate = QDate(2024, 3, 20);
        for (int i = 1; i <= rows; ++i) {
            const bool debit = i % 2;
            s.rows.push_back({debit ? u"100"_s : u"600"_s, u"satır %1"_s.arg(i), QString(),
                              debit ? QString::number(i) : QString(), debit ? QString() : QString::number(i)});
        }
        return s;
    }
    QList<QByteArray> printed(const VoucherControlSheet &s)
    {
        // The captured file is split into printer lines, so the result always covers everything
        // printed since the last removal of the capture.
        prnx prnx1;
        EXPECT_TRUE(PrintVoucherPages(prnx1, 2, s));
        return rawLines(readBytes(capture()));
    }
    static QByteArray encoded(const QString &text) { return lineprinter::encodeText(text); }
};

TEST_F(VoucherControlPrintTest, PagesOfTheLinePrinterAsTheirGoldenDumps)
{
    const struct Case {
        const char *golden;
        int linesPerPage;
        int rows;
        QList<int> rowsPerPage;
    } cases[] = {
        {"voucher-control-66-lines", 66, 101, {51, 50}},
        {"voucher-control-22-lines", 22, 13, {7, 6}},
    };
    for (const Case &c : cases) {
        // The capture is removed before each case, so the dump and the lines hold this case alone.
        QFile::remove(capture());
        gPrintLinesPerPage = uint8_t(c.linesPerPage);
        const QList<QByteArray> lines = printed(sheet(c.rows));
        const QByteArray bytes = readBytes(capture());
        EXPECT_EQ(hexDump(bytes), voucherGolden(QString::fromLatin1(c.golden), bytes)) << c.golden;

        // The page table the dump shows, spelt out: every page is filled
        // to its length, and holds its rows between a heading and totals.
        ASSERT_EQ(lines.size(), c.linesPerPage * c.rowsPerPage.size()) << c.golden;
        // A page prints its length minus 6 lines and blank-fills the rest. With 66 lines, index 59
        // carries "Fiş Toplamı" and index 60 is a single space; with 22 lines these are 15 and 16.
        // Index 4 ends with the page number. "Önceki Sayfadan..." at index 7 appears only from the
        // second page on.
        for (int p = 0; p < c.rowsPerPage.size(); ++p) {
            const QList<QByteArray> page = lines.mid(p * c.linesPerPage, c.linesPerPage);
            int rows = 0;
            for (const QByteArray &l : page)
                rows += l.startsWith("100 ") || l.startsWith("600 ");
            EXPECT_EQ(rows, c.rowsPerPage[p]) << c.golden << " page " << p + 1;
            const int printedLines = c.linesPerPage - 6;
            EXPECT_TRUE(page[printedLines - 1].contains(encoded(u"Fiş Toplamı"_s))) << p;
            EXPECT_EQ(page[printedLines], QByteArray(" ")) << p;
            EXPECT_TRUE(page[4].endsWith(encoded(u"Sayfa : %1"_s.arg(p + 1)))) << p;
            EXPECT_EQ(page[7].contains(encoded(u"Önceki Sayfadan..."_s)), p > 0) << p;
        }
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(VoucherControlPrintTest, RowAndTotalsLinesWithAndWithoutQuantities)
{
    // Three rows: 600 with a quantity and a credit, a row without an account code, and 999 with a
    // description longer than its column.
    VoucherControlSheet s;
    s.number = 7;
    s.dateText = u"01.02.2024"_s;
    s.printDate = QDate(2024, 2, 3);
    s.rows = {{u"600"_s, u"Satış"_s, u"2.5"_s, QString(), u"1234.5"_s},
              {QString(), u"kodsuz satır"_s, QString(), u"99"_s, QString()},
              {u"999"_s, u"Bir açıklama ki otuz beş sütundan çok daha uzundur"_s, u"4"_s, u"1234.5"_s, QString()}};
    const QByteArray blank(" ");
    {
        const QList<QByteArray> lines = printed(s);
        ASSERT_EQ(lines.size(), 66);
        EXPECT_EQ(lines[7], encoded(u"600"_s.leftJustified(16) + u"HESAP 600"_s.leftJustified(31)
                                    + u"Satış"_s.leftJustified(36) + QString(20, u' ') + u' '
                                    + u"1,234.50"_s.rightJustified(20)));
        EXPECT_EQ(lines[8], encoded(u"999"_s.leftJustified(16) + u"Tanımlanmayan Hesap"_s.leftJustified(31)
                                    + u"Bir açıklama ki otuz beş sütundan ç"_s + u' '
                                    + u"1,234.50"_s.rightJustified(20) + u' ' + QString(20, u' ')));
        // The totals, bold, under the amount columns.
        EXPECT_EQ(lines[10], "\x1B\x47" + encoded(u"Fiş Toplamı"_s.rightJustified(82)) + "\x1B\x48 \x1B\x47"
                                 + encoded(u"1,234.50"_s.rightJustified(20)) + "\x1B\x48 \x1B\x47"
                                 + encoded(u"1,234.50"_s.rightJustified(20)) + "\x1B\x48");
        // The heading's date line starts with the voucher date and ends with the print date
        // written as day, month name and year.
        EXPECT_TRUE(lines[3].startsWith(encoded(u"Fiş Tarihi : 01.02.2024 ()"_s)));
        EXPECT_TRUE(lines[3].endsWith(encoded(u"03 Şubat 2024"_s)));
        EXPECT_TRUE(lines[2].endsWith(encoded(u"DENEME TİCARET A.Ş."_s)));
    }
    // Quantities: amounts of 15 columns and the quantity last; the flags
    // empty the company, date and page parts but keep the lines.
    QFile::remove(capture());
    // With quantities, amounts narrow to 15 columns and the quantity adds 10. Its total 6.5 is 2.5
    // + 4, without the codeless row.
    s.quantityTracking = true;
    gPrintCompanyOn = gPrintDateOn = gPrintPageNumberOn = false;
    const QList<QByteArray> lines = printed(s);
    ASSERT_EQ(lines.size(), 66);
    EXPECT_TRUE(lines[5].contains("Alacak"));
    EXPECT_TRUE(lines[5].endsWith(encoded(u"Miktar"_s.leftJustified(10)) + "\x1B\x48"));
    EXPECT_TRUE(lines[7].endsWith(encoded(QString(15, u' ') + u' ' + u"1,234.50"_s.rightJustified(15) + u' '
                                          + u"2.5"_s.rightJustified(10))));
    EXPECT_TRUE(lines[10].endsWith(encoded(u"1,234.50"_s.rightJustified(15)) + "\x1B\x48 \x1B\x47"
                                   + encoded(u"1,234.50"_s.rightJustified(15)) + "\x1B\x48 \x1B\x47"
                                   + encoded(u"6.5"_s.rightJustified(10)) + "\x1B\x48"));
    EXPECT_EQ(lines[2], encoded(u"Fiş No     : 7"_s.leftJustified(33) + u' '));
    EXPECT_EQ(lines[4], blank);
}

TEST_F(VoucherControlPrintTest, AGridWithoutCodesPrintsNoPage)
{
    // The only row has no account code, so nothing is printed: no line carries a total.
    VoucherControlSheet s = sheet(0);
    s.rows.push_back({QString(), u"yalnız açıklama"_s, QString(), u"10"_s, QString()});
    const QList<QByteArray> lines = printed(s);
    for (const QByteArray &l : lines)
        EXPECT_FALSE(l.contains("Toplam")) << l.constData();
}

TEST_F(VoucherControlPrintTest, F8InTheVoucherWindowPrintsOnlyWhenTheDialogIsConfirmed)
{
    // The window types must be registered before a fis window is made.
    RegisterShellWindows();
    RegisterVoucherWindows();
    OpenVoucherState v;
    v.number = 1;
    v.date = QDate(2024, 3, 15);
    VoucherLine l;
    l.account = u"100"_s;
    l.debit = Currency::fromUnits(250);
    l.order = 1;
    // Voucher 1 gets one debit of 250 on account 100, so the window opens a voucher with something
    // to print.
    ASSERT_TRUE(SaveVoucherLine(v, l).saved());

    gParameter = u"1"_s;
    auto *w = new fis;
    w->show();
    QApplication::setActiveWindow(w);
    // The window opens its voucher after showing, so F8 is pressed only once that has happened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->voucherOpen(); }));
    // Presses F8 in the grid and returns the print settings dialog it opened, or null when F8
    // opened none.
    auto f8 = [&] {
        w->dclist1->setFocus();
        QTest::keyClick(w->dclist1, Qt::Key_F8);
        return w->findChild<yzcsetup *>();
    };
    // Deferred deletes are flushed after the click, so a dialog the click closed is gone before
    // the next findChild. Otherwise the old dialog would be found again.
    auto click = [](QAbstractButton *b) {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // Set to 30 beforehand to show that F8 itself sets the title and 66 lines and turns raw mode
    // off.
    gPrintLinesPerPage = 30;
    yzcsetup *dialog = f8();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(gPrintTitle, kVoucherControlTitle);
    EXPECT_EQ(gPrintLinesPerPage, 66);
    EXPECT_FALSE(gPrintRawMode);
    // Cancelling prints nothing, so the capture file never comes into being.
    click(dialog->findChild<QPushButton *>(u"Command5"_s)); // Vazgeç
    EXPECT_FALSE(QFile::exists(capture()));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();

    dialog = f8();
    ASSERT_NE(dialog, nullptr);
    // Dot matrix then OK prints one 66-line raw page, whose first row is the 250 debit on account
    // 100.
    click(dialog->findChild<QRadioButton *>(u"Option1(0)"_s)); // Dot Matrix
    click(dialog->findChild<QPushButton *>(u"Command4"_s));    // Tamam
    const QList<QByteArray> lines = rawLines(readBytes(capture()));
    ASSERT_EQ(lines.size(), 66);
    EXPECT_TRUE(lines[1].contains(encoded(kVoucherControlTitle)));
    EXPECT_EQ(lines[7], encoded(u"100"_s.leftJustified(16) + u"HESAP 100"_s.leftJustified(31)
                                + QString(36, u' ') + u"250.00"_s.rightJustified(20) + u' ' + QString(20, u' ')));
    // A ".jobs" file beside the capture records each job, and its last line ends with a tab and
    // the title.
    EXPECT_TRUE(readBytes(capture() + u".jobs"_s).endsWith("\tYEVMİYE KONTROL FİŞİ\n"));

    // On paper (no printer installed: a PDF in the documents folder).
    dialog = f8();
    ASSERT_NE(dialog, nullptr);
    // The second option prints on paper. With no printer installed, this gives a PDF named after
    // the title, whose extracted text has exactly one form feed.
    click(dialog->findChild<QRadioButton *>(u"Option1(1)"_s));
    click(dialog->findChild<QPushButton *>(u"Command4"_s));
    const QString pdf = homeDir() + u"Documents/YEVMİYE KONTROL FİŞİ.pdf"_s;
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs.texts().join(u'|').toStdString();
    const QString text = pdfText(pdf);
    for (const QString &part : {u"YEVMİYE KONTROL FİŞİ"_s, u"HESAP 100"_s, u"250.00"_s, u"Fiş Toplamı"_s,
                                u"Sayfa : 1"_s})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(text.count(u'\f'), 1);
    // Printing on paper leaves the page length at 66.
    EXPECT_EQ(gPrintLinesPerPage, 66);
    // Deleting the window and resetting the registry leaves no window for later tests.
    delete w;
    resetWindowRegistry();
}

TEST_F(VoucherControlPrintTest, F8WithoutAmountsOpensNothing)
{
    RegisterShellWindows();
    RegisterVoucherWindows();
    // This window has a typed date but no saved lines, so F8 finds no amounts and opens no dialog.
    auto *w = new fis;
    w->TextBox2->setText(u"15.03.2024"_s);
    w->show();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w);
    w->dclist1->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->voucherOpen());
    QTest::keyClick(w->dclist1, Qt::Key_F8);
    EXPECT_EQ(w->findChild<yzcsetup *>(), nullptr);
    delete w;
    resetWindowRegistry();
}

} // namespace
