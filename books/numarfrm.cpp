// The page numbering of blank book pages; see the header.
#include "books/numarfrm.h"

#include "books/BookOptions.h"
#include "controls/xtext.h"
#include "core/CommonDialogs.h"
#include "core/ProgramState.h"
#include "shell/ShellState.h"
#include "platform/MessageSeam.h"
#include "printing/PrintSettings.h"
#include "printing/prnx.h"
#include "printing/yzcsetup.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

void PrintPageNumbers(prnx &out, int32_t start, int32_t end, int32_t step, int align)
{
    if (step < 1)
        return;
    // n is 64-bit, so n += step cannot overflow near the int32_t limit. For example, start 1, end
    // 10 and step 4 print pages 1, 5 and 9. The page is begun and ended even when the alignment is
    // unknown, which leaves it blank.
    for (int64_t n = start; n <= end; n += step) {
        out.YeniSayfa();
        if (align == 0 || align == 1 || align == 2)
            out.Lprint(QString::number(n), 130, true, uint8_t(align), true);
        out.SayfaBitti(true);
    }
}

int numarfrm::AlignmentCode(const QString &text)
{
    // The codes do not follow the list order: "Ortala" is 2 and "Sağa Yasla" is 1. This is why the
    // combo index cannot be passed on as it is.
    if (text == u"Sola Yasla")
        return 0;
    if (text == u"Ortala")
        return 2;
    if (text == u"Sağa Yasla")
        return 1;
    return -1;
}

numarfrm::numarfrm(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("numarfrm"));
    setWindowTitle(QStringLiteral("Deftere Numara Basımı"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Because of WA_DeleteOnClose, closing the window destroys it, so later callbacks must check
    // that it still exists.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(330, 230);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());
    gParameter.clear();

    const char16_t *const labels[] = {u"Başlangıç No", u"Bitiş No", u"Adım", u"Hiza", u"Font"};
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(QString::fromUtf16(labels[i]), this);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        l->setGeometry(12, 12 + 30 * i, 100, 22);
        Label1[size_t(i)] = l;
    }
    // These are the "max" values of the start, end and step boxes, in that order.
    const char *const limits[] = {"9999", "9999", "10"};
    for (int i = 0; i < 3; ++i) {
        auto *box = new xtext(this);
        box->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        box->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                             {QStringLiteral("max"), QString::fromLatin1(limits[i])},
                             {QStringLiteral("xtextgrup"), QStringLiteral("0")},
                             {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
        box->setGeometry(120, 12 + 30 * i, 90, 24);
        // The key is set to 0 before closing, so the box itself does nothing more with Esc.
        connect(box, &xtext::KeyDown, this, [this](int16_t &key, int16_t &) {
            if (key == 27) { // Esc
                key = 0;
                close();
            }
        });
        xtext1[size_t(i)] = box;
    }
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(120, 102, 150, 24);
    ComboBox1->addItems({QStringLiteral("Sola Yasla"), QStringLiteral("Ortala"),
                         QStringLiteral("Sağa Yasla")});
    // Index 2 is "Sağa Yasla", which maps to alignment code 1.
    ComboBox1->setCurrentIndex(2);

    auto *font = new xtext(this);
    font->setObjectName(QStringLiteral("xtext1(3)"));
    // The font box only shows the font; it is disabled below and filled by showFont.
    font->readProperties({{QStringLiteral("max"), QStringLiteral("60")}});
    font->setGeometry(120, 132, 150, 24);
    xtext1[3] = font;
    Command1 = new QPushButton(QStringLiteral("?"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(274, 132, 28, 24);
    Command1->setAutoDefault(false);
    LoadButtonPicture(Command1, QStringLiteral("penc.ico"));
    connect(Command1, &QPushButton::clicked, this, &numarfrm::ChooseFont);

    CommandButton1 = new QPushButton(QStringLiteral(" Yazdır"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(60, 180, 110, 34);
    CommandButton1->setAutoDefault(false);
    connect(CommandButton1, &QPushButton::clicked, this, &numarfrm::Print);
    CommandButton2 = new QPushButton(QStringLiteral(" Vazgeç"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(180, 180, 110, 34);
    CommandButton2->setAutoDefault(false);
    connect(CommandButton2, &QPushButton::clicked, this, &QWidget::close);

    prnx1 = new prnx(this);
    prnx1->setObjectName(QStringLiteral("prnx1"));
    prnx1->hide();
    // The default printing font must be set before showFont reads it at the end of the
    // constructor.
    QFont printing(QStringLiteral("Tahoma"));
    printing.setPointSizeF(18);
    prnx1->Font(printing);

    ApplyWindowLook(this);

    // The boxes start at start 1, end 100 and step 1.
    xtext1[0]->Value(FieldValue(int32_t(1)));
    xtext1[1]->Value(FieldValue(int32_t(100)));
    xtext1[2]->Value(FieldValue(int32_t(1)));
    xtext1[3]->Enabled(false);
    showFont();
}

numarfrm::~numarfrm() = default;

void numarfrm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void numarfrm::showFont()
{
    const QFont f = prnx1->Font();
    // The text takes the form family/size, for example "Tahoma/18".
    xtext1[3]->Text(f.family() + u'/' + QString::number(f.pointSizeF()));
}

void numarfrm::ChooseFont()
{
    QFont f = prnx1->Font();
    intptr_t dc = -1;
    int32_t color = 0, flags = 0;
    // The font changes only when the dialog is accepted; the box is refreshed either way.
    if (ShowFontDialog(f, dc, this, color, 0, 0, flags))
        prnx1->Font(f);
    showFont();
}

void numarfrm::Print()
{
    // An empty box or a step below 1 would print nothing sensible, or
    // without end: refused before anything is asked.
    for (int i = 0; i < 3; ++i) {
        if (xtext1[size_t(i)]->Text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Başlangıç No, Bitiş No ve Adım boş bırakılamaz."),
                   vbExclamation | vbOKOnly, QString::fromUtf16(kProgramTitle));
            xtext1[size_t(i)]->setFocus();
            return;
        }
    }
    // Empty boxes were already refused above, so this check sees a typed number.
    if (BoxNumber(xtext1[2]->Text()) < 1) {
        MsgBox(QStringLiteral("Adım en az 1 olmalıdır."), vbExclamation | vbOKOnly,
               QString::fromUtf16(kProgramTitle));
        xtext1[2]->setFocus();
        return;
    }
    // These print settings are set before the dialog opens, and the dialog may change them.
    // gPrintRawMode starts as false, so the Windows printer is the default choice.
    gPrintTitleOn = true;
    gPrintCompanyOn = true;
    gPrintDateOn = false;
    gPrintPageNumberOn = false;
    gPrintOrientation = 1;
    gPrintCopies = 1;
    gPrintRawMode = false;
    // The callback may run after the window has been closed and destroyed; the QPointer is then
    // null and nothing is printed.
    QPointer<numarfrm> self(this);
    ShowPrintSettings(this, [self] {
        if (self && gPrintConfirmed)
            self->printConfirmed();
    });
}

void numarfrm::printConfirmed()
{
    // Kind 2 opens the line printer when the dialog chose raw mode; otherwise kind 1 is used.
    const uint8_t kind = gPrintRawMode ? 2 : 1;
    if (!prnx1->OpenPrinter(kind, QStringLiteral("Defter Numara Basımı"), true))
        return;
    // The boxes are read again at print time, and an unknown alignment text gives -1, which prints
    // blank pages.
    PrintPageNumbers(*prnx1, int32_t(BoxNumber(xtext1[0]->Text())),
                     int32_t(BoxNumber(xtext1[1]->Text())), int32_t(BoxNumber(xtext1[2]->Text())),
                     AlignmentCode(ComboBox1->currentText()));
    prnx1->ClosePrinter();
}
