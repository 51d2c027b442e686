// The kept picture of one column box of the editable list, and the small
// routine that draws it. The list paints into these pictures when its
// data, colours, cursor or scroll position change, and the widget shows
// them whenever it is exposed; nothing is drawn from the data on demand.
// So a cell shows what was last painted into it until the list paints
// that row again (a current row that shows its buffer, typed or after
// Flash, is painted from the buffer again), and the header band keeps
// its colours until the next full repaint.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <vector>

class QPainter;

inline constexpr int kDclistRowHeight = 16;

struct DclistPictureCell {
    bool painted = false;
    bool belowBand = false; // painted while the header band was shown
    QString text;
    QColor fore, back;
    int alignment = 0;      // Qt::AlignLeft, AlignHCenter or AlignRight

    // The text as it shows: without the blanks on the side it is not
    // aligned to, which are never seen.
    QString visibleText() const;
};

struct DclistBoxPicture {
    QColor background;      // the box's own background
    QFont cellFont;         // the box's current font
    bool headerPainted = false;
    QString headerText;
    QColor headerFore, headerBack;
    QFont headerFont;
    std::vector<DclistPictureCell> rows; // by window row

    // Forgets everything painted, as a change of background does.
    void clear();
};

// Draws a box's picture into the rectangle (0, 0, width, height) of p.
void paintColumnBox(QPainter &p, const DclistBoxPicture &pic, int width, int height);
