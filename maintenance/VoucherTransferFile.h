// The voucher transfer files: the one codec of their two fixed records.
// A transfer is a pair named by a base path: the header file base + "1.tmp"
// (one 77-byte record per voucher) and the line file base + "2.tmp" (one
// 67-byte record per voucher line). No file header, separator or
// terminator; record n (from 1) starts at byte (n - 1) * size. A short last
// record is not a record. Integers are little-endian, Double an 8-byte
// IEEE-754 value, text single-byte code page 1254 blank-padded (0x20) on
// the right and cut at its width.
//
// VoucherTransferHeader, 77 bytes:
//
//   offset  size  type     field   meaning
//        0     1  byte     fistip  voucher type 0..5
//        1     4  int32    fisno   voucher number in the exporting company
//        5     8  double   tarih   voucher date, day serial (days since
//                                  30 December 1899; the fraction the time)
//       13    40  text     ack     voucher description
//       53     8  double   borc    debit total of the header
//       61     8  double   alacak  credit total of the header
//       69     4  int32    basrec  line record of the voucher's first line
//       73     4  int32    sonrec  line record of its last line (basrec - 1
//                                  for a voucher without lines)
//
// VoucherTransferLine, 67 bytes:
//
//   offset  size  type     field     meaning
//        0    15  text     kod       account code as stored in the line
//       15    35  text     aciklama  line description
//       50     8  double   mik       quantity
//       58     1  byte     ba        side: 0 debit, 1 credit
//       59     8  double   tutar     amount
//
// Dates and amounts convert here and nowhere else: a day serial becomes a
// QDate (the time of day is not kept); amounts go through Currency's own
// double conversion: out as the double nearest the exact value (a whole
// amount exactly), back as that double's decimal rounded to four decimals
// (0.1 and 1234567.8912 come back exact). Decoding keeps texts as they
// stand, padding included. Encoding cuts a text at its width; it refuses,
// naming the field, a text holding a character code page 1254 cannot
// write and an amount that would not read back unchanged (a fraction
// beyond the 15 to 17 digits a double holds).
#pragma once

#include "platform/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>

inline constexpr int kVoucherTransferHeaderSize = 77;
inline constexpr int kVoucherTransferLineSize = 67;

struct VoucherTransferHeader {
    uint8_t fistip = 3;
    int32_t fisno = 0;
    QDate tarih;
    QString ack;
    Currency borc;
    Currency alacak;
    int32_t basrec = 1;
    int32_t sonrec = 0;
    // Decoding only: false when an amount or the date in the record is no
    // value (not finite, beyond the amount range or the calendar).
    bool valid = true;
};

struct VoucherTransferLine {
    QString kod;
    QString aciklama;
    double mik = 0.0;
    uint8_t ba = 0;
    Currency tutar;
    // Decoding only: false when the amount or quantity is no value.
    bool valid = true;
};

// Day serials: days since 30 December 1899. The serial's whole days (the
// fraction is a time of day and is dropped); an invalid date for a serial
// that is not finite or lies beyond the calendar.
QDate dateOfDaySerial(double serial);
double daySerialOf(const QDate &date);

// The file names of a transfer base.
QString transferHeaderPath(const QString &base);
QString transferLinePath(const QString &base);

// The record in the first bytes of bytes (which must hold a whole record).
VoucherTransferHeader decodeVoucherTransferHeader(const QByteArray &bytes);
// withTexts false leaves kod and aciklama empty: for a pass that only
// sums the amounts.
VoucherTransferLine decodeVoucherTransferLine(const QByteArray &bytes, bool withTexts = true);

// Appends the record's bytes to *out. False (nothing appended) when a text
// holds a character code page 1254 cannot write or an amount would not
// read back unchanged; *error then names the field, its value and why.
bool encodeVoucherTransferHeader(const VoucherTransferHeader &header, QByteArray *out,
                                 QString *error = nullptr);
bool encodeVoucherTransferLine(const VoucherTransferLine &line, QByteArray *out,
                               QString *error = nullptr);

// Every complete header record of the file, in file order; an incomplete
// last record is not read.
QList<VoucherTransferHeader> decodeVoucherTransferHeaders(const QByteArray &file);
