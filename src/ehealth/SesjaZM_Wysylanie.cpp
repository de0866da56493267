// Sending one visit to the platform: the visit and its patient read from the database, the token, the old
// signatures removed, the Patient and the Encounter written (or the event removed), the coded rows created,
// the Provenance signed, and the visit's new status stored.
#include "ehealth/SesjaZM.h"

#include "data/db/MirovelBazaModule.h"
#include "data/raport/RaportForm.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/DataCzas.h"
#include "data/util/Daty.h"
#include "data/util/Pesel.h"
#include "ehealth/IdentyfikatoryZM.h"
#include "ehealth/ZasobyFHIR.h"
#include "patients/InnyIdentyfikator.h"
#include "shell/Globalne.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QSet>

#include <cmath>
#include <optional>

namespace mir {

namespace {

const QString kInfo = QStringLiteral("INFO");
const QString kError = QStringLiteral("ERROR");

/// A cursor of our own on the program's database: the network steps pump window events between the rows,
/// and nothing they run may move it.
struct Kursor {
    TADOQuery q;
    // With no data module the query is built on a null connection. Otworz returns false before it
    // touches the query, so a Kursor may be constructed at any moment; its columns may be read
    // after a successful Otworz.
    Kursor() : q(MirDM ? &MirDM->ADOBazaMirovel : nullptr) {}
    /// Opens `sql` with `parametry`; false when it fails.
    bool Otworz(const QString& sql, const QVariantList& parametry)
    {
        if (!MirDM || !MirDM->ADOBazaMirovel.Connected())
            return false;
        // Only DbError becomes false here; any other exception passes on to the caller.
        try {
            q.SetSQL(sql);
            q.SetParams(parametry);
            q.Open();
            return true;
        } catch (const DbError&) {
            return false;
        }
    }
    QString Tekst(const char* pole) { return q.FieldByName(QString::fromLatin1(pole)).AsString(); }
    /// An integer column; a text that is no number reads 0, as an empty one does.
    int Liczba(const char* pole)
    {
        // NULL is tested before the text is read. " 12 " gives 12, while "12a" and "1.5" make
        // toInt fail and give 0, so a caller cannot tell a stored 0 from a missing or unreadable
        // value.
        const TField& f = q.FieldByName(QString::fromLatin1(pole));
        return f.IsNull() ? 0 : f.AsString().trimmed().toInt();
    }
};

bool Zapisz(const QString& sql, const QVariantList& parametry)
{
    // True means that the statement ran, not that it found a row. Callers that depend on a row
    // being hit read Changes() straight afterwards, before another statement replaces the count.
    return MirDM && MirDM->ADOBazaMirovel.Connected() && MirDM->ADOBazaMirovel.Exec(sql, parametry);
}

/// What the platform gets of a visit: its columns that go into the Encounter and its coded rows still in
/// force, in one byte string. Nothing when it cannot be read (then it matches nothing).
std::optional<QByteArray> OdciskZdarzenia(int idWizyty)
{
    QByteArray odcisk;
    // The columns the send itself writes (ZMStatus, ZMRefID, ZMVersion) are left out, or every
    // send would look like a change made meanwhile. Rows marked 3 are skipped just as those marked
    // 10 are, so WyslijWiersze turning a 3 into a 10 leaves the bytes as they were. The order by
    // id_procedury keeps the same rows giving the same bytes. A column newly put into the
    // Encounter or the row resources has to be added here too, or a change to it during a send
    // goes unnoticed.
    for (const char* sql :
         {"select IDKARTYWIZYTY, idstanowisko, DATAWIZYTY, ZMTypZdarzenia, ZMPayor, ZMNFZOddzial, ZMSkierowanie, "
          "ZMSkierowanieOID, ZMSkierowanieNumer from wizyty where idwizyty=?",
          "select id_procedury, typ_proc, kod_procedury, nazwa_proc, dotyczy, LiczbaPunktow, opis_proc from procedury "
          "where ID_PROC_WIZYTA=? and coalesce(ZMStatus, 0) not in (3, 10) order by id_procedury"}) {
        Kursor k;
        if (!k.Otworz(QString::fromLatin1(sql), {idWizyty}))
            return std::nullopt;
        for (k.q.First(); !k.q.Eof(); k.q.Next()) {
            for (int i = 0; i < k.q.FieldCount(); ++i) {
                const QVariant v = k.q.Fields(i).Value();
                // NULL is written as a byte of its own, so it differs from an empty text, which
                // adds nothing. The separators keep the borders apart: fields 7, NULL, "A" give 7
                // 1f 02 1f A 1f and then 1e for the end of the row, and "ab","c" cannot match
                // "a","bc".
                odcisk += v.isNull() ? QByteArray("\x02") : v.toString().toUtf8();
                odcisk += '\x1f';
            }
            odcisk += '\x1e';
        }
        // Written after each statement even when it found no rows, so a successful result is never
        // empty. That lets the callers use an empty byte array for "could not be read".
        odcisk += '\x1d';
    }
    return odcisk;
}

/// Ends this station's claim `zajeta` of a visit whose event went to the platform: 1 (sent) when its data are
/// still `odcisk`, what was sent, else 2 (to be sent again, as a change after a send is). A claim ended
/// elsewhere meanwhile stays as that station left it. The new status, 0 when the claim was no longer this
/// station's, -1 when nothing could be stored.
int ZapiszWyslana(int idWizyty, int zajeta, const QByteArray& odcisk)
{
    if (!MirDM || !MirDM->ADOBazaMirovel.Connected())
        return -1;
    DbConnection& db = MirDM->ADOBazaMirovel;
    // Compared and stored in one transaction: no other station's change falls between the two.
    DbTransaction t(db);
    if (!t.Started())
        return -1;
    const std::optional<QByteArray> teraz = OdciskZdarzenia(idWizyty);
    // Doubt counts as a change: an empty odcisk (unreadable at the start) or an unreadable teraz
    // gives 2, and the visit is sent once more rather than being marked as sent with data nobody
    // compared.
    const int stan = teraz && !odcisk.isEmpty() && *teraz == odcisk ? 1 : 2;
    if (!db.Exec(QStringLiteral("update wizyty set ZMStatus=? where idwizyty=? and ZMStatus=?"), {stan, idWizyty, zajeta}))
        return -1;
    // Read right after the update and before the commit, so it is the count of this statement. The
    // update also names the claim value, so 0 rows means that the claim was ended elsewhere.
    const int zmienione = db.Changes();
    if (!t.Commit())
        return -1;
    return zmienione == 1 ? stan : 0;
}

/// Why the last statement on the program's database failed; empty when it did not fail or there is none.
QString BladBazy() { return MirDM ? MirDM->ADOBazaMirovel.LastError() : QString(); }

/// A whole number of a form value; false for anything else.
bool LiczbaCalkowita(const QString& tekst, int& wynik)
{
    bool ok = false;
    // wynik is overwritten on failure too, since toInt then returns 0; a caller that wants to keep
    // an earlier value must look at the result first.
    wynik = tekst.trimmed().toInt(&ok);
    return ok;
}

}  // namespace

// Splits the stored event type at its first space: "AB porada druga" gives the code "AB" and the
// name "porada druga". Without a space the code is emptied and the whole text becomes the name.
// The name is cut at 1000 characters, but only when there was a space.
void KlasaZdarzenia(const QString& typZdarzenia, QString& kod, QString& nazwa)
{
    const int spacja = typZdarzenia.indexOf(QLatin1Char(' '));
    if (spacja < 0) {
        kod.clear();
        nazwa = typZdarzenia;
        return;
    }
    kod = typZdarzenia.left(spacja).trimmed();
    nazwa = typZdarzenia.mid(spacja + 1, 1000);
}

// Payer 2 alone sets PlatnikNFZ, and the branch is the first two characters of the stored text, so
// "07 abc" gives "07". For any other payer OddzialNFZ keeps what it held, so readers must look at
// PlatnikNFZ first.
void PlatnikZdarzenia(ZMEncounter& zdarzenie, int platnik, const QString& oddzial)
{
    if (platnik == 2) {
        zdarzenie.PlatnikNFZ = 1;
        zdarzenie.OddzialNFZ = oddzial.left(2).trimmed();
    } else {
        zdarzenie.PlatnikNFZ = 0;
    }
}

void UstawStroneRozpoznania(ZMCondition& rozpoznanie, const QString& dotyczy)
{
    // The three tests are independent and the last match wins: "obie" overrides "prawa", which
    // overrides "lewa". The comparison is case-sensitive, and a text with none of the words leaves
    // the side empty.
    QString strona;
    if (dotyczy.contains(QLatin1String("lewa")))
        strona = QStringLiteral("left");
    if (dotyczy.contains(QLatin1String("prawa")))
        strona = QStringLiteral("right");
    if (dotyczy.contains(QLatin1String("obie")))
        strona = QStringLiteral("both");
    rozpoznanie.Strona = strona;
}

// Fills an observation from the form settings kept as text in the row's description. It stops at
// the first value that is no whole number and names the key in blad; o may then be partly filled,
// so the caller must drop it.
bool ObserwacjaZOpisu(const QString& opis, const QDate& dzisiaj, ZMObservation& o, QString& blad)
{
    RaportForm form;
    WczytajRaportZTekstu(form, opis);
    // Today as a whole day number, the same form in which PH_DATA_PORODU is stored; floor drops
    // any part of a day. It serves as the default for that key.
    const QString dzien = QString::number(static_cast<qint64>(std::floor(DataCzasNaDzien(DataCzasScienny(dzisiaj)))));
    // Ties a form key to its default and to the integer that receives it, so one loop does the
    // parsing and the error text for all four. The birth date goes to the local data first because
    // it still has to be turned from a day number into a date.
    struct Pole {
        const char* klucz;
        QString domyslna;
        int* cel;
    };
    int data = 0;
    const Pole pola[] = {{"TYPE", QStringLiteral("0"), &o.StatusCiazy},
                         {"PH_DATA_PORODU", dzien, &data},
                         {"PH_METODA_WYLICZENIA_DATY", QStringLiteral("0"), &o.MetodaWyliczenia},
                         {"PH_ZAKONCZENIE_CIAZY", QStringLiteral("0"), &o.ZakonczenieCiazy}};
    for (const Pole& p : pola) {
        const QString klucz = QString::fromLatin1(p.klucz);
        const QString wartosc = WartoscUstawienia(form, klucz, p.domyslna);
        if (!LiczbaCalkowita(wartosc, *p.cel)) {
            blad = QStringLiteral("Błędna wartość ") + klucz + QStringLiteral(": ") + wartosc;
            return false;
        }
    }
    o.DataPorodu = DzienNaDataCzas(data);
    // A number can parse well and still give no valid date, so this is checked apart from the
    // loop.
    if (!o.DataPorodu.isValid()) {
        blad = QStringLiteral("Błędna wartość PH_DATA_PORODU: ") + QString::number(data);
        return false;
    }
    // Just the exact text "T" counts as yes; a missing key falls back to an empty text and reads
    // as no.
    o.CiazaMnoga = WartoscUstawienia(form, QStringLiteral("PH_CIAZA_MNOGA"), QString()) == QLatin1String("T");
    // An empty id with status 0 is how a resource is handed to ZapiszZasob to be created, not
    // updated.
    o.RefID.clear();
    o.Wersja = QStringLiteral("0");
    o.StatusZM = 0;
    return true;
}

// Turns a patient's card into the data the platform gets. Birth date and sex must both be known
// and the date must convert, or tekst and szczegoly receive the message for the log. p is written
// only after all the checks, so a refusal leaves it untouched; its RefID and Wersja are not set
// here but after the patient search.
bool PacjentZdarzenia(const KartaPacjentaZM& k, ZMPacjent& p, QString& tekst, QString& szczegoly)
{
    QDate zPesel;
    int plecZPesel = -1;
    QString urodzenie, plec;
    // A PESEL that passes the check overrides the birth date and sex typed on the card; those are
    // used only when it does not pass. This holds whatever the document type is.
    if (SprawdzPesel(k.Pesel, zPesel, plecZPesel) == 1) {
        // Written day first, as in 07-03-1985, so that this date and the one typed on the card go
        // through the same conversion below.
        urodzenie = zPesel.toString(QStringLiteral("dd-MM-yyyy"));
        plec = plecZPesel == 0 ? QStringLiteral("K") : QStringLiteral("M");
    } else {
        urodzenie = k.DataUrodzenia.trimmed();
        plec = k.Plec.trimmed();
    }
    const QString nazwa = k.Imie.trimmed() + QLatin1Char(' ') + k.Nazwisko.trimmed();
    if (urodzenie.isEmpty()) {
        tekst = QStringLiteral("Nie podano daty urodzenia dla pacjenta");
        szczegoly = nazwa;
        return false;
    }
    if (plec.isEmpty()) {
        tekst = QStringLiteral("Nie określono płci dla pacjenta");
        szczegoly = nazwa;
        return false;
    }
    bool ok = false;
    const QString iso = DataNaISO(urodzenie, &ok);
    QDate sprawdzenie;
    if (!ok || !ParsujDate(urodzenie, sprawdzenie)) {
        tekst = QStringLiteral("Błędna data urodzenia pacjenta");
        szczegoly = urodzenie;
        return false;
    }
    p.Nazwisko = k.Nazwisko.trimmed();
    p.Imiona = k.Imie.trimmed();
    p.TypIdentyfikatora = k.TypDokumentu;
    // Type 0 identifies the patient by the PESEL and needs no country. Other types use the
    // document's number together with the code of the issuing country.
    if (k.TypDokumentu == 0) {
        p.Identyfikator = k.Pesel;
        p.KrajDokumentu.clear();
    } else {
        p.Identyfikator = k.NumerDokumentu.trimmed();
        p.KrajDokumentu = KodPanstwa(k.PanstwoDokumentu.trimmed());
    }
    p.Plec = plec;
    p.DataUrodzenia = iso;
    p.Telefon = k.Telefon;
    return true;
}

int SesjaZM::WyslijZdarzenie(int idWizyty, int idPacjenta, int status)
{
    QElapsedTimer zegar;
    zegar.start();
    // Read once, so the closing before the send and the closing after it always go together. In
    // version 2 the send sets a certificate for the visit's own workstation on this client, and
    // the closings keep a connection from carrying over between visits.
    const bool wersja2 = m_okno.Wersja2();
    if (wersja2)
        KlientHttp.Zamknij();
    const int wynik = WyslijWizyte(idWizyty, idPacjenta, status);
    if (wersja2)
        KlientHttp.Zamknij();
    // The time includes closing the client and is logged whatever the outcome, rounded to a tenth
    // of a second: 1540 ms is shown as 1.5.
    m_okno.DodajDoLogu(kInfo, QStringLiteral("Send time: (s): "),
                       QString::number(static_cast<double>(zegar.elapsed()) / 1000.0, 'f', 1));
    return wynik;
}

// Wraps the real send in a claim on the visit's row. Returns 1 when the visit is finished with, 0
// when it was not sent or its outcome could not be stored, and -1 when no token was obtained. What
// becomes of the claim depends on WynikNieznany as well as on the result.
int SesjaZM::WyslijWizyte(int idWizyty, int idPacjenta, int status)
{
    // These members outlive one visit. A WynikNieznany left true by the previous one would keep
    // this visit claimed after an ordinary failure.
    BladREGWER3776 = false;
    WynikNieznany = false;
    PowodNieznanego.clear();
    // The claim value carries the status it replaced, so 0, 2 and 3 give three different claims,
    // and later updates can name exactly the one this send set.
    const int zajeta = kZMWToku + status;
    // The claim: only a station whose update still finds the status its list showed sends the visit; another
    // station's send, or one the outcome of which is not known, leaves nothing to change.
    const bool doWyslania = status == 0 || status == 2 || status == 3;
    // For status 2 the first station changes the row to kZMWToku + 2 and sees one changed row. A
    // second station with the same list no longer finds a 2, sees none and stops. Changes() is
    // reached only after Zapisz succeeded, which also guarantees that MirDM is not null.
    if (!doWyslania || !Zapisz(QStringLiteral("update wizyty set ZMStatus=? where idwizyty=? and ZMStatus=?"),
                               {zajeta, idWizyty, status}) ||
        MirDM->ADOBazaMirovel.Changes() != 1) {
        // Tells a deleted visit from an outdated list. A failed query may also read as 0, so ok,
        // which Scalar sets first, must be true before the visit is reported as missing.
        bool ok = false;
        if (MirDM && MirDM->ADOBazaMirovel.Connected() &&
            MirDM->ADOBazaMirovel.Scalar(QStringLiteral("select count(*) from wizyty where idwizyty=?"), {idWizyty}, &ok)
                    .toInt() == 0 &&
            ok) {
            m_okno.DodajDoLogu(kError, QStringLiteral("Brak danych wizyty ID:"), QString::number(idWizyty));
            return 0;
        }
        m_okno.DodajDoLogu(kError, QStringLiteral("Status wizyty ID: ") + QString::number(idWizyty),
                           QStringLiteral("Lista zdarzeń jest nieaktualna. Odśwież listę."));
        return 0;
    }
    // Taken after the claim: anything changed from here on is compared before "sent" is stored.
    const std::optional<QByteArray> odcisk = OdciskZdarzenia(idWizyty);
    // An unreadable fingerprint does not stop the send. It is passed on as an empty array, and
    // ZapiszWyslana then stores 2 instead of 1.
    const int wynik = WyslijZajetaWizyte(idWizyty, idPacjenta, status, odcisk.value_or(QByteArray()));
    // On success the callee has already stored the final status, so there is no claim left to give
    // back.
    if (wynik == 1)
        return wynik;
    // Tested before the claim is undone, whatever wynik says. An empty PowodNieznanego means that
    // the platform gave no answer; a filled one names what could not be stored in the database
    // after the platform had accepted it.
    if (WynikNieznany) {
        // Sending it again could report the event twice: the claim stays until the user has looked.
        const QString powod = PowodNieznanego.isEmpty()
                                  ? QStringLiteral("Nie wiadomo, czy P1 przyjął zdarzenie (brak odpowiedzi).")
                                  : QStringLiteral("P1 przyjął zdarzenie, ale nie udało się zapisać w bazie: ") +
                                        PowodNieznanego + QLatin1Char('.');
        m_okno.DodajDoLogu(kError, QStringLiteral("Wizyta ID: ") + QString::number(idWizyty),
                           powod + QStringLiteral(" Sprawdź je w P1; wizyta nie zostanie wysłana ponownie, dopóki "
                                                  "nie przywrócisz jej statusu przyciskiem \"Resetuj status\"."));
        return wynik;
    }
    // Nothing was made that the platform could hold twice: the visit goes back to the list as it was.
    if (!Zapisz(QStringLiteral("update wizyty set ZMStatus=? where idwizyty=? and ZMStatus=?"),
                {status, idWizyty, zajeta}))
        m_okno.DodajDoLogu(kError, QStringLiteral("Wizyta ID: ") + QString::number(idWizyty),
                           QStringLiteral("Nie udało się przywrócić statusu wizyty (") + BladBazy() +
                               QStringLiteral("); przywróć go przyciskiem \"Resetuj status\"."));
    return wynik;
}

// Does the sending for a visit already claimed. It returns -1 only for the two token steps and 0
// for every other failure; a 0 that must not release the claim comes with WynikNieznany set.
// Results of the network calls arrive in session members (AccessToken, ZnalezioneID, ZapisaneID
// and the like) which later calls overwrite, so each is copied into e before the next call.
int SesjaZM::WyslijZajetaWizyte(int idWizyty, int idPacjenta, int status, const QByteArray& odcisk)
{
    const int zajeta = kZMWToku + status;
    Kursor w;
    if (!w.Otworz(QStringLiteral("select * from wizyty where idwizyty=?"), {idWizyty}) || w.q.IsEmpty()) {
        m_okno.DodajDoLogu(kError, QStringLiteral("Brak danych wizyty ID:"), QString::number(idWizyty));
        return 0;
    }
    // The row's own ZMStatus holds the claim value by now, so the status before the claim has to
    // come from the argument.
    const int zapisany = status;

    ZMEncounter e;
    const int idStanowiska = w.Liczba("idstanowisko");
    if (!m_okno.WczytajDaneStanowiska(idStanowiska))
        return 0;
    if (m_okno.Wersja2() && !UstawCertyfikatTLS(KlientHttp))
        return 0;

    e.Podmiot = Podmiot;
    e.Pracownik = Pracownik;
    const std::optional<MirStanowisko> stanowisko = ListaWszystkichStanowisk.Znajdz(idStanowiska);
    const QString nazwaStanowiska = stanowisko ? stanowisko->NAZWA : QString();
    CertTLSZalogowany = false;
    CertWSSZalogowany = false;
    m_okno.DodajDoLogu(kInfo, QStringLiteral("Księga rejestrowa: "), Podmiot.KsiegaRejestrowa);
    m_okno.DodajDoLogu(kInfo, QStringLiteral("Numer PWZ: "), Pracownik.NumerPWZ);
    m_okno.DodajDoLogu(kInfo, QStringLiteral("Wersja: "), WersjaProgramu);

    // A new identifier for each send, repeated sends included. The tie to an event the platform
    // already holds is RefID, not this value.
    e.Identyfikator = GuidBezNawiasow();
    KlasaZdarzenia(w.Tekst("ZMTypZdarzenia"), e.KlasaKod, e.KlasaNazwa);
    e.RefID = w.Tekst("ZMRefID");
    // Remembered before the Encounter is written, because afterwards e.RefID is filled for a new
    // event too. WyslijWiersze needs to know whether old rows can exist on the platform.
    const bool znane = !e.RefID.isEmpty();
    e.Wersja = w.Tekst("ZMVersion");
    e.StatusZM = zapisany;
    e.SkierowanieTyp = w.Liczba("ZMSkierowanie");
    if (e.SkierowanieTyp >= 1) {
        e.SkierowanieOID = w.Tekst("ZMSkierowanieOID");
        e.SkierowanieNumer = w.Tekst("ZMSkierowanieNumer");
    } else {
        e.SkierowanieTyp = 0;
        e.SkierowanieOID.clear();
        e.SkierowanieNumer.clear();
    }
    e.DataWizyty = w.q.FieldByName(QStringLiteral("Datawizyty")).AsDateTime();
    PlatnikZdarzenia(e, w.Liczba("ZMPayor"), w.Tekst("ZMNFZOddzial"));

    Kursor k;
    if (!k.Otworz(QStringLiteral("select * from kartoteka where idkarty=?"), {idPacjenta}) || k.q.IsEmpty()) {
        m_okno.DodajDoLogu(kError, QStringLiteral("Brak danych pacjenta o ID"), QString::number(idPacjenta));
        return 0;
    }
    KartaPacjentaZM karta;
    karta.Nazwisko = k.Tekst("Nazwisko");
    karta.Imie = k.Tekst("imie");
    karta.TypDokumentu = k.Liczba("inny_dokument_typ");
    karta.Pesel = k.Tekst("pesel");
    karta.NumerDokumentu = k.Tekst("inny_dokument_numer");
    karta.PanstwoDokumentu = k.Tekst("inny_dokument_panstwo");
    karta.Plec = k.Tekst("plec");
    karta.DataUrodzenia = k.Tekst("dataurodzenia");
    karta.Telefon = k.Tekst("telefon");
    QString tekst, szczegoly;
    if (!PacjentZdarzenia(karta, e.Pacjent, tekst, szczegoly)) {
        m_okno.DodajDoLogu(kError, tekst, szczegoly);
        return 0;
    }

    if (!UtworzTokenJWT())
        return -1;
    PobierzToken();
    m_okno.Pompuj();
    // PobierzToken's success is judged by the member it fills: an empty AccessToken ends the send
    // before anything on the platform has been touched.
    if (AccessToken.isEmpty()) {
        m_okno.DodajDoLogu(kError, QStringLiteral("Nie można utworzyć tokenu uwierzytelniającego."),
                           QStringLiteral("Sprawdź dane wprowadzone na karcie Zdarzenia Medyczne dla stanowiska: ") +
                               nazwaStanowiska);
        return -1;
    }

    // The old signature covers the event as it was, so it goes before anything is changed. A send
    // creates a new one at the end; a deletion does not. For an event without an id this returns
    // true at once.
    if (!UsunZasobyZdarzenia(e, QStringLiteral("Provenance")))
        return 0;

    ZasobyFHIR zasoby(Domena);
    m_okno.Pompuj();
    // False means that the search itself failed. A patient who was not found is no failure:
    // ZnalezioneID is then empty and the patient is created below.
    if (!SzukajPacjenta(e.Pacjent, Podmiot.OIDPodmiotu))
        return 0;
    m_okno.Pompuj();
    // The Patient is written in two cases: not found, where the empty RefID makes a new one, or
    // found with InneDanePacjenta set, where the found id and version make it an update. Otherwise
    // the found patient is used as it stands.
    bool zapiszPacjenta = ZnalezioneID.isEmpty();
    if (!zapiszPacjenta) {
        e.Pacjent.RefID = ZnalezioneID;
        e.Pacjent.Wersja = ZnalezionaWersja;
        zapiszPacjenta = InneDanePacjenta;
    }
    if (zapiszPacjenta) {
        ZapiszZasob(e.Pacjent.RefID, e.Pacjent.Wersja, 0, zasoby.UtworzXmlPatient(e.Pacjent, e),
                    QStringLiteral("Patient"));
        // The outcome is judged by ZapisaneID. The Encounter is built from e, so the patient's id
        // has to be in it before that step.
        if (ZapisaneID.isEmpty())
            return 0;
        e.Pacjent.RefID = ZapisaneID;
        e.Pacjent.Wersja = ZapisanaWersja;
    }

    m_okno.Pompuj();
    const bool usuwana = zapisany == 3;
    if (!usuwana) {
        if (!ZapiszZasob(e.RefID, e.Wersja, e.StatusZM, zasoby.UtworzXmlEncounter(e), QStringLiteral("Encounter"))) {
            m_okno.DodajDoLogu(kError, QStringLiteral("Zasób [Encounter]"), QStringLiteral("Błąd"));
            // The platform refuses an event this far back in time, and trying again would not
            // help. The visit is archived with status 100 and 1 is returned, so that WyslijWizyte
            // does not put it back on the list. The update names the claim, so a row changed
            // elsewhere is not archived.
            if (BladREGWER3776) {
                m_okno.DodajDoLogu(kError, QStringLiteral("Zdarzenie zbyt odległe w czasie"),
                                   QStringLiteral("Data zakończenia Zdarzenia Medycznego jest zbyt odległa wstecz "
                                                  "względem obecnego czasu. Zdarzenie przeniesione do archiwum."));
                if (!ZapiszSkutek(QStringLiteral("update wizyty set ZMStatus=100 where idwizyty=? and ZMStatus=?"),
                                  {idWizyty, zajeta}, QStringLiteral("przeniesienie zdarzenia do archiwum")))
                    return 0;
                return 1;
            }
            return 0;
        }
        e.RefID = ZapisaneID;
        e.Wersja = ZapisanaWersja;
    } else {
        // In a deletion the rows' resources go first, and the Encounter they belong to is
        // withdrawn further down by a write with status 3.
        for (const char* typ : {"Procedure", "Condition", "Observation"})
            if (!UsunZasobyZdarzenia(e, QString::fromLatin1(typ)))
                return 0;
    }

    m_okno.Pompuj();
    // Without its id stored the next change of the visit would be created as a second event, and its deletion
    // would have nothing to withdraw.
    if ((status == 0 || status == 2) &&
        !ZapiszSkutek(QStringLiteral("update wizyty set ZMRefID=?, ZMVersion=? where idwizyty=?"),
                      {e.RefID, e.Wersja, idWizyty},
                      QStringLiteral("identyfikator zdarzenia w P1 (Encounter/%1, wersja %2)").arg(e.RefID, e.Wersja)))
        return 0;

    // Runs for a deletion too, where it creates nothing but still closes the rows marked 3. In a
    // send it adds the created resources with their ids to e, so it must come before the
    // signature.
    if (!WyslijWiersze(idWizyty, e, usuwana, znane))
        return 0;

    // An event the platform never got has no Encounter to delete; without an id the write would create one.
    if (usuwana && !e.RefID.isEmpty() &&
        !ZapiszZasob(e.RefID, e.Wersja, 3, zasoby.UtworzXmlEncounter(e), QStringLiteral("Encounter"))) {
        m_okno.DodajDoLogu(kError, QStringLiteral("Usuwanie zasobu [Encounter] podczas usuwania całej wizyty"),
                           QStringLiteral("Błąd"));
        return 0;
    }

    m_okno.Pompuj();
    if (zapisany == 0 || zapisany == 2) {
        const QString tekstProvenance = QStringLiteral("Tworzenie zasobu [Provenance] - Podpis cyfrowy dla całej wizyty");
        m_okno.DodajDoLogu(kInfo, QStringLiteral("Generowanie podpisu dla ZM"), QString(30, QLatin1Char('.')));
        // Signed last, when e holds the ids and versions of the Encounter and of all its rows. An
        // empty result means that signing failed.
        const QString podpis = PodpiszProvenance(e);
        // An event is never reported as sent without its signature.
        if (podpis.isEmpty() ||
            !ZapiszZasob(QString(), QString(), 0, zasoby.UtworzXmlProvenance(e, podpis), QStringLiteral("Provenance"))) {
            m_okno.DodajDoLogu(kError, tekstProvenance, QStringLiteral("Błąd"));
            return 0;
        }
        m_okno.DodajDoLogu(kInfo, tekstProvenance, QStringLiteral("OK"));
        m_okno.DodajDoLogu(kInfo, QStringLiteral("Status"), QStringLiteral("Wysłano"));
    }

    if (status == 0 || status == 2) {
        // Of the four results, 1 needs nothing more and 2 adds a line to the log. With 0 another
        // station has ended the claim; its status is kept and the send still counts as done,
        // because the platform has the event.
        const int stan = ZapiszWyslana(idWizyty, zajeta, odcisk);
        if (stan == 2)
            m_okno.DodajDoLogu(kInfo, QStringLiteral("Status"),
                               QStringLiteral("Wizytę zmieniono w czasie wysyłania - zostanie wysłana ponownie"));
        else if (stan < 0) {
            // The platform has everything by now, so the old status must not come back. The flag
            // makes WyslijWizyte keep the claim and show this reason to the user.
            WynikNieznany = true;
            PowodNieznanego = QStringLiteral("status wysłanej wizyty (") + BladBazy() + QLatin1Char(')');
            m_okno.DodajDoLogu(kError, QStringLiteral("Status"),
                               QStringLiteral("Nie udało się zapisać statusu wizyty: ") + BladBazy());
            return 0;
        }
    }
    // The event is gone from the platform whatever the row says now.
    if (usuwana && !ZapiszSkutek(QStringLiteral("update wizyty set ZMStatus=10 where idwizyty=?"), {idWizyty},
                                 QStringLiteral("status usuniętego zdarzenia")))
        return 0;
    m_okno.Pompuj();
    if (usuwana)
        m_okno.DodajDoLogu(kInfo, QStringLiteral("Status"), QStringLiteral("Zdarzenie Medyczne zostało usunięte"));
    return 1;
}

// Stores in the database something that the send has already decided or done. Failure marks the
// outcome as unknown, so the caller has only to return 0 and the claim stays. co names the thing
// that was lost and ends up in the message shown to the user.
bool SesjaZM::ZapiszSkutek(const QString& sql, const QVariantList& parametry, const QString& co)
{
    const bool zapisano = Zapisz(sql, parametry);
    // Exactly one row must change: a statement that ran but matched nothing is a failure here too,
    // reported as a row that no longer exists. MirDM is used only after Zapisz returned true, so
    // it is not null.
    if (zapisano && MirDM->ADOBazaMirovel.Changes() == 1)
        return true;
    WynikNieznany = true;
    const QString blad = zapisano ? QStringLiteral("nie ma już tego wiersza") : BladBazy();
    PowodNieznanego = blad.isEmpty() ? co : co + QStringLiteral(" (") + blad + QLatin1Char(')');
    m_okno.DodajDoLogu(kError, QStringLiteral("Zapis w bazie"),
                       QStringLiteral("Nie udało się zapisać: ") + PowodNieznanego);
    return false;
}

// Deletes an event's resources of one type by searching, deleting the one found and searching
// again until nothing is found. True therefore means that the last search came back empty, not
// merely that the deletions were accepted.
bool SesjaZM::UsunZasobyZdarzenia(const ZMEncounter& zdarzenie, const QString& typ)
{
    if (zdarzenie.RefID.isEmpty())
        return true;
    QSet<QString> usuniete;
    for (int runda = 0;; ++runda) {
        if (!SzukajZasobu(zdarzenie, typ))
            return false;
        if (ZnalezioneID.isEmpty())
            return true;
        // A platform that keeps listing what it deleted would hold the send here for ever.
        if (usuniete.contains(ZnalezioneID) || runda >= LimitUsuwania) {
            m_okno.DodajDoLogu(kError, QStringLiteral("Search for [") + typ + QLatin1Char(']'),
                               QStringLiteral("Serwer nadal zwraca usunięty zasób ID: ") + ZnalezioneID);
            return false;
        }
        // Kept apart from the member, which holds the result of the latest search only.
        const QString id = ZnalezioneID;
        if (!UsunZasob(typ, id))
            return false;
        usuniete.insert(id);
    }
}

// Sends the visit's coded rows as separate resources and collects them in e for the signature. It
// stops at the first failure; rows created until then stay on the platform, and the next send of
// the known event clears them through the deletion at the top.
bool SesjaZM::WyslijWiersze(int idWizyty, ZMEncounter& e, bool usuwana, bool znane)
{
    // The rows an event the platform knew had there go first: every send creates all the rows again.
    if (!usuwana && znane)
        for (const char* typ : {"Procedure", "Condition", "Observation"})
            if (!UsunZasobyZdarzenia(e, QString::fromLatin1(typ)))
                return false;

    Kursor r;
    if (!r.Otworz(QStringLiteral("select * from procedury where ID_PROC_WIZYTA=? order by id_procedury"), {idWizyty}))
        return false;
    ZasobyFHIR zasoby(Domena);
    // The program's own date is preferred; the system's is used when that one is not set.
    const QDate dzisiaj = Dzisiaj.isValid() ? Dzisiaj : QDate::currentDate();
    for (r.q.First(); !r.q.Eof(); r.q.Next()) {
        const int typ = r.Liczba("typ_proc");
        const int status = r.Liczba("ZMStatus");
        // A row the user removed. Its resource is already gone, either through the deletion above
        // or through the caller's when the whole event is withdrawn, so only the row is left to
        // close, and its old id is cleared with it.
        if (status == 3) {
            if (!ZapiszSkutek(
                    QStringLiteral("update procedury set ZMStatus=10, ZMRefID='', ZMVersion='' where id_procedury=?"),
                    {r.q.FieldByName(QStringLiteral("id_procedury")).Value()},
                    QStringLiteral("status usuniętej pozycji wizyty")))
                return false;
            continue;
        }
        // Rows closed earlier are not sent again, and a deletion creates nothing; it passes
        // through this loop only for the rows marked 3.
        if (status == 10 || usuwana)
            continue;

        // Created anew (no id, status 0); the platform's id and version go into the copy the encounter keeps.
        auto utworz = [&](auto& zasob, const QString& xml, const QString& rodzaj, const QString& nazwaWLogu) {
            // ZapisaneID and ZapisanaWersja hold the result of the latest write, so they are
            // copied here before the next row replaces them.
            if (!ZapiszZasob(zasob.RefID, zasob.Wersja, zasob.StatusZM, xml, rodzaj)) {
                m_okno.DodajDoLogu(kError, nazwaWLogu, QStringLiteral("Błąd operacji: ") + QString::number(zasob.StatusZM));
                return false;
            }
            zasob.RefID = ZapisaneID;
            zasob.Wersja = ZapisanaWersja;
            return true;
        };
        // The row's type picks the resource: 2000 an Observation, 1000 and 1001 a Condition,
        // anything below 1000 a Procedure. Other types, such as 1500, are passed over without a
        // message.
        if (typ == 2000) {
            const QString nazwaWLogu = QStringLiteral("Zasób [Observation]");
            ZMObservation o;
            QString blad;
            // A description that cannot be read ends the whole send, not just this row, so an
            // event is not signed with an observation missing.
            if (!ObserwacjaZOpisu(r.Tekst("opis_proc"), dzisiaj, o, blad)) {
                m_okno.DodajDoLogu(kError, nazwaWLogu, blad);
                return false;
            }
            if (!utworz(o, zasoby.UtworzXmlObservation(e, o), QStringLiteral("Observation"), nazwaWLogu))
                return false;
            e.DodajObserwacje(o);
        } else if (typ == 1000 || typ == 1001) {
            ZMCondition c;
            // Type 1001 is the main diagnosis and 1000 a further one; otherwise the two are
            // handled alike.
            c.Glowne = typ == 1001;
            c.Kod = r.Tekst("kod_procedury");
            // For diagnoses the LiczbaPunktow column holds a date as a day number, not points.
            c.Data = DzienNaDataCzas(r.q.FieldByName(QStringLiteral("LiczbaPunktow")).AsFloat());
            c.Nazwa = r.Tekst("nazwa_proc");
            UstawStroneRozpoznania(c, r.Tekst("dotyczy"));
            c.RefID.clear();
            c.StatusZM = 0;
            c.Wersja = QStringLiteral("0");
            if (!utworz(c, zasoby.UtworzXmlCondition(e, c), QStringLiteral("Condition"),
                        QStringLiteral("Zasób [Rozpoznanie]")))
                return false;
            e.DodajRozpoznanie(c);
        } else if (typ < 1000) {
            ZMProcedure p;
            // A procedure row brings no date of its own here, so it takes the visit's. An empty
            // typ_proc reads as 0 and is handled in this branch as well.
            p.Data = e.DataWizyty;
            p.Kod = r.Tekst("kod_procedury");
            p.Nazwa = r.Tekst("nazwa_proc");
            p.RefID.clear();
            p.Wersja.clear();
            p.StatusZM = 0;
            if (!utworz(p, zasoby.UtworzXmlProcedure(e, p), QStringLiteral("Procedure"), QStringLiteral("Zasób [Procedura]")))
                return false;
            e.DodajProcedure(p);
        }
        m_okno.Pompuj();
    }
    return true;
}

}  // namespace mir
