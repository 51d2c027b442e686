// The program's fonts: the Windows font names kept in settings and window
// definitions ("MS Sans Serif", "Tahoma", "Fixedsys", "Courier New") are
// shown with the fonts installed here (DejaVu Sans, Liberation Mono).
#pragma once

#include <QString>

// The family to show for a stored font name; other names are kept.
QString programFontFamily(const QString &name);
