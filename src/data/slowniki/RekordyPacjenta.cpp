/*
 * Reads and writes the records around a patient: card numbers, name and address texts, visit and
 * reservation summaries, procedures, diagnoses, test results, referring units and loyalty points.
 * Many queries run through two shared objects of the data module, ADOQuery and ADOQueryPom, so a
 * call replaces the result an earlier call left open there. SQL conditions for rows in force come
 * from WarunekWizytWMocy and WarunekWierszyWMocy, which the queries paste into their text. Most
 * readers turn a failure into an empty text, 0 or -1, while ZapiszZestawienieLab and
 * ZmienStatusRezerwacji let errors reach the caller. Work that must not be left half done, such as
 * numbering a new card, runs inside a DbTransaction.
 */
#include "data/slowniki/RekordyPacjenta.h"

#include "data/util/Daty.h"

#include <sqlcipher/sqlite3.h>

#include <QtCore/QLocale>
#include <QtCore/QVariantList>


#include "data/util/DataCzas.h"
#include "data/db/DbConnection.h"
#include "data/db/RegulaZapisu.h"
#include "data/db/ZapisPolOkna.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/Teksty.h"

using mir::TADOQuery;

namespace {

QString T(TADOQuery& q, const char* pole) { return q.FieldByName(QLatin1String(pole)).AsString(); }
int I(TADOQuery& q, const char* pole) { return q.FieldByName(QLatin1String(pole)).AsInteger(); }

// Called from catch blocks to drop a pending edit. A failure of Cancel is swallowed, so the error
// that led here stays the one being handled.
void Anuluj(TADOQuery& q)
{
    try {
        q.Cancel();
    } catch (...) {
    }
}

// " | Lekarz: ..." or " | Stanowisko: ..." for a visit or reservation of another station than the given one.
QString CzescStanowiska(int idStanowiskaWiersza, int idStanowiska)
{
    if (idStanowiskaWiersza == idStanowiska)
        return {};
    const std::optional<MirStanowisko> st = ListaStanowisk.Znajdz(idStanowiskaWiersza);
    // A station that is no longer in the list adds nothing to the text.
    if (!st)
        return {};
    // The doctor's name is preferred; the station's own name stands in only when no doctor is
    // recorded.
    if (st->NAZWA_LEKARZA.isEmpty())
        return QStringLiteral(" | Stanowisko: ") + st->NAZWA;
    return QStringLiteral(" | Lekarz: ") + st->NAZWA_LEKARZA;
}

}  // namespace

// The highest card number of a prefix. The prefix compares as the column does (PL_CI), and an empty prefix
// is the same as none: the cursor stores an empty text as NULL. Each form is served by one of the two unique
// indexes of UtworzIndeksNumeruKarty.
QVariant NajwyzszyNumerKarty(mir::DbConnection& db, const QString& prefiks, bool* ok)
{
    // Prepared once per connection: an import asks for a number for every row it stores.
    sqlite3_stmt* st =
        db.CachedStatement(prefiks.isEmpty()
                               ? QByteArrayLiteral("select max(NRKARTY) from kartoteka where ifnull(PREFIXKARTY,'') = ''")
                               : QByteArrayLiteral("select max(NRKARTY) from kartoteka where PREFIXKARTY = ?"));
    // Set before the first return, so a statement that could not be prepared is reported as a
    // failure and not as a prefix without cards.
    if (ok)
        *ok = false;
    if (!st)
        return {};
    // Only the second form of the statement has a placeholder to bind.
    if (!prefiks.isEmpty())
        mir::PowiazWartosc(st, 1, prefiks);
    QVariant numer;
    // max() over no rows still yields one row, holding NULL. A prefix not used so far therefore
    // gives a null value with ok true, which the callers turn into number 1.
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        numer = mir::OdczytajKolumne(st, 0);
    // The statement is cached and used again, so it is reset and its binding dropped on success
    // and failure alike. The column has to be read before this, since the reset ends access to the
    // row.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (ok)
        *ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    return numer;
}

// One instance for the whole program, made on the first call. It is returned by reference, so a
// change made through it is seen by later callers, among them the short forms of HasloZalacznika
// and OpisProcedurWizyty.
UstawieniaRekordow& UstawieniaRekordowPacjenta()
{
    static UstawieniaRekordow u;
    return u;
}

// Uses the current row of `zbior`, or of ADOQPacjenci when it is null. A closed or empty set, or
// an error while reading, gives an empty text.
QString NazwiskoImiePacjenta(TMirDM& dm, bool imieNajpierw, TADOQuery* zbior)
{
    TADOQuery& q = zbior ? *zbior : dm.ADOQPacjenci;
    try {
        if (!q.Active() || q.IsEmpty())
            return {};
        const QString imie = T(q, "imie");
        const QString nazwisko = T(q, "nazwisko");
        // The trim removes the joining blank when one of the two names is missing.
        return mir::PrzytnijOdstepy(imieNajpierw ? imie + QLatin1Char(' ') + nazwisko
                                                 : nazwisko + QLatin1Char(' ') + imie);
    } catch (const std::exception&) {
        return {};
    }
}

QString AdresPacjenta(TMirDM&, TADOQuery& zbior, bool zKodem, bool zUlica)
{
    try {
        if (!zbior.Active() || zbior.IsEmpty())
            return {};
        // Parts the caller does not want are passed as empty texts, and TekstAdresu then leaves
        // out their separators as well.
        return TekstAdresu(zKodem ? T(zbior, "kodpocztowy") : QString(), T(zbior, "adres"),
                           zUlica ? T(zbior, "Ulica") : QString(), zUlica ? T(zbior, "UlicaNumer") : QString());
    } catch (const std::exception&) {
        return {};
    }
}

// Joins the parts into one line without stray separators: "00-001", "Warszawa", "Prosta", "5" give
// "00-001 Warszawa, Prosta 5", and with street and number empty just "00-001 Warszawa". The
// emptiness tests below depend on the trim, because two empty parts are joined to a single blank.
QString TekstAdresu(const QString& kodPocztowy, const QString& miejscowosc, const QString& ulica,
                    const QString& numer)
{
    const QString kodIMiejscowosc = mir::PrzytnijOdstepy(kodPocztowy + QLatin1Char(' ') + miejscowosc);
    const QString ulicaINumer = mir::PrzytnijOdstepy(ulica + QLatin1Char(' ') + numer);
    if (kodIMiejscowosc.isEmpty())
        return ulicaINumer;
    if (ulicaINumer.isEmpty())
        return kodIMiejscowosc;
    return kodIMiejscowosc + QStringLiteral(", ") + ulicaINumer;
}

bool CzyAdresKompletny(TMirDM&, TADOQuery& zbior)
{
    try {
        const QString panstwo = mir::PrzytnijOdstepy(T(zbior, "panstwo")).toUpper();
        // An address abroad is accepted without looking at the other fields. An empty country
        // counts as Poland.
        if (!panstwo.isEmpty() && panstwo != QLatin1String("POLSKA"))
            return true;
        // The street name is not required, only the postal code, the house number and the town.
        return !T(zbior, "kodpocztowy").isEmpty() && !T(zbior, "UlicaNumer").isEmpty() && !T(zbior, "ADRES").isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

QString HasloZalacznika(TMirDM& dm, bool& czyPesel) { return HasloZalacznika(dm, czyPesel, UstawieniaRekordowPacjenta()); }

// Gives the password for an attachment and tells through `czyPesel` whether it was made from the
// patient's PESEL, so the caller can describe it properly. The flag is set on every path.
QString HasloZalacznika(TMirDM& dm, bool& czyPesel, const UstawieniaRekordow& ustawienia)
{
    czyPesel = false;
    QString pesel;
    try {
        if (dm.ADOQPacjenci.Active() && !dm.ADOQPacjenci.IsEmpty())
            pesel = T(dm.ADOQPacjenci, "pesel");
    } catch (const std::exception&) {
        pesel.clear();
    }
    // The PESEL is used only when the setting asks for it and the stored text has exactly 11
    // characters, which also keeps the fixed offsets below within the text. Otherwise the result
    // comes from LosoweCyfry.
    if (ustawienia.TeleWizytaCheckBoxPDFProtected && pesel.size() == 11) {
        czyPesel = true;
        // The choice is how many final digits to take: for "12345678901", 1 gives the last six,
        // "678901", 2 gives the last eight, "45678901", and other values give the whole number.
        switch (ustawienia.gTeleWizytaCheckBoxPESELLiczbaCyfr) {
        case 1:
            return pesel.mid(5, 6);
        case 2:
            return pesel.mid(3, 8);
        default:
            return pesel;
        }
    }
    return LosoweCyfry(6);
}

// Only works out the number and reserves nothing: another station may store the same one before
// the caller does. To store a card with its number use ZapiszZNastepnymNumeremKarty. On failure it
// shows a message and returns -1.
int NastepnyNumerKarty(TMirDM& dm, const QString& prefiks, mir::PytaniaIKomunikaty* komunikaty)
{
    bool ok = false;
    const QVariant v = NajwyzszyNumerKarty(dm.ADOBazaMirovel, prefiks, &ok);
    if (!ok) {
        mir::KomunikatyLubOkienne(komunikaty).Pokaz(QStringLiteral("Nie można wyliczyć numeru karty!"));
        return -1;
    }
    // A null value converts to 0, so the first card of a prefix gets 1; after a highest number of
    // 41 comes 42.
    return int(v.toLongLong() + 1);
}

// Calls `wstaw` with the next number inside the transaction and returns that number once it is
// committed, or -1 with the reason in `blad`. `wstaw` must store the card through this same
// connection and report failure by throwing, since a normal return is taken as success.
int ZapiszZNastepnymNumeremKarty(TMirDM& dm, const QString& prefiks, const std::function<void(int)>& wstaw,
                                 QString* blad)
{
    mir::DbConnection& db = dm.ADOBazaMirovel;
    // The write lock is taken before the number is read, so no other connection can store a patient between
    // reading the highest number and storing this one.
    mir::DbTransaction t(db);
    if (!t.Started()) {
        if (blad)
            *blad = db.LastError();
        return -1;
    }
    bool ok = false;
    const QVariant v = NajwyzszyNumerKarty(db, prefiks, &ok);
    if (!ok) {
        if (blad)
            *blad = db.LastError();
        return -1;
    }
    const int numer = int(v.toLongLong() + 1);
    try {
        wstaw(numer);
    } catch (const std::exception& e) {
        if (blad)
            *blad = QString::fromUtf8(e.what());
        // Leaves before Commit, as the other failure returns here do, so the number is not handed
        // out.
        return -1;
    }
    if (!t.Commit(blad))
        return -1;
    return numer;
}

bool UtworzIndeksNumeruKarty(mir::DbConnection& db, QString* blad)
{
    // Prefixed cards: the column's own collation makes "ab" and "AB" one prefix. Cards without a prefix
    // (NULL or empty) in a partial index of their own, since NULL prefixes never clash in the first one.
    const bool zPrefiksem = db.Exec(
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS kartoteka_prefiks_nrkarty ON kartoteka(PREFIXKARTY, NRKARTY)"),
        blad);
    // The second statement runs even if the first failed and keeps its message apart, so it cannot
    // overwrite the first one's reason in `blad`.
    QString drugi;
    const bool bezPrefiksu = db.Exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS kartoteka_nrkarty_bez_prefiksu "
                                                    "ON kartoteka(NRKARTY) WHERE ifnull(PREFIXKARTY,'') = ''"),
                                     &drugi);
    if (zPrefiksem && !bezPrefiksu && blad)
        *blad = drugi;
    return zPrefiksem && bezPrefiksu;
}

// Returns -1 when the count could not be made, which keeps a failure apart from a patient with no
// visits (0).
int LiczbaWizytPacjenta(TMirDM& dm, int idPacjenta)
{
    bool ok = false;
    const QVariant v = dm.ADOBazaMirovel.Scalar(
        QStringLiteral("select count(*) as liczba from wizyty where IDKARTYWIZYTY=? and ") + WarunekWizytWMocy(),
        {idPacjenta}, &ok);
    return ok ? v.toInt() : -1;
}

// An empty text means no patient was given (negative id). No visits, a failed query and an
// unreadable date all give the prefix with "{brak wizyt}".
QString TekstOstatniejWizyty(TMirDM& dm, int idStanowiska, int idPacjenta, const QString& prefiks, const QDate& dzisiaj)
{
    if (idPacjenta < 0)
        return {};
    const QString brak = prefiks + QStringLiteral("{brak wizyt}");
    const QString grupa = ListaStanowisk.FiltrSQLGrupy(idStanowiska, true);
    // The latest visit and the count in one statement, of the visits in force.
    const QString wMocy = QStringLiteral(" and ") + WarunekWizytWMocy();
    // The inner count repeats the group and status conditions of the outer query, so the number
    // shown covers the same visits the latest one is picked from. Each of the two queries has its
    // own placeholder, hence the patient's id is bound twice.
    const QString sql = QStringLiteral("select DATAWIZYTY as data,idstanowisko,(select count(*) from wizyty "
                                       "where IDKARTYWIZYTY=?")
        + grupa + wMocy + QStringLiteral(") as liczba from wizyty where IDKARTYWIZYTY=?") + grupa + wMocy
        + QStringLiteral(" order by DATAWIZYTY desc limit 1");
    TADOQuery& q = dm.ADOQuery;
    if (!TMirDM::Wykonaj(q, sql, true, {idPacjenta, idPacjenta}))
        return brak;
    try {
        if (q.IsEmpty())
            return brak;
        const QDate data = q.FieldByName(QStringLiteral("data")).AsDateTime().date();
        const int n = I(q, "liczba");
        const int idStWizyty = I(q, "idstanowisko");
        if (!data.isValid())
            return brak;
        // Visits are stored as whole days; they are compared as days, so a stored time of day does not
        // turn today's visit into a future one.
        QString dni;
        if (data > dzisiaj) {
            dni = QStringLiteral(" | (?)");
        } else {
            // Up to 62 days are given exactly, longer spans in rounded months of 30.5 days: 62
            // gives "(62 dni temu)", 63 gives "(~2 mies. temu)" since 63 / 30.5 is about 2.07, and
            // 100 gives 3 months.
            const qint64 d = data.daysTo(dzisiaj);
            if (d == 0)
                dni = QStringLiteral(" | (dzisiaj)");
            else if (d == 1)
                dni = QStringLiteral(" | (wczoraj)");
            else if (d > 62)
                dni = QStringLiteral(" | (~%1 mies. temu)").arg(qRound64(double(d) / 30.5));
            else
                dni = QStringLiteral(" | (%1 dni temu)").arg(d);
        }
        return prefiks + FormatDaty(data, QStringLiteral("dd-MMMM-yyyy")) + dni + CzescStanowiska(idStWizyty, idStanowiska)
            + QStringLiteral(" | Liczba wizyt: ") + QString::number(n);
    } catch (const std::exception&) {
        return brak;
    }
}

// Describes the patient's next reservation other than `idRezerwacji`. A start must satisfy both
// bounds: not before the day of `dataOd`, and later than `chwila`. Without such a reservation, or
// on an error, the text is empty, with no prefix.
QString TekstNajblizszejRezerwacji(TMirDM& dm, int idRezerwacji, const QDateTime& dataOd, const QDateTime& chwila,
                                   int idStanowiska, int idPacjenta, const QString& prefiks)
{
    if (idPacjenta < 0)
        return {};
    // The first reservation after the moment is taken by the query itself.
    const QString sql = QStringLiteral("select STARTTIME, ID_STANOWISKA from Schedules where ID_PACJENTA=?")
        + ListaStanowisk.FiltrSQLGrupy(idStanowiska, false)
        + QStringLiteral(" and STARTTIME >= ? and STARTTIME > ? and IDREZ <> ? order by STARTTIME asc limit 1");
    TADOQuery& q = dm.ADOQuery;
    // The values follow the order of the placeholders: patient, first day, moment, reservation to
    // leave out. The group filter stands between them in the text and has no value of its own
    // here.
    if (!TMirDM::Wykonaj(q, sql, true,
                         {idPacjenta, mir::DataNaIsoDzien(dataOd.date()), mir::DataCzasNaIso(chwila), idRezerwacji}))
        return {};
    try {
        if (q.IsEmpty())
            return {};
        const QDateTime start = q.FieldByName(QStringLiteral("STARTTIME")).AsDateTime();
        if (!start.isValid())
            return {};
        // Counted between calendar days, not in hours: from 23:30 today to 00:15 the next day is
        // 1, so the text says "(jutro)".
        const qint64 d = chwila.date().daysTo(start.date());
        QString dni;
        if (d == 0)
            dni = QStringLiteral(" | (dzisiaj)");
        else if (d == 1)
            dni = QStringLiteral(" | (jutro)");
        else
            dni = QStringLiteral(" | (za %1 dni)").arg(d);
        return prefiks + FormatDaty(start.date(), QStringLiteral("dd-MMMM-yyyy")) + dni
            + CzescStanowiska(I(q, "ID_STANOWISKA"), idStanowiska);
    } catch (const std::exception&) {
        return {};
    }
}

// The same rule as the SQL of WarunekWizytWMocy; a status added to one has to be added to the
// other. The SQL reads a NULL status as 0, which is in force here too.
bool WierszWMocy(int zmStatus)
{
    // 23: a withdrawal being sent, deleted for the office as 3 is.
    return zmStatus != 3 && zmStatus != 10 && zmStatus != 23;
}

// Builds a condition for the rows of one kind that are in force. It comes in brackets, so callers
// can join further conditions with "and". A non-empty alias is put before each column.
QString WarunekWierszyWMocy(RodzajWierszyWizyty rodzaj, const QString& alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    QString typ;
    // The kind is a range of typ_proc: procedures below 1000, with NULL counted as 0, diagnoses
    // from 1000 to 1099, observations exactly 2000. A row with 1100, for example, belongs to none
    // of them.
    switch (rodzaj) {
    case RodzajWierszyWizyty::Procedury:
        typ = QStringLiteral("coalesce(%1typ_proc, 0) < 1000");
        break;
    case RodzajWierszyWizyty::Rozpoznania:
        typ = QStringLiteral("%1typ_proc >= 1000 and %1typ_proc < 1100");
        break;
    case RodzajWierszyWizyty::Obserwacje:
        typ = QStringLiteral("%1typ_proc = 2000");
        break;
    }
    // arg() replaces every %1 at once, so alias "p" turns the diagnosis part into "p.typ_proc >=
    // 1000 and p.typ_proc < 1100"; an empty alias leaves bare column names.
    return QStringLiteral("(") + typ.arg(a) + QStringLiteral(" and ") + WarunekWizytWMocy(alias) + QLatin1Char(')');
}

QString WarunekWizytWMocy(const QString& alias)
{
    // The statuses of WierszWMocy: a visit and its rows are deleted alike.
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // 23 apart: a list of three constants is read through a list subquery, two are compared inline.
    return QStringLiteral("(coalesce(%1ZMStatus, 0) not in (3, 10) and coalesce(%1ZMStatus, 0) <> 23)").arg(a);
}

// Joins the codes of the visit's diagnoses in force, highest row id first. Visit id -1 gives an
// empty text without a query. If reading breaks off, the codes gathered so far are returned.
QString KodyRozpoznanWizyty(TMirDM& dm, int idPacjenta, int idWizyty)
{
    if (idWizyty == -1)
        return {};
    TADOQuery& q = dm.ADOQueryPom;
    if (!TMirDM::Wykonaj(q,
                         QStringLiteral("select kod_procedury from procedury where ")
                             + WarunekWierszyWMocy(RodzajWierszyWizyty::Rozpoznania)
                             + QStringLiteral(" AND IDPAC_PROC=? and  ID_PROC_WIZYTA=? order by id_procedury desc"),
                         true, {idPacjenta, idWizyty}))
        return {};
    QString wynik;
    try {
        for (; !q.Eof(); q.Next())
            wynik = PolaczTeksty(wynik, QStringLiteral(", "), T(q, "kod_procedury"));
    } catch (const std::exception&) {
    }
    return wynik;
}

namespace {

// The rows in force of a kind of a visit, or of all the patient's visits (latest first) when idPacjenta is
// given.
bool OtworzProcedury(TMirDM& dm, const QString& kolumny, RodzajWierszyWizyty rodzaj, int idWizyty, int idPacjenta)
{
    const QString wybor = QStringLiteral("select ") + kolumny + QStringLiteral(" from procedury where ")
                          + WarunekWierszyWMocy(rodzaj);
    // A patient's id other than -1 takes precedence and `idWizyty` is then ignored. On success the
    // rows wait in ADOQueryPom, and the caller must read them before anything else uses that
    // query.
    if (idPacjenta != -1)
        return TMirDM::Wykonaj(dm.ADOQueryPom,
                               wybor + QStringLiteral(" and IDPAC_PROC=? order by ID_PROC_WIZYTA desc, id_procedury desc"),
                               true, {idPacjenta});
    return TMirDM::Wykonaj(dm.ADOQueryPom, wybor + QStringLiteral(" and ID_PROC_WIZYTA=? order by id_procedury desc"),
                           true, {idWizyty});
}

}  // namespace

// Takes the choice of printing diagnosis names from the program-wide settings.
QString OpisProcedurWizyty(TMirDM& dm, bool rozpoznania, int idWizyty, int idPacjenta)
{
    return OpisProcedurWizyty(dm, rozpoznania, idWizyty, idPacjenta, UstawieniaRekordowPacjenta().DrukujNazwyICD10);
}

QString OpisProcedurWizyty(TMirDM& dm, bool rozpoznania, int idWizyty, int idPacjenta, bool drukujNazwyICD10)
{
    if (!OtworzProcedury(dm, QStringLiteral("kod_procedury, nazwa_proc"),
                         rozpoznania ? RodzajWierszyWizyty::Rozpoznania : RodzajWierszyWizyty::Procedury, idWizyty,
                         idPacjenta))
        return {};
    TADOQuery& q = dm.ADOQueryPom;
    // Procedures are always listed one to a line with their names. Diagnoses are too when names
    // are wanted; otherwise only their codes appear, on one line, such as "J06, I10".
    const bool linie = !rozpoznania || drukujNazwyICD10;
    QStringList czesci;
    try {
        for (; !q.Eof(); q.Next()) {
            const QString kod = T(q, "kod_procedury");
            // A row without a code is left out entirely, even if it has a name.
            if (kod.isEmpty())
                continue;
            czesci << (linie ? mir::PrzytnijOdstepy(kod + QLatin1Char(' ') + T(q, "nazwa_proc")) : kod);
        }
    } catch (const std::exception&) {
    }
    return mir::PrzytnijOdstepy(czesci.join(linie ? QStringLiteral("\r\n") : QStringLiteral(", ")));
}

// The list is emptied first, so a failed query leaves it empty and not with the previous visit's
// entries. An error while reading keeps the rows already added.
void WczytajProcedury(TMirDM& dm, int idWizyty, int idPacjenta, SL_SlownikList& lista)
{
    lista.Wyczysc();
    if (!OtworzProcedury(dm, QStringLiteral("*"), RodzajWierszyWizyty::Procedury, idWizyty, idPacjenta))
        return;
    TADOQuery& q = dm.ADOQueryPom;
    try {
        for (; !q.Eof(); q.Next()) {
            SL_Item it;
            // This is the visit's id, not the row's own, so entries of the same visit share it.
            it.id = I(q, "ID_PROC_WIZYTA");
            it.nazwa = T(q, "nazwa_proc");
            it.cena = I(q, "cena_proc");
            it.cena_gr = I(q, "cena_proc_gr");
            it.uwagi = T(q, "dotyczy");
            it.opis = T(q, "opis_proc");
            it.wydruk = I(q, "wydruk");
            it.kod_procedury = T(q, "kod_procedury");
            lista.Dodaj(it);
        }
    } catch (const std::exception&) {
    }
}

// A failed query gives the same false as a visit without rows.
bool CzyWizytaMaProcedury(TMirDM& dm, int idWizyty)
{
    TADOQuery& q = dm.ADOQueryPom;
    if (!TMirDM::Wykonaj(q, QStringLiteral("select count(*) as ilosc from procedury where ID_PROC_WIZYTA=?"), true,
                         {idWizyty}))
        return false;
    try {
        return !q.IsEmpty() && I(q, "ilosc") != 0;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// The common body of WynikBadania and ZapiszWynik. With `zapisz` false it returns the stored text;
// with true it updates the row found or inserts one, returns an empty text and reports success
// through `zapisano`. `idNowego` gets an id only when a row was inserted, so it stays -1 after an
// update.
QString WynikBadaniaZapis(TMirDM& dm, int idPacjenta, int idWizyty, int idWyniku, int typ, double data,
                          const QString& nazwa, const QString& wartosc, bool zapisz, int& idNowego, bool& zapisano)
{
    zapisano = false;
    idNowego = -1;
    if (typ < 1 || typ > 5)
        return {};
    QString sql;
    QVariantList p;
    QString nazwaWiersza;
    // Kind 1 is looked up by patient alone, and `idWyniku` plays no part. The other kinds need
    // both the row's id and the patient's, so a result of another patient is not found.
    if (typ == 1) {
        sql = QStringLiteral("select * from wyniki where typ=1 and IDPAC=?");
        p = {idPacjenta};
        nazwaWiersza = QStringLiteral("Wyniki badań laboratoryjnych");
    } else {
        sql = QStringLiteral("select * from wyniki where typ=%1 and id_wynik= ? and IDPAC=?").arg(typ);
        p = {idWyniku, idPacjenta};
        nazwaWiersza = typ == 2 ? QStringLiteral("por. fizjoterapeutyczna (formularz)") : nazwa;
    }
    TADOQuery& q = dm.ADOQuery;
    if (!TMirDM::Wykonaj(q, sql, true, p))
        return {};
    try {
        if (q.IsEmpty()) {
            if (!zapisz)
                return {};
            q.Append();
            q.FieldByName(QStringLiteral("typ")).SetAsInteger(typ);
            q.FieldByName(QStringLiteral("ID_WYNIK_WIZYTA")).SetAsInteger(idWizyty);
            // A new row gets today's date at midnight; `data` is used only when an existing row is
            // changed.
            q.FieldByName(QStringLiteral("data")).SetAsDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
            q.FieldByName(QStringLiteral("IDPAC")).SetAsInteger(idPacjenta);
            q.FieldByName(QStringLiteral("wartosc")).SetAsString(wartosc);
            q.FieldByName(QStringLiteral("nazwa")).SetAsString(nazwaWiersza.left(kDlugoscNazwyWyniku));
            q.Post();
            zapisano = true;
            // The id can be read only after Post, once the row has been stored.
            idNowego = I(q, "id_wynik");
            return {};
        }
        if (!zapisz)
            return T(q, "wartosc");
        q.Edit();
        q.FieldByName(QStringLiteral("typ")).SetAsInteger(typ);
        q.FieldByName(QStringLiteral("IDPAC")).SetAsInteger(idPacjenta);
        q.FieldByName(QStringLiteral("wartosc")).SetAsString(wartosc);
        // -1 stands for no date given and keeps the stored one; an empty name likewise keeps the
        // stored name.
        if (data != -1)
            q.FieldByName(QStringLiteral("data")).SetAsDateTime(mir::DzienNaDataCzas(data));
        if (!nazwaWiersza.isEmpty())
            q.FieldByName(QStringLiteral("nazwa")).SetAsString(nazwaWiersza.left(kDlugoscNazwyWyniku));
        q.Post();
        zapisano = true;
        return {};
    } catch (const std::exception&) {
        Anuluj(q);
        idNowego = -1;
        return {};
    }
}

}  // namespace

// Whether a write succeeded cannot be told from this result, because it is empty either way.
// Callers who need to know use ZapiszWynik.
QString WynikBadania(TMirDM& dm, int idPacjenta, int idWizyty, int idWyniku, int typ, double data,
                     const QString& nazwa, const QString& wartosc, bool zapisz, int& idNowego)
{
    bool zapisano = false;
    return WynikBadaniaZapis(dm, idPacjenta, idWizyty, idWyniku, typ, data, nazwa, wartosc, zapisz, idNowego,
                             zapisano);
}

// True for an insert and an update alike. `idNowego` tells them apart, being -1 after an update.
bool ZapiszWynik(TMirDM& dm, int idPacjenta, int idWizyty, int idWyniku, int typ, double data,
                 const QString& nazwa, const QString& wartosc, int& idNowego)
{
    bool zapisano = false;
    WynikBadaniaZapis(dm, idPacjenta, idWizyty, idWyniku, typ, data, nazwa, wartosc, true, idNowego, zapisano);
    return zapisano;
}

namespace {

const QString kEtykietaZestawieniaLab = QStringLiteral("Zestawienie badań laboratoryjnych");

}  // namespace

// Uses a query of its own, so a result open in the shared ADOQuery is left alone. Errors are not
// caught here. When the patient has no summary, the default structure is returned, which
// ZapiszZestawienieLab recognises by id -1.
ZestawienieLabPacjenta CzytajZestawienieLab(TMirDM& dm, int idPacjenta)
{
    // The row WynikBadania reads and writes: the first of the patient's kind-1 rows.
    TADOQuery q(&dm.ADOBazaMirovel);
    q.SetSQL(QStringLiteral("select id_wynik, wartosc from wyniki where typ=1 and IDPAC=:p order by id_wynik limit 1"));
    q.ParamByName(QStringLiteral("p")) = idPacjenta;
    q.Open();
    if (q.Eof())
        return {};
    return {I(q, "id_wynik"), q.FieldByName(QStringLiteral("wartosc")).Value()};
}

// Saves the summary only if the user changed it, and returns false when there was nothing to
// write. A row that existed when read goes through ZapiszPolaOkna, which compares it with the
// value read; otherwise a first row is inserted. `odczytane` is kept up to date for the next save,
// and errors and conflicts are thrown.
bool ZapiszZestawienieLab(TMirDM& dm, int idPacjenta, int idWizyty, ZestawienieLabPacjenta& odczytane,
                          const QString& pokazane, const QString& teraz)
{
    if (!mir::PoleEdytowane(pokazane, teraz))
        return false;
    if (odczytane.id != -1) {
        QList<mir::PoleOkna> pola{
            {QStringLiteral("wartosc"), kEtykietaZestawieniaLab, odczytane.wartosc, pokazane, teraz}};
        try {
            const bool zapisano = mir::ZapiszPolaOkna(dm.ADOBazaMirovel, QStringLiteral("wyniki"),
                                                      QStringLiteral("id_wynik"), odczytane.id, pola);
            odczytane.wartosc = pola[0].odczytana;
            return zapisano;
        } catch (const mir::KonfliktZapisu&) {
            // The value is taken over before the conflict is passed on, so a repeated save starts
            // from what ZapiszPolaOkna left in the field.
            odczytane.wartosc = pola[0].odczytana;
            throw;
        }
    }
    // None when read: the first summary, unless another station made one meanwhile.
    mir::DbTransaction tr(dm.ADOBazaMirovel);
    if (!tr.Started())
        throw mir::DbError(dm.ADOBazaMirovel.LastError());
    // Read again inside the transaction, so a summary stored by another station since the window
    // was opened is noticed instead of being overwritten.
    const ZestawienieLabPacjenta jest = CzytajZestawienieLab(dm, idPacjenta);
    if (jest.id != -1) {
        // The caller now holds the other station's row with its id, so a further save takes the
        // update path above.
        odczytane = jest;
        throw mir::KonfliktZapisu({{kEtykietaZestawieniaLab, jest.wartosc}});
    }
    int idNowego = -1;
    QString blad;
    // Commit is tried only after a successful write. `blad` is still empty if the write itself
    // failed, and the connection's last error is used then.
    if (!ZapiszWynik(dm, idPacjenta, idWizyty, -1, 1, -1, QString(), teraz, idNowego) || !tr.Commit(&blad))
        throw mir::DbError(blad.isEmpty() ? dm.ADOBazaMirovel.LastError() : blad);
    // With the new id remembered, the next save changes this row and does not insert a second one.
    odczytane = {idNowego, teraz};
    return true;
}

// Sets the status and marks the note with `tekst`. An id of -1, a failed query and a missing
// reservation are passed over silently; an error while storing is thrown on.
void ZmienStatusRezerwacji(TMirDM& dm, int idRezerwacji, int status, const QString& tekst)
{
    if (idRezerwacji == -1)
        return;
    TADOQuery& q = dm.ADOQuery;
    if (!TMirDM::Wykonaj(q, QStringLiteral("select * from Schedules  where IDREZ=?"), true, {idRezerwacji}))
        return;
    if (q.IsEmpty())
        return;
    try {
        q.Edit();
        q.FieldByName(QStringLiteral("status")).SetAsInteger(status);
        const QString notatka = mir::PrzytnijOdstepy(T(q, "NOTES"));
        // The mark is added only to a note without any square bracket, so repeated changes do not
        // pile marks up: "kontrola" with "odwołana" becomes "kontrola [odwołana]" and stays so at
        // the next change. The status is set in either case.
        if (!notatka.contains(QLatin1Char('[')) && !notatka.contains(QLatin1Char(']')))
            q.FieldByName(QStringLiteral("NOTES")).SetAsString(notatka + QStringLiteral(" [") + tekst + QLatin1Char(']'));
        q.Post();
    } catch (...) {
        Anuluj(q);
        throw;
    }
}

namespace {
/// Schedules.REZ_I_MSC is varchar(50).
constexpr int kDlugoscJednostkiRezerwacji = 50;
}  // namespace

// Copies each patient's referring unit into the reservations, all of them or only those from
// `dzisiaj` on. It reports the outcome in a message as well as in the result.
bool AktualizujJednostkiKierujace(TMirDM& dm, bool wszystkie, mir::PytaniaIKomunikaty* komunikaty, const QDate& dzisiaj)
{
    mir::DbConnection& db = dm.ADOBazaMirovel;
    QString warunek;
    QVariantList p;
    if (wszystkie) {
        // The blanks around the condition are needed: it is pasted straight after "where" and, in
        // the second statement, straight before "and exists".
        warunek = QStringLiteral(" 1=1 ");
    } else {
        warunek = QStringLiteral(" STARTTIME >= ? ");
        p << mir::DataNaIsoDzien(dzisiaj);
    }
    bool ok = false;
    {
        // Both steps or neither: a failed copy must not leave the reservations with their units cleared.
        mir::DbTransaction t(db);
        // The chain stops at the first failure, so Commit is reached only after both updates. The
        // first one clears the unit everywhere in range; the second skips reservations whose
        // patient has no card, and those keep the empty text. The block ends the transaction
        // before the message is shown, so it does not stay open while the user reads.
        ok = t.Started()
            && db.Exec(QStringLiteral("UPDATE Schedules set REZ_I_MSC = '' where") + warunek, p)
            // The patient's unit may be longer than the reservation's column: it is cut to fit, so one
            // long name does not stop the copy for everyone.
            && db.Exec(QStringLiteral("UPDATE Schedules set REZ_I_MSC = (select substr(kartoteka.LekarzProwadzacy, 1, %1) "
                                      "from kartoteka where kartoteka.idkarty = Schedules.ID_PACJENTA) where")
                               .arg(kDlugoscJednostkiRezerwacji)
                           + warunek
                           + QStringLiteral("and exists (select 1 from kartoteka where kartoteka.idkarty = "
                                            "Schedules.ID_PACJENTA)"),
                       p)
            && t.Commit();
    }
    mir::PytaniaIKomunikaty& k = mir::KomunikatyLubOkienne(komunikaty);
    if (ok)
        k.Pokaz(QStringLiteral("Operacja została poprawnie wykonana!"));
    else
        k.Pokaz(QStringLiteral(
            "Wystąpił błąd podczas aktualizacji jednostek kierujących dla istniejących rezerwacji!"));
    return ok;
}

void ListaJednostekKierujacych(TMirDM& dm, QStringList& lista)
{
    lista.clear();
    TADOQuery& q = dm.ADOQuery;
    // A unit only deleted visits name would head an empty section of every per-unit report.
    if (!TMirDM::Wykonaj(q, QStringLiteral("select distinct JedKier from WIZYTY where ") + WarunekWizytWMocy()
                                + QStringLiteral(" order by JedKier asc"),
                         true))
        return;
    try {
        for (; !q.Eof(); q.Next())
            lista << T(q, "JedKier");
    } catch (const std::exception&) {
    }
}

// True with `idKarty` -1 means the patient has no card; false means the query or the reading
// failed. If there are several cards, the first row returned is used.
bool KartaPacjenta(TMirDM& dm, int idPacjenta, QString& numer, int& idKarty)
{
    numer.clear();
    idKarty = -1;
    TADOQuery& q = dm.ADOQuery;
    if (!TMirDM::Wykonaj(q, QStringLiteral("select * from Karty where ID_PAC_KAR=?"), true, {idPacjenta}))
        return false;
    try {
        if (!q.IsEmpty()) {
            numer = T(q, "K_NUMER");
            idKarty = I(q, "ID_KARTY");
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

int RabatKartyPacjenta(TMirDM& dm, int idPacjenta)
{
    QString numer;
    int idKarty = -1;
    if (!KartaPacjenta(dm, idPacjenta, numer, idKarty))
        return 0;
    // Kinds from 1000 on take points away.
    bool ok = false;
    // Adds points of kinds below 1000 and subtracts the rest: 120 points of kind 0 and 20 of kind
    // 1000 make 100. With no transactions the sum is NULL, which converts to 0 points.
    const QVariant suma = dm.ADOBazaMirovel.Scalar(
        QStringLiteral("SELECT sum(case when ifnull(KT_TYP,0) < 1000 then ifnull(KT_PUNKTY,0) "
                       "else -ifnull(KT_PUNKTY,0) end) from  karty_trans where ID_KT_KARTY = ?"),
        {idKarty}, &ok);
    return PoziomRabatu(ok ? int(suma.toLongLong()) : 0);
}

// Passes the line on to PodzielTekst; the data module plays no part in the split.
void PodzielWierszCSV(TMirDM&, const QString& linia, QChar separator, QStringList& lista)
{
    PodzielTekst(linia, separator, lista);
}
