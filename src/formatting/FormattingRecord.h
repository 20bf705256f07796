#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One line of a formatting file, "<NAME>X1,Y1,X2,Y2,FONT,SIZE,ALIGN,B,I,U,S", as the one
// current record that the parser fills, the primitives read and the writer writes.
// Texts stay Windows-1250 bytes, exactly as the file holds them.
struct TRekordKalibracji {
    QByteArray Nazwa;
    qint32 X1 = 0;
    qint32 Y1 = 0;
    qint32 X2 = 0;
    qint32 Y2 = 0;
    QByteArray NazwaCzcionki;
    qint32 RozmiarCzcionki = 0;
    qint32 Wyrownanie = 0; // 0 left, 1 centre, 2 right, 3 justified
    qint32 Pogrubienie = 0;
    qint32 Kursywa = 0;
    qint32 Podkreslenie = 0;
    qint32 Przekreslenie = 0;
};

// The number of document types (entries of the formatting dialog's type list).
constexpr int kLiczbaTypowKalibracji = 12;

// The formatting file's path relative to the main data folder ("kalibracja/..."), or
// empty for an index outside 0..11.
QString layoutFileOfType(int typeIndex);
// Full path of the formatting file of a document type; empty for an index outside 0..11.
QString strFunPlikKalibracji(int typeIndex);
// The editor form whose renderer draws a document type ("TFKoniec" for 0 and 1,
// "TFArkuszStr1" for 2, ...); empty for an index outside 0..11.
QString layoutTypeForm(int typeIndex);

// C atol on the start of the text: leading white space, optional sign, digits up to the
// first non-digit; 0 without digits. Values beyond 32 bits stop at the nearest limit.
qint32 parseLeadingNumber(const char* text, qsizetype length);
inline qint32 parseLeadingNumber(const QByteArray& text) { return parseLeadingNumber(text.constData(), text.size()); }

// Fills the record from one line. A line without ">" changes nothing; a field whose comma
// is missing keeps the value the previous line left.
void vFunParsujRekordKalibracji(const QByteArray& line, TRekordKalibracji& rekord);

// The line the record is written as; Nazwa already holds the brackets.
QByteArray recordLine(const TRekordKalibracji& rekord);

// Replaces every non-empty line that contains rekord.Nazwa (the bracketed name) by the
// record's line and drops blank lines; the file is rewritten through "temp.tmp" in the
// main data folder and renamed into place. A group marker standing after a value of the
// replaced line is carried over. False after a reported failure.
bool bFunZapiszRekordKalibracji(const QString& path, const TRekordKalibracji& rekord);

// The four group markers: variables of page 1, variables of page 2, constants of page 1,
// constants of page 2. A line belongs to a group when it contains the marker anywhere.
extern const char* const kZnacznikiGrup[4];

// The font values a group rewrite puts on every line of the group.
struct GroupFont {
    QByteArray NazwaCzcionki;
    qint32 RozmiarCzcionki = 0;
    qint32 Wyrownanie = 0;
    bool Pogrubienie = false;
    bool Kursywa = false;
    bool Podkreslenie = false;
    bool Przekreslenie = false;
};

// Rewrites the font part (everything after the fourth comma) of every line of the group
// through "pos.tmp" in the main data folder; other lines are copied unchanged. False
// after a reported failure (also for a group outside 0..3, without a message).
bool saveLayoutGroupFont(const QString& path, int group, const GroupFont& font);
