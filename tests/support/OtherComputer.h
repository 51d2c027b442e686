// Another computer on the same company file, for the reads of one
// committed state: a second connection that commits a given piece of work
// when the nth statement of the program's connection has finished, or
// after every statement, through db::testing::setStatementDone. No race:
// the commit lands exactly between two statements of the read. With
// tableReads, a table cursor's reads (a seek, a move's batch) count as
// statements too.
//
// While the program holds the file for a read (Database::beginLockedRead)
// the other computer's commit cannot land: a real one would wait for the
// lock, up to its busy timeout. Here both run in one thread, so it waits
// only a moment, gives up as a writer whose wait ran out (its work rolled
// back, nothing written) and counts it (blocked()).
#pragma once

#include "core/CompanyDatabase.h"
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <initializer_list>
#include <memory>

class OtherComputer {
public:
    // A piece of work on the second connection, inside its transaction.
    using Work = std::function<bool(db::Database &)>;

    OtherComputer() : OtherComputer(gDatabase->path()) {}
    explicit OtherComputer(const QString &path) : m_db(db::Database::open(path))
    {
        if (m_db)
            sqlite3_busy_timeout(m_db->handle(), kWaitMs);
    }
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
    // The commit itself, also from inside a statement hook. A commit that
    // fails (the file held by the program) is rolled back: nothing stays
    // open on the other computer.
    bool commitNow(const Work &work)
    {
        if (!m_db->beginTransaction())
            return false;
        if (!work(*m_db) || !m_db->commit()) {
            m_db->rollback();
            return false;
        }
        return true;
    }

    // Commits work once, after the nth statement from now.
    void commitAfterStatement(int n, Work work, bool tableReads = false)
    {
        reset();
        db::testing::setStatementDone(
            [this, n, work = std::move(work)] {
                if (++m_statements == n)
                    m_fired = commitFromHook(work);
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
                m_fired = commitFromHook(work) || m_fired;
            },
            tableReads);
    }
    // Commits after every statement: work, then undo, then work again...
    // (a commit the program's read lock kept out is made at the next turn).
    void commitAlternatelyAfterEveryStatement(Work work, Work undo)
    {
        reset();
        db::testing::setStatementDone([this, work = std::move(work), undo = std::move(undo)] {
            ++m_statements;
            if (commitFromHook(m_commits % 2 ? undo : work))
                m_fired = true;
        });
    }
    void stop() { db::testing::setStatementDone({}); }
    // Statements of the program's connection since the last commitAfter... call.
    int statements() const { return m_statements; }
    // Whether a commit was made since the last commitAfter... call.
    bool fired() const { return m_fired; }
    // Commits made, and commits kept out by the program's read lock,
    // since the last commitAfter... call.
    int commits() const { return m_commits; }
    int blocked() const { return m_blocked; }

private:
    // The program is idle in its event loop before the read starts, so no
    // cursor of an earlier action holds a statement.
    void reset()
    {
        QCoreApplication::sendPostedEvents();
        m_statements = 0;
        m_commits = 0;
        m_blocked = 0;
        m_fired = false;
    }
    // A commit from a statement hook: true when it landed. Kept out by
    // the program's read lock it counts as blocked; any other failure
    // fails the test.
    bool commitFromHook(const Work &work)
    {
        const bool locked = db::testing::readLockHeld();
        if (commitNow(work)) {
            EXPECT_FALSE(locked) << "a commit landed under the program's read lock";
            ++m_commits;
            return true;
        }
        if (locked)
            ++m_blocked;
        else
            ADD_FAILURE() << "the other computer could not commit: "
                          << m_db->lastError().toStdString();
        return false;
    }

    static constexpr int kWaitMs = 20; // the other computer's wait for a lock

    std::shared_ptr<db::Database> m_db;
    int m_statements = 0;
    int m_commits = 0;
    int m_blocked = 0;
    bool m_fired = false;
};
