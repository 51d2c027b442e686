// excelkont: the invisible control a report window places once (as
// excelkont1) to write its rows into a new workbook cell by cell, with
// simple font formatting, and hand the workbook to the user.
//
// Calling order: OpenExcell; when it answers false the window stops its
// export (the message has been shown); otherwise SetExcell any number of
// times (rows and columns from 1), then CloseExcell, which saves the
// workbook as "Kitap.xlsx" (made unique) in the user's documents folder
// and opens it with the desktop's spreadsheet program. Every SetExcell
// sets the value and all four font properties, so a cell written twice
// keeps only the second call's formatting.
#pragma once

#include "platform/Workbook.h"

#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <memory>

class excelkont : public QWidget {
    Q_OBJECT
public:
    explicit excelkont(QWidget *parent = nullptr);
    ~excelkont() override;

    // Starts a new, empty workbook. False when no workbook can be written
    // (the documents folder cannot be written), after the message
    // "Excell Yüklü Değil veya Desteklenmeyen Versiyon".
    bool OpenExcell();

    // Writes data into cell (row, col): numbers as numbers, texts as
    // texts, dates as dates; then bold, underline, italic and the font
    // colour (32-bit, red in the low byte; 0 black). Ignored when no
    // workbook is open; a cell outside the sheet or an over-long text is
    // refused with a message.
    void SetExcell(int32_t row, int16_t col, const QVariant &data, bool bold = false,
                   bool underline = false, bool italic = false, int32_t color = 0);

    // Saves the workbook and opens it; a workbook that cannot be saved is
    // reported. Does nothing when no workbook is open.
    void CloseExcell();

private:
    std::unique_ptr<Workbook> m_book; // null until OpenExcell succeeds
};
