/*
 * Decides whether a document put out through the preview also gets a PDF copy, prints on the
 * program's printer, and copies external PDF files. The settings are read from Ust into a struct,
 * so the copy decision depends on its arguments alone. Printing splits on TrybRecepty between the
 * fixed-layout route and the ordinary one. Failures come back as false or an empty path with a
 * reason, which the message functions turn into text for the user.
 */
#include "print/WyjscieWydruku.h"

#include "data/util/ZapisPliku.h"
#include "print/ZadaniaDruku.h"
#include "shell/Ustawienia.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtPrintSupport/QPrinter>

namespace mir::druk {

UstawieniaKopiiPdf UstawieniaKopiiProgramu()
{
    UstawieniaKopiiPdf u;
    u.ZapiszJakoPDF = Ust.ZapiszJakoPDF;
    u.ZapiszJakoPDFOpis = Ust.ZapiszJakoPDFOpis;
    u.ZapiszJakoPDFZalecenia = Ust.ZapiszJakoPDFZalecenia;
    u.ZapiszJakoPDFAutomatycznie = Ust.ZapiszJakoPDFAutomatycznie;
    return u;
}

DecyzjaKopii DecyzjaKopiiPdf(int rodzaj, const UstawieniaKopiiPdf& u, bool wydrukowano, bool dolaczPdf, int idPacjenta)
{
    if (idPacjenta == -1)
        return DecyzjaKopii::Nie;
    // Overrides the settings, the kind and wydrukowano, but not a missing patient, which is tested
    // first.
    if (dolaczPdf)
        return DecyzjaKopii::Tak;
    // A kind other than -1, 1 or 2 gets no copy; kind 2 with only ZapiszJakoPDFOpis set gives Nie.
    const bool rodzajPozwala =
        rodzaj == -1 || (rodzaj == 1 && u.ZapiszJakoPDFOpis) || (rodzaj == 2 && u.ZapiszJakoPDFZalecenia);
    if (!wydrukowano || !u.ZapiszJakoPDF || !rodzajPozwala)
        return DecyzjaKopii::Nie;
    return u.ZapiszJakoPDFAutomatycznie ? DecyzjaKopii::Tak : DecyzjaKopii::Zapytaj;
}

QString PytanieOKopiiPdf()
{
    return QStringLiteral("Czy utworzyć obraz dokumentu w postaci pliku PDF i dodać go do danych pacjenta do karty "
                          "[Dokumentacja medyczna zewnętrzna]?");
}

bool DrukujNaDrukarceProgramu(const DokumentDoDruku& d, const UkladStron& u, int od, int doStrony,
                              const QString& tytulZadania, QString* blad)
{
    // A form printed onto pre-printed paper must come out on its paper and tray exactly: it goes as a PDF
    // of that paper with the tray as a job option.
    if (d.TrybRecepty)
        return DrukujUkladStaly(d, u, od, doStrony, tytulZadania, blad);
    QPrinter& drukarka = DrukarkaProgramu();
    // Must be set before DrukujZwykly, which takes the job title and copy count from the printer
    // itself.
    drukarka.setDocName(tytulZadania);
    drukarka.setCopyCount(1);
    drukarka.setCollateCopies(false);
    return DrukujZwykly(drukarka, d, u, od, doStrony, blad);
}

QString KomunikatNieWydrukowano(const QString& powod)
{
    return QStringLiteral("Dokument nie został wydrukowany.\r\n\r\n")
           + (powod.isEmpty() ? QStringLiteral("Drukarka nie przyjęła wydruku") : powod) + QLatin1Char('.');
}

QString ZRozszerzeniemPdf(const QString& nazwa)
{
    const QFileInfo f(nazwa);
    const QString nazwaPliku = f.fileName();
    // Searched in the file name alone, so a dot in a folder is ignored: "/d.1/opis.txt" loses 8 -
    // 4 = 4 characters and becomes "/d.1/opis.pdf". A leading dot is no extension: ".opis" gives
    // ".opis.pdf".
    const int kropka = nazwaPliku.lastIndexOf(QLatin1Char('.'));
    const QString bez = kropka > 0 ? nazwa.left(nazwa.size() - (nazwaPliku.size() - kropka)) : nazwa;
    return bez + QStringLiteral(".pdf");
}

QString KopiujPlikPdf(const QString& plik, const QString& cel, BladPlikuPdf* blad)
{
    const QString sciezka = ZRozszerzeniemPdf(cel);
    const auto porazka = [&](const QString& ktory, const QString& powod) {
        if (blad)
            *blad = BladPlikuPdf{ktory, powod};
        return QString();
    };
    QFile wej(plik);
    if (!wej.open(QIODevice::ReadOnly))
        return porazka(plik, wej.errorString());
    ZapisPliku zapis(sciezka);
    if (!zapis.Otworz())
        return porazka(sciezka, zapis.Powod());
    QByteArray bufor(1 << 16, Qt::Uninitialized);
    while (true) {
        const qint64 n = wej.read(bufor.data(), bufor.size());
        // Kept apart from the zero that marks the end, or a failed read would commit a truncated
        // copy.
        if (n < 0)
            return porazka(plik, wej.errorString());
        if (n == 0)
            break;
        if (!zapis.Pisz(bufor.constData(), n))
            return porazka(sciezka, zapis.Powod());
    }
    if (!zapis.Zatwierdz())
        return porazka(sciezka, zapis.Powod());
    return sciezka;
}

QString KomunikatBleduPdf(const BladPlikuPdf& blad)
{
    QString tekst = QStringLiteral("Wystąpił błąd z tworzeniem pliku PDF");
    if (!blad.Sciezka.isEmpty())
        tekst += QLatin1Char('\n') + blad.Sciezka;
    // Added as given, without the full stop KomunikatNieWydrukowano appends.
    if (!blad.Powod.isEmpty())
        tekst += QLatin1Char('\n') + blad.Powod;
    return tekst;
}

}  // namespace mir::druk
