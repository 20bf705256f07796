/*
 * Keeps one document's values in two parallel lists indexed by the schema's field index:
 * single-line fields use their slot in m_text, memos theirs in m_lines. Access by name first asks
 * the schema for the index, then checks the kind. A read empties the document, collects the
 * block's field lines and then lets the student's data overwrite or fill the derived fields; a
 * write walks the schema's fields in order. Values stay Windows-1250 bytes throughout, and only
 * the functions for the renderers decode them.
 */
#include "editors/Document.h"

#include "platform/TextCodec.h"

namespace {
// Encoded once and kept, because the stored values are Windows-1250 bytes and the comparison is
// made byte for byte.
const QByteArray& maleText()
{
    static const QByteArray t = platform::toCp1250(u"mężczyzna"_qs);
    return t;
}

bool isMemo(const FieldSpec& f) { return f.kind == FieldKind::Memo; }
} // namespace

// An empty or differently spelled value counts as not male, so the derived endings then take their
// "a" form.
bool isMaleStudent(const Document& student) { return student.text(studentfield::Plec) == maleText(); }

// Both lists get a slot for every field, so one index fits either. The schema is held by pointer
// and must outlive the document.
Document::Document(const DocumentSchema& schema)
    : m_schema(&schema), m_text(schema.fields.size()), m_lines(schema.fields.size())
{
}

QByteArray Document::text(QByteArrayView name) const
{
    // A memo's name reads as empty here, just like an unknown one; lines() does the reverse for
    // single-line fields.
    int i = m_schema->indexOf(name);
    return i < 0 || isMemo(m_schema->fields[i]) ? QByteArray() : m_text[i];
}

bool Document::setText(QByteArrayView name, const QByteArray& value)
{
    int i = m_schema->indexOf(name);
    if (i < 0 || isMemo(m_schema->fields[i]))
        return false;
    m_text[i] = value;
    return true;
}

QList<QByteArray> Document::lines(QByteArrayView name) const
{
    int i = m_schema->indexOf(name);
    return i < 0 || !isMemo(m_schema->fields[i]) ? QList<QByteArray>() : m_lines[i];
}

bool Document::setLines(QByteArrayView name, const QList<QByteArray>& lines)
{
    int i = m_schema->indexOf(name);
    if (i < 0 || !isMemo(m_schema->fields[i]))
        return false;
    setLinesAt(i, lines);
    return true;
}

bool Document::appendLine(QByteArrayView name, const QByteArray& line)
{
    int i = m_schema->indexOf(name);
    if (i < 0 || !isMemo(m_schema->fields[i]))
        return false;
    appendLineAt(i, line);
    return true;
}

void Document::setLinesAt(int field, const QList<QByteArray>& lines)
{
    // With a limit of 3, five lines keep the first three; a limit of 0 keeps them all.
    const int limit = m_schema->fields[field].memoLines;
    m_lines[field] = limit > 0 && lines.size() > limit ? lines.first(limit) : lines;
}

void Document::appendLineAt(int field, const QByteArray& line)
{
    const int limit = m_schema->fields[field].memoLines;
    if (limit == 0 || m_lines[field].size() < limit)
        m_lines[field].append(line);
}

void Document::vFunWyczyscDane()
{
    // Only the contents go; the slots stay, so field indexes remain valid.
    for (auto& t : m_text)
        t.clear();
    for (auto& l : m_lines)
        l.clear();
}

void Document::vFunZapiszDaneDokumentu(QByteArray& out) const
{
    ::appendLine(out, m_schema->openingTagLine());
    for (int i = 0; i < m_schema->fields.size(); ++i) {
        const QByteArray& name = m_schema->fields[i].name;
        if (isMemo(m_schema->fields[i])) {
            // A memo of three lines gives three field lines with the same name, and an empty memo
            // gives none.
            for (const QByteArray& line : m_lines[i])
                appendFieldLine(out, name, line);
        } else {
            // Written even when empty, so a single-line field always has its line in the block.
            appendFieldLine(out, name, m_text[i]);
        }
    }
    ::appendLine(out, m_schema->closingTagLine());
}

void Document::applyFieldLine(int field, QByteArrayView value)
{
    // Repeated names add up for a memo, while for other fields the last line wins. The bytes are
    // copied because the view points into the reader's line buffer.
    if (isMemo(m_schema->fields[field]))
        appendLineAt(field, value.toByteArray());
    else
        m_text[field] = value.toByteArray();
}

void Document::vFunWczytajDaneDokumentu(LineSource& in, const Document& student)
{
    // Emptying comes first because memo lines are appended to what is there. The student's data
    // comes last because WhenEmpty looks at what the block supplied.
    vFunWyczyscDane();
    readFieldLines(in);
    vFunUzupelnijDaneUcznia(student);
}

void Document::readFieldLines(LineSource& in)
{
    const QByteArray closing = m_schema->closingTag();
    QByteArray line;
    while (in.readLine(line)) {
        if (line.contains(closing))
            break;
        QByteArrayView name, value;
        if (!parseFieldLine(line, name, value))
            continue;
        // Lines with a name the schema does not know are passed over.
        int i = m_schema->indexOf(name);
        if (i >= 0)
            applyFieldLine(i, value);
    }
}

void Document::vFunUzupelnijDaneUcznia(const Document& student)
{
    if (m_schema->derived.isEmpty())
        return;
    using namespace studentfield;
    const bool male = isMaleStudent(student);
    const QByteArray pesel = student.text(NrPesel);
    for (const DerivedField& d : m_schema->derived) {
        const int i = m_schema->indexOf(d.name);
        if (i < 0)
            continue;
        // A value that was read or typed is kept.
        if (d.when == DerivedWhen::WhenEmpty && !m_text[i].isEmpty())
            continue;
        // With a shorter or longer number, the fields keep what they held.
        if (d.when == DerivedWhen::WhenPeselComplete && pesel.size() != 11)
            continue;
        QByteArray v;
        switch (d.source) {
        case StudentSource::FullName: v = student.text(Imie) + ' ' + student.text(Nazwisko); break;
        case StudentSource::BirthDate: v = student.text(UrodzonyDnia) + ' ' + student.text(UrodzonyRok); break;
        case StudentSource::BirthDay: v = student.text(UrodzonyDnia); break;
        case StudentSource::BirthYear: v = student.text(UrodzonyRok); break;
        case StudentSource::BirthTown: v = student.text(UrodzonyMiasto); break;
        case StudentSource::Pesel: v = pesel; break;
        // Index 0 gives the first character, index 10 the last of eleven.
        case StudentSource::PeselCharacter: v = pesel.mid(d.index, 1); break;
        case StudentSource::CertificateNumber: v = student.text(NrDziennika); break;
        case StudentSource::EndingEmptyOrA: v = male ? QByteArray() : QByteArray("a"); break;
        case StudentSource::EndingYOrA: v = male ? QByteArray("y") : QByteArray("a"); break;
        }
        m_text[i] = v;
    }
}

bool Document::operator==(const Document& other) const
{
    // Schemas are compared by address, so documents of different kinds are unequal even if their
    // values match.
    return m_schema == other.m_schema && m_text == other.m_text && m_lines == other.m_lines;
}

bool Document::hasControl(const QString& controlName) const
{
    const QByteArray name = controlName.toLatin1();
    return m_schema->indexOf(name) >= 0 || m_schema->caption(name);
}

QString Document::controlText(const QString& controlName) const
{
    const QByteArray name = controlName.toLatin1();
    // Captions are already Unicode text and need no decoding, unlike the field values below.
    if (const CaptionSpec* c = m_schema->caption(name))
        return c->caption;
    const int i = m_schema->indexOf(name);
    if (i < 0)
        return {};
    if (isMemo(m_schema->fields[i]))
        return platform::fromCp1250(m_lines[i].join('\n'));
    return platform::fromCp1250(m_text[i]);
}

QStringList Document::memoLines(const QString& controlName) const
{
    const QByteArray name = controlName.toLatin1();
    if (const CaptionSpec* c = m_schema->caption(name))
        return {c->caption};
    const int i = m_schema->indexOf(name);
    if (i < 0)
        return {};
    QStringList out;
    if (isMemo(m_schema->fields[i])) {
        for (const QByteArray& l : m_lines[i])
            out << platform::fromCp1250(l);
    } else if (!m_text[i].isEmpty()) {
        out << platform::fromCp1250(m_text[i]);
    }
    return out;
}
