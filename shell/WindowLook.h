// The window look: the rule by which every window takes its
// colours from the colour record gColors and, when theme pictures are on,
// a background picture from the theme folder, when it loads. A window
// calls ApplyWindowLook at the end of its constructor (its "load");
// colours changed later reach only windows opened afterwards. The
// background picture is shown once, from the window's top left, and
// scaled up with its proportions kept when the window is larger than the
// picture: it never repeats, so no seam shows where it would start over.
//
// Controls are coloured by their class; a control whose role differs from
// its class says so with the dynamic property "zlook":
//
//   "label2"     secondary label          Label2Fore
//   "warning"    warning label            WarningFore on WarningBack
//   "value"      read-only value box      TextFore on TextBack
//   "queryTitle" query panel title label  QueryHeaderFore on QueryHeaderBack
//   "queryPanel" query panel (a frame)    QueryBack, picture muhpenb.jpg;
//                                         its labels QueryLabelFore, its
//                                         inputs QueryTextFore/QueryTextBack
//   "none"       left as it is (the control colours itself, as dclist)
//
// Labels, check boxes and option buttons take FormLabelFore, command
// buttons Label2Fore; text and combo boxes GridFore on GridRowBack, and
// GridActiveFore on GridActiveBack while they have the focus. Query and
// pop-up windows use their own elements as the window-look table says.
#pragma once

#include <QString>

class QAbstractButton;
class dclist;
class QWidget;

enum class WindowKind {
    Ordinary, // FormBack, muhback3.jpg
    Query,    // small query window: QueryBack, muhpenb.jpg
    Popup,    // pop-up picker: PopupBack, pencere.jpg
};

// Applies the look to window and every control in it.
void ApplyWindowLook(QWidget *window, WindowKind kind = WindowKind::Ordinary);

// The grid colours of the colour theme on an editable list.
void ApplyGridColors(dclist *list);

// gProgramPath + gThemeFolder + fileName.
QString ThemePicture(const QString &fileName);

// A button picture of the theme folder ("check.ico", "uncheck.ico", ...),
// loaded whatever gThemePictures says. A missing picture is reported by
// the picture loader and the button keeps its caption.
void LoadButtonPicture(QAbstractButton *button, const QString &fileName);

// The hourglass pointer while a window loads: shown while the guard
// lives.
class LoadingCursor {
public:
    LoadingCursor();
    ~LoadingCursor();
    LoadingCursor(const LoadingCursor &) = delete;
    LoadingCursor &operator=(const LoadingCursor &) = delete;
};
