/*
 * Asks for a work station and its password, or for a password alone, and leaves the answer in
 * public fields for the caller. A caller runs Przygotuj for a mode before showing the dialog and
 * reads IdStanowiska, NazwaLekarza and Haslo after it is accepted. In modes 1 and 2 the password
 * is checked here against the chosen station. In mode 3 it is only handed over, so the check is
 * left to the caller. A refused attempt keeps the dialog open with IdStanowiska at -1.
 */
#include "shell/ui/WyborStanowiska.h"

#include "data/widgets/OknoNadrzedne.h"
#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"
#include "shell/KomunikatyStartu.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

constexpr int kSzerokosc = 380;

}  // namespace

// Builds the controls for all modes at once; Przygotuj later hides those a mode does not need.
// Until it runs, the station list is empty and OK does nothing, because Tryb starts at 1 and no
// row is selected.
TFormWyborStanowiska::TFormWyborStanowiska(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormWyborStanowiska"));
    setWindowTitle(QStringLiteral("Wybór stanowiska"));
    // CustomizeWindowHint drops the default title bar buttons, so the window gets just the title
    // and the close button named here.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);

    LabelStanowiska = new QLabel(QStringLiteral("Nazwa stanowiska"), this);
    LabelStanowiska->setObjectName(QStringLiteral("LabelStanowiska"));
    AdvComboBoxStanowiska = new QComboBox(this);
    AdvComboBoxStanowiska->setObjectName(QStringLiteral("AdvComboBoxStanowiska"));
    AdvComboBoxStanowiska->setEditable(false);
    UstawKlaseVcl(AdvComboBoxStanowiska, QStringLiteral("TAdvComboBox"));
    LabelStanowiska->setBuddy(AdvComboBoxStanowiska);

    LabelHaslo = new QLabel(QStringLiteral("Hasło dostępu *)"), this);
    LabelHaslo->setObjectName(QStringLiteral("LabelHaslo"));
    AdvEditHaslo = new QLineEdit(this);
    AdvEditHaslo->setObjectName(QStringLiteral("AdvEditHaslo"));
    AdvEditHaslo->setEchoMode(QLineEdit::Password);
    UstawKlaseVcl(AdvEditHaslo, QStringLiteral("TAdvEdit"));
    UstawEnterJakTab(AdvEditHaslo);
    LabelHaslo->setBuddy(AdvEditHaslo);

    Label1 = new QLabel(QStringLiteral("*) Jeżeli hasło nie zostało ustawione, to pozostaw pole puste "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    LabelLogowanieRejestracja = new QLabel(
        QStringLiteral("Logowanie do modułu Rejestracja można wyłączyć poprzez włączenie w module Konfiguracja "
                       "(karta Ustawienia) opcji: [Dostęp do modułu Rejestracja bez logowania]"),
        this);
    LabelLogowanieRejestracja->setObjectName(QStringLiteral("LabelLogowanieRejestracja"));
    LabelLogowanieRejestracja->setWordWrap(true);

    ButtonLoguj = new QPushButton(QStringLiteral("OK"), this);
    ButtonLoguj->setObjectName(QStringLiteral("ButtonLoguj"));
    ButtonLoguj->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Keeps this button from becoming the default when it gets the focus, so Enter still means OK.
    Button1->setAutoDefault(false);

    // A hidden station list takes no room: the password moves up in its place.
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(ButtonLoguj);
    przyciski->addWidget(Button1);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(LabelStanowiska);
    uklad->addWidget(AdvComboBoxStanowiska);
    uklad->addSpacing(6);
    uklad->addWidget(LabelHaslo);
    uklad->addWidget(AdvEditHaslo);
    uklad->addWidget(Label1);
    uklad->addWidget(LabelLogowanieRejestracja);
    uklad->addStretch();
    uklad->addSpacing(6);
    uklad->addLayout(przyciski);
    DopasujWysokosc();

    connect(ButtonLoguj, &QPushButton::clicked, this, &TFormWyborStanowiska::ButtonLogujClick);
    connect(Button1, &QPushButton::clicked, this, &TFormWyborStanowiska::Button1Click);
}

// Has to follow each change of control visibility, since hidden rows change the height the layout
// needs while the width stays the same.
void TFormWyborStanowiska::DopasujWysokosc()
{
    UstalRozmiarOkna(this, kSzerokosc);
}

bool TFormWyborStanowiska::Przygotuj(int tryb)
{
    Tryb = tryb;
    // Results of an earlier use are dropped first, so a dialog closed without a login reports no
    // station.
    IdStanowiska = -1;
    NazwaLekarza.clear();
    AdvEditHaslo->clear();
    LabelLogowanieRejestracja->setVisible(tryb == 2);
    const bool zLista = tryb == 1 || tryb == 2;
    LabelStanowiska->setVisible(zLista);
    AdvComboBoxStanowiska->setVisible(zLista);
    if (!zLista) {
        setWindowTitle(QStringLiteral("Logowanie do modułu KONFIGURACJA"));
        DopasujWysokosc();
        return true;
    }
    setWindowTitle(tryb == 1 ? QStringLiteral("Logowanie do mirovelu") : QStringLiteral("Logowanie do rejestracji"));
    DopasujWysokosc();
    // The same dialog can be prepared repeatedly; without this the stations would be listed twice.
    AdvComboBoxStanowiska->clear();
    if (MirDM)
        WczytajStanowiska(*MirDM, true);
    for (int i = 0; i < ListaStanowisk.Ilosc(); ++i) {
        const MirStanowisko st = ListaStanowisk.Pozycja(i);
        // The id travels as item data because inactive stations are skipped: with the second of
        // three inactive, row 1 of the box is entry 2 of ListaStanowisk.
        if (st.CzyAktywne())
            AdvComboBoxStanowiska->addItem(st.NAZWA, st.IDST);
    }
    // The mode and title are already set at this point, but there is nothing to log in to, so the
    // caller should not show the dialog.
    if (AdvComboBoxStanowiska->count() == 0)
        return false;
    AdvComboBoxStanowiska->setCurrentIndex(0);
    return true;
}

void TFormWyborStanowiska::ButtonLogujClick()
{
    // Accepting here says nothing about the password being right, and an empty one is passed on
    // too. The fixed id 10 marks this kind of login.
    if (Tryb == 3) {
        IdStanowiska = 10;
        Haslo = AdvEditHaslo->text();
        accept();
        return;
    }
    if (AdvComboBoxStanowiska->currentIndex() < 0)
        return;
    const int id = AdvComboBoxStanowiska->currentData().toInt();
    const std::optional<MirStanowisko> st = ListaStanowisk.Znajdz(id);
    // The station is looked up again by id, since the shared list may have changed after the box
    // was filled.
    if (!st) {
        mir::Komunikat(QStringLiteral("Brak w bazie danych wybranego stanowiska!"));
        return;
    }
    // This block concerns mode 1 alone; the same station can still log in to registration in mode
    // 2. It is tested before the password, so the user learns the real reason.
    if (Tryb == 1 && !st->MozeLogowac()) {
        mir::Komunikat(QStringLiteral(
            "Brak możliwości zalogowania się z tego stanowiska do modułu Mirovel!\n\nWejdź do modułu Konfiguracja, "
            "przejdź do edycji tego stanowiska i na karcie Ogólne wyłącz opcję [Brak możliwości zalogowania do "
            "modułu Mirovel]!"));
        return;
    }
    IdStanowiska = id;
    NazwaLekarza = st->NAZWA_LEKARZA;
    // Without a database module the comparison is skipped and the login counts as a wrong
    // password.
    const bool zgodne = MirDM && mir::SprawdzHasloStanowiska(MirDM->ADOBazaMirovel, *st, AdvEditHaslo->text());
    // Takes back the two results set just above, so that closing the dialog after a failed try
    // leaves no station chosen.
    if (!zgodne) {
        IdStanowiska = -1;
        NazwaLekarza.clear();
        mir::Komunikat(QStringLiteral("Błędne hasło!"));
        return;
    }
    accept();
}

void TFormWyborStanowiska::Button1Click()
{
    IdStanowiska = -1;
    Haslo.clear();
    reject();
}

void TFormWyborStanowiska::FormActivate()
{
    // The station box precedes the password in tab order, but its first entry is already selected,
    // so typing can start with the password.
    if (AdvEditHaslo->isVisible() && AdvEditHaslo->isEnabled())
        AdvEditHaslo->setFocus();
}

void TFormWyborStanowiska::showEvent(QShowEvent* e)
{
    // The base class goes first, and the focus is set last so that the earlier steps cannot move
    // it away from the password.
    QDialog::showEvent(e);
    mir::WezKlawiature(this);
    FormActivate();
}

#include "moc_WyborStanowiska.cpp"
