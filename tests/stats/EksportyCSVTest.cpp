// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The visits and reservations exports written to files and read back by programs we did not write:
// Python's csv module, iconv, and LibreOffice Calc converting them to .xlsx as an office opens them (the
// sheet read back with Python's zipfile).
#include "BazaRaportow.h"

#include "common/ProcesDziecka.h"
#include "common/PythonCSV.h"
#include "common/UruchomProgram.h"
#include "data/util/Cp1250.h"
#include "stats/EksportyCSV.h"
#include "data/db/OdczytCzesciami.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

namespace raporty_test {
namespace {

using namespace mir::statystyki;

/// The rows of a CSV file as Python's csv module reads it (Windows-1250, ";", newline='').
QList<QStringList> CzytajCSV(const QString& plik)
{
    return wspolne::CzytajCSVPythonem(plik, QStringLiteral("cp1250"), QLatin1Char(';'));
}

/// A cell of an .xlsx sheet as Python's zipfile and the sheet's XML give it.
struct KomorkaXlsx {
    QString typ;      // "s" shared text, "n" number, "str", "inlineStr", ...
    QString wartosc;  // the text, or the number as written
    bool formula = false;
};

/// The first sheet's cells by their reference ("A1") of each .xlsx file.
QHash<QString, KomorkaXlsx> CzytajXlsx(const QString& plik)
{
    const QByteArray json = wspolne::UruchomProgram(
        QString::fromLatin1(wspolne::kPython),
        {QStringLiteral("-c"),
         QStringLiteral(
             "import json, sys, zipfile, xml.etree.ElementTree as ET\n"
             "N = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'\n"
             "z = zipfile.ZipFile(sys.argv[1])\n"
             "wspolne = []\n"
             "if 'xl/sharedStrings.xml' in z.namelist():\n"
             "    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).iter(N + 'si'):\n"
             "        wspolne.append(''.join(t.text or '' for t in si.iter(N + 't')))\n"
             "komorki = {}\n"
             "for c in ET.fromstring(z.read('xl/worksheets/sheet1.xml')).iter(N + 'c'):\n"
             "    t = c.get('t', 'n'); v = c.find(N + 'v')\n"
             "    w = v.text if v is not None else ''\n"
             "    if t == 's': w = wspolne[int(w)]\n"
             "    if t == 'inlineStr': w = ''.join(x.text or '' for x in c.iter(N + 't'))\n"
             "    komorki[c.get('r')] = [t, w, c.find(N + 'f') is not None]\n"
             "print(json.dumps(komorki))\n"),
         plik});
    QHash<QString, KomorkaXlsx> komorki;
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QJsonArray a = it.value().toArray();
        komorki.insert(it.key(), {a.at(0).toString(), a.at(1).toString(), a.at(2).toBool()});
    }
    return komorki;
}

/// The spreadsheet column letters of a 1-based column number.
QString Kolumna(int n)
{
    QString s;
    for (; n > 0; n = (n - 1) / 26)
        s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

class EksportyCSV : public BazaRaportow {
protected:
    void SetUp() override
    {
        BazaRaportow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Lekarskie({3}, {QStringLiteral("Gabinet Żółty")}, {QStringLiteral("dr Łucja Trzecia")});

        a = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Wiśniewska")},
                     {QStringLiteral("IMIE"), QStringLiteral("Zofia")},
                     {QStringLiteral("PESEL"), QStringLiteral("90010112345")},
                     {QStringLiteral("KARTA"), QStringLiteral("W-1")},
                     {QStringLiteral("KODPOCZTOWY"), QStringLiteral("00-950")},
                     {QStringLiteral("ADRES"), QStringLiteral("Łódź")},
                     {QStringLiteral("ULICA"), QStringLiteral("Długa")},
                     {QStringLiteral("ULICANUMER"), QStringLiteral("5")},
                     {QStringLiteral("TELEFON"), QStringLiteral("600100200")},
                     {QStringLiteral("EMAIL"), QStringLiteral("z@example.org")},
                     {QStringLiteral("NOTATKI"), QStringLiteral("Pierwsza linia\r\ndruga; \"cytat\"")}});
        b = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("=SUMA(A1)")},
                     {QStringLiteral("IMIE"), QStringLiteral("-Jan")},
                     {QStringLiteral("PESEL"), QStringLiteral("9001011234")}});
        // Three entries, one of them quoted with a blank inside; two procedures and a diagnosis row.
        const int w1 = Wizyta(a, QStringLiteral("2024-03-05 10:00:00"), 3, 150,
                              {{QStringLiteral("rozpoznanie"), QStringLiteral("I10, E11, \"J 45\"")},
                               {QStringLiteral("nazwaWizyty"), QStringLiteral("Porada")},
                               {QStringLiteral("eWUS_status"), QStringLiteral("OK")},
                               {QStringLiteral("eWUS_IDOPERACJI"), QStringLiteral("X-1")}});
        Procedura(w1, a, QStringLiteral("EKG"), 0, QStringLiteral("89.52"), 2.5, QStringLiteral("zw"));
        Procedura(w1, a, QStringLiteral("USG jamy brzusznej"), 0, QStringLiteral("88.76"), QVariant(), QStringLiteral("8"));
        Procedura(w1, a, QStringLiteral("I10"), 1000, QStringLiteral("I10"), 1, QString());
        // No procedures row at all; a station not in the list; a PESEL of 10 characters.
        Wizyta(b, QStringLiteral("2024-03-06 00:00:00"), 9, 40,
               {{QStringLiteral("rozpoznanie"), QStringLiteral("I10")},
                {QStringLiteral("kod_procedury"), QStringLiteral("W.01")},
                {QStringLiteral("LiczbaPunktow"), 1.5}});
        // Only a diagnosis, an observation and a deleted procedure kept for the platform: one line.
        const int w3 = Wizyta(a, QStringLiteral("2024-03-07 00:00:00"), 3, QVariant());
        Procedura(w3, a, QStringLiteral("I10"), 1000, QStringLiteral("I10"), QVariant(), QString());
        Procedura(w3, a, QStringLiteral("Ciśnienie"), 2000, QString(), QVariant(), QString());
        Procedura(w3, a, QStringLiteral("Usunięta"), 0, QStringLiteral("99"), 3, QString(), 3);
        // Out of the period; and a period of its own without any diagnosis.
        Wizyta(a, QStringLiteral("2024-04-01 00:00:00"), 3, 10, {{QStringLiteral("rozpoznanie"), QStringLiteral("A, B, C, D")}});
        Wizyta(a, QStringLiteral("2024-02-10 00:00:00"), 3, 10);

        Rezerwacja(a, QStringLiteral("2024-03-05 10:00:00"), 3, 100, QStringLiteral("  Porada\r\n"));
        Rezerwacja(b, QStringLiteral("2024-03-05 23:30:00"), 3, 50, QStringLiteral("Kontrola"));
        Rezerwacja(-1, QStringLiteral("2024-03-04 08:15:00"), 9, 0, QStringLiteral("Bez pacjenta"));
        Rezerwacja(a, QStringLiteral("2024-03-06 00:00:00"), 3, 70, QStringLiteral("Poza okresem"));
    }
    void Procedura(int wizyta, int pacjent, const QString& nazwa, int typ, const QString& kod, const QVariant& punkty,
                   const QString& vat, int zmStatus = 0)
    {
        E(QStringLiteral("insert into procedury (ID_PROC_WIZYTA, IDPAC_PROC, nazwa_proc, typ_proc, kod_procedury, "
                         "LiczbaPunktow, stawkaVat, ZMStatus) values (?,?,?,?,?,?,?,?)"),
          {wizyta, pacjent, nazwa, typ, kod, punkty, vat, zmStatus});
    }
    void Rezerwacja(int pacjent, const QString& kiedy, int stanowisko, int cena, const QString& usluga)
    {
        E(QStringLiteral("insert into Schedules (KEYFIELD, ID_PACJENTA, STARTTIME, ID_STANOWISKA, Cena, STATUS, NOTES) "
                         "values (?,?,?,?,?,4,?)"),
          {QStringLiteral("k%1").arg(++klucz), pacjent, kiedy, stanowisko, cena, usluga});
    }
    static ZadanieZestawienia Marzec()
    {
        ZadanieZestawienia z;
        z.Od = QDate(2024, 3, 1);
        z.Do = QDate(2024, 3, 5);
        return z;
    }
    QString Plik(const QString& nazwa, const std::function<bool(OdbiorcaLiniiCSV&)>& eksport)
    {
        const QString plik = katalog.filePath(nazwa);
        QString blad;
        EXPECT_TRUE(ZapiszCSV(plik, eksport, &blad)) << blad.toStdString();
        return plik;
    }

    // Visits and reservations at one time, a visit with several procedures: the read's parts end inside each tie.
    void DodajRemisy()
    {
        for (int i = 0; i < 4; ++i) {
            const int w = Wizyta(i % 2 ? a : b, QStringLiteral("2024-03-05 10:00:00"), 3, 10 + i,
                                 {{QStringLiteral("rozpoznanie"), QStringLiteral("J0%1").arg(i)}});
            for (int p = 0; p < i; ++p)
                Procedura(w, a, QStringLiteral("Iniekcja %1").arg(p), 0, QStringLiteral("99.%1").arg(p), 1, QString());
            Rezerwacja(i % 2 ? a : -1, QStringLiteral("2024-03-05 10:00:00"), 3, 5, QStringLiteral("R%1").arg(i));
        }
    }

    int a = 0, b = 0, klucz = 0;
};

TEST_F(EksportyCSV, WizytyCzytanePrzezPythona)
{
    ZadanieZestawienia z = Marzec();
    z.Do = QDate(2024, 3, 7);
    const QString plik = Plik(QStringLiteral("wizyty.csv"), [&](OdbiorcaLiniiCSV& l) { return EksportujWizytyDoCSV(z, l); });
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bajty = f.readAll();
    // The header exactly: the cells with a blank in double quotes, the others bare; k = 3.
    const QString naglowek = QStringLiteral(
        "LP;Stanowisko;Data;NrKarty;Nazwisko;Imię;\"Kod pocztowy\";Adres;Ulica;Numer;PESEL;PŁEĆ;OPIS;Usługa;ICD10;"
        "ICD10_1;ICD10_2;ICD10_3;Wykonał;\"Nazwa procedury\";\"Kod procedury\";\"Liczba punktów\";\"eWUS status\";"
        "\"eWUS Kod autoryzacji\";Cena;VAT\r\n");
    EXPECT_TRUE(bajty.startsWith(mir::NaCp1250(naglowek))) << bajty.left(300).toStdString();
    // What iconv makes of the bytes is the text the lines were: Windows-1250, no byte-order mark.
    const QByteArray utf8 = wspolne::UruchomProgram(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("cp1250"),
                                                                              QStringLiteral("-t"), QStringLiteral("utf-8"), plik});
    EXPECT_TRUE(utf8.startsWith(naglowek.toUtf8()));
    EXPECT_TRUE(utf8.contains("Wiśniewska;Zofia;00-950;Łódź;Długa;5;90010112345;K;\"Pierwsza linia\r\ndruga; \"\"cytat\"\"\""));
    EXPECT_TRUE(utf8.contains(";\"I10, E11, \"\"J 45\"\"\";I10;E11;\"J 45\";\"dr Łucja Trzecia\";"));

    const QList<QStringList> w = CzytajCSV(plik);
    ASSERT_EQ(w.size(), 5);  // the header, two procedures of the first visit, the second and the third visit
    for (const QStringList& r : w)
        EXPECT_EQ(r.size(), 26) << r.join('|').toStdString();
    const QStringList& ekg = w.at(1);
    EXPECT_EQ(ekg.mid(0, 3), (QStringList{"1", "Gabinet Żółty", "05-03-2024"}));
    EXPECT_EQ(ekg.at(12), QStringLiteral("Pierwsza linia\r\ndruga; \"cytat\""));
    EXPECT_EQ(ekg.mid(13, 13), (QStringList{"Porada", "I10, E11, \"J 45\"", "I10", "E11", "J 45", "dr Łucja Trzecia", "EKG",
                                            "89.52", "2,5", "OK", "X-1", "150", "zw"}));
    EXPECT_EQ(w.at(2).at(0), QStringLiteral("2"));
    EXPECT_EQ(w.at(2).mid(19, 3), (QStringList{"USG jamy brzusznej", "88.76", "0"}));
    // No procedures row: the visit's own code and points, no VAT; "-" for a station not in the list and
    // for the missing codes; the formula-looking names kept as text; no sex for 10 characters.
    const QStringList& bez = w.at(3);
    EXPECT_EQ(bez.mid(0, 2), (QStringList{"3", "-"}));
    EXPECT_EQ(bez.mid(4, 2), (QStringList{"'=SUMA(A1)", "'-Jan"}));
    EXPECT_EQ(bez.mid(10, 2), (QStringList{"9001011234", ""}));
    EXPECT_EQ(bez.mid(14, 12), (QStringList{"I10", "I10", "-", "-", "-", "", "W.01", "1,5", "", "", "40", ""}));
    // Diagnoses, observations and a deleted procedure only: one line as without procedures.
    EXPECT_EQ(w.at(4).at(0), QStringLiteral("4"));
    EXPECT_EQ(w.at(4).mid(19, 7), (QStringList{"", "", "0", "", "", "", ""}));

    // No diagnosis in the period: no ICD10_n columns, "Wykonał" right after "ICD10".
    ZadanieZestawienia luty;
    luty.Od = QDate(2024, 2, 1);
    luty.Do = QDate(2024, 2, 28);
    ListaLiniiCSV linie;
    ASSERT_TRUE(EksportujWizytyDoCSV(luty, linie));
    ASSERT_EQ(linie.Linie.size(), 2);
    EXPECT_TRUE(linie.Linie.at(0).contains(QStringLiteral(";ICD10;Wykonał;")));
    EXPECT_EQ(linie.Linie.at(0).count(QLatin1Char(';')), 22);
    EXPECT_TRUE(linie.Linie.at(1).endsWith(QStringLiteral(";;;0;;;10;")));
}

TEST_F(EksportyCSV, RezerwacjeCzytanePrzezPythona)
{
    const QString plik =
        Plik(QStringLiteral("rezerwacje.csv"), [](OdbiorcaLiniiCSV& l) { return EksportujRezerwacjeDoCSV(Marzec(), l); });
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith(mir::NaCp1250(QStringLiteral(
        "LP;Data_Godzina;Data;Godzina;NrKarty;Nazwisko;Imię;\"Kod pocztowy\";Adres;Ulica;Numer;Telefon;Email;PESEL;PŁEĆ;"
        "Usługa;Cena;Stanowisko;Wykonał_Lekarz\r\n1;\"04-03-2024 08:15\";04-03-2024;08:15;;;;;;;;;;;;\"Bez pacjenta\";0;;\r\n"))));
    const QList<QStringList> w = CzytajCSV(plik);
    ASSERT_EQ(w.size(), 4);  // 23:30 on the end day in, midnight after it out
    for (const QStringList& r : w)
        EXPECT_EQ(r.size(), 19);
    EXPECT_EQ(w.at(2), (QStringList{"2", "05-03-2024 10:00", "05-03-2024", "10:00", "W-1", "Wiśniewska", "Zofia", "00-950",
                                    "Łódź", "Długa", "5", "600100200", "z@example.org", "90010112345", "K", "Porada", "100",
                                    "Gabinet Żółty", "dr Łucja Trzecia"}));
    EXPECT_EQ(w.at(3).mid(0, 7), (QStringList{"3", "05-03-2024 23:30", "05-03-2024", "23:30", "", "'=SUMA(A1)", "'-Jan"}));
    EXPECT_EQ(w.at(3).at(14), QString());
}

// A long export is handed to the writing thread a part at a time: a file of several parts, the last of them
// short, reads back whole and in order, each quoted cell with its line break and its doubled quote.
TEST_F(EksportyCSV, PlikWieluCzesciCzytanyPrzezPythona)
{
    constexpr int kLinii = 30011;
    const QString plik = Plik(QStringLiteral("duzy.csv"), [](OdbiorcaLiniiCSV& l) {
        LiniaCSV linia;
        for (int i = 0; i < kLinii; ++i) {
            linia.Nowa().Liczba(i).Tekst(QStringLiteral("Wiśniewska Żaneta")).Tekst(QStringLiteral("ul. Łąkowa %1\ndruga; \"cytat\"").arg(i));
            linia.Wartosc(QStringLiteral("12-01-2015"));
            if (!l.Dodaj(linia.Linia()))
                return false;
        }
        return true;
    });
    EXPECT_GT(QFileInfo(plik).size(), 5 * 256 * 1024) << "a file of several parts";
    const QList<QStringList> w = CzytajCSV(plik);
    ASSERT_EQ(w.size(), kLinii);
    for (int i = 0; i < kLinii; ++i)
        ASSERT_EQ(w.at(i), (QStringList{QString::number(i), QStringLiteral("Wiśniewska Żaneta"),
                                        QStringLiteral("ul. Łąkowa %1\ndruga; \"cytat\"").arg(i), QStringLiteral("12-01-2015")}))
            << "line " << i;
}

TEST_F(EksportyCSV, LibreOfficeOtwieraJakBiuro)
{
    ZadanieZestawienia z = Marzec();
    z.Do = QDate(2024, 3, 7);
    const QString wizyty =
        Plik(QStringLiteral("wizyty.csv"), [&](OdbiorcaLiniiCSV& l) { return EksportujWizytyDoCSV(z, l); });
    const QString rezerwacje =
        Plik(QStringLiteral("rezerwacje.csv"), [](OdbiorcaLiniiCSV& l) { return EksportujRezerwacjeDoCSV(Marzec(), l); });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    wspolne::OpcjeProgramu opcje;
    opcje.limitMs = 300000;  // LibreOffice starts slowly on a busy machine
    // ";", '"', Windows-1250, from line 1, columns 2 and 3 read as day-month-year dates, Polish.
    const wspolne::WynikProgramu wynik = wspolne::Uruchom(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("profil")),
         QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59,34,33,1,2/4/3/4,1045"),
         QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"), folder.path(), wizyty,
         rezerwacje},
        opcje);
    ASSERT_TRUE(wynik.zakonczony && wynik.kod == 0) << wynik.bledy.constData();

    const QHash<QString, KomorkaXlsx> w = CzytajXlsx(folder.filePath(QStringLiteral("wizyty.xlsx")));
    ASSERT_FALSE(w.isEmpty());
    EXPECT_EQ(w.value(QStringLiteral("E2")).wartosc, QStringLiteral("Wiśniewska"));
    EXPECT_EQ(w.value(QStringLiteral("H2")).wartosc, QStringLiteral("Łódź"));
    EXPECT_EQ(w.value(QStringLiteral("C2")).typ, QStringLiteral("n"));
    EXPECT_EQ(w.value(QStringLiteral("C2")).wartosc, QStringLiteral("45356"));  // 5 March 2024
    const int punkty = 22, cena = 25;  // "Liczba punktów" and "Cena" with k = 3
    EXPECT_EQ(w.value(Kolumna(punkty) + QLatin1Char('2')).typ, QStringLiteral("n"));
    EXPECT_EQ(w.value(Kolumna(punkty) + QLatin1Char('2')).wartosc.toDouble(), 2.5);
    EXPECT_EQ(w.value(Kolumna(punkty) + QLatin1Char('3')).wartosc, QStringLiteral("0"));
    EXPECT_EQ(w.value(Kolumna(cena) + QLatin1Char('2')).typ, QStringLiteral("n"));
    EXPECT_EQ(w.value(Kolumna(cena) + QLatin1Char('2')).wartosc, QStringLiteral("150"));
    // A name that looks like a formula stays a text.
    const KomorkaXlsx nazwisko = w.value(QStringLiteral("E4"));
    EXPECT_FALSE(nazwisko.formula);
    EXPECT_NE(nazwisko.typ, QStringLiteral("n"));
    EXPECT_TRUE(nazwisko.wartosc.endsWith(QStringLiteral("=SUMA(A1)"))) << nazwisko.wartosc.toStdString();
    EXPECT_TRUE(w.value(QStringLiteral("M2")).wartosc.contains(QStringLiteral("druga; \"cytat\"")));

    const QHash<QString, KomorkaXlsx> r = CzytajXlsx(folder.filePath(QStringLiteral("rezerwacje.xlsx")));
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.value(QStringLiteral("C3")).wartosc, QStringLiteral("45356"));
    EXPECT_NEAR(r.value(QStringLiteral("B4")).wartosc.toDouble(), 45356 + 23.5 / 24, 1e-6);
    EXPECT_EQ(r.value(QStringLiteral("Q3")).typ, QStringLiteral("n"));
    EXPECT_EQ(r.value(QStringLiteral("Q3")).wartosc, QStringLiteral("100"));
    EXPECT_EQ(r.value(QStringLiteral("R3")).wartosc, QStringLiteral("Gabinet Żółty"));
}

TEST_F(EksportyCSV, NieudaneZapytanieNieTworzyPliku)
{
    E(QStringLiteral("drop table Schedules"));
    E(QStringLiteral("alter table procedury rename to procedury_stare"));
    for (const auto& eksport : std::vector<std::function<bool(OdbiorcaLiniiCSV&)>>{
             [](OdbiorcaLiniiCSV& l) { return EksportujWizytyDoCSV(Marzec(), l); },
             [](OdbiorcaLiniiCSV& l) { return EksportujRezerwacjeDoCSV(Marzec(), l); }}) {
        const QString plik = katalog.filePath(QStringLiteral("nowy.csv"));
        QString blad;
        EXPECT_FALSE(ZapiszCSV(plik, eksport, &blad));
        EXPECT_EQ(blad, kNieMoznaUtworzycRaportu);
        EXPECT_FALSE(QFile::exists(plik));
        EXPECT_EQ(QDir(katalog.path()).entryList({QStringLiteral("*.csv*")}, QDir::Files), QStringList());
    }
}

// The lines are written by a thread of the file's own: a write refused when the disk is full stops the export
// at the next lines, the file is not left behind, and the message is the file's, with the reason.
TEST_F(EksportyCSV, PelnyDyskPrzerywaEksport)
{
    constexpr int kLinii = 200000;
    const QString plik = katalog.filePath(QStringLiteral("duzy.csv"));
    const wspolne::WynikDziecka w = wspolne::WDziecku({rlim_t(1) << 20}, [&plik](QString* blad) {
        int przyjete = 0;
        const bool ok = ZapiszCSV(plik,
                                  [&przyjete](OdbiorcaLiniiCSV& l) {
                                      for (int i = 0; i < kLinii; ++i) {
                                          if (!l.Dodaj(QStringLiteral("%1;Kowalska Żaneta;12-01-2015;J45;TAK").arg(i)))
                                              return false;
                                          ++przyjete;
                                      }
                                      return true;
                                  },
                                  blad);
        *blad += QStringLiteral("|%1").arg(przyjete);
        return ok;
    });
    ASSERT_TRUE(w.zakonczone);
    EXPECT_FALSE(w.ok);
    const QString blad = w.blad.section(QLatin1Char('|'), 0, 0);
    const int przyjete = w.blad.section(QLatin1Char('|'), 1).toInt();
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie można zapisać pliku\n["))) << blad.toStdString();
    EXPECT_TRUE(blad.endsWith(QStringLiteral("Brak miejsca na dysku lub plik przekracza dopuszczalny rozmiar."))) << blad.toStdString();
    // Some 40 bytes a line: the export went on for a few parts past the megabyte, no further.
    EXPECT_GT(przyjete, 20000);
    EXPECT_LT(przyjete, 60000);
    EXPECT_FALSE(QFile::exists(plik));
    EXPECT_EQ(QDir(katalog.path()).entryList({QStringLiteral("*.csv*")}, QDir::Files), QStringList());
}


TEST_F(EksportyCSV, CzesciOdczytuDajaTeSameLinie)
{
    DodajRemisy();
    struct Przypadek {
        const char* opis;
        std::function<bool(OdbiorcaLiniiCSV&)> eksport;
    };
    const Przypadek przypadki[] = {
        {"visits, whole", [](OdbiorcaLiniiCSV& l) { return EksportujWizytyDoCSV(ZadanieZestawienia(), l); }},
        {"visits, period", [](OdbiorcaLiniiCSV& l) { return EksportujWizytyDoCSV(Marzec(), l); }},
        {"reservations", [](OdbiorcaLiniiCSV& l) {
             ZadanieZestawienia z;
             return EksportujRezerwacjeDoCSV(z, l);
         }},
    };
    for (const Przypadek& p : przypadki) {
        mir::OdczytCzesciami::UstawWierszeCzesci(100000);
        ListaLiniiCSV cale;
        ASSERT_TRUE(p.eksport(cale)) << p.opis;
        ASSERT_GT(cale.Linie.size(), 6) << p.opis;
        for (int czesc : {1, 2, 3}) {
            mir::OdczytCzesciami::UstawWierszeCzesci(czesc);
            ListaLiniiCSV l;
            EXPECT_TRUE(p.eksport(l)) << p.opis;
            EXPECT_EQ(l.Linie, cale.Linie) << p.opis << " part " << czesc;
        }
    }
    mir::OdczytCzesciami::UstawWierszeCzesci(4096);
}

// Another station saves while the export writes its lines: its commit goes through, with no long wait.
TEST_F(EksportyCSV, ZapisInnejStacjiPodczasEksportu)
{
    DodajRemisy();
    mir::DbConnection inne;
    ASSERT_TRUE(inne.Open(plik, Klucz(), false));
    // Well over a part's read, well under the program's own wait.
    sqlite3_busy_timeout(inne.Handle(), 3000);
    struct Zapisujacy : OdbiorcaLiniiCSV {
        mir::DbConnection& inne;
        int linie = 0, zapisy = 0, nieudane = 0;
        explicit Zapisujacy(mir::DbConnection& i) : inne(i) {}
        bool Dodaj(const QString&) override
        {
            if (++linie % 2 == 0) {
                ++zapisy;
                if (!inne.Exec(QStringLiteral("update KARTOTEKA set TELEFON = ? where IDKARTY = 1"), {linie}))
                    ++nieudane;
            }
            return true;
        }
    };
    const std::function<bool(OdbiorcaLiniiCSV&)> eksporty[] = {
        [](OdbiorcaLiniiCSV& l) { return EksportujWizytyDoCSV(ZadanieZestawienia(), l); },
        [](OdbiorcaLiniiCSV& l) { return EksportujRezerwacjeDoCSV(ZadanieZestawienia(), l); },
    };
    mir::OdczytCzesciami::UstawWierszeCzesci(2);
    for (const auto& eksport : eksporty) {
        Zapisujacy z(inne);
        EXPECT_TRUE(eksport(z));
        EXPECT_GE(z.zapisy, 3);
        EXPECT_EQ(z.nieudane, 0);
    }
    mir::OdczytCzesciami::UstawWierszeCzesci(4096);
}

}  // namespace
}  // namespace raporty_test
