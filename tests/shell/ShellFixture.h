// The fixture of the shell's tests: the ZTest folders as program and data
// folder, the shipped files the build made (tdhp.txt, image/) copied into
// the program folder, and the end of the program recorded instead of
// leaving the process.
#pragma once

#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "shell/ShellState.h"
#include "shell/Startup.h"
#include "shell/anamenu.h"
#include "shell/start.h"
#include "support/ZTest.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

class ShellTest : public ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        setEndProgramHandler([this](int code) {
            ++ended;
            lastExitCode = code;
        });
        gProgramPath = programDir();
        gDataPath = dataDir();
        gComputerName = QStringLiteral("masa1");
        gThemeFolder = QStringLiteral("image/soft/");
        FillProgramFolder(shippedDir(), programDir());
    }

    // A test whose program "ended" leaves its login and main windows behind
    // (the handler above does not quit); the next test must not find them.
    void TearDown() override
    {
        delete LoginWindow();
        delete MainWindow();
        ZTest::TearDown();
    }

    // The folder of the executable, where the build put the shipped files.
    static QString shippedDir() { return QStringLiteral(ZIDURARA_BIN_DIR "/"); }

    int ended = 0;
    int lastExitCode = -1;
};

// The shell's fixture with a company open: "TEST" in the data folder,
// its database created and open, as the working windows find it.
class CompanyTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        gCompanyCode = QStringLiteral("TEST");
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    }
};
