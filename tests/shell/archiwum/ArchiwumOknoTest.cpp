// The backup window driven as a user would: its pages, messages and the files it leaves.
#include "KopiaTestowa.h"

#include "shell/ArchiwumKopii.h"
#include "shell/KomunikatyStartu.h"
#include "shell/SecretStore.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/TFormArchiwum.h"
#include "shell/ui/TFormLogin.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

using namespace kopiatest;

namespace {

class ArchiwumOkno : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString dane, kopie;
    Zapis zapis;
    std::unique_ptr<TFormArchiwum> okno;
    mir::InMemorySecretStore* sejf = nullptr;
    QString zapamietane;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dane = tmp.filePath(QStringLiteral("dane"));
        kopie = tmp.filePath(QStringLiteral("kopie"));
        QDir().mkpath(kopie);
        ASSERT_NO_FATAL_FAILURE(UtworzBaze(QDir(dane).filePath(kBaza), kKlucz, 20));
        ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(dane).filePath(QStringLiteral("dokumentacja/wynik.pdf")), "pdf"));
        mir::UstawKomunikatyStartu(&zapis);
        auto s = std::make_unique<mir::InMemorySecretStore>();
        sejf = s.get();
        mir::UstawSejf(std::move(s));
        zapamietane = Ust.BazaHaslo;
        Ust.BackupFolder = kopie;
        okno = std::make_unique<TFormArchiwum>();
        okno->PodajKlucz = [](const QString&, QByteArray& k) {
            k = kKlucz;
            return true;
        };
        okno->FolderZrodlowy = dane;
    }

    void TearDown() override
    {
        okno.reset();
        Okna::ZniszczWszystkie();
        Ust.BazaHaslo = zapamietane;
        mir::UstawSejf(nullptr);
        mir::UstawKomunikatyStartu(nullptr);
    }

    void Pokaz(int tryb)
    {
        okno->Tryb = tryb;
        okno->show();
        QCoreApplication::processEvents();
    }

    template <class T>
    T* Kontrolka(const char* nazwa)
    {
        T* k = okno->findChild<T*>(QString::fromLatin1(nazwa));
        EXPECT_NE(k, nullptr) << nazwa;
        return k;
    }

    QStringList Kopie() const
    {
        return QDir(kopie).entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
    }

    // The window tries the passwords it knows; a backup's own password is asked (recorded in `pytania`) and
    // answered with `odpowiedz`, an empty one cancelling.
    QStringList pytania;
    QByteArray odpowiedz;
    void PytajOHasla()
    {
        okno->PodajKlucz = nullptr;
        okno->PodajHasloKopii = [this](const QString& pytanie, QByteArray& k) {
            pytania << pytanie;
            k = odpowiedz;
            return !odpowiedz.isEmpty();
        };
    }

    // The safety folders beside the data folder, newest first.
    QStringList Bezpieczne() const
    {
        QStringList l;
        for (const mir::KopiaBezpieczenstwa& k : mir::KopieBezpieczenstwa(dane))
            l << k.Folder;
        return l;
    }

    // A backup of a data folder whose database has `wiersze` rows under `klucz`.
    QString Kopia(const QString& nazwa, const QByteArray& klucz, int wiersze)
    {
        const QString zrodlo = tmp.filePath(QStringLiteral("zrodlo_") + nazwa);
        UtworzBaze(QDir(zrodlo).filePath(kBaza), klucz, wiersze);
        const QString plik = tmp.filePath(nazwa + QStringLiteral(".zip"));
        EXPECT_TRUE(mir::UtworzKopie(zrodlo, plik, kBaza, klucz).Ok);
        return plik;
    }

    // The first line of each message: the outcome, without the details another test reads.
    QStringList Wyniki() const
    {
        QStringList l;
        for (const QString& k : zapis.pokazane)
            l << k.section(u'\n', 0, 0);
        return l;
    }
};

}  // namespace

// Create mode: only its page, the folder from the settings; two backups in a row give two archives.
TEST_F(ArchiwumOkno, TworzenieKopii)
{
    Pokaz(1);
    auto* strony = Kontrolka<QTabWidget>("PageControl1");
    EXPECT_TRUE(strony->isTabVisible(strony->indexOf(Kontrolka<QWidget>("TabSheetTworz"))));
    EXPECT_FALSE(strony->isTabVisible(strony->indexOf(Kontrolka<QWidget>("TabSheetPrzywroc"))));
    auto* folder = Kontrolka<QLineEdit>("FolderBackup");
    EXPECT_EQ(folder->text(), kopie);

    folder->setText(tmp.filePath(QStringLiteral("nie_ma")));
    QTest::mouseClick(Kontrolka<QPushButton>("Button2"), Qt::LeftButton);
    EXPECT_EQ(zapis.pokazane, QStringList{QStringLiteral("Wskaż poprawny folder na pliki z kopią!")});
    EXPECT_EQ(Ust.BackupFolder, kopie);

    zapis.pokazane.clear();
    folder->setText(kopie);
    QTest::mouseClick(Kontrolka<QPushButton>("Button2"), Qt::LeftButton);
    QTest::mouseClick(Kontrolka<QPushButton>("Button2"), Qt::LeftButton);
    EXPECT_EQ(zapis.pokazane, QStringList(2, QStringLiteral("Kopia danych została utworzona!")));
    EXPECT_EQ(Kopie().size(), 2);
    EXPECT_EQ(Kontrolka<QProgressBar>("ProgressBar1")->value(), 100);
    for (const QString& k : Kopie())
        EXPECT_EQ(Uruchom(QStringLiteral("unzip"), {QStringLiteral("-tq"), QDir(kopie).filePath(k)}).kod, 0);
}

// Restore mode: only its page with the target folder shown; the messages of each outcome, a
// capitalised extension accepted, other names doing nothing, and a name with both texts running both
// steps, CAB first.
TEST_F(ArchiwumOkno, OdtwarzanieKopii)
{
    const QString zrodlo = tmp.filePath(QStringLiteral("zrodlo"));
    ASSERT_NO_FATAL_FAILURE(UtworzBaze(QDir(zrodlo).filePath(kBaza), kKlucz, 7));
    ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(zrodlo).filePath(QStringLiteral("dokumentacja/wynik.pdf")), "nowy pdf"));
    const QString wielkie = tmp.filePath(QStringLiteral("KOPIA.ZIP"));
    ASSERT_TRUE(mir::UtworzKopie(zrodlo, wielkie, kBaza, kKlucz).Ok);
    const QString obie = tmp.filePath(QStringLiteral("kopia.cab.zip"));
    ASSERT_TRUE(QFile::copy(wielkie, obie));

    Pokaz(2);
    auto* strony = Kontrolka<QTabWidget>("PageControl1");
    EXPECT_FALSE(strony->isTabVisible(strony->indexOf(Kontrolka<QWidget>("TabSheetTworz"))));
    EXPECT_EQ(strony->currentWidget(), Kontrolka<QWidget>("TabSheetPrzywroc"));
    EXPECT_EQ(Kontrolka<QLineEdit>("AdvEditFolderZKopii")->text(), dane);
    EXPECT_TRUE(Kontrolka<QLineEdit>("AdvEditFolderZKopii")->isReadOnly());

    auto* plik = Kontrolka<QLineEdit>("PlikKopii");
    auto* przycisk = Kontrolka<QPushButton>("Button3");
    const struct {
        QString plik;
        QStringList komunikaty;
    } przypadki[] = {
        {QString(), {QStringLiteral("Wskaż poprawny plik z kopią!")}},
        {tmp.filePath(QStringLiteral("brak.zip")), {QStringLiteral("Wskaż poprawny plik z kopią!")}},
        {wielkie, {QStringLiteral("Dane zostały odtworzone!")}},
        {obie, {}},  // CAB step fails with its reason, then the zip step succeeds
    };
    for (const auto& p : przypadki) {
        zapis.pokazane.clear();
        plik->setText(p.plik);
        QTest::mouseClick(przycisk, Qt::LeftButton);
        if (p.plik == obie) {
            ASSERT_EQ(zapis.pokazane.size(), 3) << zapis.pokazane.join(u'|').toStdString();
            EXPECT_EQ(zapis.pokazane[1], QStringLiteral("Wystąpił błąd podczas odtwarzania danych z kopii!"));
            EXPECT_EQ(Wyniki()[2], QStringLiteral("Dane zostały odtworzone!"));
        } else {
            EXPECT_EQ(Wyniki(), p.komunikaty) << p.plik.toStdString();
        }
    }
    EXPECT_EQ(Czytaj(QDir(dane).filePath(QStringLiteral("dokumentacja/wynik.pdf"))), "nowy pdf");
    EXPECT_EQ(LiczbaWierszy(QDir(dane).filePath(kBaza), kKlucz), 7);

    // A name with neither text: nothing at all.
    zapis.pokazane.clear();
    const QString inny = tmp.filePath(QStringLiteral("kopia.7z"));
    ASSERT_TRUE(QFile::copy(wielkie, inny));
    plik->setText(inny);
    QTest::mouseClick(przycisk, Qt::LeftButton);
    EXPECT_TRUE(zapis.pokazane.isEmpty());
}

// A restore that fails half-way: its reason, the failure message, and the data as they were.
TEST_F(ArchiwumOkno, NieudaneOdtwarzanie)
{
    const QString zrodlo = tmp.filePath(QStringLiteral("zrodlo"));
    ASSERT_NO_FATAL_FAILURE(UtworzBaze(QDir(zrodlo).filePath(kBaza), kKlucz, 7));
    ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(zrodlo).filePath(QStringLiteral("dokumentacja/wynik.pdf")), "nowy pdf"));
    const QString kopia = tmp.filePath(QStringLiteral("kopia.zip"));
    ASSERT_TRUE(mir::UtworzKopie(zrodlo, kopia, kBaza, kKlucz).Ok);

    const QMap<QString, QString> przed = Odcisk(dane);
    okno->PrzedZamiana = [](int n, const QString&) { return n < 1; };
    Pokaz(2);
    Kontrolka<QLineEdit>("PlikKopii")->setText(kopia);
    QTest::mouseClick(Kontrolka<QPushButton>("Button3"), Qt::LeftButton);
    ASSERT_EQ(zapis.pokazane.size(), 2);
    EXPECT_EQ(zapis.pokazane[1], QStringLiteral("Wystąpił błąd podczas odtwarzania danych z kopii!"));
    EXPECT_EQ(Odcisk(dane), przed);
}

// The window tries the known passwords on the backup's database, not on the current one: a damaged
// current database restores with the stored password; a backup made before the password changed asks
// for its own password; a wrong answer says so and changes nothing.
TEST_F(ArchiwumOkno, HasloKopiiNiezalezneOdBiezacejBazy)
{
    const QString zrodlo = tmp.filePath(QStringLiteral("zrodlo"));
    ASSERT_NO_FATAL_FAILURE(UtworzBaze(QDir(zrodlo).filePath(kBaza), kKlucz, 7));
    const QString kopia = tmp.filePath(QStringLiteral("kopia.zip"));
    ASSERT_TRUE(mir::UtworzKopie(zrodlo, kopia, kBaza, kKlucz).Ok);
    const QString zywa = QDir(dane).filePath(kBaza);
    PytajOHasla();
    Pokaz(2);
    Kontrolka<QLineEdit>("PlikKopii")->setText(kopia);
    auto* przycisk = Kontrolka<QPushButton>("Button3");

    // (1) The current database damaged; the stored password is the backup's.
    Ust.BazaHaslo = QString::fromUtf8(kKlucz);
    QByteArray bajty = Czytaj(zywa);
    bajty.replace(0, 4096, QByteArray(4096, '\x11'));
    ASSERT_NO_FATAL_FAILURE(Zapisz(zywa, bajty));
    QTest::mouseClick(przycisk, Qt::LeftButton);
    EXPECT_EQ(Wyniki(), QStringList{QStringLiteral("Dane zostały odtworzone!")});
    EXPECT_TRUE(pytania.isEmpty());
    EXPECT_EQ(LiczbaWierszy(zywa, kKlucz), 7);

    // (2) The current database under a newer password: the backup's own password is asked for.
    ASSERT_TRUE(QFile::remove(zywa));
    ASSERT_NO_FATAL_FAILURE(UtworzBaze(zywa, QByteArrayLiteral("Nowe-Haslo_2"), 3));
    Ust.BazaHaslo = QStringLiteral("Nowe-Haslo_2");
    const QMap<QString, QString> przed = Odcisk(dane);
    const struct {
        QByteArray odpowiedz;
        QStringList komunikaty;
    } przypadki[] = {
        {QByteArrayLiteral("Zle-Haslo_3"),
         {QStringLiteral("Błędne hasło do bazy danych!"), QStringLiteral("Wystąpił błąd podczas odtwarzania danych z kopii!")}},
        {QByteArray(), {}},  // cancelled
        {kKlucz, {QStringLiteral("Dane zostały odtworzone!")}},
    };
    for (const auto& p : przypadki) {
        zapis.pokazane.clear();
        pytania.clear();
        odpowiedz = p.odpowiedz;
        QTest::mouseClick(przycisk, Qt::LeftButton);
        EXPECT_EQ(pytania, QStringList{TFormArchiwum::TekstPytaniaOHasloKopii(true)}) << p.odpowiedz.constData();
        EXPECT_EQ(Wyniki(), p.komunikaty) << p.odpowiedz.constData();
        if (p.odpowiedz != kKlucz)
            EXPECT_EQ(Odcisk(dane), przed) << p.odpowiedz.constData();
    }
    EXPECT_EQ(LiczbaWierszy(zywa, kKlucz), 7);
    // The remembered password follows the restored database, or every launch would fail to connect.
    EXPECT_EQ(Ust.BazaHaslo, QString::fromUtf8(kKlucz));
    EXPECT_EQ(sejf->Wpisy().value(QStringLiteral("Ustawienia/BazaHaslo")), QString::fromUtf8(kKlucz));
}

// What the user is told after each restore: where the replaced files went, how many earlier safety copies lie
// beside the data folder, and, after a backup made under another password, which password the database now
// opens with; the remembered password and this run's login follow it.
TEST_F(ArchiwumOkno, KomunikatyOdtwarzania)
{
    const QString zywa = QDir(dane).filePath(kBaza);
    const QByteArray stare = QByteArrayLiteral("Stare-Haslo_1");
    const QString folder = QStringLiteral("Dane zostały odtworzone!\n\nPoprzednie wersje zastąpionych plików zostały "
                                          "przeniesione do folderu:\n%1");
    const QString wczesniejsze = QStringLiteral("\n\nObok folderu danych są też wcześniejsze kopie sprzed odtworzenia "
                                                "(%1). Ich listę z datami pokazuje to okno; niepotrzebną kopię można tam "
                                                "usunąć.");
    const QString zKopii = QStringLiteral("\n\nOdtworzona baza danych otwiera się hasłem, które miała w chwili "
                                          "tworzenia kopii, a nie hasłem używanym dotychczas.");
    const QString haslo = QStringLiteral("\n\nHasło, którym baza danych otwiera się teraz:\n");
    const struct {
        const char* opis;
        QByteArray hasloKopii;  // the backup's password
        QByteArray hasloBazy;   // the current database's, before the restore
        QString zapamietane;    // remembered before
        QString logowanie;      // typed at this run's login ("" none)
        bool pytanie;           // the backup's own password is asked
        QString komunikat;      // %1: the new safety folder
        QString zapamietanePo;
    } przypadki[] = {
        {"the same password, the first restore", kKlucz, kKlucz, QString::fromUtf8(kKlucz), {}, false, folder,
         QString::fromUtf8(kKlucz)},
        {"the same password, one earlier copy", kKlucz, kKlucz, QString::fromUtf8(kKlucz), {}, false,
         folder + wczesniejsze.arg(1), QString::fromUtf8(kKlucz)},
        {"an old-password backup, the remembered password follows it", stare, kKlucz, QString::fromUtf8(kKlucz), {},
         true,
         folder + wczesniejsze.arg(2) + zKopii
             + QStringLiteral(" Zapamiętane hasło do bazy danych zostało zmienione na hasło odtworzonej bazy.") + haslo
             + QString::fromUtf8(stare),
         QString::fromUtf8(stare)},
        {"another password, none remembered, typed at the login", kKlucz, stare, {}, QString::fromUtf8(stare), true,
         folder + wczesniejsze.arg(3) + zKopii
             + QStringLiteral(" Podawaj je przy uruchamianiu modułów. Hasło zmienisz w oknie startowym programu: "
                              "Plik -> Zmień hasło bazy danych ...")
             + haslo + QString::fromUtf8(kKlucz),
         {}},
    };
    PytajOHasla();
    Pokaz(2);
    int wiersze = 20;
    int n = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString plik = Kopia(QStringLiteral("kopia%1").arg(n), p.hasloKopii, 30 + n);
        ASSERT_EQ(LiczbaWierszy(zywa, p.hasloBazy), wiersze);
        Ust.BazaHaslo = p.zapamietane;
        if (!p.logowanie.isEmpty())
            Okno<TFormLogin>().AdvEditHaslo->setText(p.logowanie);
        zapis.pokazane.clear();
        pytania.clear();
        odpowiedz = p.hasloKopii;
        Kontrolka<QLineEdit>("PlikKopii")->setText(plik);
        QTest::mouseClick(Kontrolka<QPushButton>("Button3"), Qt::LeftButton);

        const QStringList bezpieczne = Bezpieczne();
        ASSERT_EQ(bezpieczne.size(), n + 1);
        EXPECT_EQ(zapis.pokazane, QStringList{p.komunikat.arg(bezpieczne.first())});
        EXPECT_EQ(pytania, p.pytanie ? QStringList{TFormArchiwum::TekstPytaniaOHasloKopii(true)} : QStringList());
        // The safety folder holds the database the restore replaced, under its own password.
        EXPECT_EQ(LiczbaWierszy(QDir(bezpieczne.first()).filePath(kBaza), p.hasloBazy), wiersze);
        wiersze = 30 + n;
        EXPECT_EQ(LiczbaWierszy(zywa, p.hasloKopii), wiersze);
        EXPECT_EQ(Ust.BazaHaslo, p.zapamietanePo);
        if (p.zapamietanePo != p.zapamietane)  // the keyring at once, not only at the close
            EXPECT_EQ(sejf->Wpisy().value(QStringLiteral("Ustawienia/BazaHaslo")), p.zapamietanePo);
        if (!p.logowanie.isEmpty())
            EXPECT_EQ(Okno<TFormLogin>().AdvEditHaslo->text(), QString::fromUtf8(p.hasloKopii));
        ++n;
    }
    // The question for a backup's own password never carries the login's hint about a new database's default
    // password.
    for (const bool znane : {true, false}) {
        EXPECT_FALSE(TFormArchiwum::TekstPytaniaOHasloKopii(znane).contains(QStringLiteral("Domyślne")));
        EXPECT_TRUE(TFormArchiwum::TekstPytaniaOHasloKopii(znane).contains(QStringLiteral("w chwili tworzenia")));
    }
}

// The restore page lists the safety folders of earlier restores, newest first with their time, and removes the
// one chosen only after the user says yes; nothing else beside the data folder goes with it.
TEST_F(ArchiwumOkno, ListaIUsuwanieKopiiSprzedOdtworzenia)
{
    for (int i = 0; i < 2; ++i) {
        Pokaz(2);
        Kontrolka<QLineEdit>("PlikKopii")->setText(Kopia(QStringLiteral("kopia%1").arg(i), kKlucz, 5 + i));
        QTest::mouseClick(Kontrolka<QPushButton>("Button3"), Qt::LeftButton);
    }
    const QStringList bezpieczne = Bezpieczne();
    ASSERT_EQ(bezpieczne.size(), 2);
    auto* lista = Kontrolka<QListWidget>("ListaKopiiBezpieczenstwa");
    auto* usun = Kontrolka<QPushButton>("ButtonUsunKopieBezpieczenstwa");
    ASSERT_EQ(lista->count(), 2);
    const QString dzis = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lista->item(i)->data(Qt::UserRole).toString(), bezpieczne[i]);
        EXPECT_TRUE(lista->item(i)->text().startsWith(dzis)) << lista->item(i)->text().toStdString();
        EXPECT_TRUE(lista->item(i)->text().endsWith(bezpieczne[i])) << lista->item(i)->text().toStdString();
    }
    EXPECT_FALSE(usun->isEnabled());  // nothing chosen yet

    const QMap<QString, QString> danePrzed = Odcisk(dane);
    const QMap<QString, QString> nowszaPrzed = Odcisk(bezpieczne[0]);
    lista->setCurrentRow(1);
    EXPECT_TRUE(usun->isEnabled());
    zapis.pokazane.clear();
    const struct {
        bool odpowiedz;
        int zostaje;
    } kroki[] = {{false, 2}, {true, 1}};
    for (const auto& k : kroki) {
        zapis.pytania.clear();
        zapis.odpowiedzi = {k.odpowiedz};
        lista->setCurrentRow(1);
        QTest::mouseClick(usun, Qt::LeftButton);
        ASSERT_EQ(zapis.pytania.size(), 1);
        EXPECT_TRUE(zapis.pytania[0].contains(bezpieczne[1])) << zapis.pytania[0].toStdString();
        EXPECT_EQ(Bezpieczne().size(), k.zostaje);
        EXPECT_EQ(lista->count(), k.zostaje);
    }
    EXPECT_FALSE(QFileInfo::exists(bezpieczne[1]));
    EXPECT_EQ(Odcisk(bezpieczne[0]), nowszaPrzed);
    EXPECT_EQ(Odcisk(dane), danePrzed);
    EXPECT_TRUE(zapis.pokazane.isEmpty()) << zapis.pokazane.join(u'|').toStdString();
}

// A backup that takes a while (here another connection writes meanwhile) shows the wait window;
// its "Przerwij" stops the backup, which says so and leaves neither an archive nor a work file in the backup
// folder.
TEST_F(ArchiwumOkno, PrzerwijKopie)
{
    const QString baza = QDir(dane).filePath(kBaza);
    ASSERT_TRUE(QFile::remove(baza));
    ASSERT_NO_FATAL_FAILURE(DuzaBaza(baza, 60000));
    mir::DbConnection pisze;
    ASSERT_TRUE(pisze.Open(baza, kKlucz));
    ASSERT_TRUE(pisze.Exec(QStringLiteral("BEGIN EXCLUSIVE")));
    Pokaz(1);
    bool widziane = false;
    QTimer straz;
    straz.setInterval(20);
    QObject::connect(&straz, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* p = qobject_cast<QProgressDialog*>(w);
            if (p && p->objectName() == QLatin1String("OknoPracy") && p->isVisible() && !widziane) {
                widziane = true;
                if (auto* b = p->findChild<QPushButton*>())
                    QTest::mouseClick(b, Qt::LeftButton);
                pisze.Rollback();
            }
        }
    });
    straz.start();
    QTest::mouseClick(Kontrolka<QPushButton>("Button2"), Qt::LeftButton);
    straz.stop();
    ASSERT_TRUE(widziane);
    EXPECT_EQ(zapis.pokazane, QStringList{mir::TekstPrzerwanejKopii()});
    EXPECT_TRUE(QDir(kopie).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << QDir(kopie).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u',').toStdString();
}
