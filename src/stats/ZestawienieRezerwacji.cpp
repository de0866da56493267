// The printed reservations report: a list of the period's reservations or counts and prices per group.
#include "data/db/MirovelBazaModule.h"
#include "data/db/OdczytCzesciami.h"
#include "data/db/PrzegladZapytania.h"
#include "data/db/TADOQuery.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/widgets/OknoPracy.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "stats/ZestawieniaKit.h"

#include <QtCore/QLocale>
#include <QtGui/QTextCursor>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;

namespace mir::statystyki {

void PrzygotujZestawienieRezerwacji(TFormCreateWydruk& forma, const ZadanieZestawienia& z)
{
    forma.WyczyscDokument();
    forma.TytulZadaniaWydruku = QStringLiteral("Wydruk z programu Mirovel");
    forma.DodajNaglowek(false, QString(), QString(), true);

    const Okres okres = OkresZadania(z, false);
    const bool lista = z.KodGrupowania == 1;
    const QString grupa = WyrazenieGrupowania(z.KodGrupowania, false);
    if (!lista && grupa.isEmpty())
        return;

    QTextCursor edycja(&forma.RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    const int przebiegi = z.ZakresStanowisk == kKazdeStanowisko ? ListaStanowisk.Ilosc() : 1;
    bool cosWydrukowano = false;
    bool dalej = true;  // the user has not stopped the report at the wait window
    for (int poz = 0; poz < przebiegi; ++poz) {
        int stanowisko = -1;
        if (z.ZakresStanowisk >= 0)
            stanowisko = z.ZakresStanowisk;
        else if (z.ZakresStanowisk == kKazdeStanowisko)
            stanowisko = PodajIdStanowiska(ListaStanowisk, poz);

        QVariantList p;
        // Lists and counts read the reservations by slices of their numbers: the period's bounds are then only
        // checked ("+").
        QString warunek = WarunekOkresu(QStringLiteral("+Schedules.STARTTIME"), okres, p);
        if (z.Status != -1) {
            warunek += QStringLiteral(" and Schedules.STATUS = ?");
            p << z.Status;
        }
        if (z.ZakresStanowisk >= 0 || z.ZakresStanowisk == kKazdeStanowisko) {
            warunek += QStringLiteral(" and Schedules.ID_STANOWISKA = ?");
            p << stanowisko;
        }
        if (z.IdPacjenta != -1) {
            warunek += QStringLiteral(" and Schedules.ID_PACJENTA = ?");
            p << z.IdPacjenta;
        }
        // Counts per group are added up from slices of the reservations' own numbers, each its own short
        // statement (OtworzGrupyRaportu); a short period's reservations, or one patient's, are found from their
        // index first. The group's text compares as the grouping compares it: a subject or a service by its
        // column's collation, a day or a month exactly.
        GrupyRaportu grupy = PlastryRezerwacji(z, okres, p);
        // A list's rows go by the same slices into the reading connection's table, and the list is read from
        // there in parts in the order of its times (reservations of one time by their number): a reservation
        // another station moves meanwhile is listed once, as its slice read it.
        OdczytCzesciami::Zapytanie listy;
        if (lista) {
            GrupyRaportu wiersze = grupy;
            wiersze.Kolumny = QStringLiteral("STARTTIME, SUBJECT, NOTES, ID_STANOWISKA, Cena, REZ_I_MSC, IDKARTY, PESEL, "
                                             "Nazwisko, imie, Karta, TELEFON, email, kodpocztowy, adres, Ulica, "
                                             "UlicaNumer, IDREZ");
            wiersze.Czesc = QStringLiteral(
                                "select Schedules.STARTTIME, Schedules.SUBJECT, Schedules.NOTES, Schedules.ID_STANOWISKA, "
                                "Schedules.Cena, Schedules.REZ_I_MSC, KARTOTEKA.IDKARTY, KARTOTEKA.PESEL, "
                                "KARTOTEKA.Nazwisko, KARTOTEKA.imie, KARTOTEKA.Karta, KARTOTEKA.TELEFON, KARTOTEKA.email, "
                                "KARTOTEKA.kodpocztowy, KARTOTEKA.adres, KARTOTEKA.Ulica, KARTOTEKA.UlicaNumer, "
                                "Schedules.IDREZ from Schedules%2 LEFT JOIN KARTOTEKA ON Schedules.ID_PACJENTA = "
                                "KARTOTEKA.IDKARTY where %1 and ")
                            + warunek;
            wiersze.Porzadek = QStringLiteral("STARTTIME, IDREZ");
            listy.Kolumny = wiersze.Kolumny;
            listy.Zrodlo = QStringLiteral("from temp.grupy_raportu");
            listy.Porzadek = {{QStringLiteral("grupy_raportu.STARTTIME")}, {QStringLiteral("grupy_raportu.IDREZ")}};
            listy.Przed = PlastryListy(wiersze);
        }
        grupy.Kolumny = z.KodGrupowania <= 3 ? QStringLiteral("pole collate PL_CI, liczba, Cena")
                                             : QStringLiteral("pole, liczba, Cena");
        grupy.Czesc = QStringLiteral("select ") + grupa + QStringLiteral(", count(*), sum(Cena) from Schedules%2 where %1 and ")
                      + warunek + QStringLiteral(" group by ") + grupa;
        grupy.Wynik = QStringLiteral("select pole, sum(liczba) as liczba, sum(Cena) as Cena from temp.grupy_raportu "
                                     "group by pole order by pole asc");
        const bool filtr = z.ZakresStanowisk >= 0 || z.ZakresStanowisk == kKazdeStanowisko;
        const bool pomijalna = z.PominPuste && z.ZakresStanowisk == kKazdeStanowisko;
        if (lista) {
            // Read row by row as it goes into its table: the user may stop a list of years at the wait window,
            // and its first pages are in the preview long before the last row is read.
            std::optional<OdczytCzesciami> q;
            bool wiersz = false;
            if (MirDM) {
                q.emplace(MirDM->ADOBazaMirovel, listy, [] { return KrokPracy(); });
                wiersz = q->Nastepny();
                if (q->Przerwany())
                    break;
            }
            if (!wiersz && pomijalna)
                continue;
            NaglowekSekcji(forma, z, cosWydrukowano, filtr, stanowisko, nullptr);
            // Only the printed columns are made, with their final widths. A day of layout 6 needs 70 px in
            // this face; at 60 its last digit went to a line of its own.
            const bool u6 = z.Uklad == 6;
            std::vector<KolumnaZestawienia> kol = {{QStringLiteral("LP"), 25}, {QStringLiteral("Data"), u6 ? 70.0 : 100.0}};
            if (u6)
                kol.push_back({QStringLiteral("Godz."), 40});
            const bool pesel = z.Uklad >= 3;
            if (pesel)
                kol.push_back({QStringLiteral("PESEL"), 73});
            kol.push_back({QStringLiteral("Nazwisko i imię"), u6 ? 170.0 : 220.0});
            kol.push_back({QStringLiteral("Nazwa usługi"), z.Uklad < 3 ? 210.0 : 160.0});
            kol.push_back(u6 ? KolumnaZestawienia{QStringLiteral("Wykonał"), 110} : KolumnaZestawienia{QStringLiteral("Kwota"), 55});
            auto* t = TabelaZestawienia(cialo, kol);
            qint64 razem = 0;
            int lp = 0;
            // The columns looked up once, not by name for every row.
            const auto kolumna = [&q](const char* n) { return q ? q->Kolumna(QString::fromLatin1(n)) : -1; };
            const int cStart = kolumna("STARTTIME"), cPesel = kolumna("PESEL"), cIdKarty = kolumna("IDKARTY"),
                      cTemat = kolumna("SUBJECT"), cNazwisko = kolumna("Nazwisko"), cImie = kolumna("imie"),
                      cKod = kolumna("kodpocztowy"), cMiasto = kolumna("adres"), cUlica = kolumna("Ulica"),
                      cNumer = kolumna("UlicaNumer"), cKarta = kolumna("Karta"), cJedKier = kolumna("REZ_I_MSC"),
                      cTelefon = kolumna("TELEFON"), cEmail = kolumna("email"), cStanowisko = kolumna("ID_STANOWISKA"),
                      cUsluga = kolumna("NOTES"), cCena = kolumna("Cena");
            PostepWgDni postep(KoniecOkresu(z));
            for (; wiersz; wiersz = q->Nastepny()) {
                const QDateTime kiedy = q->DataCzas(cStart);
                if (lp % kWierszyNaKrok == 0 && !KrokPracy(postep(kiedy.date()))) {
                    dalej = false;
                    break;
                }
                const int w = DodajWierszZestawienia(t);
                int k = 0;
                const auto komorka = [&](const QString& tekst, int akapit) {
                    TFormCreateWydruk::DodajTekst(Miejsce(t, w, k++), tekst, 10, akapit);
                };
                komorka(QString::number(++lp), 3);
                komorka(kiedy.toString(u6 ? QStringLiteral("dd-MM-yyyy") : QStringLiteral("dd-MM-yyyy hh:mm")), 3);
                if (u6)
                    komorka(kiedy.toString(QStringLiteral("hh:mm")), 3);
                if (pesel)
                    komorka(q->Tekst(cPesel), 3);
                // The name with the lines under it.
                const Miejsce nazwa(t, w, k++);
                if (q->Pusta(cIdKarty)) {
                    TFormCreateWydruk::DodajTekst(nazwa, q->Tekst(cTemat), 10, 6);
                } else {
                    TFormCreateWydruk::DodajTekst(nazwa, q->Tekst(cNazwisko) + QLatin1Char(' ') + q->Tekst(cImie), 10, 6);
                    if (z.Uklad == 1 || z.Uklad == 4 || u6)
                        TFormCreateWydruk::DodajTekst(
                            nazwa, TekstAdresu(q->Tekst(cKod), q->Tekst(cMiasto), q->Tekst(cUlica), q->Tekst(cNumer)), 10, 6);
                    if (z.NrKarty)
                        TFormCreateWydruk::DodajTekst(nazwa, QStringLiteral("Nr karty: ") + q->Tekst(cKarta), 10, 6);
                    if (z.JednostkaKierujaca)
                        TFormCreateWydruk::DodajTekst(nazwa, QStringLiteral("Jed. kier.: ") + q->Tekst(cJedKier), 10, 6);
                    if (z.Uklad == 2 || z.Uklad == 5) {
                        QString kontakt;
                        const QString tel = q->Tekst(cTelefon);
                        const QString mail = q->Tekst(cEmail);
                        if (!tel.isEmpty())
                            kontakt += QStringLiteral("tel: ") + tel;
                        if (!mail.isEmpty())
                            kontakt += QStringLiteral(" e-mail: ") + mail;
                        kontakt = kontakt.trimmed();
                        if (!kontakt.isEmpty())
                            TFormCreateWydruk::DodajTekst(nazwa, kontakt, 10, 6);
                    }
                }
                const QString lekarz = ListaStanowisk.NazwaLekarza(int(q->Liczba(cStanowisko)), false).trimmed();
                const Miejsce usluga(t, w, k++);
                TFormCreateWydruk::DodajLinie(usluga, q->Tekst(cUsluga).trimmed(), 10, 6, 6);
                if (!filtr && !lekarz.isEmpty() && !u6)
                    TFormCreateWydruk::DodajTekst(usluga, lekarz, 10, 6);
                if (u6) {
                    komorka(lekarz, 6);
                } else {
                    const int cena = int(KwotaWiersza(*q, cCena));
                    komorka(QString::number(cena), 3);
                    razem += cena;
                }
            }
            // A row that cannot be read ends the list where it is; one stopped at the wait window ends the report.
            if (q && q->Przerwany())
                dalej = false;
            if (!u6) {
                const int w = DodajWierszZestawienia(t);
                const int c = t->columns();
                TFormCreateWydruk::DodajTekst(Miejsce(t, w, c - 2), QStringLiteral("Razem"), 10, 3);
                TFormCreateWydruk::DodajTekst(Miejsce(t, w, c - 1), QString::number(razem), 10, 3);
                WygladTabeliZestawienia(t, c - 2);
            } else {
                WygladTabeliZestawienia(t, 0);
            }
            if (!dalej || z.ZakresStanowisk != kKazdeStanowisko)
                break;
            continue;
        }
        TADOQuery* q = nullptr;
        const Sekcja sekcja = OtworzSekcje(grupy, pomijalna, q);
        if (sekcja == Sekcja::Przerwana)
            break;
        if (sekcja == Sekcja::Pominieta)
            continue;
        NaglowekSekcji(forma, z, cosWydrukowano, filtr, stanowisko, nullptr);
        {
            auto* t = TabelaZestawienia(cialo, {{QStringLiteral("LP"), 35},
                                           {QStringLiteral("Nazwa pola"), 350},
                                           {QStringLiteral("Liczba wizyt"), 150},
                                           {QStringLiteral("Kwota"), 80}},
                                              WierszeSekcji(q));
            qint64 razem = 0, liczba = 0;
            int lp = 0;
            const int wierszy = WierszeSekcji(q);
            try {
                for (; q && !q->Eof(); q->Next()) {
                    if (lp % kWierszyNaKrok == 0 && !KrokPracy(double(lp) / std::max(wierszy, 1))) {
                        dalej = false;
                        break;
                    }
                    const QString pole = q->FieldByName(QStringLiteral("pole")).AsString();
                    const qint64 l = q->FieldByName(QStringLiteral("liczba")).AsInteger();
                    const qint64 c = q->FieldByName(QStringLiteral("Cena")).AsInteger();
                    const bool data = z.KodGrupowania > 3;
                    DodajWierszGrupy(t, ++lp, data ? TekstKluczaDaty(pole, z.KodGrupowania, false) : pole.trimmed(),
                                     data ? 3 : 6, l, c);
                    razem += c;
                    liczba += l;
                }
            } catch (const std::exception&) {
            }
            UsunNiewypelnione(t, lp);
            DodajRazemGrup(t, liczba, QString::number(razem));
        }
        if (q)
            q->Close();
        if (!dalej || z.ZakresStanowisk != kKazdeStanowisko)
            break;
    }
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

}  // namespace mir::statystyki
