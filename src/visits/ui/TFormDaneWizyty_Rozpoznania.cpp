// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The visit window: the visit's ICD-10 diagnoses — adding codes from the dictionary, deleting, copying,
// the kind and side menu, the visit's diagnosis column and the insert into the description.
#include "data/db/MirovelBazaModule.h"
#include "data/db/TADOQuery.h"
#include "data/widgets/Kontrolki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/slowniki/Slowniki.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "shell/StronyWWW.h"
#include "shell/Ustawienia.h"
#include "visits/RegulyWizyty.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {


// Collects from a list row the three values that the rules for deleting, editing and copying work
// on. A role that was not set on the row reads as 0 or as an empty string, because an empty
// QVariant converts that way.
WierszZM WierszRozpoznania(const QTreeWidgetItem* it)
{
    WierszZM w;
    w.IdWizyty = it->data(0, TFormDaneWizyty::RolaIdWizyty).toInt();
    w.Status = it->data(0, TFormDaneWizyty::RolaStatus).toInt();
    w.RefID = it->data(0, TFormDaneWizyty::RolaRefID).toString();
    return w;
}

}  // namespace

// Prepares the diagnosis list and builds its buttons, menu and checkbox in code. The page and the
// list must already exist, since both are used at once. The three buttons that act on a row start
// disabled and are governed by the selection from then on.
void TFormDaneWizyty::UtworzPrzyciskiRozpoznan()
{
    QWidget* s = AdvOfficePageRozpoznania;
    ListViewRozpoznania->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Kod"), QStringLiteral("Nazwa"),
                                          QStringLiteral("Dodatkowe informacje")});
    ListViewRozpoznania->headerItem()->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    ListViewRozpoznania->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    ListViewRozpoznania->setColumnWidth(0, 100);
    ListViewRozpoznania->setColumnWidth(1, 60);
    ListViewRozpoznania->setColumnWidth(2, 380);
    ListViewRozpoznania->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewRozpoznania->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells cannot be typed into: a diagnosis changes only through the handlers below, which check
    // the rules and write to the database.
    ListViewRozpoznania->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto przycisk = [s](const char* nazwa, const QString& tekst) {
        auto* p = new QPushButton(tekst, s);
        p->setObjectName(QLatin1String(nazwa));
        p->setAutoDefault(false);
        return p;
    };
    SpeedButtonAddRozp = przycisk("SpeedButtonAddRozp", QStringLiteral("Dodaj rozpoznanie"));
    ButtonRozUsun = przycisk("ButtonRozUsun", QStringLiteral("Usuń"));
    ButtonKopiujRozpoznanie = przycisk("ButtonKopiujRozpoznanie", QStringLiteral("Kopiuj"));
    AdvToolButtonRozwiecej = new QToolButton(s);
    AdvToolButtonRozwiecej->setObjectName(QStringLiteral("AdvToolButtonRozwiecej"));
    AdvToolButtonRozwiecej->setText(QStringLiteral("Więcej"));
    PopupMenuRozpoznania = new QMenu(this);
    PopupMenuRozpoznania->setObjectName(QStringLiteral("PopupMenuRozpoznania"));
    // The order is tied to Oibiestrony1Click, which receives the index plus one: 1 and 2 set the
    // kind, 3 to 6 the side. Moving or inserting an entry means changing the numbers there as
    // well.
    const QString pozycje[] = {QStringLiteral("[G] Główne"),          QStringLiteral("[W] Współistniejące"),
                               QStringLiteral("Strona - Nie dotyczy"), QStringLiteral("Strona -  Lewa"),
                               QStringLiteral("Strona - Prawa"),       QStringLiteral("Strona - Obie")};
    for (int i = 0; i < 6; ++i) {
        // Separates the two kinds from the four sides. The separator does not shift the numbers,
        // because they come from this array and not from positions in the menu.
        if (i == 2)
            PopupMenuRozpoznania->addSeparator();
        QAction* a = PopupMenuRozpoznania->addAction(pozycje[i]);
        // The index must be captured by value; by reference, the action would read a loop variable
        // that no longer exists.
        connect(a, &QAction::triggered, this, [this, i] { Oibiestrony1Click(i + 1); });
    }
    UstawMenuPrzycisku(AdvToolButtonRozwiecej, PopupMenuRozpoznania);
    CheckBoxRozZWszystkich = new QCheckBox(QStringLiteral("Z wszystkich wizyt"), s);
    CheckBoxRozZWszystkich->setObjectName(QStringLiteral("CheckBoxRozZWszystkich"));
    // The button row goes in at index 0, above the rest of the page. Without a vertical layout the
    // widgets remain children of the page but are not arranged.
    if (auto* l = qobject_cast<QVBoxLayout*>(s->layout())) {
        auto* r = new QHBoxLayout;
        r->addWidget(SpeedButtonAddRozp);
        r->addWidget(ButtonRozUsun);
        r->addWidget(ButtonKopiujRozpoznanie);
        r->addWidget(AdvToolButtonRozwiecej);
        r->addStretch(1);
        r->addWidget(CheckBoxRozZWszystkich);
        l->insertLayout(0, r);
    }
    // The list type is spelled out because the widgets are of different classes, from which the
    // compiler could not deduce a common pointer type.
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonRozUsun, ButtonKopiujRozpoznanie, AdvToolButtonRozwiecej})
        w->setEnabled(false);

    connect(SpeedButtonAddRozp, &QPushButton::clicked, this, [this] { AddRozpoznania(SpeedButtonAddRozp); });
    connect(ButtonRozUsun, &QPushButton::clicked, this, [this] { UsunRozpoznanie(ButtonRozUsun); });
    connect(ButtonKopiujRozpoznanie, &QPushButton::clicked, this,
            [this] { KopiujRozpoznanie(ButtonKopiujRozpoznanie); });
    connect(ListViewRozpoznania, &QTreeWidget::itemSelectionChanged, this,
            [this] { ListViewRozpoznaniaSelectItem(ListViewRozpoznania); });
    connect(CheckBoxRozZWszystkich, &QCheckBox::toggled, this,
            [this] { WczytajListeRozpoznan(IdPacjenta(), QVariant()); });
}

// Runs on each change of selection, including its loss when the list is filled again. In a
// read-only visit the three buttons stay disabled even with a row selected.
void TFormDaneWizyty::ListViewRozpoznaniaSelectItem(QObject*)
{
    const bool wybrany = !ListViewRozpoznania->selectedItems().isEmpty() && !TylkoDoOdczytu;
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonRozUsun, ButtonKopiujRozpoznanie, AdvToolButtonRozwiecej})
        w->setEnabled(wybrany);
}

// Executes one statement and, on request, marks the visit as changed, both in one transaction, so
// that the row and the mark are stored together. True is returned only after a successful commit.
// Without a data module it returns false with no message, while a failed start, statement or
// commit is reported to the user.
bool TFormDaneWizyty::ZapiszZmianeRozpoznania(const QString& sql, const QVariantList& parametry, bool oznaczWizyte)
{
    if (!MirDM)
        return false;
    mir::DbConnection& baza = MirDM->ADOBazaMirovel;
    mir::DbTransaction t(baza);
    bool ok = t.Started() && baza.Exec(sql, parametry);
    if (ok) {
        if (oznaczWizyte)
            OznaczZmianeZM();
        ok = t.Commit();
    }
    if (!ok)
        K().Pokaz(QStringLiteral("Wystąpił błąd podczas zapisu danych do bazy!"));
    return ok;
}

// Marks a row for withdrawal by setting its status to 3 instead of deleting it. True means the row
// is marked now or was already at 3 or 10. A row that no longer exists, a visit that is being sent
// and a database error each give false and a message; zOpisemBledu decides whether the error's own
// description is added to bladZapisu.
bool TFormDaneWizyty::WycofajWiersz(int id, const QString& bladZapisu, bool zOpisemBledu)
{
    if (!MirDM)
        return false;
    mir::DbConnection& baza = MirDM->ADOBazaMirovel;
    QString tekst;
    {
        mir::DbTransaction t(baza);
        QString blad;
        // A send holding the visit read its rows' statuses and writes its own at its end: a mark made now
        // could be lost there or left unsent, so it waits until the send is over.
        bool ok = t.Started()
                  && baza.Exec(QStringLiteral("update procedury set ZMStatus = 3 where id_procedury = ?"
                                              " and coalesce(ZMStatus, 0) not in (3, 10) and not exists (select 1"
                                              " from wizyty w where w.IDWIZYTY = procedury.ID_PROC_WIZYTA and %1)")
                                   .arg(WarunekWizytyWysylanej(QStringLiteral("w"))),
                               {id}, &blad);
        // One changed row means the status was set, so the visit is marked within the same
        // transaction.
        if (ok && baza.Changes() == 1) {
            OznaczZmianeZM();
            if (t.Commit(&blad))
                return true;
            // A failed commit joins the path of the other errors, so its description reaches the
            // message below.
            ok = false;
        } else if (ok) {
            // No row was changed, which has three possible reasons, and this query tells them
            // apart. The case expression yields only 1 or 0, so null means the row is gone; 1
            // means its visit is being sent; 0 means the status was already 3 or 10. The left join
            // keeps a row whose visit cannot be found.
            const QVariant v = baza.Scalar(QStringLiteral("select case when %1 then 1 else 0 end from procedury p"
                                                          " left join wizyty w on w.IDWIZYTY = p.ID_PROC_WIZYTA"
                                                          " where p.id_procedury = ?")
                                               .arg(WarunekWizytyWysylanej(QStringLiteral("w"))),
                                           {id}, &ok);
            if (ok && !v.isNull() && v.toInt() == 0)
                return true;  // withdrawn already, as the user wants it
            if (ok)
                tekst = v.isNull() ? mir::OpisKonfliktu({}) : KomunikatWizytyWysylanej();
        }
        // The text recorded by the failing call is preferred; the connection's last error is used
        // only when that text is empty.
        if (!ok)
            tekst = zOpisemBledu ? bladZapisu + (blad.isEmpty() ? baza.LastError() : blad) : bladZapisu;
    }
    // Told once the transaction is over: a message waiting for the user must not hold the write lock.
    K().Pokaz(tekst);
    return false;
}

// Adds the codes chosen in the dictionary to the visit, one row for each code. The list and the
// visit's diagnosis column are refreshed once after the loop and not after every code.
void TFormDaneWizyty::AddRozpoznania(QObject*)
{
    // Diagnosis rows refer to the visit's id, so a new visit, still at -1, is checked and stored
    // first. If either step fails, nothing is added.
    if (IdWizyty == -1 && (!SprawdzDane() || !ZapiszDane()))
        return;
    if (StatusZMWizyty(false, false, false, true)) {
        K().Pokaz(QStringLiteral("Nie można dodać rozpoznania do usuniętej wizyty!"));
        return;
    }
    UslugiWizyt* uw = RejestrUslug().wizyty;
    uslugi::TFormSlownikWybor& slownik = uw->FormSlownikWybor();
    // Clears the choice first, so codes picked during an earlier use of the window cannot come
    // back as part of this one.
    slownik.UstawWybrane(QStringList());
    slownik.UstawSlownik(QStringLiteral("Słownik rozpoznań"), 5, true, QString(), 0, false);
    if (slownik.ShowModal() != kMrOk)
        return;
    const QStringList kody = slownik.Wynik().Wybrane;
    if (kody.isEmpty())
        return;
    // One kind for the whole choice: the first codes of a visit without diagnoses are all main.
    const int rodzaj = RodzajNowychRozpoznan(LiczbaRozpoznanWizyty);
    // Loads the dictionary that the loop below searches for the names belonging to the chosen
    // codes.
    if (MirDM)
        WczytajSlownikRozpoznan(*MirDM, IdStanowiska, Komunikaty);
    for (const QString& kod : kody) {
        const QString nazwa = NazwaZeSlownika(SlownikRozpoznan, kod, true);
        // The name is copied to the user's own diagnosis text only if the row was really added and
        // the setting asks for it; a code that failed leaves no trace there.
        if (DodajRozpoznanie(kod, nazwa, rodzaj, QString()) && Ust.gICD10Kopiuj)
            MemoRozpoznanieWlasne->appendPlainText(nazwa);
    }
    WczytajListeRozpoznan(IdPacjenta(), QVariant());
    ZapiszRozpoznanieWizyty();
}

// Builds the code list anew from the database and puts it into the edit field and the
// "rozpoznanie" column. The column is written through the query's current row, so that row must be
// this visit. Call it after the diagnosis rows have been changed, otherwise the old codes are
// stored again.
void TFormDaneWizyty::ZapiszRozpoznanieWizyty()
{
    if (!MirDM || IdWizyty == -1 || !MirDM->ADOQueryWizyty.Active() || MirDM->ADOQueryWizyty.IsEmpty())
        return;
    mir::TADOQuery& q = MirDM->ADOQueryWizyty;
    const QString kody = KodyRozpoznanWizyty(*MirDM, IdPacjenta(), IdWizyty);
    _AdvEditRozpoznania->setText(kody);
    try {
        q.Edit();
        q.FieldByName(QStringLiteral("rozpoznanie")).SetAsString(kody);
        q.Post();
    } catch (const std::exception&) {
        // Drops the unfinished edit, so the query is not left in edit mode. The edit field already
        // shows the new codes and keeps them.
        q.Cancel();
    }
}

// Removes the selected diagnosis in one of two ways: a row that has to be withdrawn is only
// marked, any other is deleted. The rules are checked before the question, so the user is not
// asked to confirm something that would be refused.
void TFormDaneWizyty::UsunRozpoznanie(QObject*)
{
    // On an empty selection value(0) gives a null pointer instead of failing, which the next test
    // catches.
    QTreeWidgetItem* it = ListViewRozpoznania->selectedItems().value(0);
    if (!it)
        return;
    const WierszZM w = WierszRozpoznania(it);
    const QString odmowa =
        OdmowaZmianyRozpoznania(ZmianaRozpoznania::Usun, w, IdWizyty, StatusZMWizyty(false, false, false, true));
    if (!odmowa.isEmpty()) {
        K().Pokaz(odmowa);
        return;
    }
    if (!K().ZapytajTak(QString(), QStringLiteral("Czy chcesz usunąć wybrane rozpoznanie?")))
        return;
    const int id = it->data(0, RolaIdWiersza).toInt();
    // A reported row stays, marked to be withdrawn, until the reporting has told the platform.
    const bool wycofaj = UsuniecieWiersza(w) == SkutekUsuniecia::OznaczDoWycofania;
    // WycofajWiersz marks the visit as changed by itself; the plain delete asks for that mark with
    // its last argument.
    if (wycofaj)
        WycofajWiersz(id, QStringLiteral("Wystąpił błąd podczas zapisu danych do bazy!"), false);
    else
        ZapiszZmianeRozpoznania(QStringLiteral("delete from procedury where id_procedury = ?"), {id}, true);
    // Runs whether or not the removal succeeded, so the list and the column show what the database
    // holds now.
    WczytajListeRozpoznan(IdPacjenta(), QVariant());
    ZapiszRozpoznanieWizyty();
}

// Sets the kind or the side of the selected diagnosis from a menu number between 1 and 6; other
// numbers are ignored.
void TFormDaneWizyty::Oibiestrony1Click(int pozycja)
{
    QTreeWidgetItem* it = ListViewRozpoznania->selectedItems().value(0);
    if (!it || pozycja < 1 || pozycja > 6)
        return;
    const WierszZM w = WierszRozpoznania(it);
    const QString odmowa =
        OdmowaZmianyRozpoznania(ZmianaRozpoznania::Edytuj, w, IdWizyty, StatusZMWizyty(false, false, false, true));
    if (!odmowa.isEmpty()) {
        K().Pokaz(odmowa);
        return;
    }
    const int id = it->data(0, RolaIdWiersza).toInt();
    // Indexed with the menu number less 3: 3 gives an empty text for "not applicable", 4 the left
    // side, 5 the right and 6 both.
    static const char* const kStrony[] = {"", "lewa strona", "prawa strona", "obie strony"};
    // Only the column the choice changes, and only while it still holds what the list showed; a reported row is
    // reported again as changed and a sent visit as changed (the platform has the old kind or side), one
    // withdrawn meanwhile stays so.
    const mir::PoleOkna pole =
        pozycja <= 2 ? mir::PoleOkna{QStringLiteral("typ_proc"), QStringLiteral("Rodzaj rozpoznania"),
                                     it->data(0, RolaTyp), {}, pozycja == 1 ? 1001 : 1000}
                     : mir::PoleOkna{QStringLiteral("dotyczy"), QStringLiteral("Strona"), it->data(0, RolaDotyczy), {},
                                     QString::fromLatin1(kStrony[pozycja - 3])};
    // The order of the conditions matters. Status 3 or 10 is kept first, even if the row has a
    // reference; a row without a reference keeps its status, as there is nothing to report again;
    // any other gets 2.
    ZapiszZmianyProcedury(id, {pole},
                          QStringLiteral("ZMStatus = case when ZMStatus in (3, 10) then ZMStatus"
                                         " when coalesce(ZMRefID, '') = '' then ZMStatus else 2 end"),
                          {}, QStringLiteral("Wystąpił błąd podczas zapisu danych do bazy!"), false);
    WczytajListeRozpoznan(IdPacjenta(), id);
}

// Adds the selected diagnosis to the current visit as a new row with the same code, name, kind and
// side. The source row is not changed.
void TFormDaneWizyty::KopiujRozpoznanie(QObject*)
{
    QTreeWidgetItem* it = ListViewRozpoznania->selectedItems().value(0);
    if (!it)
        return;
    // The copy needs the id of a stored visit, as in AddRozpoznania.
    if (IdWizyty == -1 && (!SprawdzDane() || !ZapiszDane()))
        return;
    const WierszZM w = WierszRozpoznania(it);
    const QString odmowa =
        OdmowaZmianyRozpoznania(ZmianaRozpoznania::Kopiuj, w, IdWizyty, StatusZMWizyty(false, false, false, true));
    if (!odmowa.isEmpty()) {
        K().Pokaz(odmowa);
        return;
    }
    // The additional information starts with a four-character tag for the kind, which mid(4)
    // removes. "[G] lewa strona" becomes kind 1001 with "lewa strona", and "[W] lewa strona"
    // becomes 1000 with the same side. The values match those in Oibiestrony1Click, and a tag of
    // another length would break the split.
    const bool glowne = it->text(3).startsWith(QLatin1String("[G] "));
    DodajRozpoznanie(it->text(1), it->text(2), glowne ? 1001 : 1000, it->text(3).mid(4));
    WczytajListeRozpoznan(IdPacjenta(), QVariant());
    ZapiszRozpoznanieWizyty();
}

// Appends the visit's diagnosis codes to the description. Only the text in the window changes
// here; nothing is written to the database.
void TFormDaneWizyty::SpeedButtonWstaRozpoznaniaClick(QObject*)
{
    if (TylkoDoOdczytu) {
        K().Pokaz(QStringLiteral("Wizyty nie można edytować. Jest tylko do odczytu!"));
        return;
    }
    // Trimming makes a result of nothing but line breaks count as empty, so the user gets the
    // message instead of blank lines in the description.
    const QString kody = KodyRozpoznan(true, QStringLiteral("\r\n")).trimmed();
    if (kody.isEmpty()) {
        K().Pokaz(QStringLiteral("Brak rozpoznań na karcie Rozpoznania do wstawienia do opisu wizyty!"));
        return;
    }
    // The text goes in as a new paragraph after what is already there. A copy is made because
    // replace() changes the string it is called on and kody is constant.
    MemoOpisWizyty->appendPlainText(QString(kody).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
