/*
 * Drives the student data dialog with key presses and clicks, then checks what it left in the
 * working copy, the current record and the student list. Each test builds a `Program`, which joins
 * those three to one dialog, and passes its steps to `add` or `edit`. The steps are queued before
 * the dialog opens and run while it is shown, so checks inside them see the live dialog and checks
 * after them see the stored result. Dialog messages are read from `messages()`, and an answer
 * other than the default must be set there before the click that asks the question.
 */
#include "TestEnvironment.h"
#include "UserSteps.h"

#include "records/CurrentRecord.h"
#include "records/CertificateFile.h"
#include "ui/StudentDialog.h"
#include "records/StudentList.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "records/FileState.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace testenv;
using platform::Answer;

namespace {

// Keys and record fields are compared as CP1250 bytes, so an expected text with Polish letters has
// to be converted. Plain ASCII literals are the same in both encodings and are used directly.
QByteArray cp(const QString& s) { return platform::toCp1250(s); }

// Types text key by key, Polish and other letters included.
void typeText(QWidget* w, const QString& text)
{
    // The letter travels as the event's text with no key code, because `QTest::keyClicks` is not
    // suited to letters outside Latin-1. One event pair is sent per UTF-16 unit, so a character
    // that needs a surrogate pair would arrive as two halves.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// The dialog is declared last because it is built from the other three members, and so it is also
// destroyed before them. Tests read `record`, `list` and `state` directly to see what the dialog
// did to them.
struct Program {
    FileState state;
    StudentList list{CertificateFile::workingCopy()};
    CurrentRecord record;
    TFDaneUcznia dialog{record, list, state};

    Program()
    {
        // The dialog member already exists when this body runs. The suggestion files are still in
        // time, because they are read when the dialog is shown.
        writeFile(mainDataDir() + "/lista_miast.txt", cp1250Lines(u"Kraków\nŁódź\nWrocław"_qs));
        writeFile(mainDataDir() + "/lista_woj.txt", cp1250Lines(u"dolnośląskie\nmałopolskie"_qs));
    }

    // Runs a command that shows the dialog modally; steps act on the shown dialog. When the
    // steps leave it open, it is cancelled.
    void run(const std::function<void()>& command, const std::function<void()>& steps)
    {
        // The timer has to be set before the command, which does not return until the dialog
        // closes; the steps then run from the dialog's own event loop. A failed ASSERT inside the
        // steps leaves only their lambda, so the cancelling below still happens and the test
        // cannot hang on an open dialog.
        QTimer::singleShot(0, &dialog, [this, steps] {
            steps();
            if (dialog.isVisible())
                clickButton(&dialog, u"Anuluj"_qs);
        });
        command();
    }
    void add(const std::function<void()>& steps)
    {
        run([this] { dialog.showForAdd(); }, steps);
    }
    // Shows whatever `record` holds at that moment, so a test loads the student into it first.
    void edit(const std::function<void()>& steps)
    {
        run([this] { dialog.showForEdit(); }, steps);
    }

    // Works for plain fields and for editable combo boxes. The sex box has no line edit, so it
    // goes through `chooseSex`. The old content is deleted first, which means that an empty text
    // clears the field.
    void type(const char* field, const QString& text)
    {
        QLineEdit* line = dialog.edit(field) ? dialog.edit(field) : dialog.combo(field)->lineEdit();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        typeText(line, text);
    }
    // Index 0 is "kobieta", 1 is "mężczyzna", and -1 leaves nothing chosen.
    void chooseSex(int index) { dialog.combo(studentfield::Plec)->setCurrentIndex(index); }
    void clickOk() { QTest::mouseClick(dialog.findChild<QPushButton*>("OKButton"), Qt::LeftButton); }

    // A man born on 12 May 1999: the PESEL agrees with the sex chosen here.
    void fill(const QString& surname, const QString& given, const QString& pesel = u"99051212359"_qs)
    {
        type(studentfield::Nazwisko, surname);
        type(studentfield::Imie, given);
        chooseSex(1);
        type(studentfield::NrPesel, pesel);
    }
};

} // namespace

TEST(StudentDialog, ControlsLimitsLabelsAndTabOrder)
{
    Program p;
    TFDaneUcznia& d = p.dialog;
    EXPECT_EQ(d.windowTitle(), "Dane ucznia");
    const struct {
        const char* name;
        const char16_t* label;
        int maxLength;
    } edits[] = {{"Nazwisko_DATA_EDIT", u"nazwisko", 48}, {"Imie_DATA_EDIT", u"imię", 48},
                 {"UrodzonyDnia_DATA_EDIT", u"urodzony dnia", 46}, {"NrDziennika_DATA_EDIT", u"nr ucznia na świadectwie", 48},
                 {"NrPesel_DATA_EDIT", u"numer PESEL", 11}};
    for (const auto& e : edits) {
        QLineEdit* line = d.findChild<QLineEdit*>(e.name);
        ASSERT_TRUE(line) << e.name;
        EXPECT_EQ(line->maxLength(), e.maxLength);
        // The label is found through its buddy, so this also proves that the caption belongs to
        // this very field and not merely that the text stands somewhere in the dialog.
        QLabel* label = nullptr;
        for (QLabel* l : d.findChildren<QLabel*>())
            if (l->buddy() == line)
                label = l;
        ASSERT_TRUE(label) << e.name;
        EXPECT_EQ(label->text(), QString::fromUtf16(e.label));
    }
    QComboBox* sex = d.findChild<QComboBox*>("Plec_DATA_COMBOBOX");
    ASSERT_TRUE(sex);
    EXPECT_FALSE(sex->isEditable());
    EXPECT_EQ(sex->count(), 2);
    EXPECT_EQ(sex->itemText(1), u"mężczyzna"_qs);
    QComboBox* year = d.findChild<QComboBox*>("UrodzonyRok_DATA_COMBOBOX");
    EXPECT_TRUE(year->isEditable());
    // Two samples ten places apart show that the years run upwards one by one from 1990.
    EXPECT_EQ(year->itemText(0), "1990");
    EXPECT_EQ(year->itemText(10), "2000");

    const char* order[] = {"Nazwisko_DATA_EDIT", "Imie_DATA_EDIT", "Plec_DATA_COMBOBOX", "UrodzonyDnia_DATA_EDIT",
                           "UrodzonyRok_DATA_COMBOBOX", "UrodzonyMiasto_DATA_COMBOBOX", "UrodzonyWoj_DATA_COMBOBOX",
                           "NrDziennika_DATA_EDIT", "NrPesel_DATA_EDIT", "OKButton", "AnulujButton"};
    QWidget* w = d.findChild<QWidget*>(order[0]);
    // Follows the focus chain from the surname field. Widgets that take no focus or have no name
    // are passed over, so a new named control that accepts focus must be added to `order` at its
    // place.
    for (size_t i = 1; i < std::size(order); ++i) {
        w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty())
            w = w->nextInFocusChain(); // a combo box's own line edit
        EXPECT_EQ(w->objectName(), order[i]);
    }
}

TEST(StudentDialog, AddingWritesTheRecordAndCapitalisesAsciiFirstLetters)
{
    Program p;
    // Leaves a value in a document of the current record, so that the empty field in the written
    // file proves that adding a student clears the documents.
    p.record.document(DocumentTable::Koniec).setText("ZMIENNA_Szkola1_STR1_DATA_EDIT", "from the student before");
    p.add([&] {
        EXPECT_EQ(p.dialog.combo(studentfield::UrodzonyMiasto)->count(), 3); // the town list
        // The surname becomes "Nowak", but "łucja" keeps its small letter because ł is not ASCII.
        // The same spelling goes into both the key and the field.
        p.fill(u"nowak"_qs, u"łucja"_qs);
        p.type(studentfield::UrodzonyRok, u"1999"_qs);
        p.type(studentfield::UrodzonyMiasto, u"Łódź"_qs);
        p.clickOk();
        EXPECT_FALSE(p.dialog.isVisible());
    });
    EXPECT_TRUE(p.state.UnsavedChanges);
    EXPECT_EQ(p.record.student.StudentKey, cp(u"Nowak łucja"_qs));
    const QByteArray file = readFile(strFunSciezkaKopiiRoboczej());
    EXPECT_TRUE(file.startsWith(cp(u"<DANE SWIADECTW DLA: Nowak łucja>\r\n\t<DANE UCZNIA SZKOLY POLICEALNEJ>\r\n"
                                   "\t\t<Imie_DATA_EDIT>łucja\r\n"_qs)));
    EXPECT_TRUE(file.contains(cp(u"\t\t<Plec_DATA_COMBOBOX>mężczyzna\r\n"_qs)));
    EXPECT_TRUE(file.contains(cp(u"\t\t<UrodzonyMiasto_DATA_COMBOBOX>Łódź\r\n"_qs)));
    EXPECT_TRUE(file.contains("\t\t<ZMIENNA_Szkola1_STR1_DATA_EDIT>\r\n")); // the documents were emptied
    // The working copy holds this one record and nothing else, byte for byte what the current
    // record in memory gives.
    EXPECT_EQ(file, p.record.recordBytes(cp(u"Nowak łucja"_qs)));
    EXPECT_EQ(p.list.keys(), QList<QByteArray>{cp(u"Nowak łucja"_qs)});
    EXPECT_TRUE(messages().shown().isEmpty()) << qPrintable(messages().texts().join('|'));

    // The next student of the class: year, town and voivodeship are already there.
    p.add([&] {
        // These steps press nothing, so `run` cancels the dialog afterwards and no second student
        // is stored. Surname and sex start empty because they differ from student to student.
        EXPECT_EQ(p.dialog.edit(studentfield::Nazwisko)->text(), "");
        EXPECT_EQ(p.dialog.combo(studentfield::Plec)->currentIndex(), -1);
        EXPECT_EQ(p.dialog.combo(studentfield::UrodzonyRok)->currentText(), "1999");
        EXPECT_EQ(p.dialog.combo(studentfield::UrodzonyMiasto)->currentText(), u"Łódź"_qs);
    });
}

TEST(StudentDialog, ChecksInOrderWithTheirMessagesAndFocus)
{
    Program p;
    // Each row repairs just the fault reported by the row before. The first row breaks all four
    // rules and still gets only the surname message, which fixes the order: surname, given name,
    // sex, PESEL. The fourth number has ten digits, one too few.
    const struct {
        const char16_t* surname;
        const char16_t* given;
        int sex;
        const char16_t* pesel;
        const char16_t* message; // nullptr: accepted
        const char* focus;
    } cases[] = {
        {u"", u"", -1, u"", u"Nazwisko ucznia jest wymagane", "Nazwisko_DATA_EDIT"},
        {u"Nowak", u"", -1, u"", u"Imię ucznia jest wymagane", "Imie_DATA_EDIT"},
        {u"Nowak", u"Jan", -1, u"", u"Płeć ucznia jest wymagana", "Plec_DATA_COMBOBOX"},
        {u"Nowak", u"Jan", 1, u"9905121234", u"Brak numeru PESEL lub jego długość jest niewłaściwa", "NrPesel_DATA_EDIT"},
        {u"Nowak", u"Jan", 0, u"abcdefghijk", nullptr, nullptr}, // any eleven characters, after the warning
    };
    for (const auto& c : cases) {
        messages().clear();
        p.add([&] {
            p.type(studentfield::Nazwisko, QString::fromUtf16(c.surname));
            p.type(studentfield::Imie, QString::fromUtf16(c.given));
            p.chooseSex(c.sex);
            p.type(studentfield::NrPesel, QString::fromUtf16(c.pesel));
            // The question is asked inside the click on OK, so the answer has to be waiting before
            // it.
            if (!c.message)
                messages().setNextAnswer(Answer::Yes); // "Zapisz mimo to"
            p.clickOk();
            if (!c.message) {
                EXPECT_FALSE(p.dialog.isVisible());
                return;
            }
            EXPECT_TRUE(p.dialog.isVisible());
            ASSERT_EQ(messages().shown().size(), 1);
            EXPECT_EQ(messages().shown()[0].text, QString::fromUtf16(c.message));
            EXPECT_EQ(messages().shown()[0].caption, "Brak danych");
            EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Warning);
            EXPECT_EQ(p.dialog.focusWidget()->objectName(), c.focus);
        });
    }
    // One key after five attempts: the four refused ones stored nothing.
    EXPECT_EQ(p.list.keys(), QList<QByteArray>{"Nowak Jan"});
}

TEST(StudentDialog, BirthDataIsCheckedAgainstTheCalendarAndThePesel)
{
    Program p;
    // Refused: a day its month lacks, a year that is not four digits.
    const struct {
        const char16_t* day;
        const char16_t* year;
        const char16_t* message; // nullptr: accepted
        const char* focus;
    } refusals[] = {
        {u"32 lutego", u"", u"Nie ma takiego dnia: „32 lutego”.", "UrodzonyDnia_DATA_EDIT"},
        {u"31.04.1999", u"", u"Nie ma takiego dnia: „31.04.1999”.", "UrodzonyDnia_DATA_EDIT"},
        {u"29 lutego", u"1999", u"Nie ma takiego dnia: „29 lutego” w roku 1999.", "UrodzonyDnia_DATA_EDIT"},
        {u"12 maja", u"99", u"Rok urodzenia „99” musi mieć cztery cyfry, np. 2001.", "UrodzonyRok_DATA_COMBOBOX"},
        {u"wiosną", u"1999", nullptr, nullptr}, // not a date: free text, as before
    };
    for (const auto& c : refusals) {
        messages().clear();
        p.add([&] {
            p.fill(u"Nowak"_qs, u"Jan"_qs);
            p.type(studentfield::UrodzonyDnia, QString::fromUtf16(c.day));
            p.type(studentfield::UrodzonyRok, QString::fromUtf16(c.year));
            p.clickOk();
            EXPECT_EQ(p.dialog.isVisible(), c.message != nullptr) << QString::fromUtf16(c.day).toStdString();
            if (!c.message)
                return;
            ASSERT_EQ(messages().shown().size(), 1);
            EXPECT_EQ(messages().shown()[0].text, QString::fromUtf16(c.message));
            EXPECT_EQ(messages().shown()[0].caption, u"Błędne dane"_qs);
            EXPECT_EQ(p.dialog.focusWidget()->objectName(), c.focus);
        });
    }

    // Warned, never refused: what disagrees with the PESEL is named; "Popraw" goes back to
    // the number, "Zapisz mimo to" stores.
    QFile::remove(strFunSciezkaKopiiRoboczej());
    // The accepted "wiosną" row stored Nowak Jan; with the working copy removed, the list at the
    // end can hold Nowak Ewa alone.
    messages().clear();
    p.add([&] {
        p.fill(u"Nowak"_qs, u"Ewa"_qs); // 99051212359: a man, 12 maja 1999
        // Overrides the man that `fill` has just chosen, so that sex, day and year all disagree
        // with the number and must appear together in one question.
        p.chooseSex(0);
        p.type(studentfield::UrodzonyDnia, u"13 maja"_qs);
        p.type(studentfield::UrodzonyRok, u"1998"_qs);
        messages().setNextAnswer(Answer::No);
        p.clickOk();
        EXPECT_TRUE(p.dialog.isVisible());
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().shown()[0].text, u"Sprawdź dane ucznia:\n"
                                              "– data urodzenia: 13 maja, w numerze PESEL: 12 maja\n"
                                              "– rok urodzenia: 1998, w numerze PESEL: 1999\n"
                                              "– płeć: kobieta, w numerze PESEL: mężczyzna\n\n"
                                              "Zapisać dane mimo to?"_qs);
        EXPECT_EQ(messages().shown()[0].caption, u"Sprawdzenie danych"_qs);
        EXPECT_EQ(messages().shown()[0].buttonTexts, (QStringList{u"Zapisz mimo to"_qs, u"Popraw"_qs}));
        EXPECT_EQ(p.dialog.focusWidget()->objectName(), "NrPesel_DATA_EDIT");

        // The weighted sum of the first ten digits is 128, so the check digit would have to be 2,
        // not 5. The messages are not cleared in between, which is why the new question is the
        // second one.
        p.type(studentfield::NrPesel, u"99051212345"_qs); // a wrong check digit
        messages().setNextAnswer(Answer::Yes);
        p.clickOk();
        EXPECT_FALSE(p.dialog.isVisible());
        ASSERT_EQ(messages().shown().size(), 2);
        EXPECT_TRUE(messages().shown()[1].text.contains(
            u"numer PESEL 99051212345 jest błędny: nie zgadza się cyfra kontrolna lub zapisana w nim data"_qs));
    });
    EXPECT_EQ(p.list.keys(), QList<QByteArray>{"Nowak Ewa"});
}

TEST(StudentDialog, AnExistingKeyIsReplacedOnlyOnYes)
{
    Program p;
    CurrentRecord old;
    old.student.setText(studentfield::Nazwisko, "Nowak");
    old.document(DocumentTable::ArkuszStr2).setText("ZMIENNA_Rok1_DATA_EDIT", "2023/2024");
    // The stored key is in capitals while the dialog will form "Nowak Jan", so the question below
    // shows that keys are compared without regard to case.
    writeFile(strFunSciezkaKopiiRoboczej(), old.recordBytes("NOWAK JAN"));

    p.add([&] {
        p.fill(u"Nowak"_qs, u"Jan"_qs); // No: the dialog stays for another name
        p.clickOk();
        EXPECT_TRUE(p.dialog.isVisible());
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().shown()[0].text, "Uczeń \"Nowak Jan\" już istnieje.\nCzy chcesz zastąpić istniejącego ucznia ?"
                                              "\n\nUwaga wszystkie dane zostaną nadpisane.");
        EXPECT_EQ(messages().shown()[0].caption, "Edycja");
        EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Warning);
        // Nothing may be written before the user agrees: the old record is still there byte for
        // byte.
        EXPECT_EQ(readFile(strFunSciezkaKopiiRoboczej()), old.recordBytes("NOWAK JAN"));
        messages().setNextAnswer(Answer::Yes);
        p.clickOk();
        EXPECT_FALSE(p.dialog.isVisible());
    });
    CurrentRecord now;
    ASSERT_TRUE(CertificateFile::workingCopy().bFunWczytajDaneUcznia("Nowak Jan", now));
    EXPECT_EQ(now.document(DocumentTable::ArkuszStr2).text("ZMIENNA_Rok1_DATA_EDIT"), ""); // documents emptied
    // The record is replaced, not added beside the old one, and the key takes the newly typed
    // spelling.
    EXPECT_EQ(p.list.keys(), QList<QByteArray>{"Nowak Jan"});
}

TEST(StudentDialog, EditingMovesTheRecordUnderTheNewKeyWithItsDocuments)
{
    Program p;
    CurrentRecord a, b;
    a.student.setText(studentfield::Nazwisko, "Adamski");
    a.student.setText(studentfield::Imie, "Piotr");
    b.student.setText(studentfield::Nazwisko, "Nowak");
    b.student.setText(studentfield::Imie, "Jan");
    b.student.setText(studentfield::Plec, cp(u"mężczyzna"_qs));
    // Sex and number agree, so OK in the edit below raises no PESEL question that would keep the
    // dialog open.
    b.student.setText(studentfield::NrPesel, "99051212359");
    b.document(DocumentTable::ArkuszStr6).setLines("ZMIENNA_Ocena1_DATA_MEMO", {"dobry"});
    // Nowak stands first here. After the edit Adamski does, because the old record is taken out
    // and the renamed one comes after the others.
    writeFile(strFunSciezkaKopiiRoboczej(), b.recordBytes("Nowak Jan") + a.recordBytes("Adamski Piotr"));
    ASSERT_TRUE(CertificateFile::workingCopy().bFunWczytajDaneUcznia("Nowak Jan", p.record)); // the click on the tree

    p.edit([&] {
        EXPECT_EQ(p.dialog.combo(studentfield::Plec)->currentText(), u"mężczyzna"_qs);
        p.type(studentfield::Nazwisko, u"Nowakowski"_qs);
        p.clickOk();
    });
    const QByteArray file = readFile(strFunSciezkaKopiiRoboczej());
    EXPECT_TRUE(file.startsWith(a.recordBytes("Adamski Piotr")));
    EXPECT_TRUE(file.contains("<DANE SWIADECTW DLA: Nowakowski Jan>"));
    EXPECT_FALSE(file.contains("<DANE SWIADECTW DLA: Nowak Jan>"));
    EXPECT_TRUE(file.contains("\t\t<ZMIENNA_Ocena1_DATA_MEMO>dobry\r\n"));
    EXPECT_EQ(p.list.keys(), (QList<QByteArray>{"Adamski Piotr", "Nowakowski Jan"}));

    // Anuluj keeps nothing of what was typed.
    p.edit([&] {
        p.type(studentfield::Nazwisko, u"Typed"_qs);
        clickButton(&p.dialog, u"Anuluj"_qs);
    });
    // Typed text reaches the record only through OK, so the surname from the edit before is still
    // there.
    EXPECT_EQ(p.record.student.text(studentfield::Nazwisko), "Nowakowski");
}

TEST(StudentDialog, SuggestionListsAndRefusedCharacters)
{
    Program p;
    // Removed after `Program` has written it, so the failure comes up while the dialog is being
    // shown, before the steps run. The town list is still filled.
    QFile::remove(mainDataDir() + "/lista_woj.txt");
    p.add([&] {
        ASSERT_EQ(messages().shown().size(), 1); // the dialog opens anyway
        EXPECT_EQ(messages().shown()[0].text, "Funkcja: vFunWczytajWoj()\n\nBłąd otwarcia pliku do odczytu\n" + mainDataDir()
                                                  + "/lista_woj.txt\nKod błędu: 2");
        EXPECT_EQ(p.dialog.combo(studentfield::UrodzonyMiasto)->itemText(1), u"Łódź"_qs);

        messages().clear();
        p.type(studentfield::Nazwisko, u"Nowak"_qs);
        // `typeText` adds to the "Nowak" already there, where `type` would clear it first. 日 has
        // no place in CP1250 and is refused, while the € typed into the town belongs to it and
        // stays.
        typeText(p.dialog.edit(studentfield::Nazwisko), u"日"_qs);
        typeText(p.dialog.combo(studentfield::UrodzonyMiasto)->lineEdit(), u"Kraków €"_qs);
        // Pending events run before the count, so a message that is queued rather than shown at
        // once is counted too.
        QCoreApplication::processEvents();
        EXPECT_EQ(p.dialog.edit(studentfield::Nazwisko)->text(), "Nowak");
        EXPECT_EQ(p.dialog.combo(studentfield::UrodzonyMiasto)->currentText(), u"Kraków €"_qs);
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().shown()[0].text,
                  u"Tych znaków nie można zapisać w pliku świadectw: 日\nTekst nie został wpisany."_qs);
    });
}
