// The prescription: the page set-up (one empty page per form) and the painter that draws each form at the
// places the settings keep in millimetres.
#include "print/MalowanieStron.h"
#include "print/PlotnoMm.h"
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

// Prints prescriptions in two steps that share the form's fields. Preparation builds a document of
// blank items, just to fix the number of pages, and the painter later fills each page according to
// its number. The count of medicines per form, kept in LiczbaLekowNaRecepcie, links the two:
// preparation sets the page count by it and the painter picks its groups by it, so it must not
// change in between. The value -1 selects a single page of recommendations instead.
constexpr int kZawijanie = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

}  // namespace

void TFormCreateWydruk::ZarejestrujMalarzaRecepty()
{
    // The form is looked up when a page is painted, not at registration, and 1 is the number
    // PrzygotujStronyRecepty puts in RodzajDruku.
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
        // Zero means no limit. The field itself is changed because RysujRecepte computes its range
        // from it: page 1 then asks for groups 1 to 99999, where 0 would give 1 to 0.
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
    // On the full form the filled-in text sits 7 mm below its printed caption: with u.Adres at 40,
    // "Pacjent" is at 40 and the patient's data at 47.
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
            // Both divisions are on integers: 10 / 2 is 5 and 10 / 4 is 2. The horizontal line
            // thus ends 3 mm past the label, and the right-hand column starts 2 mm beyond the
            // vertical line.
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
        // Pages count from 1: with n = 5, page 2 takes groups 6 to 10.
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
            // A blank line is drawn as a space so that it has a height to pass to the next line.
            if (linia.isEmpty())
                linia = QStringLiteral(" ");
            bool odplatnosc = false;
            const QString poziom = PoziomOdplatnosci(linia, &odplatnosc);
            // The level belongs to the line drawn last. Since gora moves on only when the next
            // line is drawn, a line at 100 mm with height 8 gets its level at 100 and the next
            // line starts at 108. A hidden level is skipped without leaving a gap.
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
