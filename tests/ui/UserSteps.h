#pragma once
// What a user does to a window, for the tests: the handlers of the windows are private,
// so a test runs them the way the user does, through the command, the list or the tree.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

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

// A click on the window's button with that caption, as the user gives it.
inline void clickButton(QWidget* window, const QString& caption)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->text() == caption) {
            ASSERT_TRUE(button->isEnabled()) << caption.toStdString();
            button->click();
            return;
        }
    FAIL() << "no button " << caption.toStdString();
}

// Runs step on the widget find() gives once it is shown, from whatever event loop runs then
// (a dialog's exec, a progress dialog's processEvents), looking every checkEveryMs; 0 looks
// at every pass of the event loop, for a state that lasts only until the next step.
inline void whenShown(QObject* owner, std::function<QWidget*()> find, std::function<void(QWidget*)> step,
                      int checkEveryMs = 5)
{
    auto* timer = new QTimer(owner);
    timer->setInterval(checkEveryMs);
    QObject::connect(timer, &QTimer::timeout, [timer, find, step] {
        QWidget* w = find();
        if (!w || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(w);
    });
    timer->start();
}
