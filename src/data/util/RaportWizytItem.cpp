#include "data/util/RaportWizytItem.h"

#include "data/util/DataCzas.h"

#include <cmath>

void RaportWizytLista::Wyczysc()
{
    wiersze_.clear();
    indeks_.clear();
}

void DodajWizyteDoRaportu(RaportWizytLista& wiersze, qint32 idStanowiska, qint32 idPacjenta, const QDateTime& data,
                          const QString& klucz, const QString& tekst1, const QString& tekst2, const QString& tekst3,
                          const QString& tekst4)
{
    const auto klucz2 = qMakePair(idPacjenta, klucz);
    const auto it = wiersze.indeks_.constFind(klucz2);
    if (it != wiersze.indeks_.constEnd()) {
        RaportWizytItem& w = wiersze.wiersze_[it.value()];
        const double dni = std::fabs(mir::DataCzasNaDzien(data) - mir::DataCzasNaDzien(w.ostatnia));
        if (std::floor(dni / 30.4375) >= 6)
            return;
        if (data > w.ostatnia)
            w.ostatnia = data;
        if (data < w.pierwsza)
            w.pierwsza = data;
        ++w.liczba;
        return;
    }
    RaportWizytItem w;
    w.idStanowiska = idStanowiska;
    w.klucz = klucz;
    w.idPacjenta = idPacjenta;
    w.liczba = 1;
    w.ostatnia = w.pierwsza = data;
    w.tekst1 = tekst1;
    w.tekst2 = tekst2;
    w.tekst3 = tekst3;
    w.tekst4 = tekst4;
    wiersze.indeks_.insert(klucz2, int(wiersze.wiersze_.size()));
    wiersze.wiersze_.append(w);
}

std::unique_ptr<_NodeItem> UtworzNodeItem(qint32 liczba1, qint32 liczba2, const QString& tekst1,
                                          const QString& tekst2, qint32 liczba3)
{
    auto n = std::make_unique<_NodeItem>();
    n->liczba1 = liczba1;
    n->liczba2 = liczba2;
    n->tekst1 = tekst1;
    n->tekst2 = tekst2;
    n->liczba3 = liczba3;
    return n;
}
