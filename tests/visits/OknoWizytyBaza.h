#pragma once
// What every test of the visit window stands on: a copy of the template database with patient 1 "Nowak Anna",
// the program's globals back to their defaults, and the window over that database.
#include "common/BazaZSzablonu.h"
#include "common/FakeUslugi.h"
#include "common/SqlcipherCli.h"
#include "common/ZapisKomunikatow.h"
#include "data/slowniki/ICD9List.h"
#include "data/db/MirovelBazaModule.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "shell/Globalne.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QTreeWidget>

#include <memory>

namespace wspolne {

class OknoWizytyBaza : public ::testing::Test {
protected:
    explicit OknoWizytyBaza(QByteArray klucz) : m_klucz(std::move(klucz)) {}

    /// The database and the globals; the stations and the window come after, as each test needs them.
    void PrzygotujBaze()
    {
        QString blad;
        ASSERT_TRUE(OtworzKopieWzorca(dm.ADOBazaMirovel, Plik(), m_klucz, &blad)) << blad.toStdString();
        MirDM = &dm;
        Ust = Ustawienia();
        WartosciUruchomienia = WartosciProgramu();
        TylkoWizytyGrupy.clear();
        RodzajeWizyt.Menu = QStringList{QStringLiteral("Porada lekarska")};
        ListaStanowisk.Wyczysc();
        ListaWszystkichStanowisk.Wyczysc();
        E(QStringLiteral("insert into kartoteka (IDKARTY, NAZWISKO, IMIE) values (1, 'Nowak', 'Anna')"));
        dm.ADOQPacjenci.SetSQL(QStringLiteral("select * from kartoteka order by IDKARTY"));
        dm.ADOQPacjenci.Open();
        dm.ADOQueryWizyty.SetSQL(QStringLiteral("select * from wizyty order by IDWIZYTY"));
    }

    /// The window is made after the stations and visit kinds, which its menus are built from.
    void UtworzOkno()
    {
        okno = std::make_unique<TFormDaneWizyty>();
        okno->Komunikaty = &komunikaty;
    }

    void TearDown() override
    {
        okno.reset();
        dm.ADOQueryWizyty.Close();
        dm.ADOQPacjenci.Close();
        MirDM = nullptr;
        ListaStanowisk.Wyczysc();
        ListaWszystkichStanowisk.Wyczysc();
        ListaICD9.Wyczysc();
        SlownikRozpoznan.Wyczysc();
        SlownikRozpoznan.PrzeladujSlownik = true;
        RodzajeWizyt.Menu.clear();
        Ust = Ustawienia();
        WartosciUruchomienia = WartosciProgramu();
        TylkoWizytyGrupy.clear();
    }

    static MirStanowisko NoweStanowisko(int id, const QString& nazwa)
    {
        MirStanowisko st;
        st.IDST = id;
        st.NAZWA = nazwa;
        return st;
    }

    /// A station offered to the user (`tylkoWszystkie`: known to the program only, as another office's).
    static void DodajStanowisko(const MirStanowisko& st, bool tylkoWszystkie = false)
    {
        if (!tylkoWszystkie)
            ListaStanowisk.Dodaj(st);
        ListaWszystkichStanowisk.Dodaj(st);
    }

    /// Station `id` of a doctor with every right, offered to the user.
    static void DodajGabinetLekarza(int id, const QString& nazwa)
    {
        MirStanowisko st = NoweStanowisko(id, nazwa);
        st.NAZWA_LEKARZA = st.NAZWA;
        st.prawa = QString(25, QLatin1Char('1'));
        DodajStanowisko(st);
    }

    /// Selects the row of procedure `id` in the window's procedure list (the current item too).
    void ZaznaczProcedure(int id)
    {
        QTreeWidgetItem* wybrany = nullptr;
        for (int i = 0; i < okno->ListViewZabiegi->topLevelItemCount(); ++i)
            if (okno->ListViewZabiegi->topLevelItem(i)->data(0, TFormDaneWizyty::RolaIdWiersza).toInt() == id)
                wybrany = okno->ListViewZabiegi->topLevelItem(i);
        ASSERT_NE(wybrany, nullptr) << id;
        okno->ListViewZabiegi->setCurrentItem(wybrany);
        wybrany->setSelected(true);
    }

    /// The visit list as the office window has it, with the cursor on visit `id` (-1: a new visit).
    void UstawKursory(int id)
    {
        dm.ADOQPacjenci.Locate(QStringLiteral("IDKARTY"), 1);
        dm.ADOQueryWizyty.Close();
        dm.ADOQueryWizyty.Open();
        if (id != -1)
            ASSERT_TRUE(dm.ADOQueryWizyty.Locate(QStringLiteral("IDWIZYTY"), id));
    }

    /// The rows of `sql` as the sqlcipher tool reads them from the file, one per line.
    QString Narzedziem(const QString& sql)
    {
        const WynikProgramu w = SqlcipherZKluczem(Plik(), m_klucz, sql.toUtf8() + ";\n");
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        return QString::fromUtf8(w.wyjscie).trimmed();
    }

    QString Plik() const { return m_katalog.filePath(QStringLiteral("mirovel.db")); }
    const QByteArray& Klucz() const { return m_klucz; }
    void E(const QString& sql, const QVariantList& p = {}) { Wykonaj(dm.ADOBazaMirovel, sql, p); }
    QVariant W(const QString& sql, const QVariantList& p = {}) { return Wartosc(dm.ADOBazaMirovel, sql, p); }

    QTemporaryDir m_katalog;
    TMirDM dm;
    FakeUslugi uslugi;
    ZapisKomunikatow komunikaty;
    std::unique_ptr<TFormDaneWizyty> okno;

private:
    QByteArray m_klucz;
};

}  // namespace wspolne
