// The station editor window on a real encrypted database: opening, saving, rights, password, working periods,
// day colours, the e-health page with its copy buffer, and the two small dialogs.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QTreeWidget>

#include <functional>

#include "BazaStanowiska.h"
#include "common/FakeUslugi.h"
#include "common/SqlcipherCli.h"
#include "common/UruchomProgram.h"
#include "common/WypisTekstu.h"
#include "data/slowniki/Slowniki.h"
#include "data/util/Pliki.h"
#include "data/raport/RaportForm.h"
#include "data/stanowiska/WartosciBazy.h"
#include "shell/Globalne.h"
#include "shell/UstawieniaZM.h"
#include "shell/ui/GodzinyPracy.h"
#include "shell/ui/Kolorystyka.h"
#include "shell/ui/Okna.h"
#include "shell/ui/Stanowisko.h"

using namespace stanowisko_test;

namespace {

// A click on the box's square, where the user clicks (the widget may be wider than its caption).
void Kliknij(QAbstractButton* c)
{
    // QCheckBox and QRadioButton take a press only over their indicator and caption, so the
    // default click at the widget's centre could miss a stretched one. Six pixels from the left
    // edge at half the height lands on the indicator.
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(6, c->height() / 2));
}

// Typing into an hh:nn field from its start, as after entering it with Tab.
void WpiszGodzine(QLineEdit* pole, const QString& cyfry)
{
    // The mask supplies the colon, so only digits are typed: "0800" reads back as "08:00". Without
    // Home the digits would start wherever the cursor was left.
    QTest::keyClick(pole, Qt::Key_Home);
    QTest::keyClicks(pole, cyfry);
}

// Base of the window tests. Each test gets a fresh editor on the database prepared by
// BazaStanowiska; its messages land in `komunikaty` and its questions in `pytania`, so a test can
// compare the texts without a box to dismiss.
class OknoStanowiska : public BazaStanowiska {
protected:
    void SetUp() override
    {
        // The base is set up before the window is made and torn down after it is gone, so the
        // window never runs without the database under it.
        BazaStanowiska::SetUp();
        okno = std::make_unique<TFormStanowisko>();
        okno->Komunikaty = &komunikaty;
        // `odpowiedz` is read when the question is asked, not when the callback is installed. A
        // test can therefore answer "no" to one click and "yes" to the next on the same window.
        okno->Pytanie = [this](const QString& t) {
            pytania << t;
            return odpowiedz;
        };
        // The working hours dialog is reached through Okno<>() and not created here, so it has to
        // be pointed at this test's collector by hand.
        Okno<TFormGodzinyPracy>().Komunikaty = &komunikaty;
    }

    void TearDown() override
    {
        // The window holds a pointer to `komunikaty`, so it goes first. The hours dialog outlives
        // the test and must not keep the address of a collector that dies with the fixture.
        okno.reset();
        Okno<TFormGodzinyPracy>().Komunikaty = nullptr;
        BazaStanowiska::TearDown();
    }

    // Opens the editor on station `idst` as its callers do (`nowe`: a station just added).
    void Otworz(int idst, bool nowe = false)
    {
        // Otworz takes only the `nowe` flag, so the station has to be chosen through the query
        // beforehand. Opening without this step would not say which row to edit.
        UstawZapytanie(idst);
        okno->Otworz(nowe);
        // One window is opened several times in a test and QDialog keeps its last result, so an
        // earlier Accepted is cleared here. show() is needed because isVisible() is false for
        // every child of a hidden window.
        okno->setResult(0);
        okno->show();
    }

    // "Zapisz dane"; true when the window closed with OK.
    bool Zapisz()
    {
        // After this reset Accepted can come only from the click below. A refused save leaves 0,
        // which equals QDialog::Rejected, so the method returns false for it.
        okno->setResult(0);
        QTest::mouseClick(okno->ButtonZapisz, Qt::LeftButton);
        return okno->result() == QDialog::Accepted;
    }

    // Reads one column of the station straight from the table, past the editor, so a test sees
    // what was really stored and can tell NULL from an empty text.
    QVariant Kolumna(int idst, const char* kolumna)
    {
        // A column name cannot be a bound parameter, so it is put into the SQL text; the id is
        // bound as usual.
        return S(QStringLiteral("select %1 from STANOWISKA where IDST=?").arg(QString::fromLatin1(kolumna)), {idst});
    }

    // Members are destroyed in reverse order, so left alone `komunikaty` would go before the
    // window that points to it. TearDown therefore resets this pointer itself.
    std::unique_ptr<TFormStanowisko> okno;
    Komunikaty komunikaty;
    QStringList pytania;
    // Each test starts with "yes", so a deletion goes through unless the test sets this to false
    // first.
    bool odpowiedz = true;
};

// Opens a station just added, checks what the editor offers for columns nobody has filled, then
// saves without touching a field and checks which values that save puts into the row.
TEST_F(OknoStanowiska, NoweStanowiskoOtwieraSieZDomyslnymiIZapisuje)
{
    const int id = NoweStanowisko(QStringLiteral("Nowe Stanowisko"));
    Otworz(id, true);
    EXPECT_EQ(okno->LENazwa->text(), QStringLiteral("Nowe Stanowisko"));
    EXPECT_FALSE(okno->CheckBoxOperator->isChecked());
    EXPECT_EQ(okno->AdvComboBoxStatus->currentText(), QStringLiteral("Tak"));
    EXPECT_EQ(okno->ComboBoxSkalaCzasu->currentText(), QStringLiteral("5 minut"));
    EXPECT_EQ(okno->AdvEditMax->text(), QStringLiteral("1"));
    // Boxes are numbered from 1 and the array from 0, so P9 is CheckBoxP[8]. These four numbers
    // are the positions of the ones in the rights text checked after the save.
    for (int n : {2, 3, 5, 9})
        EXPECT_TRUE(okno->CheckBoxP[size_t(n - 1)]->isChecked()) << n;
    EXPECT_FALSE(okno->CheckBoxP[12]->isChecked());
    // P1 is not offered on a doctor's station, while P13 is offered but not granted. isVisibleTo()
    // looks at the widgets between the box and the window, not at whether the window itself is on
    // screen.
    EXPECT_FALSE(okno->CheckBoxP[0]->isVisibleTo(okno.get()));
    EXPECT_TRUE(okno->CheckBoxP[12]->isVisibleTo(okno.get()));
    EXPECT_FALSE(okno->ButtonWklej->isEnabled());
    EXPECT_EQ(okno->ListViewPraca->topLevelItemCount(), 0);
    EXPECT_EQ(okno->ListViewKolory->topLevelItemCount(), 0);
    EXPECT_EQ(okno->AdvComboBoxWystawca->currentText(), QStringLiteral("wybierz z listy"));
    EXPECT_EQ(okno->ZMNumerPWZGrupa->currentText(), QStringLiteral("LEK"));
    EXPECT_EQ(okno->ZMZawodMedyczny->currentText(), QStringLiteral("11 lekarz"));
    EXPECT_EQ(okno->ZMTypZdarzenia->currentText(), QString());
    EXPECT_FALSE(okno->CheckBoxUsunHaslo->isEnabled());
    EXPECT_EQ(okno->AdvEditPassTLS->echoMode(), QLineEdit::Password);
    EXPECT_EQ(okno->AdvEditPassWSS->echoMode(), QLineEdit::Password);
    EXPECT_EQ(okno->EditHaslo->echoMode(), QLineEdit::Password);
    // The never-shown pages stay hidden, the e-health page is there for a doctor's station.
    EXPECT_FALSE(okno->PageControl1->isTabVisible(okno->PageControl1->indexOf(okno->TabSheetTermin)));
    EXPECT_FALSE(okno->PageControl1->isTabVisible(okno->PageControl1->indexOf(okno->TabSheetTerminKolory)));
    EXPECT_TRUE(okno->PageControl1->isTabVisible(okno->PageControl1->indexOf(okno->TabSheetZM)));

    // The collected messages are printed on failure, so a refused save shows its reason in the
    // test log.
    ASSERT_TRUE(Zapisz()) << komunikaty.teksty.join(QLatin1Char('\n')).toStdString();
    // Twenty-five characters, one for each right: the ones stand at positions 2, 3, 5 and 9, the
    // boxes found ticked above.
    EXPECT_EQ(Kolumna(id, "prawa").toString(), QStringLiteral("0110100010000000000000000"));
    // The column stores the position in the list, counted from 0: 0 is "5 minut" and, as another
    // test shows, 3 is "20 minut".
    EXPECT_EQ(Kolumna(id, "SKALACZASU").toInt(), 0);
    EXPECT_EQ(Kolumna(id, "max_poz").toInt(), 1);
    EXPECT_EQ(Kolumna(id, "STATUS").toString(), QStringLiteral("Tak"));
    // Stored as the list position plus 10: "LEK" is at position 1, so 11 is written. Elsewhere in
    // these tests position 0 gives 10 and position 4 gives 14.
    EXPECT_EQ(Kolumna(id, "ZMNumerPWZGrupa").toInt(), 11);
    EXPECT_EQ(Kolumna(id, "typ_sta").toInt(), 0);
    EXPECT_EQ(Kolumna(id, "rez_tak").toInt(), 0);
    // With no password typed the column stays NULL and does not become an empty text.
    EXPECT_TRUE(Kolumna(id, "PASS").isNull());
    mir::RaportForm zm;
    mir::WczytajRaportZTekstu(zm, Kolumna(id, "ZMUstawienia").toString());
    // The e-health settings are kept together in one text column. Even an untouched page writes
    // its full set of 17 entries, among them the list position 9 of the profession "11 lekarz".
    EXPECT_EQ(mir::LiczbaPozycjiRaportu(zm), 17);
    EXPECT_EQ(mir::WartoscUstawienia(zm, QStringLiteral("ZMZaMedIndex"), QString()), QStringLiteral("9"));
    EXPECT_TRUE(komunikaty.teksty.isEmpty());
}

// A station of type 1 is an operator's: the editor hides the pages that concern a doctor and
// brings them back as soon as the box is cleared, without a save or a new opening.
TEST_F(OknoStanowiska, OperatorUkrywaStronyLekarza)
{
    const int id = NoweStanowisko(QStringLiteral("Rejestracja"));
    E(QStringLiteral("update STANOWISKA set typ_sta=1 where IDST=?"), {id});
    Otworz(id);
    EXPECT_TRUE(okno->CheckBoxOperator->isChecked());
    QTabWidget* p = okno->PageControl1;
    // indexOf() still finds a page whose tab is hidden, so its visibility can be asked for by
    // widget and not by a fixed tab number.
    for (QWidget* s : {okno->TabSheetNaglowki, okno->TabSheetSzablon, okno->TabSheetGodziny, okno->TabSheetZM})
        EXPECT_FALSE(p->isTabVisible(p->indexOf(s))) << s->objectName().toStdString();
    EXPECT_FALSE(okno->AdvEditMax->isVisible());
    Kliknij(okno->CheckBoxOperator);
    EXPECT_TRUE(p->isTabVisible(p->indexOf(okno->TabSheetZM)));
    EXPECT_TRUE(okno->AdvEditMax->isVisible());
    // Bringing the pages back must not move the user: the general page stays current.
    EXPECT_EQ(p->currentWidget(), okno->TabSheetOgolne);
}

// Rights: the boxes shown are written, the positions the editor does not show keep what was stored.
TEST_F(OknoStanowiska, PrawaPrzezOkno)
{
    // `wynik` is the rights text as the editor would write it. For cases without clicks it is
    // compared only with the reopened editor, because the column must then keep `zapisane`. In the
    // second case P3 and P13 start ticked, so the clicks put zeros at positions 3 and 13 and leave
    // the other 23 ones.
    const struct {
        const char* opis;
        const char* zapisane;  // nullptr: NULL
        int typ;
        std::vector<int> przelacz;  // boxes clicked
        bool p13;                   // P13 shown checked
        const char* wynik;
    } przypadki[] = {
        {"empty, doctor", nullptr, 0, {}, false, "0110100010000000000000000"},
        {"all granted, operator, P3 and P13 cleared", "1111111111111111111111111", 1, {3, 13}, true,
         "1101111111110111111111111"},
        {"doctor's boxes always shown granted", "1000000000000000000000011", 0, {}, false,
         "1110100010000000000000011"},
        {"operator's 20 characters keep 14", "11111111111111111111", 1, {}, true, "1111111111111100000000000"},
        {"doctor's 20 characters replaced", "11111111111111111111", 0, {}, false, "0110100010000000000000000"},
        {"operator, P9 granted", "0000000010000000000000000", 1, {13}, false, "0000000010001000000000000"},
    };
    // Each case works on a station of its own, so a row written by one case cannot influence the
    // next.
    for (const auto& p : przypadki) {
        const int id = NoweStanowisko(QString::fromLatin1(p.opis));
        E(QStringLiteral("update STANOWISKA set prawa=?, typ_sta=? where IDST=?"),
          {p.zapisane ? QVariant(QString::fromLatin1(p.zapisane)) : QVariant(), p.typ, id});
        Otworz(id);
        // Index 12 is P13. In the two cases with 20 stored characters its place holds a one, yet
        // only the operator's box shows ticked.
        EXPECT_EQ(okno->CheckBoxP[12]->isChecked(), p.p13) << p.opis;
        // A click toggles, so the same number means "clear" where the box was shown ticked and
        // "grant" where it was not: 13 clears in the second case and grants in the last.
        for (int n : p.przelacz)
            Kliknij(okno->CheckBoxP[size_t(n - 1)]);
        ASSERT_TRUE(Zapisz()) << p.opis;
        // Rights the user left as shown are not written: the stored text stays whatever form it has.
        if (p.przelacz.empty())
            EXPECT_EQ(Kolumna(id, "prawa"), p.zapisane ? QVariant(QString::fromLatin1(p.zapisane)) : QVariant()) << p.opis;
        else
            EXPECT_EQ(Kolumna(id, "prawa").toString(), QString::fromLatin1(p.wynik)) << p.opis;
        // Read back through the editor: the same boxes.
        Otworz(id);
        // PrawaDoZapisu gives the text a save would produce from the boxes now on screen. It must
        // agree with `wynik` even where the column still holds NULL or a text of 20 characters.
        EXPECT_EQ(mir::PrawaDoZapisu(okno->Dane()), QString::fromLatin1(p.wynik)) << p.opis;
    }
}

// The label LabelP9 is shown only while P9 is not granted, and it reacts to the click itself,
// before any save.
TEST_F(OknoStanowiska, PodpowiedzPodListaPacjentow)
{
    const int id = NoweStanowisko(QStringLiteral("R"));
    // Twenty-five zeros grant nothing, so P9 starts cleared. An operator's station is used because
    // a doctor's always shows P9 ticked.
    E(QStringLiteral("update STANOWISKA set typ_sta=1, prawa=? where IDST=?"), {QString(25, QLatin1Char('0')), id});
    Otworz(id);
    EXPECT_TRUE(okno->LabelP9->isVisible());
    Kliknij(okno->CheckBoxP[8]);
    EXPECT_FALSE(okno->LabelP9->isVisible());
}

// Checks the stored form with Python's own PBKDF2 (pbkdf2-sha256$iterations$salt$key, base64 unpadded).
bool HasloZgodnePython(const QString& haslo, const QString& zapis)
{
    // The script rebuilds the key from the salt and iteration count found in the stored text and
    // compares it with the stored key. Base64 padding was dropped, so it is put back: a text of 43
    // characters gets one "=". The key length is taken from the stored key, so it is not fixed
    // here.
    const QString skrypt = QStringLiteral(
        "import sys,hashlib,base64\n"
        "h,z=sys.argv[1],sys.argv[2]\n"
        "a,n,s,k=z.split('$')\n"
        "d=lambda t: base64.b64decode(t+'='*(-len(t)%4))\n"
        "kk=d(k)\n"
        "print(a=='pbkdf2-sha256' and hashlib.pbkdf2_hmac('sha256',h.encode(),d(s),int(n),len(kk))==kk)\n");
    // The password and the stored text go as separate arguments, so no quoting is needed and the
    // "$" signs reach the script unchanged. With -c they arrive as sys.argv[1] and sys.argv[2].
    const wspolne::WynikProgramu w =
        wspolne::Uruchom(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), skrypt, haslo, zapis});
    // A run that did not finish counts as a mismatch, so a machine without this interpreter fails
    // the test and does not pass it silently.
    if (!w.zakonczony)
        return false;
    // print() ends its output with a newline, which has to go before the comparison.
    return w.wyjscie.trimmed() == "True";
}

// Follows the station's password through its life in one row: an old value that is not a hash, two
// different entries, a new password, a save with empty fields, and removal.
TEST_F(OknoStanowiska, HasloStanowiska)
{
    const int id = NoweStanowisko(QStringLiteral("Gabinet"));
    // A value in plain form, not the hashed one. With it in the column the box for removing the
    // password is disabled; it becomes available once a hashed password is stored.
    E(QStringLiteral("update STANOWISKA set PASS=? where IDST=?"), {QStringLiteral("krotkie"), id});
    Otworz(id);
    EXPECT_FALSE(okno->CheckBoxUsunHaslo->isEnabled());
    // The stored password is never put into the field, so an empty field has to mean "unchanged"
    // and not "no password".
    EXPECT_TRUE(okno->EditHaslo->text().isEmpty());

    // Different texts: refused, nothing stored.
    QTest::keyClicks(okno->EditHaslo, QStringLiteral("tajne1"));
    QTest::keyClicks(okno->EditHaslo2, QStringLiteral("tajne2"));
    EXPECT_FALSE(Zapisz());
    // value(0) gives an empty text when no message was collected, so a missing message fails the
    // comparison and does not read past the list.
    EXPECT_EQ(komunikaty.teksty.value(0), QStringLiteral("Wprowadzone hasła muszą być takie same!"));
    EXPECT_EQ(Kolumna(id, "PASS").toString(), QStringLiteral("krotkie"));

    // The refusal leaves the first field as typed, so only the repetition has to be entered again.
    okno->EditHaslo2->clear();
    QTest::keyClicks(okno->EditHaslo2, QStringLiteral("tajne1"));
    ASSERT_TRUE(Zapisz());
    const QString zapis = Kolumna(id, "PASS").toString();
    EXPECT_TRUE(zapis.startsWith(QStringLiteral("pbkdf2-sha256$")));
    // The hashed form has to fit the limit set for its column, otherwise the save itself could not
    // succeed.
    EXPECT_LE(zapis.size(), mir::MaksDlugoscZapisuHasla);
    // Checked twice on purpose: by the program's own comparison and by an independent
    // implementation. An error shared by the program's writing and checking would pass the first
    // and fail the second.
    EXPECT_EQ(mir::PorownajHaslo(QStringLiteral("tajne1"), zapis), mir::ZgodnoscHasla::Zgodne);
    EXPECT_TRUE(HasloZgodnePython(QStringLiteral("tajne1"), zapis));

    // Both fields empty: kept.
    Otworz(id);
    EXPECT_TRUE(okno->CheckBoxUsunHaslo->isEnabled());
    ASSERT_TRUE(Zapisz());
    // The text is the same to the last character, salt included, so the save did not hash anything
    // again.
    EXPECT_EQ(Kolumna(id, "PASS").toString(), zapis);

    // Removed.
    Otworz(id);
    // Removal needs only the tick: both password fields are still empty here and would otherwise
    // mean "keep".
    Kliknij(okno->CheckBoxUsunHaslo);
    ASSERT_TRUE(Zapisz());
    EXPECT_TRUE(Kolumna(id, "PASS").toString().isEmpty());
}

// Stored values are shown in the editor's own form, but only fields the user really changed are
// written back. The row is filled with values whose shown form differs from the stored one.
TEST_F(OknoStanowiska, WartosciKolumnTamIZPowrotem)
{
    const int id = NoweStanowisko(QStringLiteral("Gabinet"));
    // Several values look different in the window: max_poz 0 appears as "1", WRAutoCopy 20 as list
    // position 2, 'nie' as "Nie", and the group 13 as position 3, "LEKD". The save below must not
    // write these shown forms back.
    E(QStringLiteral("update STANOWISKA set SKALACZASU=3, max_poz=0, WRAutoCopy=20, rez_tak=10, rez_www='klucz', "
                     "rez_kod='77', STATUS='nie', ZMNumerPWZGrupa=13, PN_OD='99:99', ZLOBIEKT='Obiekt' where IDST=?"),
      {id});
    Otworz(id);
    EXPECT_EQ(okno->ComboBoxSkalaCzasu->currentText(), QStringLiteral("20 minut"));
    EXPECT_EQ(okno->AdvEditMax->text(), QStringLiteral("1"));
    EXPECT_EQ(okno->AdvComboBoxWRAkca->currentIndex(), 2);
    EXPECT_EQ(okno->AdvEditNaKiedyApi->text(), QStringLiteral("klucz"));
    EXPECT_EQ(okno->AdvEditNaKiedyIDPracownika->text(), QStringLiteral("77"));
    EXPECT_EQ(okno->AdvComboBoxStatus->currentText(), QStringLiteral("Nie"));
    EXPECT_EQ(okno->ZMNumerPWZGrupa->currentText(), QStringLiteral("LEKD"));
    EXPECT_TRUE(okno->ButtonZNUsun->isEnabled());

    // Position 0 is a real choice, not "nothing selected": it is stored as 0 + 10 = 10.
    okno->ZMNumerPWZGrupa->setCurrentIndex(0);
    // Only this key is cleared. The save is expected to empty the worker's code and to set rez_tak
    // from 10 to 0 as well, though neither was touched.
    okno->AdvEditNaKiedyApi->clear();
    okno->MemoNaglowek->setPlainText(QStringLiteral("Gabinet\r\nul. Długa 1"));
    // Letters outside ASCII show whether the text survives the way to the database and back.
    okno->AdvEditMiejscowosc->setText(QStringLiteral("Łódź"));
    // The old weekday value "99:99" that no one can correct does not stop the save.
    ASSERT_TRUE(Zapisz()) << komunikaty.teksty.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Kolumna(id, "ZMNumerPWZGrupa").toInt(), 10);
    EXPECT_EQ(Kolumna(id, "rez_tak").toInt(), 0);
    EXPECT_TRUE(Kolumna(id, "rez_www").toString().isEmpty());
    EXPECT_TRUE(Kolumna(id, "rez_kod").toString().isEmpty());
    // Values the user left are not written in the editor's form of them ("Nie", the empty "  :  ").
    EXPECT_EQ(Kolumna(id, "STATUS").toString(), QStringLiteral("nie"));
    EXPECT_EQ(Kolumna(id, "WRAutoCopy").toInt(), 20);
    EXPECT_EQ(Kolumna(id, "PN_OD").toString(), QStringLiteral("99:99"));
    // The column was never set, so it has to stay NULL even though its field in the editor has a
    // mask with blanks in it.
    EXPECT_TRUE(Kolumna(id, "PN_DO").isNull());
    EXPECT_EQ(Kolumna(id, "ZLOBIEKT").toString(), QStringLiteral("Obiekt"));
    EXPECT_EQ(Kolumna(id, "msc").toString(), QStringLiteral("Łódź"));
    EXPECT_EQ(Kolumna(id, "SKALACZASU").toInt(), 3);
}

// A save that the database refuses must lose nothing on either side: the row keeps its old values,
// the window keeps what was typed, and the same window can save again after a correction.
TEST_F(OknoStanowiska, BladZapisuZostawiaOknoIWiersz)
{
    const int id = NoweStanowisko(QStringLiteral("Gabinet"));
    Otworz(id);
    okno->LENazwa->setText(QStringLiteral("Zmieniona"));
    okno->AdvEditNaKiedyApi->setText(QStringLiteral("klucz"));
    // rez_kod holds at most 10 characters.
    okno->AdvEditNaKiedyIDPracownika->setText(QStringLiteral("12345678901"));
    EXPECT_FALSE(Zapisz());
    // ASSERT, because first() on the next line must not be called on an empty list.
    ASSERT_EQ(komunikaty.teksty.size(), 1);
    EXPECT_TRUE(komunikaty.teksty.first().startsWith(
        QStringLiteral("Wystąpił błąd w zapisie danych.\nSprawdź poprawności danych na formularzu i ponownie wykonaj "
                       "funkcję.\r\n\r\nBłąd:\r\n")));
    // The failed edit has been cancelled. A dataset left in its edit state would carry the
    // rejected values into whatever is done next.
    EXPECT_EQ(dm->ADOQueryStanowiska.State(), mir::TDataSetState::Browse);
    EXPECT_EQ(Kolumna(id, "NAZWA").toString(), QStringLiteral("Gabinet"));
    EXPECT_EQ(okno->LENazwa->text(), QStringLiteral("Zmieniona"));
    // Corrected, it saves.
    okno->AdvEditNaKiedyIDPracownika->setText(QStringLiteral("1234"));
    ASSERT_TRUE(Zapisz());
    EXPECT_EQ(Kolumna(id, "NAZWA").toString(), QStringLiteral("Zmieniona"));
    EXPECT_EQ(Kolumna(id, "rez_kod").toString(), QStringLiteral("1234"));
}

// Reporting is switched on and a doctor's name given, but no licence number, so the window's own
// check refuses the save, names the page and moves the focus to the missing field.
TEST_F(OknoStanowiska, KomunikatKontroliIFokus)
{
    const int id = NoweStanowisko(QStringLiteral("Gabinet"));
    Otworz(id);
    okno->PageControl1->setCurrentWidget(okno->TabSheetZM);
    Kliknij(okno->ZMRaportuj);
    okno->EditLekarz->setText(QStringLiteral("Jan Kowalski"));
    EXPECT_FALSE(Zapisz());
    EXPECT_EQ(komunikaty.teksty, QStringList{QStringLiteral("Podaj numer PWZ na karcie Zdarzenia Medyczne")});
    // focusWidget() of the window returns the child that last took the focus inside it, so this
    // holds even when the window is not the active one.
    EXPECT_EQ(okno->focusWidget(), okno->ZMNumerPWZ);
}

// The button lends the dictionary dialog the right to edit for one opening and takes it back
// afterwards, whether the dialog ends normally or with an exception.
TEST_F(OknoStanowiska, SlownikNazwWizyt)
{
    // Stands in for the services outside this window and records the calls made to them as texts,
    // in order.
    FakeUslugi uslugi;
    const int id = NoweStanowisko(QStringLiteral("Gabinet"));
    Otworz(id);
    // Cleared first, so that the true found below can come only from the click.
    SlownikWizyt.PrzeladujSlownik = false;
    QTest::mouseClick(okno->Button5, Qt::LeftButton);
    EXPECT_TRUE(SlownikWizyt.PrzeladujSlownik);
    // The order is part of the check: the station, the right to edit and the dictionary are set
    // before ShowModal(), and the right is withdrawn only after it returns.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::")),
              (QStringList{QStringLiteral("TFormSlownikWybor::UstawIdStanowiska(%1)").arg(id),
                           QStringLiteral("TFormSlownikWybor::UstawEdycjaDozwolona(true)"),
                           QStringLiteral("TFormSlownikWybor::UstawSlownik(Słownik nazw wizyt oraz procedur,1,,false)"),
                           QStringLiteral("TFormSlownikWybor::ShowModal()"),
                           QStringLiteral("TFormSlownikWybor::UstawEdycjaDozwolona(false)")}));
    // A dialog that fails still has its switch turned off.
    uslugi.wizyty.formSlownikWybor.przyShowModal = [] { throw std::runtime_error("blad"); };
    // The handler is called directly because an exception must not travel through Qt's event
    // delivery, which a mouse click would involve.
    EXPECT_THROW(okno->Button5Click(), std::runtime_error);
    // Left on, the switch would give the right to edit to the next one who opens this dialog.
    EXPECT_FALSE(uslugi.wizyty.formSlownikWybor.edycjaDozwolona);
}

// Enter acts like Tab in ordinary fields and in an empty memo; only a memo that already has text
// takes it as a new line.
TEST_F(OknoStanowiska, EnterPrzechodziDalejAleNieWPelnymMemo)
{
    const int id = NoweStanowisko(QStringLiteral("Gabinet"));
    Otworz(id);
    // Keyboard focus belongs to the active window, so the editor is made active before its fields
    // are given the focus.
    QApplication::setActiveWindow(okno.get());
    okno->LENazwa->setFocus();
    QTest::keyClick(okno->LENazwa, Qt::Key_Return);
    EXPECT_NE(okno->focusWidget(), okno->LENazwa);
    // Enter has not pressed a default button: the window was not accepted.
    EXPECT_EQ(okno->result(), 0);

    okno->MemoOpis->setFocus();
    QTest::keyClick(okno->MemoOpis, Qt::Key_Return);
    EXPECT_NE(okno->focusWidget(), okno->MemoOpis);
    // The key was used up for moving on, so no empty line is left behind in the memo.
    EXPECT_TRUE(okno->MemoOpis->toPlainText().isEmpty());

    okno->MemoOpis->setPlainText(QStringLiteral("linia"));
    okno->MemoOpis->setFocus();
    // setPlainText() leaves the cursor at the start. Moved to the end, the new line lands after
    // "linia" and not before it.
    okno->MemoOpis->moveCursor(QTextCursor::End);
    QTest::keyClick(okno->MemoOpis, Qt::Key_Return);
    EXPECT_EQ(okno->focusWidget(), okno->MemoOpis);
    EXPECT_EQ(okno->MemoOpis->toPlainText(), QStringLiteral("linia\n"));
}

// The description holds 250 characters (STANOWISKA.OPIS): a key past them is not taken, a paste that does not fit
// is refused whole with its message, and nothing already there is taken off to make room.
TEST_F(OknoStanowiska, OpisNieTraciZnakowPoCichu)
{
    const int id = NoweStanowisko(QStringLiteral("Gabinet"));
    Otworz(id);
    QApplication::setActiveWindow(okno.get());
    QPlainTextEdit* m = okno->MemoOpis;
    // 249 letters "a" and a final "Z" make exactly 250. The different last letter shows whether
    // anything was pushed off the end to make room.
    const QString pelny = QString(249, QLatin1Char('a')) + QStringLiteral("Z");
    // The figures follow from the lengths: 250 + 3 = 253 for the first paste refused. In the
    // second, "b\r\nc\r\nd" counts as 5, so 246 + 5 = 251, one over. In the last, five characters
    // replace the five selected, so the text stays at 250 and fits. Of the keys "xyzq" only three
    // fit after 247 letters.
    const struct {
        const char* opis;
        QString przed;
        int od, doZnaku;    // the selection (or the cursor, when equal) the user types or pastes over
        QString klawisze;   // typed; "" a paste of `wklejany`
        QString wklejany;
        QString po;
        QString komunikat;  // "" none
    } przypadki[] = {
        {"a key in the middle of a full text", pelny, 10, 10, QStringLiteral("x"), QString(), pelny, QString()},
        {"a key at the end of a full text", pelny, 250, 250, QStringLiteral("x"), QString(), pelny, QString()},
        {"keys up to the limit", QString(247, QLatin1Char('a')), 247, 247, QStringLiteral("xyzq"), QString(),
         QString(247, QLatin1Char('a')) + QStringLiteral("xyz"), QString()},
        {"a paste that does not fit", pelny, 10, 10, QString(), QStringLiteral("abc"), pelny,
         QStringLiteral("Pole „Opis” jest za małe na podany tekst (253 znaków, najwyżej 250).")},
        {"a paste of lines, CR LF one character each", QString(246, QLatin1Char('a')), 0, 0, QString(),
         QStringLiteral("b\r\nc\r\nd"), QString(246, QLatin1Char('a')),
         QStringLiteral("Pole „Opis” jest za małe na podany tekst (251 znaków, najwyżej 250).")},
        {"a paste over a selection, fitting", pelny, 0, 5, QString(), QStringLiteral("b\r\nc\nd"),
         QStringLiteral("b\nc\nd") + pelny.mid(5), QString()},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The collector belongs to the whole test, so a message from the previous case has to be
        // dropped first.
        komunikaty.teksty.clear();
        m->setPlainText(p.przed);
        m->setFocus();
        QTextCursor c = m->textCursor();
        // The first call sets the anchor and the second moves only the cursor, which selects the
        // text between them. When both positions are equal this is a plain cursor without a
        // selection.
        c.setPosition(p.od);
        c.setPosition(p.doZnaku, QTextCursor::KeepAnchor);
        m->setTextCursor(c);
        // No keys means a paste, made through the clipboard and the memo's own paste(), the way a
        // user's paste arrives.
        if (p.klawisze.isEmpty()) {
            QApplication::clipboard()->setText(p.wklejany);
            m->paste();
        } else {
            QTest::keyClicks(m, p.klawisze);
        }
        EXPECT_EQ(m->toPlainText(), p.po);
        if (p.komunikat.isEmpty())
            EXPECT_TRUE(komunikaty.teksty.isEmpty()) << komunikaty.teksty.join(QLatin1Char('\n')).toStdString();
        else
            EXPECT_EQ(komunikaty.teksty, QStringList{p.komunikat});
    }
}

// ---- e-health page ----

void WypelnijZM(TFormStanowisko& o, const QString& oid)
{
    // Fills the e-health page with one consistent set. `oid` is repeated in the type, the doctor
    // and the licence number, so values from two stations can be told apart after copying.
    o.PageControl1->setCurrentWidget(o.TabSheetZM);
    // The box is clicked only when it is off, because a click on a ticked box would switch
    // reporting off again.
    if (!o.ZMRaportuj->isChecked())
        Kliknij(o.ZMRaportuj);
    o.LETyp->setText(QStringLiteral("Internista ") + oid);
    o.EditLekarz->setText(QStringLiteral("Lekarz ") + oid);
    o.ZMNumerPWZ->setText(QStringLiteral("PWZ") + oid);
    // Position 1 is the issuer for which the list of chambers is shown, so the choice made on the
    // next line belongs to it.
    o.AdvComboBoxWystawca->setCurrentIndex(1);
    o.izba_praktyki->setCurrentIndex(3);
    o.AdvEditKsiegaRejestrowa->setText(QStringLiteral("000000012345"));
    o.AdvEditKodMiejsca->setText(QStringLiteral("001"));
    o.AdvEditOID->setText(oid);
    o.ZMTypZdarzenia->setCurrentText(QStringLiteral("4 Porada"));
    o.ZMZawodMedyczny->setCurrentIndex(0);
    o.AdvFileNameEditTLS->setText(QStringLiteral("/certyfikaty/tls.p12"));
    o.AdvEditPassTLS->setText(QStringLiteral("hasloTLS"));
    o.AdvFileNameEditWSS->setText(QStringLiteral("/certyfikaty/wss.p12"));
    o.AdvEditPassWSS->setText(QStringLiteral("hasloWSS"));
    // Position 4, which the save stores as 14.
    o.ZMNumerPWZGrupa->setCurrentIndex(4);
}

// Saves a filled e-health page, checks how its values are divided between columns of their own and
// the common settings text, then opens the station again and expects the same page.
TEST_F(OknoStanowiska, UstawieniaZMZapisIOdczyt)
{
    const int id = NoweStanowisko(QStringLiteral("Gabinet"));
    Otworz(id);
    WypelnijZM(*okno, QStringLiteral("1.2.3"));
    ASSERT_TRUE(Zapisz()) << komunikaty.teksty.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Kolumna(id, "ZMRaportuj").toInt(), 1);
    EXPECT_EQ(Kolumna(id, "ZMNumerPWZ").toString(), QStringLiteral("PWZ1.2.3"));
    EXPECT_EQ(Kolumna(id, "ZMNumerPWZGrupa").toInt(), 14);
    mir::RaportForm zm;
    mir::WczytajRaportZTekstu(zm, Kolumna(id, "ZMUstawienia").toString());
    // "?" marks an entry that is not in the text at all, which an empty default could not tell
    // from an entry stored empty. ZMPlatforma below is expected to be such a missing one.
    auto w = [&zm](const char* k) { return mir::WartoscUstawienia(zm, QString::fromLatin1(k), QStringLiteral("?")); };
    EXPECT_EQ(w("ZMWystawca"), QStringLiteral("1"));
    // The chamber is stored by its name, unlike the issuer above, which is stored by its list
    // position.
    EXPECT_EQ(w("ZMIzba"), mir::ListaIzbPraktyki().at(3));
    EXPECT_EQ(w("ZMZaMedNumer"), QStringLiteral("1"));
    EXPECT_EQ(w("ZMType"), QStringLiteral("4 Porada"));
    EXPECT_EQ(w("ZMPassTLS"), QStringLiteral("hasloTLS"));
    EXPECT_EQ(w("ZMPlatforma"), QStringLiteral("?"));
    EXPECT_EQ(w("EditLekarz"), QStringLiteral("Lekarz 1.2.3"));

    // Opening again shows the same page.
    Otworz(id);
    // Dane() collects what the fields show now, so these checks cover reading the text back into
    // the page and not only the text itself.
    const mir::DaneStanowiska d = okno->Dane();
    EXPECT_EQ(d.Izba, mir::ListaIzbPraktyki().at(3));
    EXPECT_EQ(d.ZawodMedyczny, 0);
    EXPECT_EQ(d.TypZdarzenia, QStringLiteral("4 Porada"));
    EXPECT_EQ(d.HasloWSS, QStringLiteral("hasloWSS"));
    EXPECT_EQ(d.ZMNumerPWZGrupa, 4);
    EXPECT_EQ(okno->LETyp->text(), QStringLiteral("Internista 1.2.3"));
    // isHidden() tells only whether the list itself was hidden. isVisible() would also depend on
    // which page is in front after opening.
    EXPECT_FALSE(okno->izba_praktyki->isHidden());
}

// Which fields can be edited depends on two choices taken together: reporting switched on and an
// issuer selected. The test changes one at a time and checks the fields after each step.
TEST_F(OknoStanowiska, DostepnoscStronyZM)
{
    const int id = NoweStanowisko(QStringLiteral("Gabinet"));
    Otworz(id);
    okno->PageControl1->setCurrentWidget(okno->TabSheetZM);
    EXPECT_FALSE(okno->ZMNumerPWZ->isEnabled());
    EXPECT_FALSE(okno->AdvComboBoxWystawca->isEnabled());
    EXPECT_FALSE(okno->AdvEditOID->isEnabled());
    // The event type is available even with reporting off, unlike the number, the issuer and the
    // OID.
    EXPECT_TRUE(okno->ZMTypZdarzenia->isEnabled());
    Kliknij(okno->ZMRaportuj);
    EXPECT_TRUE(okno->ZMNumerPWZ->isEnabled());
    EXPECT_TRUE(okno->AdvComboBoxWystawca->isEnabled());
    // Reporting alone is not enough: the OID waits until an issuer is chosen from the list.
    EXPECT_FALSE(okno->AdvEditOID->isEnabled());
    EXPECT_FALSE(okno->izba_praktyki->isVisible());
    okno->AdvComboBoxWystawca->setCurrentIndex(1);
    EXPECT_TRUE(okno->AdvEditOID->isEnabled());
    EXPECT_TRUE(okno->AdvEditPassWSS->isEnabled());
    EXPECT_TRUE(okno->izba_praktyki->isVisible());
    // Another issuer keeps the identifiers available, but the list of chambers goes away again.
    okno->AdvComboBoxWystawca->setCurrentIndex(3);
    EXPECT_TRUE(okno->AdvEditOID->isEnabled());
    EXPECT_FALSE(okno->izba_praktyki->isVisible());
    // Switching reporting off disables the OID even though an issuer is still selected.
    Kliknij(okno->ZMRaportuj);
    EXPECT_FALSE(okno->AdvEditOID->isEnabled());
}

// The copy buffer lives longer than one opening: the window is closed and opened on other stations
// between copying and pasting. Three stations are used to show that a later copy replaces the
// earlier one.
TEST_F(OknoStanowiska, KopiujIWklejMiedzyStanowiskami)
{
    const int a = NoweStanowisko(QStringLiteral("A"));
    const int b = NoweStanowisko(QStringLiteral("B"));
    const int c = NoweStanowisko(QStringLiteral("C"));
    Otworz(a);
    EXPECT_FALSE(okno->ButtonWklej->isEnabled());
    WypelnijZM(*okno, QStringLiteral("OID-A"));
    QTest::mouseClick(okno->ButtonKopiuj, Qt::LeftButton);
    EXPECT_TRUE(okno->ButtonWklej->isEnabled());
    // Closed without a save, so station A gets nothing; what was copied stays available in the
    // window.
    okno->reject();

    Otworz(b);
    EXPECT_TRUE(okno->ButtonWklej->isEnabled());
    WypelnijZM(*okno, QStringLiteral("OID-B"));
    // This second copy replaces the set taken from A, which is why only values with OID-B are
    // expected in C.
    QTest::mouseClick(okno->ButtonKopiuj, Qt::LeftButton);
    okno->reject();

    Otworz(c);
    okno->PageControl1->setCurrentWidget(okno->TabSheetZM);
    QTest::mouseClick(okno->ButtonWklej, Qt::LeftButton);
    EXPECT_EQ(okno->AdvEditOID->text(), QStringLiteral("OID-B"));
    EXPECT_EQ(okno->LETyp->text(), QStringLiteral("Internista OID-B"));
    EXPECT_EQ(okno->EditLekarz->text(), QStringLiteral("Lekarz OID-B"));
    EXPECT_EQ(okno->ZMNumerPWZ->text(), QStringLiteral("PWZOID-B"));
    EXPECT_EQ(okno->AdvEditPassTLS->text(), QStringLiteral("hasloTLS"));
    // Pasting reports nothing by itself (ZMRaportuj is not in the buffer) and stores nothing yet.
    EXPECT_FALSE(okno->ZMRaportuj->isChecked());
    // The pasted identifier is shown but cannot be edited, because reporting is still off on this
    // station.
    EXPECT_FALSE(okno->AdvEditOID->isEnabled());
    EXPECT_TRUE(Kolumna(c, "ZMUstawienia").toString().isEmpty());
    ASSERT_TRUE(Zapisz());
    EXPECT_TRUE(Kolumna(c, "ZMUstawienia").toString().contains(QStringLiteral("OID-B")));
    // The type lies on the e-health page but is stored in its own column, so it is checked apart
    // from the settings text.
    EXPECT_EQ(Kolumna(c, "TYP").toString(), QStringLiteral("Internista OID-B"));
}

// With no certificate files set, each of the two certificates gets its own line about a missing
// file or wrong password, and a warning follows. The text is checked first on its own, then in its
// window.
TEST_F(OknoStanowiska, SprawdzCertyfikatyBezPliku)
{
    const int id = NoweStanowisko(QStringLiteral("Gabinet"));
    Otworz(id);
    const QString html = okno->TekstSprawdzeniaCertyfikatow();
    EXPECT_TRUE(html.startsWith(QStringLiteral("TLS - brak pliku i/lub błędne hasło!<br><br>WSS - brak pliku")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>Uwaga!</b>")));
    // The handler has to be prepared before the click: the dialog is modal, so the click on the
    // last line of the test does not return until the handler has closed it.
    PoOtwarciuModalnego([](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("HTMLDialog1"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Wynik sprawdzenia certyfikatów"));
        auto* t = w->findChild<QTextBrowser*>(QStringLiteral("HTMLDialog1Tekst"));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->toPlainText().startsWith(QStringLiteral("TLS - brak pliku i/lub błędne hasło!")));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("HTMLDialog1Zamknij")), Qt::LeftButton);
    });
    QTest::mouseClick(okno->Button6, Qt::LeftButton);
}

// ---- working periods ----

TEST_F(OknoStanowiska, OkresyPracyPrzezOkno)
{
    // Takes one period through adding, editing and deleting. Each step is written to the database
    // at once, apart from the editor's own "Zapisz dane".
    const int id = NoweStanowisko(QStringLiteral("Gabinet"));
    Otworz(id);
    okno->PageControl1->setCurrentWidget(okno->TabSheetGodziny);
    // Nothing is selected yet, so there is nothing to edit.
    EXPECT_FALSE(okno->ButtonEdytuj->isEnabled());

    // A new period: Wednesday 08:00-16:00, without a range.
    PoOtwarciuModalnego([](QWidget* w) {
        auto* g = qobject_cast<TFormGodzinyPracy*>(w);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->RadioButtonGodziny->isChecked());
        // No weekday is proposed for a new period; the user has to pick one.
        EXPECT_EQ(g->ComboBoxDnie->currentIndex(), -1);
        WpiszGodzine(g->MaskEditPnO, QStringLiteral("0800"));
        WpiszGodzine(g->MaskEditPnD, QStringLiteral("1600"));
        // The list starts with Monday at 0, so 2 is Wednesday, stored below as BYDAY=WE.
        g->ComboBoxDnie->setCurrentIndex(2);
        QTest::mouseClick(g->Button4, Qt::LeftButton);
    });
    QTest::mouseClick(okno->ButtonDodaj, Qt::LeftButton);
    ASSERT_EQ(okno->ListViewPraca->topLevelItemCount(), 1);
    QTreeWidgetItem* item = okno->ListViewPraca->topLevelItem(0);
    EXPECT_EQ(item->text(0), QStringLiteral("08:00"));
    EXPECT_EQ(item->text(1), QStringLiteral("16:00"));
    EXPECT_EQ(item->text(2), QString());
    EXPECT_EQ(item->text(4), QStringLiteral("środa"));
    EXPECT_EQ(S(QStringLiteral("select OPIS from stanowiska_praca where IDSP_ST=?"), {id}).toString(),
              QStringLiteral("FREQ=WEEKLY;BYDAY=WE"));
    // A period without a range leaves both dates NULL and not empty texts.
    EXPECT_TRUE(S(QStringLiteral("select DATA_OD from stanowiska_praca where IDSP_ST=?"), {id}).isNull());
    EXPECT_TRUE(S(QStringLiteral("select DATA_DO from stanowiska_praca where IDSP_ST=?"), {id}).isNull());

    // Edited into a block.
    okno->ListViewPraca->setCurrentItem(item);
    EXPECT_TRUE(okno->ButtonEdytuj->isEnabled());
    PoOtwarciuModalnego([](QWidget* w) {
        auto* g = qobject_cast<TFormGodzinyPracy*>(w);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->ComboBoxDnie->currentText(), QStringLiteral("Środa"));
        EXPECT_EQ(TFormGodzinyPracy::TekstGodziny(g->MaskEditPnO), QStringLiteral("08:00"));
        // Choosing the block swaps the two groups of fields at once, so the dates below are typed
        // into the block's own fields.
        Kliknij(g->RadioButtonBlokada);
        EXPECT_TRUE(g->GroupBoxBlokada->isVisible());
        EXPECT_FALSE(g->GroupBoxGodziny->isVisible());
        QTest::keyClicks(g->AdvEditDataOd, QStringLiteral("05-11-2013"));
        QTest::keyClicks(g->AdvEditDataDo, QStringLiteral("10-11-2013"));
        QTest::mouseClick(g->Button4, Qt::LeftButton);
    });
    QTest::mouseClick(okno->ButtonEdytuj, Qt::LeftButton);
    ASSERT_EQ(okno->ListViewPraca->topLevelItemCount(), 1);
    // Taken from the list again, since the list may have been filled anew after the edit and the
    // earlier pointer may no longer be valid.
    item = okno->ListViewPraca->topLevelItem(0);
    // A block has no hours or weekday: the list shows "-" in place of the hour and an empty
    // weekday.
    EXPECT_EQ(item->text(0), QStringLiteral("-"));
    EXPECT_EQ(item->text(2), QStringLiteral("05-11-2013"));
    EXPECT_EQ(item->text(3), QStringLiteral("10-11-2013"));
    EXPECT_EQ(item->text(4), QString());
    // Typed as day-month-year, stored as year-month-day with a zero time: 05-11-2013 becomes
    // 2013-11-05 00:00:00.
    EXPECT_EQ(S(QStringLiteral("select DATA_OD from stanowiska_praca where IDSP_ST=?"), {id}).toString(),
              QStringLiteral("2013-11-05 00:00:00"));
    // The weekly recurrence from before the edit is removed, so a period turned into a block does
    // not keep its Wednesday.
    EXPECT_TRUE(S(QStringLiteral("select OPIS from stanowiska_praca where IDSP_ST=?"), {id}).isNull());

    // "Zamknij" does not undo the periods.
    QTest::mouseClick(okno->Button1, Qt::LeftButton);
    EXPECT_EQ(okno->result(), QDialog::Rejected);
    EXPECT_EQ(S(QStringLiteral("select count(*) from stanowiska_praca where IDSP_ST=?"), {id}).toInt(), 1);

    // Deleting asks first; "no" keeps the row.
    Otworz(id);
    okno->PageControl1->setCurrentWidget(okno->TabSheetGodziny);
    okno->ListViewPraca->setCurrentItem(okno->ListViewPraca->topLevelItem(0));
    odpowiedz = false;
    QTest::mouseClick(okno->ButtonUsun, Qt::LeftButton);
    EXPECT_EQ(pytania, QStringList{QStringLiteral("Czy chcesz usunąć wybraną pozycję rejestru?")});
    EXPECT_EQ(okno->ListViewPraca->topLevelItemCount(), 1);
    odpowiedz = true;
    // The row is still selected after the "no", so the second click asks about the same period and
    // this time removes it.
    QTest::mouseClick(okno->ButtonUsun, Qt::LeftButton);
    EXPECT_EQ(okno->ListViewPraca->topLevelItemCount(), 0);
    EXPECT_EQ(S(QStringLiteral("select count(*) from stanowiska_praca where IDSP_ST=?"), {id}).toInt(), 0);
}

// Hours that end before they begin, 16:00 to 08:00, are refused inside the dialog: it stays open
// with its message, and closing it afterwards adds nothing.
TEST_F(OknoStanowiska, OkresKonczacySiePrzedPoczatkiemOdrzucony)
{
    const int id = NoweStanowisko(QStringLiteral("Gabinet"));
    Otworz(id);
    okno->PageControl1->setCurrentWidget(okno->TabSheetGodziny);
    PoOtwarciuModalnego([this](QWidget* w) {
        auto* g = qobject_cast<TFormGodzinyPracy*>(w);
        ASSERT_NE(g, nullptr);
        WpiszGodzine(g->MaskEditPnO, QStringLiteral("1600"));
        WpiszGodzine(g->MaskEditPnD, QStringLiteral("0800"));
        g->ComboBoxDnie->setCurrentIndex(0);
        QTest::mouseClick(g->Button4, Qt::LeftButton);
        // The check for a visible dialog shows that the refusal did not close it; the message
        // alone would not prove that.
        EXPECT_TRUE(g->isVisible());
        EXPECT_EQ(komunikaty.teksty,
                  QStringList{QStringLiteral("Godzina końca pracy musi być późniejsza niż godzina początku!")});
        QTest::mouseClick(g->Button3, Qt::LeftButton);
    });
    QTest::mouseClick(okno->ButtonDodaj, Qt::LeftButton);
    EXPECT_EQ(okno->ListViewPraca->topLevelItemCount(), 0);
    // Counts the whole table and not one station, so a row stored under a wrong station would be
    // noticed too.
    EXPECT_EQ(S(QStringLiteral("select count(*) from stanowiska_praca")).toInt(), 0);
}

// Three periods are put in with different hours and ranges, the last without a range, and the list
// is read by its first column after each choice of order.
TEST_F(OknoStanowiska, SortowanieOkresow)
{
    const int id = NoweStanowisko(QStringLiteral("Gabinet"));
    const QString wstaw = QStringLiteral(
        "insert into stanowiska_praca (IDSP_ST, GODZ_OD, GODZ_DO, DATA_OD, DATA_DO, OPIS) values (?,?,?,?,?,?)");
    E(wstaw, {id, QStringLiteral("10:00"), QStringLiteral("12:00"), QStringLiteral("2013-11-05 00:00:00"),
              QStringLiteral("2013-12-31 00:00:00"), QStringLiteral("FREQ=WEEKLY;BYDAY=MO")});
    E(wstaw, {id, QStringLiteral("08:00"), QStringLiteral("09:00"), QStringLiteral("2014-01-05 00:00:00"),
              QStringLiteral("2014-01-06 00:00:00"), QStringLiteral("FREQ=WEEKLY;BYDAY=TU")});
    // Without dates, so it shows where the sorting puts an empty range.
    E(wstaw, {id, QStringLiteral("12:00"), QStringLiteral("14:00"), QVariant(), QVariant(),
              QStringLiteral("FREQ=WEEKLY;BYDAY=SU")});
    Otworz(id);
    // Joins the starting hours from top to bottom, so the whole order can be compared as one text.
    auto kolejnosc = [this] {
        QStringList od;
        for (int i = 0; i < okno->ListViewPraca->topLevelItemCount(); ++i)
            od << okno->ListViewPraca->topLevelItem(i)->text(0);
        return od.join(QLatin1Char(','));
    };
    // Before a choice is made the rows stand here in the order in which they were inserted.
    EXPECT_EQ(kolejnosc(), QStringLiteral("10:00,08:00,12:00"));
    okno->ComboBoxSortuj->setCurrentText(QStringLiteral("Od  [rosnąco]"));
    EXPECT_EQ(kolejnosc(), QStringLiteral("08:00,10:00,12:00"));
    // "Okres do" sorts by the start of the range, latest first.
    okno->ComboBoxSortuj->setCurrentText(QStringLiteral("Okres do  [malejąco]"));
    // The starts are 2014-01-05, 2013-11-05 and none, which gives 08:00, 10:00 and then 12:00: the
    // period without a range comes last.
    EXPECT_EQ(kolejnosc(), QStringLiteral("08:00,10:00,12:00"));
    EXPECT_EQ(okno->ListViewPraca->topLevelItem(2)->text(2), QString());
    EXPECT_EQ(okno->ListViewPraca->topLevelItem(2)->text(4), QStringLiteral("niedziela"));
}

// ---- day colours ----

TEST_F(OknoStanowiska, KoloryPrzezOkno)
{
    // Adds, edits and deletes a day colour by calling the window's handlers directly, with the
    // dialog driven from a prepared step each time.
    const int id = NoweStanowisko(QStringLiteral("Gabinet"));
    Otworz(id);
    PoOtwarciuModalnego([](QWidget* w) {
        auto* k = qobject_cast<TFormKolorystyka*>(w);
        ASSERT_NE(k, nullptr);
        // A new entry starts with white, so a colour is always defined even if the user picks
        // none.
        EXPECT_EQ(k->Kolor(), QColor(Qt::white));
        k->AdvEditOpis->setText(QStringLiteral("Dyżur"));
        QTest::keyClicks(k->AdvEditNazwa, QStringLiteral("czerwony"));
        k->UstawKolor(QColor(255, 0, 0));
        k->MemoDaty->setPlainText(QStringLiteral("03-03-2014 00:00-00:00"));
        QTest::mouseClick(k->Button4, Qt::LeftButton);
    });
    okno->KolorystykaDodaj();
    ASSERT_EQ(okno->ListViewKolory->topLevelItemCount(), 1);
    EXPECT_EQ(okno->ListViewKolory->topLevelItem(0)->text(0), QStringLiteral("Dyżur"));
    // The number keeps red in its lowest byte, so pure red is 255. Pure blue, set in the edit
    // below, becomes 0xFF0000, that is 16711680.
    EXPECT_EQ(S(QStringLiteral("select KOLOR_RGB from stanowiska_kolory where IDSK_ST=?"), {id}).toString(),
              QStringLiteral("255"));

    okno->ListViewKolory->setCurrentItem(okno->ListViewKolory->topLevelItem(0));
    PoOtwarciuModalnego([](QWidget* w) {
        auto* k = qobject_cast<TFormKolorystyka*>(w);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->Kolor(), QColor(255, 0, 0));
        EXPECT_EQ(k->AdvEditNazwa->text(), QStringLiteral("czerwony"));
        k->UstawKolor(QColor(0, 0, 255));
        QTest::mouseClick(k->Button4, Qt::LeftButton);
    });
    okno->ButtonKolorEdytujClick();
    EXPECT_EQ(S(QStringLiteral("select KOLOR_RGB from stanowiska_kolory where IDSK_ST=?"), {id}).toString(),
              QString::number(0xFF0000));
    // Only the colour was changed, so the dates have to stay exactly as they were entered.
    EXPECT_EQ(S(QStringLiteral("select KOLOR_DATY from stanowiska_kolory where IDSK_ST=?"), {id}).toString(),
              QStringLiteral("03-03-2014 00:00-00:00"));

    // The row is selected again, as the list may have been refilled after the edit.
    okno->ListViewKolory->setCurrentItem(okno->ListViewKolory->topLevelItem(0));
    okno->ButtonKolorUsunClick();
    EXPECT_EQ(pytania.last(), QStringLiteral("Czy chcesz usunąć wybraną pozycję?"));
    EXPECT_EQ(S(QStringLiteral("select count(*) from stanowiska_kolory")).toInt(), 0);
}

// ---- header picture ----

TEST_F(OknoStanowiska, LogoKopiowaneDoFolderuDanych)
{
    // Two separate folders: `dane` plays the program's data folder and `inne` the place the user
    // picks pictures from. Copying a logo must never replace a file already in the first one.
    QTemporaryDir dane, inne;
    const QString poprzedni = FolderDanych;
    // The folder is a global setting, so the previous value is kept and put back at the end. The
    // closing slash belongs to it and also appears in the expected message.
    FolderDanych = dane.path() + QLatin1Char('/');
    // ASSERT_TRUE can be used here because the lambda returns nothing; a failure ends the lambda,
    // not the test.
    auto zapisz = [](const QString& sciezka, const QByteArray& tresc) {
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    };
    auto bajty = [](const QString& sciezka) {
        QFile f(sciezka);
        // A file that cannot be opened gives this marker, so a missing file is not mistaken for an
        // empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
    };
    // The live database of the data folder, and files named like it elsewhere: one any file, one a picture.
    const QByteArray baza("SQLite format 3\0 dane gabinetu", 31);
    zapisz(dane.filePath(QStringLiteral("mirovel.db")), baza);
    zapisz(inne.filePath(QStringLiteral("mirovel.db")), "32 bajty czegokolwiek innego....");
    QImage obraz(8, 8, QImage::Format_RGB32);
    obraz.fill(Qt::green);
    QDir(inne.path()).mkdir(QStringLiteral("obraz"));
    // The format is named because the ending ".db" does not tell QImage how to write the picture.
    ASSERT_TRUE(obraz.save(inne.filePath(QStringLiteral("obraz/mirovel.db")), "JPEG"));
    ASSERT_TRUE(obraz.save(inne.filePath(QStringLiteral("logo.jpg")), "JPEG"));
    // A file with other contents already holds the name logo.jpg, so the copy has to find a name
    // of its own.
    zapisz(dane.filePath(QStringLiteral("logo.jpg")), "stare");

    const int id = NoweStanowisko(QStringLiteral("Gabinet"));
    Otworz(id);
    // A name set before the attempts, to show that a refused file leaves the field as it was.
    okno->AdvEditLog->setText(QStringLiteral("poprzednie.jpg"));
    // Three refusals: a file that is no picture but has the database's name, a real picture with
    // that name, and a file that does not exist. The second shows that being a picture is not
    // enough to replace the database.
    for (const QString& plik : {inne.filePath(QStringLiteral("mirovel.db")), inne.filePath(QStringLiteral("obraz/mirovel.db")),
                                inne.filePath(QStringLiteral("brak.jpg"))}) {
        komunikaty.teksty.clear();
        EXPECT_FALSE(okno->WstawLogo(plik)) << plik.toStdString();
        ASSERT_EQ(komunikaty.teksty.size(), 1);
        EXPECT_TRUE(komunikaty.teksty.value(0).startsWith(QStringLiteral("Nie można skopiować pliku\n[") + plik
                                                           + QStringLiteral("]\ndo folderu\n[") + FolderDanych
                                                           + QStringLiteral("]\n")))
            << komunikaty.teksty.value(0).toStdString();
        EXPECT_EQ(okno->AdvEditLog->text(), QStringLiteral("poprzednie.jpg"));
    }
    EXPECT_EQ(bajty(dane.filePath(QStringLiteral("mirovel.db"))), baza) << "the database must stay whole";

    // A picture whose name is taken by a file the program did not make gets a free name.
    EXPECT_TRUE(okno->WstawLogo(inne.filePath(QStringLiteral("logo.jpg"))));
    EXPECT_EQ(okno->AdvEditLog->text(), QStringLiteral("logo_1.jpg"));
    EXPECT_EQ(bajty(dane.filePath(QStringLiteral("logo.jpg"))), QByteArray("stare"));
    // Compared byte for byte: the picture is copied as it is, not decoded and saved again.
    EXPECT_EQ(bajty(dane.filePath(QStringLiteral("logo_1.jpg"))), bajty(inne.filePath(QStringLiteral("logo.jpg"))));
    // A picture chosen from the data folder itself stays whole.
    EXPECT_TRUE(okno->WstawLogo(dane.filePath(QStringLiteral("logo_1.jpg"))));
    EXPECT_EQ(okno->AdvEditLog->text(), QStringLiteral("logo_1.jpg"));
    EXPECT_EQ(bajty(dane.filePath(QStringLiteral("logo_1.jpg"))), bajty(inne.filePath(QStringLiteral("logo.jpg"))));

    QTest::mouseClick(okno->Button4, Qt::LeftButton);
    EXPECT_TRUE(okno->AdvEditLog->text().isEmpty());
    ASSERT_TRUE(Zapisz());
    // Clearing the picture stores NULL, not an empty text.
    EXPECT_TRUE(Kolumna(id, "NaglowekLogo").isNull());
    // Later tests in this process use the same global, and the temporary folder is deleted when
    // this test ends.
    FolderDanych = poprzedni;
}

// ---- the two dialogs on their own ----

TEST(OknoGodzinPracy, Przygotowanie)
{
    // Uses one dialog object for several calls of Ustaw, as the window does, so it also shows that
    // nothing from the previous entry remains.
    TFormGodzinyPracy g;
    Komunikaty k;
    g.Komunikaty = &k;
    // The arguments are the start, the end, the recurrence and the two dates. A "-" in place of
    // the hours marks a block, so the dates go to the block's fields and the range fields of the
    // hours stay empty.
    g.Ustaw(QStringLiteral("-"), QStringLiteral("-"), QString(), QStringLiteral("01-07-2024"),
            QStringLiteral("14-07-2024"));
    EXPECT_TRUE(g.RadioButtonBlokada->isChecked());
    EXPECT_TRUE(g.GroupBoxBlokada->isVisibleTo(&g));
    EXPECT_FALSE(g.GroupBoxGodziny->isVisibleTo(&g));
    EXPECT_EQ(g.AdvEditDataOd->text(), QStringLiteral("01-07-2024"));
    EXPECT_TRUE(g.AdvEditOkresOd->text().isEmpty());
    EXPECT_EQ(g.ComboBoxDnie->currentIndex(), -1);

    g.Ustaw(QStringLiteral("08:00"), QStringLiteral("12:00"), QStringLiteral("FREQ=WEEKLY;BYDAY=SU"), QString(),
            QString());
    EXPECT_TRUE(g.RadioButtonGodziny->isChecked());
    EXPECT_EQ(g.ComboBoxDnie->currentText(), QStringLiteral("Niedziela"));
    // The block's dates from the previous call are gone.
    EXPECT_TRUE(g.AdvEditDataOd->text().isEmpty());

    g.Ustaw(QStringLiteral("08:00"), QStringLiteral("12:00"), QStringLiteral("FREQ=WEEKLY;BYDAY=XX"), QString(),
            QString());
    // An unknown weekday code selects nothing and is not replaced by some default day, so the user
    // is asked to choose before the dialog can be accepted.
    EXPECT_EQ(g.ComboBoxDnie->currentIndex(), -1);
    g.Button4Click();
    EXPECT_EQ(k.teksty, QStringList{QStringLiteral("Wybierz dzień tygodnia!")});
    EXPECT_NE(g.result(), QDialog::Accepted);

    g.ComboBoxDnie->setCurrentIndex(0);
    g.Button4Click();
    EXPECT_EQ(g.result(), QDialog::Accepted);
    EXPECT_EQ(g.Powtarzanie, QStringLiteral("FREQ=WEEKLY;BYDAY=MO"));
    // Without a range the dialog still gives a date, and it falls on the chosen weekday: Monday is
    // number 1.
    EXPECT_EQ(mir::NumerDniaDaty(g.DataOd), 1);
    // A space after the semicolon is accepted when the weekday is read.
    EXPECT_EQ(g.DzienTygodnia(QStringLiteral("FREQ=WEEKLY; BYDAY=TU"), 1), QStringLiteral("wtorek"));

    // A new period: five empty texts.
    g.Ustaw(QString(), QString(), QString(), QString(), QString());
    // With all texts empty the dialog offers hours, not a block.
    EXPECT_TRUE(g.RadioButtonGodziny->isChecked());
    EXPECT_TRUE(TFormGodzinyPracy::TekstGodziny(g.MaskEditPnO).isEmpty());
}

TEST(OknoKolorystyki, Przygotowanie)
{
    TFormKolorystyka k;
    // A text that is not a number gives white, the same as an empty one below.
    k.Ustaw(QStringLiteral("Opis"), QStringLiteral("Nazwa"), QStringLiteral("abc"), QString());
    EXPECT_EQ(k.Kolor(), QColor(Qt::white));
    k.Ustaw(QString(), QString(), QStringLiteral("255"), QString());
    EXPECT_EQ(k.Kolor(), QColor(255, 0, 0));
    EXPECT_EQ(k.KolorRGB(), QStringLiteral("255"));
    k.Ustaw(QString(), QString(), QString(), QString());
    EXPECT_EQ(k.Kolor(), QColor(Qt::white));
    // White is 0xFFFFFF, that is 16777215, so an entry without a colour would be written with this
    // number.
    EXPECT_EQ(k.KolorRGB(), QString::number(0xFFFFFF));

    k.MonthCalendar1->setSelectedDate(QDate(2014, 3, 3));
    // Selecting a date in code does not emit activated(), which Qt sends for a double click or
    // Enter, so the signal is sent by hand.
    emit k.MonthCalendar1->activated(QDate(2014, 3, 3));
    EXPECT_EQ(k.MemoDaty->toPlainText(), QStringLiteral("03-03-2014 00:00-00:00"));
}

// Another station (the sqlcipher tool, a process of its own) saves this station's row after the list was
// read or while the editor is open: what it wrote survives a save of other fields, and a field both changed
// is not written over.
TEST_F(OknoStanowiska, ZapisNieNadpisujeZmianInnegoStanowiska)
{
    // `poOtwarciu` sets the moment of the other station's write: after the list was read but
    // before the editor opens, or while it is open. Only the last case touches the same field at
    // both stations, so only there is the first save refused.
    const struct {
        const char* nazwa;
        bool poOtwarciu;
        const char* sqlB;  // %1: IDST
        const char* nowaNazwa;
        bool zapisano;
        const char* szablonPotem;
        const char* nazwaPotem;
    } przypadki[] = {
        {"consent template saved after the list was read", false,
         "update STANOWISKA set SzablonZgody = 'zgoda lekarza' where IDST = %1", "Gabinet 2", true, "zgoda lekarza",
         "Gabinet 2"},
        {"consent template saved while the editor is open", true,
         "update STANOWISKA set SzablonZgody = 'zgoda lekarza' where IDST = %1", "Gabinet 2", true, "zgoda lekarza",
         "Gabinet 2"},
        {"the name changed at both stations", true, "update STANOWISKA set NAZWA = 'Gabinet B' where IDST = %1",
         "Gabinet A", false, "", "Gabinet B"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        komunikaty.teksty.clear();
        const int id = NoweStanowisko(QStringLiteral("Gabinet"));
        // The query is read here and the editor opened separately below, unlike in the fixture's
        // Otworz, so that the other write can fall between the two.
        UstawZapytanie(id);
        const QByteArray sql = QString::fromLatin1(p.sqlB).arg(id).toUtf8() + ";\n";
        // Runs the statement in a separate process on the same database file. The ASSERT leaves
        // only this lambda; the test itself goes on.
        const auto inne = [&] {
            const wspolne::WynikProgramu w =
                wspolne::SqlcipherZKluczem(katalog.filePath(QStringLiteral("mirovel.db")), QByteArrayLiteral("klucz"), sql);
            ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
        };
        if (!p.poOtwarciu)
            inne();
        okno->Otworz(false);
        okno->setResult(0);
        okno->show();
        if (p.poOtwarciu)
            inne();
        okno->LENazwa->setText(QString::fromUtf8(p.nowaNazwa));
        EXPECT_EQ(Zapisz(), p.zapisano) << komunikaty.teksty.join(QLatin1Char('\n')).toStdString();
        // The user never touched the template, so the other station's value has to be there after
        // the save. In the refused case it was never set, and NULL reads as an empty text.
        EXPECT_EQ(Kolumna(id, "SzablonZgody").toString(), QString::fromUtf8(p.szablonPotem));
        EXPECT_EQ(Kolumna(id, "NAZWA").toString(), QString::fromUtf8(p.nazwaPotem));
        if (p.zapisano)
            continue;
        ASSERT_EQ(komunikaty.teksty.size(), 1);
        // The refusal must not look like the general message about wrong data. It names the field
        // and shows the value the other station wrote, so the user can decide.
        EXPECT_FALSE(komunikaty.teksty[0].contains(QStringLiteral("Sprawdź poprawności"))) << komunikaty.teksty[0].toStdString();
        EXPECT_TRUE(komunikaty.teksty[0].contains(QStringLiteral("• Nazwa stanowiska:")) &&
                    komunikaty.teksty[0].contains(QStringLiteral("Gabinet B")))
            << komunikaty.teksty[0].toStdString();
        // Seen, saved again: the user's name is applied.
        EXPECT_TRUE(Zapisz()) << komunikaty.teksty.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Kolumna(id, "NAZWA").toString(), QString::fromUtf8(p.nowaNazwa));
    }
}

// Drives the dialogs a window opens one after another: each opening runs the next step, and an opening with no
// step left is a failure and is closed, so that a test never waits on a window.
class KolejneOkna {
public:
    // The steps are taken by value, so the caller's list keeps its length and can be compared with
    // Otwarcia() afterwards.
    explicit KolejneOkna(QList<std::function<void(QWidget*)>> kroki) : m_kroki(std::move(kroki))
    {
        // A modal dialog runs its own event loop inside the call that opened it, and the timer
        // keeps firing there. That is how a step gets to run while the test's own line is still
        // waiting.
        QObject::connect(&m_zegar, &QTimer::timeout, [this] { Krok(); });
        m_zegar.start(5);
    }
    int Otwarcia() const { return m_otwarcia; }

private:
    void Krok()
    {
        QWidget* okno = QApplication::activeModalWidget();
        // A step may let events run, so the timer can fire again before it ends. The flag stops
        // that call from counting the same dialog twice or starting the next step too early.
        if (!okno || m_wKroku)
            return;
        m_wKroku = true;
        // Counted before the step runs, so an unexpected opening is included and the test's
        // comparison of counts fails too.
        ++m_otwarcia;
        if (m_kroki.isEmpty())
            ADD_FAILURE() << "the window opened again: " << okno->windowTitle().toStdString();
        else
            m_kroki.takeFirst()(okno);
        // A step that pressed a closing button leaves the dialog hidden and nothing more is done.
        // One that left it open is closed here, so the waiting call can return.
        if (auto* d = qobject_cast<QDialog*>(okno); d && d->isVisible())
            d->reject();
        m_wKroku = false;
    }

    QList<std::function<void(QWidget*)>> m_kroki;
    QTimer m_zegar;
    int m_otwarcia = 0;
    bool m_wKroku = false;
};

// EXPECT and not ASSERT, because gtest allows ASSERT only in functions that return nothing.
TFormGodzinyPracy* Godziny(QWidget* w)
{
    auto* g = qobject_cast<TFormGodzinyPracy*>(w);
    EXPECT_NE(g, nullptr);
    return g;
}

TFormKolorystyka* Kolory(QWidget* w)
{
    auto* k = qobject_cast<TFormKolorystyka*>(w);
    EXPECT_NE(k, nullptr);
    return k;
}

void Kliknij(QWidget* okno, const char* przycisk)
{
    // Finds the button by its object name. In both dialogs Button4 accepts the entry and Button3
    // closes without saving.
    QTest::mouseClick(okno->findChild<QPushButton*>(QString::fromLatin1(przycisk)), Qt::LeftButton);
}

// Another station (the sqlcipher tool, a process of its own) changes or deletes a period or a day colour between
// the dialog's read and its save. Rows are as imports leave them: a time without its leading zero, a recurrence
// with more than its weekday, dates stored as bare days, empty colour columns, CR LF between dates.
TEST_F(OknoStanowiska, WpisListyZmienionyNaInnymStanowisku)
{
    // An invalid QVariant is bound as NULL, so this stands for an empty column.
    const QVariant brak;
    const QString zImportu = QStringLiteral("FREQ=WEEKLY;INTERVAL=1;BYDAY=MO");
    const QString datyCRLF = QStringLiteral("05-01-2026 00:00-00:00\r\n06-01-2026 00:00-00:00");
    const auto doGodz17 = [](QWidget* w) { WpiszGodzine(Godziny(w)->MaskEditPnD, QStringLiteral("1700")); };
    const auto opisDyzur = [](QWidget* w) { Kolory(w)->AdvEditOpis->setText(QStringLiteral("dyżur")); };
    const auto nazwaZielony = [](QWidget* w) { Kolory(w)->AdvEditNazwa->setText(QStringLiteral("zielony")); };
    // After the refusal the dialog shows the row now where the user typed nothing, and what was typed elsewhere.
    const auto okresPoOdmowie = [](const char* przycisk) {
        // The name of the button is captured by value, because the returned step runs long after
        // this lambda has ended.
        return [przycisk](QWidget* w) {
            TFormGodzinyPracy* g = Godziny(w);
            // "8:00" from the import fills the mask as "8 :00", with a blank for the missing
            // digit. It is only the shown form: the row is expected to keep "8:00" after the save.
            EXPECT_EQ(TFormGodzinyPracy::TekstGodziny(g->MaskEditPnO), QStringLiteral("8 :00"));
            // The user's own entry stays, though the other station wrote 18:00; the weekday and
            // the range below come from that station.
            EXPECT_EQ(TFormGodzinyPracy::TekstGodziny(g->MaskEditPnD), QStringLiteral("17:00"));
            EXPECT_EQ(g->ComboBoxDnie->currentText(), QStringLiteral("Wtorek"));
            EXPECT_EQ(g->AdvEditOkresOd->text(), QStringLiteral("05-01-2026"));
            EXPECT_EQ(g->AdvEditOkresDo->text(), QStringLiteral("31-03-2026"));
            Kliknij(w, przycisk);
        };
    };
    const auto kolorPoOdmowie = [](const char* przycisk) {
        return [przycisk](QWidget* w) {
            TFormKolorystyka* k = Kolory(w);
            EXPECT_EQ(k->AdvEditOpis->text(), QStringLiteral("szkolenie"));
            EXPECT_EQ(k->AdvEditNazwa->text(), QStringLiteral("zielony"));
            EXPECT_EQ(k->Kolor(), QColor(255, 0, 0));
            Kliknij(w, przycisk);
        };
    };
    // Changes the end, which the user also changes, together with three columns the user leaves
    // alone. The end causes the refusal and the rest has to appear in the reopened dialog.
    const char* zmianaOkresu = "update stanowiska_praca set GODZ_DO = '18:00', OPIS = 'FREQ=WEEKLY;BYDAY=TU', "
                               "DATA_OD = '2026-01-05', DATA_DO = '2026-03-31' where id_st_praca = %1";
    // The same idea for a colour: the name conflicts with the user's, while the description and
    // the number have to be taken over.
    const char* zmianaKoloru = "update stanowiska_kolory set KOLOR_NAZWA_KOLOR = 'czerwony', KOLOR_OPIS = 'szkolenie', "
                               "KOLOR_RGB = '255' where id_st_kolor = %1";
    // In the first case the user sets the end to 17:00 and the other station the start to 07:30
    // and the weekday to Tuesday. No column was changed by both, so all three are kept without a
    // message: "07:30|17:00|∅|∅|FREQ=WEEKLY;BYDAY=TU". When both change one column, `odmowa` names
    // it with the other station's value, and the result depends on whether the user saves again.
    const struct {
        const char* nazwa;
        bool kolor;  // the day-colour dialog, else the periods dialog
        QVariantList wiersz;  // the row's columns after its station, as read by the list
        std::function<void(QWidget*)> wpisz;
        const char* inne;  // %1: the row's id
        const char* odmowa;  // the fields the refusal names, one line each; nullptr: no refusal
        std::function<void(QWidget*)> poOdmowie;  // the dialog opened again; nullptr: not opened again
        bool usuniety, dodacPonownie;
        const char* potem;  // the station's rows after, columns joined by "|", NULL as "∅"
    } przypadki[] = {
        {"period: the recurrence and the start changed elsewhere, the user sets the end", false,
         {QStringLiteral("8:00"), QStringLiteral("16:00"), brak, brak, zImportu}, doGodz17,
         "update stanowiska_praca set OPIS = 'FREQ=WEEKLY;BYDAY=TU', GODZ_OD = '07:30' where id_st_praca = %1",
         nullptr, nullptr, false, false, "07:30|17:00|∅|∅|FREQ=WEEKLY;BYDAY=TU"},
        {"period: the end changed at both, saved again", false,
         {QStringLiteral("8:00"), QStringLiteral("16:00"), brak, brak, zImportu}, doGodz17, zmianaOkresu,
         "• Godzina do: „18:00”", okresPoOdmowie("Button4"), false, false,
         "8:00|17:00|2026-01-05|2026-03-31|FREQ=WEEKLY;BYDAY=TU"},
        {"period: the end changed at both, closed after the refusal", false,
         {QStringLiteral("8:00"), QStringLiteral("16:00"), brak, brak, zImportu}, doGodz17, zmianaOkresu,
         "• Godzina do: „18:00”", okresPoOdmowie("Button3"), false, false,
         "8:00|18:00|2026-01-05|2026-03-31|FREQ=WEEKLY;BYDAY=TU"},
        {"period: the weekday changed at both, closed after the refusal", false,
         {QStringLiteral("8:00"), QStringLiteral("16:00"), brak, brak, zImportu},
         [](QWidget* w) { Godziny(w)->ComboBoxDnie->setCurrentIndex(2); },
         "update stanowiska_praca set OPIS = 'FREQ=WEEKLY;BYDAY=TU', GODZ_OD = '07:30' where id_st_praca = %1",
         "• Dzień tygodnia: „wtorek”",
         [](QWidget* w) {
             EXPECT_EQ(Godziny(w)->ComboBoxDnie->currentText(), QStringLiteral("Środa"));
             EXPECT_EQ(TFormGodzinyPracy::TekstGodziny(Godziny(w)->MaskEditPnO), QStringLiteral("07:30"));
             Kliknij(w, "Button3");
         },
         false, false, "07:30|16:00|∅|∅|FREQ=WEEKLY;BYDAY=TU"},
        {"period deleted, added again", false,
         {QStringLiteral("08:00"), QStringLiteral("16:00"), brak, brak, QStringLiteral("FREQ=WEEKLY;BYDAY=MO")},
         doGodz17, "delete from stanowiska_praca where id_st_praca = %1", nullptr, nullptr, true, true,
         "08:00|17:00|∅|∅|FREQ=WEEKLY;BYDAY=MO"},
        {"period deleted, not added again", false,
         {QStringLiteral("08:00"), QStringLiteral("16:00"), brak, brak, QStringLiteral("FREQ=WEEKLY;BYDAY=MO")},
         doGodz17, "delete from stanowiska_praca where id_st_praca = %1", nullptr, nullptr, true, false, ""},

        {"colour: its name and colour set elsewhere, the user sets the description", true,
         {QStringLiteral("urlop"), brak, brak, datyCRLF}, opisDyzur,
         "update stanowiska_kolory set KOLOR_NAZWA_KOLOR = 'czerwony', KOLOR_RGB = '255' where id_st_kolor = %1",
         nullptr, nullptr, false, false, "dyżur|czerwony|255|05-01-2026 00:00-00:00\r\n06-01-2026 00:00-00:00"},
        {"colour: the user adds a date, another station sets the name", true,
         {QStringLiteral("urlop"), brak, brak, datyCRLF},
         [](QWidget* w) {
             Kolory(w)->MonthCalendar1->setSelectedDate(QDate(2026, 1, 7));
             emit Kolory(w)->MonthCalendar1->activated(QDate(2026, 1, 7));
         },
         "update stanowiska_kolory set KOLOR_NAZWA_KOLOR = 'czerwony' where id_st_kolor = %1", nullptr, nullptr,
         false, false,
         "urlop|czerwony|∅|05-01-2026 00:00-00:00\r\n06-01-2026 00:00-00:00\r\n07-01-2026 00:00-00:00"},
        {"colour: the name changed at both, saved again", true, {QStringLiteral("urlop"), brak, brak, datyCRLF},
         nazwaZielony, zmianaKoloru, "• Nazwa koloru: „czerwony”", kolorPoOdmowie("Button4"), false, false,
         "szkolenie|zielony|255|05-01-2026 00:00-00:00\r\n06-01-2026 00:00-00:00"},
        {"colour: the name changed at both, closed after the refusal", true,
         {QStringLiteral("urlop"), brak, brak, datyCRLF}, nazwaZielony, zmianaKoloru, "• Nazwa koloru: „czerwony”",
         kolorPoOdmowie("Button3"), false, false,
         "szkolenie|czerwony|255|05-01-2026 00:00-00:00\r\n06-01-2026 00:00-00:00"},
        {"colour deleted, added again", true,
         {QStringLiteral("urlop"), brak, QStringLiteral("255"), QStringLiteral("05-01-2026 00:00-00:00")},
         opisDyzur, "delete from stanowiska_kolory where id_st_kolor = %1", nullptr, nullptr, true, true,
         "dyżur|∅|255|05-01-2026 00:00-00:00"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        komunikaty.teksty.clear();
        pytania.clear();
        // For a deleted row the only question is whether to add it again, so the fixture's answer
        // is taken from the case.
        odpowiedz = p.dodacPonownie;
        const int idst = NoweStanowisko(QStringLiteral("Gabinet"));
        const QString tabela = p.kolor ? QStringLiteral("stanowiska_kolory") : QStringLiteral("stanowiska_praca");
        // The same order as in `wiersz` and `potem`; the insert and the final comparison both
        // depend on it.
        const QString kolumny = p.kolor ? QStringLiteral("KOLOR_OPIS, KOLOR_NAZWA_KOLOR, KOLOR_RGB, KOLOR_DATY")
                                        : QStringLiteral("GODZ_OD, GODZ_DO, DATA_OD, DATA_DO, OPIS");
        const QString stacja = p.kolor ? QStringLiteral("IDSK_ST") : QStringLiteral("IDSP_ST");
        // One placeholder for each value of the case: five for a period, four for a colour.
        const QString znaki = QStringList(p.wiersz.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        E(QStringLiteral("insert into %1 (%2, %3) values (?, %4)").arg(tabela, stacja, kolumny, znaki),
          QVariantList{idst} + p.wiersz);
        // Taken straight after the insert, before the editor runs any statement of its own. The
        // other station's SQL needs this number.
        const qint64 id = db().LastInsertId();
        Otworz(idst);
        QTreeWidget* lista = p.kolor ? okno->ListViewKolory : okno->ListViewPraca;
        ASSERT_EQ(lista->topLevelItemCount(), 1);
        lista->setCurrentItem(lista->topLevelItem(0));

        // The order inside the step makes the conflict: the dialog has already read the row, the
        // user types, the other process writes, and only then is the entry saved. References are
        // enough, since the step is used up within this pass of the loop.
        QList<std::function<void(QWidget*)>> kroki{[&](QWidget* w) {
            p.wpisz(w);
            const wspolne::WynikProgramu wynik = wspolne::SqlcipherZKluczem(
                katalog.filePath(QStringLiteral("mirovel.db")), QByteArrayLiteral("klucz"),
                QString::fromUtf8(p.inne).arg(id).toUtf8() + ";\n");
            EXPECT_EQ(wynik.kod, 0) << wynik.bledy.toStdString();
            Kliknij(w, "Button4");
        }};
        if (p.poOdmowie)
            kroki << p.poOdmowie;
        {
            // The block ends the polling as soon as the dialogs are done, so the timer cannot
            // touch a window during the checks that follow.
            KolejneOkna okna(kroki);
            QTest::mouseClick(p.kolor ? okno->ButtonKolorEdytuj : okno->ButtonEdytuj, Qt::LeftButton);
            // Two openings are expected after a refusal and one otherwise. A dialog that failed to
            // reopen would leave a step unused and show up here.
            EXPECT_EQ(okna.Otwarcia(), kroki.size());
        }

        // Only the lines with a bullet are compared, so the test fixes which fields are named and
        // with what values, not the wording around them.
        QStringList nazwane;
        for (const QString& t : komunikaty.teksty)
            for (const QString& linia : t.split(QLatin1Char('\n')))
                if (linia.startsWith(QStringLiteral("• ")))
                    nazwane << linia;
        EXPECT_EQ(komunikaty.teksty.size(), p.odmowa ? 1 : 0) << komunikaty.teksty.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(nazwane.join(QLatin1Char('\n')), QString::fromUtf8(p.odmowa ? p.odmowa : ""));
        if (p.usuniety) {
            // One question for a deleted row and, by the check above, no message beside it.
            EXPECT_EQ(pytania.size(), 1);
            EXPECT_TRUE(pytania.value(0).contains(QStringLiteral("usunięty na innym stanowisku")))
                << pytania.value(0).toStdString();
        } else {
            EXPECT_TRUE(pytania.isEmpty()) << pytania.join(QLatin1Char('\n')).toStdString();
        }
        // Builds "coalesce(GODZ_OD, '∅') || '|' || coalesce(GODZ_DO, '∅')" and so on from the list
        // of columns. Without coalesce one NULL column would turn the whole joined text into NULL.
        const QString wiersz = QStringLiteral("coalesce(")
                               + kolumny.split(QStringLiteral(", ")).join(QStringLiteral(", '∅') || '|' || coalesce("))
                               + QStringLiteral(", '∅')");
        // group_concat over no rows gives NULL, which reads as an empty text. That is the expected
        // result for a period deleted and not added again.
        const QString wiersze =
            S(QStringLiteral("select group_concat(%1, char(10)) from %2 where %3 = ?").arg(wiersz, tabela, stacja),
              {idst})
                .toString();
        EXPECT_EQ(wiersze, QString::fromUtf8(p.potem));
        // The list shows the rows as they are now.
        EXPECT_EQ(lista->topLevelItemCount(), wiersze.isEmpty() ? 0 : 1);
    }
}

// A day colour whose description is longer than its column holds is not saved: the user is told and the dialog
// opens again with what was typed, so that it can be shortened; nothing is lost and nothing half written.
TEST_F(OknoStanowiska, NieudanyZapisKoloruOtwieraOknoZWpisem)
{
    // One character more than the 50 that are accepted at the end of the test.
    const QString zaDlugi = QString(51, QLatin1Char('d'));
    // Both ways of saving are tried, an insert and an update, since each has to return to the
    // dialog after the failure.
    for (const bool nowy : {true, false}) {
        SCOPED_TRACE(nowy ? "a new colour" : "a colour edited");
        komunikaty.teksty.clear();
        const int idst = NoweStanowisko(QStringLiteral("Gabinet"));
        if (!nowy)
            E(QStringLiteral("insert into stanowiska_kolory (IDSK_ST, KOLOR_OPIS, KOLOR_RGB) "
                             "values (?, 'urlop', '255')"),
              {idst});
        Otworz(idst);
        if (!nowy)
            okno->ListViewKolory->setCurrentItem(okno->ListViewKolory->topLevelItem(0));
        // The first step enters the text that is too long and accepts it; the second finds that
        // text still there, shortens it to 50 characters and accepts again.
        const QList<std::function<void(QWidget*)>> kroki{
            [&](QWidget* w) {
                Kolory(w)->AdvEditOpis->setText(zaDlugi);
                Kliknij(w, "Button4");
            },
            [&](QWidget* w) {
                EXPECT_EQ(Kolory(w)->AdvEditOpis->text(), zaDlugi);
                // The colour has to survive the failed save as well: white for a new entry, and
                // red, stored as 255, for the edited one.
                EXPECT_EQ(Kolory(w)->Kolor(), nowy ? QColor(Qt::white) : QColor(255, 0, 0));
                Kolory(w)->AdvEditOpis->setText(zaDlugi.left(50));
                Kliknij(w, "Button4");
            }};
        {
            KolejneOkna okna(kroki);
            if (nowy)
                okno->KolorystykaDodaj();
            else
                okno->ButtonKolorEdytujClick();
            EXPECT_EQ(okna.Otwarcia(), kroki.size());
        }
        // One message for the failed attempt and none for the corrected one.
        EXPECT_EQ(komunikaty.teksty.size(), 1);
        // group_concat would join several rows with commas, so an exact match also proves that the
        // failed attempt left no second row.
        EXPECT_EQ(S(QStringLiteral("select group_concat(KOLOR_OPIS) from stanowiska_kolory where IDSK_ST = ?"), {idst})
                      .toString(),
                  zaDlugi.left(50));
    }
}

}  // namespace
