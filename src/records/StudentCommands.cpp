/*
 * Both commands mark the file changed before looking at the selection, and an empty selection ends
 * in a warning with nothing asked or deleted.
 */
#include "records/StudentCommands.h"

#include "records/StudentList.h"
#include "platform/Messages.h"
#include "records/FileState.h"

namespace {
bool studentSelected(const TreeSelection& selection)
{
    if (!selection.student.isEmpty())
        return true;
    platform::messages().warning(QStringLiteral("Nie wybrano ucznia z listy"), QStringLiteral("Brak wyboru"));
    return false;
}
} // namespace

bool beginEditingStudent(FileState& state, const TreeSelection& selection)
{
    state.UnsavedChanges = true;
    return studentSelected(selection);
}

void deleteSelectedStudent(FileState& state, const TreeSelection& selection, StudentList& list)
{
    state.UnsavedChanges = true;
    if (!studentSelected(selection))
        return;
    // Only an explicit Yes deletes; every other answer goes straight to the reload. Without a
    // selection the function has already returned, so the list is not reloaded then.
    if (platform::messages().show("Czy na pewno chcesz skasować dane ucznia:\n" + selection.studentText,
                                  QStringLiteral("Usuń"), platform::Icon::Warning, platform::Buttons::YesNo)
        == platform::Answer::Yes)
        list.file().bFunUsunDaneUcznia(selection.student);
    list.bFunWczytajListeUczniow();
}
