// The description-template cache of the current station and the consent-template writer.
#include <gtest/gtest.h>

#include "BazaSlownikow.h"
#include "data/slowniki/SzablonyOpisow.h"
#include "data/db/TADOQuery.h"

using slowniki_test::BazaSlownikow;

namespace {

// Reads the names in the cache's own order, so a comparison checks the order of the menu as well
// as its contents.
QStringList Nazwy()
{
    QStringList n;
    for (int i = 0; i < BiezaceSzablony.Ilosc(); ++i)
        n << BiezaceSzablony.Pozycja(i).NAZWA_SZAB;
    return n;
}

}  // namespace

class Szablony : public BazaSlownikow {
protected:
    // The default stanId and stanTyp are invalid QVariants, which bind as NULL, so a plain call
    // makes a template tied to no station and no type. The amounts, VAT rate, points and procedure
    // code are fixed; LookupCopiesTheTemplate expects these same values, so change both together.
    int Szablon(const QString& nazwa, int typ, const QVariant& stanId = {}, const QVariant& stanTyp = {},
                const QString& tresc = QStringLiteral("Treść"))
    {
        return Wstaw("insert into SZABLONY_OPISOW (NAZWA_SZAB, NAZWA_WIZYTY, TRESC, KWOTA, KWOTA_GR, TYP, "
                     "kod_procedury, stawkaVat, LiczbaPunktow, STAN_ID, STAN_TYP) values (?,?,?,?,?,?,?,?,?,?,?)",
                     {nazwa, nazwa + " (wizyta)", tresc, 120, 50, typ, "89.00|J06", "8", 2.5, stanId, stanTyp});
    }
};

TEST_F(Szablony, TemplatesOfferedByStationAndType)
{
    // A template is offered when its STAN_ID is empty, 0, negative or equal to the station and its
    // STAN_TYP is empty or equal to the type. Row f sets both, so station 5 with EKG and station 7
    // with USG do not get it.
    Szablon("a wszędzie (null)", 0);
    Szablon("b wszędzie (0)", 0, 0, "");
    Szablon("c wszędzie (ujemne)", 0, -3);
    Szablon("d tylko st5", 0, 5);
    Szablon("e tylko USG", 0, {}, "USG");
    Szablon("f st5 i USG", 0, 5, "USG");
    Szablon("g usg małymi", 0, {}, "usg");

    struct Przypadek {
        int id;
        QString typ;
        QStringList oczekiwane;
    };
    const QStringList wszedzie{"a wszędzie (null)", "b wszędzie (0)", "c wszędzie (ujemne)"};
    const Przypadek przypadki[] = {
        {5, "USG", wszedzie + QStringList{"d tylko st5", "e tylko USG", "f st5 i USG"}},
        {5, "EKG", wszedzie + QStringList{"d tylko st5"}},
        {7, "USG", wszedzie + QStringList{"e tylko USG"}},
        {7, "usg", wszedzie + QStringList{"g usg małymi"}},  // the type compares exactly
        {-1, "", wszedzie},
    };
    for (const Przypadek& p : przypadki) {
        // The cache is shared and still holds the previous case, with its reload flag already
        // cleared. Going back to station -1 with a reload pending makes the checks below show what
        // this load did.
        BiezaceSzablony.UstawStan(-1, true);
        EXPECT_TRUE(WczytajSzablonyOpisow(*dm, p.id, p.typ));
        EXPECT_EQ(Nazwy(), p.oczekiwane) << p.id << " " << p.typ.toStdString();
        EXPECT_EQ(BiezaceSzablony.IdStanowiska(), p.id);
        EXPECT_FALSE(BiezaceSzablony.Przeladuj());
    }
    EXPECT_EQ(BiezaceSzablony.Pozycja(2).STAN_ID, 0);  // a negative station reads as 0
}

TEST_F(Szablony, OnlyTextAndPsychologicalFormKindsAreLoaded)
{
    for (int typ : {1, 2, 5, 11, 100, 110, 160, 200})
        Szablon(QStringLiteral("rodzaj %1").arg(typ), typ);
    Szablon("tekstowy", 0);
    // Inserted after "tekstowy" but expected before it: the list comes in name order, not in order
    // of insertion.
    for (int typ : {12, 13, 14})
        Szablon(QStringLiteral("formularz %1").arg(typ), typ);
    ASSERT_TRUE(WczytajSzablonyOpisow(*dm, 1, ""));
    EXPECT_EQ(Nazwy(), (QStringList{"formularz 12", "formularz 13", "formularz 14", "tekstowy"}));
    // Szablon() stored "Treść" in the form rows too, so an empty TRESC here comes from the load
    // and not from the data.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BiezaceSzablony.Pozycja(i).TRESC, "") << i;  // a form's text is never offered
    EXPECT_EQ(BiezaceSzablony.Pozycja(3).TRESC, QStringLiteral("Treść"));
}

TEST_F(Szablony, LookupCopiesTheTemplate)
{
    const int id = Szablon("Kontrola", 0, 4, "USG");
    Szablon("Inny", 0);
    ASSERT_TRUE(WczytajSzablonyOpisow(*dm, 4, "USG"));
    const SzablonOpisu s = BiezaceSzablony.Szablon(id);
    EXPECT_EQ(s.IDSZABLON, id);
    EXPECT_EQ(s.NAZWA_SZAB, "Kontrola");
    EXPECT_EQ(s.NAZWA_WIZYTY, "Kontrola (wizyta)");
    EXPECT_EQ(s.TRESC, QStringLiteral("Treść"));
    EXPECT_EQ(s.KWOTA, 120);
    EXPECT_EQ(s.KWOTA_GR, 50);
    EXPECT_EQ(s.TYP, 0);
    EXPECT_EQ(s.kod_procedury, "89.00|J06");
    EXPECT_EQ(s.stawkaVat, "8");
    EXPECT_DOUBLE_EQ(s.LiczbaPunktow, 2.5);
    EXPECT_EQ(s.STAN_ID, 4);
    EXPECT_EQ(s.STAN_TYP, "USG");

    // An id beyond both rows gives a blank record with IDSZABLON -1, so a caller tells a miss by
    // the id.
    const SzablonOpisu brak = BiezaceSzablony.Szablon(id + 100);
    EXPECT_EQ(brak.IDSZABLON, -1);
    EXPECT_TRUE(brak.NAZWA_SZAB.isEmpty() && brak.NAZWA_WIZYTY.isEmpty() && brak.TRESC.isEmpty());
    EXPECT_EQ(brak.KWOTA, 0);
    EXPECT_EQ(brak.KWOTA_GR, 0);
    EXPECT_EQ(brak.LiczbaPunktow, 0.0);
}

TEST_F(Szablony, FailedLoadStaysMarkedForReload)
{
    Szablon("Kontrola", 0);
    ASSERT_TRUE(WczytajSzablonyOpisow(*dm, 3, ""));
    ASSERT_EQ(BiezaceSzablony.Ilosc(), 1);
    E("alter table SZABLONY_OPISOW rename to SZABLONY_STARE");
    EXPECT_FALSE(WczytajSzablonyOpisow(*dm, 3, ""));
    // A failed load must not leave the earlier list under station 3: the cache is emptied, the
    // reload flag is set and the station id is no longer 3.
    EXPECT_EQ(BiezaceSzablony.Ilosc(), 0);
    EXPECT_TRUE(BiezaceSzablony.Przeladuj());
    EXPECT_NE(BiezaceSzablony.IdStanowiska(), 3);
    // Once the table is back, the next load fills the menu.
    E("alter table SZABLONY_STARE rename to SZABLONY_OPISOW");
    EXPECT_TRUE(WczytajSzablonyOpisow(*dm, 3, ""));
    EXPECT_EQ(BiezaceSzablony.Ilosc(), 1);
}

TEST_F(Szablony, ConsentTemplateOfAStation)
{
    const int id = Wstaw("insert into STANOWISKA (NAZWA, NAZWA_LEKARZA) values ('Gabinet', 'stary')");
    const QString zgoda = QStringLiteral("Wyrażam zgodę na zabieg.\r\nPodpis: ____");
    // Field 0 is the doctor's name and field 1 the consent text. The insert left SzablonZgody out,
    // so field 1 reads as null.
    QList<mir::PoleOkna> pola = CzytajSzablonZgody(*dm, id);
    ASSERT_EQ(pola.size(), 2);
    EXPECT_EQ(pola[0].pokazana.value().toString(), QStringLiteral("stary"));
    EXPECT_TRUE(pola[1].odczytana.isNull());
    pola[0].teraz = QStringLiteral("lek. Anna Wiśniewska");
    pola[1].teraz = zgoda;
    EXPECT_TRUE(ZapiszSzablonZgody(*dm, id, pola));
    EXPECT_EQ(W("select NAZWA_LEKARZA from STANOWISKA where IDST=?", {id}).toString(),
              QStringLiteral("lek. Anna Wiśniewska"));
    EXPECT_EQ(W("select SzablonZgody from STANOWISKA where IDST=?", {id}).toString(), zgoda);
    // Saved again unchanged: nothing to write.
    EXPECT_FALSE(ZapiszSzablonZgody(*dm, id, pola));

    // Packs the row count and two columns of each station into one value to compare before and
    // after. ifnull is needed because joining NULL with || gives NULL, and group_concat skips
    // NULLs, so a change in such a row would go unseen.
    const QString obraz = QStringLiteral("select count(*) || group_concat(IDST || '|' || ifnull(NAZWA_LEKARZA, '') || '|' "
                                         "|| ifnull(SzablonZgody, '')) from STANOWISKA");
    const QVariant przed = W(obraz);
    EXPECT_TRUE(CzytajSzablonZgody(*dm, id + 50).isEmpty());
    pola[0].teraz = QStringLiteral("ktoś");
    EXPECT_THROW(ZapiszSzablonZgody(*dm, id + 50, pola), mir::WierszUsuniety);
    EXPECT_EQ(W(obraz), przed);

    db().Close();
    EXPECT_THROW(ZapiszSzablonZgody(*dm, id, pola), mir::DbError);
}
