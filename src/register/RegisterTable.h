#pragma once
#include "register/PrintRegister.h"

#include <QList>
#include <QString>

// The register as a table: its columns, in one place, for the window, the command line,
// the CSV file and the PDF table alike.
struct RegisterColumn {
    QString title;
    QString (*text)(const RegisterLine& line);
    int pdfWidth; // share of the PDF table's width, in parts of the whole
};
const QList<RegisterColumn>& registerColumns();

// A cell's text: column of line.
QString registerCell(const RegisterLine& line, int column);

// The lines as CSV for a spreadsheet: UTF-8 with BOM, ";" between fields, CR LF, a header
// line first. Written beside and renamed into place. False with the errno in error.
bool writeRegisterCsv(const QString& path, const QList<const RegisterLine*>& lines, int* error = nullptr);

// The lines as a PDF table, A4 landscape, with a title line (for the school's records).
// Written beside and renamed into place. False with the reason in failure.
bool writeRegisterPdf(const QString& path, const QString& title, const QList<const RegisterLine*>& lines,
                      QString* failure = nullptr);
