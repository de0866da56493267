/*
 * Lists the patients found for the contact data of an on-line booking and records which one the
 * user takes. SzukajOsoby has to run before ShowModal, as it fills the label and the list and
 * resets the choice. After mrOk, WybranaOsoba gives the number from the picked row's hidden
 * column, or -1 when a new card is wanted. The reset at each search lets one window serve booking
 * after booking.
 */
#include "calendar/ui/TFormRezerwacjaWyborOsoby.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "calendar/FiltryList.h"
#include "calendar/ui/OsobaRezerwacji.h"
#include "calendar/ui/WidokListyRezerwacji.h"
#include "data/db/MirovelBazaModule.h"
#include "data/slowniki/RekordyPacjenta.h"

TFormRezerwacjaWyborOsoby::TFormRezerwacjaWyborOsoby(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRezerwacjaWyborOsoby"));
    setWindowTitle(QStringLiteral("Wybór osoby"));
    resize(720, 460);

    auto* uklad = new QVBoxLayout(this);
    GroupBox1 = listy::Nazwany(new QGroupBox(QStringLiteral("  Dane osoby z rezerwacji on-line  "), this), "GroupBox1");
    auto* u1 = new QVBoxLayout(GroupBox1);
    HTMLabel1 = listy::Nazwany(new QLabel(GroupBox1), "HTMLabel1");
    HTMLabel1->setTextFormat(Qt::RichText);
    HTMLabel1->setMinimumHeight(70);
    u1->addWidget(HTMLabel1);
    uklad->addWidget(GroupBox1);

    GroupBox2 = listy::Nazwany(
        new QGroupBox(QStringLiteral("  Lista osób o takim samym nazwisku i imieniu lub adresie e-mail  "), this),
        "GroupBox2");
    auto* u2 = new QVBoxLayout(GroupBox2);
    ListView1 = listy::Nazwany(new QTreeWidget(GroupBox2), "ListView1");
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setHeaderLabels({QStringLiteral("Nazwisko i imię"), QStringLiteral("PESEL"), QStringLiteral("Adres"),
                                QStringLiteral("Telefon"), QStringLiteral("E-mail"), QStringLiteral("id")});
    // Widths for columns 0 to 4; column 5, KolumnaId, is hidden just below and needs none.
    const int szerokosci[] = {170, 100, 150, 100, 150};
    for (int i = 0; i < 5; ++i)
        ListView1->header()->resizeSection(i, szerokosci[i]);
    ListView1->setColumnHidden(KolumnaId, true);
    u2->addWidget(ListView1);
    uklad->addWidget(GroupBox2, 1);

    auto* dol = new QHBoxLayout;
    Button1 = rezerwacje::NowyPrzycisk(this, "Button1", QStringLiteral("Zamknij"));
    ButtonWybor = rezerwacje::NowyPrzycisk(this, "ButtonWybor", QStringLiteral("Wybierz wybraną osobę"));
    Button3 = rezerwacje::NowyPrzycisk(this, "Button3", QStringLiteral("Utwórz nową kartę"));
    dol->addWidget(Button1);
    dol->addStretch(1);
    dol->addWidget(ButtonWybor);
    dol->addWidget(Button3);
    uklad->addLayout(dol);
    // With auto-default left on, Enter pressed in the dialog could trigger one of these buttons,
    // for instance the new card, without a click.
    for (QPushButton* b : {Button1, ButtonWybor, Button3})
        b->setAutoDefault(false);

    connect(Button1, &QPushButton::clicked, this, &TFormRezerwacjaWyborOsoby::Button1Click);
    connect(ButtonWybor, &QPushButton::clicked, this, &TFormRezerwacjaWyborOsoby::ButtonWyborClick);
    connect(Button3, &QPushButton::clicked, this, &TFormRezerwacjaWyborOsoby::Button3Click);
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &TFormRezerwacjaWyborOsoby::ListView1SelectItem);
    // The slot takes no arguments, so a double click works on the selected row just as the button
    // does.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TFormRezerwacjaWyborOsoby::ButtonWyborClick);
}

void TFormRezerwacjaWyborOsoby::SzukajOsoby(const QString& imie, const QString& nazwisko, const QString& telefon,
                                            const QString& email)
{
    // Reset before the query runs: if the search fails or the window is closed, the previous
    // booking's patient must not remain as the answer.
    m_wybranaOsoba = -1;
    ListView1->clear();
    ButtonWybor->setEnabled(false);
    HTMLabel1->setText(mir::EtykietaOsobyRezerwacji(imie, nazwisko, telefon, email));
    TMirDM& dm = rezerwacje::Baza(Dm);
    // The names are trimmed for the search, while the label above gets them as received; the
    // e-mail is passed on unchanged.
    const mir::ZapytanieSql z = mir::ZapytanieOsobRezerwacji(imie.trimmed(), nazwisko.trimmed(), email);
    if (!dm.WykonajSQLPom(z.Sql, true, z.Parametry))
        return;  // a failed search leaves only a new card and closing
    mir::TADOQuery& q = dm.ADOQueryPom;
    // Reads the record q stands on at the moment of the call, so the same lambda serves each row
    // as q.Next() moves on.
    const auto pole = [&q](const char* n) { return q.FieldByName(QString::fromLatin1(n)).AsString(); };
    for (q.First(); !q.Eof(); q.Next()) {
        auto* w = new QTreeWidgetItem(ListView1);
        w->setText(0, pole("NAZWISKO") + QStringLiteral(" ") + pole("IMIE"));
        w->setText(1, pole("Pesel"));
        w->setText(2, AdresPacjenta(dm, q, true, true));
        w->setText(3, pole("TELEFON"));
        w->setText(4, pole("EMAIL"));
        w->setText(KolumnaId, pole("IDKARTY"));
    }
}

void TFormRezerwacjaWyborOsoby::ListView1SelectItem() { ButtonWybor->setEnabled(!ListView1->selectedItems().isEmpty()); }

void TFormRezerwacjaWyborOsoby::ButtonWyborClick()
{
    // The button is disabled without a selection, but a double click also comes here, hence the
    // check before first().
    const QList<QTreeWidgetItem*> wybrane = ListView1->selectedItems();
    if (wybrane.isEmpty())
        return;
    m_wybranaOsoba = wybrane.first()->text(KolumnaId).toInt();
    done(mrOk);
}

void TFormRezerwacjaWyborOsoby::Button3Click()
{
    // -1 together with mrOk asks for a new card; -1 with any other result means that nothing was
    // decided.
    m_wybranaOsoba = -1;
    done(mrOk);
}

// Escape ends the dialog through QDialog::reject with 0, not mrCancel, so a caller should test for
// mrOk.
void TFormRezerwacjaWyborOsoby::Button1Click() { done(mrCancel); }

#include "moc_TFormRezerwacjaWyborOsoby.cpp"
