#include "platform/FileAssociation.h"
#include "platform/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {
bool readAll(const QString& path, QByteArray& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out = f.readAll();
    return true;
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    ReplaceFile out(path);
    return out.open() && out.write(bytes) && out.commit();
}

// The refresh tools are optional: without them the desktop reads the files directly or
// refreshes later; their outcome is not checked.
void runIfPresent(const QString& tool, const QStringList& args)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty())
        return;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(exe, args);
    if (p.waitForStarted())
        p.waitForFinished(30000);
}
} // namespace

QString desktopExecLine(const QString& executable)
{
    // Inside a quoted argument ", `, $ and \ take a backslash; the value is then a
    // desktop-entry string, where a backslash is written twice. "%" is always doubled.
    QString quoted;
    for (QChar c : executable) {
        if (c == '"' || c == '`' || c == '$')
            quoted += QStringLiteral("\\\\") + c;
        else if (c == '\\')
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == '%')
            quoted += QStringLiteral("%%");
        else
            quoted += c;
    }
    return "Exec=\"" + quoted + "\" %f";
}

AssociationResult registerFileAssociation(const QString& dataHome, const QString& shippedDir, const QString& executable)
{
    const QString name = kAssociationName;
    QByteArray mime, entry, icon;
    if (!readAll(shippedDir + "/" + name + ".xml", mime) || !readAll(shippedDir + "/" + name + ".desktop", entry)
        || !readAll(shippedDir + "/" + name + ".svg", icon))
        return AssociationResult::FilesMissing;

    // The shipped entry starts the installed program by name; this one names the program
    // that is running, wherever it is.
    QByteArrayList lines = entry.split('\n');
    for (QByteArray& line : lines) {
        if (line.startsWith("Exec="))
            line = desktopExecLine(executable).toUtf8();
    }
    entry = lines.join('\n');

    const QString mimeDir = dataHome + "/mime";
    const QString appsDir = dataHome + "/applications";
    if (!writeWhole(mimeDir + "/packages/" + name + ".xml", mime)
        || !writeWhole(appsDir + "/" + name + ".desktop", entry)
        || !writeWhole(dataHome + "/icons/hicolor/scalable/apps/" + name + ".svg", icon))
        return AssociationResult::NotWritable;

    runIfPresent(QStringLiteral("update-mime-database"), {mimeDir});
    runIfPresent(QStringLiteral("update-desktop-database"), {appsDir});
    return AssociationResult::Registered;
}

} // namespace platform
