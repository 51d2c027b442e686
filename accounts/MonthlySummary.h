// The monthly summary of one account: the debit and credit sums of each
// month of a year of the account taken together with its sub-accounts
// (every line whose code begins with the account's code), and the year's
// quantities in and out. Computed afresh from the voucher lines and their
// headers in one grouped query; the totals table hestoplam is not read.
//
// Not here: the window that shows it (icmal).
#pragma once

#include "core/RecordAccess.h"
#include "platform/Currency.h"

#include <QString>

#include <array>

struct MonthlySummary {
    std::array<Currency, 12> debit{};  // January to December
    std::array<Currency, 12> credit{};
    double quantityIn = 0.0;  // quantities of debit lines
    double quantityOut = 0.0; // quantities of credit lines
};

// Sums the lines of every voucher type dated in year whose code begins
// with kod. False when the query could not be run; it has then shown
// "Sql Rapor Yaratılamıyor" and summary holds zeros.
bool ComputeMonthlySummary(DatabaseHandle &database, const QString &kod, int year,
                           MonthlySummary &summary);

// A row of the summary as the window shows it: the month's sums, the
// month's balance on the side where it is above zero, and the running
// balance from January on, likewise. A zero is "nothing to show".
struct MonthlySummaryRow {
    Currency debit, credit;
    Currency debitBalance, creditBalance;
    Currency runningDebit, runningCredit;
};

// The twelve rows of summary.
std::array<MonthlySummaryRow, 12> MonthlySummaryRows(const MonthlySummary &summary);
