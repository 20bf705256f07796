#pragma once
#include <QString>

// What the file commands own: the open certificate file and whether the working copy
// holds changes not yet saved to it.
struct FileState {
    bool UnsavedChanges = false; // the certificate file has unsaved changes
    // The path of the open certificate file (shown in the status bar), or empty.
    QString CurrentFile;
};
