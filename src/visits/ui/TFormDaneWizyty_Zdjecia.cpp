// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The visit window's pictures and files: the list of the patient's entries, adding a copy of a file to
// the visit, renaming in place, the preview, the picture editor and deleting an entry of this visit.
#include "visits/ui/TFormDaneWizyty.h"

#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/db/TADOQuery.h"
#include "patients/ZdjeciaWizyt.h"
#include "patients/ui/TFormPwiekszenie.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"
#include "shell/UruchomienieModulu.h"

#include <QtCore/QProcess>
#include <QtCore/QSignalBlocker>
#include <QtGui/QClipboard>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

namespace {

// The order is shared by the header labels, the texts given to each row in WczytajZdjecia and the
// loops over columns; a new column must be added in all of them before KKolumn, which is the
// count. The two id columns are hidden and hold numbers as text, which the other methods read
// back.
enum KolumnaZdjec { KNazwa, KData, KPlik, KIdZdjecia, KIdWizyty, KKolumn };

/// Keeps every column but the name from being edited in place.
class BezEdycji : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Qt's editable flag belongs to the whole row, so the flag set in WczytajZdjecia would open
    // the date and path for editing as well. Giving no editor stops that column by column.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

/// The name as stored, kept beside the shown text so that a cleared caption can be put back.
constexpr int RolaNazwy = Qt::UserRole + 20;

// The list allows a single selection, so the first item is the whole selection; callers must
// handle nullptr when nothing is selected.
QTreeWidgetItem* Wybrany(QTreeWidget* lista)
{
    const QList<QTreeWidgetItem*> w = lista->selectedItems();
    return w.isEmpty() ? nullptr : w.first();
}

}  // namespace

// Adds the list and the preview button to a page that already holds its other buttons, so those
// must have been created first. It wires the handlers but loads no rows; WczytajZdjecia does that.
void TFormDaneWizyty::UtworzStroneZdjec()
{
    QWidget* s = AdvOfficePageZdjecia;
    ListViewZdjecia = new QTreeWidget(s);
    ListViewZdjecia->setObjectName(QStringLiteral("ListViewZdjecia"));
    ListViewZdjecia->setColumnCount(KKolumn);
    ListViewZdjecia->setHeaderLabels(
        {QStringLiteral("Nazwa zdjęcia"), QStringLiteral("Data"), QStringLiteral("Plik"), QString(), QString()});
    ListViewZdjecia->setColumnWidth(KNazwa, 150);
    ListViewZdjecia->setColumnWidth(KData, 90);
    ListViewZdjecia->setColumnWidth(KPlik, 200);
    ListViewZdjecia->setColumnHidden(KIdZdjecia, true);
    ListViewZdjecia->setColumnHidden(KIdWizyty, true);
    ListViewZdjecia->setRootIsDecorated(false);
    ListViewZdjecia->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewZdjecia->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing starts with a click on an already selected row or with the edit key. Double click is
    // left out because it opens the preview.
    ListViewZdjecia->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // A Qt view does not take ownership of its delegates, so the list is made the parent and the
    // delegate is destroyed with it. One delegate serves the columns from KData on; the name keeps
    // the default one and stays editable.
    auto* bezEdycji = new BezEdycji(ListViewZdjecia);
    for (int k = KData; k < KKolumn; ++k)
        ListViewZdjecia->setItemDelegateForColumn(k, bezEdycji);

    ButtonPowieksz = new QPushButton(QStringLiteral("Podgląd"), s);
    ButtonPowieksz->setObjectName(QStringLiteral("ButtonPowieksz"));
    if (auto* l = qobject_cast<QVBoxLayout*>(s->layout())) {
        // The button row came first, followed by a stretch that the list takes over.
        if (auto* rzad = l->count() > 0 ? qobject_cast<QHBoxLayout*>(l->itemAt(0)->layout()) : nullptr)
            rzad->insertWidget(rzad->indexOf(ButtonZmienNazwe), ButtonPowieksz);
        // Runs backwards so that a removal does not shift items still to be looked at, and stops
        // before index 0, the button row. With three items and a stretch at 2, it removes 2 and
        // then looks at 1. takeAt gives the item to the caller, hence the delete.
        for (int i = l->count() - 1; i > 0; --i)
            if (l->itemAt(i)->spacerItem())
                delete l->takeAt(i);
        l->addWidget(ListViewZdjecia, 1);
    }
    // Nothing is selected yet, and these buttons act on the selected row.
    // ListViewZdjeciaSelectItem turns them on.
    for (QPushButton* b : {ButtonPowieksz, ButtonUsunZdjecie, ButtonEdytuj})
        b->setEnabled(false);
    // Eleven buttons at the style's least button width would make the tab wider than the window: on a
    // narrow window each may shrink to its own text.
    for (QPushButton* b : {ButtonDodajZdjecie, ButtonWczytajZdjecia, ButtonSkanujZdjecie, ButtonDodajJakoLink, ButtonStart,
                           ButtonPause, ButtonStop, ButtonZmienNazwe, ButtonPowieksz, ButtonUsunZdjecie, ButtonEdytuj})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 20);

    connect(ButtonDodajZdjecie, &QPushButton::clicked, this, [this] { ButtonDodajZdjecieClick(ButtonDodajZdjecie); });
    connect(ButtonPowieksz, &QPushButton::clicked, this, [this] { ButtonPowiekszClick(ButtonPowieksz); });
    // The editor button shares the preview's handler, which tells them apart by the sender passed
    // here. The double click passes the list, so it takes the preview path.
    connect(ButtonEdytuj, &QPushButton::clicked, this, [this] { ButtonPowiekszClick(ButtonEdytuj); });
    connect(ButtonUsunZdjecie, &QPushButton::clicked, this, [this] { ButtonUsunZdjecieClick(ButtonUsunZdjecie); });
    connect(ListViewZdjecia, &QTreeWidget::itemDoubleClicked, this,
            [this] { ButtonPowiekszClick(ListViewZdjecia); });
    connect(ListViewZdjecia, &QTreeWidget::itemSelectionChanged, this,
            [this] { ListViewZdjeciaSelectItem(ListViewZdjecia); });
    // itemChanged also fires when code sets texts, fonts or data. The loading flag and the column
    // test leave just edits of the name to reach ListViewZdjeciaEdited.
    connect(ListViewZdjecia, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int kolumna) {
        if (!m_wczytywanieZdjec && kolumna == KNazwa)
            ListViewZdjeciaEdited(item, item->text(KNazwa));
    });
}

// A negative count is shown as 0: -1 gives 0, while 4 stays 4.
void TFormDaneWizyty::UstawTytulZakladki(QWidget* strona, int liczba, const QString& tytul)
{
    UstawTytulStrony(strona, TytulZLiczba(tytul, liczba > 0 ? liczba : 0));
}

// The argument is not used: entries are fetched for the patient, and those of the open visit are
// told apart by bold type. Without a patient or the data module the entry list stays empty and the
// view is just cleared. It can be called again at any time, as it rebuilds all rows.
void TFormDaneWizyty::WczytajZdjecia(int)
{
    QList<WpisZdjecia> wpisy;
    const int pacjent = IdPacjenta();
    if (MirDM && pacjent != -1)
        WpisyZdjecWizyt(MirDM->ADOBazaMirovel, pacjent, -1, true, wpisy);
    {
        // Keeps the clearing and filling from reaching the selection and rename handlers. The
        // block ends before the buttons are set, and because no selection change is reported,
        // their state has to be reset by hand below.
        const QSignalBlocker b(ListViewZdjecia);
        m_wczytywanieZdjec = true;
        ListViewZdjecia->clear();
        for (const WpisZdjecia& w : wpisy) {
            // Passing the list as parent adds the row to it and gives it ownership. The texts must
            // follow the order of KolumnaZdjec. An invalid date gives an empty cell.
            auto* item = new QTreeWidgetItem(
                ListViewZdjecia, {w.Nazwa, w.DataWizyty.toString(QStringLiteral("dd-MM-yyyy")), w.Sciezka,
                                  QString::number(w.IdZdjecia), QString::number(w.IdWizyty)});
            item->setData(KNazwa, RolaNazwy, w.Nazwa);
            // A visit opened read-only changes nothing, its captions neither.
            if (!TylkoDoOdczytu)
                item->setFlags(item->flags() | Qt::ItemIsEditable);
            // Called after the texts are set, since the bold type is decided from the visit id
            // column.
            ListViewZdjeciaCustomDrawItem(item);
        }
        m_wczytywanieZdjec = false;
    }
    for (QPushButton* b : {ButtonPowieksz, ButtonUsunZdjecie, ButtonEdytuj})
        b->setEnabled(false);
    // Eleven buttons at the style's least button width would make the tab wider than the window: on a
    // narrow window each may shrink to its own text.
    for (QPushButton* b : {ButtonDodajZdjecie, ButtonWczytajZdjecia, ButtonSkanujZdjecie, ButtonDodajJakoLink, ButtonStart,
                           ButtonPause, ButtonStop, ButtonZmienNazwe, ButtonPowieksz, ButtonUsunZdjecie, ButtonEdytuj})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 20);
    // With no row selected, adding depends on the read-only state alone; once the selection
    // changes, StanPrzyciskowZdjec decides.
    for (QPushButton* b : {ButtonDodajZdjecie, ButtonSkanujZdjecie, ButtonDodajJakoLink})
        b->setEnabled(!TylkoDoOdczytu);
    UstawPrzyciskiNagrywania();
    // The tab's name can be set by the user's settings; an empty setting falls back to the
    // built-in title.
    UstawTytulZakladki(AdvOfficePageZdjecia, ListViewZdjecia->topLevelItemCount(),
                       Ust.ZdjeciaKartaNazwa.isEmpty() ? QStringLiteral("Zdjęcia") : Ust.ZdjeciaKartaNazwa);
}

// Sets the fonts once, when WczytajZdjecia builds the row, not at each painting. A visit that gets
// its number later shows its rows in bold only after the list is loaded again. While the visit is
// unsaved (-1) no row is bold.
void TFormDaneWizyty::ListViewZdjeciaCustomDrawItem(QTreeWidgetItem* item)
{
    const bool tejWizyty = IdWizyty != -1 && item->text(KIdWizyty) == QString::number(IdWizyty);
    for (int k = 0; k < KKolumn; ++k) {
        QFont f = item->font(k);
        f.setBold(tejWizyty);
        item->setFont(k, f);
    }
}

// Collects the facts about the selection and lets StanPrzyciskowZdjec decide the buttons in one
// place. With nothing selected it passes -1 as the visit and an empty path, and the first argument
// tells that there is no row.
void TFormDaneWizyty::ListViewZdjeciaSelectItem(QObject*)
{
    QTreeWidgetItem* item = Wybrany(ListViewZdjecia);
    const PrzyciskiZdjec p =
        StanPrzyciskowZdjec(item != nullptr, MozeDodawacPliki, item ? item->text(KIdWizyty).toInt() : -1, IdWizyty,
                            WartosciUruchomienia.EdycjaDanychPoprzednichWizyt == QLatin1String("T"),
                            item ? item->text(KPlik) : QString());
    ButtonPowieksz->setEnabled(p.Podglad);
    for (QPushButton* b : {ButtonDodajZdjecie, ButtonSkanujZdjecie, ButtonDodajJakoLink, ButtonWczytajZdjecia})
        b->setEnabled(p.Dodawanie);
    // The recording buttons follow the recording, not the selection.
    UstawPrzyciskiNagrywania();
    ButtonUsunZdjecie->setEnabled(p.Usun);
    ButtonEdytuj->setEnabled(p.Edytuj);
}

// The file is chosen before the visit is saved, so cancelling the dialog does not save a new
// visit. The picture needs a visit number, which is why an unsaved visit is checked and saved
// before the copy.
void TFormDaneWizyty::ButtonDodajZdjecieClick(QObject*)
{
    if (!MirDM)
        return;
    // Done before the dialog opens, so the number can already be pasted there. The query must be
    // open and hold a row before its field is read; an empty PESEL leaves the clipboard as it was.
    if (Ust.AddPictureWithPESEL && MirDM->ADOQPacjenci.Active() && !MirDM->ADOQPacjenci.IsEmpty()) {
        const QString pesel = MirDM->ADOQPacjenci.FieldByName(QStringLiteral("PESEL")).AsString();
        if (!pesel.isEmpty())
            QGuiApplication::clipboard()->setText(pesel);
    }
    const QStringList filtry = {QStringLiteral("All (*.jpg *.jpeg *.png *.bmp *.ico *.emf *.wmf)"),
                                QStringLiteral("Wszystkie pliki (*)"),
                                QStringLiteral("JPEG Image File (*.jpeg *.jpg)"),
                                QStringLiteral("Bitmaps (*.bmp)"),
                                QStringLiteral("PDF (*.pdf)"),
                                QStringLiteral("Tiff (*.tif *.tiff)"),
                                QStringLiteral("Metafiles (*.wmf)")};
    // OpenPictureDialog1, when set, replaces Qt's dialog and gets the filters as a list; Qt's own
    // dialog takes them as one string separated by ";;".
    const QString plik = OpenPictureDialog1
                             ? OpenPictureDialog1(filtry)
                             : QFileDialog::getOpenFileName(this, QStringLiteral("Dodaj"), QString(),
                                                            filtry.join(QStringLiteral(";;")));
    if (plik.isEmpty())
        return;
    if (IdWizyty == -1) {
        if (!SprawdzDane())
            return;
        // A visit that could not be saved has no number to give its pictures: nothing is copied.
        if (!ZapiszDane() || IdWizyty < 1)
            return;
    }
    const QString folderDanych = mir::Foldery().FolderDanych;
    // A failed copy is reported first, as the database message would hide the real cause. The list
    // is reloaded after success and failure alike, so it shows what the database holds.
    const WynikDodaniaZdjecia w = DodajZdjecieWizyty(MirDM->ADOBazaMirovel, folderDanych, IdWizyty, plik);
    if (w.BladKopii)
        K().Pokaz(QStringLiteral("Pliku nie można skopiować do folderu: ")
                  + mir::DolaczDoFolderu(folderDanych, QStringLiteral("zdjecia/")) + QLatin1Char('\n') + w.Blad);
    else if (!w.IdZdjecia)
        K().Pokaz(QStringLiteral("Nie można zapisać zdjęcia w bazie danych.\n") + w.Blad);
    WczytajZdjecia(IdWizyty);
}

// Serves the preview button, the editor button and the double click. Only ButtonEdytuj as sender
// leads to the external program; any other sender opens the preview.
void TFormDaneWizyty::ButtonPowiekszClick(QObject* sender)
{
    QTreeWidgetItem* item = Wybrany(ListViewZdjecia);
    if (!item)
        return;
    const QString zapis = item->text(KPlik);
    // An empty result means the stored path was refused. It must be tested before either branch,
    // since both hand the full path on. The message shows the path as stored, because there is no
    // resolved one.
    const QString pelna = PelnaSciezkaZalacznika(zapis, 1);
    if (pelna.isEmpty()) {
        K().Pokaz(QStringLiteral("Ze względów bezpieczeństwa plik nie zostanie otwarty:\n") + zapis);
        return;
    }
    if (sender == ButtonEdytuj) {
        const QString program = Ust.ProgramEdycjaZdjec;
        // Without a configured editor the file goes to the general opening routine, and the method
        // ends there.
        if (program.isEmpty()) {
            mir::OtworzPlikLubLink(pelna, Komunikaty);
            return;
        }
        // The path is one argument whatever it holds: no shell reads it.
        const bool uruchomiony = UruchomEdytorZdjec ? UruchomEdytorZdjec(program, {pelna})
                                                    : QProcess::startDetached(program, {pelna});
        if (!uruchomiony)
            K().Pokaz(QStringLiteral("Nie można uruchomić programu: ") + program);
        return;
    }
    // PokazZdjecie, when set, takes the place of the built-in preview window and gets the same
    // path and caption.
    if (PokazZdjecie)
        PokazZdjecie(pelna, item->text(KNazwa));
    else
        PokazPowiekszenie(pelna, item->text(KNazwa), QString(), Komunikaty, this);
}

// Deletes the selected entry if it belongs to the open visit. The owner is checked here again,
// whatever state the button has: with IdWizyty 57, a row holding "56" is refused.
void TFormDaneWizyty::ButtonUsunZdjecieClick(QObject*)
{
    QTreeWidgetItem* item = Wybrany(ListViewZdjecia);
    if (!item || !MirDM)
        return;
    if (item->text(KIdWizyty) != QString::number(IdWizyty)) {
        K().Pokaz(QStringLiteral("Nie można usunąć danych wprowadzonych podczas innej wizyty!"));
        return;
    }
    if (!K().ZapytajTak(QStringLiteral("Pytanie"), QStringLiteral("Czy chcesz usunąć wybrane zdjęcie?")))
        return;
    QString blad;
    // The row leaves the list only after the removal succeeded, so on failure it stays visible and
    // the user can try again.
    if (!UsunZdjecieWizyty(MirDM->ADOBazaMirovel, mir::Foldery().FolderDanych, item->text(KIdZdjecia).toLongLong(),
                           item->text(KPlik), &blad)) {
        K().Pokaz(QStringLiteral("Nie można usunąć zdjęcia.\n") + blad);
        return;
    }
    // Destroying the item also takes it out of the tree, so the count read next is already one
    // lower. The pointer must not be used after this line.
    delete item;
    UstawTytulZakladki(AdvOfficePageZdjecia, ListViewZdjecia->topLevelItemCount(),
                       Ust.ZdjeciaKartaNazwa.isEmpty() ? QStringLiteral("Zdjęcia") : Ust.ZdjeciaKartaNazwa);
}

// Called after the user has changed a caption, so the view already shows the new text. The copy
// under RolaNazwy is the last stored name: it tells a real change from a mere redraw or font
// change, and it is what gets restored when the change is not accepted.
void TFormDaneWizyty::ListViewZdjeciaEdited(QTreeWidgetItem* item, const QString& tekst)
{
    if (!item || !MirDM)
        return;
    const QString stara = item->data(KNazwa, RolaNazwy).toString();
    if (tekst == stara)
        return;
    QString blad;
    // An empty caption is never written, because the first condition stops the call. Clearing
    // "Kolano" puts "Kolano" back without a message; a failed write puts it back too, but with the
    // error shown.
    const bool zapisano = !tekst.isEmpty()
                          && ZmienNazweZdjecia(MirDM->ADOBazaMirovel, item->text(KIdZdjecia).toLongLong(), tekst, &blad);
    // Both setData and setText below would raise itemChanged and enter this method again.
    const QSignalBlocker b(ListViewZdjecia);
    if (zapisano) {
        item->setData(KNazwa, RolaNazwy, tekst);
        return;
    }
    item->setText(KNazwa, stara);
    if (!tekst.isEmpty())
        K().Pokaz(QStringLiteral("Nie można zmienić nazwy zdjęcia.\n") + blad);
}
