// "Zestawienie zleconych badań": the visits at which an examination was ordered and whose result has not
// been entered, as a table to be printed and filled in by hand.
#include "data/util/DataCzas.h"
#include "data/db/MirovelBazaModule.h"
#include "data/db/TADOQuery.h"
#include "data/widgets/OknoPracy.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "stats/RaportyWizyt.h"
#include "stats/ZestawieniaKit.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QTextCursor>
#include <QtGui/QTextTable>

#include <algorithm>
#include <cmath>
#include <exception>

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;

namespace mir::statystyki {

GrupyRaportu ZapytanieZleconychBadan(const ZakresRaportu& zakres)
{
    QVariantList p;
    QString warunek = QStringLiteral(" and wizyty.numer_badania is not null and wizyty.wynik_badania is null");
    // Only the station and date parts of the visit reports' condition apply here.
    warunek += WarunekWizyt(zakres, p, QStringLiteral("+wizyty.datawizyty"));
    // Examinations of one number in the order of their visits' numbers, as the visits are stored.
    return WizytyWPlastrach(zakres,
                            QStringLiteral("numer_badania INTEGER, Nazwisko VARCHAR(100) collate PL_CI, "
                                           "imie VARCHAR(100) collate PL_CI, PESEL, datawizyty DATETIME, "
                                           "pole1 VARCHAR(100) collate PL_CI, idwizyty INTEGER"),
                            QStringLiteral("wizyty.numer_badania, kartoteka.Nazwisko, kartoteka.imie, kartoteka.PESEL, "
                                           "wizyty.datawizyty, wizyty.pole1, wizyty.IDWIZYTY"),
                            QString(),
                            QStringLiteral("select numer_badania, Nazwisko, imie, PESEL, datawizyty, pole1 from "
                                           "temp.grupy_raportu order by numer_badania asc, idwizyty asc"),
                            warunek, p);
}

void PrzygotujZestawienieZleconychBadan(TFormCreateWydruk& forma, const GrupyRaportu& zapytanie,
                                        const QString& nazwaPola1)
{
    forma.WyczyscDokument();
    forma.DodajNaglowek(false, QString(), QString(), true);
    forma.TytulDokumentu.clear();

    QTextCursor edycja(&forma.RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Zestawienie zleconych badań"), 1, 2);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 2, 2);

    struct Kolumna {
        QString naglowek;
        double szerokosc;
        int akapit;
        bool jednoSlowo;  // its texts are never broken: the column widens to the widest
    };
    Kolumna kolumny[] = {{QStringLiteral("LP"), 30, 3, true},
                         {QStringLiteral("Numer"), 50, 3, true},
                         {QStringLiteral("Nazwisko i imię"), 170, 0, false},
                         {QStringLiteral("PESEL"), 70, 1, true},
                         {QStringLiteral("Data"), 70, 3, true},
                         {nazwaPola1, 80, 0, false},
                         {QStringLiteral("Wynik"), 130, 0, false}};
    constexpr int kIle = int(sizeof(kolumny) / sizeof(kolumny[0]));
    QTextTable* tabela = TFormCreateWydruk::DodajTabele(cialo, 1, kIle);
    for (int k = 0; k < kIle; ++k)
        TFormCreateWydruk::DodajTekst(Miejsce(tabela, 0, k), kolumny[k].naglowek, 4, 1);
    // An eleven-digit PESEL is a little wider than its column's 70 px in this face; cut in two it would
    // misread, so such columns take the width of their widest text (padding and borders included).
    const QFontMetricsF miara(mir::druk::StylTekstu(3).font(), mir::druk::UrzadzenieUkladu());
    const auto dopasuj = [&](int k, const QString& tekst) {
        if (kolumny[k].jednoSlowo)
            kolumny[k].szerokosc = std::max(kolumny[k].szerokosc, std::ceil(miara.horizontalAdvance(tekst)) + 2 * 2 + 2 + 2);
    };

    // Sorted over every visit of the period: read in slices beside the wait window, and "Przerwij" there
    // leaves the table with its header row alone.
    if (OtworzGrupyRaportu(zapytanie) == Odczyt::Otwarty) {
        TADOQuery& q = MirDM->ADOQuery;
        try {
            int lp = 0;
            for (; !q.Eof(); q.Next()) {
                if (lp % kWierszyNaKrok == 0 && !KrokPracy()) {
                    // Stopped: the caller drops the document, so nothing more is laid out.
                    q.Close();
                    edycja.endEditBlock();
                    return;
                }
                const QString teksty[] = {
                    QString::number(++lp),
                    QString::number(q.FieldByName(QStringLiteral("numer_badania")).AsInteger()),
                    q.FieldByName(QStringLiteral("Nazwisko")).AsString() + QLatin1Char(' ')
                        + q.FieldByName(QStringLiteral("imie")).AsString(),
                    q.FieldByName(QStringLiteral("PESEL")).AsString(),
                    q.FieldByName(QStringLiteral("datawizyty")).AsDateTime().date().toString(QStringLiteral("dd-MM-yyyy")),
                    q.FieldByName(QStringLiteral("pole1")).AsString(),
                    QString()};
                TFormCreateWydruk::DodajWiersz(tabela);
                const int w = tabela->rows() - 1;
                for (int k = 0; k < kIle; ++k) {
                    TFormCreateWydruk::DodajTekst(Miejsce(tabela, w, k), teksty[k], 3, kolumny[k].akapit);
                    dopasuj(k, teksty[k]);
                }
            }
        } catch (const std::exception&) {
            // A row that cannot be read ends the list where it is; the rows before it stay.
        }
        q.Close();
    }
    double razem = 0;
    for (int k = 0; k < kIle; ++k) {
        TFormCreateWydruk::UstawSzerokoscKolumny(tabela, k, kolumny[k].szerokosc);
        razem += kolumny[k].szerokosc;
    }
    QTextTableFormat tf = tabela->format();
    tf.setWidth(QTextLength(QTextLength::FixedLength, razem));
    tabela->setFormat(tf);
    for (int w = 0; w < tabela->rows(); ++w)
        for (int k = 0; k < kIle; ++k)
            TFormCreateWydruk::UstawMarginesKomorki(tabela, w, k, 2);
    TFormCreateWydruk::UstawKrawedzieWszystkich(tabela, KrawedzKomorki{1.0, Qt::black, QTextFrameFormat::BorderStyle_Solid});
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

}  // namespace mir::statystyki
