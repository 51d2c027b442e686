// The print of one shown voucher of the voucher list: a journal-voucher
// form of fixed-width text fields on lines of 132 columns, through a
// line-output control, with a page header, the column headings, a line
// per row, page breaks with carried-forward totals and a closing total
// ("Fiş Toplamı") on every page, optionally followed by signature lines.
//
// Layout of a row (columns from 0):
//
//   field        with quantity   without    alignment
//   code         15 at 0         15 at 0    left
//   name         30 at 16        30 at 16   left
//   description  35 at 47        35 at 47   left
//   debit        15 at 83        21 at 83   right
//   credit       15 at 99        21 at 105  right
//   quantity     10 at 115       none       right
//
// A page breaks when it holds gPrintLinesPerPage - 5 lines (- 10 with the
// signature lines): with 66 lines the first page takes 54 rows, later
// ones 53 (49 and 48 with signatures).
//
// The running totals add every row's own line amounts (counted*), never
// roll-up amounts, so the last "Fiş Toplamı" is the voucher's total.
#pragma once

#include "platform/Currency.h"

#include <QString>
#include <QVector>

#include <cstdint>

class prnx;

struct VoucherPrintRow {
    QString code; // as shown
    QString name;
    QString description;
    QString debit; // formatted as the grid shows it
    QString credit;
    QString quantity;
    Currency countedDebit;
    Currency countedCredit;
    double countedQuantity = 0;
};

struct VoucherPrint {
    QString numberLabel; // "Mahsup, 12"
    QString dateLabel;
    QVector<VoucherPrintRow> rows;
    bool quantities = false;
    bool signatures = false;
    QString preparer;
    QString approver;
};

// Prints one voucher on out, opened with printerType (1 graphic, 2 raw)
// and gPrintTitle. Nothing when there is no row or the printer does not
// open. In continuous printing the open job is reused and the pages are
// numbered from 1 again.
void PrintVoucher(prnx &out, uint8_t printerType, const VoucherPrint &voucher);
