// The printed procedures report: one table per procedure name with its patients, dates and prices.
#include "data/db/MirovelBazaModule.h"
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
#include <vector>

using mir::druk::Miejsce;

namespace mir::statystyki {

namespace {

struct WierszProcedury {
    QString data, pesel, nazwa, adres;
    int zlote = 0, grosze = 0;
};

void ZapiszGrupe(const Miejsce& cialo, const QString& nazwa, const std::vector<WierszProcedury>& wiersze)
{
    TFormCreateWydruk::DodajTekst(cialo, nazwa, 14, 2);
    auto* t = TabelaZestawienia(cialo, {{QStringLiteral("LP"), 25},
                                              {QStringLiteral("Data"), 70},
                                              {QStringLiteral("PESEL"), 130},
                                              {QStringLiteral("Nazwisko i imię"), 300},
                                              {QStringLiteral("Cena"), 90}},
                                      int(wiersze.size()));
    t->UstawWyrownanie(3);
    qint64 zlote = 0, grosze = 0;
    int lp = 0;
    for (const WierszProcedury& r : wiersze) {
        const int w = ++lp;
        TFormCreateWydruk::DodajTekst(Miejsce(t, w, 0), QString::number(lp), 10, 3);
        TFormCreateWydruk::DodajTekst(Miejsce(t, w, 1), r.data, 10, 3);
        TFormCreateWydruk::DodajTekst(Miejsce(t, w, 2), r.pesel, 10, 3);
        TFormCreateWydruk::DodajTekst(Miejsce(t, w, 3), r.nazwa, 10, 6);
        TFormCreateWydruk::DodajTekst(Miejsce(t, w, 3), r.adres, 10, 6);
        TFormCreateWydruk::DodajTekst(Miejsce(t, w, 4), FormatujKwote(r.zlote, r.grosze), 10, 3);
        zlote += r.zlote;
        grosze += r.grosze;
    }
    WygladTabeliZestawienia(t, 0);
    if (wiersze.size() > 1)
        TFormCreateWydruk::DodajTekst(cialo,
                                      QStringLiteral("Razem: ") + FormatujKwote(int(zlote + grosze / 100), int(grosze % 100)),
                                      10, 3);
}

}  // namespace

void PrzygotujZestawienieProcedur(TFormCreateWydruk& forma, const ZadanieZestawienia& z)
{
    forma.WyczyscDokument();
    forma.TytulZadaniaWydruku = QStringLiteral("Wydruk z programu Mirovel");
    QStringList jednostki;
    if (z.ZakresStanowisk == kKazdaJednostka && MirDM) {
        // A missing unit and an empty one are one part, "Brak": the report never writes to the database.
        ListaJednostekKierujacych(*MirDM, jednostki);
        jednostki.removeDuplicates();
    }
    forma.TytulDokumentu = z.Tytul;
    forma.DodajNaglowek(false, QString(), QString(), true);

    const Okres okres = OkresZadania(z, true);
    const int czesci = z.ZakresStanowisk == kKazdeStanowisko ? ListaStanowisk.Ilosc()
                       : z.ZakresStanowisk == kKazdaJednostka ? int(jednostki.size())
                                                              : 1;
    const bool pomijalna = z.ZakresStanowisk == kKazdeStanowisko || z.ZakresStanowisk == kKazdaJednostka;

    QTextCursor edycja(&forma.RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    bool cosWydrukowano = false;
    bool dalej = true;  // the user has not stopped the report at the wait window
    for (int i = 0; i < czesci; ++i) {
        std::optional<int> stanowisko;
        if (z.ZakresStanowisk >= 0)
            stanowisko = z.ZakresStanowisk;
        else if (z.ZakresStanowisk == kKazdeStanowisko)
            stanowisko = PodajIdStanowiska(ListaStanowisk, i);
        const QString* jednostka = z.ZakresStanowisk == kKazdaJednostka ? &jednostki.at(i) : nullptr;
        QVariantList p;
        const QString warunek = WarunekWizyt(z, okres, stanowisko, jednostka, p);
        // The names in the Polish order; names differing only in letter case are then kept apart (by their
        // bytes), so that each is one table with one total.
        const QString sql =
            QStringLiteral("select WIZYTY.DATAWIZYTY, KARTOTEKA.Nazwisko, KARTOTEKA.imie, KARTOTEKA.PESEL, "
                           "KARTOTEKA.kodpocztowy, KARTOTEKA.adres, KARTOTEKA.Ulica, KARTOTEKA.UlicaNumer, "
                           "procedury.nazwa_proc as nazwaProcedury, procedury.cena_proc, procedury.cena_proc_gr "
                           "from KARTOTEKA join WIZYTY on KARTOTEKA.IDKARTY = WIZYTY.IDKARTYWIZYTY join procedury on "
                           "WIZYTY.IDWIZYTY = procedury.ID_PROC_WIZYTA where ")
            + WarunekWierszyWMocy(RodzajWierszyWizyty::Procedury, QStringLiteral("procedury"))
            + QStringLiteral(" and ") + warunek
            + QStringLiteral(" order by procedury.nazwa_proc, procedury.nazwa_proc collate binary, WIZYTY.DATAWIZYTY, "
                             "KARTOTEKA.Nazwisko, KARTOTEKA.imie, KARTOTEKA.PESEL, procedury.id_procedury");
        TADOQuery* q = nullptr;
        const Sekcja sekcja = OtworzSekcje(sql, p, z.PominPuste && pomijalna, q);
        if (sekcja == Sekcja::Przerwana)
            break;
        if (sekcja == Sekcja::Pominieta)
            continue;
        NaglowekSekcji(forma, z, cosWydrukowano, stanowisko.has_value(), stanowisko.value_or(-1), jednostka, true);
        std::vector<WierszProcedury> grupa;
        QString nazwa;
        try {
            if (q) {
                // Every row in one read: page by page the sorted statement would be run again for each page.
                q->RecordCount();
                // The fields looked up once: by name for every row, the look-ups cost as much as the rows' texts.
                const auto pole = [q](const char* n) { return &q->FieldByName(QString::fromLatin1(n)); };
                TField *const fProcedura = pole("nazwaProcedury"), *const fNazwisko = pole("Nazwisko"),
                              *const fImie = pole("imie"), *const fPesel = pole("PESEL"),
                              *const fData = pole("DATAWIZYTY"), *const fZlote = pole("cena_proc"),
                              *const fGrosze = pole("cena_proc_gr"), *const fKod = pole("kodpocztowy"),
                              *const fMiasto = pole("adres"), *const fUlica = pole("Ulica"),
                              *const fNumer = pole("UlicaNumer");
                // A name's rows are written as one table when the name ends: a table grown a row at a time
                // over a whole database is laid out again at each row. The wait window turns as rows are read.
                for (int nr = 0; !q->Eof(); q->Next(), ++nr) {
                    if (nr % kWierszyNaKrok == 0 && !KrokPracy()) {
                        dalej = false;
                        break;
                    }
                    const QString n = fProcedura->AsString();
                    if (!grupa.empty() && n != nazwa) {
                        ZapiszGrupe(cialo, nazwa, grupa);
                        grupa.clear();
                    }
                    nazwa = n;
                    WierszProcedury r;
                    r.nazwa = fNazwisko->AsString() + QLatin1Char(' ') + fImie->AsString();
                    r.adres = TekstAdresu(fKod->AsString(), fMiasto->AsString(), fUlica->AsString(), fNumer->AsString());
                    r.pesel = fPesel->AsString();
                    r.data = TekstDniaListy(fData->AsDateTime());
                    // A negative price prints and adds as 0, as in the visits report.
                    r.zlote = std::max(fZlote->AsInteger(), 0);
                    r.grosze = std::max(fGrosze->AsInteger(), 0);
                    grupa.push_back(r);
                }
            }
        } catch (const std::exception&) {
            // A row that cannot be read ends the part where it is.
        }
        if (!grupa.empty() && dalej)
            ZapiszGrupe(cialo, nazwa, grupa);
        if (q)
            q->Close();
        if (!dalej || !pomijalna)
            break;
    }
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

}  // namespace mir::statystyki
