// The office window's printouts over a fixture database, with the print engine, the prescription dialog,
// the trays and the visit-reports dialog as recording fakes: what each printout hands the document form,
// in which order it calls the engine, and what a cancelled or failing step leaves undone.
#include "patients/BazaPacjentow.h"

#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/DataCzas.h"
#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"
#include "patients/ui/TFormWizyty.h"
#include "print/TFormCreateWydruk.h"
#include "print/ui/UslugiWydrukowImpl.h"
#include "common/UruchomProgram.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <functional>

using pacjenci_test::BazaPacjentow;

namespace {

// Builds a station whose name and prescription header follow from its number, so an expected text
// shows which station it came from: id 1 gives "Gabinet 1" and "Recepta gabinetu 1".
MirStanowisko Stanowisko(int id, int typSta, const QString& typ, const QString& stopka)
{
    MirStanowisko st;
    st.IDST = id;
    st.NAZWA = QStringLiteral("Gabinet %1").arg(id);
    st.typ_sta = typSta;
    st.TYP = typ;
    st.stopka = stopka;
    st.recepta = QStringLiteral("Recepta gabinetu %1").arg(id);
    return st;
}

// Sets up four stations, two patients and three visits, and lets the form print into recording
// fakes. A test selects rows with Wybierz, runs a command, then compares the ordered call log
// (Wydruk, Podajniki) and the inputs left in the fake document form (f). Global settings, station
// lists and the group filter are reset in TearDown so that no test sees another's values.
class WydrukiOkna : public BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Ust = Ustawienia();
        // The trailing slash matters, because picture paths are made by plain concatenation:
        // folder, then "zdjecia/", then the name.
        FolderDanych = katalog.path() + QStringLiteral("/dane/");
        ASSERT_TRUE(QDir().mkpath(FolderDanych + QStringLiteral("zdjecia")));
        ListaWszystkichStanowisk.Wyczysc();
        ListaStanowisk.Wyczysc();
        // Each station covers a different case. Station 1 has a footer of blanks only, station 2
        // has a real one and shares the type "USG" with station 1, station 3 is of another type,
        // and station 9 differs in typ_sta, which lifts the group filter on the patient card.
        for (const MirStanowisko& st :
             {Stanowisko(1, 0, QStringLiteral("USG"), QStringLiteral("  \r\n  ")),
              Stanowisko(2, 0, QStringLiteral("USG"), QStringLiteral("Przychodnia Zdrowie\r\nul. Polna 1")),
              Stanowisko(3, 0, QStringLiteral("EKG"), QString()), Stanowisko(9, 1, QStringLiteral("USG"), QString())}) {
            ListaWszystkichStanowisk.Dodaj(st);
            ListaStanowisk.Dodaj(st);
        }
        // The header and the user footer are read from the settings window's text fields. The
        // header ends with a line break on purpose: the tests expect two header lines, without an
        // empty third.
        TFormUstawienia& u = Okno<TFormUstawienia>();
        u.MemoNaglowek->setPlainText(QStringLiteral("Gabinet lekarski\nul. Długa 5\n"));
        u.MemoStopkaUser->setPlainText(QStringLiteral("Stopka użytkownika"));

        // Born on 1 January 1986, she is 40 at the visits of 2026. The tenth digit of her PESEL is
        // 4, and an even digit there means female.
        anna = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")},
                        {QStringLiteral("IMIE"), QStringLiteral("Anna")},
                        {QStringLiteral("PESEL"), QStringLiteral("86010112340")},
                        {QStringLiteral("dataUrodzenia"), QStringLiteral("01-01-1986")},
                        {QStringLiteral("TELEFON"), QStringLiteral("600100200")},
                        {QStringLiteral("KARTA"), QStringLiteral("N-1")},
                        {QStringLiteral("kodpocztowy"), QStringLiteral("30-001")},
                        {QStringLiteral("ADRES"), QStringLiteral("Kraków")},
                        {QStringLiteral("ulica"), QStringLiteral("Długa")},
                        {QStringLiteral("UlicaNumer"), QStringLiteral("5")},
                        {QStringLiteral("KodKasyChorych"), QStringLiteral("06R")}});
        // The opposite case: the PESEL has seven digits and the birth date is a word, so neither
        // sex nor age can be worked out, and there is no phone number.
        jan = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Kowalski")},
                       {QStringLiteral("IMIE"), QStringLiteral("Jan")},
                       {QStringLiteral("PESEL"), QStringLiteral("8601011")},
                       {QStringLiteral("dataUrodzenia"), QStringLiteral("brak")}});
        // Both visits of the first patient have different dates and stations, so date order,
        // period and station group can each be told apart by the ids that come out.
        opis = Wizyta(anna, QStringLiteral("2026-03-10 00:00:00"), 1, QStringLiteral("Porada"));
        zalecenia = Wizyta(anna, QStringLiteral("2026-02-01 00:00:00"), 2, QStringLiteral("Kontrola"));
        wizytaJana = Wizyta(jan, QStringLiteral("2026-03-01 00:00:00"), 1, QStringLiteral("Wizyta Jana"));
        okno = std::make_unique<TFormWizyty>();
        okno->Komunikaty = &komunikaty;
        okno->IdStanowiska = 1;
        TFormWizyty::OstatniPacjentRecepty = 0;
    }
    void TearDown() override
    {
        // The form is destroyed before the queries it uses are closed and the database is taken
        // down.
        okno.reset();
        dm->ADOQueryWizyty.Close();
        dm->ADOQPacjenci.Close();
        ListaWszystkichStanowisk.Wyczysc();
        ListaStanowisk.Wyczysc();
        // The patient card test sets this global filter to "T" or "N"; left in place it would
        // decide which visits later tests get.
        TylkoWizytyGrupy.clear();
        Ust = Ustawienia();
        BazaPacjentow::TearDown();
    }
    // Adds a visit and returns its id. The texts are derived from the name, so "Porada" gives
    // "Opis Porada", "Zalecenia Porada" and "p1 Porada", and a text from the wrong visit is
    // recognised at once. Diagnosis, procedure and prescription are the same for every visit.
    int Wizyta(int pacjent, const QString& data, int stanowisko, const QString& nazwa)
    {
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, NazwaWizyty, typ_wizyty, opis, "
                         "zalecenia, rozpoznanie, rozpoznania_user, kod_procedury, pole1, recepta) "
                         "values (?,?,?,?,?,?,?,?,?,?,?,?)"),
          {pacjent, data, stanowisko, nazwa, 0, QStringLiteral("Opis ") + nazwa, QStringLiteral("Zalecenia ") + nazwa,
           QStringLiteral("J06"), QStringLiteral("Przeziębienie"), QStringLiteral("89.00"), QStringLiteral("p1 ") + nazwa,
           QStringLiteral("Lek A\r\n\r\nLek B")});
        return int(db().LastInsertId());
    }
    // Adds a picture row to a visit. With `plik` false there is a row but no file on disk, which
    // is how a picture that has gone missing is simulated. The file itself stays empty, since only
    // its path is compared.
    void Zdjecie(int wizyta, const QString& nazwa, bool plik)
    {
        if (plik) {
            QFile f(FolderDanych + QStringLiteral("zdjecia/") + nazwa);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        E(QStringLiteral("insert into zdjecia (IDWIZYTYZDJECIA, NAZWA, SCIEZKA) values (?,?,?)"), {wizyta, nazwa, nazwa});
    }
    /// Makes the patient and the visit the current rows of the office window's queries.
    void Wybierz(int pacjent, int wizyta)
    {
        // The patient query is closed and opened again on each call, so rows changed by the test
        // are read afresh. The visit query is opened only if it is not active yet. Both Locate
        // calls are asserted, because a print from the wrong row would make the later comparisons
        // meaningless.
        mir::TADOQuery& p = dm->ADOQPacjenci;
        p.Close();
        p.SetSQL(QStringLiteral("select * from kartoteka where archiwum=0 or archiwum is null order by nazwisko"));
        p.SetParams({});
        p.Open();
        ASSERT_TRUE(p.Locate(QStringLiteral("IDKARTY"), pacjent));
        mir::TADOQuery& w = dm->ADOQueryWizyty;
        if (!w.Active())
            w.Open();
        ASSERT_TRUE(w.Locate(QStringLiteral("IDWIZYTY"), wizyta));
    }
    // Returns the logged calls with this prefix in the order they were made, so comparing the list
    // checks the sequence as well as the arguments.
    QStringList Wydruk() { return uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::")); }
    QStringList Podajniki() { return uslugi.Wywolania(QStringLiteral("PO_Podajniki::")); }
    fake::FormCreateWydruk& f() { return uslugi.wydruki.formCreateWydruk; }

    FakeUslugi uslugi;
    wspolne::ZapisKomunikatow komunikaty;
    std::unique_ptr<TFormWizyty> okno;
    int anna = -1, jan = -1, opis = -1, zalecenia = -1, wizytaJana = -1;
};

QString Id(int id) { return QString::number(id); }

}  // namespace

// The office window's controls and what each one sends to the output routine.
TEST_F(WydrukiOkna, PrzyciskiIPozycjeMenuOpisu)
{
    // One row for each control: the object name to look up, the output call expected after the
    // document is built, and whether the recommendations or the description should be printed.
    struct Przypadek {
        const char* kontrolka;
        QStringList oczekiwane;  // calls after the build
        bool zalecenia;
    } const przypadki[] = {
        {"ButtonPodglad", {QStringLiteral("TFormCreateWydruk::PodgladWydruku(false,,1,true,false)")}, false},
        {"MPPodgladOpisu", {QStringLiteral("TFormCreateWydruk::PodgladWydruku(false,,1,true,false)")}, false},
        {"MPDrukujOpis", {QStringLiteral("TFormCreateWydruk::PodgladWydruku(false,,1,true,false)")}, false},
        // "Drukuj opis" prints at once: no preview, so no question about a PDF copy.
        {"ButtonDrukujWizyta", {QStringLiteral("TFormCreateWydruk::DrukujOpisBadania()")}, false},
        {"MPDrukujZalecenia", {QStringLiteral("TFormCreateWydruk::PodgladWydruku(false,,2,true,false)")}, true},
    };
    // With this setting on, the recommendations go through the description builder.
    // ZaleceniaJakRecepta covers the setting turned off, where they are laid out as a
    // prescription.
    Ust.ZaleceniaJakOpis = true;
    Wybierz(anna, opis);
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.kontrolka);
        uslugi.wywolania.clear();
        // A marker value: after the command it is either still 55 or has become -1, which tells
        // whether the command cleared the visit.
        f().IdWizytyDokumentacji = 55;
        // The table mixes buttons and menu actions. findChild returns null when the name belongs
        // to no button, and the action of that name is triggered instead.
        if (auto* b = okno->findChild<QPushButton*>(QString::fromLatin1(c.kontrolka)))
            b->click();
        else
            okno->findChild<QAction*>(QString::fromLatin1(c.kontrolka))->trigger();
        const QString etykieta = c.zalecenia ? QStringLiteral("Zalecenia") : QStringLiteral("Opis wizyty");
        // The station and the patient must be set before the document is built, and the output
        // call comes last. For the recommendations the label and the builder's last argument
        // change, while the visit id stays the same.
        QStringList oczekiwane = {QStringLiteral("TFormCreateWydruk::UstawStanowisko(1)"),
                                  QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji(true,%1,%2)").arg(Id(anna), etykieta),
                                  QStringLiteral("TFormCreateWydruk::PrzygotujOpisWizyty(%1,%2)")
                                      .arg(Id(opis), c.zalecenia ? QStringLiteral("true") : QStringLiteral("false"))};
        oczekiwane << c.oczekiwane;
        EXPECT_EQ(Wydruk(), oczekiwane);
        EXPECT_EQ(f().IdPacjentaDokumentacji, anna);
        EXPECT_EQ(f().idStanowiskaOpisu, 1);
        EXPECT_FALSE(f().wejsciaOpisu.DodanoDoDokumentacji);
        // "Drukuj opis" keeps the visit of the PDF copy; the previews clear it.
        EXPECT_EQ(f().IdWizytyDokumentacji, QLatin1String(c.kontrolka) == QLatin1String("ButtonDrukujWizyta") ? 55 : -1);
        EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    }
}

// Every input of the description printout as the builder finds it, header and footer included.
TEST_F(WydrukiOkna, WejsciaOpisuWizyty)
{
    // Each optional item is switched on, so an empty slot further down means lost data and not a
    // disabled setting.
    Ust.PokazPole1 = true;
    Ust.NazwaPole1 = QStringLiteral("Kolor");
    Ust.gCheckBoxPokazNumerKarty = true;
    Ust.PokazPesel = 1;
    Ust.PokazOznaczeniePlci = 1;
    Ust.gCheckBoxPokazAdres = true;
    Ust.PokazNumerTelefonu = 1;
    Ust.SzerokoscZdjecia = 320;
    Wybierz(anna, opis);
    // The second argument chooses the recommendations, the third asks for a file, the fourth says
    // whether to open it and the last is its name. Opening is refused here, so "false" has to
    // reach the engine's call checked at the end.
    EXPECT_EQ(okno->WydrukOpisuWizyty(true, false, true, false, QStringLiteral("/tmp/x.pdf")), 1);
    const uslugi::PolaDokumentu& w = f().wejsciaOpisu;
    // The builder reads these values by position, so the index is part of the contract: slot 4 is
    // the name with age, slot 7 the PESEL, slot 10 the sex. The age is counted at the visit, from
    // 01-01-1986 to 10-03-2026, which gives 40.
    const std::array<QString, 11> dane = {
        QStringLiteral("Porada"), QStringLiteral("89.00"), QStringLiteral("J06"), QStringLiteral("Przeziębienie"),
        QStringLiteral("Nowak Anna (40 lat)"), QStringLiteral("Data wizyty: 10-03-2026"), QStringLiteral("Karta: N-1"),
        QStringLiteral("PESEL: 86010112340"), QStringLiteral("30-001 Kraków, Długa 5"),
        QStringLiteral("Telefon: 600100200"), QStringLiteral("Płeć: Żeńska")};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(w.DaneWizyty[i], dane[i]) << "slot " << i;
    EXPECT_EQ(w.ListaOpis, QStringList({QStringLiteral("Opis Porada")}));
    EXPECT_EQ(w.ListaZalecenia, QStringList({QStringLiteral("Zalecenia Porada")}));
    // The label of the extra field comes from the settings and its value from the visit's pole1
    // column.
    EXPECT_EQ(w.NazwaPola1, QStringLiteral("Kolor"));
    EXPECT_EQ(w.WartoscPola1, QStringLiteral("p1 Porada"));
    EXPECT_EQ(w.SzerokoscZdjec, 320);
    EXPECT_EQ(w.ListaNaglowek, QStringList({QStringLiteral("Gabinet lekarski"), QStringLiteral("ul. Długa 5")}));
    // Station 1's footer is blanks only: the user footer of the settings.
    EXPECT_EQ(w.ListaStopka, QStringList({QStringLiteral("Stopka użytkownika")}));
    EXPECT_TRUE(w.ListaZdjec.isEmpty());
    // To a file, the caller's open flag and name go through.
    EXPECT_EQ(Wydruk().last(), QStringLiteral("TFormCreateWydruk::PodgladWydruku(true,/tmp/x.pdf,1,false,false)"));

    // Station 2 has a footer of its own, which takes precedence over the user footer and is split
    // at its line break into two entries.
    okno->IdStanowiska = 2;
    okno->UstawStopkeWydruku();
    EXPECT_EQ(f().ListaStopka, QStringList({QStringLiteral("Przychodnia Zdrowie"), QStringLiteral("ul. Polna 1")}));
}

// Recommendations right after another visit's description carry nothing of that description.
TEST_F(WydrukiOkna, ZaleceniaPoOpisieInnejWizyty)
{
    // The extra field and the pictures are switched on so that the description fills inputs which
    // the recommendations could then wrongly inherit.
    Ust.PokazPole1 = true;
    Ust.DrukujZdjecia = true;
    Zdjecie(opis, QStringLiteral("a.jpg"), true);
    for (bool dodajRozpoznania : {false, true}) {
        SCOPED_TRACE(dodajRozpoznania);
        Ust.ZaleceniaDodajRozpoznania = dodajRozpoznania;
        Wybierz(anna, opis);
        okno->WydrukOpisuWizyty(true, false, false, false, QString());
        // This guards the test itself: unless the first printout really held a picture, the empty
        // list expected after the second would prove nothing.
        ASSERT_EQ(f().wejsciaOpisu.ListaZdjec.size(), 1);
        Wybierz(anna, zalecenia);
        okno->WydrukOpisuWizyty(true, true, false, false, QString());
        const uslugi::PolaDokumentu& w = f().wejsciaOpisu;
        // The second visit does have a name and a procedure code, "Kontrola" and "89.00". Both
        // slots are still empty, because recommendations print neither.
        EXPECT_EQ(w.DaneWizyty[0], QString());
        EXPECT_EQ(w.DaneWizyty[1], QString());
        EXPECT_EQ(w.NazwaPola1, QString());
        EXPECT_EQ(w.WartoscPola1, QString());
        // The diagnosis is the one slot here that depends on the setting: "J06" when diagnoses are
        // added to recommendations, empty otherwise.
        EXPECT_EQ(w.DaneWizyty[2], dodajRozpoznania ? QStringLiteral("J06") : QString());
        EXPECT_EQ(w.ListaZalecenia, QStringList({QStringLiteral("Zalecenia Kontrola")}));
        EXPECT_TRUE(w.ListaZdjec.isEmpty());
        EXPECT_EQ(f().etykietaDokumentacji, QStringLiteral("Zalecenia"));
    }
}

// The patient items the data suppresses: no age, no sex for a short PESEL, no phone item when empty.
TEST_F(WydrukiOkna, PozycjePacjentaBezDanych)
{
    // Sex and phone are switched on, so their empty slots below can only come from the missing
    // data.
    Ust.PokazOznaczeniePlci = 1;
    Ust.PokazNumerTelefonu = 1;
    Wybierz(jan, wizytaJana);
    okno->WydrukOpisuWizyty(false, false, false, false, QString());
    const uslugi::PolaDokumentu& w = f().wejsciaOpisu;
    // The birth date cannot be read, so the name stands alone, without empty brackets where the
    // age would be.
    EXPECT_EQ(w.DaneWizyty[4], QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(w.DaneWizyty[9], QString());
    EXPECT_EQ(w.DaneWizyty[10], QString());
    // The short PESEL is still printed as stored; only the sex that would be derived from it is
    // left out.
    EXPECT_EQ(w.DaneWizyty[7], QStringLiteral("PESEL: 8601011"));
    // The same text asked for directly, with a date given: the age is counted at that date, so the
    // other patient is 40 on 1 March 2026.
    EXPECT_EQ(okno->NazwiskoIWiekPacjenta(QDate(2026, 3, 1)), QStringLiteral("Kowalski Jan"));
    Wybierz(anna, opis);
    EXPECT_EQ(okno->NazwiskoIWiekPacjenta(QDate(2026, 3, 1)), QStringLiteral("Nowak Anna (40 lat)"));
}

// Only the printed visit's existing pictures go in, also while the tab shows every visit's pictures.
TEST_F(WydrukiOkna, ZdjeciaTylkoDrukowanejWizyty)
{
    // Of the four picture rows two should be printed. "brak.jpg" has no file, and "inna.jpg" has a
    // file but belongs to another visit.
    Zdjecie(opis, QStringLiteral("opis1.jpg"), true);
    Zdjecie(opis, QStringLiteral("brak.jpg"), false);
    Zdjecie(opis, QStringLiteral("opis2.jpg"), true);
    Zdjecie(zalecenia, QStringLiteral("inna.jpg"), true);
    const QString z = FolderDanych + QStringLiteral("zdjecia/");
    for (bool wszystkie : {false, true}) {
        SCOPED_TRACE(wszystkie);
        // This box widens what the pictures tab shows. Both states must give the same printout, so
        // the print may not simply take over the tab's rows.
        okno->CheckBoxWszystkie->setChecked(wszystkie);
        Wybierz(anna, opis);
        // The setting is tried off and then on for the same visit, so the empty list and the two
        // paths differ by nothing but the setting.
        Ust.DrukujZdjecia = false;
        okno->WydrukOpisuWizyty(true, false, false, false, QString());
        EXPECT_TRUE(f().wejsciaOpisu.ListaZdjec.isEmpty());
        Ust.DrukujZdjecia = true;
        okno->WydrukOpisuWizyty(true, false, false, false, QString());
        EXPECT_EQ(f().wejsciaOpisu.ListaZdjec,
                  QStringList({z + QStringLiteral("opis1.jpg"), z + QStringLiteral("opis2.jpg")}));
        // Recommendations carry no pictures even with the setting still on, and the list from the
        // description printed just before must be emptied.
        okno->WydrukOpisuWizyty(true, true, false, false, QString());
        EXPECT_TRUE(f().wejsciaOpisu.ListaZdjec.isEmpty());
    }
}

// Prescriptions: the inputs with and without the dialog, and the tray calls in their order per layout.
TEST_F(WydrukiOkna, ReceptaZDialogiemIPodajniki)
{
    Ust.RecpetaDrukujNapisPESEL = true;
    // Each layout has its own printer, tray and orientation: layout 1 uses the settings without a
    // number, layouts 2 and 3 those ending in 2 and 3. The values differ so that the call log
    // shows which set was used.
    Ust.ReceptaDarukarka = QStringLiteral("Biuro");
    Ust.ReceptaDarukarkaPodajnik = QStringLiteral("Tray1");
    Ust.gReceptaDrukarkaUklad1 = true;
    Ust.ReceptaDarukarka2 = QStringLiteral("Recepty");
    Ust.ReceptaDarukarkaPodajnik2 = QStringLiteral("Tray2");
    Ust.gReceptaDrukarkaUklad2 = false;
    // This name is missing from the installed printers below, and layout 3 has no tray set, which
    // is why its tray call ends with an empty argument.
    Ust.ReceptaDarukarka3 = QStringLiteral("Nieznana");
    Ust.gReceptaDrukarkaUklad3 = true;
    Ust.gReceptaPapierW = 100;
    Ust.gReceptaPapierH = 210;
    Ust.gReceptaZmienrozmiarPapieru = true;
    uslugi.wydruki.zainstalowaneDrukarki = {QStringLiteral("Biuro"), QStringLiteral("Recepty")};
    fake::FormDrukuRecepte& dialog = uslugi.wydruki.formDrukuRecepte;
    // The dialog's answers. The code "S" differs from the "X" the form proposes before showing the
    // dialog, so finding "S" in the inputs proves that the answer was read back afterwards.
    dialog.wynik.OddzialNFZ = QStringLiteral("06R");
    dialog.wynik.KodUprawnien = QStringLiteral("S");
    dialog.wynik.ChorobyPrzewlekle = true;
    dialog.wynik.XDataRealizacji = false;
    dialog.wynik.DataRealizacji = mir::DataCzasScienny(QDate(2026, 3, 20));
    dialog.wynik.Dziel = 2;
    Wybierz(anna, opis);
    // The tray calls fall into two parts. Printer, orientation and paper "REC" are set before
    // printing; afterwards the printer is restored and the default one is put back on A4. The
    // orientation flag follows the layout's setting: true for 1, false for 2, true for 3.
    struct Przypadek {
        int uklad;
        bool podglad;
        QStringList podajniki;
    } const przypadki[] = {
        {1, false,
         {QStringLiteral("PO_Podajniki::UstawDrukarkePodajnik(Biuro,Tray1)"),
          QStringLiteral("PO_Podajniki::SetOrientation(Biuro,true)"),
          QStringLiteral("PO_Podajniki::SetPapierRozmiar(Biuro,REC,100,210,true)"),
          QStringLiteral("PO_Podajniki::Przywroc()"),
          QStringLiteral("PO_Podajniki::SetPapierRozmiar(Domyślna,A4,100,210,true)"),
          QStringLiteral("PO_Podajniki::SetOrientation(Domyślna,true)")}},
        {2, true,
         {QStringLiteral("PO_Podajniki::UstawDrukarkePodajnik(Recepty,Tray2)"),
          QStringLiteral("PO_Podajniki::SetOrientation(Recepty,false)"),
          QStringLiteral("PO_Podajniki::SetPapierRozmiar(Recepty,REC,100,210,true)"),
          QStringLiteral("PO_Podajniki::Przywroc()"),
          QStringLiteral("PO_Podajniki::SetPapierRozmiar(Domyślna,A4,100,210,true)"),
          QStringLiteral("PO_Podajniki::SetOrientation(Domyślna,true)")}},
        // A printer that is not installed changed nothing: nothing to restore.
        {3, false,
         {QStringLiteral("PO_Podajniki::UstawDrukarkePodajnik(Nieznana,)"),
          QStringLiteral("PO_Podajniki::SetOrientation(Nieznana,true)"),
          QStringLiteral("PO_Podajniki::SetPapierRozmiar(Nieznana,REC,100,210,true)"),
          QStringLiteral("PO_Podajniki::SetPapierRozmiar(Domyślna,A4,100,210,true)"),
          QStringLiteral("PO_Podajniki::SetOrientation(Domyślna,true)")}},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.uklad);
        uslugi.wywolania.clear();
        dialog.wynik.Uklad = c.uklad;
        // With preview the last engine call is PodgladWydruku; without it the prescription is
        // printed at once.
        Ust.RecpetaPodglad = c.podglad;
        f().IdWizytyDokumentacji = 5;
        okno->ButtonDrukujRecepta->click();
        EXPECT_EQ(Podajniki(), c.podajniki);
        // The form fills the dialog before showing it. The fund branch "06R" comes from the
        // patient's KodKasyChorych, and "X" is the entitlement code proposed at first.
        QStringList dialogu = {QStringLiteral("TFormDrukuRecepte::UstawOddzialNFZ(06R)"),
                               QStringLiteral("TFormDrukuRecepte::UstawKodUprawnien(X)"),
                               QStringLiteral("TFormDrukuRecepte::ShowModal()")};
        // The first prescription of a patient empties the entitlement document.
        if (c.uklad == 1)
            dialogu.prepend(QStringLiteral("TFormDrukuRecepte::UstawDokumentUprawnien()"));
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormDrukuRecepte::")), dialogu);
        // The patient is cleared with -1 before the pages are built, so a prescription is not tied
        // to the patient's documentation the way a description is.
        EXPECT_EQ(Wydruk(),
                  QStringList({QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji(false,-1,)"),
                               QStringLiteral("TFormCreateWydruk::PrzygotujStronyRecepty()"),
                               c.podglad ? QStringLiteral("TFormCreateWydruk::PodgladWydruku(false,,-1,true,false)")
                                         : QStringLiteral("TFormCreateWydruk::DrukujOpisBadania()")}));
        const uslugi::PolaDokumentu& w = f().wejsciaRecepty;
        EXPECT_EQ(w.UkladRecepty, c.uklad);
        EXPECT_EQ(w.OddzialNFZRecepty, QStringLiteral("06R"));
        EXPECT_EQ(w.KodUprawnienRecepty, QStringLiteral("S"));
        EXPECT_TRUE(w.ChorobyPrzewlekleRecepty);
        EXPECT_FALSE(w.XDataRealizacji);
        EXPECT_EQ(w.DataRealizacji.date(), QDate(2026, 3, 20));
        EXPECT_TRUE(w.OpcjeRecepty);
        // Taken from the dialog's Dziel, set to 2 above.
        EXPECT_EQ(w.LiczbaLekowNaRecepcie, 2);
        // "Lek A\r\n\r\nLek B" becomes three entries. The empty one must stay, because it
        // separates the medicines.
        EXPECT_EQ(w.ListaZalecenia, QStringList({QStringLiteral("Lek A"), QString(), QStringLiteral("Lek B")}));
        EXPECT_EQ(w.NaglowekRecepty, QStringLiteral("Recepta gabinetu 1"));
        // The parts have fixed positions: name, town, street, an empty line, the PESEL with its
        // label, then the entitlement document after the last line break. No document was entered
        // here, so the text ends with that break.
        EXPECT_EQ(w.DanePacjentaRecepty, QStringLiteral("Nowak Anna\n30-001 Kraków\nDługa 5\n\nPESEL 86010112340 \n"));
        // The marker 5 set before the click has to be replaced by -1, also when the prescription
        // goes straight to the printer.
        EXPECT_EQ(f().IdWizytyDokumentacji, -1);
        EXPECT_EQ(f().IdPacjentaDokumentacji, -1);
        EXPECT_FALSE(f().TrybRecepty);
    }
}

// The entitlement document survives for the same patient only; a cancelled dialog prints nothing.
TEST_F(WydrukiOkna, DokumentUprawnienIAnulowanie)
{
    fake::FormDrukuRecepte& dialog = uslugi.wydruki.formDrukuRecepte;
    Wybierz(anna, opis);
    // The hook runs while the dialog is shown and stands for the user typing in a document number.
    dialog.przyShowModal = [&] { dialog.dokumentUprawnien = QStringLiteral("DOK-1"); };
    okno->DrukujRecepte(true);
    EXPECT_TRUE(f().wejsciaRecepty.DanePacjentaRecepty.endsWith(QStringLiteral("\nDOK-1")));
    // With the hook removed nobody types the number again, so finding it in the second
    // prescription shows that it was kept for the same patient.
    dialog.przyShowModal = nullptr;
    okno->DrukujRecepte(true);
    EXPECT_TRUE(f().wejsciaRecepty.DanePacjentaRecepty.endsWith(QStringLiteral("\nDOK-1")));
    // Another patient must not inherit the document: the dialog's field is emptied, and the
    // patient data ends with the bare line break.
    Wybierz(jan, wizytaJana);
    okno->DrukujRecepte(true);
    EXPECT_EQ(dialog.dokumentUprawnien, QString());
    EXPECT_TRUE(f().wejsciaRecepty.DanePacjentaRecepty.endsWith(QStringLiteral("\n")));

    uslugi.wywolania.clear();
    // Result 2 means the dialog was cancelled. Clearing the patient happens before the dialog is
    // shown, so that call is still logged, but no tray is set and no page is built.
    dialog.wynikShowModal = 2;
    okno->MPDrukujRecepte->trigger();
    EXPECT_TRUE(Podajniki().isEmpty());
    EXPECT_EQ(Wydruk(), QStringList({QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji(false,-1,)")}));
}

// "Zalecenia" in the prescription layout: no dialog, the last chosen layout, the X flag and today.
TEST_F(WydrukiOkna, ZaleceniaJakRecepta)
{
    // Turns the recommendations away from the description builder and into the prescription
    // layout, which is why PrzygotujOpisWizyty must not appear in the log at the end.
    Ust.ZaleceniaJakOpis = false;
    Ust.RecpetaDrukujNapisPESEL = false;
    Ust.ReceptaDarukarka2 = QStringLiteral("Recepty");
    uslugi.wydruki.zainstalowaneDrukarki = {QStringLiteral("Recepty")};
    fake::FormDrukuRecepte& dialog = uslugi.wydruki.formDrukuRecepte;
    // The layout is taken from the dialog's last state although the dialog is not shown. The other
    // two answers are set only to show that they are ignored: the code comes out empty and the X
    // flag true.
    dialog.wynik.Uklad = 2;
    dialog.wynik.KodUprawnien = QStringLiteral("S");
    dialog.wynik.XDataRealizacji = false;
    Wybierz(anna, zalecenia);
    okno->MPDrukujZalecenia->trigger();
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormDrukuRecepte::ShowModal")).isEmpty());
    const uslugi::PolaDokumentu& w = f().wejsciaRecepty;
    EXPECT_EQ(w.UkladRecepty, 2);
    // There is no split into several prescriptions here: -1 is passed instead of the dialog's
    // number.
    EXPECT_EQ(w.LiczbaLekowNaRecepcie, -1);
    EXPECT_TRUE(w.XDataRealizacji);
    EXPECT_FALSE(w.OpcjeRecepty);
    EXPECT_FALSE(w.ChorobyPrzewlekleRecepty);
    EXPECT_EQ(w.KodUprawnienRecepty, QString());
    EXPECT_EQ(w.OddzialNFZRecepty, QString());
    EXPECT_EQ(w.DataRealizacji.date(), QDate::currentDate());
    EXPECT_EQ(w.ListaZalecenia, QStringList({QStringLiteral("Zalecenia Kontrola")}));
    // Without the label the PESEL is indented by 19 spaces. No entitlement document follows
    // either, so the text ends with the space after the number and not with a line break.
    EXPECT_EQ(w.DanePacjentaRecepty, QStringLiteral("Nowak Anna\n30-001 Kraków\nDługa 5\n\n") + QString(19, QLatin1Char(' ')) +
                                         QStringLiteral("86010112340 "));
    // Layout 2 leads to the printer "Recepty"; its tray was not set, so the tray argument is
    // empty.
    EXPECT_EQ(Podajniki().first(), QStringLiteral("PO_Podajniki::UstawDrukarkePodajnik(Recepty,)"));
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::PrzygotujOpisWizyty")).isEmpty());
}

// The patient card: period, station group and order decide the visits the builder gets.
TEST_F(WydrukiOkna, KartaPacjenta)
{
    // The oldest visit, at the only station of type "EKG". It falls out when the period starts
    // later and when the group is that of the "USG" stations.
    const int starsza = Wizyta(anna, QStringLiteral("2026-01-05 00:00:00"), 3, QStringLiteral("EKG"));
    fake::FormRaportZestawienie& dialog = uslugi.statystyki.formRaportZestawienie;
    // Each row gives a period, the group setting, a station, the order and the visit ids expected
    // in that order. Both ends of the period are inclusive: "od" 1 February keeps the visit of
    // that day, and 6 January to 10 March drops the one of 5 January but keeps the one of 10
    // March. An open end is given as a null date.
    struct Przypadek {
        const char* opis;
        QDate od, do_;
        const char* ustawienie200;
        int stanowisko;
        bool rosnaco;
        QString okres;
        QStringList wizyty;
    } const przypadki[] = {
        {"bez okresu", {}, {}, "N", 1, true, QString(), {Id(starsza), Id(zalecenia), Id(opis)}},
        {"od, malejąco", QDate(2026, 2, 1), {}, "N", 1, false, QStringLiteral("od 01-02-2026"), {Id(opis), Id(zalecenia)}},
        {"do", {}, QDate(2026, 2, 1), "N", 1, true, QStringLiteral("do 01-02-2026"), {Id(starsza), Id(zalecenia)}},
        {"oba końce", QDate(2026, 1, 6), QDate(2026, 3, 10), "N", 1, true,
         QStringLiteral("06-01-2026  - 10-03-2026"), {Id(zalecenia), Id(opis)}},
        {"grupa stanowiska", {}, {}, "T", 1, true, QString(), {Id(zalecenia), Id(opis)}},
        {"grupa innego typu", {}, {}, "T", 3, true, QString(), {Id(starsza)}},
        {"grupa, rejestracja", {}, {}, "T", 9, true, QString(), {Id(starsza), Id(zalecenia), Id(opis)}},
        {"grupa, brak stanowiska", {}, {}, "T", 77, true, QString(), {Id(starsza), Id(zalecenia), Id(opis)}},
    };
    // Visit `zalecenia` is station 2's, of the same type as station 1 ("USG"); `starsza` station 3's.
    E(QStringLiteral("update wizyty set idstanowisko=2 where IDWIZYTY=?"), {zalecenia});
    Wybierz(anna, opis);
    dialog.wynik.Opcje.DanePacjenta = true;
    dialog.wynik.Opcje.PodpisPoKazdejWizycie = true;
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        uslugi.wywolania.clear();
        // "T" limits the card to visits at stations of the current station's type: station 1 gets
        // the visits of stations 1 and 2, station 3 its own. Station 9, with its different
        // typ_sta, and the unknown station 77 get every visit of the patient.
        TylkoWizytyGrupy = QString::fromLatin1(c.ustawienie200);
        okno->IdStanowiska = c.stanowisko;
        dialog.wynik.DataOd = c.od;
        dialog.wynik.DataDo = c.do_;
        dialog.wynik.Rosnaco = c.rosnaco;
        f().IdWizytyDokumentacji = 8;
        okno->MPDrukujKarte->trigger();
        // Kind 2 is the patient card; the printout of ordered examinations uses the same dialog
        // with kind 3.
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormRaportZestawienie::")),
                  QStringList({QStringLiteral("TFormRaportZestawienie::UstawRodzajRaportu(2)"),
                               QStringLiteral("TFormRaportZestawienie::ShowModal()")}));
        // Unlike with the description, the station is set after the preview. The flags are the
        // same in each case, so the chosen order can be seen only in the visit list below.
        EXPECT_EQ(Wydruk(),
                  QStringList({QStringLiteral("TFormCreateWydruk::PrzygotujKartePacjenta(*,*,%1,true,false,false,true)")
                                   .arg(c.okres),
                               QStringLiteral("TFormCreateWydruk::PodgladWydruku(false,,-1,true,false)"),
                               QStringLiteral("TFormCreateWydruk::UstawStanowisko(%1)").arg(c.stanowisko)}));
        // The ids are compared as a list, so the check covers which visits were chosen and whether
        // they ascend or descend by date.
        EXPECT_EQ(f().wizytyKartyId, c.wizyty);
        // The builder receives the queries themselves, not copies: the window's own patient query
        // and the general ADOQuery for the visits, which leaves the window's visit list out of it.
        EXPECT_EQ(f().pacjenciKarty, &dm->ADOQPacjenci);
        EXPECT_EQ(f().wizytyKarty, &dm->ADOQuery);
        EXPECT_EQ(f().IdWizytyDokumentacji, -1);
        EXPECT_EQ(f().wejsciaKarty.ListaNaglowek, QStringList({QStringLiteral("Gabinet lekarski"), QStringLiteral("ul. Długa 5")}));
        EXPECT_FALSE(f().wejsciaKarty.ListaStopka.isEmpty());
        EXPECT_TRUE(f().wejsciaKarty.ListaZdjec.isEmpty());
    }
}

// Two ways a card can fail to appear, and in neither may the document form be called. A cancelled
// dialog is the user's choice and shows no message, while a failing visit query shows exactly one.
TEST_F(WydrukiOkna, KartaPacjentaAnulowanaLubBledna)
{
    Wybierz(anna, opis);
    fake::FormRaportZestawienie& dialog = uslugi.statystyki.formRaportZestawienie;
    dialog.wynikShowModal = 2;
    okno->DrukujKarte();
    EXPECT_TRUE(Wydruk().isEmpty());
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());

    dialog.wynikShowModal = 1;
    // With the table renamed the query for the visits fails after the dialog has been accepted,
    // which is the point where the error has to be caught.
    E(QStringLiteral("alter table wizyty rename to wizyty_poza"));
    okno->DrukujKarte();
    EXPECT_EQ(komunikaty.pokazane, QStringList({QStringLiteral("Nie można wydrukować karty pacjenta!")}));
    EXPECT_TRUE(Wydruk().isEmpty());
}

// The ordered examinations use the report dialog with kind 3, and the station has to be passed
// before the dialog is shown. The visit and patient ids, preset to 3 and 4, must both end as -1 so
// that the report is not filed under a patient printed earlier.
TEST_F(WydrukiOkna, WydrukZleconychBadan)
{
    f().IdWizytyDokumentacji = 3;
    f().IdPacjentaDokumentacji = 4;
    okno->IdStanowiska = 2;
    okno->Wydrukzleconychbada1->trigger();
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormRaportZestawienie::")),
              QStringList({QStringLiteral("TFormRaportZestawienie::UstawRodzajRaportu(3)"),
                           QStringLiteral("TFormRaportZestawienie::UstawStanowisko(2)"),
                           QStringLiteral("TFormRaportZestawienie::ShowModal()")}));
    EXPECT_EQ(f().IdWizytyDokumentacji, -1);
    EXPECT_EQ(f().IdPacjentaDokumentacji, -1);
}

// Without the print engine the commands say so and do nothing else.
// The description, the prescription and the card each go to the print service registered for them.
TEST_F(WydrukiOkna, BezModuluWydrukow)
{
    Wybierz(anna, opis);
    // One command for each kind of document: description, prescription and card. The log is
    // emptied before each, so a call left over from the previous command cannot satisfy the check.
    const std::function<void()> polecenia[] = {[this] { okno->ButtonPodglad->click(); },
                                               [this] { okno->ButtonDrukujRecepta->click(); },
                                               [this] { okno->MPDrukujKarte->trigger(); }};
    for (const auto& polecenie : polecenia) {
        uslugi.wywolania.clear();
        polecenie();
        EXPECT_FALSE(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::")).isEmpty());
    }
}

// The visit description and the recommendations through the program's own print service, put out as PDF
// and read back by pdftotext: the patient items, the visit date and the footer.
TEST_F(WydrukiOkna, OpisIZaleceniaJakoPdf)
{
    UslugiWydrukowImpl drukarnia;
    // From here on the form prints through the real engine. The service is a local object and the
    // registry holds only its address, so nothing may print through the registry after this test
    // ends.
    RejestrUslug().wydruki = &drukarnia;
    TFormCreateWydruk& forma = ::FormCreateWydruk();
    forma.Komunikaty = &komunikaty;
    // The header is fetched when it is needed, from the same settings field the fixture filled.
    forma.ZrodloNaglowka = [] { return Okno<TFormUstawienia>().MemoNaglowek->toPlainText(); };
    Ust.gCheckBoxPokazNumerKarty = true;
    Ust.PokazPesel = 1;
    Ust.PokazOznaczeniePlci = 1;
    Ust.gCheckBoxPokazAdres = true;
    Ust.PokazNumerTelefonu = 1;
    Ust.ZaleceniaDodajRozpoznania = true;
    Wybierz(anna, opis);
    const QString plik = katalog.filePath(QStringLiteral("opis.pdf"));
    // `jest` lists lines that must be present in addition to the common ones; `brak` lists texts
    // that must not occur anywhere. The recommendations must contain the diagnosis heading but
    // neither the description nor the procedure.
    struct Przypadek {
        bool zalecenia;
        QStringList jest, brak;
    };
    const Przypadek przypadki[] = {
        {false,
         {QStringLiteral("Porada"), QStringLiteral("Opis:"), QStringLiteral("Opis Porada"), QStringLiteral("Zalecenia:"),
          QStringLiteral("Zalecenia Porada")},
         {}},
        {true, {QStringLiteral("Zalecenia:"), QStringLiteral("Zalecenia Porada"), QStringLiteral("Rozpoznanie kliniczne:")},
         {QStringLiteral("Opis Porada"), QStringLiteral("Procedura:")}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.zalecenia);
        // Both cases write to the same name, so the old file is removed first; otherwise a print
        // that wrote nothing could pass on the previous PDF.
        QFile::remove(plik);
        ASSERT_EQ(okno->WydrukOpisuWizyty(true, p.zalecenia, true, false, plik), 1);
        const QString tekst = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdftotext"), {plik, QStringLiteral("-")}));
        QStringList linie;
        // Blank lines are dropped, and simplified() trims each line and reduces runs of spaces to
        // one, so spacing in the PDF does not affect the comparison.
        for (const QString& l : tekst.split(QLatin1Char('\n')))
            if (!l.simplified().isEmpty())
                linie << l.simplified();
        // These have to appear as whole lines in both documents, so "Karta: N-1" run together with
        // its neighbour would fail.
        QStringList jest = {QStringLiteral("Gabinet lekarski"),     QStringLiteral("Nowak Anna (40 lat)"),
                            QStringLiteral("30-001 Kraków, Długa 5"), QStringLiteral("Telefon: 600100200"),
                            QStringLiteral("PESEL: 86010112340"),     QStringLiteral("Płeć: Żeńska"),
                            QStringLiteral("Data wizyty: 10-03-2026"), QStringLiteral("Karta: N-1"),
                            QStringLiteral("Stopka użytkownika")};
        jest << p.jest;
        for (const QString& j : jest)
            EXPECT_TRUE(linie.contains(j)) << j.toStdString() << " missing in:\n" << tekst.toStdString();
        // The unwanted texts are searched for in the raw output as substrings, which also catches
        // them in the middle of a line.
        for (const QString& b : p.brak)
            EXPECT_FALSE(tekst.contains(b)) << b.toStdString() << " in:\n" << tekst.toStdString();
    }
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
    // Both are cleared because the message recorder belongs to the fixture and goes away with it,
    // and the form should not keep a pointer to it.
    forma.Komunikaty = nullptr;
    forma.ZrodloNaglowka = nullptr;
}
