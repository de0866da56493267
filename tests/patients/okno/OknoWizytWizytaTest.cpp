// The office window opens the visit window: editing the current visit, a new visit of a fixed kind, and the
// station's section layout handed over to the visit window.
#include "patients/BazaWyszukiwania.h"

#include "common/FakeUslugi.h"
#include "common/ModalneOkno.h"
#include "common/ZapisKomunikatow.h"
#include "data/MirovelBazaModule.h"
#include "data/Stanowiska.h"
#include "patients/ui/TFormWizyty.h"
#include "shell/Globalne.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace wyszukiwanie_test;

namespace {

class OknoWizytWizyta : public BazaWyszukiwania {
protected:
    void SetUp() override
    {
        BazaWyszukiwania::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Wypelnij();
        QString blad;
        ASSERT_TRUE(dm.ADOBazaMirovel.Open(Plik(), Klucz(), false, &blad)) << blad.toStdString();
        MirDM = &dm;
        Ust = Ustawienia();
        WartosciUruchomienia = WartosciProgramu();
        PlikSekcji = m_katalog.filePath(QStringLiteral("mirovel_sekcje.ini"));
        ListaWszystkichStanowisk.Wyczysc();
        ListaStanowisk.Wyczysc();
        MirStanowisko st;
        st.IDST = 1;
        st.NAZWA = QStringLiteral("Gabinet 1");
        st.prawa = QString(25, QLatin1Char('1'));
        ListaWszystkichStanowisk.Dodaj(st);
        ListaStanowisk.Dodaj(st);
        wizyta = &Okno<TFormDaneWizyty>();
        wizyta->Komunikaty = &komunikaty;
        okno = std::make_unique<TFormWizyty>();
        okno->Komunikaty = &komunikaty;
    }
    void TearDown() override
    {
        okno.reset();
        Okna::ZniszczWszystkie();
        dm.ADOQueryWizyty.Close();
        dm.ADOQPacjenci.Close();
        MirDM = nullptr;
        ListaWszystkichStanowisk.Wyczysc();
        ListaStanowisk.Wyczysc();
        Ust = Ustawienia();
    }
    void Otworz()
    {
        UstawieniaFormWizyty u;
        u.IdStanowiska = 1;
        u.DataOd = u.DataDo = QDate(2026, 3, 10);
        okno->Ustaw(u);
        okno->UstawPrawaStanowiska();
        okno->FormActivate();
        ASSERT_TRUE(dm.ADOQPacjenci.Locate(QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")));
        dm.ADOQueryWizyty.Close();
        dm.ADOQueryWizyty.Open();
    }

    TMirDM dm;
    FakeUslugi uslugi;
    wspolne::ZapisKomunikatow komunikaty;
    std::unique_ptr<TFormWizyty> okno;
    TFormDaneWizyty* wizyta = nullptr;
};

TEST_F(OknoWizytWizyta, EdytujOtwieraBiezacaWizyte)
{
    Otworz();
    QString tytul, naglowek, data;
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        tytul = w->windowTitle();
        naglowek = wspolne::Kontrolka<QLabel>(w, "HTMLabelDanePacjenta")->text();
        data = wspolne::Kontrolka<QDateEdit>(w, "DateTimePicker1")->date().toString(Qt::ISODate);
        // A picture of the window for the reviewer, when asked for.
        if (const QByteArray plik = qgetenv("MIR_ZRZUT_WIZYTY"); !plik.isEmpty())
            w->grab().save(QString::fromLocal8Bit(plik));
    });
    okno->ButtonedytujWizyta->click();
    EXPECT_EQ(tytul, QStringLiteral("Dane wizyty - stanowisko: Gabinet 1"));
    EXPECT_TRUE(naglowek.contains(QStringLiteral("Nowak Anna"))) << naglowek.toStdString();
    EXPECT_TRUE(naglowek.contains(QStringLiteral("80010112345"))) << naglowek.toStdString();
    EXPECT_EQ(data, QStringLiteral("2026-03-10"));
    EXPECT_FALSE(wizyta->TylkoDoOdczytu);
}

TEST_F(OknoWizytWizyta, NowaWizytaZapisanaWracaDoListy)
{
    Otworz();
    const int przed = W(QStringLiteral("select count(*) from wizyty where IDKARTYWIZYTY = ?"), {Id("Nowak")}).toInt();
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        wspolne::Kontrolka<QLineEdit>(w, "AdvEditNazwa")->setText(QStringLiteral("Pierwsza porada"));
        auto* t = static_cast<TFormDaneWizyty*>(w);
        t->ZapiszDane();
        t->reject();
    });
    okno->Wybierz1->trigger();
    EXPECT_TRUE(wizyta->Zapisano);
    EXPECT_EQ(wizyta->RodzajFormularza, 1);
    EXPECT_EQ(W(QStringLiteral("select count(*) from wizyty where IDKARTYWIZYTY = ?"), {Id("Nowak")}).toInt(), przed + 1);
    EXPECT_EQ(W(QStringLiteral("select NazwaWizyty || '|' || idstanowisko from wizyty where IDWIZYTY = ?"),
                {wizyta->IdWizyty})
                  .toString(),
              QStringLiteral("Pierwsza porada|1"));
    // The plain patient description came back as sections and was written to the patient.
    EXPECT_TRUE(W(QStringLiteral("select NOTATKI from kartoteka where IDKARTY = ?"), {Id("Nowak")})
                    .toString()
                    .startsWith(QStringLiteral("FORM_TYPE\r\nFORM_OPIS\r\n")));
    EXPECT_EQ(dm.ADOQueryWizyty.RecordCount(), przed + 1);
}

TEST_F(OknoWizytWizyta, UkladSekcjiStanowiska)
{
    {
        QFile f(PlikSekcji);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Sekcja]\r\n1_2=0\r\n1_4=1\r\n");
    }
    Otworz();
    EXPECT_TRUE(wizyta->Opis1->isChecked());
    EXPECT_FALSE(wizyta->Przebytechoroby1->isChecked());
    EXPECT_TRUE(wizyta->Uwagi1->isVisible());
}

}  // namespace
