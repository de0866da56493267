// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The visit window's own printouts over a database made from the program's template, with the office window,
// the document form and the entry dialogs replaced by the recording fakes: what the description,
// recommendations and prescription commands hand the office window and the PDF-copy targets they set, that
// nothing unsaved is printed, and what the document items fill in before the office window prints them.
#include "visits/OknoWizytyBaza.h"
#include "data/widgets/Kontrolki.h"
#include "data/slowniki/Slowniki.h"
#include "shell/Ustawienia.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

namespace {

// Clicks the visit window's print buttons and menu commands and compares the calls recorded by the
// fakes, as exact strings, with what is expected. SetUp stores one visit with an examination and
// two diagnoses and creates the window; Edytuj then loads that visit and types texts into it. A
// test usually goes on to set options, clear the recorded calls, trigger a command and compare.
// Clearing comes after loading, so whatever the preparation recorded can't mix with the command's
// own calls. The PDF-copy targets and the "added to documentation" mark live in the fake document
// form and are read from there.
const QString kJ06 = QStringLiteral("Ostre zakażenie górnych dróg oddechowych");
const QString kR50 = QStringLiteral("Gorączka o nieznanej przyczynie");

// Fixture shared by the tests below. The visit's id is kept in a member because the inserted rows,
// the queries and the expected targets all refer to it.
class WydrukiOkna : public wspolne::OknoWizytyBaza {
protected:
    WydrukiOkna() : OknoWizytyBaza(QByteArrayLiteral("klucz wydrukow wizyty")) {}
    // The order matters: the database has to exist before the station and the rows are added, and
    // the visit's id has to be known before Pozycja can attach anything to it. The window is
    // created last, over finished data.
    void SetUp() override
    {
        // A fatal assertion inside a helper leaves just that helper, so this wrapper is what stops
        // SetUp when the database can't be prepared.
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        MirStanowisko st = NoweStanowisko(1, QStringLiteral("Gabinet 1"));
        st.NAZWA_LEKARZA = st.NAZWA;
        st.prawa = QString(25, QLatin1Char('1'));
        DodajStanowisko(st);
        // The dictionary is reached without going through the fixture, so it is emptied first;
        // entries from an earlier test could otherwise stay beside the two added here.
        SlownikRozpoznan.Wyczysc();
        for (const auto& [kod, nazwa] : {std::pair{QStringLiteral("J06"), kJ06}, std::pair{QStringLiteral("R50"), kR50}}) {
            SL_Item i;
            i.kod = kod;
            i.nazwa = nazwa;
            SlownikRozpoznan.Dodaj(i);
        }
        SlownikRozpoznan.PrzeladujSlownik = false;
        E("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko, ZMTypZdarzenia, ZMPayor,"
          " ZMSkierowanie, ZMStatus) values (1, '2026-06-05 00:00:00', 'Porada', 1, '4 Porada', 1, 0, 0)");
        // The id is read back from the table instead of being assumed, since the row gets it from
        // the database.
        wizyta = W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
        // An examination has type 0 here, the diagnoses 1000 and 1001. R50 goes in before J06, yet
        // the printouts are expected to give "J06, R50", newest first. The diagnosis names stored
        // here differ from kJ06 and kR50 on purpose of the check: expected texts carry the
        // dictionary's names, so a printout using the row's own name would fail.
        Pozycja(0, "EKG spoczynkowe", "89.52");
        Pozycja(1000, "Gorączka", "R50");
        Pozycja(1001, "Zakażenie", "J06");
        UtworzOkno();
    }

    // Attaches one row to the current visit of patient 1, with zero prices. The text arrives as
    // UTF-8 bytes because the names hold Polish letters. It needs `wizyta` to be set, and a row
    // added after Edytuj is not in the lists already loaded.
    void Pozycja(int typ, const char* nazwa, const char* kod)
    {
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury, nazwa_proc,"
                         " cena_proc, cena_proc_gr) values (1, ?, ?, ?, ?, 0, 0)"),
          {wizyta, typ, QString::fromUtf8(kod), QString::fromUtf8(nazwa)});
    }

    // Loads the stored visit into the window, with the second argument of Przygotuj false where
    // NowaNiepoprawna passes true. The texts are typed after loading, so they differ from the
    // stored row until something saves them; the tests use that to tell whether a command saved
    // first. It also turns StanowiskoRejestracji off, so a test that wants it on must set it
    // afterwards.
    void Edytuj(int rodzaj = 1, bool tylkoDoOdczytu = false)
    {
        ASSERT_NO_FATAL_FAILURE(UstawKursory(wizyta));
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = tylkoDoOdczytu;
        okno->StanowiskoRejestracji = false;
        okno->Przygotuj(rodzaj, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
        okno->RodzajFormularza = rodzaj;  // a stored visit takes its form from its description
        okno->WczytajListy(1);
        okno->MemoOpisWizyty->setPlainText(QStringLiteral("Kaszel od tygodnia"));
        // The "Recepta: " prefix and the line break are both significant: one document drops the
        // prefix while others keep it, and the entry dialogs get the break as CR LF while the
        // office window's prescription call gets a bare LF.
        okno->MemoZalecenia->setPlainText(QStringLiteral("Recepta: Paracetamol\nDużo pić"));
        okno->MemoRozpoznanieWlasne->setPlainText(QStringLiteral("Infekcja"));
    }

    // Prepares a visit that has no row yet: the cursors are set with -1 instead of an id, and
    // Przygotuj is told that the visit is new.
    void NowaNiepoprawna()
    {
        UstawKursory(-1);
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->Przygotuj(1, true, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
        okno->AdvEditNazwa->clear();  // a visit without a name does not validate
    }

    /// The office window's and the document form's calls since the last clear.
    QStringList Gabinet() const { return uslugi.Wywolania(QStringLiteral("TFormWizyty::")); }
    /// The calls to one entry dialog, less the office window's.
    QStringList Wpis(const char* klasa) const { return uslugi.Wywolania(QString::fromLatin1(klasa) + "::"); }
    // Triggers a menu command by its object name without opening the menu. The handlers run before
    // trigger() returns, so the recorded calls can be compared straight away. The assertion leaves
    // just this helper when the name is unknown; the caller goes on and its own comparison then
    // fails too.
    void Kliknij(const char* nazwa)
    {
        QAction* a = okno->PozycjaMenu2(QString::fromLatin1(nazwa));
        ASSERT_NE(a, nullptr) << nazwa;
        a->trigger();
    }
    // The visit and patient targets of the PDF copy, in that order; the tests expect -1 where a
    // target is not set.
    std::pair<int, int> Cele() const
    {
        return {uslugi.wydruki.formCreateWydruk.IdWizytyDokumentacji, uslugi.wydruki.formCreateWydruk.IdPacjentaDokumentacji};
    }

    // Stays -1 until SetUp has read the id of the inserted visit.
    int wizyta = -1;
};

TEST_F(WydrukiOkna, PrzyciskiWOknie)
{
    // Found by name as the layouts place them, each with its caption.
    EXPECT_EQ(okno->findChild<QPushButton*>(QStringLiteral("SpeedButton9"))->text(), QStringLiteral("Podgląd"));
    EXPECT_EQ(okno->findChild<QPushButton*>(QStringLiteral("SpeedButton10"))->text(), QStringLiteral("Drukuj"));
    EXPECT_EQ(okno->findChild<QToolButton*>(QStringLiteral("SpeedButton7"))->text(), QStringLiteral("Drukuj"));
    EXPECT_NE(okno->findChild<QToolButton*>(QStringLiteral("SpeedButtonDrukujZalecenia")), nullptr);
    // Looks the button up through the tab widget's corner, so the check fails if the button exists
    // but was placed elsewhere.
    EXPECT_EQ(okno->PageControlListaRecept->cornerWidget()->findChild<QToolButton*>(QStringLiteral("SpeedButton3")),
              okno->SpeedButton3);
    // isHidden() tells whether the button itself was hidden, so it gives an answer without the
    // window being on the screen; isVisible() would also depend on the parents.
    EXPECT_FALSE(okno->SpeedButton3->isHidden()) << "the dictionary button stays beside it";
}

// Preview and direct print make the same office call and differ in its first argument, true for
// the preview. The preview must also redirect the PDF copy to this visit, while the direct print
// leaves the target alone.
TEST_F(WydrukiOkna, PodgladIDrukOpisu)
{
    Edytuj();
    auto& f = uslugi.wydruki.formCreateWydruk;
    // 77 and true are values the preview has to replace; with the defaults left in, a click that
    // set nothing could pass unnoticed.
    f.IdWizytyDokumentacji = 77;
    f.DodanoDoDokumentacji = true;
    uslugi.wywolania.clear();
    okno->SpeedButton9->click();
    EXPECT_EQ(Gabinet(), QStringList{"TFormWizyty::WydrukOpisuWizyty(true,false,false,false,)"});
    EXPECT_EQ(f.IdWizytyDokumentacji, wizyta);
    EXPECT_FALSE(f.DodanoDoDokumentacji);
    // The description is stored before the office window reads the row.
    EXPECT_EQ(W(QStringLiteral("select opis from wizyty where IDWIZYTY=?"), {wizyta}).toString(),
              QStringLiteral("Kaszel od tygodnia"));

    // Straight to the printer: the copy's targets stay as they are.
    f.IdWizytyDokumentacji = 77;
    uslugi.wywolania.clear();
    okno->SpeedButton10->click();
    EXPECT_EQ(Gabinet(), QStringList{"TFormWizyty::WydrukOpisuWizyty(false,false,false,false,)"});
    EXPECT_EQ(f.IdWizytyDokumentacji, 77);
}

// Goes through form 1 and form 4 with the setting and the read-only state both ways. The
// recommendations go out as a prescription just for form 1 with the setting off, otherwise as a
// description print. The copy's visit target follows the setting alone, while the patient target
// also needs a visit open for editing: form 4 with the setting on and read-only gives the visit's
// id and -1.
TEST_F(WydrukiOkna, ZaleceniaWedlugFormularzaUstawieniaIOdczytu)
{
    const QString recepta = QStringLiteral("TFormWizyty::WydrukRecepty(false,Recepta: Paracetamol\nDużo pić,X)");
    const QString opis = QStringLiteral("TFormWizyty::WydrukOpisuWizyty(true,true,false,false,)");
    const struct {
        int rodzaj;
        bool jakOpis, odczyt;
        bool wizytaKopii, pacjentKopii;
        QString wywolanie;
    } przypadki[] = {
        {1, false, false, false, false, recepta}, {1, false, true, false, false, recepta},
        {1, true, false, true, true, opis},       {1, true, true, true, false, opis},
        {4, false, false, false, false, opis},    {4, false, true, false, false, opis},
        {4, true, false, true, true, opis},       {4, true, true, true, false, opis},
    };
    // The rows share one window and one document form. The fifth row expects -1 for both targets
    // right after a row that set the visit target, so a target left over from the previous round
    // would show.
    for (const auto& p : przypadki) {
        const std::string opisPrzypadku = "rodzaj " + std::to_string(p.rodzaj) + (p.jakOpis ? " jak opis" : "")
                                          + (p.odczyt ? " tylko do odczytu" : "");
        Edytuj(p.rodzaj, p.odczyt);
        Ust.ZaleceniaJakOpis = p.jakOpis;
        // Raised before the click so that finding it lowered afterwards proves the command cleared
        // it.
        uslugi.wydruki.formCreateWydruk.DodanoDoDokumentacji = true;
        uslugi.wywolania.clear();
        okno->SpeedButtonDrukujZalecenia->click();
        EXPECT_EQ(Gabinet(), QStringList{p.wywolanie}) << opisPrzypadku;
        EXPECT_EQ(Cele(), std::make_pair(p.wizytaKopii ? wizyta : -1, p.pacjentKopii ? 1 : -1)) << opisPrzypadku;
        // The label is compared just in the rows that set a patient target; the others make no
        // claim about it.
        if (p.pacjentKopii) {
            EXPECT_EQ(uslugi.wydruki.formCreateWydruk.etykietaDokumentacji, QStringLiteral("Zalecenia")) << opisPrzypadku;
        }
        EXPECT_FALSE(uslugi.wydruki.formCreateWydruk.DodanoDoDokumentacji) << opisPrzypadku;
    }
    // The menu item does the same.
    Edytuj(1);
    Ust.ZaleceniaJakOpis = true;
    uslugi.wywolania.clear();
    Kliknij("Zalecenia1");
    EXPECT_EQ(Gabinet(), QStringList{opis});
}

// The prescription comes from the page open at the moment of the click, not from the first filled
// one. Page index 3 shows MemoRecepta4, so the second medicine list is expected there although
// MemoRecepta1 is filled as well.
TEST_F(WydrukiOkna, ReceptaZAktywnejStrony)
{
    Edytuj();
    okno->MemoRecepta1->setPlainText(QStringLiteral("Apap"));
    okno->MemoRecepta4->setPlainText(QStringLiteral("Ibuprom 200\nAmoksiklav"));
    // Spaces, tabs and line breaks alone count as an empty prescription. MemoRecepta3 is left
    // untouched, which gives the page at index 2 the same outcome.
    okno->MemoRecepta2->setPlainText(QStringLiteral("  \n\n \t\n"));
    // The last argument becomes "DN" when the insurance status contains these capitals:
    // "Ubezpieczony DN" gives DN, while "dn" and an empty status give X. An empty expected call
    // marks a refused print.
    const struct {
        const char* ewus;
        int strona;
        QString wywolanie;
    } przypadki[] = {
        {"Ubezpieczony DN", 3, "TFormWizyty::WydrukRecepty(true,Ibuprom 200\nAmoksiklav,DN)"},
        {"dn", 3, "TFormWizyty::WydrukRecepty(true,Ibuprom 200\nAmoksiklav,X)"},
        {"", 0, "TFormWizyty::WydrukRecepty(true,Apap,X)"},
        {"DN", 1, QString()},
        {"DN", 2, QString()},
    };
    for (const auto& p : przypadki) {
        okno->AdvEditeWusStatus->setText(QString::fromLatin1(p.ewus));
        okno->PageControlListaRecept->setCurrentIndex(p.strona);
        // Both targets start from 5 and must end at -1, also in the rows where the prescription is
        // refused.
        uslugi.wydruki.formCreateWydruk.IdWizytyDokumentacji = 5;
        uslugi.wydruki.formCreateWydruk.IdPacjentaDokumentacji = 5;
        komunikaty.pokazane.clear();
        uslugi.wywolania.clear();
        okno->SpeedButton7->click();
        // A refused print records no office call and shows exactly one message; an accepted one
        // shows none.
        EXPECT_EQ(Gabinet(), p.wywolanie.isEmpty() ? QStringList() : QStringList{p.wywolanie}) << p.strona;
        EXPECT_EQ(komunikaty.pokazane, p.wywolanie.isEmpty() ? QStringList{"Recepta nie zawiera żadnych leków"}
                                                            : QStringList())
            << p.strona;
        EXPECT_EQ(Cele(), std::make_pair(-1, -1)) << p.strona;
    }
}

// Runs the same print commands in two states in which the visit can't be saved, and expects
// neither an office call nor a new row in the visits table.
TEST_F(WydrukiOkna, NicNieZapisanegoNieIdzieDoDruku)
{
    // A new visit that fails its check and a registration station that may not save: none is printed.
    const std::function<void()> przygotowania[] = {
        [this] { NowaNiepoprawna(); },
        [this] {
            Edytuj();
            // Has to follow Edytuj, which sets this flag to false.
            okno->StanowiskoRejestracji = true;
        },
    };
    for (int i = 0; i < 2; ++i) {
        przygotowania[i]();
        // The prescription is filled in on the open page so that a missing call comes from the
        // failed save and not from the empty-prescription check.
        okno->MemoRecepta1->setPlainText(QStringLiteral("Apap"));
        okno->PageControlListaRecept->setCurrentIndex(0);
        Ust.ZaleceniaJakOpis = true;
        // Counted after the preparation and before the clicks, so a row inserted by any of the
        // commands would change the number.
        const int wizyt = W(QStringLiteral("select count(*) from wizyty")).toInt();
        uslugi.wywolania.clear();
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
                 okno->SpeedButton9, okno->SpeedButton10, okno->SpeedButtonDrukujZalecenia, okno->SpeedButton7})
            b->click();
        // The other printouts are asked for by a direct call with their button. The menu check
        // that follows covers just the new visit; for the registration station the test requires
        // no more than that nothing is printed.
        okno->InneWydruki(okno->SpeedButton11);
        EXPECT_TRUE(Gabinet().isEmpty()) << i << Gabinet().join('\n').toStdString();
        if (i == 0) {
            EXPECT_FALSE(okno->PopupMenu2->isVisible()) << "a new visit not saved gets no menu";
        }
        EXPECT_EQ(W(QStringLiteral("select count(*) from wizyty")).toInt(), wizyt) << i;
        // Closes a menu the call may have opened, so that it doesn't stay open into the next
        // round.
        okno->PopupMenu2->hide();
    }
}

// Unlike the case above, being unable to save does not block printing here: the four commands must
// reach the office window without a message.
TEST_F(WydrukiOkna, WizytaWycofanaZPlatformyDrukujeToCoZapisane)
{
    // A visit the platform deletes (3) or has deleted (10) opens read-only: its printouts carry on with the
    // stored row, which stays as it was.
    for (int status : {3, 10}) {
        // The stored description differs from the "Kaszel od tygodnia" that Edytuj types into the
        // window, so a command that saved the window's text would change the row and be noticed.
        E(QStringLiteral("update wizyty set ZMStatus = ?, opis = 'Zapisany opis'"), {status});
        Edytuj(1, true);
        okno->MemoRecepta1->setPlainText(QStringLiteral("Apap"));
        okno->PageControlListaRecept->setCurrentIndex(0);
        Ust.ZaleceniaJakOpis = true;
        // Description and status are joined into one string, so a single comparison before and
        // after covers both columns.
        const QString przed = W(QStringLiteral("select opis || '|' || ZMStatus from wizyty")).toString();
        uslugi.wywolania.clear();
        komunikaty.pokazane.clear();
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
                 okno->SpeedButton9, okno->SpeedButton10, okno->SpeedButtonDrukujZalecenia, okno->SpeedButton7})
            b->click();
        // The calls are expected in the order of the clicks: preview, direct print,
        // recommendations as a description, prescription.
        EXPECT_EQ(Gabinet(), (QStringList{"TFormWizyty::WydrukOpisuWizyty(true,false,false,false,)",
                                          "TFormWizyty::WydrukOpisuWizyty(false,false,false,false,)",
                                          "TFormWizyty::WydrukOpisuWizyty(true,true,false,false,)",
                                          "TFormWizyty::WydrukRecepty(true,Apap,X)"}))
            << status;
        EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('|').toStdString();
        EXPECT_EQ(W(QStringLiteral("select opis || '|' || ZMStatus from wizyty")).toString(), przed) << status;
    }
}

// The certificate's diagnosis field gets the codes; with gRKKopiuj on, the user's own diagnosis
// follows on a new line, giving "J06, R50" and then "Infekcja". The field has to be filled before
// the office window's handler is called, so the order of the two calls is part of the check.
TEST_F(WydrukiOkna, ZaswiadczenieZRozpoznaniemKlinicznymPoUstawieniu)
{
    for (bool kopiuj : {false, true}) {
        Edytuj();
        Ust.gRKKopiuj = kopiuj;
        uslugi.wywolania.clear();
        Kliknij("Zawiadczenielekraskie1");
        EXPECT_EQ(uslugi.wywolania,
                  (QStringList{QStringLiteral("TFormZaswiadczenieLekarskie::UstawTekst(MemoRozpoznanie,J06, R50%1)")
                                   .arg(kopiuj ? QStringLiteral("\nInfekcja") : QString()),
                               "TFormWizyty::Zawiadczenielekraskie1Click()"}))
            << kopiuj;
    }
}

// Here a diagnosis is written as code and name, one per line. The information card also takes the
// texts and the examinations, while the consent form gets the diagnoses alone.
TEST_F(WydrukiOkna, KartaInformacyjnaIZgodaKodZNazwa)
{
    // X99 is not in the dictionary, so its code is repeated in place of the name: "X99 - X99", not
    // the stored "Nieznane". It must be added before Edytuj, which loads the lists.
    Pozycja(1001, "Nieznane", "X99");
    Edytuj();
    uslugi.wywolania.clear();
    Kliknij("Kartainformacyjna1");
    // Newest first, as the diagnoses list shows them.
    const QString linie = "X99 - X99\nJ06 - " + kJ06 + "\nR50 - " + kR50;
    // The recommendations keep their "Recepta: " prefix here, and the examination is written as
    // code and then name, "89.52 EKG spoczynkowe".
    EXPECT_EQ(Wpis("TFormKartaInformacyjna"),
              (QStringList{"TFormKartaInformacyjna::UstawTekst(MemoRozpoznanie," + linie + ")",
                           "TFormKartaInformacyjna::UstawTekst(MemoTresc,Kaszel od tygodnia)",
                           "TFormKartaInformacyjna::UstawTekst(MemoZalecenia,Recepta: Paracetamol\r\nDużo pić)",
                           "TFormKartaInformacyjna::UstawTekst(MemoRozpoznanieWlasne,Infekcja)",
                           "TFormKartaInformacyjna::UstawTekst(MemoBadaniaWykonane,89.52 EKG spoczynkowe)"}));
    EXPECT_EQ(Gabinet(), QStringList{"TFormWizyty::Kartainformacyjna1Click()"});

    uslugi.wywolania.clear();
    Kliknij("Maazgodanazabieg1");
    // Compares the whole recording, so any further field filled in for the consent form would fail
    // the test.
    EXPECT_EQ(uslugi.wywolania, (QStringList{"TFormZgodaMala::UstawTekst(MemoRozpoznanie," + linie + ")",
                                             "TFormWizyty::Maazgodanazabieg1Click()"}));
}

// The referral separates what the card joins: dictionary names one per line in one field, codes
// with commas in another. Both menu items end in the same office handler and are told apart by its
// argument, 1 for the diagnostic and 2 for the specialist one.
TEST_F(WydrukiOkna, SkierowanieDoPracowniIPoradni)
{
    // Turned on because the purpose field is expected to receive the visit's description.
    Ust.PrzenosDoSkierowanOpisBadania = true;
    for (const char* pozycja : {"dopracownidiagnostycznej1", "dopracownispecjalistycznej1"}) {
        Edytuj();
        uslugi.wywolania.clear();
        Kliknij(pozycja);
        EXPECT_EQ(uslugi.wywolania,
                  (QStringList{"TFormSkierowanie::UstawTekst(MemoRozpoznanie," + kJ06 + "\n" + kR50 + ")",
                               "TFormSkierowanie::UstawTekst(MemoRozpoznanieKod,J06, R50)",
                               "TFormSkierowanie::UstawTekst(MemoCel,Kaszel od tygodnia)",
                               QStringLiteral("TFormWizyty::dopracownidiagnostycznej1Click(%1)")
                                   .arg(QLatin1String(pozycja) == QLatin1String("dopracownidiagnostycznej1") ? 1 : 2)}))
            << pozycja;
    }
}

// Compares complete call sequences for the referral shortcuts. With gRKKopiuj on, the own
// diagnosis goes to MemoOpis in the letter to the referring doctor, but is appended to the codes
// in the TK and RM referrals. Those two also raise ZachowajDaneKliniczne before filling the fields
// and lower it after the office handler, so the flag covers the whole time the handler runs. The
// letter's farmakoterapia field gets the recommendations without "Recepta: ".
TEST_F(WydrukiOkna, SkrotySkierowan)
{
    const struct {
        int rodzaj;
        bool kopiuj;
        const char* pozycja;
        QStringList wywolania;
    } przypadki[] = {
        {1, false, "Informacjadlalekarzakierujcego1",
         {"TFormInformacjaDlaLekarzaKierujacego::UstawTekst(MemoRozpoznanieKod,J06, R50)",
          "TFormInformacjaDlaLekarzaKierujacego::UstawTekst(MemoOpis,)",
          "TFormInformacjaDlaLekarzaKierujacego::UstawTekst(farmakoterapia,Paracetamol\r\nDużo pić)",
          "TFormWizyty::Informacjadlalekarzakierujcego1Click()"}},
        {1, true, "Informacjadlalekarzakierujcego1",
         {"TFormInformacjaDlaLekarzaKierujacego::UstawTekst(MemoRozpoznanieKod,J06, R50)",
          "TFormInformacjaDlaLekarzaKierujacego::UstawTekst(MemoOpis,Infekcja)",
          "TFormInformacjaDlaLekarzaKierujacego::UstawTekst(farmakoterapia,Paracetamol\r\nDużo pić)",
          "TFormWizyty::Informacjadlalekarzakierujcego1Click()"}},
        {1, false, "nabadanieTK1",
         {"TFormSkierowanieTK::UstawZnacznik(ZachowajDaneKliniczne,true)",
          "TFormSkierowanieTK::UstawTekst(Rozpoznanie,J06, R50)",
          "TFormSkierowanieTK::UstawTekst(DaneKliniczne,Kaszel od tygodnia)", "TFormWizyty::DopracowniTK1Click()",
          "TFormSkierowanieTK::UstawZnacznik(ZachowajDaneKliniczne,false)"}},
        {1, true, "nabadanieTK1",
         {"TFormSkierowanieTK::UstawZnacznik(ZachowajDaneKliniczne,true)",
          "TFormSkierowanieTK::UstawTekst(Rozpoznanie,J06, R50\nInfekcja)",
          "TFormSkierowanieTK::UstawTekst(DaneKliniczne,Kaszel od tygodnia)", "TFormWizyty::DopracowniTK1Click()",
          "TFormSkierowanieTK::UstawZnacznik(ZachowajDaneKliniczne,false)"}},
        {1, false, "nabadanieRM1",
         {"TFormSkierowanieRezonans::UstawZnacznik(ZachowajDaneKliniczne,true)",
          "TFormSkierowanieRezonans::UstawTekst(Rozpoznanie,J06, R50)",
          "TFormSkierowanieRezonans::UstawTekst(historiachoroby,Kaszel od tygodnia)",
          "TFormWizyty::nabadanierezonanesemmagnetycznym1Click(1)",
          "TFormSkierowanieRezonans::UstawZnacznik(ZachowajDaneKliniczne,false)"}},
        {1, true, "nabadanieRMtrybambulatoryjny1",
         {"TFormSkierowanieRezonans::UstawZnacznik(ZachowajDaneKliniczne,true)",
          "TFormSkierowanieRezonans::UstawTekst(Rozpoznanie,J06, R50\nInfekcja)",
          "TFormSkierowanieRezonans::UstawTekst(historiachoroby,Kaszel od tygodnia)",
          "TFormWizyty::nabadanierezonanesemmagnetycznym1Click(2)",
          "TFormSkierowanieRezonans::UstawZnacznik(ZachowajDaneKliniczne,false)"}},
        // The gynaecological form hands on no description, recommendations or own diagnosis.
        {2, true, "Informacjadlalekarzakierujcego1",
         {"TFormInformacjaDlaLekarzaKierujacego::UstawTekst(MemoRozpoznanieKod,J06, R50)",
          "TFormInformacjaDlaLekarzaKierujacego::UstawTekst(MemoOpis,)",
          "TFormInformacjaDlaLekarzaKierujacego::UstawTekst(farmakoterapia,)",
          "TFormWizyty::Informacjadlalekarzakierujcego1Click()"}},
        {2, false, "nabadanieRM1",
         {"TFormSkierowanieRezonans::UstawZnacznik(ZachowajDaneKliniczne,true)",
          "TFormSkierowanieRezonans::UstawTekst(Rozpoznanie,J06, R50)",
          "TFormSkierowanieRezonans::UstawTekst(historiachoroby,)",
          "TFormWizyty::nabadanierezonanesemmagnetycznym1Click(1)",
          "TFormSkierowanieRezonans::UstawZnacznik(ZachowajDaneKliniczne,false)"}},
    };
    Ust.PrzenosDoSkierowanOpisBadania = true;
    for (const auto& p : przypadki) {
        // Edytuj types the same texts for form 2 as for form 1, so the empty fields expected for
        // form 2 come from the form's kind and not from missing input.
        Edytuj(p.rodzaj);
        Ust.gRKKopiuj = p.kopiuj;
        uslugi.wywolania.clear();
        Kliknij(p.pozycja);
        EXPECT_EQ(uslugi.wywolania, p.wywolania) << p.pozycja << " rodzaj " << p.rodzaj << " " << p.kopiuj;
    }
}

// These commands go straight to the office window without filling in an entry dialog. Afterwards
// the visit window must reload its documents list if the mark says that a copy was attached, and
// leave the list alone otherwise.
TEST_F(WydrukiOkna, PozycjeBezWypelnianiaIOdswiezenieDokumentacji)
{
    const struct {
        const char* pozycja;
        const char* wywolanie;
    } przypadki[] = {
        {"MPDrukujKarte", "TFormWizyty::DrukujKarte()"},
        {"Owiadczenienawykonaniezabiegu1", "TFormWizyty::Owiadczenienawykonaniezabiegu1Click()"},
        {"Szkicownik1", "TFormWizyty::Szkicownik1Click()"},
        {"Listownik1", "TFormWizyty::Listownik1Click()"},
    };
    Edytuj();
    for (const auto& p : przypadki) {
        okno->PopupMenu2Popup(okno->PopupMenu2);
        // What the printout does when the user attaches its copy to the documentation.
        E(QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, data, nazwa, typ, wartosc)"
                         " values (1, ?, '2026-06-05', ?, 4, 'kopia.pdf')"),
          {wizyta, QString::fromLatin1(p.pozycja)});
        // The office window is a recording fake and attaches nothing, so the test adds the row and
        // raises the mark itself. The mark is raised after the popup handler has run, just before
        // the command that has to notice it.
        uslugi.wydruki.formCreateWydruk.DodanoDoDokumentacji = true;
        uslugi.wywolania.clear();
        Kliknij(p.pozycja);
        EXPECT_EQ(uslugi.wywolania, QStringList{QString::fromLatin1(p.wywolanie)}) << p.pozycja;
        // Must be fatal, because the next check reads the first item. Each round's row is expected
        // at the top, which also shows that the list was read again in that round.
        ASSERT_GT(okno->ListViewSkierowania->topLevelItemCount(), 0) << p.pozycja;
        EXPECT_EQ(okno->ListViewSkierowania->topLevelItem(0)->text(TFormDaneWizyty::DkNazwa),
                  QString::fromLatin1(p.pozycja));
    }
    // Without the mark nothing is read again.
    okno->PopupMenu2Popup(okno->PopupMenu2);
    // The table is now empty while the list still holds the four rows added in the loop. Finding
    // four items after the command proves the list was not reloaded; a reload would have left
    // none.
    E("delete from wyniki");
    Kliknij("Szkicownik1");
    EXPECT_EQ(okno->ListViewSkierowania->topLevelItemCount(), 4);
}

}  // namespace
