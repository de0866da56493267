// The list of PESEL numbers that more than one patient holds.
#include "data/db/MirovelBazaModule.h"
#include "data/db/TADOQuery.h"
#include "print/TFormCreateWydruk.h"

#include <QtGui/QTextCursor>
#include <QtGui/QTextTable>

#include <exception>

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;

// Builds a printable table of PESEL numbers found on more than one card, with the number of cards
// behind each. The header row goes in first; one grouped query over KARTOTEKA then fills the
// shared MirDM->ADOQuery, and its rows are appended one by one. Margins and borders wait until the
// table has its final size, and Formatuj runs after the edit block is closed. When WykonajSQL
// returns false, the header row still stands alone in the document.
void TFormCreateWydruk::PrzygotujPowtorzonePesel(const QString& tytul)
{
    WyczyscDokument();
    TytulZadaniaWydruku = QStringLiteral("Wydruk z programu Mirovel");
    TytulDokumentu = tytul;
    DodajNaglowek(false, QString(), QString(), true);

    QTextCursor edycja(&RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&RichViewEdit1);
    DodajTekst(cialo, tytul, 1, 1);
    DodajTekst(cialo, QString(), 0, 0);

    // The total, 325, is the sum of the column widths in szerokosci, so a changed column width
    // must be changed here too.
    QTextTable* tabela = DodajTabele(cialo, 1, 3, 25 + 200 + 100);
    const char* const naglowki[] = {"LP", "PESEL", "Liczba powtórzeń"};
    const double szerokosci[] = {25, 200, 100};
    for (int k = 0; k < 3; ++k) {
        DodajTekst(Miejsce(tabela, 0, k), QString::fromUtf8(naglowki[k]), 4, -1);
        UstawSzerokoscKolumny(tabela, k, szerokosci[k]);
    }
    // Only numbers of 11 characters are grouped: the many cards without a PESEL are never read.
    if (WykonajSQL(QStringLiteral("SELECT KARTOTEKA.PESEL AS PESEL_D, Count(KARTOTEKA.IDKARTY) AS CountOfIDKARTY "
                                  "FROM KARTOTEKA WHERE length(KARTOTEKA.PESEL) = 11 "
                                  "GROUP BY KARTOTEKA.PESEL HAVING Count(KARTOTEKA.IDKARTY) > 1 "
                                  "ORDER BY KARTOTEKA.PESEL"),
                   true)) {
        try {
            mir::TADOQuery& q = MirDM->ADOQuery;
            int lp = 0;
            for (; !q.Eof(); q.Next()) {
                const QString pesel = q.FieldByName(QStringLiteral("PESEL_D")).AsString();
                // A skipped value takes no number, because lp grows only when a row is written, so
                // the LP column has no gaps.
                if (pesel.size() != 11)
                    continue;
                DodajWiersz(tabela);
                // DodajWiersz has just added the row; with the header at index 0, the first number
                // lands in row 1.
                const int w = tabela->rows() - 1;
                DodajTekst(Miejsce(tabela, w, 0), QString::number(++lp), 10, -1);
                DodajTekst(Miejsce(tabela, w, 1), pesel, 10, -1);
                DodajTekst(Miejsce(tabela, w, 2), q.FieldByName(QStringLiteral("CountOfIDKARTY")).AsString(), 10, -1);
            }
        } catch (const std::exception&) {
            // A row that cannot be read ends the list where it is; the rows before it stay.
        }
    }
    for (int w = 0; w < tabela->rows(); ++w)
        for (int k = 0; k < 3; ++k)
            UstawMarginesKomorki(tabela, w, k, 2);
    UstawKrawedzieWszystkich(tabela, KrawedzKomorki{1.0, Qt::black, QTextFrameFormat::BorderStyle_Solid});
    edycja.endEditBlock();
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}
