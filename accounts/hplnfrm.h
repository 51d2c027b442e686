// hplnfrm: the account editor "Hesap Planı", a child window of the main
// menu. It shows one account of the chart at a time in a column of input
// fields, or the defaults of the account rules for a code not yet in the
// chart; saves it, deletes it, steps through the chart, and lists below
// the accounts whose code begins with the code field's text.
//
// The fields belong to one code, the last code: the one for which they
// were last loaded or given defaults. A save of any other code first
// loads that code and writes nothing, so an account is never overwritten
// with the fields of another. The reading, saving and deleting are in
// accounts/AccountEditor.h.
//
// Not here: the account picker (Muhpen) and the country picker (ulkefrm),
// opened through the window registry when they are registered.
#pragma once

#include "accounts/AccountEditor.h"
#include "controls/FocusWatch.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class dclist;
class QComboBox;
class QPushButton;
class QToolButton;
class xtext;

class hplnfrm : public QWidget {
    Q_OBJECT
public:
    explicit hplnfrm(QWidget *parent = nullptr);
    ~hplnfrm() override;

    // The code for which the fields were last filled.
    QString lastCode() const { return m_lastCode; }

    std::array<xtext *, 17> xtext1{};
    std::array<QComboBox *, 1> ComboBox1{};
    QToolButton *Command1 = nullptr; // country picker
    QToolButton *Command2 = nullptr; // account picker
    QToolButton *image1 = nullptr, *image2 = nullptr, *image3 = nullptr, *image4 = nullptr;
    QPushButton *CommandButton1 = nullptr; // Sil
    QPushButton *CommandButton2 = nullptr; // Kaydet
    dclist *dclist1 = nullptr;

    void Kaydet_Click();
    void Sil_Click();

private:
    void fillList();                 // the list for the code field's text
    void codeLeft();                 // leaving the code field
    void loadFields(const AccountFields &a);
    void showDefaults(const QString &code);
    void clearFields();              // fields 1 to 16, "Yok"
    AccountFields fieldsShown() const;
    void stepTo(int how);            // 0 first, 1 previous, 2 next, 3 last
    void putCode(const QString &code);
    void rowChanged(int16_t row);
    void nameChanged();
    void pickAccount();
    void pickCountry();
    void fieldKey(int16_t &key, int16_t &shift);
    void focusChanged(QWidget *old, QWidget *now);

    QString m_lastCode;
    // The account as read when its fields were shown; none for a new code.
    std::optional<AccountImage> m_shown;
    bool m_listFollowsCode = true;
    bool m_filling = false;
    bool m_inCodeField = false;
    bool m_settingFields = false; // the window itself fills the fields
    FocusWatch m_focusWatch; // last: undone before the other members go
};
