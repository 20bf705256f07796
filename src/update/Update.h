#pragma once
#include "platform/Http.h"
#include "platform/UpdatePackage.h"
#include "update/Version.h"

#include <QString>
#include <atomic>
#include <functional>

// The version check and the download of a new package. Both run on worker threads and
// touch no window: they return what happened, and the download reports its progress
// through a callback that the caller hands over to the user-interface thread.
namespace update {

inline const QString kVersionPath = QStringLiteral("/zelvor/telmora/program/tlmr_wersja.bin");
// The package is this system's own kind: "tlmrsetup.deb" for Linux, "tlmrsetup.exe" for Windows.
inline const QString kPackagePath = QStringLiteral("/zelvor/telmora/program/tlmrsetup") + platform::kUpdatePackageSuffix;
inline const QString kSignatureSuffix = QStringLiteral(".minisig");
// Where the download lands, in the main data folder.
inline const QString kDownloadedPackage = QStringLiteral("aktualizacja/nowy") + platform::kUpdatePackageSuffix;

enum class VersionCheckResult {
    NoConnection, // no connection, no request, or no usable answer
    Skipped,      // the server answered 404 or 500: nothing is said
    Answered,     // the server's version is in `server`
};

struct VersionCheck {
    VersionCheckResult result = VersionCheckResult::NoConnection;
    Version server;
};

// Reads the version file under the server's base address ("https://host", no trailing "/").
// A body longer than 12 bytes or a status other than 200 counts as no answer, so that an
// error page is never read as a version.
VersionCheck checkVersion(const QString& server, const std::atomic_bool* cancel = nullptr);

enum class DownloadResult {
    Downloaded,
    ConnectionFailed, // "Błąd połączenia..."
    ReadFailed,       // "Błąd podczas próby czytania pliku..."
    WriteFailed,      // "Błąd zapisu do pliku"
    Cancelled,        // the cancel flag was raised
    TooSlow,          // the server sent too little for too long
    TooLong,          // the whole download took too long
    TooLarge,         // the package is larger than a package can be
    NoSignature,      // the server answered, without the signature file
};

// When a download is given up. The defaults are the program's; tests set short ones.
struct DownloadLimits {
    // Far more than any package of the program; refused when announced, and stopped when
    // the bytes received pass it whatever was announced.
    qint64 maxPackageBytes = qint64(200) << 20;
    // The stall window, and the time for the whole download (signature and package).
    qint64 stallMs = 30'000;
    qint64 stallBytes = 30 * 1024; // 1 kB a second
    qint64 totalMs = 60 * 60'000;
};

// The status line for the outcome of a download; empty for a package downloaded or a
// download the user cancelled.
QString downloadStatusText(DownloadResult result, const DownloadLimits& limits);

struct DownloadProgress {
    std::function<void(qint64 length)> start;      // the announced length, before the first byte
    std::function<void(qint64 received)> progress; // bytes written so far
};

// Downloads the package and its detached signature into targetFile and targetFile +
// ".minisig" (the folder must exist). Old copies are deleted first; the package is written
// beside its name and renamed into place only when its length matches the announced one.
// Whatever ends a download early (a failure, a limit, the cancel flag) leaves neither file.
DownloadResult downloadPackage(const QString& server, const QString& targetFile, const DownloadProgress& progress,
                              const std::atomic_bool* cancel = nullptr, const DownloadLimits& limits = {});

} // namespace update
