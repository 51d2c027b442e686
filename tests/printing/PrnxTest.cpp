// prnx: the bytes of a raw job against a golden dump, continuous printing
// as one job, the graphic job on the PDF stand-in, and failed opens.
#include "printing/prnx.h"

#include "GoldenHex.h"
#include "PrintTestSupport.h"
#include "printing/PrintSettings.h"

#include "support/ZTest.h"

#include <QDir>

// Every test routes raw output to a capture file in the temporary directory and resets the shared
// print globals, since prnx reads gPrintLinesPerPage and the graphic test shows OpenPrinter
// overwriting it.
class PrnxTest : public ZTest {
protected:
    // readBytes of this path stays empty until a job is handed over; the same path plus ".jobs"
    // holds one line per job.
    QString capture() const { return tempDir() + QStringLiteral("yazici.prn"); }
    QString documents() const { return homeDir() + QStringLiteral("Documents/"); }
    void SetUp() override
    {
        ZTest::SetUp();
        // Must be set before OpenPrinter; the tests that unset it get the PDF route instead of
        // this file.
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
        gPrintLinesPerPage = 66;
        gPrintOrientation = 1;
    }
};

TEST_F(PrnxTest, ContinuousRawPrintingIsOneJobAsTheGoldenDump)
{
    gPrintTitle = QStringLiteral("YEVMİYE DEFTERİ");
    prnx prnx1;
    // In continuous mode ClosePrinter keeps the job open and only CloseSurekliBaski hands it over,
    // which the empty capture checked before CloseSurekliBaski relies on.
    prnx1.OpenSurekliBasim();

    // First report: condensed, a bold Turkish field, 60 lines on a page of 66.
    ASSERT_TRUE(prnx1.OpenPrinter(2, QStringLiteral("unused"), true));
    EXPECT_EQ(prnx1.YeniSayfa(), 1);
    prnx1.Lprint(QStringLiteral("Öğrenci"), 0, false, 0, true);
    prnx1.Lprint(QStringLiteral("1,234.50"), 10, false, 1);
    prnx1.Lprint(QStringLiteral("ab"), 5, true, 2, false, false, true, true);
    for (int i = 2; i <= 59; ++i)
        prnx1.Lprint(QStringLiteral("satır %1").arg(i), 10, true);
    prnx1.LinePrint(4, true, true);
    EXPECT_EQ(prnx1.SatirSayisi(), 60);
    // SayfaBitti pads the page with single blank lines up to 66, indexes 60 to 65 in the dump, and
    // resets the line count.
    prnx1.SayfaBitti();
    EXPECT_EQ(prnx1.SatirSayisi(), 0);
    prnx1.ClosePrinter(); // kept open: continuous printing

    // Second report joins the job whatever it asks for; its pages count from 1.
    ASSERT_TRUE(prnx1.OpenPrinter(1, QStringLiteral("başka"), false, true));
    EXPECT_EQ(prnx1.SayfaSayisi(), 0);
    EXPECT_EQ(prnx1.YeniSayfa(), 1);
    prnx1.Lprint(QStringLiteral("İKİNCİ"), 8, true, 1);
    // The third argument is false, so this line is never ended, and SayfaBitti(false) neither
    // sends it nor pads the page: the job ends one line into page two, 66 + 1 = 67 lines.
    prnx1.Lprint(QStringLiteral("yarım satır gönderilmez"), 0);
    prnx1.SayfaBitti(false);
    prnx1.ClosePrinter();
    EXPECT_TRUE(readBytes(capture()).isEmpty()); // nothing handed over yet
    prnx1.CloseSurekliBaski();

    const QByteArray bytes = readBytes(capture());
    // One log entry made of the byte count, two tabs and the title: both reports went out as a
    // single job.
    EXPECT_EQ(readBytes(capture() + QStringLiteral(".jobs")),
              QByteArray::number(bytes.size()) + "\t\tYEVMİYE DEFTERİ\n");
    EXPECT_EQ(hexDump(bytes), goldenHex(QStringLiteral("prnx-continuous-raw-job"), bytes));

    // The properties the dump shows, spelt out.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x0F\x1B\x47\x99\xA7\x72\x65\x6E\x63\x69\x1B\x48")));
    // A single \x0F and no \x0C or \x12: the second report's own settings add no codes, and pages
    // are separated by padding instead of form feeds.
    EXPECT_EQ(bytes.count('\x0F'), 1);
    EXPECT_FALSE(bytes.contains('\x0C'));
    EXPECT_FALSE(bytes.contains('\x12'));
    const QList<QByteArray> lines = rawLines(bytes);
    ASSERT_EQ(lines.size(), 67);
    for (int i = 60; i < 66; ++i)
        EXPECT_EQ(lines[i], QByteArray(" ")) << i;
    // Alignment 1 ends the six letters at column 8, so two blanks come first.
    EXPECT_EQ(lines[66], QByteArray("  \x98K\x98NC\x98"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(PrnxTest, APageAlreadyFullGetsNoBlankLines)
{
    // Four lines on a three-line page: SayfaBitti adds nothing once the count is reached, and with
    // the default arguments the capture holds no codes at all.
    gPrintLinesPerPage = 3;
    prnx prnx1;
    ASSERT_TRUE(prnx1.OpenPrinter(2, QString()));
    prnx1.YeniSayfa();
    for (int i = 0; i < 4; ++i)
        prnx1.Lprint(QStringLiteral("x"), 1, true);
    prnx1.SayfaBitti();
    prnx1.ClosePrinter();
    EXPECT_EQ(readBytes(capture()), QByteArray("x\r\nx\r\nx\r\nx\r\n"));
}

TEST_F(PrnxTest, CloseSurekliBaskiWithoutContinuousPrintingClosesNothing)
{
    prnx prnx1;
    ASSERT_TRUE(prnx1.OpenPrinter(2, QString()));
    prnx1.YeniSayfa();
    prnx1.Lprint(QStringLiteral("a"), 1, true);
    // Without OpenSurekliBasim this leaves the printer open as type 2; with no SayfaBitti the
    // capture gets no padding lines.
    prnx1.CloseSurekliBaski();
    EXPECT_EQ(prnx1.engine().printerType(), 2);
    prnx1.ClosePrinter();
    EXPECT_EQ(readBytes(capture()), QByteArray("a\r\n"));
}

TEST_F(PrnxTest, ARawJobWithoutAPrinterBecomesAPdfOfItsPages)
{
    // With no capture file and no installed printer the raw job becomes a PDF in Documents named
    // after gPrintTitle, and one dialog gives its path.
    qunsetenv("ZIDURARA_RAW_PRINT_FILE");
    gPrintTitle = QStringLiteral("YEVMİYE DEFTERİ");
    gPrintLinesPerPage = 12;
    prnx prnx1;
    ASSERT_TRUE(prnx1.OpenPrinter(2, QString(), true));
    EXPECT_EQ(prnx1.engine().printerType(), 2);
    for (int page = 1; page <= 3; ++page) {
        prnx1.YeniSayfa();
        prnx1.Lprint(QStringLiteral("ŞİŞLİ ÇÖĞÜ ışığı"), 40, false, 0, true, true, true);
        prnx1.Lprint(QStringLiteral("Sayfa %1").arg(page, 4, 10, QLatin1Char('0')), 92, true, 1);
        prnx1.Lprint(QStringLiteral("1,234.50"), 132, true, 1);
        prnx1.SayfaBitti();
    }
    prnx1.ClosePrinter();

    const QString path = documents() + QStringLiteral("YEVMİYE DEFTERİ.pdf");
    ASSERT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Yüklü yazıcı olmadığından çıktı PDF dosyası olarak "
                                         "kaydedildi:\n")
                          + path});
    const QString text = pdfText(path);
    EXPECT_EQ(text.count(u'\f'), 3) << text.toStdString(); // one page a page
    // Splitting on the three page breaks gives four parts; only the first three are pages.
    const QStringList pages = text.split(u'\f');
    for (int page = 1; page <= 3; ++page) {
        const QString &p = pages[page - 1];
        EXPECT_TRUE(p.contains(QStringLiteral("ŞİŞLİ ÇÖĞÜ ışığı"))) << p.toStdString();
        EXPECT_TRUE(p.contains(QStringLiteral("Sayfa %1").arg(page, 4, 10, QLatin1Char('0'))));
        EXPECT_TRUE(p.contains(QStringLiteral("1,234.50")));
    }
    // The line as the grid lays it: the page number ends at column 132.
    const QStringList first = pages[0].split(u'\n');
    EXPECT_TRUE(first[0].trimmed().endsWith(QStringLiteral("Sayfa 0001"))) << first[0].toStdString();
}

TEST_F(PrnxTest, AGraphicJobPrintsToPdfAndGivesTheLinesPerPageBack)
{
    gPrintTitle = QStringLiteral("MUAVİN DEFTERİ");
    prnx prnx1;
    // The PDF is named after this second argument, whereas the raw fallback with an empty name
    // used gPrintTitle.
    ASSERT_TRUE(prnx1.OpenPrinter(1, QStringLiteral("Muavin Defteri")));
    // The graphic engine fits its own line count to the page and writes it into gPrintLinesPerPage
    // until ClosePrinter restores the line printer's 66.
    const int fitted = prnx1.engine().linesPerPage();
    EXPECT_GT(fitted, 40);
    EXPECT_LE(fitted, 255);
    EXPECT_EQ(gPrintLinesPerPage, fitted); // the host breaks pages by it
    for (int page = 1; page <= 2; ++page) {
        EXPECT_EQ(prnx1.YeniSayfa(), page);
        prnx1.Lprint(QStringLiteral("MUAVİN DEFTERİ"), 132, true, 2, true);
        prnx1.Lprint(QStringLiteral("Sayfa %1").arg(page), 20, false, 0);
        prnx1.Lprint(QStringLiteral("100 KASA"), 30);
        prnx1.Lprint(QStringLiteral("12,345,678.90"), 5, false, 1); // does not fit
        prnx1.Lprint(QStringLiteral("1,234.50"), 20, true, 1);
        prnx1.LinePrint(40, false, true);
        prnx1.SayfaBitti();
    }
    prnx1.ClosePrinter();
    EXPECT_EQ(gPrintLinesPerPage, 66); // the line printer keeps its count

    const QString path = documents() + QStringLiteral("Muavin Defteri.pdf");
    ASSERT_TRUE(QFileInfo::exists(path)) << dialogs.texts().join(u'|').toStdString();
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("MUAVİN DEFTERİ"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Sayfa 2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("100 KASA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1,234.50"))) << text.toStdString();
    // The amount that did not fit at column 5 comes out as hashes, with none of its digits.
    EXPECT_TRUE(text.contains(QStringLiteral("###"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("345,678"))) << text.toStdString();
    EXPECT_EQ(text.count(u'\f'), 2); // two pages
}

TEST_F(PrnxTest, PersistedFontKeysAndDefaults)
{
    prnx prnx1;
    // The stored family "Courier New" is replaced on the live font but written back unchanged, so
    // the saved setting survives a round trip; fontchar is written although it is not read.
    prnx1.ReadProperties({{QStringLiteral("fontname"), QStringLiteral("Courier New")},
                          {QStringLiteral("fontsize"), QStringLiteral("6.75")}});
    EXPECT_EQ(prnx1.Font().family(), QStringLiteral("Liberation Mono"));
    EXPECT_DOUBLE_EQ(prnx1.Font().pointSizeF(), 6.75);
    const QMap<QString, QString> saved = prnx1.WriteProperties();
    EXPECT_EQ(saved.value(QStringLiteral("fontname")), QStringLiteral("Courier New"));
    EXPECT_EQ(saved.value(QStringLiteral("fontsize")), QStringLiteral("6.75"));
    EXPECT_EQ(saved.value(QStringLiteral("fontchar")), QStringLiteral("162"));
}
