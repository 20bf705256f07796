// The title pages (MEN-I/46/2 and MEN-I/46b/2 page 1): running text with dotted fields on a
// grid of lines, and the practice pages (page 6 of both): a framed table of 22 rows of
// two-line cells.
#include "Pages.h"

#include "editors/DocumentSchema.h"

namespace layouts {

namespace {

// Passed to both caption() and value(), so words and fields on one baseline get boxes of the same
// height.
constexpr int kText = 10;  // running words and values alike
constexpr int kSmall = 7;  // captions under the lines
// Both edges keep inside kMargin: 55 is above 45, and 830 is below 885 - 45 = 840.
constexpr int kLeft = 55, kRight = 830;
constexpr int kPitch = 26;       // one line of text
constexpr int kCaptionStep = 12; // a caption under a line adds this much

// Prefix and suffix are not decoration: groupMarker() reads "ZMIENNA_" as a variable field, and a
// name ending in "_DATA_EDIT" comes out of kindOf() as a Value.
QString var(const QString& base) { return QStringLiteral("ZMIENNA_") + base + QStringLiteral("_DATA_EDIT"); }
// "_DATA_LABEL" makes the record a Caption, which is also drawn on the blank form.
QString cap(const QString& base) { return QStringLiteral("STALY_") + base + QStringLiteral("_DATA_LABEL"); }
// The suffix must stay at the very end, since kindOf() tests it with endsWith() and withoutDots()
// relies on the result.
QString dotsName(const QString& base) { return QStringLiteral("STALY_") + base + QStringLiteral("_LINIA_Z_KROPEK"); }

// Composes one line of running text from left to right: words, endings glued to a word,
// and dotted fields.
class Line {
public:
    // x_ is the cursor, the left edge of the next object. Creating a Line adds nothing to the
    // page; the builder is held by reference and must outlive it.
    Line(PageBuilder& b, int baseline, int x = kLeft) : b_(b), baseline_(baseline), x_(x) {}

    // A word 40 units wide placed at 55 gets the box 55 to 96, and the cursor moves on to 101. The
    // names of the calls chain because each returns the same Line.
    Line& word(const QString& base, const QString& text)
    {
        b_.caption(cap(base), text, x_, x_ + textWidth(text, kText) + 1, baseline_, kText, Left);
        x_ = b_.last().x2 + kGap;
        return *this;
    }
    // An ending ("y" or "a") written straight after the previous word.
    Line& ending(const QString& base)
    {
        // Takes back the gap the word left behind, so the ending starts at the edge of the word's
        // box: in the example above at 96 and not 101. It therefore has to follow word() or
        // field() directly, not open a line.
        x_ -= kGap;
        // The box is sized for "y" plus 2 units, whichever ending is filled in later, because the
        // layout is fixed before the value is known.
        const int w = textWidth(QStringLiteral("y"), kText) + 2;
        b_.value(var(base), x_, x_ + w, baseline_, kText, Left);
        x_ += w + kGap;
        return *this;
    }
    // A dotted field `width` wide, or reaching the right edge when width is 0.
    Line& field(const QString& base, int width = 0, int align = Left)
    {
        // With width 0 the cursor ends at 835, beyond the right edge, so such a field has to be
        // the last on its line.
        const int x2 = width > 0 ? x_ + width : kRight;
        // y2 is copied out at once, because dots() appends another record and may invalidate the
        // reference value() returned.
        const int y2 = b_.value(var(base), x_, x2, baseline_, kText, align).y2;
        b_.dots(dotsName(base), x_, x2, y2);
        x_ = x2 + kGap;
        return *this;
    }
    // The same sum as in PageBuilder::caption() for normal weight. It needs no record, so it also
    // serves a line to which nothing was added.
    int y2() const { return baseline_ + band(kText).descent + band(kText).lift; }

private:
    static constexpr int kGap = 5;
    PageBuilder& b_;
    int baseline_;
    int x_;
};

void captionUnder(PageBuilder& b, const QString& base, const QString& text, int x1, int x2, int lineY2,
                  int align = Centre)
{
    // The baseline is chosen so that the small caption's box begins exactly 6 units under the
    // line: its top lies one ascent above the baseline.
    b.caption(cap(base), text, x1, x2, lineY2 + 6 + band(kSmall).ascent, kSmall, align);
}

} // namespace

// Lays the page out from top to bottom with y as the baseline of the current line. Each section
// leaves y at the baseline of the next, so adding or removing a line moves everything below it
// except the footer. The variants differ in file, id, schema, form number, the specialisation line
// and the wording of the parents' caption.
Page titlePage(bool variantB)
{
    Page page;
    page.file = variantB ? QStringLiteral("kalibracja_telmora_arkusz_str1b.set")
                         : QStringLiteral("kalibracja_telmora_arkusz_str1.set");
    page.id = variantB ? QStringLiteral("arkusz_str1b") : QStringLiteral("arkusz_str1");
    page.document = variantB ? DocumentTable::ArkuszStr1b : DocumentTable::ArkuszStr1;
    PageBuilder b(page);

    // The school's long stamp goes into the space at the top left.
    b.caption(cap("PieczecPodlSzkoly"), QStringLiteral("(pieczęć podłużna szkoły)"), kLeft, 335, 104, kSmall, Centre);
    b.caption(cap("MENiS"), variantB ? QStringLiteral("MEN-I/46b/2") : QStringLiteral("MEN-I/46/2"), 700, kRight, 62,
              kSmall, Right);
    b.caption(cap("ArkuszOcen"), QStringLiteral("ARKUSZ OCEN"), kLeft, kRight, 146, 20, Centre, true);
    b.caption(cap("UczniaSluchacza"), QStringLiteral("UCZNIA / SŁUCHACZA"), kLeft, kRight, 178, 16, Centre, true);
    b.caption(cap("SzkolyPolicealnej"), QStringLiteral("SZKOŁY POLICEALNEJ"), kLeft, kRight, 207, 16, Centre, true);

    // From here on positions are relative; the headings above have fixed baselines.
    int y = 240;
    // Registration of a non-public school.
    Line(b, y)
        .word("SzkolaJestWpisanaDoEwidencji",
              QStringLiteral("Szkoła jest wpisana do ewidencji szkół niepublicznych prowadzonej przez"))
        .field("SzkolaNiepublicznaProwadzonaPrzez");
    y += kPitch;
    Line(b, y)
        .word("SzkolaNiepWpisanaPodNr", QStringLiteral("pod nr"))
        .field("SzkolaNiepPodNr", 160, Centre)
        .word("SzkolaPosiadaUprawnieniaSzkolyPub", QStringLiteral(". Szkoła posiada uprawnienia szkoły publicznej"));
    y += kPitch;
    Line(b, y).word("NadanePrzez", QStringLiteral("nadane przez")).field("UprawnieniaNadanePrzez1");
    y += kPitch;
    Line(b, y).field("UprawnieniaNadanePrzez2");
    y += kPitch;
    {
        // Kept as a named Line because its y2() is needed for the caption below.
        Line line(b, y);
        line.word("DecyzjaNr", QStringLiteral("decyzją nr")).field("DecyzjaNr", 250, Centre);
        line.word("DecyzjaZDnia", QStringLiteral("z dnia")).field("DecyzjaZDnia", 200, Centre);
        captionUnder(b, "WypelniaSzkolaNiepubliczna", QStringLiteral("(wypełnia szkoła niepubliczna)"), 560, kRight,
                     line.y2(), Right);
    }
    // Makes room for the small caption under the line: 26 + 12 + 2 = 40, which takes y from 344 to
    // 384.
    y += kPitch + kCaptionStep + 2;

    // The school's name on three lines.
    for (int i = 1; i <= 3; ++i, y += kPitch) {
        Line line(b, y);
        line.field(QStringLiteral("NazwaSzkoly%1").arg(i), 0, Centre);
        // The three lines share one caption, so it goes under the last of them; baselines are 384,
        // 410 and 436.
        if (i == 3)
            captionUnder(b, "NazwaSzkoly", QStringLiteral("(nazwa szkoły)"), kLeft, kRight, line.y2());
    }
    // The loop has already added a pitch after the third line, so only the room for the caption is
    // missing.
    y += kCaptionStep + 2;

    // The student.
    {
        Line line(b, y);
        line.field("ImieNazwisko", 0, Centre);
        captionUnder(b, "ImieNazwisko", QStringLiteral("imię (imiona) i nazwisko"), kLeft, kRight, line.y2());
    }
    y += kPitch + kCaptionStep + 2;
    // "Urodzon" is a constant and its last letter a value, since the ending depends on the
    // student.
    Line(b, y)
        .word("Urodzony", QStringLiteral("Urodzon"))
        .ending("UrodzonyA")
        .word("UrDnia", QStringLiteral("dnia"))
        .field("UrodzonyDnia", 150, Centre)
        .field("UrodzonyRok", 60, Centre)
        .word("UrRok", QStringLiteral("r."))
        .word("UrW", QStringLiteral("w"))
        .field("UrodzonyMiasto", 0, Centre);
    y += kPitch + 6;
    {
        Line(b, y).word("NrPesel", QStringLiteral("numer PESEL"));
        // The boxes start 12 units after the words, measured from the text itself, so they move
        // along if the wording changes.
        const int cell = 24, x0 = kLeft + textWidth(QStringLiteral("numer PESEL"), kText) + 12;
        const Band t = band(kText);
        // The top lies 5 units above the text band, which puts the digit inside the 24 unit box.
        const int top = y - t.ascent - 5;
        for (int i = 1; i <= 11; ++i) {
            const int x = x0 + (i - 1) * cell;
            // Each box ends on the x where the next one starts, so neighbours share a line: with
            // x0 = 150 the first runs from 150 to 174 and the second from 174 to 198.
            b.frame(QStringLiteral("GRAFIKA: RAMKA PESEL %1").arg(i), x, top, x + cell, top + cell);
            // The digit's field keeps 3 units off the left line and 2 off the right, 19 in all.
            b.value(var(QStringLiteral("NrPesel%1").arg(i)), x + 3, x + cell - 2, y, kText, Centre);
        }
    }
    y += kPitch + 6;
    Line(b, y)
        .word("Przyjety", QStringLiteral("Przyjęt"))
        .ending("PrzyjetyA")
        .word("WRokuSzkolnym", QStringLiteral("w roku szkolnym"))
        .field("RokSzkolny1", 60, Centre)
        .word("RokSzkolnySlash", QStringLiteral("/"))
        .field("RokSzkolny2", 60, Centre)
        .word("DoKlasyNaSemestr", QStringLiteral("na semestr"))
        .field("DoKlasyNaSemestr", 0, Centre);
    y += kPitch;
    Line(b, y).word("WZawodzie", QStringLiteral("w zawodzie")).field("WZawodzie", 0, Centre);
    y += kPitch;
    // The only line one variant lacks. Below it variant B lies 26 units higher.
    if (!variantB) {
        Line(b, y).word("Specjalizacja", QStringLiteral("specjalizacja")).field("Specjalizacja", 0, Centre);
        y += kPitch;
    }
    Line(b, y)
        .word("WpisanyA", QStringLiteral("Wpisan"))
        .ending("WpisanyA")
        .word("DoKsiegiUczniow", QStringLiteral("do księgi uczniów / słuchaczy pod numerem"))
        .field("KsiegaUczenNr", 0, Centre);
    y += kPitch;
    Line(b, y)
        .word("AdresZamieszkaniaUcznia", QStringLiteral("Adres zamieszkania ucznia / słuchacza"))
        .field("AdresZamieszkaniaUcznia");
    y += kPitch;
    Line(b, y).word("ImionaNazwiskaRodzicowIAdresy",
                    variantB ? QStringLiteral("Imiona i nazwiska rodziców i adresy ich zamieszkania (dotyczy rodziców "
                                              "uczniów/słuchaczy niepełnoletnich)")
                             : QStringLiteral("Imiona i nazwiska rodziców i adresy ich zamieszkania"));
    // y moves before each field, as the words above fill their own line. Afterwards y is still on
    // the third field, hence the further pitch before the signature.
    for (int i = 1; i <= 3; ++i) {
        y += kPitch;
        Line(b, y).field(QStringLiteral("ImionaNazwiskaRodzicowIAdresy%1").arg(i));
    }

    // The director confirms the particulars above.
    y += kPitch;
    {
        // Nothing is written on this line; it only supplies the y2 a field would have had, so the
        // dots sit at the usual height.
        const int y2 = Line(b, y).y2();
        b.dots(dotsName("PieczecPodpisDyrektora"), 540, kRight, y2);
        captionUnder(b, "PieczecPodpisDyrektora", QStringLiteral("(pieczęć i podpis dyrektora szkoły)"), 540, kRight,
                     y2);
    }
    y += kPitch + kCaptionStep;

    // The words take a line of their own and the numbered fields follow below. With two fields y
    // grows by 3 * 26 = 78, for instance from 852 to 930 on the first call of variant A.
    auto block = [&](const QString& base, const QString& text, int lines) {
        Line(b, y).word(base, text);
        for (int i = 1; i <= lines; ++i) {
            y += kPitch;
            Line(b, y).field(base + QString::number(i));
        }
        y += kPitch;
    };
    block(QStringLiteral("InformacjaOIndywidualnymProgramie"),
          QStringLiteral("Informacja o indywidualnym programie lub toku nauki"), 2);
    block(QStringLiteral("InformacjaOInnowacjach"), QStringLiteral("Informacja o innowacjach lub eksperymentach"), 2);

    // Notes on documents issued, each signed beneath.
    auto note = [&](const QString& captionBase, const QString& text, const QString& field, int lines,
                    const QString& signatureBase, const QString& signature) {
        // y2 ends up as that of the last field, under which the signature caption goes.
        int y2 = 0;
        for (int i = 1; i <= lines; ++i) {
            Line line(b, y);
            if (i == 1)
                line.word(captionBase, text);
            // A single field keeps the plain name, several get 1, 2 and so on; these names have to
            // match the schema of the document.
            line.field(lines == 1 ? field : field + QString::number(i));
            y2 = line.y2();
            // No pitch after the last field: the step below adds it along with the room for the
            // caption. One field moves y by 38, two by 64.
            if (i < lines)
                y += kPitch;
        }
        captionUnder(b, signatureBase, signature, 300, kRight, y2);
        y += kPitch + kCaptionStep;
    };
    note(QStringLiteral("DokonanoSprostowaniaSwiadectwa"), QStringLiteral("Dokonano sprostowania indeksu"),
         QStringLiteral("DokonanoSprostowaniaSwiadectwa"), 1, QStringLiteral("DataIPodpisDyrSzkoly"),
         QStringLiteral("(data i podpis dyrektora szkoły)"));
    note(QStringLiteral("WydanoSwiadectwoUkonczeniaSzkoly"), QStringLiteral("Wydano świadectwo ukończenia szkoły"),
         QStringLiteral("WydanoSwiadectwoUkonczeniaSzkoly"), 1, QStringLiteral("DataIPodpisWychowawcyKlasy"),
         QStringLiteral("(data i podpis wychowawcy klasy / opiekuna klasy)"));
    note(QStringLiteral("WydanoDuplikatSwiadectwa"), QStringLiteral("Wydano duplikat świadectwa"),
         QStringLiteral("WydanoDuplikatSwiadectwa"), 2, QStringLiteral("DataTozsamoscOsobyOdbierajacejDuplikat"),
         QStringLiteral("(data, tożsamość osoby odbierającej duplikat i oznaczenie dokumentu tożsamości oraz podpis "
                        "dyrektora szkoły)"));
    // The signature bases of the notes all differ, although some texts are the same, because
    // Page::find() returns just the first record of a name.
    note(QStringLiteral("SporzadzonoOdpisArkuszaOcen"), QStringLiteral("Sporządzono odpis arkusza ocen"),
         QStringLiteral("SporzadzonoOdpisArkuszaOcen"), 1, QStringLiteral("DataPodpisDyrSzkoly"),
         QStringLiteral("(data i podpis dyrektora szkoły)"));
    note(QStringLiteral("DataPrzyczynaOpuszczeniaSzkoly"), QStringLiteral("Data i przyczyna opuszczenia szkoły"),
         QStringLiteral("DataPrzyczynaOpuszczeniaSzkoly"), 2, QStringLiteral("DataPodpisDyrSzkoly1"),
         QStringLiteral("(data i podpis dyrektora szkoły)"));

    // The footer is fixed and does not follow y. In variant A the last field has its baseline at
    // 1212 and y ends at 1250, so the page is full: one more line above would run into the footer.
    // Variant B ends at 1224.
    const int foot = 1256;
    // Two lines, 12 units apart, on the left half; the page number shares the lower baseline on
    // the right.
    b.caption(cap("SkalaOcen1"), QStringLiteral("Skala ocen zajęć edukacyjnych: celujący, bardzo dobry,"), kLeft, 420,
              foot - 12, kSmall, Left);
    b.caption(cap("SkalaOcen2"), QStringLiteral("dobry, dobry, dostateczny, dopuszczający, niedostateczny."), kLeft,
              420, foot, kSmall, Left);
    b.caption(cap("Strona1"), QStringLiteral("str. 1"), kRight - 80, kRight, foot, 8, Right);
    return page;
}

// Draws the table in layers: head, then rows with their memo lines, then the column lines, which
// need the final y to know where the table ends. The variants differ in file, id and schema; the
// geometry is the same.
Page practicePage(bool variantB)
{
    Page page;
    page.file = variantB ? QStringLiteral("kalibracja_telmora_arkusz_str6b.set")
                         : QStringLiteral("kalibracja_telmora_arkusz_str6.set");
    page.id = variantB ? QStringLiteral("arkusz_str6b") : QStringLiteral("arkusz_str6");
    page.document = variantB ? DocumentTable::ArkuszStr6b : DocumentTable::ArkuszStr6;
    PageBuilder b(page);

    // rowHeight is 2 * 19 + 6 = 44: two text lines with 3 units of air above and below.
    constexpr int left = 52, right = 833, top = 120, headHeight = 50, lineStep = 19, rowHeight = 2 * lineStep + 6;
    constexpr int rows = 22, pad = 4;
    // Column edges: school year | semester | unit | kind of classes | hours | grade.
    const QList<int> x{left, 140, 210, 535, 672, 742, right};
    const QStringList fields{QStringLiteral("RokSzkolny"), QStringLiteral("KlasaSemestr"), QStringLiteral("NazwaIAdres"),
                             QStringLiteral("RodzajZajec"), QStringLiteral("LiczbaGodzin"), QStringLiteral("Ocena")};
    // One inner list per column, holding its heading line by line as separate captions; the number
    // of lines is free.
    const QList<QList<QPair<QString, QString>>> heads{
        {{cap("Rok"), QStringLiteral("Rok")}, {cap("Szkolny"), QStringLiteral("szkolny")}},
        {{cap("Semestr"), QStringLiteral("Semestr")}},
        {{cap("NazwaIAdres"), QStringLiteral("Nazwa i adres jednostki")},
         {cap("Organizacyjnej"), QStringLiteral("organizacyjnej, w której prowadzone")},
         {cap("SaZajecia"), QStringLiteral("są zajęcia lub praktyka")}},
        {{cap("Rodzaj"), QStringLiteral("Rodzaj")}, {cap("Zajec"), QStringLiteral("zajęć")}},
        {{cap("Liczba"), QStringLiteral("Liczba")}, {cap("Godzin"), QStringLiteral("godzin")}},
        {{cap("Ocena"), QStringLiteral("Ocena")}}};

    b.caption(cap("Tytul"), QStringLiteral("ZAJĘCIA PRAKTYCZNE / PRAKTYKA ZAWODOWA"), left, right, 88, 16, Centre,
              true);

    const Band head = band(8, true);
    b.frame(QStringLiteral("GRAFIKA: RAMKA NAGLOWEK"), left, top, right, top + headHeight);
    for (int c = 0; c < heads.size(); ++c) {
        const int n = int(heads[c].size());
        // Centres the stack of heading lines in the 50 units of the head, so one-line and
        // three-line headings share the same middle.
        const int firstTop = top + (headHeight - n * head.height()) / 2;
        for (int i = 0; i < n; ++i)
            b.caption(heads[c][i].first, heads[c][i].second, x[c] + pad, x[c + 1] - pad,
                      firstTop + i * head.height() + head.ascent, 8, Centre, true);
    }

    const Band value = band(kText);
    int y = top + headHeight;
    // Rows start at 170 and y ends at 170 + 22 * 44 = 1138, the bottom of the table, which the
    // code below goes on using.
    for (int r = 1; r <= rows; ++r, y += rowHeight) {
        // Neighbouring rows share a line, as the bottom of one frame is the top of the next.
        b.frame(QStringLiteral("GRAFIKA: RAMKA WIERSZ %1").arg(r), left, y, right, y + rowHeight);
        // Two memo lines per cell, named like "ZMIENNA_Ocena1_DATA_MEMO2". Each text box is
        // centred in its 19 unit step: in row 1 the steps are 173 to 192 and 192 to 211, with the
        // row's line at 214. Columns 2 and 3, the long texts, are set left.
        for (int c = 0; c < fields.size(); ++c)
            for (int line = 0; line < 2; ++line)
                b.value(QStringLiteral("ZMIENNA_%1%2_DATA_MEMO%3").arg(fields[c]).arg(r).arg(line + 1), x[c] + pad,
                        x[c + 1] - pad, y + 3 + line * lineStep + value.ascent + (lineStep - value.height()) / 2, kText,
                        c == 2 || c == 3 ? Left : Centre);
    }
    // Only the left side of each frame adds something new, the line between two columns; the other
    // three sides fall on lines the head and rows have drawn. It starts at 1 because the table's
    // left edge is there already, and the names run from 2 to 6.
    for (int c = 1; c < fields.size(); ++c)
        b.frame(QStringLiteral("GRAFIKA: RAMKA KOLUMNA %1").arg(c + 1), x[c], top, right, y);

    // "Data i podpis osoby wypełniającej arkusz ocen" beside a dotted line.
    const int sig = y + 40;
    const Band small = band(kSmall);
    // Three small lines stacked at the height of their own boxes and set right against 600, so
    // they end just before the dots at 610.
    b.caption(cap("DataIPodpis"), QStringLiteral("Data i podpis osoby"), 420, 600, sig + small.ascent, kSmall, Right);
    b.caption(cap("Wypelniajacej"), QStringLiteral("wypełniającej"), 420, 600, sig + small.height() + small.ascent,
              kSmall, Right);
    b.caption(cap("ArkuszOcen"), QStringLiteral("arkusz ocen"), 420, 600, sig + 2 * small.height() + small.ascent,
              kSmall, Right);
    // The third line's box ends at sig + 3 * small.height(), and the dots end 2 units above that,
    // level with the last words.
    b.dots(dotsName("DataIPodpis"), 610, right, sig + 3 * small.height() - 2);
    b.caption(cap("Strona"), QStringLiteral("str. 6"), right - 80, right, 1256, 8, Right);
    return page;
}

} // namespace layouts
