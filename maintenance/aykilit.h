// aykilit: the month lock "Ay Kilidi", a small modal window. It shows the
// locked month (gLockedMonth; "Yok" for none) and on "Tamam" stores the
// chosen one under "KILITAY" in the company's firma.ini and then in
// gLockedMonth, so the voucher window takes only dates of that month from
// then on. A write that fails is reported and changes neither; a write
// that is in place but whose folder could not be synced changes both and
// warns that a power cut may still undo it.
#pragma once

#include "platform/SafeFile.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;

// The thirteen entries of the list: "Yok", "Ocak" ... "Aralık"; the
// position is the month.
QStringList LockedMonthNames();

// Writes month (0 none, 1 to 12) as "KILITAY" into section "Parametreler"
// of the open company's firma.ini and, when that worked, into
// gLockedMonth. False, changing neither, when the file could not be
// written, or could not be read (*unreadable true): a file this user
// cannot read is never replaced by one holding only the month. *outcome
// tells a write that is in place but not durable (NotDurable) from a
// durable one.
bool StoreLockedMonth(uint8_t month, durable::Outcome *outcome = nullptr,
                      bool *unreadable = nullptr);

class aykilit : public QDialog {
    Q_OBJECT
public:
    explicit aykilit(QWidget *parent = nullptr);

    // "Tamam": stores the chosen month and closes; after a failed write
    // the window says so and stays open.
    void Tamam();

    std::array<QLabel *, 1> Label1{};
    QComboBox *ComboBox1 = nullptr;
    QPushButton *CommandButton1 = nullptr; // "Tamam"
    QPushButton *CommandButton2 = nullptr; // "Vazgeç"
};
