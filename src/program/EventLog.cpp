#include "program/EventLog.h"
#include "program/DataFolder.h"

#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/LineFile.h"
#include "platform/Messages.h"
#include "platform/TextCodec.h"

QString logTimeStamp()
{
    QDateTime t = platform::utcNow();
    return QStringLiteral("Data: %1.%2.%3, Czas: %4:%5:%6")
        .arg(t.date().year())
        .arg(t.date().month(), 2, 10, QLatin1Char('0'))
        .arg(t.date().day(), 2, 10, QLatin1Char('0'))
        .arg(t.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(t.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(t.time().second(), 2, 10, QLatin1Char('0'));
}

void vFunZapiszLog(const QString& text)
{
    QString entry = logTimeStamp() + '\n' + text + "\n-----\n";
    // The log only records; a character outside the code page is written as "?" here.
    QByteArray bytes = platform::toCp1250(entry);
    bytes.replace("\r\n", "\n");
    bytes.replace('\n', "\r\n");
    // Into a folder that exists only: without the data folder the message is just shown.
    const QString folder = strFunSciezkaGlownegoKatalogu();
    if (folder.isEmpty() || !platform::dirExists(folder))
        return;
    platform::appendLines(dataFolder().log(), bytes);
}

void reportFailure(const QString& text, const QString& caption)
{
    vFunZapiszLog(text);
    platform::messages().error(text, caption);
}
