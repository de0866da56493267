/*
 * Converts a work station's e-health settings to named form items and back, and supplies the fixed
 * lists behind them. The issuer, the profession and the role are stored as decimal positions in
 * their lists, so the order of those lists is part of the saved format and new entries belong at
 * the end. Saving writes the keys that loading later looks up, so a key renamed on one side must
 * be renamed on the other. The remaining functions derive control states from the issuer's
 * position and build the HTML of the certificate check.
 */
#include "shell/UstawieniaZM.h"


namespace mir {

namespace {

// Builds the whole list anew on each call; ListaIzbPraktyki calls it once and keeps the result.
QStringList Izby()
{
    // Both prefixes end in "w " with its blank, so a town name in the right case can follow
    // directly. Chambers with another official wording, or with "we" before the town as in
    // Wrocław, are written out in full instead.
    const QString lekarska = QStringLiteral("Okręgowej Izby Lekarskiej w ");
    const QString pielegniarek = QStringLiteral("Okręgowej Izby Pielęgniarek i Położnych w ");
    struct Izba {
        // The codes are plain ASCII, which is why the loop below may decode them as Latin-1; the
        // names hold Polish letters and need QString.
        const char* kod;
        QString nazwa;
    };
    // The order is neither numeric nor alphabetical: "2.5.1" stands after "2.5.19" and "2.5.2"
    // after "2.5.29". The settings keep the chamber as text under ZMIzba, not as a position.
    const QList<Izba> izby = {
        {"2.4.50", lekarska + QStringLiteral("Białymstoku")},
        {"2.4.51", QStringLiteral("Beskidzkiej Okręgowej Izby Lekarskiej w Bielsku-Białej")},
        {"2.4.52", QStringLiteral("Bydgoskiej Izby Lekarskiej w Bydgoszczy")},
        {"2.4.53", lekarska + QStringLiteral("Gdańsku")},
        {"2.4.54", lekarska + QStringLiteral("Gorzowie Wielkopolskim")},
        {"2.4.55", lekarska + QStringLiteral("Katowicach")},
        {"2.4.56", QStringLiteral("Świętokrzyskiej Izby Lekarskiej w Kielcach")},
        {"2.4.57", lekarska + QStringLiteral("Krakowie")},
        {"2.4.58", lekarska + QStringLiteral("Lublinie")},
        {"2.4.59", lekarska + QStringLiteral("Łodzi")},
        {"2.4.60", QStringLiteral("Warmińsko-Mazurskiej Izby Lekarskiej w Olsztynie")},
        {"2.4.61", lekarska + QStringLiteral("Opolu")},
        {"2.4.62", lekarska + QStringLiteral("Płocku")},
        {"2.4.63", QStringLiteral("Wielkopolskiej Izby Lekarskiej w Poznaniu")},
        {"2.4.64", lekarska + QStringLiteral("Rzeszowie")},
        {"2.4.65", lekarska + QStringLiteral("Szczecinie")},
        {"2.4.66", lekarska + QStringLiteral("Tarnowie")},
        {"2.4.67", QStringLiteral("Kujawsko-Pomorskiej Okręgowej Izby Lekarskiej w Toruniu")},
        {"2.4.68", lekarska + QStringLiteral("Warszawie")},
        {"2.4.69", QStringLiteral("Dolnośląskiej Izby Lekarskiej we Wrocławiu")},
        {"2.4.70", lekarska + QStringLiteral("Zielonej Górze")},
        {"2.4.72", QStringLiteral("Wojskowej Izby Lekarskiej")},
        {"2.4.74", lekarska + QStringLiteral("Koszalinie")},
        {"2.4.75", lekarska + QStringLiteral("Częstochowie")},
        {"2.5.10", pielegniarek + QStringLiteral("Gorzowie Wielkopolskim")},
        {"2.5.11", pielegniarek + QStringLiteral("Jeleniej Górze")},
        {"2.5.12", pielegniarek + QStringLiteral("Kaliszu")},
        {"2.5.13", pielegniarek + QStringLiteral("Katowicach")},
        {"2.5.14", pielegniarek + QStringLiteral("Kielcach")},
        {"2.5.15", pielegniarek + QStringLiteral("Koninie")},
        {"2.5.16", pielegniarek + QStringLiteral("Koszalinie")},
        {"2.5.17", pielegniarek + QStringLiteral("Krakowie")},
        {"2.5.18", pielegniarek + QStringLiteral("Krośnie")},
        {"2.5.19", pielegniarek + QStringLiteral("Lesznie")},
        {"2.5.1", pielegniarek + QStringLiteral("Białej Podlaskiej")},
        {"2.5.20", pielegniarek + QStringLiteral("Lublinie")},
        {"2.5.21", pielegniarek + QStringLiteral("Łomży")},
        {"2.5.22", pielegniarek + QStringLiteral("Łodzi")},
        {"2.5.23", pielegniarek + QStringLiteral("Olsztynie")},
        {"2.5.24", pielegniarek + QStringLiteral("Opolu")},
        {"2.5.25", pielegniarek + QStringLiteral("Ostrołęce")},
        {"2.5.26", pielegniarek + QStringLiteral("Pile")},
        {"2.5.27", pielegniarek + QStringLiteral("Płocku")},
        {"2.5.28", pielegniarek + QStringLiteral("Poznaniu")},
        {"2.5.29", pielegniarek + QStringLiteral("Przeworsku")},
        {"2.5.2", pielegniarek + QStringLiteral("Białymstoku")},
        {"2.5.30", pielegniarek + QStringLiteral("Radomiu")},
        {"2.5.31", pielegniarek + QStringLiteral("Rzeszowie")},
        {"2.5.32", pielegniarek + QStringLiteral("Siedlcach")},
        {"2.5.33", pielegniarek + QStringLiteral("Sieradzu")},
        {"2.5.34", pielegniarek + QStringLiteral("Słupsku")},
        {"2.5.35", pielegniarek + QStringLiteral("Suwałkach")},
        {"2.5.36", pielegniarek + QStringLiteral("Szczecinie")},
        {"2.5.37", pielegniarek + QStringLiteral("Nowym Sączu")},
        {"2.5.38", pielegniarek + QStringLiteral("Tarnowie")},
        {"2.5.39", pielegniarek + QStringLiteral("Toruniu")},
        {"2.5.3", pielegniarek + QStringLiteral("Bielsku-Białej")},
        {"2.5.40", pielegniarek + QStringLiteral("Wałbrzychu")},
        {"2.5.41", pielegniarek + QStringLiteral("Warszawie")},
        {"2.5.42", QStringLiteral("Okręgowej Izby Pielęgniarek i Położnych we Włocławku")},
        {"2.5.43", QStringLiteral("Okręgowej Izby Pielęgniarek i Położnych we Wrocławiu")},
        {"2.5.44", pielegniarek + QStringLiteral("Zamościu")},
        {"2.5.45", pielegniarek + QStringLiteral("Zielonej Górze")},
        {"2.5.4", pielegniarek + QStringLiteral("Bydgoszczy")},
        {"2.5.5", pielegniarek + QStringLiteral("Chełmie")},
        {"2.5.6", pielegniarek + QStringLiteral("Ciechanowie")},
        {"2.5.7", pielegniarek + QStringLiteral("Częstochowie")},
        {"2.5.8", pielegniarek + QStringLiteral("Elblągu")},
        {"2.5.9", pielegniarek + QStringLiteral("Gdańsku")},
    };
    QStringList lista;
    // The first entry becomes "2.4.50-Numery wpisów Okręgowej Izby Lekarskiej w Białymstoku".
    for (const Izba& i : izby)
        lista << QString::fromLatin1(i.kod) + QStringLiteral("-Numery wpisów ") + i.nazwa;
    return lista;
}

// Reads a stored list position. " 3 " gives 3, while an empty text, letters or a number too large
// for int give domyslny. The range is not checked, so "-5" or "99" come back as they are and
// Pozycja has to cope with them.
int Indeks(const QString& tekst, int domyslny)
{
    bool ok = false;
    const int i = tekst.trimmed().toInt(&ok);
    return ok ? i : domyslny;
}

QString Pozycja(const QStringList& lista, int i)
{
    // Both ends are tested because a position may be -1 after loading, and QList::at requires a
    // valid index. An outside position yields an empty string.
    return i >= 0 && i < lista.size() ? lista.at(i) : QString();
}

}  // namespace

// The position is what gets saved as ZMWystawca. StanZM depends on it too: 0 means no choice and 1
// must stay "Praktyka lekarska".
const QStringList& ListaWystawcowZM()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const QStringList l = {
        QStringLiteral("wybierz z listy"),
        QStringLiteral("Praktyka lekarska"),
        QStringLiteral("Jednostka podmiotu wykonującego działalność leczniczą"),
        QStringLiteral("Komórka podmiotu wykonującego działalność leczniczą"),
        QStringLiteral("Praktyka fizjoterapeutyczna"),
    };
    return l;
}

// The leading numbers are codes, not positions: "4 Porada" is at position 2. The event type is
// saved as text, so rewording an entry leaves already stored settings with the old wording.
const QStringList& ListaTypowZdarzenZM()
{
    static const QStringList l = {
        QStringLiteral("nie dotyczy"),
        QStringLiteral("2 Leczenie jednego dnia"),
        QStringLiteral("4 Porada"),
        QStringLiteral("8 Cykl leczenia"),
        QStringLiteral("9 Badanie"),
        QStringLiteral("10 Sesja"),
        QStringLiteral("6 Wizyta"),
        QStringLiteral("20 Badanie (test) przesiewowe"),
        QStringLiteral("21 Świadczenie profilaktyczne"),
    };
    return l;
}

// The position is saved as ZMNumerPWZGrupa, for example 1 for "LEK" and 7 for "FIZJO", so
// inserting a role in the middle would change the meaning of stored settings.
const QStringList& ListaRolZM()
{
    static const QStringList l = {
        QStringLiteral("wybierz"), QStringLiteral("LEK"),  QStringLiteral("FEL"),
        QStringLiteral("LEKD"),    QStringLiteral("PIE"),  QStringLiteral("POL"),
        QStringLiteral("FARM"),    QStringLiteral("FIZJO"), QStringLiteral("DIAG"),
    };
    return l;
}

// Positions and codes drift apart because code 10 is absent and 36 is followed by 50: "11 lekarz"
// is at position 9 and "50 psycholog" at 35. ZapiszUstawieniaZM cuts the code from the first two
// characters, so a code may have at most two digits and a one-digit code must be followed by a
// blank. Moving "11 lekarz" also requires changing ZawodLekarz.
const QStringList& ListaZawodowMedycznych()
{
    static const QStringList l = {
        QStringLiteral("1 asystentka dentystyczna"),
        QStringLiteral("2 diagnosta laboratoryjny"),
        QStringLiteral("3 dietetyk"),
        QStringLiteral("4 farmaceuta"),
        QStringLiteral("5 felczer"),
        QStringLiteral("6 fizjoterapeuta (technik fizjoterapii + licencjat i magister na kierunku fizjoterapia)"),
        QStringLiteral("7 higienistka dentystyczna"),
        QStringLiteral("8 higienistka szkolna"),
        QStringLiteral("9 instruktor higieny"),
        QStringLiteral("11 lekarz"),
        QStringLiteral("12 lekarz dentysta"),
        QStringLiteral("13 logopeda"),
        QStringLiteral("14 masażysta (technik masażysta)"),
        QStringLiteral("15 opiekunka dziecięca"),
        QStringLiteral("16 optometrysta"),
        QStringLiteral("17 ortoptystka"),
        QStringLiteral("18 pielęgniarka"),
        QStringLiteral("19 położna"),
        QStringLiteral("20 protetyk słuchu"),
        QStringLiteral("21 psychoterapeuta"),
        QStringLiteral("22 ratownik medyczny"),
        QStringLiteral("23 specjalista zdrowia publicznego (licencjat + magister na kierunku zdrowie publiczne)"),
        QStringLiteral("24 technik analityki medycznej"),
        QStringLiteral("25 technik dentystyczny"),
        QStringLiteral("26 technik farmaceutyczny"),
        QStringLiteral("27 technik elektroniki medycznej"),
        QStringLiteral("28 technik elektroradiolog"),
        QStringLiteral("29 technik optyk"),
        QStringLiteral("30 technik ortopeda"),
        QStringLiteral("31 terapeuta zajęciowy"),
        QStringLiteral("32 opiekun medyczny"),
        QStringLiteral("33 instruktor terapii uzależnień"),
        QStringLiteral("34 specjalista psychoterapii uzależnień"),
        QStringLiteral("35 pedagog specjalny"),
        QStringLiteral("36 terapeuta środowiskowy"),
        QStringLiteral("50 psycholog"),
        QString(),
    };
    return l;
}

const QStringList& ListaIzbPraktyki()
{
    // Izby runs only for this initialisation; later calls return the same list.
    static const QStringList l = Izby();
    return l;
}

// Adds the items to whatever the form already holds, without clearing it first. Positions are
// written as decimal numbers, including -1 when nothing is selected.
void ZapiszUstawieniaZM(RaportForm& form, const DaneStanowiska& d)
{
    // With position -1 or the blank last entry this is empty, and ZMZaMedNumer is then written
    // empty as well.
    const QString zawod = Pozycja(ListaZawodowMedycznych(), d.ZawodMedyczny);
    DodajPoleRaportu(form, QStringLiteral("ZMWystawca"), QString::number(d.Wystawca));
    DodajPoleRaportu(form, QStringLiteral("ZMOID"), d.OID);
    DodajPoleRaportu(form, QStringLiteral("ZMType"), d.TypZdarzenia);
    DodajPoleRaportu(form, QStringLiteral("ZMNumerPWZ"), d.ZMNumerPWZ);
    DodajPoleRaportu(form, QStringLiteral("ZMTypZdarzenia"), d.TypZdarzenia);
    DodajPoleRaportu(form, QStringLiteral("ZMKsiegaRejestrowa"), d.KsiegaRejestrowa);
    DodajPoleRaportu(form, QStringLiteral("ZMKodMiejsca"), d.KodMiejsca);
    DodajPoleRaportu(form, QStringLiteral("ZMIzba"), d.Izba);
    DodajPoleRaportu(form, QStringLiteral("ZMZaMedIndex"), QString::number(d.ZawodMedyczny));
    // "1 asystentka dentystyczna" is cut to "1 " and trimmed to "1"; "11 lekarz" gives "11". This
    // item is derived from the position and WczytajUstawieniaZM does not read it back.
    DodajPoleRaportu(form, QStringLiteral("ZMZaMedNumer"), zawod.left(2).trimmed());
    DodajPoleRaportu(form, QStringLiteral("ZMTLS"), d.PlikTLS);
    DodajPoleRaportu(form, QStringLiteral("ZMPassTLS"), d.HasloTLS);
    DodajPoleRaportu(form, QStringLiteral("ZMWSS"), d.PlikWSS);
    DodajPoleRaportu(form, QStringLiteral("ZMPassWSS"), d.HasloWSS);
    // The off state is expressed by leaving the item out; loading treats a missing key as off.
    if (d.Platforma)
        DodajPoleRaportu(form, QStringLiteral("ZMPlatforma"), QStringLiteral("1"));
    DodajPoleRaportu(form, QStringLiteral("ZMNumerPWZGrupa"), QString::number(d.ZMNumerPWZGrupa));
    DodajPoleRaportu(form, QStringLiteral("LETyp"), d.Typ);
    DodajPoleRaportu(form, QStringLiteral("EditLekarz"), d.Lekarz);
}

// Overwrites the page's fields in `d`. Since four of them fall back to their current content, `d`
// must already hold sensible values for those before the call.
void WczytajUstawieniaZM(const RaportForm& form, DaneStanowiska& d)
{
    // Captures the form by reference, so the lambda must not outlive this call. The key names are
    // ASCII, hence the Latin-1 decoding.
    auto w = [&form](const char* nazwa, const QString& domyslna) {
        return WartoscUstawienia(form, QString::fromLatin1(nazwa), domyslna);
    };
    // There are two different fallbacks: a missing item reads as "0", the "wybierz z listy" entry,
    // while unreadable text gives -1, which is no entry at all. StanZM treats both as no issuer
    // chosen.
    d.Wystawca = Indeks(w("ZMWystawca", QStringLiteral("0")), -1);
    d.OID = w("ZMOID", QString());
    d.TypZdarzenia = w("ZMType", QString());
    d.ZMNumerPWZ = w("ZMNumerPWZ", d.ZMNumerPWZ);
    // The event type is written twice; the second key is the one the box ends up showing.
    d.TypZdarzenia = w("ZMTypZdarzenia", QString());
    d.KsiegaRejestrowa = w("ZMKsiegaRejestrowa", QString());
    d.KodMiejsca = w("ZMKodMiejsca", QString());
    d.Izba = w("ZMIzba", QString());
    // A missing item selects position 9, "11 lekarz". Unreadable text gives -1, from which the
    // next save derives an empty profession code.
    d.ZawodMedyczny = Indeks(w("ZMZaMedIndex", QString::number(ZawodLekarz)), -1);
    d.PlikTLS = w("ZMTLS", QString());
    d.HasloTLS = w("ZMPassTLS", QString());
    d.PlikWSS = w("ZMWSS", QString());
    d.HasloWSS = w("ZMPassWSS", QString());
    // Exactly "1" switches the platform on; a missing item or other text leaves it off.
    d.Platforma = w("ZMPlatforma", QString()) == QLatin1String("1");
    // The current position is passed as the default text, so with 3 in `d` a missing item reads
    // "3" and stays 3. Unreadable text does not keep it but gives -1.
    d.ZMNumerPWZGrupa = Indeks(w("ZMNumerPWZGrupa", QString::number(d.ZMNumerPWZGrupa)), -1);
    d.Typ = w("LETyp", d.Typ);
    d.Lekarz = w("EditLekarz", d.Lekarz);
}

// Derives the control states from the reporting switch and the position in ListaWystawcowZM. With
// reporting on, position 1 sets all three flags, position 3 sets the first two, and 0 or -1 only
// the first. With reporting off, all three are false whatever the position.
StanKontrolekZM StanZM(bool raportuj, int wystawca)
{
    StanKontrolekZM s;
    s.Raportuj = raportuj;
    s.PodmiotWybrany = raportuj && wystawca > 0;
    s.IzbaWidoczna = raportuj && wystawca == 1;
    return s;
}

// The two validity texts are escaped because they are inserted into HTML, where "<" or "&" would
// otherwise be read as markup. The closing note is HTML itself and must stay outside the escaping,
// or its link would appear as plain text.
QString RaportCertyfikatow(const QString& tekstTLS, const QString& tekstWSS)
{
    return tekstTLS.toHtmlEscaped() + QStringLiteral("<br><br>") + tekstWSS.toHtmlEscaped()
        + QStringLiteral("<br><br><br><br>")
        + QStringLiteral(
              "<b>Uwaga!</b> Jeżeli przy sprawdzaniu certyfikatów wygenerowanych programem GeneratorCSIOZ "
              "pojawia się błąd hasła, wygeneruj certyfikaty aplikacją producenta programu, która nie zależy "
              "od zainstalowanej wersji systemu Windows i Javy: "
              "<a href=\"https://www.vantiro.pl/mirovel/certyfikaty-p1\">kliknij, aby przejść do strony z "
              "instrukcją</a>");
}

}  // namespace mir
