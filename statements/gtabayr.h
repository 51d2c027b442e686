// gtabayr: the income-statement settings "Gelir Tablosu Ayarları": the
// three-digit accounts 600 to 699 with their line types, changed row by
// row (each finished row is written to the chart at once) or reset to
// the default classification. A child window of the statements menu, and
// modal from the income statement window.
//
// Not here: the types and the writing (statements/IncomeLineTypes.h).
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class dclist;
class QLabel;
class QListWidget;
class QPushButton;

class gtabayr : public QWidget {
    Q_OBJECT
public:
    explicit gtabayr(QWidget *parent = nullptr);

    dclist *dclist1 = nullptr;
    QListWidget *List1 = nullptr;
    std::array<QLabel *, 1> Label1{};
    QPushButton *CommandButton3 = nullptr; // Varsayılan
    QPushButton *CommandButton1 = nullptr; // Tamam

    void LoadIncomeLineTypes();

private:
    void columnEntered(int16_t column);
    void checkCell(int16_t column, const QString &key, QString &text);
    void rowChanged(int16_t row);
    void saveRow(int16_t row);
    void resetTypes();
};
