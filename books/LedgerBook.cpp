// The general ledger builder. The lines of an account pass the page step
// (addLine), which begins a page when none is open, gives a continuing
// account its head again, and ends a full page with the account's
// running total.
#include "books/LedgerBook.h"

#include "core/StatementDefaults.h"
#include "printing/PrintSettings.h"

using namespace Qt::StringLiterals;

// The page length is taken from gPrintLinesPerPage here and only here, so changing that setting
// later does not change a book that is already being built. Every counter and total is reset, so
// the same object can start a new book. When the chart cannot be loaded, m_failed is set and false
// is returned after the reset.
LedgerBook::LedgerBook() = default;
LedgerBook::~LedgerBook() = default;

bool LedgerBook::KebirRapor(bool ay, bool yeni, bool yaban)
{
    m_started = true;
    m_ay = ay;
    m_yeni = yeni;
    m_yaban = yaban;
    m_pageLength = int(gPrintLinesPerPage);
    m_linesOnPage = 0;
    m_pages = 0;
    m_currentMonth = 0;
    m_accDebit = m_accCredit = Currency();
    m_carriedDebit = m_carriedCredit = Currency();
    m_monthDebit = m_monthCredit = Currency();
    m_currentMain.clear();
    m_currentName.clear();
    m_accountLineStored = false;
    clearInput();
    if (!m_chart.load()) {
        m_failed = true;
        return false;
    }
    return true;
}

void LedgerBook::clearInput()
{
    m_fis = 0;
    m_yno = 0;
    m_ack.clear();
    m_kod.clear();
    m_brc = m_ala = Currency();
}

// The sign of debit minus credit picks the letter: 150 debit and 100 credit give 50 and "B", 100
// debit and 150 credit give "A", and an even account gives the blank.
QString LedgerBook::BalanceSide(Currency balance)
{
    if (balance > Currency())
        return u"B"_s;
    if (balance < Currency())
        return u"A"_s;
    return u" "_s;
}

// An add that leaves the amount range does not stop the building; it only marks the book so that
// failed() reports it.
void LedgerBook::add(Currency &sum, Currency amount)
{
    if (!Currency::add(sum, amount, &sum))
        m_failed = true;
}

// The running balance is debit minus credit of the account so far; for example, 300 debit and 120
// credit give 180. A subtraction that fails marks the book as failed.
Currency LedgerBook::balance()
{
    Currency out;
    if (!Currency::subtract(m_accDebit, m_accCredit, &out))
        m_failed = true;
    return out;
}

// The five head lines go in this fixed order, and each one counts toward the page. Setting the
// flag keeps later transactions of the same account from storing the head again.
void LedgerBook::storeAccountHead()
{
    for (uint8_t kind : {kLedgerAccountCaptions, kLedgerAccountRule, kLedgerAccountLine,
                         kLedgerColumnCaptions, kLedgerColumnRule})
        storeLine(kind);
    m_accountLineStored = true;
}

void LedgerBook::addLine(uint8_t kind)
{
    // Each line stored on a new page carries the new page number, because m_pages is raised before
    // the top lines are stored.
    if (m_linesOnPage == 0) {
        ++m_pages;
        storeLine(kLedgerPageTop);
        storeLine(kLedgerTitle);
        storeLine(kLedgerCompanyPage);
        // An account that goes on from the previous page shows its head
        // again, also when its lines so far are all zero.
        if (accountHasAmounts() || m_accountLineStored)
            storeAccountHead();
    }
    // The first transaction of an account stores the account's head just before it.
    if (kind == kLedgerTransaction && !m_accountLineStored)
        storeAccountHead();
    storeLine(kind);
    // A page ends when it holds the page length less 8 lines. With 66, that is at 58 lines, and at
    // most 3 closing lines follow.
    if (m_linesOnPage >= m_pageLength - 8) {
        if (accountHasAmounts()) {
            storeLine(kLedgerColumnRule);
            storeLine(kLedgerRunningTotal);
        }
        storeLine(kLedgerPageEnd);
        // The zero count makes the next addLine begin a page.
        m_linesOnPage = 0;
    }
}

void LedgerBook::storeLine(uint8_t kind)
{
    // Every stored line counts toward the page, including the top and end lines, and it is stamped
    // with the current page number.
    BookRecord r;
    r.kind = kind;
    r.page = m_pages;
    ++m_linesOnPage;
    switch (kind) {
    // The amounts carried in from before the range are folded into the account totals once and
    // then cleared, so a repeated account line adds nothing again. For example, 500 carried debit
    // is shown as 500 / 0 / 500; after a 200 credit line, the repeat on the next page shows 500 /
    // 200 / 300.
    case kLedgerAccountLine:
        add(m_accDebit, m_carriedDebit);
        add(m_accCredit, m_carriedCredit);
        m_carriedDebit = m_carriedCredit = Currency();
        r.code = m_currentMain;
        r.text = m_currentName;
        r.debit = m_accDebit;
        r.credit = m_accCredit;
        r.balance = balance();
        break;
    case kLedgerTransaction:
        // Both the account and the month take the amounts before the balance is read, so the
        // balance includes this line.
        add(m_accDebit, m_brc);
        add(m_accCredit, m_ala);
        add(m_monthDebit, m_brc);
        add(m_monthCredit, m_ala);
        r.date = m_tar;
        r.voucherNumber = m_fis;
        r.journalNumber = m_yno;
        r.text = m_ack;
        r.code = m_kod;
        r.debit = m_brc;
        r.credit = m_ala;
        r.balance = balance();
        break;
    case kLedgerMonthTotal:
        r.text = GetMonthName(uint8_t(m_currentMonth), 1) + u" Ayı Toplamı :"_s;
        r.debit = m_monthDebit;
        r.credit = m_monthCredit;
        // A month total shows the account's running balance, not the month's own debit minus
        // credit.
        r.balance = balance();
        break;
    case kLedgerAccountTotal:
        r.text = u"Genel Toplam :"_s;
        r.debit = m_accDebit;
        r.credit = m_accCredit;
        r.balance = balance();
        // The totals and the head flag are reset so the next account starts from zero with its own
        // head.
        m_accDebit = m_accCredit = Currency();
        m_carriedDebit = m_carriedCredit = Currency();
        m_accountLineStored = false;
        break;
    case kLedgerRunningTotal:
        r.text = u"Toplam :"_s;
        r.debit = m_accDebit;
        r.credit = m_accCredit;
        r.balance = balance();
        break;
    default:
        break;
    }
    // A line that cannot be stored still counted toward the page; only the failure flag records
    // the loss.
    if (!m_lines.append(r))
        m_failed = true;
}

// The month total (with `ay`) and the account total of the account that
// ends; nothing when it showed no amounts.
void LedgerBook::closeAccount()
{
    // The month total is written only when `ay` is on and the month holds amounts. The month is
    // set back to 0, so the next account opens its first month anew. The lines go through addLine,
    // so a total can break the page.
    if (!accountHasAmounts())
        return;
    if (m_ay && monthHasAmounts()) {
        addLine(kLedgerMonthTotal);
        m_monthDebit = m_monthCredit = Currency();
        m_currentMonth = 0;
    }
    addLine(kLedgerTotalRule);
    addLine(kLedgerAccountTotal);
    addLine(kLedgerTotalRule);
}

void LedgerBook::KebirEkle(bool gecmis)
{
    // The main account is the first three characters of the code; a shorter code is used whole.
    const QString main = m_kod.left(3);
    if (main != m_currentMain) {
        if (accountHasAmounts()) {
            closeAccount();
            // Example with a page length of 66: without `yeni`, the next account begins a new page
            // only when more than 51 lines are on this one.
            if (m_yeni && m_linesOnPage > 8) {
                storeLine(kLedgerPageEnd);
                m_linesOnPage = 0;
            }
            if (m_linesOnPage > m_pageLength - 15) {
                storeLine(kLedgerPageEnd);
                m_linesOnPage = 0;
            }
        }
        m_accDebit = m_accCredit = Currency();
        m_carriedDebit = m_carriedCredit = Currency();
        m_accountLineStored = false;
        m_currentMain = main;
        const BookChart::Account *account = m_chart.find(main);
        // With `yaban`, the account's foreign name is used; a main account that is not in the
        // chart gets UndefinedAccountName.
        m_currentName = account ? (m_yaban ? account->yisim : account->isim)
                                : UndefinedAccountName(m_yaban);
    }
    if (gecmis) {
        // Lines from before the range only add to the carried amounts; they store no line and
        // begin no page.
        add(m_carriedDebit, m_brc);
        add(m_carriedCredit, m_ala);
    } else {
        if (m_ay) {
            // A line without a date counts as the zero date, in December.
            const int month = m_tar.isValid() ? m_tar.month() : 12;
            // With dated lines in January, January and March, the January total is stored when
            // March comes. The month totals then restart from zero.
            if (month != m_currentMonth) {
                if (monthHasAmounts())
                    addLine(kLedgerMonthTotal);
                m_monthDebit = m_monthCredit = Currency();
                m_currentMonth = month;
            }
        }
        addLine(kLedgerTransaction);
    }
    clearInput();
}

void LedgerBook::KebirBitti()
{
    // Without this call, the last account gets no month or account total.
    closeAccount();
}

bool LedgerBook::line(int32_t no, LedgerLine &out) const
{
    BookRecord r;
    // A failed read leaves out unchanged and returns false.
    if (!m_lines.read(no, r))
        return false;
    out.date = r.date;
    out.voucherNumber = r.voucherNumber;
    out.journalNumber = r.journalNumber;
    out.text = r.text;
    out.code = r.code;
    out.debit = r.debit;
    out.credit = r.credit;
    out.balance = r.balance;
    out.kind = r.kind;
    out.page = r.page;
    return true;
}

QString LedgerBook::GetKebData(int32_t no, const QString &kol) const
{
    LedgerLine l;
    if (!line(no, l))
        return {};
    // The keys are tried in turn; any key that is not in the list gives an empty string.
    if (kol == u"tip")
        return QString::number(l.kind);
    if (kol == u"tar")
        return BookDateText(l.date);
    if (kol == u"fno")
        return QString::number(l.voucherNumber);
    if (kol == u"yno")
        return QString::number(l.journalNumber);
    if (kol == u"ack")
        return l.text;
    if (kol == u"kod")
        return l.code;
    if (kol == u"brc")
        return BookAmountText(l.debit);
    if (kol == u"ala")
        return BookAmountText(l.credit);
    if (kol == u"bak")
        return BookAmountText(l.balance);
    if (kol == u"?")
        return BalanceSide(l.balance);
    if (kol == u"shf")
        return QString::number(l.page);
    return {};
}
