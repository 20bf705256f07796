// "Zastosuj szablon dla całej klasy..." driven through the windows: the chooser, the
// question, and the records it writes, compared with what the editors' own load buttons
// and OK write for the same student.
#include "TestEnvironment.h"
#include "UserSteps.h"

#include "editors/SchoolTemplate.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "program/Version.h"
#include "records/CurrentRecord.h"
#include "ui/ClassPrintDialog.h"
#include "ui/EditorWindow.h"
#include "ui/MainWindow.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace testenv;

namespace {

const QString kExample = QStringLiteral(TELMORA_SOURCE_DIR "/examples/przyklad.tlmr");

// The record of key as the file holds it: from its header to its end line.
QByteArray recordOf(const QByteArray& file, const QByteArray& key)
{
    // The closing bracket and the CRLF are part of the search text, so a key that is just the
    // beginning of another, as "Nowak Ann" is of "Nowak Anna", does not match the longer one.
    const qsizetype start = file.indexOf("<DANE SWIADECTW DLA: " + key + ">\r\n");
    const QByteArray end = "</KONIEC DANYCH SWIADECTW>\r\n";
    const qsizetype stop = file.indexOf(end, start);
    // Without a header or an end line the result is empty, never a piece of a neighbouring record.
    return start < 0 || stop < 0 ? QByteArray() : file.mid(start, stop + end.size() - start);
}

QList<QByteArray> keysOf(const QByteArray& file)
{
    QList<QByteArray> keys;
    for (const QByteArray& line : file.split('\n'))
        if (line.startsWith("<DANE SWIADECTW DLA: "))
            keys << line.mid(21, line.size() - 23);
    return keys;
}

// A saved template with the school's data, subjects and title-page data.
void saveTemplate()
{
    Document t(schoolTemplateSchema());
    const QList<QPair<const char*, QString>> values = {
        {"ZMIENNA_Szkola1_DATA_EDIT", u"Policealna Szkoła Zawodowa"_qs},
        {"ZMIENNA_NrSzkoly_DATA_EDIT", u"nr 7"_qs},
        {"ZMIENNA_Miejscowosc_DATA_EDIT", u"Łódź"_qs},
        {"ZMIENNA_RokSzkolny1_DATA_EDIT", u"2025"_qs},
        {"ZMIENNA_RokSzkolny2_DATA_EDIT", u"2026"_qs},
        {"ZMIENNA_ObowiazkoweEduOpis1_STR2_DATA_EDIT", u"język angielski zawodowy"_qs},
        {"ZMIENNA_ObowiazkoweEduOpis2_STR2_DATA_EDIT", u"podstawy rachunkowości"_qs},
        {"ZMIENNA_Edukacyjne1_STR2_DATA_EDIT", u"etyka"_qs},
        {"ZMIENNA_DecyzjaNr_DATA_EDIT", u"12/2020"_qs},
        {"ZMIENNA_NazwaSzkoly1_DATA_EDIT", u"Policealna Szkoła Zawodowa nr 7"_qs},
    };
    // A name that setText does not accept is reported here by name, instead of showing up later as
    // a puzzling difference between two records.
    for (const auto& [name, value] : values)
        ASSERT_TRUE(t.setText(name, platform::toCp1250(value))) << name;
    ASSERT_TRUE(bFunZapiszSzablonDanychSzkoly(t));
}

// The fixture holds the main window and the bytes of the example class. SetUp writes the settings
// line and the template before start builds the window, so both are in place when the program
// initialises.
struct ClassTemplate : ::testing::Test {
    std::unique_ptr<MainWindow> w;
    QByteArray example;

    void SetUp() override
    {
        provisionDataFolder();
        // With FALSE here the edit command would first offer to create a template, and
        // throughTheEditors would not get straight to its editor.
        writeFile(mainDataDir() + "/ustawienia.set", cp1250Lines(u"<SZABLON DANYCH SZKOLY>TRUE\n"_qs));
        saveTemplate();
        example = readFile(kExample);
        start();
    }
    void start()
    {
        // A test may call start again. The new window is built before the old one is released, and
        // the working copy is then overwritten with the example, which drops earlier edits.
        w = std::make_unique<MainWindow>();
        w->vFunInicjalizujProgram();
        writeFile(strFunSciezkaKopiiRoboczej(), example);
        ASSERT_TRUE(w->students().bFunWczytajListeUczniow());
        messages().clear();
    }
    QByteArray workingCopy() const { return readFile(strFunSciezkaKopiiRoboczej()); }

    // The command, with the rows given unticked and the subject option as given.
    void apply(const QList<int>& unticked, bool subjects)
    {
        // The steps are handed over before the command runs. The tests read the messages as soon
        // as apply returns, so the whole dialogue has to take place inside runCommand.
        whenShown(w.get(), [this] { return w->findChild<ClassPrintDialog*>(); }, [unticked, subjects](QWidget* d) {
            auto* chooser = static_cast<ClassPrintDialog*>(d);
            for (int row : unticked) {
                // Space toggles the tick of the current row, so this relies on the chooser opening
                // with its rows ticked. A row listed twice would end up ticked again.
                chooser->list()->setCurrentRow(row);
                QTest::keyClick(chooser->list(), Qt::Key_Space);
            }
            // Set for both values, so the outcome does not depend on the state in which the box
            // opens.
            chooser->findChild<QCheckBox*>("PrzedmiotyNaArkuszuCheckBox")->setChecked(subjects);
            QTest::mouseClick(chooser->findChild<QPushButton*>("DalejButton"), Qt::LeftButton);
        });
        runCommand(w.get(), "ZastosujSzablonDlaCalejKlasy1");
    }

    // What the editors write for one student: each of the three editors that load the
    // template opened on the student's document, its load button clicked, then OK.
    void throughTheEditors(const QString& student)
    {
        // The certificate editor names its buttons differently from the two sheet editors, hence a
        // pair of object names beside each entry.
        const struct {
            int entry;
            const char* load;
            const char* ok;
        } editors[] = {{DocumentTable::Koniec, "DaneSzkolyBitBtn", "OKBitBtn"},
                       {DocumentTable::ArkuszStr1, "WczytajSzablonButton", "OKButton"},
                       {DocumentTable::ArkuszStr1b, "WczytajSzablonButton", "OKButton"}};
        for (const auto& e : editors) {
            QTreeWidgetItem* entry = nullptr;
            // Students are the top-level items and their documents the children. The child is
            // found by its schema title, so the search does not depend on the order of documents
            // under a student.
            for (int i = 0; i < w->tree()->topLevelItemCount(); ++i)
                if (w->tree()->topLevelItem(i)->text(0) == student)
                    for (int c = 0; c < w->tree()->topLevelItem(i)->childCount(); ++c)
                        if (w->tree()->topLevelItem(i)->child(c)->text(0) == DocumentTable::schema(e.entry).treeTitle)
                            entry = w->tree()->topLevelItem(i)->child(c);
            ASSERT_TRUE(entry) << qPrintable(student);
            w->tree()->setCurrentItem(entry);
            clickCurrentEntry(w->tree());
            EditorWindow* editor = w->editor(e.entry);
            // The timer is set before the command because runCommand does not return while the
            // editor is open. The load button must come first, as OK writes the record and closes
            // the editor.
            QTimer::singleShot(0, editor, [editor, e] {
                editor->findChild<QAbstractButton*>(e.load)->click();
                editor->findChild<QAbstractButton*>(e.ok)->click();
            });
            runCommand(w.get(), "Edytujwybranewiadectwo1");
        }
    }
};

} // namespace

TEST_F(ClassTemplate, TheWholeClassGetsTheRecordsTheEditorsWouldWriteInOneStep)
{
    const QList<QByteArray> keys = keysOf(example);
    // The positions 0 and 5 below and the "8 z 8" in the expected question rest on this count.
    ASSERT_EQ(keys.size(), 8);
    // Two students through the editors, as a secretary would do it by hand.
    const QList<QByteArray> byHand = {keys[0], keys[5]};
    for (const QByteArray& key : byHand)
        throughTheEditors(platform::fromCp1250(key));
    const QByteArray edited = workingCopy();
    // Guards the later comparison: had the editors changed nothing, their records would be no
    // measure for the class command.
    ASSERT_NE(recordOf(edited, byHand[0]), recordOf(example, byHand[0]));

    // Puts the unedited example back, so the class command starts from the same bytes as the
    // editors did. What they wrote lives on in edited.
    start();
    messages().setNextAnswer(platform::Answer::Yes);
    apply({}, false);
    // Exactly one message means the question alone: the command ends without a closing report.
    ASSERT_EQ(messages().shown().size(), 1) << qPrintable(messages().texts().join("\n"));
    EXPECT_EQ(messages().shown()[0].text, u"Szablon danych szkoły zmieni dane 8 z 8 wybranych uczniów.\n"
                                          u"Czy zastosować szablon ?"_qs);
    EXPECT_EQ(messages().shown()[0].caption, u"Zastosuj szablon dla całej klasy"_qs);
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Question);

    const QByteArray applied = workingCopy();
    // Every record where it stood, each one changed; the two by hand byte for byte.
    EXPECT_EQ(keysOf(applied), keys);
    for (const QByteArray& key : keys)
        EXPECT_NE(recordOf(applied, key), recordOf(example, key)) << key.constData();
    // Records are compared by key, not by position, because OK in an editor moves a record to the
    // end of the file while the class command leaves it in place.
    for (const QByteArray& key : byHand)
        EXPECT_EQ(recordOf(applied, key), recordOf(edited, key)) << key.constData();
    EXPECT_TRUE(w->fileState().UnsavedChanges);
    EXPECT_TRUE(w->windowTitle().startsWith(u"Bez nazwy* — "_qs));
    EXPECT_FALSE(QFile::exists(mainDataDir() + "/temp.tlmr"));

    // Again: nothing changes, nothing is written.
    messages().clear();
    // No answer is prepared this time: when the records already agree with the template, a notice
    // takes the place of the question.
    apply({}, false);
    EXPECT_EQ(messages().texts(),
              QStringList{u"Dane wybranych uczniów (8) są już zgodne z szablonem danych szkoły.\nNic nie zostało zmienione."_qs});
    EXPECT_EQ(workingCopy(), applied);
}

TEST_F(ClassTemplate, OnlyTheTickedStudentsChangeAndTheSubjectsReachTheGradePages)
{
    const QList<QByteArray> keys = keysOf(example);
    messages().setNextAnswer(platform::Answer::Yes);
    // Eight students less two rows leaves the 6 expected in the question.
    apply({0, 1}, true); // the first two of the tree left out
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_TRUE(messages().shown()[0].text.contains(u"zmieni dane 6 z 6 wybranych"_qs)) << qPrintable(messages().texts()[0]);
    const QByteArray applied = workingCopy();
    // The names come from the tree, because the rows left out follow its order, which need not be
    // the order of the keys in the file.
    const QString left[2] = {w->tree()->topLevelItem(0)->text(0), w->tree()->topLevelItem(1)->text(0)};
    int unchanged = 0;
    for (const QByteArray& key : keys) {
        const bool leftOut = platform::fromCp1250(key) == left[0] || platform::fromCp1250(key) == left[1];
        unchanged += recordOf(applied, key) == recordOf(example, key);
        // Checks both directions: a student left out must be identical, and a ticked one must
        // differ.
        EXPECT_EQ(recordOf(applied, key) == recordOf(example, key), leftOut) << key.constData();
    }
    // Had the two names matched no key while all eight records changed, the loop above would still
    // pass; the count catches that.
    EXPECT_EQ(unchanged, 2);

    // A ticked student's grade pages list the template's subjects; grades stay as they were.
    const QByteArray key = keys.first() == platform::toCp1250(left[0]) || keys.first() == platform::toCp1250(left[1])
                               ? keys.last()
                               : keys.first();
    CurrentRecord before, after;
    // The same student is read from the untouched example and from the working copy, so the grades
    // can be compared field by field.
    ASSERT_TRUE(CertificateFile(kExample).bFunWczytajDaneUcznia(key, before));
    ASSERT_TRUE(CertificateFile::workingCopy().bFunWczytajDaneUcznia(key, after));
    for (int entry : {int(DocumentTable::ArkuszStr2), int(DocumentTable::ArkuszStr3b)}) {
        EXPECT_EQ(after.document(entry).text("ZMIENNA_ObowiazkoweEduOpis2_DATA_EDIT"),
                  platform::toCp1250(u"podstawy rachunkowości"_qs));
        // The template's ZMIENNA_Edukacyjne1_STR2_DATA_EDIT arrives under another name on the
        // grade pages, whereas the compulsory subjects just lose the "_STR2" part.
        EXPECT_EQ(after.document(entry).text("ZMIENNA_DodEdukacyjneOpis1_DATA_EDIT"), "etyka");
        EXPECT_EQ(after.document(entry).text("ZMIENNA_ObowiazkoweEduOcn211_DATA_COMBOBOX"),
                  before.document(entry).text("ZMIENNA_ObowiazkoweEduOcn211_DATA_COMBOBOX"));
    }
    EXPECT_EQ(after.document(DocumentTable::ArkuszStr1).text("ZMIENNA_DecyzjaNr_DATA_EDIT"), "12/2020");
}

TEST_F(ClassTemplate, NoAnswerOrNoTemplateChangesNothing)
{
    apply({}, true); // the question answered No
    EXPECT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(workingCopy(), example);
    EXPECT_FALSE(w->fileState().UnsavedChanges);

    // Without a template it is offered first; declined, nothing is asked further.
    QFile::remove(mainDataDir() + "/dane_szkoly.set");
    messages().clear();
    // Run without apply, because no chooser appears here to act on. SetUp wrote TRUE to the
    // settings, so it is the missing template file that brings the offer.
    runCommand(w.get(), "ZastosujSzablonDlaCalejKlasy1");
    EXPECT_EQ(messages().texts(),
              QStringList{u"Szablon danych szkoły nie został jeszcze utworzony.\nCzy chcesz utworzyć szablon teraz ?"_qs});
    EXPECT_EQ(workingCopy(), example);
}
