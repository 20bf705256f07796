#pragma once
#include <QString>

// What the program asks of the desktop: the file association at start, the manual and the
// contact page in the browser.

inline const QString kUpdateServerTag = QStringLiteral("<SERWER AKTUALIZACJI>");
inline const QString kUpdateKeyTag = QStringLiteral("<KLUCZ PUBLICZNY AKTUALIZACJI>");
inline const QString kContactPageTag = QStringLiteral("<STRONA KONTAKTU>");

// The manual's pages in the installation folder.
inline const QString kManualIndex = QStringLiteral("pomoc/index.html");
inline const QString kManualPrinting = QStringLiteral("pomoc/drukowanie.html");

// The user's value of a setting; when the user's file has none, the value in the shipped
// settings file of the installation folder (settings added by a newer version reach users
// whose own file is older).
QString settingOrShippedDefault(const QString& tag);

// Registers the ".tlmr" files for the current user while the association setting is not
// "FALSE", then writes "FALSE". When the user's folders cannot be written, the failure is
// shown and logged and the setting stays, so the next start tries again.
void setUpFileAssociation();

// Opens a page of the manual (kManualIndex, kManualPrinting) from the installation
// folder in the browser. A missing page, or a desktop that cannot open it, is said (and
// logged) with the page's path.
void openManual(const QString& page = kManualIndex);

// Opens the maker's contact page (the setting "<STRONA KONTAKTU>") in the browser.
void openContactPage();
