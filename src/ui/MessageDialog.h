/*
 * Declares the class that overrides the message, question, text input and file name calls of
 * Messages, which lets callers stay with that interface.
 */
#pragma once
#include "platform/Messages.h"

class QWidget;

namespace platform {

// The Qt message boxes, input box and file dialogs.
class MessageDialog : public Messages {
public:
    Answer show(const QString& text, const QString& caption, Icon icon, Buttons buttons) override;
    // value goes in as the proposed text; callers read it back after true.
    bool inputBox(const QString& caption, const QString& prompt, QString& value) override;
    QString openFileName(const FileDialogOptions& options) override;
    QString saveFileName(const FileDialogOptions& options) override;
    bool ask(const QString& text, const QString& caption, Icon icon, const QString& goOn,
             const QString& goBack) override;
    int choose(const QString& text, const QString& caption, Icon icon, const QStringList& answers) override;
};

} // namespace platform
