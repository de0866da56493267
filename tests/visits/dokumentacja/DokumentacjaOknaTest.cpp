// The visit window's external documentation tab over a database made from the program's template and a data
// folder of its own: enabling, deleting (with the document's own file), adding files, scans, copies,
// renaming, sorting, bold rows and the preview's refusals. Stored rows are read back with the sqlcipher tool.
#include "visits/OknoWizytyBaza.h"
#include "data/util/Pliki.h"
#include "data/raport/RaportForm.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

namespace {

using D = TFormDaneWizyty;

class DokumentacjaOkna : public wspolne::OknoWizytyBaza {
protected:
    DokumentacjaOkna() : OknoWizytyBaza(QByteArrayLiteral("klucz dokumentacji")) {}
    void SetUp() override
    {
        // A failed ASSERT leaves only the function it stands in, so the macro is what stops SetUp
        // here when the database could not be prepared.
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        // The folders are kept in one program-wide object, so they are copied before the change
        // and put back in TearDown.
        zapisaneFoldery = mir::Foldery();
        // The trailing slash matters, because Dane() joins a relative path directly to this value.
        mir::Foldery().FolderDanych = m_katalog.path() + QStringLiteral("/dane/");
        ASSERT_TRUE(QDir().mkpath(Dane(QStringLiteral("dokumentacja"))));
        ASSERT_TRUE(QDir().mkpath(Dane(QStringLiteral("zdjecia"))));
        // This folder is a sibling of dane, so a file in it counts as lying outside the data
        // folder.
        ASSERT_TRUE(QDir().mkpath(m_katalog.filePath(QStringLiteral("obce"))));
        MirStanowisko st = NoweStanowisko(1, QStringLiteral("Gabinet 1"));
        st.NAZWA_LEKARZA = st.NAZWA;
        // Twenty-five characters, each '1', so no right is refused because of the workstation
        // itself.
        st.prawa = QString(25, QLatin1Char('1'));
        DodajStanowisko(st);
        // The visit id doubles as the day of March: visit 11 falls on 2026-03-11 and visit 12 a
        // day later. Both belong to patient 1.
        for (int id : {11, 12})
            E(QStringLiteral("insert into wizyty (IDWIZYTY, IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko)"
                             " values (?, 1, ?, 'Porada', 1)"),
              {id, QStringLiteral("2026-03-%1 00:00:00").arg(id)});
        // Questions are answered with yes unless a test changes this, so a delete goes through
        // without further setup.
        komunikaty.odpowiedz = true;
        UtworzOkno();
        // The field is read at the moment of the call, so a test can change the chosen file
        // between clicks. An empty path plays a cancelled dialog.
        okno->OpenDialog1 = [this] { return wybranyPlik; };
        // The proposed text is logged before it is overwritten, so a test can see what the prompt
        // was filled with. On cancel the text is still changed and just the result is false, which
        // catches a caller that uses the text without looking at the result.
        okno->PodajTekst = [this](const QString& tytul, const QString& etykieta, QString& tekst) {
            pytaniaOTekst << tytul + '|' + etykieta + '|' + tekst;
            tekst = odpowiedzTekst;
            return !anulujTekst;
        };
        // The opener is set for the whole program and holds a pointer to this fixture, so it must
        // be removed before the fixture goes away.
        mir::UstawOtwieraczPulpitu([this](const QUrl& u) {
            otwarte << u.toLocalFile();
            return true;
        });
        // Local files may arrive here as file: addresses. They are turned into plain paths, so
        // entries in otwarte look the same whichever opener was used.
        mir::UstawOtwieraczStron([this](const QString& adres) {
            otwarte << (adres.startsWith(QLatin1String("file:")) ? QUrl(adres).toLocalFile() : adres);
            return true;
        });
    }
    void TearDown() override
    {
        // The base goes first, so its own clean-up still runs with the test's folders and openers
        // in place.
        OknoWizytyBaza::TearDown();
        mir::Foldery() = zapisaneFoldery;
        // Both lambdas captured this fixture; left installed, they would point at a destroyed
        // object in the next test.
        mir::UstawOtwieraczPulpitu(nullptr);
        mir::UstawOtwieraczStron(nullptr);
    }

    QString Dane(const QString& wzgledna) const { return mir::Foldery().FolderDanych + wzgledna; }
    // ASSERT needs a function returning void, and a failure here ends only this helper, not the
    // test. The file is closed, and so flushed, when f goes out of scope.
    static void Plik(const QString& sciezka, const QByteArray& tresc = "dokument")
    {
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    /// A row of the patient; `wizyta` 0 stores no visit.
    int Wiersz(int typ, int wizyta, const QString& nazwa, const QString& wartosc, const char* dzien = "2026-03-05")
    {
        // An empty QVariant is bound as NULL, which differs from a visit numbered 0. The patient
        // is fixed at 1.
        E(QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, data, nazwa, typ, wartosc) values (1,?,?,?,?,?)"),
          {wizyta ? QVariant(wizyta) : QVariant(), QString::fromLatin1(dzien), nazwa, typ, wartosc});
        // The new row is taken to be the one with the highest id, so nothing else may insert into
        // wyniki between the two statements.
        return W(QStringLiteral("select max(id_wynik) from wyniki")).toInt();
    }
    // Opens the window on a stored visit of patient 1. Rows added afterwards do not appear until
    // the list is loaded again, so tests insert first or call WczytajDokumentacjeZewnetrzna
    // themselves.
    void Edytuj(int id)
    {
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = false;
        okno->Przygotuj(1, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
        // Set after Przygotuj, so the right to add files holds whatever that call left in the
        // field.
        okno->MozeDodawacPliki = true;
    }
    QTreeWidget* Lista() const { return okno->ListViewSkierowania; }
    // Texts are returned from top to bottom as displayed, so the result checks the order of rows
    // as well as their content.
    QStringList Kolumna(int k) const
    {
        QStringList n;
        for (int i = 0; i < Lista()->topLevelItemCount(); ++i)
            n << Lista()->topLevelItem(i)->text(k);
        return n;
    }
    // Picks the first row from the top with this name, so names should differ when it matters
    // which row is meant. A missing name is reported without stopping the test, and the previous
    // selection then stays.
    void Wybierz(const QString& nazwa)
    {
        for (int i = 0; i < Lista()->topLevelItemCount(); ++i)
            if (Lista()->topLevelItem(i)->text(D::DkNazwa) == nazwa) {
                // Clearing first leaves a single row selected, and it makes choosing the same row
                // again a real selection change, so the window recalculates its buttons.
                Lista()->clearSelection();
                Lista()->topLevelItem(i)->setSelected(true);
                return;
            }
        ADD_FAILURE() << "no row " << nazwa.toStdString();
    }
    // The tab is found by its page and not by a fixed position, so the order of tabs may change
    // freely.
    QString Tytul() const
    {
        return okno->AdvOfficePagerDolny->tabText(okno->AdvOfficePagerDolny->indexOf(okno->AdvOfficePageSkierowania));
    }

    mir::FolderyProgramu zapisaneFoldery;
    QString wybranyPlik, odpowiedzTekst;
    // True makes the text prompt report a cancel, whatever odpowiedzTekst holds.
    bool anulujTekst = false;
    // Logs in order of calls: prompts as title|label|proposed text, and the paths or addresses
    // handed to the openers.
    QStringList pytaniaOTekst, otwarte;
};

TEST_F(DokumentacjaOkna, PustaListaIPrzyciskiPoZaznaczeniu)
{
    Edytuj(12);
    // An empty list shows no number in the title, not "(0)".
    EXPECT_EQ(Tytul(), QStringLiteral("Dokumentacja medyczna zew."));
    EXPECT_EQ(okno->AdvOfficePagerDolny->indexOf(okno->AdvOfficePageDokumenty), -1) << "one tab for the documentation";
    // A null item means that no row is selected. Buttons that act on a row must be off, while
    // adding and refreshing stay available.
    okno->ListViewSkierowaniaSelectItem(nullptr);
    for (QPushButton* p : {okno->ButtonskierowanieKopia, okno->ButtonZmienNazwe, okno->ButtonSkierowanieUsun,
                           okno->ButtonSkierowaniePodglad, okno->SpeedButtonWyslijDokument})
        EXPECT_FALSE(p->isEnabled()) << p->objectName().toStdString();
    for (QPushButton* p : {okno->ButtonSkierowaniedodaj, okno->ButtonSkanujDokument, okno->ButtonDodajDokument,
                           okno->ButtonOswiezDokZew})
        EXPECT_TRUE(p->isEnabled()) << p->objectName().toStdString();

    // The window is already open, so these rows need the explicit reload below before they can be
    // selected.
    Wiersz(4, 12, QStringLiteral("ta wizyta"), QStringLiteral("a.pdf"));
    Wiersz(4, 11, QStringLiteral("inna wizyta"), QStringLiteral("b.pdf"));
    Wiersz(2, 11, QStringLiteral("skierowanie"), QString());
    Wiersz(5, 0, QStringLiteral("bez wizyty"), QStringLiteral("c.pdf"));
    okno->WczytajDokumentacjeZewnetrzna(1);
    // Kinds 2, 4 and 5 are counted together, and so is the row without a visit.
    EXPECT_EQ(Tytul(), QStringLiteral("Dokumentacja medyczna zew. (4)"));

    // Columns: Kopia and Zmień nazwę, Usuń, Podgląd and Wyślij, the adding buttons.
    const struct {
        const char* wiersz;
        bool prawo;
        // Value of EdycjaDanychPoprzednichWizyt, "T" or "N". It decides whether a row of a visit
        // other than the open one can be deleted from the button.
        const char* poprzednie;
        bool kopia, usun, podglad, dodawanie;
    } przypadki[] = {
        {"ta wizyta", true, "N", true, true, true, true},
        {"inna wizyta", true, "N", true, false, true, true},
        {"inna wizyta", true, "T", true, true, true, true},
        {"skierowanie", true, "N", true, false, false, true},
        {"bez wizyty", true, "N", true, false, true, true},
        {"ta wizyta", false, "T", false, false, true, false},
    };
    // With visit 12 open, "inna wizyta" belongs to visit 11: "N" turns Usuń off and "T" turns it
    // on. A row without a visit is treated like another visit's. The referral has no preview. In
    // the last case the missing right outweighs "T", and just preview and sending remain.
    for (const auto& p : przypadki) {
        okno->MozeDodawacPliki = p.prawo;
        WartosciUruchomienia.EdycjaDanychPoprzednichWizyt = QString::fromLatin1(p.poprzednie);
        // The switches are set before this line because the buttons are worked out when the
        // selection changes.
        Wybierz(QString::fromUtf8(p.wiersz));
        const std::string opis = std::string(p.wiersz) + (p.prawo ? " R " : " - ") + p.poprzednie;
        EXPECT_EQ(okno->ButtonskierowanieKopia->isEnabled(), p.kopia) << opis;
        EXPECT_EQ(okno->ButtonZmienNazwe->isEnabled(), p.kopia) << opis;
        EXPECT_EQ(okno->ButtonSkierowanieUsun->isEnabled(), p.usun) << opis;
        EXPECT_EQ(okno->ButtonSkierowaniePodglad->isEnabled(), p.podglad) << opis;
        EXPECT_EQ(okno->SpeedButtonWyslijDokument->isEnabled(), p.podglad) << opis;
        EXPECT_EQ(okno->ButtonDodajDokument->isEnabled(), p.dodawanie) << opis;
        EXPECT_EQ(okno->ButtonSkanujDokument->isEnabled(), p.dodawanie) << opis;
        EXPECT_TRUE(okno->ButtonOswiezDokZew->isEnabled()) << opis;
    }
}

TEST_F(DokumentacjaOkna, UsuwanieWedlugWizytyI710)
{
    // The refusal depends on two things: the row belongs to another visit, and wszystkie710 is
    // off. A row with no visit counts as deletable, unlike in the button's own rule, which is why
    // the button is enabled separately below.
    const struct {
        const char* opis;
        int wizyta;
        bool wszystkie710;
        bool usunieto;
    } przypadki[] = {
        {"this visit", 12, false, true},
        {"another visit", 11, false, false},
        {"another visit, 710 on", 11, true, true},
        {"no visit", 0, false, true},
    };
    for (const auto& p : przypadki) {
        // The value is a web address, so deleting the row involves no file on disk and the cases
        // differ in the visit alone.
        const int id = Wiersz(4, p.wizyta, QStringLiteral("do usunięcia"), QStringLiteral("http://serwer/x.pdf"));
        Edytuj(12);
        WartosciUruchomienia.UsuwanieZalacznikow = p.wszystkie710;
        // 210 enables the button for another visit's row; the delete itself still asks 710.
        WartosciUruchomienia.EdycjaDanychPoprzednichWizyt = QStringLiteral("T");
        // The logs gather over the whole test, so they are emptied to leave just this case's
        // messages.
        komunikaty.pokazane.clear();
        komunikaty.pytania.clear();
        Wybierz(QStringLiteral("do usunięcia"));
        okno->ButtonSkierowanieUsunClick(okno->ButtonSkierowanieUsun);
        // The count comes from the separate tool, so it shows what was really stored and not what
        // the window believes.
        const QString zostalo = Narzedziem(QStringLiteral("select count(*) from wyniki where id_wynik=%1").arg(id));
        EXPECT_EQ(zostalo, p.usunieto ? "0" : "1") << p.opis;
        EXPECT_EQ(Lista()->topLevelItemCount(), p.usunieto ? 0 : 1) << p.opis;
        if (p.usunieto) {
            EXPECT_EQ(komunikaty.pytania, QStringList{"Pytanie|Czy chcesz usunąć wybraną pozycję rejestru?"}) << p.opis;
            EXPECT_EQ(Tytul(), QStringLiteral("Dokumentacja medyczna zew.")) << p.opis;
        } else {
            EXPECT_EQ(komunikaty.pokazane, QStringList{"Nie można usunąć danych wprowadzonych podczas innej wizyty!"}) << p.opis;
            // The refusal comes before the question: the user is not asked to confirm something
            // that will not happen.
            EXPECT_TRUE(komunikaty.pytania.isEmpty()) << p.opis;
            // The refused row is removed by hand, so the next case starts with an empty table and
            // can expect 0 or 1 rows.
            E(QStringLiteral("delete from wyniki"));
        }
    }
    // Answering no keeps the row.
    const int id = Wiersz(4, 12, QStringLiteral("zostaje"), QStringLiteral("z.pdf"));
    Edytuj(12);
    komunikaty.odpowiedz = false;
    Wybierz(QStringLiteral("zostaje"));
    // The row belongs to the open visit, so the answer to the question is the one thing that can
    // keep it.
    okno->ButtonSkierowanieUsunClick(nullptr);
    EXPECT_EQ(Narzedziem(QStringLiteral("select nazwa from wyniki where id_wynik=%1").arg(id)), "zostaje");
}

TEST_F(DokumentacjaOkna, UsuniecieZabieraWlasnyPlikAleNieWspolnyAniObcy)
{
    Plik(Dane(QStringLiteral("dokumentacja/wlasny.pdf")));
    Plik(Dane(QStringLiteral("dokumentacja/wspolny.pdf")));
    Plik(m_katalog.filePath(QStringLiteral("obce/obcy.pdf")));
    Plik(Dane(QStringLiteral("dokumentacja/cel.pdf")));
    // The link lies in the documentation folder and points to cel.pdf next to it. No row names
    // cel.pdf itself.
    ASSERT_TRUE(QFile::link(Dane(QStringLiteral("dokumentacja/cel.pdf")), Dane(QStringLiteral("dokumentacja/dowiazanie.pdf"))));
    Wiersz(4, 12, QStringLiteral("własny"), QStringLiteral("wlasny.pdf"));
    Wiersz(4, 12, QStringLiteral("wspólny"), QStringLiteral("wspolny.pdf"));
    // This row belongs to visit 11 and is never deleted here, so wspolny.pdf stays in use after
    // the first row naming it is gone.
    Wiersz(4, 11, QStringLiteral("kopia wspólnego"), QStringLiteral("wspolny.pdf"));
    Wiersz(4, 12, QStringLiteral("obcy"), m_katalog.filePath(QStringLiteral("obce/obcy.pdf")));
    // From dane/dokumentacja, two steps up and into obce reach the same outside file as the
    // absolute path above. A check of the leading characters alone would take it for a file of the
    // data folder.
    Wiersz(4, 12, QStringLiteral("obcy względny"), QStringLiteral("../../obce/obcy.pdf"));
    Wiersz(4, 12, QStringLiteral("dowiązanie"), QStringLiteral("dowiazanie.pdf"));
    Edytuj(12);
    for (const char* n : {"własny", "wspólny", "obcy", "obcy względny", "dowiązanie"}) {
        Wybierz(QString::fromUtf8(n));
        okno->ButtonSkierowanieUsunClick(nullptr);
    }
    // All five rows are deleted even where the file stays: keeping a file does not block removing
    // its row.
    EXPECT_EQ(Narzedziem(QStringLiteral("select nazwa from wyniki")), QStringLiteral("kopia wspólnego"));
    EXPECT_FALSE(QFile::exists(Dane(QStringLiteral("dokumentacja/wlasny.pdf"))));
    EXPECT_TRUE(QFile::exists(Dane(QStringLiteral("dokumentacja/wspolny.pdf"))));
    EXPECT_TRUE(QFile::exists(m_katalog.filePath(QStringLiteral("obce/obcy.pdf"))));
    EXPECT_TRUE(QFile::exists(Dane(QStringLiteral("dokumentacja/cel.pdf"))));
    // exists() follows a link to its target, so isSymLink() is needed to show that the link itself
    // was left.
    EXPECT_TRUE(QFileInfo(Dane(QStringLiteral("dokumentacja/dowiazanie.pdf"))).isSymLink());
}

TEST_F(DokumentacjaOkna, DodaniePlikuDwaRazy)
{
    wybranyPlik = m_katalog.filePath(QStringLiteral("obce/wyniki.pdf"));
    Plik(wybranyPlik, "%PDF-1.4 wyniki");
    Edytuj(12);
    // Adding the same source twice must give two separate copies, not overwrite the first.
    okno->DodajPlikDoDokumentacji(okno->ButtonDodajDokument);
    okno->DodajPlikDoDokumentacji(okno->ButtonDodajDokument);
    // The title is the source's name without its extension. The stored name is built from the
    // visit and the next free number: visit 12 gives 12_1, then 12_2. The row keeps just the file
    // name, without the folder.
    EXPECT_EQ(Narzedziem(QStringLiteral("select nazwa || '|' || wartosc || '|' || typ || '|' || ID_WYNIK_WIZYTA || '|' || IDPAC"
                                        " from wyniki order by id_wynik")),
              QStringLiteral("wyniki|dokument_zw_12_1.pdf|4|12|1\nwyniki|dokument_zw_12_2.pdf|4|12|1"));
    for (const char* n : {"dokumentacja/dokument_zw_12_1.pdf", "dokumentacja/dokument_zw_12_2.pdf"}) {
        QFile f(Dane(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n;
        EXPECT_EQ(f.readAll(), QByteArray("%PDF-1.4 wyniki")) << n;
    }
    EXPECT_EQ(Kolumna(D::DkNazwa), (QStringList{"wyniki", "wyniki"}));

    // Cancelling the dialog stores nothing; a source that cannot be read is reported.
    wybranyPlik.clear();
    okno->DodajPlikDoDokumentacji(nullptr);
    wybranyPlik = m_katalog.filePath(QStringLiteral("obce/brak.pdf"));
    okno->DodajPlikDoDokumentacji(nullptr);
    // One message for two attempts: the cancelled dialog is silent and the missing source is
    // reported. ASSERT guards the index on the next line.
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane[0].startsWith(QStringLiteral("Pliku nie można skopiować do folderu: ") + Dane("dokumentacja/")));
    EXPECT_EQ(Narzedziem(QStringLiteral("select count(*) from wyniki")), "2");
}

TEST_F(DokumentacjaOkna, SkanBierzeWolnyNumerIUsuwaStronyDopieroPoZapisie)
{
    // Number 1 is taken by a file that no row mentions, so the free number has to be found on
    // disk; the scan gets 12_2.
    Plik(Dane(QStringLiteral("dokumentacja/skan_dokumentu_12_1.pdf")));
    const QString s1 = m_katalog.filePath(QStringLiteral("obce/strona1.jpeg"));
    const QString s2 = m_katalog.filePath(QStringLiteral("obce/strona2.jpeg"));
    Plik(s1);
    Plik(s2);
    Edytuj(12);
    fake::FormSkanuj& skaner = uslugi.pacjenci.formSkanuj;
    skaner.strony = {s1, s2};
    skaner.nazwa = QStringLiteral("Wypis ze szpitala");
    // 1 is an accepted scanning window, 2 further down a cancelled one.
    skaner.wynikShowModal = 1;
    uslugi.wywolania.clear();
    okno->ButtonSkanujZdjecieClick(okno->ButtonSkanujDokument, 1);
    // The first argument is the kind passed to the click, 1 for documentation and 2 for pictures.
    // The second is true when the window blocks and false when it runs beside the visit.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSkanuj::")),
              (QStringList{"TFormSkanuj::Ustaw(1,true)", "TFormSkanuj::Przygotuj(1)", "TFormSkanuj::ShowModal()"}));
    const QString pdf = Dane(QStringLiteral("dokumentacja/skan_dokumentu_12_2.pdf"));
    // The pages go into one PDF in the order in which they were scanned.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::ZapiszObrazyJakoPDF")),
              QStringList{QStringLiteral("TFormCreateWydruk::ZapiszObrazyJakoPDF(%1,%2|%3)").arg(pdf, s1, s2)});
    EXPECT_EQ(Narzedziem(QStringLiteral("select nazwa || '|' || wartosc || '|' || typ || '|' || ID_WYNIK_WIZYTA from wyniki")),
              QStringLiteral("Wypis ze szpitala|skan_dokumentu_12_2.pdf|4|12"));
    // The pages are removed once the document is stored; until then they are the sole copy of the
    // scan.
    EXPECT_FALSE(QFile::exists(s1));
    EXPECT_FALSE(QFile::exists(s2));

    // The pictures' scan goes to the pictures.
    Plik(s1);
    // The first scan deleted its pages, so the page file had to be made again.
    skaner.strony = {s1};
    okno->ButtonSkanujZdjecieClick(okno->ButtonSkanujZdjecie, 2);
    // Pictures are numbered apart from the documentation: number 1 is free here although it is
    // taken there.
    EXPECT_EQ(Narzedziem(QStringLiteral("select NAZWA || '|' || SCIEZKA || '|' || IDWIZYTYZDJECIA from zdjecia")),
              QStringLiteral("Wypis ze szpitala|skan_dokumentu_12_1.pdf|12"));
    EXPECT_FALSE(QFile::exists(s1));

    // A cancelled scanning window stores nothing.
    uslugi.wywolania.clear();
    skaner.wynikShowModal = 2;
    okno->ButtonSkanujZdjecieClick(okno->ButtonSkanujDokument, 1);
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::ZapiszObrazyJakoPDF")).isEmpty());
}

TEST_F(DokumentacjaOkna, NieudanyPdfZostawiaStronyIOknoSkanowania)
{
    const QString s1 = m_katalog.filePath(QStringLiteral("obce/strona1.jpeg"));
    Plik(s1);
    Edytuj(12);
    fake::FormSkanuj& skaner = uslugi.pacjenci.formSkanuj;
    skaner.strony = {s1};
    skaner.nazwa = QStringLiteral("skan");
    skaner.wynikShowModal = 1;
    uslugi.wydruki.formCreateWydruk.wynikZapisuPdf = false;
    okno->ButtonSkanujZdjecieClick(okno->ButtonSkanujDokument, 1);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Pliku nie można utworzyć lub nie można go skopiować do folderu: ")
                                               + Dane(QStringLiteral("dokumentacja/"))});
    // The page must outlive the failure, or the user would have to scan again.
    EXPECT_TRUE(QFile::exists(s1));
    EXPECT_EQ(Narzedziem(QStringLiteral("select count(*) from wyniki")), "0");
    EXPECT_EQ(QDir(Dane(QStringLiteral("dokumentacja"))).entryList(QDir::Files), QStringList()) << "no empty PDF left";

    // Without blocking: the window's own confirm stores, and a failure leaves the window open.
    Ust.gSkanujOfline = true;
    // The window must be visible, since storing from the scanning window is refused while the
    // visit window is hidden.
    okno->show();
    uslugi.wywolania.clear();
    skaner.widoczne = false;
    okno->ButtonSkanujZdjecieClick(okno->ButtonSkanujDokument, 1);
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSkanuj::")),
              (QStringList{"TFormSkanuj::Ustaw(1,false)", "TFormSkanuj::Przygotuj(1)", "TFormSkanuj::PokazNaWierzchu()"}));
    // The window registered its own storing function under the kind. ASSERT comes first because
    // zapisy[1] would create an empty entry where none exists, and calling that would fail.
    ASSERT_EQ(skaner.zapisy.count(1), 1u);
    // The PDF writer still fails here, so this confirm must keep both the window and the page.
    skaner.zapisy[1](1);
    EXPECT_TRUE(skaner.widoczne);
    EXPECT_TRUE(QFile::exists(s1));
    uslugi.wydruki.formCreateWydruk.wynikZapisuPdf = true;
    // The same function is called again with the same page, so a retry works without a new click.
    // The number is still 1, as the failed attempts left no file behind.
    skaner.zapisy[1](1);
    EXPECT_FALSE(skaner.widoczne) << "closed once stored";
    EXPECT_FALSE(QFile::exists(s1));
    EXPECT_EQ(Narzedziem(QStringLiteral("select wartosc from wyniki")), QStringLiteral("skan_dokumentu_12_1.pdf"));

    // A second click only brings the open window forward; a hidden visit window stores nothing.
    uslugi.wywolania.clear();
    skaner.widoczne = true;
    okno->ButtonSkanujZdjecieClick(okno->ButtonSkanujDokument, 1);
    // Przygotuj is absent this time: preparing the window again could lose the scan in progress.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSkanuj::")),
              (QStringList{"TFormSkanuj::Ustaw(1,false)", "TFormSkanuj::PokazNaWierzchu()"}));
    okno->hide();
    komunikaty.pokazane.clear();
    // Called directly, as the scanning window might do after the visit was hidden. It answers
    // false and says why.
    EXPECT_FALSE(okno->DodajSkanDokumentu(1));
    EXPECT_EQ(komunikaty.pokazane, QStringList{"Formularz danych wizyty nie jest otwarty!"});
}

// The scanning window that runs beside the visit belongs to it: closing the visit window and editing the
// patient close it; after the patient form the list shows what that form attached.
TEST_F(DokumentacjaOkna, OknoSkanowaniaZamykaneZWizytaIEdycjaPacjenta)
{
    Edytuj(12);
    fake::FormSkanuj& skaner = uslugi.pacjenci.formSkanuj;
    // Only a scanning window running beside the visit is closed. In the blocking mode Zamknij is
    // not called, even with widoczne set to true.
    for (const bool bezBlokady : {true, false}) {
        SCOPED_TRACE(bezBlokady);
        Ust.gSkanujOfline = bezBlokady;
        skaner.widoczne = true;
        uslugi.wywolania.clear();
        // The flag becomes 1 or 0 in the name, so the second pass cannot be satisfied by the row
        // left from the first.
        const QString nazwa = QStringLiteral("z karty pacjenta %1").arg(bezBlokady);
        // The row is inserted while the patient form is shown, so it can reach the list only if
        // the window loads it again afterwards.
        uslugi.pacjenci.formOsoba.przyPokaz = [&] { Wiersz(4, 12, nazwa, QStringLiteral("karta.pdf")); };
        okno->EdytujDanePacjenta(nullptr);
        // The function refers to nazwa of this pass, so it is dropped before that variable
        // disappears.
        uslugi.pacjenci.formOsoba.przyPokaz = nullptr;
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSkanuj::Zamknij")).size(), bezBlokady ? 1 : 0);
        EXPECT_TRUE(Kolumna(D::DkNazwa).contains(nazwa)) << Kolumna(D::DkNazwa).join('|').toStdString();

        // Set again because the patient edit may have closed the scanning window.
        skaner.widoczne = true;
        uslugi.wywolania.clear();
        int wynik = 0;
        okno->FormClose(wynik);
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSkanuj::Zamknij")).size(), bezBlokady ? 1 : 0);
    }
    Ust.gSkanujOfline = false;
}

TEST_F(DokumentacjaOkna, KopiaSkierowaniaIDokumentu)
{
    mir::RaportForm r;
    mir::DodajPoleRaportu(r, QStringLiteral("Zabieg 1"), QStringLiteral("Laser"));
    mir::DodajPoleRaportu(r, QStringLiteral("Okolice 1"), QStringLiteral("kolano"));
    Wiersz(2, 11, QStringLiteral("por. fizjoterapeutyczna (formularz)"), mir::ZamienRaportNaTekst(r));
    Plik(Dane(QStringLiteral("dokumentacja/wyniki.pdf")));
    Wiersz(4, 11, QStringLiteral("wyniki"), QStringLiteral("wyniki.pdf"));
    Edytuj(12);
    // Both rows have the same date, and the one added later comes first. The referral's
    // description joins three pairs of treatment and area; empty pairs keep their separators,
    // hence the trailing "-  ," pattern.
    EXPECT_EQ(Kolumna(D::DkOpis), (QStringList{"wyniki.pdf", "Laser - kolano,  - ,  - "}));

    uslugi.wywolania.clear();
    Wybierz(QStringLiteral("por. fizjoterapeutyczna (formularz)"));
    // A referral is copied by opening its form again with the old fields filled in, not by storing
    // a row at once.
    okno->ButtonskierowanieKopiaClick(okno->ButtonskierowanieKopia);
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormWizyty::Orzeczenielekarskie1Click")),
              QStringList{"TFormWizyty::Orzeczenielekarskie1Click(109)"});
    EXPECT_TRUE(uslugi.wywolania.contains(QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji(true,1,)")));
    // The fields travel through the shared gRaportForm, so the opened form finds the area from the
    // copied row there.
    EXPECT_EQ(mir::ZnajdzPozycjeRaportu(mir::gRaportForm, QStringLiteral("Okolice 1")).Wartosc, QStringLiteral("kolano"));
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::DodajDoDokumentacji")).isEmpty());

    uslugi.wywolania.clear();
    Wybierz(QStringLiteral("wyniki"));
    okno->ButtonskierowanieKopiaClick(okno->ButtonskierowanieKopia);
    // A document is copied as a file under its full path. The copy goes to the open visit, 12,
    // although the source row belongs to 11.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::DodajDoDokumentacji")),
              QStringList{QStringLiteral("TFormCreateWydruk::DodajDoDokumentacji(wyniki,%1,12,1)")
                              .arg(Dane(QStringLiteral("dokumentacja/wyniki.pdf")))});
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormWizyty::Orzeczenielekarskie1Click")).isEmpty());
}

TEST_F(DokumentacjaOkna, ZmianaNazwy)
{
    // The row belongs to visit 11 while 12 is open: renaming is not limited to rows of the open
    // visit.
    const int id = Wiersz(4, 11, QStringLiteral("stara"), QStringLiteral("a.pdf"));
    Edytuj(12);
    Wybierz(QStringLiteral("stara"));
    odpowiedzTekst = QStringLiteral("nowa nazwa");
    okno->ButtonZmienNazweClick(okno->ButtonZmienNazwe);
    EXPECT_EQ(pytaniaOTekst, QStringList{"Edycja nazwy dokumentu|Podaj nową nazwę:|stara"});
    EXPECT_EQ(Narzedziem(QStringLiteral("select nazwa from wyniki where id_wynik=%1").arg(id)), "nowa nazwa");
    EXPECT_EQ(Kolumna(D::DkNazwa), QStringList{"nowa nazwa"});

    // An empty answer and a cancelled dialog change nothing.
    odpowiedzTekst.clear();
    okno->ButtonZmienNazweClick(nullptr);
    odpowiedzTekst = QStringLiteral("inna");
    // The prompt still fills in "inna", so the name stays only if the window respects the cancel.
    anulujTekst = true;
    okno->ButtonZmienNazweClick(nullptr);
    EXPECT_EQ(Narzedziem(QStringLiteral("select nazwa from wyniki where id_wynik=%1").arg(id)), "nowa nazwa");
    EXPECT_EQ(Kolumna(D::DkNazwa), QStringList{"nowa nazwa"});
}

TEST_F(DokumentacjaOkna, SortowanieIPogrubienie)
{
    Wiersz(4, 12, QStringLiteral("Bęben"), QStringLiteral("b.pdf"), "2026-03-02");
    Wiersz(4, 11, QStringLiteral("Ananas"), QStringLiteral("a.pdf"), "2026-03-09");
    Wiersz(4, 0, QStringLiteral("Cebula"), QStringLiteral("c.pdf"), "2026-01-15");
    Edytuj(12);
    // Without a click the newest date comes first: 9 March, 2 March, 15 January.
    EXPECT_EQ(Kolumna(D::DkNazwa), (QStringList{"Ananas", "Bęben", "Cebula"}));
    QList<bool> pogrubione;
    for (int i = 0; i < Lista()->topLevelItemCount(); ++i)
        pogrubione << Lista()->topLevelItem(i)->font(D::DkNazwa).bold();
    // Bold marks rows of the open visit. Just "Bęben" belongs to visit 12; the row without a visit
    // stays plain.
    EXPECT_EQ(pogrubione, (QList<bool>{false, true, false}));

    // The signal is emitted directly, which runs the window's sorting without needing a mouse or a
    // visible header.
    Lista()->header()->sectionClicked(D::DkData);
    // The first click sorts upwards by the date itself. Compared as displayed text, "02-03-2026"
    // would come before "15-01-2026".
    EXPECT_EQ(Kolumna(D::DkData), (QStringList{"15-01-2026", "02-03-2026", "09-03-2026"}));
    Lista()->header()->sectionClicked(D::DkData);
    EXPECT_EQ(Kolumna(D::DkData), (QStringList{"09-03-2026", "02-03-2026", "15-01-2026"}));
    Lista()->header()->sectionClicked(D::DkNazwa);
    // Choosing another column starts upwards again. Name order happens to match the previous date
    // order, so the reversed list after the next click is what tells them apart.
    EXPECT_EQ(Kolumna(D::DkNazwa), (QStringList{"Ananas", "Bęben", "Cebula"}));
    Lista()->header()->sectionClicked(D::DkNazwa);
    EXPECT_EQ(Kolumna(D::DkNazwa), (QStringList{"Cebula", "Bęben", "Ananas"}));
    // The column number carries the direction in its sign, negative for downwards.
    EXPECT_EQ(okno->SortowanieDokumentacji, -D::DkNazwa);
}

TEST_F(DokumentacjaOkna, PodgladOtwieraTylkoPlikiDanychIStrony)
{
    Plik(Dane(QStringLiteral("dokumentacja/wynik.pdf")));
    // The launcher lies inside the data folder, so its kind is the reason for refusing it. The
    // outside PDF is the reverse: an accepted kind in the wrong place.
    Plik(Dane(QStringLiteral("dokumentacja/program.desktop")), "[Desktop Entry]\nExec=sh\n");
    Plik(m_katalog.filePath(QStringLiteral("obce/obcy.pdf")));
    Wiersz(4, 12, QStringLiteral("wynik"), QStringLiteral("wynik.pdf"));
    Wiersz(4, 12, QStringLiteral("skrót"), QStringLiteral("program.desktop"));
    Wiersz(4, 12, QStringLiteral("obcy"), m_katalog.filePath(QStringLiteral("obce/obcy.pdf")));
    Wiersz(5, 12, QStringLiteral("link"), QStringLiteral("https://serwer.example/wynik.pdf"));
    Edytuj(12);
    for (const char* n : {"wynik", "skrót", "obcy", "link"}) {
        Wybierz(QString::fromUtf8(n));
        okno->PodgladDokumentacjiMedycznej(okno->ButtonSkierowaniePodglad);
    }
    // Two of the four are opened, in the order of the clicks: the document by its full path and
    // the web address unchanged.
    EXPECT_EQ(otwarte, (QStringList{Dane(QStringLiteral("dokumentacja/wynik.pdf")), "https://serwer.example/wynik.pdf"}));
    ASSERT_EQ(komunikaty.pokazane.size(), 2);
    EXPECT_TRUE(komunikaty.pokazane[0].contains(QStringLiteral("program.desktop")));
    EXPECT_TRUE(komunikaty.pokazane[1].contains(QStringLiteral("obcy.pdf")));
    for (const QString& k : komunikaty.pokazane)
        EXPECT_TRUE(k.startsWith(QStringLiteral("Ze względów bezpieczeństwa plik nie zostanie otwarty:"))) << k.toStdString();
}

TEST_F(DokumentacjaOkna, NowyTylkoDlaZapisanejWizyty)
{
    // -1 prepares a new visit that has no row in the database yet.
    UstawKursory(-1);
    okno->IdStanowiska = 1;
    okno->IdRezerwacji = -1;
    okno->Przygotuj(1, true, QStringLiteral("Porada"), QString(), 150, 0, QString(), QString(), 0, QString(), QString());
    uslugi.wywolania.clear();
    okno->ButtonSkierowaniedodajClick(okno->ButtonSkierowaniedodaj);
    // Adding a document needs a stored visit to belong to. The click must neither save the visit
    // on its own nor begin a document, so the id stays -1.
    EXPECT_EQ(okno->IdWizyty, -1) << "nothing saved";
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji")).isEmpty());
}

TEST_F(DokumentacjaOkna, OpisSkierowaniaIZalacznikiTejWizyty)
{
    for (const char* n : {"a.pdf", "b.pdf", "c.pdf"})
        Plik(Dane(QStringLiteral("dokumentacja/") + QString::fromLatin1(n)));
    Plik(m_katalog.filePath(QStringLiteral("obce/tajne.pdf")));
    mir::RaportForm r;
    mir::DodajPozycjeRaportu(r, QStringLiteral("ROZPOZNANIEICD10"), QStringLiteral("J45"));
    mir::DodajPozycjeRaportu(r, QStringLiteral("Zabieg 1"), QStringLiteral("Laser"));
    mir::DodajPozycjeRaportu(r, QStringLiteral("Okolice 1"), QStringLiteral("kolano"));
    // The dates fall by a day from row to row, so the list shows the rows in the order written
    // here and the referral is first.
    Wiersz(2, 11, QStringLiteral("skierowanie"), mir::ZamienRaportNaTekst(r), "2026-03-09");
    // The one row that should be attached: kind 4, visit 11, a file in the documentation folder.
    // Each later row breaks one of these conditions: the visit, the kind, a web address, a file
    // outside, no visit.
    Wiersz(4, 11, QStringLiteral("tej wizyty"), QStringLiteral("a.pdf"), "2026-03-08");
    Wiersz(4, 12, QStringLiteral("innej wizyty"), QStringLiteral("b.pdf"), "2026-03-07");
    Wiersz(5, 11, QStringLiteral("rodzaj 5"), QStringLiteral("c.pdf"), "2026-03-06");
    Wiersz(4, 11, QStringLiteral("strona"), QStringLiteral("https://serwer.example/wynik.pdf"), "2026-03-05");
    Wiersz(4, 11, QStringLiteral("obcy"), m_katalog.filePath(QStringLiteral("obce/tajne.pdf")), "2026-03-04");
    Wiersz(4, 0, QStringLiteral("bez wizyty"), QStringLiteral("c.pdf"), "2026-03-03");
    Edytuj(11);

    // Cleared after opening, so what is checked below comes from the reloads alone.
    uslugi.wywolania.clear();
    okno->WczytajDokumentacjeZewnetrzna(1);
    // The diagnosis code comes before the treatments when the form has one.
    EXPECT_EQ(Kolumna(D::DkOpis).first(), QStringLiteral("J45, Laser - kolano,  - ,  - "));
    EXPECT_EQ(Tytul(), QStringLiteral("Dokumentacja medyczna zew. (7)"));
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormSendEmail::")).isEmpty()) << "nothing attached without the flag";

    okno->WczytajDokumentacjeZewnetrzna(1, true);
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSendEmail::")),
              QStringList{"TFormSendEmail::DodajZalacznik(" + PelnaSciezkaZalacznika(QStringLiteral("a.pdf"), 2) + ")"});
    // Loading again replaces the rows; adding to them would give 14 or more.
    EXPECT_EQ(Lista()->topLevelItemCount(), 7);
}

}  // namespace
