// The subsidiary ledger (muavin defteri): the accounts of a code range
// that have postings, and for one account its postings up to the end
// date with a running balance, an optional carried-forward row for the
// postings before the start date, optional month totals and the ledger
// total; and the printed pages of a ledger the report grid shows. No
// widgets here: the report window (reports/LedgerReports.cpp) fills its
// grid from the rows and hands its grid and line-output control to the
// print.
//
// Invariants:
// - the ledger-total row's debit and credit are the sums of the posting
//   rows and of the carried-forward row; month totals are never added in;
// - a month total closes the postings of one month of one year: January
//   of two years are two months;
// - every code and date reaches the database as a bound parameter.
//
// Not here: the options window (muavin.h) and the report window.
#pragma once

#include "core/RecordAccess.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

class GridxModel;
class prnx;

struct LedgerOptions {
    QDate start, end;
    QString startCode;    // as typed
    QString endCodeBound; // FormatAccountCode(last code + "999999999")
    bool showQuantities = false;
    bool showForeignNames = false;
    bool includePriorBalance = true;
    bool monthlyTotals = false;
};

// The account list: one row per account of the range with a posting of
// an amount above 0 (whatever its date), field "kod", in code order.
// Answers what OpenSqlRecordset answers.
bool OpenLedgerAccounts(DatabaseHandle &database, const LedgerOptions &options,
                        QueryDefHandle &query, RecordsetHandle &accounts);

struct LedgerRow {
    enum Kind { CarriedForward, Posting, MonthTotal, LedgerTotal };
    Kind kind = Posting;
    QDate date;          // postings only
    QString voucher;     // postings only: six digits
    QString description; // the posting's text, or "Devir", "Ay Toplamı", "Muavin Toplamı"
    Currency debit, credit;
    Currency debitBalance, creditBalance;
    double quantityIn = 0, quantityOut = 0, quantityLeft = 0;
};

struct AccountLedger {
    QString code, name;
    std::vector<LedgerRow> rows;
    Currency runningDebit, runningCredit;
    double quantityIn = 0, quantityOut = 0, quantityLeft = 0;
};

enum class LedgerBuild {
    Built,
    QueryFailed, // its message was shown
    ReadFailed,  // the user was told
    TooLarge,    // a sum beyond the range of an amount; the user was told
};

// The ledger of one account. A code missing from the chart gets its
// ledger too, named "Tanımlanmayan Hesap Kodu" ("UnKonwn Code" with
// foreign names). No postings up to the end date: no rows at all. Its
// name and postings are one committed state (ReadOneState, under the
// file's read lock when another computer keeps committing); when that
// state cannot be read the user is told and the ledger is ReadFailed,
// without rows.
LedgerBuild BuildAccountLedger(DatabaseHandle &database, const LedgerOptions &options,
                               const QString &code, AccountLedger &ledger);

struct LedgerColumn {
    QString heading;
    int32_t type = 0; // gridx column type
    int16_t width = 0;
    bool quantity = false;
};
std::vector<LedgerColumn> LedgerColumns(const LedgerOptions &options);

// A row's cells in column order, with the style of each.
struct LedgerCell {
    FieldValue value;
    uint8_t style = 0;
};
std::vector<LedgerCell> LedgerRowCells(const LedgerOptions &options, const LedgerRow &row);

// Prints the grid's rows but its last (the ledger total) through out,
// opened with printerType and gPrintTitle, condensed: on every page a
// header with the account (code, name), from the second page an
// "Önceki Sayfadan Devir " line, and a rule and a "TOPLAM " line at the
// foot. Inside continuous printing the job stays open and each account
// starts on a new page numbered from 1.
void PrintLedger(prnx &out, uint8_t printerType, const GridxModel &grid,
                 const LedgerOptions &options, const QString &code, const QString &name);
