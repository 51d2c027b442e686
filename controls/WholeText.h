// A number the window itself puts into a text box with a length limit: the
// next voucher number, the lowest or highest one stored, a number chosen in
// the voucher picker. QLineEdit cuts a longer text to its limit without a
// word, so voucher 100000 put into a box of five characters read "10000",
// another voucher. The limit bounds what the user types; what the window
// puts in shows whole, as the voucher window's own number box takes any
// voucher number.
//
// Not here: what a window types into its boxes (NumberTextBox.h,
// DateEntryBox.h), or whether the number is one it accepts.
#pragma once

#include <QString>

class QLineEdit;

// box shows text whole: its length limit is raised to the text's length
// first when the text is longer, and left as it is otherwise.
void SetWholeText(QLineEdit *box, const QString &text);
