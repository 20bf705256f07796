#pragma once
#include <QString>

// The ".tlmr" files opened by this program, registered for the current user so that no
// administrator rights are needed. On Linux the freedesktop way: a MIME type with the glob
// "*.tlmr", a desktop entry that handles it, and the program's icon, under the XDG data
// folder. On Windows the user's registry classes: ".tlmr", "Zelvor-Telmora\DefaultIcon" and
// "Zelvor-Telmora\shell\open\command".
namespace platform {

inline const QString kMimeType = QStringLiteral("application/x-zelvor-telmora");
inline const QString kAssociationName = QStringLiteral("zelvor-telmora");

enum class AssociationResult {
    Registered,
    NotWritable,  // a folder or file under dataHome cannot be written
    FilesMissing, // the installation lacks the files to register
};

// Installs the shipped MIME description, desktop entry and icon (from shippedDir, the
// installation data's "skojarzenie" folder) under dataHome, with the desktop entry's
// Exec naming this executable, then refreshes the MIME and desktop databases where their
// tools exist.
AssociationResult registerFileAssociation(const QString& dataHome, const QString& shippedDir, const QString& executable);

#ifndef _WIN32
// The Exec line of a desktop entry that passes one file to the executable; the path is
// quoted and escaped as desktop entries require, so blanks and quotes in it stay whole.
QString desktopExecLine(const QString& executable);
#endif

} // namespace platform
