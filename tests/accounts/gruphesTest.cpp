// The account-groups window gruphes and its file, driven through the list
// and the buttons with real keys: the defaults of a data folder without
// tarvena.ini, headings that hide or keep their groups, the number and
// heading cells, saving and deleting one key and nothing else, restoring
// the defaults without leaving lines in other sections, a write that
// fails, and a picture of the window.
#include "accounts/gruphes.h"

#include "accounts/AccountGroups.h"
#include "controls/dclist.h"
#include "core/IniFiles.h"
#include "platform/Codepage1254.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "support/WriteFaults.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray cp(const QString &text)
{
    QByteArray b;
    EXPECT_TRUE(cp1254::encode(text, &b));
    return b;
}

class GruphesTest : public ShellTest {
protected:
    void TearDown() override
    {
        delete w.data();
        ShellTest::TearDown();
    }
    QString ini() const { return dataDir() + u"tarvena.ini"_s; }
    QString stored(const char *key) const
    {
        return ReadIniString(u"GrupHesaplar"_s, QString::fromLatin1(key), u"(yok)"_s, ini());
    }
    void open()
    {
        w = new gruphes;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->dclist1->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(w->dclist1->CurrentMode(), 1);
    }
    // The list as "number heading" lines.
    QStringList rows() const
    {
        QStringList out;
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r)
            out << w->dclist1->Caption(r, 0).toText() + u' ' + w->dclist1->Caption(r, 1).toText();
        return out;
    }
    // Where a key goes: the cell editor while it is open, else the list.
    QWidget *target() const
    {
        QWidget *editor = w->dclist1->Text1();
        return editor->isVisible() ? editor : static_cast<QWidget *>(w->dclist1);
    }
    void key(Qt::Key k) { QTest::keyClick(target(), k); }
    void type(const QString &text)
    {
        for (const QChar ch : text) {
            if (ch.unicode() < 128)
                QTest::keyClick(target(), char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, target(), Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
        }
    }
    // Esc until the cell editor has closed.
    void leaveEditor()
    {
        for (int i = 0; i < 4 && w->dclist1->CurrentMode() == 2; ++i)
            key(Qt::Key_Escape);
    }
    // Replaces what the open cell holds by text.
    void retype(const QString &text)
    {
        key(Qt::Key_End);
        for (qsizetype n = w->dclist1->GetTextBox().size(); n > 0; --n)
            key(Qt::Key_Backspace);
        type(text);
    }
    // Makes the row of the list current, from the top with Down.
    void goToRow(int row)
    {
        QTest::keyClick(w->dclist1, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(w->dclist1, Qt::Key_Down);
        ASSERT_EQ(w->dclist1->CurSat(), row);
    }
    int rowOf(const QString &number) const
    {
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r)
            if (w->dclist1->Caption(r, 0).toText() == number)
                return r;
        return -1;
    }
    // Opens an empty row with Insert and types a group into it.
    void typeNewGroup(int beforeRow, const QString &number, const QString &heading)
    {
        goToRow(beforeRow);
        key(Qt::Key_Insert);
        key(Qt::Key_Return);
        type(number);
        key(Qt::Key_Return);
        type(heading);
        key(Qt::Key_Return);
    }

    QPointer<gruphes> w;
};

TEST_F(GruphesTest, ADataFolderWithoutTheFileGetsThe48Defaults)
{
    ASSERT_FALSE(QFileInfo::exists(ini()));
    open();
    const QStringList shown = rows();
    ASSERT_EQ(shown.size(), 48);
    EXPECT_EQ(shown.first(), u"10 HAZIR DEĞERLER"_s);
    EXPECT_EQ(shown[2], u"12 TİCARİ ALACAKLAR"_s);
    EXPECT_EQ(shown.last(), u"69 DÖNEM NET KAR ve ZARARI"_s);
    // kod35 ends in a blank in the file and is shown trimmed.
    EXPECT_TRUE(shown.contains(u"35 YILLARA YAYGIN İNŞAAT VE ONARIM HAKEDİŞLERİ"_s));
    const QByteArray bytes = readBytes(ini());
    EXPECT_TRUE(bytes.startsWith(cp(u"[GrupHesaplar]\r\nkod10=HAZIR DEĞERLER\r\n"_s)));
    EXPECT_EQ(bytes.count("\r\nkod"), 48);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(GruphesTest, ASectionWithHeadingsIsShownAsItIsAndNotFilledWithDefaults)
{
    const QByteArray before = cp(u"[GelirVergisi]\r\ndilim1=110000\r\n"
                                 u"[GrupHesaplar]\r\nkod12=  BENİM ALACAKLARIM\r\nkod13=   \r\n"
                                 u"kod70=ÜRETİM\r\nkod9=DOKUZ\r\nkod100=YÜZ\r\n[Son]\r\nx=1\r\n"_s);
    writeBytes(ini(), before);
    open();
    // Blank headings and keys outside 10 to 99 are not groups; group 10
    // has no heading, and no default is written for it.
    EXPECT_EQ(rows(), (QStringList{u"12 BENİM ALACAKLARIM"_s, u"70 ÜRETİM"_s}));
    EXPECT_EQ(readBytes(ini()), before);
    EXPECT_EQ(AccountGroupHeading(70), u"ÜRETİM"_s);
    EXPECT_EQ(AccountGroupHeading(10), QString());
    EXPECT_EQ(readBytes(ini()), before);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(GruphesTest, DeletingAGroupKeyTouchesOnlyThatKey)
{
    open();
    // A heading of the user's own, then group 10 deleted.
    ASSERT_TRUE(WriteIniString(u"GrupHesaplar"_s, u"kod12"_s, ini(), u"BENİM ALACAKLARIM"_s));
    ASSERT_TRUE(WriteIniString(u"Diger"_s, u"kod10"_s, ini(), u"BAŞKA"_s));
    const QByteArray before = readBytes(ini());
    goToRow(0);
    dialogs.answer(vbYes);
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{u"Grup Hesabı Silmek İstiyormusunuz ?"_s, u"Silindi."_s}));
    EXPECT_EQ(dialogs.shown()[0].icon, vbQuestion);
    EXPECT_EQ(dialogs.shown()[0].buttons, vbYesNo);
    EXPECT_EQ(dialogs.shown()[0].title, u"Tarvena Zidurara"_s);
    EXPECT_EQ(w->dclist1->ListCount(), 47);
    EXPECT_EQ(w->dclist1->Caption(0, 0).toText(), u"11"_s);
    // Only the line of kod10 in the section has gone.
    QByteArray expected = before;
    expected.replace(cp(u"kod10=HAZIR DEĞERLER\r\n"_s), QByteArray());
    EXPECT_EQ(readBytes(ini()), expected);
    EXPECT_EQ(stored("kod10"), u"(yok)"_s);
    EXPECT_EQ(ReadIniString(u"Diger"_s, u"kod10"_s, QString(), ini()), u"BAŞKA"_s);

    // Opened again, the window writes no default over the user's
    // headings: group 10 stays deleted and group 12 keeps its heading.
    delete w.data();
    dialogs.clear();
    open();
    EXPECT_EQ(rows().size(), 47);
    EXPECT_EQ(rows().value(1), u"12 BENİM ALACAKLARIM"_s);
    EXPECT_EQ(readBytes(ini()), expected);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(GruphesTest, DeletionAsksAndSkipsRowsWithoutANumber)
{
    writeBytes(ini(), cp(u"[GrupHesaplar]\r\nkod10=A\r\nkod70=ÜRETİM\r\n"_s));
    open();
    const QByteArray before = readBytes(ini());
    // "No" keeps the row and the key.
    goToRow(1);
    dialogs.answer(vbNo);
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Grup Hesabı Silmek İstiyormusunuz ?"_s});
    EXPECT_EQ(rows(), (QStringList{u"10 A"_s, u"70 ÜRETİM"_s}));
    EXPECT_EQ(readBytes(ini()), before);
    // An empty row opened with Insert: Delete asks nothing.
    dialogs.clear();
    goToRow(1);
    key(Qt::Key_Insert);
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    // Group 70 confirmed: its key goes, with one "Silindi.".
    const int row70 = rowOf(u"70"_s);
    ASSERT_GE(row70, 0);
    goToRow(row70);
    dialogs.answer(vbYes);
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{u"Grup Hesabı Silmek İstiyormusunuz ?"_s, u"Silindi."_s}));
    EXPECT_EQ(readBytes(ini()), cp(u"[GrupHesaplar]\r\nkod10=A\r\n"_s));
    EXPECT_EQ(rowOf(u"70"_s), -1);
}

TEST_F(GruphesTest, AKeyTheDeletionCannotRemoveIsReportedAndKept)
{
    // Read as kod70, but not the line "kod70=" the deletion removes.
    writeBytes(ini(), cp(u"[GrupHesaplar]\r\nkod10=A\r\nkod70 = ÜRETİM\r\n"_s));
    open();
    ASSERT_EQ(rows(), (QStringList{u"10 A"_s, u"70 ÜRETİM"_s}));
    goToRow(1);
    dialogs.answer(vbYes);
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{u"Grup Hesabı Silmek İstiyormusunuz ?"_s, u"Grup Hesabı Silinemedi."_s}));
    EXPECT_EQ(rows(), (QStringList{u"10 A"_s, u"70 ÜRETİM"_s}));
    EXPECT_EQ(stored("kod70"), u"ÜRETİM"_s);
}

TEST_F(GruphesTest, TheNumberCellTakesOnlyAGroupNumber)
{
    writeBytes(ini(), cp(u"[GrupHesaplar]\r\nkod10=A\r\n"_s));
    open();
    const struct {
        const char *typed;
        const char *stored; // "" the editor stays in the cell
    } cases[] = {{"9", ""}, {"05", ""}, {"ab", ""}, {"", ""}, {"1.", ""}, {"10", "10"}, {"99", "99"}};
    for (const auto &c : cases) {
        goToRow(0);
        key(Qt::Key_Insert);
        key(Qt::Key_Return);
        ASSERT_EQ(w->dclist1->CurrentMode(), 2) << c.typed;
        type(QString::fromLatin1(c.typed));
        key(Qt::Key_Return);
        if (*c.stored) {
            EXPECT_EQ(w->dclist1->CurrentCol(), 1) << c.typed;
            EXPECT_EQ(w->dclist1->Text(0), QString::fromLatin1(c.stored)) << c.typed;
        } else {
            EXPECT_EQ(w->dclist1->CurrentCol(), 0) << c.typed;
            EXPECT_EQ(w->dclist1->GetTextBox(), QString::fromLatin1(c.typed)) << c.typed;
        }
        // Esc leaves the row unsaved; the list is shown from the file.
        leaveEditor();
        ASSERT_EQ(w->dclist1->CurrentMode(), 1) << c.typed;
        w->loadList();
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(readBytes(ini()), cp(u"[GrupHesaplar]\r\nkod10=A\r\n"_s));
}

TEST_F(GruphesTest, ACompletedRowIsWrittenAtOnce)
{
    writeBytes(ini(), cp(u"[GrupHesaplar]\r\nkod10=A\r\nkod12=ALACAKLAR\r\n[Son]\r\nx=1\r\n"_s));
    open();
    // A new group, its heading typed with leading blanks.
    typeNewGroup(1, u"70"_s, u"  ÜRETİM"_s);
    EXPECT_EQ(readBytes(ini()),
              cp(u"[GrupHesaplar]\r\nkod10=A\r\nkod12=ALACAKLAR\r\nkod70=  ÜRETİM\r\n[Son]\r\nx=1\r\n"_s));
    EXPECT_EQ(w->dclist1->Caption(1, 0).toText(), u"70"_s);
    EXPECT_EQ(w->dclist1->CurrentMode(), 1);
    // A blank heading is refused with its message.
    goToRow(0);
    key(Qt::Key_Insert);
    key(Qt::Key_Return);
    type(u"71"_s);
    key(Qt::Key_Return);
    type(u"   "_s);
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{u"İsmi Boş Geçmeyiniz."_s});
    EXPECT_EQ(dialogs.shown()[0].icon, 0);
    EXPECT_EQ(dialogs.shown()[0].title, u"Tarvena Zidurara"_s);
    EXPECT_EQ(w->dclist1->CurrentCol(), 1);
    EXPECT_EQ(stored("kod71"), u"(yok)"_s);
    leaveEditor();

    // The number of a listed row changed from 12 to 14: kod14 is written
    // and kod12 stays, so both are listed when the window opens again.
    dialogs.clear();
    w->loadList();
    goToRow(rowOf(u"12"_s));
    key(Qt::Key_Return);
    retype(u"14"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(stored("kod14"), u"ALACAKLAR"_s);
    EXPECT_EQ(stored("kod12"), u"ALACAKLAR"_s);
    // A new row with a number already listed replaces that heading; the
    // list then shows the file, one row per group.
    typeNewGroup(0, u"10"_s, u"HAZIR"_s);
    EXPECT_EQ(stored("kod10"), u"HAZIR"_s);
    EXPECT_EQ(rows(), (QStringList{u"10 HAZIR"_s, u"12 ALACAKLAR"_s, u"14 ALACAKLAR"_s,
                                   u"70 ÜRETİM"_s}));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(GruphesTest, AHeadingTheFileCannotHoldIsReportedAndNotShown)
{
    writeBytes(ini(), cp(u"[GrupHesaplar]\r\nkod10=A\r\n"_s));
    open();
    const QByteArray before = readBytes(ini());
    // Code page 1254 has no letter for it.
    typeNewGroup(0, u"70"_s, u"ÜRETİM \u4E2D"_s);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Grup Hesabı Kaydedilemedi."_s});
    EXPECT_EQ(readBytes(ini()), before);
    EXPECT_EQ(rows(), QStringList{u"10 A"_s});
}

TEST_F(GruphesTest, RestoringTheDefaultsLeavesNoOldLinesInOtherSections)
{
    const QByteArray others = cp(u"[Önce]\r\na=1\r\n"_s);
    writeBytes(ini(), others + cp(u"[GrupHesaplar]\r\nkod12=BENİM\r\nkod70=ÜRETİM\r\n"
                                  u"[Sonra]\r\nb=2\r\n"_s));
    open();
    ASSERT_EQ(rows(), (QStringList{u"12 BENİM"_s, u"70 ÜRETİM"_s}));
    for (int press = 1; press <= 2; ++press) {
        QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
        const QStringList shown = rows();
        ASSERT_EQ(shown.size(), 48) << press;
        EXPECT_EQ(shown.value(2), u"12 TİCARİ ALACAKLAR"_s) << press;
        EXPECT_EQ(rowOf(u"70"_s), -1) << press;
        const QByteArray bytes = readBytes(ini());
        // The other sections keep exactly their lines; the defaults are
        // the one section at the end.
        EXPECT_TRUE(bytes.startsWith(others + cp(u"[Sonra]\r\nb=2\r\n[GrupHesaplar]\r\n"
                                                 u"kod10=HAZIR DEĞERLER\r\n"_s)))
            << press;
        EXPECT_EQ(bytes.count("[GrupHesaplar]"), 1) << press;
        EXPECT_EQ(bytes.count("\r\nkod"), 48) << press;
        EXPECT_EQ(ReadIniString(u"Sonra"_s, u"kod70"_s, u"(yok)"_s, ini()), u"(yok)"_s) << press;
        EXPECT_EQ(ReadIniString(u"Sonra"_s, u"b"_s, QString(), ini()), u"2"_s) << press;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(GruphesTest, VarsayilanRewritesTarvenaIniOnceAndRemovesWhatAKilledWriteLeft)
{
    writeBytes(ini(), cp(u"[GrupHesaplar]\r\nkod12=BENİM\r\n"_s));
    const QString leftover = ini() + u".yeni~k1ll3d"_s;
    writeBytes(leftover, "[GrupHes");
    {
        QFile f(leftover);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
    }
    open();
    RecordFileCalls record;
    QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
    ASSERT_EQ(rows().size(), 48);
    // The section removed and the defaults written in one rewrite: no stop
    // can leave the file without headings.
    const QString temp = u"tarvena.ini.yeni~XXXXXX"_s;
    EXPECT_EQ(record.calls(), (QStringList{u"remove "_s + temp, u"syncdir MuhData"_s, u"sync "_s + temp,
                                           u"rename %1 tarvena.ini"_s.arg(temp), u"syncdir MuhData"_s}));
    EXPECT_EQ(QDir(dataDir()).entryList({u"tarvena.ini*"_s}, QDir::Files | QDir::Hidden),
              QStringList{u"tarvena.ini"_s});
}

TEST_F(GruphesTest, TamamAndEscInTheListCloseTheWindow)
{
    for (int how = 0; how < 2; ++how) {
        open();
        if (how == 0)
            QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
        else
            QTest::keyClick(w->dclist1, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << how;
    }
}

TEST_F(GruphesTest, PictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    goToRow(2);
    QCoreApplication::processEvents();
    const QString file = QDir::currentPath() + u"/screenshot-gruphes.png"_s;
    ASSERT_TRUE(w->grab().save(file));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
