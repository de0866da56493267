// Spell checking of a 2,000-word visit description with about 5 % misspellings (Debian's Polish dictionary):
// one full check with an empty verdict cache, one with the cache warm, and the dictionary's loading.
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringDecoder>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextBlock>
#include <QtGui/QTextLayout>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTextEdit>
#include <benchmark/benchmark.h>

#include "visits/Pisownia.h"
#include "visits/ui/TFormSpellForm.h"
#include "bench/BenchmarkiOkien.h"

namespace {

// Times a spell-check form on generated text. Opis draws words from the system dictionary and
// damages some; Stanowisko puts that text into an editor and waits until the form has its
// dictionary. S() shares this one instance between the two check benchmarks, which differ in
// whether the verdict cache is emptied before each pass; the loading benchmark uses a dictionary
// object of its own.
const QString kSystemowy = QStringLiteral("/usr/share/hunspell/pl_PL");

// 600 distinct words of the dictionary, drawn 2,000 times in sentences; one word in twenty has two letters
// swapped.
QString Opis()
{
    QFile dic(kSystemowy + QStringLiteral(".dic"));
    if (!dic.open(QIODevice::ReadOnly))
        qFatal("no dictionary");
    QStringDecoder iso("ISO-8859-2");
    if (!iso.isValid())
        qFatal("no ISO-8859-2 decoder");
    QStringList wszystkie;
    // The first line of a .dic file holds the word count, not a word.
    dic.readLine();
    while (!dic.atEnd()) {
        const QByteArray l = dic.readLine().trimmed();
        // Affix flags follow a slash, so "kot/NOs" gives "kot"; a line without a slash is kept
        // whole.
        const QString w = iso.decode(l.left(l.indexOf('/') < 0 ? l.size() : l.indexOf('/')));
        // The swap below touches w[1] and w[2], so shorter words must not get in.
        if (w.size() >= 3)
            wszystkie << w;
    }
    // With a fixed seed and the same dictionary file the text is the same on every run, so timings
    // can be compared.
    QRandomGenerator los(20260101);
    QStringList slownik;
    for (int i = 0; i < 600; ++i)
        slownik << wszystkie.at(int(los.bounded(quint32(wszystkie.size()))));
    QString tekst;
    for (int i = 0; i < 2000; ++i) {
        QString w = slownik.at(int(los.bounded(quint32(slownik.size()))));
        if (los.bounded(20) == 0)
            std::swap(w[1], w[2]);
        tekst += w + (i % 12 == 11 ? QStringLiteral(". ") : QStringLiteral(" "));
        if (i % 150 == 149)
            tekst += QLatin1Char('\n');
    }
    return tekst;
}

struct Stanowisko {
    QTemporaryDir tmp;
    TFormSpellForm form;
    QTextEdit edycja;
    Stanowisko()
    {
        form.SlownikSystemowy = kSystemowy;
        edycja.setAcceptRichText(false);
        edycja.setPlainText(Opis());
        Sprawdz();
        // Loading goes on while events are processed, so they are pumped until the form reports
        // the end; only then can its state be judged.
        while (form.WczytywanieSlownika())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (form.StanSlownika != 1)
            qFatal("no dictionary");
    }
    void Sprawdz() { form.Sprawdz(true, QString(), tmp.filePath(QStringLiteral("ignoredList_1.txt")), &edycja); }
};

Stanowisko& S()
{
    static Stanowisko s;
    return s;
}

void BM_PelneSprawdzenieZimne(benchmark::State& s)
{
    for (auto _ : s) {
        s.PauseTiming();
        // The previous pass has filled the cache, so it is emptied for each iteration, with the
        // clock stopped.
        S().form.Slownik().WyczyscPamiec();
        s.ResumeTiming();
        S().Sprawdz();
    }
}
BENCHMARK(BM_PelneSprawdzenieZimne)->Unit(benchmark::kMillisecond);

void BM_PelneSprawdzenieCieple(benchmark::State& s)
{
    // An untimed pass fills the cache, so the loop finds it warm even when this benchmark is run
    // alone.
    S().Sprawdz();
    for (auto _ : s)
        S().Sprawdz();
    int znaki = 0;
    for (QTextBlock b = S().edycja.document()->begin(); b.isValid(); b = b.next())
        znaki += int(b.layout()->formats().size());
    s.counters["znaki"] = znaki;  // the misspelt words marked
}
BENCHMARK(BM_PelneSprawdzenieCieple)->Unit(benchmark::kMillisecond);

void BM_WczytanieSlownika(benchmark::State& s)
{
    for (auto _ : s) {
        mir::SlownikPisowni slownik;
        slownik.Wczytaj(QString(), kSystemowy);
        benchmark::DoNotOptimize(slownik.Stan());
    }
}
BENCHMARK(BM_WczytanieSlownika)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return bench::UruchomBenchmarki(argc, argv, {[] { S(); }, {}, {}});
}
