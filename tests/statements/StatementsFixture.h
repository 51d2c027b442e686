// The statements' fixture company: a small chart and the vouchers of a
// first quarter, as the balance sheet, the income statement and the
// reflections meet them. Fiscal year 2024; the chosen month is March.
//
//   1  opening   01.01  100-01 D 50,000            500 C 50,000
//   2  sale      10.03  120-01 D 11,800            600-01 C 10,000, 391 C 1,800
//   3  purchase  12.03  153 D 6,000, 191 D 1,080   320-01 C 7,080
//   4  cost      15.03  621 D 4,000                153 C 4,000
//   5  710       20.03  710-01 D 2,000, 710-02 D 500   100-01 C 2,500
//   6  closing   25.03  600-01 D 777               690 C 777     (type 5: never counted)
//   7  April     05.04  100-01 D 3,000             600-02 C 3,000 (after the month)
//
// Each voucher is written with its header totals and its lines' monthly
// totals, as the program's own writers leave them.
#pragma once

#include "accounts/AccountTotals.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "platform/Currency.h"
#include "shell/ShellFixture.h"
#include "statements/ReflectionRules.h"
#include "support/UnreadableFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <unistd.h>
#include <vector>

class StatementsTest : public CompanyTest {
protected:
    struct Line {
        const char *kod;
        uint8_t ba; // 0 debit, 1 credit
        const char *amount;
    };

    void SetUp() override
    {
        CompanyTest::SetUp();
        gFiscalYear = 2024;
        gChartKind = 0;
        for (const char *kod : {"100", "100-01", "120", "120-01", "151", "152", "153", "191",
                                "320", "320-01", "391", "500", "590", "591", "600", "600-01",
                                "600-02", "621", "690", "691", "692", "710", "710-01", "710-02",
                                "711"})
            addAccount(QString::fromLatin1(kod));
    }

    static void addAccount(const QString &kod)
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase, QStringLiteral("INSERT INTO hesplan (kod, isim) VALUES (?1, ?2)"),
                                  {kod, QStringLiteral("HESAP ") + kod}));
    }

    static Currency amount(const char *text)
    {
        return *Currency::fromText(QString::fromLatin1(text));
    }

    // One voucher with its lines, header totals and monthly totals.
    static void post(int32_t number, uint8_t type, const QDate &date, std::vector<Line> lines)
    {
        Transaction work(gDatabase);
        ASSERT_TRUE(work.isActive());
        Currency debit, credit;
        int16_t sira = 0;
        for (const Line &l : lines) {
            const Currency a = amount(l.amount);
            (l.ba == 0 ? debit : credit) += a;
            ++sira;
            ASSERT_TRUE(TryExecuteSql(
                gDatabase,
                QStringLiteral("INSERT INTO fistra (refer, kod, fisno, ba, tutar, mik, sira, aciklama, oto, yenino) "
                               "VALUES (?1, ?2, ?3, ?4, ?5, 0, ?6, ?7, 255, ?3)"),
                {QStringLiteral("R%1-%2").arg(number).arg(sira), QString::fromLatin1(l.kod),
                 FieldValue(number), FieldValue::byte(l.ba), FieldValue(a), FieldValue::integer(sira),
                 QStringLiteral("fixture")}));
            ASSERT_TRUE(AddToAccountTotals(gDatabase, QString::fromLatin1(l.kod), l.ba, a, date));
        }
        ASSERT_TRUE(TryExecuteSql(
            gDatabase,
            QStringLiteral("INSERT INTO fisgen (fisno, fistip, tarih, yevno, ack, psw, lastuser, borc, alacak, yenino) "
                           "VALUES (?1, ?2, ?3, 0, 'fixture', '', '', ?4, ?5, ?1)"),
            {FieldValue(number), FieldValue::byte(type), FieldValue(date), FieldValue(debit),
             FieldValue(credit)}));
        ASSERT_TRUE(work.commit());
    }

    // The vouchers of the table above.
    static void postQuarter()
    {
        post(1, 0, QDate(2024, 1, 1), {{"100-01", 0, "50000"}, {"500", 1, "50000"}});
        post(2, 3, QDate(2024, 3, 10),
             {{"120-01", 0, "11800"}, {"600-01", 1, "10000"}, {"391", 1, "1800"}});
        post(3, 3, QDate(2024, 3, 12),
             {{"153", 0, "6000"}, {"191", 0, "1080"}, {"320-01", 1, "7080"}});
        post(4, 3, QDate(2024, 3, 15), {{"621", 0, "4000"}, {"153", 1, "4000"}});
        post(5, 2, QDate(2024, 3, 20),
             {{"710-01", 0, "2000"}, {"710-02", 0, "500"}, {"100-01", 1, "2500"}});
        post(6, 5, QDate(2024, 3, 25), {{"600-01", 0, "777"}, {"690", 1, "777"}});
        post(7, 1, QDate(2024, 4, 5), {{"100-01", 0, "3000"}, {"600-02", 1, "3000"}});
    }

    static QDate monthEnd() { return QDate(2024, 3, 31); }

    // The company's connection opened again with a short busy timeout, so
    // that a read of a file another computer holds fails at once.
    static void reopenWithShortBusyTimeout()
    {
        db::testing::setBusyTimeout(50);
        resetCompanySession();
        const CompanyOpenResult opened = OpenCompanyDatabase();
        db::testing::setBusyTimeout(0);
        ASSERT_EQ(opened, CompanyOpenResult::Open);
        gFiscalYear = 2024;
    }

    // The statements of the program's connection that run counts.
    static int statementsOf(const std::function<void()> &run)
    {
        int count = 0;
        db::testing::setStatementDone([&count] { ++count; });
        run();
        db::testing::setStatementDone({});
        return count;
    }

    // The text of a read that failed.
    static QString readFailureText()
    {
        return QStringLiteral("Kayıtlar Okunamadı.\nVeri dosyası başka bir bilgisayarda kullanılıyor "
                              "olabilir; işlem tamamlanamadı.");
    }
    // The messages shown without the one OpenSqlRecordset shows of its own
    // for a query it could not open, before its caller tells the failure.
    static QStringList withoutQueryMessage(QStringList texts)
    {
        texts.removeAll(QStringLiteral("Sql Rapor Yaratılamıyor"));
        return texts;
    }
};

// Another computer holds the file (an exclusive lock) through one
// statement of the program: it takes the lock when the nth statement from
// now has finished (at once for n 0) and lets it go when the next one has finished, which
// found the file held past the busy timeout and failed. A read that meets
// no further statement (the data version read after the last) fails too;
// the lock then goes at the end of the scope.
class FileHeldThroughOneStatement {
public:
    // n 0: held from now. The file is the company's, or the database at
    // path (another company's file the program reads).
    explicit FileHeldThroughOneStatement(int n, const QString &path = QString())
    {
        EXPECT_TRUE(TryOpenDatabase(m_other, path.isEmpty() ? gDatabase->path() : path));
        if (n == 0) {
            m_held = TryExecuteSql(m_other, QStringLiteral("BEGIN EXCLUSIVE"));
            EXPECT_TRUE(m_held);
        }
        db::testing::setStatementDone([this, n] {
            ++m_count;
            if (m_count == n) {
                m_held = TryExecuteSql(m_other, QStringLiteral("BEGIN EXCLUSIVE"));
                EXPECT_TRUE(m_held);
            } else if (m_count == n + 1 && m_held) {
                release();
            }
        });
    }
    ~FileHeldThroughOneStatement()
    {
        db::testing::setStatementDone({});
        release();
        TryCloseDatabase(m_other);
    }
    FileHeldThroughOneStatement(const FileHeldThroughOneStatement &) = delete;
    FileHeldThroughOneStatement &operator=(const FileHeldThroughOneStatement &) = delete;

private:
    void release()
    {
        if (m_held) {
            EXPECT_TRUE(TryExecuteSql(m_other, QStringLiteral("ROLLBACK")));
        }
        m_held = false;
    }

    DatabaseHandle m_other;
    int m_count = 0;
    bool m_held = false;
};

// The forms of a reflection rules file (yansit.dat) that is there and
// cannot be read (the forms of support/UnreadableFile.h), each made for
// the life of a RulesFileUnreadable and undone after it. No read
// permission is the file's mode 000 where that stops the reader; the
// superuser reads such a file, so there the reader is made to fail at the
// open as it would. A read error is a damaged disk: the open succeeds,
// the read fails.
using UnreadableRules = Unreadable;

class RulesFileUnreadable {
public:
    // The rules file must exist (with the rules to read) beforehand; it
    // is there again, as it was, afterwards.
    explicit RulesFileUnreadable(UnreadableRules form) : m_form(form)
    {
        QFile file(ReflectionRulesPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        m_bytes = file.readAll();
        using reflection_testing::ReadFault;
        switch (form) {
        case UnreadableRules::FolderInItsPlace:
            EXPECT_TRUE(QFile::remove(ReflectionRulesPath()));
            EXPECT_TRUE(QDir().mkpath(ReflectionRulesPath()));
            break;
        case UnreadableRules::NoReadPermission:
            EXPECT_TRUE(QFile::setPermissions(ReflectionRulesPath(), QFileDevice::Permissions()));
            if (::geteuid() == 0)
                reflection_testing::setReadFault(ReadFault::Open);
            break;
        case UnreadableRules::ReadError:
            reflection_testing::setReadFault(ReadFault::Read);
            break;
        }
    }
    ~RulesFileUnreadable()
    {
        reflection_testing::setReadFault(reflection_testing::ReadFault::None);
        if (m_form == UnreadableRules::FolderInItsPlace) {
            QDir(ReflectionRulesPath()).removeRecursively();
            QFile file(ReflectionRulesPath());
            EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(m_bytes) == m_bytes.size());
        } else {
            QFile::setPermissions(ReflectionRulesPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    RulesFileUnreadable(const RulesFileUnreadable &) = delete;
    RulesFileUnreadable &operator=(const RulesFileUnreadable &) = delete;

private:
    UnreadableRules m_form;
    QByteArray m_bytes; // the file as it was
};

inline constexpr const auto &kUnreadableRulesForms = kUnreadableForms;
