// The stored vouchers after which the next voucher number, 100000, no
// longer fits a five-character box: cut to "10000", it named voucher 10000,
// free in one case and stored in the other. The tests of the windows that
// propose the next number in such a box run both.
#pragma once

#include "core/CompanyDatabase.h"

#include <QList>
#include <QString>
#include <gtest/gtest.h>

#include <cstdint>

struct VouchersBeforeTheCut {
    const char *name;
    QList<int32_t> stored;
};

inline const VouchersBeforeTheCut kVouchersBeforeTheCut[] = {
    {"10000 free", {99999}},
    {"10000 stored", {10000, 99999}},
};

// Empties the voucher lines, the headers and the monthly totals.
inline void EmptyVoucherTables()
{
    for (const char *table : {"fistra", "fisgen", "hestoplam"})
        ASSERT_TRUE(TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM ") + QLatin1String(table))) << table;
}
