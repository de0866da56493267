// The bill window over a fixture database: the buyer and the buyer's visits, the choice of a visit, F2 and F3,
// and the text handed to the invoicing program compared byte for byte. The program is a small script; the
// cases with real clipboard traffic (xclip reading what we serve) need an X server and are skipped elsewhere
// (ctest runs them again under xvfb-run).
#include "patients/BazaPacjentow.h"

#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "common/TenTestPod.h"
#include "data/slowniki/Slowniki.h"
#include "patients/ui/Wystawrachunekunit.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"

#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

using pacjenci_test::BazaPacjentow;

namespace {

// Writes a small shell script that stands in for the invoicing program and returns its path.
// Without the executable flag the file exists but cannot be started, which is the case the
// start-failure test needs.
QString Skrypt(const QTemporaryDir& d, const char* nazwa, const QByteArray& tresc, bool wykonywalny = true)
{
    const QString p = d.filePath(QLatin1String(nazwa));
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + tresc);
    // Closed before it is used, so that the buffered text is in the file when the script is run.
    f.close();
    // setPermissions replaces the whole set, so the owner's read and write rights are listed again
    // beside the optional execute right.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                     | (wykonywalny ? QFileDevice::ExeOwner : QFileDevice::Permissions()));
    return p;
}

// A file that cannot be opened reads as empty, so a script that did not get as far as writing it
// shows up as a failed comparison.
QByteArray Czytaj(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True under Qt's X11 platform plugin, where a separate program such as xclip can read the
// clipboard that this process serves.
bool JestX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The fixture prepares two buyers with visits and procedures, some of which must not be billed,
// and opens the bill window with a script as the invoicing program. A test sets the buyer with
// UstawNabywce(), picks a visit with WybierzWizyte() and clicks the issue button; the window
// builds TekstPrzekazania from the database and the global settings, puts it on the clipboard and
// starts the program. Tests therefore change the settings before the click.
class Rachunek : public BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(katalogProgramu.isValid());
        // The settings are global to the test process, so a copy is taken before they are changed
        // and TearDown puts it back.
        zapisaneUst = Ust;
        Ust.TypDokumentu = QStringLiteral("5");
        Ust.PKWiU = QStringLiteral("85.12");
        // With true, a visit that has procedures is billed by those alone; with false, the visit
        // itself follows them as a further item. A visit without procedures is billed as itself.
        Ust.gFakturaTylkoProcedury = true;
        // A program that ends at once with success, so a click on the issue button does not hold
        // up tests that look at the text alone.
        Ust.FakturaPlik = Skrypt(katalogProgramu, "faktura", "exit 0\n");
        anna = Pacjent({{QStringLiteral("IMIE"), QStringLiteral("Anna")},
                        {QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")},
                        {QStringLiteral("kodpocztowy"), QStringLiteral("30-001")},
                        {QStringLiteral("ADRES"), QStringLiteral("Kraków")},
                        {QStringLiteral("ulica"), QStringLiteral("Długa")},
                        {QStringLiteral("ulicanumer"), QStringLiteral("5a")},
                        {QStringLiteral("TELEFON"), QStringLiteral("601 234 567")},
                        {QStringLiteral("EMAIL"), QStringLiteral("anna@example.com")}});
        // No street and no house number: the street line of the bill must then be present but
        // empty.
        bezUlicy = Pacjent({{QStringLiteral("IMIE"), QStringLiteral("Jan")},
                            {QStringLiteral("NAZWISKO"), QStringLiteral("Wiejski")},
                            {QStringLiteral("kodpocztowy"), QStringLiteral("34-500")},
                            {QStringLiteral("ADRES"), QStringLiteral("Zakopane")}});
        porada = Wizyta(anna, "2026-03-01", "Porada", 150);
        // This visit has its own cost of 200 next to procedures of 120.50 and 80.00, so the
        // expected text shows which of them were billed.
        zabiegi = Wizyta(anna, "2026-05-10", "Zabiegi", 200);
        Procedura(anna, zabiegi, "Zabieg A", 120, 50);
        Procedura(anna, zabiegi, "Zabieg B", 80, 0);
        // Deleted after it was reported: kept for the platform, never billed.
        Procedura(anna, zabiegi, "Usunięta", 70, 0);
        E(QStringLiteral("update procedury set ZMStatus = 3, ZMRefID = 'R-1' where nazwa_proc = 'Usunięta'"));
        // A diagnosis row is no service.
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, nazwa_proc) values (?,?,1001,'J06')"),
          {anna, zabiegi});
        // Cost 0, which the window lists and bills as 1.
        kontrola = Wizyta(anna, "2026-04-02", "Kontrola", 0);
        wiejska = Wizyta(bezUlicy, "2026-02-02", "Porada", 100);
        // Visits deleted after they were reported: kept for the platform, never billed.
        for (int status : {3, 10})
            E(QStringLiteral("update wizyty set ZMStatus = ? where IDWIZYTY = ?"),
              {status, Wizyta(anna, "2026-05-20", "Usunięta", 300)});
        okno = std::make_unique<TFormWystawRachunek>();
        okno->Komunikaty = &komunikaty;
        // Records the request to open the settings page instead of opening it, in the same log as
        // the calls to the fake services.
        okno->PokazUstawieniaIntegracji = [this] { zastepcze.wywolania << QStringLiteral("TFormUstawienia::UstawWidok(15)"); };
    }
    void TearDown() override
    {
        // The window is destroyed while the settings and the database it uses are still in place.
        okno.reset();
        Okna::ZniszczWszystkie();
        Ust = zapisaneUst;
        BazaPacjentow::TearDown();
    }
    // Inserts a visit at midnight of the given day and returns its id, with which tests choose the
    // visit and compare the choice.
    int Wizyta(int pacjent, const char* data, const char* nazwa, int koszt)
    {
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, KOSZT) values (?,?,?,?)"),
          {pacjent, QString::fromLatin1(data) + QStringLiteral(" 00:00:00"), QString::fromUtf8(nazwa), koszt});
        return int(db().LastInsertId());
    }
    // The price is kept in two columns, whole zlotys and grosze, so 120 and 50 mean 120.50. The
    // type 0 marks a service, unlike the diagnosis row added in SetUp.
    void Procedura(int pacjent, int wizyta, const char* nazwa, int zl, int gr)
    {
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, nazwa_proc, cena_proc, cena_proc_gr)"
                         " values (?,?,0,?,?,?)"),
          {pacjent, wizyta, QString::fromUtf8(nazwa), zl, gr});
    }
    /// "date|name|amount" of every listed visit.
    QStringList Pozycje()
    {
        QStringList w;
        for (int i = 0; i < okno->ListView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = okno->ListView1->topLevelItem(i);
            w << it->text(0) + QLatin1Char('|') + it->text(1) + QLatin1Char('|') + it->text(2);
        }
        return w;
    }
    // Finds the visit by the id stored with the row's first column, so tests do not depend on the
    // order of the list. An id that is not listed leaves the current choice as it was.
    void WybierzWizyte(int id)
    {
        for (int i = 0; i < okno->ListView1->topLevelItemCount(); ++i)
            if (okno->ListView1->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id)
                okno->ListView1->setCurrentItem(okno->ListView1->topLevelItem(i));
    }

    // A folder of its own for every test, removed together with the scripts and their output when
    // the fixture is destroyed.
    QTemporaryDir katalogProgramu;
    Ustawienia zapisaneUst;
    FakeUslugi zastepcze;
    wspolne::ZapisKomunikatow komunikaty;
    std::unique_ptr<TFormWystawRachunek> okno;
    int anna = -1, bezUlicy = -1, porada = -1, zabiegi = -1, kontrola = -1, wiejska = -1;
};

TEST_F(Rachunek, NabywcaIJegoWizyty)
{
    okno->UstawNabywce(anna);
    EXPECT_EQ(okno->AdvEditNazwisko->text(), QStringLiteral("Anna Nowak"));
    // Put together from four columns: postal code and town, a comma, then street and house number.
    EXPECT_EQ(okno->AdvEditAdres->text(), QStringLiteral("30-001 Kraków, Długa 5a"));
    EXPECT_EQ(okno->AdvEditTelefon->text(), QStringLiteral("601 234 567"));
    EXPECT_EQ(okno->AdvEditEmail->text(), QStringLiteral("anna@example.com"));
    EXPECT_TRUE(okno->ButtonEdytujNowy->isEnabled());
    // Newest first; a visit of cost 0 is billed 1.
    EXPECT_EQ(Pozycje(), (QStringList{"10-05-2026|Zabiegi|200", "02-04-2026|Kontrola|1", "01-03-2026|Porada|150"}));
    // Loading a buyer chooses no visit, so nothing can be issued until the user picks one.
    EXPECT_FALSE(okno->Buttonwystaw->isEnabled());
    WybierzWizyte(kontrola);
    EXPECT_TRUE(okno->Buttonwystaw->isEnabled());
    EXPECT_EQ(okno->IdWybranejWizyty, kontrola);
    okno->ListView1->clearSelection();
    EXPECT_FALSE(okno->Buttonwystaw->isEnabled());
    // Clearing the selection also forgets the id, so a later click cannot bill a visit that is no
    // longer marked.
    EXPECT_EQ(okno->IdWybranejWizyty, -1);

    // No buyer: empty fields and list; a buyer whose row is gone leaves the fields empty too.
    okno->UstawNabywce(-1);
    EXPECT_TRUE(okno->AdvEditNazwisko->text().isEmpty());
    EXPECT_TRUE(okno->AdvEditAdres->text().isEmpty());
    // Anna's visits from before must be gone, otherwise they could be billed without a buyer.
    EXPECT_EQ(okno->ListView1->topLevelItemCount(), 0);
    EXPECT_FALSE(okno->ButtonEdytujNowy->isEnabled());
    okno->UstawNabywce(99999);
    EXPECT_TRUE(okno->AdvEditNazwisko->text().isEmpty());
    EXPECT_EQ(okno->ListView1->topLevelItemCount(), 0);
}

TEST_F(Rachunek, TekstPrzekazaniaBajtPoBajcie)
{
    // Jan Wiejski has a loyalty card of 120 points: his discount is level 1.
    const QStringList poziomy = PoziomyRabatu;
    // The levels are points thresholds: 120 points reach the 100 of level 1 but not the 250 of
    // level 2. The list is global, so the old one is put back at the end of the test.
    PoziomyRabatu = {"1=100", "2=250"};
    E(QStringLiteral("insert into Karty (ID_PAC_KAR, K_NUMER) values (?, 'K-7')"), {bezUlicy});
    E(QStringLiteral("insert into karty_trans (ID_KT_KARTY, ID_KT_PAC, KT_TYP, KT_PUNKTY, KT_DATA)"
                     " select ID_KARTY, ID_PAC_KAR, 1, 120, '2026-01-01 00:00:00' from Karty"));
    // The part that Anna's cases have in common. Each field is a name, its value and the name
    // again, separated by # and ended by CR LF. She has no loyalty card, hence the discount 0. The
    // street comes before the postal code and town, the reverse of the window's address field.
    const QString glowa = QStringLiteral(
        "TYP#5#TYP\r\nPKWIU#85.12#PKWIU\r\nNAB_NAZWA#Anna Nowak#NAB_NAZWA\r\nNAB_ADRES1#Długa 5a#NAB_ADRES1\r\n"
        "NAB_ADRES2#30-001 Kraków#NAB_ADRES2\r\nNAB_RABAT#0#NAB_RABAT\r\n");
    struct Przypadek {
        const char* nazwa;
        int* pacjent;
        int* wizyta;
        const char* typ;
        bool tylkoProcedury;
        QString oczekiwany;
    };
    // The procedure added last comes first, so "Zabieg B" precedes "Zabieg A", and the visit
    // follows them when it is billed too, which makes three items. Procedures carry a separate
    // grosze field, written without an underscore before its number, and visits do not. Neither
    // the deleted procedure nor the diagnosis appears in any case.
    const Przypadek przypadki[] = {
        {"bez procedur", &anna, &porada, "5", true,
         glowa + "USLUGA_NUM#1#USLUGA_NUM\r\nUSLUGA_1#Porada#USLUGA_1\r\nUSLUGA_CENA_1#150#USLUGA_CENA_1\r\n"},
        {"dwie procedury z wizytą", &anna, &zabiegi, "5", false,
         glowa
             + "USLUGA_NUM#3#USLUGA_NUM\r\nUSLUGA_1#Zabieg B#USLUGA_1\r\nUSLUGA_CENA_1#80#USLUGA_CENA_1\r\n"
               "USLUGA_CENA_GR1#0#USLUGA_CENA_GR1\r\nUSLUGA_2#Zabieg A#USLUGA_2\r\nUSLUGA_CENA_2#120#USLUGA_CENA_2\r\n"
               "USLUGA_CENA_GR2#50#USLUGA_CENA_GR2\r\nUSLUGA_3#Zabiegi#USLUGA_3\r\nUSLUGA_CENA_3#200#USLUGA_CENA_3\r\n"},
        {"tylko procedury", &anna, &zabiegi, "5", true,
         glowa
             + "USLUGA_NUM#2#USLUGA_NUM\r\nUSLUGA_1#Zabieg B#USLUGA_1\r\nUSLUGA_CENA_1#80#USLUGA_CENA_1\r\n"
               "USLUGA_CENA_GR1#0#USLUGA_CENA_GR1\r\nUSLUGA_2#Zabieg A#USLUGA_2\r\nUSLUGA_CENA_2#120#USLUGA_CENA_2\r\n"
               "USLUGA_CENA_GR2#50#USLUGA_CENA_GR2\r\n"},
        {"koszt zero", &anna, &kontrola, "5", true,
         glowa + "USLUGA_NUM#1#USLUGA_NUM\r\nUSLUGA_1#Kontrola#USLUGA_1\r\nUSLUGA_CENA_1#1#USLUGA_CENA_1\r\n"},
        {"faktura", &anna, &porada, "1", true,
         QString(glowa).replace(QStringLiteral("TYP#5#TYP"), QStringLiteral("TYP#1#TYP"))
             + "USLUGA_NUM#1#USLUGA_NUM\r\nUSLUGA_1#Porada#USLUGA_1\r\nUSLUGA_CENA_1#150#USLUGA_CENA_1\r\n"},
        {"bez ulicy", &bezUlicy, &wiejska, "5", true,
         QStringLiteral("TYP#5#TYP\r\nPKWIU#85.12#PKWIU\r\nNAB_NAZWA#Jan Wiejski#NAB_NAZWA\r\nNAB_ADRES1##NAB_ADRES1\r\n"
                        "NAB_ADRES2#34-500 Zakopane#NAB_ADRES2\r\nNAB_RABAT#1#NAB_RABAT\r\n"
                        "USLUGA_NUM#1#USLUGA_NUM\r\nUSLUGA_1#Porada#USLUGA_1\r\nUSLUGA_CENA_1#100#USLUGA_CENA_1\r\n")},
    };
    for (const Przypadek& p : przypadki) {
        // Both settings are changed before the click, because the text is built anew each time a
        // bill is issued.
        Ust.TypDokumentu = QString::fromLatin1(p.typ);
        Ust.gFakturaTylkoProcedury = p.tylkoProcedury;
        okno->UstawNabywce(*p.pacjent);
        WybierzWizyte(*p.wizyta);
        okno->Buttonwystaw->click();
        EXPECT_EQ(okno->TekstPrzekazania, p.oczekiwany) << p.nazwa;
        // Anna has an e-mail address and the window shows it, but it is not handed to the
        // invoicing program.
        EXPECT_FALSE(okno->TekstPrzekazania.contains(QStringLiteral("NAB_EMAIL"))) << p.nazwa;
    }
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('|').toStdString();
    PoziomyRabatu = poziomy;
}

TEST_F(Rachunek, BrakProgramuINieuruchamialny)
{
    // A foreign text on the clipboard, to see afterwards whether the window touched it.
    QGuiApplication::clipboard()->setText(QStringLiteral("cudzy tekst"));
    okno->UstawNabywce(anna);
    WybierzWizyte(porada);
    // The folder does not exist either, so the window finds no program and must stop before
    // copying anything.
    Ust.FakturaPlik = katalogProgramu.filePath(QStringLiteral("brak/Faktura.exe"));
    okno->Buttonwystaw->click();
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Aby wystawiać rachunki lub faktury należy zainstalować program 'Brenvo'.\n\n"
                                         "Więcej na karcie 'Brenvo' w ustawieniach programu.")});
    EXPECT_EQ(zastepcze.wywolania, QStringList{QStringLiteral("TFormUstawienia::UstawWidok(15)")});
    // Nothing was copied.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("cudzy tekst"));

    // Emptied so that the next comparison sees the second message alone.
    komunikaty.pokazane.clear();
    // This file does exist, so the check for a missing program passes and the attempt to start it
    // fails. The text is on its way to the clipboard by then, which is why it has to be taken off
    // again.
    const QString nieuruchamialny = Skrypt(katalogProgramu, "niewykonywalny", "exit 0\n", false);
    Ust.FakturaPlik = nieuruchamialny;
    okno->Buttonwystaw->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie można uruchomić programu: ") + nieuruchamialny});
    // The bill does not stay behind on the clipboard.
    EXPECT_NE(QGuiApplication::clipboard()->text(), okno->TekstPrzekazania);
}

TEST_F(Rachunek, KlawiszeF2IF3)
{
    // F2 without a buyer: no row, nothing happens.
    okno->UstawNabywce(-1);
    QTest::keyClick(okno->ListView1, Qt::Key_F2);
    EXPECT_TRUE(zastepcze.Wywolania(QStringLiteral("TFormOsoba::")).isEmpty());

    // F3 opens the picker; its choice becomes the buyer with the visits.
    fake::FormBazaOsob& lista = zastepcze.pacjenci.formBazaOsob;
    lista.idWybranej = anna;
    // The spaces around the name must not reach the field. The order "Nowak Anna" also shows that
    // the picker's text is used, since UstawNabywce() builds "Anna Nowak" from the database.
    lista.nazwaWybranej = QStringLiteral(" Nowak Anna ");
    QTest::keyClick(okno->ListView1, Qt::Key_F3);
    EXPECT_EQ(zastepcze.Wywolania(QStringLiteral("TFormBazaOsob::")),
              (QStringList{"TFormBazaOsob::Przygotuj(-1,true)", "TFormBazaOsob::ShowModal()"}));
    EXPECT_EQ(okno->IdNabywcy, anna);
    EXPECT_EQ(okno->AdvEditNazwisko->text(), QStringLiteral("Nowak Anna"));
    // The picker's fake supplies an id and a name, so the address and the e-mail must have been
    // read from the database by that id.
    EXPECT_EQ(okno->AdvEditAdres->text(), QStringLiteral("30-001 Kraków, Długa 5a"));
    EXPECT_EQ(okno->AdvEditEmail->text(), QStringLiteral("anna@example.com"));
    EXPECT_EQ(okno->ListView1->topLevelItemCount(), 3);
    EXPECT_TRUE(okno->ButtonEdytujNowy->isEnabled());

    // A picker closed without a choice keeps the buyer.
    lista.idWybranej = -1;
    // Sent to the window itself this time and not to the list, so the key works from both.
    QTest::keyClick(okno.get(), Qt::Key_F3);
    EXPECT_EQ(okno->IdNabywcy, anna);

    // F2 edits the buyer in the patient form and takes the saved texts.
    fake::FormOsoba& osoba = zastepcze.pacjenci.formOsoba;
    // Makes the fake patient form report a saved person when it is shown.
    osoba.wynikPokaz = 1;
    osoba.wynik.ZapisaneNazwiskoImie = QStringLiteral(" Nowak-Lis Anna ");
    // Runs while the fake form is being shown and changes the row as a real save would. The window
    // must therefore read the phone and the street again after the form returns; the name comes
    // from the form's own saved text.
    osoba.przyPokaz = [this] {
        E(QStringLiteral("update kartoteka set TELEFON='700 800 900', ulica='Krótka' where IDKARTY=?"), {anna});
    };
    WybierzWizyte(porada);
    QTest::keyClick(okno->ListView1, Qt::Key_F2);
    EXPECT_EQ(zastepcze.Wywolania(QStringLiteral("TFormOsoba::")),
              (QStringList{"TFormOsoba::Przygotuj(false,*)", "TFormOsoba::Pokaz(-1)"}));
    EXPECT_EQ(okno->AdvEditNazwisko->text(), QStringLiteral("Nowak-Lis Anna"));
    EXPECT_EQ(okno->AdvEditTelefon->text(), QStringLiteral("700 800 900"));
    // The street is the new one and the house number the old one, as the update left that column
    // alone.
    EXPECT_EQ(okno->AdresUlica, QStringLiteral("Krótka 5a"));
    // The visits list is not reloaded: the chosen visit stays.
    EXPECT_EQ(okno->IdWybranejWizyty, porada);
}

// --- real clipboard traffic under X

TEST_F(Rachunek, ProgramCzytaSchowekPodczasOczekiwania)
{
    // The test needs another program to read the clipboard, so elsewhere it hands over to a helper
    // that runs this one test under X11.
    if (!JestX11())
        return wspolne::UruchomTenTestPodX11();
    const QString plik = katalogProgramu.filePath(QStringLiteral("rachunek.txt"));
    const QString cele = katalogProgramu.filePath(QStringLiteral("cele.txt"));
    const QString argumenty = katalogProgramu.filePath(QStringLiteral("argumenty.txt"));
    // The script writes down its arguments, each followed by a bar, then the clipboard's text and
    // the list of formats offered. The final second of sleep keeps it running after the 300 ms
    // timer below.
    Ust.FakturaPlik = Skrypt(katalogProgramu, "Faktura",
                             "printf '%s|' \"$@\" > '" + argumenty.toUtf8() + "'\n"
                             "xclip -o -selection clipboard > '" + plik.toUtf8() + "'\n"
                             "xclip -o -selection clipboard -t TARGETS > '" + cele.toUtf8() + "'\n"
                             "sleep 1\n");
    Ust.gFakturaTylkoProcedury = false;
    okno->UstawNabywce(anna);
    WybierzWizyte(zabiegi);
    bool zegar = false;
    QString oczekiwanie;
    // Fires during the wait for the program. Under X11 the owner of the clipboard delivers its
    // content on request, so without a running event loop xclip would get no answer. The open
    // modal window shows that the user is told to wait.
    QTimer::singleShot(300, [&] {
        zegar = true;
        if (QWidget* w = QApplication::activeModalWidget())
            oczekiwanie = w->objectName();
    });
    okno->Buttonwystaw->click();
    EXPECT_TRUE(zegar) << "the event loop runs while the program is waited for";
    EXPECT_EQ(oczekiwanie, QStringLiteral("FormOczekiwanie"));
    // The Polish letters are written as UTF-8 bytes, C5 82 for ł and C3 B3 for ó, so the
    // comparison does not depend on any conversion. The letters after the escapes are not
    // hexadecimal digits, so each escape ends where it should.
    const QByteArray oczekiwany =
        "TYP#5#TYP\r\nPKWIU#85.12#PKWIU\r\nNAB_NAZWA#Anna Nowak#NAB_NAZWA\r\nNAB_ADRES1#D\xc5\x82uga 5a#NAB_ADRES1\r\n"
        "NAB_ADRES2#30-001 Krak\xc3\xb3w#NAB_ADRES2\r\nNAB_RABAT#0#NAB_RABAT\r\n"
        "USLUGA_NUM#3#USLUGA_NUM\r\nUSLUGA_1#Zabieg B#USLUGA_1\r\nUSLUGA_CENA_1#80#USLUGA_CENA_1\r\n"
        "USLUGA_CENA_GR1#0#USLUGA_CENA_GR1\r\nUSLUGA_2#Zabieg A#USLUGA_2\r\nUSLUGA_CENA_2#120#USLUGA_CENA_2\r\n"
        "USLUGA_CENA_GR2#50#USLUGA_CENA_GR2\r\nUSLUGA_3#Zabiegi#USLUGA_3\r\nUSLUGA_CENA_3#200#USLUGA_CENA_3\r\n";
    EXPECT_EQ(Czytaj(plik).toStdString(), oczekiwany.toStdString());
    // Exactly one argument: the bar after it would be followed by more text if there were others.
    EXPECT_EQ(Czytaj(argumenty), QByteArray("remote|"));
    // The format by which clipboard managers such as KDE's recognise content they should not keep
    // in their history; the bill holds a patient's name and address.
    EXPECT_TRUE(Czytaj(cele).contains("x-kde-passwordManagerHint"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty()) << "the bill left the clipboard";
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('|').toStdString();
}

TEST_F(Rachunek, CudzySchowekZostajePoZakonczeniu)
{
    if (!JestX11())
        return wspolne::UruchomTenTestPodX11();
    // The program (or the user) copies something else: that stays after the program's end.
    Ust.FakturaPlik = Skrypt(katalogProgramu, "Faktura", "printf 'inny' | xclip -i -selection clipboard\nsleep 0.5\n");
    okno->UstawNabywce(anna);
    WybierzWizyte(porada);
    okno->Buttonwystaw->click();
    // The window clears the clipboard after the program's end only while its own text is there;
    // clearing it regardless would destroy what was copied meanwhile.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("inny"));
}

}  // namespace

namespace {

TEST_F(Rachunek, UkladOknaBezUcietychKolumn)
{
    okno->UstawNabywce(anna);
    okno->show();
    // The column widths are compared with the visible area, which has its real size once the
    // window is shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    // The three columns fit the list: the amount is not cut off at the right.
    QHeaderView* h = okno->ListView1->header();
    EXPECT_EQ(h->count(), 3);
    // The left edge of the last column plus its width is the right edge of the amounts, which must
    // lie inside the visible area.
    EXPECT_LE(h->sectionViewportPosition(2) + h->sectionSize(2), okno->ListView1->viewport()->width());
    EXPECT_EQ(h->sectionViewportPosition(0), 0) << "no empty column in front of the date";
    for (QPushButton* p : {okno->ButtonWybierzZmien, okno->ButtonEdytujNowy, okno->Buttonwystaw})
        EXPECT_GE(p->width(), p->sizeHint().width()) << p->text().toStdString();
    // With MIR_ZRZUTY set the window is saved for a look.
    const QByteArray folder = qgetenv("MIR_ZRZUTY");
    if (!folder.isEmpty()) {
        // A visit is chosen first so that the picture shows the issue button enabled.
        WybierzWizyte(zabiegi);
        okno->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/rachunek.png"));
    }
    okno->hide();
}

}  // namespace
