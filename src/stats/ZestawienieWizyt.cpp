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
        // Counts over many years (or all) read the visits in the order of an index of the grouped column
        // (UtworzIndeksyProgramu), the period checked visit by visit: sorting most of a million visits by a
        // text costs more than reading them all. A short period reads its visits by date and sorts those.
        // Per referring unit, the unit's condition picks the visits through the report index as before.
        const bool wgGrup = !lista && z.ZakresStanowisk != kKazdaJednostka && OkresWieloletni(z);
        QVariantList p;
        // Per day or month the visits are read by date (see below).
        const bool wgDat = !lista && (z.KodGrupowania == 4 || z.KodGrupowania == 5);
        const QString warunek = WarunekWizyt(z, okres, filtr ? std::optional<int>(stanowisko) : std::nullopt,
                                             z.ZakresStanowisk == kKazdaJednostka ? &jednostki.at(poz) : nullptr, p,
                                             wgGrup && !wgDat ? QStringLiteral("+WIZYTY.DATAWIZYTY")
                                                              : QStringLiteral("WIZYTY.DATAWIZYTY"));
        const QString kartoteka = QStringLiteral("KARTOTEKA.IDKARTY, KARTOTEKA.PESEL, KARTOTEKA.Nazwisko, KARTOTEKA.imie, "
                                                 "KARTOTEKA.Karta, KARTOTEKA.kodpocztowy, KARTOTEKA.adres, "
                                                 "KARTOTEKA.Ulica, KARTOTEKA.UlicaNumer");
        // A list is read in parts in its order: visit by visit, and a visit's procedures in the order of the
        // procedures index that joins them (its columns, then the procedure's number).
        OdczytCzesciami::Zapytanie listy;
        listy.Parametry = p;
        listy.Porzadek = {{QStringLiteral("WIZYTY.DATAWIZYTY")}, {QStringLiteral("WIZYTY.IDWIZYTY")}};
        QString sql;
        if (lista && !procedury) {
            listy.Kolumny = QStringLiteral("WIZYTY.nazwaWizyty, WIZYTY.DATAWIZYTY, WIZYTY.JedKier, WIZYTY.rozpoznanie, "
                                           "WIZYTY.eWUS_IDOPERACJI, WIZYTY.idstanowisko, WIZYTY.Koszt as wkoszt, ")
                            + kartoteka;
            listy.Zrodlo = QStringLiteral("from WIZYTY join KARTOTEKA on KARTOTEKA.IDKARTY = WIZYTY.IDKARTYWIZYTY");
            listy.Warunek = warunek;
        } else if (lista) {
            listy.Kolumny = QStringLiteral("WIZYTY.DATAWIZYTY, WIZYTY.JedKier, WIZYTY.rozpoznanie, WIZYTY.eWUS_IDOPERACJI, "
                                           "WIZYTY.idstanowisko, ")
                            + kartoteka
                            + QStringLiteral(", procedury.kod_procedury as p_kod_procedury, procedury.nazwa_proc, "
                                             "procedury.cena_proc, procedury.cena_proc_gr");
            listy.Zrodlo = QStringLiteral("from KARTOTEKA join WIZYTY on KARTOTEKA.IDKARTY = WIZYTY.IDKARTYWIZYTY join "
                                          "procedury on WIZYTY.IDWIZYTY = procedury.ID_PROC_WIZYTA");
            listy.Warunek = WarunekWierszyWMocy(RodzajWierszyWizyty::Procedury, QStringLiteral("procedury"))
                            + QStringLiteral(" and ") + warunek;
            for (const char* k : {"procedury.typ_proc", "procedury.nazwa_proc", "procedury.cena_proc",
                                  "procedury.cena_proc_gr", "procedury.kod_procedury", "procedury.ZMStatus",
                                  "procedury.id_procedury"})
                listy.Porzadek.push_back({QString::fromLatin1(k)});
        } else if (z.KodGrupowania == 2 || z.KodGrupowania == 7) {
            // Counted per patient id over the visits' report index first, the names joined to the groups:
            // a patient's name and PESEL follow from the id, and the patients' rows are read once per group.
            sql = QStringLiteral("select KARTOTEKA.Nazwisko, KARTOTEKA.imie, KARTOTEKA.IDKARTY, KARTOTEKA.PESEL, "
                                 "g.liczba, g.koszt from (select WIZYTY.IDKARTYWIZYTY as id, count(*) as liczba, "
                                 "sum(WIZYTY.KOSZT) as koszt from WIZYTY where ")
                  + warunek
                  + (wgGrup ? QStringLiteral(" group by WIZYTY.IDKARTYWIZYTY") : QStringLiteral(" group by +WIZYTY.IDKARTYWIZYTY"))
                  + QStringLiteral(") g join KARTOTEKA on KARTOTEKA.IDKARTY = g.id "
                                   "order by KARTOTEKA.Nazwisko, KARTOTEKA.imie, KARTOTEKA.IDKARTY asc");
        } else if (wgGrup && z.KodGrupowania == 6) {
            // The units by their exact text first, in the order of their index, then a missing unit and an
            // empty one joined into one group, as COALESCE(JedKier,'') groups them.
            sql = QStringLiteral("select COALESCE(j.pole,'') as pole, sum(j.liczba) as liczba, sum(j.koszt) as koszt from "
                                 "(select WIZYTY.JedKier COLLATE BINARY as pole, count(*) as liczba, sum(WIZYTY.KOSZT) as koszt "
                                 "from WIZYTY where ")
                  + warunek
                  + QStringLiteral(" and +WIZYTY.IDKARTYWIZYTY in (select +KARTOTEKA.IDKARTY from KARTOTEKA) group by "
                                   "WIZYTY.JedKier COLLATE BINARY) j group by COALESCE(j.pole,'') order by COALESCE(j.pole,'') asc");
        } else if (z.KodGrupowania == 4 || z.KodGrupowania == 5) {
            // Per day or month: the visits counted per stored date first, in the order of the report index
            // (nothing sorted), then the dates' counts added up per day or month. The same groups as the day
            // or month of every visit, worked out once per date rather than once per visit.
            const QString klucz = QStringLiteral("strftime('") + (z.KodGrupowania == 4 ? QStringLiteral("%Y %m %d")
                                                                                       : QStringLiteral("%Y %m"))
                                  + QStringLiteral("',d)");
            sql = QStringLiteral("select ") + klucz
                  + QStringLiteral(" as pole, sum(liczba) as liczba, sum(koszt) as koszt from (select WIZYTY.DATAWIZYTY "
                                   "as d, count(*) as liczba, sum(WIZYTY.KOSZT) as koszt from WIZYTY where ")
                  + warunek
                  + QStringLiteral(" and +WIZYTY.IDKARTYWIZYTY in (select +KARTOTEKA.IDKARTY from KARTOTEKA) group by "
                                   "WIZYTY.DATAWIZYTY) group by ")
                  + klucz + QStringLiteral(" order by ") + klucz + QStringLiteral(" asc");
        } else {
            // The visits' own columns only, read from the report index; a visit counts when its patient is
            // on file, looked up in the list of patient ids made once (not the patients' rows per visit).
            sql = QStringLiteral("select ") + grupa
                  + QStringLiteral(" as pole, count(*) as liczba, sum(WIZYTY.KOSZT) as koszt from WIZYTY where ")
                  + warunek
                  + QStringLiteral(" and +WIZYTY.IDKARTYWIZYTY in (select +KARTOTEKA.IDKARTY from KARTOTEKA) group by ")
                  + grupa + QStringLiteral(" order by ") + grupa + QStringLiteral(" asc");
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
        const Sekcja sekcja = OtworzSekcje(sql, p, z.PominPuste && pomijalna, q);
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
