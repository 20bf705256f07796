#pragma once
#include <QByteArray>
#include <QList>

class CertificateFile;
class CurrentRecord;
class Document;

// The school template for a whole class: what the editors' load buttons put into one
// student's documents, done for many records in one rewrite of the file.

// The template's values into the record as the editors put them: the certificate's school
// data and subject list ("Wczytaj szablon danych szkoły"), both title pages' school data
// ("Wczytaj szablon arkusza"); with subjects, also the certificate's subject names onto
// every grade page with subject rows. True when the record's bytes change.
bool applySchoolTemplate(const Document& schoolTemplate, CurrentRecord& record, bool subjects);

// A new record (header to end line) as the editors write it once the template is loaded:
// read back as a student's record is read (the fields derived from the student's data
// filled), the template applied as above, written again.
QByteArray recordWithSchoolTemplate(const QByteArray& recordBytes, const Document& schoolTemplate, bool subjects);

// How many of the records at these positions (indices into CertificateFile::keys()) the
// template would change; read only. -1 when the file cannot be read.
int countSchoolTemplateChanges(const CertificateFile& file, const QList<int>& positions,
                               const Document& schoolTemplate, bool subjects);
