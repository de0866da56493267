// The printed reservations report: a list of the period's reservations or counts and prices per group.
#include "data/db/MirovelBazaModule.h"
#include "data/db/TADOQuery.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/stanowiska/Stanowiska.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "stats/ZestawieniaKit.h"

#include <QtCore/QLocale>
#include <QtGui/QTextCursor>

#include <exception>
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
    for (int poz = 0; poz < przebiegi; ++poz) {
        int stanowisko = -1;
        if (z.ZakresStanowisk >= 0)
            stanowisko = z.ZakresStanowisk;
        else if (z.ZakresStanowisk == kKazdeStanowisko)
            stanowisko = PodajIdStanowiska(ListaStanowisk, poz);

        QVariantList p;
        QString warunek = WarunekOkresu(QStringLiteral("Schedules.STARTTIME"), okres, p);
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
        const QString sql = lista
            ? QStringLiteral("select Schedules.STARTTIME, Schedules.SUBJECT, Schedules.NOTES, Schedules.ID_STANOWISKA, "
                             "Schedules.Cena, Schedules.REZ_I_MSC, KARTOTEKA.IDKARTY, KARTOTEKA.PESEL, KARTOTEKA.Nazwisko, "
                             "KARTOTEKA.imie, KARTOTEKA.Karta, KARTOTEKA.TELEFON, KARTOTEKA.email, KARTOTEKA.kodpocztowy, "
                             "KARTOTEKA.adres, KARTOTEKA.Ulica, KARTOTEKA.UlicaNumer from Schedules LEFT JOIN KARTOTEKA "
                             "ON Schedules.ID_PACJENTA = KARTOTEKA.IDKARTY where ")
                  + warunek + QStringLiteral(" order by Schedules.STARTTIME asc")
            : QStringLiteral("select ") + grupa + QStringLiteral(" as pole, count(*) as liczba, sum(Cena) as Cena "
                                                                  "from Schedules where ")
                  + warunek + QStringLiteral(" group by ") + grupa + QStringLiteral(" order by ") + grupa
                  + QStringLiteral(" asc");
        const bool filtr = z.ZakresStanowisk >= 0 || z.ZakresStanowisk == kKazdeStanowisko;
        TADOQuery* q = nullptr;
        if (!OtworzSekcje(sql, p, z.PominPuste && z.ZakresStanowisk == kKazdeStanowisko, q))
            continue;
        NaglowekSekcji(forma, z, cosWydrukowano, filtr, stanowisko, nullptr);
        if (lista) {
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
            auto* t = TabelaZestawienia(cialo, kol, WierszeSekcji(q));
            qint64 razem = 0;
            int lp = 0, wypelnione = 0;
            try {
                for (; q && !q->Eof(); wypelnione = lp, q->Next()) {
                    const int w = lp + 1;
                    int k = 0;
                    const auto komorka = [&](const QString& tekst, int akapit) {
                        TFormCreateWydruk::DodajTekst(Miejsce(t, w, k++), tekst, 10, akapit);
                    };
                    const QDateTime kiedy = q->FieldByName(QStringLiteral("STARTTIME")).AsDateTime();
                    komorka(QString::number(++lp), 3);
                    komorka(kiedy.toString(u6 ? QStringLiteral("dd-MM-yyyy") : QStringLiteral("dd-MM-yyyy hh:mm")), 3);
                    if (u6)
                        komorka(kiedy.toString(QStringLiteral("hh:mm")), 3);
                    if (pesel)
                        komorka(q->FieldByName(QStringLiteral("PESEL")).AsString(), 3);
                    // The name with the lines under it.
                    const Miejsce nazwa(t, w, k++);
                    if (q->FieldByName(QStringLiteral("IDKARTY")).IsNull()) {
                        TFormCreateWydruk::DodajTekst(nazwa, q->FieldByName(QStringLiteral("SUBJECT")).AsString(), 10, 6);
                    } else {
                        TFormCreateWydruk::DodajTekst(nazwa,
                                                      q->FieldByName(QStringLiteral("Nazwisko")).AsString() + QLatin1Char(' ')
                                                          + q->FieldByName(QStringLiteral("imie")).AsString(),
                                                      10, 6);
                        if (z.Uklad == 1 || z.Uklad == 4 || u6)
                            TFormCreateWydruk::DodajTekst(nazwa, AdresPacjenta(*MirDM, *q, true, true), 10, 6);
                        if (z.NrKarty)
                            TFormCreateWydruk::DodajTekst(
                                nazwa, QStringLiteral("Nr karty: ") + q->FieldByName(QStringLiteral("Karta")).AsString(), 10, 6);
                        if (z.JednostkaKierujaca)
                            TFormCreateWydruk::DodajTekst(
                                nazwa, QStringLiteral("Jed. kier.: ") + q->FieldByName(QStringLiteral("REZ_I_MSC")).AsString(),
                                10, 6);
                        if (z.Uklad == 2 || z.Uklad == 5) {
                            QString kontakt;
                            const QString tel = q->FieldByName(QStringLiteral("TELEFON")).AsString();
                            const QString mail = q->FieldByName(QStringLiteral("email")).AsString();
                            if (!tel.isEmpty())
                                kontakt += QStringLiteral("tel: ") + tel;
                            if (!mail.isEmpty())
                                kontakt += QStringLiteral(" e-mail: ") + mail;
                            kontakt = kontakt.trimmed();
                            if (!kontakt.isEmpty())
                                TFormCreateWydruk::DodajTekst(nazwa, kontakt, 10, 6);
                        }
                    }
                    const int idSt = q->FieldByName(QStringLiteral("ID_STANOWISKA")).AsInteger();
                    const QString lekarz = ListaStanowisk.NazwaLekarza(idSt, false).trimmed();
                    const Miejsce usluga(t, w, k++);
                    TFormCreateWydruk::DodajLinie(usluga, q->FieldByName(QStringLiteral("NOTES")).AsString().trimmed(), 10, 6, 6);
                    if (!filtr && !lekarz.isEmpty() && !u6)
                        TFormCreateWydruk::DodajTekst(usluga, lekarz, 10, 6);
                    if (u6) {
                        komorka(lekarz, 6);
                    } else {
                        const int cena = q->FieldByName(QStringLiteral("Cena")).AsInteger();
                        komorka(QString::number(cena), 3);
                        razem += cena;
                    }
                }
            } catch (const std::exception&) {
                // A row that cannot be read ends the list where it is.
            }
            UsunNiewypelnione(t, wypelnione);
            if (!u6) {
                const int w = DodajWierszZestawienia(t);
                const int c = t->columns();
                TFormCreateWydruk::DodajTekst(Miejsce(t, w, c - 2), QStringLiteral("Razem"), 10, 3);
                TFormCreateWydruk::DodajTekst(Miejsce(t, w, c - 1), QString::number(razem), 10, 3);
                WygladTabeliZestawienia(t, c - 2);
            } else {
                WygladTabeliZestawienia(t, 0);
            }
        } else {
            auto* t = TabelaZestawienia(cialo, {{QStringLiteral("LP"), 35},
                                           {QStringLiteral("Nazwa pola"), 350},
                                           {QStringLiteral("Liczba wizyt"), 150},
                                           {QStringLiteral("Kwota"), 80}},
                                              WierszeSekcji(q));
            qint64 razem = 0, liczba = 0;
            int lp = 0;
            try {
                for (; q && !q->Eof(); q->Next()) {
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
        if (z.ZakresStanowisk != kKazdeStanowisko)
            break;
    }
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

}  // namespace mir::statystyki
