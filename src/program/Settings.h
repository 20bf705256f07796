#pragma once
#include <QString>

// The settings file "ustawienia.set": one "<TAG>value" line per option. No copy is kept
// in memory: every read opens the file, every write rewrites it.

inline const QString kUstawienieWykreskujPuste = QStringLiteral("<WYKRESKUJ PUSTE>");
inline const QString kUstawienieDrukujKropki = QStringLiteral("<DRUKUJ KROPKI>");
inline const QString kUstawienieSzablonDanychSzkoly = QStringLiteral("<SZABLON DANYCH SZKOLY>");
inline const QString kUstawienieMarginesy = QStringLiteral("<MARGINESY>");
inline const QString kUstawienieSkojarzenie = QStringLiteral("<USTAW SKOJARZENIE PLIKOW Z PROGRAMEM>");

QString strFunSciezkaPlikuUstawien();

// The value after the first ">" of the first line containing the tag; empty when
// there is none or the file cannot be read.
QString strFunWczytajDanaZPlikuUstawien(const QString& tag);
// The same from another file of settings (the installation's own, say).
QString strFunWczytajDanaZPliku(const QString& path, const QString& tag);

// Replaces every line containing the tag with tag + value, or appends one; true on success.
bool bFunZapiszDanaDoPlikuUstawien(const QString& tag, const QString& value);
