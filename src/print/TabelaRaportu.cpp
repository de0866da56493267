#include "print/TabelaRaportu.h"

#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtGui/QTextObjectInterface>

#include <algorithm>
#include <climits>
#include <cmath>

namespace mir::druk {

namespace {

// The object type of the character standing for a block of a report table's rows.
constexpr int kTypWierszaRaportu = QTextFormat::UserObject + 7;

enum : int {
    kTabela = QTextFormat::UserProperty + 40,  ///< on a block of rows' character: the table's number in its document
    kBlokWiersza = QTextFormat::UserProperty + 42,  ///< on a block of rows, and on the empty block after the table
};

// The ruling is one pixel wide and, as Qt draws collapsed cell borders, centred one pixel into the table
// from its top and left edges; a cell's text starts half a line and the padding further in.
constexpr double kLinia = 1.0;

}  // namespace

// Holds a document's report tables and draws their rows; a child of the document, so it goes with it.
class MagazynTabelRaportu : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit MagazynTabelRaportu(QObject* rodzic) : QObject(rodzic) {}

    static MagazynTabelRaportu* Dokumentu(const QTextDocument& d)
    {
        return d.findChild<MagazynTabelRaportu*>(QString(), Qt::FindDirectChildrenOnly);
    }

    std::vector<std::unique_ptr<TabelaRaportu>> tabele;
    /// The document whose tables a copy's rows name, and where each table starts in the copy.
    QPointer<MagazynTabelRaportu> zrodlo;
    std::vector<int> poczatkiWKopii;
    std::shared_ptr<TabelaRaportu::Miary> miary = std::make_shared<TabelaRaportu::Miary>();

    /// The block of rows a table's character at `pozycja` stands for: blocks follow each other, a
    /// character and a block's end each. -1 for none.
    int Blok(const TabelaRaportu* t, int id, int pozycja) const
    {
        const int poczatek = zrodlo ? (id < int(poczatkiWKopii.size()) ? poczatkiWKopii[size_t(id)] : -1) : t->Pierwszy();
        const int od = pozycja - poczatek;
        if (poczatek < 0 || od < 0 || od % 2 != 0 || od / 2 >= t->Bloki())
            return -1;
        return od / 2;
    }

    /// The number of the table whose block of rows `b` is; -1 for another block.
    static int TabelaBlokuNr(const QTextBlock& b)
    {
        if (!b.isValid() || b.length() != 2 || !b.blockFormat().boolProperty(kBlokWiersza))
            return -1;
        const QTextCharFormat f = b.begin().fragment().charFormat();
        return f.objectType() == kTypWierszaRaportu ? f.intProperty(kTabela) : -1;
    }

    /// Where each table's first block of rows stands now, read from the document once for them all: an edit
    /// before the tables moves each of them.
    void OdszukajTabele(const QTextDocument& d)
    {
        for (const auto& t : tabele)
            t->pierwszy_ = -1;
        int poprzedni = -1;
        for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
            const int id = TabelaBlokuNr(b);
            if (id >= 0 && id != poprzedni && id < int(tabele.size()) && tabele[size_t(id)]->pierwszy_ < 0)
                tabele[size_t(id)]->pierwszy_ = b.position();
            poprzedni = id;
        }
    }

    const TabelaRaportu* Tabela(const QTextFormat& f) const
    {
        const MagazynTabelRaportu* m = zrodlo ? zrodlo.data() : this;
        const int id = f.intProperty(kTabela);
        return id >= 0 && id < int(m->tabele.size()) ? m->tabele[size_t(id)].get() : nullptr;
    }

    QSizeF intrinsicSize(QTextDocument*, int pozycja, const QTextFormat& f) override
    {
        const TabelaRaportu* t = Tabela(f);
        const int b = t ? Blok(t, f.intProperty(kTabela), pozycja) : -1;
        if (b < 0)
            return {};
        return {t->Szerokosc(), t->WysokoscWUkladzieQt() ? t->WysokoscBloku(b) : 0};
    }

    void drawObject(QPainter* p, const QRectF& r, QTextDocument*, int pozycja, const QTextFormat& f) override
    {
        const TabelaRaportu* t = Tabela(f);
        const int b = t ? Blok(t, f.intProperty(kTabela), pozycja) : -1;
        if (b >= 0)
            t->RysujBlok(*p, b, r.topLeft());
    }
};

namespace {

MagazynTabelRaportu* Magazyn(QTextDocument& d)
{
    MagazynTabelRaportu* m = MagazynTabelRaportu::Dokumentu(d);
    if (!m)
        m = new MagazynTabelRaportu(&d);
    // A document's layout is made anew when it is replaced; the handler goes with the layout.
    d.documentLayout()->registerHandler(kTypWierszaRaportu, m);
    return m;
}

QTextBlockFormat FormatBlokuWiersza()
{
    QTextBlockFormat f = StylAkapitu(0);
    f.setProperty(kBlokWiersza, true);
    return f;
}

// Qt lays the empty block it keeps after a table out with no height; this one stands in for it.
QTextBlockFormat FormatBlokuZaTabela()
{
    QTextBlockFormat f = StylAkapitu(0);
    f.setProperty(Zastepczy, true);
    f.setProperty(kBlokWiersza, true);
    f.setLineHeight(0, QTextBlockFormat::FixedHeight);
    return f;
}

QFont CzcionkaStylu(const QTextDocument* d, int t)
{
    QFont f = StylTekstu(t).font();
    return d ? f.resolve(d->defaultFont()) : f;
}

// How far the next line of a paragraph starts below this one, as Qt's document layout spaces them: the
// leading counts, and Tahoma's is negative.
double OdstepLinii(const QTextLine& l)
{
    return std::ceil(l.ascent() + l.descent() + l.leading());
}

// A paragraph laid out at `szerokosc` as the document's layout would: its styles, design metrics, wrapping at
// word boundaries.
void UlozAkapit(QTextLayout& l, const TabelaRaportu::Akapit& a, const QTextDocument* d, double szerokosc)
{
    QTextOption o(StylAkapitu(a.p).alignment());
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    o.setUseDesignMetrics(d ? d->useDesignMetrics() : true);
    l.setTextOption(o);
    QList<QTextLayout::FormatRange> zakresy;
    int od = 0;
    for (const auto& [dlugosc, t] : a.style) {
        zakresy.append({od, dlugosc, StylTekstu(t)});
        od += dlugosc;
    }
    l.setFormats(zakresy);
    l.beginLayout();
    double y = 0;
    while (true) {
        QTextLine linia = l.createLine();
        if (!linia.isValid())
            break;
        linia.setLineWidth(szerokosc);
        linia.setPosition(QPointF(0, y));
        y += OdstepLinii(linia);
    }
    l.endLayout();
}

// The paragraph's height: the last line reaches down by its own height, without the leading.
double WysokoscAkapitu(const QTextLayout& l)
{
    const int n = l.lineCount();
    return n == 0 ? 0 : l.lineAt(n - 1).y() + l.lineAt(n - 1).height();
}

}  // namespace

TabelaRaportu::TabelaRaportu(QTextDocument* d, int id, std::vector<double> szerokosci, const WygladKomorek& wyglad,
                             int wierszy, std::shared_ptr<Miary> miary)
    : dokument_(d), id_(id), szerokosci_(std::move(szerokosci)), najwezsze_(szerokosci_.size(), 0.0),
      ostatniePrzejscia_(szerokosci_.size()),
      miary_(std::move(miary))
{
    Wyglad w;
    w.krawedz = wyglad.Krawedz.Styl == QTextFrameFormat::BorderStyle_None ? 0 : wyglad.Krawedz.Szerokosc;
    w.kolor = wyglad.Krawedz.Kolor;
    if (wyglad.Margines >= 0)
        w.margines = wyglad.Margines;
    wyglady_.push_back(w);
    uklady_.push_back(Uklad{{0, 0, 0}, 0});
    postaci_.push_back(Postac());
    numeryPostaci_.insert(Postac().Klucz(), 0);
    ostatniePostaci_.resize(szerokosci_.size());
    DodajPuste(std::max(wierszy, 1));
    if (miary_->style.empty()) {
        miary_->style.resize(LiczbaStyliTekstu);
        for (MiaraStylu& m : miary_->style)
            m.znaki.fill(-1);
    }
}

int TabelaRaportu::Pierwszy() const
{
    // The place it had still holds the table's first block when nothing before the table changed.
    if (pierwszy_ >= 0) {
        const QTextBlock b = dokument_->findBlock(pierwszy_);
        if (b.position() == pierwszy_ && MagazynTabelRaportu::TabelaBlokuNr(b) == id_
            && MagazynTabelRaportu::TabelaBlokuNr(b.previous()) != id_)
            return pierwszy_;
    }
    if (MagazynTabelRaportu* m = MagazynTabelRaportu::Dokumentu(*dokument_))
        m->OdszukajTabele(*dokument_);
    return pierwszy_;
}

struct TabelaRaportu::UlozonyWiersz {
    int wiersz = -1;
    double tresc = -1;  ///< WysokoscTresci; -1 not known yet
    std::vector<std::unique_ptr<QTextLayout>> akapity;  ///< in UlozAkapityWiersza's order
};

namespace {
// A row of fewer characters costs less to lay out again than to keep.
constexpr qsizetype kZnakowDlugiegoWiersza = 2000;
}  // namespace

void TabelaRaportu::Zmieniony(int wiersz)
{
    if (ulozony_ && ulozony_->wiersz >= wiersz)
        ulozony_.reset();
    wysokosci_[size_t(wiersz)] = -1;
    zmienionyOd_ = std::min(zmienionyOd_, wiersz);
    // Before the first layout there is nothing to redo; after it the row's line is measured again.
    PoprawUklad(2 * (wiersz / kWierszyWBloku), 1);
}

QStringView TabelaRaportu::Teksty::TekstMiejsca(quint64 miejsce) const
{
    const qsizetype dlugosc = qsizetype(miejsce & quint64(kNajdluzszy));
    const qsizetype poczatek = qsizetype((miejsce >> kBitowDlugosci) & quint64(kBlok - 1));
    const size_t blok = size_t(miejsce >> (kBitowDlugosci + kBitowPoczatku)) - 1;
    return QStringView(bloki[blok].get() + poczatek, dlugosc);
}

QStringView TabelaRaportu::Teksty::Tekst(quint32 nr) const
{
    return nr == 0 ? QStringView() : TekstMiejsca(miejsca[nr]);
}

namespace {

// A text's hash in 64 bits whatever size_t holds: its low bits pick the slot, its high ones are kept in it.
quint64 HashTekstu(QStringView t)
{
    return quint64(qHash(t, 0x9E3779B9u)) * 0x9E3779B97F4A7C15ull;
}

}  // namespace

void TabelaRaportu::Teksty::Powieksz()
{
    std::vector<quint64> nowy(std::max<size_t>(1024, 2 * indeks.size()), 0);
    const size_t maska = nowy.size() - 1;
    for (const quint64 wpis : indeks) {
        if (wpis == 0)
            continue;
        size_t i = size_t(HashTekstu(Tekst(quint32(wpis))) >> 20) & maska;
        while (nowy[i] != 0)
            i = (i + 1) & maska;
        nowy[i] = wpis;
    }
    indeks = std::move(nowy);
}

quint32 TabelaRaportu::Teksty::Zapisz(std::initializer_list<QStringView> czesci)
{
    qsizetype dlugosc = 0;
    for (QStringView c : czesci)
        dlugosc += c.size();
    if (dlugosc == 0)
        return 0;
    // Sixteen million characters in one cell of a list: a text longer than a place can say is cut there.
    dlugosc = std::min(dlugosc, kNajdluzszy);
    // The last block as it was, should the text need one of its own and turn out to be stored already.
    const qsizetype zapisanePrzed = zapisaneWOstatnim, pojemnoscPrzed = pojemnoscOstatniego;
    const bool nowyBlok = zapisaneWOstatnim + dlugosc > pojemnoscOstatniego;
    if (nowyBlok) {
        // Blocks grow from a few pages, so that a short table holds little; a text longer than the largest
        // block has one of its own.
        pojemnoscOstatniego = std::max(std::min(kBlok, std::max(qsizetype(2048), 2 * pojemnoscOstatniego)), dlugosc);
        bloki.emplace_back(new char16_t[size_t(pojemnoscOstatniego)]);
        zapisaneWOstatnim = 0;
    }
    char16_t* cel = bloki.back().get() + zapisaneWOstatnim;
    qsizetype zostalo = dlugosc;
    for (QStringView c : czesci) {
        const qsizetype ile = std::min(c.size(), zostalo);
        std::copy_n(c.utf16(), ile, cel);
        cel += ile;
        zostalo -= ile;
    }
    // Written after what the store holds, and left there only when it is new.
    const quint64 miejsce = (quint64(bloki.size()) << (kBitowDlugosci + kBitowPoczatku)) |
                            (quint64(zapisaneWOstatnim) << kBitowDlugosci) | quint64(dlugosc);
    const QStringView tekst = TekstMiejsca(miejsce);
    // At most three quarters of the slots taken, for a search to end soon.
    if (4 * miejsca.size() >= 3 * indeks.size())
        Powieksz();
    const quint64 hash = HashTekstu(tekst);
    const quint64 znak = hash & ~quint64(0xFFFFFFFF);
    const size_t maska = indeks.size() - 1;
    size_t i = size_t(hash >> 20) & maska;
    for (; indeks[i] != 0; i = (i + 1) & maska)
        if ((indeks[i] & ~quint64(0xFFFFFFFF)) == znak && Tekst(quint32(indeks[i])) == tekst) {
            // A block made for this text alone is dropped: left as the last, a block longer than the largest
            // would take later texts at starts its bits cannot hold.
            if (nowyBlok) {
                bloki.pop_back();
                zapisaneWOstatnim = zapisanePrzed;
                pojemnoscOstatniego = pojemnoscPrzed;
            }
            return quint32(indeks[i]);
        }
    // A list whose store held four thousand million texts would take hundreds of gigabytes first.
    const quint32 nr = quint32(miejsca.size());
    miejsca.push_back(miejsce);
    indeks[i] = znak | nr;
    zapisaneWOstatnim += dlugosc;
    // A block longer than the largest holds its one text at its start: nothing is written after it, where a
    // start would not fit its bits.
    if (pojemnoscOstatniego > kBlok)
        zapisaneWOstatnim = pojemnoscOstatniego;
    return nr;
}

QStringView TabelaRaportu::Tekst(const Zapis& z) const
{
    return miary_->teksty.Tekst(z.tekst);
}

template <typename F>
void TabelaRaportu::Akapity(const Zapis& z, F&& f) const
{
    const Uklad& u = uklady_[P(z).uklad];
    const std::vector<qint32>& kod = u.kod;
    const QStringView tekst = Tekst(z);
    qsizetype od = 0;
    int nr = 0;
    for (size_t i = 0; i + 2 < kod.size(); ++nr) {
        AkapitZapisu a;
        a.p = kod[i];
        a.t = kod[i + 1];
        a.n = kod[i + 2];
        a.biegi = kod.data() + i + 3;
        i += 3 + size_t(a.n > 0 ? 2 * a.n - 1 : 0);
        if (nr < u.pustych) {
            f(a);
            continue;
        }
        qsizetype koniec = tekst.indexOf(QChar::ParagraphSeparator, od);
        if (koniec < 0)
            koniec = tekst.size();
        a.tekst = tekst.mid(od, koniec - od);
        od = koniec + 1;
        f(a);
    }
}

TabelaRaportu::Akapit TabelaRaportu::Odczytaj(const AkapitZapisu& a)
{
    Akapit wynik{a.p, a.t, a.tekst.toString(), {}};
    int reszta = int(a.tekst.size());
    for (int j = 0; j < a.n; ++j) {
        const int dlugosc = j + 1 < a.n ? a.biegi[2 * j + 1] : reszta;
        wynik.style.append({dlugosc, a.biegi[2 * j]});
        reszta -= dlugosc;
    }
    return wynik;
}

TabelaRaportu::Komorka TabelaRaportu::KomorkaW(int wiersz, int kolumna) const
{
    Komorka c;
    if (wiersz < 0 || wiersz >= rows() || kolumna < 0 || kolumna >= columns())
        return c;
    const Zapis& z = K(wiersz, kolumna);
    Akapity(z, [&c](const AkapitZapisu& a) { c.akapity.append(Odczytaj(a)); });
    c.krawedz = W(z).krawedz;
    c.kolor = W(z).kolor;
    c.margines = W(z).margines;
    c.kolumn = P(z).kolumn;
    return c;
}

quint32 TabelaRaportu::Przejscie(const Zapis& z, int kolumna, const QString& tekst, int t, int p)
{
    const quint32 uklad = P(z).uklad;
    const Uklad& u = uklady_[uklad];
    // What is added: a new paragraph (-1 empty, -2 with text), the first run of the last paragraph (-3), or a
    // run after one of another style, which then gets its length.
    qint64 rodzaj;
    if (p >= 0) {
        rodzaj = tekst.isEmpty() ? -1 : -2;
    } else {
        const int n = u.kod[size_t(u.ostatni) + 2];
        if (n == 0) {
            rodzaj = -3;
        } else if (u.kod.back() == t) {
            return uklad;  // the last run goes on
        } else {
            const QStringView dotad = Tekst(z);
            qsizetype dlugosc = dotad.size() - (dotad.lastIndexOf(QChar::ParagraphSeparator) + 1);
            for (int j = 0; j + 1 < n; ++j)
                dlugosc -= u.kod[size_t(u.ostatni) + 3 + size_t(2 * j) + 1];
            rodzaj = dlugosc;
        }
    }
    const std::pair<quint64, qint64> klucz{(quint64(uklad) << 32) | (quint64(quint16(p >= 0 ? p + 1 : 0)) << 16)
                                               | quint64(quint16(t)),
                                           rodzaj};
    OstatniePrzejscie& ostatnie = ostatniePrzejscia_[size_t(kolumna)];
    if (ostatnie.klucz == klucz)
        return ostatnie.nr;
    ostatnie.klucz = klucz;
    const auto it = przejscia_.constFind(klucz);
    if (it != przejscia_.constEnd())
        return ostatnie.nr = it.value();
    Uklad nowy = u;
    if (p >= 0) {
        nowy.ostatni = int(nowy.kod.size());
        nowy.kod.insert(nowy.kod.end(), {p, t, 0});
    }
    if (!tekst.isEmpty()) {
        const size_t n = size_t(nowy.ostatni) + 2;
        if (nowy.kod[n] > 0)
            nowy.kod.push_back(qint32(rodzaj));
        nowy.kod.push_back(t);
        ++nowy.kod[n];
    }
    // The empty paragraphs before the first one with text, or all but the last when none has any.
    int akapitow = 0;
    nowy.pustych = -1;
    for (size_t i = 0; i + 2 < nowy.kod.size(); ++akapitow) {
        const int n = nowy.kod[i + 2];
        if (n > 0 && nowy.pustych < 0)
            nowy.pustych = akapitow;
        i += 3 + size_t(n > 0 ? 2 * n - 1 : 0);
    }
    if (nowy.pustych < 0)
        nowy.pustych = akapitow - 1;
    uklady_.push_back(std::move(nowy));
    const quint32 nr = quint32(uklady_.size() - 1);
    przejscia_.insert(klucz, nr);
    return ostatnie.nr = nr;
}

void TabelaRaportu::Ustaw(Zapis& z, int kolumna, const Postac& p)
{
    const quint64 klucz = p.Klucz();
    OstatniaPostac& ostatnia = ostatniePostaci_[size_t(kolumna)];
    if (ostatnia.klucz != klucz) {
        const auto it = numeryPostaci_.constFind(klucz);
        if (it != numeryPostaci_.constEnd()) {
            ostatnia.nr = it.value();
        } else {
            ostatnia.nr = quint32(postaci_.size());
            postaci_.push_back(p);
            numeryPostaci_.insert(klucz, ostatnia.nr);
        }
        ostatnia.klucz = klucz;
    }
    z.postac = ostatnia.nr;
}

quint16 TabelaRaportu::WygladNr(const Wyglad& w)
{
    for (size_t i = 0; i < wyglady_.size(); ++i)
        if (wyglady_[i] == w)
            return quint16(i);
    // A table has a handful of looks; should one ever have more than a number holds, the last one stands.
    if (wyglady_.size() > 0xFFFF)
        return 0xFFFF;
    wyglady_.push_back(w);
    return quint16(wyglady_.size() - 1);
}

void TabelaRaportu::DodajTekst(int wiersz, int kolumna, const QString& tekst, int t, int p)
{
    if (wiersz < 0 || wiersz >= rows() || kolumna < 0 || kolumna >= columns())
        return;
    if (p < 0 && tekst.isEmpty())
        return;
    Zapis& z = K(wiersz, kolumna);
    Postac nowa = P(z);
    nowa.uklad = Przejscie(z, kolumna, tekst, t, p);
    Ustaw(z, kolumna, nowa);
    // The paragraphs are parted by this character, so one inside a text is stored as a line separator, which
    // a laid-out paragraph breaks at alike.
    QString zamieniony;
    QStringView dodany = tekst;
    if (tekst.contains(QChar::ParagraphSeparator)) {
        zamieniony = QString(tekst).replace(QChar::ParagraphSeparator, QChar::LineSeparator);
        dodany = zamieniony;
    }
    // A cell without text yet holds only its last paragraph: the ones before it are left out as empty.
    const QStringView dotad = Tekst(z);
    const QChar separator = QChar::ParagraphSeparator;
    const QStringView przed = p >= 0 && !dotad.isEmpty() ? QStringView(&separator, 1) : QStringView();
    if (przed.isEmpty() && dodany.isEmpty()) {
        Zmieniony(wiersz);
        return;
    }
    // A long list repeats a patient's name and address in each of their rows: the text is held once.
    if (wiersz > 0 && dotad.isEmpty()) {
        const Zapis& wyzej = K(wiersz - 1, kolumna);
        if (Tekst(wyzej) == dodany) {
            z.tekst = wyzej.tekst;
            Zmieniony(wiersz);
            return;
        }
    }
    z.tekst = miary_->teksty.Zapisz({dotad, przed, dodany});
    if (P(z).kolumn == 1)
        ZmierzSlowa(kolumna, dodany, t, W(z).margines);
    Zmieniony(wiersz);
}

void TabelaRaportu::ZmierzSlowa(int kolumna, QStringView tekst, int t, double margines)
{
    if (tekst.isEmpty() || t < 0 || t >= LiczbaStyliTekstu)
        return;
    double& najwezsza = najwezsze_[size_t(kolumna)];
    const double wnetrze = std::max(najwezsza, szerokosci_[size_t(kolumna)]) - kLinia - 2 * margines;
    // A text inside its column holds no word wider than it: adding up its letters, which kerning leaves a
    // little wider than the text laid out, settles nearly every cell of a list; the words of the rest are
    // measured as Qt's line breaking parts them. A column widened for a word keeps a pixel to spare, so
    // that the cells like it below (a list's dates) are settled by the letters.
    const double litery = SzerokoscZnakow(t, tekst);
    if (litery >= 0 && litery + 1 <= wnetrze)
        return;
    const QFontMetricsF& miara = *miary_->style[size_t(t)].miara;
    const QString calosc = tekst.toString();
    QTextBoundaryFinder granice(QTextBoundaryFinder::Line, calosc);
    double slowo = 0;
    qsizetype od = 0;
    while (od < calosc.size()) {
        qsizetype doZnaku = granice.toNextBoundary();
        if (doZnaku < 0)
            doZnaku = calosc.size();
        qsizetype koniec = doZnaku;
        while (koniec > od && calosc.at(koniec - 1).isSpace())
            --koniec;
        if (koniec > od)
            slowo = std::max(slowo, miara.horizontalAdvance(calosc.mid(od, koniec - od)));
        od = doZnaku;
    }
    const double potrzebna = std::ceil(slowo + 1 + kLinia + 2 * margines);
    if (potrzebna <= najwezsza)
        return;
    najwezsza = potrzebna;
    if (potrzebna <= szerokosci_[size_t(kolumna)])
        return;
    szerokosciAktualne_ = false;
    // Laid out already: every row is measured again at the new widths.
    PoprawUklad(0, 2 * Bloki());
}

const std::vector<double>& TabelaRaportu::Szerokosci() const
{
    const double tekst = dokument_->textWidth();
    if (szerokosciAktualne_ && tekst == szerokoscDokumentu_)
        return rzeczywiste_;
    std::vector<double> w = szerokosci_;
    double zadana = 0, brakuje = 0;
    for (size_t k = 0; k < w.size(); ++k) {
        zadana += szerokosci_[k];
        brakuje += std::max(0.0, najwezsze_[k] - szerokosci_[k]);
    }
    if (brakuje > 0) {
        // Before the first layout the text width is not known yet: the columns take what they need. Short of
        // room, the columns that lack least are widened first, so that the most columns print their words
        // whole (a list's dates and numbers, before a column of long words).
        double miejsce = std::floor(tekst > 0 ? tekst - 2 * kLinia - zadana : brakuje);
        std::vector<size_t> kolejnosc(w.size());
        for (size_t k = 0; k < w.size(); ++k)
            kolejnosc[k] = k;
        std::stable_sort(kolejnosc.begin(), kolejnosc.end(), [&](size_t a, size_t b) {
            return najwezsze_[a] - szerokosci_[a] < najwezsze_[b] - szerokosci_[b];
        });
        for (const size_t k : kolejnosc) {
            const double dodane = std::min(std::max(0.0, najwezsze_[k] - szerokosci_[k]), std::max(0.0, miejsce));
            w[k] += dodane;
            miejsce -= dodane;
        }
    }
    if (w != rzeczywiste_) {
        rzeczywiste_ = std::move(w);
        std::fill(wysokosci_.begin(), wysokosci_.end(), -1.0);
        ulozony_.reset();
    }
    szerokoscDokumentu_ = tekst;
    szerokosciAktualne_ = true;
    return rzeczywiste_;
}

void TabelaRaportu::PowtorzTekst(int wiersz, int kolumna, int zWiersza)
{
    if (wiersz < 0 || wiersz >= rows() || zWiersza < 0 || zWiersza >= rows() || kolumna < 0 || kolumna >= columns())
        return;
    const Zapis& wzor = K(zWiersza, kolumna);
    Zapis& z = K(wiersz, kolumna);
    z.tekst = wzor.tekst;
    Postac nowa = P(z);
    nowa.uklad = P(wzor).uklad;
    Ustaw(z, kolumna, nowa);
    Zmieniony(wiersz);
}

quint16 TabelaRaportu::NowyWyglad(quint16 z, const KrawedzKomorki& krawedz, double margines)
{
    OstatnieKrawedzie& o = ostatnieKrawedzie_;
    if (!(o.jest && o.z == z && o.szerokosc == krawedz.Szerokosc && o.styl == int(krawedz.Styl) && o.margines == margines
          && o.kolor == krawedz.Kolor)) {
        Wyglad w = wyglady_[z];
        w.krawedz = krawedz.Styl == QTextFrameFormat::BorderStyle_None ? 0 : krawedz.Szerokosc;
        w.kolor = krawedz.Kolor;
        if (margines >= 0)
            w.margines = margines;
        o = {true, z, w == wyglady_[z] ? z : WygladNr(w), krawedz.Szerokosc, margines, int(krawedz.Styl), krawedz.Kolor};
    }
    return o.na;
}

void TabelaRaportu::UstawKrawedzie(int wiersz, int kolumna, const KrawedzKomorki& krawedz, double margines)
{
    if (wiersz < 0 || wiersz >= rows() || kolumna < 0 || kolumna >= columns())
        return;
    Zapis& k = K(wiersz, kolumna);
    Postac nowa = P(k);
    const quint16 na = NowyWyglad(nowa.wyglad, krawedz, margines);
    if (na == nowa.wyglad)
        return;
    innychWygladow_ += (na != 0) - (nowa.wyglad != 0);
    nowa.wyglad = na;
    Ustaw(k, kolumna, nowa);
    Zmieniony(wiersz);
    // The line under a row is also the top of the next one.
    if (wiersz + 1 < rows())
        Zmieniony(wiersz + 1);
}

void TabelaRaportu::UstawKrawedzieWierszy(int od, int doWiersza, const KrawedzKomorki& krawedz, double margines)
{
    od = std::max(od, 0);
    doWiersza = std::min(doWiersza, rows());
    if (od >= doWiersza || (innychWygladow_ == 0 && NowyWyglad(0, krawedz, margines) == 0))
        return;
    for (int w = od; w < doWiersza; ++w)
        for (int k = 0; k < columns(); ++k)
            UstawKrawedzie(w, k, krawedz, margines);
}

void TabelaRaportu::Scal(int wiersz, int kolumna, int kolumn)
{
    if (wiersz < 0 || wiersz >= rows() || kolumna < 0 || kolumn < 2 || kolumna + kolumn > columns())
        return;
    Postac scalona = P(K(wiersz, kolumna));
    scalona.kolumn = qint16(kolumn);
    Ustaw(K(wiersz, kolumna), kolumna, scalona);
    for (int k = kolumna + 1; k < kolumna + kolumn; ++k) {
        Postac kryta = P(K(wiersz, k));
        kryta.kolumn = 0;
        Ustaw(K(wiersz, k), k, kryta);
    }
    Zmieniony(wiersz);
}

void TabelaRaportu::UstawWyrownanie(int p)
{
    QTextCursor c(dokument_);
    for (int b = 0; b < Bloki(); ++b) {
        c.setPosition(Pierwszy() + 2 * b);
        QTextBlockFormat f = c.blockFormat();
        f.setAlignment(StylAkapitu(p).alignment());
        c.setBlockFormat(f);
    }
}

QTextCharFormat FormatZnakuWiersza(int id)
{
    QTextCharFormat f;
    f.setObjectType(kTypWierszaRaportu);
    f.setProperty(kTabela, id);
    return f;
}

void TabelaRaportu::WstawPierwszy()
{
    QTextCursor c(dokument_);
    c.movePosition(QTextCursor::End);
    const QTextBlockFormat bf = FormatBlokuWiersza();
    // An empty block left by the document or a table is taken; Qt sets a table on such a block with no
    // height of its own either.
    if (c.block().blockFormat().boolProperty(Zastepczy) && c.block().length() == 1)
        c.setBlockFormat(bf);
    else
        c.insertBlock(bf, StylTekstu(0));
    c.insertText(QString(QChar::ObjectReplacementCharacter), FormatZnakuWiersza(id_));
    pierwszy_ = c.position() - 1;
    c.insertBlock(FormatBlokuZaTabela(), StylTekstu(0));
}

void TabelaRaportu::WstawWiersze(int ile)
{
    if (ile <= 0)
        return;
    const int przed = Bloki();
    const bool wUkladzie = WysokoscWUkladzieQt();
    DodajPuste(ile);
    const int nowe = Bloki() - przed;
    PoprawUklad(2 * (przed - 1), 1);
    ZmianaWUkladzie(wUkladzie);
    if (nowe <= 0)
        return;
    // After the last block, as plain blocks of rows with its alignment (a page break stands only on the
    // first); the blocks after the first new one take that one's format.
    QTextCursor c(dokument_);
    c.setPosition(Pierwszy() + 2 * (przed - 1) + 1);
    QTextBlockFormat bf = FormatBlokuWiersza();
    bf.setAlignment(c.blockFormat().alignment());
    c.insertBlock(bf, StylTekstu(0));
    c.insertText(QString(QChar::ObjectReplacementCharacter), FormatZnakuWiersza(id_));
    if (nowe > 1)
        c.insertText(QStringLiteral("\u2029\uFFFC").repeated(nowe - 1), FormatZnakuWiersza(id_));
}

void TabelaRaportu::DodajPuste(int ile)
{
    for (int i = 0; i < ile; ++i) {
        if (wierszy_ % kWierszyWBloku == 0)
            paczki_.push_back(std::make_unique<Zapis[]>(size_t(kWierszyWBloku) * size_t(columns())));
        ++wierszy_;
        ++miary_->wierszyDokumentu;
        wysokosci_.push_back(-1);
    }
}

void TabelaRaportu::DodajWiersz()
{
    // The row above loses the table's bottom line.
    Zmieniony(rows() - 1);
    WstawWiersze(1);
}

void TabelaRaportu::UsunWiersze(int od)
{
    od = std::max(od, 1);
    if (od >= rows())
        return;
    const int zostaje = (od + kWierszyWBloku - 1) / kWierszyWBloku;
    if (zostaje < Bloki()) {
        QTextCursor c(dokument_);
        c.setPosition(Pierwszy() + 2 * zostaje - 1);
        c.setPosition(Pierwszy() + 2 * (Bloki() - 1) + 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    for (int w = od; w < rows(); ++w)
        for (int k = 0; k < columns(); ++k)
            innychWygladow_ -= P(K(w, k)).wyglad != 0;
    // The rows kept are not moved; the dropped cells of the last block kept are empty again for rows added later.
    for (int w = od; w < std::min(rows(), zostaje * kWierszyWBloku); ++w)
        for (int k = 0; k < columns(); ++k)
            K(w, k) = Zapis();
    const bool wUkladzie = WysokoscWUkladzieQt();
    paczki_.resize(size_t(zostaje));
    miary_->wierszyDokumentu -= wierszy_ - od;
    wierszy_ = od;
    wysokosci_.resize(size_t(od));
    Zmieniony(od - 1);
    ZmianaWUkladzie(wUkladzie);
}

void TabelaRaportu::ZmianaWUkladzie(bool wczesniej)
{
    // Every block of rows of every table of the document changes its height in Qt's layout.
    if (wczesniej != WysokoscWUkladzieQt() && !miary_->ukladQtWstrzymany && dokument_->textWidth() > 0)
        dokument_->markContentsDirty(0, dokument_->characterCount());
}

void TabelaRaportu::PoprawUklad(int od, int dlugosc)
{
    // The table's place is looked up only for a layout that hears of it: a report being built edits cell
    // after cell.
    if (miary_->ukladQtWstrzymany || dokument_->textWidth() <= 0)
        return;
    if (const int pierwszy = Pierwszy(); pierwszy >= 0)
        dokument_->markContentsDirty(pierwszy + od, dlugosc);
}

int TabelaRaportu::ZmienioneOd() const
{
    const int w = zmienionyOd_;
    zmienionyOd_ = INT_MAX;
    return w;
}

double TabelaRaportu::Szerokosc() const
{
    return Lewa(columns()) + 2 * kLinia;
}

double TabelaRaportu::Lewa(int kolumna) const
{
    const std::vector<double>& s = Szerokosci();
    double x = 0;
    for (int k = 0; k < kolumna && k < columns(); ++k)
        x += s[size_t(k)];
    return x;
}

double TabelaRaportu::WysokoscAkapitu(const AkapitZapisu& a, double szerokosc) const
{
    QPaintDevice* urzadzenie = dokument_->documentLayout()->paintDevice();
    // A line of one style is as high whatever it holds, and most cells are one short line (a number, a date,
    // a name): for those the line's height is looked up and only the text's width measured, which costs a
    // fraction of laying the paragraph out.
    const int styl = a.n == 0 ? a.t : a.biegi[0];
    if (a.n <= 1 && styl >= 0 && styl < LiczbaStyliTekstu) {
        double& linia = miary_->style[size_t(styl)].linia;
        if (linia < 0) {
            QTextLayout l(QString(), CzcionkaStylu(dokument_, styl), urzadzenie);
            UlozAkapit(l, Akapit{a.p, styl, QString(), {}}, dokument_, szerokosc);
            linia = ::mir::druk::WysokoscAkapitu(l);
        }
        if (a.tekst.isEmpty())
            return linia;
        // Well inside the width: a text near it is laid out, as the line breaking decides. Letters added up
        // leave kerning out, which the margin covers.
        double szer = SzerokoscZnakow(styl, a.tekst);
        if (szer < 0)
            szer = miary_->style[size_t(styl)].miara->horizontalAdvance(a.tekst.toString());
        if (szer * 1.05 + 2 < szerokosc)
            return linia;
        // A number too wide for its column, which the text width left no room to widen, breaks anywhere; its
        // digits are all as wide, so the lines it takes depend on its length alone.
        if (CyfryRowne(styl) && std::all_of(a.tekst.begin(), a.tekst.end(), [](QChar z) { return z.isDigit() && z.unicode() < 0x80; })) {
            const QString klucz = QStringLiteral("%1 %2 %3 %4").arg(styl).arg(a.p).arg(szerokosc).arg(a.tekst.size());
            auto it = miary_->liczby.constFind(klucz);
            if (it != miary_->liczby.constEnd())
                return it.value();
            const Akapit akapit = Odczytaj(a);
            QTextLayout l(akapit.tekst, CzcionkaStylu(dokument_, a.t), urzadzenie);
            UlozAkapit(l, akapit, dokument_, szerokosc);
            const double h = ::mir::druk::WysokoscAkapitu(l);
            miary_->liczby.insert(klucz, h);
            return h;
        }
    }
    // A short one-style text is laid out once per document for its style and width.
    constexpr int kKrotki = 40, kKrotkichNajwiecej = 200000;
    QHash<QString, double>* krotkie = nullptr;
    if (a.n == 1 && a.tekst.size() <= kKrotki) {
        krotkie = &miary_->krotkie[{styl, a.t, a.p, szerokosc}];
        const auto it = krotkie->constFind(QString::fromRawData(a.tekst.data(), a.tekst.size()));
        if (it != krotkie->constEnd())
            return it.value();
    }
    const Akapit akapit = Odczytaj(a);
    QTextLayout l(akapit.tekst, CzcionkaStylu(dokument_, a.t), urzadzenie);
    UlozAkapit(l, akapit, dokument_, szerokosc);
    const double h = ::mir::druk::WysokoscAkapitu(l);
    if (krotkie && miary_->krotkichTekstow < kKrotkichNajwiecej) {
        krotkie->insert(akapit.tekst, h);
        ++miary_->krotkichTekstow;
    }
    return h;
}

double TabelaRaportu::SzerokoscZnakow(int styl, QStringView tekst) const
{
    MiaraStylu& m = miary_->style[size_t(styl)];
    if (!m.miara)
        m.miara.emplace(CzcionkaStylu(dokument_, styl), dokument_->documentLayout()->paintDevice());
    if (tekst.size() > 200)
        return -1;
    double suma = 0;
    for (const QChar z : tekst) {
        const ushort u = z.unicode();
        if (u < 0x20 || u >= m.znaki.size())
            return -1;
        float& s = m.znaki[u];
        if (s < 0)
            s = float(m.miara->horizontalAdvance(z));
        suma += s;
    }
    return suma;
}

bool TabelaRaportu::CyfryRowne(int styl) const
{
    MiaraStylu& m = miary_->style[size_t(styl)];
    if (m.cyfryRowne < 0) {
        SzerokoscZnakow(styl, QStringLiteral("0123456789"));
        m.cyfryRowne = std::all_of(m.znaki.begin() + '0', m.znaki.begin() + '9' + 1,
                                   [&](float s) { return s == m.znaki['0']; });
    }
    return m.cyfryRowne > 0;
}

double TabelaRaportu::WysokoscTresci(int wiersz) const
{
    if (ulozony_ && ulozony_->wiersz == wiersz && ulozony_->tresc >= 0)
        return ulozony_->tresc;
    double najwyzsza = 0;
    for (int k = 0; k < columns(); ++k) {
        const Zapis& c = K(wiersz, k);
        const int kolumn = P(c).kolumn;
        if (kolumn == 0)
            continue;
        const double margines = W(c).margines;
        const double szer = Lewa(k + kolumn) - Lewa(k) - kLinia - 2 * margines;
        double h = 0;
        Akapity(c, [&](const AkapitZapisu& a) { h += WysokoscAkapitu(a, szer); });
        najwyzsza = std::max(najwyzsza, h + 2 * margines);
    }
    return najwyzsza;
}

double TabelaRaportu::WysokoscWiersza(int wiersz) const
{
    double& h = wysokosci_[size_t(wiersz)];
    if (h < 0) {
        // A row reaches from just below its top line to just below its bottom line, so that a page ending
        // after it closes the table, as one of cells does; the first row also holds the table's top line, the
        // last one the pixel below its bottom line. Qt rounds a line's height up, and these are whole pixels.
        h = WysokoscTresci(wiersz) + kLinia;
        if (wiersz == 0)
            h += kLinia;
        if (wiersz == rows() - 1)
            h += kLinia;
    }
    return h;
}

double TabelaRaportu::WysokoscBloku(int blok) const
{
    double h = 0;
    for (int w = blok * kWierszyWBloku; w < rows() && w < (blok + 1) * kWierszyWBloku; ++w)
        h += WysokoscWiersza(w);
    return h;
}

void TabelaRaportu::RysujBlok(QPainter& p, int blok, const QPointF& lewyGorny) const
{
    const bool przyciety = p.hasClipping();
    const QRectF widoczne = przyciety ? p.clipBoundingRect() : QRectF();
    double y = lewyGorny.y();
    for (int w = blok * kWierszyWBloku; w < rows() && w < (blok + 1) * kWierszyWBloku; ++w) {
        const double h = WysokoscWiersza(w);
        // A row only touching the slice's edge belongs to the page beside it.
        if (!przyciety || (y + h > widoczne.top() + 0.01 && y < widoczne.bottom() - 0.01))
            RysujWiersz(p, w, QPointF(lewyGorny.x(), y));
        y += h;
    }
}

template <typename F>
void TabelaRaportu::UlozAkapityWiersza(int wiersz, const QPointF& lewyGorny, F&& f) const
{
    // The paragraphs of a long row as laid out the time before; otherwise laid out now, and kept when long.
    const bool zapamietany = ulozony_ && ulozony_->wiersz == wiersz;
    std::vector<std::unique_ptr<QTextLayout>> nowe;
    qsizetype znakow = 0;
    size_t nr = 0;
    // The centres of the row's top line and of the table's left line, where Qt draws collapsed borders of a
    // pixel: half a pixel into the table; the text starts a pixel further than the line's edge.
    const double gora = lewyGorny.y() + (wiersz == 0 ? kLinia / 2 : -kLinia / 2);
    const double x0 = lewyGorny.x() + kLinia / 2;
    for (int k = 0; k < columns(); ++k) {
        const Zapis& c = K(wiersz, k);
        const int kolumn = P(c).kolumn;
        if (kolumn == 0)
            continue;
        const double margines = W(c).margines;
        const double lewa = x0 + Lewa(k), prawa = x0 + Lewa(k + kolumn);
        const QPointF poczatek(lewa + kLinia + margines, gora + kLinia + margines);
        double y = poczatek.y();
        bool pierwszy = true;
        Akapity(c, [&](const AkapitZapisu& z) {
            const QTextLayout* l = nullptr;
            if (zapamietany && nr < ulozony_->akapity.size()) {
                l = ulozony_->akapity[nr].get();
            } else {
                const Akapit a = Odczytaj(z);
                znakow += a.tekst.size();
                auto nowy = std::make_unique<QTextLayout>(a.tekst, CzcionkaStylu(dokument_, a.t),
                                                          dokument_->documentLayout()->paintDevice());
                UlozAkapit(*nowy, a, dokument_, prawa - lewa - kLinia - 2 * margines);
                l = nowy.get();
                nowe.push_back(std::move(nowy));
            }
            ++nr;
            f(*l, QPointF(poczatek.x(), y), pierwszy);
            pierwszy = false;
            y += ::mir::druk::WysokoscAkapitu(*l);
        });
    }
    if (!zapamietany && znakow >= kZnakowDlugiegoWiersza) {
        auto u = std::make_shared<UlozonyWiersz>();
        u->wiersz = wiersz;
        u->akapity = std::move(nowe);
        ulozony_ = std::move(u);
    }
}

std::vector<std::pair<double, double>> TabelaRaportu::LinieWiersza(int wiersz) const
{
    std::vector<std::pair<double, double>> linie;
    if (wiersz < 0 || wiersz >= rows())
        return linie;
    UlozAkapityWiersza(wiersz, QPointF(), [&linie](const QTextLayout& l, const QPointF& gdzie, bool pierwszy) {
        for (int i = 0; i < l.lineCount(); ++i) {
            const QTextLine linia = l.lineAt(i);
            const double dol = i + 1 < l.lineCount() ? l.lineAt(i + 1).y() : linia.y() + linia.height();
            linie.emplace_back(pierwszy && i == 0 ? 0.0 : gdzie.y() + linia.y(), gdzie.y() + std::max(dol, linia.y()));
        }
    });
    return linie;
}

void TabelaRaportu::RysujWiersz(QPainter& p, int wiersz, const QPointF& lewyGorny, double dolWycinka) const
{
    const double tresc = WysokoscTresci(wiersz);
    // The row's top and bottom lines, as UlozAkapityWiersza places them.
    const double gora = lewyGorny.y() + (wiersz == 0 ? kLinia / 2 : -kLinia / 2);
    const double dol = gora + tresc + kLinia;
    const double x0 = lewyGorny.x() + kLinia / 2;
    const bool przyciety = p.hasClipping();
    const QRectF widoczne = przyciety ? p.clipBoundingRect() : QRectF();
    const double dolStrony = std::min(widoczne.bottom(), dolWycinka);
    const auto naStronie = [&](double y) { return y >= widoczne.top() - 0.5 && y < dolStrony - 0.5; };
    // The lowest line drawn: one that begins above the slice's end may reach below it, into the body's bottom.
    double dolLinii = dolStrony;
    p.save();
    UlozAkapityWiersza(wiersz, lewyGorny, [&](const QTextLayout& l, const QPointF& gdzie, bool) {
        const int n = l.lineCount();
        if (n == 0)
            return;
        const auto dolLiniiNr = [&](int i) { return gdzie.y() + l.lineAt(i).y() + l.lineAt(i).height(); };
        if (!przyciety || (naStronie(gdzie.y() + l.lineAt(0).y()) && naStronie(gdzie.y() + l.lineAt(n - 1).y()))) {
            l.draw(&p, gdzie);
            dolLinii = std::max(dolLinii, dolLiniiNr(n - 1));
            return;
        }
        // The lines go down the page: those of this page follow one another, found without a walk of the
        // paragraph's earlier pages.
        int i = 0;
        for (int ile = n; ile > 0;) {
            const int pol = ile / 2;
            if (gdzie.y() + l.lineAt(i + pol).y() < widoczne.top() - 0.5) {
                i += pol + 1;
                ile -= pol + 1;
            } else {
                ile = pol;
            }
        }
        for (; i < n && naStronie(gdzie.y() + l.lineAt(i).y()); ++i) {
            l.lineAt(i).draw(&p, gdzie);
            dolLinii = std::max(dolLinii, dolLiniiNr(i));
        }
    });
    if (ulozony_ && ulozony_->wiersz == wiersz)
        ulozony_->tresc = tresc;
    // The row's lines go no lower than its text on this page.
    if (przyciety && dolStrony < widoczne.bottom())
        p.setClipRect(QRectF(widoczne.left(), widoczne.top(), widoczne.width(),
                             std::min(dolLinii, widoczne.bottom()) - widoczne.top()),
                      Qt::IntersectClip);
    // The lines: a side shows when the cell or its neighbour there has a border, as collapsed borders do.
    auto linia = [&](double x1, double y1, double x2, double y2, const QColor& kolor) {
        p.setPen(QPen(kolor.isValid() ? kolor : QColor(Qt::black), kLinia, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    };
    auto krawedz = [&](int w, int k) -> const Wyglad* {
        if (w < 0 || w >= rows() || k < 0 || k >= columns())
            return nullptr;
        while (k > 0 && P(K(w, k)).kolumn == 0)
            --k;
        const Wyglad& c = W(K(w, k));
        return c.krawedz > 0 ? &c : nullptr;
    };
    for (int k = 0; k < columns(); ++k) {
        const double x1 = x0 + Lewa(k) - kLinia / 2, x2 = x0 + Lewa(k + 1) + kLinia / 2;
        if (const Wyglad* c = krawedz(wiersz, k) ? krawedz(wiersz, k) : krawedz(wiersz - 1, k))
            linia(x1, gora, x2, gora, c->kolor);
        if (const Wyglad* c = krawedz(wiersz, k) ? krawedz(wiersz, k) : krawedz(wiersz + 1, k))
            linia(x1, dol, x2, dol, c->kolor);
    }
    for (int k = 0; k <= columns(); ++k) {
        if (k > 0 && k < columns() && P(K(wiersz, k)).kolumn == 0)
            continue;  // inside a merged cell
        const Wyglad* c = k < columns() ? krawedz(wiersz, k) : nullptr;
        if (!c)
            c = krawedz(wiersz, k - 1);
        if (c)
            linia(x0 + Lewa(k), gora - kLinia / 2, x0 + Lewa(k), dol + kLinia / 2, c->kolor);
    }
    p.restore();
}

TabelaRaportu* DodajTabeleRaportu(QTextDocument& d, int wierszy, std::vector<double> szerokosci,
                                  const WygladKomorek& wyglad, bool zlamStrony)
{
    if (szerokosci.empty())
        return nullptr;
    MagazynTabelRaportu* m = Magazyn(d);
    const int id = int(m->tabele.size());
    const bool wUkladzie = m->miary->WysokoscWUkladzieQt();
    m->tabele.emplace_back(new TabelaRaportu(&d, id, std::move(szerokosci), wyglad, 1, m->miary));
    TabelaRaportu* t = m->tabele.back().get();
    t->WstawPierwszy();
    t->ZmianaWUkladzie(wUkladzie);
    t->WstawWiersze(wierszy - 1);
    if (zlamStrony) {
        QTextCursor c(&d);
        c.setPosition(t->Pierwszy());
        QTextBlockFormat f = c.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.setBlockFormat(f);
    }
    return t;
}

std::vector<const TabelaRaportu*> TabeleRaportu(const QTextDocument& d)
{
    std::vector<const TabelaRaportu*> wynik;
    if (const MagazynTabelRaportu* m = MagazynTabelRaportu::Dokumentu(d))
        for (const auto& t : m->tabele)
            wynik.push_back(t.get());
    return wynik;
}

void RysujTabeleRaportuZ(QTextDocument& kopia, const QTextDocument& zrodlo)
{
    MagazynTabelRaportu* z = MagazynTabelRaportu::Dokumentu(zrodlo);
    if (!z)
        return;
    MagazynTabelRaportu* m = Magazyn(kopia);
    m->zrodlo = z;
    // Where each table's first row landed in the copy.
    m->poczatkiWKopii.assign(z->tabele.size(), -1);
    for (QTextBlock b = kopia.begin(); b.isValid(); b = b.next()) {
        if (!b.blockFormat().boolProperty(kBlokWiersza) || b.length() != 2)
            continue;
        const QTextCharFormat f = b.begin().fragment().charFormat();
        const int id = f.intProperty(kTabela);
        if (f.objectType() == kTypWierszaRaportu && id >= 0 && id < int(m->poczatkiWKopii.size())
            && m->poczatkiWKopii[size_t(id)] < 0)
            m->poczatkiWKopii[size_t(id)] = b.position();
    }
}

void UsunTabeleRaportu(QTextDocument& d)
{
    delete MagazynTabelRaportu::Dokumentu(d);
}

bool TabelaRaportu::OdNowejStrony() const
{
    return dokument_->findBlock(Pierwszy()).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

const TabelaRaportu* TabelaBloku(const QTextBlock& b, int* wiersz, int* ile)
{
    if (!b.isValid() || !b.blockFormat().boolProperty(kBlokWiersza) || b.length() != 2)
        return nullptr;
    const MagazynTabelRaportu* m = MagazynTabelRaportu::Dokumentu(*b.document());
    if (!m)
        return nullptr;
    const QTextCharFormat f = b.begin().fragment().charFormat();
    if (f.objectType() != kTypWierszaRaportu)
        return nullptr;
    const TabelaRaportu* t = m->Tabela(f);
    const int blok = t ? m->Blok(t, f.intProperty(kTabela), b.position()) : -1;
    if (blok < 0)
        return nullptr;
    const int pierwszy = blok * TabelaRaportu::kWierszyWBloku;
    if (wiersz)
        *wiersz = pierwszy;
    if (ile)
        *ile = std::min(TabelaRaportu::kWierszyWBloku, t->rows() - pierwszy);
    return t;
}

}  // namespace mir::druk

#include "TabelaRaportu.moc"
