// The settings window as a whole: every bound control round-trips through the settings in memory and the
// settings file, the secrets stay masked and out of the file, and what activation and "Zapisz" do beside
// the plain copying.
#include "OknoUstawienTest.h"

#include "shell/PlikIni.h"
#include "shell/SecretStore.h"

#include <QtCore/QSet>

#include <map>

using namespace testy;
using ustawieniaokno::TabelaWiazan;
using ustawieniaokno::Wiazanie;
using ustawieniaokno::WiazanieUstawienia;

namespace {

/// Gives every bound control a new value, different from the one it shows, the way a user would set it, and
/// returns the setting each row must then hold.
std::map<QString, QVariant> ZmienKazdaKontrolke(TFormUstawienia& okno)
{
    // Keyed by the name of the control, which the round-trip test shows to be unique in the table.
    std::map<QString, QVariant> oczekiwane;
    // The counter goes into the numbers, texts and colours, so that two controls bound to each
    // other's settings would be noticed. Row 7 would get 307 as a number, "Zażółć 7" as a text or
    // 0x00102037 as a colour.
    int i = 0;
    for (const WiazanieUstawienia& w : TabelaWiazan()) {
        ++i;
        QWidget* kontrolka = okno.findChild<QWidget*>(w.NazwaKontrolki());
        if (!kontrolka) {
            ADD_FAILURE() << "no control " << w.Kontrolka;
            continue;
        }
        QVariant v;
        switch (w.Rodzaj) {
        case Wiazanie::Znacznik:
        case Wiazanie::ZnacznikLiczba: {
            auto* c = qobject_cast<QCheckBox*>(kontrolka);
            EXPECT_NE(c, nullptr) << w.Kontrolka;
            c->setChecked(!c->isChecked());
            // Both kinds are check boxes on the screen and differ in what the setting holds: true
            // or false for one, 1 or 0 for the other.
            v = w.Rodzaj == Wiazanie::Znacznik ? QVariant(c->isChecked()) : QVariant(c->isChecked() ? 1 : 0);
            break;
        }
        case Wiazanie::Liczba: {
            auto* e = qobject_cast<QLineEdit*>(kontrolka);
            EXPECT_NE(e, nullptr) << w.Kontrolka;
            // setText() does not ask the validator, so its presence is checked separately.
            EXPECT_NE(e->validator(), nullptr) << w.Kontrolka << " takes digits only";
            // Numbers above 300 also stay clear of the least footer height of 10, which would
            // otherwise replace a smaller value.
            const int n = 300 + i;
            e->setText(QString::number(n));
            v = n;
            break;
        }
        case Wiazanie::Indeks:
        case Wiazanie::TypDokumentu: {
            auto* c = qobject_cast<QComboBox*>(kontrolka);
            // With fewer than two entries the step below would land on the same index and the
            // control would not change.
            EXPECT_TRUE(c && !c->isEditable() && c->count() >= 2) << w.Kontrolka;
            // Moves to the next entry and from the last back to the first: with three entries,
            // index 2 becomes 0.
            const int n = (c->currentIndex() + 1) % c->count();
            c->setCurrentIndex(n);
            // The document type is kept as a code and not as an index: the first entry stands for
            // "5" and the other choice for "1".
            v = w.Rodzaj == Wiazanie::Indeks ? QVariant(n) : QVariant(n == 0 ? QStringLiteral("5") : QStringLiteral("1"));
            break;
        }
        case Wiazanie::Tekst:
        case Wiazanie::TekstPrzyciety: {
            // The Polish letters make the text a check of the encoding on its way through the file
            // as well.
            QString t = QStringLiteral("Zażółć %1").arg(i);
            if (auto* e = qobject_cast<QLineEdit*>(kontrolka)) {
                // A text field with a validator gets digits in place of letters, for example 1007
                // in row 7.
                if (e->validator())
                    t = QString::number(1000 + i);
                // "Zapisz" refuses a host field that holds no host, so these get one.
                static const QStringList hosty = {"AdvEditSMSHost", "AdvEditEwusSerwer", "AdvEditEwusSerwerNS",
                                                   "AdvEditP1HostProdukcyjny", "AdvEditP1HostIntegracyjny"};
                // This comes after the validator check, so a host field gets a host in either
                // case, such as serwer7.example.pl:8007 in row 7.
                if (hosty.contains(w.NazwaKontrolki()))
                    t = QStringLiteral("serwer%1.example.pl:%2").arg(i).arg(8000 + i);
                // A trimmed field is filled with blanks and a tab around the text, while the
                // expected value below is the bare text. The row passes only if the window cuts
                // them off.
                e->setText(w.Rodzaj == Wiazanie::TekstPrzyciety ? QStringLiteral("  ") + t + QStringLiteral("\t ") : t);
            } else if (auto* c = qobject_cast<QComboBox*>(kontrolka)) {
                EXPECT_TRUE(c->isEditable()) << w.Kontrolka;
                c->setEditText(t);
            } else {
                ADD_FAILURE() << w.Kontrolka << " holds no text";
            }
            v = t;
            break;
        }
        case Wiazanie::Kolor: {
            auto* p = qobject_cast<QPushButton*>(kontrolka);
            EXPECT_NE(p, nullptr) << w.Kontrolka;
            const quint32 kolor = 0x00102030u + quint32(i);
            // The colour is captured by value, because the function stays in the window after this
            // case and its locals are gone. Returning true means that a colour was chosen.
            okno.WybierzKolor = [kolor](quint32& k) {
                k = kolor;
                return true;
            };
            p->click();  // Panel3Click with the chooser answering
            // The setting holds the colour as a signed 32-bit number, so the expected value is
            // converted the same way.
            v = qint32(kolor);
            break;
        }
        }
        oczekiwane[w.NazwaKontrolki()] = v;
    }
    // Takes the last row's chooser out again, so that a later click cannot receive its colour.
    okno.WybierzKolor = nullptr;
    return oczekiwane;
}

// Reads each bound setting back through the same table and compares it with the expected value as
// text. The stage is printed with a failure, since the round trip calls this twice.
void SprawdzUstawienia(const std::map<QString, QVariant>& oczekiwane, const char* etap)
{
    const mir::CelUstawien cel = mir::CelProgramu();
    for (const WiazanieUstawienia& w : TabelaWiazan()) {
        const QVariant jest = ustawieniaokno::WartoscWiazania(cel, w);
        // at() throws for a control without an expected value, so a row that was skipped while the
        // controls were changed cannot pass unnoticed here.
        const QVariant ma = oczekiwane.at(w.NazwaKontrolki());
        EXPECT_EQ(jest.toString(), ma.toString()) << etap << ": " << w.Kontrolka << " -> " << w.Sekcja << "/" << w.Klucz;
    }
}

}  // namespace

TEST_F(OknoUstawien, EveryBoundControlRoundTripsThroughTheSettingsAndTheSettingsFile)
{
    // Every row names a control of the window and a setting of the settings table (or a custom kind), and
    // no control or setting appears twice.
    QSet<QString> kontrolki, klucze;
    for (const WiazanieUstawienia& w : TabelaWiazan()) {
        EXPECT_FALSE(kontrolki.contains(w.NazwaKontrolki())) << w.Kontrolka;
        // Section and key are compared in lower case, so two rows that differ in letter case alone
        // count as the same setting.
        const QString klucz = QString::fromLatin1(w.Sekcja).toLower() + QLatin1Char('/') + QString::fromLatin1(w.Klucz).toLower();
        EXPECT_FALSE(klucze.contains(klucz)) << w.Kontrolka;
        kontrolki << w.NazwaKontrolki();
        klucze << klucz;
        EXPECT_NE(okno->findChild<QWidget*>(w.NazwaKontrolki()), nullptr) << w.Kontrolka;
        // Rows with an empty section or one that begins with "CustomItem_" have no entry in the
        // settings table, so the lookup is asked of the others alone.
        const bool wlasny = QString::fromLatin1(w.Sekcja).startsWith(QLatin1String("CustomItem_"));
        if (*w.Sekcja && !wlasny)
            EXPECT_NE(ustawieniaokno::KluczWiazania(w), nullptr) << w.Sekcja << "/" << w.Klucz;
    }

    Pokaz();
    std::map<QString, QVariant> oczekiwane = ZmienKazdaKontrolke(*okno);
    Zapisz();
    EXPECT_TRUE(okno->isHidden()) << "\"Zapisz\" closes the window; it said: "
                                  << k.pokazane.join(QStringLiteral(" | ")).toStdString();
    SprawdzUstawienia(oczekiwane, "after Zapisz");

    // The settings file written at close, with the secrets in the store, then read into fresh settings.
    const QString sciezka = Plik("mirovel.ini");
    // Keeps the secrets in memory, so the test can read them back without touching a real store of
    // the system.
    mir::InMemorySecretStore sejf;
    {
        mir::PlikIni plik(sciezka);
        // The reservation kinds go into the same PlikIni before ZapiszUstawienia reports whether
        // the file was written.
        ZapiszRodzajeRezerwacji(&mir::RezCustoms(), &plik);
        const mir::WynikZapisuUstawien wynik = ZapiszUstawienia(mir::CelProgramu(), plik, &sejf);
        ASSERT_TRUE(wynik.Zapisano) << wynik.Blad.toStdString();
    }
    // The whole file is searched as one text, so a secret would be found under whatever key it was
    // written.
    const QString tekstPliku = QString::fromUtf8(Bajty(sciezka));
    int sekrety = 0;
    for (const WiazanieUstawienia& w : TabelaWiazan()) {
        const mir::KluczUstawienia* klucz = ustawieniaokno::KluczWiazania(w);
        // Custom rows have no table entry, so the null check must come before the question about
        // the secret.
        if (!klucz || !klucz->Sekret)
            continue;
        ++sekrety;
        const QString wartosc = oczekiwane.at(w.NazwaKontrolki()).toString();
        EXPECT_FALSE(tekstPliku.contains(wartosc)) << w.Kontrolka << " reached the settings file";
        QString wSejfie;
        EXPECT_EQ(sejf.get(klucz->NazwaSekretu(), &wSejfie), mir::SecretStore::Wynik::Ok) << w.Kontrolka;
        EXPECT_EQ(wSejfie, wartosc) << w.Kontrolka;
    }
    // The fixed count keeps the loop from passing because it found no secret at all. It has to
    // change together with the number of bound secrets, here and in the test of the masked fields.
    EXPECT_EQ(sekrety, 6);

    // The settings in memory are emptied first, so what is compared later can come from the file
    // and the store alone.
    WyzerujUstawienia();
    {
        const mir::PlikIni plik(sciezka);
        WczytajUstawienia(mir::CelProgramu(), plik, &sejf);
        WczytajRodzajeRezerwacji(&mir::RezCustoms(), &plik);
    }
    // The test platform lives only for one run of the program.
    oczekiwane[QStringLiteral("CheckBoxEwusTest")] = false;

    // Reopened, the window shows what was saved; saving again without a change keeps every value.
    NoweOkno();
    Pokaz();
    // This save runs on a new window filled from the settings just read. A control that showed its
    // setting wrongly would now write the wrong value back, and the check below would see it.
    Zapisz();
    SprawdzUstawienia(oczekiwane, "after reopening");
}

TEST_F(OknoUstawien, PasswordsAndKeysAreShownMasked)
{
    Pokaz();
    int maskowane = 0;
    for (const WiazanieUstawienia& w : TabelaWiazan()) {
        const mir::KluczUstawienia* klucz = ustawieniaokno::KluczWiazania(w);
        if (!klucz || !klucz->Sekret)
            continue;
        auto* e = okno->findChild<QLineEdit*>(w.NazwaKontrolki());
        // The next line uses the pointer, so the test stops here if the field is missing.
        ASSERT_NE(e, nullptr) << w.Kontrolka;
        EXPECT_EQ(e->echoMode(), QLineEdit::Password) << w.Kontrolka;
        ++maskowane;
    }
    EXPECT_EQ(maskowane, 6);

    // "Pokaż hasło" shows the eWUŚ password and secret, and hides them again.
    auto* pokaz = K<QPushButton>(QStringLiteral("Button8"));
    // The caption names what the next click will do, so it changes together with the echo mode.
    EXPECT_EQ(pokaz->text(), QStringLiteral("Pokaż hasło"));
    pokaz->click();
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("AdvEditPass"))->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("MemoEwusMFASecret"))->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(pokaz->text(), QStringLiteral("Ukryj hasło"));
    pokaz->click();
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("AdvEditPass"))->echoMode(), QLineEdit::Password);
    EXPECT_EQ(pokaz->text(), QStringLiteral("Pokaż hasło"));
}

TEST_F(OknoUstawien, FooterHeightBelowTenBecomesTenAndSetsThePrintMargin)
{
    Ust.WysokoscStopka = 5;
    Pokaz();
    // Showing the window is enough to raise 5 to 10, in the field and in the setting alike, before
    // anything is saved.
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("MemoStopkaUserWysokosc"))->text(), QStringLiteral("10"));
    EXPECT_EQ(Ust.WysokoscStopka, 10);
    // The field accepts 7 as digits; the limit is applied by the save.
    K<QLineEdit>(QStringLiteral("MemoStopkaUserWysokosc"))->setText(QStringLiteral("7"));
    Zapisz();
    EXPECT_EQ(Ust.WysokoscStopka, 10);
    // The print service receives the corrected height, 10, and not the 7 that was typed.
    EXPECT_EQ(uslugi.wydruki.formCreateWydruk.dolnyMargines, 10);
}

TEST_F(OknoUstawien, RequestedPageAndRestrictedView)
{
    auto* strony = okno->PageControl1;
    // Reads the tabs afresh at each call. A hidden tab keeps its index and still counts in
    // count(), so visibility has to be asked tab by tab.
    auto widoczne = [&] {
        QStringList l;
        for (int i = 0; i < strony->count(); ++i)
            if (strony->isTabVisible(i))
                l << strony->tabText(i);
        return l;
    };
    struct Przypadek {
        int strona;
        bool ograniczony;
        QWidget* aktywna;
    };
    // Page 1 appears twice: it opens the print page in the full view, but in the restricted view
    // that page is hidden and the eWUŚ page opens instead.
    const Przypadek przypadki[] = {
        {10, false, okno->TabSheetSMS},     {3, false, okno->TabSheetPoczta}, {15, false, okno->TabSheetFaktura},
        {1, false, okno->TabSheetWydruk},   {1, true, okno->TabSheetEwus},
    };
    for (const Przypadek& p : przypadki) {
        okno->UstawWidok(p.strona, p.ograniczony);
        Pokaz();
        EXPECT_EQ(strony->currentWidget(), p.aktywna) << p.strona;
        // The request is used up by the showing; -1 means that none is waiting.
        EXPECT_EQ(okno->ZadanaStrona, -1);
        if (p.ograniczony)
            EXPECT_EQ(widoczne(), (QStringList{QStringLiteral("Szablony wizyt"), QStringLiteral("eWUŚ"),
                                               QStringLiteral("Tele Medycyna")}));
        else
            EXPECT_EQ(widoczne().size(), 12);
        // Hidden again, so that the next round is a real showing with its own request.
        okno->hide();
    }
    // The next showing without a new request opens the default page.
    okno->UstawWidok(10, false);
    Pokaz();
    // The showing before this one was for page 10. The second one comes without UstawWidok and
    // must open the print page, which shows that the request is not remembered.
    okno->hide();
    Pokaz();
    EXPECT_EQ(strony->currentWidget(), okno->TabSheetWydruk);
}

TEST_F(OknoUstawien, DocumentTypeAndIntegerCheckBoxes)
{
    struct Przypadek {
        const char* typ;
        const char* pokazany;
    };
    // An empty or unknown type is shown as "Faktura", and the save then stores "1": a setting of
    // "2" comes back as "1", not as "2".
    for (const Przypadek& p : {Przypadek{"5", "Rachunek"}, Przypadek{"1", "Faktura"}, Przypadek{"", "Faktura"},
                               Przypadek{"2", "Faktura"}}) {
        Ust.TypDokumentu = QString::fromLatin1(p.typ);
        // A value other than 0 and 1 leaves the box unticked, and since the save writes the state
        // of the box, 2 turns into 0.
        Ust.PokazPesel = 2;
        Pokaz();
        EXPECT_EQ(K<QComboBox>(QStringLiteral("AdvComboBoxTypDokumentu"))->currentText(), QString::fromLatin1(p.pokazany));
        EXPECT_FALSE(K<QCheckBox>(QStringLiteral("CheckBoxPokazPesel"))->isChecked()) << "only 1 ticks the box";
        Zapisz();
        EXPECT_EQ(Ust.TypDokumentu, QString::fromLatin1(p.pokazany) == QLatin1String("Rachunek") ? QStringLiteral("5")
                                                                                               : QStringLiteral("1"));
        EXPECT_EQ(Ust.PokazPesel, 0);
    }
}

TEST_F(OknoUstawien, VisitTemplatesSaveOneOrZeroAndTheHiddenFifthIsKept)
{
    Ust.RodzajeWizytWlaczone = {1, 1, 1, 1, 1};
    Pokaz();
    EXPECT_TRUE(K<QWidget>(QStringLiteral("GroupBoxSzablon5"))->isHidden());
    // The click turns the second flag from 1 to 0; the other four must come through the save as
    // they were.
    K<QCheckBox>(QStringLiteral("CheckBoxSzablon2"))->click();
    // The group of the fifth template is hidden, but its controls are still bound, so a name set
    // here must reach the settings.
    K<QLineEdit>(QStringLiteral("WizytaNazaSzablonu5"))->setText(QStringLiteral("Teleporada"));
    Zapisz();
    EXPECT_EQ(Ust.RodzajeWizytWlaczone, (std::array<int, 5>{1, 0, 1, 1, 1}));
    // The menu counts from 0, so index 4 is the fifth template.
    EXPECT_EQ(Ust.RodzajeWizyt.Menu.value(4), QStringLiteral("Teleporada"));
}

TEST_F(OknoUstawien, ShowingDiscardsUnsavedControlsButNotTheMemos)
{
    Ust.Miejscowosc = QStringLiteral("Kraków");
    Pokaz();
    K<QLineEdit>(QStringLiteral("AdvEditMiejscowosc"))->setText(QStringLiteral("Gdańsk"));
    okno->MemoNaglowek->setPlainText(QStringLiteral("Gabinet"));
    // The key goes to the widget with the focus, as it would from a keyboard; if nothing has the
    // focus, the window itself gets it.
    QWidget* fokus = okno->focusWidget() ? okno->focusWidget() : okno.get();
    QTest::keyClick(fokus, Qt::Key_F10);  // closes like "Zamknij"
    EXPECT_TRUE(okno->isHidden());
    // Closing with the key copies nothing into the settings.
    EXPECT_EQ(Ust.Miejscowosc, QStringLiteral("Kraków"));
    Pokaz();
    EXPECT_EQ(K<QLineEdit>(QStringLiteral("AdvEditMiejscowosc"))->text(), QStringLiteral("Kraków"));
    // Showing fills the bound controls from the settings again but leaves the memos alone, so the
    // unsaved text is still there.
    EXPECT_EQ(okno->MemoNaglowek->toPlainText(), QStringLiteral("Gabinet"));
    // The header lines come from the memo itself, so they follow the edit although nothing was
    // saved.
    EXPECT_EQ(okno->LinieNaglowka(), QStringList{QStringLiteral("Gabinet")});
}

TEST_F(OknoUstawien, DependentControlsFollowTheirCheckBoxes)
{
    // All three switches start off, so that the clicks below turn them on.
    Ust.gReceptaZmienrozmiarPapieru = false;
    Ust.ZapiszJakoPDF = false;
    Ust.gEwusAktive = false;
    Pokaz();
    // isHidden() tells whether the control itself was hidden. isVisible() would not do, because it
    // is also false for a control on a page that is not the current one.
    EXPECT_TRUE(K<QWidget>(QStringLiteral("AdvEditSzerokoscPapieru"))->isHidden());
    EXPECT_FALSE(K<QWidget>(QStringLiteral("CheckBoxZapisujJakoPDFOpis"))->isEnabled());
    EXPECT_TRUE(K<QWidget>(QStringLiteral("PaneleWUS"))->isHidden());
    K<QCheckBox>(QStringLiteral("CheckBoxZmienParametryRecepty"))->click();
    K<QCheckBox>(QStringLiteral("CheckBoxZapisujJakoPDF"))->click();
    K<QCheckBox>(QStringLiteral("CheckBoxeWus"))->click();
    // The paper height is looked at here and the width before the click, so both fields of the
    // pair are touched.
    EXPECT_FALSE(K<QWidget>(QStringLiteral("AdvEditWysokoscPapieru"))->isHidden());
    EXPECT_TRUE(K<QWidget>(QStringLiteral("CheckBoxZapisujJakoPDFAutomatycznie"))->isEnabled());
    EXPECT_FALSE(K<QWidget>(QStringLiteral("PaneleWUS"))->isHidden());
}

TEST(OtworzStroneFaktur, OnlyAnHttpsAddressIsOpened)
{
    Komunikaty k;
    QStringList otwarte;
    // The lambda takes the place of the browser and notes the address; returning true reports it
    // as opened. Messages go to k instead of the screen.
    UstawOtwieraczStronFaktur(
        [&](const QString& a) {
            otwarte << a;
            return true;
        },
        &k);
    const QString brak = QStringLiteral("Nie zdefiniowana adresu strony WWW do wystawiania faktur (Ustawienia -> Integracja)!");
    const QString nieHttps =
        QStringLiteral("Adres strony WWW do wystawiania faktur musi zaczynać się od [https] (Ustawienia -> Integracja)!");
    struct Przypadek {
        const char* adres;
        bool otwarty;
        QString komunikat;
    };
    // The scheme is compared without regard to letter case, so "HTTPS" passes. "httpsx" shows that
    // a check for the leading letters "https" would not be enough.
    const Przypadek przypadki[] = {
        {"", false, brak},
        {"http://faktury.example/", false, nieHttps},
        {"HTTPS://faktury.example/wystaw", true, QString()},
        {"https://faktury.example/", true, QString()},
        {"httpsx://faktury.example/", false, nieHttps},
    };
    // This test has no fixture and changes the program's own settings, so it keeps the old address
    // and puts it back itself.
    const QString stary = Ust.FakturaWWW;
    for (const Przypadek& p : przypadki) {
        otwarte.clear();
        k.pokazane.clear();
        Ust.FakturaWWW = QString::fromLatin1(p.adres);
        OtworzStroneFaktur();
        EXPECT_EQ(otwarte.size(), p.otwarty ? 1 : 0) << p.adres;
        // Exactly one message is expected for a refused address and none for an opened one.
        EXPECT_EQ(k.pokazane, p.komunikat.isEmpty() ? QStringList() : QStringList{p.komunikat}) << p.adres;
    }
    Ust.FakturaWWW = stary;
    // The opener refers to the locals of this test, so it must not stay behind when they are gone.
    UstawOtwieraczStronFaktur(nullptr);
}
