// The database update window: shows the program's and the file's
// database version, offers the upgrade steps the file has not passed and
// applies the ticked ones (core/DatabaseUpdate.h). The fields and the new
// version are stored together or not at all, and the message says what
// happened; a step that cannot be applied ends the program, as the file
// may be in use by another version of it.
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class xtext;

class mupdate : public QDialog {
public:
    explicit mupdate(QWidget *owner = nullptr);

    void Tamam_Click();

    std::array<xtext *, 2> xtext1{};       // program, file version
    std::array<QCheckBox *, 3> CheckBox1{}; // steps 1..3
    QPushButton *CommandButton1 = nullptr; // Tamam
    QPushButton *CommandButton2 = nullptr; // Vazgeç

private:
    float m_fileVersion = 0;
};
