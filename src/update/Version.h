#pragma once
#include <QByteArray>
#include <QString>

// A program version: major, minor and build, compared as integers (1.10.0 is newer than 1.2.0).
namespace update {

struct Version {
    qint32 major = 0;
    qint32 minor = 0;
    qint32 build = 0;

    // major "." minor "." build
    QString text() const;
    bool isNewerThan(const Version& other) const;
    bool operator==(const Version&) const = default;

    // The server's version file: three 32-bit little-endian integers; a value the bytes
    // do not reach counts as 0.
    static Version fromBytes(const QByteArray& bytes);
};

// The version of this program.
Version programVersion();

} // namespace update
