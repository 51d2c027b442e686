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

#include <initializer_list>
#include <utility>

// Stores in voucher number's line on each account the amount given as an
// SQL literal (ten-thousandths: "50000.5" is a REAL), and its header the
// totals borc and alacak (literals too). The voucher and its lines must
// exist, one line on each account.
inline void LeaveAmounts(int32_t number, std::initializer_list<std::pair<QString, QString>> amounts,
                         const QString &borc, const QString &alacak)
{
    for (const auto &[code, amount] : amounts) {
        int changed = 0;
        ASSERT_TRUE(gDatabase->execute(
            QStringLiteral("UPDATE fistra SET tutar = %1 WHERE fisno = ?1 AND kod = ?2").arg(amount),
            {FieldValue(number), code}, &changed));
        ASSERT_EQ(changed, 1) << code.toStdString();
    }
    ASSERT_TRUE(TryExecuteSql(gDatabase,
                              QStringLiteral("UPDATE fisgen SET borc = %1, alacak = %2 WHERE fisno = ?1")
                                  .arg(borc, alacak),
                              {FieldValue(number)}));
}

// Gives voucher number's lines on the accounts wholeDebit, realDebit and
// credit those amounts, and its header those totals.
inline void LeaveRealAmounts(int32_t number, const QString &wholeDebit, const QString &realDebit,
                             const QString &credit)
{
    LeaveAmounts(number,
                 {{wholeDebit, QStringLiteral("100001")}, {realDebit, QStringLiteral("50000.5")},
                  {credit, QStringLiteral("150002")}},
                 QStringLiteral("150002"), QStringLiteral("150002"));
}

// The same above 2^53 ten-thousandths: 900719925474.0993 debit stored
// whole beside 0.00005 as a REAL, which SQLite adds up in doubles to
// 900719925474.0992 (the REAL would have to become -0.0001 to keep it),
// against 900719925474.0993 credit; the header holds those sums.
inline void LeaveRealAmountsAbove2To53(int32_t number, const QString &wholeDebit, const QString &realDebit,
                                       const QString &credit)
{
    LeaveAmounts(number,
                 {{wholeDebit, QStringLiteral("9007199254740993")}, {realDebit, QStringLiteral("0.5")},
                  {credit, QStringLiteral("9007199254740993")}},
                 QStringLiteral("9007199254740992"), QStringLiteral("9007199254740993"));
}
