// Colour themes and view settings: the colour record and
// renk.dat byte for byte, the shipped themes, the view-settings defaults
// and colour literals, the main window's desktop, and the window look.
#include "ShellFixture.h"

#include "core/IniFiles.h"
#include "platform/Colors.h"
#include "platform/SettingsStore.h"
#include "shell/ViewSettings.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QtEndian>

namespace {

// Sets the company to ACME and makes its folder under the data folder, because the view-settings
// file masa1.dat lives there.
class ThemeTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        gCompanyCode = QStringLiteral("ACME");
        QDir().mkpath(dataDir() + gCompanyCode);
    }
};

// Each of the kColorSchemeCount colours takes 4 little-endian bytes at offset 4*i, so 42 colours
// fill 168 bytes.
TEST_F(ThemeTest, TheRecordIs42LittleEndianColoursInItsOrder)
{
    ColorScheme s;
    for (int i = 0; i < kColorSchemeCount; ++i)
        s.at(i) = 0x01020300u + uint32_t(i);
    const QByteArray bytes = encodeColorScheme(s);
    ASSERT_EQ(bytes.size(), 168);
    for (int i = 0; i < kColorSchemeCount; ++i)
        EXPECT_EQ(qFromLittleEndian<uint32_t>(bytes.constData() + 4 * i), 0x01020300u + uint32_t(i));
    // Named elements at their offsets.
    EXPECT_EQ(bytes.mid(0, 4), QByteArray("\x00\x03\x02\x01", 4));  // GridHeaderBack
    // Offset 88 is 4*22, so WarningFore is element 22. Likewise offsets 160 and 164 are elements
    // 40 and 41.
    EXPECT_EQ(uchar(bytes[88]), 0x00 + 22);                          // WarningFore
    EXPECT_EQ(uchar(bytes[160]), 0x00 + 40);                         // FormBack
    EXPECT_EQ(uchar(bytes[164]), 0x00 + 41);                         // WarningBack
    EXPECT_EQ(s.FormBack, 0x01020300u + 40);
    EXPECT_EQ(s.GridActiveBack, 0x01020300u + 10);
    ColorScheme back;
    // Decoding the bytes must give back the same scheme.
    ASSERT_TRUE(decodeColorScheme(bytes, &back));
    EXPECT_EQ(back, s);
    // The list order in which elements are presented differs from their record order: element 40
    // comes first in that list and element 2 is at position 35.
    EXPECT_EQ(QString::fromUtf16(colorElement(40).caption), QStringLiteral("Form Arka Plan Rengi"));
    EXPECT_EQ(colorElement(40).listPosition, 0);
    EXPECT_EQ(colorElement(2).listPosition, 35);
}

// The bytes of a hand-written hex fixture of tests/fixtures/: the hex
// pairs of each line before its "#".
QByteArray fixtureBytes(const QString &name)
{
    // ZIDURARA_TEST_DIR is a compile-time string literal joined to the fixtures path.
    QFile file(QStringLiteral(ZIDURARA_TEST_DIR "/fixtures/") + name);
    // A missing fixture gives an empty array, which the callers' size checks of 168 then reject.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Keeps the text before any "#"; a line without one is kept whole.
        const QByteArray data = line.left(line.indexOf('#') < 0 ? line.size() : line.indexOf('#'));
        // simplified() folds runs of whitespace so that splitting on one space yields the hex
        // pairs. An unparsable pair becomes byte 0.
        for (const QByteArray &pair : data.simplified().split(' '))
            if (!pair.isEmpty())
                bytes.append(char(pair.toUInt(nullptr, 16)));
    }
    return bytes;
}

// The colours tests/fixtures/renk.dat.hex spells out, element by element.
ColorScheme handWrittenScheme()
{
    // Every slot gets a different value, so an element read from the wrong offset cannot match by
    // chance.
    ColorScheme s;
    s.GridHeaderBack = 0x00C08040;
    s.GridHeaderFore = 0x00FFFFFF;
    s.GridBack = 0x8000000F;
    s.GridFore = 0x00000000;
    s.GridRowBack = 0x00E4FAEC;
    s.GridZebraBack = 0x00F0F0F0;
    s.GridZebraFore = 0x00000080;
    s.GridSelectedFore = 0x8000000E;
    s.GridSelectedBack = 0x8000000D;
    s.GridActiveFore = 0x000000FF;
    s.GridActiveBack = 0x0000FFFF;
    s.PopupGridHeaderBack = 0x00804000;
    s.PopupGridHeaderFore = 0x00FFFF00;
    s.PopupGridBack = 0x80000005;
    s.PopupGridFore = 0x80000008;
    s.PopupGridRowBack = 0x00FFF8F0;
    s.PopupGridZebraBack = 0x00E0E0E0;
    s.PopupGridZebraFore = 0x00400000;
    s.PopupGridSelectedFore = 0x00FFFFFE;
    s.PopupGridSelectedBack = 0x00800000;
    s.PopupGridActiveFore = 0x00008000;
    s.PopupGridActiveBack = 0x0080FF80;
    s.WarningFore = 0x000000C0;
    s.FormLabelFore = 0x00800080;
    s.Label2Fore = 0x00008080;
    s.TextFore = 0x00101010;
    s.Text2Fore = 0x00202020;
    s.FrameBorder = 0x80000010;
    s.PopupBack = 0x00C0FFFF;
    s.PopupTextFore = 0x00303030;
    s.PopupLabelFore = 0x00404040;
    s.QueryBack = 0x00D0E0F0;
    s.QueryTextFore = 0x00505050;
    s.QueryLabelFore = 0x00606060;
    s.QueryHeaderBack = 0x00A05020;
    s.QueryHeaderFore = 0x00707070;
    s.QueryTextBack = 0x00F8F8F8;
    s.TextBack = 0x00FDFDFD;
    s.PopupTextBack = 0x00E8F4FC;
    s.Text2Back = 0x00DCDCDC;
    s.FormBack = 0x00ECE9D8;
    s.WarningBack = 0x0080FFFF;
    return s;
}

TEST_F(ThemeTest, RenkDatMatchesARecordWrittenByHandFromItsLayout)
{
    // The hand-written fixture must be exactly one record long.
    const QByteArray fixture = fixtureBytes(QStringLiteral("renk.dat.hex"));
    ASSERT_EQ(fixture.size(), 168);
    const ColorScheme expected = handWrittenScheme();
    // Read: the fixture gives each element its colour.
    const QString path = tempDir() + QStringLiteral("renk.dat");
    writeBytes(path, fixture);
    ColorScheme read;
    ASSERT_TRUE(readColorSchemeFile(path, &read));
    // Comparing element by element names the element and its byte offset on failure, for example
    // offset 160 for element 40.
    for (int i = 0; i < kColorSchemeCount; ++i)
        EXPECT_EQ(read.at(i), expected.at(i))
            << QString::fromUtf16(colorElement(i).name).toStdString() << " at offset " << 4 * i;
    EXPECT_EQ(read, expected);
    // Write: the colours give the fixture's bytes.
    const QString written = tempDir() + QStringLiteral("yeni.dat");
    ASSERT_TRUE(writeColorSchemeFile(written, expected));
    // Compared as spaced hex so that a failure shows which byte differs.
    EXPECT_EQ(readBytes(written).toHex(' '), fixture.toHex(' '));
    EXPECT_EQ(encodeColorScheme(expected), fixture);
}

TEST_F(ThemeTest, RenkDatIsReadAndWrittenByteExact)
{
    // Each shipped theme, the base image/ folder included, must survive reading and writing back
    // unchanged.
    for (const char *theme : {"image/", "image/soft/", "image/deniz/"}) {
        const QString path = programDir() + QString::fromLatin1(theme) + QStringLiteral("renk.dat");
        const QByteArray shipped = readBytes(path);
        ASSERT_EQ(shipped.size(), 168) << theme;
        ColorScheme s;
        ASSERT_TRUE(readColorSchemeFile(path, &s));
        const QString copy = tempDir() + QStringLiteral("renk.dat");
        ASSERT_TRUE(writeColorSchemeFile(copy, s));
        EXPECT_EQ(readBytes(copy), shipped) << theme;
    }
    // A file with more bytes: only its first record counts.
    const QString longer = tempDir() + QStringLiteral("uzun.dat");
    // Three extra bytes after the record are ignored: the reader takes only the first 168.
    writeBytes(longer, readBytes(programDir() + QStringLiteral("image/soft/renk.dat")) + "xyz");
    ColorScheme a, b;
    ASSERT_TRUE(readColorSchemeFile(longer, &a));
    ASSERT_TRUE(readColorSchemeFile(programDir() + QStringLiteral("image/soft/renk.dat"), &b));
    EXPECT_EQ(a, b);
}

TEST_F(ThemeTest, AMissingOrShortRecordKeepsTheColoursAndCreatesNothing)
{
    // Loads the scheme from the program folder plus gThemeFolder; the first load gives the default
    // soft colours.
    ASSERT_TRUE(LoadColorScheme());
    const ColorScheme soft = gColors;
    gThemeFolder = QStringLiteral("image/yok/");
    // A missing theme file returns false, keeps the current colours and makes no file.
    EXPECT_FALSE(LoadColorScheme());
    EXPECT_EQ(gColors, soft);
    EXPECT_FALSE(QFile::exists(programDir() + QStringLiteral("image/yok/renk.dat")));
    QDir().mkpath(programDir() + QStringLiteral("image/kisa"));
    // A 100-byte file is shorter than a record. It is rejected and left at its size, neither
    // padded nor rewritten.
    writeBytes(programDir() + QStringLiteral("image/kisa/renk.dat"), QByteArray(100, '\x11'));
    gThemeFolder = QStringLiteral("image/kisa/");
    EXPECT_FALSE(LoadColorScheme());
    EXPECT_EQ(gColors, soft);
    EXPECT_EQ(readBytes(programDir() + QStringLiteral("image/kisa/renk.dat")).size(), 100);
}

TEST_F(ThemeTest, LoadThemeColorsSetsTheFormBackColour)
{
    // Takes a full folder path rather than one relative to the program folder. After the whole
    // file is read, gFormBackColor follows the scheme's FormBack.
    ASSERT_EQ(LoadThemeColors(programDir() + QStringLiteral("image/deniz/")), WholeFileRead::Read);
    EXPECT_EQ(gFormBackColor, gColors.FormBack);
    ColorScheme deniz;
    ASSERT_TRUE(readColorSchemeFile(programDir() + QStringLiteral("image/deniz/renk.dat"), &deniz));
    EXPECT_EQ(gColors, deniz);
}

TEST_F(ThemeTest, EveryThemeHasItsPictures)
{
    for (const char *theme : {"soft", "deniz"}) {
        // ThemePicture resolves names inside the current gThemeFolder, so each theme must have
        // every name listed.
        gThemeFolder = QStringLiteral("image/%1/").arg(QString::fromLatin1(theme));
        for (const char *name :
             {"muhback3.jpg", "muhpenb.jpg", "pencere.jpg", "check.ico", "uncheck.ico",
              "invcheck.ico", "penc.ico", "printerm.ico", "excell.ico", "ekran.ico", "ilk.ico",
              "onceki.ico", "sonraki.ico", "son.ico", "save.ico", "sayfa.ico", "printers.ico",
              "ekle.ico", "cikar.ico", "ayar.ico", "go.ico", "browse.ico", "pass.gif", "ack.gif"}) {
            QImage image(ThemePicture(QString::fromLatin1(name)));
            EXPECT_FALSE(image.isNull()) << theme << "/" << name;
        }
    }
    // These pictures are shared and sit directly in image/.
    for (const char *name : {"muhstart.bmp", "Quick.jpg", "ipucu.bmp", "muhback.jpg"})
        EXPECT_FALSE(QImage(programDir() + QStringLiteral("image/") + QString::fromLatin1(name)).isNull())
            << name;
    // The start picture must keep its 450 by 241 size.
    EXPECT_EQ(QImage(programDir() + QStringLiteral("image/muhstart.bmp")).size(), QSize(450, 241));
}

TEST_F(ThemeTest, ViewSettingsDefaults)
{
    // The view-settings file is masa1.dat in the company's folder under the data folder.
    EXPECT_EQ(ViewSettingsFile(), dataDir() + QStringLiteral("ACME/masa1.dat"));
    // With no masa1.dat present, every field takes its default.
    const ViewSettings s = ReadViewSettings();
    EXPECT_EQ(s.backColor, 0x00ECFAE4u);
    EXPECT_TRUE(s.backPictureOn);
    EXPECT_EQ(s.backPicture, programDir() + QStringLiteral("image/Quick.jpg"));
    EXPECT_EQ(s.formBackColor, 0x8000000Fu);
    EXPECT_EQ(s.themeFolder, QStringLiteral("image/soft/"));
    EXPECT_TRUE(s.themePictures);
    EXPECT_EQ(s.labelBack, 0x00C0FFFFu);
    EXPECT_EQ(s.labelFore, 0x00000080u);
    EXPECT_EQ(s.labelFont, QStringLiteral("Tahoma"));
    EXPECT_EQ(s.labelFontSize, 10.0);
}

TEST_F(ThemeTest, ColourLiteralsAndDecimalTexts)
{
    struct Case {
        const char *text;
        bool ok;
        uint32_t value;
    };
    // Accepted forms: "&H" hex with an optional trailing "&" and either case of "h", and plain
    // decimal with surrounding spaces. 15530724 = 236*65536 + 250*256 + 228 = 0x00ECFAE4, and a
    // negative decimal is read as its 32-bit two's complement.
    for (const Case &c : {Case{"&H00ECFAE4&", true, 0x00ECFAE4u}, Case{"&H8000000F", true, 0x8000000Fu},
                          Case{"&h80&", true, 0x80u}, Case{"15530724", true, 0x00ECFAE4u},
                          Case{"-2147483633", true, 0x8000000Fu}, Case{"  255 ", true, 255u},
                          Case{"abc", false, 0}, Case{"", false, 0}, Case{"&Hxyz", false, 0}}) {
        // 7 marks "untouched": a failed parse must leave the output as it was.
        uint32_t v = 7;
        EXPECT_EQ(ParseColorValue(QString::fromLatin1(c.text), &v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 7u) << c.text;
    }
    // Colours are written as signed decimal: 0x8000000F is 2147483663, and 2147483663 - 4294967296
    // = -2147483633.
    EXPECT_EQ(ColorValueText(0x8000000F), QStringLiteral("-2147483633"));
    EXPECT_EQ(ColorValueText(0x00ECFAE4), QStringLiteral("15530724"));
}

TEST_F(ThemeTest, ViewSettingsAreWrittenAndReadBack)
{
    ViewSettings s;
    s.backColor = 0x00112233;
    s.backPictureOn = false;
    s.formBackColor = 0x8000000F;
    s.themeFolder = QStringLiteral("image/deniz/");
    s.themePictures = false;
    s.labelFontSize = 9.75;
    s.labelFont = QStringLiteral("Courier New");
    ASSERT_TRUE(WriteViewSettings(s));
    const QString file = ViewSettingsFile();
    // Values are stored in the "gorunum" section; form back colour uses the signed decimal form
    // shown above.
    EXPECT_EQ(ReadIniString(QStringLiteral("gorunum"), QStringLiteral("formbackcolor"), {}, file),
              QStringLiteral("-2147483633"));
    EXPECT_EQ(ReadIniString(QStringLiteral("gorunum"), QStringLiteral("labelfontsize"), {}, file),
              QStringLiteral("9.75"));
    // With the picture off, backresim reads as "yok", the default passed here.
    EXPECT_EQ(ReadIniString(QStringLiteral("gorunum"), QStringLiteral("backresim"), QStringLiteral("yok"),
                            file),
              QStringLiteral("yok"));
    const ViewSettings r = ReadViewSettings();
    EXPECT_EQ(r.backColor, 0x00112233u);
    EXPECT_FALSE(r.backPictureOn);
    EXPECT_EQ(r.formBackColor, 0x8000000Fu);
    EXPECT_EQ(r.themeFolder, QStringLiteral("image/deniz/"));
    EXPECT_FALSE(r.themePictures);
    EXPECT_EQ(r.labelFontSize, 9.75);
    EXPECT_EQ(r.labelFont, QStringLiteral("Courier New"));
    // A folder stored with backslashes is read with "/".
    WriteIniString(QStringLiteral("gorunum"), QStringLiteral("imagepath"), file,
                   QStringLiteral("image\\soft\\"));
    EXPECT_EQ(ReadViewSettings().themeFolder, QStringLiteral("image/soft/"));
}

TEST_F(ThemeTest, GridFontDefaults)
{
    // The grid defaults: the header in bold tahoma 10 and the detail in bold courier 10.
    const GridFonts f = ReadGridFonts();
    EXPECT_EQ(f.headerName, QStringLiteral("tahoma"));
    EXPECT_EQ(f.headerSize, 10.0);
    EXPECT_TRUE(f.headerBold);
    EXPECT_EQ(f.detailName, QStringLiteral("courier"));
    EXPECT_EQ(f.detailSize, 10.0);
    EXPECT_TRUE(f.detailBold);
    // The report variant changes only the detail font, to tahoma 9.
    const GridFonts report = ReadGridFonts(true);
    EXPECT_EQ(report.detailName, QStringLiteral("tahoma"));
    EXPECT_EQ(report.detailSize, 9.0);
    // The value "Norm" turns the header's bold off.
    settings::SaveSetting(QStringLiteral("tarvena"), QStringLiteral("quick"),
                          QStringLiteral("gridbaslikfontbold"), QStringLiteral("Norm"));
    EXPECT_FALSE(ReadGridFonts().headerBold);
    // Stored font names are mapped to the families used here: Tahoma to DejaVu Sans, courier to
    // Liberation Mono.
    EXPECT_EQ(FontFamilyFor(QStringLiteral("Tahoma")), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(FontFamilyFor(QStringLiteral("courier")), QStringLiteral("Liberation Mono"));
}

TEST_F(ThemeTest, TheMainWindowAppliesTheViewSettings)
{
    // The company database must be open before the main window can be shown.
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    ViewSettings s;
    s.backColor = 0x00203040;
    s.backPictureOn = false;
    s.themeFolder = QStringLiteral("image/deniz/");
    s.themePictures = false;
    s.labelBack = 0x000000FF;
    s.labelFontSize = 12;
    // The settings are written first so that ShowMainWindow reads them.
    ASSERT_TRUE(WriteViewSettings(s));
    anamenu *w = ShowMainWindow();
    // colorFromOle converts the stored value. With the picture off, the desktop has no picture at
    // all.
    EXPECT_EQ(w->desktop()->backColor(), colorFromOle(0x00203040));
    EXPECT_TRUE(w->desktop()->picture().isNull());
    EXPECT_EQ(gThemeFolder, QStringLiteral("image/deniz/"));
    EXPECT_FALSE(gThemePictures);
    ColorScheme deniz;
    ASSERT_TRUE(readColorSchemeFile(programDir() + QStringLiteral("image/deniz/renk.dat"), &deniz));
    EXPECT_EQ(gColors, deniz);
    // 0x000000FF turns into pure red, so the lowest byte of a stored colour is its red part.
    EXPECT_EQ(w->labelBack, QColor(255, 0, 0));
    EXPECT_EQ(w->labelFont.pointSizeF(), 12.0);
    // Applying the settings shows no message.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// With no masa1.dat, the default desktop loads Quick.jpg and leaves theme pictures on.
TEST_F(ThemeTest, TheDefaultDesktopShowsTheQuickPicture)
{
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    anamenu *w = ShowMainWindow();
    EXPECT_FALSE(w->desktop()->picture().isNull());
    EXPECT_TRUE(gThemePictures);
}

TEST_F(ThemeTest, TheWindowLookColoursControlsByKind)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = false;
    QWidget window;
    auto *label = new QLabel(QStringLiteral("Hesap Kodu"), &window);
    auto *warning = new QLabel(QStringLiteral("Dikkat"), &window);
    // The "zlook" property set to "warning" picks the warning colours in place of the normal label
    // colours.
    warning->setProperty("zlook", QStringLiteral("warning"));
    auto *box = new QLineEdit(&window);
    auto *other = new QLineEdit(&window);
    auto *button = new QPushButton(QStringLiteral("Kaydet"), &window);
    // ApplyWindowLook colours the window and each child according to its kind and zlook property.
    ApplyWindowLook(&window);
    EXPECT_EQ(window.palette().color(QPalette::Window), colorFromOle(gColors.FormBack));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), colorFromOle(gColors.FormLabelFore));
    EXPECT_EQ(warning->palette().color(QPalette::WindowText), colorFromOle(gColors.WarningFore));
    EXPECT_EQ(warning->palette().color(QPalette::Window), colorFromOle(gColors.WarningBack));
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), colorFromOle(gColors.Label2Fore));
    // A line edit without focus uses the grid row colours.
    EXPECT_EQ(box->palette().color(QPalette::Base), colorFromOle(gColors.GridRowBack));
    EXPECT_EQ(box->palette().color(QPalette::Text), colorFromOle(gColors.GridFore));
    window.show();
    // Focus changes only reach the window once it is exposed and active.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    // Lets the focus-change handlers run before the palette is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(box->palette().color(QPalette::Base), colorFromOle(gColors.GridActiveBack));
    other->setFocus();
    QCoreApplication::processEvents();
    // When focus moves on, the first box goes back to the row colour and the newly focused box
    // takes the active colour.
    EXPECT_EQ(box->palette().color(QPalette::Base), colorFromOle(gColors.GridRowBack));
    EXPECT_EQ(other->palette().color(QPalette::Base), colorFromOle(gColors.GridActiveBack));
}

} // namespace
