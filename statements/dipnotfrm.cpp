// The notes editor of the financial statements; see the header.
#include "statements/dipnotfrm.h"

#include "platform/Codepage1254.h"
#include "platform/Fonts.h"
#include "platform/MessageSeam.h"
#include "platform/SafeFile.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "statements/StatementNotes.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTextCursor>

namespace {

// Every message of the editor goes through here: an exclamation with OK only, under the program's
// title.
void warn(const QString &text)
{
    MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

} // namespace

dipnotfrm::dipnotfrm(QWidget *parent) : QWidget(parent)
{
    // The name is taken from gParameter and the global is cleared at once, so the same value is
    // not read again later.
    m_name = gParameter.trimmed();
    gParameter.clear();
    setObjectName(QStringLiteral("dipnotfrm"));
    setWindowTitle(QStringLiteral("Dipnot - ") + m_name);
    setWindowFlags(Qt::Window);
    resize(640, 480);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(programFont(QStringLiteral("Courier New"), 9, false));
    // Without wrapping, each text line stays one line on screen, as it is one printed line when
    // the notes are printed.
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setTabChangesFocus(false);
    Text1->setGeometry(4, 4, 632, 424);

    Command1 = new QPushButton(QStringLiteral(" Kaydet"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral(" Dipnotu Kaydet ('Ctrl+S') "));
    Command1->setGeometry(400, 436, 114, 36);
    Command2 = new QPushButton(QStringLiteral(" Kapat"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral(" Pencereyi Kapat ('Esc') "));
    Command2->setGeometry(522, 436, 114, 36);
    for (QPushButton *b : {Command1, Command2})
        b->setAutoDefault(false);

    connect(Command1, &QPushButton::clicked, this, [this] { SaveNotes(); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    // The keys are taken before the text box sees them, so they work
    // whether or not the window is the active one.
    Text1->installEventFilter(this);
    // The buttons are filtered too, so Esc and Ctrl+S still work while a button has the focus.
    for (QPushButton *b : {Command1, Command2})
        b->installEventFilter(this);

    ApplyWindowLook(this);
    LoadButtonPicture(Command1, QStringLiteral("save.ico"));
    LoadButtonPicture(Command2, QStringLiteral("uncheck.ico"));
    // loadNotes fails on a refused name or an unreadable file. Clearing m_name then makes
    // SaveNotes return at once and closeEvent ask nothing.
    if (!loadNotes()) {
        // Nothing that could overwrite the file is offered.
        Text1->setReadOnly(true);
        Command1->setEnabled(false);
        m_name.clear();
    }
    // The text just loaded counts as unchanged, so closing without an edit asks no question.
    Text1->document()->setModified(false);
    Text1->setFocus();
}

bool dipnotfrm::loadNotes()
{
    // CheckStatementNotesName shows its own message when it refuses the name.
    if (!CheckStatementNotesName(m_name))
        return false;
    QFile file(StatementNotesPath(m_name));
    if (!file.exists())
        return true; // a new notes file, made by the first save
    if (!file.open(QIODevice::ReadOnly)) {
        warn(QStringLiteral("Dipnot Dosyası Okunamıyor.\n") + m_name);
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll can return only part of the file on an error. Without this check, that part would be
    // shown and a later save would write it over the whole file.
    if (file.error() != QFileDevice::NoError) {
        warn(QStringLiteral("Dipnot Dosyası Okunamıyor.\n") + m_name);
        return false;
    }
    QString text = cp1254::decode(bytes);
    // CR LF and a lone CR both become LF, so the editor holds one kind of line end; SaveNotes
    // turns each LF back into CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    Text1->setPlainText(text);
    return true;
}

bool dipnotfrm::SaveNotes()
{
    if (m_name.isEmpty())
        return false;
    QString text = Text1->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    QByteArray bytes;
    qsizetype bad = -1;
    // bad is the index of the first character that has no place in the code page, counted in text,
    // where each line end is already CR LF.
    if (!cp1254::encode(text, &bytes, &bad)) {
        // Where the character stands in the editor's text (before the CR
        // of every line end added above).
        const QString plain = Text1->toPlainText();
        // Each CR before bad is subtracted. For plain "ab\nc€", text is "ab\r\nc€" and bad is 5;
        // text.left(5) holds one CR, so at is 4, the € in the editor.
        const qsizetype at = std::min<qsizetype>(bad - text.left(bad).count(u'\r'), plain.size());
        warn(QStringLiteral("Dipnotta Türkçe kod sayfasında bulunmayan bir karakter var: ")
             + plain.mid(at, 1) + u'\n' + QStringLiteral("Dipnot Kaydedilmedi."));
        QTextCursor cursor = Text1->textCursor();
        cursor.setPosition(int(at));
        Text1->setTextCursor(cursor);
        Text1->setFocus();
        return false;
    }
    // The modified flag is cleared only after a successful write. After a failure the text stays
    // modified, and closing asks again.
    if (!writeWholeFile(StatementNotesPath(m_name), bytes)) {
        warn(QStringLiteral("Dipnot Kaydedilemedi.\n") + m_name);
        return false;
    }
    Text1->document()->setModified(false);
    return true;
}

bool dipnotfrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Esc counts only with no modifier. Save is the platform's standard save key, Ctrl+S.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
        if (key->matches(QKeySequence::Save)) {
            // The key is consumed even when the save fails, since SaveNotes has already shown its
            // message.
            SaveNotes();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void dipnotfrm::closeEvent(QCloseEvent *event)
{
    // Nothing is asked when the name was refused or the text is unchanged.
    if (!m_name.isEmpty() && Text1->document()->isModified()) {
        const int answer = MsgBox(QStringLiteral("Dipnottaki Değişiklikler Kaydedilsin mi ?"),
                                  vbQuestion | vbYesNoCancel, QStringLiteral("Tarvena"));
        // Cancel, or Yes followed by a failed save, keeps the window open with its text. No closes
        // and drops the changes.
        if (answer == vbCancel || (answer == vbYes && !SaveNotes())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
