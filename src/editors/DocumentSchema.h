#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What one document (or the student block) consists of, as data: its block tag, its
// variable fields in storage order with kind, typing limit and suggestions, its constant
// captions, and the fields it takes from the student's personal data. The editor windows,
// the record file and the renderers all work from these.

enum class FieldKind { Edit, ComboBox, Memo, Label };

// How the user may change a field on screen; the stored value is the same for all three.
enum class Editing {
    Free,
    Locked,   // greyed, filled by the program
    ReadOnly, // not greyed, filled by the program
};

struct FieldSpec {
    QByteArray name; // full control name, e.g. "ZMIENNA_Szkola1_STR1_DATA_EDIT"
    FieldKind kind = FieldKind::Edit;
    int maxLength = 0; // characters the user may type; 0 = no limit (values from files are never cut)
    int memoLines = 0; // memos: at most this many lines; 0 = no limit
    Editing editing = Editing::Free;
    QStringList suggestions; // combo boxes: the drop-down list, in order
    bool listOnly = false;   // a drop-down list that takes no typed text
    QString label;           // the student dialog's label for the field
};

struct CaptionSpec {
    QByteArray name; // "STALY_..._DATA_LABEL"
    QString caption;
};

// Where a student-derived field takes its value from (the student block's fields).
enum class StudentSource {
    FullName,          // given name, one space, surname
    BirthDate,         // day and month, one space, year
    BirthDay,          // day and month
    BirthYear,         // year
    BirthTown,         // town
    Pesel,             // the whole number
    PeselCharacter,    // one character of it (index 0 to 10)
    CertificateNumber, // the student's number on the certificate
    EndingEmptyOrA,    // "" for a male student, "a" otherwise
    EndingYOrA,        // "y" for a male student, "a" otherwise
};

enum class DerivedWhen {
    Always,            // overwritten at every read
    WhenEmpty,         // only when the block left the field empty
    WhenPeselComplete, // only when the number is exactly 11 characters long
};

struct DerivedField {
    QByteArray name;
    StudentSource source;
    DerivedWhen when = DerivedWhen::Always;
    int index = 0; // PeselCharacter: which character
};

class DocumentSchema {
public:
    QByteArray formName;  // window class, e.g. "TFKoniec"
    QString treeTitle;    // the entry in the document tree
    QByteArray blockTag;  // tag text of the block in the record
    int pageCount = 1;
    QString windowCaption;
    QString typeEntry; // the formatting dialog's type list entry
    QList<FieldSpec> fields; // variable fields in field (storage) order
    QList<CaptionSpec> captions;
    QList<DerivedField> derived;
    QList<QByteArray> tabOrder; // the student dialog only: its controls in tab order

    int indexOf(QByteArrayView name) const; // field index, -1 when no variable field has that name
    const FieldSpec* field(QByteArrayView name) const;
    const CaptionSpec* caption(QByteArrayView name) const;

    QByteArray openingTagLine() const { return "\t<" + blockTag + '>'; }
    // Kept from finish(): every block of every record read looks for it.
    QByteArray closingTag() const { return m_closingTag.isEmpty() ? "</" + blockTag + '>' : m_closingTag; }
    QByteArray closingTagLine() const { return '\t' + closingTag(); }

    // Builds the name lookups; called once the lists are complete.
    void finish();

private:
    QHash<QByteArray, int> m_fieldIndex;
    QHash<QByteArray, int> m_captionIndex;
    QByteArray m_closingTag;
};

// The line limit of a memo, set by its base name; 0 when the name has none.
int memoLineLimit(QByteArrayView memoName);

// The student block of the student dialog `TFDaneUcznia`.
const DocumentSchema& studentSchema();

// Control names of the student dialog.
namespace studentfield {
inline constexpr char Nazwisko[] = "Nazwisko_DATA_EDIT";
inline constexpr char Imie[] = "Imie_DATA_EDIT";
inline constexpr char Plec[] = "Plec_DATA_COMBOBOX";
inline constexpr char UrodzonyDnia[] = "UrodzonyDnia_DATA_EDIT";
inline constexpr char UrodzonyRok[] = "UrodzonyRok_DATA_COMBOBOX";
inline constexpr char UrodzonyMiasto[] = "UrodzonyMiasto_DATA_COMBOBOX";
inline constexpr char UrodzonyWoj[] = "UrodzonyWoj_DATA_COMBOBOX";
inline constexpr char NrDziennika[] = "NrDziennika_DATA_EDIT";
inline constexpr char NrPesel[] = "NrPesel_DATA_EDIT";
} // namespace studentfield

// The eleven documents in the fixed order of a record.
class DocumentTable {
public:
    enum Entry {
        Koniec,
        ArkuszStr1,
        ArkuszStr2,
        ArkuszStr3,
        ArkuszStr4,
        ArkuszStr5,
        ArkuszStr6,
        ArkuszStr1b,
        ArkuszStr2b,
        ArkuszStr3b,
        ArkuszStr6b,
        Count
    };

    static const DocumentSchema& schema(int entry);
    static int indexOfTreeTitle(const QString& title); // -1 when no document has it
    static int indexOfFormName(QByteArrayView formName);
    // The order in which the new-file and add-student commands empty the editors.
    static const QList<int>& clearingOrder();
};
