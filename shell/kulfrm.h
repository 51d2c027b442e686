// The users window: adds a user of the open company, changes a user's
// password and deletes a user, in table kullan through gKullanRs. There
// are no rights: whoever knows a user's password may change or delete
// that user. Names are stored in Turkish capitals, passwords as the salted
// hash of their capitals (HashPassword) and checked with CheckPassword.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QLineEdit;
class QPushButton;
class dclist;

class kulfrm : public QDialog {
public:
    explicit kulfrm(QWidget *owner = nullptr);

    void FillUserList();
    void ClearUserBoxes();
    void Kaydet_Click();
    void Sil_Click();

    dclist *dclist1 = nullptr;
    // User name, current password, new password, control password.
    std::array<QLineEdit *, 4> Text1{};
    QPushButton *Command1 = nullptr; // Kaydet
    QPushButton *Command2 = nullptr; // Sil

private:
    void boxChanged();
    void rowChanged(int16_t row);
    // After a message or a success of "Kaydet": closes unless Yes.
    void askToContinue();
};
