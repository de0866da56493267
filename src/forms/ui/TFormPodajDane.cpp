/*
 * Runs a modal calculator whose five input rows take their labels, units and visibility from a
 * mode description looked up by key. UstawTryb prepares the rows; after that typing leads to
 * AdvEditPole1Change, which passes the inputs and the handed-over values to Oblicz and puts the
 * result text in Wynik. Wzrost and MasaCiala carry height and body mass from one mode to the next.
 * Wynik follows the inputs even if the dialog is then cancelled, so it counts only after mrOk.
 */
#include "forms/ui/TFormPodajDane.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "forms/KalkulatorBadan.h"

using namespace mir::kalkulator;

TFormPodajDane::TFormPodajDane(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPodajDane"));
    setWindowTitle(QStringLiteral("Oblicz"));
    auto* v = new QVBoxLayout(this);
    LabelTytul = new QLabel(this);
    LabelTytul->setObjectName(QStringLiteral("LabelTytul"));
    QFont f = LabelTytul->font();
    f.setBold(true);
    LabelTytul->setFont(f);
    v->addWidget(LabelTytul);

    auto* g = new QGridLayout;
    // Takes an optional minus and a decimal comma, so 12,5 can be typed and 12.5 cannot. An empty
    // field, a lone minus or a lone comma also passes, so reading the text must cope with them.
    auto* liczba = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*(,\\d*)?")), this);
    for (int i = 0; i < 5; ++i) {
        LabelPole[i] = new QLabel(this);
        LabelPole[i]->setObjectName(QStringLiteral("LabelPole%1").arg(i + 1));
        AdvEditPole[i] = new QLineEdit(this);
        AdvEditPole[i]->setObjectName(QStringLiteral("AdvEditPole%1").arg(i + 1));
        AdvEditPole[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AdvEditPole[i]->setValidator(liczba);
        AdvEditPole[i]->setMinimumWidth(110);
        LabelE[i] = new QLabel(this);
        LabelE[i]->setObjectName(QStringLiteral("LabelE%1").arg(i + 1));
        LabelE[i]->setMinimumWidth(50);
        g->addWidget(LabelPole[i], i, 0);
        g->addWidget(AdvEditPole[i], i, 1);
        g->addWidget(LabelE[i], i, 2);
        connect(AdvEditPole[i], &QLineEdit::textChanged, this, [this] {
            if (!ustawianie_)
                AdvEditPole1Change();
        });
    }
    LabelPoleWynik = new QLabel(this);
    LabelPoleWynik->setObjectName(QStringLiteral("LabelPoleWynik"));
    AdvEditPoleWynik = new QLineEdit(this);
    AdvEditPoleWynik->setObjectName(QStringLiteral("AdvEditPoleWynik"));
    AdvEditPoleWynik->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelWynik = new QLabel(this);
    LabelWynik->setObjectName(QStringLiteral("LabelWynik"));
    g->addWidget(LabelPoleWynik, 5, 0);
    g->addWidget(AdvEditPoleWynik, 5, 1);
    g->addWidget(LabelWynik, 5, 2);
    v->addLayout(g);

    auto* dol = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Zapisz"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // With both flags off, Enter in an input presses neither button.
    for (QPushButton* b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        dol->addWidget(b);
    }
    v->addLayout(dol);
    connect(Button1, &QPushButton::clicked, this, &TFormPodajDane::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormPodajDane::Button2Click);
}

void TFormPodajDane::UstawTryb(const QString& klucz)
{
    // Silences the textChanged handlers during the fill. Otherwise a half-filled form could be
    // calculated, and the 0 of a field not yet filled would be stored over the remembered height
    // or mass.
    ustawianie_ = true;
    Tryb = klucz;
    AdvEditPole[4]->hide();
    LabelE[4]->hide();
    LabelPole[4]->hide();
    // Has to run before PoprzedniTryb takes the new key. Choosing the same mode again finds the
    // two equal and keeps what was typed.
    if (PoprzedniTryb != Tryb)
        for (QLineEdit* e : AdvEditPole)
            e->setText(QStringLiteral("0"));
    PoprzedniTryb = Tryb;
    // The qualified name is needed because plain Tryb is the QString member here. A null
    // description blanks the labels and hides all five rows.
    const OpisTrybu* t = mir::kalkulator::Tryb(klucz);
    LabelTytul->setText(t ? t->Tytul : QString());
    for (int i = 0; i < 5; ++i) {
        const bool widoczne = t && i < t->Wejscia.size();
        LabelPole[i]->setText(widoczne ? t->Wejscia[i].Etykieta : QString());
        LabelE[i]->setText(widoczne ? t->Wejscia[i].Jednostka : QString());
        for (QWidget* w : {static_cast<QWidget*>(LabelPole[i]), static_cast<QWidget*>(AdvEditPole[i]),
                           static_cast<QWidget*>(LabelE[i])})
            w->setVisible(widoczne);
    }
    LabelPoleWynik->setText(t ? t->EtykietaWyniku : QString());
    LabelWynik->setText(t ? t->JednostkaWyniku : QString());
    // A negative PoleWzrostu marks a mode without height. A mode that has one must give a valid
    // PoleMasy as well, since it is used as an index straight away.
    if (t && t->PoleWzrostu >= 0) {
        AdvEditPole[t->PoleWzrostu]->setText(TekstKalkulatora(Wzrost));
        AdvEditPole[t->PoleMasy]->setText(TekstKalkulatora(MasaCiala));
    }
    ustawianie_ = false;
    AdvEditPole1Change();
    adjustSize();
}

// Closing the window by its frame makes exec return 0, which becomes mrCancel here.
int TFormPodajDane::ShowModal() { return exec() == mrOk ? mrOk : mrCancel; }

void TFormPodajDane::AdvEditPole1Change()
{
    DaneObliczenia d;
    // Text that gives no number counts as 0; hidden rows are read too.
    for (int i = 0; i < 5; ++i)
        d.P[i] = CzytajLiczbe(AdvEditPole[i]->text()).value_or(0);
    d.PISA = WartoscPISA;
    d.PSV = WartoscPSV;
    d.AT = WartoscAT;
    const OpisTrybu* t = mir::kalkulator::Tryb(Tryb);
    const std::optional<double> w = t ? Oblicz(Tryb, d) : std::nullopt;
    // No result leaves the field and Wynik empty, so "Zapisz" cannot overwrite the caller's value with 0.
    AdvEditPoleWynik->setText(w ? TekstKalkulatora(*w) : QString());
    Wynik = AdvEditPoleWynik->text();
    if (!w)
        return;
    // Reached only with a result, so t is not null. Inputs that give no result leave the
    // remembered height and mass as they were.
    if (t->PoleWzrostu >= 0) {
        Wzrost = d.P[t->PoleWzrostu];
        MasaCiala = d.P[t->PoleMasy];
    } else if (Tryb == QLatin1String("E/A")) {
        WartoscE = d.P[0];
    }
}

void TFormPodajDane::Button1Click()
{
    // Read again because the user can type in the result field: a correction made there is handed
    // back unless a later input change overwrites it.
    Wynik = AdvEditPoleWynik->text();
    done(mrOk);
}

void TFormPodajDane::Button2Click() { done(mrCancel); }

void TFormPodajDane::FormActivate()
{
    if (AdvEditPole[0]->isVisible() && AdvEditPole[0]->isEnabled())
        AdvEditPole[0]->setFocus();
}

void TFormPodajDane::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A value handed over after UstawTryb (PISA, PSV, AT) counts at once.
    AdvEditPole1Change();
    FormActivate();
}

void TFormPodajDane::keyPressEvent(QKeyEvent* e)
{
    // Neither button is the cancel button: Escape does not close the calculator.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

#include "moc_TFormPodajDane.cpp"
