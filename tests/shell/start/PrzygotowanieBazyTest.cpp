// The program's own indexes after connecting: made once per database, on a worker's connection, with the
// wait window that cannot be closed while the work runs.
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressDialog>

#include <gtest/gtest.h>

#include "common/BazaZSzablonu.h"
#include "data/schema/AktualizacjaBazy.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/db/PrzegladZapytania.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "shell/ui/PrzygotowanieBazy.h"

namespace {

const QByteArray kKlucz = "Przygotowanie-1";

// Counts the wait window's showings, whoever shows it.
struct PokazaniaOkna : QObject {
    PokazaniaOkna() { qApp->installEventFilter(this); }
    ~PokazaniaOkna() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QStringLiteral("PrzygotowanieBazy"))
            ++ile;
        return false;
    }
    int ile = 0;
};

class PrzygotowanieBazy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(katalog.isValid());
        plik = katalog.filePath(QStringLiteral("mirovel.db"));
        QString blad;
        ASSERT_TRUE(wspolne::OtworzKopieWzorca(dm.ADOBazaMirovel, plik, kKlucz, &blad)) << blad.toStdString();
    }

    QSet<QString> Obiekty()
    {
        QSet<QString> s;
        mir::DbConnection& db = dm.ADOBazaMirovel;
        const int n = wspolne::Wartosc(db, QStringLiteral("select count(*) from sqlite_master where type in "
                                                          "('index', 'trigger') and sql is not null"))
                          .toInt();
        for (int i = 0; i < n; ++i)
            s.insert(wspolne::Wartosc(db, QStringLiteral("select name from sqlite_master where type in ('index', "
                                                         "'trigger') and sql is not null order by name limit 1 "
                                                         "offset ?"),
                                      {i})
                         .toString());
        return s;
    }

    QTemporaryDir katalog;
    QString plik;
    TMirDM dm;
};

// The list the connection checks is exactly what the building makes: an index added to one of the
// building functions but not to the list would be made on every connection without the wait window.
TEST_F(PrzygotowanieBazy, ListaNazwToDokladnieToCoPowstaje)
{
    const QSet<QString> przed = Obiekty();
    const QStringList nazwy = mir::NazwyIndeksowProgramu();
    EXPECT_EQ(mir::BrakujaceIndeksyProgramu(dm.ADOBazaMirovel), nazwy);
    mir::UtworzIndeksyProgramu(dm.ADOBazaMirovel);
    const QSet<QString> nowe = Obiekty() - przed;
    EXPECT_EQ(nowe, QSet<QString>(nazwy.cbegin(), nazwy.cend()));
    EXPECT_TRUE(mir::BrakujaceIndeksyProgramu(dm.ADOBazaMirovel).isEmpty());
}

// Indexes of an earlier version with fewer columns count as missing, so that their rebuild waits behind the
// window too, and are made with all their columns.
TEST_F(PrzygotowanieBazy, StareIndeksyZMniejszaLiczbaKolumnBrakuja)
{
    mir::UtworzIndeksyProgramu(dm.ADOBazaMirovel);
    mir::DbConnection& db = dm.ADOBazaMirovel;
    wspolne::Wykonaj(db, QStringLiteral("DROP INDEX wizyty_datawizyty"));
    wspolne::Wykonaj(db, QStringLiteral("CREATE INDEX wizyty_datawizyty ON wizyty(DATAWIZYTY)"));
    wspolne::Wykonaj(db, QStringLiteral("DROP INDEX kartoteka_archiwum_nazwisko"));
    wspolne::Wykonaj(db, QStringLiteral("CREATE INDEX kartoteka_archiwum_nazwisko ON kartoteka(ARCHIWUM, NAZWISKO)"));
    // The procedures' index as the previous version made it, without the state of a procedure.
    wspolne::Wykonaj(db, QStringLiteral("DROP INDEX procedury_raporty"));
    wspolne::Wykonaj(db, QStringLiteral("CREATE INDEX procedury_raporty ON PROCEDURY(ID_PROC_WIZYTA, typ_proc, "
                                        "nazwa_proc, cena_proc, cena_proc_gr, kod_procedury)"));
    // The visits reports' index as the previous version made it, without the state of a visit.
    wspolne::Wykonaj(db, QStringLiteral("DROP INDEX wizyty_raporty"));
    wspolne::Wykonaj(db, QStringLiteral("CREATE INDEX wizyty_raporty ON wizyty(DATAWIZYTY, idstanowisko, "
                                        "IDKARTYWIZYTY, KOSZT, JedKier, nazwaWizyty)"));
    EXPECT_EQ(mir::BrakujaceIndeksyProgramu(db),
              (QStringList{QStringLiteral("kartoteka_archiwum_nazwisko"), QStringLiteral("wizyty_datawizyty"),
                           QStringLiteral("procedury_raporty"), QStringLiteral("wizyty_raporty")}));
    mir::UtworzIndeksyProgramu(db);
    EXPECT_TRUE(mir::BrakujaceIndeksyProgramu(db).isEmpty());
    // The procedures report reads every column it needs from the index, never the procedures' rows.
    QStringList plan;
    mir::PrzegladZapytania q(
        db, QStringLiteral("explain query plan select procedury.nazwa_proc, procedury.cena_proc, procedury.cena_proc_gr "
                           "from WIZYTY join procedury on WIZYTY.IDWIZYTY = procedury.ID_PROC_WIZYTA where ")
                + ::WarunekWierszyWMocy(RodzajWierszyWizyty::Procedury, QStringLiteral("procedury"))
                + QStringLiteral(" and WIZYTY.DATAWIZYTY >= '2015-01-01' and WIZYTY.DATAWIZYTY < '2016-01-01' "
                                 "order by procedury.id_procedury"));
    while (q.Nastepny())
        plan << q.Tekst(3);
    EXPECT_TRUE(plan.join('\n').contains(QStringLiteral("COVERING INDEX procedury_raporty"))) << plan.join('\n').toStdString();
    // The visits counted by the reports, the deleted ones left out, from the index alone as well.
    plan.clear();
    mir::PrzegladZapytania w(
        db, QStringLiteral("explain query plan select WIZYTY.idstanowisko, count(*), sum(WIZYTY.KOSZT) from WIZYTY "
                           "where WIZYTY.DATAWIZYTY >= '2015-01-01' and WIZYTY.DATAWIZYTY < '2016-01-01' and ")
                + ::WarunekWizytWMocy(QStringLiteral("WIZYTY")) + QStringLiteral(" group by WIZYTY.idstanowisko"));
    while (w.Nastepny())
        plan << w.Tekst(3);
    EXPECT_TRUE(plan.join('\n').contains(QStringLiteral("COVERING INDEX wizyty_raporty"))) << plan.join('\n').toStdString();
}

TEST_F(PrzygotowanieBazy, OknoOczekiwaniaPodczasBudowyBezZamykania)
{
    int pokazania = 0;
    PokazaniaOkna okna;
    mir::PrzygotujIndeksyBazy(dm, nullptr, 0, [&](QWidget* okno) {
        ++pokazania;
        auto* p = qobject_cast<QProgressDialog*>(okno);
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(p->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(p->labelText(), mir::TekstPrzygotowaniaBazy());
        EXPECT_TRUE(p->findChildren<QAbstractButton*>().isEmpty()) << "a cancel could leave the work half done";
        ASSERT_TRUE(QGuiApplication::overrideCursor());
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Escape and the window's close stay without effect while the work runs.
        p->reject();
        EXPECT_FALSE(p->close());
        EXPECT_TRUE(p->isVisible());
    });
    EXPECT_EQ(pokazania, 1);
    EXPECT_EQ(okna.ile, 1);
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QStringLiteral("PrzygotowanieBazy") && w->isVisible());
    // What the worker's connection made, the main connection sees and uses.
    EXPECT_TRUE(mir::BrakujaceIndeksyProgramu(dm.ADOBazaMirovel).isEmpty());
    EXPECT_EQ(wspolne::Wartosc(dm.ADOBazaMirovel, QStringLiteral("select count(*) from wizyty where DATAWIZYTY >= "
                                                                  "'2020-01-01'"))
                  .toInt(),
              0);

    // Once per database: the next time there is nothing to wait for.
    mir::PrzygotujIndeksyBazy(dm, nullptr, 0, [&](QWidget*) { ++pokazania; });
    EXPECT_EQ(pokazania, 1);
}

// Old duplicate card numbers keep the unique indexes from being made; the rest are made all the same, and
// a short build shows no window.
TEST_F(PrzygotowanieBazy, ZduplikowaneNumeryKartNieWstrzymujaInnych)
{
    wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("insert into kartoteka (NAZWISKO, NRKARTY) values ('A', 7), "
                                                       "('B', 7)"));
    int pokazania = 0;
    PokazaniaOkna okna;
    mir::PrzygotujIndeksyBazy(dm, nullptr, 10000, [&](QWidget*) { ++pokazania; });
    EXPECT_EQ(pokazania, 0);
    EXPECT_EQ(okna.ile, 0) << "the wait window flashed up";
    EXPECT_EQ(mir::BrakujaceIndeksyProgramu(dm.ADOBazaMirovel),
              QStringList{QStringLiteral("kartoteka_nrkarty_bez_prefiksu")});
}

// The program's own connecting: the upgrade and the indexes, which are there once it has connected.
TEST_F(PrzygotowanieBazy, PoPolaczeniuIndeksySa)
{
    dm.ADOBazaMirovel.Close();
    dm.AktualizacjaSchematu = mir::PrzygotujBazeProgramu;
    dm.HasloBazy = QString::fromUtf8(kKlucz);
    QStringList komunikaty;
    mir::HakiAktualizacjiBazy().Komunikat = [&](const QString& t) { komunikaty << t; };
    QString blad;
    ASSERT_TRUE(dm.PolaczBaze(plik, &blad)) << blad.toStdString();
    mir::HakiAktualizacjiBazy() = mir::HakiAktualizacji{};
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join('\n').toStdString();
    EXPECT_TRUE(mir::BrakujaceIndeksyProgramu(dm.ADOBazaMirovel).isEmpty());
}

}  // namespace
