// The e-declaration file of the final trial balance; see the header.
#include "declarations/FinalTrialBalanceXml.h"

#include "core/CommonDialogs.h"
#include "platform/Codepage1254.h"
#include "platform/MessageSeam.h"
#include "platform/SafeFile.h"
#include "platform/TurkishText.h"

#include <QDir>

namespace {

void warn(const QString &text)
{
    MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

// True only for exactly length ASCII digits; other Unicode digits are refused.
bool isDigits(const QString &s, qsizetype length)
{
    if (s.size() != length)
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Replaces all five XML special characters, so the result fits both element text and attribute
// values.
QString escaped(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

// The first character of value that the file cannot carry: one code
// page 1254 cannot hold, one whose byte ISO-8859-9 reads as another
// character (0x80 to 0x9F), or a control character. Null when none.
QChar unwritable(const QString &value)
{
    // Each character is encoded on its own; one that fails to encode or does not take exactly one
    // byte is returned. Characters below 0x20, including tab and newline, are returned too.
    for (QChar c : value) {
        QByteArray b;
        if (c.unicode() < 0x20 || !cp1254::encode(QString(c), &b) || b.size() != 1)
            return c;
        const auto byte = static_cast<unsigned char>(b[0]);
        if (byte >= 0x80 && byte <= 0x9F)
            return c;
    }
    return QChar();
}

// "0.00": two decimals rounded half away from zero, no grouping.
QString amountText(Currency amount)
{
    // raw is divided by 100 with the remainder rounded, so it holds ten-thousandths: raw 12345
    // gives 123 hundredths ("1.23"), and 12350 gives 124 ("1.24"). Negating through uint64_t keeps
    // the smallest int64_t in range.
    int64_t raw = amount.raw();
    const bool negative = raw < 0;
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    uint64_t hundredths = magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);
    QString s = QStringLiteral("%1.%2")
                    .arg(hundredths / 100)
                    .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    // A negative amount that rounds to zero gets no minus sign: raw -49 prints "0.00", while raw
    // -50 prints "-0.01".
    return negative && hundredths != 0 ? u'-' + s : s;
}

// The number of the code's leading digits; 0 when it starts with none.
qint64 leadingNumber(const QString &code)
{
    // At most 18 digits are taken, so toLongLong cannot overflow; "120" gives 120 and "A12" gives
    // 0.
    qsizetype n = 0;
    while (n < code.size() && n < 18 && code[n] >= u'0' && code[n] <= u'9')
        ++n;
    return n == 0 ? 0 : code.left(n).toLongLong();
}

// Indexed by role in the order of kDeclarationRoles, while kFieldNames is indexed in values()
// order; both serve only to name the field in the error message.
const char16_t *const kRoleNames[] = {u"Mükellef",           u"Dar Mükellef",
                                      u"Kanuni Tems.",       u"Düzenleyen SM/SMMM",
                                      u"Gönderen SM/SMMM",   u"YMM Bilgileri"};
const char16_t *const kFieldNames[] = {u"Vergi No (TC)",    u"Vergi No",
                                       u"Soyadı (Unvan)",   u"Adı (Unvan Devam)",
                                       u"Ticaret Sicil No", u"E-Posta Adresi",
                                       u"İrtibat Telefonu", u"Telefon No"};

class Builder {
public:
    explicit Builder(const FinalTrialBalanceDeclaration &d) : m_d(d) {}

    // Fills m_text from top to bottom; any failure returns through fail() with m_error, and text
    // is set only on success.
    bool build(QString &text, QStringList &notices, QString &error)
    {
        // The kind name serves both as kodVer and as the schema file's name.
        const QString kind = DeclarationKindName(m_d.kind);
        m_text = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\n");
        m_text += QStringLiteral("<beyanname kodVer=\"%1\" "
                                 "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                 "xsi:noNamespaceSchemaLocation=\"%1.xsd\">\n")
                      .arg(kind);
        line(1, QStringLiteral("<genel>"));
        line(2, QStringLiteral("<idari>"));
        // The tax-office code is checked and written first; an unwritable character stops the
        // build here.
        if (!value(3, QStringLiteral("vdKodu"), m_d.taxOfficeCode, QStringLiteral("Vergi Dairesi")))
            return fail(error);
        line(3, QStringLiteral("<donem>"));
        line(4, QStringLiteral("<tip>yillik</tip>"));
        // The year comes from the start date, zero-padded to four digits.
        line(4, QStringLiteral("<yil>%1</yil>").arg(m_d.start.year(), 4, 10, QLatin1Char('0')));
        line(3, QStringLiteral("</donem>"));
        line(2, QStringLiteral("</idari>"));

        // mukellef is always the taxpayer. hsv is the legal representative (role 2) with sifat
        // "temsilci" when that party is complete, and otherwise the taxpayer again with "kendisi".
        bool ok = party(QStringLiteral("mukellef"), QString(), 0);
        const bool representative = IsCompleteParty(m_d.parties[2]);
        ok = ok
             && party(QStringLiteral("hsv"),
                      representative ? QStringLiteral("temsilci") : QStringLiteral("kendisi"),
                      representative ? 2 : 0);
        // The optional parties are listed in output order; roles 3 and 4 add a notice when
        // incomplete, while roles 5 and 1 are left out silently.
        const struct {
            int role;
            const char *tag;
            const char16_t *notice;
        } optional[] = {{3, "duzenleyen", u"Düzenleyen Bilgileri Eksik."},
                        {4, "gonderen", u"Gönderen SMM Bilgileri Eksik"},
                        {5, "ymm", nullptr},
                        {1, "darMukellefTemsilcisi", nullptr}};
        // The loop stops at the first party that failed, leaving m_error for fail().
        for (const auto &o : optional) {
            if (!ok)
                break;
            if (IsCompleteParty(m_d.parties[size_t(o.role)]))
                ok = party(QString::fromLatin1(o.tag), QString(), o.role);
            else if (o.notice)
                notices.append(QString::fromUtf16(o.notice));
        }
        if (!ok)
            return fail(error);
        line(1, QStringLiteral("</genel>"));
        line(1, QStringLiteral("<ozel>"));
        line(2, QStringLiteral("<mizanSatirlari>"));
        for (const TrialBalanceRow &row : m_d.rows) {
            // Codes whose leading number is 99 or less, such as "099" or a code starting with a
            // letter, are not written.
            if (leadingNumber(row.code) <= 99)
                continue;
            line(4, QStringLiteral("<mizanSatiri>"));
            if (!value(5, QStringLiteral("hesapKodu"), row.code, QStringLiteral("Hesap Kodu")))
                return fail(error);
            line(5, element(QStringLiteral("borcToplami"), amountText(row.debitTotal)));
            line(5, element(QStringLiteral("alacakToplami"), amountText(row.creditTotal)));
            line(5, element(QStringLiteral("borcKalani"), amountText(row.debitBalance)));
            line(5, element(QStringLiteral("alacakKalani"), amountText(row.creditBalance)));
            line(4, QStringLiteral("</mizanSatiri>"));
        }
        line(2, QStringLiteral("</mizanSatirlari>"));
        line(1, QStringLiteral("</ozel>"));
        line(0, QStringLiteral("</beyanname>"));
        text = m_text;
        return true;
    }

private:
    // Writes one line per call, indented by tabs and ended by "\n".
    void line(int tabs, const QString &s) { m_text += QString(tabs, u'\t') + s + u'\n'; }
    static QString element(const QString &tag, const QString &v)
    {
        return u'<' + tag + u'>' + v + QStringLiteral("</") + tag + u'>';
    }
    // Sets m_error naming the field; a control character shows as "?" because it cannot be printed
    // in the message.
    bool fit(const QString &v, const QString &field)
    {
        const QChar c = unwritable(v);
        if (c.isNull())
            return true;
        m_error = QStringLiteral("%1 alanında beyanname dosyasına yazılamayan \"%2\" karakteri var.\r\n"
                                 "Dosya Yazılmadı.")
                      .arg(field, c.unicode() < 0x20 ? QStringLiteral("?") : QString(c));
        return false;
    }
    // The value is checked before escaping, so the entities that escaping adds never reach fit().
    bool value(int tabs, const QString &tag, const QString &v, const QString &field)
    {
        if (!fit(v, field))
            return false;
        line(tabs, element(tag, escaped(v)));
        return true;
    }
    // order maps the element index to the values() index: element 0 (vergiNo) takes values[1]
    // (taxNo), and element 3 (tcKimlikNo) takes values[0] (identityNo).
    bool party(const QString &tag, const QString &sifat, int role)
    {
        const DeclarationParty &p = m_d.parties[size_t(role)];
        const QStringList values = p.values();
        // tcno, vdno, soyad, ad, ... in the order of the children.
        static const int order[] = {1, 2, 3, 0, 4, 5, 6, 7};
        static const char *const tags[] = {"vergiNo",    "soyadi", "adi",      "tcKimlikNo",
                                           "ticSicilNo", "eposta", "alanKodu", "telNo"};
        // All eight values are checked before any line is written, so a failing party leaves no
        // partial element; soyadi and adi are checked in capitals because they are written that
        // way.
        for (int i = 0; i < 8; ++i)
            if (!fit(i == 1 || i == 2 ? turkish::toUpper(values[order[i]]) : values[order[i]],
                     QString::fromUtf16(kRoleNames[role]) + QStringLiteral(" - ")
                         + QString::fromUtf16(kFieldNames[order[i]])))
                return false;
        line(2, sifat.isEmpty() ? u'<' + tag + u'>'
                                : QStringLiteral("<%1 sifat=\"%2\">").arg(tag, sifat));
        // AppendPartyElement indents by three tabs and leaves out values that are empty after
        // trimming.
        for (int i = 0; i < 8; ++i)
            AppendPartyElement(m_text, QString::fromLatin1(tags[i]), values[order[i]], i == 1 || i == 2);
        line(2, QStringLiteral("</") + tag + u'>');
        return true;
    }
    bool fail(QString &error)
    {
        error = m_error;
        return false;
    }

    // m_d is a reference, so the Builder must not outlive d; this holds in
    // BuildFinalTrialBalanceXml, where the Builder is a temporary.
    const FinalTrialBalanceDeclaration &m_d;
    QString m_text;
    QString m_error;
};

} // namespace

DeclarationKind DeclarationKindOf(uint8_t taxpayerKind)
{
    // Uses the same mapping as AccountRuleFileName: 0 is a corporation.
    return taxpayerKind == 0 ? DeclarationKind::Corporation : DeclarationKind::IncomeTaxPayer;
}

QString DeclarationKindName(DeclarationKind kind)
{
    return kind == DeclarationKind::Corporation ? QStringLiteral("KESINMIZANK_1")
                                                : QStringLiteral("KESINMIZAN_1");
}

bool IsCompleteParty(const DeclarationParty &party)
{
    // Checks lengths only; digits are checked by CheckFinalTrialBalanceTarget, and only for the
    // taxpayer.
    return party.identityNo.size() == 11 && party.taxNo.size() == 10;
}

QString TaxpayerIdentifier(const DeclarationParty &taxpayer)
{
    // An 11-character identity number is preferred, otherwise the tax number is used; the result
    // names both the folder and the file.
    return taxpayer.identityNo.size() == 11 ? taxpayer.identityNo : taxpayer.taxNo;
}

QString CheckFinalTrialBalanceTarget(const FinalTrialBalanceDeclaration &d)
{
    // The checks run in order and the first problem is returned; an empty result means the folder
    // and file name can be built.
    if (DeclarationFolderPath(d.folder).isEmpty())
        return QStringLiteral("Beyanname Parametrelerini Giriniz.");
    const DeclarationParty &t = d.taxpayer();
    // The numbers name a folder and a file: digits only.
    // Each message names the row and the field of the parameters window
    // to fill.
    if (!isDigits(t.taxNo, 10))
        return QStringLiteral("Mukellef VD No Eksik\r\n"
                              "E-Beyan Parametre, Mükellef satırı: \"Vergi No\" 10 rakam olmalı.");
    // An identity number of any other length is not checked here, and TaxpayerIdentifier then uses
    // the tax number instead.
    if (t.identityNo.size() == 11 && !isDigits(t.identityNo, 11))
        return QStringLiteral("Mukellef VD No Eksik\r\n"
                              "E-Beyan Parametre, Mükellef satırı: \"Vergi No (TC)\" 11 rakam olmalı.");
    if (!IsTaxOfficeCode(d.taxOfficeCode))
        return QStringLiteral("Vergi Daire Kodu Eksik\r\n") + TaxOfficeCodeHint();
    return QString();
}

QString FinalTrialBalanceXmlFolder(const FinalTrialBalanceDeclaration &d)
{
    return DeclarationFolderPath(d.folder) + QStringLiteral("beyannameler/")
           + TaxpayerIdentifier(d.taxpayer()) + u'/';
}

QString FinalTrialBalanceXmlPath(const FinalTrialBalanceDeclaration &d)
{
    const QString id = TaxpayerIdentifier(d.taxpayer());
    // The name is <tax office>_<id>_<kind>_<start ddMMyyyy>-<end ddMMyyyy>.xml, inside
    // <folder>beyannameler/<id>/.
    return FinalTrialBalanceXmlFolder(d) + d.taxOfficeCode + u'_' + id + u'_'
           + DeclarationKindName(d.kind) + u'_' + d.start.toString(QStringLiteral("ddMMyyyy"))
           + u'-' + d.end.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".xml");
}

void AppendPartyElement(QString &text, const QString &tag, const QString &value, bool capitals)
{
    // The value is trimmed, and an empty value writes no element.
    const QString v = value.trimmed();
    if (!v.isEmpty())
        text += QStringLiteral("\t\t\t<") + tag + u'>'
                + escaped(capitals ? turkish::toUpper(v) : v) + QStringLiteral("</") + tag
                + QStringLiteral(">\n");
    text.replace(u'ı', u'I');
}

bool BuildFinalTrialBalanceXml(const FinalTrialBalanceDeclaration &d, QByteArray &bytes,
                               QStringList &notices, QString &error)
{
    // Outputs are cleared first, so on failure bytes and notices are empty and error holds the
    // message.
    bytes.clear();
    notices.clear();
    error.clear();
    QString text;
    if (!Builder(d).build(text, notices, error))
        return false;
    if (!cp1254::encode(text, &bytes)) { // cannot happen: every value was checked
        error = QStringLiteral("Dosya Yazılmadı.");
        return false;
    }
    return true;
}

bool WriteFinalTrialBalanceXml(const QString &path, const FinalTrialBalanceDeclaration &d)
{
    QByteArray bytes;
    QStringList notices;
    QString error;
    if (!BuildFinalTrialBalanceXml(d, bytes, notices, error)) {
        warn(error);
        return false;
    }
    // Notices appear only after a successful build and before the write, each in its own message
    // box.
    for (const QString &n : notices)
        warn(n);
    if (!writeWholeFile(path, bytes)) {
        warn(QStringLiteral("Beyanname Dosyası Yazılamadı.\r\n") + path);
        return false;
    }
    return true;
}

bool SaveFinalTrialBalanceXml(const FinalTrialBalanceDeclaration &d, QWidget *owner)
{
    // The order is: check the parameters, create the folder, let the user pick the file name, then
    // write the file; each failure before the dialog is shown to the user.
    const QString problem = CheckFinalTrialBalanceTarget(d);
    if (!problem.isEmpty()) {
        warn(problem);
        return false;
    }
    const QString folder = FinalTrialBalanceXmlFolder(d);
    if (!durable::makeFolder(folder)) {
        warn(QStringLiteral("Beyanname Dizini Yaratılamadı.\r\n") + folder);
        return false;
    }
    QString fileName = FinalTrialBalanceXmlPath(d);
    QString fileTitle = QStringLiteral("Genel Kesim Mizan XML");
    QString filter = QStringLiteral("xml(*.xml)|*.xml");
    int32_t filterIndex = 1, flags = 0;
    // fileName goes in as the proposed path and comes back as the chosen one; a false return from
    // the dialog ends here without a message.
    if (!ShowSaveDialog(fileName, fileTitle, true, filter, filterIndex, folder,
                        QStringLiteral("xml"), QStringLiteral("xml"), owner, flags))
        return false;
    return WriteFinalTrialBalanceXml(fileName, d);
}
