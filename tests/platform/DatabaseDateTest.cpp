// Dates stored as text are read back as the dates and times they spell:
// the usual "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss" forms, and impossible
// or malformed texts read as no date, as the format parser reads them.
#include "platform/Database.h"

#include "support/ZTest.h"

using namespace Qt::StringLiterals;

class DatabaseDateTest : public ZTest {};

TEST_F(DatabaseDateTest, DateTextsReadAsTheDatesTheySpell)
{
    auto database = db::Database::create(dataDir() + u"lomb.dat"_s);
    ASSERT_TRUE(database);
    db::TableDef t{u"gun"_s,
                   {db::FieldDef{u"no"_s, db::FieldType::Long}, db::FieldDef{u"tarih"_s, db::FieldType::Date}},
                   {}};
    ASSERT_TRUE(database->appendTable(t));
    const struct {
        const char *text;
        // Fractional seconds are dropped, an impossible time such as 25:00:00 keeps the date at
        // midnight, and a "T" reads like a space; an impossible or malformed date gives no date at
        // all.
        QDateTime expected; // invalid: no date
    } cases[] = {
        {"2003-05-01", QDateTime(QDate(2003, 5, 1), QTime(0, 0), Qt::UTC)},
        {"2024-02-29", QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC)},
        {"1899-12-30", QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)},
        {"2003-05-01 13:45:09", QDateTime(QDate(2003, 5, 1), QTime(13, 45, 9), Qt::UTC)},
        {"2003-05-01 23:59:59.250", QDateTime(QDate(2003, 5, 1), QTime(23, 59, 59), Qt::UTC)},
        {"2003-05-01 25:00:00", QDateTime(QDate(2003, 5, 1), QTime(0, 0), Qt::UTC)},
        {"2003-05-01T08:30:00", QDateTime(QDate(2003, 5, 1), QTime(8, 30), Qt::UTC)},
        {"2023-02-29", QDateTime()},
        {"2003-13-01", QDateTime()},
        {"2003-00-10", QDateTime()},
        {"2003/05/01", QDateTime()},
        {"2003-0a-01", QDateTime()},
        {"2003-05", QDateTime()},
        {"", QDateTime()},
    };
    int no = 0;
    for (const auto &c : cases)
        ASSERT_TRUE(database->execute(u"INSERT INTO gun (no, tarih) VALUES (?1, ?2)"_s,
                                      {FieldValue(int32_t(++no)), QString::fromLatin1(c.text)}));
    // Ordering by no returns the rows in the order of cases, so the loop below pairs each row with
    // its case.
    auto q = database->openQuery(u"SELECT no, tarih FROM gun ORDER BY no"_s);
    ASSERT_TRUE(q);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(q->hasCurrent());
        const FieldValue v = q->field(u"tarih"_s);
        if (c.expected.isValid())
            EXPECT_EQ(v.toDateTime(), c.expected);
        else
            EXPECT_FALSE(v.toDateTime().isValid());
        // Advance to the next row, which belongs to the next case.
        q->moveNext();
    }
}
