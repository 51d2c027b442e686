// The company list and the company deletion against a data folder of
// three companies, one of them open: what each lists, prints and deletes,
// and what a user meets on opening them (headings, focus, Esc, a click).
#include "printing/sirlist.h"
#include "printing/sirsil.h"

#include "PrintTestSupport.h"
#include "controls/dclist.h"
#include "core/CompanyFolders.h"
#include "core/ProgramState.h"
#include "platform/Colors.h"
#include "printing/LinePrinterCodec.h"
#include "printing/PrintSettings.h"
#include "printing/PrintingWindows.h"
#include "printing/yzcsetup.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "shell/WindowRegistry.h"

#include "support/ModalDriver.h"
#include "support/ZTest.h"
#include "support/ZipEntries.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

// The data folder gets three company folders. A01 and c03 each have a settings file and lomb.dat.
// b02 is empty, so it lists with no title and year 0. c03 is the open company.
class CompanyWindowsTest : public ZTest {
protected:
    QString capture() const { return tempDir() + QStringLiteral("yazici.prn"); }
    QString documents() const { return homeDir() + QStringLiteral("Documents/"); }
    void SetUp() override
    {
        ZTest::SetUp();
        // Raw printer output is sent to capture(). The F8 test reads it back, along with capture()
        // plus ".jobs".
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
        // Both windows and the deletion read the company folders through this global, so it is set
        // before any window is built.
        gDataPath = dataDir();
        for (const char *code : {"A01", "b02", "c03"})
            ASSERT_TRUE(QDir().mkpath(dataDir() + QString::fromLatin1(code)));
        // The settings file is "FIRMA.INI" here and "firma.ini" in c03. Both titles are expected
        // in the list, so the file is found whatever its case.
        writeBytes(dataDir() + QStringLiteral("A01/FIRMA.INI"),
                   "[Parametreler]\r\nfirmaunvani=ABC Ltd.\r\nfirmadonemi=2003 yili\r\n");
        writeBytes(dataDir() + QStringLiteral("A01/lomb.dat"), "x");
        // The title is written as single bytes that are not UTF-8. The list test expects them read
        // as "Açik Şirket".
        writeBytes(dataDir() + QStringLiteral("c03/firma.ini"),
                   "[Parametreler]\r\nfirmaunvani=A\xE7ik \xDE" "irket\r\nfirmadonemi=2004\r\n");
        writeBytes(dataDir() + QStringLiteral("c03/lomb.dat"), "x");
        // The code differs in case from the folder "c03". The deletion still treats c03 as the
        // open company, so that check ignores case.
        gCompanyCode = QStringLiteral("C03"); // the open company, in other letters
    }
    static void click(QAbstractButton *b)
    {
        // Clicks near the left edge, vertically centred, instead of at the widget centre that
        // QTest uses by default.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // Both windows name their list "dclist1". The result is nullptr if a window has no such child.
    static dclist *listOf(QWidget &w) { return w.findChild<dclist *>(QStringLiteral("dclist1")); }

    // What the list shows: the heading painted in each column box, and
    // whether window row r is painted as the current row.
    static QStringList headings(const dclist *list)
    {
        QStringList out;
        // Gives one entry per column, empty when that column's heading was not painted. A missing
        // heading therefore shows as "" in its place instead of shortening the list.
        for (int k = 0; k < list->ColsCount(); ++k) {
            const DclistBoxPicture &pic = list->boxPicture(k);
            out.append(pic.headerPainted ? pic.headerText : QString());
        }
        return out;
    }
    static bool paintedCurrent(const dclist *list, int r)
    {
        const DclistBoxPicture &pic = list->boxPicture(0);
        // A row outside the painted rows gives false. A row counts as current when it was painted
        // with the theme's GridSelectedBack, converted from its OLE colour value.
        return size_t(r) < pic.rows.size() && pic.rows[size_t(r)].painted &&
               pic.rows[size_t(r)].back == colorFromOle(gColors.GridSelectedBack);
    }
};

// The main window as far as the window opener needs it: a desktop, with
// the colours of the default theme the build ships.
class DesktopHost : public QMainWindow {
public:
    // The program and theme paths are set before the colour scheme loads. RegisterPrintingWindows
    // lets ShowChildWindow and ShowModalWindow find "sirlist" and "sirsil" by name.
    DesktopHost()
    {
        gProgramPath = QStringLiteral(ZIDURARA_BIN_DIR "/");
        gThemeFolder = QStringLiteral("image/soft/");
        EXPECT_TRUE(LoadColorScheme());
        RegisterPrintingWindows();
        setCentralWidget(new QMdiArea);
        resize(900, 600);
        // The desktop is shown and activated so that tests can wait for it to become active before
        // checking focus.
        show();
        activateWindow();
    }
};

TEST_F(CompanyWindowsTest, TheListShowsEveryFolderWithTitleAndYear)
{
    // The expected order is A01, b02, c03, with codes kept as spelled on disk. "2003 yili" gives
    // year 2003. b02, which has no settings file, gets an empty title and year 0.
    const QList<CompanyFolder> rows = listCompanyFolders(gDataPath);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].code, QStringLiteral("A01"));
    EXPECT_EQ(rows[0].title, QStringLiteral("ABC Ltd."));
    EXPECT_EQ(rows[0].year, 2003);
    EXPECT_EQ(rows[1].code, QStringLiteral("b02"));
    EXPECT_EQ(rows[1].title, QString());
    EXPECT_EQ(rows[1].year, 0);
    EXPECT_EQ(rows[2].title, QStringLiteral("Açik Şirket"));

    sirlist window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Şirketler Listesi"));
    dclist *list = listOf(window);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->Caption(0, 0).toText(), QStringLiteral("A01"));
    EXPECT_EQ(list->Caption(0, 1).toText(), QStringLiteral("ABC Ltd."));
    EXPECT_EQ(list->Caption(0, 2).toDouble(), 2003);
    EXPECT_EQ(list->Caption(1, 2).toDouble(), 0);
}

TEST_F(CompanyWindowsTest, F6ExportsTheListToAWorkbookWithoutAsking)
{
    sirlist window;
    window.show();
    dclist *list = listOf(window);
    list->setFocus();
    list->ChngMode(1, 0);
    QTest::keyClick(list, Qt::Key_F6);
    // dialogs records every message box. An F6 export must show none.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    const QMap<QString, WorkbookCell> cells =
        workbookCells(documents() + QStringLiteral("ŞİRKETLER LİSTESİ.xlsx"));
    ASSERT_FALSE(cells.isEmpty());
    EXPECT_EQ(cells["A1"].value, QStringLiteral("ŞİRKETLER LİSTESİ"));
    // The title is in row 1 and row 2 stays empty. Column captions sit in row 3, and company rows
    // start at row 4.
    EXPECT_EQ(cells["A3"].value, QStringLiteral("Kod"));
    EXPECT_EQ(cells["B3"].value, QStringLiteral("Unvanı"));
    EXPECT_EQ(cells["C3"].value, QStringLiteral("Dönemi"));
    EXPECT_EQ(cells["A4"].value, QStringLiteral("A01"));
    EXPECT_EQ(cells["B4"].value, QStringLiteral("ABC Ltd."));
    EXPECT_EQ(cells["C4"].value, QStringLiteral("2003"));
    EXPECT_EQ(cells["A5"].value, QStringLiteral("b02"));
    // b02's year 0 is exported as "0", not left empty.
    EXPECT_EQ(cells["C5"].value, QStringLiteral("0"));
    EXPECT_EQ(cells["A6"].value, QStringLiteral("c03"));
}

TEST_F(CompanyWindowsTest, F8PrintsOnTheLinePrinterOnlyWhenConfirmed)
{
    sirlist window;
    window.show();
    dclist *list = listOf(window);
    list->setFocus();
    list->ChngMode(1, 0);

    // Cancelled: nothing is printed.
    QTest::keyClick(list, Qt::Key_F8);
    auto *dialog = window.findChild<yzcsetup *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    click(dialog->findChild<QPushButton *>(QStringLiteral("Command5")));
    // Flushing deferred deletes removes the cancelled dialog. Otherwise the next findChild could
    // return the old dialog instead of the one the second F8 opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFileInfo::exists(capture()));

    // Confirmed in dot-matrix mode: one line-printer job.
    QTest::keyClick(list, Qt::Key_F8);
    dialog = window.findChild<yzcsetup *>();
    ASSERT_NE(dialog, nullptr);
    // Option1(0) chooses dot-matrix mode and Command4 confirms. After that the job goes to the raw
    // capture and gPrintRawMode is set.
    click(dialog->findChild<QRadioButton *>(QStringLiteral("Option1(0)")));
    click(dialog->findChild<QPushButton *>(QStringLiteral("Command4")));
    EXPECT_TRUE(gPrintRawMode);
    const QList<QByteArray> lines = rawLines(readBytes(capture()));
    // The capture must hold exactly 66 lines.
    ASSERT_EQ(lines.size(), 66);
    EXPECT_TRUE(lines[0].contains(lineprinter::encodeText(QStringLiteral("ŞİRKETLER LİSTESİ"))));
    // The first company line: code padded to 16 characters, title padded to 36, then the year
    // right-aligned with grouping as " 2,003", all in the line printer's encoding.
    EXPECT_EQ(lines[5], lineprinter::encodeText(QStringLiteral("A01").leftJustified(16)
                                                + QStringLiteral("ABC Ltd.").leftJustified(36)
                                                + QStringLiteral(" 2,003")));
    EXPECT_TRUE(lines[6].startsWith("b02 "));
    // The jobs file ends with a tab and the job's title, one line per job.
    EXPECT_TRUE(readBytes(capture() + QStringLiteral(".jobs")).endsWith("\tŞİRKETLER LİSTESİ\n"));
}

// c03 is the open company and sits in list row 2. The delete button Command1 is disabled at first
// and while that row is current, and F12 on it shows no question.
TEST_F(CompanyWindowsTest, TheOpenCompanyCannotBeChosenForDeletion)
{
    sirsil window;
    window.show();
    dclist *list = listOf(window);
    auto *sil = window.findChild<QPushButton *>(QStringLiteral("Command1"));
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_FALSE(sil->isEnabled());
    list->setFocus();
    list->ChngMode(1, 0);
    list->ChngSat(2);
    EXPECT_FALSE(sil->isEnabled());
    QTest::keyClick(list, Qt::Key_F12);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    list->ChngSat(0);
    // Moving to A01 enables deletion. selectedCompany gives the code in capitals.
    EXPECT_TRUE(sil->isEnabled());
    EXPECT_EQ(window.selectedCompany(), QStringLiteral("A01"));

    // Asked directly, the deletion still refuses the open company.
    EXPECT_FALSE(deleteCompanyFolder(gDataPath, QStringLiteral("c03")));
    // A code that climbs out of the data folder is refused too. Each refusal shows one "Şirket
    // Silme Hatası" box, and c03's files stay.
    EXPECT_FALSE(deleteCompanyFolder(gDataPath, QStringLiteral("../MuhData")));
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Şirket Silme Hatası"),
                                            QStringLiteral("Şirket Silme Hatası")}));
    EXPECT_TRUE(QFileInfo::exists(dataDir() + QStringLiteral("c03/lomb.dat")));
}

TEST_F(CompanyWindowsTest, DeletionAsksTwiceAndDeletesTheFolder)
{
    sirsil window;
    window.show();
    dclist *list = listOf(window);
    auto *sil = window.findChild<QPushButton *>(QStringLiteral("Command1"));
    list->setFocus();
    list->ChngMode(1, 0);
    list->ChngSat(1);
    list->ChngSat(0);
    ASSERT_TRUE(sil->isEnabled());

    const struct {
        int first, second;
    } refusals[] = {{vbNo, vbNo}, {vbYes, vbNo}};
    for (const auto &r : refusals) {
        // Answers are queued in order before the click. Each message box takes the next queued
        // answer.
        dialogs.clear();
        dialogs.answer(r.first);
        dialogs.answer(r.second);
        click(sil);
        EXPECT_TRUE(QFileInfo::exists(dataDir() + QStringLiteral("A01/lomb.dat")));
    }

    dialogs.clear();
    dialogs.answer(vbYes);
    dialogs.answer(vbYes);
    QTest::keyClick(list, Qt::Key_F12);
    // Two questions and the completion message make three boxes.
    ASSERT_EQ(dialogs.shown().size(), 3);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("*** D İ K K A T ***\nA01\nİsimli Şirket "
                                                      "Silinecek.\nSilmeye Eminmisiniz?"));
    EXPECT_EQ(dialogs.shown()[0].icon, vbInformation);
    EXPECT_EQ(dialogs.shown()[0].buttons, vbYesNo);
    EXPECT_EQ(dialogs.shown()[1].icon, vbQuestion);
    EXPECT_EQ(dialogs.shown()[2].text, QStringLiteral("Şirket Silme İşlemi Tamamlanmıştır."));
    EXPECT_EQ(dialogs.shown()[2].title, QStringLiteral("Tarvena Zidurara"));
    EXPECT_FALSE(QFileInfo::exists(dataDir() + QStringLiteral("A01")));
    // After a completed deletion the list is reloaded without A01.
    EXPECT_EQ(list->ListCount(), 2);
}

// b02 gets a subfolder, lomb.dat and a dot-named file. The deletion removes lomb.dat but leaves
// ".gizli", so the folder cannot be removed. Two error boxes follow the two questions, and the
// list keeps all three rows.
TEST_F(CompanyWindowsTest, ADeletionThatLeavesSomethingBehindSaysSo)
{
    ASSERT_TRUE(QDir().mkpath(dataDir() + QStringLiteral("b02/yedek")));
    writeBytes(dataDir() + QStringLiteral("b02/lomb.dat"), "x");
    writeBytes(dataDir() + QStringLiteral("b02/.gizli"), "x");
    sirsil window;
    window.show();
    dclist *list = listOf(window);
    list->setFocus();
    list->ChngMode(1, 0);
    list->ChngSat(1);
    // The folder is "b02" but selectedCompany answers in capitals.
    EXPECT_EQ(window.selectedCompany(), QStringLiteral("B02"));
    dialogs.answer(vbYes);
    dialogs.answer(vbYes);
    click(window.findChild<QPushButton *>(QStringLiteral("Command1")));
    const QString folder = dataDir() + QStringLiteral("b02");
    // mid(2) skips the two confirmation questions.
    EXPECT_EQ(dialogs.texts().mid(2),
              (QStringList{folder + QStringLiteral("\nDizini Silinemiyor."),
                           QStringLiteral("Şirket Silme İşlemi Tamamlanamadı.")}));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/lomb.dat")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/.gizli")));
    EXPECT_EQ(list->ListCount(), 3);
}

// A new user's first look at both windows, opened as the main menu opens
// them: the column headings show, the list has the focus with its first
// row current, and Esc closes the window.
TEST_F(CompanyWindowsTest, BothWindowsOpenWithHeadingsAndTheFocusOnTheListAndCloseWithEsc)
{
    DesktopHost main;
    // Waiting until the desktop is active makes the focus checks below meaningful.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    // The company list: a child window of the desktop.
    QPointer<QWidget> w = ShowChildWindow(QStringLiteral("sirlist"), &main, QString());
    ASSERT_NE(w, nullptr);
    dclist *list = listOf(*w);
    EXPECT_EQ(headings(list), (QStringList{QStringLiteral("Şirket Kodu"), QStringLiteral("Ünvanı"),
                                           QStringLiteral("Dönemi")}));
    EXPECT_EQ(list->boxPicture(0).headerFore, colorFromOle(gColors.GridHeaderFore));
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_TRUE(paintedCurrent(list, 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // A flush of deferred deletes empties the QPointer only if Esc deleted the window rather than
    // just hiding it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());

    // The deletion: modal, without an owner.
    QStringList shownHeadings;
    QString focused;
    bool firstCurrent = false, closedByEsc = false;
    // ShowModalWindow blocks while the window is shown. This callback runs during that time, so
    // its findings go into locals that are checked after the call returns, and its Esc is what
    // ends the modal loop.
    onNextModal([&](QWidget *window) {
        dclist *l = listOf(*window);
        shownHeadings = headings(l);
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        firstCurrent = paintedCurrent(l, 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        closedByEsc = !window->isVisible();
    });
    ASSERT_TRUE(ShowModalWindow(QStringLiteral("sirsil"), nullptr));
    EXPECT_EQ(shownHeadings, (QStringList{QStringLiteral("Şirket"), QStringLiteral("Şirket İsmi"),
                                          QStringLiteral("Dönemi")}));
    EXPECT_EQ(focused, QStringLiteral("dclist1"));
    EXPECT_TRUE(firstCurrent);
    EXPECT_TRUE(closedByEsc);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

// The list could not take the focus: a click made no row current and its
// keys never arrived.
TEST_F(CompanyWindowsTest, AClickOnTheCompanyListMakesTheClickedRowCurrent)
{
    DesktopHost main;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QWidget *w = ShowChildWindow(QStringLiteral("sirlist"), &main, QString());
    ASSERT_NE(w, nullptr);
    dclist *list = listOf(*w);
    // The user was on the print button.
    w->findChild<QWidget *>(QStringLiteral("Command3"))->setFocus();
    ASSERT_NE(QApplication::focusWidget(), list);
    // The third company's row, below the heading band.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(20, kDclistRowHeight + 2 * kDclistRowHeight + kDclistRowHeight / 2));
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_TRUE(paintedCurrent(list, 2));
    EXPECT_FALSE(paintedCurrent(list, 0));
    // Its keys reach it now: F6 exports the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    // F6 now reaches the list and writes the export.
    EXPECT_TRUE(QFileInfo::exists(documents() + QStringLiteral("ŞİRKETLER LİSTESİ.xlsx")));
}
