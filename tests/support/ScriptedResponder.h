// A dialog responder for tests: answers message and input boxes and the
// common dialogs from a script and records everything shown, so tests
// assert the exact text, title, buttons and icon a user would have seen
// and what each dialog was asked.
#pragma once

#include "platform/MessageSeam.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <optional>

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

    // The next common dialog of a kind is answered (OK) or cancelled. A
    // colour dialog's custom colours stay as shown unless given; a font
    // dialog's colour stays as asked unless given.
    void answerFile(const QStringList &files, int filterIndex = 1, bool readOnly = false)
    {
        m_files.enqueue(FileDialogAnswer{files, filterIndex, readOnly});
    }
    void cancelFile() { m_files.enqueue(std::nullopt); }
    void answerColor(const QColor &color, const QList<QColor> &customColors = {})
    {
        m_colors.enqueue({true, ColorDialogAnswer{color, customColors}});
    }
    void cancelColor(const QList<QColor> &customColors = {})
    {
        m_colors.enqueue({false, ColorDialogAnswer{QColor(), customColors}});
    }
    void answerFont(const QFont &font, const QColor &color = QColor())
    {
        m_fonts.enqueue(FontDialogAnswer{font, color});
    }
    void cancelFont() { m_fonts.enqueue(std::nullopt); }
    void answerFolder(const QString &folder) { m_folders.enqueue(folder); }
    void cancelFolder() { m_folders.enqueue(std::nullopt); }
    void answerPrinter(const PrinterDialogAnswer &a) { m_printers.enqueue(a); }
    void cancelPrinter() { m_printers.enqueue(std::nullopt); }

    // What each common dialog was asked, in order.
    const QList<FileDialogRequest> &fileDialogs() const { return m_fileReqs; }
    const QList<ColorDialogRequest> &colorDialogs() const { return m_colorReqs; }
    const QList<FontDialogRequest> &fontDialogs() const { return m_fontReqs; }
    const QList<FolderDialogRequest> &folderDialogs() const { return m_folderReqs; }
    const QList<PrinterDialogRequest> &printerDialogs() const { return m_printerReqs; }

    const QList<ShownMessage> &shown() const { return m_shown; }
    // The texts of all boxes shown, in order.
    QStringList texts() const;
    void clear();

    // An unscripted message box answers with its default button; an
    // unscripted input box is cancelled.
    int messageBox(const MessageRequest &req) override;
    bool inputBox(const InputRequest &req, QString *text) override;
    // An unscripted common dialog is cancelled.
    bool fileDialog(const FileDialogRequest &req, FileDialogAnswer *answer) override;
    bool colorDialog(const ColorDialogRequest &req, ColorDialogAnswer *answer) override;
    bool fontDialog(const FontDialogRequest &req, FontDialogAnswer *answer) override;
    bool folderDialog(const FolderDialogRequest &req, QString *folder) override;
    bool printerDialog(const PrinterDialogRequest &req, PrinterDialogAnswer *answer) override;

private:
    struct InputAnswer {
        bool accepted;
        QString text;
    };
    QQueue<int> m_answers;
    QQueue<InputAnswer> m_inputs;
    QList<ShownMessage> m_shown;

    QQueue<std::optional<FileDialogAnswer>> m_files;
    QQueue<std::pair<bool, ColorDialogAnswer>> m_colors;
    QQueue<std::optional<FontDialogAnswer>> m_fonts;
    QQueue<std::optional<QString>> m_folders;
    QQueue<std::optional<PrinterDialogAnswer>> m_printers;
    QList<FileDialogRequest> m_fileReqs;
    QList<ColorDialogRequest> m_colorReqs;
    QList<FontDialogRequest> m_fontReqs;
    QList<FolderDialogRequest> m_folderReqs;
    QList<PrinterDialogRequest> m_printerReqs;
};
