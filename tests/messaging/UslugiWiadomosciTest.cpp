// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The messaging services as the program registers them: the settings window's SMS page lists the senders
// and tests the account against the stand-in gateway named by the settings; the reminders window answers
// that it is not there yet; the download asks, and trusts the settings' extra CA file.
#include "SerwerBramki.h"

#include "common/ZapisKomunikatow.h"
#include "data/util/Pliki.h"
#include "data/uslugi/Uslugi.h"
#include "messaging/ui/Powiadamianieform.h"
#include "messaging/ui/Sendemail.h"
#include "messaging/ui/UslugiWiadomosciImpl.h"
#include "shell/ui/Okna.h"
#include "shell/SecretStore.h"
#include "shell/Ustawienia.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <memory>

using namespace bramka;

namespace {

class StronaSMS : public Bramka {
protected:
    void SetUp() override
    {
        Bramka::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(dane.isValid());
        staryFolder = mir::Foldery().FolderDanych;
        mir::Foldery().FolderDanych = dane.path() + QLatin1Char('/');
        mir::UstawSejf(std::make_unique<mir::InMemorySecretStore>());
        Ust = Ustawienia();
        Ust.SMSHost = Host();
        Ust.PlikCA = cert->cert;
        poprzednie = RejestrUslug().wiadomosci;
        RejestrUslug().wiadomosci = &uslugi;
        okno = std::make_unique<TFormUstawienia>();
        okno->Komunikaty = &k;
    }
    void TearDown() override
    {
        okno.reset();
        RejestrUslug().wiadomosci = poprzednie;
        mir::UstawSejf(nullptr);
        mir::Foldery().FolderDanych = staryFolder;
        Ust = Ustawienia();
    }

    template <class T = QWidget>
    T* K(const char* nazwa)
    {
        T* w = okno->findChild<T*>(QLatin1String(nazwa));
        EXPECT_NE(w, nullptr) << nazwa;
        return w;
    }

    /// Shows the SMS page with the account typed in.
    void Konto(const QString& uzytkownik, const QString& haslo)
    {
        okno->show();
        QCoreApplication::processEvents();
        okno->PageControl1->setCurrentWidget(okno->TabSheetSMS);
        K<QLineEdit>("AdvEditSMSUser")->setText(uzytkownik);
        K<QLineEdit>("AdvEditSMSPass")->setText(haslo);
    }

    QStringList Nadawcy()
    {
        auto* lista = K<ustawieniaokno::RozwijanaLista>("AdvComboBoxNazwa");
        lista->showPopup();
        lista->hidePopup();
        QStringList l;
        for (int i = 0; i < lista->count(); ++i)
            l << lista->itemText(i);
        return l;
    }

    QTemporaryDir dane;
    QString staryFolder;
    UslugiWiadomosciImpl uslugi;
    UslugiWiadomosci* poprzednie = nullptr;
    wspolne::ZapisKomunikatow k{true};
    std::unique_ptr<TFormUstawienia> okno;
};

}  // namespace

TEST_F(StronaSMS, SendersAndAccountTestAgainstTheGateway)
{
    Konto(QStringLiteral("gabinet"), kHaslo);
    EXPECT_EQ(Nadawcy(), (QStringList{QStringLiteral("Firma"), QStringLiteral("Gabinet: dr \"Nowak\"")}));
    // The list is wide enough for the longest name, however narrow the box.
    const QAbstractItemView* widok = K<QComboBox>("AdvComboBoxNazwa")->view();
    EXPECT_GT(widok->minimumWidth(), widok->fontMetrics().horizontalAdvance(QStringLiteral("Gabinet: dr \"Nowak\"")));
    K<QPushButton>("BitBtn1")->click();
    EXPECT_EQ(k.pokazane,
              QStringList{QStringLiteral("Połączenie OK. Liczba dostępnych punktów: 12,35 (liczba SMS około: 176)")});
    // The gateway got the digest, never the password itself.
    for (const QJsonObject& z : Zadania()) {
        EXPECT_EQ(Wartosc(z, "password"), Md5(kHaslo));
        EXPECT_FALSE(z.value("zapytanie").toString().contains(kHaslo));
    }

    k.pokazane.clear();
    K<QLineEdit>("AdvEditSMSPass")->setText(QStringLiteral("zle-haslo"));
    EXPECT_TRUE(Nadawcy().isEmpty());
    K<QPushButton>("BitBtn1")->click();
    const QString blad =
        QStringLiteral("Nie można pobrać informacji o koncie! Błąd: Nieprawidłowy login lub hasło [Błąd: 102]");
    EXPECT_EQ(k.pokazane, (QStringList{blad, blad}));
    EXPECT_EQ(Zadania().size(), 4);

    // No gateway named on the page: the field is what is missing, and nothing is sent.
    K<QLineEdit>("AdvEditSMSHost")->clear();
    k.pokazane.clear();
    Nadawcy();
    K<QPushButton>("BitBtn1")->click();
    const QString brak =
        QStringLiteral("Nie ustawiono adresu bramki SMS. ") + mir::MiejsceUstawienia(mir::KartaSMS, mir::PoleBramkiSMS);
    EXPECT_EQ(k.pokazane, (QStringList{brak, brak}));
    EXPECT_EQ(Zadania().size(), 4);
}

TEST(UslugiWiadomosci, SendingAndRemindersWindowsAreTheRealOnes)
{
    UslugiWiadomosciImpl u;
    EXPECT_NE(u.NowaSkrzynkaPOP3(), nullptr);
    // The same instance for every opener.
    EXPECT_EQ(&u.FormSendEmail(), static_cast<uslugi::TFormSendEmail*>(&Okno<TFormSendEmail>()));
    EXPECT_EQ(&u.FormPowiadomienia(), static_cast<uslugi::TFormPowiadomienia*>(&Okno<TFormPowiadomienia>()));
}

TEST(UslugiWiadomosci, DownloadAnsweredYesTrustsTheSettingsCaFile)
{
    const Ustawienia zachowane = Ust;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    testsiec::Certyfikat cert;
    ASSERT_TRUE(testsiec::UtworzCertyfikat(folder.path(), QStringLiteral("pobieranie"), cert));
    testsiec::SerwerPythona https;
    ASSERT_TRUE(https.Uruchom(QStringLiteral("http_serwer.py"), {"--cert", cert.cert, "--key", cert.klucz}))
        << https.blad().toStdString();
    UslugiWiadomosciImpl u;
    wspolne::ZapisKomunikatow k{true};
    Okno<TFormSendEmail>().Komunikaty = &k;
    const QString adres = QStringLiteral("https://127.0.0.1:%1/dane/70000").arg(https.port());
    const QString plik = folder.filePath(QStringLiteral("nowy/folder/biblioteka.bin"));

    // The system store alone does not know the test authority.
    Ust = Ustawienia();
    EXPECT_EQ(u.FormSendEmail().PobierzPlik(nullptr, adres, plik, QStringLiteral("Pobrać bibliotekę?"),
                                            QStringLiteral("biblioteka.bin"), false), 0);
    EXPECT_FALSE(QFileInfo::exists(plik));

    k.pokazane.clear();
    k.pytania.clear();
    Ust.PlikCA = cert.cert;
    EXPECT_EQ(u.FormSendEmail().PobierzPlik(nullptr, adres, plik, QStringLiteral("Pobrać bibliotekę?"),
                                            QStringLiteral("biblioteka.bin"), false), 1);
    EXPECT_EQ(k.pytania, QStringList{QStringLiteral("Uwaga|Pobrać bibliotekę?")});
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Plik [biblioteka.bin] został pobrany.")});
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dane = f.readAll();
    ASSERT_EQ(dane.size(), 70000);
    for (int i = 0; i < dane.size(); i += 997)
        ASSERT_EQ(quint8(dane.at(i)), quint8(i % 251)) << i;
    Okno<TFormSendEmail>().Komunikaty = nullptr;
    Ust = zachowane;
}
