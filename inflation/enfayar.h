// enfayar: "Enflasyon Parametreleri", the stock method and the automatic
// depreciation switch of the one enfpar row. " Tamam" (or F5) saves and
// closes; " Vazgeç" (or Esc) closes without saving. A save that fails is
// told and the window stays open with the user's choice.
//
// Not here: reading and writing the row (inflation/InflationParameters.h).
#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;
class QPushButton;
class QRadioButton;

class enfayar : public QWidget {
    Q_OBJECT
public:
    explicit enfayar(QWidget *parent = nullptr);

    QRadioButton *OptionButton1[3] = {};
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *CommandButton1 = nullptr; // " Tamam"
    QPushButton *CommandButton2 = nullptr; // " Vazgeç"
    QFrame *Shape1[2] = {};

    // Stores the choice and closes; false (window open) when it failed.
    bool Save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
