#pragma once
// A visit window over a database made from the program's template, with one patient, two stations of one
// kind and a third of another, and the services replaced by fakes.
#include "data/raport/RaportForm.h"
#include "visits/OknoWizytyBaza.h"

#include <QtCore/QFile>
#include <QtWidgets/QTreeWidget>

namespace zw {

enum Stanowisko { Lekarz = 1, LekarzDrugi = 2, Inny = 3 };

class OknoWizytyTestowe : public wspolne::OknoWizytyBaza {
protected:
    OknoWizytyTestowe() : OknoWizytyBaza(QByteArrayLiteral("klucz zwolnien")) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        for (int id : {Lekarz, LekarzDrugi, Inny}) {
            MirStanowisko st = NoweStanowisko(id, QStringLiteral("Gabinet %1").arg(id));
            st.NAZWA_LEKARZA = st.NAZWA;
            st.TYP = id == Inny ? QStringLiteral("KOSM") : QStringLiteral("GIN");
            st.prawa = QString(25, QLatin1Char('0'));
            mir::DodajPoleRaportu(st.ZMUstawienia, QStringLiteral("ZMType"), QStringLiteral("9 Badanie"));
            DodajStanowisko(st);
        }
        E("update kartoteka set pesel = '80010112345', dataurodzenia = '01-01-1980', TELEFON = '600 100 200',"
          " email = 'anna@example.com' where IDKARTY = 1");
        dm.ADOQPacjenci.Close();
        dm.ADOQPacjenci.Open();
        komunikaty.odpowiedz = true;
        UtworzOkno();
    }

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
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        okno->IdStanowiska = stanowisko;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = tylkoDoOdczytu;
        okno->StanowiskoRejestracji = false;
        okno->Przygotuj(1, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
    }

    /// Starts a new visit of the patient.
    void Nowa(int stanowisko = Lekarz)
    {
        UstawKursory(-1);
        okno->IdStanowiska = stanowisko;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = false;
        okno->StanowiskoRejestracji = false;
        okno->Przygotuj(1, true, QStringLiteral("Porada"), QString(), 150, 0, QString(), QString(), 0, QString(),
                        QString());
    }
};

}  // namespace zw
