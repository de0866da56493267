#pragma once
// A visit window over a database made from the program's template, with one patient, two stations of one
// kind and a third of another, and the services replaced by fakes.
#include "common/BazaZSzablonu.h"
#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "data/MirovelBazaModule.h"
#include "data/RaportForm.h"
#include "data/Stanowiska.h"
#include "shell/Globalne.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QTreeWidget>

#include <memory>

namespace zw {

inline QByteArray Klucz() { return QByteArrayLiteral("klucz zwolnien"); }

enum Stanowisko { Lekarz = 1, LekarzDrugi = 2, Inny = 3 };

class OknoWizytyTestowe : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString blad;
        const QString wzor = wspolne::WzorzecBazy(Klucz(), &blad);
        ASSERT_FALSE(wzor.isEmpty()) << blad.toStdString();
        ASSERT_TRUE(QFile::copy(wzor, Plik()));
        ASSERT_TRUE(dm.ADOBazaMirovel.Open(Plik(), Klucz(), false, &blad)) << blad.toStdString();
        MirDM = &dm;
        Ust = Ustawienia();
        WartosciUruchomienia = WartosciProgramu();
        TylkoWizytyGrupy.clear();
        RodzajeWizyt.Menu = QStringList{QStringLiteral("Porada lekarska")};
        ListaStanowisk.Wyczysc();
        ListaWszystkichStanowisk.Wyczysc();
        for (int id : {Lekarz, LekarzDrugi, Inny}) {
            MirStanowisko st;
            st.IDST = id;
            st.NAZWA = st.NAZWA_LEKARZA = QStringLiteral("Gabinet %1").arg(id);
            st.TYP = id == Inny ? QStringLiteral("KOSM") : QStringLiteral("GIN");
            st.prawa = QString(25, QLatin1Char('0'));
            mir::DodajPoleRaportu(st.ZMUstawienia, QStringLiteral("ZMType"), QStringLiteral("9 Badanie"));
            ListaStanowisk.Dodaj(st);
            ListaWszystkichStanowisk.Dodaj(st);
        }
        E("insert into kartoteka (IDKARTY, NAZWISKO, IMIE, pesel, dataurodzenia, TELEFON, email)"
          " values (1, 'Nowak', 'Anna', '80010112345', '01-01-1980', '600 100 200', 'anna@example.com')");
        dm.ADOQPacjenci.SetSQL(QStringLiteral("select * from kartoteka order by IDKARTY"));
        dm.ADOQPacjenci.Open();
        dm.ADOQueryWizyty.SetSQL(QStringLiteral("select * from wizyty order by IDWIZYTY"));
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
        Ust = Ustawienia();
        WartosciUruchomienia = WartosciProgramu();
        TylkoWizytyGrupy.clear();
    }

    QString Plik() const { return m_katalog.filePath(QStringLiteral("m.db")); }
    void E(const QString& sql, const QVariantList& p = {}) { wspolne::Wykonaj(dm.ADOBazaMirovel, sql, p); }
    QVariant W(const QString& sql, const QVariantList& p = {}) { return wspolne::Wartosc(dm.ADOBazaMirovel, sql, p); }

    /// A visit of the patient; `kiedy` "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss".
    int Wizyta(const QString& kiedy, int stanowisko = Lekarz, const QString& nazwa = QStringLiteral("Porada"))
    {
        const QString data = kiedy.size() == 10 ? kiedy + QStringLiteral(" 00:00:00") : kiedy;
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko, ZMTypZdarzenia,"
                         " ZMPayor, ZMSkierowanie, ZMStatus) values (1, ?, ?, ?, '9 Badanie', 1, 0, 0)"),
          {data, nazwa, stanowisko});
        return W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
    }

    /// Opens a stored visit for editing as the office window does.
    void Edytuj(int id, bool tylkoDoOdczytu = false, int stanowisko = Lekarz)
    {
        dm.ADOQPacjenci.Locate(QStringLiteral("IDKARTY"), 1);
        dm.ADOQueryWizyty.Close();
        dm.ADOQueryWizyty.Open();
        ASSERT_TRUE(dm.ADOQueryWizyty.Locate(QStringLiteral("IDWIZYTY"), id));
        okno->IdStanowiska = stanowisko;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = tylkoDoOdczytu;
        okno->StanowiskoRejestracji = false;
        okno->Przygotuj(1, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
    }

    /// Starts a new visit of the patient.
    void Nowa(int stanowisko = Lekarz)
    {
        dm.ADOQPacjenci.Locate(QStringLiteral("IDKARTY"), 1);
        dm.ADOQueryWizyty.Close();
        dm.ADOQueryWizyty.Open();
        okno->IdStanowiska = stanowisko;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = false;
        okno->StanowiskoRejestracji = false;
        okno->Przygotuj(1, true, QStringLiteral("Porada"), QString(), 150, 0, QString(), QString(), 0, QString(),
                        QString());
    }

    QTemporaryDir m_katalog;
    TMirDM dm;
    FakeUslugi uslugi;
    wspolne::ZapisKomunikatow komunikaty{true};
    std::unique_ptr<TFormDaneWizyty> okno;
};

}  // namespace zw
