// The entry dialogs of the official forms (the medical-devices order and the disability certificate) and the
// histopathology card: preparing from the patient's row in an encrypted database, what each preparation
// empties, the months of supply, the device entry's split, the dictionaries by Tag, the card's list files
// across a restart, and how the office window reaches the three by class name.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>

#include "common/BazaZSzablonu.h"
#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/Cp1250.h"
#include "data/db/DbConnection.h"
#include "forms/DokumentyUrzedowe.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/TFormBadanieHistoPat.h"
#include "forms/ui/TFormZaopatrzenieMed.h"
#include "forms/ui/TFormZaswiadczenieNiepenosprawnosc.h"
#include "forms/ui/UslugiFormularzyImpl.h"
#include "shell/ui/Okna.h"

namespace {

const QByteArray kKlucz = QByteArrayLiteral("klucz-dokumentow-urzedowych");
// Name under which the fake services record a dictionary call. It serves both as the filter for
// Wywolania and as the start of the expected record, which continues with the arguments in
// parentheses, such as (ZOSZ_OCENA,Słownik oceny wyników leczenia,false).
const QString kWstaw = QStringLiteral("TFormSlownikWybor::WstawZeSlownika");

// The list starts with the month of the given day and runs on over the year's end. From 14
// December 2026 the first entry is 12-2026 and the next 01-2027, with the month written in two
// digits and the year in four.
TEST(MiesiaceZaopatrzenia, SixMonthsFromTheCurrentOne)
{
    const struct {
        QDate dzis;
        QStringList miesiace;
    } przypadki[] = {
        {QDate(2026, 12, 14), {"12-2026", "01-2027", "02-2027", "03-2027", "04-2027", "05-2027"}},
        // From the month's first day: the 31st does not skip the short months.
        {QDate(2026, 8, 31), {"08-2026", "09-2026", "10-2026", "11-2026", "12-2026", "01-2027"}},
        {QDate(2028, 1, 1), {"01-2028", "02-2028", "03-2028", "04-2028", "05-2028", "06-2028"}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::MiesiaceZaopatrzenia(p.dzis), p.miesiace) << p.dzis.toString().toStdString();
}

// The text before the first blank is the code and the rest is the name, trimmed at both ends with
// its inner runs of blanks kept: "P.065  Worek  z   filtrem " gives P.065 and "Worek  z
// filtrem". Without a blank the whole text is the name, while a blank at the very end, as in
// "Soczewka ", leaves a code with an empty name.
TEST(WpisWyrobu, SplitAtTheFirstBlankOnly)
{
    const struct {
        const char* wpis;
        const char* kod;
        const char* nazwa;
    } przypadki[] = {
        {"P.065 Worek stomijny jednoczęściowy", "P.065", "Worek stomijny jednoczęściowy"},
        {"P.065  Worek  z   filtrem ", "P.065", "Worek  z   filtrem"},
        {"  P.065 Worek", "", "P.065 Worek"},  // a leading blank is the first: all name
        {"P.065", "", "P.065"},
        {"Soczewka ", "Soczewka", ""},
        {"", "", ""},
    };
    for (const auto& p : przypadki) {
        // The table holds UTF-8 bytes, so input and expected values are both decoded with
        // fromUtf8; otherwise the Polish letters would not compare.
        const mir::WpisWyrobu w = mir::PodzielWpisWyrobu(QString::fromUtf8(p.wpis));
        EXPECT_EQ(w.Kod, QString::fromUtf8(p.kod)) << p.wpis;
        EXPECT_EQ(w.Nazwa, QString::fromUtf8(p.nazwa)) << p.wpis;
    }
}

// Gives each test its own database copy in a temporary directory, two patients and a day it can
// move. Members are destroyed in reverse order, so db goes before katalog removes the directory
// that holds its file; keep katalog declared first.
class DokumentyUrzedowe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // database that did not open.
        ASSERT_TRUE(katalog.isValid());
        QString blad;
        ASSERT_TRUE(wspolne::OtworzKopieWzorca(db, katalog.filePath(QStringLiteral("mirovel.db")), kKlucz, &blad))
            << blad.toStdString();
        // Anna's row fills the document, birth date and address columns, while Jan's below has
        // only the names and the PESEL. Preparing Jan after Anna therefore shows whether her
        // document and address are really emptied.
        anna = wspolne::WstawWiersz(
            db,
            QStringLiteral("insert into kartoteka (NAZWISKO, IMIE, PESEL, dokument, dataurodzenia, kodpocztowy, adres, "
                           "ulica, ulicanumer) values (?,?,?,?,?,?,?,?,?)"),
            {QStringLiteral("Nowak"), QStringLiteral("Anna"), QStringLiteral("80010112345"), QStringLiteral("ABC 123456"),
             QStringLiteral("01-01-1980"), QStringLiteral("30-001"), QStringLiteral("Kraków"), QStringLiteral("Długa"),
             QStringLiteral("5a")});
        // A name that would break a statement built by pasting.
        jan = wspolne::WstawWiersz(db, QStringLiteral("insert into kartoteka (NAZWISKO, IMIE, PESEL) values (?,?,?)"),
                                   {QStringLiteral("O'Brien"), QStringLiteral("Jan"), QStringLiteral("75050512345")});
        // The clock is a static member shared by the dialogs of this class, so it is set before a
        // test makes one; the constructor already needs the day for its list of months. The lambda
        // reads dzis at each call, so a test moves the day just by assigning to it.
        TFormZaopatrzenieMed::Zegar = [this] { return dzis; };
    }
    // The lambda holds a pointer to this fixture and the static member outlives it, so the clock
    // must be cleared before the fixture goes; a later call would otherwise read a destroyed
    // object.
    void TearDown() override { TFormZaopatrzenieMed::Zegar = nullptr; }

    QTemporaryDir katalog;
    mir::DbConnection db;
    int anna = 0, jan = 0;
    QDate dzis{2026, 12, 14};
    FakeUslugi uslugi;
    wspolne::ZapisKomunikatow komunikaty{true};
};

// Every field of the order that a user can fill, so that a preparation must empty each.
void WypelnijZlecenie(TFormZaopatrzenieMed& f)
{
    // Combo boxes and spin boxes, QDateEdit among them, have a QLineEdit of their own inside, and
    // findChildren returns those too. They are skipped here because such controls are set below
    // through their own setters, which keep index, date and text in step.
    for (QLineEdit* e : f.findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            e->setText(QStringLiteral("stare"));
    for (QPlainTextEdit* m : f.findChildren<QPlainTextEdit*>())
        m->setPlainText(QStringLiteral("stare"));
    // This also checks CheckBoxSkrocenie, which shows the shortening memos, so a preparation has
    // to hide them again as well as clear the boxes.
    for (QCheckBox* c : f.findChildren<QCheckBox*>())
        c->setChecked(true);
    // Any entry other than the first would do: index 3 is DN in the list of codes. The two combo
    // boxes below are moved off their first entries in the same way.
    f.AdvComboBoxKodUprawnien->setCurrentIndex(3);
    f.AdvComboBoxOkres->setCurrentIndex(2);
    f.AdvComboBoxLiczbaMsc->setCurrentIndex(5);
    f.DateTimePickerData->setDate(QDate(2020, 1, 1));
    // Row 0 and column 0 hold the headings, so only the 4 by 4 cells inside are filled. The table
    // takes ownership of each new item and deletes the one it replaces.
    for (int w = 1; w < 5; ++w)
        for (int k = 1; k < 5; ++k)
            f.AdvStringGridOkulary->setItem(w, k, new QTableWidgetItem(QStringLiteral("1,5")));
}

// Another patient empties every field of the previous order but the ICD-10 codes; a missing id gives -1
// and leaves no earlier patient's data either. The name is read with the id bound, whatever it holds.
TEST_F(DokumentyUrzedowe, DeviceOrderPreparedForEachPatient)
{
    // One dialog serves all the rows in turn, so data left over from the previous patient would
    // show in the next one.
    TFormZaopatrzenieMed f;
    f.Baza = &db;
    const struct {
        const char* nazwa;
        int id;
        int wynik;
        const char* nazwisko;
        const char* imie;
        const char* pesel;
    } przypadki[] = {
        {"Anna", anna, 1, "Nowak", "Anna", "80010112345"},
        {"O'Brien", jan, 1, "O'Brien", "Jan", "75050512345"},
        {"missing", 9999, -1, "", "", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        WypelnijZlecenie(f);
        // Must follow WypelnijZlecenie, which writes "stare" into this memo along with the others.
        f.AdvEditKodICD10->setPlainText(QStringLiteral("E11, L97"));
        // The day moves after the dialog was made, so 02-03-2027 in the date field can come only
        // from the preparation, not from the constructor's day or from the 2020 date filled in
        // above.
        dzis = QDate(2027, 3, 2);
        EXPECT_EQ(f.UstawPacjenta(p.id), p.wynik);
        const uslugi::MigawkaFormularza m = f.Wpis().Migawka();
        EXPECT_EQ(m.Tekst(QStringLiteral("AdvEditPacjentPacjentNazwisko")), QString::fromUtf8(p.nazwisko));
        EXPECT_EQ(m.Tekst(QStringLiteral("AdvEditPacjentPacjentImie")), QString::fromUtf8(p.imie));
        EXPECT_EQ(m.Tekst(QStringLiteral("AdvEditPacjentPacjentPesel")), QString::fromUtf8(p.pesel));
        for (auto it = m.Teksty.cbegin(); it != m.Teksty.cend(); ++it) {
            // The snapshot also carries labels, combo boxes and the date under their object names.
            // Casting the widget found by that name picks out the plain text fields; the patient's
            // own fields and the ICD-10 codes are then left out, as they are compared separately.
            const bool pole = qobject_cast<QLineEdit*>(f.findChild<QWidget*>(it.key())) ||
                              qobject_cast<QPlainTextEdit*>(f.findChild<QWidget*>(it.key()));
            if (pole && !it.key().startsWith(QLatin1String("AdvEditPacjent")) && it.key() != QLatin1String("AdvEditKodICD10"))
                EXPECT_EQ(it.value(), QString()) << it.key().toStdString();
        }
        for (auto it = m.Zaznaczenia.cbegin(); it != m.Zaznaczenia.cend(); ++it)
            EXPECT_FALSE(it.value()) << it.key().toStdString();
        EXPECT_EQ(m.Tekst(QStringLiteral("AdvEditKodICD10")), QStringLiteral("E11, L97"));
        // The list of codes has no empty entry and begins with X, so resetting it to index 0 would
        // put X on the order. The list of months has no empty entry either; AdvComboBoxLiczbaMsc
        // does, as its first.
        EXPECT_EQ(m.Tekst(QStringLiteral("AdvComboBoxKodUprawnien")), QString()) << "no code chosen, not X";
        EXPECT_EQ(m.Tekst(QStringLiteral("AdvComboBoxOkres")), QString());
        EXPECT_EQ(m.Tekst(QStringLiteral("AdvComboBoxLiczbaMsc")), QString());
        EXPECT_EQ(m.Tekst(QStringLiteral("DateTimePickerData")), QStringLiteral("02-03-2027"));
        const auto siatka = m.Siatki.value(QStringLiteral("AdvStringGridOkulary"));
        // Fatal on purpose: the loops below index the rows directly and would read past the end of
        // a smaller grid.
        ASSERT_EQ(siatka.size(), 5);
        for (int w = 1; w < 5; ++w)
            for (int k = 1; k < 5; ++k)
                EXPECT_EQ(siatka[w][k].Tekst, QString()) << w << "," << k;
        // Emptying stops at the inner cells; the row and column headings must survive it.
        EXPECT_EQ(siatka[2][0].Tekst, QStringLiteral("Do dali OL"));
        EXPECT_EQ(siatka[0][3].Tekst, QStringLiteral("Oś"));
        EXPECT_TRUE(f.MemoSkrocenieKryterium->isHidden());
        dzis = QDate(2026, 12, 14);
    }
}

// The months are those of the day the dialog was made: the program running on into the next months does
// not move them, preparing or not.
TEST_F(DokumentyUrzedowe, MonthListMadeOnceAndTheOtherLists)
{
    dzis = QDate(2026, 12, 31);
    TFormZaopatrzenieMed f;
    f.Baza = &db;
    const QStringList miesiace = {"12-2026", "01-2027", "02-2027", "03-2027", "04-2027", "05-2027"};
    const auto pozycje = [](const QComboBox* c) {
        QStringList p;
        for (int i = 0; i < c->count(); ++i)
            p << c->itemText(i);
        return p;
    };
    EXPECT_EQ(pozycje(f.AdvComboBoxOkres), miesiace);
    // Made now, the list would begin with 02-2027. The preparation leaves the months alone but
    // does take the new day for the date field, as the two checks below show.
    dzis = QDate(2027, 2, 1);
    f.UstawPacjenta(anna);
    EXPECT_EQ(pozycje(f.AdvComboBoxOkres), miesiace);
    EXPECT_EQ(f.DateTimePickerData->date(), dzis);

    EXPECT_EQ(pozycje(f.AdvComboBoxLiczbaMsc),
              QStringList({"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    // The empty entry and the twelve numbers make 13, so the whole list opens without scrolling.
    // The list of codes below has 11 entries and shows 10 at a time.
    EXPECT_EQ(f.AdvComboBoxLiczbaMsc->maxVisibleItems(), 13);
    EXPECT_EQ(pozycje(f.AdvComboBoxKodUprawnien),
              QStringList({"X", "AZ", "CN", "DN", "IB", "IN", "IW", "PO", "WP", "ZK", "S"}));
    EXPECT_EQ(f.AdvComboBoxKodUprawnien->maxVisibleItems(), 10);
    // The entitlement labels are printed with their edits: the snapshot carries them.
    const uslugi::MigawkaFormularza m = f.Wpis().Migawka();
    EXPECT_EQ(m.Tekst(QStringLiteral("AdvComboBoxKodUprawnienNREditLabel")), QStringLiteral("Nr dokumentu uprawnień"));
    EXPECT_EQ(m.Tekst(QStringLiteral("AdvComboBoxKodUprawnienPWZWysyawcyEditLabel")), QStringLiteral("Numer PWZ wystawcy"));
}

// The spectacles grid as the official form needs it, its numbers shown with two decimals as typed.
TEST_F(DokumentyUrzedowe, SpectaclesGrid)
{
    TFormZaopatrzenieMed f;
    QTableWidget* g = f.AdvStringGridOkulary;
    ASSERT_EQ(g->rowCount(), 5);
    ASSERT_EQ(g->columnCount(), 5);
    const int szerokosci[] = {90, 78, 81, 64, 64};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(g->columnWidth(k), szerokosci[k]);
    for (int w = 0; w < 5; ++w)
        EXPECT_EQ(g->rowHeight(w), 22);
    EXPECT_TRUE(g->item(1, 0)->textAlignment() & Qt::AlignRight);
    EXPECT_TRUE(g->item(0, 1)->textAlignment() & Qt::AlignHCenter);
    // Headings can't be edited, since their texts belong to the form and go into the snapshot with
    // the values.
    EXPECT_FALSE(g->item(0, 2)->flags() & Qt::ItemIsEditable);
    // Both a comma and a point are read as the decimal sign and shown as a comma: "-0.25" appears
    // as "-0,25" and "2" as "2,00". A text that is not a number is shown unchanged.
    const struct {
        const char* wpisano;
        const char* widac;
    } przypadki[] = {{"1,5", "1,50"}, {"-0.25", "-0,25"}, {"2", "2,00"}, {"abc", "abc"}};
    for (const auto& p : przypadki) {
        g->setItem(1, 1, new QTableWidgetItem(QString::fromUtf8(p.wpisano)));
        // The two decimals are made by the delegate at display time, so the item keeps the typed
        // text. The snapshot therefore carries "1,5" where the screen shows "1,50".
        auto* d = static_cast<QStyledItemDelegate*>(g->itemDelegate());
        EXPECT_EQ(d->displayText(g->item(1, 1)->text(), QLocale()), QString::fromUtf8(p.widac));
        EXPECT_EQ(f.Wpis().Migawka().Siatki.value(QStringLiteral("AdvStringGridOkulary"))[1][1].Tekst,
                  QString::fromUtf8(p.wpisano));
    }
}

// The shortening memos and their labels follow CheckBoxSkrocenie alone.
TEST_F(DokumentyUrzedowe, ShorteningMemosFollowTheirBoxOnly)
{
    TFormZaopatrzenieMed f;
    // isVisible is true only when the parent window is shown too, so the dialog must be on screen
    // before widoczne can hold.
    f.show();
    const auto widoczne = [&f] {
        return f.MemoSkrocenieKryterium->isVisible() && f.MemoSkrocenieUzasadnienie->isVisible() &&
               f.LabelSkrocenieKryterium->isVisible() && f.LabelSkrocenieUzasadnienie->isVisible();
    };
    // Not the negation of widoczne: each of the two asks for all four widgets, so a change that
    // reaches only some of them fails both.
    const auto ukryte = [&f] {
        return f.MemoSkrocenieKryterium->isHidden() && f.MemoSkrocenieUzasadnienie->isHidden() &&
               f.LabelSkrocenieKryterium->isHidden() && f.LabelSkrocenieUzasadnienie->isHidden();
    };
    EXPECT_TRUE(ukryte());
    for (QCheckBox* c : {f.CheckBoxCiaza, f.CheckBoxZaopLewostronne, f.CheckBoxPrzetoka[4]}) {
        // A check box reacts only over its indicator and text, and a wide one may have neither at
        // its centre, where mouseClick aims by default. The point 5 pixels from the left edge hits
        // the indicator; the assertion below confirms that the click landed.
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
        ASSERT_TRUE(c->isChecked());
        EXPECT_TRUE(ukryte()) << c->objectName().toStdString();
    }
    QTest::mouseClick(f.CheckBoxSkrocenie, Qt::LeftButton, {}, QPoint(5, f.CheckBoxSkrocenie->height() / 2));
    EXPECT_TRUE(widoczne());
    // The opposite case to the loop above: another box is clicked while the memos are shown, and
    // must not hide them.
    QTest::mouseClick(f.KontynuacjaZlecenia, Qt::LeftButton, {}, QPoint(5, f.KontynuacjaZlecenia->height() / 2));
    EXPECT_TRUE(widoczne());
    QTest::mouseClick(f.CheckBoxSkrocenie, Qt::LeftButton, {}, QPoint(5, f.CheckBoxSkrocenie->height() / 2));
    EXPECT_TRUE(ukryte());
    f.hide();
}

// The dictionary's last chosen entry split into code and name; a cancelled dictionary changes nothing.
TEST_F(DokumentyUrzedowe, DeviceFromTheDictionary)
{
    TFormZaopatrzenieMed f;
    f.AdvEditGrupaiLiczba->setText(QStringLiteral("stary"));
    f.MemoWyrobMedyczny->setPlainText(QStringLiteral("stara nazwa"));
    fake::FormSlownikWybor& s = uslugi.wizyty.formSlownikWybor;
    QWidget* cel = nullptr;
    s.przyWstawZeSlownika = [&cel](QWidget* w) { cel = w; };
    s.wstawiono = false;
    // The fake offers an entry although it reports that nothing was inserted, so the dialog must
    // go by that report and not by the list being empty.
    s.wynik.Wybrane = {QStringLiteral("P.001 Nie ten")};
    QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(f.AdvEditGrupaiLiczba->text(), QStringLiteral("stary"));
    EXPECT_EQ(f.MemoWyrobMedyczny->toPlainText(), QStringLiteral("stara nazwa"));

    s.wstawiono = true;
    // Of two chosen entries the last one counts. Its name keeps the double blank, because the
    // split is made at the first blank only.
    s.wynik.Wybrane = {QStringLiteral("P.001 Inny"), QStringLiteral("P.065 Worek stomijny  z filtrem")};
    QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(f.AdvEditGrupaiLiczba->text(), QStringLiteral("P.065"));
    EXPECT_EQ(f.MemoWyrobMedyczny->toPlainText(), QStringLiteral("Worek stomijny  z filtrem"));
    // The dictionary is given the hidden helper edit as its target, not the two visible fields,
    // which the dialog fills itself from the split entry.
    EXPECT_EQ(cel, f.AdvEditPom);
    EXPECT_TRUE(f.AdvEditPom->isHidden());
    EXPECT_EQ(uslugi.Wywolania(kWstaw).last(),
              kWstaw + QStringLiteral("(KODYWROBMED2,Kody wyrobów medycznych wydawanych na zlecenie,true)"));
}

// The certificate: the row's fields, a missing id empties them; the place of birth stays for the same
// patient only, so it never prints for another.
TEST_F(DokumentyUrzedowe, DisabilityCertificatePreparedForEachPatient)
{
    TFormZaswiadczenieNiepenosprawnosc f;
    f.Baza = &db;
    const struct {
        const char* nazwa;
        int id;
        int wynik;
        // True only when the previous preparation was for the same patient and succeeded. Jan
        // comes both before and after the missing id, yet the last row expects an empty place: a
        // failed preparation also ends the link to the earlier patient.
        bool miejsceZostaje;
        QMap<QString, QString> pola;
    } przypadki[] = {
        {"Anna", anna, 1, false,
         {{"AdvEditPacjentPacjentNazwisko", "Nowak"}, {"AdvEditPacjentPacjentImie", "Anna"},
          {"AdvEditPESEL", "80010112345"}, {"AdvEditNazwaDokumentuSeria", "ABC 123456"},
          {"AdvEditPacjentPacjentDataUr", "01-01-1980"}, {"AdvEditAdrKod", "30-001"}, {"AdvEditAdrMsc", "Kraków"},
          {"AdvEditAdrUlica", "Długa"}, {"AdvEditAdrUlicaNr", "5a"}}},
        {"Anna again", anna, 1, true, {{"AdvEditPacjentPacjentNazwisko", "Nowak"}}},
        {"another patient", jan, 1, false,
         {{"AdvEditPacjentPacjentNazwisko", "O'Brien"}, {"AdvEditNazwaDokumentuSeria", ""}, {"AdvEditAdrMsc", ""}}},
        {"missing", 9999, -1, false,
         {{"AdvEditPacjentPacjentNazwisko", ""}, {"AdvEditPacjentPacjentImie", ""}, {"AdvEditPESEL", ""},
          {"AdvEditAdrMsc", ""}}},
        {"after a failure", jan, 1, false, {{"AdvEditPacjentPacjentImie", "Jan"}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Typed anew before each preparation, so an empty field afterwards was emptied by this
        // very call and not by an earlier one.
        f.AdvEditMiejsceUrodzenia->setText(QStringLiteral("Tarnów"));
        for (QPlainTextEdit* m : f.MemoNumer)
            m->setPlainText(QStringLiteral("stare"));
        // The two combo boxes get choices other than those a preparation must restore, and these
        // differ: CBWglad has to return to Tak, CBWgladNieDojazd to Nie.
        f.CBWglad->setCurrentIndex(1);
        f.CBWgladNieDojazd->setCurrentIndex(0);
        f.CBWgladDokRok->setText(QStringLiteral("2001"));
        QVariant wynik;
        // Runs the operation by its name, with the id in an argument list and the result in a
        // QVariant. Wykonaj itself returns whether the operation ran; a missing patient shows only
        // in the result, as -1.
        ASSERT_TRUE(f.Wpis().Wykonaj(QStringLiteral("UstawPacjenta"), {p.id}, &wynik));
        EXPECT_EQ(wynik.toInt(), p.wynik);
        const uslugi::MigawkaFormularza m = f.Wpis().Migawka();
        for (auto it = p.pola.cbegin(); it != p.pola.cend(); ++it)
            EXPECT_EQ(m.Tekst(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(m.Tekst(QStringLiteral("AdvEditMiejsceUrodzenia")), p.miejsceZostaje ? QStringLiteral("Tarnów") : QString());
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(m.Tekst(QStringLiteral("MemoNumer%1").arg(i)), QString()) << i;
        EXPECT_EQ(m.Tekst(QStringLiteral("CBWglad")), QStringLiteral("Tak"));
        EXPECT_EQ(m.Tekst(QStringLiteral("CBWgladStalaOpieka")), QStringLiteral("Nie"));
        EXPECT_EQ(m.Tekst(QStringLiteral("CBWgladNieDojazd")), QStringLiteral("Nie"));
        EXPECT_EQ(m.Tekst(QStringLiteral("CBWgladDokRok")), QString());
    }
}

// Each memo's button and double-click open its dictionary by the Tag they share, into that memo.
TEST_F(DokumentyUrzedowe, CertificateDictionariesByTag)
{
    TFormZaswiadczenieNiepenosprawnosc f;
    f.show();
    QWidget* cel = nullptr;
    uslugi.wizyty.formSlownikWybor.przyWstawZeSlownika = [&cel](QWidget* w) { cel = w; };
    // The first three memos share one dictionary, so the recorded call alone can't tell them
    // apart; the target widget caught in cel does.
    const struct {
        const char* przycisk;
        const char* memo;
        const char* wpis;
    } przypadki[] = {
        {"SpeedButton15", "MemoNumer1", "ZOSZ_CHOROBY,Słownik chorób"},
        {"SpeedButton16", "MemoNumer2", "ZOSZ_CHOROBY,Słownik chorób"},
        {"SpeedButton1", "MemoNumer3", "ZOSZ_CHOROBY,Słownik chorób"},
        {"SpeedButton2", "MemoNumer4", "ZOSZ_OCENA,Słownik oceny wyników leczenia"},
        {"SpeedButton3", "MemoNumer5", "ZOSZ_SPRZETREH,Słownik zaopatrzenie ortopedyczne i sprzęt reh."},
        {"SpeedButton4", "MemoNumer6", "ZOSZ_WYNIKI,Słownik wyników badań pomocniczych"},
        {"SpeedButton5", "MemoNumer7", "ZOSZ_KONS_SPEC,Słownik konsultacji specjalistycznych"},
    };
    const QString oczekiwany = kWstaw + QStringLiteral("(%1,false)");
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.przycisk);
        auto* b = f.findChild<QToolButton*>(QString::fromLatin1(p.przycisk));
        auto* m = f.findChild<QPlainTextEdit*>(QString::fromLatin1(p.memo));
        ASSERT_TRUE(b && m);
        EXPECT_EQ(b->property("Tag"), m->property("Tag"));
        cel = nullptr;
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(cel, m);
        EXPECT_EQ(uslugi.Wywolania(kWstaw).last(), oczekiwany.arg(QString::fromUtf8(p.wpis)));
        // Cleared again, so that the double-click can't pass on the target left by the button.
        cel = nullptr;
        // A QPlainTextEdit receives its mouse events through its viewport, so the double-click is
        // sent there and not to the memo itself.
        QTest::mouseDClick(m->viewport(), Qt::LeftButton);
        EXPECT_EQ(cel, m);
        EXPECT_EQ(uslugi.Wywolania(kWstaw).last(), oczekiwany.arg(QString::fromUtf8(p.wpis)));
    }
    f.hide();
}

// The card's lists: a value joins its list trimmed and once, whatever its letter case; an empty text adds
// nothing; what was typed stays as typed; the file is written at once, so a new run offers the value.
TEST_F(DokumentyUrzedowe, HistopathologyListsAcrossARestart)
{
    const auto pozycje = [](const QComboBox* c) {
        QStringList p;
        for (int i = 0; i < c->count(); ++i)
            p << c->itemText(i);
        return p;
    };
    // Each combo box has its own file in the given directory, named after the form and the combo
    // box.
    const QString plik = katalog.filePath(QStringLiteral("FormBadanieHistoPat_AdvComboBoxUtrwalony.txt"));
    {
        TFormBadanieHistoPat f(nullptr, katalog.path());
        f.Komunikaty = &komunikaty;
        EXPECT_EQ(f.AdvComboBoxUtrwalony->count(), 0) << "missing files leave the lists empty";
        // The steps build on one another in one dialog. The first value is stored without its
        // outer blanks, the second differs only in letter case and is not added, the empty and the
        // blank text add nothing, and "alkohol" goes to the end.
        const struct {
            const char* utrwalony;
            QStringList lista;
        } kroki[] = {
            {"  formalina 10% ", {"formalina 10%"}},
            {"FORMALINA 10%", {"formalina 10%"}},
            {"", {"formalina 10%"}},
            {"   ", {"formalina 10%"}},
            {"alkohol", {"formalina 10%", "alkohol"}},
        };
        for (const auto& k : kroki) {
            SCOPED_TRACE(k.utrwalony);
            f.AdvComboBoxUtrwalony->setEditText(QString::fromUtf8(k.utrwalony));
            f.ButtonZapiszClick();
            EXPECT_EQ(f.result(), OknoWpisu::mrOk);
            EXPECT_EQ(pozycje(f.AdvComboBoxUtrwalony), k.lista);
            // Trimming applies to the list entry only: after the first step the list holds
            // "formalina 10%", while the snapshot still has the text with its outer blanks.
            EXPECT_EQ(f.Wpis().Migawka().Tekst(QStringLiteral("AdvComboBoxUtrwalony")), QString::fromUtf8(k.utrwalony));
        }
        f.AdvComboBoxMaterial->setEditText(QStringLiteral("wycinek skóry"));
        // This save meets "alkohol" in the other combo box a second time, and the file read below
        // still has it once.
        f.ButtonZapiszClick();
        // Written before the dialog goes.
        QFile p(plik);
        ASSERT_TRUE(p.open(QIODevice::ReadOnly));
        // Compared as raw bytes to fix the format: one value to a line in list order, with CR LF
        // after the last one too.
        EXPECT_EQ(p.readAll(), QByteArray("formalina 10%\r\nalkohol\r\n"));
        EXPECT_TRUE(pozycje(f.AdvComboBoxPobrany).isEmpty());
    }
    TFormBadanieHistoPat ponownie(nullptr, katalog.path());
    EXPECT_EQ(pozycje(ponownie.AdvComboBoxUtrwalony), QStringList({"formalina 10%", "alkohol"}));
    // The ó in this value has to survive both writing and reading, which the plain ASCII values of
    // the other list would not show.
    EXPECT_EQ(pozycje(ponownie.AdvComboBoxMaterial), QStringList({"wycinek skóry"}));
    EXPECT_EQ(ponownie.AdvComboBoxUtrwalony->currentText(), QString()) << "offered, not chosen";
    EXPECT_EQ(pozycje(ponownie.plec), QStringList({"żeńską", "męską"}));
}

// The office window's rows reach the three dialogs by class name, with the operations the rows run; the visit
// window reaches the order's ICD-10 field.
TEST_F(DokumentyUrzedowe, ReachedByClassName)
{
    UslugiFormularzyImpl formularze;
    for (const char* klasa : {"TFormZaopatrzenieMed", "TFormZaswiadczenieNiepenosprawnosc"}) {
        uslugi::FormularzWpisu* f = formularze.FormularzWpisu(QString::fromLatin1(klasa));
        ASSERT_NE(f, nullptr) << klasa;
        QVariant wynik;
        // An id of -1 matches no patient, so the result is -1, while the true from Wykonaj shows
        // that the operation is known under this name for both classes.
        EXPECT_TRUE(f->Wykonaj(QStringLiteral("UstawPacjenta"), {-1}, &wynik)) << klasa;
        EXPECT_EQ(wynik.toInt(), -1) << klasa;
    }
    // The visit window's diagnosis codes reach the order the office window then prepares and shows.
    uslugi::TFormZaopatrzenieMed* z = formularze.FormZaopatrzenieMed();
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(z->UstawTekst(QStringLiteral("AdvEditKodICD10"), QStringLiteral("E11.5, L97")));
    // The codes are set first and the preparation runs after them, so it must leave this field
    // alone. Both ways of asking have to reach the same dialog, since the text is set through one
    // and read back through the other.
    formularze.FormularzWpisu(QStringLiteral("TFormZaopatrzenieMed"))->Wykonaj(QStringLiteral("UstawPacjenta"), {-1});
    EXPECT_EQ(formularze.FormularzWpisu(QStringLiteral("TFormZaopatrzenieMed"))->Migawka().Tekst(QStringLiteral("AdvEditKodICD10")),
              QStringLiteral("E11.5, L97"));
    uslugi::FormularzWpisu* h = formularze.FormularzWpisu(QStringLiteral("TFormBadanieHistoPat"));
    ASSERT_NE(h, nullptr);
    // UstawTekst returns true for a field it could set, so a renamed or missing widget fails here
    // under its own name. The list mixes line edits, memos and combo boxes.
    for (const char* k : {"AdvEditPacjentPacjentNazwa", "AdvEditPacjentPESEL", "wiek", "plec", "AdvComboBoxMaterial",
                          "AdvComboBoxPobrany", "AdvComboBoxUtrwalony", "DaneKliniczne", "Uwagi"})
        EXPECT_TRUE(h->UstawTekst(QString::fromLatin1(k), QStringLiteral("x"))) << k;
    // Kept last, after the final use of the dialogs obtained through formularze, whose pointers
    // this test does not delete itself.
    Okna::ZniszczWszystkie();
}

}  // namespace
