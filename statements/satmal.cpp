// The cost-of-sales window; see the header.
#include "statements/satmal.h"

#include "core/CommonDialogs.h"
#include "core/ProgramState.h"
#include "platform/Colors.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

satmal::satmal(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("satmal"));
    setWindowTitle(QStringLiteral("Satışların Maliyeti"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(470, 300);
    // The icon is taken from the main window only when there is one; otherwise the window keeps
    // its own.
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    auto label = [this](const QString &text, int y) {
        auto *l = new QLabel(text, this);
        l->setGeometry(12, y, 130, 24);
    };
    label(QStringLiteral("Önceki Dönem"), 12);
    TextBox2 = new QLineEdit(this);
    TextBox2->setObjectName(QStringLiteral("TextBox2"));
    TextBox2->setGeometry(146, 12, 270, 24);
    Command1 = new QToolButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(422, 12, 26, 24);
    // The picker button never takes the focus, so tabbing skips it and it is reached by mouse
    // only.
    Command1->setFocusPolicy(Qt::NoFocus);
    LoadButtonPicture(Command1, QStringLiteral("penc.ico"));
    label(QStringLiteral("Ölçek"), 44);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(146, 44, 160, 24);
    ComboBox1->addItems({QStringLiteral("1"), QStringLiteral("1,000"), QStringLiteral("1,000,000"),
                         QStringLiteral("1,000,000,000"), QStringLiteral("1,000,000,000,000")});
    // The box starts on its first text, "1".
    ComboBox1->setCurrentIndex(0);
    label(QStringLiteral("Dönem İçi Alışlar"), 76);
    TextBox1 = new QLineEdit(this);
    TextBox1->setObjectName(QStringLiteral("TextBox1"));
    TextBox1->setGeometry(146, 76, 160, 24);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setGeometry(12, 110, 300, 130);
    const char16_t *options[4] = {u"Yabancı Hesap Adı Yazılsın", u"Şirket Adı Yazılsın",
                                  u"Liste Tarih/Saat Yazılsın", u"Bakiyesiz Hesaplar Yazılmasın"};
    // The four check boxes are stacked 29 pixels apart, at y 118, 147, 176 and 205, inside the
    // frame from 110 to 240.
    for (int i = 0; i < 4; ++i) {
        CheckBox1[size_t(i)] = new QCheckBox(QString::fromUtf16(options[i]), this);
        CheckBox1[size_t(i)]->setObjectName(QStringLiteral("CheckBox1(%1)").arg(i));
        CheckBox1[size_t(i)]->setGeometry(24, 118 + i * 29, 280, 24);
    }
    // Each output button is described here by where its pointer is stored, its object name, its
    // tooltip and its picture.
    const struct {
        QPushButton **button;
        const char *name;
        const char16_t *tip;
        const char *picture;
    } outputs[3] = {
        {&Command2, "Command2", u" Listeyi Ekrana Ver ('F7') ", "ekran.ico"},
        {&Command3, "Command3", u" Listeyi Yazıcıya Yazdır ('F8') ", "printerm.ico"},
        {&Command4, "Command4", u" Listeyi Excell Dosyası Yap  ('F6')  ", "excell.ico"},
    };
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(outputs[i].name));
        b->setToolTip(QString::fromUtf16(outputs[i].tip));
        // The buttons sit side by side at x 330, 374 and 418, on the same row.
        b->setGeometry(330 + i * 44, 200, 40, 40);
        b->setIconSize(QSize(28, 28));
        b->setAutoDefault(false);
        // All three buttons call the same output(), whichever one is clicked.
        connect(b, &QPushButton::clicked, this, [this] { output(); });
        *outputs[i].button = b;
    }

    ApplyWindowLook(this);
    for (int i = 0; i < 3; ++i)
        LoadButtonPicture(*outputs[i].button, QString::fromLatin1(outputs[i].picture));
    // The frame's border colour comes from the colour scheme's FrameBorder, converted by
    // colorFromOle.
    QPalette frame = Shape1->palette();
    frame.setColor(QPalette::WindowText, colorFromOle(gColors.FrameBorder));
    Shape1->setPalette(frame);

    // Only the text boxes, the scale box and the check boxes are filtered. On a focused output or
    // picker button, these keys are not caught here.
    for (QWidget *w : std::initializer_list<QWidget *>{TextBox2, ComboBox1, TextBox1, CheckBox1[0],
                                                        CheckBox1[1], CheckBox1[2], CheckBox1[3]})
        w->installEventFilter(this);
    connect(Command1, &QToolButton::clicked, this, [this] { pickPreviousPeriod(); });
    TextBox2->setFocus();
}

void satmal::pickPreviousPeriod()
{
    // The dialog opens on lomb.dat in the company's data folder, gDataPath followed by
    // gCompanyCode.
    QString fileName = QStringLiteral("lomb.dat"), fileTitle;
    QString filter = QStringLiteral("Zidurara Data (lomb.dat)|lomb.dat");
    bool readOnly = false;
    int32_t filterIndex = 1, flags = 0;
    // A cancelled dialog leaves TextBox2 as it was. Otherwise fileName holds the chosen file,
    // which is put into the box.
    if (!ShowOpenDialog(fileName, fileTitle, true, false, readOnly, true, filter, filterIndex,
                        gDataPath + gCompanyCode, QStringLiteral("Önceki Dönem Şirket"), QString(),
                        MainWindow(), flags))
        return;
    TextBox2->setText(fileName);
}

void satmal::output()
{
    // Which accounts feed which line is not settled: the layout is made
    // ready and nothing is shown, printed or written.
    m_layout = ComputeCostOfSales();
}

bool satmal::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled here; every other event goes on as usual.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    switch (key) {
    case Qt::Key_Escape:
        close();
        return true;
    // F6, F7 and F8 all call the same output(), as the three buttons do.
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
        output();
        return true;
    // Enter is consumed everywhere. In the two text boxes nothing happens; on any other filtered
    // control it moves the focus to the next one.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The text boxes give Enter no meaning; the other controls move on.
        if (watched == TextBox1 || watched == TextBox2)
            return true;
        focusNextChild();
        return true;
    default:
        // Any other key goes on to the control as usual.
        return QWidget::eventFilter(watched, event);
    }
}
