// A small company for the voucher list tests: a chart with main, group
// and sub-accounts, and five vouchers of different types, numbers and
// dates (one without lines, one with a line on an account missing from
// the chart).
#pragma once

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "printing/PrintSettings.h"
#include "shell/ShellFixture.h"
#include "shell/WindowRegistry.h"

#include <QDate>
#include <QString>

// Fixture for the voucher list tests. Each voucher balances: voucher 1 has 1000 on each side,
// voucher 2 has 300+200 debit against 500 credit, voucher 3 has 510 on each side, voucher 5 has
// 500 on each side, and voucher 4 has no lines at all.
class VoucherListTestBase : public CompanyTest {
protected:
    // One voucher line as a table entry: ba 0 puts the amount on the debit side and 1 on the
    // credit side. The amount is kept as text and parsed when the line is stored.
    struct Line {
        int32_t voucher;
        const char16_t *kod;
        int ba;
        const char *amount;
        const char16_t *description;
        double quantity;
    };

    // Raw print output is read back from this file. Print tests remove it before printing and
    // check whether it exists afterwards.
    QString capture() const { return tempDir() + QStringLiteral("yazici.prn"); }

    void SetUp() override
    {
        CompanyTest::SetUp();
        // Points raw printing at capture(), so tests can read the printed bytes instead of sending
        // them to a device.
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
        qputenv("ZIDURARA_NO_OPEN", "1");
        // Two decimals give the "500.00" and "5.00" texts that the expected rows and totals
        // compare against.
        gAmountDecimals = 2;
        gQuantityDecimals = 2;
        const struct {
            const char16_t *kod, *isim, *yisim;
        } chart[] = {
            {u"100", u"KASA", u"CASH"},
            {u"100-01", u"MERKEZ KASA", u"MAIN CASH"},
            {u"120", u"ALICILAR", u"RECEIVABLES"},
            {u"120-01", u"ALİ A.Ş.", u"ALI INC."},
            {u"320", u"SATICILAR", u"PAYABLES"},
            {u"320-01", u"VELİ LTD.", u"VELI LTD."},
            {u"600", u"YURTİÇİ SATIŞLAR", u"SALES"},
        };
        // The third name is the foreign name, which is shown when foreign names are chosen, as in
        // "MAIN CASH".
        for (const auto &a : chart)
            addAccount(QString::fromUtf16(a.kod), QString::fromUtf16(a.isim),
                       QString::fromUtf16(a.yisim));
        // Arguments are number, type, date and description. Voucher 3 has no description, which
        // gives the empty "()" in its date label.
        addVoucher(1, 0, QDate(2024, 1, 1), QStringLiteral("AÇILIŞ FİŞİ"));
        addVoucher(2, 3, QDate(2024, 1, 15), QStringLiteral("SATIŞ"));
        addVoucher(3, 1, QDate(2024, 1, 31), QString());
        addVoucher(4, 3, QDate(2024, 2, 1), QStringLiteral("BOŞ FİŞ"));
        addVoucher(5, 5, QDate(2024, 2, 10), QStringLiteral("KAPANIŞ"));
        // Voucher 3's line on 770-01 uses an account missing from the chart, so it shows the
        // unknown-account names. Voucher 2's quantities 3 and 2 sum to the 5.0 the tests expect.
        const Line lines[] = {
            {1, u"320-01", 1, "1000", u"AÇILIŞ", 0},
            {1, u"100-01", 0, "1000", u"AÇILIŞ KASA", 0},
            {2, u"600", 1, "500", u"SATIŞ", 0},
            {2, u"120-01", 0, "300", u"SATIŞ ALİ", 3},
            {2, u"120-01", 0, "200", u"", 2},
            {3, u"100-01", 0, "500", u"TAHSİLAT", 0},
            {3, u"120-01", 1, "500", u"TAHSİLAT", 0},
            {3, u"770-01", 0, "10", u"GİDER", 0},
            {3, u"100-01", 1, "10", u"GİDER", 0},
            {5, u"600", 0, "500", u"KAPANIŞ", 0},
            {5, u"320-01", 1, "500", u"KAPANIŞ", 0},
        };
        // Lines are stored in table order, so sira runs from 1 to 11 in the order listed.
        for (const Line &l : lines)
            addLine(l);
    }
    void TearDown() override
    {
        // Windows registered during the test are reset before the base class tears down the
        // company.
        resetWindowRegistry();
        CompanyTest::TearDown();
    }

    static void addAccount(const QString &kod, const QString &isim, const QString &yisim = {})
    {
        // A failed ASSERT returns only from this helper. The calling SetUp carries on with the
        // next account.
        ASSERT_TRUE(TryAddNew(gHesplanRs));
        WriteField(gHesplanRs, QStringLiteral("kod"), kod);
        WriteField(gHesplanRs, QStringLiteral("isim"), isim);
        WriteField(gHesplanRs, QStringLiteral("yisim"), yisim);
        ASSERT_TRUE(TryUpdate(gHesplanRs));
    }
    static void addVoucher(int32_t n, int type, const QDate &date, const QString &ack)
    {
        ASSERT_TRUE(TryAddNew(gFisgenRs));
        WriteField(gFisgenRs, QStringLiteral("fisno"), n);
        WriteField(gFisgenRs, QStringLiteral("fistip"), FieldValue::byte(uint8_t(type)));
        WriteField(gFisgenRs, QStringLiteral("tarih"), date);
        WriteField(gFisgenRs, QStringLiteral("ack"), ack);
        ASSERT_TRUE(TryUpdate(gFisgenRs));
    }
    void addLine(const Line &l)
    {
        ASSERT_TRUE(TryAddNew(gFistraRs));
        WriteField(gFistraRs, QStringLiteral("fisno"), l.voucher);
        WriteField(gFistraRs, QStringLiteral("kod"), QString::fromUtf16(l.kod));
        WriteField(gFistraRs, QStringLiteral("ba"), FieldValue::byte(uint8_t(l.ba)));
        WriteField(gFistraRs, QStringLiteral("tutar"),
                   *Currency::fromText(QString::fromLatin1(l.amount)));
        WriteField(gFistraRs, QStringLiteral("aciklama"), QString::fromUtf16(l.description));
        WriteField(gFistraRs, QStringLiteral("mik"), l.quantity);
        // The counter is incremented before it is used, so the first line gets sira 1 and refer
        // "L1".
        WriteField(gFistraRs, QStringLiteral("sira"), FieldValue::integer(int16_t(++m_sira)));
        WriteField(gFistraRs, QStringLiteral("refer"), QStringLiteral("L%1").arg(m_sira));
        ASSERT_TRUE(TryUpdate(gFistraRs));
    }

    // Starts at 0 in each test, because gtest builds a fresh fixture for every test.
    int m_sira = 0;
};
