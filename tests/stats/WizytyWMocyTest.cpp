// A visit deleted after it was reported (status 3 or 10) and a deleted procedure (status 3 or 10) stay in the
// database for the e-health platform, and are out of every report's figures: one table over the reports, each
// read back as the user gets it (PDF through pdftotext, CSV lines, the HTML table). Then the procedure totals
// of the visits report equal the procedures report's for the same period.
#include "BazaRaportow.h"

#include "common/PodgladDoPdf.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "stats/EksportyCSV.h"
#include "stats/LinieCSV.h"
#include "stats/RaportyWizyt.h"
#include "stats/RejestracjaStatystyk.h"
#include "stats/StatystykiPacjentow.h"
#include "stats/ZestawieniaKit.h"

#include <QtCore/QRegularExpression>

#include <functional>

namespace raporty_test {
namespace {

using namespace mir::statystyki;

const QDate kDzisiaj(2024, 6, 1);

class WizytyWMocy : public BazaRaportow {
protected:
    void SetUp() override
    {
        BazaRaportow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Lekarskie({1});
        DrukujDoPdf(QStringLiteral("wmocy.pdf"));
        ::FormCreateWydruk().ZrodloNaglowka = [] { return QStringLiteral("Gabinet lekarski"); };
        ZarejestrujStatystyki();

        using P = std::vector<std::pair<QString, QVariant>>;
        const QString nazwa = QStringLiteral("NazwaWizyty"), rozpoznanie = QStringLiteral("rozpoznanie"),
                      status = QStringLiteral("ZMStatus"), numer = QStringLiteral("numer_badania"),
                      jednostka = QStringLiteral("JedKier");
        const int a = Osoba(QStringLiteral("Kowalska"), QStringLiteral("Anna"), {}, QStringLiteral("90010112345"));
        const int b = Osoba(QStringLiteral("Nowak"), QStringLiteral("Jan"), {}, QStringLiteral("80020254321"));
        const int c = Osoba(QStringLiteral("Wiśniewski"), QStringLiteral("Piotr"), {}, QStringLiteral("70030354321"));
        // In force: Anna's visit with two procedures in force (one of no kind stored, which counts as a
        // procedure) and two deleted ones, the platform still to be told (3) and told (10).
        const int va = Wizyta(a, QStringLiteral("2024-05-02 10:00:00"), 1, 100,
                              P{{nazwa, QStringLiteral("Porada")}, {rozpoznanie, QStringLiteral("J01")},
                                {numer, 5551}, {jednostka, QStringLiteral("Poradnia A")}});
        Procedura(va, a, QStringLiteral("EKG"), 0, 30, 50, 0);
        Procedura(va, a, QStringLiteral("EKG"), {}, 20, 25, 0);
        Procedura(va, a, QStringLiteral("EKG"), 0, 29, 99, 3);
        Procedura(va, a, QStringLiteral("EKG"), 0, 28, 88, 10);
        // Deleted visits, still to be reported as deleted (3) and reported so (10), each with a procedure
        // in force of its own.
        const int vb = Wizyta(b, QStringLiteral("2024-05-03 10:00:00"), 1, 200,
                              P{{nazwa, QStringLiteral("Porada")}, {rozpoznanie, QStringLiteral("K02")},
                                {status, 3}, {numer, 5552}, {jednostka, QStringLiteral("Poradnia B")}});
        Procedura(vb, b, QStringLiteral("EKG"), 0, 11, 0, 0);
        const int vc = Wizyta(c, QStringLiteral("2024-05-04 10:00:00"), 1, 400,
                              P{{nazwa, QStringLiteral("Porada")}, {rozpoznanie, QStringLiteral("K03")},
                                {status, 10}, {numer, 5553}, {jednostka, QStringLiteral("Poradnia C")}});
        Procedura(vc, c, QStringLiteral("EKG"), 0, 12, 0, 0);
        // Jan's and Piotr's earlier visits of the same name, in force: without the deleted ones they have had
        // no visit since 2020.
        Wizyta(b, QStringLiteral("2020-01-10 10:00:00"), 1, 1, P{{nazwa, QStringLiteral("Porada")}, {status, 1}});
        Wizyta(c, QStringLiteral("2020-01-11 10:00:00"), 1, 2, P{{nazwa, QStringLiteral("Porada")}, {status, 2}});
    }
    void TearDown() override
    {
        WyrejestrujStatystyki();
        BazaRaportow::TearDown();
    }
    void Procedura(int wizyta, int pacjent, const QString& nazwa, const QVariant& typ, int zl, int gr, int zmStatus)
    {
        E(QStringLiteral("insert into procedury (ID_PROC_WIZYTA, IDPAC_PROC, nazwa_proc, typ_proc, cena_proc, "
                         "cena_proc_gr, ZMStatus) values (?,?,?,?,?,?,?)"),
          {wizyta, pacjent, nazwa, typ, zl, gr, zmStatus});
    }
    static ZadanieZestawienia Maj(int kod = 1, int uklad = 0)
    {
        ZadanieZestawienia z;
        z.Tytul = QStringLiteral("Raport");
        z.Od = QDate(2024, 5, 1);
        z.Do = QDate(2024, 5, 5);
        z.KodGrupowania = kod;
        z.Uklad = uklad;
        return z;
    }
    /// The whole period: a grouping then reads its visits in the order of another index.
    static ZadanieZestawienia Calosc(int kod)
    {
        ZadanieZestawienia z = Maj(kod);
        z.Od = z.Do = QDate();
        return z;
    }
    /// What the document form holds, as the preview's PDF gives it back.
    QString Wydruk(const std::function<void(TFormCreateWydruk&)>& buduj)
    {
        QFile::remove(podglad.plik);
        buduj(::FormCreateWydruk());
        if (::FormCreateWydruk().RichViewEdit1.isEmpty())
            return {};
        ::FormCreateWydruk().PodgladWydruku(false, QString(), -1, true, false);
        return wspolne::LiniePdf(podglad.plik).join(QLatin1Char('\n'));
    }
    static QString Csv(const std::function<bool(OdbiorcaLiniiCSV&)>& eksport)
    {
        ListaLiniiCSV l;
        EXPECT_TRUE(eksport(l));
        return l.Linie.join(QLatin1Char('\n'));
    }
    static QString Html(RodzajRaportuWizyt rodzaj, bool okres)
    {
        ZakresRaportu zakres;
        zakres.Zbiorcze = true;
        if (okres) {
            zakres.DataOd = QDate(2024, 5, 1);
            zakres.DataDo = QDate(2024, 5, 5);
        }
        QString tabela;
        EXPECT_EQ(TabelaRaportu(rodzaj, zakres, tabela, [](int) { return true; }), WynikRaportu::Gotowy);
        return tabela;
    }
    /// The total the procedures report prints under its one table.
    QString SumaProcedur()
    {
        const QString t = Wydruk([](TFormCreateWydruk& f) { PrzygotujZestawienieProcedur(f, Maj()); });
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Razem: ([0-9]+,[0-9]{2})")).match(t);
        EXPECT_TRUE(m.hasMatch()) << t.toStdString();
        return m.captured(1);
    }
};

TEST_F(WizytyWMocy, UsunieteWizytyIProceduryPozaKazdymRaportem)
{
    struct Przypadek {
        const char* raport;
        std::function<QString()> tekst;
        QStringList jest, brak;  ///< what the report shows, what it must not
    };
    const auto wizyt = [this](const ZadanieZestawienia& z) {
        return [this, z] { return Wydruk([z](TFormCreateWydruk& f) { PrzygotujZestawienieWizyt(f, z); }); };
    };
    // The deleted visits' names, dates, costs, codes and procedure prices.
    const QStringList usuniete = {QStringLiteral("Nowak"),      QStringLiteral("Wiśniewski"),
                                  QStringLiteral("03-05-2024"), QStringLiteral("04-05-2024"),
                                  QStringLiteral("K02"),        QStringLiteral("K03"),
                                  QStringLiteral("11,00"),      QStringLiteral("12,00"),
                                  QStringLiteral("29,99"),      QStringLiteral("28,88"),
                                  QStringLiteral("Poradnia B"),
                                  QStringLiteral("Poradnia C")};
    const QStringList kowalska = {QStringLiteral("Kowalska Anna")};
    std::vector<Przypadek> przypadki = {
        {"wizyty, lista 0", wizyt(Maj(1, 0)), {QStringLiteral("1 02-05-2024 Porada 100"), QStringLiteral("Razem 100,00")},
         usuniete},
        {"wizyty, lista 1", wizyt(Maj(1, 1)), kowalska + QStringList{QStringLiteral("Razem 100,00")}, usuniete},
        {"wizyty, lista 2", wizyt(Maj(1, 2)), kowalska + QStringList{QStringLiteral("Razem 100,00")}, usuniete},
        {"wizyty, lista 3", wizyt(Maj(1, 3)), kowalska, usuniete},
        {"procedury wizyt, układ 4", wizyt(Maj(1, 4)), {QStringLiteral("Razem 50,75")}, usuniete},
        {"procedury wizyt, układ 5", wizyt(Maj(1, 5)), kowalska + QStringList{QStringLiteral("Razem 50,75")}, usuniete},
        {"procedury wizyt, układ 6", wizyt(Maj(1, 6)), kowalska + QStringList{QStringLiteral("Razem 50,75")}, usuniete},
        {"procedury wizyt, układ 7", wizyt(Maj(1, 7)), kowalska, usuniete},
        {"zestawienie procedur",
         [this] { return Wydruk([](TFormCreateWydruk& f) { PrzygotujZestawienieProcedur(f, Maj()); }); },
         kowalska + QStringList{QStringLiteral("Razem: 50,75")}, usuniete},
        {"wizyty wg pacjentów", wizyt(Maj(2)), kowalska + QStringList{QStringLiteral("Razem 1 100,00")}, usuniete},
        {"wizyty wg pacjentów z PESEL", wizyt(Maj(7)), {QStringLiteral("Razem 1 100,00")}, usuniete},
        {"wizyty wg nazwy", wizyt(Maj(3)), {QStringLiteral("1 Porada 1 100"), QStringLiteral("Razem 1 100,00")},
         usuniete},
        {"wizyty wg dni", wizyt(Maj(4)), {QStringLiteral("Razem 1 100,00")}, usuniete},
        {"wizyty wg miesięcy", wizyt(Maj(5)), {QStringLiteral("Razem 1 100,00")}, usuniete},
        {"wizyty wg jednostek", wizyt(Maj(6)), {QStringLiteral("Poradnia A"), QStringLiteral("Razem 1 100,00")},
         usuniete},
        // Over the whole period the earlier visits in force count too (costs 1 and 2).
        {"wizyty wg pacjentów, całość", wizyt(Calosc(2)), {QStringLiteral("Razem 3 103,00")}, usuniete.mid(2)},
        {"wizyty wg nazwy, całość", wizyt(Calosc(3)), {QStringLiteral("1 Porada 3 103"), QStringLiteral("Razem 3 103,00")},
         usuniete},
        {"wizyty wg dni, całość", wizyt(Calosc(4)), {QStringLiteral("Razem 3 103,00")}, usuniete},
        {"wizyty wg jednostek, całość", wizyt(Calosc(6)), {QStringLiteral("Razem 3 103,00")}, usuniete},
        {"czas leczenia, wydruk",
         [this] { return Wydruk([](TFormCreateWydruk& f) { PrzygotujZestawienieCzasuLeczenia(f, Maj(), kDzisiaj); }); },
         kowalska + QStringList{QStringLiteral("J01")}, usuniete},
        {"czas leczenia, CSV",
         [] { return Csv([](OdbiorcaLiniiCSV& l) { return PrzygotujZestawienieCzasuLeczenia(Maj(), l, kDzisiaj); }); },
         {QStringLiteral("J01")}, usuniete},
        {"czas leczenia, CSV, całość",
         [] { return Csv([](OdbiorcaLiniiCSV& l) { return PrzygotujZestawienieCzasuLeczenia(Calosc(1), l, kDzisiaj); }); },
         {QStringLiteral("J01")}, usuniete},
        {"wizyty, CSV", [] { return Csv([](OdbiorcaLiniiCSV& l) { return EksportujWizytyDoCSV(Maj(), l); }); },
         {QStringLiteral("Kowalska")}, usuniete},
        {"wizyty, CSV, całość", [] { return Csv([](OdbiorcaLiniiCSV& l) { return EksportujWizytyDoCSV(Calosc(1), l); }); },
         {QStringLiteral("Kowalska")}, usuniete.mid(2)},
        {"HTML, lista", [] { return Html(RodzajRaportuWizyt::Lista, true); }, {QStringLiteral("Kowalska")}, usuniete},
        {"HTML, dni", [] { return Html(RodzajRaportuWizyt::Dzienny, true); }, {QStringLiteral("<b>1</b>")}, usuniete},
        {"HTML, miesiące", [] { return Html(RodzajRaportuWizyt::Miesieczny, false); }, {QStringLiteral("<b>3</b>")},
         usuniete},
        {"zlecone badania",
         [this] {
             return Wydruk([](TFormCreateWydruk& f) {
                 ZakresRaportu zakres;
                 zakres.Zbiorcze = true;
                 PrzygotujZestawienieZleconychBadan(f, ZapytanieZleconychBadan(zakres), QStringLiteral("Pole"));
             });
         },
         {QStringLiteral("5551")}, {QStringLiteral("5552"), QStringLiteral("5553")}},
        // A deleted visit is no visit: Jan and Piotr have had none since 2020, Anna has had one.
        {"pacjenci bez wizyty",
         [this] {
             return Wydruk([](TFormCreateWydruk& f) {
                 PrzygotujPacjentowBezWizyt(f, QStringLiteral("Bez wizyty"), -1, 2, kDzisiaj);
             });
         },
         {QStringLiteral("Nowak Jan Porada 10-01-2020"), QStringLiteral("Wiśniewski Piotr Porada 11-01-2020")},
         {QStringLiteral("Kowalska")}},
        {"porady za rok",
         [this] {
             return Wydruk([](TFormCreateWydruk& f) { PrzygotujZestawieniePoradZaRok(f, 2024, QStringLiteral("GUS"), -1); });
         },
         {QStringLiteral("Liczba porad ogółem: 1")}, {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.raport);
        const QString t = p.tekst();
        for (const QString& s : p.jest)
            EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
        for (const QString& s : p.brak)
            EXPECT_FALSE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
    }
}

TEST_F(WizytyWMocy, ProceduryWizytSumujaSieJakZestawienieProcedur)
{
    const QString suma = SumaProcedur();
    EXPECT_EQ(suma, QStringLiteral("50,75"));
    // The layouts with a price print the same total; all four the same rows (one per procedure in force).
    const QRegularExpression wiersz(QStringLiteral("^[0-9]+ [0-9]{2}-[0-9]{2}-[0-9]{4} "), QRegularExpression::MultilineOption);
    for (int uklad = 4; uklad <= 7; ++uklad) {
        SCOPED_TRACE(uklad);
        const QString t = Wydruk([uklad](TFormCreateWydruk& f) { PrzygotujZestawienieWizyt(f, Maj(1, uklad)); });
        if (uklad < 7)
            EXPECT_TRUE(t.contains(QStringLiteral("Razem ") + suma)) << t.toStdString();
        int wiersze = 0;
        for (auto it = wiersz.globalMatch(t); it.hasNext(); it.next())
            ++wiersze;
        EXPECT_EQ(wiersze, 2) << t.toStdString();
    }
}

}  // namespace
}  // namespace raporty_test
