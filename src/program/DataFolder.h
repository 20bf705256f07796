#pragma once
#include <QString>

// The two folders of the program: the installation folder with the shipped data, and the
// main data folder "Zelvor-Telmora" with every file the program reads and writes. These are
// path functions only: nothing here touches the disk.

// The main data folder as a value: the place of each of the program's files in it, worked
// out from the one folder it is made with.
class DataFolder {
public:
    // An unknown folder (no data root): every path is built from the empty text.
    DataFolder() = default;
    explicit DataFolder(const QString& path);
    // "Zelvor-Telmora" under the user's data root; unknown when the root is.
    static DataFolder ofUser();

    bool isKnown() const { return !m_path.isEmpty(); }
    const QString& path() const { return m_path; }
    // The folder that holds it (created with it on a fresh account).
    QString parent() const;
    // A file in the folder: relative may use "/" or "\" (as list files do).
    QString file(const QString& relative) const;

    QString workingCopy() const { return file(QStringLiteral("data_temp.tmp")); }
    // What the working copy belongs to, kept beside it.
    QString workingCopyState() const { return file(QStringLiteral("data_temp.stan")); }
    QString settings() const { return file(QStringLiteral("ustawienia.set")); }
    QString settingsRewrite() const { return file(QStringLiteral("ustawienia.tmp")); }
    QString log() const { return file(QStringLiteral("logi.txt")); }
    // The formatting files ("kalibracja") and the pictures ("grafika").
    QString layouts() const { return file(QStringLiteral("kalibracja")); }
    QString pictures() const { return file(QStringLiteral("grafika")); }
    // The margin presets and the file a rewrite of them goes through.
    QString presets() const { return file(QStringLiteral("marginesy.set")); }
    QString presetsRewrite() const { return file(QStringLiteral("marginesy.bak")); }
    QString schoolTemplate() const { return file(QStringLiteral("dane_szkoly.set")); }
    // Where the program made temporaries outside this folder (beside the user's files), so
    // that those a crash left behind are swept at the next start.
    QString temporariesList() const { return file(QStringLiteral("pliki_tymczasowe.lst")); }
    // The register of printed documents: one line appended per student and document.
    QString printRegister() const { return file(QStringLiteral("rejestr_wydrukow.txt")); }

private:
    QString m_path;
};

// The data folder the program works in, given once at start: the user's for the program,
// the folder that "--data" names for telmora-cli. Until one is given it is the user's,
// worked out at each call.
DataFolder dataFolder();
void useDataFolder(const DataFolder& folder);

// The spec's path functions, on the data folder in use.
QString strFunSciezkaGlownegoKatalogu(); // the main data folder; empty when the data root is unknown
QString strFunSciezkaKopiiRoboczej();    // the working copy
// Installation folder (shipped originals of the data files).
QString strFunSciezkaProgramu();
