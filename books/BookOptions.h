// What the two book option windows (ydefter, ykebir) share: the ends of
// the vouchers in journal-number order for their range defaults, the
// book window a build opens, how a build that fails is reported and
// leaves no window behind, and the controls both build alike.
#pragma once

#include "books/BookSelection.h"

#include <QDate>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class xtext;
class yevrap;

// The first and last voucher in journal-number order.
struct JournalOrderEnds {
    bool any = false;
    int32_t firstFisno = 0, lastFisno = 0;
    int32_t firstYevno = 0, lastYevno = 0;
    QDate firstDate, lastDate;
};
SelectionResult ReadJournalOrderEnds(DatabaseHandle &database, JournalOrderEnds &ends);

// Shows the message of a selection that did not finish.
void ReportSelectionFailure(SelectionResult result);

// Opens a new book window over the main window and, with graphic
// printing, sets the page length to the lines its line-output control
// fits on the current printer's page, the measure its print uses.
yevrap *OpenBookWindow();

// Ends a build: when it failed, or the book could not be stored whole,
// says so and closes the window (nothing half built stays on screen);
// otherwise shows the book from its first page, maximized. True when the
// book is shown.
bool FinishBookWindow(yevrap *window, SelectionResult result);

// The number in a number box's text; 0 when it holds none.
int64_t BoxNumber(const QString &text);
// The date of a date box's text ("dd.MM.yyyy"); invalid when it holds none.
QDate BoxDate(const QString &text);

// The controls both option windows build alike. `window` owns them and
// filters the keys of the combo box and check boxes; `top` is the y of the
// first row, so one window can place them lower than the other.

// The fixed-size window frame, its name and caption.
void SetUpBookOptionsWindow(QWidget *window, const QString &name, const QString &title, QSize size);
// Label2(i), stored in labels[i].
QLabel *AddBookLabel(QWidget *window, std::span<QLabel *> labels, int i, const QString &text,
                     const QRect &at);
// "Liste Şekli" and its combo box ComboBox1 on the row at `top`, then the
// column heads Label2(0) "Başlangıç" and Label2(1) "Bitiş" 30 below.
QComboBox *AddListShape(QWidget *window, std::span<QLabel *> labels, int top);

enum class RangeBoxKind { Code, Date, Number };
// xtext1(i) in the two-column grid of range boxes starting at `top`. F2 in
// the first two boxes calls pick(i), F7/F8 print(), Esc closes the window.
xtext *AddRangeBox(QWidget *window, int i, RangeBoxKind kind, int top,
                   const std::function<void(int)> &pick, const std::function<void()> &print);
// The two pick buttons Command1(i) beside the first two range boxes.
void AddPickButtons(QWidget *window, std::span<QPushButton *, 2> buttons, int top,
                    const std::function<void(int)> &pick);
// Frame1 around the check boxes CheckBox1(i) captioned `captions`.
void AddCheckFrame(QWidget *window, QFrame *&frame, std::span<QCheckBox *> checks,
                   std::span<const char16_t *const> captions, int top);
// The print button Command4 ("F8").
QPushButton *AddPrintButton(QWidget *window, int top, const std::function<void()> &print);
// Tab order: the combo box, the range boxes, the check boxes, the print button.
void SetBookTabOrder(QComboBox *combo, std::span<xtext *const> boxes,
                     std::span<QCheckBox *const> checks, QPushButton *print);
// Fills the number and date boxes with the ends of the vouchers in
// journal-number order; each pair starts at the box index given.
void ShowJournalOrderEnds(std::span<xtext *const> boxes, int fisnoAt, int dateAt, int yevnoAt);
// The print settings a book starts from, with its printed title.
void SetBookPrintSettings(const QString &title);
