#include "program/Desktop.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"
#include "program/Settings.h"

#include "platform/DesktopOpener.h"
#include "platform/FileAssociation.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QUrl>

namespace {
QString shippedSetting(const QString& tag)
{
    return strFunWczytajDanaZPliku(strFunSciezkaProgramu() + "/ustawienia.set", tag);
}
} // namespace

QString strFunWczytajUstawienieLubDomyslne(const QString& tag)
{
    const QString value = strFunWczytajDanaZPlikuUstawien(tag).trimmed();
    return value.isEmpty() ? shippedSetting(tag).trimmed() : value;
}

void vFunUstawSkojarzeniePlikow()
{
    if (fileAssociationDoneSetting())
        return;
    const QString executable = QCoreApplication::applicationFilePath();
    const platform::Skojarzenie wynik =
        platform::registerFileAssociation(platform::localAppDataDir(), strFunSciezkaProgramu() + "/skojarzenie", executable);
    // An installation without the files has nothing to register; the next start tries again.
    if (wynik == platform::Skojarzenie::BrakPlikow)
        return;
    if (wynik == platform::Skojarzenie::BrakZapisu) {
        const QString text = QStringLiteral("Program został uruchomiony bez uprawnień administratora.\n"
                                            "Brak możliwości ustawiena skojarzenia plików z programem.");
        reportFailure(text, QString());
        return;
    }
    saveFileAssociationDoneSetting();
}

void vFunOtworzPomoc(const QString& page)
{
    platform::desktopOpener().open(QUrl::fromLocalFile(strFunSciezkaProgramu() + "/" + page));
}

void vFunOtworzStroneKontaktu()
{
    const QUrl url(strFunWczytajUstawienieLubDomyslne(kUstawienieStronaKontaktu));
    // Only a web address is handed on, so the setting cannot start a program or open a file.
    if (url.isValid() && (url.scheme() == "https" || url.scheme() == "http"))
        platform::desktopOpener().open(url);
}
