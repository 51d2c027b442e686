// The VAT calculator's slots and computations; see the header.
#include "vouchers/VatCalculator.h"

#include "vouchers/VoucherCommands.h"

#include <cmath>

// Zero-initialised, so every slot of both modes starts empty (rate 0, amount 0).
std::array<float, kVatSlots> gVatSplitRates{};
std::array<Currency, kVatSlots> gVatSplitTotals{};
std::array<float, kVatSlots> gBaseRates{};
std::array<Currency, kVatSlots> gBaseTotals{};

namespace {

std::array<float, kVatSlots> &rates(VatMode mode)
{
    // Any mode other than Split uses the base arrays.
    return mode == VatMode::Split ? gVatSplitRates : gBaseRates;
}

std::array<Currency, kVatSlots> &totals(VatMode mode)
{
    return mode == VatMode::Split ? gVatSplitTotals : gBaseTotals;
}

// A rate in units of its last decimal, as the rate box holds it.
int64_t rateUnits(double rate, int decimals)
{
    // For example, 1.1 kept as a float is about 1.10000002; at 2 decimals it rounds to 110 units,
    // as the rate 1.1 does, so the two match.
    return std::llround(rate * std::pow(10.0, decimals));
}

// The slot of rate, or the first empty one; -1 when neither. Rates are
// compared at the rate box's decimals: a slot keeps its rate in single
// precision, which holds 1.1 only nearly.
int slotFor(VatMode mode, double rate, int decimals)
{
    for (int i = 0; i < kVatSlots; ++i) {
        const float stored = rates(mode)[size_t(i)];
        // Because filled slots come first, reaching an empty slot means no later slot can hold
        // this rate.
        if (stored == 0.0f || rateUnits(double(stored), decimals) == rateUnits(rate, decimals))
            return i;
    }
    return -1;
}

} // namespace

VatComputation ComputeVat(VatMode mode, Currency amount, double ratePercent, int decimals)
{
    VatComputation out;
    // A rate of 0, below 0 or NaN leaves everything unset: no result, no slot touched.
    if (!(ratePercent > 0))
        return out;
    Currency gathered;
    if (mode == VatMode::Split) {
        const auto split = SplitVat(amount, ratePercent, decimals);
        if (!split) {
            out.overflow = true;
            return out;
        }
        // Split mode puts the base in the cell and gathers the VAT; base mode leaves result empty
        // and gathers the base.
        out.result = split->base.toText();
        gathered = split->vat;
    } else {
        const auto base = BaseFromVat(amount, ratePercent, decimals);
        if (!base) {
            out.overflow = true;
            return out;
        }
        gathered = *base;
    }
    // From here computed stays true even when the slot is full or its sum overflows; the slot then
    // keeps its old values.
    out.computed = true;
    const int slot = slotFor(mode, ratePercent, decimals);
    if (slot < 0) {
        out.slotFull = true;
        return out;
    }
    Currency sum;
    if (!Currency::add(totals(mode)[size_t(slot)], gathered, &sum)) {
        out.overflow = true;
        return out;
    }
    // The rate and sum are written only after the add succeeds, so an overflow leaves the slot as
    // it was.
    rates(mode)[size_t(slot)] = float(ratePercent);
    totals(mode)[size_t(slot)] = sum;
    return out;
}

QString TakeVatSlot(VatMode mode, int index)
{
    if (index < 0 || index >= kVatSlots)
        return QString();
    const Currency amount = totals(mode)[size_t(index)];
    // Later slots move up one place: rates 18, 8, 1 with index 0 taken become 8, 1, 0.
    for (int j = index; j + 1 < kVatSlots; ++j) {
        rates(mode)[size_t(j)] = rates(mode)[size_t(j + 1)];
        totals(mode)[size_t(j)] = totals(mode)[size_t(j + 1)];
    }
    rates(mode)[kVatSlots - 1] = 0;
    totals(mode)[kVatSlots - 1] = Currency();
    // A zero or negative amount gives empty text, though the slot is removed anyway.
    return amount > Currency() ? amount.toText() : QString();
}

Currency VatSlotsTotal(VatMode mode)
{
    Currency sum;
    // Empty slots hold 0 and add nothing to the sum.
    for (const Currency &c : totals(mode))
        Currency::add(sum, c, &sum);
    return sum;
}

QString TakeVatTotal(VatMode mode)
{
    const Currency total = VatSlotsTotal(mode);
    // A total of 0 or below returns empty text and leaves the slots as they are.
    if (!(total > Currency()))
        return QString();
    ClearVatSlots(mode);
    return total.toText();
}

void ClearVatSlots(VatMode mode)
{
    rates(mode).fill(0);
    totals(mode).fill(Currency());
}

void resetProgramState_vatCalculator()
{
    ClearVatSlots(VatMode::Split);
    ClearVatSlots(VatMode::BaseFromVat);
}
