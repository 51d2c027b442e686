// The program dispatcher `RunProgram`: turns a program
// number, as a desktop shortcut stores it, into the window or action it
// stands for. Windows are opened through the window registry; a number
// whose window is not registered yet does nothing.
//
//   0  end the program         11  child mizansor
//   1  change company          12  child ydefter
//   2  child sirlist           13  child ykebir
//   3  child hesplan           14  child yblan "İşletme Özet Bilanço"
//   4  child hsplnlist         15  child yblan "İşletme Ayrıntılı Bilanço"
//   5  child icmal             16  child ygel "İşletme Özet Gelir Tablosu"
//   6  child muvpen "Xp"       17  child ygel "İşletme Ayrıntılı Gelir Tablosu"
//   7  child fis               18  child satmal
//   8  child hifis             19  child yansit
//   9  child fislist           20  child kapanis
//  10  child muavin, the       21  child devir
//      caller's parameter      -1  modal gorun, owned by the main window
//
// Any other number: "Program Bulunamadı".
#pragma once

#include <QString>

#include <cstdint>

// The window a program number opens ("" for 0, 1 and unknown numbers).
QString ProgramWindow(int16_t programNumber);
// The text under which the shortcut editor offers a program number
// (0 to 21; empty for any other).
QString ProgramName(int16_t programNumber);

void RunProgram(int16_t programNumber, const QString &parameter);
