#include "update/Version.h"

#include "program/Version.h"

#include <QtEndian>

namespace update {

QString Version::text() const
{
    return QString::number(major) + "." + QString::number(minor) + "." + QString::number(build);
}

bool Version::isNewerThan(const Version& o) const
{
    if (major != o.major)
        return major > o.major;
    if (minor != o.minor)
        return minor > o.minor;
    return build > o.build;
}

Version Version::fromBytes(const QByteArray& bytes)
{
    // Bytes past the end read as zero, so a short file gives 0 for what it lacks.
    unsigned char raw[12] = {};
    for (int i = 0; i < 12 && i < bytes.size(); ++i)
        raw[i] = static_cast<unsigned char>(bytes[i]);
    Version w;
    w.major = qFromLittleEndian<qint32>(raw);
    w.minor = qFromLittleEndian<qint32>(raw + 4);
    w.build = qFromLittleEndian<qint32>(raw + 8);
    return w;
}

Version programVersion() { return {kVersionMajor, kVersionMinor, kVersionRelease}; }

} // namespace update
