#include "platform/FileAssociation.h"

#include <QDir>

#include <windows.h>
#include <shlobj.h>

namespace platform {
namespace {
constexpr wchar_t kClasses[] = L"Software\\Classes\\";
const QString kProgId = QStringLiteral("Zelvor-Telmora");

// Sets the default value of a key under the user's classes, making the key.
bool setDefault(const QString& key, const QString& value)
{
    const std::wstring path = kClasses + key.toStdWString();
    HKEY h = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr)
        != ERROR_SUCCESS)
        return false;
    const std::wstring data = value.toStdWString();
    const LONG rc = RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                   DWORD((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
    return rc == ERROR_SUCCESS;
}
} // namespace

// On Windows the association lives in the user's registry: ".tlmr" names the program's
// class, whose icon and open command name this executable. dataHome and shippedDir, which
// the freedesktop files need, play no part here.
AssociationResult registerFileAssociation(const QString&, const QString&, const QString& executable)
{
    const QString exe = QDir::toNativeSeparators(executable);
    const bool ok = setDefault(QStringLiteral(".tlmr"), kProgId)
                    && setDefault(kProgId + QStringLiteral("\\DefaultIcon"), exe + QStringLiteral(",0"))
                    && setDefault(kProgId + QStringLiteral("\\shell\\open\\command"),
                                  '"' + exe + QStringLiteral("\" \"%1\""));
    if (!ok)
        return AssociationResult::NotWritable;
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return AssociationResult::Registered;
}

} // namespace platform
