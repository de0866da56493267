// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The visit window over a database made from the program's template: loading and saving a visit row,
// the defaults of a new visit, the checks, the reporting status, a failed post and the read-only state.
#include "visits/OknoWizytyBaza.h"
#include "common/SqlcipherCli.h"
#include "data/slowniki/ICD9List.h"
#include "data/db/MirovelBazaModule.h"
#include "data/slowniki/Slowniki.h"
#include "data/raport/RaportForm.h"
#include "data/stanowiska/Stanowiska.h"
#include "shell/Globalne.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

namespace {

/// Every column of the visit table in the order of its definition.
const char* const kKolumny =
    "IDWIZYTY, IDKARTYWIZYTY, DATAWIZYTY, OPIS, ZALECENIA, KOSZT, datawpr, numer_badania, wynik_badania, pole1,"
    " opispola1, pole2, opispola2, recepta, idstanowisko, idrejestracji, NazwaWizyty, rozpoznanie, recepta2,"
    " recepta3, recepta4, typ_wizyty, rozpoznania_user, kod_procedury, LiczbaPunktow, stawkaVat, JedKier,"
    " eWUS_status, eWUS_IDOPERACJI, notatki_priv, ZMID, ZMTypZdarzenia, ZMPayor, ZMNFZOddzial, ZMSkierowanie,"
    " ZMSkierowanieOID, ZMSkierowanieNumer, ZMRefID, ZMVersion, ZMStatus";

// Each test starts from a fresh SetUp: database first, then the stations and patient cards, and
// the window last. Wizyta writes a row with plain SQL, Edytuj or Nowa opens the window on it, and
// the tests then compare the controls, the recorded messages and the stored row.
class OknoDanychWizyty : public wspolne::OknoWizytyBaza {
protected:
    OknoDanychWizyty() : OknoWizytyBaza(QByteArrayLiteral("klucz wizyt")) {}
    void SetUp() override
    {
        // A fatal assertion inside a helper only returns from that helper, so the macro is what
        // stops SetUp when the database could not be made.
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        RodzajeWizyt.Menu = QStringList{QStringLiteral("Porada lekarska"), QStringLiteral("Badanie")};
        // Station 1 carries its own event type, "9 Badanie", while station 2 is added without
        // settings. The defaults test depends on this difference: a new visit at station 2 has to
        // fall back to "4 Porada".
        MirStanowisko st = NoweStanowisko(1, QStringLiteral("Gabinet 1"));
        mir::DodajPoleRaportu(st.ZMUstawienia, QStringLiteral("ZMType"), QStringLiteral("9 Badanie"));
        DodajStanowisko(st);
        DodajStanowisko(NoweStanowisko(2, QStringLiteral("Gabinet 2")), true);

        // LekarzProwadzacy is what a new visit shows as the referring unit when the caller passes
        // none, so the defaults test expects "Poradnia Bis" from here.
        E("update kartoteka set NOTATKI = 'alergia na pyłki', kredyt = 30, LekarzProwadzacy = 'Poradnia Bis'"
          " where IDKARTY = 1");
        E("insert into kartoteka (IDKARTY, NAZWISKO, IMIE) values (2, 'Kowalski', 'Jan')");
        // The cards were changed by direct SQL, past this dataset, so it is closed and opened
        // again to read the new values and the second patient.
        dm.ADOQPacjenci.Close();
        dm.ADOQPacjenci.Open();
        // One window serves every opening within a test, so whatever an earlier opening left in
        // the controls or flags is still there when Przygotuj runs again.
        UtworzOkno();
    }

    /// A visit of patient 1 with every column filled; `zmiany` then sets some of them ("col = value, ...").
    int Wizyta(const QString& opis, const QString& zmiany = QString())
    {
        // IDWIZYTY is left to the database and only OPIS is bound; the other values are literals
        // that later tests quote. ZMRefID is NULL and ZMStatus 0, the state the status test calls
        // not reported. LiczbaPunktow is 2.5 so that the fraction has to survive a window that
        // holds the points as 2.
        E(QStringLiteral(
              "insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, OPIS, ZALECENIA, KOSZT, datawpr, numer_badania,"
              " wynik_badania, pole1, opispola1, pole2, opispola2, recepta, idstanowisko, idrejestracji, NazwaWizyty,"
              " rozpoznanie, recepta2, recepta3, recepta4, typ_wizyty, rozpoznania_user, kod_procedury, LiczbaPunktow,"
              " stawkaVat, JedKier, eWUS_status, eWUS_IDOPERACJI, notatki_priv, ZMID, ZMTypZdarzenia, ZMPayor,"
              " ZMNFZOddzial, ZMSkierowanie, ZMSkierowanieOID, ZMSkierowanieNumer, ZMRefID, ZMVersion, ZMStatus)"
              " values (1, '2026-03-10 00:00:00', ?, 'Zalecenia\r\ndwie linie', 120, '2026-03-10 09:15:00', 1234,"
              " 'ujemny', 'p1', 'op1', 'p2', 'op2', 'Rp. 1', 1, 7, 'Porada', 'J06.9', 'Rp. 2', 'Rp. 3', 'Rp. 4', 1,"
              " 'infekcja', '89.00', 2.5, '8%', 'Szpital', 'aktywny', 'OP-1', 'prywatne', 'ZM1', '4 Porada', 2,"
              " '06 - Małopolski', 1, '2.16.840.1', 'SK/1', NULL, 'v1', 0)"),
          {opis});
        // Relies on the new row receiving the highest id, which holds as long as nobody inserts a
        // visit with an id of their own.
        const int id = W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
        // The text goes into the statement as it is, so string values bring their own SQL quotes.
        // With "ZMStatus = 1" and id 3 it runs "update wizyty set ZMStatus = 1 where IDWIZYTY =
        // 3". It must not contain markers such as %2, because the second arg() would fill them.
        if (!zmiany.isEmpty())
            E(QStringLiteral("update wizyty set %1 where IDWIZYTY = %2").arg(zmiany).arg(id));
        return id;
    }

    /// The visit row as the sqlcipher tool prints it, every value quoted.
    QString Wiersz(int id)
    {
        // quote() prints a NULL as the word NULL and text in apostrophes. A NULL column therefore
        // cannot turn the whole concatenation into NULL, and the number 2 stays distinct from the
        // text '2'.
        QByteArrayList wartosci;
        for (const QByteArray& k : QByteArray(kKolumny).split(','))
            wartosci << "quote(" + k.trimmed() + ")";
        const QByteArray sql = "select " + wartosci.join(" || '|' || ") + " from wizyty where IDWIZYTY = "
                               + QByteArray::number(id) + ";\n";
        // The tool opens the database file by itself, so the result is what was really committed
        // and not what the program's datasets hold in memory.
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(Plik(), Klucz(), sql);
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        return QString::fromUtf8(w.wyjscie).trimmed();
    }

    /// Opens the visit for editing as the office window does.
    void Edytuj(int id, bool tylkoDoOdczytu = false)
    {
        // Earlier saves in the same test may have changed the card. Putting it back to the values
        // handed to UstawDanePacjenta below makes the window and the database start out equal, so
        // a later change flag comes from the test's own edits.
        E(QStringLiteral("update kartoteka set notatki = 'alergia na pyłki', kredyt = 30 where IDKARTY = 1"));
        // The cursors, the public fields and the patient's data are all in place before Przygotuj,
        // the call that fills the controls. StanowiskoRejestracji and TylkoDoOdczytu are set on
        // every opening because the window object is reused.
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = tylkoDoOdczytu;
        okno->StanowiskoRejestracji = false;
        okno->UstawDanePacjenta(QStringLiteral("alergia na pyłki"), 30);
        // The second argument is false for a stored visit. The kind passed is 0 and does not
        // decide the form: the tests expect RodzajFormularza from 1 to 4 according to the
        // FORM_TYPE in the row's own text.
        okno->Przygotuj(0, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
    }

    /// Starts a new visit of patient 1 at station `stanowisko`.
    void Nowa(int rodzaj, const QString& nazwa = QStringLiteral("Porada"), int stanowisko = 1,
              const QString& jednostka = QString())
    {
        E(QStringLiteral("update kartoteka set notatki = 'alergia na pyłki', kredyt = 30 where IDKARTY = 1"));
        // -1 stands for no stored visit, the same value IdWizyty keeps until the first successful
        // save.
        UstawKursory(-1);
        okno->IdStanowiska = stanowisko;
        // The reservation number is written with the visit; the double save test finds this 7 in
        // idrejestracji.
        okno->IdRezerwacji = 7;
        okno->TylkoDoOdczytu = false;
        okno->StanowiskoRejestracji = false;
        okno->UstawDanePacjenta(QStringLiteral("alergia na pyłki"), 30);
        // The tests read these values back: 150 appears as the price and the 3 is stored as 3.0
        // points. With `jednostka` left empty the unit comes from the patient's card.
        okno->Przygotuj(rodzaj, true, nazwa, QStringLiteral("opis z szablonu"), 150, 50, QString(), QString(), 3,
                        QStringLiteral("zw"), jednostka);
    }

};

// Builds a form text from name and value pairs in exactly the order given. The order matters,
// since the byte for byte test passes only if the window writes the fields back in the same
// sequence. Names are plain ASCII, while values are read as UTF-8 for their Polish letters.
QString Formularz(std::initializer_list<std::pair<const char*, const char*>> pozycje)
{
    mir::RaportForm f;
    for (auto [n, w] : pozycje)
        mir::DodajPoleRaportu(f, QString::fromLatin1(n), QString::fromUtf8(w));
    return mir::ZamienRaportNaTekst(f);
}

// Opening a visit and saving it untouched must not alter a single column, whichever of the four
// forms its text belongs to. That covers fields the window does not show, NULLs, line breaks and
// the fraction of the points.
TEST_F(OknoDanychWizyty, ZapisBezZmianZostawiaWierszBajtWBajt)
{
    // `zmiany` adjusts the inserted row and `numer` is the text expected in the examination number
    // field. A NULL number shows as empty and a 0 as "0", and each has to return to the database
    // as it was.
    const struct {
        const char* opis;
        QString tekst;
        int rodzaj;
        QString zmiany;
        QString numer;
    } przypadki[] = {
        {"opis zwykły", QStringLiteral("Ból głowy\r\nod tygodnia."), 1, QString(), QStringLiteral("1234")},
        // The form texts as the pages write them: every list always, then the items no control shows.
        {"ginekologiczny z polem, którego strona nie ma",
         Formularz({{"GIN_WYWIAD_OM", "2026-02-01"}, {"GIN_BADANIE_TA", "czysta"}, {"GIN_BADANIE_WY", "skąpa"},
                    {"GIN_BADANIE_MA", "prawidłowa\r\nbez zmian"}, {"GIN_BADANIE_OP", "niebadalne"},
                    {"GIN_USG_RB", "12 tydzień"}, {"GIN_DAWNE_POLE", "z innej wersji"}, {"FORM_TYPE", "FORM_GIN"}}),
         2, QStringLiteral("numer_badania = NULL"), QString()},
        {"kosmetyczny",
         Formularz({{"KOS_ROZ_RC", "tłusta"}, {"KOS_ROZ_WR", ""}, {"KOS_ROZ_KC", ""}, {"KOS_ROZ_PS", ""},
                    {"KOS_ROZ_NS", "dobre"}, {"KOS_ROZ_NM", ""}, {"KOS_ROZ_KT", ""}, {"KOS_ROZ_ZM", ""},
                    {"KOS_ROZ_IN", ""}, {"KOSM_DZ", "krem\r\nmaseczka"}, {"KOS_ZAB_TWARZ_L", "Odżywczy|Czyszczenie"},
                    {"KOS_ZAB_TWARZ_O", ""}, {"KOS_ZAB_TWARZ_M", ""}, {"KOS_ZAB_CIALO", ""}, {"KOS_ZAB_KWASY", "TCA"},
                    {"KOS_ZAB_KWASY_D", ""}, {"KOS_ZAB_INNE", ""}, {"KOS_WYW_OS", "dobry"}, {"KOS_PIE_ZT", ""},
                    {"KOS_PIE_PI", ""}, {"FORM_TYPE", "FORM_KOSM"}}),
         3, QStringLiteral("numer_badania = 0"), QStringLiteral("0")},
        {"badanie/porada", Formularz({{"MemoOpisBadPod", "kaszel"}, {"MemoOpisCis", "120/80"},
                                      {"MemoOpisBadZalec", "leżeć\r\npić dużo"}, {"FORM_TYPE", "FORM_OPIS2"}}),
         4, QStringLiteral("ZMRefID = 'REF-9', ZMStatus = 1, wynik_badania = NULL"), QStringLiteral("1234")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const int id = Wizyta(p.tekst, p.zmiany);
        const QString przed = Wiersz(id);
        // Wiersz gives an empty string if no row is found, and two empty strings would compare
        // equal later. Checking the beginning first proves that a real row was read.
        ASSERT_TRUE(przed.startsWith(QString::number(id) + QStringLiteral("|1|'2026-03-10 00:00:00'|"))) << przed.toStdString();
        Edytuj(id);
        EXPECT_EQ(okno->RodzajFormularza, p.rodzaj);
        // Kind 1 sits on tab 0, while kinds 2, 3 and 4 sit on the tab with their own number.
        EXPECT_EQ(okno->AdvOfficePagerDane->currentIndex(), p.rodzaj == 1 ? 0 : p.rodzaj);
        EXPECT_EQ(okno->AdvEditBadanieNumer->text(), p.numer);
        EXPECT_EQ(okno->DateTimePicker1->date(), QDate(2026, 3, 10));
        // The stored 2.5 is held as the whole number 2. The row comparison below still expects
        // 2.5, so a save must not write this value back when nothing changed.
        EXPECT_EQ(okno->PunktyWizyty, 2);
        // The disabled button does not block ZapiszDane: called directly with nothing changed, it
        // still returns true and sets Zapisano.
        EXPECT_FALSE(okno->ButtonZapisz->isEnabled());
        EXPECT_TRUE(okno->ZapiszDane());
        EXPECT_TRUE(okno->Zapisano);
        EXPECT_EQ(okno->IdWizyty, id);
        EXPECT_EQ(Wiersz(id), przed);
        EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
    }
    // One row for each case: the saves updated the existing visits and inserted none.
    EXPECT_EQ(W(QStringLiteral("select count(*) from wizyty")).toInt(), 4);
}

// The window edits the day only: a visit stored with its hour keeps the hour through a save, unchanged or
// moved to another day.
TEST_F(OknoDanychWizyty, GodzinaWizytyZostajePoZapisie)
{
    // The other tests store midnight, which could not show a lost hour, so this row gets 10:30:15.
    const int id = Wizyta(QStringLiteral("opis"), QStringLiteral("DATAWIZYTY = '2026-03-10 10:30:15'"));
    const QString przed = Wiersz(id);
    Edytuj(id);
    EXPECT_TRUE(okno->ZapiszDane());
    EXPECT_EQ(Wiersz(id), przed);
    // Only the day moves, from 10 to 11 March. The date control supplies the new day and the
    // stored value the time, giving 2026-03-11 10:30:15.
    okno->DateTimePicker1->setDate(QDate(2026, 3, 11));
    EXPECT_TRUE(okno->ZapiszDane());
    EXPECT_EQ(W(QStringLiteral("select datawizyty from wizyty where idwizyty = %1").arg(id)),
              QStringLiteral("2026-03-11 10:30:15"));
}

// Dates near the start of the day count are treated as no date. Day 0 is 1899-12-30, so 1900-01-09
// is day 10 and still opens as today, while 1900-01-10 is day 11 and is shown as stored.
TEST_F(OknoDanychWizyty, PustaLubZerowaDataToDzisiaj)
{
    const struct {
        QString data;
        QDate pokazana;
    } przypadki[] = {
        {QStringLiteral("NULL"), QDate::currentDate()},
        {QStringLiteral("'1899-12-30 00:00:00'"), QDate::currentDate()},
        {QStringLiteral("'1900-01-09 00:00:00'"), QDate::currentDate()},  // day 10
        {QStringLiteral("'1900-01-10 00:00:00'"), QDate(1900, 1, 10)},
    };
    for (const auto& p : przypadki) {
        // The quotes are part of each value in the table, which lets NULL be passed as a keyword
        // and not as text.
        const int id = Wizyta(QStringLiteral("opis"), QStringLiteral("DATAWIZYTY = ") + p.data);
        Edytuj(id);
        EXPECT_EQ(okno->DateTimePicker1->date(), p.pokazana) << p.data.toStdString();
    }
}

// Checks where each default comes from. The event type is the station's own or else "4 Porada";
// the unit is the caller's or else the card's. An empty name becomes the first entry of
// RodzajeWizyt.Menu, unless names may come only from the dictionary.
TEST_F(OknoDanychWizyty, DomyslneNowejWizyty)
{
    const struct {
        const char* opis;
        int rodzaj;
        QString nazwa;
        bool nazwaZeSlownika;
        int stanowisko;
        QString jednostka;
        QString oczekiwanaNazwa;
        QString typ;
        QString oczekiwanaJednostka;
    } przypadki[] = {
        {"typ zdarzenia stanowiska", 1, QStringLiteral("Kontrola"), false, 1, QString(), QStringLiteral("Kontrola"),
         QStringLiteral("9 Badanie"), QStringLiteral("Poradnia Bis")},
        {"stanowisko bez ustawień", 1, QStringLiteral("Kontrola"), false, 2, QStringLiteral("Szpital Miejski"),
         QStringLiteral("Kontrola"), QStringLiteral("4 Porada"), QStringLiteral("Szpital Miejski")},
        {"pusta nazwa: pierwszy rodzaj wizyty", 1, QString(), false, 1, QString(), QStringLiteral("Porada lekarska"),
         QStringLiteral("9 Badanie"), QStringLiteral("Poradnia Bis")},
        {"pusta nazwa, nazwa tylko ze słownika", 4, QString(), true, 1, QString(), QString(),
         QStringLiteral("9 Badanie"), QStringLiteral("Poradnia Bis")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Set before Nowa because the opening applies it: with true, an empty name stays empty and
        // the name field becomes read-only.
        WartosciUruchomienia.NazwaWizytyTylkoZeSlownika = p.nazwaZeSlownika;
        Nowa(p.rodzaj, p.nazwa, p.stanowisko, p.jednostka);
        EXPECT_TRUE(okno->NowaWizyta);
        EXPECT_EQ(okno->IdWizyty, -1);
        EXPECT_EQ(okno->RodzajFormularza, p.rodzaj);
        EXPECT_EQ(okno->AdvEditNazwa->text(), p.oczekiwanaNazwa);
        EXPECT_EQ(okno->AdvEditNazwa->isReadOnly(), p.nazwaZeSlownika);
        EXPECT_EQ(okno->ZMTypZdarzenia->currentText(), p.typ);
        EXPECT_EQ(okno->AdvEditJK->text(), p.oczekiwanaJednostka);
        EXPECT_EQ(okno->ZMPlatnik->currentText(), QStringLiteral("Pacjent"));
        EXPECT_EQ(okno->ZMSkierowanie->currentText(), QStringLiteral("Nie"));
        EXPECT_EQ(okno->AdvEditKoszt->text(), QStringLiteral("150"));
        EXPECT_EQ(okno->DateTimePicker1->date(), QDate::currentDate());
        // The station the visit is made at, from the first opening.
        EXPECT_FALSE(ListaWszystkichStanowisk.Nazwa(p.stanowisko, false).isEmpty());
        EXPECT_EQ(okno->windowTitle(),
                  QStringLiteral("Dane wizyty - stanowisko: ") + ListaWszystkichStanowisk.Nazwa(p.stanowisko, false));
        // The check above takes its expected name from the station list itself. Comparing with a
        // literal for station 1 also proves that the list returns the right name.
        if (p.stanowisko == 1)
            EXPECT_EQ(okno->windowTitle(), QStringLiteral("Dane wizyty - stanowisko: Gabinet 1"));
    }
    // Every showing first clears the e-mail window's attachment password.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSendEmail::")).size(), 4);
    // value(0) gives an empty string when no call was recorded, so a missing call fails this
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSendEmail::")).value(0),
              QStringLiteral("TFormSendEmail::UstawKodZalacznikow(0,,false)"));

    // A new gynaecological visit starts with the standard uterus finding and the other findings empty.
    okno->GIN_BADANIE_WY->setEditText(QStringLiteral("z poprzedniej"));
    // The list was given a foreign text just before, on the same window. This opening has to
    // replace it, so a finding typed for one patient does not pass to the next visit.
    Nowa(2);
    // The form sits in its scroll box.
    EXPECT_TRUE(okno->AdvOfficePagerDane->currentWidget()->isAncestorOf(okno->AdvOfficePageGinekolog));
    EXPECT_EQ(okno->GIN_BADANIE_MA->toPlainText(), QStringLiteral("Macica prawidłowej wielkości i ruchomości."));
    // The findings' lists start at their first, normal finding.
    EXPECT_EQ(okno->GIN_BADANIE_WY->currentText(), QStringLiteral("typowa"));
    // Tab 0 belongs to the kind 1 form, so it is hidden while the gynaecological form is open.
    EXPECT_FALSE(okno->AdvOfficePagerDane->isTabVisible(0));
}

TEST_F(OknoDanychWizyty, TytulyOkna)
{
    const int wlasna = Wizyta(QStringLiteral("opis"));
    // No station 99 exists, so its name cannot be found and the title falls back to "Stanowisko
    // usunięte".
    const int usunietego = Wizyta(QStringLiteral("opis"), QStringLiteral("idstanowisko = 99"));
    Edytuj(wlasna);
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Dane wizyty - stanowisko: Gabinet 1"));
    // Edytuj sets the window's station to 1 while the row says 99. The read-only title names the
    // station from the row.
    Edytuj(usunietego, true);
    EXPECT_EQ(okno->windowTitle(),
              QStringLiteral("Dane wizyty [Tylko do odczytu] wizyta ze stanowiska: Stanowisko usunięte"));
}

// The checks run in a fixed order and stop at the first failure: name, event type, provider's OID,
// referral number. Each failure shows one message, puts the focus on the field to be filled and
// writes nothing.
TEST_F(OknoDanychWizyty, KomunikatySprawdzenia)
{
    // Each row satisfies the checks before the one it is meant to fail. The first also lacks the
    // type and the OID, yet only the name is reported. In the last one the OID is a single space,
    // which counts as given, so the check moves on to the number.
    const struct {
        const char* nazwa;
        const char* typ;
        int skierowanie;
        const char* oid;
        const char* numer;
        const char* komunikat;
        const char* fokus;
    } przypadki[] = {
        {"", "", 1, "", "", "Wypełnij pole [Nazwa wizyty]", "AdvEditNazwa"},
        {"Porada", "", 0, "", "", "Typ Zdarzenia Medycznego musi być podany!", "ZMTypZdarzenia"},
        {"Porada", "4 Porada", 1, "", "",
         "Jeżeli wybrano skierowanie lub zlecenie elektroniczne/papierowe, to należy podać OID Usługodawcy!",
         "ZMSkierowanieOID"},
        {"Porada", "4 Porada", 2, " ", "",
         "Jeżeli wybrano skierowanie lub zlecenie elektroniczne/papierowe, to należy podać numer skierowania/zlecenia!",
         "ZMSkierowanieNumer"},
    };
    Nowa(1);
    // The window is shown because the test looks at keyboard focus as well as at the messages.
    okno->show();
    for (const auto& p : przypadki) {
        komunikaty.pokazane.clear();
        okno->AdvEditNazwa->setText(QString::fromUtf8(p.nazwa));
        okno->ZMTypZdarzenia->setEditText(QString::fromUtf8(p.typ));
        okno->ZMSkierowanie->setCurrentIndex(p.skierowanie);
        // The OID and the number are set only after this handler has run, so the values being
        // checked are those of the table row.
        okno->ZMSkierowanieChange(okno->ZMSkierowanie);  // as the user's choice does
        okno->ZMSkierowanieOID->setText(QString::fromUtf8(p.oid));
        okno->ZMSkierowanieNumer->setText(QString::fromUtf8(p.numer));
        EXPECT_FALSE(okno->ZapiszDane()) << p.komunikat;
        EXPECT_EQ(komunikaty.pokazane, QStringList{QString::fromUtf8(p.komunikat)});
        // An unnamed inner widget may hold the focus, so the search climbs to the nearest named
        // parent. If nothing has the focus, the name compared is empty and the check fails without
        // a null access.
        QWidget* fokus = okno->focusWidget();
        while (fokus && fokus->objectName().isEmpty())
            fokus = fokus->parentWidget();  // the edit inside an editable combo box
        EXPECT_EQ(fokus ? fokus->objectName() : QString(), QString::fromLatin1(p.fokus));
    }
    okno->hide();
    EXPECT_FALSE(okno->Zapisano);
    EXPECT_EQ(W(QStringLiteral("select count(*) from wizyty")).toInt(), 0);
}

// Covers how a save changes ZMStatus and the event type. On a visit with status 1 a different
// payer raises the status to 2, but a different description leaves it at 1. With status 0 even a
// new event type leaves 0.
TEST_F(OknoDanychWizyty, StatusZgloszeniaZapisany)
{
    // `edycja` changes the opened window before the save, and `status` and `typ` are what the
    // database must then hold. Switching a reported visit to "nie dotyczy" is refused with a
    // message and the old type is kept. If that value was already stored, nothing is refused and
    // no message appears.
    const struct {
        const char* opis;
        const char* zmianyWiersza;
        std::function<void(TFormDaneWizyty&)> edycja;
        int status;
        QString typ;
        QStringList komunikaty;
    } przypadki[] = {
        {"zgłoszona, inny płatnik", "ZMRefID = 'R', ZMStatus = 1", [](TFormDaneWizyty& o) { o.ZMPlatnik->setCurrentIndex(1); },
         2, QStringLiteral("4 Porada"), {}},
        {"zgłoszona, inny opis", "ZMRefID = 'R', ZMStatus = 1",
         [](TFormDaneWizyty& o) { o.MemoOpisWizyty->setPlainText(QStringLiteral("nowy")); }, 1, QStringLiteral("4 Porada"), {}},
        {"niezgłoszona, inny typ", "ZMStatus = 0",
         [](TFormDaneWizyty& o) { o.ZMTypZdarzenia->setEditText(QStringLiteral("9 Badanie")); }, 0,
         QStringLiteral("9 Badanie"), {}},
        {"zgłoszona, typ na nie dotyczy", "ZMRefID = 'R', ZMStatus = 1",
         [](TFormDaneWizyty& o) { o.ZMTypZdarzenia->setEditText(QStringLiteral("nie dotyczy")); }, 1,
         QStringLiteral("4 Porada"), {QStringLiteral("Nie można zmienić typu Zdarzenia Medycznego na [nie dotyczy]")}},
        {"zgłoszona, nie dotyczy już zapisane", "ZMRefID = 'R', ZMStatus = 1, ZMTypZdarzenia = 'nie dotyczy'",
         [](TFormDaneWizyty&) {}, 1, QStringLiteral("nie dotyczy"), {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        komunikaty.pokazane.clear();
        const int id = Wizyta(QStringLiteral("opis"), QString::fromLatin1(p.zmianyWiersza));
        Edytuj(id);
        p.edycja(*okno);
        // The save succeeds in every case, the refused type included: only the type is put back,
        // and the rest of the visit is still written.
        EXPECT_TRUE(okno->ZapiszDane());
        EXPECT_EQ(W(QStringLiteral("select ZMStatus from wizyty where IDWIZYTY = ?"), {id}).toInt(), p.status);
        EXPECT_EQ(W(QStringLiteral("select ZMTypZdarzenia from wizyty where IDWIZYTY = ?"), {id}).toString(), p.typ);
        // The control must agree with the database too, so after a refusal it shows the old type
        // again.
        EXPECT_EQ(okno->ZMTypZdarzenia->currentText(), p.typ);
        EXPECT_EQ(komunikaty.pokazane, p.komunikaty);
    }
}

// The first save inserts the visit and takes over its id; from then on the same window updates
// that row. Without that switch a second press of Save would create a duplicate visit.
TEST_F(OknoDanychWizyty, NowaWizytaZapisanaDwaRazyJestWstawianaRaz)
{
    Nowa(1);
    // Both fields are emptied so that the row can show how empty input is stored: as NULL, not as
    // 0 or an empty text.
    okno->AdvEditBadanieNumer->clear();
    okno->AdvEditBadanieWynik->clear();
    EXPECT_TRUE(okno->ZapiszDane());
    const int id = okno->IdWizyty;
    EXPECT_GT(id, 0);
    EXPECT_FALSE(okno->NowaWizyta);
    EXPECT_TRUE(okno->Zapisano);
    okno->AdvEditNazwa->setText(QStringLiteral("Porada druga"));
    EXPECT_TRUE(okno->ZapiszDane());
    EXPECT_EQ(okno->IdWizyty, id);
    EXPECT_EQ(W(QStringLiteral("select count(*) from wizyty")).toInt(), 1);
    // Joining with || gives NULL as soon as one part is NULL, so the two empty columns are read
    // through typeof(), which returns the word "null". The second name next to an unchanged id
    // shows that the later save reached the same row.
    EXPECT_EQ(W(QStringLiteral("select IDKARTYWIZYTY || '|' || idstanowisko || '|' || idrejestracji || '|' || ZMStatus"
                               " || '|' || NazwaWizyty || '|' || KOSZT || '|' || LiczbaPunktow || '|' ||"
                               " typeof(numer_badania) || '|' || typeof(wynik_badania) from wizyty"))
                  .toString(),
              QStringLiteral("1|1|7|0|Porada druga|150|3.0|null|null"));
    // The patient has no loyalty card: said once, at the first save that found the points.
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Brak karty dla wybranego pacjenta!")});
}

// When the database layer rejects the row, the window must stay on an unsaved new visit, so that
// the operator can correct the field and save again.
TEST_F(OknoDanychWizyty, NieudanyZapisNieWstawiaWizyty)
{
    Nowa(1);
    okno->AdvEditNazwa->setText(QString(201, QLatin1Char('x')));  // NazwaWizyty holds 200 characters
    EXPECT_FALSE(okno->ZapiszDane());
    // A fatal check, because the next lines read element 0 of the list.
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane[0].startsWith(
        QStringLiteral("Wystąpił błąd w zapisie danych.\nSprawdź poprawności danych na formularzu i ponownie wykonaj "
                       "funkcję.\r\n\r\nBłąd:\r\n")));
    EXPECT_GT(komunikaty.pokazane[0].size(), 100);
    EXPECT_EQ(okno->IdWizyty, -1);
    EXPECT_TRUE(okno->NowaWizyta);
    EXPECT_FALSE(okno->Zapisano);
    // The rejected row was given up and the dataset is out of insert mode. With IdWizyty still -1
    // and NowaWizyta still true, the next save starts a fresh insert.
    EXPECT_EQ(dm.ADOQueryWizyty.State(), mir::TDataSetState::Browse);
    EXPECT_EQ(W(QStringLiteral("select count(*) from wizyty")).toInt(), 0);

    // Mended, the same visit is inserted once.
    okno->AdvEditNazwa->setText(QStringLiteral("Porada"));
    EXPECT_TRUE(okno->ZapiszDane());
    EXPECT_EQ(W(QStringLiteral("select count(*) from wizyty")).toInt(), 1);
}

// The patient's notes come in two shapes: plain text, or five named sections. Plain text is turned
// into sections only when something in them is edited, so merely opening and saving a visit does
// not rewrite the card.
TEST_F(OknoDanychWizyty, OpisPacjentaZapisanyJakoSekcje)
{
    const int id = Wizyta(QStringLiteral("opis"));
    Edytuj(id);
    EXPECT_EQ(okno->MemoOpisPacjenta->toPlainText(), QStringLiteral("alergia na pyłki"));
    EXPECT_EQ(okno->AdvEditKredyt->text(), QStringLiteral("30"));
    // Notes stored as plain text and not edited stay as they are.
    EXPECT_TRUE(okno->ZapiszDane());
    EXPECT_FALSE(okno->ZmienionoDanePacjenta);
    EXPECT_EQ(W(QStringLiteral("select notatki from kartoteka where IDKARTY = 1")).toString(),
              QStringLiteral("alergia na pyłki"));

    // A section edited: the notes become the five sections, the plain text kept as the description.
    okno->AdvEditPacLekiUczul->setPlainText(QStringLiteral("penicylina"));
    EXPECT_TRUE(okno->ZapiszDane());
    EXPECT_TRUE(okno->ZmienionoDanePacjenta);
    // After the FORM_TYPE entry each section is its name, its text and a "#@#" line, all ended by
    // CRLF. Empty sections are written as well, with an empty line for the text.
    const QString sekcje = QStringLiteral("FORM_TYPE\r\nFORM_OPIS\r\n#@#\r\nOPIS\r\nalergia na pyłki\r\n#@#\r\n"
                                          "UWAGI\r\n\r\n#@#\r\nCHOROBY\r\n\r\n#@#\r\nROZ\r\n\r\n#@#\r\n"
                                          "LEKI\r\npenicylina\r\n#@#\r\n");
    // The text handed back to the caller and the text stored on the card must be identical, since
    // the caller may pass it in again at the next opening.
    EXPECT_EQ(okno->PodajOpisPacjenta(), sekcje);
    EXPECT_EQ(W(QStringLiteral("select notatki from kartoteka where IDKARTY = 1")).toString(), sekcje);
    EXPECT_EQ(okno->PodajKredyt(), 30);

    // Handed back as sections, the same text loads into the five controls and saves unchanged.
    okno->UstawDanePacjenta(okno->PodajOpisPacjenta(), 30);
    // Reopens the window without Edytuj, which would reset the card to plain text and so undo the
    // sections just saved.
    okno->Przygotuj(0, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
    EXPECT_TRUE(okno->ZapiszDane());
    EXPECT_FALSE(okno->ZmienionoDanePacjenta);
    // The credit alone is enough to mark the patient's data as changed, even with all sections
    // untouched.
    okno->AdvEditKredyt->setText(QStringLiteral("45"));
    EXPECT_TRUE(okno->ZapiszDane());
    EXPECT_TRUE(okno->ZmienionoDanePacjenta);
    EXPECT_EQ(okno->PodajKredyt(), 45);
    EXPECT_EQ(W(QStringLiteral("select kredyt from kartoteka where IDKARTY = 1")).toInt(), 45);
}

TEST_F(OknoDanychWizyty, ZapisOdmowiony)
{
    // A registration station may not save; a visit the e-health platform deletes is left as it is, silently.
    const int id = Wizyta(QStringLiteral("opis"));
    Edytuj(id);
    // Set after Edytuj, which puts this field back to false on every opening.
    okno->StanowiskoRejestracji = true;
    EXPECT_FALSE(okno->ZapiszDane());
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Operator nie może modyfikować danych wizyty!")});
    EXPECT_FALSE(okno->Zapisano);

    for (int status : {3, 10}) {
        komunikaty.pokazane.clear();
        const int usuwana = Wizyta(QStringLiteral("opis"), QStringLiteral("ZMStatus = %1").arg(status));
        const QString przed = Wiersz(usuwana);
        Edytuj(usuwana, true);
        // Setting the text from code works in a read-only control too, so the window really holds
        // a different description when the save is called.
        okno->MemoOpisWizyty->setPlainText(QStringLiteral("zmiana"));
        // Nothing is written, and the callers go on as after a save (to print what is stored).
        EXPECT_TRUE(okno->ZapiszDane());
        EXPECT_TRUE(komunikaty.pokazane.isEmpty());
        EXPECT_EQ(Wiersz(usuwana), przed);
        EXPECT_FALSE(okno->Zapisano);
    }
}

TEST_F(OknoDanychWizyty, NumerBadaniaMaNajwyzejDziewiecCyfr)
{
    Nowa(1);
    // Key presses pass through the field's own input rules, which text set from code may bypass.
    // The letter is dropped and digits are taken until there are nine: "12a34567890123" leaves
    // "123456789", and the final 0123 is refused.
    QTest::keyClicks(okno->AdvEditBadanieNumer, QStringLiteral("12a34567890123"));
    EXPECT_EQ(okno->AdvEditBadanieNumer->text(), QStringLiteral("123456789"));
    EXPECT_TRUE(okno->ZapiszDane());
    // Nine digits always fit a 32-bit integer, whose largest value is 2147483647.
    EXPECT_EQ(W(QStringLiteral("select numer_badania from wizyty")).toLongLong(), 123456789);
}

TEST_F(OknoDanychWizyty, TylkoDoOdczytu)
{
    const int id = Wizyta(QStringLiteral("opis"));
    // Read-only comes first and editing second on the same window, so the second pass proves that
    // everything locked by the first is unlocked again.
    for (bool ro : {true, false}) {
        SCOPED_TRACE(ro ? "tylko do odczytu" : "edycja");
        Edytuj(id, ro);
        // Marks the visit as changed, the condition under which Save is enabled for an editable
        // visit. In the read-only pass the button has to stay disabled regardless.
        okno->UstawZmiany(true);
        // Text fields become read-only and are not disabled. Choice controls and panels, checked
        // further down, are disabled, and the buttons that insert content are hidden.
        for (const char* n : {"AdvEditKoszt", "MemoOpisWizyty", "MemoRecepta3", "AdvEditPacLekiUczul", "ZMSkierowanieOID",
                              "AdvEditBadanieNumer", "AdvEditNazwa", "AdvEditJK"}) {
            QWidget* w = okno->findChild<QWidget*>(QLatin1String(n));
            ASSERT_TRUE(w) << n;
            // Anything that is not a QLineEdit is taken for a QPlainTextEdit without a check, so
            // names added to this list must belong to one of these two types.
            const bool tylkoOdczyt = qobject_cast<QLineEdit*>(w) ? static_cast<QLineEdit*>(w)->isReadOnly()
                                                                 : static_cast<QPlainTextEdit*>(w)->isReadOnly();
            EXPECT_EQ(tylkoOdczyt, ro) << n;
        }
        // isHidden() tells whether the widget itself was hidden. isVisible() would not do here, as
        // it is false for every child while the window is not shown.
        for (const char* n : {"SpeedButton4", "SpeedButton2", "Button2", "SpeedButtonWstawSkladoweOpisu"})
            EXPECT_EQ(okno->findChild<QWidget*>(QLatin1String(n))->isHidden(), ro) << n;
        EXPECT_EQ(okno->ButtonWybierzJK->isHidden(), ro);
        for (const char* n : {"CheckBoxZabieg", "ZMPlatnik", "ZMTypZdarzenia", "ButtonStart", "AdvPanel3", "Panel4",
                              "AdvPanelUSG"})
            EXPECT_EQ(okno->findChild<QWidget*>(QLatin1String(n))->isEnabled(), !ro) << n;
        // Save follows the changes only while the visit may be edited.
        EXPECT_EQ(okno->ButtonZapisz->isEnabled(), !ro);
        // Rows must be chosen first, whatever the state.
        EXPECT_FALSE(okno->ButtonUsunZdjecie->isEnabled());
        EXPECT_TRUE(okno->ButtonOswiezDokZew->isEnabled());
    }
    // The referring unit locked by the program's setting, the visit itself editable.
    WartosciUruchomienia.EdycjaJednostkiKierujacej = false;
    // The setting takes effect at the next opening, so the visit is opened again. Only the unit
    // and its button are locked; the price stays editable.
    Edytuj(id);
    EXPECT_TRUE(okno->AdvEditJK->isReadOnly());
    EXPECT_TRUE(okno->ButtonWybierzJK->isHidden());
    EXPECT_FALSE(okno->AdvEditKoszt->isReadOnly());
}

// The flags describe a single showing. After a save in the first one, the second must start with
// them cleared and with the saved price read back.
TEST_F(OknoDanychWizyty, DwaPokazyPoKolei)
{
    const int id = Wizyta(QStringLiteral("opis"));
    Edytuj(id);
    okno->AdvEditKoszt->setText(QStringLiteral("200"));
    okno->UstawZmiany(true);
    EXPECT_TRUE(okno->ZapiszDane());
    // The patient's sections were not edited: nothing of them is written.
    EXPECT_TRUE(okno->Zapisano);
    EXPECT_FALSE(okno->ZmienionoDanePacjenta);
    Edytuj(id);
    EXPECT_FALSE(okno->Zapisano);
    EXPECT_FALSE(okno->ZmienionoDanePacjenta);
    EXPECT_FALSE(okno->Zmieniono);
    EXPECT_FALSE(okno->ButtonZapisz->isEnabled());
    EXPECT_EQ(okno->IdGrupyBadanLab, -1);
    // Edytuj fills the controls again from the database, so the 200 here proves that the first
    // save stored the price.
    EXPECT_EQ(okno->AdvEditKoszt->text(), QStringLiteral("200"));
    // The patient's visits in the query's order: id, date, station.
    ASSERT_EQ(okno->WizytyPacjenta.size(), 1);
    EXPECT_EQ(okno->WizytyPacjenta[0].Id, id);
    EXPECT_EQ(okno->WizytyPacjenta[0].Tekst, QStringLiteral("10-03-2026"));
    EXPECT_EQ(okno->WizytyPacjenta[0].Wartosc, 1);
}

}  // namespace

namespace {

// When a new visit is opened with a procedure or diagnosis code, Przygotuj saves the visit at
// once, because the added rows refer to its id. Without codes nothing is written until the user
// saves.
TEST_F(OknoDanychWizyty, KodySzablonuZapisujaNowaWizyteOdRazu)
{
    // `wiersze` is the number of visits expected afterwards, and the flags below are derived from
    // it. In `pozycje` a procedure has kind 0 and a diagnosis kind 1001. With both codes the
    // procedure is added first and there is still only one visit.
    const struct {
        const char* opis;
        const char* nazwa;
        bool nazwaZeSlownika;
        const char* kodProcedury;
        const char* kodRozpoznania;
        int wiersze;
        QStringList komunikaty;
        const char* pozycje;  // the rows added to procedury: code and kind
    } przypadki[] = {
        {"kod procedury", "Porada", false, "89.00", "", 1,
         {QStringLiteral("Dodano procedurę do listy procedur: 89.00")}, "89.00:0"},
        {"oba kody: wstawiona raz, potem zapisana; procedura pierwsza", "Porada", false, "89.00", "J06.9", 1,
         {QStringLiteral("Dodano procedurę do listy procedur: 89.00"),
          QStringLiteral("Dodano rozpoznanie do listy rozpoznań: J06.9")},
         "89.00:0,J06.9:1001"},
        {"bez kodów nic nie jest zapisywane", "Porada", false, "", "", 0, {}, ""},
        // The check fails: the message once, no row, and the window still opens on the new visit.
        {"pusta nazwa", "", true, "89.00", "J06.9", 0, {QStringLiteral("Wypełnij pole [Nazwa wizyty]")}, ""},
    };
    // Both dictionaries are global, so they are filled with just the two codes the table uses and
    // emptied again at the end.
    ListaICD9.Wyczysc();
    ListaICD9.Dodaj({QStringLiteral("89.00"), QStringLiteral("Porada"), QStringLiteral("T")});
    SlownikRozpoznan.Wyczysc();
    SL_Item j06;
    j06.kod = QStringLiteral("J06.9");
    j06.nazwa = QStringLiteral("Ostre zakażenie górnych dróg oddechowych");
    SlownikRozpoznan.Dodaj(j06);
    SlownikRozpoznan.PrzeladujSlownik = false;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The table's counts are for one opening, so the rows of the previous case are removed
        // first.
        E(QStringLiteral("delete from wizyty"));
        E(QStringLiteral("delete from procedury"));
        komunikaty.pokazane.clear();
        WartosciUruchomienia.NazwaWizytyTylkoZeSlownika = p.nazwaZeSlownika;
        UstawKursory(-1);
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->UstawDanePacjenta(QString(), 0);
        // Nowa cannot serve here, as it passes both codes empty. ZapiszDane is not called in this
        // test: a visit found afterwards was written by this call.
        okno->Przygotuj(1, true, QString::fromUtf8(p.nazwa), QString(), 80, 0, QString::fromLatin1(p.kodRozpoznania),
                        QString::fromLatin1(p.kodProcedury), 0, QString(), QString());
        EXPECT_EQ(W(QStringLiteral("select count(*) from wizyty")).toInt(), p.wiersze);
        EXPECT_EQ(okno->Zapisano, p.wiersze == 1);
        EXPECT_EQ(okno->NowaWizyta, p.wiersze == 0);
        EXPECT_EQ(okno->IdWizyty == -1, p.wiersze == 0);
        // The visit was saved during the opening, so the window starts with no pending changes.
        EXPECT_FALSE(okno->Zmieniono);
        EXPECT_EQ(komunikaty.pokazane, p.komunikaty);
        if (p.wiersze)
            EXPECT_EQ(W(QStringLiteral("select kod_procedury || '|' || KOSZT from wizyty")).toString(),
                      QString::fromLatin1(p.kodProcedury) + QStringLiteral("|80"));
        // The subquery sorts the rows by id, so the text follows the order in which they were
        // added. With no visit, max() is NULL and no row matches; group_concat then returns NULL,
        // which reads as an empty string and equals the empty `pozycje`.
        EXPECT_EQ(W(QStringLiteral("select group_concat(kod_procedury || ':' || typ_proc) from (select * from procedury"
                                   " where ID_PROC_WIZYTA = (select max(IDWIZYTY) from wizyty) order by id_procedury)"))
                      .toString(),
                  QLatin1String(p.pozycje));
    }
    // Puts the shared state back, so tests that run later in the same process do not work with
    // this test's two entries.
    ListaICD9.Wyczysc();
    SlownikRozpoznan.Wyczysc();
    SlownikRozpoznan.PrzeladujSlownik = true;
}

// OznaczZmianeZM writes the status directly, without a save of the window. Only a visit with
// status 1 moves, to 2; statuses 0, 2 and 3 stay as they are.
TEST_F(OknoDanychWizyty, ZmianaWierszyZgloszonejWizyty)
{
    const struct {
        int status;
        int po;
    } przypadki[] = {{1, 2}, {0, 0}, {2, 2}, {3, 3}};
    for (const auto& p : przypadki) {
        const int id = Wizyta(QStringLiteral("opis"), QStringLiteral("ZMStatus = %1").arg(p.status));
        Edytuj(id);
        okno->OznaczZmianeZM();
        EXPECT_EQ(W(QStringLiteral("select ZMStatus from wizyty where IDWIZYTY = ?"), {id}).toInt(), p.po) << p.status;
        EXPECT_EQ(okno->StatusZMWizyty(false, false, p.po == 2, false), true) << p.status;
    }
}

}  // namespace

namespace {

// Texts for printed documents depend on the kind of visit. An ordinary visit gives its
// description, recommendations and own diagnoses; the advice form gives only the recommendations
// held inside its form text; the gynaecological form gives nothing.
TEST_F(OknoDanychWizyty, TekstyDoDokumentow)
{
    const int zwykla = Wizyta(QStringLiteral("Ból głowy"), QStringLiteral("rozpoznania_user = 'migrena'"));
    // The row's own ZALECENIA and rozpoznania_user columns are filled as well. The expected "dużo
    // pić" and empty diagnoses show that they are not used for this form.
    const int porada = Wizyta(Formularz({{"MemoOpisBadZalec", "dużo pić"}, {"FORM_TYPE", "FORM_OPIS2"}}));
    const int ginekologiczna = Wizyta(Formularz({{"GIN_BADANIE_MA", "prawidłowa"}, {"FORM_TYPE", "FORM_GIN"}}));
    const struct {
        int id;
        bool przenos;
        QString opis, opisSkierowania, zalecenia, rozpoznania;
    } przypadki[] = {
        {zwykla, true, QStringLiteral("Ból głowy"), QStringLiteral("Ból głowy"), QStringLiteral("Zalecenia\r\ndwie linie"),
         QStringLiteral("migrena")},
        {zwykla, false, QStringLiteral("Ból głowy"), QString(), QStringLiteral("Zalecenia\r\ndwie linie"),
         QStringLiteral("migrena")},
        {porada, true, QString(), QString(), QStringLiteral("dużo pić"), QString()},
        {ginekologiczna, true, QString(), QString(), QString(), QString()},
    };
    for (const auto& p : przypadki) {
        // The setting affects only the description asked for with true, the one for referrals. For
        // the ordinary visit, switching it off empties that text and leaves the plain description
        // unchanged.
        Ust.PrzenosDoSkierowanOpisBadania = p.przenos;
        Edytuj(p.id);
        EXPECT_EQ(okno->OpisDoDokumentu(false), p.opis) << p.id;
        EXPECT_EQ(okno->OpisDoDokumentu(true), p.opisSkierowania) << p.id;
        EXPECT_EQ(okno->ZaleceniaDoDokumentu(), p.zalecenia) << p.id;
        EXPECT_EQ(okno->RozpoznaniaWlasneDoDokumentu(), p.rozpoznania) << p.id;
    }

    // The visit's own diagnosis rows (no date), in the list's order.
    const QStringList wiersze[] = {{QString(), QStringLiteral(" J06.9 "), QStringLiteral("Ostre zakażenie ")},
                                   {QStringLiteral("01-02-2026"), QStringLiteral("I10"), QStringLiteral("Nadciśnienie")},
                                   {QString(), QString(), QStringLiteral("bez kodu")},
                                   {QString(), QStringLiteral("E11"), QStringLiteral("Cukrzyca")}};
    // The tree takes ownership of each item, so clear() below also deletes them.
    for (const QStringList& w : wiersze)
        okno->ListViewRozpoznania->addTopLevelItem(new QTreeWidgetItem(w));
    // Of the four rows, I10 is left out for its date and the third for its missing code. The rest
    // are trimmed, so " J06.9 " and "E11" give "J06.9, E11". With true as the first argument the
    // trimmed name follows each code.
    EXPECT_EQ(okno->KodyRozpoznan(false, QStringLiteral(", ")), QStringLiteral("J06.9, E11"));
    EXPECT_EQ(okno->KodyRozpoznan(true, QStringLiteral("\r\n")), QStringLiteral("J06.9 Ostre zakażenie\r\nE11 Cukrzyca"));
    okno->ListViewRozpoznania->clear();
    EXPECT_EQ(okno->KodyRozpoznan(true, QStringLiteral(", ")), QString());
}

}  // namespace
