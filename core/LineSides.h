// The side of a voucher line (fistra.ba) in the sums of the reports: 0 is
// a debit, 1 a credit. A line with any other value (an old or foreign file
// may hold one) is on neither side, so every debit and credit sum of every
// report leaves it out and the reports agree with the trial balance.
//
// A line read on its own (the voucher window's rows, the ledgers, the
// books, the copy, the transfer, closing) takes its side by the rule of a
// voucher's sums (core/VoucherSums.h): LineSideOf.
//
// Not here: the writers, which store 0 or 1 only.
#pragma once

#include "platform/FieldValue.h"

#include <QString>

#include <cstdint>

// The side of a line as read, 0 debit or 1 credit: a missing side and 0
// are debit, any other value is credit (256 as well as 1), as a voucher's
// totals count it. Every reader of a single line takes its side here, so
// that a row never shows on the other side of the one its voucher's
// totals count it on.
inline uint8_t LineSideOf(const FieldValue &ba)
{
    return ba.isNull() || ba.toInt64() == 0 ? 0 : 1;
}

// The same rule in SQL on the side column given ("t.ba"): true for a debit
// line. The sums that count a line as its reader does use it.
inline QString LineDebitSql(const QString &column)
{
    return QStringLiteral("COALESCE(%1, 0) = 0").arg(column);
}

// The SQL tests of the rule on the side column given, e.g. "t.ba": true
// for a debit line and for a credit line respectively.
inline QString DebitSideSql(const QString &column)
{
    return column + QStringLiteral(" = 0");
}
inline QString CreditSideSql(const QString &column)
{
    return column + QStringLiteral(" = 1");
}
