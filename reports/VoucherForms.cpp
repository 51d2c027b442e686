// Placeholder until the printed voucher forms land.
#include "reports/VoucherForms.h"

void PrintVoucherForms(fislist&) {}
