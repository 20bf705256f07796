/*
 * Keeps the school's data as a document with its own schema, stores it as "<name>value" lines, and
 * copies it to and from certificates and title pages; it also fills grade pages from a
 * certificate. The schema's order decides the order of the saved lines, while reading and copying
 * go by field name. The names built in the schema, the pair table and the name lists must
 * therefore agree letter for letter. Template fields fall into two separate groups, one exchanged
 * with the certificate and one with the title page.
 */
#include "editors/SchoolTemplate.h"

#include "platform/FileOps.h"
#include "platform/LineFile.h"
#include "platform/ReplaceFile.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"

#include <cerrno>
#include <utility>

namespace {

FieldSpec templateField(const QByteArray& name, int limit, const QString& label)
{
    FieldSpec f;
    f.name = name;
    f.kind = FieldKind::Edit;
    f.maxLength = limit;
    f.label = label;
    return f;
}

// The append order is the order in which schoolTemplateBytes writes the lines, so moving a block
// here reorders the saved file. Reading goes by name and does not depend on it.
DocumentSchema makeTemplateSchema()
{
    DocumentSchema s;
    s.formName = "TFDaneSzkoly";
    s.windowCaption = u"Szablon danych"_qs;
    // Rows are appended downwards, so the saved file begins with row 29 and reaches row 1 before
    // the school's own data.
    for (int row = 29; row >= 1; --row)
        s.fields.append(templateField("ZMIENNA_ObowiazkoweEduOpis" + QByteArray::number(row) + "_STR2_DATA_EDIT", 42,
                                      u"Obowiązkowe zajęcia edukacyjne, wiersz "_qs + QString::number(row)));
    // The key is the middle of the name: "Szkola1" becomes "ZMIENNA_Szkola1_DATA_EDIT". Each of
    // these names also stands on the left side of kCertificatePage1; a field added here without a
    // pair there would count as a title page field and would not be copied.
    const std::pair<const char*, std::pair<int, const char16_t*>> first[] = {
        {"NrSzkoly", {57, u"nr szkoły"}},
        {"OkresNauczania", {30, u"o … okresie nauczania"}},
        {"SzkolaWE", {30, u"litera po „w” przed miejscowością (we)"}},
        {"SzkolaImienia2", {57, u"im. (patron szkoły), wiersz 2"}},
        {"Szkola1", {64, u"nazwa szkoły, wiersz 1"}},
        {"Szkola2", {72, u"nazwa szkoły, wiersz 2"}},
        {"SzkolaImienia1", {57, u"im. (patron szkoły), wiersz 1"}},
        {"MiejscowoscDnia", {20, u"dnia (wydania świadectwa)"}},
        {"MiejscowoscRok", {4, u"r. (rok wydania świadectwa)"}},
        {"Miejscowosc", {34, u"(miejscowość)"}},
        {"RokSzkolny1", {4, u"ukończył(a) w roku szkolnym"}},
        {"RokSzkolny2", {4, u"/ (drugi rok roku szkolnego)"}},
        {"SzkolaMiasto", {30, u"miejscowość szkoły"}},
        {"SzkolaWoj", {32, u"woj."}},
    };
    for (const auto& [base, spec] : first)
        s.fields.append(templateField("ZMIENNA_" + QByteArray(base) + "_DATA_EDIT", spec.first,
                                      QString::fromUtf16(spec.second)));
    // These names carry "_STR2_" like the compulsory rows, which is how isCertificateTemplateField
    // recognises both.
    for (int row = 1; row <= 3; ++row)
        s.fields.append(templateField("ZMIENNA_Edukacyjne" + QByteArray::number(row) + "_STR2_DATA_EDIT", 42,
                                      u"Dodatkowe zajęcia edukacyjne, wiersz "_qs + QString::number(row)));
    for (int row = 1; row <= 3; ++row)
        s.fields.append(templateField("ZMIENNA_NazwaSzkoly" + QByteArray::number(row) + "_DATA_EDIT", 0,
                                      u"(nazwa szkoły), wiersz "_qs + QString::number(row)));
    const std::pair<const char*, const char16_t*> second[] = {
        {"SzkolaNiepublicznaProwadzonaPrzez",
         u"Szkoła jest wpisana do ewidencji szkół niepublicznych prowadzonej przez"},
        {"SzkolaNiepPodNr", u"pod nr"},
        {"UprawnieniaNadanePrzez1", u"Szkoła posiada uprawnienia szkoły publicznej nadane przez, wiersz 1"},
        {"UprawnieniaNadanePrzez2", u"nadane przez, wiersz 2"},
        {"DecyzjaNr", u"decyzją nr"},
        {"DecyzjaZDnia", u"z dnia"},
    };
    for (const auto& [base, label] : second)
        s.fields.append(templateField("ZMIENNA_" + QByteArray(base) + "_DATA_EDIT", 0, QString::fromUtf16(label)));
    s.finish();
    return s;
}

// Template field, certificate field.
const std::pair<const char*, const char*> kCertificatePage1[] = {
    {"ZMIENNA_RokSzkolny1_DATA_EDIT", "ZMIENNA_RokSzkolny1_STR1_DATA_EDIT"},
    {"ZMIENNA_RokSzkolny2_DATA_EDIT", "ZMIENNA_RokSzkolny2_STR1_DATA_EDIT"},
    {"ZMIENNA_Szkola1_DATA_EDIT", "ZMIENNA_Szkola1_STR1_DATA_EDIT"},
    {"ZMIENNA_Szkola2_DATA_EDIT", "ZMIENNA_Szkola2_STR1_DATA_EDIT"},
    {"ZMIENNA_NrSzkoly_DATA_EDIT", "ZMIENNA_NrSzkoly_STR1_DATA_EDIT"},
    {"ZMIENNA_SzkolaImienia1_DATA_EDIT", "ZMIENNA_ImieSzkoly1_STR1_DATA_EDIT"},
    {"ZMIENNA_SzkolaImienia2_DATA_EDIT", "ZMIENNA_ImieSzkoly2_STR1_DATA_EDIT"},
    {"ZMIENNA_SzkolaWE_DATA_EDIT", "ZMIENNA_SzkolaWE_STR1_DATA_EDIT"},
    {"ZMIENNA_SzkolaWoj_DATA_EDIT", "ZMIENNA_SzkolaWoj_STR1_DATA_EDIT"},
    {"ZMIENNA_SzkolaMiasto_DATA_EDIT", "ZMIENNA_SzkolaMiasto_STR1_DATA_EDIT"},
    {"ZMIENNA_Miejscowosc_DATA_EDIT", "ZMIENNA_Miejscowosc_STR1_DATA_EDIT"},
    {"ZMIENNA_MiejscowoscRok_DATA_EDIT", "ZMIENNA_MiejscowoscRok_STR1_DATA_EDIT"},
    {"ZMIENNA_MiejscowoscDnia_DATA_EDIT", "ZMIENNA_MiejscowoscDnia_STR1_DATA_EDIT"},
    {"ZMIENNA_OkresNauczania_DATA_EDIT", "ZMIENNA_OkresNauczania_STR1_DATA_EDIT"},
};

// One list serves both directions, because these fields have the same name in the template and on
// the title page. They are exactly the schema fields for which isCertificateTemplateField gives
// false.
const char* const kTitlePageFields[] = {
    "ZMIENNA_SzkolaNiepublicznaProwadzonaPrzez_DATA_EDIT",
    "ZMIENNA_SzkolaNiepPodNr_DATA_EDIT",
    "ZMIENNA_UprawnieniaNadanePrzez1_DATA_EDIT",
    "ZMIENNA_UprawnieniaNadanePrzez2_DATA_EDIT",
    "ZMIENNA_DecyzjaNr_DATA_EDIT",
    "ZMIENNA_DecyzjaZDnia_DATA_EDIT",
    "ZMIENNA_NazwaSzkoly1_DATA_EDIT",
    "ZMIENNA_NazwaSzkoly2_DATA_EDIT",
    "ZMIENNA_NazwaSzkoly3_DATA_EDIT",
};

// The subject names of certificate page 2, the same name in the template.
QList<QByteArray> certificateSubjectNames()
{
    // The 29 compulsory and 3 additional rows must match the loops in makeTemplateSchema. A row
    // added in one place only would be stored but not copied, or asked for without being in the
    // template.
    QList<QByteArray> names;
    for (int row = 1; row <= 29; ++row)
        names << "ZMIENNA_ObowiazkoweEduOpis" + QByteArray::number(row) + "_STR2_DATA_EDIT";
    for (int row = 1; row <= 3; ++row)
        names << "ZMIENNA_Edukacyjne" + QByteArray::number(row) + "_STR2_DATA_EDIT";
    return names;
}

// "<name>value": the name stands between the first "<" and the next ">", or, without a
// "<", from the start of the line up to the first ">". The value follows the first ">".
bool parseTemplateLine(QByteArrayView line, QByteArrayView& name, QByteArrayView& value)
{
    const qsizetype gt = line.indexOf('>');
    if (gt < 0)
        return false;
    // The value starts after the first ">" and may hold more of them: "<A>x>y" gives the name "A"
    // and the value "x>y". Both results are views into the line, so they live no longer than its
    // bytes.
    value = line.sliced(gt + 1);
    const qsizetype lt = line.indexOf('<');
    // A line such as "A>x" gives the name "A" and the value "x".
    if (lt < 0) {
        name = line.first(gt);
        return true;
    }
    // The value is already assigned when this search fails, so a caller must check the result
    // before using either view.
    const qsizetype end = line.indexOf('>', lt + 1);
    if (end < 0)
        return false;
    name = line.sliced(lt + 1, end - lt - 1);
    return true;
}

} // namespace

const DocumentSchema& schoolTemplateSchema()
{
    // Built on the first call and shared afterwards, so callers may keep the reference while the
    // program runs.
    static const DocumentSchema s = makeTemplateSchema();
    return s;
}

bool isCertificateTemplateField(QByteArrayView name)
{
    // In this schema the marker is found in the subject rows alone, compulsory and additional.
    if (name.contains("_STR2_"))
        return true;
    // The comparison is with the template's side of the pair, so a certificate name such as
    // "ZMIENNA_Szkola1_STR1_DATA_EDIT" gives false.
    for (const auto& pair : kCertificatePage1)
        if (name == pair.first)
            return true;
    return false;
}

QString schoolTemplatePath() { return dataFolder().schoolTemplate(); }

bool readSchoolTemplate(Document& schoolTemplate, const QString& path, int* error)
{
    // Clearing comes before the open, so neither a failed open nor a file that lacks some fields
    // leaves values of an earlier read behind.
    schoolTemplate.vFunWyczyscDane();
    platform::LineReader in;
    if (!in.open(path)) {
        if (error)
            *error = in.error();
        return false;
    }
    QByteArray line;
    while (in.readLine(line)) {
        QByteArrayView name, value;
        // A line without a usable name, or whose name lacks "_DATA_EDIT", is passed over and
        // reading goes on with the next one.
        if (!parseTemplateLine(line, name, value) || !name.contains("_DATA_EDIT"))
            continue;
        // The value is copied out because its view points into the line buffer, which the next
        // readLine fills again.
        schoolTemplate.setText(name, value.toByteArray());
    }
    return true;
}

QByteArray schoolTemplateBytes(const Document& schoolTemplate)
{
    QByteArray out;
    const DocumentSchema& s = schoolTemplate.schema();
    for (int i = 0; i < s.fields.size(); ++i) {
        // The schema index and the text index run together. An empty field still gets its line,
        // "<name>" with nothing after it, so the file names every field of the schema.
        out += '<' + s.fields[i].name + '>' + schoolTemplate.textAt(i);
        out += "\r\n";
    }
    return out;
}

bool bFunWczytajSzablonDanychSzkoly(Document& schoolTemplate, bool* saved)
{
    const QString path = schoolTemplatePath();
    int error = 0;
    const bool read = readSchoolTemplate(schoolTemplate, path, &error);
    // There are three outcomes: a file that was read gives true with saved true, a missing file
    // gives true with saved false, and any other open error gives false with saved false.
    if (saved)
        *saved = read;
    // No template saved yet is an empty template, nothing to report.
    if (read || error == ENOENT)
        return true;
    platform::setLastError(error);
    reportFailure("Funkcja: bFunWczytajSzablonDanychSzkoly()\n\nBłąd otwarcia pliku do odczytu\n" + path
                  + "\nKod błędu: " + QString::number(error));
    return false;
}

bool bFunZapiszSzablonDanychSzkoly(const Document& schoolTemplate)
{
    const QString path = schoolTemplatePath();
    platform::ReplaceFile out(path);
    // The chain stops at the first failure, so commit is reached only after the open and the whole
    // write succeeded. The error is then taken from the same object.
    if (out.open() && out.write(schoolTemplateBytes(schoolTemplate)) && out.commit())
        return true;
    platform::setLastError(out.error());
    reportFailure("Funkcja: bFunZapiszSzablonDanychSzkoly()\n\nBłąd otwarcia pliku do zapisu\n" + path
                  + "\nKod błędu: " + QString::number(out.error()));
    return false;
}

void copyTemplateToCertificate(const Document& t, Document& certificate)
{
    // The pair is read from left to right here: the template's name first, the certificate's
    // second.
    for (const auto& [from, to] : kCertificatePage1)
        certificate.setText(to, t.text(from));
    // Page 2 needs no pairs, since the subject rows are named alike in both documents.
    for (const QByteArray& name : certificateSubjectNames())
        certificate.setText(name, t.text(name));
}

void copyCertificateToTemplate(const Document& certificate, Document& t)
{
    // The same table is used the other way round, so the bound names are swapped: "to" is the
    // first of the pair, the template's name. Swapping them back would ask each document for the
    // other's names.
    for (const auto& [to, from] : kCertificatePage1)
        t.setText(to, certificate.text(from));
    for (const QByteArray& name : certificateSubjectNames())
        t.setText(name, certificate.text(name));
}

void copyTemplateToTitlePage(const Document& t, Document& titlePage)
{
    for (const char* name : kTitlePageFields)
        titlePage.setText(name, t.text(name));
}

void copyTitlePageToTemplate(const Document& titlePage, Document& t)
{
    // These names and those of copyCertificateToTemplate do not overlap, so the template can be
    // filled from both documents in either order.
    for (const char* name : kTitlePageFields)
        t.setText(name, titlePage.text(name));
}

void vFunWczytajDaneZSwiadectwa(const Document& certificate, Document& page, int column, bool names)
{
    // The column number is joined directly to the row number in the page's names: row 13 in column
    // 2 is "ZMIENNA_ObowiazkoweEduOcn132_DATA_COMBOBOX", filled from the certificate's
    // "ZMIENNA_ObowiazkoweEduOcn13_STR2_DATA_COMBOBOX".
    const QByteArray k = QByteArray::number(column);
    auto n = [](int i) { return QByteArray::number(i); };
    // The page's own rows: 28 and 3 on form "MEN-I/46/2", 25 and 2 on "MEN-I/46b/2".
    for (int r = 1; page.schema().indexOf("ZMIENNA_ObowiazkoweEduOpis" + n(r) + "_DATA_EDIT") >= 0; ++r) {
        // The names are shared by both columns, so a caller can load a column's grades and leave
        // the names as they are.
        if (names)
            page.setText("ZMIENNA_ObowiazkoweEduOpis" + n(r) + "_DATA_EDIT",
                         certificate.text("ZMIENNA_ObowiazkoweEduOpis" + n(r) + "_STR2_DATA_EDIT"));
        page.setText("ZMIENNA_ObowiazkoweEduOcn" + n(r) + k + "_DATA_COMBOBOX",
                     certificate.text("ZMIENNA_ObowiazkoweEduOcn" + n(r) + "_STR2_DATA_COMBOBOX"));
    }
    // The page's schema ends the loop at the first row number it lacks, so rows must be numbered
    // from 1 without gaps.
    for (int a = 1; page.schema().indexOf("ZMIENNA_DodEdukacyjneOpis" + n(a) + "_DATA_EDIT") >= 0; ++a) {
        if (names)
            page.setText("ZMIENNA_DodEdukacyjneOpis" + n(a) + "_DATA_EDIT",
                         certificate.text("ZMIENNA_Edukacyjne" + n(a) + "_STR2_DATA_EDIT"));
        page.setText("ZMIENNA_DodEdukacyjneOcn" + n(a) + k + "_DATA_COMBOBOX",
                     certificate.text("ZMIENNA_EdukacyjneOcn" + n(a) + "_STR2_DATA_COMBOBOX"));
    }
    QList<QByteArray> lines;
    for (int i = 1; i <= 3; ++i) {
        const QByteArray line = certificate.text("ZMIENNA_Szczegolne" + n(i) + "_STR2_DATA_EDIT");
        // Empty lines are dropped and later ones move up: "A", "" and "C" become the two lines "A"
        // and "C".
        if (!line.isEmpty())
            lines << line;
    }
    // Called even with an empty list, so a certificate without achievements also replaces what the
    // memo held.
    page.setLines("ZMIENNA_Szczegolne" + k + "_DATA_MEMO", lines);
}

bool copyCertificateSubjectsToGradePage(const Document& certificate, Document& page)
{
    auto n = [](int i) { return QByteArray::number(i); };
    // Tells whether the page has a subject row of either kind, not whether the certificate had a
    // name to give; copying empty names still counts.
    bool any = false;
    for (int r = 1; page.schema().indexOf("ZMIENNA_ObowiazkoweEduOpis" + n(r) + "_DATA_EDIT") >= 0; ++r) {
        page.setText("ZMIENNA_ObowiazkoweEduOpis" + n(r) + "_DATA_EDIT",
                     certificate.text("ZMIENNA_ObowiazkoweEduOpis" + n(r) + "_STR2_DATA_EDIT"));
        any = true;
    }
    for (int a = 1; page.schema().indexOf("ZMIENNA_DodEdukacyjneOpis" + n(a) + "_DATA_EDIT") >= 0; ++a) {
        page.setText("ZMIENNA_DodEdukacyjneOpis" + n(a) + "_DATA_EDIT",
                     certificate.text("ZMIENNA_Edukacyjne" + n(a) + "_STR2_DATA_EDIT"));
        any = true;
    }
    return any;
}
