// The company parameters window; see the header.
#include "shell/param.h"

#include "controls/WholeText.h"
#include "controls/xtext.h"
#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "platform/IniProfile.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Key codes that the xtext KeyDown handler compares against: Esc closes the window and F5 saves.
constexpr int16_t kEsc = 27;
constexpr int16_t kF5 = 116;

// Caption label 22 pixels high and 150 wide unless w is given. The pointer is not kept, because
// the parent owns the label.
QLabel *label(QWidget *parent, const QString &text, int x, int y, int w = 150)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 22);
    return l;
}

// Every key written into a copy of firma.ini, which then replaces the
// file in one step: the file holds all the new values or none of them.
bool writeParameters(const QList<QPair<QString, QString>> &keys)
{
    // Every key is set in memory and the file written once, so it holds
    // all the new values or, on a failure, stays as it was.
    const QString path = CompanyParametersPath();
    // If the file cannot be loaded for change, nothing is written and Kaydet_Click shows
    // "Parametreler Kaydedilemedi".
    ini::Document file;
    if (!file.loadForChange(path))
        return false;
    const QString section = QStringLiteral("Parametreler");
    // The keys are set one by one into section "Parametreler". The first key that is not set Ok
    // returns before save is called.
    for (const auto &[key, value] : keys)
        if (file.setValue(section, key, value) != ini::WriteResult::Ok)
            return false;
    return file.save(path);
}

// A decimals field: a digit, or empty for 0.
bool readDigit(const QString &text, int16_t *value)
{
    // Surrounding spaces are ignored, so " 3 " reads as 3.
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *value = 0;
        return true;
    }
    // Only one character is allowed, so "10" is refused. isDigit also accepts digits from other
    // scripts; the > '9' test refuses those, so only ASCII 0 to 9 remain.
    if (t.size() != 1 || !t[0].isDigit() || t[0].unicode() > u'9')
        return false;
    *value = int16_t(t[0].unicode() - u'0');
    return true;
}

} // namespace

param::param(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("param"));
    setWindowTitle(QStringLiteral("Parametreler"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // Qt deletes the window after it closes. That includes a close from Esc, from the close box,
    // or from a successful save.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(560, 720);
    // The mode word is emptied on opening. pickCashAccount later uses it to pass the current
    // account code to the picker.
    gParameter.clear();
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    // makeX builds xtext box i with a "max" property and its geometry. Its KeyDown handler sets
    // the key to 0 once it has used Esc or F5.
    auto makeX = [this](int i, int max, int x, int y, int w) {
        xtext1[size_t(i)] = new xtext(this);
        xtext1[size_t(i)]->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        xtext1[size_t(i)]->readProperties({{QStringLiteral("max"), QString::number(max)}});
        xtext1[size_t(i)]->setGeometry(x, y, w, 24);
        connect(xtext1[size_t(i)], &xtext::KeyDown, this, [this](int16_t &key, int16_t &) {
            if (key == kEsc) {
                key = 0;
                close();
            } else if (key == kF5) {
                key = 0;
                Kaydet_Click();
            }
        });
    };
    // makeT builds a plain line edit limited to max characters. Its keys go through eventFilter.
    auto makeT = [this](int i, int max, int x, int y, int w) {
        Text1[size_t(i)] = new QLineEdit(this);
        Text1[size_t(i)]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)]->setMaxLength(max);
        Text1[size_t(i)]->setGeometry(x, y, w, 24);
        Text1[size_t(i)]->installEventFilter(this);
    };

    // Rows run 30 pixels apart from y = 10. For example, the fiscal year row sits at y 40 and the
    // amount decimals row at y 70.
    int y = 10;
    label(this, QStringLiteral("Firma Ünvanı"), 10, y);
    makeX(0, 50, 170, y, 380);
    y += 30;
    label(this, QStringLiteral("Firma Dönemi"), 10, y);
    makeT(0, 4, 170, y, 60);
    y += 30;
    label(this, QStringLiteral("Tutar Ondalık Hane"), 10, y);
    makeT(1, 1, 170, y, 30);
    y += 30;
    label(this, QStringLiteral("V.Daire / No"), 10, y);
    makeX(1, 20, 170, y, 190);
    makeX(2, 15, 370, y, 180);
    y += 30;
    Check1 = new QCheckBox(QStringLiteral("Seviye Takibi Yapılacak"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(10, y, 250, 24);
    y += 30;
    label(this, QStringLiteral("Seviye"), 10, y);
    makeT(2, 4, 170, y, 60);
    label(this, QStringLiteral("Ayraç"), 250, y, 60);
    makeX(3, 1, 310, y, 30);
    y += 30;
    Check2 = new QCheckBox(QStringLiteral("Miktar Takibi Yapılacak"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setGeometry(10, y, 250, 24);
    y += 30;
    label(this, QStringLiteral("Miktar Ondalık Hane"), 10, y);
    makeT(3, 1, 170, y, 30);
    Command1 = new QPushButton(QStringLiteral("&Kaydet"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Kaydet starts one row up (y − 30) and is 54 pixels high, so it sits beside both the "Miktar
    // Takibi" check box and the quantity decimals row.
    Command1->setGeometry(400, y - 30, 150, 54);
    y += 34;
    label(this, QStringLiteral("Kasa Muavin Kodu"), 10, y);
    makeX(4, 15, 170, y, 160);
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Small button to the right of the cash account box that opens pickCashAccount.
    Command2->setGeometry(334, y, 28, 24);
    y += 30;
    label(this, QStringLiteral("Kasa Tahsil Açıklama"), 10, y);
    makeX(5, 35, 170, y, 380);
    y += 30;
    label(this, QStringLiteral("Kasa Tediye Açıklama"), 10, y);
    makeX(6, 35, 170, y, 380);
    for (int i = 0; i < 10; ++i) {
        y += 30;
        // (i + 1) % 10 numbers the rows '1' to '9' and then '0'. xtext1[7] to xtext1[16] hold them
        // in that order.
        label(this, QStringLiteral("Otomatik Açıklama '%1'").arg((i + 1) % 10), 10, y);
        makeX(7 + i, 35, 170, y, 380);
    }
    y += 40;
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("Kurumlar"), QStringLiteral("Gelir")});
    Combo1->setGeometry(10, y, 140, 26);
    for (int i = 0; i < 2; ++i) {
        // Option1[0] is "7A", saved as chart kind 0; Option1[1] is "7B", saved as 1.
        Option1[size_t(i)] = new QRadioButton(i == 0 ? QStringLiteral("7A") : QStringLiteral("7B"), this);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option1[size_t(i)]->setGeometry(180 + 60 * i, y, 55, 26);
        Option1[size_t(i)]->installEventFilter(this);
    }
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems({QStringLiteral("Ticaret Sektörü"), QStringLiteral("İmalat Sektörü"),
                      QStringLiteral("Hizmet Sektörü")});
    Combo2->setGeometry(330, y, 220, 26);
    // These widgets, the line edits and the radio buttons are the ones whose keys eventFilter
    // sees.
    for (QWidget *w : {static_cast<QWidget *>(Check1), static_cast<QWidget *>(Check2),
                       static_cast<QWidget *>(Combo1), static_cast<QWidget *>(Combo2)})
        w->installEventFilter(this);
    for (QPushButton *b : {Command1, Command2})
        b->setAutoDefault(false);
    LoadButtonPicture(Command1, QStringLiteral("check.ico"));
    LoadButtonPicture(Command2, QStringLiteral("penc.ico"));
    connect(Command1, &QPushButton::clicked, this, [this] { Kaydet_Click(); });
    connect(Command2, &QPushButton::clicked, this, &param::pickCashAccount);
    // clicked fires only on a user's click, not on the setChecked calls below, so loading the
    // values clears or zeroes nothing.
    connect(Check1, &QCheckBox::clicked, this, &param::applyEnabling);
    connect(Check2, &QCheckBox::clicked, this, &param::applyEnabling);

    // Filled from the values in force. A number firma.ini holds past its
    // box's width shows whole, so saving refuses it instead of writing a
    // cut one the user never saw change.
    xtext1[0]->Text(gCompanyTitle);
    SetWholeText(Text1[0], QString::number(gFiscalYear));
    SetWholeText(Text1[1], QString::number(gAmountDecimals));
    xtext1[1]->Text(gTaxOffice);
    xtext1[2]->Text(gTaxNumber);
    // The field is trimmed so the four-character padding that Kaydet_Click adds is not shown. For
    // example, "12  " shows as "12".
    Text1[2]->setText(gLevelStructure.trimmed());
    xtext1[3]->Text(gLevelSeparator.left(1));
    SetWholeText(Text1[3], QString::number(gQuantityDecimals));
    xtext1[4]->Text(gCashAccount.trimmed());
    xtext1[5]->Text(gCashReceiptsText);
    xtext1[6]->Text(gCashPaymentsText);
    for (int i = 0; i < 10; ++i)
        xtext1[size_t(7 + i)]->Text(gAutoDescriptions.value(i));
    // Level tracking has no key of its own: a non-blank level structure means it is on. Saving
    // with Check1 off writes four spaces, which reads back as off.
    Check1->setChecked(!gLevelStructure.trimmed().isEmpty());
    Check2->setChecked(gQuantityTracking);
    // Fields are enabled straight from the check states, not through applyEnabling, so the loaded
    // values are kept.
    Text1[2]->setEnabled(Check1->isChecked());
    xtext1[3]->Enabled(Check1->isChecked());
    Text1[3]->setEnabled(Check2->isChecked());
    // Any chart kind other than 0 selects 7B.
    Option1[gChartKind == 0 ? 0 : 1]->setChecked(true);
    // A sector above 2 selects the first entry. Likewise, a taxpayer kind above 1 selects
    // "Kurumlar".
    Combo2->setCurrentIndex(gSector <= 2 ? gSector : 0);
    Combo1->setCurrentIndex(gTaxpayerKind <= 1 ? gTaxpayerKind : 0);

    // Centred over the main window, at the top of its desktop.
    if (anamenu *main = MainWindow(); main && !parent)
        move(main->geometry().center().x() - width() / 2, main->geometry().top());
    ApplyWindowLook(this);
}

// Clearing Check1 empties the level structure and disables it and the separator. Clearing Check2
// sets quantity decimals to "0" and disables them. Ticking a box again only re-enables the fields
// and does not restore the old values.
void param::applyEnabling()
{
    if (!Check1->isChecked()) {
        Text1[2]->clear();
        Text1[2]->setEnabled(false);
        xtext1[3]->Enabled(false);
    } else {
        Text1[2]->setEnabled(true);
        xtext1[3]->Enabled(true);
    }
    if (!Check2->isChecked()) {
        Text1[3]->setText(QStringLiteral("0"));
        Text1[3]->setEnabled(false);
    } else {
        Text1[3]->setEnabled(true);
    }
}

void param::pickCashAccount()
{
    // The current code goes to the "Muhpen" window through gParameter, and that window's pick
    // comes back in gDialogResult.
    gParameter = xtext1[4]->Text();
    // The box changes only when the window reports success and returns a non-empty code. A cancel
    // keeps the current code.
    if (ShowModalWindow(QStringLiteral("Muhpen"), this) && !gDialogResult.isEmpty())
        xtext1[4]->Text(gDialogResult);
    // Both globals are emptied after use, so no value is left over for the next window that reads
    // them.
    gParameter.clear();
    gDialogResult.clear();
}

// The fields are checked in order: year, then amount decimals, then quantity decimals. The first
// failure shows a message, focuses that field and returns false before anything is written.
bool param::Kaydet_Click()
{
    const QString title = QString::fromUtf16(kProgramTitle);
    const QString year = Text1[0]->text().trimmed();
    // The year must be exactly four ASCII digits after trimming: "2024" passes, while "24" and
    // "20a4" are refused.
    bool yearOk = year.size() == 4;
    for (QChar c : year)
        yearOk = yearOk && c >= u'0' && c <= u'9';
    if (!yearOk) {
        MsgBox(QStringLiteral("Firma Dönemi Dört Haneli Bir Yıl Olarak Girilmelidir."),
               vbExclamation | vbOKOnly, title);
        Text1[0]->setFocus();
        return false;
    }
    int16_t amountDecimals = 0, quantityDecimals = 0;
    if (!readDigit(Text1[1]->text(), &amountDecimals)) {
        MsgBox(QStringLiteral("Tutar Ondalık Hane Bir Rakam Olarak Girilmelidir."),
               vbExclamation | vbOKOnly, title);
        Text1[1]->setFocus();
        return false;
    }
    const bool quantities = Check2->isChecked();
    // Quantity decimals are read only while Check2 is ticked. Otherwise they stay 0 and "0" is
    // saved.
    if (quantities && !readDigit(Text1[3]->text(), &quantityDecimals)) {
        MsgBox(QStringLiteral("Miktar Ondalık Hane Bir Rakam Olarak Girilmelidir."),
               vbExclamation | vbOKOnly, title);
        Text1[3]->setFocus();
        return false;
    }
    // Four decimal digits are at most 9999, which always fits in int16_t.
    const int16_t fiscalYear = int16_t(year.toInt());
    // The level structure is cut or padded to exactly four characters. For example, "12" becomes
    // "12  ", "12345" becomes "1234" and an empty field becomes four spaces.
    const QString levels = Text1[2]->text().trimmed().leftJustified(4, u' ', true);
    // An empty separator is stored as one space. A longer one keeps only its first character.
    const QString separator = xtext1[3]->Text().isEmpty() ? QStringLiteral(" ") : xtext1[3]->Text().left(1);
    const uint8_t chart = Option1[0]->isChecked() ? 0 : 1;
    // An index of -1 (no row chosen) is stored as 0, and the same holds for taxpayer kind.
    const uint8_t sector = uint8_t(qMax(0, Combo2->currentIndex()));
    const uint8_t taxpayer = uint8_t(qMax(0, Combo1->currentIndex()));
    QStringList descriptions;
    for (int i = 0; i < 10; ++i)
        descriptions.append(xtext1[size_t(7 + i)]->Text());

    QList<QPair<QString, QString>> keys = {
        {QStringLiteral("firmaunvani"), xtext1[0]->Text()},
        {QStringLiteral("firmadonemi"), QString::number(fiscalYear)},
        {QStringLiteral("seviye"), levels},
        {QStringLiteral("miktarondahane"), QString::number(quantityDecimals)},
        {QStringLiteral("tlondahane"), QString::number(amountDecimals)},
        {QStringLiteral("firmavd"), xtext1[1]->Text()},
        {QStringLiteral("firmavn"), xtext1[2]->Text()},
        {QStringLiteral("miktartakip"), quantities ? QStringLiteral("Var") : QStringLiteral("Yok")},
        {QStringLiteral("kasamuavin"), xtext1[4]->Text()},
        {QStringLiteral("tahsil"), xtext1[5]->Text()},
        {QStringLiteral("tediye"), xtext1[6]->Text()},
        {QStringLiteral("ayrac"), separator},
    };
    // otoaciklama1 receives the row labelled '1', and so on up to otoaciklama10, which receives
    // the row labelled '0'.
    for (int i = 0; i < 10; ++i)
        keys.append({QStringLiteral("otoaciklama%1").arg(i + 1), descriptions[i]});
    keys.append({QStringLiteral("hesapplan"), QString::number(chart)});
    keys.append({QStringLiteral("sektor"), QString::number(sector)});
    keys.append({QStringLiteral("firmakg"), QString::number(taxpayer)});
    // The file is written before any program-wide value changes. A failed write therefore leaves
    // the values in force untouched, and the window stays open.
    if (!writeParameters(keys)) {
        MsgBox(QStringLiteral("Parametreler Kaydedilemedi."), vbExclamation | vbOKOnly, title);
        return false;
    }

    // The values in force are copied only after a successful write, so they always match what
    // firma.ini now holds.
    gCompanyTitle = xtext1[0]->Text();
    gFiscalYear = fiscalYear;
    gLevelStructure = levels;
    gLevelSeparator = separator;
    gQuantityTracking = quantities;
    gQuantityDecimals = quantityDecimals;
    gAmountDecimals = amountDecimals;
    gTaxOffice = xtext1[1]->Text();
    gTaxNumber = xtext1[2]->Text();
    gCashAccount = xtext1[4]->Text();
    gCashReceiptsText = xtext1[5]->Text();
    gCashPaymentsText = xtext1[6]->Text();
    gAutoDescriptions = descriptions;
    gChartKind = chart;
    gSector = sector;
    gTaxpayerKind = taxpayer;
    // The caption is rebuilt from the new title and year, for example "Tarvena Zidurara [Title]
    // (2024)".
    if (anamenu *main = MainWindow())
        main->setWindowTitle(QStringLiteral("Tarvena Zidurara [") + gCompanyTitle + QStringLiteral("] (")
                             + QString::number(gFiscalYear) + u')');
    close();
    return true;
}

bool param::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled here. All other events go on to their widget unchanged.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // On Combo2, Esc closes the window and F5 saves. Combo1 and the radio buttons get neither. On
    // the line edits and check boxes, Esc closes and F12 saves.
    if (watched == Combo2) {
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        if (key == Qt::Key_F5) {
            Kaydet_Click();
            return true;
        }
    } else if (watched != Combo1 && watched != Option1[0] && watched != Option1[1]) {
        // Text fields and check boxes.
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        if (key == Qt::Key_F12) {
            Kaydet_Click();
            return true;
        }
    }
    // Enter on Check1 goes to the level structure when it is ticked, otherwise to Check2, skipping
    // the disabled fields.
    if (enter && watched == Check1) {
        (Check1->isChecked() ? static_cast<QWidget *>(Text1[2]) : Check2)->setFocus();
        return true;
    }
    // Enter on Check2 goes to quantity decimals when it is ticked, otherwise to the cash account
    // box's inner editor.
    if (enter && watched == Check2) {
        (Check2->isChecked() ? static_cast<QWidget *>(Text1[3]) : xtext1[4]->Text1())->setFocus();
        return true;
    }
    // Enter on a radio button or on Combo2 moves to the next field. Enter in a Text1 field is not
    // handled here.
    if (enter && (watched == Option1[0] || watched == Option1[1] || watched == Combo2)) {
        focusNextChild();
        return true;
    }
    // Keys not handled above reach the watched widget as usual.
    return QWidget::eventFilter(watched, event);
}
