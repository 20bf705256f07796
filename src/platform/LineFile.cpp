#include "platform/LineFile.h"
#include "platform/FileOps.h"
#include "platform/SysIo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {
inline char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// The last LF in [p, p + n), or nullptr (memrchr, which not every C library has).
const char* lastLineFeed(const char* p, qsizetype n)
{
    for (const char* q = p + n; q > p;)
        if (*--q == '\n')
            return q;
    return nullptr;
}

// The first occurrence of pattern in [p, end), or nullptr.
const char* find(const char* p, const char* end, QByteArrayView pattern, bool fold)
{
    const qsizetype n = pattern.size();
    if (n == 0)
        return p;
    const char first = pattern[0];
    const bool firstIsLetter = upper(first) != first || (first >= 'A' && first <= 'Z');
    while (end - p >= n) {
        const char* hit;
        if (fold && firstIsLetter) {
            hit = p;
            while (hit < end - n + 1 && upper(*hit) != first)
                ++hit;
            if (hit >= end - n + 1)
                return nullptr;
        } else {
            hit = static_cast<const char*>(std::memchr(p, first, (end - p) - n + 1));
            if (!hit)
                return nullptr;
        }
        bool same = true;
        if (fold) {
            for (qsizetype i = 1; i < n; ++i)
                if (upper(hit[i]) != pattern[i]) {
                    same = false;
                    break;
                }
        } else {
            same = std::memcmp(hit + 1, pattern.data() + 1, n - 1) == 0;
        }
        if (same)
            return hit;
        p = hit + 1;
    }
    return nullptr;
}

} // namespace

QByteArray upperAscii(QByteArrayView text)
{
    QByteArray out(text.data(), text.size());
    for (char& c : out)
        c = upper(c);
    return out;
}

namespace {
// Whether some LF in [p, p + n) has no CR before it (a LF first has none). In blocks of a
// fixed size with no branch a byte, which the compiler turns into vector instructions: the
// pieces of a record file run to a megabyte, and almost always all their lines end in CR LF.
bool hasLoneLineFeed(const char* p, qsizetype n)
{
    if (n > 0 && p[0] == '\n')
        return true;
    constexpr qsizetype kBlock = 64;
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    qsizetype i = 1;
    for (; i + kBlock <= n; i += kBlock) {
        unsigned lone = 0;
        for (qsizetype j = 0; j < kBlock; ++j)
            lone |= unsigned(u[i + j] == '\n') & unsigned(u[i + j - 1] != '\r');
        if (lone)
            return true;
    }
    for (; i < n; ++i)
        if (p[i] == '\n' && p[i - 1] != '\r')
            return true;
    return false;
}
} // namespace

void forEachCrLfPiece(QByteArrayView bytes, const std::function<void(QByteArrayView)>& out)
{
    if (!bytes.isEmpty() && bytes.back() == '\n' && !hasLoneLineFeed(bytes.data(), bytes.size())) {
        out(bytes); // whole lines, each ending in CR LF already
        return;
    }
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    const char* start = p;
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!nl)
            break;
        if (nl == start || nl[-1] != '\r') {
            out(QByteArrayView(start, nl - start));
            out("\r\n");
            start = nl + 1;
        }
        p = nl + 1;
    }
    if (start < p)
        out(QByteArrayView(start, p - start));
    if (p < end) { // a last line without a line end
        const char* e = end;
        if (e[-1] == '\r')
            --e;
        out(QByteArrayView(p, e - p));
        out("\r\n");
    }
}

LineReader::LineReader(qsizetype bufferSize) : m_wanted(qMax<qsizetype>(bufferSize, 16)) {}

LineReader::LineReader(const QString& path, qsizetype bufferSize) : LineReader(bufferSize) { open(path); }

LineReader::~LineReader()
{
    close();
    std::free(m_buf);
}

bool LineReader::open(const QString& path)
{
    close();
    m_fd = sys::open(path, sys::Open::Read);
    if (m_fd < 0) {
        m_error = errno;
        return false;
    }
    sys::Status st;
    const bool known = sys::status(m_fd, st);
    if (known && st.isDir) { // a folder opens, but cannot be read
        sys::close(m_fd);
        m_fd = -1;
        m_error = EISDIR;
        return false;
    }
    // A small file is read into a buffer of its own size, not of the size asked for: most
    // files the program reads are a few kilobytes, and a megabyte each time costs more than
    // the reading. The buffer still grows for a line longer than it.
    const qsizetype cap =
        known ? qsizetype(qBound<qint64>(qMin<qsizetype>(4096, m_wanted), st.size + 1, m_wanted)) : m_wanted;
    if (m_cap < cap) {
        std::free(m_buf);
        m_buf = static_cast<char*>(std::malloc(cap));
        m_cap = cap;
    }
    m_error = 0;
    m_eof = false;
    m_begin = m_end = m_scanned = 0;
    m_read = 0;
    return true;
}

void LineReader::close()
{
    if (m_fd >= 0)
        sys::close(m_fd);
    m_fd = -1;
    m_eof = true;
    m_begin = m_end = m_scanned = 0;
}

bool LineReader::seek(qint64 offset)
{
    if (m_fd < 0 || offset < 0)
        return false;
    const qint64 bufferStart = m_read - m_end; // file offset of m_buf[0]
    if (m_error == 0 && offset >= bufferStart && offset <= m_read) {
        m_begin = offset - bufferStart;
        m_scanned = 0;
        return true;
    }
    if (!sys::seek(m_fd, offset)) {
        m_error = errno;
        return false;
    }
    m_read = offset;
    m_begin = m_end = m_scanned = 0;
    m_eof = false;
    m_error = 0;
    return true;
}

bool LineReader::fill()
{
    if (m_eof || m_fd < 0)
        return false;
    if (m_begin > 0) {
        std::memmove(m_buf, m_buf + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_end == m_cap) { // one line fills the buffer: make room for the rest of it
        m_cap *= 2;
        m_buf = static_cast<char*>(std::realloc(m_buf, m_cap));
    }
    const qint64 n = sys::read(m_fd, m_buf + m_end, m_cap - m_end);
    if (n <= 0) {
        if (n < 0)
            m_error = errno;
        m_eof = true;
        return false;
    }
    m_end += n;
    m_read += n;
    return true;
}

QByteArrayView LineReader::lineAt(qsizetype from, qsizetype to) const
{
    if (to > from && m_buf[to - 1] == '\r')
        --to;
    return QByteArrayView(m_buf + from, to - from);
}

bool LineReader::next(QByteArrayView& line)
{
    for (;;) {
        const qsizetype unscanned = m_end - m_begin - m_scanned;
        // memchr may not be given a null buffer, even for no bytes (nothing is read before the first fill).
        const char* nl = unscanned > 0
            ? static_cast<const char*>(std::memchr(m_buf + m_begin + m_scanned, '\n', unscanned))
            : nullptr;
        if (nl) {
            const qsizetype at = nl - m_buf;
            line = lineAt(m_begin, at);
            m_begin = at + 1;
            m_scanned = 0;
            return true;
        }
        m_scanned = m_end - m_begin;
        if (!fill()) {
            m_scanned = 0;
            // After a failed read the part line is not handed out: it may be cut anywhere.
            if (m_begin < m_end && m_error == 0) {
                line = lineAt(m_begin, m_end);
                m_begin = m_end;
                return true;
            }
            return false;
        }
    }
}

bool LineReader::readLine(QByteArray& line)
{
    QByteArrayView v;
    if (!next(v)) {
        line.clear();
        return false;
    }
    // Into the caller's bytes: a caller that reads line after line into one QByteArray
    // allocates only when a line is longer than any before it.
    line.resize(v.size());
    if (!v.isEmpty())
        std::memcpy(line.data(), v.data(), size_t(v.size()));
    return true;
}

bool LineReader::skipIfNext(QByteArrayView bytes)
{
    if (m_fd < 0 || bytes.isEmpty())
        return false;
    // What is read already must agree before more is read.
    qsizetype compared = 0;
    for (;;) {
        const qsizetype have = qMin(m_end - m_begin, bytes.size());
        if (have > compared) {
            if (std::memcmp(m_buf + m_begin + compared, bytes.data() + compared, size_t(have - compared)) != 0)
                return false;
            compared = have;
        }
        if (compared == bytes.size())
            break;
        // A failed read ends here too: the lines up to it are still handed out by next().
        if (m_error != 0 || !fill())
            return false;
    }
    m_begin += bytes.size();
    m_scanned = 0;
    return true;
}

bool LineReader::nextLineContaining(QByteArrayView pattern, bool foldCase, QByteArrayView& line,
                                    const Passed& passed)
{
    m_scanned = 0;
    for (;;) {
        // Search only whole lines; a part line waits for the rest of it.
        qsizetype regionEnd = m_begin;
        if (m_eof) {
            regionEnd = m_error ? m_begin : m_end;
        } else if (m_end > m_begin) {
            const void* last = lastLineFeed(m_buf + m_begin, m_end - m_begin);
            if (last)
                regionEnd = static_cast<const char*>(last) - m_buf + 1;
        }
        if (regionEnd > m_begin) {
            const char* hit = find(m_buf + m_begin, m_buf + regionEnd, pattern, foldCase);
            if (hit) {
                const qsizetype at = hit - m_buf;
                const void* prev = lastLineFeed(m_buf + m_begin, at - m_begin);
                const qsizetype lineStart = prev ? static_cast<const char*>(prev) - m_buf + 1 : m_begin;
                const void* nl = std::memchr(hit, '\n', regionEnd - at);
                const qsizetype lineEnd = nl ? static_cast<const char*>(nl) - m_buf : regionEnd;
                if (passed && lineStart > m_begin)
                    passed(QByteArrayView(m_buf + m_begin, lineStart - m_begin));
                line = lineAt(lineStart, lineEnd);
                m_begin = nl ? lineEnd + 1 : lineEnd;
                return true;
            }
            if (passed)
                passed(QByteArrayView(m_buf + m_begin, regionEnd - m_begin));
            m_begin = regionEnd;
        }
        if (m_eof && (m_begin >= m_end || m_error))
            return false;
        if (!fill() && (m_begin >= m_end || m_error))
            return false;
    }
}

AppendResult appendWhole(const QString& path, const QByteArray& bytes, bool startOnNewLine)
{
    const int fd = sys::open(path, sys::Open::AppendCreate);
    if (fd < 0) {
        setLastError(errno);
        return AppendResult::NotOpened;
    }
    sys::Status st;
    const qint64 before = sys::status(fd, st) ? st.size : -1;
    char last = '\n';
    const bool gainsLineEnd =
        startOnNewLine && before > 0 && sys::readAt(fd, &last, 1, before - 1) == 1 && last != '\n';
    int error = 0;
    // One write where it can be: the line end that a file made elsewhere may lack goes first.
    const QByteArray out = gainsLineEnd ? "\r\n" + bytes : bytes;
    if (!sys::writeAll(fd, out.constData(), out.size()) || !sys::syncData(fd))
        error = errno;
    if (error && before >= 0) { // never leave part of it behind
        (void)sys::truncate(fd, before);
        (void)sys::syncData(fd);
    }
    sys::close(fd);
    if (error) {
        setLastError(error);
        return AppendResult::NotWritten;
    }
    return AppendResult::Appended;
}

bool appendLines(const QString& path, const QByteArray& bytes)
{
    return appendWhole(path, bytes) == AppendResult::Appended;
}

} // namespace platform
