// The keys of the working windows with the main menu present: a window's
// own keys win over the menu's shortcuts and mnemonics while it has the
// focus, Enter presses the focused button of every window, Esc from a
// button closes a window, the diskette transfers close when no file is
// chosen, and the menu's voucher item brings an open voucher window
// forward. Keys are real key events on the focused control, so they go
// through Qt's shortcut map as a user's do.
#include "DesktopFixture.h"

#include "accounts/hesplan.h"
#include "accounts/hplnfrm.h"
#include "controls/dclist.h"
#include "controls/xtext.h"
#include "core/RecordAccess.h"
#include "inflation/enfayar.h"
#include "inflation/enfplan.h"
#include "inflation/enfrofm.h"
#include "shell/Dispatcher.h"
#include "shell/kulfrm.h"
#include "support/ModalDriver.h"
#include "vouchers/VoucherEditor.h"
#include "vouchers/fis.h"
#include "vouchers/kdvayr.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class WindowKeysTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        for (const char16_t *kod : {u"100", u"100-01", u"120", u"320", u"600"}) {
            ASSERT_TRUE(TryAddNew(gHesplanRs));
            WriteField(gHesplanRs, u"kod"_s, QString::fromUtf16(kod));
            WriteField(gHesplanRs, u"isim"_s, u"HESAP "_s + QString::fromUtf16(kod));
            ASSERT_TRUE(TryUpdate(gHesplanRs));
        }
        main = showMain();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
    void TearDown() override
    {
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        resetWindowRegistry();
        DesktopTest::TearDown();
    }

    // A key as the user types it: to the control that has the focus, or
    // to the active window when none has.
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            focus = QApplication::activeWindow();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, mods);
        QCoreApplication::processEvents();
    }
    static void type(const QString &text)
    {
        for (const QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), char(ch.unicode()));
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int openChildren() const
    {
        int n = 0;
        for (QMdiSubWindow *sub : main->desktop()->subWindowList())
            n += sub->widget() != nullptr;
        return n;
    }
    // Voucher 1 of 15.03.2024: 1000 debit on 100-01, 250 credit on 320.
    static void storeUnbalancedVoucher()
    {
        OpenVoucherState v;
        v.number = 1;
        v.date = QDate(2024, 3, 15);
        int16_t order = 1;
        for (const auto &[kod, debit, credit] :
             {std::tuple{u"100-01"_s, 1000, 0}, std::tuple{u"320"_s, 0, 250}}) {
            VoucherLine l;
            l.account = kod;
            l.debit = Currency::fromUnits(debit);
            l.credit = Currency::fromUnits(credit);
            l.order = order++;
            ASSERT_TRUE(SaveVoucherLine(v, l).saved());
        }
    }
    // Voucher 1 in a voucher window, its grid in edit mode on the account
    // cell of the empty row after its lines.
    fis *openVoucherOnNewRow()
    {
        auto *w = qobject_cast<fis *>(ShowChildWindow(u"fis"_s, main, u"1"_s));
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->voucherOpen(); }));
        EXPECT_EQ(QApplication::focusWidget(), w->dclist1);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        EXPECT_EQ(w->dclist1->CurSat(), 2);
        press(Qt::Key_Return);
        EXPECT_EQ(w->dclist1->CurrentMode(), 2);
        EXPECT_EQ(QApplication::focusWidget(), w->dclist1->Text1());
        return w;
    }
    void closeVoucherWindow(fis *w)
    {
        const QPointer<fis> guard(w);
        dialogs.answer(vbNo);
        if (guard)
            guard->close();
        settle();
        dialogs.clear();
    }

    anamenu *main = nullptr;
};

TEST_F(WindowKeysTest, CtrlFAndCtrlKInTheVoucherGridBalanceInsteadOfOpeningMenuWindows)
{
    storeUnbalancedVoucher();
    const struct Case {
        const char *name;
        Qt::Key key;
        const char16_t *kod, *alacak, *aciklama;
    } cases[] = {
        {"Ctrl+F, the balancing amount", Qt::Key_F, u"", u"750", u""},
        {"Ctrl+K, the cash line", Qt::Key_K, u"100", u"750", u"Tediyeler Toplamı"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fis *w = openVoucherOnNewRow();
        ASSERT_NE(w, nullptr);
        press(c.key, Qt::ControlModifier);
        // Neither a second voucher window nor the general ledger options.
        EXPECT_EQ(openChildren(), 1);
        EXPECT_EQ(LoadedWindow(u"ykebir"_s), nullptr);
        EXPECT_EQ(LoadedWindows(), QList<QWidget *>{w});
        EXPECT_EQ(w->dclist1->TextByName(u"kod"_s), QString::fromUtf16(c.kod));
        EXPECT_EQ(w->dclist1->TextByName(u"alacak"_s), QString::fromUtf16(c.alacak));
        EXPECT_EQ(w->dclist1->TextByName(u"borc"_s), QString());
        EXPECT_EQ(w->dclist1->TextByName(u"aciklama"_s), QString::fromUtf16(c.aciklama));
        closeVoucherWindow(w);
    }
}

TEST_F(WindowKeysTest, AltSInAnAmountOpensTheVatCalculatorInBaseModeNotTheCompaniesMenu)
{
    storeUnbalancedVoucher();
    fis *w = openVoucherOnNewRow();
    ASSERT_NE(w, nullptr);
    type(u"600"_s);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    ASSERT_EQ(w->dclist1->CurrentCol(), 3); // Borç Tutar
    type(u"18"_s);
    QString rateLabel;
    const QPointer<QTimer> watch = onNextModal([&](QWidget *modal) {
        if (auto *calc = qobject_cast<kdvayr *>(modal))
            rateLabel = calc->Label1[6]->text();
    });
    press(Qt::Key_S, Qt::AltModifier);
    QWidget *popup = QApplication::activePopupWidget();
    EXPECT_EQ(popup, nullptr) << "a menu dropped down: " << popup->objectName().toStdString();
    if (popup)
        popup->close();
    delete watch.data();
    EXPECT_EQ(rateLabel, u"Matrahı Bulunacak K.D.V. Oranı"_s);
    EXPECT_EQ(openChildren(), 1);
    closeVoucherWindow(w);
}

TEST_F(WindowKeysTest, CtrlFInTheGridAccountEditorSearchesInsteadOfOpeningAVoucher)
{
    auto *w = qobject_cast<hesplan *>(ShowChildWindow(u"hesplan"_s, main, QString()));
    ASSERT_NE(w, nullptr);
    // From the search box and, after moving back to the top, from the list.
    for (QWidget *from : {static_cast<QWidget *>(w->TextBox1), static_cast<QWidget *>(w->dclist1)}) {
        SCOPED_TRACE(from->objectName().toStdString());
        w->TextBox1->setText(u"320"_s);
        w->dclist1->setFocus();
        press(Qt::Key_Home, Qt::ControlModifier);
        ASSERT_EQ(w->dclist1->TextByName(u"kod"_s), u"100"_s);
        from->setFocus();
        press(Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(LoadedWindow(u"fis"_s), nullptr);
        EXPECT_EQ(openChildren(), 1);
        EXPECT_EQ(w->dclist1->TextByName(u"kod"_s), u"320"_s);
    }
}

TEST_F(WindowKeysTest, CtrlZInTheAccountEditorEmptiesTheFieldsInsteadOfOpeningTheTrialBalance)
{
    auto *w = qobject_cast<hplnfrm *>(ShowChildWindow(u"hplnfrm"_s, main, QString()));
    ASSERT_NE(w, nullptr);
    // From a field, where it empties the fields, and from the list, where
    // it does nothing.
    for (QWidget *from : {static_cast<QWidget *>(w->xtext1[1]->Text1()),
                          static_cast<QWidget *>(w->dclist1)}) {
        SCOPED_TRACE(from->objectName().toStdString());
        from->setFocus();
        QCoreApplication::processEvents();
        w->xtext1[1]->Text(u"ALICILAR"_s);
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(LoadedWindow(u"mizansor"_s), nullptr);
        EXPECT_EQ(openChildren(), 1);
        EXPECT_EQ(w->xtext1[1]->Text(), from == w->dclist1 ? u"ALICILAR"_s : QString());
    }
}

TEST_F(WindowKeysTest, TheMenuKeysStillWorkOutsideTheWindowsThatKeepThem)
{
    // The main window itself, and a window that keeps no Ctrl+F.
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_NE(LoadedWindow(u"fis"_s), nullptr);
    ASSERT_NE(ShowChildWindow(u"enfayar"_s, main, QString()), nullptr);
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_NE(LoadedWindow(u"ykebir"_s), nullptr);
}

TEST_F(WindowKeysTest, EnterPressesTheFocusedButtonOfChildAndModalWindows)
{
    // "Vazgeç" of the inflation parameters, a child window, closes it.
    auto *settings = qobject_cast<enfayar *>(ShowChildWindow(u"enfayar"_s, main, QString()));
    ASSERT_NE(settings, nullptr);
    const QPointer<enfayar> guard(settings);
    settings->CommandButton2->setFocus();
    press(Qt::Key_Return);
    settle();
    EXPECT_TRUE(guard.isNull()) << "Vazgeç was not pressed";

    // "Kaydet" of the users window, shown modal from the menu, asks for
    // the user's name.
    dialogs.clear();
    const QPointer<QTimer> watch = onNextModal([&](QWidget *modal) {
        auto *users = dynamic_cast<kulfrm *>(modal);
        ASSERT_NE(users, nullptr);
        users->Command1->setFocus();
        press(Qt::Key_Enter, Qt::KeypadModifier);
    });
    main->menuItem(u"amnukulisl"_s)->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{u"Kullanıcı Adı Girilmeli"_s});
}

TEST_F(WindowKeysTest, EscFromAButtonClosesTheInflationAccountLists)
{
    for (const char16_t *name : {u"enfplan", u"enfrofm", u"enfamor"}) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        QWidget *w = ShowChildWindow(QString::fromUtf16(name), main, QString());
        ASSERT_NE(w, nullptr);
        const QPointer<QWidget> guard(w);
        auto *button = w->findChild<QPushButton *>(u"CommandButton1"_s);
        ASSERT_NE(button, nullptr);
        button->setFocus();
        press(Qt::Key_Escape);
        settle();
        EXPECT_TRUE(guard.isNull());
        EXPECT_EQ(openChildren(), 0);
    }
}

TEST_F(WindowKeysTest, DiskTransfersCloseWhenTheirFileDialogIsCancelled)
{
    for (const char16_t *name : {u"transfer", u"fistrans"}) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        dialogs.clear();
        dialogs.cancelFile();
        const QPointer<QWidget> w = ShowChildWindow(QString::fromUtf16(name), main, u"disketten"_s);
        settle();
        settle();
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(openChildren(), 0);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    }
}

TEST_F(WindowKeysTest, TheMenuBringsAnOpenVoucherWindowForward)
{
    QAction *item = main->menuItem(u"mnufis"_s);
    item->trigger();
    QWidget *first = LoadedWindow(u"fis"_s);
    ASSERT_NE(first, nullptr);
    // Again from the menu, by its key and by the desktop's program 7.
    item->trigger();
    main->desktop()->setFocus();
    press(Qt::Key_F, Qt::ControlModifier);
    RunProgram(7, QString());
    EXPECT_EQ(LoadedWindows(), QList<QWidget *>{first});
    EXPECT_EQ(openChildren(), 1);
    // A voucher opened from elsewhere (a picker, a list, the account lines)
    // gets a window of its own; the menu then shows the one opened last.
    QWidget *second = ShowChildWindow(u"fis"_s, main, QString());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    first->setFocus();
    item->trigger();
    EXPECT_EQ(openChildren(), 2);
    EXPECT_EQ(main->desktop()->activeSubWindow()->widget(), second);
}

} // namespace
