// The BA/BS tracking code of a voucher line's note, read and composed.
//
// Layout (at most 38 characters, so it fits the 40-character note):
//   offset  size  meaning
//   0       1     side: "S" for the BS list (sales), "A" for the BA list
//   1       15    counterparty account code, left-aligned, blank-filled,
//                 cut at 15
//   16      1     "&"
//   17      0-21  the counterparty's document number, trimmed
//
// No widgets here; the dialog babsno calls these.
#pragma once

#include "core/RecordAccess.h"

#include <QString>

struct BabsCodeParts {
    bool read = false;   // the note was long enough to be read
    bool bsSide = true;  // "S": the BS list
    QString account;     // as it stands in the note, blanks included
    QString document;
};

// Reads a note as a tracking code: a trimmed note of 4 characters or
// fewer reads nothing (BS side, empty parts); otherwise the side is BS
// when the first character is "S", and when the note holds "&" the
// document is all after the first "&" and the account the characters
// between the first one and that "&".
BabsCodeParts ReadBabsCode(const QString &note);

// The code of the side, the account and the document (both trimmed).
QString ComposeBabsCode(bool bsSide, const QString &account, const QString &document);

// The accounts of the chart whose code begins with code, the code itself
// included, counted up to 2 (more than one: the account has
// sub-accounts). The code is a plain prefix: "%", "_" and every other
// character stand only for themselves. -1 when the query failed (the user
// was told).
int AccountsBeginningWith(DatabaseHandle &database, const QString &code);
