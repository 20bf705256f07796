#pragma once
#include <QString>
#include <QStringList>

// The settings file "ustawienia.set": one "<TAG>value" line per option. No copy is kept
// in memory: every read opens the file, every write rewrites it.

inline const QString kCrossOutEmptyTag = QStringLiteral("<WYKRESKUJ PUSTE>");
inline const QString kPrintDotsTag = QStringLiteral("<DRUKUJ KROPKI>");
inline const QString kSchoolTemplateTag = QStringLiteral("<SZABLON DANYCH SZKOLY>");
inline const QString kMarginPresetTag = QStringLiteral("<MARGINESY>");
inline const QString kFileAssociationTag = QStringLiteral("<USTAW SKOJARZENIE PLIKOW Z PROGRAMEM>");
inline const QString kRecentFilesTag = QStringLiteral("<OSTATNIO OTWIERANE>");
inline const QString kOpenLastFileTag = QStringLiteral("<OTWIERAJ OSTATNI PLIK>");
inline const QString kTreeWidthTag = QStringLiteral("<SZEROKOSC DRZEWA>");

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

// "<OSTATNIO OTWIERANE>": the certificate files opened or saved last, newest first, at most
// kRecentFileCount, their full paths joined by "|" (a character no Windows path holds).
constexpr int kRecentFileCount = 5;
QStringList recentFilesSetting();
bool saveRecentFilesSetting(const QStringList& paths);
// The list with path put first (once); false when the path cannot be kept in the file
// (a "|", or a character that Windows-1250 lacks) and the list stays as it is.
bool addRecentFile(QStringList& paths, const QString& path);
// "<OTWIERAJ OSTATNI PLIK>": the newest of them is opened at start only when it is "TRUE".
bool openLastFileAtStartSetting();
bool saveOpenLastFileAtStartSetting(bool open);
// "<SZEROKOSC DRZEWA>": the width of the document tree beside the preview; 0 when not kept.
int treeWidthSetting();
bool saveTreeWidthSetting(int width);
