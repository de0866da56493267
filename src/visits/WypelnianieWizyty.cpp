/*
 * Turns choices made in a visit's window into plain values: texts, flags and one parameterised
 * query. The drug functions follow one another: LekiZWyniku pairs up the dialog's lists,
 * PytacOPelnaOdplatnosc tells whether full payment has to be asked about, and DopiszLeki lays the
 * drugs out as prescription text. PlanKopiiZPoprzedniej, KopiaOpisuZPoprzedniej and
 * ZapytanieKopiiPozycji settle what is copied from an earlier visit, in which form and from which
 * rows. No state is kept between calls.
 */
#include "visits/WypelnianieWizyty.h"

#include "data/slowniki/RekordyPacjenta.h"

#include <QtCore/QStringList>

namespace mir {

WstawienieDoMemo WstawWOpisiePrzyKursorze(const QString& tekst, int kursor, const QString& wstawka, bool kursorZa)
{
    const QString cr(QLatin1Char('\r'));
    const QString crlf = QStringLiteral("\r\n");
    // In "a\r\nb" a caret after the break counts as 2, which is the right index in "a\rb" but
    // would fall between CR and LF in the unconverted text.
    return WstawPrzyKursorze(QString(tekst).replace(crlf, cr), kursor, QString(wstawka).replace(crlf, cr), kursorZa, cr);
}

QList<LekZeSlownika> LekiZWyniku(const uslugi::WynikSlownika& wynik)
{
    QList<LekZeSlownika> leki;
    for (int i = 0; i < wynik.Wybrane.size(); ++i)
        leki.append({wynik.Wybrane.at(i), wynik.WybraneOdplatnosci.value(i), wynik.WybraneOpakowania.value(i),
                     wynik.WybraneDawkowania.value(i)});
    return leki;
}

QString DopiszLeki(const QString& recepta, const QList<LekZeSlownika>& leki, bool pelnaOdplatnosc)
{
    QString tekst = recepta;
    for (const LekZeSlownika& lek : leki) {
        tekst = tekst.trimmed();
        const QString nazwa = lek.Nazwa.trimmed();
        // The text is already trimmed at this point, so a list of nameless drugs still strips the
        // prescription's outer blanks; an empty list returns it untouched.
        if (nazwa.isEmpty())
            continue;
        QStringList linie;
        // The empty first item makes the blank line: "A" plus drug "B" with no payment gives
        // "A\r\n", then "\r\nB\r\nOdpłatność: 100%".
        if (!tekst.isEmpty())
            linie << QString();
        linie << nazwa;
        const QString odplatnosc = pelnaOdplatnosc || lek.Odplatnosc.isEmpty() ? QStringLiteral("100%") : lek.Odplatnosc;
        linie << QStringLiteral("Odpłatność: ") + odplatnosc;
        if (!lek.Opakowanie.isEmpty())
            linie << lek.Opakowanie;
        if (!lek.Dawkowanie.isEmpty())
            linie << QStringLiteral("S. ") + lek.Dawkowanie;
        if (!tekst.isEmpty())
            tekst += QStringLiteral("\r\n");
        tekst += linie.join(QStringLiteral("\r\n"));
    }
    return tekst;
}

bool PytacOPelnaOdplatnosc(bool ewusAktywny, const QString& statusEwus)
{
    return ewusAktywny && !statusEwus.isEmpty() && !statusEwus.contains(QStringLiteral("uprawnienie do świadczeń"));
}

bool OtworzycSlownik(bool autoSlownik, bool celPusty, bool wlasnyPrzycisk)
{
    return autoSlownik || celPusty || wlasnyPrzycisk;
}

PlanKopii PlanKopiiZPoprzedniej(int tag, int rodzajFormularza, bool nowaWizyta)
{
    const bool wszystko = tag == 5;
    PlanKopii p;
    p.Opis = tag == 1 || wszystko;
    p.Rozpoznania = tag == 2 || wszystko;
    // Tag 5 on a new visit of kind 2 sets everything except Zalecenia, which needs kind 1; tag 1
    // leaves ZapiszNajpierw false, as it copies no rows.
    p.ZapiszNajpierw = p.Rozpoznania && nowaWizyta;
    p.RozpoznaniaWlasne = tag == 6 || wszystko;
    p.Zalecenia = (tag == 3 || wszystko) && rodzajFormularza == 1;
    p.Recepty = tag == 4 || wszystko;
    return p;
}

KopiaOpisu KopiaOpisuZPoprzedniej(const QString& typFormularza, int rodzajFormularza)
{
    if (rodzajFormularza == 1)
        return KopiaOpisu::Tekst;
    const bool zgodny = (typFormularza == QLatin1String("FORM_GIN") && rodzajFormularza == 2)
                        || (typFormularza == QLatin1String("FORM_KOSM") && rodzajFormularza == 3)
                        || (typFormularza == QLatin1String("FORM_OPIS2") && rodzajFormularza == 4);
    return zgodny ? KopiaOpisu::Formularz : KopiaOpisu::Nic;
}

ZapytanieKopii ZapytanieKopiiPozycji(bool rozpoznania, int idWizyty, int idPozycji)
{
    // A row withdrawn from the platform is history of its own visit, never copied into another.
    const QString rodzaj = WarunekWierszyWMocy(rozpoznania ? RodzajWierszyWizyty::Rozpoznania
                                                           : RodzajWierszyWizyty::Procedury);
    // The condition and the single bound value switch together: the row's own key for one item,
    // the visit's key for the whole set.
    const bool jedna = idPozycji != -1;
    return {QStringLiteral("select * from procedury where %1 and %2=? order by id_procedury")
                .arg(rodzaj, jedna ? QStringLiteral("id_procedury") : QStringLiteral("ID_PROC_WIZYTA")),
            {jedna ? idPozycji : idWizyty}};
}

}  // namespace mir
