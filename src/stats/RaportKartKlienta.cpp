// The loyalty-cards list: a row per card with its holder, number, contact data, balance and discount,
// optionally followed by the card's transactions.
#include "stats/RaportKartKlienta.h"

#include "data/db/MirovelBazaModule.h"
#include "data/db/TADOQuery.h"
#include "data/widgets/OknoPracy.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/slowniki/Slowniki.h"
#include "data/util/Teksty.h"
#include "patients/KartyLojalnosciowe.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "stats/ZestawieniaKit.h"

#include <QtGui/QTextCursor>

#include <exception>

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;

namespace mir::statystyki {

namespace {

// The report names the kinds the card window books; any other kind is only "?".
QString TekstTypu(int typ)
{
    if (karty::TypyDialogu(true).contains(typ) || karty::TypyDialogu(false).contains(typ))
        return karty::EtykietaTypu(typ);
    return QStringLiteral("?");
}

// One card with its holder's data and every transaction read for it. The transactions are kept
// even when the report doesn't list them, because the balance and the discount are worked out from
// them.
struct Karta {
    QString nazwisko, adres, numer, kontakt;
    QList<karty::Transakcja> transakcje;
};

// Builds one numbered line; the remark and the operator are added only when they are not empty.
// Transaction 2 of 5 March 2024 with the remark "abc" and the operator "X" reads "2) N pkt. w
// dniu: 05-03-2024 - label /abc/ [X]", where N is what PunktyZeZnakiem gives for the kind and
// points.
QString LiniaTransakcji(int nr, const karty::Transakcja& t)
{
    QString s = QString::number(nr) + QStringLiteral(") ") + QString::number(karty::PunktyZeZnakiem(t.typ, t.punkty))
                + QStringLiteral(" pkt. w dniu: ") + t.data.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" - ")
                + TekstTypu(t.typ);
    if (!t.uwagi.isEmpty())
        s += QStringLiteral(" /") + t.uwagi + QLatin1Char('/');
    if (!t.operatorKarty.isEmpty())
        s += QStringLiteral(" [") + t.operatorKarty + QLatin1Char(']');
    return s;
}

}  // namespace

// Works in two passes: the query's rows are first folded into a list of cards, then the table is
// made and filled from it. The table is created with its full number of rows, which is known only
// once all cards have been read.
void PrzygotujRaportKartyKlienta(TFormCreateWydruk& forma, const QString& tytul, bool adres, bool daneKontaktowe,
                                 bool transakcje)
{
    forma.WyczyscDokument();
    forma.TytulZadaniaWydruku = QStringLiteral("Wydruk z programu Mirovel");
    forma.DodajNaglowek(false, QString(), QString(), true);

    // All edits to the document are grouped in one edit block. Each way out of the function has to
    // close it, the two early returns included.
    QTextCursor edycja(&forma.RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, tytul, 1, 2);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 2, 2);

    // Without contact data the column is never made: the same print as a table that drops it.
    struct Kolumna {
        const char* naglowek;
        double szerokosc;
    };
    // The name column gives up exactly the width that the contact column takes (200 + 130 = 330),
    // so the table is 550 wide either way.
    std::vector<Kolumna> kolumny = {{"LP", 30}, {"Nazwisko i imię", daneKontaktowe ? 200.0 : 330.0}, {"Numer karty", 90}};
    if (daneKontaktowe)
        kolumny.push_back({"Dane kontaktowe", 130});
    kolumny.push_back({"Saldo", 50});
    kolumny.push_back({"Rabat", 50});
    const int ileKolumn = int(kolumny.size());
    // lp numbers the cards, while w is the last table row filled. They drift apart because a
    // transactions row raises w but not lp; row 0 belongs to the headings.
    int lp = 0, w = 0;
    // Stays null until the table is made after the reading. dodajKarte captures it by reference,
    // so it must not be called before then.
    mir::druk::TabelaRaportu* t = nullptr;
    const auto dodajKarte = [&](const Karta& karta) {
        ++w;
        // Cells are filled left to right through k++, so that the columns after the optional
        // contact cell shift by themselves. The order here must match that of kolumny.
        int k = 0;
        TFormCreateWydruk::DodajTekst(Miejsce(t, w, k++), QString::number(++lp), 10, 3);
        const Miejsce nazwisko(t, w, k++);
        TFormCreateWydruk::DodajTekst(nazwisko, karta.nazwisko, 10, 6);
        if (adres)
            TFormCreateWydruk::DodajTekst(nazwisko, karta.adres, 10, 6);
        TFormCreateWydruk::DodajTekst(Miejsce(t, w, k++), karta.numer, 10, 3);
        if (daneKontaktowe)
            TFormCreateWydruk::DodajLinie(Miejsce(t, w, k++), karta.kontakt, 10, 3, 3);
        const int saldo = karty::Saldo(karta.transakcje);
        TFormCreateWydruk::DodajTekst(Miejsce(t, w, k++), QString::number(saldo), 10, 3);
        TFormCreateWydruk::DodajTekst(Miejsce(t, w, k++), QString::number(PoziomRabatu(saldo)) + QLatin1Char('%'), 10, 3);
        // The same condition counts the extra rows before the table is made; change both together,
        // or the rows filled will no longer match the rows created.
        if (!transakcje || karta.transakcje.isEmpty())
            return;
        const int wt = ++w;
        // The merge starts at column 1, so the LP cell of this row stays separate and empty.
        t->Scal(wt, 1, ileKolumn - 1);
        QStringList linie;
        for (int i = 0; i < karta.transakcje.size(); ++i)
            linie << LiniaTransakcji(i + 1, karta.transakcje.at(i));
        TFormCreateWydruk::DodajLinie(Miejsce(t, wt, 1), linie.join(QLatin1Char('\n')), 10, 6, 6);
    };

    QList<Karta> odczytane;
    // One select, all its rows read in its one run (read page by page, the join would be run again per page),
    // beside the wait window; the rows of a card follow each other, the newest transaction first.
    const Odczyt odczyt = OtworzZapytanieRaportu(
        QStringLiteral("SELECT KARTOTEKA.NAZWISKO, KARTOTEKA.IMIE, KARTOTEKA.ADRES, KARTOTEKA.kodpocztowy, "
                       "KARTOTEKA.TELEFON, KARTOTEKA.ulica, KARTOTEKA.ulicaNumer, KARTOTEKA.EMAIL, KARTOTEKA.IDKARTY, "
                       "karty.id_karty, karty.K_NUMER, karty_trans.KT_TYP, karty_trans.KP_PODPIS, "
                       "karty_trans.KT_PUNKTY, karty_trans.KT_DATA, karty_trans.KT_UWAGI, karty_trans.id_trans "
                       "FROM (KARTOTEKA INNER JOIN karty ON KARTOTEKA.IDKARTY = karty.ID_PAC_KAR) LEFT JOIN karty_trans "
                       "ON karty.id_karty = karty_trans.ID_KT_KARTY "
                       "ORDER BY KARTOTEKA.NAZWISKO, KARTOTEKA.IMIE, KARTOTEKA.IDKARTY, karty.id_karty, KT_DATA desc, "
                       "karty_trans.id_trans desc"),
        {});
    if (odczyt == Odczyt::Przerwany) {
        // The user stopped it: the title alone, as the other reports stop.
        edycja.endEditBlock();
        TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
        return;
    }
    // A query that failed, unlike one the user stopped, still leads to a table, with the heading
    // row alone.
    const bool otwarte = odczyt == Odczyt::Otwarty;
    if (otwarte) {
        mir::TADOQuery& q = MirDM->ADOQuery;
        try {
            mir::TField& fNazwisko = q.FieldByName(QStringLiteral("NAZWISKO"));
            mir::TField& fImie = q.FieldByName(QStringLiteral("IMIE"));
            mir::TField& fTelefon = q.FieldByName(QStringLiteral("TELEFON"));
            mir::TField& fEmail = q.FieldByName(QStringLiteral("EMAIL"));
            mir::TField& fUlica = q.FieldByName(QStringLiteral("ulica"));
            mir::TField& fNumerDomu = q.FieldByName(QStringLiteral("ulicaNumer"));
            mir::TField& fKarta = q.FieldByName(QStringLiteral("id_karty"));
            mir::TField& fNumer = q.FieldByName(QStringLiteral("K_NUMER"));
            mir::TField& fTrans = q.FieldByName(QStringLiteral("id_trans"));
            mir::TField& fTyp = q.FieldByName(QStringLiteral("KT_TYP"));
            mir::TField& fPunkty = q.FieldByName(QStringLiteral("KT_PUNKTY"));
            mir::TField& fData = q.FieldByName(QStringLiteral("KT_DATA"));
            mir::TField& fUwagi = q.FieldByName(QStringLiteral("KT_UWAGI"));
            mir::TField& fPodpis = q.FieldByName(QStringLiteral("KP_PODPIS"));
            Karta karta;
            // Tells whether karta holds a card yet, so that no id value has to stand for "none".
            bool jest = false;
            qint64 idKarty = 0;
            for (int nr = 0; !q.Eof(); q.Next(), ++nr) {
                if (nr % kWierszyNaKrok == 0 && !KrokPracy()) {
                    // Stopped: the caller drops the document, so nothing more is laid out.
                    q.Close();
                    edycja.endEditBlock();
                    return;
                }
                const qint64 id = fKarta.AsLargeInt();
                // A change of id closes the previous card. Rows with ids 7, 7, 9 give two cards: 7
                // is stored when 9 arrives, 9 after the loop. This relies on id_karty being in the
                // ORDER BY; a holder with two cards gets two entries.
                if (!jest || id != idKarty) {
                    if (jest)
                        odczytane << karta;
                    jest = true;
                    idKarty = id;
                    karta = Karta();
                    karta.nazwisko = fNazwisko.AsString() + QLatin1Char(' ') + fImie.AsString();
                    // An address without postcode and town still starts with ", " before the street.
                    karta.adres = AdresPacjenta(*MirDM, q, true, false);
                    // Trimming turns a missing street and number, joined by a blank, into an empty
                    // text, so no separator is added for them.
                    const QString ulica = PrzytnijOdstepy(fUlica.AsString() + QLatin1Char(' ') + fNumerDomu.AsString());
                    if (!ulica.isEmpty())
                        karta.adres += QStringLiteral(", ") + ulica;
                    karta.numer = fNumer.AsString();
                    karta.kontakt = fTelefon.AsString();
                    if (!fEmail.AsString().isEmpty())
                        karta.kontakt += QLatin1Char('\n') + fEmail.AsString();
                }
                // The LEFT JOIN returns a card without transactions as one row with a null
                // id_trans. The card itself is already set up above, so it is listed with an empty
                // transaction list.
                if (fTrans.IsNull())
                    continue;
                karty::Transakcja tr;
                tr.typ = fTyp.AsInteger();
                tr.punkty = fPunkty.AsInteger();
                tr.data = fData.AsDateTime().date();
                tr.uwagi = fUwagi.AsString();
                tr.operatorKarty = fPodpis.AsString();
                karta.transakcje << tr;
            }
            // The last card has no following id to store it. An exception skips this step, so a
            // card read only in part is not listed with a balance from some of its transactions.
            if (jest)
                odczytane << karta;
        } catch (const std::exception&) {
            // A row that cannot be read ends the list where it is.
        }
        q.Close();
    }

    // One row per card, plus one for each card whose transactions are listed: three cards, two of
    // them with transactions, give 5 rows, or 3 when transactions are not wanted. The heading row
    // is added when the table is made.
    int wierszy = int(odczytane.size());
    for (const Karta& k : odczytane)
        wierszy += transakcje && !k.transakcje.isEmpty() ? 1 : 0;
    std::vector<double> szerokosci;
    for (const Kolumna& k : kolumny)
        szerokosci.push_back(k.szerokosc);
    const mir::druk::WygladKomorek wyglad{KrawedzKomorki{1.0, Qt::black, QTextFrameFormat::BorderStyle_Solid}, 2};
    t = TFormCreateWydruk::DodajTabeleRaportu(cialo, 1 + wierszy, szerokosci, wyglad);
    for (int k = 0; k < ileKolumn; ++k)
        TFormCreateWydruk::DodajTekst(Miejsce(t, 0, k), QString::fromUtf8(kolumny[size_t(k)].naglowek), 4, 1);

    for (const Karta& k : odczytane)
        dodajKarte(k);
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

}  // namespace mir::statystyki
