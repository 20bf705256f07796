#include "PdfWords.h"
#include "TestEnvironment.h"
#include "TextOfWidth.h"

#include "editors/DocumentSchema.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "records/CurrentRecord.h"
#include "records/CertificateFile.h"
#include "rendering/PageRenderer.h"
#include "printing/PrintJob.h"
#include "rendering/RenderOptions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

const QString kExample = QStringLiteral(TELMORA_SOURCE_DIR "/examples/przyklad.tlmr");
const QString kCertificate = u"MEN-I/33/2 ukończenie szkoły"_qs;

struct CliPdf : ::testing::Test {
    void SetUp() override
    {
        installShippedData();
        provisionDataFolder();
        QFile presets(mainDataDir() + "/marginesy.set");
        ASSERT_TRUE(presets.open(QIODevice::Append));
        presets.write("<Moje>12,190,8,280,3,207,-2,300\r\n");
    }
};

} // namespace

// The export and the print dialog's "Plik PDF" share composition, preset and writer: the
// same student through the same preset gives the same words in the same places.
TEST_F(CliPdf, StudentPageEqualsThePrintDialogsPdf)
{
    const QString key = u"Ćwiklińska Agnieszka"_qs;
    ASSERT_EQ(cli({"pdf", kExample, "--document", kCertificate, "--student", key, "--preset", "Moje", "-o",
                   root() + "/cli.pdf"}),
              0);

    ASSERT_TRUE(QFile::copy(kExample, strFunSciezkaKopiiRoboczej()));
    CurrentRecord record;
    ASSERT_TRUE(CertificateFile::workingCopy().bFunWczytajDaneUcznia(platform::toCp1250(key), record));
    RenderOptions options;
    options.PrintingMode = true;
    const DocumentPages composed = composePages("TFKoniec", record.document(DocumentTable::Koniec), options);
    ComposedDocument document("TFKoniec", options, composed);
    PdfDevice device(root() + "/gui.pdf");
    ASSERT_TRUE(printDocuments(device, document, {12, 190, 8, 280, 3, 207, -2, 300}, false).complete);

    const PdfText fromCli = readPdfText(root() + "/cli.pdf");
    const PdfText fromGui = readPdfText(root() + "/gui.pdf");
    EXPECT_EQ(fromCli.pages, 2);
    ASSERT_EQ(fromCli.words.size(), fromGui.words.size());
    EXPECT_GT(fromCli.words.size(), 20);
    for (int i = 0; i < fromCli.words.size(); ++i) {
        const PdfWord &a = fromCli.words[i], &b = fromGui.words[i];
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.page, b.page);
        EXPECT_NEAR(a.xMin, b.xMin, 0.01) << a.text.toStdString();
        EXPECT_NEAR(a.yMin, b.yMin, 0.01) << a.text.toStdString();
    }
    EXPECT_FALSE(fromCli.on(1, u"Ćwiklińska"_qs).isEmpty()); // Polish letters as text
}

TEST_F(CliPdf, WholeClassInTreeOrderAndItsRefusals)
{
    QString list;
    ASSERT_EQ(cli({"list", kExample}, &list), 0);
    const QStringList keys = list.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(cli({"pdf", kExample, "--document", kCertificate, "-o", root() + "/klasa.pdf"}), 0);
    const PdfText text = readPdfText(root() + "/klasa.pdf");
    EXPECT_EQ(text.pages, 2 * keys.size());
    // Each student's front carries the surname, in the order of the list.
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_FALSE(text.on(2 * i + 1, keys[i].section(' ', 0, 0)).isEmpty()) << keys[i].toStdString();

    const QString out = root() + "/nic.pdf";
    EXPECT_EQ(cli({"pdf", kExample, "--document", kCertificate, "--student", "Nikt Taki", "-o", out}), 64);
    EXPECT_EQ(cli({"pdf", kExample, "--document", "Inny dokument", "-o", out}), 64);
    EXPECT_EQ(cli({"pdf", kExample, "--document", kCertificate}), 64);
    EXPECT_EQ(cli({"pdf", kExample, "--document", kCertificate, "--preset", "Brak", "-o", out}), 3);
    EXPECT_EQ(cli({"pdf", root() + "/brak.tlmr", "--document", kCertificate, "-o", out}), 2);
    EXPECT_EQ(cli({"pdf", kExample, "--document", kCertificate, "-o", root() + "/brak/x.pdf"}), 3);
    EXPECT_FALSE(QFile::exists(out));
}

// FAULT: with two records of one key the export printed the first twice. Each record now
// comes out with its own data, in the list's order, whole class or by --student, after a
// warning on standard error that names the key.
TEST_F(CliPdf, RepeatedKeyExportsEachRecordWithItsOwnData)
{
    const auto student = [](const char* surname, const char* back) {
        CurrentRecord r;
        r.student.setText(studentfield::Nazwisko, surname);
        r.student.setText(studentfield::Imie, "Anna");
        EXPECT_TRUE(r.document(DocumentTable::Koniec).setText("ZMIENNA_Szczegolne1_STR2_DATA_EDIT", back));
        return r.recordBytes(r.student.keyFromFields());
    };
    const QString file = root() + "/klasa.tlmr";
    writeFile(file, student("Nowak", "Pierwsza") + student("Adamczyk", "Adamczyk") + student("NOWAK", "Druga"));
    const QString warning = u"Uwaga: Ci uczniowie są zapisani w pliku więcej niż raz:\nNowak Anna\n"
                            u"Każdy zapis zostanie wydrukowany osobno, ze swoimi danymi."_qs;
    const struct {
        QStringList students;
        QStringList backs; // page 2, 4, ...
    } cases[] = {
        {{}, {u"Adamczyk"_qs, u"Pierwsza"_qs, u"Druga"_qs}},
        {{u"nowak anna"_qs}, {u"Pierwsza"_qs, u"Druga"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.students.join(',').toStdString());
        QStringList args = {"pdf", file, "--document", kCertificate, "-o", root() + "/klasa.pdf"};
        for (const QString& s : c.students)
            args << "--student" << s;
        QString errors;
        ASSERT_EQ(cli(args, nullptr, &errors), 0);
        EXPECT_TRUE(errors.startsWith(warning + '\n')) << errors.toStdString();
        const PdfText text = readPdfText(root() + "/klasa.pdf");
        ASSERT_EQ(text.pages, 2 * c.backs.size());
        for (int i = 0; i < c.backs.size(); ++i)
            EXPECT_EQ(text.on(2 * i + 2, c.backs[i]).size(), 1) << i;
    }
    // One of the two asked for alone: no warning.
    QString errors;
    ASSERT_EQ(cli({"pdf", file, "--document", kCertificate, "--student", "Adamczyk Anna", "-o", root() + "/a.pdf"},
                  nullptr, &errors),
              0);
    EXPECT_FALSE(errors.contains(u"Uwaga"_qs)) << errors.toStdString();
}

// A new user's account has no ~/.local/share yet: the export makes it (private to the user)
// and writes the class.
TEST_F(CliPdf, AFreshAccountExportsAClass)
{
    const QString home = root() + "/konto";
    ASSERT_TRUE(QDir().mkpath(home));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_DATA_HOME");
    env.insert("HOME", home);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TELMORA_CLI), {"pdf", kExample, "--document", kCertificate, "-o", root() + "/klasa.pdf"});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_GT(readPdfText(root() + "/klasa.pdf").pages, 0);
    EXPECT_TRUE(QFileInfo(home + "/.local/share/Zelvor-Telmora/kalibracja").isDir());
    // 0700: the owner's bits only (Qt reports them as owner and as user).
    EXPECT_EQ(QFile::permissions(home + "/.local") & 0x7777, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                  | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

// --data takes the formatting files and presets of another data folder, not the user's: a
// field moved in its layout and a preset moved on the paper both show in the export.
TEST_F(CliPdf, DataFolderGivesItsOwnLayoutAndPresets)
{
    const QString other = root() + "/inny/Zelvor-Telmora";
    ASSERT_TRUE(QDir().mkpath(root() + "/inny"));
    ASSERT_EQ(QProcess::execute("cp", {"-r", mainDataDir(), other}), 0);
    // The same preset name, 10 mm further right; the name field 100 units further right.
    writeFile(other + "/marginesy.set", "<Moje>22,200,8,280,13,217,-2,300\r\n");
    const QString layout = other + "/kalibracja/kalibracja_telmora_koniec.set";
    QByteArray lines = readFile(layout);
    const QByteArray field = "<ZMIENNA_ImieNazwisko_STR1_DATA_EDIT>110,319,775,341 ";
    ASSERT_TRUE(lines.contains(field));
    lines.replace(field, "<ZMIENNA_ImieNazwisko_STR1_DATA_EDIT>210,319,875,341 ");
    writeFile(layout, lines);
    const QByteArray userLayout = readFile(mainDataDir() + "/kalibracja/kalibracja_telmora_koniec.set");

    const QString key = u"Ćwiklińska Agnieszka"_qs;
    const QStringList args = {"pdf", kExample, "--document", kCertificate, "--student", key, "--preset", "Moje"};
    ASSERT_EQ(cli(args + QStringList{"-o", root() + "/moje.pdf"}), 0);
    ASSERT_EQ(cli(args + QStringList{"--data", other, "-o", root() + "/inne.pdf"}), 0);
    const QList<PdfWord> mine = readPdfText(root() + "/moje.pdf").on(1, u"Ćwiklińska"_qs);
    const QList<PdfWord> theirs = readPdfText(root() + "/inne.pdf").on(1, u"Ćwiklińska"_qs);
    ASSERT_EQ(mine.size(), 1);
    ASSERT_EQ(theirs.size(), 1);
    // 10 mm of preset and 100 of the page's 885 units over the preset's 178 mm.
    EXPECT_NEAR(theirs[0].xMin - mine[0].xMin, 10 + 100 * 178.0 / 885, 0.1);
    EXPECT_NEAR(theirs[0].yMin, mine[0].yMin, 0.01);
    // The user's own files are left as they were.
    EXPECT_EQ(readFile(mainDataDir() + "/kalibracja/kalibracja_telmora_koniec.set"), userLayout);

    // A data folder not made yet is made as the program's start-up makes it.
    const QString empty = root() + "/pusty/Zelvor-Telmora";
    ASSERT_TRUE(QDir().mkpath(empty));
    ASSERT_EQ(cli({"pdf", kExample, "--document", kCertificate, "--student", key, "--data", empty, "-o",
                   root() + "/pusty.pdf"}),
              0);
    EXPECT_EQ(readPdfText(root() + "/pusty.pdf").on(1, u"Ćwiklińska"_qs).size(), 1);

    // Only a program data folder is taken.
    EXPECT_EQ(cli(args + QStringList{"--data", root() + "/inny", "-o", root() + "/nic.pdf"}), 64);
    EXPECT_EQ(cli(args + QStringList{"--data", root() + "/brak/Zelvor-Telmora", "-o", root() + "/nic.pdf"}), 64);
    EXPECT_FALSE(QFile::exists(root() + "/nic.pdf"));
}

// A layout that cannot be read gives pages without its texts: the export says so and fails,
// and leaves no PDF that looks finished.
TEST_F(CliPdf, ALayoutThatCannotBeReadFailsTheExport)
{
    const QString other = root() + "/inny/Zelvor-Telmora";
    ASSERT_TRUE(QDir().mkpath(root() + "/inny"));
    ASSERT_EQ(QProcess::execute("cp", {"-r", mainDataDir(), other}), 0);
    const QString layout = other + "/kalibracja/kalibracja_telmora_koniec.set";
    ASSERT_TRUE(QFile::remove(layout));
    ASSERT_TRUE(QDir().mkpath(layout)); // a folder in its place: reading it fails

    QProcess p;
    p.start(QStringLiteral(TELMORA_CLI), {"pdf", kExample, "--document", kCertificate, "--data", other, "-o",
                                          root() + "/klasa.pdf"});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 3);
    const QString errors = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(errors.contains("kalibracja_telmora_koniec.set")) << qPrintable(errors);
    EXPECT_TRUE(errors.contains(u"Plik PDF nie został zapisany"_qs)) << qPrintable(errors);
    EXPECT_FALSE(QFile::exists(root() + "/klasa.pdf"));
}

// FAULT: pdf printed blank certificates for records that check flags, and check passed a
// field no box can print. One verdict now decides both: every finding check prints for a
// record, pdf prints too and refuses the export (exit 1, no file); with --force it leaves
// those records out and prints the rest.
TEST_F(CliPdf, CheckAndPdfAgreeOnDamagedRecords)
{
    const auto student = [](const QByteArray& key, const QByteArray& back) {
        CurrentRecord r;
        r.student.setText(studentfield::Nazwisko, key.split(' ').first());
        r.student.setText(studentfield::Imie, key.split(' ').last());
        EXPECT_TRUE(r.document(DocumentTable::Koniec).setText("ZMIENNA_Szczegolne1_STR2_DATA_EDIT", back));
        return r.recordBytes(key);
    };
    const QByteArray good = student("Adamczyk Anna", "Pierwsza") + student("Zych Ewa", "Druga");
    const struct {
        const char* name;
        QByteArray damaged;
        QString named; // how check and pdf name the damaged record
    } cases[] = {
        {"header only", "<DANE SWIADECTW DLA: Pusty Jan>\r\n", u"Pusty Jan"_qs},
        {"phantom header in a field", student("Nowak Jan", "X<DANE SWIADECTW DLA: Fantom Ktos>"), u"Nowak Jan"_qs},
        {"a field no box can print", student("Dlugi Jan", QByteArray(20000, 'a')), u"Dlugi Jan"_qs},
        {"cut inside its header", "<DANE SWIADECTW DLA: ", u"(uczeń nr 3 w pliku, nagłówek bez nazwiska)"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = root() + "/klasa.tlmr";
        writeFile(file, good + c.damaged);
        QString found;
        EXPECT_EQ(cli({"check", file}, &found), 1);
        const QStringList findings = found.split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(findings.isEmpty());
        EXPECT_TRUE(findings.first().startsWith(c.named + ": ")) << found.toStdString();

        const QString out = root() + "/klasa.pdf";
        QString errors;
        EXPECT_EQ(cli({"pdf", file, "--document", kCertificate, "-o", out}, nullptr, &errors), 1);
        EXPECT_FALSE(QFile::exists(out));
        for (const QString& finding : findings)
            EXPECT_TRUE(errors.contains(finding + '\n')) << finding.toStdString() << "\n" << errors.toStdString();

        ASSERT_EQ(cli({"pdf", file, "--document", kCertificate, "--force", "-o", out}, nullptr, &errors), 0)
            << errors.toStdString();
        EXPECT_TRUE(errors.contains(u"Pominięto uszkodzone zapisy uczniów"_qs)) << errors.toStdString();
        const PdfText text = readPdfText(out);
        ASSERT_EQ(text.pages, 4);
        EXPECT_EQ(text.on(2, u"Pierwsza"_qs).size(), 1);
        EXPECT_EQ(text.on(4, u"Druga"_qs).size(), 1);
        QFile::remove(out);
    }
    // Only damaged records chosen: nothing is left to print, even with --force.
    writeFile(root() + "/zly.tlmr", cases[0].damaged);
    EXPECT_EQ(cli({"pdf", root() + "/zly.tlmr", "--document", kCertificate, "--force", "-o", root() + "/x.pdf"}), 1);
    EXPECT_FALSE(QFile::exists(root() + "/x.pdf"));
}

// --entries-only: the words of the typed texts only, each exactly where the full print
// puts it; the form's own captions are left to the blank.
TEST_F(CliPdf, EntriesOnlyKeepsTheTypedWordsInTheirPlacesAndNothingElse)
{
    const QString key = u"Ćwiklińska Agnieszka"_qs;
    const QStringList args = {"pdf", kExample, "--document", kCertificate, "--student", key, "--preset", "Moje"};
    ASSERT_EQ(cli(args + QStringList{"-o", root() + "/pelny.pdf"}), 0);
    ASSERT_EQ(cli(args + QStringList{"--entries-only", "-o", root() + "/wpisy.pdf"}), 0);
    const PdfText full = readPdfText(root() + "/pelny.pdf");
    const PdfText entries = readPdfText(root() + "/wpisy.pdf");
    ASSERT_TRUE(full.ok && entries.ok);
    EXPECT_EQ(entries.pages, 2);

    // What the student's record holds, word by word: exactly the words of the export.
    ASSERT_TRUE(QFile::copy(kExample, strFunSciezkaKopiiRoboczej()));
    CurrentRecord record;
    ASSERT_TRUE(CertificateFile::workingCopy().bFunWczytajDaneUcznia(platform::toCp1250(key), record));
    const Document& certificate = record.document(DocumentTable::Koniec);
    QStringList typed;
    for (int i = 0; i < certificate.schema().fields.size(); ++i) {
        QByteArray all = certificate.textAt(i);
        for (const QByteArray& line : certificate.linesAt(i))
            all += ' ' + line;
        typed += platform::fromCp1250(all).split(' ', Qt::SkipEmptyParts);
    }
    QStringList exported;
    for (const PdfWord& w : entries.words)
        exported << w.text;
    for (const QString& word : exported)
        EXPECT_TRUE(typed.contains(word)) << "not typed: " << word.toStdString();

    int placed = 0;
    for (const PdfWord& w : entries.words) {
        const auto same = std::find_if(full.words.cbegin(), full.words.cend(), [&](const PdfWord& f) {
            // A typed ending after a printed word ("ukończył" + "a") reads as one word of
            // the full print that holds the typed one at the same place.
            return f.page == w.page && f.text.contains(w.text) && f.xMin <= w.xMin + 0.01 && f.xMax >= w.xMax - 0.01
                   && qAbs(f.yMin - w.yMin) < 0.01 && qAbs(f.yMax - w.yMax) < 0.01;
        });
        placed += same != full.words.cend();
        EXPECT_NE(same, full.words.cend()) << w.text.toStdString();
    }
    EXPECT_EQ(placed, entries.words.size());
    EXPECT_GT(entries.words.size(), 20);
    // The captions of the form are gone.
    EXPECT_LT(entries.words.size(), full.words.size() / 2);
    EXPECT_FALSE(full.on(1, u"ŚWIADECTWO"_qs).isEmpty());
    EXPECT_TRUE(entries.on(1, u"ŚWIADECTWO"_qs).isEmpty());
}

// A name a millimetre too long for its box: check names it as a finding (student, document,
// field, millimetres missing; exit 1); pdf prints it all the same and warns.
TEST_F(CliPdf, CheckFindsACutNameAndPdfWarnsOfIt)
{
    // The name's font in the shipped layout (Times New Roman, 12), its box 665 units
    // wide; a millimetre is 4.425 units under "A4 standardowe".
    // The name printed is the given name and the surname.
    const QString name = nameOfWidth("Times New Roman", 12, false, 665 + 4.425, "Anna Nowak");
    const QString surname = name.mid(5);
    QByteArray file;
    for (const QString& who : {u"Adamska"_qs, surname}) {
        CurrentRecord r;
        r.student.setText(studentfield::Nazwisko, platform::toCp1250(who));
        r.student.setText(studentfield::Imie, "Anna");
        r.student.StudentKey = r.student.keyFromFields();
        // As the editor derives it from the student's data.
        EXPECT_TRUE(r.document(DocumentTable::Koniec)
                        .setText("ZMIENNA_ImieNazwisko_STR1_DATA_EDIT", platform::toCp1250("Anna " + who)));
        file += r.recordBytes(r.student.StudentKey);
    }
    writeFile(root() + "/klasa.tlmr", file);
    // Millimetres on paper under the chosen preset: "A4 standardowe", 200 mm across.
    QString out, errors;
    EXPECT_EQ(cli({"check", root() + "/klasa.tlmr"}, &out, &errors), 1) << errors.toStdString();
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(surname + u" Anna: MEN-I/33/2 ukończenie szkoły: "_qs)) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(u"mię (imiona) i nazwisko: Tekst nie mieści się w polu: brakuje 1,0 mm: \""_qs
                                  + name + "\""))
        << lines[0].toStdString();
    EXPECT_TRUE(errors.contains(u"Uczniów: 2, uwag: 1"_qs)) << errors.toStdString();

    // The same under a preset 177 mm wide: fewer millimetres are missing on its paper.
    EXPECT_EQ(cli({"check", root() + "/klasa.tlmr", "--preset", "Moje"}, &out), 1);
    EXPECT_TRUE(out.contains(u"brakuje 0,9 mm"_qs)) << out.toStdString();

    const QString pdf = root() + "/klasa.pdf";
    EXPECT_EQ(cli({"pdf", root() + "/klasa.tlmr", "--document", kCertificate, "-o", pdf}, &out, &errors), 0)
        << errors.toStdString();
    EXPECT_TRUE(errors.contains("Uwaga: " + surname + u" Anna: MEN-I/33/2 ukończenie szkoły: "_qs)) << errors.toStdString();
    EXPECT_EQ(readPdfText(pdf).pages, 4);
}
