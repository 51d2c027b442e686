// The off-heap line store of the books, the chart cache and the shared
// texts. The record layout is documented in BookLines.h.
#include "books/BookLines.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/NumberEntry.h"
#include "core/RecordAccess.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Append blocks hold this many records before writeAll runs: 512 × 192 = 98,304 bytes, checked in
// append.
constexpr int kWriteBlock = 512;  // lines written at once
constexpr int kReadBlock = 128;   // lines read at once
// The text buffer is flushed once it reaches this size. The check follows each append, so the
// buffer can pass it by one line's texts.
constexpr size_t kTextBlock = 64 * 1024;
// A slot's first byte equals this when the text lives in the file of texts. An inline length never
// reaches it, since the largest slot is 64 bytes.
constexpr unsigned char kLongText = 255;

// Each slot starts with its length byte. The smallest slot, 32 bytes, still fits the 13 bytes of a
// long reference: marker, uint32 count and uint64 offset.
constexpr int kCodeAt = 48, kCodeSize = 32;
constexpr int kNameAt = 80, kNameSize = 48;
constexpr int kTextAt = 128, kTextSize = 64;

// A private file in the temporary folder, already removed from the folder;
// -1 when none could be made.
int openPrivateFile()
{
    // An empty answer: the folder named by TMPDIR is not there.
    const QString folder = QDir::tempPath();
    // An empty folder would make the pattern a relative path, so this returns -1 and the caller
    // treats that as failure.
    if (folder.isEmpty())
        return -1;
    // mkostemp rewrites the six X characters in place, so it needs this writable copy rather than
    // the QString.
    QByteArray path = QFile::encodeName(folder + u"/zbookXXXXXX"_s);
    // With O_CLOEXEC, processes started later do not inherit the descriptor.
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    ::unlink(path.constData());
    // The open descriptor keeps the unlinked file's data until it is closed.
    return fd;
}

bool writeAll(int fd, const unsigned char *data, size_t size)
{
    // write may store fewer bytes than asked, so the loop resumes after the bytes already written.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A call interrupted by a signal is retried rather than reported.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// pread reads at an absolute offset and leaves the file position alone, so reads can be mixed with
// writeAll's appends at the end of the same file.
bool readAll(int fd, unsigned char *data, size_t size, uint64_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size, off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // Zero bytes means the file ends before the wanted range. Returning false stops the loop
        // from spinning forever.
        if (n == 0)
            return false;
        data += n;
        size -= size_t(n);
        offset += uint64_t(n);
    }
    return true;
}

// The UTF-8 bytes of text into out (cleared first). Unpaired surrogates
// become U+FFFD, as QString::toUtf8 makes them.
void encodeUtf8(const QString &text, std::vector<unsigned char> &out)
{
    out.clear();
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = p + text.size();
    while (p < end) {
        char32_t c = *p++;
        // A high surrogate followed by a low one combines into one code point: U+D83D U+DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        // The byte count follows the code point: 1 below 0x80, 2 below 0x800, 3 below 0x10000,
        // otherwise 4. For example, U+00E7 becomes C3 A7.
        if (c < 0x80) {
            out.push_back(static_cast<unsigned char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<unsigned char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<unsigned char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<unsigned char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
        }
    }
}

// Each thread reuses one buffer across putText calls, so once it has grown, encoding a text does
// not allocate.
std::vector<unsigned char> &encodeBuffer()
{
    thread_local std::vector<unsigned char> buffer;
    return buffer;
}

} // namespace

BookLines::BookLines() = default;

// Closing the descriptors frees the files, because they were unlinked when made.
BookLines::~BookLines()
{
    if (m_linesFd >= 0)
        ::close(m_linesFd);
    if (m_textsFd >= 0)
        ::close(m_textsFd);
}

// append calls this before the first line. m_opened is set even on failure, so the file is never
// tried again, and m_failed then blocks every later append.
bool BookLines::open()
{
    m_opened = true;
    m_linesFd = openPrivateFile();
    if (m_linesFd < 0) {
        m_failed = true;
        return false;
    }
    // The buffer is cleared, never shrunk, after a flush, so this one reservation serves every
    // block.
    m_writeBuffer.reserve(size_t(kWriteBlock) * kRecordSize);
    return true;
}

// The long reference records the offset the bytes will have once flushed: the bytes already in the
// file plus the current buffer length. This works because texts are only appended, in order.
void BookLines::putText(unsigned char *slot, int slotSize, const QString &text)
{
    std::vector<unsigned char> &bytes = encodeBuffer();
    encodeUtf8(text, bytes);
    // The comparison is strict because the length byte takes one place. The 32-byte code slot
    // keeps 31 bytes inline; 32 bytes go to the file of texts.
    if (bytes.size() < size_t(slotSize)) {
        slot[0] = static_cast<unsigned char>(bytes.size());
        if (!bytes.empty())
            std::memcpy(slot + 1, bytes.data(), bytes.size());
        return;
    }
    slot[0] = kLongText;
    qToLittleEndian<uint32_t>(uint32_t(bytes.size()), slot + 1);
    qToLittleEndian<uint64_t>(m_textsFlushed + m_textBuffer.size(), slot + 5);
    m_textBuffer.insert(m_textBuffer.end(), bytes.begin(), bytes.end());
}

QString BookLines::getText(const unsigned char *slot) const
{
    // The inline length byte alone bounds the read, so trailing zero bytes in the slot are
    // ignored.
    if (slot[0] != kLongText)
        return QString::fromUtf8(reinterpret_cast<const char *>(slot + 1), slot[0]);
    const uint32_t size = qFromLittleEndian<uint32_t>(slot + 1);
    const uint64_t offset = qFromLittleEndian<uint64_t>(slot + 5);
    // An offset at or past the flushed byte count is still in m_textBuffer, at that distance from
    // its start.
    if (offset >= m_textsFlushed) {
        const uint64_t at = offset - m_textsFlushed;
        // This catches a reference that would run past the buffered bytes.
        if (at + size > m_textBuffer.size()) {
            m_failed = true;
            return {};
        }
        return QString::fromUtf8(reinterpret_cast<const char *>(m_textBuffer.data() + at),
                                 qsizetype(size));
    }
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (!readAll(m_textsFd, reinterpret_cast<unsigned char *>(bytes.data()), size, offset)) {
        m_failed = true;
        return {};
    }
    return QString::fromUtf8(bytes);
}

// The file of texts is made only when the first long text is flushed, so books without long texts
// never create it.
bool BookLines::flushTexts()
{
    if (m_textBuffer.empty())
        return true;
    if (m_textsFd < 0)
        m_textsFd = openPrivateFile();
    if (m_textsFd < 0 || !writeAll(m_textsFd, m_textBuffer.data(), m_textBuffer.size())) {
        m_failed = true;
        return false;
    }
    // Advancing by exactly the bytes written keeps valid every offset putText computed for texts
    // still to come.
    m_textsFlushed += m_textBuffer.size();
    m_textBuffer.clear();
    return true;
}

bool BookLines::flushLines()
{
    // The texts first: a line in the file never points past the file of
    // texts.
    if (!flushTexts())
        return false;
    if (m_writeBuffer.empty())
        return true;
    if (!writeAll(m_linesFd, m_writeBuffer.data(), m_writeBuffer.size())) {
        m_failed = true;
        return false;
    }
    // After a flush every appended line is in the file, and recordOf serves all numbers up to
    // m_count from it.
    m_flushed = m_count;
    m_writeBuffer.clear();
    return true;
}

// The record is built directly in the write buffer. The zero-filled resize supplies the padding at
// bytes 43 to 47 and the unused tail of each slot.
bool BookLines::append(const BookRecord &line)
{
    if (m_failed || (!m_opened && !open()))
        return false;
    // Line numbers are int32_t, so the store stops one line short of overflowing m_count.
    if (m_count == INT32_MAX) {
        m_failed = true;
        return false;
    }
    const size_t at = m_writeBuffer.size();
    m_writeBuffer.resize(at + kRecordSize, 0);
    unsigned char *r = m_writeBuffer.data() + at;
    qToLittleEndian<int32_t>(line.journalNumber, r + 0);
    qToLittleEndian<int32_t>(line.voucherNumber, r + 4);
    qToLittleEndian<int32_t>(line.page, r + 8);
    qToLittleEndian<int32_t>(line.date.isValid() ? int32_t(line.date.toJulianDay()) : 0, r + 12);
    qToLittleEndian<int64_t>(line.debit.raw(), r + 16);
    qToLittleEndian<int64_t>(line.credit.raw(), r + 24);
    qToLittleEndian<int64_t>(line.balance.raw(), r + 32);
    r[40] = line.kind;
    r[41] = line.level;
    r[42] = line.voucherType;
    putText(r + kCodeAt, kCodeSize, line.code);
    putText(r + kNameAt, kNameSize, line.name);
    putText(r + kTextAt, kTextSize, line.text);
    ++m_count;
    // Either a full block of records or a full text buffer triggers flushLines, which always
    // writes texts before lines.
    if (m_writeBuffer.size() >= size_t(kWriteBlock) * kRecordSize
        || m_textBuffer.size() >= kTextBlock) {
        if (!flushLines()) {
            // The line cannot be kept: the store ends before it.
            --m_count;
            return false;
        }
    }
    return true;
}

const unsigned char *BookLines::recordOf(int32_t no) const
{
    if (no < 1 || no > m_count || m_failed)
        return nullptr;
    if (no > m_flushed)
        return m_writeBuffer.data() + size_t(no - m_flushed - 1) * kRecordSize;
    // On a miss, the aligned block containing no is read, and the last block may be short. With
    // m_flushed 300 and no 270, first is 257 and lines is 44.
    if (m_cacheFirst == 0 || no < m_cacheFirst || no >= m_cacheFirst + m_cacheCount) {
        const int32_t first = ((no - 1) / kReadBlock) * kReadBlock + 1;
        const int32_t lines = std::min<int32_t>(kReadBlock, m_flushed - first + 1);
        m_readCache.resize(size_t(kReadBlock) * kRecordSize);
        // Marking the cache empty before reading means a failed read never leaves a block marked
        // valid over partial data.
        m_cacheFirst = 0;
        if (!readAll(m_linesFd, m_readCache.data(), size_t(lines) * kRecordSize,
                     uint64_t(first - 1) * kRecordSize)) {
            m_failed = true;
            return nullptr;
        }
        m_cacheFirst = first;
        m_cacheCount = lines;
    }
    // The pointer stays valid only until the next cache reload or append, so read copies all
    // fields before asking for another record.
    return m_readCache.data() + size_t(no - m_cacheFirst) * kRecordSize;
}

bool BookLines::read(int32_t no, BookRecord &out) const
{
    const unsigned char *r = recordOf(no);
    if (!r)
        return false;
    out.journalNumber = qFromLittleEndian<int32_t>(r + 0);
    out.voucherNumber = qFromLittleEndian<int32_t>(r + 4);
    out.page = qFromLittleEndian<int32_t>(r + 8);
    const int32_t day = qFromLittleEndian<int32_t>(r + 12);
    out.date = day == 0 ? QDate() : QDate::fromJulianDay(day);
    out.debit = Currency::fromRaw(qFromLittleEndian<int64_t>(r + 16));
    out.credit = Currency::fromRaw(qFromLittleEndian<int64_t>(r + 24));
    out.balance = Currency::fromRaw(qFromLittleEndian<int64_t>(r + 32));
    out.kind = r[40];
    out.level = r[41];
    out.voucherType = r[42];
    out.code = getText(r + kCodeAt);
    out.name = getText(r + kNameAt);
    out.text = getText(r + kTextAt);
    // getText sets m_failed on a text it cannot read, so this reports text failures even though
    // each field was filled.
    return !m_failed;
}

int32_t BookLines::pageOf(int32_t no) const
{
    const unsigned char *r = recordOf(no);
    // This also returns 0 when the record could not be read.
    return r ? qFromLittleEndian<int32_t>(r + 8) : 0;
}

bool BookChart::load()
{
    // Clearing first means a failed load always leaves the cache empty.
    m_accounts.clear();
    RecordsetHandle cursor;
    if (!TryOpenRecordset(gDatabase, cursor, u"SELECT kod, isim, yisim, alt FROM hesplan"_s))
        return false;
    if (!IsEof(cursor)) {
        do {
            Account a{ReadField(cursor, u"kod"_s).toText(), ReadField(cursor, u"isim"_s).toText(),
                      ReadField(cursor, u"yisim"_s).toText(), ReadField(cursor, u"alt"_s).toText()};
            // The row's fields are read before this check, so a failed read discards the whole
            // chart, not just this row.
            if (LastMoveFailed(cursor)) {
                m_accounts.clear();
                return false;
            }
            const QString kod = a.kod;
            // QHash::insert replaces an existing key, so with duplicate codes the last row read
            // wins.
            m_accounts.insert(kod, std::move(a));
        } while (TryMoveNext(cursor));
    }
    // The loop also ends when TryMoveNext fails; this separates a failed move from the normal end
    // of the rows.
    if (LastMoveFailed(cursor)) {
        m_accounts.clear();
        return false;
    }
    return true;
}

const BookChart::Account *BookChart::find(const QString &code) const
{
    const auto it = m_accounts.constFind(code);
    return it == m_accounts.constEnd() ? nullptr : &it.value();
}

QString UndefinedAccountName(bool foreignNames)
{
    return foreignNames ? u"UnKnown Code"_s : u"Tanımsız Hesap"_s;
}

QString BookPageText(int32_t page)
{
    // rightJustified pads without truncating, because its truncate flag defaults to false.
    return QString::number(page).rightJustified(4, u'0');
}

QString BookAmountText(Currency amount)
{
    return FormatNumberText(amount.toText(), gAmountDecimals, 3);
}

QString BookDateText(const QDate &date)
{
    return (date.isValid() ? date : QDate(1899, 12, 30)).toString(u"dd.MM.yyyy"_s);
}
