// The reflection voucher window; see the header.
#include "statements/yansit.h"

#include "controls/NumberTextBox.h"
#include "core/CompanyDatabase.h"
#include "core/LeadingNumber.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"
#include "statements/ReflectionVoucher.h"
#include "vouchers/VoucherEditor.h"

#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

yansit::yansit(QWidget *parent) : QWidget(parent)
{
    // The busy cursor covers the constructor, including ProposedVoucherNumber at its end.
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("yansit"));
    setWindowTitle(QStringLiteral("Yansıtma Fişi Oluşturma"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(420, 230);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    Label2 = new QLabel(
        QStringLiteral("Yansıtmalara Başlamadan Önce Bakiye ve Yevmiye Kontrollerini Çalıştırınız"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setProperty("zlook", QStringLiteral("warning"));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setGeometry(12, 10, 396, 40);

    // There are three caption and box rows, 34 pixels apart. Index 1 is the wide description box
    // and index 2 the date box.
    const char16_t *captions[3] = {u"Başlangıç Fiş No", u"Fiş Açıklaması", u"Fiş tarihi"};
    for (int i = 0; i < 3; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromUtf16(captions[i]), this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[size_t(i)]->setGeometry(12, 62 + i * 34, 130, 24);
        // The date box types through the shared date entry.
        QLineEdit *box = i == 2 ? new DateTextBox(this) : new QLineEdit(this);
        box->setObjectName(QStringLiteral("TextBox1(%1)").arg(i));
        box->setGeometry(146, 62 + i * 34, i == 1 ? 262 : 120, 24);
        // Every box is filtered so that Escape in any of them closes the window.
        box->installEventFilter(this);
        TextBox1[size_t(i)] = box;
    }
    TextBox1[1]->setText(QStringLiteral("İlgili Hesapların Yansıtılması"));

    CommandButton1 = new QPushButton(QStringLiteral(" Başla"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(146, 172, 120, 36);
    CommandButton2 = new QPushButton(QStringLiteral(" Vazgeç"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(288, 172, 120, 36);
    for (QPushButton *b : {CommandButton1, CommandButton2})
        b->setAutoDefault(false);
    connect(CommandButton1, &QPushButton::clicked, this, [this] { CreateReflectionVouchers(); });
    connect(CommandButton2, &QPushButton::clicked, this, &QWidget::close);

    ApplyWindowLook(this);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    LoadButtonPicture(CommandButton2, QStringLiteral("uncheck.ico"));

    // The start number is proposed, and the date defaults to today written as dd.MM.yyyy.
    TextBox1[0]->setText(QString::number(ProposedVoucherNumber()));
    TextBox1[2]->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    TextBox1[0]->setFocus();
}

void yansit::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show runs the check. The flag keeps later shows from opening the totals
    // again.
    if (m_checkedTotals)
        return;
    m_checkedTotals = true;
    // The monthly totals the run adds to must be there to open.
    RecordsetHandle totals;
    if (!TryOpenRecordset(gDatabase, totals, QStringLiteral("hestoplam"))) {
        MsgBox(QStringLiteral("Hesap Toplamları Bolumu Açılamadı !!"), vbExclamation | vbOKOnly);
        // The close is posted to the event loop rather than called from inside showEvent, after
        // the message has been shown.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // The recordset is opened only to prove that it opens, and it is closed at once.
    TryCloseRecordset(totals);
}

void yansit::CreateReflectionVouchers()
{
    ReflectionRunInput input;
    // A start number with no leading digits becomes 0. The date text goes through
    // VoucherDateOfText, and judging both values is left to the run.
    input.startNumber = LeadingWholeNumber(TextBox1[0]->text().trimmed()).value_or(0);
    input.description = TextBox1[1]->text();
    input.date = VoucherDateOfText(TextBox1[2]->text().trimmed());
    ReflectionRunResult result;
    {
        // The busy cursor lasts only for the run and is gone before any message box appears.
        const LoadingCursor hourglass;
        // The leading :: calls the free function of the same name, not this member.
        result = ::CreateReflectionVouchers(input);
    }
    // Only Completed closes the window, after one message per skipped rule and then the summary.
    // NoRules, Refused and Failed leave the inputs in place for another try.
    switch (result.outcome) {
    case ReflectionRunOutcome::Completed:
        for (const QString &skipped : result.skippedRules)
            MsgBox(skipped, vbExclamation | vbOKOnly);
        MsgBox(result.message, vbInformation | vbOKOnly);
        close();
        return;
    case ReflectionRunOutcome::NoRules:
        MsgBox(result.message, vbInformation | vbOKOnly);
        return;
    case ReflectionRunOutcome::Refused:
    case ReflectionRunOutcome::Failed:
        MsgBox(result.message, vbExclamation | vbOKOnly);
        return;
    }
}

bool yansit::eventFilter(QObject *watched, QEvent *event)
{
    // Escape on any filtered box closes the window, and the key is consumed.
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
