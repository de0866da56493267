/*
 * Each test gets the real dialog working on a private database. SetUp builds from the bottom up:
 * the copied database is opened, the process-wide pointer, caches, folder and settings are set,
 * and the dialog comes last. TearDown takes the dialog away first and the connection last. Those
 * globals are shared by the whole process, so two tests on this fixture must not run at once. The
 * helpers query and write past the dialog, which lets a test compare what is shown with what is
 * stored.
 */
#pragma once
// The dictionary dialog over a real database: a fresh copy of the template database as the data module's
// main connection (MirDM), the program-wide caches and flags reset, a temporary data folder, the built-in
// lists read from the build's copy beside the program, and a recorder of messages whose answer to
// questions the test chooses.
#include "common/BazaZSzablonu.h"
#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/DbConnection.h"
#include "data/slowniki/ICD9List.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "visits/SlownikiWbudowane.h"
#include "visits/ui/TFormSlownikEdycja.h"
#include "visits/ui/TFormSlownikWybor.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace slowniki_testy {

using Komunikaty = wspolne::ZapisKomunikatow;

inline QString FolderListZBudowania() { return QStringLiteral(MIR_BUILD_DIR "/src/app/klasyfikacja/slowniki/"); }

// Runs before and after each test, so that rows cached from one temporary database never show up
// in a test on the next one.
inline void WyczyscStan()
{
    for (int r = 1; r <= 6; ++r)
        SlownikRodzaju(r)->Wyczysc();
    PrzeladujSlowniki();
    SlownikiNaStanowisko = false;
    ListaICD9.Wyczysc();
    ListaWszystkichStanowisk.Wyczysc();
}

class BazaOkna : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString blad;
        const QByteArray klucz("klucz okna słownika");
        const QString wzor = wspolne::WzorzecBazy(klucz, &blad);
        ASSERT_FALSE(wzor.isEmpty()) << blad.toStdString();
        ASSERT_TRUE(katalog.isValid());
        ASSERT_TRUE(QFile::copy(wzor, katalog.filePath("mirovel.db")));
        ASSERT_TRUE(dm->ADOBazaMirovel.Open(katalog.filePath("mirovel.db"), klucz, false, &blad)) << blad.toStdString();
        MirDM = dm.get();
        WyczyscStan();
        zapamietanyFolder = mir::Foldery().FolderDanych;
        // QTemporaryDir gives its path without a final separator, so one is added to the folder
        // setting here.
        mir::Foldery().FolderDanych = katalog.path() + QLatin1Char('/');
        zapamietaneUst = Ust;
        mir::WczytajListyWbudowane(FolderListZBudowania());
        d = std::make_unique<TFormSlownikWybor>();
        d->UstawKomunikaty(&komunikaty);
        d->UstawIdStanowiska(1);
    }
    void TearDown() override
    {
        // The dialog goes before the connection, because it was built to work on it.
        d.reset();
        Okna::ZniszczWszystkie();
        WyczyscStan();
        mir::Foldery().FolderDanych = zapamietanyFolder;
        Ust = zapamietaneUst;
        // Cleared before the module is destroyed, so the global never points at a dead object.
        MirDM = nullptr;
        dm.reset();
    }

    QVariant W(const QString& sql, const QVariantList& p = {}) { return wspolne::Wartosc(dm->ADOBazaMirovel, sql, p); }
    int Licz(const QString& sql, const QVariantList& p = {}) { return W(sql, p).toInt(); }
    void E(const QString& sql, const QVariantList& p = {}) { wspolne::Wykonaj(dm->ADOBazaMirovel, sql, p); }

    // The default station 1 is the one SetUp gives the dialog.
    SL_Item Zapisz(int rodzaj, const QString& nazwa, const QString& grupa = QString(), const QString& kod = QString(),
                   int idSt = 1)
    {
        SL_Item it;
        it.nazwa = nazwa;
        it.grupa = grupa;
        it.kod = kod;
        ZapiszPozycjeSlownika(*dm, it, rodzaj, idSt);
        return it;
    }

    QStringList Podpisy() const
    {
        QStringList p;
        for (const auto& w : d->Wiersze)
            p << w.podpis;
        return p;
    }

    // The first row with this caption, or -1 when there is none; of equal captions the later ones
    // cannot be reached.
    int Wiersz(const QString& podpis) const
    {
        for (size_t i = 0; i < d->Wiersze.size(); ++i)
            if (d->Wiersze[i].podpis == podpis)
                return int(i);
        return -1;
    }

    // Declared first and so destroyed last: the folder is removed after the module that had its
    // database open.
    QTemporaryDir katalog;
    std::unique_ptr<TMirDM> dm = std::make_unique<TMirDM>();
    std::unique_ptr<TFormSlownikWybor> d;
    Komunikaty komunikaty;
    QString zapamietanyFolder;
    Ustawienia zapamietaneUst;
};

}  // namespace slowniki_testy
