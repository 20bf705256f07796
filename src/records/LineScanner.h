#pragma once
#include "editors/BlockIo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// Reads a record file in large blocks and hands out its lines, or jumps straight to the next
// line that holds a given text without cutting the lines in between. Lines end at LF; one CR
// before it (or at the end of the file) is dropped. A line may be of any length: the buffer
// grows to the longest line, never to the file.
class LineScanner : public LineSource {
public:
    explicit LineScanner(qsizetype bufferSize = 1 << 20);
    ~LineScanner() override;
    LineScanner(const LineScanner&) = delete;
    LineScanner& operator=(const LineScanner&) = delete;

    bool open(const QString& path); // false with error() = errno
    int error() const { return m_error; }
    void close();

    // The next line, valid until the next call.
    bool next(QByteArrayView& line);
    bool readLine(QByteArray& line) override;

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
    bool m_eof = false;
    char* m_buf = nullptr;
    qsizetype m_cap = 0;
    qsizetype m_begin = 0;   // start of the next line
    qsizetype m_end = 0;     // end of the data read
    qsizetype m_scanned = 0; // bytes from m_begin known to hold no LF
};

// Upper-cases the ASCII letters a to z; every other byte stays.
QByteArray upperAscii(QByteArrayView text);

// Writes bytes of whole lines with every line end made CR LF (LF alone gains its CR; a last
// line without an end gets one), as a copy line by line would.
void forEachCrLfPiece(QByteArrayView bytes, const std::function<void(QByteArrayView)>& out);
