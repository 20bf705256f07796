/*
 * Installs Qt's Polish base texts on the application object, which must already exist because it
 * becomes the translator's parent.
 */
#include "program/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool loadPolishQtTranslations()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load("qtbase_pl", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
