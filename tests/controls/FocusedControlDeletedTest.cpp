// Controls deleted while they have the focus: a window hidden and deleted
// before the platform has moved the focus (as after a modal window's
// exec), or a part of a window deleted. The focus then leaves the control
// only in QWidget's destructor, after the control's own, and the
// application's focus signal must no longer reach it (a Debug build aborts
// there; a release build calls into a half-destroyed object). Controls of
// another window go on working.
#include "controls/dclist.h"
#include "controls/xtext.h"

#include "support/ZTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>

class FocusedControlDeletedTest : public ZTest {};

TEST_F(FocusedControlDeletedTest, DeletingControlsThatHaveTheFocus)
{
    struct Focus {
        const char *name;
        // Puts the focus into a control of the window.
        std::function<void(xtext &box, dclist &list)> focus;
    } focuses[] = {
        {"a number box", [](xtext &box, dclist &) { box.setFocus(Qt::OtherFocusReason); }},
        {"the list's surface", [](xtext &, dclist &list) { list.setFocus(Qt::OtherFocusReason); }},
        {"the list's cell editor",
         [](xtext &, dclist &list) {
             list.setFocus(Qt::OtherFocusReason);
             QTest::keyClick(&list, Qt::Key_Return);
         }},
    };
    enum Deletion { HiddenWindow, Panel };
    for (const Focus &c : focuses)
    for (const Deletion deletion : {HiddenWindow, Panel}) {
        SCOPED_TRACE(std::string(c.name) + (deletion == HiddenWindow ? ", window hidden and deleted" : ", panel deleted"));
        // A second window whose box must still work afterwards.
        QWidget survivor;
        auto *after = new xtext(&survivor);
        after->setObjectName(QStringLiteral("xtext2"));
        after->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                               {QStringLiteral("max"), QStringLiteral("999")}});
        after->setGeometry(10, 10, 120, 24);
        survivor.resize(200, 60);
        survivor.show();

        QPointer<QWidget> window = new QWidget;
        window->resize(420, 260);
        auto *panel = new QWidget(window);
        panel->setGeometry(0, 0, 420, 260);
        auto *box = new xtext(panel);
        box->setObjectName(QStringLiteral("xtext1"));
        box->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                             {QStringLiteral("max"), QStringLiteral("999")}});
        box->setGeometry(10, 10, 120, 24);
        auto *list = new dclist(panel);
        list->setObjectName(QStringLiteral("dclist1"));
        list->setGeometry(10, 50, 400, 192);
        list->Add(QStringLiteral("A"), QStringLiteral("ad"), QStringLiteral("Ad"), 150, 20, 0, 0, 0);
        list->CreateNewCaption();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        c.focus(*box, *list);
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_TRUE(panel->isAncestorOf(focused));

        QPointer<QWidget> gone(panel);
        if (deletion == HiddenWindow) {
            window->hide();
            delete window;
        } else {
            delete panel;
        }
        EXPECT_TRUE(gone.isNull());
        EXPECT_NE(QApplication::focusWidget(), focused);
        delete window.data();

        // The other window's box takes the focus and its typing as before.
        survivor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&survivor));
        after->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), after->Text1());
        QTest::keyClicks(after->Text1(), QStringLiteral("12"));
        EXPECT_EQ(after->Text(), QStringLiteral("12"));
    }
}
