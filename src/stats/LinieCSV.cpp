#include "stats/LinieCSV.h"

#include "data/util/TekstRozdzielany.h"
#include "data/util/Teksty.h"

namespace mir::statystyki {

void LiniaCSV::Separator()
{
    if (!pierwsza_)
        linia_ += QLatin1Char(';');
    else
        linia_.reserve(256);
    pierwsza_ = false;
}

void LiniaCSV::Dodaj(const QString& komorka, bool cytuj)
{
    Separator();
    mir::DodajPozycjeTekstu(linia_, komorka, QLatin1Char(';'), false, QLatin1Char('"'), cytuj);
}

void LiniaCSV::DodajTekst(QString& cel, const QString& tekst)
{
    const QString komorka = mir::KomorkaCSV(tekst);
    mir::DodajPozycjeTekstu(cel, komorka, QLatin1Char(';'), false, QLatin1Char('"'), komorka.size() != tekst.size());
}

LiniaCSV& LiniaCSV::Tekst(const QString& tekst)
{
    Separator();
    DodajTekst(linia_, tekst);
    return *this;
}

LiniaCSV& LiniaCSV::Wartosc(const QString& tekst)
{
    Dodaj(tekst, false);
    return *this;
}

LiniaCSV& LiniaCSV::Wartosc(QLatin1String tekst)
{
    for (const char c : tekst)
        if (c == ';' || c == '"' || (c >= 0 && c <= ' '))
            return Wartosc(QString(tekst));
    Separator();
    linia_ += tekst;
    return *this;
}

LiniaCSV& LiniaCSV::Liczba(qint64 liczba)
{
    char t[24];
    int i = int(sizeof t);
    quint64 reszta = liczba < 0 ? 0 - quint64(liczba) : quint64(liczba);
    do {
        t[--i] = char('0' + reszta % 10);
        reszta /= 10;
    } while (reszta);
    if (liczba < 0)
        t[--i] = '-';
    return Wartosc(QLatin1String(t + i, int(sizeof t) - i));
}

LiniaCSV& LiniaCSV::Nowa()
{
    linia_.resize(0);
    pierwsza_ = true;
    return *this;
}

QString LiniaCSV::KomorkaTekstu(const QString& tekst)
{
    QString komorka;
    DodajTekst(komorka, tekst);
    return komorka;
}

LiniaCSV& LiniaCSV::Gotowa(const QString& komorka)
{
    Separator();
    linia_ += komorka;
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
