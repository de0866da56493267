// The visit window's external medical documentation: the patient's referrals, files and attached documents
// of all visits, with adding a file, scanning pages into one PDF, copying to this visit, renaming, opening,
// sorting and deleting.
#include "visits/ui/TFormDaneWizyty.h"

#include "data/db/ZapisPolOkna.h"
#include "patients/ui/ZmianaNazwyDokumentu.h"
#include "data/db/MirovelBazaModule.h"
#include "data/raport/OpisyPol.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/raport/RaportForm.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/db/TADOQuery.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/uslugi/UslugiWiadomosci.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "shell/Foldery.h"
#include "shell/StronyWWW.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "visits/GrupaBadan.h"
#include "visits/InneWydruki.h"
#include "visits/Procedury.h"
#include "visits/Zwolnienia.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSignalBlocker>
#include <QtGui/QFont>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

#include <algorithm>

namespace {

// The base title only; loading and deleting pass it through TytulZLiczba with the current row
// count.
const QString kTytulDokumentacji = QStringLiteral("Dokumentacja medyczna zew.");

// Null when nothing is selected. The list is in single-selection mode, so the first selected item
// is the only one.
QTreeWidgetItem* Zaznaczony(QTreeWidget* lista)
{
    const QList<QTreeWidgetItem*> w = lista->selectedItems();
    return w.isEmpty() ? nullptr : w.first();
}

uslugi::TFormCreateWydruk* Druk()
{
    return &RejestrUslug().wydruki->FormCreateWydruk();
}

uslugi::TFormSkanuj* Skaner()
{
    return &RejestrUslug().pacjenci->FormSkanuj();
}

// The data folder is read again on each call, so no path built here outlives a change of that
// setting.
QString FolderWDanych(const QString& podfolder)
{
    return mir::DolaczDoFolderu(mir::Foldery().FolderDanych, podfolder);
}

/// The file of a deleted document that may go with its row: a regular file (no link) directly in the
/// data folder's "dokumentacja/" that no remaining `wyniki` row names. "" for anything else.
QString PlikDoUsuniecia(mir::DbConnection& db, const QString& zapisany)
{
    if (zapisany.isEmpty())
        return QString();
    // The stored text may be a bare file name, a path or a link. An empty result means the path
    // was refused, and "://" marks a link, which has no local file to remove.
    const QString pelna = PelnaSciezkaZalacznika(zapisany, 2);
    if (pelna.isEmpty() || pelna.contains(QLatin1String("://")))
        return QString();
    const QFileInfo plik(pelna);
    // isFile() follows links and would accept a link to a regular file, so links are ruled out
    // separately.
    if (plik.isSymLink() || !plik.isFile())
        return QString();
    // Both sides are compared in canonical form, with links and ".." resolved. Only the direct
    // parent counts: "dokumentacja/a.pdf" passes, while "dokumentacja/x/a.pdf" has the parent
    // "dokumentacja/x" and is refused. A missing folder gives an empty canonical path and also
    // ends here.
    const QString folder = QFileInfo(FolderWDanych(QStringLiteral("dokumentacja"))).canonicalFilePath();
    if (folder.isEmpty() || QFileInfo(plik.absolutePath()).canonicalFilePath() != folder)
        return QString();
    try {
        mir::TADOQuery q(&db);
        // Another row may name the same file in a different form, so the text as stored, the bare
        // file name and the full path are all looked for. The caller must have deleted its own row
        // already, or that row would be counted and the file would always stay.
        q.SetSQL(QStringLiteral("select count(*) as ile from wyniki where wartosc = :a or wartosc = :b or wartosc = :c"));
        q.ParamByName(QStringLiteral("a")) = zapisany;
        q.ParamByName(QStringLiteral("b")) = plik.fileName();
        q.ParamByName(QStringLiteral("c")) = pelna;
        q.Open();
        if (q.FieldByName(QStringLiteral("ile")).AsInteger() != 0)
            return QString();
    } catch (const std::exception&) {
        // Whether another row needs the file is unknown: it stays.
        return QString();
    }
    return plik.absoluteFilePath();
}

}  // namespace

// Expects the page, its buttons and the lower tab widget to exist already: it builds the list,
// gathers the buttons in one row and connects them. The handlers read the selected row back from
// the list, so the column layout set here is what they rely on.
void TFormDaneWizyty::UtworzStroneDokumentacji()
{
    QWidget* s = AdvOfficePageSkierowania;
    ListViewSkierowania = new QTreeWidget(s);
    ListViewSkierowania->setObjectName(QStringLiteral("ListViewSkierowania"));
    ListViewSkierowania->setColumnCount(DkKolumn);
    ListViewSkierowania->setHeaderLabels({QString(), QStringLiteral("Data"), QStringLiteral("Dokument"),
                                          QStringLiteral("Dodatkowe informacje")});
    ListViewSkierowania->headerItem()->setTextAlignment(DkData, Qt::AlignRight | Qt::AlignVCenter);
    ListViewSkierowania->setColumnHidden(DkPusta, true);
    ListViewSkierowania->setColumnWidth(DkData, 90);
    ListViewSkierowania->setColumnWidth(DkNazwa, 250);
    ListViewSkierowania->setColumnWidth(DkOpis, 320);
    // Columns from DkId on are storage, not display. They carry the record id, raw value, type,
    // visit id and day number as text for the handlers and for sorting.
    for (int k = DkId; k < DkKolumn; ++k)
        ListViewSkierowania->setColumnHidden(k, true);
    ListViewSkierowania->setRootIsDecorated(false);
    ListViewSkierowania->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewSkierowania->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewSkierowania->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own sorting is not switched on; clickable headers are needed for sectionClicked, which
    // leads to ListViewSkierowaniaColumnClick.
    ListViewSkierowania->header()->setSectionsClickable(true);

    ButtonSkierowaniedodaj->setText(QStringLiteral("Nowy ..."));
    ButtonskierowanieKopia->setToolTip(QStringLiteral("Tylko dla skierowania na zabiegi fizjoterapeutyczne"));
    // The tags match the kinds passed in the connections below: 1 is a document, 2 a photo.
    ButtonSkanujDokument->setProperty("Tag", 1);
    ButtonSkanujZdjecie->setProperty("Tag", 2);
    // One tab holds the whole documentation: the buttons of the former files tab and the rename button
    // join the referral buttons, and the files tab goes.
    if (auto* l = qobject_cast<QVBoxLayout*>(s->layout())) {
        // The button row is expected as the first item of the page layout; with any other layout
        // the buttons stay where they were.
        if (auto* rzad = l->count() > 0 ? qobject_cast<QHBoxLayout*>(l->itemAt(0)->layout()) : nullptr) {
            // The buttons land right after the preview button in the order listed: with preview at
            // index 3 they take 4 to 8. If preview is not in the row, indexOf gives -1 and they
            // start at 0.
            int i = rzad->indexOf(ButtonSkierowaniePodglad) + 1;
            for (QPushButton* p : {ButtonDodajDokument, ButtonSkanujDokument, ButtonZmienNazwe, SpeedButtonWyslijDokument,
                                   ButtonOswiezDokZew})
                rzad->insertWidget(i++, p);
        }
        // Runs backwards because takeAt shifts the later items down, and stops before index 0, the
        // button row. Without the spacers, the list with stretch 1 takes the free height.
        for (int i = l->count() - 1; i > 0; --i)
            if (l->itemAt(i)->spacerItem())
                delete l->takeAt(i);
        l->addWidget(ListViewSkierowania, 1);
    }
    // Inside a QDialog push buttons are auto-default, so Enter pressed in a field could set one of
    // them off.
    for (QPushButton* p : {ButtonSkierowaniedodaj, ButtonskierowanieKopia, ButtonSkierowanieUsun, ButtonSkierowaniePodglad,
                           ButtonDodajDokument, ButtonSkanujDokument, ButtonZmienNazwe, SpeedButtonWyslijDokument,
                           ButtonOswiezDokZew})
        p->setAutoDefault(false);
    // removeTab only detaches the page and does not delete it. The form takes it over as a hidden
    // child, so the pointer and any widgets still on the page stay valid.
    if (const int i = AdvOfficePagerDolny->indexOf(AdvOfficePageDokumenty); i >= 0) {
        AdvOfficePagerDolny->removeTab(i);
        AdvOfficePageDokumenty->setParent(this);
        AdvOfficePageDokumenty->hide();
    }
    UstawTytulStrony(s, kTytulDokumentacji);

    // Button states follow this signal. Code that changes the list under a QSignalBlocker has to
    // set them itself.
    connect(ListViewSkierowania, &QTreeWidget::itemSelectionChanged, this,
            [this] { ListViewSkierowaniaSelectItem(ListViewSkierowania); });
    connect(ListViewSkierowania, &QTreeWidget::itemDoubleClicked, this,
            [this] { PodgladDokumentacjiMedycznej(ListViewSkierowania); });
    connect(ListViewSkierowania->header(), &QHeaderView::sectionClicked, this,
            [this](int k) { ListViewSkierowaniaColumnClick(k); });
    connect(ButtonSkierowanieUsun, &QPushButton::clicked, this, [this] { ButtonSkierowanieUsunClick(ButtonSkierowanieUsun); });
    connect(ButtonSkierowaniedodaj, &QPushButton::clicked, this,
            [this] { ButtonSkierowaniedodajClick(ButtonSkierowaniedodaj); });
    connect(ButtonskierowanieKopia, &QPushButton::clicked, this,
            [this] { ButtonskierowanieKopiaClick(ButtonskierowanieKopia); });
    connect(ButtonSkierowaniePodglad, &QPushButton::clicked, this,
            [this] { PodgladDokumentacjiMedycznej(ButtonSkierowaniePodglad); });
    connect(ButtonDodajDokument, &QPushButton::clicked, this, [this] { DodajPlikDoDokumentacji(ButtonDodajDokument); });
    connect(ButtonSkanujDokument, &QPushButton::clicked, this, [this] { ButtonSkanujZdjecieClick(ButtonSkanujDokument, 1); });
    connect(ButtonSkanujZdjecie, &QPushButton::clicked, this, [this] { ButtonSkanujZdjecieClick(ButtonSkanujZdjecie, 2); });
    connect(ButtonZmienNazwe, &QPushButton::clicked, this, [this] { ButtonZmienNazweClick(ButtonZmienNazwe); });
    connect(ButtonOswiezDokZew, &QPushButton::clicked, this, [this] { WczytajDokumentacjeZewnetrzna(IdPacjenta()); });
}

// File names and rows of new documents carry the visit id, so a new visit (IdWizyty -1) is
// validated and saved first. The final test looks at the id rather than at the save call: a save
// that left it at -1 counts as failure and the caller stops.
bool TFormDaneWizyty::WizytaZapisanaDlaDokumentu()
{
    if (IdWizyty == -1) {
        if (!SprawdzDane())
            return false;
        ZapiszDane();
    }
    return IdWizyty != -1;
}

// The plain reload, used after each change; it adds nothing to the visit's message.
void TFormDaneWizyty::WczytajDokumentacjeZewnetrzna(int idPacjenta)
{
    WczytajDokumentacjeZewnetrzna(idPacjenta, false);
}

// Rebuilds the list from the database, which also drops the selection. With zalaczniki set, files
// of this visit are handed to the e-mail form as well. Without a connection the list ends up
// empty.
void TFormDaneWizyty::WczytajDokumentacjeZewnetrzna(int idPacjenta, bool zalaczniki)
{
    QList<mir::wizyta::WierszDokumentacji> wiersze;
    {
        // clear() would otherwise report a selection change in the middle of the reload.
        const QSignalBlocker b(ListViewSkierowania);
        ListViewSkierowania->clear();
    }
    if (MirDM && MirDM->ADOBazaMirovel.Connected()) {
        try {
            mir::TADOQuery q(&MirDM->ADOBazaMirovel);
            // Type 2 is a referral with its form fields packed into wartosc; in types 4 and 5
            // wartosc names a file or link. Rows of the same date are ordered by falling id, so
            // the later record comes first.
            q.SetSQL(QStringLiteral("select id_wynik, typ, nazwa, wartosc, data, ID_WYNIK_WIZYTA from wyniki"
                                    " where (typ=2 or typ=4 or typ=5) and IDPAC = :p order by data desc, id_wynik desc"));
            q.ParamByName(QStringLiteral("p")) = idPacjenta;
            q.Open();
            QList<QTreeWidgetItem*> pozycje;
            for (; !q.Eof(); q.Next()) {
                const QDate data = q.FieldByName(QStringLiteral("data")).AsDateTime().date();
                const int typ = q.FieldByName(QStringLiteral("typ")).AsInteger();
                const QString wartosc = q.FieldByName(QStringLiteral("wartosc")).AsString();
                mir::TField& wizyta = q.FieldByName(QStringLiteral("ID_WYNIK_WIZYTA"));
                QStringList t(DkKolumn);
                t[DkData] = data.toString(QStringLiteral("dd-MM-yyyy"));
                t[DkNazwa] = q.FieldByName(QStringLiteral("nazwa")).AsString();
                // For files this column equals the raw value, so preview and copy may use it as a
                // path. For type 2 it is only a readable summary, and the raw text has to come
                // from DkWartosc.
                t[DkOpis] = typ == 2 ? mir::wizyta::OpisSkierowaniaFizjo(wartosc) : wartosc;
                t[DkId] = QString::number(q.FieldByName(QStringLiteral("id_wynik")).AsInteger());
                t[DkWartosc] = wartosc;
                t[DkTyp] = QString::number(typ);
                t[DkIdWizyty] = wizyta.IsNull() ? QString() : wizyta.AsString();
                // The shown date cannot be sorted as text: "02-01-2024" would come before
                // "31-12-2023". The day number is compared instead, and a missing date gets 0.
                t[DkDzien] = QString::number(data.isValid() ? NumerDnia(data) : 0);
                auto* it = new QTreeWidgetItem(t);
                // Keeps the name as the database returned it beside the shown text; renaming is
                // given this role.
                it->setData(DkNazwa, RolaOdczytana, q.FieldByName(QStringLiteral("nazwa")).Value());
                it->setTextAlignment(DkData, Qt::AlignRight | Qt::AlignVCenter);
                pozycje << it;
                wiersze.append({typ, t[DkIdWizyty], t[DkNazwa], wartosc});
            }
            ListViewSkierowania->addTopLevelItems(pozycje);
            for (QTreeWidgetItem* it : pozycje)
                ListViewSkierowaniaCustomDrawItem(it);
        } catch (const std::exception&) {
            // The list shows what was read.
        }
    }
    // The list is in its loaded order again: newest first.
    SortowanieDokumentacji = -1;
    // Nothing is selected after a reload and the clearing was silent, so the buttons that need a
    // row are switched off here. Adding, scanning and refreshing need no row and are left alone.
    for (QPushButton* p : {ButtonskierowanieKopia, ButtonSkierowanieUsun, ButtonSkierowaniePodglad,
                           SpeedButtonWyslijDokument, ButtonZmienNazwe})
        p->setEnabled(false);
    UstawTytulStrony(AdvOfficePageSkierowania,
                     TytulZLiczba(kTytulDokumentacji, ListViewSkierowania->topLevelItemCount()));
    // Only this visit's own files go with its message, and only from the data folder.
    if (UslugiWiadomosci* w = RejestrUslug().wiadomosci; zalaczniki && w)
        for (const mir::wizyta::ZalacznikWizyty& z :
             mir::wizyta::ZalacznikiWizyty(wiersze, IdWizyty, mir::Foldery().FolderDanych))
            w->FormSendEmail().DodajZalacznik(z.Plik);
}

// Sets every button from the selected row and the user's right to add files. It also runs with no
// selection, where the visit id becomes -1 and the type 0.
void TFormDaneWizyty::ListViewSkierowaniaSelectItem(QObject*)
{
    QTreeWidgetItem* it = Zaznaczony(ListViewSkierowania);
    const bool s = it != nullptr;
    const bool r = MozeDodawacPliki;
    const int v = s ? IdWizytyZTekstu(it->text(DkIdWizyty)) : -1;
    const int t = s ? it->text(DkTyp).toInt() : 0;
    ButtonskierowanieKopia->setEnabled(s && r);
    ButtonZmienNazwe->setEnabled(s && r);
    ButtonSkierowaniedodaj->setEnabled(r);
    ButtonSkanujDokument->setEnabled(r);
    ButtonDodajDokument->setEnabled(r);
    // Deleting has a stricter condition than copying or renaming: the row's visit is weighed
    // against the open one, together with the setting for editing earlier visits.
    ButtonSkierowanieUsun->setEnabled(
        s && MoznaZmienicWiersz(r, v, IdWizyty, WartoscPozwala(WartosciUruchomienia.EdycjaDanychPoprzednichWizyt)));
    // Only types 4 and 5 have something to open or send. The right to add files plays no part, so
    // a user without it can still view them.
    ButtonSkierowaniePodglad->setEnabled(s && (t == 4 || t == 5));
    SpeedButtonWyslijDokument->setEnabled(s && (t == 4 || t == 5));
    ButtonOswiezDokZew->setEnabled(true);
}

// The order matters: database row, then file, then list item. If the SQL fails, both the file and
// the list stay as they were.
void TFormDaneWizyty::ButtonSkierowanieUsunClick(QObject*)
{
    QTreeWidgetItem* it = Zaznaczony(ListViewSkierowania);
    if (!it || !MirDM)
        return;
    // A row of no visit keeps -1 or nothing there.
    const int wizyta = IdWizytyZTekstu(it->text(DkIdWizyty));
    // With visit 12 open, a row of visit 9 is refused unless UsuwanieZalacznikow is set; a row of
    // visit 12 or of no visit goes on to the question.
    if (!WartosciUruchomienia.UsuwanieZalacznikow && wizyta != -1 && wizyta != IdWizyty) {
        K().Pokaz(QStringLiteral("Nie można usunąć danych wprowadzonych podczas innej wizyty!"));
        return;
    }
    if (!K().ZapytajTak(QStringLiteral("Pytanie"), QStringLiteral("Czy chcesz usunąć wybraną pozycję rejestru?")))
        return;
    const QString zapisany = it->text(DkWartosc);
    const int typ = it->text(DkTyp).toInt();
    if (!WykonajSQL(QStringLiteral("delete from wyniki where id_wynik=?"), false, {it->text(DkId).toInt()}))
        return;
    // The document's own copy goes with its last row; files elsewhere and links are never touched.
    if (typ == 4 || typ == 5) {
        // The row is gone by now, so the count inside covers only other rows that still need the
        // file.
        const QString plik = PlikDoUsuniecia(MirDM->ADOBazaMirovel, zapisany);
        if (!plik.isEmpty())
            QFile::remove(plik);
    }
    {
        // No other row is selected in its place: the next click must not delete what the user did not pick.
        const QSignalBlocker b(ListViewSkierowania);
        // Deleting a QTreeWidgetItem also takes it out of its tree; the pointer must not be used
        // after this.
        delete it;
        ListViewSkierowania->clearSelection();
        ListViewSkierowania->setCurrentItem(nullptr);
    }
    UstawTytulStrony(AdvOfficePageSkierowania,
                     TytulZLiczba(kTytulDokumentacji, ListViewSkierowania->topLevelItemCount()));
    // The removal ran with signals blocked, so the buttons are brought in line with the empty
    // selection here.
    ListViewSkierowaniaSelectItem(ListViewSkierowania);
}

// Does nothing for an unsaved visit; unlike adding a file, it does not save the visit first.
void TFormDaneWizyty::ButtonSkierowaniedodajClick(QObject*)
{
    if (IdWizyty == -1)
        return;
    PopupMenu2Popup(ButtonSkierowaniedodaj);
    // The point (0, height) is the button's lower left corner, so the menu opens just beneath it.
    PopupMenu2->popup(ButtonSkierowaniedodaj->mapToGlobal(QPoint(0, ButtonSkierowaniedodaj->height())));
}

// A referral is copied by opening its form filled with the old data, so the user can still change
// it. A file is copied straight into this visit's documentation. Either way an unsaved visit is
// saved first.
void TFormDaneWizyty::ButtonskierowanieKopiaClick(QObject*)
{
    QTreeWidgetItem* it = Zaznaczony(ListViewSkierowania);
    if (!it || !WizytaZapisanaDlaDokumentu())
        return;
    if (it->text(DkTyp).toInt() == 2) {
        // The referral form fills itself from the shared record when it is opened for a copy.
        mir::WczytajRaportZTekstu(mir::gRaportForm, it->text(DkWartosc));
        // The target visit and patient are set before the form opens, and the added flag is
        // cleared so that a value from earlier use does not carry over.
        if (uslugi::TFormCreateWydruk* f = Druk()) {
            f->IdWizytyDokumentacji = IdWizyty;
            f->DodanoDoDokumentacji = false;
            f->UstawPacjentaDokumentacji(true, IdPacjenta(), QString());
        }
        nazabiegifizjoterapeutyczne1Click(ButtonskierowanieKopia, 109);
        return;
    }
    uslugi::TFormCreateWydruk* f = Druk();
    const QString zrodlo = PelnaSciezkaZalacznika(it->text(DkOpis), 2);
    // -1 means no record was added, so the list needs no reload.
    if (f->DodajDoDokumentacji(it->text(DkNazwa), zrodlo, IdWizyty, IdPacjenta()) != -1)
        WczytajDokumentacjeZewnetrzna(IdPacjenta());
}

// Serves both the double click and the preview button. The button is disabled for referrals but a
// double click is not, hence the type check.
void TFormDaneWizyty::PodgladDokumentacjiMedycznej(QObject*)
{
    QTreeWidgetItem* it = Zaznaczony(ListViewSkierowania);
    if (!it)
        return;
    // A referral keeps its description there, no file.
    const int typ = it->text(DkTyp).toInt();
    if (typ != 4 && typ != 5)
        return;
    const QString zapisany = it->text(DkOpis);
    const QString pelna = PelnaSciezkaZalacznika(zapisany, 2);
    // An empty path means it was refused; the message shows the stored text so the user can tell
    // which entry it concerns.
    if (pelna.isEmpty()) {
        K().Pokaz(QStringLiteral("Ze względów bezpieczeństwa plik nie zostanie otwarty:\n") + zapisany);
        return;
    }
    mir::OtworzPlikLubLink(pelna, Komunikaty);
}

void TFormDaneWizyty::DodajPlikDoDokumentacji(QObject*)
{
    if (!MirDM)
        return;
    // OpenDialog1, when set, supplies the path in place of the standard file dialog.
    const QString plik = OpenDialog1 ? OpenDialog1()
                                     : QFileDialog::getOpenFileName(this, QStringLiteral("Dodaj plik..."));
    // The cancelled dialog is tested first, so cancelling does not save a new visit as a side
    // effect.
    if (plik.isEmpty() || !WizytaZapisanaDlaDokumentu())
        return;
    const QFileInfo info(plik);
    // suffix() takes only the last part: "wynik.tar.gz" is stored with ".gz", and
    // completeBaseName() below makes "wynik.tar" the document's name. A file without an extension
    // gets no dot.
    const QString rozszerzenie = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString folder = FolderWDanych(QStringLiteral("dokumentacja/"));
    mir::UtworzFolder(folder);
    QString blad;
    // For visit 12 the copy's name is based on "dokument_zw_12", and a free name is chosen so
    // existing files are kept. The result is a bare file name, empty on failure with the reason in
    // blad.
    const QString nazwa = mir::KopiujDoWolnegoPliku(plik, folder, QStringLiteral("dokument_zw_%1").arg(IdWizyty),
                                                    rozszerzenie, &blad);
    if (nazwa.isEmpty()) {
        K().Pokaz(QStringLiteral("Pliku nie można skopiować do folderu: ") + folder + QLatin1Char('\n') + blad);
        return;
    }
    int idNowego = -1;
    // The row stores just the file name; PelnaSciezkaZalacznika turns it into a path when it is
    // needed.
    if (!ZapiszWynik(*MirDM, IdPacjenta(), IdWizyty, -1, 4, -1, info.completeBaseName(), nazwa, idNowego))
        QFile::remove(mir::DolaczDoFolderu(folder, nazwa));  // no row names the copy: it would be lost on disk
    WczytajDokumentacjeZewnetrzna(IdPacjenta());
}

// Works in two modes. Normally the scanning window is modal and the result is stored when it
// closes. With gSkanujOfline it stays open beside this form and stores through a callback.
void TFormDaneWizyty::ButtonSkanujZdjecieClick(QObject*, int tag)
{
    uslugi::TFormSkanuj* s = Skaner();
    const bool bezBlokady = Ust.gSkanujOfline;
    // A window already open is only switched to the requested kind and raised. Przygotuj is not
    // called again and the callback set at its opening stays in force.
    if (bezBlokady && s->Widoczne()) {
        s->Ustaw(tag, false);
        s->PokazNaWierzchu();
        return;
    }
    if (!WizytaZapisanaDlaDokumentu())
        return;
    s->Ustaw(tag, !bezBlokady);
    s->Przygotuj(1);
    if (!bezBlokady) {
        // Result 1 is the accepted scan; on any other result nothing is stored.
        if (s->ShowModal() == 1)
            DodajSkanDokumentu(tag);
        return;
    }
    // The callback holds this form and runs later, when the user saves in the scanning window.
    // DodajSkanDokumentu therefore checks that the form is still visible.
    s->UstawZapis(1, [this](int rodzaj) { DodajSkanDokumentu(rodzaj); });
    s->PokazNaWierzchu();
}

// Matters only for the non-blocking mode; a modal scanner has already closed by the time ShowModal
// returns.
void TFormDaneWizyty::ZamknijSkanerBezBlokady()
{
    if (!Ust.gSkanujOfline)
        return;
    if (uslugi::TFormSkanuj* s = Skaner(); s && s->Widoczne())
        s->Zamknij();
}

// Joins the scanned pages into one PDF, records it, reloads the matching list and then clears the
// page files. It returns false before anything is recorded if the PDF cannot be made.
bool TFormDaneWizyty::DodajSkanDokumentu(int rodzaj)
{
    uslugi::TFormSkanuj* s = Skaner();
    if (!s || !MirDM)
        return false;
    if (Ust.gSkanujOfline && !isVisible()) {
        K().Pokaz(QStringLiteral("Formularz danych wizyty nie jest otwarty!"));
        return false;
    }
    // Kind 2 goes to "zdjecia/" and the zdjecia table; any other value is treated as a document
    // for "dokumentacja/" and wyniki.
    const QString folder = FolderWDanych(rodzaj == 2 ? QStringLiteral("zdjecia/") : QStringLiteral("dokumentacja/"));
    mir::UtworzFolder(folder);
    const QStringList strony = s->StronyDokumentu();
    const QString nazwa = mir::UtworzWolnyPlik(folder, QStringLiteral("skan_dokumentu_%1").arg(IdWizyty),
                                               QStringLiteral(".pdf"));
    const QString pdf = nazwa.isEmpty() ? QString() : mir::DolaczDoFolderu(folder, nazwa);
    uslugi::TFormCreateWydruk* f = Druk();
    // The file name is taken before the PDF is written, so a failed write must also remove
    // whatever stands at that path.
    if (pdf.isEmpty() || !f || !f->ZapiszObrazyJakoPDF(pdf, strony)) {
        if (!pdf.isEmpty())
            QFile::remove(pdf);
        // The pages stay, and so does a scanning window that does not block: nothing scanned is lost.
        K().Pokaz(QStringLiteral("Pliku nie można utworzyć lub nie można go skopiować do folderu: ") + folder);
        return false;
    }
    if (rodzaj == 2) {
        // Only the bare file name goes into SCIEZKA; the values follow the order of the columns.
        WykonajSQL(QStringLiteral("insert into zdjecia (IDWIZYTYZDJECIA, NAZWA, SCIEZKA) values (?, ?, ?)"), false,
                   {IdWizyty, s->NazwaSkanu(), nazwa});
        WczytajZdjecia(IdWizyty);
    } else {
        int idNowego = -1;
        ZapiszWynik(*MirDM, IdPacjenta(), IdWizyty, -1, 4, -1, s->NazwaSkanu(), nazwa, idNowego);
        WczytajDokumentacjeZewnetrzna(IdPacjenta());
    }
    // The page images go only now that the PDF holds them. The failure path above returns earlier
    // and leaves them for another try.
    for (const QString& strona : strony)
        if (QFileInfo::exists(strona))
            QFile::remove(strona);
    if (Ust.gSkanujOfline)
        s->Zamknij();
    return true;
}

// The record id, the list item and the role with the name as read are passed on together; no
// reload follows here.
void TFormDaneWizyty::ButtonZmienNazweClick(QObject*)
{
    QTreeWidgetItem* it = Zaznaczony(ListViewSkierowania);
    if (!it || !MirDM || !WizytaZapisanaDlaDokumentu())
        return;
    ZapytajIZmienNazweDokumentu(this, PodajTekst, [this](const QString& t) { K().Pokaz(t); }, MirDM->ADOBazaMirovel,
                                it->text(DkId).toLongLong(), it, DkNazwa, RolaOdczytana);
}

void TFormDaneWizyty::ListViewSkierowaniaColumnClick(int kolumna)
{
    // The number is the column and its sign the direction. After loading it is -1, so a click on
    // the date (1) gives 1, oldest first, and another click -1 again. A click on the name then
    // gives 2, and a repeat -2.
    if (kolumna == SortowanieDokumentacji || kolumna == -SortowanieDokumentacji)
        SortowanieDokumentacji = -SortowanieDokumentacji;
    else
        SortowanieDokumentacji = kolumna;
    QList<QTreeWidgetItem*> pozycje;
    // Remembered before the items are taken out, because taking an item also drops its selection.
    QTreeWidgetItem* wybrany = Zaznaczony(ListViewSkierowania);
    {
        const QSignalBlocker b(ListViewSkierowania);
        // The items are taken, not cleared, since clear() would delete them. With signals blocked
        // the buttons keep their state, which still fits because the same row is selected again.
        while (ListViewSkierowania->topLevelItemCount() > 0)
            pozycje << ListViewSkierowania->takeTopLevelItem(0);
        const int d = SortowanieDokumentacji;
        // A stable sort keeps equal rows in their previous order: sorting by date and then by name
        // leaves documents of the same name in date order.
        std::stable_sort(pozycje.begin(), pozycje.end(), [this, d](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            return ListViewSkierowaniaCompare(a, b, d) < 0;
        });
        ListViewSkierowania->addTopLevelItems(pozycje);
        if (wybrany)
            wybrany->setSelected(true);
    }
}

// Negative, zero or positive as a before, equal to or after b. For a negative d the result is
// negated, so equal rows remain equal in both directions.
int TFormDaneWizyty::ListViewSkierowaniaCompare(QTreeWidgetItem* a, QTreeWidgetItem* b, int d) const
{
    int w = 0;
    switch (qAbs(d)) {
    case 1: {
        const qint64 x = a->text(DkDzien).toLongLong(), y = b->text(DkDzien).toLongLong();
        w = x < y ? -1 : (x > y ? 1 : 0);
        break;
    }
    // Here the sort number serves directly as the column index, so the name and description
    // columns must keep positions 2 and 3.
    case 2:
    case 3: w = QString::localeAwareCompare(a->text(qAbs(d)), b->text(qAbs(d))); break;
    default: w = QString::localeAwareCompare(a->text(DkPusta), b->text(DkPusta)); break;
    }
    return d < 0 ? -w : w;
}

// Shows rows of the open visit in bold. The -1 test is needed because rows of no visit also
// convert to -1 and would all match an unsaved visit. It runs once per row after loading, not
// while painting, so a change of IdWizyty shows only after a reload.
void TFormDaneWizyty::ListViewSkierowaniaCustomDrawItem(QTreeWidgetItem* item)
{
    const bool pogrubiony = IdWizyty != -1 && IdWizytyZTekstu(item->text(DkIdWizyty)) == IdWizyty;
    for (int k = 0; k < DkKolumn; ++k) {
        QFont f = item->font(k);
        f.setBold(pogrubiony);
        item->setFont(k, f);
    }
}
