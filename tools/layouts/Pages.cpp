/*
 * Collects the finished pages into one list, whose order is fixed by the dialog it serves.
 */
#include "Pages.h"

namespace layouts {

QList<Page> allPages()
{
    const Page certificate = certificatePage();
    Page noDots = withoutDots(certificate, QStringLiteral("kalibracja_telmora_koniec_bk.set"));
    // withoutDots() copies the id as well, so the copy needs its own.
    noDots.id = QStringLiteral("koniec_bk");
    return {certificate,         noDots,
            titlePage(false),    titlePage(true),
            gradePage(2, false), gradePage(2, true),
            gradePage(3, false), gradePage(3, true),
            gradePage(4, false), gradePage(5, false),
            practicePage(false), practicePage(true)};
}

} // namespace layouts
