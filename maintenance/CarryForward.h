// The carry-forward of the closing voucher into the next period's
// company, without widgets: every line of every closing voucher (type 5)
// of the open company becomes, with its side swapped, a line of one
// opening voucher (type 0) in another company's database, the target.
// The target's chart gets the accounts the lines need (optionally every
// account it lacks), and its monthly totals take each line.
//
// Invariants:
// - everything written into the target (accounts, lines, totals, header)
//   is one transaction on the target: it gets the whole opening voucher or
//   nothing; the open company is only read;
// - the opening voucher's header totals are the sums of its lines;
// - an amount another program left in a closing line as a REAL is carried
//   as its whole amount in its voucher (WholeLineAmounts, as the voucher
//   copy takes it), so the carried lines add up to the closing vouchers'
//   sums; a closing voucher without whole amounts carries nothing;
// - a closing line is carried at most once: its line reference is copied,
//   and a target that holds one of them already gets nothing;
// - nothing is carried while a closing line's account is missing from the
//   open company's chart, and the open company's own file is never a
//   target.
//
// Not here: the window (devir) and its messages' display; the closing
// voucher itself (maintenance/YearEndClosing.h).
#pragma once

#include "core/RecordAccess.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

inline constexpr uint8_t kOpeningVoucherType = 0;

struct CarryForwardInput {
    QString targetPath;  // the next period's lomb.dat
    int32_t number = 0;  // the opening voucher's number in the target
    QDate date;          // its date; its month takes the totals
    QString description; // ack of the header and aciklama of every line
    bool copyChart = false; // "Hesap Planı Aktarılsın": every missing account first
    bool convert = false;   // "YTL Çevrimi Yapılsın"
};

// Reads and checks the boxes in the window's order: the path ("Yeni
// Şirket Data Dizinini Giriniz."), the number ("Fiş No Hatalı"), the date
// ("Hatalı Fiş Tarihi"). Answers the message of the first check that
// fails, or the empty text with input filled.
QString CheckCarryForwardInput(const QString &pathText, const QString &numberText,
                               const QString &dateText, CarryForwardInput *input);

// The fiscal year of the company whose database is at targetPath, from
// the firma.ini beside it, in any case (CompanyParametersFile; this year
// when it has none); the opening voucher's date belongs in it. nullopt, with *error naming the file and
// the system's reason, when that firma.ini is there but cannot be read.
std::optional<int> TargetFiscalYear(const QString &targetPath, QString *error = nullptr);
// Whether targetPath names a database the run could carry into: a file
// that opens as a database and is not the open company's own. Only such a
// target's fiscal year is proposed or asked about; a name that opens
// nothing leaves the proposed date as it was.
bool IsCarryForwardTarget(const QString &targetPath);
// The date the window proposes for the opening voucher: 1 January of year.
QString OpeningDateText(int year);
// The question asked before an opening voucher is written with a date
// outside the target's fiscal year; "Hayır" writes nothing.
QString OpeningDateQuestion(const QDate &date, int fiscalYear);

// The amount as carried: unchanged without conversion; with it, one new
// lira for 1,000,000 old, to the cent, a tie going to the even cent, and
// 0.01 for an amount of 9,999 or less. Worked on the exact decimal; a
// negative amount keeps its sign.
Currency ConvertAmount(Currency amount, bool convert);

enum class CarryForwardOutcome {
    Written,         // committed
    ChartOnly,       // no closing line; the chart copy was committed
    NothingToCarry,  // no closing line and no chart copy asked: nothing written
    OwnFile,         // the target is the open company's own file
    CannotOpen,      // "Yeni Şirket Database Açılamadı"
    TablesMissing,   // "Dosya Recordları Açılamıyor"
    NumberTaken,     // the target uses the number already
    MissingAccounts, // closing lines of accounts not in the chart
    CarriedBefore,   // a line reference is in the target already
    Busy,            // the target's write lock could not be had
    QueryFailed,     // "Sql Rapor Yaratılamadı"
    ReadFailed,      // a file could not be read
    SourceChanging,  // the open company kept changing on another computer while read
    AmountsNotWhole, // a closing voucher's REAL amounts have no whole amounts (failure names it)
    WriteFailed,     // a record could not be written: all rolled back
};

struct CarryForwardResult {
    CarryForwardOutcome outcome = CarryForwardOutcome::WriteFailed;
    int lines = 0;             // opening lines written
    int accountsAdded = 0;     // accounts added to the target's chart
    Currency debit, credit;    // the opening voucher's totals
    QStringList missingAccounts; // MissingAccounts: the codes, each once
    QString failure;           // WriteFailed: which record could not be written;
                               // AmountsNotWhole: the voucher and why (WholeAmountsRefusal)
};

// Adds to target's chart every account of the source chart (a snapshot
// of "SELECT * FROM hesplan") that target lacks, with every field the two
// tables share; accounts target has stay as they are. Runs inside the
// caller's transaction. False when a chart could not be read or an
// account could not be written; *added counts the accounts added.
bool CopyChartToTarget(RecordsetHandle &sourceChart, DatabaseHandle &target, int *added);

// Adds one carried line to the target's monthly totals: the update rule
// of every voucher writer (quantities untouched). Inside the caller's
// transaction.
bool AddToTargetTotals(DatabaseHandle &target, const QString &kod, const QDate &date,
                       Currency debit, Currency credit);

// The carry-forward from the open company (gDatabase) into the database at
// input.targetPath. The target is checked first (it opens, its tables
// open, the number is free), then the open company's closing lines are
// read. Shows no message.
CarryForwardResult RunCarryForward(const CarryForwardInput &input);

// The message of an outcome as the window shows it, and whether it is an
// error (exclamation) rather than information.
QString CarryForwardMessage(const CarryForwardResult &result, bool *isError = nullptr);
