// The printed procedures report: one table per procedure name with its patients, dates and prices.
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/db/OdczytObok.h"
#include "data/db/PrzegladZapytania.h"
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
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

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

// A price as a cursor reads it (an int, a stored real rounded); a negative one prints and adds as 0, as
// in the visits report.
int Cena(const PrzegladZapytania& q, int k) { return std::max(int(KwotaWiersza(q, k)), 0); }

// One row of a part's select, as the tables take it.
struct WierszCzesci {
    QString procedura;
    WierszProcedury r;
};

// The columns of a part's select, looked up once: by name for every row, the look-ups cost as much as the texts.
struct KolumnyCzesci {
    explicit KolumnyCzesci(const PrzegladZapytania& q)
        : procedura(q.Kolumna(QStringLiteral("nazwaProcedury"))), nazwisko(q.Kolumna(QStringLiteral("Nazwisko"))),
          imie(q.Kolumna(QStringLiteral("imie"))), pesel(q.Kolumna(QStringLiteral("PESEL"))),
          data(q.Kolumna(QStringLiteral("DATAWIZYTY"))), zlote(q.Kolumna(QStringLiteral("cena_proc"))),
          grosze(q.Kolumna(QStringLiteral("cena_proc_gr"))), kod(q.Kolumna(QStringLiteral("kodpocztowy"))),
          miasto(q.Kolumna(QStringLiteral("adres"))), ulica(q.Kolumna(QStringLiteral("Ulica"))),
          numer(q.Kolumna(QStringLiteral("UlicaNumer")))
    {
    }
    void Czytaj(const PrzegladZapytania& q, WierszCzesci& w) const
    {
        w.procedura = q.Tekst(procedura);
        WierszProcedury& r = w.r;
        r.nazwa = q.Tekst(nazwisko) + QLatin1Char(' ') + q.Tekst(imie);
        r.adres = TekstAdresu(q.Tekst(kod), q.Tekst(miasto), q.Tekst(ulica), q.Tekst(numer));
        r.pesel = q.Tekst(pesel);
        QDateTime d = q.DataCzas(data);
        // The day forms people type, read as the cursor reads them.
        if (!d.isValid() && !q.Pusta(data))
            d = TekstNaDataCzas(q.Tekst(data));
        r.data = TekstDniaListy(d);
        r.zlote = Cena(q, zlote);
        r.grosze = Cena(q, grosze);
    }
    int procedura, nazwisko, imie, pesel, data, zlote, grosze, kod, miasto, ulica, numer;
};

// A part's rows in the report's order, one at a time, read on a second connection beside this thread (OdczytObok):
// the tables take each row as it comes while SQLite goes on, and while SQLite sorts a name's rows or a whole part's
// (seconds over a whole database) this thread turns the wait window, whose "Przerwij" interrupts the statement there.
// The reader keeps at most twice kNaprzod rows ahead of the tables. Inside a transaction, which the second
// connection would not see, and when the second connection cannot run the statement, the rows are read here.
class WierszeCzesci {
public:
    WierszeCzesci(DbConnection& glowne, const QString& sql, const QVariantList& p) : glowne_(glowne), sql_(sql), p_(p)
    {
        if (glowne.InTransaction())
            return;
        obok_ = std::make_unique<OdczytObok>(
            &glowne,
            [this](DbConnection& drugie) {
                PrzegladZapytania q(drugie, sql_, p_);
                if (!q.Ok())
                    return false;
                {
                    const std::lock_guard<std::mutex> l(stan_);
                    rozpoczete_ = true;
                }
                const KolumnyCzesci k(q);
                // Handed over a batch at a time: a row at a time, the two threads would wake each other for each.
                std::vector<WierszCzesci> paczka;
                const auto oddaj = [&] {
                    std::unique_lock<std::mutex> l(stan_);
                    dlaCzytelnika_.wait(l, [this] { return stop_ || kolejka_.size() < kNaprzod; });
                    if (stop_)
                        return false;
                    std::move(paczka.begin(), paczka.end(), std::back_inserter(kolejka_));
                    paczka.clear();
                    dlaTabel_.notify_one();
                    return true;
                };
                while (q.Nastepny()) {
                    paczka.emplace_back();
                    k.Czytaj(q, paczka.back());
                    // While the tables wait for rows, each goes at once.
                    if ((paczka.size() >= kPaczka || czekaja_) && !oddaj())
                        return false;
                }
                return (paczka.empty() || oddaj()) && q.Ok();
            },
            [this] {
                const std::lock_guard<std::mutex> l(stan_);
                koniec_ = true;
                dlaTabel_.notify_one();
            });
        if (!obok_->Uruchomiony())
            obok_.reset();
    }
    ~WierszeCzesci() { Zatrzymaj(); }

    /// The next row into `w`; false after the last, when a row could not be read, or once the user stopped the
    /// report at the wait window (Przerwano).
    bool Nastepny(WierszCzesci& w)
    {
        if (!obok_)
            return Tutaj(w);
        for (;;) {
            if (nastepny_ < wziete_.size()) {
                w = std::move(wziete_[nastepny_++]);
                return true;
            }
            {
                std::unique_lock<std::mutex> l(stan_);
                czekaja_ = true;
                dlaTabel_.wait_for(l, std::chrono::milliseconds(kTuraMs), [this] { return !kolejka_.empty() || koniec_; });
                czekaja_ = false;
                if (!kolejka_.empty()) {
                    // Every row read so far at once; the reader goes on into an empty store.
                    wziete_.clear();
                    nastepny_ = 0;
                    kolejka_.swap(wziete_);
                    dlaCzytelnika_.notify_one();
                    continue;
                }
                if (koniec_) {
                    // The statement did not run there: it runs here, from its first row.
                    if (!rozpoczete_ && !stop_) {
                        l.unlock();
                        Zatrzymaj();
                        return Tutaj(w);
                    }
                    return false;
                }
            }
            if (!KrokPracy()) {
                przerwano_ = true;
                Zatrzymaj();
                return false;
            }
        }
    }
    bool Przerwano() const { return przerwano_; }

private:
    // Enough for the reader to sort the next name's rows while the tables take the last ones of a name (a few tens
    // of MB at most); with a few thousand the two threads took turns at each name, and the report half as long again.
    static constexpr size_t kNaprzod = 32768;
    static constexpr size_t kPaczka = 256;
    static constexpr int kTuraMs = 50;

    bool Tutaj(WierszCzesci& w)
    {
        if (!tutaj_) {
            tutaj_.emplace(glowne_, sql_, p_);
            kolumny_.emplace(*tutaj_);
        }
        if (!tutaj_->Nastepny())
            return false;
        kolumny_->Czytaj(*tutaj_, w);
        return true;
    }
    // Ends the reader, the statement interrupted where it is.
    void Zatrzymaj()
    {
        if (!obok_)
            return;
        std::unique_lock<std::mutex> l(stan_);
        stop_ = true;
        dlaCzytelnika_.notify_one();
        // An interrupt that comes before the statement's step is forgotten by it: given again until the reader ends.
        while (!koniec_) {
            l.unlock();
            obok_->Przerwij();
            l.lock();
            dlaTabel_.wait_for(l, std::chrono::milliseconds(20), [this] { return koniec_; });
        }
        l.unlock();
        obok_.reset();
    }

    DbConnection& glowne_;
    const QString sql_;
    const QVariantList p_;
    std::unique_ptr<OdczytObok> obok_;
    std::mutex stan_;
    std::condition_variable dlaTabel_, dlaCzytelnika_;
    std::vector<WierszCzesci> kolejka_;
    std::vector<WierszCzesci> wziete_;  // taken from kolejka_, this thread's alone
    size_t nastepny_ = 0;               // the next of them
    bool rozpoczete_ = false, koniec_ = false, stop_ = false;
    std::atomic<bool> czekaja_{false};  // this thread waits for the reader's rows
    bool przerwano_ = false;
    std::optional<PrzegladZapytania> tutaj_;
    std::optional<KolumnyCzesci> kolumny_;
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
        // Every part's rows are read beside this thread and go into the tables as they come (WierszeCzesci).
        // Over many years, with neither a patient nor a referring unit to pick the visits by, they come in the
        // order of the procedures' names index (UtworzIndeksyProgramu), only each name's rows sorted by date and
        // patient: the whole sorted at once gave its first row only once every row of the part was read and held.
        // Each procedure's visit is then looked up and its period checked ("+" keeps the planner off the date
        // index). A station's part, a fifth of the database or so, is told apart before any visit is looked up:
        // its visits of the period are listed once from a visits' index alone, and the names index's entries
        // of the other stations' visits are passed over by that list ("+" keeps the planner from reading the
        // procedures by the list and sorting them). Looking up every procedure's visit, each station's part took
        // twice as long as all of them sorted. A shorter period's, a patient's or a unit's visits are fewer: they
        // are picked by their index and SQLite sorts them whole before the first row.
        const bool wgNazw = OkresWieloletni(z) && z.IdPacjenta == -1 && !jednostka;
        QVariantList p;
        QString warunek;
        if (wgNazw && stanowisko)
            warunek = QStringLiteral("+procedury.ID_PROC_WIZYTA in (select WIZYTY.IDWIZYTY from WIZYTY where ")
                      + WarunekWizyt(z, okres, stanowisko, jednostka, p, QStringLiteral("WIZYTY.DATAWIZYTY"))
                      + QLatin1Char(')');
        else
            warunek = WarunekWizyt(z, okres, stanowisko, jednostka, p,
                                   wgNazw ? QStringLiteral("+WIZYTY.DATAWIZYTY") : QStringLiteral("WIZYTY.DATAWIZYTY"));
        TabeleProcedur tabele(cialo);
        std::optional<WierszeCzesci> wiersze;
        WierszCzesci w;
        bool wiersz = false;
        if (MirDM) {
            wiersze.emplace(MirDM->ADOBazaMirovel, ZapytanieCzesci(warunek), p);
            wiersz = wiersze->Nastepny(w);
            if (wiersze->Przerwano()) {
                dalej = false;
                break;
            }
        }
        if (!wiersz && z.PominPuste && pomijalna)
            continue;
        NaglowekSekcji(forma, z, cosWydrukowano, stanowisko.has_value(), stanowisko.value_or(-1), jednostka, true);
        // A row that cannot be read ends the part where it is.
        for (int nr = 0; wiersz; wiersz = wiersze->Nastepny(w), ++nr) {
            if (nr % kWierszyNaKrok == 0 && !KrokPracy()) {
                dalej = false;
                break;
            }
            tabele.Dodaj(w.procedura, w.r);
        }
        if (wiersze && wiersze->Przerwano())
            dalej = false;
        if (dalej)
            tabele.Zakoncz();
        if (!dalej || !pomijalna)
            break;
    }
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

}  // namespace mir::statystyki
