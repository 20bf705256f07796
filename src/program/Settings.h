#pragma once
#include <QString>

// The settings file "ustawienia.set": one "<TAG>value" line per option. No copy is kept
// in memory: every read opens the file, every write rewrites it.

inline const QString kCrossOutEmptyTag = QStringLiteral("<WYKRESKUJ PUSTE>");
inline const QString kPrintDotsTag = QStringLiteral("<DRUKUJ KROPKI>");
inline const QString kSchoolTemplateTag = QStringLiteral("<SZABLON DANYCH SZKOLY>");
inline const QString kMarginPresetTag = QStringLiteral("<MARGINESY>");
inline const QString kFileAssociationTag = QStringLiteral("<USTAW SKOJARZENIE PLIKOW Z PROGRAMEM>");

// The value after the first ">" of the first line containing the tag; empty when
// there is none or the file cannot be read.
QString strFunWczytajDanaZPlikuUstawien(const QString& tag);
// The same from another file of settings (the installation's own, say).
QString readSettingFrom(const QString& path, const QString& tag);

// Replaces every line containing the tag with tag + value, or appends one; true on success.
bool bFunZapiszDanaDoPlikuUstawien(const QString& tag, const QString& value);

// One reader and one writer of each option, used by the windows and telmora-cli alike.

// "<WYKRESKUJ PUSTE>": empty fields are crossed out exactly when it is "TRUE".
bool crossOutEmptyFieldsSetting();
bool saveCrossOutEmptyFieldsSetting(bool crossOut);
// "<DRUKUJ KROPKI>" says whether the lines of dots are printed: "TRUE" or empty (a missing
// key included) prints them, anything else prints without them ("Druk bez kropek").
bool printWithoutDotsSetting();
bool savePrintWithoutDotsSetting(bool withoutDots);
// "<SZABLON DANYCH SZKOLY>": the school template counts as made unless it is "FALSE" or empty.
bool schoolTemplateMadeSetting();
bool saveSchoolTemplateMadeSetting();
// "<MARGINESY>": the name of the margin preset chosen last; empty for the first preset.
QString lastMarginPresetSetting();
bool saveLastMarginPresetSetting(const QString& name);
// "<USTAW SKOJARZENIE PLIKOW Z PROGRAMEM>": the file association step runs again unless it is "FALSE".
bool fileAssociationDoneSetting();
bool saveFileAssociationDoneSetting();
