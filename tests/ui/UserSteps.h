#pragma once
// What a user does to a window, for the tests: the handlers of the windows are private,
// so a test runs them the way the user does, through the command, the list or the tree.
#include <QAction>
#include <QComboBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

// Runs the menu command of that object name.
inline void runCommand(QObject* window, const char* actionName)
{
    auto* action = window->findChild<QAction*>(QString::fromLatin1(actionName));
    ASSERT_TRUE(action) << actionName;
    ASSERT_TRUE(action->isEnabled()) << actionName;
    action->trigger();
}

// Chooses an item of a drop-down list, as picking it with the mouse does.
inline void choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// A click on the tree's current entry.
inline void clickCurrentEntry(QTreeWidget* tree) { emit tree->itemClicked(tree->currentItem(), 0); }
