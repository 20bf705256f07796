/*
 * Checks how the program meets the desktop: registering its file type for the current user, and
 * opening its manual and contact page through the opener whose record the tests read. A test
 * usually prepares the data or installation folder, runs a program function, then reads back the
 * files, messages or addresses it left. The setting under kFileAssociationTag links the
 * registration steps: "TRUE" asks for registration at the next start and "FALSE" says it is done.
 * Where the exact syntax matters, desktop-file-validate serves as an outside judge next to the
 * literal comparisons.
 */
#include "TestEnvironment.h"

#include "program/DataFolder.h"
#include "platform/FileAssociation.h"
#include "platform/TextCodec.h"
#include "program/Desktop.h"
#include "program/EventLog.h"
#include "program/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

using namespace testenv;

namespace {
// Compared in full with the message shown and searched for in the log, so a change of wording in
// the program has to be repeated here.
const QString kNoRights = QStringLiteral("Program został uruchomiony bez uprawnień administratora.\n"
                                         "Brak możliwości ustawiena skojarzenia plików z programem.");

// The file name is also the entry's ID, under which mimeinfo.cache lists it in the first test.
QString entryPath() { return dataHome() + "/applications/zelvor-telmora.desktop"; }

// desktop-file-validate's verdict on a file: empty when valid.
QString validate(const QString& path)
{
    // Standard error is merged into the output, so a failed comparison with "" prints the tool's
    // own complaint wherever it was written.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("desktop-file-validate", {path});
    // Covers a tool that cannot start as well as one that takes over 30 seconds. The text is not
    // empty, so neither can pass for a valid file.
    if (!p.waitForFinished(30000))
        return "desktop-file-validate did not run";
    const QString out = QString::fromUtf8(p.readAll());
    // Both signs count: exit code 0 together with "error:" in the output is still a failure, while
    // exit code 0 with mere warnings gives an empty verdict.
    return p.exitCode() == 0 && !out.contains("error:") ? QString() : out;
}
bool haveTool(const char* name) { return !QStandardPaths::findExecutable(name).isEmpty(); }
} // namespace

TEST(FileAssociation, FirstStartRegistersForTheUserAndTheSecondChangesNothing)
{
    provisionDataFolder();
    // globs2 and mimeinfo.cache, read further down, are built by these two tools, so without them
    // the test stops here with a clear reason.
    ASSERT_TRUE(haveTool("update-mime-database") && haveTool("update-desktop-database"))
        << "shared-mime-info and desktop-file-utils are needed";
    setUpFileAssociation();
    EXPECT_TRUE(messages().shown().isEmpty());
    EXPECT_EQ(strFunWczytajDanaZPlikuUstawien(kFileAssociationTag), "FALSE");

    const QString entry = QString::fromUtf8(readFile(entryPath()));
    // The added line feed pins the end of the Exec line, so anything trailing after %f would fail.
    EXPECT_TRUE(entry.contains(platform::desktopExecLine(QCoreApplication::applicationFilePath()) + "\n")) << qPrintable(entry);
    EXPECT_TRUE(entry.contains("MimeType=application/x-zelvor-telmora;"));
    EXPECT_TRUE(QFile::exists(dataHome() + "/mime/packages/zelvor-telmora.xml"));
    EXPECT_TRUE(QFile::exists(dataHome() + "/icons/hicolor/scalable/apps/zelvor-telmora.svg"));
    // The user's MIME database knows the glob, and the desktop database names our entry.
    EXPECT_TRUE(readFile(dataHome() + "/mime/globs2").contains("application/x-zelvor-telmora:*.tlmr"));
    EXPECT_TRUE(readFile(dataHome() + "/applications/mimeinfo.cache")
                    .contains("application/x-zelvor-telmora=zelvor-telmora.desktop"));

    // A second start: the setting says it is done, nothing is written again.
    QFile::remove(entryPath());
    // The entry has just been deleted, so a registration that ran again would show by bringing it
    // back.
    setUpFileAssociation();
    EXPECT_FALSE(QFile::exists(entryPath()));
}

TEST(FileAssociation, UnwritableFoldersAreReportedAndTriedAgainNextStart)
{
    provisionDataFolder();
    // Asks for registration explicitly, so the "TRUE" read at the end shows that the failed
    // attempt left the request standing.
    bFunZapiszDanaDoPlikuUstawien(kFileAssociationTag, "TRUE");
    // A file where the folder of desktop entries should be.
    writeFile(dataHome() + "/applications", "nie folder");
    setUpFileAssociation();
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, kNoRights);
    EXPECT_EQ(messages().shown()[0].caption, "");
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Error);
    // The log is CP1250 with CRLF inside the entry, while kNoRights joins its two lines with a
    // bare line feed. Both differences are evened out before the search.
    EXPECT_TRUE(platform::fromCp1250(readFile(dataFolder().log())).replace("\r\n", "\n").contains(kNoRights));
    EXPECT_EQ(strFunWczytajDanaZPlikuUstawien(kFileAssociationTag), "TRUE");
}

TEST(FileAssociation, ExecLineKeepsAnyPathWholeAndTheEntryValidates)
{
    struct Case {
        QString path, exec;
    };
    // Inside the quotes a character is escaped twice, once for the quoted argument and once for
    // the entry's string value: a"b becomes a\\"b, and one backslash becomes four. A percent sign
    // is doubled, or it would read as a field code like the %f that stands outside the quotes.
    const Case cases[] = {
        {"/usr/bin/telmora", R"(Exec="/usr/bin/telmora" %f)"},
        {"/opt/Moje Programy/telmora", R"(Exec="/opt/Moje Programy/telmora" %f)"},
        {R"(/opt/a"b$c`d\e%f/telmora)", R"(Exec="/opt/a\\"b\\$c\\`d\\\\e%%f/telmora" %f)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::desktopExecLine(c.path), c.exec);

    ASSERT_TRUE(haveTool("desktop-file-validate")) << "desktop-file-utils is needed";
    installShippedData();
    EXPECT_EQ(validate(installDir() + "/skojarzenie/zelvor-telmora.desktop"), "");
    // The program path is an argument, so a path with a space, a quote and a dollar sign can be
    // tried without a program being there.
    ASSERT_EQ(platform::registerFileAssociation(dataHome(), installDir() + "/skojarzenie",
                                                "/opt/Moje Programy/te\"l$mora"),
              platform::AssociationResult::Registered);
    EXPECT_EQ(validate(entryPath()), "");
}

TEST(Help, ManualAndContactOpenThroughTheDesktop)
{
    provisionDataFolder();
    openManual();
    openManual(kManualPrinting);
    // The manual comes from the installation folder, never from the data folder.
    EXPECT_EQ(opener().opened(), (QList<QUrl>{QUrl::fromLocalFile(installDir() + "/pomoc/index.html"),
                                              QUrl::fromLocalFile(installDir() + "/pomoc/drukowanie.html")}));

    opener().clear();
    openContactPage();
    ASSERT_EQ(opener().opened().size(), 1);
    EXPECT_EQ(opener().opened()[0].scheme(), "https");
    // Scheme, path and query are compared but the host is not, so the test does not depend on the
    // server's name.
    EXPECT_EQ(opener().opened()[0].path() + "?" + opener().opened()[0].query(),
              "/index.php?strona=zelvor/kontakt.php");

    // The user's own address wins; an address that is not a web page is not opened.
    opener().clear();
    bFunZapiszDanaDoPlikuUstawien(kContactPageTag, "http://szkola.example/kontakt");
    openContactPage();
    bFunZapiszDanaDoPlikuUstawien(kContactPageTag, "file:///bin/sh");
    openContactPage();
    // One list judges both calls: the http address is in it, and the file: address has added
    // nothing.
    EXPECT_EQ(opener().opened(), (QList<QUrl>{QUrl("http://szkola.example/kontakt")}));
}

TEST(Help, SettingsMissingFromAnOlderFileComeFromTheShippedOne)
{
    provisionDataFolder();
    writeFile(mainDataDir() + "/ustawienia.set", "<WYKRESKUJ PUSTE>TRUE\r\n");
    // The file just written has one other setting and no line for this tag, so the value has to
    // come from the shipped settings. Once the tag is written below, the user's value hides the
    // shipped one.
    EXPECT_EQ(settingOrShippedDefault(kUpdateServerTag), "https://zelvor.pl");
    bFunZapiszDanaDoPlikuUstawien(kUpdateServerTag, "http://127.0.0.1:8080");
    EXPECT_EQ(settingOrShippedDefault(kUpdateServerTag), "http://127.0.0.1:8080");
}

TEST(Help, ManualPagesAndTheirPicturesAreInTheBuild)
{
    const QString dir = QStringLiteral(TELMORA_SHIPPED_DATA_DIR) + "/pomoc";
    for (const char* page : {"index.html", "drukowanie.html"}) {
        const QString html = QString::fromUtf8(readFile(dir + "/" + page));
        ASSERT_FALSE(html.isEmpty()) << page;
        EXPECT_TRUE(html.contains("lang=\"pl\"")) << page;
        const QRegularExpression ref(R"re((?:src|href)="([^"#:]+)")re");
        for (auto it = ref.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(QFile::exists(dir + "/" + target)) << page << " -> " << qPrintable(target);
        }
    }
}
