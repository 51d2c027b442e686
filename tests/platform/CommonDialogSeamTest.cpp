// The real Qt common dialogs behind the seam, driven with key events:
// what they show from a request and what they answer.
#include "platform/MessageSeam.h"

#include "support/ZTest.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

class CommonDialogSeamTest : public ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        // With no responder installed, dialogResponder() below opens the real Qt dialogs, which
        // the timers then find and drive.
        setDialogResponder(nullptr);
    }
};

TEST_F(CommonDialogSeamTest, FileDialogShowsTheFiltersAndAnswersTheChoice)
{
    // The file is created first because mustExist asks the dialog for a file that exists.
    writeBytes(homeDir() + QStringLiteral("hesplan.tmp"), "x");
    FileDialogRequest req;
    req.title = QStringLiteral("Dosya Aç");
    req.initialDir = homeDir();
    req.filters = {{QStringLiteral("Jpeg (*.jpg)"), QStringLiteral("*.jpg")},
                   {QStringLiteral("Geçici Dosyalar "), QStringLiteral("*.tmp;*.bak")}};
    // The index counts from 1: 2 selects the second filter, and the answer reports it the same
    // way.
    req.filterIndex = 2;
    req.mustExist = true;

    QStringList shownFilters;
    QString shownFilter, shownTitle;
    // A zero-time single shot runs once the dialog's modal loop is spinning, while fileDialog is
    // still blocked, so the lambda can find the dialog as the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        shownFilters = dlg->nameFilters();
        shownFilter = dlg->selectedNameFilter();
        shownTitle = dlg->windowTitle();
        auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QStringLiteral("hesplan.tmp"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    FileDialogAnswer answer;
    ASSERT_TRUE(dialogResponder()->fileDialog(req, &answer));
    // Each filter shows its description followed by its patterns in parentheses, even when the
    // description already names them.
    EXPECT_EQ(shownFilters, (QStringList{"Jpeg (*.jpg) (*.jpg)", "Geçici Dosyalar (*.tmp *.bak)"}));
    EXPECT_EQ(shownFilter, QStringLiteral("Geçici Dosyalar (*.tmp *.bak)"));
    EXPECT_EQ(shownTitle, QStringLiteral("Dosya Aç"));
    EXPECT_EQ(answer.files, QStringList{homeDir() + QStringLiteral("hesplan.tmp")});
    EXPECT_EQ(answer.filterIndex, 2);
}

TEST_F(CommonDialogSeamTest, ColorDialogKeepsCustomColoursWhenCancelled)
{
    ColorDialogRequest req;
    req.color = QColor(255, 0, 0);
    // Slot i holds QColor(i, i, i), so a slot the dialog left alone is recognisable afterwards.
    for (int i = 0; i < 16; ++i)
        req.customColors << QColor(i, i, i);
    QColor shown;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        shown = dlg->currentColor();
        // The answer carries the custom colours as they stand when the dialog closes, so slot 3
        // must come back changed even though Escape cancels.
        QColorDialog::setCustomColor(3, QColor(10, 20, 30)); // as "Add to Custom Colors" does
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    ColorDialogAnswer answer;
    // Escape cancels, so colorDialog returns false, yet answer.customColors is still filled in.
    EXPECT_FALSE(dialogResponder()->colorDialog(req, &answer));
    EXPECT_EQ(shown, QColor(255, 0, 0));
    ASSERT_EQ(answer.customColors.size(), 16);
    EXPECT_EQ(answer.customColors[3], QColor(10, 20, 30));
    // Slot 4 was never touched and keeps the colour from the request.
    EXPECT_EQ(answer.customColors[4], QColor(4, 4, 4));
}
