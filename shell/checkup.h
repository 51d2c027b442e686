// The rounding check: walks every voucher line of the open company and
// corrects the amounts that carry more decimals than the company's
// amount decimals allow, asking line by line or correcting all; the REAL
// lines of a voucher take shares of its whole amounts worked out once for
// all of them. Each correction stores the line with its voucher's totals
// (core/RoundingCheck.h); a correction that cannot be stored is reported
// and the closing message says that not all were made, naming each voucher
// whose amounts could not be made whole (WholeAmountsRefusal).
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class checkup : public QDialog {
public:
    explicit checkup(QWidget *owner = nullptr);

    // " Tamam": the check, to the last line; the window closes after it.
    void Tamam_Click();

    QLabel *Banner = nullptr;
    QLabel *Kod = nullptr;      // Hesap Kodu
    QLabel *FisNo = nullptr;    // Fiş No
    QLabel *Ba = nullptr;       // B/A
    QLabel *Tutar = nullptr;    // stored amount
    QLabel *YeniTutar = nullptr; // rounded amount
    QCheckBox *Check1 = nullptr; // Tümünü Düzelt
    QPushButton *Command1 = nullptr; // Tamam
    QPushButton *Command2 = nullptr; // Vazgeç
};
