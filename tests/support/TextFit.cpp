#include "support/TextFit.h"

#include "controls/dclist.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>

namespace {

// The text as drawn: without the mnemonic marks, one entry per line.
QStringList shownLines(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(u'&');
    t.replace(u'\x01', u'&');
    return t.split(u'\n');
}

int widest(const QFontMetrics &fm, const QString &text)
{
    int w = 0;
    for (const QString &line : shownLines(text))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

QString describe(const QWidget *w)
{
    const QString name = w->objectName().isEmpty() ? QStringLiteral("?") : w->objectName();
    return QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(w->metaObject()->className()));
}

void check(QStringList &out, const QWidget *w, const QString &text, int need, int room)
{
    if (need > room)
        out << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                   .arg(describe(w), text)
                   .arg(need)
                   .arg(room);
}

void checkLabel(QStringList &out, const QLabel *l)
{
    if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull())
        return;
    if (l->textFormat() == Qt::RichText
        || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
        return;
    const int room = l->contentsRect().width() - 2 * l->margin() - qMax(0, l->indent());
    QString text = l->text();
    if (!l->buddy())
        text.replace(QStringLiteral("&"), QStringLiteral("&&")); // no mnemonics
    check(out, l, l->text(), widest(l->fontMetrics(), text), room);
}

void checkButton(QStringList &out, const QAbstractButton *b)
{
    if (b->text().isEmpty())
        return;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    int room = 0;
    int iconRoom = 0;
    if (qobject_cast<const QCheckBox *>(b)) {
        room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).width();
    } else if (qobject_cast<const QRadioButton *>(b)) {
        room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b).width();
    } else if (qobject_cast<const QPushButton *>(b)) {
        room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
        if (!b->icon().isNull())
            iconRoom = b->iconSize().width() + 4;
    } else {
        return; // tool buttons and the like draw their own way
    }
    if (!b->icon().isNull() && !qobject_cast<const QPushButton *>(b))
        iconRoom = b->iconSize().width() + 4;
    check(out, b, b->text(), widest(b->fontMetrics(), b->text()), room - iconRoom);
}

void checkGroupBox(QStringList &out, const QGroupBox *g)
{
    if (g->title().isEmpty())
        return;
    // The title may run along the whole frame but its ends.
    check(out, g, g->title(), widest(g->fontMetrics(), g->title()), g->width() - 16);
}

void checkHeader(QStringList &out, const QHeaderView *h)
{
    if (!h->model() || h->orientation() != Qt::Horizontal)
        return;
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i))
            continue;
        const QString text = h->model()->headerData(i, Qt::Horizontal).toString();
        if (text.isEmpty())
            continue;
        // The style's margins on both sides of a section's text.
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        check(out, h, text, widest(h->fontMetrics(), text), h->sectionSize(i) - 2 * margin);
    }
}

void checkList(QStringList &out, const dclist *list)
{
    if (!list->BaslikVar())
        return;
    for (int i = 0; i < list->columnBoxCount(); ++i) {
        const DclistBoxPicture &pic = list->boxPicture(i);
        if (!pic.headerPainted || pic.headerText.isEmpty())
            continue;
        const int room = list->columnBoxRect(i).width();
        if (room <= 0)
            continue; // scrolled out or a hidden column
        check(out, list, pic.headerText, QFontMetrics(pic.headerFont).horizontalAdvance(pic.headerText),
              room);
    }
    // The cells: the text as painted against its cell, which leaves six
    // pixels of the box on the right. Blanks on the side the text is not
    // aligned to are never seen.
    for (int i = 0; i < list->columnBoxCount(); ++i) {
        const DclistBoxPicture &pic = list->boxPicture(i);
        const int room = list->columnBoxRect(i).width() - 6;
        if (room <= 0)
            continue;
        const QFontMetrics fm(pic.cellFont);
        for (const DclistPictureCell &c : pic.rows) {
            if (!c.painted || c.text.trimmed().isEmpty())
                continue;
            // A rule drawn with one sign ("*****") across the cell hides
            // nothing when it is cut.
            const QString bare = c.text.trimmed();
            if (!bare[0].isLetterOrNumber() && bare.count(bare[0]) == bare.size())
                continue;
            const QString text = c.visibleText();
            check(out, list, text, fm.horizontalAdvance(text), room);
        }
    }
}

} // namespace

QStringList TextsThatDoNotFit(const QWidget *window)
{
    QStringList out;
    const auto children = window->findChildren<QWidget *>();
    for (const QWidget *w : children) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto *l = qobject_cast<const QLabel *>(w))
            checkLabel(out, l);
        else if (auto *b = qobject_cast<const QAbstractButton *>(w))
            checkButton(out, b);
        else if (auto *g = qobject_cast<const QGroupBox *>(w))
            checkGroupBox(out, g);
        else if (auto *h = qobject_cast<const QHeaderView *>(w))
            checkHeader(out, h);
        else if (auto *d = qobject_cast<const dclist *>(w))
            checkList(out, d);
    }
    return out;
}
