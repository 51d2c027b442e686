#include "ZTest.h"

#include "platform/Database.h"

#include "accounts/Muhpen.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/NumberEntry.h"
#include "core/ProgramState.h"
#include "core/CommonDialogs.h"
#include "core/RawPrint.h"
#include "core/RecordHelpers.h"
#include "core/StatementDefaults.h"
#include "core/WheelHook.h"
#include "platform/GraphicPrinter.h"
#include "platform/MessageSeam.h"
#include "platform/SettingsStore.h"
#include "shell/ShellState.h"
#include "shell/Shortcuts.h"
#include "printing/PrintSettings.h"
#include "vouchers/AutoCalcDefinitions.h"
#include "vouchers/VatCalculator.h"

#include <QDir>
#include <QFile>

void resetProgramState()
{
    settings::resetFolder();
    setDialogResponder(nullptr);
    resetCommonDialogs();
    ClearWheelHooks();
    resetRawPrinting();
    resetGraphicPrinter();
    resetProgramState_shell(); // its windows and registry go first
    resetProgramState_desktop();
    resetProgramState_statements(); // its result set lives on the company database
    resetCompanySession();
    resetProgramState_core();
    resetProgramState_entry();
    resetProgramState_parameters();
    resetProgramState_records();
    resetProgramState_printing();
    resetProgramState_accountPicker();
    resetProgramState_vatCalculator();
    resetProgramState_autoCalc();
}

void ZTest::SetUp()
{
    resetProgramState();
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    m_root = m_dir->path() + u'/';
    for (const QString &d : {programDir(), dataDir(), settingsDir(), homeDir(), tempDir()})
        ASSERT_TRUE(QDir().mkpath(d));
    // Nothing a test does may reach the real user's folders.
    qputenv("HOME", homeDir().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_root + QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", (m_root + QStringLiteral("share")).toUtf8());
    qputenv("TMPDIR", tempDir().toUtf8());
    qputenv("ZIDURARA_NO_OPEN", "1");
    // No print job may reach a real printer: the print system is pointed
    // at a server that does not exist, so no printer is installed.
    qputenv("CUPS_SERVER", (m_root + QStringLiteral("no-cups.sock")).toUtf8());
    qunsetenv("ZIDURARA_RAW_PRINT_FILE");
    settings::setFolder(settingsDir());
    setDialogResponder(&dialogs);
}

void ZTest::TearDown()
{
    db::testing::failNthWrite(0);
    resetProgramState();
}

QByteArray ZTest::readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void ZTest::writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}
