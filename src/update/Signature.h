#pragma once
#include <QString>

#include <atomic>
#include <functional>

// Checks a package against its detached minisign signature and the publisher's public key
// (the base64 line of a minisign public key file). Both the prehashed signatures that
// minisign makes by default and the older whole-file ones are accepted; neither reads the
// package into memory. The check takes seconds on a large package: run it on a worker.
namespace update {

enum class SignatureResult {
    Valid,
    NoSignature, // no signature file, or it cannot be read
    BadKey,      // the public key setting is not a minisign public key
    OtherKey,    // signed, but by another key
    Invalid,     // the signature does not match the file
    Cancelled,   // the cancel flag was raised
};

// progress is told the bytes of the package read so far and its size; the cancel flag is
// looked at between pieces of the package.
struct SignatureCheckSteps {
    std::function<void(qint64 done, qint64 total)> progress;
    const std::atomic_bool* cancel = nullptr;
};

SignatureResult checkSignature(const QString& file, const QString& signatureFile, const QString& publicKey,
                           const SignatureCheckSteps& steps = {});

// The status line for a package that failed the check.
QString signatureErrorText(SignatureResult result);

} // namespace update
