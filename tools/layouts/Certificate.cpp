// The certificate of completion, form MEN-I/33/2: page 1 (particulars) and page 2
// (results). Printed without dots, every value of a dotted line moves down by kNoDots so
// that it stands where the dots would have been; the words of its line move with it.
#include "Pages.h"

#include "editors/DocumentSchema.h"

namespace layouts {

namespace {

constexpr int kTitle = 20;   // the form's title
constexpr int kHeading = 16; // the title of page 2
constexpr int kValue = 12;   // values on page 1
constexpr int kWords = 11;   // words that run on the line with the values
constexpr int kTable = 11;   // values on page 2
constexpr int kSmall = 8;    // captions under the lines
constexpr int kFoot = 7;     // the form's number and the grading scale
// The drop of a value printed without its dots. captionUnder reserves the same distance, so a
// change here moves the small captions as well and a dropped value still clears them.
constexpr int kNoDots = 10;

constexpr int kLeft = 110, kRight = 775; // the text column of page 1
constexpr int kCentre = kPageWidth / 2;

// One base names the parts of a field: var1, dots1 and cap1 of NrPesel give its value, its dots
// and its words. The _STR1 and _STR2 parts keep the names of the two pages apart.
QString var1(const QString& base) { return QStringLiteral("ZMIENNA_") + base + QStringLiteral("_STR1_DATA_EDIT"); }
QString cap1(const QString& base) { return QStringLiteral("STALY_") + base + QStringLiteral("_STR1_DATA_LABEL"); }
QString dots1(const QString& base) { return QStringLiteral("STALY_") + base + QStringLiteral("_STR1_LINIA_Z_KROPEK"); }
QString var2(const QString& base) { return QStringLiteral("ZMIENNA_") + base + QStringLiteral("_STR2_DATA_EDIT"); }
QString combo2(const QString& base) { return QStringLiteral("ZMIENNA_") + base + QStringLiteral("_STR2_DATA_COMBOBOX"); }
QString cap2(const QString& base) { return QStringLiteral("STALY_") + base + QStringLiteral("_STR2_DATA_LABEL"); }
QString dots2(const QString& base) { return QStringLiteral("STALY_") + base + QStringLiteral("_STR2_LINIA_Z_KROPEK"); }
QString frame2(const QString& base) { return QStringLiteral("STALY_") + base + QStringLiteral("_STR2_RAMKA"); }

// The small caption under a dotted line; it leaves room for the value printed without dots.
void captionUnder(PageBuilder& b, const QString& name, const QString& text, int x1, int x2, int valueY2)
{
    // The caption's top lands 11 units under the value's lower edge: 10 for a value that drops by
    // kNoDots and 1 of clearance. The ascent then leads from that top to the baseline that
    // caption() takes.
    const int baseline = valueY2 + kNoDots + 1 + band(kSmall).ascent;
    b.caption(name, text, x1, x2, baseline, kSmall, Centre);
}

// A word of a dotted line: it follows the values when they move.
Record& word(PageBuilder& b, const QString& base, const QString& text, int x1, int baseline, int align = Left)
{
    // x1 is the edge the word is held by: its left edge by default, its right one with Right. The
    // measured width gets 1 unit of slack, so callers place the next item from the returned x2
    // rather than from textWidth.
    const int w = textWidth(text, kWords) + 1;
    Record& r = align == Right ? b.caption(cap1(base), text, x1 - w, x1, baseline, kWords, Right)
                               : b.caption(cap1(base), text, x1, x1 + w, baseline, kWords, Left);
    r.noDotsShift = kNoDots;
    // The reference points into the page's records, and adding a record may move them. Callers
    // therefore read x2 or copy y2 before they add the next one.
    return r;
}

// y is the baseline of the current row and only grows: 334 for the name, then 396, 458, 524, 588
// for the school and at last 942 for place and date. A larger step pushes the later rows down
// towards the stamps and the photo frame, which start at 1000 and, like the signature and the
// number, have fixed positions.
void firstPage(Page& page)
{
    PageBuilder b(page);

    // Pictures first: the stamp bitmaps are opaque, and whatever follows is drawn over them.
    b.graphic(QStringLiteral("GRAFIKA: ORZELEK"), kCentre - 60, 50, kCentre + 60, 184);
    b.graphic(QStringLiteral("GRAFIKA: PIECZATKA ZDJECIA"), 150, 1090, 309, 1249);
    b.graphic(QStringLiteral("GRAFIKA: PIECZATKA"), 363, 1050, 522, 1209);
    // The photo's frame shares the area 150 to 225 by 1090 to 1199 with the first stamp, so it has
    // to come after it: drawn earlier, its lower right corner would vanish under the opaque
    // bitmap.
    b.graphic(QStringLiteral("GRAFIKA: RAMKA ZDJECIA"), 70, 1000, 225, 1199);

    b.caption(cap1("SwiadectwoSzkolne1"), QStringLiteral("ŚWIADECTWO UKOŃCZENIA"), 60, 825, 232, kTitle, Centre, true);
    b.caption(cap1("SwiadectwoSzkolne2"), QStringLiteral("SZKOŁY POLICEALNEJ"), 60, 825, 268, kTitle, Centre, true);

    // Particulars: each value over its dots with its caption beneath; a row every 62 units.
    int y = 334;
    {
        const Record& v = b.value(var1("ImieNazwisko"), kLeft, kRight, y, kValue, Centre);
        const int y2 = v.y2;
        page.records.last().noDotsShift = kNoDots;
        b.dots(dots1("ImieNazwisko"), kLeft, kRight, y2);
        captionUnder(b, cap1("ImieNazwisko"), QStringLiteral("imię (imiona) i nazwisko"), kLeft, kRight, y2);
    }
    y += 62;
    {
        const int mid = kCentre;
        // Both values have the same baseline and size, so the y2 of the birth date also places the
        // dots and caption of the birthplace. Each half stops 22 units short of the middle, which
        // leaves a gap of 44.
        Record& d = b.value(var1("DataUrodzenia"), kLeft, mid - 22, y, kValue, Centre);
        d.noDotsShift = kNoDots;
        const int y2 = d.y2;
        b.dots(dots1("DataUrodzenia"), kLeft, mid - 22, y2);
        captionUnder(b, cap1("DataUrodzenia"), QStringLiteral("data urodzenia"), kLeft, mid - 22, y2);
        b.value(var1("MiejsceUrodzenia"), mid + 22, kRight, y, kValue, Centre).noDotsShift = kNoDots;
        b.dots(dots1("MiejsceUrodzenia"), mid + 22, kRight, y2);
        captionUnder(b, cap1("MiejsceUrodzenia"), QStringLiteral("miejsce urodzenia"), mid + 22, kRight, y2);
    }
    y += 62;
    {
        Record& v = b.value(var1("NrPesel"), kCentre - 150, kCentre + 150, y, kValue, Centre);
        v.noDotsShift = kNoDots;
        const int y2 = v.y2;
        b.dots(dots1("NrPesel"), kCentre - 150, kCentre + 150, y2);
        captionUnder(b, cap1("NrPesel"), QStringLiteral("numer PESEL"), kCentre - 150, kCentre + 150, y2);
    }

    // "ukończył(a) w roku szkolnym ..../....", centred as one phrase.
    y += 66;
    {
        const QString ukonczyl = QStringLiteral("ukończył");
        const QString wRoku = QStringLiteral("w roku szkolnym");
        const int ending = textWidth(QStringLiteral("a"), kWords) + 2;
        const int year = 64;
        const int slash = textWidth(QStringLiteral("/"), kWords) + 3;
        // The sum repeats, term by term, the steps x takes below: a word's width plus the 1 that
        // word() adds, the gaps of 8, two years of 64 and the slash. A gap changed in one place
        // only would push the phrase off centre.
        const int total = textWidth(ukonczyl, kWords) + 1 + ending + 8 + textWidth(wRoku, kWords) + 1 + 8 + year
                          + slash + year;
        int x = kCentre - total / 2;
        Record& u = word(b, "Ukonczyl", ukonczyl, x, y);
        x = u.x2;
        // The ending starts at the word's x2 with no gap and in kWords, not kValue, so that
        // "ukończył" and a typed "a" read as one word.
        b.value(var1("UkonczylA"), x, x + ending, y, kWords, Left).noDotsShift = kNoDots;
        x += ending + 8;
        x = word(b, "WRokuSzkolnym", wRoku, x, y).x2 + 8;
        Record& y1 = b.value(var1("RokSzkolny1"), x, x + year, y, kValue, Centre);
        y1.noDotsShift = kNoDots;
        const int y2 = y1.y2;
        b.dots(dots1("RokSzkolny1"), x, x + year, y2);
        x += year;
        // word() makes the slash's record 1 unit wider than its text, while the phrase sets aside
        // 3. Its right edge is therefore moved to x + slash and its alignment set to Centre, which
        // puts it midway between the two years.
        word(b, "Slash", QStringLiteral("/"), x, y).align = Centre;
        page.records.last().x2 = x + slash;
        x += slash;
        b.value(var1("RokSzkolny2"), x, x + year, y, kValue, Centre).noDotsShift = kNoDots;
        b.dots(dots1("RokSzkolny2"), x, x + year, y2);
    }

    // The school: name on two lines, then number and patron, then the town.
    y += 64;
    {
        b.value(var1("Szkola1"), kLeft, kRight, y, kValue, Centre).noDotsShift = kNoDots;
        b.dots(dots1("Szkola1"), kLeft, kRight, b.last().y2);
        y += 40;
        Record& s2 = b.value(var1("Szkola2"), kLeft, kRight, y, kValue, Centre);
        s2.noDotsShift = kNoDots;
        const int y2 = s2.y2;
        b.dots(dots1("Szkola2"), kLeft, kRight, y2);
        captionUnder(b, cap1("NazwaSzkoly"), QStringLiteral("( nazwa szkoły policealnej )"), kLeft, kRight, y2);
    }
    y += 64;
    {
        int x = word(b, "NrSzkoly", QStringLiteral("nr"), kLeft, y).x2 + 6;
        const int nrEnd = x + 130;
        Record& nr = b.value(var1("NrSzkoly"), x, nrEnd, y, kValue, Centre);
        nr.noDotsShift = kNoDots;
        const int y2 = nr.y2;
        b.dots(dots1("NrSzkoly"), x, nrEnd, y2);
        x = word(b, "Im", QStringLiteral("im."), nrEnd + 14, y).x2 + 6;
        b.value(var1("ImieSzkoly1"), x, kRight, y, kValue, Centre).noDotsShift = kNoDots;
        b.dots(dots1("ImieSzkoly1"), x, kRight, y2);
        // The second line of the patron's name has no caption under it, so the step to the next
        // row is 44 rather than the 64 used after a captioned line.
        y += 40;
        b.value(var1("ImieSzkoly2"), kLeft, kRight, y, kValue, Centre).noDotsShift = kNoDots;
        b.dots(dots1("ImieSzkoly2"), kLeft, kRight, b.last().y2);
    }
    y += 44;
    {
        Record& w = word(b, "SzkolaW", QStringLiteral("w"), kLeft, y);
        int x = w.x2;
        const int e = textWidth(QStringLiteral("e"), kWords) + 2;
        b.value(var1("SzkolaWE"), x, x + e, y, kWords, Left).noDotsShift = kNoDots;
        x += e + 8;
        const int townEnd = 500;
        Record& town = b.value(var1("SzkolaMiasto"), x, townEnd, y, kValue, Centre);
        town.noDotsShift = kNoDots;
        const int y2 = town.y2;
        b.dots(dots1("SzkolaMiasto"), x, townEnd, y2);
        x = word(b, "SzkolaWoj", QStringLiteral("woj."), townEnd + 14, y).x2 + 6;
        b.value(var1("SzkolaWoj"), x, kRight, y, kValue, Centre).noDotsShift = kNoDots;
        b.dots(dots1("SzkolaWoj"), x, kRight, y2);
    }
    y += 48;
    {
        int x = word(b, "O", QStringLiteral("o"), kLeft, y).x2 + 6;
        const int end = 470;
        Record& o = b.value(var1("OkresNauczania"), x, end, y, kValue, Centre);
        o.noDotsShift = kNoDots;
        b.dots(dots1("OkresNauczania"), x, end, o.y2);
        word(b, "OkresieNauczania", QStringLiteral("okresie nauczania"), end + 8, y);
    }
    y += 58;
    b.caption(cap1("SwiadJestDok"),
              QStringLiteral("Świadectwo jest dokumentem potwierdzającym posiadanie wykształcenia średniego."), 60, 825,
              y, 10, Centre);

    // Place and date of issue.
    y += 60;
    {
        const int placeEnd = 330;
        Record& place = b.value(var1("Miejscowosc"), kLeft, placeEnd, y, kValue, Centre);
        place.noDotsShift = kNoDots;
        const int y2 = place.y2;
        b.dots(dots1("Miejscowosc"), kLeft, placeEnd, y2);
        // From here x runs on from the measured word: 6 units after it, then 170 for the value and
        // a gap of 8, then 60 for the year and 4 more to "r.".
        int x = word(b, "MiejscDnia", QStringLiteral(", dnia"), placeEnd + 2, y).x2 + 6;
        b.value(var1("MiejscowoscDnia"), x, x + 170, y, kValue, Centre).noDotsShift = kNoDots;
        b.dots(dots1("MiejscowoscDnia"), x, x + 170, y2);
        x += 178;
        b.value(var1("MiejscowoscRok"), x, x + 60, y, kValue, Centre).noDotsShift = kNoDots;
        b.dots(dots1("MiejscowoscRok"), x, x + 60, y2);
        word(b, "MiejscRok", QStringLiteral("r."), x + 64, y);
        captionUnder(b, cap1("Miejscowosc"), QStringLiteral("( miejscowość )"), kLeft, placeEnd, y2);
    }

    // The director's signature beside the stamp place, the certificate's number below it.
    {
        // No value stands on this line, so its caption needs no room for a dropped one: it starts
        // 6 units under the dots and not the 11 of captionUnder. The line begins at 560, right of
        // the second stamp, which ends at 522.
        const int x1 = 560, x2 = 815, y2 = 1170;
        b.dots(dots1("PodpisDyrektora"), x1, x2, y2);
        b.caption(cap1("PodpisDyrektora"), QStringLiteral("( pieczęć i podpis dyrektora )"), x1, x2,
                  y2 + 6 + band(kSmall).ascent, kSmall, Centre);
    }
    {
        const int baseline = 1238;
        int x = word(b, "NrSwiadectwa", QStringLiteral("Nr"), 600, baseline).x2 + 6;
        Record& nr = b.value(var1("NrNaSwiadectwie"), x, 780, baseline, kValue, Centre);
        nr.noDotsShift = kNoDots;
        b.dots(dots1("NrNaSwiadectwie"), x, 780, nr.y2);
    }
    b.caption(cap1("MEN"), QStringLiteral("MEN-I/33/2"), 60, 140, 1258, kFoot, Left);
}

// Above the foot each block starts from the y that the one before it returned. The tables end at
// 822 and 932 and the last dotted line has its baseline at 1170, while the foot is fixed around
// 1236. One more table row moves the later blocks down by 24.
void secondPage(Page& page)
{
    PageBuilder b(page);
    constexpr int tableLeft = 60, tableRight = 825, split = 560, pitch = 24, pad = 6;
    const int baseOffset = pitch - 7; // baseline within a row

    b.caption(cap2("WynikiKlasyfikacjiKoncowej"), QStringLiteral("WYNIKI KLASYFIKACJI KOŃCOWEJ"), 60, 825, 82,
              kHeading, Centre, true);

    // A framed table of name | grade rows: one frame per row, one for the grade column.
    auto table = [&](const QString& rowFrame, const QString& columnFrame, int top, int rows,
                     const auto& nameField, const auto& gradeField) {
        for (int r = 1; r <= rows; ++r) {
            const int rowTop = top + (r - 1) * pitch;
            b.frame(frame2(rowFrame + QString::number(r)), tableLeft, rowTop, tableRight, rowTop + pitch);
            b.value(nameField(r), tableLeft + pad, split - pad, rowTop + baseOffset, kTable, Left);
            b.value(gradeField(r), split + pad, tableRight - pad, rowTop + baseOffset, kTable, Centre);
        }
        // The row frames span both columns, so the left side of this one frame is what draws the
        // line between names and grades.
        b.frame(frame2(columnFrame), split, top, tableRight, top + rows * pitch);
        return top + rows * pitch;
    };

    int y = 118;
    b.caption(cap2("ObowiazkoweZajEdu"), QStringLiteral("Obowiązkowe zajęcia edukacyjne"), tableLeft, tableRight, y,
              8, Centre, true);
    // 29 rows from 126 at 24 each end at 822. The lambdas turn a row number into a field name, for
    // instance ObowiazkoweEduOpis3 for the name and ObowiazkoweEduOcn3 for the grade.
    y = table(QStringLiteral("ObowiazkoweWiersz"), QStringLiteral("ObowiazkoweOceny"), y + 8, 29,
              [](int r) { return var2(QStringLiteral("ObowiazkoweEduOpis%1").arg(r)); },
              [](int r) { return combo2(QStringLiteral("ObowiazkoweEduOcn%1").arg(r)); });

    y += 30;
    b.caption(cap2("DodZajeciaEdu"), QStringLiteral("Dodatkowe zajęcia edukacyjne"), tableLeft, tableRight, y, 8, Centre,
              true);
    y = table(QStringLiteral("DodatkoweWiersz"), QStringLiteral("DodatkoweOceny"), y + 8, 3,
              [](int r) { return var2(QStringLiteral("Edukacyjne%1").arg(r)); },
              [](int r) { return combo2(QStringLiteral("EdukacyjneOcn%1").arg(r)); });

    // Two blocks of three dotted lines.
    auto lines = [&](const QString& captionBase, const QString& text, const QString& field, int top) {
        b.caption(cap2(captionBase), text, tableLeft, tableRight, top, 8, Left, true);
        int baseline = top + 28;
        for (int i = 1; i <= 3; ++i, baseline += 28) {
            Record& v = b.value(var2(field + QString::number(i)), tableLeft, tableRight, baseline, kTable, Left);
            v.noDotsShift = kNoDots;
            b.dots(dots2(field + QString::number(i)), tableLeft, tableRight, v.y2);
        }
        // The loop has stepped 28 past the last line, so this gives the last baseline back: with
        // top 964 the lines lie at 992, 1020 and 1048, and 1048 is returned.
        return baseline - 28;
    };
    y = lines(QStringLiteral("IndywidualnyProgNauki"), QStringLiteral("Indywidualny program lub tok nauki"),
              QStringLiteral("Indywidualny"), y + 32);
    y = lines(QStringLiteral("SzczegolneOsiagniecia"), QStringLiteral("Szczególne osiągnięcia"),
              QStringLiteral("Szczegolne"), y + 38);

    // The grading scale at the foot on the left, the class tutor's signature on the right.
    const int foot = 1236;
    // The sentence is broken into two records, 14 units apart, and both end at 420 to stay clear
    // of the signature that starts at 560.
    b.caption(cap2("SkalaOcen1"), QStringLiteral("Skala ocen z zajęć edukacyjnych: celujący, bardzo dobry,"),
              tableLeft, 420, foot - 14, kFoot, Left);
    b.caption(cap2("SkalaOcen2"), QStringLiteral("dobry, dostateczny, dopuszczający, niedostateczny."), tableLeft,
              420, foot, kFoot, Left);
    const int sigY2 = foot - 16;
    b.dots(dots2("WychowawcaKlasy"), 560, tableRight, sigY2);
    b.caption(cap2("WychowawcaKlasy"), QStringLiteral("WYCHOWAWCA (OPIEKUN) KLASY"), 560, tableRight,
              sigY2 + 6 + band(kSmall).ascent, kSmall, Centre);
}

} // namespace

// Both sides of the form go into one Page. The first side has to be built first, so that its
// pictures open the whole list of records.
Page certificatePage()
{
    Page page;
    page.file = QStringLiteral("kalibracja_telmora_koniec.set");
    page.id = QStringLiteral("koniec");
    page.certificate = true;
    page.document = DocumentTable::Koniec;
    firstPage(page);
    secondPage(page);
    return page;
}

} // namespace layouts
