#pragma once
#include "platform/ReplaceFile.h"

#include <QIODevice>

namespace platform {

// ReplaceFile as a Qt device, for writers that take one (the PDF writer): the bytes go to a
// temporary beside the target, listed and swept like every other, and reach the target
// only on commit().
class ReplaceFileDevice : public QIODevice {
public:
    explicit ReplaceFileDevice(const QString& target) : m_file(target) {}
    // Write-only; false with errorString() set when the temporary cannot be made.
    bool open(OpenMode mode) override;
    bool commit();
    void discard();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    void failed(int error);
    ReplaceFile m_file;
};

} // namespace platform
