// The check that a window's texts fit their controls: every label,
// button, check box, option button, group box title, list heading and
// list cell shown in the window is measured with its own font
// (QFontMetrics::horizontalAdvance) against the room the control gives
// it. The screenshot tests run it over every window of the program.
#pragma once

#include <QStringList>

class QWidget;

// One line per text that does not fit, naming the control, the text, the
// width it needs and the width it has; empty when everything fits. Hidden
// controls, word-wrapped labels and pictures are left out.
QStringList TextsThatDoNotFit(const QWidget *window);
