#include "stats/LinieCSV.h"

#include "data/util/TekstRozdzielany.h"
#include "data/util/Teksty.h"

namespace mir::statystyki {

void LiniaCSV::Dodaj(const QString& komorka, bool cytuj)
{
    if (!pierwsza_)
        linia_ += QLatin1Char(';');
    else
        linia_.reserve(256);
    pierwsza_ = false;
    mir::DodajPozycjeTekstu(linia_, komorka, QLatin1Char(';'), false, QLatin1Char('"'), cytuj);
}

LiniaCSV& LiniaCSV::Tekst(const QString& tekst)
{
    const QString komorka = mir::KomorkaCSV(tekst);
    Dodaj(komorka, komorka.size() != tekst.size());
    return *this;
}

LiniaCSV& LiniaCSV::Wartosc(const QString& tekst)
{
    Dodaj(tekst, false);
    return *this;
}

bool ZapiszCSV(const QString& sciezka, const std::function<bool(OdbiorcaLiniiCSV&)>& eksport, QString* blad)
{
    PlikCSV plik(sciezka);
    if (!plik.Otworz()) {
        if (blad)
            *blad = plik.Blad();
        return false;
    }
    // The export stops at a refused write; the file's own message says why.
    const bool ok = eksport(plik);
    if (!plik.Blad().isEmpty() || (ok && !plik.Zatwierdz())) {
        if (blad)
            *blad = plik.Blad();
        return false;
    }
    if (!ok) {
        if (blad)
            *blad = kNieMoznaUtworzycRaportu;
        return false;
    }
    return true;
}

}  // namespace mir::statystyki
