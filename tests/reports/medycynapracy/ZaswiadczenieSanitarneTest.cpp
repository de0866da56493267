// The sanitary-epidemiological certificate and the epidemiological ruling as their dumps, against dumps
// written out from the forms: the three fitness cases, the repeat-examination sentence, the workplace memo,
// the ruling's differences, and a document built after others.
#include "reports/RaportyTestPomoc.h"

#include "reports/RaportyBadan.h"
#include "reports/ZaswiadczenieSanitarne.h"

#include "common/FakeUslugi.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiFormularzy.h"
#include "common/ZapisKomunikatow.h"

#include <gtest/gtest.h>
#include <functional>

namespace raporty_test {
namespace {

using mir::raporty::DaneMedycynyPracy;

// These texts hold Polish letters as UTF-8, so they go through fromUtf8 or L(); fromLatin1, used
// for the control names, would spoil them. The two OL texts end in a space, which the expected
// dumps keep before the closing quote.
const char* const kZdolnySan = "zdolny(a) do wykonywania prac w procesie produkcji o obrocie żywnością";
const char* const kNiezdolnySan = "niezdolny (a) do wykonywania";
const char* const kZdolnyOL =
    "zdolny(a) do podjęcia/wykonywania prac /gdzie istnieje ryzyko przeniesienia zakażenia na inne osoby/ ";
const char* const kNiezdolnyOL =
    "niezdolny (a) do podjęcia/wykonywania prac /gdzie istnieje ryzyko przeniesienia zakażenia na inne osoby/ ";

// One value stands for four radio buttons, so a case cannot ask for a contradictory set. Dane
// turns it into ticks and Oczekiwane into the expected fitness block.
enum class Zdolnosc { Zdolny, CzasowoNiezdolny, TrwaleNiezdolny };

// The defaults describe a complete case: the certificate for a fit person, after a repeat
// examination, with a one-line workplace. A test changes just the fields it is about.
struct Przypadek {
    bool epidemiologiczne = false;
    Zdolnosc zdolnosc = Zdolnosc::Zdolny;
    bool ponowne = true;
    QString praca = QStringLiteral("Piekarnia „Złoty Kłos”");
};

// Fills the controls of one document only, chosen by p.epidemiologiczne. Name and address sit
// beside the snapshot, not in it, so code that takes just Migawka from the result does not get
// them.
DaneMedycynyPracy Dane(const Przypadek& p)
{
    const QString ol = p.epidemiologiczne ? QStringLiteral("OL") : QString();
    auto n = [&](const char* nazwa) { return QString::fromLatin1(nazwa) + ol; };
    DaneMedycynyPracy d;
    d.ImieNazwisko = QStringLiteral("Łucja Żółkiewska");
    d.Adres = QStringLiteral("00-950 Warszawa, Długa 5");
    uslugi::MigawkaFormularza& m = d.Migawka;
    m.Teksty[QStringLiteral("AdvEditPESEL")] = QStringLiteral("75113012345");
    m.Teksty[p.epidemiologiczne ? QStringLiteral("AdvComboBoxOLCel") : QStringLiteral("AdvComboBoxZatr")] =
        QStringLiteral("zatrudniony (a)");
    m.Teksty[n("MemoPraca")] = p.praca;
    // Markup characters in a typed value have to come out as typed: the expected line repeats them
    // unchanged, so a builder that treated the text as HTML would fail.
    m.Teksty[n("AdvEditNaStanowisku")] = QStringLiteral("piekarz <b>&amp;</b>");
    m.Teksty[n("AdvEditDataNastepnegoBadania")] = QStringLiteral("14-12-2028");
    m.Teksty[n("RadioButtonZd")] = QString::fromUtf8(p.epidemiologiczne ? kZdolnyOL : kZdolnySan);
    m.Teksty[n("RadioButtonNieZdl")] = QString::fromUtf8(p.epidemiologiczne ? kNiezdolnyOL : kNiezdolnySan);
    // For CzasowoNiezdolny the four ticks come out as fit no, unfit yes, permanent no, temporary
    // yes; for Zdolny only the first is set.
    m.Zaznaczenia[n("RadioButtonZd")] = p.zdolnosc == Zdolnosc::Zdolny;
    m.Zaznaczenia[n("RadioButtonNieZdl")] = p.zdolnosc != Zdolnosc::Zdolny;
    m.Zaznaczenia[n("RadioButtonNeizdolnyTrwale")] = p.zdolnosc == Zdolnosc::TrwaleNiezdolny;
    m.Zaznaczenia[n("RadioButtonNeizdolnyCzasowo")] = p.zdolnosc == Zdolnosc::CzasowoNiezdolny;
    m.Zaznaczenia[n("CheckBoxPonowneBadanie")] = p.ponowne;
    return d;
}

QString L(const char* linia)
{
    return QString::fromUtf8(linia);
}

// The dump as written from the forms: the head of each document, the person block, the fitness block of
// each case and the closing blocks.
QStringList Oczekiwane(const Przypadek& p, const QStringList& praca)
{
    // In a dump line the number after ¶ belongs to the paragraph and the number before each quoted
    // text to that run of text. An empty paragraph is a line too, so blank lines are compared like
    // the rest.
    QStringList d;
    if (p.epidemiologiczne) {
        // The ruling opens with two blank paragraphs and a 300 wide table with 88 dots; the
        // certificate opens straight with its table, 250 wide with 66 dots.
        d << L("¶1 12\"\"") << L("¶1 12\"\"") << L("tabela 2×2 szer 300 -")
          << L("[0,0] ---- ¶0 0\"\" | ¶1 17\"") + QString(88, QLatin1Char('.'))
                 + L("\" | ¶1 17\"pieczęć zakładu opieki zdrowotnej lub lekarza prywatnie praktykującego\""
                     " | ¶1 17\"prowadzącego badanie profilaktyczne i numer identyfikacyjny REGON\"");
    } else {
        d << L("tabela 2×2 szer 250 -")
          << L("[0,0] ---- ¶0 0\"\" | ¶1 17\"") + QString(66, QLatin1Char('.'))
                 + L("\" | ¶1 17\"Pieczęć jednostki organizacyjnej\" | ¶1 17\"służby medycyny pracy\""
                     " | ¶1 17\"(statystyczny numer identyfikacyjny REGON)\"");
    }
    d << L("[0,1] ---- ¶0 0\"\"") << L("[1,0] ---- wys 50 ¶0 0\"\"") << L("[1,1] ---- ¶0 0\"\"") << L("¶1 12\"\"");
    if (p.epidemiologiczne) {
        d << L("¶1 16\"Orzeczenie lekarskie\"") << L("¶1 16\"do celów epidemiologicznych\"") << L("¶1 12\"\"");
    } else {
        // The paragraph citing the regulation, with the blank one after it, belongs to the
        // certificate alone.
        d << L("¶1 16\"Zaświadczenie lekarskie\"")
          << L("¶1 16\"z badania przeprowadzonego do celów sanitarno-epidemiologicznych\"") << L("¶1 12\"\"")
          << L("¶2 0\"W wyniku przeprowadzonego badania lekarskiego, stosownie do rozporządzenia Ministra Zdrowia z "
               "dnia 18 grudnia 2002 r. w sprawie badań lekarskich do celów sanitarno-epidemiologicznych (Dz. U. Nr "
               "234, poz. 1975), stwierdzono, że:\"")
          << L("¶1 12\"\"");
    }
    d << L("¶2 0\"Pan(i)  \" 14\"Łucja Żółkiewska\"") << L("¶2 0\"Nr PESEL  \" 14\"75113012345\"")
      << L("¶2 0\"zamieszkały(a) w \" 14\"00-950 Warszawa, Długa 5\"") << L("¶2 0\"zatrudniony (a)\"");
    // The caller supplies the workplace lines because their number follows the memo: one paragraph
    // for each of its lines, and one for an empty memo.
    d << praca;
    d << L("¶2 0\"na stanowisku \" 14\"piekarz <b>&amp;</b>\"") << L("¶1 0\"\"");

    const QString f = L("1) wobec braku przeciwwskazań zdrowotnych - ") + L(p.epidemiologiczne ? kZdolnyOL : kZdolnySan);
    const QString u = L("2) wobec przeciwwskazań zdrowotnych - ") + L(p.epidemiologiczne ? kNiezdolnyOL : kNiezdolnySan);
    const QString data23 = L("Data następnego badania .......................");
    // Run style 14 marks the alternative that applies and 26 the ones that do not. The date is
    // filled in beside the applicable alternative and dotted elsewhere, so in CzasowoNiezdolny
    // sentence 1 is 26, sentence 2 is 14, "b)" is 14 and 14-12-2028 stands in the second table.
    switch (p.zdolnosc) {
    case Zdolnosc::Zdolny:
        // With a fit person everything in the unfit block is in style 26, including both of its
        // sub-points and the dotted date.
        d << L("¶2 14\"") + f + L("\"") << L("tabela 1×2 szer 250 350") << L("[0,0] .... ¶0 0\"\"")
          << L("[0,1] .... ¶0 0\"\" | ¶2 0\"Data następnego badania \" 14\"14-12-2028\"") << L("¶1 0\"\"")
          << L("¶2 26\"") + u + L("\"") << L("tabela 1×2 szer 250 350")
          << L("[0,0] .... ¶0 0\"\" | ¶2 26\"  a) trwale\" | ¶2 26\"  b) czasowo na okres\"")
          << L("[0,1] .... ¶0 0\"\" | ¶2 26\"\" | ¶2 26\"") + data23 + L("\"");
        break;
    case Zdolnosc::CzasowoNiezdolny:
        d << L("¶2 26\"") + f + L("\"") << L("tabela 1×2 szer 250 350") << L("[0,0] .... ¶0 0\"\"")
          << L("[0,1] .... ¶0 0\"\" | ¶2 26\"Data następnego badania ..............................\"")
          << L("¶1 0\"\"") << L("¶2 14\"") + u + L("\"") << L("tabela 1×2 szer 250 350")
          << L("[0,0] .... ¶0 0\"\" | ¶2 26\"  a) trwale\" | ¶2 14\"  b) czasowo na okres\"")
          << L("[0,1] .... ¶0 0\"\" | ¶2 26\"\" | ¶2 0\"Data następnego badania \" 14\"14-12-2028\"");
        break;
    case Zdolnosc::TrwaleNiezdolny:
        // Permanent unfitness has no next examination: Dane still supplies 14-12-2028, yet both
        // date places are expected dotted.
        d << L("¶2 26\"") + f + L("\"") << L("tabela 1×2 szer 250 350") << L("[0,0] .... ¶0 0\"\"")
          << L("[0,1] .... ¶0 0\"\" | ¶2 26\"Data następnego badania ..............................\"")
          << L("¶1 0\"\"") << L("¶2 14\"") + u + L("\"") << L("tabela 1×2 szer 250 350")
          << L("[0,0] .... ¶0 0\"\" | ¶2 14\"  a) trwale\" | ¶2 26\"  b) czasowo na okres\"")
          << L("[0,1] .... ¶0 0\"\" | ¶2 26\"\" | ¶2 26\"") + data23 + L("\"");
        break;
    }

    d << L("¶1 0\"\"") << L("tabela 1×2 szer - -") << L("[0,0] .... ¶0 0\"\" | ¶2 15\"\" | ¶1 3\"\"")
      << L("[0,1] .... ¶0 0\"\" | ¶1 15\"                                                \" | ¶1 3\"(podpis i pieczęć "
           "lekarza\" | ¶1 3\"przeprowadzającego badanie)\"")
      << L("¶1 12\"\"") << L("¶1 12\"\"") << L("¶1 12\"\"") << L("¶1 12\"\"") << L("¶2 20\"POUCZENIE:\"")
      << L("¶7 0\"Osoba zainteresowana/przedsiębiorca otrzymujący zaświadczenie lekarskie - w przypadku zastrzeżeń "
           "co do treści tego zaświadczenia - może wystąpić z wnioskiem o ponowne badanie lekarskie i wydanie "
           "zaświadczenia do wojewódzkiego ośrodka medycyny pracy, a w przypadku gdy zaświadczenie zostało wydane po "
           "raz pierwszy w tym ośrodku - do jednostki badawczo-rozwojowej w dziedzinie medycyny pracy. Wniosek "
           "składa się za pośrednictwem lekarza, który wydał zaświadczenie.\"");
    // The sentence stays in the document when the box is not ticked; only the run style changes,
    // from 0 to 26, and the blank paragraph before it changes with it.
    const QString s = p.ponowne ? QStringLiteral("0") : QStringLiteral("26");
    d << L("¶7 ") + s + L("\"\"") << L("¶7 ") + s + L("\"Zaświadczenie zostało wydane w wyniku ponownego badania.\"");
    return d;
}

const QStringList kJednaPraca{QStringLiteral("¶2 0\"w \" 14\"Piekarnia „Złoty Kłos”\"")};

class Sanitarne : public FormaRaportu {
protected:
    // Dane and the builder both go by p.epidemiologiczne, so the snapshot keys match the document
    // that reads them.
    void Zbuduj(const Przypadek& p)
    {
        if (p.epidemiologiczne)
            mir::raporty::PrzygotujOrzeczenieEpidemiologiczne(*forma, Dane(p));
        else
            mir::raporty::PrzygotujZaswiadczenieSanitarne(*forma, Dane(p));
    }
};

TEST_F(Sanitarne, PrzypadkiJakoZrzuty)
{
    Przypadek czasowo;
    czasowo.zdolnosc = Zdolnosc::CzasowoNiezdolny;
    Przypadek trwale;
    trwale.zdolnosc = Zdolnosc::TrwaleNiezdolny;
    Przypadek bezPonownego;
    bezPonownego.ponowne = false;
    Przypadek pustaPraca;
    pustaPraca.praca.clear();
    Przypadek trzyLinie;
    // Mixed line ends and a blank line in one value: it must give four paragraphs, with no stray
    // \r, with the blank line kept as an empty paragraph, and with "w" on the first alone.
    trzyLinie.praca = QStringLiteral("Piekarnia\r\nul. Młyńska 2\n\nzmiana nocna");
    Przypadek ol;
    ol.epidemiologiczne = true;
    // The copy is taken after ol has been switched to the ruling; moving it above that line would
    // make this a certificate case.
    Przypadek olTrwale = ol;
    olTrwale.zdolnosc = Zdolnosc::TrwaleNiezdolny;
    olTrwale.ponowne = false;
    const struct {
        const char* nazwa;
        Przypadek p;
        QStringList praca;
    } przypadki[] = {
        {"zdolny", Przypadek(), kJednaPraca},
        {"czasowo niezdolny", czasowo, kJednaPraca},
        {"trwale niezdolny", trwale, kJednaPraca},
        {"bez ponownego badania", bezPonownego, kJednaPraca},
        {"pusta praca", pustaPraca, {QStringLiteral("¶2 0\"w \"")}},
        {"praca w trzech liniach",
         trzyLinie,
         {QStringLiteral("¶2 0\"w \" 14\"Piekarnia\""), QStringLiteral("¶2 14\"ul. Młyńska 2\""),
          QStringLiteral("¶2 14\"\""), QStringLiteral("¶2 14\"zmiana nocna\"")}},
        {"epidemiologiczne", ol, kJednaPraca},
        {"epidemiologiczne trwale bez ponownego", olTrwale, kJednaPraca},
    };
    for (const auto& c : przypadki) {
        // The cases share the same assertions, so the name is what tells which of them failed.
        SCOPED_TRACE(c.nazwa);
        // Set to true before each build, so that the check for false further down proves the
        // builder resets it and not merely that it started that way.
        forma->TrybRecepty = true;
        Zbuduj(c.p);
        const QStringList oczekiwane = Oczekiwane(c.p, c.praca);
        EXPECT_EQ(Zrzut(), oczekiwane) << Roznica(oczekiwane, Zrzut());
        // The same title is expected for the ruling, although its printed heading is "Orzeczenie
        // lekarskie".
        EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Zaświadczenie lekarskie"));
        EXPECT_FALSE(forma->TrybRecepty);
    }
}

// A document after another one and after a visit printout with a station header: no header, nothing of
// the earlier documents, and the page set-up back at its defaults.
TEST_F(Sanitarne, PoInnychDokumentach)
{
    forma->ZrodloNaglowka = [] { return QStringLiteral("Gabinet Lekarski\nul. Polna 1"); };
    forma->DodajNaglowek(false, QStringLiteral("Jan Nowak"), QStringLiteral("80010112345"), true);
    // Without text in the header at this point, the later checks that it is empty would pass
    // without proving anything.
    ASSERT_FALSE(forma->RichViewEditHeader.toPlainText().trimmed().isEmpty());
    mir::raporty::PrzygotujWynikTestuPionizacyjnego(*forma, mir::RaportForm(), QStringLiteral("Jan Nowak"),
                                                    QStringLiteral("1980-01-01"), QStringLiteral("01-02-2026"));
    // A margin other than the expected 20, set after the printout and before the two builds, so
    // the last check can tell a reset from an untouched value.
    forma->Strona.Lewy = 5;
    Przypadek ol;
    ol.epidemiologiczne = true;
    Zbuduj(ol);
    Przypadek san;
    Zbuduj(san);
    // Comparing the whole dump shows that nothing from the printout or the ruling is left before,
    // between or after the certificate's own lines.
    EXPECT_EQ(Zrzut(), Oczekiwane(san, kJednaPraca)) << Roznica(Oczekiwane(san, kJednaPraca), Zrzut());
    EXPECT_TRUE(forma->RichViewEditHeader.toPlainText().isEmpty());
    // Body dumps list blank paragraphs and table cells as well, so this asks for more than the
    // absence of text.
    EXPECT_TRUE(wspolne::ZrzutDokumentu(forma->RichViewEditHeader).isEmpty());
    EXPECT_EQ(forma->Strona.Lewy, 20);
}

// The form's own members, as the office window calls them, read the program's occupational-medicine
// dialog once registered; before, the member fails and no earlier document stays behind.
TEST_F(Sanitarne, ZDialoguPrzezRejestracje)
{
    FakeUslugi uslugi;
    Przypadek p;
    p.zdolnosc = Zdolnosc::CzasowoNiezdolny;
    // Only the snapshot is handed over, and p describes the certificate, so the keys ending in
    // "OL" are not filled.
    uslugi.formularze.formMedycynaPracy.migawka = Dane(p).Migawka;
    wspolne::ZapisKomunikatow komunikaty;
    forma->Komunikaty = &komunikaty;

    // Puts a document in place first, so that the empty dump after the failed call shows it was
    // cleared and not that there was nothing to clear.
    Zbuduj(Przypadek());
    // std::bad_function_call is what calling an empty std::function throws. This step therefore
    // needs the reports unregistered on entry, which is one reason for the unregistering further
    // down.
    EXPECT_THROW(forma->PrzygotujZaswiadczenieSanitarne(), std::bad_function_call);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    EXPECT_TRUE(Zrzut().isEmpty());

    mir::raporty::ZarejestrujRaporty();
    komunikaty.pokazane.clear();
    forma->PrzygotujZaswiadczenieSanitarne();
    // The dump is taken before the next call, which builds the ruling in the same form.
    const QStringList sanitarne = Zrzut();
    forma->PrzygotujOrzeczenieEpidemiologiczne();
    const QStringList epidemiologiczne = Zrzut();
    // Registration is made without reference to forma, so it is undone here to keep it from
    // reaching tests that run later. The checks below work on the dumps already taken.
    mir::raporty::WyrejestrujRaporty();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
    // The stand-in dialog gives no name or address: those runs are empty; the rest is the snapshot's.
    const QString s = sanitarne.join(QLatin1Char('\n'));
    EXPECT_TRUE(s.contains(QStringLiteral("¶2 0\"Nr PESEL  \" 14\"75113012345\""))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("¶2 14\"  b) czasowo na okres\""))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("¶1 16\"Zaświadczenie lekarskie\""))) << s.toStdString();
    // The ruling reads its own tab's controls, which the snapshot leaves empty here.
    const QString e = epidemiologiczne.join(QLatin1Char('\n'));
    EXPECT_TRUE(e.contains(QStringLiteral("¶1 16\"do celów epidemiologicznych\""))) << e.toStdString();
    // Read together with the next check: the date filled for the certificate appears there, and
    // must not appear in the ruling, which would happen if the ruling read the keys without the
    // suffix.
    EXPECT_TRUE(s.contains(QStringLiteral("14\"14-12-2028\""))) << s.toStdString();
    EXPECT_FALSE(e.contains(QStringLiteral("14-12-2028"))) << e.toStdString();
}

}  // namespace
}  // namespace raporty_test
