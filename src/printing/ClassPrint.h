#pragma once
#include "printing/PrintJob.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class RecordIndex;

// A student of a class print: the key, and the position of the student's record in the
// file (CertificateFile), so that two records of one key are two students.
struct ClassStudent {
    QByteArray key;
    int position = -1;
};

// A document printed for many students: each student's record is read from the
// certificate file when its turn comes and composed for paper. The file is indexed once
// when the print opens; students are then read one at a time, so memory does not grow
// with the class.
class ClassDocuments : public PrintDocuments {
public:
    // file: the certificate file; students: in the order to print, each printed with its own
    // record; entry: the document-table entry. The options are those of a print
    // (PrintingMode is set here).
    ClassDocuments(const QString& file, const QList<ClassStudent>& students, int entry, const RenderOptions& options);
    ~ClassDocuments() override;

    int count() const override { return int(m_students.size()); }
    QString name(int index) const override;
    bool open() override;
    bool compose(int index, DocumentPages& pages) override;
    QString turnOverText() const override;
    // Read from the file as for the print (the record at its turn).
    QList<FitProblem> fitProblems(int index) override;
    bool canLeaveOut() const override { return true; }
    void leaveOut(const QList<int>& indexes) override;
    const QList<ClassStudent>& students() const { return m_students; }

private:
    QString m_file;
    QList<ClassStudent> m_students;
    int m_entry;
    std::unique_ptr<RecordIndex> m_records;
};

// Every student of a certificate file in the tree's order; false, with the errno in error
// when given, when it cannot be read.
bool readClassInTreeOrder(const QString& file, QList<ClassStudent>& students, int* error = nullptr);

// Before a class print: the students whose key stands more than once among those to print,
// named, and that each record is printed with its own data. Empty when no key repeats.
QString repeatedStudentsText(const QList<ClassStudent>& students);
