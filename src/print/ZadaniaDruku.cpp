#include "print/ZadaniaDruku.h"

#include "data/util/ZapisPliku.h"
#include "data/widgets/OknoPracy.h"
#include "print/EksportPDF.h"
#include "shell/Podajniki.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtCore/QThread>
#include <QtPrintSupport/QPrintEngine>
#include <QtPrintSupport/QPrinter>

#include <cups/cups.h>

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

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

bool CzyPrzerwano(const ZadanieDruku& z)
{
    return z.Przerwano && z.Przerwano();
}

// The options the printer dialog sets on a printer of the system's print system, kept by Qt's CUPS engine
// under this key of its own.
constexpr auto kOpcjeCups = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The job made ready by `przygotuj` (which asks the print system which queue and options: false with the reason
// when there is none) and handed over, beside the window's thread under the wait window when on it; "Przerwij"
// ends the questions and cancels the job.
bool WyslijObok(ZadanieDruku z, QString* blad, const std::function<bool(ZadanieDruku&, QString*)>& przygotuj)
{
    WysylkaZadan& w = Wysylka();
    bool wyslano = false;
    bool przerwano = false;
    QString powod;
    const auto praca = [&](const std::function<bool(double)>& krok) {
        if (krok)
            z.Przerwano = [&krok] { return !krok(-1); };
        {
            PytaniaCupsPrzerywalne pytania(z.Przerwano);
            const bool gotowe = przygotuj(z, &powod);
            if (pytania.Przerwano() || CzyPrzerwano(z)) {
                przerwano = true;
                return;
            }
            if (!gotowe)
                return;
        }
        wyslano = w.Wyslij(z, &powod);
    };
    if (!qApp || QThread::currentThread() != qApp->thread())
        praca({});
    else
        przerwano = ObokPodOknemPracy(QStringLiteral("Trwa wysyłanie wydruku do drukarki. Proszę czekać..."), praca)
                    || przerwano;
    // A stop that came once the job was in finds it printed.
    if (wyslano)
        return true;
    return Porazka(blad, przerwano ? PrzerwanoDrukowanie() : powod);
}

// A whole document of an ordinary print handed to the system's print system as Qt's own engine hands it
// (cupsPrintFile2: any queue the scheduler has, raw ones too), only once it is whole, over a connection a stop
// ends: reset, so that the scheduler reads an error in the middle of the document, never its end.
bool WyslijDoKolejki(const ZadanieDruku& z, QString* blad)
{
    PytaniaCupsPrzerywalne pytania(z.Przerwano);
    const auto przerwano = [&] { return pytania.Przerwano() || CzyPrzerwano(z); };
    if (przerwano())
        return Porazka(blad, PrzerwanoDrukowanie());
    http_t* http = pytania.Polaczenie();
    if (!http)
        return Porazka(blad, przerwano() ? PrzerwanoDrukowanie() : BladCups());
    cups_option_t* opcje = nullptr;
    int liczba = 0;
    for (const auto& o : z.Opcje)
        liczba = cupsAddOption(o.first.constData(), o.second.constData(), liczba, &opcje);
    const int id = cupsPrintFile2(http, z.Drukarka.toLocal8Bit().constData(), QFile::encodeName(z.PlikPdf).constData(),
                                  z.Tytul.toLocal8Bit().constData(), liczba, opcje);
    cupsFreeOptions(liczba, opcje);
    if (id <= 0)
        return Porazka(blad, przerwano() ? PrzerwanoDrukowanie() : BladCups());
    return true;
}

}  // namespace

QString PrzerwanoDrukowanie()
{
    return QStringLiteral("Drukowanie przerwano");
}

OpcjeDruku OpcjeDrukarki(const QPrinter& drukarka)
{
    const QPrintEngine* silnik = drukarka.printEngine();
    return OpcjeWydruku(drukarka.pageLayout(), drukarka.copyCount(), drukarka.collateCopies(), drukarka.duplex(),
                        silnik ? silnik->property(kOpcjeCups).toStringList() : QStringList());
}

OpcjeDruku OpcjeWydruku(const QPageLayout& uklad, int kopii, bool sortowane, QPrinter::DuplexMode strony,
                        const QStringList& opcjeSterownika)
{
    OpcjeDruku o;
    o.append({QByteArrayLiteral("media"), uklad.pageSize().key().toLocal8Bit()});
    if (kopii > 1) {
        o.append({QByteArrayLiteral("copies"), QByteArray::number(kopii)});
        if (sortowane)
            o.append({QByteArrayLiteral("Collate"), QByteArrayLiteral("True")});
    }
    switch (strony) {
    case QPrinter::DuplexNone:
        o.append({QByteArrayLiteral("sides"), QByteArrayLiteral("one-sided")});
        break;
    case QPrinter::DuplexAuto:
        o.append({QByteArrayLiteral("sides"), uklad.orientation() == QPageLayout::Portrait
                                                  ? QByteArrayLiteral("two-sided-long-edge")
                                                  : QByteArrayLiteral("two-sided-short-edge")});
        break;
    case QPrinter::DuplexLongSide:
        o.append({QByteArrayLiteral("sides"), QByteArrayLiteral("two-sided-long-edge")});
        break;
    case QPrinter::DuplexShortSide:
        o.append({QByteArrayLiteral("sides"), QByteArrayLiteral("two-sided-short-edge")});
        break;
    }
    if (uklad.orientation() == QPageLayout::Landscape)
        o.append({QByteArrayLiteral("landscape"), QByteArray()});
    for (int i = 0; i + 1 < opcjeSterownika.size(); i += 2)
        o.append({opcjeSterownika[i].toLocal8Bit(), opcjeSterownika[i + 1].toLocal8Bit()});
    return o;
}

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
    std::unique_ptr<cups_dest_t, ZwolnijCel> cel;
    if (adres.isEmpty()) {
        // The scheduler is asked under the stop's watch too.
        PytaniaCupsPrzerywalne pytania(zadanie.Przerwano);
        if (http_t* http = pytania.Polaczenie())
            cel.reset(cupsGetNamedDest(http, nazwa.constData(), nullptr));
        if (pytania.Przerwano())
            return Porazka(blad, PrzerwanoDrukowanie());
    } else {
        cel.reset(cupsGetDestWithURI(nazwa.constData(), adres.toUtf8().constData()));
    }
    if (!cel)
        return Porazka(blad, QStringLiteral("Nieznana drukarka: ") + zadanie.Drukarka);
    // A destination made from an address names only a device: libcups would then ask the local scheduler
    // to make a temporary queue for it, which fails where no scheduler runs. Naming the address as the
    // printer's own makes the connection go straight to it.
    if (!adres.isEmpty())
        cel->num_options =
            cupsAddOption("printer-uri-supported", adres.toUtf8().constData(), cel->num_options, &cel->options);
    if (CzyPrzerwano(zadanie))
        return Porazka(blad, PrzerwanoDrukowanie());
    StrazPrzerwaniaCups straz(zadanie.Przerwano);
    const auto przerwano = [&] { return straz.Przerwano() || CzyPrzerwano(zadanie); };
    char zasob[1024];
    std::unique_ptr<http_t, ZamknijHttp> http(
        cupsConnectDest(cel.get(), CUPS_DEST_FLAGS_NONE, 30000, straz.Anuluj(), zasob, sizeof zasob, nullptr, nullptr));
    if (!http)
        return Porazka(blad, straz.Przerwano() ? PrzerwanoDrukowanie() : BladCups());
    straz.Pilnuj(http.get());
    // Once the watch has shut the socket, the connection is left alone until it is closed.
    const auto zamknij = [&] {
        straz.Pilnuj(nullptr);
        http.reset();
    };
    std::unique_ptr<cups_dinfo_t, ZwolnijInfo> info(cupsCopyDestInfo(http.get(), cel.get()));
    if (!info) {
        zamknij();
        return Porazka(blad, straz.Przerwano() ? PrzerwanoDrukowanie() : BladCups());
    }

    cups_option_t* opcje = nullptr;
    int liczba = 0;
    for (const auto& o : zadanie.Opcje)
        liczba = cupsAddOption(o.first.constData(), o.second.constData(), liczba, &opcje);
    const QByteArray tytul = zadanie.Tytul.toUtf8();
    int idZadania = 0;
    const ipp_status_t st =
        cupsCreateDestJob(http.get(), cel.get(), info.get(), &idZadania, tytul.constData(), liczba, opcje);
    cupsFreeOptions(liczba, opcje);
    // A stopped job is cancelled, never finished with what went so far. A printer reads the end of the document's
    // connection as the end of the document, and prints what it got: the job is cancelled first, over a new
    // connection (the old one may be in the middle of its request, or shut for reading), while the document is
    // still coming; only then is its connection closed, and reset rather than ended.
    const auto anuluj = [&] {
        if (idZadania > 0) {
            std::unique_ptr<http_t, ZamknijHttp> nowe(
                cupsConnectDest(cel.get(), CUPS_DEST_FLAGS_NONE, 5000, nullptr, zasob, sizeof zasob, nullptr, nullptr));
            if (nowe)
                cupsCancelDestJob(nowe.get(), cel.get(), idZadania);
        }
        ZerwijPrzyZamknieciu(http.get());
        zamknij();
        return Porazka(blad, PrzerwanoDrukowanie());
    };
    if (przerwano())
        return anuluj();
    if (st > IPP_STATUS_OK_CONFLICTING || idZadania <= 0) {
        zamknij();
        return Porazka(blad, BladCups());
    }
    if (cupsStartDestDocument(http.get(), cel.get(), info.get(), idZadania, tytul.constData(), CUPS_FORMAT_PDF, 0,
                              nullptr, 1)
        != HTTP_STATUS_CONTINUE) {
        if (przerwano())
            return anuluj();
        cupsCancelDestJob(http.get(), cel.get(), idZadania);
        zamknij();
        return Porazka(blad, BladCups());
    }
    QByteArray bufor(1 << 16, Qt::Uninitialized);
    bool zapisano = true;
    while (zapisano) {
        if (przerwano())
            return anuluj();
        const qint64 n = plik.read(bufor.data(), bufor.size());
        if (n <= 0) {
            zapisano = n == 0;
            break;
        }
        zapisano = cupsWriteRequestData(http.get(), bufor.constData(), static_cast<size_t>(n)) == HTTP_STATUS_CONTINUE;
    }
    const ipp_status_t koniec = cupsFinishDestDocument(http.get(), cel.get(), info.get());
    // A stop heard once the printer said it has the whole document comes too late: the job is printed.
    if (!zapisano || koniec > IPP_STATUS_OK_CONFLICTING) {
        if (przerwano())
            return anuluj();
        cupsCancelDestJob(http.get(), cel.get(), idZadania);
        zamknij();
        return Porazka(blad, BladCups());
    }
    zamknij();
    return true;
}

bool WysylkaNagrywana::Wyslij(const ZadanieDruku& zadanie, QString* blad)
{
    if (czekajNaPrzerwanie) {
        const QDeadlineTimer koniec(60000);
        while (!CzyPrzerwano(zadanie) && !koniec.hasExpired())
            QThread::msleep(5);
    }
    if (CzyPrzerwano(zadanie)) {
        ++anulowane;
        return Porazka(blad, PrzerwanoDrukowanie());
    }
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
    z.PlikPdf = plik.fileName();
    z.Tytul = tytul;
    // The printer, its tray and its kind are the print system's answers: asked beside the window's thread.
    return WyslijObok(z, blad, [&stan](ZadanieDruku& z, QString* powod) {
        SterownikDrukarek& s = Drukarki();
        z.Drukarka = stan.Biezaca(s);
        if (z.Drukarka.isEmpty())
            return Porazka(powod, QStringLiteral("Brak drukarki"));
        z.Opcje = OpcjeZadania(stan, stan.Podajniki.value(z.Drukarka), s.KolejkaZPPD(z.Drukarka));
        return true;
    });
}

bool DrukujZwykly(QPrinter& drukarka, const DokumentDoDruku& d, const UkladStron& u, int od, int doStrony,
                  QString* blad)
{
    const StanDrukowania& stan = StanDrukarki();
    const bool naKolejke = drukarka.outputFormat() == QPrinter::NativeFormat;
    // Qt turns a printer of a system without printers into a PDF printer with no file, which prints nothing
    // and says so to nobody.
    if (!naKolejke && drukarka.outputFileName().isEmpty())
        return Porazka(blad, QStringLiteral("Brak drukarki"));
    if (std::max(od, 1) > std::min(doStrony, u.LiczbaStron))
        return Porazka(blad, QStringLiteral("Brak stron do wydruku"));
    DokumentDoDruku naArkuszu = d;
    if (stan.RodzajPapieru != QLatin1String("A4") || !stan.Pionowa) {
        const QSizeF arkusz = ArkuszStanuMm(stan);
        naArkuszu.Strona.ArkuszMm = d.Strona.Pozioma && arkusz.width() < arkusz.height() ? arkusz.transposed() : arkusz;
    }
    // The pages go to a file of ours first. Qt hands a printer's job to the print system only as its painter
    // ends, and QPrinter::abort() holds nothing back on this system's engines: a stop must not reach the
    // printer as a finished half of the document. A file printer's file is written beside it and renamed in
    // when whole, as an export is.
    const QString plikDrukarki = drukarka.outputFileName();
    std::optional<ZapisPliku> zapis;
    // No ".pdf" at the end of the name: a printer given such a file becomes a PDF one.
    QTemporaryFile tymczasowy(QDir::temp().filePath(QStringLiteral("mir-druk-XXXXXX")));
    QString plikStron;
    // The message that follows the reason puts its own full stop.
    const auto bezKropki = [](const QString& t) { return t.endsWith(QLatin1Char('.')) ? t.chopped(1) : t; };
    const auto bladTymczasowego = [&](const QString& folder, const QString& przyczyna) {
        return QStringLiteral("Nie można zapisać pliku wydruku w folderze tymczasowym\n[%1]\n%2")
            .arg(folder, bezKropki(przyczyna));
    };
    if (!plikDrukarki.isEmpty()) {
        zapis.emplace(plikDrukarki, ZapisPliku::TrybIstniejacego);
        if (!zapis->Otworz())
            return Porazka(blad, bezKropki(zapis->Blad()));
        plikStron = zapis->SciezkaTymczasowa();
    } else {
        if (!tymczasowy.open())
            return Porazka(blad, bladTymczasowego(QDir::tempPath(), tymczasowy.errorString()));
        tymczasowy.close();
        plikStron = tymczasowy.fileName();
    }
    bool wydrukowano = false;
    bool przerwano = false;
    QString powod;
    const auto praca = [&](const std::function<bool(double)>& krok) {
        // Without the wait window (in place) nothing can stop the work.
        const std::function<bool()> przerwij =
            krok ? std::function<bool()>([&krok] { return !krok(-1); }) : std::function<bool()>();
        if (naKolejke && plikDrukarki.isEmpty()) {
            // The queue is the print system's answer: asked here, beside the window's thread, under the stop's
            // watch.
            QString nazwa;
            {
                PytaniaCupsPrzerywalne pytania(przerwij);
                nazwa = stan.Biezaca(Drukarki());
                if (pytania.Przerwano()) {
                    przerwano = true;
                    return;
                }
            }
            // Qt asks the print system for a printer it is given anew, on the thread's own connection.
            if (!nazwa.isEmpty() && nazwa != drukarka.printerName())
                drukarka.setPrinterName(nazwa);
            if (drukarka.printerName().isEmpty()) {
                powod = QStringLiteral("Brak drukarki");
                return;
            }
        }
        drukarka.setOutputFileName(plikStron);
        QString powodZapisu;
        const bool namalowano = DrukujStrony(drukarka, naArkuszu, u, od, doStrony, krok, &powodZapisu);
        // As the printer holds them for this document's sheet.
        const OpcjeDruku opcje = OpcjeDrukarki(drukarka);
        drukarka.setOutputFileName(plikDrukarki);
        if (krok && !krok(1)) {
            przerwano = true;
            return;
        }
        if (!namalowano) {
            // Pages cut short by a write that failed reach neither the file nor a queue.
            if (powodZapisu.isEmpty())
                powod = QStringLiteral("Drukarka nie przyjęła wydruku");
            else if (zapis)
                powod = bezKropki(KomunikatBleduZapisu(plikDrukarki, powodZapisu));
            else
                powod = bladTymczasowego(QFileInfo(plikStron).absolutePath(), powodZapisu);
            return;
        }
        if (zapis) {
            wydrukowano = zapis->Zatwierdz();
            if (!wydrukowano)
                powod = bezKropki(zapis->Blad());
            return;
        }
        ZadanieDruku z;
        // The queue without the instance of its saved options, as the print system names it.
        z.Drukarka = drukarka.printerName().section(QLatin1Char('/'), 0, 0);
        z.PlikPdf = plikStron;
        z.Tytul = drukarka.docName();
        z.Opcje = opcje;
        if (krok)
            z.Przerwano = przerwij;
        wydrukowano = WyslijDoKolejki(z, &powod);
        przerwano = !wydrukowano && CzyPrzerwano(z);
    };
    przerwano = ObokDokumentu(naArkuszu, QStringLiteral("Trwa drukowanie dokumentu. Proszę czekać..."), praca) || przerwano;
    if (wydrukowano)
        return true;
    return Porazka(blad, przerwano ? PrzerwanoDrukowanie() : powod);
}

}  // namespace mir::druk
