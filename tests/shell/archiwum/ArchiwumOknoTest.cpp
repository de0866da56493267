// The backup window driven as a user would: its pages, messages and the files it leaves.
#include "KopiaTestowa.h"

#include "shell/ArchiwumKopii.h"
#include "shell/KomunikatyStartu.h"
#include "shell/Ustawienia.h"
#include "shell/ui/TFormArchiwum.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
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

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dane = tmp.filePath(QStringLiteral("dane"));
        kopie = tmp.filePath(QStringLiteral("kopie"));
        QDir().mkpath(kopie);
        ASSERT_NO_FATAL_FAILURE(UtworzBaze(QDir(dane).filePath(kBaza), kKlucz, 20));
        ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(dane).filePath(QStringLiteral("dokumentacja/wynik.pdf")), "pdf"));
        mir::UstawKomunikatyStartu(&zapis);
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
            EXPECT_EQ(zapis.pokazane[1], QStringLiteral("Wystąpił błąd podczs odtwarzania danych z kopii!"));
            EXPECT_EQ(zapis.pokazane[2], QStringLiteral("Dane zostały odtworzone!"));
        } else {
            EXPECT_EQ(zapis.pokazane, p.komunikaty) << p.plik.toStdString();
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
    EXPECT_EQ(zapis.pokazane[1], QStringLiteral("Wystąpił błąd podczs odtwarzania danych z kopii!"));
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
    const QString zapamietane = Ust.BazaHaslo;
    okno->PodajKlucz = nullptr;
    QStringList pytania;
    QByteArray odpowiedz;
    okno->PodajHasloKopii = [&](QByteArray& k) {
        pytania << QStringLiteral("hasło kopii");
        k = odpowiedz;
        return !odpowiedz.isEmpty();
    };
    Pokaz(2);
    Kontrolka<QLineEdit>("PlikKopii")->setText(kopia);
    auto* przycisk = Kontrolka<QPushButton>("Button3");

    // (1) The current database damaged; the stored password is the backup's.
    Ust.BazaHaslo = QString::fromUtf8(kKlucz);
    QByteArray bajty = Czytaj(zywa);
    bajty.replace(0, 4096, QByteArray(4096, '\x11'));
    ASSERT_NO_FATAL_FAILURE(Zapisz(zywa, bajty));
    QTest::mouseClick(przycisk, Qt::LeftButton);
    EXPECT_EQ(zapis.pokazane, QStringList{QStringLiteral("Dane zostały odtworzone!")});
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
         {QStringLiteral("Błędne hasło do bazy danych!"), QStringLiteral("Wystąpił błąd podczs odtwarzania danych z kopii!")}},
        {QByteArray(), {}},  // cancelled
        {kKlucz, {QStringLiteral("Dane zostały odtworzone!")}},
    };
    for (const auto& p : przypadki) {
        zapis.pokazane.clear();
        pytania.clear();
        odpowiedz = p.odpowiedz;
        QTest::mouseClick(przycisk, Qt::LeftButton);
        EXPECT_EQ(pytania.size(), 1) << p.odpowiedz.constData();
        EXPECT_EQ(zapis.pokazane, p.komunikaty) << p.odpowiedz.constData();
        if (p.odpowiedz != kKlucz)
            EXPECT_EQ(Odcisk(dane), przed) << p.odpowiedz.constData();
    }
    EXPECT_EQ(LiczbaWierszy(zywa, kKlucz), 7);
    Ust.BazaHaslo = zapamietane;
}
