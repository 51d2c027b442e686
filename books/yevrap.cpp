// The book window: its tool bar, the page view's placement, the question
// before a print and the print itself.
#include "books/yevrap.h"

#include "books/BookPrint.h"
#include "books/ykoniz.h"
#include "controls/xtext.h"
#include "platform/MessageSeam.h"
#include "printing/PrintSettings.h"
#include "printing/prnx.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int px(int twips) { return twips / 15; }
constexpr int kToolBarHeight = px(585);
constexpr int kMargin = px(100);
constexpr QSize kDesignedSize(px(11880), px(8000));

} // namespace

yevrap::yevrap(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("yevrap"));
    setWindowTitle(QStringLiteral("Yevmiye (Günlük)  Defter"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());
    resize(kDesignedSize);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    Picture1->setGeometry(0, 0, width(), kToolBarHeight);

    auto label = [this](int i, const QString &caption, int x, int w) {
        auto *l = new QLabel(caption, Picture1);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        l->setGeometry(x, 10, w, 20);
        Label1[size_t(i)] = l;
    };
    label(0, QStringLiteral("Toplam Sayfa :"), 8, 90);
    label(1, QStringLiteral("0"), 100, 70);
    QFont bold = Label1[1]->font();
    bold.setBold(true);
    Label1[1]->setFont(bold);

    CommandButton1 = new QPushButton(QStringLiteral(" Tümünü Yaz"), Picture1);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(180, 4, 120, 31);
    LoadButtonPicture(CommandButton1, QStringLiteral("printerm.ico"));

    label(2, QStringLiteral("Başlangıç Sayfa :"), 320, 110);
    auto *start = new xtext(Picture1);
    start->setObjectName(QStringLiteral("xtext1(0)"));
    start->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                           {QStringLiteral("max"), QStringLiteral("999999")},
                           {QStringLiteral("xtextgrup"), QStringLiteral("0")}});
    start->setGeometry(432, 7, 80, 24);
    xtext1[0] = start;

    CommandButton2 = new QPushButton(QStringLiteral(" Sayfadan Yaz"), Picture1);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(520, 4, 130, 31);
    LoadButtonPicture(CommandButton2, QStringLiteral("printers.ico"));

    Check1 = new QCheckBox(QStringLiteral("Zebra Liste"), Picture1);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(670, 9, 110, 22);

    ykoniz1 = new ykoniz(this);
    ykoniz1->setObjectName(QStringLiteral("ykoniz1"));
    prnx1 = new prnx(this);
    prnx1->setObjectName(QStringLiteral("prnx1"));
    prnx1->hide();

    connect(Check1, &QCheckBox::toggled, ykoniz1, &ykoniz::Zebra);
    connect(ykoniz1, &ykoniz::SayfaDegisti, this,
            [this](int32_t shf) { xtext1[0]->Value(FieldValue(shf)); });
    connect(CommandButton1, &QPushButton::clicked, this, [this] {
        if (!confirmPrint())
            return;
        xtext1[0]->Value(FieldValue(int32_t(1)));
        printBook();
    });
    connect(CommandButton2, &QPushButton::clicked, this, [this] {
        if (confirmPrint())
            printBook();
    });
    connect(xtext1[0], &xtext::KeyDown, this, [this](int16_t &key, int16_t &) {
        if (key == 27) { // Esc
            key = 0;
            close();
        }
    });

    ykoniz1->setProperty("zlook", QStringLiteral("none")); // it colours itself
    ApplyWindowLook(this);
    setWindowState(Qt::WindowMaximized);
}

yevrap::~yevrap() = default;

QSize yevrap::sizeHint() const
{
    // Without it the desktop sizes the window's frame to its title bar,
    // and that sliver is what the window shrank to whenever it stopped
    // being maximized.
    return kDesignedSize;
}

bool yevrap::confirmPrint()
{
    return MsgBox(QStringLiteral("Defteri Yazıcıya Yazdırmak İstiyormusunuz ??"),
                  vbQuestion | vbOKCancel, QString::fromUtf16(kProgramTitle))
        == vbOK;
}

void yevrap::printBook()
{
    if (ykoniz1->GetRapor() == 0)
        return;
    if (ykoniz1->failed()) {
        MsgBox(QStringLiteral("Defter eksik hazırlandığı için yazdırılamaz."), vbExclamation,
               QString::fromUtf16(kProgramTitle));
        return;
    }
    const uint8_t kind = gPrintRawMode ? 2 : 1;
    const int32_t startPage = qMax<int32_t>(0, xtext1[0]->Value().toLong());
    // Disabling the tool bar takes the focus from its button. Left to Qt,
    // the focus would go to the next control of the main window, in
    // another window of the desktop: that window would become the active
    // one (maximized, as this one is) and this one would be restored. The
    // page view holds the focus meanwhile; the button gets it back.
    const QPointer<QWidget> focus = focusWidget();
    const bool toolBarHadFocus = focus && Picture1->isAncestorOf(focus);
    if (toolBarHadFocus)
        ykoniz1->setFocus(Qt::OtherFocusReason);
    Picture1->setEnabled(false);
    if (const JournalBook *book = ykoniz1->journalBook())
        PrintJournalBook(*book, *prnx1, kind, startPage);
    else if (const LedgerBook *book = ykoniz1->ledgerBook())
        PrintLedgerBook(*book, *prnx1, kind, startPage);
    Picture1->setEnabled(true);
    if (toolBarHadFocus && focus)
        focus->setFocus(Qt::OtherFocusReason);
}

void yevrap::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // A window too small to hold the view keeps the view's last place.
    const int w = width() - kMargin;
    const int h = height() - kMargin - kToolBarHeight;
    Picture1->setGeometry(0, 0, width(), kToolBarHeight);
    if (w <= 0 || h <= 0)
        return;
    ykoniz1->setGeometry(px(50), kToolBarHeight + kMargin, w, h);
}

void yevrap::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
