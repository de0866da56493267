/*
 * Moves one station's record between the database and its editor, and does the same for the
 * station's working periods and day colours. A row is read into a DaneStanowiska, checked by
 * SprawdzDaneStanowiska, and written back by ZapiszDaneStanowiska, which compares it with the
 * state first shown so that untouched columns stay as they are. Periods and colours follow the
 * same idea for each list row: the raw column values are kept beside the shown texts, and an
 * update passes both, with the new values, to ZapiszPolaOkna, while a new row is appended. The
 * list reads, inserts and deletions share dm.ADOQuery, so a result has to be used up before the
 * next of them runs. A date range left out travels as a very low day number or an invalid date and
 * is stored as NULL.
 */
#include "shell/EdycjaStanowiska.h"

#include "data/db/ZapisPolOkna.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cmath>
#include <exception>
#include <functional>
#include <optional>

#include "data/util/DataCzas.h"
#include "data/util/Daty.h"
#include "data/db/MirovelBazaModule.h"
#include "data/raport/RaportForm.h"
#include "data/util/Rekurencja.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/db/RegulaZapisu.h"
#include "data/db/TADOQuery.h"
#include "data/stanowiska/WartosciBazy.h"
#include "shell/UstawieniaZM.h"

namespace mir {

namespace {

// Length of a station's rights text, one character for each position, with position n at index n -
// 1. PrawaDoZapisu writes up to position 13 by index, so this must not fall below the highest
// number in PrawaWidoczne.
constexpr int DlugoscPraw = 25;
// The positions of the rights the editor shows (CheckBoxP2, P3, P5, P9, P13).
constexpr int PrawaWidoczne[] = {2, 3, 5, 9, 13};

// A column missing from the query reads as an empty text, so a caller cannot tell it from an empty
// one. The Ustaw... helpers below go through FieldByName and have no such fallback.
QString Tekst(TADOQuery& q, const char* pole)
{
    TField* f = q.FindField(QString::fromLatin1(pole));
    return f ? f->AsString() : QString();
}

// A whole number of a column; an empty column, a missing one or text that is no number read as 0.
qint64 Liczba(TADOQuery& q, const char* pole)
{
    TField* f = q.FindField(QString::fromLatin1(pole));
    if (!f || f->IsNull())
        return 0;
    const QVariant v = f->Value();
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    // Reached when the value is not a whole number as it stands, for example text with a decimal
    // part. "12,7" becomes 12.7 and is cut, not rounded, to 12.
    const double x = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? qint64(x) : 0;
}

// Spaces alone count as empty. The certificate passwords are tested with isEmpty() instead,
// because a space can be part of a password.
bool Pusty(const QString& s)
{
    return s.trimmed().isEmpty();
}

// The list's text of a stored date: "dd-MM-yyyy" when its whole day number is above 10, else empty.
QString TekstDaty(TADOQuery& q, const char* pole)
{
    TField* f = q.FindField(QString::fromLatin1(pole));
    if (!f || f->IsNull())
        return QString();
    const QDateTime dt = f->AsDateTime();
    // The floor drops the time of day, so a value of 10.75 still counts as day 10 and gives no
    // text.
    if (!dt.isValid() || std::floor(DataCzasNaDzien(dt)) <= 10)
        return QString();
    return dt.toString(QStringLiteral("dd-MM-yyyy"));
}

void UstawTekst(TADOQuery& q, const char* pole, const QString& wartosc)
{
    q.FieldByName(QString::fromLatin1(pole)).SetAsString(wartosc);
}

void UstawLiczbe(TADOQuery& q, const char* pole, int wartosc)
{
    q.FieldByName(QString::fromLatin1(pole)).SetAsInteger(wartosc);
}

void UstawDate(TADOQuery& q, const char* pole, const QDate& data)
{
    TField& f = q.FieldByName(QString::fromLatin1(pole));
    // Day numbers below 10 stand for "no range": SprawdzGodzinyPracy leaves days 1 and 2 in a
    // period without dates, and they must reach the table as NULL, not as dates around the year
    // 1900. DataDoZapisu applies the same limit for updates, so change both together.
    if (data.isValid() && NumerDniaDaty(data) >= 10)
        f.SetAsDateTime(QDateTime(data, QTime(0, 0)));
    else
        f.Clear();
}

// Opens the single row `id` of a detail table (none for -1) on the general query and puts it into insert or
// edit mode. Throws DbError when that is not possible.
void OtworzWiersz(TMirDM& dm, const QString& sql, int id)
{
    if (!TMirDM::Wykonaj(dm.ADOQuery, sql, true, {id}))
        throw DbError("Nie można otworzyć tabeli.");
    // With -1 the select is run for its columns, which Append needs, and matches no stored row.
    if (id == -1) {
        dm.ADOQuery.Append();
    } else {
        // The row may have been deleted since the list was read. Stopping here gives a clear
        // reason before an edit is tried on an empty result.
        if (dm.ADOQuery.IsEmpty())
            throw DbError("Pozycja nie istnieje.");
        dm.ADOQuery.Edit();
    }
}

// Common end of a failed save, called from the caller's catch block. It takes the query out of
// edit or insert mode so that the half-filled row is dropped, and returns false for the caller to
// pass on.
bool Zakoncz(TADOQuery& q, const std::exception& e, QString* blad)
{
    // A failure of the cancel itself is swallowed, so that the caller still gets the first error,
    // which is the one that explains the failed save.
    try {
        if (q.State() == TDataSetState::Edit || q.State() == TDataSetState::Insert)
            q.Cancel();
    } catch (...) {
    }
    if (blad)
        *blad = QString::fromUtf8(e.what());
    return false;
}

}  // namespace

// Runs parallel to KolumnyGodzin and to DaneStanowiska::Godziny: one index means the same field in
// each. Days go from Monday, the start at 2 * day and the end right after it, so index 5 is
// Wednesday's end, MaskEditSrD and SR_DO.
const std::array<const char*, 14>& KontrolkiGodzin()
{
    static const std::array<const char*, 14> k = {
        "MaskEditPnO", "MaskEditPnD", "MaskEditWtO", "MaskEditWtD", "MaskEditSrO", "MaskEditSrD", "MaskEditCzO",
        "MaskEditCzD", "MaskEditPtO", "MaskEditPtD", "MaskEditSoO", "MaskEditSoD", "MaskEditNdO", "MaskEditNdD"};
    return k;
}

// WczytajDaneStanowiska and ZapiszDaneStanowiska walk this table by index, so reordering it
// without KontrolkiGodzin would put hours under the wrong day.
const std::array<const char*, 14>& KolumnyGodzin()
{
    static const std::array<const char*, 14> k = {"PN_OD", "PN_DO", "WT_OD", "WT_DO", "SR_OD", "SR_DO", "CZ_OD",
                                                  "CZ_DO", "PT_OD", "PT_DO", "SO_OD", "SO_DO", "ND_OD", "ND_DO"};
    return k;
}

// Counts days from 30 December 1899, which is day 0: 31 December 1899 gives 1 and 1 January 1900
// gives 2. An invalid date gives 0, as daysTo does, so callers that must tell the two apart test
// isValid() first.
int NumerDniaDaty(const QDate& data)
{
    return int(QDate(1899, 12, 30).daysTo(data));
}

// The inverse of NumerDniaDaty: 1 gives 31 December 1899.
QDate DataNumeruDnia(int dzien)
{
    return QDate(1899, 12, 30).addDays(dzien);
}

// Reads the row the query stands on. Several columns are turned into the form the editor shows,
// with defaults for empty or odd values. The result therefore also serves as the "shown" state for
// ZapiszDaneStanowiska, which compares shown form with shown form; otherwise a mere default would
// look like an edit.
DaneStanowiska WczytajDaneStanowiska(TADOQuery& q)
{
    DaneStanowiska d;
    d.IDST = int(Liczba(q, "IDST"));
    d.Nazwa = Tekst(q, "NAZWA");
    d.Typ = Tekst(q, "TYP");
    d.Lekarz = Tekst(q, "NAZWA_LEKARZA");
    const qint64 typSta = Liczba(q, "typ_sta");
    d.Operator = typSta == 1;
    // Whatever is not "NIE" in any letter case, an empty status included, shows as "Tak", so a
    // station without a status counts as active.
    d.Status = Tekst(q, "STATUS").toUpper() == QLatin1String("NIE") ? QStringLiteral("Nie") : QStringLiteral("Tak");
    d.Opis = Tekst(q, "OPIS");
    // An empty or zero limit shows as 1. The column keeps its old value unless the user changes
    // the number.
    const qint64 max = Liczba(q, "max_poz");
    d.Max = QString::number(max == 0 ? 1 : max);
    // The stored password is not brought into the editor. Both fields start empty, and leaving
    // them so means "keep the password"; the length of the stored form merely decides whether
    // removing it is offered.
    d.Haslo.clear();
    d.Haslo2.clear();
    d.UsunHaslo = false;
    d.UsunHasloDostepne = Tekst(q, "PASS").size() > 10;
    d.Naglowek = Tekst(q, "naglowek");
    d.Stopka = Tekst(q, "stopka");
    d.Recepta = Tekst(q, "recepta");
    d.Podpis = Tekst(q, "podpis");
    d.Miejscowosc = Tekst(q, "msc");
    d.Logo = Tekst(q, "NaglowekLogo");
    d.SzablonZgody = Tekst(q, "SzablonZgody");
    // Values outside 0 to 5 become -1, no choice, so a stored 7 is not taken for a list position.
    const qint64 skala = Liczba(q, "SKALACZASU");
    d.SkalaCzasu = skala >= 0 && skala <= 5 ? int(skala) : -1;
    d.WRProfil = Tekst(q, "WRNazwaProfilu");
    // Stored codes 10 and 20 are the editor's choices 1 and 2, and any other code is 0.
    // ZapiszDaneStanowiska maps them back, so both places must agree.
    const qint64 akcja = Liczba(q, "WRAutoCopy");
    d.WRAkcja = akcja == 10 ? 1 : akcja == 20 ? 2 : 0;
    // The two booking values are shown when the switch column holds 10; with any other value they
    // read as empty even if the columns still hold text.
    const bool naKiedy = Liczba(q, "rez_tak") == 10;
    d.NaKiedyApi = naKiedy ? Tekst(q, "rez_www") : QString();
    d.NaKiedyIdPracownika = naKiedy ? Tekst(q, "rez_kod") : QString();
    // Zero or empty stands for the station itself, so its own number is shown.
    const qint64 rezStId = Liczba(q, "REZ_ST_ID");
    d.RezStId = QString::number(rezStId != 0 ? rezStId : d.IDST);
    for (int i = 0; i < 14; ++i)
        d.Godziny[size_t(i)] = Tekst(q, KolumnyGodzin()[size_t(i)]);
    d.ZLObiekt = Tekst(q, "ZLOBIEKT");
    d.ZLLekarz = Tekst(q, "ZLLEK");
    d.ZLAdres = Tekst(q, "ZLADRES");
    d.ZMRaportuj = Liczba(q, "ZMRaportuj") == 1;
    d.ZMNumerPWZ = Tekst(q, "ZMNumerPWZ");
    // The role is stored with 10 added: 13 reads as role 3. A value below 10, such as an empty
    // column, falls back to role 1, while exactly 10 gives 0, which check 17 refuses.
    const qint64 grupa = Liczba(q, "ZMNumerPWZGrupa");
    d.ZMNumerPWZGrupa = grupa >= 10 ? int(grupa - 10) : 1;

    // Rights as the station shows them; a text of no known form shows the defaults of the station's kind.
    const QString prawa = Tekst(q, "prawa");
    // The rights go through a temporary station object so that the editor shows them by the same
    // rules as the Prawo... methods. The indexes below are positions less one: PrawoZdjecia is
    // position 3.
    MirStanowisko st;
    st.typ_sta = typSta != 0 ? 1 : 0;
    st.prawa = PrawaZZapisu(prawa, st.typ_sta);
    d.Prawa.fill(false);
    d.Prawa[1] = st.PrawoBadaniaLab();
    d.Prawa[2] = st.PrawoZdjecia();
    d.Prawa[4] = st.PrawoRachunek();
    d.Prawa[8] = st.PrawoListaPacjentow();
    // Position 13 is a ban and not a permission: set means that the station may not log in, hence
    // the negation.
    d.Prawa[12] = !st.MozeLogowac();
    // Only a stored text of a known form holds values for the positions the editor does not show.
    const bool znanaPostac = prawa.size() == DlugoscPraw || (prawa.size() == 20 && st.typ_sta == 1);
    // For a text of unknown form, say 18 characters, the base becomes 25 zeros while the check
    // boxes show the defaults. Positions without a check box are then saved as 0 if the rights are
    // written.
    d.PrawaZapisane = znanaPostac ? st.prawa : QString(DlugoscPraw, QLatin1Char('0'));

    // The medical-event settings share one text column. It is parsed into a report form first, and
    // WczytajUstawieniaZM copies the values from there into the editor's data.
    RaportForm zm;
    WczytajRaportZTekstu(zm, Tekst(q, "ZMUstawienia"));
    WczytajUstawieniaZM(zm, d);
    return d;
}

bool SprawdzGodzine(const QString& tekst)
{
    // The two ways of writing "no hour": the empty input mask and dashes.
    if (tekst == QLatin1String("  :  ") || tekst == QLatin1String("--:--"))
        return true;
    if (tekst.size() != 5)
        return false;
    // toInt ignores surrounding spaces, so without this test " 9:05" would pass with the hour read
    // as 9.
    for (int i : {0, 1, 3, 4})
        if (tekst.at(i) == QLatin1Char(' '))
            return false;
    if (tekst.at(2) != QLatin1Char(':'))
        return false;
    bool okH = false, okM = false;
    const int h = tekst.left(2).toInt(&okH);
    const int m = tekst.mid(3, 2).toInt(&okM);
    return okH && okM && h >= 0 && h <= 23 && m >= 0 && m <= 59;
}

// Stops at the first failed check, so the order decides which message the user meets first. Most
// checks apply when the station reports medical events; the name and the matching passwords are
// checked for every station.
WynikSprawdzenia SprawdzDaneStanowiska(const DaneStanowiska& d)
{
    WynikSprawdzenia w;
    // Fills the shared result and returns a copy of it, so a warning gathered earlier goes along
    // with a later error.
    auto blad = [&w](int numer, const char* komunikat, const char* fokus = "") {
        w.Numer = numer;
        w.Komunikat = QString::fromUtf8(komunikat);
        w.Fokus = QString::fromLatin1(fokus);
        return w;
    };
    const bool zm = d.ZMRaportuj;
    if (Pusty(d.Nazwa))
        return blad(1, "Pole [Nazwa] musi być wypełnione!");
    if (zm && Pusty(d.Lekarz))
        return blad(2, "Podaj imię i nazwisko lekarza [pod typem i nazwą stanowiska]", "EditLekarz");
    if (zm && Pusty(d.ZMNumerPWZ))
        return blad(3, "Podaj numer PWZ na karcie Zdarzenia Medyczne", "ZMNumerPWZ");
    // This is a warning and no error: it is added to the list and the checks go on, so the result
    // can carry it with or without a failed check.
    if (zm && d.Platforma)
        w.Ostrzezenia << QStringLiteral(
            "Na karcie [Zdarzenia Medyczne] włączono opcję Platforma integracyjna.\r\nOpcja ta powinna być "
            "wyłączona!\r\nOpcja przeznaczona jest dla producentów oprogramowania.");
    if (zm && d.Wystawca <= 0)
        return blad(5, "Wybierz typ podmiotu na karcie Zdarzenia Medyczne", "AdvComboBoxWystawca");
    // The chamber is asked for with issuer type 1 alone; the other types pass without it.
    if (zm && d.Wystawca == 1 && Pusty(d.Izba))
        return blad(6, "Wybierz izbę praktyki na karcie Zdarzenia Medyczne", "izba_praktyki");
    if (zm && Pusty(d.KsiegaRejestrowa))
        return blad(7, "Podaj numer księgi rejestrowej na karcie Zdarzenia Medyczne", "AdvEditKsiegaRejestrowa");
    if (zm && Pusty(d.KodMiejsca))
        return blad(8, "Podaj kod miejsca na karcie Zdarzenia Medyczne", "AdvEditKodMiejsca");
    if (zm && Pusty(d.OID))
        return blad(9, "Podaj numer OID na karcie Zdarzenia Medyczne", "AdvEditOID");
    if (zm && Pusty(d.PlikTLS))
        return blad(10, "Wskaż certyfikat TLS na karcie Zdarzenia Medyczne", "AdvFileNameEditTLS");
    if (zm && d.HasloTLS.isEmpty())
        return blad(11, "Podaj hasło do certyfikatu TLS na karcie Zdarzenia Medyczne", "AdvEditPassTLS");
    if (zm && Pusty(d.PlikWSS))
        return blad(12, "Wskaż certyfikat WSS na karcie Zdarzenia Medyczne", "AdvFileNameEditWSS");
    if (zm && d.HasloWSS.isEmpty())
        return blad(13, "Podaj hasło do certyfikatu WSS na karcie Zdarzenia Medyczne", "AdvEditPassWSS");
    // Check 14, the old weekday hours (SprawdzGodzine), is left out: those fields are never shown, so a
    // stored value they refuse would make the station impossible to save.
    if (d.Haslo != d.Haslo2)
        return blad(15, "Wprowadzone hasła muszą być takie same!");
    if (zm) {
        const QStringList& zawody = ListaZawodowMedycznych();
        // The range is tested before at(), which must not get an index outside the list. An empty
        // entry in the list is refused as well, since it names no profession.
        if (d.ZawodMedyczny < 0 || d.ZawodMedyczny >= zawody.size() || zawody.at(d.ZawodMedyczny).isEmpty())
            return blad(16, "Wypełnij pole Zawód Medyczny w sekcji Zdarzenia Medyczne");
    }
    // Position 0 is refused too, so valid roles run from 1 to the list size less one.
    if (zm && (d.ZMNumerPWZGrupa <= 0 || d.ZMNumerPWZGrupa >= ListaRolZM().size()))
        return blad(17, "Wypełnij pole [Rola] w sekcji Zdarzenia Medyczne");
    return w;
}

// Starts from the text as loaded, so that positions without a check box keep their stored values,
// and then overwrites positions 2, 3, 5, 9 and 13 from the editor. The text is first brought to 25
// characters, since prawa[12] has to exist: one of 20 characters gets five zeros at its end.
QString PrawaDoZapisu(const DaneStanowiska& d)
{
    QString prawa = d.PrawaZapisane.left(DlugoscPraw);
    if (prawa.size() < DlugoscPraw)
        prawa += QString(DlugoscPraw - prawa.size(), QLatin1Char('0'));
    for (int n : PrawaWidoczne)
        prawa[n - 1] = d.Prawa[size_t(n - 1)] ? QLatin1Char('1') : QLatin1Char('0');
    return prawa;
}

// The query must already stand on the station's row. Without `pokazane` every value is written, as
// a new station needs. On failure the edit is cancelled, `blad` gets the reason, and `konflikt`
// tells whether the refusal came from another station's change, so that the caller can treat it
// apart.
bool ZapiszDaneStanowiska(TADOQuery& q, const DaneStanowiska& d, QString* blad, const DaneStanowiska* pokazane,
                          bool* konflikt)
{
    if (konflikt)
        *konflikt = false;
    // The password's stored form is made first: its salt comes from the system's random generator, and a
    // station must never be left with a password nobody can type.
    QString haslo;
    // Removing the password wins over typing a new one: `haslo` then stays empty and that empty
    // text is written. With neither, the PASS column is left alone.
    const bool zmienHaslo = d.UsunHaslo || !d.Haslo2.isEmpty();
    if (!d.UsunHaslo && !d.Haslo2.isEmpty()) {
        haslo = ZapisHasla(d.Haslo2);
        // An empty result means that the stored form could not be made. Leaving here, before
        // q.Edit(), keeps the row and the old password as they were.
        if (haslo.isEmpty()) {
            if (blad)
                *blad = QStringLiteral("Nie można zabezpieczyć hasła.");
            return false;
        }
    }
    RaportForm zm;
    ZapiszUstawieniaZM(zm, d);
    try {
        q.Edit();
        // The station as the editor showed it: only what the user changed from it is written, so that a NULL
        // shown as 0 (or as the editor's default) never goes over another station's value. A new station stores
        // the editor's defaults whole.
        const DaneStanowiska p = pokazane ? *pokazane : d;
        // The gate for nearly every column below. The password has a condition of its own, as it
        // has no shown value to compare with.
        const auto edytowane = [&q, pokazane](const QVariant& bylo, const QVariant& jest) {
            return !pokazane || PoleDoZapisu(q, bylo, jest);
        };
        static const std::pair<const char*, const char*> etykiety[] = {
            {"NAZWA", "Nazwa stanowiska"},
            {"TYP", "Typ"},
            {"NAZWA_LEKARZA", "Imię i nazwisko"},
            {"STATUS", "Stanowisko aktywne"},
            {"OPIS", "Opis"},
            {"max_poz", "Liczba osób na jednej pozycji w terminarzu"},
            {"SKALACZASU", "Rejestracja co"},
            {"msc", "Domyślna miejscowość dla wydruków z tego stanowiska"},
            {"naglowek", "Nagłówek"},
            {"stopka", "Stopka"},
            {"recepta", "Recepta"},
            {"podpis", "Podpis"},
            {"NaglowekLogo", "Nagłówek (JPEG)"},
        };
        // Columns the query does not have are skipped, so the labels do not make any of them
        // compulsory.
        for (const auto& [kolumna, etykieta] : etykiety)
            if (TField* f = q.FindField(QLatin1String(kolumna)))
                f->DisplayLabel = QString::fromUtf8(etykieta);
        // `bylo` and `jest` are compared in the shown form, while `zapis` is what goes into the
        // column. They are separate because the forms can differ: choice 2 of WRAutoCopy is
        // compared as 2 but stored as 20.
        const auto tekst = [&q, &edytowane](const char* pole, const QString& bylo, const QString& jest,
                                            const QString& zapis) {
            if (edytowane(bylo, jest))
                UstawTekst(q, pole, zapis);
        };
        const auto liczba = [&q, &edytowane](const char* pole, const QVariant& bylo, const QVariant& jest,
                                             int zapis) {
            if (edytowane(bylo, jest))
                UstawLiczbe(q, pole, zapis);
        };
        tekst("NAZWA", p.Nazwa, d.Nazwa, d.Nazwa);
        tekst("TYP", p.Typ, d.Typ, d.Typ);
        tekst("NAZWA_LEKARZA", p.Lekarz, d.Lekarz, d.Lekarz);
        liczba("typ_sta", p.Operator, d.Operator, d.Operator ? 1 : 0);
        // Unlike its neighbours this column is looked up with FindField, so a table without STATUS
        // can still be saved.
        if (TField* f = q.FindField(QStringLiteral("STATUS")))
            if (edytowane(p.Status, d.Status))
                f->SetAsString(d.Status);
        tekst("OPIS", p.Opis, d.Opis, d.Opis);
        // Both sides are trimmed, so "2 " against "2" is no edit. Text that is not a number is
        // stored as 0, which the next load shows as 1.
        liczba("max_poz", p.Max.trimmed(), d.Max.trimmed(), d.Max.trimmed().toInt());
        // The rights are one column, so changing a single check box writes the whole text. With no
        // box changed both sides build the same text, and a stored text of unknown form is not
        // replaced by zeros.
        tekst("prawa", PrawaDoZapisu(p), PrawaDoZapisu(d), PrawaDoZapisu(d));
        if (zmienHaslo)
            UstawTekst(q, "PASS", haslo);
        tekst("naglowek", p.Naglowek, d.Naglowek, d.Naglowek);
        tekst("stopka", p.Stopka, d.Stopka, d.Stopka);
        tekst("recepta", p.Recepta, d.Recepta, d.Recepta);
        tekst("podpis", p.Podpis, d.Podpis, d.Podpis);
        tekst("msc", p.Miejscowosc, d.Miejscowosc, d.Miejscowosc);
        tekst("NaglowekLogo", p.Logo, d.Logo, d.Logo);
        tekst("SzablonZgody", p.SzablonZgody, d.SzablonZgody, d.SzablonZgody);
        liczba("SKALACZASU", p.SkalaCzasu, d.SkalaCzasu, d.SkalaCzasu);
        tekst("WRNazwaProfilu", p.WRProfil, d.WRProfil, d.WRProfil);
        liczba("WRAutoCopy", p.WRAkcja, d.WRAkcja, d.WRAkcja == 1 ? 10 : d.WRAkcja == 2 ? 20 : 0);
        // The three booking columns are written together if either value changed, so that the
        // switch always fits the data. An empty API value switches booking off and clears the
        // employee number as well.
        if (edytowane(p.NaKiedyApi, d.NaKiedyApi) || edytowane(p.NaKiedyIdPracownika, d.NaKiedyIdPracownika)) {
            if (d.NaKiedyApi.isEmpty()) {
                UstawLiczbe(q, "rez_tak", 0);
                UstawTekst(q, "rez_www", QString());
                UstawTekst(q, "rez_kod", QString());
            } else {
                UstawLiczbe(q, "rez_tak", 10);
                UstawTekst(q, "rez_www", d.NaKiedyApi);
                UstawTekst(q, "rez_kod", d.NaKiedyIdPracownika);
            }
        }
        liczba("ZMRaportuj", p.ZMRaportuj, d.ZMRaportuj, d.ZMRaportuj ? 1 : 0);
        tekst("ZMNumerPWZ", p.ZMNumerPWZ, d.ZMNumerPWZ, d.ZMNumerPWZ);
        // Adds the 10 that WczytajDaneStanowiska takes off: role 3 is stored as 13.
        liczba("ZMNumerPWZGrupa", p.ZMNumerPWZGrupa, d.ZMNumerPWZGrupa, d.ZMNumerPWZGrupa + 10);
        // The shown settings are turned into text by the same code as the new ones. Comparing
        // these two, and not the column's own text, keeps a mere difference in how the stored text
        // was written from counting as an edit.
        RaportForm zmPokazane;
        ZapiszUstawieniaZM(zmPokazane, p);
        const QString ustawieniaZM = ZamienRaportNaTekst(zm);
        tekst("ZMUstawienia", ZamienRaportNaTekst(zmPokazane), ustawieniaZM, ustawieniaZM);
        for (int i = 0; i < 14; ++i) {
            const QString& g = d.Godziny[size_t(i)];
            // A cleared hour is stored as the empty mask, one of the forms SprawdzGodzine accepts
            // as "no hour".
            tekst(KolumnyGodzin()[size_t(i)], p.Godziny[size_t(i)], g, g.isEmpty() ? QStringLiteral("  :  ") : g);
        }
        tekst("ZLOBIEKT", p.ZLObiekt, d.ZLObiekt, d.ZLObiekt);
        tekst("ZLLEK", p.ZLLekarz, d.ZLLekarz, d.ZLLekarz);
        tekst("ZLADRES", p.ZLAdres, d.ZLAdres, d.ZLAdres);
        q.Post();
    } catch (const std::exception& e) {
        // Read from the exception before Zakoncz reduces it to plain text.
        if (konflikt)
            *konflikt = OdmowaInnegoStanowiska(e);
        return Zakoncz(q, e, blad);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Working periods

QStringList PozycjeSortowaniaOkresow()
{
    // The place of an item in this list is the number SqlOkresowPracy takes, so items and cases
    // must be changed together.
    return {QStringLiteral("Domyślne [kolejność dodawania]"), QStringLiteral("Od  [rosnąco]"),
            QStringLiteral("Od  [malejąco]"), QStringLiteral("Okres od  [rosnąco]"),
            QStringLiteral("Okres do  [malejąco]")};
}

QString SqlOkresowPracy(int sortowanie)
{
    QString sql = QStringLiteral("select * from stanowiska_praca where IDSP_ST=?");
    switch (sortowanie) {
    case 1:
        sql += QStringLiteral(" order by GODZ_OD asc");
        break;
    case 2:
        sql += QStringLiteral(" order by GODZ_OD desc");
        break;
    case 3:
        sql += QStringLiteral(" order by DATA_OD asc");
        break;
    case 4:
        // This item has always sorted by the start of the range.
        sql += QStringLiteral(" order by DATA_OD desc");
        break;
    // Number 0 and any unknown number add no "order by", which leaves the row order to the
    // database.
    default:
        break;
    }
    return sql;
}

// A failed query gives an empty list, just like a station without periods, and an error while
// reading gives the rows gathered up to then. The caller gets no sign of either.
QList<WierszOkresuPracy> WczytajOkresyPracy(TMirDM& dm, int idst, int sortowanie)
{
    QList<WierszOkresuPracy> wynik;
    TADOQuery& q = dm.ADOQuery;
    if (!TMirDM::Wykonaj(q, SqlOkresowPracy(sortowanie), true, {idst}))
        return wynik;
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            WierszOkresuPracy w;
            w.GodzOd = Tekst(q, "GODZ_OD");
            w.GodzDo = Tekst(q, "GODZ_DO");
            w.DataOd = TekstDaty(q, "DATA_OD");
            w.DataDo = TekstDaty(q, "DATA_DO");
            w.Opis = Tekst(q, "OPIS");
            w.Dzien = DzienTygodnia(w.Opis, 1);
            w.Id = int(Liczba(q, "id_st_praca"));
            // The raw values are kept because the shown texts lose detail, for example NULL
            // against a very low date. Their order must match KolumnyOkresu and the column list in
            // ZapiszOkresPracy, as the values are paired by position.
            for (const char* k : {"GODZ_OD", "GODZ_DO", "DATA_OD", "DATA_DO", "OPIS"})
                w.Zapisane << q.FieldByName(QLatin1String(k)).Value();
            wynik << w;
        }
    } catch (const std::exception&) {
    }
    return wynik;
}

namespace {

// A date column's value as a save writes it: day numbers below 10 (no range) as NULL.
QVariant DataDoZapisu(const QDate& data)
{
    return data.isValid() && NumerDniaDaty(data) >= 10 ? QVariant(QDateTime(data, QTime(0, 0))) : QVariant();
}

// A period's columns as a save writes them, in WierszOkresuPracy::Zapisane's order.
QVariantList KolumnyOkresu(const OkresPracy& o)
{
    // A block has no hours and is marked by "-" in both hour columns, whatever `Od` and `Do` hold.
    return {o.Blokada ? QStringLiteral("-") : o.Od, o.Blokada ? QStringLiteral("-") : o.Do, DataDoZapisu(o.DataOd),
            DataDoZapisu(o.DataDo), o.Powtarzanie};
}

// Writes the row `id` of `tabela` from the columns as read and shown to those the user left, as ZapiszPolaOkna.
// A refusal for another station's change or deletion goes on to the caller, its text being the whole message
// (a value `pokaz` gives a text for, by the field's label, named in that form); any other failure is false with
// its reason in `blad`.
bool ZapiszWierszListy(TMirDM& dm, const QString& tabela, const QString& klucz, int id, const QStringList& kolumny,
                       const QStringList& etykiety, const QVariantList& odczytane, const QVariantList& pokazane,
                       const QVariantList& teraz, QString* blad,
                       const std::function<std::optional<QString>(const QString&, const QVariant&)>& pokaz = nullptr)
{
    // The lists are joined by index. A value list that is too short yields null values, but
    // `kolumny` and `etykiety` must have equal length.
    QList<PoleOkna> pola;
    for (int i = 0; i < kolumny.size(); ++i)
        pola << PoleOkna{kolumny[i], etykiety[i], odczytane.value(i), pokazane.value(i), teraz.value(i)};
    try {
        ZapiszPolaOkna(dm.ADOBazaMirovel, tabela, klucz, id, pola);
    } catch (const KonfliktZapisu& e) {
        // This type is caught ahead of the general handler because it carries the changed fields.
        // Their values get display texts here, and a new exception is thrown so that its message
        // is built from them; without `pokaz` the original goes on unchanged.
        if (!pokaz)
            throw;
        QList<ZmienionePole> zmienione = e.Pola();
        for (ZmienionePole& z : zmienione)
            z.tekst = pokaz(z.pole, z.wartosc);
        throw KonfliktZapisu(zmienione);
    } catch (const std::exception& e) {
        // Refusals of another kind caused by another station, such as a deleted row, must also
        // reach the caller as exceptions and not end as a plain false.
        if (OdmowaInnegoStanowiska(e))
            throw;
        if (blad)
            *blad = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// The label of the recurrence, which the working-hours window shows as its weekday.
const QString kEtykietaDnia = QStringLiteral("Dzień tygodnia");

// The recurrence as the working-hours window shows it, by its weekday; another field or a recurrence of no
// weekday as it is.
std::optional<QString> DzienPowtarzania(const QString& etykieta, const QVariant& wartosc)
{
    // The field is recognised by its label, so ZapiszOkresPracy has to use this same constant in
    // its label list.
    if (etykieta != kEtykietaDnia || wartosc.isNull())
        return std::nullopt;
    const QString dzien = DzienTygodnia(wartosc.toString(), 1);
    return dzien.isEmpty() ? std::nullopt : std::optional<QString>(dzien);
}

// The period as the list showed it, in the form a save writes.
OkresPracy OkresListy(const WierszOkresuPracy& w)
{
    // The block flag need not be set: a block's row already shows "-" as its hours, so
    // KolumnyOkresu yields the same values either way. An empty date text parses to an invalid
    // date and so becomes NULL.
    OkresPracy o;
    o.Od = w.GodzOd;
    o.Do = w.GodzDo;
    o.DataOd = QDate::fromString(w.DataOd, QStringLiteral("dd-MM-yyyy"));
    o.DataDo = QDate::fromString(w.DataDo, QStringLiteral("dd-MM-yyyy"));
    o.Powtarzanie = w.Opis;
    return o;
}

}  // namespace

// Converts the window's input without checking it; SprawdzGodzinyPracy does the checking. For a
// block the typed hours are ignored.
OkresPracy OkresWpisu(const WpisGodzinPracy& w)
{
    OkresPracy o;
    o.Blokada = w.Blokada;
    if (!w.Blokada) {
        o.Od = w.Od;
        o.Do = w.Do;
    }
    o.Powtarzanie = PowtarzanieOkresuPracy(w.Blokada, w.Dzien);
    // A date that does not read stays empty, as a range left out.
    ParsujDate(w.Blokada ? w.DataOd : w.OkresOd, o.DataOd);
    // A block and a range of working hours have separate pairs of date fields, and the flag picks
    // which pair counts.
    ParsujDate(w.Blokada ? w.DataDo : w.OkresDo, o.DataDo);
    return o;
}

// With `odczytany` the row is updated and a conflict with another station leaves as an exception;
// without it a row is added for `idst` and failures come back as false with `blad`. A caller must
// therefore be ready for both. `pokazany` replaces the list's texts as the basis for finding what
// the user changed.
bool ZapiszOkresPracy(TMirDM& dm, int idst, const WierszOkresuPracy* odczytany, const OkresPracy& okres, QString* blad,
                      const OkresPracy* pokazany)
{
    if (odczytany)
        return ZapiszWierszListy(dm, QStringLiteral("stanowiska_praca"), QStringLiteral("id_st_praca"), odczytany->Id,
                                 {QStringLiteral("GODZ_OD"), QStringLiteral("GODZ_DO"), QStringLiteral("DATA_OD"),
                                  QStringLiteral("DATA_DO"), QStringLiteral("OPIS")},
                                 {QStringLiteral("Godzina od"), QStringLiteral("Godzina do"), QStringLiteral("Okres od"),
                                  QStringLiteral("Okres do"), kEtykietaDnia},
                                 odczytany->Zapisane, KolumnyOkresu(pokazany ? *pokazany : OkresListy(*odczytany)),
                                 KolumnyOkresu(okres), blad, &DzienPowtarzania);
    TADOQuery& q = dm.ADOQuery;
    try {
        OtworzWiersz(dm, QStringLiteral("select * from stanowiska_praca where id_st_praca=?"), -1);
        UstawLiczbe(q, "IDSP_ST", idst);
        UstawTekst(q, "GODZ_OD", okres.Blokada ? QStringLiteral("-") : okres.Od);
        UstawTekst(q, "GODZ_DO", okres.Blokada ? QStringLiteral("-") : okres.Do);
        UstawDate(q, "DATA_OD", okres.DataOd);
        UstawDate(q, "DATA_DO", okres.DataDo);
        UstawTekst(q, "OPIS", okres.Powtarzanie);
        q.Post();
    } catch (const std::exception& e) {
        return Zakoncz(q, e, blad);
    }
    return true;
}

bool UsunOkresPracy(TMirDM& dm, int id)
{
    return TMirDM::Wykonaj(dm.ADOQuery, QStringLiteral("delete from stanowiska_praca where id_st_praca=?"), false,
                           {id});
}

// ---------------------------------------------------------------------------------------------------------
// Day colours

QList<WierszKoloru> WczytajKolory(TMirDM& dm, int idst)
{
    // Works as WczytajOkresyPracy does, with the same silent result on errors: an empty or
    // shortened list.
    QList<WierszKoloru> wynik;
    TADOQuery& q = dm.ADOQuery;
    if (!TMirDM::Wykonaj(q, QStringLiteral("select * from stanowiska_kolory where IDSK_ST=?"), true, {idst}))
        return wynik;
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            WierszKoloru w;
            w.Opis = Tekst(q, "KOLOR_OPIS");
            w.NazwaKoloru = Tekst(q, "KOLOR_NAZWA_KOLOR");
            w.KolorRGB = Tekst(q, "KOLOR_RGB");
            w.Daty = Tekst(q, "KOLOR_DATY");
            w.Id = int(Liczba(q, "id_st_kolor"));
            // The order has to match the columns and value lists in ZapiszKolor, which pairs them
            // by position.
            for (const char* k : {"KOLOR_OPIS", "KOLOR_NAZWA_KOLOR", "KOLOR_RGB", "KOLOR_DATY"})
                w.Zapisane << q.FieldByName(QLatin1String(k)).Value();
            wynik << w;
        }
    } catch (const std::exception&) {
    }
    return wynik;
}

// Takes the same two routes as ZapiszOkresPracy. No display function is passed for the update, so
// a conflict reaches the caller with its values as they were reported.
bool ZapiszKolor(TMirDM& dm, int idst, const WierszKoloru* odczytany, const WierszKoloru& kolor, QString* blad,
                 const WierszKoloru* pokazany)
{
    if (odczytany) {
        const WierszKoloru& p = pokazany ? *pokazany : *odczytany;
        return ZapiszWierszListy(dm, QStringLiteral("stanowiska_kolory"), QStringLiteral("id_st_kolor"), odczytany->Id,
                                 {QStringLiteral("KOLOR_OPIS"), QStringLiteral("KOLOR_NAZWA_KOLOR"),
                                  QStringLiteral("KOLOR_RGB"), QStringLiteral("KOLOR_DATY")},
                                 {QStringLiteral("Opis"), QStringLiteral("Nazwa koloru"), QStringLiteral("Kolor"),
                                  QStringLiteral("Daty")},
                                 odczytany->Zapisane, {p.Opis, p.NazwaKoloru, p.KolorRGB, p.Daty},
                                 {kolor.Opis, kolor.NazwaKoloru, kolor.KolorRGB, kolor.Daty}, blad);
    }
    TADOQuery& q = dm.ADOQuery;
    try {
        OtworzWiersz(dm, QStringLiteral("select * from stanowiska_kolory where id_st_kolor=?"), -1);
        UstawLiczbe(q, "IDSK_ST", idst);
        UstawTekst(q, "KOLOR_OPIS", kolor.Opis);
        UstawTekst(q, "KOLOR_NAZWA_KOLOR", kolor.NazwaKoloru);
        UstawTekst(q, "KOLOR_RGB", kolor.KolorRGB);
        UstawTekst(q, "KOLOR_DATY", kolor.Daty);
        q.Post();
    } catch (const std::exception& e) {
        return Zakoncz(q, e, blad);
    }
    return true;
}

bool UsunKolor(TMirDM& dm, int id)
{
    return TMirDM::Wykonaj(dm.ADOQuery, QStringLiteral("delete from stanowiska_kolory where id_st_kolor=?"), false,
                           {id});
}

}  // namespace mir

namespace mir {

// Gives minutes since midnight, or -1 for text that is no time. One-digit parts and spaces around
// them are accepted: "9:05" gives 9 * 60 + 5 = 545, while the empty mask "  :  " gives -1. This is
// looser than SprawdzGodzine, which wants exactly five characters.
int MinutyGodziny(const QString& tekst)
{
    const int dwukropek = tekst.indexOf(QLatin1Char(':'));
    if (dwukropek < 0)
        return -1;
    const QString h = tekst.left(dwukropek).trimmed();
    const QString m = tekst.mid(dwukropek + 1).trimmed();
    // Digits are checked by hand because toInt would also take a sign, as in "+9". The limit of
    // two characters also refuses "1:2:3", whose second part would be "2:3".
    auto cyfry = [](const QString& s) {
        if (s.isEmpty() || s.size() > 2)
            return false;
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    if (!cyfry(h) || !cyfry(m))
        return -1;
    const int godz = h.toInt();
    const int min = m.toInt();
    if (godz > 23 || min > 59)
        return -1;
    return godz * 60 + min;
}

// Returns at the first problem, with a message and the control to focus. `Okres` may then be
// partly filled, so it is fit for use only when no message was set.
WynikGodzinPracy SprawdzGodzinyPracy(const WpisGodzinPracy& w)
{
    WynikGodzinPracy r;
    auto blad = [&r](const char* komunikat, const char* fokus) {
        r.Komunikat = QString::fromUtf8(komunikat);
        r.Fokus = QString::fromLatin1(fokus);
        return r;
    };
    static const char* const kFormatDaty = "Wpisz datę w formacie dd-mm-rrrr np. 11-03-2010";
    // The range checks shared by the optional range of working hours and the dates of a block.
    auto zakres = [&](const QString& odTekst, const QString& doTekst, const char* polaOd, const char* poleDo,
                      QDate& od, QDate& doDaty) -> bool {
        // Two empty fields mean no range and leave the dates as the caller preset them; one field
        // alone is an error.
        const bool brakOd = odTekst.trimmed().isEmpty();
        const bool brakDo = doTekst.trimmed().isEmpty();
        if (brakOd && brakDo)
            return true;
        if (brakOd) {
            blad("Wpisz datę początku okresu!", polaOd);
            return false;
        }
        if (brakDo) {
            blad("Wpisz datę końca okresu!", poleDo);
            return false;
        }
        if (!ParsujDate(odTekst, od)) {
            blad(kFormatDaty, polaOd);
            return false;
        }
        if (!ParsujDate(doTekst, doDaty)) {
            blad(kFormatDaty, poleDo);
            return false;
        }
        // Equal dates pass, so a range may be a single day.
        if (doDaty < od) {
            blad("Data końca okresu musi być późniejsza niż początku!", poleDo);
            return false;
        }
        return true;
    };

    OkresPracy& o = r.Okres;
    // Days 1 and 2 are placeholders for "no range". They lie below the limit of 10 in UstawDate
    // and DataDoZapisu, so they are stored as NULL unless `zakres` puts real dates in their place.
    o.DataOd = DataNumeruDnia(1);
    o.DataDo = DataNumeruDnia(2);
    if (!w.Blokada) {
        const int od = MinutyGodziny(w.Od);
        if (od < 0)
            return blad("Wpisz godzinę w formacie hh:nn np. 16:35", "MaskEditPnO");
        const int doMin = MinutyGodziny(w.Do);
        if (doMin < 0)
            return blad("Wpisz godzinę w formacie hh:nn np. 16:35", "MaskEditPnD");
        // Equal hours pass, but work past midnight does not: 22:00 to 06:00 compares 1320 with 360
        // and is refused.
        if (doMin < od)
            return blad("Godzina końca pracy musi być późniejsza niż godzina początku!", "MaskEditPnD");
        const QString powtarzanie = PowtarzanieOkresuPracy(false, w.Dzien);
        if (powtarzanie.isEmpty())
            return blad("Wybierz dzień tygodnia!", "ComboBoxDnie");
        o.Blokada = false;
        o.Powtarzanie = powtarzanie;
        // The hours are kept as typed and not rewritten, so "9:05" gets no leading zero.
        o.Od = w.Od;
        o.Do = w.Do;
        if (!zakres(w.OkresOd, w.OkresDo, "AdvEditOkresOd", "AdvEditOkresDo", o.DataOd, o.DataDo))
            return r;
    } else {
        o.Blokada = true;
        o.Powtarzanie.clear();
        o.Od.clear();
        o.Do.clear();
        // Tested before `zakres`, which takes two empty fields as a valid "no range"; a block
        // without dates would otherwise pass and be stored without any.
        if (w.DataOd.trimmed().isEmpty() && w.DataDo.trimmed().isEmpty())
            return blad("W przypadku blokady daty muszą być wypełnione!", "AdvEditDataOd");
        if (!zakres(w.DataOd, w.DataDo, "AdvEditDataOd", "AdvEditDataDo", o.DataOd, o.DataDo))
            return r;
    }
    return r;
}

}  // namespace mir
