/*
 * Finds lines in a buffer that slides over a file. Unread bytes lie from m_begin to m_end; next()
 * and nextLineContaining() take lines off the front and call fill() when no whole line is left, so
 * the two can be mixed on one open file. fill() moves and may reallocate the buffer, which is why
 * a returned view lasts no longer than the next call. A read error ends the lines just as the end
 * of the file does, and error() tells the two apart.
 */
#include "records/LineScanner.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
inline char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// The first occurrence of pattern in [p, end), or nullptr.
const char* find(const char* p, const char* end, QByteArrayView pattern, bool fold)
{
    const qsizetype n = pattern.size();
    if (n == 0)
        return p;
    const char first = pattern[0];
    // With fold the bytes of the file are upper-cased but the pattern is not, so a lower-case
    // letter in the pattern never matches. A first character that is no letter has a single form
    // and can be sought with memchr.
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
            // A match must start early enough to fit: 10 bytes and a pattern of 3 leave 8 possible
            // starts.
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

void forEachCrLfPiece(QByteArrayView bytes, const std::function<void(QByteArrayView)>& out)
{
    // Runs of lines that already end in CR LF go out as one piece: "a\r\nb\nc" comes out as
    // "a\r\nb", CR LF, "c", CR LF.
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    const char* start = p;
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!nl)
            break;
        // The first test keeps nl[-1] from reaching before start when the line is empty.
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

LineScanner::LineScanner(qsizetype bufferSize) : m_cap(bufferSize)
{
    m_buf = static_cast<char*>(std::malloc(m_cap));
}

LineScanner::~LineScanner()
{
    close();
    std::free(m_buf);
}

bool LineScanner::open(const QString& path)
{
    close();
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno;
        return false;
    }
    struct stat st;
    if (::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode)) { // a folder opens, but cannot be read
        ::close(m_fd);
        m_fd = -1;
        m_error = EISDIR;
        return false;
    }
    m_error = 0;
    m_eof = false;
    m_begin = m_end = m_scanned = 0;
    return true;
}

void LineScanner::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_eof = true;
    m_begin = m_end = m_scanned = 0;
}

bool LineScanner::fill()
{
    if (m_eof || m_fd < 0)
        return false;
    // The unread bytes move to the front; m_scanned counts from m_begin and so stays right.
    if (m_begin > 0) {
        std::memmove(m_buf, m_buf + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_end == m_cap) { // one line fills the buffer: make room for the rest of it
        m_cap *= 2;
        m_buf = static_cast<char*>(std::realloc(m_buf, m_cap));
    }
    for (;;) {
        ssize_t n = ::read(m_fd, m_buf + m_end, m_cap - m_end);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0)
                m_error = errno;
            m_eof = true;
            return false;
        }
        m_end += n;
        return true;
    }
}

QByteArrayView LineScanner::lineAt(qsizetype from, qsizetype to) const
{
    if (to > from && m_buf[to - 1] == '\r')
        --to;
    return QByteArrayView(m_buf + from, to - from);
}

bool LineScanner::next(QByteArrayView& line)
{
    for (;;) {
        const char* start = m_buf + m_begin + m_scanned;
        const char* nl = static_cast<const char*>(std::memchr(start, '\n', m_end - m_begin - m_scanned));
        if (nl) {
            const qsizetype at = nl - m_buf;
            line = lineAt(m_begin, at);
            m_begin = at + 1;
            m_scanned = 0;
            return true;
        }
        // Remembered across fill(), so a line spread over many reads is not searched again from
        // its start after each of them.
        m_scanned = m_end - m_begin;
        if (!fill()) {
            m_scanned = 0;
            if (m_begin < m_end) {
                line = lineAt(m_begin, m_end);
                m_begin = m_end;
                return true;
            }
            return false;
        }
    }
}

bool LineScanner::readLine(QByteArray& line)
{
    QByteArrayView v;
    if (!next(v)) {
        line.clear();
        return false;
    }
    line = v.toByteArray();
    return true;
}

bool LineScanner::nextLineContaining(QByteArrayView pattern, bool foldCase, QByteArrayView& line,
                                     const Passed& passed)
{
    // m_begin moves here without any count being kept, and a stale m_scanned would make a later
    // next() skip bytes.
    m_scanned = 0;
    for (;;) {
        // Search only whole lines; a part line waits for the rest of it.
        qsizetype regionEnd = m_begin;
        if (m_eof) {
            regionEnd = m_end;
        } else if (m_end > m_begin) {
            const void* last = ::memrchr(m_buf + m_begin, '\n', m_end - m_begin);
            if (last)
                regionEnd = static_cast<const char*>(last) - m_buf + 1;
        }
        if (regionEnd > m_begin) {
            const char* hit = find(m_buf + m_begin, m_buf + regionEnd, pattern, foldCase);
            if (hit) {
                const qsizetype at = hit - m_buf;
                // Line bounds are looked up around the hit alone. In "ab\ncd\nef" a search for "d"
                // hits at 4: the line runs from 3 to 5, "ab\n" goes to passed and m_begin becomes
                // 6, while "ef" waits for its end.
                const void* prev = ::memrchr(m_buf + m_begin, '\n', at - m_begin);
                const qsizetype lineStart = prev ? static_cast<const char*>(prev) - m_buf + 1 : m_begin;
                const void* nl = std::memchr(hit, '\n', regionEnd - at);
                const qsizetype lineEnd = nl ? static_cast<const char*>(nl) - m_buf : regionEnd;
                if (passed && lineStart > m_begin)
                    passed(QByteArrayView(m_buf + m_begin, lineStart - m_begin));
                line = lineAt(lineStart, lineEnd);
                m_begin = nl ? lineEnd + 1 : lineEnd;
                return true;
            }
            // Handed over before fill() moves or overwrites these bytes.
            if (passed)
                passed(QByteArrayView(m_buf + m_begin, regionEnd - m_begin));
            m_begin = regionEnd;
        }
        if (m_eof && m_begin >= m_end)
            return false;
        // When fill() fails with a part line left, m_eof is set by now, and one more round
        // searches that rest as a whole line.
        if (!fill() && m_begin >= m_end)
            return false;
    }
}
