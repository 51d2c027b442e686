// The adjustment report window and its voucher panel; see the header.
#include "inflation/enfrap.h"

#include "controls/dclist.h"
#include "controls/excelkont.h"
#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/NumberEntry.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "inflation/AdjustmentVoucher.h"
#include "platform/Colors.h"
#include "platform/MessageSeam.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"
#include "statements/ReflectionVoucher.h"

#include <QCoreApplication>
#include <QDate>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Title used for this window's message boxes.
const QString kTitle = QStringLiteral("Tarvena");
// Key codes as delivered by the list's and boxes' KeyDown signals: Escape and F5.
constexpr int16_t kEsc = 27;
constexpr int16_t kF5 = 116;
// Colour values handed to SetExcell for the difference row. They are in OLE order, the same order
// colorFromOle reads, where 0xFF0000 is blue.
constexpr int32_t kBlue = 16711680;
constexpr int32_t kGreen = 65280;

void setLabelColors(QLabel *l, uint32_t fore, uint32_t back)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colorFromOle(fore));
    p.setColor(QPalette::Window, colorFromOle(back));
    l->setPalette(p);
    // A QLabel paints its Window colour only when it fills its background, so the back colour
    // would not show without this.
    l->setAutoFillBackground(true);
}

QString amountText(Currency c)
{
    return FormatNumberText(c.toText(), gAmountDecimals, 3);
}

// The six amount cells of r's row (list columns 2 to 7): before, after
// and difference, debit then credit. The other side of a before or after
// pair, and a zero difference, hold a plain 0.
std::array<FieldValue, 6> amountCells(const AdjustmentReportRow &r)
{
    const Currency cells[] = {r.beforeDebit, r.beforeCredit,    r.afterDebit,
                              r.afterCredit, r.differenceDebit, r.differenceCredit};
    const bool debitColumn[] = {true, false, true, false, true, false};
    std::array<FieldValue, 6> out;
    for (int c = 0; c < 6; ++c) {
        // The before and after pairs fill only the side that matches debitSide, and a difference
        // fills whichever side is non-zero. With debitSide true, before 100, after 130 and
        // difference debit 30, the row reads 100, 0, 130, 0, 30, 0, and each 0 is a plain integer.
        const bool used = c < 4 ? debitColumn[c] == r.debitSide : !cells[c].isZero();
        out[size_t(c)] = used ? FieldValue(cells[c]) : FieldValue::integer(0);
    }
    return out;
}

} // namespace

enfrap::enfrap(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("enfrap"));
    setWindowTitle(QStringLiteral("Enflasyon Değerleme Raporu"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The window is deleted on close, and the destructor then closes the totals recordset.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(816, 500);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    // Five caption and value label pairs. Pairs 0 and 1 follow the current row's code and name,
    // and pairs 2 to 4 show the report totals, right-aligned.
    const struct {
        const char16_t *caption;
        int x, y, valueX, valueW;
    } labels[] = {{u"Hesap Kodu", 8, 10, 92, 110},   {u"Hesap Adı", 214, 10, 290, 280},
                  {u"Toplam Borç", 8, 470, 100, 150}, {u"Toplam Alacak", 262, 470, 372, 150},
                  {u"Fark", 540, 470, 582, 150}};
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(QString::fromUtf16(labels[i].caption), this);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        l->move(labels[i].x, labels[i].y);
        l->adjustSize();
        Label1[size_t(i)] = l;
        auto *v = new QLabel(this);
        v->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        v->setGeometry(labels[i].valueX, labels[i].y - 2, labels[i].valueW, 20);
        v->setAlignment(i >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        Label2[size_t(i)] = v;
    }

    CommandButton1 = new QPushButton(QStringLiteral(" Fişi Hazırla"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(590, 4, 150, 30);
    CommandButton1->setAutoDefault(false);
    connect(CommandButton1, &QPushButton::clicked, this, &enfrap::OpenVoucherPanel);

    Command4 = new QPushButton(this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setGeometry(750, 6, 27, 25);
    Command4->setToolTip(QStringLiteral(" Listeyi Excell Dosyası Yap  ('F6')  "));
    Command4->setAutoDefault(false);
    connect(Command4, &QPushButton::clicked, this, &enfrap::ExportReport);

    Command3 = new QPushButton(this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(782, 6, 27, 25);
    Command3->setToolTip(QStringLiteral(" Listeyi Yazıcıya Yazdır ('F8') "));
    Command3->setAutoDefault(false);

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(4, 40, 808, 420);
    dclist1->setProperty("zlook", QStringLiteral("none"));
    // Moving to another row copies that row's code and name into the top value labels.
    connect(dclist1, &dclist::SatirChange, this, [this](int16_t row) {
        Label2[0]->setText(dclist1->Caption(row, 0).toText());
        Label2[1]->setText(dclist1->Caption(row, 1).toText());
    });
    connect(dclist1, &dclist::KeyDown, this, [this](int16_t &key, int16_t &, int16_t &) {
        if (key == kEsc) {
            key = 0;
            close();
        }
    });

    // Kept hidden and used only by ExportReport.
    excelkont1 = new excelkont(this);
    excelkont1->setObjectName(QStringLiteral("excelkont1"));
    excelkont1->hide();

    // The voucher panel, hidden until " Fişi Hazırla".
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Raised);
    Picture1->setGeometry(228, 130, 360, 190);
    Picture1->setProperty("zlook", QStringLiteral("queryPanel"));
    Label3 = new QLabel(QStringLiteral("Yansıtma Fişi Oluşturma"), Picture1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(2, 2, 356, 24);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setProperty("zlook", QStringLiteral("queryTitle"));
    // The panel's three boxes are voucher number, voucher date and description, in that order.
    const char16_t *captions[] = {u"Fiş No", u"Fiş Tarihi", u"Açıklama"};
    const int widths[] = {100, 110, 236};
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(QString::fromUtf16(captions[i]), Picture1);
        l->setObjectName(QStringLiteral("Label4(%1)").arg(i));
        l->move(14, 40 + 32 * i);
        l->adjustSize();
        Label4[size_t(i)] = l;
        auto *b = new xtext(Picture1);
        b->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        // The number box is capped at 99999. The description box's length follows
        // kAdjustmentLineTextLength.
        if (i == 0)
            b->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                               {QStringLiteral("max"), QStringLiteral("99999")},
                               {QStringLiteral("xtextgrup"), QStringLiteral("0")},
                               {QStringLiteral("xtextautoselect"), QStringLiteral("True")},
                               {QStringLiteral("xtextlock"), QStringLiteral("True")}});
        else if (i == 1)
            b->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("2")},
                               {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
        else
            b->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("0")},
                               {QStringLiteral("max"), QString::number(kAdjustmentLineTextLength)},
                               {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
        b->setGeometry(110, 36 + 32 * i, widths[i], 23);
        // In any panel box, Escape closes the panel, and F5 without Shift posts, as Tamam does.
        connect(b, &xtext::KeyDown, this, [this](int16_t &key, int16_t &shift) {
            if (key == kEsc) {
                key = 0;
                CloseVoucherPanel();
            } else if (key == kF5 && shift == 0) {
                key = 0;
                PostVoucher();
            }
        });
        xtext1[size_t(i)] = b;
    }
    Command1 = new QPushButton(QStringLiteral("Tamam"), Picture1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(110, 140, 110, 32);
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &enfrap::PostVoucher);
    Command2 = new QPushButton(QStringLiteral("Vazgeç"), Picture1);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(236, 140, 110, 32);
    Command2->setAutoDefault(false);
    connect(Command2, &QPushButton::clicked, this, &enfrap::CloseVoucherPanel);
    setTabOrder(xtext1[0], xtext1[1]);
    setTabOrder(xtext1[1], xtext1[2]);
    setTabOrder(xtext1[2], Command1);
    setTabOrder(Command1, Command2);
    Picture1->hide();

    ApplyWindowLook(this);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    LoadButtonPicture(Command4, QStringLiteral("excell.ico"));
    LoadButtonPicture(Command3, QStringLiteral("printerm.ico"));
    const ColorScheme &k = gColors;
    for (QLabel *l : Label2)
        setLabelColors(l, k.GridZebraFore, k.GridZebraBack);
    setLabelColors(Label3, k.QueryHeaderFore, k.QueryHeaderBack);
    for (xtext *b : xtext1)
        b->Colors(int32_t(k.PopupGridActiveBack), int32_t(k.PopupGridActiveFore),
                  int32_t(k.PopupGridRowBack), int32_t(k.PopupGridFore));

    dclist1->Editable(false);
    dclist1->Sort(false);
    dclist1->OtoIncrement(true);
    dclist1->FreeWork(true);
    dclist1->scroll(3);
    dclist1->Aralik(0);
    dclist1->Zebra(true);
    ApplyGridColors(dclist1);
    const int16_t decimals = gAmountDecimals;
    dclist1->Add(QStringLiteral("a"), QStringLiteral("kod"), QStringLiteral("Hesap Kodu"), 90, 15, 0, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("isim"), QStringLiteral("Hesap Adı"), 150, 35, 0, 0, 0);
    const struct {
        const char *key;
        const char16_t *heading;
    } amounts[] = {{"doborc", u"Öncesi Borç "},  {"doala", u"Öncesi Alacak"},
                   {"dsborc", u"Sonrası Borç"},  {"dsala", u"Sonrası Alacak"},
                   {"farkborc", u"Fark Borç"},   {"farkala", u"Fark Alacak"}};
    for (const auto &a : amounts)
        dclist1->Add(QStringLiteral("n"), QString::fromLatin1(a.key), QString::fromUtf16(a.heading), 150,
                     1e21, 0, decimals, 3);

    // Without the totals table no report is computed. The close is queued so it runs from the
    // event loop after the constructor returns, rather than inside it.
    if (!TryOpenRecordset(gDatabase, m_totalsRs, QStringLiteral("hestoplam"))) {
        MsgBox(QStringLiteral("Hesap Toplamları Bolumu Açılamadı !!"), vbExclamation | vbOKOnly,
               QStringLiteral("Tarvena Zidurara"));
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    ComputeAdjustmentReport();
    dclist1->setFocus();
}

enfrap::~enfrap() { TryCloseRecordset(m_totalsRs); }

void enfrap::keyPressEvent(QKeyEvent *e)
{
    // While the voucher panel is open, Escape falls through to the base class, and the panel boxes
    // handle it themselves.
    if (e->key() == Qt::Key_Escape && !Picture1->isVisible()) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void enfrap::ComputeAdjustmentReport()
{
    dclist1->Clear();
    // The member m_report keeps every computed row, so export and posting use rows the list could
    // not hold. A read status other than Done shows the generic message only when ReportStateRead
    // returns false.
    const StateRead read = ::ComputeAdjustmentReport(m_report);
    if (read != StateRead::Done && !ReportStateRead(read))
        MsgBox(QStringLiteral("Sql Rapor Yaratılamıyor"), vbExclamation | vbOKOnly, kTitle);
    for (const AdjustmentReportRow &r : m_report.rows) {
        const int16_t row = dclist1->CreateNewCaption();
        if (row < 0)
            continue; // counted by the full list, told after the feed
        dclist1->Caption(row, 0, r.kod);
        dclist1->Caption(row, 1, r.isim);
        const std::array<FieldValue, 6> cells = amountCells(r);
        for (int c = 0; c < 6; ++c)
            dclist1->Caption(row, int16_t(c + 2), cells[size_t(c)]);
    }
    dclist1->Tazele();
    showTotals();
    // Runs after the totals, so any message about unshown rows comes last.
    dclist1->TellRowsNotShown();
}

void enfrap::showTotals()
{
    Label2[2]->setText(amountText(m_report.totalDebit));
    Label2[3]->setText(amountText(m_report.totalCredit));
    Currency difference;
    // The difference label stays empty when the subtraction overflows.
    Label2[4]->setText(Currency::subtract(m_report.totalDebit, m_report.totalCredit, &difference)
                           ? amountText(difference)
                           : QString());
}

void enfrap::ExportReport()
{
    if (!excelkont1->OpenExcell())
        return;
    const LoadingCursor hourglass;
    // Sheet layout: title in row 1, group headings in row 2 at columns 3, 5, 7 and 9, column
    // headings in row 3, and data from row 4. With 10 rows, data fills rows 4 to 13, row 14 stays
    // empty, totals go in row 15 and differences in row 16.
    excelkont1->SetExcell(1, 1, QStringLiteral("Enflasyon Değerleme Raporu"), true, false, false, 255);
    excelkont1->SetExcell(2, 3, QStringLiteral("Değerleme Öncesi"), true);
    excelkont1->SetExcell(2, 5, QStringLiteral("Değerleme Sonrası"), true);
    excelkont1->SetExcell(2, 7, QStringLiteral("Enflasyon Farkı"), true);
    excelkont1->SetExcell(2, 9, QStringLiteral("Yansıtma Hesabı"), true);
    excelkont1->SetExcell(3, 1, QStringLiteral("Hesap Kodu"), true);
    excelkont1->SetExcell(3, 2, QStringLiteral("Hesap Adı"), true);
    for (int16_t c = 3; c <= 10; c += 2) {
        excelkont1->SetExcell(3, c, QStringLiteral("Borç Tutar"), true);
        excelkont1->SetExcell(3, int16_t(c + 1), QStringLiteral("Alacak Tutar"), true);
    }
    // Sheet columns 3 to 10: the list's six amount columns, then the
    // reflection account's side of each difference. Every row of the
    // report, also those a full list does not show.
    std::array<Currency, 8> totals{};
    const int32_t n = int32_t(m_report.rows.size());
    for (int32_t i = 0; i < n; ++i) {
        const AdjustmentReportRow &r = m_report.rows[size_t(i)];
        const int32_t row = i + 4;
        excelkont1->SetExcell(row, 1, r.kod);
        excelkont1->SetExcell(row, 2, r.isim);
        const std::array<FieldValue, 6> cells = amountCells(r);
        std::array<Currency, 8> values{};
        for (int c = 0; c < 6; ++c)
            values[size_t(c)] = cells[size_t(c)].toCurrency();
        // The reflection account takes the opposite side of the difference, so its debit is the
        // difference credit and its credit the difference debit.
        values[6] = values[5];
        values[7] = values[4];
        for (int c = 0; c < 8; ++c) {
            excelkont1->SetExcell(row, int16_t(c + 3), values[size_t(c)].toDouble());
            // A column total that overflows stops the export at that row with a message.
            if (!Currency::add(totals[size_t(c)], values[size_t(c)], &totals[size_t(c)])) {
                MsgBox(QStringLiteral("Toplam Tutar Sınırı Aşıldı.\nRapor aktarılmadı."),
                       vbExclamation | vbOKOnly, kTitle);
                return;
            }
        }
    }
    const int32_t totalRow = n + 5;
    excelkont1->SetExcell(totalRow, 2, QStringLiteral("T O P L A M :"), true);
    for (int c = 0; c < 8; ++c)
        excelkont1->SetExcell(totalRow, int16_t(c + 3), totals[size_t(c)].toDouble(), true);
    const int32_t differenceRow = n + 6;
    excelkont1->SetExcell(differenceRow, 2, QStringLiteral("FARKLAR :"), true);
    // Pairs 3/4, 5/6, 7/8 put a larger debit in the debit column (blue) and
    // anything else in the credit column (green); the reflection pair 9/10
    // the other way round.
    for (int pair = 0; pair < 4; ++pair) {
        // For example, pair 0 with totals 500 and 300 puts 200 in column 3 in blue, while equal
        // totals put 0 in column 4 in green. For the reflection pair, a larger credit puts the
        // difference in column 10 in blue and any other case puts it in column 9 in green.
        const Currency first = totals[size_t(2 * pair)], second = totals[size_t(2 * pair + 1)];
        const int16_t col = int16_t(3 + 2 * pair);
        if (pair < 3) {
            if (first > second)
                excelkont1->SetExcell(differenceRow, col, (first - second).toDouble(), false, false, false, kBlue);
            else
                excelkont1->SetExcell(differenceRow, int16_t(col + 1), (second - first).toDouble(), false, false,
                                      false, kGreen);
        } else {
            if (second > first)
                excelkont1->SetExcell(differenceRow, int16_t(col + 1), (second - first).toDouble(), false, false,
                                      false, kBlue);
            else
                excelkont1->SetExcell(differenceRow, col, (first - second).toDouble(), false, false, false, kGreen);
        }
    }
    excelkont1->CloseExcell();
}

void enfrap::OpenVoucherPanel()
{
    // The other controls are disabled so only the panel can be used while it is open.
    // CloseVoucherPanel re-enables them.
    Command3->setEnabled(false);
    Command4->setEnabled(false);
    CommandButton1->setEnabled(false);
    dclist1->Enabled(false);
    Picture1->show();
    Picture1->raise();
    int32_t last = LastVoucherNumber();
    // Proposes the number after the last voucher, holding at INT32_MAX so the addition cannot
    // overflow.
    xtext1[0]->Value(FieldValue(int32_t(last < INT32_MAX ? last + 1 : last)));
    xtext1[1]->Text(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    xtext1[2]->Text(QStringLiteral("Enflasyon Farkları"));
    // Lets the panel paint before focus moves to the number box.
    QCoreApplication::processEvents();
    xtext1[0]->setFocus();
}

void enfrap::CloseVoucherPanel()
{
    Command3->setEnabled(true);
    Command4->setEnabled(true);
    CommandButton1->setEnabled(true);
    dclist1->Enabled(true);
    Picture1->hide();
    dclist1->setFocus();
}

void enfrap::PostVoucher()
{
    AdjustmentVoucherInput input;
    // The number box's value is read as a double and cut to an integer.
    input.number = int64_t(xtext1[0]->Value().toDouble());
    input.dateText = xtext1[1]->Text();
    input.description = xtext1[2]->Text();
    // Every row of the report, also those a full list does not show.
    for (const AdjustmentReportRow &r : m_report.rows) {
        const std::array<FieldValue, 6> cells = amountCells(r);
        // Each report row gives its account and its difference debit and credit. Columns 4 and 5
        // hold 0 on the unused side.
        input.rows.push_back({r.kod, cells[4].toCurrency(), cells[5].toCurrency()});
    }
    AdjustmentVoucherDialogs dialogs;
    // The callbacks let the posting code tell row problems and ask about another voucher without
    // knowing this window. The question defaults to No.
    dialogs.rowMessage = [](const QString &m) { MsgBox(m, vbExclamation | vbOKOnly, kTitle); };
    dialogs.askAnotherVoucher = [] {
        return MsgBox(AnotherAdjustmentVoucherQuestion(), vbQuestion | vbYesNo | vbDefaultButton2,
                      kTitle)
               == vbYes;
    };
    AdjustmentPostResult r;
    {
        // The hourglass covers only the posting and is gone before any result message appears.
        const LoadingCursor hourglass;
        r = PostAdjustmentVoucher(input, dialogs);
    }
    // Only Posted closes the panel. NumberTaken puts the proposed number in the box, and the other
    // outcomes leave the panel open with the user's entries.
    switch (r.outcome) {
    case AdjustmentPostOutcome::Posted:
        if (!r.balanceMessage.isEmpty())
            MsgBox(r.balanceMessage, vbInformation | vbOKOnly, kTitle);
        MsgBox(QStringLiteral("Hesaplar Fişe Yansıtıldı"), vbQuestion | vbOKOnly, kTitle);
        CloseVoucherPanel();
        break;
    case AdjustmentPostOutcome::NumberTaken:
        MsgBox(r.message, vbQuestion | vbOKOnly, r.messageTitle);
        xtext1[0]->Value(FieldValue(r.proposal));
        break;
    case AdjustmentPostOutcome::Cancelled:
        break;
    case AdjustmentPostOutcome::Refused:
        MsgBox(r.message, vbQuestion | vbOKOnly, r.messageTitle);
        break;
    case AdjustmentPostOutcome::Failed:
        MsgBox(r.message, vbExclamation | vbOKOnly, r.messageTitle);
        break;
    }
}
