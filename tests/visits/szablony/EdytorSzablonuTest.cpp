// The template editor: captions, filling, the kind rules, saving, the dictionary buttons and the
// questionnaire question menu.
#include "visits/szablony/BazaSzablonow.h"

#include "data/widgets/Kontrolki.h"
#include "visits/SzablonyFormularzy.h"

#include <QtGui/QAction>
#include <QtGui/QTextCursor>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

using namespace szablony_testy;

namespace {

// Each test works on the one editor that Okno returns, calling its handlers directly where no real
// click is needed. Values go in through Przygotuj, appear in the fields after FormShow, and come
// out in Wartosci after a successful save.
class EdytorSzablonu : public BazaSzablonow {
protected:
    TFormSzablonOpisu& e() { return Okno<TFormSzablonOpisu>(); }

    // Prepares and fills the editor as showing it does.
    void Otworz(int typ, const QString& tresc = U("Treść"), const QString& kod = U("P:89.00 R:J06"), int stanId = -1,
                const QString& stanTyp = QString(), const QString& nazwa = U("Szablon"))
    {
        // Przygotuj only takes the values; FormShow puts them into the fields. A test that does
        // not name them gets a price of 12 and 50, VAT "8" and 2.5 points.
        e().Przygotuj(nazwa, U("Wizyta"), tresc, 12, 50, typ, kod, U("8"), 2.5, stanTyp, stanId);
        e().FormShow();
    }
    void WybierzRodzaj(int numer)
    {
        // The box is set by position, not by kind number. setCurrentIndex does not emit activated,
        // which Qt keeps for the user's own choice, so the signal is emitted by hand to run the
        // same handler.
        const int i = szablony::PozycjaRodzaju(numer);
        e().AdvComboBoxTypSzablonu->setCurrentIndex(i);
        emit e().AdvComboBoxTypSzablonu->activated(i);
    }
    bool Zapisz()
    {
        // The window is reused, so an mrOk left by an earlier save would make a refused one look
        // successful.
        e().setResult(0);
        e().ButtonZapiszClick();
        return e().result() == TFormSzablonOpisu::mrOk;
    }
};

TEST_F(EdytorSzablonu, TytulWgNazwy)
{
    // Only the name decides the caption: an empty one means a new template. Przygotuj sets it, so
    // FormShow is not needed here.
    e().Przygotuj(QString(), U("Wizyta"), QString(), 0, 0, 0, QString(), QString(), 0, QString(), -1);
    EXPECT_EQ(e().windowTitle(), U("Nowy szablon"));
    e().Przygotuj(U("Telekonsultacja"), U("Wizyta"), QString(), 0, 0, 0, QString(), QString(), 0, QString(), -1);
    EXPECT_EQ(e().windowTitle(), U("Edycja szablonu"));
}

TEST_F(EdytorSzablonu, WypelnienieOkna)
{
    // One stored string feeds two fields: the part after "P:" and the part after "R:", each
    // without its surrounding spaces.
    Otworz(0, U("linia 1\r\nlinia 2"), U("  P: 89.00  R:  J06.9 "));
    EXPECT_EQ(e().AdvEditKodProcedury->text(), U("89.00"));
    EXPECT_EQ(e().AdvEditRozpoznanie->text(), U("J06.9"));
    EXPECT_EQ(e().MemoTrescSzablonu->toPlainText(), U("linia 1\nlinia 2"));
    EXPECT_EQ(e().AdvEditKwotaZl->value(), 12);
    EXPECT_EQ(e().AdvEditKwotaGr->value(), 50);
    // Shown with a decimal comma and two places: 2.5 becomes "2,50".
    EXPECT_EQ(e().AdvEditLiczbaPunktow->text(), U("2,50"));
    EXPECT_EQ(e().AdvComboBoxTypSzablonu->count(), 19);
    // Each entry carries its kind number as data, since position and number differ: position 3
    // holds kind 160.
    EXPECT_EQ(e().AdvComboBoxTypSzablonu->itemData(3).toInt(), 160);
    // Operator and inactive stations are not offered.
    QStringList stanowiska;
    for (int i = 0; i < e().AdvComboBoxStanowiska->count(); ++i)
        stanowiska << e().AdvComboBoxStanowiska->itemText(i);
    EXPECT_EQ(stanowiska.first(), U("[Wszystkie stanowiska]"));
    EXPECT_TRUE(stanowiska.contains(U("Gabinet A")));
    EXPECT_FALSE(stanowiska.contains(U("Gabinet stary")));
    EXPECT_FALSE(stanowiska.contains(U("Rejestracja główna")));
    // The first entry is empty and stands for no type. "Dawny typ" belongs only to the inactive
    // station, so it must not be offered.
    EXPECT_EQ(e().AdvComboBoxStanowiskaTyp->itemText(0), QString());
    EXPECT_EQ(e().AdvComboBoxStanowiskaTyp->findText(U("Dawny typ")), -1);
}

TEST_F(EdytorSzablonu, RegulyRodzaju)
{
    struct Przypadek {
        int rodzaj;
        bool tresc;    // the text can be edited
        bool ankieta;  // "Ankieta..." shown
        bool cena;     // price, points, VAT and procedure code enabled
        bool echo;     // the hint and the echocardiography button shown
    } przypadki[] = {
        {0, true, false, true, false},    {100, true, false, false, false}, {110, true, false, false, false},
        {160, true, true, false, false},  {200, true, false, false, false}, {1, true, false, true, true},
        {2, false, false, true, false},   {7, false, false, true, false},   {14, false, false, true, false},
    };
    // isVisible is true only when the parent window is shown as well, so the checks of shown
    // buttons need the window open.
    e().show();
    for (const Przypadek& p : przypadki) {
        // Opening applies the rules without touching the text.
        Otworz(p.rodzaj, U("własny tekst"));
        EXPECT_EQ(e().MemoTrescSzablonu->toPlainText(), U("własny tekst")) << p.rodzaj;
        EXPECT_EQ(e().MemoTrescSzablonu->isEnabled(), p.tresc) << p.rodzaj;
        EXPECT_EQ(e().SpeedButtonAnkieta->isVisible(), p.ankieta) << p.rodzaj;
        // The casts give the list a single element type, since the fields belong to different
        // widget classes.
        for (QWidget* w : {static_cast<QWidget*>(e().AdvEditKwotaZl), static_cast<QWidget*>(e().AdvEditKwotaGr),
                           static_cast<QWidget*>(e().AdvEditLiczbaPunktow), static_cast<QWidget*>(e().AdvEditStawkaVat),
                           static_cast<QWidget*>(e().AdvEditKodProcedury)})
            EXPECT_EQ(w->isEnabled(), p.cena) << p.rodzaj << " " << w->objectName().toStdString();
        EXPECT_EQ(e().ButtonEcho->isVisible(), p.echo) << p.rodzaj;
        EXPECT_EQ(e().LabelFormularz->isVisible(), p.echo) << p.rodzaj;
    }
    // A kind missing from the table: nothing chosen, the price fields disabled, the text left editable.
    Otworz(77);
    EXPECT_EQ(e().AdvComboBoxTypSzablonu->currentIndex(), -1);
    EXPECT_FALSE(e().AdvEditKwotaGr->isEnabled());
    e().hide();
}

// Separates the two ways a kind gets into the box: opening a template must keep its stored text,
// while a choice by the user may put a sample in its place.
TEST_F(EdytorSzablonu, TekstZastepowanyTylkoWyboremUzytkownika)
{
    Otworz(1, U("FORM\r\nWIERSZE=1"));
    EXPECT_EQ(TekstMemo(e().MemoTrescSzablonu), U("FORM\r\nWIERSZE=1"));
    // Choosing the kind that is already set still runs the handler and replaces the text with the
    // sample form.
    WybierzRodzaj(1);
    EXPECT_EQ(TekstMemo(e().MemoTrescSzablonu), szablony::PrzykladFormularzaWlasnego());
    e().ButtonEcho->click();
    EXPECT_EQ(TekstMemo(e().MemoTrescSzablonu), szablony::PrzykladFormularzaEcho());
    // Kind 5 is one of the predefined forms: its text is not edited, so a fixed sentence takes the
    // place of the content.
    WybierzRodzaj(5);
    EXPECT_EQ(TekstMemo(e().MemoTrescSzablonu), U("Szablon predefiniowany"));
    WybierzRodzaj(160);  // a kind up to the own form keeps whatever the text holds
    EXPECT_EQ(TekstMemo(e().MemoTrescSzablonu), U("Szablon predefiniowany"));
}

TEST_F(EdytorSzablonu, KomunikatyZapisu)
{
    struct Przypadek {
        const char* opis;
        int rodzaj;
        const char* nazwa;
        const char* wizyta;
        int grosze;
        const char* komunikat;  // null: saved
        const char* fokus;
    } przypadki[] = {
        {"bez nazwy", 0, "", "W", 0, "Nazwa szablonu nie może być pusta!", "AdvEditSzablon"},
        {"bez nazwy wizyty", 0, "S", "", 0, "Nazwa wizyty nie może być pusta!", "AdvEditWizyta"},
        {"100 gr", 0, "S", "W", 100, "Cena wyrażona w groszach musi być z zakresu 0-99!", "AdvEditKwotaGr"},
        {"-1 gr", 1, "S", "W", -1, "Cena wyrażona w groszach musi być z zakresu 0-99!", "AdvEditKwotaGr"},
        {"99 gr", 0, "S", "W", 99, nullptr, nullptr},
        {"100 gr w zgodzie", 100, "S", "W", 100, nullptr, nullptr},  // the disabled field is not checked
        {"100 gr w dokumencie", 200, "S", "W", 100, nullptr, nullptr},
    };
    e().show();
    for (const Przypadek& p : przypadki) {
        // Cleared for each case, so the comparison below sees the messages of this save alone and
        // also proves that a good save shows none.
        komunikaty.pokazane.clear();
        // A successful save closes the window, so the case after it has to open it again.
        if (!e().isVisible())
            e().show();  // before filling: showing fills the window again
        Otworz(p.rodzaj);
        e().AdvEditSzablon->setText(U(p.nazwa));
        e().AdvEditWizyta->setText(U(p.wizyta));
        // QSpinBox forces a value into its range, so the field itself has to let -1 and 100
        // through for the check at saving to see them.
        e().AdvEditKwotaGr->setValue(p.grosze);
        const bool zapisany = Zapisz();
        EXPECT_EQ(zapisany, p.komunikat == nullptr) << p.opis;
        EXPECT_EQ(komunikaty.pokazane, p.komunikat ? QStringList{U(p.komunikat)} : QStringList()) << p.opis;
        if (p.fokus) {
            // focusWidget gives the child that holds the focus within this window even when the
            // window is not the active one, so the test does not depend on the desktop.
            EXPECT_EQ(e().focusWidget() ? e().focusWidget()->objectName() : QString(), U(p.fokus)) << p.opis;
        }
        if (zapisany)
            EXPECT_EQ(e().Wartosci.KWOTA_GR, p.grosze) << p.opis;
    }
    e().hide();
}

TEST_F(EdytorSzablonu, ZapisWartosci)
{
    // The own text without markers opens as the procedure code and is saved with them.
    Otworz(1, U("linia 1\r\nlinia 2"), U("89.00"));
    EXPECT_EQ(e().AdvEditKodProcedury->text(), U("89.00"));
    EXPECT_EQ(e().AdvEditRozpoznanie->text(), QString());
    // Typed with a comma, as the field shows it, and read back as the number 3.25.
    e().AdvEditLiczbaPunktow->setText(U("3,25"));
    ASSERT_TRUE(Zapisz());
    // A reference into the window, not a copy: the next Otworz changes what it shows, so its
    // checks have to come before that.
    const SzablonOpisu& w = e().Wartosci;
    EXPECT_EQ(w.kod_procedury, U("P:89.00 R:"));
    // The text control works with a bare LF; saving has to bring back the CR LF the text came
    // with.
    EXPECT_EQ(w.TRESC, U("linia 1\r\nlinia 2"));
    EXPECT_EQ(w.TYP, 1);
    EXPECT_DOUBLE_EQ(w.LiczbaPunktow, 3.25);
    EXPECT_EQ(w.KWOTA, 12);
    EXPECT_EQ(w.stawkaVat, U("8"));

    Otworz(0);
    // Spaces alone count as empty, and both markers are written even with nothing after them.
    e().AdvEditKodProcedury->setText(U("  "));
    e().AdvEditRozpoznanie->setText(QString());
    ASSERT_TRUE(Zapisz());
    EXPECT_EQ(e().Wartosci.kod_procedury, U("P: R:"));

    // A kind the list does not know is kept, not turned into another.
    Otworz(77);
    ASSERT_TRUE(Zapisz());
    // The box shows nothing for kind 77, so the number has to come from the prepared values, not
    // from the current entry.
    EXPECT_EQ(e().Wartosci.TYP, 77);
    // Cancel keeps the values the editor was prepared with.
    Otworz(0);
    e().AdvEditSzablon->setText(U("zmieniony"));
    e().ButtonZamknij->click();
    EXPECT_EQ(e().result(), TFormSzablonOpisu::mrCancel);
    EXPECT_EQ(e().Wartosci.NAZWA_SZAB, U("Szablon"));
}

TEST_F(EdytorSzablonu, StanowiskoITypStanowiska)
{
    // Pairs the stored station with what the editor shows and what it writes back. Both 0 and -1
    // mean all stations and are saved as -1. A station that is not offered leaves the box without
    // a choice, and saving turns it into -1 with an empty type.
    struct Przypadek {
        const char* opis;
        int stanId;
        const char* stanTyp;
        const char* pokazane;  // null: no station entry chosen
        int zapisane;
        const char* zapisanyTyp;
    } przypadki[] = {
        {"0", 0, "USG", "[Wszystkie stanowiska]", -1, "USG"},
        {"-1", -1, "", "[Wszystkie stanowiska]", -1, ""},
        {"aktywne", -2, "Kardiologia", "Gabinet A", -2, "Kardiologia"},
        {"nieaktywne", -3, "Dawny typ", nullptr, -1, ""},
        {"operatora", -4, "Rejestracja", nullptr, -1, ""},
    };
    for (const Przypadek& p : przypadki) {
        // The real ids are known only after SetUp, so -2, -3 and -4 in the table stand for the
        // active, the inactive and the operator station.
        const int id = p.stanId == -2 ? idA : p.stanId == -3 ? idNieaktywne : p.stanId == -4 ? idOperatora : p.stanId;
        Otworz(0, U("T"), U("P: R:"), id, U(p.stanTyp));
        EXPECT_EQ(e().AdvComboBoxStanowiska->currentIndex() >= 0 ? e().AdvComboBoxStanowiska->currentText() : QString(),
                  p.pokazane ? U(p.pokazane) : QString())
            << p.opis;
        ASSERT_TRUE(Zapisz()) << p.opis;
        // Here too -2 stands for the id of "Gabinet A"; the other expected values are compared as
        // written.
        EXPECT_EQ(e().Wartosci.STAN_ID, p.zapisane == -2 ? idA : p.zapisane) << p.opis;
        EXPECT_EQ(e().Wartosci.STAN_TYP, U(p.zapisanyTyp)) << p.opis;
    }
}

TEST_F(EdytorSzablonu, PrzyciskiSlownikow)
{
    fake::FormSlownikWybor& s = uslugi.wizyty.formSlownikWybor;
    Otworz(0);
    // The fake dialog hands back whatever is set here, so the result has to be ready before the
    // button is clicked.
    s.wynik.WybranaNazwa = U("Porada lekarska");
    s.wynik.WybranyKodProcedury = U("89.00");
    s.wynikShowModal = 1;
    e().SpeedButtonKodProcedury->click();
    EXPECT_EQ(e().AdvEditWizyta->text(), U("Porada lekarska"));
    EXPECT_EQ(e().AdvEditKodProcedury->text(), U("89.00"));

    // Two diagnoses are chosen but the field takes only the first.
    s.wynik.Wybrane = QStringList{U("J06.9"), U("I10")};
    e().SpeedButtonRozpoznanie->click();
    EXPECT_EQ(e().AdvEditRozpoznanie->text(), U("J06.9"));

    // Cancelled, or confirmed with nothing chosen: the fields stay.
    s.wynik.Wybrane.clear();
    // The fake still answers 1 here, so this is the confirmed but empty case.
    e().SpeedButtonRozpoznanie->click();
    // With 2 the editor must ignore the result, even though the fake now offers 99.99.
    s.wynikShowModal = 2;
    s.wynik.WybranyKodProcedury = U("99.99");
    e().SpeedButtonKodProcedury->click();
    EXPECT_EQ(e().AdvEditRozpoznanie->text(), U("J06.9"));
    EXPECT_EQ(e().AdvEditKodProcedury->text(), U("89.00"));

    const QStringList ustawienia = uslugi.Wywolania(U("TFormSlownikWybor::UstawSlownik"));
    // Four clicks, four preparations: the two that changed nothing opened the dictionary as well.
    ASSERT_EQ(ustawienia.size(), 4);
    // The recorded arguments follow the order of the clicks. The last one asks for a single
    // choice: true for procedures, false for diagnoses.
    EXPECT_TRUE(ustawienia[0].contains(U("Słownik kodów ICD-10,100,true,,0,true"))) << ustawienia[0].toStdString();
    EXPECT_TRUE(ustawienia[1].contains(U("Słownik rozpoznań,5,true,,0,false"))) << ustawienia[1].toStdString();
}

TEST_F(EdytorSzablonu, MenuPytanAnkiety)
{
    e().PopupMenu1Popup();
    e().PopupMenu1Popup();  // rebuilt, not added to
    const QList<QAction*> pozycje = e().PopupMenu1->actions();
    // The count includes separators; a second popup that added to the menu instead of rebuilding
    // it would give 34.
    ASSERT_EQ(pozycje.size(), 17);
    EXPECT_TRUE(pozycje[4]->isSeparator());
    EXPECT_EQ(pozycje[0]->text(), U("[Q-G-RADIO] Pytanie jednokrotnego wyboru"));
    // The last entry opens the help and is told apart from the samples by its tag.
    EXPECT_EQ(Tag(pozycje[16]), 2000);

    // Entry 52 with a selection in the middle of a line: the selection stays, the sample starts a new line.
    QPlainTextEdit* memo = e().MemoTrescSzablonu;
    UstawTekstMemo(memo, U("abcdef"));
    QTextCursor c = memo->textCursor();
    // Anchor at 2 and cursor at 4 select "cd" in "abcdef".
    c.setPosition(2);
    c.setPosition(4, QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
    // The menu writes into whichever control this points to, so it has to be set before an entry
    // is triggered.
    e().MemoDocelowe = memo;
    pozycje[12]->trigger();
    // The sample goes in where the selection starts: "ab", a line break, the sample, then "cdef".
    // Had it replaced the selection, "cd" would be missing.
    EXPECT_EQ(TekstMemo(memo), U("ab\r\n[Q-G-RADIO-R][P0U] np. Pytanie dotyczące apetytu. \r\n"
                                 "3 Mam apetyt nie gorszy niż dawniej.\r\n2 Mam trochę gorszy apetyt.\r\n"
                                 "1 Apetyt mam wyraźnie gorszy.\r\n0 Nie mam w ogóle apetytu.\r\n\r\ncdef"));

    // Another window's text control takes the sample the same way.
    QPlainTextEdit inny;
    e().MemoDocelowe = &inny;
    pozycje[0]->trigger();
    // An empty control is already at the start of a line, so no line break comes before the
    // sample.
    EXPECT_EQ(TekstMemo(&inny), U("[Q-G-RADIO] np. Czy przyjmuje Pan/i jakieś leki na stałe?\r\nTak\r\nNie\r\n\r\n"));

    // Help with no address set.
    Ust.PomocAnkietyAdres.clear();
    pozycje[16]->trigger();
    EXPECT_EQ(komunikaty.pokazane, QStringList{U("Nie zdefiniowano adresu strony pomocy.")});
    // Still a single sample in the control: the help entry inserts no text.
    EXPECT_EQ(TekstMemo(&inny).count(U("[Q-")), 1);
}

}  // namespace
