// The income-tax settings the income statement's tax line uses: six
// brackets (upper bound and percent), the corporate tax percent and the
// rule of the provision line 691, kept in section "GelirVergisi" of the
// data folder's tarvena.ini for every company of that folder.
//
// One table holds the keys and their defaults; the settings window and
// the computation both read through ReadIncomeTaxSettings, so they never
// disagree on a value the file does not hold.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

inline constexpr int kTaxBrackets = 6;

// The provision rule of line 691, as stored (the index of its choice).
enum class TaxProvisionRule : int {
    AtPeriodEnd = 0, // "Dönem Sonunda"
    EveryPeriod = 1, // "Her Dönemde"
    Never = 2,       // "HiçBir Zaman"
};

struct IncomeTaxSettings {
    std::array<int64_t, kTaxBrackets> bound{}; // matrah1..6; 0 ends the brackets
    std::array<int64_t, kTaxBrackets> rate{};  // oran1..6, percent
    int64_t corporateRate = 0;                 // kurum, percent
    int provision = 0;                         // karsilik; outside 0..2 no rule is chosen
};

// The data folder's tarvena.ini (SharedSettingsPath), section "GelirVergisi".
QString IncomeTaxSettingsPath();

// The settings in force: each key as the file holds it (its whole number),
// or its default when the file, the section or the key is missing; the
// file read once. nullopt when the file is there but cannot be read (no
// read permission, a folder in its place, a read error), *error (when
// given) naming it with the system's reason: no tax is worked out from
// defaults that only stand in for values that could not be read.
std::optional<IncomeTaxSettings> ReadIncomeTaxSettings(QString *error = nullptr);

// The defaults: brackets 6,600 / 15,000 / 30,000 / 78,000 / 9,999,999 / 0
// at 20 / 25 / 30 / 35 / 40 / 0 percent, corporate 20, "Dönem Sonunda".
IncomeTaxSettings DefaultIncomeTaxSettings();

// Why settings cannot be saved: 0 when they can, else the number (2 to
// 6) of the first bracket whose bound does not rise above the one before
// it (a bound of 0 ends the brackets: the brackets after it are not
// used).
int FallingTaxBracket(const IncomeTaxSettings &s);

// Writes the fourteen keys in one write of the file: all or none.
bool WriteIncomeTaxSettings(const IncomeTaxSettings &s);
