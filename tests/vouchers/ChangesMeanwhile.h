// What another computer does to a voucher while a window holds it: the
// cases the voucher writers must refuse. Each change is committed on a
// second connection to the company file, as another computer would.
//
// The company holds vouchers 1, 2 and 3 of one date, type and description;
// the window holds voucher 2.
#pragma once

#include "core/RecordAccess.h"
#include "maintenance/JournalNumbering.h"
#include "maintenance/Renumbering.h"
#include "vouchers/VoucherEditor.h"

#include <functional>
#include <vector>

struct ChangeMeanwhile {
    const char *name;
    std::function<bool(DatabaseHandle &other)> change;
    VoucherWrite outcome;
};

inline std::vector<ChangeMeanwhile> ChangesMeanwhileToVoucher2()
{
    const auto sql = [](DatabaseHandle &other, const QStringList &statements) {
        Transaction work(other);
        for (const QString &s : statements)
            if (!TryExecuteSql(other, s))
                return false;
        return work.commit();
    };
    return {
        {"journal numbering ran",
         [](DatabaseHandle &other) {
             return RunJournalNumbering(other, 1, 1, false).outcome == JournalNumberingOutcome::Done;
         },
         VoucherWrite::ChangedElsewhere},
        {"the date was changed",
         [sql](DatabaseHandle &other) {
             return sql(other, {QStringLiteral("UPDATE fisgen SET tarih = '2024-03-20' WHERE fisno = 2")});
         },
         VoucherWrite::ChangedElsewhere},
        {"the type was changed",
         [sql](DatabaseHandle &other) {
             return sql(other, {QStringLiteral("UPDATE fisgen SET fistip = 5 WHERE fisno = 2")});
         },
         VoucherWrite::ChangedElsewhere},
        {"the voucher was deleted",
         [sql](DatabaseHandle &other) {
             return sql(other, {QStringLiteral("DELETE FROM fistra WHERE fisno = 2"),
                                QStringLiteral("DELETE FROM fisgen WHERE fisno = 2")});
         },
         VoucherWrite::DeletedElsewhere},
        {"the voucher's number was changed",
         [sql](DatabaseHandle &other) {
             return sql(other, {QStringLiteral("UPDATE fisgen SET fisno = 9 WHERE fisno = 2"),
                                QStringLiteral("UPDATE fistra SET fisno = 9 WHERE fisno = 2")});
         },
         VoucherWrite::DeletedElsewhere},
        // Voucher 1 goes and the rest move down: voucher 3, of the same
        // date, type and description, is now number 2.
        {"the vouchers were renumbered",
         [sql](DatabaseHandle &other) {
             return sql(other, {QStringLiteral("DELETE FROM fistra WHERE fisno = 1"),
                                QStringLiteral("DELETE FROM fisgen WHERE fisno = 1")})
                    && RenumberVouchersByDate(other, 1, 1) == RenumberOutcome::Done;
         },
         VoucherWrite::ChangedElsewhere},
    };
}
