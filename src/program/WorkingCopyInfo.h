#pragma once
#include <QString>

// What the working copy belongs to: the certificate file it was opened from or last saved
// to (empty for a new file), and whether it holds changes not saved there. Kept in a small
// companion file beside the working copy, rewritten by rename, so that a start after a crash
// can offer the changes back. A normal close removes it.
struct WorkingCopyInfo {
    QString file;
    bool unsaved = false;
    // What the file was when the working copy was taken from it or saved to it (the file
    // commands' own text), so that changes brought back are never saved over a newer file.
    QString fingerprint;
};

// False when there is no companion file (or it cannot be read).
bool readWorkingCopyInfo(WorkingCopyInfo& info);
// Failures are not reported: without the companion file only the recovery is lost.
bool writeWorkingCopyInfo(const WorkingCopyInfo& info);
void removeWorkingCopyInfo();
// Called before an operation changes the working copy: marks it as holding unsaved changes
// (keeping the file it belongs to). Rewrites the companion only when the mark is new.
void markWorkingCopyChanged();
