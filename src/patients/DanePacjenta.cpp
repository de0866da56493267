#include "patients/DanePacjenta.h"

#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pesel.h"
#include "data/raport/RaportForm.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/db/TADOQuery.h"
#include "data/util/Teksty.h"

using mir::TADOQuery;

namespace {

QString T(TADOQuery& q, const char* pole) { return q.FieldByName(QLatin1String(pole)).AsString(); }

void Ustaw(TADOQuery& q, const char* pole, const QString& wartosc)
{
    q.FieldByName(QLatin1String(pole)).SetAsString(wartosc);
}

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

const QStringList& OddzialyNFZ()
{
    static const QStringList l = {
        QStringLiteral("01 - Dolnośląski"),
        QStringLiteral("02 - Kujawsko-Pomorski"),
        QStringLiteral("03 - Lubelski"),
        QStringLiteral("04 - Lubuski"),
        QStringLiteral("05 - Łodzki"),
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
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        return QString(QChar(c.unicode() - 'a' + 'A'));
    return QString(c);
}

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
    if (d.Numer == QLatin1String("0"))
        d.Numer.clear();
    d.DataUrodzenia = T(q, "dataurodzenia");
    // Columns a database of an older version may lack.
    try {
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
    d.PracaDzial = T(q, "PRACA_DZIAL").replace(QStringLiteral("  "), QStringLiteral(" "));
    d.PracaStanowisko = T(q, "PRACA_STANOWISKO").replace(QStringLiteral("  "), QStringLiteral(" "));
    const int typ = q.FieldByName(QStringLiteral("inny_dokument_typ")).AsInteger();
    d.InnyTyp = typ >= 1 && typ <= RodzajeInnegoIdentyfikatora().size() ? typ : 0;
    d.InnyPanstwo = T(q, "inny_dokument_panstwo");
    d.InnyNumer = T(q, "inny_dokument_numer");
    d.Ubezpieczenie = T(q, "ubez_rodzaj");
    d.Operator = T(q, "operator");
    const QDateTime wpr = q.FieldByName(QStringLiteral("DATAWPR")).AsDateTime();
    d.DataWpr = wpr.isValid() ? wpr.toString(QStringLiteral("yyyy-MM-dd  HH:mm")) : QString();
    return d;
}

void ZapiszDoWiersza(TADOQuery& q, const DanePacjenta& d, const NumerKarty& karta, bool wstawianie)
{
    const auto P = mir::PrzytnijOdstepy;
    Ustaw(q, "Nazwisko", P(d.Nazwisko));
    Ustaw(q, "imie", P(d.Imie));
    Ustaw(q, "pesel", P(d.Pesel));
    Ustaw(q, "adres", P(d.Adres));
    Ustaw(q, "ulica", P(d.Ulica));
    try {
        Ustaw(q, "panstwo", P(d.Panstwo));
    } catch (const mir::DbError&) {
    }
    try {
        Ustaw(q, "ulicanumer", P(d.UlicaNumer));
        Ustaw(q, "plec", P(d.Plec));
    } catch (const mir::DbError&) {
    }
    Ustaw(q, "kodpocztowy", d.KodPocztowy);
    Ustaw(q, "PRACA_DANE", d.PracaDane);
    Ustaw(q, "PRACA_DZIAL", d.PracaDzial);
    Ustaw(q, "PRACA_STANOWISKO", d.PracaStanowisko);
    Ustaw(q, "dokument", d.Dokument);
    Ustaw(q, "LekarzProwadzacy", d.JednostkaKierujaca);
    q.FieldByName(QStringLiteral("inny_dokument_typ")).SetAsInteger(d.InnyTyp);
    Ustaw(q, "inny_dokument_panstwo", d.InnyPanstwo);
    Ustaw(q, "inny_dokument_numer", d.InnyNumer);
    if (wstawianie)
        Ustaw(q, "Operator", d.Operator);
    Ustaw(q, "telefon", d.Telefon);
    Ustaw(q, "email", d.Email);
    Ustaw(q, "notatki", TekstSekcji(d.Sekcje));
    Ustaw(q, "grupa", d.Grupa);
    Ustaw(q, "dataurodzenia", d.DataUrodzenia);
    q.FieldByName(QStringLiteral("archiwum")).SetAsInteger(d.Archiwum ? 1 : 0);
    q.FieldByName(QStringLiteral("kredyt")).SetAsInteger(d.Kredyt);
    Ustaw(q, "KodKasyChorych", d.OddzialNFZ.left(2));
    Ustaw(q, "prefixkarty", karta.Prefiks);
    q.FieldByName(QStringLiteral("nrkarty")).SetAsInteger(karta.Numer);
    Ustaw(q, "KARTA", TekstKarty(karta.Prefiks, karta.Numer));
    Ustaw(q, "ubez_rodzaj", d.Ubezpieczenie);
}

int ZapiszPacjenta(TMirDM& dm, TADOQuery& zbior, const DanePacjenta& d, NumerKarty karta, bool nowy, QString* blad)
{
    try {
        if (nowy)
            zbior.Insert();
        else
            zbior.Edit();
        const auto zapisz = [&](int numer) {
            karta.Numer = numer;
            ZapiszDoWiersza(zbior, d, karta, nowy);
            zbior.Post();
        };
        if (karta.Automatyczny) {
            // The number is read and the row stored in one write transaction, so that two stations saving
            // at once never get the same number.
            if (ZapiszZNastepnymNumeremKarty(dm, karta.Prefiks, zapisz, blad) < 0) {
                Anuluj(zbior);
                return -1;
            }
        } else {
            zapisz(karta.Numer);
        }
        return zbior.FieldByName(QStringLiteral("IDKARTY")).AsInteger();
    } catch (const std::exception& e) {
        if (blad)
            *blad = QString::fromUtf8(e.what());
        Anuluj(zbior);
        return -1;
    }
}

namespace {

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
        z.Zapytano = true;
    } catch (const std::exception&) {
        z = ZnalezionyPacjent();
    }
    return z;
}

}  // namespace

ZnalezionyPacjent PacjentZPeselem(TMirDM& dm, const QString& pesel)
{
    return Znajdz(dm, QStringLiteral("select IDKARTY, imie, Nazwisko from kartoteka where pesel = ? limit 1"), {pesel});
}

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

bool UtworzIndeksPeselu(mir::DbConnection& db, QString* blad)
{
    return db.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS kartoteka_pesel ON kartoteka(PESEL)"), blad);
}

bool UtworzWyzwalaczeDatyWprowadzenia(mir::DbConnection& db, QString* blad)
{
    static const char* const kTabele[][2] = {{"kartoteka", "IDKARTY"}, {"wizyty", "IDWIZYTY"}};
    for (const auto& t : kTabele) {
        const QString sql =
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_datawpr AFTER INSERT ON %1 FOR EACH ROW WHEN NEW.datawpr "
                           "IS NULL BEGIN UPDATE %1 SET datawpr = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') "
                           "WHERE %2 = NEW.%2; END")
                .arg(QLatin1String(t[0]), QLatin1String(t[1]));
        if (!db.Exec(sql, blad))
            return false;
    }
    return true;
}
