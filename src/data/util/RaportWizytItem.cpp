/*
 * Gathers visits into report rows, one for each pair of patient and key, with a count and the
 * first and last date. DodajWizyteDoRaportu looks the row up by plain search or through the index,
 * then updates it or appends a new one. The index stores positions in the row list, so rows and
 * index must be emptied together, as Wyczysc does.
 */
#include "data/util/RaportWizytItem.h"

#include "data/util/DataCzas.h"

#include <cmath>

void RaportWizytLista::Wyczysc()
{
    wiersze_.clear();
    indeks_.clear();
}

void RaportWizytLista::PrzeniesDo(std::vector<RaportWizytItem>& cel)
{
    // Rows are appended after whatever `cel` already holds.
    for (RaportWizytItem& w : wiersze_)
        cel.push_back(std::move(w));
    Wyczysc();
}

void DodajWizyteDoRaportu(RaportWizytLista& wiersze, qint32 idStanowiska, qint32 idPacjenta, const QDateTime& data,
                          const QString& klucz, const QString& tekst1, const QString& tekst2, const QString& tekst3,
                          const QString& tekst4)
{
    // A patient's few rows are searched; a long list keeps an index of them.
    constexpr int kBezIndeksu = 64;
    int znaleziony = -1;
    if (wiersze.indeks_.isEmpty() && wiersze.wiersze_.size() <= kBezIndeksu) {
        for (int i = 0; i < int(wiersze.wiersze_.size()); ++i) {
            const RaportWizytItem& w = wiersze.wiersze_.at(i);
            if (w.idPacjenta == idPacjenta && w.klucz == klucz) {
                znaleziony = i;
                break;
            }
        }
    } else {
        // Built once, when the list has outgrown the plain search, and extended with each later
        // row.
        if (wiersze.indeks_.isEmpty())
            for (int i = 0; i < int(wiersze.wiersze_.size()); ++i)
                wiersze.indeks_.insert(qMakePair(wiersze.wiersze_.at(i).idPacjenta, wiersze.wiersze_.at(i).klucz), i);
        znaleziony = wiersze.indeks_.value(qMakePair(idPacjenta, klucz), -1);
    }
    if (znaleziony >= 0) {
        RaportWizytItem& w = wiersze.wiersze_[znaleziony];
        const double dni = std::fabs(mir::DataCzasNaDzien(data) - mir::DataCzasNaDzien(w.ostatnia));
        // Measured from the row's last visit, in either direction: 182 days give 5 and are
        // counted, 183 give 6 and leave the row unchanged.
        if (std::floor(dni / 30.4375) >= 6)
            return;
        if (data > w.ostatnia)
            w.ostatnia = data;
        if (data < w.pierwsza)
            w.pierwsza = data;
        ++w.liczba;
        return;
    }
    // Done before the append, while size() is still the new row's position.
    if (!wiersze.indeks_.isEmpty())
        wiersze.indeks_.insert(qMakePair(idPacjenta, klucz), int(wiersze.wiersze_.size()));
    RaportWizytItem& w = wiersze.wiersze_.emplaceBack();
    w.idStanowiska = idStanowiska;
    w.klucz = klucz;
    w.idPacjenta = idPacjenta;
    w.liczba = 1;
    w.ostatnia = w.pierwsza = data;
    w.tekst1 = tekst1;
    w.tekst2 = tekst2;
    w.tekst3 = tekst3;
    w.tekst4 = tekst4;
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
