#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// The pictures the primitives draw when printing: the stamp place "grafika/m_p.bmp" and
// the emblem "grafika/orzel.emf". Read afresh at every use, and decoded again only when
// the bytes differ from those read last.

QString stampFile(); // main data folder + "/grafika/m_p.bmp"
QString emblemFile();   // main data folder + "/grafika/orzel.emf"

// Loads a picture file (any format Qt reads, BMP in practice). A missing file gives the
// "Plik nie istnieje" message, a file that cannot be read as a picture a message of its
// own; both are logged first and shown with the caption "Bład". Null after a failure.
QImage loadPicture(const QString& path);

// Loads an enhanced metafile in the form the system draws (platform::drawMetafile);
// reports like loadPicture. Empty after a failure.
QByteArray loadMetafile(const QString& path);

// Converts enhanced-metafile bytes into the form the system draws; empty when they are not
// a whole, well-formed metafile or the conversion fails.
QByteArray metafileToDrawable(const QByteArray& emf);

// Reports a picture file that exists but cannot be read as a picture.
void reportDamagedPicture(const QString& path);
