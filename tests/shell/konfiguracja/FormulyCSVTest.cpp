// Every CSV writer with stored texts a spreadsheet would run as formulas, read back by LibreOffice Calc: no
// cell may become a formula, each such text must come back as text behind an apostrophe, and the numbers the
// program writes itself must stay numbers.
#include "BazaKonfiguracji.h"
#include "common/ArkuszLibreOffice.h"
#include "common/PlikiTestu.h"
#include "patients/EksportListyPacjentow.h"
#include "shell/EksportCSV.h"
#include "stats/EksportTabeliCSV.h"
#include "visits/EksportSlownika.h"

using konfiguracja_test::BazaKonfiguracji;
using wspolne::KomorkaArkusza;

namespace {

const QStringList kFormuly{
    QStringLiteral("=HYPERLINK(\"http://127.0.0.1/?\"&A1;\"Kliknij\")"),
    QStringLiteral("=1+1"),
    QStringLiteral("+1+1"),
    QStringLiteral("-1+1"),
    QStringLiteral("@SUM(1;2)"),
    QStringLiteral("=cmd|' /C calc'!A0"),
    QStringLiteral("\t=1+1"),
    QStringLiteral("\r=1+1"),
};

class FormulyCSV : public BazaKonfiguracji {
protected:
    /// Every cell of the sheet: none is a formula. The texts of the text cells.
    QStringList BezFormul(const QList<QList<KomorkaArkusza>>& arkusz)
    {
        EXPECT_FALSE(arkusz.isEmpty());
        QStringList teksty;
        for (int w = 0; w < arkusz.size(); ++w)
            for (int k = 0; k < arkusz[w].size(); ++k) {
                const KomorkaArkusza& c = arkusz[w][k];
                EXPECT_TRUE(c.formula.isEmpty()) << "row " << w << " column " << k << ": " << c.formula.toStdString();
                if (c.typ == QLatin1String("string"))
                    teksty << c.tekst;
            }
        return teksty;
    }
    /// Each of kFormuly found once, as text behind an apostrophe (Calc keeps a tab or CR inside a cell as a
    /// blank or a line break).
    void KazdaJakoTekst(const QStringList& teksty)
    {
        for (const QString& f : kFormuly) {
            const QString oczekiwany = QLatin1Char('\'') + f;
            const auto takiSam = [&oczekiwany](const QString& t) {
                QString a = t, b = oczekiwany;
                return a.replace(QLatin1Char('\n'), QLatin1Char('\r')) == b;
            };
            EXPECT_EQ(std::count_if(teksty.begin(), teksty.end(), takiSam), 1)
                << f.toStdString() << " in " << teksty.join(u'|').toStdString();
        }
    }
};

TEST_F(FormulyCSV, CzteryWariantyEksportuTabel)
{
    for (const QString& f : kFormuly)
        E(QStringLiteral("insert into kartoteka (NAZWISKO, IMIE, NRKARTY) values (?, 'Jan', -5)"), {f});
    for (int wpis = 1; wpis <= 4; ++wpis) {
        SCOPED_TRACE(wpis);
        const mir::WariantCSV w = mir::WariantEksportuCSV(wpis);
        const QString plik = katalog.filePath(QStringLiteral("tabela%1.csv").arg(wpis));
        const mir::WynikEksportuCSV wynik = mir::statystyki::EksportujTabeleCSV(db(), mir::TabelaCSV::Pacjenci, plik, w);
        ASSERT_TRUE(wynik.Sukces) << wynik.Blad.toStdString();
        const QList<QList<KomorkaArkusza>> arkusz = wspolne::ArkuszZCSV(plik, w.Separator, w.Utf8);
        KazdaJakoTekst(BezFormul(arkusz));
        // The program's own numbers: the running number and NRKARTY, written bare and read as numbers.
        ASSERT_EQ(arkusz.size(), kFormuly.size() + 1);
        const int nrkarty = int(std::find_if(arkusz[0].begin(), arkusz[0].end(),
                                             [](const KomorkaArkusza& c) { return c.tekst == QLatin1String("'NRKARTY'"); })
                                - arkusz[0].begin());
        ASSERT_LT(nrkarty, arkusz[0].size());
        for (int r = 1; r < arkusz.size(); ++r) {
            ASSERT_LT(nrkarty, arkusz[r].size());
            EXPECT_EQ(arkusz[r][0].typ, QStringLiteral("float"));
            EXPECT_EQ(arkusz[r][nrkarty].typ, QStringLiteral("float"));
            EXPECT_EQ(arkusz[r][nrkarty].tekst, QStringLiteral("-5"));
        }
        EXPECT_FALSE(wspolne::Czytaj(plik).contains("'-5"));
    }
}

TEST_F(FormulyCSV, ListaPacjentowISlownik)
{
    for (const QString& f : kFormuly)
        E(QStringLiteral("insert into kartoteka (NAZWISKO, IMIE) values (?, 'Jan')"), {f});
    const QString lista = katalog.filePath(QStringLiteral("lista.csv"));
    QString blad;
    ASSERT_TRUE(mir::eksport::EksportujListePacjentowCSV(db(), QStringLiteral("select * from kartoteka order by IDKARTY"),
                                                         {}, lista, &blad))
        << blad.toStdString();
    const QList<QList<KomorkaArkusza>> arkuszListy = wspolne::ArkuszZCSV(lista, QLatin1Char(','), true);
    KazdaJakoTekst(BezFormul(arkuszListy));
    // The dash of a patient without the description form is the program's, not a stored text.
    ASSERT_EQ(arkuszListy.size(), kFormuly.size() + 1);
    EXPECT_EQ(arkuszListy[1][3].tekst, QStringLiteral("-"));

    QList<QStringList> wiersze;
    for (const QString& f : kFormuly)
        wiersze << QStringList{f, QStringLiteral("89.00")};
    const QString slownik = katalog.filePath(QStringLiteral("slownik.csv"));
    ASSERT_TRUE(mir::ZapiszCSVSlownika(slownik, wiersze, &blad)) << blad.toStdString();
    KazdaJakoTekst(BezFormul(wspolne::ArkuszZCSV(slownik, QLatin1Char(';'), false)));
}

}  // namespace
