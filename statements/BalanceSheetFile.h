// bilanco.dat, the saved balance sheet of a company (in its folder): the
// one codec of the file. The window saves its line table here and offers
// to load it again instead of computing.
//
// File layout: no header; record n (counted from 1, at byte offset
// (n - 1) * 72) holds line n of the line table; a whole file has 600
// records, 43200 bytes. Bytes after the last whole record are ignored.
//
//   offset  size  type                        meaning
//   0       1     unsigned byte               class digit
//   1       5     text, code page 1254        code, blank-padded on the right, cut at 5
//   6       50    text, code page 1254        name, blank-padded on the right, cut at 50
//   56      8     signed 64-bit little-endian previous amount, ten-thousandths
//   64      8     signed 64-bit little-endian current amount, ten-thousandths
//
// Invariants: the file is written whole (a temporary file renamed over the
// old one), so a failed save leaves the previous statement; a load that
// fails leaves the line table as it was; on loading, code and name lose
// their trailing blanks.
//
// Not here: the line table (statements/BalanceSheet.h) and the questions
// the window asks around saving and loading (statements/yblan.h).
#pragma once

#include "statements/BalanceSheet.h"

#include <QByteArray>
#include <QString>

#include <array>

inline constexpr int kBalanceSheetRecordSize = 72;
inline constexpr int kBalanceSheetCodeWidth = 5;
inline constexpr int kBalanceSheetNameWidth = 50;
inline constexpr qsizetype kBalanceSheetFileSize = kBalanceSheetRecordSize * kBalanceSheetLineCount;
// A file must be longer than this (ten records) to be offered for loading.
inline constexpr qsizetype kBalanceSheetOfferSize = 720;

using BalanceSheetLines = std::array<BalanceSheetLine, kBalanceSheetLineCount + 1>;

// The 43200 bytes of lines 1..600. False (out untouched, *error the
// Turkish message naming the line) when a code or name holds a character
// code page 1254 cannot hold.
bool EncodeBalanceSheetLines(const BalanceSheetLines &lines, QByteArray *out, QString *error);

// Fills line n from record n for every whole record of bytes; lines after
// the last record keep what they hold. False (lines untouched) when the
// bytes hold more than 600 records.
bool DecodeBalanceSheetLines(const QByteArray &bytes, BalanceSheetLines &lines);

// The company folder's bilanco.dat, whatever its case (CompanyFilePath).
QString BalanceSheetFilePath();

// True when bilanco.dat is longer than 720 bytes (ten records).
bool BalanceSheetFileExists();

// Writes the table's lines 1..600 over bilanco.dat. False, with *error
// the message to show, when the lines cannot be encoded or the file
// cannot be written (the old file is then as it was).
bool WriteBalanceSheetFile(const BalanceSheetState &state, QString *error);

// Reads bilanco.dat into the table and sums the totals again. False when
// the file cannot be read, holds more than 600 records or its amounts do
// not sum: the table is then as it was.
bool ReadBalanceSheetFile(BalanceSheetState &state);
