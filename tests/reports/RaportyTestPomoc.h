#pragma once
// A document form on temporary folders with a form record of the test's own, and the body read back as
// its dump.
#include "common/DokumentTestPomoc.h"
#include "common/PodgladDoPdf.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"
#include "common/ZrzutDokumentu.h"
#include "data/raport/RaportForm.h"

#include <QtCore/QStringList>

#include <initializer_list>
#include <utility>

namespace raporty_test {

using Pozycje = std::initializer_list<std::pair<const char*, const char*>>;

inline mir::RaportForm Raport(Pozycje pozycje)
{
    mir::RaportForm r;
    for (const auto& [nazwa, wartosc] : pozycje)
        mir::DodajPozycjeRaportu(r, QString::fromUtf8(nazwa), QString::fromUtf8(wartosc));
    return r;
}

/// Expected dumps side by side with the actual one, a line each, where a test fails.
inline std::string Roznica(const QStringList& oczekiwane, const QStringList& jest)
{
    return ("\noczekiwane:\n" + oczekiwane.join(QLatin1Char('\n')) + "\njest:\n" + jest.join(QLatin1Char('\n')))
        .toStdString();
}

class FormaRaportu : public pomoc::FormaNaFolderach {
protected:
    QStringList Zrzut() { return wspolne::ZrzutDokumentu(forma->RichViewEdit1); }
    /// The body as a builder finds it: emptied.
    void PustyDokument() { forma->WyczyscDokument(); }
};

/// The lines of a PDF as pdftotext lays them out, the ligatures the shaper chose ("ﬂ") read back as their
/// letters.
inline QStringList LiniePdfBezLigatur(const QString& pdf)
{
    QStringList linie = wspolne::LiniePdf(pdf);
    for (QString& l : linie)
        l = l.normalized(QString::NormalizationForm_KC);
    return linie;
}

/// Each expected line is found, in this order, as a whole line of `linie` (lines of a PDF).
inline void WKolejnosci(const QStringList& linie, const QStringList& oczekiwane)
{
    int od = 0;
    for (const QString& o : oczekiwane) {
        const int i = linie.indexOf(o, od);
        ASSERT_GE(i, 0) << "brak lub nie w kolejności: " << o.toStdString() << "\n"
                        << linie.join(QLatin1Char('\n')).toStdString();
        od = i + 1;
    }
}

/// The output routine of a document form writing to a PDF file, as the office window puts a document out.
struct WyjsciePdf {
    wspolne::PodgladDoPdf podglad;
    wspolne::ZapisKomunikatow komunikaty;
    /// The form shows its preview and its messages here; the PDF goes to `plik`.
    void Podlacz(TFormCreateWydruk& forma, const QString& plik)
    {
        forma.Komunikaty = &komunikaty;
        podglad.plik = plik;
        forma.ZrodloPodgladu = [this]() -> mir::druk::OknoPodgladu* { return &podglad; };
    }
    /// The lines of the PDF of the document just built, which qpdf checks first.
    QStringList Pdf(TFormCreateWydruk& forma)
    {
        EXPECT_EQ(forma.PodgladWydruku(false, QString(), -1, true, false), 0);
        EXPECT_EQ(podglad.pokazan, 1);
        podglad.pokazan = 0;
        const wspolne::WynikProgramu qpdf =
            wspolne::Uruchom(QStringLiteral("qpdf"), {QStringLiteral("--check"), podglad.plik});
        EXPECT_TRUE(qpdf.zakonczony && qpdf.kod == 0) << qpdf.wyjscie.toStdString();
        return LiniePdfBezLigatur(podglad.plik);
    }
};

/// The opening every report starts with, for patient "Nowak Anna" born "1980-03-04", examined "05-06-2026".
inline QStringList Otwarcie(const QString& tytul, const QString* aparat)
{
    QStringList l{QStringLiteral("¶3 0\"Data badania: 05-06-2026\""), QStringLiteral("¶1 12\"\""),
                  QStringLiteral("¶2 14\"%1\"").arg(tytul)};
    if (aparat)
        l << QStringLiteral("¶2 0\"Aparat: %1\"").arg(*aparat);
    l << QStringLiteral("¶1 12\"\"") << QStringLiteral("¶2 14\"Nazwisko i imię:   \" 0\"Nowak Anna\"")
      << QStringLiteral("¶2 14\"Data urodzenia:   \" 0\"1980-03-04\"");
    return l;
}

}  // namespace raporty_test
