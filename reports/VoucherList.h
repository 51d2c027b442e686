// The voucher list: which vouchers a list holds, and the rows the report
// window shows for one of them, plain (one row per line) or classic (each
// line under roll-up rows of its parent accounts). Plain functions over
// the company database; the window (exrapor.h) puts the rows into its
// grid and the labels above it, and the print (VoucherListPrint.h) prints
// them back.
//
// Invariant: the amounts a voucher's rows count (VoucherListRow::counted*)
// add up to the voucher's line totals, whatever the view; roll-up rows
// count nothing.
#pragma once

#include "core/RecordAccess.h"
#include "platform/Currency.h"
#include "reports/klasfis.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <cstdint>

// The options of a voucher list, read once from the options window.
struct VoucherListOptions {
    uint8_t FirstType = 0; // 0 "Açılış" .. 5 "Kapanış"
    uint8_t LastType = 5;
    int32_t FirstNumber = 0;
    int32_t LastNumber = 0;
    QDate StartDate;
    QDate EndDate; // the whole day is included
    bool ClassicView = true;
    bool ShowQuantities = false;
    bool ForeignNames = false;
    bool ShowDescription = true;
    bool ShowSignatures = false;
    QString PreparerName;
    QString ApproverName;
};

// The query of the vouchers of a list, in voucher-number order; every
// value is bound. Only the numbers: a year's list stays small, and the
// shown voucher's header is read when it is shown.
struct VoucherListQuery {
    QString sql;
    SqlParams params;
};
VoucherListQuery SelectVouchers(const VoucherListOptions &options);

// The header of voucher fisno as the labels show it; false when it is
// gone (another computer deleted it) or could not be read (readFailed
// tells which; the failure has been reported).
struct VoucherListHeader {
    int32_t fisno = 0;
    int fistip = 0;
    QDate tarih;
    QString ack;
};
bool ReadVoucherHeader(int32_t fisno, VoucherListHeader &header, bool *readFailed = nullptr);

// "Mahsup, " and the other type words of the first label (with comma and
// blank); empty for an unknown type.
QString VoucherTypeWord(int type);
// The first label: the type word and the number, e.g. "Mahsup, 12".
QString VoucherNumberLabel(int type, int32_t number);
// A date as "dd MMMM yyyy" with the Turkish month name.
QString TurkishLongDate(const QDate &date);
// The second label: the date as "dd MMMM yyyy" in Turkish and a blank,
// then " (description)" when the option is on.
QString VoucherDateLabel(const QDate &date, const QString &description, bool showDescription);

// One line of a voucher as the list reads it.
struct VoucherListLine {
    QString kod;
    QString aciklama;
    uint8_t ba = 0; // 0 debit, 1 credit
    Currency tutar;
    double mik = 0;
};
// The lines of voucher fisno ordered by side, code and description. False
// when they could not be read (the failure has been reported).
bool ReadVoucherListLines(int32_t fisno, QVector<VoucherListLine> &lines);

// The chart's names of codes (those it holds), read in a few queries
// rather than a seek per code. False when the chart could not be read.
bool ReadChartNames(const QStringList &codes, ChartNames &names);

// One grid row of a shown voucher.
struct VoucherListRow {
    QString code;
    QString name;
    QString description;
    Currency debit;
    Currency credit;
    double quantity = 0;    // plain view: the line's; classic: quantity in
    double quantityOut = 0; // classic view only
    bool bold = false;      // classic view: a main account (three characters)
    // What the row adds to the page totals of a print: the row's own
    // line(s), never the amounts rolled up from lines below it.
    Currency countedDebit;
    Currency countedCredit;
    double countedQuantity = 0;
};

// The shown voucher: its rows and its totals.
struct VoucherListPage {
    QVector<VoucherListRow> rows;
    Currency debitTotal;
    Currency creditTotal;
    double quantityTotal = 0; // plain view only
};

// Plain view: a row per line, the name from the chart (yisim with foreign
// names), "Tanımlanmayan Hesap" / "UnKnown Code" for a code not in it.
VoucherListPage PlainVoucherRows(const QVector<VoucherListLine> &lines, bool foreignNames);
// Classic view: the entries of the roll-up builder (klasfis.h).
VoucherListPage ClassicVoucherRows(const QVector<VoucherListLine> &lines);

// The shown voucher: its header, its lines and their chart names as one
// committed state (ReadOneState), rows of the classic or the plain view.
// Stopped when its header or lines could not be read (reported; the
// header as far as read, no rows); ReadFailed or Changing (not reported
// here) leave a header without type or date and no rows.
StateRead ReadShownVoucher(int32_t fisno, bool classic, bool foreignNames, VoucherListHeader &header,
                           VoucherListPage &page);
