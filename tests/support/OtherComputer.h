// Another computer on the same company file, for the reads of one
// committed state: a second connection that commits a given piece of work
// when the nth statement of the program's connection has finished, or
// after every statement (then alternately work and undo), through
// db::testing::setStatementDone. No race: the commit lands exactly between
// two statements of the read.
#pragma once

#include "core/CompanyDatabase.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class OtherComputer {
public:
    // A piece of work on the second connection, inside its transaction.
    using Work = std::function<bool(db::Database &)>;

    OtherComputer() : m_db(db::Database::open(gDatabase->path())) {}
    ~OtherComputer() { stop(); }
    OtherComputer(const OtherComputer &) = delete;
    OtherComputer &operator=(const OtherComputer &) = delete;

    bool isOpen() const { return m_db != nullptr; }

    // Commits work once, after the nth statement from now.
    void commitAfterStatement(int n, Work work)
    {
        m_statements = 0;
        db::testing::setStatementDone([this, n, work = std::move(work)] {
            if (++m_statements == n) {
                EXPECT_TRUE(commit(work));
            }
        });
    }
    // Commits after every statement: work, then undo, then work again...
    void commitAfterEveryStatement(Work work, Work undo)
    {
        m_statements = 0;
        db::testing::setStatementDone([this, work = std::move(work), undo = std::move(undo)] {
            EXPECT_TRUE(commit(++m_statements % 2 ? work : undo));
        });
    }
    void stop() { db::testing::setStatementDone({}); }
    // Statements of the program's connection since the last commitAfter... call.
    int statements() const { return m_statements; }

private:
    bool commit(const Work &work)
    {
        if (!m_db->beginTransaction())
            return false;
        if (!work(*m_db)) {
            m_db->rollback();
            return false;
        }
        return m_db->commit();
    }

    std::shared_ptr<db::Database> m_db;
    int m_statements = 0;
};
