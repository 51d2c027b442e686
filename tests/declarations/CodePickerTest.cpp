// The tax-office and country pickers: the code list read from files in
// code page 1254 and in UTF-8 (items outside the list, missing values,
// blanks, commas, entities and Turkish letters; countries sorted; a
// missing or broken file), and the windows' answers by Enter, Esc and the
// close box, the search box and type-ahead, the account editor's country
// button, and pictures.
#include "declarations/CodeList.h"
#include "declarations/CodePickers.h"

#include "DeclarationFixture.h"

#include "accounts/hplnfrm.h"
#include "controls/dclist.h"
#include "controls/xtext.h"
#include "declarations/DeclarationParameters.h"
#include "platform/Codepage1254.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QPointer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The code list with the encoding declared as given.
QString codeList(const QString &encoding)
{
    // The list mixes entries the reader must skip with ones it must read. An office and a country
    // outside their sections (DIŞARIDA) and a bare VDKOD are skipped. Upper-case tags are read,
    // spaces around a name are kept, &amp; is decoded, and a country with no ad gets an empty
    // name.
    return u"<?xml version=\"1.0\" encoding=\""_s + encoding + u"\"?>\n"
        "<kodlar>\n"
        "  <vergiDairesi><vdAd>DIŞARIDA</vdAd><vdKod>999999</vdKod></vergiDairesi>\n"
        "  <otomasyonluVergiDaireleri>\n"
        "    <vergiDairesi>\n"
        "      <vdAd>KADIKÖY</vdAd>\n"
        "      <vdIl>İSTANBUL</vdIl>\n"
        "      <vdKod>034251</vdKod>\n"
        "    </vergiDairesi>\n"
        "    <VDKOD>123456</VDKOD>\n"
        "    <VERGIDAIRESI>\n"
        "      <VDAD> ERENKÖY, MERKEZ </VDAD>\n"
        "      <VDKOD>034252</VDKOD>\n"
        "    </VERGIDAIRESI>\n"
        "    <vergiDairesi><vdAd>A&amp;B ĞÜŞİÖÇğüşıöç</vdAd><vdIl>ANKARA</vdIl>"
        "<vdKod>006260</vdKod></vergiDairesi>\n"
        "  </otomasyonluVergiDaireleri>\n"
        "  <ulkeKodlari>\n"
        "    <ulke><kod>052</kod><ad>TÜRKİYE</ad></ulke>\n"
        "    <ulke><kod>001</kod><ad>FRANSA</ad></ulke>\n"
        "    <ulke><kod>004</kod></ulke>\n"
        "  </ulkeKodlari>\n"
        "  <ulke><kod>999</kod><ad>DIŞARIDA</ad></ulke>\n"
        "</kodlar>\n"_s;
}

// Fails the test, though not at once, if the text holds a character that code page 1254 cannot
// encode.
QByteArray inCodepage1254(const QString &text)
{
    QByteArray bytes;
    EXPECT_TRUE(cp1254::encode(text, &bytes));
    return bytes;
}

// Fixture that reads kodlar.xml from the test's temp directory straight through ReadCodeList,
// without any window.
class CodeListTest : public DeclarationTest {
protected:
    QString path() const { return tempDir() + u"kodlar.xml"_s; }
    // Returns the rows even when reading fails, so a test can check what was kept. ok, when given,
    // receives ReadCodeList's result.
    std::vector<QStringList> read(CodeListKind kind, bool *ok = nullptr)
    {
        std::vector<QStringList> rows;
        const bool r = ReadCodeList(path(), kind, rows);
        if (ok)
            *ok = r;
        return rows;
    }
};

TEST_F(CodeListTest, BothEncodingsReadTheSameRows)
{
    const struct {
        const char *what;
        QByteArray bytes;
    } files[] = {
        {"code page 1254 declared ISO-8859-9", inCodepage1254(codeList(u"ISO-8859-9"_s))},
        {"code page 1254 declared windows-1254", inCodepage1254(codeList(u"windows-1254"_s))},
        {"UTF-8", codeList(u"UTF-8"_s).toUtf8()},
    };
    // Offices come in file order with the fields name, province, code; a missing province is an
    // empty string.
    const std::vector<QStringList> offices = {
        {u"KADIKÖY"_s, u"İSTANBUL"_s, u"034251"_s},
        {u" ERENKÖY, MERKEZ "_s, QString(), u"034252"_s},
        {u"A&B ĞÜŞİÖÇğüşıöç"_s, u"ANKARA"_s, u"006260"_s},
    };
    // Countries are ordered by code although the file lists 052 before 001, each row holding code
    // and name.
    const std::vector<QStringList> countries = {
        {u"001"_s, u"FRANSA"_s}, {u"004"_s, QString()}, {u"052"_s, u"TÜRKİYE"_s}};
    // The same text in both encodings must give the same rows, so the bytes are decoded by the
    // encoding the file declares.
    for (const auto &f : files) {
        SCOPED_TRACE(f.what);
        writeBytes(path(), f.bytes);
        bool ok = false;
        EXPECT_EQ(read(CodeListKind::TaxOffices, &ok), offices);
        EXPECT_TRUE(ok);
        EXPECT_EQ(read(CodeListKind::Countries, &ok), countries);
        EXPECT_TRUE(ok);
    }
}

// A missing file gives no rows and false.
TEST_F(CodeListTest, AMissingOrBrokenFileIsAFailureKeepingTheRowsReadBefore)
{
    bool ok = true;
    EXPECT_TRUE(read(CodeListKind::TaxOffices, &ok).empty());
    EXPECT_FALSE(ok);

    // The copy is cut just before the A&B office and an unterminated element is appended. Reading
    // then reports failure yet returns the two offices parsed before the break, the second of
    // which is ERENKÖY with code 034252.
    QByteArray cut = codeList(u"UTF-8"_s).toUtf8();
    cut.truncate(cut.indexOf("<vergiDairesi><vdAd>A&amp;B"));
    writeBytes(path(), cut + "<vergiDairesi><vdAd>KIRIK</vd");
    const auto rows = read(CodeListKind::TaxOffices, &ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][2], u"034252"_s);
}

class PickerTest : public DeclarationTest {
protected:
    // The pickers look for kodlar.xml in the default folder, which must exist before writeList can
    // write there.
    void SetUp() override
    {
        DeclarationTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(defaultFolder()));
    }
    void writeList(const QString &offices, const QString &countries)
    {
        // Wraps the given office and country elements in a file encoded in code page 1254 that
        // declares ISO-8859-9, the form the picker reads.
        writeBytes(defaultFolder() + u"kodlar.xml"_s,
                   inCodepage1254(u"<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\n<kodlar>\n"
                                  "<otomasyonluVergiDaireleri>\n"_s
                                  + offices + u"</otomasyonluVergiDaireleri>\n<ulkeKodlari>\n"_s
                                  + countries + u"</ulkeKodlari>\n</kodlar>\n"_s));
    }
    void writeStandardList()
    {
        QString offices, countries;
        // Five offices already in alphabetical order, each with the province "İL", so file order
        // and name order match for the type-ahead test.
        const char16_t *o[][2] = {{u"ADANA", u"001201"},     {u"BAKIRKÖY", u"034201"},
                                  {u"KADIKÖY", u"034251"},   {u"KARŞIYAKA", u"035201"},
                                  {u"ZEYTİNBURNU", u"034270"}};
        for (const auto &r : o)
            offices += u"<vergiDairesi><vdAd>"_s + QString::fromUtf16(r[0])
                       + u"</vdAd><vdIl>İL</vdIl><vdKod>"_s + QString::fromUtf16(r[1])
                       + u"</vdKod></vergiDairesi>\n"_s;
        // Countries written out of code order (052, 001, 004, 400) so that the picker's sort by
        // code is visible.
        const char16_t *c[][2] = {{u"052", u"TÜRKİYE"}, {u"001", u"FRANSA"}, {u"004", u"ALMANYA"},
                                  {u"400", u"ABD"}};
        for (const auto &r : c)
            countries += u"<ulke><kod>"_s + QString::fromUtf16(r[0]) + u"</kod><ad>"_s
                         + QString::fromUtf16(r[1]) + u"</ad></ulke>\n"_s;
        writeList(offices, countries);
    }
    // Opens the picker through the registry with both results set, runs
    // driver in it, and answers "result|name" as it left them.
    QString pick(const QString &name, std::function<void(CodePicker *)> driver)
    {
        // Both results are preset to non-empty values. The checks inside the driver prove that the
        // picker clears them on opening, and what is returned is only what the picker set.
        gDialogResult = u"önceki"_s;
        gDialogResultName = u"önceki ad"_s;
        // The handler runs once the modal picker is showing. The returned timer is deleted after
        // the picker returns; the QPointer makes that a no-op if the timer is already gone.
        QPointer<QTimer> watch = onNextModal([driver](QWidget *w) {
            auto *p = qobject_cast<CodePicker *>(w);
            EXPECT_EQ(gDialogResult, QString());
            EXPECT_EQ(gDialogResultName, QString());
            driver(p);
        });
        // Opens the window registered under name, e.g. "beyparg" or "ulkefrm", and returns only
        // after the driver has closed it.
        EXPECT_TRUE(ShowModalWindow(name, nullptr));
        delete watch.data();
        return gDialogResult + u'|' + gDialogResultName;
    }
    // The caption of column c in every list row, top to bottom, as text.
    static QStringList column(dclist *list, int c)
    {
        QStringList out;
        for (int16_t r = 0; r < list->ListCount(); ++r)
            out.append(list->Caption(r, int16_t(c)).toText());
        return out;
    }
    static QLineEdit *searchBox(CodePicker *p) { return p->xtext1->Text1(); }
    // Enter in the search box: the focus goes to the list.
    static QWidget *toList(CodePicker *p)
    {
        QTest::keyClick(searchBox(p), Qt::Key_Return);
        return QApplication::focusWidget();
    }
};

// Only Enter on the list answers. Tax offices give code and name; countries give the code and
// leave the name empty. Esc on the list and the close box give "|". Esc in the search box leaves
// the picker open.
TEST_F(PickerTest, EveryWayOutAnswersAsItsKeySays)
{
    writeStandardList();
    const struct {
        const char *what;
        const char *window;
        std::function<void(CodePicker *)> act;
        QString answer;
    } cases[] = {
        {"Enter on a tax office: code and name", "beyparg",
         [](CodePicker *p) {
             // The list starts on ADANA, so one Down selects BAKIRKÖY.
             QWidget *list = toList(p);
             QTest::keyClick(list, Qt::Key_Down);
             QTest::keyClick(list, Qt::Key_Return);
         },
         u"034201|BAKIRKÖY"_s},
        {"Esc on the tax offices", "beyparg",
         [](CodePicker *p) { QTest::keyClick(toList(p), Qt::Key_Escape); }, u"|"_s},
        {"Esc in the search box does nothing", "beyparg",
         [](CodePicker *p) {
             QTest::keyClick(searchBox(p), Qt::Key_Escape);
             EXPECT_TRUE(p->isVisible());
             p->close();
         },
         u"|"_s},
        {"the close box", "beyparg", [](CodePicker *p) { p->close(); }, u"|"_s},
        {"Enter on a country: the code alone", "ulkefrm",
         [](CodePicker *p) { QTest::keyClick(toList(p), Qt::Key_Return); }, u"001|"_s},
        {"Esc on the countries", "ulkefrm",
         [](CodePicker *p) { QTest::keyClick(toList(p), Qt::Key_Escape); }, u"|"_s},
        {"the close box of the countries", "ulkefrm", [](CodePicker *p) { p->close(); }, u"|"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pick(QString::fromLatin1(c.window), c.act), c.answer);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

// The tax-office picker shows names in file order under the header "V.İLİ" for column 1, with the
// focus in the search box. The country picker shows code and name columns sorted by code.
TEST_F(PickerTest, TheListsShowOfficesInFileOrderAndCountriesByCode)
{
    writeStandardList();
    pick(u"beyparg"_s, [](CodePicker *p) {
        EXPECT_EQ(p->windowTitle(), u"Vergi Daire Kodları"_s);
        EXPECT_EQ(column(p->dclist1, 0), QStringList({u"ADANA"_s, u"BAKIRKÖY"_s, u"KADIKÖY"_s,
                                                      u"KARŞIYAKA"_s, u"ZEYTİNBURNU"_s}));
        EXPECT_EQ(p->dclist1->Baslik(1), u"V.İLİ"_s);
        EXPECT_EQ(QApplication::focusWidget(), searchBox(p));
        p->close();
    });
    pick(u"ulkefrm"_s, [](CodePicker *p) {
        EXPECT_EQ(p->windowTitle(), u"Ulke Kodları"_s);
        EXPECT_EQ(column(p->dclist1, 0), QStringList({u"001"_s, u"004"_s, u"052"_s, u"400"_s}));
        EXPECT_EQ(column(p->dclist1, 1),
                  QStringList({u"FRANSA"_s, u"ALMANYA"_s, u"TÜRKİYE"_s, u"ABD"_s}));
        p->close();
    });
}

// The search is case-insensitive and looks for the text anywhere in a name. A search that finds
// nothing shows "Aranan Kayıt Bulunamadı !" and leaves the row found before selected.
TEST_F(PickerTest, TheSearchBoxFindsNamesContainingTheTextFromTheRowLastFound)
{
    writeStandardList();
    const QString answer = pick(u"beyparg"_s, [this](CodePicker *p) {
        retype(searchBox(p), u"köy"_s); // from the top, BAKIRKÖY is the first with "K"
        EXPECT_EQ(p->dclist1->CurSat(), 1);
        QTest::keyClick(searchBox(p), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(answer, u"034201|BAKIRKÖY"_s);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();

    const QString second = pick(u"ulkefrm"_s, [this](CodePicker *p) {
        retype(searchBox(p), u"türk"_s);
        // "türk" finds TÜRKİYE at row 2 of the sorted countries.
        EXPECT_EQ(p->dclist1->CurSat(), 2);
        retype(searchBox(p), u"XYZ"_s);
        QTest::keyClick(searchBox(p), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.texts().value(0), u"Aranan Kayıt Bulunamadı !"_s);
    // After the failed "XYZ" search the list still stands on TÜRKİYE, so Enter answers a code
    // rather than an empty one.
    EXPECT_FALSE(second.startsWith(u'|'));
}

// A letter typed on the list jumps to the first name starting with it. K finds KADIKÖY (row 2)
// before KARŞIYAKA, and Z finds ZEYTİNBURNU (row 4).
TEST_F(PickerTest, TypingOnTheListMovesToTheFirstRowAtTheLetter)
{
    writeStandardList();
    const QString answer = pick(u"beyparg"_s, [](CodePicker *p) {
        QWidget *list = toList(p);
        QTest::keyClick(list, Qt::Key_K);
        EXPECT_EQ(p->dclist1->CurSat(), 2);
        QTest::keyClick(list, Qt::Key_Z);
        EXPECT_EQ(p->dclist1->CurSat(), 4);
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_EQ(answer, u"034270|ZEYTİNBURNU"_s);
}

// With no kodlar.xml, each picker shows one exclamation message naming the list and the folder it
// looked in, opens empty, and Enter on the empty list answers "|".
TEST_F(PickerTest, AMissingFileIsReportedAndTheListIsEmpty)
{
    for (const char *window : {"beyparg", "ulkefrm"}) {
        SCOPED_TRACE(window);
        dialogs.clear();
        const QString answer = pick(QString::fromLatin1(window), [](CodePicker *p) {
            EXPECT_EQ(p->dclist1->ListCount(), 0);
            QTest::keyClick(toList(p), Qt::Key_Return);
        });
        EXPECT_EQ(answer, u"|"_s);
        ASSERT_EQ(dialogs.shown().size(), 1);
        // The message's first line depends on the window: tax-office codes for "beyparg", country
        // codes for "ulkefrm".
        const QString first = window == std::string("beyparg") ? u"Vergi Daire Kodları Alınamadı..."_s
                                                                : u"Ülke Kodları Alınamadı..."_s;
        EXPECT_EQ(dialogs.shown()[0].text, first + u"\r\nEbyn Dizin :"_s + defaultFolder());
        EXPECT_EQ(dialogs.shown()[0].title, u"Tarvena"_s);
        EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
    }
}

// Row "A" stores the folder with backslashes; the picker turns them into forward slashes and
// appends kodlar.xml. The folder name has a blank in it.
TEST_F(PickerTest, TheFolderComesFromRowAWithEitherSeparator)
{
    const QString folder = tempDir() + u"e beyan"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(folder + u"/kodlar.xml"_s, codeList(u"UTF-8"_s).toUtf8());
    // Row "A" must exist before the UPDATE, or the UPDATE changes nothing.
    ASSERT_TRUE(EnsureDeclarationGeneralRow());
    QString stored = folder;
    stored.replace(u'/', u'\\');
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE beyanpar SET dzn = ?1 WHERE kod = 'A'"_s,
                              {FieldValue(stored)}));
    pick(u"ulkefrm"_s, [&](CodePicker *p) {
        EXPECT_EQ(p->codeListPath(), folder + u"/kodlar.xml"_s);
        // codeList holds three countries inside ulkeKodlari; the fourth one, outside that section,
        // is skipped.
        EXPECT_EQ(p->dclist1->ListCount(), 3);
        p->close();
    });
    // "c:\ebyn" maps to the default folder in either case and with or without a trailing
    // backslash. "~" maps to the home directory, and a blank text maps to an empty path.
    EXPECT_EQ(DeclarationFolderPath(u"c:\\ebyn"_s), defaultFolder());
    EXPECT_EQ(DeclarationFolderPath(u"C:\\EBYN\\"_s), defaultFolder());
    EXPECT_EQ(DeclarationFolderPath(u"~"_s), homeDir());
    EXPECT_EQ(DeclarationFolderPath(u"  "_s), QString());
}

// In the account editor hplnfrm, Command1 opens the "ulkefrm" picker and puts the chosen country
// code into xtext1[16].
TEST_F(PickerTest, TheAccountEditorsCountryButtonFillsTheCountryField)
{
    writeStandardList();
    QPointer<hplnfrm> editor = new hplnfrm;
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    ASSERT_TRUE(editor->Command1->isEnabled());
    onNextModal([](QWidget *w) {
        auto *p = qobject_cast<CodePicker *>(w);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->objectName(), u"ulkefrm"_s);
        retype(searchBox(p), u"türk"_s);
        QTest::keyClick(searchBox(p), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QTest::mouseClick(editor->Command1, Qt::LeftButton);
    // "türk" finds TÜRKİYE, and its code 052 lands in the editor's country field.
    EXPECT_EQ(editor->xtext1[16]->Text(), u"052"_s);
    // Esc keeps the code shown.
    onNextModal([](QWidget *w) { QTest::keyClick(toList(qobject_cast<CodePicker *>(w)), Qt::Key_Escape); });
    QTest::mouseClick(editor->Command1, Qt::LeftButton);
    EXPECT_EQ(editor->xtext1[16]->Text(), u"052"_s);
    // Esc leaves the shown code in place and the shared result empty.
    EXPECT_EQ(gDialogResult, QString());
    delete editor.data();
}

// Saves a picture of each picker, named after its window, with the second list row selected.
TEST_F(PickerTest, Screenshots)
{
    ASSERT_TRUE(LoadColorScheme());
    writeStandardList();
    for (const char *window : {"beyparg", "ulkefrm"})
        pick(QString::fromLatin1(window), [window](CodePicker *p) {
            QTest::keyClick(toList(p), Qt::Key_Down);
            ASSERT_TRUE(p->grab().save(QDir::currentPath() + u"/screenshot-"_s
                                       + QString::fromLatin1(window) + u".png"_s));
            p->close();
        });
}

} // namespace
