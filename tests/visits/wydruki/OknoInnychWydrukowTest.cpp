// The visit window's other printouts over a database made from the program's template, with the office
// window, the document form and the clinical dialogs replaced by the recording fakes: the menu, what each
// document gets of the visit, the procedure printout, the stored physiotherapy referral, the wizards, the old
// laboratory table, the portal and the payer and referral fields.
#include "visits/OknoWizytyBaza.h"
#include "common/SqlcipherCli.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/Kontrolki.h"
#include "data/util/Pliki.h"
#include "data/raport/RaportForm.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "shell/Globalne.h"
#include "shell/StronyWWW.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtCore/QProcessEnvironment>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

namespace {

// The names serve both to fill the diagnosis list in SetUp and to build the expected texts, so the
// two cannot drift apart.
const QString kJ06 = QStringLiteral("Ostre zakażenie górnych dróg oddechowych");
const QString kR50 = QStringLiteral("Gorączka o nieznanej przyczynie");

// Gives each test a database with one patient's two visits and an open visit window. The tests
// open a visit with Edytuj, choose a menu item with Kliknij and compare Wywolania() with the
// expected calls, in order, since the fakes record what the window asks of the dialogs and the
// office window.
class InneWydruki : public wspolne::OknoWizytyBaza {
protected:
    InneWydruki() : OknoWizytyBaza(QByteArrayLiteral("klucz wydrukow")) {}
    void SetUp() override
    {
        // A fatal failure inside a helper only leaves that helper. The macro stops SetUp as well,
        // which would otherwise go on without a database.
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        MirStanowisko st = NoweStanowisko(1, QStringLiteral("Gabinet 1"));
        st.NAZWA_LEKARZA = st.NAZWA;
        st.TYP = QStringLiteral("GIN");
        st.prawa = QString(25, QLatin1Char('1'));
        DodajStanowisko(st);
        // The ICD-10 list as loaded; R50's entry is the only one J06 lacks.
        SlownikRozpoznan.Wyczysc();
        for (const auto& [kod, nazwa] : {std::pair{QStringLiteral("J06"), kJ06}, std::pair{QStringLiteral("R50"), kR50}}) {
            SL_Item i;
            i.kod = kod;
            i.nazwa = nazwa;
            SlownikRozpoznan.Dodaj(i);
        }
        SlownikRozpoznan.PrzeladujSlownik = false;

        // The values come back in the expectations: the PESEL on the clipboard and the description
        // page, the birth date in the printout calls, and 07 as the payer's branch.
        E("update kartoteka set pesel = '80030412346', dataurodzenia = '1980-03-04', KodKasyChorych = '07',"
          " telefon = '600100200' where IDKARTY = 1");
        // The patient query is opened again to read the row just changed; an open query would
        // still hold the old values.
        dm.ADOQPacjenci.Close();
        dm.ADOQPacjenci.Open();
        // The earlier visit is there for contrast. Its massage must not turn up among the
        // procedures of the visit that the tests open.
        poprzednia = Wizyta("2026-05-01");
        wizyta = Wizyta("2026-06-05");
        // Type 0 is a plain procedure, 1000 and 1001 are diagnoses. R50 is stored before J06
        // although the documents are expected to list "J06, R50", so the expected order is not the
        // order of insertion.
        Pozycja(poprzednia, 0, "Masaż z poprzedniej wizyty");
        Pozycja(wizyta, 0, "EKG spoczynkowe");
        Pozycja(wizyta, 0, "Spirometria");
        Pozycja(wizyta, 1000, "Gorączka", "R50");
        Pozycja(wizyta, 1001, "Zakażenie", "J06");
        // The window comes last, once the station, the diagnosis list and the rows it works with
        // are in place.
        UtworzOkno();
    }

    // Adds a visit of patient 1 at station 1 and returns its id. The highest id is the new row's
    // as long as ids grow and nothing else inserts in between.
    int Wizyta(const char* dzien)
    {
        // The day is stored with a midnight time, so "2026-06-05" becomes "2026-06-05 00:00:00".
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko, ZMTypZdarzenia,"
                         " ZMPayor, ZMSkierowanie, ZMStatus) values (1, ?, 'Porada', 1, '4 Porada', 1, 0, 0)"),
          {QString::fromLatin1(dzien) + QStringLiteral(" 00:00:00")});
        return W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
    }

    // Adds a procedure or a diagnosis to a visit, as typ decides, since both live in the same
    // table. Returns the new id, found in the same way as in Wizyta; the tests use it to select,
    // change or delete the row.
    int Pozycja(int idWizyty, int typ, const char* nazwa, const char* kod = "", const QString& opis = QString())
    {
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury, nazwa_proc,"
                         " opis_proc, cena_proc, cena_proc_gr) values (1, ?, ?, ?, ?, ?, 0, 0)"),
          {idWizyty, typ, QString::fromUtf8(kod), QString::fromUtf8(nazwa), opis});
        return W(QStringLiteral("select max(id_procedury) from procedury")).toInt();
    }

    /// Opens the visit `id` (rodzaj: the form type) for editing.
    void Edytuj(int id, int rodzaj = 1, bool tylkoDoOdczytu = false)
    {
        // The queries must stand on the visit before Przygotuj runs, because no visit id is passed
        // to it.
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = tylkoDoOdczytu;
        okno->StanowiskoRejestracji = false;
        // The second argument says whether the visit is new. It is false here for a stored one;
        // the test of a new visit passes true.
        okno->Przygotuj(rodzaj, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
        okno->WczytajListy(1);
    }

    // Chooses a menu item by its object name. The record is cleared just before the trigger, so
    // what Wywolania() returns afterwards belongs to this click. A misspelt name fails here
    // instead of crashing on a null action.
    void Kliknij(const char* nazwa)
    {
        QAction* a = okno->PozycjaMenu2(QString::fromLatin1(nazwa));
        ASSERT_NE(a, nullptr) << nazwa;
        uslugi.wywolania.clear();
        a->trigger();
    }

    /// The calls recorded since the last click, less the footer and the stations' lookups.
    QStringList Wywolania() const
    {
        QStringList w;
        for (const QString& s : uslugi.wywolania)
            if (!s.startsWith(QLatin1String("UslugiFormularzy::")))
                w << s;
        return w;
    }

    // The ids of the two visits; -1 until SetUp has inserted them.
    int poprzednia = -1, wizyta = -1;
};

// --- the menu

TEST_F(InneWydruki, MenuMaPozycjeWKolejnosciZTagami)
{
    // Object names in menu order, an empty one standing for a separator. PozycjaMenu2 finds items
    // by these names, so they must be kept as they are, odd spelling included.
    const QStringList nazwy = {
        "Owiadczenieoudzielaniuinformacjiostaniezdrowia1", "AnkietaCovid1", "Zgodanazabieg1", "RODO1",
        "ZgodazankietlubankietatylkoSignOnTablubwydrukPDF1", "", "MPDrukujKarte", "Zalecenia1", "",
        "Maazgodanazabieg1", "Owiadczenienawykonaniezabiegu1", "", "rert1", "EZleceniastronaWWW1", "",
        "Wynikkonsultacjispecjalistycznej1", "Zawiadczenielekraskie1", "ZawiadczenieostaniezdrowiaN91",
        "ZawiadczenieostaniezdrowiaZUSN9lubKRUSN141", "ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1",
        "Kartainformacyjna1", "Informacjadlalekarzakierujcego1", "Skierowanie1", "", "Szablondokumentu1", "gdfgdfgd",
        "", "Medycynapracy1", "", "Badaniapsychiatryczne1", "", "Szkicownik1", "", "Listownik1", "",
        "Kopiujdoschowka1"};
    const QList<QAction*> pozycje = okno->PopupMenu2->actions();
    // Fatal, because the loop and the checks by position below would read past the end of a
    // shorter menu.
    ASSERT_EQ(pozycje.size(), 36);
    for (int i = 0; i < 36; ++i) {
        EXPECT_EQ(pozycje[i]->objectName(), nazwy[i]) << i;
        EXPECT_EQ(pozycje[i]->isSeparator(), nazwy[i].isEmpty()) << i;
    }
    // The trailing blank belongs to the caption. Position 33 is the item named Listownik1, whose
    // name and caption differ.
    EXPECT_EQ(pozycje[33]->text(), QStringLiteral("Papier firmowy "));
    EXPECT_EQ(pozycje[2]->text(), QStringLiteral("Zgoda na zabieg  (+SignOnTab)"));

    // Sub-menus: caption and Tag of each item, "-" a separator.
    auto opis = [](QAction* a) {
        QStringList w;
        for (QAction* p : a->menu()->actions())
            w << (p->isSeparator() ? QStringLiteral("-") : p->text() + QLatin1Char('/') + QString::number(::Tag(p)));
        return w;
    };
    // The Tags are part of the behaviour, since several items share one handler and the Tag tells
    // it which document to make. The physiotherapy item has Tag 9, and its click ends in
    // Orzeczenielekarskie1Click(9).
    EXPECT_EQ(opis(okno->PozycjaMenu2(QStringLiteral("Skierowanie1"))),
              (QStringList{"do pracowni diagnostycznej/1", "do poradni specjalistycznej/2", "do laboratorium/0", "-",
                           "z szablonu.../0", "-", "na zabiegi fizjoterapeutyczne/9", "-", "na badanie TK/0",
                           "na badanie TK [tryb ambulatoryjny]/0", "na badanie RM/1",
                           "na badanie RM [tryb ambulatoryjny]/2", "-", "karta badania histopatologicznego/0", "-",
                           "do szpitala/0", "do szpitala psychiatrycznego/7"}));
    // The Tags do not follow the position in the menu, so moving an item must not renumber it.
    EXPECT_EQ(opis(okno->PozycjaMenu2(QStringLiteral("Medycynapracy1"))),
              (QStringList{QStringLiteral("Skierowanie na badanie/5"), QStringLiteral("-"),
                           QStringLiteral("Orzeczenie lekarskie (kierowanie pojazdami)/1"),
                           QStringLiteral("Orzeczenie lekarskie (badania okresowe)/2"),
                           QStringLiteral("Zaświadczenie lekarskie (cel sanitarno-epidem.)/3"),
                           QStringLiteral("Orzeczenie lekarskie (negatywne)/4"),
                           QStringLiteral("Orzeczenie lekarskie do celów epidemiologicznych/8"), QStringLiteral("-"),
                           QStringLiteral("Zaświadczenie lekarskie ogólne/0")}));
    EXPECT_EQ(opis(okno->PozycjaMenu2(QStringLiteral("Badaniapsychiatryczne1"))),
              (QStringList{"Pierwsza wizyta/0", "Kolejna wizyta/0"}));
    const QStringList schowek = opis(okno->PozycjaMenu2(QStringLiteral("Kopiujdoschowka1")));
    // The number in a caption is also the item's Tag, checked on the first and the last of the
    // ten.
    ASSERT_EQ(schowek.size(), 10);
    EXPECT_EQ(schowek.first(), QStringLiteral("1. Imię i nazwisko/1"));
    EXPECT_EQ(schowek.last(), QStringLiteral("10. Sekcje: Rozpoznania + Przebyte choroby + Uczulenia/10"));
    // These two stand in the main menu, yet they use the handler of the occupational medicine
    // items, so their Tags 6 and 60 must not collide with the ones used there.
    EXPECT_EQ(::Tag(okno->PozycjaMenu2(QStringLiteral("ZawiadczenieostaniezdrowiaN91"))), 6);
    EXPECT_EQ(::Tag(okno->PozycjaMenu2(QStringLiteral("ZawiadczenieostaniezdrowiaZUSN9lubKRUSN141"))), 60);
}

TEST_F(InneWydruki, PrzygotowanieMenuPsychiatriaISkroty)
{
    for (int rodzaj : {1, 2, 3, 4}) {
        Edytuj(wizyta, rodzaj);
        okno->RodzajFormularza = rodzaj;  // a stored visit takes its form from its description
        // The menu is not opened on screen. Its preparation handler is called directly, and that
        // is what sets the visibility and the shortcuts checked below.
        okno->PopupMenu2Popup(nullptr);
        EXPECT_EQ(okno->PozycjaMenu2(QStringLiteral("Badaniapsychiatryczne1"))->isVisible(), rodzaj == 1) << rodzaj;
        EXPECT_TRUE(okno->PozycjaMenu2(QStringLiteral("Medycynapracy1"))->isVisible());
    }
    // Position i holds item i + 1, so the item at position 9 is the tenth and gets Ctrl+0, as
    // SkrotSchowka(10) gives.
    const QList<QAction*> schowek = okno->PozycjaMenu2(QStringLiteral("Kopiujdoschowka1"))->menu()->actions();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(schowek[i]->shortcut().toString(), QStringLiteral("Ctrl+%1").arg(i + 1));
    EXPECT_EQ(schowek[9]->shortcut().toString(), QStringLiteral("Ctrl+0"));
}

TEST_F(InneWydruki, PrzygotowanieMenuUstawiaCelKopiiPdf)
{
    auto& f = uslugi.wydruki.formCreateWydruk;
    // A saved visit: its id and the patient receive the copy.
    Edytuj(wizyta);
    // Set as if an earlier printout had already been added, so that the check below shows the
    // handler clearing it.
    f.DodanoDoDokumentacji = true;
    uslugi.wywolania.clear();
    okno->PopupMenu2Popup(nullptr);
    EXPECT_EQ(f.IdWizytyDokumentacji, wizyta);
    EXPECT_FALSE(f.DodanoDoDokumentacji);
    // Two calls in this order: the first takes back the previous target, the second names patient
    // 1. If the visit cannot be used, the handler stops after the first and no earlier patient
    // remains as the target.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji")),
              (QStringList{"TFormCreateWydruk::UstawPacjentaDokumentacji(false,-1,)",
                           "TFormCreateWydruk::UstawPacjentaDokumentacji(true,1,)"}));

    // Read-only: printed, but no patient receives a copy.
    Edytuj(wizyta, 1, true);
    uslugi.wywolania.clear();
    okno->PopupMenu2Popup(nullptr);
    // The first argument is still true, but the patient is -1, so the document has nobody to be
    // filed under.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji")).last(),
              QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji(true,-1,)"));
}

TEST_F(InneWydruki, NowaWizytaNiepoprawnaNieDajeMenu)
{
    // Edytuj serves stored visits only, so the patient is located and the visits query opened by
    // hand.
    dm.ADOQPacjenci.Locate(QStringLiteral("IDKARTY"), 1);
    dm.ADOQueryWizyty.Open();
    okno->IdStanowiska = 1;
    okno->IdRezerwacji = -1;
    okno->Przygotuj(1, true, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
    // A new visit has no row yet, and -1 marks that.
    ASSERT_EQ(okno->IdWizyty, -1);
    // The count before the attempt, to show that a visit which fails validation adds no row.
    const int wizyt = W(QStringLiteral("select count(*) from wizyty")).toInt();
    okno->AdvEditNazwa->clear();  // a visit without a name does not validate
    uslugi.wywolania.clear();
    // Preparing the menu first tries to save the new visit, because the documents need its id. The
    // name is missing, so a message appears, the id stays -1 and only the call that clears the
    // target is made.
    okno->PopupMenu2Popup(nullptr);
    EXPECT_FALSE(komunikaty.pokazane.isEmpty());
    EXPECT_EQ(okno->IdWizyty, -1);
    EXPECT_EQ(uslugi.wydruki.formCreateWydruk.IdWizytyDokumentacji, -1);
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji")),
              QStringList{"TFormCreateWydruk::UstawPacjentaDokumentacji(false,-1,)"});
    EXPECT_EQ(W(QStringLiteral("select count(*) from wizyty")).toInt(), wizyt);

    // Named, it is saved first and the targets are the new row's.
    okno->AdvEditNazwa->setText(QStringLiteral("Porada"));
    // An event type is chosen if the form left it blank, so that nothing but the name stood in the
    // way of saving.
    if (okno->ZMTypZdarzenia->currentText().isEmpty())
        okno->ZMTypZdarzenia->setCurrentIndex(1);
    okno->PopupMenu2Popup(nullptr);
    EXPECT_NE(okno->IdWizyty, -1);
    EXPECT_EQ(W(QStringLiteral("select count(*) from wizyty")).toInt(), wizyt + 1);
    EXPECT_EQ(uslugi.wydruki.formCreateWydruk.IdWizytyDokumentacji, okno->IdWizyty);
}

// --- what each document gets of the visit

TEST_F(InneWydruki, SkierowaniaDostajaKodyINazwy)
{
    Edytuj(wizyta);
    // Two separate prescription fields are filled; the hospital referral must get the contents of
    // both in one text.
    okno->MemoRecepta1->setPlainText(QStringLiteral("Paracetamol"));
    okno->MemoRecepta3->setPlainText(QStringLiteral("Ibuprom"));

    Kliknij("doszpitala1");
    const QStringList szpital = Wywolania();
    // Fatal, as the entries are read by position below.
    ASSERT_EQ(szpital.size(), 4) << szpital.join('\n').toStdString();
    // The names go one per line into one field and the codes, joined by commas, into another. Both
    // follow the order J06, R50.
    EXPECT_EQ(szpital[0], "TFormSkierowanieSzpital::UstawTekst(MemoRozpoznanie," + kJ06 + "\n" + kR50 + ")");
    EXPECT_EQ(szpital[1], "TFormSkierowanieSzpital::UstawTekst(MemoRozpoznanieKod,J06, R50)");
    // Just the start and the presence of the second drug are checked, which leaves the text
    // between them open.
    EXPECT_TRUE(szpital[2].startsWith("TFormSkierowanieSzpital::UstawTekstRecept(Paracetamol"));
    EXPECT_TRUE(szpital[2].contains("Ibuprom"));
    // The office window's handler, which opens the dialog, runs last. The dialog's fields have to
    // be filled by then.
    EXPECT_EQ(szpital[3], "TFormWizyty::doszpitala1Click()");

    Kliknij("nazabiegifizjoterapeutyczne1");
    // The flag to keep the diagnosis is set before the texts, and the call with Tag 9 comes after
    // them.
    EXPECT_EQ(Wywolania(), (QStringList{"TFormMedycynaPracy::UstawZachowajRozpoznanie(true)",
                                        "TFormMedycynaPracy::UstawTekst(MemoRozpoznanieKod,J06, R50)",
                                        "TFormMedycynaPracy::UstawTekst(MemoRozpoznanie," + kJ06 + "\n" + kR50 + ")",
                                        "TFormWizyty::Orzeczenielekarskie1Click(9)"}));

    // A code the list lacks stands for its name.
    SlownikRozpoznan.Wyczysc();
    Kliknij("doszpitala1");
    EXPECT_EQ(Wywolania().value(0), "TFormSkierowanieSzpital::UstawTekst(MemoRozpoznanie,J06\nR50)");
}

TEST_F(InneWydruki, MedycynaPracyDostajeRozpoznanieWstepne)
{
    // The first three items get codes with names, the two with Tags 6 and 60 codes alone, and the
    // rest no preliminary diagnosis. The names are the short ones typed in the visit, such as
    // "Zakażenie" for J06, not the long ones of the ICD-10 list.
    Edytuj(wizyta);
    // Codes with names: each code with the name its diagnosis row of this visit carries.
    const struct {
        const char* pozycja;
        QStringList wywolania;
    } przypadki[] = {
        {"Orzeczenielekarskiekierowaniepojazdami1",
         {"TFormWizyty::UstawRozpoznanieWstepne(J06 Zakażenie, R50 Gorączka)",
          "TFormWizyty::Orzeczenielekarskie1Click(1)"}},
        {"Skierowanienabadanie1",
         {"TFormWizyty::UstawRozpoznanieWstepne(J06 Zakażenie, R50 Gorączka)",
          "TFormWizyty::Orzeczenielekarskie1Click(5)"}},
        {"doszpitalapsychiatrycznego1",
         {"TFormWizyty::UstawRozpoznanieWstepne(J06 Zakażenie, R50 Gorączka)",
          "TFormWizyty::Orzeczenielekarskie1Click(7)"}},
        {"ZawiadczenieostaniezdrowiaN91",
         {"TFormWizyty::UstawRozpoznanieWstepne(J06, R50)", "TFormWizyty::Orzeczenielekarskie1Click(6)"}},
        {"ZawiadczenieostaniezdrowiaZUSN9lubKRUSN141",
         {"TFormWizyty::UstawRozpoznanieWstepne(J06, R50)", "TFormWizyty::Orzeczenielekarskie1Click(60)"}},
        {"Orzeczenielekarskie1", {"TFormWizyty::Orzeczenielekarskie1Click(2)"}},
        {"Zawiadczenielekarskiecelsanitarnoepidem1", {"TFormWizyty::Orzeczenielekarskie1Click(3)"}},
        {"Zawiadczenielekarskienegatywne1", {"TFormWizyty::Orzeczenielekarskie1Click(4)"}},
        {"Orzeczenielekarskiedocelwepidemiologicznych1", {"TFormWizyty::Orzeczenielekarskie1Click(8)"}},
        {"Zawiadczenielekarskieoglne1", {"TFormWizyty::Zawiadczenielekarskieoglne1Click()"}},
        {"dolaboratorium1", {"TFormWizyty::dolaboratorium1Click()"}},
        {"kartabadaniahistopatologicznego1", {"TFormWizyty::kartabadaniahistopatologicznego1Click()"}},
        {"ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1",
         {"TFormWizyty::ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1Click()"}},
        {"zszablonu1", {"TFormWizyty::zszablonu1Click()"}},
        {"Szablondokumentu1", {QStringLiteral("TFormWizyty::DrukujDokumentZSzablonu(1,%1,,,200)").arg(wizyta)}},
        {"Owiadczenieoudzielaniuinformacjiostaniezdrowia1",
         {QStringLiteral("TFormWizyty::DrukujUpowaznienie(1,%1,1)").arg(wizyta)}},
    };
    // One window serves all the cases, which works because Kliknij clears the record before each
    // item.
    for (const auto& p : przypadki) {
        Kliknij(p.pozycja);
        // The calls are joined into one string so that a failure prints the whole sequence at
        // once.
        EXPECT_EQ(Wywolania().join('|').toStdString(), p.wywolania.join('|').toStdString()) << p.pozycja;
    }
}

TEST_F(InneWydruki, RozpoznanieKlinicznePoUstawieniu)
{
    // Rows of this visit deleted after they were reported, kept only for the platform: handed on nowhere.
    for (const int id : {Pozycja(wizyta, 0, "Holter wycofany"), Pozycja(wizyta, 1000, "Wycofane", "K30")})
        E(QStringLiteral("update procedury set ZMStatus = 3, ZMRefID = 'R' where id_procedury = ?"), {id});
    // Opened after the two rows got status 3, so that the window loads them in that state.
    Edytuj(wizyta);
    // Every visit's rows in the lists: the earlier visit's are still not this visit's.
    okno->CheckBoxProcZWszystkich->setChecked(true);
    okno->CheckBoxRozZWszystkich->setChecked(true);
    // Makes sure the earlier visit's row really is in the list. Without it, the later check that
    // the massage is left out would prove nothing.
    ASSERT_TRUE(okno->ListViewZabiegi->findItems(QStringLiteral("Masaż z poprzedniej wizyty"), Qt::MatchExactly, 1)
                    .size() == 1);
    okno->MemoRozpoznanieWlasne->setPlainText(QStringLiteral("Infekcja wirusowa"));
    okno->MemoZalecenia->setPlainText(QStringLiteral("Dużo pić"));
    // Both values of the setting are tried on the same open visit, so it has to be read at each
    // click.
    for (bool kopiuj : {false, true}) {
        Ust.gRKKopiuj = kopiuj;
        const QString rozpoznanie = kopiuj ? QStringLiteral("J06, R50\nInfekcja wirusowa") : QStringLiteral("J06, R50");
        // The dialog is cleared before the texts are set; in the other order the clearing would
        // wipe them. The two withdrawn rows appear neither in the diagnosis nor in the result.
        Kliknij("Wynikkonsultacjispecjalistycznej1");
        EXPECT_EQ(Wywolania(),
                  (QStringList{"TFormWynikKonsultacjiSpecjalistycznej::WyczyscFormularz()",
                               "TFormWynikKonsultacjiSpecjalistycznej::UstawTekst(MemoRozpoznanie," + rozpoznanie + ")",
                               "TFormWynikKonsultacjiSpecjalistycznej::UstawTekst(MemoZalecenia,Dużo pić)",
                               // this visit's procedures only, not the earlier visit's massage
                               "TFormWynikKonsultacjiSpecjalistycznej::UstawTekst(MemoWynik,Spirometria\nEKG spoczynkowe)",
                               "TFormWizyty::Wynikkonsultacjispecjalistycznej1Click()"}))
            << kopiuj;
        Kliknij("rert1");
        EXPECT_EQ(Wywolania(), (QStringList{"TFormZaopatrzenieMed::UstawTekst(AdvEditKodICD10," + rozpoznanie + ")",
                                            "TFormWizyty::ZLECENIENAZAOPATRZENIEWWYROBYMEDYCZNE1Click()"}))
            << kopiuj;
        // The clinical data are handed over as an empty text here. The end of this test fills the
        // description and turns on the setting that carries it over.
        Kliknij("nabadanieTKtrybambulatoryjny1");
        EXPECT_EQ(Wywolania(), (QStringList{"TFormSkierowanieTK2::UstawPrzygotowanyZWizyty(true)",
                                            "TFormSkierowanieTK2::UstawTekst(Rozpoznanie," + rozpoznanie + ")",
                                            "TFormSkierowanieTK2::UstawTekst(DaneKliniczne,)",
                                            "TFormWizyty::nabadanieTKtrybambulatoryjny1Click()"}))
            << kopiuj;
        // The CT and MR referrals by class name: the mark first, so that the opener keeps the texts, and taken
        // back after, so that a later referral from the office menu starts empty; each MR item hands its own
        // variant to the office window.
        Kliknij("nabadanieTK1");
        EXPECT_EQ(Wywolania(), (QStringList{"TFormSkierowanieTK::UstawZnacznik(ZachowajDaneKliniczne,true)",
                                            "TFormSkierowanieTK::UstawTekst(Rozpoznanie," + rozpoznanie + ")",
                                            "TFormSkierowanieTK::UstawTekst(DaneKliniczne,)",
                                            "TFormWizyty::DopracowniTK1Click()",
                                            "TFormSkierowanieTK::UstawZnacznik(ZachowajDaneKliniczne,false)"}))
            << kopiuj;
        // The two items go through one handler and differ in its argument, 1 or 2, the Tags listed
        // in the menu test.
        for (const auto& [pozycja, tag] : {std::pair{"nabadanieRM1", 1}, std::pair{"nabadanieRMtrybambulatoryjny1", 2}}) {
            Kliknij(pozycja);
            EXPECT_EQ(Wywolania(),
                      (QStringList{"TFormSkierowanieRezonans::UstawZnacznik(ZachowajDaneKliniczne,true)",
                                   "TFormSkierowanieRezonans::UstawTekst(Rozpoznanie," + rozpoznanie + ")",
                                   "TFormSkierowanieRezonans::UstawTekst(historiachoroby,)",
                                   QStringLiteral("TFormWizyty::nabadanierezonanesemmagnetycznym1Click(%1)").arg(tag),
                                   "TFormSkierowanieRezonans::UstawZnacznik(ZachowajDaneKliniczne,false)"}))
                << kopiuj << pozycja;
        }
    }
    // The physiotherapy referral takes the clinical diagnosis as its last line whatever the setting.
    Ust.gRKKopiuj = false;
    // Entry 2 is the call with the names; value() gives an empty string if there are fewer calls,
    // so a shorter record fails the comparison instead of crashing.
    Kliknij("nazabiegifizjoterapeutyczne1");
    EXPECT_EQ(Wywolania().value(2),
              "TFormMedycynaPracy::UstawTekst(MemoRozpoznanie," + kJ06 + "\n" + kR50 + "\nInfekcja wirusowa)");
    // With the description carried to referrals, the CT referral gets it as its clinical data.
    Ust.PrzenosDoSkierowanOpisBadania = true;
    // The setting for the clinical diagnosis is still off, so this shows that the description
    // depends on its own setting.
    okno->MemoOpisWizyty->setPlainText(QStringLiteral("Kaszel od tygodnia"));
    Kliknij("nabadanieTKtrybambulatoryjny1");
    EXPECT_EQ(Wywolania().value(2), QStringLiteral("TFormSkierowanieTK2::UstawTekst(DaneKliniczne,Kaszel od tygodnia)"));
}

// The certificate takes the visit's codes (with the clinical diagnosis by the setting), the short consent one
// "code - name" line per code, the consent statement nothing; each then runs the office window's handler.
TEST_F(InneWydruki, ZaswiadczenieIZgodyDostajaRozpoznania)
{
    Edytuj(wizyta);
    okno->MemoRozpoznanieWlasne->setPlainText(QStringLiteral("Infekcja wirusowa"));
    for (bool kopiuj : {false, true}) {
        Ust.gRKKopiuj = kopiuj;
        const QString rozpoznanie = kopiuj ? QStringLiteral("J06, R50\nInfekcja wirusowa") : QStringLiteral("J06, R50");
        Kliknij("Zawiadczenielekraskie1");
        // The certificate follows the setting, with the clinical diagnosis as a second line when
        // it is on.
        EXPECT_EQ(Wywolania(), (QStringList{"TFormZaswiadczenieLekarskie::UstawTekst(MemoRozpoznanie," + rozpoznanie + ")",
                                            "TFormWizyty::Zawiadczenielekraskie1Click()"}))
            << kopiuj;
        // The expected text does not use the setting: the short consent gets the same two lines in
        // both rounds and never the clinical diagnosis.
        Kliknij("Maazgodanazabieg1");
        EXPECT_EQ(Wywolania(), (QStringList{"TFormZgodaMala::UstawTekst(MemoRozpoznanie,J06 - " + kJ06 + "\nR50 - " + kR50
                                                + ")",
                                            "TFormWizyty::Maazgodanazabieg1Click()"}))
            << kopiuj;
    }
    Kliknij("Owiadczenienawykonaniezabiegu1");
    EXPECT_EQ(Wywolania(), QStringList{"TFormWizyty::Owiadczenienawykonaniezabiegu1Click()"});
}

TEST_F(InneWydruki, FormularzBadaniaBezOpisuIRozpoznaniaKlinicznego)
{
    // Both settings are on, so the texts missing below are due to the form kind and not to a
    // setting.
    Ust.gRKKopiuj = true;
    Ust.PrzenosDoSkierowanOpisBadania = true;
    Edytuj(wizyta, 4);
    // Set again after Edytuj, because opening a stored visit takes the form kind from its
    // description and 4 would be lost.
    okno->RodzajFormularza = 4;
    okno->MemoRozpoznanieWlasne->setPlainText(QStringLiteral("Infekcja wirusowa"));
    okno->MemoOpisWizyty->setPlainText(QStringLiteral("Kaszel od tygodnia"));
    Kliknij("nabadanieTKtrybambulatoryjny1");
    // The clinical diagnosis counts as empty on this form, but its line is still added, hence the
    // line break after "J06, R50". ZKlinicznym does the same when asked to add an empty diagnosis.
    EXPECT_EQ(Wywolania(), (QStringList{"TFormSkierowanieTK2::UstawPrzygotowanyZWizyty(true)",
                                        "TFormSkierowanieTK2::UstawTekst(Rozpoznanie,J06, R50\n)",
                                        "TFormSkierowanieTK2::UstawTekst(DaneKliniczne,)",
                                        "TFormWizyty::nabadanieTKtrybambulatoryjny1Click()"}));
    // The physiotherapy referral adds the extra line only when there is something to put in it, so
    // its text ends with the last name.
    Kliknij("nazabiegifizjoterapeutyczne1");
    EXPECT_EQ(Wywolania().value(2), "TFormMedycynaPracy::UstawTekst(MemoRozpoznanie," + kJ06 + "\n" + kR50 + ")");
}

TEST_F(InneWydruki, BezDialogowGabinetMowiCoSieDzieje)
{
    // With the dialogs unavailable there is nothing to fill, so no text is handed over. The office
    // window's handler must still run, as it is the one to tell the user.
    uslugi.formularze.dokumentyDostepne = false;
    Edytuj(wizyta);
    Kliknij("doszpitala1");
    EXPECT_EQ(Wywolania(), QStringList{"TFormWizyty::doszpitala1Click()"});
}

// --- the physiotherapy referral stored as a document of the visit

TEST_F(InneWydruki, SkierowanieFizjoZapisaneTylkoPoZapisz)
{
    Edytuj(wizyta);
    auto& mp = uslugi.formularze.formMedycynaPracy;
    // The three arrays of this test run in parallel: value i is typed into control i and must be
    // stored under key i. The empty values at positions 3 and 6 show that a blank field keeps its
    // place and does not shift the ones after it.
    const QStringList wartosci = {"Cel", "Zabieg A", "Zabieg B", "", "Kark", "Lędźwie", "", "Rozpoznanie", "J06, R50"};
    const char* const kontrolki[] = {"CelZabiegow",     "AdvEditRodzjaZabiegu1", "AdvEditRodzjaZabiegu2",
                                     "AdvEditRodzjaZabiegu3", "AdvEditOkolice1", "AdvEditOkolice2",
                                     "AdvEditOkolice3", "MemoRozpoznanie", "MemoRozpoznanieKod"};
    // What the user typed in the dialog, whatever the window handed it.
    uslugi.pacjenci.formWizyty.przyDokumencie = [&] {
        // Runs when the document is opened, so it replaces the texts the window has just set. What
        // is stored must therefore come from the dialog after it closes, not from the visit.
        for (int i = 0; i < 9; ++i)
            mp.migawka.Teksty[QString::fromLatin1(kontrolki[i])] = wartosci[i];
    };
    // Referrals are kept in wyniki as type 2, so this count tells whether one was stored.
    const QString zapytanie = QStringLiteral("select count(*) from wyniki where typ = 2");

    mp.drukowano = false;  // closed without "Zapisz"
    Kliknij("nazabiegifizjoterapeutyczne1");
    EXPECT_EQ(W(zapytanie).toInt(), 0);

    // The same click again, with the sole difference that the dialog reports its "Zapisz"; exactly
    // one row must follow.
    mp.drukowano = true;
    Kliknij("nazabiegifizjoterapeutyczne1");
    ASSERT_EQ(W(zapytanie).toInt(), 1);
    // Read back by the sqlcipher tool: the row and its record, items in order.
    dm.ADOBazaMirovel.Close();
    // Reading the file with a separate program and the key shows that the row reached the
    // encrypted database on disk. The program's own connection is closed before that.
    const wspolne::WynikProgramu r = wspolne::SqlcipherZKluczem(
        Plik(), Klucz(), "select nazwa, ID_WYNIK_WIZYTA, IDPAC, date(data) = date('now') from wyniki where typ = 2;\n"
                       "select wartosc from wyniki where typ = 2;\n");
    ASSERT_TRUE(r.zakonczony && r.kod == 0) << r.bledy.toStdString();
    const QString wyjscie = QString::fromUtf8(r.wyjscie);
    // The first query gives one line with columns split by "|". The last 1 is the result of
    // comparing the row's date with today's, the one before it the patient's id.
    EXPECT_TRUE(wyjscie.startsWith(QStringLiteral("por. fizjoterapeutyczna (formularz)|%1|1|1\n").arg(wizyta)))
        << wyjscie.toStdString();
    mir::RaportForm zapisany;
    // The stored record spans several lines, so everything after the first line of output belongs
    // to it.
    mir::WczytajRaportZTekstu(zapisany, wyjscie.section(QLatin1Char('\n'), 1));
    const QStringList klucze = {"Cel zabiegu", "Zabieg 1", "Zabieg 2", "Zabieg 3", "Okolice 1",
                                "Okolice 2", "Okolice 3", "ROZPOZNANIE", "ROZPOZNANIEICD10"};
    // Fatal, because the loop reads nine items by position.
    ASSERT_GE(zapisany.Pozycje.size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(zapisany.Pozycje[i].Nazwa, klucze[i]) << i;
        // Compared without the blanks at the ends, so that an empty field matches whether or not
        // it was stored with white space.
        EXPECT_EQ(zapisany.Pozycje[i].Wartosc.trimmed(), wartosci[i]) << i;
    }
}

// --- the procedure printout

TEST_F(InneWydruki, DrukProceduryWedlugRodzaju)
{
    // The card number is turned off and the PESEL on; the description page at the end must show
    // just that difference.
    Ust.gCheckBoxPokazNumerKarty = false;
    Ust.PokazPesel = 1;
    // Kind 0 prints a description page and the kinds 2 to 11 have builders of their own, of which
    // the first, a middle one and the last are tried. Kinds 1 and 12 lie just outside and give a
    // message.
    const struct {
        int rodzaj;
        QString budowniczy;  // empty: no printout of that kind
    } przypadki[] = {
        {0, "TFormCreateWydruk::PrzygotujOpisWizyty(-1,false)"},
        {2, "TFormCreateWydruk::PrzygotujWynikEcho(Nowak Anna,1980-03-04,05-06-2026)"},
        {7, "TFormCreateWydruk::PrzygotujWynikEchoObciazeniowe(Nowak Anna,1980-03-04,05-06-2026)"},
        {11, "TFormCreateWydruk::PrzygotujBadaniePrzedmiotowe(Nowak Anna,1980-03-04,05-06-2026)"},
        {1, ""},
        {12, ""},
    };
    for (const auto& p : przypadki) {
        // The description holds one item: the name FRAKCJA, the value 55 and the line that ends
        // the item. It is read back further down to show that the printout works on this
        // procedure's values.
        const int id = Pozycja(wizyta, p.rodzaj, "Badanie", "", QStringLiteral("FRAKCJA\r\n55\r\n#@#\r\n"));
        // The visit is opened again in each round so that the row just inserted is in the window's
        // list.
        Edytuj(wizyta);
        okno->DateTimePicker1->setDate(QDate(2026, 6, 5));
        // The printout concerns the selected procedure, and the button is checked to be enabled
        // for it, also for the kinds that turn out to have no printout.
        ASSERT_NO_FATAL_FAILURE(ZaznaczProcedure(id));
        ASSERT_TRUE(okno->ButtonDrukuj->isEnabled());
        komunikaty.pokazane.clear();
        uslugi.wywolania.clear();
        okno->ButtonDrukuj->click();
        const QStringList druk = uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::"));
        if (p.budowniczy.isEmpty()) {
            EXPECT_EQ(komunikaty.pokazane, QStringList{"Dla tego rodzaju procedury nie ma wydruku."}) << p.rodzaj;
            // The message has to replace the preview. With no builder run, a preview would show
            // whatever was prepared before.
            EXPECT_TRUE(druk.isEmpty()) << p.rodzaj << druk.join('\n').toStdString();
        } else {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << p.rodzaj;
            // One builder and then one preview. The examinations get the name with the surname
            // first, "Nowak Anna", while the description page has "Anna Nowak".
            EXPECT_EQ(druk, (QStringList{p.budowniczy, "TFormCreateWydruk::PodgladWydruku(false,,-1,true,false)"}))
                << p.rodzaj;
            // The examination's values are read from the shared record.
            EXPECT_EQ(mir::ZnajdzPozycjeRaportu(mir::gRaportForm, QStringLiteral("FRAKCJA")).Wartosc, "55");
            // A copy of the printout would be filed under the visit that is open.
            EXPECT_EQ(uslugi.wydruki.formCreateWydruk.IdWizytyDokumentacji, wizyta);
        }
        // Removed so that the next round has one procedure named "Badanie" and not two.
        E(QStringLiteral("delete from procedury where id_procedury = ?"), {id});
    }
    // Kind 0 printed a description page titled with the procedure's name.
    const uslugi::PolaDokumentu& opis = uslugi.wydruki.formCreateWydruk.wejsciaOpisu;
    EXPECT_EQ(opis.DaneWizyty[0], QStringLiteral("Badanie"));
    EXPECT_EQ(opis.DaneWizyty[4], QStringLiteral("Anna Nowak"));
    EXPECT_EQ(opis.DaneWizyty[5], QStringLiteral("Data wizyty: 05-06-2026"));
    // Slot 6 is the card number, empty because its setting is off, and slot 7 is the PESEL with
    // its caption. The settings of the program thus reach the flags that UstawOpisProcedury
    // checks.
    EXPECT_EQ(opis.DaneWizyty[6], QString());
    EXPECT_EQ(opis.DaneWizyty[7], QStringLiteral("PESEL: 80030412346"));
}

// --- wizards and the old laboratory table

TEST_F(InneWydruki, KreatoryPsychiatryczne)
{
    Edytuj(wizyta);
    okno->DateTimePicker1->setDate(QDate(2026, 6, 5));
    okno->MemoOpisWizyty->setPlainText(QStringLiteral("Wywiad"));
    // The lines the fake wizard gives back when it is accepted.
    uslugi.formularze.formPsychiatraNext.wynik = {QStringLiteral("Nastrój: wyrównany"), QStringLiteral("Sen: dobry")};
    Kliknij("Kolejnawizyta1");
    // The form is prepared and given its patient before it is shown.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormPsychiatraNext::")),
              (QStringList{"TFormPsychiatraNext::PrzygotujFormularz(1)",
                           "TFormPsychiatraNext::UstawPacjenta(Nowak Anna,1980-03-04,05-06-2026)",
                           "TFormPsychiatraNext::ShowModal()"}));
    // The wizard's lines are added below the text already in the description, one per line, and
    // that text is kept.
    EXPECT_EQ(okno->MemoOpisWizyty->toPlainText(), QStringLiteral("Wywiad\nNastrój: wyrównany\nSen: dobry"));

    uslugi.wywolania.clear();
    // Called with the window itself as the sender, the handler prepares the form with 2, where the
    // click on the menu item gave 1.
    okno->Kolejnawizyta1Click(okno.get());
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormPsychiatraNext::PrzygotujFormularz")),
              QStringList{"TFormPsychiatraNext::PrzygotujFormularz(2)"});

    // Cancelled: nothing appended.
    uslugi.formularze.formPsychiatra.wynikShowModal = 2;
    // The cancelled wizard still holds a text, so an append made by mistake would show in the
    // description.
    uslugi.formularze.formPsychiatra.wynik = {QStringLiteral("nie")};
    const QString przed = okno->MemoOpisWizyty->toPlainText();
    Kliknij("Pierwszawizyta1");
    // Shows that the dialog really was opened; otherwise an unchanged description would say
    // nothing about cancelling.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormPsychiatra::ShowModal")).size(), 1);
    EXPECT_EQ(okno->MemoOpisWizyty->toPlainText(), przed);
}

TEST_F(InneWydruki, StaraTabelaBadanLabZapisywanaZawsze)
{
    Edytuj(wizyta);
    auto& t = uslugi.formularze.formZestawienieBadanLab;
    const QString zapytanie = QStringLiteral("select wartosc from wyniki where typ = 1 and IDPAC = 1");
    // Stands for the user typing into the table while the dialog is open.
    t.przyShowModal = [&] { t.zestawienie = QStringLiteral("Hb=13"); };
    t.wynikShowModal = 2;  // closed with "Anuluj": still stored
    okno->SpeedButtonBadaniaLabClick(nullptr);
    // The warning about the old version appears, but it does not keep the table from opening or
    // being stored.
    EXPECT_EQ(komunikaty.pokazane.value(0), QStringLiteral(
        "Ten formularz jest starą wersją ewidencji badań laboratoryjnych! Prosimy używać nowej wersji."));
    // Laboratory tables are kept in wyniki as type 1, as plain text.
    EXPECT_EQ(W(zapytanie).toString(), QStringLiteral("Hb=13"));
    EXPECT_EQ(W(QStringLiteral("select nazwa from wyniki where typ = 1")).toString(),
              QStringLiteral("Wyniki badań laboratoryjnych"));

    // The second time the table starts from the stored text and its row is updated.
    t.przyShowModal = [&] { t.zestawienie += QStringLiteral("\nWBC=6"); };
    uslugi.wywolania.clear();
    okno->SpeedButtonBadaniaLabClick(nullptr);
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormZestawienieBadanLab::UstawZestawienie")),
              QStringList{"TFormZestawienieBadanLab::UstawZestawienie(Hb=13,false)"});
    // Still one row: the second save changed it and did not add another.
    EXPECT_EQ(W(QStringLiteral("select count(*) from wyniki where typ = 1")).toInt(), 1);
    EXPECT_EQ(W(zapytanie).toString(), QStringLiteral("Hb=13\nWBC=6"));
}

// --- the payer and the referral

TEST_F(InneWydruki, PlatnikISkierowanie)
{
    Edytuj(wizyta);
    EXPECT_EQ(okno->ZMPlatnik->count(), 3);
    EXPECT_EQ(okno->ZMPlatnikNFZOddzial->count(), 20);
    EXPECT_EQ(okno->ZMPlatnikNFZOddzial->itemText(19), QStringLiteral("98 - minister właściwy do spraw zdrowia"));
    EXPECT_EQ(okno->ZMSkierowanie->count(), 5);

    // The branch is emptied and the change mark taken back, so that the handler alone can account
    // for the values checked below.
    okno->ZMPlatnikNFZOddzial->setEditText(QString());
    okno->UstawZmiany(false);
    okno->ZMPlatnik->setCurrentText(QStringLiteral("Pacjent"));
    // The handler is called directly with the box that changed, since it serves both the payer and
    // the referral box.
    okno->ZMSkierowanieChange(okno->ZMPlatnik);
    // The branch comes from the patient's card, where SetUp stored 07. The field is locked because
    // the payer is not the NFZ.
    EXPECT_EQ(okno->ZMPlatnikNFZOddzial->currentText(), QStringLiteral("07"));
    EXPECT_FALSE(okno->ZMPlatnikNFZOddzial->isEnabled());
    EXPECT_TRUE(okno->Zmieniono);

    // A branch already there is kept.
    okno->ZMPlatnikNFZOddzial->setEditText(QStringLiteral("12 - Śląski"));
    okno->ZMSkierowanieChange(okno->ZMPlatnik);
    EXPECT_EQ(okno->ZMPlatnikNFZOddzial->currentText(), QStringLiteral("12 - Śląski"));

    okno->ZMPlatnikNFZOddzial->setEditText(QString());
    okno->ZMPlatnik->setCurrentText(QStringLiteral("NFZ"));
    okno->ZMSkierowanieChange(okno->ZMPlatnik);
    // With the NFZ as payer the field is open and stays empty; nothing is filled in from the card.
    EXPECT_TRUE(okno->ZMPlatnikNFZOddzial->isEnabled());
    EXPECT_TRUE(okno->ZMPlatnikNFZOddzial->currentText().isEmpty());

    // The first choice locks the two referral identifiers and the four others open them.
    for (int i = 0; i < 5; ++i) {
        okno->ZMSkierowanie->setCurrentIndex(i);
        okno->ZMSkierowanieChange(okno->ZMSkierowanie);
        EXPECT_EQ(okno->ZMSkierowanieOID->isEnabled(), i != 0) << i;
        EXPECT_EQ(okno->ZMSkierowanieNumer->isEnabled(), i != 0) << i;
    }
}

// --- the portal

TEST_F(InneWydruki, PortalZPeselemISchowkiem)
{
    Edytuj(wizyta);
    QStringList otwarte;
    // Replaces the opening of a browser by a record of the addresses, and answers true as if the
    // page had opened.
    mir::UstawOtwieraczStron([&](const QString& a) {
        otwarte << a;
        return true;
    });
    // Some text to lose: with 1 the button opens the page and leaves the clipboard alone, with 2
    // it also copies the PESEL.
    QGuiApplication::clipboard()->setText(QStringLiteral("przedtem"));
    okno->Button3Click(nullptr, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("przedtem"));
    okno->Button3Click(nullptr, 2);
    const QMimeData* dane = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(dane, nullptr);
    EXPECT_EQ(dane->text(), QStringLiteral("80030412346"));
    // Clipboard managers that know this KDE hint, such as Klipper, keep marked content out of
    // their history, which matters for a personal number.
    EXPECT_EQ(dane->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArrayLiteral("secret"));
    // A patient without a PESEL: an empty text, and the page still opens.
    E("update kartoteka set pesel = null where IDKARTY = 1");
    // The query is opened again to see the missing PESEL. The clipboard must then be emptied, or
    // the number of the patient copied before would be pasted as this one's.
    dm.ADOQPacjenci.Close();
    dm.ADOQPacjenci.Open();
    okno->Button3Click(nullptr, 2);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    // A setting that is no web page is refused by the opener, not handed to the desktop.
    Ust.AdresPUE = QStringLiteral("file:///etc/passwd");
    okno->Button3Click(nullptr, 1);
    // The function refers to the local list, so it must be taken out before the test ends; a later
    // call would write to a list that no longer exists.
    mir::UstawOtwieraczStron(nullptr);
    // Three openings for four calls: the last address was refused and never reached the function.
    EXPECT_EQ(otwarte, (QStringList{"https://www.zus.pl/portal/logowanie.npi", "https://www.zus.pl/portal/logowanie.npi",
                                    "https://www.zus.pl/portal/logowanie.npi"}));
}

/// What another program reads of the X clipboard while the window owns it.
QString SchowekX()
{
    QProcess xclip;
    QEventLoop petla;
    // Connected before the start so that a quick end of xclip is not missed.
    QObject::connect(&xclip, &QProcess::finished, &petla, &QEventLoop::quit);
    // Ends the wait after ten seconds if xclip gets no answer, so that the test cannot hang.
    QTimer::singleShot(10000, &petla, &QEventLoop::quit);
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    // The window answers xclip's request from this loop.
    petla.exec();
    // Still running means the time ran out. The text returned then equals neither a PESEL nor an
    // empty clipboard, so both checks fail clearly.
    if (xclip.state() != QProcess::NotRunning) {
        xclip.kill();
        xclip.waitForFinished();
        return QStringLiteral("<no answer>");
    }
    // Standard output alone is read, so an error message from xclip does not pass for clipboard
    // content.
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

// Run on a real X server (Xvfb): the test starts its own program again under xvfb-run.
TEST_F(InneWydruki, PortalPeselWSchowkuX11)
{
    // The variable tells the two runs apart: without it the test starts the second program and
    // judges its result, with it the clipboard itself is tested.
    if (qEnvironmentVariableIsEmpty("MIR_TEST_SCHOWEK_X")) {
        if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            GTEST_SKIP() << "xvfb-run or xclip missing";
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without this mark the started program would start yet another one, and so on.
        env.insert(QStringLiteral("MIR_TEST_SCHOWEK_X"), QStringLiteral("1"));
        // Makes Qt use the X server that xvfb-run provides, whatever platform the outer run was
        // given.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p.setProcessEnvironment(env);
        // Errors and normal output are read together, so a failure shows everything the inner run
        // printed.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // The -a option looks for a free display number, so runs side by side do not clash. The
        // filter has to carry this test's own name.
        p.start(QStringLiteral("xvfb-run"), {QStringLiteral("-a"), QCoreApplication::applicationFilePath(),
                                             QStringLiteral("--gtest_filter=InneWydruki.PortalPeselWSchowkuX11")});
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString wyjscie = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitCode(), 0) << wyjscie.toStdString();
        // The exit code is not enough: it is also 0 when the filter matches nothing or the test is
        // skipped. The line about one passed test shows that it really ran.
        EXPECT_TRUE(wyjscie.contains(QStringLiteral("[  PASSED  ] 1 test"))) << wyjscie.toStdString();
        return;
    }
    // Only with the real X platform does the window answer other programs, so any other one would
    // make the checks below meaningless.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    Edytuj(wizyta);
    QStringList otwarte;
    mir::UstawOtwieraczStron([&](const QString& a) {
        otwarte << a;
        return true;
    });
    okno->Button3Click(nullptr, 2);
    // The number is read by another program, which shows that plain text is offered next to the
    // KDE hint.
    EXPECT_EQ(SchowekX(), QStringLiteral("80030412346"));
    E("update kartoteka set pesel = null where IDKARTY = 1");
    dm.ADOQPacjenci.Close();
    dm.ADOQPacjenci.Open();
    okno->Button3Click(nullptr, 2);
    // After a patient without a PESEL another program must find nothing, in particular not the
    // number copied before.
    EXPECT_EQ(SchowekX(), QString());
    mir::UstawOtwieraczStron(nullptr);
    // Both calls opened the page, with and without a PESEL to copy.
    EXPECT_EQ(otwarte.size(), 2);
}

TEST_F(InneWydruki, DolaczZdjeciaZmieniaUstawienie)
{
    Edytuj(wizyta);
    // Compared with the box's own state and then with its opposite, so the test holds whichever
    // way the setting stood at the start.
    okno->CheckBoxDrukujZdjecia->click();
    EXPECT_EQ(Ust.DrukujZdjecia, okno->CheckBoxDrukujZdjecia->isChecked());
    const bool teraz = Ust.DrukujZdjecia;
    okno->CheckBoxDrukujZdjecia->click();
    EXPECT_EQ(Ust.DrukujZdjecia, !teraz);
}

}  // namespace
