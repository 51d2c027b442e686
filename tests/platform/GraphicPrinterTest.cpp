// The current graphic printer without an installed printer: a print job
// lands as a PDF in the documents folder and the user is told where.
#include "platform/GraphicPrinter.h"

#include "support/ZTest.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QProcess>

#include <optional>

class GraphicPrinterTest : public ZTest {
protected:
    QString documents() const { return homeDir() + QStringLiteral("Documents/"); }

    // Prints lines as one job titled title.
    static bool printJob(const QString &title, const QStringList &lines)
    {
        if (!beginGraphicPrint(title))
            return false;
        QPainter painter;
        if (!painter.begin(&currentPrinter()))
            return endGraphicPrint(false);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        int y = painter.fontMetrics().height();
        for (const QString &l : lines) {
            painter.drawText(0, y, l);
            y += painter.fontMetrics().height() * 2;
        }
        return endGraphicPrint(painter.end());
    }

    static QString pdfText(const QString &path)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        if (!p.waitForFinished() || p.exitCode() != 0)
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(GraphicPrinterTest, WithoutAPrinterThePrintoutBecomesAPdf)
{
    ASSERT_FALSE(isPrinterInstalled());
    ASSERT_TRUE(printJob(QStringLiteral("Mizan 2003/12"),
                         {QStringLiteral("DÖNEM SONU MİZANI"), QStringLiteral("100 Kasa 1.234,56")}));

    const QString path = documents() + QStringLiteral("Mizan 2003_12.pdf");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("Yüklü yazıcı olmadığından çıktı PDF dosyası olarak kaydedildi:\n") + path);
    EXPECT_EQ(dialogs.shown()[0].icon, vbInformation);
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("DÖNEM SONU MİZANI"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("100 Kasa 1.234,56"))) << text.toStdString();

    // The same title again keeps the first file and takes the next name.
    ASSERT_TRUE(printJob(QStringLiteral("Mizan 2003/12"), {QStringLiteral("İKİNCİ")}));
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("DÖNEM SONU")));
    EXPECT_TRUE(pdfText(documents() + QStringLiteral("Mizan 2003_12 (2).pdf"))
                    .contains(QStringLiteral("İKİNCİ")));
    EXPECT_EQ(QDir(documents()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(GraphicPrinterTest, AFailedPaintLeavesNoFile)
{
    ASSERT_TRUE(beginGraphicPrint(QStringLiteral("Mizan")));
    EXPECT_FALSE(endGraphicPrint(false));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("PDF dosyası yazılamadı.")});
    EXPECT_TRUE(QDir(documents()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(GraphicPrinterTest, AnUnwritableDocumentsFolderIsReported)
{
    writeBytes(homeDir() + QStringLiteral("Documents"), "not a folder");
    EXPECT_FALSE(beginGraphicPrint(QStringLiteral("Mizan")));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(
        QStringLiteral("Yüklü yazıcı yok ve PDF dosyası oluşturulamadı.")));
}

// Each print to the PDF file chosen in the printer dialog names the file
// it wrote; a file an earlier print of the run wrote is replaced only
// when the user says so, else the print takes the next free name beside
// it, and the earlier printout stays.
TEST_F(GraphicPrinterTest, APrintToTheChosenPdfNamesItsFileAndReplacesNoEarlierOneUnasked)
{
    const QString folder = homeDir() + QStringLiteral("cikti/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString chosen = folder + QStringLiteral("mizan.pdf");
    writeBytes(chosen, "eski"); // there before the run: the choice replaces it
    makePdfFileCurrent(chosen);
    const QString asked = QStringLiteral("%1\ndosyasına bu oturumda daha önce çıktı yazıldı.\n"
                                         "Üzerine yazılsın mı?\n\n"
                                         "Hayır: çıktı yanına yeni bir dosyaya yazılır.")
                              .arg(chosen);
    const QString second = folder + QStringLiteral("mizan (2).pdf");
    const QString third = folder + QStringLiteral("mizan (3).pdf");
    struct Print {
        const char *name;
        std::optional<int> answer; // to the question, when one is asked
        QString text;
        QString file; // where it lands
    } prints[] = {
        {"first print: the chosen file", std::nullopt, QStringLiteral("BİRİNCİ"), chosen},
        {"second, not replacing", vbNo, QStringLiteral("İKİNCİ"), second},
        {"third, no answer: the default keeps the file", std::nullopt,
         QStringLiteral("ÜÇÜNCÜ"), third},
        {"fourth, replacing", vbYes, QStringLiteral("DÖRDÜNCÜ"), chosen},
    };
    int printed = 0;
    for (const Print &p : prints) {
        SCOPED_TRACE(p.name);
        dialogs.clear();
        if (p.answer)
            dialogs.answer(*p.answer);
        ASSERT_TRUE(printJob(QStringLiteral("Mizan"), {p.text}));
        QStringList expected;
        if (printed++ > 0) {
            expected << asked;
            ASSERT_FALSE(dialogs.shown().isEmpty());
            EXPECT_EQ(dialogs.shown()[0].buttons, vbYesNo);
            EXPECT_EQ(dialogs.shown()[0].icon, vbQuestion);
        }
        expected << QStringLiteral("Çıktı PDF dosyasına yazıldı:\n") + p.file;
        EXPECT_EQ(dialogs.texts(), expected);
        EXPECT_TRUE(pdfText(p.file).contains(p.text)) << pdfText(p.file).toStdString();
    }
    // What the earlier prints wrote beside it is still there.
    EXPECT_TRUE(pdfText(second).contains(QStringLiteral("İKİNCİ")));
    EXPECT_TRUE(pdfText(third).contains(QStringLiteral("ÜÇÜNCÜ")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3);
}
