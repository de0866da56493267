// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The visit window's watched folder and the preview of the pictures tab: files a device saved into the
// folder while the visit was open become pictures of the visit; the box beside the list shows the
// selected entry, or says why it cannot.
#include "visits/ui/TFormDaneWizyty.h"

#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "data/uslugi/Uslugi.h"
#include "patients/NarzedziaObrazow.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"
#include "visits/FolderNasluchu.h"

#include <QtCore/QFileInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeWidget>

namespace {

/// The preview box: paints through the window's PaintBox1Paint.
class PodgladZdjecia : public QWidget {
public:
    PodgladZdjecia(TFormDaneWizyty* okno, QWidget* rodzic) : QWidget(rodzic), m_okno(okno) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_okno->PaintBox1Paint(p);
    }

private:
    TFormDaneWizyty* m_okno;
};

/// The list with the preview beside it; the page asks for the room the list alone asked for, so that the
/// preview changes nothing of how the window divides its width.
class PodzialZdjec : public QSplitter {
public:
    PodzialZdjec(QWidget* lista, QWidget* rodzic) : QSplitter(Qt::Horizontal, rodzic), m_lista(lista) {}
    QSize sizeHint() const override { return m_lista->sizeHint(); }
    QSize minimumSizeHint() const override { return m_lista->minimumSizeHint(); }

private:
    QWidget* m_lista;
};

uslugi::TFormCreateWydruk* Druk()
{
    return &RejestrUslug().wydruki->FormCreateWydruk();
}

/// The list's column headed "Plik", where each entry's stored name stands.
int KolumnaPliku(const QTreeWidget* lista)
{
    const QTreeWidgetItem* h = lista->headerItem();
    for (int k = 0; k < lista->columnCount(); ++k)
        if (h->text(k) == QLatin1String("Plik"))
            return k;
    return -1;
}

}  // namespace

void TFormDaneWizyty::UtworzFolderZdjec()
{
    QWidget* s = AdvOfficePageZdjecia;
    PaintBox1 = new PodgladZdjecia(this, s);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    // The list and the preview share the page's height side by side; the splitter lets the user trade them.
    if (auto* l = qobject_cast<QVBoxLayout*>(s->layout())) {
        const int i = l->indexOf(ListViewZdjecia);
        if (i >= 0) {
            delete l->takeAt(i);
            auto* podzial = new PodzialZdjec(ListViewZdjecia, s);
            podzial->setObjectName(QStringLiteral("SplitterZdjecia"));
            podzial->addWidget(ListViewZdjecia);
            podzial->addWidget(PaintBox1);
            podzial->setStretchFactor(0, 3);
            podzial->setStretchFactor(1, 2);
            l->insertWidget(i, podzial, 1);
        }
    }
    connect(ListViewZdjecia, &QTreeWidget::itemSelectionChanged, PaintBox1, qOverload<>(&QWidget::update));
    connect(ButtonWczytajZdjecia, &QPushButton::clicked, this,
            [this] { ButtonWczytajZdjeciaClick(ButtonWczytajZdjecia); });
}

void TFormDaneWizyty::ButtonWczytajZdjeciaClick(QObject*)
{
    WczytajPlikiZFolderu(false);
}

int TFormDaneWizyty::WczytajPlikiZFolderu(bool tylkoLiczba)
{
    const QString folder = Ust.FolderNasluch;
    if (folder.isEmpty()) {
        if (!tylkoLiczba)
            K().Pokaz(QStringLiteral(
                "Aby skorzystać z tej funkcji, należy zdefiniować folder na zdjęcia w ustawieniach programu karta "
                "[Inne].\n\nJeżeli w czasie otwartej wizyty w tym folderze zostaną utworzone jakiekolwiek pliki np. z "
                "urządzenia USG to za pomocą tej funkcji można je automatycznie dodać do listy plików/zdjęć."));
        return 0;
    }
    // A visit that could not be saved has no number to give its files.
    if (!tylkoLiczba && !WizytaZapisanaDlaDokumentu())
        return 0;
    // What was taken belongs to one showing of the window; the reference starts at the opening.
    if (PobraneZFolderuOtwarcie != CzasOtwarcia) {
        PobraneZFolderu.clear();
        PobraneZFolderuOtwarcie = CzasOtwarcia;
    }
    folder_nasluchu::ParametryFolderu p;
    p.Folder = folder;
    p.FolderDanych = mir::Foldery().FolderDanych;
    p.IdWizyty = IdWizyty;
    p.Teraz = Teraz ? Teraz() : QDateTime::currentDateTime();
    p.Odniesienie = CzasFolderuZdjec.isValid() && CzasFolderuZdjec > CzasOtwarcia ? CzasFolderuZdjec : CzasOtwarcia;
    // A window never shown has no opening: nothing in the folder is its visit's yet.
    if (!p.Odniesienie.isValid())
        p.Odniesienie = p.Teraz;
    p.Pobrane = PobraneZFolderu;
    p.TylkoLiczba = tylkoLiczba;
    p.UsunZrodla = Ust.FolderNasluchUsun;
    const folder_nasluchu::WynikFolderu w =
        folder_nasluchu::WczytajFolder(MirDM ? &MirDM->ADOBazaMirovel : nullptr, p);
    if (w.FolderNieczytelny) {
        K().Pokaz(QStringLiteral("Nieprawidłowy folder na zdjęcia w Ustawieniach programu na karcie Inne -> Folder na "
                                 "zdjęcia!"));
        return 0;
    }
    if (tylkoLiczba)
        return w.Liczba;
    PobraneZFolderu << w.Pobrane;
    if (w.BladKopii)
        K().Pokaz(QStringLiteral("Pliku nie można skopiować do folderu: ")
                  + mir::DolaczDoFolderu(p.FolderDanych, QStringLiteral("zdjecia/")));
    else if (!w.Blad.isEmpty())
        K().Pokaz(w.Blad);
    WczytajZdjecia(IdWizyty);
    if (w.Liczba > 0)
        K().Pokaz(QStringLiteral("Dodano następującą liczbę plików: [%1]").arg(w.Liczba));
    else if (!w.BladKopii && w.Blad.isEmpty())
        K().Pokaz(QStringLiteral("W folderze [%1] brak plików do dodania").arg(folder));
    CzasFolderuZdjec = w.Odniesienie;
    return w.Liczba;
}

QString TFormDaneWizyty::WybranyPlikZdjecia() const
{
    const QList<QTreeWidgetItem*> w = ListViewZdjecia->selectedItems();
    const int k = KolumnaPliku(ListViewZdjecia);
    return w.isEmpty() || k < 0 ? QString() : w.first()->text(k);
}

void TFormDaneWizyty::PaintBox1Paint(QPainter& p)
{
    const QRect r(0, 0, PaintBox1->width(), PaintBox1->height());
    p.fillRect(r, Qt::white);
    uslugi::TFormCreateWydruk* druk = Druk();
    if (ListViewZdjecia->selectedItems().isEmpty()) {
        if (druk)
            druk->RysujObrazDopasowany(p, QString(), r.width(), r.height());
        return;
    }
    const QString zapis = WybranyPlikZdjecia();
    const QString pelna = PelnaSciezkaZalacznika(zapis, 1);
    if (!pelna.isEmpty() && !mir::CzyLink(zapis) && druk
        && druk->RysujMiniature(p, r, 0, pelna, true, nullptr, false) == 1)
        return;
    // Whatever the failed drawing left goes: the box says why there is no picture.
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    const QString rodzaj = mir::CzyLink(zapis) ? QStringLiteral(": strona WWW")
                                               : (QFileInfo(zapis).suffix().isEmpty()
                                                      ? QString()
                                                      : QLatin1Char('.') + QFileInfo(zapis).suffix());
    const QFontMetrics fm = p.fontMetrics();
    int y = 20;
    for (const QString& t : {QStringLiteral("Podgląd niedostępny"), QStringLiteral("Plik ") + rodzaj}) {
        p.drawText((r.width() - fm.horizontalAdvance(t)) / 2, y + fm.ascent(), t);
        y += 20;
    }
}
