// ykebir: the general ledger options window "Kebir (Büyük) Defter". The
// user chooses the accounts, the period (by date, voucher number or
// journal number) and the form of the ledger; the window checks them,
// sets the ledger's print settings, shows the print settings dialog and,
// once it is confirmed, builds the book into a new book window captioned
// "Kebir Defteri" (BuildLedgerBook).
//
// One instance; its values stay between builds. Every build opens another
// book window; a build that fails leaves none.
//
// Not here: the selection (BookSelection.h), the pages (LedgerBook.h),
// the book window (yevrap.h).
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class xtext;
class yevrap;

class ykebir : public QWidget {
    Q_OBJECT
public:
    explicit ykebir(QWidget *parent = nullptr);
    ~ykebir() override;

    std::array<QLabel *, 6> Label2{};       // heads and row labels
    QComboBox *ComboBox1 = nullptr;         // "Liste Şekli"
    std::array<xtext *, 8> xtext1{};        // codes, dates, voucher numbers, journal numbers
    std::array<QPushButton *, 2> Command1{}; // account pickers
    QPushButton *Command4 = nullptr;        // build (F8)
    std::array<QCheckBox *, 4> CheckBox1{};
    QFrame *Frame1 = nullptr;

    // Command4, F7, F8: checks the range, then the print settings, then
    // builds. The book window of the last build, or nullptr.
    void PrintBook();
    // The build, after a confirmed print settings dialog. The new book
    // window, or nullptr when nothing could be built.
    yevrap *BuildLedgerBook();
    yevrap *lastBook() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pickAccount(int box);
    bool checkRange();

    QPointer<QWidget> m_lastBook;
};
