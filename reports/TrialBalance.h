// The trial balance (mizan): the sums of every account of a code range
// over a period and up to its end, rolled up into every parent account
// the chart holds, the rows of one level with their balances and the
// grand total, and the printed pages of those rows. No widgets here: the
// report window (reports/LedgerReports.cpp) reads the options, fills its
// grid from the rows and hands its grid and line-output control to the
// print.
//
// Invariants:
// - one build reads the postings once, in one grouped query, and keeps
//   its work sums in memory: two builds never see each other's sums, and
//   the stored table `mizan` is neither read nor written;
// - a parent's sums are its own postings plus those of every account
//   below it, whether or not that account is in the chart;
// - the grand total counts every amount once: a shown row counts unless
//   one of its ancestors is shown too (with "main accounts only", only
//   the main rows count).
//
// Not here: the options window (mizansor.h) and the report window.
#pragma once

#include "core/RecordAccess.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

class GridxModel;
class prnx;

// What a trial balance is built from, as the options window gives it.
struct MizanOptions {
    QDate start, end;
    QString startCode;    // as typed; the lower bound of the range
    QString endCode;      // as typed; shown in the print's header
    QString endCodeBound; // MizanEndCodeBound(endCode)
    uint8_t level = 3;    // 0 main, 1 group, 2 subsidiary, 3 all, 4 KBS
    bool showQuantities = false;
    bool showForeignNames = false;
    bool cumulative = false;
    bool hideZeroBalances = false;
    bool mainAccountsTotalOnly = false; // honoured at level 3 only
};

// The upper code bound of a range ending at the typed code: the code
// followed by nine 9s, formatted, so every sub-account of it is inside
// ("120" gives "120-99-999" under the structure "323").
QString MizanEndCodeBound(const QString &endCode);

// The caption and print title of a level ("Genel Mizan", "GENEL MİZAN
// RAPORU"), and the caption followed by the period.
QString MizanLevelCaption(uint8_t level);
QString MizanLevelTitle(uint8_t level);
QString MizanCaption(uint8_t level, const QDate &start, const QDate &end);

struct MizanSums {
    Currency debit, credit;       // posted in the period
    Currency cumDebit, cumCredit; // posted up to the end date
    double quantityIn = 0, quantityOut = 0; // quantities of the period
};

struct MizanRow {
    QString code, name, tip;
    MizanSums sums;
    Currency debitBalance, creditBalance;
    uint8_t style = 0; // 1 main, 2 group, 0 other
};

struct MizanTotals {
    Currency debit, credit, cumDebit, cumCredit, debitBalance, creditBalance;
};

struct MizanReport {
    std::vector<MizanRow> rows; // in code order
    MizanTotals totals;
    // False when no account of the chart had postings up to the end date
    // in the range: then not even the grand-total row is shown.
    bool hasTotalRow = false;
};

enum class MizanBuild {
    Built,
    QueryFailed,  // the query failed; its message was shown
    ReadFailed,   // the rows could not be read; the user was told
    TooLarge,     // a sum is beyond the range of an amount; the user was told
};

// Builds the trial balance of options on database.
MizanBuild BuildMizan(DatabaseHandle &database, const MizanOptions &options, MizanReport &report);

// The grid columns of the options: heading, width in pixels, whether a
// number (amounts, or quantities) or text.
struct MizanColumn {
    QString heading;
    int16_t width = 0;
    bool number = false;
    bool quantity = false;
};
std::vector<MizanColumn> MizanColumns(const MizanOptions &options);

// The cells of a row and of the grand-total row, in column order.
std::vector<FieldValue> MizanRowCells(const MizanOptions &options, const MizanRow &row);
std::vector<FieldValue> MizanTotalCells(const MizanOptions &options, const MizanTotals &totals);

// Prints the grid's rows but its last (the grand total) through out,
// opened with printerType and gPrintTitle: a seven-line header on every
// page, rows up to gPrintLinesPerPage - 6 lines, and a rule and a
// "TOPLAM " line of the running totals at the foot of every page.
void PrintMizan(prnx &out, uint8_t printerType, const GridxModel &grid, const MizanOptions &options);
