// Reading and writing the declaration parameters through the shared cursor
// of beyanpar; see the header.
#include "declarations/DeclarationParameters.h"

#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "platform/MessageSeam.h"

#include <QDir>

#include <algorithm>

namespace {

// This is the key of the general row; role saving and deleting both refuse it, so it is only
// written through writeRow with no party.
const QString kGeneralKey = QStringLiteral("A");

void warn(const QString &text)
{
    MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

// Reads a field of the row the shared cursor stands on, so it is only meaningful after seekRow or
// TryMoveFirst has found a row.
QString text(const QString &field) { return ReadField(gBeyanparRs, field).toText(); }

// Positions the shared cursor on the row of key. Found, Missing, or Failed
// when the file could not be read (not reported here).
ParameterRead seekRow(const QString &key)
{
    // Found leaves the cursor on the row; otherwise LastMoveFailed tells a read failure from a key
    // that is simply absent.
    if (SeekEqual(gBeyanparRs, QStringLiteral("kod"), FieldValue(key)))
        return ParameterRead::Found;
    return LastMoveFailed(gBeyanparRs) ? ParameterRead::Failed : ParameterRead::Missing;
}

void writeGeneral(const DeclarationGeneral &g)
{
    // Writes only the three general fields; the cursor must already be in edit or add mode.
    WriteField(gBeyanparRs, QStringLiteral("dzn"), g.folder);
    WriteField(gBeyanparRs, QStringLiteral("vdkod"), g.taxOfficeCode);
    WriteField(gBeyanparRs, QStringLiteral("vdack"), g.taxOfficeName);
}

void writeParty(const DeclarationParty &p)
{
    // Both lists come in the same eight-field order, so index i pairs a field name with its value.
    const QStringList fields = DeclarationPartyFields(), values = p.values();
    for (qsizetype i = 0; i < fields.size(); ++i)
        WriteField(gBeyanparRs, fields[i], values[i]);
}

// Writes the row of key (added when missing) with the general values and,
// for a role, the party. False on any failure.
bool writeRow(const QString &key, const DeclarationGeneral &g, const DeclarationParty *p)
{
    // The seek decides between edit and add, and when the row is Found it also positions the
    // cursor on the row to edit.
    const ParameterRead found = seekRow(key);
    if (found == ParameterRead::Failed)
        return false;
    if (found == ParameterRead::Found ? !TryEdit(gBeyanparRs) : !TryAddNew(gBeyanparRs))
        return false;
    if (found == ParameterRead::Missing) {
        WriteField(gBeyanparRs, QStringLiteral("kod"), key);
        // Row "A" keeps these empty party values; for a role, the real party overwrites them just
        // below.
        writeParty(DeclarationParty{}); // no Null in a new row
    }
    writeGeneral(g);
    if (p)
        writeParty(*p);
    // The row is stored only if TryUpdate succeeds, and its result is the result of the whole
    // write.
    return TryUpdate(gBeyanparRs);
}

} // namespace

QStringList DeclarationPartyFields()
{
    // This list must stay in the order of DeclarationParty::values() and fromValues, which pair
    // fields by index.
    return {QStringLiteral("tcno"),   QStringLiteral("vdno"),    QStringLiteral("soyad"),
            QStringLiteral("ad"),     QStringLiteral("tcsic"),   QStringLiteral("eposta"),
            QStringLiteral("telalan"), QStringLiteral("telno")};
}

QStringList DeclarationParty::values() const
{
    return {identityNo, taxNo, surname, name, tradeRegisterNo, email, areaCode, phone};
}

DeclarationParty DeclarationParty::fromValues(const QStringList &v)
{
    // Entries past the end of v read as empty strings, so a short list gives a party whose
    // trailing fields are empty.
    auto at = [&v](int i) { return i < v.size() ? v[i] : QString(); };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
}

ParameterRead ReadDeclarationGeneral(DeclarationGeneral &out)
{
    // out is reset first, so Missing and Failed return the defaults.
    out = {};
    // The first row of the table is taken as row "A"; ReportReadFailure tells an empty table
    // (Missing) from a read error (Failed, already shown to the user).
    if (!TryMoveFirst(gBeyanparRs)) {
        if (ReportReadFailure(gBeyanparRs))
            return ParameterRead::Failed;
        return ParameterRead::Missing;
    }
    out.folder = text(QStringLiteral("dzn"));
    out.taxOfficeCode = text(QStringLiteral("vdkod"));
    out.taxOfficeName = text(QStringLiteral("vdack"));
    return ParameterRead::Found;
}

bool EnsureDeclarationGeneralRow()
{
    DeclarationGeneral g;
    switch (ReadDeclarationGeneral(g)) {
    case ParameterRead::Found:
        return true;
    case ParameterRead::Failed:
        return false;
    case ParameterRead::Missing:
        break;
    }
    // When the row is Missing, a new row "A" is written with the default folder and an empty tax
    // office.
    g.folder = QString::fromUtf16(kDefaultDeclarationFolder);
    if (!writeRow(kGeneralKey, g, nullptr)) {
        warn(WriteFailureText(gDatabase, QStringLiteral("Beyanname Parametreleri Kaydedilemedi.")));
        return false;
    }
    return true;
}

ParameterRead ReadDeclarationParty(const QString &role, DeclarationParty &out)
{
    out = {};
    const ParameterRead found = seekRow(role);
    // Read failures are shown here, so callers only act on the returned value.
    if (found == ParameterRead::Failed) {
        ShowReadFailure();
        return found;
    }
    if (found == ParameterRead::Found) {
        QStringList v;
        for (const QString &f : DeclarationPartyFields())
            v.append(text(f));
        out = DeclarationParty::fromValues(v);
    }
    return found;
}

// The field that value does not fit, by its caption and width; empty
// when every value fits. The cursor would drop a value that is too long.
static QString tooLong(const DeclarationGeneral &g, const DeclarationParty &p)
{
    // Widths are counted in QString::size() units, and the first field in the list that is too
    // long is the one reported. For example, a tax-office code "1234567" (7 > 6) gives "Vergi
    // Dairesi en çok 6 karakter olabilir."
    const QStringList v = p.values();
    const struct {
        const QString &value;
        int width;
        const char16_t *caption;
    } fields[] = {{g.folder, 250, u"E-Beyan Dizini"},       {g.taxOfficeCode, 6, u"Vergi Dairesi"},
                  {g.taxOfficeName, 65, u"Vergi Dairesi Adı"}, {v[0], 11, u"Vergi No (TC)"},
                  {v[1], 10, u"Vergi No"},                   {v[2], 50, u"Soyadı (Unvan)"},
                  {v[3], 50, u"Adı (Unvan Devam)"},          {v[4], 15, u"Ticaret Sicil No"},
                  {v[5], 250, u"E-Posta Adresi"},            {v[6], 3, u"İrtibat Telefonu"},
                  {v[7], 15, u"Telefon No"}};
    for (const auto &f : fields)
        if (f.value.size() > f.width)
            return QStringLiteral("%1 en çok %2 karakter olabilir.")
                .arg(QString::fromUtf16(f.caption))
                .arg(f.width);
    return QString();
}

bool IsTaxOfficeCode(const QString &code)
{
    return code.size() == 6
           && std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString TaxOfficeCodeHint()
{
    return QStringLiteral("E-Beyan Parametre, genel satır: \"Vergi Dairesi\" 6 rakam olmalı.");
}

bool SaveDeclarationRole(const QString &role, const DeclarationGeneral &general,
                         const DeclarationParty &party)
{
    // An empty code is let through; any other code must be exactly six ASCII digits, so "12345"
    // and "12345a" are refused.
    if (!general.taxOfficeCode.isEmpty() && !IsTaxOfficeCode(general.taxOfficeCode)) {
        warn(QStringLiteral("Vergi Daire Kodu Hatalı\r\n") + TaxOfficeCodeHint());
        return false;
    }
    const QString unfit = tooLong(general, party);
    if (!unfit.isEmpty()) {
        warn(QStringLiteral("Beyanname Parametreleri Kaydedilemedi.\r\n") + unfit);
        return false;
    }
    bool saved = false;
    // An empty role or "A" writes nothing, leaves saved false and shows the failure message.
    if (!role.isEmpty() && role != kGeneralKey) {
        Transaction work(gDatabase);
        // The && chain stops at the first false, so commit is reached only when the transaction
        // started and both rows were written.
        saved = work.isActive() && writeRow(role, general, &party)
                && writeRow(kGeneralKey, general, nullptr) && work.commit();
    }
    if (!saved)
        warn(WriteFailureText(gDatabase, QStringLiteral("Beyanname Parametreleri Kaydedilemedi.")));
    return saved;
}

bool DeleteDeclarationRole(const QString &role)
{
    // These keys are refused without a message, so row "A" is never deleted here.
    if (role.isEmpty() || role == kGeneralKey)
        return false;
    // The role is bound as parameter ?1 rather than placed in the SQL text.
    if (TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM beyanpar WHERE kod = ?1"),
                      {FieldValue(role)}))
        return true;
    warn(WriteFailureText(gDatabase, QStringLiteral("Kayıt Silinemedi.")));
    return false;
}

QString DeclarationFolderPath(const QString &folder)
{
    QString path = folder.trimmed();
    if (path.isEmpty())
        return QString();
    path.replace(u'\\', u'/');
    if (path.compare(QStringLiteral("c:/ebyn"), Qt::CaseInsensitive) == 0
        || path.compare(QStringLiteral("c:/ebyn/"), Qt::CaseInsensitive) == 0)
        path = QString::fromUtf16(kDefaultDeclarationFolder);
    // Only "~" alone or a leading "~/" is expanded; "~name" stays as written.
    if (path == u'~')
        path = QDir::homePath();
    else if (path.startsWith(QStringLiteral("~/")))
        path = QDir::homePath() + path.mid(1);
    // Every non-empty result ends in "/", so callers can append file names directly.
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString CurrentDeclarationFolder()
{
    DeclarationGeneral g;
    const ParameterRead r = ReadDeclarationGeneral(g);
    // A Failed read leaves the folder empty, so the result is an empty path; only Missing falls
    // back to the default folder.
    if (r == ParameterRead::Missing)
        g.folder = QString::fromUtf16(kDefaultDeclarationFolder);
    return DeclarationFolderPath(g.folder);
}
