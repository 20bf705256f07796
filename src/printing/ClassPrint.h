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
    // A two-page document on a printer without duplex: all fronts as one job, the turn-over
    // prompt, then all backs in the same order as a second job.
    bool duplex = true;
    // Called before each student (how many done so far, the key); false cancels the job.
    std::function<bool(int, const QByteArray&)> progress;
};
struct WynikWydrukuKlasy {
    int sent = 0;          // students whose every page was handed over
    bool complete = false; // every chosen student was handed over
    bool cancelled = false;
    // Without duplex: every front was handed over before the backs' job stopped.
    bool frontsSent = false;
};
// Failures are reported; a cancelled or failed job is aborted, so only what was handed
// over before (the fronts' job) counts.
WynikWydrukuKlasy drukujKlase(UrzadzenieWydruku& device, RenderState& state, const WydrukKlasy& job);

// Every student key of a certificate file in the tree's order; false when it cannot be read.
bool bFunKluczeWKolejnosciListy(const QString& file, QList<QByteArray>& keys);
