// The office window's two uses of the visit-reports dialog with the program's own services: "Wydruk
// zleconych badań ..." reports the window's station, and "Karta pacjenta" prints the period chosen in the
// dialog. The preview writes what it receives to PDF, read back by pdftotext.
#include "patients/pesel/BazaPesel.h"

#include "common/ModalneOkno.h"
#include "common/PodgladDoPdf.h"
#include "data/util/Pliki.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/ui/UslugiWydrukowImpl.h"
#include "stats/ui/TFormRaportZestawienie.h"
#include "stats/ui/UslugiStatystykImpl.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>

namespace {

// Runs the office window together with the program's own print and statistics services, which
// SetUp puts into RejestrUslug, while the preview is replaced by podglad, which writes a PDF. A
// test adds visits, queues what to do in the dialog, starts the command from the office window and
// then reads the PDF text. The queueing comes first because the command does not return while the
// dialog is open. TearDown clears the shared pointers before the objects behind them are
// destroyed.
class OknoWizytIRaport : public pesel_test::OknoPesel {
protected:
    void SetUp() override
    {
        OknoPesel::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Ust.PokazDaneWNaglowku = false;
        // Saved before the folders are changed, since they are program-wide and TearDown has to
        // put them back.
        stareFoldery = mir::Foldery();
        mir::Foldery().FolderDanych = FolderDanych;
        // The configuration folder is moved into the test's own directory, so files written there
        // do not mix with those of another run.
        mir::Foldery().FolderKonfiguracji = katalog.path() + QStringLiteral("/konf/");
        QDir().mkpath(mir::Foldery().FolderKonfiguracji);
        MirStanowisko st;
        st.IDST = 2;
        st.NAZWA = QStringLiteral("Gabinet 2");
        ListaWszystkichStanowisk.Dodaj(st);
        mir::druk::ZarejestrujCzcionki();
        drukowanie = std::make_unique<UslugiWydrukowImpl>();
        // The registry gets a bare pointer and drukowanie stays the owner, so the entry has to be
        // cleared before the service is released.
        RejestrUslug().wydruki = drukowanie.get();
        RejestrUslug().statystyki = &statystyki;
        podglad.plik = katalog.filePath(QStringLiteral("wydruk.pdf"));
        ::FormCreateWydruk().ZrodloPodgladu = [this]() -> mir::druk::OknoPodgladu* { return &podglad; };
        ::FormCreateWydruk().ZrodloNaglowka = [] { return Okno<TFormUstawienia>().MemoNaglowek->toPlainText(); };
        Okno<TFormRaportZestawienie>().Komunikaty = &komunikaty;
    }
    void TearDown() override
    {
        ::FormCreateWydruk().ZrodloPodgladu = nullptr;
        ::FormCreateWydruk().ZrodloNaglowka = nullptr;
        RejestrUslug().wydruki = nullptr;
        RejestrUslug().statystyki = nullptr;
        okno.reset();
        // The windows are destroyed while the print service still exists; it is released on the
        // next line.
        Okna::ZniszczWszystkie();
        drukowanie.reset();
        dm->ADOQuery.Close();
        mir::Foldery() = stareFoldery;
        OknoPesel::TearDown();
    }
    void Wizyta(int pacjent, const char* data, int stanowisko, const QVariant& numer, const char* nazwa)
    {
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, numer_badania, NazwaWizyty) "
                         "values (?,?,?,?,?)"),
          {pacjent, QString::fromLatin1(data), stanowisko, numer, QString::fromUtf8(nazwa)});
    }
    QString Pdf() { return wspolne::LiniePdf(podglad.plik).join(QLatin1Char('\n')); }

    std::unique_ptr<UslugiWydrukowImpl> drukowanie;
    UslugiStatystykImpl statystyki;
    wspolne::PodgladDoPdf podglad;
    mir::FolderyProgramu stareFoldery;
};

TEST_F(OknoWizytIRaport, ZleconeBadaniaStanowiskaOkna)
{
    const int p = Osoba(QStringLiteral("Kowalska"), QStringLiteral("Anna"), QStringLiteral("90010112345"));
    // The two visits differ in station, day and examination number. The office window works at
    // station 1, so number 41 is expected and the visit of 4 June is not.
    Wizyta(p, "2026-06-03 10:00:00", 1, 41, "Wizyta pierwsza");
    Wizyta(p, "2026-06-04 10:00:00", 2, 42, "Wizyta druga");
    bool zamkniete = false;
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        auto* dialog = qobject_cast<TFormRaportZestawienie*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Wydruk zleconych badań"));
        // With both dates unticked the period excludes nothing, so a missing visit can be
        // explained by the station alone.
        dialog->CheckBoxDataPoczatkowa->setChecked(false);
        dialog->CheckBoxDataKoncowa->setChecked(false);
        QTest::mouseClick(dialog->Button2, Qt::LeftButton);
        // The report leaves the dialog open.
        zamkniete = !dialog->isVisible();
        // In this mode printing does not end the dialog; without this click trigger() would never
        // return.
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    Pozycja("Wydrukzleconychbada1")->trigger();
    EXPECT_FALSE(zamkniete);
    EXPECT_EQ(podglad.pokazan, 1);
    const QString tekst = Pdf();
    // The row holds the ordinal 1, the examination number 41, the name, the PESEL and the day,
    // with 2026-06-03 printed as 03-06-2026.
    EXPECT_TRUE(tekst.contains(QStringLiteral("1 41 Kowalska Anna 90010112345 03-06-2026"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("04-06-2026"))) << tekst.toStdString();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
}

TEST_F(OknoWizytIRaport, KartaPacjentaZOkresemZOkna)
{
    const int p = Osoba(QStringLiteral("Nowak"), QStringLiteral("Ewa"), QStringLiteral("86010112340"));
    // One visit before the period, one inside and one after, so both bounds are tested by what is
    // missing from the printout.
    Wizyta(p, "2026-01-05 10:00:00", 1, QVariant(), "Styczniowa");
    // On the last day of the period, later in the day than its midnight.
    Wizyta(p, "2026-02-10 16:00:00", 1, QVariant(), "Lutowa");
    Wizyta(p, "2026-03-10 10:00:00", 1, QVariant(), "Marcowa");
    Wybierz(p);
    wspolne::PoOtwarciuModalnego([](QWidget* w) {
        auto* dialog = qobject_cast<TFormRaportZestawienie*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Wydruk karty pacjenta"));
        dialog->CheckBoxDataPoczatkowa->setChecked(true);
        dialog->CheckBoxDataKoncowa->setChecked(true);
        dialog->DateTimePicker1->setDate(QDate(2026, 2, 1));
        // The end date counts as a whole day: the visit of 10 February at 16:00 has to be printed.
        dialog->DateTimePicker2->setDate(QDate(2026, 2, 10));
        // No second click is needed here, because the patient-card mode closes the dialog itself
        // and DrukujKarte goes on to print.
        QTest::mouseClick(dialog->Button2, Qt::LeftButton);
    });
    okno->DrukujKarte();
    EXPECT_EQ(podglad.pokazan, 1);
    const QString tekst = Pdf();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Lutowa"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Styczniowa"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Marcowa"))) << tekst.toStdString();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
}

}  // namespace
