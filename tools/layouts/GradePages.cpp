// The grade pages of the grade sheet (MEN-I/46/2 pages 2 to 5, MEN-I/46b/2 pages 2 and 3):
// one framed table. Columns: Lp. | label | one or two result columns. Rows: three header
// rows, the column heads, the compulsory subjects, the additional subjects, then special
// achievements, absences, examinations, resolution dates (and on the b form the
// vocational examination), numbered on in "Lp.".
#include "Pages.h"

#include "editors/DocumentSchema.h"

namespace layouts {

namespace {

constexpr int kValue = 10;   // results and subject names
constexpr int kLabel = 8;    // row labels and column heads
constexpr int kSmall = 7;    // the long labels of the lower rows
constexpr int kHeadRow = 24; // pitch of a header row
// Pitch of one printed memo line. A memo row is as high as its lines plus 8, so 7 lines give 127.
constexpr int kMemoLine = 17;
constexpr int kPad = 5;

QString var(const QString& base) { return QStringLiteral("ZMIENNA_") + base + QStringLiteral("_DATA_EDIT"); }
QString combo(const QString& base) { return QStringLiteral("ZMIENNA_") + base + QStringLiteral("_DATA_COMBOBOX"); }
QString memo(const QString& base) { return QStringLiteral("ZMIENNA_") + base + QStringLiteral("_DATA_MEMO"); }
QString cap(const QString& base) { return QStringLiteral("STALY_") + base + QStringLiteral("_DATA_LABEL"); }
QString frame(const QString& what) { return QStringLiteral("GRAFIKA: RAMKA ") + what; }

// What differs between the pages of the two forms. shapeOf fills it by position, so a field added
// or moved here must be added or moved there too: the three bools in a row would change places
// without a compiler error.
struct Shape {
    int number;
    bool variantB;
    int columns;
    int subjects;
    int extra;
    bool classificationField; // the kind of classification is typed in the column head
    bool unexcusedMemo;       // "w tym nieusprawiedliwionych" is a one-line memo (else an edit)
    bool qualification;       // the b form's row on the vocational examination
    // Pitch of a subject row: the b form has one row more at the bottom of its table.
    int row() const { return qualification ? 21 : 22; }
};

// The b form has 25 + 2 subjects, the other 28 + 3, and page 2 of the b form alone has a single
// result column. Page 2 has fixed words for the kind of classification, the later pages a typed
// field. number is not checked here.
Shape shapeOf(int number, bool variantB)
{
    if (variantB)
        return Shape{number, true, number == 2 ? 1 : 2, 25, 2, number == 3, false, true};
    return Shape{number, false, 2, 28, 3, number != 2, true, false};
}

// Lays the table out from top to bottom: each row method takes the top y, adds its records through
// b_ and returns its bottom, which is the next row's top. The vertical edges in resultX_ are set
// by the constructor and stay the same for the whole table.
class GradeTable {
public:
    GradeTable(Page& page, const Shape& shape) : b_(page), shape_(shape)
    {
        // Two columns give the edges 470, 651 and 833: 363 / 2 is 181, and the lost unit goes to
        // the last column because its right edge is kRight itself. One column gives 470 and 833.
        // columns must be at least 1, as it divides.
        resultX_ = {kLabelEnd};
        const int width = (kRight - kLabelEnd) / shape.columns;
        for (int k = 1; k < shape.columns; ++k)
            resultX_.append(kLabelEnd + k * width);
        resultX_.append(kRight);
    }

    // Apart from the column heads the heights are fixed: the table ends at 1161 plus the heads on
    // the main form and at 1138 plus the heads on the b form. The signature and the page number at
    // 1260 share what is left, so a new row has to fit in there.
    void build()
    {
        int y = kTop;
        y = headerRow(y, QStringLiteral("ROK SZKOLNY"), cap("RokSzkolny"), QStringLiteral("Rok szkolny"), "Rok");
        y = headerRow(y, QStringLiteral("SEMESTR"), cap("KlasaSemestr"), QStringLiteral("Semestr (słownie)"), "Klasa");
        y = headerRow(y, QStringLiteral("NR W DZIENNIKU"), cap("NrKolejnyWDzienniku"),
                      QStringLiteral("Nr kolejny w dzienniku lekcyjnym"), "NrDziennika");
        // The three header rows have no number cell and their captions start at kLeft, so the
        // "Lp." separator must begin below them.
        const int lpTop = y;
        y = columnHeads(y);

        // lp numbers the rows of the whole table, while r and a start from 1 in their own group:
        // with 28 subjects the first additional one is row 29, but its fields are
        // DodEdukacyjneOpis1 and, in column 2, DodEdukacyjneOcn12.
        int lp = 0;
        for (int r = 1; r <= shape_.subjects; ++r) {
            y = subjectRow(y, ++lp, var(QStringLiteral("ObowiazkoweEduOpis%1").arg(r)),
                           [r](int k) { return combo(QStringLiteral("ObowiazkoweEduOcn%1%2").arg(r).arg(k)); });
        }
        b_.frame(frame(QStringLiteral("DODATKOWE")), kLeft, y, kRight, y + shape_.row());
        b_.caption(cap("DodatkoweZajeciaEdu"), QStringLiteral("Dodatkowe zajęcia edukacyjne"), kLpEnd + kPad,
                   kLabelEnd - kPad, y + shape_.row() - 6, kLabel, Left, true);
        // The heading takes a row's height but has no number, so lp is not advanced.
        y += shape_.row();
        for (int a = 1; a <= shape_.extra; ++a) {
            y = subjectRow(y, ++lp, var(QStringLiteral("DodEdukacyjneOpis%1").arg(a)),
                           [a](int k) { return combo(QStringLiteral("DodEdukacyjneOcn%1%2").arg(a).arg(k)); });
        }

        y = memoRow(y, ++lp, QStringLiteral("Szczegolne"), 3, {{cap("SzczegolneOsiagniecia"), QStringLiteral("Szczególne osiągnięcia")}},
                    kLabel);
        // absenceRows numbers its two rows lp + 1 and lp + 2 but gets lp by value. Without the
        // addition that follows, the examinations row would reuse the first of these numbers.
        y = absenceRows(y, lp);
        lp += 2;
        y = memoRow(y, ++lp, QStringLiteral("InfoOEgzaminach"), 7,
                    numbered(QStringLiteral("InfoOEgzaminach"),
                             {QStringLiteral("Informacja o:"), QStringLiteral("1) egzaminach:"),
                              QStringLiteral("a) poprawkowych"), QStringLiteral("b) klasyfikacyjnych"),
                              QStringLiteral("2) sprawdzianie wiadomości"), QStringLiteral("i umiejętności"),
                              QStringLiteral("(zajęcia edukacyjne, ocena, data)")}),
                    kSmall);
        y = memoRow(y, ++lp, QStringLiteral("DataUchwaly"), 5,
                    numbered(QStringLiteral("DataUchwaly"),
                             {QStringLiteral("Data uchwały rady pedagogicznej:"), QStringLiteral("1) promowany"),
                              QStringLiteral("2) niepromowany"), QStringLiteral("3) ukończył szkołę"),
                              QStringLiteral("4) nie ukończył szkoły")}),
                    kSmall);
        if (shape_.qualification)
            y = memoRow(y, ++lp, QStringLiteral("InfoOEgzaminie"), 5,
                        numbered(QStringLiteral("InfoOEgzaminie"),
                                 {QStringLiteral("Informacja o zdanym egzaminie potwier-"),
                                  QStringLiteral("dzającym kwalifikacje w zawodzie"),
                                  QStringLiteral("(nr świadectwa, nazwa okręgowej komisji"),
                                  QStringLiteral("egzaminacyjnej, która wydała świadectwo,"),
                                  QStringLiteral("nazwa i oznaczenie kwalifikacji)")}),
                        kSmall);

        // Column separators: "Lp." from the column heads down, the results from the top.
        b_.frame(frame(QStringLiteral("KOLUMNA LP")), kLpEnd, lpTop, kRight, y);
        // Each frame runs from its column's left edge to kRight, not to the next edge: the left
        // sides draw the separators and the right sides fall on the table's edge. This has to wait
        // until here, because only now is y the table's bottom.
        for (int k = 0; k < shape_.columns; ++k)
            b_.frame(frame(QStringLiteral("KOLUMNA %1").arg(k + 1)), resultX_[k], kTop, kRight, y);

        signature(y + 20);
        const bool second = shape_.number == 2;
        b_.caption(cap(second ? QStringLiteral("Strona2") : QStringLiteral("Strona")),
                   QStringLiteral("str. %1").arg(shape_.number), kPageWidth / 2 - 40, kPageWidth / 2 + 40, 1260, kLabel,
                   Centre);
    }

private:
    static constexpr int kLeft = 52, kRight = 833, kLpEnd = 88, kLabelEnd = 470, kTop = 52;

    using Lines = QList<QPair<QString, QString>>;

    // Names count from 1 in the order of the texts, so a line put in the middle renames those
    // after it.
    static Lines numbered(const QString& base, const QStringList& texts)
    {
        Lines out;
        for (int i = 0; i < texts.size(); ++i)
            out.append({cap(base + QString::number(i + 1)), texts[i]});
        return out;
    }

    // Columns count from 1, and resultX_ holds one edge more than there are columns, so cellRight
    // of the last column is kRight.
    int cellLeft(int k) const { return resultX_[k - 1]; }
    int cellRight(int k) const { return resultX_[k]; }
    // Baseline of a single line of `pt` centred in a row from top to top + height.
    static int centredBaseline(int top, int height, int pt)
    {
        // Half the free height goes above the text, then the ascent leads to the baseline. A
        // kLabel caption and a kValue value in one row therefore get different baselines, each
        // centred on its own.
        const Band b = band(pt);
        return top + (height - b.cell()) / 2 + b.ascent;
    }

    int headerRow(int y, const QString& frameName, const QString& captionName, const QString& text, const char* field)
    {
        b_.frame(frame(frameName), kLeft, y, kRight, y + kHeadRow);
        b_.caption(captionName, text, kLeft + kPad, kLabelEnd - kPad, centredBaseline(y, kHeadRow, kLabel), kLabel,
                   Left);
        for (int k = 1; k <= shape_.columns; ++k)
            b_.value(var(QString::fromLatin1(field) + QString::number(k)), cellLeft(k) + kPad, cellRight(k) - kPad,
                     centredBaseline(y, kHeadRow, kValue), kValue, Centre);
        return y + kHeadRow;
    }

    int columnHeads(int y)
    {
        const Band label = band(kLabel);
        const int twoLines = 2 * label.height();
        // The 8 is 4 units above the first line and 4 below the last. With a typed field the
        // second line is a kValue one, so the height takes that band; the field's baseline below
        // is built from the same parts and has to change with them.
        const int height = shape_.classificationField ? label.height() + band(kValue).height() + 8 : twoLines + 8;
        b_.frame(frame(QStringLiteral("NAGLOWEK")), kLeft, y, kRight, y + height);
        const int first = y + 4 + label.ascent;
        const int second = first + label.height();
        b_.caption(cap("Lp"), QStringLiteral("Lp."), kLeft + 2, kLpEnd - 2, centredBaseline(y, height, kLabel), kLabel,
                   Centre);
        b_.caption(cap("ObowiazkoweZajecia"), QStringLiteral("Obowiązkowe zajęcia"), kLpEnd + kPad, kLabelEnd - kPad,
                   first, kLabel, Centre, true);
        b_.caption(cap("Edukacyjne"), QStringLiteral("edukacyjne"), kLpEnd + kPad, kLabelEnd - kPad, second, kLabel,
                   Centre, true);
        for (int k = 1; k <= shape_.columns; ++k) {
            const int x1 = cellLeft(k) + kPad, x2 = cellRight(k) - kPad;
            // The single column of the b form has its words on one centred line, so the two-line
            // head is skipped.
            if (shape_.variantB && shape_.columns == 1) {
                b_.caption(cap("WynikiKlasyfikacji1"), QStringLiteral("Wyniki klasyfikacji semestralnej"), x1, x2,
                           centredBaseline(y, height, kLabel), kLabel, Centre, true);
                continue;
            }
            b_.caption(cap(QStringLiteral("WynikiKlasyfikacji%1").arg(k)), QStringLiteral("Wyniki klasyfikacji"), x1,
                       x2, first, kLabel, Centre, true);
            if (shape_.classificationField)
                b_.value(var(QStringLiteral("WynKlasyfikacji%1").arg(k)), x1, x2,
                         y + 4 + label.height() + band(kValue).ascent, kValue, Centre);
            else
                b_.caption(cap(QStringLiteral("RocznejSemestralnej%1").arg(k)), QStringLiteral("semestralnej"), x1, x2,
                           second, kLabel, Centre, true);
        }
        return y + height;
    }

    // grade turns a column number into a field name, which lets both groups of subjects share this
    // method. Name and grades have the same size and so share one baseline.
    template <typename Grade>
    int subjectRow(int y, int lp, const QString& nameField, const Grade& grade)
    {
        b_.frame(frame(QStringLiteral("WIERSZ %1").arg(lp)), kLeft, y, kRight, y + shape_.row());
        lpCaption(lp, y, shape_.row());
        const int baseline = centredBaseline(y, shape_.row(), kValue);
        b_.value(nameField, kLpEnd + kPad, kLabelEnd - kPad, baseline, kValue, Left);
        for (int k = 1; k <= shape_.columns; ++k)
            b_.value(grade(k), cellLeft(k) + kPad, cellRight(k) - kPad, baseline, kValue, Centre);
        return y + shape_.row();
    }

    void lpCaption(int lp, int top, int height)
    {
        // A row at least twice as high as a subject row has its number at the top, beside the
        // first line; a lower one has it centred. On the main form the limit is 44: an absence row
        // of 27 is centred, a memo row of 59 is not.
        b_.caption(cap(QStringLiteral("Lp%1").arg(lp)), QString::number(lp), kLeft + 2, kLpEnd - 2,
                   top + (height >= 2 * shape_.row() ? 3 + band(kLabel).ascent : (height - band(kLabel).cell()) / 2
                                                                           + band(kLabel).ascent),
                   kLabel, Centre);
    }

    // A row whose result cells hold a memo of `lines` lines, one record per printed line.
    int memoRow(int y, int lp, const QString& base, int lines, const Lines& captions, int captionPt)
    {
        const int height = lines * kMemoLine + 8;
        b_.frame(frame(QStringLiteral("WIERSZ %1").arg(lp)), kLeft, y, kRight, y + height);
        lpCaption(lp, y, height);
        const Band cb = band(captionPt);
        // The captions divide the height of the memo lines among them, but are held to the memo's
        // pitch at most. Seven captions in 7 lines get 119 / 7 = 17 and stand beside the lines; a
        // single one in 3 lines would get 51 and is cut to 17. captions must not be empty, as its
        // size divides.
        const int captionPitch = qMin(kMemoLine, qMax(cb.height() + 2, (height - 8) / int(captions.size())));
        for (int i = 0; i < captions.size(); ++i)
            b_.caption(captions[i].first, captions[i].second, kLpEnd + kPad, kLabelEnd - kPad,
                       y + 4 + i * captionPitch + cb.ascent + (captionPitch - cb.height()) / 2, captionPt, Left);
        const Band vb = band(kValue);
        for (int k = 1; k <= shape_.columns; ++k)
            for (int line = 0; line < lines; ++line)
                b_.value(memo(base + QString::number(k)) + QString::number(line + 1), cellLeft(k) + kPad,
                         cellRight(k) - kPad, y + 4 + line * kMemoLine + vb.ascent, kValue, Left);
        return y + height;
    }

    // "Liczba opuszczonych godzin": a narrow cell over two rows, "ogółem" and "w tym
    // nieusprawiedliwionych" beside it.
    int absenceRows(int y, int lp)
    {
        const int rowHeight = 27;
        // The rows' frames start at split, 174, and the number cells end at kLpEnd, 88. The cell
        // between them thus stays undivided over both rows and takes the four lines of "Liczba
        // opuszczonych godzin".
        const int split = kLpEnd + 86;
        const int bottom = y + 2 * rowHeight;
        b_.frame(frame(QStringLiteral("GODZINY")), kLeft, y, kRight, bottom);
        b_.frame(frame(QStringLiteral("WIERSZ %1").arg(lp + 1)), split, y, kRight, y + rowHeight);
        b_.frame(frame(QStringLiteral("WIERSZ %1").arg(lp + 2)), split, y + rowHeight, kRight, bottom);
        b_.frame(frame(QStringLiteral("LP %1").arg(lp + 1)), kLeft, y, kLpEnd, y + rowHeight);
        lpCaption(lp + 1, y, rowHeight);
        lpCaption(lp + 2, y + rowHeight, rowHeight);

        const Band small = band(kSmall);
        const QStringList liczba{QStringLiteral("Liczba "), QStringLiteral("opuszczo-"), QStringLiteral("nych"),
                                 QStringLiteral("godzin")};
        const int blockTop = y + (2 * rowHeight - 4 * small.height()) / 2;
        for (int i = 0; i < liczba.size(); ++i)
            b_.caption(cap(QStringLiteral("LiczbaOpuszczonychGodzin%1").arg(i + 1)), liczba[i], kLpEnd + kPad,
                       split - 3, blockTop + i * small.height() + small.ascent, kSmall, Left);
        b_.caption(cap("Ogolem"), QStringLiteral("ogółem"), split + kPad, kLabelEnd - kPad,
                   centredBaseline(y, rowHeight, kLabel), kLabel, Left);
        const int twoTop = y + rowHeight + (rowHeight - 2 * small.height()) / 2;
        b_.caption(cap("WTymNieusprawiedliwionych1"), QStringLiteral("w tym nieuspra-"), split + kPad,
                   kLabelEnd - kPad, twoTop + small.ascent, kSmall, Left);
        b_.caption(cap("WTymNieusprawiedliwionych2"), QStringLiteral("wiedliwionych"), split + kPad, kLabelEnd - kPad,
                   twoTop + small.height() + small.ascent, kSmall, Left);

        for (int k = 1; k <= shape_.columns; ++k) {
            const int x1 = cellLeft(k) + kPad, x2 = cellRight(k) - kPad;
            b_.value(var(QStringLiteral("GodzOpuszczoneOgolem%1").arg(k)), x1, x2, centredBaseline(y, rowHeight, kValue),
                     kValue, Centre);
            // The cell is placed alike on both forms and only its name differs: a memo's name
            // needs the number of its line, here "1", while an edit has none.
            const QString unexcused = shape_.unexcusedMemo
                                          ? memo(QStringLiteral("GodzOpuszczoneNieusp%1").arg(k)) + QStringLiteral("1")
                                          : var(QStringLiteral("GodzOpuszczoneNieusp%1").arg(k));
            b_.value(unexcused, x1, x2, centredBaseline(y + rowHeight, rowHeight, kValue), kValue, Centre);
        }
        return bottom;
    }

    // "Data i podpis osoby wypełniającej arkusz ocen" with a dotted line under each column.
    void signature(int y)
    {
        const Band small = band(kSmall);
        b_.caption(cap("DataPodpis1"), QStringLiteral("Data i podpis osoby"), kLpEnd + kPad, kLabelEnd - kPad,
                   y + small.ascent, kSmall, Right);
        b_.caption(cap("DataPodpis2"), QStringLiteral("wypełniającej arkusz ocen"), kLpEnd + kPad, kLabelEnd - kPad,
                   y + small.height() + small.ascent, kSmall, Right);
        // The dots keep 10 units from both edges of their column and lie 2 units above the bottom
        // of the second caption line, level with the words to their left.
        for (int k = 1; k <= shape_.columns; ++k)
            b_.dots(QStringLiteral("STALY_DataPodpis%1_LINIA_Z_KROPEK").arg(k), cellLeft(k) + 10, cellRight(k) - 10,
                    y + 2 * small.height() - 2);
    }

    PageBuilder b_;
    Shape shape_;
    QList<int> resultX_;
};

} // namespace

Page gradePage(int number, bool variantB)
{
    Page page;
    const QString suffix = QString::number(number) + (variantB ? QStringLiteral("b") : QString());
    page.file = QStringLiteral("kalibracja_telmora_arkusz_str%1.set").arg(suffix);
    page.id = QStringLiteral("arkusz_str%1").arg(suffix);
    static const QHash<QString, int> documents{
        {"2", DocumentTable::ArkuszStr2}, {"3", DocumentTable::ArkuszStr3},   {"4", DocumentTable::ArkuszStr4},
        {"5", DocumentTable::ArkuszStr5}, {"2b", DocumentTable::ArkuszStr2b}, {"3b", DocumentTable::ArkuszStr3b}};
    // The suffix ties file, id and document together, and the known ones are 2 to 5, 2b and 3b.
    // For another, QHash::value returns 0, so a new page needs an entry in the table as well as a
    // shape.
    page.document = documents.value(suffix);
    GradeTable(page, shapeOf(number, variantB)).build();
    return page;
}

} // namespace layouts
