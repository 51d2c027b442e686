// yevrap: the book window. It holds one statutory book, a journal or a
// general ledger, built into its page view `ykoniz1` by the option window
// that opened it, shows the book's page count, and prints the book, all
// of it (" Tümünü Yaz") or from the start page on (" Sayfadan Yaz"), after
// asking. The start page follows the page of the line selected in the
// view. Several book windows may be open at once, each with its own book
// and its own line-output control `prnx1`.
//
// The window builds nothing and reads no parameter; the option windows
// set `Label1(1)`, `xtext1(0)`, the caption and the window state.
//
// Not here: the building (JournalBook.h, LedgerBook.h), the view
// (ykoniz.h), the printed layout (BookPrint.h).
#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class prnx;
class xtext;
class ykoniz;

class yevrap : public QWidget {
    Q_OBJECT
public:
    explicit yevrap(QWidget *parent = nullptr);
    ~yevrap() override;

    QFrame *Picture1 = nullptr;           // tool bar strip
    std::array<QLabel *, 3> Label1{};     // "Toplam Sayfa :", the count, "Başlangıç Sayfa :"
    QPushButton *CommandButton1 = nullptr; // " Tümünü Yaz"
    std::array<xtext *, 1> xtext1{};      // start page
    QPushButton *CommandButton2 = nullptr; // " Sayfadan Yaz"
    QCheckBox *Check1 = nullptr;          // "Zebra Liste"
    ykoniz *ykoniz1 = nullptr;
    prnx *prnx1 = nullptr;

    // Prints the book from the start page in xtext1(0), without asking.
    void printBook();

    // The designed size: the window's size when it is not maximized (a
    // desktop's frame around it takes its size from here).
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool confirmPrint();
};
