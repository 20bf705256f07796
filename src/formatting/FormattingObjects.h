#pragma once
#include "formatting/FormattingRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What the formatting dialog does with the files, apart from the window: the object list
// of a type, the record of one object, restoring a shipped file, and the texts of its
// questions. Failures are reported (event log, then message) with the dialog's texts.

// The type list's entries, index 0 to 11; empty outside.
QString layoutTypeName(int typeIndex);

// The object names of a formatting file in file order: every line with ">" in advanced
// mode, only lines that contain "ZMIENNA" in basic mode. The name is the text from the
// line's second character up to the first ">"; a name found twice is listed twice.
// False after the reported open failure.
bool readLayoutObjectNames(const QString& path, bool advanced, QList<QByteArray>& names);

// The same names in the order a person reads the page: page 1 before page 2 (a name with
// "STR2" lies on the second page), then from the top down, and objects whose boxes start
// within a few units of the same height (one line of the blank) from left to right.
// Order in the file decides between equal places.
bool readLayoutObjectNamesInPageOrder(const QString& path, bool advanced, QList<QByteArray>& names);

enum class LayoutRecordSearch { Found, Missing, Failed };
// Parses the first line that contains "<" + name + ">" into rekord. Brak: no such line,
// rekord unchanged; Blad: the file could not be opened (reported).
LayoutRecordSearch findLayoutRecord(const QString& path, const QByteArray& name,
                                              TRekordKalibracji& rekord);

// The shipped file of the type (installation folder) copied over the working one: the
// copy is written beside the target and renamed into place, so a failure leaves the
// working file as it was. False after the reported failure.
bool restoreLayoutFile(int typeIndex);

// The restore question of a type, and the group apply question of a group 0..3 (empty
// for any other group).
QString restoreLayoutQuestion(int typeIndex);
QString groupChangeQuestion(int group);

// Reads a whole number typed into a box: optional blanks around, an optional sign, digits,
// within 32 bits. False for anything else.
bool parseWholeNumber(const QString& text, qint32& value);
