#pragma once

struct FileState;
struct TreeSelection;
class StudentList;

// The commands of the tree that act on the selected student.

// "Edytuj dane ucznia": marks the file changed; true when a student is selected and the
// student dialog is to be shown in edit mode, otherwise the user has been told.
bool beginEditingStudent(FileState& state, const TreeSelection& selection);

// "Usuń dane ucznia": marks the file changed, asks, deletes every record of the key on Yes,
// and reloads the list (after Yes and after No).
void deleteSelectedStudent(FileState& state, const TreeSelection& selection, StudentList& list);
