// fis: the voucher window "Yevmiye Kayıtları", where the journal vouchers
// are typed, opened, corrected and deleted. A window holds at most one
// open voucher; several windows may be open at once, each with its own.
// The header fields (type, number, date) pick the voucher; entering the
// grid checks the date and opens it; each finished row of the grid is
// written with the header at once; F5 or Esc closes the voucher and the
// window proposes the next number. While the month locked now does not
// allow the voucher's date, nothing of it is written or deleted and it
// stays open until the window closes.
//
// All database work is in vouchers/VoucherEditor.h; this class answers
// the controls and the grid's events and shows the messages.
//
// Not here: the voucher picker, the account lines window, the monthly
// account summary, the automatic calculations and the VAT calculator,
// opened by name through the window registry when they are registered;
// the control printout of F8 (vouchers/VoucherControlPrintJob.h).
#pragma once

#include "controls/FocusWatch.h"
#include "vouchers/VoucherEditor.h"
#include "vouchers/VoucherControlPrint.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class dclist;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

class fis : public QWidget {
    Q_OBJECT
public:
    explicit fis(QWidget *parent = nullptr);
    ~fis() override;

    QComboBox *ComboBox1 = nullptr;  // type
    QLineEdit *TextBox1 = nullptr;   // number
    QToolButton *Command1 = nullptr; // voucher picker
    QLineEdit *TextBox2 = nullptr;   // date
    QLabel *Label10 = nullptr;       // weekday
    QLabel *Label14 = nullptr;       // month
    QLabel *Label11 = nullptr;       // journal number
    QToolButton *Image1 = nullptr;   // description
    QToolButton *Image2 = nullptr;   // password
    QFrame *Picture1 = nullptr;      // description panel
    QLineEdit *Text1 = nullptr;      // description
    dclist *dclist1 = nullptr;
    std::array<QLabel *, 14> Label1{};
    QLabel *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr,
           *Label7 = nullptr;
    QLabel *Lsirano = nullptr;
    QLabel *Label8 = nullptr, *Label9 = nullptr, *Lbakiye = nullptr, *Lfisbak = nullptr;

    // The open voucher, for the window's owner and tests.
    bool voucherOpen() const { return m_open; }
    const OpenVoucherState &voucher() const { return m_voucher; }

    // F8's sheet: the grid's rows; every stored line when the grid could
    // not hold them all.
    VoucherControlSheet controlSheet() const;

    void OpenVoucher();
    // False when the voucher stays open (an unbalanced voucher kept).
    bool CloseVoucher(bool windowClosing);
    void PickVoucher();
    void PickVoucherFromLedger();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void gridEntered();
    void numberChanged();
    void showDateLabels(const QDate &date);
    void setHeaderEnabled(bool on);
    // Shows lines, read with the voucher, in the grid with an empty row
    // for the next line after them; debit and credit, their exact sums,
    // become the totals. Reads nothing.
    void showVoucherLines(const std::vector<VoucherLine> &lines, const Currency &debit,
                          const Currency &credit);
    // Fills grid row r with line l.
    void showLineRow(int16_t r, const VoucherLine &l);
    // Shows l as a new grid row at position at, the rows from there on one
    // place down, and keeps an empty row for the next line at the end.
    void insertLineRow(int16_t at, const VoucherLine &l);
    void showVoucherTotals();
    void showAccountSummary(const QString &typed);
    void rowEntered(int16_t row);
    void validateCell(int16_t col, const QString &key, QString &txt);
    void validateAccount(QString &txt);
    void saveRow(int16_t row);
    void deleteRow(int16_t row);
    void gridKey(int16_t &key, int16_t &shift, int16_t &row);
    bool deleteWholeVoucher(); // false: the voucher stays open
    // Opens the voucher of m_typedNumber as stored (no header: a new
    // voucher of date), read before any question is asked; a password
    // equal to passwordPassed is not asked again.
    void openHeader(const StoredVoucher &stored, const QDate &date, const QString &passwordPassed);
    // A row typed into the grid whose save was refused: its cells as
    // typed, which of them differ from the row as shown before (typed
    // there), the line it was typed over (empty: a new line) and the VAT
    // split pending on it.
    struct TypedRow {
        QStringList cells;
        QList<bool> changed;
        QString reference;
        std::optional<PendingVat> vat;
    };
    // Another computer changed or removed the voucher: says so (a deletion
    // when deleting) and shows the voucher as stored now, with what was
    // typed and not stored (typed, and the description and password) left
    // where it was typed. False for any other outcome.
    bool writeConflict(const VoucherWriteResult &r, bool deleting, const TypedRow *typed = nullptr);
    void showStoredVoucher(const TypedRow *typed);
    // Puts typed back into the grid, unsaved, as the current row: the cells
    // typed over the row of its line as stored now when that is shown (a
    // cell another computer changed and this window did not keeps the new
    // value), else the whole row on the row for the next line.
    void putBackTypedRow(const TypedRow &typed);
    void editDescription();
    void editPassword();
    void vatSplit();
    void putAmount(const QString &column, Currency amount);
    bool headerKey(QObject *box, int key, Qt::KeyboardModifiers mods, const QString &text);
    void headerWriteMessage(const VoucherWriteResult &r);
    // Nothing was written for a reason of the voucher's own (the month
    // locked now does not allow its date, or a line's amount is no
    // amount): says so. False for any other outcome.
    bool writeRefused(const VoucherWriteResult &r) const;
    std::optional<Currency> cellAmount(const QString &key) const; // nullopt: beyond the range
    // The amount in the cell being edited; beyond the range it says so.
    std::optional<Currency> editedAmount() const;
    bool pickInto(const QString &window, const QString &mode, const QString &param);
    int amountColumn(bool credit) const;

    OpenVoucherState m_voucher;
    bool m_open = false;
    int32_t m_typedNumber = 0;
    bool m_messageGuard = false;
    bool m_gridWasFocused = false;
    Currency m_rememberedDebit, m_rememberedCredit;
    int16_t m_currentRow = -1;
    bool m_passwordTyped = false; // set with Ctrl+P since the voucher opened
    std::optional<PendingVat> m_pendingVat;
    int16_t m_pendingVatRow = -1;
    int32_t m_linesNotShown = 0; // stored lines the full grid refused
    Currency m_accountBalance; // the account's lines, debit less credit, read once
    bool m_closing = false;
    FocusWatch m_focusWatch; // last: undone before the other members go
};
