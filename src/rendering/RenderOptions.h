#pragma once
#include <QString>

// What a composition is drawn under. The caller hands a copy to the renderer; nothing of
// a composition is kept anywhere but in the pages it returns or draws.
struct RenderOptions {
    // For paper: the emblem and the stamp place are drawn, and the pages are left as page
    // pictures instead of going to the preview.
    bool PrintingMode = false;

    // The toolbar options, as their boxes show them.
    bool WykreskujPuste = true; // "Wykreskuj puste pola"
    bool PrintNoDots = false;   // "Druk bez kropek"

    // "Drukuj tylko wpisy": for blanks on which the whole form is printed already, only the
    // typed texts (and the strokes over empty fields) are drawn, each where it always is;
    // no captions, lines of dots, frames, emblem or stamp place.
    bool EntriesOnly = false;

    // In the preview, the box of every text that its page would not hold (cut, or in a
    // missing font) is outlined in red; paper never shows it.
    bool OutlineCutTexts = false;

    // While the formatting dialog is open, the object of this name (the text of its
    // VariableComboBox) is outlined in red and brought into view.
    bool FormattingMode = false;
    QString FormattingSelection;

    // A layout that cannot be read is told to the user. Off for a composition made on a
    // thread of its own, whose caller composes again where it can tell.
    bool TellFailures = true;
};
