/*
 * Edits one participant of a group reservation: the person, the number of places, the price and
 * the status. Przygotuj reads the row into Odczytany and the controls, and EdytujDane and
 * ZmienOsobe then change the person held in IdPacjenta. ZapiszDane checks the input and calls
 * ZapiszUczestnika, which updates only the changed columns of a row that was read, or inserts a
 * new one. Odczytany is the base of that comparison: it holds the row as last known from the
 * database, not as shown in the form.
 */
#include "calendar/ui/TFormRezerwacjaGrupowaItemAdd.h"

#include <QtGui/QIntValidator>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "calendar/UkladKalendarza.h"
#include "calendar/ZapisRezerwacji.h"
#include "calendar/ui/OsobaRezerwacji.h"
#include "data/db/DbConnection.h"
#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/db/TADOQuery.h"
#include "data/widgets/PytaniaIKomunikaty.h"

// Builds the controls and connects them; the participant is loaded later by Przygotuj.
TFormRezerwacjaGrupowaItemAdd::TFormRezerwacjaGrupowaItemAdd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRezerwacjaGrupowaItemAdd"));
    setWindowTitle(QStringLiteral("Rezerwacja"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    GroupBoxOsoba = new QGroupBox(QStringLiteral("  Dane osoby  "), this);
    AdvEditNazwisko = rezerwacje::NowaEdycja(GroupBoxOsoba, "AdvEditNazwisko", false);
    AdvEditTelefon = rezerwacje::NowaEdycja(GroupBoxOsoba, "AdvEditTelefon", false);
    AdvEditEmail = rezerwacje::NowaEdycja(GroupBoxOsoba, "AdvEditEmail", false);
    // These three only display the chosen person. Their content changes through PokazOsobe, so
    // that it stays in step with IdPacjenta.
    for (QLineEdit* e : {AdvEditNazwisko, AdvEditTelefon, AdvEditEmail}) {
        e->setFrame(false);
        e->setReadOnly(true);
    }
    ButtonWybierzZmien =
        rezerwacje::NowyPrzycisk(GroupBoxOsoba, "ButtonWybierzZmien", QStringLiteral("Zmień [ F3 ]"));
    ButtonEdytujNowy =
        rezerwacje::NowyPrzycisk(GroupBoxOsoba, "ButtonEdytujNowy", QStringLiteral("Edytuj dane [ F2 ]"));
    ButtonPowiadomienie =
        rezerwacje::NowyPrzycisk(GroupBoxOsoba, "ButtonPowiadomienie", QStringLiteral("Powiadomienie"));
    ButtonPowiadomienie->setVisible(false);
    AdvEditLiczba = rezerwacje::NowaEdycja(GroupBoxOsoba, "AdvEditLiczba", true);
    AdvEditCena = rezerwacje::NowaEdycja(GroupBoxOsoba, "AdvEditCena", true);
    AdvEditLiczba->setText(QStringLiteral("0"));
    AdvEditCena->setText(QStringLiteral("0"));
    AdvComboBoxStatus = new QComboBox(GroupBoxOsoba);
    AdvComboBoxStatus->setObjectName(QStringLiteral("AdvComboBoxStatus"));
    // The position in the list is the stored status code, and "-" keeps "Zapłacona" at 4.
    AdvComboBoxStatus->addItems({QStringLiteral("Nowa"), QStringLiteral("Potwierdzona"), QStringLiteral("Zakończona"),
                                 QStringLiteral("-"), QStringLiteral("Zapłacona")});

    auto* formularz = new QFormLayout;
    formularz->addRow(QStringLiteral("Imię i nazwisko"), AdvEditNazwisko);
    formularz->addRow(QStringLiteral("Telefon"), AdvEditTelefon);
    formularz->addRow(QStringLiteral("E-mail"), AdvEditEmail);
    auto* przyciskiOsoby = new QHBoxLayout;
    przyciskiOsoby->addWidget(ButtonWybierzZmien);
    przyciskiOsoby->addWidget(ButtonEdytujNowy);
    przyciskiOsoby->addWidget(ButtonPowiadomienie);
    przyciskiOsoby->addStretch();
    formularz->addRow(przyciskiOsoby);
    formularz->addRow(QStringLiteral("Liczba miejsc"), AdvEditLiczba);
    formularz->addRow(QStringLiteral("Cena"), AdvEditCena);
    formularz->addRow(QStringLiteral("Status rezerwacji"), AdvComboBoxStatus);
    GroupBoxOsoba->setLayout(formularz);

    Button2 = rezerwacje::NowyPrzycisk(this, "Button2", QStringLiteral("Zapisz [ F9 ]"));
    QFont pogrubiona = Button2->font();
    pogrubiona.setBold(true);
    Button2->setFont(pogrubiona);
    Button1 = rezerwacje::NowyPrzycisk(this, "Button1", QStringLiteral("Zamknij"));
    auto* stopka = new QHBoxLayout;
    stopka->addStretch();
    stopka->addWidget(Button2);
    stopka->addWidget(Button1);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(GroupBoxOsoba);
    uklad->addLayout(stopka);

    connect(ButtonWybierzZmien, &QPushButton::clicked, this, [this] { ZmienOsobe(false); });
    connect(ButtonEdytujNowy, &QPushButton::clicked, this, [this] { EdytujDane(true); });
    connect(Button2, &QPushButton::clicked, this, &TFormRezerwacjaGrupowaItemAdd::ZapiszDane);
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrCancel); });

    UstawEnterJakTabWOknie(this, [this](QWidget* fokus) {
        return fokus == ButtonEdytujNowy || fokus == ButtonWybierzZmien || fokus == Button2 || fokus == Button1;
    });
    // Installed on the application, so keys are seen whichever control has the focus; coming last,
    // it finds the controls already built.
    qApp->installEventFilter(this);
    setMinimumWidth(460);
    WysrodkujNaEkranie(this);
}

TFormRezerwacjaGrupowaItemAdd::~TFormRezerwacjaGrupowaItemAdd() = default;

bool TFormRezerwacjaGrupowaItemAdd::eventFilter(QObject* o, QEvent* e)
{
    if (QKeyEvent* k = rezerwacje::KlawiszOkna(this, o, e); k && FormShortCut(k))
        return true;
    return QDialog::eventFilter(o, e);
}

// True means the key was used and goes no further. F2 and F9 do the same as their buttons.
bool TFormRezerwacjaGrupowaItemAdd::FormShortCut(QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_F2:
        EdytujDane(true);
        return true;
    case Qt::Key_F3:
        // Asks for the list filtered by Pesel, whereas the button passes false.
        ZmienOsobe(true);
        return true;
    case Qt::Key_F9:
        ZapiszDane();
        return true;
    case Qt::Key_Escape:
        done(mrCancel);
        return true;
    default:
        return false;
    }
}

void TFormRezerwacjaGrupowaItemAdd::Pokaz(const QString& tekst) { rezerwacje::Pokaz(this, Komunikaty, tekst); }

// The order of the calls matters: WczytajUczestnika sets IdPacjenta, EdytujDane(false) reads that
// person's data by it, and UstawPrzyciski names the button according to whether there is a person.
void TFormRezerwacjaGrupowaItemAdd::Przygotuj(int idRezerwacji, int idUczestnika, int status)
{
    WyslijPowiadomienie = false;
    IdRezerwacji = idRezerwacji;
    IdUczestnika = idUczestnika;
    AdvComboBoxStatus->setCurrentIndex(status);
    AdvEditCena->setText(QStringLiteral("0"));
    IdPacjenta = -1;
    AdvEditCena->setReadOnly(false);
    AdvComboBoxStatus->setEnabled(true);
    WczytajUczestnika();
    EdytujDane(false);
    ButtonPowiadomienie->setVisible(false);
    UstawPrzyciski();
}

// Fills Odczytany and the controls from the row of IdUczestnika. Odczytany.Jest later decides how
// ZapiszUczestnika saves: true leads to an update of changed columns, false to the insert path.
void TFormRezerwacjaGrupowaItemAdd::WczytajUczestnika()
{
    TMirDM& dm = rezerwacje::Baza(Dm);
    // Eof is asked only after a successful query, so a failed query and a missing row both give
    // false.
    const bool jest = TMirDM::Wykonaj(dm.ADOQuery, QStringLiteral("select * from rez_grupa where id_rez_grupa=?"),
                                      true, {IdUczestnika})
                      && !dm.ADOQuery.Eof();
    mir::TADOQuery& q = dm.ADOQuery;
    // Starts from a fresh Uczestnik, so that no value of the previously edited participant remains
    // when there is no row.
    Odczytany = Uczestnik();
    Odczytany.Jest = jest;
    if (jest) {
        Odczytany.IdPacjenta = q.FieldByName(QStringLiteral("IDPAC_K")).AsInteger();
        Odczytany.Liczba = q.FieldByName(QStringLiteral("liczba")).AsInteger();
        Odczytany.Status = q.FieldByName(QStringLiteral("status")).AsInteger();
        Odczytany.Cena = q.FieldByName(QStringLiteral("cena")).AsInteger();
    }
    IdPacjenta = Odczytany.IdPacjenta;
    AdvEditLiczba->setText(QString::number(Odczytany.Liczba));
    const int status = Odczytany.Status;
    // A code outside the list shows as "Nowa", while Odczytany keeps the stored one. With 7 in the
    // row the box stands at 0, and the next save sees a difference and writes 0.
    AdvComboBoxStatus->setCurrentIndex(status >= 0 && status < AdvComboBoxStatus->count() ? status : 0);
    AdvEditCena->setText(QString::number(Odczytany.Cena));
}

// Reads the row as it is now into u, without touching Odczytany or the controls. It uses a query
// of its own, so the shared dm.ADOQuery keeps its state. A missing row is not an error: the result
// is true with u.Jest false, and false means that the reading itself failed.
bool TFormRezerwacjaGrupowaItemAdd::OdczytajUczestnika(Uczestnik& u, QString* blad)
{
    mir::TADOQuery q(&rezerwacje::Baza(Dm).ADOBazaMirovel);
    try {
        q.SetSQL(QStringLiteral("select IDPAC_K, status, cena, liczba from rez_grupa where id_rez_grupa = ?"));
        q.SetParams({IdUczestnika});
        q.Open();
        u = Uczestnik();
        u.Jest = !q.Eof();
        if (u.Jest) {
            u.IdPacjenta = q.FieldByName(QStringLiteral("IDPAC_K")).AsInteger();
            u.Status = q.FieldByName(QStringLiteral("status")).AsInteger();
            u.Cena = q.FieldByName(QStringLiteral("cena")).AsInteger();
            u.Liczba = q.FieldByName(QStringLiteral("liczba")).AsInteger();
        }
        return true;
    } catch (const std::exception& e) {
        if (blad)
            *blad = QString::fromUtf8(e.what());
        return false;
    }
}

// Saves without overwriting unnoticed what another station changed. The update names the old value
// of each changed column in its condition. With cena read as 50 and set to 60, it sets cena = 60
// where the id matches and cena is still 50; a liczba changed elsewhere meanwhile is left as it
// is. False with a text in blad means that nothing was saved.
bool TFormRezerwacjaGrupowaItemAdd::ZapiszUczestnika(QString* blad)
{
    TMirDM& dm = rezerwacje::Baza(Dm);
    if (Odczytany.Jest) {
        // Another station may have changed the participant since the form was filled.
        Uczestnik nowy = Odczytany;
        nowy.IdPacjenta = IdPacjenta;
        nowy.Status = AdvComboBoxStatus->currentIndex();
        nowy.Cena = AdvEditCena->text().toInt();
        nowy.Liczba = AdvEditLiczba->text().toInt();
        // Pairs a column name with the matching member of Uczestnik, so that one loop can compare,
        // set and check all four columns.
        struct Kolumna {
            const char* nazwa;
            int Uczestnik::*pole;
        };
        static const Kolumna kolumny[] = {{"IDPAC_K", &Uczestnik::IdPacjenta},
                                          {"status", &Uczestnik::Status},
                                          {"cena", &Uczestnik::Cena},
                                          {"liczba", &Uczestnik::Liczba}};
        QStringList ustaw, warunki;
        QVariantList wartosci, wartosciWarunkow;
        for (const Kolumna& k : kolumny) {
            // An unchanged column stays out of both the set list and the condition, so another
            // station's change to it neither blocks this save nor gets lost.
            if (nowy.*k.pole == Odczytany.*k.pole)
                continue;
            ustaw << QStringLiteral("%1 = ?").arg(QLatin1String(k.nazwa));
            wartosci << nowy.*k.pole;
            // In SQL a NULL never equals anything, so a plain comparison would report a conflict
            // for an empty column; coalesce lets it match 0.
            warunki << QStringLiteral(" and coalesce(%1, 0) = ?").arg(QLatin1String(k.nazwa));
            wartosciWarunkow << Odczytany.*k.pole;
        }
        // With nothing changed there is no statement to build, and the save counts as done.
        if (ustaw.isEmpty())
            return true;
        mir::DbConnection& db = dm.ADOBazaMirovel;
        // The values must follow the order of the question marks: new values, then the id, then
        // the old values.
        if (!db.Exec(QStringLiteral("update rez_grupa set ") + ustaw.join(QStringLiteral(", ")) +
                         QStringLiteral(" where id_rez_grupa = ?") + warunki.join(QString()),
                     wartosci + QVariantList{IdUczestnika} + wartosciWarunkow, blad))
            return false;
        // One changed row means that the old values still held. The new state becomes the base for
        // later comparisons.
        if (db.Changes() == 1) {
            Odczytany = nowy;
            return true;
        }
        // No row matched, either because it is gone or because a compared column has another value
        // now; reading it again tells which.
        Uczestnik teraz;
        if (!OdczytajUczestnika(teraz, blad))
            return false;
        // Odczytany stays as it was, so a repeated save ends here again and does not insert the
        // deleted participant anew.
        if (!teraz.Jest) {
            if (blad)
                *blad = mir::kUsunietaPozycja;
            return false;
        }
        // The next save writes what the form holds over the row as it is now.
        const Uczestnik bylo = Odczytany;
        Odczytany = teraz;
        if (blad) {
            // Names one conflict only: the first column, in the order person, places, price, that
            // both the other station and this form changed. Status is what remains when none of
            // them qualifies.
            if (teraz.IdPacjenta != bylo.IdPacjenta && nowy.IdPacjenta != bylo.IdPacjenta) {
                const rezerwacje::OsobaKartoteki o = rezerwacje::WczytajOsobe(dm, teraz.IdPacjenta);
                *blad = mir::TekstZmianyNaInnymStanowisku(QStringLiteral("Imię i nazwisko"),
                                                          o.Imie + QLatin1Char(' ') + o.Nazwisko);
            } else if (teraz.Liczba != bylo.Liczba && nowy.Liczba != bylo.Liczba) {
                *blad = mir::TekstZmianyNaInnymStanowisku(QStringLiteral("Liczba miejsc"), QString::number(teraz.Liczba));
            } else if (teraz.Cena != bylo.Cena && nowy.Cena != bylo.Cena) {
                *blad = mir::TekstZmianyNaInnymStanowisku(QStringLiteral("Cena"), QString::number(teraz.Cena));
            } else {
                *blad = mir::TekstZmianyNaInnymStanowisku(
                    QStringLiteral("Status rezerwacji"),
                    teraz.Status >= 0 && teraz.Status < AdvComboBoxStatus->count()
                        ? AdvComboBoxStatus->itemText(teraz.Status)
                        : QString::number(teraz.Status));
            }
        }
        // The save failed even though Odczytany is now current, so the form stays open and the
        // user decides whether to save again.
        return false;
    }
    // Reached when no row was read at the start, as for a new participant with the id -1.
    mir::TADOQuery& q = dm.ADOQuery;
    try {
        q.Close();
        q.SetSQL(QStringLiteral("select * from rez_grupa where id_rez_grupa=?"));
        q.SetParams({IdUczestnika});
        q.Open();
        // The id is looked up once more, because Odczytany.Jest is also false after a failed
        // reading; a row found now is edited instead of being added a second time.
        if (q.Eof())
            q.Insert();
        else
            q.Edit();
        q.FieldByName(QStringLiteral("IDPAC_K")).SetAsInteger(IdPacjenta);
        q.FieldByName(QStringLiteral("IDREZ_S")).SetAsInteger(IdRezerwacji);
        q.FieldByName(QStringLiteral("status")).SetAsInteger(AdvComboBoxStatus->currentIndex());
        q.FieldByName(QStringLiteral("cena")).SetAsInteger(AdvEditCena->text().toInt());
        q.FieldByName(QStringLiteral("liczba")).SetAsInteger(AdvEditLiczba->text().toInt());
        q.Post();
        return true;
    } catch (const std::exception& e) {
        // The query is shared through dm, so an unfinished insert or edit is cancelled before
        // others use it.
        if (q.Active() && q.State() != mir::TDataSetState::Browse)
            q.Cancel();
        if (blad)
            *blad = QString::fromStdString(e.what());
        return false;
    }
}

// Shows a person and remembers the Pesel, which has no edit here but serves as the filter in
// ZmienOsobe.
void TFormRezerwacjaGrupowaItemAdd::PokazOsobe(const QString& nazwa, const QString& pesel, const QString& telefon,
                                               const QString& email)
{
    AdvEditNazwisko->setText(nazwa);
    Pesel = pesel;
    AdvEditTelefon->setText(telefon);
    AdvEditEmail->setText(email);
}

// Leads on to the number of places once a person is set, skipping an edit that is hidden or
// disabled.
void TFormRezerwacjaGrupowaItemAdd::FokusNaLiczbe()
{
    if (AdvEditLiczba->isEnabled() && AdvEditLiczba->isVisible())
        AdvEditLiczba->setFocus();
}

// Without the button it only shows the person of IdPacjenta, or empty edits when there is no such
// card. With it, the person editor opens, and its result decides between choosing an existing
// person, refreshing the shown data and taking over a new person.
void TFormRezerwacjaGrupowaItemAdd::EdytujDane(bool zPrzycisku)
{
    TMirDM& dm = rezerwacje::Baza(Dm);
    if (!zPrzycisku) {
        const rezerwacje::OsobaKartoteki o = rezerwacje::WczytajOsobe(dm, IdPacjenta);
        if (o.Jest) {
            NazwaOsoby = o.Imie + QLatin1Char(' ') + o.Nazwisko;
            PokazOsobe(NazwaOsoby, o.Pesel, o.Telefon, o.Email);
        } else {
            PokazOsobe(QString(), QString(), QString(), QString());
        }
    } else {
        rezerwacje::EdycjaOsoby ed;
        // Asked before the editor runs, since the answer must tell whether there was a person to
        // edit or a new one is being added.
        const bool bylPacjent = rezerwacje::WczytajOsobe(dm, IdPacjenta).Jest;
        if (rezerwacje::EdytujOsobe(dm, IdPacjenta, ed)) {
            if (ed.rodzaj == rezerwacje::EdycjaOsoby::Duplikat) {
                Pokaz(QStringLiteral("Wybierz tę osobę z listy!"));
                // Must precede ZmienOsobe, which filters the list by this field and so leads to
                // the person already on file. ZmienOsobe also sets the buttons, hence the return.
                Pesel = ed.wynik.Pesel;
                ZmienOsobe(true);
                return;
            }
            if (ed.rodzaj == rezerwacje::EdycjaOsoby::Zapisano) {
                NazwaOsoby = ed.wynik.ZapisaneNazwiskoImie.trimmed();
                if (bylPacjent) {
                    PokazOsobe(NazwaOsoby, ed.osoba.Pesel, ed.osoba.Telefon, ed.osoba.Email);
                } else {
                    // A new person brings a new id, without which the participant would be saved
                    // with the old IdPacjenta; an edited one keeps the id.
                    IdPacjenta = ed.wynik.IdOsoby;
                    PokazOsobe(NazwaOsoby, ed.wynik.Pesel, ed.wynik.Telefon, ed.wynik.Email);
                }
                FokusNaLiczbe();
            }
        }
    }
    for (QLineEdit* e : {AdvEditNazwisko, AdvEditTelefon, AdvEditEmail})
        e->setReadOnly(true);
    UstawPrzyciski();
}

// Takes over the person chosen from the list. An id of -1 means no choice and leaves the present
// person in place.
void TFormRezerwacjaGrupowaItemAdd::ZmienOsobe(bool filtrPesel)
{
    const rezerwacje::WyborOsoby w = rezerwacje::WybierzOsobe(rezerwacje::Baza(Dm), filtrPesel, Pesel);
    if (w.Id != -1) {
        NazwaOsoby = w.Nazwa;
        IdPacjenta = w.Id;
        PokazOsobe(NazwaOsoby, w.osoba.Pesel, w.osoba.Telefon, w.osoba.Email);
        FokusNaLiczbe();
    }
    UstawPrzyciski();
}

// The same button adds a person while IdPacjenta is -1 and edits one otherwise, so this has to run
// after every change of IdPacjenta.
void TFormRezerwacjaGrupowaItemAdd::UstawPrzyciski()
{
    ButtonEdytujNowy->setText(IdPacjenta == -1 ? QStringLiteral("Nowa osoba [ F2 ]")
                                               : QStringLiteral("Edytuj dane [ F2 ]"));
    ButtonWybierzZmien->setText(QStringLiteral("Zmień [ F3 ]"));
}

// Checks the input in the order of the form, saves and closes with mrOk only after success. After
// a failed save the form keeps its content, so the user can correct it or try again.
void TFormRezerwacjaGrupowaItemAdd::ZapiszDane()
{
    // The name edit cannot be typed into, so an empty one means that no person has been chosen.
    if (AdvEditNazwisko->text().isEmpty()) {
        Pokaz(QStringLiteral("Nie wybrano osoby. Dodaj nową osobę lub wybierz ją z listy!"));
        AdvEditNazwisko->setFocus();
        return;
    }
    // An empty or non-numeric text gives 0 in toInt and is refused here together with 0 and
    // negative numbers.
    if (AdvEditLiczba->text().toInt() <= 0) {
        Pokaz(QStringLiteral("Liczba miejsc musi być większa od 0!"));
        AdvEditLiczba->setFocus();
        return;
    }
    QString blad;
    if (!ZapiszUczestnika(&blad)) {
        Pokaz(blad);
        return;
    }
    done(mrOk);
}

#include "moc_TFormRezerwacjaGrupowaItemAdd.cpp"
