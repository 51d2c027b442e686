// A host window for the editable-list tests: the list shown in an active
// window beside a text box that can take the focus away, every event of
// the list written to a log as the host hears it, and the host's answers
// given by handlers a test sets.
#pragma once

#include "controls/dclist.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>

struct DclistHost {
    QWidget window;
    dclist *list = nullptr;
    QLineEdit *other = nullptr;
    QStringList log;

    // Answers; a handler left empty gives no answer.
    std::function<void(int16_t)> onUpdateData;
    std::function<void(int16_t, const QString &, QString &)> onKosulVar;
    std::function<void(int16_t)> onLocked;
    std::function<void(int16_t)> onDelete;
    std::function<void(int16_t &, int16_t, int16_t)> onKeyDown;

    // A list of width x height pixels; 400 x 192 gives ten window rows.
    explicit DclistHost(int width = 400, int height = 192)
    {
        window.resize(width + 20, height + 60);
        list = new dclist(&window);
        list->setGeometry(0, 0, width, height);
        other = new QLineEdit(&window);
        other->setGeometry(0, height + 10, 100, 20);
        other->setFocus(); // the window starts with the focus outside the list
        QObject::connect(list, &dclist::SatirChange, [this](int16_t s) { add(u"SatirChange", s); });
        QObject::connect(list, &dclist::MouseDown, [this](int16_t b, int16_t no, int16_t s) {
            log << QStringLiteral("MouseDown %1 %2 %3").arg(b).arg(no).arg(s);
        });
        QObject::connect(list, &dclist::AlanChanged, [this](int16_t no) { add(u"AlanChanged", no); });
        QObject::connect(list, &dclist::KeyDown, [this](int16_t &code, int16_t &shift, int16_t &sat) {
            log << QStringLiteral("KeyDown %1 %2 %3").arg(code).arg(shift).arg(sat);
            if (onKeyDown)
                onKeyDown(code, shift, sat);
        });
        QObject::connect(list, &dclist::UpdateData, [this](int16_t no) {
            add(u"UpdateData", no);
            if (onUpdateData)
                onUpdateData(no);
        });
        QObject::connect(list, &dclist::OperasyonDelete, [this](int16_t no) {
            add(u"OperasyonDelete", no);
            if (onDelete)
                onDelete(no);
        });
        QObject::connect(list, &dclist::OnKosulVar,
                         [this](int16_t no, const QString &key, QString &txt) {
                             log << QStringLiteral("OnKosulVar %1 %2 %3").arg(no).arg(key, txt);
                             if (onKosulVar)
                                 onKosulVar(no, key, txt);
                         });
        QObject::connect(list, &dclist::ChangeEditMode, [this](bool s) {
            log << QStringLiteral("ChangeEditMode %1").arg(s ? u"True" : u"False");
        });
        QObject::connect(list, &dclist::isLocked, [this](int16_t c) {
            add(u"isLocked", c);
            if (onLocked)
                onLocked(c);
        });
        QObject::connect(list, &dclist::textchange, [this](int16_t no, const QString &t) {
            log << QStringLiteral("textchange %1 %2").arg(no).arg(t);
        });
    }

    // The log without the key-downs of Shift, Ctrl and Alt pressed alone,
    // which QTest sends before a chord.
    QStringList chordLog() const
    {
        QStringList out;
        for (const QString &e : log)
            if (!e.startsWith(u"KeyDown 16 ") && !e.startsWith(u"KeyDown 17 ") && !e.startsWith(u"KeyDown 18 "))
                out << e;
        return out;
    }

    void add(QStringView name, int v) { log << QStringLiteral("%1 %2").arg(name).arg(v); }

    // Shows the window and makes it active, so that focus moves happen.
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Gives the list the focus (browse mode) and forgets the log.
    bool focusList()
    {
        if (!show())
            return false;
        list->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        log.clear();
        return list->CurrentMode() == 1;
    }

    // Where a key goes: the cell editor while it is open, else the list.
    QWidget *target() const
    {
        QWidget *editor = list->Text1();
        return editor->isVisible() ? editor : static_cast<QWidget *>(list);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(target(), k, m); }
    void type(const char *text)
    {
        for (const char *p = text; *p; ++p)
            QTest::keyClick(target(), *p);
    }

    // Appends rows of texts (one text per column; numbers for N columns).
    void fill(const QList<QList<FieldValue>> &rows)
    {
        for (const auto &r : rows) {
            const int16_t i = list->CreateNewCaption();
            for (int c = 0; c < r.size(); ++c)
                list->Caption(i, int16_t(c), r[c]);
        }
        list->reyaz();
    }
    QString shown(int windowRow, int col) const
    {
        const auto &rows = list->boxPicture(col).rows;
        return size_t(windowRow) < rows.size() ? rows[size_t(windowRow)].text : QString();
    }
};
