/*
 * Builds and runs the SQL behind the configuration pages and turns stored values into page fields
 * and back. Data changes go through WTransakcji, which commits only when the passed work reports
 * zero or more rows. Settings are kept as numbered texts: CzytajWartosciKonfiguracji fills the
 * page structures, the Pary functions turn each page back into code and text pairs, and
 * ZapiszWartosci compares those with what was read, what was shown and what is stored now. The
 * caller therefore has to take a WartosciStron from TekstyStronUstawien before the first save and
 * pass the same object to later saves.
 */
#include "shell/Konfiguracja.h"

#include <QtCore/QHash>

#include "data/util/DataCzas.h"
#include "data/db/DbConnection.h"
#include "data/db/RegulaZapisu.h"
#include "data/db/TADOQuery.h"
#include "data/db/SqlFunkcje.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/Teksty.h"
#include "data/util/UTILStrStrList.h"
#include "data/stanowiska/WartosciBazy.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "shell/UruchomienieModulu.h"
#include "shell/WartosciProgramu.h"

namespace mir {

namespace {

// Off is written as "N", not as an empty text, because reading replaces an empty text with the
// code's default, which may be "T".
QString T(bool b) { return b ? QStringLiteral("T") : QStringLiteral("N"); }

// Callers may pass null when they do not want the reason.
void UstawBlad(QString* blad, const QString& tekst)
{
    if (blad)
        *blad = tekst;
}

// One transaction around `praca`; the rows it reports changed, or -1 with the reason.
template <typename F>
int WTransakcji(DbConnection& db, QString* blad, F&& praca)
{
    // Checked first so that the user gets a plain message instead of a driver error from a failed
    // transaction start.
    if (!db.Connected()) {
        UstawBlad(blad, QStringLiteral("Brak połączenia z bazą danych."));
        return -1;
    }
    DbTransaction tr(db);
    if (!tr.Started()) {
        UstawBlad(blad, db.LastError());
        return -1;
    }
    QString b;
    // The work returns a negative number to give up. The function then leaves without calling
    // Commit, so statements that already succeeded inside it are not kept.
    const int zmienione = praca(b);
    if (zmienione < 0) {
        // The work's own text wins; the connection's last error is used only when the work failed
        // without giving a reason.
        UstawBlad(blad, b.isEmpty() ? db.LastError() : b);
        return -1;
    }
    if (!tr.Commit(&b)) {
        UstawBlad(blad, b);
        return -1;
    }
    return zmienione;
}

// One statement; rows changed or -1.
int Wykonaj(DbConnection& db, const QString& sql, const QVariantList& parametry, QString& blad)
{
    if (!db.Exec(sql, parametry, &blad))
        return -1;
    // Read straight after Exec, as the count belongs to the latest statement; another statement in
    // between would replace it.
    return db.Changes();
}

}  // namespace

// ---- station list ----

QStringList PozycjeStatusuStanowisk()
{
    // The order follows the numbers of StatusStanowisk (0, 1, 2), so a list index can stand for
    // the status. Change both together.
    return {QStringLiteral("wszystkie"), QStringLiteral("aktywne"), QStringLiteral("nieaktywne")};
}

QStringList PolaListyStanowisk()
{
    // Parallel to TytulyListyStanowisk: position n here is the field under title n there.
    // SortowanieStanowisk also takes its field names from this list.
    return {QStringLiteral("IDST"), QStringLiteral("NAZWA"), QStringLiteral("TYP"), QStringLiteral("OPIS")};
}

QStringList TytulyListyStanowisk()
{
    return {QStringLiteral("ID"), QStringLiteral("Nazwa stanowiska"), QStringLiteral("Typ"), QStringLiteral("Opis")};
}

QString SortowanieStanowisk(int kolumna, bool malejaco)
{
    const QStringList pola = PolaListyStanowisk();
    // Only names from the fixed list reach the SQL text; a bad index gives "", and
    // ZapytanieStanowisk then sorts by NAZWA. Column 1 descending gives " order by NAZWA desc".
    if (kolumna < 0 || kolumna >= pola.size())
        return {};
    return QStringLiteral(" order by ") + pola.at(kolumna) + (malejaco ? QStringLiteral(" desc") : QStringLiteral(" asc"));
}

QString ZapytanieStanowisk(const QString& prefiks, StatusStanowisk status, const QString& sortowanie,
                           QVariantList& parametry)
{
    // Always true, so each later condition can simply be added with "and", whether or not a prefix
    // was given.
    QString warunek = QStringLiteral(" 1=1 ");
    if (!prefiks.isEmpty()) {
        warunek += QStringLiteral(" and NAZWA like ? escape '\\'");
        // The prefix is escaped before '%' is added, so that this '%' is the only wildcard: "Gab"
        // becomes "Gab%", while a typed '%' or '_' is matched as itself. The escape clause above
        // has to name the character EscapujLike uses.
        parametry << EscapujLike(prefiks) + QLatin1Char('%');
    }
    // A station with NULL in Status counts as active. One with an empty, non-null Status matches
    // neither branch and appears only under "wszystkie".
    if (status == StatusStanowisk::Nieaktywne)
        warunek += QStringLiteral(" and Status like '%Nie%' ");
    else if (status == StatusStanowisk::Aktywne)
        warunek += QStringLiteral(" and (Status is null or Status like '%Tak%' )");
    return QStringLiteral("select * from STANOWISKA where ") + warunek
        + (sortowanie.isEmpty() ? QStringLiteral(" order by NAZWA") : sortowanie);
}

// The two deletes stand or fall together. Row counts are dropped on purpose: a station without
// periods or colours is still a success.
bool UsunDaneStanowiska(DbConnection& db, int idst, QString* blad)
{
    return WTransakcji(db, blad, [&](QString& b) {
               if (Wykonaj(db, QStringLiteral("delete from stanowiska_praca where idsp_st=?"), {idst}, b) < 0)
                   return -1;
               return Wykonaj(db, QStringLiteral("delete from stanowiska_kolory where idsk_st=?"), {idst}, b) < 0 ? -1 : 0;
           })
        >= 0;
}

bool UsunStanowisko(DbConnection& db, int idst, QString* blad)
{
    // UsunDaneStanowiska opens its own DbTransaction while this one is open, so the code depends
    // on DbTransaction allowing nesting. The dependent rows go first and the station row last; an
    // id with no row deletes nothing and still gives true, because 0 is not a failure.
    return WTransakcji(db, blad, [&](QString& b) {
               if (!UsunDaneStanowiska(db, idst, &b))
                   return -1;
               return Wykonaj(db, QStringLiteral("delete from STANOWISKA where IDST=?"), {idst}, b);
           })
        >= 0;
}

// ---- reassignments ----

int PrzypiszWszystkieWizyty(DbConnection& db, int idst, QString* blad)
{
    return WTransakcji(db, blad, [&](QString& b) {
        // There is no where clause, so visits already at the station are updated as well, and the
        // previous assignment cannot be recovered after the commit.
        return Wykonaj(db, QStringLiteral("update wizyty set idstanowisko=?"), {idst}, b);
    });
}

int PrzypiszWizytyZUsunietych(DbConnection& db, int idst, QString* blad)
{
    // A visit without a station (NULL) has no station row either, so it moves too.
    return WTransakcji(db, blad, [&](QString& b) {
        // With "not in" a NULL idstanowisko would make the condition NULL and the visit would be
        // skipped; "not exists" is true for it. Visits left behind by UsunStanowisko are picked up
        // here too.
        return Wykonaj(db,
                       QStringLiteral("update wizyty set idstanowisko=? where not exists "
                                      "(select 1 from STANOWISKA where STANOWISKA.IDST = wizyty.idstanowisko)"),
                       {idst}, b);
    });
}

QStringList TabeleSlownikow()
{
    // PrzypiszSlowniki joins these names straight into SQL, since a table name cannot be a bound
    // parameter; keep them constants. Each table listed needs an idst column.
    return {QStringLiteral("sl_leki"),      QStringLiteral("sl_rozpoznania"), QStringLiteral("sl_wizyty"),
            QStringLiteral("sl_opisy_form"), QStringLiteral("sl_opisy"),     QStringLiteral("sl_zalecenia")};
}

int PrzypiszSlowniki(DbConnection& db, int idst, QString* blad)
{
    return WTransakcji(db, blad, [&](QString& b) {
        int razem = 0;
        for (const QString& tabela : TabeleSlownikow()) {
            const int n = Wykonaj(db, QStringLiteral("update ") + tabela + QStringLiteral(" set idst=?"), {idst}, b);
            // A failure in a later table also undoes the tables already moved, so the dictionaries
            // never end up split between stations.
            if (n < 0)
                return -1;
            razem += n;
        }
        return razem;
    });
}

// ---- registration clean-up ----

QDate GranicaStarychRezerwacji(const QDate& dzisiaj) { return dzisiaj.addYears(-1); }

// Uses the same strict condition as UsunStareRezerwacje, so the number announced matches the
// removal when both get the same boundary. For 10 March 2025 the boundary is 10 March 2024, and
// entries of that day stay.
int LiczbaStarychRezerwacji(DbConnection& db, const QDate& granica, QString* blad)
{
    if (!db.Connected() || !granica.isValid()) {
        UstawBlad(blad, QStringLiteral("Brak połączenia z bazą danych."));
        return -1;
    }
    bool ok = false;
    const QVariant v = db.Scalar(QStringLiteral("select count(*) as liczba from Schedules where STARTTIME < ?"),
                                 {DataNaIsoDzien(granica)}, &ok);
    // A failed query must not look like zero old entries, so `ok` is tested before the value is
    // converted.
    if (!ok) {
        UstawBlad(blad, db.LastError());
        return -1;
    }
    return v.toInt();
}

int UsunStareRezerwacje(DbConnection& db, const QDate& granica, QString* blad)
{
    // Refused before the transaction opens, so no delete is ever run with an unusable boundary.
    if (!granica.isValid()) {
        UstawBlad(blad, QStringLiteral("Błędna data."));
        return -1;
    }
    return WTransakcji(db, blad, [&](QString& b) {
        return Wykonaj(db, QStringLiteral("delete from Schedules where STARTTIME < ?"), {DataNaIsoDzien(granica)}, b);
    });
}

// ---- diagnosis field ----

int UzupelnijRozpoznania(DbConnection& db, QString* blad)
{
    // The codes as the visit window joins them: kind 1000..1099 rows of the visit and its patient, newest
    // first, empty codes adding nothing. The ordered subquery fixes the order group_concat sees.
    const QString kody =
        QStringLiteral("(select group_concat(k, ', ') from (select p.kod_procedury as k from procedury p where ")
        + WarunekWierszyWMocy(RodzajWierszyWizyty::Rozpoznania, QStringLiteral("p"))
        + QStringLiteral(" and p.IDPAC_PROC=wizyty.IDKARTYWIZYTY "
                         "and p.ID_PROC_WIZYTA=wizyty.IDWIZYTY and length(p.kod_procedury)>0 order by p.id_procedury desc))");
    // The same subquery is the new value and the length test. With no codes group_concat gives
    // NULL, the test is not true and the visit stays as it is; a text of 201 characters is
    // skipped, not cut. Codes A1 (older) and B2 (newer) give "B2, A1", 6 characters, which is
    // stored. There is nothing to bind: the subquery refers to the row being updated.
    const QString sql = QStringLiteral("update wizyty set rozpoznanie=") + kody
        + QStringLiteral(" where (rozpoznanie is null or length(rozpoznanie)=0) and length(") + kody
        + QStringLiteral(") between 1 and ") + QString::number(MaksDlugoscRozpoznania);
    return WTransakcji(db, blad, [&](QString& b) { return Wykonaj(db, sql, {}, b); });
}

// ---- values kept in the database ----

WartosciKonfiguracji CzytajWartosciKonfiguracji(DbConnection& db)
{
    // A code read below must be listed here; one left out would come back empty and silently show
    // its default.
    static const QList<int> kKody = {200, 210, 220, 221, 222, 223, 224, 225, 226, 227, 230, 231, 240, 250, 260, 270, 272,
                                     280, 290, 300, 310, 320, 410, 411, 420, 440, 500, 510, 600, 610, 620, 622,
                                     623, 630, 700, 710};
    const QHash<int, QString> z = CzytajWartosci(db, kKody);
    auto w = [&](int kod) {
        const QString v = z.value(kod);
        // Missing and empty are treated alike, so clearing a value whose default is not empty
        // brings that default back at the next read.
        return v.isEmpty() ? DomyslnaWartosc(kod) : v;
    };
    // Only an exact "T" is on; "N", an empty result or other text is off.
    auto f = [&](int kod) { return w(kod) == QLatin1String("T"); };

    WartosciKonfiguracji k;
    StronaUstawien& u = k.Ustawienia;
    // Stored the other way round: "T" under 200 limits the list, so the field is true for anything
    // else. ParyUstawien turns it back.
    u.WszystkieWizyty = w(200) != QLatin1String("T");
    u.EdycjaDanychWizyty = f(210);
    u.BlokadaEdycji = f(300);
    u.Slowniki = f(310);
    u.OgraniczWydruk = f(320);
    u.NazwaWizytyWylaczEdycje = f(410);
    u.JednostkaKierujacaWylaczEdycje = f(411);
    u.RejestracjaBezLogowania = f(420);
    u.PozwolDuplikatyPesel = f(440);
    u.AktualizujStatusRezerwacji = f(700);
    u.UsuwajZalaczniki = f(710);

    StronaRezerwacji& r = k.Rezerwacje;
    r.Ulica = w(220);
    r.Kod = w(221);
    r.Miejscowosc = w(222);
    r.Telefon = w(223);
    r.TelefonRejestracji = w(224);
    r.Mail = w(225);
    r.Www = w(226);
    r.Nazwa = w(227);
    r.Login = w(230);
    r.Haslo = w(231);
    r.Grupuj = f(240);
    r.TylkoUzytkownicy = f(250);
    r.BlokujTermin = f(260);
    r.Tygodnie = w(270);
    r.HasloWymiany = w(272);
    r.ClientId = w(500);
    r.ClientSecret = w(510);

    k.Karta.LiczbaPunktow = w(280);
    const QString progi = w(290);
    if (!progi.isEmpty()) {
        QString t = progi;
        // "\r\n" is replaced before the single '\r'; the other order would turn each line end into
        // two and add blank rows.
        t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        k.Karta.Progi = t.split(QLatin1Char('\n'));
        // Drops the empty piece after a closing line end: "5=100\r\n10=200\r\n" splits into three
        // pieces and keeps two. Blank lines in the middle remain.
        if (!k.Karta.Progi.isEmpty() && k.Karta.Progi.last().isEmpty())
            k.Karta.Progi.removeLast();
    }

    StronaPodpisu& p = k.Podpis;
    p.Serwer = w(600);
    p.ClientId = w(610);
    p.ClientSecret = w(620);
    p.PrzesuniecieX = w(622);
    p.PrzesuniecieY = w(623);
    p.TrybBiometrii = w(630);
    return k;
}

namespace {

// The pages' values as the pages write them, by page.
QList<QPair<int, QString>> ParyUstawien(const StronaUstawien& s)
{
    // Codes 200 and 210 use an empty text for the state that is not "T", unlike the flags below,
    // which write "N".
    return {{200, s.WszystkieWizyty ? QString() : QStringLiteral("T")},
            {210, s.EdycjaDanychWizyty ? QStringLiteral("T") : QString()},
            {300, T(s.BlokadaEdycji)},
            {310, T(s.Slowniki)},
            {320, T(s.OgraniczWydruk)},
            {410, T(s.NazwaWizytyWylaczEdycje)},
            {411, T(s.JednostkaKierujacaWylaczEdycje)},
            {420, T(s.RejestracjaBezLogowania)},
            {440, T(s.PozwolDuplikatyPesel)},
            {700, T(s.AktualizujStatusRezerwacji)},
            {710, T(s.UsuwajZalaczniki)}};
}

QList<QPair<int, QString>> ParyRezerwacji(const StronaRezerwacji& s)
{
    // Codes 500 and 510 are left out, so a save never touches them and they take no part in the
    // conflict check.
    return {{220, s.Ulica},  {221, s.Kod},   {222, s.Miejscowosc}, {223, s.Telefon},
            {224, s.TelefonRejestracji}, {225, s.Mail}, {226, s.Www}, {227, s.Nazwa},
            {230, s.Login},  {231, s.Haslo}, {240, T(s.Grupuj)},   {250, T(s.TylkoUzytkownicy)},
            {260, T(s.BlokujTermin)}, {270, s.Tygodnie}, {272, s.HasloWymiany}};
}

QList<QPair<int, QString>> ParyKarty(const QString& liczbaPunktow, const QStringList& progi)
{
    // Lines are joined with "\r\n"; the reader accepts that as well as single line ends.
    return {{280, liczbaPunktow}, {290, progi.join(QLatin1String("\r\n"))}};
}

QList<QPair<int, QString>> ParyKontaPodpisu(const QString& serwer, const QString& clientId, const QString& secret)
{
    // Trimmed here, so the stored and the typed text are compared in the same form and stray
    // blanks do not count as an edit.
    return {{600, serwer.trimmed()}, {610, clientId.trimmed()}, {620, secret.trimmed()}};
}

QList<QPair<int, QString>> ParyUstawienPodpisu(const QString& tryb, const QString& x, const QString& y)
{
    return {{630, tryb.trimmed()}, {622, x.trimmed()}, {623, y.trimmed()}};
}

// Every page's texts, as the pages show the values read and write them back.
QHash<int, QString> TekstyWartosci(const WartosciKonfiguracji& w)
{
    // Stored values are passed through the same functions that prepare a save. Without that, a
    // mere difference in form would look like an edit or like another station's change.
    QHash<int, QString> t;
    QStringList progi;
    // Puts stored lines into the editor's form: a line "5" without '=' becomes "5=", just as a row
    // with an empty second cell would.
    for (const auto& [rabat, punkty] : ProgiZTekstu(w.Karta.Progi))
        progi << rabat + QLatin1Char('=') + punkty;
    // The lists share no code, so the order of insertion does not matter.
    for (const auto& lista : {ParyUstawien(w.Ustawienia), ParyRezerwacji(w.Rezerwacje),
                              ParyKarty(QString::number(LiczbaPunktowNaStronie(w.Karta.LiczbaPunktow)), progi),
                              ParyKontaPodpisu(w.Podpis.Serwer, w.Podpis.ClientId, w.Podpis.ClientSecret),
                              ParyUstawienPodpisu(w.Podpis.TrybBiometrii, w.Podpis.PrzesuniecieX,
                                                  w.Podpis.PrzesuniecieY)})
        for (const auto& [kod, tekst] : lista)
            t.insert(kod, tekst);
    return t;
}

// The pages' labels, named when another station changed a value; a tick is told as "tak"/"nie".
struct EtykietaWartosci {
    // Points to a literal holding UTF-8 text, which is why it is later read with fromUtf8.
    const char* etykieta;
    bool znacznik;
};

EtykietaWartosci Etykieta(int kod)
{
    static const QHash<int, EtykietaWartosci> etykiety = {
        {200, {"Widoczność wizyt z innych stanowisk", false}},
        {210, {"Pozwól na edycję danych (zwolnienia, procedury) z poprzednich wizyt", true}},
        {300, {"Zablokuj możliwość edycji wizyty po 2 godzinach od daty jej wprowadzenia", true}},
        {310, {"Każde stanowisko ma swoje własne zestawy słowników", true}},
        {320, {"Zablokuj możliwość tworzenia zestawień w module Rezerwacji", true}},
        {410, {"Wyłącz możliwość edycji nazwy wizyty", true}},
        {411, {"Wyłącz możliwość edycji jednostki kierującej", true}},
        {420, {"Dostęp do modułu Rejestracja bez logowania", true}},
        {440, {"Pozwól na powtórzenia numeru PESEL", true}},
        {700, {"Aktualizuj status rezerwacji", true}},
        {710, {"Usuwaj załączniki", true}},
        {220, {"Ulica", false}},
        {221, {"Kod", false}},
        {222, {"Miejscowość", false}},
        {223, {"Telefon", false}},
        {224, {"Rejestracja", false}},
        {225, {"E-mail", false}},
        {226, {"Strona WWW", false}},
        {227, {"Nazwa mirovelu", false}},
        {230, {"Login", false}},
        {231, {"Hasło", false}},
        {240, {"Grupuj stanowiska według typu", true}},
        {250, {"Rezerwacje mogą być dokonywane tylko przez zarejestrowanych użytkowników", true}},
        {260, {"Blokuj na grafiku terminy potwierdzonych rezerwacji", true}},
        {270, {"Tygodnie", false}},
        {272, {"Hasło wymiany grafików", false}},
        {280, {"Liczba punktów za wydaną 1 PLN", false}},
        {290, {"Progi rabatowe", false}},
        {600, {"Serwer SignOnTab", false}},
        {610, {"Client ID", false}},
        {620, {"Client Secret", false}},
        {622, {"Przesunięcie elementów X", false}},
        {623, {"Przesunięcie elementów Y", false}},
        {630, {"Podpis biometryczny", false}},
    };
    // An unknown code gets an empty label, and a conflict on it would name nothing; give every
    // code added to a Pary function an entry above.
    return etykiety.value(kod, {"", false});
}

// Writes in one transaction the values of `teraz` the user edited from what the page showed, each only while
// what is stored, as the page reads it, is still what was read; another station's value of an edited one throws
// KonfliktZapisu by the pages' labels (a password or secret not shown), the value now becoming the one read.
// False with nothing written when anything fails.
bool ZapiszWartosci(DbConnection& db, const QList<QPair<int, QString>>& teraz, WartosciStron& strony)
{
    // These three live outside the lambda because they are needed after the transaction has ended.
    QList<ZmienionePole> inne;
    QHash<int, QString> obecne;
    QList<int> edytowane;
    for (const auto& [kod, tekst] : teraz)
        if (PoleEdytowane(strony.pokazane.value(kod), tekst))
            edytowane << kod;
    const int wynik = WTransakcji(db, nullptr, [&](QString& b) {
        // Read again inside the transaction, so the comparison and the writes form one unit.
        obecne = TekstyWartosci(CzytajWartosciKonfiguracji(db));
        QList<QPair<int, QString>> doZapisu;
        for (const auto& [kod, tekst] : teraz) {
            if (!edytowane.contains(kod))
                continue;
            const QString jest = obecne.value(kod);
            // Example for code 270, read as "4" and typed as "6": if "4" is still stored, "6" is
            // queued; if "6" is stored, nothing is needed; if "8" is stored, the field is a
            // conflict and "8" is shown.
            if (!PoleEdytowane(strony.odczytane.value(kod), jest)) {
                doZapisu << qMakePair(kod, tekst);
                continue;
            }
            if (!PoleEdytowane(jest, tekst))
                continue;  // the other station stored what the user typed
            const EtykietaWartosci e = Etykieta(kod);
            // These values would otherwise appear in clear text in the conflict message.
            const bool tajne = kod == 231 || kod == 272 || kod == 620;
            const QString pokaz = tajne        ? QStringLiteral("(zmienione)")
                                  : e.znacznik ? (jest == QLatin1String("T") ? QStringLiteral("tak") : QStringLiteral("nie"))
                                  : kod == 200 ? (jest.isEmpty() ? QStringLiteral("wszystkie wizyty")
                                                                : QStringLiteral("tylko wizyty tego typu"))
                                               : jest;
            inne << ZmienionePole{QString::fromUtf8(e.etykieta), pokaz};
        }
        // Tested after the whole loop, so the message lists every conflict at once; the queued
        // fields without a conflict are not written either.
        if (!inne.isEmpty())
            return -1;
        for (const auto& [kod, tekst] : doZapisu)
            if (!ZapiszWartosc(db, kod, tekst)) {
                b = QStringLiteral("KOD %1").arg(kod);
                return -1;
            }
        return 0;
    });
    // Must come before the test of `wynik`, because a conflict also returns -1 and would otherwise
    // be reported as a plain failure.
    if (!inne.isEmpty()) {
        // The user has seen those values: saving again applies what was typed over them.
        for (int kod : edytowane)
            strony.odczytane.insert(kod, obecne.value(kod));
        // Thrown once the transaction is closed. `pokazane` is left alone, so the fields still
        // count as edited at the next save, which then finds the refreshed `odczytane` and writes
        // them.
        throw KonfliktZapisu(inne);
    }
    if (wynik != 0)
        return false;
    for (const auto& [kod, tekst] : teraz)
        if (edytowane.contains(kod)) {
            // Both maps move to the saved text, so a second save without typing writes nothing.
            // Codes not edited keep their old entries.
            strony.odczytane.insert(kod, tekst);
            strony.pokazane.insert(kod, tekst);
        }
    return true;
}

}  // namespace

WartosciStron TekstyStronUstawien(const WartosciKonfiguracji& w)
{
    // `w` has to be the values the window was filled from. With a fresher read, another station's
    // change would pass for what the user saw and be overwritten without a conflict.
    const QHash<int, QString> t = TekstyWartosci(w);
    return {t, t};
}

// The program-wide copies of 200 and 210 are not changed here; OdswiezWartosciGlobalne does that
// after a successful save.
bool ZapiszStroneUstawien(DbConnection& db, const StronaUstawien& s, WartosciStron& pokazane)
{
    return ZapiszWartosci(db, ParyUstawien(s), pokazane);
}

bool ZapiszStroneRezerwacji(DbConnection& db, const StronaRezerwacji& s, WartosciStron& pokazane)
{
    return ZapiszWartosci(db, ParyRezerwacji(s), pokazane);
}

// Nothing is validated here, so SprawdzStroneKarty belongs before it. Each line should contain
// '=', the form TekstyWartosci compares with.
bool ZapiszStroneKarty(DbConnection& db, const QString& liczbaPunktow, const QStringList& progi,
                       WartosciStron& pokazane)
{
    return ZapiszWartosci(db, ParyKarty(liczbaPunktow, progi), pokazane);
}

// Shares no code with ZapiszUstawieniaPodpisu, so either group can be saved without disturbing the
// other's entries in `pokazane`.
bool ZapiszKontoPodpisu(DbConnection& db, const QString& serwer, const QString& clientId, const QString& secret,
                        WartosciStron& pokazane)
{
    return ZapiszWartosci(db, ParyKontaPodpisu(serwer, clientId, secret), pokazane);
}

bool ZapiszUstawieniaPodpisu(DbConnection& db, int trybBiometrii, const QString& x, const QString& y,
                             WartosciStron& pokazane)
{
    // The mode is stored as decimal text like the other values; the shifts are passed on as typed,
    // without a check that they are numbers.
    return ZapiszWartosci(db, ParyUstawienPodpisu(QString::number(trybBiometrii), x, y), pokazane);
}

void OdswiezWartosciGlobalne(DbConnection& db)
{
    // The setting lives under two names, which are assigned together so that readers of either see
    // the same value.
    TylkoWizytyGrupy = CzytajWartosc(db, 200, DomyslnaWartosc(200));
    WartosciUruchomienia.TylkoWizytyGrupy = TylkoWizytyGrupy;
    WartosciUruchomienia.EdycjaDanychPoprzednichWizyt = CzytajWartosc(db, 210, DomyslnaWartosc(210));
}

// Also used by TekstyWartosci, so an untouched edit compares equal to the stored text even when
// that text has another form.
int LiczbaPunktowNaStronie(const QString& zapisane) { return LiczbaPunktowZTekstu(zapisane); }

QList<QPair<QString, QString>> ProgiZTekstu(const QStringList& linie)
{
    QList<QPair<QString, QString>> wynik;
    for (const QString& l : linie) {
        // Only the first '=' divides: "5=100=x" gives ("5", "100=x") and "=100" gives ("", "100").
        // A line without one keeps its text with an empty value, so nothing is lost.
        const int i = int(l.indexOf(QLatin1Char('=')));
        if (i < 0)
            wynik.append({l, QString()});
        else
            wynik.append({l.left(i), l.mid(i + 1)});
    }
    return wynik;
}

QString SprawdzStroneKarty(const QString& punkty, const QList<QPair<QString, QString>>& progi)
{
    int p = 0;
    // The parse comes first, so `p` is compared only after it was read successfully.
    if (!CzytajLiczbe(punkty, p) || p <= 0)
        return QStringLiteral("Liczba punktów musi być większa od zera!");
    for (const auto& [rabat, pkt] : progi) {
        // Empty cells pass, so a row with one or both cells blank is accepted. Rows are checked
        // from the top, Rabat before Punkty, and the limits 1 and 100 are themselves allowed.
        if (!rabat.isEmpty()) {
            int r = 0;
            if (!CzytajLiczbe(rabat, r))
                return QStringLiteral("Błędna wartość w kolumnie Rabat!");
            if (r < 1 || r > 100)
                return QStringLiteral("Wartości w kolumnie rabat mogą być z zakresu [1-100]!");
        }
        if (!pkt.isEmpty()) {
            int n = 0;
            if (!CzytajLiczbe(pkt, n))
                return QStringLiteral("Błędna wartość w kolumnie Punkty!");
            if (n <= 0)
                return QStringLiteral("Wartości w kolumnie Punkty muszą być większe od zera!");
        }
    }
    return {};
}

QString TekstUzytkownikowPodpisu(const UTILStrStrList& lista)
{
    QStringList klucze;
    // Seven keys a to g give "a,b,c,d,e,f,... Razem: 7"; exactly six show no total, and an empty
    // list leaves only the caption.
    for (int i = 0; i < lista.Liczba() && i < 6; ++i)
        klucze << lista.PodajKlucz(i);
    QString tekst = klucze.join(QLatin1Char(','));
    if (lista.Liczba() > 6)
        tekst += QStringLiteral(",... Razem: ") + QString::number(lista.Liczba());
    return QStringLiteral("Lista użytkowników/urządzeń: ") + tekst;
}

}  // namespace mir
