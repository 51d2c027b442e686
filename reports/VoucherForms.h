// The printed voucher forms: F6 of the voucher list options window writes
// the vouchers of its ranges as accounting voucher forms into a new
// preview window.
#pragma once

class QWidget;
class fislist;

// Reads the ranges and options from the open options window, writes the
// forms into a new preview window and closes the options window.
void PrintVoucherForms(fislist &window);

// The factory of the preview window "onizl": a new preview, filled with
// the forms PrintVoucherForms has just laid out (empty otherwise).
QWidget *NewVoucherFormPreview();
