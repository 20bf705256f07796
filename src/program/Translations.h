#pragma once

// Loads Qt's own Polish texts ("Tak", "Nie", "Anuluj") for the standard buttons and dialogs.
// True when the translation was found.
bool loadPolishQtTranslations();
