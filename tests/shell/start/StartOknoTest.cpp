// The start window itself: the first start, creating and choosing the database, the forced upgrade.
#include "shell/UruchomienieModulu.h"
#include <QtCore/QDir>
#include <QtTest/QTest>
#include "common/MenedzerOkien.h"
#include "common/TekstyMieszczaSie.h"
#include "common/TenTestPod.h"
#include "common/UruchomProgram.h"
#include "Srodowisko.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include "shell/Baza.h"

#include <QtWidgets/QLabel>

#include <sys/stat.h>

namespace start {
namespace {

int Tryb(const QString& sciezka)
{
    struct stat st;
    if (::stat(QFile::encodeName(sciezka).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

QString FolderZUstawien()
{
    return mir::PlikIni(PlikUstawien).CzytajTekst(QStringLiteral("Baza"), QStringLiteral("Folder"), QString());
}

TEST_F(SrodowiskoStartu, PierwszyStartBezUstawienIBazy)
{
    TFormStarter& s = Starter();
    EXPECT_FALSE(s.ZakonczProgram);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Mirovel Lekarski v. 5.34.0.0"));
    EXPECT_TRUE(QFileInfo(Sciezka(QStringLiteral("config/vantiro/mirovel"))).isDir());
    for (const char* f : {"docs/mirovel/dane", "docs/mirovel/dane/zdjecia", "docs/mirovel/dane/dokumentacja"})
        EXPECT_TRUE(QFileInfo(Sciezka(QLatin1String(f))).isDir()) << f;
    EXPECT_TRUE(PlikBazy.isEmpty());
    EXPECT_TRUE(FolderDanych.isEmpty());
    EXPECT_EQ(s.FolderStartowyBazy, Sciezka(QStringLiteral("docs/mirovel/")));
    EXPECT_TRUE(s.HTMLabel1->text().contains(QStringLiteral("Plik bazy danych: [<b>brak bazy danych</b>]"),
                                             Qt::CaseInsensitive))
        << s.HTMLabel1->text().toStdString();
    EXPECT_FALSE(s.Twrzkopi1->isEnabled());
    EXPECT_FALSE(s.Ustawhaso1->isEnabled());
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

// A new database is encrypted with the default password from the start, upgraded, and recorded.
TEST_F(SrodowiskoStartu, UtworzenieBazyZHaslem)
{
    TFormStarter& s = Starter();
    s.Utwrzbazdanych1->trigger();

    const QString plik = folderNaBaze + QStringLiteral("/mirovel.db");
    ASSERT_TRUE(QFileInfo(plik).isFile());
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Baza została utworzona.\nNazwa bazy danych: [") + plik +
                          QStringLiteral("]\n\nHasło bazy danych to [medyk]!\n\nHasło zmienisz w oknie startowym "
                                         "programu: Plik -> Zmień hasło bazy danych ...")});
    EXPECT_EQ(PlikBazy, plik);
    EXPECT_EQ(FolderDanych, folderNaBaze + QLatin1Char('/'));
    EXPECT_EQ(FolderZUstawien(), folderNaBaze + QLatin1Char('/'));
    EXPECT_TRUE(s.HTMLabel1->text().contains(plik));
    EXPECT_FALSE(s.Utwrzbazdanych1->isEnabled());
    EXPECT_TRUE(s.Ustawhaso1->isEnabled());
    EXPECT_TRUE(s.Twrzkopi1->isEnabled());
    EXPECT_TRUE(QFileInfo(folderNaBaze + QStringLiteral("/zdjecia")).isDir());
    EXPECT_TRUE(QFileInfo(folderNaBaze + QStringLiteral("/dokumentacja")).isDir());
    EXPECT_EQ(Tryb(plik), 0600);
    EXPECT_FALSE(MirDM->ADOBazaMirovel.Connected());

    // Without the password nothing opens it; with it, the schema is at the newest version.
    mir::DbConnection bezHasla;
    EXPECT_FALSE(bezHasla.Open(plik, QByteArray(), false));
    EXPECT_EQ(Otworz(plik, QStringLiteral("medyk"))->Scalar(QStringLiteral("select wersja from wersja_bazy")).toInt(),
              mir::WersjaSchematu);
    EXPECT_TRUE(SqlcipherOtwiera(plik, QStringLiteral("medyk")));
    EXPECT_FALSE(SqlcipherOtwiera(plik, QString()));
    EXPECT_FALSE(SqlcipherOtwiera(plik, QStringLiteral("medyx")));
}

// The default password is a setting; the login hint names no password.
TEST_F(SrodowiskoStartu, HasloNowejBazyZUstawien)
{
    QDir().mkpath(Sciezka(QStringLiteral("config/vantiro/mirovel")));
    const QString ini = Sciezka(QStringLiteral("config/vantiro/mirovel/mirovel.ini"));
    ASSERT_TRUE(mir::PlikIni::ZapiszWartoscWPliku(ini, QStringLiteral("Baza"), QStringLiteral("HasloDomyslne"),
                                                  QStringLiteral("zmien")));
    Starter();
    UtworzBaze();
    EXPECT_EQ(starter->HasloNowejBazy(), QStringLiteral("zmien"));
    EXPECT_TRUE(mir::BazaChronionaHaslem(PlikBazy, QStringLiteral("zmien")));
    EXPECT_FALSE(mir::BazaChronionaHaslem(PlikBazy, QStringLiteral("medyk")));

    const QString podpowiedz = Okno<TFormLogin>().Label1->text();
    EXPECT_FALSE(podpowiedz.contains(QStringLiteral("zmien")));
    EXPECT_FALSE(podpowiedz.contains(QStringLiteral("medyk")));
    EXPECT_EQ(mir::DomyslneHasloBazy(mir::PlikIni()), QStringLiteral("medyk"));
}

TEST_F(SrodowiskoStartu, UtworzenieWFolderzeZBaza)
{
    const QString plik = folderNaBaze + QStringLiteral("/mirovel.db");
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nie ruszac");
    }
    TFormStarter& s = Starter();
    s.Utwrzbazdanych1->trigger();
    EXPECT_EQ(komunikaty.pokazane,
              (QStringList{QStringLiteral("Nie można utworzyć bazy w katalogu: [") + folderNaBaze + QLatin1Char(']'),
                           QStringLiteral("W tym katalogu jest już baza danych. Wybierz funkcję Plik->Zmień bazę danych!")}));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("nie ruszac"));
    EXPECT_TRUE(PlikBazy.isEmpty());
    EXPECT_TRUE(s.Utwrzbazdanych1->isEnabled());
}

TEST_F(SrodowiskoStartu, UtworzenieBezSzablonuLubAnulowane)
{
    TFormStarter& s = Starter();
    folderNaBaze.clear();
    EXPECT_FALSE(s.UtworzBaze());
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());

    folderNaBaze = Sciezka(QStringLiteral("dane"));
    s.SzablonBazy = Sciezka(QStringLiteral("app/baza/dbtemp"));  // missing
    EXPECT_FALSE(s.UtworzBaze());
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie można utworzyć bazy w katalogu: [") + folderNaBaze +
                                               QLatin1Char(']')});
    EXPECT_FALSE(QFileInfo::exists(folderNaBaze + QStringLiteral("/mirovel.db")));
    EXPECT_TRUE(PlikBazy.isEmpty());
}

TEST_F(SrodowiskoStartu, ZmianaBazy)
{
    TFormStarter& s = Starter();
    QString wybor;
    s.WybierzPlikBazy = [&wybor](const QString&) { return wybor; };
    struct Przypadek {
        QString plik;
        QString komunikat;
        bool zmieniona;
    };
    const QList<Przypadek> przypadki = {
        {QString(), QString(), false},
        {Sciezka(QStringLiteral("inna/Mirovel.DB")), QStringLiteral("To nie jest plik z bazą danych!"), false},
        {Sciezka(QStringLiteral("inna/baza.db")), QStringLiteral("To nie jest plik z bazą danych!"), false},
        {Sciezka(QStringLiteral("inna/mirovel.db")), QString(), true},
    };
    for (const Przypadek& p : przypadki) {
        komunikaty.pokazane.clear();
        const QString poprzedni = PlikBazy;
        wybor = p.plik;
        s.Zmiebazdanych1->trigger();
        EXPECT_EQ(komunikaty.pokazane, p.komunikat.isEmpty() ? QStringList() : QStringList{p.komunikat}) << p.plik.toStdString();
        if (p.zmieniona) {
            EXPECT_EQ(PlikBazy, p.plik);
            EXPECT_EQ(FolderDanych, Sciezka(QStringLiteral("inna/")));
            EXPECT_EQ(FolderZUstawien(), Sciezka(QStringLiteral("inna/")));
            EXPECT_TRUE(s.HTMLabel1->text().contains(p.plik));
        } else {
            EXPECT_EQ(PlikBazy, poprzedni) << p.plik.toStdString();
        }
    }
}

TEST_F(SrodowiskoStartu, WymuszonaAktualizacja)
{
    TFormStarter& s = Starter();
    const QString tekst = QStringLiteral(
        "Jeżeli opcja będzie włączona, to po połączeniu z bazą danych nastąpi sprawdzenie jej poprawności i "
        "aktualności.\n\nOpcja powinna być zawsze wyłączona!");
    s.Aktualizacjabazydanych1->trigger();
    EXPECT_TRUE(WymusAktualizacjeBazy);
    s.Aktualizacjabazydanych1->trigger();
    EXPECT_FALSE(WymusAktualizacjeBazy);
    EXPECT_EQ(komunikaty.pokazane, (QStringList{tekst, tekst}));

    // Opening the menu shows the flag as it is now (an upgrade run clears it).
    WymusAktualizacjeBazy = true;
    s.Plik1Click();
    EXPECT_TRUE(s.Aktualizacjabazydanych1->isChecked());
    WymusAktualizacjeBazy = false;
    s.Plik1Click();
    EXPECT_FALSE(s.Aktualizacjabazydanych1->isChecked());
}

// Every text of the start window shows whole, the event count's longer caption and the status bar too; the
// screenshot is kept for a look.
TEST_F(SrodowiskoStartu, TekstyOknaStartowegoMieszczaSie)
{
    TFormStarter& s = Starter();
    s.Button9->setText(mir::NapisZdarzenMedycznych(12));
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    EXPECT_EQ(wspolne::TekstyNieMieszczaSie(&s), QStringList());
    QDir().mkpath(QStringLiteral(MIR_BUILD_DIR "/zrzuty"));
    s.grab().save(QStringLiteral(MIR_BUILD_DIR "/zrzuty/okno_startowe.png"));
    s.hide();
}

// The same on a real X server with a window manager at 1366x768: the event count's caption whole at the
// fonts and frame the display gives, and the whole window, its frame included, on the screen (the manager's
// handle under it is no part of the window). A screenshot of the display is kept for a look.
TEST_F(SrodowiskoStartu, OknoStartowePodMenedzeremOkien)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return wspolne::UruchomTenTestPodX11();
    wspolne::MenedzerOkien menedzer;
    ASSERT_NO_FATAL_FAILURE(menedzer.Uruchom());
    TFormStarter& s = Starter();
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    for (int liczba : {0, 1, 12, 1234}) {
        SCOPED_TRACE(liczba);
        s.Button9->setText(mir::NapisZdarzenMedycznych(liczba));
        QTest::qWait(200);
        EXPECT_EQ(wspolne::TekstyNieMieszczaSie(&s).join(QLatin1Char('|')).toStdString(), std::string());
        const QRect ramka = s.frameGeometry();
        EXPECT_GT(ramka.height(), s.height()) << "no frame from the window manager";
        EXPECT_TRUE(s.screen()->availableGeometry().contains(ramka))
            << ramka.x() << ',' << ramka.y() << ' ' << ramka.width() << 'x' << ramka.height();
    }
    QDir().mkpath(QStringLiteral(MIR_BUILD_DIR "/zrzuty"));
    wspolne::Uruchom(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                QStringLiteral(MIR_BUILD_DIR "/zrzuty/x11_okno_startowe.png")});
    s.hide();
}

// The preview's caption, the print job title and the footer margin are set when the start window shows, not only
// when it becomes active: without a window manager (or before it activates the window) a module opened from the
// start window printed with the preview's own caption and no footer margin.
TEST_F(SrodowiskoStartu, WydrukiUstawionePrzyPokazaniuBezAktywacji)
{
    RejestrUslug().wydruki = &uslugi->wydruki;
    TFormStarter& s = Starter();
    const int stopka = Ust.WysokoscStopka;
    Ust.WysokoscStopka = 27;
    s.show();  // the activation comes later, through the event loop; showing alone must be enough
    EXPECT_EQ(uslugi->wydruki.frmPreview_.tytul, QStringLiteral("Mirovel Lekarski"));
    EXPECT_EQ(uslugi->wydruki.formCreateWydruk.dolnyMargines, 27);
    EXPECT_EQ(uslugi->wydruki.formCreateWydruk.tytulZadaniaWydruku, QStringLiteral("Wydruk z programu Mirovel Lekarski"));
    s.hide();
    Ust.WysokoscStopka = stopka;
    RejestrUslug().wydruki = nullptr;
}

TEST(SerwerPobierania, ZawszeHttpsINigdyBezUstawienia)
{
    struct Przypadek {
        const char* wartosc;
        const char* adres;
    };
    const Przypadek przypadki[] = {
        {"", ""},  // no host is built in: nothing is downloaded until one is set
        {"  / ", ""},
        {"lustro.example.org", "https://lustro.example.org/pobierz/leki/icd9_2021_09.xml"},
        {"http://lustro.example.org/", "https://lustro.example.org/pobierz/leki/icd9_2021_09.xml"},
        {" https://lustro.example.org:8443// ", "https://lustro.example.org:8443/pobierz/leki/icd9_2021_09.xml"},
    };
    for (const Przypadek& p : przypadki) {
        mir::PlikIni ini;
        if (*p.wartosc)
            ini.ZapiszTekst(QStringLiteral("Aktualizacja"), QStringLiteral("SerwerPobierania"), QLatin1String(p.wartosc));
        EXPECT_EQ(mir::AdresPobierania(mir::SerwerPobierania(ini), QStringLiteral("pobierz/leki/icd9_2021_09.xml")),
                  QLatin1String(p.adres))
            << p.wartosc;
    }
}

}  // namespace
}  // namespace start
