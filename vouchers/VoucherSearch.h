// The search of the voucher picker: the voucher headers of fisgen within a
// range of types, numbers and dates, whose description begins with a
// typed text, optionally only those whose debit and credit totals differ.
// One query per search, every value bound as a parameter.
//
// How the filters match:
// - every bound is inclusive; a number bound left out (an empty box) does
//   not limit that side, and a range whose low end lies above its high
//   end finds nothing;
// - dates compare by the day, whatever time a stored date may carry;
// - the description is searched literally ("*", "?", "'", "%" are
//   characters like any other) at the start of the stored text, by
//   Turkish case rules, both sides folded by turkish::foldForSearch as
//   the account picker compares names; an empty text matches every voucher, also
//   one stored without a description.
//
// Not here: the window, its keys and its list (vouchers/fispen.h).
#pragma once

#include "core/RecordAccess.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The voucher type names, by type code (fisgen.fistip) 0 to 5.
inline constexpr const char16_t *kVoucherTypeNames[] = {
    u"Açılış", u"Tahsil", u"Tediye", u"Mahsup", u"Yansıtma", u"Kapanış",
};
inline constexpr int kVoucherTypeCount = 6;

// The name shown for a type code; any code above 4 shows "Kapanış".
QString VoucherTypeName(int typeCode);

struct VoucherFilter {
    int lowestType = 0;
    int highestType = kVoucherTypeCount - 1;
    std::optional<int32_t> lowestNumber;  // none: from the first
    std::optional<int32_t> highestNumber; // none: to the last
    QDate earliest;                       // invalid: from the first
    QDate latest;                         // invalid: to the last
    QString descriptionStart;
    bool unbalancedOnly = false; // only headers whose borc differs from alacak
};

struct VoucherHit {
    int typeCode = 0;
    int32_t number = 0;
    QDate date;
    QString description;
    Currency debit;
    Currency credit;
};

// The statement and parameters of one search. Rows come by voucher
// number.
struct VoucherQuery {
    QString sql;
    SqlParams params;
};
VoucherQuery BuildVoucherQuery(const VoucherFilter &filter);

// Runs the search and replaces hits with its rows. False when the
// statement could not be run or its rows not read (hits is then empty).
bool SearchVouchers(DatabaseHandle &database, const VoucherFilter &filter,
                    std::vector<VoucherHit> &hits);
