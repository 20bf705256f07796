// A damaged margin preset file "marginesy.set": the print dialog lists the presets, loads
// each one and turns its values into numbers, checks a name and deletes a preset.
#include "FuzzSupport.h"

#include "printing/MarginPresets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(presetsFile(), data, size);
    QStringList names;
    if (bFunWczytajListeUstawienMarginesow(names)) {
        for (qsizetype i = 0; i < names.size() && i < 8; ++i) {
            PresetValues values;
            if (bFunWczytajWybraneMarginesy('<' + names[i] + '>', values)) {
                QString bad;
                (void)presetMillimetres(values, &bad);
                stepPreset(1 + int(i % 16), values);
            }
        }
        iFunSprawdzCzyIstnieje(QStringLiteral("<Domyślne>"));
        if (!names.isEmpty())
            bFunSkasujWpis(names.first());
    }
    fuzz::forgetLog();
    return 0;
}
