#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The lines that frame a student's record in a certificate file: the header with the
// student's key, and the record end. Every reader and writer of records takes them from here.

inline const QByteArray kRecordHeaderPrefix = "<DANE SWIADECTW DLA: ";
inline const QByteArray kRecordEnd = "</KONIEC DANYCH SWIADECTW>";

// The list of students (the tree, the class print, telmora-cli) takes every line that holds
// the header text, even without its blank, as a header.
inline QByteArrayView listedHeaderText() { return QByteArrayView(kRecordHeaderPrefix).chopped(1); }

// A record in a message: its key, or, for a header cut short without one, its place among
// the file's headers (position from 0, as CertificateFile::keys() lists them).
QString recordName(const QByteArray& key, int position);

// The key of a header line: the line without its first 21 characters and its last one.
// A header line of 21 characters or fewer has an empty key.
inline QByteArray headerKey(QByteArrayView headerLine)
{
    const qsizetype prefix = kRecordHeaderPrefix.size();
    return headerLine.size() > prefix ? headerLine.sliced(prefix, headerLine.size() - prefix - 1).toByteArray()
                                      : QByteArray();
}


// More characters than any box of any page can show, even in the smallest font: a field
// longer than this is damage, and drawing never takes more of a text than this.
inline constexpr qsizetype kLongestPrintableField = 10000;

// What in a field's value the readers of a certificate file would not read back as that
// value. Every place where text enters a record (the import, the student dialog, the
// editors, the school template, a paste) refuses such a value, and the file check names one
// it finds in a file.
//
// The readers look for the frame's tags anywhere in a line, not only at its start:
//  - a record header: "<DANE SWIADECTW DLA:" as it stands (the student list), and
//    "<DANE SWIADECTW DLA: " with ASCII letters in any case (the search for a student);
//  - the record end "</KONIEC DANYCH SWIADECTW>" as it stands;
//  - a block's closing tag "</" + block tag + ">" as it stands. A value moves between
//    blocks (the school template fills the certificate and the title pages, a grade page
//    loads the certificate), so the closing tag of every block counts.
// A block's opening tag and every other angle bracket read back as they stand. A line
// break ends the field's line; other control characters (not the tab) are no text in
// Windows-1250, and the file check reports them as damage. A value longer than
// kLongestPrintableField is refused too: the check reports it, and no box can print it.
struct RecordBreak {
    enum Kind { None, LineBreak, ControlCharacter, Tag, TooLong };
    Kind kind = None;
    qsizetype at = -1; // where in the value it starts, in bytes
    QByteArray tag;    // the tag, as the file spells it (kind Tag)
    unsigned char byte = 0; // the character (kinds LineBreak, ControlCharacter)
    explicit operator bool() const { return kind != None; }
};

// The first thing in a one-line value (Windows-1250 bytes) that would break the record.
RecordBreak findRecordBreak(QByteArrayView value);
// What was found, in words for a message: "znacznik pliku świadectw „</KONIEC DANYCH
// SWIADECTW>”", "znak końca wiersza", "znak sterujący o kodzie 0", "tekst dłuższy niż
// 10000 znaków".
QString recordBreakText(const RecordBreak& found);
