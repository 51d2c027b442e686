// The workbook control on the program's workbook writer.
#include "controls/excelkont.h"

#include "platform/Colors.h"
#include "platform/MessageSeam.h"
#include "platform/OutputFiles.h"

#include <QDir>
#include <QFile>

excelkont::excelkont(QWidget *parent) : QWidget(parent)
{
    setVisible(false);
}

excelkont::~excelkont() = default;

bool excelkont::OpenExcell()
{
    // Dropping any earlier workbook first means a failed open leaves none, so later SetExcell and
    // CloseExcell calls do nothing.
    m_book.reset();
    // Find out now, before the window fills anything, whether a workbook
    // can be written at all.
    QString error;
    // The probe file only tests that a document can be created; it is removed at once, and the
    // workbook itself is kept in memory until CloseExcell.
    const QString probe = output::newTemporaryDocument(QStringLiteral(".xlsx"), &error);
    if (probe.isEmpty()) {
        MsgBox(QStringLiteral("Excell Yüklü Değil veya Desteklenmeyen Versiyon"), vbQuestion | vbOKOnly,
               QStringLiteral("Tarvena"));
        return false;
    }
    QFile::remove(probe);
    m_book = std::make_unique<Workbook>();
    return true;
}

void excelkont::SetExcell(int32_t row, int16_t col, const QVariant &data, bool bold, bool underline,
                          bool italic, int32_t color)
{
    if (!m_book)
        return;
    CellStyle style;
    style.bold = bold;
    style.underline = underline;
    style.italic = italic;
    style.color = colorFromOle(uint32_t(color));
    QString error;
    // A refused cell is reported, but the workbook stays open, so the following cells are still
    // written.
    if (!m_book->setCell(row, col, data, style, &error))
        MsgBox(error, vbExclamation);
}

void excelkont::CloseExcell()
{
    if (!m_book)
        return;
    // Taking the workbook out first releases it when this call ends, even when saving fails; a
    // second CloseExcell then does nothing.
    const std::unique_ptr<Workbook> book = std::move(m_book);
    QString error;
    const QString path = book->saveToDocuments(QStringLiteral("Kitap"), &error);
    if (path.isEmpty()) {
        MsgBox(error, vbExclamation);
        return;
    }
    openSavedWorkbook(path);
}
