// The carry-forward window; see the header.
#include "maintenance/devir.h"

#include "controls/NumberTextBox.h"
#include "core/CommonDialogs.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/UnreadSettings.h"
#include "maintenance/CarryForward.h"
#include "platform/Colors.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString kTitle = QString::fromUtf16(kProgramTitle);

} // namespace

devir::devir(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("devir"));
    setWindowTitle(QStringLiteral("Devir İşlemleri"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(440, 290);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(4, 4, 432, 282);
    Shape1->setFrameShape(QFrame::Box);

    Label2 = new QLabel(QStringLiteral("Bu İşlem ile Kapanış Fişini Açılmış Olan yeni Dönem "
                                       "Şirketinize Açılış Fişi Olarak Kaydeder."),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(10, 10, 420, 40);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignCenter);

    // Rows from the top: target, number, date, description.
    const int rowOf[4] = {1, 2, 3, 0};
    const char16_t *captions[4] = {u"Fiş No", u"Fiş Tarihi", u"Fiş Açıklama", u"Yeni Şirket"};
    for (int i = 0; i < 4; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromUtf16(captions[i]), this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[size_t(i)]->setGeometry(16, 60 + rowOf[i] * 28, 100, 22);
    }
    TextBox1[0] = new NumberTextBox(99999, 0, 0, this);
    TextBox1[0]->setMaxLength(5);
    TextBox1[1] = new DateTextBox(this);
    TextBox1[2] = new QLineEdit(this);
    TextBox1[2]->setMaxLength(35);
    // A path comes from the dialog; one typed in may be as long as a path.
    TextBox1[3] = new QLineEdit(this);
    const int widths[4] = {80, 100, 290, 266};
    for (int i = 0; i < 4; ++i) {
        TextBox1[size_t(i)]->setObjectName(QStringLiteral("TextBox1(%1)").arg(i));
        TextBox1[size_t(i)]->setGeometry(120, 60 + rowOf[i] * 28, widths[i], 22);
    }
    TextBox1[0]->setText(QStringLiteral("1"));
    // Until a target is chosen: the year after the open company's, the
    // year the next period's company keeps.
    m_proposedDate = OpeningDateText(gFiscalYear + 1);
    TextBox1[1]->setText(m_proposedDate);
    TextBox1[2]->setText(QStringLiteral("Açılış Kaydı"));

    Command1 = new QToolButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(390, 60, 24, 22);
    Command1->setToolTip(QStringLiteral(" Fiş Penceresi "));
    LoadButtonPicture(Command1, QStringLiteral("penc.ico"));

    CheckBox1 = new QCheckBox(QStringLiteral("Hesap Planı Aktarılsın"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(120, 176, 250, 22);
    CheckBox2 = new QCheckBox(QStringLiteral("YTL Çevrimi Yapılsın"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(120, 200, 250, 22);

    CommandButton1 = new QPushButton(QStringLiteral(" Başla"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(310, 242, 115, 31);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    CommandButton2 = new QPushButton(QStringLiteral(" Vazgeç"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(14, 242, 115, 31);
    LoadButtonPicture(CommandButton2, QStringLiteral("uncheck.ico"));
    CommandButton1->setAutoDefault(false);
    CommandButton2->setAutoDefault(false);
    setTabOrder(TextBox1[3], Command1);
    setTabOrder(Command1, TextBox1[0]);
    setTabOrder(TextBox1[0], TextBox1[1]);
    setTabOrder(TextBox1[1], TextBox1[2]);
    setTabOrder(TextBox1[2], CheckBox1);
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, CommandButton1);
    setTabOrder(CommandButton1, CommandButton2);

    connect(Command1, &QToolButton::clicked, this, &devir::pickTarget);
    connect(TextBox1[3], &QLineEdit::editingFinished, this, &devir::targetChanged);
    connect(CommandButton1, &QPushButton::clicked, this, &devir::Basla);
    connect(CommandButton2, &QPushButton::clicked, this, &QWidget::close);

    Label2->setProperty("zlook", QStringLiteral("none"));
    for (QLineEdit *box : TextBox1)
        box->installEventFilter(this);
    ApplyWindowLook(this);
    QPalette p = Label2->palette();
    p.setColor(QPalette::WindowText, colorFromOle(gColors.GridZebraFore));
    p.setColor(QPalette::Window, colorFromOle(gColors.GridZebraBack));
    Label2->setPalette(p);
    Label2->setAutoFillBackground(true);
    QPalette frame = Shape1->palette();
    frame.setColor(QPalette::WindowText, colorFromOle(gColors.FrameBorder));
    Shape1->setPalette(frame);
    TextBox1[3]->setFocus();
}

devir::~devir()
{
    // The path box loses the focus while the boxes are torn down; its
    // editingFinished must not reach a date box already gone.
    TextBox1[3]->disconnect(this);
}

void devir::pickTarget()
{
    QString fileName, fileTitle;
    bool readOnly = false;
    QString filter = QStringLiteral("lomb.dat|lomb.dat");
    int32_t filterIndex = 1;
    int32_t flags = 0;
    if (ShowOpenDialog(fileName, fileTitle, true, false, readOnly, true, filter, filterIndex,
                       gDataPath, QStringLiteral("Yeni Dönem Şirket"), QStringLiteral("lomb.dat"),
                       MainWindow() ? static_cast<QWidget *>(MainWindow()) : this, flags)) {
        TextBox1[3]->setText(fileName);
        targetChanged();
    }
}

void devir::targetChanged()
{
    const QString path = TextBox1[3]->text().trimmed();
    if (path.isEmpty() || TextBox1[1]->text() != m_proposedDate)
        return; // a date the user typed stays
    // A name that opens no database (a company name typed in, a missing
    // file) or the open company's own file has no year of its own to
    // propose: the date stays, and Başla says what is wrong with it.
    if (!IsCarryForwardTarget(path))
        return;
    // Nor has one whose firma.ini cannot be read: Başla says so.
    const std::optional<int> year = TargetFiscalYear(path);
    if (!year)
        return;
    m_proposedDate = OpeningDateText(*year);
    TextBox1[1]->setText(m_proposedDate);
}

void devir::Basla()
{
    if (m_running)
        return;
    CarryForwardInput input;
    const QString refused =
        CheckCarryForwardInput(TextBox1[3]->text(), TextBox1[0]->text(), TextBox1[1]->text(), &input);
    if (!refused.isEmpty()) {
        MsgBox(refused, vbExclamation | vbOKOnly, kTitle);
        return;
    }
    // Only a target that opens has a fiscal year to ask about; for any
    // other the run says why it cannot carry into it.
    if (IsCarryForwardTarget(input.targetPath)) {
        // A fiscal year that could not be read is not made up: the date
        // would be checked against this year.
        QString error;
        const std::optional<int> year = TargetFiscalYear(input.targetPath, &error);
        if (!year) {
            MsgBox(UnreadSettingsText(QStringLiteral("Yeni Şirketin Parametreleri"), error)
                       + QStringLiteral("\nAçılış Fişi Oluşturulmadı."),
                   vbExclamation | vbOKOnly, kTitle);
            return;
        }
        const int fiscalYear = *year;
        if (input.date.year() != fiscalYear
            && MsgBox(OpeningDateQuestion(input.date, fiscalYear), vbQuestion | vbYesNo, kTitle)
                   != vbYes)
            return; // "Hayır": nothing is written
    }
    input.description = TextBox1[2]->text();
    input.copyChart = CheckBox1->isChecked();
    input.convert = CheckBox2->isChecked();

    m_running = true;
    CommandButton1->setEnabled(false);
    CommandButton2->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CarryForwardResult result = RunCarryForward(input);
    QApplication::restoreOverrideCursor();
    bool error = false;
    const QString text = CarryForwardMessage(result, &error);
    MsgBox(text, (error ? vbExclamation : vbInformation) | vbOKOnly, kTitle);
    m_running = false;
    CommandButton1->setEnabled(true);
    CommandButton2->setEnabled(true);
    switch (result.outcome) {
    case CarryForwardOutcome::OwnFile:
    case CarryForwardOutcome::TablesMissing:
    case CarryForwardOutcome::NumberTaken:
    case CarryForwardOutcome::Busy:
        return; // the user may pick another file or number and start again
    default:
        close();
    }
}

bool devir::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        if (!m_running)
            close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void devir::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (!m_running)
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}
