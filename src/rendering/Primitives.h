#pragma once
#include "rendering/PageSurface.h"

#include <QString>

class FitCheck;
struct RenderOptions;
struct TRekordKalibracji;
class PreviewSink;

// The primitives that draw one object of a page from the current formatting record
// (the record the renderer has just parsed): its box, font, alignment and style. They
// read the two options, PrintingMode and FormattingMode from the options; while
// formatting, the selected object is outlined in red and the preview (when given) is
// turned and scrolled to it.
class Primitives {
public:
    Primitives(const RenderOptions& options, TRekordKalibracji& record, PreviewSink* preview)
        : m_options(options), m_record(record), m_preview(preview)
    {
    }

    // Told of every text this draws, as drawn (none when null).
    void setFitCheck(FitCheck* fit) { m_fit = fit; }

    // Sets the surface font's style from the record's four flags.
    void vFunUstawStylCzcionki(PageSurface& surface);
    // The text in the box, placed upwards from the bottom of the box (the record's Y1 is
    // recomputed), or the cross-out stroke for an empty text when "Wykreskuj puste pola"
    // is ticked.
    void vFunRysujTekst(const QString& text, PageSurface& surface);
    // Justified text: words spread with whole-unit gaps, the last word ending at X2.
    void vFunTekstJustowany(PageSurface& surface, const Box& box, const QString& text);
    // Dots every 6 units along the bottom of the box.
    void vFunRysujLinieZKropek(PageSurface& surface);
    // The outline of the box.
    void vFunRysujRamke(PageSurface& surface);
    // The stamp place (picture and "m.p."), only when printing.
    void vFunRysujPieczatke(PageSurface& surface);
    // The emblem, only when printing.
    void vFunRysujOrzelka(PageSurface& surface);

private:
    bool isSelected() const;
    void outline(PageSurface& surface, const Box& box);
    // The selected emblem or stamp place: outlined, with its page brought into view.
    void highlightGraphic(PageSurface& surface, const TRekordKalibracji& r);
    void scrollBoth(int vertical);
    int pageByName() const;

    const RenderOptions& m_options;
    TRekordKalibracji& m_record;
    PreviewSink* m_preview;
    FitCheck* m_fit = nullptr;
};
