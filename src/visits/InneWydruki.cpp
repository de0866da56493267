/*
 * Cuts code lists into single codes, looks their names up, joins and trims visit texts, fills the
 * fields of a description page and picks the files that belong to a visit. Input comes in through
 * parameters, and results leave as return values or in the form passed by reference; the two
 * static locals are constants, so no call depends on an earlier one. PodzielKody returns a list in
 * the shape that NazwyKodow and KodyZNazwami take, and these two differ in how they treat a code
 * without a name.
 */
#include "visits/InneWydruki.h"

#include "data/raport/OpisyPol.h"
#include "data/util/Pesel.h"
#include "data/util/Pliki.h"
#include "data/raport/RaportForm.h"
#include "data/slowniki/Slowniki.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "patients/WydrukiWizyty.h"
#include "visits/GrupaBadan.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace mir::wizyta {

QStringList PodzielKody(const QString& kody)
{
    static const QRegularExpression separatory(QStringLiteral("[,\\s]+"));
    // A run of separators counts as one cut, so "I10, E11" gives "I10" and "E11". A leading or
    // trailing comma would leave an empty piece, which SkipEmptyParts drops.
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
    // The position in this table is the form kind minus 2: kind 2 runs PrzygotujWynikEcho and kind
    // 11, at index 9, runs PrzygotujBadaniePrzedmiotowe. Moving or inserting an entry shifts every
    // kind after it, and the range check below has to match the table's length.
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
    // Everything is emptied first because the lines below are conditional: a slot whose setting is
    // off must stay blank and not keep the text of an earlier page.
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
        // The sex is derived from the PESEL, so it can be printed even when the number itself is
        // switched off. A number that yields no sex leaves the slot empty, without a bare label.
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
    // Qt's digit keys are consecutive, so n is added to Key_0. Item 3 gives Ctrl+3, and for item
    // 10 the remainder is 0, which gives Ctrl+0. An eleventh item would repeat Ctrl+1.
    return QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + n % 10));
}

QString KodUprawnien(const QString& statusEwus)
{
    return statusEwus.contains(QLatin1String("DN"), Qt::CaseSensitive) ? QStringLiteral("DN") : QStringLiteral("X");
}

QStringList KodyZNazwami(const QStringList& kody, const SL_SlownikList& icd10)
{
    QStringList linie;
    for (const QString& kod : kody) {
        const QString nazwa = NazwaZeSlownika(icd10, kod, true);
        // The empty line is kept here, unlike in NazwyKodow, so the result has as many lines as
        // there are codes and line i still belongs to code i.
        linie << (nazwa.isEmpty() ? QString() : kod + QStringLiteral(" - ") + nazwa);
    }
    return linie;
}

QString Farmakoterapia(const QString& zalecenia)
{
    QString t = zalecenia;
    // Trimming comes after the removal, since cutting the label out of "Recepta: A" leaves a blank
    // in front of "A".
    return t.remove(QStringLiteral("Recepta:"), Qt::CaseSensitive).trimmed();
}

QString OpisSkierowaniaFizjo(const QString& tekst)
{
    RaportForm r;
    WczytajRaportZTekstu(r, tekst);
    auto fraza = [&r](const QString& n) { return OpisWartosciPola(r, n); };
    QString opis = fraza(QStringLiteral("ROZPOZNANIEICD10"));
    if (!opis.isEmpty())
        opis += QStringLiteral(", ");
    opis += fraza(QStringLiteral("Zabieg 1")) + QStringLiteral(" - ") + fraza(QStringLiteral("Okolice 1"));
    // Treatments 2 and 3 are added without looking whether they are filled in, so a referral with
    // one treatment still ends with the separators of the other two.
    for (int i = 2; i <= 3; ++i)
        opis += QStringLiteral(", ") + fraza(QStringLiteral("Zabieg %1").arg(i)) + QStringLiteral(" - ")
                + fraza(QStringLiteral("Okolice %1").arg(i));
    return opis;
}

QList<ZalacznikWizyty> ZalacznikiWizyty(const QList<WierszDokumentacji>& wiersze, int idWizyty,
                                        const QString& folderDanych)
{
    QList<ZalacznikWizyty> wynik;
    // An unsaved visit owns no row: rows of no visit read as -1 too and must not go with it.
    if (idWizyty == -1)
        return wynik;
    for (const WierszDokumentacji& w : wiersze) {
        // The visit id is stored as text, so it goes through IdWizytyZTekstu before the
        // comparison.
        if (w.Typ != 4 || IdWizytyZTekstu(w.IdWizyty) != idWizyty)
            continue;
        // A stored link comes back as it is: it names no file of ours and is never attached.
        const QString plik = PelnaSciezkaZalacznika(w.Wartosc, 2, folderDanych);
        // A row whose file has disappeared, or whose path is a folder, is skipped silently; the
        // other attachments still go out.
        if (plik.isEmpty() || plik.contains(QLatin1String("://")) || !QFileInfo(plik).isFile())
            continue;
        wynik.append({w.Nazwa, plik});
    }
    return wynik;
}

}  // namespace mir::wizyta
