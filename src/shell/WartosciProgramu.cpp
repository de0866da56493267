/*
 * Describes the numbered program values in one table and loads a start-up set of them from the
 * database into one structure. Each row gives a code, its form, its default and texts on its
 * meaning, where it is set and where it is read. Loading fetches the needed codes together, fills
 * absent ones with the table's default and then converts the texts to flags, numbers, trimmed
 * texts or lines. A code therefore has to agree in three places: the table, the list of codes to
 * fetch and the line that converts it.
 */
#include "shell/WartosciProgramu.h"

#include <QtCore/QRegularExpression>

#include "data/util/Teksty.h"
#include "data/stanowiska/WartosciBazy.h"

namespace {

using F = FormaWartosci;

// Defaults are those every reading site passes; the module launch is the main reader.
const QList<OpisWartosci> kTabela = {
    {-100, F::Haslo, "", "hasło dostępu do modułów Konfiguracja i Zdarzenia Medyczne (skrót w kolumnie PASS)",
     "\"Zmień hasło dostępu do modułu Konfiguracja ...\", menu \"Ustaw / Zmień hasło dostępu do modułu\"",
     "uruchomienie modułów Konfiguracja i Zdarzenia Medyczne"},
    {200, F::FlagaTPusta, "", "pokazuj tylko wizyty wybranego stanowiska i stanowisk tego samego typu",
     "\"Na wybranym stanowisku pokaż tylko wizyty z tego stanowiska oraz z tych, które są tego samego typu "
     "(np. tylko ginekologicznych)\" / \"pokazuj wszystkie wizyty\"",
     "uruchomienie modułu (wartość programu), ponownie po zapisie okna konfiguracji; MirStanowiska::FiltrSQLGrupy, "
     "okno wizyty"},
    {210, F::FlagaTPusta, "", "pozwól na edycję danych (zwolnienia, procedury) z poprzednich wizyt",
     "AdvOfficeCheckBoxEdycjaDanychWizyty", "uruchomienie modułu, ponownie po zapisie okna konfiguracji; okno wizyty"},
    {220, F::Tekst, "", "ulica gabinetu (rezerwacja internetowa)", "AdvEditUlica", "okno konfiguracji; uruchomienie modułu"},
    {221, F::Tekst, "", "kod pocztowy", "AdvEditKod", "okno konfiguracji; uruchomienie modułu"},
    {222, F::Tekst, "", "miejscowość", "AdvEditMSC", "okno konfiguracji; uruchomienie modułu"},
    {223, F::Tekst, "", "telefon", "AdvEditTelefon", "okno konfiguracji; uruchomienie modułu"},
    {224, F::Tekst, "", "telefon rejestracji", "AdvEditTelRez", "okno konfiguracji; uruchomienie modułu"},
    {225, F::Tekst, "", "adres e-mail", "AdvEditMail", "okno konfiguracji; uruchomienie modułu"},
    {226, F::Tekst, "", "strona WWW", "AdvEditWWW", "okno konfiguracji; uruchomienie modułu"},
    {227, F::Tekst, "", "nazwa gabinetu w portalu rezerwacji", "MemoNazwa", "okno konfiguracji; uruchomienie modułu"},
    {230, F::Tekst, "", "login konta gabinetu w portalu rezerwacji", "AdvEditLogin",
     "kalendarz rejestracji przy każdej aktywacji"},
    {231, F::Tekst, "", "hasło tego konta", "AdvEditHaslo", "kalendarz rejestracji przy każdej aktywacji"},
    {240, F::FlagaTN, "", "grupuj stanowiska według typu (w portalu)", "AdvOfficeCheckBoxGrupuj (ukryte)",
     "okno konfiguracji"},
    {250, F::FlagaTN, "", "rezerwacje tylko przez zarejestrowanych użytkowników", "AdvOfficeCheckBoxTylkoUsers",
     "okno konfiguracji"},
    {260, F::FlagaTN, "", "blokuj na grafiku terminy potwierdzonych rezerwacji", "AdvOfficeCheckBoxBlokujTermin",
     "okno konfiguracji"},
    {270, F::Liczba, "", "liczba tygodni rezerwacji internetowej (4..28 co 4)", "AdvComboBoxTygodnie",
     "wymiana grafików przy wysyłce"},
    {271, F::Tekst, "", "identyfikator tej instalacji w wymianie grafików (UUID tworzony przy pierwszym użyciu)", "",
     "wymiana grafików: wysyłka i import"},
    {272, F::Tekst, "", "hasło wymiany grafików (klucz pliku wymiany, nigdy nie wysyłane)", "AdvEditHasloWymiany",
     "wymiana grafików: wysyłka i pobieranie"},
    {280, F::Liczba, "", "punkty karty lojalnościowej za wydaną 1 PLN (0 lub nieczytelne: 1)",
     "AdvEditLiczbaPunktow", "uruchomienie modułu; okno wizyty, punkty karty lojalnościowej"},
    {290, F::Lista, "", "progi rabatowe karty lojalnościowej (linie rabat=punkty)", "ValueListEditorProgi",
     "uruchomienie modułu (PoziomyRabatu)"},
    {300, F::FlagaTN, "", "blokada edycji wizyty 2 godziny po jej wprowadzeniu", "AdvOfficeCheckBoxBlokadaEdycja",
     "uruchomienie modułu; edycja i usuwanie wizyty w oknie gabinetu"},
    {310, F::FlagaTN, "", "każde stanowisko ma własne słowniki", "AdvOfficeCheckBoxSlowniki",
     "uruchomienie modułu (SlownikiNaStanowisko); słowniki"},
    {320, F::FlagaTN, "",
     "zestawienia rejestracji najwyżej za 31 dni i nie starsze niż 65 dni", "AdvOfficeCheckBoxOgraniczWydruk",
     "zestawienie rejestracji przy każdym przygotowaniu"},
    {410, F::FlagaTN, "", "nazwa wizyty tylko ze słownika", "AdvOfficeCheckBoxNazwaWizytyWylaczEdycje",
     "uruchomienie modułu; okno wizyty, rezerwacje"},
    {411, F::FlagaTN, "", "jednostka kierująca bez możliwości edycji (wartość programu odwrotna)",
     "AdvOfficeCheckBoxJednostkaKierujacaWylaczEdycje", "uruchomienie modułu; okno wizyty"},
    {420, F::FlagaTN, "", "dostęp do modułu Rejestracja bez logowania",
     "AdvOfficeCheckBoxDostepDoModuluRejestracjaBezLogowwania", "uruchomienie modułu (tylko to uruchomienie)"},
    {440, F::FlagaTN, "", "pozwól na duplikaty numerów PESEL podczas edycji pacjenta",
     "AdvOfficeCheckBoxAllowDoublePesel", "uruchomienie modułu (PeselMozeSiePowtarzac)"},
    {500, F::Tekst, "", "client_id usługi internetowej (nigdzie nie zapisywany)", "AdvEditClientID (ukryte)",
     "okno konfiguracji"},
    {510, F::Tekst, "", "client_secret tej usługi (nigdzie nie zapisywany)", "AdvEditSecretID (ukryte)",
     "okno konfiguracji"},
    {600, F::TekstPrzyciety, "", "serwer usługi podpisu SignOnTab", "AdvEditSignSerwer",
     "uruchomienie modułu; klient podpisu"},
    {610, F::TekstPrzyciety, "", "Client ID usługi podpisu", "AdvEditSignClientID",
     "uruchomienie modułu; klient podpisu"},
    {620, F::TekstPrzyciety, "", "Client Secret usługi podpisu", "AdvEditSignClientSecret",
     "uruchomienie modułu; klient podpisu"},
    {622, F::Liczba, "0", "przesunięcie X elementów dokumentów do podpisu na tablecie", "AdvEditSignOnTabX",
     "uruchomienie modułu; formularz dokumentu"},
    {623, F::Liczba, "0", "przesunięcie Y tych elementów", "AdvEditSignOnTabY",
     "uruchomienie modułu; formularz dokumentu"},
    {630, F::Liczba, "1", "podpis biometryczny: 0 nie, 1 tak/nie, 2 tak (tylko pióro)", "AdvComboBoxPodpisBiometryczny",
     "uruchomienie modułu; klient podpisu"},
    {700, F::FlagaTN, "T", "aktualizuj status rezerwacji po utworzeniu wizyty",
     "AdvOfficeCheckBoxAktualizujStatusRezerwacji", "uruchomienie modułu; nowa wizyta z szablonu"},
    {710, F::FlagaTN, "T", "pozwalaj na usuwanie wszystkich wpisów dokumentacji zewnętrznej",
     "AdvOfficeCheckBoxUsuwajZalaczniki", "uruchomienie modułu; okno wizyty"},
    {1000, F::Liczba, "0", "wzorzec ustawień ZM stanowiska: rodzaj wystawcy", "",
     "edytor stanowiska, wklejenie wzorca"},
    {1001, F::Tekst, "", "wzorzec ustawień ZM: OID", "", "edytor stanowiska, wklejenie wzorca"},
    {1002, F::Tekst, "", "wzorzec ustawień ZM: numer księgi rejestrowej", "", "edytor stanowiska, wklejenie wzorca"},
    {1003, F::Tekst, "", "wzorzec ustawień ZM: kod miejsca", "", "edytor stanowiska, wklejenie wzorca"},
    {1004, F::Tekst, "", "wzorzec ustawień ZM: izba praktyki", "", "edytor stanowiska, wklejenie wzorca"},
    {1005, F::Tekst, "", "wzorzec ustawień ZM: izba praktyki (druga część)", "", "edytor stanowiska, wklejenie wzorca"},
    {1006, F::Tekst, "", "wzorzec ustawień ZM: plik certyfikatu TLS", "", "edytor stanowiska, wklejenie wzorca"},
    {1007, F::Tekst, "", "wzorzec ustawień ZM: hasło certyfikatu TLS", "", "edytor stanowiska, wklejenie wzorca"},
    {1008, F::Tekst, "", "wzorzec ustawień ZM: plik certyfikatu WS-Security", "", "edytor stanowiska, wklejenie wzorca"},
    {1009, F::Tekst, "", "wzorzec ustawień ZM: hasło certyfikatu WS-Security", "", "edytor stanowiska, wklejenie wzorca"},
    {1010, F::Tekst, "", "wzorzec ustawień ZM: znacznik platformy integracyjnej", "",
     "edytor stanowiska, wklejenie wzorca"},
};

// Lines as the old string lists took them from a text: breaks at CR LF, CR or LF; a break at the very end
// adds no empty line.
QStringList LinieTekstu(const QString& tekst)
{
    // Splitting an empty text would give one empty line, so an empty value is answered with an
    // empty list here.
    if (tekst.isEmpty())
        return {};
    // CR LF must come first among the alternatives; otherwise its two characters would match
    // separately and add an empty line between entries.
    QStringList linie = tekst.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // Removes one empty line at the end at most: "5=100" followed by one break gives one line,
    // followed by two breaks it gives "5=100" and an empty line. Empty lines in the middle stay.
    if (linie.size() > 1 && linie.last().isEmpty())
        linie.removeLast();
    return linie;
}

// The fallback applies to text that cannot be read as a number. A value absent from the database
// has already been replaced by the table's default before it gets here.
int LiczbaLubDomyslna(const QString& tekst, int domyslna)
{
    int wynik = 0;
    return mir::CzytajLiczbe(tekst, wynik) ? wynik : domyslna;
}

}  // namespace

// The reference stays valid until the program ends. The table is filled during static
// initialisation, so initialisers of globals in other source files must not rely on it.
const QList<OpisWartosci>& TabelaWartosci()
{
    return kTabela;
}

// Searches the table from the top and returns a pointer into it, which the caller must not delete.
// An unknown code gives nullptr; if a code were listed twice, the first row would win.
const OpisWartosci* ZnajdzOpisWartosci(int kod)
{
    for (const OpisWartosci& o : kTabela)
        if (o.kod == kod)
            return &o;
    return nullptr;
}

// An unknown code and a code whose default is blank both give an empty string, so the result
// cannot tell them apart. Use ZnajdzOpisWartosci to learn whether a code exists.
QString DomyslnaWartosc(int kod)
{
    const OpisWartosci* o = ZnajdzOpisWartosci(kod);
    return o ? QString::fromUtf8(o->domyslna) : QString();
}

// Turns the stored text into the points per 1 PLN. A result of 0 is replaced by 1, while negative
// numbers are kept.
int LiczbaPunktowZTekstu(const QString& tekst)
{
    const qint64 n = mir::CzytajPoczatekLiczby(tekst);
    if (n == 0)
        return 1;
    // The limits are applied in 64 bits before narrowing: 3000000000 becomes 2147483647 instead of
    // wrapping to a negative number.
    return static_cast<int>(qBound(qint64(INT32_MIN), n, qint64(INT32_MAX)));
}

// Reads the values once and returns them as a snapshot; later changes in the database show up only
// after another call.
WartosciProgramu CzytajWartosciProgramu(mir::DbConnection& db)
{
    // Each code used below has to be listed here. One left out would not be fetched, and its
    // default would silently replace the stored value.
    static const QList<int> kody = {200, 210, 220, 221, 222, 223, 224, 225, 226, 227, 290, 300, 310, 700, 710,
                                    410, 411, 420, 440, 280, 620, 610, 600, 630, 622, 623};
    const QHash<int, QString> zapisane = mir::CzytajWartosci(db, kody);
    // The default applies only when the code is absent from the fetched values; a code present
    // with an empty text keeps that empty text. For 700, absent gives "T", but present and empty
    // gives a false flag.
    auto wartosc = [&](int kod) { return zapisane.value(kod, DomyslnaWartosc(kod)); };
    // Exactly a capital "T" counts as on; "N", "t" or an empty text is off.
    auto flaga = [&](int kod) { return wartosc(kod) == QLatin1String("T"); };

    WartosciProgramu w;
    // Codes 200 and 210 have the FlagaTPusta form and are passed on as text, not converted by
    // flaga like the codes of the FlagaTN form below.
    w.TylkoWizytyGrupy = wartosc(200);
    w.EdycjaDanychPoprzednichWizyt = wartosc(210);
    // The position in DaneGabinetu carries the meaning: code 220 lands at index 0 and 227 at index
    // 7. Absent values are added as their defaults and not skipped, which keeps the later ones in
    // place.
    for (int kod = 220; kod <= 227; ++kod)
        w.DaneGabinetu << wartosc(kod);
    // Code 290 holds several thresholds in one text, one per line in the form discount=points; the
    // lines are only separated here, not parsed.
    w.PoziomyRabatu = LinieTekstu(wartosc(290));
    w.BlokadaEdycjiWizyty = flaga(300);
    w.SlownikiNaStanowisko = flaga(310);
    // The table's default for 700 and 710 is "T", so these two are on in a database that has never
    // stored them, whereas the other flags start as off.
    w.AktualizujStatusRezerwacji = flaga(700);
    w.UsuwanieZalacznikow = flaga(710);
    w.NazwaWizytyTylkoZeSlownika = flaga(410);
    // The stored flag forbids editing and the field allows it, hence the negation: "T" gives
    // false, and an absent value gives true.
    w.EdycjaJednostkiKierujacej = !flaga(411);
    w.RejestracjaBezLogowania = flaga(420);
    w.PeselMozeSiePowtarzac = flaga(440);
    w.LiczbaPunktow = LiczbaPunktowZTekstu(wartosc(280));
    // The three signing service texts are trimmed, in line with their TekstPrzyciety form, so
    // blanks pasted around an identifier do not become part of it.
    w.SignClientSecret = mir::PrzytnijOdstepy(wartosc(620));
    w.SignClientID = mir::PrzytnijOdstepy(wartosc(610));
    w.SignSerwer = mir::PrzytnijOdstepy(wartosc(600));
    // The fallbacks 1, 0 and 0 repeat the table's defaults for 630, 622 and 623. Change both
    // together, or an absent value and an unreadable one would give different results.
    w.PodpisBiometryczny = LiczbaLubDomyslna(wartosc(630), 1);
    w.SignOnTabX = LiczbaLubDomyslna(wartosc(622), 0);
    w.SignOnTabY = LiczbaLubDomyslna(wartosc(623), 0);
    return w;
}
