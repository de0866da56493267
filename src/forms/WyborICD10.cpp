/*
 * Carries a diagnosis choice from a dialog's code field to the texts its fields receive. The field
 * is split into preset codes, the dictionary form is shown with them, and the chosen codes are
 * written out in the variant's own way. WybierzICD10 runs the whole path; the steps before and
 * after the dictionary touch no dialog and can be called alone, given the same variant.
 */
#include "forms/WyborICD10.h"

#include "data/slowniki/Slowniki.h"
#include "data/util/TekstRozdzielany.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"

namespace mir {

namespace {

constexpr int kRodzajICD10 = 5;
constexpr int kOk = 1;

QStringList BezPustych(QStringList l)
{
    l.removeAll(QString());
    return l;
}

}  // namespace

QStringList WybraneNaStartICD10(WariantICD10 wariant, const QString& poleKodow)
{
    switch (wariant) {
    case WariantICD10::Skierowanie:
    case WariantICD10::SkierowanieSzpitalne:
        return RozdzielTekst(poleKodow);
    case WariantICD10::MedycynaPracy9:
    case WariantICD10::SiatkiPsychiatria:
        // Split at commas and blanks alike; a doubled separator is no code.
        return BezPustych(RozdzielTekst(poleKodow));
    default:
        // Nothing preset: a dialog never comes up with another use's choice ticked.
        return {};
    }
}

WynikICD10 WynikWyboruICD10(WariantICD10 wariant, const QStringList& kody, const SL_SlownikList& slownik)
{
    WynikICD10 w;
    if (kody.isEmpty())
        return w;
    w.Wybrano = true;
    // Each code's name (after the code and `poKodzie` when that is given), joined by `laczenie`.
    auto nazwy = [&](bool kodGdyBrak, const QString& poKodzie, const QString& laczenie) {
        // The test is for null, not empty: QString() means names alone, while any other text puts
        // the code and that text before each name.
        QStringList l;
        for (const QString& k : kody)
            l << (poKodzie.isNull() ? QString() : k + poKodzie) + NazwaZeSlownika(slownik, k, kodGdyBrak);
        return l.join(laczenie);
    };
    const QString przecinek = QStringLiteral(", ");
    const QString linia = QStringLiteral("\r\n");
    // There is no default branch: a variant without a case here would report a choice yet set
    // neither field.
    switch (wariant) {
    case WariantICD10::Skierowanie:
        w.UstawKody = w.UstawNazwy = true;
        w.Kody = ZlaczTekst(kody);
        w.Nazwy = nazwy(true, QString(), przecinek);
        break;
    case WariantICD10::ZgodaKarta:
        w.UstawNazwy = true;
        w.Nazwy = nazwy(true, QStringLiteral(" - "), linia);
        break;
    case WariantICD10::LekarzKierujacy:
    case WariantICD10::SiatkiPsychiatria:
        w.UstawKody = true;
        w.Kody = ZlaczTekst(kody);
        break;
    case WariantICD10::MedycynaPracy7:
        w.UstawNazwy = true;
        // With false, a code the dictionary lacks is written as the code and a blank, with no name
        // after it.
        w.Nazwy = nazwy(false, QStringLiteral(" "), przecinek);
        break;
    case WariantICD10::MedycynaPracy9:
        w.UstawKody = w.UstawNazwy = true;
        w.Kody = kody.join(QLatin1Char(','));
        w.Nazwy = nazwy(true, QString(), przecinek);
        break;
    case WariantICD10::MemoDiagnoza:
        w.UstawNazwy = true;
        w.Nazwy = nazwy(true, QStringLiteral(" "), linia);
        break;
    case WariantICD10::SkierowanieSzpitalne:
        w.UstawKody = w.UstawNazwy = true;
        w.Kody = ZlaczTekst(kody);
        w.Nazwy = nazwy(true, QString(), linia);
        break;
    }
    return w;
}

bool OtworzSlownikICD10(WariantICD10 wariant, const QString& poleKodow, QStringList* kody)
{
    UslugiWizyt* wizyty = RejestrUslug().wizyty;
    uslugi::TFormSlownikWybor& s = wizyty->FormSlownikWybor();
    // The dictionary and its preset are set before the form is shown, and the result is read only
    // after OK.
    s.UstawSlownik(QStringLiteral("Słownik rozpoznań"), kRodzajICD10, true, QString(), 0, false);
    s.UstawWybrane(WybraneNaStartICD10(wariant, poleKodow));
    if (s.ShowModal() != kOk)
        return false;
    // The caller's list is replaced on OK alone; after Cancel it keeps its content. A null pointer
    // is accepted.
    if (kody)
        *kody = s.Wynik().Wybrane;
    return true;
}

WynikICD10 WybierzICD10(WariantICD10 wariant, const QString& poleKodow)
{
    QStringList kody;
    // Cancel gives a result with all flags off. OK without a code gives the same, so the caller
    // cannot tell the two apart.
    if (!OtworzSlownikICD10(wariant, poleKodow, &kody))
        return {};
    return WynikWyboruICD10(wariant, kody, SlownikRozpoznan);
}

}  // namespace mir
