// The voucher password prompt and the VAT-rate prompt: what each answers
// in gDialogResult for every way it can be closed, and what it shows
// from gParameter.
#include "ShellFixture.h"

#include "controls/xtext.h"
#include "shell/pasbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The plain shell fixture: each test builds its own prompts.
class PasboxTest : public ShellTest {};

// Every cancelling close answers this single character, which differs from the empty string an OK
// with nothing typed answers.
const QString kCancelled = QString(QChar(1));

TEST_F(PasboxTest, EveryWayOfClosingAnswers)
{
    enum How { OkButton, Enter, CancelButton, Esc, CloseBox };
    struct Case {
        const char *typed;
        How how;
        QString expected;
    };
    const Case cases[] = {
        {"gizli", OkButton, QStringLiteral("gizli")},
        {"Gizli2", Enter, QStringLiteral("Gizli2")},
        {"", OkButton, QString()},
        {"gizli", CancelButton, kCancelled},
        {"gizli", Esc, kCancelled},
        {"gizli", CloseBox, kCancelled},
        {"", CloseBox, kCancelled},
    };
    for (const Case &c : cases) {
        // Seeded with a marker, so a close that wrote no answer leaves "önceki" behind and fails
        // the check.
        gDialogResult = QStringLiteral("önceki");
        // A fresh prompt per case, since every way of closing hides it.
        pasbox w;
        w.show();
        QTest::keyClicks(w.Text1, QString::fromLatin1(c.typed));
        switch (c.how) {
        case OkButton: QTest::mouseClick(w.Command1, Qt::LeftButton); break;
        case Enter: QTest::keyClick(w.Text1, Qt::Key_Return); break;
        case CancelButton: QTest::mouseClick(w.Command2, Qt::LeftButton); break;
        case Esc: QTest::keyClick(w.Text1, Qt::Key_Escape); break;
        case CloseBox: w.close(); break;
        }
        EXPECT_EQ(gDialogResult, c.expected) << c.typed << " " << int(c.how);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(PasboxTest, ShowsTheHandedOverTextMaskedAndAtMostEightCharacters)
{
    // The constructor takes the text from gParameter into the box and empties gParameter, so the
    // next prompt opens blank.
    gParameter = QStringLiteral("YENİ");
    pasbox w;
    EXPECT_EQ(w.Text1->text(), QStringLiteral("YENİ"));
    EXPECT_EQ(gParameter, QString());
    EXPECT_EQ(w.Text1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.Text1->displayText(), QStringLiteral("****"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" Şifre Giriş"));

    pasbox empty;
    EXPECT_EQ(empty.Text1->text(), QString());
    empty.show();
    QTest::keyClicks(empty.Text1, QStringLiteral("123456789"));
    // The box takes at most eight characters, so the ninth digit is dropped.
    EXPECT_EQ(empty.Text1->text(), QStringLiteral("12345678"));
}

TEST_F(PasboxTest, VatRatePromptAnswersTheRateOrNothing)
{
    gParameter = QStringLiteral("Ayırmak İstediğiniz K.D.V. Oranını Giriniz.");
    {
        sabftu w;
        EXPECT_EQ(w.Label1->text(), QStringLiteral("Ayırmak İstediğiniz K.D.V. Oranını Giriniz."));
        EXPECT_EQ(gParameter, QString());
        w.show();
        // 18 is answered as the text "18.00", with two decimals.
        w.xtext1->Value(FieldValue(18.0));
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        EXPECT_EQ(gDialogResult, QStringLiteral("18.00"));
    }
    {
        sabftu w;
        w.show();
        w.xtext1->Value(FieldValue(8.0));
        // Command2 answers nothing even with a rate entered.
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        EXPECT_EQ(gDialogResult, QString());
    }
    {
        gDialogResult = QStringLiteral("önceki");
        sabftu w;
        w.show();
        // Unlike pasbox, closing this prompt writes no answer, so the earlier value stays.
        w.close();
        EXPECT_EQ(gDialogResult, QStringLiteral("önceki"));
    }
}

} // namespace
