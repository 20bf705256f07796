#include "ui/UpdateDialog.h"

#include "platform/DesktopOpener.h"
#include "platform/FileOps.h"
#include "program/DataFolder.h"
#include "program/Desktop.h"
#include "update/Signature.h"
#include "update/Worker.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include <climits>

namespace {
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(x, y, w, 17);
    return label;
}
} // namespace

TFAktualizacja::TFAktualizacja(std::function<void()> setMustClose, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_setMustClose(std::move(setMustClose))
{
    setObjectName("TFAktualizacja");
    setWindowTitle("Aktualizacja");
    setAccessibleName("Aktualizacja");
    setFixedSize(360, 170);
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
    StatusLabel = addLabel(this, "StatusLabel", "Status", 16, 112, 328);
    ZamknijButton = new QPushButton("Zamknij", this);
    ZamknijButton->setObjectName("ZamknijButton");
    ZamknijButton->setGeometry(360 - 16 - 90, 170 - 12 - 28, 90, 28);
    ZamknijButton->setEnabled(false);
    connect(ZamknijButton, &QPushButton::clicked, this, &TFAktualizacja::ZamknijButtonClick);
}

TFAktualizacja::~TFAktualizacja() = default;

bool TFAktualizacja::downloading() const { return m_worker && m_worker->running(); }

void TFAktualizacja::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFAktualizacja::reject()
{
    if (!ZamknijButton->isEnabled())
        return;
    QDialog::reject();
}

void TFAktualizacja::FormShow()
{
    ZamknijButton->setEnabled(false);
    ZamknijButton->setText("Zamknij");
    m_downloaded = false;
    Postep->setRange(0, 100);
    Postep->setValue(0);
    StatusLabel->setText("Status");
    repaint();

    m_target = dataFolder().file(update::kPobranyPakiet);
    const QString serwer = settingOrShippedDefault(kUpdateServerTag);
    const QString target = m_target;
    // A window shown again waits for the worker of its last showing, which has ended.
    m_worker = std::make_unique<update::Worker>();
    m_worker->start([this, serwer, target](const std::atomic_bool& cancel) {
        update::PostepPobierania postep;
        postep.start = [this](qint64 length) {
            QMetaObject::invokeMethod(this, [this, length] { downloadStarted(length); }, Qt::QueuedConnection);
        };
        postep.progress = [this](qint64 received) {
            QMetaObject::invokeMethod(this, [this, received] { downloadProgress(received); }, Qt::QueuedConnection);
        };
        const update::WynikPobierania wynik = update::pobierzPakiet(serwer, target, postep, &cancel);
        QMetaObject::invokeMethod(this, [this, wynik] { downloadFinished(wynik); }, Qt::QueuedConnection);
    });
}

void TFAktualizacja::downloadStarted(qint64 length)
{
    // The bar counts in kilobytes when the package is too large for an int.
    const int max = length > INT_MAX ? int(length / 1024) : int(length);
    Postep->setProperty("bytesPerStep", length > INT_MAX ? 1024 : 1);
    Postep->setRange(0, max);
    Postep->setValue(0);
    StatusLabel->setText("Pobieranie nowej wersji programu");
}

void TFAktualizacja::downloadProgress(qint64 received)
{
    const int step = qMax(1, Postep->property("bytesPerStep").toInt());
    Postep->setValue(int(qMin<qint64>(received / step, Postep->maximum())));
}

void TFAktualizacja::downloadFinished(update::WynikPobierania wynik)
{
    switch (wynik) {
    case update::WynikPobierania::Pobrano:
        m_downloaded = true;
        ZamknijButton->setText("Uruchom");
        StatusLabel->setText("Pobieranie nowej wersji programu");
        break;
    case update::WynikPobierania::BladPolaczenia:
        StatusLabel->setText("Błąd połączenia...");
        break;
    case update::WynikPobierania::BladCzytania:
        StatusLabel->setText("Błąd podczas próby czytania pliku...");
        break;
    case update::WynikPobierania::BladZapisu:
        StatusLabel->setText("Błąd zapisu do pliku");
        break;
    }
    ZamknijButton->setEnabled(true);
}

void TFAktualizacja::ZamknijButtonClick()
{
    if (!m_downloaded) {
        accept();
        return;
    }
    const QString signature = m_target + update::kRozszerzeniePodpisu;
    const update::WynikPodpisu wynik = update::sprawdzPodpis(
        m_target, signature, settingOrShippedDefault(kUpdateKeyTag));
    if (wynik != update::WynikPodpisu::Poprawny) {
        // A package that is not the publisher's is never kept where it could be started.
        platform::deleteFile(m_target);
        platform::deleteFile(signature);
        m_downloaded = false;
        ZamknijButton->setText("Zamknij");
        StatusLabel->setText(update::strFunOpisBleduPodpisu(wynik));
        return;
    }
    // The package installer takes over; the program closes so that it can be replaced.
    if (!platform::desktopOpener().open(QUrl::fromLocalFile(m_target))) {
        StatusLabel->setText("Nie można uruchomić instalatora pakietów.");
        return;
    }
    m_setMustClose();
    accept();
}
