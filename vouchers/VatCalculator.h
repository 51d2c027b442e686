// The VAT calculator's slots and computations, apart from its window
// (vouchers/kdvayr.h). Each of the two modes keeps five slots, a slot
// being a rate with an amount gathered under it, for the whole program
// run: a split at a rate adds the VAT split off to that rate's slot, a
// base found from a VAT amount adds the base to its rate's slot, and the
// user later takes one slot, or the total of all five, into a cell.
//
// Invariant: the filled slots of a mode come first; a slot is filled at
// the first empty place, and taking a slot moves the later ones up.
#pragma once

#include "platform/Currency.h"

#include <QString>

#include <array>

inline constexpr int kVatSlots = 5;

// Index 0 to 4 for slots 1 to 5; a rate of 0 marks an empty slot.
extern std::array<float, kVatSlots> gVatSplitRates;
extern std::array<Currency, kVatSlots> gVatSplitTotals;
extern std::array<float, kVatSlots> gBaseRates;
extern std::array<Currency, kVatSlots> gBaseTotals;

enum class VatMode { Split, BaseFromVat };

// What a press of "Tamam" on the rate box gives.
struct VatComputation {
    bool computed = false;    // a rate above 0 and a result in range
    QString result;           // the cell's new text: the net, or empty
    bool slotFull = false;    // no slot was free for the rate
    bool overflow = false;    // the result or the slot's sum is beyond the amount range
};

// The rate box chosen with rate percent: splits amount (split mode) or
// finds the base of the VAT amount (base mode) to `decimals` decimals and
// gathers the VAT or the base in the slot of the rate. Rates match at
// `decimals` decimals, the rate box's, so a rate such as 1.1, which the
// slot keeps in single precision, finds its own slot again. A result or
// a slot sum beyond the amount range computes nothing (overflow).
VatComputation ComputeVat(VatMode mode, Currency amount, double ratePercent, int decimals);

// Takes slot index (0 to 4) of mode: its amount as plain text when above
// 0, else empty; the slot is removed either way.
QString TakeVatSlot(VatMode mode, int index);

// Takes the total of mode's slots: plain text when above 0 and every slot
// emptied, else empty and nothing changes.
QString TakeVatTotal(VatMode mode);

// Empties the five slots of mode (F7).
void ClearVatSlots(VatMode mode);

// The sum of mode's five slots.
Currency VatSlotsTotal(VatMode mode);

// Empties both modes' slots (tests; the program starts with them empty).
void resetProgramState_vatCalculator();
