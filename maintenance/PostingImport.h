// The text import of postings: a tab-separated file of code page 1254,
// one posting a line (lines end at CR LF, LF or a lone CR), seven fields
// in this order, fields after the seventh ignored:
//
//   1 voucher number   digits (a "." and decimals rounded half to even)
//   2 voucher date     d.m.yyyy
//   3 account code     formatted with FormatAccountCode
//   4 account name     used only when the account has to be made
//   5 line description
//   6 debit amount     digits, "," only between groups of three before
//                      the "." decimals; a comma decimal is refused
//   7 credit amount    the same; exactly one of the two is not 0
//
// Invariants:
// - the whole file is checked before anything is written; a file with any
//   rejected line writes nothing, and the rejected lines are named;
// - a clean file is written in one transaction: every line, every new
//   header and every new account, or nothing;
// - the totals of every header written to, new or existing, are the sums
//   of its lines (StoredVoucherSums); no line is added to a voucher
//   with a journal number, and no header is made on a number that lines
//   without a header hold (the line is refused: the header would take
//   them in); the month lock is asked about the date a line is stored
//   under, its voucher's: a stored voucher's own date, a new voucher's
//   the date of its first line in the file (the date field of the other
//   lines is stored nowhere); these checks are made again inside the unit
//   of work, so a journal number, lines or a date another computer gave a
//   voucher after the file was checked stop the import before it writes
//   anything;
// - a stored voucher one of whose sides holds a line whose amount is no
//   amount (a REAL another program left, infinite or beyond the amount
//   range) has no sum on that side, so its header cannot take its lines'
//   sums: the import is refused and names the voucher
//   (WholeAmountsRefusal), before the unit of work and again inside it
//   (by the sums of the vouchers written to, before the commit, after
//   which the unit of work is rolled back); no header is ever written
//   with 0 for such a side;
// - amounts are read as exact decimals, never through a double.
//
// Not here: the window `import` (maintenance/importwin.h).
#pragma once

#include "core/RecordHelpers.h" // VoucherNumberHolder
#include "platform/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// One line of the file, read.
struct ImportedPosting {
    int lineNumber = 0; // in the file, from 1
    int32_t voucher = 0;
    QDate date;
    QString code;        // formatted
    QString name;        // trimmed, at most 35 characters
    QString description; // trimmed, one blank after it, at most 35 characters
    Currency debit;
    Currency credit;
};

// An amount field: its digits and "." read as a decimal; a "," between
// groups of three digits before the ".", blanks around the number and one
// currency mark ("TL", "₺", ...) before or after it are passed over.
// nullopt (*problem says why) for a sign, a "," anywhere else (a comma
// decimal such as "1500,75" is refused, never read as 150075), a second
// ".", any other character, or a value beyond the amount range. An empty
// field is 0. The voucher-number field is read by the same rules.
std::optional<Currency> ReadImportAmount(const QString &field, QString *problem = nullptr);

// The lines of a text file's bytes, decoded from code page 1254.
QStringList PostingFileLines(const QByteArray &bytes);

// Reads one line (its number for messages); on a fault *problem says what
// is wrong and nullopt is answered. The voucher checks that need the
// database (journal numbers) are made by the import.
std::optional<ImportedPosting> ParsePostingLine(const QString &line, int lineNumber,
                                                QString *problem);

struct PostingImportResult {
    enum Outcome {
        Imported,    // committed
        Rejected,    // some lines are faulty; nothing written
        Changed,     // another computer changed a voucher of the file after
                     // the check: its lines would be refused now; nothing
                     // written
        Unreadable,  // the file could not be read
        ReadFailed,  // the company file could not be read
        WriteFailed, // a write or the commit failed; nothing stored
    } outcome = WriteFailed;
    QStringList rejected; // "Satır 4: ..." for each faulty (Rejected) or now refused (Changed) line
    // WholeAmountsRefusal(number, NoAmount) for each stored voucher of the
    // file that holds a line whose amount is no amount (Rejected; Changed
    // when found inside the unit of work), in the file's order.
    QStringList refusedVouchers;
    int lines = 0;
    int vouchers = 0; // new headers
    int accounts = 0; // new accounts
};

// Imports the lines of the file from startLine on (1 or less: the first).
PostingImportResult ImportPostingFile(const QString &path, int startLine);

// What an import has written so far, by voucher: the last line order.
// FinishImportedPostings sets the totals of each voucher's header to its
// lines' sums (StoredVoucherSums).
struct PostingImportState {
    struct Voucher {
        int32_t lastOrder = 0;
    };
    QHash<int32_t, Voucher> vouchers;
    int newVouchers = 0;
    int newAccounts = 0;
    // Codes known to be in the chart.
    QSet<QString> accounts;
    // Who held each number when the unit of work began (nullopt: each is
    // asked on its own).
    std::optional<QHash<int32_t, VoucherNumberHolder>> holders;
    // Line references taken a block at a time, and the lines still to
    // come (the size of the next block).
    LineReferenceBlocks referenceBlocks;
    QStringList references;
    qsizetype nextReference = 0;
    int64_t linesLeft = 0;
    // Set by FinishImportedPostings: the vouchers whose header it did not
    // write because a side holds a line whose amount is no amount.
    QList<int32_t> amountless;
};

// Writes one posting into the open company inside the caller's
// transaction: the account made when the chart lacks it, the header made
// (totals 0, type 3 "Mahsup", "Import Data") when the voucher is new, and
// the line with the next order of its voucher (an existing voucher goes on
// after its highest order). False when a write failed.
bool WriteImportedPosting(PostingImportState &state, const ImportedPosting &posting);
// Sets the totals of every header written to to its lines' sums
// (StoredVoucherSums). False when a write failed or a sum left the amount
// range, and when a side has no sum: it holds a line whose amount is no
// amount (those vouchers in state.amountless). No header is written then
// with 0 for that side; the caller rolls the unit of work back.
bool FinishImportedPostings(PostingImportState &state);

// Makes the account of a formatted code the chart lacks, by the account
// rules: parent, level, nature, group, balance side "S". False when it
// could not be written or the parent could not be looked up.
bool AddImportedAccount(const QString &code, const QString &name);
