/*
 * Builds the program's paths from one process-wide folder, which useDataFolder replaces and
 * dataFolder reads on each call, so paths fetched earlier keep the old folder.
 */
#include "program/DataFolder.h"

#include "platform/Paths.h"

#include <optional>

namespace {
std::optional<DataFolder>& given()
{
    // Created at first use, so it is ready even for calls made during static initialisation.
    static std::optional<DataFolder> folder;
    return folder;
}
} // namespace

DataFolder::DataFolder(const QString& path) : m_path(path) {}

DataFolder DataFolder::ofUser()
{
    const QString root = platform::localAppDataDir();
    // Without this test an empty root would give "/Zelvor-Telmora".
    return root.isEmpty() ? DataFolder() : DataFolder(root + "/Zelvor-Telmora");
}

QString DataFolder::parent() const { return m_path.section('/', 0, -2); }

QString DataFolder::file(const QString& relative) const { return platform::joinPath(m_path, relative); }

DataFolder dataFolder() { return given() ? *given() : DataFolder::ofUser(); }

void useDataFolder(const DataFolder& folder) { given() = folder; }

QString strFunSciezkaGlownegoKatalogu() { return dataFolder().path(); }

QString strFunSciezkaKopiiRoboczej() { return dataFolder().workingCopy(); }

QString strFunSciezkaProgramu() { return platform::installDir(); }
