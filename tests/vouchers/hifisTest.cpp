// The quick voucher entry window driven through its controls: the grid of
// each kind of type, the "Satış" example typed and posted with F5, a
// counter-account row refused and then stored, the header checks, the
// next number past 99999 proposed whole, adding
// to an existing voucher (and refusing a journal-numbered one, or one
// another computer changed after the question), a posting
// refused for a missing closing account, the VAT split with and without a
// column for the VAT account, leaving an entry, Esc closing the window,
// and a picture.
#include "vouchers/hifis.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/ShellState.h"
#include "shell/ShellWindows.h"
#include "shell/WindowRegistry.h"
#include "support/FocusAtTeardown.h"
#include "support/VouchersBeforeTheCut.h"
#include "support/WriteFaults.h"
#include "support/ZTest.h"
#include "vouchers/VoucherWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Fixture for the quick voucher window. SetUp fills a company database with five chart accounts
// and six quick voucher types, open() builds a hifis window, and the helpers send keys to whatever
// widget has the focus and read the results back from the grid, the labels and the fistra, fisgen
// and hestoplam tables. The window is held in a QPointer so that TearDown and the tests can delete
// it without touching a window that has already closed itself.
class HifisTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The year matches open()'s default date 15.03.2024; the header check refuses a date
        // outside the fiscal year, as the "another year" cases show.
        gFiscalYear = 2024;
        gUserName = u"ALI"_s;
        // Two decimals: amounts come back as "1000.00" through toText(2) and the labels show
        // "1,180.00".
        gAmountDecimals = 2;
        // Only 100, 120, 320, 391 and 600 exist. The absent codes are used on purpose: 102 as a
        // closing account the posting refuses, and 329 as a counter account that offers the new
        // account dialog. Each account needs TryAddNew before its fields and TryUpdate after them,
        // and its name "HESAP <code>" is what Label1(7) shows, e.g. "320 - HESAP 320".
        for (const char16_t *kod : {u"100", u"120", u"320", u"391", u"600"}) {
            ASSERT_TRUE(TryAddNew(gHesplanRs));
            WriteField(gHesplanRs, u"kod"_s, QString::fromUtf16(kod));
            WriteField(gHesplanRs, u"isim"_s, u"HESAP "_s + QString::fromUtf16(kod));
            ASSERT_TRUE(TryUpdate(gHesplanRs));
        }
        // Registered so the window can open other windows by name; one test replaces "yhesap" with
        // its own factory, and TearDown resets the registry.
        RegisterShellWindows();
        RegisterVoucherWindows();

        // Type index = ComboBox2 index. Side 1 accounts are headed "A-" and side 0 accounts "B-".
        // Without a counter account, slot 9 is not a column: Satış shows only A-600 and A-391, and
        // 100 is posted as a closing line for the row total. With a counter account, slot 9 is a
        // column, as type 2's ten columns show.
        QuickVoucherTypes types;
        QuickVoucherType &satis = types[0];
        satis.Name = u"Satış"_s;
        satis.AccountCode[0] = u"600"_s;
        satis.Side[0] = 1;
        satis.AccountCode[1] = u"391"_s;
        satis.Side[1] = 1;
        satis.AccountCode[9] = u"100"_s;
        QuickVoucherType &tahsilat = types[1];
        tahsilat.Name = u"Tahsilat"_s;
        // Tahsilat: 120 on side 0 and 600 on side 1, plus the counter account and counter amount
        // columns, giving the heading list B-120, A-600, Karşı Hesap, Karşı Tutar.
        tahsilat.UseCounterAccount = true;
        tahsilat.AccountCode[0] = u"120"_s;
        tahsilat.AccountCode[1] = u"600"_s;
        tahsilat.Side[1] = 1;
        QuickVoucherType &full = types[2];
        full.Name = u"Tam"_s;
        full.UseCounterAccount = true;
        full.UseQuantity = true;
        // Ten columns 600 to 609. Only 600 is in the chart; the type is used just for its
        // headings.
        for (int i = 0; i < 10; ++i)
            full.AccountCode[size_t(i)] = u"60%1"_s.arg(i);
        // No accounts at all: the grid shows only Açıklama and Miktar. Types 6 to 9 are left unset
        // and show as "Boş".
        types[3].Name = u"Boş Miktar"_s;
        types[3].UseQuantity = true;
        // Like Satış but without a 391 column, so the VAT split has nowhere to write the VAT
        // amount.
        QuickVoucherType &noVat = types[4];
        noVat.Name = u"Kdvsiz"_s;
        noVat.AccountCode[0] = u"600"_s;
        noVat.Side[0] = 1;
        noVat.AccountCode[9] = u"100"_s;
        QuickVoucherType &noClosing = types[5];
        // Copied whole, so the 600 and 391 columns are the same as Satış; only the closing slot
        // changes, to 102, which is not in the chart.
        noClosing = satis;
        noClosing.Name = u"Kapatılmayan"_s;
        noClosing.AccountCode[9] = u"102"_s;
        // If writing the types fails, SetUp stops the test; the first test then checks that
        // hfis.dat exists in the TEST data folder.
        ASSERT_EQ(WriteQuickVoucherTypes(types), QuickTypesWrite::Written);
    }
    void TearDown() override
    {
        // The QPointer is null once Esc has closed the window, and deleting null does nothing, so
        // this line covers that case too.
        delete window.data();
        resetWindowRegistry();
        CompanyTest::TearDown();
    }

    hifis *open(int type = 0, const QString &date = u"15.03.2024"_s)
    {
        // Shown and made active so that the key events sent through target() reach a focused
        // widget.
        window = new hifis;
        window->show();
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window);
        // The type is set before the date; an empty date leaves whatever the window proposed, for
        // the tests that type the date themselves.
        window->ComboBox2->setCurrentIndex(type);
        if (!date.isEmpty())
            window->TextBox2->setText(date);
        // Lets the combo change rebuild the grid headings before the caller reads them.
        QCoreApplication::processEvents();
        return window;
    }
    void enterGrid()
    {
        // Tab as the reason, as a user arrives: the header check runs here (number, date, existing
        // or journal-numbered voucher), which is why a refusal dialog can follow this call.
        window->dclist1->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    QWidget *target()
    {
        // Keys go to the focused widget. If nothing has focus, the window is activated again, and
        // as a last resort the keys go to the grid's open cell editor, or to the grid itself.
        if (QWidget *f = QApplication::focusWidget())
            return f;
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window);
        if (QWidget *f = QApplication::focusWidget())
            return f;
        return window->dclist1->Text1()->isVisible() ? static_cast<QWidget *>(window->dclist1->Text1())
                                                     : window->dclist1;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(target(), k, m);
        QCoreApplication::processEvents();
    }
    void type(const QString &text)
    {
        for (const QChar ch : text) {
            // ASCII goes through keyClick with a character, which supplies both the key code and
            // the text. Letters such as "ş" or "ı" have no Qt::Key, so they are sent as
            // Key_unknown carrying the text. Events are not processed per character; the next
            // key() call does that.
            if (ch.unicode() < 128)
                QTest::keyClick(target(), char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, target(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    // The header check refused the number or date with message: nothing is
    // being entered, and F5 (a new voucher is proposed) writes nothing and
    // says nothing more. before is the database as it was.
    void expectRefusedWritingNothing(const QString &message, const QString &before, const char *name)
    {
        // Exactly one dialog, the refusal itself.
        EXPECT_EQ(dialogs.texts(), QStringList{message}) << name;
        EXPECT_FALSE(window->entryInProgress()) << name;
        key(Qt::Key_F5);
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before) << name;
        // Still one after F5: F5 added no dialog of its own.
        EXPECT_EQ(dialogs.shown().size(), 1) << name;
    }
    // Enter opens the current row; each cell is typed and left with Enter.
    void typeRow(const QStringList &cells)
    {
        // After the last cell, the final Return stores the row, as row(0) shows afterwards.
        key(Qt::Key_Return);
        for (const QString &c : cells) {
            type(c);
            key(Qt::Key_Return);
        }
    }
    QStringList headings() const
    {
        QStringList out;
        // Column titles come from Baslik in column order; row() reads the captions of the same
        // columns, so both lists line up.
        for (int16_t c = 0; c < int16_t(window->dclist1->ColsCount()); ++c)
            out << window->dclist1->Baslik(c);
        return out;
    }
    QStringList row(int16_t r) const
    {
        QStringList out;
        for (int16_t c = 0; c < int16_t(window->dclist1->ColsCount()); ++c)
            out << window->dclist1->Caption(r, c).toText();
        return out;
    }
    QString label(const char *name) const
    {
        auto *l = window->findChild<QLabel *>(QString::fromLatin1(name));
        // A missing label yields "(no Label…)", so a comparison fails with a readable value
        // instead of dereferencing null.
        return l ? l->text() : u"(no %1)"_s.arg(QString::fromLatin1(name));
    }
    static QStringList lines()
    {
        QStringList out;
        RecordsetHandle r;
        // EXPECT, not ASSERT, because an ASSERT cannot be used in a function returning a value; a
        // failed open is recorded and the list stays empty.
        EXPECT_TRUE(TryOpenRecordset(gDatabase, r, u"SELECT * FROM fistra ORDER BY fisno, sira"_s));
        while (!IsEof(r)) {
            // Each line reads "fisno kod ba tutar sira aciklama", e.g. "1 600 1 1000.00 1 Fatura":
            // account 600 on side 1 for 1000.00, first row. Side 0 is the debit side, as the
            // closing line "1 100 0 1180.00 3 Satış" shows.
            out << u"%1 %2 %3 %4 %5 %6"_s.arg(ReadField(r, u"fisno"_s).toLong())
                       .arg(ReadField(r, u"kod"_s).toText())
                       .arg(ReadField(r, u"ba"_s).toLong())
                       .arg(ReadField(r, u"tutar"_s).toCurrency().toText(2))
                       .arg(ReadField(r, u"sira"_s).toLong())
                       .arg(ReadField(r, u"aciklama"_s).toText());
            // Stops at a failed move so the loop cannot spin on the same record.
            if (!TryMoveNext(r))
                break;
        }
        return out;
    }
    static QStringList headers()
    {
        QStringList out;
        RecordsetHandle r;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, r, u"SELECT * FROM fisgen ORDER BY fisno"_s));
        while (!IsEof(r)) {
            // Each line reads "fisno fistip date yevno borc alacak". fistip is 1 after choosing
            // Tahsil in ComboBox1 and 3 with the default Mahsup, and yevno is 0 unless
            // storeVoucher sets it.
            out << u"%1 %2 %3 %4 %5 %6"_s.arg(ReadField(r, u"fisno"_s).toLong())
                       .arg(ReadField(r, u"fistip"_s).toLong())
                       .arg(ReadField(r, u"tarih"_s).toDate().toString(Qt::ISODate))
                       .arg(ReadField(r, u"yevno"_s).toLong())
                       .arg(ReadField(r, u"borc"_s).toCurrency().toText(2),
                            ReadField(r, u"alacak"_s).toCurrency().toText(2));
            if (!TryMoveNext(r))
                break;
        }
        return out;
    }
    static QString monthTotal(const QString &kod, const QString &column)
    {
        RecordsetHandle r;
        // Returns "(none)" when the account has no totals row, so a missing row shows up in the
        // failure text. Columns pair a side letter with the month, as used below: "amar" for 600's
        // March credit, "bmar" for 100's March debit and "asub" for a February credit.
        if (!TryOpenRecordset(gDatabase, r, u"SELECT * FROM hestoplam WHERE kod=?1"_s, {FieldValue(kod)})
            || IsEof(r))
            return u"(none)"_s;
        return ReadField(r, column).toCurrency().toText(2);
    }
    static void storeVoucher(int32_t number, QDate date, int32_t journal)
    {
        OpenVoucherState v;
        v.number = number;
        v.date = date;
        VoucherLine l;
        l.account = u"100"_s;
        l.debit = Currency::fromUnits(50);
        l.order = 1;
        ASSERT_TRUE(SaveVoucherLine(v, l).saved());
        ASSERT_TRUE(SeekVoucher(number));
        ASSERT_TRUE(TryEdit(gFisgenRs));
        WriteField(gFisgenRs, u"yevno"_s, FieldValue(journal));
        ASSERT_TRUE(TryUpdate(gFisgenRs));
    }

    QPointer<hifis> window;
};

TEST_F(HifisTest, TheGridHasAColumnPerAccountOfTheType)
{
    hifis *w = open();
    EXPECT_EQ(w->windowTitle(), u"Hızlı Fiş Girişi"_s);
    EXPECT_EQ(w->ComboBox1->currentText(), u"Mahsup"_s);
    EXPECT_EQ(w->ComboBox2->count(), 10);
    EXPECT_EQ(w->ComboBox2->itemText(6), u"Boş"_s);
    // On empty tables the first proposed number is 1.
    EXPECT_EQ(w->TextBox1->text(), u"1"_s);
    const struct Case {
        int type;
        QStringList headings;
    } cases[] = {
        {0, {u"Açıklama"_s, u"A-600"_s, u"A-391"_s}},
        {1, {u"Açıklama"_s, u"B-120"_s, u"A-600"_s, u"Karşı Hesap"_s, u"Karşı Tutar"_s}},
        {2, {u"Açıklama"_s, u"B-600"_s, u"B-601"_s, u"B-602"_s, u"B-603"_s, u"B-604"_s, u"B-605"_s,
             u"B-606"_s, u"B-607"_s, u"B-608"_s, u"B-609"_s, u"Karşı Hesap"_s, u"Karşı Tutar"_s,
             u"Miktar"_s}},
        {3, {u"Açıklama"_s, u"Miktar"_s}},
        {6, {u"Açıklama"_s}},
    };
    // Changing the type on the open window rebuilds the grid each time. The quantity column comes
    // last, after the counter columns, as case 2 shows.
    for (const Case &c : cases) {
        w->ComboBox2->setCurrentIndex(c.type);
        EXPECT_EQ(headings(), c.headings) << c.type;
    }
    EXPECT_EQ(QDir(dataDir() + u"TEST"_s).entryList({u"hfis.dat"_s}), QStringList{u"hfis.dat"_s});
}

TEST_F(HifisTest, TheSatisExampleTypedAndPostedWithF5)
{
    hifis *w = open(0);
    // Tahsil gives fistip 1 in the stored header below.
    w->ComboBox1->setCurrentIndex(1); // Tahsil
    enterGrid();
    ASSERT_TRUE(w->entryInProgress());
    // While a voucher is being entered, its number and type are locked.
    EXPECT_FALSE(w->TextBox1->isEnabled());
    EXPECT_FALSE(w->ComboBox2->isEnabled());
    typeRow({u"Fatura"_s, u"1000"_s, u"180"_s});
    // Worked example: the row's 1000 plus 180 gives 1,180.00 in Label2(1) and -1,180.00 in
    // Label2(0).
    EXPECT_EQ(row(0), (QStringList{u"Fatura"_s, u"1000"_s, u"180"_s}));
    EXPECT_EQ(label("Label2(2)"), QString());
    EXPECT_EQ(label("Label2(1)"), u"1,180.00"_s);
    EXPECT_EQ(label("Label2(0)"), u"-1,180.00"_s);
    EXPECT_TRUE(lines().isEmpty()); // nothing is written before F5

    key(Qt::Key_F5);
    // The closing account 100 receives the row total, 1000 + 180 = 1180, on side 0 with the type
    // name as its description, and its order follows the typed columns.
    EXPECT_EQ(lines(), (QStringList{u"1 600 1 1000.00 1 Fatura"_s, u"1 391 1 180.00 2 Fatura"_s,
                                    u"1 100 0 1180.00 3 Satış"_s}));
    EXPECT_EQ(headers(), QStringList{u"1 1 2024-03-15 0 1180.00 1180.00"_s});
    EXPECT_EQ(monthTotal(u"600"_s, u"amar"_s), u"1000.00"_s);
    EXPECT_EQ(monthTotal(u"391"_s, u"amar"_s), u"180.00"_s);
    EXPECT_EQ(monthTotal(u"100"_s, u"bmar"_s), u"1180.00"_s);
    // A new voucher is proposed.
    EXPECT_FALSE(w->entryInProgress());
    EXPECT_TRUE(w->TextBox1->isEnabled());
    // The next voucher is the highest stored plus one, and the date goes back to today rather than
    // the typed 15.03.2024.
    EXPECT_EQ(w->TextBox1->text(), u"2"_s);
    EXPECT_EQ(w->TextBox2->text(), QDate::currentDate().toString(u"dd.MM.yyyy"_s));
    EXPECT_EQ(w->dclist1->ListCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w->ComboBox1);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HifisTest, ACounterAmountThatDoesNotBalanceTheRowIsRefused)
{
    // Tahsilat: description, B-120 500, A-600 200, counter account 320; the counter amount is then
    // proposed as the row's balance, 500 − 200 = 300.
    hifis *w = open(1);
    enterGrid();
    key(Qt::Key_Return);
    type(u"Tahsilat"_s);
    key(Qt::Key_Return);
    type(u"500"_s);
    key(Qt::Key_Return);
    type(u"200"_s);
    key(Qt::Key_Return);
    type(u"320"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(label("Label1(7)"), u"320 - HESAP 320"_s);
    // Entering the counter amount proposes the row's balance.
    EXPECT_EQ(w->dclist1->GetTextBox(), u"300.00"_s);
    EXPECT_EQ(label("Label1(8)"), u"300"_s);
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    type(u"250"_s);
    key(Qt::Key_Return);
    // Any counter amount other than the balance is refused with the balance in the message, and
    // the row is not stored: all five captions stay empty.
    EXPECT_EQ(dialogs.texts(), QStringList{u"Hesabı Kapatınız\nKarşı Tutar Hatalı Olabilir.\nBakiye : 300"_s});
    EXPECT_EQ(row(0), (QStringList{QString(), QString(), QString(), QString(), QString()}));
    EXPECT_EQ(label("Label2(2)"), QString());

    // Corrected, the row is stored and counts its counter amount.
    dialogs.clear();
    // The typed values are still in the editor: Return reopens the row, and four Returns pass over
    // the description, 500, 200 and 320 to the counter amount, which shows 300.00 again.
    key(Qt::Key_Return);
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Return);
    EXPECT_EQ(w->dclist1->GetTextBox(), u"300.00"_s);
    key(Qt::Key_Return);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(row(0), (QStringList{u"Tahsilat"_s, u"500"_s, u"200"_s, u"320"_s, u"300"_s}));
    EXPECT_EQ(label("Label2(2)"), u"500.00"_s);
    EXPECT_EQ(label("Label2(1)"), u"500.00"_s);
    EXPECT_EQ(label("Label2(0)"), QString());
    key(Qt::Key_F5);
    // The 300 balance is a debit, so the counter line goes to 320 on side 1, and both header
    // totals come to 500.00.
    EXPECT_EQ(lines(), (QStringList{u"1 120 0 500.00 1 Tahsilat"_s, u"1 600 1 200.00 2 Tahsilat"_s,
                                    u"1 320 1 300.00 3 Tahsilat"_s}));
    EXPECT_EQ(headers(), QStringList{u"1 3 2024-03-15 0 500.00 500.00"_s});
}

TEST_F(HifisTest, ACounterAccountNotInTheChartOffersTheNewAccountDialog)
{
    QStringList opened;
    // The factory records the account code it was given and leaves 329 as the dialog's result. The
    // dialog accepts itself on the next turn of the event loop, so the window's wait for it ends
    // without a user.
    RegisterWindow(u"yhesap"_s, [&] {
        opened << gParameter;
        gDialogResult = u"329"_s;
        auto *d = new QDialog;
        QTimer::singleShot(0, d, &QDialog::accept);
        return d;
    });
    hifis *w = open(1);
    enterGrid();
    key(Qt::Key_Return);
    // Description, 40 in B-120 and an empty A-600 lead to the counter account cell.
    for (const char16_t *cell : {u"Avans", u"40", u""})
        type(QString::fromUtf16(cell)), key(Qt::Key_Return);
    type(u"329"_s);
    dialogs.answer(vbNo);
    key(Qt::Key_Return);
    // No opens nothing and leaves the cursor in the counter account column (3) with no account
    // name shown.
    EXPECT_EQ(dialogs.texts(), QStringList{u"Hesap Bulunamadı.\nYeni Hesap Açılacak ?"_s});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(w->dclist1->CurrentCol(), 3); // still in the counter account
    EXPECT_EQ(label("Label1(7)"), QString());

    dialogs.answer(vbYes);
    key(Qt::Key_Return);
    // Yes opens "yhesap" with the typed code, the cell keeps 329, and the result is empty again
    // afterwards, so it cannot carry over to a later dialog.
    EXPECT_EQ(opened, QStringList{u"329"_s});
    EXPECT_EQ(w->dclist1->CurrentCol(), 3);
    EXPECT_EQ(w->dclist1->GetTextBox(), u"329"_s);
    EXPECT_TRUE(gDialogResult.isEmpty());
}

TEST_F(HifisTest, TheHeaderCheckKeepsTheGridClosed)
{
    const struct Case {
        const char *name;
        const char16_t *number;
        const char16_t *date;
        const char16_t *message;
        const char16_t *title;
    } cases[] = {
        {"number 0", u"0", u"15.03.2024", u"Hatalı Fiş Numarası Verilmiş", u"Tarvena Zidurara"},
        {"no number", u"", u"15.03.2024", u"Hatalı Fiş Numarası Verilmiş", u"Tarvena Zidurara"},
        {"no date", u"4", u"", u"Hatalı Tarih Verilmiş", u"Tarvena Zidurara"},
        {"an impossible date", u"4", u"31.02.2024", u"Hatalı Tarih Verilmiş", u"Tarvena Zidurara"},
        {"another year", u"4", u"15.03.2023", u"Tarih Hatalı\nFirma Çalışma Dönemi ile Aynı Değil", u"Tarvena"},
    };
    hifis *w = open();
    // Each case starts from ComboBox1 so that entering the grid runs the header check again; after
    // a refusal the grid stays closed and the number box stays editable.
    for (const Case &c : cases) {
        dialogs.clear();
        w->ComboBox1->setFocus();
        QCoreApplication::processEvents();
        w->TextBox1->setText(QString::fromUtf16(c.number));
        w->TextBox2->setText(QString::fromUtf16(c.date));
        enterGrid();
        ASSERT_EQ(dialogs.shown().size(), 1) << c.name;
        EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf16(c.message)) << c.name;
        EXPECT_EQ(dialogs.shown()[0].title, QString::fromUtf16(c.title)) << c.name;
        EXPECT_FALSE(w->entryInProgress()) << c.name;
        EXPECT_FALSE(w->dclist1->Editable()) << c.name;
        EXPECT_TRUE(w->TextBox1->isEnabled()) << c.name;
    }
    // A date in another month than today's is accepted.
    dialogs.clear();
    w->ComboBox1->setFocus();
    QCoreApplication::processEvents();
    w->TextBox1->setText(u"4"_s);
    w->TextBox2->setText(u"01.12.2024"_s);
    enterGrid();
    EXPECT_TRUE(w->entryInProgress());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The date box types through the shared date entry, reached with Tab as a
// user reaches it: the dots come by themselves, a ninth digit is ignored,
// Enter completes a partial date from today's day and month and the fiscal
// year (and stays in the box), and the grid takes the date the box shows.
// A date the header check refuses gives its message and writes nothing.
TEST_F(HifisTest, TheDateIsTypedAsDigitsAndEnterCompletesIt)
{
    // In 2026, unlike SetUp's 2024, a completed date shows the fiscal year being used.
    gFiscalYear = 2026;
    const QString month = QDate::currentDate().toString(u"MM"_s);
    // Enter on an empty box gives today's day and month in 2026, which on
    // 29 February is no date.
    const QString todayIn2026 = QDate::currentDate().toString(u"dd.MM."_s) + u"2026"_s;
    // null means no refusal expected; on 29 February the completed date is invalid in 2026 and is
    // refused like any impossible date.
    const char16_t *todayRefused =
        QDate::fromString(todayIn2026, u"dd.MM.yyyy"_s).isValid() ? nullptr : u"Hatalı Tarih Verilmiş";
    const struct Case {
        const char *name;
        bool clear;         // Delete first
        const char *digits;
        bool enter;
        QString shown;
        const char16_t *message; // the header check's refusal, if any
    } cases[] = {
        {"eight digits", false, "15082026", false, u"15.08.2026"_s, nullptr},
        {"a ninth digit", false, "150820269", false, u"15.08.2026"_s, nullptr},
        {"the day and Enter", false, "15", true, u"15."_s + month + u".2026"_s, nullptr},
        {"day and month and Enter", false, "1503", true, u"15.03.2026"_s, nullptr},
        {"an empty box and Enter", true, "", true, todayIn2026, todayRefused},
        {"an impossible date", false, "31022026", false, u"31.02.2026"_s, u"Hatalı Tarih Verilmiş"},
        {"another year", false, "15082025", false, u"15.08.2025"_s,
         u"Tarih Hatalı\nFirma Çalışma Dönemi ile Aynı Değil"},
    };
    hifis *w = open(0, QString());
    for (const Case &c : cases) {
        dialogs.clear();
        ASSERT_EQ(QApplication::focusWidget(), w->ComboBox1) << c.name;
        // From ComboBox1 two Tabs reach the date box, through the number box.
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->TextBox2) << c.name;
        if (c.clear)
            key(Qt::Key_Delete);
        // The cases run on one window; the digits typed replace what the box held, as the expected
        // texts show.
        type(QString::fromLatin1(c.digits));
        if (c.enter)
            key(Qt::Key_Return);
        EXPECT_EQ(w->TextBox2->text(), c.shown) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), w->TextBox2) << c.name;

        const QString before = DatabaseSnapshot(*gDatabase);
        // Two more Tabs reach the grid, which runs the header check on the date shown.
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        if (c.message) {
            // After a refusal, F5 proposes a new voucher and the focus goes back to ComboBox1,
            // where the next case begins.
            expectRefusedWritingNothing(QString::fromUtf16(c.message), before, c.name);
            continue;
        }
        EXPECT_TRUE(dialogs.shown().isEmpty()) << c.name << ": " << dialogs.texts().join(u'|').toStdString();
        ASSERT_TRUE(w->entryInProgress()) << c.name;
        // A row with an empty A-391 is enough to post, and the third field of the last header is
        // the stored date in ISO form.
        typeRow({u"Fatura"_s, u"10"_s, u""_s});
        key(Qt::Key_F5);
        const QStringList written = headers();
        ASSERT_FALSE(written.isEmpty()) << c.name;
        EXPECT_EQ(written.last().section(u' ', 2, 2),
                  QDate::fromString(c.shown, u"dd.MM.yyyy"_s).toString(Qt::ISODate))
            << c.name;
    }
}

// The voucher number box types through the shared number entry with the
// maximum 99999 and no decimals: the first digit replaces the proposed
// number, a digit past the maximum is refused, leading zeros and letters
// never show, and Delete empties the box, which the header check refuses.
TEST_F(HifisTest, TheVoucherNumberIsTypedThroughTheNumberEntryUpTo99999)
{
    const struct Case {
        const char *name;
        bool clear; // Delete last
        const char *keys;
        const char16_t *shown;
        int32_t written; // 0: refused
    } cases[] = {
        {"six digits", false, "123456", u"12345", 12345},
        {"leading zeros", false, "007", u"7", 7},
        {"a letter", false, "4x2", u"42", 42},
        {"zero", false, "0", u"", 0},
        {"Delete", true, "98", u"", 0},
    };
    // Each new voucher proposes today's date.
    gFiscalYear = QDate::currentDate().year();
    hifis *w = open(0, QString());
    for (const Case &c : cases) {
        dialogs.clear();
        ASSERT_EQ(QApplication::focusWidget(), w->ComboBox1) << c.name;
        key(Qt::Key_Return); // Enter moves on from the voucher type
        ASSERT_EQ(QApplication::focusWidget(), w->TextBox1) << c.name;
        type(QString::fromLatin1(c.keys));
        if (c.clear)
            key(Qt::Key_Delete);
        EXPECT_EQ(w->TextBox1->text(), QString::fromUtf16(c.shown)) << c.name;

        const QString before = DatabaseSnapshot(*gDatabase);
        // Three Tabs go from the number box to the grid, through the date box.
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        if (c.written == 0) {
            expectRefusedWritingNothing(u"Hatalı Fiş Numarası Verilmiş"_s, before, c.name);
            continue;
        }
        EXPECT_TRUE(dialogs.shown().isEmpty()) << c.name << ": " << dialogs.texts().join(u'|').toStdString();
        ASSERT_TRUE(w->entryInProgress()) << c.name;
        typeRow({u"Fatura"_s, u"10"_s, u""_s});
        const qsizetype count = headers().size();
        key(Qt::Key_F5);
        const QStringList written = headers();
        EXPECT_EQ(written.size(), count + 1) << c.name;
        // Exactly one header starts with the expected number, and the header count grew by one, so
        // the typed number is the one stored.
        EXPECT_EQ(written.filter(QRegularExpression(u"^%1 "_s.arg(c.written))).size(), 1) << c.name;
    }
}

TEST_F(HifisTest, AddingToAnExistingVoucherAfterYes)
{
    // Voucher 5 already holds one line, 100 debit 50.00, dated 10 February.
    storeVoucher(5, QDate(2024, 2, 10), 0);
    hifis *w = open(0);
    w->TextBox1->setText(u"5"_s);

    // No: back to the header.
    dialogs.answer(vbNo);
    // Entering the grid on an existing number asks first; No leaves the grid closed and puts the
    // focus back on ComboBox1.
    enterGrid();
    EXPECT_EQ(dialogs.texts(), QStringList{u"Bu Fiş'te Kayıtlı Hareket var\nÜzerine Eklemek İstermisiniz ?"_s});
    EXPECT_FALSE(w->entryInProgress());
    EXPECT_EQ(QApplication::focusWidget(), w->ComboBox1);

    // Yes: the rows join voucher 5 under its own date.
    dialogs.clear();
    dialogs.answer(vbYes);
    enterGrid();
    ASSERT_TRUE(w->entryInProgress());
    // Yes loads the stored voucher's date in place of the typed one.
    EXPECT_EQ(w->TextBox2->text(), u"10.02.2024"_s);
    typeRow({u"Ek"_s, u"100"_s, u"18"_s});
    key(Qt::Key_F5);
    // The new lines continue the order after the stored line, 2 to 4. The header debit is 50 + 118
    // = 168 and the credit is 118.
    EXPECT_EQ(lines(), (QStringList{u"5 100 0 50.00 1 "_s, u"5 600 1 100.00 2 Ek"_s, u"5 391 1 18.00 3 Ek"_s,
                                    u"5 100 0 118.00 4 Satış"_s}));
    EXPECT_EQ(headers(), QStringList{u"5 3 2024-02-10 0 168.00 118.00"_s});
    // Counted in February, the voucher's own month, not the date that was typed.
    EXPECT_EQ(monthTotal(u"600"_s, u"asub"_s), u"100.00"_s);
    // The next number is 6, one past voucher 5.
    EXPECT_EQ(w->TextBox1->text(), u"6"_s);
}

TEST_F(HifisTest, AVoucherAnotherComputerChangedAfterYesIsNotAddedToUntilPostedAgain)
{
    storeVoucher(5, QDate(2024, 2, 10), 0);
    DatabaseHandle other;
    // A second connection to the same data file changes the voucher behind the window's back,
    // after the Yes was given.
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + u"TEST/lomb.dat"_s));
    hifis *w = open(0);
    w->TextBox1->setText(u"5"_s);
    dialogs.answer(vbYes);
    enterGrid();
    ASSERT_TRUE(w->entryInProgress());
    typeRow({u"Ek"_s, u"100"_s, u"18"_s});
    ASSERT_TRUE(TryExecuteSql(other, u"UPDATE fisgen SET tarih = '2024-03-20' WHERE fisno = 5"_s));
    const QString before = DatabaseSnapshot(*gDatabase);
    dialogs.clear();
    key(Qt::Key_F5);
    // The posting is refused as a whole, with no partial lines written, and the window reloads the
    // voucher's current state.
    EXPECT_EQ(dialogs.texts(), QStringList{u"Fiş Başka Bir Bilgisayarda Değiştirilmiş, Kaydedilmedi.\n"
                                           u"Fişin Güncel Hali Ekrana Getirildi."_s});
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    // The stored date shows and the rows stay; posted again, they join
    // the voucher as it is now, counted in its new month.
    EXPECT_EQ(w->TextBox2->text(), u"20.03.2024"_s);
    EXPECT_TRUE(w->entryInProgress());
    dialogs.clear();
    key(Qt::Key_F5);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    // The second F5 posts against the reloaded voucher: date 20 March, totals 168/118, and 600
    // counted in March.
    EXPECT_EQ(headers(), QStringList{u"5 3 2024-03-20 0 168.00 118.00"_s});
    EXPECT_EQ(monthTotal(u"600"_s, u"amar"_s), u"100.00"_s);
    TryCloseDatabase(other);
}

TEST_F(HifisTest, AJournalNumberedVoucherIsNotOpened)
{
    // yevno 3 makes voucher 5 journal-numbered.
    storeVoucher(5, QDate(2024, 2, 10), 3);
    const QString before = DatabaseSnapshot(*gDatabase);
    hifis *w = open(0);
    w->TextBox1->setText(u"5"_s);
    enterGrid();
    EXPECT_EQ(dialogs.texts(),
              QStringList{u"Bu Fişin Yevmiye Numarası Sabitlenmiş.\nÜzerinde Değişiklik Yapmayınız."_s});
    EXPECT_FALSE(w->entryInProgress());
    // F5 then proposes a new voucher without writing to voucher 5.
    key(Qt::Key_F5);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

// Past voucher 99999 the next number shows whole in the five-character
// box, as the voucher window shows it. Cut to "10000", it was another
// voucher's number: a voucher 10000 made out of order, or the question
// whether to add to voucher 10000 when that one was stored.
TEST_F(HifisTest, RegressionTheNumberProposedPast99999IsNotCutToAnotherVoucher)
{
    // Each case stores its own set of vouchers on emptied tables in a fresh window, and expects
    // the next number to be 100000, shown with all six digits.
    for (const VouchersBeforeTheCut &c : kVouchersBeforeTheCut) {
        delete window.data();
        dialogs.clear();
        EmptyVoucherTables();
        QStringList expected;
        for (int32_t number : c.stored) {
            storeVoucher(number, QDate(2024, 2, 10), 0);
            expected << u"%1 100 0 50.00 1 "_s.arg(number);
        }
        hifis *w = open(0);
        EXPECT_EQ(w->TextBox1->text(), u"100000"_s) << c.name;

        // Through the number box and on into the grid, typing nothing.
        ASSERT_EQ(QApplication::focusWidget(), w->ComboBox1) << c.name;
        // Enter from the type combo, then three Tabs, pass the proposed number through the box
        // untyped, so the box itself must hold the whole number.
        key(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), w->TextBox1) << c.name;
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << c.name << ": " << dialogs.texts().join(u'|').toStdString();
        ASSERT_TRUE(w->entryInProgress()) << c.name;
        typeRow({u"Fatura"_s, u"100"_s, u"18"_s});
        key(Qt::Key_F5);
        expected << u"100000 600 1 100.00 1 Fatura"_s << u"100000 391 1 18.00 2 Fatura"_s
                 << u"100000 100 0 118.00 3 Satış"_s;
        EXPECT_EQ(lines(), expected) << c.name;
        EXPECT_EQ(headers().last(), u"100000 3 2024-03-15 0 118.00 118.00"_s) << c.name;
        // One header more than stored: the post made voucher 100000 and did not add to a stored
        // voucher.
        EXPECT_EQ(headers().size(), c.stored.size() + 1) << c.name;
        EXPECT_EQ(w->TextBox1->text(), u"100001"_s) << c.name;
        EXPECT_TRUE(dialogs.shown().isEmpty()) << c.name << ": " << dialogs.texts().join(u'|').toStdString();
    }
}

// After voucher 2147483647, the highest number a voucher can have, the
// next number shows whole, and the header check refuses it as it refuses
// a number it cannot take: nothing is written.
TEST_F(HifisTest, RegressionTheNumberAfterTheHighestAVoucherCanHaveShowsWholeAndIsRefused)
{
    // 2147483647 is the largest 32-bit signed value, so the proposed 2147483648 cannot be stored
    // as a voucher number.
    storeVoucher(2147483647, QDate(2024, 2, 10), 0);
    const QString before = DatabaseSnapshot(*gDatabase);
    hifis *w = open(0);
    EXPECT_EQ(w->TextBox1->text(), u"2147483648"_s);
    ASSERT_EQ(QApplication::focusWidget(), w->ComboBox1);
    key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->TextBox1);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    expectRefusedWritingNothing(u"Hatalı Fiş Numarası Verilmiş"_s, before, "after 2147483647");
    // The refusal leaves the proposed number in the box untouched.
    EXPECT_EQ(w->TextBox1->text(), u"2147483648"_s);
}

TEST_F(HifisTest, F5WithARowStillInTheEditorPostsTheStoredRowsOnly)
{
    hifis *w = open(0);
    enterGrid();
    typeRow({u"Fatura"_s, u"10"_s, u"1.80"_s});
    // The second row, "yarım" with 99 still in the editor, has not been stored, so F5 posts only
    // the first row.
    key(Qt::Key_Return);
    type(u"yarım"_s);
    key(Qt::Key_Return);
    type(u"99"_s);
    key(Qt::Key_F5);
    // 10 + 1.80 = 11.80 on the closing account.
    EXPECT_EQ(lines(), (QStringList{u"1 600 1 10.00 1 Fatura"_s, u"1 391 1 1.80 2 Fatura"_s,
                                    u"1 100 0 11.80 3 Satış"_s}));
    EXPECT_FALSE(w->entryInProgress());
    EXPECT_EQ(w->dclist1->ListCount(), 0);

    // F5 with nothing stored writes nothing and proposes the number again.
    w->TextBox2->setText(u"15.03.2024"_s);
    enterGrid();
    ASSERT_TRUE(w->entryInProgress());
    key(Qt::Key_F5);
    // An empty voucher writes no header, and the number 2 is proposed again.
    EXPECT_EQ(headers().size(), 1);
    EXPECT_EQ(w->TextBox1->text(), u"2"_s);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HifisTest, AMissingClosingAccountRefusesThePostingAndKeepsTheRows)
{
    // Type 5 closes to 102, which is not in the chart.
    hifis *w = open(5);
    enterGrid();
    typeRow({u"Fatura"_s, u"1000"_s, u"180"_s});
    const QString before = DatabaseSnapshot(*gDatabase);
    key(Qt::Key_F5);
    // The message names slot 10 of the quick voucher settings: the closing slot, counted from 1.
    EXPECT_EQ(dialogs.texts(), QStringList{u"Karşı Kapatılacak Hesap Kodu Bulunamadı\nHızlı Fiş Ayarlarından 10 "
                                           u"nolu hesaba\nKapatılacak hesap kodunu yazınız.\nFiş Kaydedilmedi."_s});
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_TRUE(w->entryInProgress());
    EXPECT_EQ(row(0), (QStringList{u"Fatura"_s, u"1000"_s, u"180"_s}));
}

TEST_F(HifisTest, TheVatSplitNeedsAColumnForTheVatAccount)
{
    // VAT setting for 600: rate 18, VAT account 391.
    ASSERT_TRUE(TryAddNew(gOtokdvRs));
    WriteField(gOtokdvRs, u"kod"_s, u"600"_s);
    WriteField(gOtokdvRs, u"oran"_s, FieldValue::single(18));
    WriteField(gOtokdvRs, u"ayla"_s, FieldValue::boolean(false));
    WriteField(gOtokdvRs, u"kdv01"_s, u"391"_s);
    ASSERT_TRUE(TryUpdate(gOtokdvRs));

    // Without a column for 391 the amount stays whole.
    hifis *w = open(4);
    enterGrid();
    key(Qt::Key_Return);
    type(u"Fatura"_s);
    key(Qt::Key_Return);
    type(u"1180"_s);
    // Ctrl+S in the amount cell asks for the VAT split. Type 4 has no 391 column, so the amount
    // stays whole and a message names the missing account.
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(),
              QStringList{u"Ayrılmış Kdv'yi Yazacak Sütun Bu Hızlı Fiş Tipinde Yok\n391\nKdv Ayrılmadı."_s});
    EXPECT_EQ(w->dclist1->GetTextBox(), u"1,180.00"_s);

    // With it, 1,180.00 becomes 1,000.00 and 180.00.
    delete window.data();
    dialogs.clear();
    w = open(0);
    enterGrid();
    key(Qt::Key_Return);
    type(u"Fatura"_s);
    key(Qt::Key_Return);
    type(u"1180"_s);
    key(Qt::Key_S, Qt::ControlModifier);
    // Worked example: 1180 / 1.18 = 1000.00 stays in A-600, and the other 180.00 goes into the
    // A-391 column.
    EXPECT_EQ(w->dclist1->GetTextBox(), u"1,000.00"_s);
    // The 391 cell is already filled, so two Returns store the row without typing.
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(row(0), (QStringList{u"Fatura"_s, u"1000"_s, u"180"_s}));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HifisTest, LeavingAnEntryAsksAndEscClosesTheWindow)
{
    hifis *w = open(0);
    enterGrid();
    typeRow({u"Fatura"_s, u"10"_s, u""_s});
    dialogs.answer(vbNo);
    // Esc during an entry asks first; No keeps the rows and the entry.
    key(Qt::Key_Escape);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Kayıttan Çıkmak İstiyormusunuz ?"_s});
    EXPECT_TRUE(w->entryInProgress());
    dialogs.answer(vbYes);
    // Yes drops the typed rows without writing them and returns to the header.
    key(Qt::Key_Escape);
    EXPECT_FALSE(w->entryInProgress());
    EXPECT_EQ(w->dclist1->ListCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w->ComboBox1);
    EXPECT_TRUE(lines().isEmpty());

    // Esc with no entry closes the window. The deletion is deferred, so the posted DeferredDelete
    // events are run before the QPointer is checked.
    key(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(HifisTest, Picture)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open(1);
    enterGrid();
    // A stored Tahsilat row and a second row left in its editor, so the picture shows both states.
    typeRow({u"Tahsilat"_s, u"500"_s, u"200"_s, u"320"_s, u""_s});
    key(Qt::Key_Return);
    type(u"Peşin"_s);
    key(Qt::Key_Return);
    type(u"75"_s);
    // Saved in the current working directory.
    ASSERT_TRUE(window->grab().save(QDir::currentPath() + u"/screenshot-hifis.png"_s));
}

// Deleted with the focus inside: the window stops following the focus in
// its own destructor, before QWidget's moves the focus.
TEST_F(HifisTest, DeletedWithTheFocusInsideItsFocusHandlerIsGoneFirst)
{
    hifis *w = open();
    w->TextBox2->setFocus();
    ASSERT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
    // The helper deletes the window while the focus is inside it, counting the focus signals seen
    // during teardown and whether the window was still following them.
    const FocusAtTeardown seen = deleteWithFocusInside(w);
    EXPECT_GT(seen.emissions, 0);
    EXPECT_FALSE(seen.windowStillFollowing);
}

// A capital letter (Shift held) as the first key of a cell is the
// window's key, not a character: it is dropped, and what follows still
// goes where the user is typing. On a new row that is the description the
// next key opens; in an amount cell it is that amount.
TEST_F(HifisTest, ACapitalLetterFirstIsDroppedAndTheKeysAfterItStayInTheirCell)
{
    hifis *w = open(0);
    enterGrid();
    // Mode 1 is the grid with no cell open; once typing opens a cell it is 2.
    ASSERT_EQ(w->dclist1->CurrentMode(), 1);
    auto capital = [this](Qt::Key k, const QString &text) {
        QTest::sendKeyEvent(QTest::Click, target(), k, text, Qt::ShiftModifier);
        QCoreApplication::processEvents();
    };
    // Sent with Shift and the capital letter as its text, as a real Shift key press would be.
    capital(Qt::Key_K, u"K"_s);
    EXPECT_EQ(w->dclist1->CurrentMode(), 1); // no cell opened by it
    // The first digit opens the description cell (column 0), and the K is not in it.
    type(u"500"_s);
    EXPECT_EQ(w->dclist1->CurrentMode(), 2);
    EXPECT_EQ(w->dclist1->CurrentCol(), 0);
    EXPECT_EQ(w->dclist1->GetTextBox(), u"500"_s);
    key(Qt::Key_Return);
    ASSERT_EQ(w->dclist1->CurrentCol(), 1);
    // In the amount column the dropped B leaves "700", and the cursor stays in column 1.
    capital(Qt::Key_B, u"B"_s);
    type(u"700"_s);
    EXPECT_EQ(w->dclist1->CurrentCol(), 1);
    key(Qt::Key_Return);
    type(u"126"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(row(0), (QStringList{u"500"_s, u"700"_s, u"126"_s}));
    // 700 + 126 = 826.00; the description "500" is not counted.
    EXPECT_EQ(label("Label2(1)"), u"826.00"_s);
}

} // namespace
