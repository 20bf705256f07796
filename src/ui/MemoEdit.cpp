/*
 * Keeps the field's content storable by testing it at three points. Key presses and pastes are
 * tested before they enter the text; contentsChanged then looks at the resulting whole, and either
 * puts m_accepted back or trims surplus lines and emits linesEdited. The setPlainText calls made
 * here run with m_setting on, because each would otherwise start that last test again.
 */
#include "ui/MemoEdit.h"

#include "editors/MemoLimit.h"
#include "platform/TextCodec.h"
#include "ui/TextGuard.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

MemoEdit::MemoEdit(int lineLimit, QWidget* parent) : QPlainTextEdit(parent), m_limit(lineLimit)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &MemoEdit::contentsChanged);
}

QStringList MemoEdit::lines() const
{
    const QString text = toPlainText();
    // Splitting an empty string would give one empty line, hence the separate case.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// Filling the field this way does not emit linesEdited, and the text becomes the one a refused
// change returns to.
void MemoEdit::setLines(const QStringList& lines)
{
    m_setting = true;
    // The document's own reader has kept the lines within the limit already.
    setPlainText(lines.join(u'\n'));
    m_accepted = toPlainText();
    m_setting = false;
}

void MemoEdit::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // With a selection Enter goes on, since replacing it may free a line; if too many lines
    // result, contentsChanged trims them.
    if (enter && m_limit > 0 && document()->blockCount() >= m_limit && !textCursor().hasSelection()) {
        event->accept(); // the field holds all its lines already
        return;
    }
    const QString typed = event->text();
    // Keys that give no text or a control character, such as Backspace, skip this test.
    if (!typed.isEmpty() && typed[0].isPrint() && !platform::isCp1250Encodable(typed)) {
        tellUnencodableRefused(platform::unencodableCharacters(typed));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    QString text = source->text();
    // A clipboard from another system may end its lines with CR LF or CR.
    text.replace(u"\r\n"_qs, u"\n"_qs);
    // CR LF must be replaced first, or each pair would become two line breaks.
    text.replace(u'\r', u'\n');
    if (!platform::isCp1250Encodable(text)) {
        tellUnencodableRefused(platform::unencodableCharacters(text));
        return;
    }
    if (const RecordBreak found = recordBreakInText(text, true)) {
        tellRecordBreakRefused(found);
        return;
    }
    QTextCursor cursor = textCursor();
    // selectedText marks a line break with U+2029. With 4 lines and a selection across 2 of them,
    // 4 - 1 = 3 lines remain beside the paste.
    const int removedBreaks = int(cursor.selectedText().count(QChar::ParagraphSeparator));
    // An empty document still has one block, so it is counted as 0 here.
    const int linesNow = toPlainText().isEmpty() ? 0 : document()->blockCount();
    QString cut;
    text = limitPastedLines(text, linesNow - removedBreaks, m_limit, &cut);
    cursor.insertText(text);
    setTextCursor(cursor);
    if (!cut.isEmpty()) {
        QString shown = cut;
        shown.replace(u'\n', u" ⏎ "_qs);
        if (shown.size() > 80)
            shown = shown.left(80) + u"…"_qs;
        const int n = m_limit;
        // Polish plural: 22 takes "wiersze", but 12 lies within 12 to 14 and takes "wierszy".
        const QString rows = n == 1                                                  ? u"wiersz"_qs
                             : (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) ? u"wiersze"_qs
                                                                                          : u"wierszy"_qs;
        emit cutAnnounced(u"To pole mieści najwyżej %1 %2 – nie wklejono: „%3”"_qs.arg(n).arg(rows, shown));
    }
}

void MemoEdit::contentsChanged()
{
    if (m_setting)
        return;
    // Typing can complete a tag of the certificate file's frame one key at a time: the
    // change that completes it is taken back (a text read from a damaged file stays as read).
    const QString now = toPlainText();
    if (const RecordBreak found = recordBreakInText(now, true); found && !recordBreakInText(m_accepted, true)) {
        // Taken before setPlainText resets the cursor. One character typed at 4 in a text of 10
        // gives 5 - (11 - 10) = 4.
        const int position = qBound(0, int(textCursor().position() - (now.size() - m_accepted.size())),
                                    int(m_accepted.size()));
        m_setting = true;
        setPlainText(m_accepted);
        QTextCursor cursor = textCursor();
        cursor.setPosition(position);
        setTextCursor(cursor);
        m_setting = false;
        tellRecordBreakRefused(found);
        return;
    }
    if (m_limit > 0 && document()->blockCount() > m_limit) {
        m_setting = true;
        QStringList lines = toPlainText().split(u'\n');
        vFunOgraniczLinie(lines, m_limit);
        setPlainText(lines.join(u'\n'));
        moveCursor(QTextCursor::End);
        m_setting = false;
    }
    // Stored after the trimming, so a later refusal restores a text within the limit.
    m_accepted = toPlainText();
    emit linesEdited();
}
