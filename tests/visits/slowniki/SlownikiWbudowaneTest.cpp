// Built-in contents of the form dictionaries: the shipped lists, the group rules of the restriction codes
// and the medical devices, the check that runs at each preparation of the dialog (question, refusal, per
// station), and a list whose file is missing.
#include "BazaOkna.h"

#include "visits/SlownikiWbudowane.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

using namespace mir;
using slowniki_testy::BazaOkna;

namespace {

// The file is closed when the function returns, so its content is on disk before the lists are
// loaded. A failed open leaves only this function, and the test goes on.
void ZapiszPlik(const QString& plik, const QByteArray& dane)
{
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dane);
}

// What a check hands over, without a database.
struct Zebrane {
    QList<SL_Item> pozycje;
    // The callback keeps a pointer to this object, so the object must outlive it and stay where it
    // is.
    std::function<void(const SL_Item&)> Zapis()
    {
        return [this](const SL_Item& it) { pozycje << it; };
    }
};

}  // namespace

TEST(SlownikiWbudowane, ShippedListsBesideTheProgram)
{
    // The folder of the lists is shared by the whole process, and other tests point it elsewhere,
    // so it is set again here.
    WczytajListyWbudowane(slowniki_testy::FolderListZBudowania());
    slowniki_testy::Komunikaty k;
    // Every question is answered with yes.
    k.odpowiedz = true;
    const struct {
        const char* klucz;
        int ile;
        const char* pierwsza;
        const char* ostatnia;
    } przypadki[] = {
        {"TK_PRZECIWWSKAZANIA", 9, "choroby alergiczne", "porfiria"},
        {"LAB_BADANIA", 21, "Mocz-badanie ogólne", "IgE całkowite"},
        {"SL_MP_PODSTAWA_OL", 7, "ust. 1 pkt 1 -  osoba ubiegająca się o wydanie prawa jazdy lub świadectwa kwalifikacji",
         "ust. 1 pkt 6 -  kandydat na instruktora lub egzaminatora osób ubiegających się o uprawnienia do kierowania "
         "pojazdami"},
    };
    for (const auto& p : przypadki) {
        Zebrane z;
        // The second argument is the number of entries the dictionary already holds; 0 makes the
        // filling possible.
        EXPECT_TRUE(WypelnijSlownikWbudowany(p.klucz, 0, k, z.Zapis())) << p.klucz;
        // Has to stop the test on a wrong count, because first and last must not be called on an
        // empty list.
        ASSERT_EQ(z.pozycje.size(), p.ile) << p.klucz;
        EXPECT_EQ(z.pozycje.first().nazwa, QString::fromUtf8(p.pierwsza));
        EXPECT_EQ(z.pozycje.last().nazwa, QString::fromUtf8(p.ostatnia));
        for (const SL_Item& it : z.pozycje) {
            EXPECT_LE(it.nazwa.size(), 199);  // the name column holds 200
            // An id of -1 marks an item that has not been stored yet.
            EXPECT_EQ(it.id, -1);
            EXPECT_EQ(it.kod, p.klucz);
            EXPECT_TRUE(it.grupa.isEmpty());
        }
    }
    // The sixth legal ground (242 characters) is cut rather than refused by the database.
    {
        Zebrane z;
        // Fills the same dictionary again, which asks its question once more.
        WypelnijSlownikWbudowany("SL_MP_PODSTAWA_OL", 0, k, z.Zapis());
        ASSERT_EQ(z.pozycje.size(), 7);
        EXPECT_TRUE(z.pozycje.at(5).nazwa.startsWith("ust. 1 pkt 5 -  osoba niepełnosprawna"));
        EXPECT_EQ(z.pozycje.at(5).nazwa.size(), 199);
        // Takes back that extra question, so that the count below covers the three fillings of the
        // loop alone.
        k.pytania.removeLast();
    }
    // The contraindications come without a question, the others after theirs, titled "Uwaga".
    ASSERT_EQ(k.pytania.size(), 2);
    // The recorder joins title and text with a vertical bar.
    EXPECT_EQ(k.pytania.at(0),
              "Uwaga|Słownik jest pusty. Czy chcesz wczytać domyślny zestaw badań laboratoryjnych?");
    EXPECT_EQ(k.pytania.at(1), "Uwaga|Słownik jest pusty. Czy chcesz wczytać domyślne podstawy?");

    // A dictionary that holds anything, or a key of no built-in list, is left alone.
    Zebrane z;
    // One existing entry is enough to stop the filling, even for a list that comes without a
    // question.
    EXPECT_FALSE(WypelnijSlownikWbudowany("TK_PRZECIWWSKAZANIA", 1, k, z.Zapis()));
    EXPECT_FALSE(WypelnijSlownikWbudowany("SL_UWAGI_LEKARZA", 0, k, z.Zapis()));
    EXPECT_TRUE(z.pozycje.isEmpty());
    // Neither refusal is an error, so no message is shown.
    EXPECT_TRUE(k.pokazane.isEmpty());
}

TEST(SlownikiWbudowane, RestrictionCodeGroups)
{
    // The 31 code lines with a few subcode lines after some of them.
    const QStringList kody{
        "01 - wymagana korekta i/lub ochrona wzroku:", "02  - wymagana korekta słuchu:",
        "03  - wymagane protezy/szyny ortopedyczne kończyn:",
        "05 - wymagane ograniczone korzystanie z pojazdu (obowiązkowe stosowanie subkodów):",
        "10 - wymagane modyfikacje w układzie zmiany biegów:", "15 - wymagana modyfikacja sprzęgła:",
        "20 - wymagane modyfikacje w układzie hamulcowym:", "25 - wymagane modyfikacje w układzie przyspieszenia:",
        "30 - wymagane wspólne modyfikacje układów hamowania i przyspieszenia:",
        "35 - wymagane modyfikacje urządzeń sterowania (przełączniki świateł, wycieraczki szyby przedniej, "
        "spryskiwacz, sygnał dźwiękowy, kierunkowskazy):",
        "40 - wymagane modyfikacje w układzie kierowniczym:", "42 - wymagane modyfikacje lusterka (lusterek):",
        "43 - wymagane modyfikacje fotela kierowcy:",
        "44 - wymagane modyfikacje motocykli (obowiązkowe stosowanie subkodów):",
        "45 - wyłącznie motocykle z koszem,", "70 - wymiana prawa jazdy wydanego za granicą,", "71 - wtórnik,",
        "72 - ograniczenie kategorii A do kategorii A1 w odniesieniu do konkretnych pojazdów,",
        "73 - ograniczenie kategorii B do kategorii B1 w odniesieniu do konkretnych pojazdów,",
        "74 - ograniczenie kategorii C do kategorii C1 w odniesieniu do konkretnych pojazdów,",
        "75 - ograniczenie kategorii D do kategorii D1 w odniesieniu do konkretnych pojazdów,",
        "76 - ograniczenie kategorii C+E do kategorii C1+E w odniesieniu do konkretnych pojazdów,",
        "77 - ograniczenie kategorii D+E do kategorii D1+E w odniesieniu do konkretnych pojazdów,",
        "78 - wyłącznie pojazdy z automatyczną skrzynią biegów,", "101 - wymagane dodatkowe oznakowanie pojazdu,",
        "102 - wymiana uzyskanego przed dniem 1 lipca 1999 r. prawa jazdy kategorii C bez posiadania kategorii B "
        "prawa jazdy,",
        "103 - wymiana uzyskanego przed dniem 1 lipca 1999 r. prawa jazdy kategorii D bez posiadania kategorii B "
        "prawa jazdy,",
        "104 - wymiana prawa jazdy kategorii M z ograniczeniem do kierowania tylko pojazdami wolnobieżnymi,",
        "105 - wymiana prawa jazdy kategorii trolejbusowej z ograniczeniem do kierowania tylko trolejbusami,",
        "106 - zakaz w zakresie kategorii B prawa jazdy przy posiadaniu kategorii C1, C, D1 lub D prawa jazdy,",
        "107 - wymagane dostosowanie pojazdu do rodzaju schorzenia."};
    // The indexes used below depend on the full set of lines.
    ASSERT_EQ(kody.size(), 31);
    // The built-in group lines are the first fifteen code lines, exactly.
    EXPECT_EQ(LinieGrupOgraniczen(), kody.mid(0, 15));
    // The line of code 45 is the odd one: at index 14 it is among the fifteen group lines, yet as
    // an entry it goes to "Inne". Only the fourteen lines before it, which end with a colon, are
    // their own group.
    for (int i = 0; i < kody.size(); ++i)
        EXPECT_EQ(GrupaOgraniczenia(kody.at(i)), i < 14 ? kody.at(i) : QStringLiteral("Inne")) << i;

    // A subcode takes the group line whose code matches the digits before its dot: 44.08 goes to
    // the line of 44. So 45.01 does land under 45, although the line of 45 itself does not. Code
    // 99 has no group line, and "x" has no code, so both fall to "Inne".
    const struct {
        const char* linia;
        QString grupa;
    } subkody[] = {
        {"01.01 -  okulary,", kody.at(0)},
        {"02.01 -  aparat słuchowy na jedno ucho,", kody.at(1)},
        {"02.02 -  aparat słuchowy na oboje uszu,", kody.at(1)},
        {"44.08 -  wysokość siedzenia,", kody.at(13)},
        {"45.01 -  cokolwiek,", kody.at(14)},
        {"99.01 -  bez swojego kodu,", "Inne"},
        {"x", "Inne"},
    };
    for (const auto& s : subkody)
        EXPECT_EQ(GrupaOgraniczenia(QString::fromUtf8(s.linia)), s.grupa) << s.linia;
}

TEST(SlownikiWbudowane, MedicalDevicesCutAt199AndGroupedByLetter)
{
    QTemporaryDir d;
    // Eight characters of code and blank plus 327 letters. Each of those letters takes two bytes
    // in UTF-8, so a cut made by bytes would give a different result from the expected cut by
    // characters.
    const QString dlugi = "H.02.03 " + QString(327, QChar(u'ś'));  // 335 characters
    ASSERT_EQ(dlugi.size(), 335);
    // Mixes what a real file may hold: CR LF and bare LF endings, an empty line, a line of blanks
    // alone, and a name with blanks at its end.
    ZapiszPlik(d.filePath("KODYWROBMED2.txt"),
               ("A.01.01 Protezowa wkładka do buta uzupełniająca stopę  \r\n\r\n   \r\n" + dlugi
                + "\r\nZ.04.02 Paski testowe do koagulometru\n")
                   .toUtf8());
    // The folder is given without a final separator here, while the build's folder has one; both
    // forms must work.
    WczytajListyWbudowane(d.path());
    slowniki_testy::Komunikaty k;
    k.odpowiedz = true;
    Zebrane z;
    ASSERT_TRUE(WypelnijSlownikWbudowany("KODYWROBMED2", 0, k, z.Zapis()));
    EXPECT_EQ(k.pytania, QStringList({"Uwaga|Słownik jest pusty. Czy chcesz wczytać słownik kodów wyrobów medycznych?"}));
    ASSERT_EQ(z.pozycje.size(), 3);  // blank lines skipped
    EXPECT_EQ(z.pozycje.at(0).nazwa, "A.01.01 Protezowa wkładka do buta uzupełniająca stopę  ");  // untrimmed
    EXPECT_EQ(z.pozycje.at(0).grupa, "A");
    // The first 199 characters: the eight of the code and 191 letters.
    EXPECT_EQ(z.pozycje.at(1).nazwa, dlugi.left(199));
    EXPECT_EQ(z.pozycje.at(1).grupa, "H");
    EXPECT_EQ(z.pozycje.at(2).grupa, "Z");
    // Puts the shipped lists back, since the loaded ones stay in force for the tests that follow.
    WczytajListyWbudowane(slowniki_testy::FolderListZBudowania());
}

TEST(SlownikiWbudowane, MissingOrEmptyListWritesNothingAndSaysSoOnce)
{
    QTemporaryDir d;
    // A file that exists but holds only blank lines has to behave like a missing one. The file for
    // SL_MP_OGRANICZENIA is not created at all.
    ZapiszPlik(d.filePath("LAB_BADANIA.txt"), "\r\n  \r\n");
    WczytajListyWbudowane(d.path());
    slowniki_testy::Komunikaty k;
    k.odpowiedz = true;
    Zebrane z;
    // The second round repeats both calls to show that each dictionary is reported once: four
    // calls, two messages.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(WypelnijSlownikWbudowany("SL_MP_OGRANICZENIA", 0, k, z.Zapis()));
        EXPECT_FALSE(WypelnijSlownikWbudowany("LAB_BADANIA", 0, k, z.Zapis()));
    }
    EXPECT_TRUE(z.pozycje.isEmpty());
    EXPECT_TRUE(k.pytania.isEmpty());  // nothing to offer, so nothing is asked
    EXPECT_EQ(k.pokazane,
              QStringList({"Brak wbudowanej listy dla słownika SL_MP_OGRANICZENIA (plik " + d.path()
                               + "/SL_MP_OGRANICZENIA.txt). Słownik pozostaje pusty.",
                           "Brak wbudowanej listy dla słownika LAB_BADANIA (plik " + d.path()
                               + "/LAB_BADANIA.txt). Słownik pozostaje pusty."}));
    WczytajListyWbudowane(slowniki_testy::FolderListZBudowania());
}

// ---- through the dialog and the database

TEST_F(BazaOkna, ContraindicationsFillWithoutQuestionUnderEmptyGroup)
{
    // The key must be set before UstawSlownik, which looks for a built-in list under it.
    d->Klucz = "TK_PRZECIWWSKAZANIA";
    d->UstawSlownik("Przeciwwskazania", 6, true, QString(), 0, false);
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
    EXPECT_EQ(d->Wiersze.size(), 9u);
    // The rows are in the database too, under the station set by the fixture, and not just in the
    // dialog.
    EXPECT_EQ(Licz("select count(*) from sl_opisy_form where typ = 'TK_PRZECIWWSKAZANIA' and idst = 1"), 9);
    EXPECT_EQ(d->ListaGrup, QStringList({"<wszystkie>", ""}));

    // Filled once: a later preparation leaves the rows as they are, and one row left is never refilled.
    E("delete from sl_opisy_form where nazwa <> 'porfiria'");
    // The rows were deleted behind the dialog's back, so this preparation has to notice what the
    // database holds now. One row counts as a filled dictionary.
    d->UstawSlownik("Przeciwwskazania", 6, true, QString(), 0, false);
    EXPECT_EQ(Podpisy(), QStringList({"porfiria"}));
    // Deleting the last one makes the next preparation fill again.
    E("delete from sl_opisy_form");
    d->UstawSlownik("Przeciwwskazania", 6, true, QString(), 0, false);
    EXPECT_EQ(d->Wiersze.size(), 9u);
}

TEST_F(BazaOkna, AnsweringNoLeavesTheDictionaryEmptyAndAsksAgain)
{
    d->Klucz = "LAB_BADANIA";
    komunikaty.odpowiedz = false;
    d->UstawSlownik("Badania", 6, true, QString(), 0, false);
    d->UstawSlownik("Badania", 6, true, QString(), 0, false);
    // A refusal is not remembered: each preparation that finds the dictionary empty asks again.
    EXPECT_EQ(komunikaty.pytania.size(), 2);
    EXPECT_TRUE(d->Wiersze.empty());
    EXPECT_EQ(Licz("select count(*) from sl_opisy_form"), 0);

    // The same dialog and the same empty dictionary; only the answer changes.
    komunikaty.odpowiedz = true;
    d->UstawSlownik("Badania", 6, true, QString(), 0, false);
    EXPECT_EQ(d->Wiersze.size(), 21u);
    EXPECT_EQ(Licz("select count(*) from sl_opisy_form where typ = 'LAB_BADANIA'"), 21);
    d->UstawSlownik("Badania", 6, true, QString(), 0, false);
    // Two refusals and one yes make three; the fourth preparation finds 21 rows and asks nothing.
    EXPECT_EQ(komunikaty.pytania.size(), 3);  // not asked once filled
}

TEST_F(BazaOkna, EachStationGetsItsOwnCopyWithPerStationDictionaries)
{
    // Set in the test body because the fixture's SetUp switches it off; TearDown does so again
    // afterwards.
    SlownikiNaStanowisko = true;
    komunikaty.odpowiedz = true;
    d->Klucz = "SL_MP_PODSTAWA_OL";
    // Station 1 comes back at the end to show that its copy is found again and not filled twice.
    for (int st : {1, 2, 1}) {
        d->UstawIdStanowiska(st);
        d->UstawSlownik("Podstawa", 6, true, QString(), 0, false);
        EXPECT_EQ(d->Wiersze.size(), 7u) << st;
    }
    // Seven and not fourteen, although station 1 was prepared twice.
    EXPECT_EQ(Licz("select count(*) from sl_opisy_form where idst = 1"), 7);
    EXPECT_EQ(Licz("select count(*) from sl_opisy_form where idst = 2"), 7);
    // One question for each station; the return to station 1 asked nothing.
    EXPECT_EQ(komunikaty.pytania.size(), 2);

    // Held in common, the first station's copy serves the second.
    SlownikiNaStanowisko = false;
    d->UstawIdStanowiska(3);
    d->UstawSlownik("Podstawa", 6, true, QString(), 0, false);
    // No copy was made for station 3, since the rows already stored count as the common
    // dictionary.
    EXPECT_EQ(Licz("select count(*) from sl_opisy_form where idst = 3"), 0);
}
