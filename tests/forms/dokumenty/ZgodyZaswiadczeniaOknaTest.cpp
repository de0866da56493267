// The certificate, consent-statement and short-consent dialogs: the close question, the copies "Drukuj
// dokument" makes, the ICD-10 lines, the consent templates and default texts, the per-station template
// stored in the database (read back by the sqlcipher tool), and how the office window reaches them by
// class name.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <functional>
#include <memory>

#include "common/BazaZSzablonu.h"
#include "common/FakeUslugi.h"
#include "common/SqlcipherCli.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/TFormOswiadczenie.h"
#include "forms/ui/TFormZaswiadczenieLekarskie.h"
#include "forms/ui/TFormZgodaMala.h"
#include "forms/ui/UslugiFormularzyImpl.h"
#include "shell/Ustawienia.h"

namespace {

// The recorder joins title and text with a bar; the comparisons below therefore cover both.
const QString kPytanie = QStringLiteral("Uwaga|Czy na pewno zamknąć?");

class OknaZgod : public ::testing::Test {
protected:
    // The dialogs read global state: the settings, two station lists and the diagnosis dictionary.
    // It is put aside here and given back in TearDown, so a test may change it freely without
    // reaching the next one.
    void SetUp() override
    {
        stareUst = Ust;
        // Default settings take the place of whatever an earlier test or the environment left, so
        // the titles and texts checked below don't depend on the order of the tests.
        Ust = Ustawienia();
        stareStanowiska = ListaWszystkichStanowisk;
        stareLekarskie = ListaStanowisk;
        // After this the dictionary knows the one code J06.9, which lets the ICD test tell a code
        // with a name from one without.
        SlownikRozpoznan.Wyczysc();
        SL_Item it;
        it.kod = QStringLiteral("J06.9");
        it.nazwa = QStringLiteral("Ostre zakażenie górnych dróg oddechowych");
        SlownikRozpoznan.Dodaj(it);
    }
    void TearDown() override
    {
        Ust = stareUst;
        ListaWszystkichStanowisk = stareStanowiska;
        ListaStanowisk = stareLekarskie;
        // The dictionary is emptied, not restored like the settings and lists; a test that needs
        // entries has to add them itself.
        SlownikRozpoznan.Wyczysc();
    }

    Ustawienia stareUst;
    MirStanowiska stareStanowiska, stareLekarskie;
    // No test hands this object to a dialog, yet the dialogs' calls land in it. It belongs to the
    // fixture so that it is there for the whole test.
    FakeUslugi uslugi;
    // False stands for the answer No, so a close question that nobody expected keeps the dialog
    // open and leaves an entry in the list of questions.
    wspolne::ZapisKomunikatow komunikaty{false};
};

// The dialog as the office window sees it.
uslugi::FormularzWpisu& Wpis(OknoDokumentuLekarskiego& okno) { return okno.Wpis(); }

QPushButton* Przycisk(QWidget* okno, const char* nazwa)
{
    // The result is null when no button has that object name. Callers use it without a check, so
    // the name must match the dialog's exactly.
    return okno->findChild<QPushButton*>(QString::fromLatin1(nazwa));
}

// The three dialogs, each with one of its memos to type into.
struct Dialog {
    const char* nazwa;
    // A factory and not a ready dialog, because the table below is built before main, when there
    // is no QApplication yet and no widget may be created. It also gives each run a fresh dialog.
    std::function<std::unique_ptr<OknoDokumentuLekarskiego>()> utworz;
    const char* memo;
};

const Dialog kDialogi[] = {
    {"zaświadczenie", [] { return std::make_unique<TFormZaswiadczenieLekarskie>(); }, "MemoCel"},
    {"oświadczenie", [] { return std::make_unique<TFormOswiadczenie>(); }, "MemoTrescSzablonu"},
    {"mała zgoda", [] { return std::make_unique<TFormZgodaMala>(); }, "MemoZgoda"},
};

// ---------------------------------------------------------------------------------------------------------

// "Zamknij", Escape and the close box all ask; No keeps the dialog open with what was typed, Yes closes.
TEST_F(OknaZgod, CloseQuestionOnEveryRoadKeepsTheValuesAfterNo)
{
    for (const Dialog& d : kDialogi) {
        SCOPED_TRACE(d.nazwa);
        std::unique_ptr<OknoDokumentuLekarskiego> okno = d.utworz();
        wspolne::ZapisKomunikatow k(false);
        okno->Komunikaty = &k;
        // The lookup goes through the common base class, which doesn't know the memos of the
        // single dialogs, so the object name from the table has to do.
        auto* memo = okno->findChild<QPlainTextEdit*>(QString::fromLatin1(d.memo));
        ASSERT_TRUE(memo);
        memo->setPlainText(QStringLiteral("wpisany tekst"));
        okno->show();
        // The roads enter at different places: a button's click, a key event and the window's
        // close event. Each has to end at the same question.
        const std::pair<const char*, std::function<void()>> drogi[] = {
            {"Zamknij", [&] { Przycisk(okno.get(), "Button1")->click(); }},
            {"Escape", [&] { QTest::keyClick(okno.get(), Qt::Key_Escape); }},
            {"close box", [&] { okno->close(); }},
        };
        for (const auto& [droga, zamknij] : drogi) {
            SCOPED_TRACE(droga);
            // The list is emptied before each road, so the comparison demands exactly one
            // question. A dialog that asked once on closing and again on rejecting would fail
            // here.
            k.pytania.clear();
            zamknij();
            EXPECT_EQ(k.pytania, QStringList{kPytanie});
            EXPECT_TRUE(okno->isVisible());
            EXPECT_EQ(memo->toPlainText(), QStringLiteral("wpisany tekst"));
        }
        // With the answer turned to Yes the same button closes the dialog, and the result says
        // cancelled, so the opener doesn't take the typed text for an accepted one.
        k.odpowiedz = true;
        k.pytania.clear();
        Przycisk(okno.get(), "Button1")->click();
        EXPECT_EQ(k.pytania, QStringList{kPytanie});
        EXPECT_FALSE(okno->isVisible());
        EXPECT_EQ(okno->result(), OknoWpisu::mrCancel);
    }
}

// The short consent's mark lets a caller close it without the question.
TEST_F(OknaZgod, ShortConsentClosesWithoutTheQuestionWhileMarked)
{
    TFormZgodaMala f;
    f.Komunikaty = &komunikaty;
    // The mark is set by name, as a caller without the dialog's type would do it; the return value
    // tells that the dialog knows the name.
    ASSERT_TRUE(f.Wpis().UstawZnacznik(QStringLiteral("ZamknijBezPytania"), true));
    f.show();
    f.reject();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
    // The same dialog with the mark taken back asks again, so the mark isn't used up or fixed by
    // the first closing.
    ASSERT_TRUE(f.Wpis().UstawZnacznik(QStringLiteral("ZamknijBezPytania"), false));
    f.show();
    f.reject();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(komunikaty.pytania, QStringList{kPytanie});
    // Set directly on the field this time, so that the last reject closes the dialog, which No had
    // kept open, before it goes out of scope.
    f.ZamknijBezPytania = true;
    f.reject();
}

// What the opener reads is the copy of "Drukuj dokument": an edit made afterwards does not reach it. The
// short consent closes with OK only when its button was pressed; a call without a sender only copies.
TEST_F(OknaZgod, PrintingCopiesTheValuesTheOpenerReads)
{
    TFormZaswiadczenieLekarskie z;
    z.Komunikaty = &komunikaty;
    uslugi::FormularzWpisu& wpis = Wpis(z);
    ASSERT_TRUE(wpis.UstawTekst(QStringLiteral("AdvEditPacjentPacjentNazwa"), QStringLiteral("Anna Nowak")));
    ASSERT_TRUE(wpis.UstawTekst(QStringLiteral("MemoHistoriaHoroby"), QStringLiteral("od tygodnia\nkaszel")));
    // The click is queued and runs only once ShowModal has started its event loop. Clicked
    // directly before it, the button would act on a dialog that isn't open yet.
    QTimer::singleShot(0, &z, [&] { Przycisk(&z, "ButtonZapisz")->click(); });
    EXPECT_EQ(wpis.ShowModal(), OknoWpisu::mrOk);
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
    // The memo changes after the print button was pressed, while the snapshot below still has to
    // give "kaszel" in its second line. That parts the copied values from the live controls.
    z.MemoHistoriaHoroby->setPlainText(QStringLiteral("zmienione po wydruku"));
    const uslugi::MigawkaFormularza m = wpis.Migawka();
    EXPECT_EQ(m.Tekst(QStringLiteral("AdvEditPacjentPacjentNazwa")), QStringLiteral("Anna Nowak"));
    EXPECT_EQ(m.Tekst(QStringLiteral("MemoHistoriaHoroby")), QStringLiteral("od tygodnia\nkaszel"));

    TFormZgodaMala g;
    g.Komunikaty = &komunikaty;
    g.MemoZgoda->setPlainText(QStringLiteral("zgoda"));
    g.DateTimePickerData->setDate(QDate(2026, 3, 5));
    // The result is set to a known value first, so the check after the call can't be fooled by an
    // older one.
    g.setResult(0);
    // The argument false stands for a call without a sender: the values are copied, but the dialog
    // doesn't close with OK. The direct call with true further down does both.
    ASSERT_TRUE(Wpis(g).Wykonaj(QStringLiteral("ButtonZapiszClick"), {false}));
    EXPECT_NE(g.result(), OknoWpisu::mrOk);
    EXPECT_EQ(g.Wpis().Migawka().Tekst(QStringLiteral("MemoZgoda")), QStringLiteral("zgoda"));
    // The date is handed over as day-month-year with leading zeros, so 5 March 2026 becomes
    // 05-03-2026.
    EXPECT_EQ(g.Wpis().Migawka().Tekst(QStringLiteral("DateTimePickerData")), QStringLiteral("05-03-2026"));
    g.ButtonZapiszClick(true);
    EXPECT_EQ(g.result(), OknoWpisu::mrOk);

    // The consent statement's planned date and hour as the tags take them.
    TFormOswiadczenie o;
    o.Komunikaty = &komunikaty;
    // One control feeds two entries of the snapshot: the date under the control's own name and the
    // hour under the name with "Godzina" added. The single-digit hour shows the padding, 7:05
    // becoming 07:05.
    o.AdvDateTimePicker1->setDateTime(QDateTime(QDate(2026, 12, 24), QTime(7, 5)));
    o.ButtonZapiszClick();
    EXPECT_EQ(o.Wpis().Migawka().Tekst(QStringLiteral("AdvDateTimePicker1")), QStringLiteral("24-12-2026"));
    EXPECT_EQ(o.Wpis().Migawka().Tekst(QStringLiteral("AdvDateTimePicker1Godzina")), QStringLiteral("07:05"));
    // This dialog was never given the "Stanowisko" mark, so pressing the button has no station to
    // store a template for and must not report that as an error.
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << "no station: nothing stored, nothing said";
}

// Each code's line "code - name", "code - code" for one the cache lacks; a new choice replaces the lines,
// Cancel keeps them.
TEST_F(OknaZgod, IcdLinesOfTheShortConsent)
{
    TFormZgodaMala f;
    // A reference into the fake, so the result and codes set in each step are what the dialog's
    // next opening of the dictionary returns.
    fake::FormSlownikWybor& s = uslugi.wizyty.formSlownikWybor;
    f.MemoRozpoznanie->setPlainText(QStringLiteral("stare rozpoznanie"));
    // The steps share one dialog and build on each other. Result 1 accepts the choice: J06.9 gets
    // its name, while "Z99 X" isn't in the dictionary and gets its code twice. Result 2 cancels,
    // so the third step expects the memo of the second although J06.9 was chosen.
    struct Krok {
        const char* opis;
        int wynik;
        QStringList wybrane;
        QString memo;
    } const kroki[] = {
        {"znany i nieznany", 1, {"J06.9", "Z99 X"},
         QStringLiteral("J06.9 - Ostre zakażenie górnych dróg oddechowych\nZ99 X - Z99 X")},
        {"ponownie: zastępuje", 1, {"Z99 X"}, QStringLiteral("Z99 X - Z99 X")},
        {"anulowane", 2, {"J06.9"}, QStringLiteral("Z99 X - Z99 X")},
    };
    for (const Krok& k : kroki) {
        SCOPED_TRACE(k.opis);
        // Emptied per step, so the list compared below holds the one call of this step. The
        // dictionary is set up in the same way when the choice is cancelled later.
        uslugi.wywolania.clear();
        s.wynikShowModal = k.wynik;
        s.wynik.Wybrane = k.wybrane;
        f.SpeedButton5->click();
        EXPECT_EQ(f.MemoRozpoznanie->toPlainText(), k.memo);
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::UstawSlownik")),
                  QStringList{QStringLiteral("TFormSlownikWybor::UstawSlownik(Słownik rozpoznań,5,true,,0,false)")});
    }
}

// The consent templates: kind 100 with "Wybierz"; the chosen text replaces the memo's, nothing chosen or a
// closed list leaves the typed text. "Treść domyślna" puts in both hidden texts.
TEST_F(OknaZgod, ShortConsentTemplatesAndDefaultTexts)
{
    TFormZgodaMala f;
    fake::FormSzablonyOpisow& s = uslugi.wizyty.formSzablonyOpisow;
    // Result 6 is the list's "Wybierz" and 2 a closed list, while id -1 means that no template is
    // selected. The text is taken only with 6 and a real id together; either one missing leaves
    // "wpisane" in the memo.
    struct Krok {
        const char* opis;
        QToolButton* przycisk;
        QPlainTextEdit* memo;
        int wynik;
        int id;
        QString oczekiwany;
    } const kroki[] = {
        {"zgoda z szablonu", f.SpeedButton1, f.MemoZgoda, 6, 4, QStringLiteral("Zgoda z szablonu\nlinia 2")},
        {"oświadczenie z szablonu", f.SpeedButton2, f.MemoOswiadczenie, 6, 4,
         QStringLiteral("Zgoda z szablonu\nlinia 2")},
        {"lista zamknięta", f.SpeedButton1, f.MemoZgoda, 2, 4, QStringLiteral("wpisane")},
        {"Wybierz na pustej liście", f.SpeedButton2, f.MemoOswiadczenie, 6, -1, QStringLiteral("wpisane")},
    };
    for (const Krok& k : kroki) {
        SCOPED_TRACE(k.opis);
        uslugi.wywolania.clear();
        // Typed anew in each step, so the steps don't depend on each other and a memo left alone
        // can be told from an emptied one.
        k.memo->setPlainText(QStringLiteral("wpisane"));
        s.wynikShowModal = k.wynik;
        s.wybrany.IDSZABLON = k.id;
        // The fake carries this text in each step, also with id -1, so the last step proves that
        // the id decides and not whether there is a text.
        s.wybrany.TRESC = QStringLiteral("Zgoda z szablonu\nlinia 2");
        k.przycisk->click();
        EXPECT_EQ(k.memo->toPlainText(), k.oczekiwany);
        // The list has to be prepared before it is shown, and both buttons prepare it with the
        // same arguments.
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSzablonyOpisow::")),
                  (QStringList{QStringLiteral("TFormSzablonyOpisow::Przygotuj(-1,true,true,false,false,false,false)"),
                               QStringLiteral("TFormSzablonyOpisow::ShowModal()")}));
    }

    // isHidden is asked because the dialog was never shown: isVisible would be false for each of
    // its controls and prove nothing.
    EXPECT_TRUE(f.Memo1->isHidden());
    EXPECT_TRUE(f.Memo2->isHidden());
    Przycisk(&f, "Button2")->click();
    // The blank before the line break belongs to the text and is compared too, so trimming the
    // lines of the hidden memo would fail here.
    EXPECT_EQ(f.MemoZgoda->toPlainText(),
              QStringLiteral("Wyrażam zgodę na zabieg i oświadczam, że zostałem/am poinformowany/a o \n"
                             "technice zabiegu i możliwych powikłaniach."));
    EXPECT_EQ(f.MemoOswiadczenie->toPlainText(),
              QStringLiteral("Niniejszym oświadczam, że zostałem/am poinformowany/a o szczepieniu przeciw \n"
                             "żółtaczce i nie jestem zaszczepiony/a.\nNie wyrażam zgody na szczepienie."));
}

// The certificate's purpose dictionary, by its button and by a double click into the memo.
TEST_F(OknaZgod, CertificatePurposeDictionary)
{
    TFormZaswiadczenieLekarskie f;
    f.SpeedButton2->click();
    // The event goes to the viewport, since that is the widget which receives the mouse in a
    // scrolling text field; sent to the memo itself it would miss the usual road.
    QTest::mouseDClick(f.MemoCel->viewport(), Qt::LeftButton);
    const QString wpis =
        QStringLiteral("TFormSlownikWybor::WstawZeSlownika(ZL_CEL,Cel wydania zaświadczenia,false)");
    // Two equal entries, one for each road. The list must be exactly this long, so a double click
    // that opened the dictionary twice would be noticed.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::WstawZeSlownika")), (QStringList{wpis, wpis}));
}

// The three dialogs answer to their class names with what the office window's rows set.
TEST_F(OknaZgod, ReachedByClassName)
{
    UslugiFormularzyImpl formularze;
    for (const char* klasa : {"TFormZaswiadczenieLekarskie", "TFormOswiadczenie", "TFormZgodaMala"}) {
        SCOPED_TRACE(klasa);
        uslugi::FormularzWpisu* f = formularze.FormularzWpisu(QString::fromLatin1(klasa));
        ASSERT_TRUE(f);
        // The return value tells whether the dialog knows the field, so a renamed control fails
        // here and not silently in the office window.
        EXPECT_TRUE(f->UstawTekst(QStringLiteral("AdvEditPacjentPacjentNazwa"), QStringLiteral("Nowak Anna")));
    }
    uslugi::FormularzWpisu* z = formularze.FormularzWpisu(QStringLiteral("TFormZaswiadczenieLekarskie"));
    // Empty texts are enough, because only the acceptance of each name is checked and not what
    // ends up in the field.
    for (const char* k : {"AdvEditPacjentPacjentAdres", "AdvEditPacjentPacjentDataUr", "AdvEditNazwaDokumentuTozsamosci",
                          "AdvEditPESEL", "MemoCel", "MemoHistoriaHoroby", "MemoRozpoznanie"})
        EXPECT_TRUE(z->UstawTekst(QString::fromLatin1(k), QString())) << k;
    EXPECT_TRUE(z->UstawZnacznik(QStringLiteral("Stanowisko"), 3));
    uslugi::FormularzWpisu* o = formularze.FormularzWpisu(QStringLiteral("TFormOswiadczenie"));
    EXPECT_TRUE(o->UstawTekst(QStringLiteral("AdvEditNazwaZabiegu"), QStringLiteral("Usunięcie znamienia")));
    EXPECT_TRUE(o->UstawZnacznik(QStringLiteral("Stanowisko"), 3));
    // Activation is reached by its name, like the print action; it is the step that fills in the
    // station's doctor and template after the mark is set.
    EXPECT_TRUE(o->Wykonaj(QStringLiteral("FormActivate")));
    uslugi::FormularzWpisu* g = formularze.FormularzWpisu(QStringLiteral("TFormZgodaMala"));
    for (const char* k : {"AdvEditPacjentPESEL", "AdvEditPacjentPacjentAdres", "AdvEditNazwaTELEFON", "MemoRozpoznanie"})
        EXPECT_TRUE(g->UstawTekst(QString::fromLatin1(k), QString())) << k;
    // One value serves all three marks: 0 is a number for the two ids and false for the close
    // mark.
    for (const char* k : {"IdPacjenta", "IdWizyty", "ZamknijBezPytania"})
        EXPECT_TRUE(g->UstawZnacznik(QString::fromLatin1(k), 0)) << k;
}

// ---------------------------------------------------------------------------------------------------------
// The consent template of a work station, in a real database.

class SzablonStanowiska : public OknaZgod {
protected:
    // The program's connection and the sqlcipher tool both open the file with this key. It holds a
    // letter outside ASCII, so both must pass on the same bytes.
    static QByteArray Klucz() { return QByteArrayLiteral("klucz zgód"); }
    void SetUp() override
    {
        // The base has to run first: it puts the global station lists aside before the loading at
        // the end of this method fills them.
        OknaZgod::SetUp();
        ASSERT_TRUE(katalog.isValid());
        plik = katalog.filePath(QStringLiteral("mirovel.db"));
        QString blad;
        ASSERT_TRUE(wspolne::OtworzKopieWzorca(dm->ADOBazaMirovel, plik, Klucz(), &blad)) << blad.toStdString();
        // The global module is remembered before it is pointed at the test's own, so that TearDown
        // can give it back.
        poprzedni = MirDM;
        MirDM = dm.get();
        // Two stations with different doctors and texts, so a store that hit the wrong row, or all
        // rows, becomes visible in the other one.
        gabinet = wspolne::WstawWiersz(dm->ADOBazaMirovel,
                                       QStringLiteral("insert into STANOWISKA (NAZWA, NAZWA_LEKARZA, SzablonZgody) "
                                                      "values ('Gabinet 1', 'lek. Adam Lis', 'Zgoda gabinetu 1')"));
        zabiegowy = wspolne::WstawWiersz(dm->ADOBazaMirovel,
                                         QStringLiteral("insert into STANOWISKA (NAZWA, NAZWA_LEKARZA, SzablonZgody) "
                                                        "values ('Zabiegowy', 'lek. Ewa Kot', 'Zgoda zabiegowego')"));
        // The dialog works on the station list in memory, so the rows must be inserted before this
        // call reads them.
        ASSERT_TRUE(WczytajStanowiska(*dm, true));
        f.Komunikaty = &komunikaty;
    }
    void TearDown() override
    {
        // The global pointer goes back before the fixture's members are destroyed, so it never
        // points at a deleted module.
        MirDM = poprzedni;
        OknaZgod::TearDown();
    }
    // Acts like the office window: first the station's mark, then the activation, which loads
    // doctor, template and title for that mark. In the other order the activation would still see
    // the previous station.
    void Otworz(int stanowisko)
    {
        ASSERT_TRUE(Wpis(f).UstawZnacznik(QStringLiteral("Stanowisko"), stanowisko));
        ASSERT_TRUE(Wpis(f).Wykonaj(QStringLiteral("FormActivate")));
    }
    // The station's stored columns as the sqlcipher tool reads them.
    QString Zapisane(int id)
    {
        // A separate program reads the file, so the check doesn't rest on the connection that
        // wrote it. Line feeds are turned into "/" to keep the answer on one line, and trimming
        // removes the tool's closing line break. A stored carriage return would remain and fail
        // the comparison.
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
            plik, Klucz(),
            QStringLiteral("select NAZWA_LEKARZA || '|' || replace(SzablonZgody, char(10), '/') from STANOWISKA "
                           "where IDST=%1;")
                .arg(id)
                .toUtf8());
        return QString::fromUtf8(w.wyjscie).trimmed();
    }

    QTemporaryDir katalog;
    QString plik;
    std::unique_ptr<TMirDM> dm = std::make_unique<TMirDM>();
    TMirDM* poprzedni = nullptr;
    int gabinet = 0, zabiegowy = 0;
    // Built with the fixture, before SetUp fills the database and the list, so the dialog must
    // fetch its data on activation and not in its constructor. As the last member it is also
    // destroyed first, before the module it works with.
    TFormOswiadczenie f;
};

// The edited doctor and template come back for the same station only, also after the stations are read
// again as at a restart; the title follows the setting.
TEST_F(SzablonStanowiska, RoundTripForTheSameStationOnly)
{
    // The dialog exists already at this point, so the title it shows below must have been read
    // from the settings on activation.
    Ust.NazwaDokumentuZgody = QStringLiteral("Oświadczenie");
    Otworz(gabinet);
    EXPECT_EQ(f.MemoTrescSzablonu->toPlainText(), QStringLiteral("Zgoda gabinetu 1"));
    EXPECT_EQ(f.AdvEditPacjentLekarz->text(), QStringLiteral("lek. Adam Lis"));
    EXPECT_EQ(f.AdvEditSzablon->text(), QStringLiteral("Oświadczenie"));

    f.AdvEditPacjentLekarz->setText(QStringLiteral("dr Zofia Mąka"));
    f.MemoTrescSzablonu->setPlainText(QStringLiteral("Nowa zgoda <#LEKARZ>\nlinia 2"));
    f.AdvEditSzablon->setText(QStringLiteral("Zgoda na zabieg chirurgiczny"));
    // One press has three effects that are checked next: the title goes to the settings, and
    // doctor and template go to the station's row.
    f.ButtonZapiszClick();
    EXPECT_EQ(f.result(), OknoWpisu::mrOk);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    EXPECT_EQ(Ust.NazwaDokumentuZgody, QStringLiteral("Zgoda na zabieg chirurgiczny"));
    EXPECT_EQ(Zapisane(gabinet), QStringLiteral("dr Zofia Mąka|Nowa zgoda <#LEKARZ>/linia 2"));
    // The second station's row must come through the store untouched.
    EXPECT_EQ(Zapisane(zabiegowy), QStringLiteral("lek. Ewa Kot|Zgoda zabiegowego"));

    // The order matters: the "other" station lies between two visits to the first, so stale text
    // in the fields would show. Number 999 exists in no row and has to give empty fields, not
    // those of the station shown before.
    const struct {
        const char* opis;
        bool restart;
        int stanowisko;
        const char* lekarz;
        const char* szablon;
    } przypadki[] = {
        {"ten sam", false, gabinet, "dr Zofia Mąka", "Nowa zgoda <#LEKARZ>\nlinia 2"},
        {"inny", false, zabiegowy, "lek. Ewa Kot", "Zgoda zabiegowego"},
        {"nieznany", false, 999, "", ""},
        {"po ponownym wczytaniu", true, gabinet, "dr Zofia Mąka", "Nowa zgoda <#LEKARZ>\nlinia 2"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (p.restart) {
            // The list is emptied so that the values can come only from the database; otherwise
            // the copy in memory could hide a failed store.
            ListaWszystkichStanowisk.Wyczysc();
            ASSERT_TRUE(WczytajStanowiska(*dm, true));
        }
        Otworz(p.stanowisko);
        EXPECT_EQ(f.AdvEditPacjentLekarz->text(), QString::fromUtf8(p.lekarz));
        EXPECT_EQ(f.MemoTrescSzablonu->toPlainText(), QString::fromUtf8(p.szablon));
        // The title is one setting for the whole program, so it is the same for each station, the
        // unknown one included.
        EXPECT_EQ(f.AdvEditSzablon->text(), QStringLiteral("Zgoda na zabieg chirurgiczny"));
    }
}

// A store that fails is said, the station in memory keeps its old text, and the printout still goes out with
// what was typed.
TEST_F(SzablonStanowiska, FailedStoreIsReportedAndThePrintoutGoesOn)
{
    Otworz(zabiegowy);
    // The row is deleted behind the dialog's back while the list in memory still holds the
    // station. The dialog therefore finds its station as usual, and only the store runs into the
    // missing row.
    wspolne::Wykonaj(dm->ADOBazaMirovel, QStringLiteral("delete from STANOWISKA where IDST=?"), {zabiegowy});
    f.MemoTrescSzablonu->setPlainText(QStringLiteral("Zgoda wpisana"));
    f.ButtonZapiszClick();
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane[0].startsWith(QStringLiteral("Nie można zapisać szablonu zgody dla stanowiska.")));
    EXPECT_TRUE(komunikaty.pokazane[0].contains(QStringLiteral("usunięty"))) << komunikaty.pokazane[0].toStdString();
    // The failure is reported once but doesn't stop the closing with OK, and the snapshot holds
    // the typed text for the printout.
    EXPECT_EQ(f.result(), OknoWpisu::mrOk);
    EXPECT_EQ(f.Wpis().Migawka().Tekst(QStringLiteral("MemoTrescSzablonu")), QStringLiteral("Zgoda wpisana"));
    // The list in memory may change only after the database has accepted the text; updated
    // earlier, it would show a template that is lost at the next start. Opening the station again
    // confirms this from the dialog's side.
    EXPECT_EQ(ListaWszystkichStanowisk.Znajdz(zabiegowy)->SzablonZgody, QStringLiteral("Zgoda zabiegowego"));
    Otworz(zabiegowy);
    EXPECT_EQ(f.MemoTrescSzablonu->toPlainText(), QStringLiteral("Zgoda zabiegowego"));
}

// "Przywróć treść domyślną" replaces the whole text with the fourteen default lines.
TEST_F(SzablonStanowiska, DefaultTemplateReplacesTheWholeText)
{
    Otworz(gabinet);
    // An empty line and a tag are part of the old text, so a replacement that worked only on the
    // first paragraph, or that kept tags, would leave traces.
    f.MemoTrescSzablonu->setPlainText(QStringLiteral("coś zupełnie innego\n\n<#LEKARZ>"));
    Przycisk(&f, "Button2")->click();
    QStringList linie = f.MemoTrescSzablonu->toPlainText().split(QLatin1Char('\n'));
    // Each of the 14 lines ends with a break, so splitting gives 15 pieces with an empty last one.
    // The size is asserted because takeLast needs a list that isn't empty.
    ASSERT_EQ(linie.size(), 15);
    EXPECT_EQ(linie.takeLast(), QString()) << "every line ends with a break";
    // The memo gives back its text with "\n" while the default is kept with "\r\n", so the lines
    // are joined again with the longer break, including the closing one that was taken off.
    EXPECT_EQ(linie.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), DomyslnySzablonZgody());
    EXPECT_FALSE(f.MemoTrescSzablonu->toPlainText().contains(QStringLiteral("zupełnie")));
}

}  // namespace
