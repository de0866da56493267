// The import window driven through its controls, and the office window's export and PDF import commands.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/ModalneOkno.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/ZapisPliku.h"
#include "patients/ImportCSV.h"
#include "patients/eksport/EksportBaza.h"
#include "patients/ui/Importcsv.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"

namespace {

// Fixture holding one import window over the test database. Messages and previews go to recorders
// in place of dialogs, so tests set controls, click buttons and then compare the recorded texts.
// The window is prepared in mode 1; tests of the PDF tab switch Tryb to 2 themselves.
class OknoImportu : public eksport_test::EksportBaza {
protected:
    void SetUp() override
    {
        EksportBaza::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the window would be built over a database that never opened.
        ASSERT_FALSE(HasFatalFailure());
        okno = std::make_unique<TFormImportCSV>();
        okno->Komunikaty = &k;
        // Stands in for the preview dialog: it keeps the text and answers whether to go on to the
        // next record. With podgladyDalej false the preview ends after one record.
        okno->PodgladDanych = [this](const QString& t) {
            podglady << t;
            return podgladyDalej;
        };
        pacjenci = std::make_unique<mir::TADOQuery>(&db());
        wizyty = std::make_unique<mir::TADOQuery>(&db());
        okno->Przygotuj(*pacjenci, *wizyty, 1, QString());
    }
    void TearDown() override
    {
        // The window goes before the base closes what it works on.
        okno.reset();
        EksportBaza::TearDown();
    }
    // Entry 0 is the skip entry and findText gives -1 when nothing matches, so a usable column has
    // index 1 or more. The header must have been read first, as that is what fills the list.
    void Wybierz(QComboBox* c, const QString& tekst)
    {
        const int i = c->findText(tekst);
        ASSERT_GE(i, 1) << tekst.toStdString();
        c->setCurrentIndex(i);
    }

    wspolne::ZapisKomunikatow k{true};
    QStringList podglady;
    bool podgladyDalej = true;
    std::unique_ptr<mir::TADOQuery> pacjenci, wizyty;
    // Declared after the queries on purpose of order: members are destroyed in reverse, so the
    // window goes before the queries it was given, even when TearDown has not reset it.
    std::unique_ptr<TFormImportCSV> okno;
};

TEST_F(OknoImportu, ZakladkiWedlugTrybu)
{
    // Ust is shared by the whole program. The last line of the test puts the defaults back, or
    // this service name would leak into later tests.
    Ust.NazwaUslugiDom = QStringLiteral("Porada lekarska");
    okno->FormActivate();
    QTabWidget* t = okno->PageControl1;
    EXPECT_TRUE(t->isTabVisible(t->indexOf(okno->TabSheetPacjenci)));
    EXPECT_TRUE(t->isTabVisible(t->indexOf(okno->TabSheetWizyty)));
    EXPECT_FALSE(t->isTabVisible(t->indexOf(okno->TabSheetPDF)));
    EXPECT_EQ(t->currentWidget(), okno->TabSheetPacjenci);
    EXPECT_EQ(okno->AdvEditNazwa->text(), QStringLiteral("Porada lekarska"));
    // Setting Tryb alone changes nothing on screen; FormActivate applies it to the tabs.
    okno->Tryb = 2;
    okno->FormActivate();
    EXPECT_FALSE(t->isTabVisible(t->indexOf(okno->TabSheetPacjenci)));
    EXPECT_TRUE(t->isTabVisible(t->indexOf(okno->TabSheetPDF)));
    EXPECT_EQ(t->currentWidget(), okno->TabSheetPDF);
    Ust = Ustawienia();
}

TEST_F(OknoImportu, NaglowekPowiazaniaPodzialIPodsumowanie)
{
    // Three patients: Anna is valid, Ewa's surname of 101 characters is too long to be stored, and
    // Ola is valid but stands after the failing row.
    const QString plik = PlikCSV(QStringLiteral("p.csv"),
                                 {{"Imiona", "Nazwisko", "PESEL", "NFZ"},
                                  {"Anna Maria", "Nowak", "80010112340", "07 Mazowiecki"},
                                  {"Ewa", QString(101, QLatin1Char('x')), "90020212347", ""},
                                  {"Ola", "Lis", "75030312342", ""}},
                                 ';', true);
    okno->CSVFileName->setText(plik);
    okno->Button2->click();
    EXPECT_EQ(k.pokazane, QStringList({"Dane zostały wczytane. Powiąż pola z pliku z odpowiednimi polami w bazie danych!"}));
    // Five entries are the skip entry plus the four header columns. Nothing is selected yet (-1),
    // so a binding is always a choice made by the user.
    EXPECT_EQ(okno->AdvComboBoxUwagi->count(), 5);
    EXPECT_EQ(okno->AdvComboBoxUwagi->itemText(0), QStringLiteral("* pomiń *"));
    EXPECT_EQ(okno->AdvComboBoxUwagi->currentIndex(), -1);

    k.pokazane.clear();
    // PESEL is the binding that the import insists on; without it the click stops at this message.
    okno->ButtonZapisz->click();
    EXPECT_EQ(k.pokazane, QStringList({"Przypisz pole z pliku do pola PESEL!"}));

    Wybierz(okno->AdvComboBoxPoleImie, QStringLiteral("Imiona"));
    Wybierz(okno->AdvComboBoxPoleNazwisko, QStringLiteral("Nazwisko"));
    Wybierz(okno->AdvComboBoxPolePESEL, QStringLiteral("PESEL"));
    Wybierz(okno->AdvComboBoxOdzial, QStringLiteral("NFZ"));
    // The choice takes the part after the space: "Anna Maria" gives "Maria" in the preview and in
    // the stored row.
    okno->ComboBoxImie->setCurrentIndex(2);  // "Po spacji"

    k.pokazane.clear();
    // Ends the preview after the first record, so exactly one text is expected.
    podgladyDalej = false;
    okno->Button1->click();
    ASSERT_EQ(podglady.size(), 1);
    // No birth date column is bound. The date comes from the PESEL: 80010112340 starts with 80,
    // 01, 01, which gives 01-01-1980.
    EXPECT_EQ(podglady[0], QStringLiteral("Imię: Maria\nNazwisko: Nowak\nPESEL: 80010112340\nData urodzenia: 01-01-1980\n"
                                          "Kod: \nMiejscowość: \nUlica: \nNumer domu: \nNumer mieszkania: \nTelefon: \n"
                                          "Oddział NFZ: 07 Mazowiecki\nUwagi: \n\nKliknij OK aby zobaczyć następny rekord."));
    EXPECT_TRUE(k.pokazane.isEmpty());
    // The preview runs the same bindings but must not write.
    EXPECT_EQ(S(QStringLiteral("select count(*) from kartoteka")).toInt(), 0);

    okno->ButtonZapisz->click();
    // The patient import ends at the first row that cannot be stored, unlike the visit import.
    // Anna and Ewa make 2 records, Anna is the 1 inserted, and Ola's row is not reached.
    EXPECT_EQ(k.pokazane, QStringList({"Błąd w linii z numerem PESEL 90020212347",
                                       "Dane zostały wczytane:\n\nLiczba rekordów: 2\n\nWstawiono: 1\n\n"
                                       "Odrzucono [PESEL już jest w bazie]: 0"}));
    // Of "07 Mazowiecki" just the code 07 is stored, though the preview shows the full text.
    EXPECT_EQ(S(QStringLiteral("select imie||'|'||KodKasyChorych from kartoteka")).toString(), QStringLiteral("Maria|07"));

    // The preparation forgets the header: the bindings must be read again.
    okno->Przygotuj(*pacjenci, *wizyty, 1, QString());
    EXPECT_TRUE(okno->CSVFileName->text().isEmpty());
    // One entry remains, against five after the header was read, so old column numbers cannot be
    // applied to another file.
    EXPECT_EQ(okno->AdvComboBoxPolePESEL->count(), 1);
}

TEST_F(OknoImportu, PlikBezNazwyBrakPlikuIPusty)
{
    // The messages are compared as one list, so their order follows the clicks: no name, a missing
    // file, an empty file. Button2 on the missing file must add nothing between them.
    okno->ButtonZapisz->click();
    okno->CSVFileName->setText(katalog.filePath(QStringLiteral("brak.csv")));
    okno->ButtonZapisz->click();
    okno->Button2->click();  // nothing for a missing file
    wspolne::Zapisz(katalog.filePath(QStringLiteral("pusty.csv")), QByteArray());
    okno->AdvFileNameEditCSVWizyty->setText(katalog.filePath(QStringLiteral("pusty.csv")));
    okno->Button8->click();
    EXPECT_EQ(k.pokazane, QStringList({"Wskaż plik z danymi!",
                                       "Nie można otworzyć pliku: " + katalog.filePath(QStringLiteral("brak.csv")),
                                       "Plik jest pusty!"}));
}

TEST_F(OknoImportu, PlikPonad200MBIKolejkaOdrzuconeZPowodem)
{
    // A sparse file: its size is what counts, no disk is used. A FIFO would hang the program on its read.
    const QString duzy = katalog.filePath(QStringLiteral("duzy.csv"));
    {
        // The inner block closes the file before the window opens it.
        QFile f(duzy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte above the limit, the smallest size that has to be refused.
        ASSERT_TRUE(f.resize(mir::kNajwiekszyPlikCaly + 1));
    }
    const QString fifo = katalog.filePath(QStringLiteral("kolejka.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    okno->CSVFileName->setText(duzy);
    okno->ButtonZapisz->click();
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Nie można odczytać pliku\n[") + duzy +
                                      QStringLiteral("]\nPlik jest zbyt duży (ponad 200 MB).")});
    QByteArray dane;
    QString blad;
    // The reader is called directly here, with a path that exists but is no regular file. It must
    // be turned down before any read, which would wait for a writer that never comes.
    EXPECT_FALSE(mir::CzytajPlikCaly(fifo, dane, &blad));
    EXPECT_TRUE(blad.endsWith(QStringLiteral("To nie jest zwykły plik."))) << blad.toStdString();
    // Exactly the limit is still read.
    {
        QFile f(duzy);
        // Cutting off the one extra byte puts the file exactly on the limit, so the comparison
        // must be "greater than", not "greater or equal".
        ASSERT_TRUE(f.resize(mir::kNajwiekszyPlikCaly));
    }
    EXPECT_TRUE(mir::CzytajPlikCaly(duzy, dane, &blad)) << blad.toStdString();
    EXPECT_EQ(dane.size(), mir::kNajwiekszyPlikCaly);
}

TEST_F(OknoImportu, WizytyPodgladImportIUsuwanie)
{
    Pacjent({{"PESEL", "80010112340"}, {"NAZWISKO", "Nowak"}});
    // Obcy is a well-formed visit of a PESEL that no patient has; it should be counted and
    // rejected, not skipped.
    const QString plik = PlikCSV(QStringLiteral("w.csv"),
                                 {{"Nazwa", "Data", "PESEL", "Opis"},
                                  {"Porada", "17.05.2023", "80010112340", "a\nb"},
                                  {"Obcy", "2023-05-17", "90020212347", ""}},
                                 ',');
    okno->AdvFileNameEditCSVWizyty->setText(plik);
    // The separator has to be chosen before the header is read, since reading cuts the header into
    // the names offered in the binding lists. This file uses commas.
    okno->AdvComboBoxSepWizyty->setCurrentIndex(1);
    okno->Button8->click();
    Wybierz(okno->AdvComboBoxWizytaNazwa, QStringLiteral("Nazwa"));
    Wybierz(okno->AdvComboBoxWizytaData, QStringLiteral("Data"));
    Wybierz(okno->AdvComboBoxWizytaPESEL, QStringLiteral("PESEL"));
    Wybierz(okno->AdvComboBoxWizytaOpis, QStringLiteral("Opis"));
    podgladyDalej = false;
    okno->Button11->click();
    ASSERT_EQ(podglady.size(), 1);
    // The preview writes the date as 17-05-2023 whatever form the file uses, and keeps \n in the
    // description. The stored text further down has \r\n.
    EXPECT_EQ(podglady[0], QStringLiteral("Nazwa: Porada\nData: 17-05-2023\nICD-10: \nPESEL: 80010112340\nRozpoznanie: \n"
                                          "Recepta: \nZalecenia: \nOpis: a\nb\n\nKliknij OK aby zobaczyć następny rekord."));
    k.pokazane.clear();
    okno->Button9->click();
    // Both records count: Porada is inserted, Obcy is rejected. The sum of inserted and rejected
    // gives the 2 records.
    EXPECT_EQ(k.pokazane, QStringList({"Dane zostały wczytane:\n\nLiczba rekordów: 2\n\nWstawiono: 1\n\n"
                                       "Odrzucono [brak pacjenta PESEL w bazie]: 1"}));
    EXPECT_EQ(S(QStringLiteral("select opis from wizyty where idstanowisko=-99")).toString(), QStringLiteral("a\r\nb"));

    k.pokazane.clear();
    // With the trigger in place the first click fails; after it is dropped the second one
    // succeeds. Both outcomes need their own message, so a failure is not shown as done.
    E(QStringLiteral("create trigger nie_usuwaj before delete on wizyty begin select raise(abort, 'x'); end"));
    okno->Button12->click();
    E(QStringLiteral("drop trigger nie_usuwaj"));
    okno->Button12->click();
    // The question is asked again before each attempt, hence two identical entries for two clicks.
    EXPECT_EQ(k.pytania, QStringList(2, QStringLiteral("Uwaga|Czy chcesz usunąć wszystkie zaimportowane wcześniej wizyty?")));
    EXPECT_EQ(k.pokazane,
              QStringList({"Nie udało się usunąć zaimportowanych wizyt.", "Wizyty zostały usunięte!"}));
    EXPECT_EQ(S(QStringLiteral("select count(*) from wizyty")).toInt(), 0);
}

TEST_F(OknoImportu, WizytyWTrybieDrugimBezPrzygotowania)
{
    // The office window opens the window in mode 2 without giving it any query.
    TFormImportCSV swieze;
    // A separate window, since the fixture's own one has already been through Przygotuj. Just the
    // message recorder and the mode are set.
    swieze.Komunikaty = &k;
    swieze.Tryb = 2;
    swieze.FormActivate();
    Pacjent({{"PESEL", "80010112340"}, {"NAZWISKO", "Nowak"}});
    const QString plik = katalog.filePath(QStringLiteral("w.csv"));
    // The file has neither a name nor a description column. Date and PESEL are enough for a visit,
    // and the separator is left as the window has it by default.
    wspolne::Zapisz(plik, "Data;PESEL\r\n2023-05-17;80010112340\r\n");
    swieze.AdvFileNameEditCSVWizyty->setText(plik);
    swieze.Button8->click();
    Wybierz(swieze.AdvComboBoxWizytaData, QStringLiteral("Data"));
    Wybierz(swieze.AdvComboBoxWizytaPESEL, QStringLiteral("PESEL"));
    swieze.Button9->click();
    EXPECT_EQ(k.pokazane.last(), QStringLiteral("Dane zostały wczytane:\n\nLiczba rekordów: 1\n\nWstawiono: 1\n\n"
                                                "Odrzucono [brak pacjenta PESEL w bazie]: 0"));
    EXPECT_EQ(S(QStringLiteral("select count(*) from wizyty where idstanowisko=-99")).toInt(), 1);
}

TEST_F(OknoImportu, PlikiPDFPrzenoszoneAZajetaNazwaZostajeNaLiscie)
{
    const QString skany = katalog.filePath(QStringLiteral("skany"));
    okno->FolderDanych = katalog.filePath(QStringLiteral("dane"));
    QDir().mkpath(okno->FolderDanych);
    wspolne::Zapisz(skany + QStringLiteral("/Nowak_Anna_01.02.1980.pdf"), "%PDF a");
    wspolne::Zapisz(skany + QStringLiteral("/Lis_Ewa.pdf"), "%PDF b");
    // Occupies the name in the target folder beforehand, so the move of Lis_Ewa.pdf must fail
    // after its import has succeeded.
    wspolne::Zapisz(skany + QStringLiteral("/PDF_IMPORTED_FILES/Lis_Ewa.pdf"), "stary");
    // Replaces the file dialog. The function captures skany by reference, so it may be called just
    // while this test body runs.
    okno->WyborPlikowPDF = [&] {
        return QStringList({skany + QStringLiteral("/Nowak_Anna_01.02.1980.pdf"), skany + QStringLiteral("/Lis_Ewa.pdf")});
    };
    okno->Tryb = 2;
    okno->IdStanowiska = 5;
    okno->Button3->click();
    ASSERT_EQ(okno->ListViewPliki->topLevelItemCount(), 2);
    // Column 0 of the list holds the file name and column 1 its folder with the closing slash;
    // joined, they give the full path.
    EXPECT_EQ(okno->ListViewPliki->topLevelItem(0)->text(1), skany + QLatin1Char('/'));
    okno->AdvEditNazwa->setText(QStringLiteral("Badanie"));
    okno->Button7->click();
    EXPECT_EQ(k.pokazane, QStringList({"Plik został obsłużony ale nie można go przenieść do folderu "
                                       "[PDF_IMPORTED_FILES]. Przenieś plik ręcznie i usuń go z listy. Lis_Ewa.pdf"}));
    // A moved file leaves the list and an unmoved one stays, so the user sees which file still
    // needs attention.
    ASSERT_EQ(okno->ListViewPliki->topLevelItemCount(), 1);
    EXPECT_EQ(okno->ListViewPliki->topLevelItem(0)->text(0), QStringLiteral("Lis_Ewa.pdf"));
    EXPECT_EQ(wspolne::Czytaj(skany + QStringLiteral("/PDF_IMPORTED_FILES/Nowak_Anna_01.02.1980.pdf")), "%PDF a");
    // The older file keeps its content and the new scan stays in its place: a failed move loses
    // neither.
    EXPECT_EQ(wspolne::Czytaj(skany + QStringLiteral("/PDF_IMPORTED_FILES/Lis_Ewa.pdf")), "stary");
    EXPECT_EQ(wspolne::Czytaj(skany + QStringLiteral("/Lis_Ewa.pdf")), "%PDF b");
    // Ordered by idkarty, the patients show that files are handled in list order. Both are there,
    // including the one whose file was not moved.
    EXPECT_EQ(S(QStringLiteral("select group_concat(Nazwisko, ',') from (select Nazwisko from kartoteka order by idkarty)"))
                  .toString(),
              QStringLiteral("Nowak,Lis"));
    EXPECT_EQ(S(QStringLiteral("select count(*) from wizyty where idstanowisko=5 and NazwaWizyty='Badanie'")).toInt(), 2);

    // Button6 takes away the selected row, the manual step that the message asks for. Running the
    // import with that row still listed would handle the same file again.
    okno->ListViewPliki->topLevelItem(0)->setSelected(true);
    okno->Button6->click();
    EXPECT_EQ(okno->ListViewPliki->topLevelItemCount(), 0);
}

TEST_F(OknoImportu, BrakujacaKolumnaKonczyPolecenieWyjatkiem)
{
    const QString plik = katalog.filePath(QStringLiteral("k.csv"));
    // Row two has a single field, while PESEL is bound to column 2, so reading it asks for a field
    // that is not there.
    wspolne::Zapisz(plik, "a;b;PESEL\r\nAnna;Nowak;80010112340\r\nEwa\r\n");
    okno->CSVFileName->setText(plik);
    okno->Button2->click();
    Wybierz(okno->AdvComboBoxPolePESEL, QStringLiteral("PESEL"));
    // Called directly instead of through a click, because Qt does not support exceptions passing
    // through its signal and slot calls.
    EXPECT_THROW(okno->ImportujDane(okno->ButtonZapisz), mir::import::BrakPolaWiersza);
    // Anna's row was written before the exception and stays; there is no rollback of the whole
    // file.
    EXPECT_EQ(S(QStringLiteral("select count(*) from kartoteka")).toInt(), 1);
}

}  // namespace
