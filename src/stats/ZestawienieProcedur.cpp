// The printed procedures report: one table per procedure name with its patients, dates and prices.
#include "data/db/MirovelBazaModule.h"
#include "data/db/PrzegladZapytania.h"
#include "data/db/TADOQuery.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/DataCzas.h"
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

struct WierszProcedury {
    QString data, pesel, nazwa, adres;
    int zlote = 0, grosze = 0;
};

// A part's tables written as its rows come, in the report's order: for each procedure name its heading and table,
// the table's rows added one at a time (a name over a whole database has its first rows in the preview long
// before its last is read), its look and its total once the next name comes or the rows end.
class TabeleProcedur {
public:
    explicit TabeleProcedur(const Miejsce& cialo) : cialo_(cialo) {}
    void Dodaj(const QString& procedura, const WierszProcedury& r)
    {
        // Names differing only in letter case are tables of their own.
        if (!t_ || procedura != nazwa_) {
            Zakoncz();
            nazwa_ = procedura;
            TFormCreateWydruk::DodajTekst(cialo_, nazwa_, 14, 2);
            t_ = TabelaZestawienia(cialo_, {{QStringLiteral("LP"), 25},
                                            {QStringLiteral("Data"), 70},
                                            {QStringLiteral("PESEL"), 130},
                                            {QStringLiteral("Nazwisko i imię"), 300},
                                            {QStringLiteral("Cena"), 90}});
            t_->UstawWyrownanie(3);
        }
        const int w = DodajWierszZestawienia(t_);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 0), QString::number(w), 10, 3);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 1), r.data, 10, 3);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 2), r.pesel, 10, 3);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 3), r.nazwa, 10, 6);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 3), r.adres, 10, 6);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 4), FormatujKwote(r.zlote, r.grosze), 10, 3);
        zlote_ += r.zlote;
        grosze_ += r.grosze;
    }
    /// Ends the table being written, if any.
    void Zakoncz()
    {
        if (!t_)
            return;
        WygladTabeliZestawienia(t_, 0);
        if (t_->rows() > 2)
            TFormCreateWydruk::DodajTekst(
                cialo_, QStringLiteral("Razem: ") + FormatujKwote(int(zlote_ + grosze_ / 100), int(grosze_ % 100)), 10, 3);
        t_ = nullptr;
        zlote_ = grosze_ = 0;
    }

private:
    Miejsce cialo_;
    mir::druk::TabelaRaportu* t_ = nullptr;
    QString nazwa_;
    qint64 zlote_ = 0, grosze_ = 0;
};

// The part's select: its rows in the report's order.
QString ZapytanieCzesci(const QString& warunek)
{
    // The names in the Polish order; names differing only in letter case are then kept apart (by their bytes),
    // so that each is one table with one total.
    return QStringLiteral("select WIZYTY.DATAWIZYTY, KARTOTEKA.Nazwisko, KARTOTEKA.imie, KARTOTEKA.PESEL, "
                          "KARTOTEKA.kodpocztowy, KARTOTEKA.adres, KARTOTEKA.Ulica, KARTOTEKA.UlicaNumer, "
                          "procedury.nazwa_proc as nazwaProcedury, procedury.cena_proc, procedury.cena_proc_gr "
                          "from KARTOTEKA join WIZYTY on KARTOTEKA.IDKARTY = WIZYTY.IDKARTYWIZYTY join procedury on "
                          "WIZYTY.IDWIZYTY = procedury.ID_PROC_WIZYTA where ")
           + WarunekWierszyWMocy(RodzajWierszyWizyty::Procedury, QStringLiteral("procedury"))
           + QStringLiteral(" and ") + warunek
           + QStringLiteral(" order by procedury.nazwa_proc, procedury.nazwa_proc collate binary, WIZYTY.DATAWIZYTY, "
                            "KARTOTEKA.Nazwisko, KARTOTEKA.imie, KARTOTEKA.PESEL, procedury.id_procedury");
}

// A price as the part's cursor read it (an int, a stored real rounded); a negative one prints and adds as 0, as
// in the visits report.
int Cena(const PrzegladZapytania& q, int k) { return std::max(int(KwotaWiersza(q, k)), 0); }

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
        // Over many years, with neither a patient nor a referring unit to pick the visits by, the rows are read
        // one at a time as they go into the tables, in the order of the procedures' names index
        // (UtworzIndeksyProgramu), each name's rows alone sorted by date and patient: the whole sorted at once
        // gave its first row only once every row of the database was read and held. The period is then checked
        // visit by visit ("+" keeps the planner off the date index). A shorter period, a patient's or a unit's
        // visits are few: they are picked by their index and sorted whole, beside the wait window (OtworzSekcje).
        const bool wgNazw = OkresWieloletni(z) && z.IdPacjenta == -1 && !jednostka;
        QVariantList p;
        const QString warunek = WarunekWizyt(z, okres, stanowisko, jednostka, p,
                                             wgNazw ? QStringLiteral("+WIZYTY.DATAWIZYTY") : QStringLiteral("WIZYTY.DATAWIZYTY"));
        const QString sql = ZapytanieCzesci(warunek);
        TabeleProcedur tabele(cialo);
        if (wgNazw) {
            std::optional<PrzegladZapytania> q;
            bool wiersz = false;
            if (MirDM) {
                q.emplace(MirDM->ADOBazaMirovel, sql, p);
                wiersz = q->Nastepny();
            }
            if (!wiersz && z.PominPuste && pomijalna)
                continue;
            NaglowekSekcji(forma, z, cosWydrukowano, stanowisko.has_value(), stanowisko.value_or(-1), jednostka, true);
            // The columns looked up once: by name for every row, the look-ups cost as much as the rows' texts.
            const auto kolumna = [&q](const char* n) { return q ? q->Kolumna(QString::fromLatin1(n)) : -1; };
            const int cProcedura = kolumna("nazwaProcedury"), cNazwisko = kolumna("Nazwisko"), cImie = kolumna("imie"),
                      cPesel = kolumna("PESEL"), cData = kolumna("DATAWIZYTY"), cZlote = kolumna("cena_proc"),
                      cGrosze = kolumna("cena_proc_gr"), cKod = kolumna("kodpocztowy"), cMiasto = kolumna("adres"),
                      cUlica = kolumna("Ulica"), cNumer = kolumna("UlicaNumer");
            // A row that cannot be read ends the part where it is.
            for (int nr = 0; wiersz; wiersz = q->Nastepny(), ++nr) {
                if (nr % kWierszyNaKrok == 0 && !KrokPracy()) {
                    dalej = false;
                    break;
                }
                WierszProcedury r;
                r.nazwa = q->Tekst(cNazwisko) + QLatin1Char(' ') + q->Tekst(cImie);
                r.adres = TekstAdresu(q->Tekst(cKod), q->Tekst(cMiasto), q->Tekst(cUlica), q->Tekst(cNumer));
                r.pesel = q->Tekst(cPesel);
                QDateTime data = q->DataCzas(cData);
                // The day forms people type, read as the cursor reads them.
                if (!data.isValid() && !q->Pusta(cData))
                    data = TekstNaDataCzas(q->Tekst(cData));
                r.data = TekstDniaListy(data);
                r.zlote = Cena(*q, cZlote);
                r.grosze = Cena(*q, cGrosze);
                tabele.Dodaj(q->Tekst(cProcedura), r);
            }
        } else {
            TADOQuery* q = nullptr;
            const Sekcja sekcja = OtworzSekcje(sql, p, z.PominPuste && pomijalna, q);
            if (sekcja == Sekcja::Przerwana)
                break;
            if (sekcja == Sekcja::Pominieta)
                continue;
            NaglowekSekcji(forma, z, cosWydrukowano, stanowisko.has_value(), stanowisko.value_or(-1), jednostka, true);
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
                    for (int nr = 0; !q->Eof(); q->Next(), ++nr) {
                        if (nr % kWierszyNaKrok == 0 && !KrokPracy()) {
                            dalej = false;
                            break;
                        }
                        WierszProcedury r;
                        r.nazwa = fNazwisko->AsString() + QLatin1Char(' ') + fImie->AsString();
                        r.adres = TekstAdresu(fKod->AsString(), fMiasto->AsString(), fUlica->AsString(), fNumer->AsString());
                        r.pesel = fPesel->AsString();
                        r.data = TekstDniaListy(fData->AsDateTime());
                        // A negative price prints and adds as 0, as in the visits report.
                        r.zlote = std::max(fZlote->AsInteger(), 0);
                        r.grosze = std::max(fGrosze->AsInteger(), 0);
                        tabele.Dodaj(fProcedura->AsString(), r);
                    }
                }
            } catch (const std::exception&) {
                // A row that cannot be read ends the part where it is.
            }
            if (q)
                q->Close();
        }
        if (dalej)
            tabele.Zakoncz();
        if (!dalej || !pomijalna)
            break;
    }
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

}  // namespace mir::statystyki
