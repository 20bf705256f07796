#pragma once
#include "records/RecordFormat.h"

#include <QString>
#include <QValidator>

// Text that Windows-1250 cannot hold never reaches a data file: fields refuse it as it is
// typed or pasted, and say which characters were refused.

// Tells the user (after the key press or paste is over) that these characters were refused.
void tellUnencodableRefused(const QString& characters);

// Text that the certificate file would not read back (a tag of its frame, a control
// character: RecordBreak) is refused the same way. multiLine: the text is a memo's lines,
// whose line ends are its own.
RecordBreak recordBreakInText(const QString& text, bool multiLine);
void tellRecordBreakRefused(const RecordBreak& found);

// For line edits and the edit part of combo boxes: refuses the whole change.
class Cp1250Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};
