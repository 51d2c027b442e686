// ydefter: the journal book options window "Yevmiye (Günlük) Defter".
// The user chooses the range (by voucher number, date or journal number)
// and the form of the journal; the window checks the range, sets the
// journal's print settings, shows the print settings dialog and, once it
// is confirmed, builds the book into a new book window (BuildJournalBook).
//
// One instance; its values stay between builds. Every build opens another
// book window; a build that fails leaves none.
//
// Not here: the selection (BookSelection.h), the pages (JournalBook.h),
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

class ydefter : public QWidget {
    Q_OBJECT
public:
    explicit ydefter(QWidget *parent = nullptr);
    ~ydefter() override;

    std::array<QLabel *, 6> Label2{};       // heads, row labels and the notice Label2(2)
    QComboBox *ComboBox1 = nullptr;         // "Liste Şekli"
    std::array<xtext *, 6> xtext1{};        // voucher numbers, dates, journal numbers
    std::array<QPushButton *, 2> Command1{}; // voucher pickers
    QPushButton *Command4 = nullptr;        // build (F8)
    std::array<QCheckBox *, 3> CheckBox1{};
    QFrame *Frame1 = nullptr;

    // Command4, F7, F8: checks the range, then the print settings, then
    // builds. The book window of the last build, or nullptr.
    void PrintBook();
    // The build, after a confirmed print settings dialog. The new book
    // window, or nullptr when nothing could be built.
    yevrap *BuildJournalBook();
    yevrap *lastBook() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pickVoucher(int box);
    bool checkRange();

    QPointer<QWidget> m_lastBook;
};
