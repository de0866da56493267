#pragma once
// Long documents of the two shapes whose pages cost what the whole document holds when a page's painting walks
// it: thousands of pages of short paragraphs (every tenth in a box), and one report row whose cell of a great
// many characters runs over hundreds of pages; and the time each page of such a document takes to be put out to
// PDF. For the benchmark and for the tests that hold a page's time flat.
#include "print/EksportPDF.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"

#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <vector>

namespace wspolne {

/// About `stron` pages of one-line paragraphs, every tenth in a box (paragraph style 16).
inline void ZbudujAkapity(TFormCreateWydruk& forma, int stron)
{
    forma.WyczyscDokument();
    QTextDocument* d = &forma.RichViewEdit1;
    for (int i = 0; i < stron * 72; ++i)
        TFormCreateWydruk::DodajTekst(d, QStringLiteral("Wpis %1: wizyta kontrolna, zalecenia bez zmian").arg(i + 1), 0,
                                      i % 10 == 9 ? 16 : 0);
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

/// One report row whose middle cell holds `znakow` characters of words.
inline void ZbudujDlugaKomorke(TFormCreateWydruk& forma, int znakow)
{
    using mir::druk::Miejsce;
    forma.WyczyscDokument();
    const Miejsce cialo(&forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Opis badania"), 1, 0);
    auto* t = TFormCreateWydruk::DodajTabeleRaportu(
        cialo, 1, {60, 300, 90},
        mir::druk::WygladKomorek{mir::druk::KrawedzKomorki{1.0, Qt::black, QTextFrameFormat::BorderStyle_Solid}, 2});
    QString tekst;
    tekst.reserve(znakow + 16);
    for (int i = 0; tekst.size() < znakow; ++i)
        tekst += QStringLiteral("słowo%1 ").arg(i % 1000);
    tekst.truncate(znakow);
    TFormCreateWydruk::DodajTekst(Miejsce(t, 0, 0), QStringLiteral("1"), 10, 3);
    TFormCreateWydruk::DodajTekst(Miejsce(t, 0, 1), tekst, 10, 3);
    TFormCreateWydruk::DodajTekst(Miejsce(t, 0, 2), QStringLiteral("120,00"), 10, 3);
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

/// The form's document put out to PDF (into `pdf` when given): the milliseconds each page took, in page order.
inline std::vector<double> CzasyStronPdf(TFormCreateWydruk& forma, QByteArray* pdf = nullptr)
{
    const mir::druk::DokumentDoDruku d = mir::druk::DokumentFormy(forma);
    const mir::druk::UkladStron u = mir::druk::UkladPdf(d);
    std::vector<double> czasy;
    QElapsedTimer zegar;
    zegar.start();
    qint64 poprzedni = zegar.nsecsElapsed();
    const QByteArray wynik = mir::druk::StronyJakoPdf(d, u, 1, 1 << 30, [&](double) {
        const qint64 teraz = zegar.nsecsElapsed();
        czasy.push_back(double(teraz - poprzedni) / 1e6);
        poprzedni = teraz;
        return true;
    });
    // Each call comes before its page: the time of a page is that up to the next call, the last one's up to the end.
    czasy.push_back(double(zegar.nsecsElapsed() - poprzedni) / 1e6);
    czasy.erase(czasy.begin());
    if (pdf)
        *pdf = wynik;
    return czasy;
}

/// The mean of the first (`odKonca` false) or the last `ile` of `czasy`.
inline double SredniCzas(const std::vector<double>& czasy, size_t ile, bool odKonca)
{
    ile = std::min(ile, czasy.size());
    if (ile == 0)
        return 0;
    double suma = 0;
    for (size_t i = 0; i < ile; ++i)
        suma += czasy[odKonca ? czasy.size() - 1 - i : i];
    return suma / double(ile);
}

}  // namespace wspolne
