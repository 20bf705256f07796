// telmora-cli: the certificate file from scripts, on the program's own library and
// without a display.
#include "editors/DocumentSchema.h"
#include "platform/FileOps.h"
#include "platform/LineFile.h"
#include "platform/Messages.h"
#include "platform/TextCodec.h"
#include "records/FileCheck.h"
#include "records/RecordFile.h"
#include "records/StudentList.h"
#include "program/DataFolder.h"
#include "program/Settings.h"
#include "printing/ClassPrint.h"
#include "printing/MarginPresets.h"
#include "printing/PrintJob.h"
#include "rendering/RenderOptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

// Exit statuses: 0 done (check: clean), 1 check found faults, 2 the file cannot be read,
// 64 the command line is wrong.
constexpr int kClean = 0;
constexpr int kFindings = 1;
constexpr int kUnreadable = 2;
constexpr int kUsage = 64;
constexpr int kFailed = 3;

const char kHelp[] =
    "Użycie:\n"
    "  telmora-cli list PLIK\n"
    "      uczniowie pliku świadectw w kolejności listy programu, po jednym w wierszu\n"
    "  telmora-cli check PLIK\n"
    "      sprawdza cały plik i wypisuje, u którego ucznia jest coś uszkodzonego\n"
    "      lub czego wydruk nie przejdzie\n"
    "  telmora-cli pdf PLIK --document DOKUMENT [--student KLUCZ]... [--preset NAZWA]\n"
    "                [--data FOLDER] -o WYJSCIE.pdf\n"
    "      jeden plik PDF z dokumentem wybranych uczniów (lub wszystkich) w kolejności listy,\n"
    "      np. --document \"MEN-I/33/2 ukończenie szkoły\"; układ i ustawienia wydruku\n"
    "      z folderu danych użytkownika albo z FOLDER (Zelvor-Telmora)\n"
    "  telmora-cli --help\n"
    "\n"
    "Kod wyjścia: 0 gotowe (check: bez uwag), 1 check znalazł błędy,\n"
    "2 pliku nie można odczytać, 3 nie powstał (poprawny) plik PDF, 64 błędne wywołanie.\n";

void out(const QString& text) { std::fputs((text + '\n').toUtf8().constData(), stdout); }
void err(const QString& text) { std::fputs((text + '\n').toUtf8().constData(), stderr); }

// What the library would show in a message box goes to standard error. An error among it
// (a formatting file that cannot be read, say) means pages without what it left out, so
// such an export must not end as a success.
class CliMessages : public platform::Messages {
public:
    int errors = 0;
    platform::Answer show(const QString& text, const QString& caption, platform::Icon icon,
                          platform::Buttons buttons) override
    {
        errors += icon == platform::Icon::Error;
        err(caption + ": " + text);
        return platform::defaultAnswer(buttons);
    }
    bool inputBox(const QString&, const QString&, QString&) override { return false; }
    QString openFileName(const platform::FileDialogOptions&) override { return {}; }
    QString saveFileName(const platform::FileDialogOptions&) override { return {}; }
};
CliMessages g_messages;

int unreadable(const QString& path, int error)
{
    err(QStringLiteral("Nie można odczytać pliku %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
    return kUnreadable;
}

int usage(const QString& why)
{
    err(why);
    std::fputs(kHelp, stderr);
    return kUsage;
}

int list(const QString& path)
{
    if (platform::dirExists(path))
        return unreadable(path, EISDIR);
    platform::LineReader in;
    if (!in.open(path))
        return unreadable(path, in.error());
    // The same headers and the same order as the program's tree.
    QList<QByteArray> keys;
    QByteArray line;
    while (in.readLine(line))
        if (line.contains("<DANE SWIADECTW DLA:"))
            keys.append(headerKey(line));
    StudentList::vFunSortujListeUczniow(keys);
    for (const QByteArray& key : keys)
        out(platform::fromCp1250(key));
    return kClean;
}

int check(const QString& path)
{
    const CheckReport report = checkCertificateFile(path);
    if (!report.readable)
        return unreadable(path, report.error);
    for (const CheckFinding& f : report.findings) {
        const QString who = f.student.isEmpty() ? QStringLiteral("(poza rekordem)") : platform::fromCp1250(f.student);
        out(QStringLiteral("%1: wiersz %2: %3").arg(who).arg(f.line).arg(f.text));
    }
    err(QStringLiteral("Uczniów: %1, uwag: %2").arg(report.students).arg(report.findings.size()));
    return report.findings.isEmpty() ? kClean : kFindings;
}

// Margin values for the export: the named preset, else the one last chosen in the print
// dialog, else the first of the file, else the shipped mapping of the whole sheet.
std::optional<std::array<int, 8>> exportPreset(const QString& name)
{
    QStringList names;
    const bool haveFile = platform::fileExists(presetsFile());
    if (haveFile && !bFunWczytajListeUstawienMarginesow(names))
        return std::nullopt;
    QString chosen = name;
    if (chosen.isEmpty()) {
        chosen = strFunWczytajDanaZPlikuUstawien(kUstawienieMarginesy);
        if (!names.contains(chosen))
            chosen = names.value(0);
    }
    if (chosen.isEmpty() && name.isEmpty())
        return std::array<int, 8>{5, 205, 0, 297, 5, 205, 0, 297};
    if (!names.contains(chosen)) {
        err(QStringLiteral("Nie ma ustawień wydruku \"%1\" w pliku %2").arg(chosen, presetsFile()));
        return std::nullopt;
    }
    PresetValues values;
    if (!bFunWczytajWybraneMarginesy("<" + chosen + ">", values))
        return std::nullopt;
    return presetForPrinting(chosen, values);
}

int pdf(QStringList args)
{
    QString file, document, preset, output;
    QList<QByteArray> students;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        const bool option = a.startsWith('-');
        if (option && args.isEmpty())
            return usage(QStringLiteral("Brak wartości po %1").arg(a));
        if (a == "--document") {
            document = args.takeFirst();
        } else if (a == "--preset") {
            preset = args.takeFirst();
        } else if (a == "-o") {
            output = args.takeFirst();
        } else if (a == "--student") {
            students.append(platform::toCp1250(args.takeFirst()));
        } else if (a == "--data") {
            // The data folder is "Zelvor-Telmora" under the data root.
            const QFileInfo data(args.takeFirst());
            if (data.fileName() != QLatin1String("Zelvor-Telmora") || !data.isDir())
                return usage(QStringLiteral("--data wymaga folderu danych programu (Zelvor-Telmora)."));
            qputenv("XDG_DATA_HOME", data.absolutePath().toLocal8Bit());
        } else if (option || !file.isEmpty()) {
            return usage(QStringLiteral("Błędny argument polecenia pdf: %1").arg(a));
        } else {
            file = a;
        }
    }
    if (file.isEmpty() || document.isEmpty() || output.isEmpty())
        return usage(QStringLiteral("Polecenie pdf wymaga pliku, --document i -o."));
    const int entry = DocumentTable::indexOfTreeTitle(document);
    if (entry < 0)
        return usage(QStringLiteral("Nieznany dokument: %1").arg(document));
    if (platform::dirExists(file))
        return unreadable(file, EISDIR);
    QList<QByteArray> keys;
    if (!bFunKluczeWKolejnosciListy(file, keys))
        return unreadable(file, errno);
    if (!students.isEmpty()) {
        // The chosen students, in the list's order; a key is matched with ASCII letters folded.
        QList<QByteArray> chosen;
        for (const QByteArray& key : keys)
            for (const QByteArray& s : students)
                if (key.toUpper() == s.toUpper() && !chosen.contains(key))
                    chosen.append(key);
        for (const QByteArray& s : students) {
            bool found = false;
            for (const QByteArray& key : chosen)
                found = found || key.toUpper() == s.toUpper();
            if (!found) {
                err(QStringLiteral("Nie ma ucznia %1 w pliku %2").arg(platform::fromCp1250(s), file));
                return kUsage;
            }
        }
        keys = chosen;
    }
    // The data folder made and completed as the program's start-up does: without its
    // formatting files every page would come out blank.
    if (!bFunUtworzGlownyKatalog() || !bFunSprawdzPlikiKatalogi())
        return kFailed;
    const std::optional<std::array<int, 8>> mm = exportPreset(preset);
    if (!mm)
        return kFailed;
    RenderOptions options;
    options.WykreskujPuste = strFunWczytajDanaZPlikuUstawien(kUstawienieWykreskujPuste) != "FALSE";
    options.PrintNoDots = strFunWczytajDanaZPlikuUstawien(kUstawienieDrukujKropki) == "FALSE";
    PdfDevice device(output);
    ClassDocuments documents(file, keys, entry, options);
    const bool terminal = isatty(fileno(stderr));
    const PrintProgress progress = [&](int done, int, const QString& student) {
        if (terminal)
            std::fprintf(stderr, "\r%d/%lld %s\033[K", done + 1, (long long)keys.size(), student.toUtf8().constData());
        return g_messages.errors == 0;
    };
    const PrintOutcome result = printDocuments(device, documents, *mm, true, progress);
    if (terminal)
        std::fputs("\n", stderr);
    if (g_messages.errors > 0) {
        // An error during the last student comes after the file was written.
        if (result.complete)
            QFile::remove(output);
        err(QStringLiteral("Plik PDF nie został zapisany: wystąpiły błędy (powyżej)."));
        return kFailed;
    }
    if (!result.complete)
        return kFailed;
    err(QStringLiteral("Zapisano %1: uczniów %2").arg(output).arg(result.sent));
    return kClean;
}

} // namespace

int main(int argc, char** argv)
{
    // Pages need fonts, and fonts a GUI application; "pdf" runs without a display.
    const bool pages = argc > 1 && std::strcmp(argv[1], "pdf") == 0;
    if (pages && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app(pages ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    platform::setMessages(&g_messages);
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty())
        return usage(QStringLiteral("Brak polecenia."));
    const QString command = args.takeFirst();
    if (command == "--help" || command == "-h") {
        std::fputs(kHelp, stdout);
        return kClean;
    }
    if (command == "list" || command == "check") {
        if (args.size() != 1)
            return usage(QStringLiteral("Polecenie %1 wymaga jednego pliku.").arg(command));
        return command == "list" ? list(args.first()) : check(args.first());
    }
    if (command == "pdf")
        return pdf(args);
    return usage(QStringLiteral("Nieznane polecenie: %1").arg(command));
}
