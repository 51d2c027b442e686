#include "ScriptedResponder.h"

QStringList ScriptedResponder::texts() const
{
    QStringList t;
    for (const ShownMessage &m : m_shown)
        t.append(m.text);
    return t;
}

void ScriptedResponder::clear()
{
    m_answers.clear();
    m_inputs.clear();
    m_shown.clear();
}

int ScriptedResponder::messageBox(const MessageRequest &req)
{
    m_shown.append({ShownMessage::Message, req.prompt, req.title, msgButtons(req.style),
                    msgIcon(req.style), QString()});
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    int answers[3];
    const int n = msgAnswers(req.style, answers);
    const int def = msgDefaultButton(req.style);
    return answers[def < n ? def : 0];
}

bool ScriptedResponder::inputBox(const InputRequest &req, QString *text)
{
    m_shown.append({ShownMessage::Input, req.prompt, req.title, vbOKCancel, 0, req.defaultText});
    if (m_inputs.isEmpty()) {
        *text = QString();
        return false;
    }
    const InputAnswer a = m_inputs.dequeue();
    *text = a.accepted ? a.text : QString();
    return a.accepted;
}
