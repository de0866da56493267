#include "patients/WyszukiwaniePacjentow.h"

#include <sqlcipher/sqlite3.h>

#include "data/db/DbConnection.h"
#include "data/db/SqlFunkcje.h"
#include "data/util/TekstRozdzielany.h"
#include "data/slowniki/RekordyPacjenta.h"

namespace {

const QString kWybor = QStringLiteral("select * from kartoteka where ");
const QString kLiczba = QStringLiteral("select count(*) from kartoteka where ");

QString DataSql(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

/// "col like ? ESCAPE '\'" with its pattern appended.
QString Like(const QString& kolumna, const QString& wzorzec, QVariantList& p)
{
    p << wzorzec;
    return kolumna + QStringLiteral(" like ? ESCAPE '\\'");
}

/// A prefix match that an index on the column serves: the range of the text before its first typed "%"
/// narrows the rows, the pattern decides.
QString Prefiks(const QString& kolumna, const QString& tekst, QVariantList& p)
{
    const int procent = tekst.indexOf(QLatin1Char('%'));
    if (procent < 0)
        return mir::WarunekPrefiksu(kolumna, tekst, p);
    const QString stala = tekst.left(procent);
    if (stala.isEmpty())
        return QLatin1Char('(') + Like(kolumna, WzorzecLike(tekst, false) + QLatin1Char('%'), p) + QLatin1Char(')');
    const mir::ZakresPrefiksu z = mir::ZakresDlaPrefiksu(stala);
    p << z.od << z.przed;
    return QStringLiteral("(%1 >= ? AND %1 < ? AND ").arg(kolumna) +
           Like(kolumna, WzorzecLike(tekst, false) + QLatin1Char('%'), p) + QLatin1Char(')');
}

}  // namespace

QString ZapytaniePacjentow::Sql() const { return kWybor + Warunek + Sortowanie; }

QString ZapytaniePacjentow::SqlLiczby() const { return kLiczba + Warunek; }

QString DomyslneSortowaniePacjentow() { return QStringLiteral(" order by nazwisko,imie"); }

QString KolumnaPola(int pole, bool wersjaIrlandzka)
{
    switch (pole) {
    case PoleNazwisko: return QStringLiteral("nazwisko");
    case PoleImie: return QStringLiteral("imie");
    case PolePesel: return wersjaIrlandzka ? QStringLiteral("dataUrodzenia") : QStringLiteral("pesel");
    case PoleZoz: return QStringLiteral("grupa");
    case PoleKarta: return QStringLiteral("karta");
    case PoleMiejscowosc: return QStringLiteral("ADRES");
    case PoleUlica: return QStringLiteral("ulica");
    case PoleTelefon: return QStringLiteral("telefon");
    case PoleOpis: return QStringLiteral("notatki");
    case PoleEmail: return QStringLiteral("email");
    case PoleJednostka: return QStringLiteral("LekarzProwadzacy");
    default: return QString();
    }
}

QString WzorzecLike(const QString& tekst, bool zProcentem)
{
    QString w;
    w.reserve(tekst.size() + 4);
    for (const QChar z : tekst) {
        if (z == QLatin1Char('\\') || z == QLatin1Char('_'))
            w += QLatin1Char('\\');
        w += z;
    }
    if (!zProcentem)
        return w;
    if (!w.endsWith(QLatin1Char('%')))
        w += QLatin1Char('%');
    return QLatin1Char('%') + w;
}

QStringList SlowaWyszukiwania(const QString& tekst)
{
    QStringList slowa;
    for (const QString& s : mir::RozdzielTekst(tekst, QLatin1Char(' ')))
        if (!s.isEmpty())
            slowa << s;
    return slowa;
}

ZapytaniePacjentow ZapytanieWyszukiwania(const KryteriaPacjentow& k)
{
    ZapytaniePacjentow z;
    z.Sortowanie = k.Sortowanie.isEmpty() ? DomyslneSortowaniePacjentow() : k.Sortowanie;
    QVariantList pole;  // the field's own condition comes first, as the list's SQL always had it
    QString warunekPola;
    const QString kolumna = KolumnaPola(k.Pole, k.WersjaIrlandzka);
    if (!k.Tekst.isEmpty() && !kolumna.isEmpty()) {
        if (k.Pole >= PoleNazwisko && k.Pole <= PoleKarta)
            warunekPola = Prefiks(kolumna, k.Tekst, pole);
        else
            warunekPola = Like(kolumna, WzorzecLike(k.Tekst, true), pole);
    }

    // A period's patients are few and found by key through the subselect; without statistics the flag's
    // index would look narrower and walk every patient instead, so the flag is then kept off its index.
    QString c = (k.OkresWizyty || k.OkresRezerwacji ? QStringLiteral(" +archiwum=") : QStringLiteral(" archiwum="))
        + (k.Archiwum ? QStringLiteral("1 ") : QStringLiteral("0 "));
    QVariantList p;
    if (k.OkresWizyty) {
        // A deleted visit is no visit in the period (nor is its diagnosis below one of the patient's).
        c += QStringLiteral(" and idkarty in (select IDKARTYWIZYTY from wizyty where datawizyty >= ? and  datawizyty <= ? and ") +
             WarunekWizytWMocy() + k.FiltrGrupy + QLatin1Char(')');
        p << DataSql(k.DataOd) << DataSql(k.DataDo);
    }
    if (k.OkresRezerwacji) {
        c += QStringLiteral(" and idkarty in (select ID_PACJENTA from Schedules where STARTTIME >= ? and  STARTTIME < ?") +
             k.FiltrGrupy + QLatin1Char(')');
        p << DataSql(k.DataOd) << DataSql(k.DataDo.addDays(1));
    }
    if (k.Pole == PoleICD10 && !k.Tekst.isEmpty()) {
        const QString q = WzorzecLike(k.Tekst, true);
        c += QStringLiteral(" and (idkarty in (select IDKARTYWIZYTY from wizyty where ") + WarunekWizytWMocy()
             + QStringLiteral(" and ") + Like(QStringLiteral("rozpoznanie"), q, p);
        c += QStringLiteral(") or idkarty in (select IDPAC_PROC from procedury where ")
             + WarunekWierszyWMocy(RodzajWierszyWizyty::Rozpoznania) + QStringLiteral(" AND ") +
             Like(QStringLiteral("kod_procedury"), q, p) + QStringLiteral("))");
    }
    if (k.Kredyt)
        c += QStringLiteral(" and kredyt > 0 ");
    if (k.Pole == PoleDanePodstawowe) {
        static const char* const kKolumny[] = {"nazwisko", "imie",  "pesel",      "dataUrodzenia",
                                               "ADRES",    "ulica", "UlicaNumer", "telefon"};
        for (const QString& slowo : SlowaWyszukiwania(k.Tekst)) {
            const QString v = WzorzecLike(slowo, true);
            QStringList lub;
            for (const char* kol : kKolumny)
                lub << Like(QString::fromLatin1(kol), v, p);
            c += QStringLiteral(" and  ( ") + lub.join(QStringLiteral(" or ")) + QLatin1Char(')');
        }
    }
    if (warunekPola.isEmpty()) {
        z.Warunek = c;
        z.Parametry = p;
    } else {
        z.Warunek = QLatin1Char(' ') + warunekPola + QStringLiteral(" and ") + c;
        z.Parametry = pole + p;
    }
    return z;
}

ZapytaniePacjentow ZapytanieWyszukiwaniaOgraniczonego(const QString& pesel, const QString& imie,
                                                      const QString& nazwisko)
{
    ZapytaniePacjentow z;
    z.Sortowanie = DomyslneSortowaniePacjentow();
    const QString p = pesel.trimmed(), i = imie.trimmed(), n = nazwisko.trimmed();
    QString c;
    if (p.size() == 11) {
        c = QStringLiteral(" pesel = ?");
        z.Parametry << p;
    } else if (i.size() >= 2 && n.size() > 1) {
        c = QStringLiteral(" imie = ? and nazwisko = ?");
        z.Parametry << i << n;
    } else {
        c = QStringLiteral(" 0");
    }
    z.Warunek = QStringLiteral("archiwum=0  and ") + c;
    return z;
}

ZapytaniePacjentow ZapytaniePacjenta(int idPacjenta, const QString& sortowanie)
{
    ZapytaniePacjentow z;
    z.Warunek = QStringLiteral("IDKARTY=?");
    z.Parametry << idPacjenta;
    z.Sortowanie = sortowanie;
    return z;
}

ZapytaniePacjentow ZapytanieOsobyRezerwacji(const QString& nazwisko, const QString& imie)
{
    ZapytaniePacjentow z;
    // One statement per condition: the values must be appended in the order the conditions are written.
    z.Warunek = Like(QStringLiteral("nazwisko"), mir::EscapujLike(nazwisko) + QLatin1Char('%'), z.Parametry);
    z.Warunek += QStringLiteral(" and ") + Like(QStringLiteral("imie"), mir::EscapujLike(imie) + QLatin1Char('%'), z.Parametry);
    return z;
}

namespace {

// The list's order after the flag, its ties in the order of the key (as an index without more columns has
// them, so that a list resumed by key reads its pages from here too), then the other columns of the
// "Dane podstawowe" search (as kKolumny of ZapytanieWyszukiwania names them).
const char* const kKolumnyIndeksuArchiwum =
    "ARCHIWUM, NAZWISKO, IMIE, IDKARTY, PESEL, DATAURODZENIA, ADRES, ULICA, ULICANUMER, TELEFON";
constexpr int kLiczbaKolumnIndeksuArchiwum = 10;

// The date, then what the count of a station's medical events still to send tests (every showing of the
// office window): that count reads the recent visits from the index alone, not each visit's long row.
const char* const kKolumnyIndeksuDatyWizyty = "DATAWIZYTY, IDSTANOWISKO, ZMSTATUS, ZMTYPZDARZENIA";
constexpr int kLiczbaKolumnIndeksuDatyWizyty = 4;

}  // namespace

bool UtworzIndeksDatyWizyty(mir::DbConnection& db, QString* blad)
{
    return mir::UtworzIndeksZKolumnami(db, "wizyty_datawizyty", "wizyty", kKolumnyIndeksuDatyWizyty,
                                       kLiczbaKolumnIndeksuDatyWizyty, blad);
}

bool IndeksDatyWizytyAktualny(mir::DbConnection& db)
{
    return mir::KolumnyIndeksu(db, "wizyty_datawizyty") == kLiczbaKolumnIndeksuDatyWizyty;
}

bool IndeksArchiwumAktualny(mir::DbConnection& db)
{
    return mir::KolumnyIndeksu(db, "kartoteka_archiwum_nazwisko") == kLiczbaKolumnIndeksuArchiwum;
}

bool UtworzIndeksArchiwum(mir::DbConnection& db, QString* blad)
{
    // Without statistics SQLite takes an equality on an indexed column for a handful of rows: an index on the
    // flag alone won every list and then sorted all active patients for each page. With the list's order in
    // the same index the flag narrows and orders at once; the older one-column index would only compete.
    // The searched columns in the index let a substring search test each patient there: SQLite reads them
    // from the index and goes to the (much larger) row only for a patient that matches.
    return mir::UtworzIndeksZKolumnami(db, "kartoteka_archiwum_nazwisko", "kartoteka", kKolumnyIndeksuArchiwum,
                                       kLiczbaKolumnIndeksuArchiwum, blad) &&
           db.Exec(QStringLiteral("DROP INDEX IF EXISTS kartoteka_archiwum"), blad);
}
