// A small company for the book builders: a chart of main, group and
// detail accounts and nine vouchers (an opening and a purchase before the
// range, then a sale, a purchase, a cost, a zero voucher, a payment, a
// bank sale and a reflection), fed to a builder the way its host would,
// and the books read back as text for the golden files.
#pragma once

#include "books/JournalBook.h"
#include "books/LedgerBook.h"

#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "printing/PrintSettings.h"
#include "support/ZTest.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <ostream>
#include <vector>

// Amounts in failure messages as their text.
inline void PrintTo(const Currency &c, std::ostream *os)
{
    *os << c.toText().toStdString();
}

// One voucher line as the fixture keeps it. Lines with the same fisno make one voucher; the feed
// helpers give amount to the side that debit picks and an empty Currency to the other; before is
// passed to YevmiyeEkle or KebirEkle, and yno goes to yevYno or KebYno.
struct FixtureLine {
    int32_t fisno;
    int32_t yno;
    uint8_t type;
    QDate date;
    QString kod;
    bool debit;
    Currency amount;
    QString ack;
    bool before; // before the range
};

class BookTest : public ZTest {
protected:
    // The globals are set and the company folder under dataDir() is made before
    // OpenCompanyDatabase is called. The page length of 20 is for the books built here; a derived
    // fixture can set its own before it builds.
    void SetUp() override
    {
        ZTest::SetUp();
        gProgramPath = programDir();
        gDataPath = dataDir();
        gCompanyCode = QStringLiteral("TEST");
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
        gPrintLinesPerPage = 20;
        // Each row is kod, isim, yisim, alt. A detail account's alt is its main account's code,
        // such as "100" for "100-01"; a main account's alt is empty. "500" and "621" have no
        // details, so vouchers post to them directly.
        const struct {
            const char16_t *kod, *isim, *yisim, *alt;
        } chart[] = {
            {u"100", u"KASA", u"CASH", u""},
            {u"100-01", u"MERKEZ KASA", u"MAIN CASH", u"100"},
            {u"102", u"BANKALAR", u"BANKS", u""},
            {u"102-01", u"AKBANK", u"AKBANK", u"102"},
            {u"153", u"TİCARİ MALLAR", u"GOODS", u""},
            {u"153-01", u"GIDA ÜRÜNLERİ", u"FOOD", u"153"},
            {u"191", u"İNDİRİLECEK KDV", u"VAT RECEIVABLE", u""},
            {u"191-01", u"KDV %18", u"VAT 18", u"191"},
            {u"320", u"SATICILAR", u"SUPPLIERS", u""},
            {u"320-01", u"ALİ'NİN DÜKKANI", u"ALI'S SHOP", u"320"},
            {u"391", u"HESAPLANAN KDV", u"VAT PAYABLE", u""},
            {u"391-01", u"KDV %18", u"VAT 18", u"391"},
            {u"500", u"SERMAYE", u"CAPITAL", u""},
            {u"600", u"YURT İÇİ SATIŞLAR", u"DOMESTIC SALES", u""},
            {u"600-01", u"PERAKENDE", u"RETAIL", u"600"},
            {u"600-02", u"TOPTAN", u"WHOLESALE", u"600"},
            {u"621", u"SATILAN TİCARİ MALLAR MALİYETİ", u"COST OF GOODS SOLD", u""},
        };
        // The rows are added in array order, so each main account is stored before its details.
        for (const auto &a : chart)
            addAccount(QString::fromUtf16(a.kod), QString::fromUtf16(a.isim),
                       QString::fromUtf16(a.yisim), QString::fromUtf16(a.alt));
    }

    // Adds one chart row with TryAddNew, WriteField and TryUpdate. A failed ASSERT here leaves
    // only this helper, so SetUp's loop goes on to the next account.
    void addAccount(const QString &kod, const QString &isim, const QString &yisim = {},
                    const QString &alt = {})
    {
        ASSERT_TRUE(TryAddNew(gHesplanRs));
        WriteField(gHesplanRs, QStringLiteral("kod"), kod);
        WriteField(gHesplanRs, QStringLiteral("isim"), isim);
        WriteField(gHesplanRs, QStringLiteral("yisim"), yisim);
        WriteField(gHesplanRs, QStringLiteral("alt"), alt);
        ASSERT_TRUE(TryUpdate(gHesplanRs));
    }

    // Turns an amount literal such as "50" into a Currency through Currency::fromText.
    static Currency tl(const char *text) { return *Currency::fromText(QString::fromLatin1(text)); }

    // The vouchers in journal order: date, journal number, type, voucher
    // number, debit side first, code.
    static std::vector<FixtureLine> vouchers()
    {
        // All dates fall in 2005. The lines marked before are dated January; the rest run from
        // February to March.
        auto d = [](int m, int day) { return QDate(2005, m, day); };
        // before defaults to false, so only the lines of vouchers 1 and 2 pass true.
        auto L = [](int32_t fisno, int32_t yno, uint8_t type, QDate date, const char *kod, bool debit,
                    const char *amount, const char *ack, bool before = false) {
            return FixtureLine{fisno, yno, type, date, QString::fromUtf8(kod), debit,
                               *Currency::fromText(QString::fromLatin1(amount)),
                               QString::fromUtf8(ack), before};
        };
        // Each voucher balances. Voucher 3 debits 5900 against 900 + 5000. Voucher 8 debits 11800
        // against 1800 + 6000 + 4000. Voucher 6 is zero on both sides, and voucher 9 carries cents
        // (1234.56).
        return {
            L(1, 1, 0, d(1, 1), "100-01", true, "10000", "Açılış", true),
            L(1, 1, 0, d(1, 1), "102-01", true, "25000", "Açılış", true),
            L(1, 1, 0, d(1, 1), "500", false, "35000", "Açılış", true),
            L(2, 2, 3, d(1, 20), "153-01", true, "4000", "Mal alışı", true),
            L(2, 2, 3, d(1, 20), "320-01", false, "4000", "Mal alışı", true),
            L(3, 3, 1, d(2, 1), "100-01", true, "5900", "Peşin satış"),
            L(3, 3, 1, d(2, 1), "391-01", false, "900", "Peşin satış KDV"),
            L(3, 3, 1, d(2, 1), "600-01", false, "5000", "Peşin satış"),
            L(4, 4, 3, d(2, 5), "153-01", true, "2000", "Fatura 112"),
            L(4, 4, 3, d(2, 5), "191-01", true, "360", "Fatura 112 KDV"),
            L(4, 4, 3, d(2, 5), "320-01", false, "2360", "Fatura 112"),
            L(5, 5, 3, d(2, 28), "621", true, "3000", "Satılan malın maliyeti"),
            L(5, 5, 3, d(2, 28), "153-01", false, "3000", "Satılan malın maliyeti"),
            L(6, 6, 3, d(3, 1), "102-01", true, "0", "Sıfır fiş"),
            L(6, 6, 3, d(3, 1), "100-01", false, "0", "Sıfır fiş"),
            L(7, 7, 2, d(3, 10), "320-01", true, "2360", "Ödeme"),
            L(7, 7, 2, d(3, 10), "100-01", false, "2360", "Ödeme"),
            L(8, 8, 3, d(3, 15), "102-01", true, "11800", "Toptan satış"),
            L(8, 8, 3, d(3, 15), "391-01", false, "1800", "Toptan satış KDV"),
            L(8, 8, 3, d(3, 15), "600-01", false, "6000", "Toptan satış"),
            L(8, 8, 3, d(3, 15), "600-02", false, "4000", "Toptan satış"),
            L(9, 9, 4, d(3, 31), "621", true, "1234.56", "Yansıtma"),
            L(9, 9, 4, d(3, 31), "600-02", false, "1234.56", "Yansıtma"),
        };
    }

    // Sets every field of the line and then commits it with YevmiyeEkle. A debit line gets an
    // empty credit and a credit line an empty debit.
    static void feed(JournalBook &book, const FixtureLine &l)
    {
        book.yevYno(l.yno);
        book.yevFtip(l.type);
        book.yevFisNo(l.fisno);
        book.yevKod(l.kod);
        book.yevTar(l.date);
        book.yevAck(l.ack);
        book.yevBrc(l.debit ? l.amount : Currency());
        book.yevAla(l.debit ? Currency() : l.amount);
        book.YevmiyeEkle(l.before);
    }
    // Feeds the ledger the same way: the setters fill the line and KebirEkle adds it, with before
    // marking a line that lies before the range.
    static void feed(LedgerBook &book, const FixtureLine &l)
    {
        book.KebTar(l.date);
        book.KebFis(l.fisno);
        book.KebYno(l.yno);
        book.KebAck(l.ack);
        book.KebKod(l.kod);
        book.KebBrc(l.debit ? l.amount : Currency());
        book.KebAla(l.debit ? Currency() : l.amount);
        book.KebirEkle(l.before);
    }

    // YevmiyeRapor opens the book with the ana, grup and yaban flags. The lines are fed in the
    // order given, and yevmiyeBitti closes the book. If the open fails, the ASSERT returns before
    // any line is fed.
    static void buildJournal(JournalBook &book, bool ana, bool grup,
                             const std::vector<FixtureLine> &lines, bool yaban = false)
    {
        ASSERT_TRUE(book.YevmiyeRapor(ana, grup, yaban));
        for (const FixtureLine &l : lines)
            feed(book, l);
        book.yevmiyeBitti();
        ASSERT_FALSE(book.failed());
    }

    // The ledger's order: main account, then date, voucher and code.
    static std::vector<FixtureLine> ledgerOrder(std::vector<FixtureLine> lines)
    {
        // stable_sort keeps vouchers() order among equal keys. The main account is the first three
        // characters of kod. For example, voucher 8's 600-01 and 600-02 share a date and voucher,
        // so kod puts 600-01 first. Voucher 9's 600-02, dated 31 March, follows them, and the 621
        // lines come after every 600 line.
        std::stable_sort(lines.begin(), lines.end(), [](const FixtureLine &a, const FixtureLine &b) {
            if (a.kod.left(3) != b.kod.left(3))
                return a.kod.left(3) < b.kod.left(3);
            if (a.date != b.date)
                return a.date < b.date;
            if (a.fisno != b.fisno)
                return a.fisno < b.fisno;
            return a.kod < b.kod;
        });
        return lines;
    }

    static void buildLedger(LedgerBook &book, bool ay, bool yeni, const std::vector<FixtureLine> &lines,
                            bool yaban = false)
    {
        ASSERT_TRUE(book.KebirRapor(ay, yeni, yaban));
        for (const FixtureLine &l : lines)
            feed(book, l);
        book.KebirBitti();
        ASSERT_FALSE(book.failed());
    }

    // The book as the view and the printing read it, one book line a line.
    static QString journalText(const JournalBook &book)
    {
        QString out;
        const char *keys[] = {"shf", "tip", "dtip", "yno", "kod", "ad", "ack", "brc", "ala"};
        // The book's lines are numbered from 1 to ListCount inclusive.
        for (int32_t no = 1; no <= book.ListCount(); ++no) {
            QStringList fields;
            for (const char *k : keys)
                fields << book.GetYevData(no, QString::fromLatin1(k));
            // Each book line becomes one text line, with its fields in the key order joined by
            // '|'.
            out += fields.join(u'|') + u'\n';
        }
        return out;
    }
    static QString ledgerText(const LedgerBook &book)
    {
        QString out;
        // Each key, "?" included, is passed to GetKebData as written.
        const char *keys[] = {"shf", "tip", "tar", "fno", "yno", "kod", "ack", "brc", "ala", "?", "bak"};
        for (int32_t no = 1; no <= book.ListCount(); ++no) {
            QStringList fields;
            for (const char *k : keys)
                fields << book.GetKebData(no, QString::fromLatin1(k));
            out += fields.join(u'|') + u'\n';
        }
        return out;
    }

    // The golden file tests/books/golden/<name>.txt; with
    // ZIDURARA_REGEN_GOLDEN=1 it is first written from text.
    static QString golden(const QString &name, const QString &text)
    {
        // ZIDURARA_TEST_DIR is a compile-time macro, so the path points into the source tree, not
        // the build folder.
        const QString path = QStringLiteral(ZIDURARA_TEST_DIR "/books/golden/") + name
            + QStringLiteral(".txt");
        // When regenerating, the file is written first and then read back below, so the comparison
        // matches what was just written. If the write can't open the file, the file stays as it
        // was.
        if (qEnvironmentVariable("ZIDURARA_REGEN_GOLDEN") == u"1") {
            QDir().mkpath(QStringLiteral(ZIDURARA_TEST_DIR "/books/golden"));
            QFile out(path);
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                out.write(text.toUtf8());
        }
        QFile in(path);
        // A missing file yields a message that holds the path. Any book text then differs from it,
        // and the failure shows where the file was looked for.
        if (!in.open(QIODevice::ReadOnly))
            return QStringLiteral("(no golden file %1)").arg(path);
        return QString::fromUtf8(in.readAll());
    }
};
