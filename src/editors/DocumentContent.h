#pragma once
#include <QString>
#include <QStringList>

// What a page renderer reads of one document: its controls found by name, with their
// current text. Documents (and, while formatting, the sample texts) provide it.
class DocumentContent {
public:
    virtual ~DocumentContent() = default;

    // True when the document has a control (constant caption or variable field) of that name.
    virtual bool hasControl(const QString& controlName) const = 0;
    // The caption of a constant, the text of an edit or combo box, or a memo's whole text
    // with its lines joined by "\n". Empty for an unknown name.
    virtual QString controlText(const QString& controlName) const = 0;
    // The lines of a memo (a single-line field gives its text as one line, or none when empty).
    virtual QStringList memoLines(const QString& controlName) const = 0;
};
