// yzcsetup: the print settings dialog " Yazıcı Ayarları". It shows the
// print settings record (PrintSettings.h) for editing, lets the user pick
// another printer, and writes every field back with "&Tamam"; "&Vazgeç"
// and the close box write nothing. gPrintConfirmed tells the caller which.
//
// A dialog is made for every showing. Callers either exec() it or use
// ShowPrintSettings, which shows it modal over its owner without a nested
// event loop and calls back once it has closed.
#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class yzcsetup : public QDialog {
    Q_OBJECT
public:
    explicit yzcsetup(QWidget *owner = nullptr);

    // The text shown while no printer can be named.
    static QString noPrinterText() { return QStringLiteral("Seçili Yazıcı Yok... Yazıcı Yükleyiniz."); }

private:
    void loadSettings();
    void applyModeRule();
    void choosePrinter();
    void confirm();

    QLabel *Label1;
    QRadioButton *Option1[2];
    QPushButton *Command1;
    QLineEdit *Text1;
    QCheckBox *Check1[4];
    QRadioButton *Option2[2];
    QComboBox *Combo1;
    QComboBox *Combo2;
    QPushButton *Command4;
    QPushButton *Command5;
};

// Shows the dialog modal over owner and calls done once it has closed;
// done reads gPrintConfirmed. Returns the dialog (deleted after done).
yzcsetup *ShowPrintSettings(QWidget *owner, std::function<void()> done);
