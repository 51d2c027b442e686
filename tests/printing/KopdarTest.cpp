// Kopdar: the print button's tool tip and its one Click per click.
#include "printing/Kopdar.h"

#include "support/ZTest.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class KopdarTest : public ZTest {};

TEST_F(KopdarTest, EachClickRaisesClickOnce)
{
    Kopdar kopdar;
    kopdar.show();
    // The fixed sizes pin the widget's layout, so any change to Kopdar's size or to the inner
    // button's geometry fails here.
    EXPECT_EQ(kopdar.size(), QSize(57, 33));
    EXPECT_EQ(kopdar.Tooltext(), QStringLiteral(" Yazıcıya Yazdır "));
    auto *button = kopdar.findChild<QToolButton *>(QStringLiteral("button"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry(), QRect(0, 0, 27, 25));
    // The spy listens to Kopdar's own Click, not the button's clicked signal, so each mouse click
    // must be relayed exactly once: one after the first, two after the second.
    QSignalSpy clicks(&kopdar, &Kopdar::Click);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2);
    kopdar.Tooltext(QStringLiteral("Fişi Yazdır"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Fişi Yazdır"));
}
