// The report grids' cell formatter (see the header).
#include "printing/ReportCells.h"

#include "core/LeadingNumber.h"
#include "core/NumberEntry.h"
#include "printing/LinePrinterCodec.h"

#include <QLocale>

namespace reportcell {

namespace {

const QLocale &turkishLocale()
{
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return tr;
}

// The plain number text of a value for FormatNumberText: numbers as their
// text, texts as they are (FormatNumberText refuses what is not a plain
// number); "" for anything else.
QString plainNumberText(const FieldValue &value)
{
    if (value.isNumber() && value.kind() != FieldValue::Kind::Boolean)
        return value.toText();
    if (value.kind() == FieldValue::Kind::Text)
        return value.toText();
    return QString();
}

// The number a value reads as, the way a report reads a cell: numbers as
// they are, a text as the number it begins with ("12 TL" is 12, "1,250.50"
// is 1250.5, "abc" 0). Returned as plain number text, so the formatter
// works on the exact digits.
QString leadingNumberText(const FieldValue &value)
{
    if (value.kind() == FieldValue::Kind::Boolean)
        return QString::number(value.toInt64());
    return LeadingNumberText(value.toText());
}

} // namespace

QDateTime dateOf(const FieldValue &value)
{
    if (value.kind() != FieldValue::Kind::Date && value.kind() != FieldValue::Kind::Text)
        return QDateTime();
    return value.toDateTime();
}

QString formatDate(const QDateTime &dt, const QString &pattern)
{
    return turkishLocale().toString(dt, pattern);
}

QString leftField(const QString &text, int width)
{
    if (width <= 0)
        return QString();
    return (text + QString(width, u' ')).left(width);
}

QString gridxDatePattern(int type)
{
    switch (type) {
    case 4: return QStringLiteral("dd.MM.yyyy");
    case 5: return QStringLiteral("dd.MM.yy");
    case 6: return QStringLiteral("dd.MM");
    case 7: return QStringLiteral("MM.yyyy");
    case 8: return QStringLiteral("MM.yy");
    case 9: return QStringLiteral("MMMM");
    case 10: return QStringLiteral("dd.MMMM.yyyy");
    case 11: return QStringLiteral("dd.MMMM.yy");
    case 12: return QStringLiteral("dd.MMMM");
    case 13: return QStringLiteral("dd.MMMM.yyyy dddd");
    case 14: return QStringLiteral("hh:mm");
    default: return QString();
    }
}

QString gridxText(const FieldValue &value, int type, int decimals, int grouping,
                  const QString &symbol)
{
    if (type >= 0 && type <= 2)
        return value.toText();
    if (type == 3) {
        const QString n = FormatNumberText(plainNumberText(value), decimals, grouping);
        return n.isEmpty() ? QString() : n + symbol;
    }
    if (type >= 4 && type <= kGridxLastType) {
        const QDateTime dt = dateOf(value);
        return dt.isValid() ? formatDate(dt, gridxDatePattern(type)) : QString();
    }
    return QString();
}

Align gridxAlign(int type)
{
    switch (type) {
    case 1: case 3: return Right;
    case 2: case 4: case 5: case 6: case 7: case 8: case 14: return Centre;
    default: return Left;
    }
}

int xgridDecimals(int type)
{
    return type >= 1 && type <= 4 ? type - 1 : -1;
}

bool xgridIsDate(int type)
{
    return type >= 5 && type <= 10;
}

namespace {
QString xgridDatePattern(int type)
{
    switch (type) {
    case 5: return QStringLiteral("dd MMMM yyyy");
    case 6: return QStringLiteral("dd.MM.yyyy");
    case 7: return QStringLiteral("dd.MM.yy");
    case 8: return QStringLiteral("dd.MM");
    case 9: return QStringLiteral("dd");
    case 10: return QStringLiteral("MM");
    default: return QString();
    }
}
} // namespace

QString xgridText(const FieldValue &value, int type)
{
    const int decimals = xgridDecimals(type);
    if (decimals >= 0)
        return FormatNumberText(leadingNumberText(value), decimals, 3);
    if (xgridIsDate(type)) {
        const QDateTime dt = dateOf(value);
        return dt.isValid() ? formatDate(dt, xgridDatePattern(type)) : QString();
    }
    return value.toText();
}

Align xgridAlign(int type)
{
    if (xgridDecimals(type) >= 0 || type == 12)
        return Right;
    if (type == 13 || (xgridIsDate(type) && type != 10))
        return Centre;
    return Left;
}

QString xgridPrintText(const FieldValue &value, int type, int width)
{
    if (width <= 0)
        return QString();
    const QString text = xgridText(value, type);
    const Align align = xgridDecimals(type) >= 0 || type == 12 ? Right : type == 13 ? Centre : Left;
    if (align == Left)
        return leftField(text, width);
    // A centred text with an odd margin comes back one column short.
    return leftField(lineprinter::fitField(text, width, align), width);
}

} // namespace reportcell
