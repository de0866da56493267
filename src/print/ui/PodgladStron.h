#pragma once
// The preview's page view: one page of a paginated document, painted through the one page painter, at a
// zoom in per cent, as wide as the view, or whole in the view.
#include "print/MalowanieStron.h"

#include <QtWidgets/QScrollArea>

class PodgladStron : public QScrollArea {
    Q_OBJECT
public:
    enum class Tryb { Procent, SzerokoscStrony, CalaStrona };

    explicit PodgladStron(QWidget* parent = nullptr);

    /// The document and its pages; the view goes to page 1.
    void UstawDokument(const mir::druk::DokumentDoDruku& d, const mir::druk::UkladStron& u);
    /// The same document's pages anew (a report that grew or was finished while shown): the page shown stays,
    /// while there is one, and is painted again only when it changed (StronaJakPrzed).
    void UstawStrony(const mir::druk::UkladStron& u);
    /// Pages 1 to LiczbaStron(); a page outside is clamped.
    void UstawStrone(int strona);
    int Strona() const { return strona_; }
    int LiczbaStron() const { return uklad_.LiczbaStron; }

    void UstawProcent(int procent);
    void UstawTryb(Tryb tryb);
    Tryb TrybSkali() const { return tryb_; }
    /// The zoom in per cent now shown (for the two fitting modes, what they came to).
    int Procent() const { return procent_; }

    /// Steps of the mouse wheel: a line of scrolling, or with Ctrl the zoom, in per cent.
    static constexpr int KrokKolka = 20;

signals:
    void ZmienionoSkale(int procent);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    friend class ArkuszPodgladu;
    void Dopasuj();
    void PrzeliczRozmiar();
    QSizeF Arkusz() const;

    mir::druk::DokumentDoDruku dokument_;
    mir::druk::UkladStron uklad_;
    int strona_ = 0;
    int procent_ = 100;
    Tryb tryb_ = Tryb::Procent;
    QWidget* arkusz_ = nullptr;
};
