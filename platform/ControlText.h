// How a control's text is drawn when the control cannot show it as set:
// dimmed while the control is out of use, smaller where its room is
// narrower than the text.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The text colour of a disabled control that keeps its own colours: the
// text halfway to the background, so it reads as out of use.
QColor DimmedText(const QColor &fore, const QColor &back);

// font made smaller, in half points down to 6 points, until text fits
// width pixels: a heading laid out for a narrower font stays whole.
QFont FontFittingWidth(const QFont &font, const QString &text, int width);

// The font the windows' controls are laid out for: their forms' "MS Sans
// Serif" of 8 points, shown as DejaVu Sans. The program sets it as the
// application's font, so a desktop's larger default cannot cut the
// labels of windows whose controls have fixed sizes.
QFont ProgramWindowFont();
