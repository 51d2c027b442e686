// The inflation account plan; see the header.
#include "inflation/InflationPlan.h"

#include "core/CompanyDatabase.h"
#include "core/HeldMessages.h"
#include "core/RecordAccess.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString kReflection698 = QStringLiteral("698");
const QString kReflection697 = QStringLiteral("697");

// The main account of a code: its first three characters.
QString mainOf(const QString &code) { return code.left(3); }

bool contains(const std::vector<QString> &list, const QString &value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Empties enfhes and stores rows numbered from 1 in their order, in the
// caller's transaction; a code met again is left out (one row per
// account).
bool replacePlan(const std::vector<PlanRow> &rows, int *stored)
{
    if (!TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM enfhes")))
        return false;
    int32_t no = 0;
    for (const PlanRow &r : rows) {
        if (!TryExecuteSql(gDatabase,
                           QStringLiteral("INSERT INTO enfhes (kod, ykod, no) VALUES (?1, ?2, ?3) "
                                          "ON CONFLICT(kod) DO NOTHING"),
                           {r.kod, r.ykod, FieldValue(no + 1)}))
            return false;
        ++no;
    }
    if (stored)
        *stored = no;
    return true;
}

PlanOutcome commitPlan(const std::vector<PlanRow> &rows, int *stored)
{
    Transaction work(gDatabase);
    if (!work.isActive() || !replacePlan(rows, stored) || !work.commit())
        return PlanOutcome::WriteFailed;
    return PlanOutcome::Done;
}

} // namespace

const std::vector<QString> &Reflection698MainAccounts()
{
    static const std::vector<QString> accounts = [] {
        std::vector<QString> v;
        for (int code : {110, 150, 151, 152, 153, 157, 158, 159, 180, 240, 241, 242, 244, 245, 247,
                         248, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262, 263,
                         264, 267, 268, 269, 271, 272, 277, 278, 280, 291, 294, 340, 349, 380, 440,
                         480, 500, 502, 503, 520, 521, 526, 540, 541, 542, 548, 549, 570, 580})
            v.push_back(QString::number(code));
        return v;
    }();
    return accounts;
}

const std::vector<QString> &Reflection697MainAccounts()
{
    static const std::vector<QString> accounts{QStringLiteral("170"), QStringLiteral("171"),
                                               QStringLiteral("350"), QStringLiteral("351")};
    return accounts;
}

std::vector<PlanRow> DefaultPlanRows()
{
    std::vector<PlanRow> rows;
    for (const QString &m : Reflection698MainAccounts()) {
        rows.push_back({m, kReflection698, 0});
        if (m == QStringLiteral("580"))
            rows.push_back({QStringLiteral("590"), kReflection698, 0});
    }
    for (const QString &m : Reflection697MainAccounts())
        rows.push_back({m, kReflection697, 0});
    return rows;
}

QString OpeningPlanGroupOf(const QString &code)
{
    const QString m = mainOf(code);
    if (m.size() != 3)
        return {};
    if (contains(Reflection698MainAccounts(), m) || m == QStringLiteral("302"))
        return kReflection698;
    if (contains(Reflection697MainAccounts(), m))
        return kReflection697;
    return {};
}

// One statement in the order of the code index, with the names: a walk
// of the table reads it in batches and the names by a look-up each,
// between which another computer may commit.
bool ReadPlanRows(std::vector<PlanRow> &rows, std::vector<std::optional<QString>> *names)
{
    rows.clear();
    if (names)
        names->clear();
    QueryDefHandle query;
    RecordsetHandle r;
    if (!TryCreateQueryDef(query, gDatabase,
                           QStringLiteral("SELECT e.kod AS kod, e.ykod AS ykod, e.no AS no, "
                                          "h.isim AS isim, h.kod IS NOT NULL AS found, "
                                          "y.isim AS yisim, y.kod IS NOT NULL AS yfound FROM enfhes e "
                                          "LEFT JOIN hesplan h ON h.kod = e.kod "
                                          "LEFT JOIN hesplan y ON y.kod = e.ykod "
                                          "ORDER BY e.kod, e.rowid"),
                           {}, {{QStringLiteral("no"), db::FieldType::Long}})
        || !TryOpenQueryRecordset(query, r))
        return false;
    std::vector<PlanRow> read;
    std::vector<std::optional<QString>> named;
    auto name = [&r](const char *found, const char *field) -> std::optional<QString> {
        if (ReadField(r, QString::fromLatin1(found)).toLong() == 0)
            return std::nullopt;
        return ReadField(r, QString::fromLatin1(field)).toText();
    };
    while (!IsEof(r)) {
        read.push_back({ReadField(r, QStringLiteral("kod")).toText(),
                        ReadField(r, QStringLiteral("ykod")).toText(),
                        ReadField(r, QStringLiteral("no")).toLong()});
        named.push_back(name("found", "isim"));
        named.push_back(name("yfound", "yisim"));
        if (!TryMoveNext(r))
            break;
    }
    if (LastMoveFailed(r))
        return false;
    rows = std::move(read);
    if (names)
        *names = std::move(named);
    return true;
}

PlanOutcome WriteDefaultPlan() { return commitPlan(DefaultPlanRows(), nullptr); }

bool OpeningReflectionAccount(QString &account)
{
    account = kReflection698;
    QueryDefHandle def;
    RecordsetHandle rs;
    // The range lets the code index find the prefix; the bound prefix test
    // states it.
    const bool found = OpenSqlRecordset(
        gDatabase, def, rs,
        QStringLiteral("SELECT kod FROM hesplan WHERE kod >= ?1 AND kod < ?2 AND substr(kod, 1, 3) = ?1 "
                       "ORDER BY length(kod) DESC, kod DESC LIMIT 1"),
        {kReflection698, QStringLiteral("699")});
    if (found) {
        account = ReadField(rs, QStringLiteral("kod")).toText();
        return true;
    }
    return rs != nullptr; // an empty answer is no failure
}

namespace {

// The opening codes and the reflection account, read once; false when a
// statement could not be read (told).
bool readOpeningPlan(QString &reflection, QStringList &codes)
{
    codes.clear();
    if (!OpeningReflectionAccount(reflection))
        return false;

    // Every line of every opening voucher: the few opening headers first,
    // their lines by voucher number (CROSS JOIN keeps that order of the
    // loops; taken the other way round the engine walks every line by
    // code).
    QueryDefHandle def;
    RecordsetHandle rs;
    const bool any = OpenSqlRecordset(
        gDatabase, def, rs,
        QStringLiteral("SELECT fistra.kod AS kod FROM fisgen CROSS JOIN fistra "
                       "ON fistra.fisno = fisgen.fisno WHERE fisgen.fistip = ?1"),
        {FieldValue::byte(0)});
    if (!any && rs == nullptr)
        return false;
    if (any) {
        do {
            codes.append(ReadField(rs, QStringLiteral("kod")).toText());
        } while (TryMoveNext(rs));
        if (LastMoveFailed(rs))
            return false;
    }
    return true;
}

} // namespace

PlanOutcome WriteOpeningVoucherPlan(int *rowCount)
{
    if (rowCount)
        *rowCount = 0;
    // The chart and the lines are two statements: they are read as one
    // committed state, again when another computer committed in between.
    QString reflection;
    QStringList codes;
    {
        HeldMessages held;
        const StateRead read = ReadOneState(gDatabase, [&] {
            held.drop();
            return readOpeningPlan(reflection, codes);
        });
        if (read == StateRead::ReadFailed || read == StateRead::Changing) {
            held.drop();
            held.show();
            ReportStateRead(read);
        }
        if (read != StateRead::Done)
            return PlanOutcome::QueryFailed;
    }
    // Each account once, in code order.
    codes.sort();
    codes.removeDuplicates();
    std::vector<PlanRow> rows;
    for (const QString &kod : codes) {
        const QString group = OpeningPlanGroupOf(kod);
        if (group == kReflection698)
            rows.push_back({kod, reflection, 0});
        else if (!group.isEmpty())
            rows.push_back({kod, kReflection697, 0});
    }
    return commitPlan(rows, rowCount);
}

bool SavePlanRow(int32_t no, const QString &kod, const QString &ykod, int32_t &storedNo)
{
    RecordsetHandle &c = gEnfhesRs;
    const bool found = no != 0 && SeekEqual(c, QStringLiteral("no"), FieldValue(no));
    if (found) {
        if (!TryEdit(c))
            return false;
    } else if ((no != 0 && LastMoveFailed(c)) || !TryAddNew(c)) {
        return false;
    }
    WriteField(c, QStringLiteral("kod"), kod);
    WriteField(c, QStringLiteral("ykod"), ykod);
    if (!TryUpdate(c))
        return false;
    // The record's number, read back by its unique code.
    storedNo = SeekEqual(c, QStringLiteral("kod"), kod) ? ReadField(c, QStringLiteral("no")).toLong() : 0;
    return true;
}

bool DeletePlanRow(int32_t no)
{
    return no != 0 && SeekEqual(gEnfhesRs, QStringLiteral("no"), FieldValue(no)) && TryDelete(gEnfhesRs);
}
