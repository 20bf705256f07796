#pragma once
#include "editors/BlockIo.h"
#include "editors/DocumentContent.h"
#include "editors/DocumentSchema.h"

#include <QByteArray>
#include <QList>

// One document of the current student, or the student block itself: the values of its
// variable fields held by control name, as the Windows-1250 bytes of the record file.
// The constant captions come from the schema.
class Document : public DocumentContent {
public:
    explicit Document(const DocumentSchema& schema);

    const DocumentSchema& schema() const { return *m_schema; }

    // Edits and combo boxes. Unknown names read as empty and are not set.
    QByteArray text(QByteArrayView name) const;
    bool setText(QByteArrayView name, const QByteArray& value);
    // Memos. More lines than the memo's limit are dropped from the end.
    QList<QByteArray> lines(QByteArrayView name) const;
    bool setLines(QByteArrayView name, const QList<QByteArray>& lines);
    bool appendLine(QByteArrayView name, const QByteArray& line);

    // By field index (the schema's field order).
    const QByteArray& textAt(int field) const { return m_text[field]; }
    const QList<QByteArray>& linesAt(int field) const { return m_lines[field]; }
    void setTextAt(int field, const QByteArray& value) { m_text[field] = value; }
    void setLinesAt(int field, const QList<QByteArray>& lines);
    void appendLineAt(int field, const QByteArray& line);

    // Empties every variable field.
    void vFunWyczyscDane();
    // Appends the document's block, every field in field order.
    void vFunZapiszDaneDokumentu(QByteArray& out) const;
    // Empties, reads field lines up to the line that holds the block's closing tag (or the
    // end of the file), then refreshes the fields taken from the student.
    void vFunWczytajDaneDokumentu(LineSource& in, const Document& student);
    // Sets the student-derived fields from the student block's values.
    void vFunUzupelnijDaneUcznia(const Document& student);

    bool operator==(const Document& other) const;

    // DocumentContent: texts decoded from Windows-1250.
    bool hasControl(const QString& controlName) const override;
    QString controlText(const QString& controlName) const override;
    QStringList memoLines(const QString& controlName) const override;

protected:
    // Reads field lines up to the line that holds the block's closing tag, or the end.
    void readFieldLines(LineSource& in);
    // Applies one field line of the block; the student block overrides it for its sex rule.
    virtual void applyFieldLine(int field, QByteArrayView value);

private:
    const DocumentSchema* m_schema;
    QList<QByteArray> m_text;          // edits and combo boxes
    QList<QList<QByteArray>> m_lines;  // memos
};

// True when the student block's sex is exactly "mężczyzna".
bool isMaleStudent(const Document& student);
