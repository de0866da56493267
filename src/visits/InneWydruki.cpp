#include "visits/InneWydruki.h"

#include "data/Pesel.h"
#include "data/Slowniki.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "patients/WydrukiWizyty.h"

#include <QtCore/QRegularExpression>

namespace mir::wizyta {

QStringList PodzielKody(const QString& kody)
{
    static const QRegularExpression separatory(QStringLiteral("[,\\s]+"));
    return kody.split(separatory, Qt::SkipEmptyParts);
}

QStringList NazwyKodow(const QStringList& kody, const SL_SlownikList& icd10)
{
    QStringList linie;
    for (const QString& kod : kody) {
        const QString nazwa = NazwaZeSlownika(icd10, kod, true);
        if (!nazwa.isEmpty())
            linie << nazwa;
    }
    return linie;
}

QString ZKlinicznym(const QString& tekst, bool dodajKliniczne, const QString& kliniczne)
{
    return dodajKliniczne ? tekst + QLatin1Char('\n') + kliniczne : tekst;
}

bool ZbudujWynikProcedury(uslugi::TFormCreateWydruk& f, int rodzaj, const QString& pacjent,
                          const QString& dataUrodzenia, const QString& dataWizyty)
{
    using Budowniczy = void (uslugi::TFormCreateWydruk::*)(const QString&, const QString&, const QString&);
    static const Budowniczy budowniczowie[] = {
        &uslugi::TFormCreateWydruk::PrzygotujWynikEcho,
        &uslugi::TFormCreateWydruk::PrzygotujWynikUSGTetnicDoglowowych,
        &uslugi::TFormCreateWydruk::PrzygotujWynikUSGTetnicKonczynDolnych,
        &uslugi::TFormCreateWydruk::PrzygotujWynikUSGZylKonczynDolnych,
        &uslugi::TFormCreateWydruk::PrzygotujWynikUSGTetnicNerkowych,
        &uslugi::TFormCreateWydruk::PrzygotujWynikEchoObciazeniowe,
        &uslugi::TFormCreateWydruk::PrzygotujWynikTestuPionizacyjnego,
        &uslugi::TFormCreateWydruk::PrzygotujWynikEchoTEE,
        &uslugi::TFormCreateWydruk::PrzygotujBadaniePodmiotowe,
        &uslugi::TFormCreateWydruk::PrzygotujBadaniePrzedmiotowe,
    };
    if (rodzaj < 2 || rodzaj > 11)
        return false;
    (f.*budowniczowie[rodzaj - 2])(pacjent, dataUrodzenia, dataWizyty);
    return true;
}

void UstawOpisProcedury(uslugi::PolaDokumentu& f, const QString& nazwa, const QString& tekst,
                        const PacjentOpisuProcedury& p)
{
    f.DaneWizyty = {};
    f.ListaZalecenia.clear();
    f.NazwaPola1.clear();
    f.WartoscPola1.clear();
    f.ListaOpis = LinieTekstu(tekst);
    f.DaneWizyty[SlotNazwaWizyty] = nazwa;
    f.DaneWizyty[SlotPacjent] = p.ImieNazwisko;
    f.DaneWizyty[SlotDataWizyty] = QStringLiteral("Data wizyty: ") + p.DataWizyty.toString(QStringLiteral("dd-MM-yyyy"));
    if (p.PokazKarte)
        f.DaneWizyty[SlotKarta] = QStringLiteral("Karta: ") + p.Karta;
    if (p.PokazPesel)
        f.DaneWizyty[SlotPesel] = QStringLiteral("PESEL: ") + p.Pesel;
    if (p.PokazPlec) {
        const QString plec = PlecZPesel(p.Pesel, false);
        if (!plec.isEmpty())
            f.DaneWizyty[SlotPlec] = QStringLiteral("Płeć: ") + plec;
    }
    if (p.PokazAdres)
        f.DaneWizyty[SlotAdres] = p.Adres;
    if (p.PokazTelefon && !p.Telefon.isEmpty())
        f.DaneWizyty[SlotTelefon] = QStringLiteral("Telefon: ") + p.Telefon;
}

QKeySequence SkrotSchowka(int n)
{
    return QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + n % 10));
}

}  // namespace mir::wizyta
