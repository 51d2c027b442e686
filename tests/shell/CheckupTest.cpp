// The rounding check: a line with more decimals than allowed is corrected
// together with its voucher's totals, a rounded line is passed without a
// question, "Tümünü Düzelt" corrects without asking, No keeps every
// amount, and an empty company closes at once; amounts another program
// left as REALs take their shares of their voucher's whole amounts, so
// correcting all keeps every voucher's sums.
#include "ShellFixture.h"

#include "core/CompanyParameters.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"
#include "shell/checkup.h"
#include "support/OtherComputer.h"
#include "support/RealAmounts.h"
#include "support/WriteFaults.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

class CheckupTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        gCompanyCode = QStringLiteral("ACME");
        gAmountDecimals = 2;
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    }
    static Currency amount(const char *text) { return *Currency::fromText(QString::fromLatin1(text)); }
    static void addVoucher(int32_t number, Currency debit, Currency credit)
    {
        ASSERT_TRUE(TryAddNew(gFisgenRs));
        WriteField(gFisgenRs, QStringLiteral("fisno"), FieldValue(number));
        WriteField(gFisgenRs, QStringLiteral("borc"), FieldValue(debit));
        WriteField(gFisgenRs, QStringLiteral("alacak"), FieldValue(credit));
        ASSERT_TRUE(TryUpdate(gFisgenRs));
    }
    static void addLine(int32_t voucher, const char *code, int ba, Currency value, const char *ref)
    {
        ASSERT_TRUE(TryAddNew(gFistraRs));
        WriteField(gFistraRs, QStringLiteral("kod"), QString::fromLatin1(code));
        WriteField(gFistraRs, QStringLiteral("fisno"), FieldValue(voucher));
        WriteField(gFistraRs, QStringLiteral("ba"), FieldValue::byte(uint8_t(ba)));
        WriteField(gFistraRs, QStringLiteral("tutar"), FieldValue(value));
        WriteField(gFistraRs, QStringLiteral("refer"), QString::fromLatin1(ref));
        ASSERT_TRUE(TryUpdate(gFistraRs));
    }
    // Voucher 1: 100-01 debit 10.1250, 120-01 debit 10.12, 600-01 credit
    // 20.2450; voucher 2: 100-01 debit 5.005, 600-01 credit 5.005.
    void addVouchers()
    {
        addVoucher(1, amount("20.245"), amount("20.245"));
        addLine(1, "100-01", 0, amount("10.125"), "AAAAAAA1");
        addLine(1, "120-01", 0, amount("10.12"), "AAAAAAA2");
        addLine(1, "600-01", 1, amount("20.245"), "AAAAAAA3");
        addVoucher(2, amount("5.005"), amount("5.005"));
        addLine(2, "100-01", 0, amount("5.005"), "AAAAAAA4");
        addLine(2, "600-01", 1, amount("5.005"), "AAAAAAA5");
    }
    static QList<Currency> lineAmounts()
    {
        QList<Currency> values;
        RecordsetHandle rs;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, rs, QStringLiteral("SELECT tutar FROM fistra ORDER BY refer")));
        for (bool ok = TryMoveFirst(rs); ok && !IsEof(rs); ok = TryMoveNext(rs))
            values.append(ReadField(rs, QStringLiteral("tutar")).toCurrency());
        return values;
    }
    static std::pair<Currency, Currency> totals(int32_t voucher)
    {
        EXPECT_TRUE(SeekVoucher(voucher));
        return {ReadField(gFisgenRs, QStringLiteral("borc")).toCurrency(),
                ReadField(gFisgenRs, QStringLiteral("alacak")).toCurrency()};
    }
    // A line as another program may leave it: its amount in
    // ten-thousandths as an SQL literal ("123456.49" is a REAL).
    struct StoredLine {
        QString code;
        int ba;
        QString amount;
    };
    // Voucher number with lines, walked in the order given, and its
    // header the sums of its lines, as the voucher window saves them.
    static void addStoredVoucher(int32_t number, const std::vector<StoredLine> &lines)
    {
        int i = 0;
        for (const StoredLine &l : lines)
            ASSERT_TRUE(TryExecuteSql(gDatabase,
                                      QStringLiteral("INSERT INTO fistra (kod, fisno, ba, tutar, refer) "
                                                     "VALUES (?1, ?2, ?3, %1, ?4)")
                                          .arg(l.amount),
                                      {l.code, FieldValue(number), FieldValue::byte(uint8_t(l.ba)),
                                       QStringLiteral("R%1-%2").arg(number, 4, 10, QChar(u'0')).arg(++i, 2, 10, QChar(u'0'))}));
        Currency debit, credit;
        ASSERT_TRUE(StoredVoucherSums(number, &debit, &credit));
        addVoucher(number, debit, credit);
    }
    // Voucher number with debit lines 12.345649, 23.456745 and 34.56784
    // stored as REALs (their sum rounds to 70.3702) against 70.3702.
    static void addThreeRealDebits(int32_t number)
    {
        addStoredVoucher(number, {{QStringLiteral("100-01"), 0, QStringLiteral("123456.49")},
                                  {QStringLiteral("100-02"), 0, QStringLiteral("234567.45")},
                                  {QStringLiteral("100-03"), 0, QStringLiteral("345678.4")},
                                  {QStringLiteral("320"), 1, QStringLiteral("703702")}});
    }
    // Voucher number's lines in the order added, "amount storage", and
    // its totals and sums, "borc alacak / sums".
    static QStringList voucherAsStored(int32_t number)
    {
        QStringList out;
        RecordsetHandle rs;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, rs,
                                     QStringLiteral("SELECT CAST(tutar AS TEXT) AS v, typeof(tutar) AS t "
                                                    "FROM fistra WHERE fisno = ?1 ORDER BY refer"),
                                     {FieldValue(number)}));
        for (bool ok = !IsEof(rs); ok; ok = TryMoveNext(rs))
            out << ReadField(rs, QStringLiteral("v")).toText() + u' ' + ReadField(rs, QStringLiteral("t")).toText();
        TryCloseRecordset(rs);
        const auto [borc, alacak] = totals(number);
        Currency debit, credit;
        EXPECT_TRUE(StoredVoucherSums(number, &debit, &credit));
        out << borc.toText() + u' ' + alacak.toText() + QStringLiteral(" / ") + debit.toText() + u' '
                   + credit.toText();
        return out;
    }
};

TEST_F(CheckupTest, ACompanyWithoutLinesClosesAtOnce)
{
    checkup w;
    w.show();
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(CheckupTest, YesCorrectsTheLineAndItsVoucherTotals)
{
    addVouchers();
    checkup w;
    w.show();
    // Asked for 10.1250, 20.2450, 5.0050 and 5.0050; 10.12 passes.
    for (int answer : {vbYes, vbNo, vbYes, vbYes})
        dialogs.answer(answer);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Fark Bulundu..\nDüzeltilsin mi?"),
                                            QStringLiteral("Fark Bulundu..\nDüzeltilsin mi?"),
                                            QStringLiteral("Fark Bulundu..\nDüzeltilsin mi?"),
                                            QStringLiteral("Fark Bulundu..\nDüzeltilsin mi?"),
                                            QStringLiteral("Kontrol Bitmiştir.")}));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Tarvena"));
    EXPECT_EQ(dialogs.shown()[0].buttons, vbYesNo);
    EXPECT_EQ(dialogs.shown()[0].icon, vbQuestion);
    EXPECT_EQ(lineAmounts(), (QList<Currency>{amount("10.13"), amount("10.12"), amount("20.245"),
                                              amount("5.01"), amount("5.01")}));
    EXPECT_EQ(totals(1), std::make_pair(amount("20.25"), amount("20.245")));
    EXPECT_EQ(totals(2), std::make_pair(amount("5.01"), amount("5.01")));
    EXPECT_FALSE(w.isVisible());
    // The last line shown.
    EXPECT_EQ(w.YeniTutar->text(), QStringLiteral("5.01"));
}

TEST_F(CheckupTest, AllFixModeAsksNothing)
{
    addVouchers();
    checkup w;
    w.show();
    QTest::mouseClick(w.Check1, Qt::LeftButton);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kontrol Bitmiştir.")});
    EXPECT_EQ(lineAmounts(), (QList<Currency>{amount("10.13"), amount("10.12"), amount("20.25"),
                                              amount("5.01"), amount("5.01")}));
    EXPECT_EQ(totals(1), std::make_pair(amount("20.25"), amount("20.25")));
}

TEST_F(CheckupTest, NoToEveryQuestionKeepsEveryAmount)
{
    addVouchers();
    checkup w;
    w.show();
    for (int i = 0; i < 4; ++i)
        dialogs.answer(vbNo);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Kontrol Bitmiştir."));
    EXPECT_EQ(dialogs.texts().size(), 5);
    EXPECT_EQ(lineAmounts(), (QList<Currency>{amount("10.125"), amount("10.12"), amount("20.245"),
                                              amount("5.005"), amount("5.005")}));
    EXPECT_EQ(totals(1), std::make_pair(amount("20.245"), amount("20.245")));
}

TEST_F(CheckupTest, ALineWhoseTotalsCannotBeStoredKeepsItsAmountAndIsReported)
{
    addVouchers();
    // Voucher 1's header refuses every change.
    ASSERT_TRUE(gDatabase->execute(QStringLiteral(
        "CREATE TRIGGER kilit BEFORE UPDATE ON fisgen WHEN OLD.fisno=1 BEGIN SELECT RAISE(ABORT,'kilit'); END")));
    checkup w;
    w.show();
    QTest::mouseClick(w.Check1, Qt::LeftButton);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Kontrol Bitmiştir.\n2 Satır Düzeltilemedi."));
    EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
    // Voucher 1's lines as they were, voucher 2 corrected.
    EXPECT_EQ(lineAmounts(), (QList<Currency>{amount("10.125"), amount("10.12"), amount("20.245"),
                                              amount("5.01"), amount("5.01")}));
    EXPECT_EQ(totals(1), std::make_pair(amount("20.245"), amount("20.245")));
    EXPECT_EQ(totals(2), std::make_pair(amount("5.01"), amount("5.01")));
}

// An amount another program left as a REAL (5.00005 beside 10.0001 whole,
// the header 15.0002 as the voucher window sums it) read as 5.0000 and
// passed without a question, so the modules that add it up line by line
// and those that add up the file went on differing. It is corrected like
// any line with too many decimals: its whole amount is the one that keeps
// its voucher's sums (5.0001), rounded to the amount decimals, and the
// header follows its lines.
TEST_F(CheckupTest, RegressionAnAmountStoredAsARealIsMadeWholeWithItsVoucher)
{
    struct Case {
        int decimals;
        bool allFix;
        QStringList asked;          // the boxes shown
        const char *shown, *newShown; // "Tutar :" and "Yeni Tutar :" of the REAL line
        QStringList lines;          // "tutar typeof" by refer
        std::pair<const char *, const char *> totals;
    } cases[] = {
        {4, false,
         {QStringLiteral("Fark Bulundu..\nDüzeltilsin mi?"), QStringLiteral("Kontrol Bitmiştir.")},
         "5.00005", "5.0001",
         {QStringLiteral("10.0001 integer"), QStringLiteral("15.0002 integer"), QStringLiteral("5.0001 integer")},
         {"15.0002", "15.0002"}},
        {2, true, {QStringLiteral("Kontrol Bitmiştir.")}, "5.00005", "5.00",
         {QStringLiteral("10 integer"), QStringLiteral("15 integer"), QStringLiteral("5 integer")},
         {"15", "15"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.decimals);
        ASSERT_TRUE(TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM fistra")));
        ASSERT_TRUE(TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM fisgen")));
        dialogs.clear();
        gAmountDecimals = c.decimals;
        addVoucher(3, amount("15"), amount("15"));
        addLine(3, "100-01", 0, amount("10"), "AAAAAAB1");
        addLine(3, "320", 1, amount("15"), "AAAAAAB2");
        addLine(3, "100-02", 0, amount("5"), "AAAAAAB3");
        LeaveRealAmounts(3, QStringLiteral("100-01"), QStringLiteral("100-02"), QStringLiteral("320"));
        checkup w;
        w.show();
        if (c.allFix)
            QTest::mouseClick(w.Check1, Qt::LeftButton);
        else
            dialogs.answer(vbYes);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), c.asked);
        // The REAL line is walked last.
        EXPECT_EQ(w.Tutar->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(w.YeniTutar->text(), QString::fromLatin1(c.newShown));
        QStringList lines;
        RecordsetHandle rs;
        ASSERT_TRUE(TryOpenRecordset(gDatabase, rs,
                                     QStringLiteral("SELECT tutar, typeof(tutar) AS t FROM fistra ORDER BY refer")));
        for (bool ok = !IsEof(rs); ok; ok = TryMoveNext(rs))
            lines << ReadField(rs, QStringLiteral("tutar")).toText() + u' ' + ReadField(rs, QStringLiteral("t")).toText();
        TryCloseRecordset(rs);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(totals(3), std::make_pair(amount(c.totals.first), amount(c.totals.second)));
    }
}

// A voucher whose REAL amounts have no whole amounts that keep its sums
// keeps its lines, and the closing message names it: above 2^53
// ten-thousandths its debit side is added up in doubles, and the check
// wrote the REAL 0.00005 of a debit line as -0.0001; an infinite REAL has
// no amount at all, and is found and reported, not made up.
TEST_F(CheckupTest, RegressionAVoucherWhoseAmountsCannotBeMadeWholeIsNamedAndKept)
{
    const struct Case {
        const char *name;
        std::function<void()> leave; // voucher 3 as another program left it
        const char *message;
    } cases[] = {
        {"a side added up in doubles",
         [] { LeaveRealAmountsAbove2To53(3, QStringLiteral("100-01"), QStringLiteral("100-02"), QStringLiteral("320")); },
         "Kontrol Bitmiştir.\n1 Satır Düzeltilemedi.\n3 Numaralı Fişin Tutarları Toplamları Korunarak Yuvarlanamadı."},
        // It read as 0 and was passed without a word, its side's sum 0.
        {"an amount that is no amount, beside a REAL on its side",
         [] {
             LeaveAmounts(3, {{QStringLiteral("100-01"), QStringLiteral("1e999")}, {QStringLiteral("100-02"), QStringLiteral("50000.5")}},
                          QStringLiteral("0"), QStringLiteral("150000"));
         },
         "Kontrol Bitmiştir.\n2 Satır Düzeltilemedi.\n3 Numaralı Fişte Tutarı Okunamayan Satır Var.\n"
         "Satırın Tutarını Fişte Yeniden Giriniz."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM fistra")));
        ASSERT_TRUE(TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM fisgen")));
        dialogs.clear();
        gAmountDecimals = 4;
        addVoucher(3, amount("15"), amount("15"));
        addLine(3, "100-01", 0, amount("10"), "AAAAAAB1");
        addLine(3, "320", 1, amount("15"), "AAAAAAB2");
        addLine(3, "100-02", 0, amount("5"), "AAAAAAB3");
        c.leave();
        const QString before = DatabaseSnapshot(*gDatabase);
        checkup w;
        w.show();
        QTest::mouseClick(w.Check1, Qt::LeftButton);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
}

// "Tümünü Düzelt" made each REAL line whole from the voucher as the lines
// before it were left, so the rounding of the rest drifted: debit lines
// 12.345649, 23.456745 and 34.56784 (their sum rounds to 70.3702) against
// 70.3702 ended 70.3703 / 70.3702, and 12.345625 + 23.456735 against
// 35.8024 ended 35.8023 / 35.8024. The shares are worked out once for the
// voucher, and correcting all of them leaves its sums as they were.
TEST_F(CheckupTest, RegressionCorrectingAllRealLinesKeepsTheVouchersSums)
{
    gAmountDecimals = 4;
    addThreeRealDebits(1);
    addStoredVoucher(2, {{QStringLiteral("100-01"), 0, QStringLiteral("123456.25")},
                         {QStringLiteral("100-02"), 0, QStringLiteral("234567.35")},
                         {QStringLiteral("320"), 1, QStringLiteral("358024")}});
    ASSERT_EQ(voucherAsStored(1).last(), QStringLiteral("70.3702 70.3702 / 70.3702 70.3702"));
    ASSERT_EQ(voucherAsStored(2).last(), QStringLiteral("35.8024 35.8024 / 35.8024 35.8024"));
    checkup w;
    w.show();
    QTest::mouseClick(w.Check1, Qt::LeftButton);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kontrol Bitmiştir.")});
    EXPECT_EQ(voucherAsStored(1),
              (QStringList{QStringLiteral("123457 integer"), QStringLiteral("234567 integer"),
                           QStringLiteral("345678 integer"), QStringLiteral("703702 integer"),
                           QStringLiteral("70.3702 70.3702 / 70.3702 70.3702")}));
    EXPECT_EQ(voucherAsStored(2),
              (QStringList{QStringLiteral("123456 integer"), QStringLiteral("234568 integer"),
                           QStringLiteral("358024 integer"), QStringLiteral("35.8024 35.8024 / 35.8024 35.8024")}));
}

// Random vouchers of REAL and whole lines on both sides: "Tümünü Düzelt"
// makes every line whole and leaves every voucher's sums, and its header,
// as they were.
TEST_F(CheckupTest, CorrectingEveryLineKeepsTheSumsOfRandomVouchers)
{
    gAmountDecimals = 4;
    QRandomGenerator random(65);
    const int32_t vouchers = 60;
    QHash<int32_t, std::pair<Currency, Currency>> before;
    for (int32_t n = 1; n <= vouchers; ++n) {
        std::vector<StoredLine> lines;
        const int count = 2 + int(random.bounded(6));
        for (int i = 0; i < count; ++i) {
            QString amount = QString::number(random.bounded(5000000));
            // Most lines carry a fraction of a ten-thousandth: .5, .25, .49 ...
            if (random.bounded(4) != 0)
                amount += u'.' + QString::number(1 + random.bounded(99)).rightJustified(2, u'0');
            lines.push_back({QStringLiteral("100-%1").arg(i), int(random.bounded(2)), amount});
        }
        addStoredVoucher(n, lines);
        before.insert(n, totals(n));
    }
    checkup w;
    w.show();
    QTest::mouseClick(w.Check1, Qt::LeftButton);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kontrol Bitmiştir.")});
    RecordsetHandle rs;
    ASSERT_TRUE(TryOpenRecordset(gDatabase, rs,
                                 QStringLiteral("SELECT count(*) AS n FROM fistra WHERE typeof(tutar) <> 'integer'")));
    EXPECT_EQ(ReadField(rs, QStringLiteral("n")).toLong(), 0);
    TryCloseRecordset(rs);
    int moved = 0;
    for (int32_t n = 1; n <= vouchers; ++n) {
        Currency debit, credit;
        ASSERT_TRUE(StoredVoucherSums(n, &debit, &credit));
        if (std::make_pair(debit, credit) != before.value(n) || totals(n) != before.value(n))
            ++moved;
    }
    EXPECT_EQ(moved, 0);
}

// Lines answered "Hayır" keep their REALs, and the lines of the voucher
// not yet corrected take their shares of its whole amounts worked out
// again with the declined REAL as it stands, so that the voucher keeps
// its sums; the totals follow the lines at every write, and a later check
// correcting the rest keeps the sums too. (Shares worked out once for all
// three left the voucher at 70.3701 after "Hayır" to the first line.)
TEST_F(CheckupTest, LinesAnsweredNoKeepTheirRealsAndTheTotalsFollowTheLines)
{
    const struct Case {
        const char *name;
        QList<int> answers; // to lines 1 to 3
        QStringList after;
        QStringList checkedAgain; // after a second check correcting all
    } cases[] = {
        {"No to the last", {vbYes, vbYes, vbNo},
         {QStringLiteral("123457 integer"), QStringLiteral("234567 integer"), QStringLiteral("345678.4 real"),
          QStringLiteral("703702 integer"), QStringLiteral("70.3702 70.3702 / 70.3702 70.3702")},
         {QStringLiteral("123457 integer"), QStringLiteral("234567 integer"), QStringLiteral("345678 integer"),
          QStringLiteral("703702 integer"), QStringLiteral("70.3702 70.3702 / 70.3702 70.3702")}},
        {"No to the first", {vbNo, vbYes, vbYes},
         {QStringLiteral("123456.49 real"), QStringLiteral("234568 integer"), QStringLiteral("345678 integer"),
          QStringLiteral("703702 integer"), QStringLiteral("70.3702 70.3702 / 70.3702 70.3702")},
         {QStringLiteral("123456 integer"), QStringLiteral("234568 integer"), QStringLiteral("345678 integer"),
          QStringLiteral("703702 integer"), QStringLiteral("70.3702 70.3702 / 70.3702 70.3702")}},
        {"No to the middle", {vbYes, vbNo, vbYes},
         {QStringLiteral("123457 integer"), QStringLiteral("234567.45 real"), QStringLiteral("345678 integer"),
          QStringLiteral("703702 integer"), QStringLiteral("70.3702 70.3702 / 70.3702 70.3702")},
         {QStringLiteral("123457 integer"), QStringLiteral("234567 integer"), QStringLiteral("345678 integer"),
          QStringLiteral("703702 integer"), QStringLiteral("70.3702 70.3702 / 70.3702 70.3702")}},
    };
    gAmountDecimals = 4;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM fistra")));
        ASSERT_TRUE(TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM fisgen")));
        addThreeRealDebits(1);
        {
            dialogs.clear();
            for (int answer : c.answers)
                dialogs.answer(answer);
            checkup w;
            w.show();
            QTest::mouseClick(w.Command1, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts().size(), 4);
            EXPECT_EQ(voucherAsStored(1), c.after);
        }
        dialogs.clear();
        checkup w;
        w.show();
        QTest::mouseClick(w.Check1, Qt::LeftButton);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kontrol Bitmiştir.")});
        EXPECT_EQ(voucherAsStored(1), c.checkedAgain);
    }
}

// Answers as the scripted responder does; before the first message box
// is answered, another computer does its work, as it may while the user
// reads the question.
class MeanwhileResponder final : public DialogResponder {
public:
    MeanwhileResponder(ScriptedResponder &inner, std::function<void()> meanwhile)
        : m_inner(inner), m_meanwhile(std::move(meanwhile))
    {
    }
    int messageBox(const MessageRequest &req) override
    {
        if (m_meanwhile)
            std::exchange(m_meanwhile, nullptr)();
        return m_inner.messageBox(req);
    }
    bool inputBox(const InputRequest &r, QString *t) override { return m_inner.inputBox(r, t); }
    bool fileDialog(const FileDialogRequest &r, FileDialogAnswer *a) override { return m_inner.fileDialog(r, a); }
    bool colorDialog(const ColorDialogRequest &r, ColorDialogAnswer *a) override { return m_inner.colorDialog(r, a); }
    bool fontDialog(const FontDialogRequest &r, FontDialogAnswer *a) override { return m_inner.fontDialog(r, a); }
    bool folderDialog(const FolderDialogRequest &r, QString *f) override { return m_inner.folderDialog(r, f); }
    bool printerDialog(const PrinterDialogRequest &r, PrinterDialogAnswer *a) override
    {
        return m_inner.printerDialog(r, a);
    }

private:
    ScriptedResponder &m_inner;
    std::function<void()> m_meanwhile;
};

// Runs the check answering answers through dialogs; while the first
// question is on screen another computer commits statements.
void checkWhileAnotherComputerWrites(ScriptedResponder &dialogs, const QStringList &statements,
                                     const QList<int> &answers)
{
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    MeanwhileResponder meanwhile(dialogs, [&other, &statements] {
        EXPECT_TRUE(other.commit([&statements](db::Database &d) {
            return std::all_of(statements.cbegin(), statements.cend(),
                               [&d](const QString &sql) { return d.execute(sql); });
        }));
    });
    setDialogResponder(&meanwhile);
    {
        checkup w;
        w.show();
        for (int answer : answers)
            dialogs.answer(answer);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
    }
    setDialogResponder(&dialogs);
}

// The amount to correct was worked out before the question; a line that
// another computer wrote again while the user read it (a new amount with
// its header) is not written over with the old line's correction: the
// line's write is refused, counted at the end, and the next line is
// corrected as before.
TEST_F(CheckupTest, ALineChangedElsewhereWhileAskedIsNotWrittenOver)
{
    addVouchers();
    checkWhileAnotherComputerWrites(dialogs,
                                    {QStringLiteral("UPDATE fistra SET tutar = 70000 WHERE refer = 'AAAAAAA1'"),
                                     QStringLiteral("UPDATE fisgen SET borc = 171200 WHERE fisno = 1")},
                                    {vbYes, vbNo, vbYes, vbYes});
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Kontrol Bitmiştir.\n1 Satır Düzeltilemedi."));
    EXPECT_EQ(lineAmounts(), (QList<Currency>{amount("7"), amount("10.12"), amount("20.245"),
                                              amount("5.01"), amount("5.01")}));
    EXPECT_EQ(totals(1), std::make_pair(amount("17.12"), amount("20.245")));
    EXPECT_EQ(totals(2), std::make_pair(amount("5.01"), amount("5.01")));
}

// The shares of a voucher's REAL lines are worked out for its lines as
// they are; another line of it written elsewhere while the question was
// on screen (34.56784 became 34.56786, its header with it) leaves the
// asked line's share unwritten and counted, and the lines after it take
// their shares worked out again from the voucher as it is then. The
// share worked out before the question was written over the change.
TEST_F(CheckupTest, AShareIsNotWrittenOntoAVoucherWhoseLinesChangedElsewhere)
{
    gAmountDecimals = 4;
    addThreeRealDebits(1);
    checkWhileAnotherComputerWrites(dialogs,
                                    {QStringLiteral("UPDATE fistra SET tutar = 345678.6 WHERE refer = 'R0001-03'"),
                                     QStringLiteral("UPDATE fisgen SET borc = 703703 WHERE fisno = 1")},
                                    {vbYes, vbYes, vbYes});
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Kontrol Bitmiştir.\n1 Satır Düzeltilemedi."));
    EXPECT_EQ(voucherAsStored(1),
              (QStringList{QStringLiteral("123456.49 real"), QStringLiteral("234567 integer"),
                           QStringLiteral("345679 integer"), QStringLiteral("703702 integer"),
                           QStringLiteral("70.3702 70.3702 / 70.3702 70.3702")}));
}

TEST_F(CheckupTest, VazgecExaminesNothing)
{
    addVouchers();
    checkup w;
    w.show();
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(lineAmounts().first(), amount("10.125"));
}

} // namespace
