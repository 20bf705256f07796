#pragma once
#include <QByteArray>
#include <QString>

#include <cstdio>

namespace platform {

// Reads a text file line by line as raw Windows-1250 bytes. A line ends at LF; a CR
// before it is dropped, so CR LF and LF alone both work. Lines of any length are read whole.
class LineReader {
public:
    LineReader() = default;
    explicit LineReader(const QString& path) { open(path); }
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool open(const QString& path); // false with error() set
    bool isOpen() const { return m_file != nullptr; }
    // The next line without its end; false at the end of the file.
    bool readLine(QByteArray& line);
    void close();
    int error() const { return m_error; }

private:
    FILE* m_file = nullptr;
    char* m_buf = nullptr; // reused between lines
    size_t m_cap = 0;
    int m_error = 0;
};

// Appends whole lines (each with CR LF) to a file, creating it; used by the event log.
bool appendLines(const QString& path, const QByteArray& bytes);

} // namespace platform
