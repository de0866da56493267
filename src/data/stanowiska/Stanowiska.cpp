// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "data/stanowiska/Stanowiska.h"

#include <QtCore/QCollator>
#include <QtCore/QHash>
#include <QtCore/QLocale>

#include "data/util/DataCzas.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Rekurencja.h"
#include "data/db/TADOQuery.h"
#include "data/stanowiska/WartosciBazy.h"

// WczytajStanowiska fills both lists with separate copies: this one with the doctors' stations, or
// with all when asked, the next one with every station. A change to a station in memory must
// therefore be made in both.
MirStanowiska ListaStanowisk;
MirStanowiska ListaWszystkichStanowisk;
// The value "T" switches on the condition built by FiltrSQLGrupy; with other values that function
// returns an empty string.
QString TylkoWizytyGrupy;
// The town Miejscowosc falls back on when a station has none of its own.
QString DomyslnaMiejscowosc;

namespace {

// Length of a full rights string, one '0' or '1' per right. PrawaZZapisu brings stored strings of
// other lengths to this size.
constexpr int DlugoscPraw = 25;

const QString& TekstUsuniete()
{
    static const QString t = QStringLiteral("Stanowisko usunięte");
    return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// StanowiskoPraca, MirStanowisko

bool StanowiskoPraca::WZakresieDat(const QDateTime& data) const
{
    // Both ends belong to the range. Without a complete range (ZakresDat false) the answer is
    // false, so callers that treat an undated period as valid on each date must test ZakresDat
    // themselves.
    return ZakresDat && DataOd <= data && data <= DataDo;
}

bool MirStanowisko::CzyAktywne() const
{
    // An empty STATUS counts as active. The comparison is exact, so a spelling such as "tak" makes
    // the station inactive.
    return STATUS.isEmpty() || STATUS == QLatin1String("Tak") || STATUS == QLatin1String("TAK");
}

bool MirStanowisko::CzyLekarskie() const
{
    return typ_sta == 0;
}

bool MirStanowisko::CzyOperatora() const
{
    return typ_sta == 1;
}

bool MirStanowisko::Prawo(int n) const
{
    // Rights are numbered from 1 while the string is indexed from 0: right 2 is the character at
    // index 1. A number outside the string reads as not granted.
    return n >= 1 && n <= prawa.size() && prawa.at(n - 1) == QLatin1Char('1');
}

bool MirStanowisko::MozeLogowac() const
{
    // Only an explicit '0' lets the station in; a short string reads as '0' (see Prawo) too.
    return prawa.size() < 13 || prawa.at(12) == QLatin1Char('0');
}

// This check and the three after it work alike: a doctor's station has the right whatever its
// string says, and an operator's station needs a '1' at the numbered place.
bool MirStanowisko::PrawoBadaniaLab() const
{
    return CzyLekarskie() || Prawo(2);
}

bool MirStanowisko::PrawoZdjecia() const
{
    return CzyLekarskie() || Prawo(3);
}

bool MirStanowisko::PrawoRachunek() const
{
    return CzyLekarskie() || Prawo(5);
}

bool MirStanowisko::PrawoListaPacjentow() const
{
    return CzyLekarskie() || Prawo(9);
}

// Resets rights 1 to 13 to the defaults of the station's kind and leaves the later ones as they
// are. typ_sta must be set beforehand, since it decides the result: an operator's string starts
// 0111100000000, a doctor's 1111111111110.
void MirStanowisko::UstawDomyslnePrawa()
{
    // Padding comes first because the assignments below write to fixed places up to index 12,
    // which must exist.
    if (prawa.size() < DlugoscPraw)
        prawa += QString(DlugoscPraw - prawa.size(), QLatin1Char('0'));
    prawa[0] = QLatin1Char('0');
    for (int i = 2; i <= 5; ++i)
        prawa[i - 1] = QLatin1Char('1');
    for (int i = 6; i <= 13; ++i)
        prawa[i - 1] = QLatin1Char('0');
    // Right 13 is left at '0' for doctors as well, because MozeLogowac lets a station in only with
    // '0' there.
    if (typ_sta == 0)
        for (int i = 1; i <= 12; ++i)
            prawa[i - 1] = QLatin1Char('1');
}

// ---------------------------------------------------------------------------------------------------------
// MirStanowiska

const MirStanowisko* MirStanowiska::Wskaz(int id) const
{
    // The pointer leads into m_lista, so it holds only until the list is changed or reloaded.
    // Callers here use it at once and hand out copies.
    for (const MirStanowisko& st : m_lista)
        if (st.IDST == id)
            return &st;
    return nullptr;
}

MirStanowisko MirStanowiska::Pozycja(int i) const
{
    if (i < 0 || i >= m_lista.size())
        return MirStanowisko();
    return m_lista.at(i);
}

std::optional<MirStanowisko> MirStanowiska::Znajdz(int id) const
{
    if (const MirStanowisko* st = Wskaz(id))
        return *st;
    return std::nullopt;
}

bool MirStanowiska::CzyIstnieje(int id) const
{
    return Wskaz(id) != nullptr;
}

int MirStanowiska::IdWgNazwy(const QString& nazwa) const
{
    // The name is compared exactly, including case. When two stations share a name the first in
    // load order wins; -1 means no match.
    for (const MirStanowisko& st : m_lista)
        if (st.NAZWA == nazwa)
            return st.IDST;
    return -1;
}

QString MirStanowiska::Nazwa(int id, bool usuniete) const
{
    if (const MirStanowisko* st = Wskaz(id))
        return st->NAZWA;
    // With usuniete set, an unknown id gives a text saying that the station was deleted, so old
    // records still show something; otherwise the result is empty.
    return usuniete ? TekstUsuniete() : QString();
}

QString MirStanowiska::NazwaLekarza(int id, bool usuniete) const
{
    if (const MirStanowisko* st = Wskaz(id))
        return st->NAZWA_LEKARZA;
    return usuniete ? TekstUsuniete() : QString();
}

QString MirStanowiska::Recepta(int id) const
{
    const MirStanowisko* st = Wskaz(id);
    return st ? st->recepta : QString();
}

QString MirStanowiska::Podpis(int id) const
{
    const MirStanowisko* st = Wskaz(id);
    return st ? st->podpis : QString();
}

QString MirStanowiska::LogoNaglowka(int id) const
{
    const MirStanowisko* st = Wskaz(id);
    return st ? st->NaglowekLogo : QString();
}

QString MirStanowiska::NaglowekStopka(int id, bool naglowek) const
{
    const MirStanowisko* st = Wskaz(id);
    if (!st)
        return QString();
    return naglowek ? st->naglowek : st->stopka;
}

QString MirStanowiska::Miejscowosc(int id) const
{
    return Miejscowosc(id, DomyslnaMiejscowosc);
}

QString MirStanowiska::Miejscowosc(int id, const QString& domyslnaMiejscowosc) const
{
    const MirStanowisko* st = Wskaz(id);
    // The station's own town comes first, then the default passed in, and last a bracketed
    // reminder to fill in the setting, so the result is never empty.
    if (st && !st->msc.isEmpty())
        return st->msc;
    if (!domyslnaMiejscowosc.isEmpty())
        return domyslnaMiejscowosc;
    return QStringLiteral("[Wypełnij pole domyślna miejscowość w ustawieniach programu] ");
}

QStringList MirStanowiska::ListaTypow(bool pustyPierwszy) const
{
    // A sorted list that ignores duplicates, compared as the Polish locale compares without case.
    QCollator kolator{QLocale(QLocale::Polish, QLocale::Poland)};
    // Types that differ only in case count as one, and the spelling met first is kept.
    kolator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList wynik;
    auto wstaw = [&](const QString& typ) {
        // Finds the first entry not smaller than typ, which is both where a duplicate would stand
        // and where a new entry belongs, so the list stays sorted after each insertion.
        auto it = std::lower_bound(wynik.begin(), wynik.end(), typ,
                                   [&](const QString& a, const QString& b) { return kolator.compare(a, b) < 0; });
        if (it != wynik.end() && kolator.compare(*it, typ) == 0)
            return;
        wynik.insert(it, typ);
    };
    if (pustyPierwszy)
        wstaw(QString());
    // Only active doctors' stations contribute, and empty types are left out, so an empty entry
    // appears only when pustyPierwszy asked for it.
    for (const MirStanowisko& st : m_lista)
        if (st.CzyAktywne() && st.CzyLekarskie() && !st.TYP.isEmpty())
            wstaw(st.TYP);
    return wynik;
}

QString MirStanowiska::FiltrSQLGrupy(int id, bool wizyty) const
{
    if (TylkoWizytyGrupy != QLatin1String("T"))
        return QString();
    const MirStanowisko* st = Wskaz(id);
    // An unknown or operator's station gets no condition, so its query is not narrowed.
    if (!st || !st->CzyLekarskie())
        return QString();
    // The two kinds of query name the station column differently. Each piece starts with " or",
    // which is cut from the first one below.
    const QString pole = wizyty ? QStringLiteral(" or  idstanowisko=") : QStringLiteral(" or  ID_STANOWISKA=");
    QString warunek;
    // The station itself is in the list, so its own id is always part of the condition. Inactive
    // stations of the same type are included too.
    for (const MirStanowisko& s : m_lista)
        if (s.TYP == st->TYP)
            warunek += pole + QString::number(s.IDST);
    if (warunek.isEmpty())
        return QString();
    // For stations 3 and 7 with wizyty set, the pieces are " or  idstanowisko=3 or
    // idstanowisko=7". Dropping three characters removes the first " or", and the brackets keep
    // the alternatives together behind the caller's other conditions.
    return QStringLiteral(" and (") + warunek.mid(3) + QStringLiteral(") ");
}

// Calls f for the active stations the caller means: the one with the given id, or for id -1 all of
// type typ, an empty typ standing for every type. An inactive or unknown id calls f not at all, so
// callers must set their default result beforehand.
template <typename F>
void MirStanowiska::WybraneAktywne(int id, const QString& typ, F&& f) const
{
    for (const MirStanowisko& st : m_lista) {
        if (!st.CzyAktywne())
            continue;
        if (st.IDST == id) {
            f(st);
            // The wanted station was found, so the rest of the list need not be searched.
            return;
        }
        if (id == -1 && (typ.isEmpty() || st.TYP == typ))
            f(st);
    }
}

int MirStanowiska::SkalaCzasu(int id, const QString& typ) const
{
    int wynik = 60;
    WybraneAktywne(id, typ, [&](const MirStanowisko& st) {
        // A single station gives its own scale. For a group the finest one wins: scales 15, 30 and
        // 10 give 10. With no matching station the result stays 60.
        if (st.IDST == id || st.SKALACZASU < wynik)
            wynik = st.SKALACZASU;
    });
    return wynik;
}

// Finds the hours a calendar should show: the earliest start and latest end of the working
// periods, widened by a margin and kept within 0 to 24. Date ranges and weekdays are not looked
// at. Periods 8:00-15:30 and 10:00-18:00 give hours 8 and 18, hence 7 and 20.
void MirStanowiska::ZakresGodzinPracy(int id, int& pierwsza, int& ostatnia, const QString& typ) const
{
    // Starting values beyond both ends let the first real period replace them. The two flags tell
    // a found hour from a starting value.
    pierwsza = 24;
    ostatnia = 0;
    bool jestPierwsza = false;
    bool jestOstatnia = false;
    WybraneAktywne(id, typ, [&](const MirStanowisko& st) {
        for (const StanowiskoPraca& p : st.Praca) {
            if (p.Wolne)
                continue;
            // Integer division truncates toward zero, so a missing start (-1) counts as hour 0.
            const int od = p.Od / 60;
            const int doGodz = p.Do / 60;
            if (od < pierwsza) {
                pierwsza = od;
                jestPierwsza = true;
            }
            // A missing end (-1) gives hour 0, which is not above the starting value, so it never
            // counts as found.
            if (doGodz > ostatnia) {
                ostatnia = doGodz;
                jestOstatnia = true;
            }
        }
    });
    // One hour is added before the start and two after the end, partly because the division
    // dropped the minutes: an end at 15:30 counts as 15 and gives 17. Without a usable period the
    // range is 7 to 24.
    pierwsza = jestPierwsza ? pierwsza - 1 : 7;
    ostatnia = jestOstatnia ? ostatnia + 2 : 24;
    if (pierwsza < 0)
        pierwsza = 0;
    if (ostatnia > 24)
        ostatnia = 24;
}

bool MirStanowiska::CzyGodzinaPracy(int id, const QDateTime& data, int dzien, int minuta) const
{
    const MirStanowisko* st = Wskaz(id);
    if (!st)
        return false;
    // A matching period does not end the search, because a later block in the list can still close
    // the day.
    bool wynik = false;
    for (const StanowiskoPraca& p : st->Praca) {
        // The end minute is outside the period: 8:00-12:00 covers minutes 480 to 719. Missing
        // times are stored as -1, so a period without an end matches no minute. A block without a
        // date range closes nothing, since WZakresieDat is then false.
        if (p.Wolne) {
            // A block over the date closes the whole day, whatever working period covers the minute.
            if (p.WZakresieDat(data))
                return false;
        } else if (p.Dzien == dzien && p.Od <= minuta && minuta < p.Do && (!p.ZakresDat || p.WZakresieDat(data))) {
            wynik = true;
        }
    }
    return wynik;
}

bool MirStanowiska::CzyGodzinaPracy(int id, const QDate& data, int dzien, int minuta) const
{
    // Midnight stands for the day, so a range whose last date is stored as midnight still includes
    // that last day.
    return CzyGodzinaPracy(id, QDateTime(data, QTime(0, 0)), dzien, minuta);
}

// Returns minutes since midnight, or -1 when the text is not a time. "8:30" gives 510, while
// "24:00", "8" and the "-" that marks a block give -1.
int MirStanowiska::MinutyZGodziny(const QString& tekst)
{
    // Hours of one or two digits, a colon, minutes of one or two digits, optionally seconds.
    const QString t = tekst.trimmed();
    const QStringList czesci = t.split(QLatin1Char(':'));
    if (czesci.size() < 2 || czesci.size() > 3)
        return -1;
    int wartosci[3] = {0, 0, 0};
    for (int i = 0; i < czesci.size(); ++i) {
        const QString& c = czesci.at(i);
        if (c.isEmpty() || c.size() > 2)
            return -1;
        // Only the plain digits 0 to 9 pass, which also shuts out signs and blanks; toInt below
        // then cannot fail.
        for (QChar z : c)
            if (z < QLatin1Char('0') || z > QLatin1Char('9'))
                return -1;
        wartosci[i] = c.toInt();
    }
    if (wartosci[0] > 23 || wartosci[1] > 59 || wartosci[2] > 59)
        return -1;
    // Seconds are checked for range but do not count: "8:30:59" is 510 as well.
    return wartosci[0] * 60 + wartosci[1];
}

// Changes only the list in memory and expects the hash to store, not the typed password. An id
// that is not in the list changes nothing, so it can be called on both lists.
void MirStanowiska::UstawHaslo(int id, const QString& zapis)
{
    for (MirStanowisko& st : m_lista)
        if (st.IDST == id)
            st.PASS = zapis;
}

// Changes only this list in memory. An empty szablonZgody is kept as it is; the default text is
// put in only when stations are loaded.
void MirStanowiska::UstawSzablonZgody(int id, const QString& nazwaLekarza, const QString& szablonZgody)
{
    for (MirStanowisko& st : m_lista)
        if (st.IDST == id) {
            st.NAZWA_LEKARZA = nazwaLekarza;
            st.SzablonZgody = szablonZgody;
        }
}

// ---------------------------------------------------------------------------------------------------------
// Loader

namespace {

// Columns are read leniently: a column missing from an old file reads as empty, a value of the wrong kind
// as 0, so that one odd row cannot keep every station from loading.
QString Tekst(mir::TADOQuery& q, const char* pole)
{
    mir::TField* f = q.FindField(QLatin1String(pole));
    return f ? f->AsString() : QString();
}

qint64 Liczba(mir::TADOQuery& q, const char* pole)
{
    mir::TField* f = q.FindField(QLatin1String(pole));
    if (!f || f->IsNull())
        return 0;
    bool ok = false;
    // An unreadable number becomes 0, so the readers below choose their defaults for 0.
    const qint64 n = f->Value().toLongLong(&ok);
    return ok ? n : 0;
}

QDateTime Data(mir::TADOQuery& q, const char* pole)
{
    mir::TField* f = q.FindField(QLatin1String(pole));
    if (!f || f->IsNull())
        return QDateTime();
    try {
        // A value that cannot be read as a date gives an invalid QDateTime, which DataUstawiona
        // then treats as not set.
        return f->AsDateTime();
    } catch (const mir::DbError&) {
        return QDateTime();
    }
}

bool DataUstawiona(const QDateTime& d)
{
    // A day number of 10 or less counts as no date, so a stored zero does not give a period a date
    // range.
    return d.isValid() && mir::DataCzasNaDzien(d) > 10;
}

StanowiskoPraca CzytajOkresPracy(mir::TADOQuery& q)
{
    StanowiskoPraca p;
    const QString od = Tekst(q, "GODZ_OD");
    // A "-" in place of the starting hour marks a block instead of a working period. Od becomes -1
    // then, and readers must look at Wolne first.
    p.Wolne = od == QLatin1String("-");
    p.Od = MirStanowiska::MinutyZGodziny(od);
    p.Do = MirStanowiska::MinutyZGodziny(Tekst(q, "GODZ_DO"));
    p.DataOd = Data(q, "DATA_OD");
    p.DataDo = Data(q, "DATA_DO");
    // Both dates are needed for a range. With just one of them the period counts as undated.
    p.ZakresDat = DataUstawiona(p.DataOd) && DataUstawiona(p.DataDo);
    p.Opis = Tekst(q, "OPIS");
    // Dzien is what CzyGodzinaPracy compares with its dzien argument, so callers must number
    // weekdays the same way. When no number comes from the description, toInt gives 0 and the day
    // becomes 1.
    p.Dzien = DzienTygodnia(p.Opis, 2).toInt() + 1;
    return p;
}

StanowiskoKolory CzytajKolor(mir::TADOQuery& q)
{
    StanowiskoKolory k;
    k.Opis = Tekst(q, "KOLOR_OPIS");
    k.NazwaKoloru = Tekst(q, "KOLOR_NAZWA_KOLOR");
    k.KolorRGB = Tekst(q, "KOLOR_RGB");
    k.KolorHTML = mir::KolorHTMLZRGB(k.KolorRGB);
    k.Daty = Tekst(q, "KOLOR_DATY");
    return k;
}

MirStanowisko CzytajStanowisko(mir::TADOQuery& q)
{
    MirStanowisko st;
    st.IDST = static_cast<int>(Liczba(q, "IDST"));
    // Any value other than 0 is an operator's station. It is read before the rights because
    // PrawaZZapisu chooses the defaults by it.
    st.typ_sta = Liczba(q, "typ_sta") == 0 ? 0 : 1;
    st.prawa = mir::PrawaZZapisu(Tekst(q, "prawa"), st.typ_sta);
    const int rezId = static_cast<int>(Liczba(q, "REZ_ST_ID"));
    // A station without a REZ_ST_ID of its own points to itself, so the field can be used without
    // testing for 0.
    st.REZ_ST_ID = rezId != 0 ? rezId : st.IDST;
    st.NAZWA = Tekst(q, "NAZWA");
    st.TYP = Tekst(q, "TYP");
    st.OPIS = Tekst(q, "OPIS");
    st.PASS = Tekst(q, "PASS");
    st.naglowek = Tekst(q, "naglowek");
    st.podpis = Tekst(q, "podpis");
    st.STATUS = Tekst(q, "STATUS");
    st.ZLOBIEKT = Tekst(q, "ZLOBIEKT");
    st.ZLLEK = Tekst(q, "ZLLEK");
    st.ZLADRES = Tekst(q, "ZLADRES");
    st.ZMRaportuj = Liczba(q, "ZMRaportuj") == 1;
    st.ZMNumerPWZ = Tekst(q, "ZMNumerPWZ");
    mir::WczytajRaportZTekstu(st.ZMUstawienia, Tekst(q, "ZMUstawienia"));
    st.ZMNumerPWZGrupa = static_cast<int>(Liczba(q, "ZMNumerPWZGrupa"));
    st.recepta = Tekst(q, "recepta");
    st.NAZWA_LEKARZA = Tekst(q, "NAZWA_LEKARZA");
    st.SzablonZgody = Tekst(q, "SzablonZgody");
    // An empty template is replaced in memory only; the row in the database stays empty.
    if (st.SzablonZgody.isEmpty())
        st.SzablonZgody = DomyslnySzablonZgody();
    st.msc = Tekst(q, "msc");
    st.NaglowekLogo = Tekst(q, "NaglowekLogo");
    st.WRNazwaProfilu = Tekst(q, "WRNazwaProfilu");
    const qint64 autoCopy = Liczba(q, "WRAutoCopy");
    // Only 10 and 20 are accepted; other numbers become 0.
    st.WRAutoCopy = autoCopy == 10 || autoCopy == 20 ? static_cast<int>(autoCopy) : 0;
    st.stopka = Tekst(q, "stopka");
    st.SKALACZASU = mir::SkalaCzasuZKodu(static_cast<int>(Liczba(q, "SKALACZASU")));
    st.rez_tak = static_cast<int>(Liczba(q, "rez_tak"));
    st.rez_kod = Tekst(q, "rez_kod");
    st.rez_www = Tekst(q, "rez_www");
    const qint64 maxPoz = Liczba(q, "max_poz");
    // Never below 1: a missing, zero or negative value gives 1.
    st.max_poz = maxPoz > 1 ? static_cast<int>(maxPoz) : 1;
    return st;
}

// Rows of a detail table for all stations at once, grouped by station, each group in row order. A failed
// query gives no rows: the stations then load without them.
template <typename T, typename Czytaj>
QHash<int, QList<T>> CzytajSzczegoly(mir::DbConnection& db, const QString& sql, const char* poleStanowiska,
                                     Czytaj czytaj)
{
    QHash<int, QList<T>> wynik;
    try {
        mir::TADOQuery q(&db);
        q.SetSQL(sql);
        q.Open();
        // The key is the station id read from the row, so one pass over the table serves all
        // stations.
        for (; !q.Eof(); q.Next())
            wynik[static_cast<int>(Liczba(q, poleStanowiska))].append(czytaj(q));
    } catch (const mir::DbError&) {
        // Rows read before the error are dropped too, so no station is left with only part of its
        // periods or colours.
        return {};
    }
    return wynik;
}

}  // namespace

bool WczytajStanowiska(mir::DbConnection& db, bool wszystkie)
{
    // Both lists are emptied before anything can fail, so after false they are empty and do not
    // show stations from an earlier load.
    ListaStanowisk.Wyczysc();
    ListaWszystkichStanowisk.Wyczysc();
    if (!db.Connected())
        return false;

    // Stations are gathered here first, so an error in the middle of the rows cannot leave the
    // shared lists half filled.
    QList<MirStanowisko> stanowiska;
    try {
        mir::TADOQuery q(&db);
        q.SetSQL(QStringLiteral("select * from STANOWISKA order by NAZWA"));
        q.Open();
        for (; !q.Eof(); q.Next())
            stanowiska.append(CzytajStanowisko(q));
    } catch (const mir::DbError&) {
        return false;
    }

    const auto praca = CzytajSzczegoly<StanowiskoPraca>(
        db, QStringLiteral("select * from stanowiska_praca order by IDSP_ST, rowid"), "IDSP_ST", CzytajOkresPracy);
    const auto kolory = CzytajSzczegoly<StanowiskoKolory>(
        db, QStringLiteral("select * from stanowiska_kolory order by IDSK_ST, rowid"), "IDSK_ST", CzytajKolor);

    for (MirStanowisko& st : stanowiska) {
        // A station without detail rows gets an empty list from value(). Both must be set before
        // Dodaj, which stores a copy.
        st.Praca = praca.value(st.IDST);
        st.Kolory = kolory.value(st.IDST);
        if (wszystkie || st.CzyLekarskie())
            ListaStanowisk.Dodaj(st);
        ListaWszystkichStanowisk.Dodaj(st);
    }
    return true;
}

bool WczytajStanowiska(TMirDM& dm, bool wszystkie)
{
    return WczytajStanowiska(dm.ADOBazaMirovel, wszystkie);
}

// ---------------------------------------------------------------------------------------------------------

QString DomyslnySzablonZgody()
{
    // A comma ends a line of the text, and neighbouring literals without one are joined into a
    // single line. The names marked with # are placeholders that stay in the returned text.
    static const char* const linie[] = {
        "Ja niżej podpisany(a) <#PACJENT_IMIE_NAZWISKO>, urodzony(a) dnia <#PACJENT_DATA_URODZENIA> "
        "zamieszkały(a) <#PACJENT_ADRES> oświadczam, że wyrażam zgodę na wykonanie zabiegu: <#ZABIEG_NAZWA>.",
        "",
        "<#LEKARZ> wyjaśnił mi w sposób szczegółowy i wystarczający rodzaj i technikę zabiegu.",
        "",
        "Wiem, że mimo dołożenia wszelkich starań co do poprawności przeprowadzenia w/w zabiegu operacyjnego "
        "możliwe są powikłania, które <#LEKARZ> przedstawił mi wyczerpująco.",
        "",
        "Przewidywany jest korzystny efekt operacji, nie może on być jednak zagwarantowany.",
        "W przypadku powikłań, po ustaleniu wskazań do dalszego leczenia, zabieg korekcyjny zostanie wykonany "
        "z częściową odpłatnością.",
        "",
        "Zostałem(am) poinformowany(a), że nieprzestrzeganie zaleceń lekarskich po zabiegu może być przyczyną "
        "złego wyniku operacji.",
        "",
        "Wiem, że zabieg zostanie wykonany w znieczuleniu <#ZNIECZULENIE> na co wyrażam zgodę.",
        "",
        "Zabieg zaplanowano na dzień <#ZABIEG_DATA> godz. <#ZABIEG_GODZINA>",
    };
    QString wynik;
    for (const char* l : linie)
        wynik += QString::fromUtf8(l) + QStringLiteral("\r\n");
    return wynik;
}

namespace mir {

int SkalaCzasuZKodu(int kod)
{
    static const int skale[] = {5, 10, 15, 20, 30, 60};
    // The stored code is a position in the table: 3 gives 20 minutes. A code outside 0 to 5 gives
    // 60.
    return kod >= 0 && kod <= 5 ? skale[kod] : 60;
}

QString KolorHTMLZRGB(const QString& kolorRGB)
{
    bool ok = false;
    const qint64 liczba = kolorRGB.trimmed().toLongLong(&ok, 10);
    // The text must be a decimal number that fits in 32 signed bits; otherwise the result is
    // empty, meaning no colour.
    if (!ok || liczba < INT32_MIN || liczba > INT32_MAX)
        return QString();
    // Going through qint32 keeps the bit pattern of negative numbers, whose top bit marks a system
    // colour: -16777201 becomes 0xFF00000F.
    quint32 kolor = static_cast<quint32>(static_cast<qint32>(liczba));
    if (static_cast<qint32>(kolor) < 0) {
        // A system colour (0xFF0000nn): the usual RGB of that system element.
        static const quint32 systemowe[] = {
            0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
            0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
            0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
            0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
        };  // as 0xRRGGBB
        // The lowest byte picks the system element, so 0xFF00000F takes entry 15 and gives
        // "#f0f0f0". An index past the table gives black.
        const quint32 indeks = kolor & 0xFF;
        const quint32 rgb = indeks < std::size(systemowe) ? systemowe[indeks] : 0;
        return QString::asprintf("#%.2x%.2x%.2x", (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    // Stored colours are 0x00BBGGRR: red in the lowest byte.
    return QString::asprintf("#%.2x%.2x%.2x", kolor & 0xFF, (kolor >> 8) & 0xFF, (kolor >> 16) & 0xFF);
}

// Returns a rights string of full length whatever was stored. One already of that length is taken
// unchanged, an operator's 20-character one is converted, and other lengths are replaced by the
// defaults for the station's kind.
QString PrawaZZapisu(const QString& zapis, int typ_sta)
{
    if (zapis.size() == DlugoscPraw)
        return zapis;
    if (zapis.size() == 20 && typ_sta == 1) {
        // Strings of the older 20-character form keep only their first 14 rights.
        return zapis.left(14) + QString(DlugoscPraw - 14, QLatin1Char('0'));
    }
    // A temporary station lets the defaults come from UstawDomyslnePrawa, so the rule is kept in
    // one place.
    MirStanowisko st;
    st.typ_sta = typ_sta;
    st.prawa = QString(DlugoscPraw, QLatin1Char('0'));
    st.UstawDomyslnePrawa();
    return st.prawa;
}

bool SprawdzHasloStanowiska(DbConnection& db, const MirStanowisko& st, const QString& haslo)
{
    if (st.PASS.isEmpty())
        return true;
    const ZgodnoscHasla z = PorownajHaslo(haslo, st.PASS);
    if (z == ZgodnoscHasla::Niezgodne)
        return false;
    // The password is right but its stored form is due for renewal. This is the moment to do it,
    // as the typed text is needed to make the new hash.
    if (z == ZgodnoscHasla::ZgodneDoOdnowienia) {
        const QString nowy = ZapisHasla(haslo);
        // Only the hash that was checked is replaced, so a password changed meanwhile elsewhere stays.
        if (!nowy.isEmpty() &&
            db.Exec(QStringLiteral("update STANOWISKA set PASS=? where IDST=? and PASS=?"), {nowy, st.IDST, st.PASS}) &&
            db.Changes() == 1) {
            // The lists follow only after the row was really changed; otherwise the next check
            // here would compare with a hash the database does not hold. A failed renewal does not
            // affect the result, since the password did match.
            ListaStanowisk.UstawHaslo(st.IDST, nowy);
            ListaWszystkichStanowisk.UstawHaslo(st.IDST, nowy);
        }
    }
    return true;
}

}  // namespace mir
