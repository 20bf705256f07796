#pragma once
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a Qt application on the offscreen platform, a data folder
// of its own filled from the installation data (in RAM where the system has a RAM-backed
// folder, its writes not synced in fuzz builds), and messages that go nowhere. The targets
// write each input where the program reads that file and call the program's own readers.
namespace fuzz {

// Sets everything up once; later calls do nothing.
void setUp();
// Writes bytes as a whole file.
void writeFile(const QString& path, const uint8_t* data, size_t size);
// A path for a file of the target's own beside the data folder (in RAM where the system has
// a RAM-backed folder).
QString scratchFile(const QString& name);
// Empties the event log, which failure reports would otherwise grow without end.
void forgetLog();

} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
