// The report builders under the wait window over a database of some thousands of visits, procedures and
// reservations: each one reports how far it got while it reads, often enough that the window answers within a
// second, and stops when the window's "Przerwij" is pressed, the rows read by then all it holds.
#include "BazaRaportow.h"

#include "data/widgets/OknoPracy.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "stats/StatystykiPacjentow.h"
#include "stats/ZestawieniaKit.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <functional>

namespace raporty_test {
namespace {

using namespace mir::statystyki;

constexpr int kPacjentow = 600;
constexpr int kWizyt = 12000;

class TuryZestawien : public BazaRaportow {
protected:
    void SetUp() override
    {
        BazaRaportow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Lekarskie({1, 2});
        mir::druk::ZarejestrujCzcionki();
        const QString liczby = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ");
        E(QStringLiteral("insert into kartoteka (NAZWISKO, IMIE, ADRES, ULICA, ULICANUMER) ") + liczby.arg(kPacjentow)
          + QStringLiteral("select 'Nowak' || i, 'Anna', 'Kraków', 'Polna', i from n"));
        const int pierwszy = S(QStringLiteral("select min(IDKARTY) from kartoteka where NAZWISKO like 'Nowak%'")).toInt();
        // Every day of 2023 has its visits, each with a procedure, and its reservations.
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, KOSZT, nazwaWizyty) ")
              + liczby.arg(kWizyt)
              + QStringLiteral("select ? + i % %1, strftime('%Y-%m-%d 10:00:00', '2023-01-01', '+' || (i % 365) || ' days'), "
                               "1 + i % 2, 50, 'Porada' from n order by i % 365, i")
                    .arg(kPacjentow),
          {pierwszy});
        E(QStringLiteral("insert into procedury (ID_PROC_WIZYTA, IDPAC_PROC, nazwa_proc, cena_proc, cena_proc_gr) "
                         "select IDWIZYTY, IDKARTYWIZYTY, 'Procedura ' || (IDWIZYTY % 4), 20, 50 from wizyty"));
        E(QStringLiteral("insert into Schedules (KEYFIELD, ID_PACJENTA, STARTTIME, ID_STANOWISKA, Cena, STATUS, NOTES, SUBJECT) ")
              + liczby.arg(kWizyt)
              + QStringLiteral("select 't' || i, ? + i % %1, strftime('%Y-%m-%d 09:00:00', '2023-01-01', '+' || (i % 365) || ' days'), "
                               "1, 40, 4, 'Kontrola', 'Nowak' from n")
                    .arg(kPacjentow),
          {pierwszy});
    }

};

struct Budowniczy {
    const char* nazwa;
    std::function<void(TFormCreateWydruk&)> buduj;
    /// How much of the input the report holds.
    std::function<int(TFormCreateWydruk&)> zrobione;
};

ZadanieZestawienia Rok(int kod, int uklad)
{
    ZadanieZestawienia z;
    z.Tytul = QStringLiteral("Zestawienie");
    z.KodGrupowania = kod;
    z.Uklad = uklad;
    z.Od = QDate(2023, 1, 1);
    z.Do = QDate(2023, 12, 31);
    return z;
}

std::vector<Budowniczy> Budowniczowie()
{
    const auto tabele = [](TFormCreateWydruk& f) {
        int wierszy = 0;
        for (const mir::druk::TabelaRaportu* t : mir::druk::TabeleRaportu(f.RichViewEdit1))
            wierszy += t->rows();
        return wierszy;
    };
    const auto porady = [](TFormCreateWydruk& f) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Liczba porad ogółem: (\\d+)")).match(f.RichViewEdit1.toPlainText());
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    const auto wizyty = [](int kod, int uklad) {
        return [kod, uklad](TFormCreateWydruk& f) { PrzygotujZestawienieWizyt(f, Rok(kod, uklad)); };
    };
    const auto rezerwacje = [](int kod, int uklad) {
        return [kod, uklad](TFormCreateWydruk& f) { PrzygotujZestawienieRezerwacji(f, Rok(kod, uklad)); };
    };
    return {
        {"visits list", wizyty(1, 1), tabele},
        {"visits' procedures list", wizyty(1, 5), tabele},
        {"visits per patient", wizyty(2, 0), tabele},
        {"reservations list", rezerwacje(1, 1), tabele},
        {"reservations per day", rezerwacje(4, 0), tabele},
        {"procedures report", [](TFormCreateWydruk& f) { PrzygotujZestawienieProcedur(f, Rok(1, 0)); }, tabele},
        {"consultations of a year (GUS)",
         [](TFormCreateWydruk& f) { PrzygotujZestawieniePoradZaRok(f, 2023, QStringLiteral("Porady"), -1); }, porady},
    };
}

// Each builder takes the wait window's turns from its first rows, never a second apart.
TEST_F(TuryZestawien, KazdyBudowniczyObracaOknoPracy)
{
    for (const Budowniczy& b : Budowniczowie()) {
        SCOPED_TRACE(b.nazwa);
        TFormCreateWydruk forma;
        std::vector<qint64> tury;
        QElapsedTimer zegar;
        {
            mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie zestawienia"));
            mir::UstawPodgladPracy([&](double) {
                tury.push_back(zegar.elapsed());
                return mir::TuraPodgladu::Brak;
            });
            zegar.start();
            b.buduj(forma);
        }
        ASSERT_FALSE(tury.empty()) << "no turn while building";
        EXPECT_LT(tury.front(), 1000);
        for (size_t i = 1; i < tury.size(); ++i)
            EXPECT_LT(tury[i] - tury[i - 1], 1000) << "turn " << i;
        EXPECT_GT(b.zrobione(forma), 100);
    }
}

// "Przerwij" pressed at the window's first turn stops the builder there: the report holds none of the rows.
TEST_F(TuryZestawien, PrzerwijZatrzymujeKazdegoBudowniczego)
{
    for (const Budowniczy& b : Budowniczowie()) {
        SCOPED_TRACE(b.nazwa);
        TFormCreateWydruk forma;
        b.buduj(forma);
        const int cale = b.zrobione(forma);
        ASSERT_GT(cale, 100);
        bool klikniety = false;
        QMetaObject::invokeMethod(qApp, [&klikniety] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* o = qobject_cast<QProgressDialog*>(w); o && o->isVisible())
                    for (QPushButton* p : o->findChildren<QPushButton*>())
                        if (p->text() == QStringLiteral("Przerwij")) {
                            klikniety = true;
                            p->click();
                        }
        }, Qt::QueuedConnection);
        bool przerwano = false;
        {
            mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie zestawienia"), 0);
            b.buduj(forma);
            przerwano = praca.Przerwano();
        }
        // A click that found no window goes now, not in the next case.
        QCoreApplication::processEvents();
        ASSERT_TRUE(klikniety) << "the wait window did not come up";
        EXPECT_TRUE(przerwano);
        EXPECT_LT(b.zrobione(forma), std::min(cale, 70)) << "of " << cale;
    }
}

}  // namespace
}  // namespace raporty_test
