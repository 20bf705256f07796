/*
 * Stores the state of the working copy as tagged lines in a companion file. Nothing is cached:
 * markWorkingCopyChanged reads the stored state, sets the unsaved mark and writes the other fields
 * back with it.
 */
#include "program/WorkingCopyInfo.h"
#include "program/DataFolder.h"

#include "platform/FileOps.h"
#include "platform/LineFile.h"
#include "platform/ReplaceFile.h"

namespace {
const QByteArray kFileTag = "<PLIK>";
const QByteArray kUnsavedTag = "<NIEZAPISANE ZMIANY>";
const QByteArray kFingerprintTag = "<ODCISK PLIKU>";
} // namespace

bool readWorkingCopyInfo(WorkingCopyInfo& info)
{
    platform::LineReader in(4096);
    if (!in.open(dataFolder().workingCopyState()))
        return false;
    // Cleared only after the file has opened; without a companion file the caller's values stay as
    // they were.
    info = {};
    QByteArray line;
    while (in.readLine(line)) {
        // The path is kept in the system's own file-name bytes, so that any name comes back exactly.
        if (line.startsWith(kFileTag))
            info.file = QString::fromLocal8Bit(line.mid(kFileTag.size()));
        else if (line.startsWith(kUnsavedTag))
            info.unsaved = line.mid(kUnsavedTag.size()) == "TRUE";
        else if (line.startsWith(kFingerprintTag))
            info.fingerprint = QString::fromLatin1(line.mid(kFingerprintTag.size()));
    }
    return in.error() == 0;
}

bool writeWorkingCopyInfo(const WorkingCopyInfo& info)
{
    platform::ReplaceFile out(dataFolder().workingCopyState());
    // The chain stops at the first failed write, so commit is reached only with a complete new
    // file.
    return out.open() && out.writeLine(kFileTag + info.file.toLocal8Bit())
           && out.writeLine(kUnsavedTag + (info.unsaved ? "TRUE" : "FALSE"))
           && (info.fingerprint.isEmpty() || out.writeLine(kFingerprintTag + info.fingerprint.toLatin1()))
           && out.commit();
}

void removeWorkingCopyInfo()
{
    const QString path = dataFolder().workingCopyState();
    if (platform::fileExists(path))
        platform::deleteFile(path);
}

void markWorkingCopyChanged()
{
    WorkingCopyInfo info;
    // Without a companion file info keeps its defaults, so a new one is written with an empty file
    // name.
    if (readWorkingCopyInfo(info) && info.unsaved)
        return;
    info.unsaved = true;
    writeWorkingCopyInfo(info);
}
