#pragma once
#include "records/FileFingerprint.h"

#include <QString>

#include <functional>
#include <utility>

// Whether the certificate file has changes not yet saved. Set and read like a bool; the
// one who shows it (the main window's title) is told at once of every change.
class UnsavedMark {
public:
    UnsavedMark& operator=(bool value)
    {
        if (value != m_value) {
            m_value = value;
            if (m_changed)
                m_changed();
        }
        return *this;
    }
    operator bool() const { return m_value; }
    void onChange(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    bool m_value = false;
    std::function<void()> m_changed;
};

// What the file commands own: the open certificate file and whether the working copy
// holds changes not yet saved to it.
struct FileState {
    UnsavedMark UnsavedChanges; // the certificate file has unsaved changes
    // The path of the open certificate file (shown in the status bar), or empty.
    QString CurrentFile;
    // Opened while someone else had it open: changes go to another file ("Zapisz jako").
    bool ReadOnly = false;
    // What the file was when last read or written here.
    FileFingerprint Fingerprint;
};
