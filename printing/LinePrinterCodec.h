// The line-printer encoding: how text and styles become the bytes a
// dot-matrix printer (ESC/P) is fed, and how a text is fitted into a field
// of a fixed number of columns. This is the only code that writes the
// byte values below; the line-output control (prnx), the report printer
// (wprint) and the text-mode print files use it. The raw print sink reads
// them back when a job becomes a PDF for want of a printer. It does not send bytes
// anywhere (see core/RawPrint.h and platform/RawPrintSink.h).
//
// Control codes
//
//   bytes      name       meaning                       used by
//   0F         SI         condensed pitch on            prnx: once, leading a job's first line;
//                                                       wprint: before every line when condensed
//   12         DC2        condensed pitch off           wprint: after every line when condensed
//   1B 45      ESC E      emphasized on                 wprint koyu
//   1B 46      ESC F      emphasized off
//   1B 47      ESC G      double-strike on              prnx bold, wprint cift
//   1B 48      ESC H      double-strike off
//   1B 34      ESC 4      italic on                     both
//   1B 35      ESC 5      italic off
//   1B 2D 01   ESC - 1    underline on                  both
//   1B 2D 00   ESC - 0    underline off
//   0D 0A      CR LF      end of every line             both
//
// No form feed (0C) is ever sent: pages are filled up with blank lines.
//
// Text: each character as its code page 1254 byte ("?" for a character
// that code page cannot hold), except the twelve Turkish letters, which
// take their code page 857 byte, and the control characters (U+0000 to
// U+001F, U+007F, and U+0080 to U+009F, which stand for the bytes code
// page 1254 leaves undefined), which print as a blank 20: a text (a
// description from a transfer file, a typed name) never sends the printer
// a command, and only the codes of this table and those a caller adds
// itself reach it. Every other character (also â, î, û) keeps its code
// page 1254 byte:
//
//   letter   cp1254   cp857        letter   cp1254   cp857
//   Ç        C7       80           ç        E7       87
//   Ğ        D0       A6           ğ        F0       A7
//   Ö        D6       99           ö        F6       94
//   Ü        DC       9A           ü        FC       81
//   İ        DD       98           ı        FD       8D
//   Ş        DE       9E           ş        FE       9F
//
// Style order around a field (prnx): underline outermost, then italic,
// then bold innermost: ESC - 1, ESC 4, ESC G, text, ESC H, ESC 5, ESC - 0.
// A wprint line (DosYaz): [SI] ESC E, ESC G, ESC 4, ESC - 1 (those asked
// for), text, ESC F, ESC H, ESC 5, ESC - 0 (the same ones), [DC2], CR LF.
#pragma once

#include <QByteArray>
#include <QString>

namespace lineprinter {

inline constexpr char kSI = 0x0F;
inline constexpr char kDC2 = 0x12;
inline constexpr const char *kCrLf = "\r\n";

// Field alignment, as the controls number it.
enum Align { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

// The text as line-printer bytes (table above), without codes; its
// control characters print as blanks, one blank each, so a fitted field
// keeps its width.
QByteArray encodeText(const QString &text);

// The text with its control characters made blanks, for a caller that
// puts its own codes into a line as characters (xgrid's print file) and
// encodes the line with encodeWithCodes.
QString printableText(const QString &text);

// Like encodeText, but control characters pass as their bytes: for a line
// whose codes the caller put there; its texts went through printableText.
QByteArray encodeWithCodes(const QString &text);

// One field of a prnx raw line: the text wrapped in the codes of the
// styles asked for, then encoded.
QByteArray styledField(const QString &text, bool bold, bool italic, bool underline);

// One whole wprint line (DosYaz), ending in CR LF.
QByteArray dosLine(const QString &text, bool koyu, bool cift, bool italik, bool altcizgi,
                   bool condensed);

// True for a number as the reports write it: an optional "-", digits with
// "," between groups and at most one "." ("-1,234.50", ".50", "12").
bool isNumberText(const QString &text);

// text fitted to width columns (width 0 or less: unchanged). A number
// (isNumberText) longer than the field becomes width "#", whatever the
// alignment, so a cut amount is never printed as a smaller one. Otherwise
// left: the text, blanks after it, cut to width. Right: blanks before it,
// its last width characters kept. Centre: k blanks on each side, k =
// (width - length) / 2, so an odd difference gives one column less than
// width; a text longer than the field is cut to its first width
// characters, as left alignment does. Any other alignment is left.
QString fitField(const QString &text, int width, int align);

} // namespace lineprinter
