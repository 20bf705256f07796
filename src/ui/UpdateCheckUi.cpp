#include "ui/UpdateCheckUi.h"

#include "platform/Messages.h"
#include "program/Desktop.h"
#include "ui/UpdateDialog.h"
#include "update/Worker.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

UpdateCheckUi::UpdateCheckUi(QWidget* mainWindow, TFAktualizacja* updateWindow, std::function<bool()> unsavedChanges,
                             std::function<bool()> mustClose)
    : QObject(mainWindow),
      m_mainWindow(mainWindow),
      m_updateWindow(updateWindow),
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
    const QString serwer = settingOrShippedDefault(kUpdateServerTag);
    auto worker = std::make_unique<update::Worker>();
    worker->start([this, serwer, silent](const std::atomic_bool& cancel) {
        const update::Sprawdzenie s = update::sprawdzWersje(serwer, &cancel);
        if (cancel)
            return;
        QMetaObject::invokeMethod(this, [this, silent, s] { answer(silent, s); }, Qt::QueuedConnection);
    });
    m_workers.push_back(std::move(worker));
}

void UpdateCheckUi::answer(bool silent, const update::Sprawdzenie& s)
{
    auto& m = platform::messages();
    switch (s.wynik) {
    case update::WynikSprawdzenia::BrakPolaczenia:
        if (!silent)
            m.warning("Błąd podczas próby połączenia z internetem", "Aktualizacja");
        return;
    case update::WynikSprawdzenia::Pominiety:
        return;
    case update::WynikSprawdzenia::Odpowiedz:
        break;
    }
    const update::Wersja program = update::wersjaProgramu();
    const QString versions = "Aktualna wersja programu to: " + program.text() + "\n"
                             + "Wersja dostępna na serwerze to: " + s.serwer.text() + "\n\n";
    if (!s.serwer.isNewerThan(program)) {
        if (!silent)
            m.show(versions + "Brak nowej wersji do pobrania.", QString(), platform::Icon::None,
                   platform::Buttons::Ok);
        return;
    }
    if (!m.question(versions + "Czy chcesz pobrać nową wersje programu ?", "Nowa wersja"))
        return;
    m_updateWindow->AWersjaLabel->setText(program.text());
    m_updateWindow->NWersjaLabel->setText(s.serwer.text());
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
    AktualizacjaTimer->stop();
    m_updateWindow->exec();
    if (m_mustClose())
        m_mainWindow->close();
}
