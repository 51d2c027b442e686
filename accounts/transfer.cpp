// The chart transfer window: its controls, the filling of the list by
// mode, the marking keys and the start of a transfer; see the header.
#include "accounts/transfer.h"

#include "controls/dclist.h"
#include "core/CommonDialogs.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyFolders.h"
#include "core/ProgramState.h"
#include "platform/Fonts.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

// Key codes compared with what the list's KeyDown reports. Each one listKey acts on is zeroed
// there so the list ignores it.
constexpr int16_t kEnter = 13, kEsc = 27, kSpace = 32, kKey4 = 52, kT = 84, kAdd = 107,
                  kSubtract = 109, kF12 = 123, kMinus = 189;

// Rows are matched on these exact texts. A row's status counts as marked or registered only when
// it is equal to one of them.
const QString kMarked = QStringLiteral("<Seçili>");
const QString kRegistered = QStringLiteral("Kayıtlı");
const QString kStatus = QStringLiteral("durum");

const QString kTransferTitle = QString::fromUtf16(kProgramTitle);
const QString kDone = QStringLiteral("Transfer Tamamlandi.");

// Both helpers show a one-button message under the program title.
void inform(const QString &text)
{
    MsgBox(text, vbInformation | vbOKOnly, kTransferTitle);
}
void warn(const QString &text)
{
    MsgBox(text, vbExclamation | vbOKOnly, kTransferTitle);
}

// The user's home folder stands in for the diskette drive.
QString homeFolder() { return QDir::homePath(); }

} // namespace

// Which source fills the list depends on the mode word read below.
transfer::transfer(QWidget *parent) : QWidget(parent)
{
    // The loading cursor also covers the first filling of the list at the end of the constructor.
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("transfer"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    // The mode is fixed here for the window's life. The global is cleared so that no later window
    // mistakes the word for its own parameter.
    m_mode = chartTransferModeOf(gParameter);
    gParameter.clear();

    const char *pictures[] = {"check.ico", "uncheck.ico", "invcheck.ico"};
    const QString tips[] = {QStringLiteral(" Tümünü Seç ('+') "),
                            QStringLiteral(" Secimleri Sıfırla ('-') "),
                            QStringLiteral("Ters Seçimleri Kullan ('T') ")};
    // The three mark buttons sit 38 px apart, at x = 8, 46 and 84.
    for (int i = 0; i < 3; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        b->setToolTip(tips[i]);
        b->setGeometry(8 + i * 38, 6, 34, 32);
        b->setIconSize(QSize(24, 24));
        b->setFocusPolicy(Qt::NoFocus);
        LoadButtonPicture(b, QString::fromLatin1(pictures[i]));
        Command1[size_t(i)] = b;
    }
    Command2 = new QPushButton(QStringLiteral("Transfere Başla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral(" Secilenleri Transfer Yap  ('F12') "));
    // Right-aligned: 512 - 8 - 160 = 344.
    Command2->setGeometry(kWidth - 8 - 160, 6, 160, 32);
    Command2->setFont(programFont(QStringLiteral("Tahoma"), 9, true));
    Command2->setAutoDefault(false);
    // None of the buttons take focus, so the keyboard stays on the list, where listKey handles the
    // marking keys.
    Command2->setFocusPolicy(Qt::NoFocus);

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    // The list fills the window below the button row: 504 by 370 px.
    dclist1->setGeometry(4, 44, kWidth - 8, kHeight - 48);
    dclist1->setProperty("zlook", QStringLiteral("none"));
    dclist1->Editable(false);
    dclist1->Sort(true);
    dclist1->Zebra(true);
    dclist1->FreeWork(true);
    dclist1->scroll(3);
    struct Column {
        const char *type, *key;
        const char16_t *heading;
        int16_t width;
        int max;
    };
    // The keys given here are the names used by CaptionByName in fillList, the marking methods and
    // markedAccounts. "durum" holds the row status.
    const Column columns[] = {
        {"a", "durum", u"Durum", 75, 10},          {"a", "kod", u"Hesap Kodu", 120, 15},
        {"a", "isim", u"Hesap Adı", 280, 35},      {"a", "yisim", u"Yabancı Hesap Adı", 280, 35},
        {"s", "tip", u"Tip", 30, 1},               {"s", "tur", u"Tür", 30, 1},
        {"a", "grup", u"Grup", 50, 4},             {"s", "calisma", u"B/A", 40, 1},
    };
    for (const Column &c : columns)
        dclist1->Add(QString::fromLatin1(c.type), QString::fromLatin1(c.key),
                     QString::fromUtf16(c.heading), c.width, c.max, 0, 0, 0);
    ApplyGridColors(dclist1);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setProperty("zlook", QStringLiteral("queryPanel"));
    Picture1->setFrameShape(QFrame::Box);
    // The company panel is centred horizontally: (512 - 320) / 2 = 96.
    Picture1->setGeometry((kWidth - 320) / 2, 40, 320, 330);
    Label1 = new QLabel(QStringLiteral("Şirketi Seçiniz"), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("zlook", QStringLiteral("queryTitle"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(programFont(QStringLiteral("Tahoma"), 9.75, true));
    Label1->setGeometry(8, 8, 304, 26);
    Dir1 = new QListWidget(Picture1);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(8, 40, 304, 236);
    Command3 = new QPushButton(QStringLiteral("Tamam"), Picture1);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(24, 286, 120, 32);
    // "Tamam" stays disabled until folderChosen sees a folder that isOtherCompanyFolder accepts.
    Command3->setEnabled(false);
    Command3->setAutoDefault(false);
    Command4 = new QPushButton(QStringLiteral("Vazgeç"), Picture1);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setGeometry(176, 286, 120, 32);
    Command4->setAutoDefault(false);
    // The panel is hidden unless ShowCompanyPanel swaps it in for the list.
    Picture1->hide();

    connect(Command1[0], &QToolButton::clicked, this, &transfer::MarkAllRows);
    connect(Command1[1], &QToolButton::clicked, this, &transfer::ClearMarks);
    connect(Command1[2], &QToolButton::clicked, this, &transfer::InvertMarks);
    connect(Command2, &QPushButton::clicked, this, &transfer::Start);
    connect(dclist1, &dclist::KeyDown, this, &transfer::listKey);
    // Only mouse button 1 toggles the clicked row.
    connect(dclist1, &dclist::MouseDown, this, [this](int16_t button, int16_t, int16_t row) {
        if (button == 1)
            ToggleRowMark(row);
    });
    connect(Dir1, &QListWidget::currentItemChanged, this, &transfer::folderChosen);
    // Activating an item works like "Tamam", but only while that button is enabled.
    connect(Dir1, &QListWidget::itemActivated, this, [this] {
        if (Command3->isEnabled())
            LoadOtherCompanyChart();
    });
    connect(Command3, &QPushButton::clicked, this, &transfer::LoadOtherCompanyChart);
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
    // "+" is typed with Shift on most keyboards and reaches the list as a
    // character without a key code of its own.
    dclist1->installEventFilter(this);
    // On the folder list, the filter only catches Esc, which closes the window.
    Dir1->installEventFilter(this);

    setWindowTitle(chartTransferCaption(m_mode));
    ApplyWindowLook(this);
    dclist1->Tazele();
    dclist1->setFocus();
    // Import modes read a file or another company's chart; export modes list this company's own
    // chart. With None the list stays empty, and Start ignores it.
    switch (m_mode) {
    case ChartTransferMode::Tdhp:
    case ChartTransferMode::Havuzdan:
    case ChartTransferMode::Disketten:
        LoadTransferFile();
        break;
    case ChartTransferMode::Firmadan:
        ShowCompanyPanel();
        break;
    case ChartTransferMode::Havuza:
    case ChartTransferMode::Diskete:
        LoadOwnChart();
        break;
    case ChartTransferMode::None:
        break;
    }
}

transfer::~transfer() = default;

void transfer::LoadTransferFile()
{
    QString path;
    // Tdhp and Havuzdan read fixed files in the program folder. Disketten asks for a file,
    // starting in the home folder.
    if (m_mode == ChartTransferMode::Tdhp) {
        path = gProgramPath + QStringLiteral("tdhp.txt");
    } else if (m_mode == ChartTransferMode::Havuzdan) {
        path = gProgramPath + QString::fromUtf16(kChartPoolFileName);
    } else {
        QString fileName = QString::fromUtf16(kChartPoolFileName), fileTitle;
        QString filter = QStringLiteral("Geçici Dosyalar |*.tmp");
        bool readOnly = false;
        int32_t filterIndex = 1, flags = 0;
        if (!ShowOpenDialog(fileName, fileTitle, true, false, readOnly, true, filter, filterIndex,
                            homeFolder(), QStringLiteral("Disketten HesapPlanı Transferi"),
                            QString(), this, flags)) {
            // Nothing to transfer: an empty window would only be in the way.
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return;
        }
        path = fileName;
    }
    const LoadingCursor hourglass;
    QList<ChartCandidate> candidates;
    QString problem;
    // Unlike the own-chart case, every failure here keeps the window open, with an empty list.
    switch (readTransferFileCandidates(path, &candidates, &problem)) {
    case SourceRead::Read:
        fillList(candidates);
        break;
    case SourceRead::Missing:
        // An empty pool: nothing was exported into it yet.
        if (m_mode != ChartTransferMode::Havuzdan)
            warn(path + QStringLiteral(" Dosyası Bulunamadı."));
        break;
    case SourceRead::Unreadable:
        warn(path + QStringLiteral(" Dosyası Okunamıyor.\n") + problem);
        break;
    case SourceRead::ReadFailed:
        ShowReadFailure();
        break;
    }
    dclist1->Tazele();
}

void transfer::LoadOwnChart()
{
    const LoadingCursor hourglass;
    QList<ChartCandidate> candidates;
    // Any result other than Read or ReadFailed gives the warning and a queued close, since there
    // is nothing to export.
    switch (readChartCandidates(gDatabase, false, &candidates)) {
    case SourceRead::Read:
        fillList(candidates);
        break;
    case SourceRead::ReadFailed:
        ShowReadFailure();
        break;
    default:
        warn(QStringLiteral("Hesap Planı Dosyası Açılamadı"));
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        break;
    }
    dclist1->reyaz();
}

// Exactly one of the two views is visible at a time: the list with its buttons, or the company
// panel.
void transfer::showListControls(bool on)
{
    dclist1->setVisible(on);
    Command2->setVisible(on);
    for (QToolButton *b : Command1)
        b->setVisible(on);
    Picture1->setVisible(!on);
}

void transfer::ShowCompanyPanel()
{
    showListControls(false);
    Dir1->clear();
    // The data folder itself, then its company folders: the companies
    // live one level below it.
    QString dataFolder = gDataPath;
    if (dataFolder.endsWith(u'/'))
        dataFolder.chop(1);
    auto *top = new QListWidgetItem(dataFolder, Dir1);
    top->setData(Qt::UserRole, dataFolder);
    QStringList names;
    listCompanyFolderNames(gDataPath, &names);
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(QStringLiteral("    ") + name, Dir1);
        item->setData(Qt::UserRole, gDataPath + name);
    }
    // Making the top item current runs folderChosen. "Tamam" therefore starts out with whatever
    // isOtherCompanyFolder says of the data folder itself.
    Dir1->setCurrentItem(top);
    Dir1->setFocus();
}

void transfer::folderChosen()
{
    QListWidgetItem *item = Dir1->currentItem();
    // With no current item the chosen folder is empty, and that emptiness is what gets tested.
    m_chosenFolder = item ? item->data(Qt::UserRole).toString() : QString();
    Command3->setEnabled(isOtherCompanyFolder(m_chosenFolder));
}

void transfer::LoadOtherCompanyChart()
{
    // The check is repeated because this runs from the button and also from the list's activation,
    // and also through the public method.
    if (!isOtherCompanyFolder(m_chosenFolder))
        return;
    // The list comes back before the database is opened, so that every outcome below leaves the
    // list view showing.
    showListControls(true);
    dclist1->setFocus();
    DatabaseHandle other;
    if (!TryOpenDatabaseReadOnly(other, CompanyDatabaseFile(m_chosenFolder))) {
        warn(QStringLiteral("İstenilen Şirketin Database Dosyası Açılamadı"));
        close();
        return;
    }
    const LoadingCursor hourglass;
    QList<ChartCandidate> candidates;
    const SourceRead read = readChartCandidates(other, true, &candidates);
    // The other company's database is closed before the result is looked at, on success and on
    // failure alike.
    TryCloseDatabase(other);
    switch (read) {
    case SourceRead::Read:
        fillList(candidates);
        dclist1->reyaz();
        return;
    case SourceRead::ReadFailed:
        ShowReadFailure();
        break;
    default:
        warn(QStringLiteral("Hesap Planı Dosyası Açılamadı"));
        break;
    }
    // Every failure to list the other chart ends the window.
    close();
}

void transfer::fillList(const QList<ChartCandidate> &candidates)
{
    // Clearing first lets a fill replace the rows instead of adding to them.
    dclist1->Clear();
    for (const ChartCandidate &c : candidates) {
        const int16_t r = dclist1->CreateNewCaption();
        if (r < 0)
            continue; // counted by the full list, told after the feed
        const AccountTransferRecord &a = c.account;
        // An account already in the open chart starts as "Kayıtlı"; every other row starts
        // unmarked.
        dclist1->CaptionByName(r, kStatus, c.registered ? kRegistered : QString());
        dclist1->CaptionByName(r, QStringLiteral("kod"), a.kod);
        dclist1->CaptionByName(r, QStringLiteral("isim"), a.isim);
        dclist1->CaptionByName(r, QStringLiteral("yisim"), a.yisim);
        dclist1->CaptionByName(r, QStringLiteral("tip"), a.tip);
        dclist1->CaptionByName(r, QStringLiteral("tur"), a.tur);
        dclist1->CaptionByName(r, QStringLiteral("calisma"), a.calisma);
        dclist1->CaptionByName(r, QStringLiteral("grup"), a.grup);
    }
    dclist1->TellRowsNotShown();
}

void transfer::ToggleRowMark(int16_t row)
{
    // A row index outside the list, such as a click below the last row, changes nothing.
    if (row < 0 || row >= dclist1->ListCount())
        return;
    const QString status = dclist1->CaptionByName(row, kStatus).toText();
    // A "Kayıtlı" row keeps its status. Any other row flips between marked and empty.
    if (status != kRegistered)
        dclist1->CaptionByName(row, kStatus, status == kMarked ? QString() : kMarked);
    dclist1->reyaz();
}

void transfer::MarkAllRows()
{
    // Every row except the "Kayıtlı" ones becomes marked.
    for (int16_t r = 0; r < dclist1->ListCount(); ++r)
        if (dclist1->CaptionByName(r, kStatus).toText() != kRegistered)
            dclist1->CaptionByName(r, kStatus, kMarked);
    dclist1->reyaz();
}

void transfer::ClearMarks()
{
    for (int16_t r = 0; r < dclist1->ListCount(); ++r)
        if (dclist1->CaptionByName(r, kStatus).toText() == kMarked)
            dclist1->CaptionByName(r, kStatus, QString());
    dclist1->reyaz();
}

void transfer::InvertMarks()
{
    for (int16_t r = 0; r < dclist1->ListCount(); ++r) {
        // Flips each mark, so that with rows (marked, empty, Kayıtlı) the result is (empty,
        // marked, Kayıtlı).
        const QString status = dclist1->CaptionByName(r, kStatus).toText();
        if (status != kRegistered)
            dclist1->CaptionByName(r, kStatus, status == kMarked ? QString() : kMarked);
    }
    dclist1->reyaz();
}

void transfer::listKey(int16_t &key, int16_t &, int16_t &row)
{
    // Handled keys are zeroed at the end so that the list does nothing further with them. Unknown
    // keys return early and keep their value.
    switch (key) {
    case kEnter:
    case kSpace:
        ToggleRowMark(row);
        break;
    case kKey4:
    case kAdd:
        MarkAllRows();
        break;
    case kSubtract:
    case kMinus:
        ClearMarks();
        break;
    case kT:
        InvertMarks();
        break;
    case kEsc:
        // Esc and F12 are zeroed before their action runs and then return, skipping the shared
        // zeroing at the end.
        key = 0;
        close();
        return;
    case kF12:
        key = 0;
        Start();
        return;
    default:
        return;
    }
    key = 0;
}

bool transfer::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (watched == dclist1) {
            // Esc and F12 also act on an empty list, which takes no keys
            // of its own.
            if (k->key() == Qt::Key_Escape) {
                close();
                return true;
            }
            if (k->key() == Qt::Key_F12) {
                Start();
                return true;
            }
            // Keypad "+" is not handled here; it passes on to the list's own key handling.
            if (k->text() == QStringLiteral("+") && !k->modifiers().testFlag(Qt::KeypadModifier)) {
                MarkAllRows();
                return true;
            }
        }
        // Esc on the folder list closes the window, as it does on the data list.
        if (watched == Dir1 && k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void transfer::keyPressEvent(QKeyEvent *e)
{
    // Catches Esc on whatever has focus in the window if no filter took it first, such as the
    // panel buttons.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

QList<AccountTransferRecord> transfer::markedAccounts() const
{
    QList<AccountTransferRecord> marked;
    for (int16_t r = 0; r < dclist1->ListCount(); ++r) {
        // Only rows whose status is exactly "<Seçili>" are taken, in the list's current row order.
        if (dclist1->CaptionByName(r, kStatus).toText() != kMarked)
            continue;
        auto cell = [&](const char *key) {
            return dclist1->CaptionByName(r, QString::fromLatin1(key)).toText();
        };
        // The values are read by column name in the order in which AccountTransferRecord's
        // initializer takes them. This order differs from the column order.
        marked.append({cell("kod"), cell("tip"), cell("isim"), cell("yisim"), cell("grup"),
                       cell("tur"), cell("calisma")});
    }
    return marked;
}

void transfer::Start()
{
    // With no mode there is no source or target, so the window does nothing.
    if (m_mode == ChartTransferMode::None)
        return;
    // A cancelled confirmation leaves the window open with its marks.
    if (MsgBox(QStringLiteral("Bu Programı Çalıştırırken Şirket İçinde Sizden Başka Kişinin "
                              "Olmamasına Dikkat Ediniz !"),
               vbInformation | vbOKCancel, kTransferTitle)
        != vbOK)
        return;
    if (isImportMode(m_mode)) {
        importMarked();
        return;
    }
    QString path;
    // Havuza writes to the fixed pool file in the program folder. Diskete asks for a file name,
    // defaulting to hesplan.tmp in the home folder.
    if (m_mode == ChartTransferMode::Havuza) {
        path = gProgramPath + QString::fromUtf16(kChartPoolFileName);
    } else {
        QString fileName = QStringLiteral("hesplan.tmp"), fileTitle;
        QString filter = QStringLiteral("Geçici Dosyalar |*.tmp");
        int32_t filterIndex = 1, flags = 0;
        if (!ShowSaveDialog(fileName, fileTitle, true, filter, filterIndex, homeFolder(),
                            QStringLiteral("Diskete HesapPlanı Transferi"), QStringLiteral("tmp"),
                            this, flags)) {
            // A cancelled save is reported, and the window stays open.
            inform(QStringLiteral("Transfer İptal Edildi.\nHiçbir Dosya Yazılmadı."));
            return;
        }
        path = fileName;
    }
    exportMarked(path);
}

void transfer::importMarked()
{
    const QList<AccountTransferRecord> marked = markedAccounts();
    ChartImportResult result;
    {
        // Nothing else may be used until the last account is in.
        anamenu *main = MainWindow();
        // The main window is disabled for the duration of the import and re-enabled afterwards.
        // The cursor scope ends with the block, so the normal cursor is back before any message
        // appears.
        if (main)
            main->setEnabled(false);
        const LoadingCursor hourglass;
        result = importChartAccounts(marked);
        if (main)
            main->setEnabled(true);
    }
    // On failure the window stays open with its marks.
    if (!result.ok) {
        warn(QStringLiteral("Transfer Tamamlanamadı.\n") + result.problem
             + QStringLiteral("\nHesap Planına Hiçbir Hesap Eklenmedi."));
        return;
    }
    QString text = kDone + QStringLiteral("\nAktarılan Hesap: %1").arg(result.added);
    // Only non-zero counts get a line. For example, 5 added, 2 already in the chart and 0 invalid
    // gives the added line and one further line.
    if (result.existing > 0)
        text += QStringLiteral("\nHesap Planında Olduğu İçin Aktarılmayan: %1").arg(result.existing);
    if (result.invalid > 0)
        text += QStringLiteral("\nHesap Kodu Geçersiz Olduğu İçin Aktarılmayan: %1").arg(result.invalid);
    inform(text);
    close();
}

void transfer::exportMarked(const QString &path)
{
    const QList<AccountTransferRecord> marked = markedAccounts();
    QString problem;
    if (!writeChartTransferFile(path, marked, &problem)) {
        warn(path + QStringLiteral(" Dosyasına Yazılamıyor ?\n") + problem
             + QStringLiteral("\nTransfer Tamamlanamadı."));
        return;
    }
    // The count written is the number of marked rows. The window closes only after a successful
    // write; a failed write leaves it open.
    inform(kDone + QStringLiteral("\n%1 Dosyasına Yazılan Hesap: %2").arg(path, QString::number(marked.size())));
    close();
}
