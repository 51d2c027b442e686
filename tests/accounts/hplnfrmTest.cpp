// The account editor window hplnfrm, driven through its named controls
// with real keys: defaults of a new code, loading before saving, the
// parent by the account rules, deletions that are refused, a save over a
// record another computer changed, and a picture of the window.
#include "accounts/hplnfrm.h"

#include "controls/dclist.h"
#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class HplnfrmTest : public CompanyTest {
protected:
    void TearDown() override
    {
        delete w.data();
        CompanyTest::TearDown();
    }
    static void addAccount(const QString &kod, const QString &isim = QString(),
                           const QString &alt = QString())
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO hesplan (kod, isim, alt, tur, tip, calisma, babs) "
                                  "VALUES (?1, ?2, ?3, 'A', 'A', 'S', 2)"_s,
                                  {kod, isim, alt}));
    }
    static void addPosting(const QString &kod)
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO fistra (kod, refer, fisno, ba, tutar) "
                                  "VALUES (?1, ?2, 1, 0, 10000)"_s,
                                  {kod, u"REF"_s + kod}));
    }
    // One field of an account as stored; "(none)" when there is none.
    static QString stored(const QString &kod, const QString &field)
    {
        RecordsetHandle rs;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, rs,
                                     u"SELECT "_s + field + u" FROM hesplan WHERE kod = ?1"_s, {kod}));
        return IsEof(rs) ? u"(none)"_s : ReadField(rs, field).toText();
    }
    void open()
    {
        w = new hplnfrm;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->xtext1[0]->Text1()->setFocus();
        QCoreApplication::processEvents();
    }
    // Types text key by key; letters beyond ASCII as the key events a
    // Turkish keyboard sends.
    static void typeText(QWidget *target, const QString &text)
    {
        for (const QChar ch : text) {
            if (ch.unicode() < 128)
                QTest::keyClick(target, char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
        }
    }
    QLineEdit *box(int i) const { return w->xtext1[size_t(i)]->Text1(); }
    QString text(int i) const { return w->xtext1[size_t(i)]->Text(); }
    // Types text into the code field after selecting what it holds.
    void typeCode(const QString &code)
    {
        box(0)->setFocus();
        box(0)->selectAll();
        QTest::keyClick(box(0), Qt::Key_Delete);
        typeText(box(0), code);
    }
    // Types a code and leaves the field with Enter.
    void enterCode(const QString &code)
    {
        typeCode(code);
        QTest::keyClick(box(0), Qt::Key_Return);
    }
    void retype(int i, const QString &value)
    {
        box(i)->setFocus();
        box(i)->selectAll();
        QTest::keyClick(box(i), Qt::Key_Delete);
        typeText(box(i), value);
    }

    QPointer<hplnfrm> w;
};

TEST_F(HplnfrmTest, ANewCodeGetsItsDefaults)
{
    const struct {
        const char *typed, *code, *level, *nature, *side;
    } cases[] = {
        {"10001001", "100-01-001", "M", "A", "S"},
        {"32001", "320-01", "G", "A", "S"},
        {"60001001", "600-01-001", "M", "G", "S"},
        {"1000100123", "100-01-001", "M", "A", "S"},
        {"10", "10", "", "", ""},
    };
    addAccount(u"101"_s, u"ALINAN ÇEKLER"_s);
    open();
    for (const auto &c : cases) {
        // Another account first, so that the defaults replace its fields.
        enterCode(u"101"_s);
        ASSERT_EQ(text(1), u"ALINAN ÇEKLER"_s);
        enterCode(QString::fromLatin1(c.typed));
        EXPECT_EQ(text(0), QString::fromLatin1(c.code)) << c.typed;
        EXPECT_EQ(text(6), QString::fromLatin1(c.level)) << c.typed;
        EXPECT_EQ(text(4), QString::fromLatin1(c.nature)) << c.typed;
        EXPECT_EQ(text(5), QString::fromLatin1(c.side)) << c.typed;
        EXPECT_EQ(text(1), QString()) << c.typed;
        EXPECT_EQ(w->ComboBox1[0]->currentText(), u"Yok"_s) << c.typed;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HplnfrmTest, SavingStoresTheFieldsWithTheParentOfTheAccountRules)
{
    // No 100-01: the window's old rule took the greatest code below
    // 100-01-00 (100-00-009); the account rules take the longest prefix
    // that is an account.
    addAccount(u"100"_s, u"KASA"_s);
    addAccount(u"100-00-009"_s, u"ESKİ KASA"_s, u"100"_s);
    open();
    enterCode(u"10001005"_s);
    retype(1, u"Merkez Kasa"_s);
    retype(14, u"kadıköy"_s);
    retype(16, u"52"_s);
    QTest::keyClick(box(16), Qt::Key_F5);
    EXPECT_EQ(stored(u"100-01-005"_s, u"isim"_s), u"Merkez Kasa"_s);
    EXPECT_EQ(stored(u"100-01-005"_s, u"alt"_s), u"100"_s);
    EXPECT_EQ(stored(u"100-01-005"_s, u"tip"_s), u"M"_s);
    EXPECT_EQ(stored(u"100-01-005"_s, u"tur"_s), u"A"_s);
    EXPECT_EQ(stored(u"100-01-005"_s, u"calisma"_s), u"S"_s);
    EXPECT_EQ(stored(u"100-01-005"_s, u"grup"_s), u"10"_s);
    EXPECT_EQ(stored(u"100-01-005"_s, u"vd"_s), u"KADIKÖY"_s);
    EXPECT_EQ(stored(u"100-01-005"_s, u"ulke"_s), u"052"_s);
    EXPECT_EQ(stored(u"100-01-005"_s, u"babs"_s), u"0"_s);
    // The expense letter typed in small letters is the Latin capital.
    enterCode(u"770"_s);
    retype(1, u"Genel Yönetim Giderleri"_s);
    retype(4, u"i"_s);
    QTest::keyClick(box(4), Qt::Key_F5);
    EXPECT_EQ(stored(u"770"_s, u"tur"_s), u"I"_s);
    // An empty country field is stored as 000.
    enterCode(u"100"_s);
    EXPECT_EQ(text(1), u"KASA"_s);
    EXPECT_EQ(w->ComboBox1[0]->currentText(), u"BS"_s);
    QTest::keyClick(box(1), Qt::Key_F5);
    EXPECT_EQ(stored(u"100"_s, u"ulke"_s), u"000"_s);
    EXPECT_EQ(stored(u"100"_s, u"babs"_s), u"2"_s);
    EXPECT_EQ(stored(u"100"_s, u"alt"_s), QString());
    // A code of two characters is refused.
    enterCode(u"10"_s);
    QTest::keyClick(box(1), Qt::Key_F5);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Hatalı Hesap Planı Kodu"_s});
    EXPECT_EQ(stored(u"10"_s, u"kod"_s), u"(none)"_s);
}

TEST_F(HplnfrmTest, F5InTheCodeFieldLoadsThatAccountBeforeAnythingIsSaved)
{
    addAccount(u"100"_s, u"KASA"_s);
    addAccount(u"102"_s, u"BANKALAR"_s);
    open();
    enterCode(u"100"_s);
    retype(1, u"DEĞİŞTİ"_s);
    // The code of another account typed, and F5 without leaving the field.
    typeCode(u"102"_s);
    QTest::keyClick(box(0), Qt::Key_F5);
    EXPECT_EQ(stored(u"102"_s, u"isim"_s), u"BANKALAR"_s);
    EXPECT_EQ(stored(u"100"_s, u"isim"_s), u"KASA"_s);
    EXPECT_EQ(text(1), u"BANKALAR"_s);
    EXPECT_EQ(w->lastCode(), u"102"_s);
    // Now the fields are 102's own: F5 saves them.
    retype(1, u"BANKALAR TL"_s);
    box(0)->setFocus();
    QTest::keyClick(box(0), Qt::Key_F5);
    EXPECT_EQ(stored(u"102"_s, u"isim"_s), u"BANKALAR TL"_s);
    EXPECT_EQ(stored(u"100"_s, u"isim"_s), u"KASA"_s);
    // A new code typed over a shown account gets its defaults, not the
    // fields of the account shown.
    typeCode(u"105"_s);
    QTest::keyClick(box(0), Qt::Key_F5);
    EXPECT_EQ(stored(u"105"_s, u"kod"_s), u"(none)"_s);
    EXPECT_EQ(text(1), QString());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HplnfrmTest, DeletionAsksAndIsRefusedWhileTheAccountHasPostingsOrSubAccounts)
{
    addAccount(u"100"_s, u"KASA"_s);
    addAccount(u"100-01"_s, u"TL KASA"_s, u"100"_s);
    addAccount(u"102"_s, u"BANKALAR"_s);
    addPosting(u"102"_s);
    addAccount(u"103"_s, u"VERİLEN ÇEKLER"_s);
    open();
    const struct {
        const char *code;
        int answer;
        const char *message; // after the question; "" none
        bool kept;
    } cases[] = {
        {"100", vbYes, "Hesap Kodunun Alt Hesapları Var, Hesap Kodu Silinemez.", true},
        {"102", vbYes, "Hesap Koduna Ait Fiş Hareketleri Var, Hesap Kodu Silinemez.", true},
        {"103", vbNo, "", true},
        {"103", vbYes, "", false},
    };
    for (const auto &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        enterCode(code);
        dialogs.clear();
        dialogs.answer(c.answer);
        QTest::keyClick(box(1), Qt::Key_F7);
        QStringList expected{code + u" Hesap Kodu Silinecek. Emin misiniz ?"_s};
        if (*c.message)
            expected.append(QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.texts(), expected) << c.code;
        EXPECT_EQ(stored(code, u"kod"_s) == code, c.kept) << c.code;
    }
    // After a deletion the fields and the code field are empty.
    EXPECT_EQ(text(0), QString());
    EXPECT_EQ(text(1), QString());
    // The posting still has its account, and the sub-account its parent.
    EXPECT_EQ(stored(u"100-01"_s, u"alt"_s), u"100"_s);
    dialogs.clear();
    enterCode(u"109"_s);
    QTest::keyClick(box(1), Qt::Key_F7);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Silinecek Hesap Kodu Bulunamadı."_s});
}

TEST_F(HplnfrmTest, ACheckThatCannotBeMadeRefusesTheDeletion)
{
    addAccount(u"103"_s, u"VERİLEN ÇEKLER"_s);
    open();
    enterCode(u"103"_s);
    // The postings cannot be looked at.
    TryCloseRecordset(gFistraRs);
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"ALTER TABLE fistra RENAME TO fistra_gone"_s));
    dialogs.answer(vbYes);
    QTest::keyClick(box(1), Qt::Key_F7);
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts().at(1).startsWith(u"Kayıtlar Okunamadı."_s)) << dialogs.texts().at(1).toStdString();
    EXPECT_EQ(stored(u"103"_s, u"kod"_s), u"103"_s);
}

TEST_F(HplnfrmTest, ASaveOverARecordAnotherComputerChangedIsReportedNotLost)
{
    addAccount(u"100"_s, u"KASA"_s);
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + u"TEST/lomb.dat"_s));
    open();
    enterCode(u"100"_s);
    retype(1, u"MERKEZ KASA"_s);
    ASSERT_TRUE(TryExecuteSql(other, u"UPDATE hesplan SET isim = 'KASA (DİĞER)' WHERE kod = '100'"_s));
    QTest::keyClick(box(1), Qt::Key_F5);
    EXPECT_EQ(stored(u"100"_s, u"isim"_s), u"KASA (DİĞER)"_s);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().at(0).startsWith(u"Hesap Kaydı Başka Bir Bilgisayarda Değiştirilmiş"_s));
    // The window shows the account as now stored; a save then goes in.
    EXPECT_EQ(text(1), u"KASA (DİĞER)"_s);
    retype(1, u"MERKEZ KASA"_s);
    QTest::keyClick(box(1), Qt::Key_F5);
    EXPECT_EQ(stored(u"100"_s, u"isim"_s), u"MERKEZ KASA"_s);

    // A code shown as new that another computer has added meanwhile.
    dialogs.clear();
    enterCode(u"105"_s);
    retype(1, u"BİZİM"_s);
    ASSERT_TRUE(TryExecuteSql(other, u"INSERT INTO hesplan (kod, isim) VALUES ('105', 'ONLARIN')"_s));
    QTest::keyClick(box(1), Qt::Key_F5);
    EXPECT_EQ(stored(u"105"_s, u"isim"_s), u"ONLARIN"_s);
    EXPECT_EQ(dialogs.texts().size(), 1);
    TryCloseDatabase(other);
}

TEST_F(HplnfrmTest, StepsThroughTheChartAndTheListFollowsTheCode)
{
    for (const char *code : {"100", "100-01", "102", "320"})
        addAccount(QString::fromLatin1(code), u"HESAP "_s + QString::fromLatin1(code));
    open();
    EXPECT_EQ(w->dclist1->ListCount(), 4);
    QTest::keyClick(box(0), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(text(0), u"100"_s);
    QTest::keyClick(box(1), Qt::Key_PageDown);
    EXPECT_EQ(text(0), u"100-01"_s);
    EXPECT_EQ(text(1), u"HESAP 100-01"_s);
    QTest::keyClick(box(1), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(text(0), u"320"_s);
    QTest::keyClick(box(1), Qt::Key_PageDown);
    EXPECT_EQ(text(0), u"320"_s);
    QTest::keyClick(box(1), Qt::Key_PageUp);
    EXPECT_EQ(text(0), u"102"_s);
    // The list shows the accounts under what the code field holds;
    // "%" and "_" are no patterns.
    typeCode(u"100"_s);
    EXPECT_EQ(w->dclist1->ListCount(), 2);
    addAccount(u"1_0"_s, u"X"_s);
    typeCode(u"1_"_s);
    EXPECT_EQ(w->dclist1->ListCount(), 1);
    EXPECT_EQ(w->dclist1->Caption(0, 0).toText(), u"1_0"_s);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HplnfrmTest, AQuoteAsTheNameOfANewCodeCopiesTheListedAccount)
{
    addAccount(u"100"_s, u"KASA"_s);
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE hesplan SET vd = 'FATİH' WHERE kod = '100'"_s));
    open();
    enterCode(u"10001005"_s);
    ASSERT_EQ(text(0), u"100-01-005"_s);
    ASSERT_EQ(text(1), QString());
    typeText(box(1), u"\""_s);
    EXPECT_EQ(text(1), u"KASA"_s);
    EXPECT_EQ(text(14), u"FATİH"_s);
    QTest::keyClick(box(1), Qt::Key_F5);
    EXPECT_EQ(stored(u"100-01-005"_s, u"isim"_s), u"KASA"_s);
    EXPECT_EQ(stored(u"100-01-005"_s, u"vd"_s), u"FATİH"_s);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HplnfrmTest, TheAccountPickersCodeIsLoadedAndACancelKeepsTheFields)
{
    addAccount(u"100"_s, u"KASA"_s);
    addAccount(u"102"_s, u"BANKALAR"_s);
    QString answer;
    RegisterWindow(u"Muhpen"_s, [&answer] {
        auto *d = new QDialog;
        QTimer::singleShot(0, d, [d, &answer] {
            gDialogResult = answer;
            d->accept();
        });
        return d;
    });
    open();
    enterCode(u"100"_s);
    answer = u" 102 "_s;
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(text(0), u"102"_s);
    EXPECT_EQ(text(1), u"BANKALAR"_s);
    EXPECT_EQ(gDialogResult, QString());
    retype(1, u"YENİ"_s);
    answer.clear();
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(text(0), u"102"_s);
    EXPECT_EQ(text(1), u"YENİ"_s);
    // Ctrl+Z empties the code and the fields up to the level.
    QTest::keyClick(box(3), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(0), QString());
    EXPECT_EQ(text(1), QString());
}

TEST_F(HplnfrmTest, PictureOfTheWindow)
{
    for (const char *code : {"100", "100-01", "100-01-001", "102", "320", "320-01"})
        addAccount(QString::fromLatin1(code), u"HESAP "_s + QString::fromLatin1(code));
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    enterCode(u"100-01-001"_s);
    retype(14, u"KADIKÖY"_s);
    QCoreApplication::processEvents();
    const QString file = QDir::currentPath() + u"/screenshot-hplnfrm.png"_s;
    ASSERT_TRUE(w->grab().save(file));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
