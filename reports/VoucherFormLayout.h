// The printed voucher form, apart from any window: the selection of the
// voucher lines in the options' ranges and the fixed-width text of the
// forms, laid out into a preview document (pages of 66 lines).
//
// Not here: reading the options window and showing the preview.
//
// Invariants of the laid-out forms: every form line is as wide as its
// layout (118 columns with quantities, 103 without); a page that fills
// up inside a voucher ends with the rule, the totals so far and an empty
// line, and the next page starts with the voucher's header again; the
// voucher's totals are the sums of its lines as printed.
#pragma once

#include "platform/Currency.h"
#include "reports/VoucherList.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

class OnizDocument;

struct VoucherFormOptions {
    VoucherListOptions ranges; // types, numbers, dates, quantity, description, signatures
    bool EachOnOwnPage = false; // fill the page after blocks in the end zone
    bool CompanyTitle = false;  // gCompanyTitle under the title
};

// One voucher line as the form reads it, with its header's fields and the
// names of its account and main account (empty when the chart lacks them).
struct VoucherFormRow {
    int32_t fisno = 0;
    int fistip = 3;
    QDate tarih;
    QString ack;
    uint8_t ba = 0;
    Currency tutar;
    QString kod;
    double mik = 0;
    QString aciklama;
    QString isim;     // the account's name
    QString mainName; // the name of the first three characters' account
};

// The lines of the vouchers in the ranges, by voucher number, debit lines
// first, each side by account code and then in entry order. False when
// the selection could not be read (the message has been shown); rows are
// then empty.
bool ReadVoucherFormRows(const VoucherListOptions &options, std::vector<VoucherFormRow> &rows);

// Lays out the forms of rows (in the order above) into doc, which must be
// empty; sets its page length to 66 and its end zone to 59 with
// signatures, else 63 (none of it when rows is empty). False when the
// document refused a line at its limit: the forms stop there.
bool LayVoucherForms(const std::vector<VoucherFormRow> &rows, const VoucherFormOptions &options,
                     OnizDocument &doc);
