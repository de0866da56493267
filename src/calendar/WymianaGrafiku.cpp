/*
 * Exchanges the reservation schedule between installations as an XML document and brings one in
 * from a mailbox. The export joins reservations with patient cards and writes one element per
 * reservation; the reader turns such a document back into a list, or into a message if anything in
 * it is wrong; the import writes that list to the database in a single transaction. The fetch only
 * stores the attachment as it came, still sealed, so opening, reading and importing it are
 * separate steps for the caller. The patient column list is shared by all of them, so a change to
 * it alters the written attributes, the accepted ones and the new cards together.
 */
#include "calendar/WymianaGrafiku.h"

#include "calendar/KopertaWymiany.h"

#include <QtCore/QFile>
#include <QtCore/QTimeZone>
#include <QtCore/QUuid>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <cmath>

#include "data/util/DataCzas.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pesel.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/db/TADOQuery.h"
#include "data/stanowiska/WartosciBazy.h"
#include "data/util/ZapisPliku.h"
#include "data/util/Teksty.h"
#include "data/uslugi/UslugiWiadomosci.h"

namespace mir {

namespace {

// The patient columns of kartoteka in the order of attributes 15 to 35.
const QStringList kKolumnyPacjenta = {
    QStringLiteral("Nazwisko"),      QStringLiteral("imie"),          QStringLiteral("pesel"),
    QStringLiteral("kodpocztowy"),   QStringLiteral("adres"),         QStringLiteral("ulica"),
    QStringLiteral("ulicanumer"),    QStringLiteral("telefon"),       QStringLiteral("email"),
    QStringLiteral("notatki"),       QStringLiteral("grupa"),         QStringLiteral("dataurodzenia"),
    QStringLiteral("archiwum"),      QStringLiteral("kredyt"),        QStringLiteral("KodKasyChorych"),
    QStringLiteral("ubez_rodzaj"),   QStringLiteral("plec"),          QStringLiteral("dokument"),
    QStringLiteral("inny_dokument_typ"), QStringLiteral("inny_dokument_panstwo"), QStringLiteral("inny_dokument_numer"),
};

// The patient attributes the import copies to a new card as texts.
const QStringList& PolaNowegoPacjenta()
{
    // Built once, on first use. The four names removed are not copied as texts: PacjentPozycji
    // writes inny_dokument_typ as a number and Archiwum as 0 itself, while kredyt and ubez_rodzaj
    // from the file do not reach the new card. Their spelling has to match kKolumnyPacjenta
    // exactly, because removeAll compares with letter case.
    static const QStringList p = [] {
        QStringList l = kKolumnyPacjenta;
        for (const char* pominiete : {"archiwum", "kredyt", "ubez_rodzaj", "inny_dokument_typ"})
            l.removeAll(QLatin1String(pominiete));
        return l;
    }();
    return p;
}

const QString kNieMoznaWczytac = QStringLiteral("Nie można wczytać danych z pliku!");
const QString kBlednaStruktura = QStringLiteral("Błędna struktura pliku XML!");
const QString kWlasne = QStringLiteral("Nie można importować własnych rezerwacji!");

// Used for the CZAS attribute and for the stored time of the last import. The Z is a quoted
// literal here, so Qt neither converts to UTC when writing nor recognises a zone when reading; the
// code around it has to do both.
const QString kFormatCzasu = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");

// Returns an invalid time for empty or differently formatted text; callers test isValid(). The
// parsed value first counts as local time, and setTimeZone then relabels it without moving the
// clock: "2024-05-01T10:00:00.000Z" becomes 10:00 UTC whatever the computer's zone is.
QDateTime CzasWymiany(const QString& tekst)
{
    QDateTime t = QDateTime::fromString(tekst, kFormatCzasu);
    if (!t.isValid())
        return {};
    t.setTimeZone(QTimeZone::utc());
    return t;
}

// For messages to the user only, hence local time; comparisons and storage stay in UTC.
QString TekstCzasuWymiany(const QDateTime& t)
{
    return t.toLocalTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
}

// Keeps the whole days and drops the time of day, which the export writes as separate hour and
// minute attributes. floor rounds down for negative values too: -1.25 gives -2, where a plain cast
// would give -1.
int DzienWymiany(const QDateTime& t)
{
    return int(std::floor(DataCzasNaDzien(t)));
}

// 7 becomes "07" and 12 stays "12"; the width is a minimum, so a longer number is not cut.
QString Dwucyfrowo(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString Tekst(TADOQuery& q, const QString& pole)
{
    return q.FieldByName(pole).AsString();
}

// NULL is written as "0", so a numeric attribute is never empty.
QString Liczba(TADOQuery& q, const QString& pole)
{
    TField& f = q.FieldByName(pole);
    return QString::number(f.IsNull() ? 0 : f.AsLargeInt());
}

// "imie nazwisko       Adres: adres    Telefon: telefon".
QString TekstPacjenta(const QString& imie, const QString& nazwisko, const QString& adres, const QString& telefon)
{
    return imie + QLatin1Char(' ') + nazwisko + QStringLiteral("       Adres: ") + adres +
           QStringLiteral("    Telefon: ") + telefon;
}

// Reads the columns by name, so it serves both a plain card row and the joined row of the conflict
// query in ImportujPozycjeWymiany.
QString TekstPacjentaWiersza(TMirDM& dm, TADOQuery& q)
{
    return TekstPacjenta(Tekst(q, QStringLiteral("imie")), Tekst(q, QStringLiteral("Nazwisko")),
                         AdresPacjenta(dm, q, true, true), Tekst(q, QStringLiteral("telefon")));
}

// The declared widths of a table's text columns, by upper-case name; columns without one are absent.
// `tabela` is one of this file's own names, never outside text.
QHash<QString, int> DlugosciKolumn(DbConnection& db, const QString& tabela)
{
    // The condition "where 0" matches no row, so the query brings only the description of the
    // columns. Names are stored in upper case because Przytnij looks them up that way, whatever
    // case the caller uses.
    QHash<QString, int> wynik;
    TADOQuery q(&db);
    q.SetSQL(QStringLiteral("select * from ") + tabela + QStringLiteral(" where 0"));
    q.Open();
    for (int i = 0; i < q.FieldCount(); ++i) {
        TField& f = q.Fields(i);
        if (f.DataType() == TFieldType::String && f.Size() > 0)
            wynik.insert(f.FieldName().toUpper(), f.Size());
    }
    return wynik;
}

// Cuts a text to its column's declared width: with a width of 5, "Kowalski" becomes "Kowal". A
// column missing from the map has no known limit and its text passes unchanged.
QString Przytnij(const QHash<QString, int>& dlugosci, const QString& kolumna, const QString& tekst)
{
    const auto it = dlugosci.constFind(kolumna.toUpper());
    return it == dlugosci.constEnd() ? tekst : tekst.left(*it);
}

}  // namespace

// Accepts whole numbers from 4 to 28 and takes anything else as 2: "10" gives 10, while "3", "29",
// an empty text and "abc" all give 2. Out-of-range values are not moved to the nearest limit.
int TygodnieWymiany(const QString& wartosc)
{
    bool ok = false;
    const int w = wartosc.trimmed().toInt(&ok);
    return ok && w >= 4 && w <= 28 ? w : 2;
}

// Two weeks are added on top of the setting: "4" ends the period 42 days from today, and an
// unusable setting 28 days from today, (2 + 2) * 7.
QDate KoniecOkresuWymiany(const QDate& dzis, const QString& tygodnie)
{
    return dzis.addDays(7 * (TygodnieWymiany(tygodnie) + 2));
}

// The fixed beginning is what PobierzGrafikZeSkrzynki recognises a message by; the new GUID after
// it makes each subject different.
QString NowyTematWymiany()
{
    return kTematWymiany + QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// Creates the identifier on first use and keeps it from then on. Returns an empty text, with the
// reason in `blad` when given, if it cannot be stored. Callers should not pass that on as an
// identifier: CzytajPlikWymiany skips its own-file check when it gets an empty one.
QString IdentyfikatorWymiany(DbConnection& db, QString* blad)
{
    QString lic = CzytajWartosc(db, KodIdentyfikatoraWymiany, QString()).trimmed();
    if (!lic.isEmpty())
        return lic;
    lic = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!ZapiszWartosc(db, KodIdentyfikatoraWymiany, lic)) {
        if (blad)
            *blad = db.LastError();
        return {};
    }
    // Another station may have stored its own at the same moment: the stored one is the identifier.
    return CzytajWartosc(db, KodIdentyfikatoraWymiany, lic).trimmed();
}

// The 14 reservation attributes followed by the 21 patient columns. EksportujGrafik writes its
// attributes in this same order but with its own calls, so a change here has to be made there as
// well.
const QStringList& AtrybutyPozycjiWymiany()
{
    static const QStringList a = [] {
        QStringList l = {QStringLiteral("ST_NAZWA"),         QStringLiteral("ID_PACJENTA"),
                         QStringLiteral("SUBJECT"),          QStringLiteral("NOTES"),
                         QStringLiteral("status"),           QStringLiteral("Cena"),
                         QStringLiteral("IMG"),              QStringLiteral("typ_rezerwacji"),
                         QStringLiteral("STARTTIME_DZIEN"),  QStringLiteral("STARTTIME_GODZ"),
                         QStringLiteral("STARTTIME_MINUTA"), QStringLiteral("ENDTIME_DZIEN"),
                         QStringLiteral("ENDTIME_GODZ"),     QStringLiteral("ENDTIME_MINUTA")};
        return l + kKolumnyPacjenta;
    }();
    return a;
}

// Fills `xml` with the whole document or, on failure, leaves it empty and returns false. The
// period runs from `dzis` to KoniecOkresuWymiany; an invalid `czas` means the current time is
// written as the creation time.
bool EksportujGrafik(DbConnection& db, const MirStanowiska& stanowiska, const QDate& dzis, const QString& tygodnie,
                     const QString& lic, QByteArray& xml, QString* blad, const QDateTime& czas)
{
    xml.clear();
    // The prefixes tie each column to its side of the join; the loop below reads the results by
    // the bare names.
    QStringList kolumny = {QStringLiteral("s.ID_STANOWISKA"), QStringLiteral("s.ID_PACJENTA"),
                           QStringLiteral("s.SUBJECT"),       QStringLiteral("s.NOTES"),
                           QStringLiteral("s.status"),        QStringLiteral("s.Cena"),
                           QStringLiteral("s.IMG"),           QStringLiteral("s.typ_rezerwacji"),
                           QStringLiteral("s.STARTTIME"),     QStringLiteral("s.ENDTIME")};
    for (const QString& k : kKolumnyPacjenta)
        kolumny << QStringLiteral("k.") + k;
    TADOQuery q(&db);
    // LEFT JOIN keeps reservations that have no patient card. Rows with REZ_I = 1 stay out, and
    // these include the ones the import inserts, so a received schedule is not sent back. Without
    // coalesce, a NULL REZ_I would make the comparison NULL and the row would be lost. IDREZ
    // settles the order of rows that start together.
    q.SetSQL(QStringLiteral("select ") + kolumny.join(QStringLiteral(", ")) +
             QStringLiteral(" from Schedules s LEFT JOIN KARTOTEKA k ON s.ID_PACJENTA = k.IDKARTY"
                            " where s.STARTTIME >= ? and s.ENDTIME <= ? and coalesce(s.REZ_I, 0) <> 1"
                            " order by s.STARTTIME asc, s.IDREZ asc"));
    // With `dzis` 2024-01-01 and a setting of "4", the upper bound is 2024-02-12. A reservation
    // has to end by then, so one that starts earlier but runs past the bound is left out.
    q.SetParams({DataNaIsoDzien(dzis), DataNaIsoDzien(KoniecOkresuWymiany(dzis, tygodnie))});

    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    try {
        q.Open();
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("MIR_EXPORT"));
        w.writeStartElement(QStringLiteral("REZERWACJE"));
        w.writeAttribute(QStringLiteral("LIC"), lic);
        // Converted to UTC before formatting, because the literal Z in the format claims UTC
        // without converting anything.
        w.writeAttribute(QStringLiteral("CZAS"),
                         (czas.isValid() ? czas : QDateTime::currentDateTimeUtc()).toUTC().toString(kFormatCzasu));
        for (; !q.Eof(); q.Next()) {
            // The file names stations by their text, which the import looks up on its side. A row
            // whose station is not in the list has no name to send and is skipped.
            const std::optional<MirStanowisko> st = stanowiska.Znajdz(q.FieldByName(QStringLiteral("ID_STANOWISKA")).AsInteger());
            if (!st)
                continue;
            const QDateTime od = q.FieldByName(QStringLiteral("STARTTIME")).AsDateTime();
            const QDateTime doo = q.FieldByName(QStringLiteral("ENDTIME")).AsDateTime();
            w.writeStartElement(QStringLiteral("ITEM"));
            w.writeAttribute(QStringLiteral("ST_NAZWA"), st->NAZWA);
            w.writeAttribute(QStringLiteral("ID_PACJENTA"), Liczba(q, QStringLiteral("ID_PACJENTA")));
            w.writeAttribute(QStringLiteral("SUBJECT"), Tekst(q, QStringLiteral("SUBJECT")));
            w.writeAttribute(QStringLiteral("NOTES"), Tekst(q, QStringLiteral("NOTES")));
            for (const char* p : {"status", "Cena", "IMG", "typ_rezerwacji"})
                w.writeAttribute(QLatin1String(p), Liczba(q, QLatin1String(p)));
            // Each time is split into a day number, an hour and a minute; seconds are not carried
            // over.
            w.writeAttribute(QStringLiteral("STARTTIME_DZIEN"), QString::number(DzienWymiany(od)));
            w.writeAttribute(QStringLiteral("STARTTIME_GODZ"), Dwucyfrowo(od.time().hour()));
            w.writeAttribute(QStringLiteral("STARTTIME_MINUTA"), Dwucyfrowo(od.time().minute()));
            w.writeAttribute(QStringLiteral("ENDTIME_DZIEN"), QString::number(DzienWymiany(doo)));
            w.writeAttribute(QStringLiteral("ENDTIME_GODZ"), Dwucyfrowo(doo.time().hour()));
            w.writeAttribute(QStringLiteral("ENDTIME_MINUTA"), Dwucyfrowo(doo.time().minute()));
            for (const QString& k : kKolumnyPacjenta) {
                // These two are read as numbers so that NULL becomes "0"; the other patient
                // columns go out as texts.
                const bool liczba = k == QLatin1String("archiwum") || k == QLatin1String("kredyt");
                w.writeAttribute(k, liczba ? Liczba(q, k) : Tekst(q, k));
            }
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndDocument();
    } catch (const std::exception& e) {
        // Part of the document may already have been written when a read fails, and the caller
        // must not get a fragment.
        xml.clear();
        if (blad)
            *blad = QString::fromUtf8(e.what());
        return false;
    }
    // The writer does not throw; it remembers a failure, so it has to be asked once the document
    // is finished.
    if (w.hasError()) {
        xml.clear();
        if (blad)
            *blad = kNieMoznaWczytac;
        return false;
    }
    return true;
}

// Returns an empty text on success and the message to show otherwise. It is all or nothing: items
// gather in `wynik` and reach `pozycje` only after the whole file has passed, so after a failure
// `pozycje` is empty and `czas` invalid.
QString CzytajPlikWymiany(const QByteArray& xml, const QString& wlasnyLic, const QDate& dzis,
                          QList<PozycjaWymiany>& pozycje, QDateTime* czas)
{
    pozycje.clear();
    if (czas)
        *czas = QDateTime();
    // Stays invalid when the file has no CZAS attribute; ImportujPozycjeWymiany decides what that
    // means.
    QDateTime czasPliku;
    QXmlStreamReader r(xml);
    // `rezerwacje` remembers that the section was found at all, `wRezerwacjach` that the reader is
    // inside it now. `glebokosc` is the nesting depth: 1 for the root, 2 for the section, 3 for an
    // item.
    bool korzen = false, rezerwacje = false, wRezerwacjach = false;
    int glebokosc = 0;
    int numer = 0;
    QString bladPozycji;
    QList<PozycjaWymiany> wynik;
    // A day number outside ten years either way is treated as damaged data rather than as a
    // reservation.
    const QDate najwczesniej = dzis.addYears(-10), najpozniej = dzis.addYears(10);
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::DTD)
            return kNieMoznaWczytac;  // nothing in an exchange file needs one; entities are not taken in
        // The depth is lowered only after the test, so an element closing at depth 2 is seen at
        // the same depth it was opened at.
        if (t == QXmlStreamReader::EndElement) {
            if (wRezerwacjach && glebokosc == 2)
                wRezerwacjach = false;
            --glebokosc;
            continue;
        }
        if (t != QXmlStreamReader::StartElement)
            continue;
        ++glebokosc;
        const QStringView nazwa = r.name();
        if (glebokosc == 1) {
            korzen = nazwa == QLatin1String("MIR_EXPORT");
            if (!korzen)
                return kBlednaStruktura;
            continue;
        }
        if (glebokosc == 2) {
            // Only the first REZERWACJE section counts. A second one does not set `wRezerwacjach`,
            // so its items are passed over.
            if (nazwa == QLatin1String("REZERWACJE") && !rezerwacje) {
                rezerwacje = wRezerwacjach = true;
                const QXmlStreamAttributes a = r.attributes();
                // The file is refused as one's own only when both identifiers are there and equal;
                // a file without LIC, or an empty `wlasnyLic`, skips the test.
                if (a.hasAttribute(QStringLiteral("LIC")) && !wlasnyLic.isEmpty() &&
                    a.value(QStringLiteral("LIC")) == wlasnyLic)
                    return kWlasne;
                // A missing time is accepted here, but one that is present and unreadable refuses
                // the file.
                if (a.hasAttribute(QStringLiteral("CZAS"))) {
                    czasPliku = CzasWymiany(a.value(QStringLiteral("CZAS")).toString());
                    if (!czasPliku.isValid())
                        return kBlednaStruktura;
                }
            }
            continue;
        }
        // After the first bad item the others are no longer examined, so the message names the
        // first one. Reading still goes on to the end, because malformed XML further down takes
        // precedence over a bad item.
        if (glebokosc != 3 || !wRezerwacjach || nazwa != QLatin1String("ITEM") || !bladPozycji.isEmpty())
            continue;
        ++numer;
        const QXmlStreamAttributes a = r.attributes();
        const auto tekst = [&a](const QString& n) { return a.value(n).toString(); };
        bool ok = true;
        // A missing or blank attribute counts as 0 and is no error. Text that is not a whole
        // number also yields 0 but clears `ok`, which condemns the item once all its fields are
        // read.
        const auto liczba = [&](const char* n) {
            const QString v = a.value(QLatin1String(n)).toString().trimmed();
            if (v.isEmpty())
                return 0;
            bool l = false;
            const int x = v.toInt(&l);
            ok = ok && l;
            return x;
        };
        // Puts a moment together from its three attributes, for instance a day number with "09"
        // and "30" for 09:30 on that day. The hour and minute are checked before use, the date
        // against the ten-year range. A failure clears the shared `ok` and gives an invalid time.
        const auto chwila = [&](const char* dzien, const char* godz, const char* minuta) {
            const int d = liczba(dzien), g = liczba(godz), m = liczba(minuta);
            if (g < 0 || g > 23 || m < 0 || m > 59) {
                ok = false;
                return QDateTime();
            }
            const QDateTime dd = DzienNaDataCzas(double(d));
            if (!dd.isValid() || dd.date() < najwczesniej || dd.date() > najpozniej) {
                ok = false;
                return QDateTime();
            }
            return DataCzasScienny(dd.date(), QTime(g, m));
        };
        PozycjaWymiany p;
        // A name with a line break ("Kow&#10;alski") would go on into every file and list the name is
        // written to; only the two notes are texts of several lines.
        p.Stanowisko = tekst(QStringLiteral("ST_NAZWA"));
        p.Temat = JednaLinia(tekst(QStringLiteral("SUBJECT")));
        p.Notatki = tekst(QStringLiteral("NOTES"));
        p.Status = liczba("status");
        p.Poczatek = chwila("STARTTIME_DZIEN", "STARTTIME_GODZ", "STARTTIME_MINUTA");
        p.Koniec = chwila("ENDTIME_DZIEN", "ENDTIME_GODZ", "ENDTIME_MINUTA");
        for (const QString& k : kKolumnyPacjenta)
            p.Pacjent.insert(k, k == QLatin1String("notatki") ? tekst(k) : JednaLinia(tekst(k)));
        // The end has to be strictly later than the start: an item from 09:30 to 09:30 is refused.
        // `ok` is tested only here because the helpers above clear it while the fields are being
        // read.
        if (!ok || p.Status < 0 || p.Status > 7 || !(p.Koniec > p.Poczatek))
            bladPozycji = QStringLiteral("Błędne dane w pliku z grafikiem (pozycja %1).").arg(numer);
        else
            wynik << p;
    }
    // The order sets which message wins: unreadable XML first, then a missing root or section,
    // then the bad item.
    if (r.hasError())
        return kNieMoznaWczytac;
    if (!korzen || !rezerwacje)
        return kBlednaStruktura;
    if (!bladPozycji.isEmpty())
        return bladPozycji;
    pozycje = wynik;
    if (czas)
        *czas = czasPliku;
    return {};
}

namespace {

// The patient of an item: an existing card or a new one. -1 with `blad` on failure.
int PacjentPozycji(TMirDM& dm, const PozycjaWymiany& p, const QHash<QString, int>& dlugosci,
                   const QString& operatorNazwa, QString& tekstPacjenta, QString& blad)
{
    // Looks for a card first and creates one only when none is found; a card that exists is
    // returned without being changed. `tekstPacjenta` is filled in both cases, for the conflict
    // report.
    DbConnection& db = dm.ADOBazaMirovel;
    const auto pole = [&p](const char* n) { return p.Pacjent.value(QLatin1String(n)); };
    const QString pesel = pole("pesel"), nazwisko = pole("Nazwisko"), imie = pole("imie"),
                  urodzony = pole("dataurodzenia");
    TADOQuery q(&db);
    QDate data;
    int plec = 0;
    // A PESEL accepted by SprawdzPesel decides alone: if no card has it, a new card is made
    // without trying the name. Otherwise surname, first name and birth date are all needed. With
    // one of them blank no query is set and the patient gets a new card. Where several cards
    // match, the lowest IDKARTY is taken.
    if (SprawdzPesel(pesel, data, plec) == 1) {
        q.SetSQL(QStringLiteral("select * from KARTOTEKA where PESEL = ? order by IDKARTY limit 1"));
        q.SetParams({pesel});
    } else if (!nazwisko.trimmed().isEmpty() && !imie.trimmed().isEmpty() && !urodzony.trimmed().isEmpty()) {
        // The text columns compare without regard to letter case.
        q.SetSQL(QStringLiteral("select * from KARTOTEKA where NAZWISKO = ? and IMIE = ? and DATAURODZENIA = ? "
                                "order by IDKARTY limit 1"));
        q.SetParams({nazwisko.trimmed(), imie.trimmed(), urodzony.trimmed()});
    }
    // An empty SQL text means neither search was possible.
    if (!q.SQL().isEmpty()) {
        q.Open();
        if (!q.IsEmpty()) {
            tekstPacjenta = TekstPacjentaWiersza(dm, q);
            return q.FieldByName(QStringLiteral("IDKARTY")).AsInteger();
        }
    }

    // The first letter of the surname in upper case, so " kowalski" gives "K"; empty for a blank
    // surname.
    const QString prefiks = nazwisko.trimmed().left(1).toUpper();
    QStringList kolumny, znaki;
    QVariantList wartosci;
    // Texts are cut to the column widths of this database, which may differ from the sender's, and
    // empty ones are stored as NULL.
    for (const QString& k : PolaNowegoPacjenta()) {
        kolumny << k;
        const QString v = Przytnij(dlugosci, k, p.Pacjent.value(k));
        wartosci << (v.isEmpty() ? QVariant() : QVariant(v));
    }
    bool ok = false;
    const int typ = p.Pacjent.value(QStringLiteral("inny_dokument_typ")).trimmed().toInt(&ok);
    // Six columns are named here but only four values follow. Those for nrkarty and karta are
    // added in the callback below, once the number is known, so these two have to stay last.
    kolumny << QStringLiteral("inny_dokument_typ") << QStringLiteral("operator") << QStringLiteral("Archiwum")
            << QStringLiteral("prefixkarty") << QStringLiteral("nrkarty") << QStringLiteral("karta");
    wartosci << (ok ? typ : 0) << Przytnij(dlugosci, QStringLiteral("operator"), operatorNazwa) << 0
             << (prefiks.isEmpty() ? QVariant() : QVariant(prefiks));
    // One placeholder per column, counting the two whose values come later.
    for (int i = 0; i < kolumny.size(); ++i)
        znaki << QStringLiteral("?");
    qint64 id = -1;
    QString bladZapisu;
    // The callback inserts the card under the number it is given. It works on a copy of
    // `wartosci`, so another call with a different number would not find the earlier number still
    // in the list. Prefix "K" and number 12 give the card "K-12".
    const int numer = ZapiszZNastepnymNumeremKarty(
        dm, prefiks,
        [&](int n) {
            QVariantList v = wartosci;
            v << n << prefiks + QLatin1Char('-') + QString::number(n);
            QString b;
            if (!db.Exec(QStringLiteral("insert into KARTOTEKA (") + kolumny.join(QStringLiteral(", ")) +
                             QStringLiteral(") values (") + znaki.join(QStringLiteral(", ")) + QLatin1Char(')'),
                         v, &b))
                throw DbError(b);
            // Taken straight after the insert, before another one can replace it.
            id = db.LastInsertId();
        },
        &bladZapisu);
    if (numer < 0) {
        blad = QStringLiteral("Nie można utworzyć kartoteki pacjenta! Błąd bazy danych.");
        if (!bladZapisu.isEmpty())
            blad += QStringLiteral("\n\n") + bladZapisu;
        return -1;
    }
    // Built from the values in the file, before any cutting to column widths.
    tekstPacjenta = TekstPacjenta(imie, nazwisko, pole("adres") + QLatin1Char(' ') + pole("ulica"), pole("telefon"));
    return int(id);
}

}  // namespace

// Replaces the previously imported reservations with those of the file. The age check, the
// deletion, new cards and new rows share one transaction, and any failure returns before the
// commit. An unknown station only adds a line to the report and skips its item; an occupied term
// is reported and counted, yet the reservation is still written.
WynikImportuGrafiku ImportujPozycjeWymiany(TMirDM& dm, const QList<PozycjaWymiany>& pozycje,
                                           const MirStanowiska& stanowiska, const QString& operatorNazwa,
                                           const QDateTime& czas)
{
    WynikImportuGrafiku w;
    DbConnection& db = dm.ADOBazaMirovel;
    // Clears the report and the counters, so that a failed result does not describe rows that were
    // never committed.
    const auto porazka = [&w](const QString& tekst) {
        w.Ok = false;
        w.Blad = tekst;
        w.Raport.clear();
        w.Konflikty = 0;
        w.Zapisane = 0;
        return w;
    };
    DbTransaction t(db);
    if (!t.Started())
        return porazka(db.LastError());
    try {
        // Read inside the transaction, so that two stations importing at once cannot both pass.
        const QDateTime ostatni = CzasWymiany(CzytajWartosc(db, KodCzasuWymiany, QString()).trimmed());
        // Once a file with a time has been imported, one without it is refused, since its age
        // cannot be judged. If no time is stored yet, such a file is accepted and leaves none
        // behind.
        if (ostatni.isValid() && !czas.isValid())
            return porazka(QStringLiteral("Plik z grafikiem nie podaje czasu utworzenia, a wczytano już plik z "
                                          "grafikiem z %1. Dane nie zostały wczytane.")
                               .arg(TekstCzasuWymiany(ostatni)));
        // Only a strictly older file is refused; reading the same file again passes, because the
        // times are equal.
        if (ostatni.isValid() && czas < ostatni)
            return porazka(QStringLiteral("Plik z grafikiem z %1 jest starszy niż ostatnio wczytany (z %2). "
                                          "Dane nie zostały wczytane.")
                               .arg(TekstCzasuWymiany(czas), TekstCzasuWymiany(ostatni)));
        // Written inside the transaction, so a later failure does not commit the new time without
        // its reservations.
        if (czas.isValid() && !ZapiszWartosc(db, KodCzasuWymiany, czas.toUTC().toString(kFormatCzasu)))
            return porazka(db.LastError());
        // Read once here rather than for each item.
        const QHash<QString, int> dlugosciPacjenta = DlugosciKolumn(db, QStringLiteral("kartoteka"));
        const QHash<QString, int> dlugosciRezerwacji = DlugosciKolumn(db, QStringLiteral("Schedules"));
        QString blad;
        // Online bookings carry their id at the service and are the reservation list's to reconcile.
        if (!db.Exec(QStringLiteral("delete from Schedules where REZ_I = 1 and (REZ_I_ID is null or REZ_I_ID = 0)"),
                     {}, &blad))
            return porazka(blad);
        TADOQuery zajety(&db);
        // Two terms overlap when each starts before the other ends. A booking from 09:00 to 09:30
        // therefore does not collide with one from 09:30 to 10:00. Only the earliest collision is
        // fetched, so an item adds at most one conflict. Rows inserted earlier in this loop are in
        // the table too, so items of one file can collide with each other.
        zajety.SetSQL(QStringLiteral("select * from Schedules LEFT JOIN KARTOTEKA ON Schedules.ID_PACJENTA = "
                                     "KARTOTEKA.IDKARTY where ID_STANOWISKA = ? and ENDTIME > ? and STARTTIME < ? "
                                     "order by STARTTIME, IDREZ limit 1"));
        for (const PozycjaWymiany& p : pozycje) {
            // Checked before the patient is handled, so an item for an unknown station creates no
            // card.
            const int idst = stanowiska.IdWgNazwy(p.Stanowisko);
            if (idst < 0) {
                w.Raport << QStringLiteral("Nieznane stanowisko: ") + p.Stanowisko;
                continue;
            }
            QString tekstPacjenta;
            // Comes before the collision check because the report needs the patient's text.
            const int pacjent = PacjentPozycji(dm, p, dlugosciPacjenta, operatorNazwa, tekstPacjenta, blad);
            if (pacjent < 0)
                return porazka(blad);
            const QString od = DataCzasNaIso(p.Poczatek), doo = DataCzasNaIso(p.Koniec);
            // The one query serves all items: it is closed, given new bounds and opened again.
            zajety.Close();
            zajety.SetParams({idst, od, doo});
            zajety.Open();
            if (!zajety.IsEmpty()) {
                // Nothing here leaves the loop, so the insert below runs for this item as well.
                ++w.Konflikty;
                w.Raport << QString::number(w.Konflikty) + QStringLiteral(") ") +
                                p.Poczatek.toString(QStringLiteral("dd-MM-yyyy HH.mm")) + QStringLiteral("   /") +
                                stanowiska.Nazwa(idst, false) + QLatin1Char('/')
                         << QStringLiteral("\tTermin zajęty przez:")
                         << QStringLiteral("\t\t\t") + TekstPacjentaWiersza(dm, zajety)
                         << QStringLiteral("\tDane nowego pacjenta: ")
                         << QStringLiteral("\t\t\t") + tekstPacjenta
                         << QStringLiteral("    ");
            }
            // Closed before the insert writes to the table this cursor reads.
            zajety.Close();
            // Cuts to the column's width and stores an empty text as NULL.
            const auto tekst = [&](const char* kolumna, const QString& v) {
                const QString c = Przytnij(dlugosciRezerwacji, QLatin1String(kolumna), v);
                return c.isEmpty() ? QVariant() : QVariant(c);
            };
            // REZ_I = 1 with no REZ_I_ID given marks the row as imported: the next import deletes
            // such rows first, and EksportujGrafik leaves them out.
            if (!db.Exec(QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, status, ID_PACJENTA, "
                                        "STARTTIME, ENDTIME, SUBJECT, NOTES, REZ_I) values (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                         {QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), idst, p.Status, pacjent, od, doo,
                          tekst("SUBJECT", p.Temat), tekst("NOTES", p.Notatki)},
                         &blad))
                return porazka(blad);
            ++w.Zapisane;
        }
    } catch (const std::exception& e) {
        // Queries report trouble by throwing, unlike Exec and ZapiszWartosc, whose results are
        // tested above; both ways end in the same kind of failed result.
        return porazka(QString::fromUtf8(e.what()));
    }
    QString blad;
    if (!t.Commit(&blad))
        return porazka(blad);
    // Set only after the commit has succeeded.
    w.Ok = true;
    return w;
}

// Takes at most one schedule from the mailbox and writes it to `plik`. `komunikat` may hold text
// even when the result is Pobrano: it then lists messages that were skipped before the good one.
WynikPobraniaGrafiku PobierzGrafikZeSkrzynki(uslugi::SkrzynkaPOP3& skrzynka, const KontoPOP3& konto,
                                             const QString& hasloWymiany, const QString& plik, QString& komunikat)
{
    komunikat.clear();
    bool ok = false;
    // Text that is not a number and ports outside 1 to 65535 are refused before any connection is
    // made.
    const int port = konto.Port.trimmed().toInt(&ok);
    if (!ok || port <= 0 || port > 65535) {
        komunikat = QStringLiteral("Numer portu serwera POP3 jest nieprawidłowy: ") + konto.Port;
        return WynikPobraniaGrafiku::Blad;
    }
    QString blad;
    if (!skrzynka.Polacz(konto.Serwer, port, konto.Uzytkownik, konto.Haslo, konto.TlsOdRazu, blad)) {
        komunikat = QStringLiteral("Nie można połączyć się z serwerem poczty.\n\n") + blad;
        return WynikPobraniaGrafiku::Blad;
    }
    // Also serves as the loop's "keep looking" state: any other value ends the search.
    WynikPobraniaGrafiku wynik = WynikPobraniaGrafiku::BrakWiadomosci;
    const int n = skrzynka.Liczba();
    // Does not return, so the session opened above is still closed at the end; the loop is not
    // entered.
    if (n < 0) {
        komunikat = QStringLiteral("Nie można odczytać listy wiadomości z serwera poczty.");
        wynik = WynikPobraniaGrafiku::Blad;
    }
    QStringList pominiete;
    for (int i = 1; i <= n && wynik == WynikPobraniaGrafiku::BrakWiadomosci; ++i) {
        // Other mail is left alone; the prefix is compared with letter case.
        if (!skrzynka.Temat(i).startsWith(kTematWymiany, Qt::CaseSensitive))
            continue;
        // A message is removed only once its file is whole and opens as a sealed exchange file: a message cut
        // short or damaged on its way is left for the sender to send again. The client writes to a name of its
        // own; the download file appears only whole, owner-only.
        const QString czesc = plik + QStringLiteral(".czesc");
        // A part file left by an earlier run must not be mistaken for this download.
        QFile::remove(czesc);
        if (skrzynka.ZapiszZalacznik(i, kZalacznikiWymiany, czesc, blad)) {
            QFile f(czesc);
            const bool odczytany = f.open(QIODevice::ReadOnly);
            const QByteArray dane = odczytany ? f.readAll() : QByteArray();
            f.close();
            // The bytes are in memory by now, so the part file is dropped whatever happens next.
            QFile::remove(czesc);
            QByteArray xml;
            // Opening is only a test that the attachment is complete and fits the password. What
            // gets saved is `dane`, still sealed; the opened content is overwritten straight away.
            const bool otwarty = odczytany && OtworzWymiane(dane, hasloWymiany, xml);
            xml.fill('\0');
            // Goes on to the skipping code below, so the message stays in the mailbox and the next
            // one is tried.
            if (odczytany && !otwarty) {
                blad = QStringLiteral("plik z grafikiem jest uszkodzony albo zaszyfrowany innym hasłem wymiany");
            } else if (odczytany && ZapiszPlikCaly(plik, dane, &blad, 0600)) {
                // Reached only after the file has been written; deleting first could lose the
                // schedule if the write failed.
                skrzynka.Usun(i);
                wynik = WynikPobraniaGrafiku::Pobrano;
                continue;
            } else {
                // The trouble is with the local files, not the message, so the search ends with an
                // error and the message stays where it is.
                komunikat = odczytany ? blad : QStringLiteral("Nie można odczytać pobranego pliku z grafikiem.");
                wynik = WynikPobraniaGrafiku::Blad;
                continue;
            }
        }
        QFile::remove(czesc);
        // "Przerwij" ends the whole fetch: the message was not refused, the user stopped reading it.
        if (skrzynka.Przerwana()) {
            komunikat = blad;
            wynik = WynikPobraniaGrafiku::Blad;
            break;
        }
        // A message that cannot be taken must not block the ones behind it for good: it is named, left in the
        // mailbox, and the next one is read.
        const QString data = skrzynka.Data(i);
        // An empty `blad` is reported as a missing attachment, named by the first entry of
        // kZalacznikiWymiany.
        pominiete << QStringLiteral("- wiadomość z dnia %1: %2")
                         .arg(data.isEmpty() ? QStringLiteral("(nieznana data)") : data,
                              blad.isEmpty() ? QStringLiteral("brak załącznika ") + kZalacznikiWymiany.first() : blad);
    }
    // The list is added after an earlier message rather than replacing it. If nothing was fetched
    // but something was skipped, the result becomes Blad, so the caller does not take the mailbox
    // for one without schedules; Pobrano stays as it is.
    if (!pominiete.isEmpty()) {
        const QString lista = QStringLiteral("Pominięto wiadomości z grafikiem, których nie można pobrać (zostają w "
                                             "skrzynce):\n")
                              + pominiete.join(QLatin1Char('\n'));
        komunikat = komunikat.isEmpty() ? lista : komunikat + QStringLiteral("\n\n") + lista;
        if (wynik == WynikPobraniaGrafiku::BrakWiadomosci)
            wynik = WynikPobraniaGrafiku::Blad;
    }
    // Each branch after a successful connection leads here. In POP3, deletions take effect only
    // when the session is ended properly, so leaving earlier could keep a fetched message in the
    // mailbox.
    skrzynka.Zakoncz();
    return wynik;
}

}  // namespace mir
