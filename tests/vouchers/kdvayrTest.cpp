// The VAT calculator kdvayr, opened modally as the entry windows open it:
// splits and bases gathered in the slots of their rates, slots and the
// total taken into the cell, the slots shifting up, a full set of slots,
// F7, and the answers of Esc and the close box.
#include "vouchers/kdvayr.h"

#include "controls/xtext.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/WindowRegistry.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class KdvayrTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        gAmountDecimals = 2;
        RegisterWindow(u"kdvayr"_s, [] { return new kdvayr; });
    }
    // Opens the calculator on amount as an entry window does, lets drive
    // work the window, and answers gDialogResult after it closed.
    static QString run(const QString &amount, bool base, std::function<void(kdvayr *)> drive)
    {
        gParameter = amount;
        gDialogResult = base ? u"matrahyap"_s : QString();
        onNextModal([drive](QWidget *w) { drive(static_cast<kdvayr *>(w)); });
        EXPECT_TRUE(ShowModalWindow(u"kdvayr"_s, nullptr));
        return gDialogResult;
    }
    // Types a rate and presses Enter in the rate box.
    static std::function<void(kdvayr *)> rate(const char *typed)
    {
        return [typed](kdvayr *w) {
            QLineEdit *box = w->xtext1[0]->Text1();
            box->setFocus();
            QTest::keyClicks(box, QString::fromLatin1(typed));
            QTest::keyClick(box, Qt::Key_Return);
        };
    }
    // Chooses slot box (1 to 5, 6 the total) with the mouse, then "Tamam".
    static std::function<void(kdvayr *)> take(int box)
    {
        return [box](kdvayr *w) {
            QTest::mouseClick(w->xtext1[size_t(box)]->Text1(), Qt::LeftButton);
            QTest::mouseClick(w->Command1, Qt::LeftButton);
        };
    }
    static std::vector<std::pair<float, QString>> slots(bool base)
    {
        std::vector<std::pair<float, QString>> out;
        for (int i = 0; i < kVatSlots; ++i)
            out.emplace_back(base ? gBaseRates[size_t(i)] : gVatSplitRates[size_t(i)],
                             (base ? gBaseTotals : gVatSplitTotals)[size_t(i)].toText());
        return out;
    }
    using Slots = std::vector<std::pair<float, QString>>;
};

TEST_F(KdvayrTest, SplitsGatherTheVatUnderTheirRates)
{
    EXPECT_EQ(run(u"1180"_s, false, rate("18")), u"1000"_s);
    EXPECT_EQ(slots(false), (Slots{{18.f, u"180"_s}, {0, u"0"_s}, {0, u"0"_s}, {0, u"0"_s}, {0, u"0"_s}}));
    EXPECT_EQ(run(u"590"_s, false, rate("18")), u"500"_s);
    EXPECT_EQ(run(u"1080"_s, false, rate("8")), u"1000"_s);
    EXPECT_EQ(slots(false), (Slots{{18.f, u"270"_s}, {8.f, u"80"_s}, {0, u"0"_s}, {0, u"0"_s}, {0, u"0"_s}}));
    // An empty cell splits to 0 and keeps the rate's slot.
    EXPECT_EQ(run(QString(), false, rate("18")), u"0"_s);
    EXPECT_EQ(slots(false)[0], (std::pair<float, QString>{18.f, u"270"_s}));
    // The base-mode slots are another set.
    EXPECT_EQ(slots(true)[0], (std::pair<float, QString>{0.f, u"0"_s}));

    // The window shows the slots with their rates.
    QString label, box;
    run(u"0"_s, false, [&](kdvayr *w) {
        label = w->Label1[0]->text();
        box = w->xtext1[1]->Text();
        w->close();
    });
    EXPECT_EQ(label, u"K.D.V. %18"_s);
    EXPECT_EQ(box, u"270.00"_s);
}

TEST_F(KdvayrTest, ARateSinglePrecisionCannotHoldFindsItsSlotAgain)
{
    run(u"1011"_s, false, rate("1.1"));
    run(u"1011"_s, false, rate("1.1"));
    EXPECT_EQ(slots(false)[0].second, u"22"_s);
    EXPECT_EQ(slots(false)[1].first, 0.f);
}

TEST_F(KdvayrTest, ABaseBeyondTheAmountRangeIsReportedAndNothingKept)
{
    EXPECT_EQ(run(u"900000000000000"_s, true, rate("1")), QString());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.texts().first(), u"Hesaplanan Tutar Çok Büyük."_s);
    EXPECT_EQ(slots(true)[0], (std::pair<float, QString>{0.f, u"0"_s}));
}

TEST_F(KdvayrTest, BaseModeKeepsTheBaseAndReturnsItWhenItsSlotIsTaken)
{
    EXPECT_EQ(run(u"180"_s, true, rate("18")), QString());
    EXPECT_EQ(slots(true)[0], (std::pair<float, QString>{18.f, u"1000"_s}));
    EXPECT_EQ(slots(false)[0].first, 0.f);
    EXPECT_EQ(run(u"0"_s, true, take(1)), u"1000"_s);
    EXPECT_EQ(slots(true)[0], (std::pair<float, QString>{0.f, u"0"_s}));
}

TEST_F(KdvayrTest, TakingASlotMovesTheLaterOnesUpAndTheTotalEmptiesAll)
{
    const float rates[] = {1, 8, 18, 5};
    for (int i = 0; i < 4; ++i) {
        gVatSplitRates[size_t(i)] = rates[i];
        gVatSplitTotals[size_t(i)] = Currency::fromUnits(10 * (i + 1));
    }
    EXPECT_EQ(run(u"0"_s, false, take(2)), u"20"_s);
    EXPECT_EQ(slots(false), (Slots{{1.f, u"10"_s}, {18.f, u"30"_s}, {5.f, u"40"_s}, {0, u"0"_s}, {0, u"0"_s}}));
    // An empty slot answers nothing.
    EXPECT_EQ(run(u"0"_s, false, take(5)), QString());
    EXPECT_EQ(run(u"0"_s, false, take(6)), u"80"_s);
    EXPECT_EQ(slots(false)[0], (std::pair<float, QString>{0.f, u"0"_s}));
    EXPECT_EQ(run(u"0"_s, false, take(6)), QString());
}

TEST_F(KdvayrTest, AFullSetOfSlotsIsReportedAndTheNetStillReturned)
{
    const float rates[] = {1, 8, 18, 5, 10};
    for (int i = 0; i < 5; ++i) {
        gVatSplitRates[size_t(i)] = rates[i];
        gVatSplitTotals[size_t(i)] = Currency::fromUnits(1);
    }
    EXPECT_EQ(run(u"125"_s, false, rate("25")), u"100"_s);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.texts().first(), u"Kdv Ayırma Slotunda Boş Yer Bulunamadı."_s);
    EXPECT_EQ(VatSlotsTotal(VatMode::Split), Currency::fromUnits(5));
}

TEST_F(KdvayrTest, F7EmptiesOnlyTheSlotsOfItsModeAndEscAndTheCloseBoxAnswerNothing)
{
    gVatSplitRates[0] = 18;
    gVatSplitTotals[0] = Currency::fromUnits(180);
    gBaseRates[0] = 18;
    gBaseTotals[0] = Currency::fromUnits(1000);
    QString total;
    EXPECT_EQ(run(u"100"_s, false,
                  [&](kdvayr *w) {
                      QTest::keyClick(w->xtext1[0]->Text1(), Qt::Key_F7);
                      total = w->xtext1[6]->Text();
                      QTest::keyClick(w->xtext1[0]->Text1(), Qt::Key_Escape);
                  }),
              QString());
    EXPECT_EQ(total, QString()); // a number box shows 0 blank
    EXPECT_EQ(VatSlotsTotal(VatMode::Split), Currency());
    EXPECT_EQ(gBaseTotals[0], Currency::fromUnits(1000));

    gDialogResult = u"stale"_s;
    EXPECT_EQ(run(u"100"_s, true, [](kdvayr *w) { w->close(); }), QString());
}

TEST_F(KdvayrTest, PictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    gVatSplitRates[0] = 18;
    gVatSplitTotals[0] = Currency::fromUnits(270);
    gVatSplitRates[1] = 8;
    gVatSplitTotals[1] = Currency::fromUnits(80);
    run(u"1180"_s, false, [](kdvayr *w) {
        ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-kdvayr.png"_s));
        w->close();
    });
}

} // namespace
