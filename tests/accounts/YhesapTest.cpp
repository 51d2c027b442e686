// The new-account dialog: what it writes to hesplan and what it answers
// in gDialogResult, driven through its boxes and buttons.
#include "accounts/AccountsWindows.h"
#include "accounts/yhesap.h"

#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "shell/WindowRegistry.h"
#include "support/ModalDriver.h"
#include "support/WriteFaults.h"
#include "support/ZTest.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Types text key by key, letters outside ASCII included.
void typeText(QWidget *box, const QString &text)
{
    // Each character goes as a key event carrying its text with Key_unknown, so letters such as Ş
    // or İ reach the box as typed text.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Each test gets a TEST company with a freshly opened database holding three accounts: 100 with
// unit TL, 100-01 under it with unit AD, and 102 with no unit written.
class YhesapTest : public ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        // The global paths and company code are set before OpenCompanyDatabase, and the company
        // folder must exist under the data folder; the lock test later opens TEST/lomb.dat inside
        // it.
        gProgramPath = programDir();
        gDataPath = dataDir();
        gCompanyCode = u"TEST"_s;
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
        addAccount(u"100"_s, u"KASA"_s, u"CASH"_s, u"TL"_s);
        addAccount(u"100-01"_s, u"MERKEZ KASA"_s, u"MAIN CASH"_s, u"AD"_s);
        // The empty unit means malbir is never written for 102;
        // TypingTheCodeShowsOrEmptiesTheTexts relies on this.
        addAccount(u"102"_s, u"BANKALAR"_s, u"BANKS"_s, QString());
    }
    void TearDown() override
    {
        // The window registry is reset because the last test registers windows by name, so every
        // later test starts with none.
        resetWindowRegistry();
        ZTest::TearDown();
    }
    static void addAccount(const QString &kod, const QString &isim, const QString &yisim,
                           const QString &malbir)
    {
        ASSERT_TRUE(TryAddNew(gHesplanRs));
        WriteField(gHesplanRs, u"kod"_s, kod);
        WriteField(gHesplanRs, u"isim"_s, isim);
        WriteField(gHesplanRs, u"yisim"_s, yisim);
        // Only a non-empty unit is written; otherwise the field keeps whatever the new record
        // holds.
        if (!malbir.isEmpty())
            WriteField(gHesplanRs, u"malbir"_s, malbir);
        ASSERT_TRUE(TryUpdate(gHesplanRs));
    }
    // The stored fields of an account, "kod isim yisim malbir grup tur tip
    // alt calisma" joined by "|", or "" when it is not in the chart.
    static QString row(const QString &kod)
    {
        // SeekAccount makes the account the current record of gHesplanRs, and the fields below are
        // read from that record.
        if (!SeekAccount(kod))
            return QString();
        QStringList values;
        // The order matches the expected strings in the tests; empty fields still take their
        // place, as in "12|YENİ HESAP|NEW|KG|12||||S".
        for (const char *f : {"kod", "isim", "yisim", "malbir", "grup", "tur", "tip", "alt", "calisma"})
            values.append(ReadField(gHesplanRs, QString::fromLatin1(f)).toText());
        return values.join(u'|');
    }
    static QString snapshot() { return DatabaseSnapshot(*gDatabase); }
    // Index 0 is the code box, 1 the name, 2 the second name and 3 the unit, as read by texts()
    // below.
    static QLineEdit *box(yhesap &w, int i) { return w.xtext1[size_t(i)]->Text1(); }
    static QStringList texts(yhesap &w)
    {
        QStringList t;
        for (int i = 0; i < 4; ++i)
            t.append(w.xtext1[size_t(i)]->Text());
        return t;
    }
};

TEST_F(YhesapTest, AnExistingCodeShowsItsTextsAndAddsNothing)
{
    // Comparing the whole database before and after proves that the dialog wrote nothing.
    const QString before = snapshot();
    gParameter = u"100-01"_s;
    gDialogResult.clear();
    yhesap w;
    // Constructing the dialog consumes gParameter, so a later dialog built without setting it
    // starts with an empty code.
    EXPECT_EQ(gParameter, QString());
    EXPECT_EQ(w.windowTitle(), u"Yeni Hesap"_s);
    EXPECT_EQ(texts(w), QStringList({u"100-01"_s, u"MERKEZ KASA"_s, u"MAIN CASH"_s, u"AD"_s}));
    w.show();
    // Edited names are not stored over the existing account.
    box(w, 1)->selectAll();
    // The name is replaced in the box, yet Tamam only answers the existing code and leaves the
    // record as stored.
    typeText(box(w, 1), u"BAŞKA"_s);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(gDialogResult, u"100-01"_s);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(snapshot(), before);
}

// The query windows' caption colour (white on the title band in the
// shipped theme) must not be drawn on the style's light button face: the
// buttons' captions read against their own face.
TEST_F(YhesapTest, TheButtonsCaptionsReadAgainstTheirFace)
{
    const ColorScheme saved = gColors;
    gColors.QueryHeaderFore = 0xFFFFFF; // white
    gColors.QueryHeaderBack = 0x800000; // dark blue (red in the low byte)
    gParameter = u"100-01"_s;
    yhesap w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Relative luminance as in WCAG. The ratio (lighter + 0.05) / (darker + 0.05) must reach 4.5;
    // for example, white text (1.0) on a face of luminance 0.8 gives 1.05 / 0.85 ≈ 1.24, which
    // fails.
    auto luminance = [](const QColor &c) {
        auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    for (QPushButton *b : {w.Command1, w.Command2}) {
        const QColor text = b->palette().color(QPalette::ButtonText);
        // The face as drawn, sampled beside the caption.
        const QColor face = b->grab().toImage().pixelColor(6, b->height() / 2);
        const double l1 = luminance(text), l2 = luminance(face);
        const double contrast = (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
        EXPECT_GE(contrast, 4.5) << b->text().toStdString() << " " << face.name().toStdString();
    }
    // The colours are put back so that later tests see the scheme as it was.
    gColors = saved;
}

TEST_F(YhesapTest, ANewCodeGetsItsFieldsByTheAccountRules)
{
    struct Case {
        const char *name;
        QString typed;
        QString answer;
        QString stored; // kod|isim|yisim|malbir|grup|tur|tip|alt|calisma
    };
    // Group is the first two digits, and alt is the nearest account in the chart above the code.
    // "10001004" is formatted with the 3-2-3 levels into 100-01-004, and "3210" is cut to 321-0,
    // which ends inside a level, so tip and alt stay empty.
    const Case cases[] = {
        {"subsidiary under its group account", u"100-01-003"_s, u"100-01-003"_s,
         u"100-01-003|YENİ HESAP|NEW|KG|10|A|M|100-01|S"_s},
        {"typed without separators", u"10001004"_s, u"100-01-004"_s,
         u"100-01-004|YENİ HESAP|NEW|KG|10|A|M|100-01|S"_s},
        {"parent across a missing level", u"102-05-001"_s, u"102-05-001"_s,
         u"102-05-001|YENİ HESAP|NEW|KG|10|A|M|102|S"_s},
        {"liability main account", u"320"_s, u"320"_s, u"320|YENİ HESAP|NEW|KG|32|A|A||S"_s},
        {"two characters: no nature, no level", u"12"_s, u"12"_s,
         u"12|YENİ HESAP|NEW|KG|12||||S"_s},
        {"cut inside a level: no level", u"3210"_s, u"321-0"_s,
         u"321-0|YENİ HESAP|NEW|KG|32|P|||S"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gParameter = c.typed;
        gDialogResult.clear();
        yhesap w;
        w.show();
        // A code that is not in the chart shows only itself, with the three texts empty.
        EXPECT_EQ(texts(w), QStringList({c.typed, QString(), QString(), QString()}));
        typeText(box(w, 1), u"YENİ HESAP"_s);
        typeText(box(w, 2), u"NEW"_s);
        typeText(box(w, 3), u"KG"_s);
        // F12 in the unit box saves just as Tamam does.
        QTest::keyClick(box(w, 3), Qt::Key_F12);
        EXPECT_EQ(gDialogResult, c.answer);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(row(c.answer), c.stored);
    }
    // Across all six additions, no message box was shown.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(YhesapTest, DoubleQuoteCopiesTheTextsOfTheNearestCodeBelow)
{
    gParameter = u"100-01-003"_s;
    {
        yhesap w;
        w.show();
        // Code 100-01-003 is new, so a double quote in the name box copies 100-01's three texts
        // instead of being typed.
        typeText(box(w, 1), u"\""_s);
        EXPECT_EQ(texts(w),
                  QStringList({u"100-01-003"_s, u"MERKEZ KASA"_s, u"MAIN CASH"_s, u"AD"_s}));
        // The click happens inside the block, so the dialog is destroyed before the row is read.
        QTest::mouseClick(w.Command1, Qt::LeftButton);
    }
    EXPECT_EQ(row(u"100-01-003"_s), u"100-01-003|MERKEZ KASA|MAIN CASH|AD|10|A|M|100-01|S"_s);

    // With the code field empty a double quote is only a character.
    yhesap empty;
    empty.show();
    typeText(box(empty, 1), u"\""_s);
    EXPECT_EQ(texts(empty), QStringList({QString(), u"\""_s, QString(), QString()}));
}

TEST_F(YhesapTest, TypingTheCodeShowsOrEmptiesTheTexts)
{
    yhesap w;
    w.show();
    EXPECT_FALSE(w.Command1->isEnabled());
    typeText(box(w, 0), u"100"_s);
    EXPECT_TRUE(w.Command1->isEnabled());
    EXPECT_EQ(texts(w), QStringList({u"100"_s, u"KASA"_s, u"CASH"_s, u"TL"_s}));
    // "1000" matches no account, so the texts empty. The next "1" makes "10001", which is looked
    // up as 100-01.
    typeText(box(w, 0), u"0"_s);
    EXPECT_EQ(texts(w), QStringList({u"1000"_s, QString(), QString(), QString()}));
    typeText(box(w, 0), u"1"_s); // 10001 formats to 100-01
    EXPECT_EQ(texts(w), QStringList({u"10001"_s, u"MERKEZ KASA"_s, u"MAIN CASH"_s, u"AD"_s}));
    // A stored unit without value leaves the unit box as it was.
    w.xtext1[0]->Text(u"102"_s);
    EXPECT_EQ(texts(w), QStringList({u"102"_s, u"BANKALAR"_s, u"BANKS"_s, u"AD"_s}));
    // Enter moves on; it does not press the default button.
    gDialogResult = u"önceki"_s;
    QTest::keyClick(box(w, 0), Qt::Key_Return);
    QTest::keyClick(box(w, 3), Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(gDialogResult, u"önceki"_s);
}

TEST_F(YhesapTest, EveryWayOfLeavingWithoutTamamAnswersNothing)
{
    enum How { CancelButton, Esc, CloseBox, F12WithEmptyCodeThenEsc };
    const struct {
        const char *name;
        How how;
    } cases[] = {
        {"Vazgeç", CancelButton},
        {"Esc", Esc},
        {"close box", CloseBox},
        {"F12 with an empty code does nothing", F12WithEmptyCodeThenEsc},
    };
    const QString before = snapshot();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // 100-01-009 is a new code, so any save would add a row; the snapshot comparison after the
        // loop shows none was added.
        gParameter = u"100-01-009"_s;
        gDialogResult = u"önceki"_s;
        yhesap w;
        w.show();
        typeText(box(w, 1), u"AD"_s);
        switch (c.how) {
        case CancelButton: QTest::mouseClick(w.Command2, Qt::LeftButton); break;
        case Esc: QTest::keyClick(box(w, 1), Qt::Key_Escape); break;
        case CloseBox: w.close(); break;
        case F12WithEmptyCodeThenEsc:
            // Emptying the code disables Tamam, and F12 then neither saves nor closes; only the
            // following Esc leaves.
            box(w, 0)->selectAll();
            QTest::keyClick(box(w, 0), Qt::Key_Backspace);
            EXPECT_FALSE(w.Command1->isEnabled());
            QTest::keyClick(box(w, 0), Qt::Key_F12);
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(gDialogResult, u"önceki"_s);
            QTest::keyClick(box(w, 0), Qt::Key_Escape);
            break;
        }
        // Every way out clears gDialogResult, overwriting "önceki".
        EXPECT_EQ(gDialogResult, QString());
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(YhesapTest, AFailedWriteIsReportedAnswersNothingAndLeavesTheChart)
{
    const QString before = snapshot();
    gParameter = u"100-01-003"_s;
    gDialogResult = u"önceki"_s;
    yhesap w;
    w.show();
    typeText(box(w, 1), u"YENİ"_s);
    {
        // The first database write fails while fail is alive; the object is destroyed right after
        // the click.
        FailNthWrite fail(1);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
    }
    EXPECT_EQ(gDialogResult, QString());
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith(u"Hesap Kaydedilemedi."_s));
    EXPECT_EQ(snapshot(), before);
    // The failed addition leaves no partial row behind.
    EXPECT_EQ(row(u"100-01-003"_s), QString());
}

TEST_F(YhesapTest, AdditionCutAtAnyWriteLeavesTheChartAsBeforeOrAfter)
{
    const QString before = snapshot();
    QString after;
    // Fails the nth write of the addition for n = 1, 2, … until the addition completes. If the
    // addition makes three writes, n = 1 to 3 must each leave the chart as before, and n = 4
    // succeeds. The assertion below caps the loop at nine failures.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        gParameter = u"100-01-003"_s;
        gDialogResult.clear();
        yhesap w;
        w.show();
        typeText(box(w, 1), u"YENİ"_s);
        {
            FailNthWrite fail(n);
            QTest::mouseClick(w.Command1, Qt::LeftButton);
        }
        const QString now = snapshot();
        // The code is answered only when the addition has gone through, and then the chart must
        // differ from before.
        if (gDialogResult == u"100-01-003"_s) {
            EXPECT_NE(now, before);
            after = now;
            break;
        }
        EXPECT_EQ(gDialogResult, QString());
        EXPECT_EQ(now, before);
        ASSERT_LT(n, 10);
    }
    // Only the name was typed, so the second name and the unit are stored empty.
    EXPECT_EQ(row(u"100-01-003"_s), u"100-01-003|YENİ|||10|A|M|100-01|S"_s);
}

TEST_F(YhesapTest, AChartThatCannotBeReadIsReportedAndAnswersNothing)
{
    // The company reopened with a short wait for locks, so the other
    // computer's lock is met at once.
    ASSERT_TRUE(CloseCompanyDatabase());
    // The wait is set before reopening and goes back to 0 when the test ends.
    struct ShortWait {
        ShortWait() { db::testing::setBusyTimeout(50); }
        ~ShortWait() { db::testing::setBusyTimeout(0); }
    } shortWait;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    const QString before = snapshot();

    gParameter = u"100-01-003"_s;
    gDialogResult = u"önceki"_s;
    yhesap w;
    w.show();
    typeText(box(w, 1), u"YENİ"_s);
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + u"TEST/lomb.dat"_s));
    ASSERT_TRUE(TryExecuteSql(other, u"UPDATE hesplan SET isim = isim WHERE kod = ?1"_s,
                              {FieldValue(u"102"_s)}));
    // The exclusive transaction on the second connection holds the file's lock, so the dialog's
    // read meets it and, after 50 ms, reports it.
    ASSERT_TRUE(TryExecuteSql(other, u"BEGIN EXCLUSIVE"_s));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(gDialogResult, QString());
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith(u"Kayıtlar Okunamadı."_s));
    // The lock is released before the snapshot, which must read the file.
    ASSERT_TRUE(TryExecuteSql(other, u"ROLLBACK"_s));
    TryCloseDatabase(other);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(YhesapTest, ACodeWithoutDigitsIsRefusedAndTheDialogStays)
{
    const QString before = snapshot();
    gParameter = u"abc"_s;
    gDialogResult = u"önceki"_s;
    yhesap w;
    w.show();
    // "abc" has no digits, so F12 shows the message and leaves the dialog open with gDialogResult
    // untouched.
    QTest::keyClick(box(w, 0), Qt::Key_F12);
    EXPECT_EQ(dialogs.texts(), QStringList({u"Hatalı Hesap Planı Kodu"_s}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(gDialogResult, u"önceki"_s);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(YhesapTest, ACodeWiderThanTheKodFieldIsRefused)
{
    // With four levels of four digits, the 15 typed digits format to 18 characters, which exceeds
    // the 15 the kod field takes.
    gLevelStructure = u"4444"_s;
    const QString before = snapshot();
    gParameter = u"100010001000100"_s; // 1000-1000-1000-100: 18 characters
    yhesap w;
    w.show();
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList({u"Hesap Kodu 15 Karakterden Uzun Olamaz."_s}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(YhesapTest, WithoutAChartTheDialogClosesAtOnce)
{
    // With the recordset and database closed there is no chart to read, so exec returns Rejected
    // without any input.
    TryCloseRecordset(gHesplanRs);
    TryCloseDatabase(gDatabase);
    gParameter = u"100-01-003"_s;
    yhesap w;
    EXPECT_EQ(w.exec(), int(QDialog::Rejected));
    EXPECT_EQ(gDialogResult, QString());
    EXPECT_EQ(gParameter, QString());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().text, u"Hesap Planı Dosyası Açılamadı"_s);
    EXPECT_EQ(dialogs.shown().first().title, u"Tarvena Zidurara"_s);
}

TEST_F(YhesapTest, OpenedByNameItAddsTheAccountAndF2TakesThePickersCode)
{
    // This registers the dialog under the name "yhesap"; the registration below answers the name
    // "Muhpen".
    RegisterAccountsWindows();
    QString pickerParameter;
    // A stand-in for the account picker: it answers 100-01-007.
    RegisterWindow(u"Muhpen"_s, [&pickerParameter] {
        // The code the picker was given is kept, and gParameter is then cleared as a dialog clears
        // it.
        pickerParameter = gParameter;
        gParameter.clear();
        auto *d = new QDialog;
        d->resize(100, 50);
        return d;
    });
    gParameter = u"100-01"_s;
    gDialogResult.clear();
    // The hook runs inside the dialog's exec. Its nested hook answers the picker that F2 opens
    // with 100-01-007 and accepts it, and F2 then puts that answer in the code box.
    onNextModal([](QWidget *w) {
        auto *code = w->findChild<xtext *>(u"xtext1(0)"_s);
        ASSERT_NE(code, nullptr);
        onNextModal([](QWidget *picker) {
            gDialogResult = u"100-01-007"_s;
            static_cast<QDialog *>(picker)->accept();
        });
        QTest::keyClick(code->Text1(), Qt::Key_F2);
        EXPECT_EQ(code->Text(), u"100-01-007"_s);
        auto *name = w->findChild<xtext *>(u"xtext1(1)"_s);
        typeText(name->Text1(), u"YEDİ"_s);
        // F12 saves and closes the dialog, which lets ShowModalWindow return.
        QTest::keyClick(name->Text1(), Qt::Key_F12);
    });
    ASSERT_TRUE(ShowModalWindow(u"yhesap"_s, nullptr));
    // F2 handed the code then in the box, 100-01, to the picker.
    EXPECT_EQ(pickerParameter, u"100-01"_s);
    EXPECT_EQ(gDialogResult, u"100-01-007"_s);
    EXPECT_EQ(row(u"100-01-007"_s), u"100-01-007|YEDİ|||10|A|M|100-01|S"_s);
}

} // namespace
