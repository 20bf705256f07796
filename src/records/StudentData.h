#pragma once
#include "editors/Document.h"

// The personal data of the current student, as the student dialog `TFDaneUcznia` holds it,
// and the key under which the student's record is stored.
class StudentData : public Document {
public:
    StudentData();

    QByteArray StudentKey; // surname, one blank, given name

    // Empties the fields for a new student; year, town and voivodeship keep their texts so
    // that a class can be entered without typing them again.
    void vFunWyczyscDaneUcznia();
    void vFunZapiszBlokUcznia(QByteArray& out) const { vFunZapiszDaneDokumentu(out); }
    // Reads the student block (after emptying as above) and sets StudentKey from it.
    void vFunWczytajBlokUcznia(LineSource& in);

    // Surname + " " + given name as the fields hold them now.
    QByteArray keyFromFields() const;

protected:
    void applyFieldLine(int field, QByteArrayView value) override;
};
