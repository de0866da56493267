#pragma once
// What the scanning and sketch-pad tests share: the print engine's real picture routines behind the
// recording fake, a private user-files folder, and SANE limited to its `test` backend.
#include "data/util/Pliki.h"
#include "print/ObrazyWydruku.h"
#include "shell/Ustawienia.h"

#include "common/FakeUslugi.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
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
/// in the process, and the same folder for every test of the program.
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
        return d;
    }();
    return dir->path();
}

}  // namespace pomoc
