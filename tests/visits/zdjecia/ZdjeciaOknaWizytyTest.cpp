// The visit window's pictures tab over a database made from the program's template and a data folder of
// its own: the list of the patient's entries, the caption and bold rows, the buttons, adding (which saves a
// new visit first), renaming in place, the preview, the picture editor and deleting.
#include "visits/OknoWizytyBaza.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/stanowiska/Stanowiska.h"
#include "patients/ui/TFormPwiekszenie.h"
#include "shell/Globalne.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

namespace {

// Drives the pictures tab of the visit window through its real widgets, over a temporary database
// and data folder. SetUp points the global folders at that folder, opens the window and replaces
// the file dialog, the preview and the editor start with hooks that stand in for them and record
// what they were given. A test first inserts visits and entries with Wizyta and Wpis, then opens a
// visit with Edytuj or Nowa and works the list and buttons. It checks the list, the table zdjecia,
// the files on disk and the hooks' records. TearDown puts the global folders back.
class ZdjeciaOknaWizyty : public wspolne::OknoWizytyBaza {
protected:
    ZdjeciaOknaWizyty() : OknoWizytyBaza(QByteArrayLiteral("klucz zdjęć wizyty")) {}
    void SetUp() override
    {
        // A fatal assertion ends only the function it stands in, so without this wrapper SetUp
        // would go on with a database that was not prepared.
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        zapisaneFoldery = mir::Foldery();
        // The closing slash is needed because Dane joins paths by plain concatenation.
        mir::Foldery().FolderDanych = m_katalog.path() + QStringLiteral("/dane/");
        ASSERT_TRUE(QDir().mkpath(Dane(QStringLiteral("zdjecia"))));
        ASSERT_TRUE(QDir().mkpath(m_katalog.filePath(QStringLiteral("obce"))));
        MirStanowisko st = NoweStanowisko(1, QStringLiteral("Gabinet 1"));
        st.NAZWA_LEKARZA = st.NAZWA;
        st.prawa = QString(25, QLatin1Char('1'));
        DodajStanowisko(st);
        E("update kartoteka set PESEL = '86010112340' where IDKARTY = 1");
        E("insert into kartoteka (IDKARTY, NAZWISKO, IMIE) values (2, 'Kowalski', 'Jan')");
        // The two statements above bypass this dataset, so it is reopened to read the changed
        // patients.
        dm.ADOQPacjenci.Close();
        dm.ADOQPacjenci.Open();
        // The standing answer to questions is yes; a test queues exceptions in odpowiedzi.
        komunikaty.odpowiedz = true;
        UtworzOkno();
        // An empty wybranyPlik, its value until a test sets it, plays a cancelled dialog.
        okno->OpenPictureDialog1 = [this](const QStringList& filtry) {
            filtryDialogu = filtry;
            return wybranyPlik;
        };
        okno->PokazZdjecie = [this](const QString& plik, const QString& tytul) { pokazane << tytul + '|' + plik; };
        okno->UruchomEdytorZdjec = [this](const QString& program, const QStringList& argumenty) {
            edytor << program;
            edytor << argumenty;
            return true;
        };
    }
    void TearDown() override
    {
        OknoWizytyBaza::TearDown();
        mir::Foldery() = zapisaneFoldery;
        // The opener is global and PodgladIEdytorZdjec installs a lambda holding a reference to
        // its own local list, so it must not outlive the test.
        mir::UstawOtwieraczPulpitu(nullptr);
    }

    QString Dane(const QString& wzgledna) const { return mir::Foldery().FolderDanych + wzgledna; }

    // Inserts a visit at midnight of dzien, such as 2026-03-10 00:00:00, and returns the highest
    // id, which is the new row's as long as ids only grow.
    int Wizyta(const char* dzien, int pacjent = 1)
    {
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko) values (?, ?, 'Porada', 1)"),
          {pacjent, QString::fromLatin1(dzien) + QStringLiteral(" 00:00:00")});
        return W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
    }
    /// An entry of the visit whose file (when `plik`) lies in the pictures folder under the stored name.
    int Wpis(int wizyta, const QString& nazwa, const QString& sciezka, bool plik = true)
    {
        if (plik) {
            QFile f(Dane(QStringLiteral("zdjecia/") + sciezka));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("obraz");
        }
        E(QStringLiteral("insert into zdjecia (IDWIZYTYZDJECIA, NAZWA, SCIEZKA) values (?,?,?)"), {wizyta, nazwa, sciezka});
        return W(QStringLiteral("select max(IDZDJECIA) from zdjecia")).toInt();
    }
    // Opens a saved visit: cursors first, then the fields, then Przygotuj with false for not new.
    // MozeDodawacPliki is set last, so the test's value holds whatever Przygotuj leaves there.
    void Edytuj(int id, bool tylkoDoOdczytu = false)
    {
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = tylkoDoOdczytu;
        okno->Przygotuj(1, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
        okno->MozeDodawacPliki = true;
    }
    // Opens a visit that has no row yet: the cursor is given -1, and IdWizyty stays -1 until the
    // first save, which DodanieZapisujeNowaWizyte relies on.
    void Nowa()
    {
        UstawKursory(-1);
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = false;
        okno->Przygotuj(1, true, QStringLiteral("Porada"), QString(), 150, 0, QString(), QString(), 0, QString(),
                        QString());
        okno->MozeDodawacPliki = true;
    }
    QTreeWidget* Lista() const { return okno->ListViewZdjecia; }
    // Texts of one column in list order: 0 is the caption, 1 the visit's date, 2 the stored file
    // name or address.
    QStringList Kolumna(int k) const
    {
        QStringList n;
        for (int i = 0; i < Lista()->topLevelItemCount(); ++i)
            n << Lista()->topLevelItem(i)->text(k);
        return n;
    }
    QList<bool> Pogrubione() const
    {
        QList<bool> b;
        for (int i = 0; i < Lista()->topLevelItemCount(); ++i)
            b << Lista()->topLevelItem(i)->font(0).bold();
        return b;
    }
    // Selects the first row with this caption, and that row alone. An unknown caption fails the
    // test without stopping it and leaves the earlier selection as it was.
    void Wybierz(const QString& nazwa)
    {
        for (int i = 0; i < Lista()->topLevelItemCount(); ++i)
            if (Lista()->topLevelItem(i)->text(0) == nazwa) {
                Lista()->clearSelection();
                Lista()->topLevelItem(i)->setSelected(true);
                return;
            }
        ADD_FAILURE() << "no row " << nazwa.toStdString();
    }
    QString Tytul() const
    {
        return okno->AdvOfficePagerDolny->tabText(okno->AdvOfficePagerDolny->indexOf(okno->AdvOfficePageZdjecia));
    }

    mir::FolderyProgramu zapisaneFoldery;
    QString wybranyPlik;
    QStringList filtryDialogu, pokazane, edytor;
};

}  // namespace

TEST_F(ZdjeciaOknaWizyty, ListaTytulPogrubienieIUsuwanie)
{
    const int inna = Wizyta("2026-03-01");
    const int ta = Wizyta("2026-03-10");
    // Jan's visit lies between the other two by date and his entry has a file, so only the patient
    // can keep it off the list.
    const int jana = Wizyta("2026-03-05", 2);
    Wpis(inna, QStringLiteral("wcześniejsze"), QStringLiteral("a.jpg"));
    Wpis(ta, QStringLiteral("własne"), QStringLiteral("b.jpg"));
    Wpis(ta, QStringLiteral("link"), QStringLiteral("https://serwer/c.jpg"), false);
    Wpis(jana, QStringLiteral("Jana"), QStringLiteral("j.jpg"));
    Edytuj(ta);

    EXPECT_EQ(Kolumna(0), (QStringList{"własne", "link", "wcześniejsze"}));
    EXPECT_EQ(Kolumna(1), (QStringList{"10-03-2026", "10-03-2026", "01-03-2026"}));
    EXPECT_EQ(Kolumna(2), (QStringList{"b.jpg", "https://serwer/c.jpg", "a.jpg"}));
    EXPECT_EQ(Tytul(), QStringLiteral("Zdjęcia (3)"));
    // Bold marks the entries of the open visit.
    EXPECT_EQ(Pogrubione(), (QList<bool>{true, true, false}));
    // Nothing is selected after opening, so the buttons that act on a row are off, while adding
    // needs no row.
    EXPECT_FALSE(okno->ButtonPowieksz->isEnabled());
    EXPECT_FALSE(okno->ButtonUsunZdjecie->isEnabled());
    EXPECT_TRUE(okno->ButtonDodajZdjecie->isEnabled());

    // The buttons follow the selected row; the earlier visit's row may be deleted only with 210 "T".
    Wybierz(QStringLiteral("własne"));
    EXPECT_TRUE(okno->ButtonPowieksz->isEnabled());
    EXPECT_TRUE(okno->ButtonUsunZdjecie->isEnabled());
    EXPECT_TRUE(okno->ButtonEdytuj->isEnabled());
    Wybierz(QStringLiteral("link"));
    EXPECT_FALSE(okno->ButtonEdytuj->isEnabled());
    Wybierz(QStringLiteral("wcześniejsze"));
    EXPECT_FALSE(okno->ButtonUsunZdjecie->isEnabled());
    WartosciUruchomienia.EdycjaDanychPoprzednichWizyt = QStringLiteral("T");
    // Buttons are worked out when the selection changes, so it moves away and back for the new
    // setting to show.
    Wybierz(QStringLiteral("własne"));
    Wybierz(QStringLiteral("wcześniejsze"));
    EXPECT_TRUE(okno->ButtonUsunZdjecie->isEnabled());
    // ... and is refused all the same.
    okno->ButtonUsunZdjecie->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{"Nie można usunąć danych wprowadzonych podczas innej wizyty!"});
    // The refusal comes before the question, so no confirmation was asked.
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
    EXPECT_TRUE(QFile::exists(Dane(QStringLiteral("zdjecia/a.jpg"))));
    EXPECT_EQ(W("select count(*) from zdjecia where IDWIZYTYZDJECIA=?", {inna}).toInt(), 1);

    // No: nothing changes; yes: the row, its list row and its file go.
    Wybierz(QStringLiteral("własne"));
    // One queued no serves the first click; the second finds the queue empty and gets the standing
    // yes.
    komunikaty.odpowiedzi = {false};
    okno->ButtonUsunZdjecie->click();
    EXPECT_EQ(Lista()->topLevelItemCount(), 3);
    EXPECT_TRUE(QFile::exists(Dane(QStringLiteral("zdjecia/b.jpg"))));
    okno->ButtonUsunZdjecie->click();
    EXPECT_EQ(komunikaty.pytania.last(), QStringLiteral("Pytanie|Czy chcesz usunąć wybrane zdjęcie?"));
    EXPECT_EQ(Kolumna(0), (QStringList{"link", "wcześniejsze"}));
    EXPECT_FALSE(QFile::exists(Dane(QStringLiteral("zdjecia/b.jpg"))));
    EXPECT_EQ(W("select count(*) from zdjecia where IDWIZYTYZDJECIA=?", {ta}).toInt(), 1);
    EXPECT_EQ(Tytul(), QStringLiteral("Zdjęcia (2)"));

    // Without the right to add files only the preview stays.
    okno->MozeDodawacPliki = false;
    Wybierz(QStringLiteral("link"));
    EXPECT_TRUE(okno->ButtonPowieksz->isEnabled());
    for (QPushButton* b : {okno->ButtonDodajZdjecie, okno->ButtonUsunZdjecie, okno->ButtonEdytuj,
                           okno->ButtonWczytajZdjecia, okno->ButtonDodajJakoLink})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(ZdjeciaOknaWizyty, ZmianaNazwyITylkoDoOdczytu)
{
    const int ta = Wizyta("2026-03-10");
    const int id = Wpis(ta, QStringLiteral("przed"), QStringLiteral("b.jpg"));
    Edytuj(ta);
    QTreeWidgetItem* w = Lista()->topLevelItem(0);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->flags() & Qt::ItemIsEditable);
    // Setting the item's text raises the same itemChanged signal as an edit in place, and the
    // window answers it by writing the caption to the table.
    w->setText(0, QStringLiteral("po zmianie"));
    EXPECT_EQ(W("select NAZWA from zdjecia where IDZDJECIA=?", {id}).toString(), QStringLiteral("po zmianie"));
    // A cleared caption keeps the old name, in the list and in the row.
    w->setText(0, QString());
    EXPECT_EQ(w->text(0), QStringLiteral("po zmianie"));
    EXPECT_EQ(W("select NAZWA from zdjecia where IDZDJECIA=?", {id}).toString(), QStringLiteral("po zmianie"));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());

    Edytuj(ta, true);
    EXPECT_FALSE(Lista()->topLevelItem(0)->flags() & Qt::ItemIsEditable);
    for (QPushButton* b : {okno->ButtonDodajZdjecie, okno->ButtonSkanujZdjecie, okno->ButtonDodajJakoLink,
                           okno->ButtonStart, okno->ButtonPause, okno->ButtonStop})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(ZdjeciaOknaWizyty, DodanieZapisujeNowaWizyte)
{
    const int inna = Wizyta("2026-03-01");
    Wpis(inna, QStringLiteral("wcześniejsze"), QStringLiteral("a.jpg"));
    // The source lies outside the data folder and has an upper-case extension, which the copy has
    // to keep.
    QFile skan(m_katalog.filePath(QStringLiteral("obce/SCAN.JPG")));
    ASSERT_TRUE(skan.open(QIODevice::WriteOnly));
    skan.write("skan");
    skan.close();
    Ust.AddPictureWithPESEL = true;
    // Emptied first, so the PESEL found later can only come from the button.
    QGuiApplication::clipboard()->clear();
    Nowa();
    ASSERT_EQ(okno->IdWizyty, -1);
    EXPECT_EQ(Pogrubione(), QList<bool>{false});

    // Cancelled: nothing saved.
    okno->ButtonDodajZdjecie->click();
    EXPECT_EQ(filtryDialogu.value(0), QStringLiteral("All (*.jpg *.jpeg *.png *.bmp *.ico *.emf *.wmf)"));
    EXPECT_EQ(filtryDialogu.size(), 7);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("86010112340"));
    EXPECT_EQ(okno->IdWizyty, -1);

    // A visit that cannot be saved gets no file and no row.
    wybranyPlik = skan.fileName();
    // The trigger makes each insert of a visit fail, so the save that must precede the picture
    // cannot succeed.
    E("create trigger blokada before insert on wizyty begin select raise(abort, 'zapis wizyty zablokowany'); end");
    okno->ButtonDodajZdjecie->click();
    EXPECT_EQ(okno->IdWizyty, -1);
    EXPECT_EQ(W("select count(*) from zdjecia").toInt(), 1);
    EXPECT_EQ(QDir(Dane(QStringLiteral("zdjecia"))).entryList(QDir::Files), QStringList{"a.jpg"});

    E("drop trigger blokada");
    komunikaty.pokazane.clear();
    okno->ButtonDodajZdjecie->click();
    ASSERT_NE(okno->IdWizyty, -1) << komunikaty.pokazane.join('|').toStdString();
    // The stored name joins the new visit's id, a number and the source's extension: visit 5 would
    // give zdjecie_5_1.JPG. The caption keeps the original SCAN.JPG.
    const QString nazwa = QStringLiteral("zdjecie_%1_1.JPG").arg(okno->IdWizyty);
    EXPECT_EQ(Kolumna(0), (QStringList{"SCAN.JPG", "wcześniejsze"}));
    EXPECT_EQ(Kolumna(2).value(0), nazwa);
    EXPECT_EQ(Pogrubione(), (QList<bool>{true, false}));
    EXPECT_EQ(Tytul(), QStringLiteral("Zdjęcia (2)"));
    QFile kopia(Dane(QStringLiteral("zdjecia/") + nazwa));
    ASSERT_TRUE(kopia.open(QIODevice::ReadOnly));
    EXPECT_EQ(kopia.readAll(), QByteArray("skan"));
    EXPECT_EQ(W("select count(*) from zdjecia where IDWIZYTYZDJECIA=? and NAZWA='SCAN.JPG' and SCIEZKA=?",
                {okno->IdWizyty, nazwa})
                  .toInt(),
              1);
    // -1 is the id of an unsaved visit; an entry inserted before the save would carry it.
    EXPECT_EQ(W("select count(*) from zdjecia where IDWIZYTYZDJECIA=-1").toInt(), 0);
}

TEST_F(ZdjeciaOknaWizyty, PodgladIEdytorZdjec)
{
    const int ta = Wizyta("2026-03-10");
    // Spaces, both kinds of quotes and a command substitution: a shell parsing this name would
    // split it or create the file zle.
    const QString dziwna = QStringLiteral("zdj \"cie\" 'x' $(touch zle).jpg");
    Wpis(ta, QStringLiteral("dziwne"), dziwna);
    Wpis(ta, QStringLiteral("zwykłe"), QStringLiteral("b.png"));
    Edytuj(ta);
    const QString pelna = Dane(QStringLiteral("zdjecia/") + dziwna);

    Wybierz(QStringLiteral("dziwne"));
    okno->ButtonPowieksz->click();
    // A double click takes the same path as the button, hence two equal records.
    emit Lista()->itemDoubleClicked(Lista()->topLevelItem(0), 0);
    EXPECT_EQ(pokazane, (QStringList{"dziwne|" + pelna, "dziwne|" + pelna}));

    Ust.ProgramEdycjaZdjec = QStringLiteral("/usr/bin/edytor zdjęć");
    okno->ButtonEdytuj->click();
    EXPECT_EQ(edytor, (QStringList{"/usr/bin/edytor zdjęć", pelna}));

    // The real start: the program gets the path as its single argument, untouched by any shell.
    const QString skrypt = m_katalog.filePath(QStringLiteral("edytor.sh"));
    const QString wynik = m_katalog.filePath(QStringLiteral("argumenty.txt"));
    {
        QFile f(skrypt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script records its argument count and first argument. It writes a temporary file and
        // renames it, so the wait below cannot find a half-written result.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(wynik).toUtf8());
        // Closed before use, as Linux refuses to run a file still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    Ust.ProgramEdycjaZdjec = skrypt;
    okno->UruchomEdytorZdjec = nullptr;
    const QString przed = QDir::currentPath();
    // A file zle created by a shell would land in the current folder, which is now the one checked
    // below.
    QDir::setCurrent(m_katalog.path());
    okno->ButtonEdytuj->click();
    QElapsedTimer t;
    t.start();
    // The editor is started without waiting for it, so the test polls every 20 ms for up to 10 s.
    while (!QFile::exists(wynik) && t.elapsed() < 10000)
        QThread::msleep(20);
    QDir::setCurrent(przed);
    QFile f(wynik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("1|") + pelna);
    EXPECT_FALSE(QFile::exists(m_katalog.filePath(QStringLiteral("zle"))));

    // With no program set the desktop's program opens the file.
    QStringList pulpit;
    mir::UstawOtwieraczPulpitu([&](const QUrl& u) {
        pulpit << u.toLocalFile();
        return true;
    });
    Ust.ProgramEdycjaZdjec.clear();
    Wybierz(QStringLiteral("zwykłe"));
    okno->ButtonEdytuj->click();
    EXPECT_EQ(pulpit, QStringList{Dane(QStringLiteral("zdjecia/b.png"))});

    // The program's own preview: a picture opens the viewer, owned by the visit window.
    QImage obraz(40, 30, QImage::Format_RGB32);
    obraz.fill(Qt::blue);
    // Until here b.png held only the text obraz, so a real image replaces it for the viewer to
    // load.
    ASSERT_TRUE(obraz.save(Dane(QStringLiteral("zdjecia/b.png"))));
    okno->PokazZdjecie = nullptr;
    okno->ButtonPowieksz->click();
    const QList<TFormPwiekszenie*> przegladarki = okno->findChildren<TFormPwiekszenie*>();
    ASSERT_EQ(przegladarki.size(), 1);
    EXPECT_TRUE(przegladarki.first()->isVisible());
    EXPECT_EQ(przegladarki.first()->PlikZdjecia, Dane(QStringLiteral("zdjecia/b.png")));
    // Deleting a child takes it out of its parent's list, so the window will not delete it again.
    delete przegladarki.first();
}
