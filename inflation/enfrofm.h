// enfrofm and enfamor: the twin windows of the account lists under the
// R.O.F.M. rule and under depreciation. A completed row is stored at once;
// Delete removes a stored code, " Tümünü Sil" the whole list, and
// " Varsayılan" replaces it by the codes posted under the list's prefixes.
//
// Not here: the tables, prefixes and writers
// (inflation/InflationAccountLists.h).
#pragma once

#include "inflation/InflationAccountLists.h"

#include <QWidget>

#include <cstdint>

class dclist;
class QPushButton;

class AccountListWindow : public QWidget {
    Q_OBJECT
public:
    AccountListKind kind() const { return m_kind; }

    dclist *dclist1 = nullptr;
    QPushButton *CommandButton1 = nullptr; // " Varsayılan"
    QPushButton *CommandButton2 = nullptr; // " Tümünü Sil"

    // Rebuilds the list from the table, in code order, with one empty row
    // for new input.
    void FillAccountList();

protected:
    AccountListWindow(AccountListKind kind, QWidget *parent);

private:
    void checkCell(int16_t column, const QString &key, QString &text);
    void keyDown(int16_t &key, int16_t &shift, int16_t &row);
    void saveRow(int16_t row);
    void deleteRow(int16_t row);
    void clearAll();
    void loadDefaults();

    AccountListKind m_kind;
};

// "R.O.F.M. Uygulanacak Hesaplar": table enfrofm.
class enfrofm : public AccountListWindow {
    Q_OBJECT
public:
    explicit enfrofm(QWidget *parent = nullptr);
};

// "Amortisman Uygulanacak Enflasyona Tabi Hesaplar": table enfamor.
class enfamor : public AccountListWindow {
    Q_OBJECT
public:
    explicit enfamor(QWidget *parent = nullptr);
};
