// Raw printing: the bytes of each job arrive unchanged, one job per open
// and close, named by the print title; a job that cannot be handed over
// is reported.
#include "core/RawPrint.h"

#include "platform/Codepage1254.h"

#include "support/ZTest.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

class RawPrintTest : public ZTest {
protected:
    // SetUp points the raw printer at this file through ZIDURARA_RAW_PRINT_FILE. Jobs are written
    // here, and a ".jobs" file beside it lists them.
    QString capture() const { return tempDir() + QStringLiteral("yazici.prn"); }
    void SetUp() override
    {
        ZTest::SetUp();
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
    }
};

TEST_F(RawPrintTest, JobsArriveUnchangedAndInOrder)
{
    // Control codes and code page 857 letters as the line printer control
    // builds them: each byte a character of code page 1254.
    const QByteArray line1("\x0F" "\x1B" "G" "MIZAN" "\x1B" "H" "\r\n");
    // Each byte is decoded as a code page 1254 character, so RawPrint's encoding back to that code
    // page must yield the very same bytes.
    const QByteArray line2("\x80\xA6\x99\x9A\x98\x9E" " 100 KASA\r\n");
    const QByteArray line3("\x87\xA7\x94\x81\x8D\x9F\r\n");

    gPrintTitle = QStringLiteral("Mizan");
    ASSERT_TRUE(OpenRawPrinter());
    RawPrint(cp1254::decode(line1));
    RawPrint(cp1254::decode(line2));
    // Ending and starting a page add no bytes: the expected capture is the three lines back to
    // back.
    RawEndPage();
    RawStartPage();
    RawPrint(cp1254::decode(line3));
    CloseRawPrinter();

    gPrintTitle = QStringLiteral("Yevmiye Defteri");
    ASSERT_TRUE(OpenRawPrinter());
    RawPrint(QStringLiteral("Şubat\r\n"));
    CloseRawPrinter();

    EXPECT_EQ(readBytes(capture()), line1 + line2 + line3 + QByteArray("\xDE" "ubat\r\n"));
    // One line per job: its byte count, two tabs and the print title. "Şubat\r\n" counts 7 because
    // Ş is one byte, 0xDE.
    EXPECT_EQ(readBytes(capture() + QStringLiteral(".jobs")),
              QByteArray::number(line1.size() + line2.size() + line3.size())
                  + "\t\tMizan\n7\t\tYevmiye Defteri\n");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(RawPrintTest, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    ASSERT_TRUE(OpenRawPrinter());
    RawPrint(QStringLiteral("a€b") + QChar(0x0416) + QStringLiteral("c"));
    CloseRawPrinter();
    // € is 0x80 in code page 1254. Ж is outside that code page and becomes '?'.
    EXPECT_EQ(readBytes(capture()), QByteArray("a\x80" "b?c"));
}

TEST_F(RawPrintTest, AJobThatCannotBeHandedOverIsReported)
{
    // The capture file's place is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(capture()));
    gPrintTitle = QStringLiteral("Mizan");
    // Opening still succeeds with a folder at the capture path. The failure is reported at close,
    // as one exclamation dialog naming the path.
    ASSERT_TRUE(OpenRawPrinter());
    RawPrint(QStringLiteral("satır\r\n"));
    CloseRawPrinter();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("Yazdırma işi %1 dosyasına yazılamadı.").arg(capture()));
    EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
}

TEST_F(RawPrintTest, WithoutAPrinterTheJobBecomesAPdfOfThePrintedText)
{
    // Without the capture variable the job goes to a PDF named after the print title in the home
    // Documents folder. A dialog gives its path.
    qunsetenv("ZIDURARA_RAW_PRINT_FILE");
    gPrintTitle = QStringLiteral("Mizan");
    ASSERT_TRUE(OpenRawPrinter(3));
    // Codes print nothing; the code page 857 letters print as Turkish.
    for (int i = 1; i <= 4; ++i)
        RawPrint(cp1254::decode(QByteArray("\x0F\x1BGMIZAN \x1BH\x1B-\x01") + QByteArray::number(i)
                                + QByteArray("\x1B-", 2) + QByteArray(1, '\0')
                                + " \x80\xA6\x99\x9A\x98\x9E \x87\xA7\x94\x81\x8D\x9F\x12\r\n"));
    CloseRawPrinter();
    const QString path = homeDir() + QStringLiteral("Documents/Mizan.pdf");
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Yüklü yazıcı olmadığından çıktı PDF dosyası olarak "
                                         "kaydedildi:\n")
                          + path});
    // pdftotext -layout writes the PDF's text to standard output and ends each page with a form
    // feed. Four lines at three a page make two pages, so two form feeds.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished());
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Three lines a page.
    EXPECT_EQ(text.count(u'\f'), 2) << text.toStdString();
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("MIZAN %1 ÇĞÖÜİŞ çğöüış").arg(i)))
            << text.toStdString();
    // The PDF path never touches the capture file.
    EXPECT_FALSE(QFileInfo::exists(capture()));
}

TEST_F(RawPrintTest, OpeningAgainClosesTheOpenJobFirst)
{
    gPrintTitle = QStringLiteral("Birinci");
    ASSERT_TRUE(OpenRawPrinter());
    RawPrint(QStringLiteral("1"));
    gPrintTitle = QStringLiteral("İkinci");
    // A second open with no close ends the first job. The capture holds "12", and the jobs file
    // lists two one-byte jobs. Titles there are UTF-8, while the printed bytes are code page 1254.
    ASSERT_TRUE(OpenRawPrinter());
    RawPrint(QStringLiteral("2"));
    CloseRawPrinter();
    EXPECT_EQ(readBytes(capture()), QByteArray("12"));
    EXPECT_EQ(readBytes(capture() + QStringLiteral(".jobs")),
              QByteArray("1\t\tBirinci\n1\t\t") + QStringLiteral("İkinci").toUtf8() + "\n");
}
