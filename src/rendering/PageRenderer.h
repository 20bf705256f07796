#pragma once
#include <QString>
#include <QStringList>

class DocumentContent;
class PageSurfaces;
class PreviewSink;
struct RenderState;

// The page renderers of the eleven documents, one table-driven family. A form is named by
// its editor form: "TFKoniec" (the certificate, two pages), "TFArkuszStr1" to
// "TFArkuszStr6", "TFArkuszStr1b", "TFArkuszStr2b", "TFArkuszStr3b", "TFArkuszStr6b".

// The eleven form names, in the order of the document table.
QStringList strFunFormularzeDokumentow();
bool bFunJestFormularzem(const QString& form);

// Composes the document of a form from its formatting file and its content. printMode
// false: the preview (the pages over their backgrounds, handed to the preview); true: the
// page pictures are left complete for the print job. The caller sets state.PrintingMode to
// match. Without pages the composition goes to state.Page1Picture and Page2Picture. The
// preview may be null (nothing is shown then). An unreadable formatting file is reported
// and leaves both pages empty and the preview untouched.
void vFunRysujSwiadectwo(const QString& form, const DocumentContent& document, RenderState& state,
                         bool printMode, PreviewSink* preview, PageSurfaces* pages = nullptr);

// The formatting file the form's renderer reads under the current options (full path).
QString strFunPlikKalibracjiFormularza(const QString& form, const RenderState& state);
