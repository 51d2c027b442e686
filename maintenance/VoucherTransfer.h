// Moving vouchers between companies through a pair of transfer files
// (maintenance/VoucherTransferFile.h): the list of a header file, the
// selection of the company's own vouchers, the export of marked vouchers
// and the import of marked header rows with their lines. No widgets: the
// window `fistrans` lists, marks and asks, and calls these.
//
// Invariants:
// - an export writes the headers and lines of one committed state of the
//   company, and only vouchers that are as the list shows them: a listed
//   voucher that is gone or changed since the list was filled, or whose
//   header totals are not the sums of its lines, refuses the export;
// - an export writes both files whole or leaves the pair that was there:
//   both are written under temporary names and synced before the pair is
//   touched, then put in place, lines first; the old line file is kept
//   aside by a rename (no hard link: FAT and exFAT sticks have none) until
//   the new header file is in place; a header file without its line file
//   is removed first, so no stop leaves it over new lines unmarked. A
//   pair left half replaced by a
//   stopped export is put back by the next export; leftovers of a stopped
//   export are only removed, the pair in place is never taken for torn
//   on their account;
// - an export has the pair to itself: it holds the pair's lock file
//   (base + ".kilit", platform/FileLock.h) alone from its first step on the
//   pair to its last, so a second export waits for it (or gives up after a
//   wait, naming the pair) and the pair left is the last finished export's;
//   an import holds the same lock, shared with other imports, for its
//   whole run, so it never reads a pair an export is putting in place;
// - an import writes every marked voucher or none, in one transaction,
//   after every check passed: the line file belongs to the header file
//   (each header's totals are the sums of its lines, the ranges follow
//   each other from record 1 in header order and end at the line file's
//   last record), each marked row is still a record of the header file,
//   each header's line range lies inside the line
//   file, every record holds readable values, every account is in
//   the chart and the user did not decline the doubtful vouchers; the
//   pair is not torn: no old line file lies aside while a new header file
//   waits under its temporary name (its header file and line file may then
//   come from two exports, even where the totals and counts agree); other
//   leftovers of a stopped export lie beside a whole pair, which is
//   imported, and stay for the next export to remove; the accounts and
//   the vouchers that look imported before are looked up again inside the
//   transaction, since another computer may change the chart or import
//   the same pair while the questions are open;
// - an imported voucher's header totals are the sums of its imported
//   lines, and each line is added to hestoplam (with its quantity) by the
//   update rule, inside the same transaction;
// - an imported voucher never takes a number that a header or lines
//   without a header hold: it takes the number after every header and
//   line instead, and the result names it;
// - the selection reaches SQL only as bound parameters.
//
// Not here: the window, its marks and its messages (maintenance/fistrans.h).
#pragma once

#include "maintenance/VoucherTransferFile.h"
#include "vouchers/VoucherSearch.h" // VoucherTypeName

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The list shows a type by VoucherTypeName (vouchers/VoucherSearch.h: any
// value outside 0 to 4 is "Kapanış"); a name becomes a type again here,
// any text that is no other name being 3 "Mahsup".
uint8_t VoucherTypeOfName(const QString &name);

// The pool: gProgramPath + "transfi". A chosen header file's base is its
// path less its last five characters (the "1.tmp" of the name).
QString PoolTransferBase();
QString TransferBaseOfPath(const QString &path);

enum class HeaderFileRead {
    Read,       // every complete record is in *rows
    Missing,    // no such file: an empty list
    Unreadable, // the file could not be read; *rows empty
};
// The header records of the file, in file order; a short last record is
// not read.
HeaderFileRead LoadTransferHeaders(const QString &path, QList<VoucherTransferHeader> *rows);

// The ranges of the selection panel, each bound included.
struct VoucherSelection {
    int32_t firstNumber = 0;
    int32_t lastNumber = 0;
    int firstType = 0;
    int lastType = 5;
    QDate firstDate;
    QDate lastDate;
};
// The company's voucher headers inside the ranges, in number order (basrec
// and sonrec 0). False when they could not be read.
bool SelectTransferVouchers(const VoucherSelection &selection, QList<VoucherTransferHeader> *rows);

// True when either file of the pair exists and is not empty.
bool TransferPairHoldsRecords(const QString &base);

// One stored voucher as the export reads it: its header (basrec and sonrec
// 0), where its line records lie in the buffer ExportVoucherLines fills
// (the byte offset of its first record and the count of records), the
// sums of its stored lines as every module adds up a voucher
// (core/VoucherSums.h), and the sums of the line records by the import's
// rule (side 0 debit, any other credit).
struct ExportedVoucher {
    VoucherTransferHeader header;
    qsizetype offset = 0;
    qsizetype count = 0;
    Currency debitSum;
    Currency creditSum;
    Currency lineDebit;
    Currency lineCredit;
    bool sumsOverflow = false; // the line records' sums passed the amount range
};
// The stored headers of the given vouchers with their lines encoded as
// line records into *lines, one block per voucher in number order, each
// block in `sira` then stored order. Headers, lines and the vouchers' sums
// are read in one committed state of the company (one statement, or two
// under ReadOneState when a voucher holds a REAL). A line record holds the amount as stored; one that another
// program left as a REAL holds the whole amount that keeps its voucher's
// sums (WholeLineAmounts), so the records add up to them. A number
// without a stored header is not in *vouchers. False with *problem when
// they could not be read, a line's text or amount cannot be written, or a
// voucher's amounts cannot be made whole (WholeAmountsRefusal).
bool ExportVoucherLines(const QList<int32_t> &numbers, QByteArray *lines,
                        QHash<int32_t, ExportedVoucher> *vouchers, QString *problem);

// What a failed export left at the pair's place.
enum class TransferPairLeft {
    Earlier,    // the pair that was there, as it was (or put back whole)
    New,        // the new pair is in place, but its folder could not be synced
    Unfinished, // a pair half replaced that could not be put back: the import
                // refuses it and the next export puts it right
    NoPair,     // a header file without its line file was there, no pair; the
                // export removed it and then failed: the pair's place is empty
};

struct TransferExportResult {
    bool ok = false;
    int vouchers = 0;
    int lines = 0;
    QString problem; // why it failed
    TransferPairLeft left = TransferPairLeft::Earlier;
};
// Writes the listed vouchers (in the order given) with their lines to the
// pair at base, from the company as it is stored: the header records hold
// the stored date, type (outside 0 to 4 written as 5), description and
// totals; basrec and sonrec are set by the export. A listed voucher that
// is no longer stored, whose date, type, description or totals are not
// those listed, or whose header totals are not the sums of its lines,
// refuses the export naming its number; nothing is written then.
TransferExportResult ExportVouchers(const QString &base,
                                    const QList<VoucherTransferHeader> &listed);

// What the import asks its caller.
struct TransferImportQuestions {
    // A line's account is not in the chart: true goes on checking, false
    // stops the check. Nothing is imported either way.
    std::function<bool(int32_t voucherNumber, const QString &code)> missingAccount;
    // The vouchers dated outside the fiscal year or the locked month and
    // those that look imported before, one text each: true imports all.
    std::function<bool(const QStringList &doubtful)> confirmDoubtful;
    // Called after each line is written (inside the transaction).
    std::function<void(int64_t linesWritten)> lineWritten;
};

enum class TransferImport {
    Imported,        // committed
    NothingMarked,   // no row given
    LineFileMissing, // base + "2.tmp" does not exist or cannot be read
    BadFile,         // a line range outside the file, an unreadable value, a
                     // line file that does not belong to the header file
    MissingAccount,  // an account is not in the chart
    Declined,        // the user said no to the doubtful vouchers
    ReadFailed,      // the company file could not be read
    WriteFailed,     // a write or the commit failed; nothing stored
    Unfinished,      // an export stopped between its renames: the old line
                     // file lies aside while the new header file waits, so
                     // the pair may be torn; exported again, it is whole
    Busy,            // an export held the pair for the whole wait
    ChartChanged,    // an account of the file left the chart on another
                     // computer after the check; nothing stored
    ImportedMeanwhile, // a voucher with a marked row's date, type,
                       // description and totals was stored on another
                       // computer after the check; nothing stored
};

struct TransferImportResult {
    TransferImport outcome = TransferImport::WriteFailed;
    int vouchers = 0;
    int64_t lines = 0;
    QStringList renumbered; // "12 -> 41" for each voucher given a new number,
                            // with a note when headerless lines held 12
    int referenceRetries = 0; // references made again because one was taken
    QString problem;          // BadFile, ChartChanged, ImportedMeanwhile: what is
                              // wrong, naming the voucher; Unfinished, Busy:
                              // naming the pair
};

// Imports the marked header rows, in the order given, with their lines
// from base + "2.tmp" into the open company.
TransferImportResult ImportVouchers(const QString &base,
                                    const QList<VoucherTransferHeader> &marked,
                                    const TransferImportQuestions &questions);

// Test only.
namespace transferpair::testing {
// The longest wait for another export or import to let the pair go, in
// milliseconds (0: the program's own).
void setWait(int ms);
// Called by an export while it holds the pair, just after its new header
// file took its place: the moment its pair became the one in place.
void setPairPlaced(std::function<void()> hook);
// Called by an export just after its new line file took its place, before
// the header file follows.
void setLinesPlaced(std::function<void()> hook);
} // namespace transferpair::testing
