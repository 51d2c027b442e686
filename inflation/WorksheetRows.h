// The rows of the preparation worksheet in table enf: reading the rows of
// kind 0 with their account names, storing one row (added or edited),
// deleting rows, and the carry-over of the previous period's rows from
// another company's database.
//
// Invariants: every write of more than one record is one transaction and
// reports success only after its commit; a row added gets back the key the
// layer gave its own record, never merely the highest key of the table.
// Nothing here shows a message; the window says what the outcome means.
//
// Not here: the grid, the panels, the questions (the worksheet window
// enfhaz) and the arithmetic (inflation/WorksheetFormulas.h).
#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

// One record of enf.
struct WorksheetRow {
    int32_t oto = 0;   // 0: not stored
    QString kod;
    QString name;      // the chart's name, "Bilinmeyen Hesap" when missing (read only)
    uint8_t tip = 0;
    uint8_t uyg = 0;
    double katsayi = 0;
    QDate tarih;
    Currency dbasborc, dbasala;
    Currency kredi;
    Currency tutar;
    Currency sonuc;
    QDate tarih2, tarih3;
    double rofmoran = 0;
    Currency rofmtutar;
    double tefe1 = 0, tefe2 = 0, otkfo = 0;
    Currency sdhdonbas, sdhdonson, sdhmal;
    Currency amortisman;
};

// The rows of kind 0 by code and date, each with its account's name.
// False (rows empty) when the table could not be read.
bool ReadWorksheetRows(std::vector<WorksheetRow> &rows);

// Stores row as a record of kind 0: edits the record keyed row.oto when it
// exists, otherwise adds one and puts its key into row.oto. `amortisman`
// is written only when writeDepreciation is true (an edited record keeps
// its value otherwise; an added one has 0); `dbasborc` and `dbasala` are
// never written. False, nothing stored and row.oto unchanged, when a write
// failed or another computer changed the record since it was read.
bool SaveWorksheetRow(WorksheetRow &row, bool writeDepreciation);

// Deletes the records of the keys in one transaction; keys of no record
// (0, or deleted meanwhile) are passed over. False, nothing deleted, when
// one could not be deleted.
bool DeleteWorksheetRecords(const std::vector<int32_t> &keys);

enum class CarryOverOutcome {
    Done,
    OwnDatabase,      // the source is the open company's own file
    CannotOpen,       // not a database of ours, or unreadable
    NoWorksheetTable, // the source has no table enf
    ReadFailed,       // a source row could not be read; nothing changed
    WriteFailed,      // a row could not be stored; nothing changed
};

// Replaces the whole of enf (rows of every kind) by the rows of the
// source database's enf whose code does not begin with "15", in one
// transaction: amounts of "500" accounts keep their `tutar`, every other
// row takes its former `sonuc` as `tutar`; the R.O.F.M. ratio and amount
// become 0. The source is opened read-only. copied (when given) is the
// number of rows stored.
CarryOverOutcome CarryOverWorksheet(const QString &sourcePath, int *copied = nullptr);
