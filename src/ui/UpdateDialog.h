#pragma once
#include "update/Signature.h"
#include "update/Update.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
namespace update {
class Worker;
}

// The update window "Aktualizacja": both versions, the download's progress and status,
// a button that closes it or, after a download, checks and starts the new package, and
// "Anuluj", which stops whatever runs, leaves no part of the package behind and closes.
// The download and the signature check run on a worker thread; only this window's own
// slots touch its controls.
class TFAktualizacja : public QDialog {
    Q_OBJECT
public:
    // setMustClose sets the main window's must-close flag once the new package is handed on.
    TFAktualizacja(std::function<void()> setMustClose, QWidget* parent = nullptr);
    ~TFAktualizacja() override;

    QLabel* Label1;
    QLabel* AWersjaLabel;
    QLabel* Label2;
    QLabel* NWersjaLabel;
    QLabel* Label3;
    QProgressBar* Postep;
    QLabel* StatusLabel;
    QPushButton* AnulujButton;
    QPushButton* ZamknijButton;

    // True while a download or a signature check of this window runs on its worker.
    bool downloading() const;
    // The limits of the next download (tests give short ones).
    void setLimits(const update::DownloadLimits& limits) { m_limits = limits; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override; // Escape cancels what runs, as "Anuluj" does

private:
    void FormShow();
    void ZamknijButtonClick();
    void AnulujButtonClick();
    // Each download and each check is a run; what a worker reports about an earlier run
    // (one the user cancelled) is not shown.
    void downloadStarted(int run, qint64 length);
    void downloadProgress(int run, qint64 received);
    void downloadFinished(int run, update::DownloadResult result);
    void checkProgress(int run, int permille);
    void checkFinished(int run, update::SignatureResult result);

    std::function<void()> m_setMustClose;
    std::unique_ptr<update::Worker> m_worker;
    update::DownloadLimits m_limits;
    QString m_target;
    int m_run = 0;
    bool m_downloaded = false;
};
