// The line reader under every file the program reads: any bytes give back exactly the
// file's lines, cut at LF, with one CR before the LF (or at the end) dropped. Through a small
// buffer too, and a seek to a line start remembered from offset() reads on from that line,
// whether the place is still in the buffer or not.
#include "FuzzSupport.h"

#include "platform/LineFile.h"

#include <QList>

#include <cstdio>
#include <cstdlib>

namespace {

QList<QByteArray> expectedLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

[[noreturn]] void fail(const char* what, qsizetype n)
{
    std::fprintf(stderr, "%s (line %lld)\n", what, static_cast<long long>(n));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    static const QString path = fuzz::scratchFile(QStringLiteral("lines.txt"));
    fuzz::writeFile(path, data, size);
    const QList<QByteArray> expected =
        expectedLines(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));

    platform::LineReader in;
    if (!in.open(path))
        std::abort();
    QByteArray line;
    qsizetype n = 0;
    while (in.readLine(line)) {
        if (n >= expected.size() || line != expected[n]) {
            std::fprintf(stderr, "line %lld read wrong\n", static_cast<long long>(n));
            std::abort();
        }
        ++n;
    }
    if (n != expected.size()) {
        std::fprintf(stderr, "%lld lines read of %lld\n", static_cast<long long>(n),
                     static_cast<long long>(expected.size()));
        std::abort();
    }
    if (size == 0)
        return 0;

    platform::LineReader small(1 + data[0] % 64);
    if (!small.open(path))
        std::abort();
    QList<qint64> starts{small.offset()};
    for (n = 0; small.readLine(line); ++n) {
        if (n >= expected.size() || line != expected[n])
            fail("small buffer: line read wrong", n);
        starts.append(small.offset());
    }
    if (n != expected.size() || starts.last() != qint64(size))
        fail("small buffer: lines or end offset wrong", n);
    for (const size_t pick : {size - 1, size / 2}) {
        const qsizetype from = data[pick] % starts.size();
        if (!small.seek(starts[from]))
            fail("seek failed", from);
        for (n = from; n < from + 3 && small.readLine(line); ++n)
            if (n >= expected.size() || line != expected[n])
                fail("line after a seek read wrong", n);
        if (n < from + 3 && n != expected.size())
            fail("lines after a seek ended early", n);
    }
    return 0;
}
