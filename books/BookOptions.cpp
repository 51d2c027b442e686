// What the book option windows share; see the header.
#include "books/BookOptions.h"

#include "books/BookPrint.h"
#include "books/yevrap.h"
#include "books/ykoniz.h"
#include "controls/xtext.h"
#include "core/LeadingNumber.h"
#include "platform/MessageSeam.h"
#include "printing/PrintSettings.h"
#include "printing/prnx.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

SelectionResult readEnd(DatabaseHandle &database, bool last, JournalOrderEnds &ends)
{
    QueryDefHandle def;
    RecordsetHandle c;
    const QString sql = last ? QStringLiteral("SELECT fisno, tarih, yevno FROM fisgen "
                                              "ORDER BY yevno DESC, fisno DESC LIMIT 1")
                             : QStringLiteral("SELECT fisno, tarih, yevno FROM fisgen "
                                              "ORDER BY yevno, fisno LIMIT 1");
    if (!TryCreateQueryDef(def, database, sql) || !TryOpenQueryRecordset(def, c))
        return LastOpenFailed(database) ? SelectionResult::ReadFailed : SelectionResult::QueryFailed;
    if (!IsEof(c)) {
        ends.any = true;
        const int32_t fisno = ReadField(c, QStringLiteral("fisno")).toLong();
        const int32_t yevno = ReadField(c, QStringLiteral("yevno")).toLong();
        const QDate tarih = ReadField(c, QStringLiteral("tarih")).toDate();
        (last ? ends.lastFisno : ends.firstFisno) = fisno;
        (last ? ends.lastYevno : ends.firstYevno) = yevno;
        (last ? ends.lastDate : ends.firstDate) = tarih;
    }
    const bool failed = LastMoveFailed(c);
    TryCloseRecordset(c);
    TryCloseQueryDef(def);
    return failed ? SelectionResult::ReadFailed : SelectionResult::Done;
}

} // namespace

SelectionResult ReadJournalOrderEnds(DatabaseHandle &database, JournalOrderEnds &ends)
{
    ends = JournalOrderEnds();
    SelectionResult r = readEnd(database, false, ends);
    if (r == SelectionResult::Done && ends.any)
        r = readEnd(database, true, ends);
    return r;
}

void ReportSelectionFailure(SelectionResult result)
{
    switch (result) {
    case SelectionResult::Done:
        break;
    case SelectionResult::QueryFailed:
        MsgBox(QStringLiteral("Sql Rapor Yaratılamıyor"), vbExclamation | vbOKOnly,
               QStringLiteral("Tarvena"));
        break;
    case SelectionResult::ReadFailed:
        ShowReadFailure();
        break;
    case SelectionResult::TooLarge:
        MsgBox(QStringLiteral("Tutarların toplamı çok büyük olduğu için defter hazırlanamadı."),
               vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
        break;
    }
}

yevrap *OpenBookWindow()
{
    auto *w = qobject_cast<yevrap *>(ShowChildWindow(QStringLiteral("yevrap"), MainWindow(), QString()));
    if (!w)
        return nullptr;
    if (!gPrintRawMode) {
        // The print refuses pages shorter than the book's: page the book by
        // the same measure the print will take.
        const int fits = GraphicBookLinesPerPage(*w->prnx1);
        if (fits > 0)
            gPrintLinesPerPage = uint8_t(std::min(fits, 255));
    }
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return w;
}

bool FinishBookWindow(yevrap *w, SelectionResult result)
{
    if (result != SelectionResult::Done) {
        ReportSelectionFailure(result);
        w->close();
        return false;
    }
    if (w->ykoniz1->failed()) {
        MsgBox(QStringLiteral("Defter satırları saklanamadığı için defter hazırlanamadı."),
               vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
        w->close();
        return false;
    }
    w->Label1[1]->setText(QString::number(w->ykoniz1->sayfa()));
    w->xtext1[0]->Value(FieldValue(int32_t(1)));
    w->ykoniz1->ShowGosteri();
    w->setWindowState(w->windowState() | Qt::WindowMaximized);
    return true;
}

int64_t BoxNumber(const QString &text)
{
    QString digits = text;
    digits.remove(u',');
    const double n = LeadingNumber(digits);
    return std::isfinite(n) ? int64_t(std::clamp(n, -1e15, 1e15)) : 0;
}

QDate BoxDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
}
