// Raw printing: the bytes of each job arrive unchanged, one job per open
// and close, named by the print title; a job that cannot be handed over
// is reported.
#include "core/RawPrint.h"

#include "platform/Codepage1254.h"

#include "support/ZTest.h"

#include <QDir>
#include <QFileInfo>

class RawPrintTest : public ZTest {
protected:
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
    const QByteArray line2("\x80\xA6\x99\x9A\x98\x9E" " 100 KASA\r\n");
    const QByteArray line3("\x87\xA7\x94\x81\x8D\x9F\r\n");

    gPrintTitle = QStringLiteral("Mizan");
    ASSERT_TRUE(OpenRawPrinter());
    RawPrint(cp1254::decode(line1));
    RawPrint(cp1254::decode(line2));
    RawEndPage();
    RawStartPage();
    RawPrint(cp1254::decode(line3));
    CloseRawPrinter();

    gPrintTitle = QStringLiteral("Yevmiye Defteri");
    ASSERT_TRUE(OpenRawPrinter());
    RawPrint(QStringLiteral("Şubat\r\n"));
    CloseRawPrinter();

    EXPECT_EQ(readBytes(capture()), line1 + line2 + line3 + QByteArray("\xDE" "ubat\r\n"));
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
    EXPECT_EQ(readBytes(capture()), QByteArray("a\x80" "b?c"));
}

TEST_F(RawPrintTest, AJobThatCannotBeHandedOverIsReported)
{
    // The capture file's place is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(capture()));
    gPrintTitle = QStringLiteral("Mizan");
    ASSERT_TRUE(OpenRawPrinter());
    RawPrint(QStringLiteral("satır\r\n"));
    CloseRawPrinter();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("Yazdırma işi %1 dosyasına yazılamadı.").arg(capture()));
    EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
}

TEST_F(RawPrintTest, WithoutAPrinterNoJobOpens)
{
    qunsetenv("ZIDURARA_RAW_PRINT_FILE");
    gPrintTitle = QStringLiteral("Mizan");
    EXPECT_FALSE(OpenRawPrinter());
    RawPrint(QStringLiteral("kaybolur"));
    CloseRawPrinter();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(capture()));
}

TEST_F(RawPrintTest, OpeningAgainClosesTheOpenJobFirst)
{
    gPrintTitle = QStringLiteral("Birinci");
    ASSERT_TRUE(OpenRawPrinter());
    RawPrint(QStringLiteral("1"));
    gPrintTitle = QStringLiteral("İkinci");
    ASSERT_TRUE(OpenRawPrinter());
    RawPrint(QStringLiteral("2"));
    CloseRawPrinter();
    EXPECT_EQ(readBytes(capture()), QByteArray("12"));
    EXPECT_EQ(readBytes(capture() + QStringLiteral(".jobs")),
              QByteArray("1\t\tBirinci\n1\t\t") + QStringLiteral("İkinci").toUtf8() + "\n");
}
