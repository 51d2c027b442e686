// The month lock window; see the header.
#include "maintenance/aykilit.h"

#include "core/CompanyParameters.h"
#include "platform/IniProfile.h"
#include "platform/MessageSeam.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

// The list's position is the month that Tamam stores, so the order must stay "Yok" at 0 and then
// January to December at 1 to 12.
QStringList LockedMonthNames()
{
    return {QStringLiteral("Yok"),    QStringLiteral("Ocak"),    QStringLiteral("Şubat"),
            QStringLiteral("Mart"),   QStringLiteral("Nisan"),   QStringLiteral("Mayıs"),
            QStringLiteral("Haziran"), QStringLiteral("Temmuz"), QStringLiteral("Ağustos"),
            QStringLiteral("Eylül"),  QStringLiteral("Ekim"),    QStringLiteral("Kasım"),
            QStringLiteral("Aralık")};
}

// Both outputs are reset first, so every early return reports Failed and not unreadable. The month
// is written in Cp1254, and gLockedMonth is changed only after the write returns Ok.
bool StoreLockedMonth(uint8_t month, durable::Outcome *outcome, bool *unreadable)
{
    if (outcome)
        *outcome = durable::Outcome::Failed;
    if (unreadable)
        *unreadable = false;
    // A month above 12, for example 13, is refused before the file is touched: false, outcome
    // Failed, unreadable false.
    if (month > 12)
        return false;
    // Once the file holds the month, so does gLockedMonth, durable or not:
    // the program must not work on with another lock than the file's.
    const ini::WriteResult written =
        ini::writeValue(CompanyParametersPath(), QStringLiteral("Parametreler"),
                        QStringLiteral("KILITAY"), QString::number(month), ini::Encoding::Cp1254,
                        outcome);
    // Only ReadFailed sets unreadable. Any other failed write leaves it false, and Tamam uses this
    // to choose its message.
    if (unreadable)
        *unreadable = written == ini::WriteResult::ReadFailed;
    if (written != ini::WriteResult::Ok)
        return false;
    gLockedMonth = month;
    return true;
}

aykilit::aykilit(QWidget *parent) : QDialog(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("aykilit"));
    setWindowTitle(QStringLiteral("Ay Kilidi"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(300, 110);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    Label1[0] = new QLabel(QStringLiteral("Kilitlenecek Ay"), this);
    Label1[0]->setObjectName(QStringLiteral("Label1(0)"));
    Label1[0]->setGeometry(10, 18, 110, 22);
    Label1[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    Label1[0]->setFont(bold);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(130, 16, 150, 24);
    ComboBox1->setEditable(false);
    ComboBox1->addItems(LockedMonthNames());
    // A stored month above 12, for example 15, shows as "Yok". Pressing Tamam would then store 0.
    ComboBox1->setCurrentIndex(gLockedMonth <= 12 ? int(gLockedMonth) : 0);

    CommandButton1 = new QPushButton(QStringLiteral("Tamam"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(170, 66, 115, 31);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    CommandButton2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(14, 66, 115, 31);
    LoadButtonPicture(CommandButton2, QStringLiteral("uncheck.ico"));
    // With autoDefault off, Enter in the combo presses neither button. Only a click or the space
    // key stores or cancels.
    CommandButton1->setAutoDefault(false);
    CommandButton2->setAutoDefault(false);
    setTabOrder(ComboBox1, CommandButton1);
    setTabOrder(CommandButton1, CommandButton2);

    connect(CommandButton1, &QPushButton::clicked, this, &aykilit::Tamam);
    // Vazgeç closes without writing, so gLockedMonth and the file keep the month they had.
    connect(CommandButton2, &QPushButton::clicked, this, &QDialog::reject);

    ApplyWindowLook(this);
    ComboBox1->setFocus();
}

void aykilit::Tamam()
{
    // currentIndex is -1 when nothing is selected. The range check keeps the value valid before it
    // is narrowed to uint8_t.
    const int month = ComboBox1->currentIndex();
    if (month < 0 || month > 12)
        return;
    durable::Outcome outcome = durable::Outcome::Failed;
    bool unreadable = false;
    // After a failed store the dialog returns without accept, so the window stays open with the
    // same choice and the user can press Tamam again.
    if (!StoreLockedMonth(uint8_t(month), &outcome, &unreadable)) {
        // A file this user cannot read is left as it is: writing it would
        // drop every other parameter it holds.
        MsgBox(QStringLiteral("Ay Kilidi Kaydedilemedi.\n") + CompanyParametersPath()
                   + (unreadable ? QStringLiteral(" Dosyası Okunamıyor; Dosya Değiştirilmedi.")
                                 : QStringLiteral(" Dosyasına Yazılamıyor.")),
               vbExclamation | vbOKOnly, QString::fromUtf16(kProgramTitle));
        return;
    }
    // NotDurable comes only with a successful write. The month is already in the file and in
    // gLockedMonth, so this only warns and the window still closes.
    if (outcome == durable::Outcome::NotDurable)
        MsgBox(QStringLiteral("Ay Kilidi kaydedildi, ancak ") + CompanyParametersPath()
                   + QStringLiteral(" dosyasının klasörü diske kalıcı olarak yazılamadı; "
                                    "bir elektrik kesintisinde değişiklik kaybolabilir."),
               vbExclamation | vbOKOnly, QString::fromUtf16(kProgramTitle));
    accept();
}
