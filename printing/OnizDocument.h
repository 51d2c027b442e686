// The document of the text-mode preview onizctl, apart from its widget:
// finished text lines with one attribute byte each, the host's page
// settings and the page functions it lays its pages out by, and the
// record each line becomes in the temporary print file.
//
// Invariants: at most kMaxLines lines; PageLenght is never 0; the
// first-line width is the length of the first non-empty line ever added
// (0 until one comes), kept at most 255.
//
// Print file record of one line (PrintSpoolFile), no header or trailer,
// no form feed (pages are the host's own lines):
//
//   bytes    when                          meaning
//   0F       condensed                      SI, condensed pitch on
//   1B 45    attribute 1 or 3               ESC E, emphasized on
//   ...      always                         the text (lineprinter::encodeText:
//                                           code page 1254, Turkish letters
//                                           as code page 857)
//   1B 46    attribute 1 or 3               ESC F, emphasized off
//   12       condensed                      DC2, condensed pitch off
//   0D 0A    always                         CR LF
//
// Underline (attributes 2 and 3) has no code here, as on the original
// forms.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class OnizDocument {
public:
    static constexpr int32_t kMaxLines = 65536;

    // Appends a line; answers the new line count, which is also the line's
    // number for reserve(). -1 when the document is full (nothing stored).
    int32_t add(const QString &text, uint8_t attribute);
    // Replaces the text of line sat (from 1), keeping its attribute;
    // nothing for a number outside 1 to lineCount().
    void reserve(const QString &text, int32_t sat);
    void clear();

    int32_t lineCount() const { return int32_t(m_lines.size()); }
    // Line i counted from 0; "" and 0 outside.
    QString text(int32_t i) const;
    uint8_t attribute(int32_t i) const;
    int firstLineWidth() const { return m_firstWidth; }

    uint8_t pageLength() const { return m_pageLength; }
    void setPageLength(uint8_t n) { if (n > 0) m_pageLength = n; }
    uint8_t endOfPage() const { return m_endOfPage; }
    void setEndOfPage(uint8_t n) { m_endOfPage = n; }
    bool isEndOfPage() const { return lineCount() % m_pageLength >= m_endOfPage; }
    int16_t endOfPageLines() const
    {
        const int r = lineCount() % m_pageLength;
        return int16_t(r == 0 ? m_pageLength : r);
    }
    bool isBeginOfPage() const { return lineCount() % m_pageLength == 0; }
    // The page the next line begins on.
    int32_t nextPage() const { return lineCount() / m_pageLength + 1; }

    // The print-file record of line i (table above); empty outside.
    QByteArray record(int32_t i, bool condensed) const;

private:
    struct Line {
        QString text;
        uint8_t attribute = 0;
    };
    std::vector<Line> m_lines;
    int m_firstWidth = 0;
    uint8_t m_pageLength = 66;
    uint8_t m_endOfPage = 65;
};
