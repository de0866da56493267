// The ICD-10 choice of the entry dialogs as one table: every variant with codes the cache knows, a code it
// lacks, nothing chosen and Cancel; and the dictionary's preset from the dialog's code field.
#include <gtest/gtest.h>

#include "common/FakeUslugi.h"
#include "data/slowniki/Slowniki.h"
#include "forms/WyborICD10.h"

namespace {

using mir::WariantICD10;

// Both tests run against a dictionary that holds just two codes, so a code such as "Z99 X" is sure
// to be unknown.
class WyborICD10 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dictionary is shared by the whole program: it is emptied before filling, so entries
        // left by another test can't turn an unknown code into a known one, and again in TearDown.
        SlownikRozpoznan.Wyczysc();
        for (auto [kod, nazwa] : {std::pair{"J06.9", "Ostre zakażenie górnych dróg oddechowych"},
                                  std::pair{"I10", "Samoistne nadciśnienie"}}) {
            SL_Item it;
            it.kod = QString::fromUtf8(kod);
            it.nazwa = QString::fromUtf8(nazwa);
            SlownikRozpoznan.Dodaj(it);
        }
    }
    void TearDown() override { SlownikRozpoznan.Wyczysc(); }
    // GoogleTest builds a new fixture for each test, so the recorded calls start afresh and the
    // first one belongs to the running test.
    FakeUslugi uslugi;
};

TEST_F(WyborICD10, EachVariantWritesItsFields)
{
    const char* const n1 = "Ostre zakażenie górnych dróg oddechowych";
    const char* const n2 = "Samoistne nadciśnienie";
    struct Przypadek {
        WariantICD10 wariant;
        QStringList kody;
        const char* poleKodow;  // null: the field is left alone
        QString poleNazw;       // null: the field is left alone
    };
    const QStringList znane{QStringLiteral("J06.9"), QStringLiteral("I10")};
    // The blank in "Z99 X" shows the difference in delimiting: most variants that write codes
    // quote it, giving I10,"Z99 X", while MedycynaPracy9 joins plainly, giving I10,Z99 X.
    const QStringList zBrakiem{QStringLiteral("I10"), QStringLiteral("Z99 X")};
    auto T = [](const char* a) { return QString::fromUtf8(a); };
    // For an unknown code the code itself stands in for the name, as in "Z99 X - Z99 X".
    // MedycynaPracy7 leaves the name empty instead, so its text ends with the blank after the
    // code.
    const Przypadek przypadki[] = {
        {WariantICD10::Skierowanie, znane, "J06.9,I10", T(n1) + ", " + T(n2)},
        {WariantICD10::Skierowanie, zBrakiem, "I10,\"Z99 X\"", T(n2) + ", Z99 X"},
        {WariantICD10::ZgodaKarta, znane, nullptr, "J06.9 - " + T(n1) + "\r\nI10 - " + T(n2)},
        {WariantICD10::ZgodaKarta, zBrakiem, nullptr, "I10 - " + T(n2) + "\r\nZ99 X - Z99 X"},
        {WariantICD10::LekarzKierujacy, znane, "J06.9,I10", QString()},
        {WariantICD10::LekarzKierujacy, zBrakiem, "I10,\"Z99 X\"", QString()},
        {WariantICD10::MedycynaPracy7, znane, nullptr, "J06.9 " + T(n1) + ", I10 " + T(n2)},
        {WariantICD10::MedycynaPracy7, zBrakiem, nullptr, "I10 " + T(n2) + ", Z99 X "},
        {WariantICD10::MedycynaPracy9, znane, "J06.9,I10", T(n1) + ", " + T(n2)},
        {WariantICD10::MedycynaPracy9, zBrakiem, "I10,Z99 X", T(n2) + ", Z99 X"},
        {WariantICD10::SiatkiPsychiatria, znane, "J06.9,I10", QString()},
        {WariantICD10::SiatkiPsychiatria, zBrakiem, "I10,\"Z99 X\"", QString()},
        {WariantICD10::MemoDiagnoza, znane, nullptr, "J06.9 " + T(n1) + "\r\nI10 " + T(n2)},
        {WariantICD10::MemoDiagnoza, zBrakiem, nullptr, "I10 " + T(n2) + "\r\nZ99 X Z99 X"},
        {WariantICD10::SkierowanieSzpitalne, znane, "J06.9,I10", T(n1) + "\r\n" + T(n2)},
        {WariantICD10::SkierowanieSzpitalne, zBrakiem, "I10,\"Z99 X\"", T(n2) + "\r\nZ99 X"},
    };
    for (const auto& p : przypadki) {
        const int w = int(p.wariant);
        // 1 is acceptance and 2 is Cancel. The fake holds the same chosen codes for both, so the
        // outcome must follow the modal result, not the list.
        for (int wynikOkna : {1, 2}) {
            uslugi.wizyty.formSlownikWybor.wynik.Wybrane = p.kody;
            uslugi.wizyty.formSlownikWybor.wynikShowModal = wynikOkna;
            const mir::WynikICD10 r = mir::WybierzICD10(p.wariant, QString());
            if (wynikOkna != 1) {
                EXPECT_FALSE(r.Wybrano || r.UstawKody || r.UstawNazwy) << "Cancel changes nothing, variant " << w;
                continue;
            }
            EXPECT_TRUE(r.Wybrano) << w;
            EXPECT_EQ(r.UstawKody, p.poleKodow != nullptr) << w;
            if (p.poleKodow)
                EXPECT_EQ(r.Kody, QString::fromUtf8(p.poleKodow)) << w;
            EXPECT_EQ(r.UstawNazwy, !p.poleNazw.isNull()) << w;
            // Qt treats a null and an empty string as equal, so for a variant that leaves the
            // names alone this checks that no text is returned.
            EXPECT_EQ(r.Nazwy, p.poleNazw) << w;
        }
        // Nothing chosen leaves both fields alone.
        const mir::WynikICD10 pusty = mir::WynikWyboruICD10(p.wariant, {}, SlownikRozpoznan);
        EXPECT_FALSE(pusty.Wybrano || pusty.UstawKody || pusty.UstawNazwy) << w;
    }
    // value(0) gives an empty string when no call was recorded, so a missing call fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::UstawSlownik")).value(0),
              QStringLiteral("TFormSlownikWybor::UstawSlownik(Słownik rozpoznań,5,true,,0,false)"));
}

TEST_F(WyborICD10, ThePresetComesFromTheCodeField)
{
    // Commas and blanks both separate codes, empty pieces are dropped and quotes keep a blank
    // inside a code: "J06.9 I10,,E11" gives three codes, "\"Z99 X\",I10" two. Codes absent from
    // the dictionary, such as F32, are preset too. LekarzKierujacy writes codes but takes no
    // preset.
    const struct {
        WariantICD10 wariant;
        const char* pole;
        QStringList wybrane;
    } przypadki[] = {
        {WariantICD10::Skierowanie, "J06.9, I10", {"J06.9", "I10"}},
        {WariantICD10::SkierowanieSzpitalne, "\"Z99 X\",I10", {"Z99 X", "I10"}},
        {WariantICD10::MedycynaPracy9, "J06.9 I10,,E11", {"J06.9", "I10", "E11"}},
        {WariantICD10::SiatkiPsychiatria, " F32 , F41.1 ", {"F32", "F41.1"}},
        {WariantICD10::ZgodaKarta, "J06.9", {}},
        {WariantICD10::LekarzKierujacy, "J06.9", {}},
        {WariantICD10::MedycynaPracy7, "J06.9", {}},
        {WariantICD10::MemoDiagnoza, "J06.9", {}},
    };
    for (const auto& p : przypadki) {
        uslugi.wizyty.formSlownikWybor.wynikShowModal = 2;
        mir::WybierzICD10(p.wariant, QString::fromUtf8(p.pole));
        // One fake serves all rows, so the ZgodaKarta row also proves that F32 and F41.1 from the
        // row before it are gone.
        EXPECT_EQ(uslugi.wizyty.formSlownikWybor.wybrane, p.wybrane) << p.pole;
    }
}

}  // namespace
