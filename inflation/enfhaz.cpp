// The preparation worksheet; see the header.
#include "inflation/enfhaz.h"

#include "controls/DateEntryBox.h"
#include "controls/dclist.h"
#include "controls/excelkont.h"
#include "controls/xtext.h"
#include "core/CommonDialogs.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/LeadingNumber.h"
#include "core/NumberEntry.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "inflation/InflationParameters.h"
#include "inflation/PriceIndex.h"
#include "inflation/WorksheetFormulas.h"
#include "inflation/WorksheetRows.h"
#include "platform/Colors.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

const QString kTitle = QStringLiteral("Tarvena");

// Grid columns.
constexpr int16_t kKod = 0, kAdi = 1, kTarih = 2, kTutar = 3, kOran = 4, kSonuc = 5, kOto = 6,
                  kSdhdonbas = 7, kSdhdonson = 8, kSdhmal = 9, kRofmoran = 10, kRofmtutar = 11,
                  kTefe1 = 12, kTefe2 = 13, kOtkfo = 14, kKredi = 15, kTarih2 = 16, kTarih3 = 17,
                  kAmort = 18, kOmur = 19;

// F5 and F7 as the codes four and six on from F1. boxKey confirms a panel on F5, and gridKey
// deletes all rows on F7 with shift 2.
constexpr int kKeyF5 = kKeyF1 + 4;
constexpr int kKeyF7 = kKeyF1 + 6;

// The cells of a stored row, by grid column, as the list shows them.
std::array<FieldValue, kOmur + 1> worksheetCells(const WorksheetRow &r)
{
    // An invalid date becomes empty text, so a row without that date shows a blank cell.
    auto date = [](const QDate &d) { return d.isValid() ? FieldValue(d) : FieldValue(QString()); };
    // One cell per grid column, indexed by the column constants. Both the list feed and the
    // workbook's rows not shown read rows through this function, so both give the same text.
    std::array<FieldValue, kOmur + 1> c;
    c[kKod] = r.kod;
    c[kAdi] = r.name;
    c[kTarih] = date(r.tarih);
    c[kTutar] = FieldValue(r.tutar);
    c[kOran] = FieldValue(r.katsayi);
    c[kSonuc] = FieldValue(r.sonuc);
    c[kOto] = FieldValue(r.oto);
    c[kSdhdonbas] = FieldValue(r.sdhdonbas);
    c[kSdhdonson] = FieldValue(r.sdhdonson);
    c[kSdhmal] = FieldValue(r.sdhmal);
    c[kRofmoran] = FieldValue(r.rofmoran);
    c[kRofmtutar] = FieldValue(r.rofmtutar);
    c[kTefe1] = FieldValue(r.tefe1);
    c[kTefe2] = FieldValue(r.tefe2);
    c[kOtkfo] = FieldValue(r.otkfo);
    c[kKredi] = FieldValue(r.kredi);
    c[kTarih2] = date(r.tarih2);
    c[kTarih3] = date(r.tarih3);
    c[kAmort] = FieldValue(r.amortisman);
    // The life column shows the stored byte uyg, which saveRow fills from the life the user gave.
    c[kOmur] = FieldValue::byte(r.uyg);
    return c;
}

// Layout sizes here are given in twips and divided by 15 with the fraction dropped, so
// twips(11760) gives 784.
int twips(int t) { return t / 15; }

void warn(const QString &text) { MsgBox(text, vbExclamation | vbOKOnly, kTitle); }
void inform(const QString &text) { MsgBox(text, vbInformation | vbOKOnly, kTitle); }
// The panels' messages: question icon, OK only.
void panelMessage(const QString &text) { MsgBox(text, vbQuestion | vbOKOnly, kTitle); }

// "The number of a cell": the number its text spells from the start.
double numberOf(const QString &text) { return LeadingNumber(text); }
// Text with no readable amount at its start gives a zero amount, so an empty cell counts as 0.
Currency amountOf(const QString &text)
{
    return Currency::fromText(LeadingNumberText(text)).value_or(Currency());
}
// Text with no number at its start gives 0, which the callers take as "no stored key".
int64_t wholeOf(const QString &text) { return LeadingWholeNumber(text).value_or(0); }

QString plain(double v) { return FieldValue(v).toText(); }

// An amount as the panels show it: the company's decimals, grouped, empty
// for zero.
QString shownAmount(Currency c) { return FormatNumberText(c.toText(), gAmountDecimals, 3); }

} // namespace

// Builds the window, the panels and the grid, sets the period dates from the index table, reads
// the parameters and fills the grid. The grid cannot be edited until periodCheck approves the
// dates.
enfhaz::enfhaz(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("enfhaz"));
    setWindowTitle(QStringLiteral("Gerçek Yöntemi ile Hazırlık"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // 784 by 406 pixels.
    setFixedSize(twips(11760), twips(6090));
    QFont windowFont(QStringLiteral("DejaVu Sans"));
    // 9.75 points scaled by 0.85, about 8.29 points.
    windowFont.setPointSizeF(9.75 * 0.85);
    windowFont.setBold(true);
    setFont(windowFont);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    // The period dates and the buttons along the top.
    const struct {
        int index;
        const char16_t *caption;
        int labelX, boxX;
    } periods[] = {{9, u"Önceki Dönem", 225, 1860}, {8, u"Değerleme Dönemi", 3990, 6120}};
    // Index 9 is the previous period's box on the left and index 8 the valuation period's. Each
    // label spans the gap up to its box less 4, so the previous-period label is 124 − 15 − 4 = 105
    // wide.
    for (int p = 0; p < 2; ++p) {
        auto *l = new QLabel(QString::fromUtf16(periods[p].caption), this);
        l->setObjectName(QStringLiteral("Label4(%1)").arg(p == 0 ? 1 : 0));
        l->setGeometry(twips(periods[p].labelX), twips(120) - 2,
                       twips(periods[p].boxX) - twips(periods[p].labelX) - 4, 20);
        Label4[size_t(p == 0 ? 1 : 0)] = l;
        auto *b = new xtext(this);
        b->setObjectName(QStringLiteral("xtext1(%1)").arg(periods[p].index));
        b->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("2")},
                           {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
        b->setGeometry(twips(periods[p].boxX), twips(30), twips(1815), twips(345));
        xtext1[size_t(periods[p].index)] = b;
    }
    // The top buttons take focus only by Tab, so clicking one leaves the focus where it was, in
    // the grid for instance.
    auto button = [this](const char *name, int x, const QString &tip) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(x), twips(30), twips(405), twips(375));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    Command7 = button("Command7", 8160, QStringLiteral(" Eski Bilgileri Getir   "));
    Command5 = button("Command5", 10260, QStringLiteral(" Listeyi Excell Dosyası Yap  ('F6')  "));
    Command6 = button("Command6", 11010, QStringLiteral(" Listeyi Yazıcıya Yazdır ('F8') "));
    Command6->setEnabled(false);
    excelkont1 = new excelkont(this);
    excelkont1->setObjectName(QStringLiteral("excelkont1"));
    excelkont1->hide();

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(twips(60), twips(450), width() - twips(60) - 2, twips(5115));
    dclist1->setProperty("zlook", QStringLiteral("none"));

    // The panels create boxes 0 to 7 and ComboBox1. The connections, colours and combo items below
    // need these, along with the period boxes 8 and 9 made above.
    buildPanels();

    connect(Command5, &QPushButton::clicked, this, &enfhaz::sendToWorkbook);
    connect(Command7, &QPushButton::clicked, this, &enfhaz::carryOver);
    connect(dclist1, &dclist::KeyDown, this, &enfhaz::gridKey);
    connect(dclist1, &dclist::OnKosulVar, this, &enfhaz::checkCell);
    connect(dclist1, &dclist::AlanChanged, this, &enfhaz::columnEntered);
    connect(dclist1, &dclist::UpdateData, this, &enfhaz::saveRow);
    connect(dclist1, &dclist::OperasyonDelete, this, &enfhaz::deleteRow);
    // Each of the ten boxes reports its keys to boxKey with its own index, which picks the panel
    // it belongs to.
    for (int i = 0; i < 10; ++i)
        connect(xtext1[size_t(i)], &xtext::KeyDown, this,
                [this, i](int16_t &key, int16_t &shift) { boxKey(i, key, shift); });
    m_focusWatch.follow(this, &enfhaz::focusChanged);

    ApplyWindowLook(this);
    LoadButtonPicture(Command6, QStringLiteral("printerm.ico"));
    LoadButtonPicture(Command5, QStringLiteral("excell.ico"));
    LoadButtonPicture(Command7, QStringLiteral("go.ico"));
    // All ten boxes first take the panel colours. The two period boxes, which sit on the window
    // rather than on a panel, then take the grid colours instead.
    for (int i = 0; i < 10; ++i)
        xtext1[size_t(i)]->Colors(int32_t(gColors.PopupGridActiveBack),
                                  int32_t(gColors.PopupGridActiveFore),
                                  int32_t(gColors.PopupGridRowBack), int32_t(gColors.PopupGridFore));
    for (int i : {8, 9})
        xtext1[size_t(i)]->Colors(int32_t(gColors.GridActiveBack), int32_t(gColors.GridActiveFore),
                                  int32_t(gColors.GridRowBack), int32_t(gColors.GridFore));

    dclist1->Sort(false);
    dclist1->OtoIncrement(true);
    dclist1->FreeWork(true);
    dclist1->scroll(1);
    dclist1->Aralik(0);
    dclist1->Zebra(true);
    ApplyGridColors(dclist1);
    const int16_t dec = gAmountDecimals;
    auto add = [this](const char *type, const char *key, const QString &heading, int16_t width,
                      double max, int32_t check, int16_t decimals, int16_t grouping) {
        dclist1->Add(QString::fromLatin1(type), QString::fromLatin1(key), heading, width, max, check,
                     decimals, grouping);
    };
    // Only kod and tarih are given check 6, and checkCell answers exactly these two columns. tutar
    // is given 2.
    add("a", "kod", QStringLiteral("Hesap Kodu"), 110, 15, 6, 0, 0);
    add("a", "adi", QStringLiteral("Hesap Adı"), 215, 35, 0, 0, 0);
    add("t", "tarih", QStringLiteral("Tarih"), 90, 10, 6, 0, 0);
    add("n", "tutar", QStringLiteral("Tutar"), 125, 1E+18, 2, dec, 3);
    add("b", "oran", QStringLiteral("Oran"), 90, 1E+18, 0, 5, 3);
    add("b", "dtutar", QStringLiteral("Düzeltilmiş Tutar"), 130, 1E+18, 0, dec, 3);
    // Fourteen hidden columns of width 0, in the order of the constants from kOto to kOmur. They
    // hold the row's stored fields so that saveRow and the panels can read them.
    for (const char *key : {"oto", "sdhdonbas", "sdhdonson", "sdhmal", "rofmoran", "rofmtutar",
                            "tefe1", "tefe2", "otkfo", "kredi", "tarih2", "tarih3", "amort", "omur"})
        add("m", key, QString(), 0, 0, 0, 0, 0);

    // Item 0 is the increase method and item 1 the TKFO one. Adding the first item makes it
    // current, and setting -1 then clears it; each change reaches SetRofmMethod. ConfirmRofm does
    // nothing while no item is chosen.
    ComboBox1->clear();
    ComboBox1->addItem(QStringLiteral("TEFE Artış Oranı"));
    ComboBox1->addItem(QStringLiteral("TEFE/Ortalama TKFO"));
    ComboBox1->setCurrentIndex(-1);

    // The previous-period box starts with a fixed date for the user to overwrite.
    xtext1[9]->Text(QStringLiteral("01.01.1970"));
    double december = 0;
    // When the December index of the year before the fiscal year exists, it sets the valuation
    // date to that December's last day and becomes ValuationIndex. Otherwise the user is warned
    // and ValuationIndex is 0. periodCheck looks the index up again from whatever date the box
    // holds when the grid is entered.
    if (FindMonthValue(gEnftefeRs, MonthKey(gFiscalYear - 1, 12), december)) {
        xtext1[8]->Text(QStringLiteral("31.12.%1").arg(gFiscalYear - 1, 4, 10, QChar(u'0')));
        ValuationIndex = december;
    } else {
        warn(QStringLiteral("TEFE Değerleri Girilmemiş"));
        ValuationIndex = 0;
        xtext1[8]->Text(QStringLiteral("01.01.1970"));
    }
    // These remember the dates the list was last checked against; periodCheck compares them to
    // notice changed dates.
    m_checkedValuation = xtext1[8]->Text();
    m_checkedPrevious = xtext1[9]->Text();

    // The stock method and the depreciation switch decide what a saved
    // row holds: without them read, the worksheet is not worked on.
    bool parametersUnread = false;
    // On a read failure, close is deferred to the event loop, so the constructor still returns a
    // whole window. The close then destroys it, and the grid is never filled.
    const InflationParameters parameters = ReadInflationParameters(&parametersUnread);
    if (parametersUnread) {
        ShowReadFailure();
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    StockMethod = parameters.stok;
    DepreciationOn = parameters.amor;

    LoadWorksheetRows();
    // The window is centred on the main window when there is one.
    if (QWidget *owner = MainWindow())
        move(owner->geometry().center() - rect().center());
}

enfhaz::~enfhaz() = default;

void enfhaz::buildPanels()
{
    // Without a width the label sizes itself to its caption; with one it takes the given
    // rectangle.
    auto label = [](QWidget *parent, const QString &name, const QString &caption, int x, int y,
                    int w = 0, int h = 0) {
        auto *l = new QLabel(caption, parent);
        l->setObjectName(name);
        if (w == 0) {
            l->adjustSize();
            l->move(twips(x), twips(y));
        } else {
            l->setGeometry(twips(x), twips(y), twips(w), twips(h));
        }
        return l;
    };
    // Number boxes for the panels' amounts and the loan's closing year. Each stores itself in
    // xtext1 at its index, and boxKey and the panels use that index.
    auto numberBox = [this](QWidget *parent, int index, int x, int y, int w, const char *max,
                            const char *grouping) {
        auto *b = new xtext(parent);
        b->setObjectName(QStringLiteral("xtext1(%1)").arg(index));
        b->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                           {QStringLiteral("max"), QString::fromLatin1(max)},
                           {QStringLiteral("xtextonda"), QStringLiteral("0")},
                           {QStringLiteral("xtextgrup"), QString::fromLatin1(grouping)},
                           {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
        b->setGeometry(twips(x), twips(y), twips(w), twips(375));
        xtext1[size_t(index)] = b;
        return b;
    };
    // Date boxes are given the same xtexttip as the two period boxes.
    auto dateBox = [this](QWidget *parent, int index, int x, int y) {
        auto *b = new xtext(parent);
        b->setObjectName(QStringLiteral("xtext1(%1)").arg(index));
        b->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("2")},
                           {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
        b->setGeometry(twips(x), twips(y), twips(1515), twips(375));
        xtext1[size_t(index)] = b;
        return b;
    };
    auto panelButton = [](QWidget *parent, const char *name, const QString &caption, int x, int y) {
        auto *b = new QPushButton(caption, parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(x), twips(y), twips(1455), twips(435));
        b->setAutoDefault(false);
        return b;
    };

    // The stock-turnover panel.
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setProperty("zlook", QStringLiteral("queryPanel"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Raised);
    Picture1->setAutoFillBackground(true);
    Picture1->setGeometry(twips(1950), twips(300), twips(5295), twips(2355));
    Label1[0] = label(Picture1, QStringLiteral("Label1(0)"), QStringLiteral("Stok Devir Hızı"), 0, 0,
                      5295, 285);
    Label2[0] = label(Picture1, QStringLiteral("Label2(0)"), QStringLiteral("Dönem Başı Stok"), 810, 540);
    // Boxes 0, 1 and 2 hold the opening stock, the closing stock and the amount transferred, the
    // order in which ConfirmStockTurnover reads them.
    numberBox(Picture1, 0, 2730, 390, 2295, "1E+20", "3");
    Label2[1] = label(Picture1, QStringLiteral("Label2(1)"), QStringLiteral("Dönem Sonu Stok"), 780, 960);
    numberBox(Picture1, 1, 2730, 810, 2295, "1E+20", "3");
    Label2[2] = label(Picture1, QStringLiteral("Label2(2)"), QStringLiteral("Mamüllere Devredilen"), 330,
                      1410);
    numberBox(Picture1, 2, 2730, 1260, 2295, "1E+20", "3");
    Command2 = panelButton(Picture1, "Command2", QStringLiteral("Vazgeç"), 330, 1770);
    Command1 = panelButton(Picture1, "Command1", QStringLiteral("Tamam"), 3570, 1770);
    // Both panels start hidden. OpenPanelForRow shows them when a row's date column is entered.
    Picture1->hide();

    // The R.O.F.M. panel.
    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setProperty("zlook", QStringLiteral("queryPanel"));
    Picture2->setFrameShape(QFrame::Panel);
    Picture2->setFrameShadow(QFrame::Raised);
    Picture2->setAutoFillBackground(true);
    Picture2->setGeometry(twips(7290), twips(300), twips(4275), twips(5175));
    Label1[1] = label(Picture2, QStringLiteral("Label1(1)"), QStringLiteral("R.O.F.M. Uygulaması"), 0, 0,
                      4275, 285);
    Label2[3] = label(Picture2, QStringLiteral("Label2(3)"), QStringLiteral("Yöntem"), 270, 480);
    ComboBox1 = new QComboBox(Picture2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(twips(1170), twips(420), twips(2835), twips(375));
    Label2[4] = label(Picture2, QStringLiteral("Label2(4)"), QStringLiteral("Bilanço Tutar"), 210, 960);
    // Box 3 holds the balance amount and box 4 the loan amount; both methods read them.
    numberBox(Picture2, 3, 1710, 840, 2295, "1E+20", "3");
    Label2[5] = label(Picture2, QStringLiteral("Label2(5)"), QStringLiteral("Kredi Tutar"), 450, 1380);
    numberBox(Picture2, 4, 1710, 1230, 2295, "1E+20", "3");
    Label2[6] = label(Picture2, QStringLiteral("Label2(6)"), QStringLiteral("Kredi Alım Tarihi"), 990,
                      1800);
    // Boxes 5 and 6 hold the loan's purchase and closing dates, which the increase method uses.
    dateBox(Picture2, 5, 2490, 1620);
    Label2[7] = label(Picture2, QStringLiteral("Label2(7)"), QStringLiteral("Kredi Kapanma Tarihi"), 600,
                      2160);
    dateBox(Picture2, 6, 2490, 2010);
    Label2[13] = label(Picture2, QStringLiteral("Label2(13)"), QStringLiteral("Kredi Kapanış Yılı"), 885,
                       2400);
    numberBox(Picture2, 7, 2490, 2220, 1515, "3000", "0");
    // The closing-year box and its caption show only under the TKFO method. SetRofmMethod swaps
    // them with the two date boxes.
    Label2[13]->hide();
    xtext1[7]->hide();
    const int captionTops[] = {2760, 3150, 3480};
    const int captionLefts[] = {660, 1035, 960};
    // Three captions are left empty here; SetRofmMethod names them after the chosen method.
    for (int i = 0; i < 3; ++i)
        Label2[size_t(8 + i)] = label(Picture2, QStringLiteral("Label2(%1)").arg(8 + i), QString(),
                                      captionLefts[i], captionTops[i]);
    Label2[11] = label(Picture2, QStringLiteral("Label2(11)"), QStringLiteral("ROFM Tutarı"), 705, 3840);
    Label2[12] = label(Picture2, QStringLiteral("Label2(12)"), QStringLiteral("Düzeltilecek Tutar"), 240,
                       4200);
    // Five framed value fields: two indexes (or the increase and the TKFO), the ratio, the
    // R.O.F.M. amount and the amount to adjust, in the order ShowRofmFigures fills them.
    const int valueTops[] = {2610, 2970, 3330, 3690, 4050};
    for (int i = 0; i < 5; ++i) {
        Label3[size_t(i)] = label(Picture2, QStringLiteral("Label3(%1)").arg(i), QString(), 1950,
                                  valueTops[i], 2115, 345);
        Label3[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label3[size_t(i)]->setFrameShape(QFrame::Panel);
        Label3[size_t(i)]->setFrameShadow(QFrame::Sunken);
        Label3[size_t(i)]->setAutoFillBackground(true);
        Label3[size_t(i)]->setProperty("zlook", QStringLiteral("none"));
    }
    Command3 = panelButton(Picture2, "Command3", QStringLiteral("Vazgeç"), 90, 4560);
    Command4 = panelButton(Picture2, "Command4", QStringLiteral("Tamam"), 2580, 4560);
    Picture2->hide();

    for (QLabel *l : Label1) {
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
        l->setProperty("zlook", QStringLiteral("queryTitle"));
        l->setAutoFillBackground(true);
    }
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPointSizeF(8.25 * 0.85);
    small.setBold(true);
    // The lower captions of the R.O.F.M. panel use the smaller font.
    for (int i = 6; i <= 13; ++i)
        Label2[size_t(i)]->setFont(small);
    for (QLabel *l : Label2)
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Aligned only after the fonts are set, because each caption's width comes from its font.
    alignCaptions();
    for (QLabel *l : Label3) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, colorFromOle(gColors.GridZebraBack));
        p.setColor(QPalette::WindowText, colorFromOle(gColors.GridZebraFore));
        l->setPalette(p);
    }

    connect(Command1, &QPushButton::clicked, this, &enfhaz::ConfirmStockTurnover);
    connect(Command2, &QPushButton::clicked, this, [this] { cancelPanel(Picture1); });
    connect(Command4, &QPushButton::clicked, this, &enfhaz::ConfirmRofm);
    connect(Command3, &QPushButton::clicked, this, [this] { cancelPanel(Picture2); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &enfhaz::SetRofmMethod);
    // The combo box's keys pass through eventFilter first. There Enter moves on to the next
    // control, and Esc and F5 act as the panel keys.
    ComboBox1->installEventFilter(this);
    for (int i : {8, 9})
        xtext1[size_t(i)]->installEventFilter(this);
}

// Each caption of the panels ends just before the box or value it names:
// the fonts here are wider than the ones the layout was drawn with.
void enfhaz::alignCaptions()
{
    // Each pair gives a caption's index in Label2 and the control it names. 13 belongs to the year
    // box, and 8 to 12 to the value fields.
    const std::pair<int, QWidget *> pairs[] = {
        {0, xtext1[0]}, {1, xtext1[1]}, {2, xtext1[2]}, {3, ComboBox1}, {4, xtext1[3]},
        {5, xtext1[4]}, {6, xtext1[5]}, {7, xtext1[6]}, {13, xtext1[7]}, {8, Label3[0]},
        {9, Label3[1]}, {10, Label3[2]}, {11, Label3[3]}, {12, Label3[4]}};
    for (const auto &[i, buddy] : pairs) {
        QLabel *l = Label2[size_t(i)];
        l->adjustSize();
        // Each caption is centred on its buddy's height and ends 4 pixels before it, but never
        // starts left of 2. A 100-wide caption before a buddy at 182 starts at 78; a 200-wide one
        // starts at 2.
        const int y = buddy->y() + (buddy->height() - l->height()) / 2;
        l->move(std::max(2, buddy->x() - 4 - l->width()), y);
    }
}

// --- Rows ---------------------------------------------------------------------

void enfhaz::LoadWorksheetRows()
{
    // Clears the list and the store of rows not shown, then refills both from the table. A failed
    // read is told, and the list keeps only the entry row.
    dclist1->Clear();
    m_rowsNotShown.clear();
    std::vector<WorksheetRow> rows;
    if (!ReadWorksheetRows(rows))
        ShowReadFailure();
    for (const WorksheetRow &r : rows) {
        const int16_t n = dclist1->CreateNewCaption();
        if (n < 0) {
            // Counted by the full list, told after the feed; kept for the
            // workbook, which takes every row.
            m_rowsNotShown.push_back(r);
            continue;
        }
        const auto cells = worksheetCells(r);
        for (int16_t c = 0; c <= kOmur; ++c)
            dclist1->Caption(n, c, cells[size_t(c)]);
    }
    // One more empty row after the stored ones serves as the entry row for a new record.
    dclist1->CreateNewCaption();
    // Ctrl+End to the entry row; a list that is not browsing yet (the
    // window still loading) goes there when it first gets the focus.
    m_goToEntryRow = dclist1->CurrentMode() != 1;
    if (!m_goToEntryRow)
        dclist1->UseKeys(kKeyEnd, 2);
    dclist1->Tazele();
    dclist1->TellRowsNotShown(-1); // the entry row is no stored row
}

// True when any list row carries a stored key; the entry row and rows not yet saved have none.
// Only the rows in the list are looked at.
bool enfhaz::storedRowsShown() const
{
    for (int16_t r = 0; r < dclist1->ListCount(); ++r)
        if (wholeOf(dclist1->Caption(r, kOto).toText()) > 0)
            return true;
    return false;
}

// --- Period dates -----------------------------------------------------------------

void enfhaz::periodCheck()
{
    // Runs once each time the grid is entered after the dates were touched. focusChanged clears
    // PeriodChecked when a period box gets the focus.
    if (PeriodChecked)
        return;
    PeriodChecked = true;
    const QDate valuation = DateOfText(xtext1[8]->Text());
    // On any failing date the grid stays read only and the flag stays set. The check then repeats
    // only after the user visits a period box again.
    if (!valuation.isValid()) {
        warn(QStringLiteral("Hatalı Enflasyon Tarihi...."));
        dclist1->Editable(false);
        return;
    }
    if (!DateOfText(xtext1[9]->Text()).isValid()) {
        warn(QStringLiteral("Hatalı Önceki Dönem Tarihi.."));
        dclist1->Editable(false);
        return;
    }
    double value = 0;
    if (!FindMonthValue(gEnftefeRs, MonthKeyOfDate(valuation), value)) {
        warn(xtext1[8]->Text() + QStringLiteral("\nEnflasyon TEFE Değeri Eksik"));
        dclist1->Editable(false);
        return;
    }
    // The valuation month's index, which checkDateCell passes to WorksheetCoefficient for each
    // row's date.
    ValuationIndex = value;
    dclist1->Editable(true);
    // The dates stay locked while the grid is worked on; Esc in the grid unlocks them.
    xtext1[8]->Enabled(false);
    xtext1[9]->Enabled(false);
    // Stored rows keep the coefficient and adjusted amount of the dates
    // they were saved with; say so when the dates changed under them.
    if ((xtext1[8]->Text() != m_checkedValuation || xtext1[9]->Text() != m_checkedPrevious)
        && storedRowsShown())
        inform(QStringLiteral("Dönem Tarihleri Değişti.\nKayıtlı satırlar, her biri yeniden "
                              "kaydedilene kadar eski katsayı ve düzeltilmiş tutarlarını korur."));
    // The dates just approved become the reference for the next check.
    m_checkedValuation = xtext1[8]->Text();
    m_checkedPrevious = xtext1[9]->Text();
}

void enfhaz::focusChanged(QWidget *old, QWidget *now)
{
    // A null new focus, as when the application loses it, changes nothing.
    if (!now)
        return;
    auto inside = [](QWidget *w, QWidget *container) {
        return w && (w == container || container->isAncestorOf(w));
    };
    const bool inGrid = inside(now, dclist1);
    // The Ctrl+End that LoadWorksheetRows postponed happens once, the first time the grid has the
    // focus while browsing.
    if (inGrid && m_goToEntryRow && dclist1->CurrentMode() == 1) {
        m_goToEntryRow = false;
        dclist1->UseKeys(kKeyEnd, 2);
    }
    // m_gridFocused marks the moment of entry, so moves between the grid's own parts do not run
    // periodCheck again.
    if (inGrid && !m_gridFocused) {
        m_gridFocused = true;
        periodCheck();
    } else if (!inGrid) {
        m_gridFocused = false;
    }
    // Visiting either period box means the dates may change, so the next entry into the grid
    // checks them again.
    if (inside(now, xtext1[8]) || inside(now, xtext1[9]))
        PeriodChecked = false;
    // The live R.O.F.M. figures follow the boxes of the chosen method.
    if (Picture2->isVisible()) {
        const int method = ComboBox1->currentIndex();
        // A box counts only when focus has just left it for somewhere outside it. The increase
        // method refreshes on leaving boxes 3 to 6, and TKFO only on leaving year box 7. For
        // example, leaving loan box 4 under the increase method calls ShowRofmFigures(4).
        for (int box = 3; box <= 7; ++box) {
            xtext *b = xtext1[size_t(box)];
            if (!inside(old, b) || inside(now, b))
                continue;
            if ((method == 0 && box <= 6) || (method > 0 && box == 7))
                ShowRofmFigures(box);
        }
    }
}

// --- Cell checks --------------------------------------------------------------------

void enfhaz::checkCell(int16_t column, const QString &, QString &text)
{
    // Only kod and tarih are checked. A check accepts the cell only by calling OnKosulReturn; a
    // path that just warns ends without calling it.
    if (column == kKod)
        checkAccountCell(text);
    else if (column == kTarih)
        checkDateCell(text);
}

void enfhaz::checkAccountCell(const QString &text)
{
    // The typed code in the chart's format; every lookup below uses this form.
    const QString code = FormatAccountCode(text);
    if (!SeekAccount(code)) {
        // A failed seek caused by a read error is told as such; otherwise the account is not in
        // the chart.
        if (LastMoveFailed(gHesplanRs))
            ShowReadFailure();
        else
            warn(QStringLiteral("Hesap Bulunamadı"));
        return;
    }
    // Padding with three spaces keeps text shorter than three characters from matching. "500.01"
    // is checked for the twins "502.01" and "503.01", formatted like the code. A missing twin is
    // only reported.
    if ((text + QStringLiteral("   ")).left(3) == u"500") {
        for (const char *prefix : {"502", "503"}) {
            const QString twin = FormatAccountCode(QString::fromLatin1(prefix) + text.mid(3));
            if (!SeekAccount(twin))
                inform(QStringLiteral("Hesap Planında ") + twin
                       + QStringLiteral(" Hesabı Açılmamış ....\nHesap Planı Girişinden Açınız.."));
        }
    }
    // The code is sought again because the twin lookups moved the chart's position, and the name
    // read next must be this code's own. If it is not found again, the check ends without a word.
    if (!SeekAccount(code))
        return;
    const QString name = ReadField(gHesplanRs, QStringLiteral("isim")).toText();
    // The account must also be listed in the inflation plan. Then its chart name fills the name
    // column and the formatted code is accepted.
    if (SeekEqual(gEnfhesRs, QStringLiteral("kod"), code)) {
        dclist1->Text(kAdi, name);
        dclist1->OnKosulReturn(true, code);
        return;
    }
    warn(QStringLiteral("Girilen Hesap Enflasyon Planında Belirtilmemiş..."));
}

void enfhaz::checkDateCell(const QString &text)
{
    const QDate date = DateOfText(text);
    if (!date.isValid()) {
        warn(QStringLiteral("Hatalı Tarih"));
        return;
    }
    // A date in a year after the fiscal year is refused.
    if (date.year() > gFiscalYear) {
        warn(QStringLiteral("Hatalı Dönem Girişi Yapıyorsunuz.."));
        return;
    }
    // IndexingDate picks, from the row's date and the previous-period date, the month whose index
    // applies, and that month's index must exist.
    const QDate month = IndexingDate(date, DateOfText(xtext1[9]->Text()));
    double value = 0;
    if (!FindMonthValue(gEnftefeRs, MonthKey(month.year(), month.month()), value)) {
        warn(QStringLiteral("Donem TEFE Oranı Girilmemiş"));
        return;
    }
    // Both indexes must be above zero. The coefficient is kept in RowCoefficient for saveRow and
    // shown in the Oran column, and the date is accepted in dd.MM.yyyy form.
    if (value > 0 && ValuationIndex > 0) {
        RowCoefficient = WorksheetCoefficient(ValuationIndex, value);
        dclist1->Text(kOran, plain(RowCoefficient));
        dclist1->OnKosulReturn(true, date.toString(QStringLiteral("dd.MM.yyyy")));
        return;
    }
    warn(QStringLiteral("Donem TEFE Oranı Girilmemiş yada Oranı Yazılmamış"));
}

// --- Panels -----------------------------------------------------------------------------

void enfhaz::columnEntered(int16_t column)
{
    // Entering the date column brings up the panel the row needs; moving on to the amount hides
    // both panels.
    if (column == kTarih) {
        OpenPanelForRow();
    } else if (column == kTutar) {
        Picture1->hide();
        Picture2->hide();
    }
}

void enfhaz::OpenPanelForRow()
{
    // The cases are tried in order: a stock account under a method other than the real one, then a
    // row already carrying an R.O.F.M. ratio, then an R.O.F.M. account whose amount is still zero.
    const QString code = dclist1->Text(kKod).trimmed();
    // Under method 0, a stock code falls through to the R.O.F.M. cases below.
    if (code.startsWith(u"15") && StockMethod != 0) {
        // Method 1 opens the turnover panel with the row's stored figures, so a saved row reopens
        // with what was confirmed.
        if (StockMethod == 1) {
            Picture1->show();
            Picture1->raise();
            xtext1[0]->Value(numberOf(dclist1->Text(kSdhdonbas)));
            xtext1[1]->Value(numberOf(dclist1->Text(kSdhdonson)));
            xtext1[2]->Value(numberOf(dclist1->Text(kSdhmal)));
            QCoreApplication::processEvents();
            xtext1[0]->setFocus();
            return;
        }
        // Any other method leaves stock to the simple-method window, and the grid goes back to
        // mode 1 at its current row.
        inform(QStringLiteral("Stok Enflasyon Hazırlığı İçin Basit Usul Seçildi\nBasit Usul Alanında "
                              "İşleyiniz.."));
        dclist1->ChngMode(1, dclist1->windowRow());
        return;
    }
    // Tutar holds the balance less the R.O.F.M. amount, so the balance is rebuilt by adding them
    // back: 800 stored with 200 eliminated shows 1000.
    if (numberOf(dclist1->Text(kRofmoran)) > 0) {
        Picture2->show();
        Picture2->raise();
        xtext1[3]->Value(amountOf(dclist1->Text(kTutar)) + amountOf(dclist1->Text(kRofmtutar)));
        xtext1[4]->Value(amountOf(dclist1->Text(kKredi)));
        xtext1[5]->Text(dclist1->Text(kTarih2));
        xtext1[6]->Text(dclist1->Text(kTarih3));
        // A nonzero otkfo marks the TKFO method; ConfirmRofm leaves otkfo empty under the increase
        // method.
        const int method = numberOf(dclist1->Text(kOtkfo)) != 0 ? 1 : 0;
        ComboBox1->setCurrentIndex(method);
        SetRofmMethod(method);
        QCoreApplication::processEvents();
        // The figures are shown as if the last box the method reads had just been left: box 6 for
        // the increase method, box 7 for TKFO.
        ShowRofmFigures(method == 1 ? 7 : 6);
        ComboBox1->setFocus();
        return;
    }
    // Only a row whose amount is still zero is offered R.O.F.M. On Yes the panel opens empty with
    // the increase method chosen.
    if (SeekEqual(gEnfrofmRs, QStringLiteral("kod"), code) && numberOf(dclist1->Text(kTutar)) == 0) {
        if (MsgBox(QStringLiteral("R.O.F.M. Uygulanacak mı?"), vbQuestion | vbYesNo, kTitle) != vbYes)
            return;
        Picture2->show();
        Picture2->raise();
        ComboBox1->setCurrentIndex(0);
        xtext1[3]->Value(FieldValue(0.0));
        xtext1[4]->Value(FieldValue(0.0));
        xtext1[5]->Text(QString());
        xtext1[6]->Text(QString());
        for (QLabel *l : Label3)
            l->clear();
        QCoreApplication::processEvents();
        ComboBox1->setFocus();
    }
}

void enfhaz::ConfirmStockTurnover()
{
    const double opening = xtext1[0]->Value().toDouble();
    const double closing = xtext1[1]->Value().toDouble();
    const double transferred = xtext1[2]->Value().toDouble();
    // An invalid date means the figures were refused, and t.message says why; the panel stays
    // open.
    const TurnoverDate t = StockTurnoverDate(opening, closing, transferred, gFiscalYear);
    if (!t.date.isValid()) {
        panelMessage(t.message);
        return;
    }
    Picture1->hide();
    dclist1->setFocus();
    // The date goes into the grid's edit box only in mode 2.
    if (dclist1->CurrentMode() == 2)
        dclist1->SetTextBox(t.date.toString(QStringLiteral("dd.MM.yyyy")));
    // The closing stock becomes the amount. The three figures are kept in hidden columns for
    // reopening the panel and for saveRow.
    dclist1->Text(kTutar, plain(closing));
    dclist1->Text(kSdhdonbas, plain(opening));
    dclist1->Text(kSdhdonson, plain(closing));
    dclist1->Text(kSdhmal, plain(transferred));
}

void enfhaz::SetRofmMethod(int index)
{
    // Index 0 shows the two date boxes. Any other index, -1 included, shows the year box instead.
    const bool byIncrease = index == 0;
    for (QWidget *w : {static_cast<QWidget *>(xtext1[5]), static_cast<QWidget *>(xtext1[6]),
                       static_cast<QWidget *>(Label2[6]), static_cast<QWidget *>(Label2[7])})
        w->setVisible(byIncrease);
    xtext1[7]->setVisible(!byIncrease);
    Label2[13]->setVisible(!byIncrease);
    const QStringList captions = byIncrease
                                     ? QStringList{QStringLiteral("TEFE Kapanış"), QStringLiteral("TEFE Alış"),
                                                   QStringLiteral("TEFE Artış")}
                                     : QStringList{QStringLiteral("TEFE Oranı"), QStringLiteral("OTKFO Oranı"),
                                                   QStringLiteral("TEFE/OTKF Oranı")};
    for (int i = 0; i < 3; ++i)
        Label2[size_t(8 + i)]->setText(captions[i]);
    // Realigned because the captions' widths changed with their new texts.
    alignCaptions();
}

void enfhaz::ShowRofmFigures(int box)
{
    // Computes live figures while the panel is open. Each missing input returns early, and fields
    // already filled keep their values.
    const int method = ComboBox1->currentIndex();
    const Currency balance = xtext1[3]->Value().toCurrency();
    const Currency loan = xtext1[4]->Value().toCurrency();
    double first = 0, second = 0;
    std::optional<double> ratio;
    // Increase method: the first index is the closing month's and the second the purchase month's.
    if (method == 0 && box >= 3 && box <= 6) {
        const QDate purchase = DateOfText(xtext1[5]->Text());
        const QDate closing = DateOfText(xtext1[6]->Text());
        if (!purchase.isValid() || !closing.isValid() || balance.isZero() || loan.isZero())
            return;
        if (!FindMonthValue(gEnftefeRs, MonthKeyOfDate(closing), first))
            return;
        Label3[0]->setText(plain(first));
        if (!FindMonthValue(gEnftefeRs, MonthKeyOfDate(purchase), second))
            return;
        Label3[1]->setText(plain(second));
        ratio = RofmRatioByIncrease(first, second).ratio;
    } else if (method > 0 && box == 7) {
        // TKFO method: the year must lie between 1 and the year before the fiscal year. first is
        // that year's December index and second the previous December's.
        const int year = int(xtext1[7]->Value().toInt64());
        if (year <= 0 || year >= gFiscalYear || balance.isZero() || loan.isZero())
            return;
        if (!FindMonthValue(gEnftefeRs, MonthKey(year, 12), first)
            || !FindMonthValue(gEnftefeRs, MonthKey(year - 1, 12), second))
            return;
        if (second == 0)
            return;
        // The increase shown, before truncation: first 120 and second 100 give (120 − 100) / 100 =
        // 0.2.
        const double increase = TruncateRatio((first - second) / second);
        Label3[0]->setText(plain(increase));
        double tkfo = 0;
        // The TKFO of the year's first month.
        if (!FindMonthValue(gEnftkfoRs, MonthKey(year, 1), tkfo))
            return;
        Label3[1]->setText(plain(tkfo));
        ratio = RofmRatioByTkfo(first, second, tkfo).ratio;
    } else {
        return;
    }
    if (!ratio)
        return; // a zero divisor: the labels keep what they showed
    // An overflow leaves the fields as they stood when it happened, with no message; ConfirmRofm
    // reports the same case.
    try {
        const Currency amount = RofmAmount(loan, *ratio);
        Label3[2]->setText(plain(*ratio));
        Label3[3]->setText(shownAmount(amount));
        Label3[4]->setText(shownAmount(balance - amount));
    } catch (const CurrencyOverflow &) {
    }
    if (method > 0)
        QCoreApplication::processEvents();
}

void enfhaz::ConfirmRofm()
{
    // With no method chosen nothing happens. Each failing check shows its message and keeps the
    // panel open; nothing reaches the grid until every figure is found.
    const int method = ComboBox1->currentIndex();
    if (method < 0)
        return;
    const Currency balance = xtext1[3]->Value().toCurrency();
    const Currency loan = xtext1[4]->Value().toCurrency();
    double first = 0, second = 0, tkfo = 0;
    RofmRatio r;
    QString purchaseText, closingText;
    if (method == 0) {
        const QDate purchase = DateOfText(xtext1[5]->Text());
        const QDate closing = DateOfText(xtext1[6]->Text());
        // return panelMessage(...) is allowed because both functions return void.
        if (!purchase.isValid())
            return panelMessage(QStringLiteral("Kredi Alım Tarihi Hatalı"));
        if (!closing.isValid())
            return panelMessage(QStringLiteral("Kredi Kapanış Tarihi Hatalı"));
        if (balance.isZero())
            return panelMessage(QStringLiteral("Bilanço Tutarı Eksik"));
        if (loan.isZero())
            return panelMessage(QStringLiteral("Kredi Tutarı Eksik"));
        if (!FindMonthValue(gEnftefeRs, MonthKeyOfDate(closing), first))
            return panelMessage(QStringLiteral("Kredi Kapanış Tarihli TEFE Oranı Bulunamadı"));
        if (!FindMonthValue(gEnftefeRs, MonthKeyOfDate(purchase), second))
            return panelMessage(QStringLiteral("Kredi Alış Tarihli TEFE Oranı Bulunamadı"));
        r = RofmRatioByIncrease(first, second);
        purchaseText = xtext1[5]->Text();
        closingText = xtext1[6]->Text();
    } else {
        const int year = int(xtext1[7]->Value().toInt64());
        // A TKFO year must lie above 1970 and below the fiscal year.
        if (year <= 1970 || year >= gFiscalYear)
            return panelMessage(QStringLiteral("Kredi Dönem Yılı Hatalı"));
        if (balance.isZero())
            return panelMessage(QStringLiteral("Bilanço Tutarı Eksik"));
        if (loan.isZero())
            return panelMessage(QStringLiteral("Kredi Tutarı Eksik"));
        // The TKFO method has no dates of its own. The first day of December of the year and of
        // the year before become the closing and purchase texts, and boxes 5 and 6 receive them.
        closingText = QStringLiteral("01.12.%1").arg(year, 4, 10, QChar(u'0'));
        purchaseText = QStringLiteral("01.12.%1").arg(year - 1, 4, 10, QChar(u'0'));
        xtext1[5]->Text(closingText);
        if (!FindMonthValue(gEnftefeRs, MonthKey(year, 12), first))
            return panelMessage(QStringLiteral("Kredi Dönem Yılı TEFE Oranı Bulunamadı"));
        xtext1[6]->Text(purchaseText);
        if (!FindMonthValue(gEnftefeRs, MonthKey(year - 1, 12), second))
            return panelMessage(QStringLiteral("Kredi Önceki Dönem Yılı TEFE Oranı Bulunamadı"));
        if (!FindMonthValue(gEnftkfoRs, MonthKey(year, 1), tkfo))
            return panelMessage(QStringLiteral("Kredi Dönem Yılı TKFO Oranı Bulunamadı"));
        r = RofmRatioByTkfo(first, second, tkfo);
    }
    // Without a ratio, r.message is shown and the panel stays open.
    if (!r.ratio)
        return panelMessage(r.message);
    Currency amount, rest;
    // An overflow in the amount or in the rest is reported as a wrong loan amount, and the grid is
    // left untouched.
    try {
        amount = RofmAmount(loan, *r.ratio);
        rest = balance - amount;
    } catch (const CurrencyOverflow &) {
        return panelMessage(QStringLiteral("Kredi Tutarı Hatalı"));
    }
    // Tutar becomes the balance less the R.O.F.M. amount; OpenPanelForRow adds the two back
    // together when the panel reopens.
    dclist1->Text(kTutar, rest.toText());
    dclist1->Text(kRofmoran, plain(*r.ratio));
    dclist1->Text(kRofmtutar, amount.toText());
    dclist1->Text(kTefe1, plain(first));
    dclist1->Text(kTefe2, plain(second));
    dclist1->Text(kOtkfo, method == 0 ? QString() : plain(tkfo));
    dclist1->Text(kKredi, loan.toText());
    // Under either method kTarih2 gets what box 5 holds, since the TKFO branch wrote closingText
    // there. OpenPanelForRow puts kTarih2 back into box 5.
    if (method == 0) {
        dclist1->Text(kTarih2, xtext1[5]->Text());
        dclist1->Text(kTarih3, xtext1[6]->Text());
    } else {
        // The loan's closing year and the year before, as the two dates.
        dclist1->Text(kTarih2, closingText);
        dclist1->Text(kTarih3, purchaseText);
    }
    Picture2->hide();
    dclist1->setFocus();
}

void enfhaz::cancelPanel(QFrame *panel)
{
    // The grid gets the focus back and returns to mode 1 at its current row, with the row's cells
    // as they were.
    panel->hide();
    dclist1->setFocus();
    dclist1->ChngMode(1, dclist1->windowRow());
}

// --- Keys ---------------------------------------------------------------------------------

void enfhaz::boxKey(int index, int16_t &key, int16_t &)
{
    // Only Esc and F5 act here; every other key goes on to the box.
    if (key != kKeyEscape && key != kKeyF5)
        return;
    // Boxes 0 to 2 belong to the turnover panel. All others, the period boxes included, belong to
    // the R.O.F.M. panel.
    QFrame *panel = index <= 2 ? Picture1 : Picture2;
    // The period boxes share the keys of the R.O.F.M. panel, but only act
    // on it while it is shown.
    if (!panel->isVisible()) {
        // With the panel hidden, Esc in a period box closes the window
        // (Esc in the grid comes back here first).
        if (index >= 8 && key == kKeyEscape) {
            key = 0;
            close();
        }
        return;
    }
    // F5 confirms and Esc cancels. key is zeroed so the box does not act on it too.
    const bool ok = key == kKeyF5;
    key = 0;
    if (panel == Picture1)
        ok ? ConfirmStockTurnover() : cancelPanel(Picture1);
    else
        ok ? ConfirmRofm() : cancelPanel(Picture2);
}

bool enfhaz::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ComboBox1 && event->type() == QEvent::KeyPress) {
        auto *e = static_cast<QKeyEvent *>(event);
        // Enter on the combo box moves on to the next control instead of going to the combo.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_F5) {
            // Esc and F5 are handed over as if pressed in box 3, so they cancel or confirm the
            // R.O.F.M. panel.
            int16_t key = e->key() == Qt::Key_Escape ? kKeyEscape : kKeyF5, shift = 0;
            boxKey(3, key, shift);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void enfhaz::keyPressEvent(QKeyEvent *e)
{
    // Esc reaching the window itself (no control took it) closes it.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void enfhaz::gridKey(int16_t &key, int16_t &shift, int16_t &)
{
    // Esc outside mode 2 unlocks both dates and puts the focus in the previous-period box. That
    // clears PeriodChecked, so the dates are checked again when the grid is re-entered.
    if (key == kKeyEscape && dclist1->CurrentMode() != 2) {
        key = 0;
        xtext1[9]->Enabled(true);
        xtext1[8]->Enabled(true);
        xtext1[9]->setFocus();
        return;
    }
    // F7 with shift 2 deletes every row, after the question in deleteAllRows.
    if (key == kKeyF7 && shift == 2) {
        key = 0;
        deleteAllRows();
    }
}

// --- Save and delete ------------------------------------------------------------------

void enfhaz::saveRow(int16_t)
{
    // Builds the record from the row's cells. A negative or missing key becomes 0, which makes
    // SaveWorksheetRow add a record.
    WorksheetRow row;
    row.oto = int32_t(std::max<int64_t>(0, wholeOf(dclist1->Text(kOto))));
    row.kod = dclist1->Text(kKod);
    row.tarih = DateOfText(dclist1->Text(kTarih));
    row.katsayi = numberOf(dclist1->Text(kOran));
    row.tutar = amountOf(dclist1->Text(kTutar));
    try {
        // The adjusted amount comes from RowCoefficient, the coefficient of the last date checked,
        // while katsayi is read from the Oran cell.
        row.sonuc = AdjustedAmount(row.tutar, RowCoefficient);
    } catch (const CurrencyOverflow &) {
        warn(QStringLiteral("Bilgiler Kaydedilemedi"));
        return;
    }
    dclist1->Text(kSonuc, row.sonuc.toText());
    row.sdhdonbas = amountOf(dclist1->Text(kSdhdonbas));
    row.sdhdonson = amountOf(dclist1->Text(kSdhdonson));
    row.sdhmal = amountOf(dclist1->Text(kSdhmal));
    row.rofmoran = numberOf(dclist1->Text(kRofmoran));
    row.rofmtutar = amountOf(dclist1->Text(kRofmtutar));
    row.tefe1 = numberOf(dclist1->Text(kTefe1));
    row.tefe2 = numberOf(dclist1->Text(kTefe2));
    row.otkfo = numberOf(dclist1->Text(kOtkfo));
    row.kredi = amountOf(dclist1->Text(kKredi));
    const QDate d2 = DateOfText(dclist1->Text(kTarih2));
    const QDate d3 = DateOfText(dclist1->Text(kTarih3));
    // Without loan dates, both take the row's own date.
    row.tarih2 = d2.isValid() ? d2 : row.tarih;
    row.tarih3 = d3.isValid() ? d3 : row.tarih;

    // Depreciation: asked before anything is written, so no question is
    // open while the record is pending.
    bool writeDepreciation = false;
    bool tellDepreciation = false;
    QString lifeText;
    // With depreciation off, the life byte is 0 and amortisman is not written, so an edited record
    // keeps its stored value.
    if (!DepreciationOn) {
        row.uyg = 0;
    } else if (!SeekEqual(gEnfamorRs, QStringLiteral("kod"), row.kod.trimmed())) {
        // An account missing from the depreciation table writes amortisman 0, clearing any former
        // value.
        writeDepreciation = true;
        row.amortisman = Currency();
        row.uyg = 0;
    } else {
        const int valuationYear = DateOfText(xtext1[8]->Text()).year();
        double stored = numberOf(dclist1->Text(kOmur));
        // A stored life below 1 is replaced by DefaultDepreciationLife of the code as the proposed
        // answer.
        const double proposed = stored < 1 ? DefaultDepreciationLife(row.kod) : stored;
        double life = 0;
        for (;;) {
            bool accepted = false;
            const QString answer = InputBox(
                QStringLiteral("Ayrılacak Olan Amortisman İçin Amortisman Değerini 'YIL' Olarak Giriniz.."),
                QStringLiteral("Amortisman Ömrü (Yıl)"), plain(proposed), &accepted);
            if (!accepted)
                return; // the save is cancelled; the row stays as it was
            life = numberOf(answer);
            // The question repeats until a life passes IsAcceptedDepreciationLife or the user
            // cancels.
            if (IsAcceptedDepreciationLife(life))
                break;
            warn(QStringLiteral("Hatalı Amortisman Ömrü Girildi\nAmortisman Ömrünü 1 ile 60 yil "
                                "arasinda Giriniz."));
        }
        // The years elapsed between the row's year and the valuation year, as
        // ElapsedDepreciationYears counts them for this life, give the depreciation of the
        // adjusted amount.
        const double elapsed = ElapsedDepreciationYears(valuationYear, row.tarih.year(), life);
        try {
            row.amortisman = DepreciationAmount(row.sonuc, elapsed, life);
        } catch (const CurrencyOverflow &) {
            warn(QStringLiteral("Bilgiler Kaydedilemedi"));
            return;
        }
        row.uyg = DepreciationLifeByte(life);
        lifeText = plain(life);
        writeDepreciation = true;
        tellDepreciation = true;
    }

    // On failure nothing is stored and row.oto keeps its former value, so the grid's key, life and
    // depreciation cells stay as they were.
    if (!SaveWorksheetRow(row, writeDepreciation)) {
        warn(WriteFailureText(gDatabase, QStringLiteral("Bilgiler Kaydedilemedi")));
        return;
    }
    // An empty life text clears the cell when no life was asked.
    dclist1->Text(kOmur, lifeText);
    // The depreciation cell changes only when it was written; otherwise it keeps the value the
    // record kept.
    if (writeDepreciation)
        dclist1->Text(kAmort, row.amortisman.toText());
    // The key, new or old, goes into the hidden column so the row's next save edits its record
    // instead of adding one.
    dclist1->Text(kOto, QString::number(row.oto));
    // The amount is told only after the write, so no message box is open while the record is
    // pending.
    if (tellDepreciation)
        MsgBox(QStringLiteral("Amortisman = ")
                   + FormatNumberText(row.amortisman.toText(), gAmountDecimals, 3),
               vbInformation | vbOKOnly, QStringLiteral("Ayrılan Amortisman Tutarı"));
    dclist1->OkUpdateData();
    dclist1->MoveNext();
}

void enfhaz::deleteRow(int16_t row)
{
    // The key comes from the hidden column. 0, or anything outside the int32 range, means the row
    // was never stored, and the call ends without a question.
    const int64_t key = wholeOf(dclist1->Caption(row, kOto).toText());
    if (key <= 0 || key > INT32_MAX)
        return;
    // A key no longer found in the table also ends the call silently.
    if (!SeekEqual(gEnfRs, QStringLiteral("oto"), FieldValue(int32_t(key))))
        return;
    if (MsgBox(QStringLiteral("Kayıt Silinecek Eminmisiniz ?"), vbQuestion | vbYesNo, kTitle) != vbYes)
        return;
    // The list drops the row only after its record was deleted.
    if (DeleteWorksheetRecords({int32_t(key)}))
        dclist1->OperasyonDeleteReturn(true, row);
}

void enfhaz::deleteAllRows()
{
    if (MsgBox(QStringLiteral("Tüm Kayıtlar Silinecek Eminmisiniz  ????"), vbQuestion | vbYesNo, kTitle)
        != vbYes)
        return;
    // Gathers the keys of every list row that has one, plus those of the rows the full list could
    // not show, and deletes them all in one transaction through DeleteWorksheetRecords.
    std::vector<int32_t> keys;
    for (int16_t r = 0; r < dclist1->ListCount(); ++r) {
        const int64_t key = wholeOf(dclist1->Caption(r, kOto).toText());
        if (key > 0 && key <= INT32_MAX)
            keys.push_back(int32_t(key));
    }
    for (const WorksheetRow &r : m_rowsNotShown) // all of them, also those not shown
        if (r.oto > 0)
            keys.push_back(r.oto);
    // On failure nothing was deleted. On success the list is rebuilt from the table.
    if (!DeleteWorksheetRecords(keys)) {
        warn(WriteFailureText(gDatabase, QStringLiteral("Kayıtlar Silinemedi.\nHazırlık kayıtları olduğu gibi bırakıldı.")));
        return;
    }
    LoadWorksheetRows();
}

// --- Workbook list and carry-over ------------------------------------------------------

void enfhaz::sendToWorkbook()
{
    if (!excelkont1->OpenExcell())
        return;
    const LoadingCursor hourglass;
    // Five totals: balance, eliminated, amount to adjust, adjusted and depreciation, the order of
    // the values below.
    Currency totals[5];
    excelkont1->SetExcell(1, 1, QStringLiteral("ENFLASYON DÜZELTMESİ HAZIRLIK RAPORU"), true, false,
                          false, 255);
    // Row 2 carries the first word of the headings over columns 4, 5, 6, 8 and 9; row 3 carries
    // the rest.
    const std::pair<int16_t, const char16_t *> second[] = {
        {4, u"BİLANÇO"}, {5, u"ELİMİNE"}, {6, u"DEĞERLENECEK"}, {8, u"DEĞERLENMİŞ"}, {9, u"AYRILAN"}};
    for (const auto &[col, text] : second)
        excelkont1->SetExcell(2, col, QString::fromUtf16(text), true);
    const char16_t *headings[] = {u"HESAP KODU", u"HESAP ADI", u"TARİH",      u"TUTAR", u"TUTAR",
                                  u"TUTAR",      u"KATSAYI",   u"TUTAR",      u"AMORTİSMAN", u"ÖMÜR"};
    for (int16_t c = 0; c < 10; ++c)
        excelkont1->SetExcell(3, int16_t(c + 1), QString::fromUtf16(headings[c]), true);
    // The list's rows, then those a full list does not show.
    int32_t r = 3;
    // Indexes below shown read the list's cells. The rest read the rows not shown through
    // worksheetCells, which gives the same text.
    const int32_t shown = dclist1->ListCount();
    const int32_t rows = shown + int32_t(m_rowsNotShown.size());
    for (int32_t i = 0; i < rows; ++i) {
        std::array<FieldValue, kOmur + 1> hidden;
        if (i >= shown)
            hidden = worksheetCells(m_rowsNotShown[size_t(i - shown)]);
        auto cell = [&](int16_t c) {
            return i < shown ? dclist1->Caption(int16_t(i), c).toText() : hidden[size_t(c)].toText();
        };
        const Currency adjusted = amountOf(cell(kSonuc));
        // Rows whose adjusted amount is zero or negative are left out, the entry row and unsaved
        // rows among them.
        if (adjusted <= Currency())
            continue;
        // r is raised before each row is written, so the first data row is 4. With two rows
        // written, the totals land on row 6.
        ++r;
        const Currency eliminated = amountOf(cell(kRofmtutar));
        const Currency toAdjust = amountOf(cell(kTutar));
        const Currency depreciation = amountOf(cell(kAmort));
        Currency balance;
        // The balance adds the eliminated R.O.F.M. amount back to the amount; on overflow the
        // amount alone is used.
        if (!Currency::add(toAdjust, eliminated, &balance))
            balance = toAdjust;
        const Currency values[5] = {balance, eliminated, toAdjust, adjusted, depreciation};
        for (int k = 0; k < 5; ++k)
            Currency::add(totals[k], values[k], &totals[k]);
        excelkont1->SetExcell(r, 1, cell(kKod));
        excelkont1->SetExcell(r, 2, cell(kAdi));
        const QDate date = DateOfText(cell(kTarih));
        // A readable date goes out as a date, and any other text as it stands.
        excelkont1->SetExcell(r, 3, date.isValid() ? QVariant(date) : QVariant(cell(kTarih)));
        excelkont1->SetExcell(r, 4, balance.toDouble());
        excelkont1->SetExcell(r, 5, eliminated.toDouble());
        excelkont1->SetExcell(r, 6, toAdjust.toDouble());
        excelkont1->SetExcell(r, 7, numberOf(cell(kOran)));
        excelkont1->SetExcell(r, 8, adjusted.toDouble());
        excelkont1->SetExcell(r, 9, depreciation.toDouble());
        excelkont1->SetExcell(r, 10, numberOf(cell(kOmur)));
    }
    ++r;
    excelkont1->SetExcell(r, 2, QStringLiteral("TOPLAM:"), true);
    const int16_t totalColumns[5] = {4, 5, 6, 8, 9};
    for (int k = 0; k < 5; ++k)
        excelkont1->SetExcell(r, totalColumns[k], totals[k].toDouble(), true);
    excelkont1->CloseExcell();
}

void enfhaz::carryOver()
{
    // The file first: a cancelled dialog changes nothing.
    QString fileName, fileTitle = QStringLiteral("Tarvena Data");
    QString filter = QStringLiteral("lomb.dat|lomb.dat");
    bool readOnly = false;
    int32_t filterIndex = 1, flags = 0;
    // Nothing happens when the dialog is cancelled or returns no name.
    if (!ShowOpenDialog(fileName, fileTitle, true, false, readOnly, true, filter, filterIndex, gDataPath,
                        QStringLiteral("Yeni Dönem Şirket"), QStringLiteral("lomb.dat"),
                        MainWindow() ? static_cast<QWidget *>(MainWindow()) : this, flags)
        || fileName.isEmpty())
        return;
    const LoadingCursor hourglass;
    // The whole carry-over runs inside CarryOverWorksheet; each outcome gets its own message here.
    switch (CarryOverWorksheet(fileName)) {
    case CarryOverOutcome::Done:
        inform(QStringLiteral("Aktarım Tamamlandı..\nHazırlığa Tekrar Giriş Yapınız.."));
        // After a carry-over the list still shows rows the table no longer holds, so the window
        // closes. The close is deferred until the message and this call have returned.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    case CarryOverOutcome::OwnDatabase:
        warn(QStringLiteral("Açık Şirketin Kendi Dosyası Seçildi..\nÖnceki dönemin şirketinin "
                            "dosyasını seçiniz; hiçbir kayıt değişmedi."));
        return;
    case CarryOverOutcome::CannotOpen:
        warn(QStringLiteral("Eski Database Açılamadı..\nHiçbir kayıt değişmedi."));
        return;
    case CarryOverOutcome::NoWorksheetTable:
        warn(QStringLiteral("Eski Database Recordset Açılamadı...\nHiçbir kayıt değişmedi."));
        return;
    case CarryOverOutcome::ReadFailed:
        ShowReadFailure();
        return;
    case CarryOverOutcome::WriteFailed:
        warn(WriteFailureText(gDatabase, QStringLiteral("Dosya Kaydedilemiyor.."))
             + QStringLiteral("\nAktarım yapılmadı; hazırlık kayıtları değişmedi."));
        return;
    }
}
