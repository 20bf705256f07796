/*
 * Exercises the formatting dialog as reached from two menu entries, from an editor's font button
 * and by a direct call, and compares its boxes with the layout file on disk, the preview images
 * and the current record. Each test builds a Fixture, which prepares a data folder, a main window
 * and the dialog that window hands out. Opening the dialog blocks the caller, so the checks are
 * queued on a zero timer beforehand, run in the nested event loop and finish by closing the
 * dialog. Layout values are read back from disk, so text merely typed into a box does not count as
 * stored.
 */
#include "TestEnvironment.h"
#include "UserSteps.h"

#include "formatting/FormattingRecord.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "rendering/RenderOptions.h"
#include "ui/EditorWindow.h"
#include "ui/FormattingDialog.h"
#include "ui/MainWindow.h"
#include "ui/PreviewPane.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

// A main window with the example class open and the first student's certificate shown.
struct Fixture {
    // As a member, the window is constructed before the constructor body runs; the data folder is
    // therefore provisioned after construction but before vFunInicjalizujProgram().
    MainWindow w;
    // Borrowed from w, which hands it out; the fixture does not delete it.
    TFKalibracja* dialog = nullptr;

    Fixture()
    {
        provisionDataFolder();
        w.vFunInicjalizujProgram();
        const QString file = root() + "/klasa.tlmr";
        // QFile::copy does not overwrite, so root() must not already hold a klasa.tlmr.
        QFile::copy(QStringLiteral(TELMORA_SOURCE_DIR) + "/examples/przyklad.tlmr", file);
        w.openCommandLineFile(file);
        // The click helper acts on the current entry, so the first student's first entry has to be
        // made current beforehand.
        w.tree()->setCurrentItem(w.tree()->topLevelItem(0)->child(0));
        clickCurrentEntry(w.tree());
        dialog = w.formattingDialog();
    }

    // Looks widgets up by object name. findChild gives null when name and type do not both match,
    // and callers dereference the result directly, so a renamed widget crashes a test instead of
    // failing an expectation.
    template <class T> T* child(const char* name) const { return dialog->findChild<T*>(name); }
    QComboBox* types() const { return child<QComboBox>("TypSwiadectwaComboBox"); }
    QComboBox* objects() const { return child<QComboBox>("VariableComboBox"); }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(name); }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }

    void chooseType(int t)
    {
        choose(types(), t);
    }
    void chooseObject(const QString& name)
    {
        // Searches the item data, which holds the bare stored name, because the visible text also
        // carries a readable label before it. A failed ASSERT leaves only this helper; the caller
        // goes on with the object selected before.
        const int i = objects()->findData(name);
        ASSERT_GE(i, 0) << qPrintable(name);
        choose(objects(), i);
    }

    // Runs the opener of a menu entry; checks run while the dialog is showing, then it is closed.
    void openFromMenu(const char* action, const std::function<void()>& checks)
    {
        bool ran = false;
        // Queued before trigger(), since trigger() does not return until the dialog is closed. The
        // captures by reference stay valid for the same reason. An ASSERT that fails inside
        // checks() returns from checks() alone, so the close button is still clicked and the test
        // does not hang.
        QTimer::singleShot(0, dialog, [&] {
            ran = true;
            checks();
            button("CloseButton")->click();
        });
        w.findChild<QAction*>(action)->trigger();
        EXPECT_TRUE(ran);
    }
};

// The type number is the index in the type list: after chooseType(4), edits land in file(4).
QString file(int type) { return strFunPlikKalibracji(type); }

// Gives the first line that starts with the bracketed name, without its carriage return, or an
// empty array when there is none. The closing bracket is part of the prefix, so asking for "A"
// does not match a line for "AB". The file is read anew on each call and so shows what has been
// stored up to that moment.
QByteArray lineOf(int type, const QByteArray& name)
{
    for (const QByteArray& line : readFile(file(type)).split('\n'))
        if (line.startsWith('<' + name + '>'))
            return line.chopped(line.endsWith('\r') ? 1 : 0);
    return {};
}

// The leftmost column of pure red pixels on a preview page; -1 when there is none.
int redLeft(const QImage& image)
{
    // RGB32 pixels read back with full alpha, as qRgb() builds them, so the equality test below is
    // exact. Columns form the outer loop, which makes the first hit the leftmost one.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int x = 0; x < rgb.width(); ++x)
        for (int y = 0; y < rgb.height(); ++y)
            if (rgb.pixel(x, y) == qRgb(255, 0, 0))
                return x;
    return -1;
}

// Stops at the first pixel that is not white. An image without pixels counts as white, so
// expecting false here also rejects an empty preview.
bool allWhite(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

} // namespace

// Takes a snapshot of the file, record, tree and preview, lets the dialog replace the data with
// samples, and compares again after closing.
TEST(FormattingDialog, BasicFromTheMenuListsVariablesShowsSamplesAndLeavesTheDataAsItWas)
{
    Fixture f;
    const QByteArray workingCopy = readFile(strFunSciezkaKopiiRoboczej());
    const QByteArray student = f.w.currentRecord().student.StudentKey;
    const QByteArray realName = f.w.currentRecord().document(0).text("ZMIENNA_ImieNazwisko_STR1_DATA_EDIT");
    ASSERT_FALSE(realName.isEmpty());
    const QImage shown[2] = {f.w.preview()->pageImage(1), f.w.preview()->pageImage(2)};
    QTreeWidgetItem* entry = f.w.tree()->currentItem();
    // Texts are copied instead of relying on the item pointer later, so the comparison after
    // closing holds even if the tree has built new items.
    const QString entryText = entry->text(0), studentText = entry->parent()->text(0);
    const bool open = entry->parent()->isExpanded();

    f.openFromMenu("Formatowaniewiadectwapodstawowe1", [&] {
        EXPECT_EQ(f.dialog->windowTitle(), "Formatowanie podstawowe");
        EXPECT_TRUE(f.dialog->renderOptions().FormattingMode);
        EXPECT_EQ(f.types()->count(), 12);
        EXPECT_EQ(f.types()->currentIndex(), 0);
        ASSERT_GT(f.objects()->count(), 0);
        for (int i = 0; i < f.objects()->count(); ++i)
            EXPECT_TRUE(f.objects()->itemText(i).contains("ZMIENNA")) << qPrintable(f.objects()->itemText(i));
        // The first object's record is shown.
        // Each object by what a person calls it, beside its stored name.
        EXPECT_EQ(f.objects()->currentText(), "Imię (imiona) i nazwisko — ZMIENNA_ImieNazwisko_STR1_DATA_EDIT");
        // The selection is reported by its stored name, not by the label shown in the list.
        EXPECT_EQ(f.dialog->selectedObject(), "ZMIENNA_ImieNazwisko_STR1_DATA_EDIT");
        for (int i = 0; i < f.objects()->count(); ++i)
            EXPECT_TRUE(f.objects()->itemText(i).endsWith(" — " + f.objects()->itemData(i).toString()))
                << qPrintable(f.objects()->itemText(i));
        // The boxes mirror the record 110,319,775,341, whose numbers stand in the order X1, Y1,
        // X2, Y2.
        EXPECT_EQ(f.edit("X1Edit")->text(), "110");
        EXPECT_EQ(f.edit("Y2Edit")->text(), "341");
        EXPECT_EQ(f.edit("FontSizeEdit")->text(), "12");
        EXPECT_EQ(f.child<QComboBox>("FontsNameComboBox")->currentText(), "Times New Roman");
        EXPECT_EQ(f.child<QComboBox>("AdjustmentComboBox")->currentText(), "DO ŚRODKA");
        EXPECT_FALSE(f.child<QCheckBox>("PogrubienieCheckBox")->isChecked());
        // The documents hold the sample texts, and the preview shows the object in red.
        EXPECT_EQ(platform::fromCp1250(f.w.currentRecord().document(0).text("ZMIENNA_ImieNazwisko_STR1_DATA_EDIT")),
                  "imię i nazwisko");
        EXPECT_GE(redLeft(f.w.preview()->pageImage(1)), 0);
        EXPECT_FALSE(f.child<QGroupBox>("GroupBox1")->isHidden());
        // Every group button lies inside the window.
        for (int g = 0; g < 4; ++g) {
            // The temporary string behind qPrintable() lives until the end of the full expression,
            // which covers the lookup by name.
            QPushButton* b = f.button(qPrintable(QStringLiteral("ZastosujGrupa%1Button").arg(g)));
            EXPECT_TRUE(b->isVisible());
            EXPECT_LE(b->geometry().bottom(), f.dialog->height());
        }
        EXPECT_TRUE(f.button("ZastosujGrupa0Button")->isEnabled());
        EXPECT_FALSE(f.button("ZastosujGrupa2Button")->isEnabled()); // basic mode
    });

    // Formatting mode lasts only while the dialog is open; these options were true inside the
    // checks above.
    EXPECT_FALSE(f.dialog->renderOptions().FormattingMode);
    EXPECT_EQ(readFile(strFunSciezkaKopiiRoboczej()), workingCopy);
    EXPECT_EQ(f.w.currentRecord().student.StudentKey, student);
    EXPECT_EQ(f.w.currentRecord().document(0).text("ZMIENNA_ImieNazwisko_STR1_DATA_EDIT"), realName);
    // The tree and the preview as they were before: the same entry, the student's pages.
    EXPECT_EQ(f.w.tree()->topLevelItemCount(), 8);
    // Both pointers are dereferenced below, so the test has to stop here if the selection was lost
    // or sits on a student instead of one of the student's entries.
    ASSERT_TRUE(f.w.tree()->currentItem() && f.w.tree()->currentItem()->parent());
    EXPECT_EQ(f.w.tree()->currentItem()->text(0), entryText);
    EXPECT_EQ(f.w.tree()->currentItem()->parent()->text(0), studentText);
    EXPECT_EQ(f.w.tree()->currentItem()->parent()->isExpanded(), open);
    EXPECT_EQ(f.w.preview()->pageImage(1), shown[0]);
    EXPECT_EQ(f.w.preview()->pageImage(2), shown[1]);
    // Two blank pages would also compare equal, so this makes sure that the restored page really
    // has content.
    EXPECT_FALSE(allWhite(f.w.preview()->pageImage(1)));
    EXPECT_TRUE(messages().shown().isEmpty()) << qPrintable(messages().texts().join("\n"));
}

// With a student's entry selected and no document, the preview keeps what it showed.
TEST(FormattingDialog, ClosingLeavesAPreviewWithoutDocumentAsItWas)
{
    Fixture f;
    QTreeWidgetItem* student = f.w.tree()->topLevelItem(2);
    student->setExpanded(true);
    f.w.tree()->setCurrentItem(student);
    clickCurrentEntry(f.w.tree());
    const QImage shown = f.w.preview()->pageImage(1);
    ASSERT_FALSE(allWhite(shown));
    // The preview must differ while the dialog is open; otherwise the equality after closing would
    // also hold for a preview that had never changed.
    f.openFromMenu("Ustawieniaczcionki1", [&] { EXPECT_NE(f.w.preview()->pageImage(1), shown); });
    EXPECT_EQ(f.w.preview()->pageImage(1), shown);
    EXPECT_EQ(f.w.tree()->currentItem(), f.w.tree()->topLevelItem(2));
    EXPECT_TRUE(f.w.tree()->topLevelItem(2)->isExpanded());
    EXPECT_TRUE(f.w.pageControl()->isTabVisible(1));
}

// Follows one record through both ways of editing: arrow keys write to the file with each press,
// while the move buttons and check boxes wait for SaveButton.
TEST(FormattingDialog, AdvancedArrowKeysInX1MoveAndStoreAtOnceAndTheOutlineFollows)
{
    Fixture f;
    f.openFromMenu("Ustawieniaczcionki1", [&] {
        EXPECT_EQ(f.dialog->windowTitle(), "Formatowanie zaawansowane");
        EXPECT_GE(f.objects()->findText("Godło (orzeł) — GRAFIKA: ORZELEK"), 0);
        EXPECT_GE(f.objects()->findData("STALY_SwiadectwoSzkolne1_STR1_DATA_LABEL"), 0);
        EXPECT_TRUE(f.button("ZastosujGrupa3Button")->isEnabled());

        const QByteArray name = "ZMIENNA_NrPesel_STR1_DATA_EDIT";
        f.chooseObject(name);
        const QByteArray before = lineOf(0, name);
        // Pins the starting record, because the numbers expected below are counted from it.
        ASSERT_EQ(before, "<ZMIENNA_NrPesel_STR1_DATA_EDIT>292,443,592,465 STR1 ZMIENNA:,Times New Roman,12,1,0,0,0,0");
        const int redBefore = redLeft(f.w.preview()->pageImage(1));

        f.edit("X1Edit")->setFocus();
        // Each press shifts both X values by one, so the width stays 300: 292 and 592 become 295
        // and 595 after three presses. The Y values do not move.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(f.edit("X1Edit"), Qt::Key_Right);
        EXPECT_EQ(lineOf(0, name),
                  "<ZMIENNA_NrPesel_STR1_DATA_EDIT>295,443,595,465 STR1 ZMIENNA:,Times New Roman,12,1,0,0,0,0");
        EXPECT_EQ(f.edit("X1Edit")->text(), "295");
        EXPECT_EQ(f.edit("X2Edit")->text(), "595");
        // Storing must not take the focus out of the box, or a user could not go on pressing the
        // arrow.
        EXPECT_EQ(f.dialog->focusWidget(), f.edit("X1Edit"));
        // 885 units span 883 preview pixels: three units move the outline three pixels.
        EXPECT_EQ(redLeft(f.w.preview()->pageImage(1)), redBefore + 3);

        // Up lowers both Y values, 443 to 442 and 465 to 464, as Y grows downwards.
        QTest::keyClick(f.edit("X1Edit"), Qt::Key_Up);
        EXPECT_EQ(lineOf(0, name),
                  "<ZMIENNA_NrPesel_STR1_DATA_EDIT>295,442,595,464 STR1 ZMIENNA:,Times New Roman,12,1,0,0,0,0");
        // The box is set back to 295 below, so that the move buttons count on from a known number.
        QTest::keyClick(f.edit("X1Edit"), Qt::Key_A); // other keys type as usual and store nothing
        EXPECT_EQ(lineOf(0, name),
                  "<ZMIENNA_NrPesel_STR1_DATA_EDIT>295,442,595,464 STR1 ZMIENNA:,Times New Roman,12,1,0,0,0,0");

        // The move buttons only change the boxes; "Zastosuj" stores.
        f.edit("X1Edit")->setText("295");
        // Two steps right, one down and one size up: X1 goes from 295 to 297, Y2 from 464 to 465
        // and the font size from 12 to 13, while the file still holds the old numbers.
        for (const char* b : {"RightSpeedButton", "RightSpeedButton", "DownSpeedButton", "UpFontSizeSpeedButton"})
            f.child<QToolButton>(b)->click();
        EXPECT_EQ(f.edit("X1Edit")->text(), "297");
        EXPECT_EQ(f.edit("Y2Edit")->text(), "465");
        EXPECT_EQ(f.edit("FontSizeEdit")->text(), "13");
        EXPECT_EQ(lineOf(0, name),
                  "<ZMIENNA_NrPesel_STR1_DATA_EDIT>295,442,595,464 STR1 ZMIENNA:,Times New Roman,12,1,0,0,0,0");
        f.child<QCheckBox>("KursywaCheckBox")->setChecked(true);
        f.button("SaveButton")->click();
        // After the font size come the alignment index and then the style flags. Alignment stays
        // 1, bold stays 0, and the second flag, for italics, turns to 1.
        EXPECT_EQ(lineOf(0, name),
                  "<ZMIENNA_NrPesel_STR1_DATA_EDIT>297,443,597,465 STR1 ZMIENNA:,Times New Roman,13,1,0,1,0,0");
    });
    EXPECT_TRUE(messages().shown().isEmpty()) << qPrintable(messages().texts().join("\n"));
}

// Checks that invalid input stops both ways of storing, the button and the arrow key, with one
// message and an unchanged file.
TEST(FormattingDialog, ABoxThatIsNoWholeNumberIsNamedAndNothingIsWritten)
{
    Fixture f;
    f.openFromMenu("Formatowaniewiadectwapodstawowe1", [&] {
        const QByteArray layout = readFile(file(0));
        f.edit("Y2Edit")->setText("34o");
        f.button("SaveButton")->click();
        EXPECT_EQ(readFile(file(0)), layout);
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().shown()[0].text,
                  "Pole „Y2” musi zawierać liczbę całkowitą, a zawiera „34o”.\nNic nie zostało zapisane.");
        EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Error);

        // Cleared before each step so that the expected count of one covers that step alone.
        messages().clear();
        f.edit("X1Edit")->setFocus();
        // Y2 still holds "34o" at this point, so the message naming X1 also shows that X1 is
        // reported ahead of Y2.
        f.edit("X1Edit")->setText("1,5");
        QTest::keyClick(f.edit("X1Edit"), Qt::Key_Left);
        EXPECT_EQ(readFile(file(0)), layout);
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_TRUE(messages().shown()[0].text.startsWith("Pole „X1” musi zawierać liczbę całkowitą, a zawiera „1,5”"));

        // A comma in the font name would split the record's values.
        messages().clear();
        f.edit("X1Edit")->setText("110");
        // Both boxes must be whole numbers again for the font name to be what is refused. 340 also
        // differs from the stored 341, so an unwanted write would show up in the file.
        f.edit("Y2Edit")->setText("340");
        f.child<QComboBox>("FontsNameComboBox")->setEditText("Arial, Bold");
        f.button("SaveButton")->click();
        EXPECT_EQ(readFile(file(0)), layout);
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_TRUE(messages().shown()[0].text.contains("Arial, Bold"));
    });
}

// Switching the type changes a print option that lives in several places, so the check box, the
// window's options, the dialog's options and the settings file are compared after the same switch.
TEST(FormattingDialog, TypeChangeSetsTheOptionAndTheGroupButtons)
{
    Fixture f;
    f.openFromMenu("Ustawieniaczcionki1", [&] {
        QCheckBox* noDots = f.w.printNoDotsCheckBox();
        f.chooseType(1);
        EXPECT_TRUE(noDots->isChecked());
        EXPECT_TRUE(f.w.renderOptions().PrintNoDots);
        EXPECT_TRUE(f.dialog->renderOptions().PrintNoDots);
        // The file stores the opposite sense of the option: PrintNoDots being true is written as
        // FALSE for printing dots.
        EXPECT_TRUE(readFile(mainDataDir() + "/ustawienia.set").contains("<DRUKUJ KROPKI>FALSE"));
        EXPECT_EQ(f.objects()->itemData(0).toString(), "GRAFIKA: ORZELEK");
        f.chooseType(0);
        EXPECT_FALSE(noDots->isChecked());
        // Type 1 switches the option on first, so that type 2 has something to switch off.
        f.chooseType(1);
        f.chooseType(2);
        EXPECT_FALSE(noDots->isChecked());

        // Collects the state of the four group buttons in the order of their numbers, so one
        // comparison covers them together.
        auto enabled = [&] {
            QList<bool> out;
            for (int g = 0; g < 4; ++g)
                out << f.button(qPrintable(QStringLiteral("ZastosujGrupa%1Button").arg(g)))->isEnabled();
            return out;
        };
        EXPECT_EQ(enabled(), (QList<bool>{true, true, true, true}));
        f.chooseType(5);
        EXPECT_EQ(enabled(), (QList<bool>{true, false, true, false}));
        // Type 1 sets the option again; without that, type 9 leaving it alone could not be told
        // from type 9 clearing it.
        f.chooseType(1);
        f.chooseType(9); // pages 4 to 6 leave the option as it was
        EXPECT_TRUE(noDots->isChecked());
        EXPECT_EQ(enabled(), (QList<bool>{true, false, true, false}));
        // The practice page shows no variable text: its documents were emptied.
        EXPECT_TRUE(f.w.currentRecord().document(6).lines("ZMIENNA_Ocena1_DATA_MEMO").isEmpty());
    });
}

TEST(FormattingDialog, GroupApplyRewritesTheFontsOfExactlyThatGroup)
{
    Fixture f;
    f.openFromMenu("Ustawieniaczcionki1", [&] {
        // Split at line feeds only, so each line keeps its carriage return and is compared byte
        // for byte.
        const QList<QByteArray> before = readFile(file(0)).split('\n');
        f.child<QComboBox>("FontsNameComboBox")->setEditText("Arial");
        f.edit("FontSizeEdit")->setText("9");
        f.child<QComboBox>("AdjustmentComboBox")->setCurrentIndex(2);
        f.child<QCheckBox>("PogrubienieCheckBox")->setChecked(true);
        f.child<QCheckBox>("KursywaCheckBox")->setChecked(false);
        f.child<QCheckBox>("PodkreslenieCheckBox")->setChecked(false);
        f.child<QCheckBox>("PrzekreslenieCheckBox")->setChecked(false);

        // No answer has been prepared, and the question then counts as declined; the file must
        // stay as it was.
        f.button("ZastosujGrupa1Button")->click(); // answered No
        EXPECT_EQ(readFile(file(0)).split('\n'), before);
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().shown()[0].text,
                  "Czy na pewno chcesz zmienić ustawienia typu:\n-rozmiar czcionki\n-typ (nazwa) czcionki\n"
                  "-wyrównanie\n-krój czcionki\ndla wszystkich zmiennych strony 2 na świadectwie ?");
        EXPECT_EQ(messages().shown()[0].caption, "Zmiana grupowa");
        EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Question);

        // The answer has to be prepared before the click, because the question is asked and
        // answered within it.
        messages().setNextAnswer(platform::Answer::Yes);
        f.button("ZastosujGrupa1Button")->click();
        const QList<QByteArray> after = readFile(file(0)).split('\n');
        ASSERT_EQ(after.size(), before.size());
        int changed = 0;
        for (int i = 0; i < before.size(); ++i) {
            // The marker in the record decides membership of the group. Lines without it must come
            // through untouched, including their coordinates and fonts.
            if (!before[i].contains("STRONA2 ZMIENNA:")) {
                EXPECT_EQ(after[i], before[i]);
                continue;
            }
            ++changed;
            // Finds the fourth comma. In "292,443,592,465 STR1 ZMIENNA:,Times New Roman,12" three
            // commas separate the coordinates and the fourth follows the marker, so everything up
            // to it is kept and only the font values after it are replaced.
            const qsizetype fourth = before[i].indexOf(',', before[i].indexOf(',', before[i].indexOf(',',
                                                                 before[i].indexOf(',') + 1) + 1) + 1);
            // Font name, size 9, alignment index 2, bold on and the other three styles off, as set
            // in the boxes above.
            EXPECT_EQ(after[i], before[i].left(fourth + 1) + "Arial,9,2,1,0,0,0\r");
        }
        // Makes sure the loop really met lines of the group; with no match, the expectation on
        // rewritten lines would never run.
        EXPECT_EQ(changed, 70);
        // Tab indexes start at zero, so 1 is the second page, the one whose group was changed.
        EXPECT_EQ(f.w.pageControl()->currentIndex(), 1);
    });
}

// Makes the stored file differ from the shipped one, then checks that declining leaves it so and
// that agreeing makes the two identical.
TEST(FormattingDialog, RestoreAsksThenBringsBackTheShippedFile)
{
    Fixture f;
    f.openFromMenu("Ustawieniaczcionki1", [&] {
        f.chooseType(4);
        f.chooseObject("ZMIENNA_Rok1_DATA_EDIT");
        f.edit("X1Edit")->setFocus();
        // One arrow press is stored at once, which is enough to make the file differ from the
        // shipped copy without using SaveButton.
        QTest::keyClick(f.edit("X1Edit"), Qt::Key_Down);
        const QByteArray shipped = readFile(installDir() + "/kalibracja/kalibracja_telmora_arkusz_str2.set");
        ASSERT_NE(readFile(file(4)), shipped);

        f.button("PrzywrocUstawieniaButton")->click(); // No
        EXPECT_NE(readFile(file(4)), shipped);
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().shown()[0].text, "Czy na pewno chcesz przywrócić orginalne ustawienia kalibracji dla "
                                              "świadectw\nArkusz ocen str 2\n\n");
        EXPECT_EQ(messages().shown()[0].caption, "Reset");

        messages().setNextAnswer(platform::Answer::Yes);
        f.button("PrzywrocUstawieniaButton")->click();
        EXPECT_EQ(readFile(file(4)), shipped);
        EXPECT_EQ(f.objects()->currentIndex(), 3);
    });
}

TEST(FormattingDialog, FromAnEditorOnlyItsTypeWithoutCoordinatesOrSamples)
{
    Fixture f;
    const QByteArray before = f.w.currentRecord().document(1).text("ZMIENNA_NazwaSzkoly1_DATA_EDIT");
    // A plain widget can take the editor's place, since the dialog is only expected to hide it and
    // show it again.
    QWidget editor;
    editor.show();
    bool ran = false;
    // Same arrangement as in openFromMenu(): queued first, because openFromEditor() returns only
    // after the close button has been clicked.
    QTimer::singleShot(0, f.dialog, [&] {
        ran = true;
        EXPECT_EQ(f.dialog->windowTitle(), "Czcionka");
        EXPECT_FALSE(editor.isVisible());
        EXPECT_TRUE(f.types()->isHidden());
        EXPECT_TRUE(f.child<QLabel>("Label2")->isHidden());
        EXPECT_TRUE(f.child<QGroupBox>("GroupBox1")->isHidden());
        EXPECT_EQ(f.types()->currentIndex(), 2);
        for (int i = 0; i < f.objects()->count(); ++i)
            EXPECT_TRUE(f.objects()->itemText(i).contains("ZMIENNA"));
        // Opened this way, the dialog leaves the record's own text in place, whereas the menu path
        // fills in samples.
        EXPECT_EQ(f.w.currentRecord().document(1).text("ZMIENNA_NazwaSzkoly1_DATA_EDIT"), before);
        f.button("CloseButton")->click();
    });
    f.dialog->openFromEditor(&editor, 2, f.w.renderOptions());
    EXPECT_TRUE(ran);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(f.dialog->renderOptions().FormattingMode);
    // The same dialog object also serves the menu entries, so whatever the editor path hid or
    // switched off has to be back once it returns.
    EXPECT_FALSE(f.types()->isHidden());
    EXPECT_TRUE(f.dialog->FillSamples);
    EXPECT_FALSE(f.dialog->HideCoordinates);
}

TEST(FormattingDialog, AFontThatIsNotInstalledNamesItsStandIn)
{
    Fixture f;
    f.openFromMenu("Formatowaniewiadectwapodstawowe1", [&] {
        QLabel* note = f.child<QLabel>("FontSubstituteLabel");
        f.child<QComboBox>("FontsNameComboBox")->setEditText("Czcionka Nieznana");
        EXPECT_FALSE(note->isHidden());
        EXPECT_TRUE(note->text().contains("„Czcionka Nieznana”"));
        // The expected family is asked from Qt at run time, so the test does not depend on which
        // fonts the machine has.
        EXPECT_TRUE(note->text().contains(QFontInfo(QFont("Czcionka Nieznana")).family()));
        // Takes a name from the dialog's own list, which avoids assuming a particular installed
        // font.
        const QString installed = f.child<QComboBox>("FontsNameComboBox")->itemText(0);
        f.child<QComboBox>("FontsNameComboBox")->setEditText(installed);
        EXPECT_TRUE(note->isHidden());
    });
}

// Goes through two nested modal windows, the editor and the dialog opened from it, and stores a
// new font on the way.
TEST(FormattingDialog, TheEditorsFontButtonOpensItForTheEditorsTypeOverTheStudentsData)
{
    Fixture f;
    EditorWindow* editor = f.w.editor(DocumentTable::Koniec);
    const QByteArray name = f.w.currentRecord().document(0).text("ZMIENNA_ImieNazwisko_STR1_DATA_EDIT");
    bool ran = false;
    // The outer timer fires inside editor->exec(). It queues the inner one before clicking
    // BitBtn1, because that click blocks until the dialog closes. The inner checks run during the
    // click, and only afterwards does reject() end the editor.
    QTimer::singleShot(0, editor, [&] {
        QTimer::singleShot(0, f.dialog, [&] {
            ran = true;
            EXPECT_EQ(f.dialog->windowTitle(), "Czcionka");
            EXPECT_FALSE(editor->isVisible());
            EXPECT_EQ(f.types()->currentIndex(), 0);
            EXPECT_TRUE(f.child<QGroupBox>("GroupBox1")->isHidden());
            EXPECT_EQ(f.w.currentRecord().document(0).text("ZMIENNA_ImieNazwisko_STR1_DATA_EDIT"), name);
            f.child<QComboBox>("FontsNameComboBox")->setEditText("Liberation Sans");
            f.button("SaveButton")->click();
            f.button("CloseButton")->click();
        });
        editor->button("BitBtn1")->click(); // "Ustawienia czcionki" of the certificate
        editor->reject();
    });
    editor->exec();
    EXPECT_TRUE(ran);
    // Only the font name has changed; coordinates, size, alignment and styles are written back as
    // they were.
    EXPECT_EQ(lineOf(0, "ZMIENNA_ImieNazwisko_STR1_DATA_EDIT"),
              "<ZMIENNA_ImieNazwisko_STR1_DATA_EDIT>110,319,775,341 STR1 ZMIENNA:,Liberation Sans,12,1,0,0,0,0");
    EXPECT_FALSE(f.dialog->renderOptions().FormattingMode);
}
