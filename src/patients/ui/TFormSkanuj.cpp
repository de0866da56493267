/*
 * Scans a document page by page, lets the user order, turn and delete the pages, and hands over
 * their JPEG paths. Button3Click picks the device and starts a worker thread; ZakonczSkan takes
 * the result back on the window's thread and adds the page. The page list is the working state:
 * its hidden second column holds each page's file path. Accepting copies those paths to PlikiStron
 * and sets Zatwierdzone, which must happen before the window closes, because closing deletes the
 * files of an unaccepted document.
 */
#include "patients/ui/TFormSkanuj.h"

#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/util/ZapisPliku.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWydrukow.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Shared by the failure paths of ZakonczSkan, for a device error and for a page that could not be
// stored.
const QString kBladSkanowania = QStringLiteral("Wystąpił błąd podczas skanowania dokumentu!");
const QString kBrakStron = QStringLiteral("Nie zeskanowano żadnej strony!");

// Names the widget and returns the same pointer with its own type, so a widget can be created,
// named and assigned in one expression. The name is read as Latin-1.
template <class T>
T* Nazwany(T* w, const char* nazwa)
{
    w->setObjectName(QString::fromLatin1(nazwa));
    return w;
}

// Dereferences the registry's print service, so that service must be registered before a page is
// scanned, turned or painted.
uslugi::TFormCreateWydruk* Wydruki()
{
    return &RejestrUslug().wydruki->FormCreateWydruk();
}

/// The device, source, colour mode and resolution of one scan.
class WyborSkanera : public QDialog {
public:
    // Keeps a reference to the scanner, which must therefore outlive the dialog; Button3Click
    // ensures this by holding a shared pointer around it. The device list is read once, here, so a
    // scanner plugged in later appears when the dialog is next opened.
    WyborSkanera(mir::Skaner& skaner, QWidget* rodzic) : QDialog(rodzic), skaner_(skaner)
    {
        setObjectName(QStringLiteral("FormWyborSkanera"));
        setWindowTitle(QStringLiteral("Wybór urządzenia"));
        auto* uklad = new QVBoxLayout(this);
        auto* pola = new QFormLayout;
        uklad->addLayout(pola);
        Urzadzenia = Nazwany(new QComboBox(this), "ComboBoxUrzadzenia");
        Zrodla = Nazwany(new QComboBox(this), "ComboBoxZrodlo");
        Tryby = Nazwany(new QComboBox(this), "ComboBoxTryb");
        Rozdzielczosci = Nazwany(new QComboBox(this), "ComboBoxRozdzielczosc");
        Urzadzenia->setMinimumWidth(320);
        pola->addRow(QStringLiteral("Urządzenie:"), Urzadzenia);
        pola->addRow(QStringLiteral("Źródło:"), Zrodla);
        pola->addRow(QStringLiteral("Tryb kolorów:"), Tryby);
        pola->addRow(QStringLiteral("Rozdzielczość (dpi):"), Rozdzielczosci);
        Brak = Nazwany(new QLabel(QStringLiteral("Nie znaleziono żadnego skanera."), this), "LabelBrakUrzadzen");
        uklad->addWidget(Brak);
        Przyciski = new QDialogButtonBox(this);
        Ok = Nazwany(Przyciski->addButton(QStringLiteral("Skanuj"), QDialogButtonBox::AcceptRole), "ButtonSkanuj");
        Nazwany(Przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole), "ButtonAnuluj");
        uklad->addWidget(Przyciski);
        connect(Przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(Przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);

        // The devices are listed on the window's own thread, so the window does not respond until
        // the loop ends; the wait cursor shows that.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The description is what the user sees, while the device name travels as item data and is
        // what Opcje and Wybor read back.
        for (const mir::UrzadzenieSkanera& u : skaner_.Urzadzenia())
            Urzadzenia->addItem(u.Opis, u.Nazwa);
        QApplication::restoreOverrideCursor();
        Brak->setVisible(Urzadzenia->count() == 0);
        Ok->setEnabled(Urzadzenia->count() > 0);
        // Connected after the list is filled, since adding the first item changes the current
        // index and would already query the device. The direct call that follows fills the options
        // once for the initial device.
        connect(Urzadzenia, &QComboBox::currentIndexChanged, this, &WyborSkanera::Opcje);
        Opcje();
    }

    // Empty lists give empty strings, and a missing resolution gives 0, because an invalid
    // QVariant converts to 0.
    mir::UstawieniaSkanu Wybor() const
    {
        mir::UstawieniaSkanu u;
        u.Urzadzenie = Urzadzenia->currentData().toString();
        u.Zrodlo = Zrodla->currentText();
        u.Tryb = Tryby->currentText();
        u.Rozdzielczosc = Rozdzielczosci->currentData().toInt();
        return u;
    }

    QComboBox *Urzadzenia, *Zrodla, *Tryby, *Rozdzielczosci;
    QLabel* Brak;
    QDialogButtonBox* Przyciski;
    QPushButton* Ok;

private:
    // Refills the three option lists for the chosen device. They are cleared first, so with no
    // device selected they stay empty and nothing is asked of the scanner.
    void Opcje()
    {
        Zrodla->clear();
        Tryby->clear();
        Rozdzielczosci->clear();
        if (Urzadzenia->currentIndex() < 0)
            return;
        const mir::MozliwosciSkanera m = skaner_.Mozliwosci(Urzadzenia->currentData().toString());
        Zrodla->addItems(m.Zrodla);
        Tryby->addItems(m.Tryby);
        // The colour picture is what the office asks for by default.
        const int kolor = std::max<int>(m.Tryby.indexOf(QStringLiteral("Color")), m.Tryby.indexOf(QStringLiteral("Colour")));
        // indexOf gives -1 for a missing name, so the larger of the two is the position of
        // whichever spelling exists. With modes Lineart, Gray, Color the values are 2 and -1, and
        // entry 2 is chosen; with neither spelling the first mode stays.
        if (kolor >= 0)
            Tryby->setCurrentIndex(kolor);
        for (int r : m.Rozdzielczosci)
            Rozdzielczosci->addItem(QString::number(r), r);
        // Tries the device's default, then 300, and otherwise leaves the first entry, which became
        // current when it was added. With 75, 150, 300 and a default of 200, the first search
        // fails and 300 is chosen.
        int i = Rozdzielczosci->findData(m.DomyslnaRozdzielczosc);
        if (i < 0)
            i = Rozdzielczosci->findData(300);
        if (i >= 0)
            Rozdzielczosci->setCurrentIndex(i);
        // A device that reports no values for an option leaves its list greyed out, and Wybor then
        // passes on the empty value.
        Zrodla->setEnabled(Zrodla->count() > 0);
        Tryby->setEnabled(Tryby->count() > 0);
        Rozdzielczosci->setEnabled(Rozdzielczosci->count() > 0);
    }

    mir::Skaner& skaner_;
};

}  // namespace

// Builds the widgets, then wires them, and calls Przygotuj last because it works on the list and
// buttons created here.
TFormSkanuj::TFormSkanuj(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSkanuj"));
    setWindowTitle(QStringLiteral("Skanowanie dokumentu"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* uklad = new QHBoxLayout(this);

    auto* lewa = new QVBoxLayout;
    uklad->addLayout(lewa);
    Button3 = Nazwany(new QPushButton(QStringLiteral("Rozpocznij skanowanie"), this), "Button3");
    Button3->setMinimumHeight(36);
    lewa->addWidget(Button3);
    lewa->addWidget(new QLabel(QStringLiteral("Nazwa dokumentu"), this));
    AdvEditNazwaDookumentu = Nazwany(new QLineEdit(this), "AdvEditNazwaDookumentu");
    lewa->addWidget(AdvEditNazwaDookumentu);
    auto* strony = new QHBoxLayout;
    lewa->addLayout(strony, 1);
    ListViewStrony = Nazwany(new QTreeWidget(this), "ListViewStrony");
    ListViewStrony->setColumnCount(2);
    ListViewStrony->setHeaderLabels({QStringLiteral("Strony"), QString()});
    // Column 1 carries the path of the page's file. It is the link between a list row and the
    // disk, so code that replaces a file must update this text too.
    ListViewStrony->setColumnHidden(1, true);
    ListViewStrony->setRootIsDecorated(false);
    ListViewStrony->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewStrony->setMinimumWidth(200);
    strony->addWidget(ListViewStrony, 1);
    auto* strzalki = new QVBoxLayout;
    strony->addLayout(strzalki);
    SpeedButtonGora = Nazwany(new QToolButton(this), "SpeedButtonGora");
    SpeedButtonGora->setArrowType(Qt::UpArrow);
    SpeedButtonGora->setToolTip(QStringLiteral("Przesuń stronę w górę"));
    SpeedButtonDol = Nazwany(new QToolButton(this), "SpeedButtonDol");
    SpeedButtonDol->setArrowType(Qt::DownArrow);
    SpeedButtonDol->setToolTip(QStringLiteral("Przesuń stronę w dół"));
    strzalki->addWidget(SpeedButtonGora);
    strzalki->addWidget(SpeedButtonDol);
    strzalki->addStretch();
    ButtonUsun = Nazwany(new QPushButton(QStringLiteral("Usuń"), this), "ButtonUsun");
    lewa->addWidget(ButtonUsun);

    auto* prawa = new QVBoxLayout;
    uklad->addLayout(prawa, 1);
    GroupBoxPodglad = Nazwany(new QGroupBox(QStringLiteral(" Podgląd "), this), "GroupBoxPodglad");
    auto* podglad = new QVBoxLayout(GroupBoxPodglad);
    PaintBoxGlowneZdjecie = Nazwany(new QWidget(GroupBoxPodglad), "PaintBoxGlowneZdjecie");
    PaintBoxGlowneZdjecie->setMinimumSize(360, 420);
    // The preview is a plain QWidget, so its painting is done from eventFilter instead of a
    // subclass.
    PaintBoxGlowneZdjecie->installEventFilter(this);
    podglad->addWidget(PaintBoxGlowneZdjecie);
    prawa->addWidget(GroupBoxPodglad, 1);
    AdvGroupBoxObrot = Nazwany(new QGroupBox(QStringLiteral(" Obrót "), this), "AdvGroupBoxObrot");
    auto* obrot = new QHBoxLayout(AdvGroupBoxObrot);
    const struct {
        const char* nazwa;
        const char* tekst;
        int tag;
    } obroty[] = {{"SpeedButton1", "W prawo o 90°", 1},
                  {"SpeedButton2", "W lewo o 90°", 2},
                  {"SpeedButton3", "Obrót o 180°", 3},
                  {"SpeedButton4", "Przerzuć w poziomie", 4},
                  {"SpeedButton5", "Przerzuć w pionie", 5}};
    for (const auto& o : obroty) {
        auto* b = Nazwany(new QPushButton(QString::fromUtf8(o.tekst), AdvGroupBoxObrot), o.nazwa);
        // The tag goes through SpeedButton1Click to ObrocObrazJpeg as the kind of turn, so these
        // numbers must match what that routine expects. ZakonczSkan uses 0 there for a new page.
        b->setProperty("Tag", o.tag);
        obrot->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b] { SpeedButton1Click(b->property("Tag").toInt()); });
    }
    prawa->addWidget(AdvGroupBoxObrot);
    auto* dol = new QHBoxLayout;
    prawa->addLayout(dol);
    dol->addStretch();
    SpeedButtonZatwierdz = Nazwany(new QPushButton(QStringLiteral("Dołącz do danych pacjenta"), this), "SpeedButtonZatwierdz");
    Button1 = Nazwany(new QPushButton(QStringLiteral("Zamknij"), this), "Button1");
    dol->addWidget(SpeedButtonZatwierdz);
    dol->addWidget(Button1);

    connect(Button3, &QPushButton::clicked, this, &TFormSkanuj::Button3Click);
    connect(ListViewStrony, &QTreeWidget::itemSelectionChanged, this, &TFormSkanuj::ListViewStronySelectItem);
    connect(SpeedButtonGora, &QToolButton::clicked, this, &TFormSkanuj::SpeedButtonGoraClick);
    connect(SpeedButtonDol, &QToolButton::clicked, this, &TFormSkanuj::SpeedButtonDolClick);
    connect(ButtonUsun, &QPushButton::clicked, this, &TFormSkanuj::ButtonUsunClick);
    connect(SpeedButtonZatwierdz, &QPushButton::clicked, this, &TFormSkanuj::SpeedButtonZatwierdzClick);
    connect(Button1, &QPushButton::clicked, this, &TFormSkanuj::Button1Click);
    Przygotuj(0);
}

// The worker's progress callback uses this object, so the thread must have ended before the object
// goes. The list can still be read here, as QWidget deletes its children after this body.
TFormSkanuj::~TFormSkanuj()
{
    // The program ends: a scan under way is stopped, and pages not handed over leave no file behind.
    if (watek_) {
        porzuc_ = true;
        skaner_->Przerwij();
        watek_->wait();
    }
    UsunNiezatwierdzone();
}

void TFormSkanuj::Komunikat(const QString& tekst) { mir::KomunikatyLubOkienne(Komunikaty).Pokaz(tekst); }

// Modalne decides how acceptance ends: through accept() when true, through the function registered
// for Tryb when false. RodzajDokumentu is the argument that function receives.
void TFormSkanuj::Ustaw(int rodzajDokumentu, bool modalne)
{
    RodzajDokumentu = rodzajDokumentu;
    Modalne = modalne;
}

// Starts a new document. Only the list and the state are cleared, not the files, so pages accepted
// earlier remain on disk for whoever received them. Zatwierdzone must go back to false, or the new
// pages would survive a cancelled window.
void TFormSkanuj::Przygotuj(int tryb)
{
    Tryb = tryb;
    AdvGroupBoxObrot->setVisible(false);
    ListViewStrony->clear();
    Button3->setText(QStringLiteral("Skanuj pierwszą stronę"));
    SpeedButtonGora->setEnabled(false);
    SpeedButtonDol->setEnabled(false);
    ButtonUsun->setEnabled(false);
    Zatwierdzone = false;
    PlikiStron.clear();
}

// Also serves a window that is already open: show() then changes nothing, and raising and
// activating bring it to the front.
void TFormSkanuj::PokazNaWierzchu()
{
    setModal(false);
    show();
    raise();
    activateWindow();
}

// Maps Qt's result to 1 for accepted and 2 for anything else, so a rejected dialog gives 2 and not
// Qt's 0.
int TFormSkanuj::ShowModal() { return exec() == QDialog::Accepted ? 1 : 2; }

// Keeps one function per mode; registering the same mode again replaces the earlier one. An empty
// function counts as none when the document is accepted.
void TFormSkanuj::UstawZapis(int tryb, std::function<void(int)> zapisz) { zapisy_[tryb] = std::move(zapisz); }

void TFormSkanuj::Zamknij() { close(); }

// Makes a name but no file. The separator is added when the folder lacks one; an empty folder
// gives a bare file name, relative to the working directory.
QString TFormSkanuj::NowaNazwaPliku() const
{
    QString folder = FolderProgramu();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QUuid::createUuid().toString(QUuid::WithBraces) + QStringLiteral(".jpeg");
}

// Goes by the selection, not the current item, because after a deletion the tree may still have a
// current item while nothing is selected.
QTreeWidgetItem* TFormSkanuj::Wybrana() const
{
    const QList<QTreeWidgetItem*> w = ListViewStrony->selectedItems();
    return w.isEmpty() ? nullptr : w.first();
}

// Runs on the window's thread up to the start of the worker. The scanner is held by a shared
// pointer that the window, the cancel handler and the worker each copy, so it lives until the last
// of them lets go.
void TFormSkanuj::Button3Click()
{
    if (watek_)
        return;
    std::shared_ptr<mir::Skaner> skaner(mir::UtworzSkaner());
    if (!skaner || !skaner->Otworz()) {
        Komunikat(QStringLiteral("Nie można utworzyć obiektu [WiaDeviceManager]"));
        return;
    }
    mir::UstawieniaSkanu u;
    {
        // The inner block destroys the chooser before the scan starts. Declining it emits code 1,
        // the same code as a scan that was dropped.
        WyborSkanera wybor(*skaner, this);
        if (wybor.exec() != QDialog::Accepted) {
            emit SkanZakonczony(1);
            return;
        }
        u = wybor.Wybor();
    }
    skaner_ = skaner;
    wynik_ = std::make_shared<mir::WynikSkanu>();
    porzuc_ = false;
    Button3->setEnabled(false);
    // Accepting is blocked while a page is on its way, so a document cannot be handed over without
    // it.
    SpeedButtonZatwierdz->setEnabled(false);

    OknoPostepu = Nazwany(new QProgressDialog(QStringLiteral("Skanowanie strony..."), QStringLiteral("Anuluj"), 0, 100, this),
                          "OknoPostepu");
    OknoPostepu->setWindowTitle(QStringLiteral("Skanowanie"));
    OknoPostepu->setWindowModality(Qt::NonModal);
    OknoPostepu->setMinimumDuration(0);
    // Without these two settings the dialog would reset and hide itself on reaching 100, although
    // the device may still be working. ZakonczSkan removes it.
    OknoPostepu->setAutoClose(false);
    OknoPostepu->setAutoReset(false);
    OknoPostepu->setValue(0);
    connect(OknoPostepu, &QProgressDialog::canceled, this, [skaner] { skaner->Przerwij(); });

    // Progress calls are queued and may arrive after the dialog is deleted; the QPointer is null
    // by then and the call returns.
    QPointer<QProgressDialog> postep(OknoPostepu);
    auto wynik = wynik_;
    // The worker writes the result and the window reads it after the thread has finished, so the
    // two do not touch it at the same time. Widgets are not used from the worker: progress is
    // posted to the window's thread.
    watek_ = QThread::create([skaner, wynik, u, postep, this] {
        *wynik = skaner->Skanuj(u, [postep, this](int proc) {
            QMetaObject::invokeMethod(this, [postep, proc] {
                if (!postep)
                    return;
                // A negative value means that the progress is unknown; a range of 0 to 0 makes Qt
                // show a busy indicator.
                if (proc < 0)
                    postep->setMaximum(0);
                else
                    postep->setValue(proc);
            }, Qt::QueuedConnection);
        });
    });
    // The signal is emitted on the worker thread and the window belongs to another, so Qt queues
    // the call and ZakonczSkan runs on the window's thread. It is connected before start(), so
    // even a very short scan is noticed.
    connect(watek_, &QThread::finished, this, &TFormSkanuj::ZakonczSkan);
    watek_->start();
    OknoPostepu->show();
}

// Ends a scan however it went. The thread, progress dialog and scanner are released and the
// buttons enabled first, so Skanowanie() is already false when a message shows or SkanZakonczony
// is emitted.
void TFormSkanuj::ZakonczSkan()
{
    watek_->deleteLater();
    watek_ = nullptr;
    if (OknoPostepu) {
        OknoPostepu->deleteLater();
        OknoPostepu = nullptr;
    }
    skaner_.reset();
    const mir::WynikSkanu w = *wynik_;
    wynik_.reset();
    Button3->setEnabled(true);
    SpeedButtonZatwierdz->setEnabled(true);
    // Checked before the result code, so a page that arrived intact is still dropped if the window
    // was closed meanwhile.
    if (porzuc_) {
        emit SkanZakonczony(1);
        return;
    }
    // Code 1 ends without a message; other nonzero codes show the error and are passed on in the
    // signal.
    if (w.Kod == 1) {
        emit SkanZakonczony(1);
        return;
    }
    if (w.Kod != 0) {
        Komunikat(kBladSkanowania);
        emit SkanZakonczony(w.Kod);
        return;
    }
    // The page is kept lossless under the first name and made a JPEG by the same routine that turns pages.
    const QString pierwszy = NowaNazwaPliku();
    QByteArray png;
    QBuffer bufor(&png);
    bufor.open(QIODevice::WriteOnly);
    // Each step runs only if the one before succeeded: encode, write with access for the owner
    // alone, then convert to the second file. The first file is removed either way.
    bool ok = w.Obraz.save(&bufor, "PNG") && mir::ZapiszPlikCaly(pierwszy, png, nullptr, 0600);
    const QString drugi = NowaNazwaPliku();
    uslugi::TFormCreateWydruk* f = Wydruki();
    ok = ok && f && f->ObrocObrazJpeg(pierwszy, 0, drugi);
    QFile::remove(pierwszy);
    if (!ok) {
        QFile::remove(drugi);
        Komunikat(kBladSkanowania);
        emit SkanZakonczony(2);
        return;
    }
    DodajStrone(drugi);
    emit SkanZakonczony(0);
}

// Takes over the file by storing its path in the row. Selecting the new row raises the selection
// signal, which refreshes the buttons and the preview.
void TFormSkanuj::DodajStrone(const QString& plik)
{
    auto* e = new QTreeWidgetItem(ListViewStrony);
    e->setText(1, plik);
    Ponumeruj();
    ListViewStrony->setCurrentItem(e);
    e->setSelected(true);
    Button3->setText(QStringLiteral("Skanuj kolejną stronę"));
}

void TFormSkanuj::Ponumeruj()
{
    for (int i = 0; i < ListViewStrony->topLevelItemCount(); ++i)
        ListViewStrony->topLevelItem(i)->setText(0, QStringLiteral("Strona #") + QString::number(i + 1));
}

// Derives the button states from the selected position. Of 3 pages, the first can go down, the
// last up, the middle one both ways; a single page can do neither.
void TFormSkanuj::UstawStrzalki()
{
    QTreeWidgetItem* w = Wybrana();
    const int i = w ? ListViewStrony->indexOfTopLevelItem(w) : -1;
    const int n = ListViewStrony->topLevelItemCount();
    SpeedButtonGora->setEnabled(w && i > 0);
    SpeedButtonDol->setEnabled(w && i < n - 1);
    AdvGroupBoxObrot->setVisible(w != nullptr);
    ButtonUsun->setEnabled(w != nullptr);
}

void TFormSkanuj::ListViewStronySelectItem()
{
    UstawStrzalki();
    PaintBoxGlowneZdjecie->update();
}

// Writes the turned page to a new file and deletes the old one after success. The path in the row
// is replaced before the repaint, which update() merely schedules, so the preview does not look
// for the deleted file.
void TFormSkanuj::SpeedButton1Click(int tag)
{
    if (ListViewStrony->topLevelItemCount() == 0) {
        Komunikat(kBrakStron);
        return;
    }
    QTreeWidgetItem* w = Wybrana();
    if (!w) {
        Komunikat(QStringLiteral("Zaznacz stronę, którą chcesz obrócić!"));
        return;
    }
    uslugi::TFormCreateWydruk* f = Wydruki();
    const QString stary = w->text(1);
    const QString nowy = NowaNazwaPliku();
    if (!f || !f->ObrocObrazJpeg(stary, tag, nowy)) {
        QFile::remove(nowy);  // a failed turn leaves the page as it was, and no stray file
        return;
    }
    QFile::remove(stary);
    w->setText(1, nowy);
    PaintBoxGlowneZdjecie->update();
}

// Moves the selected page by oIle rows and ignores a move past either end. The target is the final
// index in both directions: moving row 0 of 3 down takes it out, then inserts it at 1 among the
// remaining two.
void TFormSkanuj::Przenies(int oIle)
{
    QTreeWidgetItem* w = Wybrana();
    if (!w)
        return;
    const int i = ListViewStrony->indexOfTopLevelItem(w);
    const int cel = i + oIle;
    if (cel < 0 || cel >= ListViewStrony->topLevelItemCount())
        return;
    // Taking the item out changes the selection, so signals are held back and the refresh is done
    // once at the end. Between taking and inserting, the tree does not own the item, so no return
    // may come between.
    const QSignalBlocker blokada(ListViewStrony);
    ListViewStrony->takeTopLevelItem(i);
    ListViewStrony->insertTopLevelItem(cel, w);
    ListViewStrony->clearSelection();
    ListViewStrony->setCurrentItem(w);
    w->setSelected(true);
    ListViewStronySelectItem();
}

void TFormSkanuj::SpeedButtonGoraClick() { Przenies(-1); }

void TFormSkanuj::SpeedButtonDolClick() { Przenies(1); }

// Deletes the file and then the row. Nothing is selected afterwards, and as the signals are
// blocked, the buttons are disabled here by hand; the user must select a page before deleting
// another.
void TFormSkanuj::ButtonUsunClick()
{
    QTreeWidgetItem* w = Wybrana();
    if (!w)
        return;
    const QString plik = w->text(1);
    if (QFile::exists(plik))
        QFile::remove(plik);
    {
        const QSignalBlocker blokada(ListViewStrony);
        delete w;
        ListViewStrony->clearSelection();
    }
    Button3->setText(ListViewStrony->topLevelItemCount() > 0 ? QStringLiteral("Skanuj kolejną stronę")
                                                             : QStringLiteral("Skanuj pierwszą stronę"));
    Ponumeruj();
    SpeedButtonGora->setEnabled(false);
    SpeedButtonDol->setEnabled(false);
    AdvGroupBoxObrot->setVisible(false);
    ButtonUsun->setEnabled(false);
    PaintBoxGlowneZdjecie->update();
}

// Must run inside a paint event of the preview widget, since Qt allows painting on a widget only
// then; eventFilter is the caller.
void TFormSkanuj::PaintBoxGlowneZdjeciePaint()
{
    QPainter p(PaintBoxGlowneZdjecie);
    uslugi::TFormCreateWydruk* f = Wydruki();
    if (!f) {
        p.fillRect(PaintBoxGlowneZdjecie->rect(), Qt::white);
        return;
    }
    const int szer = PaintBoxGlowneZdjecie->width(), wys = PaintBoxGlowneZdjecie->height();
    f->RysujObrazDopasowany(p, QString(), szer, wys);
    if (QTreeWidgetItem* w = Wybrana())
        f->RysujObrazDopasowany(p, w->text(1), szer, wys);
}

// Checks that no scan is running, that there are pages and that the name is not blank, then
// publishes the result. The paths, name and flag are set before the storing function or accept()
// runs, because the first may read them and the second leads to FormClose. The name is kept as
// typed, outer spaces included.
void TFormSkanuj::SpeedButtonZatwierdzClick()
{
    if (watek_)
        return;
    const int n = ListViewStrony->topLevelItemCount();
    if (n == 0) {
        Komunikat(kBrakStron);
        return;
    }
    const QString nazwa = AdvEditNazwaDookumentu->text();
    if (nazwa.trimmed().isEmpty()) {
        Komunikat(QStringLiteral("Podaj nazwę dla skanowanego dokumentu!"));
        return;
    }
    PlikiStron.clear();
    for (int i = 0; i < n; ++i)
        PlikiStron << ListViewStrony->topLevelItem(i)->text(1);
    Zatwierdzone = true;
    NazwaDokumentu = nazwa;
    if (!Modalne) {
        const auto z = zapisy_.find(Tryb);
        if (z != zapisy_.end() && z->second)
            z->second(RodzajDokumentu);
        // The storing routine closes the window; without one the pages still go back to nobody, so
        // the window closes and keeps them for the caller to read.
        if (isVisible() && (z == zapisy_.end() || !z->second))
            close();
        return;
    }
    accept();
}

void TFormSkanuj::Button1Click() { reject(); }

// Accepted files belong to the receiver and are left alone. The rows stay in the list, so a
// repeated call meets paths that are already gone and skips them.
void TFormSkanuj::UsunNiezatwierdzone()
{
    if (Zatwierdzone)
        return;
    for (int i = 0; i < ListViewStrony->topLevelItemCount(); ++i) {
        const QString plik = ListViewStrony->topLevelItem(i)->text(1);
        if (!plik.isEmpty() && QFile::exists(plik))
            QFile::remove(plik);
    }
}

// Reached from done() and from closeEvent, and one closing by the window frame can pass through
// both. It does not wait for the worker; ZakonczSkan runs later and sees porzuc_.
void TFormSkanuj::FormClose()
{
    if (watek_) {
        // Closing stops the device; the page that was coming is dropped when the worker ends.
        porzuc_ = true;
        skaner_->Przerwij();
    }
    UsunNiezatwierdzone();
}

void TFormSkanuj::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
    if (e->isAccepted())
        FormClose();
}

// accept() and reject() both end here, so the cleanup covers either button as well as Esc.
void TFormSkanuj::done(int wynik)
{
    QDialog::done(wynik);
    FormClose();
}

// Returning true keeps the widget's own paint handling from running after the preview is drawn.
bool TFormSkanuj::eventFilter(QObject* obiekt, QEvent* e)
{
    if (obiekt == PaintBoxGlowneZdjecie && e->type() == QEvent::Paint) {
        PaintBoxGlowneZdjeciePaint();
        return true;
    }
    return QDialog::eventFilter(obiekt, e);
}

#include "moc_TFormSkanuj.cpp"
