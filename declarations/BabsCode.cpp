// The BA/BS tracking code; see the header.
#include "declarations/BabsCode.h"

BabsCodeParts ReadBabsCode(const QString &note)
{
    BabsCodeParts parts;
    const QString text = note.trimmed();
    if (text.size() <= 4)
        return parts;
    parts.read = true;
    parts.bsSide = text.startsWith(u'S');
    const qsizetype amp = text.indexOf(u'&');
    if (amp >= 0) {
        // Example: the note "A120.01&X5" gives side BA, account "120.01" (the characters between
        // the side letter and the first "&", blanks kept) and document "X5".
        parts.document = text.mid(amp + 1);
        // A note opening with "&" holds no account.
        parts.account = amp >= 1 ? text.mid(1, amp - 1) : QString();
    }
    return parts;
}

QString ComposeBabsCode(bool bsSide, const QString &account, const QString &document)
{
    // Blank-filling before cutting makes the account exactly 15 characters: "12" gets 13 blanks,
    // and a 20-character code loses its last 5.
    QString padded = account.trimmed() + QString(15, u' ');
    padded.truncate(15);
    return (bsSide ? QStringLiteral("S") : QStringLiteral("A")) + padded + u'&'
           + document.trimmed();
}

int AccountsBeginningWith(DatabaseHandle &database, const QString &code)
{
    // Two rows are enough to tell.
    const QString sql = QStringLiteral(
        "SELECT kod FROM hesplan WHERE substr(kod, 1, length(?1)) = ?1 LIMIT 2");
    QueryDefHandle query;
    RecordsetHandle rs;
    if (OpenSqlRecordset(database, query, rs, sql, {code}))
        return int(RecordCountOf(rs));
    // An open that failed but still left a recordset ran the query and found no row; without a
    // recordset the query itself failed.
    return rs ? 0 : -1;
}
