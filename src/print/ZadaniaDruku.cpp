#include "print/ZadaniaDruku.h"

#include "data/util/ZapisPliku.h"
#include "print/EksportPDF.h"
#include "shell/Podajniki.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>
#include <QtPrintSupport/QPrinter>

#include <cups/cups.h>

#include <algorithm>
#include <cmath>

namespace mir::druk {

namespace {

// Whole millimetres where the size is whole, as drivers name their custom sizes.
QByteArray Milimetry(double mm)
{
    if (std::abs(mm - std::round(mm)) < 1e-6)
        return QByteArray::number(static_cast<long long>(std::llround(mm)));
    return QByteArray::number(mm, 'f', 2);
}

QByteArray Media(const StanDrukowania& stan, bool kolejkaZPPD)
{
    const QString& r = stan.RodzajPapieru;
    if (r == QLatin1String("A3"))
        return kolejkaZPPD ? QByteArrayLiteral("A3") : QByteArrayLiteral("iso_a3_297x420mm");
    if (r == QLatin1String("Custom")) {
        const QByteArray wxh = Milimetry(stan.PapierSzerokoscMm) + 'x' + Milimetry(stan.PapierWysokoscMm) + "mm";
        return kolejkaZPPD ? "Custom." + wxh : "custom_" + wxh + '_' + wxh;
    }
    return kolejkaZPPD ? QByteArrayLiteral("A4") : QByteArrayLiteral("iso_a4_210x297mm");
}

struct ZwolnijCel {
    void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
struct ZwolnijInfo {
    void operator()(cups_dinfo_t* i) const { cupsFreeDestInfo(i); }
};
struct ZamknijHttp {
    void operator()(http_t* h) const { httpClose(h); }
};

bool Porazka(QString* blad, const QString& tekst)
{
    if (blad)
        *blad = tekst;
    return false;
}

QString BladCups()
{
    return QString::fromUtf8(cupsLastErrorString());
}

std::unique_ptr<WysylkaZadan>& WysylkaProgramu()
{
    static std::unique_ptr<WysylkaZadan> w;
    return w;
}

}  // namespace

QByteArray ZadanieDruku::Opcja(const char* nazwa) const
{
    for (const auto& o : Opcje)
        if (o.first == nazwa)
            return o.second;
    return QByteArray();
}

OpcjeDruku OpcjeZadania(const StanDrukowania& stan, const QString& podajnik, bool kolejkaZPPD)
{
    OpcjeDruku o;
    if (!podajnik.isEmpty())
        o.append({kolejkaZPPD ? QByteArrayLiteral("InputSlot") : QByteArrayLiteral("media-source"), podajnik.toUtf8()});
    o.append({QByteArrayLiteral("media"), Media(stan, kolejkaZPPD)});
    o.append({QByteArrayLiteral("orientation-requested"), stan.Pionowa ? QByteArrayLiteral("3") : QByteArrayLiteral("4")});
    return o;
}

QSizeF ArkuszStanuMm(const StanDrukowania& stan)
{
    const QSizeF arkusz(stan.PapierSzerokoscMm, stan.PapierWysokoscMm);
    return stan.Pionowa ? arkusz : arkusz.transposed();
}

bool WysylkaCups::Wyslij(const ZadanieDruku& zadanie, QString* blad)
{
    QFile plik(zadanie.PlikPdf);
    if (!plik.open(QIODevice::ReadOnly))
        return Porazka(blad, QStringLiteral("Nie można odczytać pliku wydruku"));
    const QByteArray nazwa = zadanie.Drukarka.toUtf8();
    const QString adres = Adresy.value(zadanie.Drukarka);
    std::unique_ptr<cups_dest_t, ZwolnijCel> cel(
        adres.isEmpty() ? cupsGetNamedDest(CUPS_HTTP_DEFAULT, nazwa.constData(), nullptr)
                        : cupsGetDestWithURI(nazwa.constData(), adres.toUtf8().constData()));
    if (!cel)
        return Porazka(blad, QStringLiteral("Nieznana drukarka: ") + zadanie.Drukarka);
    // A destination made from an address names only a device: libcups would then ask the local scheduler
    // to make a temporary queue for it, which fails where no scheduler runs. Naming the address as the
    // printer's own makes the connection go straight to it.
    if (!adres.isEmpty())
        cel->num_options =
            cupsAddOption("printer-uri-supported", adres.toUtf8().constData(), cel->num_options, &cel->options);
    char zasob[1024];
    std::unique_ptr<http_t, ZamknijHttp> http(
        cupsConnectDest(cel.get(), CUPS_DEST_FLAGS_NONE, 30000, nullptr, zasob, sizeof zasob, nullptr, nullptr));
    if (!http)
        return Porazka(blad, BladCups());
    std::unique_ptr<cups_dinfo_t, ZwolnijInfo> info(cupsCopyDestInfo(http.get(), cel.get()));
    if (!info)
        return Porazka(blad, BladCups());

    cups_option_t* opcje = nullptr;
    int liczba = 0;
    for (const auto& o : zadanie.Opcje)
        liczba = cupsAddOption(o.first.constData(), o.second.constData(), liczba, &opcje);
    const QByteArray tytul = zadanie.Tytul.toUtf8();
    int idZadania = 0;
    const ipp_status_t st =
        cupsCreateDestJob(http.get(), cel.get(), info.get(), &idZadania, tytul.constData(), liczba, opcje);
    cupsFreeOptions(liczba, opcje);
    if (st > IPP_STATUS_OK_CONFLICTING || idZadania <= 0)
        return Porazka(blad, BladCups());
    if (cupsStartDestDocument(http.get(), cel.get(), info.get(), idZadania, tytul.constData(), CUPS_FORMAT_PDF, 0,
                              nullptr, 1)
        != HTTP_STATUS_CONTINUE) {
        cupsCancelDestJob(http.get(), cel.get(), idZadania);
        return Porazka(blad, BladCups());
    }
    QByteArray bufor(1 << 16, Qt::Uninitialized);
    bool zapisano = true;
    while (zapisano) {
        const qint64 n = plik.read(bufor.data(), bufor.size());
        if (n <= 0) {
            zapisano = n == 0;
            break;
        }
        zapisano = cupsWriteRequestData(http.get(), bufor.constData(), static_cast<size_t>(n)) == HTTP_STATUS_CONTINUE;
    }
    const ipp_status_t koniec = cupsFinishDestDocument(http.get(), cel.get(), info.get());
    if (!zapisano || koniec > IPP_STATUS_OK_CONFLICTING) {
        cupsCancelDestJob(http.get(), cel.get(), idZadania);
        return Porazka(blad, BladCups());
    }
    return true;
}

bool WysylkaNagrywana::Wyslij(const ZadanieDruku& zadanie, QString* blad)
{
    zadania.append(zadanie);
    QFile plik(zadanie.PlikPdf);
    dokumenty.append(plik.open(QIODevice::ReadOnly) ? plik.readAll() : QByteArray());
    if (!wynik)
        return Porazka(blad, QStringLiteral("odrzucone"));
    return true;
}

WysylkaZadan& Wysylka()
{
    if (!WysylkaProgramu())
        WysylkaProgramu() = std::make_unique<WysylkaCups>();
    return *WysylkaProgramu();
}

void UstawWysylke(std::unique_ptr<WysylkaZadan> wysylka)
{
    WysylkaProgramu() = std::move(wysylka);
}

bool DrukujUkladStaly(const DokumentDoDruku& d, const UkladStron& u, int od, int doStrony, const QString& tytul,
                      QString* blad)
{
    const StanDrukowania& stan = StanDrukarki();
    SterownikDrukarek& s = Drukarki();
    const QString drukarka = stan.Biezaca(s);
    if (drukarka.isEmpty())
        return Porazka(blad, QStringLiteral("Brak drukarki"));
    DokumentDoDruku naArkuszu = d;
    naArkuszu.Strona.ArkuszMm = ArkuszStanuMm(stan);
    const QByteArray pdf = DokumentJakoPdf(naArkuszu, od, std::min(doStrony, u.LiczbaStron));
    if (pdf.isEmpty())
        return Porazka(blad, QStringLiteral("Brak stron do wydruku"));
    // The document holds patient data: the temporary file is its owner's only and goes when the job is in.
    QTemporaryFile plik(QDir::temp().filePath(QStringLiteral("mir-druk-XXXXXX.pdf")));
    if (!plik.open() || plik.write(pdf) != pdf.size() || !plik.flush())
        return Porazka(blad, QStringLiteral("Nie można zapisać pliku wydruku"));
    plik.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ZadanieDruku z;
    z.Drukarka = drukarka;
    z.PlikPdf = plik.fileName();
    z.Tytul = tytul;
    z.Opcje = OpcjeZadania(stan, stan.PodajnikBiezacej(s), s.KolejkaZPPD(drukarka));
    return Wysylka().Wyslij(z, blad);
}

bool DrukujZwykly(QPrinter& drukarka, const DokumentDoDruku& d, const UkladStron& u, int od, int doStrony,
                  QString* blad)
{
    const StanDrukowania& stan = StanDrukarki();
    const QString nazwa = stan.Biezaca(Drukarki());
    if (!nazwa.isEmpty() && drukarka.outputFormat() == QPrinter::NativeFormat)
        drukarka.setPrinterName(nazwa);
    // Qt turns a printer of a system without printers into a PDF printer with no file, which prints nothing
    // and says so to nobody.
    const bool jestDrukarka = drukarka.outputFormat() == QPrinter::NativeFormat
                                  ? !drukarka.printerName().isEmpty()
                                  : !drukarka.outputFileName().isEmpty();
    if (!jestDrukarka)
        return Porazka(blad, QStringLiteral("Brak drukarki"));
    if (std::max(od, 1) > std::min(doStrony, u.LiczbaStron))
        return Porazka(blad, QStringLiteral("Brak stron do wydruku"));
    DokumentDoDruku naArkuszu = d;
    if (stan.RodzajPapieru != QLatin1String("A4") || !stan.Pionowa) {
        const QSizeF arkusz = ArkuszStanuMm(stan);
        naArkuszu.Strona.ArkuszMm = d.Strona.Pozioma && arkusz.width() < arkusz.height() ? arkusz.transposed() : arkusz;
    }
    if (!DrukujStrony(drukarka, naArkuszu, u, od, doStrony))
        return Porazka(blad, QStringLiteral("Drukarka nie przyjęła wydruku"));
    return true;
}

}  // namespace mir::druk
