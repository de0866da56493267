#pragma once
// The document form: the one program-wide object in which every printout is composed (never shown). It
// holds the body and the page-header documents, the page set-up, the text lists and fields through which
// callers hand data to the builders, the page-image mode flags and the builder operations they all share.
#include "data/uslugi/UslugiWydrukow.h"
#include "data/widgets/OknoPracy.h"
#include "print/Paginacja.h"
#include "print/Skierowania.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRect>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFrameFormat>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QTextTable;
class QTextCursor;
class QPainter;
class QTemporaryDir;

namespace mir {
class PytaniaIKomunikaty;
}

namespace mir::druk {

class OknoPodgladu;
class TabelaRaportu;

/// Where text goes: the end of a document, or the end of one table cell (of a document's table or of a
/// report table).
struct Miejsce {
    QTextDocument* Dokument = nullptr;
    QTextTable* Tabela = nullptr;
    TabelaRaportu* Raport = nullptr;
    int Wiersz = 0;
    int Kolumna = 0;

    Miejsce() = default;
    Miejsce(QTextDocument* d) : Dokument(d) {}  // NOLINT: a document is a place
    Miejsce(QTextTable* t, int wiersz, int kolumna);
    Miejsce(TabelaRaportu* t, int wiersz, int kolumna) : Raport(t), Wiersz(wiersz), Kolumna(kolumna) {}
};

/// Page set-up in millimetres.
struct UstawieniaStrony {
    double Lewy = 20, Prawy = 10, Gorny = 5, Dolny = 20;
    bool Pozioma = false;
    /// A sheet of its own in millimetres, as laid (Pozioma does not turn it); empty: A4.
    QSizeF ArkuszMm;
    bool operator==(const UstawieniaStrony& o) const
    {
        return Lewy == o.Lewy && Prawy == o.Prawy && Gorny == o.Gorny && Dolny == o.Dolny && Pozioma == o.Pozioma
               && ArkuszMm == o.ArkuszMm;
    }
};

/// One side of a cell border.
struct KrawedzKomorki {
    double Szerokosc = 0;  ///< px; 0 hides the side
    QColor Kolor = Qt::black;
    QTextFrameFormat::BorderStyle Styl = QTextFrameFormat::BorderStyle_Solid;
};

enum class StronaKomorki { Gora, Dol, Lewa, Prawa };

/// The look the cells of a new table can start with: every side, and the padding in px when >= 0.
struct WygladKomorek {
    KrawedzKomorki Krawedz;
    double Margines = -1;
};

}  // namespace mir::druk

class TFormCreateWydruk : public uslugi::TFormCreateWydruk {
public:
    TFormCreateWydruk();
    ~TFormCreateWydruk() override;
    TFormCreateWydruk(const TFormCreateWydruk&) = delete;
    TFormCreateWydruk& operator=(const TFormCreateWydruk&) = delete;

    // uslugi::TFormCreateWydruk
    void UstawTytulZadaniaWydruku(const QString& tytul) override { TytulZadaniaWydruku = tytul; }
    void UstawDolnyMargines(int milimetry) override;
    void UstawPrzesunieciePola(int x, int y) override;
    void UstawStanowisko(int idStanowiska) override { IdStanowiska = idStanowiska; }
    void UstawStylOpisu() override;
    /// The visit description, or with `zalecenia` the recommendations, from the visit inputs; visit -1
    /// reads no coded rows and no procedures.
    void PrzygotujOpisWizyty(int idWizyty, bool zalecenia) override;
    // Builders still to come: each says the module is not available and empties the document, so that no
    // earlier printout goes out in its place.
    void PrzygotujStronyRecepty() override;
    void PrzygotujKartePacjenta(mir::TADOQuery& pacjenci, mir::TADOQuery& wizyty, const QString& okres,
                                const OpcjeKartyPacjenta& opcje) override;
    // The output routine and the attaching to the patient's documentation.
    void UstawPacjentaDokumentacji(bool wlacz, int idPacjenta, const QString& etykieta) override;
    int PodgladWydruku(bool doPliku, const QString& plik, int rodzaj, bool otworz, bool word) override;
    std::unique_ptr<PodgladBudowy> PodgladPodczasBudowy() override;
    int PodgladWydrukuOld() override;
    void DrukujOpisBadania() override;
    int DodajDoDokumentacji(const QString& nazwa, const QString& plik, int idWizyty, int idPacjenta) override;
    bool ZapiszObrazyJakoPDF(const QString& plik, const QStringList& obrazy, QStringList* nieczytelne = nullptr) override;
    bool ObrocObrazJpeg(const QString& zrodlo, int kod, const QString& cel) override;
    bool RysujObrazDopasowany(QPainter& p, const QString& plik, int szerokosc, int wysokosc) override;
    int RysujMiniature(QPainter& p, const QRect& prostokat, int margines, const QString& plik, bool pelnaJakosc,
                       MiniaturaObrazu* wynik, bool ramka) override;
    void PrzygotujListownik(const QString& nazwisko, const QString& pesel, const QString& adres) override;
    void PrzygotujSzkic(const QString& plik, const QString& nazwisko, const QString& opis) override;
    bool ZapiszRTFIOtworz(const QString& plik) override;
    // Builders registered by other subsystems (BudowniczowieZewnetrzni)
    void PrzygotujZaswiadczenieOL9N14() override;
    void PrzygotujZlecenieWyrobyMedyczne() override;
    void PrzygotujZaswiadczenieNiepelnosprawnosc() override;
    void PrzygotujOrzeczenieEpidemiologiczne() override;
    void PrzygotujOrzeczenieKierowcy() override;
    void PrzygotujOrzeczenieNegatywne() override;
    void PrzygotujOrzeczenieOkresowe() override;
    void PrzygotujSkierowanieFizjoterapia() override;
    void PrzygotujSkierowanieNaBadania() override;
    void PrzygotujSkierowanieSzpitalPsychiatryczny() override;
    void PrzygotujZaswiadczenieSanitarne() override;
    void PrzygotujBadaniePsychiatryczne(const uslugi::MigawkaFormularza& wywiad, const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty,
        QStringList& wyniki) override;
    void PrzygotujBadaniePsychiatryczneKolejne(const uslugi::MigawkaFormularza& wywiad, const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty,
        QStringList& wyniki) override;
    void PrzygotujBadaniePsychologiczne(const uslugi::MigawkaFormularza& wywiad, const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty,
        QStringList& wyniki) override;
    void PrzygotujWynikiLaboratoryjne(const QString& pacjent, const QString& dataUrodzenia, const QString& tekst) override;
    void PrzygotujWynikEcho(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujWynikUSGTetnicDoglowowych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujWynikUSGTetnicKonczynDolnych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujWynikUSGZylKonczynDolnych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujWynikUSGTetnicNerkowych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujWynikEchoObciazeniowe(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujWynikTestuPionizacyjnego(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujWynikEchoTEE(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujBadaniePodmiotowe(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    void PrzygotujBadaniePrzedmiotowe(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) override;
    // The statistics registered by their subsystem (BudowniczowieZewnetrzni).
    void PrzygotujPacjentowBezWizyt(const QString&, int, int) override;
    void PrzygotujZestawieniePoradZaRok(int, const QString&, int) override;
    void PrzygotujHistorieChoroby(const uslugi::DaneHistoriiChoroby& dane) override;
    void PrzygotujSkierowaniePracownia(int tryb, const uslugi::MigawkaFormularza& skierowanie) override;
    void PrzygotujSkierowanieLaboratorium(const uslugi::MigawkaFormularza& skierowanie) override;
    void PrzygotujZestawienieBadanLab(const QString& pacjent, const QString& pesel, const QString& adres,
                                      const QList<uslugi::GrupaBadanWydruku>& grupy) override;
    void PrzygotujSkierowanieHistopatologia(const uslugi::MigawkaFormularza& karta) override;
    void PrzygotujAnkieteKwalifikacyjna(const uslugi::MigawkaFormularza& upowaznienie, const QString& pytania) override;
    void PrzygotujUpowaznienie(const uslugi::MigawkaFormularza& upowaznienie, bool puste) override;
    void PrzygotujOswiadczenie(int rodzaj, const QString& nazwa, const QString& adres, const QString& pesel,
        const QString& telefon, const QString& wiek, const QString& tytul, const QString& tekst) override;
    void PrzygotujZaswiadczenieLekarskie(const uslugi::MigawkaFormularza& formularz) override;
    void PrzygotujSkierowanieTK(const uslugi::MigawkaFormularza& formularz) override;
    void PrzygotujSkierowanieTKAmbulatoryjne(const uslugi::MigawkaFormularza& formularz) override;
    void PrzygotujSkierowanieRM(const uslugi::MigawkaFormularza& formularz) override;
    void PrzygotujSkierowanieRM2(const uslugi::MigawkaFormularza& formularz) override;
    void PrzygotujSkierowanieSzpital(const uslugi::MigawkaFormularza& formularz) override;
    void PrzygotujInformacjeDlaLekarza(const uslugi::MigawkaFormularza& formularz) override;
    void PrzygotujInformacjeDlaLekarza2008(const uslugi::MigawkaFormularza& formularz) override;
    void PrzygotujWynikKonsultacji(const uslugi::MigawkaFormularza& formularz) override;
    void PrzygotujOswiadczenieZabieg(const uslugi::MigawkaFormularza& formularz) override;
    void PrzygotujZgodeNaZabieg(const uslugi::MigawkaFormularza& formularz) override;
    void PrzygotujKarteInformacyjna(const uslugi::MigawkaFormularza& formularz) override;
    QStringList ObrazyStronPDF() const override { return ListaObrazowStron; }
    /// Switched off, each page-image mode removes its form's page files, which hold the patient's data.
    void UstawTrybZleceniaWyrobow(bool wlacz) override;
    void UstawTrybNiepelnosprawnosci(bool wlacz) override;
    void UstawTrybOL9N14(bool wlacz, bool ol9) override;
    void UstawTrybPlikuPDF(bool wlacz) override { TrybPlikuPDF = wlacz; }
    void UstawLewyMargines(double milimetry) override { Strona.Lewy = milimetry; }
    bool PodgladWydrukowano() const override;
    bool PodgladDolaczono() const override;
    void PrzygotujRaportKartyKlienta(const QString& tytul, bool adres, bool daneKontaktowe, bool transakcje) override;
    void PrzygotujPowtorzonePesel(const QString& tytul) override;

    /// Where the form's messages go (message boxes when null).
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// The preview window the output routine shows; without one the preview is not available.
    std::function<mir::druk::OknoPodgladu*()> ZrodloPodgladu;

    // Documents
    QTextDocument RichViewEdit1;       ///< the body
    QTextDocument RichViewEditHeader;  ///< the page header, printed at the top of every page

    /// The page set-up of the document being built; every build starts from the defaults.
    mir::druk::UstawieniaStrony Strona;
    /// Empties the body, takes the default page set-up and clears TrybRecepty: the start of every builder.
    void WyczyscDokument();
    /// Empties a document, leaving the empty block that the next paragraph takes over; it has no layout
    /// until its width is set (Formatuj), so that building it costs no layout.
    static void Wyczysc(QTextDocument& dokument);

    // Fields, in the order of the form; those callers set are uslugi::PolaDokumentu
    int RodzajDruku = 0;
    int IdStanowiska = -1;
    QStringList ListaRobocza;
    QRect ProstokatPola;
    int PrzesuniecieXPola = 0;
    int PrzesuniecieYPola = 10;
    QString TytulZadaniaWydruku;
    QString PlikPDFZewnetrzny;
    QStringList ListaObrazowStron;
    bool TrybZaswiadczeniaN9N14 = false;
    bool WzorN9 = false;
    bool TrybZleceniaWyrobow = false;
    bool TrybZaswiadczeniaNiepelnosprawnosc = false;
    bool TrybPlikuPDF = false;
    int StylOpisu = 0;
    QString Memo1;
    /// Fixed legal texts printed under occupational-medicine rulings and referrals, their lines joined by
    /// line feeds; the reports subsystem fills them when it registers its builders (empty before).
    QString MemoMedycynaPracyBOPouczenie, MemoMedycynaPracyOLNegPouczenie, MemoMedycynaPracySkierowanie;

    /// The settings window's header text (MemoNaglowek), read at every header build. Unset: no lines.
    std::function<QString()> ZrodloNaglowka;

    // Builder operations -------------------------------------------------------------------------

    /// Adds a piece (t, p): text without line breaks in text style t; p >= 0 starts a paragraph of
    /// style p, p = -1 continues the current paragraph (or starts one of style 0 where there is none).
    static void DodajTekst(const mir::druk::Miejsce& gdzie, const QString& tekst, int t, int p);
    /// Adds lines (t; f, o): the first line as (t, f), every further one as (t, o). CR, LF, CR LF and
    /// LF CR each count as one break.
    static void DodajLinie(const mir::druk::Miejsce& gdzie, const QString& tekst, int t, int f, int o);
    /// The text cut at its line breaks as DodajLinie cuts it.
    static QStringList PodzielNaLinie(const QString& tekst);

    /// A table of `wiersze` × `kolumny` at the end of the place; every cell holds one empty paragraph of
    /// styles 0. Collapsed borders, no spacing, no background, no visible border until one is set.
    /// `szerokosc` px, or 0 for as wide as the page. With `wyglad` the cells start with its sides and padding,
    /// as UstawKrawedzieKomorki would give them, so that a long table's look set later changes little.
    static QTextTable* DodajTabele(const mir::druk::Miejsce& gdzie, int wiersze, int kolumny, double szerokosc = 0,
                                   const mir::druk::WygladKomorek* wyglad = nullptr);
    /// A report table (see TabelaRaportu) of `wiersze` rows at the end of the document `gdzie`, the columns
    /// `szerokosci` px wide: the form of a long list, which Qt would take seconds to lay out as a table.
    static mir::druk::TabelaRaportu* DodajTabeleRaportu(const mir::druk::Miejsce& gdzie, int wiersze,
                                                        const std::vector<double>& szerokosci,
                                                        const mir::druk::WygladKomorek& wyglad);
    /// Appends one row, its cells prepared as those of a new table.
    static void DodajWiersz(QTextTable* tabela);
    /// The preferred width of a column in px; a negative width is that many per cent of the table's.
    static void UstawSzerokoscKolumny(QTextTable* tabela, int kolumna, double piksele);
    static void ScalKomorki(QTextTable* tabela, int wiersz, int kolumna, int wierszy, int kolumn);
    static void UstawKrawedz(QTextTable* tabela, int wiersz, int kolumna, mir::druk::StronaKomorki strona,
                             const mir::druk::KrawedzKomorki& krawedz);
    /// Every side of one cell, and with `margines` >= 0 its padding in px, in one change.
    static void UstawKrawedzieKomorki(QTextTable* tabela, int wiersz, int kolumna, const mir::druk::KrawedzKomorki& krawedz,
                                      double margines = -1);
    /// Every side of every cell.
    static void UstawKrawedzieWszystkich(QTextTable* tabela, const mir::druk::KrawedzKomorki& krawedz);
    static void UstawWyrownaniePionowe(QTextTable* tabela, int wiersz, int kolumna, Qt::Alignment wyrownanie);
    static void UstawMarginesKomorki(QTextTable* tabela, int wiersz, int kolumna, double piksele);
    /// The table placed as paragraph style `p` aligns its paragraphs.
    static void UstawWyrownanieTabeli(QTextTable* tabela, int p);
    /// The paginator keeps the table on one page where it fits on one.
    static void UstawTrzymajRazem(QTextTable* tabela, bool razem);
    /// Every paragraph of the cell gets paragraph style p.
    static void UstawStylAkapitowKomorki(QTextTable* tabela, int wiersz, int kolumna, int p);
    /// An inline picture, vertically centred, continuing the current paragraph, printed at the size given
    /// in px (0: the picture's own).
    static void DodajObraz(const mir::druk::Miejsce& gdzie, const QImage& obraz, double szerokosc = 0, double wysokosc = 0);
    /// The next paragraph or table added to the document starts a new page.
    static void ZlamStronePrzedNastepnym(QTextDocument& dokument);

    /// "[town], dd-MM-yyyy r." of the form's work station.
    QString MiejsceIData() const;
    /// The text followed by two blanks for every character by which it is shorter than `szerokosc`.
    static QString DopelnijSpacjami(const QString& tekst, int szerokosc);

    // Header and logo ----------------------------------------------------------------------------

    void DodajNaglowek(bool bezNaglowka, const QString& pacjent, const QString& pesel, bool wDokumencieNaglowka);
    /// 1 done, 0 no file or it cannot be re-encoded, -1 the picture cannot be loaded.
    int DodajLogo(const QString& plik, int najwiekszaSzerokosc, QTextTable* tabela);
    QString PrzygotujLogo(const QString& plik, int najwiekszaSzerokosc, QRect* prostokat);
    /// Marks a table whose rows above the first are drawn with a dotted line along their top.
    static void RysujKropkowanaKrawedz(QTextTable* tabela);
    /// The least height of a cell in px; a cell whose content needs more grows.
    static void UstawWysokoscKomorki(QTextTable* tabela, int wiersz, int kolumna, double piksele);
    /// The end of a build: lays the document out `szerokoscTekstu` px wide, gives the marked tables
    /// their dotted lines from the borders set by then and the cells their least heights. The layout
    /// is at a fixed 96 dpi, so heights found here hold on paper.
    static void Formatuj(QTextDocument& dokument, double szerokoscTekstu);
    /// The width of the text between the margins of Strona, in px.
    double SzerokoscTekstu() const;

    // Sign fields --------------------------------------------------------------------------------------

    /// Records an area of a printed page as ProstokatPola, in PDF points with the offsets
    /// PrzesuniecieXPola/PrzesuniecieYPola added. x and y are pixels from the top-left corner of the page's
    /// text area (inside the margins of Strona); with `wiersze` > 0 the area is `wiersze` × `wysokosc` high
    /// and ends at y, otherwise it is `wysokosc` high and starts there.
    void UstawProstokatPola(int x, int y, int szerokosc, int wysokosc, int wiersze);
    /// Pixels of the 96-dpi layout as whole PDF points, truncated toward zero.
    static int PikseleNaPunkty(double piksele);
    /// The printed mark of a choice: "[ X ]" or "[   ]".
    static QString ZnakWyboru(bool wybrany);
    /// The text style of a printed choice mark: the fixed-width bold style, so both marks are as wide.
    static int StylZnakuWyboru(bool pusty, bool wybrany);
    /// A cell of a body table as printed by the last pagination (Paginuj): its page (from 1) in `strona`,
    /// and its rectangle in pixels from the top-left corner of that page's text area.
    QRect KomorkaNaStronie(QTextTable* tabela, int wiersz, int kolumna, int* strona) const;

    // Pages ------------------------------------------------------------------------------------------

    /// The pages of the last pagination.
    mir::druk::UkladStron UkladWydruku;
    /// Cuts the body with its header into pages of the page set-up; LiczbaStron becomes their count
    /// (0 for an empty body).
    int Paginuj();
    /// What the paginator draws behind and around page `strona` of the last pagination: the page image,
    /// the footer or the fixed layout. `podglad`: for the preview, which alone notes a missing page image.
    void RVPrint1PagePrepaint(QPainter& p, int strona, bool podglad);
    /// A document of the pages of an external PDF file: one empty page per page of the file, its picture
    /// behind it. The pictures go into a folder of the document's own, removed at the next build and at
    /// exit; nothing is written beside the file. False when the file cannot be read (the document is then
    /// empty).
    bool PrzygotujWydrukPDF(const QString& tytul, const QString& plikPdf) override;
    /// The statement of prescriptions for the payer has no content of its own: the document is emptied
    /// (body, header, page images and fixed layout), so no earlier printout can go out in its place.
    void PrzygotujZestawienieRecept(const QDate& od, const QDate& doDnia, int zakresStanowisk, int status,
                                    bool dlaNfz, const QString& pierwszyNumer, int idPacjenta);

    // Parts of the visit description -----------------------------------------------------------------

    /// The body of a description form stored in gRaportForm; without `pelny` only the items the
    /// recommendations printout carries.
    void DodajOpis2(bool pelny);
    /// The four parts of a gynaecological visit stored in gRaportForm.
    void DodajOpisGinekologiczny();
    /// The sections of a cosmetology visit stored in gRaportForm.
    void DodajOpisKosmetyczny();
    /// One performed procedure: a results grid as a table, any other description as text under the code
    /// and the numbered name.
    void DodajWykonanaProcedure(const QString& nazwa, const QString& dotyczy, const QString& opis, const QString& kod);
    // Prescription ------------------------------------------------------------------------------------

    /// Draws page `strona` (from 1) of the prescription on a painter whose unit is the millimetre.
    void RysujRecepte(QPainter& mm, int strona);
    /// The settings window's prescription header, used when the station has none. Unset: none.
    std::function<QString()> ZrodloNaglowkaRecepty;
    /// Today for the issue date; unset: the system's date.
    std::function<QDate()> ZegarRecepty;

    // Referrals on the prescription paper ---------------------------------------------------------------

    /// The referral a fixed-layout page is drawn from: the texts of the snapshot the builder was given.
    mir::druk::TekstySkierowania SkierowanieNaRecepcie;
    /// Draw the diagnostic or specialist referral (RodzajDruku 2, 3) or the laboratory referral (4) on a
    /// painter whose unit is the millimetre; each also names the document.
    void RysujSkierowanie(QPainter& mm, int strona);
    void RysujSkierowanieLab(QPainter& mm, int strona);

    /// Empties the body, the header, the page images and the fixed layout, without a word: what a builder
    /// that failed leaves.
    void BezDokumentu() override;

private:
    static void ZarejestrujMalarzaRecepty();
    static void ZarejestrujMalarzySkierowan();
    /// The fixed-layout referral: one empty page on the prescription paper, no copy to the documentation.
    void PrzygotujSkierowanieNaRecepcie(int rodzajDruku, const mir::druk::TekstySkierowania& teksty);
    /// The referral of fixed layout `rodzaj` (2, 3 or 4) as both painters draw it.
    void RysujSkierowanieNaRecepcie(QPainter& mm, int rodzaj);
    mir::druk::UstawieniaStrony domyslnaStrona_;
    std::unique_ptr<QTemporaryDir> obrazyPdf_;
};

/// The JPEG working copy "tempfile.jpg" in the configuration folder of the picture, no wider than
/// `najwiekszaSzerokosc`; the picture's own rectangle in `prostokat`. "" on any failure, and then no half
/// copy is left behind.
QString KonwertujObrazNaJpeg(const QString& plik, int najwiekszaSzerokosc, QRect* prostokat);

/// The program's document form.
TFormCreateWydruk& FormCreateWydruk();

/// A long report in the form's preview while it is still being built under a wait window (mir::OknoPracy):
/// once the work has lasted half a second and its pages so far fill more than one, the preview shows them, in
/// place of the wait window, and follows the report as it grows at the work's turns (KrokPracy). Closing the
/// preview or its "Przerwij" stops the work as the wait window's button does. The building ends with
/// PodgladWydruku, which shows the whole report in the same window, or, when the work was stopped, with
/// BezDokumentu. Made after the wait window, within its life.
class PodgladNarastajacy : public uslugi::TFormCreateWydruk::PodgladBudowy {
public:
    explicit PodgladNarastajacy(TFormCreateWydruk& forma);
    ~PodgladNarastajacy() override;
    PodgladNarastajacy(const PodgladNarastajacy&) = delete;
    PodgladNarastajacy& operator=(const PodgladNarastajacy&) = delete;
    /// The preview was shown before the report was whole.
    bool Pokazany() const { return okno_ != nullptr; }

    /// How long the work goes on before its pages are shown: a report ready sooner is shown whole, as ever.
    /// Its first page is on screen well within two seconds of the click.
    static constexpr int kPoMs = 500;
    /// The most rows measured at one turn: after a column widened late the pages catch up over a few turns,
    /// the preview answering between them.
    static constexpr int kWierszyNaTure = 100000;

private:
    mir::TuraPodgladu Tura(double czesc);
    TFormCreateWydruk& forma_;
    mir::druk::StronyNarastajace strony_;
    mir::druk::OknoPodgladu* okno_ = nullptr;
    QElapsedTimer zegar_;
    /// When the pages are next tried: a report not yet a page long, or not one that grows by a table's rows,
    /// is laid out again only after a pause ten times as long as the try took.
    qint64 nastepnaProba_ = kPoMs;
};
