// The list window: colours from the theme, the grid laid out below the
// tool strip whenever the window is resized (not while minimised).
#include "printing/ekrans.h"

#include "platform/Colors.h"
#include "printing/xgrid.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QPalette>
#include <QPushButton>

// The constructor builds the two tool-strip buttons at fixed positions, then the grid, colours the
// grid from the shared scheme and lays it out once. Every later layout comes from resizeEvent.
ekrans::ekrans(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ekrans"));
    // The window takes the main window's icon only when a main window exists; otherwise it keeps
    // its default icon.
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colorFromOle(gColors.FormBack));
    setPalette(pal);
    // Without autoFillBackground, the Window colour set in the palette would not be painted behind
    // the buttons.
    setAutoFillBackground(true);

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral(" Listeyi Yazıcıya Yazdır ('F8') "));
    Command1->setGeometry(2, 2, 26, 25);
    LoadButtonPicture(Command1, QStringLiteral("printerm.ico"));
    connect(Command1, &QPushButton::clicked, this, [this] { dosyaziciyayazdir(); });

    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral(" Listeyi Excell Dosyası Yap  ('F6')  "));
    Command2->setGeometry(30, 2, 26, 25);
    LoadButtonPicture(Command2, QStringLiteral("excell.ico"));
    // Only the page on screen is exported. CurrentPage counts from 1 and the export is given that
    // number minus one, so page 1 goes in as 0.
    connect(Command2, &QPushButton::clicked, this,
            [this] { xgrid1->yazexcell(windowTitle(), int16_t(xgrid1->CurrentPage() - 1)); });

    xgrid1 = new xgrid(this);
    xgrid1->setObjectName(QStringLiteral("xgrid1"));
    const ColorScheme &c = gColors;
    xgrid1->PassiveColor(c.GridFore, c.GridRowBack);
    xgrid1->SelectedColor(c.GridSelectedFore, c.GridSelectedBack);
    xgrid1->ZebraColor(c.GridZebraFore, c.GridZebraBack);
    xgrid1->BorderColor(c.GridBack);
    resize(600, 400);
    // The grid is placed at once, without waiting for a resize event.
    layoutGrid();
}

void ekrans::dosyaziciyayazdir()
{
    xgrid1->yazdosprint();
}

// The grid spans the full width and everything below the tool strip. For example, a 600×400 window
// gives a grid at y 29 that is 600×371.
void ekrans::layoutGrid()
{
    // A window lower than its tool strip keeps the grid at height 0.
    xgrid1->setGeometry(0, kToolStripHeight, width(), qMax(0, height() - kToolStripHeight));
}

void ekrans::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // While the window is minimised, layout is skipped. The next resize after the window is
    // restored lays the grid out again.
    if (!isMinimized())
        layoutGrid();
}
