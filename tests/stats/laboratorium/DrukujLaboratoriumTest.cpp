// The two laboratory "Drukuj" buttons reach the printouts: the visit window's laboratory tab over a database
// made from the program's template, and the results table window, each with the program's own document form
// and the statistics registered; the previews' PDFs read back by pdftotext.
#include "stats/RejestracjaStatystyk.h"

#include "reports/RaportyTestPomoc.h"

#include "common/PrawdziwaFormaWydruku.h"
#include "forms/ui/Unitzestawienebadanlab.h"
#include "visits/GrupaBadan.h"
#include "visits/OknoWizytyBaza.h"

#include <QtCore/QDate>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

using raporty_test::WKolejnosci;

// Follows a press of each laboratory print button through to the text of the PDF. SetUp prepares
// the database, the patient and visit 11, creates the visit window and registers the statistics.
// Each test fills its window, puts a PrawdziwaFormaWydruku in place for the printouts, clicks the
// button and compares the PDF lines in order. The printing form has to be in place before the
// click, and the recorded messages are cleared just before it so that the check for none covers
// printing alone.
class DrukujLaboratorium : public wspolne::OknoWizytyBaza {
protected:
    DrukujLaboratorium() : OknoWizytyBaza(QByteArrayLiteral("klucz wydruku badań")) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        DodajGabinetLekarza(1, QStringLiteral("Gabinet 1"));
        E("update kartoteka set PESEL = '86010112340' where IDKARTY = 1");
        dm.ADOQPacjenci.Close();
        // Closing and opening runs the patient query again, so that it sees the PESEL just
        // written.
        dm.ADOQPacjenci.Open();
        E("insert into wizyty (IDWIZYTY, IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko)"
          " values (11, 1, '2026-03-11 00:00:00', 'Porada', 1)");
        komunikaty.odpowiedz = true;
        UtworzOkno();
        mir::statystyki::ZarejestrujStatystyki();
    }
    void TearDown() override
    {
        // Registration was the last step of SetUp and is undone first. GoogleTest calls TearDown
        // after a failed SetUp too, so this line can be reached without it.
        mir::statystyki::WyrejestrujStatystyki();
        wspolne::OknoWizytyBaza::TearDown();
    }
};

TEST_F(DrukujLaboratorium, ZakladkaWizytyDrukujeGrupy)
{
    // Both groups belong to patient 1 and visit 11. The older one is inserted first, so the
    // printed order, newest first, cannot come from the order of insertion.
    E(QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, data, nazwa, typ, wartosc) values (1,11,?,?,3,?)"),
      {QStringLiteral("2026-03-05"), QStringLiteral("Morfologia"),
       TekstGrupyBadan({{QStringLiteral("Hemoglobina"), QStringLiteral("14,2"), QStringLiteral("g/dl")},
                        {QStringLiteral("Żelazo"), QStringLiteral("92"), QString()}})});
    E(QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, data, nazwa, typ, wartosc) values (1,11,?,?,3,?)"),
      {QStringLiteral("2026-03-09"), QStringLiteral("Próby wątrobowe"),
       TekstGrupyBadan({{QStringLiteral("ALAT"), QStringLiteral("28"), QStringLiteral("w normie")}})});
    ASSERT_NO_FATAL_FAILURE(UstawKursory(11));
    okno->IdStanowiska = 1;
    okno->IdRezerwacji = -1;
    okno->TylkoDoOdczytu = false;
    okno->Przygotuj(1, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
    okno->WczytajBadaniaLab(1, -1);
    // click() does nothing on a disabled button; checked here, that case fails at its cause and
    // not later as a missing PDF.
    ASSERT_TRUE(okno->ButtonDrukujBadaniaLab->isEnabled());

    wspolne::PrawdziwaFormaWydruku wydruki(uslugi.wydruki, m_katalog.filePath(QStringLiteral("grupy.pdf")));
    wydruki.forma.Komunikaty = &komunikaty;
    komunikaty.pokazane.clear();
    okno->ButtonDrukujBadaniaLab->click();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
    EXPECT_EQ(wydruki.podglad.pokazan, 1);
    EXPECT_EQ(wydruki.forma.TytulDokumentu, QStringLiteral("Zestawienie badań laboratoryjnych"));
    // The newest group first, as the tab lists them.
    WKolejnosci(wspolne::LiniePdf(wydruki.podglad.plik),
                {QStringLiteral("Zestawienie badań laboratoryjnych"), QStringLiteral("Dane pacjenta:"),
                 QStringLiteral("Nazwisko i imię: Nowak Anna"), QStringLiteral("PESEL: 86010112340"),
                 QStringLiteral("09-03-2026 r. [Próby wątrobowe]"), QStringLiteral("ALAT: 28 w normie"),
                 QStringLiteral("05-03-2026 r. [Morfologia]"), QStringLiteral("Hemoglobina: 14,2 g/dl"),
                 QStringLiteral("Żelazo: 92")});
}

TEST_F(DrukujLaboratorium, TabelaWynikowDrukuje)
{
    TFormZestawienieBadanLab tabela;
    tabela.ZrodloBadanDodatkowych = [] { return QString(); };
    tabela.ZrodloNaglowka = [] { return QStringList{QStringLiteral("Gabinet")}; };
    // The keys read as column_row: 1_0 and 2_0 are the dates heading the K=2 columns, 1_1 and 2_1
    // the haemoglobin values 13,9 and 14,2. 2_2 is a haematocrit of 41 for the second date; with
    // no 1_2 the first date's cell stays blank, so the PDF line shows one value.
    tabela.UstawZestawienie(QStringLiteral("K=2\r\n1_0=01-03-2026\r\n1_1=13,9\r\n2_0=09-03-2026\r\n2_1=14,2\r\n2_2=41"),
                            false);
    tabela.PacjentNazwa = QStringLiteral("Nowak Anna");
    tabela.PacjentDataUrodzenia = QStringLiteral("01-02-1980");

    wspolne::PrawdziwaFormaWydruku wydruki(uslugi.wydruki, m_katalog.filePath(QStringLiteral("tabela.pdf")));
    wydruki.forma.Komunikaty = &komunikaty;
    komunikaty.pokazane.clear();
    tabela.Button1->click();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
    EXPECT_EQ(wydruki.podglad.pokazan, 1);
    EXPECT_EQ(wydruki.forma.TytulDokumentu, QStringLiteral("Wyniki badań laboratoryjnych"));
    // The name and birth date expected here come from the fields set on the window, not from the
    // database.
    WKolejnosci(wspolne::LiniePdf(wydruki.podglad.plik),
                {QStringLiteral("Wyniki badań laboratoryjnych"), QStringLiteral("Nazwisko i imię: Nowak Anna"),
                 QStringLiteral("Data urodzenia: 01-02-1980"), QStringLiteral("01-03-2026 09-03-2026"),
                 QStringLiteral("Hemoglobina g% 13,9 14,2"), QStringLiteral("Hematokryt % 41")});
}

}  // namespace
