// The program's own registration (the one main runs) and the start-up check over it: with it every service,
// builder and callback is there; without one, the check names exactly what is missing.
#include "app/ui/UslugiProgramu.h"
#include "data/db/MirovelBazaModule.h"
#include "data/schema/AktualizacjaBazy.h"
#include "data/uslugi/Uslugi.h"
#include "print/BudowniczowieZewnetrzni.h"
#include "print/TFormCreateWydruk.h"
#include "shell/UruchomienieModulu.h"
#include "shell/ui/Okna.h"
#include "shell/ui/TFormStarter.h"
#include "Srodowisko.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace start {
namespace {

// Over the start window's temporary folders; the program's registration replaces the environment's fakes
// for the test and is gone before they are restored. The fakes are taken out first: the program's
// registration must fill an empty registry, or a service it forgot would pass as the fake's.
class UslugiProgramuTest : public SrodowiskoStartu {
protected:
    void SetUp() override
    {
        SrodowiskoStartu::SetUp();
        OproznijRejestr();
        program.emplace();
    }
    static void OproznijRejestr()
    {
        RejestrUslug() = Uslugi{};
        if (MirDM)
            MirDM->AktualizacjaSchematu = nullptr;
        mir::HakiAktualizacjiBazy().PrzeladujSlowniki = nullptr;
        mir::HakiAktualizacjiBazy().Komunikat = nullptr;
        mir::UstawOknoKonfiguracji(nullptr);
        FormCreateWydruk().ZrodloNaglowka = nullptr;
        FormCreateWydruk().ZrodloNaglowkaRecepty = nullptr;
        FormCreateWydruk().ZrodloPodgladu = nullptr;
        mir::druk::Budowniczowie() = mir::druk::BudowniczowieZewnetrzni{};
    }
    void TearDown() override
    {
        starter.reset();
        Okna::ZniszczWszystkie();
        program.reset();
        mir::HakiAktualizacjiBazy().PrzeladujSlowniki = nullptr;
        SrodowiskoStartu::TearDown();
    }

    std::optional<mir::UslugiProgramu> program;
};

TEST_F(UslugiProgramuTest, RejestracjaProgramuJestKompletna)
{
    // Emptied, the registry lacks every part, each of them named.
    program.reset();
    OproznijRejestr();
    const QStringList pustyRejestr = mir::BrakujaceUslugi();
    for (const char* nazwa : {"UslugiPacjentow", "UslugiWizyt", "UslugiEdytorowRezerwacji", "UslugiRejestracji",
                              "UslugiFormularzy", "UslugiWydrukow", "UslugiStatystyk", "UslugiWiadomosci",
                              "UslugiEZdrowia", "UslugiPodpisu", "TMirDM::AktualizacjaSchematu",
                              "HakiAktualizacji::PrzeladujSlowniki", "HakiAktualizacji::Komunikat",
                              "OknoKonfiguracji", "TFormCreateWydruk::ZrodloNaglowka",
                              "TFormCreateWydruk::ZrodloNaglowkaRecepty", "TFormCreateWydruk::ZrodloPodgladu",
                              "TFormCreateWydruk::PrzygotujWynikEcho"})
        EXPECT_TRUE(pustyRejestr.contains(QString::fromLatin1(nazwa))) << nazwa;
    program.emplace();
    EXPECT_EQ(mir::BrakujaceUslugi(), QStringList());
    TFormStarter& s = Starter();
    mir::UslugiProgramu::PolaczOknoStartowe(s);
    EXPECT_EQ(mir::BrakujaceUslugi(s), QStringList());
}

// One missing piece of each kind is named, and only that one.
TEST_F(UslugiProgramuTest, BrakujacaCzescJestNazwana)
{
    const struct {
        const char* brak;
        std::function<void()> usun;
    } przypadki[] = {
        {"UslugiEZdrowia", [] { RejestrUslug().ezdrowie = nullptr; }},
        {"UslugiPodpisu", [] { RejestrUslug().podpisy = nullptr; }},
        {"TMirDM::AktualizacjaSchematu", [] { MirDM->AktualizacjaSchematu = nullptr; }},
        {"OknoKonfiguracji", [] { mir::UstawOknoKonfiguracji(nullptr); }},
        {"TFormCreateWydruk::ZrodloNaglowka", [] { FormCreateWydruk().ZrodloNaglowka = nullptr; }},
        {"TFormCreateWydruk::PrzygotujSkierowanieFizjoterapia",
         [] { mir::druk::Budowniczowie().PrzygotujSkierowanieFizjoterapia = nullptr; }},
        {"TFormCreateWydruk::PrzygotujWynikiLaboratoryjne",
         [] { mir::druk::Budowniczowie().PrzygotujWynikiLaboratoryjne = nullptr; }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.brak);
        program.reset();
        program.emplace();
        p.usun();
        const QStringList brak = mir::BrakujaceUslugi();
        EXPECT_EQ(brak, QStringList{QString::fromLatin1(p.brak)});
        EXPECT_TRUE(mir::KomunikatBrakujacychUslug(brak).contains(QString::fromLatin1(p.brak)));
    }
}

// Leaving, the registration takes everything with it: nothing outlives the services it pointed to.
TEST_F(UslugiProgramuTest, PoWyrejestrowaniuNicNieZostaje)
{
    program.reset();
    const QStringList brak = mir::BrakujaceUslugi();
    for (const char* nazwa : {"UslugiPacjentow", "UslugiWizyt", "UslugiEdytorowRezerwacji", "UslugiRejestracji",
                              "UslugiFormularzy", "UslugiWydrukow", "UslugiStatystyk", "UslugiWiadomosci",
                              "UslugiEZdrowia", "UslugiPodpisu", "OknoKonfiguracji",
                              "TFormCreateWydruk::ZrodloNaglowkaRecepty", "TFormCreateWydruk::PrzygotujWynikEcho",
                              "TFormCreateWydruk::PrzygotujRaportKartyKlienta"})
        EXPECT_TRUE(brak.contains(QString::fromLatin1(nazwa))) << nazwa;
}

// The start window built but not wired names the commands that would lead nowhere.
TEST_F(UslugiProgramuTest, NiepolaczoneOknoStartoweJestNazwane)
{
    EXPECT_EQ(mir::BrakujaceUslugi(Starter()),
              (QStringList{"TFormStarter::PokazArchiwum", "TFormStarter::SprawdzAktualizacje", "TFormStarter::PokazZmiany"}));
}

}  // namespace
}  // namespace start
