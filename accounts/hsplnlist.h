// hsplnlist: the chart list "Hesap Planı Listesi", a child window of the
// main menu. It lists the accounts between a start and an end code, all
// of them or those of one level, and prints the listed accounts (F8,
// after the print dialog) or sends them to a new workbook (F6) through
// its report printer. It changes nothing.
//
// The list is filled when it receives the focus after a bound or the
// level choice changed (the bounds are then formatted as account codes
// and written back into their boxes); printing and the workbook take the
// rows the list was filled with, so a change not yet applied is not
// printed, and rows past what the list can hold are printed too.
//
// Not here: the query and the printout's columns (accounts/ChartList.h).
#pragma once

#include "accounts/ChartList.h"
#include "controls/FocusWatch.h"

#include <QWidget>

#include <array>
#include <cstdint>

class dclist;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class wprint;

class hsplnlist : public QWidget {
    Q_OBJECT
public:
    explicit hsplnlist(QWidget *parent = nullptr);
    ~hsplnlist() override;

    std::array<QLabel *, 2> Label1{};
    QLineEdit *TextBox1 = nullptr; // start code
    QLineEdit *TextBox2 = nullptr; // end code
    std::array<QToolButton *, 2> Command1{}; // account pickers for the bounds
    std::array<QRadioButton *, 4> OptionButton1{};
    QToolButton *Command4 = nullptr; // workbook
    QToolButton *Command3 = nullptr; // printer
    dclist *dclist1 = nullptr;
    wprint *wprint1 = nullptr;

    // The bounds last applied to the list, formatted.
    QString appliedStart() const { return m_start; }
    QString appliedEnd() const { return m_end; }

    // Fills the list from the bounds and the level choice.
    void FillChartList();
    // Prints the listed rows on the printer (target 1, after the print
    // dialog) or into a new workbook (target 4).
    void OutputChartList(int32_t target);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void pickBound(int which);
    void markForRefresh();
    void onFocusChanged(QWidget *old, QWidget *now);

    QString m_start, m_end;
    QList<ChartListRow> m_rows; // the rows of the last fill, all of them
    bool m_refreshPending = false;
    bool m_writingBounds = false; // the window writes the formatted bounds back
    bool m_listHasFocus = false;
    bool m_placed = false;
    FocusWatch m_focusWatch; // last: undone before the other members go
};
