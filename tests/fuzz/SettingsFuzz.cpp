// A damaged settings file: every option is read from it, and one is written back, which
// reads the file again and rewrites it.
#include "FuzzSupport.h"

#include "program/DataFolder.h"
#include "program/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(dataFolder().settings(), data, size);
    static const QString tags[] = {kCrossOutEmptyTag, kPrintDotsTag, kSchoolTemplateTag,
                                   kMarginPresetTag, kFileAssociationTag};
    for (const QString& tag : tags)
        (void)strFunWczytajDanaZPlikuUstawien(tag);
    bFunZapiszDanaDoPlikuUstawien(kPrintDotsTag, QStringLiteral("TAK"));
    fuzz::forgetLog();
    return 0;
}
