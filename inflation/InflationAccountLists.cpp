// The R.O.F.M. and depreciation account lists; see the header.
#include "inflation/InflationAccountLists.h"

#include "core/CompanyDatabase.h"

namespace {

// The first code after every code that begins with prefix: the prefix
// with its last character raised by one (codes are digits and a
// separator), so that a range over the code index finds the prefix.
QString prefixEnd(const QString &prefix)
{
    QString end = prefix;
    end[end.size() - 1] = QChar(end.at(end.size() - 1).unicode() + 1);
    return end;
}

} // namespace

RecordsetHandle &AccountListCursor(AccountListKind kind)
{
    return kind == AccountListKind::Rofm ? gEnfrofmRs : gEnfamorRs;
}

QString AccountListTableName(AccountListKind kind)
{
    return kind == AccountListKind::Rofm ? QStringLiteral("enfrofm") : QStringLiteral("enfamor");
}

QStringList AccountListPrefixes(AccountListKind kind)
{
    if (kind == AccountListKind::Rofm)
        return {QStringLiteral("15"), QStringLiteral("24"), QStringLiteral("25"), QStringLiteral("27")};
    return {QStringLiteral("253"), QStringLiteral("254"), QStringLiteral("255"), QStringLiteral("264")};
}

QStringList AccountListMainAccounts(AccountListKind kind)
{
    if (kind == AccountListKind::Amor)
        return {};
    QStringList accounts;
    for (int code : {150, 151, 152, 153, 157, 240, 242, 245, 250, 251, 252, 253, 254, 255, 258, 271, 272})
        accounts.append(QString::number(code));
    return accounts;
}

// One statement in the order of the code index, with the names: a walk
// of the table reads it in batches and the names by a look-up each,
// between which another computer may commit.
bool ReadAccountList(AccountListKind kind, QStringList &codes,
                     std::vector<std::optional<QString>> *names)
{
    codes.clear();
    if (names)
        names->clear();
    QueryDefHandle query;
    RecordsetHandle r;
    if (!TryCreateQueryDef(query, gDatabase,
                           QStringLiteral("SELECT l.kod AS kod, h.isim AS isim, h.kod IS NOT NULL AS found "
                                          "FROM %1 l LEFT JOIN hesplan h ON h.kod = l.kod "
                                          "ORDER BY l.kod, l.rowid")
                               .arg(AccountListTableName(kind)),
                           {}, {})
        || !TryOpenQueryRecordset(query, r))
        return false;
    QStringList read;
    std::vector<std::optional<QString>> named;
    while (!IsEof(r)) {
        read.append(ReadField(r, QStringLiteral("kod")).toText());
        if (ReadField(r, QStringLiteral("found")).toLong() != 0)
            named.push_back(ReadField(r, QStringLiteral("isim")).toText());
        else
            named.push_back(std::nullopt);
        if (!TryMoveNext(r))
            break;
    }
    if (LastMoveFailed(r))
        return false;
    codes = std::move(read);
    if (names)
        *names = std::move(named);
    return true;
}

// The codes posted under each prefix, in code order and once each, by one
// statement: the prefixes do not overlap and ascend, and one statement
// reads one committed state.
bool DefaultAccountListCodes(AccountListKind kind, QStringList &codes)
{
    codes.clear();
    const QStringList mains = AccountListMainAccounts(kind);
    QStringList parts;
    SqlParams params;
    for (const QString &prefix : AccountListPrefixes(kind)) {
        params.push_back(prefix);
        params.push_back(prefixEnd(prefix));
        const qsizetype p = params.size() - 1;
        parts << QStringLiteral("SELECT kod FROM fistra WHERE kod >= ?%1 AND kod < ?%2 "
                                "AND substr(kod, 1, length(?%1)) = ?%1")
                     .arg(p)
                     .arg(p + 1);
    }
    QueryDefHandle def;
    RecordsetHandle rs;
    const bool any = OpenSqlRecordset(
        gDatabase, def, rs,
        QStringLiteral("SELECT kod FROM (%1) GROUP BY kod ORDER BY kod").arg(parts.join(u" UNION ALL ")),
        params);
    if (!any)
        return rs != nullptr;
    QStringList read;
    do {
        const QString kod = ReadField(rs, QStringLiteral("kod")).toText();
        if (mains.isEmpty() || mains.contains(kod.left(3)))
            read.append(kod);
    } while (TryMoveNext(rs));
    if (LastMoveFailed(rs))
        return false;
    codes = std::move(read);
    return true;
}

AccountListOutcome WriteDefaultAccountList(AccountListKind kind, int *rowCount)
{
    if (rowCount)
        *rowCount = 0;
    QStringList codes;
    if (!DefaultAccountListCodes(kind, codes))
        return AccountListOutcome::QueryFailed;
    const QString table = AccountListTableName(kind);
    Transaction work(gDatabase);
    if (!work.isActive() || !TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM ") + table))
        return AccountListOutcome::WriteFailed;
    const QString insert = QStringLiteral("INSERT INTO %1 (kod) VALUES (?1) ON CONFLICT(kod) DO NOTHING").arg(table);
    for (const QString &kod : codes) {
        if (!TryExecuteSql(gDatabase, insert, {kod}))
            return AccountListOutcome::WriteFailed;
    }
    if (!work.commit())
        return AccountListOutcome::WriteFailed;
    if (rowCount)
        *rowCount = int(codes.size());
    return AccountListOutcome::Done;
}

bool ClearAccountList(AccountListKind kind)
{
    return TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM ") + AccountListTableName(kind));
}

bool SaveAccountListCode(AccountListKind kind, const QString &code, const QString &previousCode)
{
    RecordsetHandle &c = AccountListCursor(kind);
    const QString index = QStringLiteral("kod");
    Transaction work(gDatabase);
    if (!work.isActive())
        return false;
    // A replaced code leaves no record of the former one.
    if (!previousCode.isEmpty() && previousCode != code) {
        if (SeekEqual(c, index, previousCode)) {
            if (!TryDelete(c))
                return false;
        } else if (LastMoveFailed(c)) {
            return false;
        }
    }
    if (SeekEqual(c, index, code)) {
        if (!TryEdit(c))
            return false;
    } else if (LastMoveFailed(c) || !TryAddNew(c)) {
        return false;
    }
    WriteField(c, index, code);
    if (!TryUpdate(c))
        return false;
    return work.commit();
}

bool DeleteAccountListCode(AccountListKind kind, const QString &code)
{
    RecordsetHandle &c = AccountListCursor(kind);
    return SeekEqual(c, QStringLiteral("kod"), code) && TryDelete(c);
}
