// The inflation parameters window; see the header.
#include "inflation/enfayar.h"

#include "core/CompanyDatabase.h"

#include "core/NumberEntry.h"
#include "inflation/InflationParameters.h"
#include "core/RecordAccess.h"
#include "platform/MessageSeam.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {
// F5's code, counted four on from F1's. eventFilter saves on it, as the " Tamam" button does.
constexpr int kKeyF5 = kKeyF1 + 4;
}

// Builds the fixed-size window, then reads the one parameters row and shows it. Nothing is written
// here, so closing without " Tamam" leaves the row as it was.
enfayar::enfayar(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("enfayar"));
    setWindowTitle(QStringLiteral("Enflasyon Parametreleri"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(365, 194);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    // There are two boxes. The first runs from 8 down to 87 and encloses the three options at 12,
    // 34 and 56. The second runs from 90 to 129 and encloses the check box at 99.
    const int frameTops[2] = {8, 90};
    const int frameHeights[2] = {79, 39};
    for (int i = 0; i < 2; ++i) {
        Shape1[i] = new QFrame(this);
        Shape1[i]->setObjectName(QStringLiteral("Shape1(%1)").arg(i));
        Shape1[i]->setFrameShape(QFrame::Box);
        Shape1[i]->setGeometry(12, frameTops[i], 329, frameHeights[i]);
    }
    const QString captions[3] = {QStringLiteral(" Stoklarda Gerçek Yöntem Kullanılacak"),
                                 QStringLiteral(" Stoklarda Stok Devir Hızı Yöntemi Kullanılacak"),
                                 QStringLiteral(" Stoklarda Basit Ortalama Yöntemi Kullanılacak")};
    // The three options share this window as parent, so Qt keeps at most one of them checked. The
    // filter lets Esc and F5 pressed on any of them reach eventFilter.
    for (int i = 0; i < 3; ++i) {
        OptionButton1[i] = new QRadioButton(captions[i], this);
        OptionButton1[i]->setObjectName(QStringLiteral("OptionButton1(%1)").arg(i));
        OptionButton1[i]->setGeometry(20, 12 + 22 * i, 315, 20);
        OptionButton1[i]->installEventFilter(this);
    }
    CheckBox1 = new QCheckBox(QStringLiteral(" Demirbaşlardan Otomatik Amortisman Ayrılsın"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(20, 99, 315, 20);
    CheckBox1->installEventFilter(this);

    CommandButton2 = new QPushButton(QStringLiteral(" Vazgeç"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(12, 144, 141, 37);
    CommandButton1 = new QPushButton(QStringLiteral(" Tamam"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(200, 144, 141, 37);
    for (QPushButton *b : {CommandButton1, CommandButton2})
        b->setAutoDefault(false);
    // The click drops Save's result. On failure Save has already told the user, and the window
    // simply stays open with the choice.
    connect(CommandButton1, &QPushButton::clicked, this, [this] { Save(); });
    connect(CommandButton2, &QPushButton::clicked, this, &QWidget::close);

    ApplyWindowLook(this);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    LoadButtonPicture(CommandButton2, QStringLiteral("uncheck.ico"));

    // An empty table shows the defaults; nothing is written until a save.
    bool readFailed = false;
    // A read failure is told, but the window still opens with what ReadInflationParameters
    // returned, and a save can write over it.
    const InflationParameters p = ReadInflationParameters(&readFailed);
    if (readFailed)
        ShowReadFailure();
    // The stock method serves directly as the option index: 0 real, 1 turnover rate, 2 simple
    // average. Save maps the options back in the same order.
    OptionButton1[int(p.stok)]->setChecked(true);
    CheckBox1->setChecked(p.amor);
    OptionButton1[int(p.stok)]->setFocus();
}

bool enfayar::Save()
{
    // When neither the second nor the third option is checked, the real method is stored.
    StockMethod stok = kStockRealMethod;
    if (OptionButton1[1]->isChecked())
        stok = kStockTurnoverRate;
    else if (OptionButton1[2]->isChecked())
        stok = kStockSimpleAverage;
    if (!WriteInflationParameters(stok, CheckBox1->isChecked())) {
        MsgBox(WriteFailureText(gDatabase, QStringLiteral("Bilgiler Kaydedilemedi")), vbExclamation | vbOKOnly);
        return false;
    }
    QApplication::processEvents();
    close();
    return true;
}

// Catches Esc and F5 on the options and the check box it was installed on. Both keys are consumed,
// so they do nothing else there. Every other key, such as the arrows moving between options, takes
// the normal way.
bool enfayar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        const int code = virtualKeyCode(*k);
        if (code == kKeyEscape) {
            close();
            return true;
        }
        if (code == kKeyF5) {
            Save();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
