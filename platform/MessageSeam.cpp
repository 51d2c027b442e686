// MsgBox and InputBox, and the responder that shows them and the common
// dialogs with Qt.
#include "platform/MessageSeam.h"
#include "platform/DialogPlacement.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace {

// Room a window manager's title bar takes besides the caption: the icon
// and the close button, with their spacing.
constexpr int kTitleBarExtras = 110;

} // namespace

// A modal dialog comes first, so a box opened from a dialog stacks over it. Next comes the active
// window, then the scan. The result is null when no visible, unminimised ordinary top-level window
// exists.
QWidget *DialogOwner()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w;
    // No window has the activation yet (a frameless login window just
    // shown): the window shown over all others, the last one listed.
    QWidget *owner = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && !w->isMinimized() && type != Qt::Popup && type != Qt::ToolTip
            && type != Qt::Desktop)
            owner = w;
    }
    return owner;
}

int DialogWidthForCaption(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    // The caption is measured in the application font made bold. A caption 200 pixels wide asks
    // for 310.
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtras;
}

namespace {

// A short message must not make the box too narrow for its caption: Qt
// sizes a message box by its text and allows the caption only the width
// of its text in a subwindow's title font and 50 pixels, less than a
// window manager's title bar takes, which then cuts the caption
// ("Diskete F... Transferi"). A spacer as wide as the caption needs keeps
// the box wide enough; the box takes it into its size when it is shown.
void fitCaption(QMessageBox &box)
{
    // The property marks a box already widened. A second Show, or messageBox fitting a box before
    // exec, then adds no second spacer.
    static const char *const kFitted = "zidurara_caption_fitted";
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    // A box whose layout is not a grid is left at its own size.
    if (!grid || box.property(kFitted).toBool())
        return;
    box.setProperty(kFitted, true);
    // The spacer sits in a new row under all others and spans every column. Its height is 0, so it
    // only widens the box.
    grid->addItem(new QSpacerItem(DialogWidthForCaption(box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// While a Qt common dialog is open, the message boxes it shows itself
// (the question before a file is replaced, a file that is not found) get
// the room of their caption too.
class QtMessageCaptions final : public QObject {
public:
    // The filter covers the whole application for the object's lifetime. The dialog methods hold
    // one as a local, so it ends when the dialog returns.
    QtMessageCaptions() { qApp->installEventFilter(this); }
    ~QtMessageCaptions() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // Before the box's own show handling, which sets its size.
        if (e->type() == QEvent::Show)
            if (auto *box = qobject_cast<QMessageBox *>(watched))
                fitCaption(*box);
        // Never consumes the event, so the show goes on as usual.
        return false;
    }
};

class QtDialogResponder final : public DialogResponder {
public:
    // The buttons come from the style through msgAnswers, in that order. Cancel, or the OK of a
    // lone-OK box, becomes the escape button.
    int messageBox(const MessageRequest &req) override
    {
        QMessageBox box(DialogOwner());
        box.setWindowTitle(req.title);
        box.setText(req.prompt);
        switch (msgIcon(req.style)) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        // An icon code outside the four shown gives a box without an icon.
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        int answers[3];
        const int n = msgAnswers(req.style, answers);
        QPushButton *buttons[3] = {};
        for (int i = 0; i < n; ++i)
            buttons[i] = box.addButton(captionOf(answers[i]), roleOf(answers[i]));
        const int def = msgDefaultButton(req.style);
        // A default index past the buttons falls back to the first one.
        box.setDefaultButton(buttons[def < n ? def : 0]);
        for (int i = 0; i < n; ++i)
            if (answers[i] == vbCancel || (n == 1 && answers[i] == vbOK))
                box.setEscapeButton(buttons[i]);
        fitCaption(box);
        box.exec();
        for (int i = 0; i < n; ++i)
            if (box.clickedButton() == buttons[i])
                return answers[i];
        // When no button was clicked, a one-button box answers its only button and any other
        // answers vbCancel.
        return n == 1 ? answers[0] : vbCancel;
    }

    // A cancel gives empty text and false. The false is what tells it apart from an accepted empty
    // entry.
    bool inputBox(const InputRequest &req, QString *text) override
    {
        bool ok = false;
        const QString t = QInputDialog::getText(DialogOwner(), req.title,
                                                req.prompt, QLineEdit::Normal,
                                                req.defaultText, &ok);
        *text = ok ? t : QString();
        return ok;
    }

    bool fileDialog(const FileDialogRequest &req, FileDialogAnswer *answer) override
    {
        const QtMessageCaptions captions;
        QFileDialog dlg(parentOf(req.owner), req.title, req.initialDir);
        QStringList names;
        for (const FileFilter &f : req.filters) {
            QString pattern = f.pattern;
            // Qt separates patterns with spaces. A description "Metin" with "*.txt;*.log" shows as
            // "Metin (*.txt *.log)".
            pattern.replace(u';', u' ');
            names << f.description.trimmed() + QStringLiteral(" (") + pattern.trimmed() + u')';
        }
        if (!names.isEmpty()) {
            dlg.setNameFilters(names);
            // filterIndex counts from 1. An index outside the list selects the first filter.
            dlg.selectNameFilter(names.value(req.filterIndex - 1, names.first()));
        }
        if (req.kind == FileDialogRequest::Save) {
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setFileMode(QFileDialog::AnyFile);
            // The overwrite question is asked only when the request asks for it.
            dlg.setOption(QFileDialog::DontConfirmOverwrite, !req.overwritePrompt);
        } else {
            dlg.setAcceptMode(QFileDialog::AcceptOpen);
            // multiSelect wins over mustExist, and both allow only existing files.
            dlg.setFileMode(req.multiSelect ? QFileDialog::ExistingFiles
                            : req.mustExist ? QFileDialog::ExistingFile
                                            : QFileDialog::AnyFile);
        }
        if (!req.defaultExt.isEmpty())
            dlg.setDefaultSuffix(req.defaultExt);
        if (!req.fileName.isEmpty())
            dlg.selectFile(req.fileName);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return false;
        answer->files = dlg.selectedFiles();
        // Gives the chosen filter's 1-based position. When it is not in the list, indexOf gives -1
        // and qMax turns the result into 1.
        answer->filterIndex = qMax(1, int(names.indexOf(dlg.selectedNameFilter())) + 1);
        // Echoes the request; the dialog offers no read-only choice.
        answer->readOnly = req.readOnly;
        return true;
    }

    bool colorDialog(const ColorDialogRequest &req, ColorDialogAnswer *answer) override
    {
        // QColorDialog keeps its custom colours for the whole process. They are loaded from the
        // request, with white where it has fewer.
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, req.customColors.value(i, Qt::white));
        QColorDialog dlg(req.color, parentOf(req.owner));
        const bool ok = dlg.exec() == QDialog::Accepted;
        // The custom colours are read back on cancel too. Only color tells whether a choice was
        // made, and it is invalid on cancel.
        answer->customColors.clear();
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            answer->customColors.append(QColorDialog::customColor(i));
        answer->color = ok ? dlg.selectedColor() : QColor();
        return ok;
    }

    bool fontDialog(const FontDialogRequest &req, FontDialogAnswer *answer) override
    {
        bool ok = false;
        // On cancel the answer is left untouched.
        const QFont f = QFontDialog::getFont(&ok, req.font, parentOf(req.owner));
        if (!ok)
            return false;
        answer->font = f;
        answer->color = req.color; // Qt's font dialog offers no colour
        return true;
    }

    bool folderDialog(const FolderDialogRequest &req, QString *folder) override
    {
        const QtMessageCaptions captions;
        const QString dir = QFileDialog::getExistingDirectory(parentOf(req.owner), req.heading,
                                                              req.startDir);
        *folder = dir;
        // An empty folder from Qt is taken as a cancel.
        return !dir.isEmpty();
    }

    bool printerDialog(const PrinterDialogRequest &req, PrinterDialogAnswer *answer) override
    {
        // A local printer carries the request into the dialog, and the answer is read from it
        // afterwards. The program's printer changes only if the caller applies the answer.
        QPrinter p(QPrinter::HighResolution);
        if (!req.printerName.isEmpty())
            p.setPrinterName(req.printerName);
        if (!req.outputFileName.isEmpty())
            p.setOutputFileName(req.outputFileName);
        p.setPageOrientation(req.orientation);
        p.setDuplex(req.duplex);
        // An invalid page size leaves the printer's own in place.
        if (req.pageSize.isValid())
            p.setPageSize(req.pageSize);
        const QtMessageCaptions captions;
        QPrintDialog dlg(&p, parentOf(req.owner));
        if (dlg.exec() != QDialog::Accepted)
            return false;
        answer->printerName = p.printerName();
        // Qt's "print to file" is no installed printer: it answers a file.
        if (p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty())
            answer->outputFileName = p.outputFileName();
        answer->copies = p.copyCount();
        answer->duplex = p.duplex();
        answer->orientation = p.pageLayout().orientation();
        answer->pageSize = p.pageLayout().pageSize();
        answer->resolution = p.resolution();
        answer->colorMode = p.colorMode();
        answer->paperSource = p.paperSource();
        return true;
    }

private:
    static QWidget *parentOf(QWidget *owner)
    {
        // An explicit owner wins over the computed one.
        return owner ? owner : DialogOwner();
    }

    // An answer code outside these seven gets an empty caption.
    static QString captionOf(int answer)
    {
        switch (answer) {
        case vbOK: return QStringLiteral("Tamam");
        case vbCancel: return QStringLiteral("İptal");
        case vbAbort: return QStringLiteral("Durdur");
        case vbRetry: return QStringLiteral("Yeniden Dene");
        case vbIgnore: return QStringLiteral("Yoksay");
        case vbYes: return QStringLiteral("Evet");
        case vbNo: return QStringLiteral("Hayır");
        }
        return QString();
    }
    // The role tells the box how to place the button and whether it accepts or rejects. Ignore and
    // any unknown code get ActionRole.
    static QMessageBox::ButtonRole roleOf(int answer)
    {
        switch (answer) {
        case vbOK: case vbYes: case vbRetry: return QMessageBox::AcceptRole;
        case vbNo: return QMessageBox::NoRole;
        case vbCancel: case vbAbort: return QMessageBox::RejectRole;
        default: return QMessageBox::ActionRole;
        }
    }
};

// The Qt responder is the default. setDialogResponder(nullptr) goes back to it, and a responder
// set in its place is not owned here.
QtDialogResponder g_qtResponder;
DialogResponder *g_responder = nullptr;

} // namespace

// The array must have room for three. Any button code not listed gives a lone OK.
int msgAnswers(int style, int answers[3])
{
    switch (msgButtons(style)) {
    case vbOKCancel: answers[0] = vbOK; answers[1] = vbCancel; return 2;
    case vbAbortRetryIgnore: answers[0] = vbAbort; answers[1] = vbRetry; answers[2] = vbIgnore; return 3;
    case vbYesNoCancel: answers[0] = vbYes; answers[1] = vbNo; answers[2] = vbCancel; return 3;
    case vbYesNo: answers[0] = vbYes; answers[1] = vbNo; return 2;
    case vbRetryCancel: answers[0] = vbRetry; answers[1] = vbCancel; return 2;
    default: answers[0] = vbOK; return 1;
    }
}

DialogResponder *dialogResponder()
{
    return g_responder ? g_responder : &g_qtResponder;
}

void setDialogResponder(DialogResponder *r)
{
    g_responder = r;
}

int MsgBox(const QString &prompt, int style, const QString &title)
{
    // An empty title shows the program's title.
    MessageRequest req{prompt, title.isEmpty() ? QString::fromUtf16(kProgramTitle) : title, style};
    return dialogResponder()->messageBox(req);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText,
                 bool *accepted)
{
    InputRequest req{prompt, title.isEmpty() ? QString::fromUtf16(kProgramTitle) : title,
                     defaultText};
    QString text;
    const bool ok = dialogResponder()->inputBox(req, &text);
    // accepted may be null when the caller needs only the text.
    if (accepted)
        *accepted = ok;
    return ok ? text : QString();
}
