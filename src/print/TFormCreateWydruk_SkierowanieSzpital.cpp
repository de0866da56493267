// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The referral to a hospital: the referring unit's stamp, the patient, the receiving institution and the
// clinical facts, the doctor's signature, and, below a cut line or on a page of its own, the part that the
// hospital fills in and sends back to the referring doctor.
#include "data/stanowiska/Stanowiska.h"
#include "print/TFormCreateWydruk.h"
#include "shell/Ustawienia.h"

#include <QtGui/QTextTable>

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;
using mir::druk::StronaKomorki;
using uslugi::MigawkaFormularza;

namespace {

using F = TFormCreateWydruk;

constexpr int tNormalny = 0, tNazwa = 1, tStopka = 3, tNaglowekPogrubiony = 4, tPusty = 12, tDoWypelnienia = 15,
              tZgoda = 16, tMaly = 17;
constexpr int pSrodek = 1, pLewy = 2, pPrawy = 3, pLewyTabela = 6, pLewyWydruk = 19;

// Grey stamp frames: red, green and blue 128 each.
const KrawedzKomorki kSzara{1, QColor(128, 128, 128), QTextFrameFormat::BorderStyle_Solid};

QString Spacje(int n) { return QString(n, QLatin1Char(' ')); }

// A value between blanks, so that a short or empty one still leaves room to write on.
QString WLuce(const QString& wartosc) { return Spacje(3) + wartosc + Spacje(2); }

void Pusta(const Miejsce& m) { F::DodajTekst(m, QString(), tPusty, pSrodek); }

// A stamp box: every side of one cell in grey.
void Ramka(QTextTable* t, int w, int k)
{
    for (StronaKomorki s : {StronaKomorki::Gora, StronaKomorki::Dol, StronaKomorki::Lewa, StronaKomorki::Prawa})
        F::UstawKrawedz(t, w, k, s, kSzara);
}

// A label starting a left paragraph, its value in bold after it.
void Linia(const Miejsce& m, const QString& etykieta, const QString& wartosc)
{
    F::DodajTekst(m, etykieta, tNormalny, pLewy);
    F::DodajTekst(m, WLuce(wartosc), tNazwa, -1);
}

// A label starting a left paragraph, followed by a dotted line to fill in.
void DoWypelnienia(const Miejsce& m, const QString& etykieta, int spacji)
{
    F::DodajTekst(m, etykieta, tNormalny, pLewy);
    F::DodajTekst(m, Spacje(spacji), tDoWypelnienia, -1);
}

int StylWyrownaniaNaglowka(int pozycja)
{
    switch (pozycja) {
    case 0: return pLewy;
    case 2: return pPrawy;
    default: return pSrodek;
    }
}

}  // namespace

void TFormCreateWydruk::PrzygotujSkierowanieSzpital(const MigawkaFormularza& f)
{
    const auto tekst = [&f](const char* kontrolka) { return f.Tekst(QString::fromLatin1(kontrolka)); };
    const bool zwarty = f.Zaznaczona(QStringLiteral("CheckBoxOdstepy"));
    const bool drugaStrona = f.Zaznaczona(QStringLiteral("CheckBoxInfoDlaLekarzaDrugaStrona"));
    const QString rodzaj = tekst("AdvComboBoxDo");
    const int pNaglowka = zwarty ? pLewy : pLewyWydruk;

    // 1.
    WyczyscDokument();
    TytulDokumentu = QStringLiteral("Skierowanie do szpitala");
    DodajNaglowek(true, QString(), QString(), true);
    const Miejsce cialo(&RichViewEdit1);

    // 2. The referring unit's stamp; with the program's header shown the empty box is left out.
    const bool zNaglowkiem = Ust.PokazNaglowekWskierowaniuSzpital;
    QTextTable* pieczec = DodajTabele(cialo, zNaglowkiem ? 1 : 2, 1);
    const Miejsce opis(pieczec, 0, 0);
    DodajTekst(opis, QStringLiteral("pieczęć jednostki kierującej, adres, telefon"), tMaly, -1);
    DodajTekst(opis, QStringLiteral("kod, nazwa komórki organizacyjnej"), tMaly, pLewyTabela);
    DodajTekst(opis, QStringLiteral("numer identyfikacyjny świadczeniodawcy"), tMaly, pLewyTabela);
    UstawStylAkapitowKomorki(pieczec, 0, 0, pLewyTabela);
    if (!zNaglowkiem) {
        UstawSzerokoscKolumny(pieczec, 0, 300);
        Ramka(pieczec, 1, 0);
        UstawWysokoscKomorki(pieczec, 1, 0, 70);
    }

    // 3. The station's header, else the settings' header lines.
    if (zNaglowkiem) {
        const QString stanowiska = ListaWszystkichStanowisk.NaglowekStopka(IdStanowiska, true);
        if (!stanowiska.isEmpty())
            ListaNaglowek = PodzielNaLinie(stanowiska);
        const int p = StylWyrownaniaNaglowka(Ust.PozycjaNaglowek);
        for (const QString& l : ListaNaglowek)
            DodajTekst(cialo, l, tNaglowekPogrubiony, p);
    }

    // 4., 5.
    DodajTekst(cialo, MiejsceIData(), tNormalny, pLewy);
    Pusta(cialo);
    DodajTekst(cialo, QStringLiteral("SKIEROWANIE DO SZPITALA"), tZgoda, pSrodek);
    Pusta(cialo);

    // 6. The patient.
    Linia(cialo, QStringLiteral("Kieruję Pana / Panią "), tekst("AdvEditPacjentPacjentNazwa"));
    DodajTekst(cialo, QStringLiteral(" lat "), tNormalny, -1);
    DodajTekst(cialo, WLuce(tekst("AdvEditLiczbaLat")), tNazwa, -1);
    Linia(cialo, QStringLiteral("adres: "), tekst("AdvEditPacjentPacjentAdres"));
    DodajTekst(cialo, QStringLiteral("PESEL: "), tNormalny, pLewy);
    DodajTekst(cialo, Spacje(3) + tekst("AdvEditPacjentPESEL") + Spacje(15), tNazwa, -1);
    DodajTekst(cialo, QStringLiteral(" telefon: "), tNormalny, -1);
    DodajTekst(cialo, WLuce(tekst("AdvEditNazwaTELEFON")), tNazwa, -1);

    // 7., 8. The receiving institution.
    Pusta(cialo);
    Linia(cialo, QStringLiteral("Do ") + rodzaj + QStringLiteral(": "), tekst("AdvComboBoxNazwa"));
    Linia(cialo, QStringLiteral("adres: "), tekst("AdvComboBoxAdres"));
    Linia(cialo, QStringLiteral("oddział: "), tekst("AdvComboBoxNazwaOddzialu"));

    // 9. The diagnosis; the compact printout starts it beside its heading.
    DodajTekst(cialo, QStringLiteral("Rozpoznanie podstawowe: "), tNormalny, pNaglowka);
    DodajLinie(cialo, tekst("MemoRozpoznanie"), tNazwa, zwarty ? -1 : pLewy, pLewy);

    // 10. Only what was filled in.
    const std::pair<QString, QString> sekcje[] = {
        {QStringLiteral("Choroby współistniejące: "), tekst("MemoChoroby")},
        {QStringLiteral("Uzasadnienie skierowania do ") + rodzaj + QStringLiteral(": "), tekst("MemoUzasadnienie")},
        {QStringLiteral("Pobierane ostatnio leki: "), tekst("MemoLeki")},
    };
    for (const auto& [naglowek, wartosc] : sekcje) {
        if (wartosc.isEmpty())
            continue;
        DodajTekst(cialo, naglowek, tNormalny, pNaglowka);
        DodajLinie(cialo, wartosc, tNazwa, pLewy, pLewy);
    }

    // 11., 12.
    DodajTekst(cialo, QStringLiteral("kody (ICD 10): "), tNormalny, pNaglowka);
    DodajTekst(cialo, tekst("MemoRozpoznanieKod").replace(QLatin1Char(','), QStringLiteral(", ")), tNazwa, -1);
    DodajTekst(cialo, QStringLiteral("Termin uzgodnionego przyjęcia: "), tNormalny, pNaglowka);
    DodajTekst(cialo, WLuce(tekst("AdvDateTimePickerData")), tNazwa, -1);

    // 13., 14. The signature, then the hospital's part on a page of its own or below a cut line.
    if (drugaStrona)
        Pusta(cialo);
    Pusta(cialo);
    DodajTekst(cialo, Spacje(63), tDoWypelnienia, pPrawy);
    DodajTekst(cialo, QStringLiteral("pieczątka i podpis lekarza") + Spacje(16), tStopka, pPrawy);
    if (drugaStrona)
        ZlamStronePrzedNastepnym(RichViewEdit1);
    Pusta(cialo);
    if (!drugaStrona)
        DodajTekst(cialo, QString(188, QLatin1Char('.')), tStopka, pSrodek);

    // 15. The hospital's stamp and the place and date of its answer.
    QTextTable* szpital = DodajTabele(cialo, 2, 2);
    UstawSzerokoscKolumny(szpital, 0, 250);
    const Miejsce opisSzpitala(szpital, 0, 0);
    DodajTekst(opisSzpitala, QStringLiteral("pieczęć szpitala, adres, telefon"), tMaly, -1);
    DodajTekst(opisSzpitala, QStringLiteral("numer umowy"), tMaly, pLewyTabela);
    UstawStylAkapitowKomorki(szpital, 0, 0, pLewyTabela);
    Ramka(szpital, 1, 0);
    UstawWysokoscKomorki(szpital, 1, 0, 50);
    const Miejsce data(szpital, 1, 1);
    DodajTekst(data, Spacje(54), tDoWypelnienia, -1);
    DodajTekst(data, QStringLiteral("(miejscowość, data)"), tNormalny, pSrodek);
    UstawStylAkapitowKomorki(szpital, 1, 1, pSrodek);

    // 16.
    Pusta(cialo);
    DodajTekst(cialo, QStringLiteral("Uwagi szpitala:"), tNormalny, pLewy);
    DoWypelnienia(cialo, QStringLiteral("Data zgłoszenia się ze skierowaniem: "), 48);
    DoWypelnienia(cialo, QStringLiteral("Termin przyjęcia do ") + rodzaj + QStringLiteral(": "), 48);

    // 17., 18.
    Pusta(cialo);
    DodajTekst(cialo, QStringLiteral("Informacja dla lekarza kierującego"), tZgoda, pSrodek);
    Pusta(cialo);
    DoWypelnienia(cialo, QStringLiteral("Pacjent: "), 56);
    DoWypelnienia(cialo, QStringLiteral("Data ur.: "), 56);
    DoWypelnienia(cialo, QStringLiteral("Przyczyna ewentualnej odmowy / zalecenia: "), 56);

    // 19., 20.
    Pusta(cialo);
    Pusta(cialo);
    DodajTekst(cialo, Spacje(69), tDoWypelnienia, pPrawy);
    DodajTekst(cialo, QStringLiteral("czytelny podpis i pieczątka lekarza") + Spacje(16), tStopka, pPrawy);
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}
