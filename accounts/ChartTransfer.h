// Chart transfer: the accounts the window `transfer` offers and moves
// between the open company's chart (hesplan) and the uniform chart, a
// transfer file, the program folder's pool file or another company's
// chart. Reading the sources, importing the marked accounts and writing
// a transfer file live here; the window only lists and marks.
//
// Invariants:
// - An import is one unit of work: every marked account the chart lacks
//   is added, or, when a write fails, none is and the chart is as before.
// - An account the open chart holds is never changed; an imported code is
//   looked up and stored as the level structure formats it.
// - A transfer file is written whole through a temporary file: a failure
//   leaves the file that was there before.
// - Reading a source creates nothing: a missing pool file stays missing.
//
// Not here: the record layout (core/AccountTransferRecord.h), messages
// and widgets (accounts/transfer.h).
#pragma once

#include "core/AccountTransferRecord.h"
#include "core/RecordAccess.h"

#include <QList>
#include <QString>

// The mode word the menu hands the window in gParameter.
enum class ChartTransferMode {
    None,      // any other word
    Tdhp,      // import the uniform chart tdhp.txt of the program folder
    Firmadan,  // import another company's chart
    Havuzdan,  // import the pool file of the program folder
    Disketten, // import a transfer file the user chooses
    Havuza,    // export into the pool file
    Diskete,   // export into a transfer file the user chooses
};

// The mode of a word, compared exactly ("tdhp", "firmadan", ...).
ChartTransferMode chartTransferModeOf(const QString &word);
// The window caption of a mode ("TDHP'dan => Transfer", ... "Transfer").
QString chartTransferCaption(ChartTransferMode mode);
bool isImportMode(ChartTransferMode mode);

// The pool file that serves every company of this computer.
inline constexpr char16_t kChartPoolFileName[] = u"Hesplan.tmp";

// One account offered in the list: its fields as its source holds them
// (a file's with their blanks) and whether the open chart has it.
struct ChartCandidate {
    AccountTransferRecord account;
    bool registered = false;
};

// The code an account of a source gets in the open chart: the source's
// code formatted by the level structure (FormatAccountCode) and without
// outer blanks. The empty text when nothing usable is left or the result
// does not fit hesplan.kod (15 characters).
QString importedAccountCode(const QString &sourceCode);

enum class SourceRead {
    Read,       // the candidates are those of the source
    Missing,    // the file is not there; nothing was created
    Unreadable, // the file or table cannot be opened or read; *problem says why
    ReadFailed, // the open chart could not be read (ShowReadFailure)
};

// The whole records of the transfer file at path, in file order (a short
// last record is left out), each marked registered when the open chart
// (gHesplanRs) holds its imported code.
SourceRead readTransferFileCandidates(const QString &path, QList<ChartCandidate> *candidates,
                                      QString *problem);

// Every account of table hesplan of database, in code order, with its
// fields as stored. With lookUp, each is marked registered when the open
// chart holds its imported code. Unreadable when the table cannot be
// opened; ReadFailed when a read of either chart fails.
SourceRead readChartCandidates(DatabaseHandle &database, bool lookUp,
                               QList<ChartCandidate> *candidates);

// "firmadan": whether folder (a path without a trailing "/") may be read
// as another company: a folder below the data folder other than the open
// company's.
bool isOtherCompanyFolder(const QString &folder);

struct ChartImportResult {
    bool ok = false;   // committed
    int added = 0;     // accounts added
    int existing = 0;  // left out: the chart holds the code (also a code met twice)
    int invalid = 0;   // left out: the code gives no account code
    QString problem;   // why it failed
};

// Adds each account of marked, in order, to the open chart through
// gHesplanRs: kod as importedAccountCode, isim, grup and yisim without
// trailing blanks, tur, tip and calisma as they stand, alt and malbir
// empty, nothing else. One unit of work.
ChartImportResult importChartAccounts(const QList<AccountTransferRecord> &marked);

// Writes marked, in order, as the transfer file at path, each field cut
// to its width; no marked account gives an empty file. False, with
// *problem, when a record cannot be encoded or the file written; the
// file at path is then as it was.
bool writeChartTransferFile(const QString &path, const QList<AccountTransferRecord> &marked,
                            QString *problem);
