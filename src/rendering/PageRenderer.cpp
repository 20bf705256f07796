#include "rendering/PageRenderer.h"

#include "editors/DocumentContent.h"
#include "formatting/FormattingRecord.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"
#include "rendering/PageSurface.h"
#include "rendering/Pictures.h"
#include "rendering/Preview.h"
#include "rendering/PreviewSink.h"
#include "rendering/RecordingSurface.h"
#include "rendering/Primitives.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"
#include "rendering/RenderState.h"

#include <QFileInfo>
#include <QImageReader>

#include <span>

namespace {

// What a record draws, found from its name (or, for graphics, its whole line).
enum class Obiekt {
    Caption,  // constant caption: the label's text
    Field,    // edit box
    Choice,   // combo box
    Memo,     // a memo's whole text in one box
    MemoLine, // one line of a memo per record
    Frame,
    Dots,
    Emblem,
    Stamp,
};

struct Rule {
    const char* text; // the substring that decides
    Obiekt what;
    int page;
};

// The certificate: four independent graphic tests on the whole line, then the name chain
// with the page markers; the first name rule that matches decides.
constexpr Rule kCertificateGraphics[] = {
    {"GRAFIKA: ORZELEK", Obiekt::Emblem, 1},
    {"GRAFIKA: PIECZATKA", Obiekt::Stamp, 1},
    {"GRAFIKA: RAMKA ZDJECIA", Obiekt::Frame, 1},
    {"GRAFIKA: PIECZATKA ZDJECIA", Obiekt::Stamp, 1},
};
constexpr Rule kCertificateChain[] = {
    {"_STR1_DATA_LABEL", Obiekt::Caption, 1},  {"_STR2_DATA_LABEL", Obiekt::Caption, 2},
    {"_STR1_DATA_EDIT", Obiekt::Field, 1},     {"_STR2_DATA_EDIT", Obiekt::Field, 2},
    {"_STR1_DATA_COMBOBOX", Obiekt::Choice, 1}, {"_STR2_DATA_COMBOBOX", Obiekt::Choice, 2},
    {"_STR1_DATA_MEMO", Obiekt::Memo, 1},      {"_STR2_DATA_MEMO", Obiekt::Memo, 2},
    {"_STR1_RAMKA", Obiekt::Frame, 1},         {"_STR2_RAMKA", Obiekt::Frame, 2},
    {"_STR1_LINIA_Z_KROPEK", Obiekt::Dots, 1}, {"_STR2_LINIA_Z_KROPEK", Obiekt::Dots, 2},
};
constexpr const char* kCertificateOptional[] = {"ZMIENNA_UrodzonyWE", "ZMIENNA_SzkolaWE"};

// Grade-sheet pages: one page, one graphic test on the name, no page markers.
constexpr Rule kGradeGraphics[] = {{"GRAFIKA: RAMKA", Obiekt::Frame, 1}};
constexpr Rule kGradeChain[] = {
    {"_DATA_LABEL", Obiekt::Caption, 1}, {"_DATA_EDIT", Obiekt::Field, 1},
    {"_DATA_COMBOBOX", Obiekt::Choice, 1}, {"_DATA_MEMO", Obiekt::MemoLine, 1},
    {"_LINIA_Z_KROPEK", Obiekt::Dots, 1},
};
// The title pages have no memos: a memo record matches nothing there.
constexpr Rule kGradeTitleChain[] = {
    {"_DATA_LABEL", Obiekt::Caption, 1}, {"_DATA_EDIT", Obiekt::Field, 1},
    {"_DATA_COMBOBOX", Obiekt::Choice, 1}, {"_LINIA_Z_KROPEK", Obiekt::Dots, 1},
};
constexpr const char* kGradeOptional[] = {"ZMIENNA_UrWE", "ZMIENNA_SzkolaWE"};

struct Family {
    std::span<const Rule> graphics;
    bool graphicsOnWholeLine;
    std::span<const Rule> chain;
    std::span<const char* const> optionalWords;
    bool secondPage; // the tab page "Strona 2" is shown
    const char* background1;
    const char* background2;
};

constexpr Family kCertificate{kCertificateGraphics, true, kCertificateChain, kCertificateOptional, true,
                              "grafika/sw_str1_prw.bmp", "grafika/sw_str2_prw.bmp"};
constexpr Family kGradePage{kGradeGraphics, false, kGradeChain, kGradeOptional, false,
                            "grafika/arkusz_pionowa_prw.bmp", nullptr};
constexpr Family kGradeTitlePage{kGradeGraphics, false, kGradeTitleChain, kGradeOptional, false,
                                 "grafika/arkusz_pionowa_prw.bmp", nullptr};

struct Form {
    const char* name;
    const char* file;
    const char* fileWithoutDots; // chosen by "Druk bez kropek"; null: the same file
    const Family* family;
};

constexpr Form kForms[] = {
    {"TFKoniec", "kalibracja/kalibracja_telmora_koniec.set", "kalibracja/kalibracja_telmora_koniec_bk.set",
     &kCertificate},
    {"TFArkuszStr1", "kalibracja/kalibracja_telmora_arkusz_str1.set", nullptr, &kGradeTitlePage},
    {"TFArkuszStr2", "kalibracja/kalibracja_telmora_arkusz_str2.set", nullptr, &kGradePage},
    {"TFArkuszStr3", "kalibracja/kalibracja_telmora_arkusz_str3.set", nullptr, &kGradePage},
    {"TFArkuszStr4", "kalibracja/kalibracja_telmora_arkusz_str4.set", nullptr, &kGradePage},
    {"TFArkuszStr5", "kalibracja/kalibracja_telmora_arkusz_str5.set", nullptr, &kGradePage},
    {"TFArkuszStr6", "kalibracja/kalibracja_telmora_arkusz_str6.set", nullptr, &kGradePage},
    {"TFArkuszStr1b", "kalibracja/kalibracja_telmora_arkusz_str1b.set", nullptr, &kGradeTitlePage},
    {"TFArkuszStr2b", "kalibracja/kalibracja_telmora_arkusz_str2b.set", nullptr, &kGradePage},
    {"TFArkuszStr3b", "kalibracja/kalibracja_telmora_arkusz_str3b.set", nullptr, &kGradePage},
    {"TFArkuszStr6b", "kalibracja/kalibracja_telmora_arkusz_str6b.set", nullptr, &kGradePage},
};

const Form* findForm(const QString& name)
{
    for (const Form& f : kForms)
        if (name == QLatin1String(f.name))
            return &f;
    return nullptr;
}

// A preview background: missing is no error (the image keeps what it had), unreadable is.
QImage loadBackground(const char* relative)
{
    if (!relative)
        return {};
    const QString path = strFunSciezkaDanych(QString::fromLatin1(relative));
    if (!QFileInfo(path).isFile())
        return {};
    QImage image = QImageReader(path).read();
    if (image.isNull())
        reportDamagedPicture(path);
    return image;
}

// Consecutive records of one memo take its lines in turn; a record of another memo
// restarts the count.
struct MemoLines {
    QString control;
    int index = 0;
};

} // namespace

QStringList strFunFormularzeDokumentow()
{
    QStringList names;
    for (const Form& f : kForms)
        names << QString::fromLatin1(f.name);
    return names;
}

bool bFunJestFormularzem(const QString& form) { return findForm(form) != nullptr; }

QString strFunPlikKalibracjiFormularza(const QString& form, const RenderState& state)
{
    const Form* f = findForm(form);
    if (!f)
        return {};
    const char* relative = state.PrintNoDots && f->fileWithoutDots ? f->fileWithoutDots : f->file;
    return strFunSciezkaDanych(QString::fromLatin1(relative));
}

void vFunRysujSwiadectwo(const QString& form, const DocumentContent& document, RenderState& state,
                         bool printMode, PreviewSink* preview, PageSurfaces* pages)
{
    const Form* f = findForm(form);
    if (!f)
        return;
    // For paper the pages are recorded as the page pictures. For the preview the drawing
    // calls are kept and drawn straight onto the preview images: a QPicture lays every
    // text out again when it is replayed, which would double the cost of each redraw.
    PagePictures pictures(state.Page1Picture, state.Page2Picture);
    RecordingPages calls;
    PageSurfaces& surfaces = pages ? *pages : (printMode || !preview) ? static_cast<PageSurfaces&>(pictures) : calls;
    surfaces.open();

    const QString path = strFunPlikKalibracjiFormularza(form, state);
    platform::LineReader file;
    if (!file.open(path)) {
        reportFailure("Funkcja: vFunRysujSwiadectwo()\n\nBłąd podczas próby otwarcia pliku do odczytu\n" + path
                      + "\nKod błędu :" + QString::number(file.error()));
        surfaces.close();
        return;
    }

    const Family& family = *f->family;
    Primitives draw(state, preview);
    TRekordKalibracji& record = state.RekordKalibracji;
    MemoLines memo;
    QByteArray line;
    while (file.readLine(line)) {
        if (!line.contains('>'))
            continue;
        vFunParsujRekordKalibracji(line, record);

        for (const Rule& g : family.graphics) {
            if (!(family.graphicsOnWholeLine ? line : record.Nazwa).contains(g.text))
                continue;
            PageSurface& surface = surfaces.page(g.page);
            switch (g.what) {
            case Obiekt::Emblem:
                draw.vFunRysujOrzelka(surface);
                break;
            case Obiekt::Stamp:
                draw.vFunRysujPieczatke(surface);
                break;
            default:
                draw.vFunRysujRamke(surface);
                break;
            }
        }

        const Rule* rule = nullptr;
        for (const Rule& r : family.chain) {
            if (record.Nazwa.contains(r.text)) {
                rule = &r;
                break;
            }
        }
        if (!rule)
            continue;
        PageSurface& surface = surfaces.page(rule->page);
        switch (rule->what) {
        case Obiekt::Frame:
            draw.vFunRysujRamke(surface);
            continue;
        case Obiekt::Dots:
            draw.vFunRysujLinieZKropek(surface);
            continue;
        case Obiekt::MemoLine: {
            if (record.Nazwa.isEmpty())
                continue;
            const QString control = platform::fromCp1250(record.Nazwa.chopped(1));
            if (!document.hasControl(control))
                continue;
            if (control == memo.control) {
                ++memo.index;
            } else {
                memo.control = control;
                memo.index = 0;
            }
            const QStringList lines = document.memoLines(control);
            draw.vFunRysujTekst(memo.index < lines.size() ? lines[memo.index] : QString(), surface);
            continue;
        }
        default:
            break;
        }
        const QString control = platform::fromCp1250(record.Nazwa);
        if (!document.hasControl(control))
            continue;
        const QString text = document.controlText(control);
        if (rule->what == Obiekt::Field && text.isEmpty()) {
            bool optional = false;
            for (const char* word : family.optionalWords)
                optional = optional || record.Nazwa.contains(word);
            // An optional word left out is simply not there: no cross-out either.
            if (optional && rule->page == 1)
                continue;
        }
        draw.vFunRysujTekst(text, surface);
    }
    file.close();

    if (preview)
        preview->setSecondPageVisible(family.secondPage);
    if (printMode || !preview) {
        surfaces.close();
        return;
    }
    vFunPokazPodglad(surfaces, *preview, loadBackground(family.background1), loadBackground(family.background2));
}
