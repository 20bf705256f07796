#include "program/Desktop.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"
#include "program/Settings.h"

#include "platform/DesktopOpener.h"
#include "platform/FileAssociation.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace {
QString shippedSetting(const QString& tag)
{
    return readSettingFrom(strFunSciezkaProgramu() + "/ustawienia.set", tag);
}
} // namespace

QString settingOrShippedDefault(const QString& tag)
{
    const QString value = strFunWczytajDanaZPlikuUstawien(tag).trimmed();
    return value.isEmpty() ? shippedSetting(tag).trimmed() : value;
}

void setUpFileAssociation()
{
    if (fileAssociationDoneSetting())
        return;
    const QString executable = QCoreApplication::applicationFilePath();
    const platform::AssociationResult result =
        platform::registerFileAssociation(platform::localAppDataDir(), strFunSciezkaProgramu() + "/skojarzenie", executable);
    // An installation without the files has nothing to register; the next start tries again.
    if (result == platform::AssociationResult::FilesMissing)
        return;
    if (result == platform::AssociationResult::NotWritable) {
        const QString text = QStringLiteral("Program został uruchomiony bez uprawnień administratora.\n"
                                            "Brak możliwości ustawiena skojarzenia plików z programem.");
        reportFailure(text, QString());
        return;
    }
    saveFileAssociationDoneSetting();
}

void openManual(const QString& page)
{
    const QString path = strFunSciezkaProgramu() + "/" + page;
    // Help that does nothing leaves the user guessing: say so, and where the manual lies.
    QString problem;
    if (!QFileInfo(path).isFile())
        problem = QStringLiteral("Nie znaleziono pliku instrukcji obsługi:\n") + path;
    else if (!platform::desktopOpener().open(QUrl::fromLocalFile(path)))
        problem = QStringLiteral("Nie można otworzyć instrukcji obsługi: brak programu do przeglądania stron.\n"
                                 "Instrukcja jest w pliku:\n")
                  + path + QStringLiteral("\nMożna go otworzyć w dowolnej przeglądarce internetowej.");
    if (problem.isEmpty())
        return;
    vFunZapiszLog(problem);
    platform::messages().warning(problem, QStringLiteral("Pomoc"));
}


void openContactPage()
{
    const QUrl url(settingOrShippedDefault(kContactPageTag));
    // Only a web address is handed on, so the setting cannot start a program or open a file.
    if (url.isValid() && (url.scheme() == "https" || url.scheme() == "http"))
        platform::desktopOpener().open(url);
}
