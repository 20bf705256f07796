// What the update reads from a server that may not be the publisher's: the version file
// (three integers) and the package's detached signature, checked against a small package
// with a publisher's key. The seeds are that package's signatures, prehashed and
// whole-file, made with minisign for this key.
#include "FuzzSupport.h"

#include "program/DataFolder.h"
#include "update/Signature.h"
#include "update/Update.h"
#include "update/Version.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    static const QString key = QStringLiteral("RWQukmWo423clok/c2XUjprD2zp06rO93l9ku7BJ3O4rDSJvBGhLLUrr");
    static const QString package = [] {
        const QString path = dataFolder().file(QStringLiteral("pakiet.deb"));
        static const char bytes[] = "pakiet testowy aktualizacji\n";
        fuzz::writeFile(path, reinterpret_cast<const uint8_t*>(bytes), sizeof bytes - 1);
        return path;
    }();
    static const QString signature = package + update::kSignatureSuffix;

    const update::Version version =
        update::Version::fromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    (void)version.text();
    (void)version.isNewerThan(update::programVersion());

    fuzz::writeFile(signature, data, size);
    (void)update::signatureErrorText(update::checkSignature(package, signature, key));
    return 0;
}
