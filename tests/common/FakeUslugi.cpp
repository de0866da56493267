/*
 * Replaces the program's services and dialogs with recorders that show and print nothing. A
 * typical call turns its arguments into one text line, hands it to Zapisz, keeps what a test may
 * want to read, and returns a field the test has preset. Where a `przy...` callback exists it runs
 * after the line is logged and before the result is read, so it can play the user's part and still
 * change the answer. FakeUslugi puts its member fakes into the global register for its own
 * lifetime, and Wywolania reads the collected lines back.
 */
#include "FakeUslugi.h"

#include "data/db/TADOQuery.h"
#include "data/util/UTILStrStrList.h"

namespace {

QString B(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
QString N(int n) { return QString::number(n); }

// Builds the common shape of a log line: the name, then the arguments in brackets parted by bare
// commas. Two arguments "3" and "true" give `X(3,true)`, none give `X()`. Arguments are not
// quoted, so a comma inside a text looks the same as a separator.
QString Wpis(const char* nazwa, const QStringList& argumenty = {})
{
    return QString::fromLatin1(nazwa) + QLatin1Char('(') + argumenty.join(QLatin1Char(',')) + QLatin1Char(')');
}

}  // namespace

namespace fake {

// The whole structure is kept in `ustawienia`, while the log shows six of its fields. Dates are
// written in ISO form; an invalid date becomes an empty text, which leaves two commas side by
// side.
void FormWizyty::Ustaw(const UstawieniaFormWizyty& u)
{
    ustawienia = u;
    Zapisz(Wpis("TFormWizyty::Ustaw",
                {B(u.Zmaksymalizowane), u.FolderDokumentow, N(u.IndeksWyszukiwania),
                 u.DataOd.toString(Qt::ISODate), u.DataDo.toString(Qt::ISODate), N(u.IdStanowiska)}));
}
void FormWizyty::UstawPrawaStanowiska() { Zapisz(Wpis("TFormWizyty::UstawPrawaStanowiska")); }
// There is no callback here, so the result has to be set before the program opens the form.
int FormWizyty::ShowModal()
{
    Zapisz(Wpis("TFormWizyty::ShowModal"));
    return wynikShowModal;
}
void FormWizyty::OdswiezPanelPacjenta() { Zapisz(Wpis("TFormWizyty::OdswiezPanelPacjenta")); }
void FormWizyty::OdswiezZdjeciaIDokumenty() { Zapisz(Wpis("TFormWizyty::OdswiezZdjeciaIDokumenty")); }
// The callback is tested first because a test may leave it unset. It runs at the point where the
// program asks for the footer, so it can look at or change state in the middle of a print.
void FormWizyty::UstawStopkeWydruku()
{
    Zapisz(Wpis("TFormWizyty::UstawStopkeWydruku"));
    if (przyStopce)
        przyStopce();
}
// No file is made even when `doPliku` is set; the path is just an argument in the log. The flags
// have no influence on the returned value.
int FormWizyty::WydrukOpisuWizyty(bool podglad, bool zalecenia, bool doPliku, bool otworz, const QString& plik)
{
    Zapisz(Wpis("TFormWizyty::WydrukOpisuWizyty", {B(podglad), B(zalecenia), B(doPliku), B(otworz), plik}));
    return wynikWydrukuOpisu;
}
void FormWizyty::WydrukRecepty(bool zDialogiem, const QString& linie, const QString& kodUprawnien)
{
    Zapisz(Wpis("TFormWizyty::WydrukRecepty", {B(zDialogiem), linie, kodUprawnien}));
}
void FormWizyty::DrukujKarte() { Zapisz(Wpis("TFormWizyty::DrukujKarte")); }
// Common path of the document commands below: log first, then one shared callback. Since the line
// is already written when the callback runs, the callback can tell from the last log entry which
// command called it.
void FormWizyty::Dokument(const QString& wpis)
{
    Zapisz(wpis);
    if (przyDokumencie)
        przyDokumencie();
}
void FormWizyty::doszpitala1Click() { Dokument(Wpis("TFormWizyty::doszpitala1Click")); }
void FormWizyty::nabadanieTKtrybambulatoryjny1Click() { Dokument(Wpis("TFormWizyty::nabadanieTKtrybambulatoryjny1Click")); }
// `tag` is logged as a number, so calls of the same command with different tags can be told apart.
void FormWizyty::Orzeczenielekarskie1Click(int tag) { Dokument(Wpis("TFormWizyty::Orzeczenielekarskie1Click", {N(tag)})); }
void FormWizyty::Zawiadczenielekarskieoglne1Click() { Dokument(Wpis("TFormWizyty::Zawiadczenielekarskieoglne1Click")); }
void FormWizyty::dolaboratorium1Click() { Dokument(Wpis("TFormWizyty::dolaboratorium1Click")); }
void FormWizyty::kartabadaniahistopatologicznego1Click() { Dokument(Wpis("TFormWizyty::kartabadaniahistopatologicznego1Click")); }
void FormWizyty::Wynikkonsultacjispecjalistycznej1Click() { Dokument(Wpis("TFormWizyty::Wynikkonsultacjispecjalistycznej1Click")); }
void FormWizyty::ZLECENIENAZAOPATRZENIEWWYROBYMEDYCZNE1Click()
{
    Dokument(Wpis("TFormWizyty::ZLECENIENAZAOPATRZENIEWWYROBYMEDYCZNE1Click"));
}
void FormWizyty::ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1Click()
{
    Dokument(Wpis("TFormWizyty::ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1Click"));
}
// Goes through Dokument like the menu commands, so `przyDokumencie` runs for template prints as
// well.
void FormWizyty::DrukujDokumentZSzablonu(int idPacjenta, int idWizyty, const QString& tytul, const QString& tekst,
                                         int rodzajSzablonu)
{
    Dokument(Wpis("TFormWizyty::DrukujDokumentZSzablonu", {N(idPacjenta), N(idWizyty), tytul, tekst, N(rodzajSzablonu)}));
}
void FormWizyty::zszablonu1Click() { Dokument(Wpis("TFormWizyty::zszablonu1Click")); }
void FormWizyty::dopracownidiagnostycznej1Click(int tag)
{
    Dokument(Wpis("TFormWizyty::dopracownidiagnostycznej1Click", {N(tag)}));
}
void FormWizyty::DopracowniTK1Click() { Dokument(Wpis("TFormWizyty::DopracowniTK1Click")); }
void FormWizyty::nabadanierezonanesemmagnetycznym1Click(int tag)
{
    Dokument(Wpis("TFormWizyty::nabadanierezonanesemmagnetycznym1Click", {N(tag)}));
}
void FormWizyty::Informacjadlalekarzakierujcego1Click() { Dokument(Wpis("TFormWizyty::Informacjadlalekarzakierujcego1Click")); }
void FormWizyty::Zawiadczenielekraskie1Click() { Dokument(Wpis("TFormWizyty::Zawiadczenielekraskie1Click")); }
void FormWizyty::Owiadczenienawykonaniezabiegu1Click() { Dokument(Wpis("TFormWizyty::Owiadczenienawykonaniezabiegu1Click")); }
void FormWizyty::Maazgodanazabieg1Click() { Dokument(Wpis("TFormWizyty::Maazgodanazabieg1Click")); }
void FormWizyty::Kartainformacyjna1Click() { Dokument(Wpis("TFormWizyty::Kartainformacyjna1Click")); }
void FormWizyty::Listownik1Click() { Dokument(Wpis("TFormWizyty::Listownik1Click")); }
void FormWizyty::Szkicownik1Click() { Dokument(Wpis("TFormWizyty::Szkicownik1Click")); }
// The result is read after Dokument has returned, so `przyDokumencie` may still set
// `wynikUpowaznienia`. Pacjenci::DrukujUpowaznienie logs an identical line but runs no callback.
int FormWizyty::DrukujUpowaznienie(int idPacjenta, int idWizyty, int tryb)
{
    Dokument(Wpis("TFormWizyty::DrukujUpowaznienie", {N(idPacjenta), N(idWizyty), N(tryb)}));
    return wynikUpowaznienia;
}
// The text is kept as well as logged, and a later call replaces it, so the field shows the last
// value set.
void FormWizyty::UstawRozpoznanieWstepne(const QString& tekst)
{
    rozpoznanieWstepne = tekst;
    Zapisz(Wpis("TFormWizyty::UstawRozpoznanieWstepne", {tekst}));
}

void FormOsoba::UstawPeselMozeSiePowtarzac(bool mozna)
{
    peselMozeSiePowtarzac = mozna;
    Zapisz(Wpis("TFormOsoba::UstawPeselMozeSiePowtarzac", {B(mozna)}));
}
// Keeps the address of the caller's query without owning it; the query must outlive any use of
// `zbior`. The log has "*" in its place, as a query has no text of its own.
void FormOsoba::Przygotuj(bool nowy, mir::TADOQuery& z)
{
    zbior = &z;
    Zapisz(Wpis("TFormOsoba::Przygotuj", {B(nowy), QStringLiteral("*")}));
}
void FormOsoba::Wypelnij(const uslugi::DaneWstepneOsoby& d)
{
    dane = d;
    // A missing value is logged as "-" and a present but empty one as nothing, so the two stay
    // distinct. With just the surname "A" given, the line ends in `(A,-,-,-,-)`.
    const auto t = [](const std::optional<QString>& v) { return v ? *v : QStringLiteral("-"); };
    Zapisz(Wpis("TFormOsoba::Wypelnij", {t(d.Nazwisko), t(d.Imie), t(d.Miejscowosc), t(d.Telefon), t(d.Email)}));
}
// The callback stands for what the user does while the form is open. It can work on the rows
// through `zbior`, provided Przygotuj was called before.
int FormOsoba::Pokaz(int idWizyty)
{
    Zapisz(Wpis("TFormOsoba::Pokaz", {N(idWizyty)}));
    if (przyPokaz)
        przyPokaz();
    return wynikPokaz;
}

// Both queries are kept by address and remain the caller's. They show as "*" in the log, so a test
// that cares which query came first compares the `pacjenci` and `druga` pointers.
void FormImportCSV::Przygotuj(mir::TADOQuery& p, mir::TADOQuery& d, int tryb, const QString& tekst)
{
    pacjenci = &p;
    druga = &d;
    Zapisz(Wpis("TFormImportCSV::Przygotuj", {QStringLiteral("*"), QStringLiteral("*"), N(tryb), tekst}));
}
int FormImportCSV::ShowModal()
{
    Zapisz(Wpis("TFormImportCSV::ShowModal"));
    return wynikShowModal;
}

void FormKartaStalego::UstawZWizyty(bool zWizyty) { Zapisz(Wpis("TFormKartaStalego::UstawZWizyty", {B(zWizyty)})); }
// The answer comes from the preset field, whatever patient number is passed; an unknown patient is
// played by setting `wynikUstawPacjenta` to false.
bool FormKartaStalego::UstawPacjenta(int idPacjenta, const QString& tekst, bool pokazNumer)
{
    Zapisz(Wpis("TFormKartaStalego::UstawPacjenta", {N(idPacjenta), tekst, B(pokazNumer)}));
    return wynikUstawPacjenta;
}
void FormKartaStalego::WczytajKarte(const QString& numer, bool tylkoTransakcje)
{
    Zapisz(Wpis("TFormKartaStalego::WczytajKarte", {numer, B(tylkoTransakcje)}));
    // A duplicate is reported when the check is on and the test has set `duplikat`. The value is
    // worked out at this moment, so UstawSprawdzanieDuplikatu has to come before WczytajKarte;
    // switching it afterwards leaves the earlier finding in place.
    znalezionoDuplikat = sprawdzanieDuplikatu && duplikat;
}
// Keeps the data that DodajPunktyWizyty later takes its points from, so this call has to come
// first.
void FormKartaStalego::UstawDaneWizyty(const DaneWizytyKarty& d)
{
    daneWizyty = d;
    Zapisz(Wpis("TFormKartaStalego::UstawDaneWizyty",
                {N(d.Koszt), N(d.Punkty), d.Osoba, d.Kod, d.DataTekst, d.Data.toString(Qt::ISODate)}));
}
void FormKartaStalego::UstawSprawdzanieDuplikatu(bool wlaczone)
{
    sprawdzanieDuplikatu = wlaczone;
    Zapisz(Wpis("TFormKartaStalego::UstawSprawdzanieDuplikatu", {B(wlaczone)}));
}
bool FormKartaStalego::DodajPunktyWizyty()
{
    // The card books positive points as kind 20 and the rest as kind 1010 with their absolute value.
    const int p = daneWizyty.Punkty;
    // Points of 5 are logged as `(20,5)`, -3 as `(1010,3)` and 0 as `(1010,0)`. The balance itself
    // is not tracked anywhere; the call just leaves this line.
    Zapisz(Wpis("TFormKartaStalego::DodajPunktyWizyty", {N(p > 0 ? 20 : 1010), N(p > 0 ? p : -p)}));
    return wynikDodajPunkty;
}
void FormKartaStalego::UstawPrzyciski() { Zapisz(Wpis("TFormKartaStalego::UstawPrzyciski")); }
int FormKartaStalego::ShowModal()
{
    Zapisz(Wpis("TFormKartaStalego::ShowModal"));
    return wynikShowModal;
}

// Asking for the form counts as creating it. The object is a member and exists all along; the flag
// is what makes FormWizytyJesliIstnieje start returning it.
uslugi::TFormWizyty& Pacjenci::FormWizyty()
{
    formWizytyIstnieje = true;
    return formWizyty;
}
// Gives null until FormWizyty() has been called, so code that must not open the form by itself can
// be tested on both paths. The question leaves no trace in the log.
uslugi::TFormWizyty* Pacjenci::FormWizytyJesliIstnieje() { return formWizytyIstnieje ? &formWizyty : nullptr; }
void Pacjenci::UstawWersjeIrlandzka() { Zapisz(Wpis("UslugiPacjentow::UstawWersjeIrlandzka")); }

// The station is kept besides being logged, so a callback run from ShowModal can see for which
// station the dictionary was opened.
void FormSlownikWybor::UstawIdStanowiska(int id)
{
    idStanowiska = id;
    Zapisz(Wpis("TFormSlownikWybor::UstawIdStanowiska", {N(id)}));
}
void FormSlownikWybor::UstawEdycjaDozwolona(bool dozwolona)
{
    edycjaDozwolona = dozwolona;
    Zapisz(Wpis("TFormSlownikWybor::UstawEdycjaDozwolona", {B(dozwolona)}));
}
// Shares its logged name with the six-argument overload further down. The lines differ in the
// number of arguments: four here, six there.
void FormSlownikWybor::UstawSlownik(const QString& tytul, int rodzaj, const QString& klucz, bool wieleWyborow)
{
    Zapisz(Wpis("TFormSlownikWybor::UstawSlownik", {tytul, N(rodzaj), klucz, B(wieleWyborow)}));
}
// A callback can fill the selection fields here, as a user would before closing the dialog, and
// set the result to match.
int FormSlownikWybor::ShowModal()
{
    Zapisz(Wpis("TFormSlownikWybor::ShowModal"));
    if (przyShowModal)
        przyShowModal();
    return wynikShowModal;
}
// Nothing is read from a file. The callback can prepare whatever the loading should have brought
// before the preset result goes back.
bool FormSlownikWybor::WczytajICD10(bool zPliku)
{
    Zapisz(Wpis("TFormSlownikWybor::WczytajICD10", {B(zPliku)}));
    if (przyWczytajICD10)
        przyWczytajICD10();
    return wynikWczytajICD10;
}
void FormSlownikWybor::WypelnijListe(QStringList& lista, const QString& klucz)
{
    Zapisz(Wpis("TFormSlownikWybor::WypelnijListe", {klucz}));
    // The list is replaced, not extended. A key the test has not put into `slowniki` leaves it
    // empty.
    lista = slowniki.value(klucz);
}

void FormSlownikWybor::UstawSlownik(const QString& tytul, int rodzaj, bool wybor, const QString& grupa,
                                    int zachowaj, bool jeden)
{
    Zapisz(Wpis("TFormSlownikWybor::UstawSlownik", {tytul, N(rodzaj), B(wybor), grupa, N(zachowaj), B(jeden)}));
}
// The control is left out of the log line and handed to the callback instead, which can put a text
// into it as the dictionary would.
void FormSlownikWybor::WstawZeSlownika(const QString& klucz, const QString& tytul, QWidget* kontrolka, bool jeden)
{
    Zapisz(Wpis("TFormSlownikWybor::WstawZeSlownika", {klucz, tytul, B(jeden)}));
    // The extra line appears when at least one of the two modes is on, so calls in the ordinary
    // mode leave a single entry.
    if (trybGrup || trybDodawaniaICD9)
        Zapisz(Wpis("TFormSlownikWybor::Tryby", {B(trybGrup), B(trybDodawaniaICD9)}));
    // Set before the callback, which may therefore overrule it for one particular call.
    wynik.Wstawiono = wstawiono;
    if (przyWstawZeSlownika)
        przyWstawZeSlownika(kontrolka);
}
// The entries are joined with "|" to stay apart from the commas between arguments: "A" and "B"
// give `UstawWybrane(A|B)`, an empty list gives `UstawWybrane()`.
void FormSlownikWybor::UstawWybrane(const QStringList& w)
{
    wybrane = w;
    Zapisz(Wpis("TFormSlownikWybor::UstawWybrane", {w.join(QLatin1Char('|'))}));
}

void FormSlownikWybor::ZwinPanelHistorii() { Zapisz(Wpis("TFormSlownikWybor::ZwinPanelHistorii")); }
// Kept, not logged: every visit loading fills the panel, which the logs of the dialog's uses need not show.
void FormSlownikWybor::PokazHistorieWizyt(const QList<uslugi::LiniaHistorii>& linie) { historia = linie; }

// Records the request and creates nothing.
void Wizyty::UtworzFormDaneWizyty() { Zapisz(Wpis("UslugiWizyt::UtworzFormDaneWizyty")); }
// A control is logged as "*" or "null". Its address would differ from run to run, while a test
// needs to know just whether one was given.
void FormSpellForm::Sprawdz(bool wlaczone, const QString& plikSlownika, const QString& plikIgnorowanych,
                           QWidget* kontrolka)
{
    Zapisz(Wpis("TFormSpellForm::Sprawdz", {B(wlaczone), plikSlownika, plikIgnorowanych,
                                             kontrolka ? QStringLiteral("*") : QStringLiteral("null")}));
}
void FormSpellForm::PokazMenu(QWidget* kontrolka, int x, int y)
{
    Zapisz(Wpis("TFormSpellForm::PokazMenu", {kontrolka ? QStringLiteral("*") : QStringLiteral("null"), N(x), N(y)}));
}

// The seven values are logged in the order of the parameters. Five neighbouring flags look alike
// in the line, so a new parameter must be added at the same place in both.
void FormSzablonyOpisow::Przygotuj(int wywolujacy, bool wybor, bool zgody, bool dokumenty, bool psychiatryczne,
                                   bool rodo, bool ankiety)
{
    Zapisz(Wpis("TFormSzablonyOpisow::Przygotuj",
                {N(wywolujacy), B(wybor), B(zgody), B(dokumenty), B(psychiatryczne), B(rodo), B(ankiety)}));
}

int FormSzablonyOpisow::ShowModal()
{
    Zapisz(Wpis("TFormSzablonyOpisow::ShowModal"));
    return wynikShowModal;
}

// No template is stored; the names are in the log and the outcome is the preset field.
bool FormSzablonyOpisow::DodajSzablon(const QString& nazwaSzablonu, const QString& nazwaWizyty)
{
    Zapisz(Wpis("TFormSzablonyOpisow::DodajSzablon", {nazwaSzablonu, nazwaWizyty}));
    return wynikDodajSzablon;
}

// Keeps the full settings but logs three of them. The others can be read from `ustawienia`.
void FormRejestracjaKalendarz::Ustaw(const UstawieniaFormRejestracjaKalendarz& u)
{
    ustawienia = u;
    Zapisz(Wpis("TFormRejestracjaKalendarz::Ustaw", {B(u.Zmaksymalizowane), N(u.IdStanowiska), N(u.IdWybranegoPacjenta)}));
}
// The callback runs while the calendar counts as open, so it can set what the user picked before
// the caller goes on.
int FormRejestracjaKalendarz::ShowModal()
{
    Zapisz(Wpis("TFormRejestracjaKalendarz::ShowModal"));
    if (przyShowModal)
        przyShowModal();
    return wynikShowModal;
}
void FormRejestracjaLista::Przygotuj(int idStanowiska, bool trybWyboru)
{
    Zapisz(Wpis("TFormRejestracjaLista::Przygotuj", {N(idStanowiska), B(trybWyboru)}));
}
int FormRejestracjaLista::ShowModal()
{
    Zapisz(Wpis("TFormRejestracjaLista::ShowModal"));
    return wynikShowModal;
}
// Unlike the local list, this one gets its station as a text rather than a number.
void FormRejestracjaListaZdalna::Przygotuj(const QString& stanowisko, bool trybWyboru)
{
    Zapisz(Wpis("TFormRejestracjaListaZdalna::Przygotuj", {stanowisko, B(trybWyboru)}));
}
int FormRejestracjaListaZdalna::ShowModal()
{
    Zapisz(Wpis("TFormRejestracjaListaZdalna::ShowModal"));
    return wynikShowModal;
}
// Logs the search and finds nobody; the outcome of the choice is played by the result of
// ShowModal.
void FormRezerwacjaWyborOsoby::SzukajOsoby(const QString& imie, const QString& nazwisko, const QString& telefon,
                                           const QString& email)
{
    Zapisz(Wpis("TFormRezerwacjaWyborOsoby::SzukajOsoby", {imie, nazwisko, telefon, email}));
}
int FormRezerwacjaWyborOsoby::ShowModal()
{
    Zapisz(Wpis("TFormRezerwacjaWyborOsoby::ShowModal"));
    return wynikShowModal;
}
// Changes one field of the settings kept by Ustaw. A later Ustaw replaces the whole structure, and
// with it this value.
void FormRejestracjaKalendarz::UstawOtwartyZWizyt(bool otwarty)
{
    ustawienia.OtwartyZWizyt = otwarty;
    Zapisz(Wpis("TFormRejestracjaKalendarz::UstawOtwartyZWizyt", {B(otwarty)}));
}
void FormRejestracjaKalendarz::Odwiepoczeniezbazdanych1Click()
{
    Zapisz(Wpis("TFormRejestracjaKalendarz::Odwiepoczeniezbazdanych1Click"));
}

void FormCreateWydruk::UstawTytulZadaniaWydruku(const QString& tytul)
{
    tytulZadaniaWydruku = tytul;
    Zapisz(Wpis("TFormCreateWydruk::UstawTytulZadaniaWydruku", {tytul}));
}
// The margin is in whole millimetres here, while UstawLewyMargines takes a fraction.
void FormCreateWydruk::UstawDolnyMargines(int milimetry)
{
    dolnyMargines = milimetry;
    Zapisz(Wpis("TFormCreateWydruk::UstawDolnyMargines", {N(milimetry)}));
}
void FormCreateWydruk::UstawStanowisko(int id)
{
    idStanowiska = id;
    Zapisz(Wpis("TFormCreateWydruk::UstawStanowisko", {N(id)}));
}
void FormCreateWydruk::UstawStylOpisu() { Zapisz(Wpis("TFormCreateWydruk::UstawStylOpisu")); }
void FormCreateWydruk::UstawPrzesunieciePola(int x, int y)
{
    przesuniecieX = x;
    przesuniecieY = y;
    Zapisz(Wpis("TFormCreateWydruk::UstawPrzesunieciePola", {N(x), N(y)}));
}

// Switching off puts -1 and an empty label in the fields, but the log still shows the arguments as
// passed. A call with `false, 7, "x"` leaves the number at -1 and logs `(false,7,x)`.
void FormCreateWydruk::UstawPacjentaDokumentacji(bool wlacz, int idPacjenta, const QString& etykieta)
{
    IdPacjentaDokumentacji = wlacz ? idPacjenta : -1;
    etykietaDokumentacji = wlacz ? etykieta : QString();
    Zapisz(Wpis("TFormCreateWydruk::UstawPacjentaDokumentacji", {B(wlacz), N(idPacjenta), etykieta}));
}
void FormCreateWydruk::PrzygotujOpisWizyty(int idWizyty, bool zalecenia)
{
    // Copies the print inputs as they stand now, so a test can see what the builder was given even
    // if the program changes the form afterwards. The station is saved on its own in the next
    // line.
    wejsciaOpisu = *this;
    idStanowiskaOpisu = idStanowiska;
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujOpisWizyty", {N(idWizyty), B(zalecenia)}));
}
void FormCreateWydruk::PrzygotujStronyRecepty()
{
    // The mode goes on before the copy is taken, so the order of these two lines matters. It also
    // stays on after the call.
    TrybRecepty = true;
    wejsciaRecepty = *this;
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujStronyRecepty"));
}
// Records the inputs of a patient card, including the numbers of the visits the query holds at
// this moment. Both queries are kept by address and belong to the caller.
void FormCreateWydruk::PrzygotujKartePacjenta(mir::TADOQuery& pacjenci, mir::TADOQuery& wizyty, const QString& okres,
                                              const OpcjeKartyPacjenta& opcje)
{
    wejsciaKarty = *this;
    pacjenciKarty = &pacjenci;
    wizytyKarty = &wizyty;
    opcjeKarty = opcje;
    // Cleared first so that a second card does not carry the visits of the one before. A query
    // that is not open leaves the list empty.
    wizytyKartyId.clear();
    if (wizyty.Active())
        for (wizyty.First(); !wizyty.Eof(); wizyty.Next())
            wizytyKartyId << wizyty.FieldByName(QStringLiteral("IDWIZYTY")).AsString();
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujKartePacjenta",
                {QStringLiteral("*"), QStringLiteral("*"), okres, B(opcje.DanePacjenta), B(opcje.Recepty),
                 B(opcje.PokazNumerKarty), B(opcje.PodpisPoKazdejWizycie)}));
}
// The callback gets the target flag and path, so it can create the file the program expects to
// find after a print to file.
int FormCreateWydruk::PodgladWydruku(bool doPliku, const QString& plik, int rodzaj, bool otworz, bool word)
{
    Zapisz(Wpis("TFormCreateWydruk::PodgladWydruku", {B(doPliku), plik, N(rodzaj), B(otworz), B(word)}));
    // Copied before the callback runs, so it holds the value the program had set when it asked for
    // the preview.
    bezPacjentaPodgladu = BezPacjenta;
    if (przyPodgladzie)
        przyPodgladzie(doPliku, plik);
    return wynikPodgladu;
}
// The `idStanowiska` parameter hides the field of the same name: the log shows the number passed
// here, not the one from UstawStanowisko. The copy in `wejsciaZestawienia` is shared with the
// other summary reports, so it describes the latest of them.
void FormCreateWydruk::PrzygotujPacjentowBezWizyt(const QString& tytul, int idStanowiska, int lata)
{
    wejsciaZestawienia = *this;
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujPacjentowBezWizyt", {tytul, N(idStanowiska), N(lata)}));
}
void FormCreateWydruk::PrzygotujZestawieniePoradZaRok(int rok, const QString& tytul, int idStanowiska)
{
    wejsciaZestawienia = *this;
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujZestawieniePoradZaRok", {N(rok), tytul, N(idStanowiska)}));
}
// The full data is kept in `daneHistorii`; surname and first name in the log are enough to tell
// the calls apart.
void FormCreateWydruk::PrzygotujHistorieChoroby(const uslugi::DaneHistoriiChoroby& dane)
{
    daneHistorii = dane;
    wejsciaHistorii = *this;
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujHistorieChoroby", {dane.LENazwisko, dane.LEImie}));
}
// Writes the texts of a form snapshot as one argument, `A=1;B=2` for two controls, in the order
// its container gives them. Ticks and list indexes are not included; they have to be read from the
// kept snapshot.
static QString TekstyMigawki(const uslugi::MigawkaFormularza& m)
{
    QStringList pary;
    for (auto it = m.Teksty.cbegin(); it != m.Teksty.cend(); ++it)
        pary << it.key() + QLatin1Char('=') + it.value();
    return pary.join(QLatin1Char(';'));
}
// The snapshot goes into `migawkaBudowniczego`, which the other builders fill too, so a test must
// read it before the next document is built.
void FormCreateWydruk::PrzygotujSkierowaniePracownia(int tryb, const uslugi::MigawkaFormularza& skierowanie)
{
    migawkaBudowniczego = skierowanie;
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujSkierowaniePracownia", {N(tryb), TekstyMigawki(skierowanie)}));
}
void FormCreateWydruk::PrzygotujSkierowanieLaboratorium(const uslugi::MigawkaFormularza& skierowanie)
{
    migawkaBudowniczego = skierowanie;
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujSkierowanieLaboratorium", {TekstyMigawki(skierowanie)}));
}
// Each group adds one argument after the three fixed ones, its parts joined with "|". Two groups
// make five arguments, and an empty list leaves the three.
void FormCreateWydruk::PrzygotujZestawienieBadanLab(const QString& pacjent, const QString& pesel, const QString& adres,
                                                    const QList<uslugi::GrupaBadanWydruku>& grupy)
{
    QStringList a = {pacjent, pesel, adres};
    for (const uslugi::GrupaBadanWydruku& g : grupy)
        a << g.Data + QLatin1Char('|') + g.Nazwa + QLatin1Char('|') + g.Wartosc;
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujZestawienieBadanLab", a));
}
void FormCreateWydruk::PrzygotujSkierowanieHistopatologia(const uslugi::MigawkaFormularza& karta)
{
    migawkaBudowniczego = karta;
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujSkierowanieHistopatologia", {TekstyMigawki(karta)}));
}
// The questions are a separate argument after the snapshot's texts, since they are not part of the
// form.
void FormCreateWydruk::PrzygotujAnkieteKwalifikacyjna(const uslugi::MigawkaFormularza& upowaznienie, const QString& pytania)
{
    migawkaBudowniczego = upowaznienie;
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujAnkieteKwalifikacyjna", {TekstyMigawki(upowaznienie), pytania}));
}
void FormCreateWydruk::PrzygotujUpowaznienie(const uslugi::MigawkaFormularza& upowaznienie, bool puste)
{
    migawkaBudowniczego = upowaznienie;
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujUpowaznienie", {TekstyMigawki(upowaznienie), B(puste)}));
}
// Gets ready texts instead of a snapshot, so `migawkaBudowniczego` still holds whatever an earlier
// builder left there.
void FormCreateWydruk::PrzygotujOswiadczenie(int rodzaj, const QString& nazwa, const QString& adres, const QString& pesel,
    const QString& telefon, const QString& wiek, const QString& tytul, const QString& tekst)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujOswiadczenie", {N(rodzaj), nazwa, adres, pesel, telefon, wiek, tytul, tekst}));
}
// Generates the builders that take nothing but a snapshot. `#nazwa` puts the method's own name
// into the log, so the two cannot drift apart. These builders also run `przyBudowie`, which the
// snapshot builders written out above do not.
#define MIR_BUDOWNICZY_MIGAWKI(nazwa)                                                     \
    void FormCreateWydruk::nazwa(const uslugi::MigawkaFormularza& m)                    \
    {                                                                                    \
        migawkaBudowniczego = m;                                                         \
        Zapisz(Wpis("TFormCreateWydruk::" #nazwa, {TekstyMigawki(m)}));                  \
        if (przyBudowie)                                                                 \
            przyBudowie();                                                               \
    }
// Each line defines one method, which must be declared in the class under the same name. A builder
// that needs a further argument or a different log line has to be written by hand.
MIR_BUDOWNICZY_MIGAWKI(PrzygotujZaswiadczenieLekarskie)
MIR_BUDOWNICZY_MIGAWKI(PrzygotujSkierowanieTK)
MIR_BUDOWNICZY_MIGAWKI(PrzygotujSkierowanieTKAmbulatoryjne)
MIR_BUDOWNICZY_MIGAWKI(PrzygotujSkierowanieRM)
MIR_BUDOWNICZY_MIGAWKI(PrzygotujSkierowanieRM2)
MIR_BUDOWNICZY_MIGAWKI(PrzygotujSkierowanieSzpital)
MIR_BUDOWNICZY_MIGAWKI(PrzygotujInformacjeDlaLekarza)
MIR_BUDOWNICZY_MIGAWKI(PrzygotujInformacjeDlaLekarza2008)
MIR_BUDOWNICZY_MIGAWKI(PrzygotujWynikKonsultacji)
MIR_BUDOWNICZY_MIGAWKI(PrzygotujOswiadczenieZabieg)
MIR_BUDOWNICZY_MIGAWKI(PrzygotujZgodeNaZabieg)
MIR_BUDOWNICZY_MIGAWKI(PrzygotujKarteInformacyjna)
#undef MIR_BUDOWNICZY_MIGAWKI
bool FormCreateWydruk::PrzygotujWydrukPDF(const QString& tytul, const QString& plikPdf)
{
    // No file appears at `plikPdf`; the caller learns just the preset outcome.
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujWydrukPDF", {tytul, plikPdf}));
    return wynikWydrukuPdf;
}
void FormCreateWydruk::UstawTrybZleceniaWyrobow(bool wlacz)
{
    trybZleceniaWyrobow = wlacz;
    Zapisz(Wpis("TFormCreateWydruk::UstawTrybZleceniaWyrobow", {B(wlacz)}));
}
void FormCreateWydruk::UstawTrybNiepelnosprawnosci(bool wlacz)
{
    trybNiepelnosprawnosci = wlacz;
    Zapisz(Wpis("TFormCreateWydruk::UstawTrybNiepelnosprawnosci", {B(wlacz)}));
}
// The form variant is stored even when the mode is being switched off, so `wzorOL9` has a meaning
// together with `trybOL9N14` and not alone.
void FormCreateWydruk::UstawTrybOL9N14(bool wlacz, bool ol9)
{
    trybOL9N14 = wlacz;
    wzorOL9 = ol9;
    Zapisz(Wpis("TFormCreateWydruk::UstawTrybOL9N14", {B(wlacz), B(ol9)}));
}
void FormCreateWydruk::UstawTrybPlikuPDF(bool wlacz)
{
    trybPlikuPDF = wlacz;
    Zapisz(Wpis("TFormCreateWydruk::UstawTrybPlikuPDF", {B(wlacz)}));
}
// Written with the default number format, which drops trailing zeros: 12.5 is logged as "12.5" and
// 10.0 as "10".
void FormCreateWydruk::UstawLewyMargines(double milimetry)
{
    lewyMargines = milimetry;
    Zapisz(Wpis("TFormCreateWydruk::UstawLewyMargines", {QString::number(milimetry)}));
}
// The input copy is taken before the callback, so changes made inside the callback do not show in
// `wejsciaZestawienia`.
void FormCreateWydruk::PrzygotujRaportKartyKlienta(const QString& tytul, bool adres, bool daneKontaktowe, bool transakcje)
{
    wejsciaZestawienia = *this;
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujRaportKartyKlienta", {tytul, B(adres), B(daneKontaktowe), B(transakcje)}));
    if (przyRaporcieKart)
        przyRaporcieKart();
}
void FormCreateWydruk::PrzygotujPowtorzonePesel(const QString& tytul)
{
    wejsciaZestawienia = *this;
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujPowtorzonePesel", {tytul}));
}
void FormCreateWydruk::BezDokumentu() { Zapisz(Wpis("TFormCreateWydruk::BezDokumentu")); }
void FormCreateWydruk::DrukujOpisBadania() { Zapisz(Wpis("TFormCreateWydruk::DrukujOpisBadania")); }
// Shares its result with PodgladWydruku but runs no callback and does not touch
// `bezPacjentaPodgladu`.
int FormCreateWydruk::PodgladWydrukuOld()
{
    Zapisz(Wpis("TFormCreateWydruk::PodgladWydrukuOld"));
    return wynikPodgladu;
}
// Nothing is copied into the records. The number returned is `wynikDodania`, also when the path
// names no existing file.
int FormCreateWydruk::DodajDoDokumentacji(const QString& nazwa, const QString& plik, int idWizyty, int idPacjenta)
{
    Zapisz(Wpis("TFormCreateWydruk::DodajDoDokumentacji", {nazwa, plik, N(idWizyty), N(idPacjenta)}));
    return wynikDodania;
}

// The builders from here on take no arguments, so the log line alone shows which document was
// chosen. They leave `migawkaBudowniczego` as it was.
void FormCreateWydruk::PrzygotujZaswiadczenieOL9N14() { Zapisz(Wpis("TFormCreateWydruk::PrzygotujZaswiadczenieOL9N14")); }
void FormCreateWydruk::PrzygotujZlecenieWyrobyMedyczne() { Zapisz(Wpis("TFormCreateWydruk::PrzygotujZlecenieWyrobyMedyczne")); }
void FormCreateWydruk::PrzygotujZaswiadczenieNiepelnosprawnosc() { Zapisz(Wpis("TFormCreateWydruk::PrzygotujZaswiadczenieNiepelnosprawnosc")); }
void FormCreateWydruk::PrzygotujOrzeczenieEpidemiologiczne() { Zapisz(Wpis("TFormCreateWydruk::PrzygotujOrzeczenieEpidemiologiczne")); }
void FormCreateWydruk::PrzygotujOrzeczenieKierowcy() { Zapisz(Wpis("TFormCreateWydruk::PrzygotujOrzeczenieKierowcy")); }
void FormCreateWydruk::PrzygotujOrzeczenieNegatywne() { Zapisz(Wpis("TFormCreateWydruk::PrzygotujOrzeczenieNegatywne")); }
void FormCreateWydruk::PrzygotujOrzeczenieOkresowe() { Zapisz(Wpis("TFormCreateWydruk::PrzygotujOrzeczenieOkresowe")); }
void FormCreateWydruk::PrzygotujSkierowanieFizjoterapia() { Zapisz(Wpis("TFormCreateWydruk::PrzygotujSkierowanieFizjoterapia")); }
void FormCreateWydruk::PrzygotujSkierowanieNaBadania() { Zapisz(Wpis("TFormCreateWydruk::PrzygotujSkierowanieNaBadania")); }
void FormCreateWydruk::PrzygotujSkierowanieSzpitalPsychiatryczny() { Zapisz(Wpis("TFormCreateWydruk::PrzygotujSkierowanieSzpitalPsychiatryczny")); }
void FormCreateWydruk::PrzygotujZaswiadczenieSanitarne() { Zapisz(Wpis("TFormCreateWydruk::PrzygotujZaswiadczenieSanitarne")); }
// The interview snapshot is kept but not logged; the line holds just the patient and the two
// dates. `wyniki` is an output and is overwritten.
void FormCreateWydruk::PrzygotujBadaniePsychiatryczne(const uslugi::MigawkaFormularza& wywiad, const QString& pacjent,
    const QString& dataUrodzenia, const QString& dataWizyty, QStringList& wyniki)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujBadaniePsychiatryczne", {pacjent, dataUrodzenia, dataWizyty}));
    migawkaBudowniczego = wywiad;
    // A test can derive the results from the snapshot through `wynikiZWywiadu`, or leave that
    // unset and preset a fixed list in `wynikiBadania`.
    wyniki = wynikiZWywiadu ? wynikiZWywiadu(wywiad) : wynikiBadania;
}
// Works like the first examination and uses the same fields, so the name in the log is what tells
// a follow-up from a first visit.
void FormCreateWydruk::PrzygotujBadaniePsychiatryczneKolejne(const uslugi::MigawkaFormularza& wywiad, const QString& pacjent,
    const QString& dataUrodzenia, const QString& dataWizyty, QStringList& wyniki)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujBadaniePsychiatryczneKolejne", {pacjent, dataUrodzenia, dataWizyty}));
    migawkaBudowniczego = wywiad;
    wyniki = wynikiZWywiadu ? wynikiZWywiadu(wywiad) : wynikiBadania;
}
// The third builder on the same result fields: one preset serves all three examinations, and the
// kept snapshot is that of the latest call.
void FormCreateWydruk::PrzygotujBadaniePsychologiczne(const uslugi::MigawkaFormularza& wywiad, const QString& pacjent,
    const QString& dataUrodzenia, const QString& dataWizyty, QStringList& wyniki)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujBadaniePsychologiczne", {pacjent, dataUrodzenia, dataWizyty}));
    migawkaBudowniczego = wywiad;
    wyniki = wynikiZWywiadu ? wynikiZWywiadu(wywiad) : wynikiBadania;
}
// The dates arrive as finished texts and are logged unchanged, here and in the examination
// builders below. A test therefore sees the format the program chose.
void FormCreateWydruk::PrzygotujWynikEcho(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujWynikEcho", {pacjent, dataUrodzenia, dataWizyty}));
}
void FormCreateWydruk::PrzygotujWynikUSGTetnicDoglowowych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujWynikUSGTetnicDoglowowych", {pacjent, dataUrodzenia, dataWizyty}));
}
void FormCreateWydruk::PrzygotujWynikUSGTetnicKonczynDolnych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujWynikUSGTetnicKonczynDolnych", {pacjent, dataUrodzenia, dataWizyty}));
}
void FormCreateWydruk::PrzygotujWynikUSGZylKonczynDolnych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujWynikUSGZylKonczynDolnych", {pacjent, dataUrodzenia, dataWizyty}));
}
void FormCreateWydruk::PrzygotujWynikUSGTetnicNerkowych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujWynikUSGTetnicNerkowych", {pacjent, dataUrodzenia, dataWizyty}));
}
void FormCreateWydruk::PrzygotujWynikEchoObciazeniowe(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujWynikEchoObciazeniowe", {pacjent, dataUrodzenia, dataWizyty}));
}
void FormCreateWydruk::PrzygotujWynikTestuPionizacyjnego(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujWynikTestuPionizacyjnego", {pacjent, dataUrodzenia, dataWizyty}));
}
void FormCreateWydruk::PrzygotujWynikEchoTEE(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujWynikEchoTEE", {pacjent, dataUrodzenia, dataWizyty}));
}
void FormCreateWydruk::PrzygotujBadaniePodmiotowe(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujBadaniePodmiotowe", {pacjent, dataUrodzenia, dataWizyty}));
}
void FormCreateWydruk::PrzygotujBadaniePrzedmiotowe(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujBadaniePrzedmiotowe", {pacjent, dataUrodzenia, dataWizyty}));
}
// The third argument is the text of the results, where the builders above have the visit date.
void FormCreateWydruk::PrzygotujWynikiLaboratoryjne(const QString& pacjent, const QString& dataUrodzenia, const QString& tekst)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujWynikiLaboratoryjne", {pacjent, dataUrodzenia, tekst}));
}

void FormDrukuRecepte::UstawKodUprawnien(const QString& kod)
{
    kodUprawnien = kod;
    Zapisz(Wpis("TFormDrukuRecepte::UstawKodUprawnien", {kod}));
}
void FormDrukuRecepte::UstawOddzialNFZ(const QString& oddzial)
{
    oddzialNFZ = oddzial;
    Zapisz(Wpis("TFormDrukuRecepte::UstawOddzialNFZ", {oddzial}));
}
void FormDrukuRecepte::UstawDokumentUprawnien(const QString& tekst)
{
    dokumentUprawnien = tekst;
    Zapisz(Wpis("TFormDrukuRecepte::UstawDokumentUprawnien", {tekst}));
}
// The setters have stored their values by now, so the callback can check the codes the form was
// opened with and change them as a user would.
int FormDrukuRecepte::ShowModal()
{
    Zapisz(Wpis("TFormDrukuRecepte::ShowModal"));
    if (przyShowModal)
        przyShowModal();
    return wynikShowModal;
}

void FormRaportZestawienieRejestracja::UstawStanowisko(int id)
{
    Zapisz(Wpis("TFormRaportZestawienieRejestracja::UstawStanowisko", {N(id)}));
}
// Takes an extra flag that the report form below does not have, so the two classes log different
// argument counts under the same method name.
void FormRaportZestawienieRejestracja::UstawRodzajRaportu(int tryb, bool ograniczony)
{
    Zapisz(Wpis("TFormRaportZestawienieRejestracja::UstawRodzajRaportu", {N(tryb), B(ograniczony)}));
}
int FormRaportZestawienieRejestracja::ShowModal()
{
    Zapisz(Wpis("TFormRaportZestawienieRejestracja::ShowModal"));
    return wynikShowModal;
}

void FormRaportZestawienie::UstawRodzajRaportu(int rodzaj)
{
    Zapisz(Wpis("TFormRaportZestawienie::UstawRodzajRaportu", {N(rodzaj)}));
}
void FormRaportZestawienie::UstawStanowisko(int id)
{
    Zapisz(Wpis("TFormRaportZestawienie::UstawStanowisko", {N(id)}));
}
int FormRaportZestawienie::ShowModal()
{
    Zapisz(Wpis("TFormRaportZestawienie::ShowModal"));
    return wynikShowModal;
}
bool FormCreateWydruk::ZapiszObrazyJakoPDF(const QString& plik, const QStringList& obrazy, QStringList* nieczytelne)
{
    // The pictures form one argument, joined with "|" in the order given, so the page order can be
    // checked.
    Zapisz(Wpis("TFormCreateWydruk::ZapiszObrazyJakoPDF", {plik, obrazy.join(QLatin1Char('|'))}));
    // Names of unreadable pictures are handed out when the save is set to fail and the caller
    // asked for them by passing a list. They are added to what the list already holds.
    if (!wynikZapisuPdf && nieczytelne)
        *nieczytelne << nieczytelneObrazy;
    return wynikZapisuPdf;
}
// The target file is not written, so code that opens `cel` afterwards needs the test to provide
// it.
bool FormCreateWydruk::ObrocObrazJpeg(const QString& zrodlo, int kod, const QString& cel)
{
    Zapisz(Wpis("TFormCreateWydruk::ObrocObrazJpeg", {zrodlo, N(kod), cel}));
    return wynikObrotu;
}
// The painter has no name because nothing is drawn; the picture and the size asked for can be
// checked in the log.
bool FormCreateWydruk::RysujObrazDopasowany(QPainter&, const QString& plik, int szerokosc, int wysokosc)
{
    Zapisz(Wpis("TFormCreateWydruk::RysujObrazDopasowany", {plik, N(szerokosc), N(wysokosc)}));
    return wynikRysowania;
}
int FormCreateWydruk::RysujMiniature(QPainter&, const QRect& r, int margines, const QString& plik, bool pelnaJakosc,
                                     MiniaturaObrazu* wynik, bool ramka)
{
    // The rectangle is logged as x, y, width and height. A box at (0,0) of 50 by 40 with margin 2
    // starts the list with `0,0,50,40,2`.
    Zapisz(Wpis("TFormCreateWydruk::RysujMiniature",
                {N(r.x()), N(r.y()), N(r.width()), N(r.height()), N(margines), plik, B(pelnaJakosc), B(ramka)}));
    // The output is optional. When given, it gets the preset `miniatura` whatever number is
    // returned below, so a test must set the two to agree.
    if (wynik)
        *wynik = miniatura;
    return wynikMiniatury;
}

void FormCreateWydruk::PrzygotujListownik(const QString& nazwisko, const QString& pesel, const QString& adres)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujListownik", {nazwisko, pesel, adres}));
}
void FormCreateWydruk::PrzygotujSzkic(const QString& plik, const QString& nazwisko, const QString& opis)
{
    Zapisz(Wpis("TFormCreateWydruk::PrzygotujSzkic", {plik, nazwisko, opis}));
}
// Neither saves nor opens a document, despite the two steps in its name; both are covered by one
// result.
bool FormCreateWydruk::ZapiszRTFIOtworz(const QString& plik)
{
    Zapisz(Wpis("TFormCreateWydruk::ZapiszRTFIOtworz", {plik}));
    return wynikZapisuRtf;
}

void FrmPreview::UstawTytul(const QString& t)
{
    tytul = t;
    // The logged class name is spelled with a small "f". Wywolania compares letter case, so a
    // search for it has to use the same spelling.
    Zapisz(Wpis("TfrmPreview::UstawTytul", {t}));
}

int FormPodajnikiTest::ShowModal()
{
    Zapisz(Wpis("TFormPodajnikiTest::ShowModal"));
    return wynikShowModal;
}

// The list is emptied in each case. An empty printer name gives false and no trays; any other name
// gets the preset list and result, without a check that the printer is installed.
bool Podajniki::GetListaPodajnikow(const QString& drukarka, QList<PodajnikDrukarki>& lista)
{
    Zapisz(Wpis("PO_Podajniki::GetListaPodajnikow", {drukarka, QStringLiteral("*")}));
    lista.clear();
    if (drukarka.isEmpty())
        return false;
    lista = lista_;
    return wynik_;
}

// Switches the program's printer if it is among `zainstalowane`; otherwise returns false and
// leaves both the current and the remembered printer alone. The tray is logged but not stored.
bool Podajniki::UstawDrukarkePodajnik(const QString& drukarka, const QString& podajnik)
{
    Zapisz(Wpis("PO_Podajniki::UstawDrukarkePodajnik", {drukarka, podajnik}));
    if (!zainstalowane.contains(drukarka))
        return false;
    // One step back is remembered. After a change from A to B and then to C on this object,
    // Przywroc brings back B, not A.
    poprzednia_ = drukarkaProgramu;
    drukarkaProgramu = drukarka;
    return true;
}
void Podajniki::SetOrientation(const QString& drukarka, bool pionowa)
{
    Zapisz(Wpis("PO_Podajniki::SetOrientation", {drukarka, B(pionowa)}));
}
void Podajniki::SetPapierRozmiar(const QString& drukarka, const QString& papier, int szerokosc, int wysokosc,
                                 bool wlaczone)
{
    Zapisz(Wpis("PO_Podajniki::SetPapierRozmiar", {drukarka, papier, N(szerokosc), N(wysokosc), B(wlaczone)}));
}
void Podajniki::Przywroc()
{
    Zapisz(Wpis("PO_Podajniki::Przywroc"));
    // With no remembered printer there is nothing to restore, so a call without an earlier
    // successful change is harmless to the current choice. The remembered name is not cleared, so
    // a repeated call gives the same printer.
    if (!poprzednia_.isEmpty())
        drukarkaProgramu = poprzednia_;
}
QString Podajniki::DrukarkaProgramu() { return drukarkaProgramu; }

// Each call gives a new object that the caller owns. The tray list, its result and the installed
// printers are handed over at this moment, so a test has to fill them before the program asks.
std::unique_ptr<uslugi::PO_Podajniki> Wydruki::NowePodajniki()
{
    auto p = std::make_unique<Podajniki>(d_, podajniki, wynikPodajnikow);
    p->zainstalowane = zainstalowaneDrukarki;
    return p;
}

void FormZestawienieBadanLab::UstawUkryteWiersze(const QString& tekst)
{
    ukryteWiersze = tekst;
    Zapisz(Wpis("TFormZestawienieBadanLab::UstawUkryteWiersze", {tekst}));
}

// The text is kept so that a callback in ShowModal can edit it and the program can pick up the
// changed version. The read-only flag is logged but does not prevent such a change.
void FormZestawienieBadanLab::UstawZestawienie(const QString& tekst, bool tylkoDoOdczytu)
{
    zestawienie = tekst;
    Zapisz(Wpis("TFormZestawienieBadanLab::UstawZestawienie", {tekst, B(tylkoDoOdczytu)}));
}
void FormZestawienieBadanLab::UstawPacjenta(const QString& imieNazwisko, const QString& dataUrodzenia)
{
    Zapisz(Wpis("TFormZestawienieBadanLab::UstawPacjenta", {imieNazwisko, dataUrodzenia}));
}
int FormZestawienieBadanLab::ShowModal()
{
    Zapisz(Wpis("TFormZestawienieBadanLab::ShowModal"));
    if (przyShowModal)
        przyShowModal();
    return wynikShowModal;
}

void FormCzynnikiZagrozenia::WczytajCzynniki(const QString& stanowiskoPracy, const QString& plik)
{
    Zapisz(Wpis("TFormCzynnikiZagrozenia::WczytajCzynniki", {stanowiskoPracy, plik}));
}

// The result field is called `wynik` here, not `wynikShowModal` as in the other dialogs.
int FormCzynnikiZagrozenia::ShowModal()
{
    Zapisz(Wpis("TFormCzynnikiZagrozenia::ShowModal"));
    return wynik;
}

// Leaves `migawka` untouched: values set earlier stay readable after this call.
// FormWynikKonsultacji::WyczyscFormularz, by contrast, does empty its snapshot.
void FormZabiegForm::WyczyscFormularz() { Zapisz(Wpis("TFormZabiegForm::WyczyscFormularz")); }
void FormZabiegForm::UstawTylkoDoOdczytu(bool t) { Zapisz(Wpis("TFormZabiegForm::UstawTylkoDoOdczytu", {B(t)})); }
void FormZabiegForm::UstawOpis(const QString& tekst, bool trybWydruku)
{
    Zapisz(Wpis("TFormZabiegForm::UstawOpis", {tekst, B(trybWydruku)}));
}
int FormZabiegForm::ShowModal()
{
    Zapisz(Wpis("TFormZabiegForm::ShowModal"));
    if (przyShowModal)
        przyShowModal();
    return wynikShowModal;
}

// Copies the arguments into the fields that stand for the form's edits. A callback in ShowModal
// can change those fields, which is how a test plays a user's correction.
void FormBadanie::WczytajDane(const QString& n, int cenaZl, const QString& t)
{
    Zapisz(Wpis("TFormBadanie::WczytajDane", {n, N(cenaZl), t}));
    nazwa = n;
    cena = cenaZl;
    tekst = t;
}
int FormBadanie::ShowModal()
{
    Zapisz(Wpis("TFormBadanie::ShowModal"));
    if (przyShowModal)
        przyShowModal();
    return wynikShowModal;
}
void FormZwolnienieForm::UstawZwolnienie(const QDate& od, const QDate& doDnia, const QString& uwagi)
{
    // Day first in this line, unlike the ISO dates logged elsewhere.
    Zapisz(Wpis("TFormZwolnienieForm::UstawZwolnienie",
                {od.toString(QStringLiteral("dd-MM-yyyy")), doDnia.toString(QStringLiteral("dd-MM-yyyy")), uwagi}));
    zwolnienieOd = od;
    zwolnienieDo = doDnia;
    // Both end days count: from the 1st to the 10th `daysTo` gives 9, so the leave lasts 10 days,
    // and a leave that starts and ends on one day lasts 1.
    zwolnienieDni = int(od.daysTo(doDnia)) + 1;
    zwolnienieUwagi = uwagi;
}
void FormZwolnienieForm::UstawObserwacje(bool nowa, const QString& opis)
{
    Zapisz(Wpis("TFormZwolnienieForm::UstawObserwacje", {B(nowa), opis}));
}
int FormZwolnienieForm::ShowModal()
{
    Zapisz(Wpis("TFormZwolnienieForm::ShowModal"));
    if (przyShowModal)
        przyShowModal();
    return wynikShowModal;
}
// Asking for the form is itself logged, so a test can see that the program reached for it even if
// it then did nothing with it.
uslugi::TFormZwolnienieForm* Formularze::FormZwolnienieForm()
{
    Zapisz(Wpis("UslugiFormularzy::FormZwolnienieForm"));
    return &formZwolnienieForm;
}
uslugi::TFormBadanie* Formularze::FormBadanie(int rodzaj)
{
    Zapisz(Wpis("UslugiFormularzy::FormBadanie", {N(rodzaj)}));
    // Kinds 2 to 11, both included, share one form object; 1 and 12 give null. As the object is
    // shared, data loaded for one kind is still there when another is asked for.
    return rodzaj >= 2 && rodzaj <= 11 ? &formBadanie : nullptr;
}

// Accepts any control name and reports success, so a mistyped name shows up just as an unexpected
// key in `migawka`. Setting the same control again replaces the earlier text.
bool FormZabiegForm::UstawTekst(const QString& kontrolka, const QString& tekst)
{
    Zapisz(Wpis("TFormZabiegForm::UstawTekst", {kontrolka, tekst}));
    migawka.Teksty.insert(kontrolka, tekst);
    return true;
}
bool FormZabiegForm::UstawZaznaczenie(const QString& kontrolka, bool zaznaczona)
{
    Zapisz(Wpis("TFormZabiegForm::UstawZaznaczenie", {kontrolka, B(zaznaczona)}));
    migawka.Zaznaczenia.insert(kontrolka, zaznaczona);
    return true;
}
bool FormZabiegForm::UstawIndeks(const QString& kontrolka, int indeks)
{
    Zapisz(Wpis("TFormZabiegForm::UstawIndeks", {kontrolka, N(indeks)}));
    migawka.Indeksy.insert(kontrolka, indeks);
    return true;
}

void FormMedycynaPracy::UstawRodzajDokumentu(int rodzaj, bool reset)
{
    // Choosing a document starts a new round, so the printed mark goes down whatever `reset` says.
    // A test that plays a print has to set it after this call, for example in the ShowModal
    // callback.
    drukowano = false;
    Zapisz(Wpis("TFormMedycynaPracy::UstawRodzajDokumentu", {N(rodzaj), B(reset)}));
}
void FormMedycynaPracy::UstawZachowajRozpoznanie(bool zachowaj)
{
    zachowajRozpoznanie = zachowaj;
    Zapisz(Wpis("TFormMedycynaPracy::UstawZachowajRozpoznanie", {B(zachowaj)}));
}
int FormMedycynaPracy::ShowModal()
{
    Zapisz(Wpis("TFormMedycynaPracy::ShowModal"));
    if (przyShowModal)
        przyShowModal();
    return wynikShowModal;
}
// Copies texts from the kept snapshot into the report and writes no log line. It changes nothing
// in the form, so it can be called repeatedly.
void FormMedycynaPracy::ZapiszSkierowanieFizjo(mir::RaportForm& form) const
{
    // The left name is the report's key, the right one the control whose text goes there. The
    // right names must be spelled exactly as in the calls of UstawTekst: a text set for
    // "CelZabiegow" is passed on under "Cel zabiegu".
    const std::pair<const char*, const char*> pola[] = {
        {"Cel zabiegu", "CelZabiegow"},       {"Zabieg 1", "AdvEditRodzjaZabiegu1"}, {"Zabieg 2", "AdvEditRodzjaZabiegu2"},
        {"Zabieg 3", "AdvEditRodzjaZabiegu3"}, {"Okolice 1", "AdvEditOkolice1"},     {"Okolice 2", "AdvEditOkolice2"},
        {"Okolice 3", "AdvEditOkolice3"},     {"ROZPOZNANIE", "MemoRozpoznanie"},    {"ROZPOZNANIEICD10", "MemoRozpoznanieKod"}};
    for (const auto& [klucz, kontrolka] : pola)
        mir::DodajPozycjeRaportu(form, QString::fromLatin1(klucz), migawka.Tekst(QString::fromLatin1(kontrolka)));
}

// Stores the text, then logs it under the name UstawTekst, which is the operation the program
// sees.
bool FormDokumentu::Tekst(const QString& kontrolka, const QString& tekst)
{
    migawka.Teksty[kontrolka] = tekst;
    Wpisz(QStringLiteral("UstawTekst"), {kontrolka, tekst});
    return true;
}
// Same shape as Wpis, but the class part comes from `klasa_`, so code shared by several document
// forms logs under the name each object was given.
void FormDokumentu::Wpisz(const QString& operacja, const QStringList& argumenty)
{
    Zapisz(klasa_ + QStringLiteral("::") + operacja + QLatin1Char('(') + argumenty.join(QLatin1Char(',')) + QLatin1Char(')'));
}
// Kept in a field of its own, outside the snapshot, so it does not appear among the control texts.
void FormSkierowanieSzpital::UstawTekstRecept(const QString& tekst)
{
    tekstRecept = tekst;
    Wpisz(QStringLiteral("UstawTekstRecept"), {tekst});
}
void FormSkierowanieTK2::UstawPrzygotowanyZWizyty(bool p)
{
    przygotowany = p;
    Wpisz(QStringLiteral("UstawPrzygotowanyZWizyty"), {B(p)});
}
void FormWynikKonsultacji::WyczyscFormularz()
{
    // Drops all texts, ticks and indexes at once, so a test that needs the earlier values has to
    // copy them before the form is cleared.
    migawka = {};
    Wpisz(QStringLiteral("WyczyscFormularz"));
}
// The mode is logged but does not change how the form behaves here. `klasa_` tells the first-visit
// form from the follow-up one in the log.
void FormPsychiatra::PrzygotujFormularz(int tryb)
{
    Zapisz(klasa_ + QStringLiteral("::PrzygotujFormularz(") + N(tryb) + QLatin1Char(')'));
}
void FormPsychiatra::UstawPacjenta(const QString& imieNazwisko, const QString& dataUrodzenia, const QString& dataWizyty)
{
    Zapisz(klasa_ + QStringLiteral("::UstawPacjenta(") + QStringList{imieNazwisko, dataUrodzenia, dataWizyty}.join(QLatin1Char(','))
           + QLatin1Char(')'));
}
int FormPsychiatra::ShowModal()
{
    Zapisz(klasa_ + QStringLiteral("::ShowModal()"));
    return wynikShowModal;
}
// `dokumentyDostepne` is one switch for several document forms; turned off, they come back as null
// and a test can follow the program's path without them. The request is not logged.
uslugi::TFormSkierowanieSzpital* Formularze::FormSkierowanieSzpital()
{
    return dokumentyDostepne ? &formSkierowanieSzpital : nullptr;
}
// The value can be read from the snapshot under the control's name, and the last one set wins. Any
// name is accepted.
bool FormularzWpisu::UstawTekst(const QString& k, const QString& t)
{
    migawka.Teksty[k] = t;
    Wpisz(QStringLiteral("UstawTekst"), {k, t});
    return true;
}
bool FormularzWpisu::UstawZaznaczenie(const QString& k, bool z)
{
    migawka.Zaznaczenia[k] = z;
    Wpisz(QStringLiteral("UstawZaznaczenie"), {k, B(z)});
    return true;
}
bool FormularzWpisu::UstawIndeks(const QString& k, int i)
{
    migawka.Indeksy[k] = i;
    Wpisz(QStringLiteral("UstawIndeks"), {k, N(i)});
    return true;
}
// Runs an operation given by name: logs it with its arguments turned into texts and answers from
// the tables the test has filled.
bool FormularzWpisu::Wykonaj(const QString& operacja, const QVariantList& argumenty, QVariant* wynik)
{
    QStringList teksty;
    // A value that has no text form, such as a list of several items, comes out empty but still
    // takes its place between the commas.
    for (const QVariant& a : argumenty)
        teksty << a.toString();
    Wpisz(operacja, teksty);
    // An operation without a preset answer overwrites the caller's variable with an invalid
    // QVariant. This happens for unknown operations as well, since the check comes after.
    if (wynik)
        *wynik = wynikiOperacji.value(operacja);
    // Operations are known unless the test lists them in `nieznaneOperacje`, which saves naming
    // each one the program may use.
    return !nieznaneOperacje.contains(operacja);
}
bool FormularzWpisu::UstawZnacznik(const QString& nazwa, const QVariant& wartosc)
{
    znaczniki[nazwa] = wartosc;
    Wpisz(QStringLiteral("UstawZnacznik"), {nazwa, wartosc.toString()});
    return true;
}
// The callback receives the form itself, so one function can serve forms of several classes.
int FormularzWpisu::ShowModal()
{
    Wpisz(QStringLiteral("ShowModal"));
    if (przyShowModal)
        przyShowModal(*this);
    // Results are used up one per call, and 2 is given once none are left: with 1 and 5 queued,
    // three calls return 1, 5 and 2. The queue is read after the callback, which can therefore
    // still add to it.
    return wynikiModalne.isEmpty() ? 2 : wynikiModalne.takeFirst();
}
uslugi::FormularzWpisu* Formularze::FormularzWpisu(const QString& klasa)
{
    // `f` refers to the slot in the table, so the assignment below stores the new form there.
    // Later requests for the same class get the same object with its state, and the table keeps
    // ownership; the caller must not delete the pointer.
    auto& f = wpisy[klasa];
    if (!f)
        f = std::make_shared<fake::FormularzWpisu>(d_, klasa);
    return f.get();
}
// Gives a test the concrete type, with its presets and callbacks. The first call creates the form
// if needed, so it can be prepared before the program asks for it.
fake::FormularzWpisu& Formularze::Formularz(const QString& klasa)
{
    FormularzWpisu(klasa);
    return *wpisy[klasa];
}
uslugi::TFormSkierowanieTK2* Formularze::FormSkierowanieTK2() { return dokumentyDostepne ? &formSkierowanieTK2 : nullptr; }
uslugi::TFormWynikKonsultacjiSpecjalistycznej* Formularze::FormWynikKonsultacjiSpecjalistycznej()
{
    return dokumentyDostepne ? &formWynikKonsultacji : nullptr;
}
uslugi::TFormZaopatrzenieMed* Formularze::FormZaopatrzenieMed() { return dokumentyDostepne ? &formZaopatrzenieMed : nullptr; }
// Unlike the other document forms, the request is logged, and that happens before the availability
// check: a null answer leaves a line as well. First and follow-up visits have separate objects, so
// their states do not mix.
uslugi::TFormPsychiatra* Formularze::FormPsychiatra(bool kolejna)
{
    Zapisz(Wpis("UslugiFormularzy::FormPsychiatra", {B(kolejna)}));
    if (!dokumentyDostepne)
        return nullptr;
    return kolejna ? &formPsychiatraNext : &formPsychiatra;
}
// Fills the snapshot that ZapiszSkierowanieFizjo reads, so the texts have to be set before that
// report is written.
bool FormMedycynaPracy::UstawTekst(const QString& kontrolka, const QString& tekst)
{
    Zapisz(Wpis("TFormMedycynaPracy::UstawTekst", {kontrolka, tekst}));
    migawka.Teksty.insert(kontrolka, tekst);
    return true;
}
bool FormMedycynaPracy::UstawZaznaczenie(const QString& kontrolka, bool zaznaczona)
{
    Zapisz(Wpis("TFormMedycynaPracy::UstawZaznaczenie", {kontrolka, B(zaznaczona)}));
    migawka.Zaznaczenia.insert(kontrolka, zaznaczona);
    return true;
}
bool FormMedycynaPracy::UstawIndeks(const QString& kontrolka, int indeks)
{
    Zapisz(Wpis("TFormMedycynaPracy::UstawIndeks", {kontrolka, N(indeks)}));
    migawka.Indeksy.insert(kontrolka, indeks);
    return true;
}

// All the login data is kept in `dane`, where a test can check the parts that the log leaves out.
void KlientEWUS::UstawDaneLogowania(const DaneLogowaniaEWUS& d)
{
    dane = d;
    // The password and the secret stay out of the record.
    Zapisz(Wpis("eWUS::UstawDaneLogowania", {d.Login, d.Domena, d.TypUzytkownika, d.IdentyfikatorUzytkownika,
                                             B(d.Wersja3), B(d.MFA)}));
}
// The change flag is logged and not stored; it does not decide whether `platformaTestowa` is
// updated.
void KlientEWUS::UstawPlatforme(bool testowa, bool zmieniono)
{
    platformaTestowa = testowa;
    Zapisz(Wpis("eWUS::UstawPlatforme", {B(testowa), B(zmieniono)}));
}
void KlientEWUS::Wyloguj() { Zapisz(Wpis("eWUS::Wyloguj")); }
// Sends no question and brings no answer. The status text that OpisStatusu returns is whatever the
// test has put into `opisStatusu`.
void KlientEWUS::SprawdzUbezpieczenie(const QString& pesel) { Zapisz(Wpis("eWUS::SprawdzUbezpieczenie", {pesel})); }

// The number is stored even when `tylko` is false, so the two fields have to be read together.
void FormZM::UstawStanowisko(bool tylko, int id)
{
    tylkoStanowisko = tylko;
    idStanowiska = id;
    Zapisz(Wpis("TFormZM::UstawStanowisko", {B(tylko), N(id)}));
}
void FormZM::UstawKopieRobocze(bool kopie, const QString& folder)
{
    kopieRobocze = kopie;
    folderKopii = folder;
    Zapisz(Wpis("TFormZM::UstawKopieRobocze", {B(kopie), folder}));
}
int FormZM::ShowModal()
{
    Zapisz(Wpis("TFormZM::ShowModal"));
    if (przyShowModal)
        przyShowModal();
    return wynikShowModal;
}
// The count is preset and is not lowered by ShowModal; a test that plays a sending sets it anew in
// the callback.
int FormZM::LiczbaZdarzenDoWyslania()
{
    Zapisz(Wpis("TFormZM::LiczbaZdarzenDoWyslania"));
    return liczbaZdarzen;
}
QString FormZM::WaznoscCertyfikatu(const QString& plik, const QString& haslo, const QString& etykieta, int dni,
                                   bool ostrzezenie)
{
    Q_UNUSED(haslo);
    Zapisz(Wpis("TFormZM::WaznoscCertyfikatu", {plik, etykieta, N(dni), B(ostrzezenie)}));
    // Without a `waznosc` function the answer is the label followed by " - ok", so a label "A"
    // gives "A - ok". The function gets the path and the label, which lets a test answer
    // differently for each certificate.
    return waznosc ? waznosc(plik, etykieta) : etykieta + QStringLiteral(" - ok");
}

// Nothing is downloaded and the progress bar is not moved; the log says just whether one was
// given. The file at `plik` has to come from the test if the program reads it next.
int FormSendEmail::PobierzPlik(QProgressBar* pasek, const QString& adres, const QString& plik,
                               const QString& pytanie, const QString& nazwa, bool bezPytania)
{
    Zapisz(Wpis("TFormSendEmail::PobierzPlik", {pasek ? QStringLiteral("*") : QStringLiteral("null"), adres, plik,
                                                pytanie, nazwa, B(bezPytania)}));
    return wynikPobierzPlik;
}
bool FormSendEmail::PobierzNadawcowSMS(const QString& /*host*/, const QString& uzytkownik, const QString& hasloMD5, QStringList& lista,
                                       QString& bladWy)
{
    Zapisz(Wpis("TFormSendEmail::PobierzNadawcowSMS", {uzytkownik, hasloMD5, QStringLiteral("*")}));
    // Emptied before the outcome is known, so senders from an earlier call do not survive a
    // failure. On success `bladWy` is left as it was, so the caller has to go by the returned
    // flag.
    lista.clear();
    if (wynikNadawcow)
        lista = nadawcy;
    else
        bladWy = blad;
    return wynikNadawcow;
}
// The host has no name here and does not reach the log.
int FormSendEmail::PobierzSaldoSMS(const QString& /*host*/, const QString& uzytkownik, const QString& hasloMD5, QString& bladWy,
                                   int& liczbaWy, double& punktyWy)
{
    Zapisz(Wpis("TFormSendEmail::PobierzSaldoSMS", {uzytkownik, hasloMD5}));
    // 0 means success and fills the count and the points. Any other value fills the error text and
    // leaves both numbers as the caller had them.
    if (wynikSalda == 0) {
        liczbaWy = liczbaSMS;
        punktyWy = punkty;
    } else {
        bladWy = blad;
    }
    return wynikSalda;
}
void FormSendEmail::UstawKodZalacznikow(int flaga, const QString& haslo, bool zPeselu)
{
    Zapisz(Wpis("TFormSendEmail::UstawKodZalacznikow", {QString::number(flaga), haslo, B(zPeselu)}));
    // Kept for TekstKoduZalacznikow, which builds its sentence from it. The flag and the source of
    // the code do not change what is stored.
    kodZalacznikow = haslo;
}

void FormSendEmail::UstawStanowisko(int idStanowiska)
{
    Zapisz(Wpis("TFormSendEmail::UstawStanowisko", {N(idStanowiska)}));
}
// An invalid visit date is logged as "-", so a message without a date is easy to see in the line.
void FormSendEmail::UstawWiadomosc(const QString& adres, const QString& temat, const QString& zalacznik, int rodzaj,
                                   const QDateTime& dataWizyty, bool ukryjWybor)
{
    Zapisz(Wpis("TFormSendEmail::UstawWiadomosc",
                {adres, temat, zalacznik, N(rodzaj), dataWizyty.isValid() ? dataWizyty.toString(Qt::ISODate) : QStringLiteral("-"),
                 B(ukryjWybor)}));
}
void FormSendEmail::DodajZalacznik(const QString& plik)
{
    Zapisz(Wpis("TFormSendEmail::DodajZalacznik", {plik}));
}
int FormSendEmail::ShowModal()
{
    Zapisz(Wpis("TFormSendEmail::ShowModal"));
    if (przyShowModal)
        przyShowModal();
    return wynikShowModal;
}
// The attachment's shown name and tick are logged beside its path. The list of attachments is not
// kept; a test reads it from the order of the log lines.
void FormSendEmail::DodajZalacznikNazwany(const QString& plik, const QString& nazwa, bool zaznaczony)
{
    Zapisz(Wpis("TFormSendEmail::DodajZalacznikNazwany", {plik, nazwa, B(zaznaczony)}));
}
void FormSendEmail::UstawNazwePacjenta(const QString& nazwa)
{
    Zapisz(Wpis("TFormSendEmail::UstawNazwePacjenta", {nazwa}));
}
void FormSendEmail::UstawTekstyWizyty(const QString& opis, const QString& zalecenia, const QString& rozpoznanie,
                                      const QString& nazwaDokumentu)
{
    Zapisz(Wpis("TFormSendEmail::UstawTekstyWizyty", {opis, zalecenia, rozpoznanie, nazwaDokumentu}));
}
void FormSendEmail::UstawTresc(const QString& tresc) { Zapisz(Wpis("TFormSendEmail::UstawTresc", {tresc})); }
// Reads the code last given to UstawKodZalacznikow, so that call has to come first; with no code
// set the sentence ends after the colon. The call is not logged.
QString FormSendEmail::TekstKoduZalacznikow() const
{
    return QStringLiteral("Hasło do załączników: ") + kodZalacznikow;
}
void FormPowiadomienia::UstawRezerwacje(int idRezerwacji)
{
    Zapisz(Wpis("TFormPowiadomienia::UstawRezerwacje", {N(idRezerwacji)}));
}
int FormPowiadomienia::ShowModal()
{
    Zapisz(Wpis("TFormPowiadomienia::ShowModal"));
    return wynikShowModal;
}
int FormRaportKartyKlienta::ShowModal()
{
    Zapisz(Wpis("TFormRaportKartyKlienta::ShowModal"));
    return wynikShowModal;
}
// The buyer is identified by the patient's number and is not looked up.
void FormWystawRachunek::UstawNabywce(int idPacjenta)
{
    Zapisz(Wpis("TFormWystawRachunek::UstawNabywce", {N(idPacjenta)}));
}
int FormWystawRachunek::ShowModal()
{
    Zapisz(Wpis("TFormWystawRachunek::ShowModal"));
    return wynikShowModal;
}

// The mode is kept so that a test can check it at the moment ShowModal runs, after the program has
// finished its setup.
void FormSignTab::UstawTrybBiometrii(int tryb)
{
    trybBiometrii = tryb;
    Zapisz(Wpis("TFormSignTab::UstawTrybBiometrii", {N(tryb)}));
}
void FormSignTab::UstawSerwer(const QString& s, const QString& id, const QString& sekret)
{
    serwer = s;
    clientId = id;
    clientSecret = sekret;
    // The client secret stays out of the record.
    Zapisz(Wpis("TFormSignTab::UstawSerwer", {s, id}));
}
void FormSignTab::UstawUzytkownika(const QString& nazwa, const QString& id)
{
    nazwaUzytkownika = nazwa;
    idUzytkownika = id;
    Zapisz(Wpis("TFormSignTab::UstawUzytkownika", {nazwa, id}));
}
// The answer is a preset, not a consequence of ShowModal; a test that plays an unfinished signing
// sets `aktywneZadanie` itself.
bool FormSignTab::JestAktywneZadanie()
{
    Zapisz(Wpis("TFormSignTab::JestAktywneZadanie"));
    return aktywneZadanie;
}
int FormSignTab::ShowModal()
{
    Zapisz(Wpis("TFormSignTab::ShowModal"));
    if (przyShowModal)
        przyShowModal();
    return wynikShowModal;
}
bool FormSignTab::PobierzUrzadzenia(UTILStrStrList& lista)
{
    Zapisz(Wpis("TFormSignTab::PobierzUrzadzenia", {QStringLiteral("*")}));
    // Devices are added on success and the list is not emptied first, so entries it already had
    // stay in front. On failure it remains unchanged.
    if (wynikUrzadzen)
        for (const auto& u : urzadzenia)
            lista.Dodaj(u.first, u.second);
    return wynikUrzadzen;
}

}  // namespace fake

namespace fake {

// --- person list, patient prints
void FormBazaOsob::Przygotuj(int tryb, bool wybierz)
{
    // Preparing the list drops the choice and the filter left from the last use, so
    // UstawFiltrPesel has to be called after Przygotuj, not before.
    wybrana_ = false;
    filtrPesel.clear();
    Zapisz(Wpis("TFormBazaOsob::Przygotuj", {N(tryb), B(wybierz)}));
}
void FormBazaOsob::UstawFiltrPesel(const QString& pesel)
{
    filtrPesel = pesel;
    Zapisz(Wpis("TFormBazaOsob::UstawFiltrPesel", {pesel}));
}
void FormBazaOsob::ZmianaFiltru() { Zapisz(Wpis("TFormBazaOsob::ZmianaFiltru")); }
// Takes the filter off without opening or refreshing the list; `filtrPesel` is empty after it.
void FormBazaOsob::AdvGlowButton5Click()
{
    filtrPesel.clear();
    Zapisz(Wpis("TFormBazaOsob::AdvGlowButton5Click"));
}
int FormBazaOsob::ShowModal()
{
    Zapisz(Wpis("TFormBazaOsob::ShowModal"));
    if (przyShowModal)
        przyShowModal();
    // Marked as chosen after the callback and whatever result is returned, so the caller must
    // check the result to know whether the user confirmed.
    wybrana_ = true;
    return wynikShowModal;
}
void Pacjenci::DrukujKarteHistoriiChoroby(mir::TADOQuery&) { Zapisz(Wpis("UslugiPacjentow::DrukujKarteHistoriiChoroby", {QStringLiteral("*")})); }
// Logged under TFormWizyty, so a test sees the same line whether the print was started here or
// from the visit form. Unlike there, no callback runs and nothing is returned.
void Pacjenci::DrukujUpowaznienie(int idPacjenta, int idWizyty, int tryb)
{
    Zapisz(Wpis("TFormWizyty::DrukujUpowaznienie", {N(idPacjenta), N(idWizyty), N(tryb)}));
}
// The kind of document is kept in `rodzaj`; whether the window is modal can be seen in the log.
void FormSkanuj::Ustaw(int rodzajDokumentu, bool modalne)
{
    rodzaj = rodzajDokumentu;
    Zapisz(Wpis("TFormSkanuj::Ustaw", {N(rodzajDokumentu), B(modalne)}));
}
void FormSkanuj::Przygotuj(int tryb) { Zapisz(Wpis("TFormSkanuj::Przygotuj", {N(tryb)})); }
// Marks the window as open until Zamknij. ShowModal does not touch `widoczne`, so the flag
// describes just the non-modal use.
void FormSkanuj::PokazNaWierzchu()
{
    widoczne = true;
    Zapisz(Wpis("TFormSkanuj::PokazNaWierzchu"));
}
int FormSkanuj::ShowModal()
{
    Zapisz(Wpis("TFormSkanuj::ShowModal"));
    return wynikShowModal;
}
void FormSkanuj::Zamknij()
{
    widoczne = false;
    Zapisz(Wpis("TFormSkanuj::Zamknij"));
}

// --- reservation editors
void FormRezerwacjaItem::Ustaw(int idWybranegoPacjenta, int idStanowiska)
{
    Zapisz(Wpis("TFormRezerwacjaItem::Ustaw", {N(idWybranegoPacjenta), N(idStanowiska)}));
}
// All fourteen values are logged in the order of the parameters and none is kept. The start is in
// ISO form with its time, while the duration is a plain number.
void FormRezerwacjaItem::Przygotuj(int idRezerwacji, const QString& osoba, const QString& jednostka,
                                   const QString& opis, int status, int cena, int idPacjenta, int czasTrwania,
                                   const QDateTime& poczatek, const QString& imie, const QString& nazwisko,
                                   const QString& telefon, const QString& email, int typ)
{
    Zapisz(Wpis("TFormRezerwacjaItem::Przygotuj",
                {N(idRezerwacji), osoba, jednostka, opis, N(status), N(cena), N(idPacjenta), N(czasTrwania),
                 poczatek.toString(Qt::ISODate), imie, nazwisko, telefon, email, N(typ)}));
}
// The callback runs while the editor counts as open, so it can play changes to the reservation
// before the caller sees the result.
int FormRezerwacjaItem::ShowModal()
{
    Zapisz(Wpis("TFormRezerwacjaItem::ShowModal"));
    if (przyShowModal)
        przyShowModal();
    return wynikShowModal;
}
// The group variant has a number of places where the single reservation has the person's data, so
// its line holds eight values.
void FormRezerwacjaGrupowaItem::Przygotuj(int idRezerwacji, const QString& temat, const QString& opis, int status,
                                          int cena, int miejsca, int czasTrwania, const QDateTime& poczatek)
{
    Zapisz(Wpis("TFormRezerwacjaGrupowaItem::Przygotuj",
                {N(idRezerwacji), temat, opis, N(status), N(cena), N(miejsca), N(czasTrwania),
                 poczatek.toString(Qt::ISODate)}));
}
void FormRezerwacjaGrupowaItem::UstawIdStanowiska(int id)
{
    Zapisz(Wpis("TFormRezerwacjaGrupowaItem::UstawIdStanowiska", {N(id)}));
}
int FormRezerwacjaGrupowaItem::ShowModal()
{
    Zapisz(Wpis("TFormRezerwacjaGrupowaItem::ShowModal"));
    if (przyShowModal)
        przyShowModal();
    return wynikShowModal;
}

// --- eWUŚ additions
QString KlientEWUS::OpisStatusu(const QString& sep) const
{
    // Remembered so that a test can check which separator was asked for. The preset text is
    // returned as it is, without the separator being applied. The method is const, so the field
    // has to be mutable.
    separator = sep;
    return opisStatusu;
}
void KlientEWUS::ZapiszOdpowiedz(const QString& folder) { Zapisz(Wpis("eWUS::ZapiszOdpowiedz", {folder})); }

}  // namespace fake

// Saves the current register before any pointer is replaced, then points the services at this
// object's members. From here on the program's code reaches the fakes, so the object must stay at
// its address and outlive all code that uses the services.
FakeUslugi::FakeUslugi() : poprzednie_(RejestrUslug())
{
    Uslugi& r = RejestrUslug();
    r.pacjenci = &pacjenci;
    r.wizyty = &wizyty;
    r.rejestracja = &rejestracja;
    r.wydruki = &wydruki;
    r.formularze = &formularze;
    r.ezdrowie = &ezdrowie;
    r.wiadomosci = &wiadomosci;
    r.podpisy = &podpisy;
    r.statystyki = &statystyki;
    r.edytoryRezerwacji = &edytoryRezerwacji;
}

// Puts back the register as it was at construction. If two such objects overlap, the later one has
// to go first; otherwise the register would again point at members of a destroyed object.
FakeUslugi::~FakeUslugi()
{
    RejestrUslug() = poprzednie_;
}

// Returns the logged lines that begin with the given text, in the order of the calls; an empty
// prefix gives them all. A prefix can match more than meant: "TFormRejestracjaLista" also finds
// the lines of "TFormRejestracjaListaZdalna", so it is better to include the "::" and, for one
// method, the opening bracket.
QStringList FakeUslugi::Wywolania(const QString& przedrostek) const
{
    QStringList w;
    for (const QString& s : wywolania)
        if (s.startsWith(przedrostek))
            w.append(s);
    return w;
}
