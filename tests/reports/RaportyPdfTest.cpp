// One full record of each report, asked of the document form by its own member (as the visit window asks),
// shown through the output routine's preview, written to PDF and read back by pdftotext and qpdf.
#include "reports/RaportyTestPomoc.h"

#include "common/PodgladDoPdf.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"
#include "print/BudowniczowieZewnetrzni.h"
#include "reports/RaportyBadan.h"
#include "reports/SchematRaportu.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextTable>

#include <gtest/gtest.h>

#include <tuple>
#include <functional>

namespace raporty_test {
namespace {

using Czlonek = void (TFormCreateWydruk::*)(const QString&, const QString&, const QString&);

class RaportyPdf : public FormaRaportu {
protected:
    void SetUp() override
    {
        // The base goes first, since the lines below already use forma and dane.
        FormaRaportu::SetUp();
        // Kept so that TearDown can put back the record that was there before; Pdf overwrites the
        // global.
        stary = mir::gRaportForm;
        // Messages from the form are collected here, so a test can require that none was given.
        forma->Komunikaty = &komunikaty;
        podglad.plik = dane.filePath(QStringLiteral("raport.pdf"));
        // Hands the form the fixture's own preview in place of a window. The form gets a plain
        // pointer and the fixture stays the owner.
        forma->ZrodloPodgladu = [this]() -> mir::druk::OknoPodgladu* { return &podglad; };
        // Needed before any member is called: without the registration the members throw
        // std::bad_function_call, as BezRejestracjiModulNiedostepny shows.
        mir::raporty::ZarejestrujRaporty();
    }
    void TearDown() override
    {
        // Undoes the registration even in tests that have already unregistered, so the call has to
        // bear being made twice.
        mir::raporty::WyrejestrujRaporty();
        mir::gRaportForm = stary;
        FormaRaportu::TearDown();
    }

    /// The lines of the PDF of report `czlonek` built over `raport`.
    QStringList Pdf(Czlonek czlonek, const mir::RaportForm& raport)
    {
        // The member takes just the name, the birth date and the examination date. The record
        // reaches it through this global, so the assignment must come before the call.
        mir::gRaportForm = raport;
        (forma.get()->*czlonek)(QStringLiteral("Żółkiewska Łucja"), QStringLiteral("1975-11-30"),
                                QStringLiteral("05-06-2026"));
        // Zero is the result expected of a successful preview. This call also makes the preview
        // write podglad.plik, which the lines below read.
        EXPECT_EQ(forma->PodgladWydruku(false, QString(), -1, true, false), 0);
        // Exactly one preview per report: a second one, or none, would fail here even if a file
        // were present.
        EXPECT_EQ(podglad.pokazan, 1);
        // Back to zero so that another Pdf call in the same test counts from the start.
        podglad.pokazan = 0;
        // qpdf checks the structure of the file, while the text read from it goes back to the
        // test. Both need the file already written.
        wspolne::UruchomProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), podglad.plik});
        return LiniePdfBezLigatur(podglad.plik);
    }

    // The record found in gRaportForm at SetUp, held for TearDown.
    mir::RaportForm stary;
    // Its path is set once per test, so a second Pdf call would write to the same file.
    wspolne::PodgladDoPdf podglad;
    wspolne::ZapisKomunikatow komunikaty;
};

// The opening is held in two parts because the title and, where a report has one, the device line
// stand between the date and the patient's data.
const QStringList kOtwarcie = {"Data badania: 05-06-2026"};
const QStringList kPacjent = {"Nazwisko i imię: Żółkiewska Łucja", "Data urodzenia: 1975-11-30"};

TEST_F(RaportyPdf, TetniceDoglowowe)
{
    // Choice fields arrive as codes and free texts as they are. The two sides take different codes
    // so that both wordings show: TD_TK_P is 0 and gives "prawidłowa w odcinkach V1-V3, o średnicy
    // 4,2", while TD_TK_L is 1 and gives "nieprawidłowa 3,1". The functional test counts from 1: 1
    // is "ujemny", 2 is "dodatni".
    const QStringList l = Pdf(&TFormCreateWydruk::PrzygotujWynikUSGTetnicDoglowowych,
                              Raport({{"Specjalnosc", "Vivid E9"},
                                      {"TD_TSWS_P_T", "ściana gładka"},
                                      {"TD_TSWS_P_PP", "80"},
                                      {"TD_TSWS_L_T", "ściana pogrubiała"},
                                      {"TD_TSWS_L_PP", "75"},
                                      {"TD_TSWE_P_T", "blaszka 30%"},
                                      {"TD_TSWE_P_PP", "95"},
                                      {"TD_TSWE_L_T", "bez zmian"},
                                      {"TD_TSWE_L_PP", "90"},
                                      {"TD_TK_P", "0"},
                                      {"TD_TK_P_S", "4,2"},
                                      {"TD_TK_P_PP", "45"},
                                      {"TD_TK_P_TC", "1"},
                                      {"TD_TK_L", "1"},
                                      {"TD_TK_L_S", "3,1"},
                                      {"TD_TK_L_PP", "30"},
                                      {"TD_TK_L_TC", "2"},
                                      {"TD_WN", "Miażdżyca tętnic szyjnych bez istotnych zwężeń."}}));
    // The sides carry different numbers (80 and 75, 95 and 90, 45 and 30), so a value printed on
    // the wrong side or in the wrong section breaks the expected lines.
    WKolejnosci(l, kOtwarcie + QStringList{"Wynik badania USG tętnic dogłowowych", "Aparat: Vivid E9"} + kPacjent +
                       QStringList{"Tętnice szyjne wspólne", "prawa ściana gładka", "prędkość przepływu 80 cm/sek",
                                   "lewa ściana pogrubiała", "prędkość przepływu 75 cm/sek",
                                   "Tętnice szyjne wewnętrzne", "prawa blaszka 30%", "prędkość przepływu 95 cm/sek",
                                   "lewa bez zmian", "prędkość przepływu 90 cm/sek", "Tętnice kręgowe",
                                   "prawa prawidłowa w odcinkach V1-V3, o średnicy 4,2", "prędkość przepływu 45 cm/sek",
                                   "test czynnościowy ujemny", "lewa nieprawidłowa 3,1", "prędkość przepływu 30 cm/sek",
                                   "test czynnościowy dodatni", "WNIOSKI",
                                   "Miażdżyca tętnic szyjnych bez istotnych zwężeń."});
    // A report built from a complete record must go through without showing a message; if one
    // appears, its text is printed with the failure.
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
}

TEST_F(RaportyPdf, TetniceKonczynDolnych)
{
    // The posterior tibial arteries are coded: 0 reads "przepływy prawidłowe" and 4 "brak
    // przepływu". The left one has no added text, so its line ends after the wording. Its velocity
    // is the text "0" and must still print as "0 cm/sek": a zero is a result, not an empty field.
    const QStringList l = Pdf(&TFormCreateWydruk::PrzygotujWynikUSGTetnicKonczynDolnych,
                              Raport({{"Specjalnosc", "Logiq"},
                                      {"TKD_TU_PW", "drożna"},
                                      {"TKD_TU_PP", "zwężenie 50%"},
                                      {"TKD_TU_PG", "drożna"},
                                      {"TKD_TU_PPP", "85"},
                                      {"TKD_TU_PWU", "1,0"},
                                      {"TKD_TU_LW", "drożna"},
                                      {"TKD_TU_LP", "niedrożna"},
                                      {"TKD_TU_LG", "drożna"},
                                      {"TKD_TU_LPP", "70"},
                                      {"TKD_TU_LWU", "0,9"},
                                      {"TKD_TP_P", "drożna"},
                                      {"TKD_TP_PPP", "55"},
                                      {"TKD_TP_PWP", "0,95"},
                                      {"TKD_TP_L", "krążenie oboczne"},
                                      {"TKD_TP_LPP", "25"},
                                      {"TKD_TP_LWP", "0,6"},
                                      {"TKD_TPT_P", "0"},
                                      {"TKD_TPT_PT", "1,1"},
                                      {"TKD_TPT_PPP", "40"},
                                      {"TKD_TPT_PWK", "1,0"},
                                      {"TKD_TPT_L", "4"},
                                      {"TKD_TPT_LPP", "0"},
                                      {"TKD_TPT_LWK", "0,4"},
                                      {"TKD_W", "Niedrożność tętnicy udowej powierzchownej lewej."}}));
    // Within a section the whole right side comes before the left. The ratio's name changes with
    // the level: "udo/ramię", "podudzie/ramię", then "kostka/ramię".
    WKolejnosci(l, kOtwarcie + QStringList{"Wynik badania USG tętnic kończyn dolnych", "Aparat: Logiq"} + kPacjent +
                       QStringList{"Tętnice udowe", "- prawa wspólna drożna", "- prawa powierzchowna zwężenie 50%",
                                   "- prawa głęboka drożna", "prędkość przepływu 85 cm/sek",
                                   "współczynnik udo/ramię 1,0", "- lewa wspólna drożna", "- lewa powierzchowna niedrożna",
                                   "- lewa głęboka drożna", "prędkość przepływu 70 cm/sek", "współczynnik udo/ramię 0,9",
                                   "Tętnice podkolanowe", "- prawa drożna", "prędkość przepływu 55 cm/sek",
                                   "współczynnik podudzie/ramię 0,95", "- lewa krążenie oboczne",
                                   "prędkość przepływu 25 cm/sek", "współczynnik podudzie/ramię 0,6",
                                   "Tętnice piszczelowe tylne", "- prawa przepływy prawidłowe 1,1",
                                   "prędkość przepływu 40 cm/sek", "współczynnik kostka/ramię 1,0",
                                   "- lewa brak przepływu", "prędkość przepływu 0 cm/sek", "współczynnik kostka/ramię 0,4",
                                   "WNIOSKI", "Niedrożność tętnicy udowej powierzchownej lewej."});
}

TEST_F(RaportyPdf, ZylyKonczynDolnych)
{
    mir::RaportForm r = Raport({{"Specjalnosc", "Acuson"}, {"ZKD_W", "Przebyta zakrzepica żyły podkolanowej lewej."}});
    // The four veins share one set of suffixes, so the record is filled by prefix: femoral right
    // and left, then popliteal right and left.
    for (const char* z : {"ZKD_ZU_P", "ZKD_ZU_L", "ZKD_ZP_P", "ZKD_ZP_L"}) {
        const QString p = QString::fromLatin1(z);
        mir::DodajPozycjeRaportu(r, p + "S", "1");
        // The prefix is written into the free texts so that each vein's lines are unique; a block
        // printed under another vein's heading would then be caught, although the codes are the
        // same for the four.
        mir::DodajPozycjeRaportu(r, p + "ST", "ściana " + p);
        // Code 2 stands for "częściowo zap. się" here and for "cechy przebytej zakrzepicy" in the
        // next field, whereas S and TE use 1 for the thickened wall and the significant reflux.
        mir::DodajPozycjeRaportu(r, p + "ZN", "2");
        mir::DodajPozycjeRaportu(r, p + "ZA", "2");
        mir::DodajPozycjeRaportu(r, p + "ZAU", "skrzeplina " + p);
        mir::DodajPozycjeRaportu(r, p + "TE", "1");
        mir::DodajPozycjeRaportu(r, p + "CT", "3 sekundy");
    }
    const QStringList l = Pdf(&TFormCreateWydruk::PrzygotujWynikUSGZylKonczynDolnych, r);
    // Built in the same vein order as the record above, five lines for each vein: heading, wall,
    // compression, thrombosis and reflux.
    QStringList oczekiwane =
        kOtwarcie + QStringList{"Wynik badania USG żył kończyn dolnych", "Aparat: Acuson"} + kPacjent;
    // The prefix goes in as %1 in the two lines that carry free text; for "ZKD_ZU_P" the first is
    // "ściany naczynia pogrubiałe ściana ZKD_ZU_P". The compression line has no text of its own
    // and is the same for each vein.
    for (const auto& [naglowek, z] : {std::pair{"Prawa żyła udowa", "ZKD_ZU_P"}, std::pair{"Lewa żyła udowa", "ZKD_ZU_L"},
                                      std::pair{"Prawa żyła podkolanowa", "ZKD_ZP_P"},
                                      std::pair{"Lewa żyła podkolanowa", "ZKD_ZP_L"}})
        oczekiwane << QString::fromUtf8(naglowek) << QStringLiteral("ściany naczynia pogrubiałe ściana %1").arg(z)
                   << QStringLiteral("naczynie częściowo zap. się pod wpływem kompresji")
                   << QStringLiteral("wykazano cechy przebytej zakrzepicy skrzeplina %1").arg(z)
                   << QStringLiteral("w czasie testów uciskowych i próby Valsalvy: stwierdzono istotne refluksy o "
                                     "czasie trwania: 3 sekundy");
    // The conclusions come once, after the last vein.
    oczekiwane << "WNIOSKI" << "Przebyta zakrzepica żyły podkolanowej lewej.";
    WKolejnosci(l, oczekiwane);
}

TEST_F(RaportyPdf, BadaniePodmiotowe)
{
    // Runs parallel to etykiety: entry i of one belongs to entry i of the other, and the position
    // also gives the printed number. A key added here needs its label at the same place and both
    // loop limits raised.
    const char* klucze[] = {"BPOD_KL", "BPOD_CT", "BPOD_ZR", "BPOD_UP", "BPOD_CU",
                            "BPOD_ZL", "BPOD_WR", "BPOD_IO", "BPOD_LS"};
    const char* etykiety[] = {"Bóle w klatce piersiowej", "Nadciśnienie tętnicze", "Zaburzenia rytmu serca",
                              "Utraty przytomności", "Cukrzyca", "Zaburzenia lipidowe", "Wywiad rodzinny",
                              "Inne objawy", "Leczenie stosowane wcześniej"};
    mir::RaportForm r = Raport({{"BPOD_OC", "Duszność wysiłkowa od roku."}});
    // The number in the text repeats the item's position, so an entry printed beside the wrong
    // label shows up. "źdźbło" makes sure that Polish letters survive the way into the PDF and
    // back.
    for (int i = 0; i < 9; ++i)
        mir::DodajPozycjeRaportu(r, QString::fromLatin1(klucze[i]), QStringLiteral("wpis %1 źdźbło").arg(i + 1));
    const QStringList l = Pdf(&TFormCreateWydruk::PrzygotujBadaniePodmiotowe, r);
    QStringList oczekiwane = kOtwarcie + QStringList{"Badanie podmiotowe"} + kPacjent +
                             QStringList{"Opis choroby: Duszność wysiłkowa od roku."};
    // The first arg() fills both places marked %1, the item's number and the number inside the
    // entry, and the second fills %2. For i = 0 this gives "1. Bóle w klatce piersiowej: wpis 1
    // źdźbło".
    for (int i = 0; i < 9; ++i)
        oczekiwane << QStringLiteral("%1. %2: wpis %1 źdźbło").arg(i + 1).arg(QString::fromUtf8(etykiety[i]));
    WKolejnosci(l, oczekiwane);
    // This report has no device line, which WKolejnosci alone would not show, as it is given only
    // the lines that must be present.
    EXPECT_FALSE(l.join('\n').contains("Aparat:"));
}

TEST_F(RaportyPdf, BadaniePrzedmiotowe)
{
    mir::RaportForm r;
    // Each text is "w-" followed by its key without the five characters "BPRZ_", so BPRZ_OSZM
    // prints as "w-OSZM" and an entry in the wrong place can be told by its own text.
    for (const char* k : {"BPRZ_GSP", "BPRZ_GSL", "BPRZ_GSG", "BPRZ_OS", "BPRZ_OSZM", "BPRZ_OSZA", "BPRZ_OSZP",
                          "BPRZ_OSZT", "BPRZ_RS", "BPRZ_CT", "BPRZ_OK", "BPRZ_OKGP", "BPRZ_OKO", "BPRZ_B", "BPRZ_T",
                          "BPRZ_TU", "BPRZ_TP", "BPRZ_TPT", "BPRZ_O", "BPRZ_ZKD", "BPRZ_I", "BPRZ_OCT", "BPRZ_SNT",
                          "BPRZ_LT", "BPRZ_PT"})
        mir::DodajPozycjeRaportu(r, QString::fromLatin1(k), QStringLiteral("w-") + QString::fromLatin1(k).mid(5));
    // The four yes/no fields, whose added texts were filled above under the keys ending in T. Code
    // 1 reads "występują", "występuje" or "tak", depending on the field.
    for (const char* k : {"BPRZ_OC", "BPRZ_SN", "BPRZ_L", "BPRZ_P"})
        mir::DodajPozycjeRaportu(r, QString::fromLatin1(k), QStringLiteral("1"));
    const QStringList l = Pdf(&TFormCreateWydruk::PrzygotujBadaniePrzedmiotowe, r);
    // The printed order is the report's own, not that of the record: BPRZ_OCT is added near the
    // end and comes out under item 1. Allergy and smoking follow item 12 without a number.
    WKolejnosci(l, kOtwarcie + QStringList{"Badanie przedmiotowe"} + kPacjent +
                       QStringList{"1. Objawy centralnego porażenia nerwu twarzowego: występują",
                                   "w-OCT",
                                   "2. Szmer nad tętnicą szyjną: występuje",
                                   "w-SNT",
                                   "3. Granice serca:",
                                   "prawa - w-GSP",
                                   "lewa - w-GSL",
                                   "górna - w-GSG",
                                   "4. Osłuchiwanie serca: w-OS",
                                   "zastawka mitralna - w-OSZM",
                                   "zastawka aortalna - w-OSZA",
                                   "zastawka płucna - w-OSZP",
                                   "zastawka trójdzielna - w-OSZT",
                                   "5. Rytm serca: w-RS",
                                   "6. Ciśnienie tętnicze: w-CT",
                                   "7. Opukiwanie klatki piersiowej: w-OK",
                                   "granice płuc - w-OKGP",
                                   "osłuchiwanie - w-OKO",
                                   "8. Brzuch: w-B",
                                   "9. Tętno: w-T",
                                   "tętnice udowe - w-TU",
                                   "tętnice podkolanowe - w-TP",
                                   "tętnice piszczelowe tylne - w-TPT",
                                   "10. Obrzęki: w-O",
                                   "11. Żylaki kończyn dolnych: w-ZKD",
                                   "12. Inne: w-I",
                                   "Uczulenie na leki: tak",
                                   "w-LT",
                                   "Palenie tytoniu: tak",
                                   "w-PT"});
}

// Every item of the echocardiography form, as the full-record tests and the page image use it.
mir::RaportForm PelneEcho()
{
    // Codes are spread so that different wordings appear: the regurgitation code is 2 for the
    // mitral valve ("1+"), 1 for the aortic ("śladowa") and 3 for the tricuspid ("1+/2+"). KOSE,
    // KOSC and KOKU with the same number describe one segment. A changed value here has to be
    // followed in the expected lines of Echokardiografia.
    return Raport({{"Specjalnosc", "Vivid E95"},
                   {"WSPK", "25"}, {"WSPM", "11"}, {"WSLKR", "48"}, {"WSTS", "10"}, {"WSLS", "30"}, {"WSLP", "38"},
                   {"WSAP", "22"}, {"WSAW", "33"}, {"WSU", "Wymiary w normie."},
                   {"LKEFV", "60"}, {"LKEFM", "1"}, {"LKEA", "1,2"}, {"LKDP", "1200"}, {"LKEM", "12"}, {"LKCO", "4,5"},
                   {"LKAM", "9"}, {"LKEP", "5"}, {"LKEMAM", "1,3"}, {"WSFS", "35"}, {"LKPVS", "1"}, {"LKFA", "45"},
                   {"LKEDT", "180"}, {"LKLV", "98"}, {"LKIVRT", "80"}, {"LKLV_ASE", "95"}, {"LKSM", "10"},
                   {"LKADUR", "15"}, {"LKE", "8"}, {"LKVP", "50"}, {"LKU", "Funkcja skurczowa zachowana."},
                   {"PKEF", "55"}, {"PKEA", "1,5"}, {"PKTA", "22"}, {"PKSM", "14"}, {"PKGR", "25"}, {"PKEM", "13"},
                   {"PKU", "Prawa komora niepowiększona."},
                   {"KOSE1", "1"}, {"KOSC1", "1"}, {"KOKU1", "1"}, {"KOSE2", "2"}, {"KOSC2", "3"}, {"KOKU2", "2"},
                   {"KOSE3", "3"}, {"KOSC3", "4"}, {"KOKU3", "3"}, {"KOSE4", "1"}, {"KOSC4", "5"}, {"KOKU4", "4"},
                   {"KOT", "1"}, {"KOWT", "1,3"}, {"KOU", "Zaburzenia kurczliwości ściany dolnej."},
                   {"ZM", "0"}, {"ZMT", "cienkie"}, {"ZMFZ", "2"}, {"ZMFZT", "centralna"}, {"ZMVmax", "450"},
                   {"ZMTFZ", "4"}, {"ZMPFZ", "3,2"}, {"ZMPISA", "20"}, {"ZMEROA", "0,2"}, {"ZMPFZO", "15"},
                   {"ZMFFZ", "25"}, {"ZMEOSM", "0"}, {"ZMEOSMT", "brak"}, {"ZMMGR", "4"}, {"ZMSGR", "2"},
                   {"ZMMVA", "4,1"},
                   {"ZAP", "1"}, {"ZAPT", "zwapniałe"}, {"ZAFZ", "1"}, {"ZAFZT", "mimośrodowa"}, {"ZAVmax", "380"},
                   {"ZATFZ", "3"}, {"ZASFZO", "20"}, {"ZAPHT", "500"}, {"ZAFFZ", "15"}, {"ZAPISA", "10"},
                   {"ZAEROA", "0,1"}, {"ZAPFZ", "1,5"}, {"ZAPWAB", "2"}, {"ZAEOSA", "1"}, {"ZAEOSAT", "umiarkowane"},
                   {"ZAMGS", "58"}, {"ZASGS", "34"}, {"ZAAVA", "1,1"},
                   {"ZTP", "0"}, {"ZTPT", "cienkie"}, {"ZTPFZ", "1"}, {"ZTPFZT", "fizjologiczna"}, {"ZTPVmax", "90"},
                   {"ZTPACCT", "120"}, {"ZTPACCTT", "prawidłowy"},
                   {"ZT_", "0"}, {"ZT_T", "delikatne"}, {"ZT_FZ", "3"}, {"ZT_FZT", "umiarkowana"}, {"ZTVmax", "260"},
                   {"ZT_TFZ", "5"}, {"ZT_PFZ", "4,4"}, {"ZT_PISA", "25"}, {"ZT_EROA", "0,3"}, {"ZT_PFZO", "30"},
                   {"ZT_FFZ", "35"}, {"ZT_GFZ", "1"}, {"ZT_GFZT", "27"},
                   {"ZSU", "Zastawki oceniono w projekcjach standardowych."},
                   {"WNU", "Umiarkowana stenoza aortalna. Kontrola za pół roku."}});
}

TEST_F(RaportyPdf, Echokardiografia)
{
    const QStringList l = Pdf(&TFormCreateWydruk::PrzygotujWynikEcho, PelneEcho());
    // The dimension and parameter tables hold two results side by side, so one line of text
    // carries both halves. The four segments fill the left half first: segments 1 and 2 stand on
    // the left, 3 and 4 on the right, which makes the first line read 1 then 3 and the second 2
    // then 4. The valves' long measurement lines and dp/dt are left out here and looked for below.
    WKolejnosci(l, kOtwarcie + QStringList{"Wynik badania echokardiograficznego", "Aparat: Vivid E95"} + kPacjent +
                       QStringList{"WYMIARY WYBRANYCH STRUKTUR SERCA",
                                   "PK RVIDd 25 mm Przegroda międzykomorowa IVSd 11 mm",
                                   "LK w końcu rozkurczu LVIDd 48 mm Tylna ściana LK w rozkurczu LVPWd 10 mm",
                                   "LK w końcu skurczu LVIDs 30 mm Lewy przedsionek LA 38 mm",
                                   "Ao w pierścieniu Ao root diam 22 mm Ao wstępująca Ao asc. diam 33 mm",
                                   "Wymiary w normie.",
                                   "LEWA KOMORA",
                                   "Funkcja skurczowa - parametry Funkcja rozkurczowa - parametry",
                                   "EF(50-80%) metodą Simpsona 60 % E/A (1-2) 1,2",
                                   "CO (3-5l/min.) 4,5 l/min Am 9 cm/s",
                                   "EPSS (<6mm) 5 mm Em/Am (1-2) 1,3",
                                   "FS (28-44%) 35 % PVS/PVd (1) 1",
                                   "FAC 45 % E dt (15-200ms) 180 ms",
                                   "LVMI(metodą powierzchnia/oś) 98 g/m2 IVRT (50-100ms) 80 ms",
                                   "(<125gM, <110gK)",
                                   "LVMI(metodą ASE) 95 g/m2",
                                   "Sm 10 cm/s a-dur - A-dur (<20ms) 15 ms",
                                   "E/Em 8 Vp (>45cm/s) 50 cm/s",
                                   "Funkcja skurczowa zachowana.",
                                   "PRAWA KOMORA",
                                   "EF (>45%) 55 % E/A (1,2-1,8) 1,5",
                                   "TAM-TAPSE (>20mm) 22 mm Sm (>13cm/s) 14 cm/s",
                                   "Gradient TVR (<30mmHg) 25 mmHg Em (>12 cm/s) 13 cm/s",
                                   "Prawa komora niepowiększona.",
                                   "KURCZLIWOŚĆ ODCINKOWA LEWEJ KOMORY nieprawidłowa",
                                   "Segment Ściana Kurczliwość Segment Ściana Kurczliwość",
                                   "podstawny przednia normokineza koniuszkowy boczna akineza",
                                   "środkowy przegrodowa hipokineza podstawny dolna tylna dyskineza",
                                   "Zaburzenia kurczliwości ściany dolnej.",
                                   "WMSI - 1,3",
                                   "ZASTAWKI SERCA",
                                   "Zastawka mitralna: Płatki zastawki mitralnej - prawidłowe cienkie",
                                   "Fala zwrotna 1+ centralna",
                                   "Echokardiograficzne objawy stenozy mitralnej - nie występują brak",
                                   "maksymalny gradient rozkurczowy 4 mmHg średni gradient rozkurczowy 2 mmHg MVA 4,1 cm2",
                                   "Zastawka aortalna: Płatki zastawki aortalnej - nieprawidłowe zwapniałe",
                                   "Fala zwrotna śladowa mimośrodowa",
                                   "Echokardiograficzne objawy stenozy aortalnej - występują umiarkowane",
                                   "maksymalny gradient skurczowy 58 mmHg średni gradient skurczowy 34 mmHg AVA 1,1 cm2",
                                   "Zastawka tętnicy płucnej prawidłowa cienkie",
                                   "Fala zwrotna śladowa fizjologiczna Vmax 90 cm/s AcCT 120 ms prawidłowy",
                                   "Zastawka trójdzielna prawidłowa delikatne",
                                   "Fala zwrotna 1+/2+ umiarkowana",
                                   "Gradient fali zwrotnej - stwierdzono 27 mmHg",
                                   "Zastawki oceniono w projekcjach standardowych.",
                                   "WNIOSKI",
                                   "Umiarkowana stenoza aortalna. Kontrola za pół roku."});
    // The valves' measurement lines run over the text width and wrap: their parts are read across the wrap.
    // A unit wider than its 45 px cell ("mmHg/s") wraps inside the cell.
    const QString tekst = l.join(QLatin1Char(' '));
    // Joining the lines with a space hides where the text wrapped, so these pieces depend on the
    // wording and order of the measurements but not on the line breaks. The dp/dt piece stops at
    // "mmHg/" because the rest of the unit has gone to another line of the cell.
    for (const char* czesc : {"Vmax 450 cm/s talia fali zwrotnej 4 mm powierzchnia fali zwrotnej 3,2 cm2 Qreg 20 ml/s "
                              "EROA 0,2 cm2 powierzchnia fali zwrotnej obejmuje 15% powierzchni lewego przedsionka "
                              "frakcja fali zwrotnej 25%",
                              "Vmax 380 cm/s talia fali zwrotnej 3 mm szerokość fali zwrotnej obejmuje 20% szerokości "
                              "LVOT PHT 500 ms frakcja fali zwrotnej 15% Qreg 10 ml/s EROA 0,1 cm2 powierzchnia fali "
                              "zwrotnej 1,5 cm2 nieobecny przepływ wsteczny w aorcie zstępującej i brzusznej",
                              "Vmax 260 cm/s talia fali zwrotnej 5 mm powierzchnia fali zwrotnej 4,4 cm2 Qreg 25 ml/s "
                              "EROA 0,3 cm2 powierzchnia fali zwrotnej obejmuje 30% powierzchni prawego przedsionka "
                              "frakcja fali zwrotnej 35%",
                              "dp/dt (>1000mmHg/s) 1200 mmHg/"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(czesc))) << czesc << "\n" << tekst.toStdString();
    // Filling every section at once must not bring up a message either.
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
}

// Each of the report's tables keeps within the page's text width, whatever rows it got.
TEST_F(RaportyPdf, TabeleEchokardiografiiMieszczaSieNaStronie)
{
    // Calls the builder directly, without the global record or a PDF, because the question here is
    // about the layout of the document held in forma.
    mir::raporty::PrzygotujWynikEcho(*forma, PelneEcho(), QStringLiteral("Nowak Anna"), QStringLiteral("1980-03-04"),
                                     QStringLiteral("05-06-2026"));
    int tabel = 0;
    // childFrames() gives the frames directly under the root. Those that are not tables are passed
    // over without being counted.
    for (QTextFrame* ramka : forma->RichViewEdit1.rootFrame()->childFrames()) {
        auto* tabela = qobject_cast<QTextTable*>(ramka);
        if (!tabela)
            continue;
        ++tabel;
        // Asks the document's layout for the size the table really takes, including its borders,
        // not for the column widths it was built with.
        const QRectF obrys = forma->RichViewEdit1.documentLayout()->frameBoundingRect(tabela);
        // The half unit allows for fractions in the laid-out width. The number in the message is
        // the table's place in the document, counted from 1.
        EXPECT_LE(obrys.width(), forma->SzerokoscTekstu() + 0.5) << "tabela " << tabel;
    }
    // Keeps the test from passing on an empty loop, and makes it notice a table that was split,
    // lost or added.
    EXPECT_EQ(tabel, 4);
}

TEST_F(RaportyPdf, EchokardiografiaTEE)
{
    // The dimensions use the same WS keys as the ordinary echo, so both reports must print them in
    // the same form. TEE_BW and TEE_PB are codes with an added text on a line of its own, 1 for
    // "po premedykacji" and 0 for "bez powikłań", while TEE_TB is free text that ends its
    // sentence.
    const QStringList l =
        Pdf(&TFormCreateWydruk::PrzygotujWynikEchoTEE,
            Raport({{"Specjalnosc", "Philips Epiq"}, {"TEE_BW", "1"}, {"TEE_BWT", "Lidokaina miejscowo."},
                    {"TEE_PB", "0"}, {"TEE_PBT", "Bez zaburzeń rytmu."}, {"TEE_TB", "dobra"},
                    {"WSPK", "24"}, {"WSPM", "12"}, {"WSLKR", "50"}, {"WSTS", "11"}, {"WSLS", "32"}, {"WSLP", "41"},
                    {"WSAP", "23"}, {"WSAW", "35"}, {"WSU", "Lewy przedsionek poszerzony."},
                    {"TEE_ZM", "Płatki cienkie."}, {"TEE_ZA", "Trójpłatkowa."}, {"TEE_ZTP", "Bez zmian."},
                    {"TEE_ZT", "Niedomykalność śladowa."}, {"TEE_OB", "Uszko lewego przedsionka bez skrzeplin."},
                    {"TEE_W", "Nie stwierdzono źródła zatorowości."}}));
    // Unlike the ordinary echo, the valves are plain descriptions after their labels, and the
    // description of the examination stands between them and the conclusions.
    WKolejnosci(l, kOtwarcie + QStringList{"Wynik badania echokardiograficzne TEE", "Aparat: Philips Epiq"} + kPacjent +
                       QStringList{"Badanie przezprzełykowe wykonano po premedykacji", "Lidokaina miejscowo.",
                                   "Przebieg badania bez powikłań", "Bez zaburzeń rytmu.", "Tolerancja badania dobra",
                                   "WYMIARY WYBRANYCH STRUKTUR SERCA",
                                   "PK RVIDd 24 mm Przegroda międzykomorowa IVSd 12 mm",
                                   "LK w końcu rozkurczu LVIDd 50 mm Tylna ściana LK w rozkurczu LVPWd 11 mm",
                                   "LK w końcu skurczu LVIDs 32 mm Lewy przedsionek LA 41 mm",
                                   "Ao w pierścieniu Ao root diam 23 mm Ao wstępująca Ao asc. diam 35 mm",
                                   "Lewy przedsionek poszerzony.", "Zastawki serca:",
                                   "Zastawka mitralna: Płatki cienkie.", "Zastawka aortalna: Trójpłatkowa.",
                                   "Zastawka tętnicy płucnej : Bez zmian.",
                                   "Zastawka trójdzielna: Niedomykalność śladowa.", "OPIS BADANIA",
                                   "Uszko lewego przedsionka bez skrzeplin.", "WNIOSKI",
                                   "Nie stwierdzono źródła zatorowości."});
}

TEST_F(RaportyPdf, TetniceNerkowe)
{
    // The aorta's first sentence is put together from three fields: TN_A_B = 1 gives "ze zmianami
    // przyściennymi", TN_A_P = 0 gives "nieposzerzona" and TN_A_S gives the 19 mm.
    mir::RaportForm r = Raport({{"Specjalnosc", "Aplio"}, {"TN_A_B", "1"}, {"TN_A_P", "0"}, {"TN_A_S", "19"},
                                {"TN_A_T", "Blaszki przyścienne."}, {"TN_A_PTB", "0"}, {"TN_A_PTBT", "Symetryczny."},
                                {"TN_A_PSV", "95"}, {"TN_WN_RI", "0,02"}, {"TN_W", "Bez cech zwężenia tętnic nerkowych."}});
    // Both kidneys get the same values, so the two blocks of the report may differ only in the
    // words for the side and in the RAR limit.
    for (const char* strona : {"TN_NP_", "TN_NL_"}) {
        const QString p = QString::fromLatin1(strona);
        // The first element names std::pair and so fixes the type of the list; the bare braces
        // after it are read as the same type.
        for (const auto& [k, v] : {std::pair{"E", "0"}, {"W", "11x5"}, {"T", "Miąższ prawidłowy."}, {"S", "6"},
                                   {"P", "0"}, {"PU", "Przepływ laminarny."}, {"WRAR", "1,5"}, {"WPSV", "120"},
                                   {"NW", "0"}, {"WRI", "0,62"}, {"WPI", "1,1"}, {"WACT", "45"}, {"WACC", "3,8"}})
            mir::DodajPozycjeRaportu(r, p + QString::fromLatin1(k), QString::fromUtf8(v));
    }
    const QStringList l = Pdf(&TFormCreateWydruk::PrzygotujWynikUSGTetnicNerkowych, r);
    // The aorta comes first and has its own lines; the kidneys are appended below from one
    // pattern.
    QStringList oczekiwane =
        kOtwarcie + QStringList{"Wynik badania USG tętnic nerkowych", "Aparat: Aplio"} + kPacjent +
        QStringList{"Aorta ze zmianami przyściennymi, nieposzerzona, o średnicy 19 mm.", "Blaszki przyścienne.",
                    "Podział na tętnice biodrowe prawidłowy.", "Symetryczny.", "PSV 95 cm/sek."};
    // The tuple holds what changes with the side: the heading, two forms of the adjective for the
    // two sentences about the artery, and the RAR limit, printed as "<3.0" on the right and "<3,0"
    // on the left.
    for (const auto& [naglowek, prawa, prawej, rar] :
         {std::tuple{"Nerka prawa -", "Prawa", "prawej", "<3.0"}, std::tuple{"Nerka lewa -", "Lewa", "lewej", "<3,0"}})
        oczekiwane << QStringLiteral("%1 echostruktura prawidłowa, wymiary 11x5 cm.").arg(QString::fromUtf8(naglowek))
                   << "Miąższ prawidłowy." << QStringLiteral("%1 tętnica nerkowa o średnicy 6 mm.").arg(prawa)
                   << QStringLiteral("Pień %1 tętnicy nerkowej - przepływ prawidłowy.").arg(prawej)
                   << "Przepływ laminarny."
                   << QStringLiteral("Współczynnik RAR 1,5 (norma %1), PSV 120 cm/sek (norma <180 cm/sek).").arg(rar)
                   << "Naczynia wewnątrznerkowe - przepływ prawidłowy."
                   << "Współczynnik RI 0,62 (norma <0,56-0,7), współczynnik PI 1,1 (norma 0,7-1,4)."
                   << "AT 45 ms(norma 40-60), AI 3,8 m/s2(norma > 3,0).";
    // The difference is the form's own entry and not a calculation: both kidneys have RI 0,62, yet
    // the report must print the 0,02 given in TN_WN_RI.
    oczekiwane << "Współczynnik RI (różnica P/L) 0,02 (norma <0,05)." << "WNIOSKI"
               << "Bez cech zwężenia tętnic nerkowych.";
    WKolejnosci(l, oczekiwane);
}

// A result table in layouts 1 and 4 under its heading, with its note, laid out on the page: each row's cells
// on one line in order, the superscript of "g/m2" beside its unit.
TEST_F(RaportyPdf, TabelaWynikowNaStronie)
{
    // Uses the building blocks directly, in the order a report needs them: open the report, start
    // a section, make a table, add its rows, close the section with the table, and end the report.
    // The empty record is enough, since the rows are given by hand.
    mir::raporty::OtworzRaport(*forma, mir::RaportForm(), QStringLiteral("Wynik badania"), QStringLiteral("Nowak Anna"),
                               QStringLiteral("1980-03-04"), QStringLiteral("05-06-2026"), false);
    mir::raporty::Sekcja wymiary{QStringLiteral("Wymiary")};
    // Layout 1 takes eight columns, two groups of name, symbol, value and unit. The column count
    // must suit the layout number passed with each row.
    QTextTable* t = mir::raporty::NowaTabelaWynikow(*forma, 8);
    mir::raporty::DodajWierszTabeli(1, t, {"Masa lewej komory", "LVM", "180", "g", "Indeks masy", "LVMI", "95", "g/m2"});
    // The right half is empty; its cells add nothing to the text, so the expected line ends at "32
    // mm".
    mir::raporty::DodajWierszTabeli(1, t, {"Aorta wstępująca", "AAo", "32", "mm", "", "", "", ""});
    // The note is printed under the table, which is why it is expected after the last row of this
    // section and before the heading "Próba".
    mir::raporty::ZakonczSekcjeTabeli(*forma, wymiary, t, false, QStringLiteral("Pomiary w projekcji przymostkowej."));
    mir::raporty::Sekcja obciazenie{QStringLiteral("Próba")};
    // Layout 4 has six columns, a label and five values. The row's list still carries eight texts,
    // and those not needed are left empty.
    t = mir::raporty::NowaTabelaWynikow(*forma, 6);
    mir::raporty::DodajWierszTabeli(4, t, {"Parametr", "Spoczynek", "Szczyt", "", "", "", "", ""});
    mir::raporty::DodajWierszTabeli(4, t, {"Częstość serca", "62", "148", "", "", "", "", ""});
    // The empty string means that no note is expected after this table.
    mir::raporty::ZakonczSekcjeTabeli(*forma, obciazenie, t, true, QString());
    mir::raporty::ZakonczRaport(*forma);
    // Pdf() is not used because no member of the form builds this document, so the preview is
    // called here with the same arguments.
    EXPECT_EQ(forma->PodgladWydruku(false, QString(), -1, true, false), 0);
    // Each table row must come back as one line with its cells in order. "g/m2" is expected whole,
    // so a superscript that moved to a line of its own would break the match.
    WKolejnosci(LiniePdfBezLigatur(podglad.plik), {"Wymiary", "Masa lewej komory LVM 180 g Indeks masy LVMI 95 g/m2", "Aorta wstępująca AAo 32 mm",
                    "Pomiary w projekcji przymostkowej.", "Próba", "Parametr Spoczynek Szczyt", "Częstość serca 62 148"});
}

TEST_F(RaportyPdf, TestPionizacyjny)
{
    // TP_TT = 0 reads "Protokół włoski"; the other protocol, code 1, is covered by the dump test.
    // Unlike there, the three tables are filled together, which also settles their order:
    // pionizacja, massage, tilt.
    const QStringList l = Pdf(&TFormCreateWydruk::PrzygotujWynikTestuPionizacyjnego,
                              Raport({{"TP_TT", "0"},
                                      {"TP_1_1", "120/80"},
                                      {"TP_1_2", "110/70"},
                                      {"MZ_2_1", "70"},
                                      {"T_2_1", "120"},
                                      {"T_2_2", "80"},
                                      {"T_2_3", "65"},
                                      {"T_2_4", "brak"},
                                      {"T_2_5", "bez uwag"},
                                      {"T_22_0", "Po 30 min"},
                                      {"T_22_3", "72"},
                                      {"TN_W", "Test ujemny.\r\nBez omdlenia."}}));
    // Empty cells leave no trace in the text of a PDF: T_22_3 sits in the third value column, yet
    // the line reads "Po 30 min 72". The exact column is checked on the dump in
    // RaportyObciazenioweTest.cpp. The tables' heading rows are not listed here.
    WKolejnosci(l, kOtwarcie +
                       QStringList{"Wynik badania testu pionizacyjnego, masażu tętnicy szyjnej i testu pochyleniowego",
                                   "Typ testu: Protokół włoski"} +
                       kPacjent +
                       QStringList{"Test pionizacji", "ciśnienie tętnicze w mmHg 120/80 110/70",
                                   "Wynik dodatni -spadek skurczowego ciśnienia tętniczego o więcej niż 20 mmHg lub "
                                   "poniżej 90 mmHg skurczowe",
                                   "Masaż zatok tętnicy szyjnej", "tętno 1/min 70",
                                   "Wynik dodatni-pauza RR>3 sekund i lub spadek skurczowego ciśnienia tętniczego o "
                                   "więcej niż 50 mmHg",
                                   "Test pochyleniowy", "FAZA BIERNA 2 minuta 120 80 65 brak bez uwag", "Po 30 min 72",
                                   "WNIOSKI", "Test ujemny.", "Bez omdlenia."});
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
}

TEST_F(RaportyPdf, EchoObciazeniowe)
{
    // WSAW changes its meaning with the report: here 55 is printed as the ejection fraction in
    // percent, while the ordinary echo prints the same key as the ascending aorta in mm. T_1 and
    // T_4 are the resting and dose 20 rows of the haemodynamic table.
    const QStringList l = Pdf(&TFormCreateWydruk::PrzygotujWynikEchoObciazeniowe,
                              Raport({{"Specjalnosc", "Vivid E95"},
                                      {"WSPK", "25"},
                                      {"WSPM", "11"},
                                      {"WSAP", "22"},
                                      {"WSAW", "55"},
                                      {"T_1_1", "120/80"},
                                      {"T_1_2", "70"},
                                      {"TO_PH_1_3", "0"},
                                      {"T_4_1", "140/85"},
                                      {"T_4_2", "120"},
                                      {"TO_PH_4_3", "1"},
                                      {"T_4_4", "pobudzenia"},
                                      {"TO_PS", "0"},
                                      {"TO_20", "1"},
                                      {"TO_20_S2", "1"},
                                      {"TO_20_C2", "5"},
                                      {"TO_20_K2", "2"},
                                      {"TO_20_U", "niedokrwienie"},
                                      {"TO_20_WK", "1,5"},
                                      {"TO_INNE", "Badanie przerwano przy dawce 30."},
                                      {"TO_W", "Wynik dodatni."}}));
    // Where a cell wraps, the rest of its text comes back as a separate line: "komory" under the
    // ejection fraction, and "spoczynkowe" under "parametry", with TO_PS = 0 already read as
    // "prawidłowa" on the line before. WK stands below the note in the same merged cell, so it
    // follows the segment's line.
    WKolejnosci(l, kOtwarcie +
                       QStringList{"Wynik echokardiograficznego testu obciążeniowego z zastosowaniem dobutaminy",
                                   "Aparat: Vivid E95"} +
                       kPacjent +
                       QStringList{"WYMIARY WYBRANYCH STRUKTUR SERCA",
                                   "PK RVIDd 25 mm Przegroda międzykomorowa IVSd 11 mm",
                                   // the label wraps inside its 160 px cell
                                   "Ao w pierścieniu Ao root diam 22 mm Frakcja wyrzucania lewej EF 55 %", "komory",
                                   "PARAMETRY HEMODYNAMICZNE", "parametry spoczynkowe 120/80 70 nie",
                                   "20 140/85 120 tak pobudzenia",
                                   "OCENA KURCZLIWOŚCI ODCINKOWEJ LEWEJ KOMORY SERCA",
                                   "parametry prawidłowa", "spoczynkowe", "5", "10", "20 nieprawidłowa niedokrwienie",
                                   "podstawny bocznej hipokineza 2 punkty", "WK=1,5", "30", "40",
                                   "Badanie przerwano przy dawce 30.", "WNIOSKI", "Wynik dodatni."});
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
}

// Without the registration every member of this family fails and leaves no document.
TEST_F(RaportyPdf, BezRejestracjiModulNiedostepny)
{
    // SetUp has registered the builders, so they are taken away first; TearDown unregisters again
    // after the second part of this test.
    mir::raporty::WyrejestrujRaporty();
    // These members share one signature, so a single list of Czlonek pointers can hold them.
    for (Czlonek c : {&TFormCreateWydruk::PrzygotujWynikEcho, &TFormCreateWydruk::PrzygotujWynikEchoTEE,
                      &TFormCreateWydruk::PrzygotujWynikUSGTetnicNerkowych,
                      &TFormCreateWydruk::PrzygotujWynikUSGTetnicDoglowowych,
                      &TFormCreateWydruk::PrzygotujWynikUSGTetnicKonczynDolnych,
                      &TFormCreateWydruk::PrzygotujWynikUSGZylKonczynDolnych,
                      &TFormCreateWydruk::PrzygotujBadaniePodmiotowe, &TFormCreateWydruk::PrzygotujBadaniePrzedmiotowe,
                      &TFormCreateWydruk::PrzygotujWynikEchoObciazeniowe,
                      &TFormCreateWydruk::PrzygotujWynikTestuPionizacyjnego}) {
        // Cleared for each member, so that a message is charged to the member that caused it.
        komunikaty.pokazane.clear();
        // The parentheses around the ->* expression are required, as a call binds more tightly.
        // The exception is what an empty std::function throws when called, and it has to reach the
        // caller.
        EXPECT_THROW((forma.get()->*c)(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")), std::bad_function_call);
        EXPECT_TRUE(komunikaty.pokazane.isEmpty());
        // Checked after the throw: a member must not leave an opening or a half-built page in the
        // form.
        EXPECT_TRUE(Zrzut().isEmpty());
    }
    // Registered again, the form builds both provocation tests instead of answering.
    mir::raporty::ZarejestrujRaporty();
    // The record is not set here, as the title is the same whatever the record holds; it proves
    // that the call reached the right builder of the two.
    for (const auto& [c, tytul] :
         {std::pair{&TFormCreateWydruk::PrzygotujWynikEchoObciazeniowe,
                    "Wynik echokardiograficznego testu obciążeniowego z zastosowaniem dobutaminy"},
          std::pair{&TFormCreateWydruk::PrzygotujWynikTestuPionizacyjnego,
                    "Wynik badania testu pionizacyjnego, masażu tętnicy szyjnej i testu pochyleniowego"}}) {
        // Starts the count afresh, so that the check after the call concerns this build alone.
        komunikaty.pokazane.clear();
        (forma.get()->*c)(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
        EXPECT_TRUE(komunikaty.pokazane.isEmpty());
        EXPECT_EQ(forma->TytulDokumentu, QString::fromUtf8(tytul));
    }
}

// Every builder the subsystem registers is cleared when it unregisters, and only those: the statistics'
// builders, registered by their own subsystem, stay.
TEST_F(RaportyPdf, WyrejestrowanieCzysciKazdegoZarejestrowanego)
{
    using B = mir::druk::BudowniczowieZewnetrzni;
// The builders differ in their parameters, so pointers to the fields would not share a type. A
// lambda without captures turns into a plain function pointer, which lets one array hold a test
// for each field beside its name.
#define MIR_POLE(n) {#n, [](const B& b) { return bool(b.n); }}
    // Written out by hand: a builder newly added to the registration is covered only once its name
    // is put in here as well.
    const std::pair<const char*, bool (*)(const B&)> raporty[] = {
        MIR_POLE(PrzygotujWynikEcho), MIR_POLE(PrzygotujWynikEchoTEE), MIR_POLE(PrzygotujWynikUSGTetnicNerkowych),
        MIR_POLE(PrzygotujWynikUSGTetnicDoglowowych), MIR_POLE(PrzygotujWynikUSGTetnicKonczynDolnych),
        MIR_POLE(PrzygotujWynikUSGZylKonczynDolnych), MIR_POLE(PrzygotujBadaniePodmiotowe),
        MIR_POLE(PrzygotujBadaniePrzedmiotowe), MIR_POLE(PrzygotujWynikTestuPionizacyjnego),
        MIR_POLE(PrzygotujWynikEchoObciazeniowe), MIR_POLE(PrzygotujSkierowanieFizjoterapia),
        MIR_POLE(PrzygotujZaswiadczenieSanitarne), MIR_POLE(PrzygotujOrzeczenieEpidemiologiczne),
        MIR_POLE(PrzygotujOrzeczenieNegatywne), MIR_POLE(PrzygotujOrzeczenieOkresowe),
        MIR_POLE(PrzygotujSkierowanieNaBadania), MIR_POLE(PrzygotujOrzeczenieKierowcy),
        MIR_POLE(PrzygotujSkierowanieSzpitalPsychiatryczny), MIR_POLE(PrzygotujZlecenieWyrobyMedyczne),
        MIR_POLE(PrzygotujZaswiadczenieNiepelnosprawnosc), MIR_POLE(PrzygotujZaswiadczenieOL9N14),
        MIR_POLE(PrzygotujBadaniePsychiatryczne), MIR_POLE(PrzygotujBadaniePsychiatryczneKolejne),
        MIR_POLE(PrzygotujBadaniePsychologiczne),
    };
#undef MIR_POLE
    // A reference to the shared set, so the changes made below are seen by the whole process until
    // they are undone.
    B& b = mir::druk::Budowniczowie();
    // A full copy taken before the stub goes in; the last line of the test puts it back.
    const B zapamietani = b;
    // Stands for a builder owned by another subsystem. Its body does nothing, because the test
    // asks just whether the field is still set.
    b.PrzygotujRaportKartyKlienta = [](TFormCreateWydruk&, const QString&, bool, bool, bool) {};
    // Without this first pass, a builder that was never registered would look as if it had been
    // cleared by the second.
    for (const auto& [nazwa, ustawiony] : raporty)
        EXPECT_TRUE(ustawiony(b)) << nazwa;
    mir::raporty::WyrejestrujRaporty();
    for (const auto& [nazwa, ustawiony] : raporty)
        EXPECT_FALSE(ustawiony(b)) << nazwa;
    // Fails if unregistering emptied the whole set instead of the reports' own fields.
    EXPECT_TRUE(bool(b.PrzygotujRaportKartyKlienta));
    // Takes the stub out and brings the registered builders back, so TearDown finds the state that
    // SetUp left. The checks above are EXPECT, which go on after a failure, so this line is still
    // reached.
    b = zapamietani;
}

}  // namespace
}  // namespace raporty_test
