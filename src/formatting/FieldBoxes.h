#pragma once
#include "editors/DocumentSchema.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>

// Where each variable field of a document prints, as its formatting file says: the box of
// the field's record in page units (885 x 1314). A memo printed line by line has one record
// per line, named after the memo with one more character; its box covers them all.
// Fields without a record are missing from the result; a file that cannot be read gives
// an empty result.
QHash<QByteArray, QRect> readFieldBoxes(const QString& layoutPath, const DocumentSchema& schema);

// The formatting type whose file lays out the editor of a document-table entry.
int formattingTypeOfEntry(int entry);

// The order in which a person reads boxes on a page: top to bottom, and within a line left
// to right. Boxes whose middles lie within the first box of a line belong to that line.
QList<int> readingOrder(const QList<QRect>& boxes);
