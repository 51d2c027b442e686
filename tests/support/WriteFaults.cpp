// See WriteFaults.h.
#include "WriteFaults.h"

#include <QStringList>

QString DatabaseSnapshot(db::Database &database)
{
    QStringList lines;
    for (const QString &table : database.tableNames()) {
        lines.append(QStringLiteral("[%1]").arg(table));
        auto rs = database.openQuery(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        if (!rs) {
            lines.append(QStringLiteral("(unreadable: %1)").arg(database.lastError()));
            continue;
        }
        const QStringList names = rs->fieldNames();
        for (bool more = rs->hasCurrent(); more; more = rs->moveNext()) {
            QStringList cells;
            for (const QString &n : names)
                cells.append(rs->field(n).isNull() ? QStringLiteral("<null>") : rs->field(n).toText());
            lines.append(cells.join(QLatin1Char('|')));
        }
    }
    return lines.join(QLatin1Char('\n'));
}
