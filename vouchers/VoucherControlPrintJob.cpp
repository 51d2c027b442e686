// The F8 path of the voucher control printout; see the header.
#include "vouchers/VoucherControlPrintJob.h"

#include "platform/MessageSeam.h"
#include "printing/PrintSettings.h"
#include "printing/prnx.h"
#include "printing/yzcsetup.h"

#include <QPointer>
#include <QWidget>

namespace {

// The window's line-output control, placed on it at the first printout.
prnx *lineOutputOf(QWidget *owner)
{
    // Looked up among the window's direct children by name, so later printouts reuse the control
    // made at the first one.
    if (auto *p = owner->findChild<prnx *>(QStringLiteral("prnx1"), Qt::FindDirectChildrenOnly))
        return p;
    auto *p = new prnx(owner);
    p->setObjectName(QStringLiteral("prnx1"));
    p->ReadProperties({{QStringLiteral("fontname"), QStringLiteral("MS Sans Serif")}});
    p->hide();
    return p;
}

} // namespace

void PrintVoucher(QWidget *owner, std::function<VoucherControlSheet()> sheet)
{
    // The shared print settings are set to the control printout's values before the dialog opens;
    // the dialog can change them, and gPrintRawMode and gPrintConfirmed are read back in the
    // callback.
    gPrintTitle = kVoucherControlTitle;
    gPrintTitleOn = true;
    gPrintDateOn = true;
    gPrintPageNumberOn = true;
    gPrintCompanyOn = true;
    gPrintOrientation = 1;
    gPrintLinesPerPage = 66;
    gPrintCopies = 1;
    gPrintRawMode = false;
    // The window can close while the dialog is open; the guarded pointer is then null and the
    // callback prints nothing.
    QPointer<QWidget> window(owner);
    ShowPrintSettings(owner, [window, sheet = std::move(sheet)] {
        if (!gPrintConfirmed || !window)
            return;
        const VoucherControlSheet s = sheet();
        std::vector<VoucherControlAmounts> amounts;
        // Checked here so that an out-of-range voucher gets its own message; PrintVoucherPages
        // would answer false for it too, which would show the printer message instead.
        if (!ReadVoucherControlAmounts(s, amounts)) {
            MsgBox(QStringLiteral("Fiş Tutarları Yazdırılamayacak Kadar Büyük.\nFiş Yazdırılmadı."),
                   vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
            return;
        }
        // Raw mode prints as printer type 2 (line printer), otherwise 1 (graphic).
        if (!PrintVoucherPages(*lineOutputOf(window), gPrintRawMode ? 2 : 1, s))
            MsgBox(QStringLiteral("Yazıcı AÇılamıyor."), vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
    });
}
