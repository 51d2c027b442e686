// The colour record `ColorScheme`: the 42 colours every window takes when
// it loads, and its file `renk.dat` (one record at offset 0) in each theme
// folder. This codec is the only code that knows the record's layout.
//
// Each colour is a 32-bit little-endian value: 0x00BBGGRR for an explicit
// colour, 0x800000nn for the system colour nn (platform/Colors.h). The
// record is 168 bytes, no header:
//
//   offset  element                 offset  element
//        0  GridHeaderBack              84  PopupGridActiveBack
//        4  GridHeaderFore              88  WarningFore
//        8  GridBack                    92  FormLabelFore
//       12  GridFore                    96  Label2Fore
//       16  GridRowBack                100  TextFore
//       20  GridZebraBack              104  Text2Fore
//       24  GridZebraFore              108  FrameBorder
//       28  GridSelectedFore           112  PopupBack
//       32  GridSelectedBack           116  PopupTextFore
//       36  GridActiveFore             120  PopupLabelFore
//       40  GridActiveBack             124  QueryBack
//       44  PopupGridHeaderBack        128  QueryTextFore
//       48  PopupGridHeaderFore        132  QueryLabelFore
//       52  PopupGridBack              136  QueryHeaderBack
//       56  PopupGridFore              140  QueryHeaderFore
//       60  PopupGridRowBack           144  QueryTextBack
//       64  PopupGridZebraBack         148  TextBack
//       68  PopupGridZebraFore         152  PopupTextBack
//       72  PopupGridSelectedFore      156  Text2Back
//       76  PopupGridSelectedBack      160  FormBack
//       80  PopupGridActiveFore        164  WarningBack
//
// Reading never creates a file and never reads past its end: a missing or
// short file leaves the colours in force (the original opened the file for
// random access, which made a missing one empty).
//
// A record is written over only when it was read or holds nothing (no
// file, or an empty one): one that is there but could not be read keeps
// the colours it holds, which the window never showed.
#pragma once

#include "platform/SafeFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct ColorScheme {
    uint32_t GridHeaderBack = 0;
    uint32_t GridHeaderFore = 0;
    uint32_t GridBack = 0;
    uint32_t GridFore = 0;
    uint32_t GridRowBack = 0;
    uint32_t GridZebraBack = 0;
    uint32_t GridZebraFore = 0;
    uint32_t GridSelectedFore = 0;
    uint32_t GridSelectedBack = 0;
    uint32_t GridActiveFore = 0;
    uint32_t GridActiveBack = 0;
    uint32_t PopupGridHeaderBack = 0;
    uint32_t PopupGridHeaderFore = 0;
    uint32_t PopupGridBack = 0;
    uint32_t PopupGridFore = 0;
    uint32_t PopupGridRowBack = 0;
    uint32_t PopupGridZebraBack = 0;
    uint32_t PopupGridZebraFore = 0;
    uint32_t PopupGridSelectedFore = 0;
    uint32_t PopupGridSelectedBack = 0;
    uint32_t PopupGridActiveFore = 0;
    uint32_t PopupGridActiveBack = 0;
    uint32_t WarningFore = 0;
    uint32_t FormLabelFore = 0;
    uint32_t Label2Fore = 0;
    uint32_t TextFore = 0;
    uint32_t Text2Fore = 0;
    uint32_t FrameBorder = 0;
    uint32_t PopupBack = 0;
    uint32_t PopupTextFore = 0;
    uint32_t PopupLabelFore = 0;
    uint32_t QueryBack = 0;
    uint32_t QueryTextFore = 0;
    uint32_t QueryLabelFore = 0;
    uint32_t QueryHeaderBack = 0;
    uint32_t QueryHeaderFore = 0;
    uint32_t QueryTextBack = 0;
    uint32_t TextBack = 0;
    uint32_t PopupTextBack = 0;
    uint32_t Text2Back = 0;
    uint32_t FormBack = 0;
    uint32_t WarningBack = 0;

    bool operator==(const ColorScheme &) const = default;

    // The element at record position i (0..41, the order of the table).
    uint32_t &at(int i);
    uint32_t at(int i) const;
};

inline constexpr int kColorSchemeCount = 42;
inline constexpr int kColorSchemeSize = 168;

// One element of the record as the view-settings window lists it.
struct ColorElement {
    const char16_t *name;    // "GridHeaderBack"
    int listPosition;        // place in the element list, 0..41
    const char16_t *caption; // the list entry's text
};
// The 42 elements in record order.
const ColorElement &colorElement(int recordIndex);

// The 168 bytes of a record.
QByteArray encodeColorScheme(const ColorScheme &scheme);
// The record in the first 168 bytes; false, *scheme untouched, when bytes
// holds fewer.
bool decodeColorScheme(const QByteArray &bytes, ColorScheme *scheme);

// Reads the record of the file renk.dat at path into *scheme. Missing
// when there is no file or an empty one (it holds no colours); Failed
// when it is there but cannot be read (no permission, a folder in its
// place, a read error) or holds less than one record. *scheme is
// untouched unless Read.
WholeFileRead readColorRecord(const QString &path, ColorScheme *scheme);
// The same as true when Read.
bool readColorSchemeFile(const QString &path, ColorScheme *scheme);
// Writes scheme as the whole file at path (the old file is replaced only
// when the new one is complete). False when it cannot be written.
bool writeColorSchemeFile(const QString &path, const ColorScheme &scheme);

// The colour record of the current theme: reads gProgramPath +
// gThemeFolder + "renk.dat" into gColors. False, gColors unchanged, when
// the file cannot be read.
bool LoadColorScheme();
// The same from folder (a full path ending in "/") + "renk.dat"; then
// gFormBackColor = FormBack. Nothing changed unless Read
// (readColorRecord).
WholeFileRead LoadThemeColors(const QString &folder);
