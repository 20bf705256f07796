/*
 * Routes message boxes, input boxes and file dialogs through one replaceable Messages pointer.
 * Until setMessages installs another object, a stderr implementation prints the text of a box and
 * gives its default answer. ScriptedMessages takes answers, file names and inputs from the front
 * of queues filled beforehand and records what was asked; an empty queue gives the default answer
 * or a cancel. Its ask and choose go through show, so they use the same answer queue.
 */
#include "platform/Messages.h"

#include <cstdio>

namespace platform {
namespace {
class StderrMessages : public Messages {
public:
    Answer show(const QString& text, const QString& caption, Icon, Buttons buttons) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        return defaultAnswer(buttons);
    }
    bool inputBox(const QString&, const QString&, QString&) override { return false; }
    QString openFileName(const FileDialogOptions&) override { return {}; }
    QString saveFileName(const FileDialogOptions&) override { return {}; }
};

StderrMessages& fallback()
{
    static StderrMessages f;
    return f;
}

Messages*& current()
{
    // Set up on first use, so a call during another file's static initialisation already finds the
    // fallback.
    static Messages* m = &fallback();
    return m;
}
} // namespace

Answer defaultAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::OkCancel: return Answer::Cancel;
    // As the window's Escape: a box that offers "Anuluj" is cancelled, never answered "Nie".
    case Buttons::YesNoCancel: return Answer::Cancel;
    default: return Answer::No;
    }
}

Messages& messages() { return *current(); }

// The pointer is not owned: the caller keeps the object alive while it is installed. Null brings
// back the stderr fallback.
void setMessages(Messages* m)
{
    current() = m ? m : &fallback();
}

namespace {
bool canAnswer(Buttons buttons, Answer a)
{
    switch (buttons) {
    case Buttons::Ok: return a == Answer::Ok;
    case Buttons::OkCancel: return a == Answer::Ok || a == Answer::Cancel;
    case Buttons::YesNo: return a == Answer::Yes || a == Answer::No;
    case Buttons::YesNoCancel: return a == Answer::Yes || a == Answer::No || a == Answer::Cancel;
    }
    return false;
}

const char* answerName(Answer a)
{
    switch (a) {
    case Answer::Ok: return "Ok";
    case Answer::Cancel: return "Cancel";
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
    }
    return "?";
}
} // namespace

Answer ScriptedMessages::show(const QString& text, const QString& caption, Icon icon, Buttons buttons)
{
    m_shown.append({text, caption, icon, buttons});
    if (!m_answers.isEmpty() && buttons != Buttons::Ok) {
        // Leaves the queue before it is checked, so a refused answer is used up. With Yes and then
        // No queued, an OkCancel box refuses Yes and returns Cancel, and a YesNo box after it gets
        // No.
        const Answer a = m_answers.takeFirst();
        if (canAnswer(buttons, a))
            return a;
        m_faults.append(QStringLiteral("answer %1 queued for a box that cannot give it: \"%2\" (%3)")
                            .arg(QLatin1String(answerName(a)), text, caption));
    }
    return defaultAnswer(buttons);
}

bool ScriptedMessages::ask(const QString& text, const QString& caption, Icon icon, const QString& goOn,
                           const QString& goBack)
{
    const bool on = show(text, caption, icon, Buttons::YesNo) == Answer::Yes;
    // show has just appended this question's record, so last() is the one to complete.
    m_shown.last().buttonTexts = {goOn, goBack};
    return on;
}

int ScriptedMessages::choose(const QString& text, const QString& caption, Icon icon, const QStringList& answers)
{
    // The base version calls the virtual show, which appends the record completed below.
    const int chosen = Messages::choose(text, caption, icon, answers);
    m_shown.last().buttonTexts = answers;
    return chosen;
}

bool ScriptedMessages::inputBox(const QString& caption, const QString& prompt, QString& value)
{
    // Recorded before the queue is looked at, so a cancelled input box also appears in shown().
    m_shown.append({prompt, caption, Icon::None, Buttons::OkCancel});
    if (m_inputs.isEmpty())
        return false;
    auto [text, accepted] = m_inputs.takeFirst();
    // When the queued input is not accepted, its text is dropped and the caller's value stays as
    // it was.
    if (accepted)
        value = text;
    return accepted;
}

QString ScriptedMessages::openFileName(const FileDialogOptions& options)
{
    m_fileDialogs.append(options);
    // Open and save dialogs share this queue, so names are queued in the order the dialogs come
    // up.
    return m_fileNames.isEmpty() ? QString() : m_fileNames.takeFirst();
}

QString ScriptedMessages::saveFileName(const FileDialogOptions& options)
{
    m_fileDialogs.append(options);
    return m_fileNames.isEmpty() ? QString() : m_fileNames.takeFirst();
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const auto& s : m_shown)
        out << s.text;
    return out;
}

// Reads the queues without emptying them. A refused answer has already left its queue and is found
// in faults() instead.
QStringList ScriptedMessages::unused() const
{
    QStringList out;
    for (Answer a : m_answers)
        out << QStringLiteral("answer %1").arg(QLatin1String(answerName(a)));
    for (const QString& name : m_fileNames)
        out << QStringLiteral("file name \"%1\"").arg(name);
    for (const auto& input : m_inputs)
        out << QStringLiteral("input \"%1\"").arg(input.first);
    return out;
}

// Empties the records along with the queues, so faults() and unused() have to be read first.
void ScriptedMessages::clear()
{
    m_answers.clear();
    m_fileNames.clear();
    m_inputs.clear();
    m_shown.clear();
    m_fileDialogs.clear();
    m_faults.clear();
}

} // namespace platform
