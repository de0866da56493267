// The office module launched through the real start window: login, station choice, the office window with
// the patients of the database; the ICD-9 list read once per run.
#include "shell/start/Srodowisko.h"

#include "data/slowniki/ICD9List.h"
#include "data/stanowiska/Stanowiska.h"
#include "patients/ui/TFormWizyty.h"
#include "patients/ui/UslugiPacjentowImpl.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>

namespace {

class GabinetZeStartu : public start::SrodowiskoStartu {
protected:
    void SetUp() override
    {
        SrodowiskoStartu::SetUp();
        RejestrUslug().pacjenci = &impl;
        ListaICD9.Wyczysc();
    }
    void TearDown() override
    {
        SrodowiskoStartu::TearDown();
        ListaICD9.Wyczysc();
    }

    /// One run of the office module: password, the only station, then `wOknie` inside the shown window.
    void Uruchom(std::function<void(TFormWizyty&)> wOknie)
    {
        ZalogujHaslem(QStringLiteral("medyk"));
        odpowiedzi.Gdy<TFormWyborStanowiska>(QStringLiteral("stanowisko"), [](TFormWyborStanowiska& d) {
            start::Kliknij(d, "ButtonLoguj");
        });
        odpowiedzi.Gdy<TFormWizyty>(QStringLiteral("gabinet"), [wOknie](TFormWizyty& o) {
            wOknie(o);
            o.close();
        });
        starter->Button3->click();
        odpowiedzi.Sprawdz();
    }

    /// The count label once it shows a number: the count follows the window's first paint.
    static QString LiczbaPacjentow(TFormWizyty& o)
    {
        QTest::qWaitFor([&o] { return !o.LabelLiczba->text().endsWith(QLatin1String(": ")); }, 5000);
        return o.LabelLiczba->text();
    }

    UslugiPacjentowImpl impl;
};

TEST_F(GabinetZeStartu, OknoGabinetuZListaPacjentow)
{
    Starter();
    UzyjGotowejBazy();
    {
        auto c = Otworz(PlikBazy, QStringLiteral("medyk"));
        for (const char* n : {"Zając", "Adamska", "Nowak"})
            EXPECT_TRUE(c->Exec(QStringLiteral("insert into kartoteka (NAZWISKO, IMIE, archiwum) values (?, 'Anna', 0)"),
                                {QString::fromUtf8(n)}));
        EXPECT_TRUE(c->Exec(QStringLiteral("insert into kartoteka (NAZWISKO, archiwum) values ('Dawny', 1)")));
    }
    Ust.FiltrWizyty2 = 1;
    // No ICD-9 file yet: the list stays empty and is tried again at the next opening.
    const QString icd9 = PlikICD9();
    QFile::remove(icd9);
    QStringList widziane;
    Uruchom([&](TFormWizyty& o) {
        widziane << o.windowTitle() << LiczbaPacjentow(o) << o.AdvComboBox1->currentText();
        EXPECT_TRUE(o.AdvGroupBoxWyszukiwanie1->isVisible());
        EXPECT_FALSE(o.AdvGroupBoxWysz2->isVisible());
        const QAbstractItemModel* m = o.DBAdvGrid1->model();
        for (int w = 0; w < m->rowCount(); ++w)
            widziane << m->index(w, 3).data().toString();
    });
    EXPECT_EQ(widziane, (QStringList{QStringLiteral("Mirovel Lekarski [ Stanowisko ]"),
                                     QStringLiteral("Liczba pacjentów: 3"), QStringLiteral("Nazwisko"),
                                     QStringLiteral("Adamska"), QStringLiteral("Nowak"), QStringLiteral("Zając")}));
    EXPECT_EQ(komunikaty.pokazane, QStringList());
    EXPECT_EQ(bledy, QStringList());
    EXPECT_EQ(ListaICD9.Ilosc(), 0);
    EXPECT_FALSE(MirDM->ADOBazaMirovel.Connected());

    ASSERT_TRUE(QFile::copy(QStringLiteral(MIR_TESTS_DIR "/data/slowniki/fixtures/icd9.xml"), icd9));
    Uruchom([](TFormWizyty& o) { o.AdvEditSzukaj->setText(QStringLiteral("zaj")); });
    const int kody = ListaICD9.Ilosc();
    EXPECT_GT(kody, 0);
    // Once read, the list is kept for the run: a changed file is not read again at the next opening.
    ASSERT_TRUE(QFile::remove(icd9));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MIR_TESTS_DIR "/data/slowniki/fixtures/icd9_inny_korzen.xml"), icd9));
    Uruchom([](TFormWizyty& o) {
        // The search text and field were kept between the showings; the start window set the field again.
        EXPECT_EQ(o.AdvEditSzukaj->text(), QStringLiteral("zaj"));
        EXPECT_EQ(LiczbaPacjentow(o), QStringLiteral("Liczba pacjentów: 1"));
    });
    EXPECT_EQ(ListaICD9.Ilosc(), kody);
    EXPECT_EQ(Ust.FiltrWizyty2, 1);
}

}  // namespace
