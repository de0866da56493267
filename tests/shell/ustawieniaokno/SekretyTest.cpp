// Passwords typed in the settings window when the desktop keyring cannot keep them.
#include "OknoUstawienTest.h"

#include <QtCore/QDirIterator>

using namespace testy;

namespace {

TEST_F(OknoUstawien, AFailingKeyringIsReportedAtOnceAndTheValuesStayForTheRun)
{
    sejf->UstawDostepny(false);
    Pokaz();
    K<QLineEdit>(QStringLiteral("AdvEditHaslo"))->setText(QStringLiteral("baza-tajne"));
    K<QLineEdit>(QStringLiteral("AdvEditSMTPPass"))->setText(QStringLiteral("smtp-tajne"));
    K<QCheckBox>(QStringLiteral("CheckBoxZapamietaj"))->setChecked(true);
    // Not to be remembered: no word about it.
    K<QLineEdit>(QStringLiteral("AdvEditSMSPass"))->setText(QStringLiteral("sms-tajne"));
    K<QCheckBox>(QStringLiteral("CheckBoxSMSZapiszHaslo"))->setChecked(false);
    Zapisz();

    ASSERT_EQ(k.pokazane.size(), 1);
    EXPECT_EQ(k.pokazane[0],
              QStringLiteral("Systemowy magazyn haseł jest niedostępny. Nie zapamiętano:\n"
                             "- hasło do bazy danych\n- hasło do serwera poczty (SMTP)\n\n"
                             "Program używa tych danych do końca bieżącej pracy. Hasła nie są zapisywane w pliku "
                             "ustawień, więc po ponownym uruchomieniu programu trzeba je wpisać jeszcze raz."));
    EXPECT_FALSE(k.pokazane[0].contains(QStringLiteral("tajne")));
    // Kept for this run, the tick as the user left it.
    EXPECT_EQ(Ust.BazaHaslo, QStringLiteral("baza-tajne"));
    EXPECT_EQ(Ust.SMTPPass, QStringLiteral("smtp-tajne"));
    EXPECT_TRUE(Ust.SMTPPassSave);
    Pokaz();
    EXPECT_TRUE(K<QCheckBox>(QStringLiteral("CheckBoxZapamietaj"))->isChecked());
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("AdvEditSMTPPass"))->text(), QStringLiteral("smtp-tajne"));

    // Nothing on the disk holds them: not the data folder, not the settings file written at close.
    const QString ini = Plik("mirovel.ini");
    mir::PlikIni plik(ini);
    const mir::WynikZapisuUstawien wynik = ZapiszUstawienia(mir::CelProgramu(), plik, sejf);
    EXPECT_TRUE(wynik.Zapisano) << wynik.Blad.toStdString();
    EXPECT_EQ(wynik.NiezapisaneSekrety, (QStringList{QStringLiteral("Ustawienia/BazaHaslo"), QStringLiteral("Poczta/SMTPPass")}));
    for (QDirIterator it(tmp.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString p = it.next();
        EXPECT_FALSE(Bajty(p).contains("tajne")) << p.toStdString();
    }

    // Once the keyring answers, the next "Zapisz" keeps them without a word.
    sejf->UstawDostepny(true);
    k.pokazane.clear();
    Zapisz();
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(u'|').toStdString();
    EXPECT_EQ(sejf->Wpisy().value(QStringLiteral("Ustawienia/BazaHaslo")), QStringLiteral("baza-tajne"));
    EXPECT_EQ(sejf->Wpisy().value(QStringLiteral("Poczta/SMTPPass")), QStringLiteral("smtp-tajne"));
    EXPECT_FALSE(sejf->Wpisy().contains(QStringLiteral("SMS/SMSPass")));
}

// The notice of a keyring that cannot keep a secret comes once a run: not again on every "Zapisz" or
// "Sprawdź logowanie", only for a secret it has not named yet.
TEST_F(OknoUstawien, KomunikatMagazynuRazNaUruchomienie)
{
    sejf->UstawDostepny(false);
    Pokaz();
    K<QLineEdit>(QStringLiteral("AdvEditHaslo"))->setText(QStringLiteral("baza-tajne"));
    Zapisz();
    ASSERT_EQ(k.pokazane.size(), 1);
    EXPECT_TRUE(k.pokazane[0].contains(QStringLiteral("hasło do bazy danych"))) << k.pokazane[0].toStdString();

    k.pokazane.clear();
    for (int i = 0; i < 2; ++i) {
        okno->hide();
        Pokaz();
        Zapisz();
        K<QPushButton>(QStringLiteral("Button7"))->click();
    }
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(u'|').toStdString();

    // A secret the notice has not named yet is named, with those still not kept.
    okno->hide();
    Pokaz();
    K<QLineEdit>(QStringLiteral("AdvEditSMTPPass"))->setText(QStringLiteral("smtp-tajne"));
    K<QCheckBox>(QStringLiteral("CheckBoxZapamietaj"))->setChecked(true);
    Zapisz();
    ASSERT_EQ(k.pokazane.size(), 1);
    EXPECT_TRUE(k.pokazane[0].contains(QStringLiteral("hasło do serwera poczty (SMTP)"))) << k.pokazane[0].toStdString();
}

}  // namespace
