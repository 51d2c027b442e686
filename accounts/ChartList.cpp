// The chart list's query and printout; see the header.
#include "accounts/ChartList.h"

#include "printing/ReportPrinter.h"

namespace {

// Only the space character is dropped from the end; tabs and leading blanks stay. For example,
// "120  " becomes "120", while " 120" still compares with its leading blank.
QString withoutTrailingBlanks(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

} // namespace

ChartListRead ReadChartList(DatabaseHandle &database, const QString &start, const QString &end,
                   ChartLevelChoice choice, QList<ChartListRow> &rows)
{
    rows.clear();
    // kod compares exactly (BINARY), so the range is the code order of the
    // chart and is served by its index; the level is compared exactly too,
    // whatever the collation of tip.
    QString sql = QStringLiteral("SELECT kod, isim, yisim, grup, malbir, tip, tur, calisma, alt "
                                 "FROM hesplan WHERE kod >= ?1 AND kod <= ?2");
    // The bounds are always ?1 and ?2, so a level filter, when one is asked for, has to be
    // appended as ?3.
    SqlParams params{withoutTrailingBlanks(start), withoutTrailingBlanks(end)};
    // Indexed by the choice's value: Main 0 gives A, Group 1 gives G and Sub 2 gives M. All is
    // never used as an index because of the test below.
    static const char16_t *const levels[] = {u"A", u"G", u"M"};
    if (choice != ChartLevelChoice::All) {
        sql += QStringLiteral(" AND tip = ?3 COLLATE BINARY");
        params.append(QString::fromUtf16(levels[int(choice)]));
    }
    sql += QStringLiteral(" ORDER BY kod");

    RecordsetHandle rs;
    // A failed open answers Busy when LastOpenFailed holds and NoChart otherwise, and rows stays
    // empty in both cases.
    if (!TryOpenRecordset(database, rs, sql, params))
        return LastOpenFailed(database) ? ChartListRead::Busy : ChartListRead::NoChart;
    const QString f[] = {QStringLiteral("kod"), QStringLiteral("isim"), QStringLiteral("yisim"),
                         QStringLiteral("grup"), QStringLiteral("malbir"), QStringLiteral("tip"),
                         QStringLiteral("tur"), QStringLiteral("calisma"), QStringLiteral("alt")};
    bool ok = true;
    // The end test comes before the first read, so an empty range answers Ok with no rows.
    // TryMoveNext returns false both at the end and on an error, and LastMoveFailed tells the two
    // apart.
    if (!IsEof(rs)) {
        do {
            rows.append({ReadField(rs, f[0]).toText(), ReadField(rs, f[1]).toText(),
                         ReadField(rs, f[2]).toText(), ReadField(rs, f[3]).toText(),
                         ReadField(rs, f[4]).toText(), ReadField(rs, f[5]).toText(),
                         ReadField(rs, f[6]).toText(), ReadField(rs, f[7]).toText(),
                         ReadField(rs, f[8]).toText()});
        } while (TryMoveNext(rs));
        ok = !LastMoveFailed(rs);
    }
    TryCloseRecordset(rs);
    // A read that stops half way drops what was gathered, so Busy never comes with a partial list.
    if (!ok)
        rows.clear();
    return ok ? ChartListRead::Ok : ChartListRead::Busy;
}

// The columns are declared in the order of ChartPrintRow's cells, which OutputChartRows fills by
// position.
void DefineChartListColumns(ReportPrinter &printer)
{
    printer.Add(QStringLiteral("a"), QStringLiteral("Kod"), 15, 15, 9, 15, 15, 0, 0);
    printer.Add(QStringLiteral("a"), QStringLiteral("İsim"), 35, 35, 35, 35, 35, 0, 0);
    printer.Add(QStringLiteral("a"), QStringLiteral("Name"), 35, 35, 35, 35, 35, 0, 0);
    printer.Add(QStringLiteral("a"), QStringLiteral("Grup"), 4, 4, 4, 4, 4, 0, 0);
    printer.Add(QStringLiteral("a"), QStringLiteral("MBr."), 4, 4, 4, 4, 4, 0, 0);
}

void OutputChartRows(ReportPrinter &printer, const QList<ChartPrintRow> &rows)
{
    printer.Caption(QStringLiteral("HESAP PLANI LİSTESİ"));
    printer.ListAck1(false);
    printer.ListAck2(false);
    printer.OpenPrinter();
    if (!printer.isOpen())
        return;
    for (const ChartPrintRow &row : rows) {
        for (int c = 0; c < int(row.size()); ++c)
            printer.Bilgi(int16_t(c), row[size_t(c)]);
        printer.Lprint();
        // Checked after every row because a failed print leaves the printer closed, and returning
        // then skips ClosePrinter.
        if (!printer.isOpen())
            return; // failed on the way, already reported
    }
    printer.ClosePrinter();
}
