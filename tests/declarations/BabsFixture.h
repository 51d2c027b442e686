// The fixture of the BA/BS tests: an open company of fiscal year 2026
// with a few accounts, and helpers that post noted lines.
#pragma once

#include "DeclarationFixture.h"

#include "core/CompanyParameters.h"
#include "platform/Currency.h"

#include <QDate>

// The fiscal year and amount decimals are set before the three customer and supplier accounts are
// added, and each account carries a ten-digit number in tcno.
class BabsTest : public DeclarationTest {
protected:
    void SetUp() override
    {
        DeclarationTest::SetUp();
        gFiscalYear = 2026;
        gAmountDecimals = 2;
        addAccount(QStringLiteral("120-01-001"), QStringLiteral("ALICI A.Ş."),
                   QStringLiteral("1234567890"));
        addAccount(QStringLiteral("120-01-002"), QStringLiteral("İKİNCİ ALICI"),
                   QStringLiteral("9876543210"));
        addAccount(QStringLiteral("320-01-005"), QStringLiteral("SATICI LTD."),
                   QStringLiteral("5555555555"));
    }

    static void addAccount(const QString &kod, const QString &isim, const QString &tcno = QString(),
                           const QString &ulke = QString())
    {
        // The values bind to ?1 to ?4 by position. Inside a helper, ASSERT only leaves the helper,
        // not the test.
        ASSERT_TRUE(TryExecuteSql(
            gDatabase, QStringLiteral("INSERT INTO hesplan (kod, isim, tcno, ulke) VALUES (?1, ?2, ?3, ?4)"),
            {kod, isim, tcno, ulke}));
    }
    static void addVoucher(int32_t fisno, const QDate &tarih, int fistip = 1)
    {
        // fistip is stored as a byte value.
        ASSERT_TRUE(TryExecuteSql(
            gDatabase, QStringLiteral("INSERT INTO fisgen (fisno, fistip, tarih) VALUES (?1, ?2, ?3)"),
            {fisno, FieldValue::byte(uint8_t(fistip)), tarih}));
    }
    // One line: amount as text ("1180.00"), ba 0 debit, 1 credit.
    static void addLine(int32_t fisno, const QString &kod, int ba, const char *amount,
                        const QString &babs)
    {
        // amount must be text that Currency::fromText accepts, because its result is dereferenced
        // unchecked. For example, "1180.00" is stored as a Currency.
        ASSERT_TRUE(TryExecuteSql(
            gDatabase,
            QStringLiteral("INSERT INTO fistra (kod, fisno, ba, tutar, babs) VALUES (?1, ?2, ?3, ?4, ?5)"),
            {kod, fisno, FieldValue::byte(uint8_t(ba)),
             *Currency::fromText(QString::fromLatin1(amount)), babs}));
    }
    // A balanced sale of net goods amount (VAT 18 %) to customer, one note.
    static void addSale(int32_t fisno, const QDate &tarih, const QString &customer,
                        const char *net, const char *vat, const char *gross, const QString &babs)
    {
        // The customer is debited the gross amount, and 600-01 and 391-01 are credited net and
        // VAT. The helper does not check that net plus VAT equals gross, so the caller's figures
        // decide the balance.
        addVoucher(fisno, tarih);
        addLine(fisno, customer, 0, gross, babs);
        addLine(fisno, QStringLiteral("600-01"), 1, net, babs);
        addLine(fisno, QStringLiteral("391-01"), 1, vat, babs);
    }
    static void clearPostings()
    {
        // Lines are deleted before their vouchers.
        ASSERT_TRUE(TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM fistra")));
        ASSERT_TRUE(TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM fisgen")));
    }
};
