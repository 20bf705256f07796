#pragma once
#include "rendering/RecordingSurface.h"

#include <QString>
#include <QStringList>

class DocumentContent;
class FitCheck;
class PageSurfaces;
class PreviewSink;
struct RenderOptions;

// The page renderers of the eleven documents, one table-driven family. A form is named by
// its editor form: "TFKoniec" (the certificate, two pages), "TFArkuszStr1" to
// "TFArkuszStr6", "TFArkuszStr1b", "TFArkuszStr2b", "TFArkuszStr3b", "TFArkuszStr6b".
// A renderer is a function of its inputs: the form, the document's content and the
// options; it keeps nothing between runs.

// The eleven form names, in the order of the document table.
QStringList documentForms();
bool isDocumentForm(const QString& form);
// The pages of the form's document: 2 for the certificate, 1 for a grade-sheet page.
int formPageCount(const QString& form);

// The two pages of one composition for paper, 885 x 1314 page units each (page 2 stays
// empty for a one-page document): the drawing calls, drawn onto the printer's page when it
// is printed (drawPage). Not a QPicture: a picture checks all of its data, lays every text
// out again and makes a new copy of every image each time it is replayed, so a PDF would
// carry the stamp once per page and take three times as long.
struct DocumentPages : RecordingPages {};

// Composes the document of a form from its formatting file and its content onto pages
// the caller owns: opens them, draws every record and closes them again. With
// options.PrintingMode off and a preview given, the pages then go to the preview over
// their backgrounds; the preview (when given) is also told whether "Strona 2" shows and,
// while formatting, turned and scrolled to the selected object. An unreadable formatting
// file is reported and leaves both pages empty and the preview untouched. A fit check
// (when given) is told of every variable text as it is drawn; in the preview with
// options.OutlineCutTexts, the box of every text that does not fit is outlined in red.
void vFunRysujSwiadectwo(const QString& form, const DocumentContent& document, const RenderOptions& options,
                         PageSurfaces& pages, PreviewSink* preview = nullptr, FitCheck* fit = nullptr);

// The pages of the document as recorded pages (for paper: options.PrintingMode on).
DocumentPages composePages(const QString& form, const DocumentContent& document, const RenderOptions& options);

// The preview of the document: drawn straight onto the preview's two page images.
void drawPreview(const QString& form, const DocumentContent& document, const RenderOptions& options,
                 PreviewSink& preview);

// The formatting file the form's renderer reads under the options (full path).
QString formattingFileOfForm(const QString& form, const RenderOptions& options);
