// The totals rebuild window heskont, driven through its buttons: the
// table it leaves, what it says after a run that worked and after one
// that failed, that the window cannot be closed or started again while a
// run goes on, and a picture of it.
#include "accounts/AccountTotals.h"
#include "accounts/AccountsWindows.h"
#include "accounts/heskont.h"

#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/WindowRegistry.h"
#include "support/WriteFaults.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Passes every dialog on to the test's scripted responder and lets the
// test look at the window while a message is up.
class WatchingResponder final : public DialogResponder {
public:
    explicit WatchingResponder(DialogResponder &inner) : m_inner(inner) {}
    std::function<void(const MessageRequest &)> onMessage;

    int messageBox(const MessageRequest &req) override
    {
        if (onMessage)
            onMessage(req);
        return m_inner.messageBox(req);
    }
    bool inputBox(const InputRequest &req, QString *text) override
    {
        return m_inner.inputBox(req, text);
    }
    bool fileDialog(const FileDialogRequest &req, FileDialogAnswer *answer) override
    {
        return m_inner.fileDialog(req, answer);
    }
    bool colorDialog(const ColorDialogRequest &req, ColorDialogAnswer *answer) override
    {
        return m_inner.colorDialog(req, answer);
    }
    bool fontDialog(const FontDialogRequest &req, FontDialogAnswer *answer) override
    {
        return m_inner.fontDialog(req, answer);
    }
    bool folderDialog(const FolderDialogRequest &req, QString *folder) override
    {
        return m_inner.folderDialog(req, folder);
    }
    bool printerDialog(const PrinterDialogRequest &req, PrinterDialogAnswer *answer) override
    {
        return m_inner.printerDialog(req, answer);
    }

private:
    DialogResponder &m_inner;
};

class HeskontTest : public CompanyTest {
protected:
    void SetUp() override
    {
        // The watching responder is installed after the base setup, so every dialog the window
        // raises passes through the hook first and is then answered by the scripted responder.
        CompanyTest::SetUp();
        setDialogResponder(&watching);
        for (const char *kod : {"100", "100-01", "999-01"})
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO hesplan (kod) VALUES (?1)"_s,
                                      {QString::fromLatin1(kod)}));
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO fisgen (fisno, tarih) VALUES (1, '2003-03-04')"_s));
        int n = 0;
        // Two lines of 10 go to 100-01 and one to 999-01, each with its own reference R1 to R3; a
        // rebuild should therefore give 100-01 a total of 20 and 999-01 a total of 10.
        for (const char *kod : {"100-01", "100-01", "999-01"})
            ASSERT_TRUE(TryExecuteSql(
                gDatabase, u"INSERT INTO fistra (kod, fisno, ba, tutar, refer) VALUES (?1, 1, 0, ?2, ?3)"_s,
                {QString::fromLatin1(kod), Currency::fromUnits(10), u"R%1"_s.arg(++n)}));
        // Totals run ahead of the lines: a line of 100 was deleted.
        ASSERT_TRUE(AddToAccountTotals(gDatabase, u"100"_s, 0, Currency::fromUnits(5), QDate(2003, 3, 1)));
    }
    void TearDown() override
    {
        // The window may already have deleted itself; the QPointer is then null and the delete
        // does nothing. The registry reset undoes the registration made in the modal-window test.
        delete w.data();
        resetWindowRegistry();
        CompanyTest::TearDown();
    }
    void open()
    {
        w = new heskont;
        w->show();
        QApplication::setActiveWindow(w);
        // Keys and clicks only reach the window reliably once it is active, so every test that
        // drives it waits here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Returns "(none)" when hestoplam has no row for the code, so a missing row can be told apart
    // from a zero total; the column name is pasted into the SQL, and the tests pass only literals.
    static QString amountOf(const QString &kod, const QString &column)
    {
        RecordsetHandle rs;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, rs,
                                     u"SELECT "_s + column + u" FROM hestoplam WHERE kod = ?1"_s, {kod}));
        return IsEof(rs) ? u"(none)"_s : ReadField(rs, column).toCurrency().toText();
    }

    // Built from the base fixture's scripted responder, which already exists when this member is
    // constructed.
    WatchingResponder watching{dialogs};
    // A QPointer, so tests can tell a window that deleted itself from one that is only hidden.
    QPointer<heskont> w;
};

TEST_F(HeskontTest, StartRebuildsTheTotalsAndSaysSoOnlyAfterTheyAreStored)
{
    open();
    // Each default is the opposite of what the test expects, so the checks fail if the hook never
    // ran.
    struct {
        bool running = false, startEnabled = true, cancelEnabled = true, visibleAfterEsc = false;
        QString label, stored;
    } atMessage;
    // The completion message comes while the run is still going, so this hook sees the window in
    // mid-run.
    watching.onMessage = [&](const MessageRequest &) {
        atMessage.running = w->isRunning();
        atMessage.startEnabled = w->CommandButton1->isEnabled();
        atMessage.cancelEnabled = w->CommandButton2->isEnabled();
        atMessage.label = w->Label2[0]->text();
        // Reading the total here shows it was already stored when the message appeared, not
        // written afterwards.
        atMessage.stored = amountOf(u"999-01"_s, u"bmar"_s);
        // Neither Esc, the close box nor a second start act during a run.
        QTest::keyClick(w, Qt::Key_Escape);
        w->close();
        w->Basla();
        atMessage.visibleAfterEsc = w->isVisible();
    };
    // The click returns only after the whole run, because the scripted responder answers the
    // message at once.
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_TRUE(atMessage.running);
    EXPECT_FALSE(atMessage.startEnabled);
    EXPECT_FALSE(atMessage.cancelEnabled);
    EXPECT_TRUE(atMessage.visibleAfterEsc);
    EXPECT_EQ(atMessage.label, u"İşlem Tamamlandı"_s);
    EXPECT_EQ(atMessage.stored, u"10"_s); // stored before the message
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, u"İşlem Tamamlandı"_s);
    EXPECT_EQ(dialogs.shown()[0].title, u"Tarvena Zidurara"_s);
    EXPECT_EQ(dialogs.shown()[0].icon, vbInformation);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(amountOf(u"100-01"_s, u"bmar"_s), u"20"_s);
    EXPECT_EQ(amountOf(u"999-01"_s, u"bmar"_s), u"10"_s);
    // Account 100 had 5 from the setup but no lines, so the rebuild leaves it a stored 0 rather
    // than deleting its row.
    EXPECT_EQ(amountOf(u"100"_s, u"bmar"_s), u"0"_s);
}

TEST_F(HeskontTest, AFailedRunKeepsTheOldTotalsAndSaysSo)
{
    // The snapshot is taken before the window opens, so it covers anything that opening the window
    // might write.
    const QString before = DatabaseSnapshot(*gDatabase);
    open();
    {
        // The fault is active only inside this block, so the later reads of the snapshot and the
        // totals are not affected.
        FailNthWrite fault(2); // the first row written after the zeroing
        QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    }
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              u"Hesap Toplamları Yazılamadı.\nİşlem Tamamlanamadı, Hesap Toplamları Eski Halinde Bırakıldı."_s);
    EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
    // An identical snapshot means the zeroing was rolled back along with the failed write; 100
    // still shows its old 5.
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_EQ(amountOf(u"100"_s, u"bmar"_s), u"5"_s);
}

TEST_F(HeskontTest, CancelAndEscCloseWithoutARun)
{
    const QString before = DatabaseSnapshot(*gDatabase);
    open();
    QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    // The first window is removed before a second one is opened; TearDown deletes the second.
    delete w.data();
    open();
    w->CommandButton2->setFocus();
    QTest::keyClick(w->CommandButton2, Qt::Key_Escape);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HeskontTest, OpenedFromTheRegistryAsAModalWindow)
{
    RegisterAccountsWindows();
    // With a zero delay, this runs only once the modal window's own event loop is turning, so the
    // click lands inside the modal window.
    QTimer::singleShot(0, [] {
        auto *win = qobject_cast<heskont *>(QApplication::activeModalWidget());
        ASSERT_NE(win, nullptr);
        QTest::mouseClick(win->CommandButton1, Qt::LeftButton);
    });
    ASSERT_TRUE(ShowModalWindow(u"heskont"_s, nullptr));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, u"İşlem Tamamlandı"_s);
    EXPECT_EQ(amountOf(u"100-01"_s, u"bmar"_s), u"20"_s);
}

TEST_F(HeskontTest, WithoutTheTotalsTableTheWindowSaysSoAndCloses)
{
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DROP TABLE hestoplam"_s));
    // The window is not waited on to become active here: the failure message and the close come
    // without any user input.
    w = new heskont;
    w->show();
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton); // nothing to run on
    // Lets a close that was posted during the click take effect before visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.shown()[0].text, u"Hesap Toplamları Bolumu Açılamadı !!"_s);
    EXPECT_EQ(dialogs.shown()[0].title, u"Tarvena Zidurara"_s);
    EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
}

TEST_F(HeskontTest, PictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    // Filling the label with an account code makes the picture look as it does during a run.
    w->Label2[0]->setText(u"100-01-001"_s); // as during a run
    QCoreApplication::processEvents();
    const QString file = QDir::currentPath() + u"/screenshot-heskont.png"_s;
    ASSERT_TRUE(w->grab().save(file));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
