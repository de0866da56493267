// The derived values of the echocardiography and renal-artery forms: the ones the form computes itself and
// the ones it asks the calculator for when the user enters their field.
#include "forms/ui/TFormBadanie.h"

#include <QtWidgets/QLineEdit>

#include "forms/KalkulatorBadan.h"
#include "forms/ui/TFormPodajDane.h"

using namespace mir::kalkulator;

namespace {

// a / b, or nothing when either is missing or b is 0.
std::optional<double> Iloraz(std::optional<double> a, std::optional<double> b)
{
    // The zero test comes last because b may only be dereferenced once it is known to hold a
    // number. Callers get one empty result for a missing, non-numeric or zero input and need no
    // checks of their own.
    if (!a || !b || *b == 0)
        return std::nullopt;
    return *a / *b;
}

}  // namespace

// Echocardiography ----------------------------------------------------------------------------------------

TFormBadanieEchokardiograficzne::TFormBadanieEchokardiograficzne(QWidget* parent) : TFormBadanie(2, parent)
{
    // Pairs the key of each derived field with the method that fills it. A new derived field needs
    // a line here, or entering it does nothing.
    const std::pair<const char*, void (TFormBadanieEchokardiograficzne::*)()> pola[] = {
        {"WSFS", &TFormBadanieEchokardiograficzne::WSFSEnter},
        {"LKEMAM", &TFormBadanieEchokardiograficzne::LKEMAMEnter},
        {"LKE", &TFormBadanieEchokardiograficzne::LKEEnter},
        {"LKCO", &TFormBadanieEchokardiograficzne::LKCOEnter},
        {"LKLV", &TFormBadanieEchokardiograficzne::LKLVEnter},
        {"LKLV_ASE", &TFormBadanieEchokardiograficzne::LKLV_ASEEnter},
        {"LKEA", &TFormBadanieEchokardiograficzne::LKEAEnter},
        {"ZAAVA", &TFormBadanieEchokardiograficzne::ZAAVAEnter},
        {"ZMFFZ", &TFormBadanieEchokardiograficzne::ZMFFZEnter},
        {"ZAFFZ", &TFormBadanieEchokardiograficzne::ZAFFZEnter},
        {"ZT_FFZ", &TFormBadanieEchokardiograficzne::ZT_FFZEnter},
        {"ZMEROA", &TFormBadanieEchokardiograficzne::ZMEROAEnter},
        {"ZAEROA", &TFormBadanieEchokardiograficzne::ZAEROAEnter},
        {"ZT_EROA", &TFormBadanieEchokardiograficzne::ZT_EROAEnter},
    };
    // The init-capture copies the method pointer into the handler, which outlives this loop and
    // its structured binding.
    for (auto [klucz, obsluga] : pola)
        PrzyWejsciu(QString::fromLatin1(klucz), [this, obsluga = obsluga] { (this->*obsluga)(); });
}

// Fractional shortening in percent: (LVIDd - LVIDs) / LVIDd * 100. With 50 and 30 this is 20 / 50
// = 0.4, shown as 40. A missing value or LVIDd of 0 gives the message and leaves the field as it
// was.
void TFormBadanieEchokardiograficzne::WSFSEnter()
{
    const std::optional<double> lvidd = Liczba(QStringLiteral("WSLKR"));
    const std::optional<double> lvids = Liczba(QStringLiteral("WSLS"));
    const std::optional<double> fs = lvids ? Iloraz(lvidd ? std::optional<double>(*lvidd - *lvids) : std::nullopt, lvidd)
                                           : std::nullopt;
    if (!fs) {
        Pokaz(QStringLiteral("Nie można wyliczyć pola FS w sekcji Lewa komora! Poprawnie wypełnij pola LVIDd i LVIDs."));
        return;
    }
    // The full qualification is needed: inside the class, the inherited text member
    // TekstFormularza hides the function of the same name.
    Edycja(QStringLiteral("WSFS"))->setText(mir::kalkulator::TekstFormularza(*fs * 100));
}

void TFormBadanieEchokardiograficzne::LKEMAMEnter()
{
    const std::optional<double> w = Iloraz(Liczba(QStringLiteral("LKEM")), Liczba(QStringLiteral("LKAM")));
    if (!w) {
        Pokaz(QStringLiteral("Nie można wyliczyć pola Em/Am w sekcji Lewa komora! Poprawnie wypełnij pola Em i AM."));
        return;
    }
    Edycja(QStringLiteral("LKEMAM"))->setText(mir::kalkulator::TekstFormularza(*w));
}

// E has no field of its own on the form; it is known only from the last E/A calculation, hence the
// fixed order: first E/A, then E/Em. A WartoscE of 0 means that no calculation has been made. With
// E 80 and Em 10 the field gets 8.
void TFormBadanieEchokardiograficzne::LKEEnter()
{
    if (WartoscE == 0) {
        Pokaz(QStringLiteral("Nie można wyliczyć pola E/Em w sekcji Lewa komora! W pierwszej kolejności oblicz pole E/A."));
        return;
    }
    const std::optional<double> w = Iloraz(WartoscE, Liczba(QStringLiteral("LKEM")));
    if (!w) {
        Pokaz(QStringLiteral(
            "Nie można wyliczyć pola E/Em w sekcji Lewa komora! Poprawnie wypełnij pola Em i oblicz pole E/A."));
        return;
    }
    Edycja(QStringLiteral("LKE"))->setText(mir::kalkulator::TekstFormularza(*w));
}

// The first argument is the calculator's mode, the second the key of the field that takes the
// result. The empty function means that no value is handed over from this form.
void TFormBadanieEchokardiograficzne::LKCOEnter() { ZKalkulatora(QStringLiteral("CO"), QStringLiteral("LKCO"), {}); }
void TFormBadanieEchokardiograficzne::LKLVEnter() { ZKalkulatora(QStringLiteral("LVMI"), QStringLiteral("LKLV"), {}); }
void TFormBadanieEchokardiograficzne::LKLV_ASEEnter()
{
    ZKalkulatora(QStringLiteral("LVMI_ASE"), QStringLiteral("LKLV_ASE"), {});
}
// The callback hands nothing to the calculator; it only notes which object ran, so that E can be
// read from it afterwards. That object must therefore still exist when ZKalkulatora returns. E is
// taken over only when a result was written, so a cancelled calculation keeps the earlier E in
// step with the E/A still shown.
void TFormBadanieEchokardiograficzne::LKEAEnter()
{
    TFormPodajDane* kalkulator = nullptr;
    if (ZKalkulatora(QStringLiteral("E/A"), QStringLiteral("LKEA"), [&kalkulator](TFormPodajDane& k) { kalkulator = &k; }))
        WartoscE = kalkulator->WartoscE;
}
void TFormBadanieEchokardiograficzne::ZAAVAEnter() { ZKalkulatora(QStringLiteral("AVA"), QStringLiteral("ZAAVA"), {}); }
void TFormBadanieEchokardiograficzne::ZMFFZEnter() { ZKalkulatora(QStringLiteral("ZMFFZ"), QStringLiteral("ZMFFZ"), {}); }
void TFormBadanieEchokardiograficzne::ZAFFZEnter() { ZKalkulatora(QStringLiteral("ZAFFZ"), QStringLiteral("ZAFFZ"), {}); }
void TFormBadanieEchokardiograficzne::ZT_FFZEnter() { ZKalkulatora(QStringLiteral("ZT_FFZ"), QStringLiteral("ZT_FFZ"), {}); }

// Shared by the three valves: `qreg` is the key of the PISA field that must be filled first,
// `klucz` serves both as the calculator's mode and as the field to write, and `zastawka` completes
// the messages.
void TFormBadanieEchokardiograficzne::EROA(const QString& klucz, const QString& qreg, const QString& zastawka)
{
    const QLineEdit* przeplyw = Edycja(qreg);
    // An empty field and an unreadable one get different messages: the first asks for PISA, the
    // second says that EROA cannot be computed. Liczba alone could not tell them apart, as it
    // returns nothing for both.
    if (!przeplyw || przeplyw->text().isEmpty()) {
        Pokaz(QStringLiteral("Proszę wypełnić pole PISA w sekcji Zastawka %1!").arg(zastawka));
        return;
    }
    const std::optional<double> pisa = Liczba(qreg);
    if (!pisa) {
        Pokaz(QStringLiteral("Nie można wyliczyć pola EROA w sekcji Zastawka %1!").arg(zastawka));
        return;
    }
    // The capture by reference relies on the callback being used up before ZKalkulatora returns.
    ZKalkulatora(klucz, klucz, [&pisa](TFormPodajDane& k) { k.WartoscPISA = *pisa; });
}

void TFormBadanieEchokardiograficzne::ZMEROAEnter() { EROA(QStringLiteral("ZMEROA"), QStringLiteral("ZMPISA"), QStringLiteral("mitralna")); }
void TFormBadanieEchokardiograficzne::ZAEROAEnter() { EROA(QStringLiteral("ZAEROA"), QStringLiteral("ZAPISA"), QStringLiteral("aortalna")); }
void TFormBadanieEchokardiograficzne::ZT_EROAEnter()
{
    EROA(QStringLiteral("ZT_EROA"), QStringLiteral("ZT_PISA"), QStringLiteral("trójdzielna"));
}

// Renal arteries ------------------------------------------------------------------------------------------

TFormBadanieUSGTetnicNerkowych::TFormBadanieUSGTetnicNerkowych(QWidget* parent) : TFormBadanie(6, parent)
{
    // Fields whose every edit updates another field. Both RI fields share one handler, because the
    // difference reads the two of them anyway.
    const std::pair<const char*, void (TFormBadanieUSGTetnicNerkowych::*)()> zmiany[] = {
        {"TN_NP_WPSV", &TFormBadanieUSGTetnicNerkowych::TN_NP_WPSVChange},
        {"TN_NL_WPSV", &TFormBadanieUSGTetnicNerkowych::TN_NL_WPSVChange},
        {"TN_A_PSV", &TFormBadanieUSGTetnicNerkowych::TN_A_PSVChange},
        {"TN_NP_WRI", &TFormBadanieUSGTetnicNerkowych::TN_NL_WRIChange},
        {"TN_NL_WRI", &TFormBadanieUSGTetnicNerkowych::TN_NL_WRIChange},
    };
    // textChanged also fires for setText, so an RI written by the calculator updates the
    // difference just as typing does. For the same reason Wczytywanie is tested at each signal:
    // while the form is being filled, a half-loaded set of inputs would otherwise overwrite
    // derived fields.
    for (auto [klucz, obsluga] : zmiany)
        if (QLineEdit* e = Edycja(QString::fromLatin1(klucz)))
            connect(e, &QLineEdit::textChanged, this, [this, obsluga = obsluga] {
                if (!Wczytywanie)
                    (this->*obsluga)();
            });
    // The RI fields appear here as well as above: entering one calls the calculator, and the
    // changed text then refreshes the difference.
    const std::pair<const char*, void (TFormBadanieUSGTetnicNerkowych::*)()> wejscia[] = {
        {"TN_NP_WRI", &TFormBadanieUSGTetnicNerkowych::TN_NP_WRIEnter},
        {"TN_NL_WRI", &TFormBadanieUSGTetnicNerkowych::TN_NL_WRIEnter},
        {"TN_NP_WPI", &TFormBadanieUSGTetnicNerkowych::TN_NP_WPIEnter},
        {"TN_NL_WPI", &TFormBadanieUSGTetnicNerkowych::TN_NL_WPIEnter},
        {"TN_NP_WACC", &TFormBadanieUSGTetnicNerkowych::TN_NP_WACCEnter},
        {"TN_NL_WACC", &TFormBadanieUSGTetnicNerkowych::TN_NL_WACCEnter},
    };
    for (auto [klucz, obsluga] : wejscia)
        PrzyWejsciu(QString::fromLatin1(klucz), [this, obsluga = obsluga] { (this->*obsluga)(); });
}

// A ratio that can no longer be computed is emptied, so a stale one is never stored.
void TFormBadanieUSGTetnicNerkowych::RAR(const QString& psv, const QString& rar)
{
    // Renal PSV over aortic PSV: 180 and 100 give 1.8. An aortic value that is empty, not a number
    // or 0 empties the ratio. No message is shown, since this runs at every keystroke, when a
    // half-typed number is normal.
    const std::optional<double> w = Iloraz(Liczba(psv), Liczba(QStringLiteral("TN_A_PSV")));
    Edycja(rar)->setText(w ? mir::kalkulator::TekstFormularza(*w) : QString());
}

void TFormBadanieUSGTetnicNerkowych::TN_NP_WPSVChange() { RAR(QStringLiteral("TN_NP_WPSV"), QStringLiteral("TN_NP_WRAR")); }
void TFormBadanieUSGTetnicNerkowych::TN_NL_WPSVChange() { RAR(QStringLiteral("TN_NL_WPSV"), QStringLiteral("TN_NL_WRAR")); }

// The aortic PSV is the divisor of both ratios, so a change to it must refresh the left and the
// right kidney.
void TFormBadanieUSGTetnicNerkowych::TN_A_PSVChange()
{
    TN_NL_WPSVChange();
    TN_NP_WPSVChange();
}

// Right minus left, so the sign matters: 0.72 on the right and 0.65 on the left give 0.07, and
// swapped they give -0.07. Unless both sides hold a number the field is emptied.
void TFormBadanieUSGTetnicNerkowych::TN_NL_WRIChange()
{
    const std::optional<double> prawa = Liczba(QStringLiteral("TN_NP_WRI"));
    const std::optional<double> lewa = Liczba(QStringLiteral("TN_NL_WRI"));
    Edycja(QStringLiteral("TN_WN_RI"))->setText(prawa && lewa ? TekstKrotki(Zaokraglij(*prawa - *lewa, 4)) : QString());
}

// Common path of the six calculator fields of the kidneys. `wymagane` is the key of the input that
// must be filled first and `pole` the key of the result; the two names and `nerka` serve only the
// messages. `at` says whether the input is handed over as WartoscAT or as WartoscPSV.
void TFormBadanieUSGTetnicNerkowych::ZNerki(const QString& tryb, const QString& wymagane, const QString& pole,
                                           const QString& nazwaWymaganego, const QString& nazwaPola,
                                           const QString& nerka, bool at)
{
    const QLineEdit* w = Edycja(wymagane);
    if (!w || w->text().isEmpty()) {
        Pokaz(QStringLiteral("Proszę wypełnić pole %1 w sekcji Nerka %2!").arg(nazwaWymaganego, nerka));
        return;
    }
    const std::optional<double> wartosc = Liczba(wymagane);
    if (!wartosc) {
        Pokaz(QStringLiteral("Nie można wyliczyć pola %1 w sekcji Nerka %2!").arg(nazwaPola, nerka));
        return;
    }
    // The conditional yields the member itself, not a copy, so the assignment lands in the
    // calculator's field that `at` selects.
    ZKalkulatora(tryb, pole, [&](TFormPodajDane& k) { (at ? k.WartoscAT : k.WartoscPSV) = *wartosc; });
}

void TFormBadanieUSGTetnicNerkowych::TN_NP_WRIEnter()
{
    ZNerki(QStringLiteral("RI [nerka prawa]"), QStringLiteral("TN_NP_WPSV"), QStringLiteral("TN_NP_WRI"), "PSV", "RI", "prawa", false);
}
void TFormBadanieUSGTetnicNerkowych::TN_NL_WRIEnter()
{
    ZNerki(QStringLiteral("RI [nerka lewa]"), QStringLiteral("TN_NL_WPSV"), QStringLiteral("TN_NL_WRI"), "PSV", "RI", "lewa", false);
}
void TFormBadanieUSGTetnicNerkowych::TN_NP_WPIEnter()
{
    ZNerki(QStringLiteral("PI [nerka prawa]"), QStringLiteral("TN_NP_WPSV"), QStringLiteral("TN_NP_WPI"), "PSV", "PI", "prawa", false);
}
void TFormBadanieUSGTetnicNerkowych::TN_NL_WPIEnter()
{
    ZNerki(QStringLiteral("PI [nerka lewa]"), QStringLiteral("TN_NL_WPSV"), QStringLiteral("TN_NL_WPI"), "PSV", "PI", "lewa", false);
}
// AI starts from the AT field, unlike RI and PI, which start from PSV; hence the last argument is
// true here and in the left kidney's method.
void TFormBadanieUSGTetnicNerkowych::TN_NP_WACCEnter()
{
    ZNerki(QStringLiteral("AI [nerka prawa]"), QStringLiteral("TN_NP_WACT"), QStringLiteral("TN_NP_WACC"), "AT", "AI", "prawa", true);
}
void TFormBadanieUSGTetnicNerkowych::TN_NL_WACCEnter()
{
    ZNerki(QStringLiteral("AI [nerka lewa]"), QStringLiteral("TN_NL_WACT"), QStringLiteral("TN_NL_WACC"), "AT", "AI", "lewa", true);
}
