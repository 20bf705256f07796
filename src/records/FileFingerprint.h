#pragma once
#include <QByteArray>
#include <QString>

// What a certificate file was when this program last read it or wrote it, so that a save
// can tell whether someone else (a colleague on a shared folder, another program) has
// written it since. The content decides: a time that changed alone (a backup, a copy back)
// is no change, and a clock of coarse steps must not hide one.
struct FileFingerprint {
    qint64 size = -1;
    QByteArray hash; // of the content; empty: nothing known

    bool isKnown() const { return !hash.isEmpty(); }
    // One line of Latin-1 text, kept beside the working copy; an unreadable text is unknown.
    QString toText() const;
    static FileFingerprint fromText(const QString& text);
    // The fingerprint of path, whose content is that of sameContent (the working copy just
    // copied from it or to it: hashing the local copy spares a second read over the network).
    // Unknown when either cannot be read.
    static FileFingerprint take(const QString& path, const QString& sameContent);
    // Whether path still holds what it held: the size first, then the content. A file that
    // cannot be read has changed; an unknown fingerprint matches anything.
    bool matches(const QString& path) const;
};
