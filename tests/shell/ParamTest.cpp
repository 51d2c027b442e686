// The company parameters window: saving writes every key of firma.ini
// and the caption; unticking level and quantity tracking; Esc discards
// what was typed; a fiscal year that is not a four-digit year is refused,
// also one firma.ini holds past its box's width.
#include "ShellFixture.h"

#include "controls/xtext.h"
#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "shell/anamenu.h"
#include "shell/param.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Types text key by key, letters outside ASCII included.
void typeText(QWidget *box, const QString &text)
{
    // Each character goes out as a click with no key code and the character as its text, so the
    // box receives it as typed text whatever the letter, İ and Ş included.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Each test starts with an ACME folder whose firma.ini holds known values, those values loaded
// into the globals, and a parameters window shown on them.
class ParamTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        gCompanyCode = QStringLiteral("ACME");
        // The company folder must exist before firma.ini can be written into it; the file uses
        // CRLF line ends, which the byte searches below rely on.
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        writeBytes(CompanyParametersPath(),
                   QByteArray("[Parametreler]\r\nfirmaunvani=ACME\r\nfirmadonemi=2024\r\nseviye=323\r\n"
                              "miktartakip=Var\r\nmiktarondahane=2\r\ntlondahane=2\r\nKILITAY=3\r\n"));
        // Loaded before the window is built, so that it opens on these values.
        LoadCompanyParameters();
        w = new param();
        w->show();
    }
    void TearDown() override
    {
        // w is null if the window deleted itself on closing; deleting a null pointer does nothing,
        // so TearDown works either way.
        delete w.data();
        ShellTest::TearDown();
    }
    // Reads one key back from firma.ini; the default "?" tells a missing key apart from a key
    // written with an empty value.
    static QString key(const char *name)
    {
        return ReadIniString(QStringLiteral("Parametreler"), QString::fromLatin1(name), QStringLiteral("?"),
                             CompanyParametersPath());
    }
    // Clears the box by selecting all and pressing Delete, then types, so the window sees keyboard
    // edits rather than a set text.
    void retype(QLineEdit *box, const QString &text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // Becomes null if the window deletes itself, which several tests allow after saving or Esc.
    QPointer<param> w;
};

TEST_F(ParamTest, OpensWithTheValuesInForce)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Parametreler"));
    EXPECT_EQ(w->xtext1[0]->Text(), QStringLiteral("ACME"));
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("2024"));
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("323"));
    // Both boxes start ticked from seviye=323 and miktartakip=Var, and the quantity decimals box
    // Text1[3] is enabled along with them.
    EXPECT_TRUE(w->Check1->isChecked());
    EXPECT_TRUE(w->Check2->isChecked());
    EXPECT_TRUE(w->Text1[3]->isEnabled());
}

TEST_F(ParamTest, UntickingTrackingAndSavingWritesEveryKey)
{
    // Clicked near the left edge, on the indicator: the middle of a wide check box can lie past
    // its label, where a click does not toggle it.
    QTest::mouseClick(w->Check1, Qt::LeftButton, {}, QPoint(6, w->Check1->height() / 2));
    QTest::mouseClick(w->Check2, Qt::LeftButton, {}, QPoint(6, w->Check2->height() / 2));
    // Unticking disables the level box Text1[2] and xtext1[3], and resets the quantity decimals to
    // "0".
    EXPECT_FALSE(w->Text1[2]->isEnabled());
    EXPECT_FALSE(w->xtext1[3]->Enabled());
    EXPECT_EQ(w->Text1[3]->text(), QStringLiteral("0"));
    w->xtext1[0]->Text(QStringLiteral("YENİ ÜNVAN"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    // Checked on the raw bytes so that the four blanks written for the level are seen exactly;
    // gLevelStructure below holds the same four blanks.
    EXPECT_TRUE(readBytes(CompanyParametersPath()).contains("\r\nseviye=    \r\n"));
    EXPECT_EQ(key("miktartakip"), QStringLiteral("Yok"));
    EXPECT_EQ(key("miktarondahane"), QStringLiteral("0"));
    EXPECT_EQ(key("firmaunvani"), QStringLiteral("YENİ ÜNVAN"));
    EXPECT_EQ(key("firmadonemi"), QStringLiteral("2024"));
    EXPECT_EQ(key("ayrac"), QStringLiteral("-")); // the disabled separator keeps its text
    // Comes back empty rather than "?", so saving writes this key even with no value.
    EXPECT_EQ(key("otoaciklama10"), QString());
    // KILITAY has no box in the window, yet saving keeps it.
    EXPECT_EQ(key("KILITAY"), QStringLiteral("3"));
    EXPECT_EQ(gLevelStructure, QStringLiteral("    "));
    EXPECT_FALSE(gQuantityTracking);
    EXPECT_EQ(gCompanyTitle, QStringLiteral("YENİ ÜNVAN"));
    // A save without a refusal closes the window.
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

// A company folder copied from a system without case in file names holds
// FIRMA.INI: the window shows its values and saving replaces them in it,
// making no firma.ini beside it.
TEST_F(ParamTest, RegressionSavingWritesIntoFirmaIniNamedInCapitals)
{
    // The window from SetUp goes first, so the new one reads the renamed file.
    delete w.data();
    const QString folder = dataDir() + gCompanyCode;
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("/firma.ini"), folder + QStringLiteral("/FIRMA.INI")));
    LoadCompanyParameters();
    w = new param();
    w->show();
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("2024"));
    retype(w->Text1[0], QStringLiteral("2025"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    // QDir name filters ignore case unless CaseSensitive is given, so this lists every spelling of
    // firma.ini; only FIRMA.INI means no lowercase copy was made.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("firma.ini")}, QDir::Files),
              QStringList{QStringLiteral("FIRMA.INI")});
    const QByteArray saved = readBytes(folder + QStringLiteral("/FIRMA.INI"));
    EXPECT_TRUE(saved.contains("\r\nfirmadonemi=2025\r\n")) << saved.constData();
    // The year is replaced in place and the key the window does not show survives.
    EXPECT_TRUE(saved.contains("\r\nKILITAY=3\r\n")) << saved.constData();
    EXPECT_EQ(gFiscalYear, 2025);
}

TEST_F(ParamTest, SavingSetsTheMainWindowCaption)
{
    anamenu *main = ShowMainWindow();
    ASSERT_NE(main, nullptr);
    retype(w->Text1[0], QStringLiteral("2025"));
    // F12 in the year box saves the way the button does: the year reaches the globals, the file
    // and the main caption.
    QTest::keyClick(w->Text1[0], Qt::Key_F12);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tarvena Zidurara [ACME] (2025)"));
    EXPECT_EQ(gFiscalYear, 2025);
    EXPECT_EQ(key("firmadonemi"), QStringLiteral("2025"));
}

TEST_F(ParamTest, EscDiscardsWhatWasTyped)
{
    const QByteArray before = readBytes(CompanyParametersPath());
    w->xtext1[0]->Text1()->setFocus();
    typeText(w->xtext1[0]->Text1(), QStringLiteral(" A.Ş."));
    w->xtext1[4]->Text(QStringLiteral("100-01"));
    // Esc from the title box closes the window, discarding the typed title and the code set in
    // xtext1[4]: the file is byte-identical and the globals keep their loaded values.
    QTest::keyClick(w->xtext1[0]->Text1(), Qt::Key_Escape);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(readBytes(CompanyParametersPath()), before);
    EXPECT_EQ(gCompanyTitle, QStringLiteral("ACME"));
    EXPECT_EQ(gCashAccount, QStringLiteral("100"));
}

TEST_F(ParamTest, AYearThatIsNotAFourDigitYearIsRefused)
{
    const QByteArray before = readBytes(CompanyParametersPath());
    // "2O24" has a letter O among the digits; the empty, two-digit and all-letter cases round out
    // the refusals. Each shows the year message and leaves the window open.
    for (const char *year : {"2O24", "", "24", "abcd"}) {
        // Cleared on every round, so texts() holds only this round's message.
        dialogs.clear();
        retype(w->Text1[0], QString::fromLatin1(year));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("Firma Dönemi Dört Haneli Bir Yıl Olarak Girilmelidir.")}) << year;
        EXPECT_TRUE(w->isVisible());
    }
    retype(w->Text1[0], QStringLiteral("2024"));
    // With the year valid, the amount decimals box (Text1[1]) is checked next; "x" is refused with
    // its own message.
    retype(w->Text1[1], QStringLiteral("x"));
    dialogs.clear();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Tutar Ondalık Hane Bir Rakam Olarak Girilmelidir.")});
    EXPECT_EQ(readBytes(CompanyParametersPath()), before);
    EXPECT_EQ(gFiscalYear, 2024);
}

// A year or a number of decimals firma.ini holds past its box's width (an
// edit by hand) shows whole, and saving refuses it, firma.ini unchanged.
// Cut to the box, it was written back as a value the user never saw
// change: the year 20245 as 2024, 12 decimals as 1.
TEST_F(ParamTest, RegressionAValuePastItsBoxShowsWholeAndSavingRefusesIt)
{
    // box indexes Text1: 0 year, 1 amount decimals, 3 quantity decimals; message is the refusal
    // expected for that box.
    const struct Case {
        const char *key, *value;
        int box;
        const char16_t *message;
    } cases[] = {
        {"firmadonemi", "20245", 0, u"Firma Dönemi Dört Haneli Bir Yıl Olarak Girilmelidir."},
        {"firmadonemi", "-2024", 0, u"Firma Dönemi Dört Haneli Bir Yıl Olarak Girilmelidir."},
        {"tlondahane", "12", 1, u"Tutar Ondalık Hane Bir Rakam Olarak Girilmelidir."},
        {"miktarondahane", "10", 3, u"Miktar Ondalık Hane Bir Rakam Olarak Girilmelidir."},
    };
    for (const Case &c : cases) {
        delete w.data();
        QByteArray file("[Parametreler]\r\nfirmaunvani=ACME\r\nfirmadonemi=2024\r\nseviye=323\r\n"
                        "miktartakip=Var\r\nmiktarondahane=2\r\ntlondahane=2\r\n");
        // Replaces the key together with its value in the template, "2024" for the year and "2"
        // for the decimals, e.g. tlondahane=2 becomes tlondahane=12.
        file.replace(QByteArray(c.key) + "=" + (c.box == 0 ? "2024" : "2"), QByteArray(c.key) + "=" + c.value);
        writeBytes(CompanyParametersPath(), file);
        LoadCompanyParameters();
        w = new param();
        w->show();
        // The box shows the whole stored value, e.g. "20245", not "2024".
        EXPECT_EQ(w->Text1[size_t(c.box)]->text(), QString::fromLatin1(c.value)) << c.key << "=" << c.value;
        dialogs.clear();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf16(c.message)}) << c.key << "=" << c.value;
        // The file stays byte for byte as written, so nothing was saved.
        EXPECT_EQ(readBytes(CompanyParametersPath()), file) << c.key << "=" << c.value;
        EXPECT_TRUE(w->isVisible()) << c.key << "=" << c.value;
    }
}

} // namespace
