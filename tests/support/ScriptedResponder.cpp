/*
 * Implements the scripted dialog responder. Each dialog call first records what it was asked, then
 * takes the next queued answer of its own kind, or falls back to a default when that queue is
 * empty. Message and input boxes are recorded together in one shown list, and the common dialogs
 * in one request list per kind. Queues and records last until clear() empties them, so a test
 * scripts its answers before the action and inspects the records afterwards.
 */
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
    m_files.clear();
    m_colors.clear();
    m_fonts.clear();
    m_folders.clear();
    m_printers.clear();
    m_fileReqs.clear();
    m_colorReqs.clear();
    m_fontReqs.clear();
    m_folderReqs.clear();
    m_printerReqs.clear();
}

int ScriptedResponder::messageBox(const MessageRequest &req)
{
    m_shown.append({ShownMessage::Message, req.prompt, req.title, msgButtons(req.style),
                    msgIcon(req.style), QString()});
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    // msgAnswers fills the style's answer codes and returns their count n; a default index not
    // below n falls back to the first answer, e.g. def 2 with n 2 gives answers[0].
    int answers[3];
    const int n = msgAnswers(req.style, answers);
    const int def = msgDefaultButton(req.style);
    return answers[def < n ? def : 0];
}

bool ScriptedResponder::inputBox(const InputRequest &req, QString *text)
{
    // Input boxes are recorded with OK and Cancel buttons and no icon.
    m_shown.append({ShownMessage::Input, req.prompt, req.title, vbOKCancel, 0, req.defaultText});
    if (m_inputs.isEmpty()) {
        *text = QString();
        return false;
    }
    const InputAnswer a = m_inputs.dequeue();
    *text = a.accepted ? a.text : QString();
    return a.accepted;
}

bool ScriptedResponder::fileDialog(const FileDialogRequest &req, FileDialogAnswer *answer)
{
    m_fileReqs.append(req);
    const std::optional<FileDialogAnswer> a = m_files.isEmpty() ? std::nullopt : m_files.dequeue();
    if (!a)
        return false;
    *answer = *a;
    return true;
}

bool ScriptedResponder::colorDialog(const ColorDialogRequest &req, ColorDialogAnswer *answer)
{
    m_colorReqs.append(req);
    // An unscripted colour dialog still fills answer: an invalid colour and the asked custom
    // colours, returning false.
    std::pair<bool, ColorDialogAnswer> a{false, ColorDialogAnswer{}};
    if (!m_colors.isEmpty())
        a = m_colors.dequeue();
    *answer = a.second;
    // An empty scripted custom-colour list keeps the colours the dialog was given.
    if (answer->customColors.isEmpty())
        answer->customColors = req.customColors;
    return a.first;
}

bool ScriptedResponder::fontDialog(const FontDialogRequest &req, FontDialogAnswer *answer)
{
    m_fontReqs.append(req);
    const std::optional<FontDialogAnswer> a = m_fonts.isEmpty() ? std::nullopt : m_fonts.dequeue();
    if (!a)
        return false;
    *answer = *a;
    // An invalid scripted colour, the default of answerFont, keeps the colour the dialog was asked
    // with.
    if (!answer->color.isValid())
        answer->color = req.color;
    return true;
}

bool ScriptedResponder::folderDialog(const FolderDialogRequest &req, QString *folder)
{
    m_folderReqs.append(req);
    const std::optional<QString> a = m_folders.isEmpty() ? std::nullopt : m_folders.dequeue();
    *folder = a.value_or(QString());
    return a.has_value();
}

bool ScriptedResponder::printerDialog(const PrinterDialogRequest &req, PrinterDialogAnswer *answer)
{
    m_printerReqs.append(req);
    const std::optional<PrinterDialogAnswer> a =
        m_printers.isEmpty() ? std::nullopt : m_printers.dequeue();
    if (!a)
        return false;
    *answer = *a;
    return true;
}
