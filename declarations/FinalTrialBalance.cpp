// The final trial balance and its account rules; see the header.
#include "declarations/FinalTrialBalance.h"

#include "core/LineSides.h"
#include "declarations/CodeList.h"
#include "platform/Codepage1254.h"
#include "platform/MessageSeam.h"
#include "platform/TurkishText.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

void warn(const QString &text)
{
    MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

// One query for the whole range: the lines are summed by main account
// first and the sums joined to the chart after, which drops lines of no
// main account at a fiftieth of the cost of joining every line. The
// dates compare as ISO text.
const QString kRowsOfRange = QStringLiteral(
    "SELECT h.isim AS hesisim, s.anakod, s.topbor, s.topala FROM ("
    "SELECT substr(t.kod, 1, 3) AS anakod, "
    "COALESCE(SUM(CASE WHEN %1 THEN t.tutar ELSE 0 END), 0) AS topbor, "
    "COALESCE(SUM(CASE WHEN %2 THEN t.tutar ELSE 0 END), 0) AS topala "
    "FROM fistra t JOIN fisgen g ON t.fisno = g.fisno "
    "WHERE g.tarih >= ?1 AND g.tarih <= ?2 AND g.fistip < 5 "
    "GROUP BY substr(t.kod, 1, 3)) s "
    "JOIN hesplan h ON h.kod = s.anakod ORDER BY s.anakod").arg(DebitSideSql(QStringLiteral("t.ba")), CreditSideSql(QStringLiteral("t.ba")));

} // namespace

bool ReadTrialBalanceDates(const QString &startText, const QString &endText, QDate &start,
                           QDate &end)
{
    // Both texts must match "dd.MM.yyyy" exactly after trimming, so a day or month without its
    // leading zero is not a date; a start equal to the end is accepted.
    start = QDate::fromString(startText.trimmed(), QStringLiteral("dd.MM.yyyy"));
    end = QDate::fromString(endText.trimmed(), QStringLiteral("dd.MM.yyyy"));
    return start.isValid() && end.isValid() && start <= end;
}

DeclarationParties LoadDeclarationParties()
{
    DeclarationParties out;
    DeclarationGeneral general;
    const ParameterRead g = ReadDeclarationGeneral(general);
    // A Failed read was already reported, so only Missing is warned about here; in both cases the
    // folder and tax-office code stay empty.
    if (g == ParameterRead::Found) {
        out.folder = general.folder;
        out.taxOfficeCode = general.taxOfficeCode;
    } else if (g == ParameterRead::Missing) {
        warn(QStringLiteral("Beyanname Parametreleri Girilmemiş\r\nBeyanname Parametrelerini Giriniz."));
    }
    // i indexes kDeclarationRoles and parties alike; only the taxpayer (index 0) is warned about
    // when missing, and read failures are shown inside ReadDeclarationParty while the loop goes
    // on.
    for (size_t i = 0; i < kDeclarationRoles.size(); ++i) {
        DeclarationParty &p = out.parties[i];
        const ParameterRead r = ReadDeclarationParty(QString::fromUtf16(kDeclarationRoles[i]), p);
        if (r == ParameterRead::Missing && i == 0)
            warn(QStringLiteral(
                "Beyanname Mükellef Parametreleri Girilmemiş\r\nBeyanname Parametrelerini Giriniz."));
        // Upper-casing follows Turkish rules; an empty party stays empty.
        p.surname = turkish::toUpper(p.surname);
        p.name = turkish::toUpper(p.name);
    }
    return out;
}

QString AccountRuleFileName(uint8_t taxpayerKind)
{
    // Kind 0 (a corporation) takes the file with the K before "_1".
    return taxpayerKind == 0 ? QStringLiteral("KESINMIZANK_1_Kodlar.xml")
                             : QStringLiteral("KESINMIZAN_1_Kodlar.xml");
}

bool ReadAccountRules(const QString &path, AccountRules &rules)
{
    // rules is reset first, so every false return leaves it empty.
    rules = AccountRules();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // A code-page 1254 file is decoded here; any other file is decoded as UTF-8 for the length
    // count, while the parser gets the raw bytes and follows their own declaration.
    const QString text = IsCodepage1254Xml(bytes) ? cp1254::decode(bytes) : QString::fromUtf8(bytes);

    QXmlStreamReader xml;
    if (IsCodepage1254Xml(bytes))
        xml.addData(text); // already decoded: the declared encoding no longer applies
    else
        xml.addData(bytes);
    AccountRules read;
    // textLength counts the decoded characters with CR and LF removed; usable() needs more than
    // 20, so an almost empty file is not checked against.
    QString joined = text;
    joined.remove(u'\r');
    joined.remove(u'\n');
    read.textLength = int(joined.size());

    // Inside an element hesap: its code and rule texts, the first of each.
    int depth = 0, hesapDepth = -1;
    QString code, debit, credit;
    bool haveCode = false, haveDebit = false, haveCredit = false;
    // Only "X" or "x" standing alone forbids a balance; " X", "XX" or an empty text do not.
    auto isX = [](const QString &v) { return v.size() == 1 && v.toUpper() == u'X'; };
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView name = xml.name();
            if (name == u"hesap" && hesapDepth < 0) {
                hesapDepth = depth;
                haveCode = haveDebit = haveCredit = false;
                code.clear();
                debit.clear();
                credit.clear();
            } else if (hesapDepth >= 0 && depth == hesapDepth + 1
                       && (name == u"kodu" || name == u"borcKalani" || name == u"alacakKalani")) {
                const QString which = name.toString();
                const QString value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth; // readElementText consumed the end element
                if (which == u"kodu" && !haveCode) {
                    code = value;
                    haveCode = true;
                } else if (which == u"borcKalani" && !haveDebit) {
                    debit = value;
                    haveDebit = true;
                } else if (which == u"alacakKalani" && !haveCredit) {
                    credit = value;
                    haveCredit = true;
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // At the end of a hesap its code is stored unless an earlier hesap had the same code;
            // a hesap without kodu adds nothing.
            if (depth == hesapDepth) {
                if (haveCode && !read.byCode.contains(code))
                    read.byCode.insert(code, AccountRule{isX(debit), isX(credit)});
                hesapDepth = -1;
            }
            --depth;
        }
    }
    // A parse error anywhere drops everything read so far, and rules stays empty.
    if (xml.hasError())
        return false;
    rules = read;
    return true;
}

AccountRules LoadAccountRuleText(const QString &folder, uint8_t taxpayerKind)
{
    AccountRules rules;
    const QString dir = DeclarationFolderPath(folder);
    // An empty folder or an unreadable file gives empty rules (textLength 0, so not usable) and
    // one warning.
    if (dir.isEmpty() || !ReadAccountRules(dir + AccountRuleFileName(taxpayerKind), rules)) {
        rules = AccountRules();
        warn(QStringLiteral("Hesap Kontrol Kodları Alınamadı\r\n"
                            "Beyan Parametre eksiği yada ebeyan programı eksik."));
    }
    return rules;
}

bool ComputeTrialBalanceRows(DatabaseHandle &database, const QDate &start, const QDate &end,
                             std::vector<TrialBalanceRow> &rows)
{
    rows.clear();
    // Both sums are read as Currency.
    const ColumnTypes types{{QStringLiteral("topbor"), db::FieldType::Currency},
                            {QStringLiteral("topala"), db::FieldType::Currency}};
    QueryDefHandle query;
    RecordsetHandle rs;
    // start and end bind to ?1 and ?2 of kRowsOfRange. When rs is open but stands on no row,
    // ReportReadFailure decides: a read error gives false, and an empty range gives true with no
    // rows.
    if (!OpenSqlRecordset(database, query, rs, kRowsOfRange, {start, end}, types)) {
        if (!rs)
            return false; // the query failed and said so
        return !ReportReadFailure(rs);
    }
    // The loop is do-while because a successful open already stands on the first row.
    do {
        TrialBalanceRow r;
        r.code = ReadField(rs, QStringLiteral("anakod")).toText();
        r.name = ReadField(rs, QStringLiteral("hesisim")).toText();
        r.debitTotal = ReadField(rs, QStringLiteral("topbor")).toCurrency();
        r.creditTotal = ReadField(rs, QStringLiteral("topala")).toCurrency();
        // The balance goes to the larger side: debit 150 and credit 100 give a debit balance of
        // 50, and equal totals give a credit balance of 0.
        if (r.debitTotal > r.creditTotal)
            r.debitBalance = r.debitTotal - r.creditTotal;
        else
            r.creditBalance = r.creditTotal - r.debitTotal;
        rows.push_back(r);
    } while (TryMoveNext(rs));
    // TryMoveNext stops both at the end and on an error; an error discards the rows read so far.
    if (ReportReadFailure(rs)) {
        rows.clear();
        return false;
    }
    return true;
}

// A code absent from the rules gives one "not found" line and no balance check; otherwise each
// forbidden side with a positive balance adds its own line, so one row can add two.
QString CheckAccountRules(const AccountRules &rules, const std::vector<TrialBalanceRow> &rows)
{
    QString errors;
    const Currency zero;
    for (const TrialBalanceRow &r : rows) {
        const auto it = rules.byCode.constFind(r.code);
        if (it == rules.byCode.constEnd()) {
            errors += r.code + QStringLiteral(" Hesabı, Hesap Planı Listesinde Bulunamadı.\r\n");
            continue;
        }
        if (it->noDebitBalance && r.debitBalance > zero)
            errors += r.code + u' ' + r.name + QStringLiteral(" Hesabı Borç Kalan Veremez\r\n");
        if (it->noCreditBalance && r.creditBalance > zero)
            errors += r.code + u' ' + r.name + QStringLiteral(" Hesabı Alacak Kalan Veremez\r\n");
    }
    return errors;
}
