// The message seam: every message box and input box of the program goes
// through MsgBox and InputBox, with the button, icon and answer constants
// of a Basic-style message box, and every common dialog (file open and
// save, colour, font, folder, printer) through the same responder. In the
// program a DialogResponder shows them with Qt's dialogs; tests install a
// responder of their own that answers from a script and records what was
// shown, so no test ever waits on a real modal dialog.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QStringList>

class QWidget;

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

// One entry of a file dialog's list of file types.
struct FileFilter {
    QString description; // "Jpeg (*.jpg)"
    QString pattern;     // "*.jpg", several joined by ";"
    bool operator==(const FileFilter &o) const = default;
};

struct FileDialogRequest {
    enum Kind { Open, Save } kind = Open;
    QWidget *owner = nullptr;
    QString title;
    QString initialDir;
    QString fileName;         // proposed name
    QList<FileFilter> filters;
    int filterIndex = 1;      // the type shown first, from 1
    QString defaultExt;       // added to a name typed without extension
    bool mustExist = false;   // open: only an existing file
    bool multiSelect = false; // open: several files
    bool readOnly = false;    // open: "open read-only" asked
    bool overwritePrompt = false; // save: confirm replacing a file
};

struct FileDialogAnswer {
    QStringList files;        // full paths with "/"
    int filterIndex = 1;      // the type chosen, from 1
    bool readOnly = false;
};

struct ColorDialogRequest {
    QWidget *owner = nullptr;
    QColor color;             // the colour the dialog starts from
    bool anyColor = false;    // not only solid colours
    bool fullOpen = false;    // custom colour part open at once
    bool preventFullOpen = false;
    QList<QColor> customColors; // the 16 custom colours
};

struct ColorDialogAnswer {
    QColor color;
    QList<QColor> customColors; // as the user left them, also when cancelled
};

struct FontDialogRequest {
    QWidget *owner = nullptr;
    QFont font;
    QColor color;             // text colour, when effects is set
    bool effects = false;     // offer colour, underline and strike-out
    bool printerFonts = false; // fonts of the current printer
    int minSize = 0;          // point size limits; 0: none
    int maxSize = 0;
};

struct FontDialogAnswer {
    QFont font;
    QColor color;
};

struct FolderDialogRequest {
    QWidget *owner = nullptr;
    QString heading;
    QString startDir;
};

struct PrinterDialogRequest {
    QWidget *owner = nullptr;
    QString printerName;      // the current printer; empty: none
    QString outputFileName;   // the PDF file chosen instead of a printer; empty: none
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPageSize pageSize;
    int flags = 0;
};

struct PrinterDialogAnswer {
    QString printerName;
    QString outputFileName;   // a PDF file chosen instead of a printer ("print to file")
    int copies = 1;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPageSize pageSize;
    int resolution = 0;       // print quality in dots per inch; 0: unchanged
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::PaperSource paperSource = QPrinter::Auto;
};

// Shows messages, asks for input and shows the common dialogs. Installed
// once; tests replace it. Every dialog answers false when cancelled.
class DialogResponder {
public:
    virtual ~DialogResponder() = default;
    // Returns the answer (vbOK ... vbNo) of the button pressed.
    virtual int messageBox(const MessageRequest &req) = 0;
    // Returns false when the box was cancelled; *text is then empty.
    virtual bool inputBox(const InputRequest &req, QString *text) = 0;
    virtual bool fileDialog(const FileDialogRequest &req, FileDialogAnswer *answer) = 0;
    // answer->customColors is filled also when cancelled.
    virtual bool colorDialog(const ColorDialogRequest &req, ColorDialogAnswer *answer) = 0;
    virtual bool fontDialog(const FontDialogRequest &req, FontDialogAnswer *answer) = 0;
    // *folder is the chosen folder's path without a trailing "/".
    virtual bool folderDialog(const FolderDialogRequest &req, QString *folder) = 0;
    virtual bool printerDialog(const PrinterDialogRequest &req, PrinterDialogAnswer *answer) = 0;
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
