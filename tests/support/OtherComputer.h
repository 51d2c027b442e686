// Another computer on the same company file, for the reads of one
// committed state: a second connection that commits a given piece of work
// when the nth statement of the program's connection has finished, or
// after every statement, through db::testing::setStatementDone. No race:
// the commit lands exactly between two statements of the read. With
// tableReads, a table cursor's reads (a seek, a move's batch) count as
// statements too.
#pragma once

#include "core/CompanyDatabase.h"
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

class OtherComputer {
public:
    // A piece of work on the second connection, inside its transaction.
    using Work = std::function<bool(db::Database &)>;

    OtherComputer() : OtherComputer(gDatabase->path()) {}
    explicit OtherComputer(const QString &path) : m_db(db::Database::open(path)) {}
    ~OtherComputer() { stop(); }
    OtherComputer(const OtherComputer &) = delete;
    OtherComputer &operator=(const OtherComputer &) = delete;

    bool isOpen() const { return m_db != nullptr; }

    // One line of a voucher the other computer posts: code, side (0
    // debit), amount as stored (ten-thousandths).
    struct Line {
        const char16_t *kod;
        int ba;
        int64_t tutar;
    };
    // Posts voucher fisno of type fistip dated isoDate ("2024-03-05") with
    // its lines, their references X1, X2, ...; for use inside a Work.
    static bool postVoucher(db::Database &d, int32_t fisno, int fistip, const QString &isoDate,
                            std::initializer_list<Line> lines)
    {
        if (!d.execute(QStringLiteral("INSERT INTO fisgen (fisno, fistip, tarih) VALUES (?1, ?2, ?3)"),
                       {FieldValue(fisno), FieldValue::byte(uint8_t(fistip)), isoDate}))
            return false;
        int n = 0;
        for (const Line &l : lines)
            if (!d.execute(QStringLiteral("INSERT INTO fistra (kod, fisno, ba, tutar, refer) "
                                          "VALUES (?1, ?2, ?3, ?4, ?5)"),
                           {QString::fromUtf16(l.kod), FieldValue(fisno), FieldValue::byte(uint8_t(l.ba)),
                            Currency::fromRaw(l.tutar), QStringLiteral("X%1").arg(++n)}))
                return false;
        return true;
    }

    // Commits work now, in a transaction of its own. The program has been
    // back in its event loop meanwhile, as between any two user actions,
    // so its cursors hold no statement that would keep the commit waiting.
    bool commit(const Work &work)
    {
        QCoreApplication::sendPostedEvents();
        return commitNow(work);
    }
    // The commit itself, also from inside a statement hook.
    bool commitNow(const Work &work)
    {
        if (!m_db->beginTransaction())
            return false;
        if (!work(*m_db)) {
            m_db->rollback();
            return false;
        }
        return m_db->commit();
    }

    // Commits work once, after the nth statement from now.
    void commitAfterStatement(int n, Work work, bool tableReads = false)
    {
        reset();
        db::testing::setStatementDone(
            [this, n, work = std::move(work)] {
                if (++m_statements == n) {
                    m_fired = true;
                    EXPECT_TRUE(commitNow(work));
                }
            },
            tableReads);
    }
    // Commits work after every statement.
    void commitAfterEveryStatement(Work work, bool tableReads = false)
    {
        reset();
        db::testing::setStatementDone(
            [this, work = std::move(work)] {
                ++m_statements;
                m_fired = true;
                EXPECT_TRUE(commitNow(work));
            },
            tableReads);
    }
    // Commits after every statement: work, then undo, then work again...
    void commitAlternatelyAfterEveryStatement(Work work, Work undo)
    {
        reset();
        db::testing::setStatementDone([this, work = std::move(work), undo = std::move(undo)] {
            m_fired = true;
            EXPECT_TRUE(commitNow(++m_statements % 2 ? work : undo));
        });
    }
    void stop() { db::testing::setStatementDone({}); }
    // Statements of the program's connection since the last commitAfter... call.
    int statements() const { return m_statements; }
    // Whether a commit was made since the last commitAfter... call.
    bool fired() const { return m_fired; }

private:
    // The program is idle in its event loop before the read starts, so no
    // cursor of an earlier action holds a statement.
    void reset()
    {
        QCoreApplication::sendPostedEvents();
        m_statements = 0;
        m_fired = false;
    }

    std::shared_ptr<db::Database> m_db;
    int m_statements = 0;
    bool m_fired = false;
};
