// The program's own printing state as the selection object changes and restores it, the paper kinds, and
// the options a fixed-layout job carries to the print system.
#include "common/ZapisKomunikatow.h"
#include "print/ZadaniaDruku.h"
#include "shell/Podajniki.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Returned by value, so every caller has its own copy and a fault switched on in one case cannot
// reach another. A state with no printer chosen resolves to the default, Biuro.
mir::SterownikDrukarekWPamieci Sterownik()
{
    mir::SterownikDrukarekWPamieci s;
    s.drukarki = {QStringLiteral("Biuro"), QStringLiteral("Recepty")};
    s.domyslna = QStringLiteral("Biuro");
    s.podajniki[QStringLiteral("Biuro")] = {{QStringLiteral("Automatycznie"), QStringLiteral("Auto"), 1}};
    // A tray has a shown name, a code and a number. Callers select by the name and the state
    // stores the code: "Podajnik 2" becomes Tray2.
    s.podajniki[QStringLiteral("Recepty")] = {{QStringLiteral("Podajnik 1"), QStringLiteral("Tray1"), 1},
                                             {QStringLiteral("Podajnik 2"), QStringLiteral("Tray2"), 2}};
    return s;
}

// What a job would see: the current printer and its tray.
QString Opis(mir::StanDrukowania& stan, mir::SterownikDrukarek& s)
{
    // Gives for example "Recepty/Tray2"; with no tray chosen nothing follows the slash, as in
    // "Biuro/".
    return stan.Biezaca(s) + QLatin1Char('/') + stan.PodajnikBiezacej(s);
}

struct PrzypadekPodajnika {
    const char* nazwa;
    // Prepares the state or switches on a fault before the selection object exists, so that the
    // object finds it as the state of before.
    std::function<void(mir::StanDrukowania&, mir::SterownikDrukarekWPamieci&)> przed;
    QString drukarka, podajnik;
    bool wynik;
    // Tells whether the printer was changed, not the tray: it stays false when a tray is selected
    // on the printer that is already current.
    bool zmieniono;
    QString poUstawieniu;   // current printer / tray after the selection
    QString poPrzywroceniu; // after Przywroc
    // The exact messages expected, in order; an empty list means that the call must stay silent.
    QStringList komunikaty;
};

}  // namespace

// Runs each selection against a fresh driver and state, looks at the state a job would see, then
// restores and looks again. A failed selection must leave both looks the same.
TEST(StanPodajnikow, SelectionAndRestoreTable)
{
    const auto nic = [](mir::StanDrukowania&, mir::SterownikDrukarekWPamieci&) {};
    // The first row names the printer in small letters and still matches Biuro. In the last row
    // the message carries Tray1, the code and not the shown name: the tray had already been looked
    // up when the printer list failed, and even so nothing was changed.
    const PrzypadekPodajnika przypadki[] = {
        {"the current printer: no change mark, restore changes nothing", nic, QStringLiteral("biuro"), QString(), true,
         false, QStringLiteral("Biuro/"), QStringLiteral("Biuro/"), {}},
        {"another printer and its tray, both restored", nic, QStringLiteral("Recepty"), QStringLiteral("Podajnik 2"),
         true, true, QStringLiteral("Recepty/Tray2"), QStringLiteral("Biuro/"), {}},
        {"a tray on the current printer comes back to none", nic, QStringLiteral("Biuro"), QStringLiteral("Automatycznie"),
         true, false, QStringLiteral("Biuro/Auto"), QStringLiteral("Biuro/"), {}},
        {"an unknown printer: false, no message, nothing changed", nic, QStringLiteral("Brak"), QString(), false, false,
         QStringLiteral("Biuro/"), QStringLiteral("Biuro/"), {}},
        {"an unknown tray: false, nothing changed, nothing restored",
         [](mir::StanDrukowania& st, mir::SterownikDrukarekWPamieci&) { st.Podajniki[QStringLiteral("Biuro")] = QStringLiteral("Auto"); },
         QStringLiteral("Recepty"), QStringLiteral("Podajnik 9"), false, false, QStringLiteral("Biuro/Auto"),
         QStringLiteral("Biuro/Auto"), {}},
        {"no tray named: only the printer is restored, its tray of before stays",
         [](mir::StanDrukowania& st, mir::SterownikDrukarekWPamieci&) { st.Podajniki[QStringLiteral("Recepty")] = QStringLiteral("Tray1"); },
         QStringLiteral("Recepty"), QString(), true, true, QStringLiteral("Recepty/Tray1"), QStringLiteral("Biuro/"), {}},
        {"the tray of the printer put back where it was",
         [](mir::StanDrukowania& st, mir::SterownikDrukarekWPamieci&) {
             // Recepty is already current here, so selecting it sets no change mark, yet its tray
             // goes from Tray1 to Tray2 and the restore must still bring Tray1 back.
             st.Drukarka = QStringLiteral("Recepty");
             st.Podajniki[QStringLiteral("Recepty")] = QStringLiteral("Tray1");
         },
         QStringLiteral("Recepty"), QStringLiteral("Podajnik 2"), true, false, QStringLiteral("Recepty/Tray2"),
         QStringLiteral("Recepty/Tray1"), {}},
        {"a fault of the tray query: false and reported, nothing changed",
         [](mir::StanDrukowania&, mir::SterownikDrukarekWPamieci& s) { s.rzucaj = true; }, QStringLiteral("Recepty"),
         QStringLiteral("Podajnik 1"), false, false, QStringLiteral("Biuro/"), QStringLiteral("Biuro/"),
         {QStringLiteral("ERROR: Podajniki::GetKodPodajnikaRecepty Podajnik 1")}},
        {"a fault of the printer list: false and reported, nothing changed",
         [](mir::StanDrukowania&, mir::SterownikDrukarekWPamieci& s) { s.rzucajListe = true; }, QStringLiteral("Recepty"),
         QStringLiteral("Podajnik 1"), false, false, QStringLiteral("Biuro/"), QStringLiteral("Biuro/"),
         {QStringLiteral("ERROR: Podajniki::SetPrinterKRecepty Tray1")}},
    };
    for (const PrzypadekPodajnika& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        mir::SterownikDrukarekWPamieci s = Sterownik();
        mir::StanDrukowania stan;
        wspolne::ZapisKomunikatow k;
        // Has to come before the selection object is built, so that what it sets counts as the
        // state to return to.
        p.przed(stan, s);
        PO_Podajniki podajniki(&s, &k, &stan);
        const bool wynik = podajniki.UstawDrukarkePodajnik(p.drukarka, p.podajnik);
        EXPECT_EQ(wynik, p.wynik);
        EXPECT_EQ(podajniki.ZmienionoDrukarke, p.zmieniono);
        // The checks below ask the same driver for the current printer, so the faults are switched
        // off first; the fault under test has done its work by now.
        s.rzucaj = s.rzucajListe = false;
        EXPECT_EQ(Opis(stan, s), p.poUstawieniu);
        EXPECT_EQ(k.pokazane, p.komunikaty);
        // The caller restores only after a selection that succeeded; a restore after a failed one must
        // not undo anything either.
        podajniki.Przywroc();
        EXPECT_EQ(Opis(stan, s), p.poPrzywroceniu);
        // The object's own view of the current printer must agree with the state after the
        // restore, whether or not the selection succeeded.
        EXPECT_EQ(podajniki.DrukarkaProgramu(), stan.Biezaca(s));
    }
}

// REC needs both measures above zero; otherwise the paper falls back to A4 portrait, as it does
// for an unknown kind. The state starts as landscape, so false in the last column means that the
// orientation was left alone and true that it was set to portrait. With the switch off nothing
// changes, not even for A4.
TEST(StanPodajnikow, PaperKindsTable)
{
    struct Przypadek {
        const char* papier;
        int w, h;
        bool wlaczone;
        QString rodzaj;
        double szer, wys;
        bool pionowa;
    };
    // The state before each case: a paper of its own, landscape.
    const Przypadek przypadki[] = {
        {"REC", 100, 210, true, QStringLiteral("Custom"), 100, 210, false},  // orientation kept
        {"REC", 0, 210, true, QStringLiteral("A4"), 210, 297, true},
        {"REC", 100, -5, true, QStringLiteral("A4"), 210, 297, true},
        {"DRUKIREC_A4", 1, 1, true, QStringLiteral("A4"), 210, 297, false},
        {"DRUKIREC_A3", 1, 1, true, QStringLiteral("A3"), 297, 420, true},
        {"DRUKIREC_A3", 0, 0, true, QStringLiteral("A4"), 210, 297, true},
        {"A4", 100, 210, true, QStringLiteral("A4"), 210, 297, true},
        {"rec", 100, 210, true, QStringLiteral("A4"), 210, 297, true},  // kinds compare exactly
        {"REC", 100, 210, false, QStringLiteral("Custom"), 50, 60, false},
        {"A4", 100, 210, false, QStringLiteral("Custom"), 50, 60, false},
    };
    // One driver serves all the cases, while the state is built anew for each, because the state
    // is what the call changes.
    mir::SterownikDrukarekWPamieci s = Sterownik();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.papier) + " " + std::to_string(p.w) + "x" + std::to_string(p.h));
        mir::StanDrukowania stan;
        // A size of 50 by 60 mm, which no case asks for, so a row expecting it proves that the
        // call left the paper untouched.
        stan.RodzajPapieru = QStringLiteral("Custom");
        stan.PapierSzerokoscMm = 50;
        stan.PapierWysokoscMm = 60;
        stan.Pionowa = false;
        PO_Podajniki podajniki(&s, nullptr, &stan);
        podajniki.SetPapierRozmiar(QStringLiteral("Biuro"), QString::fromLatin1(p.papier), p.w, p.h, p.wlaczone);
        EXPECT_EQ(stan.RodzajPapieru, p.rodzaj);
        EXPECT_EQ(stan.PapierSzerokoscMm, p.szer);
        EXPECT_EQ(stan.PapierWysokoscMm, p.wys);
        EXPECT_EQ(stan.Pionowa, p.pionowa);
    }
}

TEST(StanPodajnikow, OrientationIsTheCurrentPrintersWhateverPrinterIsNamed)
{
    mir::SterownikDrukarekWPamieci s = Sterownik();
    mir::StanDrukowania stan;
    PO_Podajniki podajniki(&s, nullptr, &stan);
    // The name is not in the driver's list, and the orientation changes all the same; the empty
    // name below gives the same result in the other direction.
    podajniki.SetOrientation(QStringLiteral("Nieznana"), false);
    EXPECT_FALSE(stan.Pionowa);
    podajniki.SetOrientation(QString(), true);
    EXPECT_TRUE(stan.Pionowa);
}

// The driver flag decides the vocabulary. With a driver the tray goes into InputSlot and A4 is
// plain "A4"; without one they become media-source and iso_a4_210x297mm. An empty tray adds no
// option at all.
TEST(ZadaniaDruku, JobOptionsTable)
{
    struct Przypadek {
        const char* nazwa;
        QString rodzaj;
        double w, h;
        bool pionowa;
        QString podajnik;
        bool ppd;
        QStringList opcje;
    };
    // Orientation 3 is portrait and 4 is landscape, as IPP numbers them. A whole measure is
    // written without decimals and a fraction with two, so 99.5 by 210 gives Custom.99.50x210mm.
    const Przypadek przypadki[] = {
        {"prescription paper on a driver's tray", QStringLiteral("Custom"), 100, 210, true, QStringLiteral("Tray2"), true,
         {"InputSlot=Tray2", "media=Custom.100x210mm", "orientation-requested=3"}},
        {"prescription paper on a driverless tray", QStringLiteral("Custom"), 100, 210, false, QStringLiteral("tray-1"),
         false, {"media-source=tray-1", "media=custom_100x210mm_100x210mm", "orientation-requested=4"}},
        {"A4 with no tray chosen", QStringLiteral("A4"), 210, 297, true, QString(), true,
         {"media=A4", "orientation-requested=3"}},
        {"A4 driverless", QStringLiteral("A4"), 210, 297, true, QString(), false,
         {"media=iso_a4_210x297mm", "orientation-requested=3"}},
        {"A3", QStringLiteral("A3"), 297, 420, true, QString(), true, {"media=A3", "orientation-requested=3"}},
        {"a fraction of a millimetre", QStringLiteral("Custom"), 99.5, 210, true, QString(), true,
         {"media=Custom.99.50x210mm", "orientation-requested=3"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        mir::StanDrukowania stan;
        stan.RodzajPapieru = p.rodzaj;
        stan.PapierSzerokoscMm = p.w;
        stan.PapierWysokoscMm = p.h;
        stan.Pionowa = p.pionowa;
        // Flattened to name=value texts in the order they were returned, so the comparison below
        // also fixes the order: tray, paper, orientation.
        QStringList opcje;
        for (const auto& o : mir::druk::OpcjeZadania(stan, p.podajnik, p.ppd))
            opcje << QString::fromUtf8(o.first + '=' + o.second);
        EXPECT_EQ(opcje, p.opcje);
    }
}
