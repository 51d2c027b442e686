// The report window: its frame, its loading by kind, navigation, keys,
// the print and workbook buttons, continuous printing, and the voucher
// list kind's display and print.
#include "reports/exrapor.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "platform/Colors.h"
#include "platform/MessageSeam.h"
#include "printing/PrintSettings.h"
#include "printing/gridx.h"
#include "printing/prnx.h"
#include "printing/yzcsetup.h"
#include "reports/LedgerReports.h"
#include "reports/VoucherListPrint.h"
#include "reports/fislist.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QToolButton>

// Kept as a QPointer, so an options window destroyed before a report window loads reads back as
// null, and the constructor then falls back to LoadedWindow.
QPointer<QWidget> gReportOptionsWindow;

namespace {

// Key codes that onGridKey compares against what the grid reports in its KeyDown signal: Escape,
// Page Up and Page Down.
constexpr int16_t kEsc = 27, kPgUp = 33, kPgDn = 34;
// Converts twips to pixels at 15 twips per pixel. The division truncates: px(375) is 25, px(345)
// is 23 and px(315) is 21.
constexpr int px(int twips) { return twips / 15; }
constexpr int kToolbarHeight = px(375);

// Makes a 23 by 21 pixel toolbar button. Because it has no focus policy, a click leaves keyboard
// focus where it was, which is usually the grid the constructor focuses.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &tip, const char *picture)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    b->resize(px(345), px(315));
    LoadButtonPicture(b, QString::fromLatin1(picture));
    return b;
}

// Maps the gParameter word to the name of its options window. An unknown word gives an empty name,
// and that name is still passed to LoadedWindow.
QString optionsWindowOf(const QString &word)
{
    if (word == QStringLiteral("fis"))
        return QStringLiteral("fislist");
    if (word == QStringLiteral("muavin"))
        return QStringLiteral("muavin");
    if (word == QStringLiteral("mizan"))
        return QStringLiteral("mizansor");
    return QString();
}

} // namespace

exrapor::exrapor(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("exrapor"));
    setWindowTitle(QStringLiteral("Rapor"));
    buildFrame();
    ApplyWindowLook(this);
    for (QLabel *l : Label1) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colorFromOle(gColors.FormLabelFore));
        l->setPalette(p);
    }
    gridx1->Colors(gColors.GridHeaderBack, gColors.GridHeaderFore, gColors.GridRowBack,
                   gColors.GridFore, gColors.GridZebraBack, gColors.GridZebraFore,
                   gColors.GridSelectedBack, gColors.GridSelectedFore);
    gridx1->BackColor(gColors.FrameBorder);
    gridx1->QuickRefresh(false);
    resize(800, 500);
    setWindowState(windowState() | Qt::WindowMaximized);

    const QString word = gParameter;
    // A window set in gReportOptionsWindow wins over the loaded one. The global is cleared at
    // once, so a report window opened later by other means does not take this one.
    m_options = gReportOptionsWindow ? gReportOptionsWindow
                                     : QPointer<QWidget>(LoadedWindow(optionsWindowOf(word)));
    gReportOptionsWindow.clear();
    // Every kind sets ReportKind, the captions, the print title and 66 lines per page before it
    // builds its report, because the builders and prints read these. An unrecognised word leaves
    // ReportKind at 0, and then every button and key action does nothing.
    if (word == QStringLiteral("fis")) {
        ReportKind = 1;
        setWindowTitle(QStringLiteral("Fiş Listeleri"));
        m_printTitle = QStringLiteral("YEVMİYE FİŞİ");
        gPrintTitle = m_printTitle;
        gPrintLinesPerPage = 66;
        BuildVoucherList();
    } else if (word == QStringLiteral("muavin")) {
        ReportKind = 2;
        setWindowTitle(QStringLiteral("MUAVİN DEFTERİ"));
        m_printTitle = QStringLiteral("MUAVİN DEFTERİ");
        gPrintTitle = m_printTitle;
        gPrintLinesPerPage = 66;
        LoadLedgerAccounts(*this);
    } else if (word == QStringLiteral("mizan")) {
        ReportKind = 3;
        setWindowTitle(QStringLiteral("MİZAN RAPORU"));
        gPrintTitle = QStringLiteral("MİZAN RAPORU");
        gPrintLinesPerPage = 66;
        // The trial balance has no current item to move through, so the navigation buttons and the
        // two caption labels are hidden.
        for (QWidget *w : {static_cast<QWidget *>(image1), static_cast<QWidget *>(image2),
                           static_cast<QWidget *>(image3), static_cast<QWidget *>(image4),
                           static_cast<QWidget *>(Label1[0]), static_cast<QWidget *>(Label1[1])})
            w->hide();
        SetUpTrialBalance(*this);
        // The trial balance names its level in the title.
        m_printTitle = gPrintTitle;
    }
    // Cleared so that the next window that reads gParameter does not see this report's word.
    gParameter.clear();
    gridx1->setFocus();
}

exrapor::~exrapor()
{
    // Both handles go through the Try helpers, which are given the handles whether or not the
    // report ever opened them.
    TryCloseRecordset(ReportRecordset);
    TryCloseQueryDef(ReportQuery);
}

void exrapor::buildFrame()
{
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    image1 = toolButton(Picture1, "image1", QStringLiteral(" İlk Kayıt "), "ilk.ico");
    image2 = toolButton(Picture1, "image2", QStringLiteral(" Önceki Kayıt "), "onceki.ico");
    image3 = toolButton(Picture1, "image3", QStringLiteral(" Sonraki Kayıt "), "sonraki.ico");
    image4 = toolButton(Picture1, "image4", QStringLiteral(" Son Kayıt "), "son.ico");
    // The four navigation buttons sit side by side from x 2. After a 6 pixel gap come the two
    // boxed labels, 123 and 449 pixels wide, each followed by 4 pixels.
    int left = 2;
    for (QToolButton *b : {image1, image2, image3, image4}) {
        b->move(left, 1);
        left += b->width();
    }
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    const int labelWidths[] = {px(1845), px(6735)};
    left += 6;
    for (int i = 0; i < 2; ++i) {
        auto *l = new QLabel(Picture1);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        l->setFrameShape(QFrame::Box);
        l->setFont(bold);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setGeometry(left, 2, labelWidths[i], kToolbarHeight - 4);
        left += labelWidths[i] + 4;
        Label1[size_t(i)] = l;
    }
    Command2 = toolButton(Picture1, "Command2", QStringLiteral(" Excell'e Gönder "), "excell.ico");
    Command1 = toolButton(Picture1, "Command1", QStringLiteral(" Yazıcıya Yazdır"), "printerm.ico");
    gridx1 = new gridx(this);
    gridx1->setObjectName(QStringLiteral("gridx1"));
    gridx1->setProperty("zlook", QStringLiteral("none"));
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->hide();
    prnx1 = new prnx(this);
    prnx1->setObjectName(QStringLiteral("prnx1"));
    prnx1->hide();

    connect(image1, &QToolButton::clicked, this, &exrapor::FirstItem);
    connect(image2, &QToolButton::clicked, this, &exrapor::PreviousItem);
    connect(image3, &QToolButton::clicked, this, &exrapor::NextItem);
    connect(image4, &QToolButton::clicked, this, &exrapor::LastItem);
    connect(Command1, &QToolButton::clicked, this, &exrapor::PrintButton);
    connect(Command2, &QToolButton::clicked, this, &exrapor::ExcelButton);
    connect(gridx1, &gridx::KeyDown, this, &exrapor::onGridKey);
}

void exrapor::resizeEvent(QResizeEvent *)
{
    layoutGrid();
}

void exrapor::layoutGrid()
{
    // A minimised window keeps its last layout, since its width and height do not give a usable
    // size.
    if (isMinimized())
        return;
    Picture1->setGeometry(0, 0, width(), kToolbarHeight);
    // Picture2 is a 1 pixel strip at the right edge that holds the height below the toolbar,
    // clamped at 0. The grid then takes the toolbar's width and that height.
    Picture2->setGeometry(width() - 1, kToolbarHeight, 1, std::max(0, height() - kToolbarHeight));
    gridx1->setGeometry(0, kToolbarHeight, Picture1->width(), Picture2->height());
    // The print and workbook buttons are anchored to the right edge, at 26 and 56 pixels from it,
    // so they are moved again on every resize.
    Command1->move(Picture1->width() - 26, 1);
    Command2->move(Picture1->width() - 56, 1);
}

void exrapor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Maximised within the desktop once, when first shown there.
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->showMaximized();
    }
}

void exrapor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Keys handled here set keyCode to 0; every other key goes back to the grid unchanged. The shift
// state is not read.
void exrapor::onGridKey(int16_t &keyCode, int16_t &)
{
    if (keyCode == kEsc) {
        keyCode = 0;
        close();
    } else if (keyCode == kPgUp) {
        keyCode = 0;
        PreviousItem();
    } else if (keyCode == kPgDn) {
        keyCode = 0;
        NextItem();
    }
}

// --- Navigation --------------------------------------------------------------------

void exrapor::showItem()
{
    // Only kinds 1 and 2 have a current record to show; kind 3 shows nothing here.
    if (ReportKind == 1)
        ShowVoucher();
    else if (ReportKind == 2)
        ShowAccountLedger(*this);
}

void exrapor::FirstItem()
{
    // Each move needs a navigable kind, an open recordset and a move that succeeds. A failed move,
    // such as one past the last record, leaves the shown item as it is.
    if ((ReportKind == 1 || ReportKind == 2) && ReportRecordset && TryMoveFirst(ReportRecordset))
        showItem();
}

void exrapor::PreviousItem()
{
    if ((ReportKind == 1 || ReportKind == 2) && ReportRecordset
        && TryMovePrevious(ReportRecordset))
        showItem();
}

void exrapor::NextItem()
{
    if ((ReportKind == 1 || ReportKind == 2) && ReportRecordset && TryMoveNext(ReportRecordset))
        showItem();
}

void exrapor::LastItem()
{
    if ((ReportKind == 1 || ReportKind == 2) && ReportRecordset && TryMoveLast(ReportRecordset))
        showItem();
}

// --- Printing ----------------------------------------------------------------------

void exrapor::setPrintDefaults()
{
    // Resets every print setting before each dialog, so choices made in an earlier dialog do not
    // carry over to this print.
    gPrintTitleOn = true;
    gPrintDateOn = true;
    gPrintPageNumberOn = true;
    gPrintCompanyOn = true;
    gPrintRawMode = false;
    gPrintCopies = 1;
    gPrintOrientation = 1;
    // The window's own title for every print: another report window may
    // have loaded since and set the program-wide one.
    gPrintTitle = m_printTitle;
}

void exrapor::printShown(uint8_t printerType)
{
    switch (ReportKind) {
    case 1:
        PrintShownVoucher(printerType);
        break;
    case 2:
        PrintAccountLedger(*this, printerType);
        break;
    case 3:
        PrintTrialBalance(*this, printerType);
        break;
    default:
        break;
    }
}

// The settings dialog answers through a callback. The QPointer makes the callback do nothing, not
// even run after, if this window was destroyed in the meantime. gPrintRawMode chooses printer type
// 2 (raw) over type 1 (graphic).
void exrapor::printAfterDialog(std::function<void(bool)> after)
{
    setPrintDefaults();
    QPointer<exrapor> self(this);
    ShowPrintSettings(this, [self, after] {
        if (!self)
            return;
        if (gPrintConfirmed) {
            // A title edited in the dialog stays this window's.
            self->m_printTitle = gPrintTitle;
            self->printShown(gPrintRawMode ? 2 : 1);
        }
        if (after)
            after(gPrintConfirmed);
    });
}

void exrapor::PrintButton()
{
    printAfterDialog(nullptr);
}

void exrapor::ExcelButton()
{
    // Kinds 1 and 2 name the workbook after the two caption labels joined by a space; the trial
    // balance uses the window title.
    if (ReportKind == 1 || ReportKind == 2)
        gridx1->excell(Label1[0]->text() + QLatin1Char(' ') + Label1[1]->text());
    else if (ReportKind == 3)
        gridx1->excell(windowTitle());
}

// Kind 3 is a single print through the button's action. For kinds 1 and 2 the first record is
// shown and the continuous job is opened before the dialog. The dialog's own print covers that
// first item, and the loop then prints each later record until TryMoveNext fails. The job is
// closed whether or not the dialog was confirmed.
void exrapor::surekliyaz()
{
    if (ReportKind == 3) {
        PrintButton();
        return;
    }
    if (ReportKind != 1 && ReportKind != 2)
        return;
    if (!ReportRecordset || !TryMoveFirst(ReportRecordset))
        return;
    showItem();
    prnx1->OpenSurekliBasim();
    QPointer<exrapor> self(this);
    printAfterDialog([self](bool confirmed) {
        if (!self)
            return;
        if (confirmed) {
            while (TryMoveNext(self->ReportRecordset)) {
                self->showItem();
                self->printShown(gPrintRawMode ? 2 : 1);
            }
            ReportReadFailure(self->ReportRecordset);
        }
        self->prnx1->CloseSurekliBaski();
    });
}

// --- Voucher list --------------------------------------------------------------------

void exrapor::BuildVoucherList()
{
    // The options are copied once, while the window loads. Without an options window ListOptions
    // keeps its defaults, no query runs and the failure message follows.
    auto *options = qobject_cast<fislist *>(m_options.data());
    if (options)
        ListOptions = options->options();
    const VoucherListOptions &o = ListOptions;
    // Five fixed columns. The classic view with quantities adds separate in and out quantity
    // columns (6 and 7); the other view adds one quantity column (6). Numeric columns use the
    // amount or quantity decimals.
    gridx1->AddColon(QStringLiteral("Hesap Kodu"), 0, 100);
    gridx1->AddColon(QStringLiteral("Hesap Adı"), 0, 200);
    gridx1->AddColon(QStringLiteral("Açıklama"), 0, 200);
    gridx1->AddColon(QStringLiteral("Borç"), 3, 130, uint8_t(gAmountDecimals), 3);
    gridx1->AddColon(QStringLiteral("Alacak"), 3, 130, uint8_t(gAmountDecimals), 3);
    if (o.ShowQuantities && o.ClassicView) {
        gridx1->AddColon(QStringLiteral("G.Miktar"), 3, 110, uint8_t(gQuantityDecimals), 3);
        gridx1->AddColon(QStringLiteral("C.Miktar"), 3, 110, uint8_t(gQuantityDecimals), 3);
    } else if (o.ShowQuantities) {
        gridx1->AddColon(QStringLiteral("Miktar"), 3, 110, uint8_t(gQuantityDecimals), 3);
    }
    bool any = false;
    // The query runs only when both dates are valid. A failed open is reported only when a
    // recordset handle exists to report on.
    if (options && o.StartDate.isValid() && o.EndDate.isValid()) {
        const VoucherListQuery s = SelectVouchers(o);
        ReportSql = s.sql;
        any = OpenSqlRecordset(gDatabase, ReportQuery, ReportRecordset, s.sql, s.params);
        if (!any && ReportRecordset)
            ReportReadFailure(ReportRecordset);
    }
    // On success the first voucher is shown through FirstItem. Otherwise the empty grid is
    // refreshed and the message is shown.
    if (any) {
        FirstItem();
        return;
    }
    gridx1->Refresh();
    MsgBox(QStringLiteral("Fis Listeleri Alınamıyor") + u'\n'
               + QStringLiteral("Aralık Dışı Değişken Olabilir"),
           vbExclamation, QStringLiteral("Tarvena"));
}

void exrapor::ShowVoucher()
{
    if (!ReportRecordset)
        return;
    // The voucher number comes from the current record's "fisno" field. ReadShownVoucher fills the
    // header h and ShownPage.
    const int32_t number = ReadField(ReportRecordset, QStringLiteral("fisno")).toLong();
    const bool classic = ListOptions.ClassicView;
    VoucherListHeader h;
    const StateRead read = ReadShownVoucher(number, classic, ListOptions.ForeignNames, h, ShownPage);
    const bool unread = ReportStateRead(read);
    Label1[0]->setText(VoucherNumberLabel(h.fistip, number));
    // When the read fails, the number label is still set but the date label is emptied.
    Label1[1]->setText(unread ? QString()
                              : VoucherDateLabel(h.tarih, h.ack, ListOptions.ShowDescription));
    gridx1->Clear();
    // The totals come from the page, not from the grid, so they are the page's own amounts.
    DebitTotal = ShownPage.debitTotal;
    CreditTotal = ShownPage.creditTotal;
    QuantityTotal = ShownPage.quantityTotal;
    for (const VoucherListRow &r : ShownPage.rows) {
        gridx1->CreateNewRow();
        const uint8_t style = r.bold ? 1 : 0;
        gridx1->Add(1, style, r.code);
        gridx1->Add(2, style, r.name);
        gridx1->Add(3, style, r.description);
        gridx1->Add(4, style, r.debit);
        gridx1->Add(5, style, r.credit);
        if (ListOptions.ShowQuantities) {
            gridx1->Add(6, style, r.quantity);
            if (classic)
                gridx1->Add(7, style, r.quantityOut);
        }
    }
    // A totals row follows when there are rows, and also in the classic view after a successful
    // read with no rows. The quantity total goes only in the single quantity column of the
    // non-classic view.
    if ((classic && !unread) || !ShownPage.rows.isEmpty()) {
        gridx1->CreateNewRow();
        gridx1->Add(1, 0, QString());
        gridx1->Add(2, 0, QString());
        gridx1->Add(3, classic ? 16 : 1, QStringLiteral("FİŞ TOPLAMI"));
        gridx1->Add(4, 16, DebitTotal);
        gridx1->Add(5, 16, CreditTotal);
        if (!classic && ListOptions.ShowQuantities)
            gridx1->Add(6, 16, QuantityTotal);
    }
    gridx1->Refresh();
}

void exrapor::PrintShownVoucher(uint8_t printerType)
{
    const LoadingCursor hourglass;
    VoucherPrint v;
    v.numberLabel = Label1[0]->text();
    v.dateLabel = Label1[1]->text();
    v.quantities = ListOptions.ShowQuantities;
    v.signatures = ListOptions.ShowSignatures;
    v.preparer = ListOptions.PreparerName;
    v.approver = ListOptions.ApproverName;
    // Every grid row but the totals row.
    const int32_t rows = gridx1->ListeAdet() - 1;
    for (int32_t r = 1; r <= rows && r <= ShownPage.rows.size(); ++r) {
        VoucherPrintRow p;
        // The true argument takes each cell as the grid shows it, while the counted amounts below
        // come from the page rows that the totals add up.
        p.code = gridx1->GetData(r, 1, true).toText();
        p.name = gridx1->GetData(r, 2, true).toText();
        p.description = gridx1->GetData(r, 3, true).toText();
        p.debit = gridx1->GetData(r, 4, true).toText();
        p.credit = gridx1->GetData(r, 5, true).toText();
        if (v.quantities)
            p.quantity = gridx1->GetData(r, 6, true).toText();
        const VoucherListRow &shown = ShownPage.rows.at(r - 1);
        p.countedDebit = shown.countedDebit;
        p.countedCredit = shown.countedCredit;
        p.countedQuantity = shown.countedQuantity;
        v.rows.append(p);
    }
    PrintVoucher(*prnx1, printerType, v);
}
