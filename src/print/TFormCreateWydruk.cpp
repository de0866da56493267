#include "print/TFormCreateWydruk.h"

#include "data/util/Pliki.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/ZapisPliku.h"
#include "print/MalowanieStron.h"
#include "print/StylWydruku.h"
#include "print/TabelaRaportu.h"
#include "shell/Ustawienia.h"

#include <QtCore/QBuffer>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QTextCursor>
#include <QtGui/QTextTable>
#include <QtPdf/QPdfDocument>

#include <algorithm>

using namespace mir::druk;

namespace {

const char* const kZlamStrony = "mirZlamStrony";

void PrzygotujDokument(QTextDocument& d)
{
    d.documentLayout()->setPaintDevice(UrzadzenieUkladu());
    d.setUseDesignMetrics(true);
    d.setDocumentMargin(0);
    // Nothing is ever undone in a printout; recording every edit for it doubled the cost of a long one.
    d.setUndoRedoEnabled(false);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(10);
    BezLigatur(f);
    d.setDefaultFont(f);
}

QTextBlockFormat BlokZastepczy()
{
    QTextBlockFormat f = StylAkapitu(0);
    f.setProperty(WlasnoscFormatu::Zastepczy, true);
    return f;
}

QTextCursor KursorNaKoncu(const Miejsce& m)
{
    if (m.Tabela)
        return m.Tabela->cellAt(m.Wiersz, m.Kolumna).lastCursorPosition();
    QTextCursor c(m.Dokument);
    c.movePosition(QTextCursor::End);
    return c;
}

bool CzyZastepczy(const QTextCursor& c)
{
    return c.blockFormat().boolProperty(WlasnoscFormatu::Zastepczy);
}

// A page break waits on the document for the next paragraph or table outside a table.
bool WezZlamStrony(const Miejsce& m)
{
    if (m.Tabela || !m.Dokument->property(kZlamStrony).toBool())
        return false;
    m.Dokument->setProperty(kZlamStrony, false);
    return true;
}

// The block Qt keeps right after a table: while it stays empty, Qt lays it out with no height at all.
bool BlokZaTabela(const QTextCursor& c)
{
    const QTextBlock poprzedni = c.block().previous();
    if (!poprzedni.isValid())
        return false;
    QTextTable* t = QTextCursor(poprzedni).currentTable();
    return t && t != c.currentTable() && t->lastPosition() + 1 == c.block().position();
}

void ZacznijAkapit(const Miejsce& m, QTextCursor& c, int t, int p)
{
    QTextBlockFormat bf = StylAkapitu(p);
    if (WezZlamStrony(m))
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // A paragraph after a table gets a block of its own, so that an empty one keeps its line's height;
    // Qt's block stays empty and takes none.
    if (CzyZastepczy(c) && !BlokZaTabela(c)) {
        c.setBlockFormat(bf);
        c.setBlockCharFormat(StylTekstu(t));
    } else {
        c.insertBlock(bf, StylTekstu(t));
    }
}

// What every new cell starts with: its format is also the character format of its first (empty) paragraph,
// so text style 0 goes into it with the padding, in one change.
QTextTableCellFormat FormatNowejKomorki()
{
    QTextTableCellFormat f = StylTekstu(0).toTableCellFormat();
    f.setPadding(1);
    return f;
}

void PrzygotujKomorke(QTextTableCell komorka, const QTextTableCellFormat& format)
{
    QTextCursor c = komorka.firstCursorPosition();
    c.setBlockFormat(StylAkapitu(0));
    komorka.setFormat(format);
}

void UstawStrone(QTextTableCellFormat& f, StronaKomorki strona, const KrawedzKomorki& k);

// Every side, and the padding when asked for, in the order UstawKrawedzieKomorki sets them: a cell that
// starts so compares equal to what it would set, and is left as it is.
void UstawWyglad(QTextTableCellFormat& f, const KrawedzKomorki& krawedz, double margines)
{
    if (margines >= 0)
        f.setPadding(margines);
    for (StronaKomorki s : {StronaKomorki::Gora, StronaKomorki::Dol, StronaKomorki::Lewa, StronaKomorki::Prawa})
        UstawStrone(f, s, krawedz);
}

void UstawStrone(QTextTableCellFormat& f, StronaKomorki strona, const KrawedzKomorki& k)
{
    switch (strona) {
    case StronaKomorki::Gora:
        f.setTopBorder(k.Szerokosc), f.setTopBorderBrush(k.Kolor), f.setTopBorderStyle(k.Styl);
        break;
    case StronaKomorki::Dol:
        f.setBottomBorder(k.Szerokosc), f.setBottomBorderBrush(k.Kolor), f.setBottomBorderStyle(k.Styl);
        break;
    case StronaKomorki::Lewa:
        f.setLeftBorder(k.Szerokosc), f.setLeftBorderBrush(k.Kolor), f.setLeftBorderStyle(k.Styl);
        break;
    case StronaKomorki::Prawa:
        f.setRightBorder(k.Szerokosc), f.setRightBorderBrush(k.Kolor), f.setRightBorderStyle(k.Styl);
        break;
    }
}

template <typename F>
void ZmienKomorke(QTextTable* tabela, int wiersz, int kolumna, F&& zmiana)
{
    QTextTableCell komorka = tabela->cellAt(wiersz, kolumna);
    if (!komorka.isValid())
        return;
    const QTextTableCellFormat przed = komorka.format().toTableCellFormat();
    QTextTableCellFormat f = przed;
    zmiana(f);
    // A format set again as it is still costs a look-up and a split of the document's pieces.
    if (f == przed)
        return;
    komorka.setFormat(f);
}

void UstawStyleKomorki(QTextTable* tabela, int wiersz, int kolumna, int p)
{
    QTextTableCell komorka = tabela->cellAt(wiersz, kolumna);
    if (!komorka.isValid())
        return;
    QTextCursor c = komorka.firstCursorPosition();
    const int koniec = komorka.lastCursorPosition().position();
    while (true) {
        QTextBlockFormat bf = StylAkapitu(p);
        bf.setPageBreakPolicy(c.blockFormat().pageBreakPolicy());
        c.setBlockFormat(bf);
        if (c.block().position() + c.block().length() > koniec)
            break;
        if (!c.movePosition(QTextCursor::NextBlock))
            break;
    }
}

// Paragraph style for a header alignment setting; -1 leaves the paragraphs as added.
int StylPozycjiNaglowka(int pozycja)
{
    switch (pozycja) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 3;
    default: return -1;
    }
}

// A fill-in line in its style's format (FormatLiniiDoWypelnienia). A font held to its own face takes that face's
// weight, and Wine's bold Tahoma is registered a little under bold so that Qt emboldens it (ZarejestrujCzcionki):
// held so, a bold line prints in a PDF as light as the regular one. The text of a bold line is left free to take
// other fonts, which it never needs, its characters being all the face's own; only its break chances, which no
// face of the styles has, are held to the face, as they are in every fill-in line.
void WstawLinieDoWypelnienia(QTextCursor& c, int t, const QString& linia)
{
    const QTextCharFormat f = FormatLiniiDoWypelnienia(t, linia);
    if (f.fontWeight() < QFont::Bold || !(f.fontStyleStrategy() & QFont::NoFontMerging)) {
        c.insertText(linia, f);
        return;
    }
    QTextCharFormat tekst = f;
    tekst.setFontStyleStrategy(QFont::StyleStrategy(f.fontStyleStrategy() & ~QFont::NoFontMerging));
    const QChar przerwa(0x200B);
    qsizetype od = 0;
    for (qsizetype i = linia.indexOf(przerwa); i >= 0; i = linia.indexOf(przerwa, od)) {
        if (i > od)
            c.insertText(linia.mid(od, i - od), tekst);
        c.insertText(QString(przerwa), f);
        od = i + 1;
    }
    if (od < linia.size())
        c.insertText(linia.mid(od), tekst);
}

}  // namespace

namespace mir::druk {

Miejsce::Miejsce(QTextTable* t, int wiersz, int kolumna)
    : Dokument(t ? t->document() : nullptr), Tabela(t), Wiersz(wiersz), Kolumna(kolumna)
{
}

}  // namespace mir::druk

TFormCreateWydruk::TFormCreateWydruk()
{
    PrzygotujDokument(RichViewEdit1);
    PrzygotujDokument(RichViewEditHeader);
    Wyczysc(RichViewEdit1);
    Wyczysc(RichViewEditHeader);
    domyslnaStrona_.Dolny = Ust.WysokoscStopka > 0 ? Ust.WysokoscStopka : 20;
    Strona = domyslnaStrona_;
    ZarejestrujMalarzaRecepty();
    ZarejestrujMalarzySkierowan();
}

TFormCreateWydruk::~TFormCreateWydruk() = default;

void TFormCreateWydruk::UstawDolnyMargines(int milimetry)
{
    domyslnaStrona_.Dolny = milimetry;
    Strona.Dolny = milimetry;
}

void TFormCreateWydruk::UstawPrzesunieciePola(int x, int y)
{
    PrzesuniecieXPola = x;
    PrzesuniecieYPola = y;
}

void TFormCreateWydruk::UstawStylOpisu()
{
    StylOpisu = Ust.gOpisBadaniaWiekszaCzcionka ? 25 : 0;
}

void TFormCreateWydruk::Wyczysc(QTextDocument& dokument)
{
    // Without a page size Qt's layout ignores every edit: a builder's many small edits would otherwise each
    // lay out the document up to the end, a long document in time growing with its square. The layout runs
    // once, when Formatuj (or the paginator) gives the document its width.
    dokument.setPageSize(QSizeF(0, 0));
    UsunTabeleRaportu(dokument);
    dokument.clear();
    dokument.setProperty(kZlamStrony, false);
    QTextCursor c(&dokument);
    c.setBlockFormat(BlokZastepczy());
    c.setBlockCharFormat(StylTekstu(0));
}

void TFormCreateWydruk::WyczyscDokument()
{
    Wyczysc(RichViewEdit1);
    Strona = domyslnaStrona_;
    TrybRecepty = false;
    obrazyPdf_.reset();
}

// Adding text ---------------------------------------------------------------------------------------

void TFormCreateWydruk::DodajTekst(const Miejsce& gdzie, const QString& tekst, int t, int p)
{
    if (gdzie.Raport) {
        gdzie.Raport->DodajTekst(gdzie.Wiersz, gdzie.Kolumna, tekst, t, p);
        return;
    }
    if (!gdzie.Dokument)
        return;
    QTextCursor c = KursorNaKoncu(gdzie);
    if (p >= 0)
        ZacznijAkapit(gdzie, c, t, p);
    else if (tekst.isEmpty())
        return;
    else if (CzyZastepczy(c))
        ZacznijAkapit(gdzie, c, t, 0);
    if (tekst.isEmpty())
        return;
    if (StylWypelnienia(t)) {
        WstawLinieDoWypelnienia(c, t, LiniaDoWypelnienia(tekst));
    } else {
        c.insertText(tekst, StylTekstu(t));
    }
}

QStringList TFormCreateWydruk::PodzielNaLinie(const QString& tekst)
{
    QStringList linie;
    qsizetype od = 0;
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar z = tekst.at(i);
        if (z != QLatin1Char('\r') && z != QLatin1Char('\n'))
            continue;
        linie << tekst.mid(od, i - od);
        const QChar para = z == QLatin1Char('\r') ? QLatin1Char('\n') : QLatin1Char('\r');
        if (i + 1 < tekst.size() && tekst.at(i + 1) == para)
            ++i;
        od = i + 1;
    }
    // A text without a break is its own line, shared rather than copied.
    linie << (od == 0 ? tekst : tekst.mid(od));
    return linie;
}

void TFormCreateWydruk::DodajLinie(const Miejsce& gdzie, const QString& tekst, int t, int f, int o)
{
    const QStringList linie = PodzielNaLinie(tekst);
    for (int i = 0; i < linie.size(); ++i)
        DodajTekst(gdzie, linie.at(i), t, i == 0 ? f : o);
}

// Tables -------------------------------------------------------------------------------------------

QTextTable* TFormCreateWydruk::DodajTabele(const Miejsce& gdzie, int wiersze, int kolumny, double szerokosc,
                                           const WygladKomorek* wyglad)
{
    if (!gdzie.Dokument || wiersze < 1 || kolumny < 1)
        return nullptr;
    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setBorderCollapse(true);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderBrush(Qt::black);
    tf.setCellSpacing(0);
    tf.setCellPadding(1);
    tf.setMargin(0);
    tf.setWidth(szerokosc > 0 ? QTextLength(QTextLength::FixedLength, szerokosc)
                              : QTextLength(QTextLength::PercentageLength, 100));
    if (WezZlamStrony(gdzie))
        tf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);

    QTextCursor c = KursorNaKoncu(gdzie);
    const bool naZastepczym = CzyZastepczy(c);
    if (!naZastepczym)
        c.insertBlock(BlokZastepczy(), StylTekstu(0));
    QTextTable* tabela = c.insertTable(wiersze, kolumny, tf);
    QTextTableCellFormat format = FormatNowejKomorki();
    if (wyglad)
        UstawWyglad(format, wyglad->Krawedz, wyglad->Margines);
    for (int w = 0; w < wiersze; ++w)
        for (int k = 0; k < kolumny; ++k)
            PrzygotujKomorke(tabela->cellAt(w, k), format);
    // The block Qt leaves after the table is where the next paragraph goes.
    QTextCursor po(gdzie.Dokument);
    po.setPosition(tabela->lastPosition() + 1);
    po.setBlockFormat(BlokZastepczy());
    po.setBlockCharFormat(StylTekstu(0));
    return tabela;
}

TabelaRaportu* TFormCreateWydruk::DodajTabeleRaportu(const Miejsce& gdzie, int wiersze,
                                                     const std::vector<double>& szerokosci, const WygladKomorek& wyglad)
{
    if (!gdzie.Dokument || gdzie.Tabela || gdzie.Raport)
        return nullptr;
    return mir::druk::DodajTabeleRaportu(*gdzie.Dokument, wiersze, szerokosci, wyglad, WezZlamStrony(gdzie));
}

void TFormCreateWydruk::DodajWiersz(QTextTable* tabela)
{
    const int wiersz = tabela->rows();
    tabela->appendRows(1);
    const QTextTableCellFormat format = FormatNowejKomorki();
    for (int k = 0; k < tabela->columns(); ++k)
        PrzygotujKomorke(tabela->cellAt(wiersz, k), format);
}

void TFormCreateWydruk::UstawSzerokoscKolumny(QTextTable* tabela, int kolumna, double piksele)
{
    QTextTableFormat tf = tabela->format();
    QList<QTextLength> szerokosci = tf.columnWidthConstraints();
    while (szerokosci.size() < tabela->columns())
        szerokosci << QTextLength();
    if (kolumna < 0 || kolumna >= szerokosci.size())
        return;
    szerokosci[kolumna] = piksele < 0 ? QTextLength(QTextLength::PercentageLength, -piksele)
                                      : QTextLength(QTextLength::FixedLength, piksele);
    tf.setColumnWidthConstraints(szerokosci);
    tabela->setFormat(tf);
}

void TFormCreateWydruk::ScalKomorki(QTextTable* tabela, int wiersz, int kolumna, int wierszy, int kolumn)
{
    tabela->mergeCells(wiersz, kolumna, wierszy, kolumn);
}

void TFormCreateWydruk::UstawKrawedz(QTextTable* tabela, int wiersz, int kolumna, StronaKomorki strona,
                                     const KrawedzKomorki& k)
{
    ZmienKomorke(tabela, wiersz, kolumna, [&](QTextTableCellFormat& f) { UstawStrone(f, strona, k); });
}

void TFormCreateWydruk::UstawKrawedzieKomorki(QTextTable* tabela, int wiersz, int kolumna, const KrawedzKomorki& krawedz,
                                              double margines)
{
    // One change of the cell's format: each change is a format look-up and a split of the document's pieces,
    // which a long table pays for every cell.
    ZmienKomorke(tabela, wiersz, kolumna, [&](QTextTableCellFormat& f) { UstawWyglad(f, krawedz, margines); });
}

void TFormCreateWydruk::UstawKrawedzieWszystkich(QTextTable* tabela, const KrawedzKomorki& krawedz)
{
    for (int w = 0; w < tabela->rows(); ++w)
        for (int k = 0; k < tabela->columns(); ++k)
            UstawKrawedzieKomorki(tabela, w, k, krawedz);
}

void TFormCreateWydruk::UstawWyrownaniePionowe(QTextTable* tabela, int wiersz, int kolumna, Qt::Alignment wyrownanie)
{
    ZmienKomorke(tabela, wiersz, kolumna, [&](QTextTableCellFormat& f) {
        if (wyrownanie & Qt::AlignVCenter)
            f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        else if (wyrownanie & Qt::AlignBottom)
            f.setVerticalAlignment(QTextCharFormat::AlignBottom);
        else
            f.setVerticalAlignment(QTextCharFormat::AlignTop);
    });
}

void TFormCreateWydruk::UstawMarginesKomorki(QTextTable* tabela, int wiersz, int kolumna, double piksele)
{
    ZmienKomorke(tabela, wiersz, kolumna, [&](QTextTableCellFormat& f) { f.setPadding(piksele); });
}

void TFormCreateWydruk::UstawWyrownanieTabeli(QTextTable* tabela, int p)
{
    QTextTableFormat tf = tabela->format();
    tf.setAlignment(StylAkapitu(p).alignment());
    tabela->setFormat(tf);
}

void TFormCreateWydruk::UstawTrzymajRazem(QTextTable* tabela, bool razem)
{
    QTextTableFormat tf = tabela->format();
    tf.setProperty(TrzymajTabeleRazem, razem);
    tabela->setFormat(tf);
}

void TFormCreateWydruk::UstawStylAkapitowKomorki(QTextTable* tabela, int wiersz, int kolumna, int p)
{
    UstawStyleKomorki(tabela, wiersz, kolumna, p);
}

void TFormCreateWydruk::RysujKropkowanaKrawedz(QTextTable* tabela)
{
    QTextTableFormat tf = tabela->format();
    tf.setProperty(KropkowanaKrawedzWierszy, true);
    tabela->setFormat(tf);
}

void TFormCreateWydruk::UstawWysokoscKomorki(QTextTable* tabela, int wiersz, int kolumna, double piksele)
{
    ZmienKomorke(tabela, wiersz, kolumna, [&](QTextTableCellFormat& f) { f.setProperty(WysokoscKomorki, piksele); });
    QTextTableFormat tf = tabela->format();
    if (!tf.boolProperty(WysokosciKomorekTabeli)) {
        tf.setProperty(WysokosciKomorekTabeli, true);
        tabela->setFormat(tf);
    }
}

namespace {

// Every table of the frame, nested ones after the table holding them, in the order of the document.
void ZbierzTabele(QTextFrame* ramka, std::vector<QTextTable*>& tabele)
{
    for (QTextFrame* f : ramka->childFrames()) {
        if (auto* t = qobject_cast<QTextTable*>(f))
            tabele.push_back(t);
        ZbierzTabele(f, tabele);
    }
}

}  // namespace

void TFormCreateWydruk::Formatuj(QTextDocument& dokument, double szerokoscTekstu)
{
    struct Dopelnienie {
        QTextTableCell komorka;
        double wysokosc;
    };
    std::vector<Dopelnienie> dopelnienia;
    // Only the tables marked for it are walked cell by cell: a long report's tables have thousands of cells
    // and none of these marks.
    std::vector<QTextTable*> tabele;
    ZbierzTabele(dokument.rootFrame(), tabele);
    for (QTextTable* tabela : tabele) {
        const QTextTableFormat tf = tabela->format();
        const bool kropki = tf.boolProperty(KropkowanaKrawedzWierszy);
        if (!kropki && !tf.boolProperty(WysokosciKomorekTabeli))
            continue;
        for (int w = 0; w < tabela->rows(); ++w)
            for (int k = 0; k < tabela->columns(); ++k) {
                QTextTableCell komorka = tabela->cellAt(w, k);
                if (komorka.row() != w || komorka.column() != k)
                    continue;
                QTextTableCellFormat f = komorka.format().toTableCellFormat();
                if (f.hasProperty(WysokoscKomorki))
                    dopelnienia.push_back({komorka, f.doubleProperty(WysokoscKomorki)});
                if (w < 1 || !kropki)
                    continue;
                if (f.topBorder() > 0 && f.topBorderStyle() != QTextFrameFormat::BorderStyle_Dotted) {
                    f.setTopBorderStyle(QTextFrameFormat::BorderStyle_Dotted);
                    f.setTopBorderBrush(Qt::black);
                    komorka.setFormat(f);
                }
            }
    }
    // Cells take their padding in the order of the document, nested tables' cells where they stand.
    std::stable_sort(dopelnienia.begin(), dopelnienia.end(), [](const Dopelnienie& a, const Dopelnienie& b) {
        return a.komorka.firstPosition() < b.komorka.firstPosition();
    });
    if (szerokoscTekstu > 0) {
        dokument.setTextWidth(szerokoscTekstu);
        OznaczUkladGotowy(dokument);
    }
    // Qt lays a long document out a part at a time, as it is asked for; a change made while the rest is still
    // to come (a cell's padding below) ends the layout there, and everything after it would print nowhere.
    dokument.documentLayout()->documentSize();
    // The content's height is measured in the fixed layout; a shorter cell gets the difference as padding
    // below its content.
    QAbstractTextDocumentLayout* uklad = dokument.documentLayout();
    for (const Dopelnienie& d : dopelnienia) {
        const QTextBlock pierwszy = d.komorka.firstCursorPosition().block();
        const QTextBlock ostatni = d.komorka.lastCursorPosition().block();
        const QTextTableCellFormat f = d.komorka.format().toTableCellFormat();
        const double tresc = uklad->blockBoundingRect(ostatni).bottom() - uklad->blockBoundingRect(pierwszy).top();
        const double brak = d.wysokosc - tresc - f.topPadding() - f.bottomPadding();
        if (brak > 0) {
            QTextTableCellFormat z = f;
            // A cell whose content sits at its bottom takes the difference above it, or the padding would
            // lift the content off the bottom line.
            if (f.verticalAlignment() == QTextCharFormat::AlignBottom)
                z.setTopPadding(f.topPadding() + brak);
            else
                z.setBottomPadding(f.bottomPadding() + brak);
            QTextTableCell(d.komorka).setFormat(z);
            dokument.markContentsDirty(d.komorka.firstPosition(), d.komorka.lastPosition() - d.komorka.firstPosition() + 1);
        }
    }
}

double TFormCreateWydruk::SzerokoscTekstu() const
{
    // On A4 the very width the paginator computes, so that it finds the body laid out already.
    if (Strona.ArkuszMm.isEmpty())
        return SzerokoscTresci(RozmiarStronyPx(Strona), MarginesyPx(Strona));
    const double szerokoscStrony = Strona.Pozioma ? 297 : 210;
    return PikseleZMilimetrow(szerokoscStrony - Strona.Lewy - Strona.Prawy);
}

// Pictures and breaks -----------------------------------------------------------------------------

void TFormCreateWydruk::DodajObraz(const Miejsce& gdzie, const QImage& obraz, double szerokosc, double wysokosc)
{
    if (!gdzie.Dokument || obraz.isNull())
        return;
    static int licznik = 0;
    const QUrl nazwa(QStringLiteral("mirobraz://%1").arg(++licznik));
    gdzie.Dokument->addResource(QTextDocument::ImageResource, nazwa, obraz);
    QTextCursor c = KursorNaKoncu(gdzie);
    if (CzyZastepczy(c))
        ZacznijAkapit(gdzie, c, 0, 0);
    QTextImageFormat f;
    f.setName(nazwa.toString());
    f.setWidth(szerokosc > 0 ? szerokosc : obraz.width());
    f.setHeight(wysokosc > 0 ? wysokosc : obraz.height());
    f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    c.insertImage(f);
}

void TFormCreateWydruk::ZlamStronePrzedNastepnym(QTextDocument& dokument)
{
    dokument.setProperty(kZlamStrony, true);
}

QString TFormCreateWydruk::MiejsceIData() const
{
    return ListaWszystkichStanowisk.Miejscowosc(IdStanowiska) + QStringLiteral(", ")
           + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" r.");
}

QString TFormCreateWydruk::DopelnijSpacjami(const QString& tekst, int szerokosc)
{
    if (tekst.size() >= szerokosc)
        return tekst;
    return tekst + QString(2 * (szerokosc - tekst.size()), QLatin1Char(' '));
}

// Header and logo ---------------------------------------------------------------------------------

void TFormCreateWydruk::DodajNaglowek(bool bezNaglowka, const QString& pacjent, const QString& pesel,
                                      bool wDokumencieNaglowka)
{
    Wyczysc(RichViewEditHeader);
    UstawStylOpisu();
    QTextDocument* cel = wDokumencieNaglowka ? &RichViewEditHeader : &RichViewEdit1;
    if (bezNaglowka)
        return;

    QString logo = ListaWszystkichStanowisk.LogoNaglowka(IdStanowiska);
    if (logo.isEmpty())
        logo = Ust.NaglowekLogo;
    const QString tekstStanowiska = ListaWszystkichStanowisk.NaglowekStopka(IdStanowiska, true);

    // Only 0 and 1 are layouts; any other value would leave the header table without logo and text.
    int uklad = Ust.gAdvComboBoxUkladNaglowka == 1 ? 1 : 0;
    if (logo.isEmpty())
        uklad = 0;
    const QString plikLogo = logo.isEmpty() ? QString() : mir::DolaczDoFolderu(mir::Foldery().FolderDanych, logo);
    const int skalowanie = Ust.gAdvEditSkalowanieLogo;

    if (uklad == 0 && !logo.isEmpty()) {
        QTextTable* tabelaLogo = DodajTabele(cel, 1, 1);
        DodajLogo(plikLogo, skalowanie > 0 ? skalowanie : 600, tabelaLogo);
        UstawStyleKomorki(tabelaLogo, 0, 0, 1);
    }

    ListaNaglowek = PodzielNaLinie(ZrodloNaglowka ? ZrodloNaglowka() : QString());
    if (ListaNaglowek.size() == 1 && ListaNaglowek.first().isEmpty())
        ListaNaglowek.clear();
    bool drugaKolumna = !tekstStanowiska.isEmpty();
    if (ListaNaglowek.join(QStringLiteral("\r\n")).trimmed().isEmpty()) {
        ListaNaglowek = PodzielNaLinie(tekstStanowiska);
        drugaKolumna = false;
    }
    if (drugaKolumna && uklad == 1) {
        ListaNaglowek = PodzielNaLinie(tekstStanowiska);
        drugaKolumna = false;
    }

    QTextTable* tabela = DodajTabele(cel, 1, (drugaKolumna || uklad == 1) ? 2 : 1);
    const int stylPozycji = StylPozycjiNaglowka(Ust.PozycjaNaglowek);
    const QString linie = ListaNaglowek.join(QStringLiteral("\r\n"));
    if (uklad == 0) {
        DodajLinie(Miejsce(tabela, 0, 0), linie, 4, -1, 1);
        if (drugaKolumna) {
            DodajLinie(Miejsce(tabela, 0, 1), tekstStanowiska, 3, -1, 1);
            UstawStyleKomorki(tabela, 0, 1, 2);
            UstawSzerokoscKolumny(tabela, 0, 400);
        }
        if (stylPozycji >= 0)
            UstawStyleKomorki(tabela, 0, 0, stylPozycji);
    } else {
        DodajLogo(plikLogo, skalowanie > 0 ? skalowanie : 99999999, tabela);
        DodajLinie(Miejsce(tabela, 0, 1), linie.trimmed(), 4, -1, 1);
        UstawSzerokoscKolumny(tabela, 0, skalowanie > 0 ? skalowanie + 20 : 100);
        if (stylPozycji >= 0)
            UstawStyleKomorki(tabela, 0, 1, stylPozycji);
    }
    if (Ust.LiniaPodNaglowkiem)
        for (int k = 0; k < tabela->columns(); ++k)
            UstawKrawedz(tabela, 0, k, StronaKomorki::Dol, KrawedzKomorki{1, Qt::black, QTextFrameFormat::BorderStyle_Solid});

    if (!pacjent.isEmpty() && Ust.PokazDaneWNaglowku)
        DodajTekst(cel, QStringLiteral("Pacjent: ") + pacjent + QStringLiteral("     PESEL: ") + pesel, 0, 3);
}

int TFormCreateWydruk::DodajLogo(const QString& plik, int najwiekszaSzerokosc, QTextTable* tabela)
{
    if (plik.isEmpty() || !QFileInfo(plik).isFile())
        return 0;
    QRect prostokat;
    const QString kopia = PrzygotujLogo(plik, 9999999, &prostokat);
    if (kopia.isEmpty())
        return 0;
    QImage obraz;
    if (!obraz.load(kopia, "JPEG") || prostokat.width() <= 0)
        return -1;
    qint64 szerokosc = prostokat.width(), wysokosc = prostokat.height();
    if (najwiekszaSzerokosc > 0 && szerokosc > najwiekszaSzerokosc) {
        // height / (width / largest) in whole numbers, so that no rounding of the quotient adds or loses a pixel
        wysokosc = wysokosc * najwiekszaSzerokosc / szerokosc;
        szerokosc = najwiekszaSzerokosc;
    }
    DodajObraz(tabela ? Miejsce(tabela, 0, 0) : Miejsce(&RichViewEdit1), obraz, szerokosc, wysokosc);
    return 1;
}

QString TFormCreateWydruk::PrzygotujLogo(const QString& plik, int najwiekszaSzerokosc, QRect* prostokat)
{
    return KonwertujObrazNaJpeg(plik, najwiekszaSzerokosc, prostokat);
}

QString KonwertujObrazNaJpeg(const QString& plik, int najwiekszaSzerokosc, QRect* prostokat)
{
    const QString folder = mir::Foldery().FolderKonfiguracji;
    if (folder.isEmpty())
        return QString();
    QImageReader czytnik(plik);
    const QImage obraz = czytnik.read();
    if (obraz.isNull() || obraz.width() <= 0 || obraz.height() <= 0)
        return QString();
    int szerokosc = obraz.width();
    int wysokosc = obraz.height();
    if (najwiekszaSzerokosc < obraz.width()) {
        if (najwiekszaSzerokosc <= 0)
            return QString();
        szerokosc = najwiekszaSzerokosc;
        wysokosc = static_cast<int>(qint64(obraz.height()) * najwiekszaSzerokosc / obraz.width());
        if (wysokosc <= 0)
            return QString();
    }
    QImage bitmapa(szerokosc, wysokosc, QImage::Format_RGB32);
    bitmapa.fill(Qt::white);
    {
        QPainter p(&bitmapa);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, szerokosc, wysokosc), obraz, obraz.rect());
    }
    QByteArray jpeg;
    QBuffer bufor(&jpeg);
    bufor.open(QIODevice::WriteOnly);
    if (!bitmapa.save(&bufor, "JPEG", 90))
        return QString();
    const QString sciezka = mir::DolaczDoFolderu(folder, QStringLiteral("tempfile.jpg"));
    if (!mir::ZapiszPlikCaly(sciezka, jpeg))
        return QString();
    if (prostokat)
        *prostokat = QRect(0, 0, obraz.width(), obraz.height());
    return sciezka;
}

// Pages --------------------------------------------------------------------------------------------

int TFormCreateWydruk::Paginuj()
{
    LiczbaStron = 0;
    UkladWydruku = PaginujDokument(DokumentFormy(*this));
    LiczbaStron = UkladWydruku.LiczbaStron;
    return LiczbaStron;
}

void TFormCreateWydruk::RVPrint1PagePrepaint(QPainter& p, int strona, bool podglad)
{
    MalujTloIStopke(p, DokumentFormy(*this), UkladWydruku, strona, podglad ? CelStrony::Podglad : CelStrony::Drukarka);
}

namespace {

// The pages of a PDF file as JPEG pictures of 144 dpi, `prefiks` + "_" + n + ".jpeg"; false when the file
// cannot be read.
bool StronyPdfJakoJpeg(const QString& plikPdf, const QString& prefiks, QStringList& obrazy)
{
    QPdfDocument pdf;
    if (pdf.load(plikPdf) != QPdfDocument::Error::None || pdf.pageCount() < 1)
        return false;
    for (int i = 0; i < pdf.pageCount(); ++i) {
        const QSize rozmiar = (pdf.pagePointSize(i) * 2).toSize();
        QImage strona(rozmiar, QImage::Format_RGB32);
        strona.fill(Qt::white);
        {
            QPainter p(&strona);
            p.drawImage(0, 0, pdf.render(i, rozmiar));
        }
        const QString nazwa = prefiks + QLatin1Char('_') + QString::number(i + 1) + QStringLiteral(".jpeg");
        if (!strona.save(nazwa, "JPEG", 90))
            return false;
        obrazy << nazwa;
    }
    return true;
}

}  // namespace

bool TFormCreateWydruk::PrzygotujWydrukPDF(const QString& tytul, const QString& plikPdf)
{
    TrybRecepty = false;
    WyczyscDokument();
    TrybPlikuPDF = true;
    TytulDokumentu = tytul;
    DodajNaglowek(true, QString(), QString(), true);
    PlikPDFZewnetrzny = plikPdf;
    ListaObrazowStron.clear();

    const QString gdzie = FolderProgramu().isEmpty() ? QDir::tempPath() : FolderProgramu();
    obrazyPdf_ = std::make_unique<QTemporaryDir>(mir::DolaczDoFolderu(gdzie, QStringLiteral("strony_pdf_XXXXXX")));
    QStringList obrazy;
    const bool ok = obrazyPdf_->isValid()
                    && StronyPdfJakoJpeg(plikPdf,
                                         mir::DolaczDoFolderu(obrazyPdf_->path(), QFileInfo(plikPdf).completeBaseName()),
                                         obrazy);
    if (!ok) {
        obrazyPdf_.reset();
        Formatuj(RichViewEdit1, SzerokoscTekstu());
        return false;
    }
    ListaObrazowStron = obrazy;
    for (int i = 0; i < ListaObrazowStron.size(); ++i) {
        ZlamStronePrzedNastepnym(RichViewEdit1);
        DodajTekst(&RichViewEdit1, QString(), 12, 1);
    }
    Formatuj(RichViewEdit1, SzerokoscTekstu());
    return true;
}

void TFormCreateWydruk::PrzygotujZestawienieRecept(const QDate&, const QDate&, int, int, bool, const QString&, int)
{
    BezDokumentu();
}

void TFormCreateWydruk::BezDokumentu()
{
    WyczyscDokument();
    Wyczysc(RichViewEditHeader);
    TrybZaswiadczeniaN9N14 = WzorN9 = TrybZleceniaWyrobow = TrybZaswiadczeniaNiepelnosprawnosc = TrybPlikuPDF = false;
    ListaObrazowStron.clear();
    PlikPDFZewnetrzny.clear();
    UkladWydruku = UkladStron();
    LiczbaStron = 0;
}

TFormCreateWydruk& FormCreateWydruk()
{
    static TFormCreateWydruk forma;
    return forma;
}
