#pragma once
#include <QByteArrayView>

class CurrentRecord;
class Document;

// Sample texts that make every variable object of a document show in the formatting
// preview, each telling which field it is ("imię i nazwisko", "ob. edu opis 3"). They live
// in memory only: nothing here writes a file.

// Fills one document with its samples: the certificate and the title pages get theirs over
// what they hold, the subject pages are emptied first, the practice pages only emptied.
void fillWithSamples(Document& document);

// The documents of the record in the order the formatting dialog fills them: the
// certificate, the title pages, pages 2 to 5 with their variants, the practice pages.
void fillAllWithSamples(CurrentRecord& record);
