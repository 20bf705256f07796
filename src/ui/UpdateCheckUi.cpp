/*
 * Checks the server for a newer program version on a worker thread and leads the user from the
 * answer to the update window. checkVersion() starts a worker, whose result is queued to answer()
 * on this object's thread. answer() compares versions, asks, and starts a timer that opens the
 * window a second later. The silent flag hides a missing connection and an up-to-date program, but
 * a newer version is still offered.
 */
#include "ui/UpdateCheckUi.h"

#include "platform/Messages.h"
#include "program/Desktop.h"
#include "ui/UpdateDialog.h"
#include "update/Worker.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

UpdateCheckUi::UpdateCheckUi(QWidget* mainWindow, std::function<TFAktualizacja*()> updateWindow,
                             std::function<bool()> unsavedChanges, std::function<bool()> mustClose)
    : QObject(mainWindow),
      m_mainWindow(mainWindow),
      m_updateWindow(std::move(updateWindow)),
      m_unsavedChanges(std::move(unsavedChanges)),
      m_mustClose(std::move(mustClose))
{
    AktualizacjaTimer = new QTimer(this);
    AktualizacjaTimer->setObjectName("AktualizacjaTimer");
    AktualizacjaTimer->setInterval(1000);
    connect(AktualizacjaTimer, &QTimer::timeout, this, &UpdateCheckUi::AktualizacjaTimerTimer);
}

UpdateCheckUi::~UpdateCheckUi() = default;

bool UpdateCheckUi::running() const
{
    for (const auto& w : m_workers)
        if (w->running())
            return true;
    return false;
}

void UpdateCheckUi::checkVersion(bool silent)
{
    // Finished checks are let go; a check still waiting on the network goes on alongside.
    std::erase_if(m_workers, [](const auto& w) { return !w->running(); });
    // Read before the worker starts and copied into it, so the thread does not touch the settings.
    const QString server = settingOrShippedDefault(kUpdateServerTag);
    auto worker = std::make_unique<update::Worker>();
    worker->start([this, server, silent](const std::atomic_bool& cancel) {
        const update::VersionCheck s = update::checkVersion(server, &cancel);
        // A cancelled check ends without an answer, so no message appears for it.
        if (cancel)
            return;
        // Message boxes and windows belong to the GUI thread, so the answer is queued to it.
        QMetaObject::invokeMethod(this, [this, silent, s] { answer(silent, s); }, Qt::QueuedConnection);
    });
    m_workers.push_back(std::move(worker));
}

void UpdateCheckUi::answer(bool silent, const update::VersionCheck& s)
{
    auto& m = platform::messages();
    switch (s.result) {
    case update::VersionCheckResult::NoConnection:
        if (!silent)
            m.warning("Błąd podczas próby połączenia z internetem", "Aktualizacja");
        return;
    case update::VersionCheckResult::Skipped:
        return;
    case update::VersionCheckResult::Answered:
        break;
    }
    const update::Version program = update::programVersion();
    const QString versions = "Aktualna wersja programu to: " + program.text() + "\n"
                             + "Wersja dostępna na serwerze to: " + s.server.text() + "\n\n";
    if (!s.server.isNewerThan(program)) {
        if (!silent)
            m.show(versions + "Brak nowej wersji do pobrania.", QString(), platform::Icon::None,
                   platform::Buttons::Ok);
        return;
    }
    if (!m.question(versions + "Czy chcesz pobrać nową wersje programu ?", "Nowa wersja"))
        return;
    // The labels are filled now because the timer's handler only opens the window.
    TFAktualizacja* window = m_updateWindow();
    window->AWersjaLabel->setText(program.text());
    window->NWersjaLabel->setText(s.server.text());
    // With unsaved changes the timer is not started; the user has to save and check again.
    if (m_unsavedChanges()) {
        m.show(QStringLiteral("Przed aktualizacją programu zapisz dane\a a następnie uruchom aktualizację.\n"
                              "Pomoc->Sprawdź czy jest nowa wersja"),
               "Zapisz dane", platform::Icon::None, platform::Buttons::Ok);
        return;
    }
    AktualizacjaTimer->start();
}

void UpdateCheckUi::AktualizacjaTimerTimer()
{
    // The timer repeats and exec() runs an event loop, so without stopping it first it would fire
    // again while the window is open.
    AktualizacjaTimer->stop();
    m_updateWindow()->exec();
    // Asked only after the window has closed, when its outcome is known.
    if (m_mustClose())
        m_mainWindow->close();
}
