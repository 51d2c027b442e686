// The account lines window: its shape, its keys, loading the lines and
// the two answers (a voucher window, or a voucher number).
#include "vouchers/muvpen.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/NumberEntry.h"
#include "core/ProgramState.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Key codes as dclist's KeyDown signal hands them over.
constexpr int16_t kEnter = 13, kEsc = 27, kF2 = 113;
// The first screen is filled at once. The rest comes 4096 rows per idle turn, so the window
// answers while a long account loads.
constexpr int kFirstScreen = 64;   // more than the list shows at once
constexpr int kIdleSlice = 4096;   // rows added per idle turn

// Converts twips to pixels at 15 twips per pixel: 1050 gives 70.
constexpr int px(int twips) { return twips / 15; }

bool isEnter(const QKeyEvent *e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

QString title() { return QString::fromUtf16(kProgramTitle); }

QString totalText(Currency c)
{
    // Totals use the company's amount decimals with digit groups of three.
    return FormatNumberText(c.toText(gAmountDecimals), gAmountDecimals, 3);
}

} // namespace

muvpen::muvpen(QWidget *parent) : QDialog(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("muvpen"));
    setWindowTitle(QStringLiteral("Muavin Penceresi"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);

    Label1 = new QLabel(QStringLiteral("Hesap Kodu"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Right-aligned against the code box: this font's caption is wider.
    Label1->setGeometry(0, px(120) - 2, px(1050) - 2, px(195) + 4);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Box 0 takes the account code, at most 15 characters. Box 1 shows the account's name,
    // read-only and out of the tab chain.
    for (int i = 0; i < 2; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("TextBox1(%1)").arg(i));
        TextBox1[size_t(i)] = box;
    }
    TextBox1[0]->setGeometry(px(1050), 0, px(1965), px(345));
    TextBox1[0]->setMaxLength(15);
    TextBox1[1]->setGeometry(px(3510), 0, px(7515), px(345));
    TextBox1[1]->setReadOnly(true);
    TextBox1[1]->setFocusPolicy(Qt::NoFocus);
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(px(3030), 0, px(405), px(345));
    LoadButtonPicture(Command1, QStringLiteral("penc.ico"));

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(0, px(510), px(11835), px(5355));

    // The fourth label is the side mark next to the balance. It starts empty, is 14 px wide and
    // bold, and showTotals sets it.
    const char16_t *labels[] = {u"Borç Toplam", u"Alacak Toplam", u"Bakiye", u""};
    const int labelPlaces[][2] = {{2250, 5880}, {5160, 5850}, {8640, 5850}, {8430, 6210}};
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(QString::fromUtf16(labels[i]), this);
        l->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        l->setGeometry(px(labelPlaces[i][0]), px(labelPlaces[i][1]), i == 3 ? 14 : px(1500),
                       px(255));
        Label2[size_t(i)] = l;
    }
    QFont bold = Label2[3]->font();
    bold.setBold(true);
    Label2[3]->setFont(bold);
    const int boxLefts[] = {2220, 5130, 8610};
    for (int i = 0; i < 3; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("TextBox2(%1)").arg(i));
        box->setGeometry(px(boxLefts[i]), px(6120), px(2895), px(315));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setProperty("zlook", QStringLiteral("value"));
        TextBox2[size_t(i)] = box;
    }
    // The side mark sits in the balance box's left end.
    Label2[3]->raise();

    setTabOrder(TextBox1[0], dclist1);
    setTabOrder(dclist1, Command1);
    setTabOrder(Command1, TextBox2[0]);
    setTabOrder(TextBox2[0], TextBox2[1]);
    setTabOrder(TextBox2[1], TextBox2[2]);

    dclist1->setProperty("zlook", QStringLiteral("none"));
    dclist1->Editable(false);
    dclist1->FreeWork(true);
    dclist1->Aralik(0);
    dclist1->Sort(true);
    dclist1->scroll(1);
    dclist1->Zebra(true);
    // With quantity tracking, a quantity column is inserted at 3. The debit and credit columns
    // then move to 4 and 5 and narrow from 195 to 150.
    const bool quantities = gQuantityTracking;
    const int16_t amountWidth = quantities ? 150 : 195;
    dclist1->Add(QStringLiteral("n"), QStringLiteral("fisno"), QStringLiteral("Fiş No"), 50, 99999, 0, 0, 0);
    dclist1->Add(QStringLiteral("t"), QStringLiteral("tarih"), QStringLiteral("Tarih"), 85, 10, 0, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("aciklama"), QStringLiteral("Açıklama"), 230, 35, 0, 0, 0);
    if (quantities) {
        m_quantityColumn = 3;
        m_amountColumn = 4;
        dclist1->Add(QStringLiteral("n"), QStringLiteral("Miktar"), QStringLiteral("Miktar"), 100,
                     999999999999.0, 0, gQuantityDecimals, 3);
    }
    dclist1->Add(QStringLiteral("n"), QStringLiteral("borc"), QStringLiteral("Borç"), amountWidth,
                 99999999999999.0, 0, gAmountDecimals, 3);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("alacak"), QStringLiteral("Alacak"), amountWidth,
                 99999999999999.0, 0, gAmountDecimals, 3);
    ApplyWindowLook(this);
    ApplyGridColors(dclist1);
    dclist1->Tazele();

    TextBox1[0]->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &muvpen::pickAccount);
    // In the list, Enter acts on the current row's voucher number, Esc returns to the code box,
    // and F2 opens the account picker.
    connect(dclist1, &dclist::KeyDown, this, [this](int16_t &key, int16_t &, int16_t &) {
        if (key == kEnter) {
            key = 0;
            enterOnRow();
        } else if (key == kEsc) {
            key = 0;
            TextBox1[0]->setFocus();
        } else if (key == kF2) {
            key = 0;
            pickAccount();
        }
    });
    // After the list's own watch, so the list has its focus before a load
    // empties it.
    m_focusWatch.follow(this, &muvpen::onFocusChanged);

    // "Xp" marks the standalone use, where Enter on a row opens the voucher window instead of
    // answering. Any other text is an account code whose lines load at once. gParameter is cleared
    // in both cases.
    if (!gParameter.isEmpty()) {
        if (gParameter == QStringLiteral("Xp")) {
            m_standalone = true;
            gParameter.clear();
        } else {
            TextBox1[0]->setText(gParameter.left(15));
            gParameter.clear();
            LoadLines();
        }
    }
    TextBox1[0]->setFocus();
}

muvpen::~muvpen() = default;

void muvpen::LoadLines()
{
    loadLines(0);
}

void muvpen::loadLines(int restarts)
{
    // If the formatted code matches the one shown, nothing is reloaded, so repeated calls from
    // focus changes cost nothing. Each failure clears m_shownCode so that the next call tries
    // again.
    const QString code = FormatAccountCode(TextBox1[0]->text()).trimmed();
    if (code == m_shownCode)
        return;
    const LoadingCursor hourglass;
    // The previous read is closed and any idle fill stopped before the list is emptied.
    m_lines.close();
    m_filling = false;
    m_restarts = restarts;
    dclist1->Clear();
    // After kStateReadAttempts restarts caused by changing data, the list stays empty and the
    // changing state is reported.
    if (restarts >= kStateReadAttempts) {
        // Commits kept coming (another computer's or this program's own)
        // while the lines were read page by page.
        m_shownCode.clear();
        ShowStateChanging();
    } else if (!code.isEmpty() && SeekAccount(code)) {
        TextBox1[0]->setText(code);
        m_shownCode = code;
        TextBox1[1]->setText(ReadField(gHesplanRs, QStringLiteral("isim")).toText());
        switch (m_lines.open(gDatabase, code, kFirstScreen, kIdleSlice)) {
        case AccountLines::Status::QueryRefused:
            MsgBox(QStringLiteral("SQL Rapor Oluşturulamadı."), vbInformation, title());
            break;
        case AccountLines::Status::OpenFailed:
            MsgBox(QStringLiteral("Sql Rapor Açılamadı."), vbInformation, title());
            break;
        case AccountLines::Status::Changing:
            m_shownCode.clear();
            ShowStateChanging();
            break;
        case AccountLines::Status::Open:
            m_filling = true;
            // The first screen is added synchronously; fillSlice schedules the rest.
            fillSlice(kFirstScreen);
            break;
        }
    } else {
        TextBox1[1]->clear();
        m_shownCode.clear();
    }
    // The list is redrawn and the totals refreshed whatever the outcome.
    dclist1->reyaz();
    showTotals();
}

void muvpen::fillSlice(int rows)
{
    if (!m_filling)
        return;
    AccountLine line;
    int added = 0;
    while (added < rows && m_lines.next(&line)) {
        const int16_t r = dclist1->CreateNewCaption();
        if (r < 0) {
            // The list is full: say how many of the account's lines it
            // leaves out (the one just refused counted by the list).
            m_lines.finish();
            // For example, if the source counts 5000 lines and the list holds 4000 when it refuses
            // one, the list reports 5000 - 4000 - 1 = 999 lines not shown.
            dclist1->TellRowsNotShown(m_lines.count() - dclist1->ListCount() - 1);
            break;
        }
        dclist1->Caption(r, 0, FieldValue(line.voucherNumber));
        dclist1->Caption(r, 1, line.date.isValid() ? FieldValue(line.date) : FieldValue(QString()));
        dclist1->Caption(r, 2, line.description);
        if (m_quantityColumn >= 0)
            dclist1->Caption(r, int16_t(m_quantityColumn), FieldValue(line.quantity));
        dclist1->Caption(r, int16_t(m_amountColumn), line.credit ? Currency() : line.amount);
        dclist1->Caption(r, int16_t(m_amountColumn + 1), line.credit ? line.amount : Currency());
        ++added;
    }
    if (m_lines.changed()) {
        // Lines of another state than those shown: the list starts again.
        m_filling = false;
        m_shownCode.clear();
        // Each restart raises the count, so a source that keeps changing stops at the limit
        // checked in loadLines.
        loadLines(m_restarts + 1);
        return;
    }
    if (m_lines.readFailed())
        ShowReadFailure();
    // A slice shorter than asked means the source is done, even before atEnd reports it. Otherwise
    // the next slice runs on a zero timer, after pending events, and redraws when it ends.
    if (m_lines.atEnd() || added < rows) {
        m_filling = false;
        m_lines.finish();
    } else {
        QTimer::singleShot(0, this, [this] {
            fillSlice(kIdleSlice);
            dclist1->reyaz();
        });
    }
}

void muvpen::finishFilling()
{
    // Every outcome of fillSlice either clears m_filling or restarts with a higher count, so this
    // loop ends.
    while (m_filling)
        fillSlice(kIdleSlice);
    dclist1->reyaz();
}

void muvpen::showTotals()
{
    // The totals come from the line source, not from the rows in the list, which may leave some
    // lines out.
    const Currency debit = m_lines.debitTotal(), credit = m_lines.creditTotal();
    TextBox2[0]->setText(totalText(debit));
    TextBox2[1]->setText(totalText(credit));
    Currency balance;
    const bool fits = Currency::subtract(debit, credit, &balance);
    // Totals too far apart for an amount show no balance rather than a
    // wrong one.
    TextBox2[2]->setText(fits ? totalText(balance < Currency() ? -balance : balance) : QString());
    Label2[3]->setText(!fits || balance.isZero() ? QString()
                       : balance > Currency()    ? QStringLiteral("B")
                                                 : QStringLiteral("A"));
}

void muvpen::lookUpTypedCode()
{
    // Codes of two characters or fewer are ignored on Enter.
    if (TextBox1[0]->text().size() <= 2)
        return;
    const QString code = FormatAccountCode(TextBox1[0]->text()).trimmed();
    if (SeekAccount(code)) {
        LoadLines();
        return;
    }
    TextBox1[1]->clear();
    MsgBox(QStringLiteral("Hesap Kodu Bulunamadı"), vbInformation | vbOKOnly, title());
    TextBox1[0]->setFocus();
}

void muvpen::pickAccount()
{
    gParameter = TextBox1[0]->text();
    gDialogResult.clear();
    // When Muhpen is not registered, gDialogResult stays empty and nothing changes.
    if (IsWindowRegistered(QStringLiteral("Muhpen")))
        ShowModalWindow(QStringLiteral("Muhpen"), this);
    gParameter.clear();
    const QString code = gDialogResult.trimmed();
    gDialogResult.clear();
    if (code.isEmpty())
        return;
    TextBox1[0]->setText(code);
    LoadLines();
}

void muvpen::enterOnRow()
{
    const int16_t row = dclist1->CurSat();
    // With no valid current row, or with a voucher number that is not a positive integer, the
    // focus goes back to the code box.
    const QString number = row >= 0 && row < dclist1->ListCount()
                               ? dclist1->Caption(row, 0).toText().trimmed()
                               : QString();
    bool ok = false;
    const int32_t n = number.toInt(&ok);
    if (!ok || n <= 0) {
        TextBox1[0]->setFocus();
        return;
    }
    if (m_standalone) {
        // In standalone use the voucher opens as a child of the main window, and this window stays
        // open.
        ShowChildWindow(QStringLiteral("fis"), MainWindow(), QString::number(n));
        return;
    }
    // Otherwise the voucher number is the answer, and the dialog closes as accepted.
    gDialogResult = QString::number(n);
    done(QDialog::Accepted);
}

void muvpen::onFocusChanged(QWidget *, QWidget *now)
{
    if (!now)
        return;
    // Lines load only when the focus enters the list from outside it, not when it moves between
    // the list's own children.
    const bool inList = now == dclist1 || dclist1->isAncestorOf(now);
    const bool entered = inList && !m_listHasFocus;
    m_listHasFocus = inList;
    if (entered)
        LoadLines();
}

bool muvpen::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == TextBox1[0]) {
        if (e->type() == QEvent::FocusIn) {
            // Selecting is deferred until the focus change has been fully handled, so that
            // handling does not undo the selection.
            QTimer::singleShot(0, TextBox1[0], [box = TextBox1[0]] { box->selectAll(); });
            return false;
        }
        if (e->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(e);
            // In the code box, Enter looks up the typed code, Esc closes the window, and F2 opens
            // the picker. Each is consumed.
            if (isEnter(key)) {
                lookUpTypedCode();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                close();
                return true;
            }
            if (key->key() == Qt::Key_F2) {
                pickAccount();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

void muvpen::keyPressEvent(QKeyEvent *e)
{
    // Enter and Esc act only where the window's keys say.
    if (isEnter(e) || e->key() == Qt::Key_Escape)
        return;
    // All other keys get the dialog's usual handling.
    QDialog::keyPressEvent(e);
}
