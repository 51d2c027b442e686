// A voucher as another program's arithmetic leaves it, for the tests of
// what the program's modules make of a line amount stored as a REAL: on
// the debit side 10.0001 stored whole and 5.00005 as a REAL (50000.5
// ten-thousandths), on the credit side 15.0002, and the header holding the
// voucher's sums as the voucher window saves them (10.0001 + 5.00005 is
// 15.0002, while 5.00005 alone reads as 5.0000).
#pragma once

#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"

#include <gtest/gtest.h>

#include <utility>

// Gives voucher number's lines on the accounts wholeDebit, realDebit and
// credit those amounts, and its header those totals. The voucher and its
// three lines must exist.
inline void LeaveRealAmounts(int32_t number, const QString &wholeDebit, const QString &realDebit,
                             const QString &credit)
{
    for (const auto &[amount, code] : {std::pair{QStringLiteral("100001"), wholeDebit},
                                       std::pair{QStringLiteral("50000.5"), realDebit},
                                       std::pair{QStringLiteral("150002"), credit}}) {
        int changed = 0;
        ASSERT_TRUE(gDatabase->execute(
            QStringLiteral("UPDATE fistra SET tutar = %1 WHERE fisno = ?1 AND kod = ?2").arg(amount),
            {FieldValue(number), code}, &changed));
        ASSERT_EQ(changed, 1) << code.toStdString();
    }
    ASSERT_TRUE(TryExecuteSql(gDatabase,
                              QStringLiteral("UPDATE fisgen SET borc = 150002, alacak = 150002 "
                                             "WHERE fisno = ?1"),
                              {FieldValue(number)}));
}
