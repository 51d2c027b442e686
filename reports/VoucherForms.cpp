// F6 of the voucher list options: checks the dates, lays out the forms of
// the chosen vouchers (VoucherFormLayout) and shows them in a new preview
// window, then closes the options window.
#include "reports/VoucherForms.h"

#include "platform/MessageSeam.h"
#include "printing/OnizDocument.h"
#include "printing/onizctl.h"
#include "printing/onizl.h"
#include "reports/VoucherFormLayout.h"
#include "reports/fislist.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>

#include <optional>

namespace {

// The laid-out forms waiting for the preview window the opener is about
// to load; the factory takes them, so the window opens already filled.
std::optional<OnizDocument> gPendingForms;

} // namespace

QWidget *NewVoucherFormPreview()
{
    auto *w = new onizl;
    if (gPendingForms) {
        const OnizDocument doc = std::move(*gPendingForms);
        gPendingForms.reset();
        onizctl *c = w->onizctl1;
        c->PageLenght(doc.pageLength());
        c->EndOfPage(doc.endOfPage());
        for (int32_t i = 0; i < doc.lineCount(); ++i)
            c->Add(doc.text(i), doc.attribute(i));
    }
    return w;
}

void PrintVoucherForms(fislist &window)
{
    const VoucherListOptions ranges = window.options();
    if (!ranges.StartDate.isValid() || !ranges.EndDate.isValid()) {
        const bool start = !ranges.StartDate.isValid();
        MsgBox(start ? QStringLiteral("Fiş Başlangıç Tarihi Hatalı. Düzeltiniz.")
                     : QStringLiteral("Fiş Bitiş Tarihi Hatalı. Düzeltiniz."),
               vbInformation | vbOKOnly, QStringLiteral("Tarvena Zidurara"));
        window.TextBox2[start ? 0 : 1]->setFocus();
        return;
    }
    VoucherFormOptions options;
    options.ranges = ranges;
    options.EachOnOwnPage = window.CheckBox1[2]->isChecked();
    options.CompanyTitle = window.CheckBox1[4]->isChecked();

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<VoucherFormRow> rows;
    const bool read = ReadVoucherFormRows(ranges, rows);
    bool complete = true;
    if (read) {
        OnizDocument doc;
        complete = LayVoucherForms(rows, options, doc);
        gPendingForms = std::move(doc);
    }
    QGuiApplication::restoreOverrideCursor();
    if (read) {
        QWidget *w = ShowChildWindow(QStringLiteral("onizl"), MainWindow(), QString());
        gPendingForms.reset();
        // The preview's own message for a document past its limit.
        if (!complete && w)
            if (auto *preview = qobject_cast<onizl *>(w))
                preview->onizctl1->Add(QString());
    }
    window.close();
}
