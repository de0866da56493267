// The reminders window over a database copy with an injected today: the day's list in the table, the row
// buttons after a selection and after a refresh, block and reset stored, the checks of "Wyślij", and an
// e-mail run against a local aiosmtpd that fills the subject's date and stores what the server took.
#include "OknoWysylania.h"

#include "common/ZapisKomunikatow.h"
#include "data/net/SiecTestowa.h"
#include "messaging/ui/Powiadamianieform.h"

#include <QtCore/QDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

using namespace okno_wysylania;

namespace {

class OknoPowiadomien : public BazaWiadomosci {
protected:
    void SetUp() override
    {
        BazaWiadomosci::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Okno<TFormSendEmail>().Komunikaty = &k;
        o = &Okno<TFormPowiadomienia>();
        o->Komunikaty = &k;
        o->Dzisiaj = [] { return QDate(2026, 3, 10); };
        o->AdvComboBoxDni->setCurrentIndex(1);
        o->AdvComboBoxSzablonSMS->clear();
        o->AdvComboBoxSzablonEmail->clear();
        wspolne::Wykonaj(db(), QStringLiteral("insert into KARTOTEKA (IDKARTY, NAZWISKO, IMIE, EMAIL, telefon) values "
                                              "(900, 'Nowak', 'Jan', 'jan@example.pl', '601 234 567')"));
        szablon = wspolne::WstawWiersz(db(), QStringLiteral("insert into sl_szablony_pow (Nazwa, Temat, TRESC) values "
                                                            "('Przypomnienie', 'Wizyta #REZERWACJA_DATA#', "
                                                            "'Jutro o #REZERWACJA_GODZINA# <USG>')"));
        for (int i = 0; i < 2; ++i)
            id << wspolne::WstawWiersz(
                db(), QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, "
                                     "SUBJECT, POTW_SMS, POTW_EMAIL) values (?, 7, 900, ?, ?, 'Nowak Jan', 0, 0)"),
                {QStringLiteral("ok-%1").arg(i), QStringLiteral("2026-03-11 0%1:00:00").arg(i + 8),
                 QStringLiteral("2026-03-11 0%1:30:00").arg(i + 8)});
        Ust.MAILWyslij = true;
        Ust.SMSWyslij = false;
        Ust.MAILSzablon = szablon;
        Ust.SMSSzablon = -1;
    }
    void TearDown() override
    {
        o->hide();
        o->Komunikaty = nullptr;
        Okno<TFormSendEmail>().Komunikaty = nullptr;
        BazaWiadomosci::TearDown();
    }
    void Pokaz()
    {
        o->UstawRezerwacje(-1);
        o->show();
        QCoreApplication::processEvents();
    }
    QStringList Wiersz(int i)
    {
        QStringList l;
        const QTreeWidgetItem* e = o->ListViewOdbiorcy->topLevelItem(i);
        for (int c = 1; c < 8; ++c)
            l << e->text(c);
        return l;
    }

    TFormPowiadomienia* o = nullptr;
    wspolne::ZapisKomunikatow k;
    QList<int> id;
    int szablon = 0;
};

TEST_F(OknoPowiadomien, ListaPrzyciskiBlokadaIZerowanie)
{
    Pokaz();
    ASSERT_EQ(o->ListViewOdbiorcy->topLevelItemCount(), 2);
    EXPECT_EQ(Wiersz(0), (QStringList{"1", "Nowak Jan", "11-03-2026 08:00", "jan@example.pl", "601234567", "", ""}));
    EXPECT_TRUE(o->AdvComboBoxSzablonEmail->isEnabled());
    EXPECT_FALSE(o->AdvComboBoxSzablonSMS->isEnabled());
    EXPECT_EQ(o->AdvComboBoxSzablonEmail->currentData().toInt(), szablon);
    EXPECT_FALSE(o->ButtonZablokuj->isEnabled());
    o->ListViewOdbiorcy->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(o->ButtonZablokuj->isEnabled());
    EXPECT_FALSE(o->ButtonUsunStatus->isEnabled());
    EXPECT_TRUE(o->ButtonPodglad->isEnabled());
    o->ButtonZablokuj->click();
    EXPECT_EQ(W(QStringLiteral("select POTW_SMS || '/' || POTW_EMAIL from Schedules where IDREZ=?"), {id.at(0)}).toString(),
              QStringLiteral("-2/-2"));
    EXPECT_FALSE(o->ButtonZablokuj->isEnabled());  // the refresh leaves no selection
    int blok = o->ListViewOdbiorcy->topLevelItem(0)->text(6) == QLatin1String("blok.") ? 0 : 1;
    EXPECT_EQ(Wiersz(blok).mid(5), (QStringList{"blok.", "blok."}));
    o->ListViewOdbiorcy->topLevelItem(blok)->setSelected(true);
    EXPECT_FALSE(o->ButtonZablokuj->isEnabled());
    EXPECT_TRUE(o->ButtonUsunStatus->isEnabled());
    o->ButtonUsunStatus->click();
    EXPECT_EQ(W(QStringLiteral("select POTW_SMS || '/' || POTW_EMAIL from Schedules where IDREZ=?"), {id.at(0)}).toString(),
              QStringLiteral("0/0"));
}

TEST_F(OknoPowiadomien, SprawdzeniaPrzyciskuWyslij)
{
    Pokaz();
    k.pokazane.clear();
    const auto wyslij = [this] {
        for (QPushButton* b : o->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Wyślij"))
                b->click();
    };
    o->CheckBoxEmail->setChecked(false);
    wyslij();
    o->CheckBoxSMS->setChecked(true);
    wyslij();
    o->AdvComboBoxSzablonSMS->setCurrentIndex(0);
    wyslij();
    EXPECT_EQ(k.pokazane, (QStringList{QStringLiteral("Zaznacz sposób wysyłania powiadomień! [SMS lub E-MAIL]!"),
                                       QStringLiteral("Wybierz szablon wiadomości SMS"),
                                       QStringLiteral("Wybierz datę i godzinę kiedy mają być wysłane powiadomienia SMS!")}));
    EXPECT_EQ(W(QStringLiteral("select sum(POTW_EMAIL) + sum(POTW_SMS) from Schedules")).toInt(), 0);
}

TEST_F(OknoPowiadomien, PrzebiegEmailPrzezLokalnySerwer)
{
    testsiec::Certyfikat cert;
    ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("smtp"), cert));
    const QString skrzynka = tmp.filePath(QStringLiteral("skrzynka"));
    QDir().mkpath(skrzynka);
    testsiec::SerwerPythona smtp;
    ASSERT_TRUE(smtp.Uruchom(QStringLiteral(MIR_TESTS_DIR "/data/net/fixtures/smtp_serwer.py"),
                             {"--tryb", "starttls", "--cert", cert.cert, "--key", cert.klucz, "--katalog", skrzynka}))
        << smtp.blad().toStdString();
    Ust.SMTPSerwer = QStringLiteral("127.0.0.1");
    Ust.SMTPPort = smtp.port();
    Ust.SMTPUser = QStringLiteral("lekarz");
    Ust.SMTPPass = QStringLiteral("tajne-hasło");
    Ust.SMTPOd = QStringLiteral("Gabinet");
    Ust.SMTPEmail = QStringLiteral("gabinet@example.pl");
    Ust.PlikCA = cert.cert;
    Pokaz();
    k.pokazane.clear();
    o->ButtonZapiszClick();
    EXPECT_EQ(k.pokazane.value(k.pokazane.size() - 1), QStringLiteral("Zakończono wysyłanie powiadomień."));
    EXPECT_EQ(W(QStringLiteral("select sum(POTW_EMAIL) from Schedules")).toInt(), 2);
    EXPECT_EQ(Wiersz(0).at(5), QStringLiteral("wysłano"));
    const testsiec::Wynik m = testsiec::Uruchom(
        QString::fromLatin1(testsiec::kPython),
        {QStringLiteral("-c"),
         QStringLiteral("import email,email.policy,sys\n"
                        "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
                        "print(m['subject']);print(m.get_body(('html',)).get_content())"),
         skrzynka + QStringLiteral("/1.eml")});
    ASSERT_EQ(m.kod, 0);
    const QString tekst = QString::fromUtf8(m.wyjscie);
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Wizyta 11-03-2026\n"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("&lt;USG&gt;"))) << tekst.toStdString();
}

}  // namespace
