// The preview of a report still being built, at the wait window's turns: the page shown is painted again only when
// what it shows changed (rows that land on it, or the page count its footer prints), never for pages added after it.
#include <gtest/gtest.h>

#include "print/MalowanieStron.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "print/ui/PodgladStron.h"
#include "print/ui/TfrmPreview.h"
#include "shell/Ustawienia.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QTextCursor>

#include <algorithm>

using mir::druk::Miejsce;
using mir::druk::TabelaRaportu;

namespace {

// Counts the paints of a widget.
class LicznikMalowania : public QObject {
public:
    explicit LicznikMalowania(QWidget* w) { w->installEventFilter(this); }
    int ile = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++ile;
        return false;
    }
};

// The rows of the table that the page `strona` shows (those that begin on it), as the pages so far place them.
int WierszyNaStronie(const mir::druk::UkladStron& u, int strona)
{
    const mir::druk::TabelaNaStronach& t = u.Tabele->back();
    const double gora = u.GoraWycinka(strona), dol = gora + u.WysokoscStrony(strona);
    return int(std::count_if(t.Wiersze.begin(), t.Wiersze.end() - 1,
                             [&](double y) { return t.Gora + y >= gora - 0.01 && t.Gora + y < dol - 0.01; }));
}

TEST(PodgladRosnacegoRaportu, MalujeStroneTylkoGdyJestInna)
{
    mir::druk::ZarejestrujCzcionki();
    struct Przypadek {
        const char* opis;
        bool ostatnia;      // the user went to the last page so far; otherwise page 1 stays shown
        int wierszyNaTure;  // rows the report gains between two turns
        bool numery;        // the footer prints "Strona n z m"
        int zmianOd, zmianDo;  // of the 30 turns, how many change the page shown
    };
    const Przypadek przypadki[] = {
        {"page 1, pages added after it", false, 60, false, 0, 0},
        {"the last page, filled a few rows a turn", true, 3, false, 1, 29},
        {"page 1 numbered among the pages so far", false, 60, true, 30, 30},
    };
    const mir::druk::KrawedzKomorki linia{1.0, Qt::black, QTextFrameFormat::BorderStyle_Solid};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QScopedValueRollback<bool> numery(Ust.NumerStronyStopka, p.numery);
        TFormCreateWydruk forma;
        forma.WyczyscDokument();
        QTextCursor edycja(&forma.RichViewEdit1);
        edycja.beginEditBlock();
        const Miejsce cialo(&forma.RichViewEdit1);
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Zestawienie procedur"), 1, 2);
        TabelaRaportu* t = TFormCreateWydruk::DodajTabeleRaportu(cialo, 1, {40, 200, 90},
                                                                 mir::druk::WygladKomorek{linia, 2});
        const auto dodaj = [&](int ile) {
            for (int i = 0; i < ile; ++i) {
                t->DodajWiersz();
                const int w = t->rows() - 1;
                TFormCreateWydruk::DodajTekst(Miejsce(t, w, 0), QString::number(w), 10, 3);
                TFormCreateWydruk::DodajTekst(Miejsce(t, w, 1), QStringLiteral("Kowalska Anna %1").arg(w), 10, 6);
                TFormCreateWydruk::DodajTekst(Miejsce(t, w, 2), QStringLiteral("12,50"), 10, 3);
            }
        };
        dodaj(200);
        const mir::druk::DokumentDoDruku d = mir::druk::DokumentFormy(forma);
        mir::druk::StronyNarastajace strony;
        ASSERT_TRUE(strony.Zacznij(*d.Tresc, d.Naglowek, mir::druk::RozmiarStronyPx(d.Strona),
                                   mir::druk::MarginesyPx(d.Strona)));
        TfrmPreview okno;
        ASSERT_TRUE(okno.PokazNarastajacy(d, strony.Uklad(), 0));
        if (p.ostatnia)
            okno.Button4Click();
        QCoreApplication::processEvents();
        LicznikMalowania licznik(okno.rvpp->widget());
        const int strona = okno.rvpp->Strona();
        const int stronPrzed = strony.Uklad().LiczbaStron;
        int naStronie = WierszyNaStronie(strony.Uklad(), strona);
        int zmian = 0;
        for (int tura = 0; tura < 30; ++tura) {
            // A turn: the rows read meanwhile, the pages cut on, the preview given them, the window's events.
            dodaj(p.wierszyNaTure);
            const int stron = strony.Uklad().LiczbaStron;
            ASSERT_TRUE(strony.Dalej());
            const int przed = licznik.ile;
            okno.PokazNarastajacy(d, strony.Uklad(), tura / 30.0);
            QCoreApplication::processEvents();
            const int teraz = WierszyNaStronie(strony.Uklad(), strona);
            const bool inna = teraz != naStronie || (p.numery && strony.Uklad().LiczbaStron != stron);
            naStronie = teraz;
            zmian += inna;
            EXPECT_EQ(licznik.ile > przed, inna) << "turn " << tura << ", page " << strona << " of "
                                                 << strony.Uklad().LiczbaStron;
        }
        EXPECT_EQ(okno.rvpp->Strona(), strona);
        EXPECT_GT(strony.Uklad().LiczbaStron, stronPrzed + (p.ostatnia ? 1 : 30));
        EXPECT_GE(zmian, p.zmianOd);
        EXPECT_LE(zmian, p.zmianDo);
        okno.ZamknijNarastajacy();
        edycja.endEditBlock();
    }
}

}  // namespace
