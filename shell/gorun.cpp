// The view settings window; see the header.
#include "shell/gorun.h"

#include "core/CommonDialogs.h"
#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "core/SystemHelpers.h"
#include "core/UnreadSettings.h"
#include "platform/Colors.h"
#include "platform/MessageSeam.h"
#include "platform/SettingsStore.h"
#include "shell/ShellState.h"
#include "shell/ShortcutDesktop.h"
#include "shell/ViewSettings.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Tarvena Zidurara");
// Indices into gColors. kFrameBorder is also the fore value that makes a ColorSample draw a
// framed, centred caption.
constexpr int kFormBack = 40;
constexpr int kPopupBack = 28;
constexpr int kQueryBack = 31;
constexpr int kFrameBorder = 27;
constexpr int kListEntry = -2;   // a ColorSample that is an element-list entry
constexpr int kEntryTextLeft = 19; // an entry's caption, after its colour box
// An entry's y is its list position times 16. The frame's 448 pixels show 28 entries at once.
constexpr int kEntryHeight = 16; // pixels
constexpr int kScrollMax = 4000; // twips
// The element list's frame; the bar beside it scrolls it by kScrollMax
// twips, which brings its last entry fully into view.
constexpr int kListLeft = 392, kListTop = 10, kListHeight = 448;
// The bar's 4000 twips move the list by 4000 / 15 = 266 pixels (see the valueChanged handler).
constexpr int kBarWidth = 18;

// The picture of file, or a null one after the picture loader's message.
QPixmap readPicture(const QString &file)
{
    QImageReader reader(file);
    // The format is taken from the file's bytes, not its suffix, so a picture under the wrong
    // extension still loads.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        LoadPictureInto(nullptr, file); // reports the file
        return QPixmap();
    }
    return QPixmap::fromImage(image);
}

int listPositionOf(int element)
{
    return colorElement(element).listPosition;
}

int elementAtListPosition(int position)
{
    // A linear search over every element. A position that no element holds falls back to
    // kFormBack.
    for (int i = 0; i < kColorSchemeCount; ++i)
        if (colorElement(i).listPosition == position)
            return i;
    return kFormBack;
}

QString sizeText(double size)
{
    // Up to six significant digits with no trailing zeros: 9.5 gives "9.5", and 10.0 gives "10".
    return QString::number(size, 'g', 6);
}

} // namespace

// ---------------------------------------------------------------- samples

ColorSample::ColorSample(QWidget *parent, int element, int fore, int back, const QString &text)
    : QLabel(text, parent), m_element(element), m_fore(fore), m_back(back)
{
    setProperty("zlook", QStringLiteral("none"));
    // The listPosition property records where the element stands in the element list.
    setProperty("listPosition", listPositionOf(element));
    // List entries get the "_entry" suffix, so an entry and a sample of the same element have
    // different object names.
    setObjectName(QStringLiteral("sample_") + QString::fromUtf16(colorElement(element).name) +
                  (fore == kListEntry ? QStringLiteral("_entry") : QString()));
}

void ColorSample::refresh()
{
    update();
}

void ColorSample::mousePressEvent(QMouseEvent *e)
{
    // Only the left button selects. The element index goes to gorun::selectElement through the
    // clicked signal.
    if (e->button() == Qt::LeftButton)
        Q_EMIT clicked(m_element);
}

void ColorSample::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    if (m_fore == kListEntry) {
        // A list entry: the element's colour in a box before its caption.
        if (property("selected").toBool())
            p.fillRect(r, palette().color(QPalette::Highlight));
        // The fill is 13 pixels wide, and the outline is drawn 12 wide with a one-pixel pen, which
        // covers the same 13 pixels.
        p.fillRect(QRect(2, 2, 13, r.height() - 4), colorFromOle(gColors.at(m_element)));
        p.setPen(Qt::black);
        p.drawRect(QRect(2, 2, 12, r.height() - 5));
        // The caption's pen follows the "selected" property that selectElement sets on every
        // entry.
        p.setPen(palette().color(property("selected").toBool() ? QPalette::HighlightedText
                                                               : QPalette::WindowText));
        p.drawText(r.adjusted(kEntryTextLeft, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
        return;
    }
    // A back of -1 paints no background, so the panel beneath shows through the sample.
    if (m_back >= 0)
        p.fillRect(r, colorFromOle(gColors.at(m_back)));
    if (m_fore == kFrameBorder) {
        p.setPen(colorFromOle(gColors.at(kFrameBorder)));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.drawText(r, Qt::AlignCenter, text());
        return;
    }
    // A fore of -1 draws no text. Such a sample is only the back colour's box, as in the first
    // half of each row.
    if (m_fore >= 0) {
        p.setFont(font());
        p.setPen(colorFromOle(gColors.at(m_fore)));
        p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
}

PictureSample::PictureSample(QWidget *parent, int element) : QFrame(parent), m_element(element)
{
    setProperty("zlook", QStringLiteral("none"));
    // The desktop sample (element -1) gets no list position, and its clicks are ignored in
    // mousePressEvent.
    if (element >= 0)
        setProperty("listPosition", listPositionOf(element));
    setFrameShape(QFrame::Box);
}

void PictureSample::setColor(const QColor &c)
{
    m_color = c;
    update();
}

void PictureSample::setPicture(const QPixmap &p)
{
    m_picture = p;
    update();
}

void PictureSample::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && m_element >= 0)
        Q_EMIT clicked(m_element);
}

void PictureSample::paintEvent(QPaintEvent *e)
{
    {
        // The painter closes in its own block before QFrame::paintEvent opens another on the same
        // widget. The box frame is then drawn over the fill and the picture.
        QPainter p(this);
        p.fillRect(rect(), m_color);
        if (!m_picture.isNull())
            p.drawPixmap(rect(), m_picture); // stretched
    }
    QFrame::paintEvent(e);
}

// ---------------------------------------------------------------- gorun

gorun::gorun(QWidget *parent) : QDialog(parent)
{
    // The theme in force, for "Vazgeç".
    LoadingCursor loading;
    // The theme folder and the colours as they stood on opening are what cancelButton_Click
    // restores.
    m_themeFolderAtLoad = gThemeFolder;
    m_colorsAtLoad = gColors;
    setObjectName(QStringLiteral("gorun"));
    setWindowTitle(QStringLiteral("görünüm"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The window is 8700 / 15 = 580 pixels wide, and its size is fixed.
    setFixedSize(8700 / 15, 500);

    auto button = [](QWidget *parent, const char *name, const QString &text, QRect g) {
        auto *b = new QPushButton(text, parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(g);
        return b;
    };
    auto label = [](QWidget *parent, const QString &text, QPoint at) {
        auto *l = new QLabel(text, parent);
        l->move(at);
        l->adjustSize();
        return l;
    };

    // The desktop sample.
    desktopSample = new PictureSample(this, -1);
    desktopSample->setObjectName(QStringLiteral("desktopSample"));
    desktopSample->setGeometry(10, 10, 180, 140);
    formTitleSample = new QLabel(QStringLiteral(" Form"), desktopSample);
    formTitleSample->setObjectName(QStringLiteral("formTitleSample"));
    formTitleSample->setGeometry(100, 100, 76, 18);
    // Auto-fill lets the palette's Window colour show, giving the sample form title a fixed dark
    // blue bar with white text.
    formTitleSample->setAutoFillBackground(true);
    {
        QPalette pal = formTitleSample->palette();
        pal.setColor(QPalette::Window, QColor(0, 0, 128));
        pal.setColor(QPalette::WindowText, Qt::white);
        formTitleSample->setPalette(pal);
    }
    sampleIcon = new QLabel(desktopSample);
    sampleIcon->setObjectName(QStringLiteral("sampleIcon"));
    // The 32 by 32 icon pixmap stretches to whatever geometry the label is given later.
    sampleIcon->setScaledContents(true);
    sampleIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    sampleLabel = new QLabel(QStringLiteral(" TARVENA "), desktopSample);
    sampleLabel->setObjectName(QStringLiteral("sampleLabel"));
    sampleLabel->setAutoFillBackground(true);

    backColorButton = button(this, "backColorButton", QStringLiteral("Arka Plan Rengi"), {200, 10, 188, 24});
    labelBackButton = button(this, "labelBackButton", QStringLiteral("Kısayol Taban Rengi"), {200, 36, 188, 24});
    labelForeButton = button(this, "labelForeButton", QStringLiteral("Kısayol Yazı Rengi"), {200, 62, 188, 24});
    labelFontButton = button(this, "labelFontButton", QStringLiteral("Kısayol Yazı Fontu Seç"), {200, 88, 188, 24});
    label(this, QStringLiteral("Kısayol Yazı Fontu"), {200, 116});
    fontNameBox = new QLineEdit(this);
    fontNameBox->setObjectName(QStringLiteral("fontNameBox"));
    fontNameBox->setReadOnly(true);
    fontNameBox->setGeometry(200, 132, 118, 22);
    label(this, QStringLiteral("Boy"), {324, 136});
    fontSizeBox = new QLineEdit(this);
    fontSizeBox->setObjectName(QStringLiteral("fontSizeBox"));
    fontSizeBox->setReadOnly(true);
    fontSizeBox->setGeometry(348, 132, 40, 22);

    // "Arka Plan": the check box, the label and the path box side by side,
    // each as wide as its text needs, the path box taking what is left.
    backFrame = new QGroupBox(QStringLiteral("Arka Plan"), this);
    backFrame->setObjectName(QStringLiteral("backFrame"));
    backFrame->setGeometry(10, 158, 378, 54);
    // The group's contents, less 4 pixels on the left and 2 on the right, are the space the three
    // controls share.
    const QRect inside = backFrame->contentsRect().adjusted(4, 0, -2, 0);
    // Returns the top that centres a control of that height vertically in inside. For example, an
    // inside 30 pixels tall centres a 20-pixel control 5 pixels below its top.
    auto centred = [&inside](int height) { return inside.top() + (inside.height() - height) / 2; };
    backPictureCheck = new QCheckBox(QStringLiteral("Arka Plan Resmi Var"), backFrame);
    backPictureCheck->setObjectName(QStringLiteral("backPictureCheck"));
    backPictureCheck->setGeometry(inside.left(), centred(20), backPictureCheck->sizeHint().width(), 20);
    QLabel *pathLabel = label(backFrame, QStringLiteral("Görüntü"), {0, 0});
    pathLabel->setObjectName(QStringLiteral("pathLabel"));
    // The label starts 7 pixels after the check box's right edge, and its width comes from
    // adjustSize in the label helper.
    pathLabel->move(backPictureCheck->geometry().right() + 7, centred(pathLabel->height()));
    browseButton = button(backFrame, "browseButton", QStringLiteral("Gözat"), {});
    // The browse button is at least 50 pixels wide and its right edge meets the inside's right
    // edge.
    const int browseWidth = std::max(50, browseButton->sizeHint().width());
    browseButton->setGeometry(inside.right() + 1 - browseWidth, centred(24), browseWidth, 24);
    pathBox = new QLineEdit(backFrame);
    pathBox->setObjectName(QStringLiteral("pathBox"));
    pathBox->setReadOnly(true);
    const int pathLeft = pathLabel->geometry().right() + 5;
    // The path box spans from 5 pixels after the label to 4 pixels before the browse button.
    pathBox->setGeometry(pathLeft, centred(22), browseButton->x() - 4 - pathLeft, 22);

    themeList = new QComboBox(this);
    themeList->setObjectName(QStringLiteral("themeList"));
    themeList->setGeometry(10, 218, 180, 24);
    elementColorButton = button(this, "elementColorButton", QStringLiteral("Form Arka Plan Rengi"),
                                {200, 218, 188, 24});
    elementColorButton->setToolTip(QStringLiteral(" Seçilmiş Bölgelerin Renklerini Değiştirir "));

    // "Form Görünüm": the sample window, pop-up and query panel.
    auto *formFrame = new QGroupBox(QStringLiteral("Form Görünüm"), this);
    formFrame->setObjectName(QStringLiteral("formFrame"));
    formFrame->setGeometry(10, 248, 378, 210);
    formFrame->setProperty("zlook", QStringLiteral("none"));
    sampleWindow = new PictureSample(formFrame, kFormBack);
    sampleWindow->setObjectName(QStringLiteral("sampleWindow"));
    sampleWindow->setGeometry(8, 20, 200, 182);
    popupSample = new PictureSample(formFrame, kPopupBack);
    popupSample->setObjectName(QStringLiteral("popupSample"));
    popupSample->setGeometry(214, 20, 158, 100);
    querySample = new PictureSample(formFrame, kQueryBack);
    querySample->setObjectName(QStringLiteral("querySample"));
    querySample->setGeometry(214, 124, 158, 78);

    // Every sample made here selects its element on a click, and joins samples so that
    // refreshPreview repaints it.
    auto sample = [this](QWidget *panel, int element, int fore, int back, const QString &text,
                         QRect g) {
        auto *s = new ColorSample(panel, element, fore, back, text);
        s->setGeometry(g);
        connect(s, &ColorSample::clicked, this, &gorun::selectElement);
        samples.append(s);
        return s;
    };
    // A row of a sample grid: a box of the back colour, then the text.
    auto row = [&](QWidget *panel, int fore, int back, const QString &text, QRect g) {
        // The box shows the back element with no text, so a click on it selects the back colour.
        // The text part starts 14 pixels in and selects the fore colour.
        sample(panel, back, -1, back, QString(), QRect(g.x(), g.y(), 14, g.height()));
        return sample(panel, fore, fore, back, text, g.adjusted(14, 0, 0, 0));
    };
    QWidget *w = sampleWindow;
    sample(w, 23, 23, -1, QStringLiteral("Label"), {4, 4, 60, 16});
    sample(w, 24, 24, -1, QStringLiteral("label2"), {66, 4, 60, 16});
    sample(w, kFrameBorder, kFrameBorder, -1, QStringLiteral("Çerçeve"), {130, 3, 66, 18});
    row(w, 22, 41, QStringLiteral("uyari"), {4, 24, 90, 16});
    row(w, 25, 37, QStringLiteral("Text"), {100, 24, 96, 16});
    row(w, 26, 39, QStringLiteral("Text2"), {4, 44, 90, 16});
    // The grid's backdrop, fore -1 and back 2, is created before its rows so that the rows lie
    // over it.
    sample(w, 2, -1, 2, QString(), {4, 64, 192, 114});
    // headerSample and cellSample are kept: chooseGridFont starts from their fonts, and
    // refreshPreview applies the saved grid fonts to them.
    headerSample = row(w, 1, 0, QStringLiteral("Hesap Kodu"), {8, 68, 184, 20});
    cellSample = row(w, 3, 4, QStringLiteral("100 KASA"), {8, 90, 184, 20});
    row(w, 6, 5, QStringLiteral("102 BANKALAR"), {8, 110, 184, 20});
    row(w, 7, 8, QStringLiteral("120 ALICILAR"), {8, 130, 184, 20});
    row(w, 9, 10, QStringLiteral("320 SATICILAR"), {8, 152, 184, 20});
    QWidget *pp = popupSample;
    sample(pp, 30, 30, -1, QStringLiteral("Label"), {4, 4, 60, 16});
    row(pp, 29, 38, QStringLiteral("Text"), {68, 4, 86, 16});
    sample(pp, 13, -1, 13, QString(), {4, 24, 150, 72});
    row(pp, 12, 11, QStringLiteral("Başlık"), {6, 26, 146, 13});
    row(pp, 14, 15, QStringLiteral("Satır"), {6, 40, 146, 13});
    row(pp, 17, 16, QStringLiteral("Zebra"), {6, 54, 146, 13});
    row(pp, 18, 19, QStringLiteral("Seçili"), {6, 68, 146, 13});
    row(pp, 20, 21, QStringLiteral("Aktif"), {6, 82, 146, 13});
    QWidget *q = querySample;
    row(q, 35, 34, QStringLiteral("Sorgu Başlık"), {4, 4, 150, 16});
    sample(q, 33, 33, -1, QStringLiteral("Label"), {4, 28, 60, 16});
    row(q, 32, 36, QStringLiteral("Text"), {68, 28, 86, 16});
    // A click on a panel's bare area selects that panel's own back element: kFormBack, kPopupBack
    // or kQueryBack.
    for (PictureSample *panel : {sampleWindow, popupSample, querySample})
        connect(panel, &PictureSample::clicked, this, &gorun::selectElement);

    // The element list, scrolled by its bar in twips. Its entries take a
    // smaller font where the window's font would cut the longest caption.
    auto *listFrame = new QFrame(this);
    listFrame->setObjectName(QStringLiteral("listFrame"));
    listFrame->setFrameShape(QFrame::Box);
    // The bar stands 2 pixels from the right edge, at 580 - 2 - 18 = 560. That makes the frame 168
    // pixels wide and each entry 166.
    const int barLeft = width() - 2 - kBarWidth;
    listFrame->setGeometry(kListLeft, kListTop, barLeft - kListLeft, kListHeight);
    listFrame->setProperty("zlook", QStringLiteral("none"));
    const int entryWidth = listFrame->width() - 2;
    elementList = new QWidget(listFrame);
    elementList->setObjectName(QStringLiteral("elementList"));
    // The list is as tall as all its entries, taller than its frame, and is moved inside it by the
    // scroll bar.
    elementList->setGeometry(1, 1, entryWidth, kColorSchemeCount * kEntryHeight);
    QFont entryFont = font();
    auto captionsFit = [&] {
        const QFontMetrics metrics(entryFont);
        // The captions fit only when a line of the font is at most 16 pixels high and every
        // caption, after its 19-pixel box, is no wider than an entry.
        if (metrics.height() > kEntryHeight)
            return false;
        for (int i = 0; i < kColorSchemeCount; ++i)
            if (kEntryTextLeft + metrics.horizontalAdvance(QString::fromUtf16(colorElement(i).caption)) >
                entryWidth)
                return false;
        return true;
    };
    // The font shrinks half a point at a time and stops at 6 points, even if some caption is still
    // cut there.
    while (!captionsFit() && entryFont.pointSizeF() > 6)
        entryFont.setPointSizeF(entryFont.pointSizeF() - 0.5);
    for (int position = 0; position < kColorSchemeCount; ++position) {
        // Entries are laid out in list-position order, not element order, and each keeps its
        // element for clicks and selection.
        const int element = elementAtListPosition(position);
        auto *entry = new ColorSample(elementList, element, kListEntry, -1,
                                      QString::fromUtf16(colorElement(element).caption));
        entry->setFont(entryFont);
        entry->setGeometry(0, position * kEntryHeight, entryWidth, kEntryHeight);
        connect(entry, &ColorSample::clicked, this, &gorun::selectElement);
        elementEntries.append(entry);
    }
    elementScroll = new QScrollBar(Qt::Vertical, this);
    elementScroll->setObjectName(QStringLiteral("elementScroll"));
    elementScroll->setGeometry(barLeft, kListTop, kBarWidth, kListHeight);
    // The range and steps are in twips: one arrow step is 100 twips and one page is 500.
    elementScroll->setRange(0, kScrollMax);
    elementScroll->setSingleStep(100);
    elementScroll->setPageStep(500);
    connect(elementScroll, &QScrollBar::valueChanged, this,
            [this](int value) { elementList->move(1, 1 - value / 15); });

    font1Button = button(this, "font1Button", QStringLiteral("Font 1"), {10, 466, 80, 26});
    font1Button->setToolTip(QStringLiteral(" Başlık Font Ayarları "));
    font2Button = button(this, "font2Button", QStringLiteral("Font 2"), {96, 466, 80, 26});
    font2Button->setToolTip(QStringLiteral(" Grid Font Ayarları "));
    okButton = button(this, "okButton", QStringLiteral("Tamam"), {396, 466, 84, 26});
    okButton->setDefault(true);
    cancelButton = button(this, "cancelButton", QStringLiteral("Vazgeç"), {486, 466, 84, 26});

    connect(backColorButton, &QPushButton::clicked, this,
            [this] { chooseColor(desktopSample, QPalette::Window); });
    connect(labelBackButton, &QPushButton::clicked, this,
            [this] { chooseColor(sampleLabel, QPalette::Window); });
    connect(labelForeButton, &QPushButton::clicked, this,
            [this] { chooseColor(sampleLabel, QPalette::WindowText); });
    connect(labelFontButton, &QPushButton::clicked, this, [this] {
        QFont font = sampleLabel->font();
        // The font dialog's extra arguments are passed as given. The label and the two boxes
        // change only when the dialog is accepted.
        intptr_t dc = -1;
        int32_t color = 0, flags = 0;
        if (!ShowFontDialog(font, dc, this, color, 0, 0, flags))
            return;
        sampleLabel->setFont(font);
        sampleLabel->adjustSize();
        fontNameBox->setText(font.family());
        fontSizeBox->setText(sizeText(font.pointSizeF()));
    });
    // clicked comes only from the user, so the setChecked calls in browsePicture and the
    // constructor do not show or hide the picture a second time.
    connect(backPictureCheck, &QCheckBox::clicked, this, &gorun::showDesktopPicture);
    connect(browseButton, &QPushButton::clicked, this, &gorun::browsePicture);
    connect(elementColorButton, &QPushButton::clicked, this, [this] {
        // The colour dialog starts from the selected element's colour. A new Form back colour is
        // also copied into gFormBackColor.
        int32_t color = int32_t(gColors.at(m_selected));
        if (!ShowColorDialog(color, true, true, false, this))
            return;
        gColors.at(m_selected) = uint32_t(color);
        if (m_selected == kFormBack)
            gFormBackColor = uint32_t(color);
        refreshPreview();
    });
    connect(font1Button, &QPushButton::clicked, this, [this] { chooseGridFont(true); });
    connect(font2Button, &QPushButton::clicked, this, [this] { chooseGridFont(false); });
    connect(okButton, &QPushButton::clicked, this, &gorun::okButton_Click);
    connect(cancelButton, &QPushButton::clicked, this, &gorun::cancelButton_Click);

    ApplyWindowLook(this);

    // The desktop as the main window shows it.
    if (auto *main = qobject_cast<anamenu *>(MainWindow())) {
        desktopSample->setColor(main->desktop()->backColor());
        QPalette pal = sampleLabel->palette();
        pal.setColor(QPalette::Window, main->labelBack);
        pal.setColor(QPalette::WindowText, main->labelFore);
        sampleLabel->setPalette(pal);
        sampleLabel->setFont(main->labelFont);
        desktopSample->setPicture(main->desktop()->picture());
    }
    sampleLabel->adjustSize();
    sampleLabel->move(20, 60);
    // The icon is centred above the label. For example, an 80-pixel label puts the icon at x = 20
    // + (80 - 32) / 2 = 44.
    sampleIcon->setGeometry(20 + (sampleLabel->width() - 32) / 2, 24, 32, 32);
    // The desktop picture and the label font as saved. A view-settings
    // file that cannot be read opens no window: Tamam would write the
    // defaults shown over the settings kept.
    ini::Document viewFile;
    if (!ReadSettingsForWindow(this, viewFile, ViewSettingsFile(), QStringLiteral("Görünüm Ayarları")))
        return;
    const ViewSettings view = ReadViewSettings(viewFile);
    pathBox->setText(view.backPicture);
    backPictureCheck->setChecked(view.backPictureOn);
    // The picture taken from the desktop is cleared when the saved setting has the picture off.
    if (!view.backPictureOn)
        desktopSample->setPicture(QPixmap());
    fontNameBox->setText(view.labelFont);
    fontSizeBox->setText(sizeText(view.labelFontSize));
    // The themes, the one in force selected.
    themeList->addItem(QStringLiteral("Yok"));
    const QStringList themes = QDir(gProgramPath + QStringLiteral("image"))
                                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    themeList->addItems(themes);
    int selected = 0;
    // The theme in force is matched as the relative folder "image/<name>/". With no match, "Yok"
    // stays selected.
    for (int i = 0; i < themes.size(); ++i)
        if (QStringLiteral("image/") + themes[i] + u'/' == gThemeFolder)
            selected = i + 1;
    themeList->setCurrentIndex(selected);
    // The handler is connected only after the first selection, so it runs once here, not twice
    // through setCurrentIndex.
    themeSelected(selected);
    connect(themeList, &QComboBox::currentIndexChanged, this, &gorun::themeSelected);
    // Form back is selected first, which also sets the colour button's text and the list's scroll.
    selectElement(kFormBack);
    refreshPreview();
}

void gorun::showDesktopPicture(bool on)
{
    // The path is trimmed before reading. A picture that cannot be read is reported and leaves the
    // sample empty.
    desktopSample->setPicture(on ? readPicture(pathBox->text().trimmed()) : QPixmap());
}

void gorun::browsePicture()
{
    // The dialog starts from backresim in tarvena.dat, or image/muhback.jpg. Backslashes become
    // slashes so QFileInfo finds the starting folder.
    QString file = ReadIniString(QStringLiteral("gorunum"), QStringLiteral("backresim"),
                                 gProgramPath + QStringLiteral("image/muhback.jpg"),
                                 gProgramPath + QStringLiteral("tarvena.dat"));
    file.replace(u'\\', u'/');
    QString fileTitle, filter = QStringLiteral("Jpeg (*.jpg)|*.jpg");
    bool readOnly = false;
    int32_t filterIndex = 1, flags = 0;
    if (!ShowOpenDialog(file, fileTitle, false, false, readOnly, true, filter, filterIndex,
                        QFileInfo(file).absolutePath(), QStringLiteral("Resim Seç"), QString(),
                        this, flags)) {
        // Cancelling the dialog turns the picture off and clears the path, not only the sample.
        backPictureCheck->setChecked(false);
        pathBox->clear();
        desktopSample->setPicture(QPixmap());
        return;
    }
    const QPixmap picture = readPicture(file);
    // After a picture that cannot be read, the check box and the path keep their earlier state.
    if (picture.isNull())
        return; // reported; the sample stays as it was
    desktopSample->setPicture(picture);
    backPictureCheck->setChecked(true);
    pathBox->setText(file);
}

void gorun::chooseColor(QWidget *target, QPalette::ColorRole role)
{
    // The desktop sample keeps its colour in its own field, not in its palette, so it is read and
    // set separately.
    const QColor current = target == desktopSample ? desktopSample->color()
                                                   : target->palette().color(role);
    // The colour goes to the dialog in OLE form and comes back the same way.
    int32_t color = int32_t(oleFromColor(current));
    if (!ShowColorDialog(color, true, true, false, this))
        return;
    if (target == desktopSample) {
        desktopSample->setColor(colorFromOle(uint32_t(color)));
        return;
    }
    QPalette pal = target->palette();
    pal.setColor(role, colorFromOle(uint32_t(color)));
    target->setPalette(pal);
}

void gorun::chooseGridFont(bool header)
{
    QFont font = (header ? headerSample : cellSample)->font();
    intptr_t dc = -1;
    int32_t color = 0, flags = 0;
    if (!ShowFontDialog(font, dc, this, color, 0, 0, flags))
        return;
    // The keys are the prefix followed by fontname, fontsize and fontbold, under tarvena/quick.
    // They are saved at once, and refreshPreview reads them back through ReadGridFonts.
    const QString prefix = header ? QStringLiteral("gridbaslik") : QStringLiteral("griddetay");
    auto save = [&](const char *key, const QString &value) {
        settings::SaveSetting(QStringLiteral("tarvena"), QStringLiteral("quick"),
                              prefix + QString::fromLatin1(key), value);
    };
    save("fontname", font.family());
    save("fontsize", sizeText(font.pointSizeF()));
    save("fontbold", font.bold() ? QStringLiteral("Bold") : QStringLiteral("Norm"));
    refreshPreview();
}

void gorun::themeSelected(int index)
{
    QString folder;
    if (index > 0) {
        // A theme's folder is absolute, under the program folder, and its muhback3.jpg becomes the
        // sample window's picture.
        folder = gProgramPath + QStringLiteral("image/") + themeList->itemText(index) + u'/';
        sampleWindow->setPicture(readPicture(folder + QStringLiteral("muhback3.jpg")));
    } else {
        folder = gProgramPath + QStringLiteral("image/");
        sampleWindow->setPicture(QPixmap());
    }
    const WholeFileRead read = LoadThemeColors(folder);
    // Any result other than Read shows the message. Only Failed marks the record as unread, which
    // okButton_Click then checks before saving colours.
    m_recordUnread = read == WholeFileRead::Failed;
    if (read != WholeFileRead::Read)
        MsgBox(QStringLiteral("Renk Dosyası Okunamadı; Kullanılan Renkler Korundu.") + u'\n' +
                   folder + QStringLiteral("renk.dat"),
               vbInformation | vbOKOnly, kTitle);
    popupSample->show();
    querySample->show();
    refreshPreview();
}

void gorun::selectElement(int element)
{
    // An index outside the colour scheme is ignored, and the selection stays.
    if (element < 0 || element >= kColorSchemeCount)
        return;
    m_selected = element;
    const int position = listPositionOf(element);
    // The scroll goes to position × 16 × 15 twips, capped at 4000. For example, position 10 gives
    // 2400, which moves the list up 160 pixels. Positions from 17 on (4080) hit the cap.
    elementScroll->setValue(std::min(position * kEntryHeight * 15, kScrollMax));
    elementColorButton->setText(QString::fromUtf16(colorElement(element).caption));
    for (ColorSample *entry : elementEntries) {
        // Exactly one entry, the one whose element matches, is marked selected, and each entry
        // repaints.
        entry->setProperty("selected", entry->element() == element);
        entry->update();
    }
}

void gorun::refreshPreview()
{
    sampleWindow->setColor(colorFromOle(gColors.FormBack));
    popupSample->setColor(colorFromOle(gColors.PopupBack));
    querySample->setColor(colorFromOle(gColors.QueryBack));
    // The grid fonts are read back from the saved settings, so the samples show what
    // chooseGridFont stored.
    const GridFonts fonts = ReadGridFonts();
    headerSample->setFont(FontFor(fonts.headerName, fonts.headerSize, fonts.headerBold));
    cellSample->setFont(FontFor(fonts.detailName, fonts.detailSize, fonts.detailBold));
    for (ColorSample *s : samples)
        s->refresh();
    for (ColorSample *s : elementEntries)
        s->refresh();
}

void gorun::okButton_Click()
{
    // A save failure shows its message and still closes through accept.
    auto failed = [this] {
        MsgBox(QStringLiteral("Görünüm Ayarları Saklama Hatası"), vbInformation | vbOKOnly, kTitle);
        accept();
    };
    // The main window's desktop changes at once.
    auto *main = qobject_cast<anamenu *>(MainWindow());
    const bool pictureOn = backPictureCheck->isChecked();
    if (main) {
        // The desktop and the shortcut labels change before anything is written, and they stay
        // changed even if writing fails.
        main->desktop()->setBackColor(desktopSample->color());
        main->desktop()->setPicture(pictureOn ? desktopSample->picture() : QPixmap());
        main->labelBack = sampleLabel->palette().color(QPalette::Window);
        main->labelFore = sampleLabel->palette().color(QPalette::WindowText);
        main->labelFont = sampleLabel->font();
        if (ShortcutDesktop *desk = ShortcutDesktop::of(main))
            desk->setBuiltInLook(main->labelBack, main->labelFore, main->labelFont);
    }
    // The view-settings file, with the theme chosen.
    const bool noTheme = themeList->currentIndex() <= 0;
    ViewSettings s;
    s.backColor = oleFromColor(desktopSample->color());
    s.backPictureOn = pictureOn;
    s.backPicture = pathBox->text().trimmed();
    s.formBackColor = gColors.FormBack;
    s.themeFolder = noTheme ? QStringLiteral("image/")
                            : QStringLiteral("image/") + themeList->currentText() + u'/';
    s.themePictures = !noTheme;
    s.labelBack = oleFromColor(sampleLabel->palette().color(QPalette::Window));
    s.labelFore = oleFromColor(sampleLabel->palette().color(QPalette::WindowText));
    s.labelFont = sampleLabel->font().family();
    s.labelFontSize = sampleLabel->font().pointSizeF();
    // gFormBackColor takes the value before the write, so it holds even when writing fails.
    gFormBackColor = s.formBackColor;
    if (!WriteViewSettings(s))
        return failed();
    // The theme globals change only after the view settings were written.
    gThemePictures = s.themePictures;
    gThemeFolder = s.themeFolder;
    // The colours become the chosen theme's for every user of this
    // program folder. A record the window could not read keeps the colours
    // it holds: those in force are not the theme's, and the theme's own
    // are read again at the next login. A missing one is made.
    const QString record = gProgramPath + gThemeFolder + QStringLiteral("renk.dat");
    // With the record unread, the settings are kept but no colours are written, and the window
    // closes.
    if (m_recordUnread) {
        MsgBox(QStringLiteral("Renk Dosyası Okunamadı; Renkler Saklanmadı.") + u'\n' + record,
               vbExclamation | vbOKOnly, kTitle);
        accept();
        return;
    }
    // The colours in force, edited or taken from the theme, are written into the chosen theme's
    // renk.dat.
    if (!writeColorSchemeFile(record, gColors))
        return failed();
    accept();
}

void gorun::cancelButton_Click()
{
    // The theme in force on opening comes back first, so LoadColorScheme reads that theme's
    // colours.
    gThemeFolder = m_themeFolderAtLoad;
    if (!LoadColorScheme()) {
        // The record of the theme in force cannot be read: the colours
        // the window found stay.
        gColors = m_colorsAtLoad;
        MsgBox(QStringLiteral("Renk Dosyası Okunamadı; Kullanılan Renkler Korundu.") + u'\n' +
                   gProgramPath + gThemeFolder + QStringLiteral("renk.dat"),
               vbInformation | vbOKOnly, kTitle);
    }
    // The window closes through reject whether or not the colours could be read again.
    reject();
}
