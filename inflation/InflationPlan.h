// The inflation account plan (table enfhes): the accounts subject to the
// adjustment, each with the reflection account that takes the other side,
// and the two plans that replace it whole: the built-in default plan and
// the plan of the accounts posted in the opening vouchers.
//
// Rows are found by their record number `no` (unique, given in the order
// of insertion); `kod` is unique too, so an account stands in the plan
// once. Replacing the plan reads everything it needs first and then
// empties and refills the table in one transaction, so a failure leaves
// the former plan as it was.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct PlanRow {
    QString kod;  // account subject to adjustment
    QString ykod; // its reflection account
    int32_t no = 0;
};

// The main accounts of the two reflection groups, in the order the
// default plan stores them. The 698 group common to both plans, and the
// 697 group (the long-term construction accounts).
const std::vector<QString> &Reflection698MainAccounts();
const std::vector<QString> &Reflection697MainAccounts();

// The default plan: the 698 group with 590 after 580, each with "698",
// then the 697 group with "697"; 64 rows, no numbers.
std::vector<PlanRow> DefaultPlanRows();

// The reflection group of a code's main account (its first three
// characters) in the opening-voucher plan: "698" (302 included, 590 not),
// "697", or the empty text for an account outside the plan.
QString OpeningPlanGroupOf(const QString &code);

// All rows in code order; false when the table could not be read (rows
// then holds nothing). With names, the chart's names of each row's two
// codes as well, by the same statement (none where the chart lacks the
// code): two per row, code first.
bool ReadPlanRows(std::vector<PlanRow> &rows,
                  std::vector<std::optional<QString>> *names = nullptr);

enum class PlanOutcome {
    Done,
    QueryFailed, // the postings or the chart could not be read; table unchanged
    WriteFailed, // the table could not be replaced; it is unchanged
};

// Replaces the table by the default plan.
PlanOutcome WriteDefaultPlan();

// The 698 reflection account of the opening-voucher plan: the longest
// chart code beginning with "698", the highest of the longest; "698" when
// the chart has none. False when the chart could not be read.
bool OpeningReflectionAccount(QString &account);

// Replaces the table by the plan of the opening vouchers: every account
// posted on a line of a voucher of type 0 whose main account lies in a
// group, once, in code order; the 698 group with OpeningReflectionAccount,
// the 697 group with "697". No opening voucher leaves the table empty.
PlanOutcome WriteOpeningVoucherPlan(int *rowCount = nullptr);

// Stores a row: edits the record numbered no when there is one, else adds
// a record. On success storedNo is the record's number (a new record's
// too), so that saving the row again edits it. False when nothing was
// stored (most often: the code is already in the plan).
bool SavePlanRow(int32_t no, const QString &kod, const QString &ykod, int32_t &storedNo);

// Deletes the record numbered no; false when there is none or it could
// not be deleted.
bool DeletePlanRow(int32_t no);
