// FocusWatch: a window follows the application's focus while it lives,
// and its handler never runs once the window's own destructor has run,
// though QWidget's destructor moves the focus after it.
#include "controls/FocusWatch.h"

#include "support/FocusAtTeardown.h"
#include "support/ZTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

namespace {

// A window whose handler writes down what it met and whether the window
// was still whole.
class Watcher : public QWidget {
public:
    // Builds two line edits and starts following the focus with either a member function or a
    // lambda, so both kinds of handler are tested.
    Watcher(QStringList *log, bool memberHandler) : m_log(log)
    {
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        second->move(0, 30);
        if (memberHandler)
            m_focusWatch.follow(this, &Watcher::focusMoved);
        else
            m_focusWatch.follow(this, [this](QWidget *old, QWidget *now) { focusMoved(old, now); });
    }
    // Clearing m_whole here makes any handler call after this destructor log torn down.
    ~Watcher() override { m_whole = false; }

    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    FocusWatch m_focusWatch;

private:
    void focusMoved(QWidget *, QWidget *now)
    {
        m_log->append(!m_whole ? QStringLiteral("torn down")
                      : now == first ? QStringLiteral("first")
                      : now == second ? QStringLiteral("second")
                                      : QStringLiteral("elsewhere"));
    }
    QStringList *m_log;
    bool m_whole = true;
};

} // namespace

class FocusWatchTest : public ZTest {};

TEST_F(FocusWatchTest, HandlerFollowsTheFocusAndStopsWithTheWindowsOwnDestructor)
{
    // Runs the same checks for a member-function handler and for a lambda.
    for (const bool memberHandler : {true, false}) {
        SCOPED_TRACE(memberHandler ? "member function" : "lambda");
        QStringList log;
        auto *w = new Watcher(&log, memberHandler);
        w->resize(200, 80);
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->first->setFocus();
        w->second->setFocus();
        EXPECT_TRUE(w->m_focusWatch.following());
        // Only the last two entries are checked, since showing and activating the window may log
        // earlier focus moves.
        EXPECT_EQ(log.mid(log.size() - 2), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));

        const qsizetype before = log.size();
        // Deletes the window while a child has the focus. emissions counts the focus signals seen
        // during that teardown, so a positive count with an unchanged log shows the handler was
        // not called.
        const FocusAtTeardown seen = deleteWithFocusInside(w);
        EXPECT_GT(seen.emissions, 0);
        EXPECT_FALSE(seen.windowStillFollowing);
        EXPECT_EQ(log.size(), before);
        EXPECT_FALSE(log.contains(QStringLiteral("torn down")));
    }
}

TEST_F(FocusWatchTest, StopOrASecondFollowLeavesOneHandler)
{
    QStringList log;
    Watcher w(&log, true);
    w.resize(200, 80);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.second->setFocus();
    // A second follow replaces the member handler: after the log is cleared, moving the focus logs
    // only again.
    w.m_focusWatch.follow(&w, [&log](QWidget *, QWidget *) { log.append(QStringLiteral("again")); });
    log.clear();
    w.first->setFocus();
    EXPECT_EQ(log, QStringList{QStringLiteral("again")});
    w.m_focusWatch.stop();
    EXPECT_FALSE(w.m_focusWatch.following());
    // After stop, focus moves reach no handler and the log stays as it was.
    w.second->setFocus();
    EXPECT_EQ(log, QStringList{QStringLiteral("again")});
}
