// dipnotfrm: the notes editor of the financial statements, a plain text
// window of our own. It edits one notes file of the company folder in
// place, named by gParameter when it loads (a plain name; the balance
// sheet and the income statement open it through EditStatementNotes).
// The file is read and written whole in code page 1254 with CR LF line
// ends, as the notes files of the program are kept.
//
// "Kaydet" (or Ctrl+S) writes the file; Esc or "Kapat" closes, first
// asking whether unsaved changes are to be kept.
//
// Not here: the template copy and the name stored in firma.ini
// (statements/StatementNotes.h).
#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class dipnotfrm : public QWidget {
    Q_OBJECT
public:
    explicit dipnotfrm(QWidget *parent = nullptr);

    QPlainTextEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr; // Kaydet
    QPushButton *Command2 = nullptr; // Kapat

    // The notes file's name and path (empty when the name was refused).
    QString fileName() const { return m_name; }

    // Writes the text to the file; false, after a message, when a
    // character has no place in code page 1254 or the file cannot be
    // written (the file is then as it was).
    bool SaveNotes();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool loadNotes();

    QString m_name;
};
