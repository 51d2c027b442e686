// The account picker's search: the query for a field and a text, the
// Turkish case folding on both sides of a name comparison, and reading
// the hits.
#include "accounts/AccountSearch.h"

#include <QChar>

#include <sqlite3.h>

#include <string>

namespace {

void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Turkish upper case of one character: one character for one, so that a
// folded text keeps its length and "?" still stands for one character.
char32_t foldChar(char32_t c)
{
    if (c == U'i')
        return U'\u0130';
    if (c < 0x80)
        return (c >= U'a' && c <= U'z') ? c - 32 : c;
    if (c == U'\u0131')
        return U'I';
    return QChar::toUpper(c);
}

// Folds UTF-8 text; bytes that are no valid sequence are kept as they
// are. Works on the bytes as SQLite hands them over: this runs once per
// account and keystroke, and a QString for each would cost more than the
// search itself.
void foldUtf8(const unsigned char *s, int n, std::string &out)
{
    out.clear();
    out.reserve(size_t(n) + 8);
    for (int i = 0; i < n;) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            if (b == 'i')
                out += "\xC4\xB0";
            else
                out += char(b >= 'a' && b <= 'z' ? b - 32 : b);
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0;
        if ((b & 0xE0) == 0xC0 && i + 1 < n) {
            len = 2;
            cp = char32_t(b & 0x1F) << 6 | (s[i + 1] & 0x3F);
        } else if ((b & 0xF0) == 0xE0 && i + 2 < n) {
            len = 3;
            cp = char32_t(b & 0x0F) << 12 | char32_t(s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F);
        } else if ((b & 0xF8) == 0xF0 && i + 3 < n) {
            len = 4;
            cp = char32_t(b & 0x07) << 18 | char32_t(s[i + 1] & 0x3F) << 12
                 | char32_t(s[i + 2] & 0x3F) << 6 | (s[i + 3] & 0x3F);
        }
        bool valid = len > 0;
        for (int k = 1; valid && k < len; ++k)
            valid = (s[i + k] & 0xC0) == 0x80;
        if (!valid) {
            out += char(b);
            ++i;
            continue;
        }
        appendUtf8(out, foldChar(cp));
        i += len;
    }
}

void ztrupper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const unsigned char *text = sqlite3_value_text(argv[0]);
    const int bytes = sqlite3_value_bytes(argv[0]);
    thread_local std::string folded;
    foldUtf8(text, bytes, folded);
    sqlite3_result_text(ctx, folded.data(), int(folded.size()), SQLITE_TRANSIENT);
}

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

QString TurkishSearchFold(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::string folded;
    foldUtf8(reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()), folded);
    return QString::fromUtf8(folded.data(), qsizetype(folded.size()));
}

bool RegisterTurkishSearch(DatabaseHandle &database)
{
    if (!database || !database->isOpen() || !database->handle())
        return false;
    sqlite3 *h = database->handle();
    // Registering again would expire every prepared statement of the
    // connection; ask first.
    sqlite3_stmt *probe = nullptr;
    const bool known = sqlite3_prepare_v2(h, "SELECT ztrupper(NULL)", -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    if (known)
        return true;
    return sqlite3_create_function_v2(h, "ztrupper", 1,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, ztrupper, nullptr, nullptr, nullptr)
           == SQLITE_OK;
}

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
        q.params = {globPattern(TurkishSearchFold(text), contains)};
        break;
    case AccountSearchField::ForeignName:
        q.sql = QStringLiteral(
            "SELECT kod, yisim FROM hesplan WHERE ztrupper(yisim) GLOB ?1 ORDER BY kod");
        q.params = {globPattern(TurkishSearchFold(text), contains)};
        break;
    }
    return q;
}

bool SearchAccounts(DatabaseHandle &database, AccountSearchField field, bool contains,
                    const QString &text, std::vector<AccountHit> &hits)
{
    hits.clear();
    if (field != AccountSearchField::Code && !RegisterTurkishSearch(database))
        return false;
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
