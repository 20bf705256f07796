#pragma once
#include <QString>

// The student fields a column of an imported list can feed, and the guess of a column's
// field from its heading.

// The student fields that a column can feed; `Pomin` leaves the column out. A second given
// name is added to the given name after a blank.
enum class ImportField { Pomin, Nazwisko, Imie, DrugieImie, Plec, UrodzonyDnia, UrodzonyRok, UrodzonyMiasto,
                         UrodzonyWoj, NrPesel, NrDziennika };
inline constexpr int kImportFieldCount = 11;
// The texts of the column choice: the student dialog's labels, "drugie imię" and "pomiń".
QString importFieldLabel(ImportField field);
// The field a column heading names ("Nazwisko", "IMIĘ ", "Data urodzenia", "Nr w dzienniku"...),
// or Pomin. Headings about parents or addresses are not the student's data and are not taken.
ImportField guessImportField(const QString& heading);

// Lower case with the Polish letters on their base letters and everything but letters and
// digits turned into single blanks: "  Data  urodzenia:" and "DATA URODZENIA" read alike.
QString foldedForMatching(const QString& text);
