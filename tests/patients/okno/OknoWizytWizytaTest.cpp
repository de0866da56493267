// The office window opens the visit window: editing the current visit, a new visit of a fixed kind, and the
// station's section layout handed over to the visit window.
#include "OknoWizytBaza.h"
#include "common/SqlcipherCli.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>

using namespace okno_wizyt_test;

namespace {

TEST_F(OknoWizytWizyta, EdytujOtwieraBiezacaWizyte)
{
    wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("update kartoteka set dataurodzenia = '01-01-1980' "
                                                       "where NAZWISKO = 'Nowak'"));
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
    // The age stands in the header when a visit is edited too, not only at a new one, in the one form the
    // visit window's own refresh gives it: years alone.
    EXPECT_TRUE(naglowek.contains(QRegularExpression(QStringLiteral("Nowak Anna \\(\\d+\\) "))))
        << naglowek.toStdString();
    EXPECT_EQ(data, QStringLiteral("2026-03-10"));
    EXPECT_FALSE(wizyta->TylkoDoOdczytu);
}

TEST_F(OknoWizytWizyta, NowaWizytaZapisanaWracaDoListy)
{
    Otworz();
    const int przed = W(QStringLiteral("select count(*) from wizyty where IDKARTYWIZYTY = ?"), {Id("Nowak")}).toInt();
    const QVariant notatki = W(QStringLiteral("select NOTATKI from kartoteka where IDKARTY = ?"), {Id("Nowak")});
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
    // The patient's sections were not edited: the notes stay as stored, not rewritten as sections.
    EXPECT_EQ(W(QStringLiteral("select NOTATKI from kartoteka where IDKARTY = ?"), {Id("Nowak")}), notatki);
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

namespace {

// What the visit window hands back about the patient reaches the patient's row, through either road into
// the visit window, and the panel shows the new credit at once.
struct ZwrotDanychPacjenta {
    const char* nazwa;
    bool nowa;          ///< "Nowa wizyta" (else "Edytuj")
    const char* opis;   ///< typed into the patient description, nullptr = left as it was
    const char* kredyt; ///< typed into the credit, nullptr = left as it was
    bool zapisany;      ///< the patient row is expected to change
    int kredytPo;
    const char* panelPo;
};

class OknoWizytZwrot : public OknoWizytWizyta, public ::testing::WithParamInterface<ZwrotDanychPacjenta> {};

TEST_P(OknoWizytZwrot, OpisIKredytWracajaDoKartoteki)
{
    const ZwrotDanychPacjenta& c = GetParam();
    Otworz();
    const int id = Id("Nowak");
    const QString opisPrzed = W(QStringLiteral("select NOTATKI from kartoteka where IDKARTY = ?"), {id}).toString();
    const QString innyPrzed = W(QStringLiteral("select NOTATKI || '|' || kredyt from kartoteka where NAZWISKO = 'Nowakowski'"))
                                  .toString();
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        auto* t = static_cast<TFormDaneWizyty*>(w);
        wspolne::Kontrolka<QLineEdit>(w, "AdvEditNazwa")->setText(QStringLiteral("Porada"));
        if (c.opis)
            t->MemoOpisPacjenta->setPlainText(QString::fromUtf8(c.opis));
        if (c.kredyt)
            t->AdvEditKredyt->setText(QString::fromLatin1(c.kredyt));
        t->ZapiszDane();
        t->reject();
    });
    if (c.nowa)
        okno->Wizytaoglna1->trigger();
    else
        okno->ButtonedytujWizyta->click();
    ASSERT_TRUE(wizyta->Zapisano);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(QLatin1Char('\n')).toStdString();
    const QString opisPo = W(QStringLiteral("select NOTATKI from kartoteka where IDKARTY = ?"), {id}).toString();
    EXPECT_EQ(W(QStringLiteral("select kredyt from kartoteka where IDKARTY = ?"), {id}).toInt(), c.kredytPo);
    // The description comes back as sections, holding what was typed or what the patient had.
    EXPECT_TRUE(opisPo.contains(c.opis ? QString::fromUtf8(c.opis) : opisPrzed)) << opisPo.toStdString();
    // Only the current patient is written.
    EXPECT_EQ(W(QStringLiteral("select NOTATKI || '|' || kredyt from kartoteka where NAZWISKO = 'Nowakowski'")).toString(),
              innyPrzed);
    EXPECT_EQ(okno->PanelKredyt->text(), QString::fromUtf8(c.panelPo));
    EXPECT_EQ(dm.ADOQPacjenci.FieldByName(QStringLiteral("kredyt")).AsInteger(), c.kredytPo);
}

const ZwrotDanychPacjenta kZwroty[] = {
    {"NowaKredyt", true, nullptr, "75", true, 75, "kredyt: 75  "},
    {"NowaOpis", true, "uczulenie na penicylinę, pacjentka w ciąży", nullptr, true, 0, ""},
    {"NowaKredytIOpis", true, "cukrzyca typu 2", "120", true, 120, "kredyt: 120  "},
    {"NowaBezZmian", true, nullptr, nullptr, false, 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Przypadki, OknoWizytZwrot, ::testing::ValuesIn(kZwroty),
                         [](const auto& i) { return std::string(i.param.nazwa); });

// A patient row the database refuses keeps what it held: the visit window's save, which writes the patient's
// data with the visit, says so with the database's reason while the window is still open, and stores nothing
// of the visit either; the patient query does not stay in editing.
TEST_F(OknoWizytWizyta, NieudanyZapisDanychPacjentaPokazujeBlad)
{
    Otworz();
    const int id = Id("Nowak");
    const int wizyt = W(QStringLiteral("select count(*) from wizyty")).toInt();
    E(QStringLiteral("create trigger blokada_kartoteki before update on kartoteka "
                     "begin select raise(abort, 'kartoteka zablokowana'); end"));
    bool zapisano = true;
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        auto* t = static_cast<TFormDaneWizyty*>(w);
        t->Komunikaty = &komunikaty;
        t->AdvEditKredyt->setText(QStringLiteral("30"));
        zapisano = t->ZapiszDane();
        // the edits still in the window are dropped at the user's answer
        t->Pytanie = [](const QString&, const QString&) { return int(QMessageBox::No); };
        t->reject();
        t->Komunikaty = nullptr;
        t->Pytanie = nullptr;
    });
    okno->Wizytaoglna1->trigger();
    EXPECT_FALSE(zapisano);
    EXPECT_FALSE(wizyta->Zapisano);
    EXPECT_EQ(W(QStringLiteral("select count(*) from wizyty")).toInt(), wizyt);
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane[0].contains(QStringLiteral("wizyty ani danych pacjenta nie zapisano")));
    EXPECT_TRUE(komunikaty.pokazane[0].contains(QStringLiteral("Wystąpił błąd w zapisie danych.")));
    EXPECT_TRUE(komunikaty.pokazane[0].contains(QStringLiteral("kartoteka zablokowana")))
        << komunikaty.pokazane[0].toStdString();
    EXPECT_EQ(W(QStringLiteral("select kredyt from kartoteka where IDKARTY = ?"), {id}).toInt(), 0);
    EXPECT_EQ(dm.ADOQPacjenci.State(), mir::TDataSetState::Browse);
    EXPECT_EQ(okno->PanelKredyt->text(), QString());
}

// Reception sets the credit at another station (the sqlcipher tool, a process of its own) after the office
// window read its list, or while the visit window is open; the doctor changes only the description: the
// credit stays as reception set it.
class KredytZInnegoStanowiska : public OknoWizytWizyta, public ::testing::WithParamInterface<bool> {};

TEST_P(KredytZInnegoStanowiska, PrzetrwaZamkniecieWizyty)
{
    const bool wTrakcie = GetParam();
    Otworz();
    const int id = Id("Nowak");
    const QByteArray sql = "update kartoteka set kredyt = 300 where IDKARTY = " + QByteArray::number(id) + ";\n";
    const auto recepcja = [&] {
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(Plik(), Klucz(), wspolne::ZaladujRozszerzenie() + sql);
        ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    };
    if (!wTrakcie)
        recepcja();
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        auto* t = static_cast<TFormDaneWizyty*>(w);
        if (wTrakcie)
            recepcja();
        wspolne::Kontrolka<QLineEdit>(w, "AdvEditNazwa")->setText(QStringLiteral("Porada"));
        t->MemoOpisPacjenta->setPlainText(QStringLiteral("uczulenie na penicylinę"));
        t->ZapiszDane();
        t->reject();
    });
    okno->Wizytaoglna1->trigger();
    ASSERT_TRUE(wizyta->Zapisano);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(W(QStringLiteral("select kredyt from kartoteka where IDKARTY = ?"), {id}).toInt(), 300);
    EXPECT_TRUE(W(QStringLiteral("select NOTATKI from kartoteka where IDKARTY = ?"), {id})
                    .toString()
                    .contains(QStringLiteral("uczulenie na penicylinę")));
}

INSTANTIATE_TEST_SUITE_P(Stanowiska, KredytZInnegoStanowiska, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "WTrakcie" : "PoOdczycieListy"); });

}  // namespace
