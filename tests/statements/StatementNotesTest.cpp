// The statements' notes: the shipped templates copied into the company
// folder for both statements, names that are not plain file names
// refused and not stored, the notes editor saving in code page 1254
// through its controls, closing with Esc, and the notes printed on the
// line printer and on paper.
#include "StatementsFixture.h"

#include "core/IniFiles.h"
#include "platform/Codepage1254.h"
#include "printing/LinePrinterCodec.h"
#include "printing/PrintSettings.h"
#include "printing/PrintTestSupport.h"
#include "printing/prnx.h"
#include "shell/WindowRegistry.h"
#include "statements/StatementNotes.h"
#include "statements/StatementsWindows.h"
#include "statements/dipnotfrm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixture for the notes tests; it adds the print capture, the shipped templates in the program
// folder and helpers that read the company's stored notes names and list the open editors.
class StatementNotesTest : public StatementsTest {
protected:
    void SetUp() override
    {
        StatementsTest::SetUp();
        // The editor windows have to be registered before EditStatementNotes or ShowChildWindow
        // can open a dipnotfrm by name.
        RegisterStatementsWindows();
        // Points the raw print output at capture(). printedLines reads it back, and the tests
        // expect it to be absent when nothing printed.
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
        gPrintTitle = u"BİLANÇO"_s;
        // The line printer test relies on 66-line pages: 132 captured lines are exactly two pages.
        gPrintLinesPerPage = 66;
        // The templates go into the program folder, not the company folder. EditStatementNotes
        // must copy them from there, and removing one from there makes it missing.
        for (const QString &name : {u"bilanco.txt"_s, u"gelir.txt"_s})
            QFile::copy(shipped(name), programDir() + name);
    }
    void TearDown() override
    {
        // Editors left open would otherwise still be listed by LoadedWindows and change editors()
        // counts in the next test.
        resetWindowRegistry();
        qunsetenv("ZIDURARA_RAW_PRINT_FILE");
        StatementsTest::TearDown();
    }

    static QString shipped(const QString &name)
    {
        // ZIDURARA_SOURCE_DIR is a string literal macro, so it joins with "/data/" at compile
        // time.
        return QStringLiteral(ZIDURARA_SOURCE_DIR "/data/") + name;
    }
    QString capture() const { return tempDir() + u"yazici.prn"_s; }
    // The company folder holds firma.ini and the copied or edited notes files.
    QString company() const { return dataDir() + gCompanyCode + u'/'; }
    QString storedName(const StatementNotesKind &kind) const
    {
        // The "(yok)" default tells a missing key apart from any stored name, so the tests can
        // check that nothing was written.
        return ReadIniString(u"Tablolar"_s, kind.iniKey, u"(yok)"_s, company() + u"firma.ini"_s);
    }
    // Filters every loaded window down to notes editors with qobject_cast. Tests flush
    // DeferredDelete events first so that a closed editor is no longer counted.
    static QList<dipnotfrm *> editors()
    {
        QList<dipnotfrm *> out;
        for (QWidget *w : LoadedWindows())
            if (auto *e = qobject_cast<dipnotfrm *>(w))
                out.append(e);
        return out;
    }
    // The lines of the capture without the condensed and bold codes.
    QList<QByteArray> printedLines() const
    {
        QList<QByteArray> lines = rawLines(readBytes(capture()));
        for (QByteArray &l : lines)
            l.replace("\x0F", "").replace("\x1BG", "").replace("\x1BH", "");
        return lines;
    }
};

// Types text key by key, as a Turkish keyboard sends it (QTest's own
// keyClicks knows Latin-1 letters only).
void typeText(QWidget *w, const QString &text)
{
    // The character travels as the event's text with Key_unknown, so the editor inserts it
    // whatever key code it would have had.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// One row per statement kind, so each loop test runs once for each.
struct KindCase {
    const char *label;
    // A function returning the kind, called as c.kind() inside each loop.
    const StatementNotesKind &(*kind)();
    const char *heading; // the template's first line
};

const KindCase kKinds[] = {
    {"balance sheet", &BalanceSheetNotesKind, "BİLANÇO DİPNOTLARI"},
    {"income statement", &IncomeStatementNotesKind, "GELİR TABLOSU DİPNOTLARI"},
};

// Reads the shipped files from the source tree directly, not the copies made in SetUp.
TEST_F(StatementNotesTest, TheShippedTemplatesAreTurkishCodePageTextWithCrLf)
{
    for (const KindCase &c : kKinds) {
        SCOPED_TRACE(c.label);
        const QByteArray bytes = readBytes(shipped(c.kind().templateName));
        ASSERT_FALSE(bytes.isEmpty());
        // "İ" of the heading is the single byte DD of code page 1254.
        QByteArray heading;
        ASSERT_TRUE(cp1254::encode(QString::fromUtf8(c.heading), &heading));
        EXPECT_TRUE(bytes.startsWith(heading + "\r\n"));
        EXPECT_TRUE(bytes.contains('\xDD'));
        // C4 B0 is the UTF-8 form of "İ"; finding it would mean the file is not code page 1254.
        EXPECT_FALSE(bytes.contains("\xC4\xB0")); // not UTF-8
        // Equal counts mean that every LF is part of a CRLF, with no bare LF anywhere.
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    }
}

TEST_F(StatementNotesTest, TheTemplateIsCopiedStoredAndOpenedForBothKinds)
{
    for (const KindCase &c : kKinds) {
        SCOPED_TRACE(c.label);
        const StatementNotesKind &kind = c.kind();
        // A name of blanks only falls back to the template, and the template's name is returned
        // for the box.
        EXPECT_EQ(EditStatementNotes(kind, u"  "_s, nullptr), kind.templateName);
        EXPECT_EQ(readBytes(company() + kind.templateName), readBytes(shipped(kind.templateName)));
        EXPECT_EQ(storedName(kind), kind.templateName);
        ini::Document parameters;
        // The stored name is read a second way, through the parsed parameters, and must agree with
        // the raw ini read.
        ASSERT_EQ(parameters.read(CompanyParametersPath()), ini::ReadResult::Read);
        EXPECT_EQ(StoredNotesName(parameters, kind), kind.templateName);
        const QList<dipnotfrm *> open = editors();
        ASSERT_EQ(open.size(), 1);
        EXPECT_EQ(open[0]->fileName(), kind.templateName);
        // The CRLF file shows in the editor with '\n' line ends and the heading decoded from code
        // page 1254.
        EXPECT_TRUE(open[0]->Text1->toPlainText().startsWith(QString::fromUtf8(c.heading) + u'\n'));
        open[0]->close();
        // close() leaves the deletion to the event loop; flushing it makes editors() empty.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(editors().isEmpty());
    }
    // Checked once after both kinds: no message box appeared at any step.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(StatementNotesTest, AnotherNameIsOpenedAndStoredOnceTheTemplateIsThere)
{
    const StatementNotesKind &kind = BalanceSheetNotesKind();
    // The company lacks the template: it is copied and the box follows it.
    EXPECT_EQ(EditStatementNotes(kind, u"notlar.txt"_s, nullptr), u"bilanco.txt"_s);
    EXPECT_EQ(storedName(kind), u"bilanco.txt"_s);
    // With the template there, the other name is the file edited.
    EXPECT_EQ(EditStatementNotes(kind, u" notlar.txt "_s, nullptr), u"notlar.txt"_s);
    EXPECT_EQ(storedName(kind), u"notlar.txt"_s);
    ASSERT_EQ(editors().size(), 2);
    EXPECT_EQ(editors().last()->fileName(), u"notlar.txt"_s);
    EXPECT_TRUE(editors().last()->Text1->toPlainText().isEmpty()); // a new file
    EXPECT_FALSE(QFile::exists(company() + u"notlar.txt"_s));    // until it is saved
}

TEST_F(StatementNotesTest, AMissingTemplateIsToldAndNothingIsStored)
{
    for (const KindCase &c : kKinds) {
        SCOPED_TRACE(c.label);
        const StatementNotesKind &kind = c.kind();
        // Removing it from the program folder leaves nothing to copy, since the company folder
        // never had it.
        QFile::remove(programDir() + kind.templateName);
        dialogs.clear();
        // An empty name returns an empty name, and the single message carries the kind's own text
        // and the program title.
        EXPECT_EQ(EditStatementNotes(kind, QString(), nullptr), QString());
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].text, kind.missingTemplateText);
        EXPECT_EQ(dialogs.shown()[0].title, u"Tarvena Zidurara"_s);
        EXPECT_EQ(storedName(kind), u"(yok)"_s);
        EXPECT_TRUE(editors().isEmpty());
    }
    EXPECT_EQ(BalanceSheetNotesKind().missingTemplateText, u"Bilanco.txt Dosyası Bulunamadı"_s);
    EXPECT_EQ(IncomeStatementNotesKind().missingTemplateText, u"Gelir.txt Dosyası Bulunamadı"_s);
}

// Covers parent references with either separator, a bare "..", an absolute path, a subfolder and a
// control character.
TEST_F(StatementNotesTest, ANameThatIsNotAPlainFileNameIsRefusedAndNotStored)
{
    const QString outside = dataDir() + u"x.txt"_s;
    writeBytes(outside, "dışarıda\r\n");
    const QString names[] = {u"../x.txt"_s, u"..\\x.txt"_s, u".."_s, u"/etc/passwd"_s,
                             u"alt/x.txt"_s, u"x\tt.txt"_s};
    for (const KindCase &c : kKinds) {
        const StatementNotesKind &kind = c.kind();
        // The template name is stored first, so the check below can show that a refused name does
        // not replace it.
        ASSERT_TRUE(WriteIniString(u"Tablolar"_s, kind.iniKey, company() + u"firma.ini"_s,
                                   kind.templateName));
        for (const QString &name : names) {
            SCOPED_TRACE(std::string(c.label) + " " + name.toStdString());
            dialogs.clear();
            // The refused name is returned unchanged, so the caller's box keeps what was typed.
            EXPECT_EQ(EditStatementNotes(kind, name, nullptr), name);
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_TRUE(dialogs.shown()[0].text.startsWith(u"Geçersiz Dipnot Dosyası Adı: "_s + name));
            EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
            EXPECT_EQ(storedName(kind), kind.templateName); // the stored name stays
            EXPECT_TRUE(editors().isEmpty());
            // Nothing was copied, and such a name is never offered for printing.
            EXPECT_FALSE(QFile::exists(company() + kind.templateName));
            EXPECT_FALSE(StatementNotesFileFound(name));
        }
    }
    // The file one level above the company folder is untouched by all twelve attempts.
    EXPECT_EQ(readBytes(outside), QByteArray("dışarıda\r\n"));
    // The editor refuses such a name too, when it is asked to open one.
    ShowChildWindow(u"dipnotfrm"_s, nullptr, u"../x.txt"_s);
    ASSERT_EQ(editors().size(), 1);
    EXPECT_FALSE(editors()[0]->Command1->isEnabled());
    EXPECT_TRUE(editors()[0]->Text1->isReadOnly());
    EXPECT_TRUE(editors()[0]->Text1->toPlainText().isEmpty());
}

TEST_F(StatementNotesTest, TheEditorSavesTheFileWholeInCodePage1254ThroughItsControls)
{
    ASSERT_EQ(EditStatementNotes(BalanceSheetNotesKind(), QString(), nullptr), u"bilanco.txt"_s);
    QPointer<dipnotfrm> w = editors().value(0);
    ASSERT_TRUE(w);
    // The Ctrl+S shortcut below is delivered to the active window, so the editor is made active.
    QApplication::setActiveWindow(w);
    const QByteArray before = readBytes(company() + u"bilanco.txt"_s);

    w->Text1->setFocus();
    // Ctrl+End moves the cursor to the end, so the typed text follows the template's last line.
    QTest::keyClick(w->Text1, Qt::Key_End, Qt::ControlModifier);
    typeText(w->Text1, u"Kasa sayımı: ĞÜŞİÖÇ ğüşıöç"_s);
    // This line break is written as CRLF, as the expected bytes below show.
    QTest::keyClick(w->Text1, Qt::Key_Return);
    QTest::keyClicks(w->Text1, u"Son"_s);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QByteArray added;
    ASSERT_TRUE(cp1254::encode(u"Kasa sayımı: ĞÜŞİÖÇ ğüşıöç\r\nSon"_s, &added));
    // The whole file is rewritten: the template bytes come back unchanged with the new text after
    // them.
    EXPECT_EQ(readBytes(company() + u"bilanco.txt"_s), before + added);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();

    // Ctrl+S saves too.
    QTest::keyClick(w->Text1, Qt::Key_Backspace);
    QTest::keyClick(w->Text1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readBytes(company() + u"bilanco.txt"_s), before + added.chopped(1));

    // A character the code page cannot hold is told; the file stays.
    typeText(w->Text1, u"→"_s);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              u"Dipnotta Türkçe kod sayfasında bulunmayan bir karakter var: →\nDipnot Kaydedilmedi."_s);
    EXPECT_EQ(readBytes(company() + u"bilanco.txt"_s), before + added.chopped(1));

    // Esc with unsaved changes asks; Cancel keeps the window, No closes it
    // and leaves the file as last saved.
    dialogs.clear();
    // The next question is answered Cancel; the editor stays open with its unsaved "→".
    dialogs.answer(vbCancel);
    QTest::keyClick(w->Text1, Qt::Key_Escape);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, u"Dipnottaki Değişiklikler Kaydedilsin mi ?"_s);
    EXPECT_TRUE(w && w->isVisible());
    // No closes the editor and discards the "→", so the file keeps the last saved bytes.
    dialogs.answer(vbNo);
    QTest::keyClick(w->Text1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_EQ(readBytes(company() + u"bilanco.txt"_s), before + added.chopped(1));
}

TEST_F(StatementNotesTest, EscClosesAnUnchangedEditorWithoutAQuestionAndYesSaves)
{
    ASSERT_EQ(EditStatementNotes(IncomeStatementNotesKind(), QString(), nullptr), u"gelir.txt"_s);
    QPointer<dipnotfrm> w = editors().value(0);
    ASSERT_TRUE(w);
    // With nothing changed, Esc closes at once and asks nothing.
    QTest::keyClick(w->Text1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    ASSERT_EQ(EditStatementNotes(IncomeStatementNotesKind(), u"gelir.txt"_s, nullptr), u"gelir.txt"_s);
    w = editors().value(0);
    ASSERT_TRUE(w);
    // Selecting all first makes the typed text replace the whole template.
    w->Text1->selectAll();
    typeText(w->Text1, u"Yalnız bu"_s);
    dialogs.answer(vbYes);
    QTest::keyClick(w->Text1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    // Yes saves before closing: ı is the single byte FD, and no trailing CRLF is added.
    EXPECT_EQ(readBytes(company() + u"gelir.txt"_s), QByteArray("Yaln\xFDz bu"));
}

TEST_F(StatementNotesTest, TheNotesPrintOnTheLinePrinterPageByPage)
{
    // 70 lines: 59 on the first page (a blank line, then up to line 60),
    // 11 on the second; each page filled to 66 lines.
    QByteArray file;
    for (int i = 1; i <= 70; ++i)
        file += "Not satiri " + QByteArray::number(i) + (i == 3 ? "\tsekme" : "") + "\r\n";
    writeBytes(company() + u"notlar.txt"_s, file);
    // The leading blank is trimmed before the lookup; a nonempty file in the company folder is
    // offered.
    ASSERT_TRUE(StatementNotesFileFound(u" notlar.txt"_s));
    gPrintOrientation = 2;

    // No to the print question prints nothing, and the orientation set above stays 2.
    dialogs.answer(vbNo);
    prnx prnx3;
    // With 2 the output goes to the raw capture; with 1, as in the paper test, a PDF is made.
    PrintStatementNotes(BalanceSheetNotesKind(), u"notlar.txt"_s, prnx3, 2);
    EXPECT_FALSE(QFile::exists(capture()));
    EXPECT_EQ(gPrintOrientation, 2);

    dialogs.answer(vbYes);
    PrintStatementNotes(BalanceSheetNotesKind(), u"notlar.txt"_s, prnx3, 2);
    // The dialogs are not cleared between the two runs, so the second question is at index 1.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[1].text, u"Dipnot Yazdırılsın mı ?"_s);
    EXPECT_EQ(dialogs.shown()[1].title, u"Tarvena"_s);
    EXPECT_EQ(dialogs.shown()[1].icon, vbQuestion);
    // Printing set the orientation to 1 from the 2 given above.
    EXPECT_EQ(gPrintOrientation, 1);
    const QList<QByteArray> lines = printedLines();
    // 132 lines are two pages of 66, the second padded out with blank lines.
    ASSERT_EQ(lines.size(), 132);
    auto textLine = [](int n) {
        QByteArray t = "Not satiri " + QByteArray::number(n) + (n == 3 ? "    sekme" : "");
        // Each text line is padded with spaces to 130 columns.
        return t.leftJustified(130, ' ');
    };
    // Each page opens with a line holding one space, here index 0 and again at 66.
    EXPECT_EQ(lines[0], QByteArray(" "));
    for (int i = 1; i <= 59; ++i)
        EXPECT_EQ(lines[i], textLine(i)) << i;
    for (int i = 60; i < 66; ++i)
        EXPECT_TRUE(lines[i].trimmed().isEmpty()) << i;
    EXPECT_EQ(lines[66], QByteArray(" "));
    for (int i = 60; i <= 70; ++i)
        EXPECT_EQ(lines[67 + i - 60], textLine(i)) << i;
    for (int i = 78; i < 132; ++i)
        EXPECT_TRUE(lines[i].trimmed().isEmpty()) << i;
    // One line in the jobs file: both pages went out as a single print job.
    EXPECT_EQ(readBytes(capture() + u".jobs"_s).count('\n'), 1);
}

TEST_F(StatementNotesTest, NotesThatCannotBeReadAreToldAndNothingPrints)
{
    dialogs.answer(vbYes);
    prnx prnx3;
    // Yes is answered, so the failure shows as a second message after the question.
    PrintStatementNotes(IncomeStatementNotesKind(), u"yok.txt"_s, prnx3, 2);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[1].text, u"Dipnot Yazdırılamıyor."_s);
    EXPECT_EQ(dialogs.shown()[1].icon, vbExclamation);
    EXPECT_FALSE(QFile::exists(capture()));
    EXPECT_FALSE(StatementNotesFileFound(u"yok.txt"_s));
    writeBytes(company() + u"bos.txt"_s, QByteArray());
    // A file that exists but holds no bytes is treated like a missing one.
    EXPECT_FALSE(StatementNotesFileFound(u"bos.txt"_s)); // an empty file is not offered
    EXPECT_FALSE(StatementNotesFileFound(u"  "_s));
}

TEST_F(StatementNotesTest, TheNotesPrintOnPaper)
{
    // pdftotext turns the PDF back into text for the checks below.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF cannot be read back";
    // DD is "İ" in code page 1254; the PDF must show it decoded.
    writeBytes(company() + u"gelir.txt"_s, "GEL\xDDR NOTLARI\r\n1. Amortisman: 1,250.00\r\n");
    dialogs.answer(vbYes);
    prnx prnx2;
    PrintStatementNotes(IncomeStatementNotesKind(), u"gelir.txt"_s, prnx2, 1);
    // The PDF is saved under the user's Documents, named after the income statement notes heading.
    const QString pdf = homeDir() + u"Documents/GELİR TABLOSU DİPNOTLARI.pdf"_s;
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs.texts().join(u'|').toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"GELİR NOTLARI"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"1. Amortisman: 1,250.00"_s)) << text.toStdString();
    // pdftotext ends every page with a form feed, so one means both lines fit on one page.
    EXPECT_EQ(text.count(u'\f'), 1);
}

} // namespace
