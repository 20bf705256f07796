#pragma once
#include "editors/DocumentSchema.h"

#include <QString>

// What a person reads next to a field on the blank, for screen readers: the caption the
// field stands by, then its place in a table ("ocena, wiersz 13, kolumna 2",
// "szczególne osiągnięcia, kolumna 1"). Empty for a name that is no field of the schema.
QString fieldDescription(const DocumentSchema& schema, QByteArrayView fieldName);

// What a person calls a printed object of the document's formatting file, by its stored
// name: a field as above, a constant caption by its text ("napis „Świadectwo”"), a line
// of dots or a frame by what it belongs to, a graphic by what it shows ("godło (orzeł)").
// Never empty: a name it does not know is given back as it stands.
QString objectDescription(const DocumentSchema& schema, QByteArrayView objectName);
// The same with its first letter in capitals, then " — " and the stored name, as a list
// shows it: "Imię (imiona) i nazwisko — ZMIENNA_ImieNazwisko_STR1_DATA_EDIT".
QString objectListEntry(const DocumentSchema& schema, QByteArrayView objectName);
