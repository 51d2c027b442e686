// The uniform chart of accounts: loading the program folder's "tdhp.txt"
// (records of core/AccountTransferRecord.h) into hesplan of the open
// company, which the login does for a company it has just created.
//
// The load is one unit of work: either every account of the file that the
// chart lacks is added, or none is. A file that holds a record that is no
// account is refused before anything is written, so a company never
// starts with half a chart; a short last record is not read. Nothing here shows a window
// other than the failure message; the caller shows the hourglass.
#pragma once

#include "core/AccountTransferRecord.h"

#include <QList>
#include <QString>

// Reads and checks the chart at path: at least one whole record (a short
// last record is left out), each with a code, no control characters,
// tip one of A G M T, tur one of A P G I and calisma one of B A S. False,
// *records empty and *problem a Turkish sentence naming the file and the
// record, when the file cannot be read or fails a check.
bool readUniformChart(const QString &path, QList<AccountTransferRecord> *records,
                      QString *problem);

// Loads gProgramPath + "tdhp.txt" into gHesplanRs of gDatabase: each
// record whose trimmed code is not in the chart yet becomes an account
// (kod, isim, yisim and grup trimmed, tip, tur and calisma as they stand,
// alt and malbir empty), a code met twice only once. True after the
// commit. Otherwise shows "Tekdüzen Hesap Planı Kopyalanamadı" /
// "HesapPlanı Transfer Bölümünden Tekrarlayınız..." with the reason, and
// the chart is as it was before.
bool ImportUniformChart();
