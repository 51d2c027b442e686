// The account transfer record: the fixed 92-byte record of the uniform
// chart of accounts `tdhp.txt` in the program folder and of the account
// transfer files. This codec is the only code that knows its layout.
//
// A file is a plain sequence of records, no header, records counted from
// 1; a short last record is not a record. Every field is single-byte text
// of code page 1254, padded on the right with blanks (0x20):
//
//   offset  size  field    meaning
//        0    15  kod      account code
//       15     1  tip      level: A main, G group, M subsidiary, T sub-subsidiary
//       16    35  isim     name
//       51    35  yisim    foreign (English) name
//       86     4  grup     group: the first two characters of the code
//       90     1  tur      nature: A asset, P liability, G income, I expense
//       91     1  calisma  balance side: B debit, A credit, S free
//
// Decoding gives the fields as they stand, padding included; readers trim
// what their readers say (the login trims kod, isim, yisim and grup).
// Encoding refuses a field that is longer than its width or holds a
// character code page 1254 cannot write, so a record is never cut or
// corrupted silently.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct AccountTransferRecord {
    QString kod;
    QString tip;
    QString isim;
    QString yisim;
    QString grup;
    QString tur;
    QString calisma;
};

inline constexpr int kAccountTransferRecordSize = 92;

// The record in the first 92 bytes of bytes (which must hold at least 92).
AccountTransferRecord decodeAccountTransferRecord(const QByteArray &bytes);

// The record with every field cut to its width (kod 15, isim and yisim
// 35, grup 4, tip, tur and calisma 1), for writers whose source holds
// wider values (hesplan keeps a group of 8): the transfer files take the
// first characters of such a field, as the layout allows no more.
AccountTransferRecord fitAccountTransferRecord(const AccountTransferRecord &record);

// The 92 bytes of record. False, *out empty, when a field is too long or
// cannot be written in code page 1254; *error (when given) then names the
// field.
bool encodeAccountTransferRecord(const AccountTransferRecord &record, QByteArray *out,
                                 QString *error = nullptr);

// Every complete record of the file at path, in file order. False when
// the file cannot be read, with *error (when given) the system's reason
// taken at the call that failed; a short last record is left out.
bool readAccountTransferFile(const QString &path, QList<AccountTransferRecord> *records,
                             QString *error = nullptr);

// Writes the records as a new file at path (through a temporary file, so
// a failure leaves the old file). False, with *error, when a record
// cannot be encoded or the file cannot be written.
bool writeAccountTransferFile(const QString &path, const QList<AccountTransferRecord> &records,
                              QString *error = nullptr);
