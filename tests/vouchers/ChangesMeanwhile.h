// What another computer does to a voucher while a window holds it: the
// cases the voucher writers must refuse (a change of the lines alone only
// those that write from the window's copy of the lines). Each change is committed on a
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
    // Only stored lines changed, the header and its totals stayed: a
    // writer that replaces or deletes no line (quick posting onto the
    // voucher) is not refused for it.
    bool linesOnly = false;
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
        // Another computer's voucher window adds two lines (the header's
        // totals with them).
        {"two lines were added",
         [sql](DatabaseHandle &other) {
             return sql(other, {QStringLiteral("INSERT INTO fistra (kod, fisno, ba, oto, mik, tutar, sira, "
                                               "aciklama, refer, yenino, babs) VALUES "
                                               "('600', 2, 1, 255, 0, 50000, 3, 'satış', 'Y1', 2, ''), "
                                               "('100-01', 2, 0, 255, 0, 50000, 4, 'kasa', 'Y2', 2, '')"),
                                QStringLiteral("UPDATE fisgen SET borc = borc + 50000, alacak = alacak + 50000 "
                                               "WHERE fisno = 2")});
         },
         VoucherWrite::ChangedElsewhere},
        {"a line's BA/BS note was set",
         [sql](DatabaseHandle &other) {
             return sql(other, {QStringLiteral("UPDATE fistra SET babs = 'FATURA 12' WHERE fisno = 2 AND kod = '320'")});
         },
         VoucherWrite::ChangedElsewhere, true},
        {"a line without amounts was added",
         [sql](DatabaseHandle &other) {
             return sql(other, {QStringLiteral("INSERT INTO fistra (kod, fisno, ba, oto, mik, tutar, sira, "
                                               "aciklama, refer, yenino, babs) VALUES "
                                               "('600', 2, 0, 255, 0, 0, 3, 'not', 'Y3', 2, '')")});
         },
         VoucherWrite::ChangedElsewhere, true},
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
