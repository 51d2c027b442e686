// The message seam: every message box and input box of the program goes
// through MsgBox and InputBox, with the button, icon and answer constants
// of a Basic-style message box. In the program a DialogResponder shows
// them with QMessageBox and QInputDialog; tests install a responder of
// their own that answers from a script and records what was shown, so no
// test ever waits on a real modal dialog.
#pragma once

#include <QString>

// Buttons (low bits), icon, default button; combine with |.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The answer: the button pressed.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// The title of a message box that names none.
inline constexpr const char16_t *kProgramTitle = u"Tarvena Zidurara";

inline int msgButtons(int style) { return style & 0x0F; }
inline int msgIcon(int style) { return style & 0x70; }
// Index (0-based) of the default button.
inline int msgDefaultButton(int style) { return (style >> 8) & 0x03; }
// The answers of the buttons of a style, in the order they are shown.
int msgAnswers(int style, int answers[3]);

struct MessageRequest {
    QString prompt;
    QString title;
    int style = vbOKOnly;
};

struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

// Shows messages and asks for input. Installed once; tests replace it.
class DialogResponder {
public:
    virtual ~DialogResponder() = default;
    // Returns the answer (vbOK ... vbNo) of the button pressed.
    virtual int messageBox(const MessageRequest &req) = 0;
    // Returns false when the box was cancelled; *text is then empty.
    virtual bool inputBox(const InputRequest &req, QString *text) = 0;
};

// The responder in use; the one showing real dialogs when none was set.
DialogResponder *dialogResponder();
// Installs a responder (not owned); nullptr restores the real dialogs.
void setDialogResponder(DialogResponder *r);

// Shows prompt with the buttons and icon of style and returns the answer.
// An empty title shows the program's title.
int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = QString());

// Asks for a text. Returns the text typed, or the empty text when
// cancelled; *accepted (when given) tells the two apart.
QString InputBox(const QString &prompt, const QString &title = QString(),
                 const QString &defaultText = QString(), bool *accepted = nullptr);
