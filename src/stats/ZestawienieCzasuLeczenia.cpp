// The treatment summary per patient and ICD-10 code, printed or as CSV lines.
#include "data/db/MirovelBazaModule.h"
#include "data/db/OdczytObok.h"
#include "data/db/PrzegladZapytania.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/DataCzas.h"
#include "data/util/RaportWizytItem.h"
#include "data/util/TekstRozdzielany.h"
#include "data/widgets/OknoPracy.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "stats/EksportyCSV.h"
#include "stats/ZestawieniaKit.h"
#include "stats/ZestawienieCzasuLeczenia.h"

#include <QtCore/QHash>
#include <QtCore/QThread>
#include <QtGui/QTextCursor>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

using mir::druk::Miejsce;

namespace mir::statystyki {

std::function<bool(int czytelnik)> CzytelnikCzasuLeczeniaOtwarty;

namespace {

int PelneMiesiace(double a, double b) { return int(std::floor(std::fabs(a - b) / 30.4375)); }

struct CzasLeczenia {
    int Miesiace = 0;
    bool Zakonczone = false;
};

// A row's treatment is finished when its last visit is more than 6 whole months before today: its months
// then run from the first visit to the last, otherwise from the first to today. Today's day number is made
// once for a whole list.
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

namespace {

struct ZapytanieCzasu {
    QString sql;
    QVariantList parametry;
};

// Made on the caller's thread: the request's conditions may read the program's lists. With `pacjenci`, the
// visits of the patients numbered from its first to its second alone.
ZapytanieCzasu ZapytanieCzasuLeczenia(const ZadanieZestawienia& z,
                                      const std::optional<std::pair<qint64, qint64>>& pacjenci = std::nullopt)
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
            + warunek
            + (pacjenci ? QStringLiteral(" and WIZYTY.IDKARTYWIZYTY between ? and ?") : QString())
            + QStringLiteral(" order by WIZYTY.IDKARTYWIZYTY, WIZYTY.DATAWIZYTY");
    if (pacjenci)
        w.parametry << pacjenci->first << pacjenci->second;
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

// The summary read in parts of a thousand patient numbers each, by two to four readers (one per processor but
// the caller's) on connections and threads of their own taking the parts in turn, while the caller takes the
// parts in order: the reading, most of the time a list takes, is shared by the readers, and the caller's work
// on the rows goes on meanwhile.
class CzesciPacjentow {
public:
    using Wiersze = std::vector<RaportWizytItem>;
    /// The readers keep `naprzod` parts ahead of the caller at most (one or two each), so that few rows wait in
    /// memory.
    CzesciPacjentow(int czesci, int naprzod) : naprzod_(naprzod), czesci_(size_t(czesci)) {}

    /// The reader's: waits until part `i` may be read; false once the caller has stopped.
    bool Czekaj(int i)
    {
        std::unique_lock<std::mutex> l(m_);
        zmiana_.wait(l, [&] { return i <= biezaca_ + naprzod_ || przerwane_; });
        return !przerwane_;
    }
    bool Przerwane() const { return przerwane_; }
    void Oddaj(int i, Wiersze&& w, bool ok)
    {
        {
            const std::lock_guard<std::mutex> l(m_);
            Czesc& c = czesci_[size_t(i)];
            c.wiersze = std::move(w);
            c.ok = ok;
            c.stan = Stan::Gotowa;
        }
        zmiana_.notify_all();
    }
    /// Parts a reader did not read (its connection did not open, or it stopped) are read by the caller.
    void Nieprzeczytane(int pierwsza, int co)
    {
        {
            const std::lock_guard<std::mutex> l(m_);
            for (size_t i = size_t(pierwsza); i < czesci_.size(); i += size_t(co))
                if (czesci_[i].stan == Stan::Czeka)
                    czesci_[i].stan = Stan::Nieprzeczytana;
        }
        zmiana_.notify_all();
    }
    /// The caller's: waits for part `i`. True with its rows when a reader read it (`ok` false when the reading
    /// failed after them), false when the caller is to read it.
    bool Wez(int i, Wiersze& w, bool& ok)
    {
        std::unique_lock<std::mutex> l(m_);
        biezaca_ = i;
        zmiana_.notify_all();
        zmiana_.wait(l, [&] { return czesci_[size_t(i)].stan != Stan::Czeka; });
        Czesc& c = czesci_[size_t(i)];
        if (c.stan != Stan::Gotowa)
            return false;
        w = std::move(c.wiersze);
        c.wiersze = Wiersze();
        ok = c.ok;
        return true;
    }
    void Przerwij()
    {
        {
            const std::lock_guard<std::mutex> l(m_);
            przerwane_ = true;
        }
        zmiana_.notify_all();
    }

private:
    enum class Stan { Czeka, Gotowa, Nieprzeczytana };
    struct Czesc {
        Stan stan = Stan::Czeka;
        bool ok = true;
        Wiersze wiersze;
    };
    const int naprzod_;
    std::mutex m_;
    std::condition_variable zmiana_;
    std::vector<Czesc> czesci_;
    int biezaca_ = 0;
    std::atomic<bool> przerwane_{false};
};

// The rows go to `wiersze` whole patients at a time, in the summary's order. Read beside the caller's
// connection (see CzesciPacjentow); on it when it is inside a transaction (the other connections would not
// see its changes) or for one patient.
bool ZbierzCzasLeczeniaObok(const ZadanieZestawienia& z,
                            const std::function<bool(const CzesciPacjentow::Wiersze&)>& wiersze)
{
    if (!MirDM)
        return false;
    DbConnection& glowne = MirDM->ADOBazaMirovel;
    const auto tutaj = [&](const ZapytanieCzasu& zapytanie) {
        CzesciPacjentow::Wiersze w;
        return Zbierz(glowne, zapytanie, [&](RaportWizytLista& p) {
            w.clear();
            p.PrzeniesDo(w);
            return wiersze(w);
        });
    };
    if (glowne.InTransaction() || z.IdPacjenta != -1)
        return tutaj(ZapytanieCzasuLeczenia(z));
    qint64 najmniejszy = 0, najwiekszy = -1;
    {
        PrzegladZapytania q(glowne, QStringLiteral("select min(IDKARTY), max(IDKARTY) from KARTOTEKA"));
        if (q.Nastepny() && !q.Pusta(0)) {
            najmniejszy = q.Liczba(0);
            najwiekszy = q.Liczba(1);
        }
        if (!q.Ok())
            return false;
    }
    if (najwiekszy < najmniejszy)
        return tutaj(ZapytanieCzasuLeczenia(z));
    // Parts of equal ranges of numbers, which an office's patients fill evenly.
    constexpr qint64 kPacjentowCzesci = 1000;
    const qint64 rozpietosc = najwiekszy - najmniejszy + 1;
    const int n = int(std::clamp<qint64>((rozpietosc + kPacjentowCzesci - 1) / kPacjentowCzesci, 1, 4096));
    std::vector<ZapytanieCzasu> zapytania;
    for (int i = 0; i < n; ++i) {
        const qint64 od = najmniejszy + rozpietosc * i / n, doNr = najmniejszy + rozpietosc * (i + 1) / n - 1;
        zapytania.push_back(ZapytanieCzasuLeczenia(z, std::make_pair(od, doNr)));
    }
    // Every reader but the one on the kept reading connection opens a connection and derives the key again: a
    // list of one part has one reader.
    const int czytelnikow = std::min(std::clamp(QThread::idealThreadCount() - 1, 2, 4), n);
    CzesciPacjentow czesci(n, std::max(2, czytelnikow));
    std::vector<std::unique_ptr<OdczytObok>> czytelnicy;
    for (int c = 0; c < czytelnikow; ++c) {
        czytelnicy.push_back(std::make_unique<OdczytObok>(
            &glowne,
            [&, c](DbConnection& drugie) {
                if (CzytelnikCzasuLeczeniaOtwarty && !CzytelnikCzasuLeczeniaOtwarty(c))
                    return false;
                for (int i = c; i < n; i += czytelnikow) {
                    if (!czesci.Czekaj(i))
                        return false;
                    CzesciPacjentow::Wiersze w;
                    const bool ok = Zbierz(drugie, zapytania[size_t(i)], [&](RaportWizytLista& p) {
                        p.PrzeniesDo(w);
                        return !czesci.Przerwane();
                    });
                    if (czesci.Przerwane())
                        return false;
                    czesci.Oddaj(i, std::move(w), ok);
                    if (!ok)
                        return false;
                }
                return true;
            },
            [&czesci, c, czytelnikow] { czesci.Nieprzeczytane(c, czytelnikow); }));
        if (!czytelnicy.back()->Uruchomiony())
            czesci.Nieprzeczytane(c, czytelnikow);
    }
    // Whatever ends the caller's taking (an exception too), the readers are not left waiting for it.
    struct Przerwanie {
        CzesciPacjentow& c;
        ~Przerwanie() { c.Przerwij(); }
    } przerwanie{czesci};
    bool wynik = true;
    for (int i = 0; i < n && wynik; ++i) {
        CzesciPacjentow::Wiersze w;
        bool ok = true;
        if (czesci.Wez(i, w, ok))
            wynik = (w.empty() || wiersze(w)) && ok;
        else
            wynik = tutaj(zapytania[size_t(i)]);
        // The user may stop a summary of the whole database at the wait window.
        wynik = wynik && KrokPracy(double(i + 1) / n);
    }
    czesci.Przerwij();
    czytelnicy.clear();
    return wynik;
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
    ZbierzCzasLeczeniaObok(z, [&](const CzesciPacjentow::Wiersze& wiersze) {
        for (const RaportWizytItem& r : wiersze) {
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
    return ZbierzCzasLeczeniaObok(z, [&](const CzesciPacjentow::Wiersze& wiersze) {
        for (const RaportWizytItem& r : wiersze) {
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
