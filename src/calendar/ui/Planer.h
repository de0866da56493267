#pragma once
// The calendar's planner: positions (columns, one per station and day) in groups under a two-row header, time
// rows beside a time bar, a background colour per cell and reservation items laid side by side where they
// overlap. The owner fills it and answers its signals; the arithmetic lives in PlanerGeometria.
#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <functional>
#include <memory>
#include <vector>

#include "calendar/PlanerGeometria.h"
#include "data/util/Kolory.h"

namespace mir {

/// Data an owner attaches to an item; the item destroys it with itself.
class PlanerDane {
public:
    virtual ~PlanerDane() = default;
};

class PlanerElement {
public:
    enum class Postep { Brak, Poziomy };

    QString CaptionText;
    QStringList Text;  // lines
    int Tag = 0;
    QString Hint;
    QString DBKey;
    int ItemPos = 0;
    QDateTime ItemStartTime, ItemEndTime;          // as placed on the planner
    QDateTime ItemRealStartTime, ItemRealEndTime;  // as the owner gave them
    TColor Color = clWhite, ColorTo = clWhite;
    TColor SelectColor = clWhite, SelectColorTo = clWhite, SelectFontColor = clBlack;
    bool TrackVisible = false;
    TColor TrackColor = clBlue, TrackSelectColor = clBlue;
    QString Attachement;  // "a" draws the attachment mark
    bool FixedPos = false, FixedSize = false;
    bool ReadOnly = true;  // false: the caption can be edited in place
    Postep CompletionDisplay = Postep::Brak;
    int Completion = 0;  // percent
    bool DeleteButton = true;
    std::unique_ptr<PlanerDane> Obiekt;

    bool Zaznaczony() const { return m_zaznaczony; }

private:
    friend class Planer;
    bool m_zaznaczony = false;
    // The placement before the last drag, for the owner's undo.
    int m_poprzedniaPozycja = -1;
    QDateTime m_poprzedniStart, m_poprzedniKoniec, m_poprzedniRealStart, m_poprzedniRealKoniec;
};

class Planer : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit Planer(QWidget* parent = nullptr);
    ~Planer() override;

    // Layout.
    void UstawPozycje(int pozycje, int grupa, int stalaSzerokosc = 0);
    void UstawWiersze(int skala, int pierwszy, int ostatni);
    void UstawWysokoscWiersza(int px, double wspolczynnikCzcionki);
    void UstawDzienPozycji(std::function<QDate(int)> f);
    int GornyWiersz() const { return m_geo.GornyWiersz(); }
    void UstawGornyWiersz(int wiersz);
    const PlanerGeometria& Geometria() const { return m_geo; }

    // Captions.
    void WyczyscNaglowki();
    void UstawNaglowekGrupy(int grupa, const QString& tekst);
    void UstawNaglowekPozycji(int pozycja, const QString& tekst);
    QString NaglowekGrupy(int grupa) const { return m_naglowkiGrup.value(grupa); }
    QString NaglowekPozycji(int pozycja) const { return m_naglowkiPozycji.value(pozycja); }

    // Cell colours (Windows colour values); a cell without a colour is white.
    void UstawKolorKomorki(int pozycja, int wiersz, TColor kolor);
    TColor KolorKomorki(int pozycja, int wiersz) const;
    void WyczyscKolory();

    /// Changes between Begin and End repaint once, at the outermost End.
    void BeginUpdate();
    void EndUpdate();

    // Items. After changing an item's fields directly, call Aktualizuj.
    PlanerElement* DodajElement();
    PlanerElement* UtworzElementWZaznaczeniu();
    bool UsunElement(PlanerElement* e);
    void UsunElementy();
    int LiczbaElementow() const { return int(m_elementy.size()); }
    PlanerElement* Element(int i) const { return m_elementy.at(size_t(i)).get(); }
    void Aktualizuj();
    /// Puts an item back where it was before the last drag or resize.
    void CofnijZmiane(PlanerElement* e);
    /// Begin and end row of an item on its position's day.
    int WierszPoczatku(const PlanerElement* e) const;
    int WierszKonca(const PlanerElement* e) const;
    QRect ProstokatElementu(const PlanerElement* e);

    // Cell selection (one position, rows od..do) and item selection.
    void UstawZaznaczenie(int pozycja, int od, int doWiersza);
    int ZaznaczonaPozycja() const { return m_selPoz; }
    int ZaznaczenieOd() const { return std::min(m_selKotwica, m_selKoniec); }
    int ZaznaczenieDo() const { return std::max(m_selKotwica, m_selKoniec); }
    QDateTime PoczatekZaznaczenia() const;
    QDateTime KoniecZaznaczenia() const;
    QVector<PlanerElement*> Zaznaczone() const;
    PlanerElement* JedynyZaznaczony() const;
    void ZaznaczElement(PlanerElement* e, bool dodaj = false);

    /// The menu shown on cells and items; the owner keeps it.
    void UstawMenu(QMenu* menu) { m_menu = menu; }

    PlanerTrafienie Trafienie(const QPoint& p);
    /// Paints the whole planner into `p` (the widget's own paint and tests of the look use it).
    void Rysuj(QPainter& p, const QRect& obszar);

signals:
    void KomorkiDwuklik(int pozycja, int od, int doWiersza);
    void KomorkiKlawisz(int klawisz);
    void ElementDwuklik(mir::PlanerElement* e);
    void ElementUsun(mir::PlanerElement* e);
    void ElementPrzesuniety(mir::PlanerElement* e, int poprzedniPoczatek, int poprzedniKoniec, int poprzedniaPozycja);
    void ElementZmienionyRozmiar(mir::PlanerElement* e, int poprzedniPoczatek, int poprzedniKoniec);
    void Dymek(mir::PlanerElement* e, QString& tekst);
    void PrzedMenu(mir::PlanerElement* e);
    void Nastepny();
    void Poprzedni();
    void ZmianaPozycji(int pozycja);

protected:
    void paintEvent(QPaintEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* ev) override;
    void mouseMoveEvent(QMouseEvent* ev) override;
    void mouseReleaseEvent(QMouseEvent* ev) override;
    void mouseDoubleClickEvent(QMouseEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    void contextMenuEvent(QContextMenuEvent* ev) override;
    bool viewportEvent(QEvent* ev) override;

private:
    enum class Tryb { Brak, Zaznaczanie, Przesuwanie, Gora, Dol };

    void zmiana();
    void uloz();
    void ustawPaski();
    void ustawPozycjeZaznaczenia(int pozycja);
    PlanerOdcinek odcinek(const PlanerElement* e) const;
    void umiesc(PlanerElement* e, const PlanerPolozenie& p);
    int wierszY(int y) const;
    PlanerElement* elementTrafienia(const PlanerTrafienie& t) const;
    void rysujElement(QPainter& p, const PlanerElement& e, const QRect& r) const;
    void edytujTytul(PlanerElement* e);

    PlanerGeometria m_geo;
    QVector<QString> m_naglowkiGrup, m_naglowkiPozycji;
    QVector<TColor> m_kolory;  // positions × rows of the whole day
    int m_wierszeDnia = 24;
    int m_blokada = 0;
    std::vector<std::unique_ptr<PlanerElement>> m_elementy;
    // Layout cache: rectangles in item order, and the hit-test list in paint order.
    bool m_ulozone = false;
    QVector<QRect> m_prostokaty;
    QVector<int> m_kolejnosc;
    QVector<PlanerGeometria::ElementDoTrafienia> m_doTrafienia;

    int m_selPoz = -1, m_selKotwica = -1, m_selKoniec = -1;
    Tryb m_tryb = Tryb::Brak;
    QPoint m_start;
    bool m_przeciaga = false;
    PlanerElement* m_przeciagany = nullptr;
    PlanerPolozenie m_podglad;
    QPointer<QMenu> m_menu;
    QPointer<QLineEdit> m_edytor;
};

}  // namespace mir

Q_DECLARE_METATYPE(mir::PlanerElement*)
