/*
 * Answers the visit window's questions about rights, panel width, loyalty points and the reporting
 * status of diagnosis and observation rows. The functions take plain values and change nothing
 * themselves: the caller asks an Odmowa function first and goes on only when it returns "". It
 * then takes the deletion's effect or the new status from the matching function. An empty RefID,
 * meaning never reported, is what those status rules turn on.
 */
#include "visits/RegulyWizyty.h"

#include "data/slowniki/RekordyPacjenta.h"

#include <cmath>

PrawaWizyty WyliczPrawaWizyty(bool tylkoDoOdczytu, const std::optional<StanowiskoPraw>& wizyty,
                              const std::optional<StanowiskoPraw>& uzytkownika)
{
    PrawaWizyty p;
    p.Dokumentacja = p.Laboratorium = p.Zabiegi = !tylkoDoOdczytu;
    p.EdycjaRozpoznan = !tylkoDoOdczytu;
    // The visit's own station outranks the user's; the two are not merged. Whoever opens the
    // visit, its station's rights apply when it is found.
    const std::optional<StanowiskoPraw>& st = wizyty ? wizyty : uzytkownika;
    // With no station known both visibility flags keep their false defaults.
    if (!st)
        return p;
    p.MedyczneWidoczne = !st->Operator;
    // An operator sees the bill only by right 5, while other stations see it without that right.
    p.RachunekWidoczny = !st->Operator || st->PrawoRachunek;
    if (st->Operator) {
        // These rights let an operator add documents even to a visit that may no longer be edited.
        if (st->PrawoZdjecia)
            p.Dokumentacja = true;
        if (st->PrawoLab)
            p.Laboratorium = true;
    }
    p.Zabiegi = !st->Operator;
    return p;
}

const std::vector<const char*>& KontrolkiMedyczne()
{
    // Built once on the first call, so the returned reference stays valid for later use. The names
    // are plain text: a control renamed in the window must be renamed here too.
    static const std::vector<const char*> k = {
        "ButtonZapisz", "MemoOpisWizyty", "SpeedButtonWstawSkladoweOpisu", "SpeedButton9", "SpeedButton10",
        "CheckBoxDrukujZdjecia", "SpeedButtonMAIL", "SpeedButtonSMS", "ScrollBoxWizyta2", "ScrollBoxGinekolog",
        "ScrollBoxKosmetyka", "MPDrukujKarte", "RichEdit1", "SpeedButton7", "SpeedButton11",
        "ButtonSkierowaniedodaj", "SpeedButton15", "SpeedButtonEskierowanie"};
    return k;
}

const std::vector<const char*>& KontrolkiDokumentacji()
{
    static const std::vector<const char*> k = {"ButtonDodajZdjecie", "ButtonWczytajZdjecia", "ButtonSkanujZdjecie",
                                               "ButtonDodajJakoLink", "ButtonStart",          "ButtonPause",
                                               "ButtonStop",          "ButtonSkanujDokument", "ButtonDodajDokument"};
    return k;
}

const std::vector<const char*>& KontrolkiZabiegow()
{
    static const std::vector<const char*> k = {"ButtonDodajZabieg", "ButtonDodajZSzablonu"};
    return k;
}

const std::vector<const char*>& KontrolkiEdycji()
{
    // SpeedButtonWstawSkladoweOpisu is also in KontrolkiMedyczne: that list governs whether it is
    // shown, this one whether it is enabled.
    static const std::vector<const char*> k = {"SpeedButtonAddRozp", "SpeedButtonWstaRozpoznania",
                                               "SpeedButtonWstawSkladoweOpisu", "SpeedButtonDaneCiazy"};
    return k;
}

int SzerokoscPaneluPrawego(int szerokoscOkna, int szerokoscSplittera, int pierwszaSzerokosc)
{
    const int w = szerokoscOkna - 3 * szerokoscSplittera - pierwszaSzerokosc;
    // A window of 1000 with splitters of 5 and a first width of 600 leaves 385. With a first width
    // of 800 only 185 is left, below 200, so the result is 100.
    return w < 200 ? 100 : w;
}

int CalePunkty(double punkty) { return static_cast<int>(std::trunc(punkty)); }

// With 10 points posted, 12.7 gives 2 more and 7.5 gives -3. Cutting the fraction before
// subtracting keeps the posted total whole.
int PunktyDoZaksiegowania(double punktyWizyty, int zaksiegowane) { return CalePunkty(punktyWizyty) - zaksiegowane; }

bool CzyUsunietyZM(int status) { return !WierszWMocy(status); }

QString OdmowaZmianyRozpoznania(ZmianaRozpoznania zmiana, const WierszZM& w, int idWizyty, bool wizytaUsunieta)
{
    // Where several reasons apply, the order of the tests decides which message the user sees.
    switch (zmiana) {
    case ZmianaRozpoznania::Usun:
        if (w.IdWizyty != idWizyty)
            return QStringLiteral("Nie można usunąć danych wprowadzonych podczas innej wizyty!");
        if (wizytaUsunieta)
            return QStringLiteral("Nie można usunąć rozpoznania z usuniętej wizyty!");
        return QString();
    case ZmianaRozpoznania::Edytuj:
        if (wizytaUsunieta)
            return QStringLiteral("Nie można modyfikować rozpoznania z usuniętej wizyty!");
        if (w.IdWizyty != idWizyty)
            return QStringLiteral("Nie można edytować rozpoznania wprowadzonego podczas innej wizyty!");
        if (CzyUsunietyZM(w.Status))
            return QStringLiteral("Nie można edytować usuniętego rozpoznania!");
        return QString();
    // The row's visit is not compared here, because copying from another visit is allowed.
    case ZmianaRozpoznania::Kopiuj:
        // A copy is an added diagnosis: a withdrawn one would be reported again, a deleted visit gets none.
        if (CzyUsunietyZM(w.Status))
            return QStringLiteral("Nie można kopiować usuniętego rozpoznania!");
        if (wizytaUsunieta)
            return QStringLiteral("Nie można dodać rozpoznania do usuniętej wizyty!");
        return QString();
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

SkutekUsuniecia UsuniecieWiersza(const WierszZM& w)
{
    return w.RefID.isEmpty() ? SkutekUsuniecia::Usun : SkutekUsuniecia::OznaczDoWycofania;
}

// A reported row marked 3 would turn into 2 here and lose its withdrawal, so
// OdmowaZmianyRozpoznania must be asked first.
int StatusPoEdycji(const WierszZM& w) { return w.RefID.isEmpty() ? w.Status : 2; }

QString WarunekWizytyWysylanej(const QString& alias)
{
    // The claim is the status it was taken from plus 20 (0 new, 2 changed, 3 to be withdrawn).
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // The alias "w" gives "coalesce(w.ZMStatus, 0) in (20, 22, 23)". Coalesce makes a null status
    // plainly false, so the condition can also be negated. There is no 21, as status 1 is already
    // sent.
    return QStringLiteral("coalesce(%1ZMStatus, 0) in (20, 22, 23)").arg(a);
}

QString KomunikatWizytyWysylanej()
{
    return QStringLiteral("Wizyta jest właśnie wysyłana do systemu P1 (albo nie wiadomo jeszcze, czy P1 ją przyjął - "
                          "sprawdź to w oknie P1). Nic nie zostało zmienione. Spróbuj ponownie po zakończeniu "
                          "wysyłania.");
}

WygladWiersza WygladWierszaZM(const WierszZM& w, int idWizyty)
{
    WygladWiersza g;
    // Status 10 is hidden, while 3 stays visible in red until its withdrawal is done.
    g.Widoczny = w.Status != 10;
    // Without the test for -1, a row with no visit would look like the current one in a visit that
    // has no id yet.
    g.Pogrubiony = idWizyty != -1 && w.IdWizyty == idWizyty;
    g.Czerwony = CzyUsunietyZM(w.Status);
    return g;
}

int RodzajNowychRozpoznan(int rozpoznanWizyty) { return rozpoznanWizyty == 0 ? 1001 : 1000; }

QString OdmowaZmianyObserwacji(ZmianaObserwacji zmiana, const WierszZM& w, int idWizyty, bool wizytaUsunieta)
{
    switch (zmiana) {
    case ZmianaObserwacji::Usun:
        if (w.IdWizyty != idWizyty)
            return QStringLiteral("Nie można usunąć danych wprowadzonych podczas innej wizyty!");
        if (wizytaUsunieta)
            return QStringLiteral("Nie można usunąć obserwacji z usuniętej wizyty!");
        return QString();
    case ZmianaObserwacji::Edytuj:
        if (CzyUsunietyZM(w.Status))
            return QStringLiteral("Nie można edytować [obserwacji] o statusie [Usunięta]!");
        if (w.IdWizyty != idWizyty)
            return QStringLiteral("Nie można edytować danych wprowadzonych podczas innej wizyty!");
        // Editing must also pass the deleted-visit test, which is the only one for adding; w is
        // not read there.
        [[fallthrough]];
    case ZmianaObserwacji::Dodaj:
        if (wizytaUsunieta)
            return QStringLiteral("Nie można edytować [obserwacji] z usuniętej wizyty!");
        return QString();
    }
    return QString();
}

// Unlike StatusPoEdycji, a row never reported is set to 0 whatever status it had.
int StatusEdytowanejObserwacji(const WierszZM& w) { return w.RefID.isEmpty() ? 0 : 2; }
