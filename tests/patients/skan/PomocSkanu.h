#pragma once
// What the scanning and sketch-pad tests share: the print engine's real picture routines behind the
// recording fake, a private user-files folder, and SANE limited to its `test` backend.
#include "data/util/Pliki.h"
#include "patients/Skaner.h"
#include "print/ObrazyWydruku.h"
#include "shell/Ustawienia.h"

#include "common/FakeUslugi.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace pomoc {

/// The document form of the fakes, drawing and turning pictures as the print engine does.
class FormaObrazow : public fake::FormCreateWydruk {
public:
    using fake::FormCreateWydruk::FormCreateWydruk;
    bool ObrocObrazJpeg(const QString& zrodlo, int kod, const QString& cel) override
    {
        fake::FormCreateWydruk::ObrocObrazJpeg(zrodlo, kod, cel);
        return mir::druk::ObrocObrazJpeg(zrodlo, kod, cel) == 1;
    }
    bool RysujObrazDopasowany(QPainter& p, const QString& plik, int szerokosc, int wysokosc) override
    {
        return mir::druk::RysujObrazDopasowany(p, plik, szerokosc, wysokosc) == 1;
    }
    int RysujMiniature(QPainter& p, const QRect& r, int margines, const QString& plik, bool pelnaJakosc,
                       MiniaturaObrazu* wynik, bool ramka) override
    {
        fake::FormCreateWydruk::RysujMiniature(p, r, margines, plik, pelnaJakosc, nullptr, ramka);
        return mir::druk::RysujMiniature(p, r, margines, plik, pelnaJakosc, wynik, ramka);
    }
};

class WydrukiObrazow : public fake::Wydruki {
public:
    explicit WydrukiObrazow(fake::Dziennik& d) : fake::Wydruki(d), forma(d) {}
    FormaObrazow forma;
    uslugi::TFormCreateWydruk& FormCreateWydruk() override { return forma; }
};

/// The fakes installed, the picture routines real, the user-files folder a fresh temporary one.
class FolderIUslugi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        stareFoldery = mir::Foldery();
        mir::Foldery().FolderKonfiguracji = folder.path() + QLatin1Char('/');
        mir::Foldery().FolderDanych.clear();
        mir::Foldery().TrybPrzenosny = false;
        stareUst = Ust;
        Ust = Ustawienia();
        RejestrUslug().wydruki = &wydruki;
    }
    void TearDown() override
    {
        mir::Foldery() = stareFoldery;
        Ust = stareUst;
    }
    /// The names of the files in the user-files folder.
    QStringList Pliki() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir folder;
    FakeUslugi uslugi;
    WydrukiObrazow wydruki{uslugi.wywolania};
    mir::FolderyProgramu stareFoldery;
    Ustawienia stareUst;
};

/// SANE_CONFIG_DIR pointing to a folder whose dll.conf enables only `test`; set before SANE first starts
/// in the process (and the page reader started from it), and the same folder for every test of the program.
/// The page reader is this build's.
inline QString KonfiguracjaSANE()
{
    static QTemporaryDir* dir = [] {
        auto* d = new QTemporaryDir;
        QFile f(d->filePath(QStringLiteral("dll.conf")));
        if (f.open(QIODevice::WriteOnly))
            f.write("test\n");
        // A picture with colours and lines, so that pixels compared mean something.
        QFile t(d->filePath(QStringLiteral("test.conf")));
        if (t.open(QIODevice::WriteOnly))
            t.write("number_of_devices 2\ntest-picture \"Color pattern\"\n");
        qputenv("SANE_CONFIG_DIR", d->path().toLocal8Bit());
        mir::UstawProgramSkanera(QStringLiteral(MIR_PROGRAM_SKANERA));
        return d;
    }();
    return dir->path();
}

/// The bytes a whole PNM of 8- or 16-bit samples takes (header and samples), or -1 while its header is not whole.
inline qint64 DlugoscPnm(const QByteArray& b)
{
    QList<qint64> pola;
    QByteArray magia;
    qsizetype i = 0;
    while (pola.size() < 3) {
        while (i < b.size() && QChar::isSpace(uchar(b[i])))
            ++i;
        if (i < b.size() && b[i] == '#') {
            while (i < b.size() && b[i] != '\n')
                ++i;
            continue;
        }
        const qsizetype od = i;
        while (i < b.size() && !QChar::isSpace(uchar(b[i])))
            ++i;
        if (i >= b.size())
            return -1;
        if (magia.isEmpty())
            magia = b.mid(od, i - od);
        else
            pola << b.mid(od, i - od).toLongLong();
    }
    const int kanaly = magia == "P6" ? 3 : 1;
    return i + 1 + pola[0] * pola[1] * kanaly * (pola[2] > 255 ? 2 : 1);
}

/// The page scanimage reads with these options, as the PNM it writes. scanimage runs the backend in its own
/// process, where the backend's asynchronous cancel of its reader thread now and then leaves a lock of the C library
/// held and the process hangs in its exit after the whole picture was written: the picture is taken once whole,
/// and a scanimage that does not end then is ended. Empty when no whole picture came within the bound.
inline QByteArray PnmZeScanimage(const QStringList& argumenty)
{
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral("scanimage"), argumenty + QStringList{QStringLiteral("--format=pnm")});
    QByteArray pnm;
    const QDeadlineTimer limit(60000);
    while (!limit.hasExpired()) {
        const qint64 dlugosc = DlugoscPnm(pnm);
        if (dlugosc >= 0 && pnm.size() >= dlugosc)
            break;
        if (!p.waitForReadyRead(100) && p.state() == QProcess::NotRunning) {
            pnm += p.readAllStandardOutput();
            break;
        }
        pnm += p.readAllStandardOutput();
    }
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
    }
    const qint64 dlugosc = DlugoscPnm(pnm);
    return dlugosc >= 0 && pnm.size() == dlugosc ? pnm : QByteArray();
}

}  // namespace pomoc
