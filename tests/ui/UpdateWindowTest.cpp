/*
 * Drives the update window, the version check and the main window's help commands against a local
 * HTTP server, while the test environment records message boxes, opened pages and started
 * installers. The fixture writes the server address and the public key to the settings, where a
 * check or a download then finds them. A check answered Yes arms a one-second timer, which opens
 * the update window modally. The window downloads the package, and a further click on its button
 * checks the signature, hands the package to the installer and sets the must-close flag. Downloads
 * and signature checks end through the event loop, so the tests wait by running it.
 */
#include "LocalHttpServer.h"
#include "TestEnvironment.h"

#include "program/DataFolder.h"
#include "program/Desktop.h"
#include "program/Settings.h"
#include "ui/AboutDialog.h"
#include "ui/MainWindow.h"
#include "ui/PrintDialog.h"
#include "ui/UpdateCheckUi.h"
#include "ui/UpdateDialog.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace testenv;
using R = LocalHttpServer::Reply;

namespace {
// Taken from the program's own constants, so the replies are registered under the very paths the
// program asks for.
const QByteArray kVersionPath = update::kVersionPath.toLatin1();
const QByteArray kPackagePath = update::kPackagePath.toLatin1();

// A main window stand-in, the update window and the check, with the server and key in
// the user's settings.
class UpdateUiTest : public ::testing::Test {
protected:
    // The data folder is laid out before the settings are written, and the key pair exists before
    // its public half is stored.
    void SetUp() override
    {
        provisionDataFolder();
        ASSERT_TRUE(key.make()) << "minisign is needed";
        bFunZapiszDanaDoPlikuUstawien(kUpdateServerTag, server.base());
        bFunZapiszDanaDoPlikuUstawien(kUpdateKeyTag, key.publicKey());
        window = new TFAktualizacja([this] { mustClose = true; }, &main);
        // The callbacks read the members when they are called, not now, so a test may set
        // `unsaved` between two checks on the same object.
        check = new UpdateCheckUi(&main, [this] { return window; }, [this] { return unsaved; }, [this] { return mustClose; });
    }
    // Both go before the fixture's members, which their callbacks read, and the check before the
    // window it hands out. After a failed SetUp the pointers are still null, and deleting null
    // does nothing.
    void TearDown() override
    {
        delete check;
        delete window;
    }

    // The script answers the question "Nowa wersja" with `answer` (No by default).
    void runCheck(bool silent, platform::Answer answer = platform::Answer::No)
    {
        // Leaves only this run's messages to count. No is what the script answers by itself, so
        // only another answer has to be queued, and it must be queued before the check starts.
        messages().clear();
        if (answer != platform::Answer::No)
            messages().setNextAnswer(answer);
        check->checkVersion(silent);
        // The check runs beside the event loop, so it is waited for. A failed ASSERT leaves only
        // this helper: the calling test goes on to its own expectations.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !check->running(); }, 20000));
        QCoreApplication::processEvents();
    }

    // A package on the server, signed by the given key.
    void publish(const QByteArray& bytes, TestSigningKey& signer)
    {
        // The signer works on a file on disk, so the bytes are written there first; the server
        // then gives out the same bytes and the signature under the package path with .minisig
        // added.
        const QString file = root() + "/serwer.deb";
        writeFile(file, bytes);
        server.set(kPackagePath, {200, bytes});
        server.set(kPackagePath + ".minisig", {200, signer.sign(file)});
    }

    // Until the download, or the signature check after "Uruchom", has ended.
    void waitForDownload()
    {
        // The button is disabled as soon as a download or a check starts, so an enabled one means
        // that the work has ended, well or badly; the button's caption tells which.
        ASSERT_TRUE(QTest::qWaitFor([this] { return window->ZamknijButton->isEnabled(); }, 20000));
    }
    void clickUruchom()
    {
        // The caption Uruchom stands only after a complete download; after a failure the same
        // button reads Zamknij and merely closes the window.
        ASSERT_EQ(window->ZamknijButton->text(), "Uruchom");
        window->ZamknijButton->click();
        // The check runs on the worker: the window tells what it does meanwhile.
        EXPECT_EQ(window->StatusLabel->text(), u"Sprawdzanie podpisu pobranej wersji..."_qs);
        // Read straight after the click, before the event loop runs again: the worker's result
        // cannot have changed the buttons yet.
        EXPECT_FALSE(window->ZamknijButton->isEnabled());
        EXPECT_TRUE(window->AnulujButton->isEnabled());
        waitForDownload();
    }

    // Where the window puts the package; the signature lies beside it with .minisig added.
    QString downloaded() const { return dataFolder().file(update::kDownloadedPackage); }

    LocalHttpServer server;
    TestSigningKey key;
    QWidget main;
    TFAktualizacja* window = nullptr;
    UpdateCheckUi* check = nullptr;
    // Set by a test and read by the check, while `mustClose` goes the other way: the window's
    // callback sets it and both the check and the tests read it.
    bool unsaved = false;
    bool mustClose = false;
};
} // namespace

TEST_F(UpdateUiTest, InteractiveCheckTellsEachOutcomeAndSilentTellsNothing)
{
    // The program's own version, 1.2.0, is spelled out in the expected texts, so they change
    // together with it.
    const QString same = "Aktualna wersja programu to: 1.2.0\nWersja dostępna na serwerze to: 1.2.0\n\n"
                         "Brak nowej wersji do pobrania.";
    const QString older = "Aktualna wersja programu to: 1.2.0\nWersja dostępna na serwerze to: 0.9.9\n\n"
                          "Brak nowej wersji do pobrania.";
    const QString noNet = "Błąd podczas próby połączenia z internetem";
    struct Case {
        const char* name;
        R reply;
        QString text;
        QString caption;
    };
    // An empty text means that no message may appear, even in an interactive check. The 403 page
    // carries a well-formed 9.9.9: were its body read as a version, the user would be offered an
    // update instead of the connection warning.
    const Case cases[] = {
        {"equal", R{200, versionFile(1, 2, 0)}, same, ""},
        {"older", R{200, versionFile(0, 9, 9)}, older, ""},
        {"404", R{404, "nie ma"}, "", ""},
        {"500", R{500, "awaria"}, "", ""},
        {"error page", R{403, versionFile(9, 9, 9)}, noNet, "Aktualizacja"},
    };
    for (const Case& c : cases) {
        server.set(kVersionPath, c.reply);
        runCheck(false);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(messages().shown().isEmpty()) << c.name;
        } else {
            ASSERT_EQ(messages().shown().size(), 1) << c.name;
            EXPECT_EQ(messages().shown()[0].text, c.text) << c.name;
            EXPECT_EQ(messages().shown()[0].caption, c.caption) << c.name;
        }
        // The same reply again, now silent: even the outcomes that were told above must show
        // nothing.
        runCheck(true);
        EXPECT_TRUE(messages().shown().isEmpty()) << c.name;
    }
    EXPECT_FALSE(check->AktualizacjaTimer->isActive());

    // No server at all: one warning, nothing more.
    bFunZapiszDanaDoPlikuUstawien(kUpdateServerTag, "http://127.0.0.1:9");
    // The address is read from the settings at each check, so the changed one counts without
    // building a new check object.
    runCheck(false);
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, noNet);
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Warning);
}

TEST_F(UpdateUiTest, NewerVersionIsOfferedAndUnsavedChangesComeFirst)
{
    // 10 is more than 2 as a number, though as text "1.10.0" would sort before "1.2.0" and the
    // offer would not come.
    server.set(kVersionPath, {200, versionFile(1, 10, 0)});
    const QString offer = "Aktualna wersja programu to: 1.2.0\nWersja dostępna na serwerze to: 1.10.0\n\n"
                          "Czy chcesz pobrać nową wersje programu ?";
    runCheck(true); // the start-up check asks too; No ends it
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, offer);
    EXPECT_EQ(messages().shown()[0].caption, "Nowa wersja");
    EXPECT_EQ(messages().shown()[0].buttons, platform::Buttons::YesNo);
    EXPECT_FALSE(check->AktualizacjaTimer->isActive());

    unsaved = true;
    // Yes answers the offer, message 0; the request to save, message 1, follows because of the
    // unsaved data, and the timer stays unarmed.
    runCheck(false, platform::Answer::Yes);
    ASSERT_EQ(messages().shown().size(), 2);
    EXPECT_EQ(messages().shown()[1].text, QString("Przed aktualizacją programu zapisz dane\a a następnie uruchom "
                                                  "aktualizację.\nPomoc->Sprawdź czy jest nowa wersja"));
    EXPECT_EQ(messages().shown()[1].caption, "Zapisz dane");
    EXPECT_FALSE(check->AktualizacjaTimer->isActive());
    // The window's two version labels are filled in even though the update did not go on.
    EXPECT_EQ(window->AWersjaLabel->text(), "1.2.0");
    EXPECT_EQ(window->NWersjaLabel->text(), "1.10.0");

    // A 4-byte version file holding 2 is 2.0.0, newer.
    unsaved = false;
    // The four bytes are a little-endian 2; the two numbers the file lacks count as 0.
    server.set(kVersionPath, {200, QByteArray::fromHex("02000000")});
    runCheck(false, platform::Answer::Yes);
    EXPECT_TRUE(messages().shown()[0].text.contains("Wersja dostępna na serwerze to: 2.0.0\n"));
    EXPECT_TRUE(check->AktualizacjaTimer->isActive());
    // Stopped before its second is over, or a later event loop would open the modal window.
    check->AktualizacjaTimer->stop();
}

TEST_F(UpdateUiTest, SignedPackageReachesThePackageInstallerAndTheProgramCloses)
{
    server.set(kVersionPath, {200, versionFile(1, 3, 0)});
    const QByteArray package(250001, 'p');
    publish(package, key);
    runCheck(false, platform::Answer::Yes);
    ASSERT_TRUE(check->AktualizacjaTimer->isActive());

    // The window is modal: a timer plays the user, who clicks once the button is enabled.
    int progressAtEnd = -1;
    QString statusWhileChecking;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        // Asks for the caption too: after a failed download the button is enabled as Zamknij, and
        // clicking it would close the window and pass for success in the wait below.
        if (window->isVisible() && window->ZamknijButton->isEnabled() && window->ZamknijButton->text() == "Uruchom") {
            // Taken before the click, because the signature check uses the same progress bar for
            // its own count.
            progressAtEnd = window->Postep->value();
            EXPECT_EQ(window->StatusLabel->text(), "Pobieranie nowej wersji programu");
            window->ZamknijButton->click();
            // Read in the same call as the click, while the check's result still waits for the
            // event loop.
            statusWhileChecking = window->StatusLabel->text();
        }
    });
    user.start(20);
    // Shown first, so that finding it hidden at the end proves it was closed.
    main.show();
    QTest::qWait(1100); // the timer fires once, after its second
    ASSERT_TRUE(QTest::qWaitFor([&] { return progressAtEnd >= 0 && !window->isVisible(); }, 20000));
    EXPECT_FALSE(check->AktualizacjaTimer->isActive());
    // The bar counts bytes, so a whole download ends at 250001.
    EXPECT_EQ(progressAtEnd, package.size());
    EXPECT_EQ(statusWhileChecking, u"Sprawdzanie podpisu pobranej wersji..."_qs);
    EXPECT_EQ(window->Postep->value(), window->Postep->maximum()); // the check's own progress, to its end
    EXPECT_EQ(readFile(downloaded()), package);
    EXPECT_EQ(opener().installers(), QStringList{downloaded()});
    EXPECT_TRUE(mustClose);
    EXPECT_FALSE(main.isVisible()); // closed through the must-close flag
}

TEST_F(UpdateUiTest, PackageSignedByAnotherKeyIsDeletedAndNeverStarted)
{
    TestSigningKey stranger;
    ASSERT_TRUE(stranger.make());
    publish(QByteArray(1234, 'x'), stranger);
    window->show();
    waitForDownload();
    // A foreign signature does not spoil the download: it ends with Uruchom, and the key is judged
    // only after the click.
    clickUruchom();
    EXPECT_TRUE(opener().installers().isEmpty());
    EXPECT_FALSE(mustClose);
    EXPECT_FALSE(QFile::exists(downloaded()));
    EXPECT_FALSE(QFile::exists(downloaded() + ".minisig"));
    EXPECT_EQ(window->StatusLabel->text(), "Pobrana wersja nie pochodzi od wydawcy programu. Plik usunięto.");
    EXPECT_EQ(window->ZamknijButton->text(), "Zamknij");
    EXPECT_TRUE(window->isVisible());
    window->ZamknijButton->click();
    EXPECT_FALSE(window->isVisible());

    // A package changed after signing: the publisher's key, a wrong signature.
    const QByteArray good(5000, 'g');
    publish(good, key);
    // Only the package is replaced on the server. The signature published for the good bytes
    // stays, so the key id fits and the content does not: another message than for a foreign key.
    QByteArray changed = good;
    changed[10] = 'z';
    server.set(kPackagePath, {200, changed});
    // The same window again: each show() starts a new download.
    window->show();
    waitForDownload();
    clickUruchom();
    EXPECT_TRUE(opener().installers().isEmpty());
    EXPECT_EQ(window->StatusLabel->text(), "Podpis pobranej wersji jest niepoprawny. Plik usunięto.");
    EXPECT_FALSE(QFile::exists(downloaded()));
    window->ZamknijButton->click();
}

TEST_F(UpdateUiTest, FailedDownloadsSayWhyInTheStatusLine)
{
    struct Case {
        const char* name;
        R reply;
        QString status;
    };
    // The third value, false, leaves out the length; the fourth cuts the connection, here after
    // 30000 of 90000 bytes. Both count as a failed read, the 404 as a failed connection.
    const Case cases[] = {
        {"no content length", R{200, QByteArray(3000, 'a'), false}, "Błąd podczas próby czytania pliku..."},
        {"dropped", R{200, QByteArray(90000, 'a'), true, 30000}, "Błąd podczas próby czytania pliku..."},
        {"missing", R{404, "nie ma"}, "Błąd połączenia..."},
    };
    server.set(kPackagePath + ".minisig", {200, "untrusted comment: x\n"});
    for (const Case& c : cases) {
        server.set(kPackagePath, c.reply);
        window->show();
        // Checked before the event loop runs: the button left enabled by the previous case must
        // already be disabled, or waitForDownload() would return at once.
        EXPECT_FALSE(window->ZamknijButton->isEnabled()) << c.name;
        waitForDownload();
        EXPECT_EQ(window->StatusLabel->text(), c.status) << c.name;
        EXPECT_EQ(window->ZamknijButton->text(), "Zamknij") << c.name;
        EXPECT_FALSE(QFile::exists(downloaded())) << c.name;
        window->ZamknijButton->click();
        EXPECT_FALSE(window->isVisible()) << c.name;
    }
    EXPECT_TRUE(opener().installers().isEmpty());
    EXPECT_FALSE(mustClose);

    // Without the download folder the package cannot be written.
    server.set(kPackagePath, {200, QByteArray(100, 'a')});
    QDir(mainDataDir() + "/aktualizacja").removeRecursively();
    window->show();
    waitForDownload();
    EXPECT_EQ(window->StatusLabel->text(), "Błąd zapisu do pliku");
    window->ZamknijButton->click();
}

TEST_F(UpdateUiTest, AnulujAndEscapeStopADownloadThatNeverEndsAndLeaveNothing)
{
    // 10 MB announced, 20 bytes a second: the window once waited for it for good.
    server.set(kPackagePath + ".minisig", {200, "untrusted comment: x\n"});
    // At 20 bytes a second the 10485760 bytes would take about six days, so only the user can end
    // this download within the test.
    server.set(kPackagePath, R{.body = QByteArray(10 << 20, 'p'), .trickleBytes = 2, .trickleMs = 100});
    const QString folder = mainDataDir() + "/aktualizacja";
    auto underway = [&] {
        // The bar's maximum becomes the announced length once the server has answered, which shows
        // that the transfer has begun.
        return QTest::qWaitFor([&] { return window->Postep->maximum() == (10 << 20); }, 20000);
    };

    window->show();
    ASSERT_TRUE(underway());
    EXPECT_TRUE(window->AnulujButton->isEnabled());
    EXPECT_FALSE(window->ZamknijButton->isEnabled());
    window->AnulujButton->click();
    EXPECT_FALSE(window->isVisible()); // at once, without waiting for the server
    // The window hides before the worker has stopped, so the folder is looked at only when the
    // worker is done and has removed its files.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->downloading(); }, 5000));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());

    // Escape does the same, in the window shown modally by the main window's timer.
    bool escaped = false;
    // Queued now, run inside the modal loop started below, since no line after that call is
    // reached until the window closes.
    QTimer::singleShot(0, [&] {
        escaped = underway();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    // Clears the maximum left by the first download, which would otherwise satisfy underway()
    // before the second one has begun.
    window->Postep->setRange(0, 100);
    check->AktualizacjaTimerTimer(); // returns when the window closes
    EXPECT_TRUE(escaped);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(mustClose);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->downloading(); }, 5000));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(opener().installers().isEmpty());
}

TEST_F(UpdateUiTest, ADownloadGivenUpSaysWhyAndLeavesNothing)
{
    // Small limits, so that each can be reached within seconds; they are given to the window
    // before a download starts.
    update::DownloadLimits limits;
    limits.maxPackageBytes = 100 * 1024;
    limits.stallMs = 1000;
    limits.stallBytes = 1024;
    limits.totalMs = 2000;
    window->setLimits(limits);
    struct Case {
        const char* name;
        R reply;
        QString status;
    };
    // Each reply breaks one limit. Trickle brings about 500 bytes a second, under the 1024 asked
    // for. Endless brings about 30000, fast enough, but its 102400 bytes need some 3.4 s of the 2
    // allowed, and they are exactly the permitted size. Too large is one byte more than that.
    const Case cases[] = {
        {"trickle", R{.body = QByteArray(50000, 'a'), .trickleBytes = 50, .trickleMs = 100},
         u"Serwer przesyła dane zbyt wolno (mniej niż 1 kB w ciągu 1 s). Pobieranie przerwano."_qs},
        {"endless", R{.body = QByteArray(100 * 1024, 'a'), .trickleBytes = 3000, .trickleMs = 100},
         u"Pobieranie trwało dłużej niż 2 s i zostało przerwane."_qs},
        {"too large", R{.body = QByteArray(100 * 1024 + 1, 'a')},
         u"Pakiet jest większy niż 100 kB. Pobieranie przerwano."_qs},
    };
    server.set(kPackagePath + ".minisig", {200, "untrusted comment: x\n"});
    for (const Case& c : cases) {
        server.set(kPackagePath, c.reply);
        window->show();
        waitForDownload();
        EXPECT_EQ(window->StatusLabel->text(), c.status) << c.name;
        EXPECT_EQ(window->ZamknijButton->text(), "Zamknij") << c.name;
        EXPECT_FALSE(QFile::exists(downloaded())) << c.name;
        EXPECT_EQ(QDir(mainDataDir() + "/aktualizacja").entryList(QDir::Files | QDir::Hidden), QStringList()) << c.name;
        // The window as the user sees it, two lines of status and both buttons.
        const QString png = qEnvironmentVariable("TELMORA_UPDATE_SCREENSHOT");
        // 50 bytes at a time marks the trickle case, the only one whose picture is saved, and only
        // when the variable names a file.
        if (!png.isEmpty() && c.reply.trickleBytes == 50) {
            ASSERT_TRUE(window->grab().save(png));
        }
        window->ZamknijButton->click();
        EXPECT_FALSE(window->isVisible()) << c.name;
    }
    EXPECT_TRUE(opener().installers().isEmpty());
}

TEST(MainWindowHelp, HelpMenuToolbarAndAboutBox)
{
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    const QUrl manual = QUrl::fromLocalFile(installDir() + "/pomoc/index.html");

    w.findChild<QAction*>("Instrukcjaobsugi1")->trigger();
    w.findChild<QToolButton*>("PomocToolButton")->click();
    EXPECT_EQ(opener().opened(), (QList<QUrl>{manual, manual}));
    // Empties the record, so that the contact page is counted from zero.
    opener().clear();
    w.findChild<QAction*>("Wylijwiadomo1")->trigger();
    w.findChild<QToolButton*>("KontaktButton")->click();
    ASSERT_EQ(opener().opened().size(), 2);
    EXPECT_EQ(opener().opened()[0].toString(), "https://zelvor.pl/index.php?strona=zelvor/kontakt.php");

    auto* about = w.aboutDialog();
    ASSERT_TRUE(about);
    // Queued before the command is triggered, because the modal dialog holds up this function
    // until something closes it.
    QTimer::singleShot(0, about->zamknijButton(), &QPushButton::click);
    w.findChild<QAction*>("Oprogramie1")->trigger(); // modal; the button closes it
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), "O programie");
    EXPECT_EQ(about->size(), QSize(316, 291));
    EXPECT_EQ(about->zamknijButton()->text(), "Zamknij");
    bool versionShown = false;
    // Searches all the labels, so the version may stand in whichever of them the dialog chooses.
    for (QLabel* l : about->findChildren<QLabel*>())
        versionShown = versionShown || l->text().contains("1.2.0");
    EXPECT_TRUE(versionShown);
}

TEST(MainWindowHelp, StartUpCheckRunsBesideTheProgram)
{
    provisionDataFolder();
    LocalHttpServer server;
    server.set(kVersionPath, {200, versionFile(1, 3, 0), true, -1, true}); // answers when released
    bFunZapiszDanaDoPlikuUstawien(kUpdateServerTag, server.base());
    MainWindow w;
    w.vFunInicjalizujProgram();
    auto* check = w.findChild<UpdateCheckUi*>();
    ASSERT_TRUE(check);
    // The check waits for the window to be drawn, and start-up for neither.
    QCoreApplication::processEvents();
    EXPECT_FALSE(check->running());
    w.show(); // returns while the server still holds the answer
    // The request has arrived but its answer is held back: the one moment when the check is surely
    // running and can have no result to show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 20000));
    EXPECT_TRUE(check->running());
    EXPECT_TRUE(messages().shown().isEmpty());
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages().shown().isEmpty(); }, 20000));
    EXPECT_EQ(messages().shown()[0].caption, "Nowa wersja"); // answered No by the script
    EXPECT_FALSE(w.findChild<QTimer*>("AktualizacjaTimer")->isActive());
}

TEST(MainWindowHelp, PrintDialogHelpOpensThePrintingPage)
{
    provisionDataFolder();
    MainWindow w;
    w.vFunInicjalizujProgram();
    QDialog* print = w.printDialog();
    ASSERT_TRUE(print);
    auto* pomoc = print->findChild<QPushButton*>("PomocButton");
    ASSERT_TRUE(pomoc);
    // The dialog is never shown; click() works on a hidden button as long as it is enabled.
    pomoc->click();
    EXPECT_EQ(opener().opened(), (QList<QUrl>{QUrl::fromLocalFile(installDir() + "/pomoc/drukowanie.html")}));
}
