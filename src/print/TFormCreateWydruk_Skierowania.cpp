// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The referrals to a diagnostic laboratory, a specialist clinic and a laboratory: as rich text, or, with the
// dialog's "Drukuj jak receptę", as one empty page that the painters below draw on the prescription paper.
#include "print/MalowanieStron.h"
#include "print/PlotnoMm.h"
#include "print/Recepta.h"
#include "print/Skierowania.h"
#include "print/TFormCreateWydruk.h"
#include "print/ZadaniaDruku.h"
#include "data/stanowiska/Stanowiska.h"
#include "shell/Podajniki.h"
#include "shell/Ustawienia.h"

#include <QtGui/QPainter>

using mir::druk::Miejsce;
using mir::druk::PlotnoMm;
using mir::druk::TekstySkierowania;

namespace {

// Text styles and paragraph styles of the style sheet the referrals use.
constexpr int tNormalny = 0, tStopka = 3, tTab = 10, tNazwa = 12, tPogrubiony = 14, tDoWypelnienia = 15;
// Where a call passes -1 instead of one of these, the text carries on the open paragraph. A label
// opens a paragraph with pLewy and its value, added with -1, stands on the same line.
constexpr int pSrodek = 1, pLewy = 2, pPrawy = 3;

QString Spacje(int n) { return QString(n, QLatin1Char(' ')); }

void Pusty(const Miejsce& m, int t, int p) { TFormCreateWydruk::DodajTekst(m, QString(), t, p); }

// A memo's text: each of its lines a bold paragraph on the left.
void Memo(const Miejsce& m, const QString& tekst) { TFormCreateWydruk::DodajLinie(m, tekst, tPogrubiony, pLewy, pLewy); }

// The signature block closing a referral: two empty title lines, the dotted line and its caption.
void Podpis(const Miejsce& m, int kropki, const QString& podpis)
{
    Pusty(m, tNazwa, pSrodek);
    Pusty(m, tNazwa, pSrodek);
    // The dotted line is made of spaces in the tDoWypelnienia style, so kropki sets its length in
    // characters.
    TFormCreateWydruk::DodajTekst(m, Spacje(kropki), tDoWypelnienia, pPrawy);
    TFormCreateWydruk::DodajTekst(m, podpis, tStopka, pPrawy);
}

constexpr int kZawijanie = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
constexpr int kSrodek = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

}  // namespace

// Kinds 2 and 3 share one painter, which tells them apart by RodzajDruku at painting time; kind 4
// has its own. These numbers must agree with the ones the preparing methods pass on.
void TFormCreateWydruk::ZarejestrujMalarzySkierowan()
{
    using mir::druk::FormaUkladuStalego;
    const auto skierowanie = [](QPainter& mm, int strona) { FormaUkladuStalego().RysujSkierowanie(mm, strona); };
    mir::druk::ZarejestrujUkladStaly(2, skierowanie);
    mir::druk::ZarejestrujUkladStaly(3, skierowanie);
    mir::druk::ZarejestrujUkladStaly(4, [](QPainter& mm, int strona) { FormaUkladuStalego().RysujSkierowanieLab(mm, strona); });
}

// Hands a referral over to the painters: the kind goes into RodzajDruku and the texts into
// SkierowanieNaRecepcie, where RysujSkierowanieNaRecepcie reads them when the page is drawn. Both
// preparing methods come here when their setting asks for prescription paper, and they return
// straight after.
void TFormCreateWydruk::PrzygotujSkierowanieNaRecepcie(int rodzajDruku, const TekstySkierowania& teksty)
{
    WyczyscDokument();
    // The drawn form is never the copy kept with the patient: that one is built again as rich text.
    IdPacjentaDokumentacji = -1;
    IdWizytyDokumentacji = -1;
    TrybRecepty = true;
    RodzajDruku = rodzajDruku;
    SkierowanieNaRecepcie = teksty;
    Strona.ArkuszMm = mir::druk::ArkuszStanuMm(mir::StanDrukarki());
    DodajNaglowek(true, QString(), QString(), true);
    // The title stays empty until the painter sets the one that fits the kind.
    TytulDokumentu.clear();
    // The one empty item that makes the single page (as the prescription's pages are made).
    DodajTekst(&RichViewEdit1, QString(), tTab, 0);
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}

// Prepares the referral to a clinic when tryb is 2 and to a diagnostic laboratory otherwise. Both
// share one layout and differ in their wording, and in the second signature that the laboratory
// adds at the end.
void TFormCreateWydruk::PrzygotujSkierowaniePracownia(int tryb, const uslugi::MigawkaFormularza& skierowanie)
{
    const TekstySkierowania t = mir::druk::TekstySkierowaniaPracownia(tryb, skierowanie);
    if (Ust.SkierowaniaDrukRecepta) {
        // Mode 1 becomes kind 2 and mode 2 becomes kind 3, the numbers registered for these
        // painters. A mode outside 1 and 2 would not fit: 0 would give 1, the prescription's own
        // number.
        PrzygotujSkierowanieNaRecepcie(tryb + 1, t);
        return;
    }
    const bool pracownia = tryb != 2;
    WyczyscDokument();
    DodajNaglowek(false, QString(), QString(), true);
    TytulDokumentu = pracownia ? QStringLiteral("Skierowanie do pracowni diagnostycznej")
                               : QStringLiteral("Skierowanie do poradni specjalistycznej");
    const Miejsce m(&RichViewEdit1);

    DodajTekst(m, MiejsceIData(), tNormalny, pPrawy);
    Pusty(m, tNazwa, pSrodek);
    DodajTekst(m, pracownia ? QStringLiteral("SKIEROWANIE DO PRACOWNI DIAGNOSTYCZNEJ")
                            : QStringLiteral("SKIEROWANIE DO PORADNI SPECJALISTYCZNEJ"),
               tNazwa, pSrodek);
    Pusty(m, tNazwa, pSrodek);
    // The ten spaces on either side carry the dotted style too, so an empty name still leaves a
    // stretch of 20 to write on.
    DodajTekst(m, Spacje(10) + t.Placowka + Spacje(10), tDoWypelnienia, pSrodek);
    DodajTekst(m, pracownia ? QStringLiteral("nazwa pracowni") : QStringLiteral("nazwa poradni"), tStopka, pSrodek);
    Pusty(m, tNormalny, pLewy);

    // The sentence is built from pieces so that the filled-in values alone are bold: fixed words
    // use tNormalny, values tPogrubiony.
    DodajTekst(m, pracownia ? QStringLiteral("Proszę o badanie ") : QStringLiteral("Proszę o  "), tNormalny, pLewy);
    DodajTekst(m, t.Rodzaj, tPogrubiony, -1);
    DodajTekst(m, pracownia ? QStringLiteral("u Pana(i)  ") : QStringLiteral("Panią (Pana)  "), tNormalny, pLewy);
    DodajTekst(m, t.Pacjent, tPogrubiony, -1);
    DodajTekst(m, QStringLiteral(", lat "), tNormalny, -1);
    DodajTekst(m, t.Wiek, tPogrubiony, -1);
    DodajTekst(m, QStringLiteral("Adres: "), tNormalny, pLewy);
    DodajTekst(m, t.Adres, tPogrubiony, -1);
    DodajTekst(m, QStringLiteral("PESEL: "), tNormalny, pLewy);
    DodajTekst(m, t.Pesel, tPogrubiony, -1);
    DodajTekst(m, QStringLiteral(", telefon:  "), tNormalny, -1);
    DodajTekst(m, t.Telefon, tPogrubiony, -1);
    Pusty(m, tNormalny, pLewy);

    DodajTekst(m, QStringLiteral("Rozpoznanie: "), tNormalny, pLewy);
    // Memo opens its own paragraph, so the diagnosis starts below its label, while the ICD10 code
    // further down follows its label on the same line.
    Memo(m, t.Rozpoznanie);
    Pusty(m, tNormalny, pLewy);
    DodajTekst(m, QStringLiteral("Kod (ICD10): "), tNormalny, pLewy);
    DodajTekst(m, t.KodICD10, tPogrubiony, -1);
    Pusty(m, tNormalny, pLewy);
    DodajTekst(m, pracownia ? QStringLiteral("Cel badania (uzasadnienie): ") : QStringLiteral("Cel porady (uzasadnienie): "),
               tNormalny, pLewy);
    Memo(m, t.Cel);
    Pusty(m, tNormalny, pLewy);
    DodajTekst(m, QStringLiteral("Badania dotychczas wykonane: "), tNormalny, pLewy);
    Memo(m, t.BadaniaWykonane);
    // Remarks made of blanks count as none. The label and the empty line before it are left out
    // with them, so no gap shows.
    if (!t.Uwagi.trimmed().isEmpty()) {
        Pusty(m, tNormalny, pLewy);
        DodajTekst(m, QStringLiteral("Uwagi: "), tNormalny, pLewy);
        Memo(m, t.Uwagi);
    }

    Podpis(m, 69, pracownia ? QStringLiteral("czytelny podpis i pieczątka lekarza") + Spacje(16)
                            : QStringLiteral("czytelny podpis i pieczątka lekarza kierującego") + Spacje(8));
    // From here on the form is for the receiving side: its dates have no data behind them and
    // print as dotted stretches of 35 and 61 spaces to be filled in by hand.
    Pusty(m, tNormalny, pLewy);
    DodajTekst(m, QStringLiteral(" "), tNormalny, pLewy);
    DodajTekst(m, pracownia ? QStringLiteral("Uwagi pracowni diagnostycznej:") : QStringLiteral("Uwagi poradni specjalistycznej:"),
               tNormalny, pLewy);
    DodajTekst(m, QStringLiteral("Data zgłoszenia się pacjenta ze skierowaniem: "), tNormalny, pLewy);
    DodajTekst(m, Spacje(35), tDoWypelnienia, -1);
    DodajTekst(m, pracownia ? QStringLiteral("Wyznaczony termin badania: ") : QStringLiteral("Termin wyznaczonej porady: "),
               tNormalny, pLewy);
    DodajTekst(m, Spacje(61), tDoWypelnienia, -1);
    if (pracownia)
        Podpis(m, 73, QStringLiteral("czytelny podpis pracownika pracowni diagnostycznej") + Spacje(5));
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}

// Works as PrzygotujSkierowaniePracownia does, but with no mode: the kind is always 4. It follows
// its own setting, SkierowaniaLabDrukRecepta, so laboratory referrals can go on prescription paper
// while the others print as rich text, or the reverse.
void TFormCreateWydruk::PrzygotujSkierowanieLaboratorium(const uslugi::MigawkaFormularza& skierowanie)
{
    const TekstySkierowania t = mir::druk::TekstySkierowaniaLaboratorium(skierowanie);
    if (Ust.SkierowaniaLabDrukRecepta) {
        PrzygotujSkierowanieNaRecepcie(4, t);
        return;
    }
    WyczyscDokument();
    DodajNaglowek(false, QString(), QString(), true);
    TytulDokumentu = QStringLiteral("Skierowanie do laboratorium");
    const Miejsce m(&RichViewEdit1);

    DodajTekst(m, MiejsceIData(), tNormalny, pPrawy);
    Pusty(m, tNazwa, pSrodek);
    DodajTekst(m, QStringLiteral("SKIEROWANIE DO LABORATORIUM"), tNazwa, pSrodek);
    Pusty(m, tNazwa, pSrodek);
    // A name of several lines stays one paragraph over one dotted line.
    DodajLinie(m, Spacje(10) + t.Laboratorium + Spacje(10), tDoWypelnienia, pSrodek, -1);
    DodajTekst(m, QStringLiteral("nazwa laboratorium"), tStopka, pSrodek);
    Pusty(m, tNormalny, pLewy);
    DodajTekst(m, QStringLiteral("Proszę o wykonanie wymienionych niżej badań:"), tNormalny, pLewy);
    DodajTekst(m, QStringLiteral("u Pana(i)  "), tNormalny, pLewy);
    DodajTekst(m, t.Pacjent, tPogrubiony, -1);
    DodajTekst(m, QStringLiteral(", lat "), tNormalny, -1);
    DodajTekst(m, t.Wiek, tPogrubiony, -1);
    DodajTekst(m, QStringLiteral("Adres "), tNormalny, pLewy);
    DodajTekst(m, t.Adres, tPogrubiony, -1);
    DodajTekst(m, QStringLiteral("PESEL "), tNormalny, pLewy);
    DodajTekst(m, t.Pesel, tPogrubiony, -1);
    DodajTekst(m, QStringLiteral(", telefon  "), tNormalny, -1);
    DodajTekst(m, t.Telefon, tPogrubiony, -1);
    Pusty(m, tNormalny, pLewy);
    DodajTekst(m, QStringLiteral("Badanie:"), tNormalny, pLewy);
    Pusty(m, tNormalny, pLewy);
    Memo(m, t.Badania);
    Podpis(m, 69, QStringLiteral("czytelny podpis i pieczątka lekarza kierującego") + Spacje(8));
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}

// Painters ------------------------------------------------------------------------------------------------

void TFormCreateWydruk::RysujSkierowanieNaRecepcie(QPainter& mm, int rodzaj)
{
    // Draws from top to bottom, with gora as the running height in millimetres. The steps between
    // blocks come from the line height e, not from the heights p.Tekst returns, so the positions
    // depend on the font and not on the texts.
    const TekstySkierowania& t = SkierowanieNaRecepcie;
    const bool laboratorium = rodzaj == 4, pracownia = rodzaj == 2;
    QString tytul, odbiorca = t.Placowka, podpisOdbiorcy;
    if (laboratorium) {
        TytulDokumentu = QStringLiteral("Skierowanie do laboratorium");
        tytul = QStringLiteral("SKIEROWANIE DO LABORATORIUM");
        odbiorca = t.Laboratorium.trimmed();
        podpisOdbiorcy = QStringLiteral("nazwa laboratorium");
    } else if (pracownia) {
        TytulDokumentu = QStringLiteral("Skierowanie do pracowni diagnostycznej");
        tytul = QStringLiteral("SKIEROWANIE DO PRACOWNI DIAGNOSTYCZNEJ");
        podpisOdbiorcy = QStringLiteral("nazwa pracowni");
    } else {
        TytulDokumentu = QStringLiteral("Skierowanie do poradni specjalistycznej");
        tytul = QStringLiteral("SKIEROWANIE DO PORADNI SPECJALISTYCZNEJ");
        podpisOdbiorcy = QStringLiteral("nazwa poradni");
    }

    PlotnoMm p(mm);
    // The layout carried by the referral texts replaces the form's UkladRecepty, the same field
    // RysujRecepte reads, and must be in place before it is turned into positions in the next
    // line.
    UkladRecepty = t.UstawienieWydruku;
    const mir::druk::UkladReceptyMm u = mir::druk::UkladReceptyZUstawien(UkladRecepty);
    const double x = u.Lewy, szer = 85;
    // The shift applies to the header alone; the date below starts at a fixed 32 mm.
    const double s = Ust.PelnaReceptaNIL ? 7 : 0;

    p.Czcionka(9, false);
    const double e = p.WysokoscLinii();
    QString naglowek = NaglowekRecepty;
    if (naglowek.isEmpty() && ZrodloNaglowkaRecepty)
        naglowek = ZrodloNaglowkaRecepty();
    p.Tekst(QRectF(x, u.Naglowek + s, szer, 30), kSrodek, naglowek);

    // The place and date keep their place on the paper whatever the header does.
    double gora = 2 + 30;
    const QDate dzis = ZegarRecepty ? ZegarRecepty() : QDate::currentDate();
    p.Tekst(QRectF(x, gora, szer, 30), Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
            ListaWszystkichStanowisk.Miejscowosc(IdStanowiska) + QStringLiteral(", ")
                + dzis.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" r."));

    // With e = 4 the title comes at 32 + 3 + 4.8 = 39.8 mm, before CalePiksele adjusts it.
    gora = p.CalePiksele(gora + 3 + 1.2 * e);
    p.Czcionka(9, true);
    p.Tekst(QRectF(x, gora, szer, 30), kSrodek, tytul);

    gora += 3 + e;
    p.Czcionka(9, false);
    p.Tekst(QRectF(x, gora, szer, 30), kSrodek,
            odbiorca + QLatin1Char('\n') + QString(72, QLatin1Char('.')) + QLatin1Char('\n') + podpisOdbiorcy);

    // Three line heights for the three lines just drawn: name, dots and caption. With e = 4 the
    // whole step is 15 mm.
    gora += 3 + 3 * e;
    // The caption's indent is counted in spaces, so the widths must be measured in the font the
    // text is drawn in. That is why this comes after the switch back from bold.
    const int spacje = mir::druk::SpacjeCentrujace(p.SzerokoscPikseli(QString(71, QLatin1Char('.'))),
                                                    p.SzerokoscPikseli(mir::druk::PodpisSkierowaniaNaRecepcie(rodzaj)),
                                                    p.SzerokoscPikseli(QStringLiteral(" ")));
    p.Tekst(QRectF(x, gora, szer, 200), kZawijanie, mir::druk::TrescSkierowaniaNaRecepcie(rodzaj, t, spacje));
}

void TFormCreateWydruk::RysujSkierowanie(QPainter& mm, int)
{
    // Any kind other than 3 is drawn as the diagnostic laboratory's. The page number is unused, as
    // preparation makes a single page.
    RysujSkierowanieNaRecepcie(mm, RodzajDruku == 3 ? 3 : 2);
}

void TFormCreateWydruk::RysujSkierowanieLab(QPainter& mm, int) { RysujSkierowanieNaRecepcie(mm, 4); }
