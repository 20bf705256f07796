#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Message boxes, the input box and the file dialogs behind one interface, so that
// the core can ask and tell without a window, and tests can answer.
namespace platform {

enum class Icon { None, Error, Warning, Question, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// What a box answers when it is closed without a choice, or nobody is there to choose.
Answer defaultAnswer(Buttons buttons);

struct FileDialogOptions {
    QString caption;
    QString filter;       // e.g. "Pliki świadectw (*.tlmr)"
    QString directory;
    QString fileName;     // proposed name
    QString defaultSuffix; // added when the user types a name without one
};

class Messages {
public:
    virtual ~Messages() = default;

    virtual Answer show(const QString& text, const QString& caption, Icon icon, Buttons buttons) = 0;
    // The input box: false when cancelled; value holds the default in and the text out.
    virtual bool inputBox(const QString& caption, const QString& prompt, QString& value) = 0;
    // Empty when cancelled.
    virtual QString openFileName(const FileDialogOptions& options) = 0;
    virtual QString saveFileName(const FileDialogOptions& options) = 0;
    // A question with two named answers, the first going on and the second going back:
    // true for the first. Escape, the close box and a box nobody answers go back. Without
    // its own box, a Yes/No question ("Tak" going on).
    virtual bool ask(const QString& text, const QString& caption, Icon icon, const QString& goOn,
                     const QString& goBack)
    {
        Q_UNUSED(goOn)
        Q_UNUSED(goBack)
        return show(text, caption, icon, Buttons::YesNo) == Answer::Yes;
    }

    // A question with three named answers: the first is the default (Enter), the last is what
    // Escape, the close box and a box nobody answers give. Returns 0, 1 or 2. Without its own
    // box, a Yes/No/Cancel question in that order.
    virtual int choose(const QString& text, const QString& caption, Icon icon, const QStringList& answers)
    {
        Q_UNUSED(answers)
        switch (show(text, caption, icon, Buttons::YesNoCancel)) {
        case Answer::Yes: return 0;
        case Answer::No: return 1;
        default: return 2;
        }
    }

    void error(const QString& text, const QString& caption = QStringLiteral("Błąd"))
    {
        show(text, caption, Icon::Error, Buttons::Ok);
    }
    void warning(const QString& text, const QString& caption)
    {
        show(text, caption, Icon::Warning, Buttons::Ok);
    }
    void information(const QString& text, const QString& caption)
    {
        show(text, caption, Icon::Information, Buttons::Ok);
    }
    bool question(const QString& text, const QString& caption, Icon icon = Icon::Question)
    {
        return show(text, caption, icon, Buttons::YesNo) == Answer::Yes;
    }
};

// The program-wide message interface: the windows install the Qt one at start,
// tests install a ScriptedMessages. Without either, texts go to stderr and questions get No.
Messages& messages();
void setMessages(Messages* m);

// Answers questions from a queue and records every text shown.
class ScriptedMessages : public Messages {
public:
    struct Shown {
        QString text;
        QString caption;
        Icon icon;
        Buttons buttons;
        QStringList buttonTexts; // ask(): the two answers' names; answered as Yes and No
    };

    Answer show(const QString& text, const QString& caption, Icon icon, Buttons buttons) override;
    bool inputBox(const QString& caption, const QString& prompt, QString& value) override;
    QString openFileName(const FileDialogOptions& options) override;
    QString saveFileName(const FileDialogOptions& options) override;
    bool ask(const QString& text, const QString& caption, Icon icon, const QString& goOn,
             const QString& goBack) override;
    // Answered Yes: 0, No: 1, Cancel: 2.
    int choose(const QString& text, const QString& caption, Icon icon, const QStringList& answers) override;

    // Queued answers are used in order by the boxes that ask (an OK box takes none); when
    // the queue is empty a question gets No (Cancel where the box offers it) and an OK box gets Ok.
    // An answer the box's buttons cannot give is refused: the box gets its empty-queue
    // answer and the refusal is kept in faults().
    void setNextAnswer(Answer a) { m_answers.append(a); }
    void setNextFileName(const QString& name) { m_fileNames.append(name); } // "" = cancel
    void setNextInput(const QString& value, bool accepted = true) { m_inputs.append({value, accepted}); }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    const QList<FileDialogOptions>& fileDialogs() const { return m_fileDialogs; }
    void clear();

    // Answers refused because the box had no such button.
    const QStringList& faults() const { return m_faults; }
    // What was queued and never asked for: one line per answer, file name or input.
    QStringList unused() const;

private:
    QList<Answer> m_answers;
    QStringList m_fileNames;
    QList<QPair<QString, bool>> m_inputs;
    QList<Shown> m_shown;
    QList<FileDialogOptions> m_fileDialogs;
    QStringList m_faults;
};

} // namespace platform
