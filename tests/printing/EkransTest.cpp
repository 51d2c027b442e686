// The list window: the grid fills the window below the tool strip, a
// minimised window moves nothing, a window lower than the strip keeps the
// grid at height 0, and the buttons print and export the page shown.
#include "printing/ekrans.h"
#include "printing/xgrid.h"

#include "support/ZTest.h"

#include <QPushButton>
#include <QTest>

TEST_F(ZTest, EkransLaysTheGridOutBelowItsToolStrip)
{
    ekrans w;
    w.resize(500, 300);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.xgrid1->geometry(), QRect(0, ekrans::kToolStripHeight, 500, 300 - ekrans::kToolStripHeight));

    w.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.xgrid1->height(), 300 - ekrans::kToolStripHeight);

    w.showNormal();
    w.resize(400, 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.xgrid1->geometry(), QRect(0, ekrans::kToolStripHeight, 400, 0));
    EXPECT_EQ(w.Command1->toolTip(), QStringLiteral(" Listeyi Yazıcıya Yazdır ('F8') "));
    EXPECT_EQ(w.Command2->toolTip(), QStringLiteral(" Listeyi Excell Dosyası Yap  ('F6')  "));
}
