// The balance sheet window; see the header.
#include "statements/yblan.h"

#include "controls/dclist.h"
#include "controls/excelkont.h"
#include "controls/xtext.h"
#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/NumberEntry.h"
#include "core/ProgramState.h"
#include "core/StatementDefaults.h"
#include "core/SystemHelpers.h"
#include "core/UnreadSettings.h"
#include "platform/MessageSeam.h"
#include "printing/prnx.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"
#include "statements/BalanceSheetFile.h"
#include "statements/BalanceSheetPrint.h"
#include "statements/StatementNotes.h"
#include "statements/StatementScale.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Pixels the line-name column (and the window with it) is wider than on
// the form, so that names are not cut in the grid font.
constexpr int kNameRoom = 130;

// This is the caption of this window's message boxes.
const QString kTitle = QStringLiteral("Tarvena");
// The menu passes one of these two captions in gParameter. The focus watch compares against them
// to switch the variant of an open window.
const QString kSummaryCaption = QStringLiteral("İşletme Özet Bilanço");
const QString kDetailedCaption = QStringLiteral("İşletme Ayrıntılı Bilanço");

// The decimals of the amount columns are gAmountDecimals clamped to 0..4, so -1 gives 0 and 6
// gives 4.
int amountDecimals()
{
    return gAmountDecimals < 0 ? 0 : (gAmountDecimals > 4 ? 4 : gAmountDecimals);
}

// The amount of a number cell's text as the list keeps it ("1,234.50",
// "1234.5", "" for zero).
Currency amountOfText(const QString &text)
{
    // Blank text gives zero, and so does text that cannot be read. A bad cell therefore counts as
    // 0 instead of stopping the edit.
    if (text.trimmed().isEmpty())
        return Currency();
    if (const std::optional<Currency> a = Currency::fromText(text))
        return *a;
    return Currency();
}

// The window's caption decides the variant: "Öz" (exact case) is the
// summary statement.
bool detailedFor(const QString &caption)
{
    // Any caption without "Öz" is detailed, an empty one included. "İşletme Özet Bilanço" contains
    // it, so it is the summary.
    return !caption.contains(QStringLiteral("Öz"));
}

void putRow(dclist &list, const BalanceSheetRow &r)
{
    // Code and name go in columns 0 and 1, and the four amounts in 2..5 in the order previous
    // detail, previous total, current detail, current total. An absent amount leaves its cell
    // empty.
    const int16_t n = list.CreateNewCaption();
    list.Caption(n, 0, r.code);
    list.Caption(n, 1, r.name);
    const std::optional<Currency> cells[4] = {r.previousDetail, r.previousTotal, r.currentDetail,
                                              r.currentTotal};
    for (int c = 0; c < 4; ++c)
        if (cells[c])
            list.Caption(n, int16_t(c + 2), FieldValue(*cells[c]));
}

} // namespace

yblan::yblan(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("yblan"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // 11865 x 7410 twips, widened by the room a line name of 35 capitals
    // needs in the grid font beyond the form's name column.
    setFixedSize(791 + kNameRoom, 494);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());
    // The window font is bold. Children inherit it, and it is the base of the larger side label.
    QFont f = font();
    f.setBold(true);
    setFont(f);

    // Label1 indices 0 and 1 head the month and scale boxes, and 4 heads the notes name. Indices 2
    // and 3 sit by the totals under the list, shifted by kNameRoom.
    const char16_t *labels[5] = {u"Dönem", u"Ölçek", u"Önceki", u"Dönem", u"Dipnot"};
    for (int i = 0; i < 5; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromUtf16(labels[i]), this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    }
    Label1[0]->setGeometry(8, 8, 50, 20);
    Label1[1]->setGeometry(8, 34, 50, 20);
    Label1[4]->setGeometry(540, 8, 50, 20);
    Label1[2]->setGeometry(380 + kNameRoom, 466, 60, 20);
    Label1[3]->setGeometry(590 + kNameRoom, 466, 50, 20);

    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The items are months 1..12. Index 11, the twelfth month, is the default, and the handler
    // below stores index + 1 as the month.
    for (uint8_t m = 1; m <= 12; ++m)
        ComboBox2->addItem(GetMonthName(m, 1));
    ComboBox2->setCurrentIndex(11);
    ComboBox2->setGeometry(60, 6, 110, 22);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(StatementScaleTexts());
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setGeometry(60, 32, 110, 22);

    // Hide-empty and auto-reflect start ticked and foreign names unticked. The handlers below copy
    // a tick into m_state only when it is clicked.
    const char16_t *checks[3] = {u"Yabancı Hesap Adı Yazılsın", u"Boş Hesaplar Gizlensin",
                                 u"Oto Yansıt"};
    for (int i = 0; i < 3; ++i) {
        CheckBox1[size_t(i)] = new QCheckBox(QString::fromUtf16(checks[i]), this);
        CheckBox1[size_t(i)]->setObjectName(QStringLiteral("CheckBox1(%1)").arg(i));
        CheckBox1[size_t(i)]->setGeometry(180, 4 + i * 18, 200, 18);
    }
    CheckBox1[1]->setChecked(true);
    CheckBox1[2]->setChecked(true);

    CommandButton1 = new QPushButton(QStringLiteral(" Pasif"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(390, 6, 120, 48);

    xtext1[0] = new xtext(this);
    xtext1[0]->setObjectName(QStringLiteral("xtext1(0)"));
    xtext1[0]->setGeometry(590, 6, 190, 22);

    auto button = [this](const QString &name, const QString &tip, int x) {
        auto *b = new QPushButton(this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        b->setGeometry(x, 32, 36, 28);
        return b;
    };
    // The five small buttons sit 44 pixels apart and carry only tooltips. Their pictures are
    // loaded further down.
    Command5 = button(QStringLiteral("Command5"), QStringLiteral(" Dipnot Hazırlık "), 556);
    Command2 = button(QStringLiteral("Command2"), QStringLiteral(" XML Hazırla "), 600);
    Command1 = button(QStringLiteral("Command1"), QStringLiteral(" Bilançoyu Kaydet "), 644);
    Command4 = button(QStringLiteral("Command4"),
                      QStringLiteral(" Listeyi Excell Dosyası Yap  ('F6')  "), 688);
    Command3 = button(QStringLiteral("Command3"), QStringLiteral(" Listeyi Yazıcıya Yazdır ('F8') "),
                      732);
    CommandButton1->setAutoDefault(false);

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(8, 64, 775 + kNameRoom, 396);
    dclist1->Sort(false);
    dclist1->OtoIncrement(true);
    dclist1->FreeWork(true);
    dclist1->Aralik(0);
    dclist1->Zebra(true);
    // The list is locked, and onLocked answers for each row whether it may be edited.
    dclist1->Locked(true);
    const int16_t dec = int16_t(amountDecimals());
    // The amount columns are previous detail, previous total, current detail, current total.
    // onRowFinished reads columns 2 and 4 as the edited details and rewrites 3 and 5 as totals.
    dclist1->Add(QStringLiteral("a"), QStringLiteral("kod"), QStringLiteral("Kod"), 60, 15, 6, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("adi"), QStringLiteral("Hesap İsmi"), 200 + kNameRoom, 35, 0, 0, 0);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("ömüfredat"), QStringLiteral("Müfredat"), 120,
                 99999999999999.0, 0, dec, 3);
    dclist1->Add(QStringLiteral("b"), QStringLiteral("önceki"), QStringLiteral("Önceki"), 130,
                 99999999999999.0, 0, dec, 3);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("dmüfredat"), QStringLiteral("Müfredat"), 120,
                 99999999999999.0, 0, dec, 3);
    dclist1->Add(QStringLiteral("b"), QStringLiteral("dönem"), QStringLiteral("Dönem"), 130,
                 99999999999999.0, 0, dec, 3);

    for (int i = 0; i < 3; ++i) {
        Label2[size_t(i)] = new QLabel(this);
        Label2[size_t(i)]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
    }
    Label2[0]->setText(BalanceSheetSideName(true));
    QFont big = f;
    big.setPointSizeF(14);
    Label2[0]->setFont(big);
    Label2[0]->setGeometry(8, 462, 300, 28);
    for (int i : {1, 2}) {
        Label2[size_t(i)]->setFrameShape(QFrame::Box);
        Label2[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    Label2[2]->setGeometry(440 + kNameRoom, 464, 140, 22);
    Label2[1]->setGeometry(640 + kNameRoom, 464, 140, 22);

    // These hidden helpers are the Excel writer and the three print objects handed to
    // PrintBalanceSheet.
    excelkont1 = new excelkont(this);
    excelkont1->setObjectName(QStringLiteral("excelkont1"));
    prnx1 = new prnx(this);
    prnx1->setObjectName(QStringLiteral("prnx1"));
    prnx2 = new prnx(this);
    prnx2->setObjectName(QStringLiteral("prnx2"));
    prnx3 = new prnx(this);
    prnx3->setObjectName(QStringLiteral("prnx3"));
    for (QWidget *w : {static_cast<QWidget *>(excelkont1), static_cast<QWidget *>(prnx1),
                       static_cast<QWidget *>(prnx2), static_cast<QWidget *>(prnx3)})
        w->hide();

    // This order serves twice: for the tab order, and below for installing the key filter on every
    // member except the list.
    QWidget *order[] = {ComboBox2, ComboBox1, dclist1, CheckBox1[0], Command3, Command4,
                        CommandButton1, CheckBox1[1], Command1, Command2, Command5, xtext1[0],
                        CheckBox1[2]};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Options that change what is computed (month, foreign names, auto reflect) mark the statement
    // not ready, so the next list focus computes again. Scale and hide-empty only change the
    // display, so they redraw a ready statement at once.
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_state.month = index + 1;
        m_state.StatementReady = false;
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_state.scalePosition = index;
        if (m_state.StatementReady)
            ShowBalanceSheetSide(false);
    });
    connect(CheckBox1[0], &QCheckBox::clicked, this, [this](bool on) {
        m_state.foreignNames = on;
        m_state.StatementReady = false;
    });
    connect(CheckBox1[1], &QCheckBox::clicked, this, [this](bool on) {
        m_state.hideEmpty = on;
        if (m_state.StatementReady)
            ShowBalanceSheetSide(false);
    });
    connect(CheckBox1[2], &QCheckBox::clicked, this, [this](bool on) {
        m_state.autoReflect = on;
        m_state.StatementReady = false;
    });
    connect(CommandButton1, &QPushButton::clicked, this, [this] { toggleSide(); });
    connect(Command1, &QPushButton::clicked, this, [this] { SaveBalanceSheet(); });
    connect(Command3, &QPushButton::clicked, this, [this] { PrintBalanceSheetClicked(); });
    connect(Command4, &QPushButton::clicked, this, [this] { ExportBalanceSheetToExcel(); });
    connect(Command5, &QPushButton::clicked, this, [this] { EditBalanceSheetNotes(); });
    connect(dclist1, &dclist::isLocked, this, [this](int16_t) { onLocked(); });
    connect(dclist1, &dclist::OnKosulVar, this,
            [this](int16_t no, const QString &key, QString &txt) { onCondition(no, key, txt); });
    connect(dclist1, &dclist::UpdateData, this, [this](int16_t row) { onRowFinished(row); });
    // Escape (27) in the list closes the window, and zeroing the code keeps the list from handling
    // it.
    connect(dclist1, &dclist::KeyDown, this, [this](int16_t &code, int16_t &, int16_t &) {
        if (code == 27) {
            code = 0;
            close();
        }
    });
    // The first focus of the list computes (or offers the saved file); so
    // does the focus coming back after an option changed.
    m_focusWatch.follow(this, [this](QWidget *, QWidget *now) {
        // Only focus moving to this window or one of its children counts.
        if (!now || !(now == this || isAncestorOf(now)))
            return;
        // Opened again from the menu with a caption: it switches the variant.
        if (gParameter == kSummaryCaption || gParameter == kDetailedCaption) {
            // The caption is copied and gParameter cleared before use, so a later focus change
            // does not apply it again.
            const QString caption = gParameter;
            gParameter.clear();
            setCaption(caption);
        }
        // The statement work starts only when the list itself, or one of its children, takes the
        // focus.
        if (now == dclist1 || dclist1->isAncestorOf(now))
            listFocused();
    });
    for (QWidget *w : order)
        if (w != dclist1)
            w->installEventFilter(this);

    ApplyWindowLook(this);
    LoadButtonPicture(CommandButton1, QStringLiteral("invcheck.ico"));
    LoadButtonPicture(Command1, QStringLiteral("check.ico"));
    LoadButtonPicture(Command2, QStringLiteral("save.ico"));
    LoadButtonPicture(Command3, QStringLiteral("printerm.ico"));
    LoadButtonPicture(Command4, QStringLiteral("excell.ico"));
    LoadButtonPicture(Command5, QStringLiteral("sayfa.ico"));

    // The menu's caption sets the title and the variant. gParameter is cleared so the focus watch
    // does not apply it a second time.
    setCaption(gParameter);
    gParameter.clear();
    // A firma.ini that cannot be read opens no statement: the notes
    // button would store the template's name over the one kept.
    ini::Document parameters;
    // On a settings read failure the constructor stops here. The notes name stays empty and the
    // month box gets no focus.
    if (!ReadSettingsForWindow(this, parameters, CompanyParametersPath(),
                               QStringLiteral("Şirket Parametreleri")))
        return;
    // The notes name kept in firma.ini for the balance sheet kind fills the notes box.
    xtext1[0]->Text(StoredNotesName(parameters, BalanceSheetNotesKind()));
    ComboBox2->setFocus();
}

yblan::~yblan() = default;

void yblan::setCaption(const QString &caption)
{
    setWindowTitle(caption);
    const bool detailed = detailedFor(caption);
    // A caption of the same variant only changes the title. A different variant redraws a ready
    // statement from m_state without computing again.
    if (detailed == m_state.DetailedVariant)
        return;
    m_state.DetailedVariant = detailed;
    if (m_state.StatementReady)
        ShowBalanceSheetSide(false);
}

void yblan::ComputeBalanceSheet()
{
    {
        // The free function fills m_state under the busy cursor. The side is shown after the
        // cursor is gone.
        const LoadingCursor hourglass;
        ::ComputeBalanceSheet(m_state);
    }
    ShowBalanceSheetSide(false);
}

void yblan::ShowBalanceSheetSide(bool labelsOnly)
{
    // With labelsOnly true, only the two total labels refresh. onRowFinished uses this after
    // writing the changed cells itself.
    if (!labelsOnly) {
        std::vector<BalanceSheetRow> rows;
        // On overflow the message is shown and rows stays empty. The list is then cleared and
        // shows nothing, and m_shownRows becomes empty.
        try {
            rows = BuildBalanceSheetSide(m_state);
        } catch (const CurrencyOverflow &) {
            MsgBox(QStringLiteral("Tutar sınırı aşıldı: bilanço gösterilemiyor."), vbExclamation | vbOKOnly,
                   kTitle);
        }
        dclist1->Clear();
        // Redrawing is held off while the rows are fed, then turned back on before Tazele.
        dclist1->QuickRefresh(false);
        Label2[0]->setText(BalanceSheetSideName(m_state.AssetsSide));
        for (const BalanceSheetRow &r : rows)
            putRow(*dclist1, r);
        dclist1->QuickRefresh(true);
        dclist1->Tazele();
        dclist1->TellRowsNotShown();
        // m_shownRows keeps exactly what the list shows, and printing reads it.
        m_shownRows = rows;
    }
    // The totals are read from m_state through their own functions, on both paths.
    Label2[2]->setText(BalanceSheetAmountText(BalanceSheetShownPreviousTotal(m_state)));
    Label2[1]->setText(BalanceSheetAmountText(BalanceSheetShownCurrentTotal(m_state)));
}

void yblan::listFocused()
{
    // The guard stops re-entry while the work runs. A focus change during the message box or the
    // computing would otherwise come back here through the focus watch.
    if (m_state.StatementReady || m_inFocusWork)
        return;
    m_inFocusWork = true;
    bool loaded = false;
    // A saved file is offered before computing. A "no" or a failed read computes from the
    // vouchers. loaded reads StatementReady because LoadBalanceSheet returns nothing.
    if (BalanceSheetFileExists()
        && MsgBox(QStringLiteral("Bilanço Dosyası Mevcut\nBilanço Dosyadan Alınsın mı ?"),
                  vbInformation | vbYesNo, kTitle) == vbYes) {
        LoadBalanceSheet();
        loaded = m_state.StatementReady;
    }
    // A file that could not be read leaves the vouchers' statement.
    if (!loaded)
        ComputeBalanceSheet();
    m_inFocusWork = false;
}

void yblan::toggleSide()
{
    // With no statement yet, the button computes and shows the current side instead of switching
    // sides.
    if (!m_state.StatementReady) {
        ComputeBalanceSheet();
        return;
    }
    m_state.AssetsSide = !m_state.AssetsSide;
    // The caption names the side a press will switch to: showing assets, it reads " Pasif".
    CommandButton1->setText(m_state.AssetsSide ? QStringLiteral(" Pasif") : QStringLiteral(" Aktif"));
    ShowBalanceSheetSide(false);
}

void yblan::SaveBalanceSheet()
{
    // Only a statement: 600 empty records never replace a saved one.
    if (!m_state.StatementReady) {
        MsgBox(QStringLiteral("Kaydedilecek bilanço yok.\nÖnce bilançoyu hesaplayın ya da dosyadan alın."),
               vbExclamation | vbOKOnly, kTitle);
        return;
    }
    // The write happens only after a confirmation. ZoomWindowEffect runs only when the file was
    // written.
    if (MsgBox(QStringLiteral("Bilanço Kaydedilecek\nEminmisiniz ?"), vbQuestion | vbYesNo, kTitle)
        != vbYes)
        return;
    QString error;
    if (!WriteBalanceSheetFile(m_state, &error)) {
        MsgBox(error, vbExclamation | vbOKOnly, kTitle);
        return;
    }
    ZoomWindowEffect(true);
}

void yblan::LoadBalanceSheet()
{
    bool ok;
    {
        const LoadingCursor hourglass;
        // On failure only the message is shown, so StatementReady keeps its value and listFocused
        // goes on to compute.
        ok = ReadBalanceSheetFile(m_state);
    }
    if (!ok) {
        MsgBox(QStringLiteral("Bilanço Dosyası Alınamadı"), vbExclamation | vbOKOnly, kTitle);
        return;
    }
    ShowBalanceSheetSide(false);
    m_state.StatementReady = true;
}

void yblan::ExportBalanceSheetToExcel()
{
    // The export computes first if needed. If Excel cannot be opened, nothing is written.
    if (!m_state.StatementReady)
        ComputeBalanceSheet();
    if (!excelkont1->OpenExcell())
        return;
    const LoadingCursor hourglass;
    // Rows 1 to 3 hold the title, the company with the fiscal year, and the side names. Row 4
    // repeats the six column heads for assets from column 1 and liabilities from column 8.
    excelkont1->SetExcell(1, 1, windowTitle(), true);
    excelkont1->SetExcell(2, 1,
                          gCompanyTitle + QStringLiteral(" ( ") + QString::number(gFiscalYear)
                              + QStringLiteral(" DÖNEMİ )"),
                          true);
    excelkont1->SetExcell(3, 1, QStringLiteral("AKTİF"), true);
    excelkont1->SetExcell(3, 8, QStringLiteral("PASİF"), true);
    for (int16_t first : {int16_t(1), int16_t(8)}) {
        excelkont1->SetExcell(4, first, QStringLiteral("K."), true);
        excelkont1->SetExcell(4, int16_t(first + 1), QStringLiteral("Açıklama"), true);
        excelkont1->SetExcell(4, int16_t(first + 2), QString::number(gFiscalYear - 1), true);
        excelkont1->SetExcell(4, int16_t(first + 3), QStringLiteral("Önceki Dönem"), true);
        excelkont1->SetExcell(4, int16_t(first + 4), int(gFiscalYear), true);
        excelkont1->SetExcell(4, int16_t(first + 5), QStringLiteral("Cari Dönem"), true);
    }
    // Both sides from the line table as it stands (edits included); the
    // list keeps showing its side.
    BalanceSheetState sides = m_state;
    // A copy of the state is used so that switching its side for the export leaves the list's side
    // in m_state unchanged.
    for (bool assets : {true, false}) {
        sides.AssetsSide = assets;
        std::vector<BalanceSheetRow> rows;
        try {
            rows = BuildBalanceSheetSide(sides);
        } catch (const CurrencyOverflow &) {
            // An overflowing side is exported empty, with no message, unlike on screen.
            rows.clear();
        }
        const int16_t first = assets ? 1 : 8;
        int16_t excelRow = 5;
        for (const BalanceSheetRow &r : rows) {
            // A code shorter than two characters after trimming is written bold. That covers
            // single-digit headings and rows without a code: "1" is bold, "10" is not.
            const bool bold = r.code.trimmed().size() < 2;
            if (!r.code.isEmpty())
                excelkont1->SetExcell(excelRow, first, r.code, bold);
            if (!r.name.isEmpty())
                excelkont1->SetExcell(excelRow, int16_t(first + 1), r.name, bold);
            const std::optional<Currency> cells[4] = {r.previousDetail, r.previousTotal,
                                                      r.currentDetail, r.currentTotal};
            for (int c = 0; c < 4; ++c)
                if (cells[c])
                    excelkont1->SetExcell(excelRow, int16_t(first + 2 + c), cells[c]->toDouble(), bold);
            ++excelRow;
        }
    }
    excelkont1->CloseExcell();
}

void yblan::EditBalanceSheetNotes()
{
    xtext1[0]->Text(EditStatementNotes(BalanceSheetNotesKind(), xtext1[0]->Text(), this));
}

void yblan::PrintBalanceSheetClicked()
{
    if (!m_state.StatementReady)
        ComputeBalanceSheet();
    // Each side is built with hide-empty ticked, total rows off and the side set, then redrawn.
    // Absent amounts print as zero. These settings also change m_state and the tick box on screen.
    const auto sideRows = [this](bool assets) {
        CheckBox1[1]->setChecked(true);
        m_state.hideEmpty = true;
        m_state.TotalRowOn = false;
        m_state.AssetsSide = assets;
        ShowBalanceSheetSide(false);
        // Pending events, user input excluded, are processed so the redrawn side is handled before
        // its rows are taken.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        BalanceSheetPrintSide side;
        // The rows come from m_shownRows, which ShowBalanceSheetSide has just rebuilt with the
        // print settings.
        for (const BalanceSheetRow &r : m_shownRows) {
            BalanceSheetPrintRow p;
            p.code = r.code;
            p.name = r.name;
            p.previousDetail = r.previousDetail.value_or(Currency());
            p.previousTotal = r.previousTotal.value_or(Currency());
            p.currentDetail = r.currentDetail.value_or(Currency());
            p.currentTotal = r.currentTotal.value_or(Currency());
            side.append(p);
        }
        return side;
    };
    // The print runs when its settings dialog closes, after this returns:
    // the total rows come back only then.
    PrintBalanceSheet(this, windowTitle(), *prnx1, *prnx2, *prnx3, xtext1[0]->Text(), sideRows,
                      [this] { m_state.TotalRowOn = true; });
}

void yblan::onLocked()
{
    // Class headings and group rows hold sums: they are not edited.
    const QString code = dclist1->Caption(dclist1->CurSat(), 0).toText().trimmed();
    // Worked cases: for code "12" the argument is false, while for "120", "" or "A1" it is true.
    bool isNumber = false;
    const int n = code.toInt(&isNumber);
    dclist1->LockedReturn(!(isNumber && n >= 1 && n <= 99));
}

void yblan::onCondition(int16_t column, const QString &, QString &text)
{
    if (column != 0)
        return;
    // Only column 0 is checked. An accepted code is stored with two leading spaces, and a code
    // AcceptBalanceSheetCode refuses gets no OnKosulReturn.
    if (const std::optional<QString> code = AcceptBalanceSheetCode(text))
        dclist1->OnKosulReturn(true, QStringLiteral("  ") + *code);
}

void yblan::onRowFinished(int16_t row)
{
    const QString code = dclist1->Text(0).trimmed();
    if (code.isEmpty()) {
        // A total row or an empty new row: nothing names a line; the list
        // shows the statement again as it stands.
        ShowBalanceSheetSide(false);
        return;
    }
    // ApplyBalanceSheetEdit takes the code, the name and the two edited detail amounts from
    // columns 2 and 4. It returns the changed line's number, or nothing when no line took the
    // edit.
    const std::optional<int> line =
        ApplyBalanceSheetEdit(m_state, code, dclist1->Text(1), amountOfText(dclist1->Text(2)),
                              amountOfText(dclist1->Text(4)));
    if (!line) {
        ShowBalanceSheetSide(false);
        return;
    }
    // The edited row's total cells are emptied, because the totals are shown on the group and
    // class rows.
    dclist1->Text(3, QString());
    dclist1->Text(5, QString());
    dclist1->OkUpdateData(row);
    dclist1->MoveNext();
    const int group = *line / 10, classDigit = *line / 100;
    const BalanceSheetLine &g = m_state.line(group);
    // The search walks upward from the edited row to the first row whose code is the group number.
    // That row gets the group's scaled previous and current totals in columns 3 and 5.
    for (int r = row; r >= 0; --r) {
        if (dclist1->Caption(int16_t(r), 0).toText().trimmed() == QString::number(group)) {
            dclist1->Caption(int16_t(r), 3, FieldValue(ScaleBalanceSheetAmount(m_state, g.previous)));
            dclist1->Caption(int16_t(r), 5, FieldValue(ScaleBalanceSheetAmount(m_state, g.current)));
            break;
        }
    }
    // The class total row kept in m_state is used only when it is a row of the list.
    const int totalRow = m_state.ClassTotalRow[size_t(classDigit)];
    if (totalRow >= 0 && totalRow < dclist1->ListCount()) {
        const BalanceSheetLine &k = m_state.line(classDigit);
        dclist1->Caption(int16_t(totalRow), 3, FieldValue(ScaleBalanceSheetAmount(m_state, k.previous)));
        dclist1->Caption(int16_t(totalRow), 5, FieldValue(ScaleBalanceSheetAmount(m_state, k.current)));
    }
    // Only the labels refresh, because the cells were changed in place and the list keeps its
    // position.
    ShowBalanceSheetSide(true);
}

bool yblan::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        // Enter in either combo box moves focus to the next control and is not passed to the box.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)
            && (watched == ComboBox1 || watched == ComboBox2)) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void yblan::closeEvent(QCloseEvent *event)
{
    // The list is emptied when the window closes.
    dclist1->Clear();
    QWidget::closeEvent(event);
}
