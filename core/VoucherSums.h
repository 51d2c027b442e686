// A voucher's totals from its lines: the one rule by which every module
// adds up a voucher (the voucher window, quick posting, the journal check,
// the rounding check, the voucher copy and the text import as they write
// a header, the transfer export as it checks a header against its lines).
//
// Rule: a voucher number's lines by side, ba 0 debit and any other value
// credit (a missing side reads as 0, debit, as every reader of a line reads
// it), added up by the database and read as an amount once. The program
// stores amounts as whole ten-thousandths and every such sum is exact. A
// REAL another program's arithmetic left in a line is added as stored, and
// the sum rounds as a whole, half to even: 10.0001 + 5.00005 is 15.0002,
// while 5.00005 alone reads as 5.0000.
//
// Whole amounts: where such a line must become whole ten-thousandths (the
// transfer file carries nothing else, the copy, the carry-forward and the
// rounding check store nothing else), WholeLineAmounts gives every REAL
// line the whole amount that keeps its voucher's sums as this rule adds
// them, so that a voucher and its header stay as the company shows them.
// It refuses a voucher rather than move a line a ten-thousandth or more
// from what is stored (a side above 2^53 ten-thousandths holding a REAL
// is added up in doubles, and its sum may lie further from its lines), or
// make up an amount for a REAL that is none (infinite, or beyond the
// amount range: it reads as 0, and its side's sum with it); its callers
// name the voucher with WholeAmountsRefusal.
//
// The writers that add lines up by account (the year-end closing, the
// reflection voucher) take their sums by side, their balances and the
// test of an amountless line from here too (AmountSideSumsSql and the
// columns beside it). A side holding an amountless line has no sum for
// every one of them: the engine's amount sum (zamountsum) gives NULL for
// it, in the same pass that adds the side up.
//
// Not here: the sums of the reports (by account, by period), which add
// lines their own way.
#pragma once

#include "core/RecordAccess.h"
#include "platform/Currency.h"

#include <optional>
#include <vector>

// The columns b (the amount of a debit line, else 0) and a (of a credit
// line, else 0) of one line of fistra, for a select over it; table names
// the table or its alias ("t") when the select joins others.
QString VoucherLineSharesSql(const QString &table = {});

// True, in SQL, for a line of fistra whose amount is a REAL that is no
// amount (infinite, or beyond the amount range); table as above. The
// test of a line in SQL, as the engine's amount sum tests it.
QString AmountlessLineSql(const QString &table = {});

// The columns below are aggregates over the rows of a group of lines of
// fistra. Their conditions (debit, credit, side: SQL conditions on a
// line, e.g. "ba = 0"; NULL counts as false) name the columns of fistra
// without a table. Each side is added up by the engine's amount sum
// (zamountsum, platform/Database.h) in the one pass over the group's
// lines: SQLite's own sum, with a test of a stored REAL only, so a line
// of the program's own costs nothing more.

// In SQL (no column name), the sum of the amounts of the group's lines
// for which side holds: NULL when one of them is amountless, 0 without
// lines. The columns below are made of it.
QString AmountSideSumSql(const QString &side);

// The columns b and a, in SQL: the sums of the amounts of the group's
// lines for which debit and credit hold. A side one of whose lines is
// amountless has no sum: NULL; a side without lines is 0. Every sum of
// amounts by side that a writer stores or gives on is this one.
QString AmountSideSumsSql(const QString &debit, const QString &credit);

// In SQL, the lowest voucher number of the group's lines on side whose
// amount is amountless; NULL when there is none. groupLines is an SQL
// condition that holds, in a select over fistra alone, for exactly the
// lines of the group (it may name the outer query's columns through its
// aliases and use its bound parameters: "kod = t.kod"). The lines are
// looked at again only for a side without a sum.
QString AmountlessVoucherSql(const QString &side, const QString &groupLines);

// The group's balance, in SQL (no column name): the sum of its debit
// lines less the sum of its credit lines, taken before either is read, so
// that it is read (and a REAL in it rounded) once. A side without a sum
// counts 0: a caller tells an amountless side by b and a.
QString AmountBalanceSql(const QString &debit, const QString &credit);

// The columns b and a of AmountSideSumsSql and, beside them, s: the
// group's balance (AmountBalanceSql).
QString AmountSumsAndBalanceSql(const QString &debit, const QString &credit);

// A select of the sums of every voucher number that has lines matching
// where (a condition on fistra, which may use bound parameters): one row
// per number, columns fisno, b (debit) and a (credit); read b and a with
// VoucherSumTypes. A side holding an amountless line has no sum: its
// column is NULL (read it as stored; ReadField would give 0). No order:
// add one when it matters.
QString VoucherSumsSql(const QString &where);
// b and a as amounts.
const ColumnTypes &VoucherSumTypes();

// The debit and credit sums of voucher number's stored lines. False when
// they cannot be read, or when a side holds a REAL that is no amount
// (infinite, or beyond the amount range): that side has no sum, and a
// header is never written with 0 for it (HasAmountlessLine tells it).
bool StoredVoucherSums(int32_t number, Currency *debit, Currency *credit);

// Whether voucher number has a line whose amount is a REAL that is no
// amount; false also when that cannot be read.
bool HasAmountlessLine(int32_t number);

// One line's amount as WholeLineAmounts takes it.
struct LineAmount {
    bool debit = true;
    Currency read;              // the amount as read (a REAL rounded half to even)
    std::optional<double> real; // the stored REAL, in ten-thousandths, when not a whole amount
    bool amountless = false;    // a REAL that is no amount (read as 0): infinite, or beyond the range
    // Stays as stored: WholeLineAmounts makes no whole amount of its REAL,
    // and the sums it keeps are those of the file with this REAL in them.
    bool kept = false;
    Currency whole;             // set by WholeLineAmounts
    // The same line as stored (whole is not compared).
    bool sameStored(const LineAmount &o) const
    {
        return debit == o.debit && read == o.read && real == o.real && amountless == o.amountless;
    }
};

// The columns of one line of fistra that LineAmountOf reads, from `at` on:
// its side, its amount and its amount when stored as a REAL. table as in
// VoucherLineSharesSql.
QString LineAmountColumnsSql(const QString &table = {});
// Types for those columns (by the names LineAmountColumnsSql gives them).
const ColumnTypes &LineAmountTypes();
// The line of a row selected with LineAmountColumnsSql, from column at.
LineAmount LineAmountOf(const db::RowValues &row, size_t at);

// What WholeLineAmounts made of a voucher's lines.
enum class WholeAmounts {
    Done,        // every line has its whole amount
    NoAmount,    // a line is amountless
    Unreachable, // a side's sum lies further from its lines than a ten-thousandth each
    ReadFailed,  // (ReadWholeLineAmounts) the lines could not be read
};

// Gives each line, in the order given, its whole amount: a line stored
// whole keeps it; the REAL ones start from their reading, and what their
// voucher's sums (debitSum, creditSum, by the rule above) hold beyond the
// sums of those readings goes to them a ten-thousandth each, first to those
// whose reading moved them furthest the other way (of two alike, the
// earlier). So the whole amounts of each side add up to its sum, and no
// line moves a ten-thousandth or more from what is stored. A kept line's
// REAL stays: the others' whole amounts are those with which the side,
// this REAL in it, still adds up to its sum as the file rounds it. Unreachable
// when a side's sum cannot be reached so (not for sums of these lines the
// database added up exactly), NoAmount when a line is amountless; every
// line then keeps its reading.
WholeAmounts WholeLineAmounts(std::vector<LineAmount> &lines, Currency debitSum, Currency creditSum);
// The same for lines with their records (ReadVoucherLineAmounts).
WholeAmounts WholeLineAmounts(std::vector<std::pair<int64_t, LineAmount>> &lines, Currency debitSum,
                              Currency creditSum);

// The lines of voucher number by sira, then record, each with its record
// (rowid), and their sums; lines and sums read in one statement. False
// when they cannot be read.
bool ReadVoucherLineAmounts(int32_t number, std::vector<std::pair<int64_t, LineAmount>> &lines,
                            Currency *debitSum, Currency *creditSum);
// Those lines with their whole amounts (WholeLineAmounts).
WholeAmounts ReadWholeLineAmounts(int32_t number, std::vector<std::pair<int64_t, LineAmount>> &lines);

// What a caller says of voucher number when its lines have no whole
// amounts (NoAmount or Unreachable): the voucher by its number and why.
QString WholeAmountsRefusal(int32_t number, WholeAmounts why);
