// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The visit window's save on a file another station writes: the other station (the sqlcipher tool, a
// process of its own) changes the visit between the window's read and its save.
#include "visits/OknoWizytyBaza.h"
#include "common/SqlcipherCli.h"
#include "data/raport/RaportForm.h"
#include "patients/DanePacjenta.h"

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QPlainTextEdit>

#include <functional>

namespace {

class WizytaDwochStanowisk : public wspolne::OknoWizytyBaza {
protected:
    WizytaDwochStanowisk() : OknoWizytyBaza(QByteArrayLiteral("klucz wizyt")) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        MirStanowisko st = NoweStanowisko(1, QStringLiteral("Gabinet 1"));
        DodajStanowisko(st);
        UtworzOkno();
    }

    int Wizyta()
    {
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, OPIS, wynik_badania, idstanowisko, NazwaWizyty,"
                         " ZMTypZdarzenia, ZMPayor, ZMStatus) values (1, '2026-03-10 00:00:00', 'opis rano', 'brak',"
                         " 1, 'Porada', '4 Porada', 2, 0)"));
        return W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
    }

    void InneStanowisko(const QString& sql)
    {
        const wspolne::WynikProgramu w =
            wspolne::SqlcipherZKluczem(Plik(), Klucz(), wspolne::ZaladujRozszerzenie() + sql.toUtf8() + ";\n");
        ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    }

    void Przygotuj()
    {
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = false;
        okno->StanowiskoRejestracji = false;
        okno->UstawDanePacjenta(QString(), 0);
    }

    QString Pole(int id, const char* kolumna)
    {
        return W(QStringLiteral("select %1 from wizyty where IDWIZYTY = ?").arg(QLatin1String(kolumna)), {id}).toString();
    }
};

TEST_F(WizytaDwochStanowisk, ZapisNieNadpisujeZmianInnegoStanowiska)
{
    const auto opis = [](TFormDaneWizyty& o) { o.MemoOpisWizyty->setPlainText(QStringLiteral("opis lekarza")); };
    const struct {
        const char* nazwa;
        const char* sqlB;                          // %1: the visit's id
        std::function<void(TFormDaneWizyty&)> edycja;
        bool zapisano;
        QStringList wKomunikacie;                  // each in the one message shown
        QList<QPair<const char*, QString>> potem;  // the visit's columns afterwards
    } przypadki[] = {
        {"a result entered in the results register survives", "update wizyty set wynik_badania = 'cytologia: NILM'",
         opis, true, {}, {{"wynik_badania", QStringLiteral("cytologia: NILM")}, {"OPIS", QStringLiteral("opis lekarza")}}},
        {"the cost and points stored NULL and set at another station survive a description edit",
         "update wizyty set KOSZT = 150, LiczbaPunktow = 2.5, typ_wizyty = 1", opis, true, {},
         {{"KOSZT", QStringLiteral("150")}, {"LiczbaPunktow", QStringLiteral("2.5")}, {"typ_wizyty", QStringLiteral("1")},
          {"OPIS", QStringLiteral("opis lekarza")}}},
        {"the description changed at both stations is refused",
         "update wizyty set OPIS = 'opis z drugiego gabinetu'", opis, false,
         {QStringLiteral("• Opis wizyty: „opis z drugiego gabinetu”"), QStringLiteral("zapisz ponownie")},
         {{"OPIS", QStringLiteral("opis z drugiego gabinetu")}}},
        {"a payer corrected after another station sent the visit goes again",
         "update wizyty set ZMRefID = 'REF-1', ZMStatus = 1",
         [](TFormDaneWizyty& o) { o.ZMPlatnik->setCurrentIndex(o.ZMPlatnik->currentIndex() == 1 ? 2 : 1); }, true, {},
         {{"ZMStatus", QStringLiteral("2")}, {"ZMRefID", QStringLiteral("REF-1")}}},
        {"a visit deleted at another station", "delete from wizyty", opis, false,
         {QStringLiteral("usunięty na innym stanowisku")}, {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        komunikaty.pokazane.clear();
        const int id = Wizyta();
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        Przygotuj();
        okno->Przygotuj(0, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
        InneStanowisko(QString::fromLatin1(p.sqlB) + QStringLiteral(" where IDWIZYTY = %1").arg(id));
        p.edycja(*okno);
        EXPECT_EQ(okno->ZapiszDane(), p.zapisano);
        for (const auto& [kolumna, wartosc] : p.potem)
            EXPECT_EQ(Pole(id, kolumna), wartosc) << kolumna;
        if (p.wKomunikacie.isEmpty()) {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(komunikaty.pokazane.size(), 1);
        for (const QString& t : p.wKomunikacie)
            EXPECT_TRUE(komunikaty.pokazane[0].contains(t)) << komunikaty.pokazane[0].toStdString();
        if (p.potem.isEmpty())
            continue;
        // The user has seen the other value; what they typed is still in the window and a second save applies it.
        EXPECT_EQ(okno->MemoOpisWizyty->toPlainText(), QStringLiteral("opis lekarza"));
        EXPECT_TRUE(okno->ZapiszDane()) << komunikaty.pokazane.join('\n').toStdString();
        EXPECT_EQ(Pole(id, "OPIS"), QStringLiteral("opis lekarza"));
    }
}

// A visit stored without a date is shown with today's: a save of another field leaves the date as stored, and
// a date the user sets is written.
TEST_F(WizytaDwochStanowisk, DataPokazanaZamiastPustejNieJestZapisywana)
{
    const int id = Wizyta();
    E(QStringLiteral("update wizyty set DATAWIZYTY = NULL where IDWIZYTY = %1").arg(id));
    ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
    Przygotuj();
    okno->Przygotuj(0, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
    ASSERT_EQ(okno->DateTimePicker1->date(), QDate::currentDate());
    okno->MemoOpisWizyty->setPlainText(QStringLiteral("opis lekarza"));
    ASSERT_TRUE(okno->ZapiszDane()) << komunikaty.pokazane.join('\n').toStdString();
    EXPECT_EQ(Pole(id, "OPIS"), QStringLiteral("opis lekarza"));
    EXPECT_TRUE(W(QStringLiteral("select DATAWIZYTY is null from wizyty where IDWIZYTY = ?"), {id}).toBool());
    okno->DateTimePicker1->setDate(QDate(2026, 3, 12));
    ASSERT_TRUE(okno->ZapiszDane()) << komunikaty.pokazane.join('\n').toStdString();
    EXPECT_TRUE(Pole(id, "DATAWIZYTY").startsWith(QStringLiteral("2026-03-12"))) << Pole(id, "DATAWIZYTY").toStdString();
}

// The reporting status after the payer is corrected and saved, by the status another station left the visit in:
// before the window read it (the list row had it) or between the read and the save.
TEST_F(WizytaDwochStanowisk, StatusZMPoZapisieZmienionejWizyty)
{
    const struct {
        int status;
        const char* refId;
        bool przedOdczytem;
        bool zapisano;  // the payer stored
        int potem;
        bool komunikat;
    } przypadki[] = {
        {0, "", false, true, 0, false},      {1, "REF-1", false, true, 2, false},
        {2, "REF-1", false, true, 2, false}, {3, "REF-1", false, false, 3, true},
        {10, "REF-1", false, false, 10, true},
        // a station is sending it: that station compares the visit when the platform has answered
        {20, "", false, true, 20, false},    {20, "REF-1", false, true, 20, false},
        {22, "REF-1", false, true, 22, false},
        // its withdrawal is being sent: as one to be deleted
        {23, "REF-1", false, false, 23, true},
        // the window read it so: read-only, the save keeps what is stored without a word
        {3, "REF-1", true, false, 3, false}, {23, "REF-1", true, false, 23, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(testing::Message() << p.status << ' ' << p.refId << (p.przedOdczytem ? " before the read" : ""));
        komunikaty.pokazane.clear();
        const int id = Wizyta();
        const QString zmiana = QStringLiteral("update wizyty set ZMStatus = %1, ZMRefID = '%2' where IDWIZYTY = %3")
                                   .arg(p.status)
                                   .arg(QLatin1String(p.refId))
                                   .arg(id);
        if (p.przedOdczytem)
            ASSERT_NO_FATAL_FAILURE(InneStanowisko(zmiana));
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        Przygotuj();
        okno->Przygotuj(0, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
        if (!p.przedOdczytem)
            ASSERT_NO_FATAL_FAILURE(InneStanowisko(zmiana));
        okno->ZMPlatnik->setCurrentIndex(okno->ZMPlatnik->currentIndex() == 1 ? 2 : 1);
        const bool wynik = okno->ZapiszDane();
        EXPECT_EQ(Pole(id, "ZMStatus"), QString::number(p.potem));
        EXPECT_EQ(Pole(id, "ZMRefID"), QLatin1String(p.refId));
        EXPECT_EQ(Pole(id, "ZMPayor") != QStringLiteral("2"), p.zapisano);
        EXPECT_EQ(wynik, p.zapisano || p.przedOdczytem);
        EXPECT_EQ(komunikaty.pokazane.size(), p.komunikat ? 1 : 0) << komunikaty.pokazane.join('\n').toStdString();
    }
}

// A visit is stored only to a card that exists: the patient merged into another one (the card deleted) at
// another station after this window opened.
TEST_F(WizytaDwochStanowisk, NowaWizytaPacjentaUsunietegoNaInnymStanowiskuNieJestZapisana)
{
    ASSERT_NO_FATAL_FAILURE(UstawKursory(-1));
    Przygotuj();
    okno->IdRezerwacji = 7;
    okno->Przygotuj(1, true, QStringLiteral("Porada"), QStringLiteral("opis"), 150, 0, QString(), QString(), 0,
                    QStringLiteral("zw"), QString());
    InneStanowisko(QStringLiteral("delete from kartoteka where IDKARTY = 1"));
    EXPECT_FALSE(okno->ZapiszDane());
    EXPECT_EQ(W(QStringLiteral("select count(*) from wizyty")).toInt(), 0);
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane[0].contains(QStringLiteral("usunięty lub scalony"))) << komunikaty.pokazane[0].toStdString();
}

// The visit closed through its own "Zamknij" and "save the changes?" answered yes, while another station changes
// the patient's notes or credit the window shows beside the visit. The doctor types an allergy and a description.
QString Sekcje(const char* opis, const char* leki)
{
    SekcjePacjenta s;
    s.Opis = QString::fromUtf8(opis);
    s.Leki = QString::fromUtf8(leki);
    return TekstSekcji(s);
}

QString Literal(const QString& t) { return QLatin1Char('\'') + QString(t).replace(u'\'', QStringLiteral("''")) + u'\''; }

TEST_F(WizytaDwochStanowisk, ZamkniecieWizytyNieGubiDanychPacjenta)
{
    const QString zKarty = Sekcje("opis z karty", "Penicylina");
    const struct {
        const char* nazwa;
        QString notatki;  // stored before the window opens; empty: NULL
        const char* kredyt;
        bool lekarzWpisujeUczulenie;
        QString sqlB;  // the other station's change of patient 1 ("" none)
        bool zamknieto;
        QStringList wKomunikacie;  // in the one message shown; none when empty
        const char* opisTeraz;     // the description section stored afterwards
        const char* lekiTeraz;     // the allergy section stored afterwards
        const char* kredytTeraz;   // as the sqlcipher tool prints it
    } przypadki[] = {
        {"the card's description saved at reception is kept beside the allergy", zKarty, "120", true,
         QStringLiteral("update kartoteka set notatki = %1").arg(Literal(Sekcje("opis z recepcji", "Penicylina"))),
         true, {}, "opis z recepcji", "Penicylina 2", "120"},
        {"notes as plain text with CR LF, a NULL credit set elsewhere", QStringLiteral("linia 1\r\nlinia 2\r\n"), "",
         true, QStringLiteral("update kartoteka set kredyt = 300"), true, {}, "linia 1\r\nlinia 2\r\n", "Penicylina 2",
         "300"},
        {"untouched sections are not rewritten over another station's plain note", QString(), "", false,
         QStringLiteral("update kartoteka set notatki = 'uczulenie na penicylinę'"), true, {},
         "uczulenie na penicylinę", "", ""},
        {"the allergy changed at both stations is refused with its label", zKarty, "120", true,
         QStringLiteral("update kartoteka set notatki = %1").arg(Literal(Sekcje("opis z karty", "Penicylina, aspiryna"))),
         false, {QStringLiteral("Uczulenia na leki"), QStringLiteral("Penicylina, aspiryna"),
                 QStringLiteral("wizyty ani danych pacjenta nie zapisano"), QStringLiteral("pozostały w oknie")},
         "opis z karty", "Penicylina, aspiryna", "120"},
        {"the patient deleted meanwhile", zKarty, "120", true, QStringLiteral("delete from kartoteka"), false,
         {QStringLiteral("usunięty na innym stanowisku"), QStringLiteral("wizyty ani danych pacjenta nie zapisano")},
         nullptr, nullptr, nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        komunikaty.pokazane.clear();
        E(QStringLiteral("insert or replace into kartoteka (IDKARTY, NAZWISKO, IMIE, notatki, kredyt) values "
                         "(1, 'Nowak', 'Anna', ?, ?)"),
          {p.notatki.isEmpty() ? QVariant() : QVariant(p.notatki),
           *p.kredyt ? QVariant(QString::fromLatin1(p.kredyt).toInt()) : QVariant()});
        const int id = Wizyta();
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        Przygotuj();
        okno->UstawDanePacjenta(W(QStringLiteral("select notatki from kartoteka where IDKARTY = 1")),
                                W(QStringLiteral("select kredyt from kartoteka where IDKARTY = 1")));
        okno->Przygotuj(0, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
        okno->Pytanie = [](const QString&, const QString&) { return int(QMessageBox::Yes); };
        okno->MemoOpisWizyty->setPlainText(QStringLiteral("opis lekarza"));
        if (p.lekarzWpisujeUczulenie)
            okno->AdvEditPacLekiUczul->setPlainText(QStringLiteral("Penicylina 2"));
        if (!p.sqlB.isEmpty())
            ASSERT_NO_FATAL_FAILURE(InneStanowisko(p.sqlB + QStringLiteral(" where IDKARTY = 1")));

        okno->setResult(-1);
        okno->ButtonZamknij->click();
        EXPECT_EQ(okno->result() == QDialog::Accepted, p.zamknieto);
        if (p.wKomunikacie.isEmpty()) {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
        } else {
            ASSERT_EQ(komunikaty.pokazane.size(), 1);
            for (const QString& t : p.wKomunikacie)
                EXPECT_TRUE(komunikaty.pokazane[0].contains(t)) << komunikaty.pokazane[0].toStdString();
        }
        // "Nothing saved" holds for the visit too.
        EXPECT_EQ(Pole(id, "OPIS"), p.zamknieto ? QStringLiteral("opis lekarza") : QStringLiteral("opis rano"));
        if (p.opisTeraz) {
            const QString notatki = Narzedziem(QStringLiteral("select notatki from kartoteka where IDKARTY = 1"));
            const SekcjePacjenta teraz = SekcjeZTekstu(W(QStringLiteral("select notatki from kartoteka")).toString());
            EXPECT_EQ(teraz.Opis, QString::fromUtf8(p.opisTeraz)) << notatki.toStdString();
            EXPECT_EQ(teraz.Leki, QString::fromUtf8(p.lekiTeraz)) << notatki.toStdString();
            EXPECT_EQ(Narzedziem(QStringLiteral("select kredyt from kartoteka where IDKARTY = 1")),
                      QString::fromLatin1(p.kredytTeraz));
            if (!p.lekarzWpisujeUczulenie)
                EXPECT_EQ(notatki, QStringLiteral("uczulenie na penicylinę"));  // as the other station left it
        }
        if (p.zamknieto)
            continue;
        // The window is still open with what the doctor typed.
        EXPECT_EQ(okno->AdvEditPacLekiUczul->toPlainText(), QStringLiteral("Penicylina 2"));
        EXPECT_EQ(okno->MemoOpisWizyty->toPlainText(), QStringLiteral("opis lekarza"));
        if (!p.opisTeraz)
            continue;
        // Having seen the other value, closing again stores the doctor's.
        komunikaty.pokazane.clear();
        okno->ButtonZamknij->click();
        EXPECT_EQ(okno->result(), QDialog::Accepted) << komunikaty.pokazane.join('\n').toStdString();
        EXPECT_EQ(SekcjeZTekstu(W(QStringLiteral("select notatki from kartoteka")).toString()).Leki,
                  QStringLiteral("Penicylina 2"));
        EXPECT_EQ(Pole(id, "OPIS"), QStringLiteral("opis lekarza"));
    }
}

}  // namespace
