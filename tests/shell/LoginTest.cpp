// The login window: the first user of an empty company, wrong
// and right passwords, company codes in other case and refused codes, the
// uniform chart loaded into a new company, and the ways the window ends
// the program.
#include "ShellFixture.h"

#include "core/AccountTransferRecord.h"
#include "core/CompanyFolders.h"
#include "core/CompanyParameters.h"
#include "core/RecordHelpers.h"
#include "platform/SettingsStore.h"
#include "shell/anamenu.h"
#include "shell/start.h"
#include "vouchers/VoucherEditor.h"
#include "support/UnreadableFile.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

namespace {

class LoginTest : public ShellTest {
protected:
    start *login(const QString &company, const QString &user, const QString &password)
    {
        start *w = ShowLoginWindow();
        w->ComboBox1->setEditText(company);
        w->TextBox1[0]->setText(user);
        w->TextBox1[1]->setText(password);
        return w;
    }
    // A company folder with a database and one user.
    void makeCompany(const QString &code, const QString &user, const QString &password)
    {
        ASSERT_TRUE(QDir().mkpath(dataDir() + code));
        gCompanyCode = code;
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
        ASSERT_TRUE(TryAddNew(gKullanRs));
        WriteField(gKullanRs, QStringLiteral("kod"), user);
        WriteField(gKullanRs, QStringLiteral("pasw"), HashPassword(password));
        ASSERT_TRUE(TryUpdate(gKullanRs));
        CloseCompanyDatabase();
        gCompanyCode.clear();
    }
    static int accountCount() { return RecordCountOf(gHesplanRs); }
};

TEST_F(LoginTest, TheFirstUserOfAnEmptyCompanyIsStoredAndLogsIn)
{
    start *w = login(QStringLiteral("acme"), QStringLiteral("ali"), QStringLiteral("gizli"));
    dialogs.answer(vbYes);
    w->CommandButton1_Click();
    ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("acme\nŞirketi Bulunamadı\nYeni Şirket Yaratılsın mı?"));
    EXPECT_EQ(dialogs.shown()[0].buttons, vbYesNo);
    // The folder is made in capitals; paths use its own name.
    EXPECT_TRUE(QFileInfo(dataDir() + QStringLiteral("ACME/lomb.dat")).isFile());
    EXPECT_EQ(gCompanyCode, QStringLiteral("ACME"));
    EXPECT_EQ(gUserName, QStringLiteral("ali"));
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_FALSE(LoginWindow() && LoginWindow()->isVisible());
    // One user, in capitals, whose password is stored hashed.
    EXPECT_EQ(RecordCountOf(gKullanRs), 1);
    // Turkish capitals: "ali" is "ALİ".
    ASSERT_TRUE(SeekUser(QStringLiteral("ALİ")));
    const QString stored = ReadField(gKullanRs, QStringLiteral("pasw")).toText();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, QStringLiteral("GİZLİ"));
    EXPECT_TRUE(CheckPassword(QStringLiteral("ALİ"), QStringLiteral("GİZLİ")));
    // Company and user are remembered as typed.
    EXPECT_EQ(settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                                   QStringLiteral("firmpath")),
              QStringLiteral("acme"));
    EXPECT_EQ(settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                                   QStringLiteral("lastuser")),
              QStringLiteral("ali"));
}

TEST_F(LoginTest, ANewCompanyGetsEveryAccountOfTheUniformChart)
{
    const qsizetype records = readBytes(programDir() + QStringLiteral("tdhp.txt")).size() / 92;
    ASSERT_GE(records, 250);
    start *w = login(QStringLiteral("YENI"), QStringLiteral("ali"), QString());
    dialogs.answer(vbYes);
    w->CommandButton1_Click();
    ASSERT_NE(MainWindow(), nullptr) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(accountCount(), records);
    struct Expect {
        const char16_t *kod, *isim, *yisim, *grup, *tur;
    };
    for (const Expect &e : {Expect{u"100", u"KASA", u"CASH", u"10", u"A"},
                            Expect{u"600", u"YURTİÇİ SATIŞLAR", u"DOMESTIC SALES", u"60", u"G"},
                            Expect{u"320", u"SATICILAR", u"TRADE PAYABLES", u"32", u"A"},
                            Expect{u"391", u"HESAPLANAN KDV", u"VAT CALCULATED", u"39", u"P"},
                            Expect{u"770", u"GENEL YÖNETİM GİDERLERİ",
                                   u"GENERAL ADMINISTRATIVE EXPENSES", u"77", u"I"}}) {
        const QString kod = QString::fromUtf16(e.kod);
        ASSERT_TRUE(SeekAccount(kod)) << kod.toStdString();
        EXPECT_EQ(ReadField(gHesplanRs, QStringLiteral("isim")).toText(), QString::fromUtf16(e.isim));
        EXPECT_EQ(ReadField(gHesplanRs, QStringLiteral("yisim")).toText(),
                  QString::fromUtf16(e.yisim));
        EXPECT_EQ(ReadField(gHesplanRs, QStringLiteral("grup")).toText(), QString::fromUtf16(e.grup));
        EXPECT_EQ(ReadField(gHesplanRs, QStringLiteral("tur")).toText(), QString::fromUtf16(e.tur));
        EXPECT_EQ(ReadField(gHesplanRs, QStringLiteral("tip")).toText(), QStringLiteral("A"));
        EXPECT_EQ(ReadField(gHesplanRs, QStringLiteral("calisma")).toText(), QStringLiteral("S"));
        EXPECT_EQ(ReadField(gHesplanRs, QStringLiteral("alt")).toText(), QString());
    }
}

// Enter in the company box opens the company whose code the box shows,
// whatever the list has as its current item and however the text came to
// be selected: proposed at start-up and after a change of company, typed
// over another item chosen from the list, and selected again by Tab.
TEST_F(LoginTest, EnterInTheCompanyBoxOpensTheCompanyItShows)
{
    makeCompany(QStringLiteral("HEDEF"), QStringLiteral("ALİ"), QString());
    makeCompany(QStringLiteral("ORTAK"), QStringLiteral("ALİ"), QString());
    enum class Way { Proposed, ChangeOfCompany, TypedOverAnotherItem, SelectedAgainByTab };
    struct Case {
        const char *name;
        Way way;
    } cases[] = {
        {"proposed at start-up", Way::Proposed},
        {"proposed after Ctrl+X", Way::ChangeOfCompany},
        {"typed over another item of the list", Way::TypedOverAnotherItem},
        {"selected again by Tab", Way::SelectedAgainByTab},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        gCompanyCode = QStringLiteral("ORTAK");
        gUserName = QStringLiteral("ali");
        start *w = nullptr;
        if (c.way == Way::ChangeOfCompany) {
            // A session on ORTAK, then Ctrl+X: the new login window
            // proposes the company just left.
            start *first = ShowLoginWindow();
            first->CommandButton1_Click();
            ASSERT_NE(MainWindow(), nullptr) << dialogs.texts().join(u'|').toStdString();
            MainWindow()->menuItem(QStringLiteral("mnusirdeg"))->trigger();
            QCoreApplication::processEvents();
            w = LoginWindow();
            ASSERT_NE(w, nullptr);
            ASSERT_NE(w, first);
        } else {
            w = ShowLoginWindow();
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        ASSERT_EQ(w->ComboBox1->count(), 2);
        EXPECT_EQ(w->ComboBox1->currentText(), QStringLiteral("ORTAK"));
        switch (c.way) {
        case Way::Proposed:
        case Way::ChangeOfCompany:
            // The proposal stands selected whole, as the window loads it.
            EXPECT_EQ(w->ComboBox1->lineEdit()->selectedText(), QStringLiteral("ORTAK"));
            break;
        case Way::TypedOverAnotherItem:
            // HEDEF chosen from the list, then ORTAK typed over it.
            w->ComboBox1->setCurrentIndex(0);
            ASSERT_EQ(w->ComboBox1->currentText(), QStringLiteral("HEDEF"));
            QTest::keyClick(w->ComboBox1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w->ComboBox1, QStringLiteral("ORTAK"));
            break;
        case Way::SelectedAgainByTab:
            // To the user box and back: Tab selects the whole code.
            w->ComboBox1->setFocus();
            QTest::keyClick(w->ComboBox1, Qt::Key_Tab);
            QTest::keyClick(w->TextBox1[0], Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(w->ComboBox1->lineEdit()->selectedText(), QStringLiteral("ORTAK"));
            break;
        }
        QTest::keyClick(w->ComboBox1, Qt::Key_Return);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
        EXPECT_EQ(gCompanyCode, QStringLiteral("ORTAK"));
        ASSERT_NE(MainWindow(), nullptr);
        EXPECT_TRUE(MainWindow()->windowTitle().contains(QStringLiteral("[ORTAK]")))
            << MainWindow()->windowTitle().toStdString();
        EXPECT_EQ(settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                                       QStringLiteral("firmpath")),
                  QStringLiteral("ORTAK"));
        // The next case starts with no company open.
        delete MainWindow();
        if (gDatabase && gDatabase->isOpen())
            CloseCompanyDatabase();
        delete LoginWindow();
    }
}

TEST_F(LoginTest, AWrongThenARightPasswordAndTheChartStillComes)
{
    makeCompany(QStringLiteral("YENI"), QStringLiteral("ALİ"), QStringLiteral("dogru"));
    start *w = login(QStringLiteral("YENI"), QStringLiteral("ali"), QStringLiteral("bir"));
    w->newCompany = true; // as if OK had made the folder a moment ago
    w->CommandButton1_Click();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(dialogs.texts()[0], QStringLiteral("Kullanıcı Adı veya Şifresi Geçersiz.."));
    EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_EQ(LoginWindow(), w);
    // A failed login leaves no session open.
    EXPECT_FALSE(gDatabase && gDatabase->isOpen());
    dialogs.clear();
    w->TextBox1[1]->setText(QStringLiteral("Dogru"));
    w->CommandButton1_Click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_TRUE(gDatabase && gDatabase->isOpen());
    EXPECT_TRUE(SeekAccount(QStringLiteral("100")));
}

TEST_F(LoginTest, ALowerCaseCodeFindsTheFolderInCapitals)
{
    makeCompany(QStringLiteral("ŞİRKET1"), QStringLiteral("ALİ"), QString());
    start *w = login(QStringLiteral("şirket1 "), QStringLiteral("ali"), QString());
    w->CommandButton1_Click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(gCompanyCode, QStringLiteral("ŞİRKET1"));
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_FALSE(QFileInfo(dataDir() + QStringLiteral("şirket1")).exists());
    // An existing company gets no chart.
    EXPECT_EQ(accountCount(), 0);
    EXPECT_EQ(settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                                   QStringLiteral("firmpath")),
              QStringLiteral("şirket1")); // the settings store drops outer blanks
}

TEST_F(LoginTest, AChartWhoseLengthIsNotAMultipleOf92LosesOnlyTheShortRecord)
{
    QByteArray chart;
    for (const char *code : {"100", "102"}) {
        QByteArray rec;
        ASSERT_TRUE(encodeAccountTransferRecord(
            {QString::fromLatin1(code), QStringLiteral("A"), QStringLiteral("HESAP"),
             QStringLiteral("ACCOUNT"), QStringLiteral("10"), QStringLiteral("A"),
             QStringLiteral("S")},
            &rec));
        chart += rec;
    }
    chart += QByteArray(50, 'X');
    writeBytes(programDir() + QStringLiteral("tdhp.txt"), chart);
    start *w = login(QStringLiteral("KISA"), QStringLiteral("ali"), QString());
    dialogs.answer(vbYes);
    w->CommandButton1_Click();
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_EQ(accountCount(), 2);
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(LoginTest, AMissingChartIsReportedAndTheLoginGoesOn)
{
    QFile::remove(programDir() + QStringLiteral("tdhp.txt"));
    start *w = login(QStringLiteral("BOS"), QStringLiteral("ali"), QString());
    dialogs.answer(vbYes);
    w->CommandButton1_Click();
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_TRUE(dialogs.texts().contains(
        QStringLiteral("Tekdüzen Hesap Planı Kopyalanamadı\n"
                       "HesapPlanı Transfer Bölümünden Tekrarlayınız...\n") +
        programDir() +
        QStringLiteral("tdhp.txt okunamıyor.\nHesap planına hiçbir hesap eklenmedi.")))
        << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(accountCount(), 0);
}

TEST_F(LoginTest, ACompanyCodeThatIsNoPlainFolderNameIsRefused)
{
    for (const QString &code : {QStringLiteral("../x"), QStringLiteral("a/b"),
                                QStringLiteral(".."), QStringLiteral("a\\b"),
                                QStringLiteral("x\ty"), QString()}) {
        dialogs.clear();
        start *w = login(code, QStringLiteral("ali"), QString());
        w->CommandButton1_Click();
        ASSERT_EQ(dialogs.shown().size(), 1) << code.toStdString();
        EXPECT_TRUE(dialogs.shown()[0].text.startsWith(QStringLiteral("Geçersiz Şirket Kodu")));
        EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
        EXPECT_FALSE(gDatabase && gDatabase->isOpen());
        w->close();
    }
    EXPECT_TRUE(QDir(dataDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(QFileInfo(programDir() + QStringLiteral("x")).exists());
}

TEST_F(LoginTest, ARefusedCreationLeavesTheWindowOpen)
{
    start *w = login(QStringLiteral("YOK"), QStringLiteral("ali"), QString());
    dialogs.answer(vbNo);
    w->CommandButton1_Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Şirket Yaratılamadan Çıkıldı"));
    EXPECT_FALSE(QFileInfo(dataDir() + QStringLiteral("YOK")).exists());
    EXPECT_EQ(LoginWindow(), w);
    EXPECT_EQ(ended, 0);
}

TEST_F(LoginTest, ADatabaseThatCannotBeMadeEndsTheProgram)
{
    // lomb.dat is a folder: it can be neither opened nor created.
    ASSERT_TRUE(QDir().mkpath(dataDir() + QStringLiteral("BOZUK/lomb.dat")));
    start *w = login(QStringLiteral("BOZUK"), QStringLiteral("ali"), QString());
    w->CommandButton1_Click();
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Şirket Dosyaları Yaratılamıyor.")));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(MainWindow(), nullptr);
}

// A company whose firma.ini is there but cannot be read is not opened
// with made-up parameters (this year as its fiscal year, no month lock):
// the login names the file with the system's reason, closes the session
// again as for a database that cannot be read, remembers nothing and
// stays, also when the user came from another company by "Şirket
// Değiştir". A missing firma.ini still opens the company with the
// defaults.
TEST_F(LoginTest, RegressionACompanyWhoseParametersCannotBeReadIsNotOpened)
{
    makeCompany(QStringLiteral("HEDEF"), QStringLiteral("ALİ"), QString());
    makeCompany(QStringLiteral("ORTAK"), QStringLiteral("ALİ"), QString());
    const QString ini = dataDir() + QStringLiteral("ORTAK/firma.ini");
    const QByteArray firma = "[Parametreler]\r\nfirmaunvani=ORTAK LTD\r\nfirmadonemi=2019\r\n"
                             "KILITAY=4\r\n";
    writeBytes(ini, firma);
    const QString root = tempDir() + QStringLiteral("..");
    for (const bool fromAnotherCompany : {false, true}) {
        for (Unreadable form : kUnreadableForms) {
            SCOPED_TRACE(std::string(UnreadableName(form))
                         + (fromAnotherCompany ? ", after Şirket Değiştir" : ""));
            dialogs.clear();
            start *w = nullptr;
            if (fromAnotherCompany) {
                // A session on HEDEF, then its "Şirket Değiştir".
                start *first = login(QStringLiteral("HEDEF"), QStringLiteral("ali"), QString());
                QTest::mouseClick(first->CommandButton1, Qt::LeftButton);
                ASSERT_NE(MainWindow(), nullptr) << dialogs.texts().join(u'|').toStdString();
                MainWindow()->menuItem(QStringLiteral("mnusirdeg"))->trigger();
                QCoreApplication::processEvents();
                ASSERT_EQ(MainWindow(), nullptr);
                w = LoginWindow();
                ASSERT_NE(w, nullptr);
                w->ComboBox1->setEditText(QStringLiteral("ORTAK"));
            } else {
                w = login(QStringLiteral("ORTAK"), QStringLiteral("ali"), QString());
            }
            settings::SaveSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                                  QStringLiteral("firmpath"), QStringLiteral("ÖNCEKİ"));
            QString reason;
            {
                UnreadableFile file(form, ini, root);
                ASSERT_TRUE(file.ok());
                reason = file.systemError();
                QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
            }
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Şirket Parametreleri Okunamadı.\n")
                                                   + reason + QStringLiteral("\nŞirket Açılmadı.")});
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
            EXPECT_EQ(MainWindow(), nullptr);
            EXPECT_FALSE(gDatabase && gDatabase->isOpen());
            EXPECT_EQ(LoginWindow(), w);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(ended, 0);
            EXPECT_EQ(settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                                           QStringLiteral("firmpath")),
                      QStringLiteral("ÖNCEKİ"));
            EXPECT_EQ(readBytes(ini), firma);
            delete w;
        }
    }
    // Readable again, it opens with its own values; missing, with the
    // defaults.
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing" : "readable");
        if (missing) {
            ASSERT_TRUE(QFile::remove(ini));
        }
        dialogs.clear();
        start *w = login(QStringLiteral("ORTAK"), QStringLiteral("ali"), QString());
        QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
        ASSERT_NE(MainWindow(), nullptr);
        EXPECT_EQ(MainWindow()->windowTitle(),
                  missing ? QStringLiteral("Tarvena Zidurara [ORTAK] (%1)")
                                .arg(QDate::currentDate().year())
                          : QStringLiteral("Tarvena Zidurara [ORTAK LTD] (2019)"));
        EXPECT_EQ(gLockedMonth, missing ? 0 : 4);
        delete MainWindow();
        CloseCompanyDatabase();
        delete LoginWindow();
    }
}

// A company folder copied from a system without case in file names holds
// FIRMA.INI. The company list reads its year; so does the login, with its
// month lock: a voucher of another month is refused.
// A folder copied from a system without case in file names: its
// parameters and its books are the ones opened, and written, and no
// second file of either name appears beside them.
TEST_F(LoginTest, RegressionACompanyWhoseFilesAreInCapitalsOpensWithItsBooksYearAndLock)
{
    makeCompany(QStringLiteral("KOPYA"), QStringLiteral("ALİ"), QString());
    const QString folder = dataDir() + QStringLiteral("KOPYA/");
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("lomb.dat"), folder + QStringLiteral("LOMB.DAT")));
    const QByteArray firma = "[Parametreler]\r\nfirmaunvani=KOPYA LTD\r\nfirmadonemi=2025\r\n"
                             "KILITAY=3\r\n";
    writeBytes(folder + QStringLiteral("FIRMA.INI"), firma);
    ASSERT_EQ(listCompanyFolders(gDataPath).size(), 1);
    EXPECT_EQ(listCompanyFolders(gDataPath)[0].year, 2025);

    start *w = login(QStringLiteral("KOPYA"), QStringLiteral("ali"), QString());
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_EQ(MainWindow()->windowTitle(), QStringLiteral("Tarvena Zidurara [KOPYA LTD] (2025)"));
    EXPECT_EQ(gFiscalYear, 2025);
    EXPECT_EQ(gLockedMonth, 3);

    ASSERT_TRUE(TryExecuteSql(gDatabase, QStringLiteral("INSERT INTO hesplan (kod) VALUES ('100')")));
    OpenVoucherState state;
    state.number = 1;
    VoucherLine line;
    line.account = QStringLiteral("100");
    line.debit = Currency::fromUnits(5);
    state.date = QDate(2025, 4, 2);
    EXPECT_EQ(CheckVoucherDate(state.date), VoucherDateCheck::OutsideLockedMonth);
    EXPECT_EQ(SaveVoucherLine(state, line).outcome, VoucherWrite::DateRefused);
    state.date = QDate(2025, 3, 2);
    EXPECT_TRUE(SaveVoucherLine(state, line).saved());
    RecordsetHandle rs;
    ASSERT_TRUE(TryOpenRecordset(gDatabase, rs, QStringLiteral("SELECT count(*) AS c FROM fistra")));
    EXPECT_EQ(ReadField(rs, QStringLiteral("c")).toLong(), 1);
    TryCloseRecordset(rs);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("firma.ini")}, QDir::Files),
              QStringList{QStringLiteral("FIRMA.INI")});
    EXPECT_EQ(readBytes(folder + QStringLiteral("FIRMA.INI")), firma);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("lomb.dat")}, QDir::Files),
              QStringList{QStringLiteral("LOMB.DAT")});
    // The line went into the books the folder held.
    CloseCompanyDatabase();
    DatabaseHandle books;
    ASSERT_TRUE(TryOpenDatabaseReadOnly(books, folder + QStringLiteral("LOMB.DAT")));
    ASSERT_TRUE(TryOpenRecordset(books, rs, QStringLiteral("SELECT count(*) AS c FROM fistra")));
    EXPECT_EQ(ReadField(rs, QStringLiteral("c")).toLong(), 1);
    TryCloseRecordset(rs);
    TryCloseDatabase(books);
}

TEST_F(LoginTest, CancelAndEscEndTheProgram)
{
    start *w = login(QStringLiteral("X"), QStringLiteral("ali"), QString());
    QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
    EXPECT_EQ(ended, 1);
    QTest::keyClick(w->TextBox1[1], Qt::Key_Escape);
    EXPECT_EQ(ended, 2);
    QTest::keyClick(w->ComboBox1, Qt::Key_Escape);
    EXPECT_EQ(ended, 3);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(LoginTest, AnUnreadableDataFolderEndsTheProgram)
{
    gDataPath = homeDir() + QStringLiteral("yok/");
    ShowLoginWindow();
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Şirket Dizinlerine Erişilemiyor"));
    EXPECT_EQ(ended, 1);
}

TEST_F(LoginTest, TheWindowHasItsShapeAndControls)
{
    start *w = ShowLoginWindow();
    EXPECT_EQ(w->size(), QSize(450, 241));
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    // The gap between the two parts is not part of the window.
    EXPECT_FALSE(w->mask().contains(QPoint(223, 120)));
    EXPECT_TRUE(w->mask().contains(QPoint(100, 120)));
    EXPECT_TRUE(w->mask().contains(QPoint(300, 120)));
    EXPECT_FALSE(w->mask().contains(QPoint(1, 1)));
    EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("CommandButton1"))->text(),
              QStringLiteral("Tamam"));
    EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("CommandButton2"))->text(),
              QStringLiteral("Vazgeç"));
    EXPECT_EQ(w->TextBox1[1]->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->ComboBox1->toolTip(), QStringLiteral(" Secilecek / Açılacak  Şirket Kodu"));
}

// The login used to list the folders in its own order (capitals before
// small letters); it now shows the one order of every company list.
TEST_F(LoginTest, TheCompanyListHoldsTheFoldersInTheOrderOfEveryCompanyList)
{
    for (const QString &name :
         {QStringLiteral("zeta"), QStringLiteral("ALFA"), QStringLiteral("alfa"),
          QStringLiteral("Beta"), QStringLiteral("İZMİR"), QStringLiteral("ılık"),
          QStringLiteral("ÇAM"), QStringLiteral("ipek"), QStringLiteral("DELTA")})
        ASSERT_TRUE(QDir().mkpath(dataDir() + name));
    writeBytes(dataDir() + QStringLiteral("dosya.txt"), "a file is no company");
    start *w = ShowLoginWindow();
    QStringList items;
    for (int i = 0; i < w->ComboBox1->count(); ++i)
        items.append(w->ComboBox1->itemText(i));
    // By Turkish capitals ("ılık" is "ILIK", "ipek" is "İPEK"), as a
    // case-blind file system lists them: Ç and İ come after Z.
    const QStringList expected{QStringLiteral("ALFA"), QStringLiteral("alfa"),
                               QStringLiteral("Beta"), QStringLiteral("DELTA"),
                               QStringLiteral("ılık"), QStringLiteral("zeta"),
                               QStringLiteral("ÇAM"),  QStringLiteral("ipek"),
                               QStringLiteral("İZMİR")};
    EXPECT_EQ(items, expected);
    QStringList listed;
    for (const CompanyFolder &row : listCompanyFolders(gDataPath))
        listed.append(row.code);
    EXPECT_EQ(listed, expected);
}

} // namespace
