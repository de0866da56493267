/*
 * Turns the text of a stored visit description into readable Polish lines. The text is first
 * parsed into the caller's record, then the value of FORM_TYPE picks one of three section
 * builders, which append to one shared list of lines. The list is finally joined with CR LF and
 * trimmed. The parse has to come first, because the builder keeps only a reference to the record
 * and looks each field up when a line needs it.
 */
#include "data/raport/OpisGinekologiczny.h"

#include "data/raport/OpisyPol.h"
#include "data/raport/RaportFormPomoc.h"

namespace mir {

namespace {

using raport::PrzytnijDoSpacji;

// Collects output lines while reading fields from a record it does not own, so the record must
// outlive it and stay unchanged while lines are built. An entry of linie_ is not always a single
// line: a field value with several lines is appended as one entry.
class Budowniczy {
public:
    explicit Budowniczy(const RaportForm& form) : form_(form) {}

    // Field names here are plain ASCII literals, so the Latin-1 conversion is exact. Labels with
    // Polish letters must go through QStringLiteral or fromUtf8 instead.
    QString Pole(const char* nazwa) const { return OpisWartosciPola(form_, QString::fromLatin1(nazwa)); }
    QString Lista(const char* nazwa) const { return FormatujWartoscListy(Pole(nazwa)); }

    void Dodaj(const QString& linia) { linie_.append(linia); }
    // The label and the field's value, only when the value is not empty.
    void DodajGdyJest(const QString& etykieta, const char* nazwa)
    {
        // Only a truly empty value is skipped; one made of spaces still produces a line.
        const QString v = Pole(nazwa);
        if (!v.isEmpty())
            Dodaj(etykieta + v);
    }

    void Ginekologia();
    void Opis2(const QString& h);
    void Kosmetologia();

    QStringList linie_;

private:
    const RaportForm& form_;
};

// Interview lines vanish when their field is empty, but the lines of parts II and IV are written
// regardless, so an unanswered question there leaves its bare label.
void Budowniczy::Ginekologia()
{
    Dodaj(QStringLiteral("Część I - Wywiad"));
    DodajGdyJest(QStringLiteral("Zgłoszenie z powodu: "), "GIN_WYWIAD_PZ");
    DodajGdyJest(QStringLiteral("Ostatnia miesiączka: "), "GIN_WYWIAD_OM");
    DodajGdyJest(QStringLiteral("Poronienia: "), "GIN_WYWIAD_PO");
    DodajGdyJest(QStringLiteral("Porody: "), "GIN_WYWIAD_AB");
    DodajGdyJest(QStringLiteral("Uczulenia na leki: "), "GIN_WYWIAD_UC");
    DodajGdyJest(QStringLiteral("Choroby nowotworowe w rodzinie: "), "GIN_WYWIAD_CH");

    Dodaj(QString());
    Dodaj(QStringLiteral("Część II - Badanie przedmiotowe"));
    Dodaj(QStringLiteral("Tarcza: ") + Pole("GIN_BADANIE_TA"));
    Dodaj(QStringLiteral("Wydzielina: ") + Pole("GIN_BADANIE_WY"));
    // This value has no label, so an empty field leaves a blank line at this place.
    Dodaj(Pole("GIN_BADANIE_MA"));
    Dodaj(QStringLiteral("Opory patologiczne w rzucie przydatków: ") + Pole("GIN_BADANIE_OP"));

    // The type of scan decides the whole section: when it is empty or only spaces, the heading and
    // GIN_USG_OPIS are left out too, even if the latter holds text. Trimming is used for the test
    // only; the line shows the value as stored.
    const QString rodzajUsg = Pole("GIN_USG_RB");
    if (!PrzytnijDoSpacji(rodzajUsg).isEmpty()) {
        Dodaj(QString());
        Dodaj(QStringLiteral("Część III - USG"));
        Dodaj(QStringLiteral("Rodzaj badania USG: ") + rodzajUsg);
        Dodaj(Pole("GIN_USG_OPIS"));
    }

    Dodaj(QString());
    Dodaj(QStringLiteral("Część IV - Zalecenia"));
    Dodaj(QStringLiteral("Proszę zgłosić się: ") + Pole("GIN_ZALECENIA_PR"));
    Dodaj(QStringLiteral("Wydano recepty: ") + Pole("GIN_ZALECENIA_WR"));
    // Both dates share one entry, so the words "od:" and "do:" remain even when one or both dates
    // are missing.
    Dodaj(QStringLiteral("Wydano zwolnienie od: ") + Pole("GIN_ZALECENIA_ZWOD") + QStringLiteral(" do: ") +
          Pole("GIN_ZALECENIA_ZWDO"));
    Dodaj(QStringLiteral("Wydano skierowanie: ") + Pole("GIN_ZALECENIA_WS"));
}

// Prefixes h to headings only, never to a value standing on its own line, so the mark
// distinguishes headings in the list of lines.
void Budowniczy::Opis2(const QString& h)
{
    struct Wpis {
        const char* pole;
        // True puts the value on the line below the heading; false puts it on the same line, which
        // is why those headings end with a space.
        bool blok;
        QString naglowek;
    };
    // The order of this array is the order of the output. A new field needs only a row here.
    const Wpis wpisy[] = {
        {"MemoOpisBadPod", true, QStringLiteral("Badanie podmiotowe / skargi chorego /:")},
        {"MemoOpisBadRzed", true, QStringLiteral("Badanie przedmiotowe:")},
        {"MemoOpisCis", false, QStringLiteral("Ciśnienie tętnicze krwi: ")},
        {"MemoOpisBadEKG", true, QStringLiteral("Elektrokardiogram / EKG /:")},
        {"MemoOpisBadCukier", false, QStringLiteral("Cukier we krwi /test paskowy/: ")},
        {"MemoOpisBadChole", false, QStringLiteral("Cholesterol całkowity /test paskowy/: ")},
        {"MemoOpisBadInne", true,
         QStringLiteral("Inne badanie dodatkowe / badania obrazowe radiologiczne, usg /:")},
        {"MemoOpisBadDiagnoza", true, QStringLiteral("Diagnoza / rozpoznania chorobowe /:")},
        {"MemoOpisBadLeki", true, QStringLiteral("Zaordynowane leki i sposób zażywania:")},
        {"MemoOpisBadZalec", true, QStringLiteral("Zalecenia dodatkowe:")},
        {"MemoOpisBadDataNext", true, QStringLiteral("Daty następnych wizyt:")},
    };
    for (const Wpis& w : wpisy) {
        // Emptiness is tested before trimming, so a value of spaces alone still gives its heading,
        // followed by an empty line.
        const QString v = Pole(w.pole);
        if (v.isEmpty())
            continue;
        if (w.blok) {
            Dodaj(h + w.naglowek);
            // A value of several lines is read back with a CR LF after its last line. Trimming
            // removes it, so that just one blank line separates this entry from the next.
            Dodaj(PrzytnijDoSpacji(v));
        } else {
            Dodaj(h + w.naglowek + v);
        }
        // The separator also follows the last entry. It disappears from the returned text through
        // the final trim but stays in the list handed to the caller.
        Dodaj(QString());
    }
}

void Budowniczy::Kosmetologia()
{
    struct Linia {
        const char* etykieta;
        const char* pole;
    };
    // A section: its heading when any of its fields is not empty, then each non-empty field's line.
    auto sekcja = [this](const char* naglowek, std::initializer_list<Linia> linie) {
        // The heading must precede its fields, so a first pass looks for at least one value before
        // anything is written. With only KOS_ROZ_IN filled, the acne section becomes its heading
        // and the "Zmiany: " line.
        bool cos = false;
        for (const Linia& l : linie)
            cos = cos || !Pole(l.pole).isEmpty();
        if (cos)
            Dodaj(QString::fromUtf8(naglowek));
        for (const Linia& l : linie)
            DodajGdyJest(QString::fromUtf8(l.etykieta), l.pole);
    };

    // This heading and "ZABIEGI:" are written even when nothing follows them, unlike those
    // produced by sekcja.
    Dodaj(QStringLiteral("ROZPOZNANIE:"));
    DodajGdyJest(QStringLiteral("Rodzaj cery: "), "KOS_ROZ_RC");
    DodajGdyJest(QStringLiteral("Wrażliwość: "), "KOS_ROZ_WR");
    DodajGdyJest(QStringLiteral("Koloryt cery: "), "KOS_ROZ_KC");
    DodajGdyJest(QStringLiteral("Grubość skóry: "), "KOS_ROZ_GS");
    DodajGdyJest(QStringLiteral("Pory skóry: "), "KOS_ROZ_PS");
    DodajGdyJest(QStringLiteral("Napięcie skóry: "), "KOS_ROZ_NS");
    DodajGdyJest(QStringLiteral("Napięcie mięśni: "), "KOS_ROZ_NM");
    DodajGdyJest(QStringLiteral("Kontur twarzy: "), "KOS_ROZ_KT");
    DodajGdyJest(QStringLiteral("Zmarszczki: "), "KOS_ROZ_ZM");

    sekcja("TRĄDZIK:", {{"Rodzaj: ", "KOS_ROZ_TR"}, {"Zmiany: ", "KOS_ROZ_IN"}, {"Miejsce występowania: ", "KOS_ROZ_MW"}});
    sekcja("ANOMALIA:", {{"Rodzaj bliznowacenia: ", "KOS_ANO_RB"},
                         {"Znamiona: ", "KOS_ANO_ZM"},
                         {"Uwagi dodatkowe: ", "KOS_ANO_UD"}});
    sekcja("WYWIAD:", {{"Ogólny stan zdrowia: ", "KOS_WYW_OS"},
                       {"Choroby: ", "KOS_WYW_CH"},
                       {"Używane leki: ", "KOS_WYW_UL"}});
    sekcja("DOTYCHCZASOWA  PIELĘGNACJA:", {{"Zmywanie twarzy: ", "KOS_PIE_ZT"}, {"Pielęgnacja: ", "KOS_PIE_PI"}});

    Dodaj(QStringLiteral("ZABIEGI:"));
    // The oil and mask lines depend on the face treatment: without a value in KOS_ZAB_TWARZ_L they
    // are not shown, whatever their own fields hold. The acid additives below depend on
    // KOS_ZAB_KWASY in the same way.
    if (!Pole("KOS_ZAB_TWARZ_L").isEmpty()) {
        Dodaj(QStringLiteral("Zabieg na twarz: ") + Lista("KOS_ZAB_TWARZ_L"));
        if (!Pole("KOS_ZAB_TWARZ_O").isEmpty())
            Dodaj(QStringLiteral("      Olejek: ") + Lista("KOS_ZAB_TWARZ_O"));
        if (!Pole("KOS_ZAB_TWARZ_M").isEmpty())
            Dodaj(QStringLiteral("      Maska: ") + Lista("KOS_ZAB_TWARZ_M"));
        Dodaj(QString());
    }
    if (!Pole("KOS_ZAB_CIALO").isEmpty()) {
        Dodaj(QStringLiteral("Zabieg na ciało: ") + Lista("KOS_ZAB_CIALO"));
        Dodaj(QString());
    }
    if (!Pole("KOS_ZAB_KWASY").isEmpty()) {
        Dodaj(QStringLiteral("Kwasy: ") + Lista("KOS_ZAB_KWASY"));
        if (!Pole("KOS_ZAB_KWASY_D").isEmpty())
            Dodaj(QStringLiteral("      Dodatki do zabiegu: ") + Lista("KOS_ZAB_KWASY_D"));
        Dodaj(QString());
    }
    const QString inne = Pole("KOS_ZAB_INNE");
    if (!inne.isEmpty()) {
        // The split comes before the "#" marks turn into spaces, because a space also separates
        // pieces. "Masaż#twarzy|Peeling" gives "Masaż twarzy:" and "Peeling:", each after a blank
        // line; replacing first would break the first name in two.
        for (QString kawalek : PodzielWartoscListy(inne)) {
            kawalek.replace(QLatin1Char('#'), QLatin1Char(' '));
            Dodaj(QString());
            Dodaj(kawalek + QLatin1Char(':'));
        }
        Dodaj(QString());
    }
    const QString domowe = Pole("KOSM_DZ");
    if (!domowe.isEmpty()) {
        Dodaj(QStringLiteral("Domowe zabiegi pielęgnacyjne:"));
        Dodaj(PrzytnijDoSpacji(domowe));
    }
    const QString kosmetyki = Pole("KOSM_ZK");
    if (!kosmetyki.isEmpty()) {
        Dodaj(QStringLiteral("Zakupione kosmetyki:"));
        Dodaj(PrzytnijDoSpacji(kosmetyki));
    }
}

}  // namespace

QString OpisFormularzaGinekologicznego(RaportForm& form, const QString& tekst, bool oznaczNaglowki,
                                       QStringList* linie)
{
    // This replaces whatever the record held before, also when tekst is free text.
    WczytajRaportZTekstu(form, tekst);
    Budowniczy b(form);
    const QString typ = OpisWartosciPola(form, QStringLiteral("FORM_TYPE"));
    if (typ == QLatin1String("FORM_GIN"))
        b.Ginekologia();
    else if (typ == QLatin1String("FORM_OPIS2"))
        b.Opis2(oznaczNaglowki ? QStringLiteral("#") : QString());
    else if (typ == QLatin1String("FORM_KOSM"))
        b.Kosmetologia();
    else if (typ.isEmpty())
        b.linie_ = raport::PodzielNaLinie(tekst);

    QString wynik;
    for (const QString& l : b.linie_) {
        wynik += l;
        wynik += QLatin1String("\r\n");
    }
    // The caller's list is overwritten, not extended, and becomes empty for an unknown FORM_TYPE.
    if (linie)
        *linie = b.linie_;
    return PrzytnijDoSpacji(wynik);
}

}  // namespace mir
