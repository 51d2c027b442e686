// The shell's windows over a settings file that is there but cannot be
// read, in each form the file system gives: the shortcut editor kyol over
// the shortcut's file and the view settings gorun over this computer's
// view-settings file. Each says what it could not read with the file and
// the system's reason and does not open, so the defaults it would have
// shown are never saved over the stored values, also once the file can be
// read again.
#include "DesktopFixture.h"

#include "platform/MessageSeam.h"
#include "shell/ViewSettings.h"
#include "shell/gorun.h"
#include "shell/kyol.h"
#include "support/UnreadableSettingsWindow.h"

#include <QComboBox>
#include <QPushButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class UnreadSettingsWindowsTest : public DesktopTest {};

struct WindowCase {
    const char *window;                  // its registered name
    QString what;                        // "<what> Okunamadı."
    std::function<QString()> path;       // the settings file
    std::function<void()> store;         // the values kept in it
    std::function<void()> prepare;       // what its opener sets first
    std::function<void(QWidget *)> save; // the user's save in an open window
};

TEST_F(UnreadSettingsWindowsTest, RegressionAWindowWhoseSettingsCannotBeReadDoesNotOpenAndWritesNothing)
{
    writeShortcut(u"Mizan"_s, u"11"_s, 100, 200, QString(), u"x"_s);
    anamenu *main = showMain();
    ASSERT_EQ(desk(main)->fileName(1), u"Mizan.kyt"_s);
    const WindowCase cases[] = {
        {"kyol", u"Kısa Yol Dosyası"_s, [] { return ShortcutFilePath(u"Mizan.kyt"_s); },
         [this] { writeShortcut(u"Mizan"_s, u"11"_s, 100, 200, QString(), u"x"_s); },
         [] { gShortcutIndex = 1; },
         [](QWidget *w) {
             auto *editor = static_cast<kyol *>(w);
             editor->Combo1->setCurrentIndex(11);
             QTest::mouseClick(editor->Command1, Qt::LeftButton);
         }},
        {"gorun", u"Görünüm Ayarları"_s, ViewSettingsFile,
         [] {
             ViewSettings s = ReadViewSettings();
             s.labelFont = u"Arial"_s;
             s.labelFontSize = 12;
             ASSERT_TRUE(WriteViewSettings(s));
         },
         [] {},
         [](QWidget *w) { QTest::mouseClick(static_cast<gorun *>(w)->okButton, Qt::LeftButton); }},
    };
    for (const WindowCase &c : cases) {
        SCOPED_TRACE(c.window);
        c.store();
        ASSERT_FALSE(HasFatalFailure());
        ExpectNoWindowOverUnreadableFile(dialogs, tempDir() + u".."_s, c.path(), c.what, [&c, main] {
            c.prepare();
            ShowModalWindow(QString::fromLatin1(c.window), main);
            return nullptr;
        }, c.save);
    }
}

} // namespace
