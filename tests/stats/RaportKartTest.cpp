// The loyalty-cards list over a small database: the table read back from the built document, and the
// printout exported to PDF and read by pdftotext.
#include "BazaRaportow.h"

#include "common/PodgladDoPdf.h"
#include "common/ZrzutDokumentu.h"
#include "print/TabelaRaportu.h"
#include "data/slowniki/Slowniki.h"
#include "print/BudowniczowieZewnetrzni.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "stats/RejestracjaStatystyk.h"

#include <QtGui/QTextDocument>
#include <QtGui/QTextFrame>
#include <QtGui/QTextTable>

namespace raporty_test {
namespace {

class RaportKart : public BazaRaportow {
protected:
    void SetUp() override
    {
        BazaRaportow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        DrukujDoPdf(QStringLiteral("karty.pdf"));
        ::FormCreateWydruk().ZrodloNaglowka = [] { return QStringLiteral("Gabinet lekarski"); };
        starePoziomy = PoziomyRabatu;
        PoziomyRabatu = {QStringLiteral("5=5"), QStringLiteral("10=100")};
        mir::statystyki::ZarejestrujStatystyki();

        const int kowalska = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Kowalska")},
                                      {QStringLiteral("IMIE"), QStringLiteral("Anna")},
                                      {QStringLiteral("KODPOCZTOWY"), QStringLiteral("00-950")},
                                      {QStringLiteral("ADRES"), QStringLiteral("Warszawa")},
                                      {QStringLiteral("ULICA"), QStringLiteral("Polna")},
                                      {QStringLiteral("ULICANUMER"), QStringLiteral("5")},
                                      {QStringLiteral("TELEFON"), QStringLiteral("601 200 300")},
                                      {QStringLiteral("EMAIL"), QStringLiteral("anna@example.org")}});
        // A street without postcode or town.
        const int nowak = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")},
                                   {QStringLiteral("IMIE"), QStringLiteral("Jan")},
                                   {QStringLiteral("ULICA"), QStringLiteral("Leśna")},
                                   {QStringLiteral("ULICANUMER"), QStringLiteral("7")},
                                   {QStringLiteral("TELEFON"), QStringLiteral("22 100 100")}});
        const int adamska = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Adamska")},
                                     {QStringLiteral("IMIE"), QStringLiteral("Ewa")}});
        const int k1 = Karta(kowalska, QStringLiteral("KSK-1"));
        Transakcja(k1, kowalska, 20, 10, QStringLiteral("2024-03-01"), QStringLiteral("za wizytę"), QStringLiteral("Rejestracja"));
        Transakcja(k1, kowalska, 1010, 4, QStringLiteral("2024-03-05"), QString(), QString());
        // Kinds the program does not know: the first adds, the second takes away.
        const int k2 = Karta(nowak, QStringLiteral("KSK-2"));
        Transakcja(k2, nowak, 77, 5, QStringLiteral("2024-01-10"), QString(), QString());
        Transakcja(k2, nowak, 1077, 2, QStringLiteral("2024-01-11"), QString(), QStringLiteral("Anna"));
        // Two cards of one patient, none with transactions: card id order, not number order.
        Karta(adamska, QStringLiteral("Z-900"));
        Karta(adamska, QStringLiteral("A-100"));
    }
    void TearDown() override
    {
        mir::statystyki::WyrejestrujStatystyki();
        PoziomyRabatu = starePoziomy;
        BazaRaportow::TearDown();
    }
    int Karta(int pacjent, const QString& numer)
    {
        E(QStringLiteral("insert into karty (ID_PAC_KAR, K_NUMER) values (?, ?)"), {pacjent, numer});
        return int(db().LastInsertId());
    }
    void Transakcja(int karta, int pacjent, int typ, int punkty, const QString& data, const QString& uwagi,
                    const QString& podpis)
    {
        E(QStringLiteral("insert into karty_trans (ID_KT_KARTY, ID_KT_PAC, KT_TYP, KT_PUNKTY, KT_DATA, KT_UWAGI, "
                         "KP_PODPIS) values (?, ?, ?, ?, ?, ?, ?)"),
          {karta, pacjent, typ, punkty, data, uwagi, podpis});
    }
    /// The list's table as the document dump writes it, through the document form's own member.
    QStringList Tabela(bool adres, bool kontakt, bool transakcje)
    {
        ::FormCreateWydruk().PrzygotujRaportKartyKlienta(QStringLiteral("Zestawienie kart stałego klienta"), adres, kontakt,
                                                         transakcje);
        const auto tabele = mir::druk::TabeleRaportu(::FormCreateWydruk().RichViewEdit1);
        return tabele.empty() ? QStringList() : wspolne::ZrzutTabeli(tabele.front());
    }

    QStringList starePoziomy;
};

// The dump's lines, without the empty paragraph every cell opens with.
QString Linie(const QStringList& l) { return l.join(QLatin1Char('\n')).replace(QStringLiteral("¶0 0\"\" | "), QString()); }

TEST_F(RaportKart, KartyWKolejnosciZSaldemRabatemITransakcjami)
{
    const QStringList t = Tabela(true, true, true);
    const QString s = Linie(t);
    // Six columns at their widths; the header and a row per card, each card's transactions merged below it.
    EXPECT_EQ(t.value(0), QStringLiteral("tabela 7×6 szer 30 200 90 130 50 50")) << s.toStdString();
    for (const char* w : {
             "¶1 4\"LP\"", "¶1 4\"Nazwisko i imię\"", "¶1 4\"Numer karty\"", "¶1 4\"Dane kontaktowe\"", "¶1 4\"Saldo\"",
             "¶1 4\"Rabat\"",
             // Adamska's two cards first, in card id order, without transactions: balance 0, no row below.
             "[1,0] GDLP ¶3 10\"1\"", "[1,1] GDLP ¶6 10\"Adamska Ewa\" | ¶6 10\"\"", "[1,2] GDLP ¶3 10\"Z-900\"",
             "[1,4] GDLP ¶3 10\"0\"", "[1,5] GDLP ¶3 10\"0%\"", "[2,2] GDLP ¶3 10\"A-100\"",
             // Kowalska: 10 added, 4 taken away; newest first; notes and signature on the line.
             "[3,1] GDLP ¶6 10\"Kowalska Anna\" | ¶6 10\"00-950 Warszawa, Polna 5\"",
             "[3,3] GDLP ¶3 10\"601 200 300\" | ¶3 10\"anna@example.org\"", "[3,4] GDLP ¶3 10\"6\"",
             "[3,5] GDLP ¶3 10\"5%\"",
             "[4,1] 1×5 GDLP ¶6 10\"1) -4 pkt. w dniu: 05-03-2024 - Odjęcie [wizyta]\" | ¶6 10\"2) 10 pkt. w dniu: "
             "01-03-2024 - Naliczenie [wizyta] /za wizytę/ [Rejestracja]\"",
             // Nowak: the street alone after ", "; kinds not known print "?" and still add or take away.
             "[5,1] GDLP ¶6 10\"Nowak Jan\" | ¶6 10\", Leśna 7\"", "[5,4] GDLP ¶3 10\"3\"", "[5,5] GDLP ¶3 10\"0%\"",
             "[6,1] 1×5 GDLP ¶6 10\"1) -2 pkt. w dniu: 11-01-2024 - ? [Anna]\" | ¶6 10\"2) 5 pkt. w dniu: 10-01-2024 - ?\""})
        EXPECT_TRUE(s.contains(QString::fromUtf8(w))) << w << "\n" << s.toStdString();
}

TEST_F(RaportKart, BezDanychKontaktowychIBezTransakcji)
{
    struct Przypadek {
        bool adres, kontakt, transakcje;
        const char* naglowek;
        std::vector<const char*> sa, brak;
    };
    const Przypadek przypadki[] = {
        // Contact data hidden: five columns, the name 330 wide; the merged row spans the four after "LP".
        {true, false, true, "tabela 7×5 szer 30 330 90 50 50", {"[4,1] 1×4 GDLP", "[3,3] GDLP ¶3 10\"6\""}, {"601 200 300"}},
        // No transactions asked for: a row per card only; no address either.
        {false, true, false, "tabela 5×6 szer 30 200 90 130 50 50", {"[4,1] GDLP ¶6 10\"Nowak Jan\"\n"}, {"pkt.", "Polna"}},
    };
    for (const Przypadek& p : przypadki) {
        const QString s = Linie(Tabela(p.adres, p.kontakt, p.transakcje));
        EXPECT_TRUE(s.startsWith(QString::fromUtf8(p.naglowek))) << s.toStdString();
        for (const char* w : p.sa)
            EXPECT_TRUE(s.contains(QString::fromUtf8(w))) << w << "\n" << s.toStdString();
        for (const char* w : p.brak)
            EXPECT_FALSE(s.contains(QString::fromUtf8(w))) << w << "\n" << s.toStdString();
    }
}

TEST_F(RaportKart, WydrukWPdf)
{
    ::FormCreateWydruk().PrzygotujRaportKartyKlienta(QStringLiteral("Zestawienie kart stałego klienta"), true, true, true);
    EXPECT_EQ(::FormCreateWydruk().TytulZadaniaWydruku, QStringLiteral("Wydruk z programu Mirovel"));
    ::FormCreateWydruk().PodgladWydruku(false, QString(), -1, true, false);
    const QStringList l = wspolne::LiniePdf(podglad.plik);
    const QString t = Linie(l);
    for (const char* w : {"Zestawienie kart stałego klienta", "LP Nazwisko i imię Numer karty Dane kontaktowe Saldo Rabat",
                          "1) -4 pkt. w dniu: 05-03-2024 - Odjęcie [wizyta]", "Leśna 7", "KSK-2"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(w))) << w << "\n" << t.toStdString();
}

}  // namespace
}  // namespace raporty_test
