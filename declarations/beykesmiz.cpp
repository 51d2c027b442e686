// The final trial balance window; see the header.
#include "declarations/beykesmiz.h"

#include "controls/dclist.h"
#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "platform/MessageSeam.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Shows text in an exclamation box with only an OK button, titled "Tarvena". It is used for the
// date error and for each stop in the button checks.
void warn(const QString &text)
{
    MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

} // namespace

// Sets up a fixed-size window with the date boxes, the three buttons and the six-column list, and
// fills the dates with the fiscal year. It then reads the parties and the account rules once.
// Every later XML file and rule check uses what was read here, until the window is reopened.
beykesmiz::beykesmiz(QWidget *parent) : QWidget(parent)
{
    // The hourglass object lives until the constructor returns, so it covers the whole setup,
    // including the reads at the end.
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("beykesmiz"));
    setWindowTitle(QStringLiteral("Genel Kesin Mizan"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing the window by any route (close box or Esc) destroys it together with its rows,
    // parties and rules.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(779, 515);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    Shape1[0] = new QFrame(this);
    Shape1[0]->setObjectName(QStringLiteral("Shape1(0)"));
    Shape1[0]->setFrameShape(QFrame::Box);
    Shape1[0]->setGeometry(6, 4, 765, 41);

    const struct {
        const char16_t *caption;
        int x, w;
    } labels[] = {{u"Başlangıç", 12, 70}, {u"Bitiş", 200, 60}};
    // Each pass builds a label and its date box. The index i names both controls and picks their x
    // positions: 0 is the start date and 1 is the end date.
    for (int i = 0; i < 2; ++i) {
        auto *l = new QLabel(QString::fromUtf16(labels[i].caption), this);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        l->setGeometry(labels[i].x, 14, labels[i].w, 20);
        Label1[size_t(i)] = l;

        auto *b = new xtext(this);
        b->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        b->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("2")},
                           {QStringLiteral("xtextgrup"), QStringLiteral("0")},
                           {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
        b->setGeometry(i == 0 ? 88 : 266, 10, 127, 25);
        // A date box reports Esc through its own KeyDown signal, handled here the same way as in
        // the list and in keyPressEvent. The key is cleared through the reference before the
        // window closes.
        connect(b, &xtext::KeyDown, this, [this](int16_t &key, int16_t &) {
            if (key == 27) { // Esc closes the window as its close box does
                key = 0;
                close();
            }
        });
        xtext1[size_t(i)] = b;
    }

    const struct {
        const char16_t *caption;
        int x, w;
    } buttons[] = {{u"Hesapla", 404, 135}, {u"XML Hazırla", 544, 119}, {u"Excel", 670, 95}};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QString::fromUtf16(buttons[i].caption), this);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        b->setGeometry(buttons[i].x, 12, buttons[i].w, 23);
        b->setAutoDefault(false);
        // The index passed on is the button's position: 0 is Hesapla, 1 is XML Hazırla, 2 is
        // Excel. Command1_Click runs the same computation and checks for all three before it
        // branches on this index.
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        Command1[size_t(i)] = b;
    }
    QFont bold = Command1[0]->font();
    bold.setBold(true);
    Command1[0]->setFont(bold);

    // The list fills the window below the frame.
    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(8, 50, 763, 457);
    dclist1->setProperty("zlook", QStringLiteral("none"));
    connect(dclist1, &dclist::KeyDown, this, [this](int16_t &key, int16_t &, int16_t &) {
        if (key == 27) {
            key = 0;
            close();
        }
    });

    // Tab goes from start date to end date, then across the three buttons in order, then into the
    // list.
    setTabOrder(xtext1[0], xtext1[1]);
    setTabOrder(xtext1[1], Command1[0]);
    setTabOrder(Command1[0], Command1[1]);
    setTabOrder(Command1[1], Command1[2]);
    setTabOrder(Command1[2], dclist1);

    ApplyWindowLook(this);
    // The year is zero-padded to four digits, so a year value of 7 gives "0007". Both boxes span
    // the whole fiscal year.
    xtext1[0]->Text(QStringLiteral("01.01.%1").arg(gFiscalYear, 4, 10, QChar(u'0')));
    xtext1[1]->Text(QStringLiteral("31.12.%1").arg(gFiscalYear, 4, 10, QChar(u'0')));

    dclist1->Sort(false);
    dclist1->OtoIncrement(true);
    dclist1->FreeWork(true);
    dclist1->scroll(1);
    dclist1->Aralik(0);
    dclist1->Zebra(true);
    dclist1->Editable(false);
    ApplyGridColors(dclist1);
    // The amount columns take the decimals setting as it stands when the window opens.
    const int16_t decimals = gAmountDecimals;
    dclist1->Add(QStringLiteral("a"), QStringLiteral("kod"), QStringLiteral("Hesap Kodu"), 80, 15, 0, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("adi"), QStringLiteral("Hesap Adı"), 230, 50, 0, 0, 0);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("btop"), QStringLiteral("B.Toplam"), 110,
                 99999999999999.0, 0, decimals, 3);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("atop"), QStringLiteral("A.Toplam"), 110,
                 999999999999999.0, 0, decimals, 3);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("bkalan"), QStringLiteral("B.Kalan"), 110,
                 99999999999999.0, 0, decimals, 3);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("akalan"), QStringLiteral("A.Kalan"), 110,
                 999999999999999.0, 0, decimals, 3);
    dclist1->Tazele();

    m_parties = LoadDeclarationParties();
    // The rules are chosen by the parties' folder and the taxpayer kind. If they cannot be used,
    // Command1_Click only warns and goes on.
    m_rules = LoadAccountRuleText(m_parties.folder, gTaxpayerKind);
    xtext1[0]->setFocus();
}

void beykesmiz::keyPressEvent(QKeyEvent *e)
{
    // Handles Esc that reaches the window itself rather than a date box or the list.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool beykesmiz::ComputeTrialBalanceRows()
{
    QDate start, end;
    // With bad dates the old rows, list and stored range stay as they were, and false is returned
    // after the message.
    if (!ReadTrialBalanceDates(xtext1[0]->Text(), xtext1[1]->Text(), start, end)) {
        warn(QString::fromUtf16(kWrongDateMessage));
        return false;
    }
    m_rows.clear();
    // Rows and list are emptied before the query. A failed query therefore leaves an empty list
    // rather than rows from an earlier range.
    showRows();
    std::vector<TrialBalanceRow> rows;
    // The scope qualifier calls the free function of the same name, not this member.
    if (!::ComputeTrialBalanceRows(gDatabase, start, end, rows))
        return false;
    m_rows = std::move(rows);
    // The range is stored only together with rows computed for it, so declaration() never pairs
    // rows with other dates.
    m_start = start;
    m_end = end;
    showRows();
    return true;
}

namespace {

// Column k of the list's row of r.
FieldValue cellOf(const TrialBalanceRow &r, int k)
{
    // The empty side of the balance holds a plain 0.
    const bool debit = r.debitTotal > r.creditTotal;
    // Only one balance column gets a value. For example, with debit total 500 and credit total
    // 300, column 4 shows debitBalance and column 5 shows 0. When the totals are equal, debit is
    // false and the value goes to column 5.
    switch (k) {
    case 0: return r.code;
    case 1: return r.name;
    case 2: return r.debitTotal;
    case 3: return r.creditTotal;
    case 4: return debit ? FieldValue(r.debitBalance) : FieldValue::integer(0);
    case 5: return debit ? FieldValue::integer(0) : FieldValue(r.creditBalance);
    // Any k outside 0 to 5 yields an empty value.
    default: return {};
    }
}

} // namespace

void beykesmiz::showRows()
{
    // The list is cleared first, so calling this with no rows simply blanks it.
    dclist1->Clear();
    for (const TrialBalanceRow &r : m_rows) {
        const int16_t row = dclist1->CreateNewCaption();
        if (row < 0)
            continue; // counted by the full list, told after the feed
        for (int k = 0; k < 6; ++k)
            dclist1->Caption(row, int16_t(k), cellOf(r, k));
    }
    dclist1->Tazele();
    dclist1->TellRowsNotShown();
}

bool beykesmiz::CheckAccountRules()
{
    // An empty error text means the rows passed. Otherwise the whole text is shown under the title
    // "Mizan Hataları".
    const QString errors = ::CheckAccountRules(m_rules, m_rows);
    if (errors.isEmpty())
        return true;
    MsgBox(errors, vbExclamation | vbOKOnly, QStringLiteral("Mizan Hataları"));
    return false;
}

FinalTrialBalanceDeclaration beykesmiz::declaration() const
{
    // Builds the snapshot that the XML writer gets: the kind from the taxpayer kind, the folder,
    // tax office and parties read at opening, and the rows with their range.
    FinalTrialBalanceDeclaration d;
    d.kind = DeclarationKindOf(gTaxpayerKind);
    d.folder = m_parties.folder;
    d.taxOfficeCode = m_parties.taxOfficeCode;
    d.parties = m_parties.parties;
    d.start = m_start;
    d.end = m_end;
    d.rows = m_rows;
    return d;
}

void beykesmiz::Command1_Click(int index)
{
    // The rows are computed afresh on every click, so each export reflects the dates in the boxes
    // at that moment.
    if (!ComputeTrialBalanceRows())
        return;
    if (m_rows.empty()) {
        warn(QStringLiteral("Mizan Beyanı Hesapları Alınamamış."));
        return;
    }
    // Unusable rules give only a reminder and the click carries on to its work. Usable rules that
    // fail stop the click after two messages: the error list, then the request to fix it.
    if (!m_rules.usable()) {
        warn(QStringLiteral("Hesap Kontrolları Yapılamadı.\r\n"
                            "Ebayn Programı ile Kontrol Etmeyi Unutmayınız."));
    } else if (!CheckAccountRules()) {
        warn(QStringLiteral("Hesap Hatalarını Düzeltiniz."));
        return;
    }
    // Hesapla (index 0) ends at default, having done its work in the computation and checks.
    switch (index) {
    case 2:
        // Every row, also those a full list does not show.
        dclist1->SendExel(QStringLiteral("GENEL KESİN MİZAN"),
                          xtext1[0]->Text() + u' ' + xtext1[1]->Text()
                              + QStringLiteral(" tarihler arası"),
                          QString(), QString(), int32_t(m_rows.size()),
                          [this](int32_t r, int k) { return cellOf(m_rows[size_t(r)], k); });
        break;
    case 1:
        SaveFinalTrialBalanceXml(declaration(), this);
        break;
    default:
        break;
    }
}
