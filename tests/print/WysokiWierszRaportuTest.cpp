// A report table's row taller than a page (a loyalty card's transactions in one cell) runs on over several pages,
// cut between the lines of its cells: read back from the PDF by poppler's pdftotext, raw and laid out, each line
// once and in order, none of them below the body's bottom or above its top; every page has the header and
// "Strona k z n"; the preview, the printer and the PDF cut as many pages.
#include "WydrukTestPomoc.h"

#include "print/EksportPDF.h"
#include "print/TabelaRaportu.h"

namespace {

using mir::druk::Miejsce;
using mir::druk::TabelaRaportu;

const QString kNaglowek = QStringLiteral("Gabinet Testowy Naglowek");

/// A column of the tall row: `linii` lines "<znak>001 …" in text style `styl`.
struct Kolumna {
    QChar znak;
    int linii;
    int styl;
};

/// The numbers of the lines of column `znak`, in reading order.
QList<int> Numery(const QString& tekst, QChar znak)
{
    const QRegularExpression wzor(QStringLiteral("\\b%1(\\d{3}) transakcja\\b").arg(znak));
    QList<int> numery;
    for (auto it = wzor.globalMatch(tekst); it.hasNext();)
        numery << it.next().captured(1).toInt();
    return numery;
}

/// The words of a PDF's table lines (a line's number, "transakcja") with their tops and bottoms in points and
/// their pages, as `pdftotext -bbox` gives them.
struct Slowo {
    QString tekst;
    double gora = 0, dol = 0;
    int strona = 0;
};
QList<Slowo> SlowaLinii(const QString& pdf)
{
    const QString html = QString::fromUtf8(
        wspolne::UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    static const QRegularExpression wzor(QStringLiteral(
        R"re(<page |<word xMin="[0-9.]+" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([A-C]\d{3}|transakcja)</word>)re"));
    QList<Slowo> slowa;
    int strona = 0;
    for (auto it = wzor.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page")))
            ++strona;
        else
            slowa.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble(), strona});
    }
    return slowa;
}

QList<int> OdJedenDo(int n)
{
    QList<int> l;
    for (int i = 1; i <= n; ++i)
        l << i;
    return l;
}

class WysokiWierszRaportu : public pomoc::FormaNaFolderach {
protected:
    /// A title; a report table of a header row, a short row, the tall row of `kolumny` after a number
    /// column, and a short row again; a closing paragraph.
    TabelaRaportu* Zbuduj(const std::vector<Kolumna>& kolumny)
    {
        forma->WyczyscDokument();
        forma->ZrodloNaglowka = [] { return kNaglowek + QStringLiteral("\r\nul. Długa 1, Kraków"); };
        forma->DodajNaglowek(false, QString(), QString(), true);
        const Miejsce cialo(&forma->RichViewEdit1);
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Karty klienta"), 1, 0);
        std::vector<double> szerokosci{30};
        for (size_t i = 0; i < kolumny.size(); ++i)
            szerokosci.push_back(260);
        TabelaRaportu* t = TFormCreateWydruk::DodajTabeleRaportu(
            cialo, 4, szerokosci, mir::druk::WygladKomorek{{1.0, Qt::black, QTextFrameFormat::BorderStyle_Solid}, 2});
        TFormCreateWydruk::DodajTekst(Miejsce(t, 0, 0), QStringLiteral("Lp"), 11, 1);
        for (int w = 1; w < 4; ++w)
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 0), QString::number(w), 10, 3);
        for (size_t k = 0; k < kolumny.size(); ++k) {
            const int kolumna = int(k) + 1;
            TFormCreateWydruk::DodajTekst(Miejsce(t, 0, kolumna), QStringLiteral("Transakcje"), 11, 1);
            TFormCreateWydruk::DodajTekst(Miejsce(t, 1, kolumna), QStringLiteral("Przed kartą"), 10, 6);
            QStringList linie;
            for (int i = 1; i <= kolumny[k].linii; ++i)
                linie << QStringLiteral("%1%2 transakcja 12-01-2026 punkty %3")
                             .arg(kolumny[k].znak)
                             .arg(i, 3, 10, QLatin1Char('0'))
                             .arg(i * 7);
            TFormCreateWydruk::DodajLinie(Miejsce(t, 2, kolumna), linie.join(QLatin1Char('\n')), kolumny[k].styl, 6, 6);
            TFormCreateWydruk::DodajTekst(Miejsce(t, 3, kolumna), QStringLiteral("Po karcie"), 10, 6);
        }
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Koniec zestawienia"), 0, 0);
        TFormCreateWydruk::Formatuj(forma->RichViewEdit1, forma->SzerokoscTekstu());
        return t;
    }
};

TEST_F(WysokiWierszRaportu, KazdaLiniaRazWKolejnosciWCieleStrony)
{
    const struct {
        const char* nazwa;
        std::vector<Kolumna> kolumny;
    } przypadki[] = {
        {"one cell of 300 lines", {{QLatin1Char('C'), 300, 10}}},
        {"two tall cells of different line counts", {{QLatin1Char('A'), 300, 10}, {QLatin1Char('B'), 170, 10}}},
        // Lines of 8 and of 10 points side by side share a boundary only now and then: the page ends there.
        {"two tall cells of different sizes", {{QLatin1Char('A'), 260, 10}, {QLatin1Char('B'), 150, 0}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Zbuduj(p.kolumny);
        const int podglad = forma->Paginuj();
        const mir::druk::UkladStron& u = forma->UkladWydruku;
        const QString pdf = ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), dane.filePath(QStringLiteral("raport.pdf")),
                                                 false);
        ASSERT_FALSE(pdf.isEmpty());
        const QString surowy = QString::fromUtf8(
            wspolne::UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}));
        const QStringList strony = pomoc::StronyTekstu(pdf);
        const QStringList naPapierze =
            pomoc::StronyTekstu(pomoc::NaDrukarce(*forma, dane.filePath(QStringLiteral("drukarka.pdf"))));
        EXPECT_GE(strony.size(), 3);
        EXPECT_EQ(podglad, strony.size()) << "the preview cuts as the PDF";
        EXPECT_EQ(naPapierze.size(), strony.size()) << "the printer cuts as the PDF";
        EXPECT_EQ(surowy.count(QLatin1Char('\f')), strony.size());
        for (int s = 0; s < strony.size(); ++s) {
            EXPECT_TRUE(strony[s].contains(kNaglowek)) << "page " << s + 1;
            EXPECT_TRUE(strony[s].contains(QStringLiteral("-- Strona %1 z %2 --").arg(s + 1).arg(strony.size())))
                << "page " << s + 1;
        }
        for (const Kolumna& k : p.kolumny) {
            SCOPED_TRACE(k.znak.toLatin1());
            EXPECT_EQ(Numery(surowy, k.znak), OdJedenDo(k.linii)) << "raw: each line once, in order";
            EXPECT_EQ(Numery(strony.join(QString()), k.znak), OdJedenDo(k.linii)) << "laid out: each line once, in order";
            EXPECT_EQ(Numery(naPapierze.join(QString()), k.znak), OdJedenDo(k.linii)) << "on paper: each line once, in order";
        }
        for (const QString& s : {QStringLiteral("Przed kartą"), QStringLiteral("Po karcie"), QStringLiteral("Koniec zestawienia")})
            EXPECT_EQ(strony.join(QString()).count(s), int(s == QStringLiteral("Koniec zestawienia") ? 1 : p.kolumny.size()))
                << s.toStdString();

        // Every word of the table's lines lies within its page's body: below the header, above the footer.
        const double punkt = 72.0 / 96.0;
        const double gora = (u.Marginesy.top() + u.WysokoscNaglowka) * punkt;
        const double dol = (u.Marginesy.top() + u.WysokoscTresci) * punkt;
        const QList<Slowo> slowa = SlowaLinii(pdf);
        QStringList poza;
        for (const Slowo& s : slowa)
            if (s.gora < gora - 0.5 || s.dol > dol + 0.5)
                poza << QStringLiteral("%1 on page %2 at %3-%4 pt").arg(s.tekst).arg(s.strona).arg(s.gora).arg(s.dol);
        EXPECT_TRUE(poza.isEmpty()) << "the body runs from " << gora << " to " << dol << " pt: "
                                    << poza.mid(0, 10).join(QStringLiteral("; ")).toStdString();
        int linii = 0;
        for (const Kolumna& k : p.kolumny)
            linii += k.linii;
        EXPECT_EQ(slowa.size(), 2 * linii) << "the number and the word after it of every line";
    }
}

}  // namespace
