/*
 * Supplies the blocks that the occupational-medicine documents are composed of: it clears and
 * titles the form's document, adds text pieces, tables and an instruction page, and lays the body
 * out at the end. NaDialoguMedycynyPracy() wraps a builder so that it receives the dialog's
 * snapshot taken at call time. ZacznijDokumentMedycynyPracy() has to come first, since it wipes
 * the body, and ZakonczDokumentMedycynyPracy() last, since it formats what was added before it.
 * The fixed texts sit in three memo fields of the form, which UstawTekstyPouczen() must fill
 * before a builder uses them.
 */
#include "reports/ZestawMedycynyPracy.h"

#include "data/stanowiska/Stanowiska.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiFormularzy.h"

#include <QtCore/QFile>
#include <QtGui/QTextTable>

// Outside any namespace, as Qt's macro asks: naming the resource's initialiser also keeps its object in a
// statically linked program, where nothing else refers to it.
static void WlaczTekstyMedycynyPracy()
{
    Q_INIT_RESOURCE(TekstyMedycynyPracy);
}

namespace mir::raporty {

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;
using mir::druk::StronaKomorki;

void ZacznijDokumentMedycynyPracy(TFormCreateWydruk& forma, const QString& tytul)
{
    forma.WyczyscDokument();
    forma.DodajNaglowek(true, QString(), QString(), true);
    forma.TytulDokumentu = tytul;
}

void ZakonczDokumentMedycynyPracy(TFormCreateWydruk& forma)
{
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

int WybierzStyl(bool warunek, int gdyTak, int gdyNie)
{
    return warunek ? gdyTak : gdyNie;
}

int StylAlternatywy(bool wybrana, int stylWybranej)
{
    // With 17 as the chosen style, an alternative not chosen gets 26; with 18 it gets 0, because
    // underlining alone already marks the choice.
    return WybierzStyl(wybrana, stylWybranej, stylWybranej == 18 ? 0 : 26);
}

void Wpisz(const Miejsce& gdzie, std::initializer_list<Kawalek> kawalki)
{
    for (const Kawalek& k : kawalki)
        TFormCreateWydruk::DodajTekst(gdzie, k.Tekst, k.Styl, k.Akapit);
}

QTextTable* DodajPieczec(TFormCreateWydruk& forma, int pustychLinii, int kropek, const QStringList& podpis,
                         int szerokosc)
{
    QTextTable* t = TFormCreateWydruk::DodajTabele(&forma.RichViewEdit1, 2, 2);
    const Miejsce napis(t, 0, 0);
    // With two empty lines, 40 full stops and a caption of two lines, the cell gets five lines in
    // all.
    for (int i = 0; i < pustychLinii; ++i)
        TFormCreateWydruk::DodajTekst(napis, QString(), 17, 1);
    TFormCreateWydruk::DodajTekst(napis, QString(kropek, QLatin1Char('.')), 17, 1);
    for (const QString& linia : podpis)
        TFormCreateWydruk::DodajTekst(napis, linia, 17, 1);
    TFormCreateWydruk::UstawWysokoscKomorki(t, 1, 0, 50);
    TFormCreateWydruk::UstawSzerokoscKolumny(t, 0, szerokosc);
    BezKrawedzi(t);
    return t;
}

QTextTable* DodajTabeleDwuKomorek(const Miejsce& gdzie, std::initializer_list<Kawalek> lewa,
                                  std::initializer_list<Kawalek> prawa, double szerokoscLewej,
                                  double szerokoscPrawej)
{
    QTextTable* t = TFormCreateWydruk::DodajTabele(gdzie, 1, 2);
    // Without a table there is nothing to fill, so callers must expect a null result before they
    // style the table further.
    if (!t)
        return nullptr;
    Wpisz(Miejsce(t, 0, 0), lewa);
    Wpisz(Miejsce(t, 0, 1), prawa);
    // Zero leaves the column's width alone. The test is for "not zero" rather than "above zero"
    // because negative widths are meaningful: -40 asks for 40 per cent.
    if (szerokoscLewej != 0)
        TFormCreateWydruk::UstawSzerokoscKolumny(t, 0, szerokoscLewej);
    if (szerokoscPrawej != 0)
        TFormCreateWydruk::UstawSzerokoscKolumny(t, 1, szerokoscPrawej);
    return t;
}

void BezKrawedzi(QTextTable* tabela)
{
    TFormCreateWydruk::UstawKrawedzieWszystkich(tabela, KrawedzKomorki{});
}

void KropkowanaGora(QTextTable* tabela, int wiersz, int kolumna)
{
    // Call this after BezKrawedzi(), which sets the edges of the whole table and would wipe the
    // dotted one again.
    KrawedzKomorki kropki;
    kropki.Szerokosc = 1;
    kropki.Styl = QTextFrameFormat::BorderStyle_Dotted;
    TFormCreateWydruk::UstawKrawedz(tabela, wiersz, kolumna, StronaKomorki::Gora, kropki);
    TFormCreateWydruk::RysujKropkowanaKrawedz(tabela);
}

QString MiejsceIDataDnia(const TFormCreateWydruk& forma, const QDate& dzien)
{
    // For 5 March 2024 the part after the locality reads ", dnia 05-03-2024 r.", with day and
    // month padded to two digits.
    return ListaWszystkichStanowisk.Miejscowosc(forma.IdStanowiska) + QStringLiteral(", dnia ")
           + dzien.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" r.");
}

void DodajStronePouczenia(TFormCreateWydruk& forma, const QString& memo, int stylPustejLinii)
{
    // The break applies to whatever is added next, so it has to be requested before the empty
    // line, which then opens the new page.
    TFormCreateWydruk::ZlamStronePrzedNastepnym(forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(&forma.RichViewEdit1, QString(), stylPustejLinii, 1);
    TFormCreateWydruk::DodajLinie(&forma.RichViewEdit1, memo, 0, 7, 7);
}

namespace {

// A text of the resource as the memo holds it: its lines joined by line feeds, the file's closing line
// feed not a line of its own.
QString TekstZasobu(const char* nazwa)
{
    QFile plik(QStringLiteral(":/medycynapracy/") + QLatin1String(nazwa));
    // A text that cannot be opened comes back empty; no error is reported to the caller.
    if (!plik.open(QIODevice::ReadOnly))
        return QString();
    QString tekst = QString::fromUtf8(plik.readAll());
    tekst.remove(QLatin1Char('\r'));
    // Just one line feed is cut: "a", "b" and an empty line at the end keep that empty line.
    if (tekst.endsWith(QLatin1Char('\n')))
        tekst.chop(1);
    return tekst;
}

}  // namespace

void UstawTekstyPouczen(TFormCreateWydruk& forma)
{
    // The resource has to be registered before the first TekstZasobu() call, or its paths may not
    // be found.
    WlaczTekstyMedycynyPracy();
    forma.MemoMedycynaPracyOLNegPouczenie = TekstZasobu("MemoMedycynaPracyOLNegPouczenie");
    forma.MemoMedycynaPracyBOPouczenie = TekstZasobu("MemoMedycynaPracyBOPouczenie");
    forma.MemoMedycynaPracySkierowanie = TekstZasobu("MemoMedycynaPracySkierowanie");
}

void WyczyscTekstyPouczen(TFormCreateWydruk& forma)
{
    forma.MemoMedycynaPracyOLNegPouczenie.clear();
    forma.MemoMedycynaPracyBOPouczenie.clear();
    forma.MemoMedycynaPracySkierowanie.clear();
}

mir::druk::BudowniczowieZewnetrzni::Prosty NaDialoguMedycynyPracy(BudowniczyMedycynyPracy budowniczy)
{
    // The lambda holds just the function pointer and looks the dialog up on each call, so every
    // printout gets the current contents. The data is a temporary: a builder must not keep a
    // reference to it after returning.
    return [budowniczy](TFormCreateWydruk& forma) {
        const uslugi::TFormMedycynaPracy& dialog = RejestrUslug().formularze->FormMedycynaPracy();
        budowniczy(forma, DaneMedycynyPracy{dialog.Migawka(), dialog.PodajImieNazwisko(), dialog.PodajAdres()});
    };
}

}  // namespace mir::raporty
