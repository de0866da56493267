// The prescription: the page set-up (one empty page per form) and the painter that draws each form at the
// places the settings keep in millimetres.
#include "print/MalowanieStron.h"
#include "print/Recepta.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/ZadaniaDruku.h"
#include "shell/Globalne.h"
#include "shell/Podajniki.h"
#include "shell/Ustawienia.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextCursor>

#include <algorithm>

using namespace mir::druk;

namespace {

// Draws text of a size in points on a painter whose unit is the millimetre. The text is set in the
// device's own pixels, so that fonts keep their true size on any printer, in the PDF and in the preview
// at any zoom.
class PlotnoMm {
public:
    explicit PlotnoMm(QPainter& p) : p_(p), t_(p.combinedTransform())
    {
        k_ = t_.m11() > 0 ? t_.m11() : 1;
        dpi_ = p.device() && p.device()->logicalDpiY() > 0 ? p.device()->logicalDpiY() : 96;
        Czcionka(9, false);
    }

    void Czcionka(double punkty, bool pogrubiona)
    {
        f_ = StylTekstu(0).font();
        f_.setPointSizeF(punkty * 25.4 * k_ / dpi_);
        f_.setBold(pogrubiona);
        f_.setItalic(false);
        f_.setUnderline(false);
    }

    /// The width of the text in millimetres.
    double Szerokosc(const QString& tekst) const
    {
        return QFontMetricsF(f_, p_.device()).horizontalAdvance(tekst) / k_;
    }
    /// The height of "Hp" in millimetres.
    double WysokoscLinii() const
    {
        return QFontMetricsF(f_, p_.device()).boundingRect(QStringLiteral("Hp")).height() / k_;
    }

    /// The text in the box, cut off at its edges; the height drawn in millimetres.
    double Tekst(const QRectF& mm, int flagi, const QString& tekst)
    {
        if (mm.width() <= 0 || mm.height() <= 0)
            return 0;
        p_.save();
        p_.resetTransform();
        p_.setFont(f_);
        p_.setPen(Qt::black);
        p_.setBackgroundMode(Qt::TransparentMode);
        const QRectF r = t_.mapRect(mm);
        p_.setClipRect(r);
        QRectF zajete;
        p_.drawText(r, flagi, tekst, &zajete);
        p_.restore();
        return std::min(zajete.height(), r.height()) / k_;
    }
    /// One line of text from its top-left corner, unwrapped.
    void Napis(double x, double y, const QString& tekst)
    {
        Tekst(QRectF(x, y, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, tekst);
    }

    void Linia(double x, double y, double dx, double dy)
    {
        p_.save();
        p_.setPen(QPen(Qt::black, 0.2));
        p_.drawLine(QPointF(x, y), QPointF(x + dx, y + dy));
        p_.restore();
    }

private:
    QPainter& p_;
    QTransform t_;
    double k_ = 1;
    int dpi_ = 96;
    QFont f_;
};

constexpr int kZawijanie = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

}  // namespace

void TFormCreateWydruk::ZarejestrujMalarzaRecepty()
{
    ZarejestrujUkladStaly(1, [](QPainter& mm, int strona) { FormaUkladuStalego().RysujRecepte(mm, strona); });
}

void TFormCreateWydruk::PrzygotujStronyRecepty()
{
    WyczyscDokument();
    TrybRecepty = true;
    RodzajDruku = 1;
    DodajNaglowek(true, QString(), QString(), true);
    TytulDokumentu.clear();
    Strona.ArkuszMm = ArkuszStanuMm(mir::StanDrukarki());
    if (LiczbaLekowNaRecepcie == -1) {
        DodajTabele(&RichViewEdit1, 1, 1);
    } else {
        if (LiczbaLekowNaRecepcie == 0)
            LiczbaLekowNaRecepcie = 99999;
        const int strony = LiczbaStronRecepty(LiczbaGrupRecepty(ListaZalecenia), LiczbaLekowNaRecepcie);
        for (int i = 0; i < strony; ++i) {
            if (i > 0)
                ZlamStronePrzedNastepnym(RichViewEdit1);
            DodajTekst(&RichViewEdit1, QString(), 10, 0);
        }
    }
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}

void TFormCreateWydruk::RysujRecepte(QPainter& mm, int strona)
{
    PlotnoMm p(mm);
    const bool cala = Ust.PelnaReceptaNIL && !WersjaIrlandzka;
    const double s = cala ? 7 : 0;
    const UkladReceptyMm u = UkladReceptyZUstawien(UkladRecepty);
    const double x = u.Lewy;

    if (cala) {
        p.Czcionka(8, true);
        for (int gora : {u.Adres, u.Leki, u.Data})
            p.Linia(x, gora, 85, 0);
        p.Napis(x, u.Adres, QStringLiteral("Pacjent"));
        if (OpcjeRecepty) {
            p.Napis(x, u.Naglowek, QStringLiteral("Recepta"));
            p.Napis(x, u.Leki, QStringLiteral("Rp"));
            p.Napis(x, u.Data, QStringLiteral("Data wystawienia:"));
            const QString etykieta = QStringLiteral("Data realizacji \"od dnia\":");
            const double w = p.Szerokosc(etykieta);
            const int t = 10;
            const double dlugosc = w + t / 2 - t / 4;
            p.Linia(x, u.DataRealizacji, dlugosc, 0);
            p.Napis(x, u.DataRealizacji, etykieta);
            const double h = u.DataRealizacji - u.Data;
            p.Linia(x + dlugosc, u.Data, 0, 2 * h);
            const double x2 = x + w + t / 2;
            p.Napis(x2, u.Data, QStringLiteral("Dane i podpis lekarza"));
            p.Czcionka(6, true);
            const double e = p.WysokoscLinii();
            p.Napis(x2, u.Data + 2 * h - e, QStringLiteral("Dane podmiotu drukującego"));
            p.Napis(x2, u.Data + 2 * h - 2 * e, QStringLiteral("wydruk własny"));
        }
    }

    p.Czcionka(9, false);
    QString naglowek = NaglowekRecepty;
    if (naglowek.isEmpty() && ZrodloNaglowkaRecepty)
        naglowek = ZrodloNaglowkaRecepty();
    p.Tekst(QRectF(x, u.Naglowek + s, 85, 30), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, naglowek);
    p.Tekst(QRectF(x, u.Adres + s, 70, 30), kZawijanie, BlokPacjentaNaFormularzu(DanePacjentaRecepty));
    if (!cala) {
        p.Tekst(QRectF(u.LewyOddzial, u.GoraOddzial, 70.0 / 3, 10), kZawijanie, OddzialNFZRecepty);
        p.Tekst(QRectF(u.LewyOddzial, u.GoraUprawnienia, 70.0 / 3, 10), kZawijanie, KodUprawnienRecepty);
    }

    const QRectF leki(x, u.Leki + s, cala ? 85 : 70, 93);
    if (LiczbaLekowNaRecepcie == -1) {
        p.Czcionka(11, false);
        p.Tekst(leki, kZawijanie, QStringLiteral("Zalecenia:\n\n") + ListaZalecenia.join(QLatin1Char('\n')));
        p.Czcionka(9, false);
    } else {
        const int n = LiczbaLekowNaRecepcie;
        QStringList linie = LinieGrupRecepty(ListaZalecenia, strona * n - n + 1, strona * n);
        if (WersjaIrlandzka)
            linie = QStringList{QStringLiteral("Rx."), QStringLiteral("  ")} + linie;
        double gora = leki.top();
        double poprzednia = 0;
        bool pierwsza = true;
        for (const QString& surowa : linie) {
            QString linia = surowa.trimmed();
            if (linia == QLatin1String("/*") || linia == QLatin1String("*/"))
                continue;
            if (linia.isEmpty())
                linia = QStringLiteral(" ");
            bool odplatnosc = false;
            const QString poziom = PoziomOdplatnosci(linia, &odplatnosc);
            if (odplatnosc) {
                const bool ukryty = Ust.gUkrywajPoziomOdplatnosci
                                    && (poziom == QLatin1String("100%") || poziom == QLatin1String("100 %"));
                // As wide on every printer: 42 mm.
                if (!cala && !ukryty)
                    p.Tekst(QRectF(u.LewyOddzial, gora, 42, leki.bottom() - gora), kZawijanie, poziom);
                continue;
            }
            if (!pierwsza)
                gora += poprzednia;
            pierwsza = false;
            poprzednia = p.Tekst(QRectF(leki.left(), gora, leki.width(), leki.bottom() - gora), kZawijanie, linia);
        }
    }

    const QDate dzis = ZegarRecepty ? ZegarRecepty() : QDate::currentDate();
    p.Tekst(QRectF(x, u.Data + s, 85, 10), kZawijanie, dzis.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" r."));
    if (OpcjeRecepty) {
        const QString realizacja =
            XDataRealizacji ? QStringLiteral("X")
                            : DataRealizacji.date().toString(QStringLiteral("dd-MM-yyyy"))
                                  + (WersjaIrlandzka ? QString() : QStringLiteral(" r."));
        p.Tekst(QRectF(x, u.DataRealizacji + s, 85, 10), kZawijanie, realizacja);
    }
}
