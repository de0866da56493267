// A report table's row taller than a page whose cells' lines do not line up (paddings of 2 and 3, a bold heading
// above one cell's lines, lines of 8, 9 bold and 10 points side by side) is cut where no line is crossed, or at the
// top of a line: printed to PDF by the program and read back by poppler's pdftotext, no word lies outside its
// page's body, every line stands whole on one page, once and in order; rendered by pdftoppm, no line is cut off.
#include "WydrukTestPomoc.h"

#include "print/EksportPDF.h"
#include "print/TabelaRaportu.h"

#include <QtCore/QXmlStreamReader>

#include <map>

namespace {

using mir::druk::Miejsce;
using mir::druk::TabelaRaportu;

/// A column of the tall row: `linii` lines "<znak>001 transakcja 12-01-2026" in text style `styl`, the cell's
/// padding `margines`, and with `naglowek` >= 0 a heading "Transakcje karty" of that style above them.
struct Kolumna {
    QChar znak;
    int linii;
    int styl;
    double margines = 2;
    int naglowek = -1;
};

/// A word of a PDF with its box in points and its page (from 1), as `pdftotext -bbox` gives it.
struct Slowo {
    QString tekst;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int strona = 0;
};

/// The words of a PDF, read from pdftotext's XHTML by its structure.
QList<Slowo> Slowa(const QString& pdf)
{
    QXmlStreamReader xml(
        wspolne::UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    QList<Slowo> slowa;
    int strona = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++strona;
        } else if (xml.name() == QLatin1String("word")) {
            const QXmlStreamAttributes a = xml.attributes();
            Slowo s;
            s.x0 = a.value(QLatin1String("xMin")).toDouble();
            s.y0 = a.value(QLatin1String("yMin")).toDouble();
            s.x1 = a.value(QLatin1String("xMax")).toDouble();
            s.y1 = a.value(QLatin1String("yMax")).toDouble();
            s.strona = strona;
            s.tekst = xml.readElementText();
            slowa.append(s);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return slowa;
}

class LinieWysokiegoWiersza : public pomoc::FormaNaFolderach {
protected:
    /// A title; a report table of a header row, a short row, the tall row of `kolumny` after a number column,
    /// and a short row again; a closing paragraph. The width of each tall column.
    double Zbuduj(const std::vector<Kolumna>& kolumny)
    {
        forma->WyczyscDokument();
        forma->ZrodloNaglowka = [] { return QStringLiteral("Gabinet Testowy Naglowek"); };
        forma->DodajNaglowek(false, QString(), QString(), true);
        const Miejsce cialo(&forma->RichViewEdit1);
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Karty klienta"), 1, 0);
        const double szerokosc = std::floor((forma->SzerokoscTekstu() - 40) / double(kolumny.size()));
        std::vector<double> szerokosci{30};
        for (size_t i = 0; i < kolumny.size(); ++i)
            szerokosci.push_back(szerokosc);
        const mir::druk::KrawedzKomorki linia{1.0, Qt::black, QTextFrameFormat::BorderStyle_Solid};
        TabelaRaportu* t =
            TFormCreateWydruk::DodajTabeleRaportu(cialo, 4, szerokosci, mir::druk::WygladKomorek{linia, 2});
        TFormCreateWydruk::DodajTekst(Miejsce(t, 0, 0), QStringLiteral("Lp"), 11, 1);
        for (int w = 1; w < 4; ++w)
            TFormCreateWydruk::DodajTekst(Miejsce(t, w, 0), QString::number(w), 10, 3);
        for (size_t k = 0; k < kolumny.size(); ++k) {
            const Kolumna& c = kolumny[k];
            const int kolumna = int(k) + 1;
            TFormCreateWydruk::DodajTekst(Miejsce(t, 0, kolumna), QStringLiteral("Transakcje"), 11, 1);
            TFormCreateWydruk::DodajTekst(Miejsce(t, 1, kolumna), QStringLiteral("Przed kartą"), 10, 6);
            t->UstawKrawedzie(2, kolumna, linia, c.margines);
            if (c.naglowek >= 0)
                TFormCreateWydruk::DodajTekst(Miejsce(t, 2, kolumna), QStringLiteral("Transakcje karty"), c.naglowek,
                                              6);
            QStringList linie;
            for (int i = 1; i <= c.linii; ++i)
                linie << QStringLiteral("%1%2 transakcja 12-01-2026").arg(c.znak).arg(i, 3, 10, QLatin1Char('0'));
            TFormCreateWydruk::DodajLinie(Miejsce(t, 2, kolumna), linie.join(QLatin1Char('\n')), c.styl, 6, 6);
            TFormCreateWydruk::DodajTekst(Miejsce(t, 3, kolumna), QStringLiteral("Po karcie"), 10, 6);
        }
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Koniec zestawienia"), 0, 0);
        TFormCreateWydruk::Formatuj(forma->RichViewEdit1, forma->SzerokoscTekstu());
        return szerokosc;
    }
};

TEST_F(LinieWysokiegoWiersza, KazdaLiniaCalaNaJednejStronieWCieleStrony)
{
    const struct {
        const char* nazwa;
        std::vector<Kolumna> kolumny;
    } przypadki[] = {
        {"two tall cells of paddings 2 and 3", {{QLatin1Char('A'), 300, 0, 2}, {QLatin1Char('B'), 260, 0, 3}}},
        // Lines of 8 points in both cells, one cell's below a heading of 10 points: two pixels lower all the way.
        {"one after a 10 pt bold heading", {{QLatin1Char('A'), 330, 3}, {QLatin1Char('B'), 300, 3, 2, 14}}},
        {"three of 8, 9 bold and 10 pt",
         {{QLatin1Char('A'), 330, 3}, {QLatin1Char('B'), 300, 4}, {QLatin1Char('C'), 260, 0}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const double szerokosc = Zbuduj(p.kolumny) * 0.75;
        ASSERT_GE(forma->Paginuj(), 3);
        const mir::druk::UkladStron& u = forma->UkladWydruku;
        const QString pdf = ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma),
                                                 dane.filePath(QStringLiteral("raport.pdf")), false);
        ASSERT_FALSE(pdf.isEmpty());
        const QList<Slowo> slowa = Slowa(pdf);
        const double punkt = 72.0 / 96.0;
        const double gora = (u.Marginesy.top() + u.WysokoscNaglowka) * punkt;
        const double dol = (u.Marginesy.top() + u.WysokoscTresci) * punkt;

        // Each line: its number, and beside it, on its page and at its height within its cell, the rest of it.
        const QRegularExpression numer(QStringLiteral("^([A-C])(\\d{3})$"));
        std::map<QChar, std::vector<std::pair<int, const Slowo*>>> wKolejnosci;
        QStringList poza, niecale;
        std::map<int, QList<const Slowo*>> naStronie;
        for (const Slowo& s : slowa) {
            const auto m = numer.match(s.tekst);
            if (!m.hasMatch())
                continue;
            std::vector<std::pair<double, QString>> wLinii;
            for (const Slowo& z : slowa)
                if (z.strona == s.strona && std::abs(z.y0 - s.y0) < 1 && z.x0 >= s.x0 - 0.5
                    && z.x0 < s.x0 + szerokosc - 4) {
                    wLinii.emplace_back(z.x0, z.tekst);
                    naStronie[s.strona] << &z;
                    if (z.y0 < gora - 0.5 || z.y1 > dol + 0.5)
                        poza << QStringLiteral("%1 of %2 on page %3 at %4-%5 pt")
                                    .arg(z.tekst, s.tekst)
                                    .arg(s.strona)
                                    .arg(z.y0)
                                    .arg(z.y1);
                }
            std::sort(wLinii.begin(), wLinii.end());
            QStringList linia;
            for (const auto& [x, tekst] : wLinii)
                linia << tekst;
            if (linia != QStringList{s.tekst, QStringLiteral("transakcja"), QStringLiteral("12-01-2026")})
                niecale << QStringLiteral("%1 on page %2: %3")
                               .arg(s.tekst)
                               .arg(s.strona)
                               .arg(linia.join(QLatin1Char(' ')));
            wKolejnosci[m.captured(1).at(0)].push_back({m.captured(2).toInt(), &s});
        }
        EXPECT_TRUE(poza.isEmpty()) << "the body runs from " << gora << " to " << dol << " pt: "
                                    << poza.mid(0, 10).join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(niecale.isEmpty()) << niecale.mid(0, 10).join(QStringLiteral("; ")).toStdString();

        // Every line once, in the order of the pages and down each page.
        for (const Kolumna& k : p.kolumny) {
            SCOPED_TRACE(k.znak.toLatin1());
            std::vector<std::pair<int, const Slowo*>> linie = wKolejnosci[k.znak];
            std::stable_sort(linie.begin(), linie.end(), [](const auto& a, const auto& b) {
                return std::make_pair(a.second->strona, a.second->y0) < std::make_pair(b.second->strona, b.second->y0);
            });
            std::vector<int> numery, oczekiwane;
            for (const auto& [n, s] : linie)
                numery.push_back(n);
            for (int i = 1; i <= k.linii; ++i)
                oczekiwane.push_back(i);
            EXPECT_EQ(numery, oczekiwane);
        }

        // On paper too: the lower half of every word of the lines is inked, none is cut off at a page's slice.
        // The pages rendered by poppler in grey, all at once (a picture left uncompressed is read at once too).
        QTemporaryDir obrazy;
        const double dpi = 144;
        wspolne::UruchomProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi),
                                                             QStringLiteral("-gray"), pdf,
                                                             obrazy.filePath(QStringLiteral("s"))});
        // Named by their numbers, as wide as the last one's.
        const QStringList pliki = QDir(obrazy.path()).entryList({QStringLiteral("s-*.pgm")}, QDir::Files, QDir::Name);
        ASSERT_EQ(pliki.size(), u.LiczbaStron);
        QStringList obciete;
        for (const auto& [strona, naTej] : naStronie) {
            const QImage obraz(obrazy.filePath(pliki.at(strona - 1)));
            ASSERT_FALSE(obraz.isNull());
            const double skala = dpi / 72.0;
            for (const Slowo* s : naTej) {
                bool tusz = false;
                const double h = s->y1 - s->y0;
                for (int y = int((s->y0 + 0.5 * h) * skala); y < int((s->y0 + 0.75 * h) * skala) && !tusz; ++y)
                    for (int x = int(s->x0 * skala); x < int(s->x1 * skala) && !tusz; ++x)
                        tusz = qGray(obraz.pixel(x, y)) < 128;
                if (!tusz)
                    obciete << QStringLiteral("%1 on page %2 at %3 pt").arg(s->tekst).arg(strona).arg(s->y0);
            }
        }
        EXPECT_TRUE(obciete.isEmpty()) << obciete.mid(0, 10).join(QStringLiteral("; ")).toStdString();
    }
}

}  // namespace
