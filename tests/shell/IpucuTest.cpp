// The tip balloon: its rounded shape and size, its place near the bottom
// right of its parent, the close image, and the cleared parameter.
#include "shell/ShellState.h"
#include "shell/ipucu.h"

#include "support/ZTest.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

TEST_F(ZTest, IpucuSitsAtTheBottomRightAndClosesByItsImage)
{
    gParameter = QStringLiteral("x");
    QWidget main;
    main.resize(800, 600);
    QPointer<ipucu> tip = new ipucu(&main);
    tip->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_EQ(gParameter, QString());
    main.show();
    tip->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(tip->windowTitle(), QStringLiteral(" İp Ucu"));
    EXPECT_EQ(tip->size(), QSize(350, 220));
    EXPECT_EQ(tip->pos(), QPoint(800 - (350 + 10), 600 - (220 + 50)));
    // The corners are cut off, the middle is not.
    EXPECT_FALSE(tip->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(tip->mask().contains(QPoint(175, 110)));

    QTest::mouseClick(tip->Image2, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tip.isNull() || !tip->isVisible());
}
