#pragma once
#include "formatting/FormattingRecord.h"

#include <QPicture>
#include <QString>

// What the page composition reads and fills: the modes and options it draws under, the
// current formatting record and the page pictures of the last composition for paper.
// The main window owns one and hands it to the renderer, the print job and the
// formatting dialog.
struct RenderState {
    bool PrintingMode = false;   // composing for paper: emblem and stamp place too
    bool FormattingMode = false; // the formatting dialog is open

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
};
