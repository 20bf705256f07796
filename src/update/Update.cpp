#include "update/Update.h"
#include "update/Http.h"

#include "platform/FileOps.h"
#include "platform/ReplaceFile.h"

namespace update {
namespace {
// A signature file is a few hundred bytes; anything far larger is not one.
constexpr qsizetype kNajwiekszyPodpis = 4096;
} // namespace

Sprawdzenie sprawdzWersje(const QString& serwer, const std::atomic_bool* cancel)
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
    const HttpResponse r = httpGet(serwer + kSciezkaWersji, h);
    Sprawdzenie s;
    if (!r.answered)
        return s;
    if (r.status == 404 || r.status == 500) {
        s.wynik = WynikSprawdzenia::Pominiety;
        return s;
    }
    if (r.status != 200 || tooLong || !r.complete)
        return s;
    s.wynik = WynikSprawdzenia::Odpowiedz;
    s.serwer = Wersja::fromBytes(body);
    return s;
}

WynikPobierania pobierzPakiet(const QString& serwer, const QString& targetFile, const PostepPobierania& postep,
                              const std::atomic_bool* cancel)
{
    const QString signatureFile = targetFile + kRozszerzeniePodpisu;
    // Nothing of an earlier download may pass for this one.
    platform::deleteFile(targetFile);
    platform::deleteFile(signatureFile);

    // The signature first: it is small, and without it the package is of no use.
    QByteArray signature;
    HttpHandlers sh;
    sh.cancel = cancel;
    sh.onData = [&](const char* data, size_t size) {
        signature.append(data, qsizetype(size));
        return signature.size() <= kNajwiekszyPodpis;
    };
    const HttpResponse sr = httpGet(serwer + kSciezkaPakietu + kRozszerzeniePodpisu, sh);
    if (!sr.answered || sr.status != 200 || !sr.complete)
        return WynikPobierania::BladPolaczenia;

    platform::ReplaceFile out(targetFile);
    WynikPobierania failure = WynikPobierania::Pobrano;
    qint64 length = -1;
    qint64 received = 0;
    HttpHandlers h;
    h.cancel = cancel;
    h.onHeaders = [&](const HttpResponse& r) {
        if (r.status != 200) {
            failure = WynikPobierania::BladPolaczenia;
            return false;
        }
        if (r.contentLength < 0) {
            failure = WynikPobierania::BladCzytania;
            return false;
        }
        length = r.contentLength;
        if (postep.start)
            postep.start(length);
        if (!out.open()) {
            failure = WynikPobierania::BladZapisu;
            return false;
        }
        return true;
    };
    h.onData = [&](const char* data, size_t size) {
        if (!out.write(data, qint64(size))) {
            failure = WynikPobierania::BladZapisu;
            return false;
        }
        received += qint64(size);
        if (postep.progress)
            postep.progress(received);
        return true;
    };
    const HttpResponse r = httpGet(serwer + kSciezkaPakietu, h);
    if (failure != WynikPobierania::Pobrano)
        return failure;
    if (!r.answered)
        return WynikPobierania::BladPolaczenia;
    // A dropped connection or a body of another length than announced is not the package.
    if (!r.complete || received != length)
        return WynikPobierania::BladCzytania;

    platform::ReplaceFile sigOut(signatureFile);
    if (!sigOut.open() || !sigOut.write(signature) || !sigOut.commit())
        return WynikPobierania::BladZapisu;
    if (!out.commit()) {
        platform::deleteFile(signatureFile);
        return WynikPobierania::BladZapisu;
    }
    return WynikPobierania::Pobrano;
}

} // namespace update
