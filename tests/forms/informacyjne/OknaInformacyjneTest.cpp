// The information card, the consultation result and the information for the referring doctor: the close
// question, the card's preparation, ICD-10 lines, recommendations at the caret and period check, the
// referring-doctor checks in their order with its specialty list file, and how callers reach the three by
// class name (the visit window by its own names of the consultation's memos).
#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <functional>

#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/Pliki.h"
#include "data/slowniki/Slowniki.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/KontrolkiPoNazwie.h"
#include "forms/ui/TFormInformacjaDlaLekarzaKierujacego.h"
#include "forms/ui/TFormKartaInformacyjna.h"
#include "forms/ui/TFormWynikKonsultacjiSpecjalistycznej.h"
#include "forms/ui/UslugiFormularzyImpl.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"

namespace {

const QString kPytanie = QStringLiteral("Uwaga|Czy na pewno zamknąć?");

class OknaInformacyjne : public ::testing::Test {
protected:
    void SetUp() override
    {
        stareUst = Ust;
        Ust = Ustawienia();
        stareFoldery = mir::Foldery();
        ASSERT_TRUE(folder.isValid());
        mir::Foldery().FolderKonfiguracji = folder.path() + QLatin1Char('/');
        mir::Foldery().TrybPrzenosny = false;
    }
    void TearDown() override
    {
        Ust = stareUst;
        mir::Foldery() = stareFoldery;
        SlownikRozpoznan.Wyczysc();
    }

    QString PlikSpecjalnosci() const
    {
        return folder.filePath(QStringLiteral("FormInformacjaDlaLekarzaKierujacego_Specjalnosc.txt"));
    }

    Ustawienia stareUst;
    mir::FolderyProgramu stareFoldery;
    QTemporaryDir folder;
    FakeUslugi uslugi;
    wspolne::ZapisKomunikatow komunikaty{false};
};

QPushButton* Przycisk(QWidget* okno, const char* nazwa)
{
    return okno->findChild<QPushButton*>(QString::fromLatin1(nazwa));
}

// "Zamknij", Escape and the window's close box each ask; No keeps the dialog open with what was typed, Yes
// closes it.
TEST_F(OknaInformacyjne, EveryCloseButOkAsksAndNoKeepsTheValues)
{
    TFormKartaInformacyjna karta;
    TFormWynikKonsultacjiSpecjalistycznej wynik;
    TFormInformacjaDlaLekarzaKierujacego informacja;
    const struct {
        OknoWpisu* okno;
        QPlainTextEdit* memo;
    } okna[] = {{&karta, karta.MemoZalecenia}, {&wynik, wynik.MemoWKSRozpoznanie}, {&informacja, informacja.MemoOpis}};
    const struct {
        const char* jak;
        std::function<void(OknoWpisu*)> zamknij;
    } sposoby[] = {
        {"Zamknij", [](OknoWpisu* o) { Przycisk(o, "Button1")->click(); }},
        {"Escape", [](OknoWpisu* o) { QTest::keyClick(o, Qt::Key_Escape); }},
        {"close box", [](OknoWpisu* o) { o->close(); }},
    };
    for (const auto& o : okna) {
        o.okno->Komunikaty = &komunikaty;
        for (const auto& s : sposoby) {
            SCOPED_TRACE(o.okno->windowTitle().toStdString() + " / " + s.jak);
            komunikaty.pytania.clear();
            o.memo->setPlainText(QStringLiteral("wpisany tekst"));
            komunikaty.odpowiedzi = {false, true};
            int wynikModalny = 0;
            QTimer::singleShot(0, o.okno, [&] {
                s.zamknij(o.okno);
                EXPECT_TRUE(o.okno->isVisible());
                EXPECT_EQ(o.memo->toPlainText(), QStringLiteral("wpisany tekst"));
                s.zamknij(o.okno);
            });
            wynikModalny = o.okno->ShowModal();
            EXPECT_EQ(wynikModalny, OknoWpisu::mrCancel);
            EXPECT_EQ(komunikaty.pytania, (QStringList{kPytanie, kPytanie}));
            EXPECT_EQ(o.memo->toPlainText(), QStringLiteral("wpisany tekst")) << "kept for the next opening";
        }
    }
}

// Opened from a menu the five memos start empty; from the visit window they keep what it put there. The
// follow-up date is emptied either way; the patient and the period stay.
TEST_F(OknaInformacyjne, CardPreparationEmptiesTheMemosOnlyFromAMenu)
{
    TFormKartaInformacyjna f;
    EXPECT_EQ(f.DateTimePickerOd->date(), QDate::currentDate());
    EXPECT_EQ(f.DateTimePickerDo->date(), QDate::currentDate());
    uslugi::FormularzWpisu& wpis = f.Wpis();
    const QStringList memo = {"MemoRozpoznanie", "MemoRozpoznanieWlasne", "MemoTresc", "MemoZalecenia",
                              "MemoBadaniaWykonane"};
    for (const bool zNadawca : {false, true}) {
        for (const QString& m : memo)
            ASSERT_TRUE(wpis.UstawTekst(m, QStringLiteral("z wizyty")));
        ASSERT_TRUE(wpis.UstawTekst(QStringLiteral("AdvDateTimePickerData"), QStringLiteral("01-01-2027")));
        ASSERT_TRUE(wpis.UstawTekst(QStringLiteral("AdvEditPacjentPacjentNazwa"), QStringLiteral("Jan Kowalski")));
        ASSERT_TRUE(wpis.Wykonaj(QStringLiteral("FormActivate"), {zNadawca}));
        const uslugi::MigawkaFormularza s = mir::MigawkaOkna(&f);
        for (const QString& m : memo)
            EXPECT_EQ(s.Tekst(m), zNadawca ? QString() : QStringLiteral("z wizyty")) << m.toStdString() << zNadawca;
        EXPECT_EQ(s.Tekst(QStringLiteral("AdvDateTimePickerData")), QString());
        EXPECT_EQ(s.Tekst(QStringLiteral("AdvEditPacjentPacjentNazwa")), QStringLiteral("Jan Kowalski"));
        EXPECT_EQ(s.Tekst(QStringLiteral("DateTimePickerOd")), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    }
}

// Lines "code - name", "code - code" for a code the cache lacks; a new choice replaces the lines, also by
// none; Cancel changes nothing.
TEST_F(OknaInformacyjne, CardIcdLinesReplaceTheMemo)
{
    SL_Item it;
    it.kod = QStringLiteral("J20");
    it.nazwa = QStringLiteral("Ostre zapalenie oskrzeli");
    SlownikRozpoznan.Dodaj(it);
    TFormKartaInformacyjna f;
    auto& slownik = uslugi.wizyty.formSlownikWybor;
    f.MemoRozpoznanie->setPlainText(QStringLiteral("wpisane ręcznie"));
    const struct {
        int wynik;
        QStringList kody;
        const char* memo;
    } przypadki[] = {
        {1, {"J20", "X99.9"}, "J20 - Ostre zapalenie oskrzeli\nX99.9 - X99.9"},
        {2, {"R05"}, "J20 - Ostre zapalenie oskrzeli\nX99.9 - X99.9"},
        {1, {"X99.9"}, "X99.9 - X99.9"},
        {1, {}, ""},
    };
    for (const auto& p : przypadki) {
        slownik.wynikShowModal = p.wynik;
        slownik.wynik.Wybrane = p.kody;
        f.SpeedButton5->click();
        EXPECT_EQ(f.MemoRozpoznanie->toPlainText(), QString::fromUtf8(p.memo)) << p.kody.join(',').toStdString();
    }
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::UstawSlownik")).value(0),
              QStringLiteral("TFormSlownikWybor::UstawSlownik(Słownik rozpoznań,5,true,,0,false)"));
}

// The chosen recommendations go in at the caret: at the very start with no leading break, anywhere else on a
// new line; the caret ends after them.
TEST_F(OknaInformacyjne, RecommendationsInsertedAtTheCaret)
{
    const struct {
        const char* przed;
        int kursor;
        const char* po;
        int kursorPo;
    } przypadki[] = {
        {"", 0, "Dużo pić\nOdpoczynek\n", 20},
        {"Dieta", 0, "Dużo pić\nOdpoczynek\nDieta", 20},
        {"Dieta", 5, "Dieta\nDużo pić\nOdpoczynek\n", 26},
        {"Dieta lekka", 5, "Dieta\nDużo pić\nOdpoczynek\n lekka", 26},
    };
    TFormKartaInformacyjna f;
    auto& slownik = uslugi.wizyty.formSlownikWybor;
    slownik.wynik.Wybrane = {QStringLiteral("Dużo pić"), QStringLiteral("Odpoczynek")};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.przed) + " @" + std::to_string(p.kursor));
        f.MemoZalecenia->setPlainText(QString::fromUtf8(p.przed));
        QTextCursor c = f.MemoZalecenia->textCursor();
        c.setPosition(p.kursor);
        f.MemoZalecenia->setTextCursor(c);
        slownik.wynikShowModal = 1;
        f.SpeedButtonZalecenia->click();
        EXPECT_EQ(f.MemoZalecenia->toPlainText(), QString::fromUtf8(p.po));
        EXPECT_EQ(f.MemoZalecenia->textCursor().position(), p.kursorPo);
        // Cancelled: nothing changes.
        slownik.wynikShowModal = 2;
        f.SpeedButtonZalecenia->click();
        EXPECT_EQ(f.MemoZalecenia->toPlainText(), QString::fromUtf8(p.po));
    }
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::UstawSlownik")).value(0),
              QStringLiteral("TFormSlownikWybor::UstawSlownik(Słownik zaleceń,3,true,,0,false)"));
}

// The card's form dictionaries write into their own memos; the follow-up date's button opens the calendar
// on the edit's date and writes the chosen day back.
TEST_F(OknaInformacyjne, CardDictionaryButtonsAndCalendar)
{
    TFormKartaInformacyjna f;
    f.show();
    QWidget* cel = nullptr;
    uslugi.wizyty.formSlownikWybor.przyWstawZeSlownika = [&cel](QWidget* w) { cel = w; };
    const struct {
        QToolButton* przycisk;
        const char* wpis;
        QWidget* kontrolka;
    } przypadki[] = {
        {f.SpeedButton2, "TFormSlownikWybor::WstawZeSlownika(BADANIA_ROZP_WLASNE,Rozpoznania kliniczne,false)",
         f.MemoRozpoznanieWlasne},
        {f.SpeedButtonleczenie, "TFormSlownikWybor::WstawZeSlownika(KARTA_INFO,Leczenie,false)", f.MemoBadaniaWykonane},
    };
    for (const auto& p : przypadki) {
        uslugi.wywolania.clear();
        cel = nullptr;
        p.przycisk->click();
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::")), QStringList{QString::fromUtf8(p.wpis)});
        EXPECT_EQ(cel, p.kontrolka) << p.wpis;
    }

    f.AdvDateTimePickerData->setText(QStringLiteral("05-03-2027"));
    f.SpeedButton1->click();
    auto* kalendarz = f.findChild<QCalendarWidget*>(QStringLiteral("KalendarzPodreczny"));
    ASSERT_TRUE(kalendarz);
    EXPECT_EQ(kalendarz->selectedDate(), QDate(2027, 3, 5));
    emit kalendarz->clicked(QDate(2027, 3, 12));
    EXPECT_EQ(f.AdvDateTimePickerData->text(), QStringLiteral("12-03-2027"));
}

// The last day may equal the first, never precede it.
TEST_F(OknaInformacyjne, CardPeriodCheck)
{
    TFormKartaInformacyjna f;
    f.Komunikaty = &komunikaty;
    const QDate od(2026, 12, 10);
    const struct {
        QDate doDnia;
        bool ok;
    } przypadki[] = {{od, true}, {od.addDays(3), true}, {od.addDays(-1), false}};
    for (const auto& p : przypadki) {
        komunikaty.pokazane.clear();
        f.DateTimePickerOd->setDate(od);
        f.DateTimePickerDo->setDate(p.doDnia);
        f.setResult(0);
        f.ButtonZapiszClick();
        EXPECT_EQ(f.result(), p.ok ? OknoWpisu::mrOk : 0) << p.doDnia.toString().toStdString();
        EXPECT_EQ(komunikaty.pokazane,
                  p.ok ? QStringList()
                       : QStringList{QStringLiteral("Data w polu [do] nie może być wcześniejsza niż data w polu [od]")});
    }
}

// The checks in their order, each stopping at the first unmet one; a hospital referral needs no specialty.
TEST_F(OknaInformacyjne, ReferringDoctorChecksInOrder)
{
    TFormInformacjaDlaLekarzaKierujacego f;
    f.Komunikaty = &komunikaty;
    const struct {
        const char* kod;
        int wytyczne;
        const char* specjalnosc;
        const char* komunikat;  // null: OK
    } przypadki[] = {
        {"", -1, "", "Wypełnij pole [Ostateczne rozpoznanie]!"},
        {"", 0, "kardiologia", "Wypełnij pole [Ostateczne rozpoznanie]!"},
        {"J20", -1, "", "Wybierz sposób dalszego postępowania!"},
        {"J20", 0, "", "Wypełnij pole [Specjalność]!"},
        {"J20", 1, "", "Wypełnij pole [Specjalność]!"},
        {"J20", 1, " ", nullptr},
        {"J20", 0, "kardiologia", nullptr},
        {"J20", 2, "", nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.kod) + "/" + std::to_string(p.wytyczne) + "/" + p.specjalnosc);
        komunikaty.pokazane.clear();
        f.MemoRozpoznanieKod->setText(QString::fromUtf8(p.kod));
        f.wytyczne->setCurrentIndex(p.wytyczne);
        f.Specjalnosc->setEditText(QString::fromUtf8(p.specjalnosc));
        f.setResult(0);
        f.ButtonZapiszClick();
        EXPECT_EQ(f.result(), p.komunikat ? 0 : OknoWpisu::mrOk);
        EXPECT_EQ(komunikaty.pokazane, p.komunikat ? QStringList{QString::fromUtf8(p.komunikat)} : QStringList());
    }
}

// Item 2 hides the specialty with its label; the other items and no item show it. The office window hides
// it through its mark after emptying the choice.
TEST_F(OknaInformacyjne, HospitalReferralHidesTheSpecialty)
{
    TFormInformacjaDlaLekarzaKierujacego f;
    f.show();
    EXPECT_FALSE(f.Specjalnosc->isVisible()) << "hidden until a guideline is chosen";
    EXPECT_TRUE(f.CheckBoxDwieKopie->isChecked());
    for (const int i : {0, 2, 1, 2, -1}) {
        f.wytyczne->setCurrentIndex(i);
        EXPECT_EQ(f.Specjalnosc->isVisible(), i != 2) << i;
        EXPECT_EQ(f.LabelSpecjalnosc->isVisible(), i != 2) << i;
    }
    uslugi::FormularzWpisu& wpis = f.Wpis();
    ASSERT_TRUE(wpis.UstawIndeks(QStringLiteral("wytyczne"), -1));
    ASSERT_TRUE(wpis.UstawZnacznik(QStringLiteral("SpecjalnoscWidoczna"), false));
    EXPECT_FALSE(f.Specjalnosc->isVisible());
    EXPECT_EQ(wpis.Znacznik(QStringLiteral("SpecjalnoscWidoczna")), QVariant(false));
}

// A new specialty typed with blanks around it joins the list once, trimmed, whatever its letter case later;
// the list is in its file at once and the next dialog starts with it.
TEST_F(OknaInformacyjne, NewSpecialtyStoredOnceTrimmed)
{
    {
        QFile plik(PlikSpecjalnosci());
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write("okulistyka\r\n");
    }
    TFormInformacjaDlaLekarzaKierujacego f;
    f.Komunikaty = &komunikaty;
    ASSERT_EQ(f.Specjalnosc->count(), 1);
    EXPECT_EQ(f.Specjalnosc->currentText(), QString()) << "no specialty chosen at the start";
    f.MemoRozpoznanieKod->setText(QStringLiteral("J20"));
    f.wytyczne->setCurrentIndex(0);
    for (const char* wpisany : {"  kardiologia  ", "kardiologia", "KARDIOLOGIA ", "Okulistyka"}) {
        f.Specjalnosc->setEditText(QString::fromUtf8(wpisany));
        f.ButtonZapiszClick();
        EXPECT_EQ(f.result(), OknoWpisu::mrOk);
        EXPECT_EQ(f.Specjalnosc->currentText(), QString::fromUtf8(wpisany)) << "printed as typed";
    }
    QStringList lista;
    for (int i = 0; i < f.Specjalnosc->count(); ++i)
        lista << f.Specjalnosc->itemText(i);
    EXPECT_EQ(lista, (QStringList{"okulistyka", "kardiologia"}));
    QFile plik(PlikSpecjalnosci());
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(plik.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
              (QStringList{"okulistyka", "kardiologia"}));
    TFormInformacjaDlaLekarzaKierujacego nastepny;
    EXPECT_EQ(nastepny.Specjalnosc->count(), 2);
    EXPECT_EQ(nastepny.Specjalnosc->itemText(1), QStringLiteral("kardiologia"));
}

// The referring doctor's codes: comma-delimited, a code with a blank quoted.
TEST_F(OknaInformacyjne, ReferringDoctorCodesCommaDelimited)
{
    TFormInformacjaDlaLekarzaKierujacego f;
    auto& slownik = uslugi.wizyty.formSlownikWybor;
    slownik.wynikShowModal = 1;
    slownik.wynik.Wybrane = {QStringLiteral("J20"), QStringLiteral("R05 X")};
    f.SpeedButton5->click();
    EXPECT_EQ(f.MemoRozpoznanieKod->text(), QStringLiteral("J20,\"R05 X\""));
    slownik.wynikShowModal = 2;
    slownik.wynik.Wybrane = {QStringLiteral("I10")};
    f.SpeedButton5->click();
    EXPECT_EQ(f.MemoRozpoznanieKod->text(), QStringLiteral("J20,\"R05 X\""));
}

// The three dialogs by class name, with the operations and marks their office rows use; the visit window
// fills the consultation's memos by its own names.
TEST_F(OknaInformacyjne, ReachedByClassName)
{
    UslugiFormularzyImpl u;
    for (const char* klasa : {"TFormKartaInformacyjna", "TFormWynikKonsultacjiSpecjalistycznej",
                              "TFormInformacjaDlaLekarzaKierujacego"})
        EXPECT_NE(u.FormularzWpisu(QString::fromLatin1(klasa)), nullptr) << klasa;
    EXPECT_TRUE(u.FormularzWpisu(QStringLiteral("TFormKartaInformacyjna"))->Wykonaj(QStringLiteral("FormActivate"), {true}));

    uslugi::FormularzWpisu* wynik = u.FormularzWpisu(QStringLiteral("TFormWynikKonsultacjiSpecjalistycznej"));
    uslugi::TFormWynikKonsultacjiSpecjalistycznej* zWizyty = u.FormWynikKonsultacjiSpecjalistycznej();
    ASSERT_TRUE(zWizyty);
    ::TFormWynikKonsultacjiSpecjalistycznej& okno = Okno<::TFormWynikKonsultacjiSpecjalistycznej>();
    const struct {
        const char* wizyta;
        const char* kontrolka;
    } nazwy[] = {{"MemoRozpoznanie", "MemoWKSRozpoznanie"},
                 {"MemoZalecenia", "MemoWKSZaleceniaDlaPacjenta"},
                 {"MemoWynik", "MemoWKSWynik"}};
    for (const auto& n : nazwy) {
        EXPECT_TRUE(zWizyty->UstawTekst(QString::fromLatin1(n.wizyta), QStringLiteral("z wizyty")));
        okno.ButtonZapiszClick();
        EXPECT_EQ(wynik->Migawka().Tekst(QString::fromLatin1(n.kontrolka)), QStringLiteral("z wizyty")) << n.wizyta;
    }
    // The builder gets what "Drukuj dokument" copied, not what was typed after it.
    wynik->UstawTekst(QStringLiteral("MemoWKSZaleceniaDlaKierujacego"), QStringLiteral("kontrola"));
    EXPECT_EQ(wynik->Migawka().Tekst(QStringLiteral("MemoWKSZaleceniaDlaKierujacego")), QString());
    wynik->UstawTekst(QStringLiteral("AdvEditPacjentPESEL"), QStringLiteral("80010112345"));
    ASSERT_TRUE(wynik->Wykonaj(QStringLiteral("WyczyscFormularz")));
    okno.ButtonZapiszClick();
    const uslugi::MigawkaFormularza m = wynik->Migawka();
    for (const char* k : {"MemoWKSWynik", "MemoWKSRozpoznanie", "MemoWKSZaleceniaDlaKierujacego", "MemoWKSZaleceniaDlaPacjenta"})
        EXPECT_EQ(m.Tekst(QString::fromLatin1(k)), QString()) << k;
    EXPECT_EQ(m.Tekst(QStringLiteral("AdvEditPacjentPESEL")), QStringLiteral("80010112345"));
}

}  // namespace

namespace {

// Shown at their size, every caption of the three dialogs has the room it needs: no Polish text is cut.
// With MIR_ZRZUTY naming a folder, each dialog's picture is written there to be looked at.
TEST_F(OknaInformacyjne, CaptionsWholeAtTheDialogsSize)
{
    TFormKartaInformacyjna karta;
    TFormWynikKonsultacjiSpecjalistycznej wynik;
    TFormInformacjaDlaLekarzaKierujacego informacja;
    informacja.wytyczne->setCurrentIndex(0);
    for (OknoWpisu* o : std::initializer_list<OknoWpisu*>{&karta, &wynik, &informacja}) {
        o->show();
        QApplication::processEvents();
        for (const QLabel* l : o->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->text().isEmpty())
                continue;
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
        }
        for (const QAbstractButton* b : o->findChildren<QAbstractButton*>()) {
            if (b->isVisible()) {
                EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            }
        }
        const QString zrzuty = qEnvironmentVariable("MIR_ZRZUTY");
        if (!zrzuty.isEmpty())
            o->grab().save(zrzuty + QLatin1Char('/') + o->objectName() + QStringLiteral(".png"));
        o->hide();
    }
}

}  // namespace
