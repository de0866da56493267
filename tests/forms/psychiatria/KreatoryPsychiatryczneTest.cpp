// The psychiatric first-visit wizard and the follow-up / psychological one: the step checks as tables with
// their messages and order, the step display of both modes, the visibility rules with hidden answers kept,
// ICD-10 choices through the dictionary stand-in, the report builders receiving the answers and filling the
// result lines (also on "Zakończ" without a print), a second opening starting clean, the real document form
// saying the module is not available while no builder is registered, and how the visit window reaches both.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>

#include <functional>

#include "common/FakeUslugi.h"
#include "common/PodgladDoPdf.h"
#include "common/ZapisKomunikatow.h"
#include "data/slowniki/Slowniki.h"
#include "data/uslugi/Uslugi.h"
#include "forms/ui/KontrolkiPoNazwie.h"
#include "forms/ui/Psychiatranextunit.h"
#include "forms/ui/Psychiatraunit.h"
#include "forms/ui/UslugiFormularzyImpl.h"
#include "print/TFormCreateWydruk.h"
#include "reports/RaportyBadan.h"
#include "shell/ui/Okna.h"

namespace {


// Both wizards are members, so every test works on its own fresh pair of windows, while the cases
// inside one test share them; the call to PrzygotujFormularz at the start of a case is what
// separates it from the case before. Members are destroyed in reverse order of declaration, so
// uslugi and komunikaty, declared first, outlive the forms. Keep that order, because the forms
// hold a pointer to komunikaty.
class Kreatory : public ::testing::Test {
protected:
    // SlownikRozpoznan is one dictionary for the whole process, so it is emptied before filling.
    // It then holds exactly F32.1 and F41.1; the ICD-10 test relies on any other code, such as
    // Z99, being unknown to it.
    void SetUp() override
    {
        SlownikRozpoznan.Wyczysc();
        // std::pair deduced from two literals decays them to const char*, which gives both pairs
        // the same type and lets the braced list be iterated. The texts go through fromUtf8
        // because the names contain Polish letters.
        for (auto [kod, nazwa] : {std::pair{"F32.1", "Epizod depresyjny umiarkowany"},
                                  std::pair{"F41.1", "Zaburzenie lękowe uogólnione"}}) {
            SL_Item it;
            it.kod = QString::fromUtf8(kod);
            it.nazwa = QString::fromUtf8(nazwa);
            SlownikRozpoznan.Dodaj(it);
        }
        // The forms only borrow the recorder. The tests read its list pokazane to see which
        // messages a click raised and in what order.
        pierwsza.Komunikaty = &komunikaty;
        kolejna.Komunikaty = &komunikaty;
    }
    // Leaves the shared dictionary empty again, so no entry leaks into tests that run later in the
    // same process.
    void TearDown() override { SlownikRozpoznan.Wyczysc(); }

    // The step caption is the text of the current tab, so comparing it checks the selected page
    // and its numbering together.
    QString Krok(const psychiatria::KreatorPsychiatryczny& k) const
    {
        return k.PageControl1->tabText(k.PageControl1->currentIndex());
    }
    // Collects the object names of the pages whose tab is not hidden, in tab order. A correct
    // display yields a list with one name, so the comparison fails both when a wrong page shows
    // and when an extra one does.
    QStringList WidoczneZakladki(const psychiatria::KreatorPsychiatryczny& k) const
    {
        QStringList l;
        for (int i = 0; i < k.PageControl1->count(); ++i)
            if (k.PageControl1->isTabVisible(i))
                l << k.PageControl1->widget(i)->objectName();
        return l;
    }
    // Tests go through this to set what the fake report builder answers with and to read back the
    // snapshot it was given.
    fake::FormCreateWydruk& Druk() { return uslugi.wydruki.formCreateWydruk; }

    FakeUslugi uslugi;
    wspolne::ZapisKomunikatow komunikaty;
    TFormPsychiatra pierwsza;
    TFormPsychiatraNext kolejna;
};

// Fills the summary step so that it passes.
void WypelnijPodsumowanie(psychiatria::StronaPodsumowania& p)
{
    // These three answers are enough only while the suicidal thoughts box is clear. A case that
    // ticks it must also fill MemoSkierowanieSzpital, or the summary step stops with the hospital
    // message.
    p.MemoDiagonaza->setPlainText(QStringLiteral("F32.1 Epizod depresyjny umiarkowany"));
    p.MemoLeczenie->setPlainText(QStringLiteral("Sertralina 50 mg"));
    p.AdvEditTerminNastepnejWizyty->setText(QStringLiteral("za 4 tygodnie"));
}

// ---- first visit: the step checks ------------------------------------------------------------------------

TEST_F(Kreatory, PierwszaWizytaKrokiSprawdzaneWKolejnosci)
{
    using F = TFormPsychiatra;
    // One row is one click on "Dalej". krok counts from 1 while the pages count from 0, so krok 4
    // is shown as page 3, and passing it leads to page 4. ustaw runs on a freshly prepared form
    // and has to give every answer the row depends on.
    struct Przypadek {
        const char* opis;
        int krok;  // 1..11
        std::function<void(F&)> ustaw;
        QString komunikat;  // empty: the step passes
    };
    const QString ambTxt = QStringLiteral("Wybierz czas leczenia ambulatoryjnego!");
    const QString szpTxt = QStringLiteral("Wybierz czas leczenia szpitalnego!");
    const QString pobytyTxt = QStringLiteral("Podaj liczbę pobytów w szpitalu!");
    const QString rodzajTxt = QStringLiteral("Wybierz ambulatoryjne i/lub szpitalne!");
    const QString nalogTxt = QStringLiteral("Wybierz czas trwania nałogu!");
    // Answers the first two questions of the drugs step, duration and frequency, so that a case
    // built on it reaches the third one, which drugs. setEditText has an effect only on an
    // editable combo box, so these boxes must stay editable.
    auto lekiTak = [](F& f) {
        f.RadioButtonNarkotykiTak->setChecked(true);
        f.AdvComboBoxNarkotykiCzasTrwania->setEditText(QStringLiteral(">1 rok"));
        f.AdvComboBoxNarkotykiJakCzesto->setEditText(QStringLiteral("raz na dzień"));
    };
    // Answers only the duration, which leaves "which legal highs" as the next question asked.
    auto dopalaczeTak = [](F& f) {
        f.RadioButtonDopalaczeTak->setChecked(true);
        f.AdvComboBoxDopalaczeCzasTrwania->setEditText(QStringLiteral("< niż 1 rok"));
    };
    // The rows of a step follow the order of its checks: each one answers what is asked earlier
    // and leaves a later answer out. Since exactly one message is expected, a row also proves that
    // the step stops at its first failure instead of listing all of them.
    const Przypadek przypadki[] = {
        {"reason empty", 1, [](F&) {}, QStringLiteral("Wypełnij pole [Przyczyna wizyty]!")},
        {"reason of blanks", 1, [](F& f) { f.MemoPrzyczyna->setPlainText(QStringLiteral("  \n\t ")); },
         QStringLiteral("Wypełnij pole [Przyczyna wizyty]!")},
        {"reason given", 1, [](F& f) { f.MemoPrzyczyna->setPlainText(QStringLiteral(" bezsenność")); }, {}},
        {"not treated", 2, [](F&) {}, {}},
        {"not treated, hidden answers ignored", 2, [](F& f) { f.CheckBoxLeczenieAmb->setChecked(true); }, {}},
        {"treated, neither kind", 2, [](F& f) { f.CheckBoxLeczonyPsychiat->setChecked(true); }, rodzajTxt},
        {"ambulatory without duration", 2,
         [](F& f) {
             f.CheckBoxLeczonyPsychiat->setChecked(true);
             f.CheckBoxLeczenieAmb->setChecked(true);
         },
         ambTxt},
        {"ambulatory, a blank counts as chosen", 2,
         [](F& f) {
             f.CheckBoxLeczonyPsychiat->setChecked(true);
             f.CheckBoxLeczenieAmb->setChecked(true);
             // A single blank passes here, although blanks in a memo or in the number of stays
             // count as empty. The duration text is thus not trimmed before the check, and
             // trimming it would break this row.
             f.AdvComboBoxCzasLeczeniaAmb->setEditText(QStringLiteral(" "));
         },
         {}},
        {"hospital only without duration", 2,
         [](F& f) {
             f.CheckBoxLeczonyPsychiat->setChecked(true);
             f.CheckBoxSzpitalne->setChecked(true);
             // The number of stays is given so that the duration is the only gap and the message
             // cannot come from the other check.
             f.AdvEditSzpitalLiczbaPobytow->setText(QStringLiteral("2"));
         },
         szpTxt},
        {"hospital only, stays of blanks", 2,
         [](F& f) {
             f.CheckBoxLeczonyPsychiat->setChecked(true);
             f.CheckBoxSzpitalne->setChecked(true);
             f.AdvComboBoxCzasLeczeniaSzpitalnego->setCurrentIndex(1);
             f.AdvEditSzpitalLiczbaPobytow->setText(QStringLiteral("   "));
         },
         pobytyTxt},
        {"hospital only, empty grid of stays is fine", 2,
         [](F& f) {
             f.CheckBoxLeczonyPsychiat->setChecked(true);
             f.CheckBoxSzpitalne->setChecked(true);
             // Entry 0 is a real answer, not an empty first line: a prepared form leaves the box
             // without text, and choosing entry 0 is enough to pass. The grid of stays is left
             // untouched to show that it is not required.
             f.AdvComboBoxCzasLeczeniaSzpitalnego->setCurrentIndex(0);
             f.AdvEditSzpitalLiczbaPobytow->setText(QStringLiteral("1"));
         },
         {}},
        {"both kinds: ambulatory first", 2,
         [](F& f) {
             f.CheckBoxLeczonyPsychiat->setChecked(true);
             f.CheckBoxLeczenieAmb->setChecked(true);
             // Both durations and the number of stays are missing, yet only the ambulatory message
             // may appear, which fixes the order of the two branches.
             f.CheckBoxSzpitalne->setChecked(true);
         },
         ambTxt},
        {"somatic diseases have no check", 3, [](F& f) { f.CheckBoxChorobySomatyczne->setChecked(true); }, {}},
        {"epilepsy without duration", 4, [](F& f) { f.CheckBoxEPI->setChecked(true); },
         QStringLiteral("Wybierz czas leczenia!")},
        {"epilepsy with duration", 4,
         [](F& f) {
             f.CheckBoxEPI->setChecked(true);
             f.AdvComboBoxEPICzasTrwania->setCurrentIndex(2);
         },
         {}},
        {"head injuries have no check", 5, [](F& f) { f.CheckBoxUrazyGlowy->setChecked(true); }, {}},
        {"nothing smoked or drunk", 6, [](F&) {}, {}},
        {"smoking with duration only", 6,
         [](F& f) {
             f.CheckBoxPaliPapierosy->setChecked(true);
             // Either half of the smoking answer alone is refused with the same combined message;
             // the next row gives the other half.
             f.AdvComboBoxPapierosyCzasTrwaniaNalogu->setCurrentIndex(0);
         },
         QStringLiteral("Wybierz czas trwania nałogu i liczbę paczek spalanych dziennie!")},
        {"smoking with packs only", 6,
         [](F& f) {
             f.CheckBoxPaliPapierosy->setChecked(true);
             f.AdvComboBoxPapierosyIleDzienie->setCurrentIndex(1);
         },
         QStringLiteral("Wybierz czas trwania nałogu i liczbę paczek spalanych dziennie!")},
        {"drinking without amount", 6,
         [](F& f) {
             f.RadioButtonPijeAlkohol->setChecked(true);
             f.AdvComboBoxAlkoholCzasTrwania->setCurrentIndex(0);
         },
         QStringLiteral("Wybierz czas trwania nałogu i ilość spożywanego alkoholu!")},
        {"smoking and drinking, smoking first", 6,
         [](F& f) {
             f.CheckBoxPaliPapierosy->setChecked(true);
             // Both habits are ticked and neither is described. Only the smoking message is
             // expected, so the drinking check must not run once smoking has failed.
             f.RadioButtonPijeAlkohol->setChecked(true);
         },
         QStringLiteral("Wybierz czas trwania nałogu i liczbę paczek spalanych dziennie!")},
        {"drinking occasionally, description free", 6, [](F& f) { f.RadioButtonPijeSporadycznie->setChecked(true); },
         {}},
        {"smoking and drinking answered", 6,
         [](F& f) {
             f.CheckBoxPaliPapierosy->setChecked(true);
             f.AdvComboBoxPapierosyCzasTrwaniaNalogu->setEditText(QStringLiteral("10 lat"));
             f.AdvComboBoxPapierosyIleDzienie->setCurrentIndex(2);
             f.RadioButtonPijeAlkohol->setChecked(true);
             f.AdvComboBoxAlkoholCzasTrwania->setCurrentIndex(0);
             f.AdvComboBoxAlkoholIlosc->setCurrentIndex(0);
         },
         {}},
        {"drugs: duration first", 7, [](F& f) { f.RadioButtonNarkotykiTak->setChecked(true); }, nalogTxt},
        {"drugs: how often", 7,
         [](F& f) {
             f.RadioButtonNarkotykiTak->setChecked(true);
             f.AdvComboBoxNarkotykiCzasTrwania->setCurrentIndex(0);
         },
         QStringLiteral("Wybierz jak często przyjmuje narkotyki!")},
        {"drugs: which", 7, lekiTak, QStringLiteral("Wybierz jakie narkotyki przyjmuje pacjent!")},
        {"drugs: only other, no text", 7,
         [&](F& f) {
             lekiTak(f);
             f.CheckBoxNarkotykiJakieInne->setChecked(true);
             // The amount is filled in ahead of its turn, so the missing text for "Inne" is the
             // only gap. The next row swaps the two, which shows that the text is asked for before
             // the amount.
             f.MemoNarkotykiIle->setPlainText(QStringLiteral("1 g"));
         },
         QStringLiteral("Wybierz jakie inne narkotyki przyjmuje pacjent!")},
        {"drugs: only other, then how much", 7,
         [&](F& f) {
             lekiTak(f);
             f.CheckBoxNarkotykiJakieInne->setChecked(true);
             f.MemoNarkotykiInne->setPlainText(QStringLiteral("mefedron"));
         },
         QStringLiteral("Wpisz ile narkotyków przyjmuje pacjent!")},
        {"drugs: only other, answered", 7,
         [&](F& f) {
             lekiTak(f);
             f.CheckBoxNarkotykiJakieInne->setChecked(true);
             f.MemoNarkotykiInne->setPlainText(QStringLiteral("mefedron"));
             f.MemoNarkotykiIle->setPlainText(QStringLiteral("1 g"));
         },
         {}},
        {"drugs: other text not needed without 'Inne'", 7,
         [&](F& f) {
             lekiTak(f);
             // A named drug is ticked instead of "Inne", so the empty MemoNarkotykiInne must not
             // hold the step back. "mało" shows that the amount is free text, not a number.
             f.CheckBoxNarkotykiJakieKok->setChecked(true);
             f.MemoNarkotykiIle->setPlainText(QStringLiteral("mało"));
         },
         {}},
        {"drugs occasionally, description free", 7, [](F& f) { f.RadioButtonNarkotykiSporadycznie->setChecked(true); },
         {}},
        {"legal highs: duration first", 8, [](F& f) { f.RadioButtonDopalaczeTak->setChecked(true); }, nalogTxt},
        {"legal highs: which", 8, dopalaczeTak, QStringLiteral("Wpisz jakie przyjmuje dopalacze!")},
        {"legal highs: how often", 8,
         [&](F& f) {
             dopalaczeTak(f);
             f.MemoDopalaczeJakie->setPlainText(QStringLiteral("mocarz"));
         },
         QStringLiteral("Wybierz jak często przyjmuje dopalacze!")},
        {"legal highs: how much of blanks", 8,
         [&](F& f) {
             dopalaczeTak(f);
             f.MemoDopalaczeJakie->setPlainText(QStringLiteral("mocarz"));
             f.AdvComboBoxDopalaczeJakCzesto->setCurrentIndex(0);
             // Everything before the amount is answered, so this single blank is what fails: the
             // memo is judged by its text without blanks.
             f.MemoDopalaczeIle->setPlainText(QStringLiteral(" "));
         },
         QStringLiteral("Wpisz ile dopalaczy przyjmuje pacjent!")},
        {"legal highs occasionally", 8, [](F& f) { f.RadioButtonDopalaczeSporadycznie->setChecked(true); }, {}},
        {"family and allergies have no check", 9, [](F& f) { f.CheckBoxChorobyRodzina->setChecked(true); }, {}},
        {"allergies", 10, [](F&) {}, {}},
        {"summary: diagnosis", 11, [](F& f) { f.Podsumowanie.MemoDiagonaza->setPlainText(QStringLiteral(" ")); },
         QStringLiteral("Wpisz diagnozę!")},
        {"summary: treatment", 11, [](F& f) { f.Podsumowanie.MemoDiagonaza->setPlainText(QStringLiteral("F32")); },
         QStringLiteral("Wpisz Zaordynowane leczenie!")},
        {"summary: next visit", 11,
         [](F& f) {
             // F32 is not among the two codes in the dictionary, yet the diagnosis check lets it
             // through. The step asks for text, not for a known code.
             f.Podsumowanie.MemoDiagonaza->setPlainText(QStringLiteral("F32"));
             f.Podsumowanie.MemoLeczenie->setPlainText(QStringLiteral("terapia"));
         },
         QStringLiteral("Wpisz termin następnej wizyty!")},
        {"summary: suicidal thoughts need the hospital", 11,
         [](F& f) {
             WypelnijPodsumowanie(f.Podsumowanie);
             // The three usual answers are already in place, so ticking this box alone turns a
             // passing summary into a failing one.
             f.Podsumowanie.CheckBoxMysliSamobojcze->setChecked(true);
         },
         QStringLiteral("Wpisz do jakiego szpitala skierowano pacjenta!")},
        {"summary: hospital given", 11,
         [](F& f) {
             WypelnijPodsumowanie(f.Podsumowanie);
             f.Podsumowanie.CheckBoxMysliSamobojcze->setChecked(true);
             f.Podsumowanie.MemoSkierowanieSzpital->setPlainText(QStringLiteral("Szpital Wojewódzki"));
         },
         {}},
        {"summary: hospital not needed without thoughts", 11,
         [](F& f) { WypelnijPodsumowanie(f.Podsumowanie); }, {}},
    };
    // Every case follows the same order: prepare, jump to the page, fill in, clear the records,
    // click. PokazKrok goes straight to a page without checking the earlier ones, which is why
    // step 11 can be tested while steps 1 to 10 are still unanswered.
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        pierwsza.PrzygotujFormularz();
        pierwsza.PokazKrok(p.krok - 1);
        p.ustaw(pierwsza);
        // Cleared after the form has been filled in, so that whatever is recorded from here on
        // comes from the click alone.
        komunikaty.pokazane.clear();
        uslugi.wywolania.clear();
        pierwsza.ButtonDalej->click();
        // There are three outcomes. A failing step keeps its page and builds nothing; a passing
        // step moves on, for example krok 2 from page 1 to page 2; passing krok 11 prints and
        // stays on page 10, because no page follows it.
        if (!p.komunikat.isEmpty()) {
            EXPECT_EQ(komunikaty.pokazane, QStringList{p.komunikat});
            EXPECT_EQ(pierwsza.PageControl1->currentIndex(), p.krok - 1) << "stays on the step";
            EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::")).isEmpty());
        } else if (p.krok < TFormPsychiatra::kLiczbaKrokow) {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty());
            EXPECT_EQ(pierwsza.PageControl1->currentIndex(), p.krok);
        } else {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty());
            EXPECT_EQ(pierwsza.PageControl1->currentIndex(), p.krok - 1) << "stays on the last step after printing";
            // The report must be built before it is previewed, so the order of the two calls
            // counts. The empty places in "(,,)" are the patient's name, the birth date and the
            // examination date, which this test never sets.
            EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::")),
                      (QStringList{QStringLiteral("TFormCreateWydruk::PrzygotujBadaniePsychiatryczne(,,)"),
                                   QStringLiteral("TFormCreateWydruk::PodgladWydruku(false,,-1,true,false)")}));
        }
    }
}

// ---- the follow-up and psychological page checks -----------------------------------------------------------

TEST_F(Kreatory, KolejnaWizytaIPsychologiaStronySprawdzane)
{
    using F = TFormPsychiatraNext;
    // strona is a page index counted from 0 across the whole window, unlike krok in the
    // first-visit table. The follow-up, tryb 1, uses pages 0 and 1, and the psychological visit,
    // tryb 2, uses pages 2 to 5.
    struct Przypadek {
        const char* opis;
        int tryb;
        int strona;
        std::function<void(F&)> ustaw;
        QString komunikat;  // empty: the page passes
    };
    const QString znane =
        QStringLiteral("Opisz działania niepożądane, o których Pacjent był uprzedzony podczas poprzedniej wizyty!");
    const QString nieznane =
        QStringLiteral("Opisz działania niepożądane, o których Pacjent nie był uprzedzony podczas poprzedniej wizyty!");
    // The state of the patient is asked for first on this page, so the side-effect rows need it
    // filled in to reach their own checks.
    auto samopoczucie = [](F& f) { f.MemoSamopoczucie->setPlainText(QStringLiteral("lepiej")); };
    const Przypadek przypadki[] = {
        {"state of blanks", 1, F::kPrzyczyna, [](F& f) { f.MemoSamopoczucie->setPlainText(QStringLiteral("  ")); },
         QStringLiteral("Wypełnij pole [Ogólne samopoczucie pacjenta]!")},
        {"state given", 1, F::kPrzyczyna, samopoczucie, {}},
        {"expected side effects undescribed", 1, F::kPrzyczyna,
         [&](F& f) {
             samopoczucie(f);
             f.CheckBoxDzoalaniaNiepozadaneZane->setChecked(true);
             // Both kinds of side effects are ticked and neither is described, so the single
             // message shows that the expected ones are checked first. The next row describes
             // those and gets the message for the unexpected ones.
             f.CheckBoxDzoalaniaNiepozadaneNieZane->setChecked(true);
         },
         znane},
        {"unexpected side effects undescribed", 1, F::kPrzyczyna,
         [&](F& f) {
             samopoczucie(f);
             f.CheckBoxDzoalaniaNiepozadaneZane->setChecked(true);
             f.MemoDzialaniaZnane->setPlainText(QStringLiteral("senność"));
             f.CheckBoxDzoalaniaNiepozadaneNieZane->setChecked(true);
         },
         nieznane},
        {"unchecked side effects need nothing", 1, F::kPrzyczyna, samopoczucie, {}},
        {"summary of the follow-up", 1, F::kPod, [](F&) {}, QStringLiteral("Wpisz diagnozę!")},
        {"summary: suicidal thoughts", 1, F::kPod,
         [](F& f) {
             WypelnijPodsumowanie(f.Podsumowanie);
             f.Podsumowanie.CheckBoxMysliSamobojcze->setChecked(true);
         },
         QStringLiteral("Wpisz do jakiego szpitala skierowano pacjenta!")},
        {"summary filled", 1, F::kPod, [](F& f) { WypelnijPodsumowanie(f.Podsumowanie); }, {}},
        {"psychological reason", 2, F::kPsychologiaPowod, [](F&) {}, QStringLiteral("Wpisz powód wizyty!")},
        {"earlier therapy without duration", 2, F::kPsychologiaWczesniejsze,
         [](F& f) {
             f.CheckBoxPsychPomocTerapetyczna->setChecked(true);
             // The topics are given and the duration is not; the next row does the reverse and
             // passes. Only the duration is compulsory.
             f.MemoPsychoTematy->setPlainText(QStringLiteral("relacje"));
         },
         QStringLiteral("Wybierz czas trwania!")},
        {"earlier therapy with duration, topics free", 2, F::kPsychologiaWczesniejsze,
         [](F& f) {
             f.CheckBoxPsychPomocTerapetyczna->setChecked(true);
             f.AdvComboBoxPsychCzasTrwania->setCurrentIndex(0);
         },
         {}},
        {"suicidal thoughts need the hospital", 2, F::kPsychologiaMysliSamo,
         [](F& f) {
             f.CheckBoxPsychoSamobojstwo->setChecked(true);
             // A referral to a psychiatrist does not replace the hospital. This row still fails,
             // while the next one, with the hospital alone, passes.
             f.MemoPsychoSamoPsychiatraTarnela->setPlainText(QStringLiteral("dr Nowak"));
         },
         QStringLiteral("Wpisz do jakiego szpitala skierowano pacjenta!")},
        {"suicidal thoughts need only the hospital", 2, F::kPsychologiaMysliSamo,
         [](F& f) {
             f.CheckBoxPsychoSamobojstwo->setChecked(true);
             f.MemoPsychoSamobSzpital->setPlainText(QStringLiteral("Szpital"));
         },
         {}},
        {"next visit", 2, F::kPsychologiaDzialania, [](F&) {}, QStringLiteral("Wpisz termin następnej wizyty!")},
        {"contract starts on yes: meetings", 2, F::kPsychologiaDzialania,
         [](F& f) {
             f.AdvEditPsychoTermin->setText(QStringLiteral("15-01-2027"));
             // This date belongs to the "no" answer, while a prepared form has the contract on
             // "yes". Filling it in must not satisfy the page, which goes on to ask for the number
             // of meetings.
             f.AdvEditPsychoKiedyZostanieZawartyKontrakt->setText(QStringLiteral("za tydzień"));
         },
         QStringLiteral("Wpisz liczbę spotkań!")},
        {"contract yes: subject", 2, F::kPsychologiaDzialania,
         [](F& f) {
             f.AdvEditPsychoTermin->setText(QStringLiteral("15-01-2027"));
             f.AdvEditPsychoKontrakIleSPotkan->setText(QStringLiteral("10"));
         },
         QStringLiteral("Wpisz temat kontraktu!")},
        {"contract yes answered", 2, F::kPsychologiaDzialania,
         [](F& f) {
             f.AdvEditPsychoTermin->setText(QStringLiteral("15-01-2027"));
             f.AdvEditPsychoKontrakIleSPotkan->setText(QStringLiteral("10"));
             f.MemoPsychoKontrakTemat->setPlainText(QStringLiteral("lęk"));
         },
         {}},
        {"contract no: only its date", 2, F::kPsychologiaDzialania,
         [](F& f) {
             f.AdvEditPsychoTermin->setText(QStringLiteral("15-01-2027"));
             // Switching to "no" drops the questions about meetings and subject. Both are empty
             // here, and the only thing asked for is when the contract will be made.
             f.RadioButtonPsychoKontraktNie->setChecked(true);
         },
         QStringLiteral("Wpisz kiedy zostanie zawarty kontrakt!")},
        {"contract no answered", 2, F::kPsychologiaDzialania,
         [](F& f) {
             f.AdvEditPsychoTermin->setText(QStringLiteral("15-01-2027"));
             f.RadioButtonPsychoKontraktNie->setChecked(true);
             f.AdvEditPsychoKiedyZostanieZawartyKontrakt->setText(QStringLiteral("po 3 spotkaniach"));
         },
         {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        kolejna.PrzygotujFormularz(p.tryb);
        kolejna.PokazKrok(p.strona);
        p.ustaw(kolejna);
        komunikaty.pokazane.clear();
        uslugi.wywolania.clear();
        kolejna.ButtonDalej->click();
        // Each mode ends on its own last page, where "Dalej" prints instead of moving on. That is
        // why the expected page below is the same one for these two and strona + 1 for the others.
        const bool ostatnia = p.strona == F::kPod || p.strona == F::kPsychologiaDzialania;
        if (!p.komunikat.isEmpty()) {
            EXPECT_EQ(komunikaty.pokazane, QStringList{p.komunikat});
            EXPECT_EQ(kolejna.PageControl1->currentIndex(), p.strona);
        } else {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty());
            EXPECT_EQ(kolejna.PageControl1->currentIndex(), ostatnia ? p.strona : p.strona + 1);
        }
        // Each mode has its own report builder, and the empty arguments are again the patient data
        // that was never set.
        const QString budowniczy = p.tryb == 1 ? QStringLiteral("TFormCreateWydruk::PrzygotujBadaniePsychiatryczneKolejne(,,)")
                                               : QStringLiteral("TFormCreateWydruk::PrzygotujBadaniePsychologiczne(,,)");
        // The search text is the common beginning of both builder names, so a call to the wrong
        // mode's builder would show up here as well. The list has to be empty unless the page both
        // passes and is the last one, which means a failed check never starts a report.
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::PrzygotujBadanie")),
                  p.komunikat.isEmpty() && ostatnia ? QStringList{budowniczy} : QStringList{});
    }
}

// ---- step display ------------------------------------------------------------------------------------------

TEST_F(Kreatory, PierwszaWizytaWyswietlanieKrokow)
{
    pierwsza.PrzygotujFormularz();
    EXPECT_EQ(Krok(pierwsza), QStringLiteral("Nowa wizyta: krok 1 z 11"));
    EXPECT_EQ(WidoczneZakladki(pierwsza), QStringList{QStringLiteral("TabSheetPrzyczyna")});
    // There is nothing to go back to on the first step, and "Zakończ" stays disabled until the
    // last one.
    EXPECT_FALSE(pierwsza.ButtonWstecz->isEnabled());
    EXPECT_FALSE(pierwsza.ButtonKoniec->isEnabled());
    EXPECT_EQ(pierwsza.ButtonDalej->text(), QStringLiteral("Dalej >"));

    // PokazKrok takes an index from 0, so the last step is kLiczbaKrokow - 1, that is page 10 for
    // the caption "krok 11 z 11".
    pierwsza.PokazKrok(TFormPsychiatra::kLiczbaKrokow - 1);
    EXPECT_EQ(Krok(pierwsza), QStringLiteral("Nowa wizyta: krok 11 z 11"));
    EXPECT_EQ(pierwsza.ButtonDalej->text(), QStringLiteral("Drukuj"));
    EXPECT_TRUE(pierwsza.ButtonDalej->isEnabled());
    EXPECT_TRUE(pierwsza.ButtonKoniec->isEnabled());

    // Back never checks: step 10 shows although step 11 is empty.
    komunikaty.pokazane.clear();
    pierwsza.ButtonWstecz->click();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    EXPECT_EQ(Krok(pierwsza), QStringLiteral("Nowa wizyta: krok 10 z 11"));
    // Exactly one tab may be visible after going back as well, so the page that was left must be
    // hidden again and not merely deselected.
    EXPECT_EQ(WidoczneZakladki(pierwsza), QStringList{QStringLiteral("TabSheet9")});
    EXPECT_EQ(pierwsza.ButtonDalej->text(), QStringLiteral("Dalej >"));
    EXPECT_FALSE(pierwsza.ButtonKoniec->isEnabled());
    EXPECT_TRUE(pierwsza.ButtonWstecz->isEnabled());
}

TEST_F(Kreatory, KolejnaWizytaWyswietlanieKrokowWObuTrybach)
{
    // strona runs through the whole window, while the caption counts within the mode. The
    // psychological visit starts at page 2, so its page 4 reads "krok 3 z 4", because 4 - 2 + 1 =
    // 3.
    struct Przypadek {
        int tryb, strona;
        const char* krok;
        const char* zakladka;
        bool wstecz, koniec;
        const char* dalej;
    };
    const Przypadek przypadki[] = {
        {1, 0, "Nowa wizyta: krok 1 z 2", "TabSheetPrzyczyna", false, false, "Dalej >"},
        {1, 1, "Nowa wizyta: krok 2 z 2", "TabSheetPod", true, true, "Drukuj"},
        {2, 2, "Nowa wizyta: krok 1 z 4", "TabSheetPsychologiaPowod", false, false, "Dalej >"},
        {2, 3, "Nowa wizyta: krok 2 z 4", "TabSheetPsychologiaWczesniejsze", true, false, "Dalej >"},
        {2, 4, "Nowa wizyta: krok 3 z 4", "TabSheetPsychologiaMysliSamo", true, false, "Dalej >"},
        {2, 5, "Nowa wizyta: krok 4 z 4", "TabSheetPsychologiaDzialania", true, true, "Drukuj"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.krok);
        // The form is prepared again for every row because the total in the caption and the first
        // page depend on the mode: 2 steps for tryb 1 and 4 for tryb 2.
        kolejna.PrzygotujFormularz(p.tryb);
        kolejna.PokazKrok(p.strona);
        EXPECT_EQ(Krok(kolejna), QString::fromUtf8(p.krok));
        EXPECT_EQ(WidoczneZakladki(kolejna), QStringList{QString::fromLatin1(p.zakladka)});
        EXPECT_EQ(kolejna.ButtonWstecz->isEnabled(), p.wstecz);
        EXPECT_EQ(kolejna.ButtonKoniec->isEnabled(), p.koniec);
        EXPECT_TRUE(kolejna.ButtonDalej->isEnabled());
        EXPECT_EQ(kolejna.ButtonDalej->text(), QString::fromUtf8(p.dalej));
    }
    // Each mode starts on its first page with its caption.
    kolejna.PrzygotujFormularz(1);
    EXPECT_EQ(kolejna.PageControl1->currentIndex(), 0);
    EXPECT_EQ(kolejna.windowTitle(), QStringLiteral("Formularz badania psychiatrycznego [kolejna wizyta]"));
    kolejna.PrzygotujFormularz(2);
    EXPECT_EQ(kolejna.PageControl1->currentIndex(), 2);
    EXPECT_EQ(kolejna.windowTitle(), QStringLiteral("Formularz badania psychologicznego [pierwsza wizyta]"));
    // "Wstecz" is disabled on the reason page, so the follow-up pages are never reached.
    kolejna.ButtonWstecz->click();
    // QAbstractButton::click does nothing on a disabled button, so page 2 staying current confirms
    // the block. Going one page back from there would land on page 1, the summary of the other
    // mode.
    EXPECT_EQ(kolejna.PageControl1->currentIndex(), 2);
}

// ---- visibility ------------------------------------------------------------------------------------------

TEST_F(Kreatory, WidocznoscPierwszejWizytyIZachowaneOdpowiedzi)
{
    using F = TFormPsychiatra;
    // czesc is the object name of the part that appears or disappears, and przelacz gives the
    // answer that controls it. przelacz must work in both directions, since it is called several
    // times in a row on the same form.
    struct Regula {
        const char* czesc;
        std::function<void(F&, bool)> przelacz;
    };
    // The checked button of an exclusive group cannot be unchecked with setChecked(false).
    // Switching a part off therefore means checking another button of the same group.
    auto radio = [](QRadioButton* tak, QRadioButton* nie, bool wl) { (wl ? tak : nie)->setChecked(true); };
    // Some rules switch off by choosing another positive answer instead of "Nie". The box for
    // occasional drinking, for instance, must also go away when regular drinking is chosen.
    const Regula reguly[] = {
        {"GroupBoxLeczeniePsych", [](F& f, bool w) { f.CheckBoxLeczonyPsychiat->setChecked(w); }},
        {"GroupBoxAmublatoryjne", [](F& f, bool w) { f.CheckBoxLeczenieAmb->setChecked(w); }},
        {"GroupBoxSzpitalne", [](F& f, bool w) { f.CheckBoxSzpitalne->setChecked(w); }},
        {"GroupBoxChorobySomatyczne", [](F& f, bool w) { f.CheckBoxChorobySomatyczne->setChecked(w); }},
        {"GroupBoxEPI", [](F& f, bool w) { f.CheckBoxEPI->setChecked(w); }},
        {"AdvStringGridUrazyGlowy", [](F& f, bool w) { f.CheckBoxUrazyGlowy->setChecked(w); }},
        {"GroupBoxPali", [](F& f, bool w) { f.CheckBoxPaliPapierosy->setChecked(w); }},
        {"GroupBoxPijeAlkohol", [&](F& f, bool w) { radio(f.RadioButtonPijeAlkohol, f.RadioButtonAlkoholNie, w); }},
        {"GroupBoxPijeSporadycznie",
         [&](F& f, bool w) { radio(f.RadioButtonPijeSporadycznie, f.RadioButtonPijeAlkohol, w); }},
        {"GroupBoxNarkotyki", [&](F& f, bool w) { radio(f.RadioButtonNarkotykiTak, f.RadioButtonNarkotykiNie, w); }},
        {"MemoNarkotykiInne",
         [](F& f, bool w) {
             // This memo depends on two answers. Here "Tak" is held and the "Inne" box varies; the
             // next rule holds the box and varies the radio buttons, so neither condition can be
             // dropped unnoticed.
             f.RadioButtonNarkotykiTak->setChecked(true);
             f.CheckBoxNarkotykiJakieInne->setChecked(w);
         }},
        {"MemoNarkotykiInne",
         [](F& f, bool w) {
             f.CheckBoxNarkotykiJakieInne->setChecked(true);
             (w ? f.RadioButtonNarkotykiTak : f.RadioButtonNarkotykiSporadycznie)->setChecked(true);
         }},
        {"GroupBoxNarkotykiSporadycznie",
         [&](F& f, bool w) { radio(f.RadioButtonNarkotykiSporadycznie, f.RadioButtonNarkotykiNie, w); }},
        {"GroupBoxDopalacze", [&](F& f, bool w) { radio(f.RadioButtonDopalaczeTak, f.RadioButtonDopalaczeNie, w); }},
        {"GroupBoxDopalaczeSporadycznie",
         [&](F& f, bool w) { radio(f.RadioButtonDopalaczeSporadycznie, f.RadioButtonDopalaczeTak, w); }},
        {"GroupBoxChorobyRodzina", [](F& f, bool w) { f.CheckBoxChorobyRodzina->setChecked(w); }},
        {"GroupBoxMysliSamobojcze", [](F& f, bool w) { f.Podsumowanie.CheckBoxMysliSamobojcze->setChecked(w); }},
    };
    // Prepared once, before the loop, so each rule runs on whatever the previous ones left behind.
    // Each part must follow its own answer whatever else is ticked.
    pierwsza.PrzygotujFormularz();
    for (const Regula& r : reguly) {
        SCOPED_TRACE(r.czesc);
        // Parts are looked up by object name, so renaming a widget stops the test here, before the
        // pointer is used.
        QWidget* czesc = pierwsza.findChild<QWidget*>(QString::fromLatin1(r.czesc));
        ASSERT_NE(czesc, nullptr);
        // Each part is shown and hidden twice, so a reaction that works only the first time would
        // be caught.
        for (bool w : {true, false, true, false}) {
            r.przelacz(pierwsza, w);
            // isHidden tells whether the part itself was hidden. isVisible would be of no use
            // here, because it is false for everything inside a window that has not been shown.
            EXPECT_EQ(czesc->isHidden(), !w) << w;
        }
    }
    // Only "Nie" after preparation: every dependent part hidden.
    pierwsza.PrzygotujFormularz();
    for (const Regula& r : reguly)
        EXPECT_TRUE(pierwsza.findChild<QWidget*>(QString::fromLatin1(r.czesc))->isHidden()) << r.czesc;

    // Hidden answers keep their text, and the snapshot the builder gets still has it.
    pierwsza.RadioButtonNarkotykiTak->setChecked(true);
    pierwsza.MemoNarkotykiIle->setPlainText(QStringLiteral("2 razy"));
    pierwsza.RadioButtonNarkotykiNie->setChecked(true);
    // "Nie" hides the group without clearing it, so a wrong click can be undone: going back to
    // "Tak" brings the typed amount back unchanged.
    EXPECT_TRUE(pierwsza.GroupBoxNarkotyki->isHidden());
    EXPECT_EQ(pierwsza.MemoNarkotykiIle->toPlainText(), QStringLiteral("2 razy"));
    pierwsza.RadioButtonNarkotykiTak->setChecked(true);
    EXPECT_FALSE(pierwsza.GroupBoxNarkotyki->isHidden());
    EXPECT_EQ(pierwsza.MemoNarkotykiIle->toPlainText(), QStringLiteral("2 razy"));
}

TEST_F(Kreatory, WidocznoscKolejnejWizytyIZachowaneOdpowiedzi)
{
    using F = TFormPsychiatraNext;
    const struct {
        const char* czesc;
        std::function<void(F&, bool)> przelacz;
    } reguly[] = {
        {"GroupBoxDzialaniaNieporzadaneZnane", [](F& f, bool w) { f.CheckBoxDzoalaniaNiepozadaneZane->setChecked(w); }},
        {"GroupBoxDzialaniaNieporzadaneNieznane",
         [](F& f, bool w) { f.CheckBoxDzoalaniaNiepozadaneNieZane->setChecked(w); }},
        {"GroupBoxMysliSamobojcze", [](F& f, bool w) { f.Podsumowanie.CheckBoxMysliSamobojcze->setChecked(w); }},
        {"GroupBoxPsychPomocTerapetyczna", [](F& f, bool w) { f.CheckBoxPsychPomocTerapetyczna->setChecked(w); }},
        {"GroupBoxPsychoSamob", [](F& f, bool w) { f.CheckBoxPsychoSamobojstwo->setChecked(w); }},
        {"GroupBoxPsychoKontraktTak",
         [](F& f, bool w) { (w ? f.RadioButtonPsychoKontraktTak : f.RadioButtonPsychoKontraktNie)->setChecked(true); }},
        {"GroupBoxPsychoKontraktNie",
         [](F& f, bool w) { (w ? f.RadioButtonPsychoKontraktNie : f.RadioButtonPsychoKontraktTak)->setChecked(true); }},
    };
    // The window holds the controls of both modes, so the rules for side effects and for the
    // summary are tried here too although mode 2 is prepared. Their visibility must not depend on
    // the mode.
    kolejna.PrzygotujFormularz(2);
    EXPECT_FALSE(kolejna.GroupBoxPsychoKontraktTak->isHidden()) << "the contract starts on yes";
    EXPECT_TRUE(kolejna.GroupBoxPsychoKontraktNie->isHidden());
    for (const auto& r : reguly) {
        SCOPED_TRACE(r.czesc);
        QWidget* czesc = kolejna.findChild<QWidget*>(QString::fromLatin1(r.czesc));
        ASSERT_NE(czesc, nullptr);
        // The run ends with the part shown, so the last rule leaves the contract on "no" with its
        // "yes" group hidden.
        for (bool w : {true, false, true}) {
            r.przelacz(kolejna, w);
            EXPECT_EQ(czesc->isHidden(), !w) << w;
        }
    }
    // The subject is typed while its group is hidden, and it has to survive until "yes" is chosen
    // again two lines below.
    kolejna.MemoPsychoKontrakTemat->setPlainText(QStringLiteral("lęk"));
    kolejna.RadioButtonPsychoKontraktNie->setChecked(true);
    kolejna.RadioButtonPsychoKontraktTak->setChecked(true);
    EXPECT_EQ(kolejna.MemoPsychoKontrakTemat->toPlainText(), QStringLiteral("lęk"));
    // The label the report names its field after.
    ASSERT_NE(kolejna.findChild<QPlainTextEdit*>(QStringLiteral("MemoPsychoSamoPsychiatraTarnela")), nullptr);
}

// ---- ICD-10 ------------------------------------------------------------------------------------------------

TEST_F(Kreatory, RozpoznaniaZeSlownika)
{
    // Two fields with similar names go opposite ways: wynik.Wybrane holds the codes the fake
    // dictionary hands back, and wybrane records the codes it was opened with. wynikShowModal is
    // the result its window closes with: 1 accepts and 2, used further down, cancels.
    auto& slownik = uslugi.wizyty.formSlownikWybor;
    slownik.wynikShowModal = 1;

    // The diagnosis memo: nothing preset, one line per code, the code again for one the cache lacks.
    pierwsza.PrzygotujFormularz();
    pierwsza.Podsumowanie.MemoDiagonaza->setPlainText(QStringLiteral("stara linia"));
    // F32.1 is in the dictionary and gets its name. Z99 is not, so the code takes the place of the
    // name and the line reads "Z99 Z99". The old line of the memo is replaced, not added to.
    slownik.wynik.Wybrane = {QStringLiteral("F32.1"), QStringLiteral("Z99")};
    // A leftover choice is planted so that the check below can tell an explicitly emptied preset
    // from one that was never touched.
    slownik.wybrane = {QStringLiteral("stare")};
    pierwsza.Podsumowanie.SpeedButton2->click();
    EXPECT_EQ(pierwsza.Podsumowanie.MemoDiagonaza->toPlainText(),
              QStringLiteral("F32.1 Epizod depresyjny umiarkowany\nZ99 Z99"));
    EXPECT_EQ(slownik.wybrane, QStringList{});
    // value(0) yields an empty string when the list is empty, so a missing call fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::UstawSlownik")).value(0),
              QStringLiteral("TFormSlownikWybor::UstawSlownik(Słownik rozpoznań,5,true,,0,false)"));
    // The same in the follow-up wizard.
    kolejna.PrzygotujFormularz(1);
    slownik.wynik.Wybrane = {QStringLiteral("F41.1")};
    kolejna.Podsumowanie.SpeedButton2->click();
    EXPECT_EQ(kolejna.Podsumowanie.MemoDiagonaza->toPlainText(), QStringLiteral("F41.1 Zaburzenie lękowe uogólnione"));

    // Cancel leaves the memo alone.
    slownik.wynikShowModal = 2;
    // The fake still offers F41.1 from the step before. If the form read the choice without
    // looking at the result of the window, that code would end up in this memo.
    pierwsza.Podsumowanie.SpeedButton2->click();
    EXPECT_EQ(pierwsza.Podsumowanie.MemoDiagonaza->toPlainText(),
              QStringLiteral("F32.1 Epizod depresyjny umiarkowany\nZ99 Z99"));
    slownik.wynikShowModal = 1;

    // Grid cells of the diagnosis columns and the ambulatory memo: codes joined by commas, preset from the text.
    struct Komorka {
        // przed is the text in place before the dictionary opens, kody is what the user picks,
        // preset is what the dictionary must be opened with, and po is the text afterwards.
        const char* opis;
        std::function<void()> otworz;
        std::function<QString()> tekst;
        QString przed;
        QStringList kody;
        QStringList preset;
        QString po;
    };
    // The grid pointers are taken once and used after every later PrzygotujFormularz, so preparing
    // the form has to clear these grids and not create new ones.
    QTableWidget* pobyty = pierwsza.AdvStringGridPobyty;
    QTableWidget* rodzina = pierwsza.AdvStringGridChorobyRodzina;
    QTableWidget* soma = pierwsza.AdvStringGridChorobySomatyczne;
    // Returns a function that looks the cell up only when it is called, which is after the
    // dictionary has closed, so it reads the new text. The inner lambda copies its values because
    // the parameters are gone by then.
    auto komorka = [](QTableWidget* s, int r, int k) { return [=] { return s->item(r, k)->text(); }; };
    // Picked codes replace the cell's text and are not appended: "F20, F31 F32" opens the
    // dictionary with three codes and becomes just "F20". A code that contains a comma is quoted,
    // so the joined text can still be split into the same codes.
    const Komorka przypadki[] = {
        {"stays, column 2", [&] { pierwsza.AdvStringGridPobytyDblClickCell(3, 2); }, komorka(pobyty, 3, 2), {},
         {QStringLiteral("F32.1"), QStringLiteral("F41.1")}, {}, QStringLiteral("F32.1,F41.1")},
        {"family, column 1, preset split at commas and blanks",
         [&] { pierwsza.AdvStringGridChorobyRodzinaDblClickCell(1, 1); }, komorka(rodzina, 1, 1),
         QStringLiteral("F20, F31 F32"), {QStringLiteral("F20")},
         {QStringLiteral("F20"), QStringLiteral("F31"), QStringLiteral("F32")}, QStringLiteral("F20")},
        {"somatic, column 0, a code holding a comma is quoted",
         [&] { pierwsza.AdvStringGridChorobySomatyczneDblClickCell(9, 0); }, komorka(soma, 9, 0), {},
         {QStringLiteral("I10"), QStringLiteral("E11,9")}, {}, QStringLiteral("I10,\"E11,9\"")},
        {"ambulatory memo by its button", [&] { pierwsza.SpeedButton1->click(); },
         [&] { return pierwsza.MemoLeczenieAmbRozpoznanie->toPlainText(); }, QStringLiteral("F32"),
         {QStringLiteral("F32"), QStringLiteral("F33")}, {QStringLiteral("F32")}, QStringLiteral("F32,F33")},
    };
    for (const Komorka& p : przypadki) {
        SCOPED_TRACE(p.opis);
        pierwsza.PrzygotujFormularz();
        // All four places get the starting text, whichever one the case opens, so the table needs
        // no separate setup for each case.
        pobyty->item(3, 2)->setText(p.przed);
        rodzina->item(1, 1)->setText(p.przed);
        soma->item(9, 0)->setText(p.przed);
        pierwsza.MemoLeczenieAmbRozpoznanie->setPlainText(p.przed);
        slownik.wynik.Wybrane = p.kody;
        p.otworz();
        EXPECT_EQ(slownik.wybrane, p.preset);
        EXPECT_EQ(p.tekst(), p.po);
    }
    // The header row and the other columns do not open the dictionary.
    uslugi.wywolania.clear();
    // Row 0 holds the headings, so it is refused even in the diagnosis column. The next two calls
    // use ordinary rows but columns that hold something other than a diagnosis.
    pierwsza.AdvStringGridPobytyDblClickCell(0, 2);
    pierwsza.AdvStringGridPobytyDblClickCell(2, 0);
    pierwsza.AdvStringGridChorobySomatyczneDblClickCell(2, 1);
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::")).isEmpty());
    EXPECT_EQ(pobyty->item(0, 2)->text(), QStringLiteral("Rozpoznanie"));
}

// ---- grids -------------------------------------------------------------------------------------------------

TEST_F(Kreatory, SiatkiNaglowkiISzerokosciKolumn)
{
    pierwsza.PrzygotujFormularz();
    struct Siatka {
        QTableWidget* s;
        QStringList kolumny;
        QList<int> szerokosci;  // from the grid's width
    };
    auto w = [](QTableWidget* s) { return s->width(); };
    // The remainders leave room at the edge: the stays columns add up to 150 + 100 + (w - 300) = w
    // - 50, and the two-column grids to 150 + (w - 225) = w - 75. The middle somatic column is
    // read back from the grid itself, so its width is limited only by the sum check below.
    const Siatka siatki[] = {
        {pierwsza.AdvStringGridPobyty,
         {QStringLiteral("Miasto"), QStringLiteral("Data"), QStringLiteral("Rozpoznanie")},
         {150, 100, w(pierwsza.AdvStringGridPobyty) - 300}},
        {pierwsza.AdvStringGridChorobySomatyczne,
         {QStringLiteral("Rozpoznanie"), QStringLiteral("Czas trwania leczenia"), QStringLiteral("Obecnie stosowane leczenie")},
         {150, pierwsza.AdvStringGridChorobySomatyczne->columnWidth(1), w(pierwsza.AdvStringGridChorobySomatyczne) - 375}},
        {pierwsza.AdvStringGridUrazyGlowy, {QStringLiteral("Data"), QStringLiteral("Uwagi")},
         {150, w(pierwsza.AdvStringGridUrazyGlowy) - 225}},
        {pierwsza.AdvStringGridChorobyRodzina, {QStringLiteral("Kto chorował"), QStringLiteral("Rozpoznanie")},
         {150, w(pierwsza.AdvStringGridChorobyRodzina) - 225}},
    };
    for (const Siatka& g : siatki) {
        SCOPED_TRACE(g.s->objectName().toStdString());
        // Ten rows mean one heading row and nine rows for entries.
        EXPECT_EQ(g.s->rowCount(), 10);
        QStringList naglowki;
        QList<int> szerokosci;
        for (int k = 0; k < g.s->columnCount(); ++k) {
            naglowki << g.s->item(0, k)->text();
            szerokosci << g.s->columnWidth(k);
            // The headings are ordinary cells in row 0, not a header view, so they need their own
            // read-only flag. Row 9 is checked to make sure that the flag has not spread to the
            // entries.
            EXPECT_FALSE(g.s->item(0, k)->flags() & Qt::ItemIsEditable);
            EXPECT_TRUE(g.s->item(9, k)->flags() & Qt::ItemIsEditable);
        }
        EXPECT_EQ(naglowki, g.kolumny);
        EXPECT_EQ(szerokosci, g.szerokosci);
        int suma = 0;
        for (int s : szerokosci)
            suma += s;
        // The frame takes its width on both sides, so the columns have width() - 2 * frameWidth()
        // at their disposal. For the somatic grid this keeps the middle column at 225 pixels or
        // less, because 150 + 375 - 300 = 225.
        EXPECT_LE(suma, g.s->width() - 2 * g.s->frameWidth()) << "the columns fit the grid";
    }
    // The somatic duration column is chosen from a list: an empty entry and the three durations.
    QTableWidget* soma = pierwsza.AdvStringGridChorobySomatyczne;
    soma->show();
    soma->setCurrentCell(2, 1);
    soma->editItem(soma->item(2, 1));
    // The list exists only while the cell is being edited. The editor is created inside the grid,
    // which is why it can be found as a descendant of it.
    auto* lista = soma->findChild<QComboBox*>();
    ASSERT_NE(lista, nullptr);
    QStringList pozycje;
    for (int i = 0; i < lista->count(); ++i)
        pozycje << lista->itemText(i);
    EXPECT_EQ(pozycje, (QStringList{QString(), QStringLiteral("< niż 1 rok"), QStringLiteral(">1 rok"),
                                    QStringLiteral("> niż 5 lat")}));
    soma->hide();
}

// ---- printing and the result lines ---------------------------------------------------------------------------

// The builder's lines in these tests: what it read of the reason / state and the diagnosis.
QStringList LinieZWywiadu(const uslugi::MigawkaFormularza& m)
{
    QStringList l;
    // The order of the lines comes from this list and not from the form, which keeps the expected
    // results stable. Empty fields give no line, and neither do fields the form lacks: a first
    // visit has no MemoSamopoczucie, so it yields at most the reason and the diagnosis.
    for (const char* k : {"MemoPrzyczyna", "MemoSamopoczucie", "MemoPsychPowod", "MemoDiagonaza", "AdvEditPsychoTermin"})
        if (!m.Tekst(QString::fromLatin1(k)).isEmpty())
            l << QString::fromLatin1(k) + QLatin1String(": ") + m.Tekst(QString::fromLatin1(k));
    return l;
}

TEST_F(Kreatory, DrukujPrzekazujeOdpowiedziIDaty)
{
    // From here on the fake builder derives its lines from the snapshot it receives, so the result
    // lines prove which answers actually reached it.
    Druk().wynikiZWywiadu = LinieZWywiadu;
    pierwsza.PrzygotujFormularz();
    pierwsza.PacjentNazwa = QStringLiteral("Kowalska Anna");
    pierwsza.PacjentDataUrodzenia = QStringLiteral("1980-02-01");
    pierwsza.DataBadania = QStringLiteral("14-12-2026");
    pierwsza.MemoPrzyczyna->setPlainText(QStringLiteral("bezsenność"));
    pierwsza.CheckBoxChorobySomatyczne->setChecked(true);
    // Row 0 is the heading, so row 1 is the first entry; the same coordinates are used below to
    // find the text in the snapshot.
    pierwsza.AdvStringGridChorobySomatyczne->item(1, 0)->setText(QStringLiteral("I10"));
    pierwsza.RadioButtonPijeSporadycznie->setChecked(true);
    WypelnijPodsumowanie(pierwsza.Podsumowanie);
    pierwsza.PokazKrok(TFormPsychiatra::kLiczbaKrokow - 1);
    uslugi.wywolania.clear();
    pierwsza.ButtonDalej->click();

    // The name, the birth date and the examination date arrive in this order and as the very text
    // that was set. The two dates are written in different formats, and the form must not convert
    // them.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::")),
              (QStringList{QStringLiteral("TFormCreateWydruk::PrzygotujBadaniePsychiatryczne(Kowalska Anna,1980-02-01,14-12-2026)"),
                           QStringLiteral("TFormCreateWydruk::PodgladWydruku(false,,-1,true,false)")}));
    const uslugi::MigawkaFormularza& m = Druk().migawkaBudowniczego;
    EXPECT_EQ(m.Tekst(QStringLiteral("MemoPrzyczyna")), QStringLiteral("bezsenność"));
    EXPECT_TRUE(m.Zaznaczona(QStringLiteral("CheckBoxChorobySomatyczne")));
    EXPECT_TRUE(m.Zaznaczona(QStringLiteral("RadioButtonPijeSporadycznie")));
    // Choosing occasional drinking has to release the "Nie" that preparation had set, or the
    // report would receive two answers to one question.
    EXPECT_FALSE(m.Zaznaczona(QStringLiteral("RadioButtonAlkoholNie")));
    // The test stops here if the grid is missing, because the value() calls below would otherwise
    // compare against an empty default and hide the real cause.
    ASSERT_TRUE(m.Siatki.contains(QStringLiteral("AdvStringGridChorobySomatyczne")));
    EXPECT_EQ(m.Siatki.value(QStringLiteral("AdvStringGridChorobySomatyczne")).value(1).value(0).Tekst, QStringLiteral("I10"));
    EXPECT_EQ(m.Tekst(QStringLiteral("AdvEditTerminNastepnejWizyty")), QStringLiteral("za 4 tygodnie"));
    // The lines are available right after printing, before the window is closed. The next visit
    // gives no line because LinieZWywiadu asks for AdvEditPsychoTermin, which is the field of the
    // other wizard.
    EXPECT_EQ(pierwsza.WynikOpisu,
              (QStringList{QStringLiteral("MemoPrzyczyna: bezsenność"),
                           QStringLiteral("MemoDiagonaza: F32.1 Epizod depresyjny umiarkowany")}));
    EXPECT_EQ(pierwsza.PageControl1->currentIndex(), TFormPsychiatra::kLiczbaKrokow - 1);
    EXPECT_TRUE(pierwsza.ButtonKoniec->isEnabled());
}

// "Zakończ" gives the lines of the answers as they are at that moment, printed or not; "Przerwij" cancels.
TEST_F(Kreatory, ZakonczDajeLinieBiezacychOdpowiedzi)
{
    Druk().wynikiZWywiadu = LinieZWywiadu;
    struct Przypadek {
        // linie is what WynikOpisu must hold once the window has closed, whichever way the case
        // reached "Zakończ".
        const char* opis;
        bool drukuj;
        QString zmianaPoDruku;  // the diagnosis typed after the print; empty: none
        QStringList linie;
    };
    const Przypadek przypadki[] = {
        {"without a print", false, {},
         {QStringLiteral("MemoPrzyczyna: lęki"), QStringLiteral("MemoDiagonaza: F32.1 Epizod depresyjny umiarkowany")}},
        {"after a print", true, {},
         {QStringLiteral("MemoPrzyczyna: lęki"), QStringLiteral("MemoDiagonaza: F32.1 Epizod depresyjny umiarkowany")}},
        {"edited after the print", true, QStringLiteral("F41.1"),
         {QStringLiteral("MemoPrzyczyna: lęki"), QStringLiteral("MemoDiagonaza: F41.1")}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        pierwsza.PrzygotujFormularz();
        pierwsza.MemoPrzyczyna->setPlainText(QStringLiteral("lęki"));
        WypelnijPodsumowanie(pierwsza.Podsumowanie);
        pierwsza.PokazKrok(TFormPsychiatra::kLiczbaKrokow - 1);
        uslugi.wywolania.clear();
        int wynik = 0;
        // ShowModal does not return until the window closes, so the clicks are queued beforehand
        // and run once its event loop starts. The references captured here stay valid because
        // ShowModal returns within the same pass of the loop.
        QTimer::singleShot(0, &pierwsza, [&] {
            if (p.drukuj)
                pierwsza.ButtonDalej->click();
            if (!p.zmianaPoDruku.isEmpty())
                pierwsza.Podsumowanie.MemoDiagonaza->setPlainText(p.zmianaPoDruku);
            pierwsza.ButtonKoniec->click();
        });
        wynik = pierwsza.ShowModal();
        EXPECT_EQ(wynik, TFormPsychiatra::mrOk);
        // In the third case the print saw F32.1, but the diagnosis was changed to F41.1 before
        // finishing. The lines therefore have to be built again on "Zakończ"; keeping those from
        // the print would return the old diagnosis.
        EXPECT_EQ(pierwsza.WynikOpisu, p.linie);
        // The calls were cleared at the start of the case, so the number is 1 for the print alone
        // or 0 without one; a preview opened by "Zakończ" would raise it.
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::PodgladWydruku")).size(), p.drukuj ? 1 : 0)
            << "finishing shows no preview";
    }
    // Cancel.
    pierwsza.PrzygotujFormularz();
    QTimer::singleShot(0, &pierwsza, [&] { pierwsza.Button4->click(); });
    EXPECT_EQ(pierwsza.ShowModal(), TFormPsychiatra::mrCancel);

    // The follow-up wizard's two modes go to their own builders on "Zakończ" too.
    for (int tryb : {1, 2}) {
        kolejna.PrzygotujFormularz(tryb);
        // Both fields are filled in for both modes, and both lines are expected each time. The
        // snapshot covers the whole window, including the pages the current mode does not show.
        kolejna.MemoSamopoczucie->setPlainText(QStringLiteral("lepiej"));
        kolejna.MemoPsychPowod->setPlainText(QStringLiteral("stres"));
        kolejna.PokazKrok(tryb == 1 ? TFormPsychiatraNext::kPod : TFormPsychiatraNext::kPsychologiaDzialania);
        uslugi.wywolania.clear();
        // The last page is left unanswered in both modes and the window still ends with OK, so
        // "Zakończ" does not depend on the checks that "Dalej" makes.
        QTimer::singleShot(0, &kolejna, [&] { kolejna.ButtonKoniec->click(); });
        EXPECT_EQ(kolejna.ShowModal(), TFormPsychiatraNext::mrOk);
        // The whole list is compared, so exactly one builder may run, the one for this mode, and
        // no preview may follow.
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::")),
                  QStringList{tryb == 1 ? QStringLiteral("TFormCreateWydruk::PrzygotujBadaniePsychiatryczneKolejne(,,)")
                                        : QStringLiteral("TFormCreateWydruk::PrzygotujBadaniePsychologiczne(,,)")});
        EXPECT_EQ(kolejna.WynikOpisu, (QStringList{QStringLiteral("MemoSamopoczucie: lepiej"),
                                                   QStringLiteral("MemoPsychPowod: stres")}));
    }
}

TEST_F(Kreatory, DrugieOtwarcieZaczynaOdCzystegoFormularza)
{
    // Fixed lines are enough here, since the test is about clearing the result and not about what
    // is in it.
    Druk().wynikiBadania = {QStringLiteral("Przyczyna wizyty: lęki")};
    pierwsza.PrzygotujFormularz();
    pierwsza.MemoPrzyczyna->setPlainText(QStringLiteral("lęki"));
    pierwsza.CheckBoxLeczonyPsychiat->setChecked(true);
    pierwsza.CheckBoxSzpitalne->setChecked(true);
    pierwsza.AdvComboBoxCzasLeczeniaSzpitalnego->setCurrentIndex(1);
    pierwsza.AdvEditSzpitalLiczbaPobytow->setText(QStringLiteral("3"));
    pierwsza.AdvStringGridPobyty->item(2, 0)->setText(QStringLiteral("Kraków"));
    pierwsza.RadioButtonNarkotykiTak->setChecked(true);
    pierwsza.RadioButtonPijeAlkohol->setChecked(true);
    pierwsza.RadioButtonDopalaczeSporadycznie->setChecked(true);
    pierwsza.Podsumowanie.CheckBoxMysliSamobojcze->setChecked(true);
    // The thoughts box is ticked above, so without a hospital the summary would fail its check,
    // nothing would be printed and there would be no lines to clear.
    pierwsza.Podsumowanie.MemoSkierowanieSzpital->setPlainText(QStringLiteral("Szpital"));
    WypelnijPodsumowanie(pierwsza.Podsumowanie);
    pierwsza.PokazKrok(TFormPsychiatra::kLiczbaKrokow - 1);
    pierwsza.ButtonDalej->click();
    // Makes sure there really is an old result. Without it, the check for an empty list after the
    // second opening could pass for the wrong reason.
    ASSERT_FALSE(pierwsza.WynikOpisu.isEmpty());

    pierwsza.PrzygotujFormularz();
    EXPECT_TRUE(pierwsza.WynikOpisu.isEmpty());
    EXPECT_EQ(pierwsza.PageControl1->currentIndex(), 0);
    // The snapshot takes in the whole window, so a field added later under the usual Memo or Adv
    // name is checked for emptiness without changing this test.
    const uslugi::MigawkaFormularza m = mir::MigawkaOkna(&pierwsza);
    for (auto it = m.Teksty.cbegin(); it != m.Teksty.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("Memo")) || it.key().startsWith(QLatin1String("Adv"))) {
            EXPECT_TRUE(it.value().isEmpty()) << it.key().toStdString();
        }
    }
    for (auto it = m.Zaznaczenia.cbegin(); it != m.Zaznaczenia.cend(); ++it) {
        // The three "Nie" buttons are the only ones set after preparation. Comparing for equality
        // works both ways: they have to be on, and every other box or button has to be off.
        const bool nie = it.key() == QLatin1String("RadioButtonAlkoholNie") ||
                         it.key() == QLatin1String("RadioButtonNarkotykiNie") ||
                         it.key() == QLatin1String("RadioButtonDopalaczeNie");
        EXPECT_EQ(it.value(), nie) << it.key().toStdString();
    }
    // Starts at row 1 because row 0 keeps its headings through the clearing. item() must not be
    // null here, so preparation has to leave an item in every cell.
    for (QTableWidget* s : pierwsza.findChildren<QTableWidget*>())
        for (int r = 1; r < s->rowCount(); ++r)
            for (int k = 0; k < s->columnCount(); ++k)
                EXPECT_TRUE(s->item(r, k)->text().isEmpty()) << s->objectName().toStdString();

    // The follow-up wizard: the contract back on "Tak", the duration list empty.
    kolejna.PrzygotujFormularz(2);
    kolejna.RadioButtonPsychoKontraktNie->setChecked(true);
    kolejna.AdvComboBoxPsychCzasTrwania->setCurrentIndex(2);
    kolejna.CheckBoxPsychoSamobojstwo->setChecked(true);
    // The old result is set by hand, which spares a print. The second preparation has to clear it
    // along with the answers.
    kolejna.WynikOpisu = {QStringLiteral("stara")};
    kolejna.PrzygotujFormularz(2);
    EXPECT_TRUE(kolejna.RadioButtonPsychoKontraktTak->isChecked());
    EXPECT_TRUE(kolejna.AdvComboBoxPsychCzasTrwania->currentText().isEmpty());
    EXPECT_FALSE(kolejna.CheckBoxPsychoSamobojstwo->isChecked());
    EXPECT_TRUE(kolejna.WynikOpisu.isEmpty());
}

// With the real document form and the program's reports builders, "Drukuj" on the last step previews the
// report once and stays on that step; "Zakończ" then ends with OK and previews nothing more.
TEST_F(Kreatory, BezBudowniczegoModulNiedostepny)
{
    // Replaces only the document form and inherits the rest of the fake print services. The
    // leading :: picks the real form class, while the function returns it through the interface of
    // the same name in uslugi.
    class WydrukiZForma : public fake::Wydruki {
    public:
        using fake::Wydruki::Wydruki;
        ::TFormCreateWydruk forma;
        uslugi::TFormCreateWydruk& FormCreateWydruk() override { return forma; }
    };
    WydrukiZForma wydruki(uslugi.wywolania);
    wydruki.forma.Komunikaty = &komunikaty;
    wspolne::PodgladDoPdf podglad;
    // The process number in the file name keeps test processes that run side by side from writing
    // to the same file.
    podglad.plik = QDir::temp().filePath(QStringLiteral("kreator_%1.pdf").arg(QCoreApplication::applicationPid()));
    // The form takes its preview window from this function, which hands out a local object. It may
    // therefore be called only while this test is running.
    wydruki.forma.ZrodloPodgladu = [&podglad]() -> mir::druk::OknoPodgladu* { return &podglad; };
    UslugiWydrukow* poprzednie = RejestrUslug().wydruki;
    // From here on the wizards reach the local print services through the registry. The previous
    // pointer is kept so that it can be put back at the end.
    RejestrUslug().wydruki = &wydruki;
    mir::raporty::ZarejestrujRaporty();

    kolejna.PrzygotujFormularz(2);
    kolejna.PokazKrok(TFormPsychiatraNext::kPsychologiaDzialania);
    // A prepared form has the contract on "yes", so the next visit, the number of meetings and the
    // subject are just what the last page needs to pass.
    kolejna.AdvEditPsychoTermin->setText(QStringLiteral("15-01-2027"));
    kolejna.AdvEditPsychoKontrakIleSPotkan->setText(QStringLiteral("10"));
    kolejna.MemoPsychoKontrakTemat->setPlainText(QStringLiteral("lęk"));
    komunikaty.pokazane.clear();
    kolejna.ButtonDalej->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList());
    // pokazan counts the previews since the start of the test. It is 1 here and must still be 1
    // after "Zakończ", which shows that finishing opened no second one.
    EXPECT_EQ(podglad.pokazan, 1);
    EXPECT_EQ(kolejna.PageControl1->currentIndex(), TFormPsychiatraNext::kPsychologiaDzialania);

    komunikaty.pokazane.clear();
    QTimer::singleShot(0, &kolejna, [&] { kolejna.ButtonKoniec->click(); });
    EXPECT_EQ(kolejna.ShowModal(), TFormPsychiatraNext::mrOk);
    EXPECT_EQ(komunikaty.pokazane, QStringList());
    EXPECT_EQ(podglad.pokazan, 1);

    // The report builders and the registry are shared by the whole process, and the registry still
    // points at a local object, so both must be undone before the test returns. Only EXPECT checks
    // are used above, so a failed one does not skip this part; an ASSERT would.
    mir::raporty::WyrejestrujRaporty();
    QFile::remove(podglad.plik);
    RejestrUslug().wydruki = poprzednie;
}

// ---- how the visit window reaches the wizards ----------------------------------------------------------------

TEST_F(Kreatory, UslugiFormularzyDajaKreatoryWizyty)
{
    // The argument chooses the wizard: false gives the first visit and true the follow-up one.
    // Asking again for the same kind must return the same object, so callers may keep the pointer.
    UslugiFormularzyImpl formularze;
    uslugi::TFormPsychiatra* p = formularze.FormPsychiatra(false);
    uslugi::TFormPsychiatra* n = formularze.FormPsychiatra(true);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(n, nullptr);
    EXPECT_NE(p, n);
    EXPECT_EQ(formularze.FormPsychiatra(false), p) << "kept until exit";

    // Okno returns the window that stands behind the interface pointer. What is set through n
    // below can therefore be read directly from its fields.
    auto& okno = Okno<TFormPsychiatraNext>();
    n->PrzygotujFormularz(2);
    n->UstawPacjenta(QStringLiteral("Nowak Jan"), QStringLiteral("1970-05-06"), QStringLiteral("14-12-2026"));
    EXPECT_EQ(okno.Tryb, 2);
    EXPECT_EQ(okno.PageControl1->currentIndex(), TFormPsychiatraNext::kPsychologiaPowod);
    EXPECT_EQ(okno.PacjentNazwa, QStringLiteral("Nowak Jan"));
    EXPECT_EQ(okno.PacjentDataUrodzenia, QStringLiteral("1970-05-06"));
    EXPECT_EQ(okno.DataBadania, QStringLiteral("14-12-2026"));

    auto& pierwszaOkno = Okno<TFormPsychiatra>();
    // This window is shared and outlives the test, unlike the fixture's own forms. The recorder is
    // lent to it here and must be taken back at the end, or the window would keep a pointer to a
    // destroyed object.
    pierwszaOkno.Komunikaty = &komunikaty;
    p->PrzygotujFormularz(0);
    pierwszaOkno.MemoPrzyczyna->setPlainText(QStringLiteral("lęki"));
    Druk().wynikiZWywiadu = LinieZWywiadu;
    // Queued before ShowModal because that call blocks. The jump to the last step has to come
    // first, since "Zakończ" is disabled on the others and a click on it would do nothing, leaving
    // the window open.
    QTimer::singleShot(0, &pierwszaOkno, [&] {
        pierwszaOkno.PokazKrok(TFormPsychiatra::kLiczbaKrokow - 1);
        pierwszaOkno.ButtonKoniec->click();
    });
    EXPECT_EQ(p->ShowModal(), 1);
    // Only the reason was filled in, so the empty diagnosis adds no line. The same call shows that
    // the result lines of the window come out through the interface.
    EXPECT_EQ(p->Wynik(), QStringList{QStringLiteral("MemoPrzyczyna: lęki")});
    pierwszaOkno.Komunikaty = nullptr;
}

}  // namespace
