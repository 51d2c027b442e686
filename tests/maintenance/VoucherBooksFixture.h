// A company with a few vouchers written straight into its tables, for the
// tests of the corrections, the renumbering and the journal check and
// numbering: headers and lines exactly as a test needs them (unbalanced,
// without lines, lines without a header), and the books read back as
// text.
#pragma once

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/ShellState.h"
#include "support/WriteFaults.h"

#include <QDate>
#include <QStringList>

// Each helper writes one row through the shared recordsets of the chart, headers and lines, with
// no check of balance or of a matching header, so a test can build books in states the program
// itself would refuse.
class VoucherBooksTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The tests' dates mostly fall in 2024, the fiscal year set here.
        gFiscalYear = 2024;
    }

    static void addAccount(const QString &kod)
    {
        // A failed assertion here ends only this helper, since gtest fatal assertions return from
        // the function they are in; the calling test goes on but is marked failed.
        ASSERT_TRUE(TryAddNew(gHesplanRs));
        WriteField(gHesplanRs, QStringLiteral("kod"), kod);
        WriteField(gHesplanRs, QStringLiteral("isim"), QStringLiteral("HESAP ") + kod);
        ASSERT_TRUE(TryUpdate(gHesplanRs));
    }

    // The defaults give a type-3 header with no journal number, zero totals and work number 0;
    // amounts are texts that Currency::fromText must accept, since its result is dereferenced.
    static void addHeader(int32_t fisno, QDate date, uint8_t type = 3, int32_t yevno = 0,
                          const QString &borc = QStringLiteral("0"),
                          const QString &alacak = QStringLiteral("0"), int32_t yenino = 0)
    {
        ASSERT_TRUE(TryAddNew(gFisgenRs));
        WriteField(gFisgenRs, QStringLiteral("fisno"), FieldValue(fisno));
        WriteField(gFisgenRs, QStringLiteral("fistip"), FieldValue::byte(type));
        WriteField(gFisgenRs, QStringLiteral("tarih"), FieldValue(date));
        WriteField(gFisgenRs, QStringLiteral("yevno"), FieldValue(yevno));
        // A copy carries over the description "FİŞ n", as in "FİŞ 4" after copying voucher 4.
        WriteField(gFisgenRs, QStringLiteral("ack"), QStringLiteral("FİŞ %1").arg(fisno));
        WriteField(gFisgenRs, QStringLiteral("borc"), FieldValue(*Currency::fromText(borc)));
        WriteField(gFisgenRs, QStringLiteral("alacak"), FieldValue(*Currency::fromText(alacak)));
        WriteField(gFisgenRs, QStringLiteral("yenino"), FieldValue(yenino));
        ASSERT_TRUE(TryUpdate(gFisgenRs));
    }

    // ba 0 is debit and 1 is credit, as addVoucher uses them; each line gets its own reference
    // from NewLineReference, order number 1 and a fixed description.
    static void addLine(int32_t fisno, const QString &kod, uint8_t ba, const QString &tutar,
                        double mik = 0, int32_t yenino = 0)
    {
        ASSERT_TRUE(TryAddNew(gFistraRs));
        WriteField(gFistraRs, QStringLiteral("kod"), kod);
        WriteField(gFistraRs, QStringLiteral("fisno"), FieldValue(fisno));
        WriteField(gFistraRs, QStringLiteral("ba"), FieldValue::byte(ba));
        WriteField(gFistraRs, QStringLiteral("tutar"), FieldValue(*Currency::fromText(tutar)));
        WriteField(gFistraRs, QStringLiteral("mik"), FieldValue(mik));
        WriteField(gFistraRs, QStringLiteral("sira"), FieldValue::integer(1));
        WriteField(gFistraRs, QStringLiteral("aciklama"), QStringLiteral("satır"));
        WriteField(gFistraRs, QStringLiteral("refer"), NewLineReference());
        WriteField(gFistraRs, QStringLiteral("yenino"), FieldValue(yenino));
        ASSERT_TRUE(TryUpdate(gFistraRs));
    }

    // A balanced voucher: debit on 100, credit on 320.
    static void addVoucher(int32_t fisno, QDate date, uint8_t type = 3, const QString &amount = QStringLiteral("10"),
                           int32_t yevno = 0)
    {
        // Both header totals equal the amount, matching the one debit and one credit line.
        addHeader(fisno, date, type, yevno, amount, amount);
        addLine(fisno, QStringLiteral("100"), 0, amount);
        addLine(fisno, QStringLiteral("320"), 1, amount);
    }

    // Opens the query and, for each row, joins the listed fields with one space: currency with two
    // decimals, dates as ISO text, everything else as text; a header row may read "1 2024-01-10 3
    // 1 10.00". It stops early if moving to the next row fails.
    static QStringList rows(const QString &sql, const QStringList &fields)
    {
        QStringList out;
        RecordsetHandle r;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, r, sql)) << sql.toStdString();
        while (!IsEof(r)) {
            QStringList cells;
            for (const QString &f : fields) {
                const FieldValue v = ReadField(r, f);
                cells << (v.kind() == FieldValue::Kind::Currency ? v.toCurrency().toText(2)
                          : v.kind() == FieldValue::Kind::Date   ? v.toDate().toString(Qt::ISODate)
                                                                 : v.toText());
            }
            out << cells.join(QLatin1Char(' '));
            if (!TryMoveNext(r))
                break;
        }
        return out;
    }

    // "fisno tip tarih yevno borc alacak yenino" of every header.
    static QStringList headers()
    {
        return rows(QStringLiteral("SELECT * FROM fisgen ORDER BY fisno, rowid"),
                    {QStringLiteral("fisno"), QStringLiteral("fistip"), QStringLiteral("tarih"),
                     QStringLiteral("yevno"), QStringLiteral("borc"), QStringLiteral("alacak"),
                     QStringLiteral("yenino")});
    }
    // "fisno kod ba tutar yenino" of every line, in stored order.
    static QStringList lines()
    {
        return rows(QStringLiteral("SELECT * FROM fistra ORDER BY rowid"),
                    {QStringLiteral("fisno"), QStringLiteral("kod"), QStringLiteral("ba"),
                     QStringLiteral("tutar"), QStringLiteral("yenino")});
    }

    // Tests take it before and after an operation; equal texts mean nothing in the company
    // database was written.
    static QString snapshot() { return DatabaseSnapshot(*gDatabase); }

    // The shipped colour theme and pictures, for pictures of windows.
    static void useThemeLook()
    {
        ASSERT_TRUE(LoadColorScheme());
        gThemePictures = true;
    }
};
