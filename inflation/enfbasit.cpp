// The simple-method stock valuation window; see the header.
#include "inflation/enfbasit.h"

#include "controls/dclist.h"
#include "controls/excelkont.h"
#include "controls/xtext.h"
#include "core/CompanyParameters.h"
#include "inflation/SimpleValuation.h"
#include "platform/MessageSeam.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

// The caption of every message box the window shows.
const QString kTitle = QStringLiteral("Tarvena");
// The key code that the boxes' KeyDown reports for Esc. It is the only key acted on there.
constexpr int16_t kEsc = 27;

} // namespace

// Builds the window, puts the year before the fiscal year into the year box, computes that year's
// coefficient and fills the list from the stored stock rows. Nothing is valued until " Hesapla".
enfbasit::enfbasit(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("enfbasit"));
    setWindowTitle(QStringLiteral("Basit Usül ile Stok Değerlemesi"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Closing destroys the window and its members, so each opening starts with a fresh year,
    // coefficient and list.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(593, 424); // 8895 x 6360 twips
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());
    // The window's font is bold, and the labels, boxes and list made afterwards take it from their
    // parent.
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    const struct {
        const char16_t *caption;
        int labelX, labelY, boxX, boxY, boxW;
    } fields[] = {{u"Değerleme Yılı", 26, 12, 138, 6, 77}, {u"Değerleme Oranı", 12, 36, 138, 30, 117}};
    for (int i = 0; i < 2; ++i) {
        auto *l = new QLabel(QString::fromUtf16(fields[i].caption), this);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        l->move(fields[i].labelX, fields[i].labelY);
        l->adjustSize();
        Label1[size_t(i)] = l;
        auto *b = new xtext(this);
        b->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        if (i == 0)
            b->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                               {QStringLiteral("max"), QStringLiteral("9999")},
                               {QStringLiteral("xtextgrup"), QStringLiteral("0")}});
        else
            b->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                               {QStringLiteral("max"), QStringLiteral("999999999")},
                               {QStringLiteral("xtextonda"), QStringLiteral("5")},
                               {QStringLiteral("xtextgrup"), QStringLiteral("0")}});
        b->setGeometry(fields[i].boxX, fields[i].boxY, fields[i].boxW, 23);
        // Esc is zeroed before close so the box does not act on it as well. Any other key passes
        // through untouched.
        connect(b, &xtext::KeyDown, this, [this](int16_t &key, int16_t &) {
            if (key == kEsc) {
                key = 0;
                close();
            }
        });
        xtext1[size_t(i)] = b;
    }

    CommandButton1 = new QPushButton(QStringLiteral(" Hesapla"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(300, 20, 147, 33);
    CommandButton1->setAutoDefault(false);
    connect(CommandButton1, &QPushButton::clicked, this, &enfbasit::CommandButton1_Click);

    Command4 = new QPushButton(this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setGeometry(476, 28, 27, 25);
    Command4->setToolTip(QStringLiteral(" Listeyi Excell Dosyası Yap  ('F6')  "));
    Command4->setAutoDefault(false);
    connect(Command4, &QPushButton::clicked, this, &enfbasit::ExportSimpleList);

    Command3 = new QPushButton(this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(528, 28, 27, 25);
    Command3->setToolTip(QStringLiteral(" Listeyi Yazıcıya Yazdır ('F8') "));
    Command3->setAutoDefault(false);

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(4, 70, 591, 341);
    dclist1->setProperty("zlook", QStringLiteral("none"));

    excelkont1 = new excelkont(this);
    excelkont1->setObjectName(QStringLiteral("excelkont1"));
    excelkont1->hide();

    setTabOrder(xtext1[0], xtext1[1]);
    setTabOrder(xtext1[1], CommandButton1);

    ApplyWindowLook(this);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    LoadButtonPicture(Command4, QStringLiteral("excell.ico"));
    LoadButtonPicture(Command3, QStringLiteral("printerm.ico"));
    for (xtext *b : xtext1)
        b->Colors(int32_t(gColors.GridActiveBack), int32_t(gColors.GridActiveFore),
                  int32_t(gColors.GridRowBack), int32_t(gColors.GridFore));

    // The list is read only: its rows come from LoadSimpleRows and nothing is typed into them.
    dclist1->Sort(false);
    dclist1->OtoIncrement(true);
    dclist1->FreeWork(true);
    dclist1->scroll(1);
    dclist1->Aralik(0);
    dclist1->Zebra(true);
    dclist1->Editable(false);
    ApplyGridColors(dclist1);
    const int16_t decimals = gAmountDecimals;
    // Four columns (kod, name, balance amount and result) in the order LoadSimpleRows writes
    // captions 0 to 3. The two amounts use the company's decimals.
    dclist1->Add(QStringLiteral("a"), QStringLiteral("kod"), QStringLiteral("Kod"), 100, 15, 0, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("isim"), QStringLiteral("Hesap Adı"), 200, 35, 0, 0, 0);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("bilanco"), QStringLiteral("DS Bilançosu"), 130,
                 1e18, 0, decimals, 3);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("sonuc"), QStringLiteral("Sonuç"), 130, 1e18, 0,
                 decimals, 3);
    dclist1->Tazele();

    // From here on focusChanged sees every focus change, and that is how leaving the year box
    // recomputes the coefficient.
    m_focusWatch.follow(this, &enfbasit::focusChanged);

    // The coefficient is computed right after the year is set, so m_computedYear matches the box.
    // Leaving the box with the year unchanged then computes nothing again.
    xtext1[0]->Value(FieldValue(int32_t(gFiscalYear - 1)));
    ComputeSimpleCoefficient();
    LoadSimpleRows();
    xtext1[0]->setFocus();
}

enfbasit::~enfbasit() = default;

// Leaving the year box counts only when another control of this window
// takes the focus; a message box coming and going does not.
void enfbasit::focusChanged(QWidget *, QWidget *now)
{
    if (!now)
        return;
    // Entering the year box, or any child of it, arms the check made on leaving.
    if (now == xtext1[0] || xtext1[0]->isAncestorOf(now)) {
        m_inYearBox = true;
        return;
    }
    // Focus going outside this window, such as to a message box, leaves the check armed until
    // another control here gets the focus. The coefficient is recomputed only when the year
    // differs from the one last computed, so a typed coefficient survives a visit to the year box
    // that changed nothing.
    if (m_inYearBox && isAncestorOf(now)) {
        m_inYearBox = false;
        if (yearOfBox() != m_computedYear)
            ComputeSimpleCoefficient();
    }
}

int enfbasit::yearOfBox() const
{
    // The box's value as a whole year. Anything not finite, negative or above 9999 becomes 0, and
    // a fraction is cut off, so 12.7 gives 12.
    const double v = xtext1[0]->Value().toDouble();
    return std::isfinite(v) && v >= 0 && v <= 9999 ? int(v) : 0;
}

void enfbasit::ComputeSimpleCoefficient()
{
    // The year is recorded before computing, so even year 0 counts as computed. A year below 1
    // puts coefficient 0 in the box without calling SimpleValuationCoefficient.
    m_computedYear = yearOfBox();
    const double c = m_computedYear >= 1 ? SimpleValuationCoefficient(m_computedYear) : 0.0;
    xtext1[1]->Value(FieldValue(c));
}

void enfbasit::CommandButton1_Click()
{
    // An empty text means the valuation may run. Any other text is the reason it may not, shown as
    // information.
    const QString refused = CheckSimpleValuationAllowed();
    if (!refused.isEmpty()) {
        MsgBox(refused, vbInformation | vbOKOnly, kTitle);
        return;
    }
    // Only OK on the warning goes on. Cancel or closing the box stops with nothing changed.
    if (MsgBox(SimpleValuationWarning(), vbQuestion | vbOKCancel, kTitle) != vbOK)
        return;
    RunSimpleValuation();
}

void enfbasit::RunSimpleValuation()
{
    // The coefficient is read from the box as it stands, so a value typed over the computed one is
    // the one used.
    const double coefficient = xtext1[1]->Value().toDouble();
    SimpleValuationResult r;
    {
        const LoadingCursor hourglass;
        // The global RunSimpleValuation is named with :: because, inside this member, the bare
        // name would call the member itself. The callback asks the stock-outside-plan question,
        // ignores the text it is given, and returns true only for Yes.
        r = ::RunSimpleValuation(yearOfBox(), coefficient, [](const QString &) {
            return MsgBox(StockOutsidePlanQuestion(), vbQuestion | vbYesNo, kTitle) == vbYes;
        });
    }
    // The hourglass ended with its braces, so any outcome message shows with the normal cursor.
    // The list is reloaded on every outcome, so it shows what is stored afterwards.
    if (r.outcome != SimpleValuationOutcome::Done)
        MsgBox(r.message, vbExclamation | vbOKOnly, kTitle);
    LoadSimpleRows();
}

void enfbasit::LoadSimpleRows()
{
    // The list and m_rows are both emptied first, so a failed load leaves neither with old rows.
    dclist1->Clear();
    m_rows.clear();
    // rows is m_rows itself. m_rows therefore keeps every row loaded, including those the list had
    // no room for, and the export reads them all.
    std::vector<SimpleValuationRow> &rows = m_rows;
    if (!LoadSimpleValuationRows(rows)) {
        MsgBox(QStringLiteral("Sql Rapor Yaratılamıyor"), vbExclamation | vbOKOnly, kTitle);
        dclist1->Tazele();
        return;
    }
    for (const SimpleValuationRow &row : rows) {
        const int16_t r = dclist1->CreateNewCaption();
        if (r < 0)
            continue; // counted by the full list, told after the feed
        dclist1->Caption(r, 0, row.kod);
        dclist1->Caption(r, 1, row.isim);
        dclist1->Caption(r, 2, FieldValue(row.tutar));
        dclist1->Caption(r, 3, FieldValue(row.sonuc));
    }
    dclist1->Tazele();
    dclist1->TellRowsNotShown();
}

void enfbasit::ExportSimpleList()
{
    // Nothing happens when the workbook cannot be opened.
    if (!excelkont1->OpenExcell())
        return;
    const LoadingCursor hourglass;
    // Row 1 holds the title and row 2 the headings; data begins at row 3.
    excelkont1->SetExcell(1, 1, QStringLiteral("BASİT USÜL İLE STOKLAR ENFLASYON DÜZELTMESİ"), true, false,
                          false, 255);
    const char16_t *headings[] = {u"HESAP KODU", u"HESAP ADI", u"BİLANÇO TUTARI", u"KATSAYI",
                                  u"DEĞERLENMİŞ TUTAR"};
    for (int c = 0; c < 5; ++c)
        excelkont1->SetExcell(2, int16_t(c + 1), QString::fromUtf16(headings[c]), true);
    // The coefficient as the box shows it, five decimals.
    const double coefficient = std::round(xtext1[1]->Value().toDouble() * 100000) / 100000;
    Currency total, valued;
    // Every row of the fill, also those a full list does not show.
    int32_t row = 3;
    // Each row is written before its amounts join the totals. With two rows, data fills rows 3 and
    // 4 and the totals go to row 5.
    for (const SimpleValuationRow &r : m_rows) {
        const Currency amount = r.tutar;
        const Currency result = r.sonuc;
        excelkont1->SetExcell(row, 1, r.kod);
        excelkont1->SetExcell(row, 2, r.isim);
        excelkont1->SetExcell(row, 3, amount.toDouble());
        excelkont1->SetExcell(row, 4, coefficient);
        excelkont1->SetExcell(row, 5, result.toDouble());
        // Currency::add gives false when a total would overflow. The export then stops at that row
        // with the message, and no total row is written.
        if (!Currency::add(total, amount, &total) || !Currency::add(valued, result, &valued)) {
            MsgBox(QStringLiteral("Toplam Tutar Sınırı Aşıldı.\nListe aktarılmadı."),
                   vbExclamation | vbOKOnly, kTitle);
            return;
        }
        ++row;
    }
    // Here row is one past the last data row, so the totals follow directly, with the coefficient
    // repeated in bold.
    excelkont1->SetExcell(row, 2, QStringLiteral("TOPLAM"), true);
    excelkont1->SetExcell(row, 3, total.toDouble(), true);
    excelkont1->SetExcell(row, 4, coefficient, true);
    excelkont1->SetExcell(row, 5, valued.toDouble(), true);
    excelkont1->CloseExcell();
}
