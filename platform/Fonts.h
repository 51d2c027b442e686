// The program's fonts: the Windows font names kept in settings and window
// definitions ("MS Sans Serif", "Tahoma", "Fixedsys", "Courier New") are
// shown with the fonts installed here (DejaVu Sans, Liberation Mono).
#pragma once

#include <QFont>
#include <QString>

// The family to show for a stored font name; other names are kept.
QString programFontFamily(const QString &name);

// A font of that family; a size of 0 or less keeps the default size.
QFont programFont(const QString &name, double pointSize, bool bold);
