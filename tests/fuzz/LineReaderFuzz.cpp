// The line reader under every file the program reads: any bytes give back exactly the
// file's lines, cut at LF, with one CR before the LF (or at the end) dropped.
#include "FuzzSupport.h"

#include "platform/LineFile.h"

#include <QDir>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    static const QString path = QDir::tempPath() + QStringLiteral("/telmora_fuzz_lines_%1.txt").arg(getpid());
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
    return 0;
}
