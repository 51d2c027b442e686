// See WriteFaults.h.
#include "WriteFaults.h"

#include <QFileInfo>

#include <cerrno>
#include <QRegularExpression>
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

QStringList RecordFileCalls::calls() const
{
    static const QRegularExpression random(QStringLiteral("\\.yeni~[A-Za-z0-9]{6}$"));
    const auto name = [](const QString &path) {
        return QFileInfo(path).fileName().replace(random, QStringLiteral(".yeni~XXXXXX"));
    };
    QStringList out;
    for (const durable::testing::CallRecord &c : durable::testing::recordedCalls()) {
        using durable::testing::Call;
        switch (c.call) {
        case Call::SyncFile: out << QStringLiteral("sync ") + name(c.path); break;
        case Call::SyncFolder: out << QStringLiteral("syncdir ") + name(c.path); break;
        case Call::Rename: out << QStringLiteral("rename %1 %2").arg(name(c.path), name(c.target)); break;
        case Call::Remove: out << QStringLiteral("remove ") + name(c.path); break;
        case Call::MakeFolder: out << QStringLiteral("mkdir ") + name(c.path); break;
        }
    }
    return out;
}

FailSystemCalls &FailSystemCalls::likeFat()
{
    return fail(Call::Fchmod, ENOSYS, 1, true)
        .fail(Call::RenameNoReplace, EINVAL, 1, true)
        .fail(Call::Link, EPERM, 1, true);
}
