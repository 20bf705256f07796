#pragma once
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
// and a button that closes it or, after a download, checks and starts the new package.
// The download runs on a worker thread; only this window's own slots touch its controls.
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
    QPushButton* ZamknijButton;

    bool downloading() const;

public slots:
    void FormShow();
    void ZamknijButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override; // Escape does not close the window while it downloads

private:
    void downloadStarted(qint64 length);
    void downloadProgress(qint64 received);
    void downloadFinished(update::WynikPobierania wynik);

    std::function<void()> m_setMustClose;
    std::unique_ptr<update::Worker> m_worker;
    QString m_target;
    bool m_downloaded = false;
};
