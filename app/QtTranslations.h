// Qt's own texts in Turkish: the buttons, captions and labels that Qt
// draws itself (the file and printer dialogs, the standard buttons of
// message boxes, the context menus of edit boxes) come from Qt's
// translation catalogue "qtbase_tr.qm", which Debian ships in
// qt6-translations-l10n. The program's own texts are Turkish in the code
// and need no catalogue.
#pragma once

#include <QString>

// The folder Qt's catalogues are installed in (QLibraryInfo's
// translations path).
QString QtTranslationsFolder();

// Installs Qt's Turkish catalogue from folder on the application (a
// catalogue installed by an earlier call is replaced). False when the
// catalogue is missing or unreadable: Qt's texts then stay in English and
// the program goes on.
bool LoadQtTranslations(const QString &folder = QtTranslationsFolder());
