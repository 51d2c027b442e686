// Drawing the kept picture of an editable-list column box.
#include "controls/DclistPicture.h"

#include <QPainter>

QString DclistPictureCell::visibleText() const
{
    // Right-aligned text drops leading blanks, centred text is trimmed of all surrounding
    // whitespace, and left-aligned text drops trailing blanks.
    if (alignment & Qt::AlignRight) {
        qsizetype n = 0;
        while (n < text.size() && text[n] == u' ')
            ++n;
        return text.mid(n);
    }
    if (alignment & Qt::AlignHCenter)
        return text.trimmed();
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

void DclistBoxPicture::clear()
{
    headerPainted = false;
    for (DclistPictureCell &c : rows)
        c = DclistPictureCell();
}

void paintColumnBox(QPainter &p, const DclistBoxPicture &pic, int width, int height)
{
    // A box of no area draws nothing, not even its background.
    if (width <= 0 || height <= 0)
        return;
    p.fillRect(QRect(0, 0, width, height), pic.background);
    if (pic.headerPainted) {
        // The header band takes the first row height of the box.
        const QRect band(0, 0, width, kDclistRowHeight);
        p.fillRect(band, pic.headerBack);
        p.setFont(pic.headerFont);
        p.setPen(pic.headerFore);
        p.drawText(band, Qt::AlignHCenter | Qt::AlignTop, pic.headerText);
    }
    p.setFont(pic.cellFont);
    for (size_t r = 0; r < pic.rows.size(); ++r) {
        const DclistPictureCell &c = pic.rows[r];
        if (!c.painted)
            continue;
        // Cells leave six pixels on the right and one below in the box's
        // background.
        const int top = int(r) * kDclistRowHeight + (c.belowBand ? kDclistRowHeight : 0);
        const QRect rect(0, top, width - 6, kDclistRowHeight - 1);
        // Skipped when the box is six pixels wide or less, or the row begins below the box.
        if (rect.width() <= 0 || top >= height)
            continue;
        p.fillRect(rect, c.back);
        p.setPen(c.fore);
        // Saving and restoring confines the clip rectangle to this cell, so later cells are not
        // clipped by it.
        p.save();
        p.setClipRect(rect);
        p.drawText(rect, c.alignment | Qt::AlignTop, c.text);
        p.restore();
    }
}
