#pragma once
#include "update/Update.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QTimer;
class QWidget;
class TFAktualizacja;
namespace update {
class Worker;
}

// The version check: silent at every start, interactive from the Help menu. Each check
// runs on a worker thread of its own; its answer comes back to the user-interface thread,
// which asks the questions and, when the user wants the new version, starts the timer
// `AktualizacjaTimer` that shows the update window.
class UpdateCheckUi : public QObject {
    Q_OBJECT
public:
    // The main window tells whether its file has unsaved changes and whether it must close;
    // it is closed when the update window ends with the must-close flag set. The update
    // window is asked for only when a new version is to be fetched.
    UpdateCheckUi(QWidget* mainWindow, std::function<TFAktualizacja*()> updateWindow,
                  std::function<bool()> unsavedChanges, std::function<bool()> mustClose);
    ~UpdateCheckUi() override;

    void checkVersion(bool silent);
    bool running() const;
    QTimer* AktualizacjaTimer;

public slots:
    void AktualizacjaTimerTimer();

private:
    void answer(bool silent, const update::VersionCheck& s);

    QWidget* m_mainWindow;
    std::function<TFAktualizacja*()> m_updateWindow;
    std::function<bool()> m_unsavedChanges;
    std::function<bool()> m_mustClose;
    std::vector<std::unique_ptr<update::Worker>> m_workers;
};
