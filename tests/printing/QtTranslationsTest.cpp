// Qt's own texts (the file and printer dialogs, the message box buttons)
// are Turkish after the program's start-up loading; a missing catalogue
// leaves them English and stops nothing.
#include "app/QtTranslations.h"

#include "support/ZTest.h"

#include <QCoreApplication>

namespace {

class QtTranslationsTest : public ZTest {
protected:
    void TearDown() override
    {
        LoadQtTranslations(tempDir() + QStringLiteral("yok")); // back to English
        ZTest::TearDown();
    }
};

TEST_F(QtTranslationsTest, QtsDialogTextsAreTurkish)
{
    ASSERT_TRUE(LoadQtTranslations());
    struct Text {
        const char *context;
        const char *source;
        const char16_t *turkish;
    } texts[] = {
        {"QPrintDialog", "Print", u"Yazdır"},
        {"QFileDialog", "Look in:", u"Arama konumu:"},
        {"QPlatformTheme", "Cancel", u"İptal"},
    };
    for (const Text &t : texts) {
        SCOPED_TRACE(t.source);
        EXPECT_EQ(QCoreApplication::translate(t.context, t.source), QString::fromUtf16(t.turkish));
    }
}

TEST_F(QtTranslationsTest, AMissingCatalogueLeavesQtsTextsEnglish)
{
    EXPECT_FALSE(LoadQtTranslations(tempDir() + QStringLiteral("yok")));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
}

} // namespace
