// The office window's referrals, certificates, consents and cards: what each fills into its entry dialog
// (with and without a sender), how the print loop runs, the prescription-printer copy decision, the
// occupational documents and the work data they write back.
#include "patients/dokumenty/DokumentyBaza.h"

#include "patients/DaneDokumentow.h"
#include "shell/StronyWWW.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <stdexcept>

using namespace dokumenty_test;

namespace {

// ---- prefill items

TEST(DaneDokumentow, WiekISlowaPlci)
{
    // A fixed day keeps the expected ages independent of the clock.
    const QDate dzis(2026, 3, 10);
    // The age number is the bare number in parentheses above 3 years, months below.
    EXPECT_EQ(WiekDokumentu(QStringLiteral("01-01-1981"), true, dzis), QStringLiteral(" (45)"));
    // The second argument chooses between the bare number and the number with its word. The space
    // and parentheses belong to the result, so an empty result leaves nothing behind in a text.
    EXPECT_EQ(WiekDokumentu(QStringLiteral("01-01-1981"), false, dzis), QStringLiteral(" (45 lat)"));
    // From 1 March 2024 to 10 March 2026 is 24 full months. That is under the limit for years, so
    // the unit is written even though the bare number was asked for.
    const QString dwulatek = WiekDokumentu(QStringLiteral("01-03-2024"), true, dzis);
    EXPECT_TRUE(dwulatek.startsWith(QStringLiteral(" (24 ")) && dwulatek.contains(QStringLiteral("mies."))) << dwulatek.toStdString();
    // Empty text, an unfilled date mask, the year-first order and a date with a trailing character
    // all give an empty text, not an age of 0 and not empty parentheses.
    for (const char* zla : {"", "  -  -    ", "1981-01-01", "31-02-1981x"})
        EXPECT_EQ(WiekDokumentu(QString::fromLatin1(zla), false, dzis), QString()) << zla;

    // The tenth character decides: an even digit, 0 included, gives the feminine word, and
    // anything else the masculine one, even a letter. The length is checked first, so 10
    // characters give an empty text although a tenth one exists.
    struct P {
        const char* pesel;
        const char* mianownik;
        const char* biernik;
    } przypadki[] = {
        {"80010112345", "żeńska", "żeńską"},   // 10th digit 4
        {"80010112365", "żeńska", "żeńską"},   // 6
        {"80010112305", "żeńska", "żeńską"},   // 0
        {"80010112355", "męska", "męską"},     // 5
        {"800101123X5", "męska", "męską"},     // not a digit
        {"8001011234", "", ""},                // 10 characters: no word
        {"", "", ""},
    };
    for (const P& p : przypadki) {
        // The second argument selects the grammatical case: false the form for "płeć: ...", true
        // the one that follows a verb.
        EXPECT_EQ(SlowoPlci(QString::fromLatin1(p.pesel), false), QString::fromUtf8(p.mianownik)) << p.pesel;
        EXPECT_EQ(SlowoPlci(QString::fromLatin1(p.pesel), true), QString::fromUtf8(p.biernik)) << p.pesel;
    }
    // The four spaces before "c" are the telling case: replacing each pair once would still leave
    // two.
    EXPECT_EQ(BezPodwojnychSpacji(QStringLiteral("a  b    c")), QStringLiteral("a b c"));
}

// ---- what each row fills

/// How a control of a dialog ends up after the handler filled it: set to a text, emptied, or not touched.
struct Kontrolka {
    const char* nazwa;
    const char* wartosc;  ///< nullptr: not touched; "": emptied
};

// One document run in two ways. `wspolne` is checked in both, `zNadawca` only after the menu item
// was triggered, and `bezNadawcyK` only after the handler was called directly.
struct Wiersz {
    const char* opis;
    const char* klasa;
    std::function<void(TFormWizyty&)> bezNadawcy;
    const char* pozycja;  ///< the office menu item (the call with a sender)
    std::vector<Kontrolka> wspolne;
    std::vector<Kontrolka> zNadawca, bezNadawcyK;
};

/// The last text the dialog got for a control, or nullopt when none.
std::optional<QString> UstawionyTekst(const QStringList& zapis, const QString& klasa, const QString& kontrolka)
{
    // Later records overwrite earlier ones, because what counts is the text the user would see.
    std::optional<QString> wynik;
    // The comma is part of the prefix so that MemoRozpoznanie does not also match
    // MemoRozpoznanieKod.
    const QString przedrostek = klasa + QStringLiteral("::UstawTekst(") + kontrolka + QLatin1Char(',');
    // The final -1 drops the closing parenthesis. For "X::UstawTekst(MemoCel,)" the rest is an
    // empty text, which means emptied and is not the same as no record at all.
    for (const QString& w : zapis)
        if (w.startsWith(przedrostek))
            wynik = w.mid(przedrostek.size(), w.size() - przedrostek.size() - 1);
    return wynik;
}

void SprawdzKontrolki(const QStringList& zapis, const QString& klasa, const std::vector<Kontrolka>& kontrolki,
                      const std::string& gdzie)
{
    for (const Kontrolka& k : kontrolki) {
        const auto t = UstawionyTekst(zapis, klasa, QString::fromLatin1(k.nazwa));
        // A null `wartosc` demands that no record exists. Emptying such a control would fail here,
        // because it would wipe what was in it before.
        if (!k.wartosc)
            EXPECT_FALSE(t.has_value()) << gdzie << ": " << k.nazwa << " touched: " << t.value_or(QString()).toStdString();
        else
            EXPECT_EQ(t.value_or(QStringLiteral("<brak>")), QString::fromUtf8(k.wartosc)) << gdzie << ": " << k.nazwa;
    }
}

// Runs each document twice, without and with a sender, since the menu path clears or fills some
// fields that the direct call must leave as they are.
TEST_F(DokumentyOkna, WypelnienieFormularzyZNadawcaIBez)
{
    // Worked out for the current day, because the window does the same; a number written here
    // would go stale. Both arrays must outlive `wiersze`, which keeps only pointers into them
    // through constData().
    const QByteArray wiek = WiekDokumentu(QStringLiteral("01-01-1980"), false).toUtf8();
    const QByteArray wiekLiczba = WiekDokumentu(QStringLiteral("01-01-1980"), true).toUtf8();
    // The order of first name and surname differs between documents and is part of what is
    // checked. The hospital referral gets the diagnosis with its code only from the menu, while
    // the direct call must not touch it. The statement's menu item ends in 2 although its handler
    // ends in 1.
    const std::vector<Wiersz> wiersze = {
        {"zaświadczenie", "TFormZaswiadczenieLekarskie", [](TFormWizyty& o) { o.Zawiadczenielekraskie1Click(); },
         "Zawiadczenielekraskie1",
         {{"AdvEditPacjentPacjentNazwa", "Anna Nowak"}, {"AdvEditPacjentPacjentDataUr", "01-01-1980"},
          {"AdvEditNazwaDokumentuTozsamosci", "ABC 123456"}, {"AdvEditPESEL", "80010112345"}, {"MemoCel", ""},
          {"MemoHistoriaHoroby", ""}},
         {{"MemoRozpoznanie", ""}},
         {{"MemoRozpoznanie", nullptr}}},
        {"laboratorium", "TFormSkierowanieLaboratorium", [](TFormWizyty& o) { o.dolaboratorium1Click(); }, "dolaboratorium1",
         {{"AdvEditPacjentPacjentNazwa", "Nowak Anna"}, {"AdvEditNazwaTELEFON", "600100200"},
          {"AdvEditLiczbaLat", wiek.constData()}, {"MemoRozpoznanie", ""}, {"MemoCel", ""}},
         {},
         {}},
        {"TK", "TFormSkierowanieTK", [](TFormWizyty& o) { o.DopracowniTK1Click(); }, "DopracowniTK1",
         {{"AdvEditPacjentPacjentNazwa", "Anna Nowak"}, {"DataUrodzenia", "01-01-1980"}, {"Zawod", ""},
          {"NrHistoriiHoroby", ""}, {"WydolnoscNerek", ""}, {"Rozpoznanie", ""}, {"DaneKliniczne", ""}},
         {},
         {}},
        {"szpital", "TFormSkierowanieSzpital", [](TFormWizyty& o) { o.doszpitala1Click(); }, "doszpitala1",
         {{"AdvEditPacjentPacjentNazwa", "Nowak Anna"}, {"AdvEditLiczbaLat", wiekLiczba.constData()}, {"MemoChoroby", ""},
          {"MemoLeki", ""}, {"AdvDateTimePickerData", ""}},
         {{"MemoRozpoznanieKod", "J06.9 Ostre zakażenie"}},
         {{"MemoRozpoznanie", nullptr}, {"MemoRozpoznanieKod", nullptr}}},
        {"histopatologia", "TFormBadanieHistoPat", [](TFormWizyty& o) { o.kartabadaniahistopatologicznego1Click(); },
         "kartabadaniahistopatologicznego1",
         {{"AdvEditPacjentPacjentNazwa", "Nowak Anna"}, {"wiek", wiek.constData()}, {"plec", "żeńską"},
          {"AdvComboBoxMaterial", ""}, {"Uwagi", ""}},
         {},
         {}},
        {"informacja", "TFormInformacjaDlaLekarzaKierujacego",
         [](TFormWizyty& o) { o.Informacjadlalekarzakierujcego1Click(); }, "Informacjadlalekarzakierujcego1",
         {{"AdvEditPacjentPacjentNazwa", "Nowak"}, {"AdvEditPacjentPacjentImie", "Anna"}, {"Specjalnosc", ""},
          {"diagnostyka", ""}, {"inne", ""}},
         {{"MemoRozpoznanieKod", ""}, {"MemoOpis", ""}, {"farmakoterapia", ""}},
         {{"MemoRozpoznanieKod", nullptr}, {"MemoOpis", nullptr}, {"farmakoterapia", nullptr}}},
        {"zgoda", "TFormZgodaMala", [](TFormWizyty& o) { o.Maazgodanazabieg1Click(); }, "Maazgodanazabieg1",
         {{"AdvEditPacjentPacjentNazwa", "Nowak Anna"}, {"AdvEditNazwaTELEFON", "600100200"}},
         {{"MemoRozpoznanie", ""}},
         {{"MemoRozpoznanie", nullptr}}},
        {"oświadczenie", "TFormOswiadczenie", [](TFormWizyty& o) { o.Owiadczenienawykonaniezabiegu1Click(); },
         "Owiadczenienawykonaniezabiegu2",
         {{"AdvEditPacjentPacjentNazwa", "Nowak Anna"}, {"AdvEditPacjentPacjentDataUr", "01-01-1980"}},
         {},
         {}},
        {"karta", "TFormKartaInformacyjna", [](TFormWizyty& o) { o.Kartainformacyjna1Click(); }, "Kartainformacyjna1",
         {{"AdvEditPacjentPacjentNazwa", "Anna Nowak"}, {"AdvEditPacjentPESEL", "80010112345"}},
         {},
         {}},
    };
    for (const Wiersz& w : wiersze) {
        const QString klasa = QString::fromLatin1(w.klasa);
        for (const bool nadawca : {false, true}) {
            const std::string gdzie = std::string(w.opis) + (nadawca ? " z menu" : " bez nadawcy");
            // The recording is shared by all fakes and keeps growing, so without this the second
            // run would also see the calls of the first.
            uslugi.wywolania.clear();
            if (nadawca) {
                QAction* a = Pozycja(w.pozycja);
                ASSERT_TRUE(a) << w.pozycja;
                EXPECT_FALSE(a->isVisible()) << w.pozycja;  // hidden in this window as designed
                a->trigger();
            } else {
                w.bezNadawcy(*okno);
            }
            const QStringList zapis = Zapis(klasa + QStringLiteral("::"));
            ASSERT_FALSE(zapis.isEmpty()) << gdzie;
            // The showing must be the dialog's last recorded call: a field filled later would
            // never be seen by the user. No modal results are queued here, so the dialog closes at
            // its first showing.
            EXPECT_EQ(zapis.last(), klasa + QStringLiteral("::ShowModal()")) << gdzie;
            SprawdzKontrolki(zapis, klasa, w.wspolne, gdzie);
            // `wspolne` was checked above; this picks the list for the way the handler was called.
            // An empty list means that the two ways do not differ.
            SprawdzKontrolki(zapis, klasa, nadawca ? w.zNadawca : w.bezNadawcyK, gdzie);
            // Closed at once: nothing is built or put out.
            EXPECT_TRUE(Zapis(QStringLiteral("TFormCreateWydruk::PodgladWydruku")).isEmpty()) << gdzie;
        }
    }
    // The consultation result is cleared through its own operation, only from the menu.
    uslugi.wywolania.clear();
    okno->Wynikkonsultacjispecjalistycznej1Click();
    // Without a sender the result typed earlier must survive, so there may be no clearing call.
    EXPECT_FALSE(Zapis(QStringLiteral("TFormWynikKonsultacjiSpecjalistycznej::WyczyscFormularz")).size());
    Pozycja("Wynikkonsultacjispecjalistycznej1")->trigger();
    EXPECT_EQ(Zapis(QStringLiteral("TFormWynikKonsultacjiSpecjalistycznej::WyczyscFormularz")).size(), 1);
    // A visit window that filled the CT form keeps its two fields.
    Wpis("TFormSkierowanieTK").znaczniki[QStringLiteral("ZachowajDaneKliniczne")] = true;
    uslugi.wywolania.clear();
    okno->DopracowniTK1Click();
    // The table above expects Rozpoznanie and DaneKliniczne emptied. With the mark set they must
    // not be touched, while Zawod is still emptied, so the mark protects those two fields and not
    // the whole form.
    SprawdzKontrolki(Zapis(QStringLiteral("TFormSkierowanieTK::")), QStringLiteral("TFormSkierowanieTK"),
                     {{"Rozpoznanie", nullptr}, {"DaneKliniczne", nullptr}, {"Zawod", ""}}, "TK z wizyty");
}

// Two menu items share one dialog. The number in the item's data selects the variant, which
// decides both the preset fields and the builder.
TEST_F(DokumentyOkna, DwaWariantyRezonansu)
{
    // Variant 1 empties the outpatient field and leaves the two combo boxes alone, while variant 2
    // presets them. The opening parenthesis in `budowniczy` keeps PrzygotujSkierowanieRM from
    // matching PrzygotujSkierowanieRM2.
    struct P {
        int tag;
        const char* pozycja;
        std::vector<Kontrolka> kontrolki;
        const char* budowniczy;
    } przypadki[] = {
        {1, "nabadanierezonanesemmagnetycznym1",
         {{"ambulatoryjny", ""}, {"AdvComboBoxRMRodzaj", nullptr}, {"AdvComboBoxRMOkolice", nullptr}, {"plec", "żeńska"},
          {"waga", ""}, {"AdvEditPacjentPacjentNazwa", "Anna Nowak"}},
         "TFormCreateWydruk::PrzygotujSkierowanieRM("},
        {2, "nabadanieRMtrybambulatoryjny1",
         {{"ambulatoryjny", "TAK"}, {"AdvComboBoxRMRodzaj", "ogólne"}, {"AdvComboBoxRMOkolice", "głowa"},
          {"AdvComboBoxBadanie", "pierwsze"}, {"plec", "żeńska"}},
         "TFormCreateWydruk::PrzygotujSkierowanieRM2("},
    };
    for (const P& p : przypadki) {
        uslugi.wywolania.clear();
        fake::FormularzWpisu& f = Wpis("TFormSkierowanieRezonans");
        // One OK and then the end of the queue: the document is built once and the second showing
        // closes the dialog.
        f.wynikiModalne = {1};
        // Set again for each variant, because the handler clears the mark when it is done.
        f.znaczniki[QStringLiteral("ZachowajDaneKliniczne")] = true;
        QAction* a = Pozycja(p.pozycja);
        ASSERT_TRUE(a);
        // The handler gets its variant from this value, so a wrong number would print the other
        // document without any error.
        EXPECT_EQ(a->data().toInt(), p.tag);
        a->trigger();
        const QStringList zapis = Zapis(QStringLiteral("TFormSkierowanieRezonans::"));
        SprawdzKontrolki(zapis, QStringLiteral("TFormSkierowanieRezonans"), p.kontrolki, p.pozycja);
        // The dialog is told the variant as well, so it can match the document that will be built.
        EXPECT_TRUE(zapis.contains(QStringLiteral("TFormSkierowanieRezonans::UstawZnacznik(Wariant,%1)").arg(p.tag)));
        EXPECT_TRUE(zapis.contains(QStringLiteral("TFormSkierowanieRezonans::UstawZnacznik(OdswiezAnkiete,true)")));
        EXPECT_EQ(Zapis(QString::fromLatin1(p.budowniczy)).size(), 1) << p.pozycja;
        // Prefilled by the visit window: the diagnosis and history stay; the mark is cleared after the loop.
        SprawdzKontrolki(zapis, QStringLiteral("TFormSkierowanieRezonans"), {{"Rozpoznanie", nullptr}}, p.pozycja);
        // A mark left on would make the next referral keep the diagnosis of an earlier patient.
        EXPECT_FALSE(f.znaczniki.value(QStringLiteral("ZachowajDaneKliniczne")).toBool());
    }
    // A 10-character PESEL gives no sex word.
    E(QStringLiteral("update kartoteka set PESEL='8001011234' where NAZWISKO='Nowak'"));
    // The update went past the open dataset, which still holds the old row. It has to be reopened,
    // and then moved back to Nowak, since reopening does not keep the place.
    dm.ADOQPacjenci.Close();
    dm.ADOQPacjenci.Open();
    ASSERT_TRUE(dm.ADOQPacjenci.Locate(QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")));
    uslugi.wywolania.clear();
    okno->nabadanierezonanesemmagnetycznym1Click(1);
    // The field must be set to an empty text and not just skipped; otherwise the word of the
    // previous patient would stay in the dialog.
    SprawdzKontrolki(Zapis(QStringLiteral("TFormSkierowanieRezonans::")), QStringLiteral("TFormSkierowanieRezonans"),
                     {{"plec", ""}}, "krótki PESEL");
}

// ---- the loop

TEST_F(DokumentyOkna, PetlaWydrukuIKrokiPoPetli)
{
    struct P {
        const char* opis;
        const char* klasa;
        std::function<void(TFormWizyty&)> wywolaj;
        const char* budowniczy;
        QStringList poWydruku;  ///< calls expected after each output
        QStringList poPetli;    ///< calls expected once the dialog is closed
    } przypadki[] = {
        {"informacja", "TFormInformacjaDlaLekarzaKierujacego", [](TFormWizyty& o) { o.Informacjadlalekarzakierujcego1Click(); },
         "TFormCreateWydruk::PrzygotujInformacjeDlaLekarza(",
         {QStringLiteral("PO_Podajniki::SetOrientation(Domyślna,true)"), QStringLiteral("TFormCreateWydruk::UstawLewyMargines(20)")},
         {}},
        {"niepełnosprawność", "TFormZaswiadczenieNiepenosprawnosc",
         [](TFormWizyty& o) { o.ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1Click(); },
         "TFormCreateWydruk::PrzygotujZaswiadczenieNiepelnosprawnosc",
         {},
         {QStringLiteral("TFormCreateWydruk::UstawLewyMargines(20)"),
          QStringLiteral("TFormCreateWydruk::UstawTrybNiepelnosprawnosci(false)")}},
        {"TK ambulatoryjne", "TFormSkierowanieTK2", [](TFormWizyty& o) { o.nabadanieTKtrybambulatoryjny1Click(); },
         "TFormCreateWydruk::PrzygotujSkierowanieTKAmbulatoryjne(", {}, {}},
        {"ogólne", "TFormDokumentOgolny", [](TFormWizyty& o) { o.Zawiadczenielekarskieoglne1Click(); },
         "TFormCreateWydruk::PrzygotujOswiadczenie(10,", {}, {}},
    };
    // With two OKs queued the dialog is shown three times and printed twice; with none it is shown
    // once and nothing is printed.
    for (P& p : przypadki) {
        for (const bool dwa : {true, false}) {
            uslugi.wywolania.clear();
            // The general document's fake is kept with the signature forms and not in the map by
            // class name, so its results have to be queued there.
            fake::FormularzWpisu& f = QString::fromLatin1(p.klasa) == QLatin1String("TFormDokumentOgolny")
                                          ? uslugi.podpisy.formDokumentOgolny
                                          : Wpis(p.klasa);
            f.wynikiModalne = dwa ? QList<int>{1, 1} : QList<int>{};
            p.wywolaj(*okno);
            const int oczekiwane = dwa ? 2 : 0;
            EXPECT_EQ(Zapis(QString::fromLatin1(p.budowniczy)).size(), oczekiwane) << p.opis;
            // The arguments are matched too: the output goes to the preview and not to a file, so
            // the file name is empty.
            EXPECT_EQ(Zapis(QStringLiteral("TFormCreateWydruk::PodgladWydruku(false,,-1,true,false)")).size(), oczekiwane)
                << p.opis;
            EXPECT_EQ(Zapis(p.klasa + QByteArray("::ShowModal")).size(), oczekiwane + 1) << p.opis;
            const QStringList& w = uslugi.wywolania;
            // The last showing is the one that ended the loop, so everything recorded after it
            // belongs to the steps after the loop.
            const int ostatniePokazanie = w.lastIndexOf(QRegularExpression(QStringLiteral("::ShowModal\\(")));
            const QStringList poPetli = w.mid(ostatniePokazanie + 1);
            // Checked for the run without any OK as well: the margin and the disability mode must
            // be put back even when nothing was printed.
            for (const QString& krok : p.poPetli)
                EXPECT_TRUE(poPetli.contains(krok)) << p.opis << ": " << krok.toStdString() << "\n"
                                                    << poPetli.join('\n').toStdString();
            if (dwa) {
                const int wydruk = w.lastIndexOf(QRegularExpression(QStringLiteral("^TFormCreateWydruk::PodgladWydruku")));
                // Takes the calls between the last output and the final showing. With the output
                // at index 7 and the showing at 10, mid(8, 2) gives records 8 and 9.
                const QStringList poWydruku = w.mid(wydruk + 1, ostatniePokazanie - wydruk - 1);
                for (const QString& krok : p.poWydruku)
                    EXPECT_TRUE(poWydruku.contains(krok)) << p.opis << ": " << krok.toStdString() << "\n"
                                                          << poWydruku.join('\n').toStdString();
            }
        }
    }
    // The general certificate: title and empty text preset, the station's footer handed to the form.
    const QStringList ogolne = Zapis(QStringLiteral("TFormDokumentOgolny::"));
    // These are the records of the loop's last pass, the general document closed at once, so the
    // title is set before the first showing and does not depend on an OK.
    EXPECT_TRUE(ogolne.contains(QStringLiteral("TFormDokumentOgolny::UstawTekst(MemoTytul,ZAŚWIADCZENIE LEKARSKIE)")));
    // The same 10 is the first argument of PrzygotujOswiadczenie in the table above: the dialog
    // and the builder must agree on the kind.
    EXPECT_TRUE(ogolne.contains(QStringLiteral("TFormDokumentOgolny::UstawZnacznik(Rodzaj,10)")));
    // Two copies on one sheet take the landscape layout.
    uslugi.wywolania.clear();
    fake::FormularzWpisu& info = Wpis("TFormInformacjaDlaLekarzaKierujacego");
    // `migawka` stands for what the user left in the dialog; the handler reads the check box from
    // it after the OK.
    info.migawka.Zaznaczenia[QStringLiteral("CheckBoxDwieKopie")] = true;
    info.wynikiModalne = {1};
    okno->Informacjadlalekarzakierujcego1Click();
    // The parenthesis keeps the two builders apart, as the usual one has the same name without
    // 2008.
    EXPECT_EQ(Zapis(QStringLiteral("TFormCreateWydruk::PrzygotujInformacjeDlaLekarza2008(")).size(), 1);
}

// Each document's entry dialog is the one its service registered under the document's class.
TEST_F(DokumentyOkna, FormularzNiedostepnyMowiOTym)
{
    Pozycja("dopracownidiagnostycznej1")->trigger();
    EXPECT_FALSE(Zapis(QStringLiteral("TFormSkierowanie::")).isEmpty());
    okno->Zawiadczenielekarskieoglne1Click();
    EXPECT_FALSE(Zapis(QStringLiteral("TFormDokumentOgolny::")).isEmpty());
}

// ---- the prescription printer

TEST_F(DokumentyOkna, DrukarkaReceptIKopiaPdf)
{
    QTemporaryDir pliki;
    ASSERT_TRUE(pliki.isValid());
    mir::Foldery().FolderKonfiguracji = pliki.path() + QLatin1Char('/');
    mir::Foldery().TrybPrzenosny = false;
    // The printer and tray names come back in the first tray record checked below, so a handler
    // that took them from other settings would fail there.
    Ust.ReceptaDarukarka2 = QStringLiteral("Recepty");
    Ust.ReceptaDarukarkaPodajnik2 = QStringLiteral("Podajnik 2");
    uslugi.wydruki.zainstalowaneDrukarki = {QStringLiteral("Recepty")};

    // Without the setting nothing extra happens, even if the user pressed attach. With it, a press
    // of attach is enough by itself (last row). Otherwise the document must have been printed and
    // ZapiszJakoPDF be on; then the user is asked, unless the automatic setting is on. A refusal
    // gives a question but no copy (fifth row).
    struct P {
        bool ustawienie, dolaczono, wydrukowano, zapiszPdf, automatycznie, odpowiedz;
        bool pytanie, kopia;
    } przypadki[] = {
        // setting, attach pressed, printed, ZapiszJakoPDF, automatic, answer → question asked, copy attached
        {false, true, true, true, false, true, false, false},
        {true, false, false, true, false, true, false, false},
        {true, false, true, false, false, true, false, false},
        {true, false, true, true, false, true, true, true},
        {true, false, true, true, false, false, true, false},
        {true, false, true, true, true, false, false, true},
        {true, true, false, false, false, false, false, true},
    };
    int nr = 0;
    for (const P& p : przypadki) {
        const std::string gdzie = "przypadek " + std::to_string(nr++);
        // Both the questions and the answer are reset, since the message fake is shared by all
        // cases.
        komunikaty.pytania.clear();
        komunikaty.tak = p.odpowiedz;
        Ust.SkierowaniaDrukRecepta = p.ustawienie;
        Ust.ZapiszJakoPDF = p.zapiszPdf;
        Ust.ZapiszJakoPDFAutomatycznie = p.automatycznie;
        fake::FormCreateWydruk& d = Druk();
        d.podgladWydrukowano = p.wydrukowano;
        d.podgladDolaczono = p.dolaczono;
        // Two different numbers, so that a swap of visit and patient would show. They are the
        // targets the copy must get, and they must be back in place at the end.
        d.IdWizytyDokumentacji = 77;
        d.IdPacjentaDokumentacji = 55;
        d.DodanoDoDokumentacji = false;
        QStringList plikiPdf;
        int idPacjentaPrzyWydruku = 0;
        // Stands in for the output. For a print it notes the patient number valid at that moment;
        // for a file it creates the file, so that the removal checked later has something to
        // remove. It refers to variables of this pass and is replaced in the next one.
        d.przyPodgladzie = [&](bool doPliku, const QString& plik) {
            if (!doPliku) {
                idPacjentaPrzyWydruku = Druk().IdPacjentaDokumentacji;
                return;
            }
            plikiPdf << plik;
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        };
        fake::FormularzWpisu& f = Wpis("TFormSkierowanie");
        f.znaczniki[QStringLiteral("UstawienieWydruku")] = 2;
        f.migawka.Zaznaczenia[QStringLiteral("CheckBoxDrukRecepta")] = true;
        f.wynikiModalne = {1};
        uslugi.wywolania.clear();
        okno->dopracownidiagnostycznej1Click(1);
        EXPECT_EQ(!komunikaty.pytania.isEmpty(), p.pytanie) << gdzie;
        const QStringList dodane = Zapis(QStringLiteral("TFormCreateWydruk::DodajDoDokumentacji("));
        EXPECT_EQ(!dodane.isEmpty(), p.kopia) << gdzie;
        // Two builds with a copy, one in the prescription layout and one for the PDF; a single
        // build would mean the prescription layout was attached.
        EXPECT_EQ(Zapis(QStringLiteral("TFormCreateWydruk::PrzygotujSkierowaniePracownia(")).size(), p.kopia ? 2 : 1) << gdzie;
        if (p.kopia) {
            // The arguments are the temporary file, the visit and the patient. The real numbers 77
            // and 55 must be back before the copy is attached.
            EXPECT_TRUE(dodane.first().contains(QStringLiteral("/file_temp_{")) && dodane.first().endsWith(QStringLiteral(".pdf,77,55)")))
                << dodane.first().toStdString();
            EXPECT_TRUE(d.DodanoDoDokumentacji) << gdzie;
            // The first argument true marks an output to a file, so exactly one PDF was written.
            EXPECT_EQ(Zapis(QStringLiteral("TFormCreateWydruk::PodgladWydruku(true,")).size(), 1) << gdzie;
        }
        // The prescription layout itself is never the patient's copy.
        if (p.ustawienie) {
            // While the prescription layout is printed the patient number is -1, so that output
            // cannot be filed under patient 55.
            EXPECT_EQ(idPacjentaPrzyWydruku, -1) << gdzie;
        }
        // The temporary PDF never stays behind.
        for (const QString& plik : plikiPdf)
            EXPECT_FALSE(QFileInfo::exists(plik)) << gdzie << plik.toStdString();
        // The copy's targets are back, the setting is the check box's.
        EXPECT_EQ(d.IdWizytyDokumentacji, 77) << gdzie;
        EXPECT_EQ(d.IdPacjentaDokumentacji, 55) << gdzie;
        // In this loop the setting must end as it began, whatever the handler switched while
        // building the second document.
        EXPECT_EQ(Ust.SkierowaniaDrukRecepta, p.ustawienie) << gdzie;
        const QStringList tace = Zapis(QStringLiteral("PO_Podajniki::"));
        if (p.ustawienie) {
            // Fatal, because the checks below index into the list and would run past its end.
            ASSERT_GE(tace.size(), 5) << gdzie;
            // The order matters: the printer and tray are chosen and the REC paper is set before
            // the output. Then the previous printer is restored, and only after that does the
            // default one get A4 and its orientation; the other way round those would land on the
            // prescription printer.
            EXPECT_EQ(tace.at(0), QStringLiteral("PO_Podajniki::UstawDrukarkePodajnik(Recepty,Podajnik 2)")) << gdzie;
            EXPECT_TRUE(tace.at(2).startsWith(QStringLiteral("PO_Podajniki::SetPapierRozmiar(Recepty,REC,"))) << gdzie;
            EXPECT_EQ(tace.at(3), QStringLiteral("PO_Podajniki::Przywroc()")) << gdzie;
            EXPECT_TRUE(tace.at(4).startsWith(QStringLiteral("PO_Podajniki::SetPapierRozmiar(Domyślna,A4,"))) << gdzie;
            EXPECT_EQ(tace.last(), QStringLiteral("PO_Podajniki::SetOrientation(Domyślna,true)")) << gdzie;
        } else {
            // Without the setting the trays must not be touched at all, not even to restore them.
            EXPECT_TRUE(tace.isEmpty()) << gdzie;
        }
    }
    // A copy whose output throws: the setting is the check box's again, and the temporary file is gone.
    for (const bool zaznaczone : {true, false}) {
        // On in both passes, so with the check box off the value has to change, and an untouched
        // setting would be noticed. The automatic mode avoids the question and leads straight to
        // the copy.
        Ust.SkierowaniaDrukRecepta = true;
        Ust.ZapiszJakoPDF = true;
        Ust.ZapiszJakoPDFAutomatycznie = true;
        Druk().podgladWydrukowano = true;
        Druk().IdPacjentaDokumentacji = 55;
        QString plik;
        // Creates the file first and only then throws, which is the worst moment for the clean-up.
        // `f` is closed as the exception leaves, so the file can be deleted on every platform.
        Druk().przyPodgladzie = [&plik](bool doPliku, const QString& p) {
            if (!doPliku)
                return;
            plik = p;
            QFile f(p);
            f.open(QIODevice::WriteOnly);
            throw std::runtime_error("awaria");
        };
        Wpis("TFormSkierowanie").migawka.Zaznaczenia[QStringLiteral("CheckBoxDrukRecepta")] = zaznaczone;
        Wpis("TFormSkierowanie").wynikiModalne = {1};
        // The handler tidies up but does not swallow the exception: the caller still gets it.
        EXPECT_THROW(okno->dopracownidiagnostycznej1Click(1), std::runtime_error);
        EXPECT_EQ(Ust.SkierowaniaDrukRecepta, zaznaczone);
        // Proves that the file branch was reached; with an empty name the next check would pass
        // without testing anything.
        EXPECT_FALSE(plik.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(plik));
    }
    // The function refers to `plik` of a finished pass, so it must not be called again.
    Druk().przyPodgladzie = nullptr;
}

// ---- occupational medicine

TEST_F(DokumentyOkna, MedycynaPracyBudowniczowieIDanePracy)
{
    // Tags 6 and 60 share a builder and differ in the mode checked below; 9 and 109 share one as
    // well.
    struct P {
        int tag;
        const char* budowniczy;
    } przypadki[] = {
        {1, "PrzygotujOrzeczenieKierowcy"},
        {2, "PrzygotujOrzeczenieOkresowe"},
        {3, "PrzygotujZaswiadczenieSanitarne"},
        {4, "PrzygotujOrzeczenieNegatywne"},
        {5, "PrzygotujSkierowanieNaBadania"},
        {6, "PrzygotujZaswiadczenieOL9N14"},
        {60, "PrzygotujZaswiadczenieOL9N14"},
        {7, "PrzygotujSkierowanieSzpitalPsychiatryczny"},
        {8, "PrzygotujOrzeczenieEpidemiologiczne"},
        {9, "PrzygotujSkierowanieFizjoterapia"},
        {109, "PrzygotujSkierowanieFizjoterapia"},
    };
    fake::FormMedycynaPracy& f = uslugi.formularze.formMedycynaPracy;
    const int id = Id("Nowak");
    for (const P& p : przypadki) {
        const std::string gdzie = "tag " + std::to_string(p.tag);
        uslugi.wywolania.clear();
        // Another edit typed in the dialog; only the referral of tag 5 takes it back to the patient.
        E(QStringLiteral("update kartoteka set PRACA_DANE='Huta S.A.' where IDKARTY=?"), {id});
        // A single standing result and not a queue as in the other dialogs: it stays OK until the
        // function below changes it.
        f.wynikShowModal = 1;
        int pokazy = 0;
        // Runs during each showing, before the result is read. It puts in what the user would
        // type, and at the second showing it changes the result to 2, which ends the loop after
        // one build. Without that change the loop would not end.
        f.przyShowModal = [&] {
            // Quotes, a semicolon and the wildcards % and _ must come back from the database
            // unchanged, so the text has to reach the statement as a value and not as part of the
            // SQL.
            f.migawka.Teksty[QStringLiteral("MemoSKMP")] = QStringLiteral("Stocznia; 'O''Reilly' %_");
            f.migawka.Teksty[QStringLiteral("MemoSKDzial")] = QStringLiteral("Dok");
            f.migawka.Teksty[QStringLiteral("AdvEditSKStan")] = QStringLiteral("spawacz");
            if (++pokazy > 1)
                f.wynikShowModal = 2;
        };
        okno->Orzeczenielekarskie1Click(p.tag);
        EXPECT_EQ(Zapis(QStringLiteral("TFormCreateWydruk::") + QString::fromLatin1(p.budowniczy)).size(), 1) << gdzie;
        // These three checks run after every tag: the footer list, the OL9N14 mode and the left
        // margin belong to the shared print form, and a leftover would change the next document.
        EXPECT_EQ(Druk().ListaStopka, QStringList()) << gdzie;
        EXPECT_FALSE(Druk().trybOL9N14) << gdzie;
        EXPECT_EQ(Druk().lewyMargines, 20) << gdzie;
        // Both tags turn the mode on; the second argument, true for 6 and false for 60, is the
        // only difference between them.
        if (p.tag == 6 || p.tag == 60) {
            EXPECT_TRUE(uslugi.wywolania.contains(
                QStringLiteral("TFormCreateWydruk::UstawTrybOL9N14(true,%1)").arg(p.tag == 6 ? "true" : "false")))
                << gdzie;
        }
        const QString zapisane = W(QStringLiteral("select PRACA_DANE from kartoteka where IDKARTY=?"), {id}).toString();
        // The same text was typed for each tag, so an unchanged "Huta S.A." shows that the other
        // documents do not write back.
        EXPECT_EQ(zapisane, p.tag == 5 ? QStringLiteral("Stocznia; 'O''Reilly' %_") : QStringLiteral("Huta S.A.")) << gdzie;
        f.przyShowModal = nullptr;
    }
    // The dialog got the patient's work data with double spaces cut, and the document's letters and digits.
    const QStringList zapis = Zapis(QStringLiteral("TFormMedycynaPracy::"));
    // The records are those of the last pass, tag 109. The department reads "Dok" because tag 5
    // stored it earlier in the loop, and only PRACA_DANE is reset in each pass. The fixture's "ABC
    // 123456" is split at the space into series and number.
    for (const char* w : {"TFormMedycynaPracy::UstawTekst(MemoSKDzial,Dok)", "TFormMedycynaPracy::UstawTekst(AdvEditSKStan,spawacz)",
                          "TFormMedycynaPracy::UstawTekst(AdvEditNazwaDokumentuSeria,ABC)",
                          "TFormMedycynaPracy::UstawTekst(AdvEditNazwaDokumentuNumer,123456)"})
        EXPECT_TRUE(zapis.contains(QString::fromLatin1(w))) << w << "\n" << zapis.join('\n').toStdString();

    // Closed at once, the referral of tag 5 still writes back; a failed write says so and keeps the row.
    E(QStringLiteral("create trigger bez_zmian before update on kartoteka begin select raise(abort, 'zablokowane'); end"));
    // The dialog is filled from the patient's row before it shows: what the user types goes in while it shows.
    f.wynikShowModal = 2;
    // Result 2 at the first showing means the user never pressed OK, yet tag 5 is still expected
    // to try the write.
    f.przyShowModal = [&] { f.migawka.Teksty[QStringLiteral("MemoSKMP")] = QStringLiteral("Nowa firma"); };
    komunikaty.pokazane.clear();
    okno->Orzeczenielekarskie1Click(5);
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane.first().startsWith(QStringLiteral("Wystąpił błąd w zapisie danych.")));
    // A failed write must not leave the dataset in edit mode, or the next move in the patient list
    // would try to store the same values again.
    EXPECT_NE(dm.ADOQPacjenci.State(), mir::TDataSetState::Edit);
    okno->Orzeczenielekarskie1Click(2);
    // The trigger still blocks updates, so an unchanged count shows that tag 2 did not even try to
    // write.
    EXPECT_EQ(komunikaty.pokazane.size(), 1);
}

// Every build, occupational or through the common road, prints for this window's station, whatever
// station the document form printed for last.
TEST_F(DokumentyOkna, StanowiskoOknaPrzedKazdymBudowaniem)
{
    okno->IdStanowiska = 4;
    fake::FormMedycynaPracy& f = uslugi.formularze.formMedycynaPracy;
    // Two documents come from the occupational dialog and one from the common loop, so both ways
    // to a builder are covered.
    const struct {
        const char* opis;
        std::function<void()> wywolaj;
        const char* budowniczy;
    } przypadki[] = {
        {"sanitarne", [&] { okno->Orzeczenielekarskie1Click(3); }, "TFormCreateWydruk::PrzygotujZaswiadczenieSanitarne"},
        {"epidemiologiczne", [&] { okno->Orzeczenielekarskie1Click(8); },
         "TFormCreateWydruk::PrzygotujOrzeczenieEpidemiologiczne"},
        {"niepełnosprawność", [&] { okno->ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1Click(); },
         "TFormCreateWydruk::PrzygotujZaswiadczenieNiepelnosprawnosc"},
    };
    for (const auto& p : przypadki) {
        uslugi.wywolania.clear();
        f.wynikShowModal = 1;
        int pokazy = 0;
        // Closes at the third showing, which leaves two OKs and so two builds.
        f.przyShowModal = [&] {
            if (++pokazy > 2)
                f.wynikShowModal = 2;
        };
        // The disability certificate has its own dialog, which takes a queue of results in place
        // of the function above. Setting both lets one loop body serve all three cases.
        Wpis("TFormZaswiadczenieNiepenosprawnosc").wynikiModalne = {1, 1};
        p.wywolaj();
        f.przyShowModal = nullptr;
        const QStringList& w = uslugi.wywolania;
        int budowy = 0;
        for (int i = 0; i < w.size(); ++i) {
            if (!w[i].startsWith(QString::fromLatin1(p.budowniczy)))
                continue;
            ++budowy;
            // Since the dialog last closed with OK, the form was set to this window's station.
            const int od = w.lastIndexOf(QRegularExpression(QStringLiteral("::ShowModal\\(")), i);
            EXPECT_TRUE(w.mid(od, i - od).contains(QStringLiteral("TFormCreateWydruk::UstawStanowisko(4)")))
                << p.opis << "\n" << w.mid(od, i - od + 1).join('\n').toStdString();
        }
        // Without this the loop would also pass when no record matched the builder's name.
        EXPECT_EQ(budowy, 2) << p.opis;
    }
}

// ---- letterhead, free document, templates, authorisation

TEST_F(DokumentyOkna, PapierFirmowyWJednejSekundzie)
{
    QTemporaryDir dokumenty;
    ASSERT_TRUE(dokumenty.isValid());
    okno->FolderDokumentow = dokumenty.path() + QLatin1Char('/');
    // A stopped clock gives both letters the time 14:05:09, so the second can only differ by its
    // suffix.
    okno->ZegarListu = [] { return QDateTime(QDate(2026, 3, 10), QTime(14, 5, 9)); };
    // A visit is set beforehand so that the -1 expected below proves the handler cleared it, which
    // keeps the letter from being tied to the visit used last.
    Druk().IdWizytyDokumentacji = 12;
    Pozycja("Listownik1")->trigger();
    Pozycja("Listownik1")->trigger();
    // Unlike the documents in the table test above, this item is visible in the office window.
    EXPECT_TRUE(Pozycja("Listownik1")->isVisible());
    EXPECT_EQ(Pozycja("Listownik1")->text(), QStringLiteral("Papier firmowy "));
    const QStringList zapisy = Zapis(QStringLiteral("TFormCreateWydruk::ZapiszRTFIOtworz"));
    // Fatal, as the next lines read both entries.
    ASSERT_EQ(zapisy.size(), 2);
    EXPECT_TRUE(zapisy.at(0).endsWith(QStringLiteral("/dokument_mirovle_10-03-2026 14_05_09.doc)"))) << zapisy.at(0).toStdString();
    // The first letter keeps the plain name and the second gets _1 before the extension.
    EXPECT_TRUE(zapisy.at(1).endsWith(QStringLiteral("/dokument_mirovle_10-03-2026 14_05_09_1.doc)"))) << zapisy.at(1).toStdString();
    EXPECT_EQ(Druk().IdWizytyDokumentacji, -1);
    // The mask leaves only the read bits of the group and of others; comparing with an empty set
    // asks for both to be off.
    EXPECT_EQ(QFileInfo(dokumenty.filePath(QStringLiteral("dokument_mirovle_10-03-2026 14_05_09.doc"))).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}

// Covers a document printed for a patient given by id, the removal of a prepared PDF, and the
// choice of a template from the menu.
TEST_F(DokumentyOkna, DokumentWolnyISzablony)
{
    fake::FormularzWpisu& f = uslugi.podpisy.formDokumentOgolny;
    // A patient that cannot be selected: nothing happens.
    okno->DrukujDokumentZSzablonu(987654, -1, QStringLiteral("T"), QStringLiteral("X"), 0);
    EXPECT_TRUE(Zapis(QStringLiteral("TFormDokumentOgolny::")).isEmpty());
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());

    // The patient named by the id, not the list's current one.
    const int kowalska = Id("Kowalska");
    f.wynikiModalne = {1};
    // The window stands on Nowak, so "Maria Kowalska" in the records can only come from the id
    // passed here.
    okno->DrukujDokumentZSzablonu(kowalska, 5, QStringLiteral("Zgoda"), QStringLiteral("Treść"), 100);
    QStringList zapis = Zapis(QStringLiteral("TFormDokumentOgolny::"));
    EXPECT_TRUE(zapis.contains(QStringLiteral("TFormDokumentOgolny::UstawTekst(AdvEditPacjentPacjentNazwa,Maria Kowalska)")));
    EXPECT_TRUE(zapis.contains(QStringLiteral("TFormDokumentOgolny::UstawZnacznik(IdWizyty,5)")));
    EXPECT_TRUE(zapis.contains(QStringLiteral("TFormDokumentOgolny::UstawTekst(MemoTytul,Zgoda)")));
    // Fatal, because the next check reads the first entry. The kind 100 passed above must arrive
    // as the builder's first argument.
    ASSERT_EQ(Zapis(QStringLiteral("TFormCreateWydruk::PrzygotujOswiadczenie(")).size(), 1);
    EXPECT_TRUE(Zapis(QStringLiteral("TFormCreateWydruk::PrzygotujOswiadczenie(")).first().startsWith(
        QStringLiteral("TFormCreateWydruk::PrzygotujOswiadczenie(100,Maria Kowalska,")));
    // An ordinary kind turns the PDF mode off explicitly, since the shared print form could still
    // have it on from an earlier document.
    EXPECT_TRUE(uslugi.wywolania.contains(QStringLiteral("TFormCreateWydruk::UstawTrybPlikuPDF(false)")));

    // Kind 160: the prepared PDF and its page pictures are removed, also when the output fails.
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("ankieta.pdf"));
    const QStringList obrazy = {tmp.filePath(QStringLiteral("s1.png")), tmp.filePath(QStringLiteral("s2.png"))};
    const QStringList wszystkie = obrazy + QStringList{pdf};
    for (const bool rzuc : {false, true}) {
        // Created anew in each pass, as the first pass must have deleted them all.
        for (const QString& p : wszystkie) {
            QFile plik(p);
            ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        }
        uslugi.wywolania.clear();
        // The dialog hands over the path of the prepared PDF through this mark; the page pictures
        // come from the print form.
        f.znaczniki[QStringLiteral("PlikPDF")] = pdf;
        f.wynikiModalne = {1};
        Druk().obrazyStronPdf = obrazy;
        Druk().przyPodgladzie = [rzuc](bool, const QString&) {
            if (rzuc)
                throw std::runtime_error("awaria");
        };
        // The exception must reach the caller, and the files must be gone all the same, so the
        // removal cannot depend on the output returning normally.
        if (rzuc)
            EXPECT_THROW(okno->DrukujDokumentZSzablonu(kowalska, -1, {}, {}, 160), std::runtime_error);
        else
            okno->DrukujDokumentZSzablonu(kowalska, -1, {}, {}, 160);
        EXPECT_EQ(Zapis(QStringLiteral("TFormCreateWydruk::PrzygotujWydrukPDF(")).size(), 1);
        for (const QString& p : wszystkie)
            EXPECT_FALSE(QFileInfo::exists(p)) << p.toStdString() << (rzuc ? " rzuc" : "");
    }
    // The last pass left a function that throws, which would break any output made below.
    Druk().przyPodgladzie = nullptr;

    // "z szablonu...": chosen → the template's texts, no visit; not chosen → empty texts, the current visit.
    fake::FormSzablonyOpisow& lista = uslugi.wizyty.formSzablonyOpisow;
    const int nowak = Id("Nowak");
    // Read before the loop, as the expected visit for the pass without a template.
    const QString wizyta = dm.ADOQueryWizyty.FieldByName(QStringLiteral("IDWIZYTY")).AsString();
    for (const bool wybrano : {true, false}) {
        uslugi.wywolania.clear();
        lista.wynikShowModal = wybrano ? uslugi::TFormSzablonyOpisow::mrYes : 2;
        // The template is filled in both passes. The empty title expected when nothing was chosen
        // thus shows that the dialog's result decides, and not whether a template is present.
        lista.wybrany.NAZWA_WIZYTY = QStringLiteral("Zaświadczenie o szczepieniu");
        lista.wybrany.TRESC = QStringLiteral("Pacjent zaszczepiony.");
        okno->findChild<QAction*>(QStringLiteral("zszablonu1"))->trigger();
        EXPECT_EQ(Zapis(QStringLiteral("TFormSzablonyOpisow::Przygotuj(")),
                  QStringList{QStringLiteral("TFormSzablonyOpisow::Przygotuj(-1,true,false,true,false,false,false)")});
        zapis = Zapis(QStringLiteral("TFormDokumentOgolny::"));
        EXPECT_TRUE(zapis.contains(QStringLiteral("TFormDokumentOgolny::UstawZnacznik(IdPacjenta,%1)").arg(nowak)));
        // With a template the document is not tied to a visit, hence -1; without one it belongs to
        // the visit selected in the window.
        EXPECT_TRUE(zapis.contains(QStringLiteral("TFormDokumentOgolny::UstawZnacznik(IdWizyty,%1)").arg(wybrano ? QStringLiteral("-1") : wizyta)));
        EXPECT_TRUE(zapis.contains(wybrano ? QStringLiteral("TFormDokumentOgolny::UstawTekst(MemoTytul,Zaświadczenie o szczepieniu)")
                                           : QStringLiteral("TFormDokumentOgolny::UstawTekst(MemoTytul,)")));
    }
}

// The return value tells the caller how the form ended, and the number of builds shows how often
// it was printed.
TEST_F(DokumentyOkna, UpowaznienieWynikIPetla)
{
    fake::FormularzWpisu& f = uslugi.podpisy.formUpowaznienie;
    // Results 1, 1, 2 give two builds and then the end, with 1 returned. A first answer of 3
    // builds nothing and returns 2. Mode 100 goes through the same loop with the questionnaire's
    // builder.
    struct P {
        int tryb;
        QList<int> modalne;
        int wynik;
        const char* budowniczy;
        int budowy;
    } przypadki[] = {
        {1, {1, 1, 2}, 1, "TFormCreateWydruk::PrzygotujUpowaznienie(", 2},
        {100, {1, 2}, 1, "TFormCreateWydruk::PrzygotujAnkieteKwalifikacyjna(", 1},
        {1, {3}, 2, "TFormCreateWydruk::PrzygotujUpowaznienie(", 0},
    };
    for (const P& p : przypadki) {
        uslugi.wywolania.clear();
        f.wynikiModalne = p.modalne;
        // Two questions separated by a line break, set for each mode although only the
        // questionnaire's table row names a builder for them.
        f.migawka.Teksty[QStringLiteral("MemoCovidAncietaPytania")] = QStringLiteral("Gorączka?\nKaszel?");
        EXPECT_EQ(okno->DrukujUpowaznienie(Id("Kowalska"), 3, p.tryb), p.wynik);
        EXPECT_EQ(Zapis(QStringLiteral("TFormUpowaznienie::PrzygotujFormularz(")),
                  QStringList{QStringLiteral("TFormUpowaznienie::PrzygotujFormularz(%1,3,%2)").arg(Id("Kowalska")).arg(p.tryb)});
        // Also checks the zero: answer 3 must leave without printing.
        EXPECT_EQ(Zapis(QString::fromLatin1(p.budowniczy)).size(), p.budowy);
    }
    // A patient the form could not read is never shown with the previous one's data.
    uslugi.wywolania.clear();
    // Makes the preparation report a failure. The OK queued below must stay unused, because the
    // dialog may not be shown, and the call still returns 1.
    f.wynikiOperacji[QStringLiteral("PrzygotujFormularz")] = -1;
    f.wynikiModalne = {1};
    EXPECT_EQ(okno->DrukujUpowaznienie(424242, -1, 1), 1);
    EXPECT_TRUE(Zapis(QStringLiteral("TFormUpowaznienie::ShowModal")).isEmpty());
    // Otherwise the preparation would keep failing for the menu calls below.
    f.wynikiOperacji.clear();
    // From the menu: the current patient, no visit; with an empty list nothing at all.
    uslugi.wywolania.clear();
    f.wynikiModalne = {};
    Pozycja("UdzielanieInfoemacji")->trigger();
    EXPECT_EQ(Zapis(QStringLiteral("TFormUpowaznienie::PrzygotujFormularz(")),
              QStringList{QStringLiteral("TFormUpowaznienie::PrzygotujFormularz(%1,-1,1)").arg(Id("Nowak"))});
    // With the dataset closed there is no current patient. The item must then return before it
    // calls any service, so the whole recording stays empty and not just that of this form.
    dm.ADOQPacjenci.Close();
    uslugi.wywolania.clear();
    Pozycja("UdzielanieInfoemacji")->trigger();
    EXPECT_TRUE(uslugi.wywolania.isEmpty());
}

// The main menu item opens the dictionary picker directly, with no patient or visit involved in
// what is checked.
TEST_F(DokumentyOkna, RozpoznaniaKliniczneZMenuGlownego)
{
    okno->Rozpoznaniakliniczne1->trigger();
    EXPECT_EQ(Zapis(QStringLiteral("TFormSlownikWybor::WstawZeSlownika")).size(), 1);
    // The dictionary's table and the window title are passed side by side, so one check covers
    // both and their order.
    EXPECT_TRUE(Zapis(QStringLiteral("TFormSlownikWybor::WstawZeSlownika")).first().contains(
        QStringLiteral("BADANIA_ROZP_WLASNE,Rozpoznania kliniczne")));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

}  // namespace
