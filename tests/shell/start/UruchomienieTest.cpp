// The module launch: database creation on demand, the data files, login, connection and upgrade, the
// values kept in the database, station choice or the configuration password, the module, disconnection.
#include "Srodowisko.h"

#include "app/ui/UslugiProgramu.h"

#include "data/stanowiska/Stanowiska.h"
#include "data/stanowiska/WartosciBazy.h"

#include <QtCore/QDate>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

namespace start {
namespace {

const char kBrakStanowisk[] =
    "W programie nie zostało zdefiniowano stanowisko. Wejdź do konfiguracji i utwórz stanowisko!";

class Uruchomienie : public SrodowiskoStartu {
protected:
    /// Runs `sql` with `parametry` on the database file (test's own connection).
    void Sql(const QString& sql, const QVariantList& parametry = {})
    {
        auto c = Otworz(PlikBazy, QStringLiteral("medyk"));
        QString blad;
        EXPECT_TRUE(c->Exec(sql, parametry, &blad)) << blad.toStdString();
    }
    void ZapiszKod(int kod, const QString& wartosc)
    {
        auto c = Otworz(PlikBazy, QStringLiteral("medyk"));
        EXPECT_TRUE(ZapiszWartosc(*c, kod, wartosc));
    }
    /// The configuration password, stored as the program stores it (fewer rounds, for speed).
    void UstawHasloKonfiguracji(const QString& haslo)
    {
        Sql(QStringLiteral("update GRUPY set PASS=? where KOD=-100"), {mir::ZapisHasla(haslo, 1000)});
    }
    void WpiszHasloKonfiguracji(const QString& haslo)
    {
        odpowiedzi.Gdy<TFormWyborStanowiska>(QStringLiteral("hasło konfiguracji"), [haslo](TFormWyborStanowiska& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Logowanie do modułu KONFIGURACJA"));
            EXPECT_FALSE(d.AdvComboBoxStanowiska->isVisible());
            Wpisz(d, "AdvEditHaslo", haslo);
            Kliknij(d, "ButtonLoguj");
        });
    }
    bool Polaczona() const { return MirDM->ADOBazaMirovel.Connected(); }
};

// A data file left empty (by a download cut off before any of it came) holds nothing: it is fetched again as a
// missing one, while the files that hold something are not.
TEST_F(Uruchomienie, PustyPlikPomocniczyPobieranyPonownie)
{
    TFormStarter& s = Starter();
    ASSERT_TRUE(mir::PlikIni::ZapiszWartoscWPliku(PlikUstawien, QStringLiteral("Aktualizacja"), QStringLiteral("SerwerPobierania"),
                                                  QStringLiteral("lustro.example.org")));
    komunikaty.odpowiedzi = {true};  // create the database
    ZalogujHaslem(QStringLiteral("zlehaslo"));
    s.Button3->click();
    odpowiedzi.Sprawdz();
    ASSERT_EQ(pobrania.size(), 3);
    const QString dane = folderNaBaze + QLatin1Char('/');
    for (const auto& [nazwa, tresc] : {std::pair<const char*, QByteArray>{"pl-dict.oxt", "PK"},
                                       {"icd9_2021_09.xml", "<xml/>"}, {"icd10_2022_02.txt", ""}}) {
        QFile f(dane + QLatin1String(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    pobrania.clear();
    ZalogujHaslem(QStringLiteral("zlehaslo"));
    s.Button3->click();
    odpowiedzi.Sprawdz();
    EXPECT_EQ(pobrania, QStringList{QStringLiteral("https://lustro.example.org/pobierz/leki/icd10_2022_02.txt|") +
                                    dane + QStringLiteral("icd10_2022_02.txt|Baza kodów ICD-10")});
}

// Create, fail to log in, log in, upgrade, choose a station, run the module, disconnect.
TEST_F(Uruchomienie, BiuroOdUtworzeniaBazyDoRozlaczenia)
{
    TFormStarter& s = Starter();
    ASSERT_TRUE(mir::PlikIni::ZapiszWartoscWPliku(PlikUstawien, QStringLiteral("Aktualizacja"), QStringLiteral("SerwerPobierania"),
                                                  QStringLiteral("lustro.example.org")));
    komunikaty.odpowiedzi = {true};  // create the database
    ZalogujHaslem(QStringLiteral("zlehaslo"));
    s.Button3->click();
    odpowiedzi.Sprawdz();

    EXPECT_EQ(komunikaty.pytania, QStringList{QStringLiteral("Czy chcesz utworzyć nowy plik bazy danych?")});
    const QString dane = folderNaBaze + QLatin1Char('/');
    ASSERT_EQ(PlikBazy, dane + QStringLiteral("mirovel.db"));
    // Only data files are offered, over HTTPS, in this order; the libraries are not.
    EXPECT_EQ(pobrania,
              (QStringList{QStringLiteral("https://lustro.example.org/pobierz/mobile/pl-dict.oxt|") + dane +
                               QStringLiteral("pl-dict.oxt|Plik ze słownikiem do języka polskiego"),
                           QStringLiteral("https://lustro.example.org/pobierz/leki/icd9_2021_09.xml|") + dane +
                               QStringLiteral("icd9_2021_09.xml|Baza kodów ICD-9"),
                           QStringLiteral("https://lustro.example.org/pobierz/leki/icd10_2022_02.txt|") + dane +
                               QStringLiteral("icd10_2022_02.txt|Baza kodów ICD-10")}));
    EXPECT_EQ(PlikSlownikaPisowni, dane + QStringLiteral("pl-dict.oxt"));
    // The wrong password: the connection error in the general error box, nothing shown, nothing open.
    EXPECT_EQ(bledy.size(), 1);
    EXPECT_EQ(pacjenci->biuro.pokazano, 0);
    EXPECT_FALSE(Polaczona());

    Sql(QStringLiteral("update STANOWISKA set PASS=?, NAZWA_LEKARZA=?"),
        {mir::ZapisHasla(QStringLiteral("tajne1"), 1000), QStringLiteral("dr Nowak")});
    ZapiszKod(630, QStringLiteral("abc"));  // not a number: the default, and the launch goes on
    ZapiszKod(280, QStringLiteral("5"));
    uslugi->ezdrowie.formZM.liczbaZdarzen = 3;
    WymusAktualizacjeBazy = true;

    bledy.clear();
    ZalogujHaslem(QStringLiteral("medyk"));
    odpowiedzi.Gdy<TFormWyborStanowiska>(QStringLiteral("stanowisko"), [this](TFormWyborStanowiska& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Logowanie do mirovelu"));
        EXPECT_FALSE(d.LabelLogowanieRejestracja->isVisible());
        QComboBox* lista = Kontrolka<QComboBox>(d, "AdvComboBoxStanowiska");
        ASSERT_EQ(lista->count(), 1);
        EXPECT_EQ(lista->currentText(), QStringLiteral("Stanowisko"));
        Wpisz(d, "AdvEditHaslo", QStringLiteral("zle12"));
        Kliknij(d, "ButtonLoguj");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(komunikaty.pokazane.value(komunikaty.pokazane.size() - 1), QStringLiteral("Błędne hasło!"));
        EXPECT_EQ(d.IdStanowiska, -1);
        Wpisz(d, "AdvEditHaslo", QStringLiteral("tajne1"));
        Kliknij(d, "ButtonLoguj");
    });
    s.Button3->click();
    odpowiedzi.Sprawdz();

    EXPECT_EQ(bledy, QStringList());
    EXPECT_FALSE(WymusAktualizacjeBazy);  // the upgrade ran on this connection and cleared it
    ASSERT_EQ(pacjenci->biuro.pokazano, 1);
    EXPECT_TRUE(pacjenci->biuro.polaczonaPodczasPokazu);
    EXPECT_FALSE(Polaczona());
    EXPECT_EQ(Okno<TFormWyborStanowiska>().NazwaLekarza, QStringLiteral("dr Nowak"));
    const QString dzis = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(uslugi->Wywolania(QStringLiteral("TFormWizyty::")),
              (QStringList{QStringLiteral("TFormWizyty::Ustaw(true,") + Sciezka(QStringLiteral("docs/")) +
                               QStringLiteral(",0,") + dzis + QLatin1Char(',') + dzis + QStringLiteral(",1)"),
                           QStringLiteral("TFormWizyty::UstawPrawaStanowiska()"), QStringLiteral("TFormWizyty::ShowModal()")}));
    EXPECT_EQ(uslugi->wizyty.formSlownikWybor.idStanowiska, 1);
    EXPECT_EQ(PlikIgnorowanych, dane + QStringLiteral("ignoredList_1.txt"));
    EXPECT_EQ(s.Button9->text(), QStringLiteral("Zdarzenia Medyczne [3]"));
    EXPECT_EQ(uslugi->podpisy.formSignTab.trybBiometrii, 1);
    EXPECT_EQ(WartosciUruchomienia.LiczbaPunktow, 5);
    EXPECT_EQ(Otworz(PlikBazy, QStringLiteral("medyk"))->Scalar(QStringLiteral("select wersja from wersja_bazy")).toInt(),
              mir::WersjaSchematu);
}

TEST_F(Uruchomienie, BezBazyOdpowiedzNieKonczy)
{
    TFormStarter& s = Starter();
    komunikaty.odpowiedzi = {false};
    s.Button3->click();
    EXPECT_EQ(komunikaty.pytania, QStringList{QStringLiteral("Czy chcesz utworzyć nowy plik bazy danych?")});
    EXPECT_TRUE(pobrania.isEmpty());
    EXPECT_TRUE(PlikBazy.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folderNaBaze + QStringLiteral("/mirovel.db")));
}

// Files present are not offered; the ICD-10 file of the program's folder is copied over the data folder's.
TEST_F(Uruchomienie, PlikiPomocniczeObecne)
{
    Starter();
    UzyjGotowejBazy();
    const QString dane = FolderDanych;
    for (const char* p : {"pl-dict.oxt", "icd9_2021_09.xml", "icd10_2022_02.txt"}) {
        QFile f(dane + QLatin1String(p));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stary");
    }
    QDir().mkpath(Sciezka(QStringLiteral("app/klasyfikacja")));
    {
        QFile f(Sciezka(QStringLiteral("app/klasyfikacja/icd10_2022_02.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("A00 Cholera\n");
    }
    odpowiedzi.Gdy<TFormLogin>(QStringLiteral("login zamknięty"), [](TFormLogin& d) { Kliknij(d, "Button1"); });
    starter->Button3->click();
    EXPECT_TRUE(pobrania.isEmpty());
    QFile icd10(dane + QStringLiteral("icd10_2022_02.txt"));
    ASSERT_TRUE(icd10.open(QIODevice::ReadOnly));
    EXPECT_EQ(icd10.readAll(), QByteArray("A00 Cholera\n"));
    EXPECT_EQ(pacjenci->biuro.pokazano, 0);
    EXPECT_FALSE(Polaczona());
}

// With no download address set, a missing helper file is offered from disk: the chosen ICD-10 list goes into
// the data folder, a cancelled choice leaves the ICD-9 list missing, and nothing is downloaded.
TEST_F(Uruchomienie, BezAdresuPlikiPomocniczeZDysku)
{
    Starter();
    UzyjGotowejBazy();
    const QString dane = FolderDanych;
    const QString wybrany = Sciezka(QStringLiteral("pobrane/icd10.txt"));
    QDir().mkpath(Sciezka(QStringLiteral("pobrane")));
    {
        QFile f(wybrany);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("J06.9 Ostre zaka\xc5\xbc""enie g\xc3\xb3rnych dr\xc3\xb3g oddechowych\n");
    }
    QStringList wskazane;
    starter->WybierzPlikPomocniczy = [&](const mir::PlikPomocniczy& p) {
        wskazane << p.Nazwa;
        return p.Rodzaj == mir::RodzajPlikuPomocniczego::ICD10 ? wybrany : QString();
    };
    komunikaty.domyslnie = true;
    odpowiedzi.Gdy<TFormLogin>(QStringLiteral("login zamknięty"), [](TFormLogin& d) { Kliknij(d, "Button1"); });
    starter->Button3->click();
    EXPECT_TRUE(pobrania.isEmpty());
    // Each question says which file is expected (the list, who publishes it, its form) and that it is the one
    // the office downloaded.
    const struct {
        const char* brak;
        QString oczekiwany;
    } pytania[] = {
        {"Brak bazy kodów ICD-9.", QStringLiteral("Potrzebny jest polski słownik procedur medycznych ICD-9 opublikowany "
                                                  "przez Centrum e-Zdrowia w postaci XML (plik .xml).")},
        {"Brak bazy kodów ICD-10.",
         QStringLiteral("Potrzebny jest polski słownik ICD-10 opublikowany przez Centrum e-Zdrowia: plik XML w "
                        "postaci, w jakiej go udostępnia (plik .xml, jak słownik ICD-9), albo plik tekstowy UTF-8, w "
                        "którym każdy wiersz to kod i nazwa (np. \"J06.9 Ostre zakażenie górnych dróg "
                        "oddechowych\").")},
    };
    for (const auto& p : pytania)
        EXPECT_TRUE(komunikaty.pytania.contains(
            QString::fromUtf8(p.brak)
            + QStringLiteral("\r\n\r\nPliku nie można pobrać: adres serwera pobierania nie jest ustawiony.\r\n\r\n")
            + p.oczekiwany + QStringLiteral("\r\nCzy chcesz wskazać na dysku ten plik, pobrany wcześniej przez gabinet?")))
            << komunikaty.pytania.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(wskazane.contains(QStringLiteral("Baza kodów ICD-9")));
    EXPECT_TRUE(wskazane.contains(QStringLiteral("Baza kodów ICD-10")));
    EXPECT_TRUE(komunikaty.pokazane.contains(QStringLiteral("Plik [Baza kodów ICD-10] został wczytany.")));
    QFile icd10(dane + QStringLiteral("icd10_2022_02.txt"));
    ASSERT_TRUE(icd10.open(QIODevice::ReadOnly));
    EXPECT_TRUE(icd10.readAll().startsWith("J06.9 "));
    EXPECT_FALSE(QFileInfo::exists(dane + QStringLiteral("icd9_2021_09.xml")));
}

// The spelling package is offered only when the system has no Polish dictionary either (both its files).
TEST_F(Uruchomienie, SlownikPisowniZSystemuNieJestPobierany)
{
    Starter();
    const auto pierwszy = [] { return mir::PlikiPomocnicze().first().Nazwa; };
    const QString slownik = QStringLiteral("Plik ze słownikiem do języka polskiego");
    EXPECT_EQ(pierwszy(), slownik);
    QDir().mkpath(Sciezka(QStringLiteral("hunspell")));
    for (const char* p : {"hunspell/pl_PL.aff", "hunspell/pl_PL.dic"}) {
        EXPECT_EQ(pierwszy(), slownik);
        QFile f(Sciezka(QLatin1String(p)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(pierwszy(), QStringLiteral("Baza kodów ICD-9"));
    EXPECT_EQ(mir::PlikiPomocnicze().size(), 2);
}

// The configuration asks its password; the connection is closed afterwards in every outcome.
TEST_F(Uruchomienie, KonfiguracjaPytaOHaslo)
{
    TFormStarter& s = Starter();
    UzyjGotowejBazy();
    UstawHasloKonfiguracji(QStringLiteral("admin1"));

    ZalogujHaslem(QStringLiteral("medyk"));
    WpiszHasloKonfiguracji(QStringLiteral("zle123"));
    s.Button4->click();
    odpowiedzi.Sprawdz();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Błędne hasło do modułu KONFIGURACJA!")});
    EXPECT_EQ(konfiguracja.pokazano, 0);
    EXPECT_FALSE(Polaczona());

    // A stored database password: no login dialog.
    Ust.BazaHaslo = QStringLiteral("medyk");
    WpiszHasloKonfiguracji(QStringLiteral("admin1"));
    s.Button4->click();
    EXPECT_EQ(konfiguracja.pokazano, 1);
    EXPECT_EQ(konfiguracja.przygotujId, -1);
    EXPECT_FALSE(konfiguracja.przygotujWybor);
    EXPECT_TRUE(konfiguracja.polaczonaPodczasPokazu);
    EXPECT_FALSE(Polaczona());
    EXPECT_EQ(bledy, QStringList());
}

// With no configuration password yet, nobody enters until one is set.
TEST_F(Uruchomienie, KonfiguracjaBezHaslaUstawiaHasloNajpierw)
{
    TFormStarter& s = Starter();
    UzyjGotowejBazy();
    Ust.BazaHaslo = QStringLiteral("medyk");

    WpiszHasloKonfiguracji(QString());
    odpowiedzi.Gdy<TPasswordDlg>(QStringLiteral("nowe hasło"), [](TPasswordDlg& d) {
        Wpisz(d, "LE1", QStringLiteral("admin1"));
        Wpisz(d, "LE2", QStringLiteral("admin1"));
        Kliknij(d, "SBHaslo");
    });
    s.Button4->click();
    odpowiedzi.Sprawdz();
    ASSERT_EQ(komunikaty.pokazane.size(), 2);
    EXPECT_EQ(komunikaty.pokazane.at(1), QStringLiteral("Hasło zostało zmienione!"));
    EXPECT_EQ(konfiguracja.pokazano, 1);
    EXPECT_FALSE(Polaczona());

    const QString zapis = Otworz(PlikBazy, QStringLiteral("medyk"))
                              ->Scalar(QStringLiteral("select PASS from GRUPY where KOD=-100"))
                              .toString();
    EXPECT_EQ(mir::PorownajHaslo(QStringLiteral("admin1"), zapis), mir::ZgodnoscHasla::Zgodne);

    // Closing the password dialog without a change keeps the module shut.
    Sql(QStringLiteral("update GRUPY set PASS='' where KOD=-100"));
    WpiszHasloKonfiguracji(QString());
    odpowiedzi.Gdy<TPasswordDlg>(QStringLiteral("zamknij"), [](TPasswordDlg& d) { Kliknij(d, "Button1"); });
    s.Button4->click();
    EXPECT_EQ(konfiguracja.pokazano, 1);
    EXPECT_FALSE(Polaczona());
}

// A module that throws still leaves the database disconnected, and the next launch runs.
TEST_F(Uruchomienie, WyjatekModuluRozlaczaBaze)
{
    TFormStarter& s = Starter();
    UzyjGotowejBazy();
    UstawHasloKonfiguracji(QStringLiteral("admin1"));
    Ust.BazaHaslo = QStringLiteral("medyk");
    konfiguracja.rzuc = true;
    WpiszHasloKonfiguracji(QStringLiteral("admin1"));
    EXPECT_THROW(s.UruchomModul(s.Button4), mir::DbError);
    EXPECT_EQ(konfiguracja.pokazano, 1);
    EXPECT_TRUE(konfiguracja.polaczonaPodczasPokazu);
    EXPECT_FALSE(Polaczona());

    konfiguracja.rzuc = false;
    WpiszHasloKonfiguracji(QStringLiteral("admin1"));
    s.UruchomModul(s.Button4);
    EXPECT_EQ(konfiguracja.pokazano, 2);
    EXPECT_FALSE(Polaczona());
}

TEST_F(Uruchomienie, ZdarzeniaMedyczne)
{
    TFormStarter& s = Starter();
    UzyjGotowejBazy();
    UstawHasloKonfiguracji(QStringLiteral("admin1"));
    Ust.BazaHaslo = QStringLiteral("medyk");
    uslugi->ezdrowie.formZM.liczbaZdarzen = 0;

    WpiszHasloKonfiguracji(QStringLiteral("zle123"));
    s.Button9->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Błędne hasło do modułu Zdarzeń Medycznych!\r\nHasło "
                                                              "jest takie same jak do modułu Konfiguracja.")});
    EXPECT_TRUE(uslugi->Wywolania(QStringLiteral("TFormZM::ShowModal")).isEmpty());

    WpiszHasloKonfiguracji(QStringLiteral("admin1"));
    s.Button9->click();
    EXPECT_EQ(uslugi->Wywolania(QStringLiteral("TFormZM::")),
              (QStringList{QStringLiteral("TFormZM::UstawStanowisko(false,-1)"),
                           QStringLiteral("TFormZM::UstawKopieRobocze(true,") + FolderDanych + QLatin1Char(')'),
                           QStringLiteral("TFormZM::ShowModal()"), QStringLiteral("TFormZM::LiczbaZdarzenDoWyslania()")}));
    EXPECT_EQ(s.Button9->text(), QStringLiteral("Zdarzenia Medyczne"));
    EXPECT_FALSE(Polaczona());
}

TEST_F(Uruchomienie, RejestracjaZeStanowiskiemLubBezLogowania)
{
    TFormStarter& s = Starter();
    UzyjGotowejBazy();
    Ust.BazaHaslo = QStringLiteral("medyk");

    odpowiedzi.Gdy<TFormWyborStanowiska>(QStringLiteral("rejestracja"), [](TFormWyborStanowiska& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Logowanie do rejestracji"));
        EXPECT_TRUE(d.LabelLogowanieRejestracja->isVisible());
        Kliknij(d, "ButtonLoguj");  // a station without a password takes any text
    });
    s.Button2->click();
    odpowiedzi.Sprawdz();
    EXPECT_EQ(uslugi->rejestracja.formRejestracjaKalendarz.ustawienia.IdStanowiska, 1);
    EXPECT_EQ(uslugi->rejestracja.formRejestracjaKalendarz.ustawienia.IdWybranegoPacjenta, -1);
    EXPECT_EQ(uslugi->Wywolania(QStringLiteral("TFormRejestracjaKalendarz::ShowModal")).size(), 1);

    // Registration without login: no station dialog, the calendar for no station. While it runs the start
    // window takes no click, and its module buttons, "Zakończ", its "Plik" and "Pomoc" menus and its links say
    // so; afterwards they are back.
    ZapiszKod(420, QStringLiteral("T"));
    const QList<QWidget*> kontrolki{s.Button3,   s.Button2,   s.Button4,        s.Button9,
                                    s.Button1,   s.HTMLabel2, s.HTMLabelBezAkt, s.HTMLabelDokAkt};
    const QList<QAction*> menu{s.Plik1->menuAction(), s.Pomoc1->menuAction()};
    QList<bool> wlaczonePodczas;
    uslugi->rejestracja.formRejestracjaKalendarz.przyShowModal = [&] {
        for (QWidget* k : kontrolki)
            wlaczonePodczas << k->isEnabled();
        for (QAction* a : menu)
            wlaczonePodczas << a->isEnabled();
    };
    s.Button2->click();
    EXPECT_EQ(wlaczonePodczas, QList<bool>(kontrolki.size() + menu.size(), false));
    for (QWidget* k : kontrolki)
        EXPECT_TRUE(k->isEnabled()) << k->objectName().toStdString();
    for (QAction* a : menu)
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_EQ(uslugi->rejestracja.formRejestracjaKalendarz.ustawienia.IdStanowiska, -1);
    EXPECT_EQ(uslugi->Wywolania(QStringLiteral("TFormRejestracjaKalendarz::ShowModal")).size(), 2);
    EXPECT_FALSE(Polaczona());
}

TEST_F(Uruchomienie, BrakAktywnychStanowisk)
{
    TFormStarter& s = Starter();
    UzyjGotowejBazy();
    Ust.BazaHaslo = QStringLiteral("medyk");
    Sql(QStringLiteral("update STANOWISKA set STATUS='Nie'"));
    s.Button3->click();
    s.Button2->click();
    EXPECT_EQ(komunikaty.pokazane, (QStringList{QString::fromUtf8(kBrakStanowisk), QString::fromUtf8(kBrakStanowisk)}));
    EXPECT_EQ(pacjenci->biuro.pokazano, 0);
    EXPECT_FALSE(Polaczona());
}

// A module that did not register is caught by the start-up check, by name, before any window could reach it.
TEST_F(Uruchomienie, ModulNiezarejestrowany)
{
    Starter();
    RejestrUslug().ezdrowie = nullptr;
    const QStringList brak = mir::BrakujaceUslugi();
    EXPECT_TRUE(brak.contains(QStringLiteral("UslugiEZdrowia"))) << brak.join(' ').toStdString();
    EXPECT_FALSE(brak.contains(QStringLiteral("UslugiPacjentow")));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    EXPECT_TRUE(pobrania.isEmpty());
    EXPECT_FALSE(Polaczona());
}

}  // namespace
}  // namespace start
