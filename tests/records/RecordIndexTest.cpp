#include "TestEnvironment.h"

#include "editors/DocumentSchema.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "records/CurrentRecord.h"
#include "records/CertificateFile.h"
#include "records/StudentList.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

QByteArray record(const QString& header, const QString& given, bool withEnd = true)
{
    return cp1250Lines(header + "\n\t<DANE UCZNIA SZKOLY POLICEALNEJ>\n\t\t<Imie_DATA_EDIT>" + given
                       + "\n\t</DANE UCZNIA SZKOLY POLICEALNEJ>\n\t<KONIEC SZKOLY POLICEALNEJ>\n"
                         "\t\t<ZMIENNA_NrSzkoly_STR1_DATA_EDIT>"
                       + given + "\n\t</KONIEC SZKOLY POLICEALNEJ>\n" + (withEnd ? "</KONIEC DANYCH SWIADECTW>\n" : ""));
}

// Duplicate keys in both cases, a record cut off by the next header, a header in small
// letters, one with text around it, one without the space: what a search from the top
// finds for each of these the index must find too.
QByteArray damagedFile()
{
    return record(u"<DANE SWIADECTW DLA: Nowak Jan>"_qs, "Jan") + record(u"<DANE SWIADECTW DLA: Kot Ala>"_qs, "Ala", false)
           + record(u"<dane swiadectw dla: zając ola>"_qs, "mała") + record(u"<DANE SWIADECTW DLA: NOWAK JAN>"_qs, "Janusz")
           + record(u"uwaga <DANE SWIADECTW DLA: Lis Ewa> uwaga"_qs, "Obok")
           + record(u"<DANE SWIADECTW DLA: Lis Ewa>"_qs, "Ewa") + record(u"<DANE SWIADECTW DLA:Bez Spacji>"_qs, "X")
           + record(u"<DANE SWIADECTW DLA: Zając Ola>"_qs, "Ola") + record(u"<DANE SWIADECTW DLA: Kot Ala>"_qs, "Druga");
}

} // namespace

// The index reads every student as the single-student reader does, in any order (jumping
// back and forth over the file), over a sound file and a damaged one.
TEST(RecordIndex, ReadsEveryKeyAsTheSearchFromTheTop)
{
    const QString example = QStringLiteral(TELMORA_SOURCE_DIR "/examples/przyklad.tlmr");
    const QString damaged = root() + "/uszkodzony.tlmr";
    writeFile(damaged, damagedFile());
    for (const QString& file : {example, damaged}) {
        SCOPED_TRACE(file.toStdString());
        QFile::remove(strFunSciezkaKopiiRoboczej());
        ASSERT_TRUE(QFile::copy(file, strFunSciezkaKopiiRoboczej()));
        RecordIndex index;
        ASSERT_TRUE(index.open(file));
        QList<QByteArray> listed, indexed = index.keys();
        ASSERT_TRUE(CertificateFile(file).keys(listed));
        EXPECT_EQ(indexed, listed);

        QList<QByteArray> keys(index.keys().rbegin(), index.keys().rend());
        keys << "nikt" << "nowak jan" << platform::toCp1250(u"ZAJąC OLA"_qs) << "Lis Ewa> uwaga";
        for (const QByteArray& key : keys) {
            CurrentRecord fromTop, fromIndex;
            bool damagedTop = false, damagedIndex = false;
            const bool foundTop = CertificateFile::workingCopy().bFunWczytajDaneUcznia(key, fromTop, &damagedTop);
            EXPECT_EQ(index.read(key, fromIndex, &damagedIndex), foundTop) << key.constData();
            EXPECT_EQ(fromIndex.recordBytes(key), fromTop.recordBytes(key)) << key.constData();
            EXPECT_EQ(damagedIndex, damagedTop) << key.constData();
        }
    }
    // Not vacuous: the damaged file's cases are what they are meant to be.
    RecordIndex index;
    ASSERT_TRUE(index.open(damaged));
    const auto given = [&](const QByteArray& key) {
        CurrentRecord r;
        return index.read(key, r) ? platform::fromCp1250(r.student.text(studentfield::Imie)) : u"(brak)"_qs;
    };
    EXPECT_EQ(given("NOWAK JAN"), u"Jan"_qs);
    EXPECT_EQ(given(platform::toCp1250(u"Zając Ola"_qs)), u"mała"_qs);
    EXPECT_EQ(given("Lis Ewa"), u"Obok"_qs);
    EXPECT_EQ(given("Kot Ala"), u"Ala"_qs);
    EXPECT_EQ(given("ez Spacji"), u"(brak)"_qs);
    CurrentRecord cut;
    bool isDamaged = false;
    EXPECT_TRUE(index.read("Kot Ala", cut, &isDamaged));
    EXPECT_TRUE(isDamaged);
}

// Read by position, each header gives its own record: both records of a repeated key (also
// in another letter case), while a line that only holds the header text is no record.
TEST(RecordIndex, EachPositionReadsItsOwnRecord)
{
    const QString file = root() + "/uszkodzony.tlmr";
    writeFile(file, damagedFile());
    RecordIndex index;
    ASSERT_TRUE(CertificateFile(file).openIndex(index));
    const auto given = [&](int position) {
        CurrentRecord r;
        return index.readAt(position, r) ? platform::fromCp1250(r.student.text(studentfield::Imie)) : u"(brak)"_qs;
    };
    QStringList read;
    for (int i = 0; i < index.keys().size(); ++i)
        read << given(i);
    // The lowercase header is not listed; the one with text around it and the one without
    // the blank are listed but are no record a search would find.
    EXPECT_EQ(read, (QStringList{u"Jan"_qs, u"Ala"_qs, u"Janusz"_qs, u"(brak)"_qs, u"Ewa"_qs, u"(brak)"_qs,
                                 u"Ola"_qs, u"Druga"_qs}));
    EXPECT_EQ(given(-1), u"(brak)"_qs);
    EXPECT_EQ(given(index.keys().size()), u"(brak)"_qs);
}

TEST(CertificateFile, RepeatedKeysAreNamedOnceAsTheyStandFirst)
{
    const struct {
        QList<QByteArray> keys;
        QList<QByteArray> repeated;
    } cases[] = {
        {{}, {}},
        {{"Nowak Jan", "Kot Ala"}, {}},
        {{"Nowak Jan", "Kot Ala", "NOWAK JAN", "nowak jan"}, {"Nowak Jan"}},
        {{"Kot Ala", "Lis Ewa", "Lis Ewa", "kot ala"}, {"Kot Ala", "Lis Ewa"}},
        // Only ASCII letters fold: "Ł" and "ł" are two students.
        {{platform::toCp1250(u"Łoś Adam"_qs), platform::toCp1250(u"łoś Adam"_qs)}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CertificateFile::repeatedKeys(c.keys), c.repeated) << c.keys.size();
}
