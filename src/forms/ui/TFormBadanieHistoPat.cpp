// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/TFormBadanieHistoPat.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

#include "forms/HistoriaFormularza.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"
#include "forms/ui/TFormSkierowanie.h"

using namespace medycyna;

namespace {

// First part of the key to every list file, with the combo's object name as the second. Loading
// and saving must use the same pair: change either and the lists gathered so far are no longer
// found.
const QString kFormularz = QStringLiteral("FormBadanieHistoPat");

// The combo takes free text as well as its items. NoInsert keeps Enter from adding what was typed,
// so a list grows only in ButtonZapiszClick, and index -1 starts the field empty instead of on the
// first item.
QComboBox* ListaEdytowalna(const char* nazwa, const QStringList& pozycje = {})
{
    QComboBox* c = Lista(nazwa, pozycje);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCurrentIndex(-1);
    return c;
}

// A copy of the items, so that adding to the returned list leaves the combo itself unchanged.
QStringList Pozycje(const QComboBox* c)
{
    QStringList p;
    for (int i = 0; i < c->count(); ++i)
        p << c->itemText(i);
    return p;
}

}  // namespace

TFormBadanieHistoPat::TFormBadanieHistoPat(QWidget* parent, const QString& folder) : OknoWpisu(parent), folder_(folder)
{
    setObjectName(QStringLiteral("FormBadanieHistoPat"));
    setWindowTitle(QStringLiteral("Karta badania histopatologicznego"));
    auto* glowny = new QVBoxLayout(this);

    auto* pacjent = Nazwany(new QGroupBox(QStringLiteral("  Dane pacjenta  ")), "GroupBoxPacjent");
    auto* gp = new QGridLayout(pacjent);
    AdvEditPacjentPacjentNazwa = Edycja("AdvEditPacjentPacjentNazwa");
    AdvEditPacjentPESEL = Edycja("AdvEditPacjentPESEL");
    plec = ListaEdytowalna("plec", {QStringLiteral("żeńską"), QStringLiteral("męską")});
    wiek = Edycja("wiek");
    gp->addWidget(ZPodpisem(QStringLiteral("Nazwisko i imię"), AdvEditPacjentPacjentNazwa), 0, 0, 1, 3);
    gp->addWidget(ZPodpisem(QStringLiteral("PESEL"), AdvEditPacjentPESEL), 1, 0);
    gp->addWidget(ZPodpisem(QStringLiteral("płeć"), plec), 1, 1);
    gp->addWidget(ZPodpisem(QStringLiteral("wiek"), wiek), 1, 2);
    glowny->addWidget(pacjent);

    auto* g = new QGridLayout;
    AdvComboBoxMaterial = ListaEdytowalna("AdvComboBoxMaterial");
    AdvComboBoxPobrany = ListaEdytowalna("AdvComboBoxPobrany");
    AdvComboBoxUtrwalony = ListaEdytowalna("AdvComboBoxUtrwalony");
    g->addWidget(ZPodpisem(QStringLiteral("Materiał (rodzaj)"), AdvComboBoxMaterial), 0, 0, 1, 2);
    g->addWidget(ZPodpisem(QStringLiteral("Pobrany przez D-ra"), AdvComboBoxPobrany), 1, 0);
    g->addWidget(ZPodpisem(QStringLiteral("Utrwalono w"), AdvComboBoxUtrwalony), 1, 1);
    DaneKliniczne = Memo("DaneKliniczne", 110);
    auto* etykieta =
        new QLabel(QStringLiteral("Dane kliniczne, początek, umiejscowienie, rozpoznanie, dzień cyklu miesiączkowego "));
    etykieta->setWordWrap(true);
    etykieta->setBuddy(DaneKliniczne);
    g->addWidget(etykieta, 2, 0, 1, 2);
    g->addWidget(DaneKliniczne, 3, 0, 1, 2);
    Uwagi = Memo("Uwagi", 80);
    g->addWidget(ZPodpisem(QStringLiteral("Uwagi"), Uwagi), 4, 0, 1, 2);
    glowny->addLayout(g);

    glowny->addWidget(skierowania::UtworzPrzyciski(this, [this] { ButtonZapiszClick(); }));
    // The height is read only now, when every row and the buttons are in the layout.
    setFixedSize(560, sizeHint().height());
    FormCreate();
}

// Defined here and not in the header, because the unique_ptr needs the complete FormularzWpisuOkna
// to delete it.
TFormBadanieHistoPat::~TFormBadanieHistoPat() = default;

// Runs at the end of the constructor, since it needs the three combos to exist. "plec" is left
// out: its two choices are fixed and have no list file.
void TFormBadanieHistoPat::FormCreate()
{
    for (QComboBox* c : {AdvComboBoxMaterial, AdvComboBoxPobrany, AdvComboBoxUtrwalony}) {
        // Clearing an editable combo also empties its text, and adding to an empty one selects the
        // first item. The text is therefore kept aside and put back last, which lets a second call
        // refresh the lists without losing what was typed.
        const QString tekst = c->currentText();
        c->clear();
        c->addItems(mir::HistoriaFormularza(kFormularz, c->objectName(), folder_).Wczytaj());
        c->setCurrentIndex(-1);
        c->setEditText(tekst);
    }
}

void TFormBadanieHistoPat::ButtonZapiszClick()
{
    for (QComboBox* c : {AdvComboBoxMaterial, AdvComboBoxPobrany, AdvComboBoxUtrwalony}) {
        QStringList lista = Pozycje(c);
        // False means the value adds nothing to the list, so neither the combo nor the file is
        // touched. With "formalina" listed, typing "Formalina" ends here.
        if (!mir::DodajDoHistorii(lista, c->currentText()))
            continue;
        // The first item added to an empty combo becomes the current one and replaces the text.
        // Without the restore, " formalina " typed into an empty list would turn into its trimmed
        // form on the card.
        const QString tekst = c->currentText();
        c->addItem(lista.last());
        c->setEditText(tekst);
        // A list file that cannot be written is no reason to keep the card from print.
        mir::HistoriaFormularza(kFormularz, c->objectName(), folder_).Zapisz(lista);
    }
    done(mrOk);
}

// Created on the first call and then reused. The form owns the object, so the reference must not
// be kept beyond the form's life.
FormularzWpisuOkna& TFormBadanieHistoPat::Wpis()
{
    if (!wpis_)
        wpis_ = skierowania::NowyWpis(this, {});
    return *wpis_;
}

#include "moc_TFormBadanieHistoPat.cpp"
