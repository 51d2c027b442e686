// Following the focus across the application (QApplication::focusChanged)
// from a window or a control. QWidget's destructor hides the widget and
// moves the focus after the subclass is gone, so a connection that only
// names `this` as its context would still call the handler on what is
// left of it. A FocusWatch is undone in its owner's own destructor: make
// it the owner's last member, so it goes before every member the handler
// reads. Every focusChanged connection goes through one.
#pragma once

#include <QApplication>
#include <QMetaObject>
#include <QObject>

#include <utility>

class FocusWatch {
public:
    FocusWatch() = default;
    ~FocusWatch() { stop(); }
    FocusWatch(const FocusWatch &) = delete;
    FocusWatch &operator=(const FocusWatch &) = delete;

    // handler(QWidget *old, QWidget *now): a member function of owner or a
    // callable; it runs in owner's thread while owner lives. A second call
    // replaces the first.
    template <typename Owner, typename Handler>
    void follow(Owner *owner, Handler handler)
    {
        stop();
        m_connection = QObject::connect(qApp, &QApplication::focusChanged, owner, std::move(handler));
    }
    void stop() { QObject::disconnect(m_connection); }
    bool following() const { return bool(m_connection); }

private:
    QMetaObject::Connection m_connection;
};
