/*
 * Converts a list of tests to the text of a form record and back, and holds small rules for
 * editing rows. Writer and reader must agree on the field names and on numbering from 0, since the
 * reader looks each value up by its name. The count is stored first, followed by three fields a
 * test.
 */
#include "visits/GrupaBadan.h"

#include "data/raport/OpisyPol.h"
#include "data/raport/RaportForm.h"

QString NazwaBadaniaWJednejLinii(const QString& nazwa)
{
    QString n = nazwa;
    // The pair is replaced first, so that a Windows line end becomes one blank and not two.
    n.replace(QLatin1String("\r\n"), QLatin1String(" "));
    n.replace(QLatin1Char('\r'), QLatin1Char(' '));
    n.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return n;
}

QString TekstGrupyBadan(const QList<BadanieLab>& badania)
{
    mir::RaportForm r;
    mir::DodajPoleRaportu(r, QStringLiteral("ILOSC"), QString::number(badania.size()));
    for (int i = 0; i < badania.size(); ++i) {
        const QString p = QStringLiteral("ITEM%1_").arg(i);
        mir::DodajPoleRaportu(r, p + QStringLiteral("NAME"), NazwaBadaniaWJednejLinii(badania[i].Nazwa));
        mir::DodajPoleRaportu(r, p + QStringLiteral("VALUE"), badania[i].Wartosc);
        mir::DodajPoleRaportu(r, p + QStringLiteral("UWAGI"), badania[i].Uwagi);
    }
    return mir::ZamienRaportNaTekst(r);
}

QList<BadanieLab> BadaniaZTekstu(const QString& tekst)
{
    mir::RaportForm r;
    mir::WczytajRaportZTekstu(r, tekst);
    bool ok = false;
    int ilosc = mir::OpisWartosciPola(r, QStringLiteral("ILOSC")).trimmed().toInt(&ok);
    // The count is text from the database and is not relied on: "-2" or "abc" gives 0, and "500"
    // in a record of 7 items is cut to (7 - 1) / 3 = 2.
    if (!ok || ilosc < 0)
        ilosc = 0;
    // Three items a test after the count: more tests than that cannot be stored in the record.
    ilosc = qMin(ilosc, qMax(0, (r.Pozycje.size() - 1) / 3));
    QList<BadanieLab> wynik;
    wynik.reserve(ilosc);
    for (int i = 0; i < ilosc; ++i) {
        const QString p = QStringLiteral("ITEM%1_").arg(i);
        wynik.append({mir::OpisWartosciPola(r, p + QStringLiteral("NAME")),
                      mir::OpisWartosciPola(r, p + QStringLiteral("VALUE")),
                      mir::OpisWartosciPola(r, p + QStringLiteral("UWAGI"))});
    }
    return wynik;
}

// The match is exact: "t", "T " and an empty value all refuse.
bool WartoscPozwala(const QString& wartosc) { return wartosc == QLatin1String("T"); }

bool MoznaZmienicWiersz(bool prawo, int idWizytyWiersza, int idWizyty, bool edycjaPoprzednich)
{
    // `edycjaPoprzednich` lifts only the own-visit condition and never replaces the right. With
    // the right, a row of visit 7 is locked in the window of visit 9 unless the flag is set.
    return prawo && (edycjaPoprzednich || idWizytyWiersza == idWizyty);
}

int IdWizytyZTekstu(const QString& tekst)
{
    bool ok = false;
    const int id = tekst.trimmed().toInt(&ok);
    return ok ? id : -1;
}

QString OpisGrupyBadan(const QList<BadanieLab>& badania)
{
    QStringList linie;
    for (const BadanieLab& b : badania) {
        QString linia = NazwaBadaniaWJednejLinii(b.Nazwa).trimmed() + QStringLiteral(": ") + b.Wartosc.trimmed();
        // Remarks of blanks alone leave no empty brackets: "Hb", "13.5", " " gives "Hb: 13.5".
        if (!b.Uwagi.trimmed().isEmpty())
            linia += QStringLiteral(" (") + b.Uwagi.trimmed() + QLatin1Char(')');
        linie << linia;
    }
    return linie.join(u'\n');
}
