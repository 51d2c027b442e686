// The monthly account summary icmal, driven through its named controls:
// what the list shows for an account and its sub-accounts in the fiscal
// year, the running balance, the quantity row with its own decimals, the
// keys of the code box, the pickers it opens, and a picture of it.
#include "accounts/AccountsWindows.h"
#include "accounts/MonthlySummary.h"
#include "accounts/icmal.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/WindowRegistry.h"
#include "support/OtherComputer.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class IcmalTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        gFiscalYear = 2003;
        gAmountDecimals = 2;
        gQuantityDecimals = 0;
        for (const char *kod : {"100", "100-01", "100-01-001", "102", "320"})
            addAccount(QString::fromLatin1(kod), u"HESAP "_s + QString::fromLatin1(kod));
    }
    void TearDown() override
    {
        delete w.data();
        resetWindowRegistry();
        CompanyTest::TearDown();
    }
    static void addAccount(const QString &kod, const QString &isim)
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO hesplan (kod, isim) VALUES (?1, ?2)"_s,
                                  {kod, isim}));
    }
    // A voucher of its own for each line: date, type, code, side, amount
    // (as text, exact), quantity.
    void addLine(const QDate &date, int fistip, const QString &kod, int ba, const char *amount,
                 double mik = 0)
    {
        ++m_vouchers;
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO fisgen (fisno, fistip, tarih) VALUES (?1, ?2, ?3)"_s,
                                  {m_vouchers, FieldValue::byte(uint8_t(fistip)), date}));
        ASSERT_TRUE(TryExecuteSql(
            gDatabase,
            u"INSERT INTO fistra (kod, fisno, ba, tutar, mik, refer) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"_s,
            {kod, m_vouchers, FieldValue::byte(uint8_t(ba)),
             *Currency::fromText(QString::fromLatin1(amount)), mik, u"R%1"_s.arg(m_vouchers)}));
    }
    void open(const QString &parameter = QString())
    {
        gParameter = parameter;
        w = new icmal;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
    }
    // What a row of the list shows, its seven cells joined by "|".
    QString shown(int row) const
    {
        QStringList cells;
        for (int c = 0; c < w->dclist1->columnBoxCount(); ++c) {
            const auto &rows = w->dclist1->boxPicture(c).rows;
            cells.append(size_t(row) < rows.size() ? rows[size_t(row)].text : QString());
        }
        return cells.join(u'|');
    }
    QLineEdit *codeBox() const { return w->TextBox1[0]; }
    void typeCode(const QString &code)
    {
        codeBox()->setFocus();
        codeBox()->selectAll();
        QTest::keyClick(codeBox(), Qt::Key_Delete);
        QTest::keyClicks(codeBox(), code);
    }

    QPointer<icmal> w;
    int32_t m_vouchers = 0;
};

TEST_F(IcmalTest, TheAccountAndItsSubAccountsSummedByMonthOfTheFiscalYear)
{
    addLine(QDate(2003, 1, 1), 0, u"100"_s, 0, "1000");        // opening voucher
    addLine(QDate(2003, 1, 15), 1, u"100-01"_s, 1, "250.50");
    addLine(QDate(2003, 3, 3), 1, u"100-01-001"_s, 0, "100");
    addLine(QDate(2003, 3, 9), 1, u"100-01-001"_s, 1, "100");  // a month in balance
    addLine(QDate(2003, 4, 30), 1, u"100-01"_s, 1, "2000");
    addLine(QDate(2003, 12, 31), 5, u"100"_s, 0, "1250.50");   // closing voucher, last day
    addLine(QDate(2002, 12, 31), 1, u"100"_s, 0, "77");         // the year before
    addLine(QDate(2004, 1, 1), 1, u"100"_s, 0, "88");           // the year after
    addLine(QDate(2003, 2, 2), 1, u"102"_s, 0, "66");           // another account
    open();
    typeCode(u"100"_s);
    QTest::keyClick(codeBox(), Qt::Key_Return);

    EXPECT_EQ(w->TextBox1[0]->text(), u"100"_s);
    EXPECT_EQ(w->TextBox1[1]->text(), u"HESAP 100"_s);
    const char16_t *expected[15] = {
        u"Ocak|1,000.00|250.50|749.50||749.50|",
        u"Şubat|||||749.50|", // nothing this month, the balance carried
        u"Mart|100.00|100.00|||749.50|",
        u"Nisan||2,000.00||2,000.00||1,250.50",
        u"Mayıs||||||1,250.50",
        u"Haziran||||||1,250.50",
        u"Temmuz||||||1,250.50",
        u"Ağustos||||||1,250.50",
        u"Eylül||||||1,250.50",
        u"Ekim||||||1,250.50",
        u"Kasım||||||1,250.50",
        u"Aralık|1,250.50||1,250.50|||", // the year closes in balance
        u"******************||||||",
        u"Miktar||||||",
        u"*****************||||||",
    };
    ASSERT_GE(w->dclist1->windowLastRow(), 14);
    for (int r = 0; r < 15; ++r)
        EXPECT_EQ(shown(r), QString::fromUtf16(expected[r])) << "row " << r;
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

// The account's name and its monthly sums are two statements. Another
// computer that renamed the account and changed its postings in one
// commit between them showed the old name over the new sums, a state that
// never existed; the window now shows the state before or after.
TEST_F(IcmalTest, RegressionACommitBetweenNameAndSumsShowsOneState)
{
    addLine(QDate(2003, 1, 15), 1, u"100"_s, 0, "100");
    open();
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    const auto change = [](db::Database &d) {
        return d.execute(u"UPDATE hesplan SET isim = 'YENİ KASA' WHERE kod = '100'"_s)
               && d.execute(u"UPDATE fistra SET tutar = 2000000 WHERE fisno = 1"_s);
    };
    const auto undo = [](db::Database &d) {
        return d.execute(u"UPDATE hesplan SET isim = 'HESAP 100' WHERE kod = '100'"_s)
               && d.execute(u"UPDATE fistra SET tutar = 1000000 WHERE fisno = 1"_s);
    };
    const auto showAccount = [&] {
        typeCode(u"100"_s);
        QTest::keyClick(codeBox(), Qt::Key_Return);
        return w->TextBox1[1]->text() + u'|' + shown(0);
    };
    const QString before = showAccount();
    ASSERT_TRUE(other.commit(change));
    const QString after = showAccount();
    ASSERT_TRUE(other.commit(undo));
    EXPECT_EQ(before, u"HESAP 100|Ocak|100.00||100.00||100.00|"_s);
    EXPECT_EQ(after, u"YENİ KASA|Ocak|200.00||200.00||200.00|"_s);

    int fired = 0;
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        other.commitAfterStatement(n, change, true);
        const QString read = showAccount();
        other.stop();
        EXPECT_TRUE(read == before || read == after) << read.toStdString();
        if (other.fired()) {
            ++fired;
            ASSERT_TRUE(other.commit(undo));
        }
    }
    EXPECT_GE(fired, 2);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

// A side other than 0 and 1 (from an old or foreign file) is neither
// debit nor credit, as in the trial balance: the summary leaves the line
// out of both columns and of the quantities.
TEST_F(IcmalTest, ALineOfAnotherSideCountsOnNeitherSideAsInTheTrialBalance)
{
    addLine(QDate(2003, 1, 5), 1, u"100"_s, 0, "100", 3);
    addLine(QDate(2003, 1, 6), 1, u"100-01"_s, 1, "40", 1);
    addLine(QDate(2003, 1, 7), 1, u"100-01"_s, 2, "500", 50);
    addLine(QDate(2003, 1, 8), 1, u"100"_s, 255, "7", 7);
    gQuantityDecimals = 0;
    open(u"100"_s);
    EXPECT_EQ(shown(0), u"Ocak|100.00|40.00|60.00||60.00|"_s);
    EXPECT_EQ(shown(13), u"Miktar|3|1|2|-2||"_s);
}

TEST_F(IcmalTest, TheQuantityRowShowsBothDifferencesWithTheQuantityDecimals)
{
    const struct {
        const char *what;
        int amountDecimals, quantityDecimals;
        const char16_t *row;
    } cases[] = {
        {"whole quantities among amounts with two decimals", 2, 0, u"Miktar|10|4|6|-6||"},
        {"three quantity decimals among amounts of none", 0, 3, u"Miktar|10.250|4.000|6.250|-6.250||"},
    };
    addLine(QDate(2003, 5, 5), 1, u"320"_s, 0, "10", 6);
    addLine(QDate(2003, 6, 5), 1, u"320"_s, 0, "10", 4.25);
    addLine(QDate(2003, 7, 5), 1, u"320"_s, 1, "10", 4);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        gAmountDecimals = int16_t(c.amountDecimals);
        gQuantityDecimals = int16_t(c.quantityDecimals);
        open(u"320"_s);
        EXPECT_EQ(shown(13), QString::fromUtf16(c.row));
        delete w.data();
    }
}

TEST_F(IcmalTest, CodesThatChooseNothingLeaveTheListAsItWas)
{
    addLine(QDate(2003, 1, 1), 1, u"102"_s, 0, "5");
    const char16_t *empty = u"Ocak||||||";
    // Opened with a code that is not in the chart: the box keeps it.
    open(u"555"_s);
    EXPECT_EQ(codeBox()->text(), u"555"_s);
    EXPECT_EQ(gParameter, QString());
    EXPECT_EQ(shown(0), QString::fromUtf16(empty));
    // Two characters: Enter does nothing.
    typeCode(u"10"_s);
    QTest::keyClick(codeBox(), Qt::Key_Return);
    EXPECT_EQ(w->TextBox1[1]->text(), QString());
    // A code typed without its separators is formatted and found.
    typeCode(u"102"_s);
    QTest::keyClick(codeBox(), Qt::Key_Return);
    EXPECT_EQ(shown(0), u"Ocak|5.00||5.00||5.00|"_s);
    // A code that is not in the chart keeps what is shown.
    typeCode(u"777"_s);
    QTest::keyClick(codeBox(), Qt::Key_Return);
    EXPECT_EQ(w->TextBox1[1]->text(), u"HESAP 102"_s);
    EXPECT_EQ(shown(0), u"Ocak|5.00||5.00||5.00|"_s);
    typeCode(u"10001001"_s);
    QTest::keyClick(codeBox(), Qt::Key_Return);
    EXPECT_EQ(codeBox()->text(), u"100-01-001"_s);
    EXPECT_EQ(shown(0), QString::fromUtf16(empty));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    // Esc in the code box closes the window.
    QTest::keyClick(codeBox(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST_F(IcmalTest, ThePickerAndTheLinesWindowGetTheTypedCode)
{
    addLine(QDate(2003, 2, 1), 1, u"320"_s, 1, "12");
    QStringList asked;
    QString answer = u"320"_s;
    RegisterWindow(u"Muhpen"_s, [&] {
        asked.append(u"Muhpen:"_s + gParameter + u':' + gDialogResult);
        auto *d = new QDialog;
        QTimer::singleShot(0, d, [d, &answer] {
            gDialogResult = answer;
            d->accept();
        });
        return d;
    });
    RegisterWindow(u"muvpen"_s, [&] {
        asked.append(u"muvpen:"_s + gParameter);
        auto *d = new QDialog;
        QTimer::singleShot(0, d, [d] {
            gDialogResult = u"17"_s;
            d->accept();
        });
        return d;
    });
    open();
    typeCode(u"32"_s);
    gDialogResult = u"xicinden"_s; // a mode left by someone is not passed on
    QTest::keyClick(codeBox(), Qt::Key_F2);
    EXPECT_EQ(codeBox()->text(), u"320"_s);
    EXPECT_EQ(shown(1), u"Şubat||12.00||12.00||12.00"_s);
    EXPECT_EQ(gDialogResult, QString());
    // An empty answer changes nothing; the button opens it too.
    answer.clear();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(codeBox()->text(), u"320"_s);
    QTest::keyClick(codeBox(), Qt::Key_F4);
    EXPECT_EQ(gDialogResult, QString());
    EXPECT_EQ(asked, (QStringList{u"Muhpen:32:"_s, u"Muhpen:320:"_s, u"muvpen:320"_s}));
}

TEST_F(IcmalTest, OpenedModalWithACodeFromTheRegistry)
{
    addLine(QDate(2003, 1, 1), 1, u"100-01"_s, 0, "3");
    RegisterAccountsWindows();
    QString seen;
    QTimer::singleShot(0, [&seen] {
        auto *win = qobject_cast<icmal *>(LoadedWindow(u"icmal"_s));
        ASSERT_NE(win, nullptr);
        seen = win->TextBox1[1]->text();
        QTest::keyClick(win->TextBox1[0], Qt::Key_Escape);
    });
    gParameter = u"10001"_s;
    ASSERT_TRUE(ShowModalWindow(u"icmal"_s, nullptr));
    EXPECT_EQ(seen, u"HESAP 100-01"_s);
    EXPECT_EQ(gParameter, QString());
}

TEST_F(IcmalTest, WithoutTheTotalsTableTheWindowSaysSoAndCloses)
{
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DROP TABLE hestoplam"_s));
    gParameter = u"100"_s;
    w = new icmal;
    w->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(gParameter, QString());
    ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.shown()[0].text, u"Hesap Toplamları Bolumu Açılamadı !!"_s);
    EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
}

TEST_F(IcmalTest, PictureOfTheWindow)
{
    addLine(QDate(2003, 1, 10), 0, u"100-01"_s, 0, "125000", 12);
    addLine(QDate(2003, 2, 10), 1, u"100-01-001"_s, 1, "48250.75", 5);
    addLine(QDate(2003, 3, 10), 1, u"100"_s, 0, "9000");
    addLine(QDate(2003, 5, 10), 1, u"100-01"_s, 1, "130000");
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open(u"100"_s);
    const QString file = QDir::currentPath() + u"/screenshot-icmal.png"_s;
    ASSERT_TRUE(w->grab().save(file));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
