#pragma once
#include <QPlainTextEdit>
#include <QStringList>

// A multi-line field: no word wrap, a horizontal scroll bar, at most lineLimit lines.
// Enter is refused when the field already holds lineLimit lines; a paste keeps the lines
// that fit and announces what it left out (cutAnnounced); any other change that leaves
// more lines keeps the first ones (`vFunOgraniczLinie`). Text that Windows-1250 cannot
// hold, or that the certificate file would not read back (a tag of its frame), is refused
// as it is typed or pasted.
class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoEdit(int lineLimit, QWidget* parent = nullptr);

    int lineLimit() const { return m_limit; }
    // The lines as stored: an empty field has none.
    QStringList lines() const;
    void setLines(const QStringList& lines);

signals:
    void linesEdited();
    void cutAnnounced(const QString& message);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void contentsChanged();

    int m_limit;
    bool m_setting = false;
    QString m_accepted; // the text after the last change that was kept
};
