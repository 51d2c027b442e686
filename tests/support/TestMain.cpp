// The test programs' main: one QApplication on the offscreen platform, so
// that widgets can be created and driven without a display.
#include "platform/ControlText.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The windows are measured in the font the program gives them.
    QApplication::setFont(ProgramWindowFont());
    return RUN_ALL_TESTS();
}
