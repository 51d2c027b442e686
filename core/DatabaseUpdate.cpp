// The upgrade steps of an older company file and their application; see
// the header.
#include "core/DatabaseUpdate.h"

#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"

namespace {

UpdateField field(const char16_t *table, const char16_t *name, uint8_t type, int16_t size = 0)
{
    return UpdateField{QString::fromUtf16(table), QString::fromUtf16(name), type, size};
}

constexpr uint8_t kByte = 2;
constexpr uint8_t kLong = 4;
constexpr uint8_t kText = 10;

// Adds one field to a stored table. The definition is made by the same
// wrapper that builds new tables, so a code field gets the exact
// comparison a new file gives it; SQLite adds it at the table's end.
bool addStoredField(DatabaseHandle &database, const UpdateField &f)
{
    TableDefHandle table;
    FieldDefHandle def;
    if (!TryCreateTableDef(database, table, f.table)
        || !TryAddField(table, def, f.name, f.typeCode, false, true, 0, f.size))
        return false;
    return database->appendField(f.table, def.def);
}

// Writes the program's version into the first genel row of the file
// open alone in gDatabase, adding the row (and the table of a file that
// never had one) when missing.
bool stampVersion()
{
    if (!gDatabase->tableDef(QStringLiteral("genel")) && !CreateGenelTable())
        return false;
    RecordsetHandle genel;
    if (!TryOpenRecordset(gDatabase, genel, QStringLiteral("genel")))
        return false;
    // A row that cannot be read is not a missing row: no second one.
    const bool found = TryMoveFirst(genel);
    if (!found && LastMoveFailed(genel))
        return false;
    const bool ready = found ? TryEdit(genel) : TryAddNew(genel);
    if (!ready)
        return false;
    WriteField(genel, QStringLiteral("versiyon"), FieldValue::single(kDatabaseVersion));
    const bool ok = TryUpdate(genel);
    TryCloseRecordset(genel);
    return ok;
}

bool reopenSession()
{
    CloseCompanyDatabase();
    return OpenCompanyDatabase() == CompanyOpenResult::Open;
}

} // namespace

const QList<UpdateStep> &DatabaseUpdateSteps()
{
    static const QList<UpdateStep> steps = {
        {2003.2f, QStringLiteral("2003.xx Versiyondan 2003.02 Versiyona Geçiş"),
         {field(u"fisgen", u"yenino", kLong), field(u"fistra", u"yenino", kLong)}, true},
        {2003.3f, QStringLiteral("2003.02 Versiyondan 2003.03 Versiyona Geçiş"),
         {field(u"hesplan", u"tab1", kByte), field(u"hesplan", u"tab2", kByte),
          field(u"hesplan", u"tab3", kByte)},
         false},
        {2003.4f, QStringLiteral("2003.03 Versiyondan 2003.04 Versiyona Geçiş"),
         {field(u"hesplan", u"tcno", kText, 15), field(u"hesplan", u"ulke", kText, 3),
          field(u"hesplan", u"e1", kText, 2), field(u"hesplan", u"e2", kText, 2),
          field(u"hesplan", u"e3", kText, 2), field(u"hesplan", u"e4", kText, 2),
          field(u"hesplan", u"f1", kText, 2), field(u"hesplan", u"f2", kText, 2),
          field(u"hesplan", u"f3", kText, 2), field(u"hesplan", u"vd", kText, 15),
          field(u"hesplan", u"babs", kByte), field(u"fistra", u"babs", kText, 40)},
         false},
    };
    return steps;
}

float StoredDatabaseVersion(bool *hasRow)
{
    const bool found = TryMoveFirst(gGenelRs);
    ReportReadFailure(gGenelRs);
    if (hasRow)
        *hasRow = found;
    if (!found)
        return 2003.0f;
    return float(ReadField(gGenelRs, QStringLiteral("versiyon")).toDouble());
}

bool IsUpdateStepOffered(int index, float fileVersion)
{
    const QList<UpdateStep> &steps = DatabaseUpdateSteps();
    return index >= 0 && index < steps.size() && steps[index].below > fileVersion;
}

UpdateResult ApplyDatabaseUpdate(const QList<int> &steps)
{
    UpdateResult result;
    CloseCompanyDatabase();
    const QString path = CompanyDatabaseFile(gDataPath + gCompanyCode);
    if (!TryOpenDatabase(gDatabase, path)) {
        result.outcome = UpdateOutcome::CannotOpen;
        if (!reopenSession())
            CloseCompanyDatabase();
        return result;
    }

    bool stored = false;
    {
        Transaction work(gDatabase);
        if (work.isActive()) {
            const QList<UpdateStep> &all = DatabaseUpdateSteps();
            for (int index = 0; index < all.size() && result.failedStep < 0; ++index) {
                if (!steps.contains(index))
                    continue;
                bool stepOk = true;
                for (const UpdateField &f : all[index].fields) {
                    if (!addStoredField(gDatabase, f)) {
                        stepOk = false;
                        if (all[index].stopAtFirstFailure)
                            break;
                    }
                }
                if (!stepOk)
                    result.failedStep = index;
            }
            if (result.failedStep < 0)
                stored = stampVersion() && work.commit();
        }
        // Leaving the scope uncommitted takes every added field back.
    }
    result.fileInUse = !stored && FileInUseElsewhere(gDatabase);

    if (result.failedStep >= 0) {
        result.outcome = UpdateOutcome::StepFailed;
        CloseCompanyDatabase();
        return result;
    }
    if (!stored) {
        result.outcome = UpdateOutcome::NotStored;
        if (!reopenSession())
            CloseCompanyDatabase();
        return result;
    }
    if (!reopenSession()) {
        result.outcome = UpdateOutcome::CannotReopen;
        CloseCompanyDatabase();
        return result;
    }
    return result;
}
