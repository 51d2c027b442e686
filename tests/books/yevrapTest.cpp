// The book window: opened anew for every book, closed by Esc, the start
// page following the selected line, the zebra box, the two print buttons
// with their question, and pictures of a journal and a ledger.
#include "BookFixture.h"

#include "core/CompanyParameters.h"

#include "books/BookOptions.h"
#include "books/BookSelection.h"
#include "books/BooksWindows.h"
#include "books/yevrap.h"
#include "books/ykoniz.h"
#include "controls/xtext.h"
#include "printing/PrintTestSupport.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "shell/Startup.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <map>

using namespace Qt::StringLiterals;

namespace {

class YevrapTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
        gPrintLinesPerPage = 22;
        gPrintRawMode = true;
        gPrintCompanyOn = true;
        gPrintPageNumberOn = true;
        gCompanyTitle = u"DEMİR TİCARET A.Ş."_s;
        // The button pictures come from the shipped theme folder.
        gThemeFolder = u"image/soft/"_s;
        FillProgramFolder(QStringLiteral(ZIDURARA_BIN_DIR "/"), programDir());
        RegisterBooksWindows();
    }
    void TearDown() override
    {
        resetWindowRegistry();
        BookTest::TearDown();
    }
    QString capture() const { return tempDir() + u"yazici.prn"_s; }

    yevrap *open()
    {
        auto *w = qobject_cast<yevrap *>(ShowChildWindow(u"yevrap"_s, nullptr, QString()));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The journal built into the window as its option window does it.
    static void buildJournalInto(yevrap *w, bool grup = true)
    {
        ykoniz *v = w->ykoniz1;
        ASSERT_TRUE(v->YevmiyeRapor(false, grup, false));
        for (const FixtureLine &l : vouchers()) {
            v->yevYno(l.yno);
            v->yevFtip(l.type);
            v->yevFisNo(l.fisno);
            v->yevKod(l.kod);
            v->yevTar(l.date);
            v->yevAck(l.ack);
            v->yevBrc(l.debit ? l.amount : Currency());
            v->yevAla(l.debit ? Currency() : l.amount);
            v->YevmiyeEkle(l.before);
        }
        v->yevmiyeBitti();
        w->Label1[1]->setText(QString::number(v->sayfa()));
        w->xtext1[0]->Value(FieldValue(int32_t(1)));
        v->ShowGosteri();
    }
    static void buildLedgerInto(yevrap *w)
    {
        ykoniz *v = w->ykoniz1;
        ASSERT_TRUE(v->KebirRapor(true, false, false));
        for (const FixtureLine &l : ledgerOrder(vouchers())) {
            v->KebTar(l.date);
            v->KebFis(l.fisno);
            v->KebYno(l.yno);
            v->KebAck(l.ack);
            v->KebKod(l.kod);
            v->KebBrc(l.debit ? l.amount : Currency());
            v->KebAla(l.debit ? Currency() : l.amount);
            v->KebirEkle(l.before);
        }
        v->KebirBitti();
        w->setWindowTitle(u"Kebir Defteri"_s);
        w->Label1[1]->setText(QString::number(v->sayfa()));
        w->xtext1[0]->Value(FieldValue(int32_t(1)));
        v->ShowGosteri();
    }
    static void clickRow(ykoniz *v, int row)
    {
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                          QPoint(50, row * v->rowHeight() + v->rowHeight() / 2));
    }
    // The first line of page on the view's top row, selected.
    static void selectPage(yevrap *w, int32_t page)
    {
        ykoniz *v = w->ykoniz1;
        for (int32_t no = 1; no <= v->ListCount(); ++no)
            if (v->Sayfasi(no) == page) {
                v->dik->setValue(no - 1);
                clickRow(v, 0);
                return;
            }
        ADD_FAILURE() << "no page " << page;
    }
    QList<QByteArray> printedLines() const
    {
        QList<QByteArray> lines = rawLines(readBytes(capture()));
        for (QByteArray &l : lines)
            l.replace("\x0F", "").replace("\x1BG", "").replace("\x1BH", "");
        return lines;
    }
    // The first page printed, by its head line.
    QByteArray firstPrintedPage() const
    {
        const QList<QByteArray> lines = printedLines();
        return lines.size() > 2 ? lines[2].right(4) : QByteArray();
    }
};

TEST_F(YevrapTest, EveryOpeningIsANewWindowAndEscClosesIt)
{
    QPointer<yevrap> a = open();
    QPointer<yevrap> b = open();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.data(), b.data());
    EXPECT_EQ(a->windowTitle(), u"Yevmiye (Günlük)  Defter"_s);
    EXPECT_TRUE(a->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(a->Label1[0]->text(), u"Toplam Sayfa :"_s);
    EXPECT_EQ(a->Label1[1]->text(), u"0"_s);
    EXPECT_EQ(a->Label1[2]->text(), u"Başlangıç Sayfa :"_s);
    EXPECT_EQ(a->CommandButton1->text(), u" Tümünü Yaz"_s);
    EXPECT_EQ(a->CommandButton2->text(), u" Sayfadan Yaz"_s);
    EXPECT_EQ(a->Check1->text(), u"Zebra Liste"_s);
    EXPECT_FALSE(a->Check1->isChecked());
    EXPECT_EQ(LoadedWindows().size(), 2);

    for (QPointer<yevrap> w : {a, b}) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(w && w->isVisible());
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(YevrapTest, TheStartPageFollowsTheSelectedLineAndTheZebraBoxShades)
{
    yevrap *w = open();
    buildJournalInto(w);
    ASSERT_GE(w->ykoniz1->sayfa(), 4);
    EXPECT_EQ(w->xtext1[0]->Text(), u"1"_s);
    selectPage(w, 3);
    EXPECT_EQ(w->xtext1[0]->Text(), u"3"_s);
    selectPage(w, 4);
    EXPECT_EQ(w->xtext1[0]->Text(), u"4"_s);

    w->ykoniz1->dik->setValue(0);
    clickRow(w->ykoniz1, 5);
    // The colour most pixels of a row have.
    auto rowColour = [w](int row) {
        const QImage img = w->ykoniz1->viewport()->grab().toImage();
        std::map<QRgb, int> counts;
        const int h = w->ykoniz1->rowHeight();
        for (int y = row * h; y < (row + 1) * h; ++y)
            for (int x = 0; x < img.width(); ++x)
                ++counts[img.pixel(x, y) & 0xFFFFFF];
        return std::max_element(counts.begin(), counts.end(), [](auto &a, auto &b) {
                   return a.second < b.second;
               })->first;
    };
    EXPECT_EQ(rowColour(1), 0xFFFFFFu);
    QTest::mouseClick(w->Check1, Qt::LeftButton, {}, QPoint(5, w->Check1->height() / 2));
    EXPECT_TRUE(w->Check1->isChecked());
    EXPECT_EQ(rowColour(1), 0xE8E8E8u); // line 2
    EXPECT_EQ(rowColour(2), 0xFFFFFFu); // line 3
}

TEST_F(YevrapTest, ThePrintButtonsAskFirstAndPrintTheirPages)
{
    yevrap *w = open();
    buildJournalInto(w);
    const int32_t pages = w->ykoniz1->sayfa();
    selectPage(w, 3);

    // Cancel: nothing printed, the start page kept.
    dialogs.answer(vbCancel);
    QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
    dialogs.answer(vbCancel);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(capture()));
    EXPECT_EQ(w->xtext1[0]->Text(), u"3"_s);
    ASSERT_EQ(dialogs.shown().size(), 2);
    for (const ShownMessage &m : dialogs.shown()) {
        EXPECT_EQ(m.text, u"Defteri Yazıcıya Yazdırmak İstiyormusunuz ??"_s);
        EXPECT_EQ(m.title, u"Tarvena Zidurara"_s);
        EXPECT_EQ(m.icon, int(vbQuestion));
        EXPECT_EQ(m.buttons, int(vbOKCancel));
    }

    // " Sayfadan Yaz": pages 3 to the end.
    dialogs.answer(vbOK);
    QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
    EXPECT_EQ(firstPrintedPage(), "0003");
    EXPECT_EQ(printedLines().size(), (pages - 2) * 22);
    EXPECT_TRUE(w->Picture1->isEnabled());

    // " Tümünü Yaz": the whole book, and the start page back to 1.
    QFile::remove(capture());
    dialogs.answer(vbOK);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(firstPrintedPage(), "0001");
    EXPECT_EQ(printedLines().size(), pages * 22);
    EXPECT_EQ(w->xtext1[0]->Text(), u"1"_s);
    EXPECT_EQ(dialogs.shown().size(), 4);
}

TEST_F(YevrapTest, TheJournalInDosModeWithoutAPrinterBecomesAPdfAndKeepsItsPages)
{
    qunsetenv("ZIDURARA_RAW_PRINT_FILE"); // no line printer installed
    gPrintTitle = u"YEVMİYE DEFTERİ"_s;
    yevrap *w = open();
    buildJournalInto(w);
    const int32_t pages = w->ykoniz1->sayfa();
    const int32_t lines = w->ykoniz1->ListCount();
    ASSERT_GE(pages, 4);

    const QString documents = homeDir() + u"Documents/"_s;
    for (const QString &name : {u"YEVMİYE DEFTERİ.pdf"_s, u"YEVMİYE DEFTERİ (2).pdf"_s}) {
        dialogs.answer(vbOK);
        QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
        EXPECT_TRUE(w->Picture1->isEnabled());
        const QString path = documents + name;
        ASSERT_GE(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.shown().last().text,
                  u"Yüklü yazıcı olmadığından çıktı PDF dosyası olarak kaydedildi:\n"_s + path);
        EXPECT_EQ(dialogs.shown().last().icon, int(vbInformation));
        const QString text = pdfText(path);
        // One PDF page for each page of the book, its lines as printed.
        EXPECT_EQ(text.count(u'\f'), pages) << text.toStdString();
        EXPECT_TRUE(text.contains(u"DEMİR TİCARET A.Ş."_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"0001"_s));
        EXPECT_TRUE(text.contains(u"%1"_s.arg(pages, 4, 10, QChar(u'0'))));
        for (const FixtureLine &l : vouchers()) {
            if (!l.before && !l.ack.isEmpty()) {
                EXPECT_TRUE(text.contains(l.ack)) << l.ack.toStdString();
            }
        }
        // The book is still there to print again.
        EXPECT_EQ(w->ykoniz1->sayfa(), pages);
        EXPECT_EQ(w->ykoniz1->ListCount(), lines);
        dialogs.clear();
    }
    EXPECT_FALSE(QFileInfo::exists(capture()));
}

// A book window maximized on the desktop beside its options window stays
// as it was after a print whose message the user closes with Esc: the
// print does not hand the focus, and with it the desktop, to the options
// window. And the book window's own size is its designed one, not a title
// bar, should it be restored.
TEST_F(YevrapTest, APrintLeavesTheMaximizedBookWindowAsItWas)
{
    qunsetenv("ZIDURARA_RAW_PRINT_FILE"); // no printer: a PDF and its message
    gPrintTitle = u"YEVMİYE DEFTERİ"_s;
    QWidget main;
    auto *desktop = new QMdiArea(&main);
    (new QVBoxLayout(&main))->addWidget(desktop);
    main.resize(1200, 900);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // As the options window opens the book window and builds it.
    QWidget *options = ShowChildWindow(u"ydefter"_s, &main, QString());
    ASSERT_NE(options, nullptr);
    auto *w = qobject_cast<yevrap *>(ShowChildWindow(u"yevrap"_s, &main, QString()));
    ASSERT_NE(w, nullptr);
    buildJournalInto(w);
    ASSERT_TRUE(FinishBookWindow(w, SelectionResult::Done));
    auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isMaximized());
    ASSERT_EQ(desktop->activeSubWindow(), frame);
    const QRect before = frame->geometry();

    // The real message boxes: OK to the question, Esc to the PDF's message.
    setDialogResponder(nullptr);
    int boxes = 0;
    onNextModal([&boxes](QWidget *question) {
        ++boxes;
        QTest::keyClick(question, Qt::Key_Return);
        onNextModal([&boxes](QWidget *message) {
            ++boxes;
            QTest::keyClick(message, Qt::Key_Escape);
        });
    });
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    setDialogResponder(&dialogs);
    EXPECT_EQ(boxes, 2);
    EXPECT_TRUE(QFileInfo::exists(homeDir() + u"Documents/YEVMİYE DEFTERİ.pdf"_s));
    // The main window active again, as the window manager makes it when
    // the message closes.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QApplication::processEvents();

    EXPECT_EQ(desktop->activeSubWindow(), frame);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->geometry(), before);
    EXPECT_FALSE(options->parentWidget()->isMaximized());
    EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget()));

    // Restored, it takes its designed size.
    frame->showNormal();
    EXPECT_EQ(w->size(), QSize(792, 533));
}

TEST_F(YevrapTest, Pictures)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    for (const char *kind : {"journal", "ledger"}) {
        yevrap *w = open();
        if (QByteArrayView(kind) == "journal")
            buildJournalInto(w);
        else
            buildLedgerInto(w);
        w->Check1->setChecked(true);
        w->resize(1100, 700);
        w->ykoniz1->dik->setValue(10);
        clickRow(w->ykoniz1, 4);
        ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-yevrap-%1.png"_s.arg(
                                                              QString::fromLatin1(kind))));
        w->close();
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
