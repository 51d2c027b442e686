// The BA/BS report window babsrap: what it shows when it opens, the list
// after "Hesapla" on either side, the limit's boundary and display, the
// stored limit (and one that cannot be read), the question of an
// unbalanced document, Esc, a picture.
#include "declarations/babsrap.h"

#include "BabsFixture.h"

#include "controls/dclist.h"
#include "controls/xtext.h"
#include "platform/SettingsStore.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "support/UnreadableSettingsWindow.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class BabsrapTest : public BabsTest {
protected:
    void TearDown() override
    {
        delete w.data();
        BabsTest::TearDown();
    }

    babsrap *open()
    {
        w = new babsrap;
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // Chooses an item of a combo box by keys: Home, then Down.
    static void choose(QComboBox *box, int index)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }
    void setLimit(const QString &text) { retype(w->xtext1[0]->Text1(), text); }
    void hesapla() { QTest::mouseClick(w->CommandButton1, Qt::LeftButton); }
    // The list as the user reads it: "Kod|Unvan|TCno|Adet|Tutar".
    QStringList shown() const
    {
        QStringList out;
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r) {
            QStringList cells;
            for (int16_t c = 0; c < 5; ++c) {
                const QString text = w->dclist1->Caption(r, c).toText();
                cells << (c >= 3 ? w->dclist1->curtext(text, c) : text); // number columns
            }
            out << cells.join(u'|');
        }
        return out;
    }
    static QString storedLimit()
    {
        return settings::GetSetting(u"tarvena"_s, u"muhasebe"_s, u"babslimit"_s, u"(none)"_s);
    }

    QPointer<babsrap> w;
};

const QDate kMarch(2026, 3, 10);

TEST_F(BabsrapTest, OpensWithBsTheCurrentMonthAndTheStoredLimit)
{
    const struct {
        const char *name;
        std::optional<QString> stored;
        QString shownLimit;
    } cases[] = {{"nothing stored", std::nullopt, u"5000"_s},
                 {"a stored limit", u"7500"_s, u"7500"_s},
                 {"an empty stored limit", QString(), u"0"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) {
            ASSERT_TRUE(settings::SaveSetting(u"tarvena"_s, u"muhasebe"_s, u"babslimit"_s, *c.stored));
        }
        open();
        EXPECT_EQ(w->windowTitle(), u"Ba /  Bs Raporu"_s);
        EXPECT_EQ(w->ComboBox1[0]->currentText(), u"BS Raporu"_s);
        EXPECT_EQ(w->ComboBox1[1]->currentIndex(), QDate::currentDate().month() - 1);
        EXPECT_EQ(w->ComboBox1[1]->count(), 12);
        EXPECT_EQ(w->xtext1[0]->Text(), c.shownLimit);
        EXPECT_EQ(w->dclist1->ListCount(), 0);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        delete w.data();
    }
}

// A user settings file that is there but cannot be read opens no window:
// the default 5000 it would show went back over the stored limit at the
// next "Hesapla", once the file could be read again.
TEST_F(BabsrapTest, RegressionALimitThatCannotBeReadOpensNoWindowAndStaysStored)
{
    ASSERT_TRUE(settings::SaveSetting(u"tarvena"_s, u"muhasebe"_s, u"babslimit"_s, u"7500"_s));
    ExpectNoWindowOverUnreadableFile(dialogs, tempDir() + u".."_s, settingsDir() + u"settings-tarvena.ini"_s,
                                     u"BaBs Limiti"_s, [] {
                                         auto *w = new babsrap;
                                         w->show();
                                         return w;
                                     },
                                     [](QWidget *w) {
                                         QTest::mouseClick(static_cast<babsrap *>(w)->CommandButton1,
                                                           Qt::LeftButton);
                                     });
    EXPECT_EQ(storedLimit(), u"7500"_s);
}

// The sale of the example: "BS Raporu" lists the customer, "BA Raporu"
// only the empty last line.
TEST_F(BabsrapTest, HesaplaListsTheChosenSide)
{
    addSale(7, kMarch, u"120-01-001"_s, "1000.00", "180.00", "1180.00", u"F-7"_s);
    addVoucher(8, kMarch);
    addLine(8, u"153-01"_s, 0, "6000.00", u"A-1"_s);
    addLine(8, u"191-01"_s, 0, "1080.00", u"A-1"_s);
    addLine(8, u"320-01-005"_s, 1, "7080.00", u"A-1"_s);
    open();
    choose(w->ComboBox1[1], 2);
    setLimit(u"1"_s);
    hesapla();
    EXPECT_EQ(shown(), (QStringList{u"120-01-001|ALICI A.Ş.|1234567890|1|1,000"_s,
                                    u"|Limit Altı|||"_s}));
    choose(w->ComboBox1[0], 1);
    EXPECT_EQ(w->ComboBox1[0]->currentText(), u"BA Raporu"_s);
    hesapla();
    EXPECT_EQ(shown(), (QStringList{u"320-01-005|SATICI LTD.|5555555555|1|6,000"_s,
                                    u"|Limit Altı|||"_s}));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(storedLimit(), u"1"_s);
}

// At 5000, 4,999.99 is below and 5,000.00 is listed; the list cuts the
// fraction; 0.40 at limit 0 is listed with an empty amount; an empty box
// counts as 0.
TEST_F(BabsrapTest, LimitBoundaryAndDisplay)
{
    addAccount(u"120-01-003"_s, u"ÜÇÜNCÜ"_s, u"1111111111"_s);
    addAccount(u"120-01-004"_s, u"DÖRDÜNCÜ"_s, u"2222222222"_s);
    addSale(1, kMarch, u"120-01-001"_s, "4999.99", "900.00", "5899.99", u"F1"_s);
    addSale(2, kMarch, u"120-01-002"_s, "5000.00", "900.00", "5900.00", u"F2"_s);
    addSale(3, kMarch, u"120-01-003"_s, "1234.56", "222.22", "1456.78", u"F3"_s);
    addSale(4, kMarch, u"120-01-004"_s, "0.40", "0.07", "0.47", u"F4"_s);
    open();
    choose(w->ComboBox1[1], 2);
    // A typed 0 shows as an empty box, as a number box shows zero.
    const struct {
        const char *name;
        QString limit, boxText;
        QStringList rows;
    } cases[] = {
        {"limit 5000", u"5000"_s, u"5000"_s,
         {u"120-01-002|İKİNCİ ALICI|9876543210|1|5,000"_s, u"|Limit Altı||3|6,234"_s}},
        {"limit 1000", u"1000"_s, u"1000"_s,
         {u"120-01-001|ALICI A.Ş.|1234567890|1|4,999"_s,
          u"120-01-002|İKİNCİ ALICI|9876543210|1|5,000"_s,
          u"120-01-003|ÜÇÜNCÜ|1111111111|1|1,234"_s, u"|Limit Altı||1|"_s}},
        {"limit 0", u"0"_s, QString(),
         {u"120-01-001|ALICI A.Ş.|1234567890|1|4,999"_s,
          u"120-01-002|İKİNCİ ALICI|9876543210|1|5,000"_s,
          u"120-01-003|ÜÇÜNCÜ|1111111111|1|1,234"_s, u"120-01-004|DÖRDÜNCÜ|2222222222|1|"_s,
          u"|Limit Altı|||"_s}},
        {"empty box", QString(), QString(),
         {u"120-01-001|ALICI A.Ş.|1234567890|1|4,999"_s,
          u"120-01-002|İKİNCİ ALICI|9876543210|1|5,000"_s,
          u"120-01-003|ÜÇÜNCÜ|1111111111|1|1,234"_s, u"120-01-004|DÖRDÜNCÜ|2222222222|1|"_s,
          u"|Limit Altı|||"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setLimit(c.limit);
        EXPECT_EQ(w->xtext1[0]->Text(), c.boxText);
        hesapla();
        EXPECT_EQ(shown(), c.rows);
        EXPECT_EQ(storedLimit(), c.boxText);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

// The limit typed is stored even when the month holds nothing; the list
// then holds only the last line, with empty number cells.
TEST_F(BabsrapTest, LimitIsStoredEvenWhenNothingIsFound)
{
    addSale(7, kMarch, u"120-01-001"_s, "1000.00", "180.00", "1180.00", u"F-7"_s);
    open();
    choose(w->ComboBox1[1], 4); // May: no line
    setLimit(u"750"_s);
    hesapla();
    EXPECT_EQ(storedLimit(), u"750"_s);
    EXPECT_EQ(shown(), QStringList{u"|Limit Altı|||"_s});
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// An unbalanced document asks; "Hayır" drops it, "Evet" keeps it.
TEST_F(BabsrapTest, UnbalancedDocumentAsksTheQuestion)
{
    addVoucher(7, kMarch);
    addLine(7, u"120-01-001"_s, 0, "1180.00", u"F-7"_s);
    addLine(7, u"600-01"_s, 1, "1000.00", u"F-7"_s);
    open();
    choose(w->ComboBox1[1], 2);
    setLimit(u"1"_s);
    dialogs.answer(vbNo);
    hesapla();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, u"Kod :120-01-001\r\nEvrak :F-7\r\nFiş No :7\r\nBakiye :180\r\n"
                                       u" Bu Hesap İşlenişinde Bakiye Var.\r\n"
                                       u" Bu İşlem Rapora Eklesin mi?"_s);
    EXPECT_EQ(dialogs.shown()[0].title, u"BaBs Rapor"_s);
    EXPECT_EQ(dialogs.shown()[0].buttons, vbYesNo);
    EXPECT_EQ(dialogs.shown()[0].icon, 0);
    EXPECT_EQ(shown(), QStringList{u"|Limit Altı|||"_s});
    dialogs.clear();
    dialogs.answer(vbYes);
    hesapla();
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(shown(), (QStringList{u"120-01-001|ALICI A.Ş.|1234567890|1|1,000"_s,
                                    u"|Limit Altı|||"_s}));
}

TEST_F(BabsrapTest, EscClosesTheWindow)
{
    open();
    QTest::keyClick(w->xtext1[0]->Text1(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    open();
    w->dclist1->setFocus();
    QTest::keyClick(w->dclist1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(BabsrapTest, RegisteredForTheMenu)
{
    EXPECT_TRUE(IsWindowRegistered(u"babsrap"_s));
    EXPECT_TRUE(IsWindowRegistered(u"babsno"_s));
}

TEST_F(BabsrapTest, Screenshot)
{
    ASSERT_TRUE(LoadColorScheme());
    addAccount(u"120-01-003"_s, u"ÜÇÜNCÜ"_s, u"1111111111"_s);
    addSale(1, kMarch, u"120-01-001"_s, "14999.99", "2700.00", "17699.99", u"F1"_s);
    addSale(2, kMarch, u"120-01-002"_s, "5000.00", "900.00", "5900.00", u"F2"_s);
    addSale(3, kMarch, u"120-01-003"_s, "1234.56", "222.22", "1456.78", u"F3"_s);
    addSale(4, kMarch, u"120-09-999"_s, "8000.00", "1440.00", "9440.00", u"F4"_s);
    open();
    choose(w->ComboBox1[1], 2);
    setLimit(u"5000"_s);
    hesapla();
    ASSERT_EQ(w->dclist1->ListCount(), 4);
    EXPECT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-babsrap.png"_s));
}

} // namespace
