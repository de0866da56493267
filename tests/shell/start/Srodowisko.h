#pragma once
// The start window's tests: a whole program in a temporary folder (folders, settings, secrets in memory,
// the data module with the real schema upgrade, recording neighbours), answers to the message boxes, and
// responders that work the modal dialogs while they are shown.
#include "common/FakeUslugi.h"
#include "common/SqlcipherCli.h"
#include "common/WypisTekstu.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/schema/AktualizacjaBazy.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "shell/Baza.h"
#include "shell/Globalne.h"
#include "shell/KomunikatyStartu.h"
#include "shell/PlikIni.h"
#include "shell/SecretStore.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "shell/ui/MirAplikacja.h"
#include "shell/ui/Okna.h"
#include "shell/ui/PasswordDlg.h"
#include "shell/ui/TFormLogin.h"
#include "shell/ui/TFormStarter.h"
#include "shell/ui/WyborStanowiska.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace start {

/// The message boxes: every text shown and every question asked, answered from a queue.
class Komunikaty : public mir::PytaniaIKomunikaty {
public:
    QStringList pokazane;
    QStringList pytania;
    QList<bool> odpowiedzi;      // taken from the front; empty: `domyslnie`
    bool domyslnie = false;

    void Pokaz(const QString& tekst) override { pokazane << tekst; }
    bool ZapytajTak(const QString& tytul, const QString& pytanie) override
    {
        EXPECT_EQ(tytul, QStringLiteral("Uwaga"));
        pytania << pytanie;
        return odpowiedzi.isEmpty() ? domyslnie : odpowiedzi.takeFirst();
    }
};

/// Works the modal dialogs of a test: each responder waits for a visible modal dialog of its class and
/// acts on it once. A responder that never acted fails the test.
class Odpowiedzi {
public:
    ~Odpowiedzi() { Zatrzymaj(); }

    template <class T>
    void Gdy(const QString& opis, std::function<void(T&)> akcja)
    {
        auto wpis = std::make_shared<Wpis>();
        wpis->opis = opis;
        wpis->timer = new QTimer;
        wpis->timer->setInterval(5);
        std::weak_ptr<Wpis> slaby = wpis;
        QObject::connect(wpis->timer.data(), &QTimer::timeout, [slaby, akcja]() {
            auto w = slaby.lock();
            if (!w || w->wykonano)
                return;
            T* okno = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!okno || !okno->isVisible())
                return;
            w->wykonano = true;
            w->timer->stop();
            akcja(*okno);
        });
        wpis->timer->start();
        m_wpisy.push_back(wpis);
    }

    /// Fails for every responder whose dialog never showed; stops them all.
    void Sprawdz()
    {
        for (const auto& w : m_wpisy)
            EXPECT_TRUE(w->wykonano) << "dialog never shown: " << w->opis.toStdString();
        Zatrzymaj();
    }

private:
    struct Wpis {
        QPointer<QTimer> timer;
        bool wykonano = false;
        QString opis;
        ~Wpis() { delete timer.data(); }
    };
    void Zatrzymaj() { m_wpisy.clear(); }
    std::vector<std::shared_ptr<Wpis>> m_wpisy;
};

template <class T>
T* Kontrolka(QWidget& okno, const char* nazwa)
{
    T* k = okno.findChild<T*>(QLatin1String(nazwa));
    EXPECT_NE(k, nullptr) << nazwa;
    return k;
}

/// Types a text into an edit found by name (the edit is emptied first).
inline void Wpisz(QWidget& okno, const char* edycja, const QString& tekst)
{
    QLineEdit* e = Kontrolka<QLineEdit>(okno, edycja);
    if (!e)
        return;
    e->clear();
    // Key by key with the character as the event's text, so that letters beyond ASCII are typed too.
    for (const QChar z : tekst)
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(z), Qt::NoModifier);
}

inline void Kliknij(QWidget& okno, const char* przycisk)
{
    if (QPushButton* p = Kontrolka<QPushButton>(okno, przycisk))
        QTest::mouseClick(p, Qt::LeftButton);
}

/// The office window: records through the shared fake and notes whether the database was connected
/// while it was shown; can be made to throw.
class Biuro : public uslugi::TFormWizyty {
public:
    explicit Biuro(fake::FormWizyty& zapis) : m_zapis(zapis) {}
    int pokazano = 0;
    bool polaczonaPodczasPokazu = false;
    bool rzuc = false;
    void Ustaw(const UstawieniaFormWizyty& u) override { m_zapis.Ustaw(u); }
    void UstawPrawaStanowiska() override { m_zapis.UstawPrawaStanowiska(); }
    int ShowModal() override
    {
        ++pokazano;
        polaczonaPodczasPokazu = MirDM && MirDM->ADOBazaMirovel.Connected();
        m_zapis.ShowModal();
        if (rzuc)
            throw std::runtime_error("awaria modułu");
        return 1;
    }
    void OdswiezPanelPacjenta() override {}
    void OdswiezZdjeciaIDokumenty() override {}
    void UstawStopkeWydruku() override {}
    int WydrukOpisuWizyty(bool, bool, bool, bool, const QString&) override { return 0; }
    void WydrukRecepty(bool, const QString&, const QString&) override {}
    void DrukujKarte() override {}
    void doszpitala1Click() override {}
    void nabadanieTKtrybambulatoryjny1Click() override {}
    void Orzeczenielekarskie1Click(int) override {}
    void Zawiadczenielekarskieoglne1Click() override {}
    void dolaboratorium1Click() override {}
    void kartabadaniahistopatologicznego1Click() override {}
    void Wynikkonsultacjispecjalistycznej1Click() override {}
    void ZLECENIENAZAOPATRZENIEWWYROBYMEDYCZNE1Click() override {}
    void ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1Click() override {}
    void DrukujDokumentZSzablonu(int, int, const QString&, const QString&, int) override {}
    void zszablonu1Click() override {}
    void UstawRozpoznanieWstepne(const QString&) override {}
    void dopracownidiagnostycznej1Click(int) override {}
    void DopracowniTK1Click() override {}
    void nabadanierezonanesemmagnetycznym1Click(int) override {}
    void Informacjadlalekarzakierujcego1Click() override {}
    void Zawiadczenielekraskie1Click() override {}
    void Owiadczenienawykonaniezabiegu1Click() override {}
    void Maazgodanazabieg1Click() override {}
    void Kartainformacyjna1Click() override {}
    void Listownik1Click() override {}
    void Szkicownik1Click() override {}
    int DrukujUpowaznienie(int, int, int) override { return 1; }

private:
    fake::FormWizyty& m_zapis;
};

class Pacjenci : public UslugiPacjentow {
public:
    explicit Pacjenci(fake::Pacjenci& f) : biuro(f.formWizyty), m_f(f) {}
    Biuro biuro;
    uslugi::TFormWizyty& FormWizyty() override { return biuro; }
    uslugi::TFormWizyty* FormWizytyJesliIstnieje() override { return &biuro; }
    uslugi::TFormOsoba& FormOsoba() override { return m_f.FormOsoba(); }
    uslugi::TFormImportCSV& FormImportCSV() override { return m_f.FormImportCSV(); }
    uslugi::TFormKartaStalego& FormKartaStalego() override { return m_f.FormKartaStalego(); }
    void UstawWersjeIrlandzka() override { m_f.UstawWersjeIrlandzka(); }
    uslugi::TFormBazaOsob& FormBazaOsob() override { return m_f.FormBazaOsob(); }
    void DrukujKarteHistoriiChoroby(mir::TADOQuery& zbior) override { m_f.DrukujKarteHistoriiChoroby(zbior); }
    void DrukujUpowaznienie(int idPacjenta, int idWizyty, int tryb) override
    {
        m_f.DrukujUpowaznienie(idPacjenta, idWizyty, tryb);
    }
    uslugi::TFormSkanuj& FormSkanuj() override { return m_f.FormSkanuj(); }
    uslugi::TFormRaportKartyKlienta& FormRaportKartyKlienta() override { return m_f.FormRaportKartyKlienta(); }
    uslugi::TFormWystawRachunek& FormWystawRachunek() override { return m_f.FormWystawRachunek(); }

private:
    fake::Pacjenci& m_f;
};

/// The configuration window.
class Konfiguracja : public uslugi::TFormStanowiska {
public:
    int pokazano = 0;
    int przygotujId = 0;
    bool przygotujWybor = true;
    bool polaczonaPodczasPokazu = false;
    bool rzuc = false;
    void Przygotuj(int id, bool wybor) override
    {
        przygotujId = id;
        przygotujWybor = wybor;
    }
    int ShowModal() override
    {
        ++pokazano;
        polaczonaPodczasPokazu = MirDM && MirDM->ADOBazaMirovel.Connected();
        if (rzuc)
            throw mir::DbError(QStringLiteral("awaria konfiguracji"));
        return 1;
    }
};

/// Runs the sqlcipher command-line tool on `plik` with `skrypt` on its input; the exit code and the
/// standard output and error together.
inline int Sqlcipher(const QString& plik, const QString& skrypt, QString* wyjscie)
{
    const wspolne::WynikProgramu w = wspolne::Sqlcipher(plik, skrypt.toUtf8(), true, 10000);
    if (!w.uruchomiony)
        return -1;
    if (wyjscie)
        *wyjscie = QString::fromUtf8(w.wyjscie);
    return w.kod;
}

/// Does the CLI read the schema of `plik` with `haslo` (a passphrase)?
inline bool SqlcipherOtwiera(const QString& plik, const QString& haslo)
{
    QString wyjscie;
    const int kod = Sqlcipher(plik,
                              QStringLiteral("PRAGMA key = '") + haslo + QStringLiteral("';\n"
                                                                                        "SELECT count(*) FROM sqlite_master;\n"),
                              &wyjscie);
    bool liczba = false;
    const int n = wyjscie.trimmed().toInt(&liczba);
    return kod == 0 && liczba && n > 0;
}

class SrodowiskoStartu : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    Komunikaty komunikaty;
    QStringList bledy;                 // the general error box
    QStringList pobrania;              // adres|plik|nazwa of every offered download
    Odpowiedzi odpowiedzi;
    std::unique_ptr<TMirDM> dm;
    std::unique_ptr<FakeUslugi> uslugi;
    std::unique_ptr<Pacjenci> pacjenci;
    Konfiguracja konfiguracja;
    std::unique_ptr<TFormStarter> starter;
    QString folderNaBaze;              // what FolderDialog1 answers

    QString Sciezka(const QString& wzgledna) const { return tmp.path() + QLatin1Char('/') + wzgledna; }

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        mir::UstawSejf(std::make_unique<mir::InMemorySecretStore>());
        mir::UstawKomunikatyStartu(&komunikaty);
        MirAplikacja::UstawZglaszacza([this](const QString& t) { bledy << t; });
        dm = std::make_unique<TMirDM>();
        MirDM = dm.get();
        dm->AktualizacjaSchematu = AktualizujSchematBazy;
        mir::HakiAktualizacjiBazy().Komunikat = [](const QString& t) { ADD_FAILURE() << t.toStdString(); };
        uslugi = std::make_unique<FakeUslugi>();
        pacjenci = std::make_unique<Pacjenci>(uslugi->pacjenci);
        RejestrUslug().pacjenci = pacjenci.get();
        mir::UstawOknoKonfiguracji(&konfiguracja);
        Ust = Ustawienia();
        QDir().mkpath(Sciezka(QStringLiteral("app")));
        folderNaBaze = Sciezka(QStringLiteral("dane"));
        QDir().mkpath(folderNaBaze);
        // A machine without hunspell-pl unless a test says otherwise.
        SlownikSystemowyPisowni = Sciezka(QStringLiteral("hunspell/pl_PL"));
    }

    void TearDown() override
    {
        odpowiedzi.Sprawdz();
        starter.reset();
        Okna::ZniszczWszystkie();
        mir::UstawOknoKonfiguracji(nullptr);
        RejestrUslug().pacjenci = nullptr;
        uslugi.reset();
        pacjenci.reset();
        if (dm)
            dm->RozlaczBaze();
        MirDM = nullptr;
        dm.reset();
        mir::HakiAktualizacjiBazy().Komunikat = nullptr;
        MirAplikacja::UstawZglaszacza(nullptr);
        mir::UstawKomunikatyStartu(nullptr);
        Ust = Ustawienia();
        WymusAktualizacjeBazy = false;
        SlownikSystemowyPisowni = QStringLiteral("/usr/share/hunspell/pl_PL");
    }

    mir::WejscieFolderow Wejscie() const
    {
        mir::WejscieFolderow we;
        we.PlikProgramu = Sciezka(QStringLiteral("app/mirovel"));
        we.FolderKonfiguracjiSystemu = Sciezka(QStringLiteral("config"));
        we.FolderDokumentowSystemu = Sciezka(QStringLiteral("docs"));
        we.Istnieje = [](const QString& p) { return QFileInfo(p).isFile(); };
        we.FolderZUstawien = [](const QString& plik) {
            return mir::PlikIni(plik).CzytajTekst(QStringLiteral("Baza"), QStringLiteral("Folder"), QString());
        };
        return we;
    }

    /// The start window over the temporary folders, with the built template and recorded downloads.
    TFormStarter& Starter()
    {
        starter.reset();
        starter = std::make_unique<TFormStarter>(Wejscie());
        starter->SzablonBazy = QStringLiteral(MIR_BUILD_DIR "/baza/dbtemp");
        starter->WybierzFolder = [this](const QString&) { return folderNaBaze; };
        starter->PobierzPlik = [this](const QString& adres, const mir::PlikPomocniczy& p) {
            pobrania << adres + QLatin1Char('|') + p.Plik + QLatin1Char('|') + p.Nazwa;
            return 0;
        };
        // Tests that do not look at the helper files are not asked about them.
        starter->WybierzPlikPomocniczy = nullptr;
        starter->OtworzStrone = [](const QString&) {};
        return *starter;
    }

    /// A new database in folderNaBaze through the start window.
    void UtworzBaze()
    {
        ASSERT_TRUE(starter);
        ASSERT_TRUE(starter->UtworzBaze()) << komunikaty.pokazane.join(QLatin1Char('|')).toStdString();
    }

    /// A database made once per test program (created and upgraded like any new one, password "medyk"),
    /// copied into folderNaBaze and chosen through "Zmień bazę danych ...", for tests about what comes
    /// after the creation.
    void UzyjGotowejBazy()
    {
        ASSERT_TRUE(starter);
        static QTemporaryDir wzor;
        static QString plikWzoru;
        if (plikWzoru.isEmpty()) {
            TMirDM dmWzoru;
            dmWzoru.AktualizacjaSchematu = AktualizujSchematBazy;
            const mir::TworzenieBazy t = mir::UtworzPlikBazy(dmWzoru, QStringLiteral(MIR_BUILD_DIR "/baza/dbtemp"),
                                                             wzor.path(), QStringLiteral("medyk"));
            ASSERT_EQ(t.Wynik, mir::WynikTworzeniaBazy::Utworzona) << t.Blad.toStdString();
            plikWzoru = t.Plik;
        }
        const QString plik = folderNaBaze + QStringLiteral("/mirovel.db");
        ASSERT_TRUE(QFile::copy(plikWzoru, plik));
        starter->WybierzPlikBazy = [plik](const QString&) { return plik; };
        starter->Zmiebazdanych1Click();
        ASSERT_EQ(PlikBazy, plik);
    }

    /// Opens the file with a key; the connection for a test's own reading and writing.
    static std::unique_ptr<mir::DbConnection> Otworz(const QString& plik, const QString& haslo)
    {
        auto c = std::make_unique<mir::DbConnection>();
        QString blad;
        EXPECT_TRUE(c->Open(plik, haslo.toUtf8(), false, &blad)) << blad.toStdString();
        return c;
    }

    /// Answers the login dialog with a password.
    void ZalogujHaslem(const QString& haslo)
    {
        odpowiedzi.Gdy<TFormLogin>(QStringLiteral("login ") + haslo, [haslo](TFormLogin& d) {
            Wpisz(d, "AdvEditHaslo", haslo);
            Kliknij(d, "ButtonLoguj");
        });
    }
};

}  // namespace start
