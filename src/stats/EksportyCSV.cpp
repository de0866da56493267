// The visits and reservations of a request as CSV lines, read straight from the database row by row.
#include "stats/EksportyCSV.h"

#include "data/db/MirovelBazaModule.h"
#include "data/db/DbConnection.h"
#include "data/db/OdczytCzesciami.h"
#include "data/db/PrzegladZapytania.h"
#include "data/widgets/OknoPracy.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/Pesel.h"
#include "data/util/TekstRozdzielany.h"
#include "data/util/Teksty.h"

#include <QtCore/QHash>

#include <algorithm>
#include <atomic>
#include <memory>

namespace mir::statystyki {

namespace {

const QString kMyslnik = QStringLiteral("-");

// A station's name and doctor, looked up once per station rather than once per row.
struct Stanowisko {
    bool naLiscie = false;
    QString nazwa, lekarz;
};

class Stanowiska {
public:
    const Stanowisko& Znajdz(int id)
    {
        auto it = wpisy_.constFind(id);
        if (it == wpisy_.constEnd()) {
            Stanowisko s;
            if (const auto st = ListaStanowisk.Znajdz(id)) {
                s.naLiscie = true;
                s.nazwa = st->NAZWA;
                s.lekarz = st->NAZWA_LEKARZA;
            }
            it = wpisy_.insert(id, s);
        }
        return it.value();
    }

private:
    QHash<int, Stanowisko> wpisy_;
};

// A stored number as the field shows it: general format, up to 15 significant digits, the decimal comma.
QString Liczba(double d) { return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')); }

// A numeric column: a number (NULL as `pusta`) in the program's form; a text that is no number stays text.
void KomorkaLiczby(LiniaCSV& l, const WierszZapytania& q, int k, const QString& pusta)
{
    if (q.Pusta(k))
        l.Wartosc(pusta);
    else if (q.JestLiczba(k))
        l.Wartosc(Liczba(q.Rzeczywista(k)));
    else if (q.Tekst(k).isEmpty())
        l.Wartosc(pusta);
    else
        l.Tekst(q.Tekst(k));
}

// A date column in `format`; a stored text that is no date is written as the text it is.
void KomorkaDaty(LiniaCSV& l, const WierszZapytania& q, int k, const QString& format)
{
    const QDateTime d = q.DataCzas(k);
    if (d.isValid() || q.Pusta(k))
        l.Wartosc(d.toString(format));
    else
        l.Tekst(q.Tekst(k));
}

}  // namespace

QStringList KodyRozpoznania(const QString& rozpoznanie) { return RozdzielTekst(rozpoznanie); }

bool EksportujWizytyDoCSV(const ZadanieZestawienia& z, OdbiorcaLiniiCSV& linie)
{
    if (!MirDM)
        return false;
    DbConnection& db = MirDM->ADOBazaMirovel;
    // Read in parts beside this thread, which meanwhile turns the wait window: "Przerwij" there stops it.
    const auto tura = [] { return KrokPracy(); };
    QVariantList p;
    const Okres okres = OkresZadania(z, true);
    // The visits are read by slices of their numbers: the period's bounds are then only checked ("+").
    const QString warunek = WarunekWizyt(z, okres,
                                         z.ZakresStanowisk >= 0 ? std::optional<int>(z.ZakresStanowisk) : std::nullopt,
                                         nullptr, p, QStringLiteral("+WIZYTY.DATAWIZYTY"));
    // Each visit's row (with its procedures) is read once, by a slice of the visits' numbers, into the reading
    // connection's table; the lines and the number of ICD-10 columns both come from there, so a visit another
    // station changes meanwhile is written once, whole, as its slice read it. Its patient's columns are attached
    // after, each patient's read once by slices of the patients' numbers (not once for each of their visits,
    // from pages another station's commit has the reading connection read again for every slice).
    GrupyRaportu g = PlastryWizyt(z, okres, p);
    g.Kolumny = QStringLiteral(
        "idstanowisko, DATAWIZYTY, IDKARTY integer, nazwaWizyty, rozpoznanie, w_kod, w_punkty, eWUS_status, "
        "eWUS_IDOPERACJI, koszt, id_procedury, nazwa_proc, p_kod, p_punkty, stawkaVat, IDWIZYTY");
    g.Czesc = QStringLiteral(
                  "select WIZYTY.idstanowisko, WIZYTY.DATAWIZYTY, WIZYTY.IDKARTYWIZYTY, WIZYTY.nazwaWizyty, "
                  "WIZYTY.rozpoznanie, WIZYTY.kod_procedury, WIZYTY.LiczbaPunktow, WIZYTY.eWUS_status, "
                  "WIZYTY.eWUS_IDOPERACJI, WIZYTY.koszt, procedury.id_procedury, procedury.nazwa_proc, "
                  "procedury.kod_procedury, procedury.LiczbaPunktow, procedury.stawkaVat, WIZYTY.IDWIZYTY "
                  "from WIZYTY%2 left join procedury on procedury.ID_PROC_WIZYTA = WIZYTY.IDWIZYTY and ")
              + WarunekWierszyWMocy(RodzajWierszyWizyty::Procedury, QStringLiteral("procedury"))
              + QStringLiteral(" where %1 and ") + warunek;
    g.Porzadek = QStringLiteral("DATAWIZYTY, IDWIZYTY, id_procedury");
    g.Dolacz.Tabela = QStringLiteral("KARTOTEKA");
    g.Dolacz.Klucz = QStringLiteral("KARTOTEKA.IDKARTY");
    g.Dolacz.Numery = QStringLiteral("IDKARTY");
    g.Dolacz.Kolumny = QStringLiteral(
        "IDKARTY integer primary key, Karta, Nazwisko, imie, kodpocztowy, ADRES, Ulica, UlicaNumer, PESEL, NOTATKI");
    g.Dolacz.Czesc = QStringLiteral(
        "select KARTOTEKA.IDKARTY, KARTOTEKA.Karta, KARTOTEKA.Nazwisko, KARTOTEKA.imie, KARTOTEKA.kodpocztowy, "
        "KARTOTEKA.ADRES, KARTOTEKA.Ulica, KARTOTEKA.UlicaNumer, KARTOTEKA.PESEL, KARTOTEKA.NOTATKI from KARTOTEKA "
        "where %1");
    // A visit is written when its patient is on file.
    const QString wiersze = QStringLiteral("from temp.grupy_raportu join temp.dolaczone_raportu k on k.IDKARTY = "
                                           "grupy_raportu.IDKARTY");
    // The most codes of a diagnosis, counted on the reading connection once the rows are in. Texts differing
    // in letter case or blanks only may hold different numbers of entries: compared as bytes.
    const auto kodow = std::make_shared<std::atomic<int>>(0);
    OdczytCzesciami::Zapytanie zw;
    zw.Kolumny = QStringLiteral(
        "grupy_raportu.idstanowisko, grupy_raportu.DATAWIZYTY, k.Karta, k.Nazwisko, k.imie, k.kodpocztowy, k.ADRES, "
        "k.Ulica, k.UlicaNumer, k.PESEL, k.NOTATKI, grupy_raportu.nazwaWizyty, grupy_raportu.rozpoznanie, "
        "grupy_raportu.w_kod, grupy_raportu.w_punkty, grupy_raportu.eWUS_status, grupy_raportu.eWUS_IDOPERACJI, "
        "grupy_raportu.koszt, grupy_raportu.id_procedury, grupy_raportu.nazwa_proc, grupy_raportu.p_kod, "
        "grupy_raportu.p_punkty, grupy_raportu.stawkaVat, grupy_raportu.IDWIZYTY");
    zw.Zrodlo = wiersze;
    zw.Porzadek = {{QStringLiteral("grupy_raportu.DATAWIZYTY")}, {QStringLiteral("grupy_raportu.IDWIZYTY")},
                   {QStringLiteral("grupy_raportu.id_procedury")}};
    zw.Przed = [wiersze, plastry = PlastryListy(g), kodow](DbConnection& polaczenie) {
        plastry(polaczenie);
        PrzegladZapytania r(polaczenie, QStringLiteral("select distinct grupy_raportu.rozpoznanie ") + wiersze);
        int k = 0;
        while (r.Nastepny())
            k = std::max(k, int(KodyRozpoznania(r.Tekst(0)).size()));
        if (!r.Ok())
            throw DbError(r.Blad());
        *kodow = k;
    };
    OdczytCzesciami q(db, zw, tura);
    if (!q.Otworz())
        return false;
    const int k = *kodow;

    LiniaCSV naglowek;
    for (const char* n : {"LP", "Stanowisko", "Data", "NrKarty", "Nazwisko", "Imię", "Kod pocztowy", "Adres", "Ulica",
                          "Numer", "PESEL", "PŁEĆ", "OPIS", "Usługa", "ICD10"})
        naglowek.Wartosc(QString::fromUtf8(n));
    for (int n = 1; n <= k; ++n)
        naglowek.Wartosc(QStringLiteral("ICD10_") + QString::number(n));
    for (const char* n : {"Wykonał", "Nazwa procedury", "Kod procedury", "Liczba punktów", "eWUS status",
                          "eWUS Kod autoryzacji", "Cena", "VAT"})
        naglowek.Wartosc(QString::fromUtf8(n));
    if (!linie.Dodaj(naglowek.Linia()))
        return false;

    const auto kol = [&q](const char* n) { return q.Kolumna(QString::fromLatin1(n)); };
    const int kSt = kol("idstanowisko"), kData = kol("DATAWIZYTY"), kNot = kol("NOTATKI"), kPesel = kol("PESEL"),
              kRoz = kol("rozpoznanie"), kIdProc = kol("id_procedury");
    const int kPacjent[] = {kol("Karta"), kol("Nazwisko"), kol("imie"), kol("kodpocztowy"), kol("ADRES"),
                            kol("Ulica"), kol("UlicaNumer")};
    const int kNazwaProc = kol("nazwa_proc"), kPKod = kol("p_kod"), kWKod = kol("w_kod"), kPPunkty = kol("p_punkty"),
              kWPunkty = kol("w_punkty"), kEwus = kol("eWUS_status"), kEwusId = kol("eWUS_IDOPERACJI"),
              kKoszt = kol("koszt"), kVat = kol("stawkaVat"), kUsluga = kol("nazwaWizyty");
    const QString formatDaty = QStringLiteral("dd-MM-yyyy");
    Stanowiska stanowiska;
    qint64 lp = 0;
    while (q.Nastepny()) {
        const Stanowisko& st = stanowiska.Znajdz(int(q.Liczba(kSt)));
        LiniaCSV l;
        l.Wartosc(QString::number(++lp));
        st.naLiscie ? l.Tekst(st.nazwa) : l.Wartosc(kMyslnik);
        KomorkaDaty(l, q, kData, formatDaty);
        for (int kp : kPacjent)
            l.Tekst(q.Tekst(kp));
        const QString pesel = q.Tekst(kPesel);
        l.Tekst(pesel).Wartosc(PlecZPesel(pesel, true));
        l.Tekst(NotatkiPacjenta(q.Tekst(kNot))).Tekst(q.Tekst(kUsluga));
        const QString rozpoznanie = q.Tekst(kRoz);
        l.Tekst(rozpoznanie);
        const QStringList kody = KodyRozpoznania(rozpoznanie);
        for (int n = 0; n < k; ++n)
            n < kody.size() ? l.Tekst(PrzytnijOdstepy(kody.at(n))) : l.Wartosc(kMyslnik);
        st.naLiscie ? l.Tekst(st.lekarz) : l.Wartosc(kMyslnik);
        const bool bezProcedury = q.Pusta(kIdProc);
        l.Tekst(bezProcedury ? QString() : q.Tekst(kNazwaProc));
        l.Tekst(q.Tekst(bezProcedury ? kWKod : kPKod));
        KomorkaLiczby(l, q, bezProcedury ? kWPunkty : kPPunkty, QStringLiteral("0"));
        l.Tekst(q.Tekst(kEwus)).Tekst(q.Tekst(kEwusId));
        KomorkaLiczby(l, q, kKoszt, QString());
        l.Tekst(bezProcedury ? QString() : q.Tekst(kVat));
        if (!linie.Dodaj(l.Linia()))
            return false;
    }
    return q.Ok();
}

bool EksportujRezerwacjeDoCSV(const ZadanieZestawienia& z, OdbiorcaLiniiCSV& linie)
{
    if (!MirDM)
        return false;
    QVariantList p;
    const Okres okres = OkresZadania(z, false);
    // The reservations are read by slices of their numbers: the period's bounds are then only checked ("+").
    QString warunek = WarunekOkresu(QStringLiteral("+Schedules.STARTTIME"), okres, p);
    if (z.ZakresStanowisk >= 0) {
        warunek += QStringLiteral(" and Schedules.ID_STANOWISKA = ?");
        p << z.ZakresStanowisk;
    }
    if (z.Status != -1) {
        warunek += QStringLiteral(" and Schedules.STATUS = ?");
        p << z.Status;
    }
    if (z.IdPacjenta != -1) {
        warunek += QStringLiteral(" and Schedules.ID_PACJENTA = ?");
        p << z.IdPacjenta;
    }
    // Each reservation's row is read once, by a slice of their numbers, into the reading connection's table, and
    // the lines come from there in the order of their times: one another station moves meanwhile is written once.
    GrupyRaportu g = PlastryRezerwacji(z, okres, p);
    g.Kolumny = QStringLiteral("STARTTIME, KARTA, Nazwisko, imie, kodpocztowy, ADRES, Ulica, UlicaNumer, TELEFON, email, "
                               "PESEL, NOTES, Cena, ID_STANOWISKA, IDREZ");
    g.Czesc = QStringLiteral("select Schedules.STARTTIME, KARTOTEKA.KARTA, KARTOTEKA.Nazwisko, KARTOTEKA.imie, "
                             "KARTOTEKA.kodpocztowy, KARTOTEKA.ADRES, KARTOTEKA.Ulica, KARTOTEKA.UlicaNumer, "
                             "KARTOTEKA.TELEFON, KARTOTEKA.email, KARTOTEKA.PESEL, Schedules.NOTES, "
                             "Schedules.Cena, Schedules.ID_STANOWISKA, Schedules.IDREZ from Schedules%2 left join "
                             "KARTOTEKA on Schedules.ID_PACJENTA = KARTOTEKA.IDKARTY where %1 and ")
              + warunek;
    g.Porzadek = QStringLiteral("STARTTIME, IDREZ");
    OdczytCzesciami::Zapytanie zr;
    zr.Kolumny = g.Kolumny;
    zr.Zrodlo = QStringLiteral("from temp.grupy_raportu");
    zr.Porzadek = {{QStringLiteral("grupy_raportu.STARTTIME")}, {QStringLiteral("grupy_raportu.IDREZ")}};
    zr.Przed = PlastryListy(g);
    OdczytCzesciami q(MirDM->ADOBazaMirovel, zr, [] { return KrokPracy(); });
    if (!q.Otworz())
        return false;
    LiniaCSV naglowek;
    for (const char* n : {"LP", "Data_Godzina", "Data", "Godzina", "NrKarty", "Nazwisko", "Imię", "Kod pocztowy", "Adres",
                          "Ulica", "Numer", "Telefon", "Email", "PESEL", "PŁEĆ", "Usługa", "Cena", "Stanowisko",
                          "Wykonał_Lekarz"})
        naglowek.Wartosc(QString::fromUtf8(n));
    if (!linie.Dodaj(naglowek.Linia()))
        return false;

    const auto kol = [&q](const char* n) { return q.Kolumna(QString::fromLatin1(n)); };
    const int kStart = kol("STARTTIME"), kPesel = kol("PESEL"), kNotes = kol("NOTES"), kCena = kol("Cena"),
              kSt = kol("ID_STANOWISKA");
    const int kPacjent[] = {kol("KARTA"), kol("Nazwisko"), kol("imie"), kol("kodpocztowy"), kol("ADRES"),
                            kol("Ulica"), kol("UlicaNumer"), kol("TELEFON"), kol("email")};
    Stanowiska stanowiska;
    qint64 lp = 0;
    while (q.Nastepny()) {
        LiniaCSV l;
        l.Wartosc(QString::number(++lp));
        KomorkaDaty(l, q, kStart, QStringLiteral("dd-MM-yyyy HH:mm"));
        KomorkaDaty(l, q, kStart, QStringLiteral("dd-MM-yyyy"));
        KomorkaDaty(l, q, kStart, QStringLiteral("HH:mm"));
        for (int kp : kPacjent)
            l.Tekst(q.Tekst(kp));
        const QString pesel = q.Tekst(kPesel);
        l.Tekst(pesel).Wartosc(PlecZPesel(pesel, true));
        l.Tekst(PrzytnijOdstepy(q.Tekst(kNotes)));
        KomorkaLiczby(l, q, kCena, QString());
        const Stanowisko& st = stanowiska.Znajdz(int(q.Liczba(kSt)));
        l.Tekst(st.nazwa).Tekst(st.lekarz);
        if (!linie.Dodaj(l.Linia()))
            return false;
    }
    return q.Ok();
}

}  // namespace mir::statystyki
