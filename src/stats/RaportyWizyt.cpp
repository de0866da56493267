#include "stats/RaportyWizyt.h"

#include "data/util/Cp1250.h"
#include "data/util/DataCzas.h"
#include "data/db/MirovelBazaModule.h"
#include "data/db/OdczytCzesciami.h"
#include "data/db/TADOQuery.h"
#include "data/widgets/OknoPracy.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/util/Teksty.h"
#include "data/util/ZapisPliku.h"
#include "data/util/Daty.h"
#include "stats/ZestawieniaKit.h"


#include <QtCore/QLocale>

#include <exception>

namespace mir::statystyki {

namespace {

const QString kKomorka = QStringLiteral("<td class=\"wiersz\" align=\"right\">");
const QString kKomorkaLewa = QStringLiteral("<td class=\"wiersz\" align=\"left\">");

/// Values from the database go into the page as text, never as markup.
QString Html(const QString& tekst) { return TekstNaHTML(tekst); }

QString NaglowekTabeli(bool lista)
{
    QString r = lista ? QStringLiteral("<table cellspacing=\"0\" width=\"100%\"cellpadding=\"0\" "
                                       "style=\"border-collapse:collapse\"><tr>")
                      : QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" style=\"border-collapse:collapse\"><tr>");
    r += QStringLiteral("<td class=\"wiersz\" width=40 align=\"center\">LP</td>");
    r += QStringLiteral("<td class=\"wiersz\" width=100 align=\"center\">Data</td>");
    if (lista) {
        r += QStringLiteral("<td class=\"wiersz\" width=\"200\" align=\"center\">Nazwisko i imię</td>");
        r += QStringLiteral("<td class=\"wiersz\" width=\"100\" align=\"center\">ZOZ</td>");
        r += QStringLiteral("<td class=\"wiersz\" align=\"center\">Nazwa wizyty</td>");
    } else {
        r += QStringLiteral("<td class=\"wiersz\" width=100 align=\"center\">Liczba wizyt</td>");
    }
    r += QStringLiteral("<td class=\"wiersz\" width=100 align=\"center\">Suma kosztów</td></tr>");
    return r;
}

QString WierszSumy(qint64 liczba, qint64 koszt)
{
    return QStringLiteral("<tr><td colspan=\"2\" class=\"wiersz\" align=\"right\">Razem: </td>")
           + QStringLiteral("<td align=\"right\" class=\"wiersz\"><b>") + QString::number(liczba) + QStringLiteral("</b></td>")
           + QStringLiteral("<td align=\"right\" class=\"wiersz\"><b>") + KwotaWaluta(double(koszt))
           + QStringLiteral("</b></td></tr>");
}

QString WierszLiczb(int lp, const QString& data, qint64 liczba, qint64 koszt)
{
    return QStringLiteral("<tr>") + kKomorka + QString::number(lp) + QStringLiteral("</td>") + kKomorka + data
           + QStringLiteral("</td>") + kKomorka + QString::number(liczba) + QStringLiteral("</td>") + kKomorka
           + KwotaWaluta(double(koszt)) + QStringLiteral("</td></tr>");
}

QString DzienTekst(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

/// An ISO day from the database written as the report writes days.
QString DzienTekst(const QString& iso) { return DzienTekst(QDate::fromString(iso, Qt::ISODate)); }

/// The first day of a yyyymm month written as its full name, a dash and the year.
QString MiesiacTekst(const QString& klucz)
{
    const int rok = klucz.left(4).toInt();
    const int miesiac = klucz.mid(4, 2).toInt();
    if (miesiac < 1 || miesiac > 12)
        return klucz;
    return FormatDaty(QDate(rok, miesiac, 1), QStringLiteral("MMMM-yyyy"));
}

/// One numbered row per query row, labelled from its `kolumna`, with the visit count and the cost summed.
void DopiszWierszeLiczb(TADOQuery& q, const QString& kolumna, QString (*etykieta)(const QString&), QString& r,
                        qint64& liczba, qint64& koszt)
{
    int lp = 0;
    for (; !q.Eof(); q.Next()) {
        const qint64 l = qRound64(q.FieldByName(QStringLiteral("liczba")).AsFloat());
        const qint64 k = qRound64(q.FieldByName(QStringLiteral("koszt")).AsFloat());
        r += WierszLiczb(++lp, etykieta(q.FieldByName(kolumna).AsString()), l, k);
        liczba += l;
        koszt += k;
    }
}

/// A grouping or a sort over every visit of the period gives its first row only after all of them are read:
/// the visits are read in slices of their numbers beside the wait window (OtworzGrupyRaportu), and "Przerwij" there ends
/// the report with no page.
WynikRaportu OtworzGrupy(const GrupyRaportu& g)
{
    switch (OtworzGrupyRaportu(g)) {
    case Odczyt::Otwarty:
        return WynikRaportu::Gotowy;
    case Odczyt::Przerwany:
        return WynikRaportu::Przerwany;
    case Odczyt::Blad:
        break;
    }
    return WynikRaportu::Blad;
}

WynikRaportu Dzienny(const ZakresRaportu& zakres, const QString& warunek, const QVariantList& p, QString& r)
{
    // Grouped by the day, so that visits stored with a time of day still count on their day.
    const WynikRaportu w = OtworzGrupy(WizytyWPlastrach(zakres, QStringLiteral("dzien, liczba, koszt"),
                                               QStringLiteral("date(wizyty.datawizyty), count(*), sum(wizyty.koszt)"),
                                               QStringLiteral(" group by date(wizyty.datawizyty)"),
                                               QStringLiteral("select dzien, sum(liczba) as liczba, sum(koszt) as koszt from "
                                                              "temp.grupy_raportu group by dzien order by dzien asc"),
                                               warunek, p));
    if (w != WynikRaportu::Gotowy)
        return w;
    r = NaglowekTabeli(false);
    qint64 liczba = 0, koszt = 0;
    DopiszWierszeLiczb(MirDM->ADOQuery, QStringLiteral("dzien"), DzienTekst, r, liczba, koszt);
    if (koszt > 0)
        r += WierszSumy(liczba, koszt);
    r += QStringLiteral("</table>");
    return WynikRaportu::Gotowy;
}

WynikRaportu Miesieczny(const ZakresRaportu& zakres, const QString& warunek, const QVariantList& p, QString& r)
{
    // The key is yyyymm, so its text order is the calendar's.
    const WynikRaportu w = OtworzGrupy(WizytyWPlastrach(zakres, QStringLiteral("mr, liczba, koszt"),
                                               QStringLiteral("strftime('%Y%m', wizyty.datawizyty), count(*), sum(wizyty.koszt)"),
                                               QStringLiteral(" group by strftime('%Y%m', wizyty.datawizyty)"),
                                               QStringLiteral("select mr, sum(liczba) as liczba, sum(koszt) as koszt from "
                                                              "temp.grupy_raportu group by mr order by mr asc"),
                                               warunek, p));
    if (w != WynikRaportu::Gotowy)
        return w;
    TADOQuery& q = MirDM->ADOQuery;
    r.clear();
    if (q.Eof())
        return WynikRaportu::Gotowy;
    r = NaglowekTabeli(false);
    qint64 liczba = 0, koszt = 0;
    DopiszWierszeLiczb(q, QStringLiteral("mr"), MiesiacTekst, r, liczba, koszt);
    r += WierszSumy(liczba, koszt);
    r += QStringLiteral("</table>");
    return WynikRaportu::Gotowy;
}

// The visits of the list counted by slices of their numbers (OtworzGrupyRaportu).
WynikRaportu PoliczWizytyListy(const ZakresRaportu& zakres, const QString& warunek, const QVariantList& p, int& ile)
{
    // Counted per stored time, as the grouped counts are read; the times' counts are then added up.
    const WynikRaportu w = OtworzGrupy(
        WizytyWPlastrach(zakres, QStringLiteral("liczba"), QStringLiteral("count(*)"),
                         QStringLiteral(" group by +wizyty.datawizyty"),
                         QStringLiteral("select sum(liczba) as liczba from temp.grupy_raportu"), warunek, p));
    if (w != WynikRaportu::Gotowy)
        return w;
    TADOQuery& q = MirDM->ADOQuery;
    ile = q.Eof() ? 0 : int(q.FieldByName(QStringLiteral("liczba")).AsInteger());
    q.Close();
    return WynikRaportu::Gotowy;
}

WynikRaportu Lista(const ZakresRaportu& zakres, const QString& warunek, const QVariantList& p, QString& r,
                   const std::function<bool(int)>& potwierdz)
{
    // Read in parts (OdczytCzesciami): one select over a million visits would keep every other station from
    // saving for as long as it runs. The order is the one a select ordered by the date alone always gave, that
    // of the visits' report index (wizyty_raporty), whose columns tell the visits of one time apart; the
    // visit's number ends it, as the index's own entries end. Other stations change those columns (a date, a
    // station, a cost, a P1 status) while the list is read: the visits go first by slices of their own numbers
    // into the reading connection's table, and the list is read from there, so that a visit moved meanwhile
    // is listed once, as its slice read it. The slices take the visits' columns from the index of their
    // numbers, which holds them all.
    const QString porzadek = QStringLiteral("datawizyty, idstanowisko, IDKARTYWIZYTY, KOSZT, JedKier, nazwaWizyty, "
                                            "ZMStatus, IDWIZYTY");
    GrupyRaportu g = WizytyWPlastrach(
        zakres,
        // The texts of the order compare as their columns do.
        QStringLiteral("datawizyty, idstanowisko, IDKARTYWIZYTY, KOSZT, JedKier collate PL_CI, nazwaWizyty collate "
                       "PL_CI, ZMStatus, IDWIZYTY, nazwisko, imie, grupa"),
        QStringLiteral("wizyty.datawizyty, wizyty.idstanowisko, wizyty.IDKARTYWIZYTY, wizyty.KOSZT, wizyty.JedKier, "
                       "wizyty.nazwaWizyty, wizyty.ZMStatus, wizyty.IDWIZYTY, kartoteka.nazwisko, kartoteka.imie, "
                       "kartoteka.grupa"),
        QString(), QString(), warunek, p);
    g.Indeks = QStringLiteral("wizyty_numery");
    g.Porzadek = porzadek;
    OdczytCzesciami::Zapytanie z;
    z.Kolumny = QStringLiteral("datawizyty, nazwisko, imie, grupa, nazwaWizyty, KOSZT");
    z.Zrodlo = QStringLiteral("from temp.grupy_raportu");
    for (const QString& k : porzadek.split(QStringLiteral(", ")))
        z.Porzadek.push_back({QStringLiteral("grupy_raportu.") + k});
    z.Przed = PlastryListy(g);
    OdczytCzesciami q(MirDM->ADOBazaMirovel, z, [] { return KrokPracy(); });
    const auto koniecOdczytu = [&q] { return q.Przerwany() ? WynikRaportu::Przerwany : WynikRaportu::Blad; };
    if (!q.Otworz())
        return koniecOdczytu();
    r = NaglowekTabeli(true);
    qint64 koszt = 0;
    int lp = 0;
    // The columns looked up once, not by name at every row.
    const int cData = q.Kolumna(QStringLiteral("datawizyty")), cNazwisko = q.Kolumna(QStringLiteral("nazwisko")),
              cImie = q.Kolumna(QStringLiteral("imie")), cGrupa = q.Kolumna(QStringLiteral("grupa")),
              cNazwa = q.Kolumna(QStringLiteral("NazwaWizyty")), cKoszt = q.Kolumna(QStringLiteral("koszt"));
    while (q.Nastepny()) {
        if (lp == NajwiecejWizytBezPytania) {
            // A longer list is counted only now: most lists are short, and a count is one more pass over the
            // period's visits.
            int ile = 0;
            const WynikRaportu w = PoliczWizytyListy(zakres, warunek, p, ile);
            if (w != WynikRaportu::Gotowy)
                return w;
            if (ile > NajwiecejWizytBezPytania && !(potwierdz && potwierdz(ile)))
                return WynikRaportu::Przerwany;
        }
        if (lp % kWierszyNaKrok == 0 && !KrokPracy())
            return WynikRaportu::Przerwany;
        QDateTime data = q.DataCzas(cData);
        // The day forms people type, read as the cursor reads them.
        if (!data.isValid() && !q.Pusta(cData) && !q.JestLiczba(cData))
            data = TekstNaDataCzas(q.Tekst(cData));
        const qint64 k = KwotaWiersza(q, cKoszt);
        r += QStringLiteral("<tr>") + kKomorka + QString::number(++lp) + QStringLiteral("</td>") + kKomorka
             + TekstDniaListy(data) + QStringLiteral("</td>") + kKomorkaLewa
             + Html(q.Tekst(cNazwisko) + QLatin1Char(' ') + q.Tekst(cImie)) + QStringLiteral("</td>") + kKomorkaLewa
             + Html(q.Tekst(cGrupa)) + QStringLiteral("</td>") + kKomorkaLewa + Html(q.Tekst(cNazwa))
             + QStringLiteral("</td>") + kKomorka + KwotaWaluta(double(k)) + QStringLiteral("</td></tr>");
        koszt += k;
    }
    if (!q.Ok())
        return koniecOdczytu();
    if (koszt > 0)
        r += QStringLiteral("<tr><td colspan=\"5\" class=\"wiersz\" align=\"right\">Razem: </td>")
             + QStringLiteral("<td align=\"right\"  class=\"wiersz\"><b>") + KwotaWaluta(double(koszt))
             + QStringLiteral("</b></td></tr>");
    r += QStringLiteral("</table>");
    return WynikRaportu::Gotowy;
}

}  // namespace

QString WarunekWizyt(const ZakresRaportu& zakres, QVariantList& parametry, const QString& kolumnaDaty)
{
    QString c = QStringLiteral(" and ") + WarunekWizytWMocy(QStringLiteral("wizyty"));
    if (!zakres.Zbiorcze) {
        c += QStringLiteral(" and wizyty.idstanowisko = ?");
        parametry << zakres.IdStanowiska;
    }
    if (zakres.DataOd.isValid()) {
        c += QStringLiteral(" and ") + kolumnaDaty + QStringLiteral(" >= ?");
        parametry << DataNaIsoDzien(zakres.DataOd);
    }
    if (zakres.DataDo.isValid()) {
        c += QStringLiteral(" and ") + kolumnaDaty + QStringLiteral(" < ?");
        parametry << DataNaIsoDzien(zakres.DataDo.addDays(1));
    }
    return c;
}

GrupyRaportu WizytyWPlastrach(const ZakresRaportu& zakres, const QString& kolumny, const QString& wiersze,
                              const QString& grupowanie, const QString& wynik, const QString& warunek,
                              const QVariantList& parametry)
{
    GrupyRaportu g;
    g.Tabela = QStringLiteral("wizyty");
    g.Klucz = QStringLiteral("wizyty.IDWIZYTY");
    // A short period's visits found from the date's index first.
    if (!OkresWieloletni(zakres.DataOd, zakres.DataDo)) {
        g.Zakres = QStringLiteral("wizyty.datawizyty");
        g.Od = DataNaIsoDzien(zakres.DataOd);
        g.DoWylacznie = DataNaIsoDzien(zakres.DataDo.addDays(1));
    }
    g.Kolumny = kolumny;
    // The visits first (CROSS JOIN keeps that order): the patients' rows are looked up per visit of the slice,
    // never the slice's visits per patient; counts need no patient's row, only the patient's number on file,
    // and their columns are in the index of the visits' numbers.
    if (!grupowanie.isEmpty()) {
        g.Indeks = QStringLiteral("wizyty_numery");
        g.KartyPacjentow = true;
    }
    g.Czesc = grupowanie.isEmpty()
                  ? QStringLiteral("select ") + wiersze
                        + QStringLiteral(" from wizyty%2 cross join kartoteka where %1 and idkarty = idkartywizyty")
                        + warunek
                  : QStringLiteral("select ") + wiersze + QStringLiteral(" from wizyty%2 where %1 and ")
                        + PacjentWizytyNaKarcie(QStringLiteral("wizyty")) + warunek + grupowanie;
    g.Parametry = parametry;
    g.Wynik = wynik;
    return g;
}

QString TytulRaportu(RodzajRaportuWizyt rodzaj)
{
    switch (rodzaj) {
    case RodzajRaportuWizyt::Dzienny:
        return QStringLiteral("Dzienne zestawienie wizyt");
    case RodzajRaportuWizyt::Miesieczny:
        return QStringLiteral("Miesięczne zestawienie wizyt");
    case RodzajRaportuWizyt::Lista:
        break;
    }
    return QStringLiteral("Zestawienie wizyt pacjentów");
}

WynikRaportu TabelaRaportu(RodzajRaportuWizyt rodzaj, const ZakresRaportu& zakres, QString& tabela,
                           const std::function<bool(int liczba)>& potwierdz)
{
    tabela.clear();
    if (!MirDM)
        return WynikRaportu::Blad;
    QVariantList p;
    // Every report reads its visits by slices (WizytyWPlastrach), each slice's own bounds the index's range: the
    // period's are then only checked ("+").
    const QString warunek = WarunekWizyt(zakres, p, QStringLiteral("+wizyty.datawizyty"));
    QString r;
    WynikRaportu w = WynikRaportu::Blad;
    try {
        switch (rodzaj) {
        case RodzajRaportuWizyt::Dzienny:
            w = Dzienny(zakres, warunek, p, r);
            break;
        case RodzajRaportuWizyt::Miesieczny:
            w = Miesieczny(zakres, warunek, p, r);
            break;
        case RodzajRaportuWizyt::Lista:
            w = Lista(zakres, warunek, p, r, potwierdz);
            break;
        }
    } catch (const std::exception&) {
        w = WynikRaportu::Blad;
    }
    MirDM->ADOQuery.Close();
    if (w == WynikRaportu::Gotowy)
        tabela = r;
    return w;
}

QString TekstOkresu(const ZakresRaportu& zakres, const QString& nazwaStanowiska)
{
    QString p = QStringLiteral("Zakres dat: ");
    if (zakres.DataOd.isValid() && zakres.DataDo.isValid())
        p += DzienTekst(zakres.DataOd) + QStringLiteral("  - ") + DzienTekst(zakres.DataDo);
    else if (zakres.DataOd.isValid())
        p += QStringLiteral("od ") + DzienTekst(zakres.DataOd);
    else if (zakres.DataDo.isValid())
        p += QStringLiteral("do ") + DzienTekst(zakres.DataDo);
    else
        p += QStringLiteral("Brak");
    if (!zakres.Zbiorcze)
        p += QStringLiteral("<BR>Stanowisko: ") + Html(nazwaStanowiska);
    return p;
}

QStringList WzorStronyRaportu()
{
    return {QStringLiteral("<HTML>"),
            QStringLiteral("<HEAD>"),
            QStringLiteral("<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=windows-1250\">"),
            QStringLiteral("<meta http-equiv=\"Pragma\" content=\"NoCache\">"),
            QStringLiteral("<meta http-equiv=\"Expires\" content=\"0\"> "),
            QString(),
            QStringLiteral("<style type=\"text/css\">"),
            QStringLiteral("<!--"),
            QString(),
            QStringLiteral("H1 {font-family: helvetica,Veradan; font-size: 12pt; color: black}"),
            QStringLiteral("H2 {font-family:tahoma;font-size:11pt;color:black;font-weight: bold;}"),
            QStringLiteral("BODY {font-family:tahoma;font-size:10pt;color:black}"),
            QStringLiteral(".wiersz {font-family:tahoma;font-size:8pt;color:black;border:solid 1px gray;padding:3}"),
            QStringLiteral("-->"),
            QStringLiteral("</style>"),
            QStringLiteral("<BODY >")};
}

QString StronaRaportu(const QString& naglowekHtml, int pozycjaNaglowka, const QString& tytul, const QString& okres,
                      const QString& tabela, const QString& stopka)
{
    QString h;
    switch (pozycjaNaglowka) {
    case 0:
        h = naglowekHtml;
        break;
    case 1:
        h = QStringLiteral("<center>") + naglowekHtml + QStringLiteral("</center>");
        break;
    case 2:
        h = QStringLiteral("<div align=\"right\">") + naglowekHtml + QStringLiteral("</div>");
        break;
    default:
        break;
    }
    QString tekst = h + QStringLiteral("<HR size=\"1\"><H1>") + tytul + QStringLiteral("</H1>") + okres + tabela
                    + QStringLiteral("<HR size=1>");
    if (!stopka.isEmpty())
        tekst += QStringLiteral("<span style=\"font-family:Tahoma;font-size:8pt;\">") + TekstNaHTML(stopka)
                 + QStringLiteral("</span><BR>");
    tekst += QStringLiteral("</body></html>");
    QStringList linie = WzorStronyRaportu();
    linie << tekst;
    return linie.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool ZapiszStroneRaportu(const QString& plik, const QString& strona, QString* blad)
{
    return ZapiszPlikCaly(plik, NaCp1250(OdwolaniaPozaCp1250(strona)), blad);
}

}  // namespace mir::statystyki
