// The subsidiary ledger and trial balance kinds of the report window: the
// window calls these while it loads, when it moves to another account and
// when it prints.
#pragma once

#include <cstdint>

class exrapor;

// Trial balance (open word "mizan"): reads the options of the open
// `mizansor`, lays out the grid and builds the rows.
void SetUpTrialBalance(exrapor& window);
// Prints the trial balance rows the window shows; printerType 1 graphic,
// 2 raw.
void PrintTrialBalance(exrapor& window, std::uint8_t printerType);

// Subsidiary ledger (open word "muavin"): reads the options of the open
// `muavin`, builds the list of accounts with postings and shows the first.
void LoadLedgerAccounts(exrapor& window);
// Shows the ledger of the account at the current record of the list.
void ShowAccountLedger(exrapor& window);
// Prints the ledger of the shown account.
void PrintAccountLedger(exrapor& window, std::uint8_t printerType);
