// The work behind the grid account editor (hesplan): reading the chart
// into rows of cells, the values the account rules propose for a typed
// code, the checks of the level and nature letters, and saving one row as
// an account. No widgets here; the window calls these and shows the
// messages. Deleting is the account editor's DeleteAccount
// (accounts/AccountEditor.h), so both editors refuse the same deletions.
//
// Invariants:
// - a row is written onto a stored account only while that account is
//   stored as the row was filled from it (its stamp): an account added,
//   changed or deleted by another window or computer meanwhile is never
//   overwritten with the row's cells;
// - level and nature are stored in capitals, and only as one of their
//   letters (level A, G, M, T; nature A, P, G, I or none);
// - no account with an empty code, or a code wider than the kod field,
//   is written.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The grid's columns, in order; each key is the field of hesplan it shows.
inline constexpr int kGridColumns = 16;
inline constexpr const char16_t *kGridKeys[kGridColumns] = {
    u"kod", u"tip", u"isim", u"malbir", u"tur", u"calisma", u"grup", u"yisim",
    u"alt", u"e1",  u"e2",   u"e3",     u"e4",  u"f1",      u"f2",   u"f3"};
enum GridColumn {
    kColKod = 0, kColTip = 1, kColIsim = 2, kColMalbir = 3, kColTur = 4, kColCalisma = 5,
    kColGrup = 6, kColYisim = 7, kColAlt = 8,
};

// One row: the cells by column.
using GridRow = std::array<QString, kGridColumns>;

// The shown fields of the account gHesplanRs stands on.
GridRow ReadGridRow();

// A short fingerprint of a row as read from the chart; two rows have the
// same stamp exactly when their sixteen cells are equal.
QByteArray GridRowStamp(const GridRow &row);

enum class ChartReadResult {
    Read,
    OpenFailed, // the table could not be opened
    ReadFailed, // a record could not be read part of the way through
};

// Every account of the chart in code order, read through a table cursor
// of its own (the shared gHesplanRs is left where it stands).
struct GridChart {
    ChartReadResult result = ChartReadResult::OpenFailed;
    QList<GridRow> rows;
};
GridChart ReadGridChart();

// What the rules propose when a new code is confirmed in the code cell.
// A value left empty (nullopt) leaves its cell as it was.
struct CodeProposal {
    QString code; // FormatAccountCode of the typed text
    std::optional<QString> tip, grup, tur, calisma;
};
// The level comes from the formatted code; group, nature and side from
// the typed text itself when it has at least three characters.
CodeProposal ProposeForNewCode(const QString &typed);

// The level letter in capitals when typed is one of A, G, M, T in either
// case; nullopt otherwise (also for nothing typed).
std::optional<QString> LevelLetter(const QString &typed);
// The nature letter in capitals when typed is one of A, P, G, I in
// either case ("ı" and "i" both stand for I), or the empty text when
// nothing is typed; nullopt for anything else.
std::optional<QString> NatureLetter(const QString &typed);

// The message lines of a refused level or nature letter, joined by line
// feeds.
QString LevelLetterMessage();
QString NatureLetterMessage();

enum class GridSaveResult {
    Saved,
    InvalidCode,    // the code is empty
    TooLong,        // the code is wider than the kod field
    BadLevel,       // the level is no level letter
    BadNature,      // the nature is no nature letter
    AddedMeanwhile, // the row was typed as new, the chart has the account now
    Changed,        // the account is no longer stored as the row was filled
    Deleted,        // the account the row was filled from is gone
    ReadFailed,     // the chart could not be read; nothing written
    Failed,         // the record was not written; error says why
};

struct GridSaveOutcome {
    GridSaveResult result = GridSaveResult::Failed;
    QString error;                   // the engine's text of a failed write
    std::optional<GridRow> stored;   // the account as stored now, when read
};

// Saves row as the account of its code cell. stamp is GridRowStamp of
// the account as the row was filled from the chart; nullopt for a row
// typed as a new account. Before anything is written the parent cell
// takes the parent of the account rules when there is one (a code with no
// account among its prefixes keeps the parent typed or loaded), and the
// level and nature cells their capitals; row shows these changes even
// when nothing could be written. Other cells are written as they are.
GridSaveOutcome SaveGridRow(GridRow &row, const std::optional<QByteArray> &stamp);
