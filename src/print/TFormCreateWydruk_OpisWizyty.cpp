// The visit description printout: the whole description, or the recommendations for the patient, with
// the patient block, the visit's coded rows, the performed procedures, the pictures and the signature.
#include "data/db/MirovelBazaModule.h"
#include "data/raport/OpisyPol.h"
#include "data/raport/RaportForm.h"
#include "data/raport/RaportFormPomoc.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/db/TADOQuery.h"
#include "data/util/Teksty.h"
#include "print/FormularzWynikow.h"
#include "print/TFormCreateWydruk.h"
#include "shell/Ustawienia.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QTextTable>

#include <vector>

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;

namespace {

// Builds the visit printout in RichViewEdit1 from DaneWizyty, the form's text lists and the
// database. PrzygotujOpisWizyty loads the joined description into the shared mir::gRaportForm and
// reads FORM_TYPE from it to choose the layout. DodajOpis2, DodajOpisGinekologiczny and
// DodajOpisKosmetyczny take their fields from that same form, so they must run after the load.
// DodajWykonanaProcedure works from its arguments instead and prints one procedure as text or as a
// results table. Without a database the coded rows and the procedures are left out, and the rest
// still prints.
const QString kCrLf = QStringLiteral("\r\n");

// The value comes from whatever report was last loaded into mir::gRaportForm. Callers test the
// result with isEmpty() to decide whether a label is printed at all.
QString Wartosc(const char* klucz)
{
    return mir::raport::BezKoncowegoZlamania(mir::OpisWartosciPola(mir::gRaportForm, QString::fromLatin1(klucz)));
}

// The labels hold Polish letters as UTF-8 bytes, so reading them as Latin-1, as is done for the
// ASCII keys, would garble them.
QString Tekst(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A picture decoded at the size it is printed, so a camera's photo is never decoded whole.
bool WczytajZdjecie(const QString& plik, int najwiekszaSzerokosc, QImage& obraz, qint64& w, qint64& h)
{
    QImageReader czytnik(plik);
    // The size is asked for before decoding. A file that cannot be read, or whose format does not
    // tell its size, gives an invalid size and is refused here.
    const QSize rozmiar = czytnik.size();
    if (!rozmiar.isValid() || rozmiar.isEmpty())
        return false;
    w = rozmiar.width();
    h = rozmiar.height();
    // A limit of zero or less means no limit. With a limit of 600, a 4000 x 3000 picture gets h =
    // 3000 * 600 / 4000 = 450 and then w = 600; h must be computed first, because it needs the old
    // w.
    if (najwiekszaSzerokosc > 0 && w > najwiekszaSzerokosc) {
        // h / (w / largest), truncated: whole numbers keep the quotient exact
        h = h * najwiekszaSzerokosc / w;
        w = najwiekszaSzerokosc;
    }
    // Truncation can bring the height of a very flat picture to zero: 5000 x 5 at a limit of 600
    // gives 5 * 600 / 5000 = 0. Such a picture is refused.
    if (w <= 0 || h <= 0)
        return false;
    if (QSize(int(w), int(h)) != rozmiar)
        czytnik.setScaledSize(QSize(int(w), int(h)));
    return czytnik.read(&obraz);
}

}  // namespace

void TFormCreateWydruk::PrzygotujOpisWizyty(int idWizyty, bool zalecenia)
{
    WyczyscDokument();
    TytulDokumentu = zalecenia ? QStringLiteral("Zalecenia dla pacjenta") : QStringLiteral("Opis wizyty");
    TMirDM* dm = MirDM;
    const bool nazwyICD10 = Ust.DrukujNazwyICD10;

    QString pacjent, pesel;
    if (dm) {
        pacjent = NazwiskoImiePacjenta(*dm, false);
        // A standard exception while reading the PESEL is swallowed, so the field stays empty and
        // the printout goes on without it.
        try {
            if (dm->ADOQPacjenci.Active() && !dm->ADOQPacjenci.Eof())
                pesel = dm->ADOQPacjenci.FieldByName(QStringLiteral("pesel")).AsString();
        } catch (const std::exception&) {
        }
    }
    DodajNaglowek(false, pacjent, pesel, true);

    const Miejsce cialo(&RichViewEdit1);
    const auto& d = DaneWizyty;

    // Patient block: the patient on the left, the card number on the right.
    QTextTable* blok = DodajTabele(cialo, 1, 2);
    const Miejsce lewa(blok, 0, 0);
    // Paragraph argument -1 puts the text into the paragraph the new cell already has; a paragraph
    // style here would leave an empty line at the top.
    DodajTekst(lewa, d[4], 0, -1);
    // The slots are listed in print order, not numeric order, and empty ones leave no blank line.
    for (int slot : {8, 9, 7, 10})
        if (!d[slot].isEmpty())
            DodajTekst(lewa, d[slot], 0, 2);
    DodajTekst(lewa, d[5], 0, 2);
    // This text also decides further down whether the codes in d[2] are printed: they appear only
    // when it is empty, so the diagnoses are not listed twice.
    const QString kodowane = (dm && idWizyty != -1) ? OpisProcedurWizyty(*dm, true, idWizyty, -1, nazwyICD10) : QString();
    if (!kodowane.isEmpty()) {
        if (nazwyICD10) {
            DodajTekst(lewa, QStringLiteral("Rozpoznania ICD-10:"), 0, 2);
            for (const QString& linia : PodzielNaLinie(kodowane))
                DodajTekst(lewa, linia, 0, 2);
        } else {
            DodajTekst(lewa, QStringLiteral("Rozpoznania ICD-10: ") + kodowane, 0, 2);
        }
    }
    UstawWysokoscKomorki(blok, 0, 0, 50);
    UstawStylAkapitowKomorki(blok, 0, 0, 2);
    DodajTekst(Miejsce(blok, 0, 1), d[6], 0, -1);
    UstawStylAkapitowKomorki(blok, 0, 1, 3);

    // The visit name's table stands even without a name.
    QTextTable* nazwa = DodajTabele(cialo, 1, 1);
    DodajTekst(Miejsce(nazwa, 0, 0), d[0], 1, -1);
    UstawStylAkapitowKomorki(nazwa, 0, 0, 1);

    if (!WartoscPola1.isEmpty()) {
        DodajTekst(cialo, NazwaPola1 + QLatin1Char(':'), 2, 2);
        DodajTekst(cialo, QStringLiteral("  ") + WartoscPola1, 0, -1);
    }
    if (!d[1].isEmpty()) {
        DodajTekst(cialo, QStringLiteral("Procedura:"), 2, 2);
        DodajTekst(cialo, QLatin1Char(' ') + d[1], 0, -1);
    }

    const QString opis = ListaOpis.join(kCrLf);
    // This replaces the content of the shared form, and every later Wartosc call in this printout
    // depends on it.
    mir::WczytajRaportZTekstu(mir::gRaportForm, opis);
    const QString typ = mir::ZnajdzPozycjeRaportu(mir::gRaportForm, QStringLiteral("FORM_TYPE")).Wartosc.trimmed();
    // A description without a FORM_TYPE entry is treated as plain text and printed as it stands.
    const bool zwykly = typ.isEmpty();
    bool ginekologiczny = false;

    // In recommendations mode only FORM_OPIS2 gets in here, and DodajOpis2 then prints its reduced
    // set of fields. For the other types both the description and the procedure list are skipped.
    if (!zalecenia || typ == QLatin1String("FORM_OPIS2")) {
        if (typ == QLatin1String("FORM_GIN")) {
            DodajTekst(cialo, QString(), 2, 1);
            // Only the flag is set here, because the gynaecological sections are printed after the
            // diagnoses. In recommendations mode the flag stays false, so those sections are left
            // out.
            ginekologiczny = true;
        } else if (typ == QLatin1String("FORM_OPIS2")) {
            DodajOpis2(!zalecenia);
        } else if (typ == QLatin1String("FORM_KOSM")) {
            DodajOpisKosmetyczny();
        } else if (zwykly) {
            DodajTekst(cialo, TypWizyty == 1 ? QStringLiteral("Opis zabiegu:") : QStringLiteral("Opis:"), 2, 17);
            DodajLinie(cialo, opis, StylOpisu, 7, 7);
        }

        SL_SlownikList procedury;
        if (dm && idWizyty != -1)
            WczytajProcedury(*dm, idWizyty, -1, procedury);
        // n numbers the printed procedures, not the list positions: wydruk values 1, 0, 1 give
        // items 1 and 2. It also tells when the heading is due, so a list with nothing to print
        // gets no heading.
        int n = 1;
        for (int i = 0; i < procedury.Ilosc(); ++i) {
            const SL_Item& p = procedury.Element(i);
            if (p.wydruk != 1)
                continue;
            if (n == 1)
                DodajTekst(cialo, QStringLiteral("Wykonano:"), 2, 17);
            DodajWykonanaProcedure(QString::number(n) + QStringLiteral(". ") + p.nazwa, p.uwagi, p.opis, p.kod_procedury);
            ++n;
        }
    }

    // The other form types skip both diagnosis paragraphs. Plain descriptions get them in
    // recommendations mode too.
    if (zwykly || ginekologiczny) {
        if (!d[2].isEmpty() && kodowane.isEmpty()) {
            if (nazwyICD10) {
                // The dictionary is reloaded when it is marked for it, before the loop below looks
                // up names in it.
                if (dm && SlownikRozpoznan.PrzeladujSlownik)
                    WczytajSlownikRozpoznan(*dm, IdStanowiska, Komunikaty);
                DodajTekst(cialo, QStringLiteral("Rozpoznanie ICD-10:"), 2, 17);
                QString kody = QStringLiteral(" ");
                static const QRegularExpression separatory(QStringLiteral("[,\\s]+"));
                // Commas and white space both separate codes, in any run: "A, B" yields A and B,
                // printed as " A name. B name. " with each name taken from the dictionary.
                for (const QString& kod : d[2].split(separatory, Qt::SkipEmptyParts))
                    kody += kod + QLatin1Char(' ') + NazwaZeSlownika(SlownikRozpoznan, kod, true) + QStringLiteral(". ");
                DodajTekst(cialo, kody, 0, -1);
            } else {
                DodajTekst(cialo, QStringLiteral("Rozpoznanie ICD-10: ") + d[2], 2, 17);
            }
        }
        if (!d[3].isEmpty()) {
            QStringList linie;
            // Blank lines are dropped and the others trimmed, so that a clinical diagnosis entered
            // on several lines prints as one comma-separated paragraph.
            for (const QString& linia : PodzielNaLinie(d[3]))
                if (!linia.trimmed().isEmpty())
                    linie << linia.trimmed();
            DodajTekst(cialo, QStringLiteral("Rozpoznanie kliniczne:"), 2, 17);
            DodajTekst(cialo, linie.join(QStringLiteral(", ")), StylOpisu, 7);
        }
    }
    if (ginekologiczny)
        DodajOpisGinekologiczny();

    // Recommendations are printed in both modes and for every form type, whenever the list holds
    // text.
    const QString tekstZalecen = ListaZalecenia.join(kCrLf);
    if (!tekstZalecen.isEmpty()) {
        DodajTekst(cialo, QStringLiteral("Zalecenia:"), 2, 17);
        DodajLinie(cialo, tekstZalecen, StylOpisu, 7, 7);
        DodajTekst(cialo, QString(), 2, 1);
    }
    DodajTekst(cialo, QString(), 2, 1);

    for (const QString& plik : ListaZdjec) {
        QImage obraz;
        qint64 w = 0, h = 0;
        // A picture that cannot be read is passed over without a message, and the following ones
        // still print.
        if (WczytajZdjecie(plik, SzerokoscZdjec, obraz, w, h))
            DodajObraz(cialo, obraz, double(w), double(h));
    }

    // Trimming makes a signature of blanks alone count as none, so no empty table is added.
    const QString podpis = ListaWszystkichStanowisk.Podpis(IdStanowiska).trimmed();
    if (!podpis.isEmpty()) {
        QTextTable* tabela = DodajTabele(cialo, 1, 1, 400);
        UstawKrawedzieWszystkich(tabela, KrawedzKomorki{0, Qt::black, QTextFrameFormat::BorderStyle_Solid});
        UstawWyrownanieTabeli(tabela, 3);
        UstawSzerokoscKolumny(tabela, 0, 400);
        DodajLinie(Miejsce(tabela, 0, 0), podpis, 0, -1, 1);
        UstawStylAkapitowKomorki(tabela, 0, 0, 1);
    }

    // The layout is computed once, after the last paragraph, table and picture are in the body.
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}

void TFormCreateWydruk::DodajOpis2(bool pelny)
{
    struct Pozycja {
        const char* klucz;
        const char* etykieta;
        bool blok;
        bool wZaleceniach;
    };
    // The order of the rows is the print order. blok puts the value in paragraphs below its label
    // instead of beside it, and wZaleceniach marks the six of the eleven fields that also go into
    // the recommendations.
    static const Pozycja pozycje[] = {
        {"MemoOpisBadPod", "Badanie podmiotowe / skargi chorego /:", true, false},
        {"MemoOpisBadRzed", "Badanie przedmiotowe:", true, false},
        {"MemoOpisCis", "Ciśnienie tętnicze krwi: ", false, true},
        {"MemoOpisBadEKG", "Elektrokardiogram / EKG /:", true, false},
        {"MemoOpisBadCukier", "Cukier we krwi /test paskowy/: ", false, true},
        {"MemoOpisBadChole", "Cholesterol całkowity /test paskowy/: ", false, true},
        {"MemoOpisBadInne", "Inne badanie dodatkowe / badania obrazowe radiologiczne, usg /:", true, false},
        {"MemoOpisBadDiagnoza", "Diagnoza / rozpoznania chorobowe /:", true, false},
        {"MemoOpisBadLeki", "Zaordynowane leki i sposób zażywania:", true, true},
        {"MemoOpisBadZalec", "Zalecenia dodatkowe:", true, true},
        {"MemoOpisBadDataNext", "Daty następnych wizyt:", true, true},
    };
    const Miejsce cialo(&RichViewEdit1);
    const int styl = Ust.gOpisBadaniaWiekszaCzcionka ? 25 : 27;
    for (const Pozycja& p : pozycje) {
        if (!pelny && !p.wZaleceniach)
            continue;
        const QString wartosc = Wartosc(p.klucz);
        if (wartosc.isEmpty())
            continue;
        if (p.blok) {
            DodajTekst(cialo, Tekst(p.etykieta), 29, 15);
            DodajLinie(cialo, wartosc, styl, 2, 2);
        } else {
            DodajTekst(cialo, Tekst(p.etykieta), 29, 17);
            // The first line continues the label's paragraph through -1, and further lines take
            // paragraph style 2.
            DodajLinie(cialo, wartosc, styl, -1, 2);
        }
    }
}

void TFormCreateWydruk::DodajOpisGinekologiczny()
{
    const Miejsce cialo(&RichViewEdit1);
    // With zawsze set the label is printed even without a value, as for the examination and
    // recommendation rows; the interview rows vanish when empty.
    const auto wiersz = [&](const char* etykieta, const char* klucz, bool zawsze) {
        const QString wartosc = Wartosc(klucz);
        if (!zawsze && wartosc.isEmpty())
            return;
        DodajTekst(cialo, Tekst(etykieta), 27, 2);
        DodajLinie(cialo, wartosc, 27, -1, 2);
    };
    const auto wolny = [&](const char* klucz) { DodajLinie(cialo, Wartosc(klucz), 27, 2, 2); };

    DodajTekst(cialo, Tekst("Część I - Wywiad"), 29, 15);
    wiersz("Zgłoszenie z powodu: ", "GIN_WYWIAD_PZ", false);
    wiersz("Ostatnia miesiączka: ", "GIN_WYWIAD_OM", false);
    wiersz("Poronienia: ", "GIN_WYWIAD_PO", false);
    wiersz("Porody: ", "GIN_WYWIAD_AB", false);
    wiersz("Uczulenia na leki: ", "GIN_WYWIAD_UC", false);
    wiersz("Choroby nowotworowe w rodzinie: ", "GIN_WYWIAD_CH", false);

    DodajTekst(cialo, Tekst("Część II - Badanie przedmiotowe"), 29, 15);
    wiersz("Tarcza: ", "GIN_BADANIE_TA", true);
    wiersz("Wydzielina: ", "GIN_BADANIE_WY", true);
    wolny("GIN_BADANIE_MA");
    wiersz("Opory patologiczne w rzucie przydatków: ", "GIN_BADANIE_OP", true);

    // The kind of examination alone decides whether the ultrasound section appears, so a value of
    // blanks drops the heading and the description too.
    if (!Wartosc("GIN_USG_RB").trimmed().isEmpty()) {
        DodajTekst(cialo, Tekst("Część III - USG"), 29, 15);
        wiersz("Rodzaj badania USG: ", "GIN_USG_RB", true);
        wolny("GIN_USG_OPIS");
    }

    DodajTekst(cialo, Tekst("Część IV - Zalecenia"), 29, 15);
    wiersz("Proszę zgłosić się: ", "GIN_ZALECENIA_PR", true);
    wiersz("Wydano recepty: ", "GIN_ZALECENIA_WR", true);
    wiersz("Wydano zwolnienie od: ", "GIN_ZALECENIA_ZWOD", true);
    // This continues the paragraph of the row above, giving one line with "od:" and "do:". It
    // relies on that row being printed even when empty; otherwise the text would attach to the row
    // before.
    DodajTekst(cialo, QStringLiteral(" do: ") + Wartosc("GIN_ZALECENIA_ZWDO"), 27, -1);
    wiersz("Wydano skierowanie: ", "GIN_ZALECENIA_WS", true);
}

void TFormCreateWydruk::DodajOpisKosmetyczny()
{
    const Miejsce cialo(&RichViewEdit1);
    const auto pusty = [&] { DodajTekst(cialo, QString(), 27, 1); };
    // Takes the value rather than a key, because some rows pass a plain field and others one
    // already formatted by lista.
    const auto wiersz = [&](const char* etykieta, const QString& wartosc) {
        if (wartosc.isEmpty())
            return;
        DodajTekst(cialo, Tekst(etykieta), 27, 2);
        DodajLinie(cialo, wartosc, 27, -1, 2);
    };
    const auto lista = [](const char* klucz) { return mir::FormatujWartoscListy(Wartosc(klucz)); };

    struct Wiersz {
        const char* etykieta;
        const char* klucz;
    };
    // zawsze keeps the heading even if all rows are empty; without it the section needs at least
    // one filled row.
    struct Sekcja {
        const char* naglowek;
        bool zawsze;
        std::vector<Wiersz> wiersze;
    };
    static const Sekcja sekcje[] = {
        {"ROZPOZNANIE:", true,
         {{"Rodzaj cery: ", "KOS_ROZ_RC"}, {"Wrażliwość: ", "KOS_ROZ_WR"}, {"Koloryt cery: ", "KOS_ROZ_KC"},
          {"Grubość skóry: ", "KOS_ROZ_GS"}, {"Pory skóry: ", "KOS_ROZ_PS"}, {"Napięcie skóry: ", "KOS_ROZ_NS"},
          {"Napięcie mięśni: ", "KOS_ROZ_NM"}, {"Kontur twarzy: ", "KOS_ROZ_KT"}, {"Zmarszczki: ", "KOS_ROZ_ZM"}}},
        {"TRĄDZIK:", false,
         {{"Rodzaj: ", "KOS_ROZ_TR"}, {"Zmiany: ", "KOS_ROZ_IN"}, {"Miejsce występowania: ", "KOS_ROZ_MW"}}},
        {"ANOMALIA:", false,
         {{"Rodzaj bliznowacenia: ", "KOS_ANO_RB"}, {"Znamiona: ", "KOS_ANO_ZM"}, {"Uwagi dodatkowe: ", "KOS_ANO_UD"}}},
        {"WYWIAD:", false,
         {{"Ogólny stan zdrowia: ", "KOS_WYW_OS"}, {"Choroby: ", "KOS_WYW_CH"}, {"Używane leki: ", "KOS_WYW_UL"}}},
        {"DOTYCHCZASOWA  PIELĘGNACJA:", false, {{"Zmywanie twarzy: ", "KOS_PIE_ZT"}, {"Pielęgnacja: ", "KOS_PIE_PI"}}},
    };
    for (const Sekcja& s : sekcje) {
        // If only "Zmiany" is filled, the section "TRĄDZIK:" prints its heading and that single
        // row, since wiersz drops the empty ones.
        bool cos = s.zawsze;
        for (const Wiersz& w : s.wiersze)
            cos = cos || !Wartosc(w.klucz).isEmpty();
        if (!cos)
            continue;
        DodajTekst(cialo, Tekst(s.naglowek), 29, 15);
        for (const Wiersz& w : s.wiersze)
            wiersz(w.etykieta, Wartosc(w.klucz));
    }

    DodajTekst(cialo, QStringLiteral("ZABIEGI:"), 29, 15);
    const QString twarz = lista("KOS_ZAB_TWARZ_L");
    // The oil and the mask belong to the face treatment and are printed only when a treatment is
    // given. The acids below treat their additions the same way.
    if (!twarz.isEmpty()) {
        wiersz("Zabieg na twarz: ", twarz);
        wiersz("      Olejek: ", lista("KOS_ZAB_TWARZ_O"));
        wiersz("      Maska: ", lista("KOS_ZAB_TWARZ_M"));
        pusty();
    }
    const QString cialoZabieg = lista("KOS_ZAB_CIALO");
    if (!cialoZabieg.isEmpty()) {
        wiersz("Zabieg na ciało: ", cialoZabieg);
        pusty();
    }
    const QString kwasy = lista("KOS_ZAB_KWASY");
    if (!kwasy.isEmpty()) {
        wiersz("Kwasy: ", kwasy);
        wiersz("      Dodatki do zabiegu: ", lista("KOS_ZAB_KWASY_D"));
        DodajTekst(cialo, QStringLiteral("      Obserwacje: "), 27, 2);
        pusty();
    }
    const QString inne = Wartosc("KOS_ZAB_INNE");
    if (!inne.isEmpty()) {
        // Items are separated by '|', and '#' stands for a blank inside one: "A#B|C" prints "A B:
        // " and "C: ". The loop takes each item by value because it changes it.
        for (QString pozycja : inne.split(QLatin1Char('|'))) {
            pozycja.replace(QLatin1Char('#'), QLatin1Char(' '));
            pusty();
            DodajTekst(cialo, pozycja + QStringLiteral(": "), 27, 2);
            DodajTekst(cialo, QString(), 27, 10);
        }
    }

    const std::pair<const char*, const char*> listy[] = {{"Domowe zabiegi pielęgnacyjne:", "KOSM_DZ"},
                                                         {"Zakupione kosmetyki:", "KOSM_ZK"}};
    for (const auto& [naglowek, klucz] : listy) {
        const QString wartosc = Wartosc(klucz);
        if (wartosc.isEmpty())
            continue;
        DodajTekst(cialo, Tekst(naglowek), 29, 15);
        DodajLinie(cialo, wartosc, 27, 10, 10);
    }
}

void TFormCreateWydruk::DodajWykonanaProcedure(const QString& nazwa, const QString& dotyczy, const QString& opis,
                                               const QString& kod)
{
    const Miejsce cialo(&RichViewEdit1);
    // Stored texts may carry LF alone; the results-form rules read CR LF.
    QString tekst = opis;
    // All line ends become LF first and only then CR LF. Replacing LF directly would turn an
    // existing CR LF into CR CR LF.
    tekst.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    tekst.replace(QLatin1Char('\n'), kCrLf);
    // Text that is not a results form is printed as plain lines, from the original opis rather
    // than the normalised copy.
    if (!mir::CzyFormularzWynikow(tekst)) {
        const QString linia = PolaczTeksty(PolaczTeksty(kod, QStringLiteral(" "), nazwa), QStringLiteral(" dot."), dotyczy);
        DodajLinie(cialo, PolaczTeksty(linia, kCrLf, opis.trimmed()), StylOpisu, 7, 7);
        return;
    }

    DodajTekst(cialo, nazwa, 10, 8);
    if (!kod.isEmpty())
        DodajTekst(cialo, QStringLiteral("Procedura: ") + kod, 0, 7);
    const mir::UkladFormularzaWynikow uklad = mir::UlozFormularzWynikow(tekst, true);
    // A layout without rows leaves just the name and the code, with no table.
    if (uklad.Wiersze <= 0)
        return;
    const int kolumny = uklad.Kolumny();
    double szerokosc = 0;
    QVector<double> szerokosci;
    for (int k = 0; k < kolumny; ++k) {
        // Columns 0 and 4 are made 5 narrower than the layout says, so 100 becomes 95. A column
        // the layout gives no width gets 0, which adds nothing to the total and is not set on the
        // table below.
        const double s = k < uklad.Szerokosci.size() ? uklad.Szerokosci[k] - ((k == 0 || k == 4) ? 5 : 0) : 0;
        szerokosci << s;
        szerokosc += s;
    }
    QTextTable* tabela = DodajTabele(cialo, uklad.Wiersze, kolumny, szerokosc);
    UstawKrawedzieWszystkich(tabela, KrawedzKomorki{1, QColor(0xEFEFEF), QTextFrameFormat::BorderStyle_Solid});
    for (int k = 0; k < kolumny; ++k)
        if (szerokosci[k] > 0)
            UstawSzerokoscKolumny(tabela, k, szerokosci[k]);
    // The bounds of Komorki are checked as well as the table's, since its rows may be fewer or
    // shorter than the table.
    for (int w = 0; w < uklad.Wiersze && w < uklad.Komorki.size(); ++w) {
        for (int k = 0; k < kolumny && k < uklad.Komorki[w].size(); ++k) {
            QString t = uklad.Komorki[w][k].Tekst;
            if (t.isEmpty())
                continue;
            int styl = 10;
            bool doPrawej = false;
            // The columns repeat in groups of four: column 5 is styled like column 1, and column 6
            // like column 2. Both of these kinds are set in paragraph style 3.
            switch (k % 4) {
            case 1: styl = 21; doPrawej = true; break;
            case 2:
                styl = 11;
                doPrawej = true;
                // A lone "#" is printed as five blanks, so the mark itself does not show on paper.
                if (t == QLatin1String("#"))
                    t = QStringLiteral("     ");
                break;
            default: break;
            }
            DodajTekst(Miejsce(tabela, w, k), t, styl, -1);
            if (doPrawej)
                UstawStylAkapitowKomorki(tabela, w, k, 3);
        }
    }
    // An empty paragraph after the table keeps it apart from whatever is added next.
    DodajTekst(cialo, QString(), 10, 8);
}
