// The physical examination, the echocardiography and the stress echo with every item filled: built into the document form and
// laid out, as the visit window's "Drukuj" asks for them before the preview.
#include "BenchmarkiOkien.h"
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include "data/util/Pliki.h"
#include "data/raport/RaportForm.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "reports/RaportyBadan.h"

namespace {

// Times how long three medical reports take to become a laid-out document. Each benchmark points
// the program's folders at a temporary directory, registers the fonts and fills a report with key
// and value pairs, all before the loop. The loop then hands the same report and the same print
// form to the matching function of mir::raporty and reads the height of the resulting text. The
// benchmarks share no report or form, but they do share the global folder settings.
void BM_BadaniePrzedmiotowePelne(benchmark::State& stan)
{
    // Declared before the form, so the directory is removed only after the form is destroyed. The
    // folder settings are global and outlive it, which is why every benchmark sets them again
    // instead of relying on the one before.
    QTemporaryDir folder;
    // QTemporaryDir::path() has no slash at its end, so one is added to both settings.
    mir::Foldery().FolderKonfiguracji = folder.path() + QLatin1Char('/');
    mir::Foldery().FolderDanych = folder.path() + QLatin1Char('/');
    mir::druk::ZarejestrujCzcionki();
    mir::RaportForm r;
    for (const char* k : {"BPRZ_GSP", "BPRZ_GSL", "BPRZ_GSG", "BPRZ_OSZM", "BPRZ_OSZA", "BPRZ_OSZP", "BPRZ_OSZT",
                          "BPRZ_RS", "BPRZ_CT", "BPRZ_OKGP", "BPRZ_OKO", "BPRZ_B", "BPRZ_T", "BPRZ_TU", "BPRZ_TP",
                          "BPRZ_TPT", "BPRZ_O", "BPRZ_ZKD", "BPRZ_I"})
        mir::DodajPozycjeRaportu(r, QString::fromLatin1(k), QStringLiteral("wynik prawidłowy, bez odchyleń"));
    // These items get several lines with CRLF breaks, including one after the last line, so the
    // report has to deal with line ends as well as with plain text.
    for (const char* k : {"BPRZ_OCT", "BPRZ_SNT", "BPRZ_OS", "BPRZ_OK", "BPRZ_LT", "BPRZ_PT"})
        mir::DodajPozycjeRaportu(r, QString::fromLatin1(k), QStringLiteral("pierwsza linia\r\ndruga linia\r\ntrzecia\r\n"));
    for (const char* k : {"BPRZ_OC", "BPRZ_SN", "BPRZ_L", "BPRZ_P"})
        mir::DodajPozycjeRaportu(r, QString::fromLatin1(k), QStringLiteral("1"));
    // Made once and reused, so the cost of constructing the form is not in the result, and from
    // the second iteration on the report is built into a form that has been used before.
    TFormCreateWydruk forma;
    for (auto _ : stan) {
        mir::raporty::PrzygotujBadaniePrzedmiotowe(forma, r, QStringLiteral("Nowak Anna"), QStringLiteral("1980-03-04"),
                                                   QStringLiteral("05-06-2026"));
        // Asking for the height makes the size of the finished text part of the timed work and
        // keeps the result in use.
        benchmark::DoNotOptimize(forma.RichViewEdit1.size().height());
    }
}
BENCHMARK(BM_BadaniePrzedmiotowePelne)->Unit(benchmark::kMillisecond);

void BM_EchokardiografiaPelna(benchmark::State& stan)
{
    QTemporaryDir folder;
    mir::Foldery().FolderKonfiguracji = folder.path() + QLatin1Char('/');
    mir::Foldery().FolderDanych = folder.path() + QLatin1Char('/');
    mir::druk::ZarejestrujCzcionki();
    mir::RaportForm r;
    // Codes print their phrase, the rest as typed: "1" is a valid code of every coded item.
    for (const char* k :
         {"WSPK", "WSPM", "WSLKR", "WSTS", "WSLS", "WSLP", "WSAP", "WSAW", "LKEFV", "LKEFM", "LKEA", "LKDP", "LKEM",
          "LKCO", "LKAM", "LKEP", "LKEMAM", "WSFS", "LKPVS", "LKFA", "LKEDT", "LKLV", "LKIVRT", "LKLV_ASE", "LKSM",
          "LKADUR", "LKE", "LKVP", "PKEF", "PKEA", "PKTA", "PKSM", "PKGR", "PKEM", "KOSE1", "KOSE2", "KOSE3", "KOSE4",
          "KOSC1", "KOSC2", "KOSC3", "KOSC4", "KOKU1", "KOKU2", "KOKU3", "KOKU4", "KOT", "KOWT", "ZM", "ZMFZ",
          "ZMVmax", "ZMTFZ", "ZMPFZ", "ZMPISA", "ZMEROA", "ZMPFZO", "ZMFFZ", "ZMEOSM", "ZMMGR", "ZMSGR", "ZMMVA", "ZAP",
          "ZAFZ", "ZAVmax", "ZATFZ", "ZASFZO", "ZAPHT", "ZAFFZ", "ZAPISA", "ZAEROA", "ZAPFZ", "ZAPWAB", "ZAEOSA",
          "ZAMGS", "ZASGS", "ZAAVA", "ZTP", "ZTPFZ", "ZTPVmax", "ZTPACCT", "ZT_", "ZT_FZ", "ZTVmax", "ZT_TFZ",
          "ZT_PFZ", "ZT_PISA", "ZT_EROA", "ZT_PFZO", "ZT_FFZ", "ZT_GFZ", "ZT_GFZT"})
        mir::DodajPozycjeRaportu(r, QString::fromLatin1(k), QStringLiteral("1"));
    // The free-text items take two lines each, so the report grows by more than the short values
    // above would give.
    for (const char* k : {"WSU", "LKU", "PKU", "KOU", "ZMT", "ZMFZT", "ZMEOSMT", "ZAPT", "ZAFZT", "ZAEOSAT", "ZTPT",
                          "ZTPFZT", "ZTPACCTT", "ZT_T", "ZT_FZT", "ZSU", "WNU"})
        mir::DodajPozycjeRaportu(r, QString::fromLatin1(k), QStringLiteral("pierwsza linia\r\ndruga linia\r\n"));
    TFormCreateWydruk forma;
    for (auto _ : stan) {
        mir::raporty::PrzygotujWynikEcho(forma, r, QStringLiteral("Nowak Anna"), QStringLiteral("1980-03-04"),
                                         QStringLiteral("05-06-2026"));
        benchmark::DoNotOptimize(forma.RichViewEdit1.size().height());
    }
}
BENCHMARK(BM_EchokardiografiaPelna)->Unit(benchmark::kMillisecond);

void BM_EchoObciazenioweWszystkieDawki(benchmark::State& stan)
{
    QTemporaryDir folder;
    mir::Foldery().FolderKonfiguracji = folder.path() + QLatin1Char('/');
    mir::Foldery().FolderDanych = folder.path() + QLatin1Char('/');
    mir::druk::ZarejestrujCzcionki();
    mir::RaportForm r;
    // Captures the report by reference, so every call below adds to the r that the loop prints.
    const auto dodaj = [&r](const QString& k, const QString& v) { mir::DodajPozycjeRaportu(r, k, v); };
    for (const char* k : {"WSPK", "WSPM", "WSLKR", "WSTS", "WSLS", "WSLP", "WSAP", "WSAW"})
        dodaj(QString::fromLatin1(k), QStringLiteral("40"));
    // One set of readings for each n from 1 to 7. The third key does not follow the pattern of the
    // others: n = 3 gives T_3_1, T_3_2, T_3_4 and T_3_5, but TO_PH_3_3 in place of T_3_3.
    for (int n = 1; n <= 7; ++n) {
        const QString t = QStringLiteral("T_%1_").arg(n);
        dodaj(t + QLatin1Char('1'), QStringLiteral("130/85"));
        dodaj(t + QLatin1Char('2'), QStringLiteral("110"));
        dodaj(QStringLiteral("TO_PH_%1_3").arg(n), QStringLiteral("1"));
        dodaj(t + QLatin1Char('4'), QStringLiteral("pobudzenia dodatkowe"));
        dodaj(t + QLatin1Char('5'), QStringLiteral("bez dolegliwości"));
    }
    // Key 0 is filled for the seventh set only.
    dodaj(QStringLiteral("T_7_0"), QStringLiteral("atropina"));
    // Every dose with all five segments described, its remarks of two lines and its score index.
    for (const char* kod : {"PS", "5", "10", "20", "30", "40"}) {
        // Prefix of all keys of one dose: "PS" gives TO_PS, "5" gives TO_5. Each dose adds 23
        // items: the prefix itself, four for each of five segments, and two for the whole dose.
        // Six doses make 138.
        const QString p = QStringLiteral("TO_") + QLatin1String(kod);
        dodaj(p, QStringLiteral("1"));
        for (int k = 1; k <= 5; ++k) {
            // The remainders vary the codes between segments while keeping them in a small range:
            // for k = 1 to 5 the _S values are 2, 3, 1, 2, 3 and the _K values 2, 3, 4, 1, 2,
            // while _C is k itself.
            dodaj(p + QStringLiteral("_S%1").arg(k), QString::number(1 + k % 3));
            dodaj(p + QStringLiteral("_C%1").arg(k), QString::number(k));
            dodaj(p + QStringLiteral("_K%1").arg(k), QString::number(1 + k % 4));
            dodaj(p + QStringLiteral("_U%1").arg(k), QStringLiteral("uwaga segmentu"));
        }
        // Without a digit the key belongs to the whole dose: TO_PS_U stands beside the segment
        // keys TO_PS_U1 to TO_PS_U5.
        dodaj(p + QStringLiteral("_U"), QStringLiteral("pierwsza linia\r\ndruga linia"));
        // A fixed text with a decimal comma; it is not worked out from the segment values above.
        dodaj(p + QStringLiteral("_WK"), QStringLiteral("1,6"));
    }
    dodaj(QStringLiteral("TO_INNE"), QStringLiteral("uwagi\r\ndruga"));
    dodaj(QStringLiteral("TO_W"), QStringLiteral("wnioski\r\ndruga"));
    TFormCreateWydruk forma;
    for (auto _ : stan) {
        mir::raporty::PrzygotujWynikEchoObciazeniowe(forma, r, QStringLiteral("Nowak Anna"), QStringLiteral("1980-03-04"),
                                                     QStringLiteral("05-06-2026"));
        benchmark::DoNotOptimize(forma.RichViewEdit1.size().height());
    }
}
BENCHMARK(BM_EchoObciazenioweWszystkieDawki)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The reports and forms are local to the benchmark functions, so no cleanup callback is
    // passed.
    return UruchomBenchmarkiOkien(argc, argv);
}
