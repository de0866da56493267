/*
 * Drives one day's reminders: reads the reservations into m_wiersze, lists them in a tree and
 * sends them by SMS, e-mail or both. Showing the window runs FormActivate, which restores the
 * choices held in Ust, fills the templates, reads the list and asks for the SMS balance.
 * ButtonZapiszClick checks the choices, loads the template texts into members and calls
 * WyslijPowiadomienia, which borrows the e-mail window for the SMTP session and the SMS gateway.
 * The blocking and clearing buttons write a reservation's status to the database and read the list
 * again.
 */
#include "messaging/ui/Powiadamianieform.h"

#include "data/net/PrzebiegSieci.h"

#include "data/db/MirovelBazaModule.h"
#include "data/db/TADOQuery.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "messaging/BramkaSMS.h"
#include "messaging/ui/Sendemail.h"
#include "messaging/ui/Szablonywiadomosci.h"
#include "messaging/WiadomoscEmail.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <map>

namespace {

// Column numbers of the recipients' tree. kSzerokosci, the header labels and the row texts in
// AdvGlowButton2Click follow the same order, so a new column has to be added there too, and the 8
// in the constructor's width loop raised. The user data of kUkryta carries the reservation id.
enum Kolumna { kUkryta, kLp, kNazwa, kData, kEmail, kTelefon, kStatusEmail, kStatusSMS };
/// The designed width of each column, the least it gets.
constexpr int kSzerokosci[] = {0, 40, 140, 100, 120, 110, 65, 65};

QPushButton* Przycisk(const QString& tekst, QWidget* rodzic) { return new QPushButton(tekst, rodzic); }

}  // namespace

// Builds the window and connects it last. Nothing is read from the database here: the list, the
// templates and the balance come with FormActivate when the window is shown.
TFormPowiadomienia::TFormPowiadomienia(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPowiadomienia"));
    setWindowTitle(QStringLiteral("Powiadomienia"));
    auto* glowny = new QVBoxLayout(this);

    auto* gora = new QGridLayout;
    gora->addWidget(new QLabel(QStringLiteral("Pokaż rezerwacje"), this), 0, 0);
    AdvComboBoxDni = new QComboBox(this);
    AdvComboBoxDni->addItems({QStringLiteral("    na dzisiaj"), QStringLiteral("    na jutro "),
                              QStringLiteral("    za 2 dni"), QStringLiteral("    za 3 dni  "),
                              QStringLiteral("    za 4 dni"), QStringLiteral("    za 5 dni"),
                              QStringLiteral("    za 6 dni"), QStringLiteral("    za 7 dni")});
    // The index of this box is also the number of days added to today: 0 lists today, 1 tomorrow,
    // 7 a week ahead. The entries must therefore stay in this order without gaps.
    AdvComboBoxDni->setCurrentIndex(1);
    gora->addWidget(AdvComboBoxDni, 1, 0);
    gora->addWidget(new QLabel(QStringLiteral("Data i godzina wysłania"), this), 0, 1);
    AdvComboBoxDataWyslania = new QComboBox(this);
    // These entries are tested by index elsewhere: 0 is no choice yet, 1 is now, 2 is the date and
    // hour from the two fields below.
    AdvComboBoxDataWyslania->addItems({QStringLiteral("Wybierz"), QStringLiteral("Teraz"),
                                       QStringLiteral("Data i godzina")});
    gora->addWidget(AdvComboBoxDataWyslania, 1, 1);
    DataWyslania = new QDateEdit(this);
    DataWyslania->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    DataWyslania->setCalendarPopup(true);
    GodzinaWyslania = new QTimeEdit(this);
    GodzinaWyslania->setDisplayFormat(QStringLiteral("HH:mm"));
    auto* kiedy = new QHBoxLayout;
    kiedy->addWidget(DataWyslania);
    kiedy->addWidget(GodzinaWyslania);
    gora->addLayout(kiedy, 2, 1);
    auto* odswiez = Przycisk(QStringLiteral("Odśwież listę"), this);
    gora->addWidget(odswiez, 1, 2);

    auto* grupaSMS = new QGroupBox(this);
    auto* lSMS = new QVBoxLayout(grupaSMS);
    CheckBoxSMS = new QCheckBox(QStringLiteral("Wysyłaj wiadomości SMS"), grupaSMS);
    AdvComboBoxSzablonSMS = new QComboBox(grupaSMS);
    lSMS->addWidget(CheckBoxSMS);
    lSMS->addWidget(new QLabel(QStringLiteral("Wybierz szablon:"), grupaSMS));
    lSMS->addWidget(AdvComboBoxSzablonSMS);
    auto* grupaEmail = new QGroupBox(this);
    auto* lEmail = new QVBoxLayout(grupaEmail);
    CheckBoxEmail = new QCheckBox(QStringLiteral("Wiadomości E-MAIL"), grupaEmail);
    AdvComboBoxSzablonEmail = new QComboBox(grupaEmail);
    lEmail->addWidget(CheckBoxEmail);
    lEmail->addWidget(new QLabel(QStringLiteral("Wybierz szablon:"), grupaEmail));
    lEmail->addWidget(AdvComboBoxSzablonEmail);
    gora->addWidget(grupaSMS, 0, 3, 3, 1);
    gora->addWidget(grupaEmail, 0, 4, 3, 1);
    glowny->addLayout(gora);

    ListViewOdbiorcy = new QTreeWidget(this);
    ListViewOdbiorcy->setObjectName(QStringLiteral("ListViewOdbiorcy"));
    ListViewOdbiorcy->setRootIsDecorated(false);
    ListViewOdbiorcy->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewOdbiorcy->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewOdbiorcy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewOdbiorcy->setHeaderLabels({QString(), QStringLiteral("LP"), QStringLiteral("Nazwisko i imię"),
                                       QStringLiteral("Data wizyty"), QStringLiteral("Adres e-mail"),
                                       QStringLiteral("Telefon"), QStringLiteral("E-MAIL"), QStringLiteral("SMS")});
    ListViewOdbiorcy->header()->setStretchLastSection(false);
    for (int i = 0; i < 8; ++i)
        ListViewOdbiorcy->setColumnWidth(i, kSzerokosci[i]);
    // "Data wizyty" is as wide as its text needs, so the time is never cut off.
    ListViewOdbiorcy->setColumnWidth(
        kData, std::max(100, ListViewOdbiorcy->fontMetrics().horizontalAdvance(QStringLiteral("00-00-0000 00:00")) + 16));
    ListViewOdbiorcy->setColumnHidden(kUkryta, true);
    ListViewOdbiorcy->setMinimumHeight(300);
    glowny->addWidget(ListViewOdbiorcy);
    ProgressBar1 = new QProgressBar(this);
    glowny->addWidget(ProgressBar1);
    LabelStatus = new QLabel(this);
    glowny->addWidget(LabelStatus);

    auto* dol = new QHBoxLayout;
    ButtonPodglad = Przycisk(QStringLiteral("Podgląd wiadomości"), this);
    ButtonZablokuj = Przycisk(QStringLiteral("Zablokuj odbiorcę"), this);
    ButtonUsunStatus = Przycisk(QStringLiteral("Usuń status wysłania"), this);
    auto* szablony = Przycisk(QStringLiteral("Edytuj szablony ..."), this);
    auto* poczta = Przycisk(QStringLiteral("Poczta e-mail ..."), this);
    auto* ustSMS = Przycisk(QStringLiteral("Ustawienia SMS ..."), this);
    auto* wyslij = Przycisk(QStringLiteral("Wyślij"), this);
    auto* zamknij = Przycisk(QStringLiteral("Zamknij"), this);
    for (QPushButton* b : {ButtonPodglad, ButtonZablokuj, ButtonUsunStatus, szablony, poczta, ustSMS})
        dol->addWidget(b);
    dol->addStretch();
    dol->addWidget(wyslij);
    dol->addWidget(zamknij);
    glowny->addLayout(dol);
    // Push buttons in a QDialog react to Enter by default, so without this an Enter pressed in a
    // field could set off one of them, sending included.
    for (QPushButton* b : {ButtonPodglad, ButtonZablokuj, ButtonUsunStatus, szablony, poczta, ustSMS, wyslij, zamknij,
                           odswiez})
        b->setAutoDefault(false);

    // Connected after the box got its starting index, so building the window does not read the
    // list. From now on a change of day reads it at once.
    connect(AdvComboBoxDni, &QComboBox::currentIndexChanged, this, [this] { AdvGlowButton2Click(); });
    connect(odswiez, &QPushButton::clicked, this, [this] { AdvGlowButton2Click(); });
    connect(wyslij, &QPushButton::clicked, this, [this] { ButtonZapiszClick(); });
    connect(AdvComboBoxDataWyslania, &QComboBox::currentIndexChanged, this, [this] { AdvComboBoxDataWyslaniaChange(); });
    connect(ButtonPodglad, &QPushButton::clicked, this, [this] { PodgladWiadomosci(); });
    connect(ButtonZablokuj, &QPushButton::clicked, this, [this] { Zablokujwysyanie1Click(); });
    connect(ButtonUsunStatus, &QPushButton::clicked, this, [this] { Odblokujodbiorc1Click(); });
    connect(ListViewOdbiorcy, &QTreeWidget::itemSelectionChanged, this, [this] { ListViewOdbiorcySelectItem(); });
    connect(zamknij, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(szablony, &QPushButton::clicked, this, [this] { ButtonWybierzSzablonClick(); });
    // Unlike toggled, clicked is not emitted by setChecked, so FormActivate has to call
    // CheckBoxSMSClick itself after restoring the ticks.
    connect(CheckBoxSMS, &QCheckBox::clicked, this, [this] { CheckBoxSMSClick(); });
    connect(CheckBoxEmail, &QCheckBox::clicked, this, [this] { CheckBoxSMSClick(); });
    connect(poczta, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ustSMS, &QPushButton::clicked, this, [this] { Button2Click(); });

    adjustSize();
    setFixedSize(sizeHint());
}

mir::PytaniaIKomunikaty& TFormPowiadomienia::K() const { return mir::KomunikatyLubOkienne(Komunikaty); }

// The reservation id is ignored, as the window works on a whole day. The list itself is read
// later, on showing.
void TFormPowiadomienia::UstawRezerwacje(int)
{
    ProgressBar1->setValue(0);
    // Nothing is emitted when the index is already 0, so the handler is also called directly;
    // otherwise the proposed date and hour would stay from the last opening.
    AdvComboBoxDataWyslania->setCurrentIndex(0);
    AdvComboBoxDataWyslaniaChange();
}

// Gives 1 for an accepted dialog and 2 for another ending; Button4Click rejects, so closing that
// way gives 2.
int TFormPowiadomienia::ShowModal() { return exec() == QDialog::Accepted ? 1 : 2; }

void TFormPowiadomienia::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // On showing and after the dialogs opened from here; not on every activation, since the balance
    // line's own message box would activate the window again when it closes, and so on without end.
    FormActivate();
}

void TFormPowiadomienia::keyPressEvent(QKeyEvent* e)
{
    // QDialog's own Escape would reject without saving. Going through Button4Click puts the ticks
    // and templates into Ust first.
    if (e->key() == Qt::Key_Escape) {
        Button4Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Runs on showing and after a return from the template or settings windows. The order matters: the
// template ids must be in the members before WypelnijSzablony selects by them, and the ticks must
// be set before CheckBoxSMSClick enables the template boxes by them.
void TFormPowiadomienia::FormActivate()
{
    CheckBoxSMS->setChecked(Ust.SMSWyslij);
    CheckBoxEmail->setChecked(Ust.MAILWyslij);
    m_szablonSMS = Ust.SMSSzablon;
    m_szablonEmail = Ust.MAILSzablon;
    // Templates already listed are left alone, so the selection in the boxes survives a further
    // activation. ButtonWybierzSzablonClick, which needs fresh names, refills them itself before
    // coming here.
    if (AdvComboBoxSzablonSMS->count() == 0)
        WypelnijSzablony();
    CheckBoxSMSClick();
    AdvGlowButton2Click();
    PokazSaldoSMS(false);
}

// Both boxes get the same templates with IDS as item data, so a selection follows the id and not
// the name or position. After a failed query they stay empty.
void TFormPowiadomienia::WypelnijSzablony()
{
    AdvComboBoxSzablonSMS->clear();
    AdvComboBoxSzablonEmail->clear();
    mir::TADOQuery q(&MirDM->ADOBazaMirovel);
    if (TMirDM::Wykonaj(q, QStringLiteral("select * from sl_szablony_pow order by nazwa"), true)) {
        for (; !q.Eof(); q.Next()) {
            const QString nazwa = q.FieldByName(QStringLiteral("Nazwa")).AsString();
            const int ids = q.FieldByName(QStringLiteral("IDS")).AsInteger();
            AdvComboBoxSzablonSMS->addItem(nazwa, ids);
            AdvComboBoxSzablonEmail->addItem(nazwa, ids);
        }
    }
    // An id missing from the list, for example of a deleted template, gives -1 and so no
    // selection. currentData is then invalid, which PodgladWiadomosci and ButtonZapiszClick take
    // as a missing choice.
    AdvComboBoxSzablonSMS->setCurrentIndex(AdvComboBoxSzablonSMS->findData(m_szablonSMS));
    AdvComboBoxSzablonEmail->setCurrentIndex(AdvComboBoxSzablonEmail->findData(m_szablonEmail));
}

void TFormPowiadomienia::AdvComboBoxSzablonSMSDropDown()
{
    if (AdvComboBoxSzablonSMS->count() == 0)
        WypelnijSzablony();
}

void TFormPowiadomienia::CheckBoxSMSClick()
{
    AdvComboBoxSzablonSMS->setEnabled(CheckBoxSMS->isChecked());
    AdvComboBoxSzablonEmail->setEnabled(CheckBoxEmail->isChecked());
}

// Reads the chosen day into m_wiersze and rebuilds the tree from it. It also puts the sending time
// back to "Wybierz", so a caller that still needs that choice must read it first, as
// ButtonZapiszClick does.
void TFormPowiadomienia::AdvGlowButton2Click()
{
    AdvComboBoxDataWyslania->setCurrentIndex(0);
    AdvComboBoxDataWyslaniaChange();
    // With 10 March as today, index 1 gives 11 March and index 7 gives 17 March.
    const QDate dzien = Dzisiaj().addDays(AdvComboBoxDni->currentIndex());
    ListViewOdbiorcy->clear();
    // A failed statement leaves the list empty, as the window reports no database error.
    mir::ListaPowiadomien(MirDM->ADOBazaMirovel, dzien, m_wiersze);
    QList<QTreeWidgetItem*> elementy;
    for (const mir::WierszPowiadomienia& w : std::as_const(m_wiersze)) {
        auto* e = new QTreeWidgetItem({QString(), QString::number(w.lp), w.nazwa, w.dataWizyty, w.email, w.telefon,
                                       w.statusEmail, w.statusSMS});
        e->setData(kUkryta, Qt::UserRole, w.idRez);
        e->setTextAlignment(kLp, Qt::AlignRight | Qt::AlignVCenter);
        e->setTextAlignment(kTelefon, Qt::AlignRight | Qt::AlignVCenter);
        e->setTextAlignment(kStatusEmail, Qt::AlignCenter);
        e->setTextAlignment(kStatusSMS, Qt::AlignCenter);
        elementy << e;
    }
    // The tree takes ownership of the items here; its clear() above deletes them at the next
    // reading.
    ListViewOdbiorcy->addTopLevelItems(elementy);
    // Names and addresses are shown whole: their columns widen to the longest text of the day.
    for (const Kolumna k : {kNazwa, kEmail, kTelefon}) {
        ListViewOdbiorcy->resizeColumnToContents(k);
        // The designed width is the floor: an e-mail column needing 90 pixels stays at 120, one
        // needing 180 keeps 180.
        ListViewOdbiorcy->setColumnWidth(k, std::max(kSzerokosci[k], ListViewOdbiorcy->columnWidth(k)));
    }
    // The rebuilt tree has no selected row, so the row buttons stay off until
    // ListViewOdbiorcySelectItem runs for a new choice.
    ButtonZablokuj->setEnabled(false);
    ButtonUsunStatus->setEnabled(false);
    ButtonPodglad->setEnabled(false);
}

void TFormPowiadomienia::AdvComboBoxDataWyslaniaChange()
{
    // Proposes the day before the visits: for the list two days ahead that is today plus 1. The
    // proposal is made anew at each call, replacing a date or hour typed earlier.
    DataWyslania->setDate(Dzisiaj().addDays(AdvComboBoxDni->currentIndex() - 1));
    GodzinaWyslania->setTime(QTime::currentTime());
    const bool widoczne = AdvComboBoxDataWyslania->currentIndex() == 2;
    DataWyslania->setVisible(widoczne);
    GodzinaWyslania->setVisible(widoczne);
}

int TFormPowiadomienia::WybranaRezerwacja() const
{
    const QList<QTreeWidgetItem*> z = ListViewOdbiorcy->selectedItems();
    if (z.isEmpty())
        return -1;
    // Item data that is not a number counts as no selection, so a conversion failure cannot pass
    // for reservation 0.
    bool ok = false;
    const int id = z.first()->data(kUkryta, Qt::UserRole).toInt(&ok);
    return ok ? id : -1;
}

void TFormPowiadomienia::ListViewOdbiorcySelectItem()
{
    const QList<QTreeWidgetItem*> z = ListViewOdbiorcy->selectedItems();
    const QTreeWidgetItem* e = z.isEmpty() ? nullptr : z.first();
    // Decided by the text on display, so this depends on the exact wording mir::ListaPowiadomien
    // puts in statusEmail. Clearing needs a status in either of the two columns.
    ButtonZablokuj->setEnabled(e && e->text(kStatusEmail) != QLatin1String("blok."));
    ButtonUsunStatus->setEnabled(e && (!e->text(kStatusEmail).isEmpty() || !e->text(kStatusSMS).isEmpty()));
    ButtonPodglad->setEnabled(e != nullptr);
}

// Writes the blocked status and reads the list again, as the tree is not changed directly.
// Odblokujodbiorc1Click works the same way with the not-sent status, which replaces a block as
// well as a sent mark.
void TFormPowiadomienia::Zablokujwysyanie1Click()
{
    const int r = WybranaRezerwacja();
    if (r == -1)
        return;
    mir::UstawStatusPowiadomien(MirDM->ADOBazaMirovel, r, mir::kZablokowano);
    AdvGlowButton2Click();
}

void TFormPowiadomienia::Odblokujodbiorc1Click()
{
    const int r = WybranaRezerwacja();
    if (r == -1)
        return;
    mir::UstawStatusPowiadomien(MirDM->ADOBazaMirovel, r, mir::kNieWyslano);
    AdvGlowButton2Click();
}

// Doctor's name and message heading of a station, for the placeholders. A reservation without a
// station gives empty texts and no lookup.
mir::TekstyStanowiska TFormPowiadomienia::Stanowisko(std::optional<int> id) const
{
    if (!id)
        return {};
    return {ListaWszystkichStanowisk.NazwaLekarza(*id, false),
            mir::NaglowekWiadomosci(ListaWszystkichStanowisk.NaglowekStopka(*id, true),
                                    Okno<TFormUstawienia>().LinieNaglowka())};
}

// Previews the SMS template, not the e-mail one, with the selected reservation's data. A missing
// template is told to the user; a missing row ends it quietly.
void TFormPowiadomienia::PodgladWiadomosci()
{
    const int id = AdvComboBoxSzablonSMS->currentData().isValid() ? AdvComboBoxSzablonSMS->currentData().toInt() : -1;
    if (id == -1) {
        K().Pokaz(QStringLiteral("Wybierz szablon wiadomości SMS"));
        return;
    }
    const int r = WybranaRezerwacja();
    const auto w = std::find_if(m_wiersze.cbegin(), m_wiersze.cend(), [r](const auto& x) { return x.idRez == r; });
    if (w == m_wiersze.cend())
        return;
    // Shared with the sending, which loads it afresh. Cleared first, so a failed query or a
    // deleted template does not show the text of an earlier preview.
    m_tekstSMS.clear();
    mir::TADOQuery q(&MirDM->ADOBazaMirovel);
    if (TMirDM::Wykonaj(q, QStringLiteral("select * from sl_szablony_pow where ids = ?"), true, {id}) && !q.Eof())
        m_tekstSMS = q.FieldByName(QStringLiteral("TRESC")).AsString();
    K().Pokaz(mir::ZamienZnacznikiRezerwacji(m_tekstSMS, *w, Stanowisko(w->idStanowiska)));
}

void TFormPowiadomienia::ZapiszUstawienia()
{
    Ust.SMSWyslij = CheckBoxSMS->isChecked();
    Ust.MAILWyslij = CheckBoxEmail->isChecked();
    // An empty box gives an invalid value, stored as -1, so that FormActivate has a definite
    // "none" to restore.
    const QVariant sms = AdvComboBoxSzablonSMS->currentData(), mail = AdvComboBoxSzablonEmail->currentData();
    Ust.SMSSzablon = sms.isValid() ? sms.toInt() : -1;
    Ust.MAILSzablon = mail.isValid() ? mail.toInt() : -1;
}

void TFormPowiadomienia::Button4Click()
{
    ZapiszUstawienia();
    reject();
}

void TFormPowiadomienia::ButtonWybierzSzablonClick()
{
    TFormSzablony& s = Okno<TFormSzablony>();
    s.Przygotuj(-1, false);
    s.exec();
    // The choices go into the members before the refill, because clearing the boxes loses them.
    // WypelnijSzablony then finds them again by id, even when a template was renamed.
    if (AdvComboBoxSzablonSMS->currentData().isValid())
        m_szablonSMS = AdvComboBoxSzablonSMS->currentData().toInt();
    if (AdvComboBoxSzablonEmail->currentData().isValid())
        m_szablonEmail = AdvComboBoxSzablonEmail->currentData().toInt();
    WypelnijSzablony();
    FormActivate();
}

void TFormPowiadomienia::Button1Click()
{
    // Page 3 is the one the e-mail window opens for mail, and page 10 in Button2Click the one it
    // opens for SMS.
    Okno<TFormUstawienia>().UstawWidok(3, false);
    Okno<TFormUstawienia>().exec();
    FormActivate();
}

void TFormPowiadomienia::Button2Click()
{
    Okno<TFormUstawienia>().UstawWidok(10, false);
    Okno<TFormUstawienia>().exec();
    FormActivate();
}

// Each failed check, and a refused question, ends the method before anything is saved or sent.
void TFormPowiadomienia::ButtonZapiszClick()
{
    ProgressBar1->setValue(0);
    const bool sms = CheckBoxSMS->isChecked(), email = CheckBoxEmail->isChecked();
    const QVariant idSMS = AdvComboBoxSzablonSMS->currentData(), idEmail = AdvComboBoxSzablonEmail->currentData();
    if (sms && !idSMS.isValid())
        return K().Pokaz(QStringLiteral("Wybierz szablon wiadomości SMS"));
    if (email && !idEmail.isValid())
        return K().Pokaz(QStringLiteral("Wybierz szablon wiadomości E-MAIL"));
    if (!sms && !email)
        return K().Pokaz(QStringLiteral("Zaznacz sposób wysyłania powiadomień! [SMS lub E-MAIL]!"));
    const int kiedy = AdvComboBoxDataWyslania->currentIndex();
    // The time concerns SMS alone: the schedule is passed to the gateway, while e-mails go out
    // during the run itself.
    if (sms && kiedy == 0)
        return K().Pokaz(QStringLiteral("Wybierz datę i godzinę kiedy mają być wysłane powiadomienia SMS!"));
    if (sms && kiedy == 2) {
        // Rebuilt from hour and minute, because the field was filled from the current time and may
        // still hold seconds: 14:37:52 becomes 14:37:00, as displayed.
        const QDateTime m(DataWyslania->date(), QTime(GodzinaWyslania->time().hour(), GodzinaWyslania->time().minute()));
        const QString pytanie = QStringLiteral("Czy chcesz zaplanować wysłanie powiadomień na datę i godzinę:\r\n") +
                                QLocale().toString(m, QStringLiteral("dd (ddd) MMM yyyy HH:mm")) +
                                QStringLiteral("?\r\n\r\nZaplanowane wysyłki można usunąć w Panelu klienta.");
        const bool tak = Zapytaj ? Zapytaj(pytanie)
                                 : QMessageBox::question(this, QStringLiteral("Uwaga"), pytanie,
                                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) ==
                                       QMessageBox::Yes;
        if (!tak)
            return;
    }
    ZapiszUstawienia();
    m_tekstSMS.clear();
    m_trescEmail.clear();
    m_tematEmail.clear();
    m_zalacznikEmail.clear();
    mir::TADOQuery q(&MirDM->ADOBazaMirovel);
    const QString jeden = QStringLiteral("select * from sl_szablony_pow where ids = ?");
    // A channel left unticked may have no template. Its id goes as -1, and with no such row the
    // text stays cleared.
    if (TMirDM::Wykonaj(q, jeden, true, {idSMS.isValid() ? idSMS.toInt() : -1}) && !q.Eof())
        m_tekstSMS = q.FieldByName(QStringLiteral("TRESC")).AsString();
    if (TMirDM::Wykonaj(q, jeden, true, {idEmail.isValid() ? idEmail.toInt() : -1}) && !q.Eof()) {
        m_trescEmail = q.FieldByName(QStringLiteral("TRESC")).AsString();
        m_tematEmail = q.FieldByName(QStringLiteral("Temat")).AsString();
        m_zalacznikEmail = q.FieldByName(QStringLiteral("ZALACZNIK")).AsString();
    }
    // Worked out before the run, since AdvGlowButton2Click below resets the time box and proposes
    // another date.
    const QString harmonogram =
        kiedy == 2 ? mir::TekstHarmonogramuSMS(DataWyslania->date(), QTime(GodzinaWyslania->time().hour(),
                                                                             GodzinaWyslania->time().minute()))
                   : QString();
    // The run leaves its closing message here to be shown after the list is current. Without
    // clearing, a run that stops at the mail connection would repeat the previous message.
    m_zakonczenie.clear();
    WyslijPowiadomienia(sms, email, harmonogram);
    ProgressBar1->setValue(0);
    // The list read again shows what the run, and any other station meanwhile, left, before the run's last word.
    AdvGlowButton2Click();
    // Passing true keeps a balance error in the status line, with no message box ahead of the
    // closing message.
    PokazSaldoSMS(true);
    if (!m_zakonczenie.isEmpty())
        K().Pokaz(m_zakonczenie);
}

// Opens the mail session if needed, then gives mir::WyslijPowiadomienia the rows and a set of
// callbacks. When e-mail is ticked and the connection fails, the run stops before an SMS goes out
// either.
bool TFormPowiadomienia::WyslijPowiadomienia(bool sms, bool email, const QString& harmonogram)
{
    // One window with "Przerwij" for the whole run: once pressed, no further message goes out.
    mir::siec::ZadanieSieci zadanie(QStringLiteral("Wysyłanie powiadomień…"));
    TFormSendEmail& okno = Okno<TFormSendEmail>();
    if (email) {
        // Here 1 means connected and -2 missing settings, which the user is then taken to fill in;
        // another value is a failed connection.
        const int wynik = okno.PolaczSMTP(true);
        if (wynik == -2) {
            K().Pokaz(QStringLiteral("Wypełnij ustawienia poczty i ponownie wykonaj funkcję!"));
            Button1Click();
            return true;
        }
        if (wynik != 1) {
            K().Pokaz(QStringLiteral("Nie można połączyć się z serwerem poczty SMTP!"));
            return true;
        }
    }
    ProgressBar1->setMaximum(int(m_wiersze.size()));
    const QString md5 = Okno<TFormUstawienia>().LiczMD5(Ust.SMSPass);
    mir::KanalyPowiadomien k;
    // The callbacks hold okno, md5, harmonogram and zadanie by reference, so k must not outlive
    // this method.
    k.wyslijSMS = [&](const QString& numer, const QString& tresc, QString& blad) {
        QString id;
        return okno.WyslijSMS(Ust.SMSUser, md5, numer, Ust.SMSFrom, Ust.SMSeco, tresc, blad, id, harmonogram);
    };
    k.wyslijEmail = [&](const mir::WierszPowiadomienia& w, const QString& tresc) {
        // The subject gets the row's reservation placeholders as the body does.
        okno.PrzygotujWiadomosc(w.email, mir::ZamienZnacznikiRezerwacji(m_tematEmail, w, Stanowisko(w.idStanowiska)),
                                tresc, m_zalacznikEmail);
        return okno.WyslijWiadomoscSMTP();
    };
    k.bladEmail = [&okno] { return okno.BladSMTP(); };
    k.przerwano = [&zadanie] { return zadanie.Przerwane(); };
    k.stanowisko = [this](std::optional<int> id) { return Stanowisko(id); };
    k.komunikat = [this](const QString& t) { K().Pokaz(t); };
    k.postep = [this](int lp) { ProgressBar1->setValue(lp); };
    k.zakonczenie = [this](const QString& t) { m_zakonczenie = t; };
    // The mir:: prefix is needed, as the plain name would mean this class's own method.
    const bool blad = mir::WyslijPowiadomienia(MirDM->ADOBazaMirovel, m_wiersze, sms, email, m_tekstSMS, m_trescEmail, k);
    okno.PolaczSMTP(false);
    return blad;
}

void TFormPowiadomienia::PokazSaldoSMS(bool cicho)
{
    LabelStatus->clear();
    // Clearing alone just schedules a paint. This draws the empty line at once, so the old balance
    // is not on view while the new one is asked for.
    LabelStatus->repaint();
    QString blad;
    int liczba = 0;
    double punkty = 0;
    if (Okno<TFormSendEmail>().PobierzSaldoSMS(Ust.SMSHost, Ust.SMSUser, Okno<TFormUstawienia>().LiczMD5(Ust.SMSPass),
                                               blad, liczba, punkty) == 0) {
        LabelStatus->setText(QStringLiteral("Połączenie OK. Liczba dostępnych punktów: ") + QLocale().toString(punkty) +
                             QStringLiteral(" (liczba SMS około: ") + QString::number(liczba) + QStringLiteral(")"));
        return;
    }
    LabelStatus->setText(blad);
    if (!cicho)
        K().Pokaz(blad);
}
