// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The information card and the specialist consultation result: letters the patient takes away, both of
// one shape (place and date, a centred title, the patient's labelled lines, labelled sections, the dotted
// signature line at the bottom right), each from its entry dialog's values by control name.
#include "print/TFormCreateWydruk.h"

#include <iterator>

using mir::druk::Miejsce;

namespace {

constexpr int tNormalny = 0, tStopka = 3, tNazwa = 12, tPogrubiony = 14, tDoWypelnienia = 15, tDuzy = 25;
constexpr int pSrodek = 1, pLewy = 2, pPrawy = 3;

QString Spacje(int n) { return QString(n, QLatin1Char(' ')); }

void Pusty(const Miejsce& m, int t, int p) { TFormCreateWydruk::DodajTekst(m, QString(), t, p); }

/// A bold label on a new line and its value on the same line.
void Etykieta(const Miejsce& m, const QString& etykieta, const QString& wartosc)
{
    TFormCreateWydruk::DodajTekst(m, etykieta, tPogrubiony, pLewy);
    TFormCreateWydruk::DodajTekst(m, wartosc, tNormalny, -1);
}

/// The opening both letters share: the place and date on the right, the title between empty title lines,
/// and the patient's name, PESEL and address.
void Poczatek(TFormCreateWydruk& f, const QString& tytul, const uslugi::MigawkaFormularza& m)
{
    const Miejsce d(&f.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(d, f.MiejsceIData(), tNormalny, pPrawy);
    Pusty(d, tNazwa, pSrodek);
    TFormCreateWydruk::DodajTekst(d, tytul, tNazwa, pSrodek);
    Pusty(d, tNazwa, pSrodek);
    Etykieta(d, QStringLiteral("Nazwisko i imię:   "), m.Tekst(QStringLiteral("AdvEditPacjentPacjentNazwa")));
    Etykieta(d, QStringLiteral("PESEL:   "), m.Tekst(QStringLiteral("AdvEditPacjentPESEL")));
    Etykieta(d, QStringLiteral("Adres:   "), m.Tekst(QStringLiteral("AdvEditPacjentPacjentAdres")));
}

/// The dotted signature line and its caption under it, both on the right.
void Podpis(const Miejsce& d, const QString& podpis)
{
    TFormCreateWydruk::DodajTekst(d, Spacje(69), tDoWypelnienia, pPrawy);
    TFormCreateWydruk::DodajTekst(d, podpis, tStopka, pPrawy);
}

/// Every builder's start: an empty body, the page header without a patient line, the name of a PDF copy.
void NowyDokument(TFormCreateWydruk& f, const QString& nazwa)
{
    f.WyczyscDokument();
    f.DodajNaglowek(false, QString(), QString(), true);
    f.TytulDokumentu = nazwa;
}

}  // namespace

void TFormCreateWydruk::PrzygotujKarteInformacyjna(const uslugi::MigawkaFormularza& m)
{
    NowyDokument(*this, QStringLiteral("Karta informacyjna"));
    const Miejsce d(&RichViewEdit1);
    Poczatek(*this, QStringLiteral("KARTA INFORMACYJNA"), m);

    Pusty(d, tNormalny, pSrodek);
    DodajLinie(d, m.Tekst(QStringLiteral("MemoTresc")), tNormalny, pLewy, pLewy);
    Pusty(d, tNormalny, pSrodek);
    DodajTekst(d, QStringLiteral("Leczony w dniach:   "), tPogrubiony, pLewy);
    DodajLinie(d,
               QStringLiteral("od ") + m.Tekst(QStringLiteral("DateTimePickerOd")) + QStringLiteral(" do ") +
                   m.Tekst(QStringLiteral("DateTimePickerDo")),
               tNormalny, -1, pLewy);

    const struct {
        const char* etykieta;
        const char* kontrolka;
        int t, f;
    } sekcje[] = {
        {"Rozpoznanie ICD-10:   ", "MemoRozpoznanie", tDuzy, pLewy},
        {"Rozpoznanie kliniczne:   ", "MemoRozpoznanieWlasne", tDuzy, pLewy},
        {"Leczenie:   ", "MemoBadaniaWykonane", tNormalny, -1},
        {"Zalecenia:   ", "MemoZalecenia", tDuzy, -1},
        {"Kontrola dnia:   ", "AdvDateTimePickerData", tNormalny, -1},
    };
    for (const auto& s : sekcje) {
        const QString wartosc = m.Tekst(QString::fromLatin1(s.kontrolka));
        if (wartosc.isEmpty())
            continue;
        Pusty(d, tNormalny, pSrodek);
        DodajTekst(d, QString::fromUtf8(s.etykieta), tPogrubiony, pLewy);
        DodajLinie(d, wartosc, s.t, s.f, pLewy);
    }

    for (int i = 0; i < 3; ++i)
        Pusty(d, tNazwa, pSrodek);
    Podpis(d, QStringLiteral("czytelny podpis i pieczątka lekarza") + Spacje(16));
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}

void TFormCreateWydruk::PrzygotujWynikKonsultacji(const uslugi::MigawkaFormularza& m)
{
    NowyDokument(*this, QStringLiteral("Wynik konsultacji specjalistycznej"));
    const Miejsce d(&RichViewEdit1);
    Poczatek(*this, QStringLiteral("WYNIK KONSULTACJI SPECJALISTYCZNEJ"), m);
    Pusty(d, tNormalny, pSrodek);

    // Always printed, padded to a blank area to write in by hand when the memo is short or empty.
    const struct {
        const char* etykieta;
        const char* kontrolka;
    } sekcje[] = {
        {"Wynik badań diagnostycznych i wykonane zabiegi   ", "MemoWKSWynik"},
        {"Rozpoznanie   ", "MemoWKSRozpoznanie"},
        {"Zalecenia dla lekarza kierującego   ", "MemoWKSZaleceniaDlaKierujacego"},
        {"Zalecenia dla pacjenta   ", "MemoWKSZaleceniaDlaPacjenta"},
    };
    const int ostatnia = int(std::size(sekcje)) - 1;
    for (int i = 0; i <= ostatnia; ++i) {
        DodajTekst(d, QString::fromUtf8(sekcje[i].etykieta), tPogrubiony, pLewy);
        DodajLinie(d, DopelnijSpacjami(m.Tekst(QString::fromLatin1(sekcje[i].kontrolka)), 200), tNormalny, pLewy, pLewy);
        if (i < ostatnia) {
            Pusty(d, tNormalny, pSrodek);
        } else {
            Pusty(d, tNazwa, pSrodek);
            Pusty(d, tNazwa, pSrodek);
        }
    }
    Podpis(d, QStringLiteral("podpis i pieczątka lekarza konsultującego") + Spacje(10));
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}
