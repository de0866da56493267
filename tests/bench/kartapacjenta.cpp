// The patient card of a patient with 250 visits (about 50 pages): built from the database and written to
// PDF, as the office window's "Karta pacjenta" does before the preview.
#include "BenchmarkiOkien.h"
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include "common/BazaZSzablonu.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/raport/RaportForm.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/db/TADOQuery.h"
#include "print/EksportPDF.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "shell/Ustawienia.h"

namespace {

// Times the building of one patient's card and its conversion to PDF in memory. The set-up fills a
// copy of the template database with a station, a patient, kWizyt visits and three procedures for
// each visit, all before the timed loop. Each iteration opens the visits query again, prepares the
// same form anew and renders its document. The page count is taken once, after the loop, from the
// last card prepared.
constexpr int kWizyt = 250;

// The result serves the callers as the key of the new row: the patient's goes into the visits, and
// a visit's goes into its procedures.
int Wstaw(mir::DbConnection& db, const QString& sql, const QVariantList& p)
{
    return wspolne::WstawWiersz(db, sql, p);
}

void BM_KartaPacjenta250Wizyt(benchmark::State& stan)
{
    // Declared before the module so that it is destroyed after it; the database file lies in this
    // directory.
    QTemporaryDir folder;
    mir::Foldery().FolderKonfiguracji = folder.path() + QLatin1Char('/');
    mir::Foldery().FolderDanych = folder.path() + QLatin1Char('/');
    mir::druk::ZarejestrujCzcionki();
    TMirDM dm;
    MirDM = &dm;
    mir::DbConnection& db = dm.ADOBazaMirovel;
    QString blad;
    if (!wspolne::OtworzKopieWzorca(db, folder.filePath(QStringLiteral("b.db")), QByteArrayLiteral("klucz"), &blad)) {
        stan.SkipWithError(blad.toStdString().c_str());
        return;
    }
    MirStanowisko st;
    // Must equal the idstanowisko written as a literal 1 in the visits below, which ties them to
    // this station and its signature.
    st.IDST = 1;
    st.podpis = QStringLiteral("dr Jan Lekarz\r\nspecjalista chorób wewnętrznych");
    ListaWszystkichStanowisk.Dodaj(st);

    const int pacjent = Wstaw(db,
                              QStringLiteral("insert into kartoteka (NAZWISKO, IMIE, PESEL, ADRES, kodpocztowy, ulica, "
                                             "UlicaNumer, TELEFON, EMAIL, KARTA) values (?,?,?,?,?,?,?,?,?,?)"),
                              {QStringLiteral("Nowak"), QStringLiteral("Anna"), QStringLiteral("86010112340"),
                               QStringLiteral("Kraków"), QStringLiteral("30-001"), QStringLiteral("Długa"),
                               QStringLiteral("5"), QStringLiteral("600100200"), QStringLiteral("anna@example.pl"),
                               QStringLiteral("N-1")});
    mir::RaportForm ginekologia;
    mir::DodajPozycjeRaportu(ginekologia, QStringLiteral("FORM_TYPE"), QStringLiteral("FORM_GIN"));
    mir::DodajPozycjeRaportu(ginekologia, QStringLiteral("GIN_WYWIAD_PZ"), QStringLiteral("kontrola okresowa"));
    // The form report is turned into text once, and the same text is then stored as the
    // description of many visits.
    const QString opisGin = mir::ZamienRaportNaTekst(ginekologia);
    // One transaction covers 250 visits and 750 procedures, so the set-up does not pay for 1000
    // separate commits.
    db.Begin();
    for (int i = 0; i < kWizyt; ++i) {
        // Every third visit, starting with the first, carries the form report: 84 of the 250. The
        // other 166 have plain text, so the card mixes both kinds of description.
        const QString opis = i % 3 == 0 ? opisGin
                                        : QStringLiteral("Pacjentka zgłasza ból głowy od trzech dni, bez gorączki.\r\n"
                                                         "Badanie przedmiotowe bez odchyleń od normy. Osłuchowo "
                                                         "szmer pęcherzykowy prawidłowy.");
        // Visits are a week apart: i = 0 falls on 2020-01-01 and i = 2 on 2020-01-15, each at
        // 10:00:00. Dates written year first sort as text in time order, which the `order by
        // DATAWIZYTY` below relies on.
        const int w = Wstaw(db,
                            QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, NazwaWizyty, "
                                           "kod_procedury, opis, zalecenia, rozpoznania_user, recepta, recepta2) "
                                           "values (?,?,1,?,?,?,?,?,?,?)"),
                            {pacjent, QDate(2020, 1, 1).addDays(i * 7).toString(Qt::ISODate) + QStringLiteral(" 10:00:00"),
                             QStringLiteral("Porada lekarska %1").arg(i + 1), QStringLiteral("89.00"), opis,
                             QStringLiteral("Odpoczynek.\r\nDużo płynów."), QStringLiteral("Przeziębienie\r\nKaszel"),
                             QStringLiteral("Paracetamol 500 mg, 20 tabl."), QStringLiteral("Syrop, 1 op.")});
        // Two procedure types are mixed, and the last entry has an empty code, so the card is also
        // built from a procedure that has only a name.
        for (const auto& [typ, kod, nazwa] :
             {std::tuple{1000, "J06", "Ostre zakażenie górnych dróg oddechowych"},
              std::tuple{1, "88.76", "USG jamy brzusznej"}, std::tuple{1, "", "EKG"}})
            Wstaw(db,
                  QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury, "
                                 "nazwa_proc, wydruk) values (?,?,?,?,?,1)"),
                  {pacjent, w, typ, QString::fromUtf8(kod), QString::fromUtf8(nazwa)});
    }
    db.Commit();

    TFormCreateWydruk forma;
    // A fixed header text, so the printed heading does not depend on any settings.
    forma.ZrodloNaglowka = [] { return QStringLiteral("Gabinet Lekarski\r\nul. Długa 1, 00-001 Kraków"); };
    mir::TADOQuery pacjenci(&db), wizyty(&db);
    pacjenci.SetSQL(QStringLiteral("select * from kartoteka where IDKARTY=?"));
    pacjenci.SetParams({pacjent});
    // The patient row is read once, outside the timed loop; only the visits are read again for
    // each card.
    pacjenci.Open();
    OpcjeKartyPacjenta opcje;
    opcje.Recepty = true;
    opcje.PodpisPoKazdejWizycie = true;
    for (auto _ : stan) {
        // Closing and reopening puts the reading of all the visits into the measured time and
        // gives the builder a fresh result set.
        wizyty.Close();
        wizyty.SetSQL(QStringLiteral("select * from wizyty where IDKARTYWIZYTY=? order by DATAWIZYTY"));
        wizyty.SetParams({pacjent});
        wizyty.Open();
        forma.PrzygotujKartePacjenta(pacjenci, wizyty, QString(), opcje);
        const QByteArray pdf = mir::druk::DokumentJakoPdf(mir::druk::DokumentFormy(forma));
        // Using the size keeps the compiler from treating the PDF as unneeded work.
        benchmark::DoNotOptimize(pdf.size());
    }
    stan.counters["strony"] = forma.Paginuj();
    // dm is local to this function, so the global must let go of it before the return.
    MirDM = nullptr;
}
BENCHMARK(BM_KartaPacjenta250Wizyt)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return UruchomBenchmarkiOkien(argc, argv);
}
