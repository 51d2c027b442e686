// The print settings dialog.
#include "printing/yzcsetup.h"

#include "controls/EditableComboBox.h"
#include "core/CommonDialogs.h"
#include "core/CompanyParameters.h"
#include "platform/GraphicPrinter.h"
#include "platform/MessageSeam.h"
#include "printing/PrintSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

namespace {

// Names the widget and returns the same pointer, so creation and naming fit in one expression.
template <typename T>
T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

// "Yazıcı Seç" and "&Tamam" start disabled. Only loadSettings enables them, and only once it has
// shown the whole record.
yzcsetup::yzcsetup(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                         | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("yzcsetup"));
    setWindowTitle(QStringLiteral(" Yazıcı Ayarları"));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(8);
    setFont(f);
    setFixedSize(340, 330);

    auto *Picture1 = named(new QFrame(this), QStringLiteral("Picture1"));
    Picture1->setGeometry(0, 0, 340, 44);
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    auto *Image1 = named(new QLabel(Picture1), QStringLiteral("Image1"));
    Image1->setGeometry(8, 6, 32, 32);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    Label1 = named(new QLabel(noPrinterText(), Picture1), QStringLiteral("Label1"));
    Label1->setGeometry(48, 6, 284, 32);
    QFont bold = f;
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(blue);

    Option1[0] = named(new QRadioButton(QStringLiteral("Dot Matrix (Dos Mod)"), this),
                       QStringLiteral("Option1(0)"));
    Option1[0]->setGeometry(12, 52, 200, 20);
    Option1[1] = named(new QRadioButton(QStringLiteral("Grafik (Windows Mod)"), this),
                       QStringLiteral("Option1(1)"));
    Option1[1]->setGeometry(12, 74, 200, 20);
    Option1[1]->setChecked(true);
    Command1 = named(new QPushButton(QStringLiteral("Yazıcı Seç"), this), QStringLiteral("Command1"));
    Command1->setGeometry(228, 56, 100, 32);
    Command1->setEnabled(false);
    Command1->setAutoDefault(false);

    auto *line2 = named(new QFrame(this), QStringLiteral("Line1(2)"));
    line2->setFrameShape(QFrame::HLine);
    line2->setFrameShadow(QFrame::Sunken);
    line2->setGeometry(6, 100, 328, 2);
    auto *line3 = named(new QFrame(this), QStringLiteral("Line1(3)"));
    line3->setFrameShape(QFrame::HLine);
    line3->setFrameShadow(QFrame::Plain);
    line3->setGeometry(6, 102, 328, 1);

    auto *Label2 = named(new QLabel(QStringLiteral("Başlık:"), this), QStringLiteral("Label2"));
    Label2->setGeometry(12, 112, 50, 20);
    Text1 = named(new QLineEdit(this), QStringLiteral("Text1"));
    Text1->setGeometry(64, 110, 264, 22);
    Text1->setAlignment(Qt::AlignHCenter);

    const char *checks[4] = {"Başlık Yazılsın", "Tarih Yazılsın", "Sayfa No Yazılsın",
                             "Şirket Adı Yazılsın"};
    const QPoint places[4] = {{12, 140}, {12, 162}, {178, 140}, {178, 162}};
    for (int i = 0; i < 4; ++i) {
        Check1[i] = named(new QCheckBox(QString::fromUtf8(checks[i]), this),
                          QStringLiteral("Check1(%1)").arg(i));
        Check1[i]->setGeometry(places[i].x(), places[i].y(), 160, 20);
        Check1[i]->setChecked(true);
    }

    auto *frame = named(new QGroupBox(this), QStringLiteral("Frame1"));
    frame->setGeometry(6, 188, 328, 86);
    Option2[0] = named(new QRadioButton(QStringLiteral("Dikey"), frame), QStringLiteral("Option2(0)"));
    Option2[0]->setGeometry(10, 14, 90, 20);
    Option2[0]->setChecked(true);
    Option2[1] = named(new QRadioButton(QStringLiteral("Yatay"), frame), QStringLiteral("Option2(1)"));
    Option2[1]->setGeometry(10, 40, 90, 20);
    auto *Label30 = named(new QLabel(QStringLiteral("Satır Sayısı"), frame), QStringLiteral("Label3(0)"));
    Label30->setGeometry(110, 14, 90, 22);
    Combo1 = named(new QComboBox(frame), QStringLiteral("Combo1"));
    Combo1->setGeometry(210, 14, 100, 22);
    // Editable, so a count outside the list can be typed; confirm checks it.
    MakeEditableComboBox(Combo1);
    Combo1->setEnabled(false);
    auto *Label31 = named(new QLabel(QStringLiteral("Kopya Sayısı"), frame), QStringLiteral("Label3(1)"));
    Label31->setGeometry(110, 46, 90, 22);
    Combo2 = named(new QComboBox(frame), QStringLiteral("Combo2"));
    Combo2->setGeometry(210, 46, 100, 22);

    Command5 = named(new QPushButton(QStringLiteral("&Vazgeç"), this), QStringLiteral("Command5"));
    Command5->setGeometry(12, 286, 110, 32);
    Command5->setFont(bold);
    Command5->setAutoDefault(false);
    Command4 = named(new QPushButton(QStringLiteral("&Tamam"), this), QStringLiteral("Command4"));
    Command4->setGeometry(218, 286, 110, 32);
    Command4->setFont(bold);
    Command4->setDefault(true);
    Command4->setEnabled(false);

    connect(Option1[0], &QRadioButton::toggled, this, &yzcsetup::applyModeRule);
    connect(Option1[1], &QRadioButton::toggled, this, &yzcsetup::applyModeRule);
    connect(Command1, &QPushButton::clicked, this, &yzcsetup::choosePrinter);
    connect(Command4, &QPushButton::clicked, this, &yzcsetup::confirm);
    connect(Command5, &QPushButton::clicked, this, &QDialog::reject);

    // Copies 1–5; line counts are preset but free to edit.
    for (int i = 1; i <= 5; ++i)
        Combo2->addItem(QString::number(i));
    for (const char *n : {"22", "33", "44", "66", "70"})
        Combo1->addItem(QString::fromLatin1(n));
    Combo1->setCurrentText(QStringLiteral("66"));
    Combo2->setCurrentIndex(0);
    // Cleared so that only confirm sets it. Closing through "&Vazgeç" or the window leaves it
    // false.
    gPrintConfirmed = false;
    loadSettings();

    // Centred on the primary screen's free area, if there is a screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Shows the record in the controls. A record the dialog cannot show (more
// than five copies) stops the loading there, so "&Tamam" stays disabled.
void yzcsetup::loadSettings()
{
    // Without an installed printer graphic output goes to a PDF file, so
    // the dialog is still usable; the label says that no printer is set.
    // A PDF file chosen in the printer dialog is shown as the printer.
    const QPrinter &printer = currentPrinter();
    // A chosen PDF file comes first. Next comes a native printer's name when a printer is
    // installed. An empty name shows the no-printer text.
    const QString name = !currentPdfFile().isEmpty() ? QDir::toNativeSeparators(currentPdfFile())
                         : isPrinterInstalled() && printer.outputFormat() == QPrinter::NativeFormat
                             ? printer.printerName()
                             : QString();
    Label1->setText(name.isEmpty() ? noPrinterText() : name);
    Text1->setText(gPrintTitle);
    Check1[0]->setChecked(gPrintTitleOn);
    Check1[1]->setChecked(gPrintDateOn);
    Check1[2]->setChecked(gPrintPageNumberOn);
    Check1[3]->setChecked(gPrintCompanyOn);
    Combo1->setCurrentText(QString::number(gPrintLinesPerPage));
    if (gPrintCopies > 5)
        return;
    Combo2->setCurrentIndex(int(gPrintCopies) - 1);
    // Orientation 1 selects "Dikey"; any other value selects "Yatay".
    Option2[gPrintOrientation == 1 ? 0 : 1]->setChecked(true);
    Option1[gPrintRawMode ? 0 : 1]->setChecked(true);
    // Checking an already checked option emits no toggled, so the rule is applied here explicitly.
    applyModeRule();
    Command4->setEnabled(true);
    Command1->setEnabled(true);
}

// Dot matrix: the line count counts and the orientation does not;
// graphic: the other way round. Disabled controls keep their values.
void yzcsetup::applyModeRule()
{
    // Called after either mode option toggles. It reads only the dot-matrix option, so both
    // signals give the same result.
    const bool raw = Option1[0]->isChecked();
    Combo1->setEnabled(raw);
    Option2[0]->setEnabled(!raw);
    Option2[1]->setEnabled(!raw);
}

void yzcsetup::choosePrinter()
{
    // After a printer is chosen, the controls are reloaded from the stored record. This also puts
    // back any unconfirmed edits in the dialog.
    if (ShowPrinterDialog(this, 0))
        loadSettings();
}

void yzcsetup::confirm()
{
    const bool raw = Option1[0]->isChecked();
    // The leading whole number of the text is used. It is valid only within
    // kMinLinesPerPage–kMaxLinesPerPage, and an invalid count blocks only dot-matrix mode. For
    // example, "abc" in graphic mode is accepted and the stored line count is kept.
    const std::optional<int64_t> lines = LeadingWholeNumber(Combo1->currentText());
    const bool linesValid = lines && *lines >= kMinLinesPerPage && *lines <= kMaxLinesPerPage;
    if (raw && !linesValid) {
        MsgBox(QStringLiteral("Satır Sayısı %1 ile %2 arasında olmalıdır.")
                   .arg(kMinLinesPerPage)
                   .arg(kMaxLinesPerPage),
               vbExclamation);
        Combo1->setFocus();
        Combo1->lineEdit()->selectAll();
        return;
    }
    gPrintConfirmed = true;
    gPrintTitle = Text1->text();
    gPrintTitleOn = Check1[0]->isChecked();
    gPrintRawMode = raw;
    gPrintCompanyOn = Check1[3]->isChecked();
    // Copies with no leading number are stored as 0.
    gPrintCopies = uint8_t(LeadingWholeNumber(Combo2->currentText()).value_or(0));
    gPrintOrientation = Option2[0]->isChecked() ? 1 : 2;
    // A graphic job measures its own page; an unusable count is not kept.
    if (linesValid)
        gPrintLinesPerPage = uint8_t(*lines);
    gPrintPageNumberOn = Check1[2]->isChecked();
    gPrintDateOn = Check1[1]->isChecked();
    accept();
}

// Opens the dialog without blocking and returns it. It is deleted when closed. It is window-modal
// with an owner and application-modal without one. done runs on every close, whether confirmed or
// not, so the caller checks gPrintConfirmed.
yzcsetup *ShowPrintSettings(QWidget *owner, std::function<void()> done)
{
    auto *dialog = new yzcsetup(owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(dialog, &QDialog::finished, dialog, [done = std::move(done)](int) {
        if (done)
            done();
    });
    dialog->show();
    return dialog;
}
