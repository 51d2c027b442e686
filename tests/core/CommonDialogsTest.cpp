// The common dialog wrappers: filter lists, what each dialog is asked, and
// the outcomes of OK and cancel as the windows read them.
#include "core/CommonDialogs.h"

#include "platform/Colors.h"
#include "platform/GraphicPrinter.h"

#include "support/ZTest.h"

#include <QPrinter>

namespace {
// NUL separates the parts of the filter lists that FilterItem reads and that ShowOpenDialog hands
// back.
const QChar NUL(0);
QString nul(const char *s)
{
    // "a|b" -> "a" NUL "b", to write filter lists legibly.
    return QString::fromUtf8(s).replace(u'|', NUL);
}
} // namespace

class CommonDialogsTest : public ZTest {};

TEST_F(CommonDialogsTest, FilterItemWalksThePairs)
{
    // Two description/pattern pairs, each part ended by NUL, with one more NUL marking the end of
    // the list.
    const QString list = nul("Jpeg (*.jpg)|*.jpg|Bitmap|*.bmp;*.dib||");
    struct Case {
        const char *name;
        QString list;
        int n;
        QString expected;
    } cases[] = {
        {"first pair", list, 1, nul("Jpeg (*.jpg)|*.jpg")},
        {"second pair", list, 2, nul("Bitmap|*.bmp;*.dib")},
        {"beyond the last pair", list, 3, ""},
        {"zero", list, 0, ""},
        {"negative", list, -1, ""},
        {"empty list", "", 1, ""},
        {"only the end mark", nul("||"), 1, ""},
        {"pattern without end mark", nul("A|*.a"), 1, ""},
    };
    // FilterItem counts pairs from 1 and returns the n-th pair with a NUL between description and
    // pattern but without the trailing one; n = 2 gives "Bitmap" NUL "*.bmp;*.dib". An n outside
    // the pairs, or a list lacking the closing double NUL, gives an empty string.
    for (const Case &c : cases)
        EXPECT_EQ(FilterItem(c.list, c.n), c.expected) << c.name;
}

TEST_F(CommonDialogsTest, OpenDialogAnswersTheChosenFileAndFilter)
{
    // filter goes in with '|' or ':' between its parts. shownFilters are the pairs the dialog is
    // asked with, and filterOut is the chosen pair as FilterItem returns it. The split is literal:
    // "Text (*.txt " keeps its unclosed parenthesis and trailing space, the colon list splits at
    // every colon into two pairs, and a trailing '|' adds no empty pair.
    struct Case {
        const char *name;
        QString filter;
        int answeredIndex;
        QList<FileFilter> shownFilters;
        QString filterOut;
    } cases[] = {
        {"unclosed description", "Text (*.txt |*.txt", 1, {{"Text (*.txt ", "*.txt"}},
         nul("Text (*.txt |*.txt")},
        {"colon separators", "Geçici Dosyalar :*.tmp:Tümü:*.*", 2,
         {{"Geçici Dosyalar ", "*.tmp"}, {"Tümü", "*.*"}}, nul("Tümü|*.*")},
        {"trailing separator", "Jpeg (*.jpg)|*.jpg|", 1, {{"Jpeg (*.jpg)", "*.jpg"}},
         nul("Jpeg (*.jpg)|*.jpg")},
    };
    for (const Case &c : cases) {
        dialogs.clear();
        // The answer picks a file in a subfolder and the filter at answeredIndex; that full path
        // is what fileName must become.
        dialogs.answerFile({homeDir() + QStringLiteral("kopya/hesplan.tmp")}, c.answeredIndex);
        QString fileName = QStringLiteral("hesplan.tmp");
        QString fileTitle;
        QString filter = c.filter;
        int32_t filterIndex = 1;
        int32_t flags = 0x60; // hook and template bits: never passed on
        bool readOnly = false;
        ASSERT_TRUE(ShowOpenDialog(fileName, fileTitle, true, false, readOnly, true, filter,
                                   filterIndex, homeDir(), QStringLiteral("Dosya Aç"),
                                   QStringLiteral("tmp"), nullptr, flags))
            << c.name;
        EXPECT_EQ(fileName, homeDir() + QStringLiteral("kopya/hesplan.tmp")) << c.name;
        // fileTitle is the name part of the chosen path, without its folders.
        EXPECT_EQ(fileTitle, QStringLiteral("hesplan.tmp")) << c.name;
        EXPECT_EQ(filter, c.filterOut) << c.name;
        EXPECT_EQ(filterIndex, c.answeredIndex) << c.name;
        // flags is replaced, not combined: the 0x60 passed in is gone and 0x1000 | 0x4 comes back.
        EXPECT_EQ(flags, 0x1000 | 0x4) << c.name;
        EXPECT_FALSE(readOnly) << c.name;

        // The clear() at the loop head empties the request log, so each case sees only its own
        // request.
        ASSERT_EQ(dialogs.fileDialogs().size(), 1);
        const FileDialogRequest &req = dialogs.fileDialogs()[0];
        EXPECT_EQ(req.kind, FileDialogRequest::Open);
        // The request carries the name as it was passed in, before the answer replaced it; the
        // folder goes separately as initialDir.
        EXPECT_EQ(req.filters, c.shownFilters) << c.name;
        EXPECT_EQ(req.fileName, QStringLiteral("hesplan.tmp"));
        EXPECT_EQ(req.title, QStringLiteral("Dosya Aç"));
        EXPECT_EQ(req.initialDir, homeDir());
        EXPECT_EQ(req.defaultExt, QStringLiteral("tmp"));
        EXPECT_TRUE(req.mustExist);
        EXPECT_FALSE(req.multiSelect);
    }
}

TEST_F(CommonDialogsTest, ReadOnlyIsSetByTheDialogButNeverCleared)
{
    QString fileName, fileTitle, filter = QStringLiteral("Tümü|*.*");
    int32_t filterIndex = 1, flags = 0;
    bool readOnly = false;
    // This answer comes back with read-only set, which ShowOpenDialog reports both in readOnly and
    // as bit 0x1 of flags.
    dialogs.answerFile({homeDir() + QStringLiteral("a.dat")}, 1, true);
    ASSERT_TRUE(ShowOpenDialog(fileName, fileTitle, false, false, readOnly, false, filter,
                               filterIndex, QString(), QString(), QString(), nullptr, flags));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(flags & 0x1, 0x1);

    // Answered unticked, the flag bit clears but readOnly keeps its true value from the first
    // call. The second request was shown with the box ticked because readOnly was passed in as
    // true.
    dialogs.answerFile({homeDir() + QStringLiteral("a.dat")}, 1, false);
    flags = 0;
    ASSERT_TRUE(ShowOpenDialog(fileName, fileTitle, false, false, readOnly, false, filter,
                               filterIndex, QString(), QString(), QString(), nullptr, flags));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(flags & 0x1, 0);
    EXPECT_TRUE(dialogs.fileDialogs()[1].readOnly); // asked with the box ticked
}

TEST_F(CommonDialogsTest, CancelledFileDialogsClearTheirAnswers)
{
    struct Case {
        const char *name;
        bool save;
        int32_t filterIndex;
    } cases[] = {
        {"open", false, -1},
        {"save", true, 0},
    };
    for (const Case &c : cases) {
        // cancelFile makes the next file dialog return cancelled. Both kinds then wipe name,
        // title, filter and flags, while filterIndex differs by kind: -1 after open, 0 after save.
        dialogs.cancelFile();
        QString fileName = QStringLiteral("eski.tmp"), fileTitle = QStringLiteral("eski");
        QString filter = QStringLiteral("Geçici Dosyalar |*.tmp");
        int32_t filterIndex = 1, flags = 0x1000;
        bool readOnly = false;
        const bool ok = c.save ? ShowSaveDialog(fileName, fileTitle, true, filter, filterIndex,
                                                QString(), QString(), QString(), nullptr, flags)
                               : ShowOpenDialog(fileName, fileTitle, true, false, readOnly, false,
                                                filter, filterIndex, QString(), QString(),
                                                QString(), nullptr, flags);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(fileName, QString()) << c.name;
        EXPECT_EQ(fileTitle, QString()) << c.name;
        EXPECT_EQ(filter, QString()) << c.name;
        EXPECT_EQ(flags, 0) << c.name;
        EXPECT_EQ(filterIndex, c.filterIndex) << c.name;
    }
}

TEST_F(CommonDialogsTest, SaveDialogAsksToConfirmOverwriting)
{
    dialogs.answerFile({homeDir() + QStringLiteral("hesplan.tmp")});
    QString fileName, fileTitle, filter = QStringLiteral("Geçici Dosyalar |*.tmp");
    int32_t filterIndex = 1, flags = 0x20;
    ASSERT_TRUE(ShowSaveDialog(fileName, fileTitle, true, filter, filterIndex, homeDir(),
                               QStringLiteral("Kaydet"), QStringLiteral("tmp"), nullptr, flags));
    // As with open, the 0x20 passed in is dropped and the dialog's own bits come back.
    EXPECT_EQ(flags, 0x2 | 0x4);
    EXPECT_EQ(fileName, homeDir() + QStringLiteral("hesplan.tmp"));
    EXPECT_EQ(dialogs.fileDialogs()[0].kind, FileDialogRequest::Save);
    // The save request carries the overwrite prompt.
    EXPECT_TRUE(dialogs.fileDialogs()[0].overwritePrompt);
}

TEST_F(CommonDialogsTest, CustomColoursSurviveACancelledDialog)
{
    // The first dialog starts from the system colours.
    const QColor mine(10, 20, 30);
    // The cancel answer carries sixteen custom colours, the system ones with slot 3 changed; the
    // test checks that these outlive the cancel.
    QList<QColor> custom;
    for (int i = 0; i < 16; ++i)
        custom << systemColor(i);
    custom[3] = mine;
    dialogs.cancelColor(custom);
    int32_t color = 0x0000FF; // red
    // Cancel sets color to -1. The dialog was shown QColor(255, 0, 0) from 0x0000FF, so red is the
    // low byte of the packed value.
    EXPECT_FALSE(ShowColorDialog(color, true, false, false, nullptr));
    EXPECT_EQ(color, -1);
    ASSERT_EQ(dialogs.colorDialogs().size(), 1);
    EXPECT_EQ(dialogs.colorDialogs()[0].color, QColor(255, 0, 0));
    // With no colour dialog run before, the custom colours offered are the sixteen system colours.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(dialogs.colorDialogs()[0].customColors[i].rgb(), systemColor(i).rgb()) << i;

    // The next one shows the custom colour defined in the cancelled one.
    dialogs.answerColor(QColor(0, 128, 255));
    color = 0;
    // QColor(0, 128, 255) packs as 0xFF8000: red 0x00 in the low byte, green 0x80 in the middle,
    // blue 0xFF in the high byte.
    EXPECT_TRUE(ShowColorDialog(color, false, true, false, nullptr));
    EXPECT_EQ(color, 0xFF8000); // blue in the high byte
    EXPECT_EQ(dialogs.colorDialogs()[1].customColors[3], mine);
    // customColors uses the same packing: mine (10, 20, 30) is 0x1E140A, with 30 = 0x1E in the
    // high byte and 10 = 0x0A in the low.
    EXPECT_EQ(customColors[3], 0x1E140Au);
}

TEST_F(CommonDialogsTest, FontDialogFlagsAndAnswer)
{
    // Each case cancels, so only flags and dc change. Plain screen fonts give 0x41. Asking 0x2
    // gives 0x42 and points dc at the current printer; a real dc also gives 0x42 but keeps its
    // value. A non-zero colour adds 0x100, a non-zero minimum size adds 0x2000, and the bits of
    // 0x218 are dropped.
    struct Case {
        const char *name;
        intptr_t dc;
        int32_t flags, color, minSize, maxSize;
        int32_t flagsOut;
        bool printerDc;
    } cases[] = {
        {"screen fonts", -1, 0, 0, 0, 0, 0x41, false},
        {"printer fonts asked", -1, 0x2, 0, 0, 0, 0x42, true},
        {"device context given", 1234, 0, 0, 0, 0, 0x42, false},
        {"colour adds effects", -1, 0, 0x0000FF, 0, 0, 0x141, false},
        {"size limits", -1, 0, 0, 8, 0, 0x2041, false},
        {"hook, template and apply removed", -1, 0x218, 0, 0, 0, 0x41, false},
    };
    for (const Case &c : cases) {
        QFont font(QStringLiteral("DejaVu Sans"), 10);
        intptr_t dc = c.dc;
        int32_t flags = c.flags, color = c.color;
        dialogs.cancelFont();
        EXPECT_FALSE(ShowFontDialog(font, dc, nullptr, color, c.minSize, c.maxSize, flags)) << c.name;
        EXPECT_EQ(flags, c.flagsOut) << c.name;
        // A cancelled dialog leaves font and colour as they were.
        EXPECT_EQ(font, QFont(QStringLiteral("DejaVu Sans"), 10)) << c.name;
        EXPECT_EQ(color, c.color) << c.name;
        if (c.printerDc)
            EXPECT_EQ(dc, reinterpret_cast<intptr_t>(&currentPrinter())) << c.name;
        else
            EXPECT_EQ(dc, c.dc) << c.name;
    }

    QFont chosen(QStringLiteral("Liberation Mono"));
    chosen.setPointSizeF(12.25);
    chosen.setBold(true);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    dialogs.answerFont(chosen, QColor(0, 0, 255));
    QFont font(QStringLiteral("DejaVu Sans"), 10);
    intptr_t dc = -1;
    // 0x000080 packs red 128, so the dialog is shown QColor(128, 0, 0), and the non-zero colour
    // asks for effects.
    int32_t flags = 0, color = 0x000080;
    // The answer's 12.25 points comes back as 12.3, the size kept in tenths; the answered
    // QColor(0, 0, 255) packs as 0xFF0000.
    ASSERT_TRUE(ShowFontDialog(font, dc, nullptr, color, 0, 0, flags));
    EXPECT_EQ(font.family(), QStringLiteral("Liberation Mono"));
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 12.3); // tenths of a point
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.strikeOut());
    EXPECT_EQ(color, 0xFF0000);
    EXPECT_TRUE(dialogs.fontDialogs().last().effects);
    EXPECT_EQ(dialogs.fontDialogs().last().color, QColor(128, 0, 0));
}

TEST_F(CommonDialogsTest, FolderBrowserGivesTheFolderOrNothing)
{
    dialogs.cancelFolder();
    // A cancelled folder browser gives an empty string; a chosen folder comes back as its full
    // path.
    EXPECT_EQ(BrowseForFolder(nullptr), QString());
    dialogs.answerFolder(homeDir() + QStringLiteral("MuhData"));
    EXPECT_EQ(BrowseForFolder(nullptr), homeDir() + QStringLiteral("MuhData"));
    // Both calls, cancelled or not, are logged as requests.
    ASSERT_EQ(dialogs.folderDialogs().size(), 2);
}

TEST_F(CommonDialogsTest, PrinterDialogOnTheCurrentPrinterCopiesItsSettings)
{
    QPrinter &printer = currentPrinter();
    const QString name = printer.printerName();
    // Copy count and orientation start at known values, so the request log and the effects of the
    // answer can be told apart.
    printer.setCopyCount(1);
    printer.setPageOrientation(QPageLayout::Portrait);

    dialogs.cancelPrinter();
    // Cancel leaves the printer's settings untouched.
    EXPECT_FALSE(ShowPrinterDialog(nullptr, 0));
    EXPECT_EQ(printer.copyCount(), 1);

    PrinterDialogAnswer answer;
    // The answer names the printer in lower case; the printer must still end up with its name as
    // before.
    answer.printerName = name.toLower();
    answer.copies = 3;
    answer.orientation = QPageLayout::Landscape;
    answer.pageSize = QPageSize(QPageSize::A5);
    answer.colorMode = QPrinter::GrayScale;
    dialogs.answerPrinter(answer);
    EXPECT_TRUE(ShowPrinterDialog(nullptr, 0));
    // The settings are copied into the same QPrinter object that currentPrinter() returns, not
    // into a new one.
    EXPECT_EQ(&currentPrinter(), &printer);
    EXPECT_EQ(printer.printerName(), name);
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(printer.colorMode(), QPrinter::GrayScale);

    ASSERT_EQ(dialogs.printerDialogs().size(), 2);
    // The second request shows the printer as it stood before this answer: portrait, under its own
    // name.
    EXPECT_EQ(dialogs.printerDialogs()[1].orientation, QPageLayout::Portrait);
    EXPECT_EQ(dialogs.printerDialogs()[1].printerName, name);
}

TEST_F(CommonDialogsTest, BytesAndText)
{
    QByteArray bytes;
    QString text = QStringLiteral("Şube");
    // On an empty array StringToBytes writes one byte per letter, so Ş takes a single byte.
    StringToBytes(bytes, text);
    EXPECT_EQ(bytes, QByteArray("\xDE" "ube"));
    EXPECT_EQ(BytesToString(bytes), QStringLiteral("Şube"));

    QByteArray fixed(6, 'x');
    text = QStringLiteral("ab");
    // A non-empty array keeps its size. A shorter text is padded with NULs, both in the bytes and
    // in text itself; a longer one is cut, so "uzun metin" becomes "uzu".
    StringToBytes(fixed, text);
    EXPECT_EQ(fixed, QByteArray("ab\0\0\0\0", 6));
    EXPECT_EQ(text, QStringLiteral("ab") + QString(4, NUL));

    QByteArray shorter(3, 'x');
    text = QStringLiteral("uzun metin");
    StringToBytes(shorter, text);
    EXPECT_EQ(shorter, QByteArray("uzu"));

    // Only a zero-length array counts as empty; a single NUL byte does not.
    EXPECT_TRUE(IsArrayEmpty(QByteArray()));
    EXPECT_FALSE(IsArrayEmpty(QByteArray(1, '\0')));
    // TrimAtNul keeps what comes before the first NUL.
    EXPECT_EQ(TrimAtNul(nul("C:/veri|artık")), QStringLiteral("C:/veri"));
}
