// The office window's photos and documents tabs over a fixture database and data folder: what each tab
// lists with "Pokaż z wszystkich wizyt" off and on, the captions, "Powiększ" by tab and selection, and
// where a chosen file opens.
#include "patients/BazaPacjentow.h"

#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/Pliki.h"
#include "patients/ui/TFormPwiekszenie.h"
#include "patients/ui/TFormWizyty.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"

#include <QtCore/QDir>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

using pacjenci_test::BazaPacjentow;

namespace {

// Runs a real TFormWizyty window against fixture rows and files and reads the result from its
// widgets. SetUp swaps the global settings, data folder and desktop opener for its own and adds
// two patients. A test first inserts visits, photos and documents through the helpers, then calls
// Wybierz, which places both shared queries and refreshes the window's lists; rows added later
// need a new refresh to show up. Opened files land in pulpit and messages in komunikaty, so no
// outside program starts. TearDown undoes the global changes, because they would otherwise leak
// into later tests.
class ZakladkiZdjecOkna : public BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure is
        // checked here before the database is used.
        ASSERT_FALSE(HasFatalFailure());
        Ust = Ustawienia();
        // Copied before FolderDanych is pointed at the fixture's directory, so that TearDown has
        // the former folders to put back.
        zapisaneFoldery = mir::Foldery();
        // The closing slash matters: paths are built by plain concatenation, as in FolderDanych +
        // "zdjecia/n.jpg".
        FolderDanych = katalog.path() + QStringLiteral("/dane/");
        for (const char* f : {"zdjecia", "dokumentacja"})
            ASSERT_TRUE(QDir().mkpath(FolderDanych + QLatin1String(f)));
        anna = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")}, {QStringLiteral("IMIE"), QStringLiteral("Anna")}});
        jan = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Kowalski")}, {QStringLiteral("IMIE"), QStringLiteral("Jan")}});
        okno = std::make_unique<TFormWizyty>();
        okno->Komunikaty = &komunikaty;
        // The same number that Wizyta writes into idstanowisko.
        okno->IdStanowiska = 1;
        // Records the path instead of launching a program. The lambda holds this, so it must be
        // removed before the fixture object goes away.
        mir::UstawOtwieraczPulpitu([this](const QUrl& u) {
            pulpit << u.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        // The window goes first, while the queries, the message recorder and the opener it may use
        // still exist.
        okno.reset();
        mir::UstawOtwieraczPulpitu(nullptr);
        dm->ADOQueryWizyty.Close();
        dm->ADOQPacjenci.Close();
        Ust = Ustawienia();
        mir::Foldery() = zapisaneFoldery;
        BazaPacjentow::TearDown();
    }
    // Adds a visit at midnight of an ISO date, "2026-03-10" becoming "2026-03-10 00:00:00", and
    // returns its key. The key is read straight after the insert, since another insert would
    // replace it.
    int Wizyta(int pacjent, const char* data)
    {
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, NazwaWizyty) values (?,?,1,'Porada')"),
          {pacjent, QString::fromLatin1(data) + QStringLiteral(" 00:00:00")});
        return int(db().LastInsertId());
    }
    // Creates a file below FolderDanych: a real JPEG for the exact ending ".jpg", otherwise just a
    // PDF header line, which is enough because the opener merely records paths. A failed ASSERT
    // ends this helper but not its caller.
    void Plik(const QString& wzgledna)
    {
        QImage obraz(20, 10, QImage::Format_RGB32);
        obraz.fill(Qt::green);
        if (wzgledna.endsWith(QLatin1String(".jpg")))
            ASSERT_TRUE(obraz.save(FolderDanych + wzgledna, "JPG"));
        else {
            QFile f(FolderDanych + wzgledna);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4\n");
        }
    }
    // The row is stored whether or not a file is made. With plik true, sciezka must be relative to
    // zdjecia/; web addresses and absolute paths need false, as the folder would be put in front
    // of them.
    void Zdjecie(int wizyta, const QString& nazwa, const QString& sciezka, bool plik = true)
    {
        if (plik)
            Plik(QStringLiteral("zdjecia/") + sciezka);
        E(QStringLiteral("insert into zdjecia (IDWIZYTYZDJECIA, NAZWA, SCIEZKA) values (?,?,?)"), {wizyta, nazwa, sciezka});
    }
    // The date belongs to the document itself and may differ from its visit's. Passing jest as
    // false leaves a row whose file does not exist.
    void Dokument(int pacjent, int wizyta, const char* data, const QString& nazwa, int typ, const QString& plik,
                  bool jest = true)
    {
        if (jest)
            Plik(QStringLiteral("dokumentacja/") + plik);
        E(QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, data, nazwa, typ, wartosc) values (?,?,?,?,?,?)"),
          {pacjent, wizyta, QString::fromLatin1(data), nazwa, typ, plik});
    }
    void Wybierz(int pacjent, int wizyta)
    {
        // Reopened on each call so that patients added since are found. The order is by surname,
        // which puts Kowalski before Nowak, so Anna has to be located and is not simply the first
        // row.
        mir::TADOQuery& p = dm->ADOQPacjenci;
        p.Close();
        p.SetSQL(QStringLiteral("select * from kartoteka order by nazwisko"));
        p.Open();
        ASSERT_TRUE(p.Locate(QStringLiteral("IDKARTY"), pacjent));
        mir::TADOQuery& w = dm->ADOQueryWizyty;
        if (!w.Active())
            w.Open();
        ASSERT_TRUE(w.Locate(QStringLiteral("IDWIZYTY"), wizyta));
        okno->OdswiezZdjeciaIDokumenty();
    }
    // Joins columns 1 and 2 of the top-level rows, date and name, in list order, for example
    // "10-03-2026 nowe".
    static QStringList Wiersze(QTreeWidget* l)
    {
        QStringList w;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            w << l->topLevelItem(i)->text(1) + QLatin1Char(' ') + l->topLevelItem(i)->text(2);
        return w;
    }
    // Finds the caption through the page widget, so the tests do not depend on the order of the
    // tabs.
    QString Tytul(QWidget* zakladka) const { return okno->PageControl1->tabText(okno->PageControl1->indexOf(zakladka)); }

    FakeUslugi uslugi;
    // Declared before okno, which keeps a pointer to it, so it is destroyed after the window.
    wspolne::ZapisKomunikatow komunikaty;
    std::unique_ptr<TFormWizyty> okno;
    mir::FolderyProgramu zapisaneFoldery;
    QStringList pulpit;
    int anna = -1, jan = -1;
};

}  // namespace

TEST_F(ZakladkiZdjecOkna, ListyZJednejIZWszystkichWizyt)
{
    const int stara = Wizyta(anna, "2026-01-05");
    const int nowa = Wizyta(anna, "2026-03-10");
    const int jana = Wizyta(jan, "2026-03-10");
    Zdjecie(stara, QStringLiteral("stare"), QStringLiteral("s.jpg"));
    Zdjecie(nowa, QStringLiteral("nowe"), QStringLiteral("n.jpg"));
    // This row and the next two belong to the chosen visit yet must stay off the list: a missing
    // file, a web address and an absolute path outside the data folder. Of the visit's four photos
    // one remains, hence "Zdjęcia (1)".
    Zdjecie(nowa, QStringLiteral("skasowane poza programem"), QStringLiteral("brak.jpg"), false);
    Zdjecie(nowa, QStringLiteral("link"), QStringLiteral("https://serwer/l.jpg"), false);
    Zdjecie(nowa, QStringLiteral("spoza folderu"), QStringLiteral("/etc/hostname"), false);
    // Same day as Anna's newer visit, but another patient: it must not appear even with all visits
    // shown.
    Zdjecie(jana, QStringLiteral("Jana"), QStringLiteral("j.jpg"));
    Dokument(anna, nowa, "2026-03-10", QStringLiteral("Wynik"), 2, QStringLiteral("wynik.pdf"));
    Dokument(anna, stara, "2026-01-06", QStringLiteral("Skan"), 4, QStringLiteral("skan.pdf"));
    // The file exists, so its absence from the list comes from type 5; types 2 and 4 are listed.
    Dokument(anna, nowa, "2026-03-11", QStringLiteral("Dokument pacjenta"), 5, QStringLiteral("pacjenta.pdf"));
    Dokument(anna, nowa, "2026-03-12", QStringLiteral("Zgubiony"), 2, QStringLiteral("zgubiony.pdf"), false);

    Wybierz(anna, nowa);
    EXPECT_EQ(Wiersze(okno->ListViewPliki), QStringList{"10-03-2026 nowe"});
    EXPECT_EQ(Wiersze(okno->ListViewDokumenty), QStringList{"10-03-2026 Wynik"});
    EXPECT_EQ(Tytul(okno->TabSheetZdjecia), QStringLiteral("Zdjęcia (1)"));
    EXPECT_EQ(Tytul(okno->TabSheetDokumenty), QStringLiteral("Dokumenty (1)"));
    EXPECT_EQ(okno->ListViewPliki->topLevelItem(0)->text(0), QString());

    // click() toggles the box and emits its signals, so the lists must refill without another
    // Wybierz. The older photo was inserted first but is expected last: newest comes on top.
    // "Skan" shows its own date, 06-01, not the visit's 05-01.
    okno->CheckBoxWszystkie->click();
    EXPECT_EQ(Wiersze(okno->ListViewPliki), (QStringList{"10-03-2026 nowe", "05-01-2026 stare"}));
    EXPECT_EQ(Wiersze(okno->ListViewDokumenty), (QStringList{"10-03-2026 Wynik", "06-01-2026 Skan"}));
    EXPECT_EQ(Tytul(okno->TabSheetZdjecia), QStringLiteral("Zdjęcia (2)"));
    EXPECT_EQ(Tytul(okno->TabSheetDokumenty), QStringLiteral("Dokumenty (2)"));

    // A visit without files: two empty lists with the bare captions.
    const int pusta = Wizyta(jan, "2026-04-01");
    // The second click turns the box off again; left on, Jan's photo from his other visit would
    // belong in the list.
    okno->CheckBoxWszystkie->click();
    Wybierz(jan, pusta);
    EXPECT_EQ(okno->ListViewPliki->topLevelItemCount(), 0);
    EXPECT_EQ(okno->ListViewDokumenty->topLevelItemCount(), 0);
    EXPECT_EQ(Tytul(okno->TabSheetZdjecia), QStringLiteral("Zdjęcia"));
    EXPECT_EQ(Tytul(okno->TabSheetDokumenty), QStringLiteral("Dokumenty"));
}

TEST_F(ZakladkiZdjecOkna, PowiekszWedlugZakladkiIWyboru)
{
    const int wizyta = Wizyta(anna, "2026-03-10");
    Zdjecie(wizyta, QStringLiteral("zdjęcie"), QStringLiteral("n.jpg"));
    Dokument(anna, wizyta, "2026-03-10", QStringLiteral("Wynik"), 2, QStringLiteral("wynik.pdf"));
    Wybierz(anna, wizyta);
    EXPECT_FALSE(okno->ButtonPowieksz->isEnabled());

    // One state of the window and the expected button: enabled when the list on the current tab
    // has a selection, whatever is selected on the other.
    struct Krok {
        bool zakladkaZdjec;
        bool wybierzZdjecie, wybierzDokument;
        bool wlaczony;
    };
    // The last step repeats the first after an enabled one, so the button must also go back to
    // disabled.
    for (const Krok& k : {Krok{true, false, true, false}, Krok{true, true, false, true}, Krok{false, true, false, false},
                          Krok{false, true, true, true}, Krok{true, false, true, false}}) {
        okno->ListViewPliki->clearSelection();
        okno->ListViewDokumenty->clearSelection();
        okno->PageControl1->setCurrentWidget(k.zakladkaZdjec ? okno->TabSheetZdjecia : okno->TabSheetDokumenty);
        if (k.wybierzZdjecie)
            okno->ListViewPliki->topLevelItem(0)->setSelected(true);
        if (k.wybierzDokument)
            okno->ListViewDokumenty->topLevelItem(0)->setSelected(true);
        EXPECT_EQ(okno->ButtonPowieksz->isEnabled(), k.wlaczony)
            << k.zakladkaZdjec << k.wybierzZdjecie << k.wybierzDokument;
    }

    // A PDF goes to the desktop's program, a JPEG to a viewer of the window's own.
    okno->PageControl1->setCurrentWidget(okno->TabSheetDokumenty);
    // The loop's last step left this document selected, so the change of tab already has to enable
    // the button.
    okno->ListViewDokumenty->topLevelItem(0)->setSelected(true);
    okno->ButtonPowieksz->click();
    EXPECT_EQ(pulpit, QStringList{FolderDanych + QStringLiteral("dokumentacja/wynik.pdf")});
    EXPECT_TRUE(okno->findChildren<TFormPwiekszenie*>().isEmpty());

    okno->PageControl1->setCurrentWidget(okno->TabSheetZdjecia);
    okno->ListViewPliki->topLevelItem(0)->setSelected(true);
    // Emits the signal directly, which exercises the double-click road without mouse events.
    emit okno->ListViewPliki->itemDoubleClicked(okno->ListViewPliki->topLevelItem(0), 1);
    const QList<TFormPwiekszenie*> przegladarki = okno->findChildren<TFormPwiekszenie*>();
    // Must hold before first() is used, which is invalid on an empty list.
    ASSERT_EQ(przegladarki.size(), 1);
    EXPECT_TRUE(przegladarki.first()->isVisible());
    EXPECT_EQ(przegladarki.first()->PlikZdjecia, FolderDanych + QStringLiteral("zdjecia/n.jpg"));
    EXPECT_EQ(przegladarki.first()->TytulZdjecia, QStringLiteral("zdjęcie"));
    // Still the PDF alone: the JPEG did not go to the desktop as well.
    EXPECT_EQ(pulpit.size(), 1);
    delete przegladarki.first();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('|').toStdString();
}
