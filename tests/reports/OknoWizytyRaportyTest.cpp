// The visit window's "Drukuj" on an examination procedure, over the program's own print services: the real
// document form builds the report of the procedure's form kind and the preview shows it, read back from the
// PDF it is written to.
#include "visits/OknoWizytyBaza.h"
#include "reports/RaportyTestPomoc.h"

#include "common/ModalneOkno.h"
#include "common/PodgladDoPdf.h"
#include "data/util/Pliki.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/ui/TfrmPreview.h"
#include "print/ui/UslugiWydrukowImpl.h"
#include "reports/RaportyBadan.h"

#include <QtTest/QTest>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The document form, the folder settings, the service registry and the report registrations are
// reached through free functions and are not owned by the fixture, so whatever SetUp changes in
// them TearDown has to undo. With the program's own print service in the registry, a click on the
// window's button runs the whole way from the procedure row to the preview.
class DrukProcedury : public wspolne::OknoWizytyBaza {
protected:
    DrukProcedury() : OknoWizytyBaza(QByteArrayLiteral("klucz raportow")) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        DodajGabinetLekarza(1, QStringLiteral("Gabinet 1"));
        E("update kartoteka set pesel = '80030412346', dataurodzenia = '1980-03-04' where IDKARTY = 1");
        // The patient query has to be read again after the update above, otherwise it could still
        // hold the old birth date, and the report is expected to print 1980-03-04.
        dm.ADOQPacjenci.Close();
        dm.ADOQPacjenci.Open();
        E("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko, ZMStatus)"
          " values (1, '2026-06-05 00:00:00', 'Porada', 1, 0)");
        // The highest id is that of the visit inserted just above, since nothing else writes to
        // this test's database in between.
        wizyta = W("select max(IDWIZYTY) from wizyty").toInt();
        UtworzOkno();

        // A copy taken before both folders are pointed into the test's own directory; TearDown
        // assigns it back whole.
        stareFoldery = mir::Foldery();
        mir::Foldery().FolderDanych = m_katalog.path() + QLatin1Char('/');
        mir::Foldery().FolderKonfiguracji = m_katalog.path() + QLatin1Char('/');
        mir::druk::ZarejestrujCzcionki();
        // From here on the registry and the form hold plain pointers to members of this object,
        // and the lambda captures it too. gtest makes a new fixture object for each test, so these
        // links must be cut in TearDown or the next user would follow a dangling pointer.
        RejestrUslug().wydruki = &drukowanie;
        podglad.plik = m_katalog.filePath(QStringLiteral("podglad.pdf"));
        ::FormCreateWydruk().ZrodloPodgladu = [this]() -> mir::druk::OknoPodgladu* { return &podglad; };
        ::FormCreateWydruk().Komunikaty = &komunikaty;
        mir::raporty::ZarejestrujRaporty();
    }
    void TearDown() override
    {
        mir::raporty::WyrejestrujRaporty();
        ::FormCreateWydruk().ZrodloPodgladu = nullptr;
        ::FormCreateWydruk().Komunikaty = nullptr;
        RejestrUslug().wydruki = &uslugi.wydruki;
        mir::Foldery() = stareFoldery;
        OknoWizytyBaza::TearDown();
    }

    /// "Drukuj" on a new procedure of form kind `rodzaj` holding `opis`, the examination dated 5 June 2026.
    void Drukuj(int rodzaj, const QString& opis)
    {
        // typ_proc takes the form kind, which decides the report that gets built, and opis_proc
        // the stored form text that fills it.
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury, nazwa_proc,"
                         " opis_proc, cena_proc, cena_proc_gr) values (1, ?, ?, '', 'Badanie', ?, 0, 0)"),
          {wizyta, rodzaj, opis});
        const int id = W(QStringLiteral("select max(id_procedury) from procedury")).toInt();
        // A failing ASSERT inside a helper returns from that helper alone; the wrapper makes this
        // method stop as well, and callers wrap Drukuj for the same reason.
        ASSERT_NO_FATAL_FAILURE(UstawKursory(wizyta));
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = false;
        okno->StanowiskoRejestracji = false;
        okno->Przygotuj(1, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
        okno->WczytajListy(1);
        okno->DateTimePicker1->setDate(QDate(2026, 6, 5));
        ASSERT_NO_FATAL_FAILURE(ZaznaczProcedure(id));
        ASSERT_TRUE(okno->ButtonDrukuj->isEnabled());
        // The messages, the counter and the PDF survive from one call to the next within a test.
        // Clearing them right before the click ties the later checks to this print: with the old
        // file gone, a print that writes nothing cannot pass on the previous case's pages.
        komunikaty.pokazane.clear();
        podglad.pokazan = 0;
        QFile::remove(podglad.plik);
        okno->ButtonDrukuj->click();
        E(QStringLiteral("delete from procedury where id_procedury = ?"), {id});
    }

    UslugiWydrukowImpl drukowanie;
    wspolne::PodgladDoPdf podglad;
    mir::FolderyProgramu stareFoldery;
    int wizyta = -1;
};

TEST_F(DrukProcedury, RaportyBadanWedlugRodzajuFormularza)
{
    // Each entry of the stored text is a key line, a value line and a closing "#@#" line. In the
    // first case LKEFM = 1 selects the wording "metodą Simpsona" and LKEFV = 60 is the value; the
    // three pieces sit in separate table cells, yet the PDF is read back as one line, "EF(50-80%)
    // metodą Simpsona 60 %".
    const struct {
        int rodzaj;
        const char* opis;  // the stored form text
        const char* tytul;
        const char* wiersz;  // a row the record prints
    } przypadki[] = {
        {2, "LKEFM\r\n1\r\n#@#\r\nLKEFV\r\n60\r\n#@#\r\n", "Wynik badania echokardiograficznego",
         "EF(50-80%) metodą Simpsona 60 %"},
        {9, "TEE_PB\r\n1\r\n#@#\r\n", "Wynik badania echokardiograficzne TEE", "Przebieg badania z powikłaniami"},
        {6, "TN_NL_WPI\r\n1,2\r\n#@#\r\n", "Wynik badania USG tętnic nerkowych", "Współczynnik PI 1,2 (norma 0,7-1,4)."},
        {3, "TD_TK_P_TC\r\n2\r\n#@#\r\n", "Wynik badania USG tętnic dogłowowych", "test czynnościowy dodatni"},
        {4, "TKD_TPT_L\r\n4\r\n#@#\r\n", "Wynik badania USG tętnic kończyn dolnych", "- lewa brak przepływu"},
        {5, "ZKD_ZP_LZA\r\n2\r\n#@#\r\n", "Wynik badania USG żył kończyn dolnych", "wykazano cechy przebytej zakrzepicy"},
        {10, "BPOD_CU\r\ntyp 2\r\n#@#\r\n", "Badanie podmiotowe", "1. Cukrzyca: typ 2"},
        {11, "BPRZ_CT\r\n120/80\r\n#@#\r\n", "Badanie przedmiotowe", "3. Ciśnienie tętnicze: 120/80"},
        {8, "TP_TT\r\n1\r\n#@#\r\n",
         "Wynik badania testu pionizacyjnego, masażu tętnicy szyjnej i testu pochyleniowego",
         "Typ testu: Protokół westminsterski"},
        {7, "TO_W\r\nBez cech niedokrwienia.\r\n#@#\r\n",
         "Wynik echokardiograficznego testu obciążeniowego z zastosowaniem dobutaminy", "Bez cech niedokrwienia."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.rodzaj);
        ASSERT_NO_FATAL_FAILURE(Drukuj(p.rodzaj, QString::fromUtf8(p.opis)));
        EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
        EXPECT_EQ(podglad.pokazan, 1);
        EXPECT_EQ(::FormCreateWydruk().TytulDokumentu, QString::fromUtf8(p.tytul));
        EXPECT_EQ(::FormCreateWydruk().IdWizytyDokumentacji, wizyta);
        // The checks below look for whole lines, not fragments, so a row that is split or joined
        // to its neighbour in the PDF fails.
        const QStringList linie = raporty_test::LiniePdfBezLigatur(podglad.plik);
        const QString tekst = linie.join(QLatin1Char('\n'));
        for (const QString& w : {QStringLiteral("Data badania: 05-06-2026"), QString::fromUtf8(p.tytul),
                                 QStringLiteral("Nazwisko i imię: Nowak Anna"),
                                 QStringLiteral("Data urodzenia: 1980-03-04"), QString::fromUtf8(p.wiersz)})
            EXPECT_TRUE(linie.contains(w)) << w.toStdString() << "\n" << tekst.toStdString();
    }
}

// The echocardiography report in the program's own preview window, opened from the visit window's "Drukuj".
// MIR_ZRZUT_RAPORTU=<file.png> keeps a picture of that window for a person to look at (under Xvfb for real
// fonts).
TEST_F(DrukProcedury, EchokardiografiaWOkniePodgladu)
{
    TfrmPreview prawdziwy;
    ::FormCreateWydruk().ZrodloPodgladu = [&prawdziwy]() -> mir::druk::OknoPodgladu* { return &prawdziwy; };
    bool pokazany = false;
    // Has to be arranged before Drukuj, because the click does not return while the modal preview
    // is open. The lambda's parameter hides the fixture's member of the same name: inside it
    // `okno` is the modal window.
    wspolne::PoOtwarciuModalnego([&](QWidget* okno) {
        pokazany = okno == &prawdziwy;
        QTest::qWaitForWindowExposed(okno);
        prawdziwy.cmb->setEditText(QStringLiteral("Szerokość strony"));
        prawdziwy.UstawSkale();
        // Lets the event loop run so that the new scale is laid out and painted before the picture
        // is taken.
        QTest::qWait(200);
        const QByteArray plik = qgetenv("MIR_ZRZUT_RAPORTU");
        if (!plik.isEmpty())
            EXPECT_TRUE(okno->grab().save(QString::fromLocal8Bit(plik)));
    });
    ASSERT_NO_FATAL_FAILURE(Drukuj(2, QStringLiteral("Specjalnosc\r\nVivid E95\r\n#@#\r\nWSPK\r\n25\r\n#@#\r\n"
                                                     "LKEFM\r\n1\r\n#@#\r\nLKEFV\r\n60\r\n#@#\r\n"
                                                     "LKLV\r\n98\r\n#@#\r\nKOSE1\r\n1\r\n#@#\r\n"
                                                     "KOSC1\r\n2\r\n#@#\r\nKOKU1\r\n2\r\n#@#\r\n"
                                                     "ZMPFZ\r\n3,2\r\n#@#\r\nWNU\r\nBez istotnych zmian.\r\n#@#\r\n")));
    EXPECT_TRUE(pokazany);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
    EXPECT_EQ(::FormCreateWydruk().TytulDokumentu, QStringLiteral("Wynik badania echokardiograficznego"));
}

}  // namespace
