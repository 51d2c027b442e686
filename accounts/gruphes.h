// gruphes: the account-groups window "Hesap Grupları", a child window of
// the main menu in which the user edits the headings of the two-digit
// account groups. One list row per group with a heading; a completed row
// is written at once, Delete removes a group after asking, " Varsayılan"
// puts the 48 default headings back and " Tamam" (or Esc in the list)
// closes. Nothing is kept in the window: the file is the only store, and
// a write that fails is reported and the list shows the file again.
//
// Not here: the file and its rules (accounts/AccountGroups.h).
#pragma once

#include <QList>
#include <QWidget>

#include <cstdint>

struct AccountGroup;
class dclist;
class QPushButton;

class gruphes : public QWidget {
    Q_OBJECT
public:
    explicit gruphes(QWidget *parent = nullptr);

    dclist *dclist1 = nullptr;
    QPushButton *CommandButton1 = nullptr; // " Tamam"
    QPushButton *CommandButton2 = nullptr; // " Varsayılan"

    // Fills the list from the file, writing the defaults into an empty
    // section first.
    void loadList();

private:
    void showGroups(const QList<AccountGroup> &groups);
    void checkCell(int16_t column, const QString &key, QString &text);
    void saveRow(int16_t row);
    void deleteRow(int16_t row);
    void restoreDefaults();
};
