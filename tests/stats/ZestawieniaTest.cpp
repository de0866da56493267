// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The reservations report and the rules it shares with the visits report, over a small database: the
// period and pattern rules as tables, the report exported to PDF and read back by pdftotext.
#include "data/db/OdczytCzesciami.h"
#include "data/db/PrzegladZapytania.h"
#include "data/widgets/OknoPracy.h"
#include "BazaRaportow.h"

#include "common/KopiaTabel.h"
#include "common/LimitCzasu.h"
#include "common/PodgladDoPdf.h"
#include "common/ZrzutDokumentu.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFrame>
#include <QtGui/QTextTable>

#include "print/TabelaRaportu.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "shell/ui/PrzygotowanieBazy.h"
#include "stats/EksportyCSV.h"
#include "stats/LinieCSV.h"
#include "stats/ZestawieniaKit.h"

#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace raporty_test {
namespace {

using namespace mir::statystyki;

TEST(ZestawieniaZasady, OkresIGranice)
{
    struct Przypadek {
        QDate od, do_;
        bool wizyty;
        const char* oczekiwaneOd;
        const char* oczekiwaneDo;
    };
    const Przypadek przypadki[] = {
        {QDate(2024, 5, 1), QDate(2024, 5, 5), false, "2024-05-01", "2024-05-06"},
        {QDate(2024, 5, 1), QDate(2024, 5, 5), true, "2024-05-01", "2024-05-06"},
        {QDate(), QDate(), false, "1899-12-30", "2100-12-31"},
        {QDate(), QDate(), true, "1899-12-30", "2101-01-01"},
        // Day number 9 is no bound; 10 is.
        {QDate(), QDate(1900, 1, 8), false, "1899-12-30", "2100-12-31"},
        {QDate(), QDate(1900, 1, 9), false, "1899-12-30", "1900-01-10"},
    };
    for (const Przypadek& p : przypadki) {
        ZadanieZestawienia z;
        z.Od = p.od;
        z.Do = p.do_;
        const Okres o = OkresZadania(z, p.wizyty);
        EXPECT_EQ(o.Od.toStdString(), std::string(p.oczekiwaneOd) + " 00:00:00");
        EXPECT_EQ(o.DoWylacznie.toStdString(), std::string(p.oczekiwaneDo) + " 00:00:00");
    }
    EXPECT_EQ(NumerDnia(QDate()), 0);
    EXPECT_FALSE(DataWNaglowku(QDate(1900, 1, 9)));  // 10: a bound but not a heading
    EXPECT_TRUE(DataJakoGranica(QDate(1900, 1, 9)));
    EXPECT_TRUE(DataWNaglowku(QDate(1900, 1, 10)));
}

TEST(ZestawieniaZasady, TekstZakresuDat)
{
    const QDate a(2024, 3, 1), b(2024, 5, 5);
    EXPECT_EQ(TekstZakresuDat(a, b), QStringLiteral("1 mar 2024 - 5 maj 2024"));
    EXPECT_EQ(TekstZakresuDat(a, QDate()), QStringLiteral("od 1 mar 2024"));
    EXPECT_EQ(TekstZakresuDat(QDate(), b), QStringLiteral("do 5 maj 2024"));
    EXPECT_EQ(TekstZakresuDat(QDate(), QDate()), QStringLiteral("Brak"));
}

class Zestawienia : public BazaRaportow {
protected:
    void SetUp() override
    {
        BazaRaportow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Lekarskie({1, 2, 3});
        DrukujDoPdf(QStringLiteral("zestawienie.pdf"));
        ::FormCreateWydruk().ZrodloNaglowka = [] { return QStringLiteral("Gabinet lekarski"); };

        const int a = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Kowalska")},
                               {QStringLiteral("IMIE"), QStringLiteral("Anna")},
                               {QStringLiteral("PESEL"), QStringLiteral("90010112345")},
                               {QStringLiteral("KARTA"), QStringLiteral("K-7")}});
        Rezerwacja(a, QStringLiteral("2024-05-01 10:00:00"), 1, 100, 4, QStringLiteral("Porada\nUSG"));
        Rezerwacja(a, QStringLiteral("2024-05-05 23:30:00"), 1, 50, 1, QStringLiteral("Kontrola"));
        Rezerwacja(a, QStringLiteral("2024-05-06 00:00:00"), 1, 7000, 4, QStringLiteral("Poza okresem"));
        Rezerwacja(-1, QStringLiteral("2024-05-02 09:00:00"), 2, 30, 4, QStringLiteral("Szczepienie"),
                   QStringLiteral("Bez Karty Jan"));
        Rezerwacja(a, QStringLiteral("2024-04-10 09:00:00"), 1, 20, 4, QStringLiteral("Kontrola"));
    }
    void Rezerwacja(int pacjent, const QString& kiedy, int stanowisko, int cena, int status, const QString& usluga,
                    const QString& tekst = QStringLiteral("Kowalska Anna"))
    {
        E(QStringLiteral("insert into Schedules (KEYFIELD, ID_PACJENTA, STARTTIME, ID_STANOWISKA, Cena, STATUS, NOTES, "
                         "SUBJECT) values (?,?,?,?,?,?,?,?)"),
          {QStringLiteral("k%1").arg(++klucz), pacjent, kiedy, stanowisko, cena, status, usluga, tekst});
    }
    QStringList Raport(const ZadanieZestawienia& z)
    {
        QFile::remove(podglad.plik);
        PrzygotujZestawienieRezerwacji(::FormCreateWydruk(), z);
        ::FormCreateWydruk().PodgladWydruku(false, QString(), -1, true, false);
        return wspolne::LiniePdf(podglad.plik);
    }
    static ZadanieZestawienia Maj()
    {
        ZadanieZestawienia z;
        z.Tytul = QStringLiteral("Zestawienie rezerwacji");
        z.Od = QDate(2024, 5, 1);
        z.Do = QDate(2024, 5, 5);
        return z;
    }
    static QString Tekst(const QStringList& l) { return l.join(QLatin1Char('\n')); }
    /// The printed table of the built document: its header line (columns and widths) and the cells of its
    /// row `wiersz`, each as its paragraphs joined by " | ".
    static QStringList Kolumny(int wiersz)
    {
        const auto tabele = mir::druk::TabeleRaportu(::FormCreateWydruk().RichViewEdit1);
        if (tabele.empty())
            return {};
        const mir::druk::TabelaRaportu* t = tabele.front();
        QStringList w = {wspolne::ZrzutTabeli(t).value(0)};
        for (int k = 0; k < t->columns(); ++k) {
            QStringList akapity;
            // The cell's own first paragraph stays empty when the text starts one of its own style.
            const auto c = t->KomorkaW(wiersz, k);
            for (const auto& a : c.akapity)
                if (!(akapity.isEmpty() && a.tekst.isEmpty()))
                    akapity << a.tekst;
            w << akapity.join(QStringLiteral(" | "));
        }
        return w;
    }
    void AdresIKontakt()
    {
        E(QStringLiteral("update kartoteka set KODPOCZTOWY = '00-950', ADRES = 'Warszawa', ULICA = 'Polna', "
                         "ULICANUMER = '5', TELEFON = '601 200 300', EMAIL = 'anna@example.org' where NAZWISKO = 'Kowalska'"));
    }

    int klucz = 0;
};

TEST_F(Zestawienia, ListaRezerwacjiWUkladach)
{
    struct Przypadek {
        int uklad;
        const char* naglowek;
        const char* wiersz;
        const char* razem;  // empty: no total row
    };
    const Przypadek przypadki[] = {
        {0, "LP Data Nazwisko i imię Nazwa usługi Kwota", "2 02-05-2024 09:00 Bez Karty Jan Szczepienie 30", "Razem 180"},
        {3, "LP Data PESEL Nazwisko i imię Nazwa usługi Kwota", "1 01-05-2024 10:00 90010112345 Kowalska Anna Porada 100",
         "Razem 180"},
        {6, "LP Data Godz. PESEL Nazwisko i imię Nazwa usługi Wykonał", "3 05-05-2024 23:30 90010112345 Kowalska Anna Kontrola dr Lekarz 1",
         ""},
    };
    for (const Przypadek& p : przypadki) {
        ZadanieZestawienia z = Maj();
        z.Uklad = p.uklad;
        const QStringList l = Raport(z);
        const QString t = Tekst(l);
        EXPECT_TRUE(l.contains(QStringLiteral("Zestawienie rezerwacji"))) << t.toStdString();
        EXPECT_TRUE(l.contains(QStringLiteral("Zakres dat: 1 maj 2024 - 5 maj 2024"))) << t.toStdString();
        EXPECT_TRUE(l.contains(QString::fromUtf8(p.naglowek))) << p.uklad << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromUtf8(p.wiersz))) << p.uklad << t.toStdString();
        if (*p.razem)
            EXPECT_TRUE(l.contains(QString::fromUtf8(p.razem))) << p.uklad << t.toStdString();
        else
            EXPECT_FALSE(t.contains(QStringLiteral("Razem"))) << t.toStdString();
        // 23:30 on the end day is in, midnight after it and April are not.
        EXPECT_TRUE(t.contains(QStringLiteral("05-05-2024"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("06-05-2024"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("Poza okresem"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("10-04-2024"))) << t.toStdString();
        // Read a row a part: the same pages.
        const int bylo = mir::OdczytCzesciami::UstawWierszeCzesci(1);
        EXPECT_EQ(Raport(z), l) << p.uklad << " in parts";
        mir::OdczytCzesciami::UstawWierszeCzesci(bylo);
    }
}

TEST_F(Zestawienia, KolumnySzerokosciIWierszePodNazwiskiemUkladow)
{
    AdresIKontakt();
    // The first row: Kowalska's "Porada\nUSG" at 10:00 on station 1, all stations (the doctor under the
    // service), the card number and the referring unit asked for.
    struct Przypadek {
        int uklad;
        std::vector<const char*> kolumny;  // the header line, then each cell of the row
    };
    const Przypadek przypadki[] = {
        {0, {"tabela 5×5 szer 25 100 220 210 55", "1", "01-05-2024 10:00", "Kowalska Anna | Nr karty: K-7 | Jed. kier.: ",
             "Porada | USG | dr Lekarz 1", "100"}},
        {1, {"tabela 5×5 szer 25 100 220 210 55", "1", "01-05-2024 10:00",
             "Kowalska Anna | 00-950 Warszawa, Polna 5 | Nr karty: K-7 | Jed. kier.: ", "Porada | USG | dr Lekarz 1", "100"}},
        {2, {"tabela 5×5 szer 25 100 220 210 55", "1", "01-05-2024 10:00",
             "Kowalska Anna | Nr karty: K-7 | Jed. kier.:  | tel: 601 200 300 e-mail: anna@example.org",
             "Porada | USG | dr Lekarz 1", "100"}},
        {3, {"tabela 5×6 szer 25 100 73 220 160 55", "1", "01-05-2024 10:00", "90010112345",
             "Kowalska Anna | Nr karty: K-7 | Jed. kier.: ", "Porada | USG | dr Lekarz 1", "100"}},
        {4, {"tabela 5×6 szer 25 100 73 220 160 55", "1", "01-05-2024 10:00", "90010112345",
             "Kowalska Anna | 00-950 Warszawa, Polna 5 | Nr karty: K-7 | Jed. kier.: ", "Porada | USG | dr Lekarz 1", "100"}},
        {5, {"tabela 5×6 szer 25 100 73 220 160 55", "1", "01-05-2024 10:00", "90010112345",
             "Kowalska Anna | Nr karty: K-7 | Jed. kier.:  | tel: 601 200 300 e-mail: anna@example.org",
             "Porada | USG | dr Lekarz 1", "100"}},
        // The day column is 70 wide: at 60 its last digit would wrap in this face.
        {6, {"tabela 4×7 szer 25 70 40 73 170 160 110", "1", "01-05-2024", "10:00", "90010112345",
             "Kowalska Anna | 00-950 Warszawa, Polna 5 | Nr karty: K-7 | Jed. kier.: ", "Porada | USG", "dr Lekarz 1"}},
    };
    for (const Przypadek& p : przypadki) {
        ZadanieZestawienia z = Maj();
        z.Uklad = p.uklad;
        z.NrKarty = z.JednostkaKierujaca = true;
        PrzygotujZestawienieRezerwacji(::FormCreateWydruk(), z);
        const QStringList k = Kolumny(1);
        QStringList oczekiwane;
        for (const char* c : p.kolumny)
            oczekiwane << QString::fromUtf8(c);
        EXPECT_EQ(k.join(QLatin1Char('\n')).toStdString(), oczekiwane.join(QLatin1Char('\n')).toStdString()) << p.uklad;
    }
}

TEST_F(Zestawienia, WierszePodNazwiskiemIWybory)
{
    struct Przypadek {
        int zakres, pacjent, uklad;
        bool opcje;
        std::vector<const char*> sa, brak;
        int kart;  // "Nr karty: " lines
    };
    const int a = int(S(QStringLiteral("select IDKARTY from kartoteka where NAZWISKO = 'Kowalska'")).toInt());
    const Przypadek przypadki[] = {
        // All stations: the doctor under the service; a reservation without a card keeps its own text alone.
        {kWszystkieStanowiska, -1, 1, true, {"Porada", "dr Lekarz 1", "Bez Karty Jan", "Jed. kier.:"}, {"Stanowisko: "}, 2},
        // One station: its name in the heading and no doctor under the service.
        {1, -1, 0, false, {"Stanowisko: Gabinet 1", "Razem 150"}, {"dr Lekarz", "Bez Karty Jan", "Nr karty"}, 0},
        // A chosen patient.
        {kWszystkieStanowiska, a, 0, true, {"Pacjent: Kowalska Anna", "Razem 150"}, {"Bez Karty Jan"}, 2},
    };
    for (const Przypadek& p : przypadki) {
        ZadanieZestawienia z = Maj();
        z.ZakresStanowisk = p.zakres;
        z.IdPacjenta = p.pacjent;
        z.Pacjent = QStringLiteral("Kowalska Anna");
        z.Uklad = p.uklad;
        z.NrKarty = z.JednostkaKierujaca = p.opcje;
        const QString t = Tekst(Raport(z));
        for (const char* w : p.sa)
            EXPECT_TRUE(t.contains(QString::fromUtf8(w))) << w << "\n" << t.toStdString();
        for (const char* w : p.brak)
            EXPECT_FALSE(t.contains(QString::fromUtf8(w))) << w << "\n" << t.toStdString();
        EXPECT_EQ(t.count(QStringLiteral("Nr karty: K-7")), p.kart) << t.toStdString();
    }
}

TEST_F(Zestawienia, GrupowaniaStatusIPacjent)
{
    struct Przypadek {
        int kod, status;
        QDate od;
        const char* wiersz;
        const char* razem;
    };
    const Przypadek przypadki[] = {
        {2, -1, QDate(2024, 5, 1), "1 Bez Karty Jan 1 30", "Razem 3 180"},
        {3, -1, QDate(2024, 5, 1), "1 Kontrola 1 50", "Razem 3 180"},
        {4, -1, QDate(2024, 5, 1), "2 02-maj-2024 1 30", "Razem 3 180"},
        {5, -1, QDate(), "1 kwiecień-2024 1 20", "Razem 4 200"},
        {5, 4, QDate(), "2 maj-2024 2 130", "Razem 3 150"},
    };
    for (const Przypadek& p : przypadki) {
        ZadanieZestawienia z = Maj();
        z.Od = p.od;
        z.KodGrupowania = p.kod;
        z.Status = p.status;
        const QStringList l = Raport(z);
        const QString t = Tekst(l);
        EXPECT_TRUE(l.contains(QStringLiteral("LP Nazwa pola Liczba wizyt Kwota"))) << p.kod << t.toStdString();
        EXPECT_TRUE(l.contains(QString::fromUtf8(p.wiersz))) << p.kod << t.toStdString();
        EXPECT_TRUE(l.contains(QString::fromUtf8(p.razem))) << p.kod << t.toStdString();
    }
}

TEST_F(Zestawienia, SekcjePoStanowiskachOdNowejStrony)
{
    ZadanieZestawienia z = Maj();
    z.ZakresStanowisk = kKazdeStanowisko;
    for (bool pomin : {false, true}) {
        z.PominPuste = pomin;
        const QStringList l = Raport(z);
        const QString t = Tekst(l);
        // The first page holds the first printed section; each further one starts a page.
        const QStringList strony = QString::fromUtf8(wspolne::UruchomProgram(
                                                         QStringLiteral("pdftotext"), {podglad.plik, QStringLiteral("-")}))
                                       .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        int zTrescia = 0;
        for (const QString& s : strony)
            zTrescia += s.trimmed().isEmpty() ? 0 : 1;
        EXPECT_EQ(zTrescia, pomin ? 2 : 3) << t.toStdString();
        EXPECT_TRUE(strony.value(0).contains(QStringLiteral("Stanowisko: Gabinet 1"))) << t.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("Stanowisko: Gabinet 3")), !pomin) << t.toStdString();
    }
}

TEST_F(Zestawienia, WartosciTylkoWiazane)
{
    mir::UtworzIndeksyProgramu(db());
    SledzBaze(true);
    const QStringList& sql = sledzone;
    ZadanieZestawienia z = Maj();
    z.Status = 4;
    z.IdPacjenta = 987654;
    z.ZakresStanowisk = 2;
    for (int kod : {1, 2, 3, 4, 5}) {
        z.KodGrupowania = kod;
        PrzygotujZestawienieRezerwacji(::FormCreateWydruk(), z);
    }
    SledzBaze(false);
    int raportow = 0;
    for (QString s : sql) {
        // A list and a count per group read their slices into the reading connection's table.
        const bool plaster = s.startsWith(QStringLiteral("insert into temp.grupy_raportu "));
        if (plaster)
            s.remove(0, int(std::strlen("insert into temp.grupy_raportu ")));
        // A slice's bound from the index of its numbers holds no value of the request.
        if (!s.startsWith(QStringLiteral("select")) || !s.contains(QStringLiteral("from Schedules"))
            || s.contains(QStringLiteral(" limit 1 offset ")))
            continue;
        ++raportow;
        for (const char* w : {"2024", "987654", "= 4", "= 2"})
            EXPECT_FALSE(s.contains(QString::fromLatin1(w))) << s.toStdString();
        const QString plan = Plan(s);
        // A slice reads the reservations by their own numbers, those of the chosen patient listed first from the
        // patients' index.
        EXPECT_TRUE(plaster) << s.toStdString();
        EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH TABLE Schedules USING INTEGER PRIMARY KEY (rowid")))
            << s.toStdString() << "\n" << plan.toStdString();
    }
    for (const QString& s : sql.filter(QStringLiteral("insert into temp.wiersze_raportu")))
        EXPECT_TRUE(Plan(s.mid(int(std::strlen("insert into temp.wiersze_raportu ")))).contains(QStringLiteral("(ID_PACJENTA>? AND ID_PACJENTA<?)")))
            << s.toStdString();
    // The list and each count one slice (the patient has no reservation).
    EXPECT_EQ(raportow, 1 + 4);
}


class ZestawieniaWizyt : public Zestawienia {
protected:
    void SetUp() override
    {
        Zestawienia::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        using P = std::vector<std::pair<QString, QVariant>>;
        const QString nazwa = QStringLiteral("nazwaWizyty"), icd = QStringLiteral("rozpoznanie"),
                      jed = QStringLiteral("JedKier");
        const int a = int(S(QStringLiteral("select IDKARTY from kartoteka where NAZWISKO = 'Kowalska'")).toInt());
        const int b = Osoba(QStringLiteral("Nowak"), QStringLiteral("Jan"), {}, QStringLiteral("80020254321"));
        const int v1 = Wizyta(a, QStringLiteral("2024-05-01 10:00:00"), 1, 100,
                              P{{nazwa, QStringLiteral("Porada")}, {icd, QStringLiteral("J01 Zapalenie")},
                                {jed, QStringLiteral("Poradnia A")}});
        // A time on the end day, a deleted station, a negative cost, no referring unit.
        Wizyta(b, QStringLiteral("2024-05-05 18:45:00"), 9, -20,
               P{{nazwa, QStringLiteral("Kontrola")}, {icd, QStringLiteral("A_B%C'D")}});
        const int v3 = Wizyta(a, QStringLiteral("2024-05-03 00:00:00"), 2, 50,
                              P{{nazwa, QStringLiteral("USG")}, {icd, QStringLiteral("AxB%C'D")}, {jed, QString()}});
        Wizyta(a, QStringLiteral("2024-05-06 00:00:00"), 1, 999, P{{nazwa, QStringLiteral("Poza okresem")}});
        Procedura(v1, a, 1, QStringLiteral("Iniekcja"), 10, 50, QStringLiteral("99.1"));
        Procedura(v1, a, 1, QStringLiteral("Opatrunek"), 5, 75, QStringLiteral("93.5"));
        Procedura(v1, a, 1000, QStringLiteral("Rozpoznanie X"), 70, 0, QStringLiteral("J01"));
        Procedura(v3, a, 1, QStringLiteral("Badanie"), 0, 150, QStringLiteral("88.7"));
        E(QStringLiteral("update wizyty set JedKier = '' where nazwaWizyty = 'USG'"));
    }
    void Procedura(int wizyta, int pacjent, int typ, const QString& nazwa, int zl, int gr, const QString& kod)
    {
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, nazwa_proc, cena_proc, "
                         "cena_proc_gr, kod_procedury) values (?,?,?,?,?,?,?)"),
          {pacjent, wizyta, typ, nazwa, zl, gr, kod});
    }
    QStringList RaportWizyt(const ZadanieZestawienia& z)
    {
        QFile::remove(podglad.plik);
        PrzygotujZestawienieWizyt(::FormCreateWydruk(), z);
        ::FormCreateWydruk().PodgladWydruku(false, QString(), -1, true, false);
        return wspolne::LiniePdf(podglad.plik);
    }
};

TEST_F(ZestawieniaWizyt, UkladyListyIFiltry)
{
    struct Przypadek {
        int uklad, kod;
        const char* icd;
        const char* naglowek;
        std::vector<const char*> sa, brak;
    };
    const Przypadek przypadki[] = {
        {0, 1, "", "LP Data Nazwa wizyty Cena", {"1 01-05-2024 Porada 100", "Kontrola 0", "Razem 150,00"}, {"Poza okresem", "PESEL"}},
        {3, 1, "", "LP Data PESEL Nazwisko i imię /adres/ Nazwa wizyty /ICD10/ Wykonał",
         {"Nowak Jan Kontrola -", "A_B%C'D"}, {"Razem", "Cena"}},
        {4, 1, "", "LP Data Nazwa procedury Cena", {"Iniekcja 10,50", "Badanie 1,50", "Razem 17,75"}, {"Rozpoznanie X", "Porada"}},
        {1, 1, "J0", "LP Data PESEL Nazwisko i imię Nazwa wizyty Cena Wykonał", {"Porada 100 dr Lekarz 1", "ICD-10: J0", "Razem 100,00"},
         {"Kontrola", "USG"}},
        {1, 1, "A_B%C'D", "LP Data PESEL Nazwisko i imię Nazwa wizyty Cena Wykonał", {"Kontrola 0 -", "Razem 0,00"}, {"USG", "Porada"}},
        {0, 5, "", "LP Nazwa pola Liczba wizyt Cena", {"1 2024-maj 3 130", "Razem 3 130,00"}, {}},
        {0, 6, "", "LP Nazwa pola Liczba wizyt Cena", {"1 2 30", "2 Poradnia A 1 100"}, {}},
        {0, 7, "", "LP Nazwa pola Liczba wizyt Cena", {"Kowalska Anna PESEL: 90010112345 2 150", "Nowak Jan PESEL: 80020254321 1 -20"},
         {}},
    };
    for (const Przypadek& p : przypadki) {
        ZadanieZestawienia z = Maj();
        z.Tytul = QStringLiteral("Zestawienie wizyt");
        z.Uklad = p.uklad;
        z.KodGrupowania = p.kod;
        z.Icd10 = QString::fromUtf8(p.icd);
        const QStringList l = RaportWizyt(z);
        const QString t = Tekst(l);
        EXPECT_TRUE(l.contains(QString::fromUtf8(p.naglowek))) << p.uklad << "/" << p.kod << "\n" << t.toStdString();
        if (p.kod == 1) {
            // A list read a row a part: every part's edge inside a visit's procedures, the same pages.
            const int bylo = mir::OdczytCzesciami::UstawWierszeCzesci(1);
            EXPECT_EQ(RaportWizyt(z), l) << p.uklad << " in parts";
            mir::OdczytCzesciami::UstawWierszeCzesci(bylo);
        }
        for (const char* w : p.sa)
            EXPECT_TRUE(t.contains(QString::fromUtf8(w))) << w << "\n" << t.toStdString();
        for (const char* w : p.brak)
            EXPECT_FALSE(t.contains(QString::fromUtf8(w))) << w << "\n" << t.toStdString();
    }
}

TEST_F(ZestawieniaWizyt, KolumnySzerokosciIWierszePodNazwiskiemUkladow)
{
    AdresIKontakt();
    E(QStringLiteral("update wizyty set eWUS_IDOPERACJI = 'EW-77' where nazwaWizyty = 'Porada'"));
    // The first row: Kowalska's "Porada" (or its first procedure) of 1 May at station 1.
    struct Przypadek {
        int uklad;
        bool ewus;
        std::vector<const char*> kolumny;  // the header line, then each cell of the row
    };
    const Przypadek przypadki[] = {
        {0, false, {"tabela 5×4 szer 25 70 450 60", "1", "01-05-2024", "Porada", "100"}},
        {1, false, {"tabela 5×7 szer 25 70 80 150 150 60 100", "1", "01-05-2024", "90010112345",
                    "Kowalska Anna | Nr karty: K-7 | Jed. Kier.: Poradnia A", "Porada", "100", "dr Lekarz 1"}},
        {1, true, {"tabela 5×7 szer 25 70 125 130 110 60 100", "1", "01-05-2024", "90010112345 | EW-77",
                   "Kowalska Anna | Nr karty: K-7 | Jed. Kier.: Poradnia A", "Porada", "100", "dr Lekarz 1"}},
        {2, false, {"tabela 5×7 szer 25 70 80 150 150 60 100", "1", "01-05-2024", "90010112345",
                    "Kowalska Anna | 00-950 Warszawa, Polna 5 | Nr karty: K-7 | Jed. Kier.: Poradnia A",
                    "Porada | J01 Zapalenie", "100", "dr Lekarz 1"}},
        {3, false, {"tabela 4×6 szer 25 70 80 150 210 100", "1", "01-05-2024", "90010112345",
                    "Kowalska Anna | 00-950 Warszawa, Polna 5 | Nr karty: K-7 | Jed. Kier.: Poradnia A",
                    "Porada | J01 Zapalenie", "dr Lekarz 1"}},
        {4, false, {"tabela 5×4 szer 25 70 450 60", "1", "01-05-2024", "Iniekcja", "10,50"}},
        {5, true, {"tabela 5×7 szer 25 70 125 130 110 60 100", "1", "01-05-2024", "90010112345 | EW-77",
                   "Kowalska Anna | Nr karty: K-7 | Jed. Kier.: Poradnia A", "Iniekcja", "10,50", "dr Lekarz 1"}},
        {6, false, {"tabela 5×7 szer 25 70 80 150 150 60 100", "1", "01-05-2024", "90010112345",
                    "Kowalska Anna | 00-950 Warszawa, Polna 5 | Nr karty: K-7 | Jed. Kier.: Poradnia A",
                    "Iniekcja | 99.1", "10,50", "dr Lekarz 1"}},
        {7, false, {"tabela 4×6 szer 25 70 80 150 210 100", "1", "01-05-2024", "90010112345",
                    "Kowalska Anna | 00-950 Warszawa, Polna 5 | Nr karty: K-7 | Jed. Kier.: Poradnia A",
                    "Iniekcja | 99.1", "dr Lekarz 1"}},
    };
    for (const Przypadek& p : przypadki) {
        ZadanieZestawienia z = Maj();
        z.Uklad = p.uklad;
        z.Ewus = p.ewus;
        z.NrKarty = z.JednostkaKierujaca = true;
        PrzygotujZestawienieWizyt(::FormCreateWydruk(), z);
        const QStringList k = Kolumny(1);
        QStringList oczekiwane;
        for (const char* c : p.kolumny)
            oczekiwane << QString::fromUtf8(c);
        EXPECT_EQ(k.join(QLatin1Char('\n')).toStdString(), oczekiwane.join(QLatin1Char('\n')).toStdString()) << p.uklad;
    }
}

TEST_F(ZestawieniaWizyt, GrupowaniaPoPacjencieNazwieIDniu)
{
    struct Przypadek {
        int kod;
        std::vector<const char*> wiersze;
    };
    const Przypadek przypadki[] = {
        // A negative cost is summed as stored; the total adds what the table prints.
        {2, {"1 Kowalska Anna 2 150", "2 Nowak Jan 1 -20", "Razem 3 130,00"}},
        {3, {"1 Kontrola 1 -20", "2 Porada 1 100", "3 USG 1 50", "Razem 3 130,00"}},
        // The end day's visit at 18:45 is in; the day after is not.
        {4, {"1 01-maj-2024 1 100", "2 03-maj-2024 1 50", "3 05-maj-2024 1 -20", "Razem 3 130,00"}},
    };
    for (const Przypadek& p : przypadki) {
        ZadanieZestawienia z = Maj();
        z.Tytul = QStringLiteral("Zestawienie wizyt");
        z.KodGrupowania = p.kod;
        const QStringList l = RaportWizyt(z);
        const QString t = Tekst(l);
        for (const char* w : p.wiersze)
            EXPECT_TRUE(l.contains(QString::fromUtf8(w))) << p.kod << ": " << w << "\n" << t.toStdString();
        EXPECT_TRUE(l.contains(QStringLiteral("LP Nazwa pola Liczba wizyt Cena"))) << t.toStdString();
    }
}

TEST_F(ZestawieniaWizyt, SekcjePoJednostkachBezZapisu)
{
    const QVariant puste = S(QStringLiteral("select count(*) from wizyty where JedKier is null"));
    ZadanieZestawienia z = Maj();
    z.Tytul = QStringLiteral("Zestawienie wizyt");
    z.Uklad = 1;
    z.ZakresStanowisk = kKazdaJednostka;
    z.PominPuste = true;
    const QStringList l = RaportWizyt(z);
    const QString t = Tekst(l);
    // The missing and the empty unit are one section; the unit of the visit after the period has none.
    EXPECT_EQ(t.count(QStringLiteral("Jednostka kierująca: ")), 2) << t.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Jednostka kierująca: Brak"))) << t.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Jednostka kierująca: Poradnia A"))) << t.toStdString();
    EXPECT_EQ(S(QStringLiteral("select count(*) from wizyty where JedKier is null")), puste);
    const QStringList strony = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdftotext"), {podglad.plik, QStringLiteral("-")}))
                                   .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    EXPECT_TRUE(strony.value(0).contains(QStringLiteral("Brak"))) << t.toStdString();
    EXPECT_TRUE(strony.value(1).contains(QStringLiteral("Poradnia A"))) << t.toStdString();
}

TEST_F(ZestawieniaWizyt, WartosciTylkoWiazaneIIndeksy)
{
    mir::UtworzIndeksyProgramu(db());
    SledzBaze(true);
    const QStringList& sql = sledzone;
    ZadanieZestawienia z = Maj();
    z.Icd10 = QStringLiteral("J0'1");
    z.ZakresStanowisk = kKazdaJednostka;
    for (int uklad : {1, 5}) {
        z.Uklad = uklad;
        PrzygotujZestawienieWizyt(::FormCreateWydruk(), z);
    }
    z.ZakresStanowisk = 2;
    z.IdPacjenta = 987654;
    for (int kod : {2, 3, 4, 5, 6, 7}) {
        z.KodGrupowania = kod;
        PrzygotujZestawienieWizyt(::FormCreateWydruk(), z);
    }
    // The period alone, as the counts over a whole database are asked for.
    ZadanieZestawienia calosc = Maj();
    for (int kod : {2, 3, 4, 5, 6, 7}) {
        calosc.KodGrupowania = kod;
        PrzygotujZestawienieWizyt(::FormCreateWydruk(), calosc);
    }
    SledzBaze(false);
    int raportow = 0;
    for (QString s : sql) {
        // A count per group reads its slices into the reading connection's table of groups.
        if (s.startsWith(QStringLiteral("insert into temp.grupy_raportu ")))
            s.remove(0, int(std::strlen("insert into temp.grupy_raportu ")));
        if (!s.startsWith(QStringLiteral("select")) || !s.contains(QStringLiteral("WIZYTY.DATAWIZYTY >= ?"))
            || s.contains(QStringLiteral("distinct")))
            continue;
        ++raportow;
        for (const char* w : {"2024", "987654", "J0", "Poradnia", "= 2"})
            EXPECT_FALSE(s.contains(QString::fromLatin1(w))) << s.toStdString();
        const QString plan = Plan(s);
        // No table is read whole: the lists' visits by their date, the counts' by their own numbers, the rest by
        // key.
        EXPECT_FALSE(plan.contains(QStringLiteral("SCAN TABLE"))) << s.toStdString() << "\n" << plan.toStdString();
        if (s.contains(QStringLiteral("count(*)")))
            EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH TABLE WIZYTY USING COVERING INDEX wizyty_numery (IDWIZYTY"))
                        || (s.contains(QStringLiteral("LIKE"))
                            && plan.contains(QStringLiteral("SEARCH TABLE WIZYTY USING INDEX wizyty_numery (IDWIZYTY"))))
                << s.toStdString() << "\n" << plan.toStdString();
    }
    // The short period's visits (and the patient's) listed from their index: for the two sections of the
    // procedures list and of the visits list, and for each count.
    const QStringList listy = sql.filter(QStringLiteral("insert into temp.wiersze_raportu"));
    EXPECT_EQ(listy.size(), 2 * 2 + 12);
    for (const QString& s : listy) {
        const QString plan = Plan(s.mid(int(std::strlen("insert into temp.wiersze_raportu "))));
        EXPECT_TRUE(plan.contains(QStringLiteral("(IDKARTYWIZYTY>? AND IDKARTYWIZYTY<?)"))
                    || plan.contains(QStringLiteral("(DATAWIZYTY>? AND DATAWIZYTY<?)")))
            << s.toStdString() << "\n" << plan.toStdString();
    }
    // The procedures list and the visits list (a section one slice of the visits' numbers); the counts one slice
    // each (the patient's, without visits, and the period's four visits).
    EXPECT_EQ(raportow, 2 * 1 + 2 * 1 + 6 * 2);
}

TEST_F(ZestawieniaWizyt, GrupyCzytaneJednymPrzebiegiemZapytania)
{
    // More groups than the cursor's first page: paging would run the grouping again for every page.
    const int a = int(S(QStringLiteral("select IDKARTY from kartoteka where NAZWISKO = 'Kowalska'")).toInt());
    for (int d = 0; d < 150; ++d)
        Wizyta(a, QDate(2023, 1, 1).addDays(d).toString(QStringLiteral("yyyy-MM-dd 10:00:00")), 1, 10);
    SledzBaze(true);
    ZadanieZestawienia z;
    z.Tytul = QStringLiteral("Zestawienie wizyt");
    z.KodGrupowania = 4;
    PrzygotujZestawienieWizyt(::FormCreateWydruk(), z);
    SledzBaze(false);
    EXPECT_EQ(sledzone.filter(QStringLiteral("count(*)")).size(), 1) << sledzone.join('\n').toStdString();
    const QStringList k = Kolumny(155);  // 150 days, the four of May 2024, then the total
    EXPECT_EQ(k.value(2), QStringLiteral("Razem")) << k.join('\n').toStdString();
    EXPECT_EQ(k.value(3), QStringLiteral("154")) << k.join('\n').toStdString();
}

TEST_F(ZestawieniaWizyt, SekcjePoStanowiskach)
{
    ZadanieZestawienia z = Maj();
    z.Tytul = QStringLiteral("Zestawienie wizyt");
    z.Uklad = 1;
    z.ZakresStanowisk = kKazdeStanowisko;
    for (bool pomin : {false, true}) {
        z.PominPuste = pomin;
        const QString t = Tekst(RaportWizyt(z));
        EXPECT_EQ(t.count(QStringLiteral("Stanowisko: ")), pomin ? 2 : 3) << t.toStdString();
        // A deleted station has no section of its own.
        EXPECT_FALSE(t.contains(QStringLiteral("Kontrola"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Razem 100,00")) && t.contains(QStringLiteral("Razem 50,00"))) << t.toStdString();
    }
}

// Per day and per month the visits are counted per stored date first, then per day or month: the counts
// and sums are those of the day or month of every visit, counted here by SQLite itself, for any period and
// station, and the visits are read from the report index in its order.
TEST_F(ZestawieniaWizyt, DniIMiesiaceLiczonePoDatach)
{
    mir::UtworzIndeksyProgramu(db());
    using P = std::vector<std::pair<QString, QVariant>>;
    const int a = int(S(QStringLiteral("select IDKARTY from kartoteka where NAZWISKO = 'Kowalska'")).toInt());
    // Two visits at one moment, a visit at midnight, another month, a cost missing, a patient no longer on file.
    Wizyta(a, QStringLiteral("2024-05-02 08:00:00"), 1, 30, P{});
    Wizyta(a, QStringLiteral("2024-05-02 08:00:00"), 2, {}, P{});
    Wizyta(a, QStringLiteral("2024-05-03 00:00:00"), 1, 5, P{});
    Wizyta(a, QStringLiteral("2024-04-30 23:59:00"), 1, 7, P{});
    Wizyta(987654, QStringLiteral("2024-05-02 09:00:00"), 1, 70, P{});
    const auto wynik = [this](const QString& sql, const QVariantList& p) {
        QList<QStringList> w;
        mir::TADOQuery q(&db());
        q.SetSQL(sql);
        q.SetParams(p);
        q.Open();
        for (; !q.Eof(); q.Next())
            w << QStringList{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString()};
        return w;
    };
    for (const int kod : {4, 5})
        for (const int stanowiska : {kWszystkieStanowiska, 1}) {
            ZadanieZestawienia z = Maj();
            z.Tytul = QStringLiteral("Zestawienie wizyt");
            z.KodGrupowania = kod;
            z.ZakresStanowisk = stanowiska;
            for (const QDate& od : {QDate(2024, 4, 1), QDate(2010, 1, 1), QDate()}) {
                z.Od = od;
                z.Do = od.isValid() ? QDate(2024, 5, 31) : QDate();
                PrzygotujZestawienieWizyt(::FormCreateWydruk(), z);
                const QList<QStringList> komorki = wspolne::KomorkiRaportu(::FormCreateWydruk().RichViewEdit1);
                // The same groups counted by SQLite over the visits themselves.
                QVariantList p;
                const QString w = WarunekWizyt(z, OkresZadania(z, true),
                                               stanowiska >= 0 ? std::optional<int>(stanowiska) : std::nullopt, nullptr, p);
                const QString g = WyrazenieGrupowania(kod, true);
                const auto wiersze = wynik(QStringLiteral("select ") + g
                                                 + QStringLiteral(", count(*), coalesce(sum(KOSZT), 0) from WIZYTY join "
                                                                  "KARTOTEKA on KARTOTEKA.IDKARTY = WIZYTY.IDKARTYWIZYTY where ")
                                                 + w + QStringLiteral(" group by ") + g + QStringLiteral(" order by 1"),
                                             p);
                ASSERT_EQ(komorki.size(), wiersze.size() + 2) << kod << " " << stanowiska;
                for (int i = 0; i < wiersze.size(); ++i) {
                    EXPECT_EQ(komorki[i + 1].value(1), TekstKluczaDaty(wiersze[i].value(0), kod, true));
                    EXPECT_EQ(komorki[i + 1].value(2), wiersze[i].value(1));
                    EXPECT_EQ(komorki[i + 1].value(3), wiersze[i].value(2));
                }
            }
        }
}

// Counts over many years read the visits in the order of the group's index rather than by date: the same
// groups, counts, sums and texts as a short period gives, with letter case, ties of names, missing names
// and units, a unit differing only in case, a cost missing and a patient no longer on file.
TEST_F(ZestawieniaWizyt, GrupyWieloletnieJakZKrotkiegoOkresu)
{
    mir::UtworzIndeksyProgramu(db());
    using P = std::vector<std::pair<QString, QVariant>>;
    const QString nazwa = QStringLiteral("nazwaWizyty"), jed = QStringLiteral("JedKier");
    const int a = int(S(QStringLiteral("select IDKARTY from kartoteka where NAZWISKO = 'Kowalska'")).toInt());
    const int b = int(S(QStringLiteral("select IDKARTY from kartoteka where NAZWISKO = 'Nowak'")).toInt());
    const int drugiNowak = Osoba(QStringLiteral("Nowak"), QStringLiteral("Jan"), {}, QStringLiteral("75010112345"));
    Wizyta(a, QStringLiteral("2024-05-02 08:00:00"), 1, 30, P{{nazwa, QStringLiteral("usg")}, {jed, QStringLiteral("poradnia a")}});
    Wizyta(b, QStringLiteral("2024-05-04 08:00:00"), 2, {}, P{{jed, QStringLiteral("Poradnia A")}});
    Wizyta(drugiNowak, QStringLiteral("2024-05-04 09:00:00"), 1, 40, P{{nazwa, QStringLiteral("Kontrola")}});
    Wizyta(987654, QStringLiteral("2024-05-02 09:00:00"), 1, 70, P{{nazwa, QStringLiteral("Porada")}, {jed, QStringLiteral("Poradnia A")}});

    // The tables of every section, in order.
    const auto tabele = [this](const ZadanieZestawienia& z) {
        PrzygotujZestawienieWizyt(::FormCreateWydruk(), z);
        QStringList w;
        for (const mir::druk::TabelaRaportu* t : mir::druk::TabeleRaportu(::FormCreateWydruk().RichViewEdit1))
            w << wspolne::ZrzutTabeli(t);
        return w;
    };
    struct Przypadek {
        int kod, stanowiska;
        std::vector<const char*> wiersze;  // cells of the long period's table, in order; empty: not checked
    };
    const Przypadek przypadki[] = {
        {2, kWszystkieStanowiska, {"Kowalska Anna", "4", "1179", "Nowak Jan", "2", "-20", "Nowak Jan", "1", "40"}},
        {7, kWszystkieStanowiska, {}},
        // "USG" and "usg" are one name (the column's letter case is ignored); a visit without a name is a group.
        {3, kWszystkieStanowiska, {"", "1", "0", "Kontrola", "2", "20", "Porada", "1", "100", "Poza okresem", "1", "999"}},
        // A unit's exact text: "poradnia a" apart from "Poradnia A"; missing and empty units one group.
        {6, kWszystkieStanowiska, {"", "4", "1069", "Poradnia A", "2", "100", "poradnia a", "1", "30"}},
        {3, 1, {}},
        {6, 2, {}},
        {2, kKazdeStanowisko, {}},
        {3, kKazdeStanowisko, {}},
        {6, kKazdeStanowisko, {}},
    };
    for (const Przypadek& p : przypadki) {
        ZadanieZestawienia krotki = Maj();
        krotki.Tytul = QStringLiteral("Zestawienie wizyt");
        krotki.KodGrupowania = p.kod;
        krotki.ZakresStanowisk = p.stanowiska;
        krotki.Do = QDate(2024, 5, 31);
        ZadanieZestawienia dlugi = krotki, bezDat = krotki;
        dlugi.Od = QDate(2010, 1, 1);
        bezDat.Od = bezDat.Do = QDate();
        ASSERT_FALSE(OkresWieloletni(krotki));
        ASSERT_TRUE(OkresWieloletni(dlugi) && OkresWieloletni(bezDat));
        const QStringList oczekiwane = tabele(krotki);
        ASSERT_FALSE(oczekiwane.isEmpty());
        Sledzac([&] { EXPECT_EQ(tabele(dlugi), oczekiwane) << p.kod << " " << p.stanowiska; });
        // Each slice reads its visits through the range of their own numbers alone (the period's bounds only
        // checked): a slice's statement never reads the visits of the whole period.
        const QStringList sql = sledzone.filter(QStringLiteral("count(*)"));
        EXPECT_FALSE(sql.isEmpty());
        for (QString s : sql) {
            ASSERT_TRUE(s.startsWith(QStringLiteral("insert into temp.grupy_raportu "))) << s.toStdString();
            s.remove(0, int(std::strlen("insert into temp.grupy_raportu ")));
            const QString plan = Plan(s);
            EXPECT_TRUE(plan.contains(QRegularExpression(QStringLiteral(
                "SEARCH TABLE WIZYTY USING COVERING INDEX wizyty_numery \\(IDWIZYTY(>=\\?|>\\?)( AND IDWIZYTY<\\?)?\\)\n"))))
                << s.toStdString() << "\n" << plan.toStdString();
            EXPECT_FALSE(plan.contains(QStringLiteral("SCAN TABLE WIZYTY"))) << s.toStdString() << "\n" << plan.toStdString();
            // Counted per patient, a slice reads no patient's row: their names are attached once, after.
            if (p.kod == 2 || p.kod == 7)
                EXPECT_FALSE(plan.contains(QStringLiteral("KARTOTEKA"))) << s.toStdString() << "\n" << plan.toStdString();
        }
        // The names are attached by the patients' own numbers, each patient's row found by its number.
        const QStringList nazwy = sledzone.filter(QStringLiteral("insert into temp.dolaczone_raportu "));
        EXPECT_EQ(nazwy.isEmpty(), p.kod != 2 && p.kod != 7) << p.kod;
        for (QString s : nazwy) {
            s.remove(0, int(std::strlen("insert into temp.dolaczone_raportu ")));
            const QString plan = Plan(s);
            EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH TABLE KARTOTEKA USING INTEGER PRIMARY KEY (rowid=?)")))
                << s.toStdString() << "\n" << plan.toStdString();
            EXPECT_FALSE(plan.contains(QStringLiteral("SCAN TABLE KARTOTEKA"))) << s.toStdString() << "\n" << plan.toStdString();
        }
        EXPECT_EQ(tabele(bezDat), oczekiwane) << p.kod << " " << p.stanowiska;
        for (int i = 0; i < int(p.wiersze.size()); ++i)
            EXPECT_EQ(Kolumny(1 + i / 3).value(2 + i % 3), QString::fromUtf8(p.wiersze[size_t(i)]))
                << p.kod << " row " << 1 + i / 3 << "\n" << oczekiwane.join('\n').toStdString();
    }
}


// Counts and lists over some thousands of visits and reservations: patients with Polish letters and names
// equal but for letter case, many visits at one time (slices end inside them), visits without a date.
class RaportyWPlastrach : public ZestawieniaWizyt {
protected:
    void SetUp() override
    {
        ZestawieniaWizyt::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        mir::UtworzIndeksyProgramu(db());
        const QString liczby = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ");
        const int zak = Osoba(QStringLiteral("Żak"), QStringLiteral("Łucja"), {}, QStringLiteral("85010112345"));
        const int zak2 = Osoba(QStringLiteral("żak"), QStringLiteral("Łucja"), {}, QStringLiteral("85010112346"));
        const int cwik = Osoba(QStringLiteral("Ćwik"), QStringLiteral("Świętosław"));
        const int zab = Osoba(QStringLiteral("Zab"), QStringLiteral("Ela"));
        // Ten visits at every hour from 1 May 2024 on (into June): a slice's last time is shared by the next visits.
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, KOSZT, nazwaWizyty, JedKier, "
                         "numer_badania) ")
              + liczby.arg(kWizyt)
              + QStringLiteral("select case i % 4 when 0 then ? when 1 then ? when 2 then ? else ? end, "
                               "strftime('%Y-%m-%d %H:00:00', '2024-05-01', '+' || (i / 10) || ' hours'), 1 + i % 3, "
                               "i % 7 * 10, case i % 5 when 0 then 'Porada' when 1 then 'porada' when 2 then 'Ćwiczenia' "
                               "when 3 then 'Zabieg' else 'Łączenie' end, case i % 3 when 0 then 'Poradnia Ż' when 1 "
                               "then 'poradnia ż' else null end, case when i % 9 = 0 then i % 50 end from n"),
          {zak, zak2, cwik, zab});
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, KOSZT, nazwaWizyty) "
                         "values (?, null, 1, 5, 'Bez daty')"),
          {zak});
        E(QStringLiteral("insert into Schedules (KEYFIELD, ID_PACJENTA, STARTTIME, ID_STANOWISKA, Cena, STATUS, NOTES, "
                         "SUBJECT) ")
              + liczby.arg(kWizyt)
              + QStringLiteral("select 'p' || i, ?, strftime('%Y-%m-%d %H:00:00', '2024-05-01', '+' || (i / 10) || "
                               "' hours'), 1 + i % 2, i % 5 * 10, 4, case i % 3 when 0 then 'Ćwiczenia' when 1 then "
                               "'ćwiczenia' else 'Zabieg' end, case i % 2 when 0 then 'Żak Łucja' else 'Ćwik Jan' end "
                               "from n"),
          {zak});
    }
    static constexpr int kWizyt = 9000;

    struct Raport {
        const char* nazwa;
        std::function<QString()> tekst;
    };
    // Each report's text: the grouped visits and reservations, the visits by day and month (HTML), the ordered
    // examinations.
    // The built document's text and its tables' cells.
    static QString TekstFormy()
    {
        QString t = ::FormCreateWydruk().RichViewEdit1.toPlainText();
        for (const mir::druk::TabelaRaportu* tabela : mir::druk::TabeleRaportu(::FormCreateWydruk().RichViewEdit1))
            t += QLatin1Char('\n') + wspolne::ZrzutTabeli(tabela).join(QLatin1Char('\n'));
        return t;
    }
    static std::vector<Raport> Raporty()
    {
        const auto forma = [] { return TekstFormy(); };
        std::vector<Raport> r;
        for (int kod = 2; kod <= 7; ++kod)
            for (const bool okres : {true, false})
                r.push_back({"visits per group", [=] {
                                 ZadanieZestawienia z = Maj();
                                 z.Tytul = QStringLiteral("Zestawienie wizyt");
                                 z.KodGrupowania = kod;
                                 z.Do = QDate(2024, 6, 30);
                                 if (!okres)
                                     z.Od = z.Do = QDate();
                                 PrzygotujZestawienieWizyt(::FormCreateWydruk(), z);
                                 return QString::number(kod) + forma();
                             }});
        r.push_back({"visits per name, a section per station", [=] {
                         ZadanieZestawienia z = Maj();
                         z.KodGrupowania = 3;
                         z.Do = QDate(2024, 6, 30);
                         z.ZakresStanowisk = kKazdeStanowisko;
                         PrzygotujZestawienieWizyt(::FormCreateWydruk(), z);
                         return forma();
                     }});
        for (int kod = 2; kod <= 5; ++kod)
            r.push_back({"reservations per group", [=] {
                             ZadanieZestawienia z = Maj();
                             z.KodGrupowania = kod;
                             z.Do = QDate(2024, 6, 30);
                             PrzygotujZestawienieRezerwacji(::FormCreateWydruk(), z);
                             return QString::number(kod) + forma();
                         }});
        for (const RodzajRaportuWizyt rodzaj : {RodzajRaportuWizyt::Dzienny, RodzajRaportuWizyt::Miesieczny})
            for (const bool okres : {true, false})
                r.push_back({"visits (HTML)", [=] {
                                 ZakresRaportu zakres;
                                 zakres.Zbiorcze = true;
                                 if (okres) {
                                     zakres.DataOd = QDate(2024, 5, 3);
                                     zakres.DataDo = QDate(2024, 6, 2);
                                 }
                                 QString t;
                                 const WynikRaportu w = TabelaRaportu(rodzaj, zakres, t, [](int) { return true; });
                                 return QString::number(int(w)) + t;
                             }});
        r.push_back({"ordered examinations", [=] {
                         ZakresRaportu zakres;
                         zakres.Zbiorcze = true;
                         PrzygotujZestawienieZleconychBadan(::FormCreateWydruk(), ZapytanieZleconychBadan(zakres),
                                                            QStringLiteral("Uwagi"));
                         return forma();
                     }});
        return r;
    }
};

// Read in slices of any size, every report gives the figures and order of one select over all its rows.
TEST_F(RaportyWPlastrach, TeSameRaportyCoJednymOdczytem)
{
    const int bylo = UstawWierszePlastra(1 << 30);
    std::vector<QString> cale;
    for (const Raport& r : Raporty())
        cale.push_back(r.tekst());
    // The names by the patients' collation (a patient a group, whatever the letter case of the name); visit
    // names by theirs, Polish letters in the alphabet's order, the letter case of a name one group.
    EXPECT_TRUE(cale[0].contains(QRegularExpression(QStringLiteral("Ćwik Świętosław.*Zab Ela.*Żak Łucja.*żak Łucja"),
                                                    QRegularExpression::DotMatchesEverythingOption)))
        << cale[0].toStdString();
    EXPECT_TRUE(cale[2].contains(QRegularExpression(QStringLiteral("\"Ćwiczenia\".*\"1800\".*\"Łączenie\".*\"1800\".*\"Porada\".*\"3601\".*\"Zabieg\".*\"1800\""),
                                                    QRegularExpression::DotMatchesEverythingOption)))
        << cale[2].toStdString();
    for (const int wierszy : {1, 7, 500}) {
        UstawWierszePlastra(wierszy);
        const std::vector<Raport> raporty = Raporty();
        for (size_t i = 0; i < raporty.size(); ++i)
            EXPECT_EQ(raporty[i].tekst().toStdString(), cale[i].toStdString()) << raporty[i].nazwa << " " << i << ", "
                                                                                 << wierszy << " a slice";
    }
    UstawWierszePlastra(bylo);
}

// The visits CSV reads no patient's row in a slice of visits: each patient's columns are read once, by the
// patients' own numbers, however many visits they have. (A slice joining its visits' patients read
// their pages again for every slice, from the file once another station had committed.)
TEST_F(RaportyWPlastrach, PacjenciRazNaEksport)
{
    struct Linie : OdbiorcaLiniiCSV {
        bool Dodaj(const QString&) override { return true; }
    };
    ZadanieZestawienia maj = Maj();
    maj.Tytul = QStringLiteral("Zestawienie wizyt");
    maj.Uklad = 2;
    ZadanieZestawienia lata = maj;
    lata.Od = QDate(2015, 1, 1);
    lata.Do = QDate(2025, 12, 31);
    struct Przypadek {
        const char* opis;
        std::function<void()> czytaj;
    };
    const Przypadek przypadki[] = {
        {"visits CSV", [&] {
             Linie l;
             EXPECT_TRUE(EksportujWizytyDoCSV(maj, l));
         }},
        {"visits CSV over the years", [&] {
             Linie l;
             EXPECT_TRUE(EksportujWizytyDoCSV(lata, l));
         }},
    };
    const int bylo = UstawWierszePlastra(300);
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Sledzac(p.czytaj);
        const QString wizyty = QStringLiteral("insert into temp.grupy_raportu "),
                      pacjenci = QStringLiteral("insert into temp.dolaczone_raportu ");
        const QStringList plastry = sledzone.filter(wizyty), nazwy = sledzone.filter(pacjenci);
        EXPECT_GT(plastry.size(), 1);
        for (const QString& s : plastry) {
            const QString plan = Plan(s.mid(wizyty.size()));
            EXPECT_FALSE(plan.contains(QStringLiteral("KARTOTEKA"))) << s.toStdString() << "\n" << plan.toStdString();
        }
        EXPECT_FALSE(nazwy.isEmpty());
        for (const QString& s : nazwy) {
            const QString plan = Plan(s.mid(pacjenci.size()));
            EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH TABLE KARTOTEKA USING INTEGER PRIMARY KEY (rowid=?)")))
                << s.toStdString() << "\n" << plan.toStdString();
            EXPECT_FALSE(plan.contains(QStringLiteral("SCAN TABLE KARTOTEKA"))) << s.toStdString() << "\n" << plan.toStdString();
        }
    }
    UstawWierszePlastra(bylo);
}

// Another station changes a row between two slices of a count: its date forward or back across the rows read
// so far, its patient, a reservation's start, its status, a surname, a row added or taken away. Every report
// is then the one read before the change or the one read after it: no row counted twice or left out.
TEST_F(RaportyWPlastrach, ZmianaWierszaMiedzyPlastrami)
{
    const std::vector<Raport> raporty = Raporty();
    // Raporty()'s order: visits per group (codes 2..7, each with the period and without), per name per
    // station, reservations (codes 2..5), HTML daily and monthly (each with the period and without).
    const auto wizyty = [](int kod, bool okres) { return size_t((kod - 2) * 2 + (okres ? 0 : 1)); };
    const size_t rezerwacjeDzienne = 13 + 2, htmlDzienny = 17, htmlMiesieczny = 19 + 1;
    const QString pierwsza = QStringLiteral("(select min(IDWIZYTY) from wizyty)");
    const QString ostatnia = QStringLiteral("(select max(IDWIZYTY) from wizyty where DATAWIZYTY is not null)");
    struct Przypadek {
        const char* opis;
        size_t raport;
        QString zmiana;
    };
    const Przypadek przypadki[] = {
        {"a visit's date moved forward, whole database", wizyty(5, false),
         QStringLiteral("update wizyty set DATAWIZYTY = '2024-06-20 10:00:00' where IDWIZYTY = ") + pierwsza},
        {"a visit's date moved back, whole database", wizyty(5, false),
         QStringLiteral("update wizyty set DATAWIZYTY = '2024-05-01 00:30:00' where IDWIZYTY = ") + ostatnia},
        {"a visit's date moved forward, a period", wizyty(4, true),
         QStringLiteral("update wizyty set DATAWIZYTY = '2024-06-20 10:00:00' where IDWIZYTY = ") + pierwsza},
        {"a visit's date moved back, a period", wizyty(4, true),
         QStringLiteral("update wizyty set DATAWIZYTY = '2024-05-01 00:30:00' where IDWIZYTY = ") + ostatnia},
        {"a visit's date moved forward, HTML daily", htmlDzienny,
         QStringLiteral("update wizyty set DATAWIZYTY = '2024-06-01 10:00:00' where IDWIZYTY = (select min(IDWIZYTY) "
                        "from wizyty where DATAWIZYTY = '2024-05-03 00:00:00')")},
        {"a visit's date moved back, HTML monthly", htmlMiesieczny,
         QStringLiteral("update wizyty set DATAWIZYTY = '2024-05-01 00:30:00' where IDWIZYTY = ") + ostatnia},
        {"a visit given to another patient, per patient over the years", wizyty(2, false),
         QStringLiteral("update wizyty set IDKARTYWIZYTY = (select IDKARTY from kartoteka where NAZWISKO = 'Zab') where "
                        "IDWIZYTY = (select min(IDWIZYTY) from wizyty where IDKARTYWIZYTY = (select min(IDKARTYWIZYTY) "
                        "from wizyty))")},
        {"a reservation moved", rezerwacjeDzienne,
         QStringLiteral("update Schedules set STARTTIME = '2024-06-20 10:00:00' where rowid = (select min(rowid) from "
                        "Schedules)")},
        {"a visit's P1 status set", wizyty(4, true),
         QStringLiteral("update wizyty set ZMStatus = 3 where IDWIZYTY = ") + pierwsza},
        {"a surname corrected", wizyty(7, false), QStringLiteral("update kartoteka set NAZWISKO = 'Aab' where NAZWISKO = 'Zab'")},
        {"a visit added", wizyty(5, false),
         QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, KOSZT, nazwaWizyty) select "
                        "IDKARTY, '2024-05-01 00:00:00', 1, 7, 'Porada' from kartoteka where NAZWISKO = 'Zab'")},
        {"a visit deleted", wizyty(3, true), QStringLiteral("delete from wizyty where IDWIZYTY = ") + ostatnia},
    };
    // The tables as they are before every change, put back after each.
    wspolne::KopiaTabel kopia(db(), {QStringLiteral("wizyty"), QStringLiteral("Schedules"), QStringLiteral("kartoteka")});
    mir::DbConnection inne;
    ASSERT_TRUE(inne.Open(plik, Klucz(), false));
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString przed = raporty[p.raport].tekst();
        E(p.zmiana);
        const QString po = raporty[p.raport].tekst();
        kopia.Przywroc();
        ASSERT_NE(przed, po);
        // Slices far smaller than the tables: the change comes after the first one.
        const int bylo = UstawWierszePlastra(500);
        std::atomic<int> zmian{0};
        UstawHakMiedzyPlastrami([&] {
            if (zmian++ == 0)
                EXPECT_TRUE(inne.Exec(p.zmiana)) << inne.LastError().toStdString();
        });
        const QString t = raporty[p.raport].tekst();
        UstawHakMiedzyPlastrami({});
        UstawWierszePlastra(bylo);
        kopia.Przywroc();
        EXPECT_GE(zmian, 1);
        EXPECT_TRUE(t == przed || t == po) << t.toStdString() << "\nbefore:\n"
                                           << przed.toStdString() << "\nafter:\n"
                                           << po.toStdString();
    }
}

// A list or an export whose rows another station changes while it is read: between two slices of its rows, and
// between two parts of what it then hands out (the visits list) or at its first line (the CSV). Each is the one
// read before the change or the one read after it, a line whose row did not move may be either: no row twice or
// left out, and a visit that gained codes meanwhile has a column for each.
TEST_F(RaportyWPlastrach, ZmianaWierszaPodczasListy)
{
    std::function<void()> zmien;
    const auto lista = [](const ZadanieZestawienia& z, bool rezerwacje = false) {
        return [z, rezerwacje](const std::function<void()>& zmiana) {
            mir::OdczytCzesciami::UstawHakMiedzyCzesciami(zmiana);
            rezerwacje ? PrzygotujZestawienieRezerwacji(::FormCreateWydruk(), z)
                       : PrzygotujZestawienieWizyt(::FormCreateWydruk(), z);
            mir::OdczytCzesciami::UstawHakMiedzyCzesciami({});
            return TekstFormy();
        };
    };
    // The lines as they come; another station's change once the first row's line is in.
    struct Linie : OdbiorcaLiniiCSV {
        std::function<void()> zmiana;
        QStringList l;
        bool Dodaj(const QString& linia) override
        {
            l << linia;
            if (l.size() == 2 && zmiana)
                zmiana();
            return true;
        }
    };
    const auto csv = [](const ZadanieZestawienia& z, bool rezerwacje = false) {
        return [z, rezerwacje](const std::function<void()>& zmiana) {
            Linie l;
            l.zmiana = zmiana;
            EXPECT_TRUE(rezerwacje ? EksportujRezerwacjeDoCSV(z, l) : EksportujWizytyDoCSV(z, l));
            return l.l.join(QLatin1Char('\n'));
        };
    };
    ZadanieZestawienia maj = Maj();
    maj.Tytul = QStringLiteral("Zestawienie wizyt");
    maj.Uklad = 2;
    maj.NrKarty = true;
    ZadanieZestawienia lata = maj;
    lata.Od = QDate(2015, 1, 1);
    lata.Do = QDate(2025, 12, 31);
    ZadanieZestawienia zab = maj;
    zab.IdPacjenta = int(S(QStringLiteral("select IDKARTY from kartoteka where NAZWISKO = 'Zab'")).toInt());
    const QString pierwsza = QStringLiteral("(select min(IDWIZYTY) from wizyty where DATAWIZYTY >= '2024-05-01')");
    const QString ostatnia = QStringLiteral("(select max(IDWIZYTY) from wizyty where DATAWIZYTY < '2024-05-06')");
    const QString naprzod = QStringLiteral("update wizyty set DATAWIZYTY = '2024-05-04 10:00:00' where IDWIZYTY = ") + pierwsza;
    const QString wstecz = QStringLiteral("update wizyty set DATAWIZYTY = '2024-05-01 00:30:00' where IDWIZYTY = ") + ostatnia;
    ZadanieZestawienia rez = Maj();
    rez.Tytul = QStringLiteral("Zestawienie rezerwacji");
    rez.Uklad = 3;
    ZadanieZestawienia rezLata = rez;
    rezLata.Od = QDate(2015, 1, 1);
    rezLata.Do = QDate(2025, 12, 31);
    const QString rezNaprzod = QStringLiteral("update Schedules set STARTTIME = '2024-05-04 10:00:00' where rowid = (select "
                                              "min(rowid) from Schedules where STARTTIME >= '2024-05-01')");
    const QString rezWstecz = QStringLiteral("update Schedules set STARTTIME = '2024-05-01 00:30:00' where rowid = (select "
                                             "max(rowid) from Schedules where STARTTIME < '2024-05-06')");
    struct Przypadek {
        const char* opis;
        std::function<QString(const std::function<void()>&)> tekst;
        QString zmiana;
    };
    const Przypadek przypadki[] = {
        {"list: a visit's date moved forward", lista(maj), naprzod},
        {"list: a visit's date moved back", lista(maj), wstecz},
        {"list: a surname corrected", lista(maj), QStringLiteral("update kartoteka set NAZWISKO = 'Aab' where NAZWISKO = 'Zab'")},
        {"list: a visit's P1 status set", lista(maj), QStringLiteral("update wizyty set ZMStatus = 3 where IDWIZYTY = ") + ostatnia},
        {"list: a visit given to another patient", lista(zab),
         QStringLiteral("update wizyty set IDKARTYWIZYTY = ") + QString::number(zab.IdPacjenta)
             + QStringLiteral(" where IDWIZYTY = ") + pierwsza},
        {"list: a visit added", lista(maj),
         QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, KOSZT, nazwaWizyty) select "
                        "IDKARTY, '2024-05-01 00:00:00', 1, 7, 'Porada' from kartoteka where NAZWISKO = 'Zab'")},
        {"list: a visit deleted", lista(maj), QStringLiteral("delete from wizyty where IDWIZYTY = ") + ostatnia},
        {"CSV: a visit's date moved forward", csv(maj), naprzod},
        {"CSV: a visit's date moved back, over the years", csv(lata), wstecz},
        {"CSV: a surname corrected", csv(maj), QStringLiteral("update kartoteka set NAZWISKO = 'Aab' where NAZWISKO = 'Zab'")},
        {"CSV: a visit deleted", csv(lata), QStringLiteral("delete from wizyty where IDWIZYTY = ") + pierwsza},
        {"reservations list: a reservation moved forward", lista(rez, true), rezNaprzod},
        {"reservations list: a reservation moved back", lista(rez, true), rezWstecz},
        {"reservations CSV: a reservation moved forward, over the years", csv(rezLata, true), rezNaprzod},
        {"reservations CSV: a reservation moved back", csv(rez, true), rezWstecz},
        {"CSV: a visit gains ICD-10 codes", csv(maj),
         QStringLiteral("update wizyty set rozpoznanie = 'J01, J02, J03, J04, J05, J06, J07' where IDWIZYTY = ") + ostatnia},
    };
    wspolne::KopiaTabel kopia(db(), {QStringLiteral("wizyty"), QStringLiteral("Schedules"), QStringLiteral("kartoteka")});
    mir::DbConnection inne;
    ASSERT_TRUE(inne.Open(plik, Klucz(), false));
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString przed = p.tekst({});
        E(p.zmiana);
        const QString po = p.tekst({});
        kopia.Przywroc();
        ASSERT_NE(przed, po);
        // Slices and parts far smaller than the rows: the change comes after the first one.
        const int bylo = UstawWierszePlastra(300);
        const int byloCzesci = mir::OdczytCzesciami::UstawWierszeCzesci(50);
        std::atomic<int> zmian{0};
        const std::function<void()> zmiana = [&] {
            if (zmian++ == 0) {
                EXPECT_TRUE(inne.Exec(p.zmiana)) << inne.LastError().toStdString();
            }
        };
        UstawHakMiedzyPlastrami(zmiana);
        const QString t = p.tekst(zmiana);
        UstawHakMiedzyPlastrami({});
        mir::OdczytCzesciami::UstawWierszeCzesci(byloCzesci);
        UstawWierszePlastra(bylo);
        kopia.Przywroc();
        EXPECT_GE(zmian, 1);
        const QStringList l = t.split(QLatin1Char('\n')), lp = przed.split(QLatin1Char('\n')), lpo = po.split(QLatin1Char('\n'));
        bool zgodne = t == przed || t == po;
        if (!zgodne && l.size() == lp.size() && l.size() == lpo.size()) {
            zgodne = true;
            for (int i = 0; i < l.size(); ++i)
                zgodne = zgodne && (l[i] == lp[i] || l[i] == lpo[i]);
        }
        EXPECT_TRUE(zgodne) << t.toStdString() << "\nbefore:\n" << przed.toStdString() << "\nafter:\n" << po.toStdString();
    }
}

// The rows of an HTML page's tables, each row its cells' texts separated by "|".
QStringList WierszeTabelHtml(const QString& strona)
{
    static const QRegularExpression wiersz(QStringLiteral("<tr>(.*?)</tr>"));
    static const QRegularExpression znacznik(QStringLiteral("<[^>]*>"));
    QStringList w;
    for (auto i = wiersz.globalMatch(strona); i.hasNext();)
        w << i.next().captured(1).replace(QStringLiteral("</td>"), QStringLiteral("|")).remove(znacznik);
    return w;
}

// The HTML visits list, the procedures listed by the visits report and the procedures report, while another
// station changes a row: between two slices of the visits' numbers, or between two parts of what is then read in
// the list's order. A visit moved across the read's position by its date, or within its time by its station and
// cost (the HTML list's order), a P1 status, a surname, a visit given to another patient, a procedure added or
// deleted, a visit deleted: each list is the one read before the change or the one read after it, line by line,
// never a row twice or left out.
TEST_F(RaportyWPlastrach, ZmianaWierszaPodczasListyHtmlIProcedur)
{
    // A procedure for every visit of the first days of May, two for every fourth one, of three names and prices.
    E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, nazwa_proc, cena_proc, cena_proc_gr, "
                     "kod_procedury) select IDKARTYWIZYTY, IDWIZYTY, 0, case IDWIZYTY % 3 when 0 then 'Iniekcja' when 1 "
                     "then 'Opatrunek' else 'Ćwiczenie' end, IDWIZYTY % 5, IDWIZYTY % 100, '99.' || (IDWIZYTY % 7) from "
                     "wizyty where DATAWIZYTY >= '2024-05-01' and DATAWIZYTY < '2024-05-06' union all select "
                     "IDKARTYWIZYTY, IDWIZYTY, 1, 'Badanie', 3, 0, '88.7' from wizyty where IDWIZYTY % 4 = 0 and "
                     "DATAWIZYTY >= '2024-05-01' and DATAWIZYTY < '2024-05-06'"));
    const auto html = [](const ZakresRaportu& zakres) {
        return [zakres] {
            QString t;
            EXPECT_EQ(TabelaRaportu(RodzajRaportuWizyt::Lista, zakres, t, [](int) { return true; }), WynikRaportu::Gotowy);
            return WierszeTabelHtml(t).join(QLatin1Char('\n'));
        };
    };
    const auto wizyty = [](const ZadanieZestawienia& z) {
        return [z] {
            PrzygotujZestawienieWizyt(::FormCreateWydruk(), z);
            return TekstFormy();
        };
    };
    const auto procedury = [](const ZadanieZestawienia& z) {
        return [z] {
            PrzygotujZestawienieProcedur(::FormCreateWydruk(), z);
            return TekstFormy();
        };
    };
    ZakresRaportu maj;
    maj.Zbiorcze = true;
    maj.DataOd = QDate(2024, 5, 1);
    maj.DataDo = QDate(2024, 5, 5);
    ZakresRaportu lata = maj;
    lata.DataOd = QDate(2015, 1, 1);
    lata.DataDo = QDate(2025, 12, 31);
    ZadanieZestawienia listaProcedur = Maj();
    listaProcedur.Tytul = QStringLiteral("Zestawienie wizyt");
    listaProcedur.Uklad = 6;  // the procedures with the patients' addresses and the procedures' codes
    ZadanieZestawienia listaProcedurLata = listaProcedur;
    listaProcedurLata.Od = QDate(2015, 1, 1);
    listaProcedurLata.Do = QDate(2025, 12, 31);
    listaProcedurLata.ZakresStanowisk = 2;
    ZadanieZestawienia raportProcedur = Maj();
    raportProcedur.Tytul = QStringLiteral("Zestawienie wykonanych procedur");
    ZadanieZestawienia raportProcedurLata = raportProcedur;
    raportProcedurLata.Od = QDate(2015, 1, 1);
    raportProcedurLata.Do = QDate(2025, 12, 31);
    raportProcedurLata.ZakresStanowisk = 2;
    ZadanieZestawienia raportProcedurZab = raportProcedur;
    raportProcedurZab.IdPacjenta = int(S(QStringLiteral("select IDKARTY from kartoteka where NAZWISKO = 'Zab'")).toInt());

    // The first visits of 1 May (at midnight: stations 2, 3, 1, 2, 3, 1, 2, 3, 1 in the order of their numbers), the
    // first of them at station 2, read among the first rows of every list; the last one of 5 May read among the last.
    const QString polnoc = QStringLiteral("(select min(IDWIZYTY) from wizyty where DATAWIZYTY = '2024-05-01 00:00:00')");
    const QString ostatnia = QStringLiteral("(select max(IDWIZYTY) from wizyty where DATAWIZYTY >= '2024-05-05' and "
                                            "DATAWIZYTY < '2024-05-06')");
    const QString naprzod = QStringLiteral("update wizyty set DATAWIZYTY = '2024-05-04 10:00:00' where IDWIZYTY = ") + polnoc;
    const QString wstecz = QStringLiteral("update wizyty set DATAWIZYTY = '2024-05-01 00:30:00' where IDWIZYTY = ") + ostatnia;
    const QString zab = QStringLiteral("update kartoteka set NAZWISKO = 'Aab' where NAZWISKO = 'Zab'");
    struct Przypadek {
        const char* opis;
        std::function<QString()> tekst;
        QString zmiana;
        int wierszyCzesci;  // of the list's parts
    };
    const Przypadek przypadki[] = {
        {"HTML list: a visit's date moved forward", html(maj), naprzod, 50},
        {"HTML list: a visit's date moved back", html(maj), wstecz, 50},
        {"HTML list over the years: a visit's date moved back", html(lata), wstecz, 50},
        // The last of the midnight's visits at station 1, read first of them, now after those of station 3.
        {"HTML list: a visit's station and cost changed", html(maj),
         QStringLiteral("update wizyty set idstanowisko = 3, KOSZT = 990 where IDWIZYTY = ") + polnoc
             + QStringLiteral(" + 8"),
         4},
        {"HTML list: a visit's P1 status set", html(maj),
         QStringLiteral("update wizyty set ZMStatus = 3 where IDWIZYTY = ") + ostatnia, 50},
        {"HTML list: a surname corrected", html(maj), zab, 50},
        {"HTML list: a visit given to another patient", html(maj),
         QStringLiteral("update wizyty set IDKARTYWIZYTY = (select IDKARTY from kartoteka where NAZWISKO = 'Kowalska') "
                        "where IDWIZYTY = ")
             + ostatnia,
         50},
        {"HTML list: a visit deleted", html(maj), QStringLiteral("delete from wizyty where IDWIZYTY = ") + ostatnia, 50},
        {"procedures listed: a visit's date moved forward", wizyty(listaProcedur), naprzod, 50},
        {"procedures listed: a visit's date moved back", wizyty(listaProcedur), wstecz, 50},
        {"procedures listed, a station over the years: a visit's date moved forward", wizyty(listaProcedurLata), naprzod,
         50},
        {"procedures listed: a surname corrected", wizyty(listaProcedur), zab, 50},
        {"procedures listed: a procedure added", wizyty(listaProcedur),
         QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, nazwa_proc, cena_proc) select "
                        "IDKARTYWIZYTY, IDWIZYTY, 0, 'Dodana', 7 from wizyty where IDWIZYTY = ")
             + ostatnia,
         50},
        {"procedures listed: a procedure deleted", wizyty(listaProcedur),
         QStringLiteral("delete from procedury where ID_PROC_WIZYTA = ") + ostatnia, 50},
        {"procedures listed: a visit's P1 status set", wizyty(listaProcedur),
         QStringLiteral("update wizyty set ZMStatus = 10 where IDWIZYTY = ") + ostatnia, 50},
        {"procedures report: a visit's date moved forward", procedury(raportProcedur), naprzod, 50},
        {"procedures report: a visit's date moved back", procedury(raportProcedur), wstecz, 50},
        {"procedures report, a station over the years: a visit's date moved forward", procedury(raportProcedurLata),
         naprzod, 50},
        {"procedures report: a surname corrected", procedury(raportProcedur), zab, 50},
        {"procedures report, one patient: a visit given to another patient", procedury(raportProcedurZab),
         QStringLiteral("update wizyty set IDKARTYWIZYTY = (select IDKARTY from kartoteka where NAZWISKO = 'Kowalska') "
                        "where IDWIZYTY = (select max(IDWIZYTY) from wizyty where IDKARTYWIZYTY = ")
             + QString::number(raportProcedurZab.IdPacjenta) + QStringLiteral(" and DATAWIZYTY < '2024-05-06')"),
         50},
        {"procedures report: a procedure added", procedury(raportProcedur),
         QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, nazwa_proc, cena_proc) select "
                        "IDKARTYWIZYTY, IDWIZYTY, 0, 'Dodana', 7 from wizyty where IDWIZYTY = ")
             + polnoc,
         50},
        {"procedures report: a visit deleted", procedury(raportProcedur),
         QStringLiteral("delete from wizyty where IDWIZYTY = ") + ostatnia, 50},
    };
    wspolne::KopiaTabel kopia(db(), {QStringLiteral("wizyty"), QStringLiteral("procedury"), QStringLiteral("kartoteka")});
    mir::DbConnection inne;
    ASSERT_TRUE(inne.Open(plik, Klucz(), false));
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString przed = p.tekst();
        E(p.zmiana);
        const QString po = p.tekst();
        kopia.Przywroc();
        ASSERT_NE(przed, po);
        // Slices and parts far smaller than the rows: the change comes after the first one.
        const int bylo = UstawWierszePlastra(300);
        const int byloCzesci = mir::OdczytCzesciami::UstawWierszeCzesci(p.wierszyCzesci);
        std::atomic<int> zmian{0};
        const std::function<void()> zmiana = [&] {
            if (zmian++ == 0) {
                EXPECT_TRUE(inne.Exec(p.zmiana)) << inne.LastError().toStdString();
            }
        };
        UstawHakMiedzyPlastrami(zmiana);
        mir::OdczytCzesciami::UstawHakMiedzyCzesciami(zmiana);
        const QString t = p.tekst();
        mir::OdczytCzesciami::UstawHakMiedzyCzesciami({});
        UstawHakMiedzyPlastrami({});
        mir::OdczytCzesciami::UstawWierszeCzesci(byloCzesci);
        UstawWierszePlastra(bylo);
        kopia.Przywroc();
        EXPECT_GE(zmian, 1);
        const QStringList l = t.split(QLatin1Char('\n')), lp = przed.split(QLatin1Char('\n')),
                          lpo = po.split(QLatin1Char('\n'));
        bool zgodne = t == przed || t == po;
        if (!zgodne && l.size() == lp.size() && l.size() == lpo.size()) {
            zgodne = true;
            for (int i = 0; i < l.size(); ++i)
                zgodne = zgodne && (l[i] == lp[i] || l[i] == lpo[i]);
        }
        EXPECT_TRUE(zgodne) << t.toStdString() << "\nbefore:\n" << przed.toStdString() << "\nafter:\n" << po.toStdString();
    }
}

// "Przerwij" pressed while a count's slices are read is heard before the next slice; the next report, on the
// same reading connection, is the whole one (what the stopped one left there goes first).
TEST_F(RaportyWPlastrach, PrzerwijMiedzyPlastrami)
{
    const Raport raport = Raporty()[7];  // visits per month over every visit
    const QString cale = raport.tekst();
    const int bylo = UstawWierszePlastra(100);
    std::atomic<int> plastrow{0}, poPrzerwaniu{0};
    std::atomic<bool> przerwij{false};
    QString t;
    {
        mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie raportu"));
        const std::shared_ptr<const std::atomic<bool>> przycisk = mir::PrzerwanieOknaPracy();
        ASSERT_TRUE(przycisk);
        mir::UstawPodgladPracy([&przerwij](double) { return przerwij ? mir::TuraPodgladu::Przerwij : mir::TuraPodgladu::Brak; });
        UstawHakMiedzyPlastrami([&] {
            if (*przycisk)
                ++poPrzerwaniu;
            if (++plastrow != 3)
                return;
            // Pressed now, and heard by the window's next turn.
            przerwij = true;
            QElapsedTimer czekanie;
            czekanie.start();
            while (!*przycisk && czekanie.elapsed() < 5000)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        t = raport.tekst();
        UstawHakMiedzyPlastrami({});
        EXPECT_TRUE(praca.Przerwano());
    }
    UstawWierszePlastra(bylo);
    EXPECT_FALSE(t.contains(QStringLiteral("Razem"))) << t.toStdString();
    EXPECT_GE(plastrow, 3);
    EXPECT_LE(poPrzerwaniu, 1);
    EXPECT_EQ(raport.tekst().toStdString(), cale.toStdString());
}

// Another station commits whenever a statement of the report hands out its second row (with its read still
// open): it commits at once, as no statement of the report holds the file over its rows.
std::atomic<int> zapisyInnej{0}, nieudaneInnej{0};
sqlite3* innaStacja = nullptr;
int ZapiszPrzyWierszu(unsigned rodzaj, void*, void* p, void*)
{
    static thread_local sqlite3_stmt* polecenie = nullptr;
    static thread_local int wierszy = 0;
    auto* st = static_cast<sqlite3_stmt*>(p);
    if (rodzaj == SQLITE_TRACE_STMT || st != polecenie) {
        polecenie = st;
        wierszy = 0;
    }
    if (rodzaj != SQLITE_TRACE_ROW || ++wierszy != 2 || !innaStacja)
        return 0;
    const char* sql = sqlite3_sql(st);
    if (!sql || std::strstr(sql, "sqlite_master") || std::strncmp(sql, "PRAGMA", 6) == 0)
        return 0;
    ++zapisyInnej;
    if (sqlite3_exec(innaStacja, "update KARTOTEKA set TELEFON = '600100200' where NAZWISKO = 'Zab'", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
        ++nieudaneInnej;
    return 0;
}
int SledzWiersze(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, ZapiszPrzyWierszu, nullptr);
    return SQLITE_OK;
}

TEST_F(RaportyWPlastrach, ZapisInnejStacjiPodczasRaportu)
{
    mir::DbConnection inne;
    ASSERT_TRUE(inne.Open(plik, Klucz(), false));
    // Well over a slice's read, well under the program's own wait.
    sqlite3_busy_timeout(inne.Handle(), 3000);
    const std::vector<Raport> raporty = Raporty();
    std::vector<QString> cale;
    for (const Raport& r : raporty)
        cale.push_back(r.tekst());
    // The reading connection opened again, with the trace.
    dm->ADOBazaMirovel.ZamknijPolaczenieObok();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(SledzWiersze));
    sqlite3_trace_v2(db().Handle(), SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, ZapiszPrzyWierszu, nullptr);
    innaStacja = inne.Handle();
    for (size_t i = 0; i < raporty.size(); ++i) {
        zapisyInnej = nieudaneInnej = 0;
        const QString t = raporty[i].tekst();
        EXPECT_GE(zapisyInnej, 1) << raporty[i].nazwa << " " << i;
        EXPECT_EQ(nieudaneInnej, 0) << raporty[i].nazwa << " " << i;
        EXPECT_EQ(t.toStdString(), cale[i].toStdString()) << raporty[i].nazwa << " " << i;
    }
    innaStacja = nullptr;
    sqlite3_trace_v2(db().Handle(), 0, nullptr, nullptr);
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(SledzWiersze));
    dm->ADOBazaMirovel.ZamknijPolaczenieObok();
    EXPECT_EQ(S(QStringLiteral("select TELEFON from KARTOTEKA where NAZWISKO = 'Zab'")).toString(),
              QStringLiteral("600100200"));
}

// The HTML list's rows as "day|name|unit|visit" (the header and the total row left out).
QStringList WierszeListyHtml(const QString& strona)
{
    static const QRegularExpression wiersz(QStringLiteral("<tr>(.*?)</tr>"));
    static const QRegularExpression komorka(QStringLiteral("<td[^>]*>(.*?)</td>"));
    QStringList w;
    for (auto i = wiersz.globalMatch(strona); i.hasNext();) {
        QStringList k;
        for (auto j = komorka.globalMatch(i.next().captured(1)); j.hasNext();)
            k << j.next().captured(1);
        if (k.size() == 6 && k.first() != QLatin1String("LP"))
            w << QStringList(k.mid(1, 4)).join(QLatin1Char('|'));
    }
    return w;
}

// The HTML list of visits, read in parts of any size, is the page of the one select ordered by the date alone
// that it was read by before: the visits of one time (ten an hour here, of other stations, patients, costs and
// names) in the order that select gives them, on the same page to the byte whatever the parts' size. The count it
// asks about before composing a longer list is that select's number of rows.
TEST_F(RaportyWPlastrach, ListaHtmlWKolejnosciJednegoZapytania)
{
    struct Przypadek {
        const char* opis;
        int stanowisko;  // -1: every station
        QDate od, do_;
    };
    const Przypadek przypadki[] = {
        {"every station, no period (a visit without a date first)", -1, {}, {}},
        {"station 2, a period", 2, QDate(2024, 5, 3), QDate(2024, 6, 2)},
        {"a start only", -1, QDate(2024, 5, 20), {}},
        {"station 3, an end only: fewer visits than the question's limit", 3, {}, QDate(2024, 5, 5)},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ZakresRaportu zakres;
        zakres.Zbiorcze = p.stanowisko < 0;
        zakres.IdStanowiska = p.stanowisko;
        zakres.DataOd = p.od;
        zakres.DataDo = p.do_;
        QStringList oczekiwane;
        {
            QVariantList parametry;
            mir::PrzegladZapytania q(db(),
                                     QStringLiteral("select wizyty.datawizyty, kartoteka.nazwisko, kartoteka.imie, "
                                                    "kartoteka.grupa, wizyty.NazwaWizyty from wizyty, kartoteka where "
                                                    "idkarty = idkartywizyty")
                                         + WarunekWizyt(zakres, parametry)
                                         + QStringLiteral(" order by wizyty.datawizyty asc"),
                                     parametry);
            while (q.Nastepny())
                oczekiwane << QStringList{QDate::fromString(q.Tekst(0).left(10), Qt::ISODate)
                                              .toString(QStringLiteral("dd-MM-yyyy")),
                                          q.Tekst(1) + QLatin1Char(' ') + q.Tekst(2), q.Tekst(3), q.Tekst(4)}
                                  .join(QLatin1Char('|'));
            ASSERT_TRUE(q.Ok()) << q.Blad().toStdString();
        }
        ASSERT_GT(oczekiwane.size(), 100);

        QString cala;
        for (const int wierszy : {4096, 1, 7}) {
            const int bylo = mir::OdczytCzesciami::UstawWierszeCzesci(wierszy);
            QString t;
            int pytanie = -1;
            const WynikRaportu w = TabelaRaportu(RodzajRaportuWizyt::Lista, zakres, t, [&pytanie](int ile) {
                pytanie = ile;
                return true;
            });
            mir::OdczytCzesciami::UstawWierszeCzesci(bylo);
            ASSERT_EQ(w, WynikRaportu::Gotowy) << wierszy;
            EXPECT_EQ(pytanie, oczekiwane.size() > NajwiecejWizytBezPytania ? int(oczekiwane.size()) : -1) << wierszy;
            if (cala.isEmpty()) {
                cala = t;
                const QStringList wiersze = WierszeListyHtml(t);
                EXPECT_EQ(wiersze.size(), oczekiwane.size());
                for (int i = 0; i < std::min(wiersze.size(), oczekiwane.size()); ++i)
                    if (wiersze[i] != oczekiwane[i]) {
                        ADD_FAILURE() << "row " << i + 1 << ": " << wiersze[i].toStdString() << " instead of "
                                      << oczekiwane[i].toStdString();
                        break;
                    }
            } else {
                EXPECT_TRUE(t == cala) << wierszy << " rows a part";
            }
        }
    }
}

// The reading connections slowed at every row a statement hands out, so that one select over every visit takes
// seconds, and its rows read in parts take as long.
int ZwolnijWiersz(unsigned, void*, void*, void*)
{
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    return 0;
}
int ZwolnijNowePolaczenia(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_ROW, ZwolnijWiersz, nullptr);
    return SQLITE_OK;
}

// Another station saves at the wait window's turns while the HTML list of every visit is read (slowly, as a
// large office's): each commit goes through, none waiting long, as no statement of the list holds the file over
// its rows; the page is the one read alone. "Przerwij" at the window ends the list with no page.
TEST_F(RaportyWPlastrach, ZapisInnejStacjiPodczasListyHtml)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(120));
    const int pacjent = S(QStringLiteral("select IDKARTY from kartoteka where NAZWISKO = 'Zab'")).toInt();
    ZakresRaportu zakres;
    zakres.Zbiorcze = true;
    QString cala;
    ASSERT_EQ(TabelaRaportu(RodzajRaportuWizyt::Lista, zakres, cala, [](int) { return true; }), WynikRaportu::Gotowy);
    mir::DbConnection inne;
    ASSERT_TRUE(inne.Open(plik, Klucz(), false));
    // Well over a part's read, well under the whole list's.
    sqlite3_busy_timeout(inne.Handle(), 5000);
    int zapisy = 0, nieudane = 0;
    qint64 najdluzej = 0;
    QElapsedTimer odZapisu, calosc;
    QString t;
    WynikRaportu w = WynikRaportu::Blad;
    db().ZamknijPolaczenieObok();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(ZwolnijNowePolaczenia));
    {
        mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie raportu"));
        mir::UstawPodgladPracy([&](double) {
            if (!odZapisu.isValid() || odZapisu.elapsed() >= 200) {
                QElapsedTimer z;
                z.start();
                if (!inne.Exec(QStringLiteral("update KARTOTEKA set TELEFON = ? where IDKARTY = ?"), {zapisy, pacjent}))
                    ++nieudane;
                ++zapisy;
                najdluzej = std::max(najdluzej, z.elapsed());
                odZapisu.start();
            }
            return mir::TuraPodgladu::Brak;
        });
        calosc.start();
        w = TabelaRaportu(RodzajRaportuWizyt::Lista, zakres, t, [](int) { return true; });
    }
    const qint64 ms = calosc.elapsed();
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(ZwolnijNowePolaczenia));
    db().ZamknijPolaczenieObok();
    EXPECT_EQ(w, WynikRaportu::Gotowy);
    EXPECT_TRUE(t == cala);
    EXPECT_GE(zapisy, 3) << ms << " ms";
    EXPECT_EQ(nieudane, 0) << ms << " ms";
    // The list's parts end within a fraction of a second; a loaded machine's second is given on top.
    EXPECT_LT(najdluzej, 2000) << ms << " ms";
    EXPECT_EQ(S(QStringLiteral("select TELEFON from KARTOTEKA where IDKARTY = ?"), {pacjent}).toInt(), zapisy - 1);

    int tury = 0;
    t = QStringLiteral("stara");
    {
        mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie raportu"));
        mir::UstawPodgladPracy([&tury](double) {
            ++tury;
            return mir::TuraPodgladu::Przerwij;
        });
        w = TabelaRaportu(RodzajRaportuWizyt::Lista, zakres, t, [](int) { return true; });
        EXPECT_TRUE(praca.Przerwano());
    }
    EXPECT_EQ(w, WynikRaportu::Przerwany);
    EXPECT_EQ(tury, 1);
    EXPECT_TRUE(t.isEmpty());
}

}  // namespace
}  // namespace raporty_test
