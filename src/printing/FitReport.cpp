/*
 * Turns the findings of the fit check into Polish sentences with figures in millimetres, for one
 * document or a whole class. A scale from page units to paper comes from a preset's left and right
 * edges, or from the shipped mapping when no preset can be used. fitProblemText multiplies a
 * shortage by that scale and passes it to millimetresText. classFitProblems opens one index of the
 * certificate file and checks the students' records through it in turn.
 */
#include "printing/FitReport.h"

#include "editors/DocumentSchema.h"
#include "editors/FieldLabels.h"
#include "platform/FileOps.h"
#include "platform/TextCodec.h"
#include "printing/MarginPresets.h"
#include "program/Settings.h"
#include "records/CertificateFile.h"
#include "records/CurrentRecord.h"
#include "rendering/PageSurface.h"

#include <cmath>

namespace {

// The shipped preset "A4 standardowe": the page between 5 and 205 mm across.
constexpr double kShippedMmPerUnit = 200.0 / kPageWidth;

// "1 wiersz", "2 wiersze", "5 wierszy".
QString linesText(int n)
{
    // The last two digits decide between 12 and 22: 22 takes "wiersze", while 12 and 112 have tens
    // of 12 and take "wierszy".
    const int tens = n % 100, units = n % 10;
    const char* word = n == 1 ? "wiersz"
                       : (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) ? "wiersze"
                                                                                  : "wierszy";
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(word));
}

} // namespace

double paperMmPerUnit(const std::array<int, 8>& mm, int page)
{
    const int first = page == 2 ? 4 : 0;
    // The absolute value keeps the scale positive when the edges are stored in reverse; edges 5
    // and 205 give 200 mm across.
    const double across = std::abs(double(mm[first + 1]) - mm[first]);
    return across > 0 ? across / kPageWidth : kShippedMmPerUnit;
}

double paperMmPerUnitInUse(int page)
{
    // Tested first because the list reader below reports a file it cannot open, and a missing file
    // should quietly give the shipped scale.
    if (!platform::fileExists(presetsFile()))
        return kShippedMmPerUnit;
    QStringList names;
    if (!bFunWczytajListeUstawienMarginesow(names) || names.isEmpty())
        return kShippedMmPerUnit;
    QString chosen = lastMarginPresetSetting();
    if (!names.contains(chosen))
        chosen = names.first();
    PresetValues values;
    // If no line matches, the eight texts stay empty, presetMillimetres refuses them and the
    // shipped scale is used.
    if (!bFunWczytajWybraneMarginesy("<" + chosen + ">", values))
        return kShippedMmPerUnit;
    const std::optional<std::array<int, 8>> mm = presetMillimetres(values);
    return mm ? paperMmPerUnit(*mm, page) : kShippedMmPerUnit;
}

QString millimetresText(double mm)
{
    // The small subtraction keeps a product a hair above 42 from becoming 43; a true 4.21 mm still
    // reads "4,3", and zero is lifted to "0,1".
    const double tenths = std::ceil(mm * 10 - 1e-9);
    return QString::number(qMax(tenths, 1.0) / 10, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + " mm";
}

QString fitProblemText(const FitProblem& problem, double mmPerUnit)
{
    switch (problem.kind) {
    case FitProblem::TooWide:
        return "Tekst nie mieści się w polu: brakuje " + millimetresText(problem.missing * mmPerUnit);
    case FitProblem::TooManyLines:
        return "Tekst nie mieści się w polu: " + linesText(problem.linesCut) + " za dużo";
    case FitProblem::FontMissing:
        return QStringLiteral("Czcionki \"%1\" nie ma w systemie: tekst zostanie wydrukowany czcionką \"%2\"")
            .arg(problem.font, problem.substitute);
    }
    return {};
}

QString fitFieldName(const QString& form, const QString& control)
{
    const int entry = DocumentTable::indexOfFormName(form.toLatin1());
    if (entry < 0)
        return control;
    return objectDescription(DocumentTable::schema(entry), platform::toCp1250(control));
}

QList<StudentFit> classFitProblems(const QString& file, const QList<ClassStudent>& students, int entry,
                                   const RenderOptions& options, bool* cancelled,
                                   const std::function<bool(int done, int total)>& progress)
{
    QList<StudentFit> found;
    if (cancelled)
        *cancelled = false;
    RecordIndex records;
    if (!CertificateFile(file).openIndex(records))
        return found;
    const QString form = QString::fromLatin1(DocumentTable::schema(entry).formName);
    for (qsizetype i = 0; i < students.size(); ++i) {
        // Asked before the record is read, so a cancel returns the findings of the students before
        // this one.
        if (progress && !progress(int(i), int(students.size()))) {
            if (cancelled)
                *cancelled = true;
            return found;
        }
        CurrentRecord record;
        if (!records.readAt(students[i].position, record))
            continue;
        QList<FitProblem> problems = fitProblems(form, record.document(entry), options);
        if (!problems.isEmpty())
            found.append({students[i], problems});
    }
    return found;
}
