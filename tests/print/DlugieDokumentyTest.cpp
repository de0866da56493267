// Some five pages of free text through every builder that takes it, read back from the PDF by poppler's
// pdftotext: each numbered line once and in order, every page with the header and "Strona k z n"; the
// preview and the printer cut the document into as many pages as the PDF has, and the printer's pages
// carry the same lines.
#include "karta/KartaTestPomoc.h"

#include "common/LimitCzasu.h"
#include "common/ZapisKomunikatow.h"
#include "data/raport/RaportForm.h"
#include "print/EksportPDF.h"
#include "print/SignField.h"
#include "reports/RaportyBadan.h"
#include "signing/PDFManager.h"
#include "signing/Unitpdfcreateankieta.h"

#include <functional>

namespace {

// The page loop searches every page for this exact text, so it must not occur anywhere in the
// body: the builders marked `bezNaglowka` expect it to be absent.
const QString kNaglowek = QStringLiteral("Gabinet Testowy Naglowek");
// Must stay at 999 or below, because the lines are padded to three digits and `Przeczytane`
// matches exactly three. It must also stay large enough to fill the four pages the test demands.
constexpr int kLinii = 300;

/// Lines a lost, repeated or moved one shows in: "Linia 001 …" to "Linia 300 …".
QStringList Numerowane()
{
    QStringList linie;
    // Zero padding to width 3 keeps every line the same length: 7 gives "Linia 007 ważna treść
    // dokumentu pacjentki".
    for (int i = 1; i <= kLinii; ++i)
        linie << QStringLiteral("Linia %1 ważna treść dokumentu pacjentki").arg(i, 3, 10, QLatin1Char('0'));
    return linie;
}

/// The line numbers read from the pages, in reading order.
QList<int> Przeczytane(const QStringList& strony)
{
    // The word after the number is part of the pattern, so a line broken between the two, or a
    // four-digit number, is not counted and shows as lost.
    static const QRegularExpression linia(QStringLiteral("Linia (\\d{3}) ważna"));
    QList<int> numery;
    // Nothing is sorted or deduplicated here, so comparing the result with 1 to 300 reveals a
    // lost, doubled or swapped line alike.
    for (const QString& s : strony)
        for (auto it = linia.globalMatch(s); it.hasNext();)
            numery << it.next().captured(1).toInt();
    return numery;
}

class DlugieDokumenty : public karta_test::BazaIForma {
protected:
    void SetUp() override
    {
        BazaIForma::SetUp();
        // A fatal failure inside the base SetUp returns only from that function; without this
        // check the code below would go on to use `forma`.
        ASSERT_FALSE(HasFatalFailure());
        // The letterhead has two lines, and only the first is looked for on the pages.
        forma->ZrodloNaglowka = [] { return kNaglowek + QStringLiteral("\r\nul. Długa 1, Kraków"); };
        forma->Komunikaty = &komunikaty;
        forma->UstawStanowisko(1);
        // The report form is a global that the "badanie podmiotowe" entry replaces, so the current
        // value is kept for TearDown to put back.
        staryRaport = mir::gRaportForm;
        mir::raporty::ZarejestrujRaporty();
        // The signature fields are global too: cleared here so none left earlier gets into these
        // documents, and again in TearDown so none leaves this test.
        WyczyscPolaPodpisu(gSignFields);
        pacjentka = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")},
                             {QStringLiteral("IMIE"), QStringLiteral("Anna")},
                             {QStringLiteral("PESEL"), QStringLiteral("86010112340")}});
    }
    void TearDown() override
    {
        WyczyscPolaPodpisu(gSignFields);
        mir::raporty::WyrejestrujRaporty();
        mir::gRaportForm = staryRaport;
        BazaIForma::TearDown();
    }

    // Form texts for one builder: the caller gives the long field, and the patient's name and
    // address are added afterwards, replacing any entry under the same keys.
    static uslugi::MigawkaFormularza Migawka(const QMap<QString, QString>& teksty)
    {
        uslugi::MigawkaFormularza m;
        m.Teksty = teksty;
        m.Teksty.insert(QStringLiteral("AdvEditPacjentPacjentNazwa"), QStringLiteral("Nowak Anna"));
        m.Teksty.insert(QStringLiteral("AdvEditPacjentPacjentAdres"), QStringLiteral("ul. Polna 3, Kraków"));
        return m;
    }

    /// The tablet questionnaire of `tresc` through its own writer, with a header and a numbered footer.
    QString Ankieta(const QString& tresc)
    {
        PDFManager m;
        m.Komunikaty = &komunikaty;
        m.UstawSkale(1);
        // As the free-document window sets it: the letterhead, the station's footer, the page numbers.
        m.Naglowek.Tekst1 = kNaglowek;
        m.Naglowek.NaglowekZLogo = true;
        m.TekstNaglowka = QStringLiteral("Ankieta");
        m.TekstStopki1 = QStringLiteral("Gabinet Zdrowie, ul. Łąkowa 5");
        m.TekstStopki2 = QStringLiteral("Strona: #NR_STRONY# z #LICZBA_STRON#");
        // Built over `m`, so it is declared after it and destroyed before it.
        PowierzchniaPDFManagera w(m);
        PDFCreateDokumentParams p;
        p.Tytul = QStringLiteral("Ankieta");
        p.Tresc = tresc;
        p.WstawDanePacjenta = false;
        const QString pdf = dane.filePath(QStringLiteral("ankieta.pdf"));
        // A non-fatal check, since an ASSERT cannot be used in a function that returns a value.
        // The path is returned even on failure, and the page checks then fail as well.
        EXPECT_EQ(PDFCreateAnkieta(w, pdf, p, &komunikaty), 1);
        return pdf;
    }

    // Shared by the form and the questionnaire writer, so one check in the loop covers both.
    wspolne::ZapisKomunikatow komunikaty;
    mir::RaportForm staryRaport;
    int pacjentka = -1;
};

TEST_F(DlugieDokumenty, KazdaLiniaRazWKolejnosciNaKazdejDrodze)
{
    // Lives until the end of the test, so the 150 seconds are one budget for all the builders
    // together.
    const wspolne::LimitCzasu limit(std::chrono::seconds(150));
    const auto rlf = [](const QStringList& l) { return l.join(QStringLiteral("\r\n")); };
    const struct {
        const char* nazwa;
        // Builds the document in the form; or, for a document of its own writer, `pdf` writes it.
        std::function<void(const QStringList&)> zbuduj;
        // Each entry sets either `zbuduj` or `pdf`. The loop tests `pdf` first and otherwise calls
        // `zbuduj`, which would throw if it were empty too.
        std::function<QString(const QStringList&)> pdf = nullptr;
        bool bezNaglowka = false;  // a form with the unit's own stamp instead of the page header
        const char* stopka = "-- Strona %1 z %2 --";  // the page numbers under every page
    } budowniczowie[] = {
        {"opis wizyty",
         [&](const QStringList& l) {
             // Both lists stay in the form between entries, so this entry and the next fill one
             // and clear the other; otherwise the same numbers could be printed twice.
             forma->ListaOpis = l;
             forma->ListaZalecenia.clear();
             forma->PrzygotujOpisWizyty(-1, false);
         }},
        {"zalecenia",
         [&](const QStringList& l) {
             forma->ListaOpis.clear();
             forma->ListaZalecenia = l;
             forma->PrzygotujOpisWizyty(-1, true);
         }},
        {"karta pacjenta, opis jednej wizyty",
         [&](const QStringList& l) {
             const int wizyta = Wizyta(pacjentka, QStringLiteral("2026-03-10 09:30:00"),
                                       {{QStringLiteral("NazwaWizyty"), QStringLiteral("Porada")},
                                        {QStringLiteral("opis"), rlf(l)}});
             Otworz(pacjentka, {wizyta});
             forma->PrzygotujKartePacjenta(pacjenci, wizyty, QString(), {});
         }},
        {"karta pacjenta, historia wizyt",
         [&](const QStringList& l) {
             // Here the text is spread over 300 visits of one line each. Their dates run day by
             // day from 2020-01-01 to 2020-10-26, so date order and line order agree.
             QList<int> idWizyt;
             for (int i = 0; i < l.size(); ++i)
                 idWizyt << Wizyta(pacjentka, QDateTime(QDate(2020, 1, 1), QTime(8, 0)).addDays(i).toString(Qt::ISODate),
                                   {{QStringLiteral("opis"), l.at(i)}});
             Otworz(pacjentka, idWizyt);
             forma->PrzygotujKartePacjenta(pacjenci, wizyty, QString(), {});
         }},
        {"karta pacjenta, opis pacjenta",
         [&](const QStringList& l) {
             E(QStringLiteral("update kartoteka set NOTATKI=? where IDKARTY=?"), {rlf(l), pacjentka});
             OpcjeKartyPacjenta o;
             o.DanePacjenta = true;
             // No visits are passed: the two entries above gave this patient 301 visits with the
             // same lines, and printing them would repeat numbers.
             Otworz(pacjentka, {});
             forma->PrzygotujKartePacjenta(pacjenci, wizyty, QString(), o);
         }},
        {"skierowanie do pracowni",
         [&](const QStringList& l) {
             forma->PrzygotujSkierowaniePracownia(1, Migawka({{QStringLiteral("MemoRozpoznanie"), rlf(l)}}));
         }},
        {"skierowanie do szpitala",
         [&](const QStringList& l) {
             forma->PrzygotujSkierowanieSzpital(Migawka({{QStringLiteral("MemoRozpoznanie"), rlf(l)}}));
         },
         nullptr, true},
        {"informacja dla lekarza",
         [&](const QStringList& l) {
             forma->PrzygotujInformacjeDlaLekarza(Migawka({{QStringLiteral("MemoOpis"), rlf(l)}}));
         },
         nullptr, true},
        {"zaświadczenie lekarskie",
         [&](const QStringList& l) {
             forma->PrzygotujZaswiadczenieLekarskie(Migawka({{QStringLiteral("MemoHistoriaHoroby"), rlf(l)}}));
         }},
        {"karta informacyjna",
         [&](const QStringList& l) {
             forma->PrzygotujKarteInformacyjna(Migawka({{QStringLiteral("MemoTresc"), rlf(l)}}));
         }},
        {"wynik konsultacji",
         [&](const QStringList& l) {
             forma->PrzygotujWynikKonsultacji(Migawka({{QStringLiteral("MemoWKSWynik"), rlf(l)}}));
         }},
        {"badanie podmiotowe",
         [&](const QStringList& l) {
             // Starts from an empty report form, so the long item is its only content. The builder
             // gets just the name and dates as arguments; the text reaches it through this global.
             mir::gRaportForm = mir::RaportForm();
             mir::DodajPozycjeRaportu(mir::gRaportForm, QStringLiteral("BPOD_OC"), rlf(l));
             forma->PrzygotujBadaniePodmiotowe(QStringLiteral("Nowak Anna"), QStringLiteral("1986-01-01"),
                                               QStringLiteral("05-06-2026"));
         }},
        {"badanie psychiatryczne",
         [&](const QStringList& l) {
             QStringList wyniki;
             forma->PrzygotujBadaniePsychiatryczne(Migawka({{QStringLiteral("MemoPrzyczyna"), rlf(l)}}),
                                                   QStringLiteral("Nowak Anna"), QStringLiteral("1986-01-01"),
                                                   QStringLiteral("05-06-2026"), wyniki);
         }},
        {"ankieta na tablet", nullptr,
         [&](const QStringList& l) { return Ankieta(l.join(QLatin1Char('\n'))); }, false, "Strona: %1 z %2"},
    };

    const QStringList linie = Numerowane();
    QList<int> oczekiwane;
    for (int i = 1; i <= kLinii; ++i)
        oczekiwane << i;
    for (const auto& b : budowniczowie) {
        // Names the builder in every failure message. The checks below are non-fatal, so one bad
        // builder does not hide the results of the rest.
        SCOPED_TRACE(b.nazwa);
        // Emptied each round, so a message counts against the builder that raised it.
        komunikaty.pokazane.clear();
        QString pdf, drukarka;
        int podglad = -1;
        if (b.pdf) {
            pdf = b.pdf(linie);
        } else {
            b.zbuduj(linie);
            // The PDF, the preview count and the printout all come from the single build above, so
            // a difference in page count comes from the output route and not from the content.
            pdf = ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), dane.filePath(QStringLiteral("dokument.pdf")),
                                       false);
            podglad = forma->Paginuj();
            drukarka = pomoc::NaDrukarce(*forma, dane.filePath(QStringLiteral("drukarka.pdf")));
        }
        EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
        const QStringList strony = pomoc::StronyTekstu(pdf);
        // Also guards the loop below, which would check nothing if no pages were read.
        EXPECT_GE(strony.size(), 4) << "some five pages of text";
        for (int s = 0; s < strony.size(); ++s) {
            // Works both ways: the header must be on every page of an ordinary document and on no
            // page of a form with its own stamp.
            EXPECT_EQ(strony[s].contains(kNaglowek), !b.bezNaglowka) << "page " << s + 1;
            // `s` counts from 0 and the footer from 1: the third of five pages must carry "--
            // Strona 3 z 5 --".
            EXPECT_TRUE(strony[s].contains(QString::fromUtf8(b.stopka).arg(s + 1).arg(strony.size())))
                << "page " << s + 1;
        }
        EXPECT_EQ(Przeczytane(strony), oczekiwane) << "each line once, in order";
        // The questionnaire never passes through the form, so it has no preview or printout to
        // compare.
        if (!b.pdf) {
            EXPECT_EQ(podglad, strony.size()) << "the preview cuts as the PDF";
            const QStringList naPapierze = pomoc::StronyTekstu(drukarka);
            EXPECT_EQ(naPapierze.size(), strony.size()) << "the printer cuts as the PDF";
            EXPECT_EQ(Przeczytane(naPapierze), oczekiwane) << "each line once on paper, in order";
        }
    }
}

}  // namespace
