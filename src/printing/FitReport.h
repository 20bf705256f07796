#pragma once
#include "printing/ClassPrint.h"
#include "rendering/FitCheck.h"

#include <QList>
#include <QString>

#include <array>

class DocumentContent;
struct RenderOptions;

// Millimetres on paper of one page unit across page n (1 or 2) under the preset's values:
// the page's 885 units are stretched between its left and right edges.
double paperMmPerUnit(const std::array<int, 8>& mm, int page);
// The same under the preset last chosen in the print dialog (or the first of the file, or
// the shipped mapping of the whole sheet), for the editor's and the preview's figures.
double paperMmPerUnitInUse(int page);

// Millimetres as the program writes them: one decimal, a decimal comma, rounded up so that
// a cut never reads as "0,0".
QString millimetresText(double mm);

// What is wrong with the text, as the editor's tooltip and the lists say it:
// "Tekst nie mieści się w polu: brakuje 4,2 mm".
QString fitProblemText(const FitProblem& problem, double mmPerUnit);

// What a person calls the field on the document of the form ("Imię (imiona) i nazwisko").
QString fitFieldName(const QString& form, const QString& control);

// The texts of one student's document that would not print whole.
struct StudentFit {
    ClassStudent student;
    QList<FitProblem> problems;
};

// For each student of a class print (entry: the document-table entry), the texts its page
// would not hold; students whose document fits are left out. A record that cannot be read
// is skipped (the print itself reports it). progress, when given, is told before each
// student and cancels with false; cancelled is then set.
QList<StudentFit> classFitProblems(const QString& file, const QList<ClassStudent>& students, int entry,
                                   const RenderOptions& options, bool* cancelled = nullptr,
                                   const std::function<bool(int done, int total)>& progress = {});
