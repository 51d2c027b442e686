// enfhaz: the preparation worksheet "Gerçek Yöntemi ile Hazırlık" of the
// inflation adjustment by the real method. One grid row per item (account,
// date, amount, coefficient, adjusted amount, and hidden cells for the
// R.O.F.M., stock-turnover and depreciation figures), each row stored in
// enf as kind 0 when it is completed; the two period dates at the top; the
// stock-turnover panel Picture1 and the R.O.F.M. panel Picture2 over the
// grid; the workbook list (Command5) and the carry-over from the previous
// period's company (Command7).
//
// Not here: the arithmetic (inflation/WorksheetFormulas.h) and the records
// (inflation/WorksheetRows.h), which this window calls.
#pragma once

#include "controls/FocusWatch.h"
#include "inflation/WorksheetRows.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class dclist;
class excelkont;
class xtext;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

class enfhaz : public QWidget {
    Q_OBJECT
public:
    explicit enfhaz(QWidget *parent = nullptr);
    ~enfhaz() override;

    dclist *dclist1 = nullptr;
    std::array<xtext *, 10> xtext1{}; // 0-2 stock panel, 3-7 R.O.F.M. panel, 8-9 period dates
    std::array<QLabel *, 2> Label1{};  // panel headers
    std::array<QLabel *, 14> Label2{}; // panel captions
    std::array<QLabel *, 5> Label3{};  // R.O.F.M. value labels
    std::array<QLabel *, 2> Label4{};  // period captions
    QFrame *Picture1 = nullptr;        // "Stok Devir Hızı"
    QFrame *Picture2 = nullptr;        // "R.O.F.M. Uygulaması"
    QComboBox *ComboBox1 = nullptr;
    QPushButton *Command1 = nullptr;   // stock panel "Tamam"
    QPushButton *Command2 = nullptr;   // stock panel "Vazgeç"
    QPushButton *Command3 = nullptr;   // R.O.F.M. panel "Vazgeç"
    QPushButton *Command4 = nullptr;   // R.O.F.M. panel "Tamam"
    QPushButton *Command5 = nullptr;   // workbook list
    QPushButton *Command6 = nullptr;   // print (disabled)
    QPushButton *Command7 = nullptr;   // carry-over
    excelkont *excelkont1 = nullptr;

    // Window state.
    double ValuationIndex = 0;
    double RowCoefficient = 0;
    uint8_t StockMethod = 0;
    bool DepreciationOn = true;
    bool PeriodChecked = false;

    // Fills the grid from enf (rows of kind 0) with the empty entry row
    // last, and moves to it.
    void LoadWorksheetRows();
    // The column-2 panel logic for the current row.
    void OpenPanelForRow();
    void ConfirmStockTurnover();
    void SetRofmMethod(int index);
    // The live figures after leaving box `box` (3 to 7).
    void ShowRofmFigures(int box);
    void ConfirmRofm();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanels();
    void alignCaptions();
    void periodCheck();
    void checkCell(int16_t column, const QString &key, QString &text);
    void checkAccountCell(const QString &text);
    void checkDateCell(const QString &text);
    void columnEntered(int16_t column);
    void gridKey(int16_t &key, int16_t &shift, int16_t &row);
    void boxKey(int index, int16_t &key, int16_t &shift);
    void saveRow(int16_t row);
    void deleteRow(int16_t row);
    void deleteAllRows();
    void cancelPanel(QFrame *panel);
    void focusChanged(QWidget *old, QWidget *now);
    void sendToWorkbook();
    void carryOver();
    bool storedRowsShown() const;

    bool m_gridFocused = false;
    bool m_goToEntryRow = false;
    QString m_checkedValuation;  // the period dates of the last check that
    QString m_checkedPrevious;   // succeeded (at first those of the load)
    std::vector<WorksheetRow> m_rowsNotShown; // stored rows past what the list holds
    FocusWatch m_focusWatch; // last: undone before the other members go
};
