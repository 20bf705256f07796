#pragma once
#include "formatting/FormattingRecord.h"

#include <QPicture>
#include <QString>
#include <functional>

// The program-wide state that the main window owns and hands to whoever reads it,
// so that model code never reaches into a window.
struct ProgramState {
    bool UnsavedChanges = false; // the certificate file has unsaved changes
    bool MustClose = false;      // close the main window without prompts
    bool PrintingMode = false;   // composing for paper: emblem and stamp place too
    bool FormattingMode = false; // the formatting dialog is open

    // What the edit-document command remembers while an editor is open.
    QString SelectedStudent;
    QString SelectedDocument;

    // The toolbar options, as their boxes show them.
    bool WykreskujPuste = true; // "Wykreskuj puste pola"
    bool PrintNoDots = false;   // "Druk bez kropek"

    // The pages of the last composition for paper (the preview draws its images directly).
    QPicture Page1Picture;
    QPicture Page2Picture;

    // The current formatting record: the parser fills it, the primitives draw from it.
    TRekordKalibracji RekordKalibracji;
    // While formatting: the name of the object selected in the formatting dialog
    // (the text of its VariableComboBox); that object is outlined in red.
    QString FormattingSelection;

    // The path of the open certificate file (shown in the status bar), or empty.
    QString CurrentFile;
};

// The program version, written major.minor.release.
constexpr int kWersjaGlowna = TELMORA_VERSION_MAJOR;
constexpr int kWersjaPodrzedna = TELMORA_VERSION_MINOR;
constexpr int kWersjaWydanie = TELMORA_VERSION_RELEASE;

QString strFunTytulOkna(); // "Drukowanie świadectw - Szkoła Telmora, wersja: 1.2.0"
inline const QString kTytulProgramu = QStringLiteral("Zelvor - Szkoła Telmora");
