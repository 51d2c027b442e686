// The raw print sink streams a job: its bytes reach a spool file on disk
// while it is written, whatever its size; the capture file receives them
// unchanged (a first job renamed into place, later ones appended, the data
// synced before the name or the folder changes); a job dropped before its
// end leaves no capture, no line of the side file and no spool file.
#include "platform/RawPrintSink.h"

#include "platform/GraphicPrinter.h"
#include "printing/PrintTestSupport.h"
#include "support/WriteFaults.h"
#include "support/ZTest.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Lines of a printed book, long enough to cross the sink's buffers, with
// codes and code page 857 letters among them.
QByteArray bookBytes(int lines, char mark)
{
    QByteArray all;
    for (int i = 0; i < lines; ++i) {
        all += "\x0F" "\x1B" "G";
        all += QByteArray::number(i).rightJustified(8, mark);
        all += " \x80\xA6\x99\x9A\x98\x9E KASA HESABI \x1B" "H";
        all += QByteArray(40 + i % 50, mark);
        all += "\r\n";
    }
    return all;
}

} // namespace

class RawPrintSinkTest : public ZTest {
protected:
    QString capture() const { return dataDir() + u"yazici.prn"_s; }
    void SetUp() override
    {
        ZTest::SetUp();
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
    }
    void TearDown() override
    {
        rawprint::reset();
        ZTest::TearDown();
    }
    // The files of the capture file's folder.
    QStringList folderFiles() const
    {
        return QDir(dataDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Writes bytes in pieces of varying sizes, one of them bigger than the
    // sink's buffer.
    static void writeInPieces(const QByteArray &bytes)
    {
        qsizetype at = 0;
        for (int piece = 1; at < bytes.size(); ++piece) {
            const qsizetype n = piece == 7 ? 600 * 1024 : 1 + (piece * 37) % 300;
            rawprint::write(bytes.mid(at, n));
            at += n;
        }
    }
};

TEST_F(RawPrintSinkTest, AJobsBytesReachTheDiskWhileItIsWritten)
{
    const QByteArray job = bookBytes(40000, ' '); // about 4 MB
    ASSERT_TRUE(rawprint::openJob(QString(), u"YEVMİYE DEFTERİ"_s, 66));
    writeInPieces(job);
    // Before the job ends: nothing under the capture's name, and the bytes
    // are in the spool file beside it, less at most one buffer.
    EXPECT_FALSE(QFileInfo::exists(capture()));
    const QStringList spool = QDir(dataDir()).entryList({u"yazici.prn.yeni~??????"_s},
                                                        QDir::Files | QDir::Hidden);
    ASSERT_EQ(spool.size(), 1) << folderFiles().join(u' ').toStdString();
    EXPECT_GT(QFileInfo(dataDir() + spool[0]).size(), job.size() - 512 * 1024);

    QString error;
    ASSERT_TRUE(rawprint::closeJob(&error)) << error.toStdString();
    EXPECT_EQ(readBytes(capture()), job);
    EXPECT_EQ(readBytes(capture() + u".jobs"_s),
              QByteArray::number(job.size()) + "\t\t" + u"YEVMİYE DEFTERİ"_s.toUtf8() + "\n");
    EXPECT_EQ(folderFiles(), (QStringList{u"yazici.prn"_s, u"yazici.prn.jobs"_s}));
}

TEST_F(RawPrintSinkTest, ALaterJobIsAppendedUnchangedAfterTheFirst)
{
    const QByteArray first = bookBytes(3000, '.');
    const QByteArray second = bookBytes(20000, '-');
    QString error;
    ASSERT_TRUE(rawprint::openJob(QString(), u"Mizan"_s));
    writeInPieces(first);
    ASSERT_TRUE(rawprint::closeJob(&error)) << error.toStdString();

    ASSERT_TRUE(rawprint::openJob(u"Epson"_s, u"Kebir\tDefteri"_s));
    RecordFileCalls record;
    writeInPieces(second);
    ASSERT_TRUE(rawprint::closeJob(&error)) << error.toStdString();
    EXPECT_EQ(readBytes(capture()), first + second);
    EXPECT_EQ(readBytes(capture() + u".jobs"_s),
              QByteArray::number(first.size()) + "\t\tMizan\n" + QByteArray::number(second.size())
                  + "\tEpson\tKebir Defteri\n");
    // The appended bytes are synced before the job's line is written.
    const QStringList calls = record.calls();
    ASSERT_GE(calls.size(), 2);
    EXPECT_EQ(calls.mid(0, 2), (QStringList{u"sync yazici.prn.yeni~XXXXXX"_s, u"sync yazici.prn"_s}));
    EXPECT_EQ(folderFiles(), (QStringList{u"yazici.prn"_s, u"yazici.prn.jobs"_s}));
}

TEST_F(RawPrintSinkTest, AFirstJobIsSyncedThenRenamedIntoPlace)
{
    ASSERT_TRUE(rawprint::openJob(QString(), u"Mizan"_s));
    rawprint::write("100 KASA\r\n");
    RecordFileCalls record;
    QString error;
    ASSERT_TRUE(rawprint::closeJob(&error)) << error.toStdString();
    const QStringList calls = record.calls();
    ASSERT_GE(calls.size(), 3) << calls.join(u'\n').toStdString();
    EXPECT_EQ(calls.mid(0, 3), (QStringList{u"sync yazici.prn.yeni~XXXXXX"_s,
                                            u"rename yazici.prn.yeni~XXXXXX yazici.prn"_s,
                                            u"syncdir MuhData"_s}));
    EXPECT_EQ(readBytes(capture()), QByteArray("100 KASA\r\n"));
}

TEST_F(RawPrintSinkTest, ADroppedJobLeavesNothingBehind)
{
    struct Case {
        const char *name;
        bool captureBefore; // a former job's capture file exists
    } cases[] = {{"no capture yet", false}, {"capture of a former job", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(capture());
        QFile::remove(capture() + u".jobs"_s);
        QByteArray before;
        if (c.captureBefore) {
            ASSERT_TRUE(rawprint::openJob(QString(), u"Mizan"_s));
            rawprint::write("eski\r\n");
            QString error;
            ASSERT_TRUE(rawprint::closeJob(&error));
            before = readBytes(capture());
        }
        const QStringList filesBefore = folderFiles();
        ASSERT_TRUE(rawprint::openJob(QString(), u"Yevmiye"_s));
        writeInPieces(bookBytes(20000, ' '));
        rawprint::reset();
        EXPECT_FALSE(rawprint::isJobOpen());
        EXPECT_EQ(folderFiles(), filesBefore);
        if (c.captureBefore) {
            EXPECT_EQ(readBytes(capture()), before);
            EXPECT_EQ(readBytes(capture() + u".jobs"_s), QByteArray("6\t\tMizan\n"));
        }
        // A close after the drop hands nothing over.
        QString error;
        EXPECT_TRUE(rawprint::closeJob(&error));
        EXPECT_EQ(folderFiles(), filesBefore);
    }
}

TEST_F(RawPrintSinkTest, ADroppedJobWithoutAPrinterLeavesNoPdfAndNoSpoolFile)
{
    qunsetenv("ZIDURARA_RAW_PRINT_FILE");
    ASSERT_TRUE(rawprint::openJob(QString(), u"Yevmiye"_s, 66));
    writeInPieces(bookBytes(5000, ' '));
    EXPECT_EQ(QDir(tempDir()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    rawprint::reset();
    EXPECT_TRUE(QDir(tempDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(homeDir() + u"Documents/Yevmiye.pdf"_s));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(RawPrintSinkTest, AJobWhoseCaptureCannotBeWrittenIsReportedAndLeavesNoSpoolFile)
{
    // The capture file's place is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(capture()));
    ASSERT_TRUE(rawprint::openJob(QString(), u"Mizan"_s));
    writeInPieces(bookBytes(5000, ' '));
    QString error;
    EXPECT_FALSE(rawprint::closeJob(&error));
    EXPECT_EQ(error, u"Yazdırma işi %1 dosyasına yazılamadı."_s.arg(capture()));
    EXPECT_TRUE(folderFiles().isEmpty()) << folderFiles().join(u' ').toStdString();
}

// A line-printer job while printers are installed goes to the PDF file
// chosen in the printer dialog, whatever printer it names, until another
// choice: then to the printer again.
TEST_F(RawPrintSinkTest, AChosenPdfTakesALinePrinterJobWhilePrintersAreInstalled)
{
    qunsetenv("ZIDURARA_RAW_PRINT_FILE");
    FakeInstalledPrinters installed({u"Ofis"_s, u"Depo"_s}, u"Ofis"_s);
    const QString chosen = dataDir() + u"defter.pdf"_s;
    makePdfFileCurrent(chosen);
    for (const QString &printer : {u"Ofis"_s, QString()}) {
        SCOPED_TRACE(printer.toStdString());
        if (printer.isEmpty())
            dialogs.answer(vbYes); // the second print may replace the first's file
        ASSERT_TRUE(rawprint::openJob(printer, u"YEVMİYE DEFTERİ"_s, 66));
        rawprint::write("\x0F\x1B" "EY E V M \x98 Y E   D E F T E R \x98\x1B" "F\x12\r\n"
                        "100 KASA          1.250,00\r\n");
        QString error;
        EXPECT_TRUE(rawprint::closeJob(&error)) << error.toStdString();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        const QString text = pdfText(chosen);
        EXPECT_TRUE(text.contains(u"Y E V M İ Y E   D E F T E R İ"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"100 KASA          1.250,00"_s)) << text.toStdString();
        ASSERT_EQ(dialogs.shown().size(), printer.isEmpty() ? 2 : 1);
        EXPECT_EQ(dialogs.shown().last().text, u"Çıktı PDF dosyasına yazıldı:\n"_s + chosen);
        dialogs.clear();
    }

    // Choosing the printer again: the job goes to the print system (which
    // the tests cannot reach), the PDF stays as it was.
    makePdfFileCurrent(QString());
    const QByteArray before = readBytes(chosen);
    ASSERT_TRUE(rawprint::openJob(u"Ofis"_s, u"KEBİR DEFTERİ"_s, 66));
    rawprint::write("600 SATISLAR\r\n");
    QString error;
    EXPECT_FALSE(rawprint::closeJob(&error));
    EXPECT_TRUE(error.startsWith(u"Yazdırma işi yazıcıya gönderilemedi."_s)) << error.toStdString();
    EXPECT_EQ(readBytes(chosen), before);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

// A form feed ends the PDF page as it ejects the paper: the next line
// begins a page of its own, and no blank page is made.
TEST_F(RawPrintSinkTest, AFormFeedStartsANewPdfPage)
{
    qunsetenv("ZIDURARA_RAW_PRINT_FILE"); // no printer: the job becomes a PDF
    struct Case {
        const char *name;
        int pageLines;
        QByteArray bytes;
        QList<QStringList> pages; // texts each page holds, in order
    } cases[] = {
        {"two pages split by a form feed", 66,
         "BIRINCI SAYFA\r\nKASA 100\r\n\fIKINCI SAYFA\r\nBANKA 102\r\n",
         {{u"BIRINCI SAYFA"_s, u"KASA 100"_s}, {u"IKINCI SAYFA"_s, u"BANKA 102"_s}}},
        {"a form feed closing every page, the last one too", 66,
         "BIRINCI SAYFA\r\n\f\x0FIKINCI SAYFA\x12\r\n\f",
         {{u"BIRINCI SAYFA"_s}, {u"IKINCI SAYFA"_s}}},
        {"a form feed after a full page and a second one in a row", 2,
         "SATIR 1\r\nSATIR 2\r\n\fSATIR 3\r\n\f\fSATIR 4\r\n",
         {{u"SATIR 1"_s, u"SATIR 2"_s}, {u"SATIR 3"_s}, {u"SATIR 4"_s}}},
        {"a form feed in the middle of a line", 66, "ONCE\fSONRA\r\n",
         {{u"ONCE"_s}, {u"SONRA"_s}}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString title = u"Mizan %1"_s.arg(++n);
        ASSERT_TRUE(rawprint::openJob(QString(), title, c.pageLines));
        rawprint::write(c.bytes);
        QString error;
        ASSERT_TRUE(rawprint::closeJob(&error)) << error.toStdString();
        const QString pdf = homeDir() + u"Documents/"_s + title + u".pdf"_s;
        EXPECT_EQ(pdfPageCount(pdf), c.pages.size());
        const QStringList texts = pdfPageTexts(pdf);
        ASSERT_EQ(texts.size(), c.pages.size()) << pdfText(pdf).toStdString();
        for (qsizetype page = 0; page < c.pages.size(); ++page)
            for (qsizetype other = 0; other < c.pages.size(); ++other)
                for (const QString &line : c.pages[other])
                    EXPECT_EQ(texts[page].contains(line), page == other)
                        << "page " << page + 1 << ": " << line.toStdString();
    }
}
