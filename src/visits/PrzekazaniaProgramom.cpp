/*
 * Turns visit data into the e-prescription program's request, reads that program's answers, stores
 * referral files and lists the services of a bill. A request goes through LinieZadania and
 * TekstZadania, then KonwertujNaAnsi encodes the text and ArgumentyEPrzekazania wraps it as
 * arguments. An answer goes the other way: SkierowaniaZOdpowiedzi splits it into entries, whose
 * file path can then be given to KopiujPlikSkierowania. No state is kept between calls, and only
 * the copying writes to disk.
 */
#include "visits/PrzekazaniaProgramom.h"

#include "data/util/Cp1250.h"
#include "data/util/Pliki.h"
#include "data/slowniki/Slowniki.h"
#include "data/util/Teksty.h"
#include "shell/Foldery.h"
#include <algorithm>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace mir {

namespace {

// Tabs and line breaks count as control characters too and are dropped, not replaced by blanks.
QString BezZnakowSterujacych(const QString& tekst)
{
    QString wynik;
    wynik.reserve(tekst.size());
    for (const QChar c : tekst)
        if (c.category() != QChar::Other_Control)
            wynik += c;
    return wynik;
}

/// Characters `od` to `doZnaku` (1-based, both included) of `tekst`; "" for a range with nothing in it.
QString Znaki(const QString& tekst, int od, int doZnaku)
{
    // Callers compute the bounds from marks that may be missing (position 0), so bounds outside
    // the text must be harmless.
    if (od < 1)
        od = 1;
    if (od > tekst.size() || doZnaku < od)
        return QString();
    return tekst.mid(od - 1, doZnaku - od + 1);
}

}  // namespace

int TypInnegoDokumentu(const QString& kolumna)
{
    bool ok = false;
    const int typ = kolumna.trimmed().toInt(&ok);
    // toInt gives 0 with ok false for empty or non-numeric text, so both end as 0, just as -1
    // does.
    return ok && typ != -1 ? typ : 0;
}

QString TekstJednowierszowy(const QString& tekst)
{
    QString t = tekst.trimmed();
    // CR LF must go first: replaced singly, its two characters would give "#$##$#", two breaks for
    // one.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("#$#"));
    t.replace(QLatin1Char('\n'), QStringLiteral("#$#"));
    t.replace(QLatin1Char('\r'), QStringLiteral("#$#"));
    return t;
}

QPair<QString, QString> RozpoznaniaDoZadania(const QList<WierszRozpoznaniaListy>& wiersze)
{
    QString glowne, wspolistniejace;
    for (const WierszRozpoznaniaListy& w : wiersze) {
        if (!w.TejWizyty)
            continue;
        const QString tekst = w.Kod.trimmed() + QLatin1Char(' ') + w.Nazwa.trimmed();
        // The text holds at least the joining blank, so an empty variable means "none found yet"
        // and the first match wins. A row taken as main is not also taken as coexisting.
        if (glowne.isEmpty() && w.Informacja.contains(QLatin1String("[G]")))
            glowne = tekst;
        else if (wspolistniejace.isEmpty() && w.Informacja.contains(QLatin1String("[W]")))
            wspolistniejace = tekst;
    }
    return {glowne, wspolistniejace};
}

QStringList LinieZadania(const ZadanieEPrzekazania& z)
{
    const PacjentEPrzekazania& p = z.Pacjent;
    // These keys are sent even when there is nothing to say: an absent Profil or AutoKopia gives a
    // bare "PROFIL=" or "AUTO=", while an AutoKopia of 0 gives "AUTO=0".
    QStringList l{
        QStringLiteral("IMIE=") + p.Imie,
        QStringLiteral("NAZ=") + p.Nazwisko,
        QStringLiteral("MSC=") + p.Miejscowosc,
        QStringLiteral("KOD=") + p.KodPocztowy,
        QStringLiteral("UL=") + p.Ulica,
        QStringLiteral("PAN=") + p.Panstwo,
        QStringLiteral("ULNRDOMU=") + p.NumerDomu,
        QStringLiteral("PLEC=") + p.Plec,
        QStringLiteral("PESEL=") + p.Pesel,
        QStringLiteral("UR=") + p.DataUrodzenia,
        QStringLiteral("TEL=") + p.Telefon,
        QStringLiteral("NFZ=") + z.KodOddzialu,
        QStringLiteral("INNYDOK_TYP=") + QString::number(TypInnegoDokumentu(p.InnyDokumentTyp)),
        QStringLiteral("INNYDOK_PANSTWO=") + p.InnyDokumentPanstwo,
        QStringLiteral("INNYDOK_NUMER=") + p.InnyDokumentNumer,
        QStringLiteral("EWUS=") + z.StatusEwus,
        QStringLiteral("PROFIL=") + z.Profil.value_or(QString()),
        QStringLiteral("AUTO=") + (z.AutoKopia ? QString::number(*z.AutoKopia) : QString()),
    };
    // Without a referral none of these keys appears, SKIEROWANIE included; there is no "Nie"
    // value.
    if (z.Skierowanie) {
        l << QStringLiteral("SKIEROWANIE=Tak") << QStringLiteral("OPIS=") + TekstJednowierszowy(z.Opis)
          << QStringLiteral("ZALECENIA=") + TekstJednowierszowy(z.Zalecenia)
          << QStringLiteral("CHOROBY=") + TekstJednowierszowy(z.Choroby)
          << QStringLiteral("ROZKLIN=") + TekstJednowierszowy(z.RozpoznanieKliniczne);
        if (!z.Rozpoznanie1.isEmpty())
            l << QStringLiteral("ROZPOZNANIE_1=") + z.Rozpoznanie1;
        if (!z.Rozpoznanie2.isEmpty())
            l << QStringLiteral("ROZPOZNANIE_2=") + z.Rozpoznanie2;
    }
    // One line per key whatever the values hold: a surname with a line break must not add a PESEL= or
    // SKIEROWANIE= line of its own. The descriptions' breaks are already "#$#".
    for (QString& linia : l)
        linia = JednaLinia(linia);
    return l;
}

QString TekstZadania(const ZadanieEPrzekazania& z)
{
    QString t;
    for (const QString& linia : LinieZadania(z))
        t += linia + QStringLiteral("\r\n");
    return t;
}

// Base64 is plain ASCII, so reading the encoded bytes as Latin-1 loses nothing.
QString KonwertujNaAnsi(const QString& tekst) { return QString::fromLatin1(NaCp1250(tekst).toBase64()); }

QStringList ArgumentyEPrzekazania(const QString& zakodowane) { return {QStringLiteral("remote"), zakodowane}; }

QString LekiZOdpowiedzi(const QString& odpowiedz)
{
    QStringList leki;
    for (const QString& linia : odpowiedz.split(QStringLiteral("\r\n"))) {
        // The line must equal the word exactly; a drug line that merely contains it is kept.
        if (linia == QLatin1String("ZALECENIA"))
            break;
        leki << linia;
    }
    return leki.join(QStringLiteral("\r\n")).trimmed();
}

WystawioneSkierowanie SkierowanieZLinii(const QString& wiersz)
{
    const QString linia = wiersz.trimmed();
    // 1-based positions; 0 when the mark is missing.
    const int f = linia.indexOf(QLatin1String("File:")) + 1;
    const int p = linia.indexOf(QLatin1String("Pin:")) + 1;
    WystawioneSkierowanie s;
    // Takes "Iden:12 File:a.pdf Pin: 1234": f is 9 and p is 20. The identifier is characters 6 to
    // 7 ("12"), as f - 2 also leaves out the separator before the mark. The file is characters 14
    // to 18 ("a.pdf"). Without "File:" the range ends at -2 and the identifier is empty.
    s.Identyfikator = BezZnakowSterujacych(Znaki(linia, 6, f - 2)).trimmed();
    // The file needs the "Pin:" mark as its end: when p is 0 the range is empty and so is Plik.
    s.Plik = Znaki(linia, f + 5, p - 2).trimmed();
    if (p > 0) {
        // Starts just after the four characters of "Pin:". In the example above od moves from 24
        // over the blank to 25, and the code is characters 25 to 28.
        int od = p + 4;
        while (od <= linia.size() && linia.at(od - 1).isSpace())
            ++od;
        s.KodDostepu = BezZnakowSterujacych(Znaki(linia, od, od + 3)).trimmed();
    }
    return s;
}

QList<WystawioneSkierowanie> SkierowaniaZOdpowiedzi(const QString& odpowiedz)
{
    QList<WystawioneSkierowanie> wynik;
    // A line that is not blank gives an entry even when it has no marks; its fields are then
    // empty, which the caller has to expect.
    for (const QString& linia : odpowiedz.split(QStringLiteral("\r\n")))
        if (!linia.trimmed().isEmpty())
            wynik << SkierowanieZLinii(linia);
    return wynik;
}

QString NazwaPlikuSkierowania(const QString& sciezka)
{
    QString nazwa = sciezka;
    // Both kinds of slash and the drive colon are looked for on every platform, so "C:\wyn\a.pdf"
    // gives "a.pdf". With no separator the maximum is -1 and the whole text is kept.
    const int ostatni = std::max({nazwa.lastIndexOf(QLatin1Char('/')), nazwa.lastIndexOf(QLatin1Char('\\')),
                                  nazwa.lastIndexOf(QLatin1Char(':'))});
    nazwa = BezZnakowSterujacych(nazwa.mid(ostatni + 1)).trimmed();
    // These two name folders, not files, and joined to the target folder would point at it or its
    // parent.
    if (nazwa == QLatin1String(".") || nazwa == QLatin1String(".."))
        return QString();
    return nazwa;
}

QString KopiujPlikSkierowania(const QString& zrodlo, const QString& folder, QString* blad)
{
    // Each refusal goes through here, so the reason is stored, if wanted, and the empty name
    // returned together.
    auto porazka = [&](const QString& powod) {
        if (blad)
            *blad = powod;
        return QString();
    };
    const QFileInfo fi(zrodlo);
    // The link is tested on its own because isFile follows links and would accept one that leads
    // to a regular file.
    if (zrodlo.isEmpty() || fi.isSymLink() || !fi.isFile())
        return porazka(QStringLiteral("Plik skierowania nie istnieje lub nie jest zwykłym plikiem: ") + zrodlo);
    if (!fi.isReadable())
        return porazka(QStringLiteral("Nie można odczytać pliku: ") + zrodlo);
    if (fi.size() > kNajwiekszyPlikSkierowania)
        return porazka(QStringLiteral("Plik skierowania jest zbyt duży: ") + zrodlo);
    const QString nazwa = NazwaPlikuSkierowania(zrodlo);
    if (nazwa.isEmpty())
        return porazka(QStringLiteral("Niepoprawna nazwa pliku: ") + zrodlo);
    if (!UtworzFolder(folder))
        return porazka(QStringLiteral("Nie można utworzyć folderu: ") + folder);

    // The file's own name when it is free, taken exclusively so that nothing is ever overwritten. The
    // program's output folder is not the user's alone: the checks above are repeated on what is read.
    const QString cel = DolaczDoFolderu(folder, nazwa);
    QString bladKopii;
    bool zajeta = false;
    if (KopiujPlik(zrodlo, cel, false, &bladKopii, kNajwiekszyPlikSkierowania, &zajeta))
        return nazwa;
    // Only a taken name leads on to a numbered one; after another failure a different name would
    // not help, so the copy's own reason is returned.
    if (!zajeta)
        return porazka(bladKopii);
    const int kropka = nazwa.lastIndexOf(QLatin1Char('.'));
    // Only the last dot splits: "skan.tar.pdf" gives "skan.tar" and ".pdf". A dot in first place
    // starts no extension, so ".profil" stays whole as the stem.
    const QString rdzen = kropka > 0 ? nazwa.left(kropka) : nazwa;
    const QString rozszerzenie = kropka > 0 ? nazwa.mid(kropka) : QString();
    return KopiujDoWolnegoPliku(zrodlo, folder, rdzen, rozszerzenie, blad);
}

QString ZnajdzProgram(const QString& sciezka, bool przenosny, const QString& folderProgramu)
{
    if (sciezka.trimmed().isEmpty())
        return QString();
    QString pelna = sciezka;
    if (QDir::isRelativePath(sciezka)) {
        // Outside a portable copy a relative path is refused rather than resolved against whatever
        // the current folder happens to be.
        if (!przenosny || folderProgramu.isEmpty())
            return QString();
        pelna = QDir(folderProgramu).filePath(sciezka);
    }
    const QFileInfo fi(pelna);
    return fi.exists() && !fi.isDir() ? fi.absoluteFilePath() : QString();
}

QList<ProceduraRachunku> ProceduryRachunku(const SL_SlownikList& lista)
{
    QList<ProceduraRachunku> procedury;
    for (int i = 0; i < lista.Ilosc(); ++i) {
        const SL_Item& it = lista.Element(i);
        procedury << ProceduraRachunku{it.nazwa, it.cena, it.cena_gr};
    }
    return procedury;
}

QList<UslugaRachunku> UslugiWizyty(const QList<ProceduraRachunku>& procedury, bool tylkoProcedury,
                                  const QString& nazwaWizyty, int kosztWizyty)
{
    QList<UslugaRachunku> uslugi;
    for (const ProceduraRachunku& p : procedury)
        uslugi << UslugaRachunku{p.Nazwa, p.Zlote, p.Grosze};
    // Two procedures give three services, or two with tylkoProcedury; no procedures give the visit
    // alone either way, so the bill is not empty. The missing grosze is nullopt, not 0.
    if (procedury.isEmpty() || !tylkoProcedury)
        uslugi << UslugaRachunku{nazwaWizyty, kosztWizyty, std::nullopt};
    return uslugi;
}

}  // namespace mir
