// Moving vouchers between companies through a pair of transfer files
// (maintenance/VoucherTransferFile.h): the list of a header file, the
// selection of the company's own vouchers, the export of marked vouchers
// and the import of marked header rows with their lines. No widgets: the
// window `fistrans` lists, marks and asks, and calls these.
//
// Invariants:
// - an export writes both files whole or leaves the pair that was there:
//   both are written under temporary names and synced, and only then put
//   in place, lines first; a pair left half replaced by a stopped export
//   is put back by the next export;
// - an import writes every marked voucher or none, in one transaction,
//   after every check passed: the line file belongs to the header file
//   (each header's totals are the sums of its lines, the ranges cover the
//   line file exactly), each header's line range lies inside the line
//   file, every record holds readable values, every account is in
//   the chart and the user did not decline the doubtful vouchers;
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

// Where one voucher's line records lie in the buffer ExportVoucherLines
// fills: the byte offset of its first record and the count of records.
struct VoucherLineBlock {
    qsizetype offset = 0;
    qsizetype count = 0;
};
// The lines of the given vouchers encoded as line records into *lines, one
// block per voucher number in number order, each block in `sira` then
// stored order; read by one statement (one committed state). False with
// *problem when the lines could not be read or a text cannot be written.
bool ExportVoucherLines(const QList<int32_t> &numbers, QByteArray *lines,
                        QHash<int32_t, VoucherLineBlock> *blocks, QString *problem);

struct TransferExportResult {
    bool ok = false;
    int vouchers = 0;
    int lines = 0;
    QString problem; // why it failed
};
// Writes the headers (in the order given, types as given) and the lines of
// their vouchers to the pair at base. The header totals are those given;
// basrec and sonrec are set by the export.
TransferExportResult ExportVouchers(const QString &base,
                                    const QList<VoucherTransferHeader> &headers);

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
};

struct TransferImportResult {
    TransferImport outcome = TransferImport::WriteFailed;
    int vouchers = 0;
    int64_t lines = 0;
    QStringList renumbered; // "12 -> 41" for each voucher given a new number,
                            // with a note when headerless lines held 12
    int referenceRetries = 0; // references made again because one was taken
    QString problem;          // BadFile: what is wrong, naming the voucher
};

// Imports the marked header rows, in the order given, with their lines
// from base + "2.tmp" into the open company.
TransferImportResult ImportVouchers(const QString &base,
                                    const QList<VoucherTransferHeader> &marked,
                                    const TransferImportQuestions &questions);
