// The office window opens the visit window: editing the current visit, a new visit of a fixed kind, and the
// station's section layout handed over to the visit window.
#include "OknoWizytBaza.h"

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

using namespace okno_wizyt_test;

namespace {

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
