// The account picker's search: the query for a field and a text, and
// reading the hits.
#include "accounts/AccountSearch.h"

#include "platform/TurkishText.h"

namespace {

// A GLOB pattern for text: "*" and "?" stay wildcards, "[" is taken as
// itself (the other GLOB characters mean nothing outside brackets), and
// the text is the beginning of the field, or anywhere in it.
QString globPattern(const QString &text, bool contains)
{
    QString p;
    p.reserve(text.size() + 4);
    if (contains)
        p += u'*';
    for (QChar c : text) {
        if (c == u'[')
            p += QStringLiteral("[[]");
        else
            p += c;
    }
    p += u'*';
    return p;
}

} // namespace

AccountQuery BuildAccountQuery(AccountSearchField field, bool contains, const QString &text)
{
    AccountQuery q;
    switch (field) {
    case AccountSearchField::Code:
        // Codes compare exactly; a pattern without a leading wildcard is
        // served by the kod index.
        q.sql = QStringLiteral("SELECT kod, isim FROM hesplan WHERE kod GLOB ?1 ORDER BY kod");
        q.params = {globPattern(text, contains)};
        break;
    case AccountSearchField::Name:
        q.sql = QStringLiteral(
            "SELECT kod, isim FROM hesplan WHERE ztrupper(isim) GLOB ?1 ORDER BY kod");
        q.params = {globPattern(turkish::foldForSearch(text), contains)};
        break;
    case AccountSearchField::ForeignName:
        q.sql = QStringLiteral(
            "SELECT kod, yisim FROM hesplan WHERE ztrupper(yisim) GLOB ?1 ORDER BY kod");
        q.params = {globPattern(turkish::foldForSearch(text), contains)};
        break;
    }
    return q;
}

bool SearchAccounts(DatabaseHandle &database, AccountSearchField field, bool contains,
                    const QString &text, std::vector<AccountHit> &hits)
{
    hits.clear();
    const AccountQuery q = BuildAccountQuery(field, contains, text);
    RecordsetHandle rs;
    if (!TryOpenRecordset(database, rs, q.sql, q.params))
        return false;
    const QString nameField = field == AccountSearchField::ForeignName ? QStringLiteral("yisim")
                                                                       : QStringLiteral("isim");
    const QString codeField = QStringLiteral("kod");
    bool ok = true;
    if (!IsEof(rs)) {
        do {
            hits.push_back({ReadField(rs, codeField).toText(), ReadField(rs, nameField).toText()});
        } while (TryMoveNext(rs));
        ok = !LastMoveFailed(rs);
    }
    TryCloseRecordset(rs);
    if (!ok)
        hits.clear();
    return ok;
}
