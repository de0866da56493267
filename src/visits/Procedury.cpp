/*
 * Decides which procedure rows are listed, checks a code and name against the ICD-9 list, and
 * fills the working copy from a confirmed examination form. The functions do not call each other
 * and keep no state. Messages go back to the caller as text.
 */
#include "visits/Procedury.h"

#include "data/slowniki/ICD9List.h"

bool CzyPokazacPozycje(const WidocznoscPozycji& w)
{
    if (w.IdWizytyWiersza == w.IdWizyty)
        return true;
    // A row of another visit needs both a known station and the wish to see every visit.
    if (w.StanowiskoWiersza == -1 || !w.WszystkieWizyty)
        return false;
    if (w.StanowiskoWiersza == w.StanowiskoWizyty || !w.TylkoWizytyGrupy)
        return true;
    // An unknown or empty type matches nothing, so two stations without a type are no group.
    return w.TypWiersza && w.TypWizyty && !w.TypWizyty->isEmpty() && *w.TypWiersza == *w.TypWizyty;
}

WynikKoduICD9 SprawdzKodICD9(const ICD9List& lista, const QString& kod, const QString& nazwa)
{
    WynikKoduICD9 w;
    if (kod.isEmpty()) {
        w.Komunikat = QStringLiteral("Kod procedury ICD-9 nie może być pusty!\r\nPopraw wpis na liście szablonów!");
        return w;
    }
    const QString zListy = lista.NazwaKodu(kod);
    if (zListy.isEmpty()) {
        w.Komunikat = QStringLiteral("Brak w bazie ICD-9 kodu: ") + kod;
        return w;
    }
    if (!nazwa.trimmed().isEmpty() && nazwa.trimmed().compare(zListy, Qt::CaseInsensitive) != 0)
        w.Komunikat = QStringLiteral("Niepoprawna nazwa [") + nazwa + QStringLiteral("] dla kodu: ") + kod
                      + QStringLiteral(". Zostanie użyta nazwa: ") + zListy;
    // A differing name is only reported: Nazwa and Komunikat are then both set, so refusal shows
    // in an empty Nazwa, not in the message.
    w.Nazwa = zListy;
    return w;
}

PolaProcedury PolaPoBadaniu(PolaProcedury p, const QString& nazwa, int zlote, const QString& tekst)
{
    p.Nazwa = nazwa;
    p.Dotyczy.clear();
    p.Zlote = zlote;
    p.Wydruk = 0;
    p.Opis = tekst;
    return p;
}

QString TytulZLiczba(const QString& tytul, int liczba)
{
    return liczba == 0 ? tytul : tytul + QStringLiteral(" (") + QString::number(liczba) + QLatin1Char(')');
}
