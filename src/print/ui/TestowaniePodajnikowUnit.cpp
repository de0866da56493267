/*
 * Prints a sample prescription on a printer and tray picked by the user, with one pair of boxes
 * for each of the two papers. The lists are empty at first and are read from the print system each
 * time a box is about to open. A change of printer empties the tray box of its pair. The buttons
 * pass the current texts to DrukujProbke, which puts the selection in force and then prints
 * through the document form.
 */
#include "print/ui/TestowaniePodajnikowUnit.h"

#include "data/Stanowiska.h"
#include "print/TFormCreateWydruk.h"
#include "shell/Podajniki.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

ListaRozwijana* Lista(QWidget* rodzic, const char* nazwa, int tag)
{
    auto* c = new ListaRozwijana(rodzic);
    c->setObjectName(QString::fromLatin1(nazwa));
    c->setProperty("Tag", tag);
    // Editable, so a name can be typed or kept although the list does not hold it; the texts, not
    // the indexes, are used for printing.
    c->setEditable(true);
    c->setMinimumContentsLength(28);
    // The width comes from the 28 characters above, so a long printer name filled in later does
    // not stretch the window.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// Empties the list and the text without telling the listeners. The text is cleared on its own
// because it may have been typed and belong to no entry.
void Wyczysc(QComboBox* c)
{
    const QSignalBlocker b(c);
    c->clear();
    c->setEditText(QString());
}

}  // namespace

TFormPodajnikiTest::TFormPodajnikiTest(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPodajnikiTest"));
    setWindowTitle(QStringLiteral("Testowanie podajników"));
    AdvComboBoxReceptaDrukarka = Lista(this, "AdvComboBoxReceptaDrukarka", 0);
    AdvComboBoxReceptaDrukarkaPodajnik = Lista(this, "AdvComboBoxReceptaDrukarkaPodajnik", 1);
    AdvComboBoxReceptaDrukarka1 = Lista(this, "AdvComboBoxReceptaDrukarka1", 2);
    AdvComboBoxReceptaDrukarkaPodajnik1 = Lista(this, "AdvComboBoxReceptaDrukarkaPodajnik1", 2);
    Button1 = new QPushButton(QStringLiteral("Recepta"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("A4"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto* siatka = new QGridLayout;
    // A pair takes two rows, with its button beside both. The pairs start at rows 0 and 3, which
    // leaves row 2 as the gap between them.
    auto para = [&](int wiersz, QComboBox* drukarka, QComboBox* podajnik, QPushButton* przycisk) {
        siatka->addWidget(new QLabel(QStringLiteral("Domyślna drukarka"), this), wiersz, 0);
        siatka->addWidget(drukarka, wiersz, 1);
        siatka->addWidget(new QLabel(QStringLiteral("Podajnik"), this), wiersz + 1, 0);
        siatka->addWidget(podajnik, wiersz + 1, 1);
        siatka->addWidget(przycisk, wiersz, 2, 2, 1);
    };
    para(0, AdvComboBoxReceptaDrukarka, AdvComboBoxReceptaDrukarkaPodajnik, Button1);
    siatka->setRowMinimumHeight(2, 12);
    para(3, AdvComboBoxReceptaDrukarka1, AdvComboBoxReceptaDrukarkaPodajnik1, Button2);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(siatka);
    uklad->addStretch();

    AdvComboBoxReceptaDrukarka->PrzedRozwinieciem = [this] { AdvComboBoxReceptaDrukarkaDropDown(); };
    // Both printer boxes share one handler, as opening either of them refreshes the two lists.
    AdvComboBoxReceptaDrukarka1->PrzedRozwinieciem = [this] { AdvComboBoxReceptaDrukarkaDropDown(); };
    AdvComboBoxReceptaDrukarkaPodajnik->PrzedRozwinieciem = [this] { AdvComboBoxReceptaDrukarkaPodajnikDropDown(1); };
    AdvComboBoxReceptaDrukarkaPodajnik1->PrzedRozwinieciem = [this] { AdvComboBoxReceptaDrukarkaPodajnikDropDown(2); };
    // This reacts to typing as well as to a choice from the list, so each edit of the printer's
    // name empties the tray box.
    connect(AdvComboBoxReceptaDrukarka, &QComboBox::currentTextChanged, this,
            &TFormPodajnikiTest::AdvComboBoxReceptaDrukarkaChange);
    connect(AdvComboBoxReceptaDrukarka1, &QComboBox::currentTextChanged, this,
            &TFormPodajnikiTest::AdvComboBoxReceptaDrukarka1Change);
    connect(Button1, &QPushButton::clicked, this, &TFormPodajnikiTest::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormPodajnikiTest::Button2Click);
}

int TFormPodajnikiTest::ShowModal()
{
    return exec() == QDialog::Accepted ? 1 : 0;
}

void TFormPodajnikiTest::AdvComboBoxReceptaDrukarkaDropDown()
{
    QStringList drukarki;
    try {
        // If the printers cannot be listed, the lists are just empty: the exception must not leave
        // showPopup, and the texts in the boxes stay.
        drukarki = (Sterownik ? *Sterownik : mir::Drukarki()).Drukarki();
    } catch (...) {
        drukarki.clear();
    }
    for (QComboBox* c : {static_cast<QComboBox*>(AdvComboBoxReceptaDrukarka), static_cast<QComboBox*>(AdvComboBoxReceptaDrukarka1)}) {
        // Without the blocker, clearing and refilling would count as a change of printer and empty
        // the tray box of the pair.
        const QSignalBlocker b(c);
        const QString tekst = c->currentText();
        c->clear();
        c->addItems(drukarki);
        // A printer no longer installed gives -1, no selection; the line below still puts its name
        // back.
        c->setCurrentIndex(drukarki.indexOf(tekst));
        c->setEditText(tekst);
    }
}

void TFormPodajnikiTest::AdvComboBoxReceptaDrukarkaPodajnikDropDown(int tag)
{
    QComboBox* podajnik = tag == 2 ? AdvComboBoxReceptaDrukarkaPodajnik1 : AdvComboBoxReceptaDrukarkaPodajnik;
    QComboBox* drukarka = tag == 2 ? AdvComboBoxReceptaDrukarka1 : AdvComboBoxReceptaDrukarka;
    PO_Podajniki p(Sterownik, Komunikaty);
    QList<PodajnikDrukarki> lista;
    // Trays depend on the printer, so they are read for the text that its box holds at this
    // moment.
    p.GetListaPodajnikow(drukarka->currentText(), lista);
    const QSignalBlocker b(podajnik);
    const QString tekst = podajnik->currentText();
    podajnik->clear();
    for (const PodajnikDrukarki& t : lista)
        podajnik->addItem(t.Nazwa, t.Numer);
    // The former tray is selected again if the new list has it; otherwise only its text remains.
    podajnik->setCurrentIndex(podajnik->findText(tekst));
    podajnik->setEditText(tekst);
}

void TFormPodajnikiTest::AdvComboBoxReceptaDrukarkaChange()
{
    // A tray name belongs to one printer and may mean nothing on another.
    Wyczysc(AdvComboBoxReceptaDrukarkaPodajnik);
}

void TFormPodajnikiTest::AdvComboBoxReceptaDrukarka1Change()
{
    Wyczysc(AdvComboBoxReceptaDrukarkaPodajnik1);
}

// Sets the printer, tray and paper first, then fills the document form with sample data, builds
// the pages and prints them. The form may be the program's own, so the values set here stay in it
// afterwards, apart from TrybRecepty.
void TFormPodajnikiTest::DrukujProbke(const QString& drukarka, const QString& podajnik, const QString& papier,
                                      bool naglowekStanowiska)
{
    TFormCreateWydruk& f = Forma ? *Forma : ::FormCreateWydruk();
    // The selection is the point of the window: it is left in force, not restored.
    PO_Podajniki p(Sterownik, Komunikaty);
    p.UstawDrukarkePodajnik(drukarka, podajnik);
    p.SetPapierRozmiar(drukarka, papier, 100, 210, true);
    // Only the sample on prescription paper sets a heading; the other one leaves the form's
    // heading as it is.
    if (naglowekStanowiska)
        f.NaglowekRecepty = ListaWszystkichStanowisk.Recepta(2);
    f.LiczbaLekowNaRecepcie = -1;
    // The filler holds Polish letters, so the printout also shows how these come out.
    f.ListaZalecenia = QStringList{QStringLiteral("Qwzrt Aplkj Mnbv Ćśżźą Hgfd Xcvb Ęółń Tyui Opas")};
    f.DanePacjentaRecepty = QStringLiteral("Jan Przykładowy");
    f.UkladRecepty = 1;
    f.PrzygotujStronyRecepty();
    f.PodgladWydruku(false, QString(), -1, true, false);
    // The form outlives this call, so the prescription mode is switched off for whatever it
    // prepares next.
    f.TrybRecepty = false;
}

void TFormPodajnikiTest::Button1Click()
{
    DrukujProbke(AdvComboBoxReceptaDrukarka->currentText(), AdvComboBoxReceptaDrukarkaPodajnik->currentText(),
                 QStringLiteral("REC"), true);
}

void TFormPodajnikiTest::Button2Click()
{
    DrukujProbke(AdvComboBoxReceptaDrukarka1->currentText(), AdvComboBoxReceptaDrukarkaPodajnik1->currentText(),
                 QStringLiteral("A4"), false);
}

#include "moc_TestowaniePodajnikowUnit.cpp"
