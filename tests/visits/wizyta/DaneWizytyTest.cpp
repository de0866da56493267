// The visit window's rules without widgets: form kinds, the checks before a save, the reporting status and
// the event kind of a new visit.
#include "data/raport/RaportForm.h"
#include "data/stanowiska/Stanowiska.h"
#include "visits/DaneWizyty.h"

#include <gtest/gtest.h>

namespace {

// Makes a form with one filled field and the type entry after it, so the kind has to be found past
// another entry.
QString FormularzZTypem(const QString& typ)
{
    mir::RaportForm f;
    mir::DodajPoleRaportu(f, QStringLiteral("MemoOpisCis"), QStringLiteral("120/80"));
    mir::DodajPozycjeRaportu(f, QStringLiteral("FORM_TYPE"), typ);
    return mir::ZamienRaportNaTekst(f);
}

TEST(DaneWizyty, RodzajFormularzaZOpisu)
{
    // The type is compared exactly: lower case or a trailing blank turns a known name into kind 1,
    // the value for everything that is not recognised, including an empty text. The last row is
    // written by hand to show the stored layout: a line with the name, a line with the value and a
    // separator line.
    const struct {
        QString opis;
        int rodzaj;
    } przypadki[] = {
        {QString(), 1},
        {QStringLiteral("Pacjent zgłasza ból głowy."), 1},
        {FormularzZTypem(QStringLiteral("FORM_GIN")), 2},
        {FormularzZTypem(QStringLiteral("FORM_KOSM")), 3},
        {FormularzZTypem(QStringLiteral("FORM_OPIS2")), 4},
        // The patient's sections and near misses are plain descriptions.
        {FormularzZTypem(QStringLiteral("FORM_OPIS")), 1},
        {FormularzZTypem(QStringLiteral("form_gin")), 1},
        {FormularzZTypem(QStringLiteral("FORM_GIN ")), 1},
        {QStringLiteral("FORM_TYPE\nFORM_OPIS2\n#@#\n"), 4},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(RodzajFormularzaOpisu(p.opis), p.rodzaj) << p.opis.toStdString();
}

TEST(DaneWizyty, PierwszyNiespelnionyWarunekDecyduje)
{
    const QString nazwa = QStringLiteral("Wypełnij pole [Nazwa wizyty]");
    const QString typ = QStringLiteral("Typ Zdarzenia Medycznego musi być podany!");
    const QString oid = QStringLiteral("Jeżeli wybrano skierowanie lub zlecenie elektroniczne/papierowe, to należy podać "
                                       "OID Usługodawcy!");
    const QString numer = QStringLiteral("Jeżeli wybrano skierowanie lub zlecenie elektroniczne/papierowe, to należy "
                                         "podać numer skierowania/zlecenia!");
    // Each row lacks one thing fewer than the row above, which fixes the order of the checks:
    // name, event type, OID, number. The first row lacks both name and type, yet only the name is
    // reported. A referral of 2 without an OID or of 4 without a number is refused, while 0 passes
    // with both empty.
    const struct {
        const char* nazwa;
        const char* typ;
        int skierowanie;
        const char* oid;
        const char* numer;
        QString komunikat;  // empty: passes
    } przypadki[] = {
        {"", "", 1, "", "", nazwa},
        {"Porada", "", 1, "", "", typ},
        {"Porada", "4 Porada", 2, "", "", oid},
        {"Porada", "4 Porada", 4, "1.2.3", "", numer},
        {"Porada", "4 Porada", 1, "1.2.3", "12", QString()},
        {"Porada", "4 Porada", 0, "", "", QString()},
        // Texts are taken as they are: blanks count as content.
        {" ", " ", 3, " ", " ", QString()},
    };
    for (const auto& p : przypadki) {
        PolaZdarzenia z;
        z.Typ = QString::fromUtf8(p.typ);
        z.Skierowanie = p.skierowanie;
        z.OID = QString::fromUtf8(p.oid);
        z.Numer = QString::fromUtf8(p.numer);
        const std::optional<BladWizyty> b = SprawdzWizyte(QString::fromUtf8(p.nazwa), z);
        // No error is turned into an empty text, so passing and failing rows go through the same
        // comparison.
        EXPECT_EQ(b ? b->Komunikat : QString(), p.komunikat) << p.nazwa << '|' << p.typ << '|' << p.skierowanie;
    }
}

TEST(DaneWizyty, StatusZgloszeniaPoZapisie)
{
    PolaZdarzenia zapisane;
    zapisane.Typ = QStringLiteral("4 Porada");
    zapisane.Platnik = 2;
    zapisane.OddzialNFZ = QStringLiteral("06 - Małopolski");
    // Copies the stored fields and applies the change to the copy, so each row differs from the
    // stored state just in what its function sets.
    const auto zmien = [&](auto f) {
        PolaZdarzenia z = zapisane;
        f(z);
        return z;
    };
    // A new visit gets 0 whatever status was passed in, here 5. A visit with a reference goes from
    // 1 to 2 when a reported field differs, even in letter case alone; without a reference it
    // stays at 0. Changing the type of a reported visit to "nie dotyczy" is undone: alone it
    // leaves 1, but together with another payer it gives 2.
    const struct {
        const char* opis;
        bool nowa;
        const char* refId;
        int status;
        PolaZdarzenia biezace;
        int oczekiwany;
        bool przywrocony;
    } przypadki[] = {
        {"nowa", true, "", 5, zapisane, 0, false},
        {"zgłoszona bez zmian", false, "REF", 1, zapisane, 1, false},
        {"zgłoszona, inny płatnik", false, "REF", 1, zmien([](PolaZdarzenia& z) { z.Platnik = 1; }), 2, false},
        {"zgłoszona, inny oddział (wielkość liter)", false, "REF", 1,
         zmien([](PolaZdarzenia& z) { z.OddzialNFZ = QStringLiteral("06 - MAŁOPOLSKI"); }), 2, false},
        {"zgłoszona, numer skierowania", false, "REF", 1, zmien([](PolaZdarzenia& z) { z.Numer = QStringLiteral("7"); }),
         2, false},
        {"niezgłoszona, inny płatnik", false, "", 0, zmien([](PolaZdarzenia& z) { z.Platnik = 0; }), 0, false},
        {"zgłoszona, typ na nie dotyczy", false, "REF", 1,
         zmien([](PolaZdarzenia& z) { z.Typ = QStringLiteral("nie dotyczy"); }), 1, true},
        {"zgłoszona, nie dotyczy i inny płatnik", false, "REF", 1,
         zmien([](PolaZdarzenia& z) {
             z.Typ = QStringLiteral("nie dotyczy");
             z.Platnik = 0;
         }),
         2, true},
        {"niezgłoszona, typ na nie dotyczy", false, "", 0,
         zmien([](PolaZdarzenia& z) { z.Typ = QStringLiteral("nie dotyczy"); }), 0, false},
    };
    for (const auto& p : przypadki) {
        // A copy is needed because the function may write the stored type back into the fields it
        // is given.
        PolaZdarzenia biezace = p.biezace;
        bool przywrocony = false;
        EXPECT_EQ(StatusZMPoZapisie(p.nowa, QString::fromLatin1(p.refId), p.status, zapisane, biezace, &przywrocony),
                  p.oczekiwany)
            << p.opis;
        EXPECT_EQ(przywrocony, p.przywrocony) << p.opis;
        if (p.przywrocony)
            EXPECT_EQ(biezace.Typ, zapisane.Typ) << p.opis;
    }

    // "nie dotyczy" already stored: kept without restoring.
    PolaZdarzenia nieDotyczy = zapisane;
    nieDotyczy.Typ = QStringLiteral("nie dotyczy");
    PolaZdarzenia biezace = nieDotyczy;
    // Starts as true to show that the function clears the flag itself instead of leaving the
    // caller's value.
    bool przywrocony = true;
    EXPECT_EQ(StatusZMPoZapisie(false, QStringLiteral("REF"), 1, nieDotyczy, biezace, &przywrocony), 1);
    EXPECT_FALSE(przywrocony);
}

TEST(DaneWizyty, TypZdarzeniaNowejWizyty)
{
    // The list of stations is global, so it is emptied before the test and again at the end;
    // stations of other tests could otherwise answer for the numbers used here.
    ListaStanowisk.Wyczysc();
    MirStanowisko z;
    z.IDST = 1;
    mir::DodajPoleRaportu(z.ZMUstawienia, QStringLiteral("ZMType"), QStringLiteral("9 Badanie"));
    MirStanowisko bez;
    bez.IDST = 2;
    // The setting exists but is empty. It must lead to the default "4 Porada", just like station
    // 7, which is not on the list at all.
    mir::DodajPoleRaportu(bez.ZMUstawienia, QStringLiteral("ZMType"), QString());
    ListaStanowisk.Dodaj(z);
    ListaStanowisk.Dodaj(bez);
    EXPECT_EQ(TypZdarzeniaStanowiska(1), QStringLiteral("9 Badanie"));
    EXPECT_EQ(TypZdarzeniaStanowiska(2), QStringLiteral("4 Porada"));
    EXPECT_EQ(TypZdarzeniaStanowiska(7), QStringLiteral("4 Porada"));
    ListaStanowisk.Wyczysc();
}

}  // namespace
