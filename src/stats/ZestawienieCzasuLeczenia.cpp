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
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

using mir::druk::Miejsce;

namespace mir::statystyki {

std::function<bool(int czytelnik)> CzytelnikCzasuLeczeniaOtwarty;
std::function<void()> HakMiedzyCzesciamiCzasuLeczenia;

namespace {
// The visits' numbers a part reads and the patients a part of their texts reads: sized so that each statement
// is over within a tenth of a second or so.
std::atomic<qint64> wizytCzesci{8192};
std::atomic<int> pacjentowCzesci{2048};
}  // namespace

void UstawCzesciCzasuLeczenia(qint64 wizyt, int pacjentow)
{
    wizytCzesci = std::max<qint64>(1, wizyt);
    pacjentowCzesci = std::max(1, pacjentow);
}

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

// Parts read by two to four readers (one per processor but the caller's) on connections and threads of their
// own taking the parts in turn, while the caller takes the parts in order: the reading, most of the time a
// summary takes, is shared by the readers, and the caller's work on the rows goes on meanwhile.
template <typename W>
class CzesciOdczytu {
public:
    using Wiersze = W;
    /// The readers keep `naprzod` parts ahead of the caller at most (one or two each), so that few rows wait in
    /// memory.
    CzesciOdczytu(int czesci, int naprzod) : naprzod_(naprzod), czesci_(size_t(czesci)) {}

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

// A summary read in two rounds of parts by the same readers beside the caller's connection (CzesciOdczytu), so
// that each reader's connection is opened once: the first round's `n1` parts by `czytaj1(db, i, w)`, each handed
// to `wez1(w)` in order; then `miedzy()` on the caller's thread gives the second round's number of parts, read by
// `czytaj2` and handed to `wez2` alike. A part a reader did not read is read by the caller. The wait window turns
// after each part. False once a part failed, a `wez` said false or the user stopped the summary.
template <typename W1, typename W2>
bool CzytajDwaRazyObok(DbConnection& glowne, int n1, const std::function<bool(DbConnection&, int, W1&)>& czytaj1,
                       const std::function<bool(W1&)>& wez1, const std::function<int()>& miedzy,
                       const std::function<bool(DbConnection&, int, W2&)>& czytaj2, const std::function<bool(W2&)>& wez2)
{
    // Every reader but the one on the kept reading connection opens a connection and derives the key again: a
    // summary of one part has one reader.
    const int czytelnikow = std::max(1, std::min(std::clamp(QThread::idealThreadCount() - 1, 2, 4), n1));
    const int naprzod = std::max(2, czytelnikow);
    CzesciOdczytu<W1> pierwsze(n1, naprzod);
    // The second round's parts, known once the first is over; the readers wait for them.
    struct Drugie {
        std::mutex m;
        std::condition_variable gotowe;
        std::unique_ptr<CzesciOdczytu<W2>> czesci;
        int n = 0;
        bool koniec = false;
        std::vector<bool> skonczyl;
    } drugie;
    drugie.skonczyl.assign(size_t(czytelnikow), false);
    const auto skonczyl = [&](int c) {
        pierwsze.Nieprzeczytane(c, czytelnikow);
        const std::lock_guard<std::mutex> l(drugie.m);
        drugie.skonczyl[size_t(c)] = true;
        if (drugie.czesci)
            drugie.czesci->Nieprzeczytane(c, czytelnikow);
    };
    std::vector<std::unique_ptr<OdczytObok>> czytelnicy;
    for (int c = 0; c < czytelnikow; ++c) {
        czytelnicy.push_back(std::make_unique<OdczytObok>(
            &glowne,
            [&, c](DbConnection& db) {
                if (CzytelnikCzasuLeczeniaOtwarty && !CzytelnikCzasuLeczeniaOtwarty(c))
                    return false;
                for (int i = c; i < n1; i += czytelnikow) {
                    if (!pierwsze.Czekaj(i))
                        return false;
                    W1 w;
                    const bool ok = czytaj1(db, i, w);
                    if (pierwsze.Przerwane())
                        return false;
                    pierwsze.Oddaj(i, std::move(w), ok);
                    if (!ok)
                        return false;
                }
                CzesciOdczytu<W2>* czesci = nullptr;
                int n2 = 0;
                {
                    std::unique_lock<std::mutex> l(drugie.m);
                    drugie.gotowe.wait(l, [&] { return drugie.czesci || drugie.koniec; });
                    if (!drugie.czesci)
                        return false;
                    czesci = drugie.czesci.get();
                    n2 = drugie.n;
                }
                for (int i = c; i < n2; i += czytelnikow) {
                    if (!czesci->Czekaj(i))
                        return false;
                    W2 w;
                    const bool ok = czytaj2(db, i, w);
                    if (czesci->Przerwane())
                        return false;
                    czesci->Oddaj(i, std::move(w), ok);
                    if (!ok)
                        return false;
                }
                return true;
            },
            [skonczyl, c] { skonczyl(c); }));
        if (!czytelnicy.back()->Uruchomiony())
            skonczyl(c);
    }
    // Whatever ends the caller's taking (an exception too), the readers are not left waiting for it.
    struct Przerwanie {
        CzesciOdczytu<W1>& pierwsze;
        Drugie& drugie;
        void operator()()
        {
            pierwsze.Przerwij();
            {
                const std::lock_guard<std::mutex> l(drugie.m);
                drugie.koniec = true;
                if (drugie.czesci)
                    drugie.czesci->Przerwij();
            }
            drugie.gotowe.notify_all();
        }
        ~Przerwanie() { (*this)(); }
    } przerwanie{pierwsze, drugie};
    const auto runda = [](auto& czesci, int n, const auto& czytaj, const auto& wez, DbConnection& glowne,
                          double postepOd) {
        for (int i = 0; i < n; ++i) {
            typename std::decay_t<decltype(czesci)>::Wiersze w;
            bool ok = true;
            if (!czesci.Wez(i, w, ok))
                ok = czytaj(glowne, i, w);
            // The user may stop a summary of the whole database at the wait window.
            if (!ok || !wez(w) || !KrokPracy(postepOd + 0.5 * double(i + 1) / n))
                return false;
        }
        return true;
    };
    bool wynik = runda(pierwsze, n1, czytaj1, wez1, glowne, 0.0);
    if (wynik) {
        const int n2 = miedzy();
        CzesciOdczytu<W2>* czesci = nullptr;
        {
            const std::lock_guard<std::mutex> l(drugie.m);
            drugie.czesci = std::make_unique<CzesciOdczytu<W2>>(n2, naprzod);
            drugie.n = n2;
            czesci = drugie.czesci.get();
            for (int c = 0; c < czytelnikow; ++c)
                if (drugie.skonczyl[size_t(c)])
                    czesci->Nieprzeczytane(c, czytelnikow);
        }
        drugie.gotowe.notify_all();
        wynik = runda(*czesci, n2, czytaj2, wez2, glowne, 0.5);
    }
    przerwanie();
    czytelnicy.clear();
    return wynik;
}

// One visit as a part of the visits' numbers read it; its diagnosis text an index into the part's texts, then
// into the summary's.
struct Wizyta {
    QDateTime data;
    qint64 dzien = 0;  // the date as a number, for the order
    qint64 id = 0;
    qint32 pacjent = 0;
    qint32 stanowisko = 0;
    qint32 rozpoznanie = 0;
};
struct CzescWizyt {
    std::vector<Wizyta> wizyty;
    std::vector<QByteArray> rozpoznania;  // the part's distinct diagnosis texts
};

// The statement of a part of the visits' numbers: its range's two bounds bound at `miejsce` and after it.
struct ZapytanieNumerow {
    QString sql;
    QVariantList parametry;
    int miejsce = 0;
};

// The visits numbered from `od` to `doNr` that the summary counts, as they are now: one short statement.
bool CzytajWizyty(DbConnection& db, const ZapytanieNumerow& zapytanie, qint64 od, qint64 doNr, CzescWizyt& w)
{
    QVariantList p = zapytanie.parametry;
    p[zapytanie.miejsce] = od;
    p[zapytanie.miejsce + 1] = doNr;
    PrzegladZapytania q(db, zapytanie.sql, p);
    QHash<QByteArray, qint32> teksty;
    while (q.Nastepny()) {
        if (q.Pusta(4))
            continue;  // no diagnosis, or not the one asked for
        Wizyta v;
        v.id = q.Liczba(0);
        v.stanowisko = qint32(q.Liczba(1));
        v.pacjent = qint32(q.Liczba(2));
        v.data = q.DataCzas(3);
        v.dzien = v.data.isValid() ? v.data.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        const QByteArray r = q.Bajty(4);
        auto it = teksty.constFind(r);
        if (it == teksty.constEnd()) {
            w.rozpoznania.emplace_back(r.constData(), r.size());
            it = teksty.insert(w.rozpoznania.back(), qint32(w.rozpoznania.size() - 1));
        }
        v.rozpoznanie = it.value();
        w.wizyty.push_back(std::move(v));
    }
    return q.Ok();
}

ZapytanieNumerow ZapytanieWizytPoNumerach(DbConnection& glowne, const ZadanieZestawienia& z, bool& ok)
{
    // The diagnosis's conditions are tested where its text is read: it is not in the index of the visits' numbers.
    ZadanieZestawienia bezIcd = z;
    bezIcd.Icd10.clear();
    ZapytanieNumerow w;
    QVariantList warunki;
    const QString warunek = WarunekWizyt(bezIcd, OkresZadania(z, true),
                                         z.ZakresStanowisk >= 0 ? std::optional<int>(z.ZakresStanowisk) : std::nullopt,
                                         nullptr, warunki, QStringLiteral("+WIZYTY.DATAWIZYTY"));
    // The diagnosis of a visit the summary counts, else null.
    QString rozpoznanie = QStringLiteral("coalesce(%1.rozpoznanie, '') <> ''");
    if (!z.Icd10.isEmpty()) {
        rozpoznanie += QStringLiteral(" and %1.rozpoznanie LIKE ? ESCAPE '\\'");
        w.parametry << WzorzecZawiera(z.Icd10);
    }
    const bool indeksy = glowne.Scalar(QStringLiteral("select count(*) from sqlite_master where type = 'index' and "
                                                      "name in ('wizyty_numery', 'wizyty_pacjent_data')"),
                                       {}, &ok)
                             .toInt()
                         == 2;
    // Each part a range of the visits' own numbers (which no save changes) read from their index, which holds
    // every column but the diagnosis: that comes from the index of patient and date, found by the visit's
    // patient, date and number in the same statement. Neither reads the visits' wide rows; a database without
    // those indexes reads the rows.
    const QString kolumna = indeksy
        ? QStringLiteral("(select r.rozpoznanie from WIZYTY as r indexed by wizyty_pacjent_data where r.IDKARTYWIZYTY "
                         "= WIZYTY.IDKARTYWIZYTY and r.DATAWIZYTY = WIZYTY.DATAWIZYTY and r.IDWIZYTY = WIZYTY.IDWIZYTY "
                         "and ")
              + rozpoznanie.arg(QStringLiteral("r")) + QLatin1Char(')')
        : QStringLiteral("(case when ") + rozpoznanie.arg(QStringLiteral("WIZYTY"))
              + QStringLiteral(" then WIZYTY.rozpoznanie end)");
    w.sql = QStringLiteral("select WIZYTY.IDWIZYTY, WIZYTY.idstanowisko, WIZYTY.IDKARTYWIZYTY, WIZYTY.DATAWIZYTY, ")
            + kolumna + QStringLiteral(" from WIZYTY")
            + (indeksy ? QStringLiteral(" indexed by wizyty_numery") : QString())
            + QStringLiteral(" where WIZYTY.IDWIZYTY between ? and ? and WIZYTY.IDKARTYWIZYTY is not null and ")
            + warunek;
    w.miejsce = int(w.parametry.size());
    w.parametry << QVariant() << QVariant();
    w.parametry += warunki;
    return w;
}

// The visits of a whole summary read by ranges of their numbers: each visit once, as it is when its range is
// read, wherever another station moves it to another patient or date meanwhile. They are then ordered by
// patient, date, station and diagnosis text as the index of patient and date orders them, and counted patient by
// patient; the patients' texts are read by ranges of the patients' numbers as the rows go out, and a patient no
// longer on file has no rows. Every visit counted waits in memory (about 40 bytes each) until all are read.
bool ZbierzPoNumerachWizyt(DbConnection& glowne, const ZadanieZestawienia& z,
                           const std::function<bool(const std::vector<RaportWizytItem>&)>& wiersze)
{
    qint64 najmniejszy = 0, najwiekszy = -1;
    {
        PrzegladZapytania q(glowne, QStringLiteral("select min(IDWIZYTY), max(IDWIZYTY) from WIZYTY"));
        if (q.Nastepny() && !q.Pusta(0)) {
            najmniejszy = q.Liczba(0);
            najwiekszy = q.Liczba(1);
        }
        if (!q.Ok())
            return false;
    }
    bool ok = true;
    const ZapytanieNumerow zapytanie = ZapytanieWizytPoNumerach(glowne, z, ok);
    if (!ok)
        return false;
    std::vector<Wizyta> wizyty;
    std::vector<QByteArray> rozpoznania;
    std::vector<QStringList> kody;  // of each text of `rozpoznania`
    // Most visits repeat a diagnosis text seen before: each text is split once, and its codes are shared.
    QHash<QByteArray, qint32> numeryRozpoznan;
    const qint64 naCzesc = wizytCzesci.load();
    const qint64 rozpietosc = najwiekszy - najmniejszy + 1;
    const int n = najwiekszy < najmniejszy
                      ? 0
                      : int(std::clamp<qint64>((rozpietosc + naCzesc - 1) / naCzesc, 1, 65536));
    const auto od = [&](int i) { return najmniejszy + rozpietosc * i / n; };
    // The second round's parts: so many patients' visits each, from the first visit of each.
    std::vector<size_t> pacjenci;
    // The patients' texts by ranges of their numbers, each range its own short statement.
    const QString sqlPacjentow = QStringLiteral("select IDKARTY, Nazwisko, imie, PESEL, NOTATKI, TELEFON from KARTOTEKA "
                                                "where IDKARTY between ? and ? order by IDKARTY");
    using Wiersze = std::vector<RaportWizytItem>;
    return CzytajDwaRazyObok<CzescWizyt, Wiersze>(
        glowne, std::max(n, 1),
        [&](DbConnection& db, int i, CzescWizyt& w) {
            if (n == 0)
                return true;
            if (i > 0 && HakMiedzyCzesciamiCzasuLeczenia)
                HakMiedzyCzesciamiCzasuLeczenia();
            return CzytajWizyty(db, zapytanie, od(i), od(i + 1) - 1, w);
        },
        [&](CzescWizyt& w) {
            std::vector<qint32> numery(w.rozpoznania.size());
            for (size_t k = 0; k < w.rozpoznania.size(); ++k) {
                auto it = numeryRozpoznan.constFind(w.rozpoznania[k]);
                if (it == numeryRozpoznan.constEnd()) {
                    rozpoznania.push_back(w.rozpoznania[k]);
                    kody.push_back(KodyRozpoznania(QString::fromUtf8(w.rozpoznania[k])));
                    it = numeryRozpoznan.insert(w.rozpoznania[k], qint32(rozpoznania.size() - 1));
                }
                numery[k] = it.value();
            }
            for (Wizyta& v : w.wizyty) {
                v.rozpoznanie = numery[size_t(v.rozpoznanie)];
                wizyty.push_back(std::move(v));
            }
            return true;
        },
        [&] {
            std::sort(wizyty.begin(), wizyty.end(), [&rozpoznania](const Wizyta& a, const Wizyta& b) {
                if (a.pacjent != b.pacjent)
                    return a.pacjent < b.pacjent;
                if (a.dzien != b.dzien)
                    return a.dzien < b.dzien;
                if (a.stanowisko != b.stanowisko)
                    return a.stanowisko < b.stanowisko;
                if (a.rozpoznanie != b.rozpoznanie)
                    return rozpoznania[size_t(a.rozpoznanie)] < rozpoznania[size_t(b.rozpoznanie)];
                return a.id < b.id;
            });
            const size_t naCzesc = size_t(pacjentowCzesci.load());
            size_t pacjentow = 0;
            for (size_t k = 0; k < wizyty.size(); ++k)
                if (k == 0 || wizyty[k].pacjent != wizyty[k - 1].pacjent)
                    if (pacjentow++ % naCzesc == 0)
                        pacjenci.push_back(k);
            pacjenci.push_back(wizyty.size());
            return int(pacjenci.size() - 1);
        },
        // From here on the visits are only read, by the readers and the caller alike.
        [&](DbConnection& db, int i, Wiersze& w) {
            if (HakMiedzyCzesciamiCzasuLeczenia)
                HakMiedzyCzesciamiCzasuLeczenia();
            size_t k = pacjenci[size_t(i)];
            const size_t koniec = pacjenci[size_t(i) + 1];
            PrzegladZapytania q(db, sqlPacjentow, {qint64(wizyty[k].pacjent), qint64(wizyty[koniec - 1].pacjent)});
            bool jest = q.Nastepny();
            RaportWizytLista lista;
            while (k < koniec) {
                const qint32 p = wizyty[k].pacjent;
                while (jest && q.Liczba(0) < p)
                    jest = q.Nastepny();
                size_t dalej = k;
                while (dalej < koniec && wizyty[dalej].pacjent == p)
                    ++dalej;
                if (jest && q.Liczba(0) == p) {
                    const QString nazwa = q.Tekst(1) + QLatin1Char(' ') + q.Tekst(2), pesel = q.Tekst(3),
                                  opis = NotatkiPacjenta(q.Tekst(4)), telefon = q.Tekst(5);
                    lista.Wyczysc();
                    for (; k < dalej; ++k) {
                        const Wizyta& v = wizyty[k];
                        for (const QString& kod : kody[size_t(v.rozpoznanie)])
                            DodajWizyteDoRaportu(lista, v.stanowisko, v.pacjent, v.data, kod, nazwa, pesel, opis,
                                                 telefon);
                    }
                    lista.PrzeniesDo(w);
                }
                k = dalej;
            }
            return q.Ok();
        },
        [&](Wiersze& w) { return w.empty() || wiersze(w); });
}

// The rows go to `wiersze` whole patients at a time, in the summary's order. Read beside the caller's
// connection (ZbierzPoNumerachWizyt); on it, by one statement in the patients' order, when it is inside a
// transaction (the other connections would not see its changes) or for one patient (a short statement).
bool ZbierzCzasLeczeniaObok(const ZadanieZestawienia& z,
                            const std::function<bool(const std::vector<RaportWizytItem>&)>& wiersze)
{
    if (!MirDM)
        return false;
    DbConnection& glowne = MirDM->ADOBazaMirovel;
    if (glowne.InTransaction() || z.IdPacjenta != -1) {
        std::vector<RaportWizytItem> w;
        return Zbierz(glowne, ZapytanieCzasuLeczenia(z), [&](RaportWizytLista& p) {
            w.clear();
            p.PrzeniesDo(w);
            return wiersze(w);
        });
    }
    return ZbierzPoNumerachWizyt(glowne, z, wiersze);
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
    ZbierzCzasLeczeniaObok(z, [&](const std::vector<RaportWizytItem>& wiersze) {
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
    return ZbierzCzasLeczeniaObok(z, [&](const std::vector<RaportWizytItem>& wiersze) {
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
