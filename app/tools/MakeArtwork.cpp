// zmakeartwork: the build step that draws the program's own pictures and
// writes the colour records of its themes into <folder>/image/:
//
//   image/renk.dat      the colour record used when no theme is chosen
//   image/muhstart.bmp  the login picture (450 x 241)
//   image/Quick.jpg     the default desktop picture
//   image/muhback.jpg   the picture dialog's default file
//   image/ipucu.bmp     the tip balloon
//   image/<theme>/      renk.dat, the background pictures muhback3.jpg,
//                       muhpenb.jpg and pencere.jpg and the button pictures
//                       (*.ico, pass.gif, ack.gif) of each theme
//
// The themes are "soft" (the default) and "deniz". Everything is drawn
// with QPainter; the colour records are written with the program's own
// codec (shell/ColorScheme.h).
//
//   zmakeartwork <folder>
#include "shell/ColorScheme.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>

#include <cstdio>
#include <functional>

namespace {

// Packs the channels with red in the low byte: ole(255, 0, 0) is 0x0000FF and ole(0, 0, 255) is
// 0xFF0000.
uint32_t ole(int r, int g, int b)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}
// The colour's alpha is dropped.
uint32_t ole(const QColor &c) { return ole(c.red(), c.green(), c.blue()); }

// Five base colours per theme, from which schemeOf derives every entry of the colour record.
struct Theme {
    const char *folder;  // "soft"
    QColor accent;       // buttons, headers
    QColor paper;        // window background
    QColor query;        // query panels
    QColor popup;        // pop-up pickers
    QColor ink;          // text
};

// Derives each entry from the theme by QColor::lighter or darker percentages. lighter(150) gives a
// colour 50% brighter and darker(108) one about 8% darker. White rows, a pale yellow active row
// and navy active text are the same in every theme. Each popup grid entry mirrors its grid entry
// but uses the popup colour where the grid uses paper.
ColorScheme schemeOf(const Theme &t)
{
    ColorScheme s;
    const QColor header = t.accent;
    const QColor headerText(255, 255, 255);
    const QColor row(255, 255, 255);
    const QColor zebra = t.paper.lighter(104);
    const QColor selected = t.accent.lighter(150);
    const QColor active(255, 250, 205);
    s.GridHeaderBack = ole(header);
    s.GridHeaderFore = ole(headerText);
    s.GridBack = ole(t.paper.darker(108));
    s.GridFore = ole(t.ink);
    s.GridRowBack = ole(row);
    s.GridZebraBack = ole(zebra);
    s.GridZebraFore = ole(t.ink);
    s.GridSelectedFore = ole(0, 0, 0);
    s.GridSelectedBack = ole(selected);
    s.GridActiveFore = ole(0, 0, 128);
    s.GridActiveBack = ole(active);
    s.PopupGridHeaderBack = ole(t.accent.darker(120));
    s.PopupGridHeaderFore = ole(headerText);
    s.PopupGridBack = ole(t.popup.darker(110));
    s.PopupGridFore = ole(t.ink);
    s.PopupGridRowBack = ole(row);
    s.PopupGridZebraBack = ole(t.popup);
    s.PopupGridZebraFore = ole(t.ink);
    s.PopupGridSelectedFore = ole(0, 0, 0);
    s.PopupGridSelectedBack = ole(selected);
    s.PopupGridActiveFore = ole(0, 0, 128);
    s.PopupGridActiveBack = ole(active);
    s.WarningFore = ole(160, 0, 0);
    s.FormLabelFore = ole(t.ink);
    s.Label2Fore = ole(t.accent.darker(160));
    s.TextFore = ole(0, 0, 128);
    s.Text2Fore = ole(96, 96, 96);
    s.FrameBorder = ole(t.accent.darker(130));
    s.PopupBack = ole(t.popup);
    s.PopupTextFore = ole(t.ink);
    s.PopupLabelFore = ole(t.ink);
    s.QueryBack = ole(t.query);
    s.QueryTextFore = ole(t.ink);
    s.QueryLabelFore = ole(t.ink);
    s.QueryHeaderBack = ole(t.accent);
    s.QueryHeaderFore = ole(255, 255, 255);
    s.QueryTextBack = ole(255, 255, 255);
    s.TextBack = ole(t.paper.lighter(106));
    s.PopupTextBack = ole(255, 255, 255);
    s.Text2Back = ole(t.paper);
    s.FormBack = ole(t.paper);
    s.WarningBack = ole(255, 236, 200);
    return s;
}

// The colour record of the image folder itself: the system's colours.
ColorScheme systemScheme()
{
    // Only the hex constants below are used for the roles their variable names give. Colours given
    // through ole are plain RGB values mixed in with them.
    ColorScheme s;
    const uint32_t window = 0x80000005, windowText = 0x80000008, face = 0x8000000F,
                   buttonText = 0x80000012, highlight = 0x8000000D, highlightText = 0x8000000E;
    // Every entry starts as the window text value, so any entry not assigned below keeps it, for
    // example GridFore, TextFore and FormLabelFore.
    for (int i = 0; i < kColorSchemeCount; ++i)
        s.at(i) = windowText;
    s.GridHeaderBack = s.PopupGridHeaderBack = face;
    s.GridHeaderFore = s.PopupGridHeaderFore = buttonText;
    s.GridBack = s.PopupGridBack = 0x8000000C;
    s.GridRowBack = s.PopupGridRowBack = window;
    s.GridZebraBack = s.PopupGridZebraBack = ole(240, 240, 240);
    s.GridSelectedBack = s.PopupGridSelectedBack = highlight;
    s.GridSelectedFore = s.PopupGridSelectedFore = highlightText;
    s.GridActiveBack = s.PopupGridActiveBack = ole(255, 255, 225);
    s.WarningFore = ole(192, 0, 0);
    s.WarningBack = face;
    s.PopupBack = s.QueryBack = s.FormBack = s.Text2Back = face;
    s.QueryHeaderBack = highlight;
    s.QueryHeaderFore = highlightText;
    s.QueryTextBack = s.PopupTextBack = s.TextBack = window;
    s.FrameBorder = 0x80000010;
    return s;
}

// quality matters only for lossy formats such as JPG. A failure names the path on stderr and
// returns false, so the caller can go on with the other files.
bool saveImage(const QImage &image, const QString &path, const char *format, int quality = 90)
{
    if (!image.save(path, format, quality)) {
        std::fprintf(stderr, "zmakeartwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A GIF of the picture: 8-bit colour table, transparency for the clear
// pixels, LZW codes kept at 9 bits by a clear code every 250 pixels (Qt
// reads GIF but does not write it).
bool saveGif(const QImage &source, const QString &path)
{
    // Converting to ARGB32 lets pixel() give straight alpha whatever the source format is.
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    // Entry 0 is reserved for every pixel whose alpha is below 128.
    QList<QRgb> table{qRgba(0, 0, 0, 0)};
    QByteArray pixels;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            int index = 0;
            if (qAlpha(p) >= 128) {
                // Opaque colours are quantised by clearing the low three bits of each channel, so
                // (74, 128, 96) becomes (72, 128, 96). This lets nearby shades share one table
                // entry.
                const QRgb opaque = qRgb(qRed(p) & 0xF8, qGreen(p) & 0xF8, qBlue(p) & 0xF8);
                index = int(table.indexOf(opaque));
                if (index < 0) {
                    // Once the table holds 256 entries, any further new colour is drawn with index
                    // 1, the first opaque colour that was added.
                    if (table.size() >= 256)
                        index = 1;
                    else {
                        table.append(opaque);
                        index = int(table.size()) - 1;
                    }
                }
            }
            // One byte per pixel in row order; this is the input to the LZW coder below.
            pixels.append(char(index));
        }
    }
    QByteArray out("GIF89a");
    // GIF stores 16-bit values little-endian, low byte first.
    auto put16 = [&out](int v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    put16(argb.width());
    put16(argb.height());
    out.append(char(0xF7)).append('\0').append('\0'); // global table of 256
    // The table is padded with black entries up to the 256 that the screen descriptor declares.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < table.size() ? table[i] : 0;
        out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    out.append("\x21\xF9\x04\x01\x00\x00\x00\x00", 8); // transparent index 0
    // Image descriptor: origin (0, 0), full size, and a zero flags byte, so no local colour table
    // is used.
    out.append(',');
    put16(0);
    put16(0);
    put16(argb.width());
    put16(argb.height());
    out.append('\0');
    out.append(char(8)); // LZW minimum code size
    QByteArray data;
    uint32_t bits = 0;
    int bitCount = 0;
    // Packs each 9-bit code low bits first into whole bytes. After one code 8 bits go out and 1
    // remains; after a second code the count is 10, another byte goes out and 2 remain.
    auto emit = [&](int code) {
        bits |= uint32_t(code) << bitCount;
        bitCount += 9;
        while (bitCount >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    for (qsizetype i = 0; i < pixels.size(); ++i) {
        // Every pixel is sent as a literal code. After a clear the decoder adds one table entry
        // per code from 258, so 250 codes reach at most 507. That stays below 512, where the code
        // width would grow to 10.
        if (i % 250 == 0)
            emit(256);
        emit(uchar(pixels[i]));
    }
    // 257 is the end-of-information code.
    emit(257);
    // Bits left over are flushed as a last byte padded with zeros.
    if (bitCount > 0)
        data.append(char(bits & 0xFF));
    // LZW data goes in sub-blocks of at most 255 bytes, each with a length prefix; 600 bytes
    // become blocks of 255, 255 and 90.
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        out.append(char(block.size())).append(block);
    }
    // A zero-length block ends the image data, and ';' is the GIF trailer.
    out.append('\0').append(';');
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier file at
    // path untouched.
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size() && file.commit();
}

QImage canvas(int w, int h, bool transparent = false)
{
    // Transparent canvases, used for the button pictures, are premultiplied ARGB cleared to
    // transparent. All others are opaque RGB filled white.
    QImage image(w, h, transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(transparent ? Qt::transparent : Qt::white);
    return image;
}

// A soft vertical gradient with faint ruled lines, as on ledger paper.
QImage paper(int w, int h, const QColor &base, bool ruled)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    // The gradient runs from a slightly lighter top to a slightly darker bottom.
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, base.lighter(108));
    g.setColorAt(1, base.darker(104));
    p.fillRect(image.rect(), g);
    if (ruled) {
        QColor line = base.darker(112);
        line.setAlpha(90);
        p.setPen(QPen(line, 1));
        // Ruled lines start at y = 28 and repeat every 24 px: 28, 52, 76 and so on. The two margin
        // lines at x = 56 and 59 form a double rule.
        for (int y = 28; y < h; y += 24)
            p.drawLine(0, y, w, y);
        QColor margin = base.darker(130);
        margin.setAlpha(70);
        p.setPen(QPen(margin, 1));
        p.drawLine(56, 0, 56, h);
        p.drawLine(59, 0, 59, h);
    }
    return image;
}

// The program's mark: an open ledger with a debit and a credit column.
void drawLedger(QPainter &p, const QRectF &r, const QColor &cover, const QColor &page)
{
    // Pen, brush and render hints are saved and restored, so the caller's painter settings are
    // unchanged afterwards.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width(), h = r.height();
    QPainterPath left, right;
    // The left page runs from a point on the spine 12% below the top, out to the outer edge, down,
    // and back to the spine at the bottom.
    left.moveTo(r.left() + w / 2, r.top() + h * 0.12);
    left.cubicTo(r.left() + w * 0.32, r.top(), r.left() + w * 0.1, r.top() + h * 0.02,
                 r.left(), r.top() + h * 0.08);
    left.lineTo(r.left(), r.bottom() - h * 0.06);
    left.cubicTo(r.left() + w * 0.1, r.bottom() - h * 0.14, r.left() + w * 0.32,
                 r.bottom() - h * 0.14, r.left() + w / 2, r.bottom());
    left.closeSubpath();
    QTransform mirror;
    // Reflects about the vertical centre line, mapping x to 2 * centre - x, so the right page is
    // an exact mirror of the left.
    mirror.translate(r.left() + w / 2, 0).scale(-1, 1).translate(-(r.left() + w / 2), 0);
    right = mirror.map(left);
    // Stroke widths scale with the rectangle: on the 110-wide login mark the cover pen is 3.3 px.
    p.setPen(QPen(cover, w * 0.03));
    p.setBrush(page);
    p.drawPath(left);
    p.drawPath(right);
    QPen rule(cover.lighter(130), w * 0.012);
    p.setPen(rule);
    for (int i = 1; i <= 5; ++i) {
        // For i = 1 to 5 the rules sit at 28%, 41%, 54%, 67% and 80% of the height. Each one drops
        // by 2% of the height toward the page's outer edge.
        const qreal y = r.top() + h * (0.15 + 0.13 * i);
        p.drawLine(QPointF(r.left() + w * 0.08, y + h * 0.02), QPointF(r.left() + w * 0.42, y));
        p.drawLine(QPointF(r.left() + w * 0.58, y), QPointF(r.left() + w * 0.92, y + h * 0.02));
    }
    p.restore();
}

QImage loginPicture()
{
    // A 222 px left panel with a lighter red gradient, glow, mark and texts, and a darker 228 px
    // right panel from x = 222. The two fills do not overlap.
    QImage image = canvas(450, 241);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient right(225, 0, 450, 241);
    right.setColorAt(0, QColor(150, 0, 0));
    right.setColorAt(1, QColor(96, 0, 0));
    p.fillRect(QRect(222, 0, 228, 241), right);
    QLinearGradient left(0, 0, 222, 241);
    left.setColorAt(0, QColor(214, 32, 32));
    left.setColorAt(1, QColor(120, 0, 0));
    p.fillRect(QRect(0, 0, 222, 241), left);
    QRadialGradient glow(70, 60, 160);
    glow.setColorAt(0, QColor(255, 255, 255, 60));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRect(0, 0, 222, 241), glow);
    // A 110 px wide mark at x = 56 has its centre at 111, the middle of the 222 px left panel.
    drawLedger(p, QRectF(56, 26, 110, 84), QColor(255, 214, 64), QColor(255, 250, 235));
    // Qt substitutes another font when DejaVu is not installed, so the text metrics may differ
    // between machines.
    QFont title(QStringLiteral("DejaVu Serif"), 20, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(0, 122, 222, 34), Qt::AlignCenter, QStringLiteral("Tarvena"));
    QFont sub(QStringLiteral("DejaVu Sans"), 12, QFont::Bold);
    p.setFont(sub);
    p.setPen(QColor(255, 220, 90));
    p.drawText(QRect(0, 156, 222, 24), Qt::AlignCenter, QStringLiteral("Zidurara"));
    QFont small(QStringLiteral("DejaVu Sans"), 7);
    p.setFont(small);
    p.setPen(QColor(255, 235, 235));
    p.drawText(QRect(0, 196, 222, 16), Qt::AlignCenter, QStringLiteral("Çift Taraflı Muhasebe"));
    p.drawText(QRect(0, 212, 222, 16), Qt::AlignCenter, QStringLiteral("Sürüm 2003.4"));
    p.setPen(QPen(QColor(255, 214, 64, 150), 1));
    p.drawLine(40, 188, 182, 188);
    // The right part: a faint ledger rule behind the inputs.
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    // Faint rules at y = 60, 116, 172 and 228 across the right panel from x = 232 to 441.
    for (int y = 60; y < 241; y += 56)
        p.drawLine(232, y, 441, y);
    return image;
}

QImage desktopPicture(const QColor &base)
{
    // An unruled paper background with a white glow toward the lower right, behind a translucent
    // mark and title. The two desktop pictures differ only in base.
    QImage image = paper(1280, 800, base, false);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(1000, 620, 520);
    glow.setColorAt(0, QColor(255, 255, 255, 120));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), glow);
    QColor mark = base.darker(125);
    mark.setAlpha(110);
    drawLedger(p, QRectF(900, 470, 200, 150), mark, QColor(255, 255, 255, 90));
    QFont title(QStringLiteral("DejaVu Serif"), 34, QFont::Bold);
    p.setFont(title);
    p.setPen(mark);
    p.drawText(QRect(700, 630, 600, 60), Qt::AlignCenter, QStringLiteral("Tarvena Zidurara"));
    return image;
}

QImage tipBalloon()
{
    // An opaque white 300 x 120 picture with a rounded pale yellow box, a yellow circle and a grey
    // block under it.
    QImage image = canvas(300, 120);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QColor(255, 255, 255));
    p.setPen(QPen(QColor(180, 150, 40), 2));
    p.setBrush(QColor(255, 250, 205));
    p.drawRoundedRect(QRectF(4, 4, 292, 112), 14, 14);
    p.setBrush(QColor(255, 214, 64));
    p.setPen(QPen(QColor(160, 120, 0), 1.5));
    p.drawEllipse(QRectF(16, 20, 30, 30));
    p.fillRect(QRectF(25, 50, 12, 8), QColor(140, 140, 140));
    return image;
}

// ---- button pictures, 32 x 32

using Draw = std::function<void(QPainter &, const QColor &)>;

// Each button picture is a transparent 32 x 32 canvas passed to its drawing function with the
// theme's accent.
QImage icon(const QColor &accent, const Draw &draw)
{
    QImage image = canvas(32, 32, true);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, accent);
    return image;
}

// A triangle whose tip is at x = 7 when it points left or x = 25 when it points right. bar adds a
// 3 px strip beyond the tip, which distinguishes ilk and son from onceki and sonraki.
void arrow(QPainter &p, const QColor &c, bool leftward, bool bar)
{
    QPainterPath a;
    if (leftward) {
        a.moveTo(7, 16);
        a.lineTo(20, 6);
        a.lineTo(20, 26);
    } else {
        a.moveTo(25, 16);
        a.lineTo(12, 6);
        a.lineTo(12, 26);
    }
    a.closeSubpath();
    p.setPen(QPen(c.darker(150), 1.5));
    p.setBrush(c);
    p.drawPath(a);
    if (bar)
        p.fillRect(leftward ? QRectF(3, 6, 3, 20) : QRectF(26, 6, 3, 20), c.darker(130));
}

// A sheet above, a body in c, and a sheet below with two grey lines. printers.ico passes a lighter
// accent for its variant.
void printer(QPainter &p, const QColor &c)
{
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 20, 14, 9));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawLine(QPointF(11, 24), QPointF(21, 24));
    p.drawLine(QPointF(11, 27), QPointF(19, 27));
}

const QList<std::pair<const char *, Draw>> &buttonPictures()
{
    // Built once on first use and shared by both themes. Entries that ignore the colour argument,
    // such as check.ico and ekle.ico, come out identical in every theme.
    static const QList<std::pair<const char *, Draw>> list = {
        {"check.ico", [](QPainter &p, const QColor &) {
             p.setPen(QPen(QColor(20, 140, 40), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 24), QPointF(26, 8)}));
         }},
        {"uncheck.ico", [](QPainter &p, const QColor &) {
             p.setPen(QPen(QColor(200, 30, 30), 5, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(8, 8), QPointF(24, 24));
             p.drawLine(QPointF(24, 8), QPointF(8, 24));
         }},
        {"invcheck.ico", [](QPainter &p, const QColor &) {
             p.setPen(QPen(QColor(140, 140, 140), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 24), QPointF(26, 8)}));
         }},
        {"penc.ico", [](QPainter &p, const QColor &c) {
             p.setPen(QPen(c.darker(150), 1.5));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(4, 6, 24, 20));
             p.fillRect(QRectF(4, 6, 24, 6), c);
             p.setPen(QPen(QColor(150, 150, 150), 1));
             for (int y = 16; y < 26; y += 3)
                 p.drawLine(7, y, 25, y);
         }},
        {"printerm.ico", [](QPainter &p, const QColor &c) { printer(p, c); }},
        {"printers.ico", [](QPainter &p, const QColor &c) { printer(p, c.lighter(130)); }},
        {"excell.ico", [](QPainter &p, const QColor &) {
             p.setPen(QPen(QColor(20, 100, 50), 1.5));
             p.setBrush(QColor(230, 245, 235));
             p.drawRect(QRectF(4, 4, 24, 24));
             p.setPen(QPen(QColor(120, 170, 130), 1));
             for (int i = 10; i < 28; i += 6) {
                 p.drawLine(4, i, 28, i);
                 p.drawLine(i, 4, i, 28);
             }
             p.setPen(QPen(QColor(20, 110, 50), 3.5, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(10, 10), QPointF(22, 22));
             p.drawLine(QPointF(22, 10), QPointF(10, 22));
         }},
        {"ekran.ico", [](QPainter &p, const QColor &c) {
             p.setPen(QPen(QColor(60, 60, 60), 1.5));
             p.setBrush(c.lighter(160));
             p.drawRoundedRect(QRectF(3, 4, 26, 18), 2, 2);
             p.setBrush(QColor(90, 90, 90));
             p.drawRect(QRectF(13, 22, 6, 4));
             p.drawRect(QRectF(8, 26, 16, 2));
         }},
        {"ilk.ico", [](QPainter &p, const QColor &c) { arrow(p, c, true, true); }},
        {"onceki.ico", [](QPainter &p, const QColor &c) { arrow(p, c, true, false); }},
        {"sonraki.ico", [](QPainter &p, const QColor &c) { arrow(p, c, false, false); }},
        {"son.ico", [](QPainter &p, const QColor &c) { arrow(p, c, false, true); }},
        {"save.ico", [](QPainter &p, const QColor &c) {
             p.setPen(QPen(c.darker(160), 1.5));
             p.setBrush(c);
             p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
             p.setBrush(Qt::white);
             p.drawRect(QRectF(9, 4, 14, 9));
             p.setBrush(QColor(230, 230, 230));
             p.drawRect(QRectF(8, 18, 16, 10));
         }},
        {"sayfa.ico", [](QPainter &p, const QColor &c) {
             QPainterPath page;
             page.moveTo(7, 3);
             page.lineTo(20, 3);
             page.lineTo(26, 9);
             page.lineTo(26, 29);
             page.lineTo(7, 29);
             page.closeSubpath();
             p.setPen(QPen(c.darker(160), 1.5));
             p.setBrush(Qt::white);
             p.drawPath(page);
             p.setPen(QPen(QColor(150, 150, 150), 1));
             for (int y = 12; y < 27; y += 4)
                 p.drawLine(10, y, 23, y);
         }},
        {"ekle.ico", [](QPainter &p, const QColor &) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(20, 140, 40));
             p.drawEllipse(QRectF(3, 3, 26, 26));
             p.fillRect(QRectF(14, 8, 4, 16), Qt::white);
             p.fillRect(QRectF(8, 14, 16, 4), Qt::white);
         }},
        {"cikar.ico", [](QPainter &p, const QColor &) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(200, 30, 30));
             p.drawEllipse(QRectF(3, 3, 26, 26));
             p.fillRect(QRectF(8, 14, 16, 4), Qt::white);
         }},
        {"ayar.ico", [](QPainter &p, const QColor &c) {
             p.setPen(QPen(c.darker(150), 1.5));
             p.setBrush(c);
             QPainterPath gear;
             // Eight 6 x 6 teeth rotated in 45 degree steps about the centre (16, 16), each
             // reaching from radius 8 to 14. The body circle drawn afterwards covers their inner
             // ends.
             for (int i = 0; i < 8; ++i) {
                 p.save();
                 p.translate(16, 16);
                 p.rotate(45 * i);
                 p.drawRect(QRectF(-3, -14, 6, 6));
                 p.restore();
             }
             p.drawEllipse(QRectF(6, 6, 20, 20));
             p.setBrush(Qt::white);
             p.drawEllipse(QRectF(12, 12, 8, 8));
         }},
        {"go.ico", [](QPainter &p, const QColor &c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QRectF(3, 3, 26, 26));
             p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawLine(QPointF(9, 16), QPointF(22, 16));
             p.drawPolyline(QPolygonF({QPointF(17, 10), QPointF(23, 16), QPointF(17, 22)}));
         }},
        {"browse.ico", [](QPainter &p, const QColor &) {
             p.setPen(QPen(QColor(170, 120, 20), 1.5));
             p.setBrush(QColor(250, 200, 80));
             QPainterPath folder;
             folder.moveTo(3, 9);
             folder.lineTo(12, 9);
             folder.lineTo(15, 12);
             folder.lineTo(29, 12);
             folder.lineTo(29, 27);
             folder.lineTo(3, 27);
             folder.closeSubpath();
             p.drawPath(folder);
         }},
    };
    return list;
}

// Draws with fixed gold colours and ignores the accent; it is written as pass.gif.
void drawKey(QPainter &p, const QColor &)
{
    p.setPen(QPen(QColor(150, 110, 10), 1.5));
    p.setBrush(QColor(240, 190, 40));
    p.drawEllipse(QRectF(3, 9, 14, 14));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(7, 13, 6, 6));
    p.setBrush(QColor(240, 190, 40));
    p.drawRect(QRectF(16, 14, 13, 4));
    p.drawRect(QRectF(24, 18, 3, 5));
}

// A rounded note with a tail and a mark in the accent's darker shades; it is written as ack.gif.
void drawNote(QPainter &p, const QColor &c)
{
    p.setPen(QPen(c.darker(160), 1.5));
    p.setBrush(QColor(255, 250, 205));
    p.drawRoundedRect(QRectF(3, 4, 26, 20), 5, 5);
    QPainterPath tail;
    tail.moveTo(9, 23);
    tail.lineTo(8, 29);
    tail.lineTo(15, 23);
    p.drawPath(tail);
    p.setPen(QPen(c.darker(130), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 8), QPointF(16, 15));
    p.drawPoint(QPointF(16, 19.5));
}

bool writeTheme(const QString &imageDir, const Theme &t)
{
    // Each theme gets the folder image/<folder>/, created with any missing parents.
    const QString dir = imageDir + QString::fromLatin1(t.folder) + u'/';
    if (!QDir().mkpath(dir))
        return false;
    // Each write is placed before "&& ok", so every file is still attempted after an earlier
    // failure. The result is false if any one of them failed.
    bool ok = writeColorSchemeFile(dir + QStringLiteral("renk.dat"), schemeOf(t));
    // The ruled 800 x 600 paper is the window background; the query and popup backgrounds are
    // unruled 600 x 400.
    ok = saveImage(paper(800, 600, t.paper, true), dir + QStringLiteral("muhback3.jpg"), "JPG") && ok;
    ok = saveImage(paper(600, 400, t.query, false), dir + QStringLiteral("muhpenb.jpg"), "JPG") && ok;
    ok = saveImage(paper(600, 400, t.popup, false), dir + QStringLiteral("pencere.jpg"), "JPG") && ok;
    for (const auto &[name, draw] : buttonPictures())
        ok = saveImage(icon(t.accent, draw), dir + QString::fromLatin1(name), "ICO") && ok;
    ok = saveGif(icon(t.accent, drawKey), dir + QStringLiteral("pass.gif")) && ok;
    ok = saveGif(icon(t.accent, drawNote), dir + QStringLiteral("ack.gif")) && ok;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // A QGuiApplication is needed before QPainter can draw text with QFont.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exit code 2 means wrong usage, 1 means a folder or file could not be written, and 0 means
    // everything was written.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zmakeartwork <folder>\n");
        return 2;
    }
    const QString imageDir = args[1] + QStringLiteral("/image/");
    if (!QDir().mkpath(imageDir))
        return 1;
    // Fields in order: folder, accent, paper, query, popup, ink.
    const Theme soft{"soft", QColor(74, 128, 96), QColor(232, 244, 236), QColor(214, 234, 222),
                     QColor(246, 250, 240), QColor(24, 40, 32)};
    const Theme deniz{"deniz", QColor(40, 96, 160), QColor(228, 238, 250), QColor(206, 224, 244),
                      QColor(242, 247, 253), QColor(16, 32, 64)};
    // The system-colour record goes in the image folder itself, beside the theme folders.
    bool ok = writeColorSchemeFile(imageDir + QStringLiteral("renk.dat"), systemScheme());
    ok = saveImage(loginPicture(), imageDir + QStringLiteral("muhstart.bmp"), "BMP") && ok;
    ok = saveImage(desktopPicture(QColor(228, 250, 236)), imageDir + QStringLiteral("Quick.jpg"), "JPG") && ok;
    ok = saveImage(desktopPicture(QColor(236, 236, 244)), imageDir + QStringLiteral("muhback.jpg"), "JPG") && ok;
    ok = saveImage(tipBalloon(), imageDir + QStringLiteral("ipucu.bmp"), "BMP") && ok;
    ok = writeTheme(imageDir, soft) && ok;
    ok = writeTheme(imageDir, deniz) && ok;
    return ok ? 0 : 1;
}
