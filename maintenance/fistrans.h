// fistrans: the voucher transfer window, a child window of the main menu
// opened with one of four words in gParameter: "havuzdan" (import from
// the pool), "havuza" (export to the pool), "disketten" (import from a
// chosen header file), "diskete" (export to a chosen file). It lists the
// vouchers of the header file, or the company's vouchers picked in the
// selection panel, lets the user mark them, and on "Transfere Başla"
// exports or imports the marked ones, then closes.
//
// A row's Durum is empty or "<Seçili>". Rows keep their values in the
// cells (dates, amounts, the line record numbers of a header file), so the
// export and the import take the values, not the shown texts.
//
// Not here: the files, the export and the import
// (maintenance/VoucherTransfer.h).
#pragma once

#include "maintenance/VoucherTransfer.h"

#include <QWidget>

#include <array>
#include <cstdint>

class dclist;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class fistrans : public QWidget {
    Q_OBJECT
public:
    explicit fistrans(QWidget *parent = nullptr);
    ~fistrans() override;

    // 1 import from the pool, 2 export to the pool, 3 import from a chosen
    // file, 4 export to a chosen file, 0 none.
    int direction() const { return m_direction; }
    QString chosenPath() const { return m_chosenPath; }

    // Fills the list from a header file.
    void LoadTransferHeaders(const QString &path);
    // The selection query of the panel's ranges.
    void SelectVouchers();
    // Marking; each redraws the list.
    void ToggleRowMark(int16_t row);
    void MarkAllRows();
    void ClearMarks();
    void InvertMarks();
    // The add button: shows the selection panel.
    void ShowSelectionPanel();
    // The start button: by direction, then the window closes.
    void Start();
    void ExportVouchers(const QString &base);
    void ImportVouchers(const QString &base);

    std::array<QToolButton *, 4> Command1{};
    QPushButton *Command2 = nullptr;
    dclist *dclist1 = nullptr;
    QFrame *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    std::array<QLabel *, 5> Label2{};
    std::array<QComboBox *, 2> ComboBox1{};
    std::array<QLineEdit *, 2> TextBox1{};
    std::array<QLineEdit *, 2> TextBox2{};
    std::array<QFrame *, 2> Shape{}; // Shape1, Shape2

    static constexpr int kWidth = 775;  // 11625 twips
    static constexpr int kHeight = 414; // 6210 twips

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void listKey(int16_t &key, int16_t &shift, int16_t &row);
    void fillList(const QList<VoucherTransferHeader> &rows);
    QList<VoucherTransferHeader> markedRows() const;

    int m_direction = 0;
    QString m_chosenPath;
    bool m_selectionPending = false;
};
