// The reflection rules file and its editor yansayar: the default sets a
// missing or empty file gets (byte for byte), partial records, separators
// kept on the way through, a folder that cannot be written (told once,
// never retried), a file that cannot be read (no editor), the cell
// checks (a sub-account target, a type above 4), " Varsayılan" asking
// first, Delete, Esc, and a picture of the window.
#include "statements/yansayar.h"

#include "controls/dclist.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "platform/MessageSeam.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "statements/ReflectionRules.h"
#include "shell/WindowRegistry.h"

#include "StatementsFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The golden file tests/golden/<name>; with ZIDURARA_REGEN_GOLDEN=1 it is
// first written from bytes.
QByteArray golden(const QString &name, const QByteArray &bytes)
{
    const QString path = QStringLiteral(ZIDURARA_TEST_DIR "/golden/") + name;
    if (qEnvironmentVariable("ZIDURARA_REGEN_GOLDEN") == u"1") {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(bytes);
    }
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(no golden file)");
}

QByteArray record(const char *target, const char *source, uint8_t type)
{
    QByteArray r = QByteArray(target).leftJustified(3, ' ', true)
                   + QByteArray(source).leftJustified(3, ' ', true);
    r.append(char(type));
    return r;
}

class YansayarTest : public StatementsTest {
protected:
    void TearDown() override
    {
        delete w.data();
        StatementsTest::TearDown();
    }
    void open()
    {
        w = new yansayar;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->dclist1->setFocus();
        QCoreApplication::processEvents();
    }
    static QByteArray fileBytes() { return readBytes(ReflectionRulesPath()); }
    // The list as "target|source|type" lines.
    QStringList rows() const
    {
        QStringList out;
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r)
            out << w->dclist1->Caption(r, 0).toText() + u'|' + w->dclist1->Caption(r, 2).toText()
                       + u'|' + w->dclist1->Caption(r, 4).toText();
        return out;
    }
    QWidget *target() const
    {
        QWidget *editor = w->dclist1->Text1();
        return editor->isVisible() ? editor : static_cast<QWidget *>(w->dclist1);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(target(), k, m); }
    // Opens the cell editor on row's first column.
    void openRow(int row)
    {
        QTest::keyClick(w->dclist1, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(w->dclist1, Qt::Key_Down);
        key(Qt::Key_Return);
        ASSERT_EQ(w->dclist1->CurrentMode(), 2);
    }
    void retype(const QString &text)
    {
        key(Qt::Key_End);
        for (qsizetype n = w->dclist1->GetTextBox().size(); n > 0; --n)
            key(Qt::Key_Backspace);
        QTest::keyClicks(target(), text);
    }
    QPointer<yansayar> w;
};

TEST_F(YansayarTest, AMissingOrEmptyFileGetsTheDefaultSetOfTheChartKind)
{
    const struct Case {
        const char *name;
        uint8_t chartKind;
        bool emptyFile;
        int records;
        const char16_t *golden;
    } cases[] = {
        {"7A, no file", 0, false, 52, u"yansit-7a.dat"},
        {"7B, no file", 1, false, 36, u"yansit-7b.dat"},
        {"7A, a file of 0 bytes", 0, true, 52, u"yansit-7a.dat"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ReflectionRulesPath());
        if (c.emptyFile)
            writeBytes(ReflectionRulesPath(), QByteArray());
        gChartKind = c.chartKind;
        dialogs.clear();
        open();
        const QByteArray bytes = fileBytes();
        EXPECT_EQ(bytes.size(), c.records * 7);
        EXPECT_EQ(bytes, golden(QString::fromUtf16(c.golden), bytes));
        EXPECT_EQ(w->dclist1->ListCount(), c.records);
        EXPECT_TRUE(dialogs.texts().isEmpty());
        delete w.data();
    }
    // The 7A list: 710 into 711 first, names looked up, missing ones told.
    gChartKind = 0;
    QFile::remove(ReflectionRulesPath());
    open();
    EXPECT_EQ(rows().first(), u"711|710|0"_s);
    EXPECT_EQ(w->dclist1->Caption(0, 1).toText(), u"HESAP 711"_s);
    EXPECT_EQ(w->dclist1->Caption(1, 1).toText(), u"Bulunamadı"_s); // 721
    EXPECT_EQ(rows().last(), u"591|692|1"_s);
}

// The name columns keep their width of 225 pixels: a name longer than
// its column is cut there, and the pointer resting on it shows the name
// whole; a name or code that fits shows no tip of the list.
TEST_F(YansayarTest, ANameCutAtItsColumnIsShownWholeInTheToolTip)
{
    const QString longName = u"DİREKT İLK MADDE VE MALZEME GİD.YAN"_s;
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE hesplan SET isim = ?1 WHERE kod = '711'"_s,
                              {longName}));
    gChartKind = 0;
    QFile::remove(ReflectionRulesPath());
    open();
    ASSERT_EQ(rows().first(), u"711|710|0"_s);
    dclist *list = w->dclist1;
    const QFontMetrics cellFont(list->boxPicture(1).cellFont);
    ASSERT_EQ(list->Size(1), 225);
    ASSERT_GT(cellFont.horizontalAdvance(longName), list->columnBoxRect(1).width() - 6)
        << "the name must be cut for the test to mean anything";
    // What the pointer resting on the first row's cell of column k shows.
    auto tipOver = [&](int k) {
        QToolTip::hideText(); // the tip fades out
        for (int i = 0; i < 100 && QToolTip::isVisible(); ++i)
            QTest::qWait(10);
        const QRect box = list->columnBoxRect(k);
        const QPoint at(box.left() + 10, kDclistRowHeight + kDclistRowHeight / 2);
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipOver(1), longName);
    EXPECT_EQ(tipOver(3), QString()) << "HESAP 710 fits";
    EXPECT_EQ(tipOver(0), QString()) << "711 fits";
}

TEST_F(YansayarTest, PartialRecordsAreDroppedAndSeparatorsKeptOnSave)
{
    // Two whole records and one byte more; then a record with a blank
    // target and a source, which lists as an empty row.
    const QByteArray stored = record("711", "710", 0) + record("151", "711", 3) + QByteArray("7");
    writeBytes(ReflectionRulesPath(), stored);
    open();
    EXPECT_EQ(rows(), (QStringList{u"711|710|0"_s, u"151|711|3"_s}));
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(fileBytes(), stored.left(14));
    EXPECT_TRUE(dialogs.texts().isEmpty());
    delete w.data();

    const QByteArray withSeparators = record("711", "710", 0) + record("", "", 0)
                                      + record("", "600", 2) + record("590", "692", 2)
                                      + record("", "", 0);
    writeBytes(ReflectionRulesPath(), withSeparators);
    open();
    EXPECT_EQ(rows(), (QStringList{u"711|710|0"_s, u"||"_s, u"||"_s, u"590|692|2"_s, u"||"_s}));
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    // The blank-target record comes back as a plain separator.
    EXPECT_EQ(fileBytes(), record("711", "710", 0) + record("", "", 0) + record("", "", 0)
                               + record("590", "692", 2) + record("", "", 0));

    // The codec alone: read, write, the same bytes.
    QByteArray again;
    QString error;
    ASSERT_TRUE(EncodeReflectionRules(DecodeReflectionRules(withSeparators), &again, &error));
    EXPECT_EQ(again, withSeparators);
}

// More rules than the list holds: the list says how many it does not
// show, and saving writes those back as they were read, not dropped.
TEST_F(YansayarTest, RulesPastAFullListAreToldAndSavedBackWhole)
{
    QByteArray stored;
    for (int i = 0; i < 33000; ++i)
        stored += record(QByteArray::number(100 + i % 900).constData(),
                         QByteArray::number(100 + (i / 900) % 900).constData(), uint8_t(i % 5));
    writeBytes(ReflectionRulesPath(), stored);
    open();
    EXPECT_EQ(w->dclist1->ListCount(), 32752);
    EXPECT_EQ(dialogs.texts(),
              QStringList{u"Liste en fazla 32,752 satır alabilir; 248 satır listede gösterilmiyor."_s});
    dialogs.clear();
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(fileBytes().size(), stored.size());
    EXPECT_TRUE(fileBytes() == stored);
}

TEST_F(YansayarTest, AFolderThatCannotBeWrittenIsToldOnceNotRetriedInALoop)
{
    const QString folder = dataDir() + gCompanyCode;
    // Read-only for everyone; the superuser needs the immutable flag.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    const bool immutable = ::geteuid() == 0
                           && QProcess::execute(u"chattr"_s, {u"+i"_s, folder}) == 0;
    struct Restore {
        QString folder;
        bool immutable;
        ~Restore()
        {
            if (immutable)
                QProcess::execute(u"chattr"_s, {u"-i"_s, folder});
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner);
        }
    } restore{folder, immutable};
    {
        QFile probe(folder + u"/probe"_s);
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            GTEST_SKIP() << "the folder stays writable here";
        }
    }
    open();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith(u"Yansıtma Ayarları Kaydedilemedi."_s));
    EXPECT_FALSE(QFile::exists(ReflectionRulesPath()));
    EXPECT_EQ(w->dclist1->ListCount(), 52); // listed, unsaved
    // " Kaydet" tells it again, once.
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown().size(), 2);
}

// Rules that could not be read open no editor: a list saved or reset in
// their place would replace them. The file is named with the system's
// reason.
TEST_F(YansayarTest, RulesThatCouldNotBeReadAreNotWrittenOver)
{
    const QByteArray stored = record("711", "710", 0) + record("151", "711", 3);
    for (const UnreadableRules form : kUnreadableRulesForms) {
        SCOPED_TRACE(UnreadableName(form));
        writeBytes(ReflectionRulesPath(), stored);
        dialogs.clear();
        {
            const RulesFileUnreadable unreadable(form);
            w = new yansayar;
            w->show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(w.isNull() || !w->isVisible());
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_TRUE(dialogs.texts().first().startsWith(u"Yansıtma Ayarları Okunamadı.\n"_s
                                                           + ReflectionRulesPath() + u": "_s))
                << dialogs.texts().first().toStdString();
            delete w.data();
        }
        EXPECT_EQ(fileBytes(), stored);
    }
}

TEST_F(YansayarTest, ASubAccountTargetAndATypeAbove4AreRefused)
{
    addAccount(u"711-01"_s);
    writeBytes(ReflectionRulesPath(), record("711", "710", 0));
    open();
    // 71101 is 711-01 in the chart, but only a main account takes the amount.
    openRow(0);
    retype(u"71101"_s);
    key(Qt::Key_Return);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith(u"Yansıyacak Hesap Ana Hesap Olmalıdır: 711-01"_s));
    EXPECT_EQ(w->dclist1->CurrentCol(), 0);
    // A code not in the chart.
    dialogs.clear();
    retype(u"72"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Hesap Bulunamadı"_s});
    EXPECT_EQ(w->dclist1->CurrentCol(), 0);
    // 152 is taken with its name; the source 71001 is cut to 710.
    dialogs.clear();
    retype(u"152"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(w->dclist1->CurrentCol(), 2);
    EXPECT_EQ(w->Label2->text(), u"Yansıtılacak Ana Hesap Kodu"_s);
    retype(u"71001"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(w->dclist1->CurrentCol(), 4);
    // 7 is refused with the type message; a letter is 0.
    retype(u"7"_s);
    key(Qt::Key_Return);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().icon, vbQuestion);
    EXPECT_TRUE(dialogs.texts().first().startsWith(u"Hatalı Tip\n0: Bakiye Yansıtılsın"_s));
    EXPECT_EQ(w->dclist1->CurrentCol(), 4);
    retype(u"x"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(rows().first(), u"152|710|0"_s);
    EXPECT_EQ(w->dclist1->Caption(0, 1).toText(), u"HESAP 152"_s);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(fileBytes().left(7), record("152", "710", 0));

    // The codec refuses a longer code instead of cutting it to another account.
    QByteArray bytes("unchanged");
    QString error;
    EXPECT_FALSE(EncodeReflectionRules({MakeReflectionRule(u"711-01"_s, u"710"_s, 0)}, &bytes, &error));
    EXPECT_EQ(bytes, QByteArray("unchanged"));
    EXPECT_TRUE(error.startsWith(u"Yansıtma kodu üç karakterden uzun: 711-01"_s));
}

TEST_F(YansayarTest, F2PutsThePickedCodeIntoTheCodeCells)
{
    QString answer;
    RegisterWindow(u"Muhpen"_s, [&answer] {
        auto *d = new QDialog;
        QTimer::singleShot(0, d, [d, &answer] {
            gDialogResult = answer;
            d->accept();
        });
        return d;
    });
    writeBytes(ReflectionRulesPath(), record("711", "710", 0));
    open();
    openRow(0);
    answer = u" 152 "_s;
    key(Qt::Key_F2);
    EXPECT_EQ(w->dclist1->GetTextBox(), u"152"_s);
    EXPECT_EQ(gDialogResult, QString());
    key(Qt::Key_Return);
    ASSERT_EQ(w->dclist1->CurrentCol(), 2);
    answer = u"710-01"_s;
    key(Qt::Key_F2);
    EXPECT_EQ(w->dclist1->GetTextBox(), u"710-01"_s);
    key(Qt::Key_Return); // cut to the main account
    ASSERT_EQ(w->dclist1->CurrentCol(), 4);
    key(Qt::Key_Return);
    EXPECT_EQ(rows().first(), u"152|710|0"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(YansayarTest, DefaultsAskFirstAndDeleteAsksForTheRow)
{
    const QByteArray stored = record("711", "710", 0) + record("590", "692", 2);
    writeBytes(ReflectionRulesPath(), stored);
    gChartKind = 1;
    open();
    dialogs.answer(vbNo);
    QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().buttons, vbYesNo);
    EXPECT_EQ(fileBytes(), stored);
    EXPECT_EQ(w->dclist1->ListCount(), 2);

    // Delete on the first row: No keeps it, Yes removes it (from the list).
    w->dclist1->setFocus();
    QTest::keyClick(w->dclist1, Qt::Key_Home, Qt::ControlModifier);
    dialogs.clear();
    dialogs.answer(vbNo);
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Satır Silinecek ?"_s});
    EXPECT_EQ(w->dclist1->ListCount(), 2);
    dialogs.answer(vbYes);
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_EQ(rows(), QStringList{u"590|692|2"_s});
    EXPECT_EQ(fileBytes(), stored);

    // Yes writes the set of the chart kind now chosen.
    dialogs.clear();
    dialogs.answer(vbYes);
    QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
    EXPECT_EQ(fileBytes().size(), 252);
    EXPECT_EQ(rows().first(), u"798|791|0"_s);

    // Esc while browsing closes without saving.
    w->dclist1->setFocus();
    QTest::keyClick(w->dclist1, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(w->dclist1, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(YansayarTest, PictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    openRow(0);
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-yansayar.png"_s));
}

} // namespace
