// The tip balloon: its shape, place, drag and the two small images.
#include "shell/ipucu.h"

#include "shell/ShellState.h"
#include "shell/anamenu.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "core/ProgramState.h"

ipucu::ipucu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ipucu"));
    setWindowTitle(QStringLiteral(" İp Ucu"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    setFixedSize(kWidth, kHeight);

    QLabel *background = new QLabel(this);
    background->setObjectName(QStringLiteral("Picture"));
    background->setGeometry(0, 0, kWidth, kHeight);
    // If the picture file is missing or unreadable, the label stays blank and the window still
    // opens.
    const QPixmap pic(gProgramPath + QStringLiteral("image/ipucu.bmp"));
    if (!pic.isNull())
        background->setPixmap(pic);
    // Presses pass through the background to the window itself, so mousePressEvent can start a
    // drag anywhere on its surface.
    background->setAttribute(Qt::WA_TransparentForMouseEvents);

    Image1 = new QLabel(QStringLiteral("_"), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(kWidth - 44, 6, 16, 16);
    Image1->setAlignment(Qt::AlignCenter);
    // Presses on the two small images go to eventFilter, which consumes them before they can start
    // a drag.
    Image1->installEventFilter(this);
    Image2 = new QLabel(QStringLiteral("x"), this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(kWidth - 24, 6, 16, 16);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->installEventFilter(this);

    // A rounded rectangle with corners of 20 x 20.
    QBitmap mask(kWidth, kHeight);
    // In the mask, color0 pixels are cut away and color1 pixels are kept. Antialiasing is off
    // because a one-bit bitmap has no partial coverage.
    mask.fill(Qt::color0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::color1);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRect(0, 0, kWidth, kHeight), 10, 10);
    p.end();
    setMask(mask);

    gParameter.clear();
}

void ipucu::placeInMainWindow()
{
    // 150 twips from the right and 750 from the bottom of the main window.
    const QWidget *main = parentWidget() ? parentWidget() : MainWindow();
    if (!main)
        return;
    // The window is set 10 pixels in from the main window's width and 50 up from its height. For
    // an 800 x 600 main window, this gives 800 - 360 = 440 and 600 - 270 = 330.
    move(main->width() - (width() + 10), main->height() - (height() + 50));
}

void ipucu::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeInMainWindow();
    // Pending events, including the move just made, are handled before showEvent returns.
    QCoreApplication::processEvents();
}

void ipucu::Kapat()
{
    close();
}

void ipucu::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // The press point inside the window is kept so the same point stays under the cursor while
        // dragging.
        m_dragOffset = event->position().toPoint();
    }
}

void ipucu::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(mapToParent(event->position().toPoint() - m_dragOffset));
    else
        m_dragging = false;
}

bool ipucu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // Image2 closes the balloon and Image1 minimises it. Returning true keeps the press from
        // reaching anything else.
        if (watched == Image2) {
            Kapat();
            return true;
        }
        if (watched == Image1) {
            showMinimized();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ipucu::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Once the balloon is closed, focus goes back to the main window, if there is one.
    if (anamenu *main = MainWindow())
        main->setFocus();
}
