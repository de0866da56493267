// The treatment summary per patient and ICD-10 code, printed or as CSV lines.
#include "data/db/MirovelBazaModule.h"
#include "data/db/OdczytObok.h"
#include "data/db/PrzegladZapytania.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/DataCzas.h"
#include "data/util/RaportWizytItem.h"
#include "data/util/TekstRozdzielany.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "stats/EksportyCSV.h"
#include "stats/ZestawieniaKit.h"

#include <QtCore/QHash>
#include <QtGui/QTextCursor>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

using mir::druk::Miejsce;

namespace mir::statystyki {

namespace {

int PelneMiesiace(double a, double b) { return int(std::floor(std::fabs(a - b) / 30.4375)); }

// Today's day number is made once for a whole list.
class CzasLeczeniaNa {
public:
    explicit CzasLeczeniaNa(const QDate& dzisiaj) : dzis_(DataCzasNaDzien(DataCzasScienny(dzisiaj))) {}
    CzasLeczenia operator()(const RaportWizytItem& w) const
    {
        const double pierwsza = DataCzasNaDzien(w.pierwsza), ostatnia = DataCzasNaDzien(w.ostatnia);
        CzasLeczenia c;
        c.Zakonczone = PelneMiesiace(ostatnia, dzis_) > 6;
        c.Miesiace = c.Zakonczone ? PelneMiesiace(pierwsza, ostatnia) : PelneMiesiace(pierwsza, dzis_);
        return c;
    }

private:
    double dzis_;
};

// A list's days and small numbers repeat: each text is made once and its cells share it.
class TekstyKomorek {
public:
    const QString& Dzien(const QDateTime& d)
    {
        if (!d.isValid())
            return brak_;
        const qint64 dzien = d.date().toJulianDay();
        Dzien_& w = dni_[size_t(dzien) % dni_.size()];
        if (w.tekst.isNull() || w.dzien != dzien) {
            w.dzien = dzien;
            w.tekst = TekstDniaListy(d);
        }
        return w.tekst;
    }
    const QString& Liczba(int n)
    {
        if (n < 0 || n >= int(liczby_.size()))
            return inna_ = QString::number(n);
        QString& t = liczby_[size_t(n)];
        if (t.isNull())
            t = QString::number(n);
        return t;
    }

private:
    struct Dzien_ {
        qint64 dzien = 0;
        QString tekst;
    };
    std::vector<Dzien_> dni_ = std::vector<Dzien_>(8192);
    std::vector<QString> liczby_ = std::vector<QString>(1024);
    QString inna_;
    const QString brak_;
};

// The station texts, each looked up once: a copy of a station record per row would cost more than the row.
class TekstyStanowisk {
public:
    struct Wpis {
        QString tekst;
        QString komorka;  // the CSV cell: a station's name as a stored text, else the id as a number of ours
    };
    const Wpis& Tekst(int id)
    {
        auto it = teksty_.constFind(id);
        if (it == teksty_.constEnd()) {
            Wpis w{StanowiskoWiersza(id), {}};
            w.komorka = ListaStanowisk.CzyIstnieje(id) ? LiniaCSV::KomorkaTekstu(w.tekst) : w.tekst;
            it = teksty_.insert(id, w);
        }
        return it.value();
    }

private:
    QHash<int, Wpis> teksty_;
};

struct ZakresWierszy {
    const RaportWizytItem* od;
    const RaportWizytItem* za;
    const RaportWizytItem* begin() const { return od; }
    const RaportWizytItem* end() const { return za; }
};
ZakresWierszy Wiersze(const RaportWizytItem* wiersze, size_t ile) { return {wiersze, wiersze + ile}; }

void DodajDzien(LiniaCSV& l, const QDateTime& d)
{
    char t[10];
    if (ZnakiDniaListy(d, t))
        l.Wartosc(QLatin1String(t, 10));
    else
        l.Wartosc(TekstDniaListy(d));
}

}  // namespace

QString StanowiskoWiersza(int idStanowiska)
{
    const auto st = ListaStanowisk.Znajdz(idStanowiska);
    return st ? st->NAZWA_LEKARZA : QString::number(idStanowiska);
}

CzasLeczenia CzasLeczeniaWiersza(const RaportWizytItem& w, const QDate& dzisiaj) { return CzasLeczeniaNa(dzisiaj)(w); }

namespace {

struct ZapytanieCzasu {
    QString sql;
    QVariantList parametry;
};

// Made on the caller's thread: the request's conditions may read the program's lists.
ZapytanieCzasu ZapytanieCzasuLeczenia(const ZadanieZestawienia& z)
{
    ZapytanieCzasu w;
    const QString warunek = WarunekWizyt(z, OkresZadania(z, true),
                                         z.ZakresStanowisk >= 0 ? std::optional<int>(z.ZakresStanowisk) : std::nullopt,
                                         nullptr, w.parametry, QStringLiteral("+WIZYTY.DATAWIZYTY"));
    // Each visit once: the codes are the visit's own text, so nothing of its procedures is needed. The visits
    // come from the index of patient and date (UtworzIndeksyProgramu), which holds every column read here:
    // a period of years would otherwise fetch each wide visit row by itself.
    w.sql = QStringLiteral("select WIZYTY.idstanowisko, WIZYTY.IDKARTYWIZYTY, WIZYTY.DATAWIZYTY, "
                           "WIZYTY.rozpoznanie, KARTOTEKA.Nazwisko, KARTOTEKA.imie, KARTOTEKA.PESEL, "
                           "KARTOTEKA.NOTATKI, KARTOTEKA.TELEFON from KARTOTEKA join WIZYTY on "
                           "KARTOTEKA.IDKARTY = WIZYTY.IDKARTYWIZYTY where coalesce(WIZYTY.rozpoznanie, '') <> '' and ")
            + warunek + QStringLiteral(" order by WIZYTY.IDKARTYWIZYTY, WIZYTY.DATAWIZYTY");
    return w;
}

bool Zbierz(DbConnection& db, const ZapytanieCzasu& zapytanie, const std::function<bool(RaportWizytLista&)>& pacjenta)
{
    PrzegladZapytania q(db, zapytanie.sql, zapytanie.parametry);
    const int kSt = q.Kolumna(QStringLiteral("idstanowisko")), kPac = q.Kolumna(QStringLiteral("IDKARTYWIZYTY")),
              kData = q.Kolumna(QStringLiteral("DATAWIZYTY")), kRoz = q.Kolumna(QStringLiteral("rozpoznanie")),
              kNazw = q.Kolumna(QStringLiteral("Nazwisko")), kImie = q.Kolumna(QStringLiteral("imie")),
              kPesel = q.Kolumna(QStringLiteral("PESEL")), kNot = q.Kolumna(QStringLiteral("NOTATKI")),
              kTel = q.Kolumna(QStringLiteral("TELEFON"));
    // The rows come patient by patient, and a row is one patient's: each patient's rows are gathered in a
    // list of their own (a list of every row would index millions of rows) and handed on when the next
    // patient starts. The patient's texts are made once and shared by all their rows.
    RaportWizytLista wiersze;
    qint64 pacjent = -1;
    bool pierwszy = true;
    QString nazwa, pesel, opis, telefon;
    // Most visits repeat a diagnosis text seen before: each text is split once, and its codes are shared.
    QHash<QByteArray, QStringList> kody;
    while (q.Nastepny()) {
        const qint64 id = q.Liczba(kPac);
        if (pierwszy || id != pacjent) {
            if (wiersze.Ilosc() > 0 && !pacjenta(wiersze))
                return false;
            wiersze.Wyczysc();
            pierwszy = false;
            pacjent = id;
            nazwa = q.Tekst(kNazw) + QLatin1Char(' ') + q.Tekst(kImie);
            pesel = q.Tekst(kPesel);
            opis = NotatkiPacjenta(q.Tekst(kNot));
            telefon = q.Tekst(kTel);
        }
        const QDateTime data = q.DataCzas(kData);
        const int st = int(q.Liczba(kSt));
        // Looked up by the stored bytes: a text seen before is not decoded again.
        const QByteArray rozpoznanie = q.Bajty(kRoz);
        auto it = kody.constFind(rozpoznanie);
        if (it == kody.constEnd())
            it = kody.insert(QByteArray(rozpoznanie.constData(), rozpoznanie.size()),
                             KodyRozpoznania(QString::fromUtf8(rozpoznanie)));
        for (const QString& kod : it.value())
            DodajWizyteDoRaportu(wiersze, st, qint32(id), data, kod, nazwa, pesel, opis, telefon);
    }
    if (!q.Ok())
        return false;
    return wiersze.Ilosc() == 0 || pacjenta(wiersze);
}

// Whole patients' rows in the summary's order, handed from the reading thread to the caller's.
using PartiaWierszy = std::vector<RaportWizytItem>;

class KolejkaPartii {
public:
    static constexpr size_t kWierszy = 4096;

    /// The reader's: hands the batch on and gives it an empty one back; waits while the caller is behind by
    /// a few batches. False once the caller has stopped.
    bool Oddaj(PartiaWierszy& p)
    {
        std::unique_lock<std::mutex> l(m_);
        zmiana_.wait(l, [this] { return gotowe_.size() < kCzekajacych || przerwana_; });
        if (przerwana_)
            return false;
        gotowe_.push_back(std::move(p));
        p = PartiaWierszy();
        // The batches come back full: their rows are let go here, where the reading made their texts.
        if (!wolne_.empty()) {
            p = std::move(wolne_.back());
            wolne_.pop_back();
        }
        l.unlock();
        zmiana_.notify_all();
        p.clear();
        p.reserve(kWierszy + 64);
        return true;
    }
    void Koniec()
    {
        {
            const std::lock_guard<std::mutex> l(m_);
            koniec_ = true;
        }
        zmiana_.notify_all();
    }
    /// The caller's: the next batch, or false when the reader is done and none is left.
    bool Wez(PartiaWierszy& p)
    {
        std::unique_lock<std::mutex> l(m_);
        if (!p.empty())
            wolne_.push_back(std::move(p));
        zmiana_.wait(l, [this] { return !gotowe_.empty() || koniec_; });
        if (gotowe_.empty())
            return false;
        p = std::move(gotowe_.front());
        gotowe_.pop_front();
        l.unlock();
        zmiana_.notify_all();
        return true;
    }
    void Przerwij()
    {
        {
            const std::lock_guard<std::mutex> l(m_);
            przerwana_ = true;
        }
        zmiana_.notify_all();
    }

private:
    static constexpr size_t kCzekajacych = 4;
    std::mutex m_;
    std::condition_variable zmiana_;
    std::deque<PartiaWierszy> gotowe_;
    std::vector<PartiaWierszy> wolne_;
    bool koniec_ = false, przerwana_ = false;
};

// The rows go to `wiersze` whole patients at a time. Read on a second connection on a thread of its own, so
// that the caller's work on the rows goes on meanwhile; on the caller's connection when it is inside a
// transaction (a second connection would not see its changes) or the second one cannot be opened.
bool ZbierzCzasLeczeniaObok(const ZadanieZestawienia& z,
                            const std::function<bool(const RaportWizytItem* wiersze, size_t ile)>& wiersze)
{
    if (!MirDM)
        return false;
    DbConnection& glowne = MirDM->ADOBazaMirovel;
    const ZapytanieCzasu zapytanie = ZapytanieCzasuLeczenia(z);
    const auto tutaj = [&] {
        return Zbierz(glowne, zapytanie, [&](RaportWizytLista& p) {
            return wiersze(p.Wiersze().constData(), size_t(p.Ilosc()));
        });
    };
    if (glowne.InTransaction())
        return tutaj();
    KolejkaPartii kolejka;
    std::atomic<bool> otwarte{false};
    OdczytObok obok(
        &glowne,
        [&](DbConnection& drugie) {
            otwarte = true;
            PartiaWierszy p;
            p.reserve(KolejkaPartii::kWierszy + 64);
            const bool ok = Zbierz(drugie, zapytanie, [&](RaportWizytLista& pacjenta) {
                pacjenta.PrzeniesDo(p);
                return p.size() < KolejkaPartii::kWierszy || kolejka.Oddaj(p);
            });
            return ok && (p.empty() || kolejka.Oddaj(p));
        },
        [&kolejka] { kolejka.Koniec(); });
    if (!obok.Uruchomiony())
        return tutaj();
    // Whatever ends the caller's taking (an exception too), the reader is not left waiting for it.
    struct Przerwanie {
        KolejkaPartii& k;
        ~Przerwanie() { k.Przerwij(); }
    } przerwanie{kolejka};
    PartiaWierszy p;
    bool dalej = true;
    while (dalej && kolejka.Wez(p))
        dalej = wiersze(p.data(), p.size());
    if (!dalej)
        kolejka.Przerwij();
    const bool zebrane = obok.Zakoncz();
    if (!otwarte)
        return tutaj();
    return dalej && zebrane;
}

}  // namespace

bool ZbierzCzasLeczenia(const ZadanieZestawienia& z, const std::function<bool(const RaportWizytLista&)>& pacjenta)
{
    if (!MirDM)
        return false;
    return Zbierz(MirDM->ADOBazaMirovel, ZapytanieCzasuLeczenia(z), [&pacjenta](RaportWizytLista& p) { return pacjenta(p); });
}

void PrzygotujZestawienieCzasuLeczenia(TFormCreateWydruk& forma, const ZadanieZestawienia& z, const QDate& dzisiaj)
{
    forma.WyczyscDokument();
    forma.DodajNaglowek(false, QString(), QString(), true);
    forma.TytulDokumentu.clear();
    QTextCursor edycja(&forma.RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, z.Tytul, 1, 2);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 2, 2);
    auto* t = TabelaZestawienia(cialo, {{QStringLiteral("LP"), 30},
                                              {QStringLiteral("Lekarz"), 125},
                                              {QStringLiteral("ICD 10"), 40},
                                              {QStringLiteral("PESEL"), 70},
                                              {QStringLiteral("Pacjent"), 125},
                                              {QStringLiteral("Pierwsza wizyta"), 60},
                                              {QStringLiteral("Ostatnia wizyta"), 60},
                                              {QStringLiteral("Liczba wizyt"), 40},
                                              {QStringLiteral("Czas [m-c]"), 35},
                                              {QStringLiteral("Lecz. zak."), 35}});
    // Each patient's rows go into the table as they are gathered: over years of an office's visits they run to
    // millions, which would otherwise be held a second time. A failed query leaves the rows before it; with
    // none, the header row alone.
    TekstyStanowisk stanowiska;
    TekstyKomorek teksty;
    const CzasLeczeniaNa czas(dzisiaj);
    int lp = 0;
    ZbierzCzasLeczeniaObok(z, [&](const RaportWizytItem* wiersze, size_t ile) {
        for (const RaportWizytItem& r : Wiersze(wiersze, ile)) {
            const CzasLeczenia c = czas(r);
            const int w = DodajWierszZestawienia(t);
            int k = 0;
            const auto komorka = [&](const QString& tekst, int akapit) {
                TFormCreateWydruk::DodajTekst(Miejsce(t, w, k++), tekst, 3, akapit);
            };
            komorka(QString::number(++lp), 3);
            komorka(stanowiska.Tekst(r.idStanowiska).tekst, 0);
            komorka(r.klucz, 0);
            komorka(r.tekst2, 3);
            komorka(r.tekst1, 0);
            komorka(teksty.Dzien(r.pierwsza), 3);
            komorka(teksty.Dzien(r.ostatnia), 3);
            komorka(teksty.Liczba(r.liczba), 1);
            komorka(teksty.Liczba(c.Miesiace), 1);
            komorka(c.Zakonczone ? QStringLiteral("TAK") : QStringLiteral("NIE"), 1);
        }
        return true;
    });
    WygladTabeliZestawienia(t, 0);
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

bool PrzygotujZestawienieCzasuLeczenia(const ZadanieZestawienia& z, OdbiorcaLiniiCSV& linie, const QDate& dzisiaj)
{
    if (!linie.Dodaj(LiniaCSV()
                         .Wartosc(QStringLiteral("LP"))
                         .Wartosc(QStringLiteral("Stanowisko"))
                         .Wartosc(QStringLiteral("Rozpoznanie"))
                         .Wartosc(QStringLiteral("PESEL"))
                         .Wartosc(QStringLiteral("Pacjent"))
                         .Wartosc(QStringLiteral("Opis"))
                         .Wartosc(QStringLiteral("Telefon"))
                         .Wartosc(QStringLiteral("Data Od"))
                         .Wartosc(QStringLiteral("Data Do"))
                         .Wartosc(QStringLiteral("Liczba Wizyt"))
                         .Wartosc(QStringLiteral("Czas Leczenia"))
                         .Wartosc(QStringLiteral("Zakończone"))
                         .Linia()))
        return false;
    // The cells every line of a patient or a station repeats are made once.
    TekstyStanowisk stanowiska;
    int lp = 0;
    LiniaCSV l;
    QString pesel, nazwa, opis, telefon;
    qint32 pacjent = 0;
    const CzasLeczeniaNa czas(dzisiaj);
    return ZbierzCzasLeczeniaObok(z, [&](const RaportWizytItem* wiersze, size_t ile) {
        for (const RaportWizytItem& r : Wiersze(wiersze, ile)) {
            if (lp == 0 || r.idPacjenta != pacjent) {
                pacjent = r.idPacjenta;
                pesel = LiniaCSV::KomorkaTekstu(r.tekst2);
                nazwa = LiniaCSV::KomorkaTekstu(r.tekst1);
                opis = LiniaCSV::KomorkaTekstu(r.tekst3);
                telefon = LiniaCSV::KomorkaTekstu(r.tekst4);
            }
            const CzasLeczenia c = czas(r);
            l.Nowa()
                .Liczba(++lp)
                .Gotowa(stanowiska.Tekst(r.idStanowiska).komorka)
                .Tekst(r.klucz)
                .Gotowa(pesel)
                .Gotowa(nazwa)
                .Gotowa(opis)
                .Gotowa(telefon);
            DodajDzien(l, r.pierwsza);
            DodajDzien(l, r.ostatnia);
            l.Liczba(r.liczba).Liczba(c.Miesiace).Wartosc(c.Zakonczone ? QLatin1String("TAK") : QLatin1String("NIE"));
            if (!linie.Dodaj(l.Linia()))
                return false;
        }
        return true;
    });
}

}  // namespace mir::statystyki
