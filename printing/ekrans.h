// The list window `ekrans`: a report grid `xgrid1` under a tool strip
// with a print and a workbook button. Its opener fills the grid and sets
// the caption; the window handles no keys of its own.
#pragma once

#include <QWidget>

class QPushButton;
class xgrid;

class ekrans : public QWidget {
    Q_OBJECT
public:
    explicit ekrans(QWidget *parent = nullptr);

    // The same as the print button: every page to the line printer.
    void dosyaziciyayazdir();

    static constexpr int kToolStripHeight = 29; // 435 twips

    QPushButton *Command1 = nullptr; // print
    QPushButton *Command2 = nullptr; // workbook
    xgrid *xgrid1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutGrid();
};
