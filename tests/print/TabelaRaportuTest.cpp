// A report table must print as the same table made of Qt's cells: the same pixels, the same place for what
// follows, the same pages and the same RTF. Each case builds one content both ways through the same calls.
#include <gtest/gtest.h>

#include "common/ZrzutDokumentu.h"
#include "print/PisarzRTF.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"

#include "common/UruchomProgram.h"
#include "print/EksportPDF.h"
#include "print/MalowanieStron.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextTable>

#include <functional>

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;
using mir::druk::TabelaRaportu;

namespace {

const KrawedzKomorki kLinia{1.0, Qt::black, QTextFrameFormat::BorderStyle_Solid};
const KrawedzKomorki kBrak{0.0, Qt::black, QTextFrameFormat::BorderStyle_None};

// One of the two tables behind the calls a report makes.
struct Tabela {
    QTextTable* qt = nullptr;
    TabelaRaportu* raport = nullptr;

    Miejsce M(int w, int k) const { return qt ? Miejsce(qt, w, k) : Miejsce(raport, w, k); }
    int Wierszy() const { return qt ? qt->rows() : raport->rows(); }
    void Krawedzie(int w, int k, const KrawedzKomorki& kr) const
    {
        if (qt)
            TFormCreateWydruk::UstawKrawedzieKomorki(qt, w, k, kr, 2);
        else
            raport->UstawKrawedzie(w, k, kr, 2);
    }
    void DodajWiersz() const
    {
        if (qt)
            TFormCreateWydruk::DodajWiersz(qt);
        else
            raport->DodajWiersz();
    }
    void UsunOd(int od) const
    {
        if (qt)
            qt->removeRows(od, qt->rows() - od);
        else
            raport->UsunWiersze(od);
    }
    void Scal(int w, int k, int kolumn) const
    {
        if (qt)
            TFormCreateWydruk::ScalKomorki(qt, w, k, 1, kolumn);
        else
            raport->Scal(w, k, kolumn);
    }
    void DoPrawej() const
    {
        if (qt)
            TFormCreateWydruk::UstawWyrownanieTabeli(qt, 3);
        else
            raport->UstawWyrownanie(3);
    }
};

struct Przypadek {
    const char* nazwa;
    int wierszy;
    std::vector<double> szerokosci;
    std::function<void(const Tabela&)> wypelnij;
};

Tabela NowaTabela(TFormCreateWydruk& forma, bool raport, int wierszy, const std::vector<double>& szerokosci)
{
    const Miejsce cialo(&forma.RichViewEdit1);
    const mir::druk::WygladKomorek wyglad{kLinia, 2};
    Tabela t;
    if (raport) {
        t.raport = TFormCreateWydruk::DodajTabeleRaportu(cialo, wierszy, szerokosci, wyglad);
    } else {
        double razem = 0;
        for (double s : szerokosci)
            razem += s;
        t.qt = TFormCreateWydruk::DodajTabele(cialo, wierszy, int(szerokosci.size()), razem, &wyglad);
        for (int k = 0; k < int(szerokosci.size()); ++k)
            TFormCreateWydruk::UstawSzerokoscKolumny(t.qt, k, szerokosci[size_t(k)]);
    }
    return t;
}

// The document: a title, the table, a paragraph after it. The table is made with `szerokosci`, or the case's
// widths; the widths it prints with come back.
std::vector<double> Zbuduj(TFormCreateWydruk& forma, bool raport, const Przypadek& p,
                           const std::vector<double>& szerokosci = {})
{
    const Miejsce cialo(&forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Zestawienie wizyt"), 1, 0);
    const Tabela t = NowaTabela(forma, raport, p.wierszy, szerokosci.empty() ? p.szerokosci : szerokosci);
    p.wypelnij(t);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Razem: 12,50 zł"), 0, 0);
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, 600);
    std::vector<double> wynik;
    if (t.raport)
        for (int k = 0; k < t.raport->columns(); ++k)
            wynik.push_back(t.raport->SzerokoscKolumny(k));
    return wynik;
}

QImage Obraz(QTextDocument& d)
{
    QImage obraz(620, int(d.size().height()) + 10, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    d.drawContents(&p);
    return obraz;
}

double GoraOstatniego(QTextDocument& d)
{
    return d.documentLayout()->blockBoundingRect(d.lastBlock()).top();
}

void Naglowek(const Tabela& t)
{
    static const char* const nazwy[] = {"LP", "Data", "Nazwisko i imię", "Koszt"};
    for (int k = 0; k < 4; ++k)
        TFormCreateWydruk::DodajTekst(t.M(0, k), QString::fromUtf8(nazwy[k]), 4, 1);
}

const Przypadek kPrzypadki[] = {
    {"AkapityZawijanieIWierszRazemBezKrawedzi", 3, {30, 90, 200, 80},
     [](const Tabela& t) {
         Naglowek(t);
         TFormCreateWydruk::DodajTekst(t.M(1, 0), QStringLiteral("1"), 10, 3);
         TFormCreateWydruk::DodajTekst(t.M(1, 1), QStringLiteral("05-03-2024"), 10, 3);
         TFormCreateWydruk::DodajLinie(t.M(1, 2), QStringLiteral("Żółkiewska-Wiśniewska Zofia\nPESEL: 84010112345"), 10, 6, 6);
         TFormCreateWydruk::DodajTekst(t.M(1, 2), QStringLiteral(" (karta 17)"), 11, -1);
         TFormCreateWydruk::DodajTekst(t.M(1, 3), QStringLiteral("bardzo długi opis kosztu, który się zawinie w komórce"), 10, 3);
         TFormCreateWydruk::DodajTekst(t.M(2, 2), QStringLiteral("Razem"), 10, 3);
         TFormCreateWydruk::DodajTekst(t.M(2, 3), QStringLiteral("12,50"), 10, 3);
         for (int w = 0; w < 3; ++w)
             for (int k = 0; k < 4; ++k)
                 t.Krawedzie(w, k, w == 2 && k < 2 ? kBrak : kLinia);
     }},
    {"WierszeDodaneIUsuniete", 2, {40, 120, 120, 60},
     [](const Tabela& t) {
         Naglowek(t);
         for (int i = 0; i < 4; ++i)
             t.DodajWiersz();
         for (int w = 1; w < t.Wierszy(); ++w)
             TFormCreateWydruk::DodajTekst(t.M(w, 0), QString::number(w), 10, 3);
         t.UsunOd(4);
         TFormCreateWydruk::DodajTekst(t.M(3, 2), QStringLiteral("ostatni"), 10, 6);
         // A table of cells gives an added row its look only when the look is set again, as the reports do.
         for (int w = 0; w < t.Wierszy(); ++w)
             for (int k = 0; k < 4; ++k)
                 t.Krawedzie(w, k, kLinia);
     }},
    {"ScalonaKomorka", 3, {40, 120, 120, 60},
     [](const Tabela& t) {
         Naglowek(t);
         t.Scal(1, 1, 3);
         TFormCreateWydruk::DodajLinie(t.M(1, 1), QStringLiteral("1) 20 pkt. w dniu: 05-03-2024 - Zakup\n2) -5 pkt."), 10, 6, 6);
         TFormCreateWydruk::DodajTekst(t.M(2, 3), QStringLiteral("15"), 10, 3);
     }},
    // Numbers wider than their column, in a table as wide as the text, break anywhere; two of one length,
    // measured once, and one of another.
    {"LiczbySzerszeNizKolumna", 4, {22, 578},
     [](const Tabela& t) {
         const char* const liczby[] = {"7", "123456", "654321", "12345678901"};
         for (int w = 0; w < 4; ++w) {
             TFormCreateWydruk::DodajTekst(t.M(w, 0), QString::fromLatin1(liczby[w]), 10, 3);
             TFormCreateWydruk::DodajTekst(t.M(w, 1), QStringLiteral("Kowalski"), 10, 6);
         }
     }},
    // Words wider than their columns widen them, the table keeping within the text: a date, a PESEL and a
    // bold header stay whole; a double surname may still part at its hyphen.
    {"KolumnyPoszerzoneDlaSlow", 2, {30, 40, 50, 60},
     [](const Tabela& t) {
         TFormCreateWydruk::DodajTekst(t.M(0, 0), QStringLiteral("Liczba wizyt"), 4, 1);
         TFormCreateWydruk::DodajTekst(t.M(0, 1), QStringLiteral("Data"), 4, 1);
         TFormCreateWydruk::DodajTekst(t.M(1, 0), QStringLiteral("12"), 10, 1);
         TFormCreateWydruk::DodajTekst(t.M(1, 1), QStringLiteral("05-03-2024"), 10, 3);
         TFormCreateWydruk::DodajTekst(t.M(1, 2), QStringLiteral("84010112345"), 10, 3);
         TFormCreateWydruk::DodajTekst(t.M(1, 3), QStringLiteral("Żółkiewska-Wiśniewska Zofia"), 10, 0);
     }},
    // Cells built by the same calls share their layout, though their runs differ in length: each keeps its own.
    {"TeSameWywolaniaRozneDlugosci", 3, {40, 260},
     [](const Tabela& t) {
         for (int w = 0; w < 3; ++w) {
             TFormCreateWydruk::DodajTekst(t.M(w, 0), QString::number(w + 1), 10, 3);
             TFormCreateWydruk::DodajTekst(t.M(w, 1), QString(w + 1, QLatin1Char('W')) + QLatin1Char(':'), 11, 6);
             TFormCreateWydruk::DodajTekst(t.M(w, 1), QStringLiteral(" wartość ") + QString(3 - w, QLatin1Char('m')), 10, -1);
             TFormCreateWydruk::DodajTekst(t.M(w, 1), QStringLiteral("!"), 11, -1);
             TFormCreateWydruk::DodajLinie(t.M(w, 1), QStringLiteral("druga linia\ntrzecia"), 10, 6, 6);
         }
     }},
    // Empty paragraphs before, between and after text, and a run on a cell's first paragraph.
    {"PusteAkapity", 2, {90, 120},
     [](const Tabela& t) {
         TFormCreateWydruk::DodajTekst(t.M(0, 0), QString(), 10, 6);
         TFormCreateWydruk::DodajTekst(t.M(0, 0), QStringLiteral("po dwóch pustych"), 10, 3);
         TFormCreateWydruk::DodajTekst(t.M(0, 1), QStringLiteral("od razu"), 11, -1);
         TFormCreateWydruk::DodajTekst(t.M(0, 1), QString(), 10, 6);
         TFormCreateWydruk::DodajTekst(t.M(0, 1), QStringLiteral("po pustym"), 10, 3);
         TFormCreateWydruk::DodajTekst(t.M(0, 1), QStringLiteral(" i dalej"), 11, -1);
         TFormCreateWydruk::DodajTekst(t.M(1, 0), QString(), 10, 6);
         TFormCreateWydruk::DodajTekst(t.M(1, 0), QString(), 4, 3);
         TFormCreateWydruk::DodajTekst(t.M(1, 1), QStringLiteral("a"), 10, 6);
         TFormCreateWydruk::DodajTekst(t.M(1, 1), QString(), 4, 3);
     }},
    {"TabelaDoPrawej", 2, {60, 80},
     [](const Tabela& t) {
         TFormCreateWydruk::DodajTekst(t.M(0, 0), QStringLiteral("Razem:"), 10, 3);
         TFormCreateWydruk::DodajTekst(t.M(0, 1), QStringLiteral("51,20"), 10, 3);
         t.DoPrawej();
     }},
};

class TabelaRaportuTest : public ::testing::TestWithParam<Przypadek> {
protected:
    static void SetUpTestSuite() { mir::druk::ZarejestrujCzcionki(); }
};

TEST_P(TabelaRaportuTest, DrukujeSieJakTabelaZKomorek)
{
    TFormCreateWydruk qt, raport;
    // The table of cells is made at the widths the report table printed with, widened for its words.
    Zbuduj(qt, false, GetParam(), Zbuduj(raport, true, GetParam()));
    EXPECT_EQ(GoraOstatniego(raport.RichViewEdit1), GoraOstatniego(qt.RichViewEdit1));
    const QImage a = Obraz(qt.RichViewEdit1), b = Obraz(raport.RichViewEdit1);
    ASSERT_EQ(a.size(), b.size());
    int rozne = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            rozne += a.pixel(x, y) != b.pixel(x, y);
    if (rozne) {
        a.save(QStringLiteral("%1/tabela_qt_%2.png").arg(MIR_BUILD_DIR, GetParam().nazwa));
        b.save(QStringLiteral("%1/tabela_raportu_%2.png").arg(MIR_BUILD_DIR, GetParam().nazwa));
    }
    EXPECT_EQ(rozne, 0) << "pictures in the build folder";
    EXPECT_EQ(mir::druk::DokumentJakoRtf(raport.RichViewEdit1, nullptr, 600),
              mir::druk::DokumentJakoRtf(qt.RichViewEdit1, nullptr, 600));
}

INSTANTIATE_TEST_SUITE_P(Przypadki, TabelaRaportuTest, ::testing::ValuesIn(kPrzypadki),
                         [](const auto& i) { return std::string(i.param.nazwa); });

// A header too tall to stand above every page is printed once as the top of the body: the paginator copies
// the body into one document with it, and the copy's report rows draw the original table's cells.
TEST(TabelaRaportu, KopiaZWysokimNaglowkiemRysujeWiersze)
{
    mir::druk::ZarejestrujCzcionki();
    TFormCreateWydruk forma;
    const Miejsce cialo(&forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Zestawienie"), 1, 0);
    const Tabela t = NowaTabela(forma, true, 3, {30, 90, 200, 80});
    kPrzypadki[0].wypelnij(t);
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
    for (int i = 0; i < 80; ++i)
        TFormCreateWydruk::DodajTekst(Miejsce(&forma.RichViewEditHeader), QStringLiteral("Nagłówek %1").arg(i), 0, 0);
    forma.Paginuj();
    ASSERT_TRUE(forma.UkladWydruku.NaglowekWTresci);
    QTextDocument& kopia = *forma.UkladWydruku.Tresc;
    ASSERT_NE(&kopia, &forma.RichViewEdit1);
    // The copy's rows are the original's, as high.
    std::vector<double> wysokosci;
    for (QTextDocument* d : {&forma.RichViewEdit1, &kopia}) {
        int wierszy = 0;
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
            int wiersz = -1, ile = 0;
            if (mir::druk::TabelaBloku(b, &wiersz, &ile) != t.raport)
                continue;
            EXPECT_EQ(wiersz, wierszy);
            wierszy += ile;
            const double h = d->documentLayout()->blockBoundingRect(b).height();
            if (d == &kopia)
                EXPECT_EQ(h, wysokosci.at(0));
            else
                wysokosci.push_back(h);
        }
        EXPECT_EQ(wierszy, 3);
    }
    EXPECT_EQ(wysokosci.at(0), t.raport->WysokoscWiersza(0) + t.raport->WysokoscWiersza(1) + t.raport->WysokoscWiersza(2));
    EXPECT_GT(t.raport->WysokoscWiersza(1), 40);
}

// Cells of equal text hold it once; text added later to one of them changes that cell alone.
TEST(TabelaRaportu, RownyTekstPodSpodemZmienianyOsobno)
{
    mir::druk::ZarejestrujCzcionki();
    TFormCreateWydruk forma;
    const Tabela t = NowaTabela(forma, true, 3, {120});
    for (int w = 0; w < 3; ++w)
        TFormCreateWydruk::DodajLinie(t.M(w, 0), QStringLiteral("Kowalski Jan\nDługa 5"), 10, 6, 6);
    TFormCreateWydruk::DodajTekst(t.M(1, 0), QStringLiteral(" m. 2"), 10, -1);
    TFormCreateWydruk::DodajTekst(t.M(0, 0), QStringLiteral("tel. 600"), 10, 6);
    const auto tekst = [&](int w) {
        QStringList akapity;
        for (const auto& a : t.raport->KomorkaW(w, 0).akapity)
            akapity << a.tekst;
        return akapity.join(QLatin1Char('|'));
    };
    EXPECT_EQ(tekst(0), QStringLiteral("|Kowalski Jan|Długa 5|tel. 600"));
    EXPECT_EQ(tekst(1), QStringLiteral("|Kowalski Jan|Długa 5 m. 2"));
    EXPECT_EQ(tekst(2), QStringLiteral("|Kowalski Jan|Długa 5"));
}

// A cell given the text of another row's cell has its paragraphs and styles; text added later to either
// changes that cell alone, and the cell's own sides stay.
TEST(TabelaRaportu, PowtorzonyTekstJakDodanyIZmienianyOsobno)
{
    mir::druk::ZarejestrujCzcionki();
    TFormCreateWydruk forma;
    const Tabela t = NowaTabela(forma, true, 4, {160});
    const auto wypelnij = [&](int w) {
        TFormCreateWydruk::DodajLinie(t.M(w, 0), QStringLiteral("Kowalski Jan\nDługa 5"), 10, 6, 6);
        TFormCreateWydruk::DodajTekst(t.M(w, 0), QStringLiteral(" pilne"), 4, -1);
    };
    wypelnij(0);
    wypelnij(3);
    t.raport->UstawKrawedzie(2, 0, kBrak, 5);
    t.raport->PowtorzTekst(2, 0, 0);
    t.raport->PowtorzTekst(1, 0, 2);
    const auto opis = [&](int w) {
        const TabelaRaportu::Komorka k = t.raport->KomorkaW(w, 0);
        QStringList akapity;
        for (const auto& a : k.akapity) {
            QString biegi;
            for (const auto& [dlugosc, styl] : a.style)
                biegi += QStringLiteral("%1:%2 ").arg(dlugosc).arg(styl);
            akapity << QStringLiteral("%1/%2 %3 [%4]").arg(a.p).arg(a.t).arg(a.tekst, biegi.trimmed());
        }
        return akapity.join(QLatin1Char('|')) + QStringLiteral(" krawedz %1 margines %2").arg(k.krawedz).arg(k.margines);
    };
    const QString zbudowana = opis(3);
    EXPECT_EQ(opis(0), zbudowana);
    EXPECT_EQ(opis(1), zbudowana);
    EXPECT_EQ(opis(2), QString(zbudowana).replace(QStringLiteral("krawedz 1 margines 2"), QStringLiteral("krawedz 0 margines 5")));

    TFormCreateWydruk::DodajTekst(t.M(2, 0), QStringLiteral("tel. 600"), 10, 6);
    TFormCreateWydruk::DodajTekst(t.M(0, 0), QStringLiteral("!"), 10, -1);
    EXPECT_TRUE(opis(2).contains(QStringLiteral("tel. 600"))) << opis(2).toStdString();
    EXPECT_FALSE(opis(0).contains(QStringLiteral("tel. 600")));
    EXPECT_TRUE(opis(0).contains(QStringLiteral("pilne!"))) << opis(0).toStdString();
    EXPECT_EQ(opis(1), zbudowana);
}

// Rows dropped and added again past the first rows' storage are empty, as new rows are.
TEST(TabelaRaportu, WierszeDodanePoUsunieciuSaPuste)
{
    mir::druk::ZarejestrujCzcionki();
    TFormCreateWydruk forma;
    const int n = 2 * TabelaRaportu::kWierszyWBloku + 5;
    const Tabela t = NowaTabela(forma, true, 1, {60, 60});
    for (int w = 1; w < n; ++w) {
        t.raport->DodajWiersz();
        TFormCreateWydruk::DodajTekst(t.M(w, 0), QString::number(w), 10, 3);
        TFormCreateWydruk::DodajTekst(t.M(w, 1), QStringLiteral("x"), 10, 3);
        t.raport->UstawKrawedzie(w, 1, kBrak, 7);
    }
    for (const int od : {n - 2, TabelaRaportu::kWierszyWBloku + 3, TabelaRaportu::kWierszyWBloku}) {
        SCOPED_TRACE(od);
        t.raport->UsunWiersze(od);
        ASSERT_EQ(t.raport->rows(), od);
        EXPECT_EQ(t.raport->KomorkaW(od - 1, 0).akapity.back().tekst, QString::number(od - 1));
        for (int i = 0; i < 3; ++i)
            t.raport->DodajWiersz();
        for (int w = od; w < od + 3; ++w)
            for (int k = 0; k < 2; ++k) {
                const TabelaRaportu::Komorka c = t.raport->KomorkaW(w, k);
                ASSERT_EQ(c.akapity.size(), 1) << w << " " << k;
                EXPECT_TRUE(c.akapity.front().tekst.isEmpty()) << w << " " << k;
                EXPECT_EQ(c.krawedz, 1) << w << " " << k;
                EXPECT_EQ(c.margines, 2) << w << " " << k;
            }
        t.raport->UsunWiersze(od);
    }
}

// The cells' texts are kept one after another in blocks that grow: texts on either side of each block's end,
// a text longer than the largest block, and text added to a cell after later cells were filled (its text
// then stands elsewhere) all read back as they were given, every cell its own.
TEST(TabelaRaportu, TekstyKomorekCzytaneJakDane)
{
    mir::druk::ZarejestrujCzcionki();
    TFormCreateWydruk forma;
    const Tabela t = NowaTabela(forma, true, 1, {200});
    QStringList dane{QString()};
    const auto dodaj = [&](const QString& tekst) {
        t.raport->DodajWiersz();
        const int w = t.raport->rows() - 1;
        TFormCreateWydruk::DodajTekst(t.M(w, 0), tekst, 10, 3);
        dane << tekst;
    };
    // Some four million characters: the blocks grow to the largest and fill more than one.
    for (int i = 1; i < 3000; ++i)
        dodaj(QString(1 + (i * 37) % 2900, QChar(u'a' + i % 26)) + QString::number(i) + QStringLiteral("ąę"));
    dodaj(QString(2100000, u'ż'));  // longer than the largest block
    for (int i = 0; i < 40; ++i)
        dodaj(QStringLiteral("po długim %1").arg(i));
    TFormCreateWydruk::DodajTekst(t.M(5, 0), QStringLiteral(" dopisane"), 10, -1);
    dane[5] += QStringLiteral(" dopisane");
    TFormCreateWydruk::DodajTekst(t.M(6, 0), QStringLiteral("drugi akapit"), 10, 3);
    for (int w = 1; w < t.raport->rows(); ++w) {
        QStringList akapity;
        for (const auto& a : t.raport->KomorkaW(w, 0).akapity)
            akapity << a.tekst;
        const QString oczekiwany = w == 6 ? dane[w] + QStringLiteral("|drugi akapit") : dane[w];
        ASSERT_EQ(akapity.join(u'|'), u'|' + oczekiwany) << "row " << w;
    }
}

// A text longer than the store's largest block, written in two cells (the second finds it stored), and then
// 300,000 texts more: every cell reads back its own text. A block made for the second copy and left as the last
// took the later texts at starts past what their place can hold, which landed in other blocks or past them.
TEST(TabelaRaportu, TekstDluzszyNizBlokDwaRazyIWieleTekstowPoNim)
{
    mir::druk::ZarejestrujCzcionki();
    TFormCreateWydruk forma;
    constexpr int kKolumn = 3, kTekstow = 300000;
    const Tabela t = NowaTabela(forma, true, 1, {150, 150, 150});
    std::vector<QString> dane;  // row by row, column by column from row 1
    const auto dodaj = [&](const QString& tekst) {
        const int n = int(dane.size());
        if (n % kKolumn == 0)
            t.raport->DodajWiersz();
        TFormCreateWydruk::DodajTekst(t.M(1 + n / kKolumn, n % kKolumn), tekst, 10, 3);
        dane.push_back(tekst);
    };
    const QString dlugi = QString(2200000, u'ż') + QStringLiteral("koniec");
    dodaj(dlugi);
    dodaj(QStringLiteral("między"));
    dodaj(dlugi);
    for (int i = 0; i < kTekstow; ++i)
        dodaj(QStringLiteral("Kowalska Anna %1, 90-001 Łódź").arg(i));
    ASSERT_EQ(t.raport->rows(), 1 + (int(dane.size()) + kKolumn - 1) / kKolumn);
    for (size_t n = 0; n < dane.size(); ++n) {
        const auto akapity = t.raport->KomorkaW(1 + int(n) / kKolumn, int(n) % kKolumn).akapity;
        ASSERT_EQ(akapity.size(), 2) << "text " << n;
        ASSERT_TRUE(akapity[1].tekst == dane[n]) << "text " << n << ": " << akapity[1].tekst.left(60).toStdString();
    }
}

// A look set on whole rows reaches every cell whose look differs, however the cells came to differ: set one
// by one, set back, or dropped with their rows.
TEST(TabelaRaportu, KrawedzieCalychWierszy)
{
    mir::druk::ZarejestrujCzcionki();
    TFormCreateWydruk forma;
    const int n = 2 * TabelaRaportu::kWierszyWBloku + 5;
    const Tabela t = NowaTabela(forma, true, n, {60, 60});
    TabelaRaportu& r = *t.raport;
    const auto krawedzie = [&r] {
        QString w;
        for (int i = 0; i < r.rows(); ++i)
            for (int k = 0; k < r.columns(); ++k)
                w += r.KomorkaW(i, k).krawedz == 0 ? QLatin1Char('0') : QLatin1Char('1');
        return w;
    };
    const QString wszystkie = QString(2 * n, QLatin1Char('1'));
    struct Krok {
        const char* opis;
        std::function<void()> zmiana;
        int bezKrawedzi;  // the cell left without sides after the rows' look is set on rows 0 to n - 2, or -1
    };
    const Krok kroki[] = {
        {"nic nie zmienione", [] {}, -1},
        {"jedna komórka", [&r] { r.UstawKrawedzie(3, 1, kBrak, 2); }, -1},
        {"ustawiona i przywrócona", [&r] {
             r.UstawKrawedzie(3, 1, kBrak, 2);
             r.UstawKrawedzie(3, 1, kLinia, 2);
             r.UstawKrawedzie(40, 0, kBrak, 2);
         }, -1},
        {"ostatni wiersz poza zakresem", [&r] { r.UstawKrawedzie(n - 1, 0, kBrak, 2); }, 2 * (n - 1)},
        {"usunięta z wierszami", [&r] {
             r.UstawKrawedzie(n - 1, 1, kBrak, 2);
             r.UsunWiersze(n - 3);
             for (int i = 0; i < 3; ++i)
                 r.DodajWiersz();
         }, -1},
    };
    for (const Krok& k : kroki) {
        SCOPED_TRACE(k.opis);
        k.zmiana();
        r.UstawKrawedzieWierszy(0, n - 1, kLinia, 2);
        QString oczekiwane = wszystkie;
        if (k.bezKrawedzi >= 0)
            oczekiwane[k.bezKrawedzi] = QLatin1Char('0');
        EXPECT_EQ(krawedzie(), oczekiwane);
        r.UstawKrawedzieWierszy(0, n, kLinia, 2);
        EXPECT_EQ(krawedzie(), wszystkie);
    }
    // A padding of its own is a look of its own too.
    r.UstawKrawedzieWierszy(0, n, kLinia, 5);
    EXPECT_EQ(r.KomorkaW(n / 2, 1).margines, 5);
}

// A long list over several pages, after a page break: the pages start where those of the table of cells do,
// and no row is cut.
// A column is widened for its widest word as far as the text width leaves room; short of room, the column
// that lacks least is widened first. A word its column holds prints on one line.
TEST(TabelaRaportu, KolumnaPoszerzonaDoNajszerszegoSlowa)
{
    mir::druk::ZarejestrujCzcionki();
    struct Wynik {
        std::vector<double> kolumny;
        double szerokosc;
        bool liczbaWLinii, dataWLinii;
    };
    const auto zbuduj = [](const std::vector<double>& szerokosci, double tekst) {
        TFormCreateWydruk forma;
        // The date and the number in rows of their own, between two rows of one line.
        const Tabela t = NowaTabela(forma, true, 4, szerokosci);
        for (int w : {0, 3}) {
            TFormCreateWydruk::DodajTekst(t.M(w, 0), QStringLiteral("x"), 10, 3);
            TFormCreateWydruk::DodajTekst(t.M(w, 1), QStringLiteral("1"), 10, 3);
        }
        TFormCreateWydruk::DodajTekst(t.M(1, 1), QStringLiteral("1234567"), 10, 3);
        TFormCreateWydruk::DodajTekst(t.M(2, 0), QStringLiteral("05-03-2024"), 10, 3);
        TFormCreateWydruk::DodajTekst(t.M(0, 2), QStringLiteral("Kowalski"), 10, 0);
        TFormCreateWydruk::DodajTekst(t.M(1, 2), QStringLiteral("Nowak"), 10, 0);
        const mir::druk::TabelaRaportu& r = *t.raport;
        // Before the text width is known, the columns take what they lack.
        const QFontMetricsF miara(mir::druk::StylTekstu(10).font().resolve(forma.RichViewEdit1.defaultFont()),
                                  forma.RichViewEdit1.documentLayout()->paintDevice());
        EXPECT_GE(r.SzerokoscKolumny(0) - 1 - 2 * 2, miara.horizontalAdvance(QStringLiteral("05-03-2024")));
        TFormCreateWydruk::Formatuj(forma.RichViewEdit1, tekst);
        // The first row also holds the table's top line.
        const double linia = r.WysokoscWiersza(0) - 1;
        Wynik w{{}, r.Szerokosc(), r.WysokoscWiersza(1) == linia, r.WysokoscWiersza(2) == linia};
        for (int k = 0; k < 3; ++k)
            w.kolumny.push_back(r.SzerokoscKolumny(k));
        return w;
    };
    const std::vector<double> zadane{40, 30, 100};
    const Wynik dosc = zbuduj(zadane, 600);
    EXPECT_GT(dosc.kolumny[1], 30);
    EXPECT_GT(dosc.kolumny[0] - 40, dosc.kolumny[1] - 30) << "the date lacks more than the number";
    EXPECT_EQ(dosc.kolumny[2], 100) << "a column whose words fit keeps its width";
    EXPECT_TRUE(dosc.liczbaWLinii);
    EXPECT_TRUE(dosc.dataWLinii);

    // Room for the number and five pixels more: the date is widened by those five and still breaks.
    const double tekst = 170 + 2 + (dosc.kolumny[1] - 30) + 5;
    const Wynik malo = zbuduj(zadane, tekst);
    EXPECT_EQ(malo.kolumny, (std::vector<double>{45, dosc.kolumny[1], 100}));
    EXPECT_EQ(malo.szerokosc, std::floor(tekst));
    EXPECT_TRUE(malo.liczbaWLinii);
    EXPECT_FALSE(malo.dataWLinii);

    // A table as wide as the text is printed as made.
    const Wynik brak = zbuduj(zadane, 172);
    EXPECT_EQ(brak.kolumny, zadane);
    EXPECT_FALSE(brak.liczbaWLinii);
    EXPECT_FALSE(brak.dataWLinii);
}

TEST(TabelaRaportu, StronyJakTabeliZKomorek)
{
    mir::druk::ZarejestrujCzcionki();
    auto zbuduj = [](TFormCreateWydruk& forma, bool raport) {
        const Miejsce cialo(&forma.RichViewEdit1);
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Pierwsza strona"), 1, 0);
        TFormCreateWydruk::ZlamStronePrzedNastepnym(forma.RichViewEdit1);
        const Tabela t = NowaTabela(forma, raport, 240, {30, 300, 100});
        for (int w = 0; w < 240; ++w) {
            TFormCreateWydruk::DodajTekst(t.M(w, 0), QString::number(w), 10, 3);
            TFormCreateWydruk::DodajLinie(t.M(w, 1), QStringLiteral("Wiersz %1").arg(w) + (w % 7 ? QString() : QStringLiteral("\nPESEL")), 10, 6, 6);
        }
        TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
        forma.Paginuj();
    };
    TFormCreateWydruk qt, raport;
    zbuduj(qt, false);
    zbuduj(raport, true);
    EXPECT_GT(raport.LiczbaStron, 3);
    // A page starts at the same row, just below the line that closes the page before. The page the table
    // starts on shows its top line, which the table of cells leaves on the page before the break.
    const std::vector<double>& a = raport.UkladWydruku.Poczatki;
    const std::vector<double>& b = qt.UkladWydruku.Poczatki;
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a[1], 13);
    EXPECT_EQ(b[1], 16.5);
    for (size_t i = 2; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], 0.5) << "page " << i + 1;
    const QStringList zrzut = wspolne::ZrzutDokumentu(raport.RichViewEdit1);
    ASSERT_GE(zrzut.size(), 4);
    EXPECT_EQ(zrzut.at(1), wspolne::kNowaStrona);
    EXPECT_EQ(zrzut.at(2), QStringLiteral("tabela 240×3 szer 30 300 100"));
    EXPECT_EQ(zrzut.at(3 + 3 * 7 + 1), QStringLiteral("[7,1] GDLP ¶0 0\"\" | ¶6 10\"Wiersz 7\" | ¶6 10\"PESEL\""));

    // In the PDF each row is written on its page only, the pages in order: a block of rows crossing a
    // page's edge draws just the rows of that page.
    QTemporaryDir katalog;
    const QString pdf = katalog.filePath(QStringLiteral("lista.pdf"));
    ASSERT_FALSE(ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(raport), pdf, false).isEmpty());
    const QStringList strony = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}))
                                   .split(QLatin1Char('\f'));
    int poprzednia = 0;
    for (int w = 0; w < 240; ++w) {
        const QRegularExpression wzor(QStringLiteral("\\bWiersz %1\\b").arg(w));
        int strona = 0, ile = 0;
        for (int s = 0; s < strony.size(); ++s)
            if (strony[s].contains(wzor)) {
                strona = s + 1;
                ++ile;
            }
        EXPECT_EQ(ile, 1) << "row " << w;
        EXPECT_GE(strona, poprzednia) << "row " << w;
        poprzednia = strona;
    }
    EXPECT_EQ(poprzednia, raport.LiczbaStron);
}

}  // namespace
