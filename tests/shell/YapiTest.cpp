// The folder settings window yapi: browsing, saving into the registry
// values start-up reads, and leaving without saving.
#include "ShellFixture.h"

#include "app/ProgramWindows.h"
#include "controls/xtext.h"
#include "core/IniFiles.h"
#include "shell/Startup.h"
#include "shell/WindowRegistry.h"
#include "shell/yapi.h"

#include <QApplication>
#include <QHelpEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>

namespace {

// Drives the modal folder settings window from inside its own event loop, then checks what it
// shows, what it writes under the folders key and which message boxes it raises. Each test hands a
// driver to run. The driver is queued on a zero-delay timer before ShowModalWindow opens the
// window, so it runs once the modal loop is up and finds the window as the active modal widget.
// SetUp fixes the data and program folders the window shows at start. Afterwards stored reads the
// saved values back, and dialogs holds the recorded message boxes.
class YapiTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        RegisterProgramWindows();
        gDataPath = QStringLiteral("/srv/muh/");
        gProgramPath = programDir();
    }
    // The timer has to be queued before ShowModalWindow because that call blocks in the modal loop
    // until the window closes. The QPointer reads as null if the driver deletes the window, and a
    // window still visible afterwards is closed so ShowModalWindow can return.
    void run(std::function<void(yapi *)> driver)
    {
        QTimer::singleShot(0, [driver] {
            QPointer<yapi> w = qobject_cast<yapi *>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            driver(w);
            if (w && w->isVisible())
                w->close();
        });
        ASSERT_TRUE(ShowModalWindow(QStringLiteral("yapi"), nullptr));
    }
    // Reads one value under kFoldersKey in HKEY_LOCAL_MACHINE; the tests treat an empty result as
    // nothing stored.
    static QString stored(const char *name)
    {
        return ReadRegistryString(HKEY_LOCAL_MACHINE, QString::fromUtf16(kFoldersKey),
                                  QString::fromLatin1(name));
    }
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
};

TEST_F(YapiTest, ShowsTheFoldersInForce)
{
    run([&](yapi *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral(" Yapı Ayarları"));
        EXPECT_EQ(w->height(), 93);
        // Each caption is shown whole and ends before its box begins.
        for (int i = 0; i < 2; ++i) {
            EXPECT_GE(w->Label1[i]->width(), w->Label1[i]->sizeHint().width()) << i;
            EXPECT_LE(w->Label1[i]->geometry().right(), w->xtext1[i]->x()) << i;
        }
        EXPECT_LE(w->CommandButton1->geometry().right(), w->width()) << "the buttons fit";
        EXPECT_EQ(w->xtext1[0]->objectName(), QStringLiteral("xtext1(0)"));
        EXPECT_EQ(w->xtext1[0]->Text(), QStringLiteral("/srv/muh/"));
        EXPECT_EQ(w->xtext1[1]->Text(), programDir());
        click(w->CommandButton1);
    });
    // Leaving through CommandButton1 raises no message box, unlike a save.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

// The folder boxes keep their width of 265 pixels, less than an ordinary
// folder path needs: the tool tip of each box shows its folder whole, the
// one in force, one typed and one chosen.
TEST_F(YapiTest, AFolderLongerThanItsBoxIsShownWholeInTheToolTip)
{
    // Both folders are longer than a 265-pixel box can show, so the tool tip is the only place
    // each appears whole.
    gDataPath = QStringLiteral("/home/muhasebeci/.local/share/Tarvena/MuhData/");
    gProgramPath = QStringLiteral("/home/muhasebeci/.local/share/Tarvena/");
    const QString chosen = QStringLiteral("/mnt/paylasim/muhasebe/sirketler/2026/MuhData");
    // What the pointer resting on the box shows.
    auto tipOf = [](xtext *box) {
        QLineEdit *edit = box->Text1();
        // Sends the ToolTip help event a resting pointer would raise at the edit's centre; an
        // empty string means no tip was shown.
        const QPoint at = edit->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, edit->mapToGlobal(at));
        QApplication::sendEvent(edit, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    run([&](yapi *w) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        for (int i = 0; i < 2; ++i) {
            xtext *box = w->xtext1[i];
            EXPECT_EQ(box->width(), 265) << i;
            // The folder is cut at the box's width...
            EXPECT_GT(box->Text1()->fontMetrics().horizontalAdvance(box->Text()),
                      box->Text1()->width())
                << i;
            // ...and whole in its tool tip.
            EXPECT_EQ(tipOf(box), i == 0 ? gDataPath : gProgramPath) << i;
        }
        // Command1 browses for the data folder and takes the answered path, so the tip must follow
        // the box's new text.
        dialogs.answerFolder(chosen);
        click(w->Command1);
        EXPECT_EQ(tipOf(w->xtext1[0]), chosen);
        w->xtext1[1]->Text1()->setFocus();
        // End then typing appends to the program folder, checking that the tip follows text typed
        // by hand.
        QTest::keyClick(w->xtext1[1]->Text1(), Qt::Key_End);
        QTest::keyClicks(w->xtext1[1]->Text1(), QStringLiteral("yeni/"));
        EXPECT_EQ(tipOf(w->xtext1[1]), gProgramPath + QStringLiteral("yeni/"));
        click(w->CommandButton1);
    });
}

TEST_F(YapiTest, ACancelledBrowseKeepsTheFolderAndTamamStoresBothWithASlash)
{
    run([&](yapi *w) {
        // A cancelled browse must leave the data box as it was.
        dialogs.cancelFolder();
        click(w->Command1);
        EXPECT_EQ(w->xtext1[0]->Text(), QStringLiteral("/srv/muh/"));
        dialogs.answerFolder(QStringLiteral("/home/muhasebe/veri"));
        click(w->Command1);
        EXPECT_EQ(w->xtext1[0]->Text(), QStringLiteral("/home/muhasebe/veri"));
        // CommandButton2 saves: "/home/muhasebe/veri" is stored as "/home/muhasebe/veri/" with the
        // slash added.
        click(w->CommandButton2);
    });
    EXPECT_EQ(stored("DataPath"), QStringLiteral("/home/muhasebe/veri/"));
    EXPECT_EQ(stored("PrgPath"), programDir());
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Ayarların Devreye Girmesi İçin Programdan Çıkıp Tekrar Giriniz.")});
    // The running program keeps its folders.
    EXPECT_EQ(gDataPath, QStringLiteral("/srv/muh/"));
}

TEST_F(YapiTest, EscAndVazgecStoreNothing)
{
    // Both ways out run against the same empty registry, so neither may write anything.
    for (bool esc : {true, false}) {
        run([&](yapi *w) {
            dialogs.answerFolder(QStringLiteral("/tmp/baska"));
            // Command2 browses with an answered folder, leaving an unsaved change that must then
            // be dropped.
            click(w->Command2);
            if (esc) {
                // Escape goes to the line edit inside the second box and must still close the
                // window.
                QTest::keyClick(w->xtext1[1]->findChild<QLineEdit *>(), Qt::Key_Escape);
            } else {
                click(w->CommandButton1);
            }
            EXPECT_FALSE(w->isVisible());
        });
        EXPECT_TRUE(stored("PrgPath").isEmpty()) << esc;
        EXPECT_TRUE(stored("DataPath").isEmpty()) << esc;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(YapiTest, AFailedWriteIsReportedNotAnnouncedAsSaved)
{
    // The registry's file cannot be replaced: a folder stands in its place.
    ASSERT_TRUE(QDir().mkpath(settingsDir() + QStringLiteral("registry.ini")));
    run([&](yapi *w) {
        click(w->CommandButton2);
        // After the failed save the window stays open, and CommandButton1 then closes it.
        EXPECT_TRUE(w->isVisible());
        click(w->CommandButton1);
    });
    // Only the failure is reported, with no restart notice.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Ayarlar Saklanamadı.")});
}

} // namespace
