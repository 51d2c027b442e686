// The view settings window gorun: themes, the colour editor, the grid
// fonts, what "Tamam" and "Vazgeç" leave in memory and on disk, and texts
// that show whole.
#include "DesktopFixture.h"

#include "platform/Colors.h"
#include "platform/SettingsStore.h"
#include "shell/ViewSettings.h"
#include "shell/gorun.h"
#include "support/UnreadableFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <tuple>

namespace {

class GorunTest : public DesktopTest {
protected:
    ColorScheme themeColors(const QString &folder)
    {
        ColorScheme c;
        EXPECT_TRUE(readColorSchemeFile(programDir() + folder + QStringLiteral("renk.dat"), &c));
        return c;
    }
    // Shows gorun owned by the main window and runs driver in it.
    void run(anamenu *w, std::function<void(gorun *)> driver)
    {
        whenModal<gorun>(driver);
        ShowModalWindow(QStringLiteral("gorun"), w);
    }
    static void choose(QComboBox *box, const QString &text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
    }
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
};

TEST_F(GorunTest, LoadingShowsTheThemeInForce)
{
    anamenu *w = showMain();
    run(w, [&](gorun *g) {
        EXPECT_EQ(g->windowTitle(), QStringLiteral("görünüm"));
        EXPECT_EQ(g->width(), 580);
        EXPECT_EQ(g->themeList->itemText(0), QStringLiteral("Yok"));
        EXPECT_EQ(g->themeList->currentText(), QStringLiteral("soft"));
        EXPECT_TRUE(g->backPictureCheck->isChecked());
        EXPECT_EQ(g->fontNameBox->text(), QStringLiteral("Tahoma"));
        EXPECT_EQ(g->fontSizeBox->text(), QStringLiteral("10"));
        EXPECT_EQ(g->elementColorButton->text(), QStringLiteral("Form Arka Plan Rengi"));
        click(g->cancelButton);
    });
}

TEST_F(GorunTest, YokIsSavedWithTheColoursOfTheImageFolder)
{
    anamenu *w = showMain();
    run(w, [&](gorun *g) {
        choose(g->themeList, QStringLiteral("Yok"));
        click(g->okButton);
    });
    const ViewSettings s = ReadViewSettings();
    EXPECT_EQ(ReadIniString("gorunum", "imagekullan", "", ViewSettingsFile()), QStringLiteral("0"));
    EXPECT_EQ(ReadIniString("gorunum", "imagepath", "", ViewSettingsFile()), QStringLiteral("image/"));
    EXPECT_FALSE(gThemePictures);
    EXPECT_EQ(gThemeFolder, QStringLiteral("image/"));
    EXPECT_EQ(gColors, themeColors(QStringLiteral("image/")));
    EXPECT_EQ(s.formBackColor, gColors.FormBack);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(GorunTest, VazgecRestoresTheColoursOfTheThemeInForce)
{
    const ColorScheme soft = themeColors(QStringLiteral("image/soft/"));
    ASSERT_NE(soft, themeColors(QStringLiteral("image/deniz/")));
    anamenu *w = showMain();
    run(w, [&](gorun *g) {
        choose(g->themeList, QStringLiteral("deniz"));
        EXPECT_EQ(gColors, themeColors(QStringLiteral("image/deniz/")));
        click(g->cancelButton);
    });
    EXPECT_EQ(gColors, soft);
    EXPECT_EQ(gThemeFolder, QStringLiteral("image/soft/"));
    EXPECT_FALSE(QFile::exists(ViewSettingsFile()));
}

TEST_F(GorunTest, GridFontsAreKeptAfterVazgec)
{
    anamenu *w = showMain();
    run(w, [&](gorun *g) {
        QFont header(QStringLiteral("DejaVu Serif"));
        header.setPointSizeF(12);
        header.setBold(false);
        dialogs.answerFont(header);
        click(g->font1Button);
        QFont cell(QStringLiteral("Liberation Mono"));
        cell.setPointSizeF(9.5);
        cell.setBold(true);
        dialogs.answerFont(cell);
        click(g->font2Button);
        EXPECT_EQ(g->headerSample->font().family(), QStringLiteral("DejaVu Serif"));
        click(g->cancelButton);
    });
    auto quick = [](const char *key) {
        return settings::GetSetting("tarvena", "quick", QString::fromLatin1(key));
    };
    EXPECT_EQ(quick("gridbaslikfontname"), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(quick("gridbaslikfontsize"), QStringLiteral("12"));
    EXPECT_EQ(quick("gridbaslikfontbold"), QStringLiteral("Norm"));
    EXPECT_EQ(quick("griddetayfontname"), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(quick("griddetayfontsize"), QStringLiteral("9.5"));
    EXPECT_EQ(quick("griddetayfontbold"), QStringLiteral("Bold"));
}

TEST_F(GorunTest, TamamWritesTheEditedColoursIntoTheChosenThemeByteForByte)
{
    ColorScheme expected = themeColors(QStringLiteral("image/deniz/"));
    expected.GridHeaderBack = 0x00123456;
    expected.FormBack = 0x00ABCDEF;
    anamenu *w = showMain();
    run(w, [&](gorun *g) {
        choose(g->themeList, QStringLiteral("deniz"));
        // A click on the header sample's box selects its element.
        ColorSample *headerBack = g->findChild<ColorSample *>(QStringLiteral("sample_GridHeaderBack"));
        ASSERT_NE(headerBack, nullptr);
        QTest::mouseClick(headerBack, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(g->elementColorButton->text(), QStringLiteral("Grid Başlık "));
        dialogs.answerColor(colorFromOle(0x00123456));
        click(g->elementColorButton);
        // A click on the sample window itself selects the form colour.
        QTest::mouseClick(g->sampleWindow, Qt::LeftButton, {}, QPoint(190, 178));
        EXPECT_EQ(g->selectedElement(), 40);
        dialogs.answerColor(colorFromOle(0x00ABCDEF));
        click(g->elementColorButton);
        click(g->okButton);
    });
    EXPECT_EQ(readBytes(programDir() + "image/deniz/renk.dat"), encodeColorScheme(expected));
    EXPECT_EQ(gFormBackColor, 0x00ABCDEFu);
    EXPECT_EQ(gThemeFolder, QStringLiteral("image/deniz/"));
    EXPECT_EQ(ReadIniString("gorunum", "formbackcolor", "", ViewSettingsFile()),
              QString::number(0x00ABCDEF));
}

TEST_F(GorunTest, TheDesktopColourAndAnUntickedPictureReachTheMainWindowAtOnce)
{
    anamenu *w = showMain();
    run(w, [&](gorun *g) {
        dialogs.answerColor(QColor(10, 20, 30));
        click(g->backColorButton);
        g->backPictureCheck->click();
        click(g->okButton);
    });
    EXPECT_EQ(w->desktop()->backColor(), QColor(10, 20, 30));
    EXPECT_TRUE(w->desktop()->picture().isNull());
    EXPECT_EQ(ReadIniString("gorunum", "backresimvarmi", "", ViewSettingsFile()), QStringLiteral("0"));
    EXPECT_EQ(ReadIniString("gorunum", "backresim", "unset", ViewSettingsFile()), QStringLiteral("unset"));
    EXPECT_EQ(ReadIniString("gorunum", "backcolor", "", ViewSettingsFile()),
              QString::number(oleFromColor(QColor(10, 20, 30))));
}

// The "Görüntü" label ran into the path box and the check box's text was
// cut: each control of the frame stands beside the next, as wide as its
// text.
TEST_F(GorunTest, TheBackgroundFrameShowsEachTextWholeBesideItsBox)
{
    anamenu *w = showMain();
    run(w, [&](gorun *g) {
        g->grab().save(QDir::currentPath() + QStringLiteral("/screenshot-gorun.png"));
        auto *label = g->backFrame->findChild<QLabel *>(QStringLiteral("pathLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("Görüntü"));
        const QList<QWidget *> row = {g->backPictureCheck, label, g->pathBox, g->browseButton};
        for (int i = 0; i < row.size(); ++i) {
            SCOPED_TRACE(row[i]->objectName().toStdString());
            const QRect cr = g->backFrame->contentsRect();
            EXPECT_TRUE(cr.contains(row[i]->geometry())) << cr.x() << "," << cr.y() << " " << cr.width() << "x" << cr.height();
            if (i + 1 < row.size()) {
                EXPECT_LT(row[i]->geometry().right(), row[i + 1]->geometry().left());
            }
        }
        for (QWidget *text : {static_cast<QWidget *>(g->backPictureCheck), static_cast<QWidget *>(label),
                              static_cast<QWidget *>(g->browseButton)})
            EXPECT_GE(text->width(), text->sizeHint().width()) << text->objectName().toStdString();
        click(g->cancelButton);
    });
}

// One entry of the colour list was cut off: every caption shows whole,
// and at the end of the scroll bar the last entry is wholly in view.
TEST_F(GorunTest, EveryColourElementShowsItsWholeCaptionAndTheLastScrollsIntoView)
{
    anamenu *w = showMain();
    run(w, [&](gorun *g) {
        ASSERT_EQ(g->elementEntries.size(), kColorSchemeCount);
        QWidget *frame = g->elementList->parentWidget();
        for (ColorSample *entry : g->elementEntries) {
            SCOPED_TRACE(entry->text().toStdString());
            const QFontMetrics metrics(entry->font());
            EXPECT_LE(19 + metrics.horizontalAdvance(entry->text()), entry->width());
            EXPECT_LE(metrics.height(), entry->height());
            const QRect inFrame(entry->mapTo(frame, QPoint(0, 0)), entry->size());
            EXPECT_GE(inFrame.left(), frame->contentsRect().left());
            EXPECT_LE(inFrame.right(), frame->contentsRect().right());
        }
        g->elementScroll->setValue(g->elementScroll->maximum());
        ColorSample *last = g->elementEntries.last();
        const QRect lastInFrame(last->mapTo(frame, QPoint(0, 0)), last->size());
        EXPECT_TRUE(frame->contentsRect().contains(lastInFrame))
            << lastInFrame.bottom() << " below " << frame->contentsRect().bottom();
        // Clicking it selects it.
        QTest::mouseClick(last, Qt::LeftButton);
        EXPECT_EQ(g->elementColorButton->text(), last->text());
        click(g->cancelButton);
    });
}

TEST_F(GorunTest, AThemeWithoutRenkDatKeepsTheColoursAndSaysSo)
{
    ASSERT_TRUE(QDir().mkpath(programDir() + "image/bos"));
    const ColorScheme before = gColors;
    anamenu *w = showMain();
    run(w, [&](gorun *g) {
        choose(g->themeList, QStringLiteral("bos"));
        EXPECT_EQ(gColors, before);
        ASSERT_EQ(dialogs.shown().size(), 2); // the missing muhback3.jpg, then the colours
        EXPECT_TRUE(dialogs.texts().last().startsWith(
            QStringLiteral("Renk Dosyası Okunamadı; Kullanılan Renkler Korundu.")));
        click(g->cancelButton);
    });
    EXPECT_FALSE(QFile::exists(programDir() + "image/bos/renk.dat"));
    EXPECT_EQ(gColors, before);
}

// A theme's renk.dat that is there but cannot be read, in each form, is
// left as it is by "Tamam", which says so: the colours in force that the
// window showed in its place are not the theme's. Both for a theme chosen
// in the window and for the theme in force when it opened; the rest of the
// view settings are saved.
TEST_F(GorunTest, RegressionTamamLeavesAThemeRecordItCouldNotReadAsItIs)
{
    const QString company = dataDir() + gCompanyCode;
    // This computer's view settings are written there also as another user.
    ASSERT_TRUE(QFile::setPermissions(company, QFileDevice::Permissions(0x7777)));
    anamenu *w = showMain();
    for (const auto &[themeName, chosenHere] : {std::tuple{"deniz", true}, std::tuple{"soft", false}}) {
        // Named copies: a lambda below takes them (a binding it cannot).
        const char *const theme = themeName;
        const bool chosen = chosenHere;
        const QString record = programDir() + "image/" + theme + "/renk.dat";
        const QByteArray stored = readBytes(record);
        ASSERT_EQ(stored.size(), kColorSchemeSize);
        for (Unreadable form : kUnreadableForms) {
            SCOPED_TRACE(std::string(theme) + ", " + UnreadableName(form));
            gThemeFolder = QStringLiteral("image/soft/");
            gColors = ColorScheme();
            if (chosen) {
                ASSERT_TRUE(LoadColorScheme());
            }
            const ColorScheme inForce = gColors;
            dialogs.clear();
            std::optional<UnreadableFile> file;
            file.emplace(form, record, tempDir() + "..");
            ASSERT_TRUE(file->ok());
            const QFileInfo before(record);
            run(w, [&](gorun *g) {
                if (chosen)
                    choose(g->themeList, QString::fromLatin1(theme));
                EXPECT_EQ(g->themeList->currentText(), QString::fromLatin1(theme));
                EXPECT_TRUE(dialogs.texts().contains(
                    QStringLiteral("Renk Dosyası Okunamadı; Kullanılan Renkler Korundu.\n") + record));
                EXPECT_EQ(gColors, inForce);
                click(g->okButton);
            });
            EXPECT_EQ(dialogs.texts().last(),
                      QStringLiteral("Renk Dosyası Okunamadı; Renkler Saklanmadı.\n") + record);
            EXPECT_FALSE(dialogs.texts().contains(QStringLiteral("Görünüm Ayarları Saklama Hatası")));
            // Untouched while it cannot be read, and its own colours once it can.
            const QFileInfo after(record);
            EXPECT_EQ(after.isDir(), before.isDir());
            EXPECT_EQ(after.isSymLink(), before.isSymLink());
            EXPECT_EQ(after.permissions(), before.permissions());
            file.reset();
            EXPECT_EQ(readBytes(record), stored);
            EXPECT_EQ(gThemeFolder, QStringLiteral("image/") + theme + u'/');
            EXPECT_EQ(ReadIniString("gorunum", "imagepath", "", ViewSettingsFile()), gThemeFolder);
        }
    }
}

// A theme without colours of its own (no renk.dat, or an empty one) takes
// the colours in force with "Tamam", as before; one shorter than a record
// holds colours the window could not read and stays.
TEST_F(GorunTest, TamamWritesTheColoursInForceIntoARecordThatHoldsNone)
{
    struct Row {
        const char *name;
        std::optional<QByteArray> stored; // none: no file
        bool written;
    };
    const Row rows[] = {
        {"no renk.dat", std::nullopt, true},
        {"an empty renk.dat", QByteArray(), true},
        {"a renk.dat shorter than a record", QByteArray(100, '\x11'), false},
    };
    ASSERT_TRUE(QDir().mkpath(programDir() + "image/bos"));
    const QString record = programDir() + "image/bos/renk.dat";
    anamenu *w = showMain();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        QFile::remove(record);
        if (r.stored)
            writeBytes(record, *r.stored);
        gThemeFolder = QStringLiteral("image/soft/");
        ASSERT_TRUE(LoadColorScheme());
        const ColorScheme inForce = gColors;
        dialogs.clear();
        run(w, [&](gorun *g) {
            choose(g->themeList, QStringLiteral("bos"));
            click(g->okButton);
        });
        EXPECT_EQ(gThemeFolder, QStringLiteral("image/bos/"));
        if (r.written) {
            EXPECT_EQ(readBytes(record), encodeColorScheme(inForce));
            EXPECT_FALSE(dialogs.texts().last().startsWith(QStringLiteral("Renk Dosyası Okunamadı; Renkler")));
        } else {
            EXPECT_EQ(readBytes(record), *r.stored);
            EXPECT_EQ(dialogs.texts().last(),
                      QStringLiteral("Renk Dosyası Okunamadı; Renkler Saklanmadı.\n") + record);
        }
    }
}

} // namespace
