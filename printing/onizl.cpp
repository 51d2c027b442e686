// The preview window (see the header).
#include "printing/onizl.h"

#include "core/CommonDialogs.h"
#include "core/NumberEntry.h"
#include "platform/Fonts.h"
#include "platform/MessageSeam.h"
#include "printing/onizctl.h"

#include "shell/WindowLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace {

// Height in pixels of the toolbar strip (405 twips at 15 twips per pixel); the preview control
// fills the window below it.
constexpr int kStripHeight = 27; // 405 twips

// Converts a rectangle in twips to pixels at 15 twips per pixel, truncating each value; for
// example twips(90, 30, 375, 345) gives left 6, top 2, width 25, height 23.
QRect twips(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

} // namespace

onizl::onizl(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("onizl"));
    setWindowTitle(QStringLiteral("Ön İzleme"));
    if (parent)
        setWindowIcon(parent->window()->windowIcon());
    // 8625 by 5160 twips gives a starting size of 575 by 344 pixels.
    resize(8625 / 15, 5160 / 15);

    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("Picture1"));
    m_strip->setAutoFillBackground(true);
    QPalette pal = m_strip->palette();
    // The strip takes the button colour of the window's own palette.
    pal.setColor(QPalette::Window, palette().color(QPalette::Button)); // the menu colour
    m_strip->setPalette(pal);

    struct ButtonDef {
        const char *tip;
        const char *picture;
        int left;
    };
    // Each entry holds the tooltip, the icon file and the left edge in twips; all four buttons
    // share the top (30) and the size (375 by 345).
    const ButtonDef buttons[4] = {
        {" Tümünü Yazıcıya Yazdır ", "printerm.ico", 90},
        {" Kursordan İtibaren Yazıcıya Yazdır ", "printers.ico", 750},
        {" + Yakınlaş ", "ekle.ico", 1410},
        {" - Uzaklaş ", "cikar.ico", 2130},
    };
    for (int i = 0; i < 4; ++i) {
        m_command[i] = new QToolButton(m_strip);
        m_command[i]->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        m_command[i]->setToolTip(QString::fromUtf8(buttons[i].tip));
        m_command[i]->setGeometry(twips(buttons[i].left, 30, 375, 345));
        // With no focus policy, clicking a button leaves keyboard focus where it was, so the keys
        // handled in eventFilter keep working after a click.
        m_command[i]->setFocusPolicy(Qt::NoFocus);
        LoadButtonPicture(m_command[i], QString::fromLatin1(buttons[i].picture));
    }

    QFont labelFont(programFontFamily(QStringLiteral("Courier New")));
    labelFont.setPointSizeF(9.75);
    labelFont.setBold(true);
    // Labels 0 and 2 are fixed captions; labels 1 and 3 (the odd indexes) get a box frame and
    // receive the page and line counts from onLineAdded.
    const QRect labelRects[4] = {twips(2670, 90, 1155, 225), twips(3870, 30, 780, 300),
                                 twips(4740, 90, 1155, 225), twips(5940, 60, 930, 300)};
    const char *labelTexts[4] = {"Sayfa:", "", "Satır:", ""};
    for (int i = 0; i < 4; ++i) {
        m_label[i] = new QLabel(QString::fromUtf8(labelTexts[i]), m_strip);
        m_label[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        m_label[i]->setGeometry(labelRects[i]);
        m_label[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_label[i]->setFont(labelFont);
        if (i % 2 == 1)
            m_label[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    m_check = new QCheckBox(QStringLiteral("Grafik Yazıcı"), m_strip);
    m_check->setObjectName(QStringLiteral("Check1"));
    m_check->setGeometry(twips(7020, 150, 2175, 210));
    m_check->setFont(labelFont);
    m_check->setFocusPolicy(Qt::NoFocus);

    onizctl1 = new onizctl(this);
    onizctl1->setObjectName(QStringLiteral("onizctl1"));
    connect(onizctl1, &onizctl::LineAdded, this, &onizl::onLineAdded);

    connect(m_command[0], &QToolButton::clicked, this, [this] { printFrom(0); });
    // The second button starts at GetCursorNo, the top line plus the cursor row, so it prints from
    // the line the cursor is on to the end.
    connect(m_command[1], &QToolButton::clicked, this,
            [this] { printFrom(onizctl1->GetCursorNo()); });
    // The third button zooms in with Zomm and the fourth zooms out with Pan, the same pair that
    // "+" and "-" reach in eventFilter.
    connect(m_command[2], &QToolButton::clicked, this, [this] { onizctl1->Zomm(); });
    connect(m_command[3], &QToolButton::clicked, this, [this] { onizctl1->Pan(); });

    ApplyWindowLook(this);
    // The window sees key presses before its controls.
    installEventFilter(this);
    // Only the window and the children that exist at this point get the filter; a widget created
    // later would not pass its keys through it.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

onizl::~onizl() = default;

void onizl::OnizSendPrinter()
{
    printFrom(0);
}

void onizl::onLineAdded(int32_t &sayfa, int32_t &Count)
{
    // Label 1 shows the page the next line begins on and label 3 the line count, each passed
    // through FormatNumberText.
    m_label[1]->setText(FormatNumberText(QString::number(sayfa), 0, 3));
    m_label[3]->setText(FormatNumberText(QString::number(Count), 0, 3));
}

void onizl::resizeEvent(QResizeEvent *)
{
    // A minimized window keeps the last layout, so the control is not resized to nothing.
    if (isMinimized())
        return;
    m_strip->setGeometry(0, 0, width(), kStripHeight);
    // std::max keeps the control's height at 0 when the window is shorter than the strip.
    onizctl1->setGeometry(0, kStripHeight, width(), std::max(0, height() - kStripHeight));
}

bool onizl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // A key reaches the filter once per widget it travels through; act on
    // it only where it was first delivered: the focus widget, or the window
    // itself when the focus is not inside it.
    QWidget *focus = QApplication::focusWidget();
    const bool focusInside = focus && (focus == this || isAncestorOf(focus));
    // Example: with focus in the control's picture, the call where watched is that picture acts
    // and the calls for its ancestors are skipped; with focus elsewhere only the call for the
    // window itself acts.
    if (focusInside ? watched != focus : watched != this)
        return false;
    if (key->key() == Qt::Key_Escape) {
        // Clearing m_printing is enough to stop a run: the print loop tests it after processEvents
        // and leaves after the line it has just sent. Returning false lets the key go on to its
        // widget.
        m_printing = false;
        return false;
    }
    const QString text = key->text();
    // Keys are matched by their text, so only a lower-case "w" prints; every branch returns false
    // so the focused widget still gets the key.
    if (text == u"w")
        printFrom(0);
    else if (text == u"+")
        onizctl1->Zomm();
    else if (text == u"-")
        onizctl1->Pan();
    return false;
}

void onizl::closeEvent(QCloseEvent *event)
{
    // Closing while printing stops the run after the current line; the
    // window closes when the run has ended its job.
    if (m_inRun) {
        // The loop sees m_printing cleared after its current line, and PrintPreviewLines closes
        // the window itself once m_inRun is false.
        m_printing = false;
        m_closeAfterRun = true;
        event->ignore();
        return;
    }
    event->accept();
}

void onizl::printFrom(int32_t start)
{
    // processEvents inside the print loop lets clicks and keys in, so without this guard a second
    // loop could start inside the first.
    if (m_inRun)
        return; // one run at a time; a command during a run is ignored
    m_start = start;
    m_printing = true;
    PrintPreviewLines();
}

void onizl::PrintPreviewLines()
{
    // The checkbox is read once, so ticking it during a run does not switch printers mid-job.
    const bool graphic = m_check->isChecked();
    if (graphic) {
        // A cancelled dialog or a "No" returns before m_inRun is set, so there is nothing to undo.
        if (!ShowPrinterDialog(window(), 0))
            return;
    } else if (MsgBox(QStringLiteral("Dosya Yazıcıya Yadırılsın mı?"), vbYesNo | vbInformation,
                      QStringLiteral("Tarvena Zidurara"))
               != vbYes) {
        return;
    }
    m_inRun = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!graphic)
        onizctl1->OpenDosPrint();
    // Condensed printing is switched on for every run, graphic or not.
    onizctl1->PrinterCondenced(true);
    // A negative start is clamped to 0, and GetSatir is read on each pass; a start at or past the
    // line count prints nothing but the job is still opened and closed.
    for (int32_t line = std::max<int32_t>(0, m_start); line < onizctl1->GetSatir(); ++line) {
        if (graphic)
            onizctl1->SendPrinterWin(line);
        else
            onizctl1->SendPrinter(line);
        // Esc (and only what the user does) gets its turn between lines.
        QApplication::processEvents();
        if (!m_printing)
            break;
    }
    // The job is closed whether the loop ended or Esc stopped it.
    if (graphic)
        onizctl1->ClosePrinterWin();
    else
        onizctl1->CloseDosPrint();
    QApplication::restoreOverrideCursor();
    m_inRun = false;
    // m_inRun is already false here, so the close() call passes closeEvent and the window really
    // closes.
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        close();
    }
}
