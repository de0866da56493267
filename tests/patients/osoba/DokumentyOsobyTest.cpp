// The patient's documents tab: adding files (numbered, never overwritten, a new patient saved first),
// deleting (only plain names inside "dokumentacja" lose their file), renaming, and scans on both roads of
// the scanning window; a scan joined by the real PDF writer is checked with qpdf, pdfinfo and pdfimages.
#include "FormOsobaDokumentyTest.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLineEdit>

#include "common/SqlcipherCli.h"
#include "common/UruchomProgram.h"
#include "data/db/TADOQuery.h"
#include "patients/DokumentyPacjenta.h"
#include "print/ObrazyWydruku.h"

#include <tuple>

using namespace osoba_test;

namespace {

// Adds to the base fixture short readers of the tab's caption and list and a maker of scan pages.
// The tests drive the form's own handlers and then compare three things that must agree: the files
// in the folder, the rows in wyniki and what the tab shows.
class DokumentyOsoby : public FormOsobyBaza {
protected:
    QString Zakladka() const { return form->PageControl->tabText(form->PageControl->indexOf(form->TabSheetOsoby)); }
    QStringList Lista() const
    {
        // Each list row becomes "date|name" in display order, so a single comparison checks order,
        // both columns and the number of rows.
        QStringList w;
        for (int i = 0; i < form->ListViewDokumenty->topLevelItemCount(); ++i)
            w << form->ListViewDokumenty->topLevelItem(i)->text(0) + QLatin1Char('|')
                    + form->ListViewDokumenty->topLevelItem(i)->text(1);
        return w;
    }
    // Row i must exist: topLevelItem gives null outside the list and the call would crash. Load
    // the list before selecting.
    void Zaznacz(int i) { form->ListViewDokumenty->topLevelItem(i)->setSelected(true); }

    /// Three JPEG pages of different widths in the sources folder, in page order.
    QStringList Strony()
    {
        // The widths 100, 200 and 300 identify the pages, and the PDF test reads them back to
        // prove the page order. The paths are the same on every call, so calling again brings back
        // pages that a scan has deleted.
        QStringList s;
        for (int i = 1; i <= 3; ++i) {
            QImage obraz(100 * i, 150, QImage::Format_RGB32);
            obraz.fill(QColor(40 * i, 80, 120));
            const QString p = zrodla.filePath(QStringLiteral("strona_%1.jpg").arg(i));
            // An ASSERT can't stand here, because it returns without a value and this method
            // returns a list.
            EXPECT_TRUE(obraz.save(p, "JPEG"));
            s << p;
        }
        return s;
    }
};

TEST_F(DokumentyOsoby, SameFileAddedTwiceGivesTwoNumberedCopiesAndTwoRows)
{
    const int id = EdytujNowaka();
    // The visit 7 must come back as the last column of both rows. Tests that leave this field
    // alone expect -1 there.
    form->IdWizytyWywolujacej = 7;
    EXPECT_EQ(Zakladka(), QStringLiteral("Dokumenty"));
    const QByteArray tresc("%PDF-1.4 wynik");
    const QString pdf = Plik(QStringLiteral("Wynik morfologii.pdf"), tresc);
    // One choice holds the same path twice, so the numbering has to move from _1 to _2 within a
    // single click.
    form->WyborPlikow = [&] { return QStringList{pdf, pdf}; };
    form->Button3Click();

    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join('\n').toStdString();
    const QString n1 = QStringLiteral("dokument_r_%1_1.pdf").arg(id), n2 = QStringLiteral("dokument_r_%1_2.pdf").arg(id);
    EXPECT_EQ(PlikiDokumentacji(), (QStringList{n1, n2}));
    for (const QString& n : {n1, n2}) {
        QFile f(Dokumentacja() + n);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), tresc);
        // The mask drops the owner's bits and must leave nothing: the stored copies may not be
        // readable or writable by the group or by others.
        EXPECT_EQ(f.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                  QFile::Permissions());
    }
    EXPECT_EQ(Wiersze(id), (QStringList{QStringLiteral("Wynik morfologii|") + n1 + QStringLiteral("|7"),
                                        QStringLiteral("Wynik morfologii|") + n2 + QStringLiteral("|7")}));
    const QString dzis = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    // Both rows show the same date and name, taken from the file name without its extension; only
    // the stored file names differ.
    EXPECT_EQ(Lista(), (QStringList{dzis + QStringLiteral("|Wynik morfologii"), dzis + QStringLiteral("|Wynik morfologii")}));
    EXPECT_EQ(Zakladka(), QStringLiteral("Dokumenty (2)"));
    // Adding leaves no row selected, so both buttons stay off until Zaznacz picks one.
    EXPECT_FALSE(form->SpeedButtonUsun->isEnabled());
    EXPECT_FALSE(form->SpeedButtonEdit->isEnabled());
    Zaznacz(0);
    EXPECT_TRUE(form->SpeedButtonUsun->isEnabled());
    EXPECT_TRUE(form->SpeedButtonEdit->isEnabled());
}

TEST_F(DokumentyOsoby, ListShowsNewestFirstAndTheSameDayByTheHigherKey)
{
    const int id = EdytujNowaka();
    // The other patient's document has a newer date than this patient's own type 5 documents, so
    // if it slipped past the patient filter it would show at the top of the list.
    const int inny = Pacjent({{"NAZWISKO", "Inny"}});
    // "pierwszy" and "drugi" share a date and "drugi" is inserted later, so it gets the higher key
    // and must come first. Dates are stored as 2026-03-04 and shown as 04-03-2026.
    for (const auto& [pacjent, data, nazwa] :
         {std::tuple{id, "2025-01-02", "stary"}, std::tuple{id, "2026-03-04", "pierwszy"},
          std::tuple{id, "2026-03-04", "drugi"}, std::tuple{inny, "2026-05-05", "cudzy"}})
        E(QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, typ, data, nazwa, wartosc) values (?,-1,5,?,?,'x.pdf')"),
          {pacjent, QString::fromLatin1(data), QString::fromLatin1(nazwa)});
    // This row belongs to the right patient and is the newest of all, yet it must not be listed or
    // counted: the tab takes type 5 only.
    E(QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, typ, data, nazwa, wartosc) values (?,-1,4,'2026-06-01','typ 4','y.pdf')"),
      {id});
    form->WczytajDokumenty();
    EXPECT_EQ(Lista(), (QStringList{"04-03-2026|drugi", "04-03-2026|pierwszy", "02-01-2025|stary"}));
    EXPECT_EQ(Zakladka(), QStringLiteral("Dokumenty (3)"));
    EXPECT_TRUE(form->ListViewDokumenty->selectedItems().isEmpty());
}

TEST_F(DokumentyOsoby, NewPatientIsSavedFirstAndTheFormStaysOpen)
{
    Nowy();
    const QString pdf = Plik(QStringLiteral("skierowanie.pdf"), "%PDF-1.4");
    // Records whether the click got as far as choosing files, which tells a refused save from a
    // choice that was made and then dropped.
    bool zapytano = false;
    form->WyborPlikow = [&] {
        zapytano = true;
        return QStringList{pdf};
    };
    // A save that fails (no surname) stops before the file dialog.
    form->Button3Click();
    EXPECT_FALSE(zapytano);
    EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Pole [Nazwisko] musi być wypełnione!")});
    // The folder may be missing or empty at this point; it is listed only when it exists.
    EXPECT_FALSE(QDir(Dokumentacja()).exists() && !PlikiDokumentacji().isEmpty());

    // Messages pile up across clicks, so they are cleared to let the next check see those of the
    // second click only.
    komunikaty.clear();
    form->LENazwisko->setText(QStringLiteral("Zielińska"));
    form->EditPesel->setText(QStringLiteral("81030512347"));
    form->Button3Click();
    EXPECT_TRUE(zapytano);
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join('\n').toStdString();
    // After the save the form edits the patient it has just created: the new-patient mode is off
    // and IdOsoby holds the new key, which the queries below depend on.
    EXPECT_FALSE(form->TrybNowy);
    ASSERT_GT(form->IdOsoby, 0);
    EXPECT_EQ(S(QStringLiteral("select NAZWISKO from kartoteka where IDKARTY=?"), {form->IdOsoby}).toString(),
              QStringLiteral("Zielińska"));
    EXPECT_EQ(form->result(), 0) << "the form did not close";
    EXPECT_FALSE(form->ZapisBezZamykania);
    EXPECT_EQ(Wiersze(form->IdOsoby),
              QStringList{QStringLiteral("skierowanie|dokument_r_%1_1.pdf|-1").arg(form->IdOsoby)});
}

TEST_F(DokumentyOsoby, CopyThatFailsIsReportedAndTheOtherFilesGoOn)
{
    const int id = EdytujNowaka();
    const QString dobry = Plik(QStringLiteral("dobry.txt"), "tekst");
    // This path is never created, so copying it fails. It stands first in the choice, so stopping
    // at the first failure would leave the good file out.
    const QString brak = zrodla.filePath(QStringLiteral("brak.pdf"));
    form->WyborPlikow = [&] { return QStringList{brak, dobry}; };
    form->Button3Click();
    EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Pliku [") + brak + QStringLiteral("]nie można skopiować do folderu: ")
                                      + Dokumentacja()});
    // The good file gets number 1: the failed copy has used up no number.
    EXPECT_EQ(PlikiDokumentacji(), QStringList{QStringLiteral("dokument_r_%1_1.txt").arg(id)});
    EXPECT_EQ(Wiersze(id), QStringList{QStringLiteral("dobry|dokument_r_%1_1.txt|-1").arg(id)});
}

TEST_F(DokumentyOsoby, RowThatCannotBeStoredTakesItsCopyAway)
{
    const int id = EdytujNowaka();
    // The trigger makes every insert into wyniki fail while copying a file still works. A copy
    // left behind would be a file that no row points to.
    E(QStringLiteral("create trigger bez_wynikow before insert on wyniki begin select raise(abort, 'nie'); end"));
    const QString pdf = Plik(QStringLiteral("a.pdf"), "%PDF");
    form->WyborPlikow = [&] { return QStringList{pdf}; };
    form->Button3Click();
    EXPECT_EQ(komunikaty.size(), 1);
    EXPECT_TRUE(PlikiDokumentacji().isEmpty()) << PlikiDokumentacji().join(' ').toStdString();
    EXPECT_TRUE(Wiersze(id).isEmpty());
}

TEST_F(DokumentyOsoby, DeletingRemovesOnlyPlainNamesInsideTheDocumentsFolder)
{
    // One stored value with the answer given and what must remain. The row and the file have
    // separate expectations because in several cases the row goes and the file stays.
    struct Przypadek {
        const char* opis;
        QString wartosc;        // as stored; %1 the documents folder, %2 a folder outside
        QString plik;           // the file the row's name reaches
        bool odpowiedzTak;
        bool bladSql;
        bool wierszZostaje, plikZostaje;
    };
    // QFile::copy does not create folders, so the target has to exist before the cases put their
    // files there.
    QDir().mkpath(Dokumentacja());
    const QString obcy = zrodla.path() + QLatin1Char('/');
    // The stored form of the name decides, not where it leads: a full path keeps its file even
    // when it points into the documents folder. "../rodzic.pdf" climbs from there to the folder
    // above, and the backslash case names the file that would be reached if the backslash counted
    // as a separator.
    const Przypadek przypadki[] = {
        {"plain name", "d_1.pdf", Dokumentacja() + "d_1.pdf", true, false, false, false},
        {"answer no", "d_2.pdf", Dokumentacja() + "d_2.pdf", false, false, true, true},
        {"full path outside", obcy + "poza.pdf", obcy + "poza.pdf", true, false, false, true},
        {"full path inside", Dokumentacja() + "d_3.pdf", Dokumentacja() + "d_3.pdf", true, false, false, true},
        {"dot dot", "../rodzic.pdf", folder + "rodzic.pdf", true, false, false, true},
        {"backslash", "..\\rodzic2.pdf", folder + "rodzic2.pdf", true, false, false, true},
        {"failing statement", "d_4.pdf", Dokumentacja() + "d_4.pdf", true, true, true, true},
    };
    const int id = EdytujNowaka();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The trigger has to go before the rows are cleared, because it would abort that delete
        // too. This matters as soon as a case follows the failing one.
        E(QStringLiteral("drop trigger if exists bez_usuwania"));
        E(QStringLiteral("delete from wyniki"));
        Plik(QStringLiteral("tmp"), "x");
        // QFile::copy refuses to overwrite, so a file that is already there is accepted as well.
        // Without a real file the check that it stays would mean nothing.
        ASSERT_TRUE(QFile::copy(zrodla.filePath(QStringLiteral("tmp")), p.plik) || QFile::exists(p.plik));
        E(QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, typ, data, nazwa, wartosc) values (?,-1,5,'2026-01-01','d',?)"),
          {id, p.wartosc});
        // Created only after the row is in place and the table has been cleared, so the delete it
        // stops is the one the form makes.
        if (p.bladSql)
            E(QStringLiteral("create trigger bez_usuwania before delete on wyniki begin select raise(abort, 'nie'); end"));
        form->WczytajDokumenty();
        Zaznacz(0);
        pytania.clear();
        odpowiedzi = {p.odpowiedzTak ? QMessageBox::Yes : QMessageBox::No};
        form->UsunDokument();
        EXPECT_EQ(pytania, QStringList{QStringLiteral("Uwaga|Czy chcesz usunąć wybraną pozycję?")});
        // The row and the list entry go or stay together. In the failing case both remain and so
        // does the file, so the file may be removed only once the row is really gone.
        EXPECT_EQ(Wiersze(id).size(), p.wierszZostaje ? 1 : 0);
        EXPECT_EQ(form->ListViewDokumenty->topLevelItemCount(), p.wierszZostaje ? 1 : 0);
        EXPECT_EQ(QFile::exists(p.plik), p.plikZostaje);
        EXPECT_EQ(Zakladka(), p.wierszZostaje ? QStringLiteral("Dokumenty (1)") : QStringLiteral("Dokumenty"));
        QFile::remove(p.plik);
    }
}

TEST_F(DokumentyOsoby, RenamingChangesTheShownNameOnly)
{
    const int id = EdytujNowaka();
    E(QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, typ, data, nazwa, wartosc) values (?,-1,5,'2026-01-01','stara','p.pdf')"),
      {id});
    form->WczytajDokumenty();
    QString pokazany;
    QString odpowiedz = QStringLiteral("Nowa nazwa");
    bool akceptuj = true;
    // The answer and the acceptance are captured by reference, so the later steps change them
    // without installing a new function. The last parameter works both ways: it brings the current
    // name in and takes the typed one out.
    form->PodajTekst = [&](const QString& tytul, const QString& etykieta, QString& tekst) {
        pokazany = tytul + QLatin1Char('|') + etykieta + QLatin1Char('|') + tekst;
        tekst = odpowiedz;
        return akceptuj;
    };
    form->SpeedButtonEditClick();  // nothing selected: nothing asked
    EXPECT_TRUE(pokazany.isEmpty());
    Zaznacz(0);
    form->SpeedButtonEditClick();
    EXPECT_EQ(pokazany, QStringLiteral("Edycja nazwy dokumentu|Podaj nową nazwę:|stara"));
    // Only the name has changed; the stored file name p.pdf and the visit are as before.
    EXPECT_EQ(Wiersze(id), QStringList{QStringLiteral("Nowa nazwa|p.pdf|-1")});
    EXPECT_EQ(form->ListViewDokumenty->topLevelItem(0)->text(1), QStringLiteral("Nowa nazwa"));
    // An empty name that is accepted and a new name that is cancelled must both leave the row as
    // it was.
    for (const auto& [tekst, ok] : {std::pair{QString(), true}, std::pair{QStringLiteral("inna"), false}}) {
        odpowiedz = tekst;
        akceptuj = ok;
        form->SpeedButtonEditClick();
        EXPECT_EQ(Wiersze(id), QStringList{QStringLiteral("Nowa nazwa|p.pdf|-1")});
    }
}

// A name longer than the 190 characters documents' names are stored with is not cut: the user is told, asked again
// with the name typed, and nothing is stored until a name that fits is given.
TEST_F(DokumentyOsoby, RenameTooLongIsToldAndAskedAgain)
{
    const int id = EdytujNowaka();
    // 190 is the longest name that fits, 191 the first that does not, and 400 is far beyond the
    // limit.
    const struct {
        int dlugosc;
        bool odmowa;
    } przypadki[] = {{190, false}, {191, true}, {400, true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dlugosc);
        E(QStringLiteral("delete from wyniki"));
        E(QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, typ, data, nazwa, wartosc) values (?,-1,5,"
                         "'2026-01-01','stara','p.pdf')"),
          {id});
        form->WczytajDokumenty();
        Zaznacz(0);
        komunikaty.clear();
        // The letter ł takes two bytes in UTF-8, so the 190-character name has 379 bytes and still
        // has to fit: the limit counts characters. The closing "!" is the first thing a silent cut
        // would lose.
        const QString wpisana = QString(p.dlugosc - 1, QChar(u'ł')) + QStringLiteral("!");
        const QString krotka = wpisana.left(190);
        QStringList pytaniaONazwe, wMiedzyczasie;
        // The first question gets the full name, the second the one shortened to 190 characters,
        // and a third would be cancelled, so a form that kept asking would not hang the test.
        form->PodajTekst = [&](const QString&, const QString&, QString& tekst) {
            pytaniaONazwe << tekst;
            // The rows are read while the second question is open, which shows what the refused
            // name left in the database.
            if (pytaniaONazwe.size() > 1)
                wMiedzyczasie = Wiersze(id);
            tekst = pytaniaONazwe.size() == 1 ? wpisana : krotka;
            return pytaniaONazwe.size() <= 2;
        };
        form->SpeedButtonEditClick();
        // The function refers to variables of this loop pass, so it is taken off the form before
        // they go out of scope.
        form->PodajTekst = nullptr;
        // Holds for every case: at length 190 the shortened name equals the typed one, so its "!"
        // must be there too.
        EXPECT_EQ(Wiersze(id), QStringList{krotka + QStringLiteral("|p.pdf|-1")});
        EXPECT_EQ(form->ListViewDokumenty->topLevelItem(0)->text(1), krotka);
        if (!p.odmowa) {
            EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join('\n').toStdString();
            EXPECT_EQ(pytaniaONazwe.size(), 1);
            continue;
        }
        ASSERT_EQ(komunikaty.size(), 1) << komunikaty.join('\n').toStdString();
        EXPECT_TRUE(komunikaty[0].contains(QStringLiteral("Pole „Nazwa dokumentu” jest za małe")))
            << komunikaty[0].toStdString();
        // The second question starts from the complete typed name, neither cut nor reset to
        // "stara".
        EXPECT_EQ(pytaniaONazwe, (QStringList{QStringLiteral("stara"), wpisana}));
        EXPECT_EQ(wMiedzyczasie, QStringList{QStringLiteral("stara|p.pdf|-1")}) << "nothing stored meanwhile";
    }
}

// Another station (the sqlcipher tool, a process of its own) renames or deletes the document while the user types
// its new name: that name is not overwritten, the user is told and asked again with the name typed.
TEST_F(DokumentyOsoby, RenameMeetsAnotherStationsChange)
{
    const int id = EdytujNowaka();
    // In the second case the user gives up, yet the list must move from "stara" to "nazwa B", so
    // the form has to read the row again after the conflict.
    const struct {
        const char* opis;
        const char* sqlB;       // %1: the row's id
        bool ponownie;          // the question asked again is answered (else closed)
        const char* komunikat;  // in the one message
        const char* potem;      // the rows as Wiersze gives them, the shown name; "" no row
    } przypadki[] = {
        {"renamed elsewhere, saved again: the user's name", "update wyniki set nazwa = 'nazwa B' where id_wynik = %1",
         true, "nazwa B", "Nowa nazwa"},
        {"renamed elsewhere, closed: the other's name stays and is shown",
         "update wyniki set nazwa = 'nazwa B' where id_wynik = %1", false, "nazwa B", "nazwa B"},
        {"deleted elsewhere: told, nothing stored", "delete from wyniki where id_wynik = %1", false, "", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        E(QStringLiteral("delete from wyniki"));
        E(QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, typ, data, nazwa, wartosc) values (?,-1,5,"
                         "'2026-01-01','stara','p.pdf')"),
          {id});
        // The table was just emptied, so the highest key is that of the row inserted above.
        const int idWyniku = S(QStringLiteral("select max(id_wynik) from wyniki")).toInt();
        form->WczytajDokumenty();
        Zaznacz(0);
        komunikaty.clear();
        QStringList pytaniaONazwe;
        form->PodajTekst = [&](const QString&, const QString&, QString& tekst) {
            pytaniaONazwe << tekst;
            // The other station acts inside the first question: after the form has loaded "stara"
            // and before the user's answer is returned. That is the gap in which a plain update
            // would overwrite its change.
            if (pytaniaONazwe.size() == 1) {
                const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
                    plik, Klucz(),
                    wspolne::ZaladujRozszerzenie() + QString::fromLatin1(p.sqlB).arg(idWyniku).toUtf8() + ";\n");
                // The statement has to succeed while the question is open, so the form may not
                // hold a write lock on the database while it waits for the user.
                EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
                tekst = QStringLiteral("Nowa nazwa");
                return true;
            }
            // The text is left untouched here, so an accepted second question saves the name that
            // was carried into it.
            return p.ponownie;
        };
        form->SpeedButtonEditClick();
        form->PodajTekst = nullptr;
        ASSERT_EQ(komunikaty.size(), 1) << komunikaty.join('\n').toStdString();
        // An empty komunikat stands for the deleted row, where the general conflict text is
        // expected in place of the other station's name.
        EXPECT_TRUE(komunikaty[0].contains(*p.komunikat ? QString::fromUtf8(p.komunikat) : mir::OpisKonfliktu({})))
            << komunikaty[0].toStdString();
        if (*p.potem) {
            // asked again with the name typed
            EXPECT_EQ(pytaniaONazwe, (QStringList{QStringLiteral("stara"), QStringLiteral("Nowa nazwa")}));
            EXPECT_EQ(Wiersze(id), QStringList{QString::fromUtf8(p.potem) + QStringLiteral("|p.pdf|-1")});
            EXPECT_EQ(form->ListViewDokumenty->topLevelItem(0)->text(1), QString::fromUtf8(p.potem));
        } else {
            // With the row gone there is nothing left to rename, so the user is not asked a second
            // time.
            EXPECT_EQ(pytaniaONazwe.size(), 1);
            EXPECT_TRUE(Wiersze(id).isEmpty());
        }
    }
}

TEST_F(DokumentyOsoby, ModalScanIsStoredAsOnePdfAndItsPagesDeleted)
{
    const int id = EdytujNowaka();
    Ust.gSkanujOfline = false;
    // A reference to the fake window itself: the pages, name and result set here are what the form
    // meets when it opens the scanner.
    fake::FormSkanuj& s = uslugi.pacjenci.formSkanuj;
    s.strony = Strony();
    s.nazwa = QStringLiteral("Umowa");
    s.wynikShowModal = 1;
    form->SkanujClick();
    const QString pdf = Dokumentacja() + QStringLiteral("skan_dokumentu_%1_1.pdf").arg(id);
    // The calls are compared as a whole list, so the window has to be set up before it is shown,
    // and any extra call fails the test.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSkanuj::")),
              (QStringList{"TFormSkanuj::Ustaw(1,true)", "TFormSkanuj::Przygotuj(2)", "TFormSkanuj::ShowModal()"}));
    // The writer gets the numbered target path and the pages in scan order, joined here by "|".
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::ZapiszObrazyJakoPDF")),
              QStringList{QStringLiteral("TFormCreateWydruk::ZapiszObrazyJakoPDF(") + pdf + QLatin1Char(',')
                          + s.strony.join(QLatin1Char('|')) + QLatin1Char(')')});
    EXPECT_EQ(Wiersze(id), QStringList{QStringLiteral("Umowa|skan_dokumentu_%1_1.pdf|-1").arg(id)});
    EXPECT_EQ(Zakladka(), QStringLiteral("Dokumenty (1)"));
    for (const QString& strona : s.strony)
        EXPECT_FALSE(QFile::exists(strona)) << strona.toStdString();

    // Cancelled: nothing stored.
    s.strony = Strony();
    // Result 1 stored the scan above and 2 must not. The pages were drawn again because the first
    // scan deleted them, and the single row left is the earlier one.
    s.wynikShowModal = 2;
    form->SkanujClick();
    EXPECT_EQ(Wiersze(id).size(), 1);
}

TEST_F(DokumentyOsoby, PdfThatCannotBeWrittenLeavesNoRowNorFileOnEitherRoad)
{
    const int id = EdytujNowaka();
    fake::FormSkanuj& s = uslugi.pacjenci.formSkanuj;
    // The fake writer now reports failure on both roads until it is switched back further down.
    uslugi.wydruki.formCreateWydruk.wynikZapisuPdf = false;
    const QString komunikat = QStringLiteral("Pliku nie można utworzyć lub nie można go skopiować do folderu: ") + Dokumentacja();

    // Modal: the message, then the pages go, as before.
    Ust.gSkanujOfline = false;
    s.strony = Strony();
    s.wynikShowModal = 1;
    form->SkanujClick();
    EXPECT_EQ(komunikaty, QStringList{komunikat});
    EXPECT_TRUE(Wiersze(id).isEmpty());
    EXPECT_TRUE(PlikiDokumentacji().isEmpty()) << PlikiDokumentacji().join(' ').toStdString();
    for (const QString& strona : s.strony)
        EXPECT_FALSE(QFile::exists(strona));

    // Not blocking: the window stays open with its pages so that nothing scanned is lost.
    komunikaty.clear();
    Ust.gSkanujOfline = true;
    s.strony = Strony();
    // The form has to be visible on this road, because the last part shows that a hidden form no
    // longer takes the pages.
    form->show();
    form->SkanujClick();
    EXPECT_TRUE(s.widoczne);
    // Checked before the call: indexing a missing entry would create an empty function, and
    // calling that throws.
    ASSERT_TRUE(s.zapisy.count(2));
    s.zapisy[2](1);
    EXPECT_EQ(komunikaty, QStringList{komunikat});
    EXPECT_TRUE(Wiersze(id).isEmpty());
    EXPECT_TRUE(PlikiDokumentacji().isEmpty());
    // Unlike on the modal road the pages survive, since the open window still needs them for
    // another attempt.
    for (const QString& strona : s.strony)
        EXPECT_TRUE(QFile::exists(strona));
    EXPECT_TRUE(s.widoczne);

    // Written the second time: stored, pages gone, window closed.
    uslugi.wydruki.formCreateWydruk.wynikZapisuPdf = true;
    // The same callback runs again with the same pages and nothing is scanned anew, which is the
    // reason they were kept.
    s.zapisy[2](1);
    EXPECT_EQ(Wiersze(id).size(), 1);
    for (const QString& strona : s.strony)
        EXPECT_FALSE(QFile::exists(strona));
    EXPECT_FALSE(s.widoczne);

    // The form closed meanwhile: the pages are not taken.
    form->PytajPrzyZamykaniu = false;
    form->hide();
    s.strony = Strony();
    // The callback outlives the visible form, so it can still fire. It must then add no row and
    // leave the pages on disk.
    s.zapisy[2](1);
    EXPECT_EQ(Wiersze(id).size(), 1);
    for (const QString& strona : s.strony)
        EXPECT_TRUE(QFile::exists(strona));
}

// The store itself with the program's PDF writer: one file of three pages in order, which outside tools read.
TEST_F(DokumentyOsoby, ThreeScannedPagesBecomeOnePdfThatOutsideToolsAccept)
{
    const int id = Pacjent({{"NAZWISKO", "Nowak"}});
    const QStringList strony = Strony();
    // The store expects a writer that answers true or false, while the PDF function reports
    // success as 1.
    const auto zapisz = [](const QString& pdf, const QStringList& obrazy) {
        return mir::druk::UtworzPdfZObrazow(pdf, obrazy, 1, 3, nullptr) == 1;
    };
    // The form is left out here. The 3 after the patient's key is the visit and comes back as the
    // last column of the row.
    const WynikDokumentu w = DodajSkanDokumentu(*dm, folder, id, 3, QStringLiteral("Skan"), strony, zapisz);
    ASSERT_GT(w.IdWyniku, 0) << w.Blad.toStdString();
    EXPECT_EQ(w.Plik, QStringLiteral("skan_dokumentu_%1_1.pdf").arg(id));
    const QString pdf = Dokumentacja() + w.Plik;
    wspolne::UruchomProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {pdf}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    // The listing begins with two header lines, which mid(2) drops, leaving one line for each
    // picture.
    const QStringList obrazy = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                   .mid(2);
    // Must stop the test on a mismatch, as the loop below reads exactly three lines.
    ASSERT_EQ(obrazy.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QStringList k = obrazy.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        EXPECT_EQ(k.value(0), QString::number(i + 1)) << "page";
        // Page 1 must hold the picture 100 wide, page 2 the one of 200 and page 3 the one of 300,
        // so swapped pages would show.
        EXPECT_EQ(k.value(3), QString::number(100 * (i + 1))) << "width of the page's picture";
        EXPECT_EQ(k.value(8), QStringLiteral("jpeg"));
    }
    EXPECT_EQ(Wiersze(id), QStringList{QStringLiteral("Skan|%1|3").arg(w.Plik)});
    for (const QString& strona : strony)
        EXPECT_TRUE(QFile::exists(strona)) << "the caller deletes the pages";

    // An unreadable page: no file at all (not even the reserved name) and no row.
    const WynikDokumentu zly = DodajSkanDokumentu(*dm, folder, id, 3, QStringLiteral("Zły"),
                                                  {strony.at(0), zrodla.filePath(QStringLiteral("brak.jpg"))}, zapisz);
    // The first page is good and the second does not exist, so the failure comes from one page of
    // an otherwise usable scan.
    EXPECT_EQ(zly.IdWyniku, -1);
    EXPECT_EQ(PlikiDokumentacji(), QStringList{w.Plik});
    EXPECT_EQ(Wiersze(id).size(), 1);
}

}  // namespace

namespace {

// A double click hands the stored document to the desktop through the opener of stored paths.
TEST_F(DokumentyOsoby, DoubleClickOpensTheStoredDocument)
{
    const int id = EdytujNowaka();
    QDir().mkpath(Dokumentacja());
    // The file has to exist on disk, because canonicalFilePath gives an empty string for a missing
    // one.
    QFile plik(Dokumentacja() + QStringLiteral("d_1.pdf"));
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    plik.write("%PDF");
    plik.close();
    E(QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, typ, data, nazwa, wartosc) values (?,-1,5,'2026-01-01','d','d_1.pdf')"),
      {id});
    QStringList otwarte;
    // Replaces the desktop's opener for this test, so no outside program starts. Canonical paths
    // are compared, so links or ".." in the path make no difference.
    mir::UstawOtwieraczPulpitu([&](const QUrl& url) {
        otwarte << QFileInfo(url.toLocalFile()).canonicalFilePath();
        return true;
    });
    form->WczytajDokumenty();
    form->ListViewDokumentyDblClick();  // nothing selected: nothing opened
    Zaznacz(0);
    form->ListViewDokumentyDblClick();
    // The opener writes into a local list, so it must be taken away before the test ends, or a
    // later call would reach a destroyed object.
    mir::UstawOtwieraczPulpitu(nullptr);
    EXPECT_EQ(otwarte, QStringList{QFileInfo(Dokumentacja() + QStringLiteral("d_1.pdf")).canonicalFilePath()});
}

}  // namespace
