// The folder settings window `yapi`: shows the data folder and the
// program folder and stores changed ones in the registry values that
// start-up reads ("DataPath", "PrgPath"). The running program keeps its
// folders; the new ones take effect at the next start.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class xtext;

class yapi : public QDialog {
    Q_OBJECT
public:
    explicit yapi(QWidget *parent = nullptr);

    QLabel *Label1[2];
    xtext *xtext1[2];       // data folder, program folder
    QPushButton *Command1;  // browses for the data folder
    QPushButton *Command2;  // browses for the program folder
    QPushButton *CommandButton2; // " Tamam"
    QPushButton *CommandButton1; // " Vazgeç"

    void Command1_Click();
    void Command2_Click();
    void CommandButton2_Click();

private:
    void browse(int box);
};
