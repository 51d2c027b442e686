// MsgBox and InputBox, and the responder that shows them with Qt.
#include "platform/MessageSeam.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

class QtDialogResponder final : public DialogResponder {
public:
    int messageBox(const MessageRequest &req) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(req.title);
        box.setText(req.prompt);
        switch (msgIcon(req.style)) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        int answers[3];
        const int n = msgAnswers(req.style, answers);
        QPushButton *buttons[3] = {};
        for (int i = 0; i < n; ++i)
            buttons[i] = box.addButton(captionOf(answers[i]), roleOf(answers[i]));
        const int def = msgDefaultButton(req.style);
        box.setDefaultButton(buttons[def < n ? def : 0]);
        for (int i = 0; i < n; ++i)
            if (answers[i] == vbCancel || (n == 1 && answers[i] == vbOK))
                box.setEscapeButton(buttons[i]);
        box.exec();
        for (int i = 0; i < n; ++i)
            if (box.clickedButton() == buttons[i])
                return answers[i];
        return n == 1 ? answers[0] : vbCancel;
    }

    bool inputBox(const InputRequest &req, QString *text) override
    {
        bool ok = false;
        const QString t = QInputDialog::getText(QApplication::activeWindow(), req.title,
                                                req.prompt, QLineEdit::Normal,
                                                req.defaultText, &ok);
        *text = ok ? t : QString();
        return ok;
    }

private:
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

QtDialogResponder g_qtResponder;
DialogResponder *g_responder = nullptr;

} // namespace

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
    if (accepted)
        *accepted = ok;
    return ok ? text : QString();
}
