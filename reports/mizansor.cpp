// The trial balance options window; see the header.
#include "reports/mizansor.h"

#include "controls/excelkont.h"
#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/LineSides.h"
#include "core/CompanyParameters.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "printing/gridx.h"
#include "reports/exrapor.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// These are the month names in combo order; monthChanged takes index + 1 as the month number.
const char16_t *const kMonths[] = {u"Ocak",   u"Şubat", u"Mart",    u"Nisan",
                                   u"Mayıs",  u"Haziran", u"Temmuz", u"Ağustos",
                                   u"Eylül",  u"Ekim",  u"Kasım",   u"Aralık"};

// The date boxes are parsed with this exact pattern, so a date typed in any other form is refused
// by options().
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// This is shown whenever options() refuses a date, before a report window opens and before the KBS
// export.
void dateError()
{
    MsgBox(QStringLiteral("Mizan Aralığında Hata Var.\r\nTarih Hatası Olabilir."),
           vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

// One row per main account and combination of its public-reporting
// codes, lines of the period whose account is in the chart.
const QString kKbsQuery = QStringLiteral(
    "SELECT substr(t.kod, 1, 3) AS anahesap, h.e1 AS e1, h.e2 AS e2, h.e3 AS e3, h.e4 AS e4, "
    "h.f1 AS f1, h.f2 AS f2, h.f3 AS f3, "
    "SUM(CASE WHEN %1 THEN t.tutar ELSE 0 END) AS topbor, "
    "SUM(CASE WHEN %2 THEN t.tutar ELSE 0 END) AS topala "
    "FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno JOIN hesplan h ON h.kod = t.kod "
    "WHERE g.tarih >= ?1 AND g.tarih <= ?2 "
    "GROUP BY anahesap, h.e1, h.e2, h.e3, h.e4, h.f1, h.f2, h.f3 "
    "ORDER BY anahesap || COALESCE(h.e1, '') || COALESCE(h.e2, '') || COALESCE(h.e3, '') "
    "|| COALESCE(h.e4, '') || COALESCE(h.f1, '') || COALESCE(h.f2, '') || COALESCE(h.f3, '')")
    .arg(DebitSideSql(QStringLiteral("t.ba")), CreditSideSql(QStringLiteral("t.ba")));

} // namespace

// The window builds its controls, fills the defaults, then wires the period signals and the focus
// watch. The order of those last steps matters, as noted below.
mizansor::mizansor(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("mizansor"));
    setWindowTitle(QStringLiteral("Mizan "));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    // Closing the window deletes it. A later open builds a fresh instance with fresh defaults.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(500, 300);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    // The first three boxes frame the left column's groups; the fourth frames the command buttons
    // on the right.
    const QRect frames[] = {{6, 6, 400, 62}, {6, 72, 400, 62}, {6, 138, 400, 154}, {412, 6, 82, 286}};
    for (int i = 0; i < 4; ++i) {
        auto *f = new QFrame(this);
        f->setObjectName(QStringLiteral("Shape1(%1)").arg(i));
        f->setFrameShape(QFrame::Box);
        f->setGeometry(frames[i]);
        Shape1[size_t(i)] = f;
    }

    // This helper makes a named label at a fixed place. The indices given to Label1 follow the
    // object names, not the order on screen.
    auto label = [this](const QString &name, const QString &text, const QRect &at) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(at);
        return l;
    };
    Label1[3] = label(QStringLiteral("Label1(3)"), QStringLiteral("Mizan Tipi"), {14, 14, 90, 20});
    Label1[4] = label(QStringLiteral("Label1(4)"), QStringLiteral("Mizan Şekli"), {14, 40, 90, 20});
    Label2[0] = label(QStringLiteral("Label2(0)"), QStringLiteral("Başlangıç"), {110, 76, 120, 18});
    Label2[1] = label(QStringLiteral("Label2(1)"), QStringLiteral("Bitiş"), {240, 76, 120, 18});
    Label2[0]->setProperty("zlook", QStringLiteral("warning"));
    Label2[1]->setProperty("zlook", QStringLiteral("warning"));
    Label1[1] = label(QStringLiteral("Label1(1)"), QStringLiteral("Hesap Kodu"), {14, 100, 90, 20});
    Label1[2] = label(QStringLiteral("Label1(2)"), QStringLiteral("Ay Kodu"), {14, 146, 90, 20});
    Label1[0] = label(QStringLiteral("Label1(0)"), QStringLiteral("Tarih"), {14, 172, 90, 20});

    for (int i = 0; i < 2; ++i) {
        auto *c = new QComboBox(this);
        c->setObjectName(QStringLiteral("ComboBox2(%1)").arg(i));
        c->setGeometry(110, 12 + 26 * i, 250, 22);
        ComboBox2[size_t(i)] = c;
    }
    // ComboBox2[0] index 0 is the monthly period, which periodKindChanged tests. The index of
    // ComboBox2[1] becomes the level in options().
    ComboBox2[0]->addItems({QStringLiteral("Aylık Mizan"), QStringLiteral("Tarih Aralıklı Mizan")});
    ComboBox2[1]->addItems({QStringLiteral("Ana Hesaplar"), QStringLiteral("Grup Hesaplar"),
                            QStringLiteral("Muavin Hesaplar"), QStringLiteral("Tüm Hesaplar")});

    // These are the account code boxes. xtext reports keys through its KeyDown signal rather than
    // the event filter, so they handle F2, F6, F7, F8 and Esc here, each with its own box index.
    for (int i = 0; i < 2; ++i) {
        auto *b = new xtext(this);
        b->setObjectName(QStringLiteral("xtext2(%1)").arg(i));
        b->readProperties({{QStringLiteral("max"), QStringLiteral("15")},
                           {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
        b->setGeometry(110 + 130 * i, 98, 100, 25);
        // Setting key to 0 tells the box the key was used, so it does not also act on it.
        connect(b, &xtext::KeyDown, this, [this, i](int16_t &key, int16_t &) {
            if (commandKey(key, i))
                key = 0;
        });
        xtext2[size_t(i)] = b;

        // The picker buttons take no focus. A click therefore does not move the focus out of the
        // code box, and the focus watch does not reformat the box.
        auto *p = new QPushButton(this);
        p->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        p->setGeometry(212 + 130 * i, 98, 25, 25);
        p->setAutoDefault(false);
        p->setFocusPolicy(Qt::NoFocus);
        connect(p, &QPushButton::clicked, this, [this, i] { PickAccount(i); });
        Command1[size_t(i)] = p;
    }

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(110, 144, 127, 22);
    for (const char16_t *m : kMonths)
        ComboBox1->addItem(QString::fromUtf16(m));

    // These are the date boxes, filled by monthChanged and disabled for monthly periods. Their
    // keys reach commandKey with box i, so F2 here opens the picker of the code box with the same
    // index.
    for (int i = 0; i < 2; ++i) {
        auto *b = new xtext(this);
        b->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        b->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("2")},
                           {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
        b->setGeometry(110 + 130 * i, 170, 127, 25);
        connect(b, &xtext::KeyDown, this, [this, i](int16_t &key, int16_t &) {
            if (commandKey(key, i))
                key = 0;
        });
        xtext1[size_t(i)] = b;
    }

    // The check box indices are the ones options() reads, not the screen order. Index 4, the
    // cumulative option, sits first on screen.
    const struct {
        int index;
        const char16_t *caption;
        QRect at;
    } checks[] = {{4, u"Kümüle", {14, 200, 160, 20}},
                  {0, u"Yabancı Hesap Adı Yazılsın", {14, 222, 190, 20}},
                  {1, u"Miktar Yazılsın", {14, 244, 160, 20}},
                  {2, u"Bakiyesizler Yazılmasın", {206, 200, 196, 20}},
                  {3, u"Grup Hesaplar Toplamı Alınsın", {206, 222, 196, 20}}};
    for (const auto &c : checks) {
        auto *b = new QCheckBox(QString::fromUtf16(c.caption), this);
        b->setObjectName(QStringLiteral("CheckBox1(%1)").arg(c.index));
        b->setGeometry(c.at);
        CheckBox1[size_t(c.index)] = b;
    }

    const struct {
        QPushButton **button;
        const char16_t *name, *picture, *tip;
    } commands[] = {
        {&Command2, u"Command2", u"ekran.ico", u" Listeyi Ekrana Ver ('F7') "},
        {&Command3, u"Command3", u"printerm.ico", u" Listeyi Yazıcıya Yazdır ('F8') "},
        {&Command4, u"Command4", u"excell.ico", u" Listeyi Excell Dosyası Yap  ('F6')  "},
    };
    // The buttons stack 58 pixels apart, at y 14, 72 and 130. That leaves y 188 for the shorter
    // KBS button.
    int y = 14;
    for (const auto &c : commands) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromUtf16(c.name));
        b->setToolTip(QString::fromUtf16(c.tip));
        b->setGeometry(428, y, 50, 50);
        b->setAutoDefault(false);
        LoadButtonPicture(b, QString::fromUtf16(c.picture));
        *c.button = b;
        y += 58;
    }
    Command5 = new QPushButton(QStringLiteral("KBS"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setToolTip(QStringLiteral(" Kamu Bildirim Sistemi Raporu "));
    Command5->setGeometry(428, y, 50, 30);
    Command5->setAutoDefault(false);
    for (QPushButton *p : Command1)
        LoadButtonPicture(p, QStringLiteral("penc.ico"));
    // A lambda is used because ShowOnScreen returns the report window, which the click drops.
    connect(Command2, &QPushButton::clicked, this, [this] { ShowOnScreen(); });
    connect(Command3, &QPushButton::clicked, this, &mizansor::PrintReport);
    connect(Command4, &QPushButton::clicked, this, &mizansor::SendToWorkbook);
    connect(Command5, &QPushButton::clicked, this, &mizansor::ExportKbsReport);

    // excelkont1 stays hidden. Only ExportKbsReport writes a workbook through it; F6 goes through
    // the report window's grid instead.
    excelkont1 = new excelkont(this);
    excelkont1->setObjectName(QStringLiteral("excelkont1"));
    excelkont1->hide();

    setTabOrder(ComboBox2[0], ComboBox2[1]);
    setTabOrder(ComboBox2[1], xtext2[0]);
    setTabOrder(xtext2[0], xtext2[1]);
    setTabOrder(xtext2[1], ComboBox1);
    setTabOrder(ComboBox1, xtext1[0]);
    setTabOrder(xtext1[0], xtext1[1]);
    setTabOrder(xtext1[1], CheckBox1[4]);
    setTabOrder(CheckBox1[4], CheckBox1[0]);
    setTabOrder(CheckBox1[0], CheckBox1[1]);
    setTabOrder(CheckBox1[1], CheckBox1[2]);
    setTabOrder(CheckBox1[2], CheckBox1[3]);
    setTabOrder(CheckBox1[3], Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, Command5);
    // Combo boxes and check boxes are filtered so that Enter moves on and the function keys work
    // in them. The xtext boxes get the same keys through KeyDown.
    for (QComboBox *c : {ComboBox2[0], ComboBox2[1], ComboBox1})
        c->installEventFilter(this);
    for (QCheckBox *c : CheckBox1)
        c->installEventFilter(this);

    ApplyWindowLook(this);

    // The date boxes start disabled; periodKindChanged at the end of setup sets their real state.
    xtext1[0]->Enabled(false);
    xtext1[1]->Enabled(false);
    xtext2[0]->Text(FirstAccountCode());
    xtext2[1]->Text(LastAccountCode());
    // The quantity option can be chosen only when quantity tracking is on.
    CheckBox1[1]->setEnabled(gQuantityTracking);

    // The signals are connected before the defaults are set, so the month assignment fills the
    // dates. setCurrentIndex emits nothing when the index does not change, as in month 1. The
    // explicit periodKindChanged call covers that case, and it also sets the enabled states,
    // because ComboBox2[0] stays at index 0 and never signals.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { monthChanged(); });
    connect(ComboBox2[0], &QComboBox::currentIndexChanged, this, [this] { periodKindChanged(); });
    ComboBox1->setCurrentIndex(QDate::currentDate().month() - 1);
    ComboBox2[1]->setCurrentIndex(3);
    periodKindChanged();

    // A code box is formatted as an account code when the focus leaves it
    // for another control of this window.
    m_focusWatch.follow(this, [this](QWidget *old, QWidget *now) {
        // Focus that leaves a code box, or a child of it, for another widget inside this window
        // gets the code reformatted. Focus that leaves for another window leaves the text as
        // typed.
        for (xtext *box : xtext2)
            if (old && (old == box || box->isAncestorOf(old)) && now
                && !(now == box || box->isAncestorOf(now)) && isAncestorOf(now))
                box->Text(FormatAccountCode(box->Text()));
    });
}

mizansor::~mizansor() = default;

// In a monthly period the month combo drives the dates. Otherwise the date boxes are edited
// directly.
void mizansor::periodKindChanged()
{
    const bool monthly = ComboBox2[0]->currentIndex() == 0;
    ComboBox1->setEnabled(monthly);
    xtext1[0]->Enabled(!monthly);
    xtext1[1]->Enabled(!monthly);
    monthChanged();
}

// For month 2 of a fiscal year divisible by 4, last becomes 29 and tail ".02." plus the four-digit
// year. The boxes then read 01.02 and 29.02 of that year.
void mizansor::monthChanged()
{
    if (ComboBox1->isEnabled()) {
        const int month = ComboBox1->currentIndex() + 1;
        static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int last = kDays[month - 1];
        if (month == 2 && gFiscalYear % 4 == 0)
            last = 29;
        const QString tail = QStringLiteral(".%1.%2")
                                 .arg(month, 2, 10, QLatin1Char('0'))
                                 .arg(gFiscalYear, 4, 10, QLatin1Char('0'));
        xtext1[0]->Text(QStringLiteral("01") + tail);
        xtext1[1]->Text(QStringLiteral("%1").arg(last, 2, 10, QLatin1Char('0')) + tail);
        return;
    }
    // In a date-range period the boxes get the earliest and latest voucher dates, each only when
    // vouchers exist. Otherwise a box keeps its previous text.
    if (FirstVoucherNumber() > 0)
        xtext1[0]->Text(EarliestVoucherDate().toString(kDateFormat));
    if (LastVoucherNumber() >= 1)
        xtext1[1]->Text(LatestVoucherDate().toString(kDateFormat));
}

// o is reset first so nothing from an earlier call survives. All fields are filled even when a
// date fails, and only the dates decide the result.
bool mizansor::options(MizanOptions &o) const
{
    o = MizanOptions();
    o.start = QDate::fromString(xtext1[0]->Text().trimmed(), kDateFormat);
    o.end = QDate::fromString(xtext1[1]->Text().trimmed(), kDateFormat);
    o.startCode = xtext2[0]->Text();
    o.endCode = xtext2[1]->Text();
    o.endCodeBound = MizanEndCodeBound(o.endCode);
    // currentIndex is -1 on an empty combo, so the level is clamped to 0.
    o.level = uint8_t(std::max(0, ComboBox2[1]->currentIndex()));
    o.showQuantities = CheckBox1[1]->isChecked();
    o.showForeignNames = CheckBox1[0]->isChecked();
    o.cumulative = CheckBox1[4]->isChecked();
    o.hideZeroBalances = CheckBox1[2]->isChecked();
    // The group total option counts only at level 3, the last item, "Tüm Hesaplar". At other
    // levels it is false whatever the box shows.
    o.mainAccountsTotalOnly = o.level == 3 && CheckBox1[3]->isChecked();
    return o.start.isValid() && o.end.isValid();
}

// gReportOptionsWindow points at this window only while ShowChildWindow runs, so the new report
// reads these options as it loads. It is cleared at once so later windows do not find it.
// qobject_cast gives nullptr when the window made is not an exrapor.
exrapor *mizansor::openReport()
{
    MizanOptions o;
    if (!options(o)) {
        dateError();
        return nullptr;
    }
    gReportOptionsWindow = this;
    QWidget *w = ShowChildWindow(QStringLiteral("exrapor"), MainWindow(), QStringLiteral("mizan"));
    gReportOptionsWindow = nullptr;
    return qobject_cast<exrapor *>(w);
}

exrapor *mizansor::ShowOnScreen()
{
    return openReport();
}

// A refused date shows the message in openReport, and nothing is printed.
void mizansor::PrintReport()
{
    if (exrapor *report = openReport())
        report->surekliyaz();
}

void mizansor::SendToWorkbook()
{
    if (exrapor *report = openReport())
        report->gridx1->excell(QStringLiteral("MİZAN LİSTESİ"));
}

// Dates are checked as for the report windows, and an invalid one stops the export before anything
// touches the clipboard or the database.
void mizansor::ExportKbsReport()
{
    MizanOptions o;
    if (!options(o)) {
        dateError();
        return;
    }
    // The clipboard gets the statement with the two dates in place.
    QString text = kKbsQuery;
    // The clipboard copy gets the dates as quoted ISO text. The query itself runs with the dates
    // bound as parameters.
    text.replace(QStringLiteral("?1"), u'\'' + o.start.toString(Qt::ISODate) + u'\'');
    text.replace(QStringLiteral("?2"), u'\'' + o.end.toString(Qt::ISODate) + u'\'');
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(text);

    // The two sums are read as Currency values, so the amounts stay exact until they are written
    // out.
    const ColumnTypes types{{QStringLiteral("topbor"), db::FieldType::Currency},
                            {QStringLiteral("topala"), db::FieldType::Currency}};
    QueryDefHandle q;
    RecordsetHandle rs;
    // A failed open reports a read failure only when a recordset exists. Either way the export
    // stops.
    if (!OpenSqlRecordset(gDatabase, q, rs, kKbsQuery, {o.start, o.end}, types)) {
        if (rs)
            ReportReadFailure(rs);
        return;
    }
    // Read every row first: a read that fails writes no workbook.
    std::vector<std::array<FieldValue, 10>> rows;
    static const char16_t *const kFields[] = {u"anahesap", u"e1", u"e2", u"e3", u"e4",
                                              u"f1",       u"f2", u"f3", u"topbor", u"topala"};
    // Rows are collected until TryMoveNext returns false. ReportReadFailure then tells an ended
    // recordset from a failed read.
    do {
        std::array<FieldValue, 10> r;
        for (size_t i = 0; i < 10; ++i)
            r[i] = ReadField(rs, QString::fromUtf16(kFields[i]));
        rows.push_back(r);
    } while (TryMoveNext(rs));
    if (ReportReadFailure(rs))
        return;
    // When the workbook cannot be opened, nothing is written and the rows read are dropped.
    if (!excelkont1->OpenExcell())
        return;
    static const char16_t *const kHeadings[] = {u"H. Kodu", u"E-Kod1", u"E-Kod2", u"E-Kod3",
                                                u"E-Kod4",  u"F-ko1",  u"F-ko2",  u"F-ko3",
                                                u"Borç",    u"Alacak"};
    for (int c = 0; c < 10; ++c)
        excelkont1->SetExcell(1, int16_t(c + 1), QString::fromUtf16(kHeadings[c]));
    // Row 1 holds the headings, so the data starts at row 2. The first eight columns are written
    // as text: the main account code and the seven reporting codes.
    int16_t row = 2;
    for (const auto &r : rows) {
        for (int c = 0; c < 8; ++c)
            excelkont1->SetExcell(row, int16_t(c + 1), r[size_t(c)].toText());
        // The workbook holds numbers as doubles; the amounts turn into
        // them only here.
        excelkont1->SetExcell(row, 9, r[8].toCurrency().toDouble());
        excelkont1->SetExcell(row, 10, r[9].toCurrency().toDouble());
        ++row;
    }
    excelkont1->CloseExcell();
}

// The box's text goes to the picker through gParameter, and the choice comes back in
// gDialogResult. An empty result leaves the box unchanged, and the result is cleared after use so
// the next window does not read it.
void mizansor::PickAccount(int box)
{
    xtext *target = xtext2[size_t(box)];
    gParameter = target->Text();
    ShowModalWindow(QStringLiteral("Muhpen"), this);
    if (!gDialogResult.isEmpty()) {
        target->Text(gDialogResult);
        gDialogResult.clear();
    }
}

// F2 (the picker of code box `box`), F6, F7, F8 and Esc; true when the
// key was one of them.
bool mizansor::commandKey(int key, int box)
{
    switch (key) {
    case 113: PickAccount(box); return true;
    case 117: SendToWorkbook(); return true;
    case 118: ShowOnScreen(); return true;
    case 119: PrintReport(); return true;
    case 27: close(); return true;
    default: return false;
    }
}

// Only the watched combo and check boxes come here. Return and Enter move the focus to the next
// control instead of acting on the box. Any other key goes to its command code.
bool mizansor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        int code = 0;
        switch (k->key()) {
        case Qt::Key_F2: code = 113; break;
        case Qt::Key_F6: code = 117; break;
        case Qt::Key_F7: code = 118; break;
        case Qt::Key_F8: code = 119; break;
        case Qt::Key_Escape: code = 27; break;
        default: break;
        }
        // A combo box or check box has no code box of its own, so F2 from one always opens the
        // picker for the first code box.
        if (code && commandKey(code, 0))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// These are keys that reach the window itself. F2 is not handled here because it needs a code box.
void mizansor::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_F6: SendToWorkbook(); return;
    case Qt::Key_F7: ShowOnScreen(); return;
    case Qt::Key_F8: PrintReport(); return;
    default: QWidget::keyPressEvent(event);
    }
}
