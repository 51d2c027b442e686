// The account editor's reading, saving, deleting and listing; see the
// header.
#include "accounts/AccountEditor.h"

#include "accounts/AccountRules.h"
#include "core/CompanyDatabase.h"
#include "core/LeadingNumber.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "platform/TurkishText.h"

namespace {

QString text(const char *field) { return ReadField(gHesplanRs, QString::fromLatin1(field)).toText(); }

void write(const char *field, const FieldValue &value)
{
    WriteField(gHesplanRs, QString::fromLatin1(field), value);
}

// Every field of hesplan that a user or a rule gives a value.
constexpr const char *kImageFields[] = {
    "kod", "isim", "yisim", "malbir", "grup", "alt", "tur", "tip", "calisma", "tab1", "tab2",
    "tab3", "tcno", "ulke", "vd", "e1", "e2", "e3", "e4", "f1", "f2", "f3", "babs"};

// The highest text that begins with prefix, as an upper bound of a range
// on a code column: codes compare as their UTF-8 bytes, and no character
// sorts above U+10FFFF.
QString prefixEnd(const QString &prefix) { return prefix + QString::fromUcs4(U"\U0010FFFF"); }

// True when the query has a row; nullopt when it could not be run.
std::optional<bool> anyRow(const QString &sql, const SqlParams &params)
{
    RecordsetHandle rs;
    if (!TryOpenRecordset(gDatabase, rs, sql, params))
        return std::nullopt;
    const bool found = !IsEof(rs);
    TryCloseRecordset(rs);
    return found;
}

} // namespace

AccountFields ReadAccountFields()
{
    AccountFields a;
    a.isim = text("isim");
    a.yisim = text("yisim");
    a.malbir = text("malbir");
    a.tur = text("tur");
    a.calisma = text("calisma");
    a.tip = text("tip");
    for (int i = 0; i < 4; ++i)
        a.e[size_t(i)] = text(QStringLiteral("e%1").arg(i + 1).toLatin1().constData());
    for (int i = 0; i < 3; ++i)
        a.f[size_t(i)] = text(QStringLiteral("f%1").arg(i + 1).toLatin1().constData());
    a.vd = text("vd");
    a.tcno = text("tcno");
    a.ulke = text("ulke");
    const int64_t babs = ReadField(gHesplanRs, QStringLiteral("babs")).toInt64();
    a.babs = babs >= 0 && babs <= 2 ? int(babs) : -1;
    return a;
}

AccountImage ReadAccountImage()
{
    AccountImage image;
    for (const char *field : kImageFields)
        image.append(text(field));
    return image;
}

QString CountryCodeText(const QString &text)
{
    const std::optional<int64_t> n = LeadingWholeNumber(text.trimmed());
    const int64_t value = n && *n > 0 ? *n % 1000 : 0;
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}

SaveResult SaveAccount(const QString &formattedCode, const AccountFields &fields,
                       const std::optional<AccountImage> &shown)
{
    bool readOk = true;
    const QString parent = ParentAccountOf(formattedCode, &readOk);
    if (!readOk)
        return SaveResult::ReadFailed;
    const bool found = SeekAccount(formattedCode);
    if (!found && LastMoveFailed(gHesplanRs))
        return SaveResult::ReadFailed;
    // Another computer added, deleted or changed the account since its
    // fields were shown: its record stays as that computer stored it.
    if (found != shown.has_value() || (found && ReadAccountImage() != *shown))
        return SaveResult::Changed;
    if (!(found ? TryEdit(gHesplanRs) : TryAddNew(gHesplanRs)))
        return SaveResult::Failed;
    const auto capitals = [](const QString &s) { return turkish::toUpper(s.trimmed()); };
    write("kod", formattedCode);
    write("isim", fields.isim);
    write("malbir", fields.malbir);
    write("grup", AccountGroupOf(formattedCode));
    write("tur", AccountLetterCapitals(fields.tur));
    write("tip", AccountLetterCapitals(fields.tip));
    write("calisma", fields.calisma);
    write("yisim", fields.yisim);
    write("alt", parent);
    for (int i = 0; i < 4; ++i)
        WriteField(gHesplanRs, QStringLiteral("e%1").arg(i + 1), capitals(fields.e[size_t(i)]));
    for (int i = 0; i < 3; ++i)
        WriteField(gHesplanRs, QStringLiteral("f%1").arg(i + 1), capitals(fields.f[size_t(i)]));
    write("vd", capitals(fields.vd));
    write("tcno", capitals(fields.tcno));
    if (fields.babs >= 0)
        write("babs", FieldValue::byte(uint8_t(fields.babs)));
    write("ulke", CountryCodeText(fields.ulke));
    return TryUpdate(gHesplanRs) ? SaveResult::Saved : SaveResult::Failed;
}

DeleteResult DeleteAccount(const QString &formattedCode)
{
    if (formattedCode.isEmpty())
        return DeleteResult::NotFound;
    // The write lock is taken first, so no other computer can post to the
    // account between the checks and the deletion.
    Transaction work(gDatabase);
    if (!work.isActive())
        return DeleteResult::CheckFailed;
    const bool found = SeekAccount(formattedCode);
    if (!found)
        return LastMoveFailed(gHesplanRs) ? DeleteResult::CheckFailed : DeleteResult::NotFound;
    const std::optional<bool> postings =
        anyRow(QStringLiteral("SELECT kod FROM fistra WHERE kod = ?1 LIMIT 1"), {formattedCode});
    if (!postings)
        return DeleteResult::CheckFailed;
    if (*postings)
        return DeleteResult::HasPostings;
    const std::optional<bool> children = anyRow(
        QStringLiteral("SELECT kod FROM hesplan WHERE (kod > ?1 AND kod < ?2) OR alt = ?1 LIMIT 1"),
        {formattedCode, prefixEnd(formattedCode)});
    if (!children)
        return DeleteResult::CheckFailed;
    if (*children)
        return DeleteResult::HasSubAccounts;
    // The queries left the shared cursor alone, but seek again so that the
    // record deleted is the one just looked at.
    if (!SeekAccount(formattedCode))
        return LastMoveFailed(gHesplanRs) ? DeleteResult::CheckFailed : DeleteResult::NotFound;
    if (!TryDelete(gHesplanRs))
        return DeleteResult::Failed;
    return work.commit() ? DeleteResult::Deleted : DeleteResult::Failed;
}

std::optional<QList<AccountListRow>> AccountsWithPrefix(const QString &prefix)
{
    QueryDefHandle query;
    RecordsetHandle rs;
    QList<AccountListRow> rows;
    const bool any = OpenSqlRecordset(
        gDatabase, query, rs,
        QStringLiteral("SELECT kod, isim FROM hesplan WHERE kod >= ?1 AND kod < ?2 ORDER BY kod"),
        {prefix, prefixEnd(prefix)});
    if (!any) {
        const bool failed = !rs || LastMoveFailed(rs) || LastOpenFailed(gDatabase);
        TryCloseQueryDef(query);
        if (failed)
            return std::nullopt;
        return rows;
    }
    while (true) {
        rows.append({ReadField(rs, QStringLiteral("kod")).toText(),
                     ReadField(rs, QStringLiteral("isim")).toText()});
        if (!TryMoveNext(rs))
            break;
    }
    const bool failed = ReportReadFailure(rs);
    TryCloseRecordset(rs);
    TryCloseQueryDef(query);
    if (failed)
        return std::nullopt;
    return rows;
}
