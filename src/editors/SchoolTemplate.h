#pragma once
#include "editors/Document.h"

#include <QString>

// The school data template "dane_szkoly.set": the values a school writes on every
// certificate and title page, kept once. Its fields are a document of their own (the
// template dialog `TFDaneSzkoly`), written one "<name>value" line each, without tags.

// The template's fields in the file's order, with their typing limits and screen labels.
const DocumentSchema& schoolTemplateSchema();
// The fields of the dialog's first tab (values for the certificate); the rest belong to
// the second tab (values for the grade-sheet title pages).
bool isCertificateTemplateField(QByteArrayView name);

// Full path of "dane_szkoly.set" in the main data folder.
QString schoolTemplatePath();

// Empties the template, then sets the fields the file names. False, with the errno in
// *error, when the file cannot be opened; the template then stays empty.
bool readSchoolTemplate(Document& schoolTemplate, const QString& path, int* error = nullptr);
// The file's bytes: one line per field in field order, CR LF.
QByteArray schoolTemplateBytes(const Document& schoolTemplate);

// Empties the template and reads "dane_szkoly.set" into it. A missing file is an empty
// template (saved, when given, tells it apart); a file that cannot be opened is reported
// (logged and shown) and gives false.
bool bFunWczytajSzablonDanychSzkoly(Document& schoolTemplate, bool* saved = nullptr);
// Writes the template to "dane_szkoly.set", whole and renamed into place; a failure is
// reported and gives false, leaving the old file.
bool bFunZapiszSzablonDanychSzkoly(const Document& schoolTemplate);

// Copies between the template and the documents, overwriting unconditionally (an empty
// value empties the target).
void copyTemplateToCertificate(const Document& schoolTemplate, Document& certificate);
void copyTemplateToTitlePage(const Document& schoolTemplate, Document& titlePage);
void copyCertificateToTemplate(const Document& certificate, Document& schoolTemplate);
void copyTitlePageToTemplate(const Document& titlePage, Document& schoolTemplate);

// Loads subject names (when names is set), grades and special achievements of the
// certificate into column 1 or 2 of a grade page. Only the rows the page has are copied;
// the memo of the column keeps the certificate's non-empty achievement lines in order.
void vFunWczytajDaneZSwiadectwa(const Document& certificate, Document& gradePage, int column, bool names);
// Only the subject names of vFunWczytajDaneZSwiadectwa: the certificate's names of the
// compulsory and additional subjects onto the rows the grade page has; grades and
// achievements stay as they are. False for a page without subject rows.
bool copyCertificateSubjectsToGradePage(const Document& certificate, Document& gradePage);
