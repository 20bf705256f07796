/*
 * Takes the update window through two stages, a download and a signature check, each on a worker
 * thread. Showing the window starts the download; its end enables ZamknijButton, and after a good
 * download a click on it starts the check, which on success hands the package to the installer.
 * The workers touch no control: they post queued calls to the window's thread, each carrying the
 * number of its run. Starting a stage or cancelling raises m_run, so a report with an older number
 * is dropped.
 */
#include "ui/UpdateDialog.h"

#include "platform/DesktopOpener.h"
#include "platform/FileOps.h"
#include "program/DataFolder.h"
#include "program/Desktop.h"
#include "update/Worker.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <climits>

namespace {
constexpr int kWidth = 360;
constexpr int kHeight = 190;

// The parent owns the label and deletes it with the window, so the pointers kept in the window
// need no delete.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h = 17)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(x, y, w, h);
    return label;
}
} // namespace

// CustomizeWindowHint with just the title hint asks for a title bar without a close button, which
// leaves the two buttons and Escape as the ways out.
TFAktualizacja::TFAktualizacja(std::function<void()> setMustClose, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_setMustClose(std::move(setMustClose))
{
    setObjectName("TFAktualizacja");
    setWindowTitle("Aktualizacja");
    setAccessibleName("Aktualizacja");
    setFixedSize(kWidth, kHeight);
    Label1 = addLabel(this, "Label1", "Aktualna wersja:", 16, 16, 130);
    AWersjaLabel = addLabel(this, "AWersjaLabel", "1.0.0", 150, 16, 190);
    Label2 = addLabel(this, "Label2", "Nowa wersja:", 16, 38, 130);
    NWersjaLabel = addLabel(this, "NWersjaLabel", "2.0.0", 150, 38, 190);
    Label3 = addLabel(this, "Label3", "Postęp pobierania:", 16, 66, 200);
    Postep = new QProgressBar(this);
    Postep->setObjectName("Postep");
    Postep->setAccessibleName("Postęp pobierania");
    Postep->setGeometry(16, 86, 328, 20);
    Postep->setRange(0, 100);
    Postep->setValue(0);
    // Two lines: the reasons a download was given up are longer than one.
    StatusLabel = addLabel(this, "StatusLabel", "Status", 16, 110, 328, 34);
    StatusLabel->setWordWrap(true);
    StatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AnulujButton = new QPushButton("Anuluj", this);
    AnulujButton->setObjectName("AnulujButton");
    // Both buttons are placed from the right and bottom edges: this one at x = 360 - 16 - 90 - 8 -
    // 90 = 156, the other at 254, both at y = 150, with 8 pixels between them.
    AnulujButton->setGeometry(kWidth - 16 - 90 - 8 - 90, kHeight - 12 - 28, 90, 28);
    ZamknijButton = new QPushButton("Zamknij", this);
    ZamknijButton->setObjectName("ZamknijButton");
    ZamknijButton->setGeometry(kWidth - 16 - 90, kHeight - 12 - 28, 90, 28);
    ZamknijButton->setEnabled(false);
    // Enter never cancels a download by accident.
    AnulujButton->setAutoDefault(false);
    ZamknijButton->setDefault(true);
    connect(AnulujButton, &QPushButton::clicked, this, &TFAktualizacja::AnulujButtonClick);
    connect(ZamknijButton, &QPushButton::clicked, this, &TFAktualizacja::ZamknijButtonClick);
}

TFAktualizacja::~TFAktualizacja() = default;

// The pointer is null before the first showing, and it stays set after a run has ended, so the
// worker itself must be asked too.
bool TFAktualizacja::downloading() const { return m_worker && m_worker->running(); }

void TFAktualizacja::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// QDialog calls this for Escape. AnulujButtonClick ends with the qualified QDialog::reject(); an
// unqualified call there would come back here without end.
void TFAktualizacja::reject()
{
    AnulujButtonClick();
}

void TFAktualizacja::AnulujButtonClick()
{
    // The worker stops within a tenth of a second and removes what it wrote; the window does
    // not wait for it, and whatever it still reports belongs to a run nobody looks at.
    ++m_run;
    if (m_worker)
        m_worker->cancel();
    m_downloaded = false;
    QDialog::reject();
}

void TFAktualizacja::FormShow()
{
    // A window shown again still has the texts, bar and flag of its last showing, so all of them
    // are put back before the new download starts.
    ZamknijButton->setEnabled(false);
    ZamknijButton->setText("Zamknij");
    m_downloaded = false;
    Postep->setRange(0, 100);
    Postep->setValue(0);
    StatusLabel->setText("Status");
    repaint();

    m_target = dataFolder().file(update::kDownloadedPackage);
    // Server, target and limits are read here, on the window's thread, and captured by value. A
    // later setLimits therefore affects the next download, not the one that runs.
    const QString server = settingOrShippedDefault(kUpdateServerTag);
    const QString target = m_target;
    const update::DownloadLimits limits = m_limits;
    const int run = ++m_run;
    // A window shown again waits for the worker of its last showing, which has ended or
    // is ending after a cancel.
    m_worker = std::make_unique<update::Worker>();
    // This body runs on the worker thread. It uses `this` just as the receiver of queued calls;
    // the members are read when those calls run on the window's thread.
    m_worker->start([this, server, target, limits, run](const std::atomic_bool& cancel) {
        update::DownloadProgress progress;
        progress.start = [this, run](qint64 length) {
            QMetaObject::invokeMethod(this, [this, run, length] { downloadStarted(run, length); }, Qt::QueuedConnection);
        };
        progress.progress = [this, run](qint64 received) {
            QMetaObject::invokeMethod(this, [this, run, received] { downloadProgress(run, received); },
                                      Qt::QueuedConnection);
        };
        const update::DownloadResult result = update::downloadPackage(server, target, progress, &cancel, limits);
        // Queued calls to one receiver arrive in the order they were posted, so the result comes
        // after the progress reports of the same run.
        QMetaObject::invokeMethod(this, [this, run, result] { downloadFinished(run, result); }, Qt::QueuedConnection);
    });
}

void TFAktualizacja::downloadStarted(int run, qint64 length)
{
    if (run != m_run)
        return;
    // The bar counts in kilobytes when the package is too large for an int.
    const int max = length > INT_MAX ? int(length / 1024) : int(length);
    // The divisor is kept as a property for downloadProgress. A package of 3,221,225,472 bytes
    // exceeds INT_MAX, so the bar gets the maximum 3,145,728 and steps of 1024 bytes.
    Postep->setProperty("bytesPerStep", length > INT_MAX ? 1024 : 1);
    Postep->setRange(0, max);
    Postep->setValue(0);
    StatusLabel->setText("Pobieranie nowej wersji programu");
}

void TFAktualizacja::downloadProgress(int run, qint64 received)
{
    if (run != m_run)
        return;
    // A property that was never set reads as 0, and qMax turns that into 1 to avoid a division by
    // zero. The result is capped at the maximum because QProgressBar ignores a value outside its
    // range.
    const int step = qMax(1, Postep->property("bytesPerStep").toInt());
    Postep->setValue(int(qMin<qint64>(received / step, Postep->maximum())));
}

void TFAktualizacja::downloadFinished(int run, update::DownloadResult result)
{
    if (run != m_run)
        return;
    if (result == update::DownloadResult::Downloaded) {
        // This flag gives ZamknijButton its second meaning: the next click checks and starts the
        // package. After a failure it stays false and the click just closes the window.
        m_downloaded = true;
        ZamknijButton->setText("Uruchom");
        StatusLabel->setText("Pobieranie nowej wersji programu");
    } else {
        StatusLabel->setText(update::downloadStatusText(result, m_limits));
    }
    ZamknijButton->setEnabled(true);
}

void TFAktualizacja::ZamknijButtonClick()
{
    if (!m_downloaded) {
        // Closing without a package leaves the must-close flag alone, so the program goes on
        // running.
        accept();
        return;
    }
    // The check reads the whole package: on the worker, with the bar showing how far it got.
    ZamknijButton->setEnabled(false);
    StatusLabel->setText(u"Sprawdzanie podpisu pobranej wersji..."_qs);
    // The check reports in thousandths, whatever the size of the package, so the bar needs no
    // divisor here.
    Postep->setRange(0, 1000);
    Postep->setValue(0);
    const QString target = m_target;
    const QString key = settingOrShippedDefault(kUpdateKeyTag);
    const int run = ++m_run;
    m_worker = std::make_unique<update::Worker>();
    m_worker->start([this, target, key, run](const std::atomic_bool& cancel) {
        update::SignatureCheckSteps steps;
        steps.cancel = &cancel;
        // `last` lives in the closure between calls and starts at -1 so that a first value of 0 is
        // also sent. With 1 MB read of 4 MB the value is 250; pieces that don't change it post
        // nothing, which keeps a large package from flooding the event queue.
        steps.progress = [this, run, last = -1](qint64 done, qint64 total) mutable {
            const int permille = total > 0 ? int(done * 1000 / total) : 1000;
            if (permille == last)
                return;
            last = permille;
            QMetaObject::invokeMethod(this, [this, run, permille] { checkProgress(run, permille); },
                                      Qt::QueuedConnection);
        };
        const QString signature = target + update::kSignatureSuffix;
        // The cancel flag is read once more after this call, since it can be raised after the last
        // look inside the check, when the result is already Valid.
        const update::SignatureResult result = update::checkSignature(target, signature, key, steps);
        // A package that is not the publisher's, or one whose check was cancelled, is never
        // kept where it could be started.
        if (result != update::SignatureResult::Valid || cancel) {
            // Both files are deleted before the result is posted, because the texts of
            // signatureErrorText tell the user that the file was removed.
            platform::deleteFile(target);
            platform::deleteFile(signature);
        }
        QMetaObject::invokeMethod(this, [this, run, result] { checkFinished(run, result); }, Qt::QueuedConnection);
    });
}

void TFAktualizacja::checkProgress(int run, int permille)
{
    if (run == m_run)
        Postep->setValue(permille);
}

void TFAktualizacja::checkFinished(int run, update::SignatureResult result)
{
    if (run != m_run)
        return;
    ZamknijButton->setEnabled(true);
    if (result != update::SignatureResult::Valid) {
        // With the package deleted there is nothing left to start, so the button goes back to
        // closing the window.
        m_downloaded = false;
        ZamknijButton->setText("Zamknij");
        StatusLabel->setText(update::signatureErrorText(result));
        return;
    }
    // The package installer takes over; the program closes so that it can be replaced.
    if (!platform::desktopOpener().startInstaller(m_target)) {
        // m_downloaded stays true and the button still reads "Uruchom", so another click repeats
        // the check and the start.
        StatusLabel->setText("Nie można uruchomić instalatora pakietów.");
        return;
    }
    // The flag is set before accept() ends the dialog, so that it is already in place when the
    // main window is asked whether it must close.
    m_setMustClose();
    accept();
}
