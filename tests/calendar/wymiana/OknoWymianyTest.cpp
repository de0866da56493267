// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// "Wyślij dane" and "Pobierz dane" of the calendar window over a fixture database, with a recording e-mail
// window, an in-memory mailbox and a recording document form: what is sent (sealed, in a private folder gone
// afterwards), which messages are touched, when the download file stays, and what the user is told.
#include <gtest/gtest.h>

#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtTest/QTest>

#include "../kalendarz/StanowiskaTestowe.h"
#include "BazaWymiany.h"
#include "PlikTestowy.h"
#include "calendar/KopertaWymiany.h"
#include "calendar/WymianaGrafiku.h"
#include "calendar/ui/TFormRejestracjaKalendarz.h"
#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "data/stanowiska/WartosciBazy.h"
#include "shell/Globalne.h"
#include "shell/StronyWWW.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"

namespace {

using namespace wymiana_test;

// Drives the two menu commands of a real TFormRejestracjaKalendarz and checks their effects.
// FakeUslugi records calls to the e-mail and print windows and holds the mailbox, while k records
// messages and answers questions from odpowiedzi. Test data goes in as mailbox messages or as a
// file at Pobrany(); results are read as database rows, recorded calls, messages left and files on
// disk. A fetch runs from message to download file, opened envelope and import, and the file is
// deleted once the import succeeds.
const QString kHaslo = QStringLiteral("hasło obu gabinetów");
constexpr int kWtorek = 45363;  // 2024-03-12
const QString kPobrany = QStringLiteral("Plik z grafikiem został pobrany z serwera! Kliknij OK aby wczytać dane.");
const QString kBrak = QStringLiteral("Brak wiadomości e-mail z grafikiem");

// SetUp fills the globals, stores the passphrase in the database and shows the window. Tests may
// still change Ust or the stored passphrase before they trigger a command, as the window reads
// them at that point.
class OknoWymiany : public BazaWymiany {
protected:
    void SetUp() override
    {
        BazaWymiany::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the window would be built on a half-made fixture.
        if (HasFatalFailure())
            return;
        FolderDanych = katalog.path() + QLatin1Char('/');
        // Ust is global, so a fresh value drops what an earlier test left.
        Ust = Ustawienia();
        Ust.RezerwacjaLiczbaDni = 1;
        // These values come back in the assertions: the recipient as first argument to the e-mail
        // window, and server, port, user and SSL flag in the event "polacz pop.placowka.pl:995
        // rejestracja 1".
        Ust.gDomyslnyAdresat = QStringLiteral("druga@placowka.pl");
        Ust.gPOPServer = QStringLiteral("pop.placowka.pl");
        Ust.gPOPPort = QStringLiteral("995");
        Ust.SMTPUser = QStringLiteral("rejestracja");
        Ust.SMTPPass = QStringLiteral("tajne-z-pęku");
        Ust.gSMTPSSL = true;
        // The passphrase Zapieczetowany uses by default, so such files open in the window.
        ASSERT_TRUE(ZapiszWartosc(db(), mir::KodHaslaWymiany, kHaslo));
        okno = std::make_unique<TFormRejestracjaKalendarz>();
        // Fixes the window's clock, so results do not depend on the day the test runs.
        okno->Teraz = [] { return QDateTime(kDzis, QTime(10, 7), Qt::UTC); };
        // The stations known to the window. Items name them by text, and Gabinet 9 in a later test
        // is not among them.
        okno->PrzeladujStanowiska = [this] {
            ListaStanowisk.Wyczysc();
            ListaStanowisk.Dodaj(kalendarz_test::Stanowisko(1, QStringLiteral("Gabinet 1"), QStringLiteral("Lek")));
            ListaStanowisk.Dodaj(kalendarz_test::Stanowisko(2, QStringLiteral("Gabinet 2"), QStringLiteral("Lek")));
        };
        okno->PolaczZBaza = [] {};
        // With the recorder in place no message box waits for a click, and tests can compare the
        // texts.
        okno->Komunikaty = &k;
        okno->resize(1000, 700);
        UstawieniaFormRejestracjaKalendarz u;
        u.IdStanowiska = 1;
        okno->Ustaw(u);
        okno->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
        // Drops calls recorded while the window was built and shown, so a test sees only those its
        // command made.
        uslugi.wywolania.clear();
    }
    // The window goes first, while the stations, settings and database it works with still exist.
    // This also runs after a failed SetUp, when okno may be null, which reset() accepts.
    void TearDown() override
    {
        okno.reset();
        Okna::ZniszczWszystkie();
        ListaStanowisk.Wyczysc();
        Ust = Ustawienia();
        BazaWymiany::TearDown();
    }
    QString Pobrany() const { return okno->PlikImportuGrafiku; }
    fake::SkrzynkaTestowa& Skrzynka() { return uslugi.wiadomosci.skrzynka; }
    static QByteArray Zapieczetowany(const QList<Atrybuty>& pozycje, const QString& haslo = kHaslo)
    {
        return mir::ZapieczetujWymiane(PlikWymiany(pozycje), haslo);
    }
    static Atrybuty Poz(const char* od, const char* doo, const char* nazwisko, const char* st = "Gabinet 1")
    {
        return Pozycja(QString::fromUtf8(st), kWtorek, QLatin1String(od), QLatin1String(doo), QString::fromUtf8(nazwisko),
                       QStringLiteral("Jan"));
    }
    // The wanted attachment comes second, after opis.txt, so the fetch has to find it by name.
    // Without zalacznik the message has no attachment.
    static fake::SkrzynkaTestowa::Wiadomosc Wiadomosc(const QString& temat, const QString& zalacznik = {},
                                                      const QByteArray& dane = {})
    {
        fake::SkrzynkaTestowa::Wiadomosc w;
        w.temat = temat;
        if (!zalacznik.isEmpty())
            w.zalaczniki << qMakePair(QStringLiteral("opis.txt"), QByteArray("x")) << qMakePair(zalacznik, dane);
        return w;
    }
    // Plays an earlier fetch by writing straight to the download path. The file is closed, and so
    // written out, when f goes out of scope. A failed ASSERT here ends only this helper.
    void ZapiszPobrany(const QByteArray& dane)
    {
        QFile f(Pobrany());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dane);
    }
    QStringList Importowane() { return Cli("select SUBJECT from Schedules where REZ_I = 1 order by STARTTIME;"); }

    FakeUslugi uslugi;
    std::unique_ptr<TFormRejestracjaKalendarz> okno;
    // okno holds a pointer to k. Members are destroyed in reverse order, k before okno, which is
    // why TearDown resets the window first.
    wspolne::ZapisKomunikatow k;
};

TEST_F(OknoWymiany, TheMenuOffersBothCommands)
{
    // A submenu is shown or hidden through its menuAction; isVisible() of the QMenu itself would
    // tell whether it is open.
    EXPECT_TRUE(okno->ImportEksport1->menuAction()->isVisible());
    EXPECT_EQ(okno->ImportEksport1->title(), QStringLiteral("Import/Eksport"));
    for (QAction* a : {okno->Wylijdane1, okno->Pobierzdane1})
        EXPECT_TRUE(a->isVisible() && a->isEnabled()) << a->text().toStdString();
    EXPECT_EQ(okno->Wylijdane1->text(), QStringLiteral("Wyślij dane"));
    EXPECT_EQ(okno->Pobierzdane1->text(), QStringLiteral("Pobierz dane"));
}

TEST_F(OknoWymiany, SendingHandsOnlyASealedFileInAPrivateFolderThatGoesAfterwards)
{
    Rezerwacja({1, "2024-03-12 08:00", "2024-03-12 08:30", -1, "Do wysłania"});
    // Filled inside the callback and checked after the command, when file and folder no longer
    // exist.
    QString zalacznik;
    QByteArray odczytany;
    QFile::Permissions plikPrawa, folderPrawa;
    // Runs in place of the modal e-mail window, while the attachment still exists. A failed ASSERT
    // in here leaves only the lambda, so zalacznik is checked again afterwards.
    uslugi.wiadomosci.formSendEmail.przyShowModal = [&] {
        const QStringList w = uslugi.Wywolania(QStringLiteral("TFormSendEmail::UstawWiadomosc"));
        ASSERT_EQ(w.size(), 1);
        // Takes the text between the first opening bracket and the final closing one and splits it
        // at commas. A comma in the subject or in the temporary path would break the count of six.
        const QStringList a = w[0].mid(w[0].indexOf(QLatin1Char('(')) + 1).chopped(1).split(QLatin1Char(','));
        ASSERT_EQ(a.size(), 6);
        EXPECT_EQ(a[0], QStringLiteral("druga@placowka.pl"));
        EXPECT_EQ(a[1].size(), 53);
        EXPECT_TRUE(a[1].startsWith(mir::kTematWymiany));
        EXPECT_EQ(a.mid(3), (QStringList{QStringLiteral("0"), QStringLiteral("-"), QStringLiteral("true")}));
        zalacznik = a[2];
        EXPECT_EQ(QFileInfo(zalacznik).fileName(), QStringLiteral("eksport.mirx"));
        QFile f(zalacznik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        odczytany = f.readAll();
        plikPrawa = f.permissions();
        folderPrawa = QFileInfo(QFileInfo(zalacznik).path()).permissions();
        // Nothing beside it: the plain XML never reaches the disk.
        EXPECT_EQ(QDir(QFileInfo(zalacznik).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("eksport.mirx")});
    };
    okno->Wylijdane1->trigger();
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(QLatin1Char('\n')).toStdString();
    // Fixes the order of the calls too. The UstawWiadomosc entry is compared with itself, since
    // its arguments were checked in the callback; value(0) gives an empty text when there is none.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSendEmail::")),
              (QStringList{QStringLiteral("TFormSendEmail::UstawStanowisko(1)"),
                           uslugi.Wywolania(QStringLiteral("TFormSendEmail::UstawWiadomosc")).value(0),
                           QStringLiteral("TFormSendEmail::UstawKodZalacznikow(0,,false)"),
                           QStringLiteral("TFormSendEmail::ShowModal()")}));
    ASSERT_FALSE(zalacznik.isEmpty());
    // Qt reports the owner's and the current user's rights as separate flags, so both appear for a
    // file of the test's own user.
    EXPECT_EQ(plikPrawa, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // The mask keeps just the group and other bits, and none of them may be set.
    EXPECT_EQ(folderPrawa & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                             QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    QByteArray xml;
    ASSERT_TRUE(mir::OtworzWymiane(odczytany, kHaslo, xml));
    EXPECT_TRUE(xml.contains("SUBJECT=\"Do wysłania\"")) << xml.constData();
    // LIC carries the sender's identifier, by which a receiver recognises and refuses its own
    // export.
    EXPECT_TRUE(xml.contains(("LIC=\"" + mir::IdentyfikatorWymiany(db()) + "\"").toUtf8()));
    EXPECT_FALSE(QFileInfo::exists(zalacznik));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(zalacznik).path()));
}

TEST_F(OknoWymiany, WithoutPassphraseOrMailNothingIsSentOrFetched)
{
    // Overwrites the passphrase from SetUp. The mail settings stay complete, so the empty
    // passphrase alone stops both commands.
    ASSERT_TRUE(ZapiszWartosc(db(), mir::KodHaslaWymiany, QString()));
    Skrzynka().wiadomosci << Wiadomosc(QStringLiteral("mir_grafik_XYZ_{1}"), QStringLiteral("eksport.mirx"), "x");
    okno->Wylijdane1->trigger();
    okno->Pobierzdane1->trigger();
    EXPECT_EQ(k.pokazane, (QStringList{mir::kBrakHaslaWymiany, mir::kBrakHaslaWymiany}));
    EXPECT_TRUE(uslugi.wywolania.isEmpty()) << uslugi.wywolania.join(QLatin1Char('\n')).toStdString();
    // The mailbox was not even connected to, although a matching message waits there.
    EXPECT_TRUE(Skrzynka().zdarzenia.isEmpty());
}

TEST_F(OknoWymiany, FetchTakesTheFirstExchangeMessageItCanAndNamesTheOthers)
{
    const QByteArray plik = Zapieczetowany({Poz("08:00", "08:30", "Nowak")});
    const QByteArray drugi = Zapieczetowany({Poz("11:00", "11:30", "Drugi")});
    struct Przypadek {
        const char* opis;
        QList<fake::SkrzynkaTestowa::Wiadomosc> wiadomosci;
        QStringList komunikaty;
        QStringList zostaly;   // subjects left in the mailbox
        QStringList importowane;
    };
    const QString obca = QStringLiteral("Faktura za marzec");
    const QString pierwsza = QStringLiteral("mir_grafik_XYZ_{A}"), druga = QStringLiteral("mir_grafik_XYZ_{B}");
    // The fake messages carry no date, hence "nieznana data".
    const QString pominieta = QStringLiteral("Pominięto wiadomości z grafikiem, których nie można pobrać (zostają w "
                                             "skrzynce):\n- wiadomość z dnia (nieznana data): brak załącznika eksport.mirx");
    // Makes the fake break off while this message is read, as if the user had pressed Przerwij.
    fake::SkrzynkaTestowa::Wiadomosc przerwana = Wiadomosc(pierwsza, QStringLiteral("eksport.mirx"), plik);
    przerwana.przerwij = true;
    // Subjects are compared with letter case, so MIR_GRAFIK_XYZ_{C} counts as foreign. An
    // attachment called 1_eksport.mirx is taken like eksport.mirx, but eksport.xml is not. With
    // two good exchange messages the first is imported and removed, and the second waits for the
    // next fetch.
    const QList<Przypadek> przypadki = {
        {"empty mailbox", {}, {kBrak}, {}, {}},
        {"foreign messages only",
         {Wiadomosc(obca, QStringLiteral("eksport.mirx"), plik), Wiadomosc(QStringLiteral("MIR_GRAFIK_XYZ_{C}"), QStringLiteral("eksport.mirx"), plik)},
         {kBrak}, {obca, QStringLiteral("MIR_GRAFIK_XYZ_{C}")}, {}},
        {"two exchange messages",
         {Wiadomosc(obca), Wiadomosc(pierwsza, QStringLiteral("1_eksport.mirx"), plik), Wiadomosc(druga, QStringLiteral("eksport.mirx"), drugi)},
         {kPobrany}, {obca, druga}, {QStringLiteral("Wizyta")}},
        // A message that cannot be taken is named and left; it never blocks the one behind it.
        {"another attachment name", {Wiadomosc(pierwsza, QStringLiteral("eksport.xml"), plik)}, {pominieta}, {pierwsza}, {}},
        {"a bad message before a good one",
         {Wiadomosc(pierwsza, QStringLiteral("eksport.xml"), plik), Wiadomosc(druga, QStringLiteral("eksport.mirx"), drugi)},
         {pominieta, kPobrany}, {pierwsza}, {QStringLiteral("Wizyta")}},
        // A file that does not open with this installation's passphrase is not taken for a schedule: its message
        // stays, and the fetch goes on to the next.
        {"sealed with another passphrase before a good one",
         {Wiadomosc(pierwsza, QStringLiteral("eksport.mirx"), Zapieczetowany({Poz("08:00", "08:30", "Obcy")}, QStringLiteral("obce"))),
          Wiadomosc(druga, QStringLiteral("eksport.mirx"), drugi)},
         {QStringLiteral("Pominięto wiadomości z grafikiem, których nie można pobrać (zostają w skrzynce):\n- wiadomość z "
                         "dnia (nieznana data): plik z grafikiem jest uszkodzony albo zaszyfrowany innym hasłem wymiany"),
          kPobrany},
         {pierwsza}, {QStringLiteral("Wizyta")}},
        // "Przerwij" ends the fetch there: the message is not called one that cannot be taken, nor is the next
        // one read.
        {"Przerwij while the first arrives",
         {przerwana, Wiadomosc(druga, QStringLiteral("eksport.mirx"), drugi)},
         {QStringLiteral("Połączenie przerwano na żądanie użytkownika.")}, {pierwsza, druga}, {}},
    };
    for (const Przypadek& p : przypadki) {
        // Some table rows import nothing and would otherwise still show the rows imported by the
        // one before.
        E(QStringLiteral("delete from Schedules"));
        // A new mailbox also starts a new event list, so the first and last events below belong to
        // this fetch.
        Skrzynka() = fake::SkrzynkaTestowa();
        Skrzynka().wiadomosci = p.wiadomosci;
        k.pokazane.clear();
        okno->Pobierzdane1->trigger();
        // Order counts: skipped messages are reported before the note that a file was downloaded.
        EXPECT_EQ(k.pokazane, p.komunikaty) << p.opis;
        QStringList zostaly;
        for (const auto& w : Skrzynka().wiadomosci)
            zostaly << w.temat;
        EXPECT_EQ(zostaly, p.zostaly) << p.opis;
        EXPECT_EQ(Importowane(), p.importowane) << p.opis;
        EXPECT_EQ(Skrzynka().zdarzenia.value(0), QStringLiteral("polacz pop.placowka.pl:995 rejestracja 1")) << p.opis;
        // The session ends properly in each row, also after Przerwij. value() gives an empty text
        // for an index out of range, so an empty list fails the comparison without a crash.
        EXPECT_EQ(Skrzynka().zdarzenia.value(Skrzynka().zdarzenia.size() - 1), QStringLiteral("koniec")) << p.opis;
        EXPECT_EQ(Skrzynka().haslo, Ust.SMTPPass);
        EXPECT_FALSE(QFileInfo::exists(Pobrany())) << p.opis;
        // The .czesc file beside the download must not remain either, not even when the fetch was
        // broken off.
        EXPECT_FALSE(QFileInfo::exists(Pobrany() + QStringLiteral(".czesc"))) << p.opis;
    }
}

TEST_F(OknoWymiany, AFileLeftFromAnEarlierFetchIsOfferedAgainOrMakesWayForANewFetch)
{
    const QString pytanie = QStringLiteral("|Plik z grafikiem jest już pobrany ale nie został poprawnie obsłużony! "
                                           "Czy chcesz ponownie wczytać dane z tego pliku?");
    // This file books station 2 and the local one station 1. Both give the subject Wizyta, so the
    // station id tells which file was imported.
    const auto wiadomosc = [] {
        return Wiadomosc(QStringLiteral("mir_grafik_XYZ_{A}"), QStringLiteral("eksport.mirx"),
                         Zapieczetowany({Poz("09:00", "09:30", "Serwer", "Gabinet 2")}));
    };
    Skrzynka().wiadomosci << wiadomosc();
    ZapiszPobrany(Zapieczetowany({Poz("08:00", "08:30", "Nowak")}));

    // Yes: the file already there is imported and the mailbox is not touched.
    k.odpowiedzi = {true};
    okno->Pobierzdane1->trigger();
    EXPECT_EQ(k.pytania, QStringList{pytanie});
    EXPECT_EQ(Cli("select SUBJECT, ID_STANOWISKA from Schedules where REZ_I = 1;"), QStringList{QStringLiteral("Wizyta|1")});
    EXPECT_FALSE(QFileInfo::exists(Pobrany()));
    EXPECT_TRUE(Skrzynka().zdarzenia.isEmpty());
    EXPECT_EQ(Skrzynka().wiadomosci.size(), 1);

    // No: the old file goes and the mailbox's file is fetched and imported in its place.
    ZapiszPobrany(Zapieczetowany({Poz("08:00", "08:30", "Nowak")}));
    k.pytania.clear();
    k.odpowiedzi = {false};
    okno->Pobierzdane1->trigger();
    EXPECT_EQ(k.pytania, QStringList{pytanie});
    // k.pokazane was not cleared since the start, so this also shows that importing the local file
    // gave no message.
    EXPECT_EQ(k.pokazane, QStringList{kPobrany});
    // The import replaces rows of an earlier exchange, so the row on station 1 from the first step
    // is gone.
    EXPECT_EQ(Cli("select SUBJECT, ID_STANOWISKA from Schedules where REZ_I = 1;"), QStringList{QStringLiteral("Wizyta|2")});
    EXPECT_FALSE(QFileInfo::exists(Pobrany()));
    EXPECT_TRUE(Skrzynka().wiadomosci.isEmpty());

    // A path that cannot be deleted stops the command before the mailbox is opened.
    Skrzynka() = fake::SkrzynkaTestowa();
    Skrzynka().wiadomosci << wiadomosc();
    // A folder at the download path exists but cannot be removed as a file, which makes the
    // deletion fail.
    ASSERT_TRUE(QDir().mkpath(Pobrany()));
    k.pokazane.clear();
    k.odpowiedzi = {false};
    okno->Pobierzdane1->trigger();
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Nie można usunąć pliku z grafikiem. Usuń plik ręcznie i wykonaj "
                                                     "funkcję ponownie\n\n") + Pobrany()});
    EXPECT_TRUE(Skrzynka().zdarzenia.isEmpty());
}

// Whether the file stays depends on how far it got: one that does not open is deleted, while one
// that opened but was refused or could not be stored is kept.
TEST_F(OknoWymiany, WhatTheImportRefusesAndWhetherTheFileStays)
{
    Rezerwacja({1, "2024-03-12 12:00", "2024-03-12 12:30", -1, "Stara wymiana", 1});
    // This database's own identifier; a file with it in LIC counts as its own export.
    const QString lic = mir::IdentyfikatorWymiany(db());
    const QString komunikatZly = QStringLiteral("Błędne dane w pliku z grafikiem (pozycja 1).");
    struct Przypadek {
        const char* opis;
        QByteArray dane;
        QString komunikat;
        bool zostaje;
    };
    QByteArray zmieniony = Zapieczetowany({Poz("08:00", "08:30", "Nowak")});
    // Byte 50 lies in the ciphertext, which starts at 34, so the header stays intact and it is the
    // tag that no longer fits.
    zmieniony[50] = char(zmieniony[50] ^ 0x20);
    const QList<Przypadek> przypadki = {
        {"another passphrase", Zapieczetowany({Poz("08:00", "08:30", "Nowak")}, QStringLiteral("obce")), mir::kNiezaufanyGrafik, false},
        {"a changed byte", zmieniony, mir::kNiezaufanyGrafik, false},
        {"plain XML", PlikWymiany({Poz("08:00", "08:30", "Nowak")}), mir::kNiezaufanyGrafik, false},
        {"own file", mir::ZapieczetujWymiane(PlikWymiany({Poz("08:00", "08:30", "Nowak")}, lic), kHaslo),
         QStringLiteral("Nie można importować własnych rezerwacji!"), true},
        {"hour 24", Zapieczetowany({Zmien(Poz("08:00", "08:30", "Nowak"), QStringLiteral("STARTTIME_GODZ"), QStringLiteral("24"))}),
         komunikatZly, true},
    };
    const QStringList przed = Cli("select SUBJECT, REZ_I from Schedules;");
    for (const Przypadek& p : przypadki) {
        // Rows that keep their file would leave it for the next one.
        QFile::remove(Pobrany());
        ZapiszPobrany(p.dane);
        k.pokazane.clear();
        k.odpowiedzi = {true};
        okno->Pobierzdane1->trigger();
        // Exactly one message: without a fetch there is no note about a download.
        EXPECT_EQ(k.pokazane, QStringList{p.komunikat}) << p.opis;
        EXPECT_EQ(QFileInfo::exists(Pobrany()), p.zostaje) << p.opis;
        EXPECT_EQ(Cli("select SUBJECT, REZ_I from Schedules;"), przed) << p.opis;
        EXPECT_TRUE(Cli("select count(*) from KARTOTEKA;") == QStringList{QStringLiteral("0")}) << p.opis;
    }

    // A database failure half-way: nothing changes and the file is kept for a retry.
    E(QStringLiteral("create trigger boom before insert on Schedules when new.SUBJECT = 'BOOM' "
                     "begin select raise(abort, 'wstrzyknięty błąd'); end"));
    QFile::remove(Pobrany());
    // The good item comes first, so its row would remain if the import were not undone as a whole.
    ZapiszPobrany(Zapieczetowany({Poz("08:00", "08:30", "Nowak"),
                                  Zmien(Poz("09:00", "09:30", "Lis"), QStringLiteral("SUBJECT"), QStringLiteral("BOOM"))}));
    k.pokazane.clear();
    k.odpowiedzi = {true};
    okno->Pobierzdane1->trigger();
    ASSERT_EQ(k.pokazane.size(), 1);
    EXPECT_TRUE(k.pokazane[0].contains(QStringLiteral("wstrzyknięty błąd"))) << k.pokazane[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(Pobrany()));
    EXPECT_EQ(Cli("select SUBJECT, REZ_I from Schedules;"), przed);
    // Covers the whole test: none of the refusals or failures above prepared a printout.
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::")).isEmpty());
}

TEST_F(OknoWymiany, AFileSealedByPythonIsImportedAndItsConflictsPrinted)
{
    // The card has no address and no phone, hence the blanks in the expected report.
    Rezerwacja({1, "2024-03-12 08:00", "2024-03-12 09:00", Pacjent(QStringLiteral("Kowalski"), QStringLiteral("Adam")),
                "Miejscowa"});
    const QByteArray xml = PlikWymiany({Poz("08:30", "09:00", "Nowak"), Poz("10:00", "10:30", "Lis", "Gabinet 9")});
    const QString zPythona = Sciezka(QStringLiteral("z_pythona.mirx"));
    ZapieczetujPythonem(zPythona, kHaslo, xml);
    QFile f(zPythona);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Skrzynka().wiadomosci << Wiadomosc(QStringLiteral("mir_grafik_XYZ_{A}"), QStringLiteral("eksport.mirx"), f.readAll());

    okno->Pobierzdane1->trigger();
    EXPECT_EQ(k.pokazane, QStringList{kPobrany});
    // The conflicting item is stored all the same; the one for the unknown station is not.
    EXPECT_EQ(Importowane(), QStringList{QStringLiteral("Wizyta")});
    // The report lines joined by CR LF: six for the conflict, then one for the unknown station.
    const QString tresc = QStringList{QStringLiteral("1) 12-03-2024 08.30   /Gabinet 1/"),
                                      QStringLiteral("\tTermin zajęty przez:"),
                                      QStringLiteral("\t\t\tAdam Kowalski       Adres:     Telefon: "),
                                      QStringLiteral("\tDane nowego pacjenta: "),
                                      QStringLiteral("\t\t\tJan Nowak       Adres: Kraków Polna 3    Telefon: 500600700"),
                                      QStringLiteral("    "),
                                      QStringLiteral("Nieznane stanowisko: Gabinet 9")}
                              .join(QStringLiteral("\r\n"));
    // The prefix P selects both PrzygotujOswiadczenie and PodgladWydruku, in the order they were
    // called.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::P")),
              (QStringList{QStringLiteral("TFormCreateWydruk::PrzygotujOswiadczenie(0,,,,,,Konflikty podczas importu rezerwacji,") +
                               tresc + QLatin1Char(')'),
                           QStringLiteral("TFormCreateWydruk::PodgladWydruku(false,,-1,true,false)")}));
    EXPECT_TRUE(uslugi.wydruki.formCreateWydruk.ListaStopka.isEmpty());
    // Conflicts and unknown stations do not count as a failed import, so the file is deleted.
    EXPECT_FALSE(QFileInfo::exists(Pobrany()));
}

TEST_F(OknoWymiany, AFetchedFileWhoseImportFailsStaysOwnerOnlyForTheNextAttempt)
{
    E(QStringLiteral("create trigger boom before insert on Schedules when new.SUBJECT = 'BOOM' "
                     "begin select raise(abort, 'wstrzyknięty błąd'); end"));
    Skrzynka().wiadomosci << Wiadomosc(QStringLiteral("mir_grafik_XYZ_{A}"), QStringLiteral("eksport.mirx"),
                                       Zapieczetowany({Zmien(Poz("08:00", "08:30", "Nowak"), QStringLiteral("SUBJECT"),
                                                             QStringLiteral("BOOM"))}));
    okno->Pobierzdane1->trigger();
    ASSERT_EQ(k.pokazane.size(), 2);
    EXPECT_EQ(k.pokazane[0], kPobrany);
    EXPECT_TRUE(k.pokazane[1].contains(QStringLiteral("wstrzyknięty błąd")));
    // The message leaves the mailbox although the import failed, so the downloaded file is now
    // what a retry depends on.
    EXPECT_TRUE(Skrzynka().wiadomosci.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(Pobrany()));
    // The user flags are masked out because Qt reports them beside the owner's; the rest must be
    // exactly owner read and write.
    EXPECT_EQ(QFileInfo(Pobrany()).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(Importowane().isEmpty());

    // Once the cause is gone the next "Pobierz dane" offers the kept file and imports it.
    E(QStringLiteral("drop trigger boom"));
    k.odpowiedzi = {true};
    okno->Pobierzdane1->trigger();
    // The same item is now stored under the subject the trigger had refused.
    EXPECT_EQ(Importowane(), QStringList{QStringLiteral("BOOM")});
    EXPECT_FALSE(QFileInfo::exists(Pobrany()));
}

TEST_F(OknoWymiany, APortThatIsNoNumberIsSaidAndNothingConnects)
{
    // The port setting is text, so a value that is no number can reach the command, which must
    // stop before connecting.
    Ust.gPOPPort = QStringLiteral("pop");
    okno->Pobierzdane1->trigger();
    ASSERT_EQ(k.pokazane.size(), 1);
    EXPECT_TRUE(k.pokazane[0].contains(QStringLiteral("pop"))) << k.pokazane[0].toStdString();
    EXPECT_TRUE(Skrzynka().zdarzenia.isEmpty());
}

}  // namespace
