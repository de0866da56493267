// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "signing/ui/UnitSignOnTab.h"

#include "forms/ui/TFormMedycynaPracy_Wspolne.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using medycyna::Nazwany;

// The window only shows and forwards: the signing state lives in stan_, which receives the client
// and the message sink. The handlers call stan_ and then Odswiez, or end in done, which refreshes
// too, so a new handler that changes stan_ has to do the same or the widgets show old values.
TFormSignOnTab::TFormSignOnTab(TFormSignTab& klient, mir::PytaniaIKomunikaty* komunikaty, QWidget* parent)
    : QDialog(parent), stan_(klient, komunikaty)
{
    setObjectName(QStringLiteral("FormSignOnTab"));
    setWindowTitle(QStringLiteral("SignOnTab"));
    // Set before the first show, because changing a window flag on a visible window hides it.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(508, 255);

    // This text and the status text below are placeholders; Odswiez at the end of the constructor
    // overwrites both from stan_.
    LabelUrzadzenie = Nazwany(new QLabel(QStringLiteral("Tablet 1")), "LabelUrzadzenie");
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(16);
    LabelUrzadzenie->setFont(f);
    ButtonZmien = Nazwany(new QPushButton(QStringLiteral("Wyślij na ...")), "ButtonZmien");
    LabelStatus = Nazwany(new QLabel(QStringLiteral("w trakcie")), "LabelStatus");
    QFont b = LabelStatus->font();
    b.setBold(true);
    LabelStatus->setFont(b);
    ButtonSprawdzStatus = Nazwany(new QPushButton(QStringLiteral("Sprawdź status")), "ButtonSprawdzStatus");
    ButtonAnulujDokumnet = Nazwany(new QPushButton(QStringLiteral("Anuluj")), "ButtonAnulujDokumnet");
    ButtonPokaz = Nazwany(new QPushButton(QStringLiteral("Podgląd dokumentu")), "ButtonPokaz");
    ButtonPobierz = Nazwany(new QPushButton(QStringLiteral("Zapisz w dokumentacji zewnętrznej")), "ButtonPobierz");
    ButtonZamknij = Nazwany(new QPushButton(QStringLiteral("Zamknij")), "ButtonZamknij");
    ButtonHideWindow = Nazwany(new QPushButton(QStringLiteral("Ukryj okno")), "ButtonHideWindow");
    HTMLabelHideWindowInfo = Nazwany(
        new QLabel(QStringLiteral("Możesz ukryć ten formularz podczas wypełniania dokumentu na tablecie.<br>Aby wyświetlić go "
                                  "ponownie, kliknij skrót klawiszowy <b>CTRL+F5</b>.")),
        "HTMLabelHideWindowInfo");
    HTMLabelHideWindowInfo->setTextFormat(Qt::RichText);
    HTMLabelHideWindowInfo->setWordWrap(true);
    ButtonUsunDokument = Nazwany(new QPushButton(QStringLiteral("UsunDokument")), "ButtonUsunDokument");
    ButtonUsunDokument->setVisible(false);
    PopupMenu1 = Nazwany(new QMenu(this), "PopupMenu1");
    // Push buttons in a QDialog are auto-default, so Enter could press one of them. Switching that
    // off means a stray key does not send, cancel or close anything.
    for (QPushButton* p : {ButtonZmien, ButtonSprawdzStatus, ButtonAnulujDokumnet, ButtonPokaz, ButtonPobierz, ButtonZamknij,
                           ButtonHideWindow, ButtonUsunDokument})
        p->setAutoDefault(false);

    auto* gora = new QHBoxLayout;
    gora->addWidget(new QLabel(QStringLiteral("Podpisywanie na urządzeniu: ")));
    gora->addWidget(LabelUrzadzenie, 1);
    gora->addWidget(ButtonZmien);
    auto* status = new QHBoxLayout;
    status->addWidget(new QLabel(QStringLiteral("Status:")));
    status->addWidget(LabelStatus, 1);
    auto* akcje = new QGridLayout;
    akcje->addWidget(ButtonSprawdzStatus, 0, 0);
    akcje->addWidget(ButtonAnulujDokumnet, 0, 1);
    akcje->addWidget(ButtonPokaz, 1, 0);
    akcje->addWidget(ButtonPobierz, 1, 1);
    auto* ukryj = new QHBoxLayout;
    ukryj->addWidget(ButtonHideWindow);
    ukryj->addWidget(HTMLabelHideWindowInfo, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    dol->addWidget(ButtonUsunDokument);
    dol->addWidget(ButtonZamknij);
    // The widgets above are created without a parent. Installing this layout on the dialog and
    // adding the inner layouts to it makes the dialog their parent, so it deletes them; a widget
    // left out of the layouts would not be covered.
    auto* v = new QVBoxLayout(this);
    v->addLayout(gora);
    v->addLayout(status);
    v->addLayout(akcje);
    v->addStretch(1);
    v->addLayout(ukryj);
    v->addLayout(dol);

    connect(ButtonZmien, &QPushButton::clicked, this, &TFormSignOnTab::ButtonZmienClick);
    connect(ButtonSprawdzStatus, &QPushButton::clicked, this, &TFormSignOnTab::ButtonSprawdzStatusClick);
    connect(ButtonAnulujDokumnet, &QPushButton::clicked, this, &TFormSignOnTab::ButtonAnulujDokumnetClick);
    connect(ButtonUsunDokument, &QPushButton::clicked, this, &TFormSignOnTab::ButtonUsunDokumentClick);
    // Lambdas are needed here because clicked carries its own bool, the checked state. Connected
    // directly, it would arrive as zapis and be false for both buttons.
    connect(ButtonPokaz, &QPushButton::clicked, this, [this] { ButtonPokazClick(false); });
    connect(ButtonPobierz, &QPushButton::clicked, this, [this] { ButtonPokazClick(true); });
    connect(ButtonZamknij, &QPushButton::clicked, this, &TFormSignOnTab::ButtonZamknijClick);
    connect(ButtonHideWindow, &QPushButton::clicked, this, &TFormSignOnTab::ButtonHideWindowClick);
    Odswiez();
}

// Copies one way, from stan_ to the widgets, and changes nothing in stan_, so it can be called at
// any time and repeatedly.
void TFormSignOnTab::Odswiez()
{
    LabelUrzadzenie->setText(stan_.Urzadzenie);
    LabelStatus->setText(stan_.Status);
    ButtonSprawdzStatus->setEnabled(stan_.SprawdzWlaczony);
    ButtonAnulujDokumnet->setEnabled(stan_.AnulujWlaczony);
    // Preview and saving share one flag, so they appear and disappear together.
    ButtonPokaz->setVisible(stan_.PodpisanyWidoczny);
    ButtonPobierz->setVisible(stan_.PodpisanyWidoczny);
    ButtonHideWindow->setEnabled(stan_.UkrywanieWlaczone);
    HTMLabelHideWindowInfo->setEnabled(stan_.UkrywanieWlaczone);
    // The colour is set for all palette groups of the label, so it is read from the dialog's
    // palette. Read back from the label, the active colour would already be the disabled one after
    // the first greying.
    QPalette p = HTMLabelHideWindowInfo->palette();
    p.setColor(QPalette::WindowText, palette().color(stan_.UkrywanieWlaczone ? QPalette::Active : QPalette::Disabled,
                                                     QPalette::WindowText));
    HTMLabelHideWindowInfo->setPalette(p);
}

void TFormSignOnTab::Przygotuj(const QString& plikPdf, const QString& nazwa, const QString& plikDoWyslania,
                               const QRect& ramka, int stronaRamki, const QVector<SignField>& pola)
{
    stan_.Przygotuj(plikPdf, nazwa, plikDoWyslania, ramka, stronaRamki, pola);
    Odswiez();
}

// The result is kept until after the refresh, so a failed sending also updates the status and
// buttons before the caller gets false.
bool TFormSignOnTab::WyslijDokument()
{
    const bool ok = stan_.WyslijDokument();
    Odswiez();
    return ok;
}

void TFormSignOnTab::PokazUrzadzenie()
{
    stan_.PokazUrzadzenie();
    Odswiez();
}

void TFormSignOnTab::OdswiezUkrywanie()
{
    stan_.OdswiezUkrywanie();
    Odswiez();
}

// Runs on each show, not just the first, so a window hidden and shown again is centred and
// activated again.
void TFormSignOnTab::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Subtracting the window's own centre turns the screen centre into a top left corner: for a
    // 1920 x 1040 area at the origin and a 508 x 255 window, (959, 519) minus (253, 127) gives
    // (706, 392). Without a screen the position is left alone.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    // After the window is on screen, so the client's messages have it behind them.
    QTimer::singleShot(0, this, &TFormSignOnTab::FormActivate);
}

void TFormSignOnTab::FormActivate()
{
    stan_.Aktywacja();
    Odswiez();
}

// Offers the devices as a menu under the button. When PrzygotujZmiane returns false no menu opens,
// but the widgets are still refreshed.
void TFormSignOnTab::ButtonZmienClick()
{
    if (!stan_.PrzygotujZmiane()) {
        Odswiez();
        return;
    }
    // Clearing deletes the actions the menu owns along with their connections, so devices from an
    // earlier click do not pile up.
    PopupMenu1->clear();
    // Each action remembers its position, not the device name, so ListaUrzadzen must keep its
    // order until the user has chosen.
    for (int i = 0; i < stan_.ListaUrzadzen.Liczba(); ++i)
        connect(PopupMenu1->addAction(stan_.ListaUrzadzen.PodajKlucz(i)), &QAction::triggered, this,
                [this, i] { ZmienUrzadzenie(i); });
    stan_.KoniecZmiany();
    Odswiez();
    // popup returns at once, unlike exec. The choice comes later through ZmienUrzadzenie, after
    // KoniecZmiany has already run, and dismissing the menu calls nothing.
    PopupMenu1->popup(ButtonZmien->mapToGlobal(ButtonZmien->rect().bottomLeft()));
}

void TFormSignOnTab::ZmienUrzadzenie(int pozycja)
{
    stan_.ZmienUrzadzenie(pozycja);
    Odswiez();
}

void TFormSignOnTab::ButtonSprawdzStatusClick()
{
    stan_.SprawdzStatus();
    Odswiez();
}

void TFormSignOnTab::ButtonAnulujDokumnetClick()
{
    stan_.Anuluj();
    Odswiez();
}

void TFormSignOnTab::ButtonUsunDokumentClick()
{
    stan_.Usun();
    Odswiez();
}

// With zapis false this serves the preview button, with true the saving one. When PobierzPodpisany
// returns true the dialog ends as accepted, though done may still refuse.
void TFormSignOnTab::ButtonPokazClick(bool zapis)
{
    const bool koniec = stan_.PobierzPodpisany(zapis);
    Odswiez();
    if (koniec)
        done(QDialog::Accepted);
}

void TFormSignOnTab::ButtonZamknijClick()
{
    stan_.Zamknij();
    done(QDialog::Rejected);
}

// Ends with the same Rejected result as the close button, so a caller must look at UkryjOkno to
// tell hiding from closing. The flag is set first because done consults stan_.
void TFormSignOnTab::ButtonHideWindowClick()
{
    stan_.UkryjOkno = true;
    done(QDialog::Rejected);
}

// The single gate for closing: QDialog's accept and reject, and with them Esc and the title bar's
// close button, end here. When MozeZamknac refuses, the base call is skipped and the window stays
// open.
void TFormSignOnTab::done(int wynik)
{
    const bool moze = stan_.MozeZamknac();
    // Refreshed before the decision is carried out, so a window that stays open shows the state
    // stan_ is in after the question.
    Odswiez();
    if (moze)
        QDialog::done(wynik);
}
