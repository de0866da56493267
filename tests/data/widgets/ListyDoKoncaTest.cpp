// The program's grids read to their last row as a view reads them: each of the lists the program fetches a page
// at a time, a few hundred rows over the data module's query and statement, shown in a table view whose
// scroll bar is pulled to its end until the model has nothing more to fetch. The view then knows every row the
// list's condition finds, counted apart by the database.
#include "common/BazaZSzablonu.h"
#include "calendar/FiltryList.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/DataSetModel.h"
#include "patients/ListaOsob.h"
#include "patients/WyszukiwaniePacjentow.h"
#include "shell/Konfiguracja.h"
#include "visits/SzablonyFormularzy.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kWiersze = 320;  // over three pages of the cursor

class ListyDoKonca : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modul.Otwarty()) << modul.Blad().toStdString();
        mir::DbConnection& db = modul.db();
        ASSERT_TRUE(db.Begin());
        // Patients, some archived; the first by surname has every visit, a few awaiting a result.
        for (int i = 0; i < kWiersze + 20; ++i)
            wspolne::Wykonaj(db, QStringLiteral("insert into kartoteka (NAZWISKO, IMIE, archiwum) values (?, ?, ?)"),
                             {QStringLiteral("Nazwisko%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Anna"),
                              i >= kWiersze ? 1 : 0});
        const int pierwszy =
            wspolne::Wartosc(db, QStringLiteral("select IDKARTY from kartoteka where NAZWISKO='Nazwisko0000'")).toInt();
        for (int i = 0; i < kWiersze; ++i)
            wspolne::Wykonaj(db,
                             QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, numer_badania) values (?, ?, ?)"),
                             {pierwszy, QDate(2000, 1, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd 08:00:00")),
                              QString::number(i)});
        for (int i = 0; i < kWiersze; ++i) {
            wspolne::Wykonaj(db, QStringLiteral("insert into STANOWISKA (NAZWA, STATUS) values (?, 'Tak')"),
                             {QStringLiteral("Gabinet %1").arg(i, 4, 10, QLatin1Char('0'))});
            wspolne::Wykonaj(db, QStringLiteral("insert into SZABLONY_OPISOW (NAZWA_SZAB, NAZWA_WIZYTY, TYP) values (?, ?, 0)"),
                             {QStringLiteral("Szablon %1").arg(i), QStringLiteral("Porada")});
            wspolne::Wykonaj(db,
                             QStringLiteral("insert into Schedules (KEYFIELD, SUBJECT, STARTTIME, ENDTIME, ID_STANOWISKA) "
                                            "values (?, ?, ?, ?, 1)"),
                             {i + 1, QStringLiteral("Rezerwacja %1").arg(i), QStringLiteral("2026-03-09 08:00:00"),
                              QStringLiteral("2026-03-09 08:15:00")});
        }
        ASSERT_TRUE(db.Commit());
    }

    wspolne::ModulDanychTestowy modul;
};

// Pulls the view's scroll bar to its end, as the user drags it, until the model fetches no more; the rows the
// view then knows of. A model that fetched without telling the view would leave the bar where it was.
int WierszeWidoku(QTableView& widok)
{
    QScrollBar* pasek = widok.verticalScrollBar();
    for (int krok = 0; krok < 100 && widok.model()->canFetchMore({}); ++krok) {
        const int przed = widok.verticalHeader()->count();
        pasek->setValue(pasek->maximum());
        QCoreApplication::processEvents();
        if (widok.verticalHeader()->count() == przed)
            break;
    }
    return widok.verticalHeader()->count();
}

TEST_F(ListyDoKonca, WidokCzytaKazdaListeDoOstatniegoWiersza)
{
    TMirDM& dm = modul.dm();
    struct Przypadek {
        const char* lista;
        mir::TADOQuery* zapytanie;
        std::function<void(mir::TADOQuery&)> przygotuj;  // the statement the window sets, or the module's own
        QString liczba;                                  // the rows the list's condition finds
    };
    const Przypadek przypadki[] = {
        {"patients of the office window", &dm.ADOQPacjenci,
         [](mir::TADOQuery& q) {
             const ZapytaniePacjentow z = ZapytanieWyszukiwania(KryteriaPacjentow{});
             q.SetSQL(z.Sql());
             q.SetParams(z.Parametry);
         },
         QStringLiteral("select count(*) from kartoteka where archiwum=0")},
        {"visits of the office window's patient", &dm.ADOQueryWizyty,
         [&dm](mir::TADOQuery&) {
             dm.ADOQPacjenci.SetSQL(ZapytanieWyszukiwania(KryteriaPacjentow{}).Sql());
             dm.ADOQPacjenci.Open();
         },
         QStringLiteral("select count(*) from wizyty")},
        {"persons", &dm.ADOQueryPacjenciRejestracja,
         [](mir::TADOQuery& q) { q.SetSQL(PoczatkoweZapytanieListyOsob()); },
         QStringLiteral("select count(*) from kartoteka where archiwum=0")},
        {"persons filtered", &dm.ADOQueryPacjenciRejestracja,
         [](mir::TADOQuery& q) {
             const ZapytanieListyOsob z = ZapytanieFiltruOsob(FiltryListyOsob{}, false, QString());
             q.SetSQL(z.Sql);
             q.SetParams(z.Parametry);
         },
         QStringLiteral("select count(*) from kartoteka")},
        {"stations", &dm.ADOQueryStanowiska,
         [](mir::TADOQuery& q) {
             QVariantList p;
             q.SetSQL(mir::ZapytanieStanowisk(QString(), mir::StatusStanowisk::Wszystkie, QString(), p));
             q.SetParams(p);
         },
         QStringLiteral("select count(*) from STANOWISKA")},
        {"description templates", &dm.ADOQuerySzablony,
         [](mir::TADOQuery& q) {
             QVariantList p;
             q.SetSQL(szablony::ZapytanieSzablonow(szablony::FiltrSzablonow{}, p));
             q.SetParams(p);
         },
         QStringLiteral("select count(*) from SZABLONY_OPISOW")},
        {"reservations list", &dm.ZapytanieRezerwacji(true),
         [](mir::TADOQuery& q) {
             mir::FiltrListyRezerwacji f;
             f.Dzien = mir::DowolnaData;
             f.Zakres = mir::WszystkichStanowisk;
             const mir::ZapytanieSql z = mir::ZapytanieListyRezerwacji(f);
             q.SetSQL(z.Sql);
             q.SetParams(z.Parametry);
         },
         QStringLiteral("select count(*) from Schedules")},
        {"examinations awaiting a result", &dm.ADOQueryEwidencjaWynikow, [](mir::TADOQuery&) {},
         QStringLiteral("select count(*) from wizyty where numer_badania is not null and wynik_badania is null")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.lista);
        mir::TADOQuery& q = *p.zapytanie;
        q.Close();
        p.przygotuj(q);
        q.Open();
        const int oczekiwane = wspolne::Wartosc(modul.db(), p.liczba).toInt();
        ASSERT_GE(oczekiwane, kWiersze);
        mir::DataSetModel model(&q);
        QTableView widok;
        widok.resize(400, 300);
        widok.setModel(&model);
        widok.show();
        QCoreApplication::processEvents();
        // Read a page at a time: the view starts with less than the whole list.
        EXPECT_LT(widok.verticalHeader()->count(), oczekiwane);
        EXPECT_EQ(WierszeWidoku(widok), oczekiwane);
        EXPECT_FALSE(model.canFetchMore({}));
        EXPECT_TRUE(model.index(oczekiwane - 1, 0).data().isValid());
        q.Close();
        dm.ADOQPacjenci.Close();
    }
}

}  // namespace
