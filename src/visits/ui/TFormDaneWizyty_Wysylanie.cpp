// Sending the patient what the visit produced through the shared sending window: the description as a PDF
// with the visit's documents ("E-Mail"), one document ("Wyślij"), or an SMS.
#include "visits/ui/TFormDaneWizyty.h"

#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/ui/UkladKontrolki.h"
#include "data/uslugi/Uslugi.h"
#include "patients/ui/TFormWizyty_Wspolne.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/uslugi/UslugiWiadomosci.h"
#include "print/EksportPDF.h"
#include "shell/StronyWWW.h"
#include "shell/Ustawienia.h"
#include "visits/TekstySMS.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

namespace {

// Gives an empty string when no patient is loaded, so PolePacjenta is not asked for a field
// without a patient and the sending window then gets an empty address or phone number.
QString Pacjent(const char* pole) { return wizyty_okno::JestPacjent() ? wizyty_okno::PolePacjenta(pole) : QString(); }

// Hands out the address of the window owned by the message service, so the callers here set up the
// same object and must not delete it. Whatever one send leaves in it is still there at the next,
// which is why each path fills it again before ShowModal.
uslugi::TFormSendEmail* Wysylanie()
{
    return &RejestrUslug().wiadomosci->FormSendEmail();
}

}  // namespace

// Needs ButtonZapisz and SpeedButtonWyslijDokument to exist already: the first marks the place for
// the new buttons, the second gets its handler here.
void TFormDaneWizyty::UtworzWysylanie()
{
    SpeedButtonMAIL = new QPushButton(QStringLiteral("E-Mail"), this);
    SpeedButtonMAIL->setObjectName(QStringLiteral("SpeedButtonMAIL"));
    SpeedButtonSMS = new QPushButton(QStringLiteral("SMS"), this);
    SpeedButtonSMS->setObjectName(QStringLiteral("SpeedButtonSMS"));
    // In a QDialog an auto-default button can be pressed by Enter; with this off, Enter in a field
    // does not start a send.
    for (QPushButton* p : {SpeedButtonMAIL, SpeedButtonSMS})
        p->setAutoDefault(false);
    if (QBoxLayout* dol = UkladZ(layout(), ButtonZapisz)) {
        // Each insertion pushes ButtonZapisz to the right. With ButtonZapisz at 3, E-Mail lands at
        // 3, SMS at 4 and ButtonZapisz ends at 5.
        const int i = dol->indexOf(ButtonZapisz);
        dol->insertWidget(i, SpeedButtonMAIL);
        dol->insertWidget(i + 1, SpeedButtonSMS);
    }
    PopupMenuSMS = new QMenu(this);
    PopupMenuSMS->setObjectName(QStringLiteral("PopupMenuSMS"));
    const std::pair<const char*, QString> pozycje[] = {
        {"Zalecenia1SMS", QStringLiteral("Zalecenia")},
        {"KodyDoRecept1", QStringLiteral("Kody do recept")},
        {"HasloDoSzyfrowania1", QStringLiteral("Hasło do szyfrowania załączników")}};
    // The number captured here is what WyslijSMS branches on: 1 recommendations, 2 prescription
    // codes, 3 attachment password. Reordering the table without changing WyslijSMS would send the
    // wrong text. It is captured by value because n goes on changing and is gone once this method
    // returns.
    int n = 1;
    for (const auto& [nazwa, tytul] : pozycje) {
        QAction* a = PopupMenuSMS->addAction(tytul);
        a->setObjectName(QLatin1String(nazwa));
        connect(a, &QAction::triggered, this, [this, n] { WyslijSMS(n); });
        ++n;
    }
    connect(SpeedButtonMAIL, &QPushButton::clicked, this, [this] { SpeedButtonMAILClick(SpeedButtonMAIL); });
    connect(SpeedButtonSMS, &QPushButton::clicked, this, [this] { SpeedButtonSMSClick(SpeedButtonSMS); });
    connect(SpeedButtonWyslijDokument, &QPushButton::clicked, this,
            [this] { WyslijDokument(SpeedButtonWyslijDokument); });
}

// Passes the attachment password to the window while EmailDoPrzygotowania is still true, then
// clears the flag, so later sends keep the code already set. Without the data module it returns
// early and leaves the flag set, so the next send tries again. WyslijSMS reads the same flag to
// learn whether a password has been handed over.
void TFormDaneWizyty::UstawHasloZalacznikow()
{
    uslugi::TFormSendEmail* s = Wysylanie();
    if (!s || !EmailDoPrzygotowania || !MirDM)
        return;
    bool zPeselu = false;
    const QString haslo = HasloZalacznika(*MirDM, zPeselu);
    s->UstawKodZalacznikow(1, haslo, zPeselu);
    EmailDoPrzygotowania = false;
}

// Fills the shared window with the patient, the station, the visit texts and the message header.
// The callers pass rodzaj 3 for the whole visit by mail, 4 for one document and 1 for an SMS.
// Attachments and the SMS text are added by the callers afterwards. The date comes from the
// visit's picker, taken at the start of that day, not from the clock.
void TFormDaneWizyty::PrzygotujWysylanie(const QString& adres, int rodzaj, const QString& nazwaDokumentu)
{
    uslugi::TFormSendEmail* s = Wysylanie();
    if (!s)
        return;
    s->UstawNazwePacjenta(MirDM ? NazwiskoImiePacjenta(*MirDM, false) : QString());
    s->UstawStanowisko(IdStanowiskaWizyty());
    s->UstawTekstyWizyty(TekstMemo(MemoOpisWizyty), ZaleceniaDoDokumentu(), KodyRozpoznan(false, QStringLiteral(", ")),
                         nazwaDokumentu);
    s->UstawWiadomosc(adres, QString(), QString(), rodzaj, DateTimePicker1->date().startOfDay(), false);
}

// The visit is checked and saved before anything is built; if either step fails, the send ends
// there with no window shown. The PDF is also made before the window is prepared, so a failed
// print leaves the shared window untouched.
void TFormDaneWizyty::SpeedButtonMAILClick(QObject*)
{
    uslugi::TFormSendEmail* s = Wysylanie();
    // 1.
    if (!SprawdzDane() || !ZapiszDane())
        return;
    // 2. and 3. The description goes into a folder only this user may read, gone once the window closes.
    QString pdf;
    // Declared outside the block because the destructor of QTemporaryDir deletes the folder with
    // its files. Inside the block the PDF would be gone before it could be attached.
    std::unique_ptr<QTemporaryDir> folder;
    if (Ust.GenerujOpisJakoPDF) {
        folder = std::make_unique<QTemporaryDir>();
        UslugiPacjentow* p = RejestrUslug().pacjenci;
        pdf = folder->isValid() ? folder->filePath(NazwaPlikuTymczasowego() + QStringLiteral(".pdf")) : QString();
        // Three failures share one message: no usable temporary folder (empty path), no patient
        // service, or a print result of zero or less. The order matters, since p is tested before
        // it is dereferenced and nothing is printed to an empty path.
        if (pdf.isEmpty() || !p || p->FormWizyty().WydrukOpisuWizyty(true, Ust.WizytaPDFTylkoZalecenia, true, false, pdf) <= 0) {
            K().Pokaz(QStringLiteral("Nie można było utworzyć pliku PDF z opisem wizyty!"));
            return;
        }
        // Set only after the print succeeded, so the error return above leaves no stale path
        // behind. It is cleared again after ShowModal, as the folder itself goes when this method
        // ends.
        FolderTymczasowyPDF = folder->path();
    }
    // 4. and 5.
    UstawHasloZalacznikow();
    PrzygotujWysylanie(Pacjent("email"), 3, QString());
    // 6.
    if (!pdf.isEmpty())
        s->DodajZalacznikNazwany(pdf, QStringLiteral("opis"), true);
    // 7. The documents this visit added, offered unticked.
    WczytajDokumentacjeZewnetrzna(IdPacjenta());
    for (int i = 0; i < ListViewSkierowania->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = ListViewSkierowania->topLevelItem(i);
        // A row is offered when its type is "4" and it belongs to this visit. With IdWizyty 57, a
        // row holding "57" is offered and one holding "58" is not. The test against -1 keeps an
        // unsaved visit from matching rows that hold "-1".
        if (it->text(DkTyp) == QLatin1String("4") && IdWizyty != -1 && it->text(DkIdWizyty) == QString::number(IdWizyty))
            s->DodajZalacznikNazwany(PelnaSciezkaZalacznika(it->text(DkOpis), 2), it->text(DkNazwa), false);
    }
    // 8.
    s->ShowModal();
    FolderTymczasowyPDF.clear();
}

// Sends the one selected row of ListViewSkierowania without saving the visit first. Both the
// current item and its selection are tested, because Qt can keep a current item after the
// selection has been cleared.
void TFormDaneWizyty::WyslijDokument(QObject*)
{
    uslugi::TFormSendEmail* s = Wysylanie();
    QTreeWidgetItem* it = ListViewSkierowania->currentItem();
    if (!it || !it->isSelected())
        return;
    const QString plik = PelnaSciezkaZalacznika(it->text(DkOpis), 2);
    const QString nazwa = it->text(DkNazwa);
    UstawHasloZalacznikow();
    PrzygotujWysylanie(Pacjent("email"), 4, nazwa);
    s->DodajZalacznikNazwany(plik, mir::wizyta::NazwaZalacznikaDokumentu(nazwa), true);
    s->ShowModal();
}

void TFormDaneWizyty::SpeedButtonSMSClick(QObject*)
{
    PopupMenuSMS->popup(SpeedButtonSMS->mapToGlobal(QPoint(0, SpeedButtonSMS->height())));
}

// Prepares the window for the patient's phone number and puts in the text chosen by pozycja. The
// two refusals for the password return before ShowModal, so the window is then filled but not
// opened.
void TFormDaneWizyty::WyslijSMS(int pozycja)
{
    uslugi::TFormSendEmail* s = Wysylanie();
    PrzygotujWysylanie(Pacjent("telefon"), 1, QString());
    const QString r = mir::wizyta::ZaleceniaSMS(ZaleceniaDoDokumentu());
    // Emptied first because not each branch sets a text: position 2 without any codes found opens
    // the window with a blank message for the user to write.
    s->UstawTresc(QString());
    if (pozycja == 1) {
        s->UstawTresc(r);
    } else if (pozycja == 3) {
        // The flag is still true when no mail or document send has handed a password over, so
        // there is nothing yet that the patient would need it for. A password that was handed over
        // but is empty gets the second message instead.
        if (EmailDoPrzygotowania) {
            K().Pokaz(QStringLiteral("Nie wysłano jeszcze żadnego załącznika ani opisu badania!"));
            return;
        }
        if (s->KodZalacznikow().isEmpty()) {
            K().Pokaz(QStringLiteral("Nie zdefiniowano hasła do szyfrowania załączników!"));
            return;
        }
        s->UstawTresc(s->TekstKoduZalacznikow());
    } else if (pozycja == 2) {
        // The codes are picked out of the SMS form of the recommendations, not from prescription
        // records, so codes absent from that text are not sent.
        const QString kody = mir::wizyta::KodyReceptSMS(r);
        if (!kody.isEmpty())
            s->UstawTresc(kody);
    }
    s->ShowModal();
}
