/*
 * Turns plain values into the pieces of an outgoing e-mail, keeping no state between calls. The
 * header chosen by NaglowekWiadomosci enters ZamienZnaczniki as one of the placeholder values.
 * That pass leaves the encryption placeholder in the text, so TrescDoWyslania, which settles it
 * with a note such as the one from InformacjaOSzyfrowaniu, has to run after it.
 * ParametryWiadomosci then lists the finished body, captions and server settings under the mail
 * routine's keys.
 */
#include "messaging/WiadomoscEmail.h"

#include "data/util/DataCzas.h"

#include <QtCore/QFileInfo>

namespace mir {

namespace {

const QString kSzyfrowanie = QStringLiteral("#SZYFROWANIE#");

// `wNawiasie` true suits a caller whose text ends right at "PESEL": the leading space is kept, and
// all digits give just a full stop. False suits text already ending in a space, so mid(1) drops
// that space. Any code but 1 and 2 means all digits.
QString OpisCyfrPesel(int cyfry, bool wNawiasie)
{
    switch (cyfry) {
    case 1:
        return QStringLiteral(" (ostanie 6 cyfr).").mid(wNawiasie ? 0 : 1);
    case 2:
        return QStringLiteral(" (ostanie 8 cyfr).").mid(wNawiasie ? 0 : 1);
    default:
        return wNawiasie ? QStringLiteral(".") : QStringLiteral("(wszystkie cyfr).");
    }
}

}  // namespace

QString NaglowekWiadomosci(const QString& naglowekStanowiska, const QStringList& linieNaglowkaProgramu)
{
    // A header of blanks alone still counts as the station's own.
    if (!naglowekStanowiska.isEmpty())
        return naglowekStanowiska;
    return linieNaglowkaProgramu.join(QStringLiteral("\r\n")).trimmed();
}

QString ZamienZnaczniki(const QString& tekst, const WartosciZnacznikow& w)
{
    // The reservation placeholders go before any value is inserted, so one that arrives inside a
    // value, say in WizytaOpis, stays in the text.
    QString t = tekst;
    for (const char* z : {"#REZERWACJA_DATA#", "#REZERWACJA_GODZINA#", "#REZERWACJA_NAZWA_USLUGI#", "#REZERWACJA_ID#",
                          "#REZERWACJA_NAZWA_KLIENT#"})
        t.replace(QLatin1String(z), QString());
    const bool jestWizyta =
        w.DataWizyty.isValid() && DataCzasNaDzien(DataCzasScienny(w.DataWizyty.date())) > 10;
    t.replace(QLatin1String("#WIZYTA_DATA#"),
              jestWizyta ? w.DataWizyty.date().toString(QStringLiteral("dd-MM-yyyy")) : QString());
    t.replace(QLatin1String("#WIZYTA_PACJENT#"), w.WizytaPacjent);
    t.replace(QLatin1String("#WIZYTA_OPIS#"), w.WizytaOpis);
    t.replace(QLatin1String("#WIZYTA_ZALECENIA#"), w.WizytaZalecenia);
    t.replace(QLatin1String("#WIZYTA_ROZPOZNANIE#"), w.WizytaRozpoznanie);
    t.replace(QLatin1String("#NAZWA_DOKUMENTU#"), w.NazwaDokumentu);
    t.replace(QLatin1String("#IMIE_NAZWISKO_LEKARZA#"), w.NazwaLekarza);
    t.replace(QLatin1String("#NAGLOWEK_STANOWISKA#"), w.Naglowek);
    return t;
}

QString PodpisZalacznika(const QString& nazwa, const QString& sciezka)
{
    const QFileInfo f(sciezka);
    if (nazwa.isEmpty())
        return f.fileName();
    // Only the part after the last dot: "opis" with "/x/a.tar.gz" gives "opis.gz".
    const QString rozszerzenie = f.suffix();
    return rozszerzenie.isEmpty() ? nazwa : nazwa + QLatin1Char('.') + rozszerzenie;
}

QString KluczZalacznika(const QString& podpis, const QString& sciezka)
{
    return podpis + QStringLiteral(" -> ") + sciezka;
}

bool CzyPlikPDF(const QString& sciezka) { return sciezka.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive); }

QString InformacjaOSzyfrowaniu(bool wlaczonaInformacja, bool szyfruj, bool hasloZPesel, int cyfryPesel)
{
    if (!wlaczonaInformacja || !szyfruj)
        return {};
    const QString t = QStringLiteral("Uwaga! Załączniki szyfrowane są ");
    if (hasloZPesel)
        return t + QStringLiteral("numerem PESEL ") + OpisCyfrPesel(cyfryPesel, false);
    return t + QStringLiteral("kodem wysłanym wiadomością SMS lub podanym podczas wizyty.");
}

QString TekstKoduZalacznikow(bool szyfruj, bool hasloZPesel, int cyfryPesel, const QString& haslo)
{
    if (!szyfruj)
        return {};
    const QString t = QStringLiteral("Kod do załączników: ");
    // Here the text carries the password itself; with a PESEL password `haslo` is ignored.
    if (!hasloZPesel)
        return t + haslo;
    return t + QStringLiteral("numer PESEL") + OpisCyfrPesel(cyfryPesel, true);
}

QString TrescDoWyslania(const QStringList& linie, bool zaszyfrowano, const QString& notka)
{
    QString tresc;
    for (const QString& l : linie)
        tresc += l + QStringLiteral("\r\n");
    // Trimming only decides whether the note is blank; it is inserted with its own spacing.
    if (zaszyfrowano && !notka.trimmed().isEmpty()) {
        if (tresc.contains(kSzyfrowanie))
            tresc.replace(kSzyfrowanie, notka);
        else
            tresc += QStringLiteral("\r\n") + notka;
        return tresc;
    }
    // Longest form first: "a\r\n#SZYFROWANIE#\r\n" becomes "a\r\n" with no blank line left, while
    // removing the "\n" form first would strand a "\r". The last removal catches a placeholder at
    // the start of the body or in mid-line.
    tresc.remove(QStringLiteral("\r\n") + kSzyfrowanie);
    tresc.remove(QStringLiteral("\n") + kSzyfrowanie);
    tresc.remove(kSzyfrowanie);
    return tresc;
}

UTILStrStrList ParametryWiadomosci(const SerwerWiadomosci& s, const QString& temat, const QString& adresat,
                                   const QList<ZalacznikDoWyslania>& zalaczniki, const QString& tresc)
{
    UTILStrStrList p;
    p.Dodaj(QStringLiteral("SMTP_HOST"), s.host);
    p.Dodaj(QStringLiteral("SMTP_USERNAME"), s.uzytkownik);
    p.Dodaj(QStringLiteral("SMTP_PASSWORD"), s.haslo);
    p.Dodaj(QStringLiteral("SSL"), s.ssl ? QStringLiteral("T") : QStringLiteral("N"));
    p.Dodaj(QStringLiteral("SMTP_PORT"), QString::number(s.port));
    p.Dodaj(QStringLiteral("SUBJECT"), temat);
    p.Dodaj(QStringLiteral("FROM_EMAIL"), s.adresNadawcy);
    p.Dodaj(QStringLiteral("FROM_NAME"), s.nadawca);
    p.Dodaj(QStringLiteral("TO_NAME"), QString());
    p.Dodaj(QStringLiteral("TO_EMAIL"), adresat);
    p.Dodaj(QStringLiteral("TO_CC"), s.kopiaDo);
    // Numbers the keys from 1 and ends as the count, so no attachments give ATTACHMENT_COUNT "0".
    int n = 0;
    for (const ZalacznikDoWyslania& z : zalaczniki) {
        ++n;
        p.Dodaj(QStringLiteral("ATTACHMENT_%1").arg(n), z.sciezka);
        p.Dodaj(QStringLiteral("ATTACHMENT_%1_NAME").arg(n), z.podpis);
    }
    p.Dodaj(QStringLiteral("ATTACHMENT_COUNT"), QString::number(n));
    p.Dodaj(QStringLiteral("BODY"), tresc);
    return p;
}

}  // namespace mir
