// The income-tax settings; see the header.
#include "statements/IncomeTaxSettings.h"

#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/LeadingNumber.h"
#include "core/ProgramState.h"

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("GelirVergisi");

// One row of the key table: a key with scalar set names that field alone, and one without names
// entry index of array; fallback is both the default and the text a missing key reads as.
struct Key {
    const char *name;
    int64_t IncomeTaxSettings::*scalar; // corporate rate; else an array entry
    std::array<int64_t, kTaxBrackets> IncomeTaxSettings::*array;
    int index;
    int64_t fallback;
};

// The keys in the order they are written, with their defaults.
const Key kKeys[] = {
    {"matrah1", nullptr, &IncomeTaxSettings::bound, 0, 6600},
    {"matrah2", nullptr, &IncomeTaxSettings::bound, 1, 15000},
    {"matrah3", nullptr, &IncomeTaxSettings::bound, 2, 30000},
    {"matrah4", nullptr, &IncomeTaxSettings::bound, 3, 78000},
    {"matrah5", nullptr, &IncomeTaxSettings::bound, 4, 9999999},
    {"matrah6", nullptr, &IncomeTaxSettings::bound, 5, 0},
    {"oran1", nullptr, &IncomeTaxSettings::rate, 0, 20},
    {"oran2", nullptr, &IncomeTaxSettings::rate, 1, 25},
    {"oran3", nullptr, &IncomeTaxSettings::rate, 2, 30},
    {"oran4", nullptr, &IncomeTaxSettings::rate, 3, 35},
    {"oran5", nullptr, &IncomeTaxSettings::rate, 4, 40},
    {"oran6", nullptr, &IncomeTaxSettings::rate, 5, 0},
    {"kurum", &IncomeTaxSettings::corporateRate, nullptr, 0, 20},
};
const char *const kProvisionKey = "karsilik";

// The single place a key becomes the value it names, so the defaults, the read and the write all
// walk the same table and cannot disagree on which field a key fills.
int64_t &field(IncomeTaxSettings &s, const Key &k)
{
    return k.scalar ? s.*k.scalar : (s.*k.array)[size_t(k.index)];
}

} // namespace

QString IncomeTaxSettingsPath()
{
    return SharedSettingsPath();
}

IncomeTaxSettings DefaultIncomeTaxSettings()
{
    IncomeTaxSettings s;
    for (const Key &k : kKeys)
        field(s, k) = k.fallback;
    // The provision rule is not in the key table, so its default is set apart from the loop.
    s.provision = int(TaxProvisionRule::AtPeriodEnd);
    return s;
}

std::optional<IncomeTaxSettings> ReadIncomeTaxSettings(QString *error)
{
    ini::Document file;
    if (file.read(IncomeTaxSettingsPath(), error) == ini::ReadResult::Failed)
        return std::nullopt;
    IncomeTaxSettings s;
    for (const Key &k : kKeys) {
        // A missing key yields its default's text and goes through the same parse as a stored one;
        // a stored text with no leading whole number becomes 0, not the default.
        const QString text = ReadIniString(file, kSection, QString::fromLatin1(k.name),
                                           QString::number(k.fallback));
        field(s, k) = LeadingWholeNumber(text).value_or(0);
    }
    const QString provision =
        ReadIniString(file, kSection, QString::fromLatin1(kProvisionKey), QStringLiteral("0"));
    // Stored "7" becomes 3 and "-5" becomes -1; both lie outside 0..2, so they still choose no
    // rule.
    s.provision = int(std::clamp<int64_t>(LeadingWholeNumber(provision).value_or(0), -1, 3));
    return s;
}

int FallingTaxBracket(const IncomeTaxSettings &s)
{
    // A first bound of 0 means no bracket is used, so there is nothing to compare.
    if (s.bound[0] == 0)
        return 0;
    for (int i = 1; i < kTaxBrackets; ++i) {
        if (s.bound[size_t(i)] == 0)
            return 0;
        // Brackets are numbered from 1, hence i + 1: bounds 6600 then 5000 fail at i = 1 and give
        // 2.
        if (s.bound[size_t(i)] <= s.bound[size_t(i - 1)])
            return i + 1;
    }
    return 0;
}

bool WriteIncomeTaxSettings(const IncomeTaxSettings &in)
{
    // field takes a non-const reference, so the values are read through a copy.
    IncomeTaxSettings s = in;
    QList<QPair<QString, QString>> values;
    for (const Key &k : kKeys)
        values.append({QString::fromLatin1(k.name), QString::number(field(s, k))});
    // The provision key is written after the thirteen table keys, in the same single write.
    values.append({QString::fromLatin1(kProvisionKey), QString::number(s.provision)});
    return WriteIniStrings(kSection, values, IncomeTaxSettingsPath());
}
