// The patient card on a file another station writes: the other station (the sqlcipher tool, a process of
// its own) changes the patient after the list was read, or while the card is open.
#include "patients/osoba/FormOsobaDokumentyTest.h"
#include "common/SqlcipherCli.h"

#include <QtWidgets/QLineEdit>

#include <functional>

namespace osoba_test {
namespace {

class KartaDwochStanowisk : public FormOsobyBaza {
protected:
    void InneStanowisko(const QString& sql)
    {
        const wspolne::WynikProgramu w =
            wspolne::SqlcipherZKluczem(plik, Klucz(), wspolne::ZaladujRozszerzenie() + sql.toUtf8() + ";\n");
        ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    }
    QString Kolumna(int id, const char* kolumna)
    {
        return S(QStringLiteral("select %1 from kartoteka where IDKARTY=?").arg(QLatin1String(kolumna)), {id}).toString();
    }
};

TEST_F(KartaDwochStanowisk, ZapisKartyNieNadpisujeZmianInnegoStanowiska)
{
    const auto grupa = [](TFormOsoba& f) { f.EditGrupa->setText(QStringLiteral("B")); };
    const struct {
        const char* nazwa;
        bool poOtwarciu;       // the other station writes while the card is open (else after the list was read)
        const char* sqlB;      // %1: the patient's id
        std::function<void(TFormOsoba&)> edycja;
        QStringList wKomunikacie;
        QList<QPair<const char*, QString>> potem;
        bool zImportu = false;  // credit NULL and notes as plain text with CR LF, as imports leave them
    } przypadki[] = {
        {"the phone corrected after the list was read: the card shows it and keeps it", false,
         "update kartoteka set TELEFON = '600 100 200', NOTATKI = 'uczulenie na penicylinę', kredyt = 300",
         grupa, {},
         {{"TELEFON", QStringLiteral("600 100 200")}, {"NOTATKI", QStringLiteral("uczulenie na penicylinę")},
          {"kredyt", QStringLiteral("300")}, {"GRUPA", QStringLiteral("B")}}},
        {"the phone corrected while the card is open survives", true,
         "update kartoteka set TELEFON = '600 100 200', kredyt = 300", grupa, {},
         {{"TELEFON", QStringLiteral("600 100 200")}, {"kredyt", QStringLiteral("300")}, {"GRUPA", QStringLiteral("B")}}},
        {"an imported patient (credit NULL, plain notes with CR LF): the credit and an allergy note added while the"
         " card is open survive a save of anything else", true,
         "update kartoteka set kredyt = 300, NOTATKI = 'uczulenie na penicylinę'", grupa, {},
         {{"NOTATKI", QStringLiteral("uczulenie na penicylinę")}, {"kredyt", QStringLiteral("300")},
          {"GRUPA", QStringLiteral("B")}},
         true},
        {"the phone changed at both stations is refused", true, "update kartoteka set TELEFON = '600 100 200'",
         [](TFormOsoba& f) { f.EditTel->setText(QStringLiteral("700 700 700")); },
         {QStringLiteral("• Telefon: „600 100 200”"), QStringLiteral("zapisz ponownie")},
         {{"TELEFON", QStringLiteral("600 100 200")}}},
        {"the patient deleted at another station", true, "delete from kartoteka", grupa,
         {QStringLiteral("usunięty na innym stanowisku")}, {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        komunikaty.clear();
        E(QStringLiteral("delete from kartoteka"));
        const int id = Pacjent({{"NAZWISKO", "Nowak"}, {"IMIE", "Jan"}, {"PESEL", kPesel}, {"dataUrodzenia", "14-05-1944"},
                                {"plec", "M"}, {"PREFIXKARTY", "N"}, {"NRKARTY", 1}, {"KARTA", "N-1"},
                                {"TELEFON", "500 000 000"}, {"kredyt", 0}});
        if (p.zImportu)
            E(QStringLiteral("update kartoteka set kredyt = null, NOTATKI = 'uwagi' || char(13, 10) || 'z importu'"
                             " || char(13, 10) where IDKARTY = ?"),
              {id});
        dm->ADOQPacjenci.SetSQL(QStringLiteral("select * from kartoteka order by nazwisko, imie"));
        dm->ADOQPacjenci.Open();
        const QString sqlB = QString::fromUtf8(p.sqlB) + QStringLiteral(" where IDKARTY = %1").arg(id);
        if (!p.poOtwarciu)
            InneStanowisko(sqlB);
        form->Przygotuj(false, dm->ADOQPacjenci);
        if (p.poOtwarciu)
            InneStanowisko(sqlB);
        else
            EXPECT_EQ(form->EditTel->text(), QStringLiteral("600 100 200"));
        p.edycja(*form);
        form->ZapiszDane(nullptr);
        // The card stores the notes as its sections: the text is kept within them.
        for (const auto& [kolumna, wartosc] : p.potem)
            EXPECT_TRUE(Kolumna(id, kolumna).contains(wartosc)) << kolumna << ": " << Kolumna(id, kolumna).toStdString();
        if (p.wKomunikacie.isEmpty()) {
            EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join('\n').toStdString();
            continue;
        }
        ASSERT_FALSE(komunikaty.isEmpty());
        // Another station's change is no fault of what was typed on the card.
        EXPECT_FALSE(komunikaty.last().contains(QStringLiteral("Sprawdź poprawności"))) << komunikaty.last().toStdString();
        EXPECT_FALSE(komunikaty.last().contains(QStringLiteral("TELEFON"))) << komunikaty.last().toStdString();
        for (const QString& t : p.wKomunikacie)
            EXPECT_TRUE(komunikaty.last().contains(t)) << komunikaty.last().toStdString();
        if (p.potem.isEmpty())
            continue;
        // What the user typed is still in the card; a second save, after the message, applies it.
        EXPECT_EQ(form->EditTel->text(), QStringLiteral("700 700 700"));
        komunikaty.clear();
        form->ZapiszDane(nullptr);
        EXPECT_EQ(Kolumna(id, "TELEFON"), QStringLiteral("700 700 700")) << komunikaty.join('\n').toStdString();
    }
}

}  // namespace
}  // namespace osoba_test
