// The ten examination forms on the offscreen platform. Their controls are checked against klucze.txt, a
// list of every form's keys, labels, units and list items written down from the forms' key lists apart
// from the program's own tables: a stored examination keeps a list as its item's position, so a key, an
// item or its order that drifts would silently change the meaning of every stored text.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtCore/QTimer>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "data/raport/RaportForm.h"
#include "forms/FormularzeBadan.h"
#include "forms/ui/TFormBadanie.h"
#include "forms/ui/UslugiFormularzyImpl.h"
#include "visits/ui/TFormSlownikWybor.h"

namespace {

// Holds one key line of klucze.txt: key, type, labels, unit, items and dictionary mark come from
// its tab-separated columns, while Sekcja is carried over from the last "# " line above it.
struct KluczWzorca {
    QString Klucz;
    // The tests branch on this word. A list saves the position of its item, a combo saves its
    // text.
    QString Typ;  // edit, memo, list, combo
    QStringList Etykiety;
    QString Jednostka;
    QStringList Pozycje;
    bool Slownik = false;
    QString Sekcja;
};

// The order of Klucze is part of what is tested: entry i is compared with entry i of the form's
// KontrolkiFormularza().
struct FormularzWzorca {
    QString Klasa, Tytul, KluczSlownika, TytulSlownika;
    int Rodzaj = 0;
    QStringList Sekcje;  // the scrolling box's sections in order ("Header" is the panel above it)
    QList<KluczWzorca> Klucze;
};

// Reads the file in one pass, with the line's prefix choosing the case: "= " opens a form, "# "
// sets the section, and a non-empty line of another kind is a key of the form opened last. The
// order therefore matters, since last() needs a form to exist already. A file that cannot be
// opened gives an empty list, which the first test reports.
QList<FormularzWzorca> Wzorzec()
{
    QList<FormularzWzorca> wynik;
    QFile f(QStringLiteral(MIR_TESTS_DIR "/forms/badania/klucze.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return wynik;
    QTextStream s(&f);
    s.setEncoding(QStringConverter::Utf8);
    QString sekcja;
    while (!s.atEnd()) {
        const QString linia = s.readLine();
        if (linia.isEmpty())
            continue;
        if (linia.startsWith(QLatin1String("= "))) {
            const QStringList c = linia.mid(2).split(QLatin1Char('\t'));
            // The file gives the kind number third, but Rodzaj stands fifth in the struct, hence
            // c[2] after c[3] and c[4]. A "= " line needs all five columns.
            wynik.append({c[0], c[1], c[3], c[4], c[2].toInt(), {}, {}});
        } else if (linia.startsWith(QLatin1String("# "))) {
            // A "# " line with nothing after it gives an empty caption. It still goes into Sekcje,
            // so the number of sections stays right, and the tests then skip comparing the caption
            // itself.
            sekcja = linia.mid(2);
            if (sekcja != QLatin1String("Header"))
                wynik.last().Sekcje << sekcja;
        } else {
            // Empty columns are kept by split(), so a key line must have its tabs even where the
            // label, unit or items are blank: c[5] is read for every key.
            const QStringList c = linia.split(QLatin1Char('\t'));
            KluczWzorca k;
            k.Klucz = c[0];
            k.Typ = c[1];
            if (!c[2].isEmpty())
                k.Etykiety = c[2].split(QStringLiteral(" / "));
            k.Jednostka = c[3];
            // Only fixed lists have items to compare. A combo takes its items at run time from the
            // device source that Form() sets.
            if (k.Typ == QLatin1String("list"))
                k.Pozycje = c[4].split(QLatin1Char('|'));
            k.Slownik = c[5] == QLatin1String("d");
            k.Sekcja = sekcja;
            wynik.last().Klucze << k;
        }
    }
    return wynik;
}

// Parses the file on the first call and hands out the same list afterwards, so references to its
// entries stay valid for the whole test run.
const QList<FormularzWzorca>& Formularze()
{
    static const QList<FormularzWzorca> w = Wzorzec();
    return w;
}

const FormularzWzorca& FormularzRodzaju(int rodzaj)
{
    for (const FormularzWzorca& f : Formularze())
        if (f.Rodzaj == rodzaj)
            return f;
    // The result is a reference, so the answer for an unknown kind has to be static as well. Its
    // empty Klucze is what makes the first test fail for a kind that the file lacks.
    static FormularzWzorca brak;
    return brak;
}

// Takes its list by value, so sorting leaves the caller's list in its own order.
QStringList Posortowane(QStringList l)
{
    l.sort();
    return l;
}

// The captions of the section a control lies in: the nearest section panel's title button.
QString SekcjaKontrolki(QWidget* w, QWidget* przewijanie)
{
    // Climbs from the control towards the window and takes the first title button met. Reaching
    // the parent of the scrolling box without finding one means that the control sits outside the
    // sections, in the panel above.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (p == przewijanie->parentWidget())
            return QStringLiteral("Header");
        // Only direct children count. A search through all descendants could find the title of a
        // neighbouring section as soon as the climb reached a panel that holds several.
        for (QToolButton* b : p->findChildren<QToolButton*>(QStringLiteral("SekcjaTytul"), Qt::FindDirectChildrenOnly))
            return b->text();
    }
    return QStringLiteral("Header");
}

// Gives the tests their forms with the messages and the device list under the test's control, and
// builds the stored texts that they load and compare.
class Badania : public ::testing::Test {
protected:
    // Accepts kinds 2 to 11 only, because FormularzBadania() returns null for 1 and 12 and the
    // result is dereferenced here. The device source and the message recorder are set anew on each
    // call, since the form keeps a pointer to a member of the current fixture. Call this before
    // WczytajDane(), which fills the device combo.
    TFormBadanie& Form(int rodzaj, const QString& aparaty = QStringLiteral("Aparat A\nAparat B"))
    {
        TFormBadanie* f = FormularzBadania(rodzaj);
        // Captured by value, because the form calls the function long after the argument of Form()
        // has gone.
        f->ZrodloAparatow = [aparaty] { return aparaty; };
        f->Komunikaty = &komunikaty;
        return *f;
    }
    // Turns saved text back into items, so that tests can compare names and values instead of raw
    // text.
    static mir::RaportForm Odczyt(const QString& tekst)
    {
        mir::RaportForm r;
        mir::WczytajRaportZTekstu(r, tekst);
        return r;
    }
    // A stored text that gives every key of the form a value, in the form's key order.
    static mir::RaportForm PelnyRaport(const FormularzWzorca& f)
    {
        mir::RaportForm r;
        for (const KluczWzorca& k : f.Klucze) {
            QString w;
            // The last position is the strictest choice: a list of five items gets "4", which a
            // list that has lost an item could not hold.
            if (k.Typ == QLatin1String("list"))
                w = QString::number(k.Pozycje.size() - 1);
            else if (k.Typ == QLatin1String("combo"))
                w = QStringLiteral("Aparat B");
            else if (k.Typ == QLatin1String("memo"))
                w = QStringLiteral("Żółć %1\r\ndruga linia").arg(k.Klucz);
            else
                w = QStringLiteral("ąę %1").arg(k.Klucz);
            mir::DodajPozycjeRaportu(r, k.Klucz, w);
        }
        return r;
    }

    FakeUslugi uslugi;
    wspolne::ZapisKomunikatow komunikaty;
};

TEST_F(Badania, TheFixtureHoldsTheTenForms)
{
    // The other tests loop over Formularze() and would pass without checking anything if the file
    // were not read, so the size is asserted here. Ten entries, with every kind from 2 to 11
    // found, also mean that no kind appears twice.
    ASSERT_EQ(Formularze().size(), 10);
    for (int rodzaj = 2; rodzaj <= 11; ++rodzaj)
        EXPECT_FALSE(FormularzRodzaju(rodzaj).Klucze.isEmpty()) << rodzaj;
    EXPECT_EQ(FormularzBadania(1), nullptr);
    EXPECT_EQ(FormularzBadania(12), nullptr);
}

TEST_F(Badania, EveryFormsControlsFollowItsKeyList)
{
    for (const FormularzWzorca& wz : Formularze()) {
        SCOPED_TRACE(wz.Klasa.toStdString());
        TFormBadanie& f = Form(wz.Rodzaj);
        EXPECT_EQ(QString::fromLatin1(f.metaObject()->className()), wz.Klasa);
        EXPECT_EQ(f.windowTitle(), wz.Tytul);
        EXPECT_EQ(f.Opis().KluczSlownika, wz.KluczSlownika);
        EXPECT_EQ(f.Opis().TytulSlownika, wz.TytulSlownika);

        QStringList sekcje;
        for (QToolButton* b : f.ScrollBox1->widget()->findChildren<QToolButton*>(QStringLiteral("SekcjaTytul")))
            sekcje << b->text();
        // Has to be an assertion that stops the test, because the loop below indexes wz.Sekcje by
        // the position of the button.
        ASSERT_EQ(sekcje.size(), wz.Sekcje.size());
        for (int i = 0; i < sekcje.size(); ++i)
            if (!wz.Sekcje[i].isEmpty()) {  // a form's only section may go without a caption of its own
                EXPECT_EQ(sekcje[i].toStdString(), wz.Sekcje[i].toStdString());
            }

        QStringList klucze, oczekiwane;
        for (QWidget* w : f.KontrolkiFormularza())
            klucze << w->objectName();
        for (const KluczWzorca& k : wz.Klucze)
            oczekiwane << k.Klucz;
        // Compares names and order in one string, so a failure prints both lists in full. It must
        // stop the test: the loop below pairs control i with key i.
        ASSERT_EQ(klucze.join(QLatin1Char(' ')).toStdString(), oczekiwane.join(QLatin1Char(' ')).toStdString());

        // Labels are matched to controls through the keys listed in their properties. One label
        // may serve several keys and one key may have several labels, so the texts are gathered
        // per key first.
        QMap<QString, QStringList> etykiety, jednostki;
        for (QLabel* l : f.findChildren<QLabel*>()) {
            for (const QString& k : l->property("dla").toStringList())
                etykiety[k] << l->text();
            for (const QString& k : l->property("jednostkaDla").toStringList())
                jednostki[k] << l->text();
        }
        const QList<QWidget*> kontrolki = f.KontrolkiFormularza();
        for (int i = 0; i < kontrolki.size(); ++i) {
            QWidget* w = kontrolki[i];
            const KluczWzorca& k = wz.Klucze[i];
            SCOPED_TRACE(k.Klucz.toStdString());
            // The stored controls carry 10, while the price box, which is not part of the stored
            // text, carries 0 in the price test.
            EXPECT_EQ(w->property("Tag").toInt(), 10);
            const QString klasa = w->property("vclClass").toString();
            if (k.Typ == QLatin1String("edit")) {
                EXPECT_TRUE(qobject_cast<QLineEdit*>(w));
                EXPECT_EQ(klasa, QStringLiteral("TLabeledEdit"));
            } else if (k.Typ == QLatin1String("memo")) {
                EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(w));
                EXPECT_EQ(klasa, QStringLiteral("TMemo"));
            } else {
                auto* c = qobject_cast<QComboBox*>(w);
                ASSERT_TRUE(c);
                EXPECT_EQ(klasa, QStringLiteral("TAdvComboBox"));
                // Being editable is what separates a combo from a list here, and only the list has
                // items fixed in klucze.txt.
                EXPECT_EQ(c->isEditable(), k.Typ == QLatin1String("combo"));
                if (!c->isEditable()) {
                    QStringList pozycje;
                    for (int j = 0; j < c->count(); ++j)
                        pozycje << c->itemText(j);
                    EXPECT_EQ(pozycje.join(QLatin1Char('|')).toStdString(), k.Pozycje.join(QLatin1Char('|')).toStdString());
                }
            }
            // Both sides are sorted because the order in which findChildren() meets the labels
            // need not be the order in the file. Units are joined unsorted below, so a second unit
            // label on a key would show as a difference.
            EXPECT_EQ(Posortowane(etykiety.value(k.Klucz)).join(QStringLiteral(" / ")).toStdString(),
                      Posortowane(k.Etykiety).join(QStringLiteral(" / ")).toStdString());
            EXPECT_EQ(jednostki.value(k.Klucz).join(QLatin1Char('|')).toStdString(), k.Jednostka.toStdString());
            const QString sekcja = SekcjaKontrolki(w, f.ScrollBox1);
            if (!k.Sekcja.isEmpty()) {
                EXPECT_EQ(sekcja.toStdString(), k.Sekcja.toStdString());
            }
        }
        // A picture of each form filled from a full text, for the reviewer, when asked for.
        if (const QByteArray folder = qgetenv("MIR_ZRZUT_BADAN"); !folder.isEmpty()) {
            f.WczytajDane(QStringLiteral("Badanie"), 150, mir::ZamienRaportNaTekst(PelnyRaport(wz)));
            f.show();
            // Lets the layout and painting finish before the grab; the range of the scroll bar
            // used below also depends on it.
            QApplication::processEvents();
            f.grab().save(QStringLiteral("%1/badanie_%2.png").arg(QString::fromLocal8Bit(folder)).arg(wz.Rodzaj));
            f.ScrollBox1->verticalScrollBar()->setValue(f.ScrollBox1->verticalScrollBar()->maximum() / 2);
            QApplication::processEvents();
            f.grab().save(QStringLiteral("%1/badanie_%2_srodek.png").arg(QString::fromLocal8Bit(folder)).arg(wz.Rodzaj));
            f.hide();
        }
    }
}

TEST_F(Badania, ADoubleClickOnTheListedControlsOpensTheFormsDictionary)
{
    for (const FormularzWzorca& wz : Formularze()) {
        SCOPED_TRACE(wz.Klasa.toStdString());
        TFormBadanie& f = Form(wz.Rodzaj);
        const QList<QWidget*> kontrolki = f.KontrolkiFormularza();
        for (int i = 0; i < kontrolki.size(); ++i) {
            // Calls pile up in the recorder, so it is emptied for each control and the calls found
            // afterwards belong to this double click alone.
            uslugi.wywolania.clear();
            QWidget* w = kontrolki[i];
            // A plain text edit receives its mouse events on the viewport, not on the widget
            // itself.
            if (auto* m = qobject_cast<QPlainTextEdit*>(w))
                w = m->viewport();
            QTest::mouseDClick(w, Qt::LeftButton);
            // A control without the mark expects an empty list, so a dictionary opened from the
            // wrong control fails as well as one that does not open.
            const QStringList oczekiwane =
                wz.Klucze[i].Slownik ? QStringList{QStringLiteral("TFormSlownikWybor::WstawZeSlownika(%1,%2,false)")
                                                       .arg(wz.KluczSlownika, wz.TytulSlownika)}
                                     : QStringList();
            EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::")).join(QLatin1Char('|')).toStdString(),
                      oczekiwane.join(QLatin1Char('|')).toStdString())
                << wz.Klucze[i].Klucz.toStdString();
        }
    }
}

TEST_F(Badania, TheDictionaryReplacesAMemoAndAppendsToAnEdit)
{
    TFormBadanie& f = Form(3);
    auto* memo = f.findChild<QPlainTextEdit*>(QStringLiteral("TD_WN"));
    auto* edycja = f.findChild<QLineEdit*>(QStringLiteral("TD_TK_P_S"));
    ASSERT_TRUE(memo && edycja);
    memo->setPlainText(QStringLiteral("stary wniosek"));
    edycja->setText(QStringLiteral("4 mm"));
    // The dictionary is filled by hand and never shown; only the way it writes the chosen entries
    // is tested. A memo loses its old text and gets one entry per line, while an edit keeps "4 mm"
    // and gets the entries after a space, joined by commas.
    TFormSlownikWybor slownik;
    slownik.Klucz = f.Opis().KluczSlownika;
    slownik.Wybrane = QStringList{QStringLiteral("bez zmian"), QStringLiteral("kontrola za rok")};
    slownik.ZapiszDoKontrolki(memo);
    slownik.ZapiszDoKontrolki(edycja);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("bez zmian\nkontrola za rok"));
    EXPECT_EQ(edycja->text(), QStringLiteral("4 mm bez zmian, kontrola za rok"));
}

TEST_F(Badania, AFullTextLoadsAndSavesTheSameItemsAndAnUntouchedFormTheSameText)
{
    for (const FormularzWzorca& wz : Formularze()) {
        SCOPED_TRACE(wz.Klasa.toStdString());
        TFormBadanie& f = Form(wz.Rodzaj);
        const mir::RaportForm pelny = PelnyRaport(wz);
        const QString tekst = mir::ZamienRaportNaTekst(pelny);
        f.WczytajDane(QStringLiteral("Badanie"), 150, tekst);
        f.ButtonZapiszClick();
        // For kind 2 this also needs the last item of LKEFM to be something other than the dash at
        // position 3, which would refuse the save.
        EXPECT_EQ(f.result(), OknoWpisu::mrOk);
        const mir::RaportForm zapisany = Odczyt(f.TekstFormularza);
        ASSERT_EQ(zapisany.Pozycje.size(), pelny.Pozycje.size());
        for (int i = 0; i < pelny.Pozycje.size(); ++i) {
            EXPECT_EQ(zapisany.Pozycje[i].Nazwa, pelny.Pozycje[i].Nazwa);
            // A memo's value is stored trimmed, so its last line break goes.
            EXPECT_EQ(zapisany.Pozycje[i].Wartosc.trimmed(), pelny.Pozycje[i].Wartosc.trimmed()) << pelny.Pozycje[i].Nazwa.toStdString();
        }
        // Copied before the next save overwrites TekstFormularza. The first round compares items,
        // since trimming may change the text; from the second round on, the form's own output has
        // to come back character for character.
        const QString pierwszy = f.TekstFormularza;
        f.WczytajDane(QStringLiteral("Badanie"), 150, pierwszy);
        f.ButtonZapiszClick();
        EXPECT_EQ(f.TekstFormularza, pierwszy);
        EXPECT_EQ(f.NazwaBadania, QStringLiteral("Badanie"));
        EXPECT_EQ(f.CenaBadania, 150);
    }
}

TEST_F(Badania, AnEmptyFormSavesOnlyItsListsAndTheDevice)
{
    // Two devices, no devices, and a list of blank lines only, which has to count as no devices.
    // Lists are stored even when untouched, as "0", and the device is stored even when empty,
    // whereas empty edits and memos leave no item.
    const struct {
        const char* aparaty;
        const char* zapisany;  // Specjalnosc as saved
    } przypadki[] = {{"Aparat A\nAparat B", "Aparat A"}, {"", ""}, {"\n  \n", ""}};
    for (const auto& p : przypadki) {
        for (const FormularzWzorca& wz : Formularze()) {
            SCOPED_TRACE(wz.Klasa.toStdString() + " / " + p.aparaty);
            TFormBadanie& f = Form(wz.Rodzaj, QString::fromUtf8(p.aparaty));
            f.WczytajDane(QStringLiteral("N"), 0, QString());
            for (QWidget* w : f.KontrolkiFormularza()) {
                if (auto* e = qobject_cast<QLineEdit*>(w)) {
                    EXPECT_TRUE(e->text().isEmpty());
                } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
                    EXPECT_TRUE(m->toPlainText().isEmpty());
                }
            }
            f.ButtonZapiszClick();
            mir::RaportForm oczekiwany;
            for (const KluczWzorca& k : wz.Klucze) {
                if (k.Typ == QLatin1String("list"))
                    mir::DodajPozycjeRaportu(oczekiwany, k.Klucz, QStringLiteral("0"));
                else if (k.Typ == QLatin1String("combo"))
                    mir::DodajPozycjeRaportu(oczekiwany, k.Klucz, QString::fromUtf8(p.zapisany));
            }
            EXPECT_EQ(Odczyt(f.TekstFormularza).Pozycje, oczekiwany.Pozycje);
            // A form may have no device combo, so the pointer is checked before its items are
            // counted.
            if (f.Specjalnosc) {
                EXPECT_EQ(f.Specjalnosc->count(), QString::fromUtf8(p.zapisany).isEmpty() ? 0 : 2);
            }
        }
    }
}

TEST_F(Badania, TheDeviceComboStartsWithItsTwoDevicesAndKeepsAStoredDeviceThatIsNoLongerListed)
{
    // Before any load the combo holds the two devices it is made with.
    TFormBadanieUSGTetnicDoglowowych nowy;
    ASSERT_TRUE(nowy.Specjalnosc);
    EXPECT_EQ(nowy.Specjalnosc->count(), 2);
    EXPECT_EQ(nowy.Specjalnosc->currentText(), QStringLiteral("GE Vivid 7 Dimension M3S, M4S, 3V, 10L, 9L, 6T"));
    EXPECT_EQ(nowy.Specjalnosc->itemText(1), QStringLiteral("GE Vivid 7 Expert - głowice M3S, 3V, 10L, 9L"));

    TFormBadanie& f = Form(4);
    f.WczytajDane(QStringLiteral("USG"), 80, QStringLiteral("Specjalnosc\r\nStary aparat, głowica 3V\r\n#@#\r\n"));
    EXPECT_EQ(f.Specjalnosc->currentText(), QStringLiteral("Stary aparat, głowica 3V"));
    // Still two items: the stored device is shown as the combo's text and is not added to its
    // list.
    EXPECT_EQ(f.Specjalnosc->count(), 2);
    f.ButtonZapiszClick();
    EXPECT_EQ(mir::ZnajdzPozycjeRaportu(Odczyt(f.TekstFormularza), QStringLiteral("Specjalnosc")).Wartosc,
              QStringLiteral("Stary aparat, głowica 3V"));
    // "Wyczyść" brings back the first device of the list.
    f.WyczyscFormularz();
    EXPECT_EQ(f.Specjalnosc->currentText(), QStringLiteral("Aparat A"));
}

TEST_F(Badania, TheEFMethodDashIsRefusedAndNothingIsStored)
{
    TFormBadanie& f = Form(2);
    const QString tekst = QStringLiteral("LKEFM\r\n1\r\n#@#\r\nLKEFV\r\n55\r\n#@#\r\n");
    f.WczytajDane(QStringLiteral("Echo"), 200, tekst);
    auto* metoda = f.findChild<QComboBox*>(QStringLiteral("LKEFM"));
    ASSERT_TRUE(metoda);
    EXPECT_EQ(metoda->currentIndex(), 1);
    // Position 3 is the dash. The name is changed as well, to show that a refused save leaves
    // NazwaBadania alone too, not just the text.
    metoda->setCurrentIndex(3);
    f.AdvEditNazwa->setText(QStringLiteral("Inna nazwa"));
    f.show();
    QTest::mouseClick(f.ButtonZapisz, Qt::LeftButton);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Wybierz prawidłową metodę oceny frakcji wyrzucania EF!")});
    EXPECT_TRUE(f.isVisible());
    // After a load TekstFormularza holds the loaded text, so finding it unchanged proves that the
    // refused save wrote nothing.
    EXPECT_EQ(f.TekstFormularza, tekst);
    EXPECT_EQ(f.NazwaBadania, QStringLiteral("Echo"));
    // Any other method saves.
    metoda->setCurrentIndex(4);
    QTest::mouseClick(f.ButtonZapisz, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(mir::ZnajdzPozycjeRaportu(Odczyt(f.TekstFormularza), QStringLiteral("LKEFM")).Wartosc, QStringLiteral("4"));
    EXPECT_EQ(f.NazwaBadania, QStringLiteral("Inna nazwa"));
}

TEST_F(Badania, ClearingKeepsTheNameAndPriceAndASecondLoadShowsOnlyItsOwnValues)
{
    auto& f = static_cast<TFormBadanieUSGTetnicNerkowych&>(Form(6));
    f.WczytajDane(QStringLiteral("Nerki"), 120,
                  QStringLiteral("TN_A_B\r\n2\r\n#@#\r\nTN_A_S\r\n21\r\n#@#\r\nTN_W\r\nwniosek\r\n#@#\r\n"));
    // The flag has to be down again after a load and, below, after a clear.
    EXPECT_FALSE(f.Wczytywanie);
    f.AdvEditNazwa->setText(QStringLiteral("Nerki 2"));
    f.AdvEditCena->setText(QStringLiteral("130"));
    f.Specjalnosc->setCurrentIndex(1);
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    EXPECT_FALSE(f.Wczytywanie);
    EXPECT_EQ(f.findChild<QComboBox*>(QStringLiteral("TN_A_B"))->currentIndex(), 0);
    EXPECT_TRUE(f.findChild<QLineEdit*>(QStringLiteral("TN_A_S"))->text().isEmpty());
    EXPECT_TRUE(f.findChild<QPlainTextEdit*>(QStringLiteral("TN_W"))->toPlainText().isEmpty());
    EXPECT_EQ(f.Specjalnosc->currentIndex(), 0);
    EXPECT_EQ(f.AdvEditNazwa->text(), QStringLiteral("Nerki 2"));
    EXPECT_EQ(f.AdvEditCena->text(), QStringLiteral("130"));

    f.WczytajDane(QStringLiteral("Pierwszy"), 1, QStringLiteral("TN_A_S\r\n21\r\n#@#\r\nTN_NP_E\r\n1\r\n#@#\r\n"));
    // TN_A_S and TN_NP_E were set by the load before and are absent here, so they must fall back
    // to empty and 0. NIEZNANY matches no control and must not disturb the rest.
    f.WczytajDane(QStringLiteral("Drugi"), 2, QStringLiteral("TN_W\r\ndrugi\r\n#@#\r\nNIEZNANY\r\nx\r\n#@#\r\n"));
    EXPECT_TRUE(f.findChild<QLineEdit*>(QStringLiteral("TN_A_S"))->text().isEmpty());
    EXPECT_EQ(f.findChild<QComboBox*>(QStringLiteral("TN_NP_E"))->currentIndex(), 0);
    EXPECT_EQ(f.findChild<QPlainTextEdit*>(QStringLiteral("TN_W"))->toPlainText(), QStringLiteral("drugi"));
    EXPECT_EQ(f.AdvEditNazwa->text(), QStringLiteral("Drugi"));
    EXPECT_EQ(f.AdvEditCena->text(), QStringLiteral("2"));
}

TEST_F(Badania, ThePriceIsWholeZlotyAndTheHeaderIsNotStored)
{
    TFormBadanie& f = Form(10);
    f.WczytajDane(QStringLiteral("Podmiotowe"), 40, QString());
    EXPECT_EQ(f.AdvEditCena->property("Tag").toInt(), 0);
    EXPECT_EQ(f.AdvEditCena->alignment() & Qt::AlignRight, Qt::AlignRight);
    const struct {
        const char* wpisane;
        int cena;
    } przypadki[] = {{"", 0}, {"12a5", 125}, {"-7", 7}, {"99999999999", 999999999}};
    for (const auto& p : przypadki) {
        f.AdvEditCena->clear();
        // Typed key by key, as a user would, so unwanted characters are dropped one at a time:
        // "12a5" leaves 125 and "-7" leaves 7. Eleven nines stop at nine digits, which still fits
        // an int. An empty box counts as 0.
        QTest::keyClicks(f.AdvEditCena, QString::fromLatin1(p.wpisane));
        f.ButtonZapiszClick();
        EXPECT_EQ(f.CenaBadania, p.cena) << p.wpisane;
    }
    // Name and price are set, yet the text is empty, so neither of them goes into it.
    EXPECT_TRUE(f.TekstFormularza.isEmpty());
}

TEST_F(Badania, CloseAsksAndOnlyYesClosesWithAResultOtherThanOK)
{
    TFormBadanie& f = Form(11);
    f.WczytajDane(QStringLiteral("Przedmiotowe"), 0, QStringLiteral("BPRZ_B\r\nmiękki\r\n#@#\r\n"));
    // Used up in order: the first question gets No, the second Yes.
    komunikaty.odpowiedzi = {false, true};
    int wynik = -1;
    // Queued before ShowModal(), which does not return until the window closes; the clicks run
    // inside its event loop. If Yes failed to close the window, the call below would not come
    // back.
    QTimer::singleShot(0, &f, [&] {
        QTest::mouseClick(f.Button1, Qt::LeftButton);  // No: stays open
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("BPRZ_B"))->text(), QStringLiteral("miękki"));
        QTest::mouseClick(f.Button1, Qt::LeftButton);  // Yes
    });
    wynik = f.ShowModal();
    EXPECT_NE(wynik, OknoWpisu::mrOk);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(komunikaty.pytania.size(), 2);
    EXPECT_EQ(komunikaty.pytania.value(0), QStringLiteral("Uwaga|Czy na pewno zamknąć?"));
}

TEST_F(Badania, TheWheelMovesTheBoxByFiveAndNeverAboveTheTop)
{
    TFormBadanie& f = Form(8);
    f.WczytajDane(QString(), 0, QString());
    f.resize(1000, 600);
    f.show();
    QApplication::processEvents();
    QScrollBar* pasek = f.ScrollBox1->verticalScrollBar();
    // The steps below go as far as 20, so a shorter range would stop the bar early and hide a
    // wrong step. The fixed window size and the shown window give the bar its range.
    ASSERT_GT(pasek->maximum(), 20);
    // Sends the event straight to the target with the turn in the angle delta, where 120 is one
    // notch. One notch moves the bar by 5, so -240 takes it from 5 to 15.
    auto kolko = [&](QWidget* cel, int delta) {
        QWheelEvent e(QPointF(5, 5), cel->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(cel, &e);
    };
    kolko(f.ScrollBox1->viewport(), -120);
    EXPECT_EQ(pasek->value(), 5);
    kolko(f.ScrollBox1->viewport(), -240);
    EXPECT_EQ(pasek->value(), 15);
    // Over a list the user has not entered, the wheel scrolls the form and leaves the list's value.
    auto* lista = f.findChild<QComboBox*>(QStringLiteral("TP_TT"));
    kolko(lista, -120);
    EXPECT_EQ(lista->currentIndex(), 0);
    EXPECT_EQ(pasek->value(), 20);
    // Five notches up would be 25, more than the 20 scrolled so far, so the bar has to stop at 0.
    kolko(f.ScrollBox1->viewport(), 120 * 5);
    EXPECT_EQ(pasek->value(), 0);
    f.ScrollBox1MouseWheelUp();
    EXPECT_EQ(pasek->value(), 0);
    f.hide();
}

TEST_F(Badania, TheServiceGivesTheVisitWindowTheFormOfAKind)
{
    UslugiFormularzyImpl uslugiFormularzy;
    EXPECT_EQ(uslugiFormularzy.FormBadanie(1), nullptr);
    EXPECT_EQ(uslugiFormularzy.FormBadanie(12), nullptr);
    for (int rodzaj = 2; rodzaj <= 11; ++rodzaj) {
        // Only namespaces and types are looked up before "::", so the fixture's member uslugi does
        // not get in the way of the namespace.
        uslugi::TFormBadanie* b = uslugiFormularzy.FormBadanie(rodzaj);
        ASSERT_TRUE(b);
        TFormBadanie& f = Form(rodzaj);
        // Loads through the service and reads the window from Form(), which proves that both reach
        // the same form. Name and price differ for each kind, so two kinds mixed up would show.
        b->WczytajDane(QStringLiteral("Badanie %1").arg(rodzaj), rodzaj, QString());
        EXPECT_EQ(f.AdvEditNazwa->text(), QStringLiteral("Badanie %1").arg(rodzaj));
        EXPECT_EQ(QString::fromLatin1(f.metaObject()->className()), FormularzRodzaju(rodzaj).Klasa);
        f.ButtonZapiszClick();
        EXPECT_EQ(b->NazwaBadania(), QStringLiteral("Badanie %1").arg(rodzaj));
        EXPECT_EQ(b->CenaBadania(), rodzaj);
        EXPECT_EQ(b->TekstFormularza(), f.TekstFormularza);
    }
}

}  // namespace
