// Writers kept out of the company file by another computer past the busy
// wait: each one's message gives its own text first, then says that the
// file is in use on another computer, and nothing of the work is stored.
#include "accounts/ChartTransfer.h"
#include "core/RecordAccess.h"
#include "core/UniformChart.h"
#include "declarations/DeclarationParameters.h"
#include "shell/ShellFixture.h"
#include "statements/gtabayr.h"
#include "support/WriteFaults.h"

#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class WriteKeptOutTest : public CompanyTest {
protected:
    // The company is opened with a short wait for another computer's
    // lock, as the wait is set when a connection opens.
    void SetUp() override
    {
        db::testing::setBusyTimeout(200);
        CompanyTest::SetUp();
        // Income accounts, so the reset of their statement types has rows to change.
        for (const char *code : {"600", "602", "660"})
            ASSERT_TRUE(TryExecuteSql(gDatabase,
                                      u"INSERT INTO hesplan (kod, isim, tab1) VALUES (?1, ?2, 15)"_s,
                                      {QString::fromLatin1(code), u"HESAP"_s}));
    }
    void TearDown() override
    {
        CompanyTest::TearDown();
        db::testing::setBusyTimeout(0);
    }
};

TEST_F(WriteKeptOutTest, AWriteHeldPastTheWaitSaysTheFileIsInUseAndStoresNothing)
{
    const struct {
        const char *what;
        QString ownText; // the window's own failure text, shown first
        std::function<QString(ScriptedResponder &)> write; // the message shown
    } writers[] = {
        {"chart transfer: import of marked accounts", u"Hesap planına yazılamadı."_s,
         [](ScriptedResponder &) {
             return importChartAccounts({{u"101"_s, u"M"_s, u"KASA"_s, u"CASH"_s, u"10"_s, u"A"_s,
                                          u"B"_s}})
                 .problem;
         }},
        {"uniform chart copied into a new company", u"Tekdüzen Hesap Planı Kopyalanamadı"_s,
         [](ScriptedResponder &dialogs) {
             EXPECT_FALSE(ImportUniformChart());
             return dialogs.texts().join(u'|');
         }},
        {"declaration parameters of a role", u"Beyanname Parametreleri Kaydedilemedi."_s,
         [](ScriptedResponder &dialogs) {
             DeclarationGeneral general;
             general.folder = u"beyan"_s;
             DeclarationParty party;
             party.surname = u"YILMAZ"_s;
             EXPECT_FALSE(SaveDeclarationRole(u"muk"_s, general, party));
             return dialogs.texts().join(u'|');
         }},
        {"income statement types reset in their window",
         u"Gelir Tablosu Tipleri Varsayılana Döndürülemedi."_s,
         [](ScriptedResponder &dialogs) {
             const std::unique_ptr<gtabayr> w(new gtabayr);
             w->show();
             QCoreApplication::processEvents();
             dialogs.clear();
             dialogs.answer(vbYes); // the question before the reset
             QTest::mouseClick(w->CommandButton3, Qt::LeftButton);
             const QStringList texts = dialogs.texts();
             return texts.size() == 2 ? texts.last() : texts.join(u'|');
         }},
    };
    const QString inUse = FileInUseText();
    for (const auto &writer : writers) {
        SCOPED_TRACE(writer.what);
        dialogs.clear();
        const QString before = DatabaseSnapshot(*gDatabase);
        QString shown;
        {
            // Another computer reads under the file's read lock for longer
            // than this computer's wait.
            const std::shared_ptr<db::Database> other = db::Database::open(gDatabase->path());
            ASSERT_TRUE(other && other->beginLockedRead());
            shown = writer.write(dialogs);
            other->endLockedRead();
        }
        EXPECT_TRUE(shown.startsWith(writer.ownText)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(u'\n' + inUse)) << shown.toStdString();
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
}

} // namespace
