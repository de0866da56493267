// One full record of each report, asked of the document form by its own member (as the visit window asks),
// shown through the output routine's preview, written to PDF and read back by pdftotext and qpdf.
#include "reports/RaportyTestPomoc.h"

#include "common/PodgladDoPdf.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"
#include "print/BudowniczowieZewnetrzni.h"
#include "reports/RaportyBadan.h"
#include "reports/SchematRaportu.h"

#include <gtest/gtest.h>

namespace raporty_test {
namespace {

using Czlonek = void (TFormCreateWydruk::*)(const QString&, const QString&, const QString&);

class RaportyPdf : public FormaRaportu {
protected:
    void SetUp() override
    {
        FormaRaportu::SetUp();
        stary = mir::gRaportForm;
        forma->Komunikaty = &komunikaty;
        podglad.plik = dane.filePath(QStringLiteral("raport.pdf"));
        forma->ZrodloPodgladu = [this]() -> mir::druk::OknoPodgladu* { return &podglad; };
        mir::raporty::ZarejestrujRaporty();
    }
    void TearDown() override
    {
        mir::raporty::WyrejestrujRaporty();
        mir::gRaportForm = stary;
        FormaRaportu::TearDown();
    }

    /// The lines of the PDF of report `czlonek` built over `raport`.
    QStringList Pdf(Czlonek czlonek, const mir::RaportForm& raport)
    {
        mir::gRaportForm = raport;
        (forma.get()->*czlonek)(QStringLiteral("Żółkiewska Łucja"), QStringLiteral("1975-11-30"),
                                QStringLiteral("05-06-2026"));
        EXPECT_EQ(forma->PodgladWydruku(false, QString(), -1, true, false), 0);
        EXPECT_EQ(podglad.pokazan, 1);
        podglad.pokazan = 0;
        wspolne::UruchomProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), podglad.plik});
        return LiniePdfBezLigatur(podglad.plik);
    }

    /// Each expected line is found, in this order, as a whole line of the PDF.
    static void WKolejnosci(const QStringList& linie, const QStringList& oczekiwane)
    {
        int od = 0;
        for (const QString& o : oczekiwane) {
            const int i = linie.indexOf(o, od);
            ASSERT_GE(i, 0) << "brak lub nie w kolejności: " << o.toStdString() << "\n"
                            << linie.join(QLatin1Char('\n')).toStdString();
            od = i + 1;
        }
    }

    mir::RaportForm stary;
    wspolne::PodgladDoPdf podglad;
    wspolne::ZapisKomunikatow komunikaty;
};

const QStringList kOtwarcie = {"Data badania: 05-06-2026"};
const QStringList kPacjent = {"Nazwisko i imię: Żółkiewska Łucja", "Data urodzenia: 1975-11-30"};

TEST_F(RaportyPdf, TetniceDoglowowe)
{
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
    WKolejnosci(l, kOtwarcie + QStringList{"Wynik badania USG tętnic dogłowowych", "Aparat: Vivid E9"} + kPacjent +
                       QStringList{"Tętnice szyjne wspólne", "prawa ściana gładka", "prędkość przepływu 80 cm/sek",
                                   "lewa ściana pogrubiała", "prędkość przepływu 75 cm/sek",
                                   "Tętnice szyjne wewnętrzne", "prawa blaszka 30%", "prędkość przepływu 95 cm/sek",
                                   "lewa bez zmian", "prędkość przepływu 90 cm/sek", "Tętnice kręgowe",
                                   "prawa prawidłowa w odcinkach V1-V3, o średnicy 4,2", "prędkość przepływu 45 cm/sek",
                                   "test czynnościowy ujemny", "lewa nieprawidłowa 3,1", "prędkość przepływu 30 cm/sek",
                                   "test czynnościowy dodatni", "WNIOSKI",
                                   "Miażdżyca tętnic szyjnych bez istotnych zwężeń."});
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
}

TEST_F(RaportyPdf, TetniceKonczynDolnych)
{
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
    for (const char* z : {"ZKD_ZU_P", "ZKD_ZU_L", "ZKD_ZP_P", "ZKD_ZP_L"}) {
        const QString p = QString::fromLatin1(z);
        mir::DodajPozycjeRaportu(r, p + "S", "1");
        mir::DodajPozycjeRaportu(r, p + "ST", "ściana " + p);
        mir::DodajPozycjeRaportu(r, p + "ZN", "2");
        mir::DodajPozycjeRaportu(r, p + "ZA", "2");
        mir::DodajPozycjeRaportu(r, p + "ZAU", "skrzeplina " + p);
        mir::DodajPozycjeRaportu(r, p + "TE", "1");
        mir::DodajPozycjeRaportu(r, p + "CT", "3 sekundy");
    }
    const QStringList l = Pdf(&TFormCreateWydruk::PrzygotujWynikUSGZylKonczynDolnych, r);
    QStringList oczekiwane =
        kOtwarcie + QStringList{"Wynik badania USG żył kończyn dolnych", "Aparat: Acuson"} + kPacjent;
    for (const auto& [naglowek, z] : {std::pair{"Prawa żyła udowa", "ZKD_ZU_P"}, std::pair{"Lewa żyła udowa", "ZKD_ZU_L"},
                                      std::pair{"Prawa żyła podkolanowa", "ZKD_ZP_P"},
                                      std::pair{"Lewa żyła podkolanowa", "ZKD_ZP_L"}})
        oczekiwane << QString::fromUtf8(naglowek) << QStringLiteral("ściany naczynia pogrubiałe ściana %1").arg(z)
                   << QStringLiteral("naczynie częściowo zap. się pod wpływem kompresji")
                   << QStringLiteral("wykazano cechy przebytej zakrzepicy skrzeplina %1").arg(z)
                   << QStringLiteral("w czasie testów uciskowych i próby Valsalvy: stwierdzono istotne refluksy o "
                                     "czasie trwania: 3 sekundy");
    oczekiwane << "WNIOSKI" << "Przebyta zakrzepica żyły podkolanowej lewej.";
    WKolejnosci(l, oczekiwane);
}

TEST_F(RaportyPdf, BadaniePodmiotowe)
{
    const char* klucze[] = {"BPOD_KL", "BPOD_CT", "BPOD_ZR", "BPOD_UP", "BPOD_CU",
                            "BPOD_ZL", "BPOD_WR", "BPOD_IO", "BPOD_LS"};
    const char* etykiety[] = {"Bóle w klatce piersiowej", "Nadciśnienie tętnicze", "Zaburzenia rytmu serca",
                              "Utraty przytomności", "Cukrzyca", "Zaburzenia lipidowe", "Wywiad rodzinny",
                              "Inne objawy", "Leczenie stosowane wcześniej"};
    mir::RaportForm r = Raport({{"BPOD_OC", "Duszność wysiłkowa od roku."}});
    for (int i = 0; i < 9; ++i)
        mir::DodajPozycjeRaportu(r, QString::fromLatin1(klucze[i]), QStringLiteral("wpis %1 źdźbło").arg(i + 1));
    const QStringList l = Pdf(&TFormCreateWydruk::PrzygotujBadaniePodmiotowe, r);
    QStringList oczekiwane = kOtwarcie + QStringList{"Badanie podmiotowe"} + kPacjent +
                             QStringList{"Opis choroby: Duszność wysiłkowa od roku."};
    for (int i = 0; i < 9; ++i)
        oczekiwane << QStringLiteral("%1. %2: wpis %1 źdźbło").arg(i + 1).arg(QString::fromUtf8(etykiety[i]));
    WKolejnosci(l, oczekiwane);
    EXPECT_FALSE(l.join('\n').contains("Aparat:"));
}

TEST_F(RaportyPdf, BadaniePrzedmiotowe)
{
    mir::RaportForm r;
    for (const char* k : {"BPRZ_GSP", "BPRZ_GSL", "BPRZ_GSG", "BPRZ_OS", "BPRZ_OSZM", "BPRZ_OSZA", "BPRZ_OSZP",
                          "BPRZ_OSZT", "BPRZ_RS", "BPRZ_CT", "BPRZ_OK", "BPRZ_OKGP", "BPRZ_OKO", "BPRZ_B", "BPRZ_T",
                          "BPRZ_TU", "BPRZ_TP", "BPRZ_TPT", "BPRZ_O", "BPRZ_ZKD", "BPRZ_I", "BPRZ_OCT", "BPRZ_SNT",
                          "BPRZ_LT", "BPRZ_PT"})
        mir::DodajPozycjeRaportu(r, QString::fromLatin1(k), QStringLiteral("w-") + QString::fromLatin1(k).mid(5));
    for (const char* k : {"BPRZ_OC", "BPRZ_SN", "BPRZ_L", "BPRZ_P"})
        mir::DodajPozycjeRaportu(r, QString::fromLatin1(k), QStringLiteral("1"));
    const QStringList l = Pdf(&TFormCreateWydruk::PrzygotujBadaniePrzedmiotowe, r);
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

// A result table in layouts 1 and 4 under its heading, with its note, laid out on the page: each row's cells
// on one line in order, the superscript of "g/m2" beside its unit.
TEST_F(RaportyPdf, TabelaWynikowNaStronie)
{
    mir::raporty::OtworzRaport(*forma, mir::RaportForm(), QStringLiteral("Wynik badania"), QStringLiteral("Nowak Anna"),
                               QStringLiteral("1980-03-04"), QStringLiteral("05-06-2026"), false);
    mir::raporty::Sekcja wymiary{QStringLiteral("Wymiary")};
    QTextTable* t = mir::raporty::NowaTabelaWynikow(*forma, 8);
    mir::raporty::DodajWierszTabeli(1, t, {"Masa lewej komory", "LVM", "180", "g", "Indeks masy", "LVMI", "95", "g/m2"});
    mir::raporty::DodajWierszTabeli(1, t, {"Aorta wstępująca", "AAo", "32", "mm", "", "", "", ""});
    mir::raporty::ZakonczSekcjeTabeli(*forma, wymiary, t, false, QStringLiteral("Pomiary w projekcji przymostkowej."));
    mir::raporty::Sekcja obciazenie{QStringLiteral("Próba")};
    t = mir::raporty::NowaTabelaWynikow(*forma, 6);
    mir::raporty::DodajWierszTabeli(4, t, {"Parametr", "Spoczynek", "Szczyt", "", "", "", "", ""});
    mir::raporty::DodajWierszTabeli(4, t, {"Częstość serca", "62", "148", "", "", "", "", ""});
    mir::raporty::ZakonczSekcjeTabeli(*forma, obciazenie, t, true, QString());
    mir::raporty::ZakonczRaport(*forma);
    EXPECT_EQ(forma->PodgladWydruku(false, QString(), -1, true, false), 0);
    WKolejnosci(LiniePdfBezLigatur(podglad.plik), {"Wymiary", "Masa lewej komory LVM 180 g Indeks masy LVMI 95 g/m2", "Aorta wstępująca AAo 32 mm",
                    "Pomiary w projekcji przymostkowej.", "Próba", "Parametr Spoczynek Szczyt", "Częstość serca 62 148"});
}

// Without the registration the form answers as before, for every kind of this family.
TEST_F(RaportyPdf, BezRejestracjiModulNiedostepny)
{
    mir::raporty::WyrejestrujRaporty();
    for (Czlonek c : {&TFormCreateWydruk::PrzygotujWynikUSGTetnicDoglowowych,
                      &TFormCreateWydruk::PrzygotujWynikUSGTetnicKonczynDolnych,
                      &TFormCreateWydruk::PrzygotujWynikUSGZylKonczynDolnych,
                      &TFormCreateWydruk::PrzygotujBadaniePodmiotowe, &TFormCreateWydruk::PrzygotujBadaniePrzedmiotowe}) {
        komunikaty.pokazane.clear();
        (forma.get()->*c)(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
        EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Moduł nie jest jeszcze dostępny.")});
        EXPECT_TRUE(Zrzut().isEmpty());
    }
    // The kinds other builders will serve keep that answer with the registration in place.
    mir::raporty::ZarejestrujRaporty();
    komunikaty.pokazane.clear();
    forma->PrzygotujWynikEcho(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Moduł nie jest jeszcze dostępny.")});
}

}  // namespace
}  // namespace raporty_test
