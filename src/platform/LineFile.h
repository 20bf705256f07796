#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace platform {

// Hands out lines one after the other (without their line ends).
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual bool readLine(QByteArray& line) = 0; // false at the end
};

// The one reader of the program's text files. Reads in large blocks and hands out the
// lines as raw Windows-1250 bytes, or jumps straight to the next line that holds a given
// text without cutting the lines in between. A line ends at LF; one CR before it (or at the
// end of the file) is dropped, so CR LF and LF alone both work. A line may be of any length:
// the buffer grows to the longest line, never to the file.
//
// A folder cannot be read: opening one fails with EISDIR. A read that fails midway ends the
// lines early with error() set, so a caller can tell a damaged read from the end of a file.
class LineReader : public LineSource {
public:
    explicit LineReader(qsizetype bufferSize = 1 << 16);
    explicit LineReader(const QString& path, qsizetype bufferSize = 1 << 16);
    ~LineReader() override;
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool open(const QString& path); // false with error() set
    bool isOpen() const { return m_fd >= 0; }
    void close();
    // errno of a failed open or read; 0 while all went well (also at the end of the file).
    int error() const { return m_error; }

    // Where the next line starts, in bytes from the start of the file.
    qint64 offset() const { return m_read - (m_end - m_begin); }
    // Moves to a line start known from offset(); the next line read is the one there. A place
    // still in the buffer costs no read. False with error() set when the file cannot seek.
    bool seek(qint64 offset);

    // The next line, valid until the next call.
    bool next(QByteArrayView& line);
    bool readLine(QByteArray& line) override;

    // When the file goes on from the next line with exactly these bytes (whole lines, the
    // last one ending with its LF), passes over them and returns true; otherwise nothing is
    // passed over. A mismatch in what is already read costs no read.
    bool skipIfNext(QByteArrayView bytes);

    // Receives the bytes of whole lines passed over, with their line ends as in the file.
    using Passed = std::function<void(QByteArrayView)>;

    // Moves to the next line that contains pattern and returns it. With foldCase the ASCII
    // letters of the file are compared upper-cased (give the pattern upper-cased). The lines
    // before it go to passed, when given. False at the end of the file (the rest passed).
    bool nextLineContaining(QByteArrayView pattern, bool foldCase, QByteArrayView& line,
                            const Passed& passed = {});

private:
    bool fill(); // false at the end of the file with nothing new
    QByteArrayView lineAt(qsizetype from, qsizetype to) const;

    int m_fd = -1;
    int m_error = 0;
    bool m_eof = true;
    qsizetype m_wanted; // the buffer for a large file
    char* m_buf = nullptr;
    qsizetype m_cap = 0;
    qsizetype m_begin = 0;   // start of the next line
    qsizetype m_end = 0;     // end of the data read
    qsizetype m_scanned = 0; // bytes from m_begin known to hold no LF
    qint64 m_read = 0;       // bytes read from the file so far
};

// Upper-cases the ASCII letters a to z; every other byte stays.
QByteArray upperAscii(QByteArrayView text);

// Writes bytes of whole lines with every line end made CR LF (LF alone gains its CR; a last
// line without an end gets one), as a copy line by line would.
void forEachCrLfPiece(QByteArrayView bytes, const std::function<void(QByteArrayView)>& out);

// Appends bytes to a file (created when missing) and syncs them before it returns. When any
// of it cannot be written the file is cut back to its former length, so it holds the whole
// append or none of it. With startOnNewLine a file that ends without a line end gains CR LF
// first. The errno of a failure is in lastError().
enum class AppendResult { Appended, NotOpened, NotWritten };
AppendResult appendWhole(const QString& path, const QByteArray& bytes, bool startOnNewLine = false);

// Appends whole lines (each with CR LF) to a file, creating it; used by the event log.
bool appendLines(const QString& path, const QByteArray& bytes);

} // namespace platform
