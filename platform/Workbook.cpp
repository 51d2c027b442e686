// The workbook writer over libxlsxwriter. libxlsxwriter writes straight to
// a file name, so a save goes to a temporary file in the documents folder
// first and is renamed to its visible name when the library reports
// success.
#include "platform/Workbook.h"

#include "platform/MessageSeam.h"
#include "platform/OutputFiles.h"

#include <QDir>

#include <QDateTime>
#include <QFile>

#include <xlsxwriter.h>

#include <cmath>
#include <map>
#include <tuple>

namespace {

const char *kDateFormat = "dd.mm.yyyy";
const char *kDateTimeFormat = "dd.mm.yyyy hh:mm:ss";

enum class Kind { Empty, Number, Text, Date, DateTime, Boolean };

Kind kindOf(const QVariant &v)
{
    // Checked before the type switch, so an invalid or null variant of any type is an empty cell.
    if (!v.isValid() || v.isNull())
        return Kind::Empty;
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long:
    case QMetaType::ULong: case QMetaType::SChar: case QMetaType::UChar:
        return Kind::Number;
    case QMetaType::QDate: return Kind::Date;
    case QMetaType::QDateTime: return Kind::DateTime;
    case QMetaType::Bool: return Kind::Boolean;
    // Every other type, for example QByteArray or QTime, is written as its toString text.
    default: return Kind::Text;
    }
}

QString errorText(lxw_error e)
{
    // Wraps libxlsxwriter's own message for the error code in parentheses.
    return QStringLiteral("Çalışma kitabı yazılamadı (%1).").arg(QString::fromUtf8(lxw_strerror(e)));
}

// One libxlsxwriter format per distinct style, as the library wants.
class FormatCache {
public:
    explicit FormatCache(lxw_workbook *wb) : m_wb(wb) {}
    lxw_format *get(const CellStyle &s, const char *defaultNumberFormat)
    {
        // Alpha is dropped by masking to 0xFFFFFF, and pure black counts as the automatic colour,
        // so black and invalid colours share one cache entry.
        QColor c = s.color.isValid() ? s.color.toRgb() : QColor();
        const bool automatic = !c.isValid() || (c.rgb() & 0xFFFFFF) == 0;
        // The caller's default format (the date formats) applies only when the style names none of
        // its own.
        const QByteArray numFmt = s.numberFormat.isEmpty() ? QByteArray(defaultNumberFormat ? defaultNumberFormat : "")
                                                           : s.numberFormat.toUtf8();
        // A plain style with no number format needs no format object; nullptr makes the library
        // use its default.
        if (!s.bold && !s.underline && !s.italic && automatic && numFmt.isEmpty())
            return nullptr;
        // The number format is part of the key, so one style used on a date cell and on a number
        // cell gives two separate formats.
        const auto key = std::make_tuple(s.bold, s.underline, s.italic,
                                         automatic ? 0u : (c.rgb() & 0xFFFFFFu), numFmt);
        auto it = m_formats.find(key);
        if (it != m_formats.end())
            return it->second;
        // The format belongs to the workbook and lives until workbook_close; the cache exists only
        // for one writeFile, so its pointers never outlive the workbook.
        lxw_format *f = workbook_add_format(m_wb);
        if (s.bold)
            format_set_bold(f);
        if (s.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (s.italic)
            format_set_italic(f);
        if (!automatic)
            format_set_font_color(f, c.rgb() & 0xFFFFFF);
        if (!numFmt.isEmpty())
            format_set_num_format(f, numFmt.constData());
        m_formats.emplace(key, f);
        return f;
    }

private:
    lxw_workbook *m_wb;
    std::map<std::tuple<bool, bool, bool, unsigned, QByteArray>, lxw_format *> m_formats;
};

lxw_datetime toLxw(const QDate &d, const QTime &t = QTime(0, 0))
{
    // Milliseconds go into fractional seconds: 12:30:05.250 gives second 5.25.
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(),
                        t.second() + t.msec() / 1000.0};
}

} // namespace

bool Workbook::setCell(int row, int column, const QVariant &value, const CellStyle &style,
                       QString *error)
{
    QString why;
    // The checks run in order and only the first failure is reported; on any failure the stored
    // cells stay as they were.
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        why = QStringLiteral("Geçersiz hücre: satır %1, sütun %2.").arg(row).arg(column);
    else if (kindOf(value) == Kind::Text && value.toString().size() > kMaxTextLength)
        why = QStringLiteral("Satır %1, sütun %2: metin bir hücreye sığmayacak kadar uzun (en çok %3 karakter).")
                  .arg(row).arg(column).arg(kMaxTextLength);
    else if (kindOf(value) == Kind::Number && !std::isfinite(value.toDouble()))
        why = QStringLiteral("Satır %1, sütun %2: sayı geçersiz.").arg(row).arg(column);
    else if ((kindOf(value) == Kind::Date && !value.toDate().isValid())
             || (kindOf(value) == Kind::DateTime && !value.toDateTime().isValid()))
        why = QStringLiteral("Satır %1, sütun %2: tarih geçersiz.").arg(row).arg(column);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    // insert replaces an existing cell at the same (row, column), value and style alike.
    m_cells.insert({row, column}, Cell{value, style});
    return true;
}

bool Workbook::setColumnWidth(int column, double width, QString *error)
{
    // Written as a negated range so that NaN, which fails every comparison, is rejected too.
    if (column < 1 || column > kMaxColumns || !(width >= 0 && width <= 255)) {
        if (error)
            *error = QStringLiteral("Geçersiz sütun genişliği: sütun %1, genişlik %2.").arg(column).arg(width);
        return false;
    }
    m_widths.insert(column, width);
    return true;
}

bool Workbook::writeFile(const QString &path, QString *error) const
{
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    if (!wb) {
        *error = QStringLiteral("Çalışma kitabı oluşturulamadı.");
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sayfa1");
    FormatCache formats(wb);
    lxw_error err = LXW_NO_ERROR;
    // Columns and rows are 1-based here and 0-based in libxlsxwriter, so each index is reduced by
    // one; both loops stop at the first error.
    for (auto it = m_widths.cbegin(); it != m_widths.cend() && !err; ++it)
        err = worksheet_set_column(ws, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(), nullptr);
    for (auto it = m_cells.cbegin(); it != m_cells.cend() && !err; ++it) {
        const lxw_row_t r = lxw_row_t(it.key().first - 1);
        const lxw_col_t c = lxw_col_t(it.key().second - 1);
        const QVariant &v = it.value().value;
        const CellStyle &s = it.value().style;
        switch (kindOf(v)) {
        case Kind::Empty: {
            lxw_format *f = formats.get(s, nullptr);
            // An empty cell with no style writes nothing; one with a style writes a blank that
            // still carries its format.
            if (f)
                err = worksheet_write_blank(ws, r, c, f);
            break;
        }
        case Kind::Number:
            err = worksheet_write_number(ws, r, c, v.toDouble(), formats.get(s, nullptr));
            break;
        case Kind::Boolean:
            err = worksheet_write_boolean(ws, r, c, v.toBool() ? 1 : 0, formats.get(s, nullptr));
            break;
        case Kind::Date: {
            lxw_datetime dt = toLxw(v.toDate());
            err = worksheet_write_datetime(ws, r, c, &dt, formats.get(s, kDateFormat));
            break;
        }
        case Kind::DateTime: {
            const QDateTime d = v.toDateTime();
            lxw_datetime dt = toLxw(d.date(), d.time());
            err = worksheet_write_datetime(ws, r, c, &dt, formats.get(s, kDateTimeFormat));
            break;
        }
        case Kind::Text: {
            const QByteArray text = v.toString().toUtf8();
            // An empty text becomes a blank cell with the cell's format instead of an empty
            // string.
            err = text.isEmpty() ? worksheet_write_blank(ws, r, c, formats.get(s, nullptr))
                                 : worksheet_write_string(ws, r, c, text.constData(), formats.get(s, nullptr));
            break;
        }
        }
    }
    // The workbook is always closed, even after an error, since closing frees it and writes the
    // file; the first write error is reported in preference to the close error.
    const lxw_error closed = workbook_close(wb);
    if (err || closed) {
        *error = errorText(err ? err : closed);
        return false;
    }
    return true;
}

QString Workbook::saveToDocuments(const QString &base, QString *error) const
{
    const QString temp = output::newTemporaryDocument(QStringLiteral(".xlsx"), error);
    if (temp.isEmpty())
        return QString();
    if (!writeFile(temp, error)) {
        // The partly written temporary file is removed, so nothing is left in the documents
        // folder.
        QFile::remove(temp);
        return QString();
    }
    // Returns the final unique path, or the empty text with *error when publishing fails.
    return output::publishDocument(temp, base, QStringLiteral(".xlsx"), error);
}

void openSavedWorkbook(const QString &path)
{
    // The path is shown with native separators so the user can find the file by hand.
    if (!output::openWithDesktop(path))
        MsgBox(QStringLiteral("Çalışma kitabı kaydedildi ancak açılamadı:\n%1")
                   .arg(QDir::toNativeSeparators(path)),
               vbExclamation);
}
