// hifis: the quick voucher entry "Hızlı Fiş Girişi". A voucher is typed as
// a table: one row per transaction, one amount column per account of the
// chosen quick-voucher type (headed "B-" or "A-" and the account), and,
// for a type with counter accounts, the row's counter account and amount.
// Entering the grid checks the header (number, date, fiscal year, a
// voucher already under that number); F5 posts the stored rows and
// proposes the next voucher.
//
// Two states: the header (its boxes enabled, the grid closed) and the
// entry (the boxes disabled, the grid open), entered when the header
// check passes and left by F5, by Esc with Yes, or by closing.
//
// Not here: the types (QuickVoucherTypes.h) and the posting
// (QuickPosting.h); the pickers and the VAT calculator, opened by name.
#pragma once

#include "controls/FocusWatch.h"
#include "platform/Currency.h"
#include "vouchers/QuickPosting.h"
#include "vouchers/QuickVoucherTypes.h"

#include <QWidget>

#include <array>
#include <cstdint>

class dclist;
class QComboBox;
class QLabel;
class QLineEdit;

class hifis : public QWidget {
    Q_OBJECT
public:
    explicit hifis(QWidget *parent = nullptr);

    QComboBox *ComboBox1 = nullptr; // voucher type
    QLineEdit *TextBox1 = nullptr;  // voucher number (a NumberTextBox typed up to 99999)
    QLineEdit *TextBox2 = nullptr;  // date (a DateTextBox)
    QComboBox *ComboBox2 = nullptr; // quick-voucher type
    dclist *dclist1 = nullptr;
    std::array<QLabel *, 9> Label1{}; // 7 counter account, 8 row balance
    std::array<QLabel *, 3> Label2{}; // 2 debit, 1 credit, 0 balance

    bool entryInProgress() const { return m_entry; }
    const QuickVoucherTypes &types() const { return m_types; }

    // F5: posts the stored rows and starts a new voucher.
    void SaveQuickVoucher();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildQuickGrid(int type);
    void CheckQuickHeader();
    void ShowRowBalance(int16_t column);
    void checkCounterAccount(int16_t column, const QString &key, QString &txt);
    void showCounterAccount(int16_t row);
    void CheckQuickRow(int16_t row);
    void ComputeQuickTotals();
    void gridKey(int16_t &key, int16_t &shift, int16_t &row);
    void vatSplit();
    void leaveEntry();
    void startNewVoucher();
    void setHeaderEnabled(bool on);
    const QuickVoucherType &chosenType() const;
    QuickGrid grid() const;
    // A row's debit and credit from its amount columns and its counter
    // amount; from the cell buffer (current) or the stored cells of row.
    void rowSums(int16_t row, Currency *debit, Currency *credit, Currency *counter) const;

    QuickVoucherTypes m_types;
    bool m_typesRead = false;
    bool m_entry = false;          // entry in progress
    bool m_armed = false;          // the header check may run
    // The voucher the user agreed to add to, as read when asked.
    std::optional<VoucherHeader> m_existing;
    bool m_gridFocused = false;
    Currency m_debit, m_credit;    // the voucher's totals as shown
    FocusWatch m_focusWatch; // last: undone before the other members go
};
