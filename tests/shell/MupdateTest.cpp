// The database update window: the steps a file's version offers, fields
// added and the version stamped together, a step that cannot be applied
// (its fields are there already) storing nothing and ending the program,
// and the session open again after an update.
#include "ShellFixture.h"

#include "controls/xtext.h"
#include "core/DatabaseUpdate.h"
#include "shell/mupdate.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

// Unlike the main-window fixture, this one writes no company parameters; it only needs the ACME
// database open.
class MupdateTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        gCompanyCode = QStringLiteral("ACME");
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    }
    QString path() const { return dataDir() + QStringLiteral("ACME/lomb.dat"); }
    // Turns the open company's file into one of an older version: the
    // fields of the steps it has not passed removed, genel stamped with
    // version (no genel row when version is 0).
    void makeOldFile(float version)
    {
        // Each older file starts as a new one of the current version.
        CloseCompanyDatabase();
        // The session is closed so the file can be removed. Reopening then creates a new file of
        // the current version, which is closed again so it can be edited directly.
        ASSERT_TRUE(QFile::remove(path()));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
        CloseCompanyDatabase();
        {
            // The file is edited through its own connection, outside the gDatabase session.
            auto file = db::Database::open(path());
            ASSERT_TRUE(file);
            QStringList drops;
            const QList<UpdateStep> &steps = DatabaseUpdateSteps();
            // A step whose below bound is greater than the requested version counts as not passed,
            // and its fields are dropped. With version 0 every step with a positive bound is
            // undone.
            for (int i = 0; i < steps.size(); ++i)
                if (steps[i].below > version)
                    for (const UpdateField &f : steps[i].fields)
                        drops.append(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(f.table, f.name));
            for (const QString &sql : drops)
                ASSERT_TRUE(file->execute(sql)) << sql.toStdString();
            // genel is emptied, and a row stamped with the version is added back only for a
            // nonzero version, which is how a file without a version row is made.
            ASSERT_TRUE(file->execute(QStringLiteral("DELETE FROM genel")));
            if (version > 0) {
                ASSERT_TRUE(file->execute(QStringLiteral("INSERT INTO genel (versiyon) VALUES (?1)"),
                                          {FieldValue::single(version)}));
            }
            file->close();
        }
        // Reopening the session makes gGenelRs and the table definitions reflect the altered file.
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    }
    // Returns an empty list when the table has no definition.
    static QStringList fieldsOf(const QString &table)
    {
        QStringList names;
        if (auto def = gDatabase->tableDef(table))
            for (const db::FieldDef &f : def->fields)
                names.append(f.name);
        return names;
    }
    // Returns 0 when genel has no row, the same value makeOldFile takes for "no row".
    static float stamped()
    {
        return TryMoveFirst(gGenelRs) ? float(ReadField(gGenelRs, QStringLiteral("versiyon")).toDouble()) : 0.0f;
    }
    static QList<bool> enabled(const mupdate &w)
    {
        QList<bool> on;
        for (QCheckBox *b : w.CheckBox1)
            on.append(b->isEnabled());
        return on;
    }
    // The click lands at x=6, at half the box's height, so it toggles the box; a disabled box
    // ignores it. CommandButton1 then applies the ticked steps.
    void tickAndApply(mupdate &w, const QList<int> &steps)
    {
        for (int i : steps)
            QTest::mouseClick(w.CheckBox1[size_t(i)], Qt::LeftButton, {}, QPoint(6, w.CheckBox1[size_t(i)]->height() / 2));
        QTest::mouseClick(w.CommandButton1, Qt::LeftButton);
    }
};

// xtext1[0] shows the program version and xtext1[1] the file's. A stamped 2003.0 shows as "2003",
// but a missing row shows as "2003.0". Each step is offered only while the file is below it, and
// every box starts unticked.
TEST_F(MupdateTest, TheFileVersionOffersItsSteps)
{
    struct Case {
        float version;
        const char *shown;
        QList<bool> offered;
    };
    const Case cases[] = {
        {0.0f, "2003.0", {true, true, true}},
        {2003.0f, "2003", {true, true, true}},
        {2003.2f, "2003.2", {false, true, true}},
        {2003.3f, "2003.3", {false, false, true}},
        {2003.4f, "2003.4", {false, false, false}},
    };
    for (const Case &c : cases) {
        makeOldFile(c.version);
        mupdate w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Database Update "));
        EXPECT_EQ(w.xtext1[0]->Text(), QStringLiteral("2003.4"));
        EXPECT_EQ(w.xtext1[1]->Text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(enabled(w), c.offered) << c.shown;
        for (QCheckBox *b : w.CheckBox1)
            EXPECT_FALSE(b->isChecked());
    }
}

// Ctrl+Shift+F12 in the file-version field enables all three steps even on a current file.
TEST_F(MupdateTest, TheReservedKeyOffersEveryStep)
{
    makeOldFile(2003.4f);
    mupdate w;
    w.show();
    w.xtext1[1]->Text1()->setFocus();
    QTest::keyClick(w.xtext1[1]->Text1(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(enabled(w), (QList<bool>{true, true, true}));
}

// Applying all three steps to a file with no version row ends with an information box and does not
// end the program.
TEST_F(MupdateTest, AnOldFileGetsEveryFieldAndTheVersion)
{
    makeOldFile(0.0f);
    EXPECT_FALSE(fieldsOf(QStringLiteral("fistra")).contains(QStringLiteral("yenino")));
    mupdate w;
    w.show();
    tickAndApply(w, {0, 1, 2});
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Update Tamamlandı")});
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Tarvena"));
    EXPECT_EQ(dialogs.shown()[0].icon, vbInformation);
    EXPECT_EQ(ended, 0);
    // The session is open again, with the fields at the ends of their
    // tables in the order of the steps.
    ASSERT_TRUE(gDatabase && gDatabase->isOpen());
    // The fields are appended to the ends of their tables in step order.
    EXPECT_EQ(fieldsOf(QStringLiteral("fisgen")).last(), QStringLiteral("yenino"));
    EXPECT_EQ(fieldsOf(QStringLiteral("fistra")).mid(fieldsOf(QStringLiteral("fistra")).size() - 2),
              (QStringList{QStringLiteral("yenino"), QStringLiteral("babs")}));
    const QStringList hesplan = fieldsOf(QStringLiteral("hesplan"));
    EXPECT_EQ(hesplan.mid(hesplan.size() - 14),
              (QStringList{"tab1", "tab2", "tab3", "tcno", "ulke", "e1", "e2", "e3", "e4", "f1",
                           "f2", "f3", "vd", "babs"}));
    // After the update, genel holds the program's version.
    EXPECT_EQ(stamped(), kDatabaseVersion);
    // The new fields take values.
    ASSERT_TRUE(TryAddNew(gHesplanRs));
    WriteField(gHesplanRs, QStringLiteral("kod"), QStringLiteral("100"));
    WriteField(gHesplanRs, QStringLiteral("tcno"), QStringLiteral("12345678901"));
    WriteField(gHesplanRs, QStringLiteral("tab2"), FieldValue::byte(3));
    EXPECT_TRUE(TryUpdate(gHesplanRs));
    EXPECT_FALSE(w.isVisible());
}

// The file already has the fields of step 0, so forcing and applying step 0 fails. The failure
// shows an exclamation box, ends the program and leaves the database closed. After reopening, tab1
// is absent and the version is still 2003.2, so nothing from the run was kept.
TEST_F(MupdateTest, AStepAppliedTwiceStoresNothingAndEndsTheProgram)
{
    makeOldFile(2003.2f);
    mupdate w;
    w.show();
    // Step 2's fields are missing, step 1's are there.
    QTest::keyClick(w.xtext1[0]->Text1(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    tickAndApply(w, {0, 1});
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("2003.xx Versiyondan 2003.02 Versiyona Geçiş Yapılamadı..")});
    EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Tarvena Zidurara"));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(gDatabase && gDatabase->isOpen());
    // Nothing of the run stays: step 2's fields were taken back, the
    // version is the old one.
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    EXPECT_FALSE(fieldsOf(QStringLiteral("hesplan")).contains(QStringLiteral("tab1")));
    EXPECT_EQ(stamped(), 2003.2f);
}

// On a current file, forcing step 1 fails with the caption naming that step's own versions.
TEST_F(MupdateTest, AStepOfACurrentFileFailsWithItsOwnCaption)
{
    makeOldFile(2003.4f);
    mupdate w;
    w.show();
    QTest::keyClick(w.xtext1[1]->Text1(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    tickAndApply(w, {1});
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("2003.02 Versiyondan 2003.03 Versiyona Geçiş Yapılamadı..")});
    EXPECT_EQ(ended, 1);
}

// Applying with nothing ticked still reports success and stamps the program version.
TEST_F(MupdateTest, NoStepTickedStampsTheVersion)
{
    makeOldFile(2003.3f);
    mupdate w;
    w.show();
    tickAndApply(w, {});
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Update Tamamlandı")});
    EXPECT_EQ(stamped(), kDatabaseVersion);
}

// Box 1 is enabled for a 2003.2 file and gets ticked, yet CommandButton2 only hides the window. It
// shows no dialog, keeps the session open and leaves both the fields and the version as they were.
TEST_F(MupdateTest, VazgecChangesNothing)
{
    makeOldFile(2003.2f);
    mupdate w;
    w.show();
    QTest::mouseClick(w.CheckBox1[1], Qt::LeftButton, {}, QPoint(6, w.CheckBox1[1]->height() / 2));
    QTest::mouseClick(w.CommandButton2, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    ASSERT_TRUE(gDatabase && gDatabase->isOpen());
    EXPECT_FALSE(fieldsOf(QStringLiteral("hesplan")).contains(QStringLiteral("tab1")));
    EXPECT_EQ(stamped(), 2003.2f);
}

} // namespace
