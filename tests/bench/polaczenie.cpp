// Connecting to the shared 100,000-patient database as a module's login does (the program's upgrade hook,
// then the data module's queries): the first connection, which builds the program's own indexes on a worker
// thread behind the wait window, and the connections after it, split into the hook and the queries.
// Measured before the indexes moved off the user-interface thread: 20-57 s with the program looking hung.
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>

#include <cstdio>

#include "bench/BenchmarkiOkien.h"
#include "bench/DaneTestowe.h"
#include "data/schema/AktualizacjaBazy.h"
#include "data/db/MirovelBazaModule.h"
#include "shell/Baza.h"
#include "shell/ui/PrzygotowanieBazy.h"

namespace {

qint64 Polacz(TMirDM& dm, const QString& plik)
{
    QElapsedTimer t;
    t.start();
    mir::PolaczBazeModulu(dm, plik, QString::fromUtf8(bench::kKluczDanych), true);
    return t.elapsed();
}

void Pomiar()
{
    QString blad;
    const QString plik = bench::KopiaDanychTestowych(&blad);
    if (plik.isEmpty())
        qFatal("%s", qPrintable(blad));
    {
        TMirDM dm;
        MirDM = &dm;
        dm.AktualizacjaSchematu = mir::PrzygotujBazeProgramu;
        mir::HakiAktualizacjiBazy().Komunikat = [](const QString& t) { std::printf("message: %s\n", qPrintable(t)); };
        std::printf("First connection (the indexes built): %lld ms\n", static_cast<long long>(Polacz(dm, plik)));
        for (int i = 0; i < 3; ++i)
            std::printf("Next connection: %lld ms\n", static_cast<long long>(Polacz(dm, plik)));

        // The parts of a next connection.
        dm.RozlaczBaze();
        QElapsedTimer t;
        t.start();
        dm.HasloBazy = QString::fromUtf8(bench::kKluczDanych);
        if (!dm.ADOBazaMirovel.Open(plik, bench::kKluczDanych, false, &blad))
            qFatal("%s", qPrintable(blad));
        const qint64 otwarcie = t.restart();
        AktualizujSchematBazy(dm);
        const qint64 aktualizacja = t.restart();
        mir::PrzygotujIndeksyBazy(dm);
        const qint64 indeksy = t.restart();
        std::printf("  open %lld ms, upgrade %lld ms, index check %lld ms\n", static_cast<long long>(otwarcie),
                    static_cast<long long>(aktualizacja), static_cast<long long>(indeksy));
        for (mir::TADOQuery* q : {&dm.ADOQPacjenci, &dm.ADOQueryPacjenciRejestracja, &dm.ADOQueryWizyty,
                                  &dm.ADOQuerySzablony}) {
            t.restart();
            q->Open();
            std::printf("  %s: %lld ms\n", qPrintable(q->objectName()), static_cast<long long>(t.elapsed()));
        }
        dm.RozlaczBaze();
        MirDM = nullptr;
    }
    QFile::remove(plik);
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::UruchomBenchmarki(argc, argv, {{}, Pomiar, {}});
}
