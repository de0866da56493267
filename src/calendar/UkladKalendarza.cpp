// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "calendar/UkladKalendarza.h"

#include <QtCore/QLocale>
#include <QtCore/QUuid>

#include <algorithm>
#include <exception>

#include "data/util/DataCzas.h"
#include "data/db/DbConnection.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/util/RezCustoms.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/db/TADOQuery.h"
#include "data/util/Daty.h"

namespace mir {

namespace {

// Decides whether a station gets columns. Inactive stations never do; in the group view an empty
// GrupaStanowisk lets in every active station, otherwise TYP must equal it. The single view goes
// by IDST alone.
bool WWidoku(const MirStanowisko& st, const ParametryUkladu& p)
{
    if (!st.CzyAktywne())
        return false;
    if (p.WidokGrupy)
        return p.GrupaStanowisk.isEmpty() || st.TYP == p.GrupaStanowisk;
    return st.IDST == p.IdStanowiska;
}

}  // namespace

// Gives the distance from today as a header suffix: " +3" for three days ahead, " -1" for
// yesterday, nothing for today itself.
QString PrzyrostekDnia(const QDate& dzien, const QDate& dzis)
{
    const qint64 roznica = dzis.daysTo(dzien);
    if (roznica == 0)
        return {};
    return (roznica > 0 ? QStringLiteral(" +") : QStringLiteral(" -")) + QString::number(std::abs(roznica));
}

QString TekstZegara(const QDateTime& teraz)
{
    return FormatDaty(teraz, QStringLiteral("dddd, dd MMMM yyyy")) + QLatin1Char('\n') +
           FormatDaty(teraz, QStringLiteral("hh:nn"));
}

// ---- layout

TColor UkladKalendarza::Kolor(int pozycja, int wiersz) const
{
    // Rows are numbered from midnight, while Kolory starts at the first visible row, hence the
    // subtraction. Kolory holds one whole column after another: with 40 rows a column and
    // PierwszyWiersz 32, column 2 and row 34 give index 2 * 40 + 2 = 82. Anything outside the grid
    // gives clNone instead of an index out of range.
    const int r = wiersz - PierwszyWiersz;
    if (pozycja < 0 || pozycja >= Pozycje() || r < 0 || r >= LiczbaWierszy())
        return clNone;
    return Kolory.at(pozycja * LiczbaWierszy() + r);
}

// Finds the column by both station and day, since either alone repeats across the grid. The result
// is -1 when the station is not in the view or the day is not shown, so callers must test it
// before using it as an index.
int UkladKalendarza::Pozycja(int idStanowiska, int numerDnia) const
{
    for (int n = 0; n < Pozycje(); ++n)
        if (DniPozycji.at(n) == numerDnia && StanowiskaPozycji.at(n) == idStanowiska)
            return n;
    return -1;
}

// The order of the tests is the priority: working time wins over everything, today over the
// weekend colours. A free hour on a Saturday that is today therefore gets KolorDzisiaj. minuta
// counts from midnight, and Qt numbers the days from Monday as 1 to Sunday as 7.
TColor KolorKomorki(const MirStanowiska& stanowiska, int idStanowiska, const QDate& dzien, int minuta,
                    const QDate& dzis)
{
    const int dzienTygodnia = dzien.dayOfWeek();
    // Free-day periods compare with the stored wall-clock dates, never through the system zone.
    if (stanowiska.CzyGodzinaPracy(idStanowiska, DataCzasScienny(dzien), dzienTygodnia, minuta))
        return KolorPracy;
    if (dzien == dzis)
        return KolorDzisiaj;
    if (dzienTygodnia == 6)
        return KolorSoboty;
    if (dzienTygodnia == 7)
        return KolorNiedzieli;
    return KolorWolny;
}

// Builds the whole grid: the columns with their headers, the time scale, the visible rows, then a
// colour for each cell. The steps depend on each other, as the rows need the scale and the colours
// need both rows and columns.
UkladKalendarza ObliczUklad(const MirStanowiska& stanowiska, const ParametryUkladu& p)
{
    UkladKalendarza u;
    QVector<MirStanowisko> wWidoku;
    for (int i = 0; i < stanowiska.Ilosc(); ++i) {
        const MirStanowisko st = stanowiska.Pozycja(i);
        if (WWidoku(st, p))
            wWidoku.append(st);
    }
    // The number of columns each day takes. Days form the outer loop below, so with 3 stations the
    // third station of the second day is column 1 * 3 + 2 = 5.
    u.Grupa = wWidoku.size();
    // A negative number of days counts as none and gives a grid without columns.
    const int dni = std::max(0, p.LiczbaDni);
    for (int k = 0; k < dni; ++k) {
        const QDate d = p.PierwszyDzien.addDays(k);
        const QString przyrostek = PrzyrostekDnia(d, p.Dzis);
        const QDateTime czas(d, QTime(0, 0));
        // The group view puts the date and its offset above the day's columns and station names on
        // them; the single view puts the weekday and offset on the column itself.
        u.NaglowkiGrup << (p.WidokGrupy ? FormatDaty(czas, QStringLiteral("(ddd) dd MMM yyyy")) + przyrostek
                                        : FormatDaty(czas, QStringLiteral("dd MMM yy")));
        for (const MirStanowisko& st : wWidoku) {
            // The three lists run in parallel: one index gives a column's header, station and day,
            // so they must grow together.
            u.NaglowkiPozycji << (p.WidokGrupy ? st.NAZWA : FormatDaty(czas, QStringLiteral("ddd")) + przyrostek);
            u.StanowiskaPozycji << st.IDST;
            u.DniPozycji << NumerDnia(d);
        }
    }
    // With automatic width off, 5 stations over 3 days make 15 columns and get the narrow width,
    // while 14 keep the width already set in u.
    if (u.Pozycje() > 14 && !p.AutomatycznaSzerokosc)
        u.SzerokoscPozycji = UkladKalendarza::SzerokoscWaska;

    // The group view asks for scale and hours by type with -1 as the station; the single view asks
    // by station with an empty type.
    const int id = p.WidokGrupy ? -1 : p.IdStanowiska;
    const QString typ = p.WidokGrupy ? p.GrupaStanowisk : QString();
    u.Skala = stanowiska.SkalaCzasu(id, typ);
    // Skala is the minutes in one row and a divisor just below, so zero must not get through.
    if (u.Skala <= 0)
        u.Skala = 60;
    stanowiska.ZakresGodzinPracy(id, u.GodzinaOd, u.GodzinaDo, typ);
    // With hours 8 to 18 and 15-minute rows the first row is 480 / 15 = 32 and the last 1080 / 15
    // - 1 = 71, which starts at 17:45. A scale that does not divide evenly rounds down: at 45
    // minutes the first row is 10 and starts at 7:30.
    u.PierwszyWiersz = u.GodzinaOd * 60 / u.Skala;
    u.OstatniWiersz = u.GodzinaDo * 60 / u.Skala - 1;

    const int wiersze = u.LiczbaWierszy();
    // A row count below zero would make the size negative; taken as zero it leaves Kolory empty,
    // and the inner loop does not run.
    u.Kolory.resize(u.Pozycje() * std::max(0, wiersze));
    for (int n = 0; n < u.Pozycje(); ++n) {
        const QDate d = DataNumeruDnia(u.DniPozycji.at(n));
        for (int r = 0; r < wiersze; ++r)
            u.Kolory[n * wiersze + r] =
                KolorKomorki(stanowiska, u.StanowiskaPozycji.at(n), d, (u.PierwszyWiersz + r) * u.Skala, p.Dzis);
    }
    return u;
}

// ---- the reservations shown

ZapytanieSql ZapytanieRezerwacji(bool widokGrupy, int idStanowiska, const QDate& pierwszyDzien, int liczbaDni)
{
    // Parameters must be added in the order of the question marks: the station first, if there is
    // one, then the three dates. In the group view rows of all stations come back, whatever group
    // is shown.
    ZapytanieSql z;
    z.Sql = QStringLiteral("select * from Schedules where ");
    if (widokGrupy) {
        // A condition that always holds, so the date part can begin with "and" in both cases.
        z.Sql += QStringLiteral("1=1");
    } else {
        z.Sql += QStringLiteral("ID_STANOWISKA=?");
        z.Parametry << idStanowiska;
    }
    // The upper bound lies two days past the end of the view: 7 days from 1 March give 10 March,
    // so reservations of 8 and 9 March are read too. One that starts before the first day is left
    // out even if it runs into it.
    const QString koniec = DataNaIsoDzien(pierwszyDzien.addDays(liczbaDni + 2));
    z.Sql += QStringLiteral(" and STARTTIME >= ? and STARTTIME < ? and ENDTIME < ?");
    z.Parametry << DataNaIsoDzien(pierwszyDzien) << koniec << koniec;
    return z;
}

bool UtworzIndeksyRezerwacji(DbConnection& db, QString* blad)
{
    // The first index suits the single-station query of ZapytanieRezerwacji, the second the group
    // view, which has no station condition. Creation stops at the first failure, and existing
    // indexes make a repeated call harmless.
    return db.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS schedules_stanowisko_start ON Schedules(ID_STANOWISKA, "
                                  "STARTTIME)"),
                   blad) &&
           db.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS schedules_start ON Schedules(STARTTIME)"), blad) &&
           // A patient's next reservation, looked up on every move in the office window's patient list.
           db.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS schedules_pacjent_start ON Schedules(ID_PACJENTA, "
                                  "STARTTIME)"),
                   blad);
}

// Looks the columns up by name once, so that Wiersz need not search for them on every row. The
// reader keeps bare pointers and must not be used after the query's fields are gone.
CzytnikRezerwacji::CzytnikRezerwacji(TADOQuery& q)
    : m_klucz(q.FindField(QStringLiteral("KEYFIELD"))),
      m_idRez(q.FindField(QStringLiteral("IDREZ"))),
      m_st(q.FindField(QStringLiteral("ID_STANOWISKA"))),
      m_pacjent(q.FindField(QStringLiteral("ID_PACJENTA"))),
      m_od(q.FindField(QStringLiteral("STARTTIME"))),
      m_do(q.FindField(QStringLiteral("ENDTIME"))),
      m_temat(q.FindField(QStringLiteral("SUBJECT"))),
      m_notatki(q.FindField(QStringLiteral("NOTES"))),
      m_status(q.FindField(QStringLiteral("status"))),
      m_cena(q.FindField(QStringLiteral("Cena"))),
      m_sms(q.FindField(QStringLiteral("POTW_SMS"))),
      m_email(q.FindField(QStringLiteral("POTW_EMAIL"))),
      m_img(q.FindField(QStringLiteral("IMG"))),
      m_rezI(q.FindField(QStringLiteral("REZ_I"))),
      m_typ(q.FindField(QStringLiteral("typ_rezerwacji"))),
      m_imie(q.FindField(QStringLiteral("REZ_I_IMIE"))),
      m_nazwisko(q.FindField(QStringLiteral("REZ_I_NAZ"))),
      m_tel(q.FindField(QStringLiteral("REZ_I_TEL"))),
      m_mail(q.FindField(QStringLiteral("REZ_I_MAIL"))),
      m_msc(q.FindField(QStringLiteral("REZ_I_MSC")))
{
}

WierszRezerwacji CzytnikRezerwacji::Wiersz() const
{
    // A column the result lacks has a null pointer here and reads as 0, as empty text or as an
    // invalid time, rather than failing.
    const auto liczba = [](TField* f) { return f ? f->AsInteger() : 0; };
    const auto tekst = [](TField* f) { return f && !f->IsNull() ? f->Value().toString() : QString(); };
    WierszRezerwacji w;
    w.Klucz = tekst(m_klucz);
    w.IdRez = liczba(m_idRez);
    w.IdStanowiska = liczba(m_st);
    w.IdPacjenta = liczba(m_pacjent);
    w.Poczatek = m_od ? m_od->AsDateTime() : QDateTime();
    w.Koniec = m_do ? m_do->AsDateTime() : QDateTime();
    w.Temat = tekst(m_temat);
    w.Notatki = tekst(m_notatki);
    w.Status = liczba(m_status);
    w.Cena = liczba(m_cena);
    w.PotwSms = liczba(m_sms);
    w.PotwEmail = liczba(m_email);
    // The IMG column holds the number of taken places; ZapiszRezerwacje writes Zajete back to it.
    w.Zajete = liczba(m_img);
    w.Internetowa = liczba(m_rezI);
    w.TypRezerwacji = liczba(m_typ);
    w.Imie = tekst(m_imie);
    w.Nazwisko = tekst(m_nazwisko);
    w.Telefon = tekst(m_tel);
    w.Email = tekst(m_mail);
    w.JednostkaKierujaca = tekst(m_msc);
    return w;
}

// ---- an item's look

QStringList LinieNotatek(const QString& notatki)
{
    QString t = notatki;
    // CR LF must be replaced before the lone CR, or each CR LF would become two breaks and add an
    // empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Saving puts a break after every line, so one final break is not a line of its own:
    // "a\r\nb\r\n" gives a and b. Only one is removed, so an empty last line survives.
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    if (t.isEmpty())
        return {};
    return t.split(QLatin1Char('\n'));
}

void UstawZnacznikiRezerwacji(WygladRezerwacji& w, int typRezerwacji, bool internetowa)
{
    w.TrackVisible = true;
    // Only type 1 has its own colour; every other value is shown as an ordinary visit.
    w.TrackColor = typRezerwacji == 1 ? KolorKolejnejWizyty : KolorZwyklejWizyty;
    w.Attachement = internetowa ? QStringLiteral("a") : QString();
}

// For 3 taken of 8 the text is "3 / 8   (5)", the bracket being the free places; it goes negative
// when more are taken than the station has.
QString TekstZajetosci(int zajete, int miejsca)
{
    return QStringLiteral("%1 / %2   (%3)").arg(zajete).arg(miejsca).arg(miejsca - zajete);
}

int ProcentZajetosci(int zajete, int miejsca)
{
    // No places counts as full, which also keeps the division below from dividing by zero.
    if (miejsca <= 0 || zajete >= miejsca)
        return 100;
    // Rounds down, so 3 of 8 gives 37 and 199 of 200 gives 99: 100 appears only when no place is
    // left. The 64-bit product cannot overflow.
    return std::max(0, int(qint64(zajete) * 100 / miejsca));
}

int MiejscaStanowiska(const MirStanowiska& stanowiska, int idStanowiska)
{
    const std::optional<MirStanowisko> st = stanowiska.Znajdz(idStanowiska);
    // An unknown station or a max_poz below 1 counts as one place, so the result is always at
    // least 1.
    return st ? std::max(1, st->max_poz) : 1;
}

PolaRezerwacji PolaZWiersza(const WierszRezerwacji& w)
{
    PolaRezerwacji p;
    p.IdStanowiska = w.IdStanowiska;
    p.IdPacjenta = w.IdPacjenta;
    p.Temat = w.Temat;
    p.Notatki = w.Notatki;
    p.Poczatek = w.Poczatek;
    // The end is kept as a length in seconds; with an unreadable start or end the length is 0.
    p.Dlugosc = w.Poczatek.isValid() && w.Koniec.isValid() ? w.Poczatek.secsTo(w.Koniec) : 0;
    p.Status = w.Status;
    p.Cena = w.Cena;
    p.PotwSms = w.PotwSms;
    p.PotwEmail = w.PotwEmail;
    p.Zajete = w.Zajete;
    p.TypRezerwacji = w.TypRezerwacji;
    p.JednostkaKierujaca = w.JednostkaKierujaca;
    return p;
}

// Fills both halves of an item from one row: what is drawn and the data behind it. A group
// reservation is known by its Tag, and its caption is replaced by the occupancy at the end, while
// o.Temat keeps the SUBJECT as read.
void WypelnijZWiersza(const WierszRezerwacji& w, const MirStanowiska& stanowiska, WygladRezerwacji& wyglad,
                      ObiektRezerwacji& o)
{
    wyglad.CaptionText = w.Temat;
    wyglad.Text = LinieNotatek(w.Notatki);
    wyglad.Tag = w.IdPacjenta;
    wyglad.Hint = wyglad.CaptionText;
    wyglad.Color = KolorStatusuRezerwacji(w.Status);
    // The row as read is what a later save compares the item with, so it must be taken from the
    // row and not from edited fields.
    o.Odczyt = PolaZWiersza(w);
    o.Temat = w.Temat;
    o.Notatki = w.Notatki;
    o.Status = w.Status;
    o.Cena = w.Cena;
    o.PotwSms = w.PotwSms;
    o.PotwEmail = w.PotwEmail;
    o.IdRez = w.IdRez;
    o.Zajete = w.Zajete;
    o.TypRezerwacji = w.TypRezerwacji;
    o.Imie = w.Imie;
    o.Nazwisko = w.Nazwisko;
    o.Telefon = w.Telefon;
    o.Email = w.Email;
    o.JednostkaKierujaca = w.JednostkaKierujaca;
    o.Internetowa = w.Internetowa;
    UstawZnacznikiRezerwacji(wyglad, o.TypRezerwacji, o.Internetowa == 1);
    // Cleared before the early return, so an item that used to be a group reservation does not
    // keep its progress bar.
    wyglad.Postep = false;
    wyglad.Completion = 0;
    if (wyglad.Tag != TagGrupowej)
        return;
    // The places are not in the row but come from the station, so they follow its current max_poz.
    o.Miejsca = MiejscaStanowiska(stanowiska, w.IdStanowiska);
    wyglad.Postep = true;
    wyglad.Completion = ProcentZajetosci(o.Zajete, o.Miejsca);
    wyglad.CaptionText = TekstZajetosci(o.Zajete, o.Miejsca);
    wyglad.Hint = wyglad.CaptionText;
}

QString TekstDymku(const QString& tekst, const ObiektRezerwacji* obiekt)
{
    // An empty text becomes a single space, so the result is never empty; the referring unit, if
    // known, follows on a line of its own.
    QString w = tekst.isEmpty() ? QStringLiteral(" ") : tekst;
    if (obiekt && !obiekt->JednostkaKierujaca.isEmpty())
        w += QStringLiteral("\r\n") + obiekt->JednostkaKierujaca;
    return w;
}

// ---- writing an item

namespace {

// An item read earlier, written over the row as it is now: only what the item changed from the row as read.
bool ZapiszZmienionaRezerwacje(DbConnection& db, ZapisywanaRezerwacja& r, const MirStanowiska& stanowiska,
                               PytaniaIKomunikaty& k)
{
    // The caller has already checked that Obiekt is set and has an IdRez; this function relies on
    // it.
    ObiektRezerwacji& o = *r.Obiekt;
    const PolaRezerwacji& odczyt = o.Odczyt;
    // Starts as a copy of the row as read, so a field not assigned below counts as unchanged.
    PolaRezerwacji nowe = odczyt;
    const bool grupowa = r.Tag == TagGrupowej;
    nowe.IdStanowiska = r.IdStanowiska;
    nowe.IdPacjenta = r.Tag;
    // A group reservation's title on screen is its occupancy, not a subject the user typed, so
    // Temat stays as read.
    if (!grupowa)
        nowe.Temat = r.Tytul;
    // The item holds the notes as lines: lines as read are the notes as read, whatever their line breaks.
    if (r.Tekst != LinieNotatek(odczyt.Notatki)) {
        nowe.Notatki.clear();
        for (const QString& linia : r.Tekst)
            nowe.Notatki += linia + QStringLiteral("\r\n");
    }
    nowe.Poczatek = r.Poczatek;
    nowe.Dlugosc = r.Poczatek.isValid() && r.Koniec.isValid() ? r.Poczatek.secsTo(r.Koniec) : 0;
    nowe.Status = o.Status;
    nowe.Cena = o.Cena;
    nowe.PotwSms = o.PotwSms;
    nowe.PotwEmail = o.PotwEmail;
    nowe.Zajete = o.Zajete;
    nowe.TypRezerwacji = o.TypRezerwacji;
    nowe.JednostkaKierujaca = o.JednostkaKierujaca;
    const int miejsca = grupowa ? MiejscaStanowiska(stanowiska, r.IdStanowiska) : 0;
    // odczyt refers into the item and changes when pokaz replaces o.Odczyt; this copy stays as the
    // row was first read.
    const PolaRezerwacji bylo = odczyt;
    const WynikZapisuRezerwacji w = ZapiszZmianyRezerwacji(db, o.IdRez, bylo, nowe, miejsca);
    // The item shows the row as written, or what the user changed over the row as it is now; with what
    // other stations changed in the columns left alone either way.
    const auto pokaz = [&](const PolaRezerwacji& t) {
        // The baseline becomes the row as it is now even when t carries the user's unsaved
        // changes, so the next save compares with current data and still sees those changes.
        o.Odczyt = w.Teraz;
        o.Temat = t.Temat;
        o.Notatki = t.Notatki;
        o.Status = t.Status;
        o.Cena = t.Cena;
        o.PotwSms = t.PotwSms;
        o.PotwEmail = t.PotwEmail;
        o.Zajete = t.Zajete;
        o.TypRezerwacji = t.TypRezerwacji;
        o.JednostkaKierujaca = t.JednostkaKierujaca;
        if (grupowa)
            o.Miejsca = miejsca;
        r.IdStanowiska = t.IdStanowiska;
        r.Tag = t.IdPacjenta;
        r.Tytul = t.Temat;
        r.Tekst = LinieNotatek(t.Notatki);
        r.Poczatek = t.Poczatek;
        // The fields carry a length instead of an end, so the end is worked out again from the
        // start.
        r.Koniec = t.Poczatek.addSecs(t.Dlugosc);
    };
    switch (w.Wynik) {
    case WynikZapisuRezerwacji::Zapisano:
        pokaz(w.Teraz);
        return true;
    case WynikZapisuRezerwacji::Usunieta:
        // The item is left as the user had it, because there is no row to show in its place.
        k.Pokaz(kUsunietaPozycja);
        return false;
    case WynikZapisuRezerwacji::Zmieniona:
        k.Pokaz(TekstZmianyNaInnymStanowisku(w));
        pokaz(PolaDoPonowienia(bylo, nowe, w.Teraz));
        // Tells the caller this refusal from the others that also return false: here the item has
        // been refreshed and can be saved again.
        r.ZmienionaGdzieIndziej = true;
        return false;
    case WynikZapisuRezerwacji::Niezapisana:
        break;
    }
    k.Pokaz(kBladModyfikacji);
    return false;
}

}  // namespace

// Saves an item in one of two ways. One with a key and a known IdRez is compared with the row as
// read, so changes from other stations are noticed; a new one, or one without that data, is
// written column by column through q. False means the user has already seen a message.
bool ZapiszRezerwacje(TADOQuery& q, ZapisywanaRezerwacja& r, const MirStanowiska& stanowiska,
                      PytaniaIKomunikaty& k)
{
    r.ZmienionaGdzieIndziej = false;
    ObiektRezerwacji* o = r.Obiekt;
    if (!r.Klucz.isEmpty() && o && o->IdRez > 0 && q.Connection())
        return ZapiszZmienionaRezerwacje(*q.Connection(), r, stanowiska, k);

    bool nowa = r.Klucz.isEmpty();
    try {
        q.Close();
        // Keys are compared exactly; the first, case-blind test lets the lookup use the key's index.
        q.SetSQL(QStringLiteral("select * from Schedules where KEYFIELD = ? and KEYFIELD = ? COLLATE BINARY"));
        q.SetParams({r.Klucz, r.Klucz});
        q.Open();
    } catch (const std::exception&) {
        k.Pokaz(nowa ? kBladWstawiania : kBladModyfikacji);
        return false;
    }
    // An item with a key but no row was deleted meanwhile; it is reported and not inserted again.
    if (q.IsEmpty() && !nowa) {
        k.Pokaz(kUsunietaPozycja);
        return false;
    }
    nowa = q.IsEmpty();
    QString klucz = r.Klucz;
    try {
        if (nowa) {
            // The new key stays in a local variable until Post has succeeded, so a failed insert
            // leaves the item without a key and the next try is again an insert.
            klucz = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
            q.Append();
            q.FieldByName(QStringLiteral("KEYFIELD")).SetAsString(klucz);
        } else {
            q.Edit();
        }
        // A group reservation's title is always its occupancy, never a caption left from before.
        QString tytul = r.Tytul;
        if (r.Tag == TagGrupowej && r.Obiekt) {
            // Refreshed before the caption is made, since the item may have moved to a station
            // with a different number of places.
            r.Obiekt->Miejsca = MiejscaStanowiska(stanowiska, r.IdStanowiska);
            tytul = TekstZajetosci(r.Obiekt->Zajete, r.Obiekt->Miejsca);
        }
        QString notatki;
        for (const QString& linia : r.Tekst)
            notatki += linia + QStringLiteral("\r\n");
        q.FieldByName(QStringLiteral("ID_STANOWISKA")).SetAsInteger(r.IdStanowiska);
        q.FieldByName(QStringLiteral("ID_PACJENTA")).SetAsInteger(r.Tag);
        q.FieldByName(QStringLiteral("SUBJECT")).SetAsString(tytul);
        q.FieldByName(QStringLiteral("NOTES")).SetAsString(notatki);
        q.FieldByName(QStringLiteral("STARTTIME")).SetAsDateTime(r.Poczatek);
        q.FieldByName(QStringLiteral("ENDTIME")).SetAsDateTime(r.Koniec);
        // Without an object these columns are not touched: an edited row keeps the values it has.
        if (ObiektRezerwacji* o = r.Obiekt) {
            q.FieldByName(QStringLiteral("Cena")).SetAsInteger(o->Cena);
            q.FieldByName(QStringLiteral("status")).SetAsInteger(o->Status);
            q.FieldByName(QStringLiteral("POTW_SMS")).SetAsInteger(o->PotwSms);
            q.FieldByName(QStringLiteral("POTW_EMAIL")).SetAsInteger(o->PotwEmail);
            q.FieldByName(QStringLiteral("IMG")).SetAsInteger(o->Zajete);
            q.FieldByName(QStringLiteral("REZ_I_MSC")).SetAsString(o->JednostkaKierujaca);
            if (TField* typ = q.FindField(QStringLiteral("typ_rezerwacji")))
                typ->SetAsInteger(o->TypRezerwacji);
        }
        q.Post();
        if (r.Obiekt) {
            // IDREZ is not set by this code but read back after Post; with it, the item's next
            // save takes the comparing path.
            r.Obiekt->IdRez = q.FieldByName(QStringLiteral("IDREZ")).AsInteger();
            // What the next save of this item compares with.
            if (q.Connection())
                OdczytajPolaRezerwacji(*q.Connection(), r.Obiekt->IdRez, r.Obiekt->Odczyt);
        }
        r.Klucz = klucz;
        r.Tytul = tytul;
    } catch (const std::exception&) {
        // An open edit or insert is cancelled so that it does not stay pending in q. A failure of
        // the cancel itself is swallowed, so the user still gets the message and the caller false.
        try {
            if (q.State() == TDataSetState::Edit || q.State() == TDataSetState::Insert)
                q.Cancel();
        } catch (const std::exception&) {
        }
        k.Pokaz(nowa ? kBladWstawiania : kBladModyfikacji);
        return false;
    }
    return true;
}

}  // namespace mir
