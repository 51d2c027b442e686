// The BA/BS code dialog babsno: the note read back when it opens, the
// account box left, the picker, the five checks of "Tamam" with their
// message and focus, the rewrite of tcno and ulke, the clipboard and the
// result string, Esc and "Vazgeç", a picture.
#include "declarations/babsno.h"

#include "BabsFixture.h"

#include "controls/xtext.h"
#include "core/CompanyParameters.h"
#include "declarations/BabsCode.h"
#include "shell/ShellState.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class BabsnoTest : public BabsTest {
protected:
    void SetUp() override
    {
        BabsTest::SetUp();
        addAccount(u"120"_s, u"ALICILAR"_s);
        addAccount(u"120-01"_s, u"YURT İÇİ ALICILAR"_s);
        addAccount(u"320-01-009"_s, u"YABANCI SATICI"_s, u"22222222221"_s);
        QApplication::clipboard()->setText(u"önceki"_s);
    }

    // Opens the dialog with note in the result string and runs driver in
    // it; answers the result string after it closed.
    QString run(const QString &note, const std::function<void(babsno *)> &driver)
    {
        gDialogResult = note;
        onNextModal([driver](QWidget *w) { driver(qobject_cast<babsno *>(w)); });
        EXPECT_TRUE(ShowModalWindow(u"babsno"_s, nullptr));
        return gDialogResult;
    }
    static void type(babsno *d, int box, const QString &text)
    {
        retype(d->xtext1[size_t(box)]->Text1(), text);
    }
    static void tamam(babsno *d) { QTest::mouseClick(d->Command1, Qt::LeftButton); }
    static QString account(const QString &kod, const QString &field)
    {
        QueryDefHandle q;
        RecordsetHandle rs;
        if (!OpenSqlRecordset(gDatabase, q, rs, u"SELECT * FROM hesplan WHERE kod = ?1"_s, {kod}))
            return u"(none)"_s;
        return ReadField(rs, field).toText();
    }
};

TEST_F(BabsnoTest, OpeningReadsTheNoteBack)
{
    const struct {
        const char *name;
        QString note;
        QString side, account, document, tax, name_, country, code;
    } cases[] = {
        {"BS code", u"S120-01-001     &A-123"_s, u"BS raporuna dahil"_s, u"120-01-001"_s,
         u"A-123"_s, u"1234567890"_s, u"ALICI A.Ş."_s, QString(), u"S120-01-001     &A-123"_s},
        {"BA code", u"A320-01-005     &F9"_s, u"BA raporuna dahil"_s, u"320-01-005"_s, u"F9"_s,
         u"5555555555"_s, u"SATICI LTD."_s, QString(), u"A320-01-005     &F9"_s},
        {"four characters", u"S1&2"_s, u"BS raporuna dahil"_s, {}, {}, {}, {}, {},
         u"S               &"_s},
        {"empty", QString(), u"BS raporuna dahil"_s, {}, {}, {}, {}, {}, u"S               &"_s},
        {"free note", u"FATURA"_s, u"BA raporuna dahil"_s, {}, {}, {}, {}, {},
         u"A               &"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool ran = false;
        const QString result = run(c.note, [&](babsno *d) {
            ran = true;
            ASSERT_TRUE(d);
            EXPECT_EQ(d->windowTitle(), u" BA/BS  sorgulaması"_s);
            EXPECT_EQ(d->ComboBox1->currentText(), c.side);
            EXPECT_EQ(d->xtext1[1]->Text().trimmed(), c.account);
            EXPECT_EQ(d->xtext1[3]->Text(), c.document);
            EXPECT_EQ(d->xtext1[2]->Text(), c.tax);
            EXPECT_EQ(d->Label2->text(), c.name_);
            EXPECT_EQ(d->xtext1[4]->Text(), c.country);
            EXPECT_EQ(d->xtext1[0]->Text(), c.code);
            EXPECT_FALSE(d->xtext1[0]->Enabled());
            EXPECT_TRUE(gDialogResult.isEmpty());
            QTest::keyClick(d->ComboBox1, Qt::Key_Escape);
        });
        EXPECT_TRUE(ran);
        EXPECT_EQ(result, QString());
    }
    EXPECT_EQ(QApplication::clipboard()->text(), u"önceki"_s);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

// Each check of "Tamam" in order: its message, the box that takes the
// focus, and nothing written.
TEST_F(BabsnoTest, TamamChecksInOrder)
{
    const struct {
        const char *name;
        QString account, tax, document, country;
        QString message;
        int focus; // index of the box
        QString taxAfter;
    } cases[] = {
        {"unknown account", u"120-09-999"_s, u"1234567890"_s, u"A1"_s, {},
         u"İlgili müşteri hesabı bulunamadı."_s, 1, u"1234567890"_s},
        {"account with sub-accounts", u"120-01"_s, u"1234567890"_s, u"A1"_s, {},
         u"Hesabın Alt Seviyeleri var\r\nMuavin hesap giriniz."_s, 1, u"1234567890"_s},
        {"9-character tax number", u"120-01-001"_s, u"123456789"_s, u"A1"_s, {},
         u"Müşteri Vergi veya TC. no hatalı"_s, 2, u"123456789"_s},
        {"no document", u"120-01-001"_s, u"1234567890"_s, u"  "_s, {},
         u"İlgili müşteriye ait evrak no girilmemiş"_s, 3, u"1234567890"_s},
        {"foreign without country", u"120-01-001"_s, u"22222222221"_s, u"A1"_s, u"DE"_s,
         u"Yabancı Müşterilerin ülke kodu girilmelidir."_s, 4, u"2222222222"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        const QString result = run(QString(), [&](babsno *d) {
            // Fill the boxes directly so leaving the account box does not
            // correct the unknown code; the checks read the boxes.
            d->xtext1[1]->Text(c.account);
            d->xtext1[2]->Text(c.tax);
            d->xtext1[3]->Text(c.document);
            d->xtext1[4]->Text(c.country);
            tamam(d);
            EXPECT_EQ(dialogs.texts(), QStringList{c.message});
            if (!dialogs.shown().isEmpty()) {
                EXPECT_EQ(dialogs.shown()[0].title, u"Tarvena"_s);
                EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
            }
            EXPECT_TRUE(d->isVisible());
            EXPECT_TRUE(d->xtext1[size_t(c.focus)]->isAncestorOf(QApplication::focusWidget()));
            EXPECT_EQ(d->xtext1[2]->Text(), c.taxAfter);
            QTest::mouseClick(d->Command2, Qt::LeftButton);
        });
        EXPECT_EQ(result, QString());
        EXPECT_EQ(account(u"120-01-001"_s, u"tcno"_s), u"1234567890"_s);
        EXPECT_EQ(account(u"120-01-001"_s, u"ulke"_s), QString());
    }
    EXPECT_EQ(QApplication::clipboard()->text(), u"önceki"_s);
}

// After every check passes the code goes to the clipboard and the result
// string; tcno and ulke are rewritten where they differ.
TEST_F(BabsnoTest, TamamAnswersTheCodeAndRewritesTheNumbers)
{
    const struct {
        const char *name;
        QString kod, tax, country;
        QString side; // typed by keys: "BS" or "BA"
        QString code, tcnoAfter, ulkeAfter;
    } cases[] = {
        {"numbers as stored", u"120-01-001"_s, u"1234567890"_s, QString(), u"BS"_s,
         u"S120-01-001     &FT-2026/15"_s, u"1234567890"_s, QString()},
        {"a new tax number", u"320-01-005"_s, u"98765432101"_s, QString(), u"BA"_s,
         u"A320-01-005     &FT-2026/15"_s, u"98765432101"_s, QString()},
        {"a foreign counterparty", u"320-01-009"_s, u"22222222221"_s, u"DEU"_s, u"BA"_s,
         u"A320-01-009     &FT-2026/15"_s, u"2222222222"_s, u"DEU"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        const QString result = run(QString(), [&](babsno *d) {
            d->ComboBox1->setFocus();
            if (c.side == u"BA"_s)
                QTest::keyClick(d->ComboBox1, Qt::Key_Down);
            QTest::keyClick(d->ComboBox1, Qt::Key_Return);
            EXPECT_TRUE(d->xtext1[1]->isAncestorOf(QApplication::focusWidget()));
            type(d, 1, c.kod);
            QTest::keyClick(d->xtext1[1]->Text1(), Qt::Key_Return); // leaves the box
            EXPECT_EQ(d->Label2->text(), account(c.kod, u"isim"_s));
            type(d, 2, c.tax);
            type(d, 3, u"FT-2026/15"_s);
            type(d, 4, c.country);
            tamam(d);
        });
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
        EXPECT_EQ(result, c.code);
        EXPECT_EQ(QApplication::clipboard()->text(), c.code);
        EXPECT_EQ(account(c.kod, u"tcno"_s), c.tcnoAfter);
        EXPECT_EQ(account(c.kod, u"ulke"_s), c.ulkeAfter);
    }
}

// Leaving the account box with an unknown code empties it and says so in
// the name label; a known code shows its record.
TEST_F(BabsnoTest, LeavingTheAccountBox)
{
    run(QString(), [&](babsno *d) {
        type(d, 1, u"120-09-999"_s);
        QTest::keyClick(d->xtext1[1]->Text1(), Qt::Key_Return);
        EXPECT_EQ(d->Label2->text(), u"Muavin Hesap Bulunamadı."_s);
        EXPECT_EQ(d->xtext1[1]->Text(), QString());
        type(d, 1, u"120.01.002"_s);
        QTest::keyClick(d->xtext1[1]->Text1(), Qt::Key_Return);
        EXPECT_EQ(d->xtext1[1]->Text(), u"120-01-002"_s);
        EXPECT_EQ(d->Label2->text(), u"İKİNCİ ALICI"_s);
        EXPECT_EQ(d->xtext1[2]->Text(), u"9876543210"_s);
        EXPECT_EQ(d->xtext1[0]->Text(), u"S120-01-002     &"_s);
        QTest::keyClick(d->xtext1[2]->Text1(), Qt::Key_Escape);
    });
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

// F2 in the account box opens the account picker; its answer replaces
// the box; "Vazgeç" afterwards answers the empty text.
TEST_F(BabsnoTest, PickerThenVazgecAnswersNothing)
{
    bool picked = false;
    const QString result = run(u"S120-01-001     &A-123"_s, [&](babsno *d) {
        d->xtext1[1]->Text1()->setFocus();
        RegisterWindow(u"Muhpen"_s, [&picked] {
            picked = true;
            gDialogResult = u"320-01-005"_s; // the picker's answer
            auto *stand = new QDialog;
            QTimer::singleShot(0, stand, &QDialog::accept);
            return stand;
        });
        QTest::keyClick(d->xtext1[1]->Text1(), Qt::Key_F2);
        EXPECT_TRUE(picked);
        EXPECT_EQ(d->xtext1[1]->Text(), u"320-01-005"_s);
        EXPECT_TRUE(d->xtext1[1]->isAncestorOf(d->focusWidget()));
        QTest::mouseClick(d->Command2, Qt::LeftButton);
    });
    EXPECT_EQ(result, QString());
    EXPECT_EQ(QApplication::clipboard()->text(), u"önceki"_s);
}

// The sub-account test takes the code as a plain prefix: with no level
// structure, "1_0" and "1%" are codes of their own and match only
// themselves; a query that cannot run refuses with its message.
TEST_F(BabsnoTest, SubAccountTestIsAPlainPrefix)
{
    gLevelStructure = u"0"_s;
    addAccount(u"1_0"_s, u"ALT ÇİZGİ"_s);
    addAccount(u"100"_s, u"YÜZ"_s);
    addAccount(u"110"_s, u"YÜZ ON"_s);
    addAccount(u"1%"_s, u"YÜZDE"_s);
    EXPECT_EQ(AccountsBeginningWith(gDatabase, u"1_0"_s), 1);
    EXPECT_EQ(AccountsBeginningWith(gDatabase, u"1%"_s), 1);
    EXPECT_EQ(AccountsBeginningWith(gDatabase, u"120-01"_s), 2);
    EXPECT_EQ(AccountsBeginningWith(gDatabase, u"120-01-001"_s), 1);
    EXPECT_EQ(AccountsBeginningWith(gDatabase, u"999"_s), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    const QString result = run(QString(), [&](babsno *d) {
        d->xtext1[1]->Text(u"1_0"_s);
        d->xtext1[2]->Text(u"1234567890"_s);
        d->xtext1[3]->Text(u"X1"_s);
        tamam(d);
    });
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(result, u"S1_0            &X1"_s);
    EXPECT_EQ(account(u"1_0"_s, u"tcno"_s), u"1234567890"_s);

    DatabaseHandle other;
    ASSERT_TRUE(TryCreateDatabase(other, tempDir() + u"bos.dat"_s));
    EXPECT_EQ(AccountsBeginningWith(other, u"120"_s), -1);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Sql Rapor Yaratılamıyor"_s});
    TryCloseDatabase(other);
}

TEST_F(BabsnoTest, Screenshot)
{
    run(u"S120-01-001     &A-123"_s, [&](babsno *d) {
        EXPECT_TRUE(d->grab().save(QDir::currentPath() + u"/screenshot-babsno.png"_s));
        QTest::keyClick(d->xtext1[1]->Text1(), Qt::Key_Escape);
    });
}

} // namespace
