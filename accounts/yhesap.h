// yhesap, the new-account dialog: a window that needs an account missing
// from the chart opens it modal with the proposed code in gParameter; the
// user completes the code and types the names and the unit; "Tamam" (F12)
// adds the account unless it exists (accounts/NewAccount.h) and answers
// its formatted code in gDialogResult. "Vazgeç", Esc and the close box
// answer the empty text, and so does a write that failed (after a
// message), so an opener never takes a code that is not in the chart.
//
// Not here: the rules of the new record (accounts/AccountRules.h).
#pragma once

#include "core/RecordAccess.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class xtext;

class yhesap : public QDialog {
public:
    explicit yhesap(QWidget *owner = nullptr);
    ~yhesap() override;

    // A dialog whose chart could not be opened closes at once.
    int exec() override;

    std::array<xtext *, 4> xtext1{}; // code, name, foreign name, unit
    std::array<QLabel *, 4> Label1{};
    QPushButton *Command1 = nullptr; // Tamam
    QPushButton *Command2 = nullptr; // Vazgeç

    void Command1_Click();
    void Command2_Click();

protected:
    void reject() override;

private:
    void codeChanged();
    void nameChanged();
    void pickAccount();
    void showAccountTexts();
    void keyDown(int16_t &key);

    RecordsetHandle m_hesplan; // held open while the dialog is loaded
    bool m_loadFailed = false;
};
