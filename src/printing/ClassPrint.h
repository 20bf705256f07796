#pragma once
#include "printing/PrintJob.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class RecordIndex;

// A document printed for many students: each student's record is read from the
// certificate file when its turn comes and composed for paper. The file is indexed once
// when the print opens; students are then read one at a time, so memory does not grow
// with the class.
class ClassDocuments : public PrintDocuments {
public:
    // file: the certificate file; keys: the students, in the order to print; entry: the
    // document-table entry. The options are those of a print (PrintingMode is set here).
    ClassDocuments(const QString& file, const QList<QByteArray>& keys, int entry, const RenderOptions& options);
    ~ClassDocuments() override;

    int count() const override { return int(m_keys.size()); }
    QString name(int index) const override;
    bool open() override;
    bool compose(int index, DocumentPages& pages) override;
    QString turnOverText() const override;

private:
    QString m_file;
    QList<QByteArray> m_keys;
    int m_entry;
    std::unique_ptr<RecordIndex> m_records;
};

// Every student key of a certificate file in the tree's order; false when it cannot be read.
bool bFunKluczeWKolejnosciListy(const QString& file, QList<QByteArray>& keys);
