// The journal book builder. Every line of a voucher passes the page step
// (addLine), which begins a page when none is open and ends it when it is
// full; the closing lines of the book are stored as they come.
#include "books/JournalBook.h"

#include "printing/PrintSettings.h"

using namespace Qt::StringLiterals;

JournalBook::JournalBook() = default;
JournalBook::~JournalBook() = default;

// Resets the running totals, page counters and input fields, and takes the page length once, here.
// With ana and grup both true, m_grup is false, so the book builds in summary mode.
bool JournalBook::YevmiyeRapor(bool ana, bool grup, bool yaban)
{
    m_started = true;
    m_ana = ana;
    // Summary mode wins: with both it builds as summary mode, voucher
    // totals included.
    m_grup = grup && !ana;
    m_yaban = yaban;
    m_pageLength = int(gPrintLinesPerPage);
    m_linesOnPage = 0;
    m_pages = 0;
    m_bookDebit = m_bookCredit = Currency();
    m_voucherDebit = m_voucherCredit = Currency();
    m_mainDebit = m_mainCredit = Currency();
    m_currentVoucher = 0;
    m_currentCode.clear();
    m_currentName.clear();
    m_nextName.clear();
    m_currentParent.clear();
    m_group.clear();
    m_yno = 0;
    m_ftip = 0;
    m_fisNo = 0;
    m_kod.clear();
    m_ack.clear();
    m_brc = m_ala = Currency();
    // A chart that cannot be read also marks the book failed.
    if (!m_chart.load()) {
        m_failed = true;
        return false;
    }
    return true;
}

// Type 3 and any unlisted type read as "Mahsup". For example, voucher 42 of type 1 gives " (
// <date> ) -- ( 00042 Nolu  Tahsil Fişi ) ", with two spaces after "Nolu" because the kind text
// starts with a space.
QString JournalBook::VoucherHeading(const QDate &date, int32_t voucherNumber, uint8_t type)
{
    QString kind;
    switch (type) {
    case 0: kind = u" Açılış Fişi ) "_s; break;
    case 1: kind = u" Tahsil Fişi ) "_s; break;
    case 2: kind = u" Tediye Fişi ) "_s; break;
    case 4: kind = u" Yansıtma Fişi ) "_s; break;
    case 5: kind = u" Kapanış Fişi ) "_s; break;
    default: kind = u" Mahsup Fişi ) "_s; break;
    }
    // At least five digits; a longer number is never cut.
    return u" ( "_s + BookDateText(date) + u" ) -- ( "_s
        + QString::number(voucherNumber).rightJustified(5, u'0') + u" Nolu "_s + kind;
}

void JournalBook::append(const BookRecord &record)
{
    // A line that cannot be stored is lost; only m_failed records it, so callers must check
    // failed().
    if (!m_lines.append(record))
        m_failed = true;
}

void JournalBook::addAmounts(Currency debit, Currency credit, bool toMain)
{
    // Index 0 is the voucher, 1 the book and 2 the main account. With toMain false the loop stops
    // after the book and leaves the main-account sums alone. An overflow marks the book failed and
    // the loop goes on.
    Currency *sums[] = {&m_voucherDebit, &m_bookDebit, &m_mainDebit};
    Currency *credits[] = {&m_voucherCredit, &m_bookCredit, &m_mainCredit};
    for (int i = 0; i < (toMain ? 3 : 2); ++i) {
        if (!Currency::add(*sums[i], debit, sums[i]) || !Currency::add(*credits[i], credit, credits[i]))
            m_failed = true;
    }
}

void JournalBook::addMainAccountTotal()
{
    // The kind is kMainAccountTotal, so addLine adds these sums only to the voucher and book
    // totals; adding them to the main sums again would double them.
    const Currency debit = m_mainDebit, credit = m_mainCredit;
    addLine(kMainAccountTotal, 0, 0, &debit, &credit);
}

void JournalBook::beginPage()
{
    // The page count rises before the head lines are stored, so they carry the new page number.
    // Each of them counts toward m_linesOnPage: 5 lines, or 7 with a carried total.
    ++m_pages;
    for (uint8_t kind : {kJournalPageTop, kJournalTitle, kJournalCompanyPage, kJournalCaptions,
                         kJournalRule})
        storeLine(kind);
    // The carried line appears as soon as the book has any amount, including on the first page
    // when lines before the range were summed.
    if (m_bookDebit > Currency() || m_bookCredit > Currency()) {
        storeLine(kJournalCarried);
        storeLine(kJournalCarriedRule);
    }
}

void JournalBook::addLine(uint8_t kind, uint8_t level, size_t entry, const Currency *debit,
                          const Currency *credit)
{
    if (m_linesOnPage == 0)
        beginPage();
    storeLine(kind, level, entry);
    // The line's amounts count before the page can end, so the page's
    // "Genel Toplam :" has them, and after its page began, so the carried
    // total at its head has not.
    if (debit)
        addAmounts(*debit, *credit, kind != kMainAccountTotal);
    // With a page length of 66 the page ends once 58 lines are stored; the rule, total and end
    // lines then bring it to 61. Resetting the count makes the next addLine begin a page.
    if (m_linesOnPage >= m_pageLength - 8) {
        storeLine(kJournalRule);
        storeLine(kJournalPageTotal);
        storeLine(kJournalPageEnd);
        m_linesOnPage = 0;
    }
}

void JournalBook::storeLine(uint8_t kind, uint8_t level, size_t entry)
{
    // Every stored line counts toward the page, whether it is a head, body or closing line.
    // Carried and page totals take the book sums at the moment they are stored: before the page's
    // lines for the carried total, after them for the page total.
    BookRecord r;
    r.kind = kind;
    r.page = m_pages;
    ++m_linesOnPage;
    switch (kind) {
    case kJournalCarried:
    case kJournalPageTotal:
        r.text = kind == kJournalCarried ? u"Nakli Yekün :"_s : u"Genel Toplam :"_s;
        r.debit = m_bookDebit;
        r.credit = m_bookCredit;
        r.level = 2;
        break;
    case kJournalVoucherHeading:
        r.journalNumber = m_yno;
        r.text = VoucherHeading(m_tar, m_fisNo, m_ftip);
        break;
    case kJournalDebitLine:
    case kJournalCreditLine:
        r.journalNumber = m_yno;
        r.voucherNumber = m_fisNo;
        r.code = m_kod;
        r.name = m_nextName;
        r.text = m_ack;
        r.debit = m_brc;
        r.credit = m_ala;
        r.voucherType = m_ftip;
        r.level = level;
        break;
    case kJournalVoucherTotal:
        r.text = u"Fiş Toplamı :"_s;
        r.debit = m_voucherDebit;
        r.credit = m_voucherCredit;
        r.level = 1;
        break;
    case kMainAccountTotal:
        r.text = u"Hesap Toplamı"_s;
        r.code = m_currentCode;
        r.name = m_currentName;
        r.debit = m_mainDebit;
        r.credit = m_mainCredit;
        // The request kind is replaced by a side: a positive debit makes a debit line, and
        // anything else, a zero debit included, a credit line.
        r.kind = m_mainDebit > Currency() ? kJournalDebitLine : kJournalCreditLine;
        break;
    case kGroupEntry: {
        const JournalLine &e = m_group[entry];
        r.journalNumber = e.journalNumber;
        r.voucherNumber = e.voucherNumber;
        r.code = e.code;
        r.name = e.name;
        r.text = e.text;
        r.debit = e.debit;
        r.credit = e.credit;
        r.level = e.level;
        r.voucherType = e.voucherType;
        r.kind = e.debit > Currency() ? kJournalDebitLine : kJournalCreditLine;
        break;
    }
    default:
        break;
    }
    append(r);
}

QString JournalBook::nameOf(const BookChart::Account *account) const
{
    // A code the chart lacks gets UndefinedAccountName; yaban picks the foreign name.
    if (!account)
        return UndefinedAccountName(m_yaban);
    return m_yaban ? account->yisim : account->isim;
}

long JournalBook::findGroupEntry(const QString &code, uint8_t level) const
{
    const QString main = code.left(3);
    // Searches backward and stops at the first entry of another main account, because only the run
    // at the end of the buffer may be added to. For example, with [100 L1, 100.01 L2, 100.01.001
    // L0], a search for "100.01" level 2 finds index 1.
    for (long i = long(m_group.size()) - 1; i >= 0; --i) {
        const QString &entryCode = m_group[size_t(i)].code;
        if (entryCode.left(3) != main)
            return -1;
        if (entryCode == code && m_group[size_t(i)].level == level)
            return i;
    }
    return -1;
}

void JournalBook::addGroupEntry(uint8_t level, const BookChart::Account *account,
                                const QString &code, const QString &name)
{
    JournalLine e;
    e.debit = m_brc;
    e.credit = m_ala;
    // A detail entry takes the input line's code, description and current name. Main and group
    // entries take the chart's code when the account exists, else the given code, and have no
    // description. Every entry starts with the input line's amounts.
    if (level == 0) {
        e.code = m_kod;
        e.name = m_currentName;
        e.text = m_ack;
    } else {
        e.code = account ? account->kod : code;
        e.name = name;
    }
    e.level = level;
    e.voucherNumber = m_fisNo;
    e.voucherType = m_ftip;
    m_group.push_back(std::move(e));
}

void JournalBook::addToEntry(size_t entry)
{
    JournalLine &e = m_group[entry];
    // An overflow marks the book failed.
    if (!Currency::add(e.debit, m_brc, &e.debit) || !Currency::add(e.credit, m_ala, &e.credit))
        m_failed = true;
}

void JournalBook::flushGroup()
{
    for (size_t i = 0; i < m_group.size(); ++i) {
        // The main-account lines carry the totals, each the sum of its run.
        const JournalLine &e = m_group[i];
        // Only main-account entries pass their amounts to addLine, so the voucher and book totals
        // count each amount once; group and detail lines carry amounts for display only.
        if (e.level == 1)
            addLine(kGroupEntry, 0, i, &e.debit, &e.credit);
        else
            addLine(kGroupEntry, 0, i);
    }
}

void JournalBook::closeVoucher()
{
    // In summary mode the open main account's line comes first. Group mode writes its buffer, then
    // the rule and total. Plain mode adds a total only when the voucher had amounts. On the first
    // voucher nothing is pending, so nothing is added.
    if (m_ana && anyMainTotal())
        addMainAccountTotal();
    if (m_grup) {
        if (!m_group.empty()) {
            flushGroup();
            addLine(kJournalRule);
            addLine(kJournalVoucherTotal);
        }
    } else if (anyVoucherTotal()) {
        addLine(kJournalRule);
        addLine(kJournalVoucherTotal);
    }
}

void JournalBook::YevmiyeEkle(bool gecmis)
{
    // A line before the range only adds to the book sums, which beginPage shows as "Nakli Yekün
    // :"; it stores no line.
    if (gecmis) {
        if (!Currency::add(m_bookDebit, m_brc, &m_bookDebit)
            || !Currency::add(m_bookCredit, m_ala, &m_bookCredit))
            m_failed = true;
        return;
    }
    if (m_fisNo != m_currentVoucher) {
        closeVoucher();
        addLine(kJournalVoucherHeading);
        m_voucherDebit = m_voucherCredit = Currency();
        m_mainDebit = m_mainCredit = Currency();
        m_currentCode.clear();
        m_group.clear();
        m_currentVoucher = m_fisNo;
    }
    // Summary mode only adds to the main-account sums; the line is stored when the main account
    // changes or the voucher closes. For example, 100.01 and 100.02 in one voucher give one "100"
    // line.
    if (m_ana) {
        const QString main = m_kod.left(3);
        if (main != m_currentCode) {
            if (anyMainTotal())
                addMainAccountTotal();
            m_currentCode = main;
            m_mainDebit = m_mainCredit = Currency();
        }
        m_currentName = nameOf(m_chart.find(m_currentCode));
        // The voucher and book totals take the amounts when the account's
        // line is shown, so a page's totals hold only what it shows.
        if (!Currency::add(m_mainDebit, m_brc, &m_mainDebit)
            || !Currency::add(m_mainCredit, m_ala, &m_mainCredit))
            m_failed = true;
        return;
    }
    // Each line adds to its main entry and, when the parent is longer than three characters and is
    // either buffered already or held by the chart, to its group entry, then adds a detail entry.
    // For example, 100.01.001 and then 102.10 give a new "102" entry, because the search for it
    // stops at 100's run. A later 100 line in the same voucher starts a new 100 run.
    if (m_grup) {
        if (m_kod != m_currentCode) {
            m_currentCode = m_kod;
            const BookChart::Account *account = m_chart.find(m_currentCode);
            m_currentName = nameOf(account);
            m_nextName = m_currentName;
            m_currentParent = account ? account->alt : QString();
        }
        // The main account; one the chart lacks still gets its line under
        // the first three characters, so its amounts count in the totals.
        const QString main = m_currentCode.left(3);
        const long mainEntry = findGroupEntry(main, 1);
        if (mainEntry >= 0) {
            addToEntry(size_t(mainEntry));
        } else {
            const BookChart::Account *account = m_chart.find(main);
            addGroupEntry(1, account, main, nameOf(account));
        }
        const QString parent = m_currentParent.trimmed();
        if (parent.size() > 3) {
            const long groupEntry = findGroupEntry(parent, 2);
            if (groupEntry >= 0)
                addToEntry(size_t(groupEntry));
            else if (const BookChart::Account *account = m_chart.find(parent)) {
                addGroupEntry(2, account, parent, nameOf(account));
            }
        }
        addGroupEntry(0, nullptr, QString(), QString());
        return;
    }
    // The chart is looked up only when the code changes; consecutive lines on one code reuse the
    // name.
    if (m_kod != m_currentCode) {
        m_currentCode = m_kod;
        m_currentName = nameOf(m_chart.find(m_currentCode));
    }
    m_nextName = m_currentName;
    const Currency debit = m_brc, credit = m_ala;
    addLine(m_brc > Currency() ? kJournalDebitLine : kJournalCreditLine, 0, 0, &debit, &credit);
}

void JournalBook::yevmiyeBitti()
{
    // Unlike closeVoucher, plain mode stores the closing lines directly, so they cannot end the
    // page. When the last line has just ended a page, a new one is begun for them.
    if (m_ana && anyMainTotal())
        addMainAccountTotal();
    if (m_grup) {
        if (!m_group.empty()) {
            flushGroup();
            addLine(kJournalRule);
            addLine(kJournalVoucherTotal);
        }
    } else if (anyVoucherTotal()) {
        // A page just ended: the voucher total begins the next page rather
        // than following the page-end line.
        if (m_linesOnPage == 0 && m_pages > 0)
            beginPage();
        storeLine(kJournalRule);
        storeLine(kJournalVoucherTotal);
    }
    // A page the last line ended already closes with the book's totals.
    if (m_linesOnPage > 0 || m_pages == 0) {
        storeLine(kJournalRule);
        storeLine(kJournalPageTotal);
        storeLine(kJournalPageEnd);
    }
    m_linesOnPage = 0;
    m_group.clear();
}

bool JournalBook::line(int32_t no, JournalLine &out) const
{
    BookRecord r;
    // False when the store cannot give line no.
    if (!m_lines.read(no, r))
        return false;
    out.journalNumber = r.journalNumber;
    out.voucherNumber = r.voucherNumber;
    out.code = r.code;
    out.name = r.name;
    out.text = r.text;
    out.debit = r.debit;
    out.credit = r.credit;
    out.page = r.page;
    out.kind = r.kind;
    out.level = r.level;
    out.voucherType = r.voucherType;
    return true;
}

QString JournalBook::GetYevData(int32_t no, const QString &tip) const
{
    JournalLine l;
    if (!line(no, l))
        return {};
    // "tip" gives the stored kind and "dtip" the level; amounts are formatted by BookAmountText,
    // and "shf" gives the page.
    if (tip == u"tip")
        return QString::number(l.kind);
    if (tip == u"yno")
        return QString::number(l.journalNumber);
    if (tip == u"kod")
        return l.code;
    if (tip == u"ack")
        return l.text;
    if (tip == u"ad")
        return l.name;
    if (tip == u"brc")
        return BookAmountText(l.debit);
    if (tip == u"ala")
        return BookAmountText(l.credit);
    if (tip == u"dtip")
        return QString::number(l.level);
    if (tip == u"shf")
        return QString::number(l.page);
    return {};
}
