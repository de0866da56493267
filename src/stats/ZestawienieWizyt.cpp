// The printed visits report: visits or their procedures listed with costs, or counts and costs per group.
#include "data/db/MirovelBazaModule.h"
#include "data/db/OdczytCzesciami.h"
#include "data/db/PrzegladZapytania.h"
#include "data/db/TADOQuery.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/Teksty.h"
#include "data/widgets/OknoPracy.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "stats/ZestawieniaKit.h"

#include <QtGui/QTextCursor>

#include <algorithm>
#include <exception>
#include <optional>

using mir::druk::Miejsce;

namespace mir::statystyki {

void PrzygotujZestawienieWizyt(TFormCreateWydruk& forma, const ZadanieZestawienia& z)
{
    forma.WyczyscDokument();
    forma.TytulZadaniaWydruku = QStringLiteral("Wydruk z programu Mirovel");
    forma.TytulDokumentu.clear();
    forma.DodajNaglowek(false, QString(), QString(), true);

    const bool lista = z.KodGrupowania == 1;
    const QString grupa = WyrazenieGrupowania(z.KodGrupowania, true);
    if (!lista && grupa.isEmpty())
        return;
    QStringList jednostki;
    if (z.ZakresStanowisk == kKazdaJednostka && MirDM) {
        // A missing unit and an empty one are one unit: the report never writes to the database.
        ListaJednostekKierujacych(*MirDM, jednostki);
        jednostki.removeDuplicates();
    }
    const Okres okres = OkresZadania(z, true);
    const bool procedury = z.Uklad >= 4;
    const int u = z.Uklad % 4;  // the procedure layouts mirror the visit ones
    const int przebiegi = z.ZakresStanowisk == kKazdeStanowisko ? ListaStanowisk.Ilosc()
                          : z.ZakresStanowisk == kKazdaJednostka ? int(jednostki.size())
                                                                 : 1;

    QTextCursor edycja(&forma.RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    bool cosWydrukowano = false;
    bool dalej = true;  // the user has not stopped the report at the wait window
    for (int poz = 0; poz < przebiegi; ++poz) {
        const bool filtr = z.ZakresStanowisk >= 0 || z.ZakresStanowisk == kKazdeStanowisko;
        const int stanowisko = z.ZakresStanowisk >= 0 ? z.ZakresStanowisk
                               : filtr                ? PodajIdStanowiska(ListaStanowisk, poz)
                                                      : -1;
        QVariantList p;
        // Counts per group and lists read the visits by slices of their numbers: the period's bounds are then
        // only checked ("+").
        const QString warunek = WarunekWizyt(z, okres, filtr ? std::optional<int>(stanowisko) : std::nullopt,
                                             z.ZakresStanowisk == kKazdaJednostka ? &jednostki.at(poz) : nullptr, p,
                                             QStringLiteral("+WIZYTY.DATAWIZYTY"));
        const QString kartoteka = QStringLiteral("KARTOTEKA.IDKARTY, KARTOTEKA.PESEL, KARTOTEKA.Nazwisko, KARTOTEKA.imie, "
                                                 "KARTOTEKA.Karta, KARTOTEKA.kodpocztowy, KARTOTEKA.adres, "
                                                 "KARTOTEKA.Ulica, KARTOTEKA.UlicaNumer");
        // A list is read in parts in its order: visit by visit, and a visit's procedures in the order of the
        // procedures index that joins them (its columns, then the procedure's number).
        OdczytCzesciami::Zapytanie listy;
        listy.Parametry = p;
        listy.Porzadek = {{QStringLiteral("WIZYTY.DATAWIZYTY")}, {QStringLiteral("WIZYTY.IDWIZYTY")}};
        // Visits are read by slices of their numbers (as counts per group are, below); a short period's visits,
        // or one patient's, are found from their index first.
        GrupyRaportu grupy = PlastryWizyt(z, okres, p);
        if (lista && !procedury) {
            // The visits' rows go by slices of their numbers into the reading connection's table, and the list
            // is read from there in its order: a visit whose date another station changes meanwhile is listed
            // once, as its slice read it.
            grupy.Kolumny = QStringLiteral("nazwaWizyty, DATAWIZYTY, JedKier, rozpoznanie, eWUS_IDOPERACJI, idstanowisko, "
                                           "wkoszt, IDKARTY, PESEL, Nazwisko, imie, Karta, kodpocztowy, adres, Ulica, "
                                           "UlicaNumer, IDWIZYTY");
            grupy.Czesc = QStringLiteral("select WIZYTY.nazwaWizyty, WIZYTY.DATAWIZYTY, WIZYTY.JedKier, WIZYTY.rozpoznanie, "
                                         "WIZYTY.eWUS_IDOPERACJI, WIZYTY.idstanowisko, WIZYTY.Koszt, ")
                          + kartoteka
                          + QStringLiteral(", WIZYTY.IDWIZYTY from WIZYTY%2 join KARTOTEKA on KARTOTEKA.IDKARTY = "
                                           "WIZYTY.IDKARTYWIZYTY where %1 and ")
                          + warunek;
            grupy.Porzadek = QStringLiteral("DATAWIZYTY, IDWIZYTY");
            listy.Kolumny = grupy.Kolumny;
            listy.Zrodlo = QStringLiteral("from temp.grupy_raportu");
            listy.Parametry.clear();
            listy.Porzadek = {{QStringLiteral("grupy_raportu.DATAWIZYTY")}, {QStringLiteral("grupy_raportu.IDWIZYTY")}};
            listy.Przed = PlastryListy(grupy);
        } else if (lista) {
            // The same of the procedures: a visit's procedures are read with it in its slice, so that each is
            // listed once, as its slice read it, wherever another station moves its visit meanwhile. A visit's
            // procedures are in the order of the procedures index that joins them (its columns, then the
            // procedure's number); the texts of that order compare as their columns do.
            grupy.Kolumny = QStringLiteral("DATAWIZYTY, JedKier, rozpoznanie, eWUS_IDOPERACJI, idstanowisko, IDKARTY, PESEL, "
                                           "Nazwisko, imie, Karta, kodpocztowy, adres, Ulica, UlicaNumer, IDWIZYTY, "
                                           "typ_proc, nazwa_proc collate PL_CI, cena_proc, cena_proc_gr, "
                                           "p_kod_procedury collate PL_CI, ZMStatus, id_procedury");
            // The visits first (CROSS JOIN keeps that order), each one's procedures from the index that joins them.
            grupy.Czesc = QStringLiteral("select WIZYTY.DATAWIZYTY, WIZYTY.JedKier, WIZYTY.rozpoznanie, "
                                         "WIZYTY.eWUS_IDOPERACJI, WIZYTY.idstanowisko, ")
                          + kartoteka
                          + QStringLiteral(", WIZYTY.IDWIZYTY, procedury.typ_proc, procedury.nazwa_proc, "
                                           "procedury.cena_proc, procedury.cena_proc_gr, procedury.kod_procedury, "
                                           "procedury.ZMStatus, procedury.id_procedury from WIZYTY%2 cross join procedury "
                                           "cross join KARTOTEKA where %1 and procedury.ID_PROC_WIZYTA = WIZYTY.IDWIZYTY "
                                           "and KARTOTEKA.IDKARTY = WIZYTY.IDKARTYWIZYTY and ")
                          + WarunekWierszyWMocy(RodzajWierszyWizyty::Procedury, QStringLiteral("procedury"))
                          + QStringLiteral(" and ") + warunek;
            grupy.Porzadek = QStringLiteral("DATAWIZYTY, IDWIZYTY, typ_proc, nazwa_proc, cena_proc, cena_proc_gr, "
                                            "p_kod_procedury, ZMStatus, id_procedury");
            listy.Kolumny = QStringLiteral("DATAWIZYTY, JedKier, rozpoznanie, eWUS_IDOPERACJI, idstanowisko, IDKARTY, PESEL, "
                                           "Nazwisko, imie, Karta, kodpocztowy, adres, Ulica, UlicaNumer, nazwa_proc, "
                                           "cena_proc, cena_proc_gr, p_kod_procedury");
            listy.Zrodlo = QStringLiteral("from temp.grupy_raportu");
            listy.Parametry.clear();
            listy.Porzadek.clear();
            for (const QString& k : grupy.Porzadek.split(QStringLiteral(", ")))
                listy.Porzadek.push_back({QStringLiteral("grupy_raportu.") + k});
            listy.Przed = PlastryListy(grupy);
        }
        // Counts per group are added up from slices of the visits' numbers, each its own short statement
        // (OtworzGrupyRaportu).
        if (!lista) {
            grupy.Indeks = QStringLiteral("wizyty_numery");
            const QString zakres = QStringLiteral(" from WIZYTY%2 where %1 and ") + warunek;
            const QString dodaj = QStringLiteral(" sum(liczba) as liczba, sum(koszt) as koszt from temp.grupy_raportu ");
            if (z.KodGrupowania == 2 || z.KodGrupowania == 7) {
                // Counted per patient id alone, from the visits' numbers index: a patient's name and PESEL
                // follow from the id, and are attached once the visits are counted, by slices of the patients'
                // numbers, each patient's narrow columns read once (a slice of visits reads none of the patients'
                // wide rows). A visit counts when its patient is on file then. A slice's visits are sorted by
                // patient ("+"), not read in the order of the patients' index, which would read them all.
                grupy.Kolumny = QStringLiteral("id integer, liczba, koszt");
                grupy.Czesc = QStringLiteral("select WIZYTY.IDKARTYWIZYTY, count(*), sum(WIZYTY.KOSZT)") + zakres
                              + QStringLiteral(" group by +WIZYTY.IDKARTYWIZYTY");
                grupy.Dolacz.Tabela = QStringLiteral("KARTOTEKA");
                grupy.Dolacz.Klucz = QStringLiteral("KARTOTEKA.IDKARTY");
                grupy.Dolacz.Numery = QStringLiteral("id");
                grupy.Dolacz.Kolumny = QStringLiteral("IDKARTY integer primary key, Nazwisko collate PL_CI, "
                                                      "imie collate PL_CI, PESEL");
                grupy.Dolacz.Czesc = QStringLiteral("select KARTOTEKA.IDKARTY, KARTOTEKA.Nazwisko, KARTOTEKA.imie, "
                                                    "KARTOTEKA.PESEL from KARTOTEKA where %1");
                grupy.Wynik = QStringLiteral("select k.Nazwisko, k.imie, k.IDKARTY, k.PESEL, g.liczba, g.koszt from "
                                             "(select id,")
                              + dodaj
                              + QStringLiteral("group by id) g join temp.dolaczone_raportu k on k.IDKARTY = g.id "
                                               "order by k.Nazwisko, k.imie, k.IDKARTY asc");
            } else {
                // A visit counts when its patient is on file. The group's text compares as the grouping
                // compares it: a visit name by its column's collation, a day, a month and a unit (a function
                // of its column) exactly. A day or a month is worked out once per stored date, whose visits
                // come together from its sort. A slice's visits are sorted by their group ("+"), not read in
                // the order of the group's index, which would read them all.
                const bool wgDaty = z.KodGrupowania == 4 || z.KodGrupowania == 5;
                const QString pole = z.KodGrupowania == 4   ? QStringLiteral("strftime('%Y %m %d',d)")
                                     : z.KodGrupowania == 5 ? QStringLiteral("strftime('%Y %m',d)")
                                     : z.KodGrupowania == 6 ? QStringLiteral("COALESCE(WIZYTY.JedKier,'')")
                                                            : QStringLiteral("+WIZYTY.nazwaWizyty");
                grupy.KartyPacjentow = true;
                const QString wizyty = zakres + QStringLiteral(" and ") + PacjentWizytyNaKarcie(QStringLiteral("WIZYTY"))
                                       + QStringLiteral(" group by ");
                grupy.Kolumny = z.KodGrupowania == 3 ? QStringLiteral("pole collate PL_CI, liczba, koszt")
                                                     : QStringLiteral("pole, liczba, koszt");
                grupy.Czesc = wgDaty ? QStringLiteral("select ") + pole
                                           + QStringLiteral(", sum(liczba), sum(koszt) from (select WIZYTY.DATAWIZYTY as d, "
                                                            "count(*) as liczba, sum(WIZYTY.KOSZT) as koszt")
                                           + wizyty + QStringLiteral("+WIZYTY.DATAWIZYTY) group by 1")
                                     : QStringLiteral("select ") + pole + QStringLiteral(", count(*), sum(WIZYTY.KOSZT)")
                                           + wizyty + pole;
                grupy.Wynik = QStringLiteral("select pole,") + dodaj + QStringLiteral("group by pole order by pole asc");
            }
        }
        const bool pomijalna = z.ZakresStanowisk == kKazdeStanowisko || z.ZakresStanowisk == kKazdaJednostka;
        if (lista) {
            // A list is read row by row as it goes into its table: over years of an office's visits it runs to a
            // million rows, whose first pages are in the preview long before the last is read, and which the user
            // may stop at the wait window.
            std::optional<OdczytCzesciami> q;
            bool wiersz = false;
            if (MirDM) {
                q.emplace(MirDM->ADOBazaMirovel, listy, [] { return KrokPracy(); });
                wiersz = q->Nastepny();
                if (q->Przerwany())
                    break;
            }
            if (!wiersz && z.PominPuste && pomijalna)
                continue;
            NaglowekSekcji(forma, z, cosWydrukowano, filtr, stanowisko,
                           z.ZakresStanowisk == kKazdaJednostka ? &jednostki.at(poz) : nullptr);
            // Only the printed columns are made, with their final widths.
            const bool krotki = u == 0, bezCeny = u == 3, adres = u >= 2;
            const double wPesel = z.Ewus ? 125 : 80, wNazwa = z.Ewus ? 130 : 150;
            double wPozycja = z.Ewus ? 110 : 150;
            if (krotki)
                wPozycja += 300;
            if (bezCeny)
                wPozycja += 60;
            const QString pozycja = procedury ? (adres ? QStringLiteral("Nazwa procedury /ICD9/") : QStringLiteral("Nazwa procedury"))
                                              : (adres ? QStringLiteral("Nazwa wizyty /ICD10/") : QStringLiteral("Nazwa wizyty"));
            std::vector<KolumnaZestawienia> kol = {{QStringLiteral("LP"), 25}, {QStringLiteral("Data"), 70}};
            if (!krotki) {
                kol.push_back({QStringLiteral("PESEL"), wPesel});
                kol.push_back({adres ? QStringLiteral("Nazwisko i imię /adres/") : QStringLiteral("Nazwisko i imię"), wNazwa});
            }
            kol.push_back({pozycja, wPozycja});
            if (!bezCeny)
                kol.push_back({QStringLiteral("Cena"), 60});
            if (!krotki)
                kol.push_back({QStringLiteral("Wykonał"), 100});
            auto* t = TabelaZestawienia(cialo, kol);
            qint64 zlote = 0, grosze = 0;
            int lp = 0;
            // The columns looked up once: by name for every row, the look-ups cost as much as the rows' texts.
            const auto kolumna = [&q](const char* n) { return q ? q->Kolumna(QString::fromLatin1(n)) : -1; };
            const int cData = kolumna("DATAWIZYTY"), cPesel = kolumna("PESEL"), cEwus = kolumna("eWUS_IDOPERACJI"),
                      cNazwisko = kolumna("Nazwisko"), cImie = kolumna("imie"), cKod = kolumna("kodpocztowy"),
                      cMiasto = kolumna("adres"), cUlica = kolumna("Ulica"), cNumer = kolumna("UlicaNumer"),
                      cKarta = kolumna("Karta"), cJedKier = kolumna("JedKier"), cProcedura = kolumna("nazwa_proc"),
                      cKodProcedury = kolumna("p_kod_procedury"), cCena = kolumna("cena_proc"),
                      cGrosze = kolumna("cena_proc_gr"), cWizyta = kolumna("nazwaWizyty"),
                      cRozpoznanie = kolumna("rozpoznanie"), cKoszt = kolumna("wkoszt"),
                      cStanowisko = kolumna("idstanowisko");
            PostepWgDni postep(KoniecOkresu(z));
            for (; wiersz; wiersz = q->Nastepny()) {
                const QDateTime data = q->DataCzas(cData);
                if (lp % kWierszyNaKrok == 0 && !KrokPracy(postep(data.date()))) {
                    dalej = false;
                    break;
                }
                const int w = DodajWierszZestawienia(t);
                int k = 0;
                TFormCreateWydruk::DodajTekst(Miejsce(t, w, k++), QString::number(++lp), 10, 3);
                TFormCreateWydruk::DodajTekst(Miejsce(t, w, k++), TekstDniaListy(data), 10, 3);
                if (!krotki) {
                    const Miejsce pesel(t, w, k++);
                    TFormCreateWydruk::DodajTekst(pesel, q->Tekst(cPesel), 10, 3);
                    if (z.Ewus)
                        TFormCreateWydruk::DodajTekst(pesel, q->Tekst(cEwus), 10, 3);
                    const Miejsce nazwa(t, w, k++);
                    TFormCreateWydruk::DodajTekst(nazwa, q->Tekst(cNazwisko) + QLatin1Char(' ') + q->Tekst(cImie), 10, 6);
                    if (adres)
                        TFormCreateWydruk::DodajTekst(
                            nazwa, TekstAdresu(q->Tekst(cKod), q->Tekst(cMiasto), q->Tekst(cUlica), q->Tekst(cNumer)), 10, 6);
                    if (z.NrKarty)
                        TFormCreateWydruk::DodajTekst(nazwa, QStringLiteral("Nr karty: ") + q->Tekst(cKarta), 10, 6);
                    if (z.JednostkaKierujaca)
                        TFormCreateWydruk::DodajTekst(nazwa, QStringLiteral("Jed. Kier.: ") + q->Tekst(cJedKier), 10, 6);
                }
                const Miejsce poz(t, w, k++);
                QString cena;
                if (procedury) {
                    TFormCreateWydruk::DodajTekst(poz, q->Tekst(cProcedura), 10, 6);
                    if (adres)
                        TFormCreateWydruk::DodajTekst(poz, q->Tekst(cKodProcedury), 10, 6);
                    // A negative price prints and adds as 0.
                    const int zl = int(std::max<qint64>(KwotaWiersza(*q, cCena), 0));
                    const int gr = int(std::max<qint64>(KwotaWiersza(*q, cGrosze), 0));
                    cena = FormatujKwote(zl, gr);
                    zlote += zl;
                    grosze += gr;
                } else {
                    TFormCreateWydruk::DodajTekst(poz, q->Tekst(cWizyta), 10, 6);
                    if (adres)
                        TFormCreateWydruk::DodajTekst(poz, q->Tekst(cRozpoznanie), 10, 6);
                    const int zl = int(std::max<qint64>(KwotaWiersza(*q, cKoszt), 0));
                    cena = QString::number(zl);
                    zlote += zl;
                }
                if (!bezCeny)
                    TFormCreateWydruk::DodajTekst(Miejsce(t, w, k++), cena, 10, 3);
                if (!krotki) {
                    const auto st = ListaStanowisk.Znajdz(int(q->Liczba(cStanowisko)));
                    TFormCreateWydruk::DodajTekst(Miejsce(t, w, k++), st ? st->NAZWA_LEKARZA : QStringLiteral("-"), 10, 6);
                }
            }
            // A row that cannot be read ends the list where it is; one stopped at the wait window ends the report.
            if (q && q->Przerwany())
                dalej = false;
            int bez = 0;
            if (!bezCeny) {
                const int w = DodajWierszZestawienia(t);
                const int kp = krotki ? 2 : 4;
                TFormCreateWydruk::DodajTekst(Miejsce(t, w, kp), QStringLiteral("Razem"), 10, 3);
                TFormCreateWydruk::DodajTekst(Miejsce(t, w, kp + 1),
                                              FormatujKwote(int(zlote + grosze / 100), int(grosze % 100)), 10, 3);
                bez = kp;
            }
            WygladTabeliZestawienia(t, bez);
            if (!dalej)
                break;
            if (z.ZakresStanowisk != kKazdeStanowisko && z.ZakresStanowisk != kKazdaJednostka)
                break;
            continue;
        }
        TADOQuery* q = nullptr;
        const Sekcja sekcja = OtworzSekcje(grupy, z.PominPuste && pomijalna, q);
        if (sekcja == Sekcja::Przerwana)
            break;
        if (sekcja == Sekcja::Pominieta)
            continue;
        NaglowekSekcji(forma, z, cosWydrukowano, filtr, stanowisko,
                       z.ZakresStanowisk == kKazdaJednostka ? &jednostki.at(poz) : nullptr);

        {
            const int wierszy = WierszeSekcji(q);
            auto* t = TabelaZestawienia(cialo, {{QStringLiteral("LP"), 25},
                                                      {QStringLiteral("Nazwa pola"), 350},
                                                      {QStringLiteral("Liczba wizyt"), 150},
                                                      {QStringLiteral("Cena"), 80}},
                                        wierszy);
            qint64 razem = 0, liczba = 0;
            int lp = 0;
            const int kod = z.KodGrupowania;
            try {
                // The fields looked up once: a grouping per patient has a hundred thousand rows.
                const bool pacjent = kod == 2 || kod == 7;
                const auto szukaj = [&q](const char* n) { return q ? &q->FieldByName(QString::fromLatin1(n)) : nullptr; };
                TField* const fNazwisko = pacjent ? szukaj("Nazwisko") : nullptr;
                TField* const fImie = pacjent ? szukaj("imie") : nullptr;
                TField* const fPesel = kod == 7 ? szukaj("PESEL") : nullptr;
                TField* const fPole = pacjent ? nullptr : szukaj("pole");
                TField* const fLiczba = szukaj("liczba");
                TField* const fKoszt = szukaj("koszt");
                for (; q && !q->Eof(); q->Next()) {
                    if (lp % kWierszyNaKrok == 0 && !KrokPracy(double(lp) / std::max(wierszy, 1))) {
                        dalej = false;
                        break;
                    }
                    QString nazwa;
                    if (pacjent) {
                        nazwa = fNazwisko->AsString() + QLatin1Char(' ') + fImie->AsString();
                        const QString pesel = fPesel ? fPesel->AsString() : QString();
                        if (!pesel.isEmpty())
                            nazwa += QStringLiteral(" PESEL: ") + pesel;
                    } else if (kod == 3 || kod == 6) {
                        nazwa = fPole->AsString();
                    } else {
                        nazwa = TekstKluczaDaty(fPole->AsString(), kod, true);
                    }
                    const qint64 l = fLiczba->AsInteger();
                    const qint64 c = fKoszt->AsInteger();
                    DodajWierszGrupy(t, ++lp, nazwa, kod == 4 || kod == 5 ? 3 : 6, l, c);
                    razem += c;
                    liczba += l;
                }
            } catch (const std::exception&) {
            }
            UsunNiewypelnione(t, lp);
            // Stored negative costs can make a negative sum, which the money text does not take.
            DodajRazemGrup(t, liczba,
                           razem < 0 ? QLatin1Char('-') + FormatujKwote(int(-razem), 0) : FormatujKwote(int(razem), 0));
        }
        if (q)
            q->Close();
        if (!dalej || (z.ZakresStanowisk != kKazdeStanowisko && z.ZakresStanowisk != kKazdaJednostka))
            break;
    }
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

}  // namespace mir::statystyki
