// The shortcut editor `kyol`: makes a new desktop shortcut (mode "yeni",
// for the provisional shortcut the desktop has just appended) or changes
// an existing one (mode "eski", for the shortcut at gShortcutIndex), and
// writes its file. The label on the desktop follows the typed name while
// the editor is open; closing without saving removes the provisional
// shortcut or gives the edited one back its label and picture. A
// shortcut whose file is there but cannot be read is told, with the
// system's reason, and the editor does not open.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ShortcutDesktop;

class kyol : public QDialog {
    Q_OBJECT
public:
    explicit kyol(QWidget *parent = nullptr);

    QComboBox *Combo1;
    QLineEdit *Text1; // name
    QLineEdit *Text2; // icon file
    QLineEdit *Text3; // parameter
    QLabel *Image1;
    QPushButton *Command3; // "İcon Seç"
    QPushButton *Command2; // "Vazgeç"
    QPushButton *Command1; // "Tamam"

    void Command1_Click();
    void Command3_Click();
    void done(int result) override;

private:
    ShortcutDesktop *m_desk = nullptr;
    int m_position = -1;    // the shortcut being made or edited
    bool m_editMode = false;
    QString m_fileName;     // edit mode: the shortcut's file at opening
    QString m_oldLabel;
    QPixmap m_oldPicture;
    // The "prg" of the edited shortcut's file when it names no program of
    // the list (only a file edited by hand holds one): the list then shows
    // none, and saving without choosing one keeps it.
    QString m_unlistedPrg;
    bool m_closed = false;
};
