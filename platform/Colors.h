// Colours as the program's windows and files hold them, and Qt's QColor.
//
// A 32-bit colour keeps red in the low byte, then green and blue
// (0x00BBGGRR). With the high bit set (0x800000nn) it names the system
// colour nn instead, which here is taken from the application's palette.
// Every window and codec converts at its boundary with these two
// functions, so no other code shifts colour bytes.
#pragma once

#include <QColor>
#include <cstdint>

// The colour of a 32-bit value (a system colour when the high bit is set).
QColor colorFromOle(uint32_t value);

// The 32-bit value of a colour: 0x00BBGGRR (alpha dropped).
uint32_t oleFromColor(const QColor &color);

// The system colour of the given index (0 scroll bar ... 15 button face,
// up to 30), from the application's palette; black for an unknown index.
QColor systemColor(int index);
