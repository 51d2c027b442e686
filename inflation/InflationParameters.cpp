// The one row of enfpar; see the header.
#include "inflation/InflationParameters.h"

#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"

InflationParameters ReadInflationParameters(bool *readFailed)
{
    if (readFailed)
        *readFailed = false;
    InflationParameters p;
    // An empty table answers the defaults with stored false; readFailed is set only when the move
    // itself failed, not when there is simply no row.
    if (!TryMoveFirst(gEnfparRs)) {
        if (readFailed && LastMoveFailed(gEnfparRs))
            *readFailed = true;
        return p;
    }
    const int32_t stok = ReadField(gEnfparRs, QStringLiteral("stok")).toLong();
    // Any stored value other than 1 or 2 reads as the real method, e.g. 7 gives kStockRealMethod.
    p.stok = stok == kStockTurnoverRate ? kStockTurnoverRate
             : stok == kStockSimpleAverage ? kStockSimpleAverage
                                           : kStockRealMethod;
    p.amor = ReadField(gEnfparRs, QStringLiteral("amor")).toBool();
    p.stored = true;
    return p;
}

bool WriteInflationParameters(StockMethod stok, bool amor)
{
    if (TryMoveFirst(gEnfparRs)) {
        if (!TryEdit(gEnfparRs))
            return false;
    } else if (LastMoveFailed(gEnfparRs) || !TryAddNew(gEnfparRs)) {
        return false;
    }
    WriteField(gEnfparRs, QStringLiteral("stok"), FieldValue::byte(uint8_t(stok)));
    WriteField(gEnfparRs, QStringLiteral("amor"), FieldValue::boolean(amor));
    return TryUpdate(gEnfparRs);
}
