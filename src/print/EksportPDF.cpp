#include "print/EksportPDF.h"

#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/util/ZapisPliku.h"
#include "print/StylWydruku.h"
#include "print/WyjscieWydruku.h"
#include "shell/Globalne.h"
#include "data/widgets/OknoPracy.h"

#include <QtCore/QBuffer>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

QString NazwaPlikuTymczasowego()
{
    return QStringLiteral("file_temp_") + QUuid::createUuid().toString(QUuid::WithBraces);
}

namespace mir::druk {

namespace {

constexpr double kPunktyNaPiksel = 72.0 / 96.0;

double PunktyZMilimetrow(double mm)
{
    return mm * 72.0 / 25.4;
}

// The PDF's own footer: always the line and the page numbers, the text always on the left at 8 points.
void MalujStopkePdf(QPainter& p, const DokumentDoDruku& d, const UkladStron& u, int strona)
{
    const double lewa = u.Marginesy.left();
    const double f = u.Marginesy.top() + u.WysokoscTresci + 7;
    p.save();
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p.drawLine(QPointF(lewa, f - 2), QPointF(lewa + u.SzerokoscTresci, f - 2));
    p.setFont(CzcionkaNaMalarzu(p, StylTekstu(0).font(), 8));
    const QRectF prostokat(QPointF(lewa, f), QPointF(lewa + u.SzerokoscTresci, u.Strona.height()));
    p.drawText(prostokat, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("-- Strona %1 z %2 --").arg(strona).arg(u.LiczbaStron));
    QString tekst = d.Stopka.join(QLatin1Char('\n'));
    if (tekst.isEmpty())
        tekst = QStringLiteral("Wydruk z programu  [") + NazwaProgramu + QLatin1Char(']');
    p.drawText(prostokat, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, tekst);
    p.restore();
}

// Qt writes the sheet in whole points ("595.000000 842.000000" for A4); the exact sheet has as many
// characters, so it takes their place without moving any object of the file.
void DokladnyArkusz(QByteArray& pdf, const QSizeF& arkusz)
{
    auto pudelko = [](double w, double h) {
        return QByteArrayLiteral("/MediaBox [0 0 ") + QByteArray::number(w, 'f', 6) + ' ' + QByteArray::number(h, 'f', 6)
               + ']';
    };
    const QByteArray zaokraglone = pudelko(qRound(arkusz.width()), qRound(arkusz.height()));
    const QByteArray dokladne = pudelko(arkusz.width(), arkusz.height());
    if (zaokraglone.size() == dokladne.size())
        pdf.replace(zaokraglone, dokladne);
}

}  // namespace

QSizeF ArkuszPdfPt(const UstawieniaStrony& s)
{
    if (!s.ArkuszMm.isEmpty())
        return QSizeF(PunktyZMilimetrow(s.ArkuszMm.width()), PunktyZMilimetrow(s.ArkuszMm.height()));
    const QSizeF a4(PunktyZMilimetrow(210), PunktyZMilimetrow(297));
    QSizeF arkusz = s.Pozioma ? a4.transposed() : a4;
    const double marginesy = PunktyZMilimetrow(s.Lewy) + PunktyZMilimetrow(s.Prawy);
    if (arkusz.width() < marginesy) {
        if (arkusz.height() >= marginesy)
            arkusz = arkusz.transposed();
        else
            arkusz = QSizeF(std::max(1190.0, PunktyZMilimetrow(s.Lewy) + 2 * PunktyZMilimetrow(s.Prawy)), 842);
    }
    return arkusz;
}

UkladStron UkladPdf(const DokumentDoDruku& d)
{
    if (!d.Tresc || d.TrybPlikuPDF)
        return UkladStron();
    return Paginuj(*d.Tresc, d.Naglowek, ArkuszPdfPt(d.Strona) / kPunktyNaPiksel, MarginesyPx(d.Strona));
}

QByteArray DokumentJakoPdf(const DokumentDoDruku& d, int od, int doStrony, const std::function<bool(double)>& krok)
{
    return StronyJakoPdf(d, UkladPdf(d), od, doStrony, krok);
}

QByteArray StronyJakoPdf(const DokumentDoDruku& d, const UkladStron& u, int od, int doStrony,
                         const std::function<bool(double)>& krok)
{
    if (!d.Tresc || d.TrybPlikuPDF)
        return QByteArray();
    const QSizeF arkuszPt = ArkuszPdfPt(d.Strona);
    od = std::max(od, 1);
    doStrony = std::min(doStrony, u.LiczbaStron);
    if (u.LiczbaStron < 1 || od > doStrony)
        return QByteArray();

    QByteArray pdf;
    QBuffer bufor(&pdf);
    if (!bufor.open(QIODevice::WriteOnly))
        return QByteArray();
    QPdfWriter pisarz(&bufor);
    pisarz.setCreator(NazwaProgramu);
    const QSizeF a4(PunktyZMilimetrow(210), PunktyZMilimetrow(297));
    // A4 either way round is named as A4, so that readers show the paper by its name.
    if (arkuszPt == a4 || arkuszPt == a4.transposed())
        pisarz.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         arkuszPt.width() > arkuszPt.height() ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait,
                                         QMarginsF()));
    else
        pisarz.setPageLayout(QPageLayout(QPageSize(arkuszPt, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF()));
    QPainter p;
    if (!p.begin(&pisarz))
        return QByteArray();
    for (int s = od; s <= doStrony; ++s) {
        if (krok && !krok(double(s - od) / double(doStrony - od + 1))) {
            p.end();
            return QByteArray();
        }
        if (s > od && !pisarz.newPage()) {
            p.end();
            return QByteArray();
        }
        p.save();
        SkalujDoUkladu(p, pisarz);
        if (d.ZObrazowStron() || d.TrybRecepty) {
            // A scanned form is its page image alone; a fixed layout is drawn by its painter.
            MalujTloIStopke(p, d, u, s, CelStrony::PDF);
            if (d.TrybRecepty)
                MalujTresc(p, u, s);
        } else {
            MalujStopkePdf(p, d, u, s);
            MalujTresc(p, u, s);
        }
        p.restore();
    }
    if (!p.end())
        return QByteArray();
    bufor.close();
    DokladnyArkusz(pdf, arkuszPt);
    return pdf;
}

}  // namespace mir::druk

namespace {

// The windows are not painted while the document is put out beside their thread: painting reads the document
// (its layout, its pictures) that the work reads and lays out. The wait window, which comes later, is painted.
class BezMalowaniaOkien {
public:
    BezMalowaniaOkien()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->updatesEnabled()) {
                w->setUpdatesEnabled(false);
                okna_.append(w);
            }
    }
    ~BezMalowaniaOkien()
    {
        for (const QPointer<QWidget>& w : std::as_const(okna_))
            if (w)
                w->setUpdatesEnabled(true);
    }
    BezMalowaniaOkien(const BezMalowaniaOkien&) = delete;
    BezMalowaniaOkien& operator=(const BezMalowaniaOkien&) = delete;

private:
    QList<QPointer<QWidget>> okna_;
};

}  // namespace

namespace mir::druk {

bool ObokDokumentu(const DokumentDoDruku& d, const QString& tekst,
                   const std::function<void(const std::function<bool(double)>&)>& praca)
{
    // The scanned forms and the fixed layouts are a page or two, and their painters read the form's fields.
    if (!d.Tresc || d.ZObrazowStron() || d.TrybRecepty || !qApp || QThread::currentThread() != qApp->thread()) {
        praca({});
        return false;
    }
    const BezMalowaniaOkien bezMalowania;
    return mir::ObokPodOknemPracy(tekst, praca);
}

}  // namespace mir::druk

QString ZapiszPodgladJakoPDF(const mir::druk::DokumentDoDruku& d, const QString& plik, bool otworz,
                             mir::PytaniaIKomunikaty* komunikaty)
{
    QString sciezka = plik;
    if (sciezka.isEmpty() && !FolderProgramu().isEmpty())
        sciezka = mir::DolaczDoFolderu(FolderProgramu(), NazwaPlikuTymczasowego() + QStringLiteral(".pdf"));
    // Written beside its place and renamed when whole: a stopped or failed export leaves no file, and an older
    // file of that name as it was.
    mir::ZapisPliku zapis(sciezka);
    bool bladPdf = sciezka.isEmpty();
    bool zapisany = false;
    // Cut into pages here: the cutting makes the objects the document's layout keeps, which belong to this
    // thread; the pages are then painted beside it.
    const mir::druk::UkladStron uklad = bladPdf ? mir::druk::UkladStron() : mir::druk::UkladPdf(d);
    const auto praca = [&](const std::function<bool(double)>& krok) {
        if (bladPdf)
            return;
        const QByteArray pdf = mir::druk::StronyJakoPdf(d, uklad, 1, 1 << 30, krok);
        // Stopped: nothing is written. The last moment to stop: from here the file is replaced.
        if (krok && !krok(1))
            return;
        if (pdf.isEmpty()) {
            bladPdf = true;
            return;
        }
        zapisany = zapis.Otworz() && zapis.Pisz(pdf) && zapis.Zatwierdz();
    };
    const bool przerwano =
        mir::druk::ObokDokumentu(d, QStringLiteral("Trwa zapisywanie dokumentu do pliku PDF. Proszę czekać..."), praca);
    // A stop that came too late finds the file written, and it is used.
    if (!zapisany && przerwano)
        return QString();
    if (bladPdf) {
        mir::KomunikatyLubOkienne(komunikaty).Pokaz(mir::druk::KomunikatBleduPdf());
        return QString();
    }
    if (!zapisany) {
        mir::KomunikatyLubOkienne(komunikaty).Pokaz(mir::druk::KomunikatBleduPdf({sciezka, zapis.Powod()}));
        return QString();
    }
    if (otworz)
        mir::OtworzPlikLubLink(sciezka, komunikaty);
    return sciezka;
}
