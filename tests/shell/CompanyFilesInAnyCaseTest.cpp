// The files of a company folder copied from a system without case in its
// file names ("HFIS.DAT", "YANSIT.DAT"): each is read under the name it
// has, and saving it again changes that file instead of leaving a second
// one beside it, as firma.ini and lomb.dat are found.
#include "core/CompanyParameters.h"
#include "maintenance/Renumbering.h"
#include "shell/ShellFixture.h"
#include "shell/ViewSettings.h"
#include "statements/BalanceSheetFile.h"
#include "statements/IncomeStatementFile.h"
#include "statements/ReflectionRules.h"
#include "statements/StatementNotes.h"
#include "vouchers/QuickVoucherTypes.h"

#include <QDir>
#include <QFile>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class CompanyFilesInAnyCaseTest : public CompanyTest {
protected:
    // The files of the company folder whose names are name in any case
    // (a name filter ignores case).
    QStringList filesNamed(const QString &name) const
    {
        return QDir(dataDir() + gCompanyCode).entryList({name}, QDir::Files);
    }
};

// Each file stores a value that is also a main account's code, as the
// reflection rules take no other.
struct StoredFile {
    QString name;                              // as this program names it
    std::function<void(const QString &)> save; // stores a value through its writer
    std::function<QString()> read;             // the value as its reader gives it
};

TEST_F(CompanyFilesInAnyCaseTest, RegressionAFileNamedInCapitalsIsReadAndSavedUnderItsName)
{
    const StoredFile files[] = {
        {u"hfis.dat"_s,
         [](const QString &v) {
             QuickVoucherTypes types{};
             types[0].Name = v;
             ASSERT_EQ(WriteQuickVoucherTypes(types), QuickTypesWrite::Written);
         },
         [] {
             QuickVoucherTypes types{};
             return ReadQuickVoucherTypes(types) ? types[0].Name.trimmed() : u"(unread)"_s;
         }},
        {u"yansit.dat"_s,
         [](const QString &v) {
             QString error;
             ASSERT_TRUE(WriteReflectionRules({MakeReflectionRule(v, u"100"_s, 1)}, &error)) << error.toStdString();
         },
         [] {
             std::vector<ReflectionRule> rules;
             return ReadReflectionRules(rules) == RulesRead::Read ? rules[0].target.trimmed() : u"(unread)"_s;
         }},
        {u"gelir.dat"_s,
         [](const QString &v) {
             IncomeStatementModel model;
             model.line(600).name = v;
             ASSERT_TRUE(SaveIncomeStatement(model));
         },
         [] {
             IncomeStatementModel model;
             return LoadIncomeStatement(model) ? model.line(600).name.trimmed() : u"(unread)"_s;
         }},
        {gComputerName + u".dat"_s,
         [](const QString &v) {
             ViewSettings s = ReadViewSettings();
             s.labelFont = v;
             ASSERT_TRUE(WriteViewSettings(s));
         },
         [] { return ReadViewSettings().labelFont; }},
        {u"gelir.txt"_s,
         [](const QString &v) { writeBytes(StatementNotesPath(u"gelir.txt"_s), v.toLatin1()); },
         [] { return QString::fromLatin1(readBytes(StatementNotesPath(u"gelir.txt"_s))); }},
    };
    for (const StoredFile &f : files) {
        SCOPED_TRACE(f.name.toStdString());
        f.save(u"600"_s);
        ASSERT_FALSE(HasFatalFailure());
        const QString folder = dataDir() + gCompanyCode + u'/';
        const QString capitals = f.name.toUpper();
        ASSERT_TRUE(QFile::rename(folder + f.name, folder + capitals));
        EXPECT_EQ(f.read(), u"600"_s);
        f.save(u"620"_s);
        EXPECT_EQ(filesNamed(f.name), QStringList{capitals});
        EXPECT_EQ(f.read(), u"620"_s);
    }
    // Files written whole by name alone take the same path.
    const QString folder = dataDir() + gCompanyCode + u'/';
    writeBytes(folder + u"BILANCO.DAT"_s, QByteArray(800, ' '));
    writeBytes(folder + u"LOMB.YDK"_s, "x");
    EXPECT_TRUE(BalanceSheetFileExists());
    EXPECT_EQ(BalanceSheetFilePath(), folder + u"BILANCO.DAT"_s);
    EXPECT_EQ(CompanyBackupPath(), folder + u"LOMB.YDK"_s);
}

} // namespace
