// Another computer that commits between two statements of a read: a
// second connection to the company file whose change is committed when
// the nth statement of the first connection has finished, or after every
// statement. Table-cursor reads (seeks, a move's batch) count as
// statements unless asked otherwise.
#pragma once

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class CommitsBetweenStatements {
public:
    using Change = std::function<bool(db::Database &other)>;

    explicit CommitsBetweenStatements(const QString &path) : m_db(db::Database::open(path)) {}
    ~CommitsBetweenStatements() { stop(); }
    CommitsBetweenStatements(const CommitsBetweenStatements &) = delete;
    CommitsBetweenStatements &operator=(const CommitsBetweenStatements &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    // Commits change in a transaction of its own now.
    bool commit(const Change &change)
    {
        if (!m_db->beginTransaction())
            return false;
        if (!change(*m_db)) {
            m_db->rollback();
            return false;
        }
        return m_db->commit();
    }
    void afterStatement(int n, Change change, bool tableReads = true)
    {
        m_count = 0;
        m_fired = false;
        db::testing::setStatementDone(
            [this, n, change = std::move(change)] {
                if (++m_count == n) {
                    m_fired = true;
                    EXPECT_TRUE(commit(change));
                }
            },
            tableReads);
    }
    void afterEveryStatement(Change change, bool tableReads = true)
    {
        m_count = 0;
        m_fired = false;
        db::testing::setStatementDone(
            [this, change = std::move(change)] {
                ++m_count;
                m_fired = true;
                EXPECT_TRUE(commit(change));
            },
            tableReads);
    }
    void stop() { db::testing::setStatementDone({}); }
    bool fired() const { return m_fired; }
    int statements() const { return m_count; }

private:
    std::shared_ptr<db::Database> m_db;
    int m_count = 0;
    bool m_fired = false;
};
