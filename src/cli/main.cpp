// telmora-cli: the certificate file from scripts, on the program's own library and
// without a display.
#include "editors/DocumentSchema.h"
#include "platform/FileOps.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"
#include "records/FileCheck.h"
#include "records/RecordFile.h"
#include "records/StudentList.h"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Exit statuses: 0 done (check: clean), 1 check found faults, 2 the file cannot be read,
// 64 the command line is wrong.
constexpr int kClean = 0;
constexpr int kFindings = 1;
constexpr int kUnreadable = 2;
constexpr int kUsage = 64;

const char kHelp[] =
    "Użycie:\n"
    "  telmora-cli list PLIK\n"
    "      uczniowie pliku świadectw w kolejności listy programu, po jednym w wierszu\n"
    "  telmora-cli check PLIK\n"
    "      sprawdza cały plik i wypisuje, u którego ucznia jest coś uszkodzonego\n"
    "      lub czego wydruk nie przejdzie\n"
    "  telmora-cli --help\n"
    "\n"
    "Kod wyjścia: 0 gotowe (check: bez uwag), 1 check znalazł błędy,\n"
    "2 pliku nie można odczytać, 64 błędne wywołanie.\n";

void out(const QString& text) { std::fputs((text + '\n').toUtf8().constData(), stdout); }
void err(const QString& text) { std::fputs((text + '\n').toUtf8().constData(), stderr); }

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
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
    return usage(QStringLiteral("Nieznane polecenie: %1").arg(command));
}
