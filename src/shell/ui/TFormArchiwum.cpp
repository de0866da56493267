/*
 * Makes a backup of the data folder or restores one, in a single modal window that shows one of
 * its two pages. Pokaz sets the mode and the source folder before exec, and showing the window
 * runs FormActivate, which sets up the page. A command checks its input, collects database
 * passwords, then runs the file work on a worker thread while a local event loop keeps the window
 * alive. UstawZajety brackets that work: its m_zajety flag stops a second command and closing. A
 * restore also compares passwords before and after, so that the stored one and the login window's
 * can follow.
 */
#include "shell/ui/TFormArchiwum.h"

#include "data/db/DbConnection.h"
#include "data/widgets/Kontrolki.h"
#include "data/widgets/OknoPracy.h"
#include "data/db/MirovelBazaModule.h"
#include "shell/ArchiwumKopii.h"
#include "shell/Globalne.h"
#include "shell/KomunikatyStartu.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/TFormLogin.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <atomic>

namespace {

// Runs `praca` on a worker thread while the window keeps painting; its buttons are disabled meanwhile
// (input is not held back, or a click made during the work would run the command again afterwards).
template <class F>
auto WTle(F praca) -> decltype(praca())
{
    // The result type needs a default constructor. The worker writes this variable and it is read
    // only after wait(), so it needs no lock.
    decltype(praca()) wynik{};
    QEventLoop petla;
    // Capturing by reference is allowed because the function does not return before the worker has
    // ended. `praca` must not let an exception out: one that leaves a thread function ends the
    // program.
    QThread* watek = QThread::create([&] { wynik = praca(); });
    // The signal comes from the worker while `petla` belongs to the calling thread, so quit is
    // queued. A worker that ends before exec() starts is therefore not missed: the quit waits
    // until the loop runs.
    QObject::connect(watek, &QThread::finished, &petla, &QEventLoop::quit);
    watek->start();
    petla.exec();
    // The finished signal comes shortly before the thread has really ended, and a QThread must not
    // be deleted while it runs.
    watek->wait();
    delete watek;
    return wynik;
}

// WTle with a turn of `tura` on the window's thread every tenth of a second while the worker runs.
template <class F, class T>
auto WTleZTura(F praca, T tura) -> decltype(praca())
{
    decltype(praca()) wynik{};
    QEventLoop petla;
    QTimer zegar;
    zegar.setInterval(100);
    // `petla` as the context object makes `tura` run on the window's thread, from inside the loop
    // below. It may touch widgets, but shares data with `praca` only through atomics or the like.
    QObject::connect(&zegar, &QTimer::timeout, &petla, [&] { tura(); });
    QThread* watek = QThread::create([&] { wynik = praca(); });
    QObject::connect(watek, &QThread::finished, &petla, &QEventLoop::quit);
    watek->start();
    zegar.start();
    petla.exec();
    zegar.stop();
    watek->wait();
    delete watek;
    return wynik;
}

// The progress of the worker, shown on the bar from the window's thread.
mir::PostepKopii PostepNaPasku(QProgressBar* pasek)
{
    QPointer<QProgressBar> p(pasek);
    // The returned function is meant for the worker. The queued call returns at once, so the last
    // percentages can still be waiting when the worker ends; the button handlers deliver them with
    // sendPostedEvents.
    return [p](int procent) {
        QMetaObject::invokeMethod(
            p.data(), [p, procent] {
                // The bar may be gone by the time the queued call runs, hence the QPointer test.
                // Reports of 41, 41 and 42 lead to two updates.
                if (p && p->value() != procent)
                    p->setValue(procent);
            },
            Qt::QueuedConnection);
    };
}

void WyzerujPasek(QProgressBar* p)
{
    p->setRange(0, 100);
    p->setValue(0);
}

// A password is tested by really opening the database with it. The connection is local, so it does
// not outlive the test.
bool OtwieraSie(const QString& plik, const QByteArray& klucz)
{
    mir::DbConnection db;
    return db.Open(plik, klucz, false);
}

}  // namespace

// Builds both pages whatever the mode, because Tryb is set only after construction; FormActivate
// then hides one of them.
TFormArchiwum::TFormArchiwum(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormArchiwum"));
    setWindowTitle(QStringLiteral("Kopia danych"));
    setModal(true);

    auto* uklad = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    uklad->addWidget(PageControl1);

    const auto przycisk = [](QWidget* rodzic, const char* nazwa, const QString& tekst) {
        auto* b = new QPushButton(tekst, rodzic);
        b->setObjectName(QString::fromLatin1(nazwa));
        return b;
    };
    const auto edycja = [](QWidget* rodzic, const char* nazwa, const char* klasa) {
        auto* e = new QLineEdit(rodzic);
        e->setObjectName(QString::fromLatin1(nazwa));
        UstawKlaseVcl(e, QString::fromLatin1(klasa));
        return e;
    };
    const auto wybor = [](QWidget* rodzic, const char* nazwa) {
        auto* b = new QToolButton(rodzic);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->setText(QStringLiteral("..."));
        return b;
    };
    const auto pasek = [](QWidget* rodzic, const char* nazwa) {
        auto* p = new QProgressBar(rodzic);
        p->setObjectName(QString::fromLatin1(nazwa));
        WyzerujPasek(p);
        return p;
    };

    TabSheetTworz = new QWidget(PageControl1);
    TabSheetTworz->setObjectName(QStringLiteral("TabSheetTworz"));
    {
        auto* s = new QGridLayout(TabSheetTworz);
        LabelFolderBackup = new QLabel(QStringLiteral("Wskaż folder na pliki z kopią danych"), TabSheetTworz);
        LabelFolderBackup->setObjectName(QStringLiteral("LabelFolderBackup"));
        FolderBackup = edycja(TabSheetTworz, "FolderBackup", "TAdvDirectoryEdit");
        LabelFolderBackup->setBuddy(FolderBackup);
        FolderBackupPrzycisk = wybor(TabSheetTworz, "FolderBackupPrzycisk");
        Button2 = przycisk(TabSheetTworz, "Button2", QStringLiteral("Utwórz kopię danych"));
        ProgressBar1 = pasek(TabSheetTworz, "ProgressBar1");
        s->addWidget(LabelFolderBackup, 0, 0, 1, 2);
        s->addWidget(FolderBackup, 1, 0);
        s->addWidget(FolderBackupPrzycisk, 1, 1);
        s->addWidget(Button2, 2, 0, 1, 2, Qt::AlignLeft);
        s->addWidget(ProgressBar1, 3, 0, 1, 2);
        // The empty row below the controls takes the spare height and keeps them at the top.
        s->setRowStretch(4, 1);
    }
    PageControl1->addTab(TabSheetTworz, QStringLiteral("Utwórz kopię danych"));

    TabSheetPrzywroc = new QWidget(PageControl1);
    TabSheetPrzywroc->setObjectName(QStringLiteral("TabSheetPrzywroc"));
    {
        auto* s = new QGridLayout(TabSheetPrzywroc);
        LabelPlikKopii = new QLabel(QStringLiteral("Wskaż plik z kopią danych"), TabSheetPrzywroc);
        LabelPlikKopii->setObjectName(QStringLiteral("LabelPlikKopii"));
        PlikKopii = edycja(TabSheetPrzywroc, "PlikKopii", "TAdvFileNameEdit");
        LabelPlikKopii->setBuddy(PlikKopii);
        PlikKopiiPrzycisk = wybor(TabSheetPrzywroc, "PlikKopiiPrzycisk");
        LabelFolderZKopii =
            new QLabel(QStringLiteral("Folder do którego zostanie odtworzona kopia danych"), TabSheetPrzywroc);
        LabelFolderZKopii->setObjectName(QStringLiteral("LabelFolderZKopii"));
        AdvEditFolderZKopii = edycja(TabSheetPrzywroc, "AdvEditFolderZKopii", "TAdvEdit");
        // Display only: a restore goes to FolderZrodlowy, not to the text in this field.
        AdvEditFolderZKopii->setReadOnly(true);
        LabelFolderZKopii->setBuddy(AdvEditFolderZKopii);
        Button3 = przycisk(TabSheetPrzywroc, "Button3", QStringLiteral("Odtwórz dane z kopii"));
        ProgressBar2 = pasek(TabSheetPrzywroc, "ProgressBar2");
        LabelKopieBezpieczenstwa = new QLabel(
            QStringLiteral("Dane sprzed wcześniejszych odtworzeń (foldery obok folderu danych)"), TabSheetPrzywroc);
        LabelKopieBezpieczenstwa->setObjectName(QStringLiteral("LabelKopieBezpieczenstwa"));
        ListaKopiiBezpieczenstwa = new QListWidget(TabSheetPrzywroc);
        ListaKopiiBezpieczenstwa->setObjectName(QStringLiteral("ListaKopiiBezpieczenstwa"));
        LabelKopieBezpieczenstwa->setBuddy(ListaKopiiBezpieczenstwa);
        ButtonUsunKopieBezpieczenstwa =
            przycisk(TabSheetPrzywroc, "ButtonUsunKopieBezpieczenstwa", QStringLiteral("Usuń wybraną kopię"));
        ButtonUsunKopieBezpieczenstwa->setEnabled(false);
        s->addWidget(LabelPlikKopii, 0, 0, 1, 2);
        s->addWidget(PlikKopii, 1, 0);
        s->addWidget(PlikKopiiPrzycisk, 1, 1);
        s->addWidget(LabelFolderZKopii, 2, 0, 1, 2);
        s->addWidget(AdvEditFolderZKopii, 3, 0, 1, 2);
        s->addWidget(Button3, 4, 0, 1, 2, Qt::AlignLeft);
        s->addWidget(ProgressBar2, 5, 0, 1, 2);
        s->addWidget(LabelKopieBezpieczenstwa, 6, 0, 1, 2);
        s->addWidget(ListaKopiiBezpieczenstwa, 7, 0, 1, 2);
        s->addWidget(ButtonUsunKopieBezpieczenstwa, 8, 0, 1, 2, Qt::AlignLeft);
        // The list of safety copies gets the spare height on this page.
        s->setRowStretch(7, 1);
    }
    PageControl1->addTab(TabSheetPrzywroc, QStringLiteral("Odtwórz dane z kopii"));

    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    Button1 = przycisk(this, "Button1", QStringLiteral("Zamknij"));
    dol->addWidget(Button1);
    uklad->addLayout(dol);

    connect(Button1, &QPushButton::clicked, this, &TFormArchiwum::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormArchiwum::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormArchiwum::Button3Click);
    connect(ButtonUsunKopieBezpieczenstwa, &QPushButton::clicked, this, &TFormArchiwum::UsunKopieBezpieczenstwaClick);
    // Clearing the list gives row -1, which disables the button. The list itself stays enabled
    // during work, so m_zajety is tested as well, or choosing a row would switch deletion back on.
    connect(ListaKopiiBezpieczenstwa, &QListWidget::currentRowChanged, this,
            [this](int wiersz) { ButtonUsunKopieBezpieczenstwa->setEnabled(wiersz >= 0 && !m_zajety); });
    connect(FolderBackupPrzycisk, &QToolButton::clicked, this, [this] {
        // WybierzFolder, when set, takes the place of the system dialog. An empty answer means
        // cancelled and leaves the field as it was.
        const QString f = WybierzFolder ? WybierzFolder(FolderBackup->text())
                                        : QFileDialog::getExistingDirectory(this, QString(), FolderBackup->text());
        if (!f.isEmpty())
            FolderBackup->setText(QDir::toNativeSeparators(f));
    });
    connect(PlikKopiiPrzycisk, &QToolButton::clicked, this, [this] {
        const QString f = WybierzPlik ? WybierzPlik(PlikKopii->text())
                                      : QFileDialog::getOpenFileName(this, QString(), PlikKopii->text());
        if (!f.isEmpty())
            PlikKopii->setText(f);
    });
    resize(560, 400);
}

TFormArchiwum::~TFormArchiwum() = default;

void TFormArchiwum::Pokaz(int tryb)
{
    // Mode and folder must be set before exec(), because the show event inside it reads both.
    TFormArchiwum& okno = Okno<TFormArchiwum>();
    okno.Tryb = tryb;
    okno.FolderZrodlowy = FolderDanych;
    okno.exec();
}

// The bare file name, to be joined with FolderZrodlowy. A PlikBazy of "D:/dane/abc.db" gives
// "abc.db"; with PlikBazy empty, a KrotkaNazwa of "xyz" gives "xyz.db"; with both empty the result
// is "mirovel.db".
QString TFormArchiwum::NazwaBazy() const
{
    if (!PlikBazy.isEmpty())
        return QFileInfo(PlikBazy).fileName();
    return (KrotkaNazwa.isEmpty() ? QStringLiteral("mirovel") : KrotkaNazwa) + QStringLiteral(".db");
}

void TFormArchiwum::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Tryb 1 means making a copy; any other value shows the restore page.
void TFormArchiwum::FormActivate()
{
    // The saved folder fills only an empty field, so a path already there is kept.
    if (FolderBackup->text().isEmpty())
        FolderBackup->setText(Ust.BackupFolder);
    const bool tworz = Tryb == 1;
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetTworz), tworz);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetPrzywroc), !tworz);
    PageControl1->setCurrentWidget(tworz ? TabSheetTworz : TabSheetPrzywroc);
    if (!tworz) {
        AdvEditFolderZKopii->setText(FolderZrodlowy);
        PokazKopieBezpieczenstwa();
    }
    WyzerujPasek(ProgressBar1);
    WyzerujPasek(ProgressBar2);
}

// Returns the passwords in the order they should be tried, without empty ones and repeats: "abc"
// from the connection, "abc" stored and "xyz" typed give {"abc", "xyz"}. An empty list means that
// no password is known, which changes the wording of the later question.
QList<QByteArray> TFormArchiwum::ZnaneKlucze() const
{
    // The open connection's, the stored password, and the one typed at the last login of this run.
    QList<QByteArray> kandydaci;
    const auto dodaj = [&](const QByteArray& k) {
        if (!k.isEmpty() && !kandydaci.contains(k))
            kandydaci << k;
    };
    // The connection offers its key only while it is open, so the list has to be collected before
    // RozlaczBaze.
    if (MirDM && MirDM->ADOBazaMirovel.Connected())
        dodaj(MirDM->KluczBazy());
    dodaj(Ust.BazaHaslo.toUtf8());
    if (TFormLogin* login = Okna::JesliIstnieje<TFormLogin>())
        dodaj(login->AdvEditHaslo->text().toUtf8());
    return kandydaci;
}

// Returns false when the login window is cancelled or its password does not open the database. Use
// `klucz` only after true: a rejected password may already have been written to it.
bool TFormArchiwum::DomyslnyKlucz(const QString& plikBazy, QByteArray& klucz)
{
    // The key of the database in the data folder: whichever known password opens it, else the
    // login dialog's.
    const QList<QByteArray> kandydaci = ZnaneKlucze();
    const bool jestBaza = QFileInfo(plikBazy).isFile();
    for (const QByteArray& k : std::as_const(kandydaci)) {
        // With no database file there is nothing to test against, so the first known password is
        // taken as it is.
        if (!jestBaza || OtwieraSie(plikBazy, k)) {
            klucz = k;
            return true;
        }
    }
    // Reached when no known password fits. The user gets one attempt; a wrong password ends the
    // command.
    TFormLogin& login = Okno<TFormLogin>();
    if (login.exec() != QDialog::Accepted)
        return false;
    klucz = login.AdvEditHaslo->text().toUtf8();
    if (jestBaza && !OtwieraSie(plikBazy, klucz)) {
        mir::Komunikat(QStringLiteral("Błędne hasło do bazy danych!"));
        return false;
    }
    return true;
}

// Calls must come in pairs around each worker run. The flag matters besides the disabled buttons,
// because reject and closeEvent can be reached without them.
void TFormArchiwum::UstawZajety(bool zajety)
{
    m_zajety = zajety;
    // The casts give the list one element type, since it mixes push buttons and tool buttons.
    for (QWidget* w : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2), static_cast<QWidget*>(Button3),
                       static_cast<QWidget*>(FolderBackupPrzycisk), static_cast<QWidget*>(PlikKopiiPrzycisk)})
        w->setEnabled(!zajety);
    // Deletion also needs a chosen row, so it is not simply switched back on with the others.
    ButtonUsunKopieBezpieczenstwa->setEnabled(!zajety && ListaKopiiBezpieczenstwa->currentRow() >= 0);
    if (zajety)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void TFormArchiwum::Button2Click()
{
    if (m_zajety)
        return;
    const QString folder = FolderBackup->text().trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        mir::Komunikat(QStringLiteral("Wskaż poprawny folder na pliki z kopią!"));
        return;
    }
    // Remembered before the password is asked for, so the folder is kept even if the user cancels
    // there.
    Ust.BackupFolder = FolderBackup->text();

    const QString nazwaBazy = NazwaBazy();
    const QString plikBazy = QDir(FolderZrodlowy).filePath(nazwaBazy);
    QByteArray klucz;
    // A folder without the database file needs no password: `klucz` then goes to UtworzKopie
    // empty.
    if (QFileInfo(plikBazy).isFile()) {
        const bool ok = PodajKlucz ? PodajKlucz(plikBazy, klucz) : DomyslnyKlucz(plikBazy, klucz);
        if (!ok)
            return;
    }

    const QString plik = mir::NazwaPlikuKopii(folder, QDateTime::currentDateTime());
    WyzerujPasek(ProgressBar1);
    UstawZajety(true);
    const mir::PostepKopii naPasku = PostepNaPasku(ProgressBar1);
    // Written by the worker and read by the wait window's turn on the other thread, hence atomic;
    // `przerwij` carries the stop request the opposite way.
    std::atomic<int> procent{0};
    // Each report goes two ways: to the atomic for the wait window and, queued, to the bar on the
    // page.
    const mir::PostepKopii postep = [&procent, naPasku](int p) {
        procent = p;
        naPasku(p);
    };
    const QString zrodlo = FolderZrodlowy;
    // A large database copied while other stations save takes a while: the wait window's "Przerwij" stops it,
    // and no file is left.
    std::atomic<bool> przerwij{false};
    mir::WynikKopii w;
    {
        // The inner block ends the wait window's life before a result message is shown.
        mir::OknoPracy okno(QStringLiteral("Trwa tworzenie kopii danych. Proszę czekać..."));
        w = WTleZTura([&] { return mir::UtworzKopie(zrodlo, plik, nazwaBazy, klucz, postep, &przerwij); },
                      [&] {
                          // The step takes a fraction, so 45 percent becomes 0.45. A false answer
                          // only sets the flag; the loop goes on until the worker has noticed it
                          // and returned.
                          if (!mir::KrokPracy(procent / 100.0))
                              przerwij = true;
                      });
    }
    klucz.fill('\0');
    // Delivers the bar's queued updates now, so that it shows the final percentage before the
    // message opens.
    QCoreApplication::sendPostedEvents(ProgressBar1);
    UstawZajety(false);

    OstatniBlad = w.Blad;
    // Success is tested before `przerwij`: if the stop came too late and the copy was completed,
    // it is reported as made.
    if (w.Ok) {
        OstatniaKopia = w.Plik;
        mir::Komunikat(QStringLiteral("Kopia danych została utworzona!"));
    } else if (przerwij) {
        mir::Komunikat(mir::TekstPrzerwanejKopii());
    } else {
        if (!w.Blad.isEmpty())
            mir::Komunikat(w.Blad);
        mir::Komunikat(QStringLiteral("Wystąpił błąd podczas tworzenia kopii danych!"));
    }
}

// The order matters: collect the passwords, close the connection, note which password opens the
// current database, then restore each kind of copy found in the file.
void TFormArchiwum::Button3Click()
{
    if (m_zajety)
        return;
    const QString plik = PlikKopii->text().trimmed();
    if (plik.isEmpty() || !QFileInfo(plik).isFile()) {
        mir::Komunikat(QStringLiteral("Wskaż poprawny plik z kopią!"));
        return;
    }
    // One file can hold more than one kind of copy, each restored in its own pass of the loop
    // below.
    const QList<mir::RodzajKopii> rodzaje = mir::RodzajeKopii(plik);
    if (rodzaje.isEmpty())
        return;

    mir::OpcjeOdtwarzania opcje;
    opcje.NazwaBazy = NazwaBazy();
    // The passwords are tried on the database inside the backup only: the current one may be damaged,
    // missing or under a password set after the backup was made.
    if (PodajKlucz) {
        // PodajKlucz, when set, supplies the only password to try, and a refusal ends the command
        // before the database is disconnected.
        QByteArray k;
        if (!PodajKlucz(QDir(FolderZrodlowy).filePath(opcje.NazwaBazy), k))
            return;
        opcje.Klucze << k;
    } else {
        opcje.Klucze = ZnaneKlucze();
    }
    // Kept apart because opcje.Klucze may later be replaced by the password the user types.
    const bool znaneHasla = !opcje.Klucze.isEmpty();
    // The files are replaced under the database: no connection of ours may stay open on it.
    if (MirDM && MirDM->ADOBazaMirovel.Connected())
        MirDM->RozlaczBaze();
    // The password the current database opens with, to tell afterwards whether the restore changed it.
    QByteArray przed;
    const QString zywa = QDir(FolderZrodlowy).filePath(opcje.NazwaBazy);
    if (QFileInfo(zywa).isFile()) {
        // `przed` stays empty when the current file is missing or none of the passwords opens it;
        // UzgodnijHaslo treats that case separately.
        for (const QByteArray& k : std::as_const(opcje.Klucze)) {
            if (OtwieraSie(zywa, k)) {
                przed = k;
                break;
            }
        }
    }
    opcje.PrzedZamiana = PrzedZamiana;
    opcje.Postep = PostepNaPasku(ProgressBar2);
    // Overwrites the passwords held here. Both ways out of the loop below have to call it.
    const auto wyczysc = [&] {
        for (QByteArray& k : opcje.Klucze)
            k.fill('\0');
        przed.fill('\0');
    };

    const QString folder = FolderZrodlowy;
    for (const mir::RodzajKopii rodzaj : rodzaje) {
        // One attempt at one kind. It reads `opcje` by reference, so a second call uses the
        // passwords set in between.
        const auto odtworz = [&] {
            WyzerujPasek(ProgressBar2);
            UstawZajety(true);
            const mir::WynikOdtwarzania w = WTle([&] { return mir::OdtworzKopie(plik, rodzaj, folder, opcje); });
            QCoreApplication::sendPostedEvents(ProgressBar2);
            UstawZajety(false);
            return w;
        };
        mir::WynikOdtwarzania w = odtworz();
        bool zapytane = false;
        // A wrong password leads to one question and one more attempt. If that fails too, the
        // message set here is shown by the failure branch below.
        if (w.ZleHaslo) {
            // A backup made before the password was changed: its own password is asked for.
            QByteArray k;
            // Cancelling ends the whole command, including the kinds not yet restored.
            if (!ZapytajOHasloKopii(znaneHasla, k)) {
                wyczysc();
                return;
            }
            for (QByteArray& stary : opcje.Klucze)
                stary.fill('\0');
            opcje.Klucze = {k};
            // QByteArray copies on write: fill first gives `k` a buffer of its own, so the
            // password just put in opcje.Klucze stays intact for the second attempt.
            k.fill('\0');
            zapytane = true;
            w = odtworz();
            if (w.ZleHaslo)
                w.Blad = QStringLiteral("Błędne hasło do bazy danych!");
        }
        OstatniBlad = w.Blad;
        if (w.Ok) {
            mir::OpisOdtworzenia opis;
            opis.FolderBezpieczenstwa = QDir::toNativeSeparators(w.FolderBezpieczenstwa);
            // Counts the safety folders other than the one this restore made: three on disk, one
            // of them new, gives 2.
            for (const mir::KopiaBezpieczenstwa& k : mir::KopieBezpieczenstwa(folder))
                if (k.Folder != w.FolderBezpieczenstwa)
                    ++opis.WczesniejszeKopie;
            QStringList uwagi;
            // The index, in opcje.Klucze, of the password that opened the backup's database. A
            // negative value means there is none to compare.
            if (w.KluczKopii >= 0) {
                const QByteArray po = opcje.Klucze.value(w.KluczKopii);
                UzgodnijHaslo(przed, po, zapytane, znaneHasla, opis, uwagi);
                przed = po;  // a second step (CAB, then zip) starts from the database restored now
            }
            uwagi.prepend(mir::KomunikatOdtworzenia(opis));
            mir::Komunikat(uwagi.join(QStringLiteral("\n\n")));
            // A settings window that already exists reloads its texts. An exception from it is
            // swallowed, because the restore is already done and the remaining kinds and wyczysc
            // must still run.
            if (TFormUstawienia* u = Okna::JesliIstnieje<TFormUstawienia>()) {
                try {
                    u->WczytajTeksty();
                } catch (...) {
                }
            }
        } else {
            // The detailed reason comes first, if there is one, then the general message. The loop
            // then goes on to the next kind.
            if (!w.Blad.isEmpty())
                mir::Komunikat(w.Blad);
            mir::Komunikat(QStringLiteral("Wystąpił błąd podczas odtwarzania danych z kopii!"));
        }
    }
    wyczysc();
    PokazKopieBezpieczenstwa();
}

// The sentence about a different password is added only if known passwords were tried; with none
// known there was nothing to compare.
QString TFormArchiwum::TekstPytaniaOHasloKopii(bool znaneHasla)
{
    const QString pytanie = QStringLiteral("Podaj hasło, które baza danych miała w chwili tworzenia tej kopii:");
    if (!znaneHasla)
        return pytanie;
    return QStringLiteral("Kopia danych została utworzona, gdy baza danych miała inne hasło niż obecnie.\n\n")
           + pytanie;
}

// Returns false when the question is cancelled or answered with an empty text; the built-in dialog
// then leaves `klucz` unchanged. PodajHasloKopii, when set, gets the same question text.
bool TFormArchiwum::ZapytajOHasloKopii(bool znaneHasla, QByteArray& klucz)
{
    const QString pytanie = TekstPytaniaOHasloKopii(znaneHasla);
    if (PodajHasloKopii)
        return PodajHasloKopii(pytanie, klucz);
    bool ok = false;
    const QString haslo = QInputDialog::getText(this, QStringLiteral("Hasło kopii danych"), pytanie, QLineEdit::Password,
                                                QString(), &ok);
    if (!ok || haslo.isEmpty())
        return false;
    klucz = haslo.toUtf8();
    return true;
}

// Decides whether the restore changed the database password, then brings the stored and typed ones
// into line. With `przed` "abc" and `klucz` "xyz" it did; with both "abc" it did not, and
// opis.Haslo is left alone.
void TFormArchiwum::UzgodnijHaslo(const QByteArray& przed, const QByteArray& klucz, bool zapytane, bool znaneHasla,
                                  mir::OpisOdtworzenia& opis, QStringList& uwagi)
{
    using Z = mir::OpisOdtworzenia::Zapamietane;
    // Without the replaced database's password (it was damaged or missing) only an answer to the question
    // tells: the passwords the program knew did not open the backup.
    opis.HasloZKopii = przed.isEmpty() ? (zapytane && znaneHasla) : klucz != przed;
    const QString nowe = QString::fromUtf8(klucz);
    if (opis.HasloZKopii)
        opis.Haslo = nowe;
    // With no stored password there is nothing to update, and that is noted only if the password
    // changed. Otherwise NadazajZapamietanymHaslemBazy decides; it may also add remarks to
    // `uwagi`, which the caller joins to its message.
    if (Ust.BazaHaslo.isEmpty()) {
        if (opis.HasloZKopii)
            opis.HasloZapamietane = Z::Brak;
    } else if (mir::NadazajZapamietanymHaslemBazy(nowe, uwagi)) {
        opis.HasloZapamietane = Z::Zmienione;
    }
    // The later connections of this run use the password typed at the login.
    if (TFormLogin* login = Okna::JesliIstnieje<TFormLogin>(); login && opis.HasloZKopii)
        login->AdvEditHaslo->setText(nowe);
}

void TFormArchiwum::PokazKopieBezpieczenstwa()
{
    ListaKopiiBezpieczenstwa->clear();
    for (const mir::KopiaBezpieczenstwa& k : mir::KopieBezpieczenstwa(FolderZrodlowy)) {
        auto* pozycja = new QListWidgetItem(k.Czas.toString(QLatin1String(mir::FormatDaty) + QStringLiteral(" HH:mm:ss"))
                                                + QStringLiteral("   ") + QDir::toNativeSeparators(k.Folder),
                                            ListaKopiiBezpieczenstwa);
        // The folder is kept as it came from KopieBezpieczenstwa; the visible text has a date and
        // native separators and is not meant to be parsed back.
        pozycja->setData(Qt::UserRole, k.Folder);
    }
    // The rebuilt list has no chosen row, so deletion waits for a new choice.
    ButtonUsunKopieBezpieczenstwa->setEnabled(false);
}

void TFormArchiwum::UsunKopieBezpieczenstwaClick()
{
    const QListWidgetItem* pozycja = ListaKopiiBezpieczenstwa->currentItem();
    if (m_zajety || !pozycja)
        return;
    // Copied out of the item, so the path no longer depends on the list while the question and the
    // worker's loop let events run.
    const QString wybrany = pozycja->data(Qt::UserRole).toString();
    if (!mir::PytanieUwaga(QStringLiteral("Czy usunąć dane sprzed odtworzenia z folderu:\n%1\n\nUsuniętych plików "
                                          "nie będzie można przywrócić.")
                               .arg(QDir::toNativeSeparators(wybrany))))
        return;
    // The worker uses this local copy rather than reading the window's member from another thread.
    const QString dane = FolderZrodlowy;
    QString blad;
    UstawZajety(true);
    const bool usuniety = WTle([&] { return mir::UsunKopieBezpieczenstwa(dane, wybrany, &blad); });
    UstawZajety(false);
    if (!usuniety)
        mir::Komunikat(blad);
    // Read again after a failure too, so that the list shows what is on disk.
    PokazKopieBezpieczenstwa();
}

void TFormArchiwum::Button1Click()
{
    reject();
}

// Escape and Button1 both end here. Closing is refused during work because the handler that
// started the worker is still waiting in its local loop and uses this window afterwards.
void TFormArchiwum::reject()
{
    if (!m_zajety)
        QDialog::reject();
}

void TFormArchiwum::closeEvent(QCloseEvent* e)
{
    // Refuses the title bar's close button during work, in the same way as reject.
    if (m_zajety) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

#include "moc_TFormArchiwum.cpp"
