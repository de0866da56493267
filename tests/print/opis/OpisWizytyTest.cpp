// The visit description printout, put out as PDF through the output routine and read back by poppler
// (pdftotext, pdfimages, pdfinfo) and ImageMagick; the visit's coded rows come from a real database.
#include "../WydrukTestPomoc.h"

#include "common/BazaZSzablonu.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/raport/RaportForm.h"
#include "data/slowniki/Slowniki.h"
#include "data/db/TADOQuery.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <utility>
#include <vector>

namespace {

const QByteArray kKlucz = QByteArrayLiteral("klucz-opisu");

using Pary = std::vector<std::pair<const char*, const char*>>;

/// A stored form text of the pairs, as the visit window writes it.
QStringList Formularz(const Pary& pary)
{
    mir::RaportForm f;
    for (const auto& [n, w] : pary)
        mir::DodajPozycjeRaportu(f, QString::fromUtf8(n), QString::fromUtf8(w));
    // The stored text is cut at its line ends because ListaOpis takes a description as a list of
    // lines.
    return mir::ZamienRaportNaTekst(f).split(QStringLiteral("\r\n"));
}

QString Znormalizowany(const QString& s)
{
    // Ligatures the shaper chose ("ﬁ") read back as their letters.
    static const QRegularExpression odstepy(QStringLiteral("\\s+"));
    // Normalisation comes first because NFKC also turns no-break spaces into plain ones, which the
    // pattern then merges with their neighbours. Expected texts must therefore be written with
    // single blanks, as in "Wydano zwolnienie od: do:".
    return s.normalized(QString::NormalizationForm_KC).replace(odstepy, QStringLiteral(" ")).trimmed();
}

/// The lines of the PDF's text in reading order, blanks squeezed, empty lines left out.
QStringList LinieTekstu(const QString& pdf)
{
    // The "-" makes pdftotext write to standard output instead of a file beside the PDF.
    const QString tekst = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    QStringList linie;
    for (const QString& l : tekst.split(QLatin1Char('\n'))) {
        // pdftotext ends a page with a form feed, which lands at the start of the next page's
        // first line. Removing it leaves that line equal to its plain text.
        const QString z = Znormalizowany(QString(l).remove(QLatin1Char('\f')));
        if (!z.isEmpty())
            linie << z;
    }
    return linie;
}

/// `oczekiwane` appear as whole lines of `linie`, in this order.
::testing::AssertionResult KolejnoWLiniach(const QStringList& linie, const QStringList& oczekiwane)
{
    // The position only moves forward, so each text is searched for after the previous match, and
    // other lines may lie between. In the lines A, B, C the texts A, C are found, while C, A fail
    // at A.
    int i = 0;
    for (const QString& o : oczekiwane) {
        while (i < linie.size() && linie[i] != o)
            ++i;
        if (i == linie.size())
            return ::testing::AssertionFailure() << "missing or out of order: \"" << o.toStdString() << "\" in:\n"
                                                 << linie.join('\n').toStdString();
        // Stepping past the match means that a text expected twice must really be printed twice.
        ++i;
    }
    return ::testing::AssertionSuccess();
}

// Prepares a patient, three visits with procedure rows, two stations and a small diagnosis
// dictionary, and points the global MirDM and SlownikRozpoznan at this data for the length of a
// test. A test then fills the form's fields and either calls DoPdf and reads the PDF back, or
// calls PrzygotujOpisWizyty alone and inspects the document in RichViewEdit1.
class OpisWizyty : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        // The base part comes first because the lines below already use dane and forma.
        pomoc::FormaNaFolderach::SetUp();
        QString blad;
        // Stops the set-up with the reported error, since the inserts below need the database.
        ASSERT_TRUE(wspolne::NowaBazaZSzablonu(dm, dane.filePath(QStringLiteral("mirovel.db")), kKlucz, &blad))
            << blad.toStdString();
        // The previous pointer is kept for TearDown. dm is a member of the fixture, so MirDM must
        // not go on pointing at it after the test.
        staryDM = MirDM;
        MirDM = &dm;
        // Messages go to the recorder, which lets a test check that none came up.
        forma->Komunikaty = &komunikaty;
        staryPodglad = forma->ZrodloPodgladu;

        auto& db = dm.ADOBazaMirovel;
        // The returned value serves as the card's id, linking the visits and procedures below to
        // this patient.
        idPacjenta = wspolne::WstawWiersz(db, QStringLiteral("insert into kartoteka (NAZWISKO, IMIE, pesel) values (?,?,?)"),
                                          {QStringLiteral("Kowalska"), QStringLiteral("Zofia"), QStringLiteral("85010112345")});
        // The patient query is opened on this one card, so its current row is the patient just
        // inserted.
        dm.ADOQPacjenci.SetSQL(QStringLiteral("select * from kartoteka where IDKARTY=?"));
        dm.ADOQPacjenci.SetParams({idPacjenta});
        dm.ADOQPacjenci.Open();

        const auto wizyta = [&] {
            return wspolne::WstawWiersz(db, QStringLiteral("insert into wizyty (IDKARTYWIZYTY) values (?)"), {idPacjenta});
        };
        // In the expected printouts rows of type 1000 supply the ICD-10 diagnoses and rows of type
        // 5 the numbered list under "Wykonano:". The last argument decides whether a type 5 row is
        // printed at all.
        const auto procedura = [&](int idWizyty, int typ, const QString& kod, const QString& nazwa, const QString& dotyczy,
                                   const QString& opis, int wydruk) {
            wspolne::WstawWiersz(db,
                                 QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury, "
                                                "nazwa_proc, dotyczy, opis_proc, wydruk) values (?,?,?,?,?,?,?,?)"),
                                 {idPacjenta, idWizyty, typ, kod, nazwa, dotyczy, opis, wydruk});
        };
        // Rows come newest (highest id) first, so each visit's rows are put in from the last printed up.
        wizytaRozpoznan = wizyta();
        // I10 goes in after J06 and so has the higher id, which gives "I10, J06" on paper. Both
        // have 0 in wydruk and are expected all the same: that column does not hold back
        // diagnoses.
        procedura(wizytaRozpoznan, 1000, QStringLiteral("J06"), QStringLiteral("Nieżyt nosa"), {}, {}, 0);
        procedura(wizytaRozpoznan, 1000, QStringLiteral("I10"), QStringLiteral("Nadciśnienie"), {}, {}, 0);
        // A row of type 1001 without a code, whose name must not turn up in the printout.
        procedura(wizytaRozpoznan, 1001, QString(), QStringLiteral("bez kodu"), {}, {}, 0);
        wizytaABC = wizyta();
        // The ids rise from C to A, so A is read first. B has 0 in wydruk and takes no number,
        // which leaves "1. A" and "2. C".
        procedura(wizytaABC, 5, {}, QStringLiteral("C"), {}, {}, 1);
        procedura(wizytaABC, 5, {}, QStringLiteral("B"), {}, {}, 0);
        procedura(wizytaABC, 5, {}, QStringLiteral("A"), {}, {}, 1);
        wizytaZabiegow = wizyta();
        // A grid with no rows: the procedure's heading and code are still printed, but no table is
        // added.
        procedura(wizytaZabiegow, 5, QStringLiteral("88.02"), QStringLiteral("Pusta siatka"), {},
                  QStringLiteral("FORM\r\nWIERSZE=0\r\nCZESCI=1\r\n"), 1);
        // The second number in POZ_1_2 is the row, counted from one. Row 2 has no unit or norm,
        // and its value "#" has to come out as blanks.
        procedura(wizytaZabiegow, 5, QStringLiteral("88.01"), QStringLiteral("Morfologia"), {},
                  QStringLiteral("FORM\r\nWIERSZE=2\r\nCZESCI=1\r\nPOZ_1_1_LABEL=Hemoglobina\r\nPOZ_1_1_JM=g/dl\r\n"
                                 "POZ_1_1_VALUE=14,2\r\nPOZ_1_1_NORMA=12-16\r\nPOZ_1_2_LABEL=Uwagi\r\nPOZ_1_2_VALUE=#\r\n"),
                  1);
        // The text has no FORM line and is printed as it reads. "kolano" is joined to the name,
        // giving "89.00 1. Porada dot.kolano".
        procedura(wizytaZabiegow, 5, QStringLiteral("89.00"), QStringLiteral("Porada"), QStringLiteral("kolano"),
                  QStringLiteral("  Kontrola\r\n"), 1);

        MirStanowisko zPodpisem;
        zPodpisem.IDST = 1;
        // Two lines with blanks around them, each expected as a line of its own in the printout.
        zPodpisem.podpis = QStringLiteral("  lek. Jan Zięba\r\nspecjalista chorób wewnętrznych  ");
        MirStanowisko bezPodpisu;
        bezPodpisu.IDST = 2;
        // A signature of blanks counts as none: cases with station 2 expect no signature.
        bezPodpisu.podpis = QStringLiteral("   ");
        ListaWszystkichStanowisk.Dodaj(zPodpisem);
        ListaWszystkichStanowisk.Dodaj(bezPodpisu);

        // The global dictionary is copied before it is cleared, so TearDown can put it back. It
        // then holds J06 alone, which leaves X99 without a name: with names switched on, the
        // visit's codes print as "J06 Nieżyt nosa. X99 X99."
        staryCache = SlownikRozpoznan;
        SlownikRozpoznan.Wyczysc();
        SL_Item j06;
        j06.kod = QStringLiteral("J06");
        j06.nazwa = QStringLiteral("Nieżyt nosa");
        SlownikRozpoznan.Dodaj(j06);
        SlownikRozpoznan.PrzeladujSlownik = false;

        forma->ListaStopka = QStringList{QStringLiteral("Gabinet Zdrowie, ul. Łąkowa 5")};
        // The values go by position, so their order must not change. The third holds the visit's
        // own ICD-10 codes. The fourth is the clinical diagnosis, whose blank line is dropped and
        // whose other lines are joined, giving "Zapalenie żołądka, Refluks".
        forma->DaneWizyty = {QStringLiteral("Wizyta kontrolna"),
                             QStringLiteral("89.01"),
                             QStringLiteral("J06, X99"),
                             QStringLiteral("Zapalenie żołądka\r\n   \r\n  Refluks  "),
                             QStringLiteral("Kowalska Zofia (41 lat)"),
                             QStringLiteral("Data wizyty: 10-12-2026"),
                             QStringLiteral("Karta: 17"),
                             QStringLiteral("PESEL: 85010112345"),
                             QStringLiteral("31-000 Kraków, Długa 1"),
                             QStringLiteral("Telefon: 600100200"),
                             QStringLiteral("Płeć: Żeńska")};
    }
    void TearDown() override
    {
        // The globals are put back while the fixture's members still exist, before the base class
        // clears up its part.
        SlownikRozpoznan = staryCache;
        MirDM = staryDM;
        pomoc::FormaNaFolderach::TearDown();
    }

    /// The printout put out through the output routine as a PDF file.
    QString DoPdf(int idWizyty, bool zalecenia, const QString& nazwa = QStringLiteral("opis.pdf"))
    {
        const QString plik = dane.filePath(nazwa);
        // Cases share one file name, so the old file is removed first. Without that, a printout
        // that failed to appear could be checked against the previous case's PDF.
        QFile::remove(plik);
        forma->UstawPacjentaDokumentacji(false, -1, QString());
        // Builds the document from the form's fields, so the lists, visit type and station must be
        // set before DoPdf is called. The next call puts that document out to the file.
        forma->PrzygotujOpisWizyty(idWizyty, zalecenia);
        EXPECT_EQ(forma->PodgladWydruku(true, plik, zalecenia ? 2 : 1, false, false), 1);
        return plik;
    }

    TMirDM dm;
    TMirDM* staryDM = nullptr;
    SL_SlownikList staryCache;
    std::function<mir::druk::OknoPodgladu*()> staryPodglad;
    wspolne::ZapisKomunikatow komunikaty;
    // The ids stay at -1 until SetUp inserts the rows. Tests also pass -1 as the visit id to print
    // without stored procedures.
    int idPacjenta = -1, wizytaRozpoznan = -1, wizytaABC = -1, wizytaZabiegow = -1;
};

// These lines follow the order on paper, which differs from the order in DaneWizyty. "Karta: 17"
// is not among them and is looked for separately, without regard to its place.
const QStringList kBlokPacjenta = {QStringLiteral("Kowalska Zofia (41 lat)"), QStringLiteral("31-000 Kraków, Długa 1"),
                                   QStringLiteral("Telefon: 600100200"), QStringLiteral("PESEL: 85010112345"),
                                   QStringLiteral("Płeć: Żeńska"), QStringLiteral("Data wizyty: 10-12-2026")};

// Runs the cases of one table through the same form. Each sets the fields afresh, prints to PDF,
// and then checks the title, the patient block, the footer, the texts expected in order and the
// texts that must be absent.
TEST_F(OpisWizyty, WariantyJakoPdf)
{
    // Lines without a FORM_TYPE entry are a plain description, printed under "Opis:" or, for visit
    // type 1, "Opis zabiegu:".
    const QStringList zwykly = {QStringLiteral("Pacjent zgłasza ból żołądka."), QStringLiteral("Brak gorączki.")};
    // The FORM_TYPE pair selects the layout, and the other pairs fill its sections. The two-line
    // examination value is expected as two separate lines.
    const QStringList opis2 = Formularz({{"FORM_TYPE", "FORM_OPIS2"},
                                         {"MemoOpisBadPod", "Kaszel od tygodnia"},
                                         {"MemoOpisBadRzed", "Osłuchowo czysto\r\nGardło zaczerwienione"},
                                         {"MemoOpisCis", "120/80"},
                                         {"MemoOpisBadEKG", "Rytm zatokowy"},
                                         {"MemoOpisBadCukier", "98 mg/dl"},
                                         {"MemoOpisBadChole", "190"},
                                         {"MemoOpisBadInne", "RTG bez zmian"},
                                         {"MemoOpisBadDiagnoza", "Infekcja wirusowa"},
                                         {"MemoOpisBadLeki", "Paracetamol 3 x 500 mg"},
                                         {"MemoOpisBadZalec", "Dużo płynów"},
                                         {"MemoOpisBadDataNext", "20-12-2026"}});
    // With nothing but the type, the parts for history, examination and recommendations still
    // print their headings, while the USG part is left out.
    const QStringList ginPusty = Formularz({{"FORM_TYPE", "FORM_GIN"}});
    // Fills some of the fields on purpose. "Wydzielina:" is still expected with nothing after it,
    // whereas "Poronienia:" has to disappear when it has no value.
    const QStringList ginPelny = Formularz({{"FORM_TYPE", "FORM_GIN"},
                                            {"GIN_WYWIAD_PZ", "Kontrola"},
                                            {"GIN_WYWIAD_OM", "01-12-2026"},
                                            {"GIN_BADANIE_TA", "gładka"},
                                            {"GIN_BADANIE_MA", "Macica prawidłowej wielkości"},
                                            {"GIN_USG_RB", "dopochwowe"},
                                            {"GIN_USG_OPIS", "Jajniki bez zmian"},
                                            {"GIN_ZALECENIA_ZWOD", "10-12-2026"},
                                            {"GIN_ZALECENIA_ZWDO", "14-12-2026"}});
    const QStringList kosmPusty = Formularz({{"FORM_TYPE", "FORM_KOSM"}});
    // In these values "|" separates entries and "#" stands for a blank, so
    // "Peeling#kawitacyjny|Maska#algowa" prints as "Peeling kawitacyjny, Maska algowa". The
    // entries of KOS_ZAB_INNE become headings of their own: "Masaż twarzy:" and "Henna:".
    const QStringList kosmPelny = Formularz({{"FORM_TYPE", "FORM_KOSM"},
                                             {"KOS_ROZ_RC", "mieszana"},
                                             {"KOS_WYW_CH", "brak"},
                                             {"KOS_ZAB_TWARZ_L", "Peeling#kawitacyjny|Maska#algowa"},
                                             {"KOS_ZAB_TWARZ_O", "Olejek#różany"},
                                             {"KOS_ZAB_KWASY", "Kwas#migdałowy"},
                                             {"KOS_ZAB_INNE", "Masaż#twarzy|Henna"},
                                             {"KOSM_DZ", "Krem na noc\r\nTonik"}});
    const QString zalecenia = QStringLiteral("Dieta lekkostrawna");
    const QString stopka = QStringLiteral("Gabinet Zdrowie, ul. Łąkowa 5");
    const QString podpis = QStringLiteral("lek. Jan Zięba");

    // The table names its visits by these values, and the idWizyty lambda turns them into the ids
    // that SetUp got from the database.
    enum Wizyta { Brak, Rozpoznan, ABC, Zabiegow };
    // The two lists are matched differently. Texts in kolejno must equal whole lines, while those
    // in brak are searched for as parts of the text, with letter case respected. "Rozpoznanie" can
    // thus be forbidden on a page that has "ROZPOZNANIE:".
    struct Przypadek {
        const char* opis;
        QStringList listaOpis;
        QString zalecenia;
        int typWizyty;
        Wizyta wizyta;
        bool tylkoZalecenia;
        bool nazwyICD10;
        // Station 1 has a signature and station 2 a blank one, so the signature is expected only
        // where this is 1.
        int stanowisko;
        QStringList kolejno;  // after the patient block
        QStringList brak;     // texts that must not appear anywhere
    };
    // Two headings differ by one letter. "Rozpoznania ICD-10" introduces the coded rows from the
    // database, and "Rozpoznanie ICD-10" the codes from DaneWizyty. The second is expected only
    // when the visit has no coded rows, which is why the first cases list one as present and the
    // other as forbidden.
    const std::vector<Przypadek> przypadki = {
        {"plain, coded rows keep the visit's ICD-10 paragraph out", zwykly, zalecenia, 0, Rozpoznan, false, false, 1,
         {QStringLiteral("Rozpoznania ICD-10: I10, J06"), QStringLiteral("Wizyta kontrolna"),
          QStringLiteral("Atrybut 1: niebieski"), QStringLiteral("Procedura: 89.01"), QStringLiteral("Opis:"), zwykly[0],
          zwykly[1], QStringLiteral("Rozpoznanie kliniczne:"), QStringLiteral("Zapalenie żołądka, Refluks"),
          QStringLiteral("Zalecenia:"), zalecenia, podpis, QStringLiteral("specjalista chorób wewnętrznych"), stopka},
         {QStringLiteral("Rozpoznanie ICD-10:"), QStringLiteral("Wykonano:"), QStringLiteral("bez kodu")}},
        {"plain, coded rows with names", zwykly, zalecenia, 0, Rozpoznan, false, true, 2,
         {QStringLiteral("Rozpoznania ICD-10:"), QStringLiteral("I10 Nadciśnienie"), QStringLiteral("J06 Nieżyt nosa"),
          QStringLiteral("Opis:"), zwykly[0]},
         {QStringLiteral("Rozpoznanie ICD-10:"), podpis}},
        {"plain, no visit, ICD-10 codes with names", zwykly, zalecenia, 0, Brak, false, true, 2,
         {QStringLiteral("Opis:"), zwykly[0], QStringLiteral("Rozpoznanie ICD-10: J06 Nieżyt nosa. X99 X99."),
          QStringLiteral("Rozpoznanie kliniczne:"), QStringLiteral("Zalecenia:"), zalecenia},
         {QStringLiteral("Rozpoznania ICD-10"), QStringLiteral("Wykonano:")}},
        {"plain, no visit, ICD-10 codes", zwykly, zalecenia, 0, Brak, false, false, 2,
         {QStringLiteral("Opis:"), QStringLiteral("Rozpoznanie ICD-10: J06, X99")},
         {QStringLiteral("Nieżyt nosa")}},
        {"plain, empty description and recommendations of blanks", {}, QStringLiteral("   "), 0, Brak, false, false, 2,
         {QStringLiteral("Opis:"), QStringLiteral("Rozpoznanie ICD-10: J06, X99"), QStringLiteral("Zalecenia:")},
         {}},
        {"plain, recommendations only", zwykly, zalecenia, 0, Rozpoznan, true, false, 1,
         {QStringLiteral("Rozpoznanie kliniczne:"), QStringLiteral("Zalecenia:"), zalecenia, podpis},
         {QStringLiteral("Opis:"), zwykly[0], QStringLiteral("Rozpoznanie ICD-10:")}},
        {"procedure visit: printed rows only use up numbers", zwykly, {}, 1, ABC, false, false, 2,
         {QStringLiteral("Opis zabiegu:"), zwykly[0], QStringLiteral("Wykonano:"), QStringLiteral("1. A"),
          QStringLiteral("2. C")},
         {QStringLiteral("Opis:"), QStringLiteral(". B"), QStringLiteral("3. "), QStringLiteral("Zalecenia:")}},
        {"procedures: plain text, results grid, grid without rows", zwykly, {}, 0, Zabiegow, false, false, 2,
         {QStringLiteral("Wykonano:"), QStringLiteral("89.00 1. Porada dot.kolano"), QStringLiteral("Kontrola"),
          QStringLiteral("2. Morfologia"), QStringLiteral("Procedura: 88.01"), QStringLiteral("Hemoglobina"),
          QStringLiteral("3. Pusta siatka"), QStringLiteral("Procedura: 88.02")},
         {QStringLiteral("#"), QStringLiteral("FORM")}},
        {"FORM_OPIS2 full", opis2, zalecenia, 0, Brak, false, false, 2,
         {QStringLiteral("Badanie podmiotowe / skargi chorego /:"), QStringLiteral("Kaszel od tygodnia"),
          QStringLiteral("Badanie przedmiotowe:"), QStringLiteral("Osłuchowo czysto"),
          QStringLiteral("Gardło zaczerwienione"), QStringLiteral("Ciśnienie tętnicze krwi: 120/80"),
          QStringLiteral("Elektrokardiogram / EKG /:"), QStringLiteral("Rytm zatokowy"),
          QStringLiteral("Cukier we krwi /test paskowy/: 98 mg/dl"),
          QStringLiteral("Cholesterol całkowity /test paskowy/: 190"),
          QStringLiteral("Inne badanie dodatkowe / badania obrazowe radiologiczne, usg /:"),
          QStringLiteral("RTG bez zmian"), QStringLiteral("Diagnoza / rozpoznania chorobowe /:"),
          QStringLiteral("Infekcja wirusowa"), QStringLiteral("Zaordynowane leki i sposób zażywania:"),
          QStringLiteral("Paracetamol 3 x 500 mg"), QStringLiteral("Zalecenia dodatkowe:"), QStringLiteral("Dużo płynów"),
          QStringLiteral("Daty następnych wizyt:"), QStringLiteral("20-12-2026"), QStringLiteral("Zalecenia:"), zalecenia},
         {QStringLiteral("Opis:"), QStringLiteral("Rozpoznanie ICD-10"), QStringLiteral("Rozpoznanie kliniczne:"),
          QStringLiteral("FORM_OPIS2")}},
        {"FORM_OPIS2 recommendations", opis2, zalecenia, 0, Brak, true, false, 2,
         {QStringLiteral("Ciśnienie tętnicze krwi: 120/80"), QStringLiteral("Cukier we krwi /test paskowy/: 98 mg/dl"),
          QStringLiteral("Cholesterol całkowity /test paskowy/: 190"),
          QStringLiteral("Zaordynowane leki i sposób zażywania:"), QStringLiteral("Zalecenia dodatkowe:"),
          QStringLiteral("Daty następnych wizyt:"), QStringLiteral("Zalecenia:"), zalecenia},
         {QStringLiteral("Badanie podmiotowe"), QStringLiteral("Badanie przedmiotowe:"), QStringLiteral("EKG"),
          QStringLiteral("Inne badanie"), QStringLiteral("Diagnoza"), QStringLiteral("Opis:")}},
        {"FORM_GIN empty", ginPusty, {}, 0, Brak, false, false, 2,
         {QStringLiteral("Rozpoznanie ICD-10: J06, X99"), QStringLiteral("Rozpoznanie kliniczne:"),
          QStringLiteral("Część I - Wywiad"), QStringLiteral("Część II - Badanie przedmiotowe"), QStringLiteral("Tarcza:"),
          QStringLiteral("Wydzielina:"), QStringLiteral("Opory patologiczne w rzucie przydatków:"),
          QStringLiteral("Część IV - Zalecenia"), QStringLiteral("Proszę zgłosić się:"), QStringLiteral("Wydano recepty:"),
          QStringLiteral("Wydano zwolnienie od: do:"), QStringLiteral("Wydano skierowanie:")},
         {QStringLiteral("Część III"), QStringLiteral("Zgłoszenie z powodu"), QStringLiteral("Opis:")}},
        {"FORM_GIN filled", ginPelny, {}, 0, Brak, false, false, 2,
         {QStringLiteral("Część I - Wywiad"), QStringLiteral("Zgłoszenie z powodu: Kontrola"),
          QStringLiteral("Ostatnia miesiączka: 01-12-2026"), QStringLiteral("Część II - Badanie przedmiotowe"),
          QStringLiteral("Tarcza: gładka"), QStringLiteral("Wydzielina:"), QStringLiteral("Macica prawidłowej wielkości"),
          QStringLiteral("Część III - USG"), QStringLiteral("Rodzaj badania USG: dopochwowe"),
          QStringLiteral("Jajniki bez zmian"), QStringLiteral("Część IV - Zalecenia"),
          QStringLiteral("Wydano zwolnienie od: 10-12-2026 do: 14-12-2026")},
         {QStringLiteral("Poronienia:")}},
        {"FORM_GIN recommendations", ginPelny, zalecenia, 0, Brak, true, false, 2,
         {QStringLiteral("Zalecenia:"), zalecenia},
         {QStringLiteral("Część"), QStringLiteral("Rozpoznanie"), QStringLiteral("Opis:")}},
        {"FORM_KOSM empty", kosmPusty, {}, 0, Brak, false, false, 2,
         {QStringLiteral("ROZPOZNANIE:"), QStringLiteral("ZABIEGI:")},
         {QStringLiteral("TRĄDZIK:"), QStringLiteral("ANOMALIA:"), QStringLiteral("WYWIAD:"), QStringLiteral("PIELĘGNACJA"),
          QStringLiteral("Rodzaj cery"), QStringLiteral("Opis:"), QStringLiteral("Rozpoznanie"),
          QStringLiteral("Domowe zabiegi")}},
        {"FORM_KOSM filled", kosmPelny, {}, 0, Brak, false, false, 2,
         {QStringLiteral("ROZPOZNANIE:"), QStringLiteral("Rodzaj cery: mieszana"), QStringLiteral("WYWIAD:"),
          QStringLiteral("Choroby: brak"), QStringLiteral("ZABIEGI:"),
          QStringLiteral("Zabieg na twarz: Peeling kawitacyjny, Maska algowa"), QStringLiteral("Olejek: Olejek różany"),
          QStringLiteral("Kwasy: Kwas migdałowy"), QStringLiteral("Obserwacje:"), QStringLiteral("Masaż twarzy:"),
          QStringLiteral("Henna:"), QStringLiteral("Domowe zabiegi pielęgnacyjne:"), QStringLiteral("Krem na noc"),
          QStringLiteral("Tonik")},
         {QStringLiteral("TRĄDZIK:"), QStringLiteral("Maska:"), QStringLiteral("#"), QStringLiteral("|"),
          QStringLiteral("Zakupione kosmetyki:"), QStringLiteral("Dodatki do zabiegu")}},
    };

    // Set once for the whole table. The first case expects the pair as the line "Atrybut 1:
    // niebieski".
    forma->NazwaPola1 = QStringLiteral("Atrybut 1");
    forma->WartoscPola1 = QStringLiteral("niebieski");
    // Brak ends in the default branch and gives -1, so no procedures or coded diagnoses are found
    // for it.
    const auto idWizyty = [&](Wizyta w) {
        switch (w) {
        case Rozpoznan: return wizytaRozpoznan;
        case ABC: return wizytaABC;
        case Zabiegow: return wizytaZabiegow;
        default: return -1;
        }
    };
    for (const Przypadek& p : przypadki) {
        // Adds the case's description to failure messages, including those raised inside DoPdf.
        SCOPED_TRACE(p.opis);
        // A shared setting, assigned in every pass so that a case does not inherit the value of
        // the one before.
        Ust.DrukujNazwyICD10 = p.nazwyICD10;
        forma->ListaOpis = p.listaOpis;
        // A null text means no recommendations at all and gives an empty list. A text of blanks
        // stays in the list as an entry, and that case still expects the heading "Zalecenia:".
        forma->ListaZalecenia = p.zalecenia.isNull() ? QStringList() : QStringList{p.zalecenia};
        forma->TypWizyty = p.typWizyty;
        forma->UstawStanowisko(p.stanowisko);
        const QString pdf = DoPdf(idWizyty(p.wizyta), p.tylkoZalecenia);
        // Read after DoPdf, because the title depends on the kind of printout just prepared.
        EXPECT_EQ(forma->TytulDokumentu,
                  p.tylkoZalecenia ? QStringLiteral("Zalecenia dla pacjenta") : QStringLiteral("Opis wizyty"));
        const QStringList linie = LinieTekstu(pdf);
        // The patient block and the footer belong to every variant, including the one with
        // recommendations only.
        EXPECT_TRUE(KolejnoWLiniach(linie, kBlokPacjenta));
        EXPECT_TRUE(linie.contains(QStringLiteral("Karta: 17")));
        EXPECT_TRUE(linie.contains(stopka)) << linie.join('\n').toStdString();
        EXPECT_TRUE(KolejnoWLiniach(linie, p.kolejno));
        // The line breaks are kept in the joined text, so a forbidden text cannot be matched
        // across the end of one line and the start of the next.
        const QString calosc = linie.join(QLatin1Char('\n'));
        for (const QString& b : p.brak)
            EXPECT_FALSE(calosc.contains(b)) << "unexpected \"" << b.toStdString() << "\" in:\n" << calosc.toStdString();
    }
    // Checked once after the table, so a message from any of the cases fails the test.
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
}

// A description or recommendations of some five pages: every line is printed, once and in order, and the
// footer counts the pages the PDF has.
TEST_F(OpisWizyty, DlugiOpisIZaleceniaCaleWKolejnosci)
{
    // Anchored at both ends, so a line that was broken up or run together with another is not
    // counted.
    static const QRegularExpression linia(QStringLiteral("^Linia opisu (\\d+)$"));
    for (const bool zalecenia : {false, true}) {
        SCOPED_TRACE(zalecenia ? "recommendations" : "description");
        QStringList tekst;
        QList<int> oczekiwane;
        for (int i = 1; i <= 320; ++i) {
            tekst << QStringLiteral("Linia opisu %1").arg(i);
            oczekiwane << i;
        }
        // Only one of the lists is filled. With the text in both, a line lost from one could be
        // made up for by the other.
        forma->ListaOpis = zalecenia ? QStringList() : tekst;
        forma->ListaZalecenia = zalecenia ? tekst : QStringList();
        forma->TypWizyty = 0;
        const QString pdf = DoPdf(-1, zalecenia);
        const int stron = pomoc::StronyTekstu(pdf).size();
        // Five pages mean at least four page breaks, the places where lines could be lost or
        // repeated.
        EXPECT_GE(stron, 5);
        QList<int> przeczytane;
        // Headings, patient data and footers do not match the pattern, which leaves the numbers of
        // the printed lines in reading order.
        for (const QString& l : LinieTekstu(pdf)) {
            const auto m = linia.match(l);
            if (m.hasMatch())
                przeczytane << m.captured(1).toInt();
        }
        // Comparing whole lists catches a missing number, a repeated one and a swapped pair alike.
        EXPECT_EQ(przeczytane, oczekiwane) << "each line once, in order";
        // arg() replaces both %1 marks with the page count, so for five pages this looks for "--
        // Strona 5 z 5 --", the footer of the last page.
        EXPECT_TRUE(LinieTekstu(pdf).join(QLatin1Char('\n')).contains(QStringLiteral("-- Strona %1 z %1 --").arg(stron)));
    }
}

// Inspects the prepared document directly, without a PDF, because an empty visit name leaves a
// table but no text to read back.
TEST_F(OpisWizyty, PustyOpisMaNaglowekAWizytaBezNazwyTabele)
{
    // Drops the visit data filled in by SetUp, so neither the patient block nor the visit name has
    // anything to show.
    forma->DaneWizyty = {};
    forma->ListaOpis.clear();
    forma->ListaZalecenia.clear();
    forma->PrzygotujOpisWizyty(-1, false);
    const std::vector<pomoc::Akapit> akapity = pomoc::Akapity(forma->RichViewEdit1);
    // patient block, the visit name's table, the heading over nothing, and the closing paragraph
    ASSERT_GE(akapity.size(), 3u);
    // The helper shows a table as "[tabela]", so these two lines state that both tables are there
    // even without data.
    EXPECT_EQ(akapity[0].tekst, QStringLiteral("[tabela]"));
    EXPECT_EQ(akapity[1].tekst, QStringLiteral("[tabela]"));
    EXPECT_EQ(akapity[2], (pomoc::Akapit{QStringLiteral("Opis:"), 17}));
    EXPECT_FALSE(forma->TrybRecepty);
}

// The results grid as a table: narrower label columns, pale borders, styles by column, "#" as blanks.
TEST_F(OpisWizyty, SiatkaWynikowJakoTabela)
{
    forma->ListaOpis = QStringList{QStringLiteral("Badanie krwi")};
    forma->PrzygotujOpisWizyty(wizytaZabiegow, false);
    const std::vector<QTextTable*> tabele = pomoc::Tabele(forma->RichViewEdit1);
    // patient block, visit name, one grid (the grid without rows adds none)
    ASSERT_EQ(tabele.size(), 3u);
    QTextTable* siatka = tabele[2];
    ASSERT_EQ(siatka->rows(), 2);
    ASSERT_EQ(siatka->columns(), 4);
    // The list has one entry per column, and its size is checked before it is indexed below.
    const QList<QTextLength> szerokosci = siatka->format().columnWidthConstraints();
    ASSERT_EQ(szerokosci.size(), 4);
    // The columns are label, unit, value and norm, as in "Hemoglobina", "g/dl", "14,2", "12-16".
    // The label column is the wide one.
    const double oczekiwane[] = {215, 80, 80, 80};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(szerokosci[k].rawValue(), oczekiwane[k]) << "column " << k;
    // The conversion gives access to the border properties, which a plain character format does
    // not offer.
    const QTextTableCellFormat ramka = siatka->cellAt(0, 0).format().toTableCellFormat();
    EXPECT_EQ(ramka.topBorder(), 1);
    EXPECT_EQ(ramka.topBorderBrush().color(), QColor(0xEF, 0xEF, 0xEF));
    struct Komorka {
        int w, k;
        const char* tekst;
        int stylTekstu, stylAkapitu;
    };
    // Rows and columns count from zero here. Cells (1, 1) and (1, 3) are left out because that row
    // has no unit or norm, and the check of a text style needs some text. The "#" of the second
    // row is expected as five blanks.
    for (const Komorka& c : {Komorka{0, 0, "Hemoglobina", 10, 0}, Komorka{0, 1, "g/dl", 21, 3},
                             Komorka{0, 2, "14,2", 11, 3}, Komorka{0, 3, "12-16", 10, 0},
                             Komorka{1, 0, "Uwagi", 10, 0}, Komorka{1, 2, "     ", 11, 3}}) {
        SCOPED_TRACE(c.tekst);
        const QTextTableCell komorka = siatka->cellAt(c.w, c.k);
        const QTextBlock blok = komorka.firstCursorPosition().block();
        EXPECT_EQ(blok.text(), QString::fromUtf8(c.tekst));
        EXPECT_EQ(blok.blockFormat().intProperty(mir::druk::NumerStyluAkapitu), c.stylAkapitu);
        // A block without text has no fragment, so this must hold before the first fragment is
        // read below.
        ASSERT_TRUE(blok.begin() != blok.end());
        EXPECT_EQ(blok.begin().fragment().charFormat().intProperty(mir::druk::NumerStyluTekstu), c.stylTekstu);
    }
}

// Gives the form one good picture between a broken file and a missing one, and expects that
// picture alone, at the same size in the document and in the PDF.
TEST_F(OpisWizyty, ZdjeciaWRozmiarzeWydruku)
{
    const QString duze = dane.filePath(QStringLiteral("zdjecie.jpg"));
    // The sides are 10 to 7, so a print width of 200 must give a height of 200 * 700 / 1000 = 140.
    pomoc::ZapiszObrazKoloru(duze, QColor(40, 120, 200), QSize(1000, 700));
    const QString zepsute = dane.filePath(QStringLiteral("zepsute.jpg"));
    {
        // The enclosing block closes the file, so its text is on disk before the printout reads
        // it.
        QFile f(zepsute);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("to nie jest obraz");
    }
    struct Przypadek {
        int szerokosc;
        int w, h;
    };
    // A width of 0 keeps the picture's own size. A width above its own does not enlarge it: 2000
    // still gives 1000 x 700.
    for (const Przypadek p : {Przypadek{200, 200, 140}, Przypadek{0, 1000, 700}, Przypadek{2000, 1000, 700}}) {
        SCOPED_TRACE(p.szerokosc);
        forma->ListaOpis = QStringList{QStringLiteral("Zdjęcia zmian skórnych")};
        // The broken file comes first, which shows that an unreadable entry does not stop those
        // after it.
        forma->ListaZdjec = QStringList{zepsute, duze, dane.filePath(QStringLiteral("brak.jpg"))};
        forma->SzerokoscZdjec = p.szerokosc;
        const QString pdf = DoPdf(-1, false);
        // In the document: one picture, at its printed size, decoded at that size.
        const std::vector<QTextImageFormat> obrazy = pomoc::Obrazy(forma->RichViewEdit1);
        ASSERT_EQ(obrazy.size(), 1u);
        EXPECT_EQ(obrazy[0].width(), p.w);
        EXPECT_EQ(obrazy[0].height(), p.h);
        // In the PDF: pixel size against its ppi gives the printed size in px of the 96-dpi layout.
        const QStringList lista = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfimages"),
                                                                            {QStringLiteral("-list"), pdf}))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lista.size(), 3) << lista.join('\n').toStdString();  // two heading lines and one picture
        // Squeezed to single blanks, the row has the pixel size in columns 3 and 4 and the
        // resolution in 12 and 13. The size check below covers the highest index used.
        const QStringList k = lista[2].simplified().split(QLatin1Char(' '));
        ASSERT_GE(k.size(), 14);
        const double px = k[3].toDouble(), py = k[4].toDouble(), ppiX = k[12].toDouble(), ppiY = k[13].toDouble();
        // The stored pixels equal the printed size, so a picture printed 200 wide is embedded as
        // 200 x 140 and not as the full 1000 x 700.
        EXPECT_EQ(int(px), p.w);
        EXPECT_EQ(int(py), p.h);
        // Pixels divided by ppi give inches, and 96 brings them to layout pixels: 200 px at 96 ppi
        // is 200 again. The tolerance of 2 allows for rounding in the listed ppi.
        EXPECT_NEAR(px / ppiX * 96, p.w, 2);
        EXPECT_NEAR(py / ppiY * 96, p.h, 2);
    }
}

// Checks the finished page as a whole, with logo, header, form, signature and footer: first its
// size and left margin by numbers, then its look against a stored picture.
TEST_F(OpisWizyty, UkladStronyZLogoIStopka)
{
    QImage logo(300, 80, QImage::Format_RGB32);
    logo.fill(QColor(200, 30, 30));
    ASSERT_TRUE(logo.save(dane.filePath(QStringLiteral("logo.png"))));
    // The setting holds the bare file name, while the picture itself was saved in dane.
    Ust.NaglowekLogo = QStringLiteral("logo.png");
    forma->ZrodloNaglowka = [] { return QStringLiteral("Gabinet Lekarski Zdrowie\r\nul. Łąkowa 5, Kraków"); };
    // Replaces the single footer line from SetUp with two, so the picture also shows how a longer
    // footer is laid out.
    forma->ListaStopka = QStringList{QStringLiteral("Gabinet Zdrowie, ul. Łąkowa 5"), QStringLiteral("tel. 12 345 67 89")};
    forma->ListaOpis = Formularz({{"FORM_TYPE", "FORM_OPIS2"},
                                  {"MemoOpisBadPod", "Kaszel od tygodnia, gorączka do 38,5°C"},
                                  {"MemoOpisCis", "120/80"},
                                  {"MemoOpisBadLeki", "Paracetamol 3 x 500 mg\r\nSyrop prawoślazowy"},
                                  {"MemoOpisBadZalec", "Dużo płynów, odpoczynek"}});
    forma->ListaZalecenia.clear();
    // Station 1 has the two-line signature, which puts it on the compared page.
    forma->UstawStanowisko(1);
    const QString pdf = DoPdf(-1, false);

    const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {pdf}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595\\.\\d* x 841\\.\\d* pts \\(A4\\)"))))
        << info.toStdString();
    // The picture comparison looks at page 1 only, so the text must not run on to a second page.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));

    // The left margin: the leftmost word of the body starts 20 mm (56.7 pt) from the edge.
    const QString bbox = QString::fromUtf8(
        wspolne::UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    static const QRegularExpression slowo(QStringLiteral("<word xMin=\"([0-9.]+)\""));
    // The starting value is far to the right of the page. If no word is found it stays there, and
    // the margin check fails instead of passing unnoticed.
    double lewy = 1e9;
    for (auto it = slowo.globalMatch(bbox); it.hasNext();)
        lewy = std::min(lewy, it.next().captured(1).toDouble());
    EXPECT_NEAR(lewy, 20 / 25.4 * 72, 2.0);

    // The page against the stored reference, with room for antialiasing differences.
    const QString wzorzec = QStringLiteral(MIR_TESTS_DIR "/print/fixtures/opis_wizyty_wzorzec.png");
    const QImage strona = pomoc::StronaJakoObraz(pdf, 1, 60);
    // When a new reference was written, the test ends as skipped, because comparing the page with
    // a picture just made from it would prove nothing.
    if (pomoc::ZapiszWzorzecNaZyczenie(strona, wzorzec))
        GTEST_SKIP() << "reference written to " << wzorzec.toStdString();
    const double rozne = pomoc::RozneOdWzorca(strona, wzorzec, 20);
    // A negative result has to stop the test here, since it would slip under the limit in the next
    // check.
    ASSERT_GE(rozne, 0);
    // The limit is one percent of the page's pixels: for a page of 500 x 700 that would be 3500.
    EXPECT_LT(rozne, strona.width() * strona.height() / 100.0) << "pixels differing: " << rozne;
}

}  // namespace
