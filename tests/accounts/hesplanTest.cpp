// The grid account editor hesplan, driven through its list and search
// controls with real keys: a corrected cell lands in the chart, a new row
// gets the values of the account rules and its parent, level and nature
// letters are checked and stored in capitals, deletions are refused with
// postings or sub-accounts, an account added or changed by another
// computer after the list was filled is never overwritten, and a picture
// of the window.
#include "accounts/hesplan.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/WindowRegistry.h"
#include "support/ModalDriver.h"
#include "support/WriteFaults.h"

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

class HesplanTest : public CompanyTest {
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
                                  u"INSERT INTO hesplan (kod, isim, alt, tur, tip, calisma, grup, vd) "
                                  "VALUES (?1, ?2, ?3, 'A', 'A', 'S', substr(?1, 1, 2), 'FATİH')"_s,
                                  {kod, isim, alt}));
    }
    static void addPosting(const QString &kod, int64_t tenThousandths)
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO fistra (kod, refer, fisno, ba, tutar) "
                                  "VALUES (?1, ?2, 1, 0, ?3)"_s,
                                  {kod, u"REF"_s + kod, FieldValue(Currency::fromRaw(tenThousandths))}));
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
        w = new hesplan;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        list()->setFocus();
        QCoreApplication::processEvents();
    }
    dclist *list() const { return w->dclist1; }
    QLineEdit *editor() const { return w->dclist1->Text1(); }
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
    // Goes to the empty row at the end and opens its code cell.
    void newRow()
    {
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_End, Qt::ControlModifier);
        // Past a row saved last, the list has an empty row below.
        if (!list()->Caption(list()->CurSat(), 0).toText().isEmpty())
            QTest::keyClick(list(), Qt::Key_Down);
        ASSERT_GE(list()->CurSat(), list()->ListCount() - 1);
        ASSERT_EQ(list()->Caption(list()->CurSat(), 0).toText(), QString());
        QTest::keyClick(list(), Qt::Key_Return);
        ASSERT_EQ(list()->CurrentMode(), 2);
    }
    // Goes to the row of a code and opens its code cell.
    void editRow(const QString &code)
    {
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Home, Qt::ControlModifier);
        while (list()->Caption(list()->CurSat(), 0).toText() != code) {
            const int16_t before = list()->CurSat();
            QTest::keyClick(list(), Qt::Key_Down);
            ASSERT_NE(list()->CurSat(), before) << "no row " << code.toStdString();
        }
        QTest::keyClick(list(), Qt::Key_Return);
        ASSERT_EQ(list()->CurrentMode(), 2);
    }
    // Replaces what the open cell holds by text and confirms it with Enter.
    void enter(const QString &text)
    {
        editor()->selectAll();
        QTest::keyClick(editor(), Qt::Key_Delete);
        typeText(editor(), text);
        QTest::keyClick(editor(), Qt::Key_Return);
    }
    // Account 100 "KASA" stored and the window open on it, its name typed
    // over as "MERKEZ KASA"; the row is not finished yet.
    void renameKasaUpToTheRowsEnd()
    {
        addAccount(u"100"_s, u"KASA"_s);
        open();
        editRow(u"100"_s);
        confirm();
        confirm();
        enter(u"MERKEZ KASA"_s);
    }
    // Confirms the open cell as it is.
    void confirm() { QTest::keyClick(editor(), Qt::Key_Return); }
    // Opens the editor on the level (Tip) or the nature (Tür) cell of the
    // row of code.
    void editLetterCell(const QString &code, bool level)
    {
        editRow(code);
        confirm(); // code
        if (!level)
            for (int i = 1; i < 4; ++i)
                confirm();
        ASSERT_EQ(list()->CurrentCol(), level ? 1 : 4);
    }
    // Confirms every cell from the open one to the last, which saves the
    // row.
    void finishRow()
    {
        for (int guard = 0; guard < 20 && list()->CurrentMode() == 2; ++guard)
            confirm();
        ASSERT_NE(list()->CurrentMode(), 2);
    }
    QString cell(const char *key) const { return list()->TextByName(QString::fromLatin1(key)); }
    int rowOf(const QString &code) const
    {
        for (int r = 0; r < list()->ListCount(); ++r)
            if (list()->Caption(int16_t(r), 0).toText() == code)
                return r;
        return -1;
    }

    QPointer<hesplan> w;
};

TEST(GridLettersTest, OnlyTheirLettersInEitherCaseAreTakenAndComeBackInCapitals)
{
    const struct {
        const char *typed; // UTF-8
        const char *level, *nature; // nullptr: refused
    } cases[] = {
        {"a", "A", "A"}, {"G", "G", "G"}, {"m", "M", nullptr}, {"t", "T", nullptr},
        {"p", nullptr, "P"}, {"I", nullptr, "I"}, {"ı", nullptr, "I"}, {"i", nullptr, "I"},
        {"İ", nullptr, "I"}, {"", nullptr, ""}, {"AA", nullptr, nullptr}, {" ", nullptr, nullptr},
        {"x", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const std::optional<QString> level = LevelLetter(typed), nature = NatureLetter(typed);
        EXPECT_EQ(level.has_value(), c.level != nullptr) << c.typed;
        if (level && c.level) {
            EXPECT_EQ(*level, QString::fromLatin1(c.level)) << c.typed;
        }
        EXPECT_EQ(nature.has_value(), c.nature != nullptr) << c.typed;
        if (nature && c.nature) {
            EXPECT_EQ(*nature, QString::fromLatin1(c.nature)) << c.typed;
        }
    }
}

TEST_F(HesplanTest, TheListHoldsTheChartInCodeOrderAndAnEmptyRow)
{
    addAccount(u"320"_s, u"SATICILAR"_s);
    addAccount(u"100"_s, u"KASA"_s);
    addAccount(u"100-01"_s, u"TL KASA"_s, u"100"_s);
    open();
    ASSERT_EQ(list()->ListCount(), 4);
    EXPECT_EQ(list()->Caption(0, 0).toText(), u"100"_s);
    EXPECT_EQ(list()->Caption(1, 0).toText(), u"100-01"_s);
    EXPECT_EQ(list()->Caption(1, 2).toText(), u"TL KASA"_s);
    EXPECT_EQ(list()->Caption(1, 8).toText(), u"100"_s);
    EXPECT_EQ(list()->Caption(2, 0).toText(), u"320"_s);
    EXPECT_EQ(list()->Caption(3, 0).toText(), QString());
    EXPECT_EQ(list()->CurSat(), 0);
    const QStringList headings = {u"Hesap Kodu"_s, u"Tip"_s, u"Hesap Adı"_s, u"MBr."_s,
                                  u"Tür"_s, u"B/A"_s, u"Grup"_s, u"Hesap Adı (Yabancı)"_s,
                                  u"Alt Hesap"_s, u"E-1"_s, u"E-2"_s, u"E-3"_s,
                                  u"E-4"_s, u"F-1"_s, u"F-2"_s, u"F-3"_s};
    QStringList shown;
    for (int c = 0; c < list()->ColsCount(); ++c)
        shown.append(list()->Baslik(int16_t(c)));
    EXPECT_EQ(shown, headings);
    EXPECT_EQ(w->windowTitle(), u"Hesap Planı"_s);
    EXPECT_EQ(w->ComboBox1->currentText(), u"Kod"_s);
    // Esc while no cell is edited closes the window.
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_FALSE(w && w->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HesplanTest, ACorrectedCellLandsInTheChartAndTheHiddenFieldsStay)
{
    addAccount(u"100"_s, u"KASA"_s);
    addAccount(u"102"_s, u"BANKALAR"_s);
    open();
    editRow(u"102"_s);
    confirm();                  // code
    confirm();                  // level
    enter(u"BANKALAR TL"_s);    // name
    enter(u"AD"_s);             // unit
    finishRow();
    EXPECT_EQ(stored(u"102"_s, u"isim"_s), u"BANKALAR TL"_s);
    EXPECT_EQ(stored(u"102"_s, u"malbir"_s), u"AD"_s);
    EXPECT_EQ(stored(u"102"_s, u"vd"_s), u"FATİH"_s);
    EXPECT_EQ(stored(u"100"_s, u"isim"_s), u"KASA"_s);
    // The row is committed and the cursor has gone on to the next row.
    EXPECT_EQ(list()->Caption(1, 2).toText(), u"BANKALAR TL"_s);
    EXPECT_EQ(list()->CurSat(), 2);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HesplanTest, AnEntryAbandonedWithEscDoesNotComeBackWhenTheRowIsEditedAgain)
{
    addAccount(u"100"_s, u"KASA"_s);
    open();
    editRow(u"100"_s);
    confirm();
    confirm();
    enter(u"YANLIŞ"_s);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(editor(), Qt::Key_Escape);
    ASSERT_EQ(list()->CurrentMode(), 1);
    QTest::keyClick(list(), Qt::Key_Return);
    confirm();
    confirm();
    ASSERT_EQ(list()->CurrentCol(), 2);
    EXPECT_EQ(editor()->text(), u"KASA"_s);
    finishRow();
    EXPECT_EQ(stored(u"100"_s, u"isim"_s), u"KASA"_s);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HesplanTest, ANewCodeGetsTheValuesOfTheAccountRules)
{
    const struct {
        const char *typed, *code, *level, *group, *nature, *side;
    } cases[] = {
        {"12000101", "120-00-101", "M", "12", "A", "S"},
        {"32001001", "320-01-001", "M", "32", "A", "S"},
        {"32101001", "321-01-001", "M", "32", "P", "S"},
        {"600", "600", "A", "60", "G", "S"},
        // No level: the level cell keeps what it held.
        {"1000", "100-0", "", "10", "A", "S"},
        // Fewer than three characters typed: group, nature and side stay.
        {"10", "10", "", "", "", ""},
        // Group and nature come from the characters typed.
        {" 100", "100", "A", " 1", "A", "S"},
    };
    open();
    for (const auto &c : cases) {
        newRow();
        enter(QString::fromLatin1(c.typed));
        EXPECT_EQ(cell("kod"), QString::fromLatin1(c.code)) << c.typed;
        EXPECT_EQ(cell("tip"), QString::fromLatin1(c.level)) << c.typed;
        EXPECT_EQ(cell("grup"), QString::fromLatin1(c.group)) << c.typed;
        EXPECT_EQ(cell("tur"), QString::fromLatin1(c.nature)) << c.typed;
        EXPECT_EQ(cell("calisma"), QString::fromLatin1(c.side)) << c.typed;
        // The editor has gone on to the level cell.
        EXPECT_EQ(list()->CurrentCol(), 1) << c.typed;
        QTest::keyClick(editor(), Qt::Key_Escape);
        QTest::keyClick(editor(), Qt::Key_Escape);
        ASSERT_EQ(list()->CurrentMode(), 1);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    // Nothing was written.
    EXPECT_EQ(stored(u"600"_s, u"kod"_s), u"(none)"_s);
}

TEST_F(HesplanTest, ACompletedNewRowIsStoredWithTheParentOfTheAccountRules)
{
    addAccount(u"120"_s, u"ALICILAR"_s);
    addAccount(u"120-00"_s, u"YURT İÇİ"_s, u"120"_s);
    open();
    newRow();
    enter(u"12000101"_s);
    confirm(); // level M
    enter(u"Ali Veli"_s);
    finishRow();
    EXPECT_EQ(stored(u"120-00-101"_s, u"isim"_s), u"Ali Veli"_s);
    EXPECT_EQ(stored(u"120-00-101"_s, u"alt"_s), u"120-00"_s);
    EXPECT_EQ(stored(u"120-00-101"_s, u"tip"_s), u"M"_s);
    EXPECT_EQ(stored(u"120-00-101"_s, u"tur"_s), u"A"_s);
    EXPECT_EQ(stored(u"120-00-101"_s, u"grup"_s), u"12"_s);
    EXPECT_EQ(stored(u"120-00-101"_s, u"calisma"_s), u"S"_s);
    // The saved row stays where it was typed; the cursor has gone on to
    // the empty row after it.
    EXPECT_EQ(list()->Caption(2, 0).toText(), u"120-00-101"_s);
    EXPECT_EQ(list()->Caption(2, 8).toText(), u"120-00"_s);
    EXPECT_EQ(list()->CurSat(), 3);
    EXPECT_EQ(list()->Caption(3, 0).toText(), QString());

    // Without 120-00 the parent is 120.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM hesplan WHERE kod = '120-00'"_s));
    newRow();
    enter(u"12000102"_s);
    finishRow();
    EXPECT_EQ(stored(u"120-00-102"_s, u"alt"_s), u"120"_s);

    // A code with no account among its prefixes keeps the parent typed.
    newRow();
    enter(u"900"_s);
    confirm();       // level A
    for (int c = 2; c < 8; ++c)
        confirm();
    enter(u"999"_s); // parent
    finishRow();
    EXPECT_EQ(stored(u"900"_s, u"alt"_s), u"999"_s);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HesplanTest, TypingTheCodeOfAListedAccountContinuesInItsRow)
{
    addAccount(u"100"_s, u"KASA"_s);
    addAccount(u"100-01"_s, u"TL KASA"_s, u"100"_s);
    addAccount(u"102"_s, u"BANKALAR"_s);
    open();
    newRow();
    enter(u"100"_s);
    // The row of 100 itself, not 100-01 which also begins with 100.
    EXPECT_EQ(list()->CurSat(), 0);
    EXPECT_EQ(list()->CurrentCol(), 1);
    EXPECT_EQ(cell("isim"), u"KASA"_s);
    EXPECT_EQ(cell("tip"), u"A"_s);
    confirm();
    enter(u"ANA KASA"_s);
    finishRow();
    EXPECT_EQ(stored(u"100"_s, u"isim"_s), u"ANA KASA"_s);
    EXPECT_EQ(list()->Caption(0, 2).toText(), u"ANA KASA"_s);
    EXPECT_EQ(list()->Caption(3, 0).toText(), QString());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HesplanTest, AnAccountAddedAfterTheListWasFilledIsLoadedNotOverwritten)
{
    addAccount(u"100"_s, u"KASA"_s);
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + u"TEST/lomb.dat"_s));
    open();
    ASSERT_TRUE(TryExecuteSql(other, u"INSERT INTO hesplan (kod, isim, tip, tur, calisma, grup) "
                                     "VALUES ('105', 'ONLARIN', 'A', 'A', 'B', '10')"_s));
    newRow();
    enter(u"105"_s);
    // The row shows the account as stored, without a "not found".
    EXPECT_EQ(cell("isim"), u"ONLARIN"_s);
    EXPECT_EQ(cell("calisma"), u"B"_s);
    finishRow();
    EXPECT_EQ(stored(u"105"_s, u"isim"_s), u"ONLARIN"_s);
    EXPECT_EQ(stored(u"105"_s, u"calisma"_s), u"B"_s);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();

    // A code typed as new that the other computer adds before the row is
    // completed.
    newRow();
    enter(u"106"_s);
    confirm();
    enter(u"BİZİM"_s);
    ASSERT_TRUE(TryExecuteSql(other, u"INSERT INTO hesplan (kod, isim) VALUES ('106', 'ONLARIN')"_s));
    finishRow();
    EXPECT_EQ(stored(u"106"_s, u"isim"_s), u"ONLARIN"_s);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().at(0).startsWith(u"Hesap Kaydı Başka Bir Bilgisayarda Değiştirilmiş"_s));
    EXPECT_EQ(cell("isim"), u"ONLARIN"_s);
    EXPECT_EQ(list()->Caption(list()->CurSat(), 2).toText(), u"ONLARIN"_s);

    // An account the other computer changed after the list was filled.
    dialogs.clear();
    ASSERT_TRUE(TryExecuteSql(other, u"UPDATE hesplan SET isim = 'KASA (DİĞER)' WHERE kod = '100'"_s));
    editRow(u"100"_s);
    confirm();
    confirm();
    enter(u"MERKEZ KASA"_s);
    finishRow();
    EXPECT_EQ(stored(u"100"_s, u"isim"_s), u"KASA (DİĞER)"_s);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(list()->Caption(0, 2).toText(), u"KASA (DİĞER)"_s);
    // Completed again over what is stored now, the row goes in.
    dialogs.clear();
    editRow(u"100"_s);
    confirm();
    confirm();
    enter(u"MERKEZ KASA"_s);
    finishRow();
    EXPECT_EQ(stored(u"100"_s, u"isim"_s), u"MERKEZ KASA"_s);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    TryCloseDatabase(other);
}

TEST_F(HesplanTest, AnAccountDeletedMeanwhileIsAddedAgainOnlyWhenTheRowIsCompletedAgain)
{
    addAccount(u"100"_s, u"KASA"_s);
    open();
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM hesplan WHERE kod = '100'"_s));
    editRow(u"100"_s);
    confirm();
    confirm();
    enter(u"MERKEZ KASA"_s);
    finishRow();
    EXPECT_EQ(dialogs.texts(),
              QStringList{u"Hesap Kaydı Başka Bir Bilgisayarda Silinmiş, Kaydedilmedi."_s});
    EXPECT_EQ(stored(u"100"_s, u"kod"_s), u"(none)"_s);
    EXPECT_EQ(list()->CurSat(), 0);
    // The entry waits in the row; completing it again adds the account.
    QTest::keyClick(list(), Qt::Key_Return);
    confirm();
    confirm();
    EXPECT_EQ(editor()->text(), u"MERKEZ KASA"_s);
    finishRow();
    EXPECT_EQ(stored(u"100"_s, u"isim"_s), u"MERKEZ KASA"_s);
    EXPECT_EQ(dialogs.texts().size(), 1);
}

TEST_F(HesplanTest, LevelAndNatureLettersAreCheckedAndStoredInCapitals)
{
    const QString levelMessage =
        u"Hatalı Seçim\nAna Hesap : 'A'\nGrup Hesap : 'G'\nMuavin Hesap : 'M'\n"
        "Tali Hesap : 'T'\nSeçenklerini Kullanınız..."_s;
    const QString natureMessage =
        u"Hatalı Seçim\nAktif : 'A'\nPasif : 'P'\nGelir : 'G'\nGider : 'I'\n"
        "Seçeneklerini Kullanınız..."_s;
    const struct {
        const char *column; // "tip" or "tur"
        const char *typed;  // UTF-8
        const char *storedAs; // nullptr: refused
    } cases[] = {
        {"tip", "g", "G"}, {"tip", "t", "T"}, {"tip", "x", nullptr}, {"tip", "", nullptr},
        {"tur", "p", "P"}, {"tur", "ı", "I"}, {"tur", "i", "I"}, {"tur", "g", "G"},
        {"tur", "x", nullptr}, {"tur", "B", nullptr},
    };
    addAccount(u"100"_s, u"KASA"_s);
    open();
    for (const auto &c : cases) {
        const bool level = QByteArray(c.column) == "tip";
        const QString typed = QString::fromUtf8(c.typed);
        dialogs.clear();
        editLetterCell(u"100"_s, level);
        enter(typed);
        if (c.storedAs) {
            EXPECT_TRUE(dialogs.shown().isEmpty()) << c.typed;
            finishRow();
            EXPECT_EQ(stored(u"100"_s, QString::fromLatin1(c.column)), QString::fromUtf8(c.storedAs))
                << c.typed;
            continue;
        }
        EXPECT_EQ(dialogs.texts(), QStringList{level ? levelMessage : natureMessage}) << c.typed;
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().at(0).title, u"Tarvena Zidurara"_s);
        // The entry is dropped and the editor is back one cell.
        EXPECT_EQ(list()->CurrentCol(), level ? 0 : 3) << c.typed;
        QTest::keyClick(editor(), Qt::Key_Escape);
        if (!level)
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(editor(), Qt::Key_Escape);
        ASSERT_NE(list()->CurrentMode(), 2) << c.typed;
    }
    EXPECT_EQ(stored(u"100"_s, u"tip"_s), u"T"_s);
    EXPECT_EQ(stored(u"100"_s, u"tur"_s), u"G"_s);
}

TEST_F(HesplanTest, ACodeWithoutDigitsIsRefused)
{
    open();
    newRow();
    enter(u"abc"_s);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Hatalı Hesap Planı Kodu"_s});
    EXPECT_NE(list()->CurrentMode(), 2);
    EXPECT_EQ(list()->Caption(0, 0).toText(), QString());
    // With a structure of long levels a code can outgrow the kod field.
    dialogs.clear();
    gLevelStructure = u"4444"_s;
    newRow();
    enter(u"123412341234123"_s);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Hesap Kodu 15 Karakterden Uzun Olamaz."_s});
    RecordsetHandle rs;
    ASSERT_TRUE(TryOpenRecordset(gDatabase, rs, u"SELECT count(*) AS n FROM hesplan"_s));
    EXPECT_EQ(ReadField(rs, u"n"_s).toInt64(), 0);
}

TEST_F(HesplanTest, DeletionAsksAndIsRefusedWhileTheAccountHasPostingsOrSubAccounts)
{
    addAccount(u"100"_s, u"KASA"_s);
    addAccount(u"100-01"_s, u"TL KASA"_s, u"100"_s);
    addAccount(u"100-01-001"_s, u"MERKEZ"_s, u"100-01"_s);
    addPosting(u"100-01-001"_s, 100); // 0.01
    addAccount(u"103"_s, u"VERİLEN ÇEKLER"_s);
    open();
    const QString question = u"!!!!! Dikkat !!!!!\nHesap Silinecek Eminmisiniz ?"_s;
    const struct {
        const char *code;
        int answer;
        const char *message; // after the question; "" none
        bool kept;
    } cases[] = {
        {"100-01-001", vbOK, "Hesap İşlem Görmüş Silinemez...", true},
        {"100", vbOK, "Hesabın Alt Hesapları Var, Silinemez...", true},
        {"103", vbCancel, "", true},
        {"103", vbOK, "", false},
    };
    for (const auto &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Home, Qt::ControlModifier);
        while (list()->Caption(list()->CurSat(), 0).toText() != code)
            QTest::keyClick(list(), Qt::Key_Down);
        const int rows = list()->ListCount();
        dialogs.clear();
        dialogs.answer(c.answer);
        QTest::keyClick(list(), Qt::Key_Delete);
        QStringList expected{question};
        if (*c.message)
            expected.append(QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.texts(), expected) << c.code;
        EXPECT_EQ(stored(code, u"kod"_s) == code, c.kept) << c.code;
        EXPECT_EQ(rowOf(code) >= 0, c.kept) << c.code;
        EXPECT_EQ(list()->ListCount(), c.kept ? rows : rows - 1) << c.code;
    }
    EXPECT_EQ(stored(u"100-01"_s, u"alt"_s), u"100"_s);
    // The empty last row: nothing asked, nothing shown.
    dialogs.clear();
    QTest::keyClick(list(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HesplanTest, ACheckThatCannotBeMadeRefusesTheDeletion)
{
    addAccount(u"103"_s, u"VERİLEN ÇEKLER"_s);
    open();
    TryCloseRecordset(gFistraRs);
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"ALTER TABLE fistra RENAME TO fistra_gone"_s));
    dialogs.answer(vbOK);
    QTest::keyClick(list(), Qt::Key_Delete);
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts().at(1).startsWith(u"Kayıtlar Okunamadı."_s)) << dialogs.texts().at(1).toStdString();
    EXPECT_EQ(stored(u"103"_s, u"kod"_s), u"103"_s);
    EXPECT_EQ(list()->Caption(0, 0).toText(), u"103"_s);
}

// A refused letter is put back in the row; the cell then shows what the
// row holds, the letter its save writes, not the one typed.
TEST_F(HesplanTest, RegressionARefusedLetterLeavesTheCellShowingWhatTheRowHolds)
{
    addAccount(u"100"_s, u"KASA"_s);
    open();
    for (const char *column : {"tip", "tur"}) {
        const bool level = QByteArray(column) == "tip";
        const int col = level ? 1 : 4;
        dialogs.clear();
        editLetterCell(u"100"_s, level);
        enter(u"x"_s);
        ASSERT_EQ(dialogs.texts().size(), 1) << column;
        EXPECT_EQ(cell(column), u"A"_s) << column;
        EXPECT_EQ(list()->boxPicture(col).rows.at(size_t(list()->windowRow())).visibleText(), u"A"_s)
            << column;
        finishRow();
        EXPECT_EQ(stored(u"100"_s, QString::fromLatin1(column)), u"A"_s) << column;
        EXPECT_EQ(list()->boxPicture(col).rows.at(size_t(rowOf(u"100"_s))).visibleText(), u"A"_s)
            << column;
    }
}

TEST_F(HesplanTest, ARowThatCannotBeStoredStaysUncommittedAndNothingIsWritten)
{
    renameKasaUpToTheRowsEnd();
    const QString before = DatabaseSnapshot(*gDatabase);
    {
        FailNthWrite fail(1);
        finishRow();
    }
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().at(0).startsWith(u"Kaydedilemedi\r\n"_s));
    EXPECT_EQ(dialogs.shown().at(0).title, u"Tarvena Zidurara"_s);
    // The cursor stays on the row, whose cells are as stored.
    EXPECT_EQ(list()->CurSat(), 0);
    EXPECT_EQ(list()->Caption(0, 2).toText(), u"KASA"_s);
    EXPECT_EQ(cell("isim"), u"MERKEZ KASA"_s);
}

// The same with the real message box, as a user meets it: the focus
// leaves the list for the box and comes back after "Tamam"; the row then
// shows the entry that waits in it, not the account as stored.
TEST_F(HesplanTest, RegressionTheEntryKeptAfterAFailedSaveShowsOnceTheMessageIsAnswered)
{
    renameKasaUpToTheRowsEnd();
    const QString said = AnswerTheRealMessageBox(w, list(), [this] {
        FailNthWrite fail(1);
        finishRow();
    });
    EXPECT_TRUE(list()->hasFocus());
    EXPECT_TRUE(said.startsWith(u"Kaydedilemedi"_s)) << said.toStdString();
    EXPECT_EQ(list()->CurSat(), 0);
    EXPECT_EQ(cell("isim"), u"MERKEZ KASA"_s);
    EXPECT_EQ(list()->boxPicture(2).rows.at(size_t(list()->windowRow())).visibleText(), u"MERKEZ KASA"_s);
}

TEST_F(HesplanTest, F3AndF4OpenTheirWindowsWithTheCodeOfTheRow)
{
    addAccount(u"100"_s, u"KASA"_s);
    QStringList seen;
    auto fake = [&seen](const QString &name) {
        return [&seen, name] {
            auto *d = new QDialog;
            seen.append(name + u'=' + gParameter);
            gParameter.clear();
            QTimer::singleShot(0, d, [d] {
                gDialogResult = u"123"_s;
                d->accept();
            });
            return d;
        };
    };
    open();
    // Not registered yet: nothing happens.
    QTest::keyClick(list(), Qt::Key_F3);
    QTest::keyClick(list(), Qt::Key_F4);
    EXPECT_TRUE(seen.isEmpty());
    RegisterWindow(u"icmal"_s, fake(u"icmal"_s));
    RegisterWindow(u"muvpen"_s, fake(u"muvpen"_s));
    QTest::keyClick(list(), Qt::Key_F3);
    gDialogResult.clear();
    QTest::keyClick(list(), Qt::Key_F4);
    // A voucher chosen in the account lines is not used.
    EXPECT_EQ(gDialogResult, QString());
    QTest::keyClick(list(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(list(), Qt::Key_F3);
    // From the search box too.
    w->TextBox1->setFocus();
    QTest::keyClick(w->TextBox1, Qt::Key_F3);
    EXPECT_EQ(seen, (QStringList{u"icmal=100"_s, u"muvpen=100"_s, u"icmal="_s, u"icmal="_s}));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(HesplanTest, SearchFindsByNameAndReportsAMiss)
{
    addAccount(u"100"_s, u"KASA"_s);
    addAccount(u"102"_s, u"BANKALAR"_s);
    addAccount(u"320"_s, u"SATICILAR"_s);
    open();
    w->ComboBox1->setCurrentIndex(1);
    w->TextBox1->setFocus();
    typeText(w->TextBox1, u"banka"_s);
    QTest::keyClick(w->TextBox1, Qt::Key_Return);
    EXPECT_EQ(list()->CurSat(), 1);
    EXPECT_TRUE(list()->hasFocus() || list()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    // By code with Ctrl+F in the list.
    w->ComboBox1->setCurrentIndex(0);
    w->TextBox1->setText(u"320"_s);
    QTest::keyClick(list(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(list()->CurSat(), 2);
    // A name no account has.
    w->ComboBox1->setCurrentIndex(1);
    w->TextBox1->setText(u"YOKTUR"_s);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Aranan Kayıt Bulunamadı !"_s});
    EXPECT_EQ(list()->CurSat(), 2);
    // Esc in the search box closes the window.
    QTest::keyClick(w->TextBox1, Qt::Key_Escape);
    EXPECT_FALSE(w && w->isVisible());
}

TEST_F(HesplanTest, AChartThatCannotBeOpenedClosesTheWindow)
{
    TryCloseRecordset(gHesplanRs);
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"ALTER TABLE hesplan RENAME TO hesplan_gone"_s));
    w = new hesplan;
    w->show();
    EXPECT_EQ(dialogs.texts(), QStringList{u"Hesap Planı Dosyası Açılamadı"_s});
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(HesplanTest, PictureOfTheWindow)
{
    for (const char *code : {"100", "100-01", "100-01-001", "102", "320", "320-01"})
        addAccount(QString::fromLatin1(code), u"HESAP "_s + QString::fromLatin1(code));
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    newRow();
    enter(u"12000101"_s);
    QCoreApplication::processEvents();
    const QString file = QDir::currentPath() + u"/screenshot-hesplan.png"_s;
    ASSERT_TRUE(w->grab().save(file));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
