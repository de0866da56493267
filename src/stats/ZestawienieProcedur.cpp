// The printed procedures report: one table per procedure name with its patients, dates and prices.
#include "data/db/MirovelBazaModule.h"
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

namespace {

// One procedure name's table, its rows added as they are read: over a whole database a name has tens of
// thousands of rows, the first of which are in the preview before the last is read.
class Grupa {
public:
    Grupa(const Miejsce& cialo, const QString& nazwa) : cialo_(cialo)
    {
        TFormCreateWydruk::DodajTekst(cialo, nazwa, 14, 2);
        t_ = TabelaZestawienia(cialo, {{QStringLiteral("LP"), 25},
                                       {QStringLiteral("Data"), 70},
                                       {QStringLiteral("PESEL"), 130},
                                       {QStringLiteral("Nazwisko i imię"), 300},
                                       {QStringLiteral("Cena"), 90}});
        t_->UstawWyrownanie(3);
    }
    void Wiersz(const QString& data, const QString& pesel, const QString& nazwa, const QString& adres, int zl, int gr)
    {
        const int w = DodajWierszZestawienia(t_);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 0), QString::number(++lp_), 10, 3);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 1), data, 10, 3);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 2), pesel, 10, 3);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 3), nazwa, 10, 6);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 3), adres, 10, 6);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 4), FormatujKwote(zl, gr), 10, 3);
        zlote_ += zl;
        grosze_ += gr;
    }
    void Zakoncz()
    {
        WygladTabeliZestawienia(t_, 0);
        if (lp_ > 1)
            TFormCreateWydruk::DodajTekst(
                cialo_, QStringLiteral("Razem: ") + FormatujKwote(int(zlote_ + grosze_ / 100), int(grosze_ % 100)), 10, 3);
    }

private:
    Miejsce cialo_;
    mir::druk::TabelaRaportu* t_ = nullptr;
    qint64 zlote_ = 0, grosze_ = 0;
    int lp_ = 0;
};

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
        // Read row by row as the tables grow; the user may stop a report of years at the wait window.
        std::optional<PrzegladZapytania> q;
        bool wiersz = false;
        if (MirDM) {
            q.emplace(MirDM->ADOBazaMirovel, sql, p);
            wiersz = q->Nastepny();
        }
        if (!wiersz && z.PominPuste && pomijalna)
            continue;
        NaglowekSekcji(forma, z, cosWydrukowano, stanowisko.has_value(), stanowisko.value_or(-1), jednostka, true);
        std::optional<Grupa> grupa;
        QString nazwa;
        // The columns looked up once: by name for every row, the look-ups cost as much as the rows' texts.
        const auto kolumna = [&q](const char* n) { return q ? q->Kolumna(QString::fromLatin1(n)) : -1; };
        const int cProcedura = kolumna("nazwaProcedury"), cNazwisko = kolumna("Nazwisko"), cImie = kolumna("imie"),
                  cPesel = kolumna("PESEL"), cData = kolumna("DATAWIZYTY"), cZlote = kolumna("cena_proc"),
                  cGrosze = kolumna("cena_proc_gr"), cKod = kolumna("kodpocztowy"), cMiasto = kolumna("adres"),
                  cUlica = kolumna("Ulica"), cNumer = kolumna("UlicaNumer");
        for (int n = 0; wiersz; wiersz = q->Nastepny(), ++n) {
            // The rows come in the order of the names, not of a measure of the whole.
            if (n % kWierszyNaKrok == 0 && !KrokPracy()) {
                dalej = false;
                break;
            }
            const QString procedura = q->Tekst(cProcedura);
            if (!grupa || procedura != nazwa) {
                if (grupa)
                    grupa->Zakoncz();
                grupa.emplace(cialo, procedura);
                nazwa = procedura;
            }
            // A negative price prints and adds as 0, as in the visits report.
            grupa->Wiersz(TekstDniaListy(q->DataCzas(cData)), q->Tekst(cPesel),
                          q->Tekst(cNazwisko) + QLatin1Char(' ') + q->Tekst(cImie),
                          TekstAdresu(q->Tekst(cKod), q->Tekst(cMiasto), q->Tekst(cUlica), q->Tekst(cNumer)),
                          int(std::max<qint64>(KwotaWiersza(*q, cZlote), 0)),
                          int(std::max<qint64>(KwotaWiersza(*q, cGrosze), 0)));
        }
        // A row that cannot be read ends the part where it is.
        if (grupa)
            grupa->Zakoncz();
        if (!dalej)
            break;
        if (!pomijalna)
            break;
    }
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

}  // namespace mir::statystyki
