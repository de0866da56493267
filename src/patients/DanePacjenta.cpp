/*
 * Moves a patient's record between the kartoteka table and the card that edits it, and looks after
 * the automatic entry time of new rows. CzytajDanePacjenta gives the row in the form the card
 * shows. ZapiszPacjenta opens an insert or edit, has ZapiszDoWiersza assign the changed fields,
 * and posts, taking the next card number where none was typed. The notes column holds five
 * sections as one report text, which TekstSekcji writes and SekcjeZTekstu reads. The entry time
 * comes from a column default or, where the schema cannot be changed, from a trigger.
 */
#include "patients/DanePacjenta.h"

#include <QtCore/QRegularExpression>
#include <sqlcipher/sqlite3.h>

#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pesel.h"
#include "data/raport/RaportForm.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/db/RegulaZapisu.h"
#include "data/db/TADOQuery.h"
#include "data/util/Teksty.h"

using mir::TADOQuery;

namespace {

QString T(TADOQuery& q, const char* pole) { return q.FieldByName(QLatin1String(pole)).AsString(); }

void Ustaw(TADOQuery& q, const char* pole, const QString& wartosc)
{
    q.FieldByName(QLatin1String(pole)).SetAsString(wartosc);
}

// Used after a failed save, so an exception from Cancel is swallowed: it must not replace the
// error being reported. The state is checked first because the failure may have come before the
// insert or edit began.
void Anuluj(TADOQuery& q)
{
    try {
        if (q.State() == mir::TDataSetState::Insert || q.State() == mir::TDataSetState::Edit)
            q.Cancel();
    } catch (...) {
    }
}

const QString kFormType = QStringLiteral("FORM_TYPE");
const QString kFormOpis = QStringLiteral("FORM_OPIS");

}  // namespace

const QStringList& RodzajeUbezpieczenia()
{
    static const QStringList l = {QStringLiteral("ubez. do:"), QStringLiteral("ubez. bezterminowo"),
                                  QStringLiteral("nieubezpieczony"), QStringLiteral("emeryt"),
                                  QStringLiteral("rencista")};
    return l;
}

// The first two characters of an entry are its code. RozszerzOddzialNFZ matches by them and
// ZapiszDoWiersza stores only them, so a new entry has to keep this form.
const QStringList& OddzialyNFZ()
{
    static const QStringList l = {
        QStringLiteral("01 - Dolnośląski"),
        QStringLiteral("02 - Kujawsko-Pomorski"),
        QStringLiteral("03 - Lubelski"),
        QStringLiteral("04 - Lubuski"),
        QStringLiteral("05 - Łódzki"),
        QStringLiteral("06 - Małopolski"),
        QStringLiteral("07 - Mazowiecki"),
        QStringLiteral("08 - Opolski"),
        QStringLiteral("09 - Podkarpacki"),
        QStringLiteral("10 - Podlaski"),
        QStringLiteral("11 - Pomorski"),
        QStringLiteral("12 - Śląski"),
        QStringLiteral("13 - Świętokrzyski"),
        QStringLiteral("14 - Warmińsko-Mazurski"),
        QStringLiteral("15 - Wielkopolski"),
        QStringLiteral("16 - Zachodniopomorski"),
        QStringLiteral("93 - Minister Sprawiedliwości"),
        QStringLiteral("94 - minister właściwy do spraw wewnętrznych"),
        QStringLiteral("97 - Minister Obrony Narodowej"),
        QStringLiteral("98 - minister właściwy do spraw zdrowia"),
    };
    return l;
}

// The length of this list bounds the stored type in CzytajDanePacjenta: with 12 entries, 1 to 12
// are accepted. Shortening the list would make the highest stored types read as 0.
const QStringList& RodzajeInnegoIdentyfikatora()
{
    static const QStringList l = {
        QStringLiteral("Identyfikator osoby w państwach UE i strefy Schengen"),
        QStringLiteral("Numer dowodu osobistego w państwach UE i strefy Schengen"),
        QStringLiteral("Numer prawa jazdy w państwach UE i strefy Schengen"),
        QStringLiteral("Numer książeczki żeglarskiej"),
        QStringLiteral("Paszport"),
        QStringLiteral("Noworodek bez numeru PESEL"),
        QStringLiteral("Noworodek bez numeru PESEL + Matka PESEL"),
        QStringLiteral("Noworodek bez numeru PESEL + Matka Paszport"),
        QStringLiteral("Identyfikator numeru dowodu osobistego w Ukrainie"),
        QStringLiteral("Identyfikator prawa jazdy w Ukrainie"),
        QStringLiteral("Numer Tymczasowego Zaświadczenia Tożsamości Cudzoziemca w Polsce (TZTC)"),
        QStringLiteral("Osoba bez dokumentu i bez TZTC"),
    };
    return l;
}

// Expands a stored code for display: "07" becomes "07 - Mazowiecki". A text that is not two
// characters long, or a code not in the list, comes back unchanged.
QString RozszerzOddzialNFZ(const QString& kod)
{
    if (kod.size() != 2)
        return kod;
    for (const QString& o : OddzialyNFZ())
        if (o.left(2) == kod)
            return o;
    return kod;
}

QString TekstKarty(const QString& prefiks, int numer)
{
    return PolaczTeksty(prefiks, QStringLiteral("-"), QString::number(numer));
}

QString PrefiksAutomatyczny(const QString& nazwisko)
{
    // Blanks typed before the surname are not stored with it, so they do not make the prefix either.
    const QString n = mir::PrzytnijOdstepy(nazwisko);
    if (n.isEmpty())
        return {};
    const QChar c = n.at(0);
    // Only a to z are raised to capitals: "kowalski" gives "K", while a first letter outside that
    // range, such as "ł", is kept as it is.
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        return QString(QChar(c.unicode() - 'a' + 'A'));
    return QString(c);
}

// Decides whether the card number is automatic. Only when both parts are empty is the prefix taken
// from the surname and the number left for ZapiszPacjenta to obtain. If either part was typed,
// both are used as given, and a number that cannot be read becomes 0.
NumerKarty UstalNumerKarty(const QString& prefiks, const QString& numer, const QString& nazwisko)
{
    NumerKarty k;
    if (prefiks.isEmpty() && numer.isEmpty()) {
        k.Prefiks = PrefiksAutomatyczny(nazwisko);
        k.Automatyczny = true;
        return k;
    }
    k.Prefiks = prefiks;
    int n = 0;
    k.Numer = mir::CzytajLiczbe(numer, n) ? n : 0;
    return k;
}

// Fills the birth date and sex only when SprawdzPesel returns 1. Otherwise both outputs keep what
// the caller had in them.
bool DaneZPesel(const QString& pesel, QString& dataUrodzenia, QString& plec)
{
    QDate data;
    int p = -1;
    if (SprawdzPesel(pesel, data, p) != 1)
        return false;
    dataUrodzenia = data.toString(QStringLiteral("dd-MM-yyyy"));
    plec = p == 0 ? QStringLiteral("K") : QStringLiteral("M");
    return true;
}

// Packs the five sections into one text for the notes column. The FORM_TYPE entry marks it as
// such, and the field names are part of the stored format: SekcjeZTekstu looks for the same ones.
QString TekstSekcji(const SekcjePacjenta& s)
{
    mir::RaportForm r;
    mir::DodajPoleRaportu(r, kFormType, kFormOpis);
    mir::DodajPoleRaportu(r, QStringLiteral("OPIS"), s.Opis);
    mir::DodajPoleRaportu(r, QStringLiteral("UWAGI"), s.Uwagi);
    mir::DodajPoleRaportu(r, QStringLiteral("CHOROBY"), s.Choroby);
    mir::DodajPoleRaportu(r, QStringLiteral("ROZ"), s.Rozpoznania);
    mir::DodajPoleRaportu(r, QStringLiteral("LEKI"), s.Leki);
    return mir::ZamienRaportNaTekst(r);
}

SekcjePacjenta SekcjeZTekstu(const QString& notatki)
{
    mir::RaportForm r;
    mir::WczytajRaportZTekstu(r, notatki);
    SekcjePacjenta s;
    // Notes without the marker are plain text. They go whole into Opis, so nothing of them is lost
    // when the card shows them.
    if (mir::ZnajdzPozycjeRaportu(r, kFormType).Wartosc != kFormOpis) {
        s.Opis = notatki;
        return s;
    }
    const auto w = [&r](const char* nazwa) { return mir::ZnajdzPozycjeRaportu(r, QLatin1String(nazwa)).Wartosc; };
    s.Opis = w("OPIS");
    s.Uwagi = w("UWAGI");
    s.Choroby = w("CHOROBY");
    s.Rozpoznania = w("ROZ");
    s.Leki = w("LEKI");
    return s;
}

// Brings notes to one form, so that two texts differing only in line ends or in how they were
// packed compare as equal. Plain notes come out packed, with their text as Opis.
QString NotatkiJakZapisaneOknem(const QString& notatki)
{
    QString t = notatki;
    // The pair has to be replaced before the single character: the other way round, "\r\n" would
    // become two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return TekstSekcji(SekcjeZTekstu(t));
}

// Makes the packed notes readable in a message, one titled entry per section and blank sections
// left out. With only Opis filled by "Grypa", the result is "Opis: Grypa".
QString NotatkiDoKomunikatu(const QString& notatki)
{
    QString t = notatki;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const SekcjePacjenta s = SekcjeZTekstu(t);
    QStringList linie;
    const std::pair<const char*, const QString*> sekcje[] = {
        {"Opis", &s.Opis}, {"Rozpoznania", &s.Rozpoznania}, {"Przebyte choroby", &s.Choroby},
        {"Uczulenia na leki", &s.Leki}, {"Uwagi", &s.Uwagi}};
    for (const auto& [tytul, tekst] : sekcje)
        if (!tekst->trimmed().isEmpty())
            linie << QString::fromUtf8(tytul) + QStringLiteral(": ") + tekst->trimmed();
    return linie.join(u'\n');
}

namespace {

// The card's label of each column it writes, for a refused save's message.
void OpiszPolaKarty(TADOQuery& q)
{
    static const std::pair<const char*, const char*> etykiety[] = {
        {"Nazwisko", "Nazwisko"},
        {"imie", "Imię"},
        {"pesel", "PESEL"},
        {"adres", "Miejscowość"},
        {"ulica", "Ulica"},
        {"panstwo", "Państwo"},
        {"ulicanumer", "Numer (adresu)"},
        {"plec", "Płeć"},
        {"kodpocztowy", "Kod pocztowy"},
        {"PRACA_DANE", "Zakład pracy"},
        {"PRACA_DZIAL", "Dział"},
        {"PRACA_STANOWISKO", "Stanowisko"},
        {"dokument", "Dokument tożsamości"},
        {"LekarzProwadzacy", "Jednostka kierująca"},
        {"inny_dokument_typ", "Inny identyfikator"},
        {"inny_dokument_panstwo", "Państwo (innego identyfikatora)"},
        {"inny_dokument_numer", "Numer (innego identyfikatora)"},
        {"telefon", "Telefon"},
        {"email", "E-MAIL"},
        {"notatki", "Opis, Rozpoznania, Przebyte choroby, Uczulenia na leki, Uwagi"},
        {"grupa", "ZOZ"},
        {"dataurodzenia", "Data urodzenia"},
        {"archiwum", "Przenieś do archiwum"},
        {"kredyt", "Kwota kredytu"},
        {"KodKasyChorych", "Oddział NFZ"},
        {"prefixkarty", "Nr karty: prefiks"},
        {"nrkarty", "Nr karty: numer"},
        {"KARTA", "Nr karty"},
        {"ubez_rodzaj", "Ubezpieczenie"},
    };
    // FindField gives null for a column the query lacks, and that label is skipped.
    for (const auto& [kolumna, etykieta] : etykiety)
        if (mir::TField* f = q.FindField(QLatin1String(kolumna)))
            f->DisplayLabel = QString::fromUtf8(etykieta);
    // The column holds the packed sections, so a message showing its value needs them unpacked
    // first.
    if (mir::TField* f = q.FindField(QStringLiteral("notatki")))
        f->OnTekstWartosci = [](const QVariant& v) { return NotatkiDoKomunikatu(v.toString()); };
}

}  // namespace

// Reads the row as the card displays it. ZapiszDoWiersza uses the same reading as its baseline, so
// a conversion changed here also changes what counts as edited by the user.
DanePacjenta CzytajDanePacjenta(TADOQuery& q)
{
    DanePacjenta d;
    d.Nazwisko = T(q, "Nazwisko");
    d.Imie = T(q, "imie");
    d.Pesel = T(q, "pesel");
    d.Adres = T(q, "adres");
    d.KodPocztowy = T(q, "kodpocztowy");
    d.Telefon = T(q, "telefon");
    d.Email = T(q, "email");
    d.Sekcje = SekcjeZTekstu(T(q, "notatki"));
    d.Grupa = T(q, "grupa");
    d.Karta = T(q, "KARTA");
    d.Prefiks = T(q, "prefixkarty");
    d.Numer = T(q, "nrkarty");
    // 0 is what UstalNumerKarty gives for an unreadable number, and the card shows it as an empty
    // field.
    if (d.Numer == QLatin1String("0"))
        d.Numer.clear();
    d.DataUrodzenia = T(q, "dataurodzenia");
    // Columns a database of an older version may lack.
    try {
        // These two share one try, so when ulicanumer is missing plec is not read either. The
        // column panstwo has its own, and its absence does not affect them.
        d.UlicaNumer = T(q, "ulicanumer");
        d.Plec = T(q, "plec");
    } catch (const mir::DbError&) {
    }
    try {
        d.Panstwo = T(q, "panstwo");
    } catch (const mir::DbError&) {
    }
    d.Dokument = T(q, "dokument");
    d.JednostkaKierujaca = T(q, "LekarzProwadzacy");
    d.Ulica = T(q, "ulica");
    d.OddzialNFZ = RozszerzOddzialNFZ(T(q, "KodKasyChorych"));
    d.Kredyt = q.FieldByName(QStringLiteral("kredyt")).AsInteger();
    d.Archiwum = q.FieldByName(QStringLiteral("archiwum")).AsInteger() == 1;
    d.PracaDane = T(q, "PRACA_DANE");
    // Double spaces are reduced for display only. As the baseline is read in the same way, the
    // reduction alone is not taken for an edit.
    d.PracaDzial = T(q, "PRACA_DZIAL").replace(QStringLiteral("  "), QStringLiteral(" "));
    d.PracaStanowisko = T(q, "PRACA_STANOWISKO").replace(QStringLiteral("  "), QStringLiteral(" "));
    const int typ = q.FieldByName(QStringLiteral("inny_dokument_typ")).AsInteger();
    // A number outside the known identifier types is shown as none.
    d.InnyTyp = typ >= 1 && typ <= RodzajeInnegoIdentyfikatora().size() ? typ : 0;
    d.InnyPanstwo = T(q, "inny_dokument_panstwo");
    d.InnyNumer = T(q, "inny_dokument_numer");
    d.Ubezpieczenie = T(q, "ubez_rodzaj");
    d.Operator = T(q, "operator");
    const QDateTime wpr = q.FieldByName(QStringLiteral("DATAWPR")).AsDateTime();
    d.DataWpr = wpr.isValid() ? wpr.toString(QStringLiteral("yyyy-MM-dd  HH:mm")) : QString();
    return d;
}

// Assigns the record to the row that the caller has already put into insert or edit mode; posting
// is left to the caller. The baseline is what the card showed, if given, else the row itself in an
// edit, else the new data.
void ZapiszDoWiersza(TADOQuery& q, const DanePacjenta& d, const NumerKarty& karta, bool wstawianie,
                     const DanePacjenta* pokazane)
{
    // What the card showed, in its own form: only a field the user changed from it is assigned in an edit.
    const DanePacjenta p = pokazane ? *pokazane : q.State() == mir::TDataSetState::Edit ? CzytajDanePacjenta(q) : d;
    // The labels are set before anything is assigned, so they are in place if the save is refused.
    OpiszPolaKarty(q);
    const auto P = mir::PrzytnijOdstepy;
    // Compares the two texts as shown but stores a third, since the stored form can differ:
    // trimmed, or cut to a code.
    const auto tekst = [&q](const char* pole, const QString& bylo, const QString& jest, const QString& zapis) {
        if (mir::PoleDoZapisu(q, bylo, jest))
            Ustaw(q, pole, zapis);
    };
    const auto liczba = [&q](const char* pole, int bylo, int jest) {
        if (mir::PoleDoZapisu(q, bylo, jest))
            q.FieldByName(QLatin1String(pole)).SetAsInteger(jest);
    };
    tekst("Nazwisko", p.Nazwisko, d.Nazwisko, P(d.Nazwisko));
    tekst("imie", p.Imie, d.Imie, P(d.Imie));
    tekst("pesel", p.Pesel, d.Pesel, P(d.Pesel));
    tekst("adres", p.Adres, d.Adres, P(d.Adres));
    tekst("ulica", p.Ulica, d.Ulica, P(d.Ulica));
    // A missing column skips only this assignment, and the rest of the record is still written.
    try {
        tekst("panstwo", p.Panstwo, d.Panstwo, P(d.Panstwo));
    } catch (const mir::DbError&) {
    }
    try {
        tekst("ulicanumer", p.UlicaNumer, d.UlicaNumer, P(d.UlicaNumer));
        tekst("plec", p.Plec, d.Plec, P(d.Plec));
    } catch (const mir::DbError&) {
    }
    tekst("kodpocztowy", p.KodPocztowy, d.KodPocztowy, d.KodPocztowy);
    tekst("PRACA_DANE", p.PracaDane, d.PracaDane, d.PracaDane);
    tekst("PRACA_DZIAL", p.PracaDzial, d.PracaDzial, d.PracaDzial);
    tekst("PRACA_STANOWISKO", p.PracaStanowisko, d.PracaStanowisko, d.PracaStanowisko);
    tekst("dokument", p.Dokument, d.Dokument, d.Dokument);
    tekst("LekarzProwadzacy", p.JednostkaKierujaca, d.JednostkaKierujaca, d.JednostkaKierujaca);
    liczba("inny_dokument_typ", p.InnyTyp, d.InnyTyp);
    tekst("inny_dokument_panstwo", p.InnyPanstwo, d.InnyPanstwo, d.InnyPanstwo);
    tekst("inny_dokument_numer", p.InnyNumer, d.InnyNumer, d.InnyNumer);
    // Set on insert only, so a later edit by someone else leaves the operator of the original
    // entry.
    if (wstawianie)
        Ustaw(q, "Operator", d.Operator);
    tekst("telefon", p.Telefon, d.Telefon, d.Telefon);
    tekst("email", p.Email, d.Email, d.Email);
    const QString notatki = TekstSekcji(d.Sekcje);
    // Both sides are normalised before the comparison, so opening and saving old plain notes does
    // not rewrite them. What is stored after a real change is the text as packed, not the
    // normalised one.
    tekst("notatki", NotatkiJakZapisaneOknem(TekstSekcji(p.Sekcje)), NotatkiJakZapisaneOknem(notatki), notatki);
    tekst("grupa", p.Grupa, d.Grupa, d.Grupa);
    tekst("dataurodzenia", p.DataUrodzenia, d.DataUrodzenia, d.DataUrodzenia);
    liczba("archiwum", p.Archiwum ? 1 : 0, d.Archiwum ? 1 : 0);
    liczba("kredyt", p.Kredyt, d.Kredyt);
    // The comparison uses the full entry, the column gets its code: "07 - Mazowiecki" is stored as
    // "07".
    tekst("KodKasyChorych", p.OddzialNFZ, d.OddzialNFZ, d.OddzialNFZ.left(2));
    // The card's number: an automatic one is always given; else as typed, where the user typed it.
    if (karta.Automatyczny || mir::PoleDoZapisu(q, p.Prefiks, d.Prefiks) || mir::PoleDoZapisu(q, p.Numer, d.Numer)) {
        // The three columns are written together even if only one part was changed, because KARTA
        // is composed from the other two and must agree with them.
        Ustaw(q, "prefixkarty", karta.Prefiks);
        q.FieldByName(QStringLiteral("nrkarty")).SetAsInteger(karta.Numer);
        Ustaw(q, "KARTA", TekstKarty(karta.Prefiks, karta.Numer));
    }
    tekst("ubez_rodzaj", p.Ubezpieczenie, d.Ubezpieczenie, d.Ubezpieczenie);
}

// Stores a new or edited patient and returns its IDKARTY, or -1 on failure with the reason in
// blad. konflikt tells a refusal caused by another station from other errors; it is cleared at the
// start, so the caller can read it after success too. In an edit, zbior must stand on the row to
// change.
int ZapiszPacjenta(TMirDM& dm, TADOQuery& zbior, const DanePacjenta& d, NumerKarty karta, bool nowy, QString* blad,
                   const DanePacjenta* pokazane, bool* konflikt)
{
    if (konflikt)
        *konflikt = false;
    try {
        if (nowy)
            zbior.Insert();
        else
            zbior.Edit();
        // Assigning and posting are one step, so that ZapiszZNastepnymNumeremKarty can run them
        // with the number it found. karta is a copy, and the caller's stays unchanged.
        const auto zapisz = [&](int numer) {
            karta.Numer = numer;
            ZapiszDoWiersza(zbior, d, karta, nowy, pokazane);
            zbior.Post();
        };
        if (karta.Automatyczny) {
            // The number is read and the row stored in one write transaction, so that two stations saving
            // at once never get the same number.
            if (ZapiszZNastepnymNumeremKarty(dm, karta.Prefiks, zapisz, blad) < 0) {
                // A negative result is a failure reported without an exception, so the pending
                // insert or edit has to be cancelled here as well.
                Anuluj(zbior);
                return -1;
            }
        } else {
            zapisz(karta.Numer);
        }
        // Read after the post, as a new row has its key only once it is stored.
        return zbior.FieldByName(QStringLiteral("IDKARTY")).AsInteger();
    } catch (const std::exception& e) {
        // Both outputs are taken from the exception before the row is cancelled.
        if (konflikt)
            *konflikt = mir::OdmowaInnegoStanowiska(e);
        if (blad)
            *blad = QString::fromUtf8(e.what());
        Anuluj(zbior);
        return -1;
    }
}

namespace {

// Runs one of the lookups below and returns the first row. Zapytano tells the two empty answers
// apart: true means that nobody was found, false that the query failed. It uses the module's
// shared ADOQuery, so a result still open there is lost.
ZnalezionyPacjent Znajdz(TMirDM& dm, const QString& sql, const QVariantList& p)
{
    ZnalezionyPacjent z;
    TADOQuery& q = dm.ADOQuery;
    if (!TMirDM::Wykonaj(q, sql, true, p))
        return z;
    try {
        if (!q.IsEmpty()) {
            z.Id = q.FieldByName(QStringLiteral("IDKARTY")).AsInteger();
            z.Imie = T(q, "imie");
            z.Nazwisko = T(q, "Nazwisko");
        }
        // Set last, after the fields were read, so it cannot be true for a result that was only
        // partly read.
        z.Zapytano = true;
    } catch (const std::exception&) {
        // Drops an id or name read before the error, so the caller gets an empty answer.
        z = ZnalezionyPacjent();
    }
    return z;
}

}  // namespace

ZnalezionyPacjent PacjentZPeselem(TMirDM& dm, const QString& pesel)
{
    return Znajdz(dm, QStringLiteral("select IDKARTY, imie, Nazwisko from kartoteka where pesel = ? limit 1"), {pesel});
}

// An empty prefix matches rows where the column is NULL as well as those where it is empty; any
// other prefix is compared with the column directly.
ZnalezionyPacjent PacjentZKarta(TMirDM& dm, const QString& prefiks, int numer)
{
    // The same two forms as the unique indexes of card numbers, so each is answered by one of them.
    if (prefiks.isEmpty())
        return Znajdz(dm,
                      QStringLiteral("select IDKARTY, imie, Nazwisko from kartoteka where ifnull(PREFIXKARTY,'') = '' "
                                     "and NRKARTY = ? limit 1"),
                      {numer});
    return Znajdz(dm,
                  QStringLiteral("select IDKARTY, imie, Nazwisko from kartoteka where PREFIXKARTY = ? and NRKARTY = ? "
                                 "limit 1"),
                  {prefiks, numer});
}

// The index is not unique, so patients with the same PESEL do not stop it from being created, and
// repeating the call does no harm.
bool UtworzIndeksPeselu(mir::DbConnection& db, QString* blad)
{
    return db.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS kartoteka_pesel ON kartoteka(PESEL)"), blad);
}

namespace {

// The tables whose new rows take their entry time from the database, with their integer keys.
const char* const kTabeleDatyWprowadzenia[][2] = {{"kartoteka", "IDKARTY"}, {"wizyty", "IDWIZYTY"}};

// SQLite accepts an expression as a column default only in parentheses, so they belong to the
// text. The result is local time, like the one the trigger writes.
const QString kDomyslnaDataWprowadzenia = QStringLiteral("(strftime('%Y-%m-%d %H:%M:%S','now','localtime'))");

// `tabela` is one of the program's own names (PRAGMA takes no parameters).
bool MaDomyslnaDateWprowadzenia(mir::DbConnection& db, const QString& tabela)
{
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = ("PRAGMA table_info(" + tabela + ")").toUtf8();
    if (sqlite3_prepare_v2(db.Handle(), sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
        // The statement is null after a failed prepare, and finalizing null does nothing. The
        // caller then sees the table as having no default.
        sqlite3_finalize(s);
        return false;
    }
    bool jest = false;
    // In a table_info row, column 1 is the name and column 4 the default, which is NULL when none
    // is declared. The name is compared without regard to letter case.
    while (!jest && sqlite3_step(s) == SQLITE_ROW)
        jest = qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), "datawpr") == 0 &&
               sqlite3_column_type(s, 4) != SQLITE_NULL;
    sqlite3_finalize(s);
    return jest;
}

// Looks for the name that UtworzWyzwalaczDatyWprowadzenia gives, the table's name followed by
// "_datawpr", so the two have to change together.
bool MaWyzwalaczDatyWprowadzenia(mir::DbConnection& db, const QString& tabela)
{
    return db.Scalar(QStringLiteral("select count(*) from sqlite_master where type = 'trigger' and name = ?"),
                     {tabela + QStringLiteral("_datawpr")})
               .toInt() > 0;
}

// The way older versions filled the entry time: an UPDATE of the new row after every insert.
bool UtworzWyzwalaczDatyWprowadzenia(mir::DbConnection& db, const QString& tabela, const QString& klucz, QString* blad)
{
    // The WHEN clause keeps a time that the insert supplied itself. arg replaces only % followed
    // by a digit, so the strftime letters such as %Y pass through untouched.
    return db.Exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_datawpr AFTER INSERT ON %1 FOR EACH ROW WHEN "
                                  "NEW.datawpr IS NULL BEGIN UPDATE %1 SET datawpr = strftime('%Y-%m-%d %H:%M:%S', "
                                  "'now', 'localtime') WHERE %2 = NEW.%2; END")
                       .arg(tabela, klucz),
                   blad);
}

// Gives the entry-time column of `tabela` its default in the stored schema, SQLite's documented way of
// changing a column's default (writable_schema, the schema version raised in the same transaction), and
// drops the trigger that did the work before. It runs on a connection of its own: every other connection,
// `db` among them, reads the new schema at its next statement (the edited connection itself would keep its
// old one). The new table text is first made as a temporary table, so only a text SQLite accepts is stored.
bool DodajDomyslnaDateWprowadzenia(mir::DbConnection& db, const QString& tabela, QString* blad)
{
    const QString plik = db.FileName();
    // A second connection needs a file to open, and an open transaction on db could block its
    // write or hide the change from db.
    if (plik.isEmpty() || db.InTransaction()) {
        if (blad)
            *blad = QStringLiteral("no separate connection");
        return false;
    }
    mir::DbConnection zmiana;
    if (!zmiana.Open(plik, db.Key(), false, blad))
        return false;
    const QString sql =
        zmiana.Scalar(QStringLiteral("select sql from sqlite_master where type = 'table' and name = ?"), {tabela})
            .toString();
    // The column as the template and every upgrade declare it, with nothing after its type.
    static const QRegularExpression kolumna(
        QStringLiteral("([(,]\\s*[\"`\\[]?datawpr[\"`\\]]?\\s+DATETIME)(\\s*[,)])"),
        QRegularExpression::CaseInsensitiveOption);
    // Matches the start of the statement up to the opening bracket, with the table name captured,
    // so the same text can later be swapped for the header of the trial table.
    static const QRegularExpression glowa(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+[\"`\\[]?(\\w+)[\"`\\]]?\\s*\\("),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch g = glowa.match(sql);
    QRegularExpressionMatchIterator it = kolumna.globalMatch(sql);
    // The text is edited only if it declares the expected table and contains the column in the
    // known form. Anything else is left alone, and the caller falls back to the trigger.
    if (!g.hasMatch() || g.captured(1).compare(tabela, Qt::CaseInsensitive) != 0 || !it.hasNext()) {
        if (blad)
            *blad = QStringLiteral("unexpected declaration of %1").arg(tabela);
        return false;
    }
    const QRegularExpressionMatch m = it.next();
    // A second match would leave it open which place is the column, so this counts as an unknown
    // declaration too.
    if (it.hasNext()) {
        if (blad)
            *blad = QStringLiteral("unexpected declaration of %1").arg(tabela);
        return false;
    }
    QString nowy = sql;
    // Goes in directly behind the type: "datawpr DATETIME," becomes "datawpr DATETIME DEFAULT
    // (strftime(...)),". The rest of the declaration stays as it was.
    nowy.insert(m.capturedEnd(1), QStringLiteral(" DEFAULT ") + kDomyslnaDataWprowadzenia);
    QString proba = nowy;
    // The default was inserted behind the header, so the header's position found in the old text
    // still holds in the new one.
    proba.replace(g.capturedStart(), g.capturedLength(), QStringLiteral("CREATE TEMP TABLE mir_proba_datawpr ("));
    // Two conditions: SQLite accepts the text, and the trial table really reports a default for
    // the column.
    const bool dobra = zmiana.Exec(proba, blad) && MaDomyslnaDateWprowadzenia(zmiana, QStringLiteral("mir_proba_datawpr"));
    // Dropped whether or not the trial succeeded. The temp prefix makes sure that only the
    // temporary table can be meant.
    zmiana.Exec(QStringLiteral("DROP TABLE IF EXISTS temp.mir_proba_datawpr"));
    if (!dobra)
        return false;
    mir::DbTransaction t(zmiana);
    if (!t.Started()) {
        if (blad)
            *blad = zmiana.LastError();
        return false;
    }
    // Read inside the transaction, so the number raised below is the one in force while the schema
    // is edited.
    const qint64 wersja = zmiana.Scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
    // The steps depend on their order and stop at the first failure. Changes has to follow the
    // UPDATE directly, as it reports on the last change; anything but one row means the table's
    // entry was not the one edited.
    const bool ok =
        zmiana.Exec(QStringLiteral("PRAGMA writable_schema = ON"), blad) &&
        zmiana.Exec(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE type = 'table' AND name = ?"),
                    {nowy, tabela}, blad) &&
        zmiana.Changes() == 1 &&
        zmiana.Exec(QStringLiteral("PRAGMA schema_version = %1").arg(wersja + 1), blad);
    // Switched off after a failure as well, so the schema table does not stay writable on this
    // connection.
    zmiana.Exec(QStringLiteral("PRAGMA writable_schema = OFF"));
    // The trigger goes in the same transaction as the new default, so a commit brings both changes
    // and a failure neither.
    if (!ok || !zmiana.Exec(QStringLiteral("DROP TRIGGER IF EXISTS %1_datawpr").arg(tabela), blad))
        return false;
    return t.Commit(blad);
}

}  // namespace

// Goes through the tables and gives each its entry time in one of two ways: the column default,
// without a trigger, or else the trigger. It can be repeated, since a table that already has the
// default only gets a leftover trigger dropped. False means that a statement failed for some
// table; the others are still handled.
bool UstawDomyslnaDateWprowadzenia(mir::DbConnection& db, QString* blad)
{
    bool wszystko = true;
    for (const auto& t : kTabeleDatyWprowadzenia) {
        const QString tabela = QLatin1String(t[0]);
        if (MaDomyslnaDateWprowadzenia(db, tabela)) {
            // A database converted on another station keeps no trigger either.
            if (!db.Exec(QStringLiteral("DROP TRIGGER IF EXISTS %1_datawpr").arg(tabela), blad))
                wszystko = false;
            continue;
        }
        QString powod;
        // The reason goes into a text of its own, not into blad, because the trigger can still do
        // the work. Asking db again confirms that this connection sees the default stored by the
        // other one.
        if (DodajDomyslnaDateWprowadzenia(db, tabela, &powod) && MaDomyslnaDateWprowadzenia(db, tabela))
            continue;
        // A schema this program does not recognise: new rows still get their time, as before.
        qWarning("entry time of %s left to a trigger: %s", t[0], qPrintable(powod));
        if (!UtworzWyzwalaczDatyWprowadzenia(db, tabela, QLatin1String(t[1]), blad))
            wszystko = false;
    }
    return wszystko;
}

// True only when both tables have the default and neither keeps the trigger. A table that was left
// to the trigger therefore gives false, even though its rows get their time.
bool DataWprowadzeniaUstawiona(mir::DbConnection& db)
{
    for (const auto& t : kTabeleDatyWprowadzenia) {
        const QString tabela = QLatin1String(t[0]);
        if (!MaDomyslnaDateWprowadzenia(db, tabela) || MaWyzwalaczDatyWprowadzenia(db, tabela))
            return false;
    }
    return true;
}
