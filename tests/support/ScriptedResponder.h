// A dialog responder for tests: answers message and input boxes from a
// script and records everything shown, so tests assert the exact text,
// title, buttons and icon a user would have seen.
#pragma once

#include "platform/MessageSeam.h"

#include <QList>
#include <QQueue>
#include <QStringList>

struct ShownMessage {
    enum Kind { Message, Input } kind = Message;
    QString text;
    QString title;
    int buttons = vbOKOnly;   // msgButtons of the style
    int icon = 0;             // msgIcon of the style
    QString defaultText;      // input boxes only
};

class ScriptedResponder final : public DialogResponder {
public:
    // The next message box is answered with this button (vbYes, vbNo ...).
    void answer(int vbAnswer) { m_answers.enqueue(vbAnswer); }
    // The next input box is answered with text, or cancelled.
    void answerInput(const QString &text) { m_inputs.enqueue({true, text}); }
    void cancelInput() { m_inputs.enqueue({false, QString()}); }

    const QList<ShownMessage> &shown() const { return m_shown; }
    // The texts of all boxes shown, in order.
    QStringList texts() const;
    void clear();

    // An unscripted message box answers with its default button; an
    // unscripted input box is cancelled.
    int messageBox(const MessageRequest &req) override;
    bool inputBox(const InputRequest &req, QString *text) override;

private:
    struct InputAnswer {
        bool accepted;
        QString text;
    };
    QQueue<int> m_answers;
    QQueue<InputAnswer> m_inputs;
    QList<ShownMessage> m_shown;
};
