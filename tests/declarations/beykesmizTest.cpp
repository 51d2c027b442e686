// The final trial balance window beykesmiz and its computation: rows by
// main account over every voucher but closing ones, the account rules of
// the declaration (missing codes, forbidden balances, files too short or
// malformed to check), wrong dates, the Excel export, and a picture.
#include "declarations/beykesmiz.h"

#include "DeclarationFixture.h"

#include "controls/dclist.h"
#include "controls/xtext.h"
#include "core/CompanyParameters.h"
#include "declarations/FinalTrialBalance.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "support/ZipEntries.h"

#include <QDirIterator>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// A rule file with the given hesap elements inside its list.
QByteArray ruleFile(const QString &elements)
{
    // The elements are wrapped in a hesapPlani root and encoded as UTF-8, matching the declaration
    // in the header line. The reader does not require this root name: the code page 1254 case
    // reads a liste root.
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hesapPlani>\n"_s + elements
            + u"</hesapPlani>\n"_s)
        .toUtf8();
}

// An empty debit or credit argument leaves that element empty, which places no limit on that side.
// Only an exact X or x forbids a balance: " X", "X " and a code of "100 " match nothing.
QString rule(const QString &code, const QString &debit = QString(),
             const QString &credit = QString())
{
    // The three-argument arg fills %1, %2 and %3 in one pass, so a code that itself contains "%2"
    // is not substituted again.
    return u"<hesap><kodu>%1</kodu>\n<borcKalani>%2</borcKalani>"
           u"<alacakKalani>%3</alacakKalani></hesap>\n"_s.arg(code, debit, credit);
}

class BeykesmizTest : public DeclarationTest {
protected:
    // The fiscal year 2026 sets the window's default dates, 01.01.2026 to 31.12.2026, and the
    // <yil>2026</yil> of the XML. The two decimals match the XML's 1150.00.
    void SetUp() override
    {
        DeclarationTest::SetUp();
        gFiscalYear = 2026;
        gTaxpayerKind = 0;
        gAmountDecimals = 2;
    }
    // w.data() is null once the window has deleted itself, as after Esc, and deleting null does
    // nothing.
    void TearDown() override
    {
        delete w.data();
        DeclarationTest::TearDown();
    }

    static void addAccount(const QString &kod, const QString &isim)
    {
        // An ASSERT in a void helper returns only from the helper, so the calling test goes on
        // after a failed insert.
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO hesplan (kod, isim) VALUES (?1, ?2)"_s,
                                  {kod, isim}));
    }
    static void addVoucher(int32_t fisno, const QDate &tarih, int fistip = 1)
    {
        // The voucher type is stored as a byte. Type 1 is ordinary; addPostings uses 0 for the
        // opening voucher and 5 for the closing one.
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO fisgen (fisno, fistip, tarih) VALUES (?1, ?2, ?3)"_s,
                                  {fisno, FieldValue::byte(uint8_t(fistip)), tarih}));
    }
    // One line; amount in whole units, ba 0 debit, 1 credit.
    static void addLine(int32_t fisno, const QString &kod, int ba, int64_t amount)
    {
        // Currency::fromUnits takes whole units, so 1150 shows as 1150 in the list and as 1150.00
        // in the XML.
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO fistra (kod, fisno, ba, tutar) VALUES (?1, ?2, ?3, ?4)"_s,
                                  {kod, fisno, FieldValue::byte(uint8_t(ba)),
                                   Currency::fromUnits(amount)}));
    }

    // The postings of the golden case: 2026 with an opening, an ordinary
    // and a closing voucher, and one voucher of the next year.
    void addPostings()
    {
        // Only these five codes are in hesplan, so names come from the main codes, and a line
        // whose main account has no row, such as 999, is dropped.
        addAccount(u"100"_s, u"KASA"_s);
        addAccount(u"102"_s, u"BANKALAR"_s);
        addAccount(u"120"_s, u"ALICILAR"_s);
        addAccount(u"320"_s, u"SATICILAR"_s);
        addAccount(u"100-01-001"_s, u"MERKEZ KASA"_s);
        // The opening voucher counts. It puts 400 of row 100's debit total 400+500+250 = 1150, and
        // its credit line is row 102's only amount.
        addVoucher(1, QDate(2026, 1, 1), 0); // opening
        addLine(1, u"100-01-001"_s, 0, 400);
        addLine(1, u"102-01"_s, 1, 400);
        addVoucher(2, QDate(2026, 3, 15));
        addLine(2, u"100-01-001"_s, 0, 500);
        addLine(2, u"100-02"_s, 0, 250);
        // This credit of 100 is row 100's whole credit total, so its debit balance is 1150 − 100 =
        // 1050.
        addLine(2, u"100-02"_s, 1, 100);
        addLine(2, u"999-01"_s, 0, 40); // no main account 999
        addLine(2, u"120-01-007"_s, 1, 1000);
        addVoucher(3, QDate(2026, 12, 31));
        // Equal debit and credit of 70 give row 320 a balance of 0 on both sides. Voucher 3 alone
        // survives the 31.12.2026–31.12.2026 range.
        addLine(3, u"320-01"_s, 0, 70);
        addLine(3, u"320-01"_s, 1, 70);
        // Had the closing voucher counted, its credit of 1050 would bring row 100 to 1150 − 1150 =
        // 0.
        addVoucher(4, QDate(2026, 12, 31), 5); // closing
        addLine(4, u"100-01-001"_s, 1, 1050);
        // Dated 2027, this line lies outside the fiscal year range and must not reach row 100.
        addVoucher(5, QDate(2027, 1, 2));
        addLine(5, u"100-01-001"_s, 0, 9);
    }

    // Row "A" with the e-declaration folder of the test, the taxpayer's
    // row, and the rule file there.
    void addParameters(const QByteArray &rules, const QString &taxOffice = u"034251"_s)
    {
        // The "muk" role gets the test's folder and tax office, and the taxpayer's number and
        // name. An empty taxOffice leads to the missing tax-office message of the XML button.
        DeclarationGeneral g;
        g.folder = defaultFolder();
        g.taxOfficeCode = taxOffice;
        DeclarationParty p;
        p.taxNo = u"1234567890"_s;
        p.surname = u"Deneme Ticaret"_s;
        ASSERT_TRUE(SaveDeclarationRole(u"muk"_s, g, p));
        // The folder is made even when no rule file is written, so "no file" differs from the
        // others only by the missing file.
        ASSERT_TRUE(QDir().mkpath(defaultFolder()));
        // A default QByteArray is null and writes nothing, while a short but non-null file is
        // still written.
        if (!rules.isNull())
            writeBytes(defaultFolder() + AccountRuleFileName(0), rules);
    }
    QString allRules() const
    {
        // One rule for each of the four computed rows, none with X, so the check reports no
        // errors.
        return rule(u"100"_s) + rule(u"102"_s) + rule(u"120"_s) + rule(u"320"_s);
    }

    beykesmiz *open()
    {
        // Each call builds a new window. Callers that reopen inside a loop delete the old one
        // first, so each opening runs its parameter and rule checks afresh.
        w = new beykesmiz;
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    void setDates(const QString &start, const QString &end)
    {
        w->xtext1[0]->Text(start);
        w->xtext1[1]->Text(end);
    }
    // Index 0 computes the list, index 1 writes the XML through a file dialog, and index 2 saves
    // the workbook.
    void press(int index) { QTest::mouseClick(w->Command1[size_t(index)], Qt::LeftButton); }
    // The list's rows as "kod|adi|btop|atop|bkalan|akalan".
    QStringList listRows() const
    {
        QStringList out;
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r) {
            QStringList cells;
            // All six cells are read with toText, so a zero balance compares as "0".
            for (int16_t c = 0; c < 6; ++c)
                cells << w->dclist1->Caption(r, c).toText();
            out << cells.join(u'|');
        }
        return out;
    }
    QStringList savedWorkbooks() const
    {
        QStringList found;
        // The search covers the whole home folder with its subfolders. An empty result shows that
        // a button exported nothing, wherever it might have saved.
        QDirIterator it(homeDir(), {u"*.xlsx"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    QPointer<beykesmiz> w;
};

QString rowText(const TrialBalanceRow &r)
{
    // Rows are joined in the same "kod|adi|btop|atop|bkalan|akalan" form as listRows, so the
    // computed rows and the shown list are compared with the same strings.
    return QStringList{r.code,
                       r.name,
                       r.debitTotal.toText(),
                       r.creditTotal.toText(),
                       r.debitBalance.toText(),
                       r.creditBalance.toText()}
        .join(u'|');
}

TEST_F(BeykesmizTest, RowsByMainAccountOverEveryVoucherButClosingOnes)
{
    addPostings();
    std::vector<TrialBalanceRow> rows;
    // The whole fiscal year is passed, as the window's default dates are.
    ASSERT_TRUE(ComputeTrialBalanceRows(gDatabase, QDate(2026, 1, 1), QDate(2026, 12, 31), rows));
    QStringList got;
    for (const TrialBalanceRow &r : rows)
        got << rowText(r);
    // 100-01-001 and 100-02 make row 100; 999 is dropped; the opening
    // voucher counts, the closing one and the next year do not; equal
    // totals give 0 on both sides.
    EXPECT_EQ(got, (QStringList{u"100|KASA|1150|100|1050|0"_s, u"102|BANKALAR|0|400|0|400"_s,
                                u"120|ALICILAR|0|1000|0|1000"_s, u"320|SATICILAR|70|70|0|0"_s}));
}

TEST_F(BeykesmizTest, HesaplaShowsTheRowsWithThePlainZeroOnTheEmptySide)
{
    addPostings();
    addParameters(ruleFile(allRules()));
    open();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    // With no dates entered, the window opens on the first and last day of gFiscalYear.
    EXPECT_EQ(w->xtext1[0]->Text(), u"01.01.2026"_s);
    EXPECT_EQ(w->xtext1[1]->Text(), u"31.12.2026"_s);
    EXPECT_EQ(w->dclist1->ListCount(), 0);
    press(0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(listRows(), (QStringList{u"100|KASA|1150|100|1050|0"_s, u"102|BANKALAR|0|400|0|400"_s,
                                       u"120|ALICILAR|0|1000|0|1000"_s,
                                       u"320|SATICILAR|70|70|0|0"_s}));
    // The empty side holds an integer value rather than a currency. listRows cannot tell the two
    // apart, since both read "0".
    EXPECT_EQ(w->dclist1->Caption(0, 5).kind(), FieldValue::Kind::Integer);
    EXPECT_TRUE(savedWorkbooks().isEmpty()); // Hesapla exports nothing

    // The last day: the closing voucher counts nowhere, the earlier rows go.
    dialogs.clear();
    setDates(u"31.12.2026"_s, u"31.12.2026"_s);
    press(0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(listRows(), QStringList{u"320|SATICILAR|70|70|0|0"_s});
    // A range without postings: every button stops with the message.
    setDates(u"01.06.2027"_s, u"30.06.2027"_s);
    for (int button : {0, 1, 2}) {
        dialogs.clear();
        press(button);
        EXPECT_EQ(dialogs.texts(), QStringList{u"Mizan Beyanı Hesapları Alınamamış."_s});
        EXPECT_EQ(dialogs.shown().value(0).title, u"Tarvena"_s);
        EXPECT_EQ(w->dclist1->ListCount(), 0);
        EXPECT_TRUE(dialogs.fileDialogs().isEmpty());
    }
    EXPECT_TRUE(savedWorkbooks().isEmpty());
}

// Wrong dates compute nothing: the message, and the list as it was.
TEST_F(BeykesmizTest, WrongDatesAreRefusedWithHataliTarih)
{
    addPostings();
    addParameters(ruleFile(allRules()));
    open();
    press(0);
    ASSERT_EQ(w->dclist1->ListCount(), 4);
    const struct {
        // The cases are an impossible day, a mask not filled in, an empty start, and a start after
        // the end.
        const char16_t *start, *end;
    } cases[] = {{u"31.02.2026", u"31.12.2026"},
                 {u"01.01.2026", u"??.??.????"},
                 {u"", u"31.12.2026"},
                 {u"01.07.2026", u"30.06.2026"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.start).toStdString() + " "
                     + QString::fromUtf16(c.end).toStdString());
        // The XML button is left out; the compute and export buttons must both refuse and keep the
        // four rows computed before.
        for (int button : {0, 2}) {
            dialogs.clear();
            setDates(QString::fromUtf16(c.start), QString::fromUtf16(c.end));
            press(button);
            EXPECT_EQ(dialogs.texts(), QStringList{u"Hatalı Tarih"_s});
            EXPECT_EQ(dialogs.shown().value(0).title, u"Tarvena"_s);
            EXPECT_EQ(w->dclist1->ListCount(), 4);
        }
    }
    EXPECT_TRUE(savedWorkbooks().isEmpty());
}

// The rule check, as the file states it.
TEST_F(BeykesmizTest, AccountRulesAsTheFileStatesThem)
{
    // A single row stands in for a computed one, so each case changes only the rule file and the
    // two balances.
    std::vector<TrialBalanceRow> rows(1);
    rows[0].code = u"100"_s;
    rows[0].name = u"KASA"_s;
    // Any balance other than zero triggers an X rule: 5 units here.
    const Currency some = Currency::fromUnits(5);
    const struct {
        const char *name;
        QString elements;
        Currency debitBalance, creditBalance;
        QString errors;
    } cases[] = {
        {"missing code", rule(u"102"_s), some, {}, u"100 Hesabı, Hesap Planı Listesinde Bulunamadı.\r\n"_s},
        {"code is exact", rule(u"100 "_s), some, {}, u"100 Hesabı, Hesap Planı Listesinde Bulunamadı.\r\n"_s},
        {"X with a debit balance", rule(u"100"_s, u"X"_s), some, {}, u"100 KASA Hesabı Borç Kalan Veremez\r\n"_s},
        {"x with a debit balance", rule(u"100"_s, u"x"_s), some, {}, u"100 KASA Hesabı Borç Kalan Veremez\r\n"_s},
        {"X with a credit balance", rule(u"100"_s, {}, u"X"_s), {}, some, u"100 KASA Hesabı Alacak Kalan Veremez\r\n"_s},
        {"X and a zero balance", rule(u"100"_s, u"X"_s, u"X"_s), {}, {}, {}},
        {"X on the other side", rule(u"100"_s, {}, u"X"_s), some, {}, {}},
        {"blank before X", rule(u"100"_s, u" X"_s, u"X "_s), some, some, {}},
        {"first element counts", rule(u"100"_s) + rule(u"100"_s, u"X"_s), some, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(tempDir() + u"k.xml"_s, ruleFile(c.elements));
        AccountRules rules;
        ASSERT_TRUE(ReadAccountRules(tempDir() + u"k.xml"_s, rules));
        EXPECT_TRUE(rules.usable());
        rows[0].debitBalance = c.debitBalance;
        rows[0].creditBalance = c.creditBalance;
        // Errors come back as one string, each message ending in \r\n, and an empty string means
        // the row passed.
        EXPECT_EQ(CheckAccountRules(rules, rows), c.errors);
    }

    // Too short to check, malformed, or missing.
    AccountRules rules;
    // This file parses but holds no hesap element. Reading succeeds, yet usable() stays false,
    // which is what separates "short" from "malformed".
    writeBytes(tempDir() + u"short.xml"_s, "<a><b></b></a>\r\n");
    ASSERT_TRUE(ReadAccountRules(tempDir() + u"short.xml"_s, rules));
    EXPECT_FALSE(rules.usable());
    // Renaming a closing tag makes the XML malformed, so reading fails.
    writeBytes(tempDir() + u"bad.xml"_s,
               ruleFile(rule(u"100"_s, u"X"_s)).replace("</hesap>", "</hesab>"));
    EXPECT_FALSE(ReadAccountRules(tempDir() + u"bad.xml"_s, rules));
    EXPECT_FALSE(rules.usable());
    // A missing file fails to read like a malformed one.
    EXPECT_FALSE(ReadAccountRules(tempDir() + u"none.xml"_s, rules));
}

// A code page 1254 file is read as the client writes it.
TEST_F(BeykesmizTest, RuleFileInCodePage1254)
{
    // The bytes follow the ISO-8859-9 declaration, with non-ASCII bytes in adi. Reading must
    // honour that encoding rather than assume UTF-8.
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\n<liste>"
                       "<hesap><kodu>100</kodu><adi>\xDD\xFE\xE7i</adi><borcKalani>X</borcKalani>"
                       "</hesap></liste>\n";
    writeBytes(tempDir() + u"k.xml"_s, bytes);
    AccountRules rules;
    ASSERT_TRUE(ReadAccountRules(tempDir() + u"k.xml"_s, rules));
    ASSERT_TRUE(rules.byCode.contains(u"100"_s));
    // The X under borcKalani sets only the debit flag; the absent alacakKalani leaves credit open.
    EXPECT_TRUE(rules.byCode.value(u"100"_s).noDebitBalance);
    EXPECT_FALSE(rules.byCode.value(u"100"_s).noCreditBalance);
}

// Rule errors stop every button, the export too; the rows stay shown.
TEST_F(BeykesmizTest, RuleErrorsStopEveryButton)
{
    addPostings();
    // Row 100 has a debit balance of 1050 against X, and 120 has no rule. Hence two errors, while
    // 102 and 320 pass.
    addParameters(ruleFile(rule(u"100"_s, u"X"_s) + rule(u"102"_s) + rule(u"320"_s)));
    open();
    for (int button : {0, 1, 2}) {
        SCOPED_TRACE(button);
        dialogs.clear();
        press(button);
        // The first dialog lists every rule error in row order; the second asks for them to be
        // corrected.
        ASSERT_EQ(dialogs.shown().size(), 2) << dialogs.texts().join(u'|').toStdString();
        EXPECT_EQ(dialogs.shown()[0].text, u"100 KASA Hesabı Borç Kalan Veremez\r\n"
                                           u"120 Hesabı, Hesap Planı Listesinde Bulunamadı.\r\n"_s);
        EXPECT_EQ(dialogs.shown()[0].title, u"Mizan Hataları"_s);
        EXPECT_EQ(dialogs.shown()[1].text, u"Hesap Hatalarını Düzeltiniz."_s);
        EXPECT_EQ(dialogs.shown()[1].title, u"Tarvena"_s);
        // A rule error leaves the rows computed, and the same four stay shown whichever button was
        // pressed.
        EXPECT_EQ(w->dclist1->ListCount(), 4);
        EXPECT_TRUE(dialogs.fileDialogs().isEmpty());
    }
    EXPECT_TRUE(savedWorkbooks().isEmpty());
}

// Without rules to check against the window says so once when it opens,
// warns at every button and goes on: here to the workbook.
TEST_F(BeykesmizTest, WithoutUsableRulesTheExportGoesOnAfterTheWarning)
{
    const struct {
        const char *name;
        QByteArray file;
        bool openingMessage;
    } cases[] = {{"short file", "<a>\n</a>\n", false},
                 {"malformed file", ruleFile(rule(u"100"_s)).left(60), true},
                 {"no file", QByteArray(), true}};
    addPostings();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The home folder is cleared each round, so exactly one workbook is found for the current
        // case.
        QDir(homeDir()).removeRecursively();
        // The short file reads but is unusable, so the window is silent when it opens yet still
        // warns at the button.
        addParameters(c.file);
        dialogs.clear();
        open();
        const QStringList opening =
            c.openingMessage ? QStringList{u"Hesap Kontrol Kodları Alınamadı\r\n"
                                           u"Beyan Parametre eksiği yada ebeyan programı eksik."_s}
                             : QStringList();
        EXPECT_EQ(dialogs.texts(), opening);
        dialogs.clear();
        press(2);
        EXPECT_EQ(dialogs.texts(), QStringList{u"Hesap Kontrolları Yapılamadı.\r\n"
                                               u"Ebayn Programı ile Kontrol Etmeyi Unutmayınız."_s});
        const QStringList found = savedWorkbooks();
        ASSERT_EQ(found.size(), 1);
        const QMap<QString, WorkbookCell> cells = workbookCells(found[0]);
        EXPECT_EQ(cells.value(u"A1"_s).value, u"GENEL KESİN MİZAN"_s);
        // The header uses A1 and A2, the column titles A4, and the four rows A5 to A8, so 320
        // lands in A8.
        EXPECT_EQ(cells.value(u"A2"_s).value, u"01.01.2026 31.12.2026 tarihler arası"_s);
        EXPECT_EQ(cells.value(u"A4"_s).value, u"Hesap Kodu"_s);
        EXPECT_EQ(cells.value(u"A5"_s).value, u"100"_s);
        EXPECT_EQ(cells.value(u"B5"_s).value, u"KASA"_s);
        EXPECT_EQ(cells.value(u"C5"_s).value, u"1150"_s);
        EXPECT_EQ(cells.value(u"E5"_s).value, u"1050"_s);
        EXPECT_EQ(cells.value(u"F5"_s).value, u"0"_s);
        EXPECT_EQ(cells.value(u"A8"_s).value, u"320"_s);
        delete w.data();
    }
}

TEST_F(BeykesmizTest, OpeningWithoutParametersSaysSo)
{
    open();
    // With no parameters saved, the three messages come in this order: general parameters,
    // taxpayer parameters, then the rule file.
    EXPECT_EQ(dialogs.texts(),
              (QStringList{u"Beyanname Parametreleri Girilmemiş\r\nBeyanname Parametrelerini Giriniz."_s,
                           u"Beyanname Mükellef Parametreleri Girilmemiş\r\n"
                           u"Beyanname Parametrelerini Giriniz."_s,
                           u"Hesap Kontrol Kodları Alınamadı\r\n"
                           u"Beyan Parametre eksiği yada ebeyan programı eksik."_s}));
    dialogs.clear();
    QTest::keyClick(w->xtext1[0]->Text1(), Qt::Key_Escape);
    // Esc closes with a deferred delete; posting DeferredDelete events runs it now, so the
    // QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// The XML button hands the computed rows to the file's writer.
TEST_F(BeykesmizTest, XmlButtonWritesTheComputedRows)
{
    addPostings();
    addParameters(ruleFile(allRules()));
    open();
    const QString chosen = tempDir() + u"mizan.xml"_s;
    // The prepared answer stands in for the save dialog; exactly one dialog must be asked.
    dialogs.answerFile({chosen});
    press(1);
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    const QByteArray bytes = readBytes(chosen);
    // Row 100's amounts are written with gAmountDecimals decimals, each line indented five tabs.
    EXPECT_TRUE(bytes.contains("\t\t\t\t\t<hesapKodu>100</hesapKodu>\n"
                               "\t\t\t\t\t<borcToplami>1150.00</borcToplami>\n"
                               "\t\t\t\t\t<alacakToplami>100.00</alacakToplami>\n"
                               "\t\t\t\t\t<borcKalani>1050.00</borcKalani>\n"
                               "\t\t\t\t\t<alacakKalani>0.00</alacakKalani>\n"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("<yil>2026</yil>"));
    // One mizanSatiri for each of the four rows, so no row is dropped or repeated.
    EXPECT_EQ(bytes.count("<mizanSatiri>"), 4);
}

// Without a tax-office code "XML Hazırla" says where it is to be filled.
TEST_F(BeykesmizTest, XmlButtonWithoutATaxOfficeNamesTheRowAndField)
{
    addPostings();
    addParameters(ruleFile(allRules()), QString());
    open();
    dialogs.clear();
    press(1);
    // The tax office is checked before the save dialog, so an empty code leaves no dialog asked.
    EXPECT_EQ(dialogs.texts(), QStringList{u"Vergi Daire Kodu Eksik\r\n"
                                           u"E-Beyan Parametre, genel satır: \"Vergi Dairesi\" 6 rakam olmalı."_s});
    EXPECT_TRUE(dialogs.fileDialogs().isEmpty());
}

TEST_F(BeykesmizTest, PictureWithRows)
{
    ASSERT_TRUE(LoadColorScheme());
    // Theme pictures are switched on after the colour scheme has loaded, so the saved image shows
    // the themed window with its four rows.
    gThemePictures = true;
    addPostings();
    addParameters(ruleFile(allRules()));
    open();
    press(0);
    ASSERT_EQ(w->dclist1->ListCount(), 4);
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-beykesmiz.png"_s));
}

} // namespace
