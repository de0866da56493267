// The prescription: its page set-up, and the form as poppler reads it back from our PDF (paper size, and
// where each text lands against the settings in millimetres), the job handed to the print system, and
// one page against a stored picture of it.
#include "../WydrukTestPomoc.h"

#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/ZapisPliku.h"
#include "print/EksportPDF.h"
#include "print/Recepta.h"
#include "print/WyjscieWydruku.h"
#include "print/ZadaniaDruku.h"
#include "shell/Globalne.h"
#include "shell/Podajniki.h"
#include "shell/Ustawienia.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A PDF point is 1/72 inch and an inch is 25.4 mm, so one millimetre is about 2.8346 points: 100
// mm gives 283.46 and 210 mm gives 595.28, the sheet expected below.
constexpr double kPtNaMm = 72.0 / 25.4;

using pomoc::Jest;
using pomoc::Slowo;
using pomoc::SlowaPdf;
using pomoc::Znajdz;

// A word's left edge is where its box starts, to the rounding of the layout; its top lies within the
// line's leading below the box's top.
#define EXPECT_W_MIEJSCU(slowa, tekst, xMm, yMm)                                                              \
    do {                                                                                                    \
        const Slowo* s_ = Znajdz(slowa, QStringLiteral(tekst));                                             \
        ASSERT_NE(s_, nullptr) << tekst;                                                                    \
        EXPECT_NEAR(s_->x, (xMm) * kPtNaMm, 0.8) << tekst;                                                  \
        EXPECT_GE(s_->y, (yMm) * kPtNaMm - 0.5) << tekst;                                                   \
        EXPECT_LE(s_->y, (yMm) * kPtNaMm + 3.5) << tekst;                                                   \
    } while (0)

// The page size pdfinfo reports, in points, to its hundredth.
bool ArkuszPdf(const QString& info, double szerokosc, double wysokosc)
{
    // The tolerance covers the rounding of the expected values: 100 mm is 283.4646 points, while
    // callers pass 283.46. Text without a page size line fails at hasMatch, before the empty
    // captures are converted.
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    return m.hasMatch() && std::abs(m.captured(1).toDouble() - szerokosc) < 0.01
           && std::abs(m.captured(2).toDouble() - wysokosc) < 0.01;
}

// Fixture holding a filled-in prescription and known printing state. A test changes what it is
// about first and calls Pdf() afterwards, because Pdf() runs the page set-up and later changes
// would miss that file. Several of the values set here are program-wide, so they are put back or
// cleared in TearDown.
class Recepta : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since everything below writes through forma.
        pomoc::FormaNaFolderach::SetUp();
        mir::StanDrukarki().Wyczysc();
        // The prescription paper of the settings, as the printout sets it before the page set-up.
        mir::StanDrukarki().RodzajPapieru = QStringLiteral("Custom");
        mir::StanDrukarki().PapierSzerokoscMm = 100;
        mir::StanDrukarki().PapierWysokoscMm = 210;
        // Kept so that TearDown can put back the value found here; one test switches the English
        // variant on.
        staraWersja = WersjaIrlandzka;
        WersjaIrlandzka = false;
        Ust.PelnaReceptaNIL = false;
        // A fixed day of issue, so that the printed text can be compared literally as 14-12-2026
        // on whatever day the test runs.
        forma->ZegarRecepty = [] { return QDate(2026, 12, 14); };
        // The two headers share no word the tests look for: "Gabinet" shows that the station's
        // header was used, "Naglowek" that the one from the settings was.
        forma->ZrodloNaglowkaRecepty = [] { return QStringLiteral("Naglowek Ustawien"); };
        forma->NaglowekRecepty = QStringLiteral("Gabinet Stanowiska");
        // The parts after the bars, SENIOR and DZ, are data that must not appear in the printed
        // patient box.
        forma->DanePacjentaRecepty = QStringLiteral("Jan Kowalski | SENIOR\nul. Polna 1 | DZ");
        forma->OddzialNFZRecepty = QStringLiteral("07");
        forma->KodUprawnienRecepty = QStringLiteral("IB");
        forma->OpcjeRecepty = true;
        forma->XDataRealizacji = false;
        // Differs from the day of issue, so a date found on the page tells which of the two fields
        // printed it.
        forma->DataRealizacji = QDateTime(QDate(2026, 12, 20), QTime(0, 0), Qt::UTC);
        forma->UkladRecepty = 1;
        // Above the three groups of the list below, so the default prescription fits on one page.
        forma->LiczbaLekowNaRecepcie = 5;
        // An empty string separates groups: each of the first two drugs is a name, its payment
        // level and a separator. The third group has its text between comment marks, which must
        // vanish from the print while the text itself stays.
        forma->ListaZalecenia = {QStringLiteral("Amoksycylina 500 mg"), QStringLiteral("Odpłatność: 50%"), QString(),
                                 QStringLiteral("Ibuprom 200 mg"), QStringLiteral("Odpłatność: 100%"), QString(),
                                 QStringLiteral("/*"), QStringLiteral("Witamina C"), QStringLiteral("*/")};
    }
    void TearDown() override
    {
        // Without this the English variant would leak into the tests that run later in the same
        // process.
        WersjaIrlandzka = staraWersja;
        mir::StanDrukarki().Wyczysc();
        pomoc::FormaNaFolderach::TearDown();
    }

    /// The prescription set up and saved as the preview's PDF.
    QString Pdf()
    {
        // The page set-up comes before the export, because the export reads the form as the set-up
        // left it.
        forma->PrzygotujStronyRecepty();
        const QString plik = dane.filePath(QStringLiteral("recepta.pdf"));
        // A test may call Pdf() twice. With the earlier file removed, a failed second export
        // cannot pass off the first result as its own.
        QFile::remove(plik);
        wspolne::ZapisKomunikatow k;
        EXPECT_EQ(ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), plik, false, &k), plik);
        return plik;
    }

    bool staraWersja = false;
};

}  // namespace

// Checks the grouping and page arithmetic on plain lists, with no form or PDF. Pages are the
// groups divided by the number per form, rounded up, and at least one: 7 groups at 3 give 3 pages,
// 3 at 3 give 1, and no groups still give 1.
TEST(UkladRecepty, PageSetUpTable)
{
    // Seven groups with six separators; there is none after the last, which matters for the
    // expected lines of group 7 below.
    const QStringList siedem = {"A", "", "B", "", "C", "", "D", "", "E", "", "F", "", "G"};
    struct Przypadek {
        const char* nazwa;
        QStringList linie;
        int naFormularz;
        int grupy, strony;
    };
    // A separator opens a new group only when another line follows it. So A, empty, empty, B makes
    // three groups, the middle one empty, while the empty line that ends A, empty, B, empty adds
    // nothing.
    const Przypadek przypadki[] = {
        {"7 groups at 3 a form", siedem, 3, 7, 3},
        {"no split", siedem, 99999, 7, 1},
        {"no grouping", siedem, -1, 7, 1},
        {"two empty lines make an empty group that counts", {"A", "", "", "B"}, 1, 3, 3},
        {"an empty last line starts none", {"A", "", "B", ""}, 1, 2, 2},
        {"a line of blanks separates", {"A", "  ", "B"}, 1, 2, 2},
        {"no lines", {}, 3, 0, 1},
        {"exactly full", {"A", "", "B", "", "C"}, 3, 3, 1},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The page count below is computed from the expected group count, not from this result, so
        // a grouping error does not also show up as a paging error.
        EXPECT_EQ(mir::druk::LiczbaGrupRecepty(p.linie), p.grupy);
        EXPECT_EQ(mir::druk::LiczbaStronRecepty(p.grupy, p.naFormularz), p.strony);
    }
    // Group numbers start at 1 and both ends are included. Each group brings the separator that
    // closes it, so 4 to 6 gives six lines, the last group gives one, and an empty group gives
    // just its separator.
    EXPECT_EQ(mir::druk::LinieGrupRecepty(siedem, 4, 6), (QStringList{"D", "", "E", "", "F", ""}));
    EXPECT_EQ(mir::druk::LinieGrupRecepty(siedem, 7, 9), (QStringList{"G"}));
    EXPECT_EQ(mir::druk::LinieGrupRecepty({"A", "", "", "B"}, 2, 2), (QStringList{""}));
}

TEST_F(Recepta, PagesOfTheFormHoldTheirGroups)
{
    // Drug i belongs on page (i + 2) / 3 in whole numbers: 1 to 3 on page 1, 4 to 6 on page 2, and
    // 7 alone on page 3.
    forma->ListaZalecenia = {"Lek1", "", "Lek2", "", "Lek3", "", "Lek4", "", "Lek5", "", "Lek6", "", "Lek7"};
    forma->LiczbaLekowNaRecepcie = 3;
    const QList<Slowo> slowa = SlowaPdf(Pdf());
    EXPECT_EQ(forma->Paginuj(), 3);
    // Each drug on its own form and on no other: a form must not repeat the previous form's last drug.
    for (int i = 1; i <= 7; ++i)
        for (int strona = 1; strona <= 3; ++strona)
            EXPECT_EQ(Znajdz(slowa, QStringLiteral("Lek%1").arg(i), strona) != nullptr, strona == (i + 2) / 3)
                << "Lek" << i << " on page " << strona;

    // Zero means no split. The set-up inside Pdf() replaces it in the form with 99999, so all
    // seven drugs land on page 1.
    forma->LiczbaLekowNaRecepcie = 0;
    const QList<Slowo> jedna = SlowaPdf(Pdf());
    EXPECT_EQ(forma->LiczbaLekowNaRecepcie, 99999) << "no split is stored back as its large number";
    EXPECT_NE(Znajdz(jedna, QStringLiteral("Lek7"), 1), nullptr);
    EXPECT_TRUE(forma->TrybRecepty);
    EXPECT_TRUE(forma->TytulDokumentu.isEmpty());
}

TEST_F(Recepta, PaperIsTheSettingsSizeAndTextsSitWhereTheSettingsSay)
{
    // With this setting on, the 100% level of the second drug is left out, while the 50% level of
    // the first still prints.
    Ust.gUkrywajPoziomOdplatnosci = true;
    const QString pdf = Pdf();
    // Needs the pdfinfo program on the machine; it reads the sheet size and page count from the
    // finished file, independently of our own code.
    const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {pdf}));
    EXPECT_TRUE(ArkuszPdf(info, 283.46, 595.28)) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();

    const QList<Slowo> s = SlowaPdf(pdf);
    // The two numbers are the left edge and top in millimetres. The macro turns them into points,
    // allowing 0.8 points either way across and from 0.5 above to 3.5 below down the page.
    EXPECT_W_MIEJSCU(s, "Jan", 10, 40);
    EXPECT_W_MIEJSCU(s, "07", 80, 45);
    EXPECT_W_MIEJSCU(s, "IB", 80, 55);
    EXPECT_W_MIEJSCU(s, "Amoksycylina", 10, 70);
    EXPECT_W_MIEJSCU(s, "14-12-2026", 10, 170);
    EXPECT_W_MIEJSCU(s, "20-12-2026", 10, 185);
    // The payment level on its drug's row in the payment column.
    const Slowo* poziom = Znajdz(s, QStringLiteral("50%"));
    const Slowo* lek = Znajdz(s, QStringLiteral("Amoksycylina"));
    ASSERT_TRUE(poziom && lek);
    EXPECT_NEAR(poziom->x, 80 * kPtNaMm, 0.8);
    EXPECT_NEAR(poziom->y, lek->y, 0.5);
    // The next drug starts one line lower: the level took no row of its own.
    const Slowo* drugi = Znajdz(s, QStringLiteral("Ibuprom"));
    ASSERT_NE(drugi, nullptr);
    // Between 5 and 24 points lower: clearly on another row, yet less than two rows of 12 points,
    // which is where it would be had the payment level used a row.
    EXPECT_GT(drugi->y, lek->y + 5);
    EXPECT_LT(drugi->y, lek->y + 2 * 12);
    EXPECT_FALSE(Jest(s, QStringLiteral("100%"))) << "hidden by the setting";
    EXPECT_FALSE(Jest(s, QStringLiteral("/*")));
    EXPECT_FALSE(Jest(s, QStringLiteral("*/")));
    EXPECT_TRUE(Jest(s, QStringLiteral("Witamina")));
    EXPECT_FALSE(Jest(s, QStringLiteral("SENIOR")));
    EXPECT_FALSE(Jest(s, QStringLiteral("DZ")));
    EXPECT_FALSE(Jest(s, QStringLiteral("Odpłatność:")));
    // The station's header, centred in its 85 mm box.
    const Slowo* naglowek = Znajdz(s, QStringLiteral("Gabinet"));
    ASSERT_NE(naglowek, nullptr);
    // Text aligned to the left would start at the box edge, 10 mm or about 28.3 points. Requiring
    // more than 38.3 points proves that the header was moved towards the centre.
    EXPECT_GT(naglowek->x, 10 * kPtNaMm + 10);
    EXPECT_FALSE(Jest(s, QStringLiteral("Naglowek")));
    // No labels of the whole form.
    EXPECT_FALSE(Jest(s, QStringLiteral("Pacjent")));
    EXPECT_FALSE(Jest(s, QStringLiteral("Rp")));
}

TEST_F(Recepta, OtherLayoutTakesItsOwnSettingsAndShowsLevelsUnhidden)
{
    // The settings ending in 2 belong to layout 2, chosen below. The branch number moves across to
    // 60 mm but keeps its top at 45, as that setting is not changed here.
    Ust.RecpeptaLeft2 = 15;
    Ust.RecpeptaAdres2 = 50;
    Ust.ReceptaLeftOddzial2 = 60;
    forma->UkladRecepty = 2;
    const QList<Slowo> s = SlowaPdf(Pdf());
    EXPECT_W_MIEJSCU(s, "Jan", 15, 50);
    EXPECT_W_MIEJSCU(s, "07", 60, 45);
    const Slowo* sto = Znajdz(s, QStringLiteral("100%"));
    ASSERT_NE(sto, nullptr) << "shown without the setting";
    // The payment level follows the same left edge as the branch number, so both are expected at
    // 60 mm.
    EXPECT_NEAR(sto->x, 60 * kPtNaMm, 0.8);
}

TEST_F(Recepta, WholeFormShiftsBy7mmAndLeavesOutTheColumn)
{
    // Whole form: patient, drugs and date of issue move down by 7 mm (40 to 47, 70 to 77, 170 to
    // 177), and the labels take the places they left at 40 and 70.
    Ust.PelnaReceptaNIL = true;
    const QList<Slowo> s = SlowaPdf(Pdf());
    EXPECT_W_MIEJSCU(s, "Jan", 10, 47);
    EXPECT_W_MIEJSCU(s, "Amoksycylina", 10, 77);
    EXPECT_W_MIEJSCU(s, "14-12-2026", 10, 177);
    EXPECT_W_MIEJSCU(s, "Pacjent", 10, 40);
    EXPECT_W_MIEJSCU(s, "Recepta", 10, 5);
    EXPECT_W_MIEJSCU(s, "Rp", 10, 70);
    for (const char* brak : {"07", "IB", "50%"})
        EXPECT_FALSE(Jest(s, QString::fromUtf8(brak))) << brak;
    for (const char* etykieta : {"wystawienia:", "realizacji", "podpis", "drukującego", "własny"})
        EXPECT_TRUE(Jest(s, QString::fromUtf8(etykieta))) << etykieta;
}

TEST_F(Recepta, EnglishVariantHasRxNoWholeFormAndNoSuffixOnTheRealisationDate)
{
    // Switched on deliberately: the English variant must override it, so the patient stays at 40
    // mm and no "Pacjent" label appears.
    Ust.PelnaReceptaNIL = true;
    WersjaIrlandzka = true;
    const QList<Slowo> s = SlowaPdf(Pdf());
    EXPECT_W_MIEJSCU(s, "Rx.", 10, 70);
    EXPECT_W_MIEJSCU(s, "Jan", 10, 40);
    EXPECT_FALSE(Jest(s, QStringLiteral("Pacjent")));
    const Slowo* realizacja = Znajdz(s, QStringLiteral("20-12-2026"));
    ASSERT_NE(realizacja, nullptr);
    for (const Slowo& w : s)
        if (w.tekst == QLatin1String("r.")) {
            // The suffix may stand beside other text, such as the date of issue. The two dates are
            // 15 mm, about 42.5 points, apart, so 2 points are enough to tell their rows apart.
            EXPECT_GT(std::abs(w.y - realizacja->y), 2.0) << "no \" r.\" after the realisation date";
        }
}

TEST_F(Recepta, WithoutTheDialogOnePageOfRecommendationsAndNoRealisationDate)
{
    // An empty station header makes the form fall back to the one from ZrodloNaglowkaRecepty.
    forma->NaglowekRecepty.clear();
    forma->OpcjeRecepty = false;
    // Set although the options are off, to show that neither the X nor the realisation date prints
    // without them.
    forma->XDataRealizacji = true;
    forma->LiczbaLekowNaRecepcie = -1;
    const QList<Slowo> s = SlowaPdf(Pdf());
    EXPECT_EQ(forma->Paginuj(), 1);
    EXPECT_W_MIEJSCU(s, "Zalecenia:", 10, 70);
    EXPECT_TRUE(Jest(s, QStringLiteral("Naglowek"))) << "the settings' header for a station without one";
    EXPECT_FALSE(Jest(s, QStringLiteral("X")));
    EXPECT_FALSE(Jest(s, QStringLiteral("20-12-2026")));
    EXPECT_TRUE(Jest(s, QStringLiteral("14-12-2026")));
}

TEST_F(Recepta, XInTheRealisationField)
{
    // The X takes the place of the date, at the same 10 and 185 mm.
    forma->XDataRealizacji = true;
    const QList<Slowo> s = SlowaPdf(Pdf());
    EXPECT_W_MIEJSCU(s, "X", 10, 185);
    EXPECT_FALSE(Jest(s, QStringLiteral("20-12-2026")));
}

// A fixed-layout job goes to the print system as the PDF of the state's paper with the state's options;
// an ordinary one never does.
TEST_F(Recepta, PrintingHandsTheFixedLayoutJobToThePrintSystem)
{
    auto sterownik = std::make_unique<mir::SterownikDrukarekWPamieci>();
    sterownik->drukarki = {QStringLiteral("Biuro"), QStringLiteral("Recepty")};
    sterownik->domyslna = QStringLiteral("Biuro");
    // Only this printer has a driver description, so the job must use the driver's names,
    // InputSlot and Custom.100x210mm, not the driverless ones.
    sterownik->zPPD = {QStringLiteral("Recepty")};
    sterownik->podajniki[QStringLiteral("Recepty")] = {{QStringLiteral("Podajnik 2"), QStringLiteral("Tray2"), 2}};
    mir::UstawSterownikDrukarek(std::move(sterownik));
    auto wysylka = std::make_unique<mir::druk::WysylkaNagrywana>();
    // Taken before the move, after which wysylka is empty. The recorder belongs to the print
    // module from then on, so this pointer may be used only until the recorder is replaced at the
    // end.
    mir::druk::WysylkaNagrywana* nagrane = wysylka.get();
    mir::druk::UstawWysylke(std::move(wysylka));

    PO_Podajniki p;
    ASSERT_TRUE(p.UstawDrukarkePodajnik(QStringLiteral("Recepty"), QStringLiteral("Podajnik 2")));
    p.SetOrientation(QStringLiteral("Recepty"), true);
    p.SetPapierRozmiar(QStringLiteral("Recepty"), QStringLiteral("REC"), 100, 210, true);
    forma->PrzygotujStronyRecepty();
    forma->DrukujOpisBadania();
    // The page set-up turned this mode on. The steps from here undo the selection in order:
    // printer first, then the paper, set for the printer that is current again.
    forma->TrybRecepty = false;
    p.Przywroc();
    p.SetPapierRozmiar(p.DrukarkaProgramu(), QStringLiteral("A4"), 100, 210, true);

    // Stops the test here if nothing was sent, because first() on an empty list is not allowed.
    ASSERT_EQ(nagrane->zadania.size(), 1);
    // A reference into the recorder's list. The second print below adds to that list and can move
    // its elements, so z must not be used after it.
    const mir::druk::ZadanieDruku& z = nagrane->zadania.first();
    EXPECT_EQ(z.Drukarka, QStringLiteral("Recepty"));
    EXPECT_EQ(z.Tytul, QStringLiteral("Wydruk z programu MIROVEL"));
    EXPECT_EQ(z.Opcja("InputSlot"), QByteArray("Tray2"));
    EXPECT_EQ(z.Opcja("media"), QByteArray("Custom.100x210mm"));
    EXPECT_EQ(z.Opcja("orientation-requested"), QByteArray("3"));
    EXPECT_FALSE(QFile::exists(z.PlikPdf)) << "the temporary PDF goes after the hand-over";
    const QString kopia = dane.filePath(QStringLiteral("zadanie.pdf"));
    // The job's own file is gone by now, so the bytes kept by the recorder are written out again
    // for pdfinfo and poppler.
    ASSERT_TRUE(mir::ZapiszPlikCaly(kopia, nagrane->dokumenty.first()));
    const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {kopia}));
    EXPECT_TRUE(ArkuszPdf(info, 283.46, 595.28)) << info.toStdString();
    EXPECT_TRUE(Jest(SlowaPdf(kopia), QStringLiteral("Amoksycylina")));
    // The program's state is back at A4 portrait on the printer of before.
    EXPECT_EQ(mir::StanDrukarki().Biezaca(mir::Drukarki()), QStringLiteral("Biuro"));
    EXPECT_EQ(mir::StanDrukarki().RodzajPapieru, QStringLiteral("A4"));
    EXPECT_TRUE(mir::StanDrukarki().Podajniki.isEmpty());

    // A refused job is no crash, sends nothing twice and says that nothing was printed, and why.
    nagrane->wynik = false;
    wspolne::ZapisKomunikatow komunikaty;
    forma->Komunikaty = &komunikaty;
    forma->PrzygotujStronyRecepty();
    forma->DrukujOpisBadania();
    // Two in all: the refused job was offered once more to the recorder and not tried again.
    EXPECT_EQ(nagrane->zadania.size(), 2);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Dokument nie został wydrukowany.\r\n\r\nodrzucone.")});
    // The form holds a plain pointer to the local object above, so it has to be cleared before
    // that object goes out of scope.
    forma->Komunikaty = nullptr;

    // The recorder and the driver are program-wide, so they are taken out for the tests that
    // follow; nagrane must not be used beyond this point.
    mir::druk::UstawWysylke(nullptr);
    mir::UstawSterownikDrukarek(nullptr);
}

// One page against the stored picture of it: the layout as a whole, not only the words poppler finds.
TEST_F(Recepta, PageMatchesTheStoredPicture)
{
    Ust.PelnaReceptaNIL = true;
    const QString pdf = Pdf();
    const QImage strona = pomoc::StronaJakoObraz(pdf, 1, 96);
    const QString wzorzec = QStringLiteral(MIR_TESTS_DIR "/print/podajniki/fixtures/recepta_nil.png");
    // A run that has just written the reference is skipped, since comparing the page with its own
    // picture would prove nothing.
    if (pomoc::ZapiszWzorzecNaZyczenie(strona, wzorzec))
        GTEST_SKIP() << "reference written to " << wzorzec.toStdString();
    const double rozne = pomoc::RozneOdWzorca(strona, wzorzec, 20);
    // A negative value is no pixel count, and the upper limit alone would let it pass.
    ASSERT_GE(rozne, 0);
    // A moved box or a lost text changes thousands of pixels; anti-aliasing a few.
    EXPECT_LT(rozne, 400);
}
