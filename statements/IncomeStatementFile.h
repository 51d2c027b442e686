// gelir.dat, the saved income statement in the company folder: the one
// codec of the file, and its saving and loading.
//
// File layout: no header, 116 records of 120 bytes, record n (1-based) at
// byte (n - 1) * 120; records 1-6 hold lines 1-6, 7-16 lines 60-69,
// 17-116 lines 600-699.
//
//   offset  size  type                      meaning
//   0       2     int16 little-endian       line number (1-6, 60-69, 600-699)
//   2       50    text, code page 1254      name, blank-padded, cut at 50 characters
//   52      50    text, code page 1254      foreign name, as the name
//   102     8     int64 little-endian       previous amount, ten-thousandths
//   110     8     int64 little-endian       current amount, ten-thousandths
//   118     2     int16 little-endian       shown flag: -1 true, 0 false
//
// Reading takes the whole records the length holds (a shorter last
// record is not read) and ignores records of other line numbers; lines
// without a record keep their values. The code of a line is not stored.
// Line 691 is stored as the statement shows it (with the computed tax),
// so a loaded statement is the one that was saved.
//
// The file is always written whole (a temporary file renamed over the
// old one); a failed write leaves the previous file, a failed read the
// model as it was.
#pragma once

#include "statements/IncomeStatement.h"

#include <QByteArray>
#include <QString>

inline constexpr int kIncomeRecordSize = 120;
inline constexpr int kIncomeNameLength = 50;

// The company folder's gelir.dat, whatever its case (CompanyFilePath).
QString IncomeStatementFilePath();

// The file bytes of model. False (out untouched, *error the message) when
// a name holds a character code page 1254 cannot hold.
bool EncodeIncomeStatement(const IncomeStatementModel &model, QByteArray *out, QString *error);

// Puts the records of bytes into model (see above).
void DecodeIncomeStatement(const QByteArray &bytes, IncomeStatementModel &model);

// Writes the file whole; on a failure shows "Tablo Kaydedilemiyor." and
// answers false.
bool SaveIncomeStatement(const IncomeStatementModel &model);

// Fills model from the file and sets its computed flag; on a failure
// shows "Tablo Alınamıyor." and answers false, model unchanged.
bool LoadIncomeStatement(IncomeStatementModel &model);
