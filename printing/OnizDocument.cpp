// The preview's document (see the header).
#include "printing/OnizDocument.h"

#include "printing/LinePrinterCodec.h"

#include <algorithm>

int32_t OnizDocument::add(const QString &text, uint8_t attribute)
{
    // A full document answers -1; otherwise the answer is the new line's 1-based number.
    if (lineCount() >= kMaxLines)
        return -1;
    m_lines.push_back(Line{text, attribute});
    // Only the first non-empty line sets m_firstWidth (capped at 255), and it keeps that value
    // until clear.
    if (m_firstWidth == 0 && !text.isEmpty())
        m_firstWidth = int(std::min<qsizetype>(text.size(), 255));
    return lineCount();
}

void OnizDocument::reserve(const QString &text, int32_t sat)
{
    // sat is 1-based here, as add answers it, while text, attribute and record take a 0-based
    // index; the line's attribute is kept, and an out-of-range sat is ignored.
    if (sat >= 1 && sat <= lineCount())
        m_lines[size_t(sat - 1)].text = text;
}

void OnizDocument::clear()
{
    m_lines.clear();
    m_firstWidth = 0;
    m_pageLength = 66;
    m_endOfPage = 65;
}

QString OnizDocument::text(int32_t i) const
{
    return i >= 0 && i < lineCount() ? m_lines[size_t(i)].text : QString();
}

uint8_t OnizDocument::attribute(int32_t i) const
{
    return i >= 0 && i < lineCount() ? m_lines[size_t(i)].attribute : 0;
}

QByteArray OnizDocument::record(int32_t i, bool condensed) const
{
    if (i < 0 || i >= lineCount())
        return QByteArray();
    const Line &l = m_lines[size_t(i)];
    // Only attributes 1 and 3 print bold; the other dosLine styles are never set from here.
    const bool bold = l.attribute == 1 || l.attribute == 3;
    return lineprinter::dosLine(l.text, bold, false, false, false, condensed);
}
