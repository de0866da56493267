#include "stats/StatystykiPacjentow.h"

#include "data/db/MirovelBazaModule.h"
#include "data/db/OdczytObok.h"
#include "data/db/OdczytCzesciami.h"
#include "data/db/PrzegladZapytania.h"
#include "data/db/TADOQuery.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/Daty.h"
#include "data/util/Pesel.h"
#include "data/widgets/OknoPracy.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "stats/ZestawieniaKit.h"

#include <QtCore/QHash>
#include <QtGui/QTextCursor>

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

using mir::druk::Miejsce;

namespace mir::statystyki {

namespace {

/// The title every statistics printout starts with.
void Poczatek(const QString& tytul, const Miejsce& cialo)
{
    TFormCreateWydruk::DodajTekst(cialo, tytul, 1, 2);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 2, 2);
}

/// The document settings every statistics printout starts with.
void Ustawienia(TFormCreateWydruk& forma)
{
    forma.WyczyscDokument();
    forma.TytulZadaniaWydruku = QStringLiteral("Wydruk z programu Mirovel");
    forma.TytulDokumentu.clear();
    forma.DodajNaglowek(false, QString(), QString(), true);
}

QString Iso(const QDate& d) { return d.toString(Qt::ISODate); }

/// A patient's address and contact, their lines parted by '\n'.
struct KontaktPacjenta {
    QString adres, kontakt;
};

/// The columns of a patient's address and contact in a query of KARTOTEKA.
const char* const kKolumnyKontaktu = "KARTOTEKA.kodpocztowy, KARTOTEKA.ADRES, KARTOTEKA.ulica, KARTOTEKA.ulicaNumer, "
                                     "KARTOTEKA.TELEFON, KARTOTEKA.EMAIL";

/// The address and contact of the patient in the current row of `q`, which selects kKolumnyKontaktu.
class CzytnikKontaktu {
public:
    explicit CzytnikKontaktu(mir::WierszZapytania& q)
        : q_(q), kod_(Kolumna("kodpocztowy")), miasto_(Kolumna("ADRES")), ul_(Kolumna("ulica")),
          numer_(Kolumna("ulicaNumer")), telefon_(Kolumna("TELEFON")), email_(Kolumna("EMAIL"))
    {
    }
    KontaktPacjenta operator()() const
    {
        KontaktPacjenta k;
        k.adres = (q_.Tekst(kod_) + QLatin1Char(' ') + q_.Tekst(miasto_)).trimmed();
        const QString ulica = (q_.Tekst(ul_) + QLatin1Char(' ') + q_.Tekst(numer_)).trimmed();
        if (!ulica.isEmpty())
            k.adres += QLatin1Char('\n') + ulica;
        k.kontakt = q_.Tekst(telefon_);
        const QString adresEmail = q_.Tekst(email_);
        if (!adresEmail.isEmpty())
            k.kontakt += QLatin1Char('\n') + adresEmail;
        return k;
    }

private:
    int Kolumna(const char* n) const { return q_.Kolumna(QString::fromLatin1(n)); }
    mir::WierszZapytania& q_;
    int kod_, miasto_, ul_, numer_, telefon_, email_;
};

/// A patient's last visit of one visit name before the cut-off.
struct Ostatnia {
    qint64 pacjent;
    QString usluga;  ///< as at the latest visit
    QDateTime data;
};

/// The slices (PlastryListyTabeli) that leave in the reading connection's temp.grupy_raportu, for each slice of
/// the visits' own numbers, the last visit of each patient and visit name among its visits in force (of station
/// `idStanowiska`, unless -1). Read from the index of the numbers that holds those columns
/// (UtworzIndeksyProgramu). A slice reads its visits as they are then: one another station gives to another
/// patient meanwhile counts once, for one of them.
std::function<void(DbConnection&)> PlastryOstatnich(int idStanowiska)
{
    GrupyRaportu g;
    g.Tabela = QStringLiteral("WIZYTY");
    g.Klucz = QStringLiteral("WIZYTY.IDWIZYTY");
    g.Indeks = QStringLiteral("wizyty_numery");
    g.Porzadek = QStringLiteral("IDKARTYWIZYTY, NazwaWizyty");
    // A deleted visit is no visit: a patient whose last one was deleted has been without one since the one before.
    QString warunek = WarunekWizytWMocy(QStringLiteral("WIZYTY"));
    if (idStanowiska != -1) {
        warunek += QStringLiteral(" and WIZYTY.idstanowisko = ?");
        g.Parametry << idStanowiska;
    }
    // The name as at the latest visit of its group (SQLite takes the other columns from the row of the max()).
    g.Czesc = QStringLiteral("select WIZYTY.IDKARTYWIZYTY, WIZYTY.NazwaWizyty, max(WIZYTY.DATAWIZYTY) from WIZYTY%2 "
                             "where %1 and ")
              + warunek + QStringLiteral(" group by WIZYTY.IDKARTYWIZYTY, WIZYTY.NazwaWizyty");
    return PlastryListyTabeli(g, {QStringLiteral("IDKARTYWIZYTY"), QStringLiteral("NazwaWizyty"), QStringLiteral("DATAWIZYTY")});
}

/// The last visit of each patient and visit name, kept when it is before `granica`, in the order of the patients'
/// numbers, into `wynik` (emptied first): the slices' (`plastry`, PlastryOstatnich) run on `db`, then their last
/// visits taken there, from the reading connection's own table. False when a row could not be read; the rows
/// before it are in `wynik`.
bool CzytajOstatnie(DbConnection& db, const std::function<void(DbConnection&)>& plastry, const QDate& granica,
                    std::vector<Ostatnia>& wynik)
{
    wynik.clear();
    plastry(db);
    const QString sql = QStringLiteral(
        "select IDKARTYWIZYTY, NazwaWizyty, max(DATAWIZYTY) as MaxDATAWIZYTY from temp.grupy_raportu "
        "group by IDKARTYWIZYTY, NazwaWizyty having max(DATAWIZYTY) < ? order by IDKARTYWIZYTY, NazwaWizyty");
    bool ok = false;
    {
        mir::PrzegladZapytania q(db, sql, {Iso(granica)});
        const int pacjent = q.Kolumna(QStringLiteral("IDKARTYWIZYTY")), usluga = q.Kolumna(QStringLiteral("NazwaWizyty")),
                  data = q.Kolumna(QStringLiteral("MaxDATAWIZYTY"));
        // The few service names are held once each, not once a row, and looked up by their stored bytes.
        QHash<QByteArray, QString> nazwy;
        while (q.Nastepny()) {
            if (q.Pusta(pacjent))
                continue;  // a visit of no patient joins none
            const QByteArray u = q.Bajty(usluga);
            auto it = nazwy.constFind(u);
            if (it == nazwy.constEnd())
                it = nazwy.insert(QByteArray(u.constData(), u.size()), q.Tekst(usluga));
            wynik.push_back({q.Liczba(pacjent), it.value(), q.DataCzas(data)});
        }
        ok = q.Ok();
    }
    // The table is held in memory until the next report on this connection (the kept reading one): let go of it.
    db.Exec(QStringLiteral("drop table if exists temp.grupy_raportu"));
    return ok;
}

}  // namespace

void DodajPorade(PoradyZaRok& l, const QDate& dataWizyty, const QString& dataUrodzenia, const QString& plec,
                 const QString& pesel)
{
    ++l.Ogolem;
    QDate urodzony;
    QString p = plec.trimmed();
    QDate zapisana;
    if (ParsujDate(dataUrodzenia.trimmed(), zapisana))
        urodzony = zapisana;
    QDate zPeselu;
    int plecPeselu = -1;
    if (SprawdzPesel(pesel, zPeselu, plecPeselu) == 1) {
        urodzony = zPeselu;
        if (plecPeselu == 0)
            p = QStringLiteral("K");
        else if (plecPeselu == 1)
            p = QStringLiteral("M");
    }
    if (NumerDnia(urodzony) < 10) {
        ++l.BezDatyUrodzenia;
    } else {
        int lata = 0, miesiace = 0, dni = 0;
        // Wall-clock values without a time zone: the age is the calendar's, and no zone is looked up per visit.
        WiekLataMiesiaceDni(QDateTime(urodzony, QTime(0, 0), Qt::UTC), QDateTime(dataWizyty, QTime(0, 0), Qt::UTC),
                            lata, miesiace, dni);
        if (lata < 18)
            ++l.Dzieci;
        else if (lata >= 65)
            ++l.Seniorzy;
        else
            ++l.Dorosli;
    }
    if (p == QLatin1String("K"))
        ++l.Kobiety;
    else if (p == QLatin1String("M"))
        ++l.Mezczyzni;
    else
        ++l.BezPlci;
}

void PrzygotujZestawieniePoradZaRok(TFormCreateWydruk& forma, int rok, const QString& tytul, int idStanowiska)
{
    Ustawienia(forma);
    QTextCursor edycja(&forma.RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    Poczatek(tytul, cialo);

    // Only the columns counted, of the visits in force.
    QString sql = QStringLiteral(
        "select WIZYTY.DATAWIZYTY, KARTOTEKA.dataurodzenia, KARTOTEKA.plec, KARTOTEKA.PESEL "
        "from WIZYTY join KARTOTEKA on KARTOTEKA.IDKARTY = WIZYTY.IDKARTYWIZYTY "
        "where WIZYTY.DATAWIZYTY >= ? and WIZYTY.DATAWIZYTY < ? and ") + WarunekWizytWMocy(QStringLiteral("WIZYTY"));
    QVariantList parametry{Iso(QDate(rok, 1, 1)), Iso(QDate(rok + 1, 1, 1))};
    if (idStanowiska != -1) {
        sql += QStringLiteral(" and WIZYTY.idstanowisko = ?");
        parametry << idStanowiska;
    }
    PoradyZaRok l;
    if (OtworzZapytanieRaportu(sql, parametry) == Odczyt::Otwarty) {
        try {
            mir::TADOQuery& q = MirDM->ADOQuery;
            mir::TField& fData = q.FieldByName(QStringLiteral("DATAWIZYTY"));
            mir::TField& fUrodzenia = q.FieldByName(QStringLiteral("dataurodzenia"));
            mir::TField& fPlec = q.FieldByName(QStringLiteral("plec"));
            mir::TField& fPesel = q.FieldByName(QStringLiteral("PESEL"));
            // A year of a large office is a hundred thousand visits: the user may stop the count at the wait window.
            const int wizyt = q.RecordCount();
            for (; !q.Eof(); q.Next()) {
                if (l.Ogolem % kWierszyNaKrok == 0 && !KrokPracy(double(l.Ogolem) / std::max(wizyt, 1)))
                    break;
                DodajPorade(l, fData.AsDateTime().date(), fUrodzenia.AsString(), fPlec.AsString(), fPesel.AsString());
            }
        } catch (const std::exception&) {
            // A row that cannot be read ends the count where it is, as a failed query gives all counts 0.
        }
    }

    const auto pusta = [&] { TFormCreateWydruk::DodajTekst(cialo, QString(), 2, 2); };
    const auto linia = [&](const char* etykieta, int ile) {
        TFormCreateWydruk::DodajTekst(cialo, QString::fromUtf8(etykieta) + QString::number(ile), 0, 0);
    };
    pusta();
    pusta();
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Stanowisko: ") + ListaWszystkichStanowisk.Nazwa(idStanowiska, true),
                                  0, 0);
    pusta();
    linia("Liczba porad ogółem: ", l.Ogolem);
    linia("Liczba porad dzieciom i młodzieży w wieku do lat 18: ", l.Dzieci);
    linia("Liczba porad osobom w wieku 65 lat i więcej: ", l.Seniorzy);
    linia("Liczba porad osobom w wieku 18-65: ", l.Dorosli);
    linia("Liczba porad kobietom: ", l.Kobiety);
    linia("Liczba porad mężczyznom: ", l.Mezczyzni);
    pusta();
    linia("Liczba porad osobom bez daty urodzenia : ", l.BezDatyUrodzenia);
    linia("Liczba porad osobom bez określonej płci: ", l.BezPlci);
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

void PrzygotujPacjentowBezWizyt(TFormCreateWydruk& forma, const QString& tytul, int idStanowiska, int lata,
                                const QDate& dzisiaj)
{
    Ustawienia(forma);
    // QDate moves 29 February to 28 February of a common year.
    const QDate granica = dzisiaj.addYears(-lata);
    QTextCursor edycja(&forma.RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    Poczatek(tytul, cialo);
    // The last visit of each patient and visit name, cut off there (CzytajOstatnie), on the reading connection
    // beside this thread. Then the patients in the order of their names, each with their address and contact and
    // their rows, so that the first page is on screen as soon as the visits are read: reading every address
    // first, even beside, kept it waiting twice as long. One joined statement would search each patient's visits
    // from the name order and read the patient's wide row once for every visit.
    std::vector<Ostatnia> ostatnie;
    // A patient's first row in `ostatnie` and how many.
    QHash<qint64, std::pair<int, int>> pacjenci;
    // The date gets the width of a whole "dd-MM-yyyy" in the table face, taken from the service name.
    auto* t = TabelaZestawienia(cialo,
                                {{QStringLiteral("LP"), 25},
                                 {QStringLiteral("Nazwisko i imię"), 120},
                                 {QStringLiteral("Nazwa usługi"), 165},
                                 {QStringLiteral("Data"), 75},
                                 {QStringLiteral("Adres"), 100},
                                 {QStringLiteral("Dane kontaktowe"), 100}});
    int lp = 0;
    if (MirDM) {
        DbConnection& glowne = MirDM->ADOBazaMirovel;
        {
            // Not beside changes of this connection not yet committed, which the others would not see.
            const DbConnection* obok = glowne.InTransaction() ? nullptr : &glowne;
            const std::function<void(DbConnection&)> plastry = PlastryOstatnich(idStanowiska);
            OdczytObok ostatnieObok(obok, [&](DbConnection& db) {
                try {
                    return CzytajOstatnie(db, plastry, granica, ostatnie);
                } catch (const std::exception&) {
                    return false;
                }
            });
            // The wait window turns meanwhile: "Przerwij" there stops the read, which then lists no one. A row
            // that cannot be read ends the list where it is: the rows before it stay.
            if (ostatnieObok.Czekaj([] { return KrokPracy(); }))
                ostatnieObok.Zakoncz(glowne);
            for (int i = 0; i < int(ostatnie.size()); ++i) {
                auto& z = pacjenci[ostatnie[size_t(i)].pacjent];
                if (z.second++ == 0)
                    z.first = i;
            }
        }
        // In parts of the name order, beside this thread: the table is built between them. The patients go first
        // by slices of their numbers into the reading connection's table, and the parts come from there: a
        // patient whose name another station corrects meanwhile is listed once, as their slice read them.
        QStringList kolumny{QStringLiteral("IDKARTY"), QStringLiteral("NAZWISKO"), QStringLiteral("IMIE")};
        kolumny << QString::fromLatin1(kKolumnyKontaktu).remove(QStringLiteral("KARTOTEKA.")).split(QStringLiteral(", "));
        GrupyRaportu osoby;
        osoby.Tabela = QStringLiteral("KARTOTEKA");
        osoby.Klucz = QStringLiteral("KARTOTEKA.IDKARTY");
        osoby.Porzadek = QStringLiteral("NAZWISKO, IMIE, IDKARTY");
        mir::OdczytCzesciami::Zapytanie zk;
        zk.Kolumny = kolumny.join(QStringLiteral(", "));
        zk.Zrodlo = QStringLiteral("from temp.grupy_raportu");
        zk.Porzadek = {{QStringLiteral("grupy_raportu.NAZWISKO")}, {QStringLiteral("grupy_raportu.IMIE")},
                       {QStringLiteral("grupy_raportu.IDKARTY")}};
        zk.Przed = PlastryListyTabeli(osoby, kolumny);
        mir::OdczytCzesciami q(glowne, zk, [] { return KrokPracy(); });
        q.Otworz();
        const CzytnikKontaktu kontaktZWiersza(q);
        const int id = q.Kolumna(QStringLiteral("IDKARTY")), nazwisko = q.Kolumna(QStringLiteral("NAZWISKO")),
                  imie = q.Kolumna(QStringLiteral("IMIE"));
        QHash<const QChar*, int> wierszUslugi;
        QHash<qint64, int> wierszDnia;
        // The table grows row by row: for a large office the list runs to a million rows, which the user may
        // stop at the wait window.
        int zrobionych = 0;
        while (!pacjenci.isEmpty() && q.Nastepny()) {
            const auto it = pacjenci.constFind(q.Liczba(id));
            if (it == pacjenci.constEnd())
                continue;
            if (++zrobionych % 256 == 0 && !KrokPracy(double(zrobionych) / pacjenci.size()))
                break;
            const KontaktPacjenta kontakt = kontaktZWiersza();
            const QString nazwa = q.Tekst(nazwisko) + QLatin1Char(' ') + q.Tekst(imie);
            for (int i = it.value().first; i < it.value().first + it.value().second; ++i) {
                const Ostatnia& o = ostatnie[size_t(i)];
                const int w = DodajWierszZestawienia(t);
                TFormCreateWydruk::DodajTekst(Miejsce(t, w, 0), QString::number(++lp), 10, 3);
                // A service name and a day recur all over the list: their cells share the first one's text.
                // A name's text is held once by each reading (see CzytajOstatnie), so where it is stored tells
                // it apart: a name the two halves both read just starts a second shared cell.
                const auto wspolna = [t, w](auto& pierwsze, auto klucz, int k, int p, const auto& tekst) {
                    const auto it = pierwsze.constFind(klucz);
                    if (it != pierwsze.constEnd())
                        return t->PowtorzTekst(w, k, it.value());
                    TFormCreateWydruk::DodajTekst(Miejsce(t, w, k), tekst(), 10, p);
                    pierwsze.insert(klucz, w);
                };
                wspolna(wierszUslugi, o.usluga.constData(), 2, 6, [&o] { return o.usluga; });
                wspolna(wierszDnia, o.data.date().toJulianDay(), 3, 3, [&o] { return TekstDniaListy(o.data); });
                // The patient's cells of their further rows are those of their first.
                if (i == it.value().first) {
                    TFormCreateWydruk::DodajTekst(Miejsce(t, w, 1), nazwa, 10, 6);
                    TFormCreateWydruk::DodajLinie(Miejsce(t, w, 4), kontakt.adres, 10, 6, 6);
                    TFormCreateWydruk::DodajLinie(Miejsce(t, w, 5), kontakt.kontakt, 10, 6, 6);
                } else {
                    for (const int k : {1, 4, 5})
                        t->PowtorzTekst(w, k, w - 1);
                }
            }
        }
    }
    UsunNiewypelnione(t, lp);
    WygladTabeliZestawienia(t, 0);
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

}  // namespace mir::statystyki
