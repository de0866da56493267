// The cursor on a file another station writes: a save writes only what the user changed from the row as
// read, and only while it still holds what was read. The other station is the sqlcipher tool, a process
// of its own that changes the row between the cursor's read and its Post.
#include "DbTestPomoc.h"
#include "common/WypisTekstu.h"
#include "data/db/TADOQuery.h"
#include "data/util/DataCzas.h"

using namespace mirtest;
using mir::KonfliktZapisu;
using mir::TADOQuery;
using mir::TDataSetState;
using mir::WierszUsuniety;

namespace {

class KursorStanowiska : public BazaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        q.SetConnection(&db);
        NowyWiersz();
    }

    // The one row of the table, read by the cursor.
    void NowyWiersz()
    {
        q.Close();
        QString blad;
        ASSERT_TRUE(db.Exec(QStringLiteral("DELETE FROM kartoteka"), &blad)) << blad.toStdString();
        ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO, IMIE, UWAGI, WZROST, DATA_UR, ARCHIWUM)"
                                           " VALUES ('Nowak','Jan','bez uwag',170.5,'1980-05-01 00:00:00',0)"),
                            &blad))
            << blad.toStdString();
        id = db.LastInsertId();
        q.SetSQL(QStringLiteral("select * from kartoteka where idkarty = :id"));
        q.ParamByName(QStringLiteral("id")) = id;
        q.Open();
    }

    // The other station: its own process on the same encrypted file.
    void InneStanowisko(const QString& sql)
    {
        const WynikProgramu w = Sqlcipher(plik, kKlucz, sql);
        ASSERT_EQ(w.kod, 0) << w.wyjscie.toStdString();
    }

    // A window's save: every field assigned from the controls, which show the row as read but for `zmiany`.
    void ZapiszJakOkno(const QList<QPair<QString, QVariant>>& zmiany)
    {
        q.Edit();
        QHash<QString, QVariant> wartosci;
        for (const char* p : {"NAZWISKO", "IMIE", "UWAGI", "ARCHIWUM", "AKTYWNY", "MIASTO", "PESEL"})
            wartosci[QString::fromLatin1(p)] = q.FieldByName(QString::fromLatin1(p)).AsString();
        for (const auto& [pole, w] : zmiany)
            wartosci[pole] = w;
        // as a window holds them: a date from its date picker, a number as its edit box shows it
        if (!wartosci.contains(QStringLiteral("WZROST")))
            wartosci[QStringLiteral("WZROST")] = q.FieldByName(QStringLiteral("WZROST")).AsString();
        q.FieldByName(QStringLiteral("DATA_UR")).SetAsDateTime(q.FieldByName(QStringLiteral("DATA_UR")).AsDateTime());
        for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
            q.FieldByName(it.key()).SetValue(it.value());
        q.Post();
    }

    QString Kolumna(const QString& kolumna)
    {
        return db.Scalar(QStringLiteral("SELECT %1 FROM kartoteka WHERE IDKARTY=?").arg(kolumna), {id}).toString();
    }

    qint64 id = 0;
    TADOQuery q;
};

enum class Wynik { Zapisano, Konflikt, Usuniety };

struct Przypadek {
    const char* nazwa;
    QList<QPair<QString, QVariant>> zmianyA;  // what the user changed at this station
    const char* sqlB;                         // the other station, between the read and the save
    Wynik wynik;
    const char* poleKonfliktu;                // the field named, with its value now
    const char* wartoscKonfliktu;
    QList<QPair<const char*, const char*>> potem;  // columns as stored afterwards
};

TEST_F(KursorStanowiska, ASaveWritesOnlyWhatTheUserChangedAndOnlyOverWhatWasRead)
{
    const QList<Przypadek> przypadki = {
        {"another field changed elsewhere survives",
         {{QStringLiteral("IMIE"), QStringLiteral("Józef")}},
         "UPDATE kartoteka SET UWAGI='uczulenie na penicylinę';",
         Wynik::Zapisano, "", "",
         {{"IMIE", "Józef"}, {"UWAGI", "uczulenie na penicylinę"}}},
        {"a capital corrected elsewhere survives a field assigned as read",
         {{QStringLiteral("UWAGI"), QStringLiteral("nowe")}},
         "UPDATE kartoteka SET NAZWISKO='NOWAK';",
         Wynik::Zapisano, "", "",
         {{"NAZWISKO", "NOWAK"}, {"UWAGI", "nowe"}}},
        {"a date and a number assigned as read leave the other station's values",
         {{QStringLiteral("IMIE"), QStringLiteral("Józef")}},
         "UPDATE kartoteka SET DATA_UR='1981-06-02 00:00:00', WZROST=180.25;",
         Wynik::Zapisano, "", "",
         {{"DATA_UR", "1981-06-02 00:00:00"}, {"WZROST", "180.25"}, {"IMIE", "Józef"}}},
        {"the same field changed at both stations is refused",
         {{QStringLiteral("UWAGI"), QStringLiteral("od lekarza")}, {QStringLiteral("IMIE"), QStringLiteral("Józef")}},
         "UPDATE kartoteka SET UWAGI='z rejestracji';",
         Wynik::Konflikt, "UWAGI", "z rejestracji",
         {{"UWAGI", "z rejestracji"}, {"IMIE", "Jan"}}},
        {"a change of case elsewhere is a change",
         {{QStringLiteral("NAZWISKO"), QStringLiteral("Nowakowski")}},
         "UPDATE kartoteka SET NAZWISKO='NOWAK';",
         Wynik::Konflikt, "NAZWISKO", "NOWAK",
         {{"NAZWISKO", "NOWAK"}}},
        {"a number changed at both stations is refused",
         {{QStringLiteral("WZROST"), QStringLiteral("172")}},
         "UPDATE kartoteka SET WZROST=170.75;",
         Wynik::Konflikt, "WZROST", "170,75",
         {{"WZROST", "170.75"}}},
        {"both stations wrote the same value",
         {{QStringLiteral("UWAGI"), QStringLiteral("to samo")}},
         "UPDATE kartoteka SET UWAGI='to samo', IMIE='Jerzy';",
         Wynik::Zapisano, "", "",
         {{"UWAGI", "to samo"}, {"IMIE", "Jerzy"}}},
        {"the row deleted elsewhere",
         {{QStringLiteral("IMIE"), QStringLiteral("Józef")}},
         "DELETE FROM kartoteka;",
         Wynik::Usuniety, "", "",
         {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        NowyWiersz();
        InneStanowisko(QString::fromUtf8(p.sqlB));
        Wynik wynik = Wynik::Zapisano;
        QList<mir::ZmienionePole> pola;
        QString komunikat;
        try {
            ZapiszJakOkno(p.zmianyA);
        } catch (const KonfliktZapisu& e) {
            wynik = Wynik::Konflikt;
            pola = e.Pola();
            komunikat = QString::fromStdString(e.what());
        } catch (const WierszUsuniety& e) {
            wynik = Wynik::Usuniety;
            komunikat = QString::fromStdString(e.what());
        }
        ASSERT_EQ(int(wynik), int(p.wynik));
        for (const auto& [kolumna, wartosc] : p.potem)
            EXPECT_EQ(Kolumna(QString::fromLatin1(kolumna)), QString::fromUtf8(wartosc)) << kolumna;
        if (wynik == Wynik::Usuniety)
            EXPECT_TRUE(komunikat.contains(QStringLiteral("usunięty na innym stanowisku"))) << komunikat.toStdString();
        if (wynik != Wynik::Konflikt)
            continue;
        ASSERT_EQ(pola.size(), 1);
        EXPECT_EQ(pola[0].pole, QString::fromLatin1(p.poleKonfliktu));
        EXPECT_TRUE(komunikat.contains(QString::fromLatin1(p.poleKonfliktu)) &&
                    komunikat.contains(QString::fromUtf8(p.wartoscKonfliktu)) &&
                    komunikat.contains(QStringLiteral("zapisz ponownie")))
            << komunikat.toStdString();
        // What the user typed stays, and a save after seeing the other value applies it.
        EXPECT_EQ(q.State(), TDataSetState::Edit);
        const auto& [pole, wpisane] = p.zmianyA.first();
        EXPECT_EQ(q.FieldByName(pole).AsString(), wpisane.toString());
        q.Post();
        EXPECT_EQ(Kolumna(pole), wpisane.toString());
    }
}

TEST_F(KursorStanowiska, AnAssignmentOfTheValueAsReadChangesNothing)
{
    q.Edit();
    mir::TField& imie = q.FieldByName(QStringLiteral("IMIE"));
    imie.SetAsString(QStringLiteral("Jan"));
    q.FieldByName(QStringLiteral("WZROST")).SetAsFloat(170.5);
    q.FieldByName(QStringLiteral("ARCHIWUM")).SetAsBoolean(false);
    q.FieldByName(QStringLiteral("DATA_UR")).SetAsDateTime(mir::DataCzasScienny(QDate(1980, 5, 1)));
    EXPECT_FALSE(q.Modified());
    imie.SetAsString(QStringLiteral("JAN"));
    EXPECT_TRUE(q.Modified());
    imie.SetAsString(QStringLiteral("Jan"));  // back as it was
    EXPECT_FALSE(q.Modified());
    q.Post();
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM kartoteka WHERE IMIE='Jan' COLLATE BINARY")).toInt(), 1);
}

TEST_F(KursorStanowiska, AfterAConflictTheRowShowsTheOtherValueAndAnEditAgainAppliesTheChange)
{
    // A window that cancels on an error and lets the user save again.
    InneStanowisko(QStringLiteral("UPDATE kartoteka SET UWAGI='z rejestracji';"));
    q.Edit();
    q.FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("od lekarza"));
    EXPECT_THROW(q.Post(), KonfliktZapisu);
    q.Cancel();
    EXPECT_EQ(q.FieldByName(QStringLiteral("UWAGI")).AsString(), QStringLiteral("z rejestracji"));
    q.Edit();
    q.FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("od lekarza"));
    q.Post();
    EXPECT_EQ(Kolumna(QStringLiteral("UWAGI")), QStringLiteral("od lekarza"));
}

}  // namespace

namespace {

TEST_F(KursorStanowiska, ARowReadAgainShowsTheOtherStationsChangeOrThatItIsGone)
{
    InneStanowisko(QStringLiteral("UPDATE kartoteka SET UWAGI='uczulenie na penicylinę', NAZWISKO='NOWAK';"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("UWAGI")).AsString(), QStringLiteral("bez uwag"));
    EXPECT_TRUE(q.OdswiezBiezacy());
    EXPECT_EQ(q.FieldByName(QStringLiteral("UWAGI")).AsString(), QStringLiteral("uczulenie na penicylinę"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAZWISKO")).AsString(), QStringLiteral("NOWAK"));
    // a change made after the card opened is measured from what it showed
    q.Edit();
    q.FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("uczulenie na penicylinę i pyłki"));
    q.Post();
    EXPECT_EQ(Kolumna(QStringLiteral("UWAGI")), QStringLiteral("uczulenie na penicylinę i pyłki"));

    InneStanowisko(QStringLiteral("DELETE FROM kartoteka;"));
    EXPECT_FALSE(q.OdswiezBiezacy());
}

}  // namespace
