#pragma once
#include "platform/DesktopOpener.h"
#include "platform/Messages.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// Every test runs in folders of its own: XDG_DATA_HOME, XDG_RUNTIME_DIR and the
// installation folder all point into a fresh temporary directory, and messages go to a
// scripted Messages that the test can answer and read. Set up by the test main.
namespace testenv {

QString root();          // the test's temporary directory
QString dataHome();      // its XDG_DATA_HOME
QString mainDataDir();   // dataHome() + "/Zelvor-Telmora", made as start-up makes it
QString installDir();    // its installation folder (empty until filled)
platform::ScriptedMessages& messages();
// Records what the program asks the desktop to open; nothing is opened.
platform::RecordingOpener& opener();

// Copies the shipped installation data (build/share/zelvor-telmora) into installDir().
void installShippedData();
// Runs the provisioning so the main data folder is complete.
void provisionDataFolder();

// Fixture files under tests/data.
QString fixture(const QString& relative);

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
// Windows-1250 text with "\n" turned into CR LF.
QByteArray cp1250Lines(const QString& text);

} // namespace testenv
