// The wizards' "Drukuj" reaches the reports through the program's own document form once the reports are
// registered: the preview's PDF read back by pdftotext, and "Zakończ" leaving the report's result lines.
#include "reports/RaportyBadan.h"
#include "reports/RaportyTestPomoc.h"

#include "common/FakeUslugi.h"
#include "common/PrawdziwaFormaWydruku.h"
#include "common/ZapisKomunikatow.h"
#include "forms/ui/KontrolkiPoNazwie.h"
#include "forms/ui/Psychiatranextunit.h"
#include "forms/ui/Psychiatraunit.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

namespace {

using raporty_test::WKolejnosci;

// Runs two wizard forms from filled-in fields to a printed PDF, then checks the PDF's text and the
// lines the wizard returns. The fixture registers the reports and builds a print form over the
// fake services. Each test fills controls by name, jumps straight to the step where ButtonDalej
// prints, reads the PDF and then presses ButtonKoniec. The print form and the wizard share one
// message recorder, so an empty list means neither of them reported anything.
class KreatoryDrukuja : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body but not TearDown, which then finds wydruki
        // still null; reset() accepts that.
        ASSERT_TRUE(katalog.isValid());
        wydruki = std::make_unique<wspolne::PrawdziwaFormaWydruku>(uslugi.wydruki,
                                                                   katalog.filePath(QStringLiteral("podglad.pdf")));
        wydruki->forma.Komunikaty = &komunikaty;
        mir::raporty::ZarejestrujRaporty();
    }
    void TearDown() override
    {
        // The registration lives outside the fixture object, so it has to be undone here or it
        // would outlast the test.
        mir::raporty::WyrejestrujRaporty();
        wydruki.reset();
    }
    // A template because the two wizard classes need only share these member names. The birth date
    // is year first and the examination date day first; the first-visit test expects both printed
    // exactly as given here.
    template <typename K>
    void Przygotuj(K& k)
    {
        k.Komunikaty = &komunikaty;
        k.PacjentNazwa = QStringLiteral("Kowalska Anna");
        k.PacjentDataUrodzenia = QStringLiteral("1980-02-01");
        k.DataBadania = QStringLiteral("14-12-2026");
    }
    void Wpisz(QWidget* okno, std::initializer_list<std::pair<const char*, const char*>> pola)
    {
        // Control names are plain ASCII, while the texts hold Polish letters and need UTF-8. The
        // first pair that cannot be set ends the filling, and its name goes into the failure
        // message.
        for (const auto& [nazwa, tekst] : pola)
            ASSERT_TRUE(mir::UstawTekstKontrolki(okno, QString::fromLatin1(nazwa), QString::fromUtf8(tekst))) << nazwa;
    }

    QTemporaryDir katalog;
    FakeUslugi uslugi;
    wspolne::ZapisKomunikatow komunikaty;
    std::unique_ptr<wspolne::PrawdziwaFormaWydruku> wydruki;
};

TEST_F(KreatoryDrukuja, PierwszaWizyta)
{
    TFormPsychiatra k;
    Przygotuj(k);
    k.PrzygotujFormularz();
    Wpisz(&k, {{"MemoPrzyczyna", "Bezsenność od miesiąca"},
               {"MemoDiagonaza", "F32.1 Epizod depresyjny umiarkowany"},
               {"MemoLeczenie", "Sertralina 50 mg"},
               {"AdvEditTerminNastepnejWizyty", "za 4 tygodnie"}});
    ASSERT_TRUE(mir::UstawZaznaczenieKontrolki(&k, QStringLiteral("RadioButtonAlkoholNie"), true));
    // Going directly to the last step makes the next click on ButtonDalej print.
    k.PokazKrok(TFormPsychiatra::kLiczbaKrokow - 1);
    k.ButtonDalej->click();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
    EXPECT_EQ(wydruki->podglad.pokazan, 1);
    // "Nie" is listed twice: first as the answer to question 7, chosen above by radio button, then
    // under question 16, which the test leaves untouched.
    WKolejnosci(wspolne::LiniePdf(wydruki->podglad.plik),
                {QStringLiteral("Data badania: 14-12-2026"), QStringLiteral("Nazwisko i imię: Kowalska Anna"),
                 QStringLiteral("Data urodzenia: 1980-02-01"), QStringLiteral("1. Przyczyna wizyty"),
                 QStringLiteral("Bezsenność od miesiąca"), QStringLiteral("7. Czy Pacjent pije alkohol"),
                 QStringLiteral("Nie"), QStringLiteral("12. Diagnoza wg ICD 10"),
                 QStringLiteral("F32.1 Epizod depresyjny umiarkowany"),
                 QStringLiteral("16. Czy Pacjent zgłasza myśli samobójcze"), QStringLiteral("Nie")});

    k.ButtonKoniec->click();
    EXPECT_EQ(k.result(), QDialog::Accepted);
    // The whole list is compared, so an extra line fails too. The alcohol answer is expected in
    // the PDF but not here.
    EXPECT_EQ(k.WynikOpisu, (QStringList{QStringLiteral("Przyczyna wizyty: Bezsenność od miesiąca"),
                                         QStringLiteral("Diagnoza ICD 10: F32.1 Epizod depresyjny umiarkowany"),
                                         QStringLiteral("Leczenie: Sertralina 50 mg"),
                                         QStringLiteral("Termin kolejnej wizyty: za 4 tygodnie")}));
}

TEST_F(KreatoryDrukuja, KolejnaIPsychologiczna)
{
    const struct {
        int tryb;
        // The page from which ButtonDalej prints; it differs between the modes.
        int strona;
        QStringList pdf;
        QString pierwszaLinia;
    } przypadki[] = {
        {1, TFormPsychiatraNext::kPod,
         {QStringLiteral("1. Ogólne samopoczucie Pacjenta"), QStringLiteral("lepsze"),
          QStringLiteral("8. Czy Pacjent zgłasza myśli samobójcze")},
         QStringLiteral("Samopoczucie: lepsze")},
        {2, TFormPsychiatraNext::kPsychologiaDzialania,
         {QStringLiteral("1. Powód wizyty"), QStringLiteral("lęk przed egzaminem"),
          QStringLiteral("5. Czy zawarto kontrakt"), QStringLiteral("Kiedy będzie zawarty kontrakt: na drugiej wizycie")},
         QStringLiteral("Powód wizyty: lęk przed egzaminem")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        TFormPsychiatraNext k;
        Przygotuj(k);
        k.PrzygotujFormularz(p.tryb);
        // Both modes get the fields of both, so the mode alone must pick what is used: in mode 2
        // the first result line is the visit's reason, although MemoSamopoczucie also holds text.
        Wpisz(&k, {{"MemoSamopoczucie", "lepsze"},
                   {"MemoDiagonaza", "F32.1"},
                   {"MemoLeczenie", "bez zmian"},
                   {"AdvEditTerminNastepnejWizyty", "za 4 tygodnie"},
                   {"MemoPsychPowod", "lęk przed egzaminem"},
                   {"AdvEditPsychoTermin", "19-12-2026"},
                   {"AdvEditPsychoKiedyZostanieZawartyKontrakt", "na drugiej wizycie"}});
        // With "no contract" chosen, mode 2 expects the planned time, "na drugiej wizycie", in the
        // print.
        ASSERT_TRUE(mir::UstawZaznaczenieKontrolki(&k, QStringLiteral("RadioButtonPsychoKontraktNie"), true));
        k.PokazKrok(p.strona);
        // The preview outlives each pass, so without this reset the second pass would count 2.
        wydruki->podglad.pokazan = 0;
        k.ButtonDalej->click();
        EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
        EXPECT_EQ(wydruki->podglad.pokazan, 1);
        WKolejnosci(wspolne::LiniePdf(wydruki->podglad.plik), p.pdf);
        k.ButtonKoniec->click();
        // Must be fatal, since first() may not be called on an empty list.
        ASSERT_FALSE(k.WynikOpisu.isEmpty());
        EXPECT_EQ(k.WynikOpisu.first(), p.pierwszaLinia);
    }
}

}  // namespace
