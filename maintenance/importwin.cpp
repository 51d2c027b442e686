// The text import window; see the header.
#include "maintenance/importwin.h"

#include "core/CommonDialogs.h"
#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "maintenance/PostingImport.h"
#include "platform/Fonts.h"
#include "platform/MessageSeam.h"
#include "shell/WindowLook.h" // LoadingCursor
#include "shell/anamenu.h"

#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Göster shows this many lines of the file.
constexpr int kShownLines = 4;
// The longest list of faulty lines shown in one message.
constexpr int kRejectedShown = 20;

} // namespace

import_::import_(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("import"));
    setWindowTitle(QStringLiteral("Importing"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(560, 420);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    // Two labels read Başlangıç. Label 1 captions the start-line box Text3, and label 2 captions
    // the field start box Text5 of the fixed layout.
    const char16_t *labels[] = {u"Dosya", u"Başlangıç", u"Başlangıç", u"Bitiş"};
    for (int i = 0; i < 4; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromUtf16(labels[i]), this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    }
    Label1[0]->setGeometry(10, 12, 50, 22);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(64, 10, 440, 24);
    Command1 = new QPushButton(QStringLiteral("?"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(510, 10, 40, 24);

    Option1[0] = new QRadioButton(QStringLiteral("Sabit Ayarlı Text"), this);
    Option1[1] = new QRadioButton(QStringLiteral("Tab Ayraçlı Text"), this);
    for (int i = 0; i < 2; ++i) {
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option1[size_t(i)]->setGeometry(10 + i * 150, 42, 145, 22);
    }
    // Tab-separated is the default. toggled is connected only after this call, so the enable
    // states set further down must match what layoutChosen would give for tabs.
    Option1[1]->setChecked(true);
    Label1[1]->setGeometry(310, 42, 70, 22);
    // The first line to read. Two characters allow 1 to 99; startLine raises anything lower than 1
    // to 1.
    Text3 = new QLineEdit(QStringLiteral("1"), this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setAlignment(Qt::AlignCenter);
    Text3->setMaxLength(2);
    Text3->setGeometry(380, 42, 40, 24);
    Command2 = new QPushButton(QStringLiteral("Göster"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(430, 42, 56, 24);
    Command3 = new QPushButton(QStringLiteral("Hesapla"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(490, 42, 60, 24);

    Text2 = new QPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    // The preview is read-only and unwrapped, in a fixed-width font, so column positions in a
    // fixed layout line up.
    Text2->setReadOnly(true);
    Text2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2->setFont(programFont(QStringLiteral("Courier New"), 8.25, false));
    Text2->setGeometry(10, 74, 540, 110);
    Text4 = new QLineEdit(this);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setGeometry(10, 190, 540, 24);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(10, 222, 170, 150);
    Label1[2]->setGeometry(190, 222, 70, 22);
    Text5 = new QLineEdit(this);
    Text5->setObjectName(QStringLiteral("Text5"));
    // Start and end columns for the fixed layout, up to three digits each.
    Text5->setMaxLength(3);
    Text5->setGeometry(260, 222, 40, 24);
    Label1[3]->setGeometry(190, 252, 70, 22);
    Text6 = new QLineEdit(this);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text6->setMaxLength(3);
    Text6->setGeometry(260, 252, 40, 24);
    Command4 = new QPushButton(QStringLiteral("Ekle"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setGeometry(190, 284, 110, 26);

    Frame1 = new QGroupBox(QStringLiteral("Özellik"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(310, 218, 240, 192);
    List2 = new QListWidget(Frame1);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setGeometry(8, 22, 100, 126);
    List3 = new QListWidget(Frame1);
    List3->setObjectName(QStringLiteral("List3"));
    List3->setGeometry(114, 22, 118, 126);
    Command5 = new QPushButton(QStringLiteral("Başla"), Frame1);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setGeometry(8, 156, 224, 28);
    Command6 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Command6->setObjectName(QStringLiteral("Command6"));
    Command6->setGeometry(10, 380, 170, 30);
    // Without autoDefault, Enter in a line edit does not click one of these buttons.
    for (QPushButton *b : {Command1, Command2, Command3, Command4, Command5, Command6})
        b->setAutoDefault(false);

    List2->clear();
    // The properties that a field can be paired with in List3.
    for (const char16_t *name : {u"Kod", u"Tarih", u"isim", u"Açıklama", u"Fiş no", u"Borc",
                                 u"Alacak", u"Tutar", u"B/A"})
        List2->addItem(QString::fromUtf16(name));

    // The pairing controls stay disabled until a line has been split into fields. The fixed-layout
    // inputs stay disabled while tabs is chosen.
    Frame1->setEnabled(false);
    List2->setEnabled(false);
    List3->setEnabled(false);
    Command4->setEnabled(false);
    Text5->setEnabled(false);
    Text6->setEnabled(false);
    Label1[2]->setEnabled(false);
    Label1[3]->setEnabled(false);

    connect(Command1, &QPushButton::clicked, this, &import_::ChooseFile);
    connect(Command2, &QPushButton::clicked, this, &import_::ShowFirstLines);
    connect(Command3, &QPushButton::clicked, this, &import_::SplitStartLine);
    connect(Command4, &QPushButton::clicked, this,
            [this] { Frame1->setEnabled(List1->count() > 0); });
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // Remembers the clicked field for the next click in List2. SplitStartLine resets it to -1.
        m_chosenField = List1->row(item);
        List2->setEnabled(true);
    });
    connect(List2, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // With no field chosen, a click in List2 adds nothing. Otherwise each click appends a
        // "field>property" line, and the same pair can be added more than once.
        if (m_chosenField < 0 || m_chosenField >= List1->count())
            return;
        List3->setEnabled(true);
        List3->addItem(List1->item(m_chosenField)->text() + u'>' + item->text());
    });
    for (QRadioButton *o : Option1)
        connect(o, &QRadioButton::toggled, this, &import_::layoutChosen);
    connect(Command5, &QPushButton::clicked, this, &import_::Start);
    connect(Command6, &QPushButton::clicked, this, &QWidget::close);

    // The window takes no colours or pictures of the theme.
    Text1->setFocus();
}

import_::~import_() = default;

void import_::layoutChosen()
{
    // Tabs enables Hesapla and disables the column inputs; the fixed layout does the reverse.
    const bool tabs = Option1[1]->isChecked();
    Command3->setEnabled(tabs);
    for (QWidget *w : std::initializer_list<QWidget *>{Command4, Text5, Text6, Label1[2], Label1[3]})
        w->setEnabled(!tabs);
}

int import_::startLine() const
{
    // A number that cannot be read, an empty box or "0" all give 1. For example, "3" gives 3, and
    // "x" gives 0, raised to 1.
    return std::max(1, Text3->text().trimmed().toInt());
}

void import_::ChooseFile()
{
    QString fileName, fileTitle;
    QString filter = QStringLiteral("Text (*.txt |*.txt");
    bool readOnly = false;
    int32_t filterIndex = 1, flags = 0;
    // A cancelled dialog leaves the path in Text1 as it was.
    if (ShowOpenDialog(fileName, fileTitle, true, false, readOnly, true, filter, filterIndex,
                       QString(), QStringLiteral("Kaynak Dosya"), QString(), this, flags))
        Text1->setText(fileName);
}

void import_::ShowFirstLines()
{
    // The preview is cleared first, so a failed open leaves it empty.
    Text2->clear();
    QFile file(Text1->text());
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(Text1->text() + QStringLiteral(" Dosyası Açılamadı."), vbExclamation | vbOKOnly);
        return;
    }
    // Four lines cannot be longer than the window could show; a file of
    // one long line is read no further than that.
    const QStringList lines = PostingFileLines(file.read(1 << 20));
    Text2->setPlainText(lines.mid(0, kShownLines).join(u'\n'));
}

void import_::SplitStartLine()
{
    List1->clear();
    List3->clear();
    m_chosenField = -1;
    // The line is taken from the preview, not from the file, so the start line must be one of the
    // shown lines. For example, a start line of 6 with four lines shown gives the "6. Satır Yok"
    // message.
    const QStringList lines = Text2->toPlainText().split(u'\n');
    const int n = startLine();
    if (Text2->toPlainText().isEmpty() || n > lines.size()) {
        MsgBox(QStringLiteral("Gösterilen Satırlar Arasında %1. Satır Yok.").arg(n),
               vbExclamation | vbOKOnly);
        return;
    }
    const QString line = lines[n - 1];
    Text4->setText(line);
    // One list entry per tab-separated field, with empty fields kept as empty entries. The pairing
    // panel opens only when there is at least one entry.
    List1->addItems(line.split(u'\t'));
    Frame1->setEnabled(List1->count() > 0);
}

void import_::Start()
{
    // The fixed layout is refused before anything is read or written.
    if (Option1[0]->isChecked()) {
        MsgBox(QStringLiteral("Sabit Ayarlı Text Aktarılamaz.\nHiçbir Kayıt Aktarılmadı."),
               vbExclamation | vbOKOnly);
        return;
    }
    PostingImportResult result;
    {
        anamenu *main = MainWindow();
        if (main)
            main->setEnabled(false);
        const LoadingCursor hourglass;
        // Only the path and the start line go to the import. The main window is disabled around
        // the call, as in the voucher import.
        result = ImportPostingFile(Text1->text(), startLine());
        if (main)
            main->setEnabled(true);
    }
    switch (result.outcome) {
    case PostingImportResult::Imported:
        MsgBox(QStringLiteral("Aktarılma Bitti\nAktarılan Satır: %1\nYeni Fiş: %2\nYeni Hesap: %3")
                   .arg(result.lines)
                   .arg(result.vouchers)
                   .arg(result.accounts),
               vbOKOnly);
        break;
    case PostingImportResult::Rejected:
    case PostingImportResult::Changed: {
        // Up to 20 faulty lines and then a count of the rest, followed by up to 20 refused
        // vouchers and their count. For example, 25 faulty lines show 20 and then "... ve 5 satır
        // daha".
        QStringList shown = result.rejected.mid(0, kRejectedShown);
        if (result.rejected.size() > kRejectedShown)
            shown << QStringLiteral("... ve %1 satır daha").arg(result.rejected.size() - kRejectedShown);
        // The vouchers whose stored lines stop the import, after the lines.
        shown << result.refusedVouchers.mid(0, kRejectedShown);
        if (result.refusedVouchers.size() > kRejectedShown)
            shown << QStringLiteral("... ve %1 fiş daha")
                         .arg(result.refusedVouchers.size() - kRejectedShown);
        // A rejection with no faulty line: the message lists only the vouchers, without the
        // faulty-lines heading.
        if (result.outcome == PostingImportResult::Rejected && result.rejected.isEmpty()) {
            // No line of the file is faulty: the vouchers alone say why.
            MsgBox(shown.join(u'\n') + QStringLiteral("\nHiçbir Kayıt Aktarılmadı."),
                   vbExclamation | vbOKOnly);
            break;
        }
        // The heading tells a change made elsewhere after the check apart from faulty lines in the
        // file.
        const QString why = result.outcome == PostingImportResult::Changed
                                ? QStringLiteral("Fişler Dosya Denetlendikten Sonra Başka Bir "
                                                 "Bilgisayarda Değiştirildi; Hiçbir Kayıt Aktarılmadı.\n")
                                : QStringLiteral("Hatalı Satırlar Var; Hiçbir Kayıt Aktarılmadı.\n");
        MsgBox(why + shown.join(u'\n'), vbExclamation | vbOKOnly);
        break;
    }
    case PostingImportResult::Unreadable:
        MsgBox(Text1->text() + QStringLiteral(" Dosyası Okunamıyor.\nHiçbir Kayıt Aktarılmadı."),
               vbExclamation | vbOKOnly);
        break;
    case PostingImportResult::ReadFailed:
        ShowReadFailure();
        break;
    case PostingImportResult::WriteFailed:
        // WriteFailureText builds the message from the database's failure and this text; the
        // closing line says nothing was imported.
        MsgBox(WriteFailureText(gDatabase, QStringLiteral("Fistrarec guncellenemedi"))
                   + QStringLiteral("\nHiçbir Kayıt Aktarılmadı."),
               vbOKOnly);
        break;
    }
}

void import_::keyPressEvent(QKeyEvent *e)
{
    // Esc closes the window from any control that passes the key on.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
