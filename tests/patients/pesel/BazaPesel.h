#pragma once
// The office window over a real encrypted database with one station, the neighbouring services as
// recording fakes and every message and question recorded; helpers that put a patient's rows into every
// table that refers to patients and count them back.
#include "patients/BazaPacjentow.h"

#include "common/FakeUslugi.h"
#include "common/SqlcipherCli.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"
#include "patients/ui/TFormWizyty.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtWidgets/QPlainTextEdit>

#include <map>

namespace pesel_test {

using pacjenci_test::BazaPacjentow;

/// The tables that refer to a patient, with the column holding the patient's id.
inline const std::pair<const char*, const char*> kOdniesienia[] = {
    {"wizyty", "IDKARTYWIZYTY"}, {"wyniki", "IDPAC"},        {"karty", "ID_PAC_KAR"},
    {"karty_trans", "ID_KT_PAC"}, {"procedury", "IDPAC_PROC"}, {"zwolnienia", "IDPAC"},
    {"Schedules", "ID_PACJENTA"}, {"rez_grupa", "IDPAC_K"},
};

class OknoPesel : public BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Ust = Ustawienia();
        FolderDanych = katalog.path() + QStringLiteral("/dane/");
        ASSERT_TRUE(QDir().mkpath(FolderDanych + QStringLiteral("dokumentacja")));
        ListaWszystkichStanowisk.Wyczysc();
        ListaStanowisk.Wyczysc();
        MirStanowisko st;
        st.IDST = 1;
        st.NAZWA = QStringLiteral("Gabinet 1");
        st.prawa = QString(25, QLatin1Char('1'));
        ListaWszystkichStanowisk.Dodaj(st);
        ListaStanowisk.Dodaj(st);
        TFormUstawienia& u = Okno<TFormUstawienia>();
        u.MemoNaglowek->setPlainText(QStringLiteral("Gabinet lekarski"));
        u.MemoStopkaUser->setPlainText(QStringLiteral("Stopka użytkownika"));
        okno = std::make_unique<TFormWizyty>();
        okno->Komunikaty = &komunikaty;
        okno->IdStanowiska = 1;
        okno->ZapytajUsun = [this](const QString& p) {
            pytania << p;
            return tak;
        };
    }
    void TearDown() override
    {
        okno.reset();
        Okna::ZniszczWszystkie();
        dm->ADOQueryWizyty.Close();
        dm->ADOQPacjenci.Close();
        dm->ADOQueryZB.Close();
        dm->ADOQueryZB2.Close();
        dm->ADOConnectionZdalnaBaza.Close();
        ListaWszystkichStanowisk.Wyczysc();
        ListaStanowisk.Wyczysc();
        Ust = Ustawienia();
        BazaPacjentow::TearDown();
    }

    int Osoba(const QString& nazwisko, const QString& imie, const QVariant& pesel, int zaimportowany = 0)
    {
        return Pacjent({{QStringLiteral("NAZWISKO"), nazwisko},
                        {QStringLiteral("IMIE"), imie},
                        {QStringLiteral("PESEL"), pesel},
                        {QStringLiteral("KARTA_STAN_B"), zaimportowany}});
    }

    /// The whole patient list as the list query, the given patient current.
    void Wybierz(int pacjent)
    {
        mir::TADOQuery& p = dm->ADOQPacjenci;
        p.Close();
        p.SetSQL(kListaTestu);
        p.SetParams({});
        p.Open();
        ASSERT_TRUE(p.Locate(QStringLiteral("IDKARTY"), pacjent));
    }
    /// The list was searched again since Wybierz.
    bool Odswiezono() const { return dm->ADOQPacjenci.SQL() != kListaTestu; }

    /// One row in every table that refers to patients (a visit with its procedure, sick leave, picture and
    /// document, a loyalty card with a transaction, a reservation and a group participation); the visit.
    int Odniesienia(int pacjent)
    {
        const int wizyta = WstawId(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko) "
                                                  "values (?, '2026-03-10 00:00:00', 1)"),
                                   {pacjent});
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, nazwa_proc, typ_proc) values (?,?,'USG',1)"),
          {pacjent, wizyta});
        E(QStringLiteral("insert into zwolnienia (IDPAC, ID_ZW_WIZYTA, liczba_dni) values (?,?,3)"), {pacjent, wizyta});
        E(QStringLiteral("insert into zdjecia (IDWIZYTYZDJECIA, NAZWA) values (?, 'z.jpg')"), {wizyta});
        E(QStringLiteral("insert into wyniki (IDPAC, typ, wartosc, ID_WYNIK_WIZYTA) values (?, 4, 'd.pdf', ?)"),
          {pacjent, wizyta});
        const int karta = WstawId(QStringLiteral("insert into karty (ID_PAC_KAR, K_NUMER) values (?,?)"),
                                  {pacjent, QStringLiteral("K%1").arg(pacjent)});
        E(QStringLiteral("insert into karty_trans (ID_KT_KARTY, ID_KT_PAC, KT_TYP, KT_PUNKTY) values (?,?,1,10)"),
          {karta, pacjent});
        const int rezerwacja = WstawId(QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, "
                                                      "STARTTIME, SUBJECT) values (?, 1, ?, '2026-04-01 08:00:00', "
                                                      "'stary temat')"),
                                       {QStringLiteral("rez-%1").arg(pacjent), pacjent});
        E(QStringLiteral("insert into rez_grupa (IDREZ_S, IDPAC_K, status) values (?,?,0)"), {rezerwacja, pacjent});
        return wizyta;
    }
    /// How many rows of each referring table name the patient: "table=n" joined by spaces.
    QString Liczby(int pacjent)
    {
        QStringList l;
        for (const auto& [tabela, kolumna] : kOdniesienia)
            l << QStringLiteral("%1=%2").arg(QLatin1String(tabela))
                     .arg(S(QStringLiteral("select count(*) from %1 where %2=?").arg(QLatin1String(tabela),
                                                                                    QLatin1String(kolumna)),
                            {pacjent})
                              .toInt());
        return l.join(QLatin1Char(' '));
    }
    /// What Liczby gives for n rows in every table.
    static QString Po(int n)
    {
        QStringList l;
        for (const auto& [tabela, kolumna] : kOdniesienia)
            l << QStringLiteral("%1=%2").arg(QLatin1String(tabela)).arg(n);
        return l.join(QLatin1Char(' '));
    }
    bool Istnieje(int pacjent)
    {
        return S(QStringLiteral("select count(*) from kartoteka where IDKARTY=?"), {pacjent}).toInt() == 1;
    }
    /// `sql` answered by the sqlcipher tool on the database file.
    QString Sqlcipher(const QString& sql)
    {
        const wspolne::WynikProgramu w =
            wspolne::SqlcipherZKluczem(plik, Klucz(), wspolne::ZaladujRozszerzenie() + sql.toUtf8() + ";\n");
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        return QString::fromUtf8(w.wyjscie).trimmed();
    }
    /// Rows of any referring table (and pictures of visits) whose patient or visit is gone, counted by the
    /// sqlcipher tool; the reservation without a patient record (-100) is not one.
    QString Sieroty()
    {
        QStringList czesci;
        for (const auto& [tabela, kolumna] : kOdniesienia)
            czesci << QStringLiteral("(select count(*) from %1 where %2 not in (select IDKARTY from kartoteka) and %2 <> -100)")
                          .arg(QLatin1String(tabela), QLatin1String(kolumna));
        czesci << QStringLiteral("(select count(*) from zdjecia where IDWIZYTYZDJECIA not in (select IDWIZYTY from wizyty))");
        czesci << QStringLiteral("(select count(*) from procedury where ID_PROC_WIZYTA <> -1 and ID_PROC_WIZYTA not in "
                                 "(select IDWIZYTY from wizyty))");
        return Sqlcipher(QStringLiteral("select ") + czesci.join(QStringLiteral(" + ")));
    }
    int WstawId(const QString& sql, const QVariantList& p)
    {
        E(sql, p);
        return int(db().LastInsertId());
    }
    QAction* Pozycja(const char* nazwa) { return okno->findChild<QAction*>(QString::fromLatin1(nazwa)); }
    fake::FormCreateWydruk& f() { return uslugi.wydruki.formCreateWydruk; }

    inline static const QString kListaTestu = QStringLiteral("select * from kartoteka order by IDKARTY");
    FakeUslugi uslugi;
    wspolne::ZapisKomunikatow komunikaty;
    std::unique_ptr<TFormWizyty> okno;
    QStringList pytania;
    bool tak = true;
};

}  // namespace pesel_test
