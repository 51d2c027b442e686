// The printed voucher form: its selection and its fixed-width lines.
#include "reports/VoucherFormLayout.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/LineSides.h"
#include "core/NumberEntry.h"
#include "core/RecordAccess.h"
#include "printing/OnizDocument.h"

// Fills rows with every line of the vouchers in the options' type, number and date ranges, ordered
// by voucher, side, code and line order. It returns false only when the query or a read fails, and
// rows are then left empty.
bool ReadVoucherFormRows(const VoucherListOptions &o, std::vector<VoucherFormRow> &rows)
{
    rows.clear();
    // Left joins: a line whose account (or main account) the chart lacks
    // is still printed, with an empty name. The end date's whole day is
    // taken, as in the voucher list.
    const QString sql = QStringLiteral(
        "SELECT g.fisno AS fisno, g.fistip AS fistip, g.tarih AS tarih, g.ack AS ack,"
        " t.ba AS ba, t.tutar AS tutar, t.kod AS kod, t.mik AS mik, t.aciklama AS aciklama,"
        " h.isim AS isim, m.isim AS anaisim"
        " FROM fisgen g JOIN fistra t ON t.fisno = g.fisno"
        " LEFT JOIN hesplan h ON h.kod = t.kod"
        " LEFT JOIN hesplan m ON m.kod = substr(t.kod, 1, 3)"
        " WHERE g.fistip >= ?1 AND g.fistip <= ?2 AND g.fisno >= ?3 AND g.fisno <= ?4"
        " AND g.tarih >= ?5 AND g.tarih < ?6"
        " ORDER BY t.fisno, t.ba, t.kod, t.sira, t.rowid");
    // The end date is moved one day forward and compared with <, so lines at any time on the end
    // date are included. An invalid end date is passed unchanged.
    const SqlParams params = {int32_t(o.FirstType), int32_t(o.LastType), o.FirstNumber,
                              o.LastNumber, o.StartDate,
                              o.EndDate.isValid() ? o.EndDate.addDays(1) : o.EndDate};
    QueryDefHandle query;
    RecordsetHandle rs;
    // A false open with a recordset present and no read failure means no lines: the function
    // returns true with rows empty.
    if (!OpenSqlRecordset(gDatabase, query, rs, sql, params)) {
        const bool failed = !rs || ReportReadFailure(rs);
        TryCloseRecordset(rs);
        TryCloseQueryDef(query);
        return !failed;
    }
    do {
        VoucherFormRow r;
        r.fisno = ReadField(rs, QStringLiteral("fisno")).toLong();
        r.fistip = int(ReadField(rs, QStringLiteral("fistip")).toLong());
        r.tarih = ReadField(rs, QStringLiteral("tarih")).toDate();
        r.ack = ReadField(rs, QStringLiteral("ack")).toText();
        r.ba = LineSideOf(ReadField(rs, QStringLiteral("ba")));
        r.tutar = ReadField(rs, QStringLiteral("tutar")).toCurrency();
        r.kod = ReadField(rs, QStringLiteral("kod")).toText();
        r.mik = ReadField(rs, QStringLiteral("mik")).toDouble();
        r.aciklama = ReadField(rs, QStringLiteral("aciklama")).toText();
        r.isim = ReadField(rs, QStringLiteral("isim")).toText();
        r.mainName = ReadField(rs, QStringLiteral("anaisim")).toText();
        rows.push_back(std::move(r));
    } while (TryMoveNext(rs));
    // A failure partway through clears the rows, so the caller never lays out only part of the
    // selection.
    const bool failed = ReportReadFailure(rs);
    TryCloseRecordset(rs);
    TryCloseQueryDef(query);
    if (failed)
        rows.clear();
    return !failed;
}

namespace {

const QString kTitle = QStringLiteral("M U H A S E B E     F İ Ş İ");
const QString kHeadings118 = QStringLiteral(
    "Hesap No        Açıklama                            Miktar         Müfredat        Borç Tutar        Alacak Tutar     ");
const QString kHeadings103 = QStringLiteral(
    "Hesap No        Açıklama                            Müfredat        Borç Tutar        Alacak Tutar     ");
// The rule's fields of 15, 35, 14, 15, 17 and 17 with their five blanks make the 118 width.
// Without the 14-wide quantity field and its blank the width is 103.
const QString kRule118 = QStringLiteral(
    "--------------- ----------------------------------- -------------- --------------- ----------------- -----------------");
const QString kRule103 = QStringLiteral(
    "--------------- ----------------------------------- --------------- ----------------- -----------------");
const QString kSignatures118 = QStringLiteral(
    "             HAZIRLAYAN                                                                   ONAYLAYAN                   ");
const QString kSignatures103 = QStringLiteral(
    "             HAZIRLAYAN                                                    ONAYLAYAN                   ");

// A negative count gives an empty string, so a computed gap that goes below zero adds nothing.
QString blanks(int n) { return QString(qMax(0, n), QLatin1Char(' ')); }

// Cut or padded to exactly n characters.
QString fit(const QString &s, int n) { return s.left(n).leftJustified(n, QLatin1Char(' ')); }

// Padded on the left and cut to its last n characters.
QString rightIn(const QString &s, int n) { return s.rightJustified(n, QLatin1Char(' ')).right(n); }

// Amounts with the company's amount decimals; a zero amount is empty.
QString amountText(Currency c) { return FormatNumberText(c.toText(), gAmountDecimals, 3); }

QString quantityText(double q)
{
    // The quantity is written with six decimals first, then formatted to the company's quantity
    // decimals.
    return FormatNumberText(QString::number(q, 'f', 6), gQuantityDecimals, 3);
}

// The type word in the voucher line; the list's own words.
QString typeWord(int type)
{
    QString w = VoucherTypeWord(type);
    w.chop(2); // ", "
    return w;
}

class FormWriter {
public:
    FormWriter(const VoucherFormOptions &o, OnizDocument &doc)
        : m_o(o), m_doc(doc), m_quantity(o.ranges.ShowQuantities),
          m_width(m_quantity ? 118 : 103)
    {
    }

    bool run(const std::vector<VoucherFormRow> &rows);

private:
    // Adds without the page checks; false (and the run stops) at the limit.
    int32_t add(const QString &text, uint8_t attribute)
    {
        // Once the document refuses a line, every later add is dropped and returns -1. That -1
        // also marks a placeholder that closeAccount and closeMain will not fill.
        if (m_full)
            return -1;
        const int32_t n = m_doc.add(text, attribute);
        if (n < 0)
            m_full = true;
        return n;
    }
    int32_t addChecked(const QString &text, uint8_t attribute)
    {
        // The header goes before a line that begins a page, and the page foot goes after a line
        // that reaches the end of the page.
        if (m_doc.isBeginOfPage())
            header();
        const int32_t n = add(text, attribute);
        if (m_doc.isEndOfPage())
            pageEnd();
        return n;
    }
    const QString &rule() const { return m_quantity ? kRule118 : kRule103; }
    QString totalsLine() const
    {
        // 69 blanks and the 14-character label put the debit total at column 83, where the
        // main-account lines also place it; 83 + 17 + 1 + 17 gives the 118 width. Without
        // quantities, 54 blanks give 68 + 35 = 103.
        return blanks(m_quantity ? 69 : 54) + QStringLiteral("T O P L A M : ")
               + rightIn(amountText(m_debit), 17) + QLatin1Char(' ')
               + rightIn(amountText(m_credit), 17);
    }
    void fillPage()
    {
        // With each voucher on its own page, empty lines are added while the document reports end
        // of page, until it stops doing so or is full.
        if (m_o.EachOnOwnPage)
            while (m_doc.isEndOfPage() && !m_full)
                add(QString(), 0);
    }
    void header();
    void pageEnd()
    {
        // A page broken inside a voucher ends with that voucher's totals so far.
        add(rule(), 0);
        add(totalsLine(), 1);
        add(QString(), 0);
        fillPage();
    }
    void voucherEnd();
    void closeAccount();
    void closeMain();

    const VoucherFormOptions &m_o;
    OnizDocument &m_doc;
    const bool m_quantity;
    const int m_width;
    bool m_full = false;

    int32_t m_page = 0;
    const VoucherFormRow *m_voucher = nullptr; // the open voucher's first row
    Currency m_debit, m_credit;

    bool m_mainOpen = false;
    QString m_mainCode, m_mainName;
    Currency m_mainDebit, m_mainCredit;
    int32_t m_mainLine = 0;

    bool m_accountOpen = false;
    QString m_accountCode, m_accountHead;
    Currency m_accountSum;
    double m_accountQuantity = 0;
    int32_t m_accountLine = 0;
};

void FormWriter::header()
{
    // The header is drawn from the open voucher's first row, so m_voucher must be set before
    // header runs.
    const VoucherFormRow &v = *m_voucher;
    // The page number runs through the whole document, not per voucher. A voucher starting after
    // three pages prints "Sayfa No:0004".
    ++m_page;
    add(QString(), 0);
    QString line = blanks(m_width);
    QString text = kTitle;
    add(OverlayCenter(line, text), 1);
    if (m_o.CompanyTitle) {
        line = blanks(m_width);
        text = gCompanyTitle.trimmed();
        add(OverlayCenter(line, text).left(m_width), 0);
    }
    line = blanks(m_width);
    QString left = QStringLiteral("Fiş No: ") + rightIn(QString::number(v.fisno), 5)
                   + QStringLiteral(" ( ") + typeWord(v.fistip) + QStringLiteral(" ) ")
                   + TurkishLongDate(v.tarih);
    QString right = QStringLiteral("Sayfa No:") + QStringLiteral("%1").arg(m_page, 4, 10, QLatin1Char('0'));
    OverlayLeft(line, left);
    OverlayRight(line, right);
    add(line, 0);
    if (m_o.ranges.ShowDescription)
        add(fit(QStringLiteral("Açıklama: ") + v.ack, m_width), 0);
    add(m_quantity ? kHeadings118 : kHeadings103, 1);
    add(rule(), 0);
}

void FormWriter::voucherEnd()
{
    add(rule(), 0);
    add(totalsLine(), 1);
    if (m_o.ranges.ShowSignatures) {
        add(QString(), 0);
        add(m_quantity ? kSignatures118 : kSignatures103, 2);
        // Names of 39 characters and more are cut to 38: the centring
        // leaves them no blank to give up.
        const QString preparer = m_o.ranges.PreparerName.trimmed().left(38);
        const QString approver = m_o.ranges.ApproverName.trimmed().left(38);
        QString line = blanks(m_width);
        // The preparer's name is centred on column 19: a name of 10 characters gets 14 blanks
        // before it. The approver's name is placed the same way, measured from the right edge.
        QString left = blanks(19 - int(preparer.size()) / 2) + preparer;
        QString right = approver + blanks(19 - int(approver.size()) / 2);
        OverlayLeft(line, left);
        OverlayRight(line, right);
        add(line, 0);
        // The form without quantities adds one more blank line here.
        if (!m_quantity)
            add(QString(), 0);
    }
    add(QString(), 0);
    fillPage();
}

void FormWriter::closeAccount()
{
    // The account's line was reserved when the account opened; its sum, known only now, is written
    // into it. A -1 index, from a full document, is skipped.
    if (m_accountOpen && m_accountLine > 0) {
        QString line = m_accountHead;
        if (m_quantity)
            line += rightIn(quantityText(m_accountQuantity), 14) + QLatin1Char(' ');
        // The sum is printed without a sign, so a negative total shows as its absolute value.
        line += rightIn(amountText(m_accountSum < Currency() ? -m_accountSum : m_accountSum), 15) + blanks(36);
        m_doc.reserve(line, m_accountLine);
    }
    m_accountOpen = false;
}

void FormWriter::closeMain()
{
    // Both sides when the main account has both: one side alone would
    // hide the other's sum.
    if (m_mainOpen && m_mainLine > 0 && (m_mainDebit > Currency() || m_mainCredit > Currency())) {
        // 3 code characters, 13 blanks, the 35-wide name and a blank make 52 characters; blanks
        // then pad to the debit column.
        QString line = fit(m_mainCode, 3) + blanks(13) + m_mainName + QLatin1Char(' ');
        line += blanks((m_quantity ? 83 : 68) - int(line.size()));
        line += rightIn(m_mainDebit > Currency() ? amountText(m_mainDebit) : QString(), 17);
        line += QLatin1Char(' ');
        line += rightIn(m_mainCredit > Currency() ? amountText(m_mainCredit) : QString(), 17);
        m_doc.reserve(line, m_mainLine);
    }
    m_mainOpen = false;
}

bool FormWriter::run(const std::vector<VoucherFormRow> &rows)
{
    if (rows.empty())
        return true;
    m_doc.setPageLength(66);
    m_doc.setEndOfPage(m_o.ranges.ShowSignatures ? 59 : 63);
    for (const VoucherFormRow &r : rows) {
        if (m_full)
            break;
        // Rows arrive ordered by voucher number, so a change of number closes the previous voucher
        // and starts the next one with a header.
        if (!m_voucher || r.fisno != m_voucher->fisno) {
            if (m_voucher) {
                closeAccount();
                closeMain();
                voucherEnd();
            }
            m_debit = m_credit = Currency();
            m_mainOpen = m_accountOpen = false;
            m_voucher = &r;
            header();
        }
        const QString main = r.kod.left(3);
        if (!m_mainOpen || main != m_mainCode) {
            closeMain();
            m_mainOpen = true;
            m_mainCode = main;
            m_mainName = fit(r.mainName, 35);
            m_mainDebit = m_mainCredit = Currency();
            // Main and account lines start as empty placeholders, filled by closeMain and
            // closeAccount once their sums are known.
            m_mainLine = addChecked(QString(), 1);
        }
        if (!m_accountOpen || r.kod != m_accountCode) {
            closeAccount();
            m_accountOpen = true;
            m_accountCode = r.kod;
            m_accountHead = QLatin1Char(' ') + fit(r.kod, 14) + QLatin1Char(' ') + fit(r.isim, 35)
                            + QLatin1Char(' ');
            m_accountSum = Currency();
            m_accountQuantity = 0;
            m_accountLine = addChecked(QString(), 0);
        }
        QString detail = blanks(16) + fit(r.aciklama, 35) + QLatin1Char(' ');
        if (m_quantity)
            detail += rightIn(quantityText(r.mik), 14) + QLatin1Char(' ');
        detail += rightIn(amountText(r.tutar), 15) + blanks(36);
        // Counted before it is added: a page that ends with this line
        // carries it in its totals.
        if (r.ba == 0) {
            m_mainDebit += r.tutar;
            m_debit += r.tutar;
        } else {
            m_mainCredit += r.tutar;
            m_credit += r.tutar;
        }
        // The account sum adds both sides alike, with no sign between them.
        m_accountSum += r.tutar;
        if (m_quantity)
            m_accountQuantity += r.mik;
        addChecked(detail, 0);
    }
    // Every voucher that was begun is closed, whatever its totals.
    if (m_voucher && !m_full) {
        closeAccount();
        closeMain();
        voucherEnd();
    }
    // Returns false when the document filled before every row was laid out.
    return !m_full;
}

} // namespace

bool LayVoucherForms(const std::vector<VoucherFormRow> &rows, const VoucherFormOptions &options,
                     OnizDocument &doc)
{
    FormWriter writer(options, doc);
    return writer.run(rows);
}
