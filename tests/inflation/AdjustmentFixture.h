// The fixture of the valuation, adjustment report and adjustment voucher
// tests: a company of fiscal year 2004 with two amount decimals, and
// helpers that store chart accounts, vouchers, TEFE months, plan rows and
// worksheet rows as the program's own writers leave them.
//
// The worked fixture (addWorkedFixture), opening vouchers of 01.01.2004:
//
//   1  100 D 12,500   253 D 10,000   260 D 1,000   522 D 300   591 D 400
//      500-01 C 20,000   320-99 C 3,000   268 C 500   590 C 700
//   2  522 D 200      100 C 200
//   3  (ordinary, never counted) 253 D 999   100 C 999
//
// worksheet (kod tutar sonuc amortisman):
//   253 10,000 12,500.37 2,500    255 4,000 4,400 400    254 0 0 100
//   260 1,000 1,200 800           320-99 3,000 3,300     331 1,000 1,100
//   500-01 12,000 10,800 and 8,000 7,200
//
// chart: 100 253 255 257 260 268 331 (calisma A) 500-01 503-01 522 590
// 591 698 (320-99 is missing); plan: 253 255 260 320-99 331 500-01 522 590,
// each reflected on 698.
#pragma once

#include "accounts/AccountTotals.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "inflation/InflationParameters.h"
#include "inflation/InflationWindows.h"
#include "platform/Currency.h"
#include "shell/ShellFixture.h"
#include "shell/WindowRegistry.h"

#include <QDate>
#include <QDirIterator>
#include <QString>
#include <QStringList>

#include <vector>

// Base fixture for the adjustment tests. Each helper writes straight into the company database
// through the shared globals, so tests call them only after SetUp has run.
class AdjustmentTest : public CompanyTest {
protected:
    // One voucher line for post(). kod need not exist in the chart, and amount is a literal parsed
    // by amount().
    struct Line {
        const char *kod;
        uint8_t ba; // 0 debit, 1 credit
        const char *amount;
    };

    // The fiscal year and the two amount decimals are set after the base SetUp, so they override
    // whatever it leaves. Year dates outside 2004 are then out of period.
    void SetUp() override
    {
        CompanyTest::SetUp();
        gFiscalYear = 2004;
        gAmountDecimals = 2;
        RegisterInflationWindows();
    }
    // Undoes RegisterInflationWindows before the base teardown, the reverse of the SetUp order.
    void TearDown() override
    {
        resetWindowRegistry();
        CompanyTest::TearDown();
    }

    // Callers pass only literal amounts such as "12500.37". The parsed value is taken directly,
    // with no check.
    static Currency amount(const char *text) { return *Currency::fromText(QString::fromLatin1(text)); }

    // The name is "HESAP " followed by the code, which the tests expect as isim. calisma defaults
    // to "B"; the report gives "A" accounts the credit side.
    static void addAccount(const QString &kod, const QString &calisma = QStringLiteral("B"))
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  QStringLiteral("INSERT INTO hesplan (kod, isim, calisma) VALUES (?1, ?2, ?3)"),
                                  {kod, QStringLiteral("HESAP ") + kod, calisma}));
    }

    // One voucher with its lines, header totals and monthly totals.
    static void post(int32_t number, uint8_t type, const QDate &date, std::vector<Line> lines)
    {
        // The header, the lines and the monthly totals of one voucher are written inside this one
        // transaction. An ASSERT failure returns from the function before commit is reached.
        Transaction work(gDatabase);
        ASSERT_TRUE(work.isActive());
        Currency debit, credit;
        // sira counts from 1. It numbers the lines and makes each refer unique, e.g. "R1-1"
        // through "R1-9" for voucher 1.
        int16_t sira = 0;
        for (const Line &l : lines) {
            const Currency a = amount(l.amount);
            (l.ba == 0 ? debit : credit) += a;
            ++sira;
            ASSERT_TRUE(TryExecuteSql(
                gDatabase,
                QStringLiteral("INSERT INTO fistra (refer, kod, fisno, ba, tutar, mik, sira, aciklama, oto) "
                               "VALUES (?1, ?2, ?3, ?4, ?5, 0, ?6, 'fixture', 255)"),
                {QStringLiteral("R%1-%2").arg(number).arg(sira), QString::fromLatin1(l.kod),
                 FieldValue(number), FieldValue::byte(l.ba), FieldValue(a), FieldValue::integer(sira)}));
            // Monthly totals are added by the line's side and the voucher date, also for codes the
            // chart lacks.
            ASSERT_TRUE(AddToAccountTotals(gDatabase, QString::fromLatin1(l.kod), l.ba, a, date));
        }
        ASSERT_TRUE(TryExecuteSql(
            gDatabase,
            QStringLiteral("INSERT INTO fisgen (fisno, fistip, tarih, yevno, ack, psw, lastuser, borc, alacak) "
                           "VALUES (?1, ?2, ?3, 0, 'fixture', '', '', ?4, ?5)"),
            {FieldValue(number), FieldValue::byte(type), FieldValue(date), FieldValue(debit),
             FieldValue(credit)}));
        ASSERT_TRUE(work.commit());
    }

    static void addTefe(int year, int month, double value)
    {
        // yilay is the year and month zero-padded, e.g. 2004 and 3 give "200403".
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  QStringLiteral("INSERT INTO enftefe (yilay, yil, ay, oran) VALUES (?1, ?2, ?3, ?4)"),
                                  {QStringLiteral("%1%2").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0')),
                                   FieldValue::integer(int16_t(year)), FieldValue::byte(uint8_t(month)),
                                   FieldValue(value)}));
    }

    // A plan row names the account to adjust and its reflection account, 698 unless given.
    static void addPlan(const QString &kod, const QString &ykod = QStringLiteral("698"))
    {
        ASSERT_TRUE(TryAddNew(gEnfhesRs));
        WriteField(gEnfhesRs, QStringLiteral("kod"), kod);
        WriteField(gEnfhesRs, QStringLiteral("ykod"), ykod);
        ASSERT_TRUE(TryUpdate(gEnfhesRs));
    }

    // A worksheet row of kind tip; amounts as text, amortisman empty when null.
    static void addWorksheetRow(const QString &kod, const char *tutar, const char *sonuc,
                                const char *amortisman = nullptr, uint8_t tip = 0)
    {
        // tip defaults to 0. Every row is dated 01.01.2004.
        ASSERT_TRUE(TryAddNew(gEnfRs));
        WriteField(gEnfRs, QStringLiteral("kod"), kod);
        WriteField(gEnfRs, QStringLiteral("tip"), FieldValue::byte(tip));
        WriteField(gEnfRs, QStringLiteral("tutar"), FieldValue(amount(tutar)));
        WriteField(gEnfRs, QStringLiteral("sonuc"), FieldValue(amount(sonuc)));
        // Without amortisman the field is left unwritten, so it keeps whatever the table gives it.
        if (amortisman)
            WriteField(gEnfRs, QStringLiteral("amortisman"), FieldValue(amount(amortisman)));
        WriteField(gEnfRs, QStringLiteral("tarih"), FieldValue(QDate(2004, 1, 1)));
        ASSERT_TRUE(TryUpdate(gEnfRs));
    }

    static void addWorkedFixture()
    {
        for (const char *kod : {"100", "253", "255", "257", "260", "268", "500-01", "503-01", "522", "590",
                                "591", "698"})
            addAccount(QString::fromLatin1(kod));
        // 331 is the only chart account with calisma "A". The rest take the default "B".
        addAccount(QStringLiteral("331"), QStringLiteral("A"));
        const QDate opening(2004, 1, 1);
        post(1, 0, opening,
             {{"100", 0, "12500"}, {"253", 0, "10000"}, {"260", 0, "1000"}, {"522", 0, "300"},
              {"591", 0, "400"}, {"500-01", 1, "20000"}, {"320-99", 1, "3000"}, {"268", 1, "500"},
              {"590", 1, "700"}});
        post(2, 0, opening, {{"522", 0, "200"}, {"100", 1, "200"}});
        // Voucher 3 has type 3 and a February date, unlike the two opening vouchers of type 0.
        post(3, 3, QDate(2004, 2, 1), {{"253", 0, "999"}, {"100", 1, "999"}});
        for (const char *kod : {"253", "255", "260", "320-99", "331", "500-01", "522", "590"})
            addPlan(QString::fromLatin1(kod));
        addWorksheetRow(QStringLiteral("253"), "10000", "12500.37", "2500");
        addWorksheetRow(QStringLiteral("255"), "4000", "4400", "400");
        addWorksheetRow(QStringLiteral("254"), "0", "0", "100");
        addWorksheetRow(QStringLiteral("260"), "1000", "1200", "800");
        addWorksheetRow(QStringLiteral("320-99"), "3000", "3300");
        addWorksheetRow(QStringLiteral("331"), "1000", "1100");
        // 500-01 has two worksheet rows, so the report adds them: 12,000+8,000 before and
        // 10,800+7,200 = 18,000 after.
        addWorksheetRow(QStringLiteral("500-01"), "12000", "10800");
        addWorksheetRow(QStringLiteral("500-01"), "8000", "7200");
    }

    // Rows of a query as lines of their fields joined by "|".
    static QStringList rowsOf(const QString &sql, const QStringList &fields, const SqlParams &params = {})
    {
        // An empty result gives an empty list. Values are read as text by field name, in the order
        // of fields.
        QStringList out;
        RecordsetHandle r;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, r, sql, params));
        while (!IsEof(r)) {
            QStringList values;
            for (const QString &f : fields)
                values << ReadField(r, f).toText();
            out << values.join(u'|');
            // Reading stops at the first failed move, keeping the rows read so far.
            if (!TryMoveNext(r))
                break;
        }
        return out;
    }

    QStringList savedWorkbooks() const
    {
        // Searches the home directory and all its subdirectories. The paths are listed in the
        // order the iterator meets them.
        QStringList found;
        QDirIterator it(homeDir(), {QStringLiteral("*.xlsx")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }
};
