/*
 * Splits and builds the code text of description templates, supplies the fixed lists and sample
 * texts of the template editor, and composes the query of the template list. The samples are lists
 * of lines that TekstZLinii turns into CR LF text; a number from MenuAnkiety selects lines in
 * LiniePytaniaAnkiety, whose text WstawPytanieAnkiety can put in at the caret. The kind numbers
 * tie the parts together: the same values name a kind, filter the list and set the kind of a new
 * template. The functions keep no state apart from tables built on first use and then only read.
 */
#include "visits/SzablonyFormularzy.h"

#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/db/SqlFunkcje.h"
#include "data/slowniki/SzablonyOpisow.h"

#include <array>

// Both markers are searched for as first occurrences, letter case counting. For "P:89.52 R:I10" p
// is 0 and r is 8, so the procedure part is the 6 characters from position 2, "89.52 ", trimmed to
// "89.52", and the ICD-10 part starts at position 10.
QString KodZSzablonu(const QString& kod, bool procedura)
{
    const qsizetype p = kod.indexOf(QStringLiteral("P:"));
    const qsizetype r = kod.indexOf(QStringLiteral("R:"));
    if (p < 0 || r < 0)
        return procedura ? kod : QString();
    if (!procedura)
        return kod.mid(r + 2, 1000).trimmed();
    // "R:" written before "P:" leaves the procedure to the end of the text rather than losing it.
    return (r > p ? kod.mid(p + 2, r - p - 2) : kod.mid(p + 2)).trimmed();
}

QString KodZSzablonu(const SzablonOpisu& szablon, bool procedura)
{
    return KodZSzablonu(szablon.kod_procedury, procedura);
}

// Both markers are written even when a code is empty, because KodZSzablonu splits only a text that
// holds both. Two empty codes give "P: R:", which reads back as two empty parts.
QString KodSzablonu(const QString& procedura, const QString& icd10)
{
    return QStringLiteral("P:") + procedura.trimmed() + QStringLiteral(" R:") + icd10.trimmed();
}

namespace szablony {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One position of a results-form sample: part, row, label, value, unit, norm.
struct PozycjaPrzykladu {
    int czesc;
    int wiersz;
    const char* etykieta;
    const char* wartosc;
    const char* jm;
    const char* norma;
};

// Writes the header lines and then one block per position, each closed by an empty line. {1, 1,
// "Etykieta 1", "", "[mm]", "<34"} becomes POZ_1_1_LABEL=Etykieta 1, POZ_1_1_VALUE=,
// POZ_1_1_JM=[mm] and POZ_1_1_NORMA=<34. The row count is written as given, not worked out from
// the positions, so the caller must pass the highest row it uses; the part count is fixed at 2.
template <size_t N>
QString Przyklad(int wiersze, const std::array<PozycjaPrzykladu, N>& pozycje)
{
    QStringList l{QStringLiteral("FORM"), QStringLiteral("CZESCI=2"), QStringLiteral("WIERSZE=%1").arg(wiersze),
                  QString()};
    for (const PozycjaPrzykladu& p : pozycje) {
        const QString klucz = QStringLiteral("POZ_%1_%2_").arg(p.czesc).arg(p.wiersz);
        const QString wartosc = QString::fromUtf8(p.wartosc);
        l << klucz + QStringLiteral("LABEL=") + QString::fromUtf8(p.etykieta) << klucz + QStringLiteral("VALUE=") + wartosc;
        // A heading ("#") has no value cell, so no unit or norm either.
        if (wartosc != QLatin1String("#"))
            l << klucz + QStringLiteral("JM=") + QString::fromUtf8(p.jm)
              << klucz + QStringLiteral("NORMA=") + QString::fromUtf8(p.norma);
        l << QString();
    }
    return TekstZLinii(l);
}

}  // namespace

const QVector<RodzajFormularza>& RodzajeFormularzy()
{
    static const QVector<RodzajFormularza> r = [] {
        const QString form = QStringLiteral("FORM");
        const std::pair<int, const char*> pozycje[] = {
            {0, "Szablon wizyty tekstowy"},
            {100, "Szablon zgody"},
            {110, "Szablon RODO"},
            {160, "Formularz zgody | Ankieta"},
            {200, "Szablon dokumentu"},
            {1, "Własny formularz do wprowadzania wyników"},
            {2, "Wynik badania echokardiograficznego"},
            {3, "Wynik badania USG tętnic dogłowowych"},
            {4, "Wynik badania USG tętnic kończyn dolnych"},
            {5, "Wynik badania USG żył kończyn dolnych"},
            {6, "Wynik badania USG tętnic nerkowych"},
            {7, "Wynik badania Echokardiograficzny testu obciążeniowego"},
            {8, "Wynik badania testu pionizacyjnego, masażu tętnicy szyjnej i testu pochyleniowego"},
            {9, "Wynik badania echokardiograficznego TEE"},
            {10, "Badanie podmiotowe"},
            {11, "Badanie przedmiotowe"},
            {12, "Badanie psychiatryczne - pierwsza wizyta"},
            {13, "Badanie psychiatryczne - druga wizyta"},
            {14, "Badanie psychologiczne - pierwsza wizyta"},
        };
        QVector<RodzajFormularza> w;
        // The list text comes from TekstRodzajuNaLiscie, so the mapping lives in one place. That
        // function must not call RodzajeFormularzy in turn, since it runs while this static is
        // still being initialised.
        for (const auto& [numer, nazwa] : pozycje)
            w.append({numer, QString::fromUtf8(nazwa), TekstRodzajuNaLiscie(numer)});
        return w;
    }();
    return r;
}

// A position is not a kind number: kind 1 gives 5 and kind 160 gives 3. The number 15, which the
// list query also knows, has no entry and gives -1, so test the result before using it as an
// index.
int PozycjaRodzaju(int numer)
{
    const QVector<RodzajFormularza>& r = RodzajeFormularzy();
    for (int i = 0; i < r.size(); ++i)
        if (r[i].Numer == numer)
            return i;
    return -1;
}

QString TekstRodzajuNaLiscie(int numer)
{
    switch (numer) {
    case kRodzajTekst:
        return QStringLiteral("TEKST");
    case kRodzajZgoda:
        return QStringLiteral("ZGODA");
    case kRodzajRodo:
        return QStringLiteral("RODO");
    case kRodzajDokument:
        return QStringLiteral("DOKUMENT");
    case kRodzajAnkieta:
        return QStringLiteral("ZGODA - ANKIETA");
    // The results forms and numbers outside the table both end here, so "FORM" does not prove that
    // a kind exists; PozycjaRodzaju does.
    default:
        return QStringLiteral("FORM");
    }
}

QString TekstPredefiniowany() { return QStringLiteral("Szablon predefiniowany"); }

QString PrzykladFormularzaWlasnego()
{
    static const std::array<PozycjaPrzykladu, 3> p = {{
        {1, 1, "Etykieta 1", "", "[mm]", "<34"},
        {1, 3, "Etykieta 2", "", "[min]", ">10"},
        {2, 1, "Etykieta 3", "", "[g]", ">6.4"},
    }};
    // The row count is 3, the highest row in use, although no position fills row 2.
    return Przyklad(3, p);
}

QString PrzykladFormularzaEcho()
{
    static const std::array<PozycjaPrzykladu, 18> p = {{
        {1, 1, "Aparat Sonos 5500", "#", "", ""},
        {2, 1, "Jakość obrazowania: przeciętna", "#", "", ""},
        {1, 2, "BP:", "", "[mmHg]", ""},
        {1, 3, "Akcja serca", "", "[1/min]", ""},
        {1, 4, "Prawa komora", "", "[mm]", "(do 27)"},
        {1, 5, "Lewa komora", "#", "", ""},
        {1, 6, "  wymiar rozkurczowy", "", "[mm]", "(do 57)"},
        {1, 7, "  wymiar skurczowy", "", "[mm]", "(do 34)"},
        {1, 8, "Przegroda międzykomorowa", "", "[mm]", "(do 11)"},
        {1, 9, "Tylna ściana lewej komory", "", "[mm]", "(do 11)"},
        {2, 2, "Aorta pierścień", "", "[mm]", ""},
        {2, 3, "Aorta opuszka", "", "[mm]", ""},
        {2, 4, "Aorta wstępująca", "", "[mm]", "(do 37)"},
        {2, 5, "Lewy przedsionek", "", "[mm]", "(do 40)"},
        {2, 6, "FS", "", "[%]", "(do 37)"},
        {2, 7, "LVMass(ASE)", "", "[g]", ""},
        {2, 8, "LVMassl(ASE)", "", "[g/m2]", ""},
        {2, 9, "RWT", "", "", ""},
    }};
    return Przyklad(9, p);
}

// The number links a caption to its sample in LiniePytaniaAnkiety, so a new question needs an
// entry in both. The separators share the number 1000, and neither they nor the help entry, 2000,
// has sample lines.
const QVector<PozycjaMenuAnkiety>& MenuAnkiety()
{
    static const QVector<PozycjaMenuAnkiety> m = [] {
        const std::pair<const char*, int> pozycje[] = {
            {"[Q-G-RADIO] Pytanie jednokrotnego wyboru", 1},
            {"[Q-G-RADIO] Pytanie jednokrotnego wyboru (dla pierwszej opcji dodatkowy tekst)", 10},
            {"[Q-G-RADIO-R]  Pytanie jednokrotnego wyboru (wymagane)", 11},
            {"[Q-G-RADIO-R] Pytanie jednokrotnego wyboru (wymagane,  dla pierwszej opcji dodatkowy tekst)", 111},
            {"-", kSeparatorAnkiety},
            {"[Q-TEXT] Pytanie otwarte", 3},
            {"[Q-TEXT-R] Pytanie otwarte (wymagane)", 31},
            {"[Q-CHECK] Pytanie z jedną opcją wyboru", 4},
            {"[Q-CHECK-R] Pytanie z jedną opcją wyboru (wymagane)", 41},
            {"-", kSeparatorAnkiety},
            {"Ankieta: [Q-G-RADIO-R][P0D] Pytanie (punkty liczone rosnąco od zera)", 50},
            {"Ankieta: [Q-G-RADIO-R][P1D] Pytanie (punkty liczone rosnąco od jeden)", 51},
            {"Ankieta: [Q-G-RADIO-R][P0U] Pytanie (punkty liczone malejąco od zera)", 52},
            {"Ankieta: [Q-G-RADIO-R][P1U] Pytanie (punkty liczone malejąco od jeden)", 53},
            {"Ankieta: [Q-G-CHECK] Pytanie z opcją wielokrotnego wyboru", 2},
            {"-", kSeparatorAnkiety},
            {"Pomoc dotycząca tworzenia ankiety, formularza", kPomocAnkiety},
        };
        QVector<PozycjaMenuAnkiety> w;
        for (const auto& [podpis, numer] : pozycje)
            w.append({QString::fromUtf8(podpis), numer});
        return w;
    }();
    return m;
}

QStringList LiniePytaniaAnkiety(int numer)
{
    const QString leki = QStringLiteral("np. Czy przyjmuje Pan/i jakieś leki na stałe?");
    const QString lekiPodaj = leki + QStringLiteral(" Jeżeli tak to proszę je podać.");
    QStringList l;
    switch (numer) {
    case 1:
        l << QStringLiteral("[Q-G-RADIO] ") + leki << QStringLiteral("Tak") << QStringLiteral("Nie");
        break;
    case 11:
        l << QStringLiteral("[Q-G-RADIO-R] ") + leki << QStringLiteral("Tak") << QStringLiteral("Nie");
        break;
    case 10:
        // "[TEXT]" before an answer marks the option that takes an additional text, here and under
        // 111.
        l << QStringLiteral("[Q-G-RADIO] ") + lekiPodaj << QStringLiteral("[TEXT] Tak") << QStringLiteral("Nie");
        break;
    case 111:
        l << QStringLiteral("[Q-G-RADIO-R] ") + lekiPodaj << QStringLiteral("[TEXT] Tak, przyjmuję")
          << QStringLiteral("Nie");
        break;
    case 2:
        l << QStringLiteral("[Q-G-CHECK] np. Czy cierpi lub cierpiał/a Pan/i na którekolwiek z poniżej wymienionych?")
          << QStringLiteral("Choroby nowotworowe") << QStringLiteral("Choroby serca")
          << QStringLiteral("Choroby układu krążenia");
        break;
    case 3:
        l << QStringLiteral("[Q-TEXT] np. Przyjmowane leki:");
        break;
    case 31:
        l << QStringLiteral("[Q-TEXT-R] np. Przyjmowane leki: (wypełnienie pola wymagane)");
        break;
    case 4:
        l << QStringLiteral("[Q-CHECK] np. Wyrażam zgodę na kontakty marketingowe na podany numer telefonu.");
        break;
    case 41:
        l << QStringLiteral(
            "[Q-CHECK-R] np. Wyrażam zgodę na przetwarzanie moich danych na potrzeby przeprowadzenia zabiegu.");
        break;
    case 50:
    case 51:
    case 52:
    // The braces give the tables and i a scope of their own; without them the jump to default
    // would pass an initialised variable, which C++ rejects.
    case 53: {
        static const char* const znaczniki[] = {"[P0D]", "[P1D]", "[P0U]", "[P1U]"};
        static const int punkty[4][4] = {{0, 1, 2, 3}, {1, 2, 3, 4}, {3, 2, 1, 0}, {4, 3, 2, 1}};
        static const char* const odpowiedzi[] = {" Mam apetyt nie gorszy niż dawniej.", " Mam trochę gorszy apetyt.",
                                                 " Apetyt mam wyraźnie gorszy.", " Nie mam w ogóle apetytu."};
        // The number picks the same row in both tables. For 52 i is 2: the marker is "[P0U]" and
        // the answers carry 3, 2, 1, 0, so the first reads "3 Mam apetyt nie gorszy niż dawniej.";
        // the blank after the digit comes from the answer text.
        const int i = numer - 50;
        l << QStringLiteral("[Q-G-RADIO-R]") + QLatin1String(znaczniki[i])
                 + QStringLiteral(" np. Pytanie dotyczące apetytu. ");
        for (int j = 0; j < 4; ++j)
            l << QString::number(punkty[i][j]) + QString::fromUtf8(odpowiedzi[j]);
        break;
    }
    default:
        return {};
    }
    // The closing empty line sets the question apart from what follows it. It is added after the
    // switch, so an unknown number, which returns earlier, gives a list without lines and not one
    // empty line.
    l << QString();
    return l;
}

// The last line gets a line end too, unlike with join: "a" and "" give "a\r\n\r\n", and an empty
// list gives an empty text.
QString TekstZLinii(const QStringList& linie)
{
    QString t;
    for (const QString& l : linie)
        t += l + kCrLf;
    return t;
}

QString WstawPytanieAnkiety(const QString& tekst, int kursor, const QString& wstawka, const QString& nowaLinia,
                            int* nowyKursor)
{
    // A caret outside the text is moved to its nearest end, so the reads below stay inside it.
    // With "abc", caret 3 and the insertion "[Q]\r\n", the default line break goes in front, w has
    // 7 characters and the new caret is 10; after "abc\r\n" with caret 5 no break is added.
    const int p = qBound(0, kursor, int(tekst.size()));
    QString w = wstawka;
    if (p > 0 && tekst.at(p - 1) != QLatin1Char('\r') && tekst.at(p - 1) != QLatin1Char('\n'))
        w.prepend(nowaLinia);
    if (nowyKursor)
        *nowyKursor = p + int(w.size());
    return tekst.left(p) + w + tekst.mid(p);
}

bool OtworzPomocAnkiety(const QString& adres, mir::PytaniaIKomunikaty* komunikaty)
{
    const QString a = adres.trimmed();
    if (a.isEmpty()) {
        mir::KomunikatyLubOkienne(komunikaty).Pokaz(QStringLiteral("Nie zdefiniowano adresu strony pomocy."));
        return false;
    }
    // The address comes from an editable settings file: a plain http page could be swapped on the way.
    if (!a.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        mir::KomunikatyLubOkienne(komunikaty).Pokaz(QStringLiteral("Nie można otworzyć strony internetowej:\n") + a);
        return false;
    }
    return mir::OtworzStroneWWW(a, komunikaty);
}

// A list column's number is its index here, so the order must follow the columns. The names are
// pasted into the SQL text, which is why SortowanieSzablonow takes fields only from this fixed
// list.
const QStringList& PolaKolumnSzablonow()
{
    static const QStringList p = {QStringLiteral("TYP"),           QStringLiteral("NAZWA_SZAB"),
                                  QStringLiteral("NAZWA_WIZYTY"),  QStringLiteral("kod_procedury"),
                                  QStringLiteral("LiczbaPunktow"), QStringLiteral("KWOTAZLGR"),
                                  QStringLiteral("stawkaVat"),     QStringLiteral("STAN_ID"),
                                  QStringLiteral("STAN_TYP")};
    return p;
}

QString SortowanieSzablonow(int kolumna, bool malejaco)
{
    const QStringList& pola = PolaKolumnSzablonow();
    if (kolumna < 0 || kolumna >= pola.size())
        return QString();
    const QString kierunek = malejaco ? QStringLiteral(" desc") : QStringLiteral(" asc");
    // KWOTAZLGR is replaced by the two amount fields, KWOTA_GR deciding between rows with equal
    // KWOTA. The direction is repeated because in SQL it applies to one field only: column 5
    // descending sorts by KWOTA desc, KWOTA_GR desc.
    if (pola[kolumna] == QLatin1String("KWOTAZLGR"))
        return QStringLiteral(" order by KWOTA ") + kierunek + QStringLiteral(", KWOTA_GR ") + kierunek;
    return QStringLiteral(" order by ") + pola[kolumna] + kierunek;
}

QString ZapytanieSzablonow(const FiltrSzablonow& f, QVariantList& parametry)
{
    QString w = QStringLiteral(" 1=1 ");
    // The typed text is a prefix taken literally: "50%" finds "50%..." only, O'Neil needs no quoting.
    if (!f.NazwaSzablonu.isEmpty())
        w += QStringLiteral(" and ") + mir::WarunekPrefiksu(QStringLiteral("NAZWA_SZAB"), f.NazwaSzablonu, parametry);
    if (!f.NazwaWizyty.isEmpty())
        w += QStringLiteral(" and ") + mir::WarunekPrefiksu(QStringLiteral("NAZWA_WIZYTY"), f.NazwaWizyty, parametry);
    // The four kind switches are joined by "and", so two of them together match no row.
    if (f.Zgody)
        w += QStringLiteral(" and TYP = 100 ");
    if (f.Rodo)
        w += QStringLiteral(" and TYP = 110 ");
    if (f.Ankiety)
        w += QStringLiteral(" and TYP = 160 ");
    if (f.Dokumenty)
        w += QStringLiteral(" and TYP = 200 ");
    if (!f.Psychiatryczne)
        w += QStringLiteral(" and TYP <>13 and TYP <>14  and TYP <>15");
    // Choosing without a kind switch leaves out consents, data protection, questionnaires and
    // documents. The switches are tested because "TYP = 100 and TYP <> 100" would leave the list
    // empty.
    if (f.Wybor && !f.Zgody && !f.Dokumenty && !f.Rodo && !f.Ankiety)
        w += QStringLiteral(" and TYP <> 100 and TYP <> 110 and TYP <> 160 and TYP <> 200 ");
    const QString sortowanie = SortowanieSzablonow(f.KolumnaSortowania, f.Malejaco);
    return QStringLiteral("select * from SZABLONY_OPISOW where ") + w
           + (sortowanie.isEmpty() ? QStringLiteral(" order by NAZWA_SZAB") : sortowanie);
}

int RodzajNowegoSzablonu(const FiltrSzablonow& f)
{
    // Each switch overwrites the kind set before it, so the order of the checks is the precedence:
    // documents and questionnaires together give 160, no switch gives 0.
    int rodzaj = kRodzajTekst;
    if (f.Dokumenty)
        rodzaj = kRodzajDokument;
    if (f.Zgody)
        rodzaj = kRodzajZgoda;
    if (f.Rodo)
        rodzaj = kRodzajRodo;
    if (f.Ankiety)
        rodzaj = kRodzajAnkieta;
    return rodzaj;
}

}  // namespace szablony
