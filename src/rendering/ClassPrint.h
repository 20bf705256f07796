#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <functional>

class UrzadzenieWydruku;
struct RenderState;

// A document printed for many students as one job: each student's record is read from the
// certificate file, composed for paper on the same page pictures as a single print and put
// on its pages (front and back in turn for the certificate) through the preset. Students
// are composed one at a time, so memory does not grow with the class.
struct WydrukKlasy {
    QString file;           // the certificate file
    QList<QByteArray> keys; // the students, in the order to print
    int entry = 0;          // the document-table entry
    std::array<int, 8> mm{};
    // Called before each student (how many done so far, the key); false cancels the job.
    std::function<bool(int, const QByteArray&)> progress;
};
// The number of students handed over, or -1 when the job failed or was cancelled (reported,
// nothing handed over then).
int iFunDrukujKlase(UrzadzenieWydruku& device, RenderState& state, const WydrukKlasy& job);

// Every student key of a certificate file in the tree's order; false when it cannot be read.
bool bFunKluczeWKolejnosciListy(const QString& file, QList<QByteArray>& keys);
