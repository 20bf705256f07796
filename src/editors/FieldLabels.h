#pragma once
#include "editors/DocumentSchema.h"

#include <QString>

// What a person reads next to a field on the blank, for screen readers: the caption the
// field stands by, then its place in a table ("ocena, wiersz 13, kolumna 2",
// "szczególne osiągnięcia, kolumna 1"). Empty for a name that is no field of the schema.
QString fieldDescription(const DocumentSchema& schema, QByteArrayView fieldName);
