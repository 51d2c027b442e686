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

bool ReadAccountList(AccountListKind kind, QStringList &codes)
{
    codes.clear();
    RecordsetHandle &c = AccountListCursor(kind);
    if (!TrySetIndex(c, QStringLiteral("kod")))
        return false;
    if (!TryMoveFirst(c))
        return !LastMoveFailed(c);
    do {
        codes.append(ReadField(c, QStringLiteral("kod")).toText());
    } while (TryMoveNext(c));
    return !LastMoveFailed(c);
}

bool DefaultAccountListCodes(AccountListKind kind, QStringList &codes)
{
    codes.clear();
    const QStringList mains = AccountListMainAccounts(kind);
    // One query per prefix, in code order; the prefixes do not overlap and
    // ascend, so the codes come out in code order and once each.
    for (const QString &prefix : AccountListPrefixes(kind)) {
        QueryDefHandle def;
        RecordsetHandle rs;
        const bool any = OpenSqlRecordset(
            gDatabase, def, rs,
            QStringLiteral("SELECT kod FROM fistra WHERE kod >= ?1 AND kod < ?2 "
                           "AND substr(kod, 1, length(?1)) = ?1 GROUP BY kod ORDER BY kod"),
            {prefix, prefixEnd(prefix)});
        if (!any) {
            if (rs == nullptr)
                return false;
            continue;
        }
        do {
            const QString kod = ReadField(rs, QStringLiteral("kod")).toText();
            if (mains.isEmpty() || mains.contains(kod.left(3)))
                codes.append(kod);
        } while (TryMoveNext(rs));
        if (LastMoveFailed(rs))
            return false;
    }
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
