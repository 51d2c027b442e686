// The ten automatic-calculation definitions of the program (not of a
// company): each a title and up to ten lines of a description and a
// percent rate, kept in otohesap.dat in the program folder. The editor
// (otohesap) keeps them; the calculation window (otom) computes every line
// of one definition from an amount typed on any line, in whole units.
//
// The file is ten fixed records of 260 bytes:
//   0  20  title, code page 1254, blank padded
//  20 200  ten descriptions of 20 bytes
// 220  40  ten rates, single precision, little-endian; 0 = line unused
//
// Invariant: the file is replaced whole on every write, so a failure
// leaves the definitions as they were.
#pragma once

#include "platform/Currency.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

inline constexpr int kAutoCalcDefinitions = 10;
inline constexpr int kAutoCalcLines = 10;
inline constexpr int kAutoCalcRecordSize = 260;
inline constexpr int kAutoCalcTextLength = 20;

struct AutoCalcDefinition {
    QString Title;                                      // without padding
    std::array<QString, kAutoCalcLines> Description;    // without padding
    std::array<float, kAutoCalcLines> Rate{};

    bool operator==(const AutoCalcDefinition &) const = default;
};

// The record's bytes; texts are cut at 20 characters. False when a text
// holds a character code page 1254 cannot write.
bool EncodeAutoCalcDefinition(const AutoCalcDefinition &d, QByteArray &record);
AutoCalcDefinition DecodeAutoCalcDefinition(const QByteArray &record);

// gProgramPath + "otohesap.dat".
QString AutoCalcDefinitionsPath();

// Definition n (1 to 10). A missing file, or one that is not ten records
// long, is first written with ten blank records. False when the file
// could not be read or written, *error (when given) naming it with the
// system's reason.
bool ReadAutoCalcDefinition(int n, AutoCalcDefinition &d, QString *error = nullptr);

// Writes definition n (1 to 10) over its record; the other nine stay as
// the file holds them. False when nothing was written.
bool WriteAutoCalcDefinition(int n, const AutoCalcDefinition &d);

// The last amounts computed for each definition's lines in this run,
// whole units, [definition - 1][line - 1]; zero at start.
extern std::array<std::array<Currency, kAutoCalcLines>, kAutoCalcDefinitions> gAutoCalcResults;
void resetProgramState_autoCalc();

// Recomputes definition n (1 to 10) from amount typed on line j (1 to
// 10): base = amount × 100 ÷ rate j, and each line with a rate the base
// × its rate ÷ 100, each rounded half up to whole units, into
// gAutoCalcResults. False, changing nothing, when line j has no rate or a
// result lies beyond the amount range.
bool RecomputeAutoCalc(const AutoCalcDefinition &d, int n, int j, Currency amount);
