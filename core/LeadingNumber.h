// The one reader of "the number at the start of a text": stored settings
// (firma.ini, view settings, a control's definition), the buffer of an
// editable list, report cells and typed entries all read their numbers
// here, so a text means the same number wherever it is read.
//
// The rule is Basic's Val, with the program's thousands separators:
// - blanks, tabs and line feeds are passed over wherever they stand
//   ("1 234" is 1234, "- 5" is -5), and a carriage return before the
//   number;
// - an optional "+" or "-";
// - digits with at most one "." (".5" and "12." are numbers);
// - in the whole part a "," is a thousands separator where it stands as
//   the program writes one: after a first group of one to three digits or
//   after a group of three, and followed by exactly three digits
//   ("-1,250.50" is -1250.5, "1,234,567" is 1234567); any other ","
//   ends the number ("12,5" is 12, "1,2345" is 1);
// - an exponent: "E", "e", "D" or "d", an optional sign and digits
//   ("1.5E3" is 1500, "1e-5" is 0.00001); the letter without digits after
//   it ends the number ("12 days", "12d" are 12);
// - the first other character ends the number. A text that does not
//   begin with a digit, or a point and a digit, reads as 0.
//
// Not here: the whole-text conversion of NumberFromText and the
// digits-only reading of DigitsToNumber (core/NumberEntry.h), which follow
// rules of their own; FieldValue's text conversion in platform/.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The leading number as plain decimal text: an optional "-", digits, and
// a "." with the decimals that are not zero; no grouping, no exponent
// ("1.5E3" gives "1500", " -0012.50x" gives "-12.5", "-0" gives "0").
// The empty text when the text does not begin with a number, and when the
// number lies beyond the range of a double.
QString LeadingNumberText(const QString &text);

// The leading number as a double (0 when there is none or it does not
// fit a double).
double LeadingNumber(const QString &text);

// The leading number rounded to a whole number, halves to the even one,
// computed on the digits as written ("2.5" is 2, "3.5" is 4); 0 when the
// text does not begin with a number; nullopt when it lies beyond 64 bits.
std::optional<int64_t> LeadingWholeNumber(const QString &text);
