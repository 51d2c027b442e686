// The report window with a voucher list: what it shows on opening, how
// it moves from voucher to voucher, its keys, the workbook button, the
// print button's defaults, a window of an unknown kind, and a picture of
// it.
#include "ReportTestSupport.h"

#include "shell/ColorScheme.h"
#include "support/OtherComputer.h"
#include "support/ZipEntries.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

class ExraporTest : public ReportTest {
protected:
    exrapor *openList(fislist &options)
    {
        exrapor *w = options.ShowOnScreen();
        EXPECT_NE(w, nullptr);
        return w;
    }
};

} // namespace

TEST_F(ExraporTest, ShowsTheFirstVoucherAndMovesByButtonsAndKeys)
{
    fislist options;
    QPointer<exrapor> w = openList(options);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"Fiş Listeleri"_s);
    EXPECT_EQ(w->ReportKind, 1);
    EXPECT_EQ(labels(w), u"Açılış, 1/01 Ocak 2024  (AÇILIŞ FİŞİ)"_s);
    // Classic view (the default): roll-ups of the main accounts in bold.
    EXPECT_EQ(gridRows(w), (QStringList{
                               u"100|KASA||1,000.00|"_s,
                               u"100-01|MERKEZ KASA|AÇILIŞ KASA|1,000.00|"_s,
                               u"320|SATICILAR|||1,000.00"_s,
                               u"320-01|VELİ LTD.|AÇILIŞ||1,000.00"_s,
                               u"||FİŞ TOPLAMI|1,000.00|1,000.00"_s,
                           }));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();

    QTest::keyClick(w->gridx1, Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(labels(w), u"Mahsup, 2/15 Ocak 2024  (SATIŞ)"_s);
    QTest::keyClick(w->gridx1, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(labels(w), u"Tahsil, 3/31 Ocak 2024  ()"_s);
    QTest::keyClick(w->gridx1, Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_EQ(labels(w), u"Mahsup, 2/15 Ocak 2024  (SATIŞ)"_s);
    click(w->image4);
    EXPECT_EQ(labels(w), u"Kapanış, 5/10 Şubat 2024  (KAPANIŞ)"_s);
    // Past the last voucher nothing changes; back again shows the last.
    QTest::keyClick(w->gridx1, Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(labels(w), u"Kapanış, 5/10 Şubat 2024  (KAPANIŞ)"_s);
    QTest::keyClick(w->gridx1, Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(labels(w), u"Kapanış, 5/10 Şubat 2024  (KAPANIŞ)"_s);
    click(w->image2);
    EXPECT_EQ(labels(w), u"Mahsup, 4/01 Şubat 2024  (BOŞ FİŞ)"_s);
    // A voucher without lines: in the classic view only the totals row.
    EXPECT_EQ(gridRows(w), (QStringList{u"||FİŞ TOPLAMI||"_s}));
    click(w->image1);
    EXPECT_EQ(labels(w), u"Açılış, 1/01 Ocak 2024  (AÇILIŞ FİŞİ)"_s);
    click(w->image3);
    EXPECT_EQ(labels(w), u"Mahsup, 2/15 Ocak 2024  (SATIŞ)"_s);

    QTest::keyClick(w->gridx1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!w || !w->isVisible());
}

// A shown voucher is its header, its lines and their chart names, three
// statements. Another computer that changed voucher 2's date, lines and
// an account's name in one commit between them showed a voucher that
// never existed (the old date over the new lines); it now shows the
// voucher before or after the commit, in the classic and the plain view.
TEST_F(ExraporTest, RegressionACommitWhileAVoucherIsReadShowsOneState)
{
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    const auto change = [](db::Database &d) {
        return d.execute(u"UPDATE fisgen SET tarih = '2024-01-20', ack = 'DÜZELTİLDİ' "
                         u"WHERE fisno = 2"_s)
               && d.execute(u"UPDATE fistra SET tutar = tutar * 2 WHERE fisno = 2"_s)
               && d.execute(u"UPDATE hesplan SET isim = 'ALİ VELİ A.Ş.' WHERE kod = '120-01'"_s);
    };
    const auto undo = [](db::Database &d) {
        return d.execute(u"UPDATE fisgen SET tarih = '2024-01-15', ack = 'SATIŞ' WHERE fisno = 2"_s)
               && d.execute(u"UPDATE fistra SET tutar = tutar / 2 WHERE fisno = 2"_s)
               && d.execute(u"UPDATE hesplan SET isim = 'ALİ A.Ş.' WHERE kod = '120-01'"_s);
    };
    for (const bool classic : {true, false}) {
        SCOPED_TRACE(classic ? "classic" : "plain");
        fislist options;
        if (!classic)
            click(options.CheckBox1[6]);
        QPointer<exrapor> w = openList(options);
        ASSERT_TRUE(w);
        const auto shownSecond = [&] {
            click(w->image1);
            click(w->image3);
            return labels(w) + u'\n' + gridRows(w).join(u'\n');
        };
        const QString before = shownSecond();
        ASSERT_TRUE(other.commit(change));
        const QString after = shownSecond();
        ASSERT_TRUE(other.commit(undo));
        ASSERT_NE(before, after);
        EXPECT_TRUE(after.startsWith(u"Mahsup, 2/20 Ocak 2024  (DÜZELTİLDİ)"_s)) << after.toStdString();

        int fired = 0;
        for (int n = 1; n <= 6; ++n) {
            SCOPED_TRACE(n);
            click(w->image1);
            other.commitAfterStatement(n, change, true);
            click(w->image3);
            other.stop();
            const QString shown = labels(w) + u'\n' + gridRows(w).join(u'\n');
            EXPECT_TRUE(shown == before || shown == after) << shown.toStdString();
            if (other.fired()) {
                ++fired;
                ASSERT_TRUE(other.commit(undo));
            }
        }
        EXPECT_GE(fired, 3);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
        w->close();
    }
}

// A voucher that meets a commit at every reading is shown all the same:
// its last reading holds the file's read lock, and it shows one committed
// state with no message.
TEST_F(ExraporTest, AVoucherThatKeepsMeetingCommitsIsShownFromOneState)
{
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    fislist options;
    QPointer<exrapor> w = openList(options);
    ASSERT_TRUE(w);
    other.commitAfterEveryStatement([](db::Database &d) {
        return d.execute(u"UPDATE fistra SET aciklama = aciklama || '.' WHERE fisno = 3"_s);
    }, true);
    click(w->image3);
    other.stop();
    EXPECT_GT(other.blocked(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    const QString shown = labels(w) + u'\n' + gridRows(w).join(u'\n');
    EXPECT_TRUE(shown.startsWith(u"Mahsup, 2/15 Ocak 2024"_s)) << shown.toStdString();
    EXPECT_FALSE(gridRows(w).isEmpty());
    // Shown again with nobody writing: the same.
    click(w->image1);
    click(w->image3);
    EXPECT_EQ(labels(w) + u'\n' + gridRows(w).join(u'\n'), shown);
    w->close();
}

TEST_F(ExraporTest, TwoWindowsFromOneOptionsWindowAreIndependent)
{
    fislist options;
    exrapor *a = openList(options);
    // A later change in the options window does not reach an open report.
    click(options.CheckBox1[6]); // plain view
    options.CheckBox1[5]->setChecked(false);
    exrapor *b = openList(options);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    click(b->image3);
    click(b->image3);
    EXPECT_EQ(labels(b), u"Tahsil, 3/31 Ocak 2024 "_s);
    EXPECT_EQ(labels(a), u"Açılış, 1/01 Ocak 2024  (AÇILIŞ FİŞİ)"_s);
    click(a->image3);
    EXPECT_EQ(labels(a), u"Mahsup, 2/15 Ocak 2024  (SATIŞ)"_s);
    EXPECT_EQ(labels(b), u"Tahsil, 3/31 Ocak 2024 "_s);
    EXPECT_EQ(gridRows(a).value(0), u"120|ALICILAR||500.00|"_s); // classic: a roll-up first
    EXPECT_EQ(gridRows(b).size(), 5); // plain: four lines and the totals
    a->close();
    b->close();
}

TEST_F(ExraporTest, PlainViewWithQuantitiesAndForeignNames)
{
    gQuantityTracking = true;
    fislist options;
    click(options.CheckBox1[6]);
    click(options.CheckBox1[0]);
    click(options.CheckBox1[1]);
    options.TextBox1[0]->setText(u"2"_s);
    exrapor *w = openList(options);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->gridx1->model().columnCount(), 6);
    EXPECT_EQ(gridRows(w), (QStringList{
                               u"120-01|ALI INC.||200.00||2.00"_s,
                               u"120-01|ALI INC.|SATIŞ ALİ|300.00||3.00"_s,
                               u"600|SALES|SATIŞ||500.00|"_s,
                               u"||FİŞ TOPLAMI|500.00|500.00|5.00"_s,
                           }));
    click(w->image3);
    click(w->image3);
    EXPECT_EQ(w->Label1[0]->text(), u"Mahsup, 4"_s);
    // A voucher without lines: no rows at all in the plain view.
    EXPECT_EQ(w->gridx1->ListeAdet(), 0);
    w->close();
}

TEST_F(ExraporTest, ARangeWithoutVouchersSaysSoAndStaysOpenEmpty)
{
    fislist options;
    options.ComboBox1[0]->setCurrentIndex(3);
    options.ComboBox1[1]->setCurrentIndex(1);
    exrapor *w = openList(options);
    ASSERT_TRUE(w);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, u"Fis Listeleri Alınamıyor\nAralık Dışı Değişken Olabilir"_s);
    EXPECT_EQ(dialogs.shown()[0].title, u"Tarvena"_s);
    EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->gridx1->model().columnCount(), 5);
    EXPECT_EQ(w->gridx1->ListeAdet(), 0);
    click(w->image3);
    QTest::keyClick(w->gridx1, Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(w->gridx1->ListeAdet(), 0);
    EXPECT_EQ(dialogs.shown().size(), 1);
    w->close();
}

TEST_F(ExraporTest, TheWorkbookHoldsTheShownVoucherUnderItsLabels)
{
    fislist options;
    exrapor *w = openList(options);
    ASSERT_TRUE(w);
    click(w->Command2);
    const QString path = w->gridx1->lastWorkbook();
    ASSERT_FALSE(path.isEmpty()) << dialogs.texts().join(u'|').toStdString();
    const QMap<QString, WorkbookCell> cells = workbookCells(path);
    EXPECT_EQ(cells[u"A1"_s].value, u"Açılış, 1 01 Ocak 2024  (AÇILIŞ FİŞİ)"_s);
    QStringList values;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        values << it.value().value;
    EXPECT_TRUE(values.contains(u"AÇILIŞ KASA"_s));
    EXPECT_FALSE(values.contains(u"SATIŞ ALİ"_s)); // only the voucher on screen
    w->close();
}

TEST_F(ExraporTest, ThePrintButtonResetsTheDefaultsAndTheWindowsTitle)
{
    fislist options;
    exrapor *w = openList(options);
    ASSERT_TRUE(w);
    // Another window loaded since, with its own title and choices.
    gPrintTitle = u"MİZAN RAPORU"_s;
    gPrintDateOn = false;
    gPrintCompanyOn = false;
    gPrintCopies = 3;
    gPrintOrientation = 2;
    gPrintRawMode = true;
    click(w->Command1);
    auto *dialog = w->findChild<yzcsetup *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit *>(u"Text1"_s)->text(), u"YEVMİYE FİŞİ"_s);
    EXPECT_TRUE(gPrintDateOn && gPrintCompanyOn && gPrintTitleOn && gPrintPageNumberOn);
    EXPECT_EQ(gPrintCopies, 1);
    EXPECT_EQ(gPrintOrientation, 1);
    EXPECT_FALSE(gPrintRawMode);
    answerPrintSettings(w, false);
    EXPECT_FALSE(QFile::exists(capture()));

    // Confirmed on the line printer: the job is named after the title.
    click(w->Command1);
    answerPrintSettings(w, true, true);
    EXPECT_EQ(jobCount(), 1);
    EXPECT_TRUE(readBytes(capture() + u".jobs"_s).endsWith("\tYEVMİYE FİŞİ\n"));
    w->close();
}

TEST_F(ExraporTest, AnUnknownWordGivesAnEmptyWindowThatPrintsNothing)
{
    QWidget *opened = ShowChildWindow(u"exrapor"_s, nullptr, u"liste"_s);
    auto *w = qobject_cast<exrapor *>(opened);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Rapor"_s);
    EXPECT_EQ(w->ReportKind, 0);
    EXPECT_TRUE(gParameter.isEmpty());
    EXPECT_EQ(w->gridx1->ListeAdet(), 0);
    click(w->Command1);
    answerPrintSettings(w, true, true);
    EXPECT_FALSE(QFile::exists(capture()));
    click(w->Command2);
    EXPECT_TRUE(w->gridx1->lastWorkbook().isEmpty());
    w->close();
}

TEST_F(ExraporTest, EveryOpeningIsANewWindowAndAPictureOfOne)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    fislist options;
    exrapor *a = openList(options);
    exrapor *b = openList(options);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    a->close();
    click(b->image3);
    b->showNormal();
    b->resize(1000, 420);
    QCoreApplication::processEvents();
    ASSERT_TRUE(b->grab().save(QDir::currentPath() + u"/screenshot-exrapor.png"_s));
    b->close();
}
