#pragma once
#include "records/FileFingerprint.h"

#include <QString>

// What the file commands own: the open certificate file and whether the working copy
// holds changes not yet saved to it.
struct FileState {
    bool UnsavedChanges = false; // the certificate file has unsaved changes
    // The path of the open certificate file (shown in the status bar), or empty.
    QString CurrentFile;
    // Opened while someone else had it open: changes go to another file ("Zapisz jako").
    bool ReadOnly = false;
    // What the file was when last read or written here.
    FileFingerprint Fingerprint;
};
