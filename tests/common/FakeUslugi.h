/*
 * Lets a test run code that talks to the program's forms and services without opening a window,
 * printer or mailbox. One FakeUslugi owns a group object per service. Each group hands out its
 * fake forms by reference or pointer, so the test and the code under test work on the same
 * objects. The usual path is that the test fills result fields and hooks, the code under test asks
 * a group for a form and calls it, and the test then reads the kept arguments and the shared log.
 * That log is one list owned by FakeUslugi, and the recording fakes hold a reference to it, so it
 * has to outlive them.
 */
#pragma once
// Recording stand-ins for the neighbouring services of data and shell (src/data/uslugi). A FakeUslugi
// installs itself into RejestrUslug() for its lifetime and puts back what was there before.
//
// Every call is appended to `wywolania` as "Class::Operation(arguments)", in order, so that a test can
// compare the whole sequence, e.g.
//   "TFormZM::UstawStanowisko(false,-1)", "TFormZM::LiczbaZdarzenDoWyslania()".
// Booleans print as true/false, texts as they are; queries and lists print as "*".
// Results the code under test reads back are public fields a test may set beforehand.
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiEZdrowia.h"
#include "data/uslugi/UslugiFormularzy.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/uslugi/UslugiPodpisu.h"
#include "data/uslugi/UslugiRejestracji.h"
#include "data/uslugi/UslugiStatystyk.h"
#include "data/uslugi/UslugiWiadomosci.h"
#include "data/uslugi/UslugiWizyt.h"
#include "data/uslugi/UslugiWydrukow.h"

#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QVariant>
#include <QtCore/QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace fake {

using Dziennik = QStringList;

// Keeps a reference to the log and not a copy, so entries from different forms land in one list in
// the order in which they happened. The reference cannot be rebound, which also leaves the fakes
// without copy assignment.
class Nagrywacz {
public:
    // The fakes that say using Nagrywacz::Nagrywacz take over this constructor: given the log,
    // they start with the default values written beside their fields. It is explicit so that a
    // list of strings does not turn into a fake by accident.
    explicit Nagrywacz(Dziennik& d) : d_(d) {}

protected:
    // Appends at the moment of the call. In a method that also runs a hook, the place of this call
    // therefore decides whether its entry stands before or after those the hook causes. It is not
    // const, so the const getters of the fakes cannot call it; reading a result through Wynik, for
    // instance, leaves no trace in the sequence.
    void Zapisz(const QString& wpis) { d_.append(wpis); }
    // Protected and not private because the groups pass it on to their own members, as in
    // formSkanuj{d_}.
    Dziennik& d_;
};

// --- patient records and the office window
class FormWizyty : public uslugi::TFormWizyty, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    UstawieniaFormWizyty ustawienia;
    // The default differs from fake to fake: 1 here, 2 in FormSkanuj, 6 in
    // FormRejestracjaListaZdalna. A test that depends on how the caller treats the modal result
    // does better to set it than to rely on the default.
    int wynikShowModal = 1;
    void Ustaw(const UstawieniaFormWizyty& u) override;
    void UstawPrawaStanowiska() override;
    int ShowModal() override;
    void OdswiezPanelPacjenta() override;
    void OdswiezZdjeciaIDokumenty() override;
    int wynikWydrukuOpisu = 1;
    // Recorded; `przyStopce` runs inside (e.g. to set the document form's footer lines as the real one does).
    std::function<void()> przyStopce;
    void UstawStopkeWydruku() override;
    int WydrukOpisuWizyty(bool podglad, bool zalecenia, bool doPliku, bool otworz, const QString& plik) override;
    void WydrukRecepty(bool zDialogiem, const QString& linie, const QString& kodUprawnien) override;
    void DrukujKarte() override;
    // Documents of the visit: recorded; `przyDokumencie` runs inside each (e.g. to set the copy-attached mark).
    std::function<void()> przyDokumencie;
    QString rozpoznanieWstepne;
    void doszpitala1Click() override;
    void nabadanieTKtrybambulatoryjny1Click() override;
    void Orzeczenielekarskie1Click(int tag) override;
    void Zawiadczenielekarskieoglne1Click() override;
    void dolaboratorium1Click() override;
    void kartabadaniahistopatologicznego1Click() override;
    void Wynikkonsultacjispecjalistycznej1Click() override;
    void ZLECENIENAZAOPATRZENIEWWYROBYMEDYCZNE1Click() override;
    void ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1Click() override;
    void DrukujDokumentZSzablonu(int idPacjenta, int idWizyty, const QString& tytul, const QString& tekst,
                                 int rodzajSzablonu) override;
    void zszablonu1Click() override;
    void UstawRozpoznanieWstepne(const QString& tekst) override;
    int wynikUpowaznienia = 1;
    void dopracownidiagnostycznej1Click(int tag) override;
    void DopracowniTK1Click() override;
    void nabadanierezonanesemmagnetycznym1Click(int tag) override;
    void Informacjadlalekarzakierujcego1Click() override;
    void Zawiadczenielekraskie1Click() override;
    void Owiadczenienawykonaniezabiegu1Click() override;
    void Maazgodanazabieg1Click() override;
    void Kartainformacyjna1Click() override;
    void Listownik1Click() override;
    void Szkicownik1Click() override;
    int DrukujUpowaznienie(int idPacjenta, int idWizyty, int tryb) override;

private:
    void Dokument(const QString& wpis);
};

class FormOsoba : public uslugi::TFormOsoba, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    bool peselMozeSiePowtarzac = false;
    // Not owned: the class has nothing that would free it. It refers to a query belonging to the
    // caller, so a test may use it while that query lives, for example from inside przyPokaz, and
    // must not follow it afterwards.
    mir::TADOQuery* zbior = nullptr;
    uslugi::DaneWstepneOsoby dane;
    // Wynik returns a copy of this field as it stands at that moment. A test can fill it
    // beforehand, or from przyPokaz when the values should appear while the form is open.
    uslugi::WynikFormOsoba wynik;
    int wynikPokaz = 2;
    // Empty unless a test sets it. Calling an empty std::function throws std::bad_function_call,
    // so code that runs this or one of the other hooks has to test it first.
    std::function<void()> przyPokaz;  // e.g. changes the row as the user would
    void UstawPeselMozeSiePowtarzac(bool mozna) override;
    void Przygotuj(bool nowy, mir::TADOQuery& z) override;
    void Wypelnij(const uslugi::DaneWstepneOsoby& d) override;
    int Pokaz(int idWizyty) override;
    uslugi::WynikFormOsoba Wynik() const override { return wynik; }
};

class FormImportCSV : public uslugi::TFormImportCSV, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    // Both pointers refer to queries of the caller and are null until set. They carry the same
    // lifetime limit as FormOsoba::zbior.
    mir::TADOQuery* pacjenci = nullptr;
    mir::TADOQuery* druga = nullptr;
    int wynikShowModal = 1;
    void Przygotuj(mir::TADOQuery& p, mir::TADOQuery& d, int tryb, const QString& tekst) override;
    int ShowModal() override;
};

class FormKartaStalego : public uslugi::TFormKartaStalego, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    bool wynikUstawPacjenta = false;
    int wynikShowModal = 1;
    bool duplikat = false;  // what WczytajKarte finds while the duplicate check is on
    bool wynikDodajPunkty = true;
    // Three flags with different roles: duplikat is the test's preset, sprawdzanieDuplikatu is the
    // switch, and znalezionoDuplikat is the outcome. Duplikat returns the outcome, so with
    // duplikat set to true and nothing loaded yet it still answers false.
    bool sprawdzanieDuplikatu = false;
    bool znalezionoDuplikat = false;
    DaneWizytyKarty daneWizyty;
    void UstawZWizyty(bool zWizyty) override;
    bool UstawPacjenta(int idPacjenta, const QString& tekst, bool pokazNumer) override;
    void WczytajKarte(const QString& numer, bool tylkoTransakcje) override;
    void UstawPrzyciski() override;
    int ShowModal() override;
    void UstawDaneWizyty(const DaneWizytyKarty& d) override;
    void UstawSprawdzanieDuplikatu(bool wlaczone) override;
    bool Duplikat() const override { return znalezionoDuplikat; }
    bool DodajPunktyWizyty() override;
    int rabatKarty = 0;
    int RabatKarty() const override { return rabatKarty; }
};

class FormBazaOsob : public uslugi::TFormBazaOsob, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    QString filtrPesel;
    int wynikShowModal = 1;
    // The choice ShowModal makes (id -1: none); przyShowModal runs first, e.g. to set them.
    int idWybranej = -1;
    QString nazwaWybranej, lekarzProwadzacy;
    std::function<void()> przyShowModal;
    void Przygotuj(int tryb, bool wybierz) override;
    void UstawFiltrPesel(const QString& pesel) override;
    void ZmianaFiltru() override;
    void AdvGlowButton5Click() override;
    int ShowModal() override;
    // The prepared choice passes through while wybrana_ is true and is held back otherwise. With
    // idWybranej = 17 the answer is -1, and the two texts below are empty, until the choice has
    // been made. Code that reads the person too early thus gets nobody and not the test's preset.
    int IdWybranejOsoby() const override { return wybrana_ ? idWybranej : -1; }
    QString NazwaWybranejOsoby() const override { return wybrana_ ? nazwaWybranej : QString(); }
    QString LekarzProwadzacy() const override { return wybrana_ ? lekarzProwadzacy : QString(); }

private:
    bool wybrana_ = false;  // Przygotuj forgets the choice, ShowModal makes it
};

class FormSkanuj : public uslugi::TFormSkanuj, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    bool widoczne = false;
    int wynikShowModal = 2;
    QStringList strony;  // what StronyDokumentu gives back
    QString nazwa;
    int rodzaj = 0;
    // The callbacks given to UstawZapis, by mode. A test plays a finished scan with
    // zapisy.at(tryb)(id). Using at is preferable to the index operator, which would insert an
    // empty function for an unknown mode and then throw std::bad_function_call from the call. A
    // callback may refer to objects of the code under test, so it is usable as long as those
    // exist.
    std::map<int, std::function<void(int)>> zapisy;
    void Ustaw(int rodzajDokumentu, bool modalne) override;
    void Przygotuj(int tryb) override;
    bool Widoczne() const override { return widoczne; }
    void PokazNaWierzchu() override;
    int ShowModal() override;
    QStringList StronyDokumentu() const override { return strony; }
    QString NazwaSkanu() const override { return nazwa; }
    int Rodzaj() const override { return rodzaj; }
    // Stores the callback and writes no entry, so a comparison of the log does not show that it
    // was registered; look in zapisy for that. A second call with the same mode replaces the first
    // callback.
    void UstawZapis(int tryb, std::function<void(int)> zapisz) override { zapisy[tryb] = std::move(zapisz); }
    void Zamknij() override;
};

class FormRaportKartyKlienta : public uslugi::TFormRaportKartyKlienta, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    int wynikShowModal = 2;
    int ShowModal() override;
};

class FormWystawRachunek : public uslugi::TFormWystawRachunek, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    int wynikShowModal = 2;
    void UstawNabywce(int idPacjenta) override;
    int ShowModal() override;
};

// Besides handing out forms, this group has operations of its own, such as
// DrukujKarteHistoriiChoroby. That is why it is a Nagrywacz itself and not just a holder of fakes.
class Pacjenci : public UslugiPacjentow, Nagrywacz {
public:
    explicit Pacjenci(Dziennik& d)
        : Nagrywacz(d), formWizyty(d), formOsoba(d), formImportCSV(d), formKartaStalego(d), formBazaOsob(d) {}
    // The fake:: prefix is needed because methods of this class bear the same names as the fake
    // classes. Inside the class, plain FormWizyty would mean the method.
    fake::FormWizyty formWizyty;
    fake::FormOsoba formOsoba;
    fake::FormImportCSV formImportCSV;
    fake::FormKartaStalego formKartaStalego;
    bool formWizytyIstnieje = false;  // FormWizytyJesliIstnieje answers null until FormWizyty() is asked
    uslugi::TFormWizyty& FormWizyty() override;
    // The member formWizyty exists from construction on, and the null answer merely plays a window
    // nobody has created yet. For the case of an office window that is already open, a test sets
    // formWizytyIstnieje to true first.
    uslugi::TFormWizyty* FormWizytyJesliIstnieje() override;
    uslugi::TFormOsoba& FormOsoba() override { return formOsoba; }
    uslugi::TFormImportCSV& FormImportCSV() override { return formImportCSV; }
    uslugi::TFormKartaStalego& FormKartaStalego() override { return formKartaStalego; }
    void UstawWersjeIrlandzka() override;
    fake::FormBazaOsob formBazaOsob;
    uslugi::TFormBazaOsob& FormBazaOsob() override { return formBazaOsob; }
    void DrukujKarteHistoriiChoroby(mir::TADOQuery& zbior) override;
    // Same name and parameters as FormWizyty::DrukujUpowaznienie, but on the service itself and
    // without a result. A caller that needs the result has to go through the form.
    void DrukujUpowaznienie(int idPacjenta, int idWizyty, int tryb) override;
    // Initialised from d_ here and not in the constructor's list. This works because the base
    // Nagrywacz is built before the members; the groups that use this form depend on having that
    // base.
    fake::FormSkanuj formSkanuj{d_};
    uslugi::TFormSkanuj& FormSkanuj() override { return formSkanuj; }
    fake::FormRaportKartyKlienta formRaportKartyKlienta{d_};
    fake::FormWystawRachunek formWystawRachunek{d_};
    uslugi::TFormRaportKartyKlienta& FormRaportKartyKlienta() override { return formRaportKartyKlienta; }
    uslugi::TFormWystawRachunek& FormWystawRachunek() override { return formWystawRachunek; }
};

// --- visit editor and dictionaries
class FormSlownikWybor : public uslugi::TFormSlownikWybor, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    int idStanowiska = 0;
    int IdStanowiskaSlownika() const override { return idStanowiska; }
    bool edycjaDozwolona = false;
    int wynikShowModal = 1;
    // std::function lets an exception pass, so one thrown here travels out through the code under
    // test like a failure of the real window. State the caller should have put back can then be
    // checked after catching it.
    std::function<void()> przyShowModal;  // e.g. throw, to test the caller's clean-up
    std::function<void()> przyWczytajICD10;
    bool wynikWczytajICD10 = true;  // false: the user stopped the reading
    QMap<QString, QStringList> slowniki;  // what WypelnijListe gives per key
    void WypelnijListe(QStringList& lista, const QString& klucz) override;
    void UstawIdStanowiska(int id) override;
    void UstawEdycjaDozwolona(bool dozwolona) override;
    // One of two overloads. This one takes four arguments with the key third, the later one takes
    // six with a bool third. The number of arguments selects between them.
    void UstawSlownik(const QString& tytul, int rodzaj, const QString& klucz, bool wieleWyborow) override;
    int ShowModal() override;
    bool WczytajICD10(bool zPliku) override;
    uslugi::WynikSlownika wynik;  // what Wynik gives; WstawZeSlownika sets its Wstawiono from wstawiono
    bool wstawiono = false;
    // Receives the control the caller passed, as a plain QWidget pointer. The hook has to cast it
    // to the expected kind of control before it can write a choice into it.
    std::function<void(QWidget*)> przyWstawZeSlownika;  // e.g. writes a choice into the control
    QStringList wybrane;          // what UstawWybrane received
    void UstawSlownik(const QString& tytul, int rodzaj, bool wybor, const QString& grupa, int zachowaj,
                      bool jeden) override;
    void WstawZeSlownika(const QString& klucz, const QString& tytul, QWidget* kontrolka, bool jeden) override;
    void UstawWybrane(const QStringList& w) override;
    bool trybGrup = false, trybDodawaniaICD9 = false;  // the modes as WstawZeSlownika found them: see wpisy
    // This setter and the next one keep the last value and write no entry. If the caller switches
    // a mode on and off again around a call, the field shows just the final false; the value in
    // between has to be caught while the call is running.
    void UstawTrybGrup(bool grupy) override { trybGrup = grupy; }
    void UstawTrybDodawaniaICD9(bool dodawanie) override { trybDodawaniaICD9 = dodawanie; }
    uslugi::WynikSlownika Wynik() const override { return wynik; }
    void ZwinPanelHistorii() override;
    QList<uslugi::LiniaHistorii> historia;  // the lines PokazHistorieWizyt received last
    void PokazHistorieWizyt(const QList<uslugi::LiniaHistorii>& linie) override;
};

class FormSpellForm : public uslugi::TFormSpellForm, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    bool sprawdzanie = false;
    bool Sprawdzanie() const override { return sprawdzanie; }
    void Sprawdz(bool wlaczone, const QString& plikSlownika, const QString& plikIgnorowanych,
                 QWidget* kontrolka) override;
    void PokazMenu(QWidget* kontrolka, int x, int y) override;
};

class FormSzablonyOpisow : public uslugi::TFormSzablonyOpisow, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    // Starts as 2, so a test about using a template has to set this as well as wybrany.
    // WybranySzablon returns wybrany whatever the modal result was.
    int wynikShowModal = 2;
    SzablonOpisu wybrany;          // what WybranySzablon gives
    bool wynikDodajSzablon = false;
    void Przygotuj(int wywolujacy, bool wybor, bool zgody, bool dokumenty, bool psychiatryczne, bool rodo,
                   bool ankiety) override;
    int ShowModal() override;
    SzablonOpisu WybranySzablon() const override { return wybrany; }
    bool DodajSzablon(const QString& nazwaSzablonu, const QString& nazwaWizyty) override;
};

// Records for itself as well as for its forms, because UtworzFormDaneWizyty is an operation of the
// service and returns no form on which the call could be seen.
class Wizyty : public UslugiWizyt, Nagrywacz {
public:
    explicit Wizyty(Dziennik& d) : Nagrywacz(d), formSlownikWybor(d), formSpellForm(d), formSzablonyOpisow(d) {}
    fake::FormSlownikWybor formSlownikWybor;
    fake::FormSpellForm formSpellForm;
    fake::FormSzablonyOpisow formSzablonyOpisow;
    void UtworzFormDaneWizyty() override;
    uslugi::TFormSlownikWybor& FormSlownikWybor() override { return formSlownikWybor; }
    uslugi::TFormSpellForm& FormSpellForm() override { return formSpellForm; }
    uslugi::TFormSzablonyOpisow& FormSzablonyOpisow() override { return formSzablonyOpisow; }
};

// --- registration calendar
class FormRejestracjaKalendarz : public uslugi::TFormRejestracjaKalendarz, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    UstawieniaFormRejestracjaKalendarz ustawienia;
    int wynikShowModal = 1;
    std::function<void()> przyShowModal;  // e.g. throw, to test the caller's clean-up
    void Ustaw(const UstawieniaFormRejestracjaKalendarz& u) override;
    int ShowModal() override;
    void UstawOtwartyZWizyt(bool otwarty) override;
    void Odwiepoczeniezbazdanych1Click() override;
};

class FormRejestracjaLista : public uslugi::TFormRejestracjaLista, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    int wynikShowModal = 2;
    WynikListyRezerwacji wynik;  // what Wynik gives
    // Independent of the modal result and of wynik. A test can thus play a user who changes a
    // reservation and then leaves the list without choosing one.
    bool zmieniono = false;
    void Przygotuj(int idStanowiska, bool trybWyboru) override;
    int ShowModal() override;
    WynikListyRezerwacji Wynik() const override { return wynik; }
    bool Zmieniono() const override { return zmieniono; }
};

class FormRejestracjaListaZdalna : public uslugi::TFormRejestracjaListaZdalna, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    // The one fake here whose preset modal result is neither 1 nor 2. Tests for the other ways out
    // of this window have to set it.
    int wynikShowModal = 6;
    WynikListyZdalnej wynik;
    void Przygotuj(const QString& stanowisko, bool trybWyboru) override;
    int ShowModal() override;
    WynikListyZdalnej Wynik() const override { return wynik; }
};

class FormRezerwacjaWyborOsoby : public uslugi::TFormRezerwacjaWyborOsoby, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    int wynikShowModal = 1;
    // Returned unchanged by WybranaOsoba, whatever ShowModal gave. With the defaults the window
    // ends with 1 while the person is still -1, so a test of a successful choice sets this field
    // too.
    int wybranaOsoba = -1;
    void SzukajOsoby(const QString& imie, const QString& nazwisko, const QString& telefon,
                     const QString& email) override;
    int ShowModal() override;
    int WybranaOsoba() const override { return wybranaOsoba; }
};

// Not a Nagrywacz, unlike Pacjenci and Wizyty: it has nothing but getters, and asking for a form
// leaves no entry. The log is passed straight on to the four forms, which do the recording.
class Rejestracja : public UslugiRejestracji {
public:
    explicit Rejestracja(Dziennik& d)
        : formRejestracjaKalendarz(d), formRejestracjaLista(d), formRejestracjaListaZdalna(d),
          formRezerwacjaWyborOsoby(d)
    {
    }
    fake::FormRejestracjaKalendarz formRejestracjaKalendarz;
    fake::FormRejestracjaLista formRejestracjaLista;
    fake::FormRejestracjaListaZdalna formRejestracjaListaZdalna;
    fake::FormRezerwacjaWyborOsoby formRezerwacjaWyborOsoby;
    uslugi::TFormRejestracjaKalendarz& FormRejestracjaKalendarz() override { return formRejestracjaKalendarz; }
    uslugi::TFormRejestracjaLista& FormRejestracjaLista() override { return formRejestracjaLista; }
    uslugi::TFormRejestracjaListaZdalna& FormRejestracjaListaZdalna() override { return formRejestracjaListaZdalna; }
    uslugi::TFormRezerwacjaWyborOsoby& FormRezerwacjaWyborOsoby() override { return formRezerwacjaWyborOsoby; }
};

class FormRezerwacjaItem : public uslugi::TFormRezerwacjaItem, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    int wynikShowModal = 1;
    // A value of its own, returned as it stands. What the caller handed over for editing and what
    // it reads back are separate things here, so a test states explicitly what the user is
    // supposed to have entered.
    WynikRezerwacjaItem wynik;  // what Wynik gives
    std::function<void()> przyShowModal;  // e.g. what another station does meanwhile
    void Ustaw(int idWybranegoPacjenta, int idStanowiska) override;
    void Przygotuj(int idRezerwacji, const QString& osoba, const QString& jednostka, const QString& opis, int status,
                   int cena, int idPacjenta, int czasTrwania, const QDateTime& poczatek, const QString& imie,
                   const QString& nazwisko, const QString& telefon, const QString& email, int typ) override;
    int ShowModal() override;
    WynikRezerwacjaItem Wynik() const override { return wynik; }
};

class FormRezerwacjaGrupowaItem : public uslugi::TFormRezerwacjaGrupowaItem, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    int wynikShowModal = 1;
    WynikRezerwacjaGrupowaItem wynik;
    std::function<void()> przyShowModal;  // e.g. add participants
    void Przygotuj(int idRezerwacji, const QString& temat, const QString& opis, int status, int cena, int miejsca,
                   int czasTrwania, const QDateTime& poczatek) override;
    void UstawIdStanowiska(int id) override;
    int ShowModal() override;
    WynikRezerwacjaGrupowaItem Wynik() const override { return wynik; }
};

// A service separate from Rejestracja: the calendar, the lists and the person search are there,
// the two editors for a reservation are here. A test that opens an editor from the calendar
// prepares both groups.
class EdytoryRezerwacji : public UslugiEdytorowRezerwacji {
public:
    explicit EdytoryRezerwacji(Dziennik& d) : formRezerwacjaItem(d), formRezerwacjaGrupowaItem(d) {}
    fake::FormRezerwacjaItem formRezerwacjaItem;
    fake::FormRezerwacjaGrupowaItem formRezerwacjaGrupowaItem;
    uslugi::TFormRezerwacjaItem& FormRezerwacjaItem() override { return formRezerwacjaItem; }
    uslugi::TFormRezerwacjaGrupowaItem& FormRezerwacjaGrupowaItem() override { return formRezerwacjaGrupowaItem; }
};

// --- print engine
class FormCreateWydruk : public uslugi::TFormCreateWydruk, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    QString tytulZadaniaWydruku;
    // Not zero at the start, like lewyMargines further down. After UstawDolnyMargines(20) the
    // field looks just as if nobody had called it, so a test should use another value or check the
    // log.
    int dolnyMargines = 20;
    int przesuniecieX = 0, przesuniecieY = 0;
    int idStanowiska = -1;
    void UstawTytulZadaniaWydruku(const QString& tytul) override;
    void UstawDolnyMargines(int milimetry) override;
    void UstawPrzesunieciePola(int x, int y) override;
    void UstawStanowisko(int id) override;
    void UstawStylOpisu() override;
    // The fields as each builder found them (the inputs of the last build of that kind).
    uslugi::PolaDokumentu wejsciaOpisu, wejsciaRecepty, wejsciaKarty;
    int idStanowiskaOpisu = -1;
    QString etykietaDokumentacji;
    // This pointer and the next one refer to the caller's queries and own nothing. They are of use
    // while the caller still holds those queries, for example inside przyPodgladzie.
    mir::TADOQuery* pacjenciKarty = nullptr;
    mir::TADOQuery* wizytyKarty = nullptr;
    // Plain strings taken from the rows. Unlike the two pointers above, they can still be read
    // after the caller has closed or destroyed its query.
    QStringList wizytyKartyId;  // IDWIZYTY of every row of the card's visits query, in order
    OpcjeKartyPacjenta opcjeKarty;
    int wynikPodgladu = 1;
    // Gets the destination, so a hook can create the file the caller goes on to use, or leave it
    // out to play an output that produced nothing. It can also set podgladWydrukowano or
    // podgladDolaczono while the preview counts as open.
    std::function<void(bool doPliku, const QString& plik)> przyPodgladzie;  // runs inside each output
    void UstawPacjentaDokumentacji(bool wlacz, int idPacjenta, const QString& etykieta) override;
    void PrzygotujOpisWizyty(int idWizyty, bool zalecenia) override;
    void PrzygotujStronyRecepty() override;
    void PrzygotujKartePacjenta(mir::TADOQuery& pacjenci, mir::TADOQuery& wizyty, const QString& okres,
                                const OpcjeKartyPacjenta& opcje) override;
    int PodgladWydruku(bool doPliku, const QString& plik, int rodzaj, bool otworz, bool word) override;
    void DrukujOpisBadania() override;
    int PodgladWydrukuOld() override;
    int wynikDodania = 1;  // the results row DodajDoDokumentacji gives back
    int DodajDoDokumentacji(const QString& nazwa, const QString& plik, int idWizyty, int idPacjenta) override;
    // Pictures: recorded; the results below are given back.
    bool wynikZapisuPdf = true;
    // Matters together with wynikZapisuPdf set to false. If the caller's list already holds a.jpg
    // and this holds b.jpg, a failed call leaves a.jpg and b.jpg in it; with a successful PDF
    // these names are not handed out.
    QStringList nieczytelneObrazy;  // appended to the caller's list when the PDF fails
    bool wynikObrotu = true;
    bool wynikRysowania = true;
    int wynikMiniatury = 1;
    MiniaturaObrazu miniatura;
    // The list of unreadable pictures is a pointer and can therefore be null, in which case there
    // is no place for the names. It has to be tested before anything is appended.
    bool ZapiszObrazyJakoPDF(const QString& plik, const QStringList& obrazy, QStringList* nieczytelne) override;
    bool ObrocObrazJpeg(const QString& zrodlo, int kod, const QString& cel) override;
    bool RysujObrazDopasowany(QPainter& p, const QString& plik, int szerokosc, int wysokosc) override;
    // The picture's data goes out through the pointer wynik, while the int is a separate result
    // with a preset of its own. A test that changes miniatura may have to change wynikMiniatury to
    // match.
    int RysujMiniature(QPainter& p, const QRect& prostokat, int margines, const QString& plik, bool pelnaJakosc,
                       MiniaturaObrazu* wynik, bool ramka) override;
    // Letter and sketch: recorded; ZapiszRTFIOtworz gives back `wynikZapisuRtf`.
    bool wynikZapisuRtf = true;
    void PrzygotujListownik(const QString& nazwisko, const QString& pesel, const QString& adres) override;
    void PrzygotujSzkic(const QString& plik, const QString& nazwisko, const QString& opis) override;
    bool ZapiszRTFIOtworz(const QString& plik) override;
    // Builders of other subsystems: recorded; the psychiatric ones keep the answers they received in
    // `migawkaBudowniczego` and give back `wynikiBadania`, or the lines `wynikiZWywiadu` makes of the answers.
    QStringList wynikiBadania;
    // Lets the result lines depend on the answers, which a fixed wynikiBadania cannot. For
    // example, a lambda can return one line for each answered question and so show that the caller
    // passed on the right snapshot.
    std::function<QStringList(const uslugi::MigawkaFormularza&)> wynikiZWywiadu;
    void PrzygotujZaswiadczenieOL9N14() override;
    void PrzygotujZlecenieWyrobyMedyczne() override;
    void PrzygotujZaswiadczenieNiepelnosprawnosc() override;
    void PrzygotujOrzeczenieEpidemiologiczne() override;
    void PrzygotujOrzeczenieKierowcy() override;
    void PrzygotujOrzeczenieNegatywne() override;
    void PrzygotujOrzeczenieOkresowe() override;
    void PrzygotujSkierowanieFizjoterapia() override;
    void PrzygotujSkierowanieNaBadania() override;
    void PrzygotujSkierowanieSzpitalPsychiatryczny() override;
    void PrzygotujZaswiadczenieSanitarne() override;
    // The result lines leave through the last parameter, since the method returns nothing. The two
    // psychiatric builders and the psychological one share the same parameter list and differ in
    // name alone, so the name in the log is what tells which of them was called.
    void PrzygotujBadaniePsychiatryczne(const uslugi::MigawkaFormularza& wywiad, const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty,
        QStringList& wyniki) override;
    void PrzygotujBadaniePsychiatryczneKolejne(const uslugi::MigawkaFormularza& wywiad, const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty,
        QStringList& wyniki) override;
    void PrzygotujBadaniePsychologiczne(const uslugi::MigawkaFormularza& wywiad, const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty,
        QStringList& wyniki) override;
    void PrzygotujWynikiLaboratoryjne(const QString& pacjent, const QString& dataUrodzenia, const QString& tekst) override;
    // Examination results: recorded with their arguments.
    void PrzygotujWynikEcho(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujWynikUSGTetnicDoglowowych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujWynikUSGTetnicKonczynDolnych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujWynikUSGZylKonczynDolnych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujWynikUSGTetnicNerkowych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujWynikEchoObciazeniowe(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujWynikTestuPionizacyjnego(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujWynikEchoTEE(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujBadaniePodmiotowe(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujBadaniePrzedmiotowe(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    // Statistics builders: recorded with the inputs they found; BezPacjenta as the output routine found it.
    uslugi::PolaDokumentu wejsciaZestawienia;
    bool bezPacjentaPodgladu = false;
    void PrzygotujPacjentowBezWizyt(const QString& tytul, int idStanowiska, int lata) override;
    void PrzygotujZestawieniePoradZaRok(int rok, const QString& tytul, int idStanowiska) override;
    // The history sheet: recorded with the patient form's texts and the inputs it found.
    uslugi::DaneHistoriiChoroby daneHistorii;
    uslugi::PolaDokumentu wejsciaHistorii;
    // One slot shared by builders of different kinds, unlike the wejscia fields, which have one
    // for each kind. After a test has built two documents in a row, the first snapshot is no
    // longer here and has to be checked through the log or between the two builds.
    uslugi::MigawkaFormularza migawkaBudowniczego;  // the last snapshot a builder received
    void PrzygotujHistorieChoroby(const uslugi::DaneHistoriiChoroby& dane) override;
    // Snapshot builders: recorded with the snapshot's texts as "name=value" in name order.
    void PrzygotujSkierowaniePracownia(int tryb, const uslugi::MigawkaFormularza& skierowanie) override;
    void PrzygotujSkierowanieLaboratorium(const uslugi::MigawkaFormularza& skierowanie) override;
    // Recorded as the patient's three texts, then "date|name|record" per group.
    void PrzygotujZestawienieBadanLab(const QString& pacjent, const QString& pesel, const QString& adres,
                                      const QList<uslugi::GrupaBadanWydruku>& grupy) override;
    void PrzygotujSkierowanieHistopatologia(const uslugi::MigawkaFormularza& karta) override;
    void PrzygotujAnkieteKwalifikacyjna(const uslugi::MigawkaFormularza& upowaznienie, const QString& pytania) override;
    void PrzygotujUpowaznienie(const uslugi::MigawkaFormularza& upowaznienie, bool puste) override;
    // Eight arguments, seven of them neighbouring QStrings, so swapped values compile without a
    // warning. A test should give each text a different value; otherwise the recorded entry cannot
    // reveal a swap.
    void PrzygotujOswiadczenie(int rodzaj, const QString& nazwa, const QString& adres, const QString& pesel,
        const QString& telefon, const QString& wiek, const QString& tytul, const QString& tekst) override;
    // The office window's entry-dialog documents: recorded as the snapshot builders above. `przyBudowie` runs
    // inside every builder of this group (e.g. to throw as a failing builder would).
    std::function<void()> przyBudowie;
    void PrzygotujZaswiadczenieLekarskie(const uslugi::MigawkaFormularza& m) override;
    void PrzygotujSkierowanieTK(const uslugi::MigawkaFormularza& m) override;
    void PrzygotujSkierowanieTKAmbulatoryjne(const uslugi::MigawkaFormularza& m) override;
    void PrzygotujSkierowanieRM(const uslugi::MigawkaFormularza& m) override;
    void PrzygotujSkierowanieRM2(const uslugi::MigawkaFormularza& m) override;
    void PrzygotujSkierowanieSzpital(const uslugi::MigawkaFormularza& m) override;
    void PrzygotujInformacjeDlaLekarza(const uslugi::MigawkaFormularza& m) override;
    void PrzygotujInformacjeDlaLekarza2008(const uslugi::MigawkaFormularza& m) override;
    void PrzygotujWynikKonsultacji(const uslugi::MigawkaFormularza& m) override;
    void PrzygotujOswiadczenieZabieg(const uslugi::MigawkaFormularza& m) override;
    void PrzygotujZgodeNaZabieg(const uslugi::MigawkaFormularza& m) override;
    void PrzygotujKarteInformacyjna(const uslugi::MigawkaFormularza& m) override;
    // A PDF document: recorded; gives back `wynikWydrukuPdf`, its pages being `obrazyStronPdf`.
    bool wynikWydrukuPdf = true;
    QStringList obrazyStronPdf;
    bool PrzygotujWydrukPDF(const QString& tytul, const QString& plikPdf) override;
    // Returns the prepared pages whatever PrzygotujWydrukPDF answered. Setting wynikWydrukuPdf to
    // false does not empty the list, so a test of the failure case that expects no pages leaves
    // obrazyStronPdf empty.
    QStringList ObrazyStronPDF() const override { return obrazyStronPdf; }
    // Modes and margin: recorded and kept.
    bool trybZleceniaWyrobow = false, trybNiepelnosprawnosci = false, trybOL9N14 = false, wzorOL9 = false,
         trybPlikuPDF = false;
    double lewyMargines = 20;
    void UstawTrybZleceniaWyrobow(bool wlacz) override;
    void UstawTrybNiepelnosprawnosci(bool wlacz) override;
    // One call carries two flags, the mode and the form variant. A test that checks whether the
    // caller switched everything back looks at both trybOL9N14 and wzorOL9, since the mode can be
    // off while the variant is still on.
    void UstawTrybOL9N14(bool wlacz, bool ol9) override;
    void UstawTrybPlikuPDF(bool wlacz) override;
    void UstawLewyMargines(double milimetry) override;
    // What the user did in the preview, as the output routine leaves it.
    bool podgladWydrukowano = false, podgladDolaczono = false;
    bool PodgladWydrukowano() const override { return podgladWydrukowano; }
    bool PodgladDolaczono() const override { return podgladDolaczono; }
    // Recorded; `przyRaporcieKart` runs inside it (e.g. the user stops it at its wait window).
    std::function<void()> przyRaporcieKart;
    void PrzygotujRaportKartyKlienta(const QString& tytul, bool adres, bool daneKontaktowe, bool transakcje) override;
    void PrzygotujPowtorzonePesel(const QString& tytul) override;
    void BezDokumentu() override;
};

class FrmPreview : public uslugi::TfrmPreview, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    QString tytul;
    void UstawTytul(const QString& t) override;
};

class FormPodajnikiTest : public uslugi::TFormPodajnikiTest, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    int wynikShowModal = 1;
    int ShowModal() override;
};

// Short-lived, unlike the form fakes: Wydruki::NowePodajniki makes a new one on each request and
// the caller owns it. A test therefore gives its settings through Wydruki and sees what happened
// through the log.
class Podajniki : public uslugi::PO_Podajniki, Nagrywacz {
public:
    // Takes the list by value and moves it into place, so each object has its own copy. Changing
    // Wydruki::podajniki later affects objects made afterwards, not one that is already in use.
    Podajniki(Dziennik& d, QList<PodajnikDrukarki> lista, bool wynik) : Nagrywacz(d), lista_(std::move(lista)), wynik_(wynik) {}
    bool GetListaPodajnikow(const QString& drukarka, QList<PodajnikDrukarki>& lista) override;
    // This and SetPrinterK answer false whatever is asked and write no entry. The output parameter
    // is left as the caller had it, so the caller must not read a code from it after the false.
    bool GetKodPodajnika(const QString&, const QString&, QString&) override { return false; }
    bool SetPrinterK(const QString&, const QString&) override { return false; }
    bool UstawDrukarkePodajnik(const QString& drukarka, const QString& podajnik) override;
    void SetOrientation(const QString& drukarka, bool pionowa) override;
    void SetPapierRozmiar(const QString& drukarka, const QString& papier, int szerokosc, int wysokosc,
                          bool wlaczone) override;
    void Przywroc() override;
    QString DrukarkaProgramu() override;
    // Filled after construction, as it is not among the constructor's arguments. It starts empty,
    // which means that no printer is accepted. With one entry "A", a request for "A" can succeed
    // and one for "B" is refused.
    QStringList zainstalowane;        // printers UstawDrukarkePodajnik accepts
    // Belongs to this object and not to Wydruki, so a printer switched in one selection object
    // does not show up in another.
    QString drukarkaProgramu = QStringLiteral("Domyślna");  // the program's printer; a restore puts it back

private:
    QList<PodajnikDrukarki> lista_;
    bool wynik_;
    // The name to go back to. drukarkaProgramu changes when a printer is selected, so the earlier
    // name has to be kept apart from it for Przywroc.
    QString poprzednia_;
};

class FormDrukuRecepte : public uslugi::TFormDrukuRecepte, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    QString kodUprawnien, oddzialNFZ, dokumentUprawnien;
    uslugi::WynikDrukuRecepty wynik;
    int wynikShowModal = 1;
    std::function<void()> przyShowModal;  // e.g. type the entitlement document
    void UstawKodUprawnien(const QString& kod) override;
    void UstawOddzialNFZ(const QString& oddzial) override;
    // Returns the field a test, a hook or UstawDokumentUprawnien can change. Typing by the user is
    // played by changing it from przyShowModal, so that the caller reads the new text after the
    // window closes.
    QString DokumentUprawnien() const override { return dokumentUprawnien; }
    void UstawDokumentUprawnien(const QString& tekst) override;
    int ShowModal() override;
    uslugi::WynikDrukuRecepty Wynik() const override { return wynik; }
};

class Wydruki : public UslugiWydrukow, Nagrywacz {
public:
    explicit Wydruki(Dziennik& d)
        : Nagrywacz(d), formCreateWydruk(d), frmPreview_(d), formPodajnikiTest(d), formDrukuRecepte(d) {}
    fake::FormCreateWydruk formCreateWydruk;
    // The trailing underscore is there because the getter is called frmPreview, and a field and a
    // method of one class cannot share a name.
    fake::FrmPreview frmPreview_;
    fake::FormPodajnikiTest formPodajnikiTest;
    QList<PodajnikDrukarki> podajniki;  // what every new selection object lists for a non-empty printer
    bool wynikPodajnikow = true;
    uslugi::TFormCreateWydruk& FormCreateWydruk() override { return formCreateWydruk; }
    uslugi::TfrmPreview& frmPreview() override { return frmPreview_; }
    uslugi::TFormPodajnikiTest& FormPodajnikiTest() override { return formPodajnikiTest; }
    // Returns a new object by unique_ptr, so the caller decides when it ends and the group keeps
    // no pointer to it. The settings must be in podajniki, wynikPodajnikow and
    // zainstalowaneDrukarki before the code under test asks.
    std::unique_ptr<uslugi::PO_Podajniki> NowePodajniki() override;
    fake::FormDrukuRecepte formDrukuRecepte;
    QStringList zainstalowaneDrukarki;  // what every new selection object accepts
    uslugi::TFormDrukuRecepte& FormDrukuRecepte() override { return formDrukuRecepte; }
};

// --- statistical reports
class FormRaportZestawienie : public uslugi::TFormRaportZestawienie, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    WynikRaportuZestawienie wynik;
    int wynikShowModal = 1;
    void UstawRodzajRaportu(int rodzaj) override;
    void UstawStanowisko(int id) override;
    int ShowModal() override;
    WynikRaportuZestawienie Wynik() const override { return wynik; }
};

class FormRaportZestawienieRejestracja : public uslugi::TFormRaportZestawienieRejestracja, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    int wynikShowModal = 1;
    void UstawStanowisko(int id) override;
    // Takes the kind of report together with a limiting flag, while the method of the same name in
    // FormRaportZestawienie takes the kind alone. The class name at the front of the entry keeps
    // the two apart in the log.
    void UstawRodzajRaportu(int tryb, bool ograniczony) override;
    int ShowModal() override;
};

class Statystyki : public UslugiStatystyk {
public:
    explicit Statystyki(Dziennik& d) : formRaportZestawienie(d), formRaportZestawienieRejestracja(d) {}
    fake::FormRaportZestawienie formRaportZestawienie;
    uslugi::TFormRaportZestawienie& FormRaportZestawienie() override { return formRaportZestawienie; }
    fake::FormRaportZestawienieRejestracja formRaportZestawienieRejestracja;
    uslugi::TFormRaportZestawienieRejestracja& FormRaportZestawienieRejestracja() override
    {
        return formRaportZestawienieRejestracja;
    }
};

// --- clinical forms
class FormZestawienieBadanLab : public uslugi::TFormZestawienieBadanLab, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    QString ukryteWiersze;
    void UstawUkryteWiersze(const QString& tekst) override;
    QString zestawienie;  // what UstawZestawienie kept; Zestawienie gives it back (a test may change it)
    int wynikShowModal = 2;
    std::function<void()> przyShowModal;
    void UstawZestawienie(const QString& tekst, bool tylkoDoOdczytu) override;
    void UstawPacjenta(const QString& imieNazwisko, const QString& dataUrodzenia) override;
    int ShowModal() override;
    QString Zestawienie() const override { return zestawienie; }
};

class FormCzynnikiZagrozenia : public uslugi::TFormCzynnikiZagrozenia, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    // The modal result under a shorter name than in the other fakes, where wynik is usually the
    // data the form gives back.
    int wynik = 2;
    void WczytajCzynniki(const QString& stanowiskoPracy, const QString& plik) override;
    int ShowModal() override;
};

class FormZabiegForm : public uslugi::TFormZabiegForm, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    int wynikShowModal = 1;
    std::function<void()> przyShowModal;  // e.g. what the user types into migawka
    // Serves as input and output: what the caller writes through UstawTekst, UstawZaznaczenie and
    // UstawIndeks is what it reads back through Migawka, plus any change a hook makes in between.
    // Migawka returns a copy, so a snapshot taken before ShowModal does not follow later changes.
    uslugi::MigawkaFormularza migawka;  // what Migawka gives; the setters write into it
    void WyczyscFormularz() override;
    void UstawTylkoDoOdczytu(bool tylkoDoOdczytu) override;
    void UstawOpis(const QString& tekst, bool trybWydruku) override;
    int ShowModal() override;
    bool UstawTekst(const QString& kontrolka, const QString& tekst) override;
    bool UstawZaznaczenie(const QString& kontrolka, bool zaznaczona) override;
    bool UstawIndeks(const QString& kontrolka, int indeks) override;
    uslugi::MigawkaFormularza Migawka() const override { return migawka; }
};

class FormBadanie : public uslugi::TFormBadanie, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    int wynikShowModal = 1;
    QString nazwa, tekst;  // what the getters give (WczytajDane fills them, a test may change them after)
    int cena = 0;
    std::function<void()> przyShowModal;
    // The parameters nazwa and tekst have the same names as fields and hide them inside the body.
    // A definition that keeps these names has to write this->nazwa and this->tekst to reach the
    // fields.
    void WczytajDane(const QString& nazwa, int cenaZl, const QString& tekst) override;
    // Keeps the id and writes no entry, so a test checks idWizyty directly. The value -1 means
    // that no visit was passed.
    void UstawWizyte(int id) override { idWizyty = id; }
    int idWizyty = -1;
    int ShowModal() override;
    QString NazwaBadania() const override { return nazwa; }
    int CenaBadania() const override { return cena; }
    QString TekstFormularza() const override { return tekst; }
};

class FormMedycynaPracy : public uslugi::TFormMedycynaPracy, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    int wynikShowModal = 2;
    bool zachowajRozpoznanie = false;
    bool drukowano = false;
    // Works as in FormZabiegForm, and is also the source of the texts ZapiszSkierowanieFizjo puts
    // into the report form.
    uslugi::MigawkaFormularza migawka;  // what Migawka gives; the setters write into it
    void UstawRodzajDokumentu(int rodzaj, bool reset) override;
    // The name, and the address below, are constant empty texts with no field behind them. Code
    // that takes the patient's data from this form gets nothing from the fake.
    QString PodajImieNazwisko() const override { return {}; }
    QString PodajAdres() const override { return {}; }
    void UstawZachowajRozpoznanie(bool zachowaj) override;
    bool ZachowajRozpoznanie() const override { return zachowajRozpoznanie; }
    bool Drukowano() const override { return drukowano; }
    int ShowModal() override;
    bool UstawTekst(const QString& kontrolka, const QString& tekst) override;
    bool UstawZaznaczenie(const QString& kontrolka, bool zaznaczona) override;
    bool UstawIndeks(const QString& kontrolka, int indeks) override;
    uslugi::MigawkaFormularza Migawka() const override { return migawka; }
    std::function<void()> przyShowModal;
    /// Writes the nine keys from `migawka`'s texts of the referral's fields.
    void ZapiszSkierowanieFizjo(mir::RaportForm& form) const override;
};

/// One stand-in for the fill-only document dialogs: the texts set are kept in `migawka` and recorded.
class FormDokumentu : public Nagrywacz {
public:
    // The class name is a parameter because one implementation serves several dialogs. It goes in
    // front of each entry in place of a name written into the method.
    FormDokumentu(Dziennik& d, const char* klasa) : Nagrywacz(d), klasa_(klasa) {}
    void UstawKlase(const QString& klasa) { klasa_ = klasa; }
    uslugi::MigawkaFormularza migawka;
    bool Tekst(const QString& kontrolka, const QString& tekst);
    // Builds the entry from the dialog's name, the operation and its arguments. For a dialog named
    // TFormSkierowanieTK2, the operation UstawTekst with the arguments a and b becomes
    // "TFormSkierowanieTK2::UstawTekst(a,b)". The argument list may be left out for operations
    // that take none.
    void Wpisz(const QString& operacja, const QStringList& argumenty = {});

private:
    QString klasa_;
};

// Derives publicly from FormDokumentu, where most fakes inherit their recorder privately. This is
// what lets a test reach migawka on the dialog.
class FormSkierowanieSzpital : public uslugi::TFormSkierowanieSzpital, public FormDokumentu {
public:
    explicit FormSkierowanieSzpital(Dziennik& d) : FormDokumentu(d, "TFormSkierowanieSzpital") {}
    QString tekstRecept;
    void UstawTekstRecept(const QString& tekst) override;
    bool UstawTekst(const QString& k, const QString& t) override { return Tekst(k, t); }
    // Ticks, and list positions below, are not supported by this dialog: the call answers false,
    // keeps nothing and writes no entry. The same holds for the three document fakes that follow,
    // so text fields are all a test can observe through their setters.
    bool UstawZaznaczenie(const QString&, bool) override { return false; }
    bool UstawIndeks(const QString&, int) override { return false; }
    uslugi::MigawkaFormularza Migawka() const override { return migawka; }
};

class FormSkierowanieTK2 : public uslugi::TFormSkierowanieTK2, public FormDokumentu {
public:
    explicit FormSkierowanieTK2(Dziennik& d) : FormDokumentu(d, "TFormSkierowanieTK2") {}
    bool przygotowany = false;
    void UstawPrzygotowanyZWizyty(bool p) override;
    bool UstawTekst(const QString& k, const QString& t) override { return Tekst(k, t); }
    bool UstawZaznaczenie(const QString&, bool) override { return false; }
    bool UstawIndeks(const QString&, int) override { return false; }
    uslugi::MigawkaFormularza Migawka() const override { return migawka; }
};

class FormWynikKonsultacji : public uslugi::TFormWynikKonsultacjiSpecjalistycznej, public FormDokumentu {
public:
    // The recorded name is that of the interface and is longer than the name of this class. A test
    // has to look for the long one in the log.
    explicit FormWynikKonsultacji(Dziennik& d) : FormDokumentu(d, "TFormWynikKonsultacjiSpecjalistycznej") {}
    void WyczyscFormularz() override;
    bool UstawTekst(const QString& k, const QString& t) override { return Tekst(k, t); }
    bool UstawZaznaczenie(const QString&, bool) override { return false; }
    bool UstawIndeks(const QString&, int) override { return false; }
    uslugi::MigawkaFormularza Migawka() const override { return migawka; }
};

class FormZaopatrzenieMed : public uslugi::TFormZaopatrzenieMed, public FormDokumentu {
public:
    explicit FormZaopatrzenieMed(Dziennik& d) : FormDokumentu(d, "TFormZaopatrzenieMed") {}
    bool UstawTekst(const QString& k, const QString& t) override { return Tekst(k, t); }
    bool UstawZaznaczenie(const QString&, bool) override { return false; }
    bool UstawIndeks(const QString&, int) override { return false; }
    uslugi::MigawkaFormularza Migawka() const override { return migawka; }
};

class FormPsychiatra : public uslugi::TFormPsychiatra, Nagrywacz {
public:
    // Two windows share this class, and the name given here is the one thing that tells their
    // entries apart in the log.
    FormPsychiatra(Dziennik& d, const char* klasa) : Nagrywacz(d), klasa_(klasa) {}
    int wynikShowModal = 1;
    QStringList wynik;
    void PrzygotujFormularz(int tryb) override;
    void UstawPacjenta(const QString& imieNazwisko, const QString& dataUrodzenia, const QString& dataWizyty) override;
    int ShowModal() override;
    QStringList Wynik() const override { return wynik; }

private:
    QString klasa_;
};

class FormZwolnienieForm : public uslugi::TFormZwolnienieForm, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    int wynikShowModal = 1;
    QString kod, nazwa, dotyczy;  // what the observation getters give
    mir::RaportForm wartosci;
    std::function<void()> przyShowModal;
    void UstawObserwacje(bool nowa, const QString& opis) override;
    int ShowModal() override;
    QString ObserwacjaKod() const override { return kod; }
    QString ObserwacjaNazwa() const override { return nazwa; }
    QString ObserwacjaDotyczy() const override { return dotyczy; }
    mir::RaportForm ObserwacjaWartosci() const override { return wartosci; }
    // The register tab: UstawZwolnienie fills these (days counted as the form counts them); a test's
    // przyShowModal changes them as the user would.
    QDate zwolnienieOd, zwolnienieDo;
    // Returned by ZwolnienieLiczbaDni as stored, not worked out from the dates on reading. A hook
    // that moves zwolnienieDo from the 10th to the 12th has to raise this by 2 itself, or the
    // caller gets the new date with the old number of days.
    int zwolnienieDni = 0;
    QString zwolnienieUwagi;
    void UstawZwolnienie(const QDate& od, const QDate& doDnia, const QString& uwagi) override;
    QDate ZwolnienieOd() const override { return zwolnienieOd; }
    QDate ZwolnienieDo() const override { return zwolnienieDo; }
    int ZwolnienieLiczbaDni() const override { return zwolnienieDni; }
    QString ZwolnienieUwagi() const override { return zwolnienieUwagi; }
};

/// An entry dialog by class name. Records "klasa::Operacja(args)"; its controls write into `migawka`;
/// ShowModal runs `przyShowModal` (a test's user) and gives the next of `wynikiModalne`, 2 when none is left.
class FormularzWpisu : public uslugi::FormularzWpisu, public FormDokumentu {
public:
    // The base takes a C string while the name arrives as a QString, so UstawKlase puts it in once
    // the base exists. The public klasa is a second copy: changing it later does not change the
    // prefix written to the log.
    FormularzWpisu(Dziennik& d, const QString& klasa) : FormDokumentu(d, ""), klasa(klasa) { UstawKlase(klasa); }
    QString klasa;
    QMap<QString, QVariant> znaczniki;
    // Keyed by the operation's name, without regard to its arguments. Two calls of the same
    // operation with different arguments therefore share one prepared answer, unless the test
    // changes it in between.
    QMap<QString, QVariant> wynikiOperacji;  // what an operation gives back
    // Plays a dialog that lacks an operation, which is different from an operation that exists and
    // gives nothing back. The caller learns of the first from the bool of Wykonaj and of the
    // second from the QVariant.
    QSet<QString> nieznaneOperacje;          // operations answered "no such operation"
    // Used up from the front, one for each showing. With 6 and 1 in the list, the first ShowModal
    // gives 6, the second 1 and the third 2. This suits callers that reopen a dialog until the
    // input is accepted.
    QList<int> wynikiModalne;
    // Receives the dialog being shown, as the fake class and not the interface. One lambda can
    // thus serve several dialogs and write into migawka or znaczniki without capturing them.
    std::function<void(FormularzWpisu&)> przyShowModal;
    bool UstawTekst(const QString& k, const QString& t) override;
    bool UstawZaznaczenie(const QString& k, bool z) override;
    bool UstawIndeks(const QString& k, int i) override;
    uslugi::MigawkaFormularza Migawka() const override { return migawka; }
    bool Wykonaj(const QString& operacja, const QVariantList& argumenty, QVariant* wynik) override;
    bool UstawZnacznik(const QString& nazwa, const QVariant& wartosc) override;
    // An unknown name gives an invalid QVariant, which reads as false, 0 or an empty text, and
    // nothing is added to znaczniki. To tell a flag that was never set from one set to false,
    // check whether the map contains the name.
    QVariant Znacznik(const QString& nazwa) const override { return znaczniki.value(nazwa); }
    int ShowModal() override;
};

class Formularze : public UslugiFormularzy, Nagrywacz {
public:
    explicit Formularze(Dziennik& d)
        : Nagrywacz(d), formZestawienieBadanLab(d), formCzynnikiZagrozenia(d), formZabiegForm(d), formBadanie(d),
          formMedycynaPracy(d)
    {
    }
    fake::FormZestawienieBadanLab formZestawienieBadanLab;
    fake::FormCzynnikiZagrozenia formCzynnikiZagrozenia;
    fake::FormZabiegForm formZabiegForm;
    // As the object is shared, values set or loaded for one kind are still there when another kind
    // is asked for. A test that goes through several kinds resets them in between.
    fake::FormBadanie formBadanie;  // one stand-in for the forms of kinds 2 to 11
    uslugi::TFormBadanie* FormBadanie(int rodzaj) override;
    uslugi::TFormZestawienieBadanLab& FormZestawienieBadanLab() override { return formZestawienieBadanLab; }
    uslugi::TFormCzynnikiZagrozenia& FormCzynnikiZagrozenia() override { return formCzynnikiZagrozenia; }
    uslugi::TFormZabiegForm& FormZabiegForm() override { return formZabiegForm; }
    fake::FormMedycynaPracy formMedycynaPracy;
    uslugi::TFormMedycynaPracy& FormMedycynaPracy() override { return formMedycynaPracy; }
    fake::FormZwolnienieForm formZwolnienieForm{d_};
    uslugi::TFormZwolnienieForm* FormZwolnienieForm() override;
    // The visit's document dialogs; `dokumentyDostepne` false makes each give null.
    bool dokumentyDostepne = true;
    fake::FormSkierowanieSzpital formSkierowanieSzpital{d_};
    fake::FormSkierowanieTK2 formSkierowanieTK2{d_};
    fake::FormWynikKonsultacji formWynikKonsultacji{d_};
    fake::FormZaopatrzenieMed formZaopatrzenieMed{d_};
    // Two objects of one class with different names. Results and hooks are set on each separately,
    // so preparing one does not affect the other.
    fake::FormPsychiatra formPsychiatra{d_, "TFormPsychiatra"};
    fake::FormPsychiatra formPsychiatraNext{d_, "TFormPsychiatraNext"};
    uslugi::TFormSkierowanieSzpital* FormSkierowanieSzpital() override;
    uslugi::TFormSkierowanieTK2* FormSkierowanieTK2() override;
    uslugi::TFormWynikKonsultacjiSpecjalistycznej* FormWynikKonsultacjiSpecjalistycznej() override;
    uslugi::TFormZaopatrzenieMed* FormZaopatrzenieMed() override;
    uslugi::TFormPsychiatra* FormPsychiatra(bool kolejna) override;
    // Entry dialogs by class name, made on first use.
    QMap<QString, std::shared_ptr<fake::FormularzWpisu>> wpisy;
    uslugi::FormularzWpisu* FormularzWpisu(const QString& klasa) override;
    // The same dialog as the method above gives, but as the fake with its public fields. As
    // dialogs are made on first use, a test can call this before the code under test runs, to set
    // wynikiModalne or a hook on the dialog that code will later get.
    fake::FormularzWpisu& Formularz(const QString& klasa);
};

// --- e-health
class KlientEWUS : public uslugi::eWUS, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    DaneLogowaniaEWUS dane;
    bool platformaTestowa = false;
    // The defaults describe a successful query: no error and an accepted reply code. The flag and
    // the texts are independent, so filling opisBledu alone does not make Blad true; a failure
    // case sets both.
    bool blad = false;
    QString opisBledu, opisStatusu;
    bool kodOK = true;
    QString komunikat;
    QMap<QString, quint32> kolory;  // KolorStatusu per status text; others get 0x000000
    // Mutable because the OpisStatusu that receives the separator is const and must still be able
    // to keep it. A const method cannot call Zapisz, so this field is where that call can be seen.
    mutable QString separator;      // the last one OpisStatusu(separator) received
    DaneLogowaniaEWUS DaneLogowania() const override { return dane; }
    void UstawDaneLogowania(const DaneLogowaniaEWUS& d) override;
    void UstawPlatforme(bool testowa, bool zmieniono) override;
    void Wyloguj() override;
    void SprawdzUbezpieczenie(const QString& pesel) override;
    bool PlatformaTestowa() const override { return platformaTestowa; }
    bool Blad() const override { return blad; }
    QString OpisBledu() const override { return opisBledu; }
    QString OpisStatusu() const override { return opisStatusu; }
    bool KodOdpowiedziOK() const override { return kodOK; }
    QString OpisStatusu(const QString& sep) const override;
    quint32 KolorStatusu(const QString& opis) const override { return kolory.value(opis, 0); }
    void ZapiszOdpowiedz(const QString& folder) override;
    QString Komunikat() const override { return komunikat; }
    QString informacjeDodatkowe;
    QString InformacjeDodatkowe() const override { return informacjeDodatkowe; }
    QString idOperacji;
    QString IdOperacji() const override { return idOperacji; }
};

class FormZM : public uslugi::TFormZM, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    bool tylkoStanowisko = false;
    int idStanowiska = -1;
    bool kopieRobocze = false;
    QString folderKopii;
    int liczbaZdarzen = 0;
    int wynikShowModal = 1;
    // Gets the file and the label alone. The password, the number of days and the warning flag of
    // WaznoscCertyfikatu do not reach it, so an answer that should depend on them has to be set up
    // by the test. Without a function, the label "A" gives "A - ok".
    std::function<QString(const QString& plik, const QString& etykieta)> waznosc;  // default: etykieta + " - ok"
    void UstawStanowisko(bool tylko, int id) override;
    void UstawKopieRobocze(bool kopie, const QString& folder) override;
    int ShowModal() override;
    int LiczbaZdarzenDoWyslania() override;
    QString WaznoscCertyfikatu(const QString& plik, const QString& haslo, const QString& etykieta, int dni,
                               bool ostrzezenie) override;
    WynikFormZM wynik;                    // what Wynik gives
    // Runs while the window counts as open. Setting liczbaZdarzen to 0 here plays a user who sends
    // everything, and shows whether the caller asks for the count again afterwards.
    std::function<void()> przyShowModal;  // e.g. change the count
    WynikFormZM Wynik() const override { return wynik; }
};

class EZdrowie : public UslugiEZdrowia {
public:
    explicit EZdrowie(Dziennik& d) : klient(d), formZM(d) {}
    fake::KlientEWUS klient;
    fake::FormZM formZM;
    uslugi::eWUS& KlientEWUS() override { return klient; }
    uslugi::TFormZM& FormZM() override { return formZM; }
};

// --- messaging
class FormSendEmail : public uslugi::TFormSendEmail, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    int wynikPobierzPlik = 1;
    bool wynikNadawcow = true;
    QStringList nadawcy;
    int wynikSalda = 0;
    int liczbaSMS = 0;
    double punkty = 0;
    // Error text for the SMS calls, which hand it out through a reference parameter of the same
    // name. Inside those methods the parameter hides this field, and this->blad is needed to reach
    // it; liczbaSMS and punkty are in the same position.
    QString blad;
    int PobierzPlik(QProgressBar* pasek, const QString& adres, const QString& plik, const QString& pytanie,
                    const QString& nazwa, bool bezPytania) override;
    bool PobierzNadawcowSMS(const QString& host, const QString& uzytkownik, const QString& hasloMD5, QStringList& lista,
                            QString& blad) override;
    // Has four results: the returned code and three reference parameters. They come from separate
    // fields, so a test can combine a failure code with any balance.
    int PobierzSaldoSMS(const QString& host, const QString& uzytkownik, const QString& hasloMD5, QString& blad, int& liczbaSMS,
                        double& punkty) override;
    void UstawKodZalacznikow(int flaga, const QString& haslo, bool zPeselu) override;
    int wynikShowModal = 1;
    void UstawStanowisko(int idStanowiska) override;
    void UstawWiadomosc(const QString& adres, const QString& temat, const QString& zalacznik, int rodzaj,
                        const QDateTime& dataWizyty, bool ukryjWybor) override;
    void DodajZalacznik(const QString& plik) override;
    int ShowModal() override;
    void DodajZalacznikNazwany(const QString& plik, const QString& nazwa, bool zaznaczony) override;
    void UstawNazwePacjenta(const QString& nazwa) override;
    void UstawTekstyWizyty(const QString& opis, const QString& zalecenia, const QString& rozpoznanie,
                           const QString& nazwaDokumentu) override;
    void UstawTresc(const QString& tresc) override;
    // The password kept by UstawKodZalacznikow, and the notice made of it.
    QString kodZalacznikow;
    QString KodZalacznikow() const override { return kodZalacznikow; }
    QString TekstKoduZalacznikow() const override;
    // The caller may remove its temporary attachments as soon as ShowModal returns, so this hook
    // is the place where their content can still be compared.
    std::function<void()> przyShowModal;  // e.g. look at the attachment files while the window is open
};

class FormPowiadomienia : public uslugi::TFormPowiadomienia, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    int wynikShowModal = 1;
    void UstawRezerwacje(int idRezerwacji) override;
    int ShowModal() override;
};

/// A mailbox on the "server" side: its messages, what sessions did to it, and failures to give.
struct SkrzynkaTestowa {
    struct Wiadomosc {
        QString temat;
        // A list of pairs and not a map, so the order counts and a name may occur twice.
        // ZapiszZalacznik takes the first match, which leaves a second attachment of the same name
        // out of reach.
        QList<QPair<QString, QByteArray>> zalaczniki;  // file name, bytes
        bool przerwij = false;  // the user presses "Przerwij" while this one arrives
    };
    // Message numbers start at 1, so message 1 is the element at index 0.
    QList<Wiadomosc> wiadomosci;
    QString bladPolaczenia;     // non-empty: Polacz fails with it
    // Kept apart from FakeUslugi::wywolania. The order within the mailbox is visible here, but not
    // how its events interleave with calls to the windows.
    QStringList zdarzenia;      // "polacz serwer:port uzytkownik tls", "temat i", "pobierz i", "usun i", "koniec"
    QString haslo;              // the password of the last login
};

/// One session over a SkrzynkaTestowa; Zakoncz removes the marked messages, as a server does.
class SesjaPOP3 : public uslugi::SkrzynkaPOP3 {
public:
    // Holds a reference to the mailbox, which has to outlive the session. Removals made by Zakoncz
    // are therefore seen by the next session, while the marks and the interruption flag belong to
    // this one.
    explicit SesjaPOP3(SkrzynkaTestowa& s) : s_(s) {}
    bool Polacz(const QString& serwer, int port, const QString& uzytkownik, const QString& haslo, bool tlsOdRazu,
                QString& blad) override
    {
        // The event is written before the outcome is decided, so failed logins appear too. The
        // bool is promoted to int by arg and prints as 1 or 0, not as true or false: "polacz
        // host:995 jan 1".
        s_.zdarzenia << QStringLiteral("polacz %1:%2 %3 %4").arg(serwer).arg(port).arg(uzytkownik).arg(tlsOdRazu);
        // The password is not part of the event text, so a test that cares about it compares this
        // field. It holds the one from the latest attempt, whether or not that attempt succeeded.
        s_.haslo = haslo;
        // Assigned on success as well, so an error text left in the caller's variable by an
        // earlier attempt is cleared. An empty text is what makes the login succeed.
        blad = s_.bladPolaczenia;
        return blad.isEmpty();
    }
    // Counts the messages really in the mailbox. Those marked by Usun are still included until
    // Zakoncz has run, so the numbers stay steady during the session.
    int Liczba() override { return int(s_.wiadomosci.size()); }
    QString Temat(int i) override
    {
        s_.zdarzenia << QStringLiteral("temat %1").arg(i);
        // QList::value returns a default message for an index outside the list, so numbers such as
        // 0 or Liczba() + 1 give an empty subject and do not crash. The event is recorded in that
        // case too.
        return s_.wiadomosci.value(i - 1).temat;
    }
    // The caller needs both the result and blad: true means the file was written, false with a
    // text means an interruption or a file error, and false with an empty text means that no
    // attachment has one of the names.
    bool ZapiszZalacznik(int i, const QStringList& nazwy, const QString& sciezka, QString& blad) override
    {
        s_.zdarzenia << QStringLiteral("pobierz %1").arg(i);
        blad.clear();
        if (s_.wiadomosci.value(i - 1).przerwij) {
            // Stays set for the rest of the session, so the caller can still ask Przerwana after
            // leaving its loop. No file has been opened at this point, so whatever is at the
            // target path remains as it was.
            przerwana_ = true;
            blad = QStringLiteral("Połączenie przerwano na żądanie użytkownika.");
            return false;
        }
        // The order of the attachments decides, not the order of nazwy: with attachments a.txt and
        // b.xml and the names b.xml and a.txt, a.txt is saved. Names are compared with regard to
        // case. The loop runs over a member of the copy that value returns, and binding it
        // directly keeps that copy alive until the loop ends.
        for (const auto& z : s_.wiadomosci.value(i - 1).zalaczniki)
            if (nazwy.contains(z.first)) {
                QFile f(sciezka);
                // A short write counts as a failure just like a file that cannot be opened.
                // Truncate removes the tail of an older, longer file. An attachment of 0 bytes
                // passes, as 0 bytes written equals its size, and leaves an empty file.
                if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(z.second) != z.second.size()) {
                    blad = f.errorString();
                    return false;
                }
                return true;
            }
        return false;
    }
    bool Usun(int i) override
    {
        s_.zdarzenia << QStringLiteral("usun %1").arg(i);
        // Just marks the message. Removing it at once would renumber the later ones while the
        // caller is still going through them.
        usuniete_ << i;
        return true;
    }
    void Zakoncz() override
    {
        s_.zdarzenia << QStringLiteral("koniec");
        // Highest number first, because removing an element shifts those behind it. With messages
        // 1 and 3 of 4 marked, index 2 goes and then index 0, which leaves 2 and 4. In ascending
        // order, index 0 would go first and index 2 would then hit message 4.
        std::sort(usuniete_.begin(), usuniete_.end(), std::greater<int>());
        for (int i : usuniete_)
            s_.wiadomosci.removeAt(i - 1);
        // Makes a second Zakoncz remove nothing more. A session that ends without Zakoncz leaves
        // the mailbox whole, because the marks disappear with the session.
        usuniete_.clear();
    }

    // Sets an interruption by the user apart from an ordinary failure, as ZapiszZalacznik returns
    // false with a text in both cases.
    bool Przerwana() const override { return przerwana_; }

private:
    SkrzynkaTestowa& s_;
    QList<int> usuniete_;
    bool przerwana_ = false;
};

class Wiadomosci : public UslugiWiadomosci {
public:
    explicit Wiadomosci(Dziennik& d) : formSendEmail(d), formPowiadomienia(d) {}
    fake::FormSendEmail formSendEmail;
    uslugi::TFormSendEmail& FormSendEmail() override { return formSendEmail; }
    fake::FormPowiadomienia formPowiadomienia;
    uslugi::TFormPowiadomienia& FormPowiadomienia() override { return formPowiadomienia; }
    // One mailbox for all the sessions made below. A test fills it before the code under test
    // connects, and afterwards finds in it the events, the last password and the messages that are
    // left.
    SkrzynkaTestowa skrzynka;
    std::unique_ptr<uslugi::SkrzynkaPOP3> NowaSkrzynkaPOP3() override
    {
        // Each request gives a fresh session with no marks and no interruption, owned by the
        // caller, over the same mailbox.
        return std::make_unique<SesjaPOP3>(skrzynka);
    }
};

// --- signing
class FormSignTab : public uslugi::TFormSignTab, Nagrywacz {
public:
    using Nagrywacz::Nagrywacz;
    int trybBiometrii = 1;
    QString serwer, clientId, clientSecret, nazwaUzytkownika, idUzytkownika;
    bool wynikUrzadzen = true;
    // Goes with wynikUrzadzen: the list says which devices exist, the flag whether the query as
    // such succeeded. Success with an empty list is a case of its own.
    QList<QPair<QString, QString>> urzadzenia;  // name, id
    void UstawTrybBiometrii(int tryb) override;
    void UstawSerwer(const QString& s, const QString& id, const QString& sekret) override;
    void UstawUzytkownika(const QString& nazwa, const QString& id) override;
    bool PobierzUrzadzenia(UTILStrStrList& lista) override;
    bool widoczne = false;
    bool aktywneZadanie = false;
    int wynikShowModal = 1;
    // Clearing aktywneZadanie here plays a signature completed while the window is open. Leaving
    // it set plays a user who closes the window with the request still pending.
    std::function<void()> przyShowModal;  // e.g. finish the request
    bool Widoczne() const override { return widoczne; }
    bool JestAktywneZadanie() override;
    int ShowModal() override;
};

class Podpisy : public UslugiPodpisu {
public:
    explicit Podpisy(Dziennik& d) : formSignTab(d), formDokumentOgolny(d, QStringLiteral("TFormDokumentOgolny")),
        formUpowaznienie(d, QStringLiteral("TFormUpowaznienie")) {}
    fake::FormSignTab formSignTab;
    uslugi::TFormSignTab& FormSignTab() override { return formSignTab; }
    // The free-document and authorisation forms.
    fake::FormularzWpisu formDokumentOgolny;
    // These two dialogs are objects of this group and are not in Formularze::wpisy. Asking
    // formularze.Formularz for the same class name gives a different object, so results and hooks
    // for them have to be set here.
    fake::FormularzWpisu formUpowaznienie;
    // Gives the address of a member, so the answer is not null; the case of a missing form cannot
    // be played through this group.
    uslugi::FormularzWpisu* FormDokumentOgolny() override { return &formDokumentOgolny; }
    uslugi::FormularzWpisu* FormUpowaznienie() override { return &formUpowaznienie; }
};

}  // namespace fake

// Ties the groups to one log and to one period of validity. Code under test that keeps a reference
// to a form from here must not use it after this object is gone.
class FakeUslugi {
public:
    FakeUslugi();
    // With two of these alive at once, the later one must go first, because what it puts back is
    // the earlier one. Local objects in nested scopes do this by themselves.
    ~FakeUslugi();
    // A copy would hold fakes still writing to the log of the original, and its destructor would
    // put the earlier services back a second time.
    FakeUslugi(const FakeUslugi&) = delete;
    FakeUslugi& operator=(const FakeUslugi&) = delete;

    // Has to stay the first member. Members are built in the order of declaration and destroyed in
    // reverse, so the log exists before a group receives a reference to it and is still there when
    // the last group is destroyed.
    fake::Dziennik wywolania;
    // Like the groups below, built from the same list, which is what gives one common order across
    // the services. A group added later needs the same initialiser to appear in that sequence.
    fake::Pacjenci pacjenci{wywolania};
    fake::Wizyty wizyty{wywolania};
    fake::Rejestracja rejestracja{wywolania};
    fake::Wydruki wydruki{wywolania};
    fake::Formularze formularze{wywolania};
    fake::EZdrowie ezdrowie{wywolania};
    fake::Wiadomosci wiadomosci{wywolania};
    fake::Podpisy podpisy{wywolania};
    fake::Statystyki statystyki{wywolania};
    fake::EdytoryRezerwacji edytoryRezerwacji{wywolania};

    /// The calls whose text starts with `przedrostek` (e.g. "TFormZM::"), in order.
    QStringList Wywolania(const QString& przedrostek) const;

private:
    // Held by value, so it does not change when the registry's content is replaced. It describes
    // the services but does not own this object's fakes, which are the members above.
    Uslugi poprzednie_;
};
