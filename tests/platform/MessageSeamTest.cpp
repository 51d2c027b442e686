// The message seam: what MsgBox and InputBox show and answer, through the
// scripted responder and through the real Qt dialogs.
#include "platform/MessageSeam.h"

#include "support/ZTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class MessageSeamTest : public ZTest {};

TEST_F(MessageSeamTest, RecordsWhatWasShownAndAnswersFromTheScript)
{
    dialogs.answer(vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("Silinsin mi?"), vbYesNo | vbQuestion, QStringLiteral("Tarvena")),
              vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("Kaydedildi."), vbInformation), vbOK);
    ASSERT_EQ(dialogs.shown().size(), 2);
    const ShownMessage &q = dialogs.shown()[0];
    EXPECT_EQ(q.text, QStringLiteral("Silinsin mi?"));
    EXPECT_EQ(q.title, QStringLiteral("Tarvena"));
    EXPECT_EQ(q.buttons, vbYesNo);
    EXPECT_EQ(q.icon, vbQuestion);
    EXPECT_EQ(dialogs.shown()[1].title, QStringLiteral("Tarvena Zidurara"));
    EXPECT_EQ(dialogs.shown()[1].icon, vbInformation);
}

TEST_F(MessageSeamTest, UnscriptedBoxesTakeTheDefaultButtonOrCancel)
{
    struct Case {
        int style, answer;
    } cases[] = {
        {vbOKOnly, vbOK},
        {vbOKCancel, vbOK},
        {vbYesNo, vbYes},
        {vbYesNo | vbDefaultButton2, vbNo},
        {vbYesNoCancel | vbDefaultButton3, vbCancel},
        {vbRetryCancel | vbCritical, vbRetry},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MsgBox(QStringLiteral("x"), c.style), c.answer) << c.style;

    bool accepted = true;
    EXPECT_EQ(InputBox(QStringLiteral("Ad?"), QString(), QStringLiteral("öneri"), &accepted),
              QString());
    EXPECT_FALSE(accepted);
    dialogs.answerInput(QStringLiteral("ALİ"));
    EXPECT_EQ(InputBox(QStringLiteral("Ad?"), QString(), QString(), &accepted), QStringLiteral("ALİ"));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(dialogs.shown()[6].defaultText, QStringLiteral("öneri"));
    EXPECT_EQ(dialogs.shown()[6].kind, ShownMessage::Input);
}

// The real dialogs: a click on the button captioned "Hayır" answers vbNo,
// and OK in the input box gives the text typed.
TEST_F(MessageSeamTest, QtDialogsAnswerTheButtonClicked)
{
    setDialogResponder(nullptr);
    QString seenTitle, seenText;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenTitle = box->windowTitle();
        seenText = box->text();
        for (QAbstractButton *b : box->buttons())
            if (b->text() == QStringLiteral("Hayır"))
                QTest::mouseClick(b, Qt::LeftButton);
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Devam?"), vbYesNo | vbQuestion), vbNo);
    EXPECT_EQ(seenTitle, QStringLiteral("Tarvena Zidurara"));
    EXPECT_EQ(seenText, QStringLiteral("Devam?"));

    QTimer::singleShot(0, [&] {
        QWidget *dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        auto *edit = dlg->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("yeni"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    bool accepted = false;
    EXPECT_EQ(InputBox(QStringLiteral("Ad?"), QString(), QStringLiteral("eski"), &accepted),
              QStringLiteral("yeni"));
    EXPECT_TRUE(accepted);
}

// A message shown while no window has the activation yet (the login
// window just shown) opens over that window, not at the screen's corner,
// and a short message leaves the box wide enough for its whole caption.
TEST_F(MessageSeamTest, AMessageBeforeAnyActivationOpensOverTheShownWindowWithItsWholeCaption)
{
    setDialogResponder(nullptr);
    QWidget login(nullptr, Qt::FramelessWindowHint);
    login.setAttribute(Qt::WA_ShowWithoutActivating);
    login.setGeometry(300, 200, 400, 300);
    login.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
    // As under a window manager that gives a frameless tool window no
    // activation.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    const QString title = QStringLiteral("Tarvena Zidurara Giriş Kontrolü");
    QWidget *parent = nullptr;
    int width = 0;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        parent = box->parentWidget();
        width = box->width();
        box->buttons().value(0)->click();
    });
    MsgBox(QStringLiteral("Ara"), vbOKOnly, title);
    EXPECT_EQ(parent, &login);
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 100);
}
