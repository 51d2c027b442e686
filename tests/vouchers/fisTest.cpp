// The voucher window driven through its controls: typing lines, the four
// branches of the account cell, the date checks on an existing voucher,
// the voucher password, journal-numbered vouchers, closing with F5,
// deleting with F7, a month locked while a voucher is open, a voucher
// another computer changed while the window held it, two windows on one
// new number, two windows each with its own voucher, and a picture of a
// voucher of five lines.
#include "vouchers/fis.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/ShellState.h"
#include "shell/ShellWindows.h"
#include "shell/WindowRegistry.h"
#include "support/FocusAtTeardown.h"
#include "support/ModalDriver.h"
#include "support/OtherComputer.h"
#include "support/RealAmounts.h"
#include "support/WriteFaults.h"
#include "support/ZTest.h"
#include "vouchers/ChangesMeanwhile.h"
#include "vouchers/VoucherWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// What a stand-in picker was opened with.
struct PickerCall {
    QString window, mode, parameter;
};

class FisTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        gFiscalYear = 2024;
        gUserName = u"ALI"_s;
        for (const char16_t *kod : {u"100", u"100-01", u"100-02", u"120", u"320", u"600"}) {
            ASSERT_TRUE(TryAddNew(gHesplanRs));
            WriteField(gHesplanRs, u"kod"_s, QString::fromUtf16(kod));
            WriteField(gHesplanRs, u"isim"_s, u"HESAP "_s + QString::fromUtf16(kod));
            ASSERT_TRUE(TryUpdate(gHesplanRs));
        }
        RegisterShellWindows();
        RegisterVoucherWindows();
    }
    void TearDown() override
    {
        for (QPointer<fis> &w : windows)
            delete w.data();
        resetWindowRegistry();
        TryCloseDatabase(otherCopy);
        CompanyTest::TearDown();
    }

    // A stand-in for a picker or dialog: records how it was opened and
    // answers answerText.
    void standIn(const QString &name)
    {
        RegisterWindow(name, [this, name] {
            auto *d = new QDialog;
            calls.append({name, gDialogResult, gParameter});
            gDialogResult = answerText;
            QTimer::singleShot(0, d, &QDialog::accept);
            return d;
        });
    }

    // A new window, shown and active, with the date box set.
    fis *open(const QString &parameter = QString(), const QString &date = u"15.03.2024"_s)
    {
        gParameter = parameter;
        auto *w = new fis;
        windows.append(w);
        current = w;
        if (!date.isEmpty())
            w->TextBox2->setText(date);
        QPointer<fis> guard(w);
        w->show();
        QApplication::setActiveWindow(w);
        // A window that closes itself while it opens (a wrong password)
        // is gone before it is active.
        (void)QTest::qWaitFor([&] { return !guard || QGuiApplication::focusWindow() == guard->windowHandle(); });
        QCoreApplication::processEvents();
        return guard;
    }
    // Moves into the grid, which opens the voucher.
    static void enterGrid(fis *w)
    {
        current = w;
        w->dclist1->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    // Two new windows, both offered number, each with its voucher open;
    // the second is active.
    void twoWindowsOnTheProposedNumber(const QString &number, fis **a, fis **b)
    {
        *a = open();
        *b = open();
        ASSERT_EQ((*a)->TextBox1->text(), number);
        ASSERT_EQ((*b)->TextBox1->text(), number);
        for (fis *w : {*a, *b}) {
            QApplication::setActiveWindow(w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            enterGrid(w);
            ASSERT_TRUE(w->voucherOpen());
        }
    }
    // Where keys go: the focused control; after a modal window closed,
    // until the window is active again, the grid of the window last used.
    static QWidget *target()
    {
        if (QWidget *f = QApplication::focusWidget())
            return f;
        if (current) {
            QApplication::setActiveWindow(current);
            (void)QTest::qWaitForWindowActive(current);
            if (QWidget *f = QApplication::focusWidget())
                return f;
            return current->dclist1->Text1()->isVisible() ? static_cast<QWidget *>(current->dclist1->Text1())
                                                          : current->dclist1;
        }
        return QApplication::activeWindow();
    }
    static inline QPointer<fis> current;
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(target(), k, m);
        QCoreApplication::processEvents();
    }
    static void type(const QString &text)
    {
        for (const QChar ch : text) {
            if (ch.unicode() < 128)
                QTest::keyClick(target(), char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, target(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    // Types one row up to its debit: Enter opens the current row, each
    // value is typed and left with Enter; the debit stays in its cell.
    static void typeUpToDebit(const QString &kod, const QString &description, const QString &debit)
    {
        key(Qt::Key_Return);
        type(kod);
        key(Qt::Key_Return);
        key(Qt::Key_Return); // BA/BS note
        type(description);
        key(Qt::Key_Return);
        type(debit);
    }
    // Types one row from the account cell to the end.
    static void typeRow(const QString &kod, const QString &description, const QString &debit,
                        const QString &credit)
    {
        typeUpToDebit(kod, description, debit);
        key(Qt::Key_Return);
        type(credit);
        key(Qt::Key_Return);
    }
    static QStringList headers()
    {
        QStringList out;
        RecordsetHandle r;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, r, u"SELECT * FROM fisgen ORDER BY fisno"_s));
        while (!IsEof(r)) {
            out << u"%1 %2 %3 %4"_s.arg(ReadField(r, u"fisno"_s).toLong())
                       .arg(ReadField(r, u"borc"_s).toCurrency().toText(2),
                            ReadField(r, u"alacak"_s).toCurrency().toText(2),
                            ReadField(r, u"lastuser"_s).toText());
            if (!TryMoveNext(r))
                break;
        }
        return out;
    }
    static QStringList lines()
    {
        QStringList out;
        RecordsetHandle r;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, r, u"SELECT * FROM fistra ORDER BY fisno, sira"_s));
        while (!IsEof(r)) {
            out << u"%1 %2 %3 %4 %5 %6 %7"_s.arg(ReadField(r, u"fisno"_s).toLong())
                       .arg(ReadField(r, u"kod"_s).toText())
                       .arg(ReadField(r, u"ba"_s).toLong())
                       .arg(ReadField(r, u"tutar"_s).toCurrency().toText(2))
                       .arg(ReadField(r, u"sira"_s).toLong())
                       .arg(ReadField(r, u"oto"_s).toLong())
                       .arg(ReadField(r, u"aciklama"_s).toText());
            if (!TryMoveNext(r))
                break;
        }
        return out;
    }
    // The automatic VAT rule of account 600 at 18%: each VAT column with
    // its account, the accounts named in the chart; monthly ("ayla") or
    // not.
    static void addVatRuleOf600(const QList<std::pair<QString, QString>> &columns, bool monthly,
                                const QStringList &chartAccounts)
    {
        for (const QString &kod : chartAccounts) {
            ASSERT_TRUE(TryAddNew(gHesplanRs));
            WriteField(gHesplanRs, u"kod"_s, kod);
            ASSERT_TRUE(TryUpdate(gHesplanRs));
        }
        ASSERT_TRUE(TryAddNew(gOtokdvRs));
        WriteField(gOtokdvRs, u"kod"_s, u"600"_s);
        WriteField(gOtokdvRs, u"oran"_s, FieldValue::single(18));
        if (monthly)
            WriteField(gOtokdvRs, u"ayla"_s, FieldValue::boolean(true));
        for (const auto &[column, account] : columns)
            WriteField(gOtokdvRs, column, account);
        ASSERT_TRUE(TryUpdate(gOtokdvRs));
    }
    // A stored voucher with its lines (account, debit, credit).
    static void storeVoucher(int32_t number, QDate date, int32_t journal, const QString &password,
                             const QList<std::tuple<QString, int, int>> &rows)
    {
        OpenVoucherState v;
        v.number = number;
        v.date = date;
        v.password = password;
        int16_t order = 1;
        for (const auto &[kod, debit, credit] : rows) {
            VoucherLine l;
            l.account = kod;
            l.debit = Currency::fromUnits(debit);
            l.credit = Currency::fromUnits(credit);
            l.description = u"satır %1"_s.arg(order);
            l.order = order++;
            ASSERT_TRUE(SaveVoucherLine(v, l).saved());
        }
        ASSERT_TRUE(SeekVoucher(number));
        ASSERT_TRUE(TryEdit(gFisgenRs));
        WriteField(gFisgenRs, u"yevno"_s, FieldValue(journal));
        WriteField(gFisgenRs, u"ack"_s, u"kira"_s);
        ASSERT_TRUE(TryUpdate(gFisgenRs));
    }

    // Voucher 3 as stored (10.00 on 100-01 against 6.00 on 320 and 4.00 on
    // 600), and a second connection to the company file: another copy of
    // the program, on another computer.
    void storeVoucherThreeBesideAnotherCopy()
    {
        storeVoucher(3, QDate(2024, 3, 15), 0, QString(),
                     {{u"100-01"_s, 10, 0}, {u"320"_s, 0, 6}, {u"600"_s, 0, 4}});
        ASSERT_TRUE(TryOpenDatabase(otherCopy, dataDir() + u"TEST/lomb.dat"_s));
    }
    // The other copy commits statements as one unit of work.
    void otherCommits(const QStringList &statements)
    {
        Transaction work(otherCopy);
        for (const QString &sql : statements)
            ASSERT_TRUE(TryExecuteSql(otherCopy, sql)) << sql.toStdString();
        ASSERT_TRUE(work.commit());
    }
    // The stored line of voucher 3 that where picks, as
    // "description|note|amount"; empty when there is none.
    static QString storedLine(const QString &where)
    {
        RecordsetHandle r;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, r,
                                     u"SELECT aciklama, babs, tutar FROM fistra WHERE fisno = 3 AND "_s + where));
        return IsEof(r) ? QString()
                        : ReadField(r, u"aciklama"_s).toText() + u'|' + ReadField(r, u"babs"_s).toText() + u'|'
                              + ReadField(r, u"tutar"_s).toCurrency().toText(2);
    }
    // Enter through the current row's six cells, which saves it; no
    // message comes.
    void saveTheRowWithoutAMessage()
    {
        dialogs.clear();
        for (int i = 0; i < 6; ++i)
            key(Qt::Key_Return);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    }
    // What the window says when the other copy changed the voucher first.
    static inline const QString kRefusedAsStale = u"Fiş Başka Bir Bilgisayarda Değiştirilmiş, Kaydedilmedi.\n"
                                                  u"Fişin Güncel Hali Ekrana Getirildi."_s;

    QList<QPointer<fis>> windows;
    QList<PickerCall> calls;
    QString answerText;
    DatabaseHandle otherCopy; // see storeVoucherThreeBesideAnotherCopy
};

TEST_F(FisTest, TypedLinesAreWrittenWithTheHeaderAndTheTotalsShow)
{
    fis *w = open();
    EXPECT_EQ(w->TextBox1->text(), u"1"_s);
    EXPECT_EQ(w->ComboBox1->currentText(), u"Mahsup"_s);
    enterGrid(w);
    ASSERT_TRUE(w->voucherOpen());
    EXPECT_EQ(w->windowTitle(), u"Yevmiye Kayıtları ( Yeni Fiş )"_s);
    EXPECT_FALSE(w->TextBox1->isEnabled());
    EXPECT_EQ(w->Label10->text(), u"Cuma"_s);
    EXPECT_EQ(w->Label14->text(), u"Mart"_s);

    typeRow(u"10001"_s, u"Kira"_s, u"1500"_s, QString());
    EXPECT_EQ(w->dclist1->CaptionByName(0, u"kod"_s).toText(), u"100-01"_s);
    EXPECT_EQ(lines(), QStringList{u"1 100-01 0 1500.00 1 255 Kira"_s});
    EXPECT_EQ(headers(), QStringList{u"1 1500.00 0.00 ALI"_s});
    EXPECT_EQ(w->Label8->text(), u"1,500.00"_s);
    EXPECT_EQ(w->Label9->text(), QString());
    EXPECT_EQ(w->Lbakiye->text(), u"Borç"_s);
    EXPECT_EQ(w->Lfisbak->text(), u"1,500.00"_s);
    EXPECT_EQ(w->Lsirano->text(), u"2"_s);

    // A credit typed on a row with a debit is dropped; the second row balances.
    typeRow(u"320"_s, u"Ödeme"_s, QString(), u"1500"_s);
    EXPECT_EQ(lines(), (QStringList{u"1 100-01 0 1500.00 1 255 Kira"_s, u"1 320 1 1500.00 2 255 Ödeme"_s}));
    EXPECT_EQ(headers(), QStringList{u"1 1500.00 1500.00 ALI"_s});
    EXPECT_EQ(w->Lbakiye->text(), QString());
    EXPECT_EQ(w->Lfisbak->text(), QString());

    // F5 in browse mode closes the voucher and proposes the next number.
    key(Qt::Key_F5);
    EXPECT_FALSE(w->voucherOpen());
    EXPECT_EQ(w->TextBox1->text(), u"2"_s);
    EXPECT_TRUE(w->TextBox1->isEnabled());
    EXPECT_EQ(w->dclist1->ListCount(), 0);
    EXPECT_EQ(headers(), QStringList{u"1 1500.00 1500.00 ALI"_s});
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(FisTest, ACreditOnARowWithADebitIsDiscardedAndARowWithoutAmountsCannotBeFinished)
{
    fis *w = open();
    enterGrid(w);
    typeRow(u"600"_s, QString(), u"100"_s, u"40"_s);
    EXPECT_EQ(lines(), QStringList{u"1 600 0 100.00 1 255 "_s});
    // Neither amount: Enter on the credit goes back to the debit.
    key(Qt::Key_Return);
    type(u"600"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(w->dclist1->CurrentMode(), 2);
    EXPECT_EQ(w->dclist1->CurrentCol(), 3);
    EXPECT_EQ(lines().size(), 1);
}

TEST_F(FisTest, TheHeaderBoxesTakeDigitsOnlyAndTheDateBoxPlacesItsPoints)
{
    fis *w = open();
    const struct Case {
        const char *name;
        QLineEdit *box;
        const char16_t *before;
        const char *keys; // '\b' is Backspace
        const char16_t *after;
    } cases[] = {
        {"a date typed as digits", w->TextBox2, u"", "03082024", u"03.08.2024"},
        {"letters and signs are swallowed", w->TextBox2, u"", "0a3-08x", u"03.08"},
        {"backspace over the first point", w->TextBox2, u"03.", "\b", u"0"},
        {"backspace over the second point", w->TextBox2, u"03.08.", "\b", u"03.0"},
        {"a number", w->TextBox1, u"", "12a3.", u"123"},
    };
    for (const Case &c : cases) {
        c.box->setFocus();
        QCoreApplication::processEvents();
        c.box->setText(QString::fromUtf16(c.before));
        c.box->end(false);
        for (const char *p = c.keys; *p; ++p) {
            if (*p == '\b')
                QTest::keyClick(c.box, Qt::Key_Backspace);
            else
                QTest::keyClick(c.box, *p);
        }
        EXPECT_EQ(c.box->text(), QString::fromUtf16(c.after)) << c.name;
    }
    // End proposes the next number; Esc steps back through the fields.
    w->TextBox1->setFocus();
    QTest::keyClick(w->TextBox1, Qt::Key_End);
    EXPECT_EQ(w->TextBox1->text(), u"1"_s);
    QTest::keyClick(w->TextBox1, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w->ComboBox1);
}

TEST_F(FisTest, TheFourBranchesOfTheAccountCell)
{
    for (const char *name : {"Muhpen", "yhesap"})
        standIn(QString::fromLatin1(name));
    fis *w = open();
    enterGrid(w);
    const struct Case {
        const char *name;
        const char16_t *typed;
        const char16_t *answer;
        const char16_t *window; // empty: none opens
        const char16_t *mode;
        const char16_t *parameter;
        const char16_t *editor; // the cell afterwards
        int column;             // the column edited afterwards
    } cases[] = {
        {"an account without sub-accounts", u"10002", u"", u"", u"", u"", u"100-02", 1},
        {"an account with sub-accounts", u"100", u"100-01", u"Muhpen", u"xkodundan", u"100", u"100-01", 0},
        {"a name", u"kasa", u"100-02", u"Muhpen", u"xicinden", u"kasa", u"100-02", 0},
        {"a short code", u"12", u"120", u"Muhpen", u"xicinden", u"12", u"120", 0},
        {"a new code", u"12345", u"123-45", u"yhesap", u"", u"123-45", u"123-45", 0},
        {"a new account cancelled", u"12345", u"", u"yhesap", u"", u"123-45", u"12345", 0},
    };
    for (const Case &c : cases) {
        calls.clear();
        answerText = QString::fromUtf16(c.answer);
        key(Qt::Key_Return);
        ASSERT_EQ(w->dclist1->CurrentCol(), 0) << c.name;
        type(QString::fromUtf16(c.typed));
        key(Qt::Key_Return);
        QCoreApplication::processEvents();
        if (*c.window) {
            ASSERT_EQ(calls.size(), 1) << c.name;
            EXPECT_EQ(calls[0].window, QString::fromUtf16(c.window)) << c.name;
            EXPECT_EQ(calls[0].mode, QString::fromUtf16(c.mode)) << c.name;
            EXPECT_EQ(calls[0].parameter, QString::fromUtf16(c.parameter)) << c.name;
        } else {
            EXPECT_TRUE(calls.isEmpty()) << c.name;
        }
        EXPECT_EQ(gParameter, QString()) << c.name;
        EXPECT_EQ(gDialogResult, QString()) << c.name;
        EXPECT_EQ(w->dclist1->CurrentCol(), c.column) << c.name;
        if (c.column == 0)
            EXPECT_EQ(w->dclist1->GetTextBox(), QString::fromUtf16(c.editor)) << c.name;
        else
            EXPECT_EQ(w->dclist1->TextByName(u"kod"_s), QString::fromUtf16(c.editor)) << c.name;
        // Back to browse mode on the same row.
        while (w->dclist1->CurrentMode() == 2)
            key(Qt::Key_Escape);
    }
    // A picked code is confirmed with Enter.
    calls.clear();
    answerText = u"100-01"_s;
    key(Qt::Key_Return);
    type(u"100"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(w->dclist1->CurrentCol(), 1);
    EXPECT_EQ(w->dclist1->TextByName(u"kod"_s), u"100-01"_s);
    EXPECT_EQ(w->Label3->text(), u"100-01"_s);
    EXPECT_EQ(w->Label4->text(), u"HESAP 100-01"_s);
}

TEST_F(FisTest, TheDateChecksApplyToTheStoredDateOfAnExistingVoucher)
{
    storeVoucher(3, QDate(2023, 5, 5), 0, QString(), {{u"100-01"_s, 10, 0}, {u"320"_s, 0, 10}});
    storeVoucher(4, QDate(2024, 4, 10), 0, QString(), {{u"100-01"_s, 10, 0}, {u"320"_s, 0, 10}});
    const QString before = DatabaseSnapshot(*gDatabase);
    const struct Case {
        const char *name;
        const char16_t *number;
        uint8_t lock;
        const char16_t *message;
    } cases[] = {
        {"stored outside the fiscal year", u"3", 0, u"Hatalı Dönem Girişi Yapılıyor.\nFirma Dönemi 2024"},
        {"stored outside the locked month", u"4", 3,
         u"Ay Kilitlenmiş.\nKilitli Ay Harici Giriş Yapıyorsunuz."},
        {"a new voucher outside the locked month", u"9", 2,
         u"Ay Kilitlenmiş.\nKilitli Ay Harici Giriş Yapıyorsunuz."},
    };
    for (const Case &c : cases) {
        gLockedMonth = c.lock;
        dialogs.clear();
        fis *w = open();
        w->TextBox1->setFocus();
        w->TextBox1->selectAll();
        type(QString::fromUtf16(c.number));
        // A valid date of the period typed afterwards does not count.
        w->TextBox2->setText(u"15.03.2024"_s);
        enterGrid(w);
        EXPECT_FALSE(w->voucherOpen()) << c.name;
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf16(c.message)}) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), w->TextBox2) << c.name;
        EXPECT_TRUE(w->TextBox1->isEnabled()) << c.name;
        w->close();
    }
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

TEST_F(FisTest, TypingTheNumberOfAVoucherShowsItsDateAndAWeekendOpensAfterTheNotice)
{
    storeVoucher(2, QDate(2024, 3, 16), 0, QString(), {{u"100-01"_s, 10, 0}, {u"320"_s, 0, 10}});
    fis *w = open();
    w->TextBox1->setFocus();
    w->TextBox1->selectAll();
    type(u"2"_s);
    EXPECT_EQ(w->TextBox2->text(), u"16.03.2024"_s);
    EXPECT_EQ(w->Label10->text(), u"Cumartesi"_s);
    enterGrid(w);
    ASSERT_TRUE(w->voucherOpen());
    EXPECT_EQ(dialogs.texts(),
              QStringList{u"Tatil gününe denk gelen tarih girdiniz.\n   16 Mart 2024 Cumartesi"_s});
    EXPECT_EQ(w->windowTitle(), u"Yevmiye Kayıtları (kira)"_s);
    EXPECT_EQ(w->dclist1->ListCount(), 3);
    EXPECT_EQ(w->Label8->text(), u"10.00"_s);
}

// After voucher 2147483647, the highest number a voucher can have, the
// next number shows whole; like a typed number below 1, it opens nothing
// and writes nothing.
TEST_F(FisTest, RegressionTheNumberAfterTheHighestAVoucherCanHaveShowsWholeAndOpensNothing)
{
    storeVoucher(2147483647, QDate(2024, 3, 1), 0, QString(), {{u"100-01"_s, 10, 0}, {u"320"_s, 0, 10}});
    const QString before = DatabaseSnapshot(*gDatabase);
    fis *w = open();
    EXPECT_EQ(w->TextBox1->text(), u"2147483648"_s);
    enterGrid(w);
    EXPECT_FALSE(w->voucherOpen());
    EXPECT_EQ(w->dclist1->ListCount(), 0);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_EQ(w->TextBox1->text(), u"2147483648"_s);
}

TEST_F(FisTest, AVoucherWithoutADescriptionIsCaptionedWithoutEmptyBrackets)
{
    storeVoucher(2, QDate(2024, 3, 15), 0, QString(), {{u"100-01"_s, 10, 0}, {u"320"_s, 0, 10}});
    ASSERT_TRUE(SeekVoucher(2));
    ASSERT_TRUE(TryEdit(gFisgenRs));
    WriteField(gFisgenRs, u"ack"_s, QString());
    ASSERT_TRUE(TryUpdate(gFisgenRs));
    fis *w = open();
    w->TextBox1->setFocus();
    w->TextBox1->selectAll();
    type(u"2"_s);
    enterGrid(w);
    ASSERT_TRUE(w->voucherOpen());
    EXPECT_EQ(w->windowTitle(), u"Yevmiye Kayıtları"_s);
}

TEST_F(FisTest, ThePasswordOpensOnlyWithTheExactTextAndIsNeverShown)
{
    storeVoucher(5, QDate(2024, 3, 15), 0, HashVoucherPassword(u"Gizli"_s),
                 {{u"100-01"_s, 10, 0}, {u"320"_s, 0, 10}});
    const struct Case {
        const char *name;
        const char16_t *typed;
        bool opens;
    } cases[] = {
        {"other capitals", u"GIZLI", false},
        {"the exact text", u"Gizli", true},
    };
    for (const Case &c : cases) {
        dialogs.clear();
        QString preset = u"unset"_s;
        onNextModal([&](QWidget *prompt) {
            auto *box = prompt->findChild<QLineEdit *>(u"Text1"_s);
            ASSERT_TRUE(box);
            preset = box->text();
            QTest::keyClicks(box, QString::fromUtf16(c.typed));
            QTest::keyClick(box, Qt::Key_Return);
        });
        QPointer<fis> w = open(u"5"_s);
        (void)QTest::qWaitFor([&] { return !w || w->voucherOpen() || !dialogs.texts().isEmpty(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(preset, QString()) << c.name;
        if (c.opens) {
            ASSERT_TRUE(w) << c.name;
            EXPECT_TRUE(w->voucherOpen()) << c.name;
            EXPECT_TRUE(dialogs.texts().isEmpty()) << c.name;
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{u"Şifreniz Hatalı"_s}) << c.name;
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(!w || !w->isVisible()) << c.name;
        }
    }
    // Ctrl+P: the prompt starts empty; the new password is stored hashed.
    fis *w = windows.last();
    ASSERT_TRUE(w && w->voucherOpen());
    QString preset = u"unset"_s;
    onNextModal([&](QWidget *prompt) {
        auto *box = prompt->findChild<QLineEdit *>(u"Text1"_s);
        preset = box->text();
        QTest::keyClicks(box, u"Yeni1"_s);
        QTest::keyClick(box, Qt::Key_Return);
    });
    key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(preset, QString());
    key(Qt::Key_F5);
    ASSERT_FALSE(w->voucherOpen());
    auto h = ReadVoucherHeader(5);
    ASSERT_TRUE(h);
    EXPECT_FALSE(h->password.contains(u"Yeni1"_s));
    EXPECT_TRUE(VoucherPasswordMatches(h->password, u"Yeni1"_s));
    EXPECT_FALSE(VoucherPasswordMatches(h->password, u"Gizli"_s));
}

TEST_F(FisTest, AJournalNumberedVoucherIsReadOnlyForTypingDeleteF2AndF7)
{
    standIn(u"Muhpen"_s);
    storeVoucher(7, QDate(2024, 3, 15), 3, QString(), {{u"100-01"_s, 10, 0}, {u"320"_s, 0, 10}});
    const QString before = DatabaseSnapshot(*gDatabase);
    fis *w = open(u"7"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->voucherOpen());
    const QString notice = u"Bu Fişin Yevmiye Numarası Sabitlenmiş.\nÜzerinde Değişiklik Yapmayınız."_s;
    EXPECT_EQ(dialogs.texts(), QStringList{notice});
    EXPECT_EQ(w->Label11->text(), u"3"_s);
    dialogs.clear();
    key(Qt::Key_Return);
    type(u"9"_s);
    EXPECT_EQ(w->dclist1->CurrentMode(), 1);
    key(Qt::Key_Delete);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    key(Qt::Key_F2);
    EXPECT_EQ(w->dclist1->CurrentMode(), 1);
    EXPECT_TRUE(calls.isEmpty());
    dialogs.answer(vbYes);
    key(Qt::Key_F7);
    EXPECT_EQ(dialogs.texts(), (QStringList{notice, notice}));
    EXPECT_TRUE(w->voucherOpen());
    key(Qt::Key_F5);
    EXPECT_FALSE(w->voucherOpen());
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    // A new voucher afterwards shows no journal number.
    w->TextBox2->setText(u"15.03.2024"_s);
    enterGrid(w);
    ASSERT_TRUE(w->voucherOpen());
    EXPECT_EQ(w->Label11->text(), QString());
    EXPECT_TRUE(w->dclist1->Editable());
}

TEST_F(FisTest, F5OnBalancedEmptyAndUnbalancedVouchers)
{
    storeVoucher(1, QDate(2024, 3, 15), 0, QString(), {{u"100-01"_s, 10, 0}, {u"320"_s, 0, 10}});
    storeVoucher(2, QDate(2024, 3, 15), 0, QString(), {{u"100-01"_s, 10, 0}});
    storeVoucher(3, QDate(2024, 3, 15), 0, QString(), {{u"100-01"_s, 10, 0}});
    const struct Case {
        const char *name;
        const char16_t *number;
        bool deleteLines; // Delete on every row first
        int answer;
        bool closes;
        const char16_t *message;
        const char16_t *header; // empty: none
    } cases[] = {
        {"balanced", u"1", false, 0, true, u"", u"1 10.00 10.00 ALI"},
        {"unbalanced, No", u"2", false, vbNo, false,
         u"Fiş Bakiye Veriyor ?\nÇıkmak İstediginize Eminmisiniz?", u"2 10.00 0.00 ALI"},
        {"unbalanced, Yes", u"2", false, vbYes, true,
         u"Fiş Bakiye Veriyor ?\nÇıkmak İstediginize Eminmisiniz?", u"2 10.00 0.00 ALI"},
        // Enter takes the default answer, which keeps the voucher open.
        {"unbalanced, the default answer", u"2", false, 0, false,
         u"Fiş Bakiye Veriyor ?\nÇıkmak İstediginize Eminmisiniz?", u"2 10.00 0.00 ALI"},
        {"every line deleted", u"3", true, 0, true, u"", u""},
    };
    for (const Case &c : cases) {
        fis *w = open(QString::fromUtf16(c.number));
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->voucherOpen()) << c.name;
        if (c.deleteLines) {
            dialogs.answer(vbYes);
            key(Qt::Key_Delete);
            EXPECT_EQ(w->dclist1->ListCount(), 1) << c.name;
            EXPECT_EQ(w->Label8->text(), QString()) << c.name;
        }
        dialogs.clear();
        if (c.answer)
            dialogs.answer(c.answer);
        key(Qt::Key_F5);
        EXPECT_EQ(w->voucherOpen(), !c.closes) << c.name;
        EXPECT_EQ(dialogs.texts(), *c.message ? QStringList{QString::fromUtf16(c.message)} : QStringList())
            << c.name;
        auto h = ReadVoucherHeader(QString::fromUtf16(c.number).toInt());
        if (*c.header) {
            ASSERT_TRUE(h) << c.name;
            EXPECT_EQ(u"%1 %2 %3"_s.arg(h->number).arg(h->debit.toText(2), h->credit.toText(2)),
                      QString::fromUtf16(c.header).section(u' ', 0, 2))
                << c.name;
        } else {
            EXPECT_FALSE(h) << c.name;
        }
        w->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(FisTest, F7DeletesTheWholeVoucherAfterTheQuestion)
{
    storeVoucher(1, QDate(2024, 3, 15), 0, QString(), {{u"100-01"_s, 10, 0}, {u"320"_s, 0, 10}});
    fis *w = open(u"1"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->voucherOpen());
    dialogs.answer(vbNo);
    key(Qt::Key_F7);
    EXPECT_TRUE(w->voucherOpen());
    EXPECT_EQ(lines().size(), 2);
    dialogs.clear();
    dialogs.answer(vbYes);
    key(Qt::Key_F7);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Bu Fiş Tamamen Silinecek. Eminmisiniz ?"_s});
    EXPECT_FALSE(w->voucherOpen());
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_EQ(w->TextBox1->text(), u"1"_s);
}

// F7 keeps a line whose account is missing from the chart; when that
// line's amount is no amount (another program left an infinite REAL), the
// header would have no sum for its side: F7 deletes nothing, names the
// voucher and keeps it open for the line to be typed again.
TEST_F(FisTest, RegressionF7KeepingALineWithoutAnAmountDeletesNothingAndNamesTheVoucher)
{
    storeVoucher(1, QDate(2024, 3, 15), 0, QString(),
                 {{u"100-01"_s, 100, 0}, {u"600"_s, 0, 60}, {u"999"_s, 0, 40}});
    LeaveAmounts(1, {{u"999"_s, u"9e999"_s}}, u"1000000"_s, u"1000000"_s);
    fis *w = open(u"1"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->voucherOpen());
    const QString before = DatabaseSnapshot(*gDatabase);
    dialogs.clear();
    dialogs.answer(vbYes);
    key(Qt::Key_F7);
    EXPECT_EQ(dialogs.texts(), (QStringList{u"Bu Fiş Tamamen Silinecek. Eminmisiniz ?"_s,
                                            u"1 Numaralı Fişte Tutarı Okunamayan Satır Var.\n"
                                            u"Satırın Tutarını Fişte Yeniden Giriniz."_s}));
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_EQ(headers(), QStringList{u"1 100.00 100.00 ALI"_s});
    EXPECT_TRUE(w->voucherOpen());
    EXPECT_EQ(w->dclist1->CaptionByName(2, u"kod"_s).toText(), u"999"_s);
}

// A side holding a line whose amount is no amount has no sum, and the
// voucher no balance: the window showed the other side's total as the
// balance ("100.00 Borç") beside an empty credit. It shows neither.
TEST_F(FisTest, RegressionASideWithoutASumShowsNoTotalAndNoBalance)
{
    const struct Case {
        const char *name;
        std::function<void()> leave;
        const char16_t *debit, *credit;
    } cases[] = {
        {"an infinite credit", [] { LeaveAmounts(1, {{u"320"_s, u"9e999"_s}}, u"1000000"_s, u"1000000"_s); },
         u"100.00", u""},
        {"two amounts beyond the range cancelling on the credit side",
         [] { LeaveAmounts(1, {{u"320"_s, u"1e30"_s}, {u"600"_s, u"-1e30"_s}}, u"1000000"_s, u"1000000"_s); },
         u"100.00", u""},
        {"an infinite debit", [] { LeaveAmounts(1, {{u"100-01"_s, u"-9e999"_s}}, u"1000000"_s, u"1000000"_s); },
         u"", u"100.00"},
        {"whole amounts", [] {}, u"100.00", u"100.00"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        storeVoucher(1, QDate(2024, 3, 15), 0, QString(),
                     {{u"100-01"_s, 100, 0}, {u"600"_s, 0, 60}, {u"320"_s, 0, 40}});
        c.leave();
        fis *w = open(u"1"_s);
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->voucherOpen()) << c.name;
        EXPECT_EQ(w->Label8->text(), QString::fromUtf16(c.debit)) << c.name;
        EXPECT_EQ(w->Label9->text(), QString::fromUtf16(c.credit)) << c.name;
        EXPECT_EQ(w->Lfisbak->text(), QString()) << c.name;
        EXPECT_EQ(w->Lbakiye->text(), QString()) << c.name;
        w->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(FisTest, RegressionAMonthLockedWhileTheVoucherIsOpenRefusesEveryWriteAndTheVoucherStaysOpen)
{
    gLockedMonth = 3;
    storeVoucher(1, QDate(2024, 3, 15), 0, QString(),
                 {{u"100-01"_s, 1305, 0}, {u"600"_s, 50, 0}, {u"320"_s, 0, 1355}});
    fis *w = open(u"1"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->voucherOpen());
    gLockedMonth = 4; // "Ay Kilidi" set to Nisan while the voucher is open
    const QString before = DatabaseSnapshot(*gDatabase);
    const QString locked = u"Ay Kilitlenmiş.\nKilitli Ay Harici Giriş Yapıyorsunuz."_s;
    const QString deleteRow = u"Kayıt Silinecek. Eminmisiniz ?"_s;
    const struct Case {
        const char *name;
        std::function<void()> keys;
        QString question; // answered Evet; empty: none
    } cases[] = {
        {"Delete on the first row", [] { key(Qt::Key_Delete); }, deleteRow},
        {"Delete on the second row", [] { key(Qt::Key_Down); key(Qt::Key_Delete); }, deleteRow},
        {"F7", [] { key(Qt::Key_F7); }, u"Bu Fiş Tamamen Silinecek. Eminmisiniz ?"_s},
        {"F5", [] { key(Qt::Key_F5); }, QString()},
        {"Esc", [] { key(Qt::Key_Escape); }, QString()},
        {"a new row typed", [] {
             key(Qt::Key_End, Qt::ControlModifier);
             typeRow(u"120"_s, u"yeni"_s, u"5"_s, QString());
         }, QString()},
    };
    for (const Case &c : cases) {
        dialogs.clear();
        if (!c.question.isEmpty())
            dialogs.answer(vbYes);
        c.keys();
        const QStringList said = c.question.isEmpty() ? QStringList{locked} : QStringList{c.question, locked};
        EXPECT_EQ(dialogs.texts(), said) << c.name;
        EXPECT_TRUE(w->voucherOpen()) << c.name;
        QStringList rows;
        for (int16_t r = 0; r < 3; ++r)
            rows << w->dclist1->CaptionByName(r, u"kod"_s).toText();
        EXPECT_EQ(rows, (QStringList{u"100-01"_s, u"600"_s, u"320"_s})) << c.name;
        EXPECT_EQ(w->Label8->text(), u"1,355.00"_s) << c.name;
        EXPECT_EQ(w->Label9->text(), u"1,355.00"_s) << c.name;
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before) << c.name;
    }

    // March unlocked again: Delete deletes the line and the header follows
    // the lines; F7 deletes the voucher.
    gLockedMonth = 3;
    key(Qt::Key_Home, Qt::ControlModifier); // leaves the row typed above unsaved
    dialogs.clear();
    dialogs.answer(vbYes);
    key(Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(), QStringList{deleteRow});
    EXPECT_EQ(headers(), QStringList{u"1 50.00 1355.00 ALI"_s});
    EXPECT_EQ(w->Label8->text(), u"50.00"_s);
    dialogs.answer(vbYes);
    key(Qt::Key_F7);
    EXPECT_FALSE(w->voucherOpen());
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(headers().isEmpty());
}

TEST_F(FisTest, AVoucherAnotherComputerChangedIsNotWrittenOverAndShowsAsStored)
{
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + u"TEST/lomb.dat"_s));
    const struct Action {
        const char *name;
        bool deleting;
        std::function<void()> run;
    } actions[] = {
        {"a row saved", false,
         [] {
             key(Qt::Key_End, Qt::ControlModifier);
             typeRow(u"600"_s, u"x"_s, QString(), u"5"_s);
         }},
        {"Delete on a row", true,
         [this] {
             dialogs.answer(vbYes);
             key(Qt::Key_Delete);
         }},
        {"F7", true,
         [this] {
             dialogs.answer(vbYes);
             key(Qt::Key_F7);
         }},
        {"F5", false, [] { key(Qt::Key_F5); }},
    };
    for (const ChangeMeanwhile &c : ChangesMeanwhileToVoucher2()) {
        for (const Action &a : actions) {
            const std::string name = std::string(c.name) + ", " + a.name;
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
            for (int32_t n = 1; n <= 3; ++n)
                storeVoucher(n, QDate(2024, 3, 15), 0, QString(), {{u"100-01"_s, 10, 0}, {u"320"_s, 0, 10}});
            fis *w = open(u"2"_s);
            QCoreApplication::processEvents();
            ASSERT_TRUE(w->voucherOpen()) << name;
            ASSERT_TRUE(c.change(other)) << name;
            const QString before = DatabaseSnapshot(*gDatabase);
            dialogs.clear();
            a.run();
            EXPECT_EQ(DatabaseSnapshot(*gDatabase), before) << name;
            // The question asked first, the conflict, and the notice of
            // a journal number when the voucher shown has one.
            const std::optional<VoucherHeader> stored = ReadVoucherHeader(2);
            QStringList said = dialogs.texts();
            said.removeIf([](const QString &t) { return t.endsWith(u"Eminmisiniz ?"_s); });
            QStringList expected{VoucherConflictMessage(c.outcome, a.deleting)};
            if (stored && stored->journal)
                expected << u"Bu Fişin Yevmiye Numarası Sabitlenmiş.\nÜzerinde Değişiklik Yapmayınız."_s;
            EXPECT_EQ(said, expected) << name;
            // The window shows voucher 2 as stored now.
            ASSERT_TRUE(w->voucherOpen()) << name;
            std::vector<VoucherLine> storedLines;
            ASSERT_TRUE(ReadVoucherLines(2, storedLines));
            EXPECT_EQ(w->dclist1->ListCount(), int(storedLines.size()) + 1) << name;
            EXPECT_EQ(w->voucher().stored.has_value(), stored.has_value()) << name;
            if (stored) {
                EXPECT_EQ(w->voucher().stored->row, stored->row) << name;
                EXPECT_EQ(w->TextBox2->text(), stored->date.toString(u"dd.MM.yyyy"_s)) << name;
                EXPECT_EQ(w->ComboBox1->currentIndex(), stored->type) << name;
                EXPECT_EQ(w->Label11->text(), stored->journal ? QString::number(stored->journal) : QString())
                    << name;
                EXPECT_EQ(w->dclist1->Editable(), stored->journal == 0) << name;
            } else {
                EXPECT_EQ(w->windowTitle(), u"Yevmiye Kayıtları ( Yeni Fiş )"_s) << name;
            }
            // Typed again over what is shown, a row goes in (onto a
            // voucher without a journal number, or as a new voucher 2).
            if (!a.deleting && w->dclist1->Editable()) {
                dialogs.clear();
                key(Qt::Key_End, Qt::ControlModifier);
                typeRow(u"600"_s, u"x"_s, QString(), u"5"_s);
                EXPECT_TRUE(dialogs.texts().isEmpty()) << name << dialogs.texts().join(u'|').toStdString();
                std::vector<VoucherLine> after;
                ASSERT_TRUE(ReadVoucherLines(2, after));
                EXPECT_EQ(after.size(), storedLines.size() + 1) << name;
            }
            w->close();
            QCoreApplication::processEvents();
        }
    }
    // Closing the window writes the header: not over a journal number
    // given meanwhile.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
    for (int32_t n = 1; n <= 3; ++n)
        storeVoucher(n, QDate(2024, 3, 15), 0, QString(), {{u"100-01"_s, 10, 0}, {u"320"_s, 0, 10}});
    fis *w = open(u"2"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->voucherOpen());
    ASSERT_TRUE(ChangesMeanwhileToVoucher2().front().change(other));
    const QString before = DatabaseSnapshot(*gDatabase);
    dialogs.clear();
    w->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), QStringList{u"Fiş Başka Bir Bilgisayarda Değiştirilmiş, Kaydedilmedi."_s});
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    TryCloseDatabase(other);
}

// Two copies of the program on voucher 3: the other adds two lines, then
// sets a line's BA/BS note, while this window still shows its own copy.
TEST_F(FisTest, ALineEditedFromAStaleCopyIsRefusedAndNothingOfTheOtherChangeIsLost)
{
    ASSERT_NO_FATAL_FAILURE(storeVoucherThreeBesideAnotherCopy());
    // Row row's description replaced by text, the row saved with Enter.
    const auto editDescription = [](fis *w, int row, const QString &text) {
        key(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i)
            key(Qt::Key_Down);
        ASSERT_EQ(w->dclist1->CurSat(), row);
        key(Qt::Key_Return); // the account cell
        key(Qt::Key_Return);
        key(Qt::Key_Return); // past the BA/BS note
        w->dclist1->Text1()->selectAll();
        type(text);
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Return);
    };

    fis *w = open(u"3"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->voucherOpen());
    ASSERT_EQ(w->dclist1->ListCount(), 4);
    otherCommits({u"INSERT INTO fistra (kod, fisno, ba, oto, mik, tutar, sira, aciklama, refer, yenino, babs) "
                  u"VALUES ('600', 3, 1, 255, 0, 200000, 4, 'satış', 'Y1', 3, ''), "
                  u"('100-01', 3, 0, 255, 0, 200000, 5, 'kasa', 'Y2', 3, '')"_s,
                  u"UPDATE fisgen SET borc = borc + 200000, alacak = alacak + 200000 WHERE fisno = 3"_s});
    QString before = DatabaseSnapshot(*gDatabase);
    dialogs.clear();
    editDescription(w, 0, u"peşin"_s);
    EXPECT_EQ(dialogs.texts(), QStringList{kRefusedAsStale});
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    // The window shows the five stored lines under their totals.
    EXPECT_EQ(w->dclist1->ListCount(), 6);
    EXPECT_EQ(w->Label8->text(), u"30.00"_s);
    EXPECT_EQ(w->Label9->text(), u"30.00"_s);

    // The other copy sets the note of the line of 320.
    otherCommits({u"UPDATE fistra SET babs = 'FATURA 12' WHERE fisno = 3 AND kod = '320'"_s});
    before = DatabaseSnapshot(*gDatabase);
    dialogs.clear();
    editDescription(w, 1, u"senet"_s);
    EXPECT_EQ(dialogs.texts(), QStringList{kRefusedAsStale});
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    w->dclist1->ChngSat(1);
    EXPECT_EQ(w->dclist1->TextByName(u"babs"_s), u"FATURA 12"_s);

    // Edited again over what is shown now, the line goes in with the note.
    dialogs.clear();
    editDescription(w, 1, u"senet"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    RecordsetHandle r;
    ASSERT_TRUE(TryOpenRecordset(gDatabase, r,
                                 u"SELECT aciklama, babs FROM fistra WHERE fisno = 3 AND kod = '320'"_s));
    EXPECT_EQ(ReadField(r, u"aciklama"_s).toText(), u"senet"_s);
    EXPECT_EQ(ReadField(r, u"babs"_s).toText(), u"FATURA 12"_s);
    EXPECT_EQ(lines().size(), 5);
    EXPECT_EQ(headers(), QStringList{u"3 30.00 30.00 ALI"_s});
    w->close();
    QCoreApplication::processEvents();
}

// A save refused because another computer changed the voucher used to
// show the voucher as stored and drop what was typed. The voucher as
// stored now is shown and what was typed stays where it was typed,
// unsaved: a new row, the cells typed over a stored line (a note the other
// computer set on that line stays), the description and the password. The
// next save writes it over the voucher as shown; nothing is written before.
TEST_F(FisTest, RegressionARefusedSaveKeepsWhatWasTypedUntilTheNextSave)
{
    ASSERT_NO_FATAL_FAILURE(storeVoucherThreeBesideAnotherCopy());
    // What the current row's cell of column key shows, and its buffer.
    const auto shown = [](fis *w, const QString &key) {
        const int col = w->dclist1->model().findColumn(key);
        return w->dclist1->boxPicture(col).rows.at(size_t(w->dclist1->windowRow())).text;
    };
    const auto descriptionBox = [](fis *w) {
        key(Qt::Key_A, Qt::ControlModifier);
        const QString text = w->Text1->text();
        key(Qt::Key_Escape);
        return text;
    };

    fis *w = open(u"3"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->voucherOpen());

    // A description and a new row; the other computer adds two lines.
    key(Qt::Key_A, Qt::ControlModifier);
    w->Text1->selectAll();
    type(u"peşin satış"_s);
    key(Qt::Key_Return);
    key(Qt::Key_End, Qt::ControlModifier);
    typeUpToDebit(u"600"_s, u"yeni"_s, QString());
    key(Qt::Key_Return);
    type(u"5"_s);
    otherCommits({u"INSERT INTO fistra (kod, fisno, ba, oto, mik, tutar, sira, aciklama, refer, yenino, babs) "
                  u"VALUES ('600', 3, 1, 255, 0, 200000, 4, 'satış', 'Y1', 3, ''), "
                  u"('100-01', 3, 0, 255, 0, 200000, 5, 'kasa', 'Y2', 3, '')"_s,
                  u"UPDATE fisgen SET borc = borc + 200000, alacak = alacak + 200000 WHERE fisno = 3"_s});
    QString before = DatabaseSnapshot(*gDatabase);
    dialogs.clear();
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{kRefusedAsStale});
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    // The five stored lines, and the typed row on the row after them.
    EXPECT_EQ(w->dclist1->ListCount(), 6);
    EXPECT_EQ(w->Label8->text(), u"30.00"_s);
    EXPECT_EQ(w->dclist1->CurSat(), 5);
    EXPECT_EQ(w->dclist1->TextByName(u"kod"_s), u"600"_s);
    EXPECT_EQ(w->dclist1->TextByName(u"aciklama"_s), u"yeni"_s);
    EXPECT_EQ(shown(w, u"kod"_s), u"600"_s);
    EXPECT_EQ(shown(w, u"aciklama"_s), u"yeni"_s);
    EXPECT_EQ(w->windowTitle(), u"Yevmiye Kayıtları (peşin satış)"_s);
    EXPECT_EQ(descriptionBox(w), u"peşin satış"_s);
    EXPECT_EQ(ReadVoucherHeader(3)->description, u"kira"_s);
    // Saved again, the row and the description go in beside the other
    // computer's lines.
    saveTheRowWithoutAMessage();
    EXPECT_EQ(storedLine(u"aciklama = 'yeni'"_s), u"yeni||5.00"_s);
    EXPECT_EQ(lines().size(), 6);
    EXPECT_EQ(headers(), QStringList{u"3 30.00 35.00 ALI"_s});
    EXPECT_EQ(ReadVoucherHeader(3)->description, u"peşin satış"_s);
    EXPECT_EQ(w->dclist1->CurSat(), 6); // on to the next row

    // The description typed over the line of 320, while the other
    // computer sets that line's note.
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_Down);
    ASSERT_EQ(w->dclist1->CurSat(), 1);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Return);
    w->dclist1->Text1()->selectAll();
    type(u"senet"_s);
    otherCommits({u"UPDATE fistra SET babs = 'FATURA 12' WHERE fisno = 3 AND kod = '320'"_s});
    before = DatabaseSnapshot(*gDatabase);
    dialogs.clear();
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{kRefusedAsStale});
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_EQ(w->dclist1->CurSat(), 1);
    EXPECT_EQ(w->dclist1->TextByName(u"aciklama"_s), u"senet"_s);
    EXPECT_EQ(w->dclist1->TextByName(u"babs"_s), u"FATURA 12"_s);
    EXPECT_EQ(shown(w, u"aciklama"_s), u"senet"_s);
    EXPECT_EQ(shown(w, u"babs"_s), u"FATURA 12"_s);
    saveTheRowWithoutAMessage();
    EXPECT_EQ(storedLine(u"kod = '320'"_s), u"senet|FATURA 12|6.00"_s);

    // A description and a password, refused at F5, written by the next F5.
    key(Qt::Key_A, Qt::ControlModifier);
    w->Text1->selectAll();
    type(u"kira mart"_s);
    key(Qt::Key_Return);
    onNextModal([&](QWidget *prompt) {
        auto *box = prompt->findChild<QLineEdit *>(u"Text1"_s);
        QTest::keyClicks(box, u"Yeni1"_s);
        QTest::keyClick(box, Qt::Key_Return);
    });
    key(Qt::Key_P, Qt::ControlModifier);
    otherCommits({u"UPDATE fistra SET babs = 'FATURA 13' WHERE fisno = 3 AND kod = '100-01'"_s});
    before = DatabaseSnapshot(*gDatabase);
    dialogs.clear();
    key(Qt::Key_F5);
    EXPECT_EQ(dialogs.texts(), QStringList{kRefusedAsStale});
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    ASSERT_TRUE(w->voucherOpen());
    EXPECT_EQ(w->windowTitle(), u"Yevmiye Kayıtları (kira mart)"_s);
    EXPECT_EQ(descriptionBox(w), u"kira mart"_s);
    dialogs.clear();
    dialogs.answer(vbYes); // the voucher does not balance
    key(Qt::Key_F5);
    EXPECT_FALSE(w->voucherOpen());
    const std::optional<VoucherHeader> h = ReadVoucherHeader(3);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->description, u"kira mart"_s);
    EXPECT_TRUE(VoucherPasswordMatches(h->password, u"Yeni1"_s));
    EXPECT_EQ(storedLine(u"kod = '100-01' AND aciklama = 'kasa'"_s), u"kasa|FATURA 13|20.00"_s);
    w->close();
    QCoreApplication::processEvents();
}

// The same refusal as a user meets it, with the real message box: the
// focus leaves the grid for the box and comes back after "Tamam". From
// then on the row shows, on the screen, what the next save writes: the
// description typed over a stored line (beside the note another computer
// set on it), and a new row typed in full, with its account in the
// account panel; so does a row whose write failed. The window's backing
// store is compared with a fresh rendering of the grid, so a cell painted
// and not brought to the screen counts as well as a cell painted wrong.
TEST_F(FisTest, RegressionARefusedOrFailedSaveShowsWhatWasTypedOnceTheMessageIsAnswered)
{
    ASSERT_NO_FATAL_FAILURE(storeVoucherThreeBesideAnotherCopy());
    ASSERT_TRUE(LoadColorScheme()); // the grid's colours, as the program has them
    fis *w = open(u"3"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->voucherOpen());

    // Finishes the row with Enter; the message box that tells why it was
    // not saved is answered with Enter. Then the window is active again,
    // painted.
    const auto finishUnsaved = [&](int enters, const QString &message) {
        EXPECT_EQ(AnswerTheRealMessageBox(w, w->dclist1, [&] {
                      for (int i = 0; i < enters; ++i)
                          key(Qt::Key_Return);
                  }),
                  message);
        EXPECT_TRUE(w->dclist1->hasFocus());
    };
    // The text the current row shows in the cell of column key, once the
    // screen (the window's backing store) is seen to hold every column
    // box as the grid paints it now.
    const auto onScreen = [&](const QString &key) {
        const QImage screen = w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = w->dclist1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint at = w->dclist1->mapTo(w, QPoint(0, 0));
        for (int i = 0; i < w->dclist1->columnBoxCount(); ++i) {
            const QRect box = w->dclist1->columnBoxRect(i).intersected(w->dclist1->rect());
            EXPECT_EQ(screen.copy(box.translated(at)), fresh.copy(box)) << "column box " << i;
        }
        const int col = w->dclist1->model().findColumn(key);
        return w->dclist1->boxPicture(col).rows.at(size_t(w->dclist1->windowRow())).visibleText();
    };

    // " C1" added to the first line's description while the other copy
    // sets that line's note.
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_Return); // the account cell
    key(Qt::Key_Return);
    key(Qt::Key_Return); // past the note
    key(Qt::Key_End);
    type(u" C1"_s);
    otherCommits({u"UPDATE fistra SET babs = 'FATURA 12' WHERE fisno = 3 AND kod = '100-01'"_s});
    QString before = DatabaseSnapshot(*gDatabase);
    finishUnsaved(3, kRefusedAsStale);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_EQ(w->dclist1->CurSat(), 0);
    EXPECT_EQ(onScreen(u"aciklama"_s), u"satır 1 C1"_s);
    EXPECT_EQ(onScreen(u"babs"_s), u"FATURA 12"_s);
    EXPECT_EQ(onScreen(u"kod"_s), u"100-01"_s);
    // Saved as shown, the text goes in once.
    saveTheRowWithoutAMessage();
    EXPECT_EQ(storedLine(u"kod = '100-01'"_s), u"satır 1 C1|FATURA 12|10.00"_s);

    // A new row typed in full while the other copy adds a line.
    key(Qt::Key_End, Qt::ControlModifier);
    typeUpToDebit(u"600"_s, u"yeni"_s, QString());
    key(Qt::Key_Return);
    type(u"5"_s);
    otherCommits({u"INSERT INTO fistra (kod, fisno, ba, oto, mik, tutar, sira, aciklama, refer, yenino, babs) "
                  u"VALUES ('120', 3, 0, 255, 0, 0, 4, 'sıfır', 'Y1', 3, '')"_s});
    before = DatabaseSnapshot(*gDatabase);
    finishUnsaved(1, kRefusedAsStale);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_EQ(w->dclist1->CurSat(), 4);
    EXPECT_EQ(onScreen(u"kod"_s), u"600"_s);
    EXPECT_EQ(onScreen(u"aciklama"_s), u"yeni"_s);
    EXPECT_EQ(onScreen(u"alacak"_s), u"5.00"_s);
    EXPECT_EQ(w->Label3->text() + u'|' + w->Label4->text(), u"600|HESAP 600"_s); // the account panel
    saveTheRowWithoutAMessage();
    EXPECT_EQ(storedLine(u"aciklama = 'yeni'"_s), u"yeni||5.00"_s);
    EXPECT_EQ(lines().size(), 5);

    // A new row whose write fails.
    typeUpToDebit(u"320"_s, u"sonra"_s, QString());
    key(Qt::Key_Return);
    type(u"7"_s);
    before = DatabaseSnapshot(*gDatabase);
    {
        FailNthWrite fail(1);
        finishUnsaved(1, u"Hareket Güncellenemiyor.."_s);
    }
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_EQ(w->dclist1->CurSat(), 5);
    EXPECT_EQ(onScreen(u"kod"_s), u"320"_s);
    EXPECT_EQ(onScreen(u"aciklama"_s), u"sonra"_s);
    EXPECT_EQ(onScreen(u"alacak"_s), u"7.00"_s);
    EXPECT_EQ(w->Label3->text() + u'|' + w->Label4->text(), u"320|HESAP 320"_s);
    for (int i = 0; i < 6; ++i)
        key(Qt::Key_Return);
    EXPECT_EQ(storedLine(u"aciklama = 'sonra'"_s), u"sonra||7.00"_s);
    w->close();
    QCoreApplication::processEvents();
}

TEST_F(FisTest, AVoucherOpensWithItsHeaderAndLinesFromOneCommittedState)
{
    storeVoucher(2, QDate(2024, 3, 15), 0, QString(), {{u"100-01"_s, 10, 0}, {u"320"_s, 0, 10}});
    // Another computer adds a pair of lines and names the voucher anew in
    // one unit of work; undo takes both back.
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    const auto change = [](db::Database &d) {
        return d.execute(u"INSERT INTO fistra (fisno, kod, ba, tutar, sira, oto, aciklama) VALUES "
                         "(2, '600', 1, 50000, 3, 255, 'x'), (2, '100-01', 0, 50000, 4, 255, 'x')"_s)
               && d.execute(u"UPDATE fisgen SET ack = 'yeni', borc = 150000, alacak = 150000 WHERE fisno = 2"_s);
    };
    const auto undo = [](db::Database &d) {
        return d.execute(u"DELETE FROM fistra WHERE fisno = 2 AND sira > 2"_s)
               && d.execute(u"UPDATE fisgen SET ack = 'kira', borc = 100000, alacak = 100000 WHERE fisno = 2"_s);
    };
    // Opens voucher 2 and answers its caption, every row of the grid and
    // the totals; beforeClosing is given them before the window closes.
    const auto shown = [this](const std::function<void(const QString &)> &beforeClosing) {
        fis *w = open(u"2"_s);
        QCoreApplication::processEvents();
        QString text = u"(kapandı)"_s;
        if (w) {
            text = w->windowTitle() + u'|' + w->Label8->text() + u'|' + w->Label9->text();
            for (int16_t r = 0; r + 1 < w->dclist1->ListCount(); ++r)
                text += u"|%1 %2 %3"_s.arg(w->dclist1->CaptionByName(r, u"kod"_s).toText(),
                                            w->dclist1->CaptionByName(r, u"borc"_s).toText(),
                                            w->dclist1->CaptionByName(r, u"alacak"_s).toText());
        }
        beforeClosing(text);
        if (w)
            w->close();
        QCoreApplication::processEvents();
        return text;
    };
    const auto nothing = [](const QString &) {};
    const QString before = shown(nothing);
    ASSERT_TRUE(other.commit(change));
    const QString after = shown(nothing);
    ASSERT_TRUE(other.commit(undo));
    ASSERT_NE(before, after);
    EXPECT_EQ(before, u"Yevmiye Kayıtları (kira)|10.00|10.00|100-01 10 0|320 0 10"_s);
    EXPECT_EQ(after, u"Yevmiye Kayıtları (yeni)|15.00|15.00|100-01 10 0|320 0 10|600 0 5|100-01 5 0"_s);

    // A commit after each statement of the opening in turn. A window that
    // shows the voucher as before has the commit undone before it closes,
    // one that shows it as after, once it closed: closing then finds the
    // voucher as it was shown.
    other.commitAfterStatement(10000, change);
    (void)shown([&](const QString &) { other.stop(); });
    const int statements = other.statements();
    ASSERT_GT(statements, 2);
    dialogs.clear();
    for (int n = 1; n <= statements; ++n) {
        SCOPED_TRACE(n);
        other.commitAfterStatement(n, change);
        const QString text = shown([&](const QString &text) {
            other.stop();
            if (other.fired() && text == before) {
                ASSERT_TRUE(other.commit(undo));
            }
        });
        EXPECT_TRUE(text == before || text == after) << text.toStdString();
        if (other.fired() && text == after) {
            ASSERT_TRUE(other.commit(undo));
        }
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();

    // Records that never hold still: the last reading holds the file's
    // read lock, and the voucher opens as one committed state. Before it
    // closes the file is brought back to the state shown.
    other.commitAlternatelyAfterEveryStatement(change, undo);
    const QString text = shown([&](const QString &text) {
        other.stop();
        const bool changed = other.commits() % 2 == 1;
        if (changed && text == before) {
            ASSERT_TRUE(other.commit(undo));
        } else if (!changed && text == after) {
            ASSERT_TRUE(other.commit(change));
        }
    });
    EXPECT_GT(other.blocked(), 0);
    EXPECT_TRUE(text == before || text == after) << text.toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(FisTest, AVoucherLargerThanTheGridIsToldAndItsSheetTakesEveryLine)
{
    // 32,760 lines: eight more than the grid holds.
    storeVoucher(2, QDate(2024, 3, 15), 0, QString(), {{u"100-01"_s, 10, 0}, {u"320"_s, 0, 10}});
    ASSERT_TRUE(TryExecuteSql(
        gDatabase,
        u"WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 32760) "
        "INSERT INTO fistra (fisno, kod, ba, tutar, sira, oto, aciklama, refer) "
        "SELECT 2, '600', i % 2, 10000, i, 255, 'satır ' || i, 'R' || i FROM n"_s));
    dialogs.clear();
    fis *w = open(u"2"_s);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->voucherOpen());
    EXPECT_EQ(dialogs.texts(),
              QStringList{u"Liste en fazla 32,752 satır alabilir; 8 satır listede gösterilmiyor."_s});
    const VoucherControlSheet sheet = w->controlSheet();
    ASSERT_EQ(sheet.rows.size(), 32760u);
    EXPECT_EQ(sheet.rows.front().account, u"100-01"_s);
    EXPECT_EQ(sheet.rows.back().description, u"satır 32760"_s);
    EXPECT_EQ(sheet.rows.back().debit, u"1"_s);
}

TEST_F(FisTest, AFailedLineWriteSaysSoAndLeavesTheTotals)
{
    fis *w = open();
    enterGrid(w);
    typeRow(u"10001"_s, u"Kira"_s, u"100"_s, QString());
    const QString before = DatabaseSnapshot(*gDatabase);
    dialogs.clear();
    {
        FailNthWrite guard(1);
        typeRow(u"320"_s, QString(), QString(), u"60"_s);
    }
    EXPECT_EQ(dialogs.texts(), QStringList{u"Hareket Güncellenemiyor.."_s});
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_EQ(w->Label9->text(), QString());
    EXPECT_EQ(w->Label8->text(), u"100.00"_s);
    // The same row saved again counts once.
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(headers(), QStringList{u"1 100.00 60.00 ALI"_s});
    EXPECT_EQ(w->Label9->text(), u"60.00"_s);
}

// Another computer reads a big book under the file's read lock for
// longer than a save used to wait for it (5 s): the line waits, with the
// wait cursor until the window is back in its event loop, and goes in.
TEST_F(FisTest, RegressionALineSavedBehindALongBookReadWaitsWithTheWaitCursorAndGoesIn)
{
    fis *w = open();
    enterGrid(w);
    typeRow(u"10001"_s, u"Kira"_s, u"100"_s, QString());
    const std::shared_ptr<db::Database> reader = db::Database::open(gDatabase->path());
    ASSERT_TRUE(reader && reader->beginLockedRead());
    std::thread book([&reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5500));
        reader->endLockedRead();
    });
    dialogs.clear();
    typeUpToDebit(u"320"_s, QString(), QString());
    key(Qt::Key_Return);
    type(u"100"_s);
    QElapsedTimer waited;
    waited.start();
    QTest::keyClick(target(), Qt::Key_Return); // the save; no turn of the event loop after it
    const qint64 ms = waited.elapsed();
    const QCursor *cursor = QGuiApplication::overrideCursor();
    const bool waitCursorShown = cursor && cursor->shape() == Qt::WaitCursor;
    book.join();
    QCoreApplication::processEvents();
    EXPECT_GE(ms, 5000);
    EXPECT_TRUE(waitCursorShown);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    const QStringList stored = lines();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_TRUE(stored[1].startsWith(u"1 320 1 100.00 2 "_s)) << stored[1].toStdString();
    EXPECT_EQ(headers(), QStringList{u"1 100.00 100.00 ALI"_s});
}

// The other computer holds the file past the save's whole wait (shortened
// here): the save fails saying that the file is in use on another
// computer, nothing is written, and the typed line stays in its row; once
// the file is free the same row is saved with Enter.
TEST_F(FisTest, RegressionALineSavedBehindAReadPastTheWaitSaysTheFileIsInUseAndKeepsTheLine)
{
    db::testing::setBusyTimeout(300);
    resetCompanySession();
    const CompanyOpenResult opened = OpenCompanyDatabase();
    db::testing::setBusyTimeout(0);
    ASSERT_EQ(opened, CompanyOpenResult::Open);
    gFiscalYear = 2024;
    gUserName = u"ALI"_s;
    fis *w = open();
    enterGrid(w);
    typeRow(u"10001"_s, u"Kira"_s, u"100"_s, QString());
    const QString before = DatabaseSnapshot(*gDatabase);
    const std::shared_ptr<db::Database> reader = db::Database::open(gDatabase->path());
    ASSERT_TRUE(reader && reader->beginLockedRead());
    dialogs.clear();
    typeRow(u"320"_s, QString(), QString(), u"60"_s);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Hareket Güncellenemiyor..\nVeri Dosyası Başka Bir "
                                           "Bilgisayarda Kullanılıyor. Biraz sonra yeniden deneyin."_s});
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    reader->endLockedRead();
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    saveTheRowWithoutAMessage();
    EXPECT_EQ(headers(), QStringList{u"1 100.00 60.00 ALI"_s});
    EXPECT_EQ(w->Label9->text(), u"60.00"_s);
}

TEST_F(FisTest, TwoWindowsOnOneNewNumberKeepTheirLinesApart)
{
    fis *a = nullptr, *b = nullptr;
    ASSERT_NO_FATAL_FAILURE(twoWindowsOnTheProposedNumber(u"1"_s, &a, &b));

    QApplication::setActiveWindow(a);
    ASSERT_TRUE(QTest::qWaitForWindowActive(a));
    a->dclist1->setFocus();
    typeRow(u"10001"_s, u"a"_s, u"100"_s, QString());
    QApplication::setActiveWindow(b);
    ASSERT_TRUE(QTest::qWaitForWindowActive(b));
    b->dclist1->setFocus();
    typeRow(u"120"_s, u"b"_s, u"70"_s, QString());
    EXPECT_EQ(dialogs.texts(),
              QStringList{u"1 Numaralı Fiş Başka Bir Pencereden Kaydedildi.\nFişiniz 2 Numarası İle Kaydedildi."_s});
    EXPECT_EQ(b->TextBox1->text(), u"2"_s);
    EXPECT_EQ(a->voucher().number, 1);
    EXPECT_EQ(b->voucher().number, 2);
    EXPECT_EQ(lines(), (QStringList{u"1 100-01 0 100.00 1 255 a"_s, u"2 120 0 70.00 1 255 b"_s}));
    EXPECT_EQ(headers(), (QStringList{u"1 100.00 0.00 ALI"_s, u"2 70.00 0.00 ALI"_s}));
}

// The first window only proposed 7 and shows nothing of what the second
// saved under it: F7 there deletes nothing and shows voucher 7 as stored.
TEST_F(FisTest, RegressionF7OnANewVoucherLeavesTheVoucherAnotherWindowSavedUnderItsNumber)
{
    storeVoucher(6, QDate(2024, 3, 15), 0, QString(), {{u"100-01"_s, 10, 0}, {u"320"_s, 0, 10}});
    fis *a = nullptr, *b = nullptr;
    ASSERT_NO_FATAL_FAILURE(twoWindowsOnTheProposedNumber(u"7"_s, &a, &b));
    typeRow(u"10001"_s, u"kasa"_s, u"100"_s, QString());
    typeRow(u"600"_s, u"satış"_s, QString(), u"100"_s);
    ASSERT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    const QStringList voucherSeven{u"7 100-01 0 100.00 1 255 kasa"_s, u"7 600 1 100.00 2 255 satış"_s};
    const QString before = DatabaseSnapshot(*gDatabase);

    QApplication::setActiveWindow(a);
    ASSERT_TRUE(QTest::qWaitForWindowActive(a));
    a->dclist1->setFocus();
    current = a;
    dialogs.answer(vbYes);
    key(Qt::Key_F7);
    EXPECT_EQ(dialogs.texts(), (QStringList{u"Bu Fiş Tamamen Silinecek. Eminmisiniz ?"_s,
                                            u"Fiş Başka Bir Bilgisayarda Değiştirilmiş, Silinmedi.\n"
                                            u"Fişin Güncel Hali Ekrana Getirildi."_s}));
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_EQ(lines().mid(2), voucherSeven);
    EXPECT_EQ(headers().value(1), u"7 100.00 100.00 ALI"_s);
    // The first window now shows voucher 7 as stored; the second still
    // holds it too.
    EXPECT_TRUE(a->voucherOpen());
    EXPECT_TRUE(a->voucher().claimed);
    EXPECT_EQ(a->dclist1->CaptionByName(0, u"kod"_s).toText(), u"100-01"_s);
    EXPECT_EQ(a->dclist1->CaptionByName(1, u"kod"_s).toText(), u"600"_s);
    EXPECT_TRUE(b->voucherOpen());
    EXPECT_EQ(b->voucher().number, 7);
}

// A line whose side another program stored as 256 shows in the credit
// column, as the totals under the grid count it, and saving its row keeps
// it a credit line.
TEST_F(FisTest, RegressionASideOf256ShowsAndStaysOnTheCreditSide)
{
    storeVoucher(1, QDate(2024, 3, 15), 0, QString(),
                 {{u"100-01"_s, 100, 0}, {u"320"_s, 0, 60}, {u"600"_s, 0, 40}});
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE fistra SET ba = 256 WHERE kod = '600'"_s));
    fis *w = open(u"1"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->voucherOpen());
    EXPECT_EQ(w->dclist1->CaptionByName(2, u"kod"_s).toText(), u"600"_s);
    EXPECT_EQ(w->dclist1->CaptionByName(2, u"borc"_s).toText(), u"0"_s);
    EXPECT_EQ(w->dclist1->CaptionByName(2, u"alacak"_s).toText(), u"40"_s);
    EXPECT_EQ(w->Label8->text(), u"100.00"_s);
    EXPECT_EQ(w->Label9->text(), u"100.00"_s);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    saveTheRowWithoutAMessage();
    EXPECT_EQ(lines().value(2), u"1 600 1 40.00 3 255 satır 3"_s);
    EXPECT_EQ(headers(), QStringList{u"1 100.00 100.00 ALI"_s});
}

TEST_F(FisTest, TwoWindowsOpenAtOnceEachWithItsOwnVoucher)
{
    storeVoucher(1, QDate(2024, 3, 15), 0, QString(), {{u"100-01"_s, 10, 0}, {u"320"_s, 0, 10}});
    storeVoucher(2, QDate(2024, 3, 15), 0, QString(),
                 {{u"100-02"_s, 25, 0}, {u"600"_s, 0, 20}, {u"320"_s, 0, 5}});
    auto *first = qobject_cast<fis *>(ShowChildWindow(u"fis"_s, nullptr, u"1"_s));
    auto *second = qobject_cast<fis *>(ShowChildWindow(u"fis"_s, nullptr, u"2"_s));
    ASSERT_TRUE(first && second);
    windows << first << second;
    EXPECT_NE(first, second);
    for (int i = 0; i < 20 && !(first->voucherOpen() && second->voucherOpen()); ++i) {
        first->dclist1->setFocus();
        QTest::qWait(5);
        second->dclist1->setFocus();
        QTest::qWait(5);
    }
    ASSERT_TRUE(first->voucherOpen());
    ASSERT_TRUE(second->voucherOpen());
    EXPECT_EQ(LoadedWindows().size(), 2);
    EXPECT_EQ(LoadedWindow(u"fis"_s), second);
    EXPECT_EQ(first->dclist1->ListCount(), 3);
    EXPECT_EQ(second->dclist1->ListCount(), 4);
    EXPECT_EQ(first->Label8->text(), u"10.00"_s);
    EXPECT_EQ(second->Label8->text(), u"25.00"_s);
    EXPECT_EQ(second->dclist1->CaptionByName(1, u"kod"_s).toText(), u"600"_s);
}

TEST_F(FisTest, CtrlKFillsTheCashLineThatBalancesTheVoucher)
{
    storeVoucher(1, QDate(2024, 3, 15), 0, QString(), {{u"100-01"_s, 1000, 0}, {u"320"_s, 0, 250}});
    fis *w = open(u"1"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->voucherOpen());
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_EQ(w->dclist1->CurSat(), 2);
    key(Qt::Key_Return);
    key(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(w->dclist1->TextByName(u"kod"_s), u"100"_s);
    EXPECT_EQ(w->dclist1->TextByName(u"alacak"_s), u"750"_s);
    EXPECT_EQ(w->dclist1->TextByName(u"borc"_s), QString());
    EXPECT_EQ(w->dclist1->TextByName(u"aciklama"_s), u"Tediyeler Toplamı"_s);
    // Nothing is written until the row is finished.
    EXPECT_EQ(lines().size(), 2);
}

// Ctrl+B closes the account's balance. 100-01's lines hold amounts another
// program's arithmetic left with half a ten-thousandth, a debit of
// 88.48195 and a credit of 22.79045, a balance of 65.6915: its debit and
// credit were each summed and rounded apart (88.4820 and 22.7904) and then
// subtracted, so Ctrl+B put a credit of 65.6916 into the row and the
// account shown as its balance 65.6916. The balance is read once.
TEST_F(FisTest, RegressionCtrlBClosesTheBalanceReadOnce)
{
    gAmountDecimals = 4;
    storeVoucher(1, QDate(2024, 3, 15), 0, QString(), {{u"100-01"_s, 88, 0}, {u"320"_s, 0, 88}});
    storeVoucher(2, QDate(2024, 3, 15), 0, QString(), {{u"320"_s, 22, 0}, {u"100-01"_s, 0, 22}});
    LeaveAmounts(1, {{u"100-01"_s, u"884819.5"_s}, {u"320"_s, u"884819.5"_s}}, u"884819.5"_s, u"884819.5"_s);
    LeaveAmounts(2, {{u"320"_s, u"227904.5"_s}, {u"100-01"_s, u"227904.5"_s}}, u"227904.5"_s, u"227904.5"_s);
    fis *w = open();
    enterGrid(w);
    ASSERT_TRUE(w->voucherOpen());
    typeUpToDebit(u"100-01"_s, u"kapat"_s, QString());
    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(w->dclist1->TextByName(u"alacak"_s), u"65.6915"_s);
    EXPECT_EQ(w->dclist1->TextByName(u"borc"_s), QString());
    EXPECT_EQ(w->Label7->text(), u"65.6915"_s);
    EXPECT_EQ(w->Label1[4]->text(), u"Bakiye (Borç)"_s);
}

TEST_F(FisTest, CtrlSSplitsTheVatAndTheVatLineFollowsTheRow)
{
    addVatRuleOf600({{u"kdv03"_s, u"191-03"_s}, {u"kdv04"_s, u"191-04"_s}}, true, {u"191-03"_s});

    const struct Case {
        const char *name;
        const char16_t *date;
        const char16_t *message;
        QStringList lines;
    } cases[] = {
        {"the month's VAT account in the chart", u"15.03.2024", u"",
         {u"1 600 0 100.00 1 255 mal"_s, u"1 191-03 0 18.00 2 255 mal"_s}},
        {"the month's VAT account missing", u"15.04.2024",
         u"Ayrılmış Kdv'yi Yazacak Hesap Bulunamadı\n191-04",
         {u"1 600 0 118.00 1 255 mal"_s}},
    };
    for (const Case &c : cases) {
        dialogs.clear();
        fis *w = open(QString(), QString::fromUtf16(c.date));
        enterGrid(w);
        ASSERT_TRUE(w->voucherOpen()) << c.name;
        typeUpToDebit(u"600"_s, u"mal"_s, u"118"_s);
        key(Qt::Key_S, Qt::ControlModifier);
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.texts(), *c.message ? QStringList{QString::fromUtf16(c.message)}
                                              : QStringList())
            << c.name;
        EXPECT_EQ(lines(), c.lines) << c.name;
        // Every header equals its lines.
        Currency debit, credit;
        ASSERT_TRUE(StoredVoucherSums(1, &debit, &credit));
        auto h = ReadVoucherHeader(1);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->debit, debit) << c.name;
        EXPECT_EQ(w->Label8->text(), debit.toText(2)) << c.name;
        dialogs.answer(vbYes);
        bool missing = false;
        OpenVoucherState v = w->voucher();
        w->close();
        QCoreApplication::processEvents();
        v.journal = 0;
        ASSERT_TRUE(DeleteWholeVoucher(v, &missing).saved());
    }
}

// The VAT line is shown under its row, as the save wrote it, without
// the voucher being read back: after a new last row and after a row in
// the middle, the rows below moving down; the row for the next line is
// current.
TEST_F(FisTest, TheVatLineShowsUnderItsRowAndTheRowForTheNextLineIsCurrent)
{
    addVatRuleOf600({{u"kdv03"_s, u"191-03"_s}}, true, {u"191-03"_s});
    const auto grid = [](fis *w) {
        QStringList rows;
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r)
            rows << (w->dclist1->Caption(r, 0).toText() + u' ' + w->dclist1->Caption(r, 3).toText() + u' '
                     + w->dclist1->Caption(r, 4).toText())
                        .trimmed();
        return rows;
    };
    fis *w = open();
    enterGrid(w);
    ASSERT_TRUE(w->voucherOpen());
    typeRow(u"10001"_s, u"a"_s, QString(), u"10"_s);
    typeUpToDebit(u"600"_s, u"mal"_s, u"118"_s);
    key(Qt::Key_S, Qt::ControlModifier);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(grid(w), (QStringList{u"100-01 0 10"_s, u"600 100 0"_s, u"191-03 18 0"_s, QString()}));
    EXPECT_EQ(w->dclist1->CurSat(), 3);
    EXPECT_EQ(w->Lsirano->text(), u"4"_s);
    EXPECT_EQ(w->Label8->text(), u"118.00"_s);
    EXPECT_EQ(w->Label9->text(), u"10.00"_s);

    // The row of 600 split again: its new VAT line comes under it.
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_Down);
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Return);
    key(Qt::Key_S, Qt::ControlModifier);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(grid(w), (QStringList{u"100-01 0 10"_s, u"600 84.75 0"_s, u"191-03 15.25 0"_s,
                                    u"191-03 18 0"_s, QString()}));
    EXPECT_EQ(w->dclist1->CurSat(), 4);
    EXPECT_EQ(w->Label8->text(), u"118.00"_s);
    EXPECT_EQ(headers(), QStringList{u"1 118.00 10.00 ALI"_s});
    std::vector<VoucherLine> stored;
    ASSERT_TRUE(ReadVoucherLines(1, stored));
    EXPECT_EQ(stored.size(), 4u);
    // Every row shown is a stored line with its reference.
    for (int16_t r = 0; r < 4; ++r) {
        const QString reference = w->dclist1->CaptionByName(r, u"refer"_s).toText();
        EXPECT_TRUE(std::any_of(stored.begin(), stored.end(),
                                [&](const VoucherLine &l) { return l.reference == reference; }))
            << r;
    }

    // A split row refused because another computer changed the voucher
    // keeps its split: saved again, the VAT line comes with it.
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + u"TEST/lomb.dat"_s));
    typeUpToDebit(u"600"_s, u"ikinci"_s, u"236"_s);
    key(Qt::Key_S, Qt::ControlModifier);
    key(Qt::Key_Return);
    ASSERT_TRUE(TryExecuteSql(other, u"UPDATE fistra SET babs = 'FATURA 9' WHERE fisno = 1 AND kod = '100-01'"_s));
    const QString before = DatabaseSnapshot(*gDatabase);
    dialogs.clear();
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{VoucherConflictMessage(VoucherWrite::ChangedElsewhere)});
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_EQ(w->dclist1->CurSat(), 4);
    EXPECT_EQ(w->dclist1->TextByName(u"aciklama"_s), u"ikinci"_s);
    saveTheRowWithoutAMessage();
    // The refusal showed the voucher as stored: the two VAT lines of one
    // order as the file lists them.
    QStringList shown = grid(w);
    std::sort(shown.begin() + 2, shown.begin() + 4);
    EXPECT_EQ(shown, (QStringList{u"100-01 0 10"_s, u"600 84.75 0"_s, u"191-03 15.25 0"_s, u"191-03 18 0"_s,
                                  u"600 200 0"_s, u"191-03 36 0"_s, QString()}));
    EXPECT_EQ(headers(), QStringList{u"1 354.00 10.00 ALI"_s});
    TryCloseDatabase(other);
}

// The amount being edited reached the VAT split and the VAT calculator
// through a double: a gross of sixteen digits split into lines whose sum
// was 12,345,678,901,234.5605, not the amount typed. It is now read
// exactly: the lines add up to the amount typed, and the calculator is
// handed that amount.
TEST_F(FisTest, RegressionTheVatSplitTakesTheTypedAmountExactly)
{
    addVatRuleOf600({{u"kdv03"_s, u"191-03"_s}}, true, {u"191-03"_s});
    standIn(u"kdvayr"_s);

    fis *w = open();
    enterGrid(w);
    ASSERT_TRUE(w->voucherOpen());
    typeUpToDebit(u"600"_s, u"mal"_s, u"12345678901234.56"_s);
    // Alt+S hands the amount to the calculator as typed.
    key(Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].window, u"kdvayr"_s);
    EXPECT_EQ(calls[0].parameter, u"12345678901234.56"_s);
    key(Qt::Key_S, Qt::ControlModifier);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    RecordsetHandle r;
    ASSERT_TRUE(TryOpenRecordset(gDatabase, r,
                                 u"SELECT kod, tutar FROM fistra WHERE fisno = 1 ORDER BY sira"_s));
    QStringList stored;
    for (bool on = !IsEof(r); on; on = TryMoveNext(r))
        stored << ReadField(r, u"kod"_s).toText() + u' ' + ReadField(r, u"tutar"_s).toCurrency().toText();
    EXPECT_EQ(stored, (QStringList{u"600 10462439746808.95"_s, u"191-03 1883239154425.61"_s}));
}

TEST_F(FisTest, ASplitIsDroppedWhenItsRowIsLeftUnsaved)
{
    addVatRuleOf600({{u"kdv01"_s, u"191"_s}}, false, {u"191"_s});
    fis *w = open();
    enterGrid(w);
    typeRow(u"10001"_s, u"a"_s, u"10"_s, QString());
    // The split on the second row, which is then left without saving.
    typeUpToDebit(u"600"_s, QString(), u"118"_s);
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w->dclist1->GetTextBox(), u"100.00"_s);
    while (w->dclist1->CurrentMode() == 2)
        key(Qt::Key_Escape);
    key(Qt::Key_Up);
    ASSERT_EQ(w->dclist1->CurSat(), 0);
    // The first row saved again gets no VAT line.
    for (int i = 0; i < 6; ++i)
        key(Qt::Key_Return);
    EXPECT_EQ(lines(), QStringList{u"1 100-01 0 10.00 1 255 a"_s});
    EXPECT_EQ(headers(), QStringList{u"1 10.00 0.00 ALI"_s});
}

TEST_F(FisTest, PictureOfAVoucherWithFiveLines)
{
    storeVoucher(1, QDate(2024, 3, 15), 0, QString(),
                 {{u"100-01"_s, 1500, 0}, {u"100-02"_s, 250, 0}, {u"120"_s, 1180, 0},
                  {u"600"_s, 0, 1000}, {u"320"_s, 0, 1930}});
    ASSERT_TRUE(LoadColorScheme());
    fis *w = open(u"1"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->voucherOpen());
    EXPECT_EQ(w->dclist1->ListCount(), 6);
    EXPECT_EQ(w->Label8->text(), u"2,930.00"_s);
    EXPECT_EQ(w->Label9->text(), u"2,930.00"_s);
    const QString file = QDir::currentPath() + u"/screenshot-fis.png"_s;
    const QImage shot = w->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(file));
    EXPECT_TRUE(QFile::exists(file));
}

// Deleted with the focus inside: the window stops following the focus in
// its own destructor, before QWidget's moves the focus.
TEST_F(FisTest, DeletedWithTheFocusInsideItsFocusHandlerIsGoneFirst)
{
    fis *w = open();
    ASSERT_NE(w, nullptr);
    w->TextBox2->setFocus();
    ASSERT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
    const FocusAtTeardown seen = deleteWithFocusInside(w);
    EXPECT_GT(seen.emissions, 0);
    EXPECT_FALSE(seen.windowStillFollowing);
}

} // namespace
