// The report builders under the wait window over a database of some thousands of visits, procedures and
// reservations: each one reports how far it got while it reads, often enough that the window answers within a
// second, and stops when the window's "Przerwij" is pressed, the rows read by then all it holds. The database
// answers as one of a large office does: a grouping or a sort over its visits gives its first row only after
// seconds, all in one step of SQLite.
#include "BazaRaportow.h"

#include "common/LimitCzasu.h"
#include "common/PodgladDoPdf.h"
#include "common/ZapisKomunikatow.h"

#include "data/widgets/OknoPracy.h"
#include "print/TFormCreateWydruk.h"
#include "print/Paginacja.h"
#include "print/TabelaRaportu.h"
#include "shell/ui/PrzygotowanieBazy.h"
#include "stats/RaportKartKlienta.h"
#include "stats/RaportyWizyt.h"
#include "stats/StatystykiPacjentow.h"
#include "stats/ZestawieniaKit.h"
#include "stats/ui/TFormRaportZestawienie.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QTextFrame>
#include <QtGui/QTextTable>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <time.h>

namespace raporty_test {
namespace {

using namespace mir::statystyki;

constexpr int kPacjentow = 600;
constexpr int kWizyt = 12000;
constexpr int kTransakcjiNaKarte = 20;

// While set, every connection's statements wait a moment after each so many of their instructions: a select
// over the year's visits takes seconds, as over the visits of many years of a large office.
std::atomic<bool> wolnaBaza{false};
// The statements begun so far on the connections opened in the test (the reads beside), but for those that
// open a connection.
std::atomic<int> polecenObok{0};
// The slow database's pauses so far, each a millisecond whatever the machine's load.
std::atomic<qint64> pauzy{0};
int Zwolnij(void*)
{
    if (wolnaBaza) {
        ++pauzy;
        std::this_thread::sleep_for(std::chrono::microseconds(1000));
    }
    return 0;
}
int PoliczPolecenie(unsigned, void*, void* p, void*)
{
    const char* s = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
    if (s && std::strncmp(s, "PRAGMA", 6) != 0 && !std::strstr(s, "sqlite_master"))
        ++polecenObok;
    return 0;
}
constexpr int kInstrukcjiNaPauze = 150;
int ZwolnijPolaczenie(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_progress_handler(db, kInstrukcjiNaPauze, Zwolnij, nullptr);
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, PoliczPolecenie, nullptr);
    return SQLITE_OK;
}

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
        // Every patient has a loyalty card with its transactions.
        E(QStringLiteral("insert into karty (ID_PAC_KAR, K_NUMER) select IDKARTY, 'K-' || IDKARTY from kartoteka "
                         "where NAZWISKO like 'Nowak%'"));
        E(QStringLiteral("insert into karty_trans (ID_KT_KARTY, ID_KT_PAC, KT_TYP, KT_PUNKTY, KT_DATA) ")
          + liczby.arg(kTransakcjiNaKarte)
          + QStringLiteral("select id_karty, ID_PAC_KAR, 20, i, strftime('%Y-%m-%d', '2023-01-01', '+' || (i * 17) || ' days') "
                           "from karty, n"));
        // Every fourth visit has an examination ordered and no result yet.
        E(QStringLiteral("update wizyty set numer_badania = IDWIZYTY where IDWIZYTY % 4 = 0"));
        // The indexes a large office's database has, as the program makes them after connecting.
        mir::UtworzIndeksyProgramu(db());
        sqlite3_progress_handler(db().Handle(), kInstrukcjiNaPauze, Zwolnij, nullptr);
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(ZwolnijPolaczenie));
    }
    void TearDown() override
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(ZwolnijPolaczenie));
        if (db().Handle())
            sqlite3_progress_handler(db().Handle(), 0, nullptr, nullptr);
        BazaRaportow::TearDown();
    }
};

struct Budowniczy {
    const char* nazwa;
    std::function<void(TFormCreateWydruk&)> buduj;
    /// How much of the input the report holds.
    std::function<int(TFormCreateWydruk&)> zrobione;
    /// The builder reads its select whole before its first row (a grouping, a sort): it is built over the
    /// slow database. The lists are not: they read their rows one at a time on this thread, and a sorted list's
    /// first row still comes only after its whole sort there.
    bool wolnaBaza = false;
};

/// The database is slow (wolnaBaza) while it lives.
struct WolnaBaza {
    explicit WolnaBaza(bool tak) { wolnaBaza = tak; }
    ~WolnaBaza() { wolnaBaza = false; }
};

ZadanieZestawienia Rok(int kod, int uklad, int stanowiska = kWszystkieStanowiska)
{
    ZadanieZestawienia z;
    z.ZakresStanowisk = stanowiska;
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
    // The plain tables of the document (the list of ordered examinations), their header rows too.
    const auto tabeleQt = [](TFormCreateWydruk& f) {
        int wierszy = 0;
        for (QTextFrame* r : f.RichViewEdit1.rootFrame()->childFrames())
            if (auto* t = qobject_cast<QTextTable*>(r))
                wierszy += t->rows();
        return wierszy;
    };
    // The HTML reports give their table as text: the visits it counts, those of its "Razem" row.
    const auto strona = std::make_shared<QString>();
    const auto html = [strona](RodzajRaportuWizyt rodzaj) {
        return [strona, rodzaj](TFormCreateWydruk&) {
            ZakresRaportu zakres;
            zakres.DataOd = QDate(2023, 1, 1);
            zakres.DataDo = QDate(2023, 12, 31);
            zakres.Zbiorcze = true;
            // The user agrees to a list of thousands of visits.
            TabelaRaportu(rodzaj, zakres, *strona, [](int) { return true; });
        };
    };
    // The HTML list: its visits' rows.
    const auto wierszeStrony = [strona](TFormCreateWydruk&) {
        return int(strona->count(QStringLiteral("<tr><td class=\"wiersz\" align=\"right\">")));
    };
    const auto wizytyStrony = [strona](TFormCreateWydruk&) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Razem: </td><td[^>]*><b>(\\d+)</b>")).match(*strona);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    const auto porady = [](TFormCreateWydruk& f) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Liczba porad ogółem: (\\d+)")).match(f.RichViewEdit1.toPlainText());
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    const auto wizyty = [](int kod, int uklad, int stanowiska = kWszystkieStanowiska) {
        return [=](TFormCreateWydruk& f) { PrzygotujZestawienieWizyt(f, Rok(kod, uklad, stanowiska)); };
    };
    const auto rezerwacje = [](int kod, int uklad, int stanowiska = kWszystkieStanowiska) {
        return [=](TFormCreateWydruk& f) { PrzygotujZestawienieRezerwacji(f, Rok(kod, uklad, stanowiska)); };
    };
    return {
        {"visits list", wizyty(1, 1), tabele},
        {"visits' procedures list", wizyty(1, 5), tabele},
        {"visits per patient", wizyty(2, 0), tabele, true},
        {"visits per day, a section per station", wizyty(4, 0, kKazdeStanowisko), tabele, true},
        {"reservations list", rezerwacje(1, 1), tabele},
        {"reservations per day", rezerwacje(4, 0), tabele, true},
        {"reservations per day, a section per station", rezerwacje(4, 0, kKazdeStanowisko), tabele, true},
        {"procedures report", [](TFormCreateWydruk& f) { PrzygotujZestawienieProcedur(f, Rok(1, 0)); }, tabele, true},
        {"procedures report, a part per station",
         [](TFormCreateWydruk& f) { PrzygotujZestawienieProcedur(f, Rok(1, 0, kKazdeStanowisko)); }, tabele, true},
        // Over every year the rows come one at a time, in the order of the names, each name's rows sorted beside.
        {"procedures report over every year",
         [](TFormCreateWydruk& f) {
             ZadanieZestawienia z = Rok(1, 0);
             z.Od = z.Do = QDate();
             PrzygotujZestawienieProcedur(f, z);
         },
         tabele, true},
        {"consultations of a year (GUS)",
         [](TFormCreateWydruk& f) { PrzygotujZestawieniePoradZaRok(f, 2023, QStringLiteral("Porady"), -1); }, porady,
         true},
        {"loyalty cards with their transactions",
         [](TFormCreateWydruk& f) { PrzygotujRaportKartyKlienta(f, QStringLiteral("Karty"), true, true, true); }, tabele,
         true},
        {"visits per day (HTML)", html(RodzajRaportuWizyt::Dzienny), wizytyStrony, true},
        {"visits per month (HTML)", html(RodzajRaportuWizyt::Miesieczny), wizytyStrony, true},
        {"visits list (HTML)", html(RodzajRaportuWizyt::Lista), wierszeStrony, true},
        {"ordered examinations",
         [](TFormCreateWydruk& f) {
             ZakresRaportu zakres;
             zakres.Zbiorcze = true;
             PrzygotujZestawienieZleconychBadan(f, ZapytanieZleconychBadan(zakres), QStringLiteral("Uwagi"));
         },
         tabeleQt, true},
    };
}

// The processor time of the test's threads, ms.
qint64 CzasProcesora()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Each builder takes the wait window's turns from its first rows, never a second of its work apart: a second of
// the clock and of the work (the processor time of its threads and the slow database's pauses), which on an
// idle machine are one. A loaded machine stretches the clock between two turns, not the work between them.
TEST_F(TuryZestawien, KazdyBudowniczyObracaOknoPracy)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(180));
    struct Tura {
        qint64 zegar, procesor, pauz;
    };
    const auto praca = [](const Tura& od, const Tura& do_) {
        return (do_.procesor - od.procesor) + (do_.pauz - od.pauz);
    };
    for (const Budowniczy& b : Budowniczowie()) {
        SCOPED_TRACE(b.nazwa);
        const WolnaBaza wolna(b.wolnaBaza);
        TFormCreateWydruk forma;
        std::vector<Tura> tury;
        QElapsedTimer zegar;
        Tura start{};
        {
            mir::OknoPracy okno(QStringLiteral("Trwa przygotowanie zestawienia"));
            mir::UstawPodgladPracy([&](double) {
                tury.push_back({zegar.elapsed(), CzasProcesora(), pauzy.load()});
                return mir::TuraPodgladu::Brak;
            });
            zegar.start();
            start = {0, CzasProcesora(), pauzy.load()};
            b.buduj(forma);
        }
        ASSERT_FALSE(tury.empty()) << "no turn while building";
        EXPECT_LT(std::min(tury.front().zegar, praca(start, tury.front())), 1000);
        for (size_t i = 1; i < tury.size(); ++i)
            EXPECT_LT(std::min(tury[i].zegar - tury[i - 1].zegar, praca(tury[i - 1], tury[i])), 1000) << "turn " << i;
        EXPECT_GT(b.zrobione(forma), 100);
    }
}

// "Przerwij" pressed at the window's first turn, within a second, stops the builder there at once, in the middle
// of its select too: the report holds none of the rows.
TEST_F(TuryZestawien, PrzerwijZatrzymujeKazdegoBudowniczego)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(60));
    for (const Budowniczy& b : Budowniczowie()) {
        SCOPED_TRACE(b.nazwa);
        TFormCreateWydruk forma;
        b.buduj(forma);
        const int cale = b.zrobione(forma);
        ASSERT_GT(cale, 100);
        bool klikniety = false;
        QElapsedTimer zegar;
        qint64 klik = -1;
        int polecenPrzyKliku = 0;
        QMetaObject::invokeMethod(qApp, [&klikniety, &zegar, &klik, &polecenPrzyKliku] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* o = qobject_cast<QProgressDialog*>(w); o && o->isVisible())
                    for (QPushButton* p : o->findChildren<QPushButton*>())
                        if (p->text() == QStringLiteral("Przerwij")) {
                            klikniety = true;
                            klik = zegar.elapsed();
                            p->click();
                            // Counted once the stop is known (the click sets it before it returns): a statement
                            // the read beside began between the press and then was begun before the stop.
                            polecenPrzyKliku = polecenObok;
                        }
        }, Qt::QueuedConnection);
        bool przerwano = false;
        qint64 koniec = -1;
        {
            const WolnaBaza wolna(b.wolnaBaza);
            mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie zestawienia"), 0);
            zegar.start();
            b.buduj(forma);
            koniec = zegar.elapsed();
            przerwano = praca.Przerwano();
        }
        // A click that found no window goes now, not in the next case.
        QCoreApplication::processEvents();
        ASSERT_TRUE(klikniety) << "the wait window did not come up";
        EXPECT_TRUE(przerwano);
        EXPECT_LT(klik, 1000) << "the first turn came late";
        EXPECT_LT(koniec - klik, 1000) << "the builder went on after the stop";
        // A read beside set off just before the press (the next part's, read ahead) may begin its statement just
        // after it, and is interrupted; a second one would be work started after the stop.
        EXPECT_LE(polecenObok - polecenPrzyKliku, 1) << "a select was run after the stop";
        EXPECT_LT(b.zrobione(forma), std::min(cale, 70)) << "of " << cale;
    }
}

// The visit-reports window's lists stop at "Przerwij" of its wait window: the HTML list writes no page, and the
// ordered examinations are neither previewed nor kept for a later printout.
TEST_F(TuryZestawien, OknoRaportuPrzerywaListy)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(60));
    wspolne::PodgladDoPdf podglad;
    podglad.plik = FolderDanych + QStringLiteral("podglad.pdf");
    TFormCreateWydruk& forma = ::FormCreateWydruk();
    forma.ZrodloPodgladu = [&podglad]() -> mir::druk::OknoPodgladu* { return &podglad; };
    wspolne::ZapisKomunikatow komunikaty;
    komunikaty.odpowiedz = true;
    TFormRaportZestawienie okno;
    okno.Komunikaty = &komunikaty;
    okno.UstawRodzajRaportu(1);
    okno.CheckBoxDataPoczatkowa->setChecked(true);
    okno.CheckBoxDataKoncowa->setChecked(true);
    okno.DateTimePicker1->setDate(QDate(2023, 1, 1));
    okno.DateTimePicker2->setDate(QDate(2023, 12, 31));
    okno.CheckBoxZbiorcze->setChecked(true);
    okno.RB_Bezgrupowania->setChecked(true);
    const QString strona = FolderDanych + QStringLiteral("raport.html");
    // "Przerwij" pressed as soon as the wait window is up.
    QTimer przerwij;
    bool klikniety = false;
    QObject::connect(&przerwij, &QTimer::timeout, [&klikniety] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<QProgressDialog*>(w); o && o->isVisible())
                for (QPushButton* p : o->findChildren<QPushButton*>())
                    if (p->text() == QStringLiteral("Przerwij")) {
                        klikniety = true;
                        p->click();
                    }
    });
    for (QRadioButton* rodzaj : {okno.RadioButtonZestawienieWizyt, okno.RadioButton2}) {
        SCOPED_TRACE(rodzaj->text().toStdString());
        rodzaj->setChecked(true);
        klikniety = false;
        QFile::remove(strona);
        forma.WyczyscDokument();
        przerwij.start(50);
        {
            const WolnaBaza wolna(true);
            okno.Button2->click();
        }
        przerwij.stop();
        EXPECT_TRUE(klikniety) << "the wait window did not come up";
        EXPECT_FALSE(QFile::exists(strona));
        EXPECT_EQ(podglad.pokazan, 0);
        EXPECT_TRUE(mir::druk::DokumentPusty(forma.RichViewEdit1)) << forma.RichViewEdit1.toPlainText().left(200).toStdString();
        EXPECT_EQ(komunikaty.pokazane, QStringList());
    }
    forma.ZrodloPodgladu = nullptr;
}

}  // namespace
}  // namespace raporty_test
