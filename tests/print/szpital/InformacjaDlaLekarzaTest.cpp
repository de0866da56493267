// The information for the referring doctor in both layouts: the boxes of the paper form (what they hold,
// how many the ICD-10 row gets, which sides are drawn), the guidelines, the page against a stored picture,
// and the two landscape copies of the 2008 template as poppler reads them.
#include "FormaWKrakowie.h"

#include "data/util/Teksty.h"
#include "print/StylWydruku.h"

#include <QtGui/QTextBlock>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

QString BezZnacznikow(QString t) { return t.remove(QChar(0x200B)).replace(QChar(0x00A0), QLatin1Char(' ')); }

uslugi::MigawkaFormularza Informacja()
{
    uslugi::MigawkaFormularza m;
    m.Teksty = {{"AdvEditPacjentPacjentNazwa", "Kowalska"},
                {"AdvEditPacjentPacjentImie", "Żaneta"},
                {"AdvEditPacjentPESEL", "80010112345"},
                {"MemoRozpoznanieKod", "i10,e11"},
                {"MemoOpis", "Echo serca, EKG spoczynkowe"},
                {"Specjalnosc", "kardiologia"},
                {"diagnostyka", "Kontrola ciśnienia"},
                {"farmakoterapia", "Bez zmian"},
                {"inne", ""}};
    m.Indeksy = {{"wytyczne", 0}};
    return m;
}

class InformacjaDlaLekarza : public pomoc::FormaWKrakowie {
protected:
    QTextTable* Tabela(int i)
    {
        const auto t = pomoc::Tabele(forma->RichViewEdit1);
        EXPECT_GT(int(t.size()), i);
        return int(t.size()) > i ? t[i] : nullptr;
    }
    /// The body's paragraph that begins with `poczatek`.
    QTextBlock Akapit(const QString& poczatek)
    {
        for (QTextBlock b = forma->RichViewEdit1.begin(); b.isValid(); b = b.next())
            if (b.text().startsWith(poczatek))
                return b;
        ADD_FAILURE() << "no paragraph " << poczatek.toStdString();
        return {};
    }
};

QString Komorka(QTextTable* t, int w, int k)
{
    QStringList l;
    for (const pomoc::Akapit& a : pomoc::AkapityKomorki(t, w, k))
        l << a.tekst;
    return l.join(QLatin1Char('\n'));
}

// The characters of cells [od, od + ile) of row 0, "_" for an empty cell.
QString Kratki(QTextTable* t, int od, int ile)
{
    QString s;
    for (int k = od; k < od + ile; ++k) {
        const QString c = Komorka(t, 0, k);
        s += c.isEmpty() ? QStringLiteral("_") : c;
    }
    return s;
}

QTextTableCellFormat Format(QTextTable* t, int w, int k) { return t->cellAt(w, k).format().toTableCellFormat(); }

bool Kratka(QTextTable* t, int w, int k)
{
    const QTextTableCellFormat f = Format(t, w, k);
    return f.leftBorder() == 1 && f.rightBorder() == 1 && f.bottomBorder() == 1 && f.topBorder() == 0;
}

// Upper-cased, one character a box, cut at the boxes' count; a short value leaves the rest of its boxes
// empty. The PDF shows the same characters on the surname line and on the first-name-and-PESEL line.
TEST_F(InformacjaDlaLekarza, NamesAndPeselCutToTheirBoxes)
{
    const struct {
        const char* nazwa;
        QString nazwisko, imie, pesel;
        QString kratkiNazwiska, kratkiImienia, kratkiPesel;
    } przypadki[] = {
        {"short", "nowak", "ewa", "8001", "NOWAK" + QString(30, '_'), "EWA" + QString(19, '_'), "8001" + QString(7, '_')},
        {"exact", QString(35, 'q'), QString(22, 'w'), "12345678901", QString(35, 'Q'), QString(22, 'W'), "12345678901"},
        {"long", QString(35, 'q') + "xyz", QString(22, 'w') + "xx", "123456789012", QString(35, 'Q'), QString(22, 'W'),
         "12345678901"},
        {"polish", "żółć", "łucja", "", "ŻÓŁĆ" + QString(31, '_'), "ŁUCJA" + QString(17, '_'), QString(11, '_')},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        uslugi::MigawkaFormularza m;
        m.Teksty = {{"AdvEditPacjentPacjentNazwa", p.nazwisko}, {"AdvEditPacjentPacjentImie", p.imie},
                    {"AdvEditPacjentPESEL", p.pesel}};
        forma->PrzygotujInformacjeDlaLekarza(m);
        QTextTable* nazwisko = Tabela(1);
        QTextTable* imie = Tabela(2);
        ASSERT_TRUE(nazwisko && imie);
        ASSERT_EQ(nazwisko->columns(), 35);
        ASSERT_EQ(imie->columns(), 35);
        EXPECT_EQ(Kratki(nazwisko, 0, 35), p.kratkiNazwiska);
        EXPECT_EQ(Kratki(imie, 0, 22), p.kratkiImienia);
        EXPECT_EQ(Kratki(imie, 22, 2), QStringLiteral("__"));
        EXPECT_EQ(Kratki(imie, 24, 11), p.kratkiPesel);

        // The boxes' line reads as the characters (poppler may or may not set wide letters apart).
        const auto znaki = [](const QString& kratki) { return QString(kratki).remove(QLatin1Char('_')); };
        QStringList linie;
        for (const QString& l : pomoc::StronyTekstu(Pdf(QStringLiteral("kratki.pdf"))).value(0).split(QLatin1Char('\n')))
            linie << QString(l).remove(QRegularExpression(QStringLiteral("\\s")));
        if (!p.kratkiNazwiska.startsWith(QLatin1Char('_'))) {
            EXPECT_TRUE(linie.contains(znaki(p.kratkiNazwiska))) << linie.join('\n').toStdString();
        }
        EXPECT_TRUE(linie.contains(znaki(p.kratkiImienia) + znaki(p.kratkiPesel))) << linie.join('\n').toStdString();
    }
}

// The sides drawn: a box has no top; the cell after the first name shows its left side only and the next
// one nothing, so the PESEL stands apart.
TEST_F(InformacjaDlaLekarza, BoxesOpenAtTheTopWithAGapBeforeThePesel)
{
    forma->PrzygotujInformacjeDlaLekarza(Informacja());
    QTextTable* imie = Tabela(2);
    ASSERT_TRUE(imie);
    for (int k : {0, 21, 24, 34})
        EXPECT_TRUE(Kratka(imie, 0, k)) << k;
    const QTextTableCellFormat przerwa = Format(imie, 0, 22), odstep = Format(imie, 0, 23);
    EXPECT_EQ(przerwa.leftBorder(), 1);
    EXPECT_EQ(przerwa.rightBorder() + przerwa.bottomBorder() + przerwa.topBorder(), 0);
    EXPECT_EQ(odstep.leftBorder() + odstep.rightBorder() + odstep.bottomBorder() + odstep.topBorder(), 0);
    for (int k = 0; k < 35; ++k)
        EXPECT_EQ(imie->format().columnWidthConstraints().value(k).rawValue(), 17) << k;
    // The stamp's box is drawn all round.
    const QTextTableCellFormat pieczec = Format(Tabela(0), 1, 0);
    EXPECT_EQ(pieczec.leftBorder() + pieczec.rightBorder() + pieczec.bottomBorder() + pieczec.topBorder(), 4);
}

// Up to five characters fill the five boxes that are always drawn; every further character draws one more
// box, up to 25; the codes print upper-cased, commas included.
TEST_F(InformacjaDlaLekarza, IcdBoxesGrowWithTheCodes)
{
    const struct {
        QString kody;
        int kratek;
        QString kratki;
    } przypadki[] = {
        {"", 5, "_____"},
        {"j20", 5, "J20__"},
        {"j20.0", 5, "J20.0"},
        {"j20.0,", 6, "J20.0,"},
        {"j20.0,i10", 9, "J20.0,I10"},
        {"j20.0,i10,e11.9,r50,k21.0", 25, "J20.0,I10,E11.9,R50,K21.0"},
        {"j20.0,i10,e11.9,r50,k21.0,z00", 25, "J20.0,I10,E11.9,R50,K21.0"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kody.toStdString());
        uslugi::MigawkaFormularza m;
        m.Teksty[QStringLiteral("MemoRozpoznanieKod")] = p.kody;
        forma->PrzygotujInformacjeDlaLekarza(m);
        QTextTable* t = Tabela(3);
        ASSERT_TRUE(t);
        ASSERT_EQ(t->columns(), 26);
        int kratek = 0;
        for (int k = 1; k <= 25; ++k) {
            kratek += Kratka(t, 0, k);
            EXPECT_EQ(Kratka(t, 0, k), k <= p.kratek) << k;
            EXPECT_EQ(Format(t, 1, k).bottomBorder(), 0) << k;
        }
        EXPECT_EQ(kratek, p.kratek);
        EXPECT_EQ(Kratki(t, 1, p.kratek), p.kratki);
        EXPECT_EQ(Komorka(t, 0, 0), QStringLiteral("Ostateczne rozpoznanie:"));
        EXPECT_EQ(Komorka(t, 1, 0), QStringLiteral("(wg ICD-10)"));
    }
}

// The chosen guideline alone is emphasised; the specialty prints under the chosen one of the first two, and
// every other specialty line is 60 dotted blanks.
TEST_F(InformacjaDlaLekarza, GuidelinesEmphasiseTheChosenOne)
{
    const QString linie[] = {QStringLiteral("1. wymaga"), QStringLiteral("2. nie wymaga"), QStringLiteral("3. wydano")};
    const QString puste = QStringLiteral("   ") + QString(60, QLatin1Char(' ')) + QStringLiteral(" (specjalność)");
    const QString kardiologia = QStringLiteral("   kardiologia") + QString(38, QLatin1Char(' ')) + QStringLiteral(" (specjalność)");
    const struct {
        int wybor;
        QString pod1, pod2;
    } przypadki[] = {{0, kardiologia, puste}, {1, puste, kardiologia}, {2, puste, puste}, {-1, puste, puste}};
    for (bool w2008 : {false, true}) {
        for (const auto& p : przypadki) {
            SCOPED_TRACE(std::to_string(p.wybor) + (w2008 ? " 2008" : " boxed"));
            uslugi::MigawkaFormularza m = Informacja();
            m.Indeksy[QStringLiteral("wytyczne")] = p.wybor;
            if (w2008)
                forma->PrzygotujInformacjeDlaLekarza2008(m);
            else
                forma->PrzygotujInformacjeDlaLekarza(m);
            for (int i = 0; i < 3; ++i) {
                const QTextBlock b = Akapit(linie[i]);
                ASSERT_TRUE(b.isValid());
                EXPECT_EQ(b.begin().fragment().charFormat().intProperty(mir::druk::NumerStyluTekstu),
                          i == p.wybor ? 20 : (w2008 ? 10 : 0))
                    << i;
                if (i < 2) {
                    const QTextBlock pod = b.next();
                    EXPECT_EQ(BezZnacznikow(pod.text()), i == 0 ? p.pod1 : p.pod2) << i;
                    EXPECT_EQ(pod.begin().fragment().charFormat().intProperty(mir::druk::NumerStyluTekstu),
                              w2008 ? 23 : 19);
                }
            }
        }
    }
}

// The description is filled to 300 and the hints to 200, two blanks for every missing character.
TEST_F(InformacjaDlaLekarza, DescriptionAndHintsFilledForHandwriting)
{
    forma->PrzygotujInformacjeDlaLekarza(Informacja());
    EXPECT_EQ(BezZnacznikow(Akapit(QStringLiteral("Echo serca")).text()).size(), 27 + 2 * (300 - 27));
    EXPECT_EQ(BezZnacznikow(Akapit(QStringLiteral("1. w zakresie diagnostyki")).next().text()).size(), 18 + 2 * 182);
    EXPECT_EQ(BezZnacznikow(Akapit(QStringLiteral("3. inne")).next().text()), QString(400, QLatin1Char(' ')));
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Informacja dla lekarza kierującego"));
    EXPECT_TRUE(forma->RichViewEditHeader.toPlainText().trimmed().isEmpty());
}

// The boxed page as drawn, compared with its stored picture: it carries no date, so it never changes by day.
TEST_F(InformacjaDlaLekarza, BoxedPageMatchesReference)
{
    forma->PrzygotujInformacjeDlaLekarza(Informacja());
    const QImage strona = pomoc::StronaJakoObraz(Pdf(QStringLiteral("informacja.pdf")), 1, 96);
    ASSERT_FALSE(strona.isNull());
    const QString wzorzec = QStringLiteral(MIR_TESTS_DIR "/print/fixtures/informacja_dla_lekarza.png");
    if (pomoc::ZapiszWzorzecNaZyczenie(strona, wzorzec))
        GTEST_SKIP() << "reference written to " << wzorzec.toStdString();
    const double rozne = pomoc::RozneOdWzorca(strona, wzorzec, 25);
    ASSERT_GE(rozne, 0);
    EXPECT_LT(rozne, strona.width() * strona.height() * 0.002) << rozne << " pixels differ";
}

// The boxed title apart from the stamp box, as poppler draws the page: the box's lower edge (the second line
// of long dark runs of pixels in the left half, from the top) lies an empty line above the title's word box.
TEST_F(InformacjaDlaLekarza, TitleBelowTheStampBox)
{
    forma->PrzygotujInformacjeDlaLekarza(Informacja());
    const QString pdf = Pdf(QStringLiteral("tytul.pdf"));
    const QImage strona = pomoc::StronaJakoObraz(pdf, 1, 96);
    ASSERT_FALSE(strona.isNull());
    int dolPieczeci = -1;
    int krawedzi = 0;
    bool wKrawedzi = false;
    for (int y = 0; y < strona.height() / 4 && krawedzi < 3; ++y) {
        int najdluzszy = 0, biezacy = 0;
        for (int x = 0; x < strona.width() / 2; ++x) {
            biezacy = qGray(strona.pixel(x, y)) < 128 ? biezacy + 1 : 0;
            najdluzszy = std::max(najdluzszy, biezacy);
        }
        const bool krawedz = najdluzszy > 150;
        if (krawedz && !wKrawedzi)
            ++krawedzi;
        if (krawedz && krawedzi == 2)
            dolPieczeci = y;
        wKrawedzi = krawedz;
    }
    ASSERT_GT(dolPieczeci, 0) << "no stamp box found";
    const pomoc::Slowo* tytul = pomoc::Znajdz(pomoc::SlowaPdf(pdf), QStringLiteral("INFORMACJA"));
    ASSERT_NE(tytul, nullptr);
    // The empty line between them keeps its height (about 16 px): without it the title's box touches the stamp's.
    EXPECT_GT(tytul->y * 96.0 / 72.0, dolPieczeci + 12.0) << "title top " << tytul->y * 96.0 / 72.0
                                                         << " px, stamp box bottom " << dolPieczeci << " px";
}

// The page size in points as pdfinfo reads it.
QSizeF RozmiarStrony(const QString& pdf)
{
    const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {pdf}));
    static const QRegularExpression wzor(QStringLiteral(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)"));
    const QRegularExpressionMatch m = wzor.match(info);
    EXPECT_TRUE(m.hasMatch()) << info.toStdString();
    return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

void OczekujRozmiaru(const QSizeF& rozmiar, double szerokosc, double wysokosc)
{
    EXPECT_NEAR(rozmiar.width(), szerokosc, 0.01);
    EXPECT_NEAR(rozmiar.height(), wysokosc, 0.01);
}

// The words of the PDF above the program's footer line.
QList<pomoc::Slowo> SlowaTresci(const QString& pdf)
{
    const QList<pomoc::Slowo> slowa = pomoc::SlowaPdf(pdf);
    double stopka = 1e9;
    for (const pomoc::Slowo& s : slowa)
        if (s.tekst == QLatin1String("Wydruk"))
            stopka = std::min(stopka, s.y);
    QList<pomoc::Slowo> wynik;
    for (const pomoc::Slowo& s : slowa)
        if (s.y < stopka - 1)
            wynik << s;
    return wynik;
}

// A landscape A4 sheet with two copies that poppler reads word for word alike, side by side at the same
// heights; the next document is portrait with the default margins again.
TEST_F(InformacjaDlaLekarza, Template2008IsTwoLandscapeCopies)
{
    forma->ListaNaglowek = {QStringLiteral("Poradnia Kardiologiczna"), QStringLiteral("ul. Lipowa 3")};
    forma->PrzygotujInformacjeDlaLekarza2008(Informacja());
    EXPECT_TRUE(forma->Strona.Pozioma);
    EXPECT_EQ(forma->Strona.Lewy, forma->Strona.Prawy);
    const QString pdf = Pdf(QStringLiteral("2008.pdf"));
    OczekujRozmiaru(RozmiarStrony(pdf), 841.89, 595.28);
    EXPECT_EQ(pomoc::StronyTekstu(pdf).size(), 1);

    QStringList lewa, prawa;
    QList<double> wysokosciLewej, wysokosciPrawej;
    for (const pomoc::Slowo& s : SlowaTresci(pdf)) {
        (s.x < 841.89 / 2 ? lewa : prawa) << s.tekst;
        (s.x < 841.89 / 2 ? wysokosciLewej : wysokosciPrawej) << std::round(s.y * 10) / 10;
    }
    EXPECT_GT(lewa.size(), 60);
    EXPECT_EQ(lewa, prawa);
    EXPECT_EQ(wysokosciLewej, wysokosciPrawej);
    const QString tekst = lewa.join(QLatin1Char(' '));
    for (const char* c : {"Narodowy Fundusz Zdrowia -2008- wzór zał. nr 7 do zarządzenia nr 65 /2007/DSOZ",
                          "Poradnia Kardiologiczna ul. Lipowa 3", "INFORMACJA DLA LEKARZA KIERUJĄCEGO/POZ",
                          "Nazwisko: Kowalska Imię: Żaneta PESEL: 80010112345", "Ostateczne rozpoznanie (wg ICD-10): I10,E11",
                          "* potrzebne zakreślić podpis i pieczątka wykonującego świadczenie"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(c))) << c << "\n" << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Kraków, ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));

    forma->PrzygotujInformacjeDlaLekarza(Informacja());
    EXPECT_EQ(forma->Strona, mir::druk::UstawieniaStrony());
    OczekujRozmiaru(RozmiarStrony(Pdf(QStringLiteral("po.pdf"))), 595.28, 841.89);
}

// The header box follows the header position setting, the rest of the copy does not; the station's header
// wins over the lines the caller loaded.
TEST_F(InformacjaDlaLekarza, Template2008HeaderFollowsItsSetting)
{
    MirStanowisko st;
    st.IDST = 4;
    st.naglowek = QStringLiteral("Gabinet Stanowiska");
    ListaWszystkichStanowisk.Dodaj(st);
    forma->ListaNaglowek = {QStringLiteral("Poradnia Ustawien")};
    const struct {
        int stanowisko, pozycja, akapit;
        const char* naglowek;
    } przypadki[] = {{-1, 0, 9, "Poradnia"}, {-1, 1, 1, "Poradnia"}, {-1, 2, 3, "Poradnia"}, {4, 2, 3, "Gabinet"}};
    double x[3] = {};
    QStringList poprzednie;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.pozycja) + " " + p.naglowek);
        Ust.PozycjaNaglowek = p.pozycja;
        forma->UstawStanowisko(p.stanowisko);
        forma->PrzygotujInformacjeDlaLekarza2008(Informacja());
        const QTextBlock b = Akapit(QString::fromLatin1(p.naglowek));
        ASSERT_TRUE(b.isValid());
        EXPECT_EQ(b.blockFormat().intProperty(mir::druk::NumerStyluAkapitu), p.akapit);
        const QList<pomoc::Slowo> slowa = SlowaTresci(Pdf(QStringLiteral("naglowek.pdf")));
        const pomoc::Slowo* s = pomoc::Znajdz(slowa, QString::fromLatin1(p.naglowek));
        ASSERT_TRUE(s);
        if (p.stanowisko < 0)
            x[p.pozycja] = s->x;
        else
            EXPECT_FALSE(pomoc::Jest(slowa, QStringLiteral("Ustawien")));
        // Apart from the header the copy holds the same words whatever the setting.
        QStringList reszta;
        for (const pomoc::Slowo& w : slowa)
            if (w.tekst != QLatin1String("Poradnia") && w.tekst != QLatin1String("Ustawien"))
                reszta << w.tekst;
        reszta.sort();
        if (p.stanowisko < 0 && !poprzednie.isEmpty()) {
            EXPECT_EQ(reszta, poprzednie);
        }
        if (p.stanowisko < 0)
            poprzednie = reszta;
    }
    EXPECT_LT(x[0] + 50, x[1]);
    EXPECT_LT(x[1] + 50, x[2]);
}

}  // namespace
