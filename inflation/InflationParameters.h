// The company-wide settings of inflation accounting: the one row of table
// enfpar. Every window reads them through ReadInflationParameters, which
// answers the defaults of a company that never saved them (real method,
// automatic depreciation on).
#pragma once

#include <cstdint>

// How stock accounts (codes beginning with "15") are adjusted.
enum StockMethod : uint8_t {
    kStockRealMethod = 0,    // in the worksheet like any account
    kStockTurnoverRate = 1,  // the worksheet's stock-turnover panel
    kStockSimpleAverage = 2, // only the simple-method valuation
};

struct InflationParameters {
    // A stored value outside 0 to 2 reads as the real method.
    StockMethod stok = kStockRealMethod;
    // Depreciation set aside automatically on fixed assets.
    bool amor = true;
    // False when the table holds no row (the values are the defaults).
    bool stored = false;
};

// The first row of enfpar, or the defaults when there is none. When the
// table could not be read, readFailed (if given) is set and the defaults
// are answered.
InflationParameters ReadInflationParameters(bool *readFailed = nullptr);

// Edits the first row, or adds it when the table is empty; never a second
// row. False when nothing was stored.
bool WriteInflationParameters(StockMethod stok, bool amor);
