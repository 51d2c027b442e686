// onizctl and onizl: the page functions, Add and Reserve bounds, the line
// limit, the zoom ladder, the print file's bytes and its private life,
// and the preview window's print runs and counters.
#include "printing/onizctl.h"
#include "printing/onizl.h"

#include "GoldenHex.h"
#include "PrintTestSupport.h"

#include "core/ProgramState.h"
#include "shell/ShellState.h"
#include "support/ZTest.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

// The fixture points the raw print file at the temporary folder and looks at what printing left
// behind: print files still in the folder, and the job list written beside the capture file.
class OnizTest : public ZTest {
protected:
    QString capture() const { return tempDir() + QStringLiteral("yazici.prn"); }
    void SetUp() override
    {
        ZTest::SetUp();
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
    }
    // Print files left in the temporary folder.
    QStringList printFiles() const
    {
        // Any prn*.tmp file left after a run means a temporary print file was not removed.
        return QDir(tempDir()).entryList({QStringLiteral("prn*.tmp")}, QDir::Files);
    }
    // The jobs handed to the raw printer.
    QList<QByteArray> jobs() const
    {
        return readBytes(capture() + QStringLiteral(".jobs")).split('\n').mid(0, -1).toList();
    }
    int jobCount() const
    {
        // Counting newlines rather than split pieces gives 0 for an empty jobs file.
        return int(readBytes(capture() + QStringLiteral(".jobs")).count('\n'));
    }
};

// sayfa and the expected count are the values carried by the last LineAdded signal after all the
// lines were added.
struct PageCase {
    const char *name;
    int lines;
    bool begin, end;
    int endOfPage;
    int sayfa;
};

TEST_F(OnizTest, PageFunctionsFollowTheLineCount)
{
    // In the three cases GetEndofPage reads 66, 65 and 66 and the last signalled page 0, 1 and 2.
    // Sixty-five lines sit in the end zone; sixty-six lines are back at the beginning of a page.
    const PageCase cases[] = {
        {"empty", 0, true, false, 66, 0},
        {"endZone", 65, false, true, 65, 1},
        {"fullPage", 66, true, false, 66, 2},
    };
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.name);
        onizctl o;
        int32_t lastSayfa = 0, lastCount = 0;
        // The slot takes the signal's arguments by reference and keeps only the values of the
        // latest emission.
        QObject::connect(&o, &onizctl::LineAdded, [&](int32_t &sayfa, int32_t &count) {
            lastSayfa = sayfa;
            lastCount = count;
        });
        for (int i = 0; i < c.lines; ++i)
            o.Add(QStringLiteral("satır"));
        EXPECT_EQ(o.IsBeginofPage(), c.begin);
        EXPECT_EQ(o.IsEndofPage(), c.end);
        EXPECT_EQ(o.GetEndofPage(), c.endOfPage);
        EXPECT_EQ(lastSayfa, c.sayfa);
        EXPECT_EQ(lastCount, c.lines);
    }
}

TEST_F(OnizTest, ReserveReplacesOnlyExistingLinesAndKeepsTheirAttribute)
{
    onizctl o;
    // Add returns the new line count, so the first call gives 1 and the second gives 2.
    EXPECT_EQ(o.Add(QString(), 1), 1);
    EXPECT_EQ(o.Add(QStringLiteral("iki")), 2);
    o.Reserve(QStringLiteral("BİR"), 1);
    o.Reserve(QStringLiteral("sıfır"), 0);
    o.Reserve(QStringLiteral("üç"), 3);
    EXPECT_EQ(o.GetSatir(), 2);
    // document() is indexed from 0, one below Reserve's numbering.
    EXPECT_EQ(o.document().text(0), QStringLiteral("BİR"));
    EXPECT_EQ(o.document().attribute(0), 1);
    EXPECT_EQ(o.document().text(1), QStringLiteral("iki"));
}

// The 65,537th line is refused with one message; refusing again is quiet.
TEST_F(OnizTest, TheLineLimitRefusesWithOneMessage)
{
    onizctl o;
    // Up to 65,536 lines, each Add must return the new count and show no message.
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(o.Add(QStringLiteral("x")), i + 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Past the limit Add returns -1 and the count stays at 65,536; only the first refusal shows
    // the dialog.
    EXPECT_EQ(o.Add(QStringLiteral("fazla")), -1);
    EXPECT_EQ(o.Add(QStringLiteral("fazla")), -1);
    EXPECT_EQ(o.GetSatir(), 65536);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("Bellek Yetersiz\nKayıt Sayısı 65536 adet' ten Yüksek Olabilir.\n"
                             "Seçmeli Olarak Listelemeyi Seçeniz."));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Tarvena Zidurara"));
    EXPECT_EQ(dialogs.shown()[0].icon, vbInformation);
}

TEST_F(OnizTest, ZoomClimbsAndDescendsTheLadder)
{
    onizctl o;
    EXPECT_EQ(o.fontSize(), 10);
    // Zomm climbs from the default of 10 through fixed steps and stops at 36, so the last call
    // leaves it there. Pan walks down the same steps, then below 10 by ones to 6, where it stops.
    const int up[] = {12, 16, 20, 24, 28, 36, 36};
    for (int size : up) {
        o.Zomm();
        EXPECT_EQ(o.fontSize(), size);
    }
    const int down[] = {28, 24, 20, 16, 12, 10, 9, 8, 7, 6, 6};
    for (int size : down) {
        o.Pan();
        EXPECT_EQ(o.fontSize(), size);
    }
}

// Bold plus condensed, a plain, an empty and an underlined line, with
// "Ş" as its code page 857 byte; the file is gone after the hand-over.
TEST_F(OnizTest, PrintFileBytesMatchTheGoldenDump)
{
    onizctl o;
    // The file must start with the first line's codes and then the byte of Ş, with nothing written
    // before the first line.
    o.Add(QStringLiteral("ŞEKER A.Ş."), 1);
    o.Add(QStringLiteral("Fiş No: 12"));
    o.Add(QString());
    o.Add(QStringLiteral("Açıklama"), 2);
    ASSERT_TRUE(o.OpenDosPrint());
    o.PrinterCondenced(true);
    for (int i = 0; i < o.GetSatir(); ++i)
        EXPECT_TRUE(o.SendPrinter(i));
    EXPECT_TRUE(o.SendPrinter(99)); // outside: nothing written
    o.CloseDosPrint();
    const QByteArray bytes = readBytes(capture());
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x0F\x1B\x45\x9E", 4)));
    EXPECT_EQ(hexDump(bytes), goldenHex(QStringLiteral("onizctl-print-file"), bytes));
    EXPECT_EQ(jobCount(), 1);
    // After CloseDosPrint the file has been handed over as exactly one job and is gone from the
    // temporary folder.
    EXPECT_TRUE(printFiles().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A write that fails is reported, nothing is printed and no file is left.
TEST_F(OnizTest, AFailedWriteIsReportedAndNothingIsPrinted)
{
    onizctl o;
    for (int i = 0; i < 200; ++i)
        o.Add(QStringLiteral("Muavin defter satırı %1 ............................").arg(i));
    ASSERT_TRUE(o.OpenDosPrint());
    // A file size limit of 1000 bytes makes a write fail partway through the 200 lines. SIGXFSZ is
    // ignored first, because by default it ends the process; this way the write returns an error
    // instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1000;
    // The limit is set only after OpenDosPrint, so opening succeeds and the failure comes from the
    // line writes.
    setrlimit(RLIMIT_FSIZE, &small);
    for (int i = 0; i < o.GetSatir(); ++i)
        o.SendPrinter(i);
    o.CloseDosPrint();
    // The old limit is restored before the checks, so the test's later file reads are not cut
    // short.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(jobCount(), 0);
    EXPECT_TRUE(printFiles().isEmpty());
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Yazıcı dosyası yazılamadı; hiçbir şey yazdırılmadı.")});
}

class OnizlTest : public OnizTest {
protected:
    // The button pictures come from the shipped theme folder.
    void SetUp() override
    {
        OnizTest::SetUp();
        // The button pictures load from the build's bin folder, so these globals must be set
        // before any onizl is built.
        gProgramPath = QStringLiteral(ZIDURARA_BIN_DIR "/");
        gThemeFolder = QStringLiteral("image/soft/");
    }
    static void fill(onizl &w, int lines)
    {
        for (int i = 0; i < lines; ++i)
            w.onizctl1->Add(QStringLiteral("Satır %1").arg(i));
    }
    // The lines printed, without SI, DC2 and CR LF.
    QStringList printed() const
    {
        QStringList out;
        for (QByteArray l : rawLines(readBytes(capture()))) {
            // Each raw line must start with SI and end with DC2. The part between them is read as
            // Latin-1, one character per byte, so code page bytes can be compared directly.
            EXPECT_TRUE(l.startsWith('\x0F') && l.endsWith('\x12'));
            out << QString::fromLatin1(l.mid(1, l.size() - 2));
        }
        return out;
    }
};

TEST_F(OnizlTest, YesPrintsOneCondensedJobAndNoPrintsNothing)
{
    onizl w;
    fill(w, 3);
    w.show();
    // The first answer is No: W starts a run whose question is declined, which leaves no job and
    // no file.
    dialogs.answer(vbNo);
    QTest::keyClick(&w, Qt::Key_W);
    EXPECT_EQ(jobCount(), 0);
    EXPECT_TRUE(printFiles().isEmpty());
    dialogs.answer(vbYes);
    w.OnizSendPrinter();
    EXPECT_EQ(jobCount(), 1);
    // Reading as Latin-1 turns the code page byte of ı into the character 0x8D, so the expected
    // strings are rewritten the same way.
    EXPECT_EQ(printed(), (QStringList{"Satır 0", "Satır 1", "Satır 2"}).replaceInStrings(
                             QStringLiteral("ı"), QString(QChar(0x8D))));
    EXPECT_TRUE(printFiles().isEmpty());
    // Two questions are shown in all, the declined one from W and the accepted one from
    // OnizSendPrinter; the second one is checked.
    ASSERT_EQ(dialogs.shown().size(), 2) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("Dosya Yazıcıya Yadırılsın mı?"));
    EXPECT_EQ(dialogs.shown()[1].buttons, vbYesNo);
    EXPECT_EQ(dialogs.shown()[1].icon, vbInformation);
}

TEST_F(OnizlTest, PrintingFromTheCursorStartsAtTheLineUnderIt)
{
    onizl w;
    for (int i = 0; i < 120; ++i)
        w.onizctl1->Add(QStringLiteral("L%1").arg(i));
    w.resize(600, 400);
    w.show();
    QWidget *picture = w.onizctl1->findChild<QWidget *>(QStringLiteral("Picture1"));
    QTest::keyClick(picture, Qt::Key_PageDown); // somewhere down
    // PageDown moves by an amount that depends on the window, so the arrow keys then step the top
    // line to exactly 100 from either side.
    while (w.onizctl1->TopLine() < 100)
        QTest::keyClick(picture, Qt::Key_Down);
    while (w.onizctl1->TopLine() > 100)
        QTest::keyClick(picture, Qt::Key_Up);
    ASSERT_EQ(w.onizctl1->TopLine(), 100);
    QTest::mouseClick(picture, Qt::LeftButton, {},
                      QPoint(5, 9 * w.onizctl1->rowHeight() + 2)); // tenth visible row
    ASSERT_EQ(w.onizctl1->GetCursorNo(), 109);
    dialogs.answer(vbYes);
    QTest::mouseClick(w.findChild<QWidget *>(QStringLiteral("Command2")), Qt::LeftButton);
    const QStringList lines = printed();
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines.first(), QStringLiteral("L109"));
    EXPECT_EQ(lines.last(), QStringLiteral("L119"));
}

// Esc waiting in the queue when a run starts stops it after its first line;
// the job still ends normally.
TEST_F(OnizlTest, EscStopsTheRunAfterTheCurrentLine)
{
    onizl w;
    fill(w, 2000);
    w.show();
    QApplication::setActiveWindow(&w);
    w.onizctl1->setFocus();
    // The Esc event is posted, not sent, so it waits in the queue until the print run processes
    // events. It goes to the focus widget when there is one, otherwise to the window.
    QCoreApplication::postEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &w,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    dialogs.answer(vbYes);
    w.OnizSendPrinter();
    // The 2000 lines give the run room to be stopped. Only the first line is written, yet one job
    // is still handed over and printing ends.
    EXPECT_EQ(printed().size(), 1);
    EXPECT_EQ(jobCount(), 1);
    EXPECT_FALSE(w.isPrinting());
}

TEST_F(OnizlTest, CountersShowTheNextPageAndTheLines)
{
    onizl w;
    fill(w, 66);
    // After 66 lines, one full page, the page counter shows the next page, 2, and the line counter
    // shows 66. At 1,266 lines the count gets a thousands comma.
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label1(1)"))->text(), QStringLiteral("2"));
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label1(3)"))->text(), QStringLiteral("66"));
    fill(w, 1200);
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label1(3)"))->text(), QStringLiteral("1,266"));
    // Plus and minus on the window move the zoom one step each way, from 10 to 12 and back.
    QTest::keyClick(&w, Qt::Key_Plus);
    EXPECT_EQ(w.onizctl1->fontSize(), 12);
    QTest::keyClick(&w, Qt::Key_Minus);
    EXPECT_EQ(w.onizctl1->fontSize(), 10);
}

// The preview as the user sees it, saved beside the tests for a look.
TEST_F(OnizlTest, ScreenshotOfThePreview)
{
    onizl w;
    // A 12-line page that ends at 11 lets the two copies of the ten-line form show a page break in
    // a small window.
    w.onizctl1->PageLenght(12);
    w.onizctl1->EndOfPage(11);
    const char16_t *form[] = {u"ŞEKER GIDA SANAYİ VE TİCARET A.Ş.", u"", u"MAHSUP FİŞİ   No: 125",
                              u"Tarih: 08.03.2024", u"", u"Hesap Kodu  Açıklama              Borç        Alacak",
                              u"100.01      Merkez Kasası       1,250.00",
                              u"320.01      Çağdaş Gıda Ltd.                 1,250.00", u"",
                              u"TOPLAM                          1,250.00     1,250.00"};
    // The first and last lines of the form get attribute 1, the column header gets 3, and the rest
    // get 0.
    for (int page = 0; page < 2; ++page)
        for (int i = 0; i < 10; ++i)
            w.onizctl1->Add(QString::fromUtf16(form[i]), i == 0 || i == 9 ? 1 : i == 5 ? 3 : 0);
    w.resize(600, 340);
    w.show();
    w.onizctl1->MoveCursorRow(6);
    const QString path = QDir::current().filePath(QStringLiteral("onizl-preview.png"));
    ASSERT_TRUE(w.grab().save(path));
    // Grabbing the window must leave the cursor where MoveCursorRow put it.
    EXPECT_EQ(w.onizctl1->GetCursorNo(), 6);
}
