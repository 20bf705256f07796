#include "rendering/PageRenderer.h"

#include "editors/DocumentContent.h"
#include "formatting/FormattingRecord.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"
#include "rendering/FitCheck.h"
#include "rendering/PageSurface.h"
#include "rendering/Pictures.h"
#include "rendering/Preview.h"
#include "rendering/PreviewSink.h"
#include "rendering/RecordingSurface.h"
#include "rendering/Primitives.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"
#include "rendering/RenderOptions.h"

#include <QFileInfo>
#include <QImageReader>

#include <span>

namespace {

// What a record draws, found from its name (or, for graphics, its whole line).
enum class ObjectKind {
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
    ObjectKind what;
    int page;
};

// The certificate: four independent graphic tests on the whole line, then the name chain
// with the page markers; the first name rule that matches decides.
constexpr Rule kCertificateGraphics[] = {
    {"GRAFIKA: ORZELEK", ObjectKind::Emblem, 1},
    {"GRAFIKA: PIECZATKA", ObjectKind::Stamp, 1},
    {"GRAFIKA: RAMKA ZDJECIA", ObjectKind::Frame, 1},
    {"GRAFIKA: PIECZATKA ZDJECIA", ObjectKind::Stamp, 1},
};
constexpr Rule kCertificateChain[] = {
    {"_STR1_DATA_LABEL", ObjectKind::Caption, 1},  {"_STR2_DATA_LABEL", ObjectKind::Caption, 2},
    {"_STR1_DATA_EDIT", ObjectKind::Field, 1},     {"_STR2_DATA_EDIT", ObjectKind::Field, 2},
    {"_STR1_DATA_COMBOBOX", ObjectKind::Choice, 1}, {"_STR2_DATA_COMBOBOX", ObjectKind::Choice, 2},
    {"_STR1_DATA_MEMO", ObjectKind::Memo, 1},      {"_STR2_DATA_MEMO", ObjectKind::Memo, 2},
    {"_STR1_RAMKA", ObjectKind::Frame, 1},         {"_STR2_RAMKA", ObjectKind::Frame, 2},
    {"_STR1_LINIA_Z_KROPEK", ObjectKind::Dots, 1}, {"_STR2_LINIA_Z_KROPEK", ObjectKind::Dots, 2},
};
// Fields that complete a word printed on the blank ("ukończył" + "a", "w" + "e") or stand
// for an optional word: empty, they are simply not there, never crossed out.
constexpr const char* kCertificateWordParts[] = {"ZMIENNA_UrodzonyWE", "ZMIENNA_SzkolaWE", "ZMIENNA_UkonczylA_"};

// Grade-sheet pages: one page, one graphic test on the name, no page markers.
constexpr Rule kGradeGraphics[] = {{"GRAFIKA: RAMKA", ObjectKind::Frame, 1}};
constexpr Rule kGradeChain[] = {
    {"_DATA_LABEL", ObjectKind::Caption, 1}, {"_DATA_EDIT", ObjectKind::Field, 1},
    {"_DATA_COMBOBOX", ObjectKind::Choice, 1}, {"_DATA_MEMO", ObjectKind::MemoLine, 1},
    {"_LINIA_Z_KROPEK", ObjectKind::Dots, 1},
};
// The title pages have no memos: a memo record matches nothing there.
constexpr Rule kGradeTitleChain[] = {
    {"_DATA_LABEL", ObjectKind::Caption, 1}, {"_DATA_EDIT", ObjectKind::Field, 1},
    {"_DATA_COMBOBOX", ObjectKind::Choice, 1}, {"_LINIA_Z_KROPEK", ObjectKind::Dots, 1},
};
constexpr const char* kGradeWordParts[] = {"ZMIENNA_UrWE", "ZMIENNA_SzkolaWE", "ZMIENNA_UrodzonyA_", "ZMIENNA_PrzyjetyA_",
                                           "ZMIENNA_WpisanyA_"};

struct Family {
    std::span<const Rule> graphics;
    bool graphicsOnWholeLine;
    std::span<const Rule> chain;
    std::span<const char* const> wordParts;
    bool secondPage; // the tab page "Strona 2" is shown
    const char* background1;
    const char* background2;
};

constexpr Family kCertificate{kCertificateGraphics, true, kCertificateChain, kCertificateWordParts, true,
                              "grafika/sw_str1_prw.bmp", "grafika/sw_str2_prw.bmp"};
constexpr Family kGradePage{kGradeGraphics, false, kGradeChain, kGradeWordParts, false,
                            "grafika/arkusz_pionowa_prw.bmp", nullptr};
constexpr Family kGradeTitlePage{kGradeGraphics, false, kGradeTitleChain, kGradeWordParts, false,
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
    const QString path = dataFolder().file(QString::fromLatin1(relative));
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

QStringList documentForms()
{
    QStringList names;
    for (const Form& f : kForms)
        names << QString::fromLatin1(f.name);
    return names;
}

bool isDocumentForm(const QString& form) { return findForm(form) != nullptr; }

int formPageCount(const QString& form)
{
    const Form* f = findForm(form);
    return f && f->family->secondPage ? 2 : 1;
}

QString formattingFileOfForm(const QString& form, const RenderOptions& options)
{
    const Form* f = findForm(form);
    if (!f)
        return {};
    const char* relative = options.PrintNoDots && f->fileWithoutDots ? f->fileWithoutDots : f->file;
    return dataFolder().file(QString::fromLatin1(relative));
}

void vFunRysujSwiadectwo(const QString& form, const DocumentContent& document, const RenderOptions& options,
                         PageSurfaces& surfaces, PreviewSink* preview, FitCheck* fit)
{
    const Form* f = findForm(form);
    if (!f)
        return;
    surfaces.open();

    const QString path = formattingFileOfForm(form, options);
    platform::LineReader file;
    if (!file.open(path)) {
        if (options.TellFailures)
            reportFailure("Funkcja: vFunRysujSwiadectwo()\n\nBłąd podczas próby otwarcia pliku do odczytu\n" + path
                          + "\nKod błędu :" + QString::number(file.error()));
        surfaces.close();
        return;
    }

    const Family& family = *f->family;
    // The record just parsed, which the primitives draw from; it lives for this run only.
    TRekordKalibracji record;
    Primitives draw(options, record, preview);
    // The preview outlines what does not fit on screen; paper never shows it.
    const bool outlineCut = options.OutlineCutTexts && !options.PrintingMode && preview;
    FitCheck ownFit;
    if (!fit && outlineCut)
        fit = &ownFit;
    MemoLines memo;
    QByteArray line;
    while (file.readLine(line)) {
        if (!line.contains('>'))
            continue;
        vFunParsujRekordKalibracji(line, record);

        for (const Rule& g : family.graphics) {
            if (options.EntriesOnly)
                break;
            if (!(family.graphicsOnWholeLine ? line : record.Nazwa).contains(g.text))
                continue;
            PageSurface& surface = surfaces.page(g.page);
            switch (g.what) {
            case ObjectKind::Emblem:
                draw.vFunRysujOrzelka(surface);
                break;
            case ObjectKind::Stamp:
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
        if (options.EntriesOnly
            && (rule->what == ObjectKind::Caption || rule->what == ObjectKind::Frame || rule->what == ObjectKind::Dots))
            continue;
        PageSurface& surface = surfaces.page(rule->page);
        switch (rule->what) {
        case ObjectKind::Frame:
            draw.vFunRysujRamke(surface);
            continue;
        case ObjectKind::Dots:
            draw.vFunRysujLinieZKropek(surface);
            continue;
        case ObjectKind::MemoLine: {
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
            if (fit)
                fit->setField(control, rule->page, memo.index);
            draw.setFitCheck(fit);
            draw.vFunRysujTekst(memo.index < lines.size() ? lines[memo.index] : QString(), surface);
            draw.setFitCheck(nullptr);
            continue;
        }
        default:
            break;
        }
        const QString control = platform::fromCp1250(record.Nazwa);
        if (!document.hasControl(control))
            continue;
        const QString text = document.controlText(control);
        if (rule->what == ObjectKind::Field && text.isEmpty()) {
            bool wordPart = false;
            for (const char* word : family.wordParts)
                wordPart = wordPart || record.Nazwa.contains(word);
            if (wordPart && rule->page == 1)
                continue;
        }
        // Captions are the layout's own texts: what a student's data can cut is the fields.
        if (fit && rule->what != ObjectKind::Caption) {
            fit->setField(control, rule->page);
            draw.setFitCheck(fit);
        }
        draw.vFunRysujTekst(text, surface);
        draw.setFitCheck(nullptr);
    }
    file.close();
    if (fit)
        fit->finish(document);
    if (outlineCut) {
        for (const FitProblem& p : fit->problems()) {
            PageSurface& surface = surfaces.page(p.page);
            const QColor pen = surface.penColor();
            surface.setPenColor(Qt::red);
            surface.drawOutline(p.box);
            surface.setPenColor(pen);
        }
    }

    if (preview)
        preview->setSecondPageVisible(family.secondPage);
    if (options.PrintingMode || !preview) {
        surfaces.close();
        return;
    }
    vFunPokazPodglad(surfaces, *preview, loadBackground(family.background1), loadBackground(family.background2));
}

DocumentPages composePages(const QString& form, const DocumentContent& document, const RenderOptions& options)
{
    DocumentPages pages;
    vFunRysujSwiadectwo(form, document, options, pages);
    return pages;
}

void drawPreview(const QString& form, const DocumentContent& document, const RenderOptions& options,
                 PreviewSink& preview)
{
    // The drawing calls are kept and drawn straight onto the preview images: a QPicture
    // lays every text out again when it is replayed, which would double the cost of
    // each redraw.
    RecordingPages calls;
    vFunRysujSwiadectwo(form, document, options, calls, &preview);
}
