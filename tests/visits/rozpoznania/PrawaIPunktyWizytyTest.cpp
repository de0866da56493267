// The visit window over a database made from the program's template: the station's rights on its controls,
// the referring-unit dictionary and the loyalty points a save posts to the card.
#include "visits/OknoWizytyBaza.h"
#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"
#include "shell/Globalne.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "visits/RegulyWizyty.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

namespace {

// Station ids as stored in the database. SetUp adds the first three; 99 is never added, so a visit
// or user with it refers to a station that does not exist.
enum Stanowisko { Lekarz = 1, OperatorWszystkiePrawa = 2, OperatorBezPraw = 3, Usuniete = 99 };

// Fixture for the visit window with fake services. Tests put a visit in the database, open it in
// the window, act on the controls and then compare the control states, the messages shown and the
// calls logged by the fakes.
class PrawaIPunkty : public wspolne::OknoWizytyBaza {
protected:
    PrawaIPunkty() : OknoWizytyBaza(QByteArrayLiteral("klucz praw")) {}
    void SetUp() override
    {
        // An ASSERT inside a helper leaves only that helper, so this wrapper is needed to stop
        // SetUp when preparing the database fails.
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        // Program-wide settings rather than window state, so they are given known values before
        // the window is created.
        RodzajeWizyt.Menu.clear();
        WartosciUruchomienia.EdycjaJednostkiKierujacej = true;
        Dodaj(Lekarz, 0, QString(), QStringLiteral("dr Anna Lis"));
        // Rights are a string of 25 digits, one per right, counted from zero: positions 1, 2 and 4
        // are the P2, P3 and P5 named in the rights table below.
        QString prawa(25, QLatin1Char('0'));
        prawa[1] = prawa[2] = prawa[4] = QLatin1Char('1');
        Dodaj(OperatorWszystkiePrawa, 1, prawa, QStringLiteral("Rejestracja"));
        Dodaj(OperatorBezPraw, 1, QString(25, QLatin1Char('0')), QStringLiteral("Recepcja"));
        UtworzOkno();
        // Controls of later areas, found by their names.
        for (const char* n : {"SpeedButtonRachunek", "SpeedButtonAddRozp", "ButtonDodajZabieg", "ButtonObservationAdd",
                              "SpeedButtonMAIL"}) {
            // Plain buttons that carry only the expected object names. The window owns them as
            // their parent, and they must exist before a visit is opened for its rights to show on
            // them.
            auto* b = new QPushButton(okno.get());
            b->setObjectName(QString::fromLatin1(n));
        }
    }

    // Empty rights leave whatever NoweStanowisko set, which is how the doctor's station is added;
    // type 0 is used for the doctor and 1 for the operators.
    void Dodaj(int id, int typ, const QString& prawa, const QString& lekarz)
    {
        MirStanowisko st = NoweStanowisko(id, lekarz);
        st.NAZWA_LEKARZA = lekarz;
        st.typ_sta = typ;
        if (!prawa.isEmpty())
            st.prawa = prawa;
        DodajStanowisko(st);
    }

    // Adds a visit to card 1 with a fixed date, name and cost that later checks repeat (120,
    // Porada, 2026-03-10). The new id is read back as the highest one, which relies on ids growing
    // with each insert.
    int Wizyta(int stanowisko, double punkty = 0)
    {
        wspolne::Wykonaj(dm.ADOBazaMirovel,
                         QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, KOSZT, idstanowisko,"
                                        " LiczbaPunktow, ZMTypZdarzenia, ZMStatus) values (1, '2026-03-10 00:00:00', 'Porada', 120,"
                                        " ?, ?, '4 Porada', 0)"),
                         {stanowisko, punkty});
        return wspolne::Wartosc(dm.ADOBazaMirovel, QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
    }

    // Opens a stored visit. The station given here is the user's; the visit's own station comes
    // from its row, and the two may differ. The window's fields are set before Przygotuj so that
    // it finds them in place.
    void Edytuj(int id, int stanowiskoUzytkownika, bool tylkoDoOdczytu)
    {
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        okno->IdStanowiska = stanowiskoUzytkownika;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = tylkoDoOdczytu;
        okno->StanowiskoRejestracji = false;
        okno->Przygotuj(0, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
    }

    // Opens a visit that has no row yet, hence the cursor id of -1; cost 150 and the given points
    // go straight to Przygotuj. Nothing is stored until the test calls ZapiszDane.
    void Nowa(int punkty)
    {
        UstawKursory(-1);
        okno->IdStanowiska = Lekarz;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = false;
        okno->StanowiskoRejestracji = false;
        okno->Przygotuj(1, true, QStringLiteral("Porada"), QString(), 150, 0, QString(), QString(), punkty, QString(),
                        QString());
    }

    // The name must match an existing child, because the tests use the result without checking it
    // for null.
    QWidget* Kontrolka(const char* n) { return okno->findChild<QWidget*>(QString::fromLatin1(n)); }
};

TEST_F(PrawaIPunkty, PrawaStanowiskaNaKontrolkach)
{
    Ust.gStareBadaniaLab = true;
    // The visit's station decides first. If it no longer exists, the user's station takes over:
    // the fifth row expects the same as the fourth, the sixth the same as the third. With both
    // gone, medical controls and the bill are hidden, yet procedures stay open. Read-only closes
    // files and laboratory for the doctor in the second row, but not for the operator with rights
    // in the first.
    const struct {
        const char* opis;
        int stanowiskoWizyty, stanowiskoUzytkownika;
        bool tylkoDoOdczytu;
        bool medyczne, rachunek, dokumentacja, lab, zabiegi, edycja;
    } przypadki[] = {
        {"operator P2 P3 P5, tylko do odczytu", OperatorWszystkiePrawa, Lekarz, true, false, true, true, true, false,
         false},
        {"lekarz, tylko do odczytu", Lekarz, Lekarz, true, true, true, false, false, true, false},
        {"lekarz, edycja", Lekarz, Lekarz, false, true, true, true, true, true, true},
        {"operator bez praw, edycja", OperatorBezPraw, Lekarz, false, false, false, true, true, false, true},
        // The previous visit's state must not carry over to these.
        {"wizyta usuniętego stanowiska, użytkownik operator", Usuniete, OperatorBezPraw, false, false, false, true,
         true, false, true},
        {"wizyta usuniętego stanowiska, użytkownik lekarz", Usuniete, Lekarz, false, true, true, true, true, true,
         true},
        {"oba stanowiska usunięte", Usuniete, Usuniete, false, false, false, true, true, true, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // One window serves all the rows, so anything Przygotuj failed to reset would show up in
        // the next row.
        Edytuj(Wizyta(p.stanowiskoWizyty), p.stanowiskoUzytkownika, p.tylkoDoOdczytu);
        // isHidden reports the state of the control itself, while isVisible would also need the
        // window to be on screen.
        for (const char* n : {"ButtonZapisz", "MemoOpisWizyty", "RichEdit1", "ButtonSkierowaniedodaj", "SpeedButtonMAIL"})
            EXPECT_EQ(!Kontrolka(n)->isHidden(), p.medyczne) << n;
        // Inserting text changes the description, so this button needs an editable visit on top of
        // the medical right, unlike the controls checked above.
        EXPECT_EQ(!Kontrolka("SpeedButtonWstawSkladoweOpisu")->isHidden(), p.medyczne && !p.tylkoDoOdczytu);
        EXPECT_EQ(!Kontrolka("SpeedButtonRachunek")->isHidden(), p.rachunek);
        EXPECT_EQ(okno->MozeDodawacPliki, p.dokumentacja);
        for (const char* n : {"ButtonDodajZdjecie", "ButtonWczytajZdjecia", "ButtonStart", "ButtonSkanujDokument",
                              "ButtonDodajDokument"})
            EXPECT_EQ(Kontrolka(n)->isEnabled(), p.dokumentacja) << n;
        EXPECT_EQ(okno->PrawoLaboratorium, p.lab);
        EXPECT_EQ(!okno->SpeedButtonBadaniaLab->isHidden(), p.lab);
        EXPECT_EQ(okno->PrawoZabiegow, p.zabiegi);
        EXPECT_EQ(Kontrolka("ButtonDodajZabieg")->isEnabled(), p.zabiegi);
        EXPECT_EQ(Kontrolka("SpeedButtonAddRozp")->isEnabled(), p.edycja);
        // Observations are procedure rows: an operator station adds none.
        EXPECT_EQ(Kontrolka("ButtonObservationAdd")->isEnabled(), p.edycja && p.zabiegi);
    }
}

TEST_F(PrawaIPunkty, DwuklikKoduAutoryzacjiWypelniaJednostkeKierujaca)
{
    Edytuj(Wizyta(Lekarz), Lekarz, false);
    okno->AdvEditJK->setText(QStringLiteral("Poradnia A"));
    // Makes the fake dictionary act as if the user had picked an entry; the name set next is what
    // it hands back.
    uslugi.wizyty.formSlownikWybor.wstawiono = true;
    uslugi.wizyty.formSlownikWybor.wynik.WybranaNazwa = QStringLiteral("Szpital Miejski");
    QTest::mouseDClick(okno->AdvEditeWusOperacja, Qt::LeftButton);
    EXPECT_EQ(okno->AdvEditJK->text(), QStringLiteral("Szpital Miejski"));
    EXPECT_TRUE(okno->Zmieniono);
    // The order counts: the current unit is passed on as the preselection before the dictionary
    // opens, so the log holds the old text, Poradnia A.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::")),
              (QStringList{QStringLiteral("TFormSlownikWybor::UstawWybrane(Poradnia A)"),
                           QStringLiteral("TFormSlownikWybor::WstawZeSlownika(DANE_WIZYTY,Słownik jednostek "
                                          "kierujących,true)")}));

    // Nothing chosen: the unit stays.
    uslugi.wizyty.formSlownikWybor.wstawiono = false;
    okno->ButtonWybierzJK->click();
    EXPECT_EQ(okno->AdvEditJK->text(), QStringLiteral("Szpital Miejski"));
}

TEST_F(PrawaIPunkty, RozpoznaniaKliniczneZeSlownikaZmieniajaWizyte)
{
    Edytuj(Wizyta(Lekarz), Lekarz, false);
    // Loading a visit fills the controls too, and that must not count as an edit; otherwise the
    // last check would prove nothing.
    ASSERT_FALSE(okno->Zmieniono);
    okno->findChild<QToolButton*>(QStringLiteral("SpeedButtonRozpoznaniaKliniczne"))->click();
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::WstawZeSlownika")),
              QStringList{QStringLiteral("TFormSlownikWybor::WstawZeSlownika(BADANIA_ROZP_WLASNE,Rozpoznania kliniczne,"
                                         "false)")});
    // The fake dictionary writes nothing into the memo, so the text is put there by hand. The
    // change flag therefore comes from the memo's own change, whatever caused it.
    okno->MemoRozpoznanieWlasne->setPlainText(QStringLiteral("zapalenie oskrzeli"));
    EXPECT_TRUE(okno->Zmieniono);
}

TEST_F(PrawaIPunkty, WstawienieRozpoznanDoOpisu)
{
    const int id = Wizyta(Lekarz);
    // The columns are date, code and name. The tree owns the items, and its clear() in the loop
    // below deletes them.
    auto wiersz = [&](const char* data, const char* kod, const char* nazwa) {
        new QTreeWidgetItem(okno->ListViewRozpoznania,
                            {QString::fromUtf8(data), QString::fromUtf8(kod), QString::fromUtf8(nazwa)});
    };
    // An empty message means none may be shown, and an empty description means the text must still
    // be just "Kaszel.".
    const struct {
        bool tylkoDoOdczytu, zWierszami;
        QString opis, komunikat;
    } przypadki[] = {
        {true, true, QString(), QStringLiteral("Wizyty nie można edytować. Jest tylko do odczytu!")},
        {false, false, QString(), QStringLiteral("Brak rozpoznań na karcie Rozpoznania do wstawienia do opisu wizyty!")},
        // Rows of earlier visits (with a date) stay out.
        {false, true, QStringLiteral("Kaszel.\nJ20 Ostre zapalenie oskrzeli\nR05 Kaszel"), QString()},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.komunikat.toStdString());
        Edytuj(id, Lekarz, p.tylkoDoOdczytu);
        komunikaty.pokazane.clear();
        okno->MemoOpisWizyty->setPlainText(QStringLiteral("Kaszel."));
        okno->ListViewRozpoznania->clear();
        if (p.zWierszami) {
            // The spaces around code and name are deliberate: the expected line has both trimmed
            // and joined by one space.
            wiersz("", " J20 ", "Ostre zapalenie oskrzeli ");
            wiersz("01-02-2026", "I10", "Nadciśnienie");
            wiersz("", "R05", "Kaszel");
        }
        ASSERT_TRUE(okno->SpeedButtonWstaRozpoznania);
        // click() does nothing on a disabled button, so it is enabled by force to reach the
        // handler's own check for a read-only visit.
        okno->SpeedButtonWstaRozpoznania->setEnabled(true);
        okno->SpeedButtonWstaRozpoznania->click();
        EXPECT_EQ(komunikaty.pokazane, p.komunikat.isEmpty() ? QStringList() : QStringList{p.komunikat});
        EXPECT_EQ(okno->MemoOpisWizyty->toPlainText(), p.opis.isEmpty() ? QStringLiteral("Kaszel.") : p.opis);
    }
}

// PunktyWizyty holds the points already settled with the card, and a save posts only the
// difference between the field and that value. The steps build on each other, so their order can't
// be changed: settled points go 10, 15, 10, -5, 0 and, at the end, 7.
TEST_F(PrawaIPunkty, PunktyWizytyNaKarcie)
{
    fake::FormKartaStalego& karta = uslugi.pacjenci.formKartaStalego;
    karta.wynikUstawPacjenta = true;
    auto ksiegowania = [&] { return uslugi.Wywolania(QStringLiteral("TFormKartaStalego::DodajPunktyWizyty")); };
    auto wyczysc = [&] {
        uslugi.wywolania.clear();
        komunikaty.pokazane.clear();
    };

    // A new visit with 10 points posts them; a save with no change posts nothing.
    Nowa(10);
    wyczysc();
    ASSERT_TRUE(okno->ZapiszDane());
    EXPECT_EQ(ksiegowania(), QStringList{QStringLiteral("TFormKartaStalego::DodajPunktyWizyty(20,10)")});
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Punkty zostały dodane!")});
    EXPECT_EQ(karta.daneWizyty.Osoba, QStringLiteral("dr Anna Lis"));
    EXPECT_EQ(karta.daneWizyty.Kod, QStringLiteral("Porada"));
    EXPECT_EQ(karta.daneWizyty.Koszt, 150);
    EXPECT_EQ(karta.daneWizyty.DataTekst, QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormKartaStalego::UstawPacjenta")),
              QStringList{QStringLiteral("TFormKartaStalego::UstawPacjenta(1,Nowak Anna,false)")});
    // The duplicate check must be off once the save is over, as the same card form is used again
    // later.
    EXPECT_FALSE(karta.sprawdzanieDuplikatu);
    wyczysc();
    // Settled and entered points are now both 10, so the difference is zero and the card is left
    // alone.
    ASSERT_TRUE(okno->ZapiszDane());
    EXPECT_TRUE(ksiegowania().isEmpty());

    // 10 -> 15 posts the difference, 15 -> 10 takes it back, -5 takes back 15.
    const struct {
        // Additions are logged with 20 and deductions with 1010, and the amount itself is never
        // negative. Going from 10 to -5 is a difference of -15, hence (1010,15).
        const char* pole;
        QString oczekiwane, komunikat;
    } zmiany[] = {
        {"15", QStringLiteral("TFormKartaStalego::DodajPunktyWizyty(20,5)"), QStringLiteral("Punkty zostały dodane!")},
        {"10", QStringLiteral("TFormKartaStalego::DodajPunktyWizyty(1010,5)"), QStringLiteral("Punkty zostały odjęte!")},
        {"-5", QStringLiteral("TFormKartaStalego::DodajPunktyWizyty(1010,15)"),
         QStringLiteral("Punkty zostały odjęte!")},
    };
    for (const auto& z : zmiany) {
        SCOPED_TRACE(z.pole);
        wyczysc();
        okno->AdvEditLiczbaPunktow->setText(QString::fromLatin1(z.pole));
        ASSERT_TRUE(okno->ZapiszDane());
        EXPECT_EQ(ksiegowania(), QStringList{z.oczekiwane});
        EXPECT_EQ(komunikaty.pokazane, QStringList{z.komunikat});
    }

    // A failed posting is retried at the next save.
    wyczysc();
    karta.wynikDodajPunkty = false;
    okno->AdvEditLiczbaPunktow->setText(QStringLiteral("0"));
    // The save succeeds even though the posting failed: the visit is stored and only the points
    // stay unsettled at -5. That is why the retry below posts 0 - (-5) = 5 without a new edit.
    ASSERT_TRUE(okno->ZapiszDane());
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Wystąpił błąd podczas dodawania/odejmowania punktów!")});
    karta.wynikDodajPunkty = true;
    wyczysc();
    ASSERT_TRUE(okno->ZapiszDane());
    EXPECT_EQ(ksiegowania(), QStringList{QStringLiteral("TFormKartaStalego::DodajPunktyWizyty(20,5)")});
    EXPECT_EQ(okno->PunktyWizyty, 0);

    // The same posting already on the card that day: its message, and the card opens instead.
    wyczysc();
    karta.duplikat = true;
    okno->AdvEditLiczbaPunktow->setText(QStringLiteral("3"));
    ASSERT_TRUE(okno->ZapiszDane());
    EXPECT_TRUE(ksiegowania().isEmpty());
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Punkty zostały już dodane w tym dniu!")});
    // Opening the card is counted in the log, since the duplicate message alone would not show
    // that the form was opened.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormKartaStalego::ShowModal")).size(), 1);
    karta.duplikat = false;

    // No card: its message; the points count as settled.
    wyczysc();
    karta.wynikUstawPacjenta = false;
    okno->AdvEditLiczbaPunktow->setText(QStringLiteral("7"));
    ASSERT_TRUE(okno->ZapiszDane());
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Brak karty dla wybranego pacjenta!")});
    // With 7 settled although nothing was posted, a later save without an edit has no difference
    // left to post.
    EXPECT_EQ(okno->PunktyWizyty, 7);
}

TEST_F(PrawaIPunkty, KartaKlientaZapisujeBezKsiegowaniaIOtwieraKarte)
{
    fake::FormKartaStalego& karta = uslugi.pacjenci.formKartaStalego;
    karta.wynikUstawPacjenta = true;
    // The stored 2 points are the settled value when the visit opens, which the 6 at the end of
    // this test depends on.
    const int id = Wizyta(Lekarz, 2);
    Edytuj(id, Lekarz, false);
    okno->AdvEditLiczbaPunktow->setText(QStringLiteral("8"));
    uslugi.wywolania.clear();
    okno->SpeedButtonKarta->click();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
    EXPECT_EQ(wspolne::Wartosc(dm.ADOBazaMirovel, QStringLiteral("select LiczbaPunktow from wizyty where IDWIZYTY = ?"),
                               {id})
                  .toInt(),
              8);
    // The flag marks a save started from the card button and must be cleared afterwards, or the
    // ordinary save below would skip its posting too.
    EXPECT_FALSE(okno->ZapisZKarty);
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormKartaStalego::DodajPunktyWizyty")).isEmpty());
    // The whole sequence is fixed: the form is told it was opened from a visit before ShowModal
    // and told otherwise after it closes. Cost and date come from the inserted row, the date in
    // two formats.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormKartaStalego::")),
              (QStringList{QStringLiteral("TFormKartaStalego::UstawPacjenta(1,Nowak Anna,false)"),
                           QStringLiteral("TFormKartaStalego::UstawZWizyty(true)"),
                           QStringLiteral("TFormKartaStalego::UstawDaneWizyty(120,0,dr Anna Lis,Porada,10-03-2026,"
                                          "2026-03-10)"),
                           QStringLiteral("TFormKartaStalego::UstawSprawdzanieDuplikatu(false)"),
                           QStringLiteral("TFormKartaStalego::WczytajKarte(,false)"),
                           QStringLiteral("TFormKartaStalego::UstawSprawdzanieDuplikatu(false)"),
                           QStringLiteral("TFormKartaStalego::ShowModal()"),
                           QStringLiteral("TFormKartaStalego::UstawZWizyty(false)")}));
    // The points changed by that save are posted at the next ordinary save.
    uslugi.wywolania.clear();
    // The earlier save stored 8 but left 2 as settled, so this one posts 8 - 2 = 6.
    okno->ZapiszDane();
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormKartaStalego::DodajPunktyWizyty")),
              QStringList{QStringLiteral("TFormKartaStalego::DodajPunktyWizyty(20,6)")});
}

TEST_F(PrawaIPunkty, SplitterOddajePrawyPanelGdyPanelWizytyZwezono)
{
    okno->resize(1800, 700);
    okno->show();
    // Panel widths are real only after the window has been shown and laid out, so the checks wait
    // for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    auto* panel = okno->findChild<QWidget*>(QStringLiteral("PanelWizyty"));
    EXPECT_EQ(okno->SzerokoscPaneluWizyty, panel->width());
    auto* podzial = okno->findChild<QSplitter*>(QStringLiteral("SplitterWizyty"));
    // Wider than first: nothing moves back.
    const QList<int> przed = podzial->sizes();
    // The handler is called directly because setSizes does not emit splitterMoved. The panel still
    // has its recorded first width here, so the sizes must not change.
    okno->AdvSplitter1Moved(podzial);
    EXPECT_EQ(podzial->sizes(), przed);
    // Narrower than first: the right panel takes the rest of the window.
    podzial->setSizes({przed.value(0) - 300, przed.value(1) + 300});
    // Taken from the width the panel really got, since the splitter may not grant the full 300.
    // Adding 50 makes the recorded width larger than the current one in either case.
    const int pierwsza = panel->width() + 50;
    okno->SzerokoscPaneluWizyty = pierwsza;
    okno->AdvSplitter1Moved(podzial);
    // The expected width is computed by the rule rather than written as a number, because the
    // handle width depends on the widget style.
    EXPECT_EQ(podzial->sizes().value(1), SzerokoscPaneluPrawego(okno->width(), podzial->handleWidth(), pierwsza));
}

}  // namespace
