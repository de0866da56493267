#include "print/Skierowania.h"

#include <algorithm>

namespace mir::druk {

namespace {

TekstySkierowania Pacjent(const uslugi::MigawkaFormularza& m)
{
    TekstySkierowania t;
    t.Pacjent = m.Tekst(QStringLiteral("AdvEditPacjentPacjentNazwa"));
    t.Pesel = m.Tekst(QStringLiteral("AdvEditPacjentPESEL"));
    t.Wiek = m.Tekst(QStringLiteral("AdvEditLiczbaLat"));
    t.Adres = m.Tekst(QStringLiteral("AdvEditPacjentPacjentAdres"));
    t.Telefon = m.Tekst(QStringLiteral("AdvEditNazwaTELEFON"));
    // A snapshot without the layout choice (or with none chosen) prints on the first layout.
    t.UstawienieWydruku = std::clamp(m.Indeks(QStringLiteral("AdvComboBoxUstawieniaWydruku")) + 1, 1, 3);
    return t;
}

const QString kNowaLinia = QStringLiteral("\n");
const QString kDwieLinie = QStringLiteral("\n\n");

}  // namespace

TekstySkierowania TekstySkierowaniaPracownia(int tryb, const uslugi::MigawkaFormularza& m)
{
    TekstySkierowania t = Pacjent(m);
    t.Placowka = m.Tekst(QStringLiteral("AdvEditNazwaPoradniPracowni"));
    t.Rodzaj = m.Tekst(tryb == 2 ? QStringLiteral("AdvComboBoxRodzjaPorady") : QStringLiteral("AdvEditRodzajBadania"));
    t.Rozpoznanie = m.Tekst(QStringLiteral("MemoRozpoznanie"));
    t.KodICD10 = m.Tekst(QStringLiteral("MemoRozpoznanieKod"));
    t.Cel = m.Tekst(QStringLiteral("MemoCel"));
    t.BadaniaWykonane = m.Tekst(QStringLiteral("MemoBadaniaWykonane"));
    t.Uwagi = m.Tekst(QStringLiteral("MemoSkierPRacPorUwagi"));
    return t;
}

TekstySkierowania TekstySkierowaniaLaboratorium(const uslugi::MigawkaFormularza& m)
{
    TekstySkierowania t = Pacjent(m);
    t.Laboratorium = m.Tekst(QStringLiteral("MemoRozpoznanie"));
    t.Badania = m.Tekst(QStringLiteral("MemoCel"));
    return t;
}

int SpacjeCentrujace(int linia, int podpis, int spacja)
{
    if (spacja <= 0)
        return 0;
    const int k = podpis < linia ? (linia - podpis) / spacja : 1;
    return k / 2;
}

QString KropkowanaLiniaPodpisu() { return QString(5, QLatin1Char(' ')) + QString(71, QLatin1Char('.')); }

QString PodpisSkierowaniaNaRecepcie(int rodzajDruku)
{
    return rodzajDruku == 2 ? QStringLiteral("czytelny podpis i pieczątka lekarza")
                            : QStringLiteral("czytelny podpis i pieczątka lekarza kierującego");
}

QString TrescSkierowaniaNaRecepcie(int rodzajDruku, const TekstySkierowania& t, int spacje)
{
    const QString podpis = kNowaLinia + QString(5 + std::max(spacje, 0), QLatin1Char(' '))
                           + PodpisSkierowaniaNaRecepcie(rodzajDruku);
    QString s;
    if (rodzajDruku == 4) {
        s = kNowaLinia + QStringLiteral("Proszę o wykonanie wymienionych niżej badań");
        s += kDwieLinie + QStringLiteral("u Pana(i) ") + t.Pacjent + QLatin1Char(' ') + t.Wiek;
        s += kDwieLinie + QStringLiteral("Adres: ") + t.Adres;
        s += kNowaLinia + QStringLiteral("PESEL: ") + t.Pesel + QStringLiteral(", telefon: ") + t.Telefon;
        s += kDwieLinie + QStringLiteral("Badania:") + kDwieLinie + t.Badania.trimmed();
        s += QStringLiteral("\n\n\n") + KropkowanaLiniaPodpisu() + podpis;
        return s;
    }
    const bool pracownia = rodzajDruku == 2;
    if (pracownia) {
        s = QStringLiteral("Proszę o badanie: ") + t.Rodzaj;
        if (t.Rodzaj.isEmpty())
            s += kDwieLinie;
    } else {
        s = QStringLiteral("Proszę o ") + t.Rodzaj;
    }
    s += kDwieLinie + (pracownia ? QStringLiteral("u Pana(i) ") : QStringLiteral("Panią (Pana) ")) + t.Pacjent;
    s += QLatin1Char(' ') + t.Wiek;
    s += kDwieLinie + QStringLiteral("Adres: ") + t.Adres;
    s += kNowaLinia + QStringLiteral("PESEL: ") + t.Pesel;
    s += QStringLiteral(", telefon: ") + t.Telefon;
    s += kDwieLinie + QStringLiteral("Rozpoznanie: ") + t.Rozpoznanie + QStringLiteral(", kod (ICD10) ") + t.KodICD10;
    if (t.Rozpoznanie.isEmpty())
        s += kDwieLinie;
    s += kDwieLinie;
    s += pracownia ? QStringLiteral("Cel badania (uzasadnienie): ") : QStringLiteral("Cel porady (uzasadnienie): ");
    s += t.Cel.trimmed().isEmpty() ? kNowaLinia : t.Cel.trimmed();
    s += kDwieLinie + QStringLiteral("Badania dotychczas wykonane: ");
    s += t.BadaniaWykonane.trimmed().isEmpty() ? kNowaLinia : t.BadaniaWykonane.trimmed();
    s += kDwieLinie;
    if (!t.Uwagi.trimmed().isEmpty())
        s += QStringLiteral("Uwagi: ") + t.Uwagi + kNowaLinia;
    s += kDwieLinie + KropkowanaLiniaPodpisu() + podpis;
    s += QStringLiteral("\n\n\n")
         + (pracownia ? QStringLiteral("Uwagi pracowni diagnostycznej:") : QStringLiteral("Uwagi poradni specjalistycznej:"));
    s += kNowaLinia + QStringLiteral("Data zgłoszenia się pacjenta ze skierowaniem............");
    s += kNowaLinia
         + (pracownia ? QStringLiteral("Wyznaczony termin badania......................")
                      : QStringLiteral("Termin wyznaczonej porady......................"));
    return s;
}

}  // namespace mir::druk
