#pragma once
#include <QIcon>
#include <QString>

// The program's own 32 x 32 toolbar pictures, drawn by tools/icon and kept as source:
// "new", "open", "save", "school", "addStudent", "editStudent", "deleteStudent",
// "editDocument", "print", "help", "contact", "program".
QIcon toolbarIcon(const QString& name);
