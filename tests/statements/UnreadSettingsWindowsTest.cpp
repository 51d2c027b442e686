// The statements' windows over a settings file that is there but cannot
// be read, in each form the file system gives: the income-tax settings
// gelveror (tarvena.ini), the income statement ygel and the balance sheet
// yblan (their notes name and previous-period path in firma.ini) and the
// reflection rules yansayar (yansit.dat). Each says what it could not
// read with the file and the system's reason and does not open, so the
// defaults it would have shown are never saved over the stored values,
// also once the file can be read again.
#include "controls/xtext.h"
#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "platform/MessageSeam.h"
#include "statements/IncomeTaxSettings.h"
#include "statements/ReflectionRules.h"
#include "statements/gelveror.h"
#include "statements/yansayar.h"
#include "statements/yblan.h"
#include "statements/ygel.h"
#include "support/UnreadableSettingsWindow.h"

#include "StatementsFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class UnreadSettingsWindowsTest : public StatementsTest {};

struct WindowCase {
    const char *name;
    QString what;                          // "<what> Okunamadı."
    std::function<QString()> path;         // the settings file
    std::function<void()> store;           // the values kept in it
    std::function<QWidget *()> open;       // loads the window as its opener does
    std::function<void(QWidget *)> save;   // the user's save in an open window
};

TEST_F(UnreadSettingsWindowsTest, RegressionAWindowWhoseSettingsCannotBeReadDoesNotOpenAndWritesNothing)
{
    const WindowCase cases[] = {
        {"gelveror", u"Gelir Vergisi Oranları"_s, IncomeTaxSettingsPath,
         [] {
             IncomeTaxSettings s = DefaultIncomeTaxSettings();
             s.rate[0] = 15;
             s.rate[1] = 25;
             s.provision = int(TaxProvisionRule::EveryPeriod);
             ASSERT_TRUE(WriteIncomeTaxSettings(s));
         },
         [] { return new gelveror; },
         [](QWidget *w) { QTest::mouseClick(static_cast<gelveror *>(w)->CommandButton1, Qt::LeftButton); }},
        {"ygel", u"Şirket Parametreleri"_s, CompanyParametersPath,
         [] {
             ASSERT_TRUE(WriteIniString(u"Tablolar"_s, u"Gelirtxt"_s, CompanyParametersPath(), u"ozel.txt"_s));
             ASSERT_TRUE(WriteIniString(u"Tablolar"_s, u"Gelir"_s, CompanyParametersPath(), u"/eski/lomb.dat"_s));
             writeBytes(gDataPath + gCompanyCode + u"/gelir.txt"_s, "notlar\r\n");
         },
         [] {
             gParameter = u"İşletme Ayrıntılı Gelir Tablosu"_s;
             return new ygel;
         },
         [](QWidget *w) { QTest::mouseClick(static_cast<ygel *>(w)->Command5, Qt::LeftButton); }},
        {"yblan", u"Şirket Parametreleri"_s, CompanyParametersPath,
         [] {
             ASSERT_TRUE(WriteIniString(u"Tablolar"_s, u"Bilancotxt"_s, CompanyParametersPath(), u"ozel.txt"_s));
             writeBytes(gDataPath + gCompanyCode + u"/bilanco.txt"_s, "notlar\r\n");
         },
         [] {
             gParameter = u"İşletme Ayrıntılı Bilanço"_s;
             return new yblan;
         },
         [](QWidget *w) { QTest::mouseClick(static_cast<yblan *>(w)->Command5, Qt::LeftButton); }},
        {"yansayar", u"Yansıtma Ayarları"_s, ReflectionRulesPath,
         [] {
             QString error;
             ASSERT_TRUE(WriteReflectionRules({MakeReflectionRule(u"711"_s, u"710"_s, 0)}, &error));
         },
         [] { return new yansayar; },
         [](QWidget *w) { QTest::mouseClick(static_cast<yansayar *>(w)->CommandButton1, Qt::LeftButton); }},
    };
    for (const WindowCase &c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        ASSERT_FALSE(HasFatalFailure());
        ExpectNoWindowOverUnreadableFile(dialogs, tempDir() + u".."_s, c.path(), c.what, [&c] {
            QWidget *w = c.open();
            w->show();
            return w;
        }, c.save);
    }
}

} // namespace
