// enfplan: "Enflasyona Tabi Hesaplar", the inflation account plan edited
// row by row (account, reflection account), or replaced whole by the
// default plan (" Varsayılan") or by the accounts of the opening vouchers
// ("Bilançodan"). A reflection account the chart lacks may be opened on
// the spot with the new-account dialog.
//
// Not here: the plan's rows, groups and writers (inflation/InflationPlan.h).
#pragma once

#include <QWidget>

#include <cstdint>

class dclist;
class QPushButton;

class enfplan : public QWidget {
    Q_OBJECT
public:
    explicit enfplan(QWidget *parent = nullptr);

    dclist *dclist1 = nullptr;
    QPushButton *CommandButton1 = nullptr; // " Varsayılan"
    QPushButton *CommandButton2 = nullptr; // "Bilançodan"

    // Rebuilds the list from the table, in code order, with one empty row
    // for new input.
    void FillPlanList();

private:
    void checkCell(int16_t column, const QString &key, QString &text);
    void keyDown(int16_t &key, int16_t &shift, int16_t &row);
    void saveRow(int16_t row);
    void deleteRow(int16_t row);
    void loadDefaultPlan();
    void loadOpeningVoucherPlan();
};
