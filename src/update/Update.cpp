#include "update/Update.h"
#include "platform/FileOps.h"
#include "platform/Http.h"
#include "platform/ReplaceFile.h"

#include <algorithm>
#include <chrono>

namespace update {
using platform::httpGet;
using platform::HttpHandlers;
using platform::HttpLimits;
using platform::HttpResponse;

namespace {
// A signature file is a few hundred bytes; anything far larger is not one.
constexpr qsizetype kLargestSignature = 4096;

QString sizeText(qint64 bytes)
{
    if (bytes >= (1 << 20) && bytes % (1 << 20) == 0)
        return QStringLiteral("%1 MB").arg(bytes >> 20);
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 kB").arg(bytes / 1024);
    return QStringLiteral("%1 B").arg(bytes);
}

QString durationText(qint64 ms)
{
    if (ms >= 60'000 && ms % 60'000 == 0)
        return QStringLiteral("%1 min").arg(ms / 60'000);
    if (ms % 1000 == 0)
        return QStringLiteral("%1 s").arg(ms / 1000);
    return QStringLiteral("%1 ms").arg(ms);
}

// What ended a request early, if anything did.
DownloadResult stopped(const HttpResponse& r)
{
    if (r.cancelled)
        return DownloadResult::Cancelled;
    if (r.timedOut)
        return DownloadResult::TooLong;
    if (r.stalled)
        return DownloadResult::TooSlow;
    return DownloadResult::Downloaded;
}
} // namespace

QString downloadStatusText(DownloadResult result, const DownloadLimits& limits)
{
    switch (result) {
    case DownloadResult::Downloaded:
    case DownloadResult::Cancelled:
        return {};
    case DownloadResult::ConnectionFailed:
        return QStringLiteral("Błąd połączenia...");
    case DownloadResult::ReadFailed:
        return QStringLiteral("Błąd podczas próby czytania pliku...");
    case DownloadResult::WriteFailed:
        return QStringLiteral("Błąd zapisu do pliku");
    case DownloadResult::TooSlow:
        return u"Serwer przesyła dane zbyt wolno (mniej niż %1 w ciągu %2). Pobieranie przerwano."_qs.arg(
            sizeText(limits.stallBytes), durationText(limits.stallMs));
    case DownloadResult::TooLong:
        return u"Pobieranie trwało dłużej niż %1 i zostało przerwane."_qs.arg(durationText(limits.totalMs));
    case DownloadResult::TooLarge:
        return u"Pakiet jest większy niż %1. Pobieranie przerwano."_qs.arg(sizeText(limits.maxPackageBytes));
    case DownloadResult::NoSignature:
        return u"Serwer aktualizacji odpowiedział, ale nie ma na nim podpisu pakietu. Pobieranie przerwano."_qs;
    }
    return {};
}

VersionCheck checkVersion(const QString& server, const std::atomic_bool* cancel)
{
    QByteArray body;
    bool tooLong = false;
    HttpHandlers h;
    h.cancel = cancel;
    h.onData = [&](const char* data, size_t size) {
        body.append(data, qsizetype(size));
        if (body.size() > 12) {
            tooLong = true;
            return false;
        }
        return true;
    };
    const HttpResponse r = httpGet(server + kVersionPath, h);
    VersionCheck s;
    if (!r.answered)
        return s;
    if (r.status == 404 || r.status == 500) {
        s.result = VersionCheckResult::Skipped;
        return s;
    }
    if (r.status != 200 || tooLong || !r.complete)
        return s;
    s.result = VersionCheckResult::Answered;
    s.server = Version::fromBytes(body);
    return s;
}

DownloadResult downloadPackage(const QString& server, const QString& targetFile, const DownloadProgress& progress,
                              const std::atomic_bool* cancel, const DownloadLimits& limits)
{
    const QString signatureFile = targetFile + kSignatureSuffix;
    // Nothing of an earlier download may pass for this one.
    platform::deleteFile(targetFile);
    platform::deleteFile(signatureFile);

    // One time limit for both requests.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto httpLimits = [&] {
        HttpLimits h;
        h.stallMs = limits.stallMs;
        h.stallBytes = limits.stallBytes;
        const qint64 spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        h.totalMs = std::max<qint64>(1, limits.totalMs - spent);
        return h;
    };

    // The signature first: it is small, and without it the package is of no use.
    QByteArray signature;
    HttpHandlers sh;
    sh.cancel = cancel;
    sh.limits = httpLimits();
    sh.onData = [&](const char* data, size_t size) {
        signature.append(data, qsizetype(size));
        return signature.size() <= kLargestSignature;
    };
    const HttpResponse sr = httpGet(server + kPackagePath + kSignatureSuffix, sh);
    if (const DownloadResult s = stopped(sr); s != DownloadResult::Downloaded)
        return s;
    // A server that answers "not found" (or any other refusal) did answer: said so, not as
    // a failed connection.
    if (sr.answered && sr.status != 200)
        return DownloadResult::NoSignature;
    if (!sr.answered || !sr.complete)
        return DownloadResult::ConnectionFailed;

    platform::ReplaceFile out(targetFile);
    DownloadResult failure = DownloadResult::Downloaded;
    qint64 length = -1;
    qint64 received = 0;
    HttpHandlers h;
    h.cancel = cancel;
    h.limits = httpLimits();
    h.onHeaders = [&](const HttpResponse& r) {
        if (r.status != 200) {
            failure = DownloadResult::ConnectionFailed;
            return false;
        }
        if (r.contentLength < 0) {
            failure = DownloadResult::ReadFailed;
            return false;
        }
        // Refused before a byte of it is written.
        if (r.contentLength > limits.maxPackageBytes) {
            failure = DownloadResult::TooLarge;
            return false;
        }
        length = r.contentLength;
        if (progress.start)
            progress.start(length);
        if (!out.open()) {
            failure = DownloadResult::WriteFailed;
            return false;
        }
        return true;
    };
    h.onData = [&](const char* data, size_t size) {
        // The announced length, within the limit, is held to: a server that sends more than
        // it said (a chunked body beside a length, say) is stopped at that length.
        if (received + qint64(size) > length) {
            failure = DownloadResult::ReadFailed;
            return false;
        }
        if (!out.write(data, qint64(size))) {
            failure = DownloadResult::WriteFailed;
            return false;
        }
        received += qint64(size);
        if (progress.progress)
            progress.progress(received);
        return true;
    };
    const HttpResponse r = httpGet(server + kPackagePath, h);
    if (failure != DownloadResult::Downloaded)
        return failure;
    if (const DownloadResult s = stopped(r); s != DownloadResult::Downloaded)
        return s;
    if (!r.answered)
        return DownloadResult::ConnectionFailed;
    // A dropped connection or a body of another length than announced is not the package.
    if (!r.complete || received != length)
        return DownloadResult::ReadFailed;
    auto cancelled = [cancel] { return cancel && cancel->load(); };
    if (cancelled())
        return DownloadResult::Cancelled;

    platform::ReplaceFile sigOut(signatureFile);
    if (!sigOut.open() || !sigOut.write(signature) || !sigOut.commit())
        return DownloadResult::WriteFailed;
    if (!out.commit()) {
        platform::deleteFile(signatureFile);
        return DownloadResult::WriteFailed;
    }
    // Cancelled while the files were put in place: the user was told nothing is left.
    if (cancelled()) {
        platform::deleteFile(targetFile);
        platform::deleteFile(signatureFile);
        return DownloadResult::Cancelled;
    }
    return DownloadResult::Downloaded;
}

} // namespace update
