// The desktop shortcuts apart from their widgets: the shortcut files
// (`*.kyt`, INI text, section "kisayol") in the program folder, the
// program a shortcut runs, the column layout of "Simgeleri Diz", the
// placing of a dragged icon or label, and the click timing that tells a
// double click from two single ones. The main window's desktop
// (shell/ShortcutDesktop.h) holds the labels and icons and calls these.
//
// Shortcut file, keys in the order WriteShortcutFile writes them:
//
//   key    value                                   read default
//   icon   picture file of the icon; "Yok" when    ""
//          saved without a choice
//   prg    program number 0..21 (RunProgram);      none: the shortcut
//          "settings" in the built-in file           runs nothing
//   X      left of the label, desktop pixels       5
//   Y      top of the label                        46
//   param  parameter handed to the program         ""
//
// A shortcut's name is user text; its file name is a plain name made from
// it (PlainShortcutName), so a name never reaches outside the folder and
// two shortcuts never share a file. Every shortcut remembers its own file
// by the name the folder lists it under, extension included ("Kasa.KYT"):
// reading, writing, renaming and deleting touch that file only, also
// beside a "Kasa.kyt" that differs from it in case alone.
#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Desktop state: position of the shortcut last clicked or right-clicked
// (0 the built-in one, -1 none), the desktop point of the last right click
// on the empty desktop, and the window handle of the voucher grid that
// opens the voucher pop-up menu (dclist::hwnd).
extern int16_t gShortcutIndex;
extern int32_t gDesktopClickX;
extern int32_t gDesktopClickY;
extern int32_t gVoucherGridHwnd;

// The built-in shortcut: its file's name without ".kyt" and its label.
inline constexpr const char16_t *kBuiltInShortcutName = u"TARVENA";
// The built-in shortcut's file as a new one is named: "TARVENA.kyt".
QString BuiltInShortcutFile();

// The folder of the shortcut files: the program folder.
QString ShortcutFolder();
// ShortcutFolder() + fileName: a shortcut file's own name, extension
// included, exactly as the folder holds it ("Mizan.kyt", "Mizan.KYT").
QString ShortcutFilePath(const QString &fileName);
// The names of the shortcut files of the folder, each as the folder holds
// it, extension included (matched in any case: "Mizan.KYT"), sorted.
QStringList ShortcutFileNames();
// The shortcut's name in its file name: the name without its extension.
QString ShortcutName(const QString &fileName);
// True for the built-in shortcut's file name, in any case.
bool IsBuiltInShortcutFile(const QString &fileName);

struct ShortcutFileData {
    QString icon;
    QString prg;        // empty when missing
    bool hasPrg = false;
    double x = 5;
    double y = 46;
    QString param;
};
// Reads a shortcut file (defaults for what is missing). False when the
// file does not exist or cannot be read; in the second case *error (when
// given) names it with the system's reason.
bool ReadShortcutFile(const QString &fileName, ShortcutFileData *data, QString *error = nullptr);

// Writes the five keys into the file fileName in one write: all keys or,
// on failure, the file as it was. Other lines of an existing file stay.
bool WriteShortcutFile(const QString &fileName, const QString &icon, const QString &prg,
                       int32_t x, int32_t y, const QString &param);
// The built-in shortcut's file: no icon, prg "settings", 5, 46, no param.
bool CreateDefaultShortcutFile();
// Writes only X and Y (the main window's closing), as decimal text.
bool WriteShortcutPosition(const QString &fileName, double x, double y);

// The program a shortcut file names: nullopt when the file is missing or
// its "prg" is missing, blank or not a number (the shortcut runs nothing
// and "Program Bulunamadı" is shown); otherwise the leading number rounded
// to a whole one, numbers beyond 16 bits given as 32767 (no program).
std::optional<int16_t> ShortcutProgram(const ShortcutFileData &data, bool fileFound);

// The label text of a shortcut name: " " + name in Turkish capitals + " ".
QString ShortcutLabelText(const QString &name);
// Label texts compared as the editor does: without surrounding blanks and
// in Turkish capitals.
bool SameShortcutName(const QString &labelA, const QString &labelB);

// The file name for a shortcut named name: blanks around it dropped,
// separators and control characters made "_", leading dots made "_", and,
// when another file of the folder (other than ownFileName) has that name
// in any case, " (2)", " (3)" ... appended; then ".kyt". A shortcut that
// keeps its own name (that of ownFileName, in the same letters) keeps
// ownFileName as it is. Empty when nothing is left.
QString PlainShortcutName(const QString &name, const QString &ownFileName = QString());

// Where "Simgeleri Diz" puts one shortcut.
struct ShortcutPlace {
    QPointF label;
    QPointF icon;
};
// The column layout of labelWidths (list order) on a desktop
// desktopHeight pixels high: columns of the widest label (at least 5),
// rows 70 pixels apart from top 46, the next column once a row passes the
// desktop's bottom.
QList<ShortcutPlace> ArrangeShortcutPlaces(const QList<double> &labelWidths, double desktopHeight);
// The icon centred 36 pixels above its label.
QPointF IconPlaceForLabel(const QPointF &label, double labelWidth);

// The state of a shortcut when a drag started: the grab offset inside the
// dragged element and the icon's and label's corners, whole pixels.
struct DragSnapshot {
    QPointF grab;
    QPointF icon;
    QPointF label;
};
// The new corners of a dragged shortcut with the pointer at point: the
// grabbed point stays under the pointer and the partner keeps its offset.
ShortcutPlace MoveDraggedPlace(bool labelDragged, const QPointF &point, const DragSnapshot &s);

// The double-click timing of the desktop. A click either waits for a
// second one or, when one is waiting, runs the shortcut clicked second. A
// tick of the 500 ms timer ends the wait; the timer runs on until a
// second click stops it. The widget owns the real timer and applies
// timerRunning() to it.
class ShortcutClicks {
public:
    // A click on the shortcut at position; the position to run, if any.
    std::optional<int16_t> click(int16_t position);
    void tick() { m_pending = false; }
    bool pending() const { return m_pending; }
    bool timerRunning() const { return m_timer; }
    void reset() { m_pending = false, m_timer = false; }

private:
    bool m_pending = false;
    bool m_timer = false;
};

// Back to the start values (tests).
void resetProgramState_desktop();
