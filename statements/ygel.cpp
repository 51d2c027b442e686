// The income statement window; see the header.
#include "statements/ygel.h"

#include "controls/dclist.h"
#include "controls/xtext.h"
#include "core/CommonDialogs.h"
#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "core/StatementDefaults.h"
#include "core/UnreadSettings.h"
#include "platform/MessageSeam.h"
#include "printing/prnx.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"
#include "statements/IncomeStatementFile.h"
#include "statements/IncomeStatementPrint.h"
#include "statements/StatementNotes.h"
#include "statements/StatementScale.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Pixels the line-name column (and the window with it) is wider than on
// the form, so that names are not cut in the grid font.
constexpr int kNameRoom = 180;

// Title shown on every message box this window raises.
const QString kTitle = QStringLiteral("Tarvena");
// One of the two exact captions the menu opens the window with; the focus watcher treats only
// these two texts in gParameter as a request to switch the variant.
const QString kSummaryCaption = QStringLiteral("İşletme Özet Gelir Tablosu");
const QString kDetailedCaption = QStringLiteral("İşletme Ayrıntılı Gelir Tablosu");

// Column indices as added to dclist1 in the constructor: 0 code, 1 description, 2 and 4 the
// previous and current detail cells that edits write back; 3 and 5 hold the totals.
constexpr int16_t kCodeColumn = 0;
constexpr int16_t kPreviousDetailColumn = 2;
constexpr int16_t kCurrentDetailColumn = 4;

// Clamps the global decimal count to 0..4 for the amount columns, so -1 gives 0 and 6 gives 4.
int amountDecimals() { return gAmountDecimals < 0 ? 0 : (gAmountDecimals > 4 ? 4 : gAmountDecimals); }

// The amount of a number cell's text as the list keeps it ("1,234.50",
// "-1234.5", "" for zero).
Currency amountOfText(const QString &text)
{
    // Grouping commas are dropped before parsing, so "1,234.50" becomes "1234.50"; text that is
    // empty or fails to parse both yield a zero amount rather than an error.
    QString plain = text.trimmed();
    plain.remove(u',');
    if (plain.isEmpty())
        return Currency();
    return Currency::fromText(plain).value_or(Currency());
}

// Appends one statement row to the list; zero amounts are left blank, and amountOfText reads a
// blank cell back as zero.
void putRow(dclist &list, const IncomeStatementRow &r)
{
    const int16_t n = list.CreateNewCaption();
    // A negative number means the list gave no new row, and this row is silently not shown.
    if (n < 0)
        return;
    list.Caption(n, 0, r.code);
    list.Caption(n, 1, r.description);
    // Order matches the list columns 2 to 5: previous detail, previous total, current detail,
    // current total.
    const Currency cells[4] = {r.previousDetail, r.previousTotal, r.currentDetail, r.currentTotal};
    for (int c = 0; c < 4; ++c)
        if (!cells[c].isZero())
            list.Caption(n, int16_t(c + 2), FieldValue(cells[c]));
}

} // namespace

// Builds the controls, wires them, reads the company settings and builds the model, but computes
// nothing: the first computation waits for the list's first focus.
ygel::ygel(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("ygel"));
    // Fixed-size window with title, close and minimize buttons only.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // 11655 x 7335 twips, widened by the room a line name of 50 capitals
    // needs in the grid font beyond the form's name column.
    setFixedSize(777 + kNameRoom, 489);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());
    QFont f = font();
    f.setBold(true);
    setFont(f);

    const char16_t *labels[4] = {u"Dönem", u"Ölçek", u"Önceki Dönem", u"Dipnot"};
    for (int i = 0; i < 4; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromUtf16(labels[i]), this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    }
    Label1[0]->setGeometry(8, 8, 50, 20);
    Label1[1]->setGeometry(8, 34, 50, 20);
    Label1[2]->setGeometry(396, 8, 104, 20);
    Label1[3]->setGeometry(396, 34, 104, 20);

    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Twelve month names; index 11 is selected, and index plus one is the month handed to the
    // computation, so December is month 12.
    for (uint8_t m = 1; m <= 12; ++m)
        ComboBox2->addItem(GetMonthName(m, 1));
    ComboBox2->setCurrentIndex(11);
    ComboBox2->setGeometry(60, 6, 110, 22);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Scale choices; the selected position is copied into m_view.scalePosition on change.
    ComboBox1->addItems(StatementScaleTexts());
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setGeometry(60, 32, 110, 22);

    const char16_t *checks[3] = {u"Yabancı Hesap Adı Yazılsın", u"Boş Hesaplar Gizlensin",
                                 u"Otomatik Yansıtma"};
    for (int i = 0; i < 3; ++i) {
        CheckBox1[size_t(i)] = new QCheckBox(QString::fromUtf16(checks[i]), this);
        CheckBox1[size_t(i)]->setObjectName(QStringLiteral("CheckBox1(%1)").arg(i));
        CheckBox1[size_t(i)]->setGeometry(180, 4 + i * 18, 210, 18);
    }
    // Defaults are set before the signal connections below, so they trigger no computation.
    CheckBox1[1]->setChecked(true);
    CheckBox1[2]->setChecked(true);

    // Two boxes: [0] holds the notes file name, [1] the previous period's data path.
    for (int i = 0; i < 2; ++i) {
        xtext1[size_t(i)] = new xtext(this);
        xtext1[size_t(i)]->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
    }
    xtext1[1]->setGeometry(502, 6, 230, 22);
    xtext1[0]->setGeometry(502, 32, 120, 22);

    // Builds a 30 x 24 icon button; autoDefault is off so Enter in a field never presses it.
    auto button = [this](const QString &name, const QString &tip, int x, int y) {
        auto *b = new QPushButton(this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        b->setGeometry(x, y, 30, 24);
        return b;
    };
    Command6 = button(QStringLiteral("Command6"), QStringLiteral(" Önceki Dönem Şirketi "), 738, 5);
    Command5 = button(QStringLiteral("Command5"), QStringLiteral(" Dipnot Hazırlık "), 626, 31);
    Command7 = button(QStringLiteral("Command7"), QStringLiteral(" Tablo Ayarları "), 658, 31);
    Command2 = button(QStringLiteral("Command2"), QStringLiteral(" XML Hazırla "), 690, 31);
    Command1 = button(QStringLiteral("Command1"), QStringLiteral(" Tabloyu  Kaydet "), 722, 31);
    Command4 = button(QStringLiteral("Command4"), QStringLiteral(" Listeyi Excell Dosyası Yap  ('F6')  "),
                      330, 58);
    Command3 = button(QStringLiteral("Command3"), QStringLiteral(" Listeyi Yazıcıya Yazdır ('F8') "), 362,
                      58);
    // Moves the two list buttons to x 710 and 742, y 460, just below the list, which ends at 60 +
    // 394 = 454.
    Command4->move(Command4->x() + 380, 460);
    Command3->move(Command3->x() + 380, 460);

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(8, 60, 761 + kNameRoom, 394);
    dclist1->Sort(false);
    dclist1->OtoIncrement(true);
    dclist1->FreeWork(true);
    dclist1->scroll(1);
    dclist1->Aralik(0);
    dclist1->Zebra(true);
    ApplyGridColors(dclist1);
    // Decimals are taken once here; a later change of gAmountDecimals does not reach these
    // columns.
    const int16_t dec = int16_t(amountDecimals());
    // Five: the code cell of an account row shows two blanks before the
    // code, and the editor keeps no more than the maximum of a cell.
    dclist1->Add(QStringLiteral("a"), QStringLiteral("kod"), QStringLiteral("KOD"), 50, 5, 6, 0, 0);
    // The name column takes all of kNameRoom and keeps at most 50 characters.
    dclist1->Add(QStringLiteral("m"), QStringLiteral("ack"), QStringLiteral("AÇIKLAMA"), 220 + kNameRoom, 50, 0, 0, 0);
    // All four amount columns share the same upper bound, decimal count and last setting.
    dclist1->Add(QStringLiteral("n"), QStringLiteral("muf1"), QStringLiteral("Müfredat"), 120,
                 9999999999999.0, 0, dec, 3);
    dclist1->Add(QStringLiteral("b"), QStringLiteral("onceki"), QStringLiteral("ÖNCEKİ"), 120,
                 9999999999999.0, 0, dec, 3);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("muf2"), QStringLiteral("Müfredat"), 120,
                 9999999999999.0, 0, dec, 3);
    dclist1->Add(QStringLiteral("b"), QStringLiteral("donem"), QStringLiteral("DÖNEM"), 120,
                 9999999999999.0, 0, dec, 3);

    prnx1 = new prnx(this);
    prnx1->setObjectName(QStringLiteral("prnx1"));
    prnx2 = new prnx(this);
    prnx2->setObjectName(QStringLiteral("prnx2"));
    // prnx2 prints in a fixed-pitch 9-point font; prnx1 keeps its defaults. Both stay hidden and
    // are only handed to the print routine.
    prnx2->ReadProperties({{QStringLiteral("fontname"), QStringLiteral("Courier New")},
                           {QStringLiteral("fontsize"), QStringLiteral("9")}});
    prnx1->hide();
    prnx2->hide();

    // Tab order of the controls; the same list later decides which controls get this window's key
    // filter.
    QWidget *order[] = {ComboBox2, ComboBox1, CheckBox1[0], CheckBox1[1], CheckBox1[2], xtext1[1],
                        Command6, xtext1[0], Command5, Command7, Command2, Command1, dclist1,
                        Command4, Command3};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // A month change recomputes the whole statement, but only once one has been computed; before
    // that, the list's first focus does it.
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_model.computed)
            return;
        m_model.computed = false;
        ComputeIncomeStatement();
    });
    // Scale, foreign names and hiding empty lines only change presentation, so they redo totals
    // and rows, not the full computation.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_view.scalePosition = index;
        if (m_model.computed)
            ComputeIncomeTotals();
    });
    connect(CheckBox1[0], &QCheckBox::toggled, this, [this](bool on) {
        m_view.foreignNames = on;
        if (m_model.computed)
            ComputeIncomeTotals();
    });
    connect(CheckBox1[1], &QCheckBox::toggled, this, [this](bool on) {
        m_view.hideEmpty = on;
        if (m_model.computed)
            ComputeIncomeTotals();
    });
    // clicked fires only on user action, not on setChecked; auto-reflection is an input of the
    // computation, so everything is recomputed.
    connect(CheckBox1[2], &QCheckBox::clicked, this, [this] { ComputeIncomeStatement(); });
    connect(Command1, &QPushButton::clicked, this, [this] { SaveIncomeStatement(); });
    connect(Command3, &QPushButton::clicked, this, [this] { PrintIncomeStatementClicked(); });
    connect(Command4, &QPushButton::clicked, this, [this] { SendExel(); });
    connect(Command5, &QPushButton::clicked, this, [this] { EditIncomeStatementNotes(); });
    connect(Command6, &QPushButton::clicked, this, [this] { ChoosePreviousPeriodCompany(); });
    connect(Command7, &QPushButton::clicked, this, [this] { openLineTypes(); });
    connect(dclist1, &dclist::OnKosulVar, this,
            [this](int16_t no, const QString &key, QString &txt) { onCondition(no, key, txt); });
    connect(dclist1, &dclist::UpdateData, this, [this](int16_t row) { onRowFinished(row); });
    // Escape (27) closes the window unless the list is in mode 2; the code is zeroed so the list
    // does not handle the key itself.
    connect(dclist1, &dclist::KeyDown, this, [this](int16_t &code, int16_t &, int16_t &) {
        if (code == 27 && dclist1->CurrentMode() != 2) {
            code = 0;
            close();
        }
    });
    // The list's own workbook key (Ctrl+E) is the window's F6: refused the
    // same way while the statement is not totalled.
    dclist1->installEventFilter(this);
    // Ignores focus moving to widgets outside this window.
    m_focusWatch.follow(this, [this](QWidget *, QWidget *now) {
        if (!now || !(now == this || isAncestorOf(now)))
            return;
        // Opened again from the menu with a caption: it switches the variant.
        if (gParameter == kSummaryCaption || gParameter == kDetailedCaption) {
            // The caption is copied and gParameter cleared before switching, so each request is
            // consumed once.
            const QString caption = gParameter;
            gParameter.clear();
            setCaption(caption);
        }
        // Focus on the list or any child of it triggers the deferred first computation.
        if (now == dclist1 || dclist1->isAncestorOf(now))
            listFocused();
    });
    // Every control except the list gets the Escape/Enter filter; the list's filter handles only
    // Ctrl+E.
    for (QWidget *w : order)
        if (w != dclist1)
            w->installEventFilter(this);
    // Escape in either text box closes the window.
    for (xtext *box : xtext1)
        connect(box, &xtext::KeyDown, this, [this](int16_t &code, int16_t &) {
            if (code == 27) {
                code = 0;
                close();
            }
        });

    ApplyWindowLook(this);
    LoadButtonPicture(Command1, QStringLiteral("check.ico"));
    LoadButtonPicture(Command2, QStringLiteral("save.ico"));
    LoadButtonPicture(Command3, QStringLiteral("printerm.ico"));
    LoadButtonPicture(Command4, QStringLiteral("excell.ico"));
    LoadButtonPicture(Command5, QStringLiteral("sayfa.ico"));
    LoadButtonPicture(Command6, QStringLiteral("penc.ico"));
    LoadButtonPicture(Command7, QStringLiteral("ayar.ico"));

    // The caption the menu left in gParameter picks the initial variant; clearing it keeps the
    // focus watcher from applying it again.
    setCaption(gParameter);
    gParameter.clear();
    move(0, 0);
    // The notes name and the previous period's path come from firma.ini.
    // One that cannot be read opens no statement: an empty path would
    // leave December without its previous column, and the notes button
    // would store the template's name over the one kept.
    ini::Document parameters;
    // On failure the constructor stops here: the model is not built, the boxes stay empty and the
    // month box gets no focus.
    if (!ReadSettingsForWindow(this, parameters, CompanyParametersPath(),
                               QStringLiteral("Şirket Parametreleri")))
        return;
    // Notes name as stored for the income statement kind.
    xtext1[0]->Text(StoredNotesName(parameters, IncomeStatementNotesKind()));
    // Previous period path from section "Tablolar", key "Gelir", empty when absent.
    xtext1[1]->Text(ReadIniString(parameters, QStringLiteral("Tablolar"), QStringLiteral("Gelir"),
                                  QString()));
    // Accounts are classified before the model is built from them.
    ClassifyIncomeAccounts();
    BuildIncomeStatementModel(m_model);
    ComboBox2->setFocus();
}

ygel::~ygel() = default;

// The title always follows the caption, but rows are rebuilt only when the variant changes and a
// statement is computed; any caption without "Öz", an empty one included, means detailed.
void ygel::setCaption(const QString &caption)
{
    setWindowTitle(caption);
    const bool detailed = !caption.contains(QStringLiteral("Öz"));
    if (detailed == m_view.detailed)
        return;
    m_view.detailed = detailed;
    if (m_model.computed)
        showRows();
}

// Gathers the computation inputs from the controls: month index plus one, auto-reflection, and the
// previous path from xtext1[1]; then totals and shows.
void ygel::ComputeIncomeStatement()
{
    IncomeStatementOptions options;
    options.month = ComboBox2->currentIndex() + 1;
    options.autoReflection = CheckBox1[2]->isChecked();
    options.previousPath = xtext1[1]->Text();
    {
        // Inner scope restores the cursor before the totals, which set their own.
        const LoadingCursor hourglass;
        ::ComputeIncomeStatement(m_model, options);
    }
    ComputeIncomeTotals();
}

// Redoes the totals for the chosen month, then rebuilds the shown rows.
void ygel::ComputeIncomeTotals()
{
    {
        const LoadingCursor hourglass;
        ::ComputeIncomeTotals(m_model, ComboBox2->currentIndex() + 1);
    }
    showRows();
}

void ygel::showRows()
{
    // m_rows is kept because row edits compare against it and printing copies it.
    m_rows = IncomeStatementRows(m_model, m_view);
    // Painting is held off while the rows are refilled, then turned back on and the list redrawn.
    dclist1->QuickRefresh(false);
    dclist1->Clear();
    for (const IncomeStatementRow &r : m_rows)
        putRow(*dclist1, r);
    dclist1->QuickRefresh(true);
    dclist1->Tazele();
    dclist1->TellRowsNotShown();
}

// Computes once, on first focus; m_inFocusWork stops a second entry while that computation is
// still running.
void ygel::listFocused()
{
    if (m_model.computed || m_inFocusWork)
        return;
    m_inFocusWork = true;
    ComputeIncomeStatement();
    dclist1->UseKeys(36, 2);
    m_inFocusWork = false;
}

// Returns false with a message when nothing is computed; otherwise it retries totals left undone
// and reports whether they now exist.
bool ygel::statementReady(const QString &nothingText)
{
    if (!m_model.computed) {
        MsgBox(nothingText + QStringLiteral("\nÖnce tabloyu hesaplayın ya da dosyadan alın."),
               vbExclamation | vbOKOnly, kTitle);
        return false;
    }
    // Totals left undone (settings that could not be read, an amount
    // beyond the range) are tried again; they tell why when they fail.
    if (!m_model.totalled)
        ComputeIncomeTotals();
    return m_model.totalled;
}

void ygel::SaveIncomeStatement()
{
    // An empty model never replaces a saved statement, nor one whose
    // totals could not be worked out.
    if (!statementReady(QStringLiteral("Kaydedilecek tablo yok.")))
        return;
    // Saving needs an explicit Yes.
    if (MsgBox(QStringLiteral("Tablo Kaydedilecek\nEminmisiniz ?"), vbQuestion | vbYesNo, kTitle) != vbYes)
        return;
    ::SaveIncomeStatement(m_model);
}

// Lets the user pick lomb.dat under the company's data folder; cancelling leaves the path as it
// was. The path is only stored in the box and read at the next computation.
void ygel::ChoosePreviousPeriodCompany()
{
    QString fileName = QStringLiteral("lomb.dat"), fileTitle;
    QString filter = QStringLiteral("Zidurara Data (lomb.dat)|lomb.dat");
    bool readOnly = false;
    int32_t filterIndex = 1, flags = 0;
    if (!ShowOpenDialog(fileName, fileTitle, true, false, readOnly, true, filter, filterIndex,
                        gDataPath + gCompanyCode, QStringLiteral("Önceki Dönem Şirket"), QString(),
                        MainWindow(), flags))
        return;
    xtext1[1]->Text(fileName);
}

void ygel::EditIncomeStatementNotes()
{
    // The name the notes editor returns replaces the box's text.
    xtext1[0]->Text(EditStatementNotes(IncomeStatementNotesKind(), xtext1[0]->Text(), this));
}

void ygel::PrintIncomeStatementClicked()
{
    if (!statementReady(QStringLiteral("Yazdırılacak tablo yok.")))
        return;
    // Rows and the notes name are read through lambdas when printing runs, with m_rows copied into
    // a QList.
    PrintIncomeStatementWithSettings(
        this, windowTitle(), *prnx1, *prnx2, [this] { return QList<IncomeStatementRow>(m_rows.begin(), m_rows.end()); },
        [this] { return xtext1[0]->Text(); });
}

void ygel::SendExel()
{
    if (!statementReady(QStringLiteral("Excel'e aktarılacak tablo yok.")))
        return;
    // Exports the list under the window title, with today's date as dd.MM.yyyy.
    dclist1->SendExel(windowTitle(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
                      QString(), QString());
}

void ygel::openLineTypes()
{
    // gParameter is cleared so the settings window opens with no caption request, and the
    // statement is recomputed after it closes.
    gParameter.clear();
    ShowModalWindow(QStringLiteral("gtabayr"), this);
    ComputeIncomeStatement();
}

// Only the code column is checked; an accepted code may come back changed and is passed to the
// list as returned.
void ygel::onCondition(int16_t column, const QString &, QString &text)
{
    if (column != kCodeColumn)
        return;
    // A refused code gets no answer: the editor stays in the cell.
    if (const std::optional<QString> code = AcceptIncomeStatementCode(text))
        dclist1->OnKosulReturn(true, *code);
}

// Runs when the list finishes a row; only codes 600 to 699 write amounts back to the model, and
// every row is then accepted, re-totalled and left.
void ygel::onRowFinished(int16_t row)
{
    bool isNumber = false;
    const int n = dclist1->Text(kCodeColumn).trimmed().toInt(&isNumber);
    if (isNumber && n >= 600 && n <= 699) {
        // A cell left as the list showed it keeps the unscaled amount; a
        // typed one is taken in the scale shown.
        const bool sameLine = row >= 0 && row < int(m_rows.size())
                              && dclist1->Caption(row, kCodeColumn).toText().trimmed()
                                     == dclist1->Text(kCodeColumn).trimmed();
        // Unit of the chosen scale; a typed amount is converted back with it by
        // UnscaleStatementAmount.
        const int64_t unit = StatementScaleUnitAt(m_view.scalePosition);
        IncomeStatementLine &l = m_model.line(n);
        // Line 691 shows the computed tax with it: left as shown it keeps
        // following the result; a typed amount replaces it.
        auto take = [&](int16_t column, Currency &target) {
            const QString typed = dclist1->Text(column);
            // Amounts are compared, not text, so "1,234.50" against "1234.5" counts as untouched.
            if (sameLine && amountOfText(typed) == amountOfText(dclist1->Caption(row, column).toText()))
                return true;
            const std::optional<Currency> a = UnscaleStatementAmount(amountOfText(typed), unit);
            // Out of range: a message, and false stops the second column through the && below.
            if (!a) {
                MsgBox(QStringLiteral("Tutar sınırı aşıldı."), vbExclamation | vbOKOnly, kTitle);
                return false;
            }
            target = *a;
            return true;
        };
        // Works on copies so that a failure in the current column does not leave the previous one
        // changed.
        Currency previous = l.previous, current = l.current;
        if (take(kPreviousDetailColumn, previous) && take(kCurrentDetailColumn, current)) {
            l.previous = previous;
            l.current = current;
        }
    }
    // The row is accepted whether or not the amounts were taken; totals and rows are then redone
    // and the cursor moves on.
    dclist1->OkUpdateData(row);
    ComputeIncomeTotals();
    dclist1->MoveNext();
}

bool ygel::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+E in list mode 1 goes through SendExel, so the not-computed check applies to it as
    // well.
    if (watched == dclist1) {
        const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
        if (key && key->key() == Qt::Key_E && key->modifiers() == Qt::ControlModifier
            && dclist1->CurrentMode() == 1) {
            SendExel();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // For the other controls, Escape closes the window and Enter in either combo box moves focus
    // on like Tab.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)
            && (watched == ComboBox1 || watched == ComboBox2)) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ygel::closeEvent(QCloseEvent *event)
{
    // The list is emptied before the window closes.
    dclist1->Clear();
    QWidget::closeEvent(event);
}
