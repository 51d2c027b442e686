// The fixture of the trial balance and subsidiary ledger tests: a company
// open in the shell's fixture, with helpers that store accounts, voucher
// headers and lines as the program stores them, and the raw print capture.
#pragma once

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "platform/Codepage1254.h"
#include "printing/PrintSettings.h"
#include "shell/ShellFixture.h"
#include "shell/WindowRegistry.h"

#include <QDate>
#include <QList>
#include <QStringList>

class LedgerTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        gFiscalYear = 2024;
        gAmountDecimals = 2;
        gQuantityDecimals = 2;
        gCompanyTitle = QStringLiteral("DENEME TİCARET A.Ş.");
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
        qputenv("ZIDURARA_NO_OPEN", "1");
    }
    void TearDown() override
    {
        resetWindowRegistry();
        qunsetenv("ZIDURARA_RAW_PRINT_FILE");
        CompanyTest::TearDown();
    }

    QString capture() const { return tempDir() + QStringLiteral("yazici.prn"); }

    static void account(const QString &kod, const QString &isim, const QString &tip,
                        const QString &yisim = QString())
    {
        ASSERT_TRUE(TryAddNew(gHesplanRs));
        WriteField(gHesplanRs, QStringLiteral("kod"), kod);
        WriteField(gHesplanRs, QStringLiteral("isim"), isim);
        WriteField(gHesplanRs, QStringLiteral("yisim"), yisim);
        WriteField(gHesplanRs, QStringLiteral("tip"), tip);
        ASSERT_TRUE(TryUpdate(gHesplanRs));
    }
    static void voucher(int32_t fisno, const QDate &date)
    {
        ASSERT_TRUE(TryAddNew(gFisgenRs));
        WriteField(gFisgenRs, QStringLiteral("fisno"), fisno);
        WriteField(gFisgenRs, QStringLiteral("fistip"), FieldValue::byte(1));
        WriteField(gFisgenRs, QStringLiteral("tarih"), date);
        ASSERT_TRUE(TryUpdate(gFisgenRs));
    }
    // ba 0 debit, 1 credit; amount as text ("1250.50").
    void line(int32_t fisno, const QString &kod, int ba, const char *amount, double quantity = 0,
              const QString &description = QString())
    {
        ASSERT_TRUE(TryAddNew(gFistraRs));
        WriteField(gFistraRs, QStringLiteral("fisno"), fisno);
        WriteField(gFistraRs, QStringLiteral("kod"), kod);
        WriteField(gFistraRs, QStringLiteral("ba"), FieldValue::byte(uint8_t(ba)));
        WriteField(gFistraRs, QStringLiteral("tutar"), *Currency::fromText(QString::fromLatin1(amount)));
        WriteField(gFistraRs, QStringLiteral("mik"), quantity);
        WriteField(gFistraRs, QStringLiteral("aciklama"), description);
        WriteField(gFistraRs, QStringLiteral("sira"), FieldValue::integer(int16_t(++m_sira)));
        WriteField(gFistraRs, QStringLiteral("refer"), QStringLiteral("R%1").arg(m_sira));
        ASSERT_TRUE(TryUpdate(gFistraRs));
    }

    // The raw capture as text lines: the line printer's codes for
    // condensed print and bold left out, the Turkish letters read from
    // their code page 857 bytes and the rest as code page 1254.
    static QStringList printedLines(const QByteArray &bytes)
    {
        QByteArray plain = bytes;
        plain.replace("\x1B\x47", "").replace("\x1B\x48", "").replace("\x0F", "");
        static const struct {
            char byte;
            char16_t letter;
        } kTurkish[] = {{'\x80', u'Ç'}, {'\x81', u'ü'}, {'\x87', u'ç'}, {'\x8D', u'ı'},
                        {'\x94', u'ö'}, {'\x98', u'İ'}, {'\x99', u'Ö'}, {'\x9A', u'Ü'},
                        {'\x9E', u'Ş'}, {'\x9F', u'ş'}, {'\xA6', u'Ğ'}, {'\xA7', u'ğ'}};
        QString text;
        for (const char b : plain) {
            QChar c;
            for (const auto &t : kTurkish)
                if (t.byte == b)
                    c = QChar(t.letter);
            text += c.isNull() ? cp1254::decode(QByteArray(1, b)) : QString(c);
        }
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

private:
    int m_sira = 0;
};
