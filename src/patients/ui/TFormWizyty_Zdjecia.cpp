// The office window's photos and documents tabs: the files of the current visit, or of all the patient's
// visits, that exist on disk, and their opening in the viewer or the desktop's program.
#include "patients/ui/TFormWizyty.h"
#include "patients/ui/TFormWizyty_Wspolne.h"

#include "data/db/MirovelBazaModule.h"
#include "data/db/TADOQuery.h"
#include "patients/ZdjeciaWizyt.h"
#include "patients/ui/TFormPwiekszenie.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

namespace {

// Both roles sit on column 0 of an item. ThumbnailList1DblClick reads the path back from there, as
// the columns show only the date and the name.
constexpr int RolaSciezki = Qt::UserRole;
constexpr int RolaWizyty = Qt::UserRole + 1;

// Appends one row per file and clears nothing, so the caller empties the list first. Column 0 has
// no text, and column 2 must stay the name, because the double-click passes text(2) on.
void Wypelnij(QTreeWidget* lista, const QList<PlikWizyty>& pliki)
{
    for (const PlikWizyty& p : pliki) {
        auto* item = new QTreeWidgetItem(lista, {QString(), p.DataWizyty.toString(QStringLiteral("dd-MM-yyyy")), p.Nazwa});
        item->setData(0, RolaSciezki, p.Sciezka);
        item->setData(0, RolaWizyty, QString::number(p.IdWizyty));
    }
}

// Null when nothing is selected, so callers test the result before using it.
QTreeWidgetItem* Wybrany(QTreeWidget* lista)
{
    const QList<QTreeWidgetItem*> w = lista->selectedItems();
    return w.isEmpty() ? nullptr : w.first();
}

}  // namespace

void TFormWizyty::OdswiezZdjeciaIDokumenty()
{
    // Emptied before the visit is checked, so with no current visit, or one whose IDWIZYTY is
    // null, both tabs end up empty and lose their counts.
    ListViewPliki->clear();
    ListViewDokumenty->clear();
    using namespace wizyty_okno;
    if (JestWizyta() && !MirDM->ADOQueryWizyty.FieldByName(QStringLiteral("IDWIZYTY")).IsNull()) {
        const int wizyta = MirDM->ADOQueryWizyty.FieldByName(QStringLiteral("IDWIZYTY")).AsInteger();
        const int pacjent = MirDM->ADOQPacjenci.FieldByName(QStringLiteral("IDKARTY")).AsInteger();
        const bool wszystkie = CheckBoxWszystkie->isChecked();
        // A failing read keeps what it listed; the captions and the button are set all the same.
        QList<PlikWizyty> pliki;
        PlikiZdjecWizyt(MirDM->ADOBazaMirovel, pacjent, wizyta, wszystkie, pliki);
        Wypelnij(ListViewPliki, pliki);
        QList<PlikWizyty> dokumenty;
        PlikiDokumentowWizyt(MirDM->ADOBazaMirovel, pacjent, wizyta, wszystkie, dokumenty);
        Wypelnij(ListViewDokumenty, dokumenty);
    }
    const int zdjec = ListViewPliki->topLevelItemCount();
    const int dokumentow = ListViewDokumenty->topLevelItemCount();
    // No files gives the plain caption and three give "Zdjęcia (3)". The page is looked up by its
    // widget, so the order of the tabs doesn't matter.
    PageControl1->setTabText(PageControl1->indexOf(TabSheetZdjecia),
                             zdjec ? QStringLiteral("Zdjęcia (%1)").arg(zdjec) : QStringLiteral("Zdjęcia"));
    PageControl1->setTabText(PageControl1->indexOf(TabSheetDokumenty),
                             dokumentow ? QStringLiteral("Dokumenty (%1)").arg(dokumentow) : QStringLiteral("Dokumenty"));
    // The old selection went with the old rows, so the button's state is worked out anew.
    ListViewPlikiSelectItem();
}

// Only the list on the front tab counts: a row still selected in the hidden list doesn't enable
// the button.
void TFormWizyty::ListViewPlikiSelectItem()
{
    const bool zdjecia = PageControl1->currentWidget() == TabSheetZdjecia;
    const bool dokumenty = PageControl1->currentWidget() == TabSheetDokumenty;
    ButtonPowieksz->setEnabled((zdjecia && Wybrany(ListViewPliki)) || (dokumenty && Wybrany(ListViewDokumenty)));
}

void TFormWizyty::PageControl1Change()
{
    ListViewPlikiSelectItem();
}

void TFormWizyty::CheckBoxWszystkieClick()
{
    OdswiezZdjeciaIDokumenty();
}

void TFormWizyty::ThumbnailList1DblClick()
{
    // Stays null on any tab other than these two, and the double-click then does nothing.
    QTreeWidgetItem* item = nullptr;
    if (PageControl1->currentWidget() == TabSheetZdjecia)
        item = Wybrany(ListViewPliki);
    else if (PageControl1->currentWidget() == TabSheetDokumenty)
        item = Wybrany(ListViewDokumenty);
    if (!item)
        return;
    const QString plik = item->data(0, RolaSciezki).toString();
    // The hook, when set, takes over the opening entirely; otherwise the file is shown by
    // PokazPowiekszenie.
    if (OtworzPlikZakladki)
        OtworzPlikZakladki(plik, item->text(2));
    else
        PokazPowiekszenie(plik, item->text(2), QString(), Komunikaty, this);
}
