/*
 * Drives the document editors and the school template dialog with key presses, clicks, wheel
 * events and pastes, then compares the fields with the record in memory and with the bytes of the
 * working copy. Tests that need the tree, the preview or the edit command go through Program; the
 * others open an EditorWindow or TFDaneSzkoly directly on a CurrentRecord of their own. The
 * windows run modally, so the steps are queued on a zero timer first and take place inside the
 * event loop of the command that shows the window. Typing reaches the record while the editor is
 * still open, but the working copy changes on OK.
 */
#include "TestEnvironment.h"
#include "UserSteps.h"

#include "editors/SchoolTemplate.h"
#include "formatting/FieldBoxes.h"
#include "formatting/FormattingRecord.h"
#include "platform/Clock.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "records/CurrentRecord.h"
#include "records/CertificateFile.h"
#include "records/StudentList.h"
#include "ui/EditorWindow.h"
#include "ui/MainWindow.h"
#include "ui/PreviewPane.h"
#include "ui/MemoEdit.h"
#include "ui/SchoolTemplateDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace testenv;

namespace {

QByteArray cp(const QString& s) { return platform::toCp1250(s); }

const QString kExample = QStringLiteral(TELMORA_SOURCE_DIR "/examples/przyklad.tlmr");

// Types text key by key into whatever has the focus in w.
void typeText(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        // The letter travels in the event's text and not in its key code, so Polish or Cyrillic
        // letters need no matching keyboard layout. sendEvent delivers straight to w, so the
        // caller must pass the widget that is to take the keys.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// Replaces the content of a line edit or an editable combo box the way a user would. An empty text
// leaves the field cleared; a memo is not accepted and fails the assertion.
void retype(QWidget* field, const QString& text)
{
    QLineEdit* line = qobject_cast<QLineEdit*>(field);
    if (auto* combo = qobject_cast<QComboBox*>(field))
        line = combo->lineEdit();
    ASSERT_TRUE(line);
    line->selectAll();
    // Deleting the selection with a key goes through the field's own input handling, which a call
    // to clear() would bypass.
    QTest::keyClick(line, Qt::Key_Delete);
    typeText(line, text);
}

QString textOf(QWidget* field)
{
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->currentText();
    if (auto* memo = qobject_cast<MemoEdit*>(field))
        return memo->toPlainText();
    // The field must be one of the three kinds handled here: a combo box, a memo, whose lines come
    // back joined by line feeds, or a line edit.
    return qobject_cast<QLineEdit*>(field)->text();
}

// Runs a command that shows a window modally; steps act on the shown window, which is
// then cancelled if still open.
void whileShown(QDialog* dialog, const std::function<void()>& command, const std::function<void()>& steps)
{
    QTimer::singleShot(0, dialog, [dialog, steps] {
        // A failed ASSERT in steps leaves just that function, so the window is still closed below
        // and the modal command can return instead of hanging the test run.
        steps();
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected); // closed by the test, without the editor's question
    });
    // Blocks until the window closes; the timer set above fires in the event loop that the command
    // starts.
    command();
}

// The record of key as the file holds it: from its header to its end line.
QByteArray recordOf(const QByteArray& file, const QByteArray& key)
{
    const qsizetype start = file.indexOf("<DANE SWIADECTW DLA: " + key + ">\r\n");
    const QByteArray end = "</KONIEC DANYCH SWIADECTW>\r\n";
    // Searching from the header onwards skips the end lines of the records before it.
    const qsizetype stop = file.indexOf(end, start);
    return start < 0 || stop < 0 ? QByteArray() : file.mid(start, stop + end.size() - start);
}

// The example class opened in the main window, with one of its students' documents clicked.
struct Program {
    // The main window belongs to the test and goes with it. The member file keeps the example's
    // bytes as they were before any edit, for comparison with the working copy.
    MainWindow w;
    QByteArray file;

    Program()
    {
        provisionDataFolder();
        w.vFunInicjalizujProgram();
        file = readFile(kExample);
        writeFile(strFunSciezkaKopiiRoboczej(), file);
        // EXPECT and not ASSERT, since the latter returns from the function and gtest does not
        // allow that in a constructor.
        EXPECT_TRUE(w.students().bFunWczytajListeUczniow());
        messages().clear();
    }
    // Child 0 is the certificate edited as Koniec and child 3 the page edited as ArkuszStr3. An
    // unknown student gives null; of two with the same name the first is taken.
    QTreeWidgetItem* item(const QString& student, int child)
    {
        for (int i = 0; i < w.tree()->topLevelItemCount(); ++i)
            if (w.tree()->topLevelItem(i)->text(0) == student)
                return w.tree()->topLevelItem(i)->child(child);
        return nullptr;
    }
    void select(const QString& student, int child)
    {
        w.tree()->setCurrentItem(item(student, child));
        // Making the item current is followed by a click, as a user's choice would be; the tests
        // read the preview and the current record right afterwards.
        clickCurrentEntry(w.tree());
    }
    // The edit command on the selected entry; steps act on the shown editor.
    void edit(int entry, const std::function<void(EditorWindow&)>& steps)
    {
        // entry has to be the document selected in the tree. The command opens the editor of the
        // selection, and with another entry the steps would run on a window that is not showing.
        EditorWindow* e = w.editor(entry);
        whileShown(e, [this] { runCommand(&w, "Edytujwybranewiadectwo1"); }, [e, steps] { steps(*e); });
    }
};

} // namespace

TEST(EditorWindow, CertificateOkWritesExactlyTheEditedRecordAndRedrawsThePreview)
{
    Program p;
    // Keeps the edit command from offering a new template first, which would put a question in
    // front of the editor.
    writeFile(mainDataDir() + "/ustawienia.set", cp1250Lines(u"<SZABLON DANYCH SZKOLY>TRUE\n"_qs));
    const QString student = u"Kowalski Piotr"_qs;
    p.select(student, 0);
    const QImage before = p.w.preview()->pageImage(1);
    const QByteArray key = cp(student);
    const QByteArray oldRecord = recordOf(p.file, key);
    ASSERT_FALSE(oldRecord.isEmpty());
    // Taken before the edit, both to check what the editor shows and to find the line to replace
    // in the expected record.
    const QByteArray oldYear = p.w.currentRecord().document(DocumentTable::Koniec).text(
        "ZMIENNA_RokSzkolny1_STR1_DATA_EDIT");

    p.edit(DocumentTable::Koniec, [&](EditorWindow& e) {
        EXPECT_EQ(e.objectName(), "TFKoniec");
        EXPECT_EQ(e.windowTitle(), u"Świadectwo ukończenia szkoły policealnej"_qs);
        EXPECT_EQ(e.pages()->currentIndex(), 1); // "Strona2" at the first showing
        EXPECT_EQ(e.pages()->tabText(0), "Strona 1");
        EXPECT_EQ(e.pages()->tabText(1), "Strona2");
        QWidget* year = e.field("ZMIENNA_RokSzkolny1_STR1_DATA_EDIT");
        EXPECT_EQ(textOf(year), QString::fromLatin1(oldYear));
        EXPECT_FALSE(e.field("ZMIENNA_ImieNazwisko_STR1_DATA_EDIT")->isEnabled());
        auto* number = qobject_cast<QLineEdit*>(e.field("ZMIENNA_NrNaSwiadectwie_STR1_DATA_EDIT"));
        EXPECT_TRUE(number->isEnabled());
        EXPECT_TRUE(number->isReadOnly());
        // Five characters go in and four stay: "20255" becomes "2025", and that is the value OK
        // then writes.
        retype(year, "20255"); // the field takes four characters
        EXPECT_EQ(textOf(year), "2025");
        e.button("OKBitBtn")->click();
    });

    // An independent writer: the old record removed, the edited one at the end.
    QByteArray expectedRecord = oldRecord;
    // The tabs, the tag and the CRLF are all matched, so the same year elsewhere in the record is
    // not touched.
    expectedRecord.replace("\t\t<ZMIENNA_RokSzkolny1_STR1_DATA_EDIT>" + oldYear + "\r\n",
                           "\t\t<ZMIENNA_RokSzkolny1_STR1_DATA_EDIT>2025\r\n");
    // If the example already held 2025, the edit would change nothing and the comparison below
    // would prove little.
    ASSERT_NE(expectedRecord, oldRecord);
    QByteArray expected = p.file;
    // OK takes the old record out and appends the new one, so an edited student moves to the end
    // of the file. The bytes of the other records must stay as they were.
    expected.remove(expected.indexOf(oldRecord), oldRecord.size());
    expected += expectedRecord;
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
    EXPECT_TRUE(readFile(strFunSciezkaKopiiRoboczej()) == expected);

    // The same entry is selected again, read from the file, and drawn anew.
    EXPECT_EQ(p.w.strFunWybranyUczen(), student);
    EXPECT_EQ(p.w.strFunWybraneSwiadectwo(), u"MEN-I/33/2 ukończenie szkoły"_qs);
    EXPECT_EQ(p.w.currentRecord().document(DocumentTable::Koniec).text("ZMIENNA_RokSzkolny1_STR1_DATA_EDIT"), "2025");
    EXPECT_NE(p.w.preview()->pageImage(1), before);
    EXPECT_TRUE(p.w.fileState().UnsavedChanges);
    EXPECT_TRUE(messages().shown().isEmpty()) << qPrintable(messages().texts().join("\n"));
}

TEST(EditorWindow, AnulujLeavesTheWorkingCopyAndTheNextOpeningShowsTheStoredData)
{
    Program p;
    writeFile(mainDataDir() + "/ustawienia.set", cp1250Lines(u"<SZABLON DANYCH SZKOLY>TRUE\n"_qs));
    p.select(u"Nowak Anna"_qs, 3); // grade page 3
    QString stored;
    p.edit(DocumentTable::ArkuszStr3, [&](EditorWindow& e) {
        stored = textOf(e.field("ZMIENNA_Rok1_DATA_EDIT"));
        retype(e.field("ZMIENNA_Rok1_DATA_EDIT"), "zmienione");
        // Clears the whole page, so there are two kinds of change to drop: a typed value and the
        // emptied fields.
        e.button("WyczyscDaneButton")->click();
        EXPECT_EQ(textOf(e.field("ZMIENNA_ObowiazkoweEduOpis4_DATA_EDIT")), "");
        // The answer has to be ready before the click, since the question is asked and answered
        // within it.
        messages().setNextAnswer(platform::Answer::Yes); // "Odrzucić wprowadzone zmiany?"
        e.button("AnulujButton")->click();
        EXPECT_FALSE(e.isVisible());
    });
    EXPECT_TRUE(readFile(strFunSciezkaKopiiRoboczej()) == p.file);
    p.edit(DocumentTable::ArkuszStr3, [&](EditorWindow& e) {
        EXPECT_EQ(textOf(e.field("ZMIENNA_Rok1_DATA_EDIT")), stored);
        // Also shows that the subject name was not empty to begin with, so the clearing in the
        // first round really removed something.
        EXPECT_FALSE(textOf(e.field("ZMIENNA_ObowiazkoweEduOpis4_DATA_EDIT")).isEmpty());
    });
    EXPECT_TRUE(readFile(strFunSciezkaKopiiRoboczej()) == p.file);
}

TEST(EditorWindow, AnulujAndEscapeAskBeforeDroppingChangesAndCloseAtOnceWithout)
{
    Program p;
    writeFile(mainDataDir() + "/ustawienia.set", cp1250Lines(u"<SZABLON DANYCH SZKOLY>TRUE\n"_qs));
    p.select(u"Nowak Anna"_qs, 0);
    // Unchanged: Escape, and Anuluj, close at once.
    for (bool escape : {true, false})
        p.edit(DocumentTable::Koniec, [&](EditorWindow& e) {
            // Both ways out must behave alike, so the same unchanged document is opened once for
            // each.
            if (escape)
                QTest::keyClick(&e, Qt::Key_Escape);
            else
                clickButton(&e, u"Anuluj"_qs);
            EXPECT_FALSE(e.isVisible());
        });
    EXPECT_TRUE(messages().shown().isEmpty());

    // Changed: "Nie" keeps the editor and what was typed; "Tak" drops it.
    p.edit(DocumentTable::Koniec, [&](EditorWindow& e) {
        retype(e.field("ZMIENNA_Szkola1_STR1_DATA_EDIT"), "wpisane");
        // No answer has been prepared, so the question gets the default No and the editor stays
        // open.
        QTest::keyClick(&e, Qt::Key_Escape);
        EXPECT_TRUE(e.isVisible());
        // Asserted rather than expected, because the lines below index the first message.
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().shown()[0].text, u"Odrzucić wprowadzone zmiany?"_qs);
        EXPECT_EQ(messages().shown()[0].buttons, platform::Buttons::YesNo);
        EXPECT_EQ(textOf(e.field("ZMIENNA_Szkola1_STR1_DATA_EDIT")), "wpisane");
        messages().setNextAnswer(platform::Answer::Yes);
        clickButton(&e, u"Anuluj"_qs);
        EXPECT_FALSE(e.isVisible());
    });
    // One question for Escape, which was refused, and one for Anuluj, which was confirmed.
    EXPECT_EQ(messages().shown().size(), 2);
    EXPECT_TRUE(readFile(strFunSciezkaKopiiRoboczej()) == p.file);
    // The dropped text must be gone from the program's current record too, not just absent from
    // the file.
    EXPECT_NE(p.w.currentRecord().document(DocumentTable::Koniec).text("ZMIENNA_Szkola1_STR1_DATA_EDIT"), "wpisane");
}

TEST(EditorWindow, FieldsLieOnTheBlankWhereTheirValuesPrint)
{
    provisionDataFolder();
    CurrentRecord record;
    StudentList list{CertificateFile::workingCopy()};
    for (int entry = 0; entry < DocumentTable::Count; ++entry) {
        EditorWindow e(entry, record, list);
        const DocumentSchema& schema = DocumentTable::schema(entry);
        // The boxes come from the same layout files that the font and layout settings write, so
        // the test compares the screen with that source and not with fixed numbers.
        const QHash<QByteArray, QRect> boxes =
            readFieldBoxes(strFunPlikKalibracji(formattingTypeOfEntry(entry)), schema);
        for (const FieldSpec& f : schema.fields) {
            const int page = f.name.contains("_STR2_") ? 2 : 1;
            // Page 1 of the certificate has a shorter picture than the other pages, so its
            // vertical scale differs.
            const QSize picture = entry == DocumentTable::Koniec && page == 1 ? QSize(717, 1053) : QSize(717, 1200);
            const QRect box = boxes.value(f.name);
            ASSERT_FALSE(box.isNull()) << f.name.constData();
            // Layout coordinates span 885 by 1314 and are scaled to the picture. A centre at (442,
            // 657) on a 717 by 1200 page lands at about (358, 600).
            const QPointF printed(box.center().x() * picture.width() / 885.0,
                                  box.center().y() * picture.height() / 1314.0);
            const QRect shown = e.fieldRect(f.name);
            // Two pixels leave room for the rounding of box centres and of the scaled position.
            // Centres are compared because a widget need not be as large as its printed box.
            EXPECT_LE(qAbs(shown.center().x() - printed.x()), 2) << f.name.constData();
            EXPECT_LE(qAbs(shown.center().y() - printed.y()), 2) << f.name.constData();
            EXPECT_EQ(e.field(f.name)->parentWidget()->objectName(), "Strona" + QString::number(page));
        }
    }
    EXPECT_TRUE(messages().shown().isEmpty()) << qPrintable(messages().texts().join("\n"));
}

TEST(EditorWindow, ABlankThatCannotBeReadIsSaidAndStandsAsWhitePaperOfItsSize)
{
    provisionDataFolder();
    // Page 1 cut short in its header, page 2 whole: only the first is reported.
    const QString damaged = dataFolder().pictures() + "/blankiet_koniec_str1.jpg";
    // The file is read before it is opened for writing, so it can be cut down in place to its
    // first 40 bytes.
    writeFile(damaged, readFile(damaged).left(40));
    CurrentRecord record;
    StudentList list{CertificateFile::workingCopy()};
    EditorWindow e(DocumentTable::Koniec, record, list);
    // The damaged page keeps the size of its own blank, so the fields on it still have the right
    // area to lie on.
    EXPECT_EQ(e.pageArea(1)->widget()->size(), QSize(717, 1053));
    EXPECT_EQ(e.pageArea(2)->widget()->size(), QSize(717, 1200));
    // The window opens on page 2 and says nothing; page 1 says it when it is shown, after the
    // showing has cleared the status bar.
    e.show();
    // Lets the events caused by the showing run first; otherwise the empty status bar would be
    // checked too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(e.statusBar()->currentMessage(), QString());
    e.pages()->setCurrentIndex(0);
    // Just the start is compared: the reason in brackets after the path is left open.
    EXPECT_TRUE(e.statusBar()->currentMessage().startsWith("Nie można wczytać obrazu blankietu: " + damaged + " ("))
        << qPrintable(e.statusBar()->currentMessage());
    EXPECT_EQ(e.pageArea(1)->widget()->grab().toImage().pixel(20, 20), qRgb(255, 255, 255));
    e.hide();
}

TEST(EditorWindow, ABlankReplacedOnDiskIsShownByTheNextWindow)
{
    provisionDataFolder();
    CurrentRecord record;
    StudentList list{CertificateFile::workingCopy()};
    { EditorWindow first(DocumentTable::Koniec, record, list); }
    // The first window has already loaded the original blank. A picture kept from that time would
    // give the second window the old size and colour.
    QImage other(300, 400, QImage::Format_RGB32);
    other.fill(Qt::green);
    ASSERT_TRUE(other.save(dataFolder().pictures() + "/blankiet_koniec_str1.jpg", "JPG"));
    EditorWindow next(DocumentTable::Koniec, record, list);
    // The page takes its size from the new picture, while page 2, whose file was not replaced,
    // keeps its own.
    EXPECT_EQ(next.pageArea(1)->widget()->size(), QSize(300, 400));
    EXPECT_EQ(next.pageArea(2)->widget()->size(), QSize(717, 1200));
    next.show();
    next.pages()->setCurrentIndex(0);
    const QColor shown = next.pageArea(1)->widget()->grab().toImage().pixelColor(150, 200);
    // JPEG does not keep colours exactly, so the pixel has to be clearly green rather than equal
    // to pure green.
    EXPECT_TRUE(shown.green() > 200 && shown.red() < 60 && shown.blue() < 60) << qPrintable(shown.name());
    next.hide();
}

TEST(EditorWindow, AChangedLayoutMovesTheFieldAtTheNextShowing)
{
    provisionDataFolder();
    CurrentRecord record;
    StudentList list{CertificateFile::workingCopy()};
    EditorWindow e(DocumentTable::ArkuszStr2, record, list);
    const QRect before = e.fieldRect("ZMIENNA_Rok1_DATA_EDIT");
    TRekordKalibracji r;
    // The new box lies 100 layout units lower than the one the editor was built with. On a picture
    // 1200 high that is 100 * 1200 / 1314 = 91.3, so the field is expected 91 pixels further down.
    vFunParsujRekordKalibracji("<ZMIENNA_Rok1_DATA_EDIT>475,156,646,173,Times New Roman,10,1,0,0,0,0", r);
    r.Nazwa = "<ZMIENNA_Rok1_DATA_EDIT>";
    // The 4 must be the formatting type of ArkuszStr2, or the editor would not read the changed
    // file.
    ASSERT_TRUE(bFunZapiszRekordKalibracji(strFunPlikKalibracji(4), r));
    // The window was built before the layout changed, so the move can come only from reading the
    // layout again when it is shown.
    whileShown(&e, [&] { e.exec(); }, [&] {
        EXPECT_EQ(e.fieldRect("ZMIENNA_Rok1_DATA_EDIT").top(), before.top() + int(100 * 1200 / 1314.0 + 0.5));
    });
}

TEST(EditorWindow, MemosKeepTheirLineLimitForEnterPasteAndFileValues)
{
    provisionDataFolder();
    CurrentRecord record;
    StudentList list{CertificateFile::workingCopy()};
    Document& page = record.document(DocumentTable::ArkuszStr2);
    // Two lines more than the memo takes: values that come from a file pass by the key and paste
    // handling, yet the limit must hold for them as well.
    page.setLines("ZMIENNA_Szczegolne1_DATA_MEMO", {"1", "2", "3", "4", "5"}); // as a read would
    EditorWindow e(DocumentTable::ArkuszStr2, record, list);
    whileShown(&e, [&] { e.exec(); }, [&] {
        auto* memo = qobject_cast<MemoEdit*>(e.field("ZMIENNA_Szczegolne1_DATA_MEMO"));
        ASSERT_TRUE(memo);
        EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(memo->toPlainText(), "1\n2\n3");
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        // The memo already has its three lines, so Return does nothing and the "x" that follows
        // lands at the end of the third.
        QTest::keyClick(memo, Qt::Key_Return);
        typeText(memo, "x");
        EXPECT_EQ(memo->toPlainText(), "1\n2\n3x");

        auto* other = qobject_cast<MemoEdit*>(e.field("ZMIENNA_Szczegolne2_DATA_MEMO"));
        other->setFocus();
        typeText(other, "a");
        QApplication::clipboard()->setText("b\nc\nd\ne");
        other->paste();
        // The pasted text joins the typed "a", giving "ab", "c" and "d". The fourth line "e" goes
        // over the limit and is dropped, and the status bar names it so the loss is visible.
        EXPECT_EQ(other->toPlainText(), "ab\nc\nd");
        // The record already holds the lines while the editor is still open, without any OK.
        EXPECT_EQ(page.lines("ZMIENNA_Szczegolne2_DATA_MEMO"), (QList<QByteArray>{"ab", "c", "d"}));
        EXPECT_TRUE(e.statusBar()->currentMessage().contains(u"„e”"_qs)) << qPrintable(e.statusBar()->currentMessage());
        QTest::keyClick(other, Qt::Key_Return);
        EXPECT_EQ(other->toPlainText(), "ab\nc\nd");

        // A single-line memo takes no break at all.
        auto* hours = qobject_cast<MemoEdit*>(e.field("ZMIENNA_GodzOpuszczoneNieusp1_DATA_MEMO"));
        hours->setFocus();
        typeText(hours, "4");
        QTest::keyClick(hours, Qt::Key_Return);
        EXPECT_EQ(hours->lineLimit(), 1);
        EXPECT_EQ(hours->toPlainText(), "4");
    });
}

TEST(EditorWindow, TextTheFileCannotHoldIsRefusedInEveryKindOfField)
{
    provisionDataFolder();
    CurrentRecord record;
    StudentList list{CertificateFile::workingCopy()};
    EditorWindow e(DocumentTable::ArkuszStr2, record, list);
    whileShown(&e, [&] { e.exec(); }, [&] {
        for (const char* name : {"ZMIENNA_Rok1_DATA_EDIT", "ZMIENNA_ObowiazkoweEduOcn41_DATA_COMBOBOX",
                                 "ZMIENNA_InfoOEgzaminach1_DATA_MEMO"}) {
            QWidget* f = e.field(name);
            f->setFocus();
            // A combo box takes its text in an inner line edit; typeText sends to exactly the
            // widget it is given, so that one has to be picked out.
            QWidget* target = qobject_cast<QComboBox*>(f) ? qobject_cast<QComboBox*>(f)->lineEdit() : f;
            // Both letters exist in code page 1250, in which the file is written. The Cyrillic
            // letter after them and the arrow in the pasted text do not.
            typeText(target, u"Żó"_qs);
            typeText(target, u"Ж"_qs);
            // One unsuitable character refuses the whole paste: "x" and "y" are not entered
            // either, and the text stays as typed.
            QApplication::clipboard()->setText(u"x→y"_qs);
            if (auto* memo = qobject_cast<MemoEdit*>(f))
                memo->paste();
            else
                qobject_cast<QLineEdit*>(target)->paste();
            QCoreApplication::processEvents();
            EXPECT_EQ(textOf(f), u"Żó"_qs) << name;
        }
        const Document& page = record.document(DocumentTable::ArkuszStr2);
        // The record holds bytes in code page 1250, so the expected text is converted before it is
        // compared.
        EXPECT_EQ(page.text("ZMIENNA_Rok1_DATA_EDIT"), cp(u"Żó"_qs));
        EXPECT_EQ(page.lines("ZMIENNA_InfoOEgzaminach1_DATA_MEMO"), QList<QByteArray>{cp(u"Żó"_qs)});
        ASSERT_FALSE(messages().shown().isEmpty());
        // The typed letter was refused before the paste, so the first message names it alone.
        EXPECT_EQ(messages().shown().first().text,
                  u"Tych znaków nie można zapisać w pliku świadectw: Ж\nTekst nie został wpisany."_qs);
        EXPECT_EQ(messages().shown().first().caption, "Niedozwolone znaki");
    });
}

// FAULT: a tag of the file's frame typed or pasted into a field went into the record, where
// the readers took it for a record's header or end. Refused in every kind of field; angle
// brackets of ordinary text stay.
TEST(EditorWindow, TextTheReadersWouldTakeForTheFileFrameIsRefused)
{
    provisionDataFolder();
    CurrentRecord record;
    StudentList list{CertificateFile::workingCopy()};
    EditorWindow e(DocumentTable::ArkuszStr2, record, list);
    whileShown(&e, [&] { e.exec(); }, [&] {
        for (const char* name : {"ZMIENNA_Rok1_DATA_EDIT", "ZMIENNA_ObowiazkoweEduOcn41_DATA_COMBOBOX",
                                 "ZMIENNA_InfoOEgzaminach1_DATA_MEMO"}) {
            // Adds the field's name to a failure in the lambda or in the checks below, which would
            // otherwise look alike for the three kinds.
            SCOPED_TRACE(name);
            QWidget* f = e.field(name);
            f->setFocus();
            QWidget* target = qobject_cast<QComboBox*>(f) ? qobject_cast<QComboBox*>(f)->lineEdit() : f;
            const auto paste = [&](const QString& text) {
                QApplication::clipboard()->setText(text);
                if (auto* memo = qobject_cast<MemoEdit*>(f))
                    memo->paste();
                else
                    qobject_cast<QLineEdit*>(target)->paste();
                QCoreApplication::processEvents();
            };
            paste(u"<Medyk> > "_qs);
            // The tag is recognised in the middle of a text as well, and the refusal covers the
            // whole paste, including the leading "X".
            paste(u"X<DANE SWIADECTW DLA: Fantom Ktos>"_qs);
            EXPECT_EQ(textOf(f), u"<Medyk> > "_qs);
            // Typed one key at a time, the key that completes the tag is refused.
            typeText(target, u"</KONIEC DANYCH SWIADECTW>"_qs);
            QCoreApplication::processEvents();
            // The characters before the last one stay, because the text is no tag until the final
            // ">" arrives. That key alone is refused.
            EXPECT_EQ(textOf(f), u"<Medyk> > </KONIEC DANYCH SWIADECTW"_qs);
        }
        EXPECT_EQ(record.document(DocumentTable::ArkuszStr2).lines("ZMIENNA_InfoOEgzaminach1_DATA_MEMO"),
                  QList<QByteArray>{"<Medyk> > </KONIEC DANYCH SWIADECTW"});
        ASSERT_FALSE(messages().shown().isEmpty());
        EXPECT_EQ(messages().shown().first().text,
                  u"Tego tekstu nie można zapisać w pliku świadectw: zawiera znacznik pliku świadectw "
                  "„<DANE SWIADECTW DLA:”.\nTekst nie został wpisany."_qs);
        EXPECT_EQ(messages().shown().first().caption, "Niedozwolony tekst");
    });
}

TEST(EditorWindow, TabOrderFollowsThePageAndNamesAreForScreenReaders)
{
    provisionDataFolder();
    CurrentRecord record;
    StudentList list{CertificateFile::workingCopy()};
    EditorWindow e(DocumentTable::ArkuszStr3, record, list);
    QWidget* first = e.field("ZMIENNA_Rok1_DATA_EDIT");
    QList<QWidget*> chain{first};
    // The focus chain is a ring, so the walk ends on coming back to the first field; the limit of
    // 400 stops it if that never happens. Widgets on other parents and those that take no focus
    // are passed over.
    for (QWidget* w = first->nextInFocusChain(); w != first && chain.size() < 400; w = w->nextInFocusChain())
        if (w->parentWidget() == first->parentWidget() && w->focusPolicy() != Qt::NoFocus)
            chain << w;
    const int fields = DocumentTable::schema(DocumentTable::ArkuszStr3).fields.size();
    ASSERT_GE(chain.size(), fields);
    // Reading order along the line: the second year follows the first, and then comes the class.
    EXPECT_EQ(chain[1]->objectName(), "ZMIENNA_Rok2_DATA_EDIT");
    EXPECT_EQ(chain[2]->objectName(), "ZMIENNA_Klasa1_DATA_EDIT");
    for (int i = 1; i < fields; ++i) {
        // The next field's centre may not lie above the top of the one before. Neighbours on one
        // line may thus differ a little in height, but a jump back up the page fails.
        const QRect a = chain[i - 1]->geometry(), b = chain[i]->geometry();
        // Never upwards, except into a field whose line a tall memo on the left began.
        EXPECT_TRUE(b.center().y() >= a.top()) << chain[i - 1]->objectName().toStdString() << " -> "
                                               << chain[i]->objectName().toStdString();
    }
    QWidget* grade = e.field("ZMIENNA_ObowiazkoweEduOcn132_DATA_COMBOBOX");
    // The digits at the end of the name are the row and then the column, so 132 is read as row 13,
    // column 2.
    EXPECT_EQ(grade->accessibleName(), "ocena, wiersz 13, kolumna 2");
    EXPECT_EQ(grade->accessibleDescription(), "ZMIENNA_ObowiazkoweEduOcn132_DATA_COMBOBOX");
    EXPECT_EQ(e.button("WczytajDaneZSwiadectwaButton")->text(), "Wczytaj dane do wybranej kolumny");
    // The button is of use once setFontSettingsOpener has supplied an opener, which this test does
    // not do.
    EXPECT_FALSE(e.button("CzcionkaBitBtn")->isEnabled());
    EXPECT_EQ(e.columnSelector()->count(), 2);
}

// A grade field completes what is typed from its list, whatever the case, when keys come through
// the focus and when they reach its line edit directly; a field never used keeps its text.
TEST(EditorWindow, GradeFieldsCompleteWhatIsTypedFromTheirList)
{
    provisionDataFolder();
    CurrentRecord record;
    StudentList list{CertificateFile::workingCopy()};
    EditorWindow e(DocumentTable::Koniec, record, list);
    whileShown(&e, [&] { e.exec(); }, [&] {
        QApplication::setActiveWindow(&e); // completion follows the focus, which needs an active window
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        QList<QComboBox*> grades;
        for (QComboBox* c : e.findChildren<QComboBox*>())
            if (c->objectName().contains(u"EduOcn"_qs))
                grades << c;
        ASSERT_GE(grades.size(), 3);
        // The selected part is what completion added, so the next key typed would replace it.
        // "bar" gains "dzo dobry"; "DOS" keeps its capitals and gains "tateczny"; "x" begins no
        // entry of the list and gains nothing.
        struct Case {
            QComboBox* field;
            bool throughFocus;
            QString typed, shown, selected;
        } cases[] = {
            {grades[0], true, u"bar"_qs, u"bardzo dobry"_qs, u"dzo dobry"_qs},
            {grades[1], false, u"DOS"_qs, u"DOStateczny"_qs, u"tateczny"_qs},
            {grades[2], false, u"x"_qs, u"x"_qs, QString()},
        };
        for (const Case& c : cases) {
            c.field->setFocus();
            c.field->lineEdit()->clear();
            // A key sent to the combo box is passed on to its line edit; sent to the line edit
            // directly it skips the combo box. Completion has to work on both routes.
            typeText(c.throughFocus ? static_cast<QWidget*>(c.field) : c.field->lineEdit(), c.typed);
            EXPECT_EQ(c.field->currentText(), c.shown) << c.typed.toStdString();
            EXPECT_EQ(c.field->lineEdit()->selectedText(), c.selected) << c.typed.toStdString();
        }
        EXPECT_EQ(grades[3]->currentText(), QString());
    });
}

TEST(EditorWindow, GradePageLoadsTheChosenColumnFromTheCertificate)
{
    provisionDataFolder();
    CurrentRecord record;
    StudentList list{CertificateFile::workingCopy()};
    Document& cert = record.document(DocumentTable::Koniec);
    // Row 13 of the certificate gets a name and a grade, and the grade page below holds different
    // ones, so the checks can tell which of them the load replaced.
    cert.setText("ZMIENNA_ObowiazkoweEduOpis13_STR2_DATA_EDIT", "informatyka");
    cert.setText("ZMIENNA_ObowiazkoweEduOcn13_STR2_DATA_COMBOBOX", "zwolniona");
    cert.setText("ZMIENNA_Szczegolne3_STR2_DATA_EDIT", "konkurs");
    Document& page = record.document(DocumentTable::ArkuszStr3);
    page.setText("ZMIENNA_ObowiazkoweEduOpis13_DATA_EDIT", "matematyka");
    page.setText("ZMIENNA_ObowiazkoweEduOcn131_DATA_COMBOBOX", "dobry");
    EditorWindow e(DocumentTable::ArkuszStr3, record, list);
    whileShown(&e, [&] { e.exec(); }, [&] {
        EXPECT_EQ(e.columnSelector()->currentIndex(), 0);
        // Index 1 is the second column, whose fields end in 2: row 13 goes to
        // ZMIENNA_ObowiazkoweEduOcn132_DATA_COMBOBOX.
        e.columnSelector()->setCurrentIndex(1);
        EXPECT_FALSE(e.namesCheckBox()->isChecked());
        e.button("WczytajDaneZSwiadectwaButton")->click();
        EXPECT_EQ(textOf(e.field("ZMIENNA_ObowiazkoweEduOcn132_DATA_COMBOBOX")), "zwolniona");
        // The first column and the subject name must stay: the load fills the chosen column, and
        // names are replaced only with the box ticked.
        EXPECT_EQ(textOf(e.field("ZMIENNA_ObowiazkoweEduOcn131_DATA_COMBOBOX")), "dobry");
        EXPECT_EQ(textOf(e.field("ZMIENNA_ObowiazkoweEduOpis13_DATA_EDIT")), "matematyka");
        // The numbering differs between the documents: the certificate's third line of special
        // achievements goes into the page's second memo.
        EXPECT_EQ(textOf(e.field("ZMIENNA_Szczegolne2_DATA_MEMO")), "konkurs");
        e.namesCheckBox()->setChecked(true);
    });
    // The selector returns to "kol. 1" at the next showing; the box keeps its tick.
    whileShown(&e, [&] { e.exec(); }, [&] {
        EXPECT_EQ(e.columnSelector()->currentIndex(), 0);
        EXPECT_TRUE(e.namesCheckBox()->isChecked());
        e.button("WczytajDaneZSwiadectwaButton")->click();
        EXPECT_EQ(textOf(e.field("ZMIENNA_ObowiazkoweEduOpis13_DATA_EDIT")), "informatyka");
    });
    // The second load ran with the selector back on the first column, so "dobry" gave way to the
    // certificate's grade there.
    EXPECT_EQ(page.text("ZMIENNA_ObowiazkoweEduOcn131_DATA_COMBOBOX"), "zwolniona");
}

TEST(EditorWindow, ShowingSetsTheGeometryAndTheWheelScrollsBothCertificatePages)
{
    provisionDataFolder();
    CurrentRecord record;
    StudentList list{CertificateFile::workingCopy()};
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EditorWindow grade(DocumentTable::ArkuszStr2, record, list);
    whileShown(&grade, [&] { grade.exec(); }, [&] {
        // The expected geometry is worked out from the screen in use, so the test does not depend
        // on its resolution. Grade pages leave 100 pixels of its height free, the certificate 50.
        EXPECT_EQ(grade.y(), screen.y() + 20);
        EXPECT_EQ(grade.height(), screen.height() - 100);
        // Without the title bar's close button, the window is left through its own buttons or
        // Escape.
        EXPECT_FALSE(grade.windowFlags() & Qt::WindowCloseButtonHint);
    });
    EditorWindow cert(DocumentTable::Koniec, record, list);
    whileShown(&cert, [&] { cert.exec(); }, [&] {
        EXPECT_EQ(cert.height(), screen.height() - 50);
        QWidget* under = cert.field("ZMIENNA_ObowiazkoweEduOcn5_STR2_DATA_COMBOBOX");
        auto* combo = qobject_cast<QComboBox*>(under);
        // An entry with others around it in the list, so a wheel step taken by the combo box would
        // show as a changed index.
        combo->setCurrentIndex(2);
        // An angle of -120 is one notch towards the user, and it is expected to move the page down
        // by 120 pixels.
        QWheelEvent wheel(QPointF(5, 5), under->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &wheel);
        // The event goes to a field on page 2, yet page 1 moves by the same amount, so changing
        // the tab keeps the reader at the same height.
        EXPECT_EQ(cert.pageArea(1)->verticalScrollBar()->value(), 120);
        EXPECT_EQ(cert.pageArea(2)->verticalScrollBar()->value(), 120);
        EXPECT_EQ(combo->currentIndex(), 2); // the wheel scrolls, it does not change a grade
        // Leaves the certificate on its first page for the next showing, which must keep it;
        // opening on "Strona2" applies to the first showing alone.
        cert.pages()->setCurrentIndex(0);
    });
    whileShown(&cert, [&] { cert.exec(); }, [&] { EXPECT_EQ(cert.pages()->currentIndex(), 0); });
}

TEST(EditorWindow, FontButtonHidesTheEditorWhileTheOpenerRuns)
{
    provisionDataFolder();
    CurrentRecord record;
    StudentList list{CertificateFile::workingCopy()};
    EditorWindow e(DocumentTable::ArkuszStr1b, record, list);
    // -1 stands for "not called", so an opener that never ran cannot pass for one called with a
    // real type.
    int openedType = -1;
    bool hiddenMeanwhile = false;
    e.setFontSettingsOpener([&](int type) {
        openedType = type;
        hiddenMeanwhile = !e.isVisible();
    });
    bool visibleAfter = false;
    whileShown(&e, [&] { e.exec(); }, [&] {
        e.button("CzcionkaBitBtn")->click();
        // Read inside the steps, because whileShown closes the window once they return and it
        // would then be hidden in any case.
        visibleAfter = e.isVisible();
    });
    EXPECT_EQ(openedType, 3); // "Arkusz ocen str 1 MEN-I/46b/2"
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(visibleAfter);
}

TEST(SchoolTemplateDialog, FirstShowingIsAnEmptyTemplateWithYearsAndMarksTheTemplateCreated)
{
    provisionDataFolder();
    // The proposed years follow the clock, so it is fixed. March 2026 falls in the school year
    // that began in 2025, hence 2025 and 2026 below.
    platform::setFixedUtcNow(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    CurrentRecord record;
    TFDaneSzkoly d(record);
    whileShown(&d, [&] { d.exec(); }, [&] {
        EXPECT_EQ(d.windowTitle(), "Szablon danych");
        EXPECT_EQ(d.tabs()->currentIndex(), 1);
        EXPECT_EQ(d.tabs()->tabText(0), u"Szablon danych szkoły"_qs);
        EXPECT_EQ(d.tabs()->tabText(1), u"Szablon strony głównej arkusza ocen"_qs);
        EXPECT_EQ(d.edit("ZMIENNA_RokSzkolny1_DATA_EDIT")->text(), "2025");
        EXPECT_EQ(d.edit("ZMIENNA_RokSzkolny2_DATA_EDIT")->text(), "2026");
        EXPECT_EQ(d.docTypeComboBox()->currentText(), u"MEN-I/33/2 Świadectwo"_qs);
        clickButton(&d, u"Anuluj"_qs);
    });
    // The fixed time is lifted as soon as the dialog has closed, so that it does not carry over
    // into later tests.
    platform::setFixedUtcNow(QDateTime());
    // No template yet is no fault: nothing shown, nothing in the event log.
    EXPECT_TRUE(messages().shown().isEmpty()) << qPrintable(messages().texts().join("\n"));
    EXPECT_FALSE(readFile(mainDataDir() + "/logi.txt").contains("dane_szkoly.set"));
    // Showing the dialog is enough to set the mark, even though it was left with Anuluj, while the
    // template file itself appears only on saving. The mark can therefore be TRUE with no template
    // on disk.
    EXPECT_TRUE(readFile(mainDataDir() + "/ustawienia.set").contains("<SZABLON DANYCH SZKOLY>TRUE"));
    EXPECT_FALSE(QFile::exists(mainDataDir() + "/dane_szkoly.set"));
}

TEST(SchoolTemplateDialog, SavedTemplateFillsTheCertificateButNeverItsGrades)
{
    provisionDataFolder();
    CurrentRecord record;
    StudentList list{CertificateFile::workingCopy()};
    // Gives the title page a value to offer, which the dialog later takes over through its
    // "Wczytaj dane z:" button.
    record.document(DocumentTable::ArkuszStr1).setText("ZMIENNA_DecyzjaNr_DATA_EDIT", "5/2019");
    TFDaneSzkoly d(record);
    whileShown(&d, [&] { d.exec(); }, [&] {
        retype(d.edit("ZMIENNA_Szkola1_DATA_EDIT"), u"Policealna Szkoła Zawodowa"_qs);
        retype(d.edit("ZMIENNA_ObowiazkoweEduOpis3_STR2_DATA_EDIT"), "informatyka");
        retype(d.edit("ZMIENNA_NrSzkoly_DATA_EDIT"), "");
        d.docTypeComboBox()->setCurrentIndex(1);
        clickButton(&d, u"Wczytaj dane z:"_qs); // from the title page: only the second tab changes
        EXPECT_EQ(d.edit("ZMIENNA_DecyzjaNr_DATA_EDIT")->text(), "5/2019");
        EXPECT_EQ(d.edit("ZMIENNA_Szkola1_DATA_EDIT")->text(), u"Policealna Szkoła Zawodowa"_qs);
        clickButton(&d, u"Zapisz"_qs);
    });
    EXPECT_EQ(readFile(mainDataDir() + "/dane_szkoly.set").count('\n'), 55);
    EXPECT_TRUE(messages().shown().isEmpty()); // no template yet at the showing: an empty one

    Document& cert = record.document(DocumentTable::Koniec);
    // The certificate has a school number where the template's field was emptied. Loading must
    // replace it with the empty value and not skip it.
    cert.setText("ZMIENNA_NrSzkoly_STR1_DATA_EDIT", "3");
    cert.setText("ZMIENNA_ObowiazkoweEduOcn3_STR2_DATA_COMBOBOX", "dobry");
    EditorWindow e(DocumentTable::Koniec, record, list);
    whileShown(&e, [&] { e.exec(); }, [&] {
        e.button("DaneSzkolyBitBtn")->click();
        EXPECT_EQ(textOf(e.field("ZMIENNA_Szkola1_STR1_DATA_EDIT")), u"Policealna Szkoła Zawodowa"_qs);
        EXPECT_EQ(textOf(e.field("ZMIENNA_ObowiazkoweEduOpis3_STR2_DATA_EDIT")), "informatyka");
        EXPECT_EQ(textOf(e.field("ZMIENNA_NrSzkoly_STR1_DATA_EDIT")), "");
        EXPECT_EQ(textOf(e.field("ZMIENNA_ObowiazkoweEduOcn3_STR2_DATA_COMBOBOX")), "dobry");
        // Just the length is checked: the year comes from the real clock here and changes with the
        // date of the run.
        EXPECT_EQ(textOf(e.field("ZMIENNA_RokSzkolny2_STR1_DATA_EDIT")).size(), 4);
    });
    EXPECT_TRUE(messages().shown().isEmpty()) << qPrintable(messages().texts().join("\n"));

    // No template (deleted meanwhile) leaves the certificate as it was, silently; one that
    // cannot be read (here a folder of its name) does too, and is reported.
    QFile::remove(mainDataDir() + "/dane_szkoly.set");
    // A full copy of the document, so the comparisons below cover all its fields and not just
    // those the template fills.
    const Document before = cert;
    whileShown(&e, [&] { e.exec(); }, [&] { e.button("DaneSzkolyBitBtn")->click(); });
    EXPECT_TRUE(cert == before);
    EXPECT_TRUE(messages().shown().isEmpty());
    // A folder under the template's name exists but cannot be read as a file, which makes the
    // failure differ from a missing template.
    ASSERT_TRUE(QDir().mkdir(mainDataDir() + "/dane_szkoly.set"));
    whileShown(&e, [&] { e.exec(); }, [&] { e.button("DaneSzkolyBitBtn")->click(); });
    EXPECT_TRUE(cert == before);
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, "Funkcja: bFunWczytajSzablonDanychSzkoly()\n\nBłąd otwarcia pliku do odczytu\n"
                                              + mainDataDir() + "/dane_szkoly.set\nKod błędu: 21");
}

TEST(SchoolTemplateDialog, EditCommandOffersTheTemplateAndTheMenuOpensIt)
{
    Program p;
    // FALSE makes the edit command offer the template before the editor, and the prepared Yes
    // accepts it.
    writeFile(mainDataDir() + "/ustawienia.set", cp1250Lines(u"<SZABLON DANYCH SZKOLY>FALSE\n"_qs));
    p.select(u"Nowak Anna"_qs, 0);
    messages().setNextAnswer(platform::Answer::Yes);
    bool templateShown = false;
    TFDaneSzkoly* d = p.w.schoolTemplateDialog();
    // The command shows two modal windows in turn, the template dialog and then the editor. The
    // first timer closes the dialog and sets a second one for the editor; without that the editor
    // would stay open and the command would not return.
    QTimer::singleShot(0, d, [&] {
        templateShown = d->isVisible();
        d->reject();
        QTimer::singleShot(0, p.w.editor(DocumentTable::Koniec), [&] { p.w.editor(DocumentTable::Koniec)->reject(); });
    });
    runCommand(&p.w, "Edytujwybranewiadectwo1");
    EXPECT_TRUE(templateShown);
    // Once the dialog has been shown the setting is TRUE, so the offer is not repeated at the next
    // edit.
    EXPECT_TRUE(readFile(mainDataDir() + "/ustawienia.set").contains("<SZABLON DANYCH SZKOLY>TRUE"));

    bool fromMenu = false;
    QTimer::singleShot(0, d, [&] {
        fromMenu = d->isVisible();
        d->reject();
    });
    // The menu command opens the same dialog object, so the timer can be tied to d before the
    // command runs. A single timer is enough, as no editor follows.
    runCommand(&p.w, "Szablondanychszkoy1");
    EXPECT_TRUE(fromMenu);
}
