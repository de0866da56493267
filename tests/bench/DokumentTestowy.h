#pragma once
// A 50-page document made with the builder operations (header, paragraphs and tables), for the print
// benchmarks.
#include "print/TFormCreateWydruk.h"

#include <QtGui/QTextCursor>
#include <QtGui/QTextTable>

namespace bench {

/// `jednymBlokiem`: every edit inside one edit block of the document, the cheapest way Qt offers (the
/// baseline the builders are measured against).
inline void ZbudujDokument50Stron(TFormCreateWydruk& forma, bool jednymBlokiem = false)
{
    using mir::druk::Miejsce;
    forma.WyczyscDokument();
    QTextCursor blok(&forma.RichViewEdit1);
    if (jednymBlokiem)
        blok.beginEditBlock();
    forma.ZrodloNaglowka = [] { return QStringLiteral("Gabinet Lekarski\r\nul. Długa 1, 00-001 Kraków"); };
    forma.DodajNaglowek(false, QStringLiteral("Kowalski Jan"), QStringLiteral("80010112345"), true);
    forma.ListaStopka = QStringList{QStringLiteral("Przychodnia, tel. 12 345 67 89")};
    QTextDocument* d = &forma.RichViewEdit1;
    for (int w = 0; w < 370; ++w) {
        TFormCreateWydruk::DodajTekst(d, QStringLiteral("Wizyta %1").arg(w + 1), 5, 15);
        TFormCreateWydruk::DodajLinie(d, QStringLiteral("Zażółć gęślą jaźń: pacjent zgłasza ból głowy od trzech dni, "
                                                        "bez gorączki. Zalecono odpoczynek i kontrolę za tydzień.\r\n"
                                                        "Badanie przedmiotowe bez odchyleń od normy."),
                                      0, 0, 0);
        QTextTable* t = TFormCreateWydruk::DodajTabele(d, 6, 3);
        TFormCreateWydruk::UstawKrawedzieWszystkich(t, mir::druk::KrawedzKomorki{1});
        for (int r = 0; r < 6; ++r)
            for (int k = 0; k < 3; ++k)
                TFormCreateWydruk::DodajTekst(Miejsce(t, r, k), QStringLiteral("Pole %1.%2").arg(r).arg(k), 10, -1);
    }
    if (jednymBlokiem)
        blok.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

}  // namespace bench
