// The voucher transfer window: its controls, the list by direction, the
// selection panel, the marking keys and the start button; see the header.
#include "maintenance/fistrans.h"

#include "controls/DateEntryBox.h"
#include "controls/dclist.h"
#include "core/CommonDialogs.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "platform/Fonts.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"
#include "vouchers/VoucherEditor.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Key values that listKey compares against the key dclist1 reports in KeyDown. kSubtract and
// kMinus both lead to ClearMarks, so either minus key clears the marks.
constexpr int16_t kEnter = 13, kEsc = 27, kSpace = 32, kE = 69, kT = 84, kAdd = 107,
                  kSubtract = 109, kF12 = 123, kMinus = 189;

// The one text that makes a row marked. Every mark test compares the Durum cell with this string
// exactly, so any other text, including an empty cell, counts as unmarked.
const QString kMarked = QStringLiteral("<Seçili>");
// The key of the Durum column as added in the constructor. It is used to read and write each row's
// mark.
const QString kStatus = QStringLiteral("Durum");
const QString kTitle = QString::fromUtf16(kProgramTitle);
// kNotDone opens the import failure warnings and kNothingImported closes them, so each warning
// ends by saying that no voucher came in.
const QString kNotDone = QStringLiteral("Transfer Yapılamadı.");
const QString kNothingImported = QStringLiteral("Hiçbir Fiş Aktarılmadı.");

// Information icon with a lone OK button, under the program title. It is used for results and for
// prompts that ask the user to enter something.
void inform(const QString &text)
{
    MsgBox(text, vbInformation | vbOKOnly, kTitle);
}
// Same as inform but with the exclamation icon, used for files that are missing or unreadable and
// for imports that failed.
void warn(const QString &text)
{
    MsgBox(text, vbExclamation | vbOKOnly, kTitle);
}

// The diskette drive of the old default name is the user's home folder.
QString homeFolder() { return QDir::homePath(); }

// Parses only the dd.MM.yyyy form. An empty or half-typed box gives an invalid QDate, and
// SelectVouchers then closes the panel without running a query.
QDate dateOfBox(const QLineEdit *box)
{
    return QDate::fromString(box->text(), QStringLiteral("dd.MM.yyyy"));
}

// The longest list of doubtful vouchers shown in one question.
constexpr int kDoubtfulShown = 15;

} // namespace

fistrans::fistrans(QWidget *parent) : QWidget(parent)
{
    // The wait cursor lives until the constructor returns, so it covers the recordset checks and
    // the loading of the header file below.
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("fistrans"));
    setWindowTitle(QStringLiteral("Fiş Transfer"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // With this attribute, every close() (from Start, Esc, Vazgeç-less exits or a failed open)
    // ends the window's life. Nothing may touch the members after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    // The word is copied and then cleared, so a window opened later does not see the same word.
    // Only the four words below set a direction. Any other word leaves m_direction at 0, and Start
    // then only closes the window.
    const QString word = gParameter;
    gParameter.clear();

    const char *pictures[] = {"check.ico", "uncheck.ico", "invcheck.ico", "ekle.ico"};
    const QString tips[] = {QStringLiteral(" Tümünü Seç ('+') "),
                            QStringLiteral(" Secimleri Sıfırla ('-') "),
                            QStringLiteral("Ters Seçimleri Kullan ('T') "),
                            QStringLiteral(" Fiş Ekle ('E') ")};
    // The four tool buttons sit 38 pixels apart, at x 8, 46, 84 and 122. Their order is the order
    // of the connects below: all, clear, invert, add. NoFocus keeps the keyboard on the list.
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        b->setToolTip(tips[i]);
        b->setGeometry(8 + i * 38, 6, 34, 32);
        b->setIconSize(QSize(24, 24));
        b->setFocusPolicy(Qt::NoFocus);
        LoadButtonPicture(b, QString::fromLatin1(pictures[i]));
        Command1[size_t(i)] = b;
    }
    // The add button starts disabled and is enabled only for the two export directions.
    // ShowSelectionPanel checks this state, so the 'E' key does nothing during an import.
    Command1[3]->setEnabled(false);
    Command2 = new QPushButton(QStringLiteral("Transfere Başla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral(" Secilenleri Transfer Yap  ('F12') "));
    // Right-aligned: 775 - 8 - 160 = 607 puts the button's right edge 8 pixels from the window
    // edge.
    Command2->setGeometry(kWidth - 8 - 160, 6, 160, 32);
    Command2->setFont(programFont(QStringLiteral("Tahoma"), 9, true));
    Command2->setAutoDefault(false);
    Command2->setFocusPolicy(Qt::NoFocus);

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(4, 44, kWidth - 8, kHeight - 48);
    dclist1->setProperty("zlook", QStringLiteral("none"));
    dclist1->Sort(true);
    dclist1->Editable(false);
    dclist1->Aralik(0);
    dclist1->Zebra(true);
    dclist1->FreeWork(true);
    struct Column {
        const char *type, *key;
        const char16_t *heading;
        int16_t width;
        double max;
        int32_t check;
        int16_t grouping;
    };
    // Each entry gives the type, the cell key, the heading, the width, the maximum, the check
    // value and the grouping for dclist::Add. basrec and sonrec hold a header file's line record
    // numbers, which markedRows reads back for the import.
    const Column columns[] = {
        {"t", "tarih", u"Tarih", 90, 10, 6, 0},
        {"a", "fistip", u"Fiş Tipi", 60, 15, 0, 0},
        {"n", "fisno", u"Fiş No", 60, 99999, 0, 0},
        {"a", "aciklama", u"Açıklama", 230, 40, 0, 0},
        {"n", "borc", u"Borç", 120, 1e17, 0, 3},
        {"n", "alacak", u"Alacak", 120, 1e17, 0, 3},
        {"a", "Durum", u"Durum", 75, 10, 6, 0},
        {"m", "basrec", u"basrec", 0, 1e17, 0, 0},
        {"m", "sonrec", u"sonrec", 0, 1e17, 0, 0},
    };
    // The amounts show their kuruş, as every other list of amounts does.
    for (const Column &c : columns)
        dclist1->Add(QString::fromLatin1(c.type), QString::fromLatin1(c.key),
                     QString::fromUtf16(c.heading), c.width, c.max, c.check,
                     c.grouping == 3 ? gAmountDecimals : int16_t(0), c.grouping);
    ApplyGridColors(dclist1);

    // The selection panel, over the top of the list.
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setProperty("zlook", QStringLiteral("queryPanel"));
    Picture1->setFrameShape(QFrame::Box);
    // The panel overlaps the top of the list, which starts at y 44. It is hidden at the end of
    // construction and shown only by ShowSelectionPanel.
    Picture1->setGeometry(170, 40, 420, 170);
    Label1 = new QLabel(QStringLiteral("Fiş Seçim Opsiyonları"), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("zlook", QStringLiteral("queryTitle"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(programFont(QStringLiteral("Tahoma"), 9.75, true));
    Label1->setGeometry(4, 4, 412, 24);
    const char16_t *labels[] = {u"Fiş Tipi", u"Fiş No", u"Fiş Tarihi", u"Başlangıç", u"Bitiş"};
    const QRect labelPlaces[] = {QRect(10, 66, 90, 22), QRect(10, 98, 90, 22),
                                 QRect(10, 130, 90, 22), QRect(110, 34, 140, 22),
                                 QRect(266, 34, 140, 22)};
    // Labels 0–2 caption the three rows on the left. Labels 3 and 4 are the centred Başlangıç and
    // Bitiş headings over the two columns.
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(QString::fromUtf16(labels[i]), Picture1);
        l->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        l->setGeometry(labelPlaces[i]);
        if (i >= 3)
            l->setAlignment(Qt::AlignCenter);
        Label2[size_t(i)] = l;
    }
    // Column 0 is the start of each range and column 1 its end, at x 110 and 266. Each column has
    // a type combo, a number box and a date box at y 64, 96 and 128, framed by a shape 150 pixels
    // wide.
    for (int i = 0; i < 2; ++i) {
        auto *shape = new QFrame(Picture1);
        shape->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
        shape->setFrameShape(QFrame::StyledPanel);
        shape->setGeometry(104 + i * 156, 30, 150, 132);
        Shape[size_t(i)] = shape;
        const int x = 110 + i * 156;
        auto *combo = new QComboBox(Picture1);
        combo->setObjectName(QStringLiteral("ComboBox1(%1)").arg(i));
        combo->setToolTip(QStringLiteral(" Fiş Tipi "));
        combo->addItems(VoucherTypeTexts());
        combo->setGeometry(x, 64, 138, 24);
        ComboBox1[size_t(i)] = combo;
        auto *number = new QLineEdit(Picture1);
        number->setObjectName(QStringLiteral("TextBox1(%1)").arg(i));
        number->setGeometry(x, 96, 138, 24);
        InstallNumberEntry(number, 10);
        TextBox1[size_t(i)] = number;
        auto *date = new QLineEdit(Picture1);
        date->setObjectName(QStringLiteral("TextBox2(%1)").arg(i));
        date->setToolTip(QStringLiteral(" Fiş Tarihi "));
        date->setGeometry(x, 128, 138, 24);
        InstallDateEntry(date);
        TextBox2[size_t(i)] = date;
        // The filter lets eventFilter move focus on Enter and handle Esc in the combos. The number
        // and date boxes pass their keys through unchanged.
        combo->installEventFilter(this);
        number->installEventFilter(this);
        date->installEventFilter(this);
        // The frame is lowered so that it draws behind the editors made in the same pass.
        shape->lower();
    }
    Picture1->hide();

    connect(Command1[0], &QToolButton::clicked, this, &fistrans::MarkAllRows);
    connect(Command1[1], &QToolButton::clicked, this, &fistrans::ClearMarks);
    connect(Command1[2], &QToolButton::clicked, this, &fistrans::InvertMarks);
    connect(Command1[3], &QToolButton::clicked, this, &fistrans::ShowSelectionPanel);
    connect(Command2, &QPushButton::clicked, this, &fistrans::Start);
    connect(dclist1, &dclist::KeyDown, this, &fistrans::listKey);
    // Only mouse button 1 toggles the clicked row. Other buttons leave the marks as they are.
    connect(dclist1, &dclist::MouseDown, this, [this](int16_t button, int16_t, int16_t row) {
        if (button == 1)
            ToggleRowMark(row);
    });
    // The list is filtered for FocusIn, which runs a pending selection, and for Esc, F12 and '+',
    // which must work even when the list is empty.
    dclist1->installEventFilter(this);

    ApplyWindowLook(this);
    dclist1->Tazele();
    dclist1->setFocus();

    // The window's own look at the two tables the import writes.
    RecordsetHandle totals, lines;
    // Only a check that the two tables open; the handles are locals. On failure the close is
    // queued, so it runs from the event loop after the constructor has returned, rather than on a
    // half-built window.
    if (!TryOpenRecordset(gDatabase, totals, QStringLiteral("hestoplam"))) {
        MsgBox(QStringLiteral("Hesap Toplamları Bolumu Açılamadı !!"), vbExclamation | vbOKOnly, kTitle);
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    if (!TryOpenRecordset(gDatabase, lines, QStringLiteral("fistra"))) {
        MsgBox(QStringLiteral("Fistra Recordset bölümü açılamadı !!"), vbExclamation | vbOKOnly, kTitle);
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }

    // Pool import loads the pool's header file at once. The export directions only enable the add
    // button, and their list stays empty until a selection is made in the panel.
    if (word == QStringLiteral("havuzdan")) {
        m_direction = 1;
        LoadTransferHeaders(transferHeaderPath(PoolTransferBase()));
    } else if (word == QStringLiteral("havuza")) {
        m_direction = 2;
        Command1[3]->setEnabled(true);
    } else if (word == QStringLiteral("disketten")) {
        // The user picks the header file first, starting in the home folder with the name
        // transfi1.tmp offered. If the dialog is cancelled, the window closes. The chosen path is
        // kept for Start, which turns it into the file pair's base.
        m_direction = 3;
        QString fileName = QStringLiteral("transfi1.tmp"), fileTitle;
        QString filter = QStringLiteral("Geçici Dosyalar |*1.tmp");
        bool readOnly = false;
        int32_t filterIndex = 1, flags = 0;
        if (ShowOpenDialog(fileName, fileTitle, true, false, readOnly, true, filter, filterIndex,
                           homeFolder(), QStringLiteral("Disketten Fiş Transferi"),
                           QStringLiteral("tmp"), this, flags)) {
            m_chosenPath = fileName;
            LoadTransferHeaders(m_chosenPath);
        } else {
            // Nothing to transfer: an empty window would only be in the way.
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return;
        }
    } else if (word == QStringLiteral("diskete")) {
        m_direction = 4;
        Command1[3]->setEnabled(true);
    }

    // The defaults for the selection panel are the first and sixth voucher type, with the first
    // and last voucher numbers of the company. They are set for every direction, though only the
    // exports can open the panel.
    ComboBox1[0]->setCurrentIndex(0);
    ComboBox1[1]->setCurrentIndex(5);
    TextBox1[0]->setText(QString::number(FirstVoucherNumber()));
    TextBox1[1]->setText(QString::number(LastVoucherNumber()));
}

fistrans::~fistrans() = default;

void fistrans::fillList(const QList<VoucherTransferHeader> &rows)
{
    // The list is cleared first, so a new load or selection replaces the rows instead of adding to
    // them. Each new row starts with an empty Durum, so nothing is marked after a fill.
    dclist1->Clear();
    for (const VoucherTransferHeader &h : rows) {
        const int16_t r = dclist1->CreateNewCaption();
        // A row that could not be created is skipped. TellRowsNotShown reports the count once the
        // whole feed is done, not once per row.
        if (r < 0)
            continue; // counted by the full list, told after the feed
        // An invalid date is stored as an empty value instead of a date, so the cell shows
        // nothing.
        dclist1->CaptionByName(r, QStringLiteral("tarih"), h.tarih.isValid() ? FieldValue(h.tarih)
                                                                             : FieldValue());
        dclist1->CaptionByName(r, QStringLiteral("fistip"), VoucherTypeName(h.fistip));
        dclist1->CaptionByName(r, QStringLiteral("fisno"), FieldValue(h.fisno));
        dclist1->CaptionByName(r, QStringLiteral("aciklama"), h.ack);
        dclist1->CaptionByName(r, QStringLiteral("borc"), FieldValue(h.borc));
        dclist1->CaptionByName(r, QStringLiteral("alacak"), FieldValue(h.alacak));
        dclist1->CaptionByName(r, kStatus, QString());
        // The record number cells are written only when either number is nonzero. Rows where both
        // are zero leave both cells as they were created.
        if (h.basrec != 0 || h.sonrec != 0) {
            dclist1->CaptionByName(r, QStringLiteral("basrec"), FieldValue(h.basrec));
            dclist1->CaptionByName(r, QStringLiteral("sonrec"), FieldValue(h.sonrec));
        }
    }
    dclist1->TellRowsNotShown();
}

void fistrans::LoadTransferHeaders(const QString &path)
{
    const LoadingCursor hourglass;
    QList<VoucherTransferHeader> rows;
    // The :: calls the free function of the same name. Without it, the call would reach this
    // member and recurse.
    switch (::LoadTransferHeaders(path, &rows)) {
    case HeaderFileRead::Read:
        fillList(rows);
        break;
    // For pool import (direction 1), a missing file is only an empty pool, so no warning is shown.
    // For a chosen file, the same case is reported.
    case HeaderFileRead::Missing:
        // An empty pool: nothing was exported into it yet.
        if (m_direction != 1)
            warn(path + QStringLiteral(" Dosyası Bulunamadı."));
        break;
    case HeaderFileRead::Unreadable:
        warn(path + QStringLiteral(" Dosyası Okunamıyor."));
        break;
    }
    // Redraws in every case, including a missing or unreadable file, where the list is left as it
    // was.
    dclist1->Tazele();
}

void fistrans::ShowSelectionPanel()
{
    // Guards the 'E' key path too, which reaches here without the button.
    if (!Command1[3]->isEnabled())
        return;
    // Arms the selection: the next time the list gets focus, eventFilter runs SelectVouchers. So
    // leaving the panel back to the list is what starts the query.
    m_selectionPending = true;
    Picture1->show();
    Picture1->raise();
    ComboBox1[0]->setFocus();
}

void fistrans::SelectVouchers()
{
    const QDate first = dateOfBox(TextBox2[0]), last = dateOfBox(TextBox2[1]);
    // If either date is not a full dd.MM.yyyy date, the panel simply closes and the list is left
    // unchanged, with no message.
    if (!first.isValid() || !last.isValid()) {
        Picture1->hide();
        return;
    }
    bool ok1 = false, ok2 = false;
    const int32_t firstNumber = TextBox1[0]->text().toInt(&ok1);
    const int32_t lastNumber = TextBox1[1]->text().toInt(&ok2);
    // The focus goes to the first box that failed. If the start number parses but the end does
    // not, the end box gets the focus. The selection is re-armed, so returning to the list
    // retries.
    if (!ok1 || !ok2) {
        // Typed digits only; an empty box or one beyond the number range.
        inform(QStringLiteral("Fiş No Başlangıç ve Bitiş Değerlerini Giriniz."));
        m_selectionPending = true;
        (ok1 ? TextBox1[1] : TextBox1[0])->setFocus();
        return;
    }
    VoucherSelection s;
    s.firstNumber = firstNumber;
    s.lastNumber = lastNumber;
    s.firstType = ComboBox1[0]->currentIndex();
    s.lastType = ComboBox1[1]->currentIndex();
    s.firstDate = first;
    s.lastDate = last;
    // The list is cleared before the query. A failed query therefore leaves an empty list, after
    // the message.
    dclist1->Clear();
    QList<VoucherTransferHeader> rows;
    {
        const LoadingCursor hourglass;
        if (!SelectTransferVouchers(s, &rows)) {
            inform(QStringLiteral("SQL Açılamıyor."));
            rows.clear();
        }
    }
    fillList(rows);
    Picture1->hide();
    dclist1->Tazele();
}

void fistrans::ToggleRowMark(int16_t row)
{
    // The row comes from the list's mouse or key events. An index outside the rows does nothing.
    if (row < 0 || row >= dclist1->ListCount())
        return;
    const bool marked = dclist1->CaptionByName(row, kStatus).toText() == kMarked;
    dclist1->CaptionByName(row, kStatus, marked ? QString() : kMarked);
    dclist1->reyaz();
}

void fistrans::MarkAllRows()
{
    for (int16_t r = 0; r < dclist1->ListCount(); ++r)
        dclist1->CaptionByName(r, kStatus, kMarked);
    dclist1->reyaz();
}

void fistrans::ClearMarks()
{
    // Only cells that hold the mark are rewritten; all other texts stay as they are.
    for (int16_t r = 0; r < dclist1->ListCount(); ++r)
        if (dclist1->CaptionByName(r, kStatus).toText() == kMarked)
            dclist1->CaptionByName(r, kStatus, QString());
    dclist1->reyaz();
}

void fistrans::InvertMarks()
{
    // Flips each row: marked rows become empty and every other row becomes marked.
    for (int16_t r = 0; r < dclist1->ListCount(); ++r) {
        const bool marked = dclist1->CaptionByName(r, kStatus).toText() == kMarked;
        dclist1->CaptionByName(r, kStatus, marked ? QString() : kMarked);
    }
    dclist1->reyaz();
}

QList<VoucherTransferHeader> fistrans::markedRows() const
{
    QList<VoucherTransferHeader> rows;
    for (int16_t r = 0; r < dclist1->ListCount(); ++r) {
        // Rebuilds a header from the cell values, not from the shown texts. The type name goes
        // back through VoucherTypeOfName, the reverse of the VoucherTypeName used by fillList.
        if (dclist1->CaptionByName(r, kStatus).toText() != kMarked)
            continue;
        auto cell = [&](const char *key) {
            return dclist1->CaptionByName(r, QString::fromLatin1(key));
        };
        VoucherTransferHeader h;
        h.tarih = cell("tarih").toDate();
        h.fistip = VoucherTypeOfName(cell("fistip").toText());
        h.fisno = cell("fisno").toLong();
        h.ack = cell("aciklama").toText();
        h.borc = cell("borc").toCurrency();
        h.alacak = cell("alacak").toCurrency();
        h.basrec = cell("basrec").toLong();
        h.sonrec = cell("sonrec").toLong();
        rows.append(h);
    }
    return rows;
}

void fistrans::Start()
{
    // The window closes after every branch: after success, a failure message, a declined overwrite
    // or a cancelled dialog.
    switch (m_direction) {
    case 1:
        ImportVouchers(PoolTransferBase());
        break;
    case 2:
        // The overwrite question is asked only when the pool already holds records. No is the
        // default button, and any answer other than Yes skips the export.
        if (TransferPairHoldsRecords(PoolTransferBase())
            && MsgBox(QStringLiteral("Havuzda Önceki Transferin Fişleri Var.\nÜzerine Yazılsın mı?"),
                      vbQuestion | vbYesNo | vbDefaultButton2, kTitle)
                   != vbYes)
            break;
        ExportVouchers(PoolTransferBase());
        break;
    case 3:
        // An empty chosen path does nothing. The constructor closes the window when no file was
        // picked.
        if (!m_chosenPath.isEmpty())
            ImportVouchers(TransferBaseOfPath(m_chosenPath));
        break;
    case 4: {
        // The target file is chosen only at start time. A cancelled save dialog exports nothing.
        QString fileName = QStringLiteral("transfi1.tmp"), fileTitle;
        QString filter = QStringLiteral("Geçici Dosyalar |*1.tmp");
        int32_t filterIndex = 1, flags = 0;
        if (ShowSaveDialog(fileName, fileTitle, true, filter, filterIndex, homeFolder(),
                           QStringLiteral("Diskete Fiş Transferi"), QStringLiteral("tmp"), this, flags))
            ExportVouchers(TransferBaseOfPath(fileName));
        break;
    }
    default:
        break;
    }
    close();
}

void fistrans::ExportVouchers(const QString &base)
{
    TransferExportResult result;
    {
        const LoadingCursor hourglass;
        // The marked rows are collected here. With none marked, ::ExportVouchers decides the
        // outcome.
        result = ::ExportVouchers(base, markedRows());
    }
    if (!result.ok) {
        // What the pair's place holds now, as the export found it on the disk.
        QString left;
        // result.left tells what the export found on the disk after failing. The message adds it
        // after the problem text, so the user knows whether the old pair is still usable.
        switch (result.left) {
        case TransferPairLeft::Earlier:
            left = QStringLiteral("Önceki Transfer Dosyaları Değiştirilmedi.");
            break;
        case TransferPairLeft::New:
            left = QStringLiteral("Yeni Transfer Dosyaları Yerine Kondu, Ancak Diske Yazıldıkları "
                                  "Doğrulanamadı; Aktarımı Yeniden Yapın.");
            break;
        case TransferPairLeft::NoPair:
            left = QStringLiteral("Satır Dosyası Olmayan Eski Başlık Dosyası Silindi, Yerine Transfer "
                                  "Dosyası Yazılamadı; Aktarımı Yeniden Yapın.");
            break;
        case TransferPairLeft::Unfinished:
            left = QStringLiteral("Transfer Dosyaları Yarım Kaldı ve Kullanılamaz; Aktarımı Yeniden "
                                  "Yapın.");
            break;
        }
        inform(QStringLiteral("Transfer Yapılamıyor.\n") + result.problem + u'\n' + left);
        return;
    }
    inform(QStringLiteral("Transfer Tamamlandı"));
}

void fistrans::ImportVouchers(const QString &base)
{
    TransferImportQuestions questions;
    // Called by the import for each voucher whose account code is not in the chart. OK returns
    // true.
    questions.missingAccount = [](int32_t number, const QString &code) {
        return MsgBox(QStringLiteral("Transfer Hesap ile Hesap Planı Arasında Farklılık Var.\n"
                                     "Fiş No:%1\nTransfer Hesap Kodu:%2")
                          .arg(number)
                          .arg(code),
                      vbQuestion | vbOKCancel, kTitle)
               == vbOK;
    };
    questions.confirmDoubtful = [](const QStringList &doubtful) {
        // At most 15 vouchers are listed, and then a count of the rest. For example, 20 doubtful
        // vouchers show 15 lines and then "... ve 5 fiş daha". No is the default button, so only
        // Yes lets the import go on.
        QStringList shown = doubtful.mid(0, kDoubtfulShown);
        if (doubtful.size() > kDoubtfulShown)
            shown << QStringLiteral("... ve %1 fiş daha").arg(doubtful.size() - kDoubtfulShown);
        return MsgBox(QStringLiteral("Aşağıdaki Fişlere Dikkat:\n") + shown.join(u'\n')
                          + QStringLiteral("\nYine de Aktarılsın mı?"),
                      vbQuestion | vbYesNo | vbDefaultButton2, kTitle)
               == vbYes;
    };
    TransferImportResult result;
    {
        anamenu *main = MainWindow();
        // The main window is disabled for the import, so its menu cannot start other work on the
        // company data meanwhile. It is enabled again once the call returns.
        if (main)
            main->setEnabled(false);
        const LoadingCursor hourglass;
        result = ::ImportVouchers(base, markedRows(), questions);
        if (main)
            main->setEnabled(true);
    }
    switch (result.outcome) {
    case TransferImport::Imported: {
        QString text = QStringLiteral("Transfer Tamamlandı.\nAktarılan Fiş: %1, Satır: %2")
                           .arg(result.vouchers)
                           .arg(result.lines);
        // The renumbered vouchers are added only when the import gave some vouchers new numbers.
        if (!result.renumbered.isEmpty())
            text += QStringLiteral("\nYeni Numara Alan Fişler: ") + result.renumbered.join(u", ");
        inform(text);
        break;
    }
    case TransferImport::NothingMarked:
        warn(kNotDone);
        break;
    case TransferImport::LineFileMissing:
        // The line file's name is derived from the same base that the header came from.
        warn(kNotDone + u'\n' + transferLinePath(base) + QStringLiteral(" Dosyası Okunamıyor.\n")
             + kNothingImported);
        break;
    case TransferImport::BadFile:
    case TransferImport::ImportedMeanwhile:
    case TransferImport::Unfinished:
    case TransferImport::Busy:
        // These outcomes carry their own reason in result.problem, placed between the two fixed
        // lines.
        warn(kNotDone + u'\n' + result.problem + u'\n' + kNothingImported);
        break;
    case TransferImport::ChartChanged:
        // The reason comes after a line saying that the chart of accounts was changed after the
        // check.
        warn(kNotDone
             + QStringLiteral("\nHesap Planı Denetimden Sonra Başka Bir Bilgisayarda Değiştirildi.\n")
             + result.problem + u'\n' + kNothingImported);
        break;
    case TransferImport::MissingAccount:
        warn(kNotDone + QStringLiteral("\nHesap Planında Olmayan Hesaplar Var.\n") + kNothingImported);
        break;
    case TransferImport::Declined:
        inform(QStringLiteral("Transfer İptal Edildi.\n") + kNothingImported);
        break;
    case TransferImport::ReadFailed:
        ShowReadFailure();
        break;
    case TransferImport::WriteFailed:
        warn(WriteFailureText(gDatabase, kNotDone + QStringLiteral("\nKayıtlar Yazılamadı."))
             + u'\n' + kNothingImported);
        break;
    }
}

// A handled key is set to 0 so the list does not act on it as well. Unhandled keys return
// untouched and keep their default meaning. Esc and F12 return right away, because the window may
// already be closing.
void fistrans::listKey(int16_t &key, int16_t &, int16_t &row)
{
    switch (key) {
    case kEnter:
    case kSpace:
        ToggleRowMark(row);
        break;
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
    case kE:
        ShowSelectionPanel();
        break;
    case kEsc:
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

bool fistrans::eventFilter(QObject *watched, QEvent *e)
{
    // This FocusIn check is how the selection panel's query runs: the armed flag is cleared first,
    // so the query runs only once per panel opening. The event still goes on to the base class.
    if (e->type() == QEvent::FocusIn) {
        if (watched == dclist1 && m_selectionPending) {
            m_selectionPending = false;
            SelectVouchers();
        }
    }
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, e);
    auto *k = static_cast<QKeyEvent *>(e);
    // Only Esc, F12 and an unshifted-key '+' are taken from the list; everything else returns
    // false so the list gets it. A keypad '+' is left to listKey as kAdd.
    if (watched == dclist1) {
        // Esc and F12 also act on an empty list, which takes no keys of
        // its own; "+" typed with Shift reaches it as a character.
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (k->key() == Qt::Key_F12) {
            Start();
            return true;
        }
        if (k->text() == QStringLiteral("+") && !k->modifiers().testFlag(Qt::KeypadModifier)) {
            MarkAllRows();
            return true;
        }
        return false;
    }
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Enter moves from the first type combo to the second, then to the start number box. Esc on
    // the first combo closes the window, while on the second it steps back to the first.
    if (watched == ComboBox1[0]) {
        if (enter) {
            ComboBox1[1]->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    } else if (watched == ComboBox1[1]) {
        if (enter) {
            TextBox1[0]->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            ComboBox1[0]->setFocus();
            return true;
        }
    }
    // The number and date boxes, and every key not handled above, go on to the base filter.
    return QWidget::eventFilter(watched, e);
}

void fistrans::keyPressEvent(QKeyEvent *e)
{
    // Esc from any control not filtered above also closes the window.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
