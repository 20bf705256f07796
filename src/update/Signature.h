#pragma once
#include <QString>

// Checks a package against its detached minisign signature and the publisher's public key
// (the base64 line of a minisign public key file). Both the prehashed signatures that
// minisign makes by default and the older whole-file ones are accepted.
namespace update {

enum class WynikPodpisu {
    Poprawny,
    BrakPodpisu,     // no signature file, or it cannot be read
    ZlyKlucz,        // the public key setting is not a minisign public key
    InnyKlucz,       // signed, but by another key
    Niepoprawny,     // the signature does not match the file
};

WynikPodpisu sprawdzPodpis(const QString& file, const QString& signatureFile, const QString& publicKey);

// The status line for a package that failed the check.
QString strFunOpisBleduPodpisu(WynikPodpisu wynik);

} // namespace update
