// Balance sheet printing: both layouts' raw bytes at 66 lines against
// golden dumps (54 and 53 rows a page), the liabilities kept on the
// assets' last page at most half full, foot sums equal to the side
// totals, the portrait layout on paper as PDF text, a group with amounts
// and no heading, a landscape side of 301 rows, and the print button
// through the print settings dialog with the notes after the statement.
#include "StatementsFixture.h"

#include "core/NumberEntry.h"
#include "printing/GoldenHex.h"
#include "printing/LinePrinterCodec.h"
#include "printing/PrintSettings.h"
#include "printing/PrintTestSupport.h"
#include "printing/prnx.h"
#include "printing/yzcsetup.h"
#include "statements/BalanceSheet.h"
#include "statements/BalanceSheetPrint.h"
#include "shell/WindowRegistry.h"
#include "statements/StatementNotes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPage = 66;

Currency units(int64_t n) { return Currency::fromUnits(n); }

// n printable rows of a side: the class heading, then groups of a group
// row and four account rows, the class total last. Group g carries
// (g + 1) × 100 previous and (g + 1) × 1,000.50 current.
BalanceSheetPrintSide syntheticSide(bool assets, int n)
{
    const int cls = assets ? 1 : 3;
    BalanceSheetPrintSide rows;
    rows.append({QString::number(cls), assets ? u"DONEN VARLIKLAR"_s : u"KISA VADELI KAYNAKLAR"_s,
                 {}, {}, {}, {}});
    Currency previous, current;
    int g = 0, a = 0;
    while (rows.size() < n - 1) {
        if ((rows.size() - 1) % 5 == 0) {
            const Currency p = units(100 * (g + 1));
            const Currency c = *Currency::fromText(u"1000.50"_s) * (g + 1);
            rows.append({u" "_s + QString::number(cls * 10 + g % 10), u"GRUP %1"_s.arg(g), {}, p, {}, c});
            previous += p;
            current += c;
            ++g;
        } else {
            rows.append({u"  "_s + QString::number(cls * 100 + a % 100), u"HESAP %1"_s.arg(a),
                         units(a + 1), {}, units(-(a + 1) * 10), {}});
            ++a;
        }
    }
    if (n > 1)
        rows.append({QString(), assets ? u"DONEN VARLIKLAR TOPLAMI"_s : u"KISA VADELI KAYNAKLAR TOPLAMI"_s,
                     {}, previous, {}, current});
    return rows;
}

QString amountText(Currency c) { return FormatNumberText(c.toText(), 2, 3); }

class BalanceSheetPrintTest : public StatementsTest {
protected:
    void SetUp() override
    {
        StatementsTest::SetUp();
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
        gAmountDecimals = 2;
        gCompanyTitle = u"DEMİR TİCARET A.Ş."_s;
        gPrintTitle = u"İşletme Ayrıntılı Bilanço"_s;
        gPrintLinesPerPage = kPage;
        gPrintOrientation = 1;
    }
    void TearDown() override
    {
        resetWindowRegistry();
        qunsetenv("ZIDURARA_RAW_PRINT_FILE");
        StatementsTest::TearDown();
    }

    QString capture() const { return tempDir() + u"yazici.prn"_s; }
    void clearCapture() const
    {
        QFile::remove(capture());
        QFile::remove(capture() + u".jobs"_s);
    }
    // The lines of the capture without the condensed and bold codes, so
    // a byte's index is its column less one.
    QList<QByteArray> plainLines() const
    {
        QList<QByteArray> lines = rawLines(readBytes(capture()));
        for (QByteArray &l : lines)
            l.replace("\x0F", "").replace("\x1BG", "").replace("\x1BH", "");
        return lines;
    }
    static QByteArray enc(const QString &text) { return lineprinter::encodeText(text); }

    static BalanceSheetSideRows sides(const BalanceSheetPrintSide &assets,
                                      const BalanceSheetPrintSide &liabilities)
    {
        return [=](bool a) { return a ? assets : liabilities; };
    }
    void printPortrait(const BalanceSheetSideRows &rows, uint8_t kind = 2)
    {
        prnx prnx1;
        PrintBalanceSheetPortrait(kind, prnx1, rows);
    }
    void printLandscape(const BalanceSheetSideRows &rows, uint8_t kind = 2)
    {
        prnx prnx2;
        PrintBalanceSheetLandscape(kind, prnx2, rows);
    }

    // Golden PDF text in tests/golden/<name>.txt; ZIDURARA_REGEN_GOLDEN=1
    // rewrites it first.
    static QString goldenText(const QString &name, const QString &text)
    {
        const QString path = QStringLiteral(ZIDURARA_TEST_DIR "/golden/") + name + u".txt"_s;
        if (qEnvironmentVariable("ZIDURARA_REGEN_GOLDEN") == u"1") {
            QFile out(path);
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                out.write(text.toUtf8());
        }
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return u"(no golden file %1)"_s.arg(path);
        return QString::fromUtf8(in.readAll());
    }
};

// Row lines of one raw page: those between the header's rule and the
// foot's rule.
QList<QByteArray> pageRows(const QList<QByteArray> &lines, int page, int headerLines)
{
    QList<QByteArray> rows;
    for (int i = page * kPage + headerLines; i < (page + 1) * kPage; ++i) {
        if (lines[i].startsWith("___"))
            break;
        rows.append(lines[i]);
    }
    return rows;
}

TEST_F(BalanceSheetPrintTest, PortraitRawAtSixtySixLinesIsTheGoldenDump)
{
    // 70 assets rows: 54 on page 1, 16 on page 2 whose foot leaves it at
    // 25 lines, so the liabilities follow there: 29 rows, then 11 on page 3.
    const BalanceSheetPrintSide assets = syntheticSide(true, 70);
    const BalanceSheetPrintSide liabilities = syntheticSide(false, 40);
    printPortrait(sides(assets, liabilities));
    const QByteArray bytes = readBytes(capture());
    EXPECT_EQ(hexDump(bytes), goldenHex(u"balance-sheet-portrait-66"_s, bytes));
    EXPECT_TRUE(bytes.startsWith('\x0F'));
    EXPECT_EQ(readBytes(capture() + u".jobs"_s),
              QByteArray::number(bytes.size()) + "\t\t" + gPrintTitle.toUtf8() + "\n");

    const QList<QByteArray> lines = plainLines();
    ASSERT_EQ(lines.size(), 3 * kPage);
    EXPECT_EQ(pageRows(lines, 0, 6).size(), 54);
    EXPECT_EQ(lines[1].trimmed(), enc(gPrintTitle)); // centred
    EXPECT_EQ(lines[2].trimmed(), enc(u"DEMİR TİCARET A.Ş. ( 2024 DÖNEMİ )"_s));
    EXPECT_EQ(lines[3], enc(u" A K T İ F"_s.leftJustified(70) + u"Sayfa No :1"_s.rightJustified(60)));
    EXPECT_EQ(lines[4], enc(u"KOD   "_s + u"AÇIKLAMA"_s.leftJustified(40) + u' '
                            + u"(2023)"_s.rightJustified(19) + u' ' + u"ÖNCEKİ DÖNEM "_s.leftJustified(21)
                            + u' ' + u"(2024)"_s.rightJustified(19) + u' '
                            + u"CARİ DÖNEM "_s.leftJustified(21)));
    EXPECT_EQ(lines[5], QByteArray(5, '_') + ' ' + QByteArray(40, '_') + ' ' + QByteArray(19, '_') + ' '
                            + QByteArray(21, '_') + ' ' + QByteArray(19, '_') + ' ' + QByteArray(21, '_'));
    // A class heading in column 1, a group code in columns 2-3, an account
    // code in columns 3-5; amounts right-aligned, zero empty.
    EXPECT_EQ(lines[6], enc(u"1     DONEN VARLIKLAR"_s.leftJustified(130)));
    EXPECT_EQ(lines[7], enc(u" 10   "_s + u"GRUP 0"_s.leftJustified(40) + QString(21, u' ')
                            + u"100.00"_s.rightJustified(21) + QString(21, u' ')
                            + u"1,000.50"_s.rightJustified(21)));
    EXPECT_EQ(lines[8], enc(u"  100 "_s + u"HESAP 0"_s.leftJustified(40) + u' '
                            + u"1.00"_s.rightJustified(19) + QString(23, u' ')
                            + u"-10.00"_s.rightJustified(19) + QString(22, u' ')));

    // Page 2: 16 assets rows, the assets' foot, then the liabilities'
    // header on the same page with the same page number.
    EXPECT_EQ(pageRows(lines, 1, 6).size(), 16);
    EXPECT_TRUE(lines[kPage + 3].endsWith("Sayfa No :2"));
    EXPECT_TRUE(lines[kPage + 6 + 16 + 1].contains(enc(u"AKTİF ( VARLIKLAR ) TOPLAMI"_s)));
    EXPECT_EQ(lines[kPage + 25 + 3], enc(u" P A S İ F"_s.leftJustified(70) + u"Sayfa No :2"_s.rightJustified(60)));
    EXPECT_EQ(pageRows(lines, 1, 25 + 6).size(), 29);
    EXPECT_EQ(pageRows(lines, 2, 6).size(), 11);
    EXPECT_TRUE(lines[2 * kPage + 3].startsWith(enc(u" P A S İ F"_s)));
    EXPECT_TRUE(lines[2 * kPage + 3].endsWith("Sayfa No :3"));
}

TEST_F(BalanceSheetPrintTest, LandscapeRawAtSixtySixLinesIsTheGoldenDump)
{
    const BalanceSheetPrintSide assets = syntheticSide(true, 70);
    const BalanceSheetPrintSide liabilities = syntheticSide(false, 40);
    printLandscape(sides(assets, liabilities));
    const QByteArray bytes = readBytes(capture());
    EXPECT_EQ(hexDump(bytes), goldenHex(u"balance-sheet-landscape-66"_s, bytes));
    const QList<QByteArray> lines = plainLines();
    ASSERT_EQ(lines.size(), 2 * kPage);
    for (const QByteArray &l : lines)
        EXPECT_LE(l.size(), 242);
    EXPECT_EQ(pageRows(lines, 0, 7).size(), 53);
    EXPECT_EQ(pageRows(lines, 1, 7).size(), 17);
    EXPECT_EQ(lines[4], enc(u" A K T İ F"_s.leftJustified(120) + u"  "_s + u" P A S İ F"_s.leftJustified(80)
                            + u"Sayfa No :1"_s.rightJustified(40)));
    // Row n of both sides on one line: codes flush right in 3 columns.
    EXPECT_EQ(lines[8], enc(u" 10 "_s + u"GRUP 0"_s.leftJustified(32) + QString(21, u' ')
                            + u"100.00"_s.rightJustified(21) + QString(21, u' ')
                            + u"1,000.50"_s.rightJustified(21) + u"  "_s + u" 30 "_s
                            + u"GRUP 0"_s.leftJustified(32) + QString(21, u' ')
                            + u"100.00"_s.rightJustified(21) + QString(21, u' ')
                            + u"1,000.50"_s.rightJustified(21)));
    // The liabilities have 40 rows: from row 41 on their half is empty.
    EXPECT_EQ(lines[7 + 40].mid(120).trimmed(), QByteArray());
    EXPECT_FALSE(lines[7 + 39].mid(122).trimmed().isEmpty());
}

TEST_F(BalanceSheetPrintTest, TheLiabilitiesStayOnTheAssetsLastPageAtMostHalfFull)
{
    // k asset rows leave 6 + k + 3 lines on the page after the foot.
    const struct {
        const char *name;
        int assetRows;
        bool samePage;
    } cases[] = {
        {"32 lines, under half", 23, true},
        {"33 lines, exactly half", 24, true},
        {"34 lines, over half", 25, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clearCapture();
        printPortrait(sides(syntheticSide(true, c.assetRows), syntheticSide(false, 10)));
        const QList<QByteArray> lines = plainLines();
        const int footEnd = 6 + c.assetRows + 3;
        if (c.samePage) {
            ASSERT_EQ(lines.size(), kPage);
            EXPECT_EQ(lines[footEnd + 3],
                      enc(u" P A S İ F"_s.leftJustified(70) + u"Sayfa No :1"_s.rightJustified(60)));
            EXPECT_EQ(pageRows(lines, 0, footEnd + 6).size(), 10);
        } else {
            ASSERT_EQ(lines.size(), 2 * kPage);
            EXPECT_TRUE(lines[footEnd].trimmed().isEmpty()) << lines[footEnd].toStdString(); // the rest of page 1 is blank
            EXPECT_EQ(lines[kPage + 3],
                      enc(u" P A S İ F"_s.leftJustified(70) + u"Sayfa No :2"_s.rightJustified(60)));
        }
    }
    // No asset row at all: the first page is the liabilities'.
    clearCapture();
    printPortrait(sides({}, syntheticSide(false, 3)));
    const QList<QByteArray> lines = plainLines();
    ASSERT_EQ(lines.size(), kPage);
    EXPECT_TRUE(lines[3].startsWith(enc(u" P A S İ F"_s)));
    EXPECT_FALSE(readBytes(capture()).contains(enc(u"AKTİF ( VARLIKLAR )"_s)));
}

TEST_F(BalanceSheetPrintTest, FootSumsAreTheSideTotalsOfTheComputedStatement)
{
    postQuarter();
    BalanceSheetState s;
    s.month = 3;
    s.autoReflect = false;
    ASSERT_TRUE(ComputeBalanceSheet(s));
    s.hideEmpty = false;
    const BalanceSheetSideRows rows = [&](bool a) { return BalanceSheetPrintRows(s, a); };
    ASSERT_EQ(s.AssetsPrevious, amount("50000"));
    ASSERT_EQ(s.AssetsCurrent, amount("62380"));
    ASSERT_EQ(s.LiabilitiesPrevious, amount("50000"));
    ASSERT_EQ(s.LiabilitiesCurrent, amount("58880"));
    auto footLines = [&](const QString &label) {
        QList<QByteArray> out;
        for (const QByteArray &l : plainLines())
            if (l.contains(enc(label)))
                out.append(l);
        return out;
    };

    printPortrait(rows);
    const QList<QByteArray> assets = footLines(u"AKTİF ( VARLIKLAR ) TOPLAMI"_s);
    const QList<QByteArray> liabilities = footLines(u"PASİF ( KAYNAKLAR ) TOPLAMI"_s);
    ASSERT_EQ(assets.size(), 1);
    ASSERT_EQ(liabilities.size(), 1);
    EXPECT_EQ(assets[0].mid(67, 21).trimmed(), amountText(s.AssetsPrevious).toLatin1());
    EXPECT_EQ(assets[0].mid(109, 21).trimmed(), amountText(s.AssetsCurrent).toLatin1());
    EXPECT_EQ(liabilities[0].mid(67, 21).trimmed(), amountText(s.LiabilitiesPrevious).toLatin1());
    EXPECT_EQ(liabilities[0].mid(109, 21).trimmed(), amountText(s.LiabilitiesCurrent).toLatin1());
    // The printing leaves the state as the window keeps it after printing.
    EXPECT_TRUE(s.hideEmpty);
    EXPECT_FALSE(s.AssetsSide);
    EXPECT_TRUE(s.TotalRowOn);

    clearCapture();
    printLandscape(rows);
    const QList<QByteArray> both = footLines(u"AKTİF (VARLIKLAR) TOPLAMI"_s);
    ASSERT_EQ(both.size(), 1);
    EXPECT_TRUE(both[0].contains(enc(u"PASİF (KAYNAKLAR) TOPLAMI"_s)));
    EXPECT_EQ(both[0].mid(57, 21).trimmed(), amountText(s.AssetsPrevious).toLatin1());
    EXPECT_EQ(both[0].mid(99, 21).trimmed(), amountText(s.AssetsCurrent).toLatin1());
    EXPECT_EQ(both[0].mid(122 + 57, 21).trimmed(), amountText(s.LiabilitiesPrevious).toLatin1());
    EXPECT_EQ(both[0].mid(122 + 99, 21).trimmed(), amountText(s.LiabilitiesCurrent).toLatin1());
}

TEST_F(BalanceSheetPrintTest, AGroupWithAmountsAndNoHeadingPrintsAndCountsInTheFoot)
{
    postQuarter();
    BalanceSheetState s;
    s.month = 3;
    s.autoReflect = false;
    ASSERT_TRUE(ComputeBalanceSheet(s));
    s.line(12).name.clear(); // the group "12" has no heading
    const BalanceSheetSideRows rows = [&](bool a) { return BalanceSheetPrintRows(s, a); };
    printPortrait(rows);
    const QList<QByteArray> lines = plainLines();
    bool found = false;
    for (const QByteArray &l : lines)
        if (l.startsWith(" 12   " + QByteArray(40, ' '))) {
            found = true;
            EXPECT_EQ(l.mid(109).trimmed(), "11,800.00");
        }
    EXPECT_TRUE(found);
    QList<QByteArray> foot;
    for (const QByteArray &l : lines)
        if (l.contains(enc(u"AKTİF ( VARLIKLAR ) TOPLAMI"_s)))
            foot.append(l);
    ASSERT_EQ(foot.size(), 1);
    EXPECT_EQ(foot[0].mid(109).trimmed(), "62,380.00"); // with the group's 11,800.00

    // Likewise in the landscape layout, on the left half.
    clearCapture();
    printLandscape(rows);
    found = false;
    for (const QByteArray &l : plainLines()) {
        if (l.startsWith(" 12 " + QByteArray(32, ' ')))
            found = true;
        if (l.contains(enc(u"AKTİF (VARLIKLAR) TOPLAMI"_s))) {
            EXPECT_EQ(l.mid(99, 21).trimmed(), "62,380.00");
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(BalanceSheetPrintTest, ALandscapeSideOfThreeHundredAndOneRowsPrintsWhole)
{
    const BalanceSheetPrintSide liabilities = syntheticSide(false, 301);
    printLandscape(sides(syntheticSide(true, 5), liabilities));
    const QList<QByteArray> lines = plainLines();
    ASSERT_EQ(lines.size(), 6 * kPage); // 53 rows a page
    QList<QByteArray> printed;
    for (int p = 0; p < 6; ++p)
        printed += pageRows(lines, p, 7);
    ASSERT_EQ(printed.size(), 301);
    for (int n = 0; n < 301; ++n) {
        const BalanceSheetPrintRow &r = liabilities[n];
        EXPECT_EQ(printed[n].mid(122, 3), enc(r.code.trimmed().rightJustified(3))) << n;
        EXPECT_EQ(printed[n].mid(126, 32), enc(r.name.leftJustified(32).left(32))) << n;
    }
    // The last page's foot carries the whole side's total.
    const BalanceSheetPrintRow &total = liabilities.last();
    EXPECT_EQ(lines[5 * kPage + 7 + 301 - 5 * 53 + 1].mid(122 + 99, 21).trimmed(),
              amountText(total.currentTotal).toLatin1());
}

TEST_F(BalanceSheetPrintTest, ThePortraitLayoutOnPaperIsTheGoldenPdfText)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF cannot be read back";
    postQuarter();
    BalanceSheetState s;
    s.month = 3;
    s.autoReflect = false;
    ASSERT_TRUE(ComputeBalanceSheet(s));
    printPortrait([&](bool a) { return BalanceSheetPrintRows(s, a); }, 1);
    const QString path = homeDir() + u"Documents/"_s + gPrintTitle + u".pdf"_s;
    ASSERT_TRUE(QFile::exists(path)) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(gPrintLinesPerPage, kPage); // the job gave the setting back
    QFile::remove(QDir::currentPath() + u"/print-balance-sheet-portrait.pdf"_s);
    QFile::copy(path, QDir::currentPath() + u"/print-balance-sheet-portrait.pdf"_s);
    const QString text = pdfText(path);
    for (const QString &part : {u"İşletme Ayrıntılı Bilanço"_s, u"DEMİR TİCARET A.Ş. ( 2024 DÖNEMİ )"_s,
                                u"Sayfa No :1"_s, u"HAZIR DEĞERLER"_s,
                                u"62,380.00"_s, u"58,880.00"_s})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(text, goldenText(u"balance-sheet-portrait"_s, text));
}

TEST_F(BalanceSheetPrintTest, ThePrintButtonShowsTheSettingsPrintsAndOffersTheNotes)
{
    writeBytes(dataDir() + gCompanyCode + u"/bilanco.txt"_s, "NOT 1\r\nNOT 2\r\n");
    QWidget window;
    window.show();
    prnx prnx1(&window), prnx2(&window), prnx3(&window);
    const BalanceSheetSideRows rows = sides(syntheticSide(true, 10), syntheticSide(false, 10));
    auto dialog = [&] { return window.findChild<yzcsetup *>(); };
    auto click = [](QAbstractButton *b) {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // Cancelled: nothing prints, no notes are offered.
    gPrintLinesPerPage = 22;
    int done = 0;
    PrintBalanceSheet(&window, u"İşletme Özet Bilanço"_s, prnx1, prnx2, prnx3, u"bilanco.txt"_s, rows,
                      [&] { ++done; });
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(gPrintTitle, u"İşletme Özet Bilanço"_s);
    EXPECT_EQ(gPrintLinesPerPage, kPage);
    EXPECT_EQ(gPrintOrientation, 1);
    EXPECT_FALSE(gPrintRawMode);
    EXPECT_EQ(done, 0); // the dialog is still open
    click(dialog()->findChild<QPushButton *>(u"Command5"_s)); // Vazgeç
    EXPECT_FALSE(QFile::exists(capture()));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(done, 1);

    // Dot matrix: the statement, then the notes as a job of their own.
    dialogs.answer(vbYes);
    PrintBalanceSheet(&window, u"İşletme Özet Bilanço"_s, prnx1, prnx2, prnx3, u"bilanco.txt"_s, rows,
                      [&] { ++done; });
    ASSERT_NE(dialog(), nullptr);
    click(dialog()->findChild<QRadioButton *>(u"Option1(0)"_s)); // Dot Matrix
    click(dialog()->findChild<QPushButton *>(u"Command4"_s));    // Tamam
    ASSERT_EQ(dialogs.texts(), QStringList{u"Dipnot Yazdırılsın mı ?"_s});
    const QList<QByteArray> jobs = readBytes(capture() + u".jobs"_s).split('\n');
    ASSERT_EQ(jobs.size(), 3); // two jobs and the empty piece after the last
    const QList<QByteArray> lines = plainLines();
    ASSERT_EQ(lines.size(), 2 * kPage);
    EXPECT_TRUE(lines[3].startsWith(enc(u" A K T İ F"_s)));
    EXPECT_EQ(lines[kPage + 1], QByteArray("NOT 1").leftJustified(130));
    EXPECT_EQ(lines[kPage + 2], QByteArray("NOT 2").leftJustified(130));
    EXPECT_EQ(done, 2);

    // A notes name that is not in the company folder is not offered.
    clearCapture();
    dialogs.clear();
    PrintBalanceSheet(&window, u"İşletme Özet Bilanço"_s, prnx1, prnx2, prnx3, u"../bilanco.txt"_s, rows);
    click(dialog()->findChild<QRadioButton *>(u"Option1(0)"_s));
    click(dialog()->findChild<QPushButton *>(u"Command4"_s));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(plainLines().size(), kPage);
}

} // namespace
