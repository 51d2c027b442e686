// The chart list's data and printout: the accounts of hesplan whose code
// lies between two bounds, all of them or those of one level, and the
// five columns the list is printed and exported with through the report
// printer. Reads only; changes nothing.
//
// The bounds compare as plain text by character code, as codes do in the
// chart: with the end bound 120 the sub-account 120-01 is not listed (it
// sorts after 120), and an empty end bound lists nothing. They reach SQL
// as bound parameters.
//
// Not here: the window (accounts/hsplnlist.h).
#pragma once

#include "core/RecordAccess.h"

#include <QList>
#include <QString>

#include <array>

class ReportPrinter;

// The account-type choice of the window, numbered as its options.
enum class ChartLevelChoice {
    Main = 0,  // "Ana Hesaplar": level A
    Group = 1, // "Grup Hesaplar": level G
    Sub = 2,   // "Muavin Hesaplar": level M
    All = 3,   // "Tümü": every level, T included
};

// One account of the list, its fields as stored (a field without a value
// is the empty text).
struct ChartListRow {
    QString kod, isim, yisim, grup, malbir, tip, tur, calisma, alt;
};

enum class ChartListRead {
    Ok,
    Busy,    // the file could not be read now (held by another computer, I/O)
    NoChart, // the chart cannot be opened at all
};

// The accounts from start to end (both included, trailing blanks of the
// bounds dropped) whose level the choice admits, in code order. Unless
// Ok, rows is empty.
ChartListRead ReadChartList(DatabaseHandle &database, const QString &start, const QString &end,
                   ChartLevelChoice choice, QList<ChartListRow> &rows);

// The five text columns of the printout: code, name, foreign name, group,
// unit.
void DefineChartListColumns(ReportPrinter &printer);

// The cells of one printed row, in the order of those columns.
using ChartPrintRow = std::array<QString, 5>;

// Prints the rows on the target chosen with SelectPrinter under the title
// "HESAP PLANI LİSTESİ", without the free heading lines; the date and
// page number stay on and no company name is given. A job that cannot
// be opened or fails on the way is reported by the printer and produces
// nothing.
void OutputChartRows(ReportPrinter &printer, const QList<ChartPrintRow> &rows);
