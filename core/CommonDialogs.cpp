// The common dialog wrappers: flags, filter lists and prefills as the
// windows expect them, on top of the dialog seam.
#include "core/CommonDialogs.h"

#include "platform/Codepage1254.h"
#include "platform/Colors.h"
#include "platform/GraphicPrinter.h"
#include "platform/MessageSeam.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QPrinter>

#include <cmath>

// All zero until the first colour dialog fills it. resetCommonDialogs zeroes it again.
std::array<uint32_t, 16> customColors{};

namespace {

// Set once the system colours have been copied in, so later dialogs keep what the user left.
bool g_customColorsFilled = false;

// Dialog flag bits the wrappers set or clear.
constexpr int32_t kOpenReadOnly = 0x1;
constexpr int32_t kOpenOverwritePrompt = 0x2;
constexpr int32_t kOpenHideReadOnly = 0x4;
// Both file wrappers strip these bits from the caller's flags before showing the dialog.
constexpr int32_t kOpenHookAndTemplate = 0x20 | 0x40;
constexpr int32_t kOpenMultiSelect = 0x200;
constexpr int32_t kOpenFileMustExist = 0x1000;
constexpr int32_t kFontScreen = 0x1;
constexpr int32_t kFontPrinter = 0x2;
// The font wrapper clears these bits on every call and sets kFontInitFromDescription in their
// place.
constexpr int32_t kFontHookTemplateApply = 0x8 | 0x10 | 0x200;
constexpr int32_t kFontInitFromDescription = 0x40;
constexpr int32_t kFontEffects = 0x100;
constexpr int32_t kFontLimitSize = 0x2000;

// Every "|" and ":" becomes a NUL, and the list ends with two NULs.
QString nulSeparatedFilter(QString filter)
{
    filter.replace(u'|', QChar(0));
    filter.replace(u':', QChar(0));
    // For example, "Jpeg (*.jpg)|*.jpg" becomes "Jpeg (*.jpg)", NUL, "*.jpg", and then gains two
    // NULs. An empty filter becomes just two NULs.
    while (!filter.endsWith(QString(2, QChar(0))))
        filter += QChar(0);
    return filter;
}

QList<FileFilter> filterPairs(const QString &list)
{
    QList<FileFilter> pairs;
    // Takes pairs 1, 2, … until FilterItem answers empty. Each pair is split at its first NUL into
    // description and pattern.
    for (int n = 1;; ++n) {
        const QString item = FilterItem(list, n);
        if (item.isEmpty())
            break;
        // A pair from FilterItem always holds the NUL between its two parts, so nul is found here.
        const qsizetype nul = item.indexOf(QChar(0));
        pairs.append({item.left(nul), item.mid(nul + 1)});
    }
    return pairs;
}

// The file dialog both wrappers show. On OK fills the out-arguments as
// the open and save dialogs share them; returns the dialog's answer.
bool runFileDialog(FileDialogRequest::Kind kind, int32_t dialogFlags, QString &fileName,
                   QString &fileTitle, QString &filter, int32_t &filterIndex,
                   const QString &initialDir, const QString &title, const QString &defaultExt,
                   QWidget *owner, int32_t &flags, bool *readOnlyChosen)
{
    const QString list = nulSeparatedFilter(filter);
    FileDialogRequest req;
    req.kind = kind;
    req.owner = owner;
    req.title = title;
    req.initialDir = initialDir;
    // Only the text before a NUL prefills the dialog, so a NUL-padded buffer can be passed.
    req.fileName = TrimAtNul(fileName);
    req.filters = filterPairs(list);
    req.filterIndex = filterIndex;
    req.defaultExt = defaultExt;
    req.mustExist = dialogFlags & kOpenFileMustExist;
    req.multiSelect = dialogFlags & kOpenMultiSelect;
    req.readOnly = dialogFlags & kOpenReadOnly;
    req.overwritePrompt = dialogFlags & kOpenOverwritePrompt;
    FileDialogAnswer answer;
    // A cancel and an OK with no file chosen are treated alike. The out-arguments are cleared
    // here, and each caller then sets its own filterIndex.
    if (!dialogResponder()->fileDialog(req, &answer) || answer.files.isEmpty()) {
        fileName.clear();
        fileTitle.clear();
        filter.clear();
        flags = 0;
        return false;
    }
    // For one file, fileName is the full path and fileTitle its name. For several files, fileName
    // is the folder of the first one; for example, /d/a.txt and /d/b.txt give /d.
    if (answer.files.size() == 1) {
        fileName = answer.files.first();
        fileTitle = QFileInfo(fileName).fileName();
    } else {
        fileName = QFileInfo(answer.files.first()).absolutePath();
        fileTitle.clear();
    }
    // Only the read-only bit follows the answer; every other bit is returned as it was sent.
    flags = answer.readOnly ? (dialogFlags | kOpenReadOnly) : (dialogFlags & ~kOpenReadOnly);
    filterIndex = answer.filterIndex;
    // filter becomes the chosen pair, description NUL pattern, or empty when the index names no
    // pair (for example, 0).
    filter = FilterItem(list, filterIndex);
    *readOnlyChosen = flags & kOpenReadOnly;
    return true;
}

} // namespace

bool ShowOpenDialog(QString &fileName, QString &fileTitle, bool fileMustExist, bool multiSelect,
                    bool &readOnly, bool hideReadOnly, QString &filter, int32_t &filterIndex,
                    const QString &initialDir, const QString &title, const QString &defaultExt,
                    QWidget *owner, int32_t &flags)
{
    // A readOnly already true goes in as the read-only flag, so the box starts ticked.
    int32_t f = flags & ~kOpenHookAndTemplate;
    if (fileMustExist)
        f |= kOpenFileMustExist;
    if (multiSelect)
        f |= kOpenMultiSelect;
    if (readOnly)
        f |= kOpenReadOnly;
    if (hideReadOnly)
        f |= kOpenHideReadOnly;
    bool chosenReadOnly = false;
    if (!runFileDialog(FileDialogRequest::Open, f, fileName, fileTitle, filter, filterIndex,
                       initialDir, title, defaultExt, owner, flags, &chosenReadOnly)) {
        filterIndex = -1;
        return false;
    }
    // readOnly is only ever raised here, so an unticked box leaves the caller's value as it was.
    if (chosenReadOnly)
        readOnly = true;
    return true;
}

bool ShowSaveDialog(QString &fileName, QString &fileTitle, bool overwritePrompt, QString &filter,
                    int32_t &filterIndex, const QString &initialDir, const QString &title,
                    const QString &defaultExt, QWidget *owner, int32_t &flags)
{
    // The save dialog always hides the read-only box, and its answer is dropped through ignored.
    int32_t f = (flags & ~kOpenHookAndTemplate) | kOpenHideReadOnly;
    if (overwritePrompt)
        f |= kOpenOverwritePrompt;
    bool ignored = false;
    if (!runFileDialog(FileDialogRequest::Save, f, fileName, fileTitle, filter, filterIndex,
                       initialDir, title, defaultExt, owner, flags, &ignored)) {
        filterIndex = 0;
        return false;
    }
    return true;
}

bool ShowColorDialog(int32_t &color, bool anyColor, bool fullOpen, bool preventFullOpen,
                     QWidget *owner, int32_t)
{
    if (!g_customColorsFilled) {
        for (int i = 0; i < 16; ++i)
            customColors[i] = oleFromColor(systemColor(i));
        g_customColorsFilled = true;
    }
    ColorDialogRequest req;
    req.owner = owner;
    req.color = colorFromOle(uint32_t(color));
    req.anyColor = anyColor;
    req.fullOpen = fullOpen;
    req.preventFullOpen = preventFullOpen;
    for (uint32_t c : customColors)
        req.customColors.append(colorFromOle(c));
    ColorDialogAnswer answer;
    const bool ok = dialogResponder()->colorDialog(req, &answer);
    // Copied back whether or not the user pressed OK, with at most 16 colours taken. This is why
    // custom colours survive a cancel.
    for (int i = 0; i < 16 && i < answer.customColors.size(); ++i)
        customColors[i] = oleFromColor(answer.customColors[i]);
    color = ok ? int32_t(oleFromColor(answer.color)) : -1;
    return ok;
}

bool ShowFontDialog(QFont &font, intptr_t &dc, QWidget *owner, int32_t &color, int32_t minSize,
                    int32_t maxSize, int32_t &flags)
{
    // A dc of -1 with the printer flag becomes the current printer's address. Any other dc forces
    // the printer flag on.
    if (dc == -1) {
        if (flags & kFontPrinter)
            dc = reinterpret_cast<intptr_t>(&currentPrinter());
    } else {
        flags |= kFontPrinter;
    }
    // The screen flag is set only when the step above left the printer flag off.
    if (!(flags & kFontPrinter))
        flags |= kFontScreen;
    // A nonzero colour asks for effects, and a nonzero minimum or maximum asks for the size limit.
    if (color != 0)
        flags |= kFontEffects;
    if (minSize != 0 || maxSize != 0)
        flags |= kFontLimitSize;
    flags = (flags & ~kFontHookTemplateApply) | kFontInitFromDescription;

    FontDialogRequest req;
    req.owner = owner;
    req.font = font;
    req.color = colorFromOle(uint32_t(color));
    req.effects = flags & kFontEffects;
    req.printerFonts = flags & kFontPrinter;
    req.minSize = minSize;
    req.maxSize = maxSize;
    FontDialogAnswer answer;
    if (!dialogResponder()->fontDialog(req, &answer))
        return false;
    color = int32_t(oleFromColor(answer.color));
    const QFont &a = answer.font;
    // A font sized in pixels reports a pointSizeF of -1, so its size is then measured through
    // QFontInfo.
    double points = a.pointSizeF() > 0 ? a.pointSizeF() : QFontInfo(a).pointSizeF();
    // Starts from the caller's font, so any property not copied below keeps its old value.
    QFont f = font;
    f.setBold(a.bold());
    f.setItalic(a.italic());
    f.setStrikeOut(a.strikeOut());
    f.setUnderline(a.underline());
    f.setWeight(a.weight());
    // For example, 10.25 points gives 102.5, which rounds to 103, so the size becomes 10.3.
    f.setPointSizeF(std::round(points * 10) / 10); // the dialog answers in tenths of a point
    // When the answer's family list is empty, its single family is used instead.
    f.setFamilies(a.families().isEmpty() ? QStringList{a.family()} : a.families());
    font = f;
    return true;
}

QString BrowseForFolder(QWidget *owner)
{
    FolderDialogRequest req;
    req.owner = owner;
    // The heading shows the home folder with native separators, and browsing starts there.
    req.heading = QDir::toNativeSeparators(QDir::homePath());
    req.startDir = QDir::homePath();
    QString folder;
    if (!dialogResponder()->folderDialog(req, &folder))
        return QString();
    return TrimAtNul(folder);
}

bool ShowPrinterDialog(QWidget *owner, int32_t flags)
{
    forgetInstalledPrinters(); // a printer installed meanwhile is listed
    QPrinter &printer = currentPrinter();
    PrinterDialogRequest req;
    req.owner = owner;
    req.printerName = printer.printerName();
    req.outputFileName = currentPdfFile();
    req.orientation = printer.pageLayout().orientation();
    req.duplex = printer.duplex();
    req.pageSize = printer.pageLayout().pageSize();
    req.flags = flags;
    PrinterDialogAnswer answer;
    if (!dialogResponder()->printerDialog(req, &answer))
        return false;
    const QString file = TrimAtNul(answer.outputFileName);
    const QString chosen = TrimAtNul(answer.printerName).toUpper();
    // A file name makes PDF output current. Otherwise, leaving PDF output or naming another
    // printer (compared in upper case) selects the installed printer of that name. If no printer
    // matches, PDF output is still cleared.
    if (!file.isEmpty()) {
        makePdfFileCurrent(file);
    } else if (!currentPdfFile().isEmpty() || chosen != printer.printerName().toUpper()) {
        makePdfFileCurrent(QString());
        for (const QString &name : installedPrinterNames())
            if (name.toUpper() == chosen) {
                makePrinterCurrent(name);
                break;
            }
    }
    printer.setCopyCount(answer.copies);
    printer.setDuplex(answer.duplex);
    printer.setPageOrientation(answer.orientation);
    // An invalid page size or a resolution of 0 or less leaves the printer's own setting in place.
    if (answer.pageSize.isValid())
        printer.setPageSize(answer.pageSize);
    if (answer.resolution > 0)
        printer.setResolution(answer.resolution);
    printer.setColorMode(answer.colorMode);
    printer.setPaperSource(answer.paperSource);
    return true;
}

QString TrimAtNul(const QString &text)
{
    // For example, "abc", NUL, "def" gives "abc"; a text without a NUL comes back unchanged.
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString FilterItem(const QString &list, int32_t n)
{
    qsizetype pos = 0;
    // Each pair needs two NULs, one inside it and one closing it. The walk stops at the end of the
    // list or at a NUL where a pair should begin, which is the terminating double NUL. For
    // example, in A,NUL,a,NUL,B,NUL,b,NUL,NUL, step 1 gives A NUL a, step 2 gives B NUL b, and n=3
    // gives empty.
    for (int32_t step = 1; pos < list.size() && list[pos] != QChar(0); ++step) {
        const qsizetype first = list.indexOf(QChar(0), pos);
        const qsizetype second = first < 0 ? -1 : list.indexOf(QChar(0), first + 1);
        // A last description with no closing NUL after its pattern is not counted as a pair.
        if (second < 0)
            break;
        if (step == n)
            return list.mid(pos, second - pos);
        pos = second + 1;
    }
    return QString();
}

void StringToBytes(QByteArray &bytes, QString &text)
{
    QByteArray single;
    // Each character is encoded on its own, so one character code page 1254 lacks becomes "?"
    // without losing the rest.
    for (QChar c : text) {
        QByteArray b;
        single += cp1254::encode(QString(c), &b) ? b : QByteArray("?");
    }
    if (bytes.isEmpty()) {
        bytes = single;
        return;
    }
    // The caller's text itself is lengthened with NULs here, which is a visible side effect.
    if (text.size() < bytes.size())
        text += QString(bytes.size() - text.size(), QChar(0));
    // With truncation on, the result has exactly the old length of bytes. For example, 5 bytes and
    // "abcdefg" give "abcde", while "ab" gives "ab" followed by three NULs.
    single = single.leftJustified(bytes.size(), '\0', true);
    bytes = single;
}

QString BytesToString(const QByteArray &bytes)
{
    return cp1254::decode(bytes);
}

bool IsArrayEmpty(const QByteArray &array)
{
    return array.isEmpty();
}

void resetCommonDialogs()
{
    // The next colour dialog then refills the custom colours from the system colours.
    customColors.fill(0);
    g_customColorsFilled = false;
}
