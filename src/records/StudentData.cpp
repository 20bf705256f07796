/*
 * Fits the general document to the student block: clearing spares three birth fields, the sex is
 * forced to one of two texts, and reading ends by deriving the key.
 */
#include "records/StudentData.h"

#include "platform/TextCodec.h"

using namespace studentfield;

StudentData::StudentData() : Document(studentSchema()) {}

void StudentData::vFunWyczyscDaneUcznia()
{
    const QByteArray year = text(UrodzonyRok);
    const QByteArray town = text(UrodzonyMiasto);
    const QByteArray voivodeship = text(UrodzonyWoj);
    vFunWyczyscDane();
    setText(UrodzonyRok, year);
    setText(UrodzonyMiasto, town);
    setText(UrodzonyWoj, voivodeship);
}

void StudentData::applyFieldLine(int field, QByteArrayView value)
{
    // The sex is a drop-down list: anything but "mężczyzna" selects "kobieta".
    if (schema().fields[field].name == Plec) {
        // Both sides are Windows-1250 bytes, so the match is exact: an empty or differently spelt
        // value becomes "kobieta".
        static const QByteArray male = platform::toCp1250(u"mężczyzna"_qs);
        static const QByteArray female = "kobieta";
        setTextAt(field, value == male ? male : female);
        return;
    }
    Document::applyFieldLine(field, value);
}

void StudentData::vFunWczytajBlokUcznia(LineSource& in)
{
    vFunWyczyscDaneUcznia();
    readFieldLines(in);
    // Has to follow readFieldLines(), since the key is built from the surname and given name just
    // read.
    StudentKey = keyFromFields();
}

QByteArray StudentData::keyFromFields() const { return text(Nazwisko) + ' ' + text(Imie); }
