// telmora-cli: the certificate file from scripts, on the program's own library and
// without a display.
#include "editors/DocumentSchema.h"
#include "platform/FileOps.h"
#include "platform/LineFile.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/TextCodec.h"
#include "records/FileCheck.h"
#include "records/CertificateFile.h"
#include "records/RecordFormat.h"
#include "records/StudentList.h"
#include "program/DataFolder.h"
#include "program/Provisioning.h"
#include "program/Settings.h"
#include "program/Version.h"
#include "printing/ClassPrint.h"
#include "printing/FitReport.h"
#include "printing/MarginPresets.h"
#include "printing/PrintJob.h"
#include "register/PrintRecording.h"
#include "register/PrintRegister.h"
#include "register/RegisterTable.h"
#include "rendering/RenderOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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
    "  telmora-cli check PLIK [--preset NAZWA] [--data FOLDER]\n"
    "      sprawdza cały plik i wypisuje, u którego ucznia jest coś uszkodzonego,\n"
    "      czego wydruk nie przejdzie, i każdy tekst, który nie zmieści się w swoim polu\n"
    "      (uczeń, dokument, pole, ile milimetrów brakuje)\n"
    "  telmora-cli pdf PLIK --document DOKUMENT [--student KLUCZ]... [--preset NAZWA]\n"
    "                [--entries-only] [--data FOLDER] [--force] -o WYJSCIE.pdf\n"
    "      jeden plik PDF z dokumentem wybranych uczniów (lub wszystkich) w kolejności listy,\n"
    "      np. --document \"MEN-I/33/2 ukończenie szkoły\"; układ i ustawienia wydruku\n"
    "      z folderu danych użytkownika albo z FOLDER (Zelvor-Telmora); uczniów, u których\n"
    "      check znajduje błędy, odmawia drukować (kod 1), a z --force ich pomija;\n"
    "      --entries-only: tylko wpisane dane (\"Drukuj tylko wpisy\"), na blankiety\n"
    "      z wydrukowanym całym formularzem\n"
    "  telmora-cli register PLIK [--from RRRR-MM-DD] [--to RRRR-MM-DD] [--csv WYJSCIE.csv]\n"
    "                [--data FOLDER]\n"
    "      wiersze rejestru wydruków dla pliku świadectw PLIK, od najnowszego; z --csv\n"
    "      zapisuje je do pliku CSV (UTF-8, \";\") zamiast wypisywać\n"
    "  telmora-cli --help\n"
    "  telmora-cli --version\n"
    "\n"
    "Kod wyjścia: 0 gotowe (check: bez uwag), 1 check znalazł błędy,\n"
    "2 pliku (lub rejestru) nie można odczytać, 3 nie powstał (poprawny) plik PDF lub CSV,\n"
    "64 błędne wywołanie.\n";

// Written whole: a NUL in a text from a damaged file must not cut the line short.
void write(const QString& text, std::FILE* to)
{
    const QByteArray bytes = (text + '\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}
void out(const QString& text) { write(text, stdout); }
void err(const QString& text) { write(text, stderr); }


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

// A file that is not a certificate file (a PDF, a workbook) is refused like one that cannot
// be read, before anything is read from it as records.
bool foreign(const QString& path)
{
    if (CertificateFile(path).kind() != CertificateFile::Kind::Other)
        return false;
    err(QStringLiteral("Plik %1 nie jest plikiem świadectw.").arg(path));
    return true;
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
    if (foreign(path))
        return kUnreadable;
    // The same headers and the same order as the program's tree.
    QList<QByteArray> keys;
    int error = 0;
    if (!CertificateFile(path).keys(keys, &error))
        return unreadable(path, error);
    for (int position = 0; position < keys.size(); ++position)
        if (keys[position].isEmpty())
            err(QStringLiteral("Uwaga: uczeń nr %1 w pliku ma nagłówek bez nazwiska i imienia "
                               "(plik urwany lub uszkodzony); więcej powie telmora-cli check.")
                    .arg(position + 1));
    StudentList::vFunSortujListeUczniow(keys);
    for (const QByteArray& key : keys)
        out(platform::fromCp1250(key));
    return kClean;
}


// Margin values for the export: the named preset, else the one last chosen in the print
// dialog, else the first of the file, else the shipped mapping of the whole sheet.
std::optional<std::array<int, 8>> exportPreset(const QString& name, QString& used)
{
    QStringList names;
    const bool haveFile = platform::fileExists(presetsFile());
    if (haveFile && !bFunWczytajListeUstawienMarginesow(names))
        return std::nullopt;
    QString chosen = name;
    if (chosen.isEmpty()) {
        chosen = lastMarginPresetSetting();
        if (!names.contains(chosen))
            chosen = names.value(0);
    }
    used = chosen;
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

// The print options as the program reads them at start.
RenderOptions printOptions()
{
    RenderOptions options;
    options.WykreskujPuste = crossOutEmptyFieldsSetting();
    options.PrintNoDots = printWithoutDotsSetting();
    return options;
}

// One line per text that its page would not hold: the student, the document, the field,
// what is wrong (how many millimetres are missing) and the text.
QString fitLine(const ClassStudent& student, int entry, const FitProblem& problem, const std::array<int, 8>& mm)
{
    const DocumentSchema& schema = DocumentTable::schema(entry);
    const QString form = QString::fromLatin1(schema.formName);
    QString text = problem.text;
    text.replace('\n', " / ");
    return QStringLiteral("%1: %2: %3: %4: \"%5\"")
        .arg(recordName(student.key, student.position), schema.treeTitle, fitFieldName(form, problem.control),
             fitProblemText(problem, paperMmPerUnit(mm, problem.page)), text);
}

// The texts of the students' documents that would not print whole, every document of
// every student in the list's order; what prints them is given each line.
int reportFit(const QString& file, const QList<ClassStudent>& students, const QList<int>& entries,
              const RenderOptions& options, const std::array<int, 8>& mm, void (*print)(const QString&))
{
    int findings = 0;
    for (int entry : entries) {
        for (const StudentFit& s : classFitProblems(file, students, entry, options)) {
            for (const FitProblem& p : s.problems) {
                print(fitLine(s.student, entry, p, mm));
                ++findings;
            }
        }
    }
    return findings;
}

int check(const QString& path, const QString& preset)
{
    if (!platform::dirExists(path) && foreign(path))
        return kUnreadable;
    const CheckReport report = checkCertificateFile(path);
    if (!report.readable)
        return unreadable(path, report.error);
    QSet<int> damaged;
    for (const CheckFinding& f : report.findings) {
        const QString who = f.record < 0 && f.student.isEmpty() ? QStringLiteral("(poza rekordem)")
                                                                : recordName(f.student, f.record);
        out(QStringLiteral("%1: wiersz %2: %3").arg(who).arg(f.line).arg(f.text));
        damaged.insert(f.record);
    }
    // Then what would be cut on paper, with the layouts and the preset a print would use;
    // a damaged record is named above already.
    if (!makeDataFolder() || !bFunSprawdzPlikiKatalogi())
        return kFailed;
    QString presetUsed;
    const std::optional<std::array<int, 8>> mm = exportPreset(preset, presetUsed);
    if (!mm)
        return kFailed;
    QList<ClassStudent> students;
    int error = 0;
    if (!readClassInTreeOrder(path, students, &error))
        return unreadable(path, error);
    students.removeIf([&](const ClassStudent& s) { return damaged.contains(s.position); });
    QList<int> entries;
    for (int entry = 0; entry < DocumentTable::Count; ++entry)
        entries.append(entry);
    const int cut = reportFit(path, students, entries, printOptions(), *mm, out);
    const qsizetype findings = report.findings.size() + cut;
    err(QStringLiteral("Uczniów: %1, uwag: %2").arg(report.students).arg(findings));
    return findings == 0 ? kClean : kFindings;
}

// What "pdf" was asked for.
struct PdfRequest {
    QString file, document, preset, output;
    QList<QByteArray> students;
    bool force = false; // skip the records that check flags instead of refusing the export
    bool entriesOnly = false;
};

// The check's verdict decides the export: a record with a finding is not printed. Without
// force the export is refused (exit status as check's) naming them; with force they are
// named and left out. False when nothing is left to print or the export is refused.
bool leaveOutFlagged(const QString& file, const CheckReport& report, QList<ClassStudent>& chosen, bool force)
{
    QHash<int, QList<const CheckFinding*>> flagged;
    for (const CheckFinding& f : report.findings)
        if (f.record >= 0)
            flagged[f.record].append(&f);
    QList<ClassStudent> kept;
    int left = 0;
    for (const ClassStudent& s : chosen) {
        const auto it = flagged.constFind(s.position);
        if (it == flagged.cend()) {
            kept.append(s);
            continue;
        }
        ++left;
        for (const CheckFinding* f : *it)
            err(QStringLiteral("%1: wiersz %2: %3").arg(recordName(s.key, s.position)).arg(f->line).arg(f->text));
    }
    if (left == 0)
        return true;
    if (!force) {
        err(QStringLiteral("Nie wydrukowano niczego: uszkodzone zapisy uczniów w pliku %1: %2 (powyżej). "
                           "Popraw je w programie albo pomiń je opcją --force.")
                .arg(file)
                .arg(left));
        return false;
    }
    err(QStringLiteral("Pominięto uszkodzone zapisy uczniów: %1 (powyżej).").arg(left));
    chosen = kept;
    if (chosen.isEmpty()) {
        err(QStringLiteral("Nie zostało nic do wydrukowania."));
        return false;
    }
    return true;
}

int pdf(const PdfRequest& request)
{
    const QString& file = request.file;
    const QString& document = request.document;
    const QString& preset = request.preset;
    const QString& output = request.output;
    const QList<QByteArray>& students = request.students;
    if (file.isEmpty() || document.isEmpty() || output.isEmpty())
        return usage(QStringLiteral("Polecenie pdf wymaga pliku, --document i -o."));
    const int entry = DocumentTable::indexOfTreeTitle(document);
    if (entry < 0)
        return usage(QStringLiteral("Nieznany dokument: %1").arg(document));
    if (platform::dirExists(file))
        return unreadable(file, EISDIR);
    if (foreign(file))
        return kUnreadable;
    QList<ClassStudent> chosen;
    int error = 0;
    if (!readClassInTreeOrder(file, chosen, &error))
        return unreadable(file, error);
    if (!students.isEmpty()) {
        // The chosen students, in the list's order: every record of a chosen key (a key is
        // matched with ASCII letters folded).
        QSet<QByteArray> wanted;
        for (const QByteArray& s : students)
            wanted.insert(platform::upperAscii(s));
        QSet<QByteArray> found;
        QList<ClassStudent> named;
        for (const ClassStudent& student : chosen) {
            const QByteArray key = platform::upperAscii(student.key);
            if (wanted.contains(key)) {
                named.append(student);
                found.insert(key);
            }
        }
        for (const QByteArray& s : students) {
            if (!found.contains(platform::upperAscii(s))) {
                err(QStringLiteral("Nie ma ucznia %1 w pliku %2").arg(platform::fromCp1250(s), file));
                return kUsage;
            }
        }
        chosen = named;
    }
    // One reading decides both commands: what check flags is not printed.
    const CheckReport report = checkCertificateFile(file);
    if (!report.readable)
        return unreadable(file, report.error);
    if (!leaveOutFlagged(file, report, chosen, request.force))
        return kFindings;
    const QString repeated = repeatedStudentsText(chosen);
    if (!repeated.isEmpty())
        err("Uwaga: " + repeated);
    // The data folder made and completed as the program's start-up does: without its
    // formatting files every page would come out blank.
    if (!makeDataFolder() || !bFunSprawdzPlikiKatalogi())
        return kFailed;
    QString presetUsed;
    const std::optional<std::array<int, 8>> mm = exportPreset(preset, presetUsed);
    if (!mm)
        return kFailed;
    RenderOptions options = printOptions();
    options.EntriesOnly = request.entriesOnly;
    // Texts that will be cut are printed all the same, and named.
    reportFit(file, chosen, {entry}, options, *mm, [](const QString& line) { err("Uwaga: " + line); });
    PdfDevice device(output);
    ClassDocuments documents(file, chosen, entry, options);
    const bool terminal = platform::standardErrorIsTerminal();
    const PrintProgress progress = [&](int done, int, const QString& student) {
        if (terminal)
            std::fprintf(stderr, "\r%d/%lld %s\033[K", done + 1, (long long)chosen.size(), student.toUtf8().constData());
        return g_messages.errors == 0;
    };
    PrintOutcome result = printDocuments(device, documents, *mm, true, progress);
    if (terminal)
        std::fputs("\n", stderr);
    // The register holds what the file holds: a file removed for its errors was not sent.
    PrintOutcome recorded = result;
    if (g_messages.errors > 0) {
        recorded.documents.fill(DocumentSent::Nothing);
        recorded.complete = recorded.cancelled = false;
        recorded.failure = QStringLiteral("Plik PDF nie został zapisany: wystąpiły błędy.");
    }
    PrintedJob job;
    job.certificateFile = file;
    job.document = document;
    job.pages = documents.pageCount();
    job.toPdf = true;
    job.target = QFileInfo(output).absoluteFilePath();
    job.preset = presetUsed;
    QList<PrintedStudent> printed;
    for (const ClassStudent& s : chosen)
        printed.append({platform::fromCp1250(s.key), s.position});
    const QString unrecorded = recordPrint(PrintRegister::ofDataFolder(), job, printed, recorded);
    if (!unrecorded.isEmpty())
        err(unrecorded);
    if (g_messages.errors > 0) {
        // An error during the last student comes after the file was written.
        if (result.complete)
            platform::deleteFile(output);
        err(QStringLiteral("Plik PDF nie został zapisany: wystąpiły błędy (powyżej)."));
        return kFailed;
    }
    if (!result.complete)
        return kFailed;
    err(QStringLiteral("Zapisano %1: uczniów %2").arg(output).arg(result.sent));
    return kClean;
}

// The data folder is "Zelvor-Telmora" under the data root; it stands for the user's own
// from here on. False when the option names no such folder.
bool useDataOption(const QString& given)
{
    const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(given));
    if (folder.section('/', -1) != QLatin1String("Zelvor-Telmora") || !platform::dirExists(folder))
        return false;
    useDataFolder(DataFolder(folder));
    return true;
}

// What "register" was asked for.
struct RegisterRequest {
    QString file, from, to, csv;
};

// The register's lines of one certificate file, newest first, through the window's query
// and columns: printed tab-separated, or written as the window's CSV.
int listRegister(const RegisterRequest& request)
{
    RegisterFilter filter;
    filter.certificateFile = registerFilePath(request.file);
    for (auto [text, date] : {std::pair{&request.from, &filter.from}, std::pair{&request.to, &filter.to}}) {
        if (text->isEmpty())
            continue;
        *date = QDate::fromString(*text, QStringLiteral("yyyy-MM-dd"));
        if (!date->isValid())
            return usage(QStringLiteral("Błędna data: %1 (wymagana RRRR-MM-DD)").arg(*text));
    }
    const PrintRegister reg = PrintRegister::ofDataFolder();
    QList<RegisterLine> lines;
    int error = 0;
    if (!reg.read(lines, &error))
        return unreadable(reg.path(), error);
    const QList<const RegisterLine*> shown = queryRegister(lines, filter);
    if (!request.csv.isEmpty()) {
        if (!writeRegisterCsv(request.csv, shown, &error)) {
            err(QStringLiteral("Nie można zapisać pliku %1: %2")
                    .arg(request.csv, QString::fromLocal8Bit(std::strerror(error))));
            return kFailed;
        }
        err(QStringLiteral("Zapisano %1: wierszy %2").arg(request.csv).arg(shown.size()));
        return kClean;
    }
    QStringList header;
    for (const RegisterColumn& c : registerColumns())
        header << c.title;
    out(header.join('\t'));
    for (const RegisterLine* line : shown) {
        QStringList cells;
        for (const RegisterColumn& c : registerColumns())
            cells << c.text(*line).replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
        out(cells.join('\t'));
    }
    return kClean;
}

// The command line as QCommandLineParser reads it; the messages are the tool's own.
int run(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption document(QStringLiteral("document"), {}, QStringLiteral("DOKUMENT"));
    const QCommandLineOption student(QStringLiteral("student"), {}, QStringLiteral("KLUCZ"));
    const QCommandLineOption preset(QStringLiteral("preset"), {}, QStringLiteral("NAZWA"));
    const QCommandLineOption data(QStringLiteral("data"), {}, QStringLiteral("FOLDER"));
    const QCommandLineOption output(QStringLiteral("o"), {}, QStringLiteral("WYJSCIE"));
    const QCommandLineOption force(QStringLiteral("force"));
    const QCommandLineOption entriesOnly(QStringLiteral("entries-only"));
    const QCommandLineOption from(QStringLiteral("from"), {}, QStringLiteral("DATA"));
    const QCommandLineOption to(QStringLiteral("to"), {}, QStringLiteral("DATA"));
    const QCommandLineOption csv(QStringLiteral("csv"), {}, QStringLiteral("WYJSCIE"));
    const QList<QCommandLineOption> pdfOptions = {document, student, preset, data, output, force, entriesOnly};
    const QList<QCommandLineOption> registerOptions = {from, to, csv};
    parser.addOptions({help, version});
    parser.addOptions(pdfOptions);
    parser.addOptions(registerOptions);
    const bool parsed = parser.parse(arguments);
    const QStringList positional = parser.positionalArguments();
    const QString command = positional.value(0);
    if (!parsed) {
        // A value option at the end has no value; anything else is an option the tool lacks.
        const QString last = arguments.last();
        for (const QCommandLineOption& o : pdfOptions + registerOptions)
            for (const QString& name : o.names())
                if (!o.valueName().isEmpty() && last == (name.size() == 1 ? "-" : "--") + name)
                    return usage(QStringLiteral("Brak wartości po %1").arg(last));
        const QString unknown = parser.unknownOptionNames().value(0);
        const QString what = (unknown.size() == 1 ? "-" : "--") + unknown;
        if (command == "pdf")
            return usage(QStringLiteral("Błędny argument polecenia pdf: %1").arg(what));
        return usage(QStringLiteral("Nieznana opcja: %1").arg(what));
    }
    if (parser.isSet(help)) {
        std::fputs(kHelp, stdout);
        return kClean;
    }
    if (parser.isSet(version)) {
        out(QStringLiteral("telmora-cli %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRelease));
        return kClean;
    }
    if (command.isEmpty())
        return usage(QStringLiteral("Brak polecenia."));
    if (command == "list" || command == "check") {
        // check takes the preset its millimetres are on paper under, and the data folder.
        bool options = false;
        for (const QCommandLineOption& o : pdfOptions + registerOptions)
            options = options
                      || (parser.isSet(o)
                          && !(command == "check" && (o.names() == preset.names() || o.names() == data.names())));
        if (positional.size() != 2 || options)
            return usage(QStringLiteral("Polecenie %1 wymaga jednego pliku.").arg(command));
        if (command == "list")
            return list(positional[1]);
        if (parser.isSet(data) && !useDataOption(parser.values(data).last()))
            return usage(QStringLiteral("--data wymaga folderu danych programu (Zelvor-Telmora)."));
        return check(positional[1], parser.values(preset).value(parser.values(preset).size() - 1));
    }
    if (command == "register") {
        bool options = false;
        for (const QCommandLineOption& o : pdfOptions)
            options = options || (parser.isSet(o) && o.names() != data.names());
        if (positional.size() != 2 || options)
            return usage(QStringLiteral("Polecenie register wymaga jednego pliku i tylko opcji --from, --to, --csv, --data."));
        if (parser.isSet(data) && !useDataOption(parser.values(data).last()))
            return usage(QStringLiteral("--data wymaga folderu danych programu (Zelvor-Telmora)."));
        const auto last = [&](const QCommandLineOption& o) { return parser.values(o).value(parser.values(o).size() - 1); };
        return listRegister({positional[1], last(from), last(to), last(csv)});
    }
    if (command != "pdf")
        return usage(QStringLiteral("Nieznane polecenie: %1").arg(command));
    for (const QCommandLineOption& o : registerOptions)
        if (parser.isSet(o))
            return usage(QStringLiteral("Błędny argument polecenia pdf: --%1").arg(o.names().first()));
    if (positional.size() > 2)
        return usage(QStringLiteral("Błędny argument polecenia pdf: %1").arg(positional[2]));
    // A single value where one is meant: the last one given counts.
    PdfRequest request;
    request.file = positional.value(1);
    request.document = parser.values(document).value(parser.values(document).size() - 1);
    request.preset = parser.values(preset).value(parser.values(preset).size() - 1);
    request.output = parser.values(output).value(parser.values(output).size() - 1);
    request.force = parser.isSet(force);
    request.entriesOnly = parser.isSet(entriesOnly);
    for (const QString& key : parser.values(student))
        request.students.append(platform::toCp1250(key));
    if (parser.isSet(data) && !useDataOption(parser.values(data).last()))
        return usage(QStringLiteral("--data wymaga folderu danych programu (Zelvor-Telmora)."));
    return pdf(request);
}

} // namespace

int main(int argc, char** argv)
{
    // Pages need fonts, and fonts a GUI application; "pdf" and "check" run without a display, on Qt's
    // offscreen platform where the system needs it, unless one is chosen.
    bool pages = false;
    for (int i = 1; i < argc; ++i)
        pages = pages || std::strcmp(argv[i], "pdf") == 0 || std::strcmp(argv[i], "check") == 0;
    std::vector<char*> qtArgs(argv, argv + argc);
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    if (pages && platform::drawsOffscreenWithoutWindows() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qtArgs.insert(qtArgs.begin() + 1, {platformOption, offscreen});
    int qtArgc = int(qtArgs.size());
    qtArgs.push_back(nullptr);
    std::unique_ptr<QCoreApplication> app(pages ? new QGuiApplication(qtArgc, qtArgs.data())
                                                : new QCoreApplication(qtArgc, qtArgs.data()));
    platform::setMessages(&g_messages);
    // The tool's own arguments, as given: on Windows from the wide command line, so that
    // Polish letters in a document's name or a key survive; Qt's own options taken out.
    return run(QCoreApplication::arguments());
}
