// The patient card: the patient's data, optionally the notes, and one table row per visit with everything
// recorded at it.
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/raport/OpisGinekologiczny.h"
#include "data/raport/OpisyPol.h"
#include "data/util/Pesel.h"
#include "data/raport/RaportForm.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/db/TADOQuery.h"
#include "data/util/Teksty.h"
#include "print/DaneKartyPacjenta.h"
#include "print/TFormCreateWydruk.h"
#include "shell/Ustawienia.h"

#include <QtGui/QTextCursor>
#include <QtGui/QTextTable>

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;

namespace {

// A column of the row, "" when the query has no such column or it cannot be read.
QString Pole(mir::TADOQuery& q, const char* nazwa)
{
    // A missing column and a failed read both end in the same empty text, so one bad column costs
    // its own value and not the whole card. Callers cannot tell these cases from an empty value
    // and only test isEmpty().
    try {
        if (mir::TField* f = q.FindField(QLatin1String(nazwa)))
            return f->AsString();
    } catch (const mir::DbError&) {
    }
    return {};
}

// Gives brak for a missing column, a NULL and a failed read alike, so brak should be a value that
// no real row holds; the visit ids use -1.
int PoleLiczba(mir::TADOQuery& q, const char* nazwa, int brak)
{
    try {
        if (mir::TField* f = q.FindField(QLatin1String(nazwa)))
            return f->IsNull() ? brak : f->AsInteger();
    } catch (const mir::DbError&) {
    }
    return brak;
}

// A stored form value without the line break that ends every multi-line value.
QString WartoscNotatki(const QString& nazwa)
{
    // Reads from the shared mir::gRaportForm, so the form must already have been loaded with the
    // text in question.
    return mir::PrzytnijOdstepy(mir::OpisWartosciPola(mir::gRaportForm, nazwa));
}

// Notes of kind "FORM_OPIS": the description, then each further value with its label. A label goes with
// its value even when everything before it is empty.
QString TekstOpisuPacjenta()
{
    QString tekst = WartoscNotatki(QStringLiteral("OPIS"));
    // Separator and label of each value, matched by position with nazwy below; the two arrays must
    // keep the same order and length. The first separator leaves a blank line after the
    // description.
    const std::pair<const char*, const char*> dalsze[] = {
        {"\r\n\r\n", "Choroby: "}, {"\r\n", "Rozpoznania: "}, {"\r\n", "Uczulenia na leki: "}};
    const QString nazwy[] = {QStringLiteral("CHOROBY"), QStringLiteral("ROZ"), QStringLiteral("LEKI")};
    for (int i = 0; i < 3; ++i) {
        const QString wartosc = WartoscNotatki(nazwy[i]);
        if (wartosc.isEmpty())
            continue;
        // The label is attached to its value before the two texts are joined, so it does not
        // depend on how the join treats an empty left side.
        const QString etykieta = QString::fromUtf8(dalsze[i].second) + wartosc;
        tekst = PolaczTeksty(tekst, QString::fromLatin1(dalsze[i].first), etykieta);
    }
    return tekst;
}

// One cell of the visits table: the first part continues the cell's own paragraph, every later one starts
// a paragraph of its own.
class KomorkaWizyty {
public:
    explicit KomorkaWizyty(const Miejsce& m) : m_(m) {}
    /// The paragraph style for a part's first piece: `p`, or continuing when the cell is still empty.
    int Akapit(int p) const { return cosJest_ ? p : -1; }
    // Even an empty text marks the cell as started, so the next part that asks Akapit gets a
    // paragraph of its own.
    void Tekst(const QString& tekst, int t, int p)
    {
        TFormCreateWydruk::DodajTekst(m_, tekst, t, p);
        cosJest_ = true;
    }
    /// Every line a paragraph of style `o`, the first of style `f`.
    void Linie(const QString& tekst, int t, int f, int o)
    {
        TFormCreateWydruk::DodajLinie(m_, tekst, t, f, o);
        cosJest_ = true;
    }
    bool CosJest() const { return cosJest_; }

private:
    Miejsce m_;
    // Set by the first Tekst or Linie and not cleared again, so each cell needs its own object.
    bool cosJest_ = false;
};

// Decides which of the visit's own columns are printed after the description: Zwykly allows the
// diagnoses and the recommendations, Ginekologiczny the diagnoses only, Inny neither.
enum class RodzajOpisu { Zwykly, Ginekologiczny, Inny };

// The description's lines: "#label: value" with the label in bold, "#heading" in bold, others plain.
RodzajOpisu DodajOpis(KomorkaWizyty& k, const QString& opis)
{
    QStringList linie;
    // This has to run before FORM_TYPE is read, because the type is taken from the same shared
    // form that is passed here together with the description.
    const QString tekst = mir::OpisFormularzaGinekologicznego(mir::gRaportForm, opis, true, &linie);
    const QString typ = mir::OpisWartosciPola(mir::gRaportForm, QStringLiteral("FORM_TYPE"));
    const RodzajOpisu rodzaj = typ.isEmpty()                       ? RodzajOpisu::Zwykly
                               : typ == QLatin1String("FORM_GIN") ? RodzajOpisu::Ginekologiczny
                                                                  : RodzajOpisu::Inny;
    // Without separate lines the description is printed as one plain text, and an empty one adds
    // nothing to the cell.
    if (linie.isEmpty()) {
        if (!tekst.isEmpty())
            k.Linie(tekst, 10, k.Akapit(7), 7);
        return rodzaj;
    }
    for (const QString& wpis : linie) {
        // An entry may hold several lines; those after its first are plain text.
        const QStringList czesci = TFormCreateWydruk::PodzielNaLinie(wpis);
        // first() needs at least one element, so this relies on PodzielNaLinie returning a line
        // for every entry.
        const QString linia = czesci.first();
        const int p = k.Akapit(7);
        if (!linia.startsWith(QLatin1Char('#'))) {
            k.Tekst(linia, 10, p);
        } else {
            // For "#RR: 120/80" the separator is found at 3: mid(1, 3) gives "RR:" in bold and
            // mid(5) gives "120/80", printed after a space on the same line. The search is for a
            // colon with a space, so "#RR:" alone counts as a heading and is printed whole.
            const int dwukropek = linia.indexOf(QLatin1String(": "));
            if (dwukropek < 0) {
                k.Tekst(linia.mid(1), 11, p);
            } else {
                k.Tekst(linia.mid(1, dwukropek), 11, p);
                k.Tekst(QLatin1Char(' ') + linia.mid(dwukropek + 2), 10, -1);
            }
        }
        for (int i = 1; i < czesci.size(); ++i)
            k.Tekst(czesci.at(i), 10, 7);
    }
    return rodzaj;
}

}  // namespace

// Prints the header, the patient's labelled lines, the optional notes and then the visits table.
// The visits are first copied from the query into a list, and the table is filled from that list,
// so that the procedures of all visits can be fetched in between.
void TFormCreateWydruk::PrzygotujKartePacjenta(mir::TADOQuery& pacjenci, mir::TADOQuery& wizyty, const QString& okres,
                                               const OpcjeKartyPacjenta& opcje)
{
    WyczyscDokument();
    TytulZadaniaWydruku = QStringLiteral("Wydruk z programu Mirovel");
    TytulDokumentu = QStringLiteral("Karta pacjenta");

    const QString pesel = Pole(pacjenci, "pesel");
    const QString pacjent = Pole(pacjenci, "nazwisko") + QLatin1Char(' ') + Pole(pacjenci, "imie");
    // Kept across DodajNaglowek and put back after it, so that the header call cannot leave the
    // object with a different workstation.
    const int stanowisko = IdStanowiska;
    DodajNaglowek(false, pacjent, pesel, true);
    IdStanowiska = stanowisko;

    // One edit block: the layout runs once at the end instead of after every piece of a long table.
    QTextCursor edycja(&RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&RichViewEdit1);
    // The label opens a new paragraph and the value continues it in another text style.
    auto etykieta = [&](const char* tekst, const QString& wartosc) {
        DodajTekst(cialo, QString::fromUtf8(tekst), 10, 2);
        DodajTekst(cialo, wartosc, 11, -1);
    };
    if (opcje.PokazNumerKarty)
        etykieta("Karta: ", Pole(pacjenci, "KARTA"));
    etykieta("Pacjent: ", pacjent);
    etykieta("PESEL: ", pesel);
    // Without the data module the label is still printed, with an empty address.
    etykieta("Adres: ", MirDM ? AdresPacjenta(*MirDM, pacjenci, true, true) : QString());
    // The sex is derived from the PESEL, and its line is left out when nothing can be derived; the
    // e-mail and telephone lines are printed even when empty.
    const QString plec = PlecZPesel(pesel, false);
    if (!plec.isEmpty())
        etykieta("Płeć: ", plec);
    etykieta("E-mail: ", Pole(pacjenci, "email"));
    etykieta("Telefon: ", Pole(pacjenci, "telefon"));
    if (!okres.isEmpty())
        DodajTekst(cialo, QStringLiteral("Wydruk za okres: "), 10, 2);
    DodajTekst(cialo, okres, 11, -1);

    if (opcje.DanePacjenta) {
        const QString notatki = mir::PrzytnijOdstepy(Pole(pacjenci, "notatki"));
        if (!notatki.isEmpty()) {
            DodajTekst(cialo, QString(), 2, 2);
            DodajTekst(cialo, QStringLiteral("Opis pacjenta: "), 10, 2);
            // The notes may be a stored form or plain text, and only the loaded FORM_TYPE tells
            // which. Anything other than "FORM_OPIS" is printed as it was stored. The visits'
            // descriptions use the same shared form later, so the text has to be taken from it
            // here.
            mir::WczytajRaportZTekstu(mir::gRaportForm, notatki);
            const QString tekst =
                mir::OpisWartosciPola(mir::gRaportForm, QStringLiteral("FORM_TYPE")) == QLatin1String("FORM_OPIS")
                    ? TekstOpisuPacjenta()
                    : notatki;
            DodajLinie(cialo, tekst, 10, 7, 7);
        }
    }
    DodajTekst(cialo, QString(), 2, 2);

    // Across the whole text width: the visit's information takes what the number and the date leave.
    QTextTable* tabela = DodajTabele(cialo, 1, 3, SzerokoscTekstu());
    const char* const naglowki[] = {"LP", "Data wizyty", "Informacje o wizycie"};
    // The third column is what remains of the text width: with 700 available the columns are 35,
    // 100 and 565.
    const double szerokosci[] = {35, 100, SzerokoscTekstu() - 35 - 100};
    for (int k = 0; k < 3; ++k) {
        DodajTekst(Miejsce(tabela, 0, k), QString::fromUtf8(naglowki[k]), 4, -1);
        UstawStylAkapitowKomorki(tabela, 0, k, 1);
        UstawSzerokoscKolumny(tabela, k, szerokosci[k]);
    }

    // The visits' rows first, so that their diagnoses and procedures come in one query.
    struct Wizyta {
        // Holds copies of one row's values, so filling the table no longer depends on the position
        // of the query.
        int Id, Stanowisko;
        QString Data, Nazwa, Kod, Opis, Rozpoznanie, RozpoznaniaUser, Zalecenia;
        QString Recepty[4];
    };
    std::vector<Wizyta> lista;
    QVector<int> idWizyt;
    try {
        if (wizyty.Active()) {
            // Reads from the query's current row without rewinding, so the caller must pass it
            // standing on the first visit; afterwards it stands at the end.
            for (; !wizyty.Eof(); wizyty.Next()) {
                Wizyta w;
                w.Id = PoleLiczba(wizyty, "IDWIZYTY", -1);
                w.Stanowisko = PoleLiczba(wizyty, "idstanowisko", -1);
                QDateTime data;
                // Unlike Pole, this read has no handler of its own: a DbError here reaches the
                // outer catch, and this visit and those after it are left out.
                if (mir::TField* f = wizyty.FindField(QStringLiteral("datawizyty")))
                    data = f->AsDateTime();
                w.Data = data.isValid() ? data.toString(QStringLiteral("dd-MM-yyyy")) : QString();
                w.Nazwa = Pole(wizyty, "NazwaWizyty").trimmed();
                w.Kod = Pole(wizyty, "kod_procedury");
                w.Opis = Pole(wizyty, "opis").trimmed();
                w.Rozpoznanie = Pole(wizyty, "rozpoznanie");
                w.RozpoznaniaUser = Pole(wizyty, "rozpoznania_user");
                w.Zalecenia = Pole(wizyty, "zalecenia");
                w.Recepty[0] = Pole(wizyty, "recepta").trimmed();
                w.Recepty[1] = Pole(wizyty, "recepta2").trimmed();
                w.Recepty[2] = Pole(wizyty, "recepta3").trimmed();
                w.Recepty[3] = Pole(wizyty, "recepta4").trimmed();
                // The id is noted before the row is moved into the list, in the same order as the
                // rows.
                idWizyt << w.Id;
                lista.push_back(std::move(w));
            }
        }
    } catch (const mir::DbError&) {
        // A row that cannot be read ends the list; what was read is printed.
    }
    // One flag serves both the query and the layout of the diagnoses below, so the two always
    // agree on whether names are included.
    const bool nazwyICD10 = Ust.DrukujNazwyICD10;
    QHash<int, mir::druk::ProceduryWizytyKarty> procedury;
    // Without a connection the hash stays empty: no procedures are printed, and the diagnoses come
    // from the visit's own column.
    if (mir::DbConnection* db = wizyty.Connection())
        mir::druk::CzytajProceduryWizyt(*db, idWizyt, nazwyICD10, procedury);

    int lp = 0;
    for (const Wizyta& w : lista) {
        DodajWiersz(tabela);
        // The new row is the last one; row 0 is the heading, so the first visit goes to row 1.
        const int r = tabela->rows() - 1;
        DodajTekst(Miejsce(tabela, r, 0), QString::number(++lp), 10, -1);
        UstawStylAkapitowKomorki(tabela, r, 0, 3);
        DodajTekst(Miejsce(tabela, r, 1), w.Data, 10, -1);
        UstawStylAkapitowKomorki(tabela, r, 1, 3);

        KomorkaWizyty k(Miejsce(tabela, r, 2));
        if (!w.Nazwa.isEmpty())
            k.Tekst(w.Nazwa, 11, -1);
        if (!w.Kod.isEmpty()) {
            k.Tekst(QStringLiteral("Procedura: "), 10, k.Akapit(7));
            k.Tekst(w.Kod, 10, -1);
        }
        // A visit without a description counts as an ordinary one, so its diagnoses and
        // recommendations are still printed.
        RodzajOpisu rodzaj = RodzajOpisu::Zwykly;
        if (!w.Opis.isEmpty())
            rodzaj = DodajOpis(k, w.Opis);
        const bool zwyklyLubGin = rodzaj != RodzajOpisu::Inny;

        // value() returns an empty object for a visit that has no entry, so no separate check is
        // needed.
        const mir::druk::ProceduryWizytyKarty pw = procedury.value(w.Id);
        // Diagnoses read with the procedures take precedence and are printed for every kind of
        // description; the visit's own text is only a substitute, and not for the kind Inny.
        if (!pw.Rozpoznania.isEmpty()) {
            k.Tekst(QStringLiteral("Rozpoznanie ICD-10:"), 2, k.Akapit(2));
            // With names each diagnosis gets a line of its own below the caption; bare codes
            // continue on the caption's line.
            k.Linie(pw.Rozpoznania, 11, nazwyICD10 ? 2 : -1, 2);
        } else if (zwyklyLubGin && !w.Rozpoznanie.isEmpty()) {
            k.Tekst(QStringLiteral("Rozpoznanie ICD-10:"), 2, k.Akapit(2));
            k.Tekst(QLatin1Char(' ') + w.Rozpoznanie, 11, -1);
        }
        if (zwyklyLubGin && !w.RozpoznaniaUser.isEmpty()) {
            QStringList linie;
            // Blank lines are dropped so that the join leaves no empty items: "A", "", "B" on
            // three lines become "A, B".
            for (const QString& l : PodzielNaLinie(w.RozpoznaniaUser))
                if (!l.trimmed().isEmpty())
                    linie << l;
            k.Tekst(QStringLiteral("Rozpoznanie kliniczne:"), 2, k.Akapit(2));
            k.Tekst(QStringLiteral("  ") + linie.join(QStringLiteral(", ")), 11, -1);
        }
        int numer = 0;
        // Only procedures with Wydruk equal to 1 are printed, and only they are numbered: flags 1,
        // 0, 1 give the numbers 1 and 2. The caption waits for the first of them, so a visit with
        // none gets no caption.
        for (const mir::druk::ProceduraKarty& p : pw.Procedury) {
            if (p.Wydruk != 1)
                continue;
            if (numer == 0)
                k.Tekst(QStringLiteral("Wykonano:"), 10, k.Akapit(2));
            // With the name "USG", the code "A1" and "lewa" in Dotyczy the first line reads "1.
            // USG  (A1)    /lewa/"; an empty code or Dotyczy is left out together with its
            // brackets or slashes.
            QString linia = QString::number(++numer) + QStringLiteral(". ") + p.Nazwa;
            if (!p.Kod.isEmpty())
                linia += QStringLiteral("  (") + p.Kod + QStringLiteral(") ");
            if (!p.Dotyczy.isEmpty())
                linia += QStringLiteral("   /") + p.Dotyczy + QLatin1Char('/');
            k.Tekst(linia, 10, 2);
        }
        if (rodzaj == RodzajOpisu::Zwykly && !w.Zalecenia.isEmpty()) {
            k.Tekst(QStringLiteral("Zalecenia:"), 2, k.Akapit(2));
            k.Linie(w.Zalecenia, 10, 7, 7);
        }
        if (opcje.Recepty) {
            // Any of the four texts may be empty, so the caption is tied to the first filled one
            // and not to index 0; with only the third filled it still appears once.
            bool pierwsza = true;
            for (const QString& recepta : w.Recepty) {
                if (recepta.isEmpty())
                    continue;
                if (pierwsza)
                    k.Tekst(QStringLiteral("Wystawiono receptę na:"), 2, k.Akapit(2));
                pierwsza = false;
                k.Linie(recepta, 10, 7, 7);
            }
        }
        if (opcje.PodpisPoKazdejWizycie) {
            // The signature is looked up by the workstation stored with the visit, not by the one
            // the card is printed from.
            const QString podpis = ListaWszystkichStanowisk.Podpis(w.Stanowisko).trimmed();
            if (!podpis.isEmpty()) {
                k.Tekst(QString(), 2, k.Akapit(2));
                k.Linie(podpis, 10, 1, 1);
                k.Tekst(QString(), 2, 2);
            }
        }
    }

    // A width of 0 hides the lines; the borders are still set in that case, so the setting applies
    // to the whole table.
    const KrawedzKomorki linia{Ust.UkryjLinieKartaPacjenta ? 0.0 : 1.0, Qt::black,
                               QTextFrameFormat::BorderStyle_Solid};
    // Runs after the last row was added, because it goes through the rows that exist at this
    // moment, the heading included.
    for (int w = 0; w < tabela->rows(); ++w)
        for (int k = 0; k < 3; ++k)
            UstawMarginesKomorki(tabela, w, k, 2);
    UstawKrawedzieWszystkich(tabela, linia);
    // Matches beginEditBlock above and must come before Formatuj, as Qt holds back the layout
    // until the block is closed.
    edycja.endEditBlock();
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}
