// The side of a voucher line (fistra.ba) in the sums of the reports: 0 is
// a debit, 1 a credit. A line with any other value (an old or foreign file
// may hold one) is on neither side, so every debit and credit sum of every
// report leaves it out and the reports agree with the trial balance.
//
// Not here: the writers, which store 0 or 1 only, and the line-by-line
// walks (books, ledgers, closing), which show each line as it is.
#pragma once

#include <QString>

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
