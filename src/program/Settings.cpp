/*
 * Reads and writes options as tagged lines of a Windows-1250 text file. The option readers and
 * writers further down turn the stored text into a bool, a number or a list and back, going
 * through one lookup, strFunWczytajDanaZPlikuUstawien, and one rewrite,
 * bFunZapiszDanaDoPlikuUstawien. A missing file, a missing tag and an empty value all read back as
 * an empty string, so each reader decides what empty means. A failed open is silent when reading,
 * while a failed write is logged and shown before false is returned.
 */
#include "program/Settings.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"

#include "platform/LineFile.h"
#include "platform/ReplaceFile.h"
#include "platform/TextCodec.h"

QString strFunWczytajDanaZPlikuUstawien(const QString& tag)
{
    return readSettingFrom(dataFolder().settings(), tag);
}

QString readSettingFrom(const QString& path, const QString& tag)
{
    platform::LineReader in;
    if (!in.open(path))
        return {};
    // The lines are compared as raw bytes, so the tag is encoded first and only the value found is
    // decoded.
    const QByteArray key = platform::toCp1250(tag);
    QByteArray line;
    while (in.readLine(line)) {
        if (line.contains(key))
            return platform::fromCp1250(line.mid(line.indexOf('>') + 1));
    }
    return {};
}

bool bFunZapiszDanaDoPlikuUstawien(const QString& tag, const QString& value)
{
    const QString setPath = dataFolder().settings();
    const QString tmpPath = dataFolder().settingsRewrite();
    const QByteArray key = platform::toCp1250(tag);
    const QByteArray newLine = key + platform::toCp1250(value);
    // The new file is written beside the old one and renamed over it, so a failure
    // leaves the old settings whole.
    platform::RewriteOptions options;
    options.tempPath = tmpPath;
    const platform::RewriteResult r =
        platform::rewriteFile(setPath, options, [&](platform::LineReader& in, platform::ReplaceFile& out) {
            bool found = false;
            QByteArray line;
            while (in.readLine(line)) {
                // Repeated lines of one tag all get the new value: the reader stops at the first,
                // so a stale one there would hide the change. Other lines pass through as bytes,
                // unknown options included.
                const bool match = line.contains(key);
                out.writeLine(match ? newLine : line);
                found = found || match;
            }
            if (!found)
                out.writeLine(newLine);
            return true;
        });
    const QString function = QStringLiteral("Funkcja: bFunZapiszDanaDoPlikuUstawien()\n\n");
    switch (r.step) {
    case platform::RewriteStep::Done:
        return true;
    case platform::RewriteStep::TempNotOpened:
        reportFailure(function + "Błąd otwarcia pliku do zapisu:\n" + tmpPath + "\nKod błędu: " + QString::number(r.error));
        return false;
    case platform::RewriteStep::SourceNotOpened:
    case platform::RewriteStep::SourceNotRead:
        reportFailure(function + "Błąd otwarcia pliku do odczytu:\n" + setPath + "\nKod błędu: " + QString::number(r.error));
        return false;
    // Any step not named above is reported as a failure to put the rewrite file in place of the
    // settings.
    default:
        reportFailure(function + "Błąd kopiowania pliku\nz:\n" + tmpPath + "\ndo:\n" + setPath + "\nKod błędu: "
                      + QString::number(r.error));
        return false;
    }
}

namespace {
const QString kTrue = QStringLiteral("TRUE");
const QString kFalse = QStringLiteral("FALSE");
} // namespace

bool crossOutEmptyFieldsSetting() { return strFunWczytajDanaZPlikuUstawien(kCrossOutEmptyTag) == kTrue; }

bool saveCrossOutEmptyFieldsSetting(bool crossOut)
{
    return bFunZapiszDanaDoPlikuUstawien(kCrossOutEmptyTag, crossOut ? kTrue : kFalse);
}

bool printWithoutDotsSetting()
{
    const QString dots = strFunWczytajDanaZPlikuUstawien(kPrintDotsTag);
    return !(dots == kTrue || dots.isEmpty());
}

bool savePrintWithoutDotsSetting(bool withoutDots)
{
    // The file says whether dots are printed, the option whether they are left out.
    return bFunZapiszDanaDoPlikuUstawien(kPrintDotsTag, withoutDots ? kFalse : kTrue);
}

bool schoolTemplateMadeSetting()
{
    const QString made = strFunWczytajDanaZPlikuUstawien(kSchoolTemplateTag);
    return !(made == kFalse || made.isEmpty());
}

bool saveSchoolTemplateMadeSetting() { return bFunZapiszDanaDoPlikuUstawien(kSchoolTemplateTag, kTrue); }

QString lastMarginPresetSetting() { return strFunWczytajDanaZPlikuUstawien(kMarginPresetTag); }

bool saveLastMarginPresetSetting(const QString& name) { return bFunZapiszDanaDoPlikuUstawien(kMarginPresetTag, name); }

// The stored word tells whether the step is still to be run, so "FALSE" means done, and the writer
// below stores kFalse.
bool fileAssociationDoneSetting() { return strFunWczytajDanaZPlikuUstawien(kFileAssociationTag) == kFalse; }

bool saveFileAssociationDoneSetting() { return bFunZapiszDanaDoPlikuUstawien(kFileAssociationTag, kFalse); }

QStringList recentFilesSetting()
{
    const QString value = strFunWczytajDanaZPlikuUstawien(kRecentFilesTag);
    // Skipping empty parts makes an empty value an empty list, not a list with one empty path.
    QStringList paths = value.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    return paths.mid(0, kRecentFileCount);
}

bool saveRecentFilesSetting(const QStringList& paths)
{
    return bFunZapiszDanaDoPlikuUstawien(kRecentFilesTag, paths.mid(0, kRecentFileCount).join(QLatin1Char('|')));
}

bool addRecentFile(QStringList& paths, const QString& path)
{
    // A "|" would split the path in two when the list is read back, and a letter outside
    // Windows-1250 would not come back unchanged.
    if (path.isEmpty() || path.contains(QLatin1Char('|')) || !platform::isCp1250Encodable(path))
        return false;
    // Removing before prepending moves a known path to the front: a, b, c with b added becomes b,
    // a, c. Only the caller's list changes here; saveRecentFilesSetting stores it.
    paths.removeAll(path);
    paths.prepend(path);
    while (paths.size() > kRecentFileCount)
        paths.removeLast();
    return true;
}

bool openLastFileAtStartSetting() { return strFunWczytajDanaZPlikuUstawien(kOpenLastFileTag) == kTrue; }

bool saveOpenLastFileAtStartSetting(bool open)
{
    return bFunZapiszDanaDoPlikuUstawien(kOpenLastFileTag, open ? kTrue : kFalse);
}

int treeWidthSetting()
{
    bool ok = false;
    const int width = strFunWczytajDanaZPlikuUstawien(kTreeWidthTag).trimmed().toInt(&ok);
    // Text that is not a whole number, zero and negative numbers all count as not kept: "240"
    // gives 240, "240px" and "-5" give 0.
    return ok && width > 0 ? width : 0;
}

bool saveTreeWidthSetting(int width) { return bFunZapiszDanaDoPlikuUstawien(kTreeWidthTag, QString::number(width)); }
