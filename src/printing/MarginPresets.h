#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Margin presets, the file "marginesy.set" of the main data folder: one preset a line,
// "<NAME>L1,R1,T1,B1,L2,R2,T2,B2" in millimetres, measured on the paper from its top-left
// corner: the edges of the area page 1 and page 2 are stretched into. Values are kept as
// the text the file holds; they become numbers only when printing.

QString presetsFile();          // main data folder + "/marginesy.set"
QString presetsRewriteFile();       // main data folder + "/marginesy.bak", the rewrite file
QString shippedPresetsFile(); // installation folder + "/marginesy.set"

// The eight values in file order: page 1 left, right, top, bottom, then page 2's.
using PresetValues = std::array<QString, 8>;

// What a printer does to a page on its own along one paper edge, measured with the
// calibration page: a point sent to land p mm from the edge lands at offset + stretch * p.
struct AxisError {
    double offset = 0;
    double stretch = 1;
    bool operator==(const AxisError&) const = default;
};
struct PageError {
    AxisError across; // from the left edge
    AxisError down;   // from the top edge
    bool operator==(const PageError&) const = default;
};

// The printer's errors a preset corrects, on page 1 (the front) and page 2 (the back). A
// page measured on its own has its own; page 2 otherwise takes page 1's; a preset without
// any prints as presets always have. Kept on the preset's line after its eight values as
// "|1:offset;stretch;offset;stretch" (across, then down; "|2:..." for page 2), written only
// for a preset that has one, so that files without them stay as they are.
struct PrinterCorrection {
    std::optional<PageError> page1;
    std::optional<PageError> page2;
    // The error to correct on page n, or null for none.
    const PageError* forPage(int page) const;
    bool isEmpty() const { return !page1 && !page2; }
    bool operator==(const PrinterCorrection&) const = default;
};
// The text the preset line carries after its values, "" for none; and read back (a part
// that does not read as one is left out).
QByteArray correctionText(const PrinterCorrection& correction);
PrinterCorrection correctionOfText(const QByteArray& text);

// The preset names in file order (a name on two lines twice): of every line holding ">",
// the text from its second character up to the first ">". False after a reported failure.
bool bFunWczytajListeUstawienMarginesow(QStringList& names);

// Loads the preset whose bracketed name ("<" + name + ">") a line holds; the last such line
// wins. A value whose comma is missing takes all that remains, and so do the values after
// it. values is left as it was when no line matches. False after a reported failure.
// The preset's printer correction (when asked for) comes from the same line.
bool bFunWczytajWybraneMarginesy(const QString& bracketedName, PresetValues& values,
                                 PrinterCorrection* correction = nullptr);

// 1 when a line holds the bracketed name, 0 when none does, -1 after a reported failure.
int iFunSprawdzCzyIstnieje(const QString& bracketedName);

// Removes every line of the preset. The new file is written beside the old one as
// "marginesy.bak" and renamed over it. False after a reported failure; the file is then
// unchanged.
bool bFunSkasujWpis(const QString& name);

// Appends a line for the preset with the values as they stand. Written whole beside the
// file and renamed into place. False after a reported failure.
bool bFunZapiszUstawieniaMarginesow(const QString& name, const PresetValues& values,
                                    const PrinterCorrection& correction = {});

// Copies the installation folder's preset file over the user's. False after a reported failure.
bool restoreShippedPresets();

// Why a typed preset name cannot be stored (a line of the file would read back differently),
// or empty when it can.
QString presetNameProblem(const QString& name);

// The step buttons SpeedButton1 .. SpeedButton16: each moves one or two edges of a page by
// 1 mm, refused where a value is exactly 1. Changes values in place. A value that is not a
// whole number stops the step with a message naming it (nothing changes then); false then.
bool stepPreset(int button, PresetValues& values);

// The values as whole millimetres, for printing. A value that is not a whole number gives
// std::nullopt and *badValue holds it.
std::optional<std::array<int, 8>> presetMillimetres(const PresetValues& values, QString* badValue = nullptr);
