// The F8 path of the voucher window: the print settings for the control
// printout are written, the print settings dialog is shown over the
// window, and once the user confirms it the sheet is printed through the
// window's line-output control prnx1, on the line printer or on paper as
// the dialog says. Cancelling prints nothing and says nothing.
//
// Not here: the layout (VoucherControlPrint.h).
#pragma once

#include "vouchers/VoucherControlPrint.h"

#include <functional>

class QWidget;

// sheet is asked for once the dialog was confirmed, so it prints what the
// window holds then.
void PrintVoucher(QWidget *owner, std::function<VoucherControlSheet()> sheet);
