// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The controls serializer over one small form holding every kind of control.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include "data/raport/RaportFormKontrolki.h"

using namespace mir;

namespace {

// The serializer handles controls whose "Tag" property equals the number passed to it. Most
// controls of the test form carry this one.
constexpr int kTag = 10;

// A form whose declared order differs from Qt's child order: the memo and the check list are created
// first, and the edits live in a group box.
class FormularzTestowy : public QWidget, public KolejnoscKontrolek {
public:
    FormularzTestowy()
    {
        // Qt keeps children in creation order, so creating the memo and the list first makes a
        // walk over the children differ from the order in KontrolkiFormularza.
        memo = dodaj<QPlainTextEdit>("MemoUwagi", "TMemo", kTag);
        lista = dodaj<QListWidget>("CheckListObjawy", "TCheckListBox", kTag);
        for (const QString& t : {QStringLiteral("Ból głowy"), QStringLiteral("Nudności"), QStringLiteral("Gorączka")}) {
            // Passing the list as parent also appends the item, so no separate add call is needed.
            auto* it = new QListWidgetItem(t, lista);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
        // The two edits become children of the group box instead of direct children of the form.
        auto* grupa = new QGroupBox(this);
        imie = dodaj<QLineEdit>("LabeledEditImie", "TLabeledEdit", kTag, grupa);
        wiek = dodaj<QLineEdit>("AdvEditWiek", "TAdvEdit", kTag, grupa);
        rich = dodaj<QTextEdit>("RichOpis", "TMemo", kTag);
        rich->setAcceptRichText(false);
        // The two combo boxes carry the same vclClass and differ in being editable. That decides
        // what is stored: an index for the fixed list, the text for the editable one.
        comboLista = dodaj<QComboBox>("ComboLista", "TAdvComboBox", kTag);
        comboLista->addItems({"wybierz", "LEK", "FEL"});
        comboTekst = dodaj<QComboBox>("ComboTekst", "TAdvComboBox", kTag);
        comboTekst->setEditable(true);
        comboTekst->addItems({"nie dotyczy", "4 Porada", "9 Badanie"});

        // Never touched by the serializer with tag 10.
        editZwykly = dodaj<QLineEdit>("EditZwykly", "TEdit", kTag);
        comboZwykly = dodaj<QComboBox>("ComboZwykly", "TComboBox", kTag);
        comboZwykly->addItems({"a", "b", "c"});
        checkBox = dodaj<QCheckBox>("CheckBoxZgoda", "TCheckBox", kTag);
        radio = dodaj<QRadioButton>("RadioTak", "TRadioButton", kTag);
        data = dodaj<QDateEdit>("DataBadania", "TDateTimePicker", kTag);
        spin = dodaj<QSpinBox>("SpinIlosc", "TSpinEdit", kTag);
        // Created without dodaj so that the "Tag" property is missing. Its class would be
        // accepted, which leaves the missing tag as the sole reason to skip it.
        editBezTagu = new QLineEdit(this);
        editBezTagu->setObjectName("EditBezTagu");
        editBezTagu->setProperty("vclClass", "TLabeledEdit");
        // An accepted class and tag but an empty name: a record item would have no key to be found
        // by.
        editBezNazwy = dodaj<QLineEdit>("", "TLabeledEdit", kTag);
        // Carries a different tag, so a pass with tag 10 must skip it and a pass with -200 must
        // pick it up.
        editGin = dodaj<QLineEdit>("GIN_WYWIAD_PZ", "TLabeledEdit", -200);
        // Declared as "TMemo" while the widget is really a line edit. The serializer must leave
        // such a mismatch alone.
        memoZlyTyp = dodaj<QLineEdit>("MemoZlyTyp", "TMemo", kTag);
    }

    // This order becomes the order of the collected record. Controls that must be skipped are
    // listed too, so it is the serializer's filter that leaves them out and not this list.
    QList<QWidget*> KontrolkiFormularza() const override
    {
        return {imie,       wiek,     editZwykly, memo,  rich,  lista,       comboLista,   comboTekst, comboZwykly,
                checkBox,   radio,    data,       spin,  editBezTagu, editBezNazwy, editGin,   memoZlyTyp};
    }

    // The state of every control that tag 10 must leave alone.
    QStringList StanNietykalnych() const
    {
        // Turns the states into strings so that one comparison before and after a run covers them
        // together.
        return {editZwykly->text(),
                QString::number(comboZwykly->currentIndex()),
                QString::number(checkBox->isChecked()),
                QString::number(radio->isChecked()),
                data->date().toString(Qt::ISODate),
                QString::number(spin->value()),
                editBezTagu->text(),
                editBezNazwy->text(),
                editGin->text(),
                memoZlyTyp->text()};
    }

    // The values differ from the defaults of a new control; otherwise a wrongly cleared control
    // would look untouched.
    void UstawNietykalne()
    {
        editZwykly->setText("zwykły");
        comboZwykly->setCurrentIndex(2);
        checkBox->setChecked(true);
        radio->setChecked(true);
        data->setDate(QDate(2024, 3, 5));
        spin->setValue(7);
        editBezTagu->setText("bez tagu");
        editBezNazwy->setText("bez nazwy");
        editGin->setText("ginekologia");
        memoZlyTyp->setText("zły typ");
    }

    // Finds items by their exact visible text. A text that matches no item changes nothing, so a
    // typo in a test would go unnoticed here.
    void Zaznacz(const QString& tekst, bool zaznacz = true)
    {
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->text() == tekst)
                lista->item(i)->setCheckState(zaznacz ? Qt::Checked : Qt::Unchecked);
    }
    // Returns the texts in list order, whatever order they were ticked in.
    QStringList Zaznaczone() const
    {
        QStringList z;
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->checkState() == Qt::Checked)
                z << lista->item(i)->text();
        return z;
    }

    // These pointers do not own the widgets. Qt's parent tree does, and it deletes them together
    // with the form.
    QPlainTextEdit* memo;
    QListWidget* lista;
    QLineEdit* imie;
    QLineEdit* wiek;
    QTextEdit* rich;
    QComboBox* comboLista;
    QComboBox* comboTekst;
    QLineEdit* editZwykly;
    QComboBox* comboZwykly;
    QCheckBox* checkBox;
    QRadioButton* radio;
    QDateEdit* data;
    QSpinBox* spin;
    QLineEdit* editBezTagu;
    QLineEdit* editBezNazwy;
    QLineEdit* editGin;
    QLineEdit* memoZlyTyp;

private:
    // Sets the three things the serializer selects by: object name, "vclClass" and "Tag". Without
    // an explicit parent the control is placed on the form itself.
    template <class T>
    T* dodaj(const char* nazwa, const char* klasa, int tag, QWidget* rodzic = nullptr)
    {
        T* w = new T(rodzic ? rodzic : this);
        w->setObjectName(QString::fromUtf8(nazwa));
        w->setProperty("vclClass", QString::fromLatin1(klasa));
        w->setProperty("Tag", tag);
        return w;
    }
};

// Pairs in record order, so a comparison checks the collecting order as well as the values.
std::vector<std::pair<QString, QString>> Pary(const RaportForm& f)
{
    std::vector<std::pair<QString, QString>> v;
    for (const RaportItem& p : f.Pozycje)
        v.emplace_back(p.Nazwa, p.Wartosc);
    return v;
}

// Googletest builds a new fixture for each test, so the form and the record start fresh.
class SerializatorKontrolek : public ::testing::Test {
protected:
    FormularzTestowy f;
    RaportForm raport;
};

}  // namespace

TEST_F(SerializatorKontrolek, KontrolkiInnychKlasTaguINazwyNigdyNieSaZmieniane)
{
    f.UstawNietykalne();
    const QStringList przed = f.StanNietykalnych();
    // The record holds new values under the names of protected controls. If the filter let one
    // through, mode 3 would write "nowy" or "0" into it and the state comparison would fail.
    DodajPozycjeRaportu(raport, "EditZwykly", "nowy");
    DodajPozycjeRaportu(raport, "ComboZwykly", "0");
    DodajPozycjeRaportu(raport, "EditBezTagu", "nowy");
    DodajPozycjeRaportu(raport, "GIN_WYWIAD_PZ", "nowy");
    DodajPozycjeRaportu(raport, "MemoZlyTyp", "nowy");
    for (int tryb : {0, 1, 3}) {
        ZapiszKontrolkiFormularza(raport, &f, tryb, kTag);
        EXPECT_EQ(f.StanNietykalnych(), przed) << "tryb " << tryb;
    }
    // Mode 2 runs last because it replaces the record, and mode 3 needs the prepared entries. The
    // loop below then checks the other direction: skipped controls must not be collected either.
    ZapiszKontrolkiFormularza(raport, &f, 2, kTag);
    EXPECT_EQ(f.StanNietykalnych(), przed);
    for (const RaportItem& p : raport.Pozycje) {
        EXPECT_NE(p.Nazwa, QStringLiteral("EditZwykly"));
        EXPECT_NE(p.Nazwa, QStringLiteral("ComboZwykly"));
        EXPECT_NE(p.Nazwa, QStringLiteral("EditBezTagu"));
        EXPECT_NE(p.Nazwa, QStringLiteral("GIN_WYWIAD_PZ"));
        EXPECT_NE(p.Nazwa, QStringLiteral("MemoZlyTyp"));
        EXPECT_FALSE(p.Nazwa.isEmpty());
    }
}

// Mode 0 fills text controls with their own object names and sets both combo boxes to index 1,
// which is "4 Porada" in the editable one. Ticks stay as they were, and nothing is added to the
// record.
TEST_F(SerializatorKontrolek, Tryb0WpisujeNazwy)
{
    f.Zaznacz(QStringLiteral("Nudności"));
    ZapiszKontrolkiFormularza(raport, &f, 0, kTag);
    EXPECT_EQ(f.imie->text(), QStringLiteral("LabeledEditImie"));
    EXPECT_EQ(f.wiek->text(), QStringLiteral("AdvEditWiek"));
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("MemoUwagi"));
    EXPECT_EQ(f.rich->toPlainText(), QStringLiteral("RichOpis"));
    EXPECT_EQ(f.comboLista->currentIndex(), 1);
    EXPECT_EQ(f.comboTekst->currentText(), QStringLiteral("4 Porada"));
    EXPECT_EQ(f.Zaznaczone(), QStringList{QStringLiteral("Nudności")});
    EXPECT_EQ(LiczbaPozycjiRaportu(raport), 0);
}

// Mode 1 empties the text controls, removes ticks and row selection, and returns both combo boxes
// to their first entry, even when the editable one held text outside its list.
TEST_F(SerializatorKontrolek, Tryb1Czysci)
{
    f.imie->setText("Jan");
    f.wiek->setText("45");
    f.memo->setPlainText("uwagi");
    f.rich->setPlainText("opis");
    f.Zaznacz(QStringLiteral("Ból głowy"));
    f.lista->item(1)->setSelected(true);
    f.comboLista->setCurrentIndex(2);
    f.comboTekst->setEditText("coś innego");

    ZapiszKontrolkiFormularza(raport, &f, 1, kTag);

    EXPECT_TRUE(f.imie->text().isEmpty());
    EXPECT_TRUE(f.wiek->text().isEmpty());
    EXPECT_TRUE(f.memo->toPlainText().isEmpty());
    EXPECT_TRUE(f.rich->toPlainText().isEmpty());
    EXPECT_TRUE(f.Zaznaczone().isEmpty());
    EXPECT_TRUE(f.lista->selectedItems().isEmpty());
    EXPECT_EQ(f.comboLista->currentIndex(), 0);
    EXPECT_EQ(f.comboTekst->currentText(), QStringLiteral("nie dotyczy"));
}

TEST_F(SerializatorKontrolek, Tryb2ZbieraWZadeklarowanejKolejnosci)
{
    // The old item must be gone afterwards: collecting starts from an empty record instead of
    // appending.
    DodajPozycjeRaportu(raport, "STARE", "znika");
    f.imie->setText(" Jan ");
    f.wiek->setText("   ");  // an edit of spaces keeps its spaces
    f.memo->setPlainText("   ");  // a memo of spaces is collected as empty
    // Memo text is trimmed at its ends, so both trailing breaks go, but the inner break remains a
    // plain LF. The writer turns it into CR LF later.
    f.rich->setPlainText("  linia 1\nlinia 2  \n\n");
    f.Zaznacz(QStringLiteral("Ból głowy"));
    f.Zaznacz(QStringLiteral("Nudności"));
    f.comboLista->setCurrentIndex(-1);
    f.comboTekst->setEditText(QStringLiteral("Typ spoza listy"));

    ZapiszKontrolkiFormularza(raport, &f, 2, kTag);

    // Ticked texts are joined with "|" and their spaces become "#", so "Ból głowy" is stored as
    // "Ból#głowy". A fixed combo box with no selection is stored as "-1".
    const std::vector<std::pair<QString, QString>> oczekiwane{
        {"LabeledEditImie", " Jan "},
        {"AdvEditWiek", "   "},
        {"MemoUwagi", ""},
        {"RichOpis", "linia 1\nlinia 2"},
        {"CheckListObjawy", QStringLiteral("Ból#głowy|Nudności")},
        {"ComboLista", "-1"},
        {"ComboTekst", "Typ spoza listy"},
    };
    EXPECT_EQ(Pary(raport), oczekiwane);
}

// Empty edits and memos produce no item, while the check list and combo boxes are written even in
// their cleared state. The memo of spaces in the test above did get an item, so emptiness is
// judged before trimming.
TEST_F(SerializatorKontrolek, Tryb2PomijaPustePolaAleNieListyICombo)
{
    ZapiszKontrolkiFormularza(raport, &f, 1, kTag);
    ZapiszKontrolkiFormularza(raport, &f, 2, kTag);
    const std::vector<std::pair<QString, QString>> oczekiwane{
        {"CheckListObjawy", ""},
        {"ComboLista", "0"},
        {"ComboTekst", "nie dotyczy"},
    };
    EXPECT_EQ(Pary(raport), oczekiwane);
}

TEST_F(SerializatorKontrolek, Tryb3Przywraca)
{
    f.imie->setText("stare");
    f.wiek->setText("stare");
    f.Zaznacz(QStringLiteral("Nudności"));
    f.lista->item(1)->setSelected(true);
    // "ból#głowy" ticks "Ból głowy", so "#" is read as a space and letter case is ignored.
    // "Nieznane" matches no item and is dropped without effect.
    WczytajRaportZTekstu(raport, QStringLiteral("LabeledEditImie\r\nAnna\r\n#@#\r\n"
                                                "MemoUwagi\r\na\r\nb\r\n#@#\r\n"
                                                "CheckListObjawy\r\nból#głowy|Gorączka|Nieznane\r\n#@#\r\n"
                                                "ComboLista\r\n2\r\n#@#\r\n"
                                                "ComboTekst\r\nTyp spoza listy\r\n#@#\r\n"));

    ZapiszKontrolkiFormularza(raport, &f, 3, kTag);

    EXPECT_EQ(f.imie->text(), QStringLiteral("Anna"));
    EXPECT_TRUE(f.wiek->text().isEmpty());  // absent from the record
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("a\nb\n"));
    EXPECT_TRUE(f.rich->toPlainText().isEmpty());
    // "Nudności" was ticked beforehand and is missing from the record, so restoring must remove
    // old ticks as well as set new ones.
    EXPECT_EQ(f.Zaznaczone(), (QStringList{QStringLiteral("Ból głowy"), QStringLiteral("Gorączka")}));
    EXPECT_TRUE(f.lista->selectedItems().isEmpty());
    EXPECT_EQ(f.comboLista->currentIndex(), 2);
    EXPECT_EQ(f.comboTekst->currentText(), QStringLiteral("Typ spoza listy"));
}

TEST_F(SerializatorKontrolek, Tryb3WartosciCombo)
{
    struct Przypadek {
        QString wartosc;
        int indeksListy;
        QString tekstEdytowalnego;
    };
    // The fixed list reads the value as an index, and text that is not a whole number gives 0,
    // even "9 Badanie" with its leading digit. The editable box takes the value literally, so "1"
    // is shown as text and does not select entry 1. An empty value gives the first entry in both.
    const Przypadek przypadki[] = {
        {"", 0, "nie dotyczy"},
        {"-1", -1, "-1"},
        {"1", 1, "1"},
        {"abc", 0, "abc"},
        {"9 Badanie", 0, "9 Badanie"},
    };
    for (const Przypadek& p : przypadki) {
        // Both boxes start at index 2, which none of the cases expects, so a result cannot be left
        // over from the previous round.
        f.comboLista->setCurrentIndex(2);
        f.comboTekst->setCurrentIndex(2);
        WyczyscRaport(raport);
        DodajPozycjeRaportu(raport, "ComboLista", p.wartosc);
        DodajPozycjeRaportu(raport, "ComboTekst", p.wartosc);
        ZapiszKontrolkiFormularza(raport, &f, 3, kTag);
        EXPECT_EQ(f.comboLista->currentIndex(), p.indeksListy) << p.wartosc.toStdString();
        EXPECT_EQ(f.comboTekst->currentText(), p.tekstEdytowalnego) << p.wartosc.toStdString();
    }
}

// No selection is stored as "-1" and has to come back as such. Index 1 is set in between so that
// the restore must really change something.
TEST_F(SerializatorKontrolek, ListaWyboruBezZaznaczenWracaJakoMinusJeden)
{
    f.comboLista->setCurrentIndex(-1);
    ZapiszKontrolkiFormularza(raport, &f, 2, kTag);
    f.comboLista->setCurrentIndex(1);
    ZapiszKontrolkiFormularza(raport, &f, 3, kTag);
    EXPECT_EQ(f.comboLista->currentIndex(), -1);
}

// Collect, store, clear, read back, restore, collect again: the same text.
TEST_F(SerializatorKontrolek, CyklPrzezTekstDajeTenSamTekst)
{
    f.imie->setText(QStringLiteral("Łucja"));
    f.wiek->setText("45");
    // The trailing spaces and break are cut when the memo is collected. Reading the text back adds
    // a final break to this two-line value, and the next collecting cuts it again, which keeps the
    // stored text stable.
    f.memo->setPlainText(QStringLiteral("pierwsza linia\ndruga linia  \n"));
    f.rich->setPlainText("jedna");
    f.Zaznacz(QStringLiteral("Nudności"));
    f.Zaznacz(QStringLiteral("Gorączka"));
    f.comboLista->setCurrentIndex(2);
    f.comboTekst->setEditText(QStringLiteral("Własny typ"));

    ZapiszKontrolkiFormularza(raport, &f, 2, kTag);
    const QString tekst = ZamienRaportNaTekst(raport);
    // Each round clears the form first, so the values can come from the text alone. Several rounds
    // would expose a change that grows from save to save.
    for (int i = 0; i < 3; ++i) {
        ZapiszKontrolkiFormularza(raport, &f, 1, kTag);
        WczytajRaportZTekstu(raport, tekst);
        ZapiszKontrolkiFormularza(raport, &f, 3, kTag);
        ZapiszKontrolkiFormularza(raport, &f, 2, kTag);
        EXPECT_EQ(ZamienRaportNaTekst(raport).toUtf8(), tekst.toUtf8());
    }
}

TEST_F(SerializatorKontrolek, InnyTagObslugujeTylkoSwojeKontrolki)
{
    f.imie->setText("Jan");
    f.editGin->setText(QStringLiteral("ból brzucha"));
    // With tag -200 the "GIN_WYWIAD_PZ" edit is the one control collected and later cleared; the
    // name field with tag 10 keeps "Jan".
    ZapiszKontrolkiFormularza(raport, &f, 2, -200);
    const std::vector<std::pair<QString, QString>> oczekiwane{{"GIN_WYWIAD_PZ", QStringLiteral("ból brzucha")}};
    EXPECT_EQ(Pary(raport), oczekiwane);
    ZapiszKontrolkiFormularza(raport, &f, 1, -200);
    EXPECT_TRUE(f.editGin->text().isEmpty());
    EXPECT_EQ(f.imie->text(), QStringLiteral("Jan"));
}

// A window that declares no order is walked in child order; the explicit list overload takes the
// order given.
TEST(SerializatorKontrolekKolejnosc, BezDeklaracjiIZJawnaLista)
{
    QWidget okno;
    // "B" is created before "A" on purpose: child order then differs from alphabetical order. The
    // loop below visits them the other way round, but setting properties does not change child
    // order.
    auto* b = new QLineEdit(&okno);
    b->setObjectName("B");
    auto* a = new QLineEdit(&okno);
    a->setObjectName("A");
    for (QLineEdit* e : {a, b}) {
        e->setProperty("vclClass", "TAdvEdit");
        e->setProperty("Tag", 10);
        e->setText(e->objectName().toLower());
    }
    RaportForm r;
    ZapiszKontrolkiFormularza(r, &okno, 2, 10);
    EXPECT_EQ(ZamienRaportNaTekst(r), QStringLiteral("B\r\nb\r\n#@#\r\nA\r\na\r\n#@#\r\n"));
    // The record is reused without clearing it, since mode 2 replaces its contents. The list given
    // here puts "A" first and overrides the child order.
    ZapiszKontrolkiFormularza(r, QList<QWidget*>{a, b}, 2, 10);
    EXPECT_EQ(ZamienRaportNaTekst(r), QStringLiteral("A\r\na\r\n#@#\r\nB\r\nb\r\n#@#\r\n"));
}
