// The document form's own members, as the office window's occupational-medicine items call them: before
// the registration a member fails and leaves no document; after it, each member builds its own document from the
// program's occupational-medicine dialog; after it is withdrawn, a member fails again.
#include "DaneOrzeczen.h"

#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiFormularzy.h"
#include "reports/RaportyBadan.h"

#include <functional>

namespace orzeczenia_test {
namespace {

TEST_F(Orzeczenia, CzlonkowieFormyPrzezRejestracje)
{
    // One snapshot holding every tab's values; the stand-in dialog gives no name or address.
    DaneMedycynyPracy dane = DaneNegatywne(Negatywne());
    for (const DaneMedycynyPracy& d : {DaneOkresowe(Okresowe()), DaneSkierowania(Skierowanie()),
                                       DaneKierowcy(Kierowca()), DaneSzpitala(Szpital())}) {
        for (auto it = d.Migawka.Teksty.begin(); it != d.Migawka.Teksty.end(); ++it)
            dane.Migawka.Teksty[it.key()] = it.value();
        for (auto it = d.Migawka.Zaznaczenia.begin(); it != d.Migawka.Zaznaczenia.end(); ++it)
            dane.Migawka.Zaznaczenia[it.key()] = it.value();
        for (auto it = d.Migawka.Indeksy.begin(); it != d.Migawka.Indeksy.end(); ++it)
            dane.Migawka.Indeksy[it.key()] = it.value();
    }
    dane.ImieNazwisko.clear();
    dane.Adres.clear();
    FakeUslugi uslugi;
    uslugi.formularze.formMedycynaPracy.migawka = dane.Migawka;
    wspolne::ZapisKomunikatow komunikaty;
    forma->Komunikaty = &komunikaty;

    using Budowniczy = void (*)(TFormCreateWydruk&, const DaneMedycynyPracy&);
    const struct {
        const char* tag;
        void (TFormCreateWydruk::*czlonek)();
        Budowniczy budowniczy;
    } przypadki[] = {
        {"1", &TFormCreateWydruk::PrzygotujOrzeczenieKierowcy, &mir::raporty::PrzygotujOrzeczenieKierowcy},
        {"2", &TFormCreateWydruk::PrzygotujOrzeczenieOkresowe, &mir::raporty::PrzygotujOrzeczenieOkresowe},
        {"4", &TFormCreateWydruk::PrzygotujOrzeczenieNegatywne, &mir::raporty::PrzygotujOrzeczenieNegatywne},
        {"5", &TFormCreateWydruk::PrzygotujSkierowanieNaBadania, &mir::raporty::PrzygotujSkierowanieNaBadania},
        {"7", &TFormCreateWydruk::PrzygotujSkierowanieSzpitalPsychiatryczny,
         &mir::raporty::PrzygotujSkierowanieSzpitalPsychiatryczny},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tag);
        p.budowniczy(*forma, dane);
        const QStringList wprost = Zrzut();
        const QString tytul = forma->TytulDokumentu;
        ASSERT_FALSE(wprost.isEmpty());

        // Not registered: the member fails and no earlier document stays behind.
        komunikaty.pokazane.clear();
        EXPECT_THROW((forma.get()->*p.czlonek)(), std::bad_function_call);
        EXPECT_TRUE(komunikaty.pokazane.isEmpty());
        EXPECT_TRUE(Zrzut().isEmpty());

        mir::raporty::ZarejestrujRaporty();
        komunikaty.pokazane.clear();
        forma->TytulDokumentu.clear();
        (forma.get()->*p.czlonek)();
        const QStringList przezCzlonka = Zrzut();
        mir::raporty::WyrejestrujRaporty();
        EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
        EXPECT_EQ(przezCzlonka, wprost) << Roznica(wprost, przezCzlonka);
        EXPECT_EQ(forma->TytulDokumentu, tytul);

        komunikaty.pokazane.clear();
        EXPECT_THROW((forma.get()->*p.czlonek)(), std::bad_function_call);
        EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    }
}

}  // namespace
}  // namespace orzeczenia_test
