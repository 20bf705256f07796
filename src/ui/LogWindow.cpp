/*
 * Shows the program's log as plain text in a window of fixed size, reading the file again each
 * time the window is shown.
 */
#include "ui/LogWindow.h"

#include "program/DataFolder.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"
#include "program/EventLog.h"

#include <QPushButton>
#include <QTextEdit>

// With these flags the title bar has no close button of its own; "Zamknij" closes the window.
LogWindow::LogWindow(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("TFLogi");
    setWindowTitle("Logi programu");
    setAccessibleName("Logi programu");
    setFixedSize(818, 450);
    m_richEdit = new QTextEdit(this);
    m_richEdit->setObjectName("RichEdit1");
    m_richEdit->setAccessibleName("Logi programu");
    m_richEdit->setGeometry(8, 8, 801, 401);
    m_richEdit->setAcceptRichText(false);
    m_richEdit->setLineWrapMode(QTextEdit::NoWrap);
    m_richEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* close = new QPushButton("Zamknij", this);
    close->setObjectName("BitBtn1");
    close->setGeometry(818 - 8 - 90, 416, 90, 28);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void LogWindow::showEvent(QShowEvent* event)
{
    // Emptied before the file is opened, so a log that cannot be read leaves an empty window and
    // not the text of the previous showing.
    m_richEdit->clear();
    platform::LineReader in;
    if (in.open(dataFolder().log())) {
        QStringList lines;
        QByteArray line;
        while (in.readLine(line))
            lines << platform::fromCp1250(line);
        // Set in one go after all lines are decoded.
        m_richEdit->setPlainText(lines.join('\n'));
    }
    QDialog::showEvent(event);
}
