#include "program/Settings.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"

#include "platform/LineFile.h"
#include "platform/ReplaceFile.h"
#include "platform/TextCodec.h"

QString strFunSciezkaPlikuUstawien() { return strFunSciezkaGlownegoKatalogu() + "/ustawienia.set"; }

QString strFunWczytajDanaZPlikuUstawien(const QString& tag)
{
    platform::LineReader in;
    if (!in.open(strFunSciezkaPlikuUstawien()))
        return {};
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
    const QString setPath = strFunSciezkaPlikuUstawien();
    const QString tmpPath = strFunSciezkaGlownegoKatalogu() + "/ustawienia.tmp";
    // The new file is written beside the old one and renamed over it, so a failure
    // leaves the old settings whole.
    platform::ReplaceFile out(setPath, tmpPath);
    if (!out.open()) {
        reportFailure("Funkcja: bFunZapiszDanaDoPlikuUstawien()\n\nBłąd otwarcia pliku do zapisu:\n" + tmpPath
                      + "\nKod błędu: " + QString::number(out.error()));
        return false;
    }
    platform::LineReader in;
    if (!in.open(setPath)) {
        reportFailure("Funkcja: bFunZapiszDanaDoPlikuUstawien()\n\nBłąd otwarcia pliku do odczytu:\n" + setPath
                      + "\nKod błędu: " + QString::number(in.error()));
        return false;
    }
    const QByteArray key = platform::toCp1250(tag);
    const QByteArray newLine = key + platform::toCp1250(value);
    bool found = false;
    QByteArray line;
    while (in.readLine(line)) {
        if (line.contains(key)) {
            out.writeLine(newLine);
            found = true;
        } else {
            out.writeLine(line);
        }
    }
    in.close();
    if (!found)
        out.writeLine(newLine);
    if (!out.commit()) {
        reportFailure("Funkcja: bFunZapiszDanaDoPlikuUstawien()\n\nBłąd kopiowania pliku\nz:\n" + tmpPath + "\ndo:\n"
                      + setPath + "\nKod błędu: " + QString::number(out.error()));
        return false;
    }
    return true;
}
