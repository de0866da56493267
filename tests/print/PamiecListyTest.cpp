// A long list's memory: the procedures report over a whole database holds well over a million rows, grown into the
// preview as they come and then cut into pages. Its patients' names, addresses and PESEL numbers, its days, prices and
// row numbers repeat from table to table: they are held once, and a row costs the process some tens of bytes.
#include <gtest/gtest.h>

#include "common/LimitCzasu.h"
#include "common/PamiecProcesu.h"
#include "print/MalowanieStron.h"
#include "print/Paginacja.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"

#include <QtCore/QFile>
#include <QtGui/QTextCursor>

#include <malloc.h>

#include <chrono>
#include <vector>

using mir::druk::Miejsce;
using mir::druk::TabelaRaportu;

namespace {

// The memory the process holds, in MB, once what was freed went back to the system.
double PamiecProcesuMB()
{
    malloc_trim(0);
    return wspolne::PamiecProcesuMiB("VmRSS");
}

struct PacjentListy {
    QString pesel, nazwa, adres;
};

// A report of `tabel` procedures of `wierszy` rows each, written as the procedures report writes it: each table's rows
// as they come, from `pacjenci` in turn, the pages so far cut on every few thousand rows as the preview cuts them; then
// laid out and cut into pages whole. Its pages.
int ZbudujListe(TFormCreateWydruk& forma, int tabel, int wierszy, const std::vector<PacjentListy>& pacjenci)
{
    const mir::druk::KrawedzKomorki linia{1.0, Qt::black, QTextFrameFormat::BorderStyle_Solid};
    forma.WyczyscDokument();
    mir::druk::StronyNarastajace strony;
    bool zaczete = false;
    QTextCursor edycja(&forma.RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Zestawienie procedur"), 1, 2);
    size_t nastepny = 0;
    for (int n = 0; n < tabel; ++n) {
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Procedura %1").arg(n + 1), 14, 2);
        TabelaRaportu* t = TFormCreateWydruk::DodajTabeleRaportu(cialo, 1, {25, 70, 130, 300, 90},
                                                                 mir::druk::WygladKomorek{linia, 2});
        t->UstawWyrownanie(3);
        for (int w = 1; w <= wierszy; ++w) {
            const PacjentListy& p = pacjenci[nastepny++ % pacjenci.size()];
            t->DodajWiersz();
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 0), QString::number(w), 10, 3);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 1),
                                          QDate(2015, 1, 1).addDays(w / 20).toString(QStringLiteral("dd-MM-yyyy")), 10,
                                          3);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 2), p.pesel, 10, 3);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 3), p.nazwa, 10, 6);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 3), p.adres, 10, 6);
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 4), QStringLiteral("%1,%2 zł").arg(20 + w % 180).arg(w % 100),
                                          10, 3);
            if (w % 4096 == 0) {
                const mir::druk::DokumentDoDruku d = mir::druk::DokumentFormy(forma);
                zaczete = zaczete ? strony.Dalej()
                                  : strony.Zacznij(*d.Tresc, d.Naglowek, mir::druk::RozmiarStronyPx(d.Strona),
                                                   mir::druk::MarginesyPx(d.Strona));
                EXPECT_TRUE(zaczete);
            }
        }
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Razem: %1,00 zł").arg(wierszy * 12), 10, 3);
    }
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
    return forma.Paginuj();
}

// 150,000 rows in six tables of 5,000 patients: the rows whole, their pages so far and their pages cost the process
// less than 170 bytes a row. A cell of its own text took some 300.
TEST(PamiecListy, WierszPonizej170Bajtow)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(60));
    mir::druk::ZarejestrujCzcionki();
    constexpr int kTabel = 6, kWierszy = 25000, kPacjentow = 5000;
    const QStringList nazwiska{"Nowak", "Kowalski", "Wiśniewski", "Wójcik", "Kowalczyk", "Kamiński", "Lewandowski",
                               "Zieliński", "Szymański", "Woźniak", "Dąbrowski", "Kozłowski", "Jankowski", "Mazur"};
    const QStringList imiona{"Anna", "Maria", "Katarzyna", "Małgorzata", "Jan", "Andrzej", "Piotr", "Łukasz"};
    std::vector<PacjentListy> pacjenci;
    for (int i = 0; i < kPacjentow; ++i)
        pacjenci.push_back({QStringLiteral("%1").arg(85010112345LL + 7919LL * i),
                            nazwiska[i % nazwiska.size()] + QLatin1Char(' ') + imiona[i / 14 % imiona.size()],
                            QStringLiteral("%1-%2 Łódź, ul. Piotrkowska %3")
                                .arg(90 + i % 9)
                                .arg(i % 1000, 3, 10, QLatin1Char('0'))
                                .arg(i % 300 + 1)});
    TFormCreateWydruk forma;
    // The faces, the glyphs and the layout's own caches come with a first, short list.
    ASSERT_GT(ZbudujListe(forma, 2, 3000, pacjenci), 1);
    forma.WyczyscDokument();
    forma.UkladWydruku = mir::druk::UkladStron();
    const double przed = PamiecProcesuMB();
    const int stron = ZbudujListe(forma, kTabel, kWierszy, pacjenci);
    const double bajtow = (PamiecProcesuMB() - przed) * 1024 * 1024 / (kTabel * kWierszy);
    std::printf("%d rows on %d pages: %.0f bytes a row\n", kTabel * kWierszy, stron, bajtow);
    EXPECT_GT(stron, 4000);
    EXPECT_LT(bajtow, 170);
}

}  // namespace
