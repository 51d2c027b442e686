// Placeholders until the trial balance and subsidiary ledger land.
#include "reports/LedgerReports.h"

void SetUpTrialBalance(exrapor&) {}
void PrintTrialBalance(exrapor&, std::uint8_t) {}
void LoadLedgerAccounts(exrapor&) {}
void ShowAccountLedger(exrapor&) {}
void PrintAccountLedger(exrapor&, std::uint8_t) {}
