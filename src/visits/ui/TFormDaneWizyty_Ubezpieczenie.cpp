// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The visit window's insurance check in eWUŚ, the notice for a patient without confirmed rights, the drugs
// block of the recommendations and the dictionary buttons of the "Badanie/Porada" tab.
#include "data/util/Kolory.h"
#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pesel.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/db/TADOQuery.h"
#include "data/util/TekstRozdzielany.h"
#include "data/util/Teksty.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiEZdrowia.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/uslugi/UslugiWizyt.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "shell/Ustawienia.h"
#include "visits/BlokLekow.h"
#include "visits/ui/TFormDaneWizyty.h"
#include "visits/ui/TFormSlownikWybor.h"

#include <QtCore/QEvent>
#include <QtCore/QSignalBlocker>
#include <QtGui/QAction>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>

namespace {

/// Calls `akcja` on a double click of the watched memo's viewport.
class PodwojneKlikniecie : public QObject {
public:
    // The parent owns the filter, so it is destroyed together with the memo it serves.
    PodwojneKlikniecie(QObject* rodzic, std::function<void()> akcja) : QObject(rodzic), m_akcja(std::move(akcja)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonDblClick)
            return false;
        m_akcja();
        // The event is consumed, so the memo's own double-click word selection does not run.
        return true;
    }

private:
    std::function<void()> m_akcja;
};

// The button belongs to `rodzic`; the caller still has to place it in a layout and connect it.
QToolButton* PrzyciskSlownika(QWidget* rodzic, const char* nazwa, const QString& tekst, const QString& podpowiedz)
{
    auto* b = new QToolButton(rodzic);
    b->setObjectName(QLatin1String(nazwa));
    b->setText(tekst);
    b->setToolTip(podpowiedz);
    return b;
}

/// A row of buttons under the memos of a frame of the "Badanie/Porada" tab.
void DodajRzad(QGroupBox* ramka, std::initializer_list<QToolButton*> przyciski)
{
    auto* f = qobject_cast<QFormLayout*>(ramka->layout());
    if (!f)
        return;
    // The row is created without a parent; addRow below hands it to the form layout, which then
    // owns it.
    auto* r = new QHBoxLayout;
    for (QToolButton* b : przyciski)
        r->addWidget(b);
    r->addStretch(1);
    // The empty label keeps the buttons in the field column, under the memos.
    f->addRow(QString(), r);
}

}  // namespace

// The frames and memos must already exist. Each button is created and stored in its member before
// the connections below use it as sender.
void TFormDaneWizyty::UtworzUbezpieczenie()
{
    SpeedButtonWizyta2Diagnoza = PrzyciskSlownika(AdvPanel4, "SpeedButtonWizyta2Diagnoza", QStringLiteral("ICD-10"),
                                                  QStringLiteral("Słownik rozpoznań ICD-10"));
    SpeedButton8 = PrzyciskSlownika(AdvPanel4, "SpeedButton8", QStringLiteral("Słownik"),
                                    QStringLiteral("Słownik diagnoz"));
    DodajRzad(AdvPanel4, {SpeedButtonWizyta2Diagnoza, SpeedButton8});
    SpeedButtonPobierzZRecept = PrzyciskSlownika(AdvPanel5, "SpeedButtonPobierzZRecept", QStringLiteral("Z recept"),
                                                 QStringLiteral("Pobierz informacje z zakładki Recepty"));
    SpeedButtonWizyta2Zalecenia = PrzyciskSlownika(AdvPanel5, "SpeedButtonWizyta2Zalecenia",
                                                   QStringLiteral("Zalecenia"), QStringLiteral("Słownik zaleceń"));
    DodajRzad(AdvPanel5, {SpeedButtonPobierzZRecept, SpeedButtonWizyta2Zalecenia});

    connect(SpeedButtonWizyta2Diagnoza, &QToolButton::clicked, this,
            [this] { SpeedButtonWizyta2DiagnozaClick(SpeedButtonWizyta2Diagnoza); });
    connect(SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(SpeedButton8); });
    connect(SpeedButtonPobierzZRecept, &QToolButton::clicked, this,
            [this] { SpeedButtonPobierzZReceptClick(SpeedButtonPobierzZRecept); });
    connect(SpeedButtonWizyta2Zalecenia, &QToolButton::clicked, this,
            [this] { SpeedButtonWizyta2ZaleceniaClick(SpeedButtonWizyta2Zalecenia); });
    // Mouse events of a text edit arrive at its viewport, so the filter sits there. The memo is
    // passed as the sender, which lets the handler tell a double click from the button.
    MemoOpisBadZalec->viewport()->installEventFilter(
        new PodwojneKlikniecie(MemoOpisBadZalec, [this] { SpeedButtonWizyta2ZaleceniaClick(MemoOpisBadZalec); }));

    for (QPlainTextEdit* m : {MemoRecepta1, MemoRecepta2, MemoRecepta3, MemoRecepta4})
        connect(m, &QPlainTextEdit::textChanged, this, [this, m] { ZmianaPolaRecepta(m); });
}

// The colour follows from the status text currently in the field, so this has to run after the
// text is set. Only the Base colour of each field's own palette is replaced.
void TFormDaneWizyty::KolorujPolaEwus()
{
    UslugiEZdrowia* ez = RejestrUslug().ezdrowie;
    const QColor kolor = KolorQt(ez->KlientEWUS().KolorStatusu(AdvEditeWusStatus->text()), palette());
    for (QLineEdit* e : {AdvEditeWusStatus, AdvEditeWusOperacja}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, kolor);
        e->setPalette(p);
    }
}

// A null sender only recolours the fields from the status already there. Any other sender runs the
// full check, which writes the fields and marks the visit changed only when it succeeds.
void TFormDaneWizyty::SprawdzEwus(QObject* sender)
{
    if (!sender) {
        KolorujPolaEwus();
        return;
    }
    // 2.
    QString pesel;
    // The number stays empty when the patient dataset is closed, has no rows or lacks the field.
    if (MirDM && MirDM->ADOQPacjenci.Active() && !MirDM->ADOQPacjenci.IsEmpty())
        if (mir::TField* f = MirDM->ADOQPacjenci.FindField(QStringLiteral("pesel")))
            pesel = f->AsString();
    QDate data;
    int plec = -1;
    // Any result but 1 stops here, before the service is asked. The date and sex are only outputs
    // the function requires; nothing below reads them.
    if (SprawdzPesel(pesel, data, plec) != 1) {
        K().Pokaz(QStringLiteral("Osoba nie została automatycznie sprawdzona w systemie eWUŚ.\n\nBrak lub błędny "
                                 "numer PESEL"));
        return;
    }
    UslugiEZdrowia* ez = RejestrUslug().ezdrowie;
    uslugi::eWUS& e = ez->KlientEWUS();
    // 3., 4.
    e.SprawdzUbezpieczenie(pesel);
    // A login that did not answer "000" says why.
    if (const QString komunikat = e.Komunikat(); !komunikat.isEmpty())
        K().Pokaz(komunikat);
    // 5. A failed check leaves the stored status as it was: the visit is not marked changed by it.
    if (e.Blad()) {
        if (!e.OpisBledu().isEmpty())
            K().Pokaz(e.OpisBledu());
        return;
    }
    e.ZapiszOdpowiedz(Ust.gEwusFolder);
    const QString status = e.OpisStatusu(QStringLiteral(":"));
    {
        // The blockers keep the two setText calls from firing the fields' change signals; the
        // change is reported once, at the end. They are released with this block.
        const QSignalBlocker s1(AdvEditeWusStatus), s2(AdvEditeWusOperacja);
        AdvEditeWusStatus->setText(status);
        AdvEditeWusOperacja->setText(e.IdOperacji());
    }
    // Must follow the new status text, which it reads back to choose the colour.
    KolorujPolaEwus();
    K().Pokaz(QStringLiteral("Status osoby został sprawdzony:\n\n") + status);
    if (const QString dodatkowa = e.InformacjeDodatkowe(); !dodatkowa.isEmpty())
        K().Pokaz(QStringLiteral("Informacja dodatkowa: ") + dodatkowa);
    // 6.
    UstawZmiany(true);
}

// Prints the notice that NFZ does not confirm the patient's rights, then has the documentation
// list refreshed.
void TFormDaneWizyty::gdfgdfgdClick(QObject*)
{
    UslugiPacjentow* p = RejestrUslug().pacjenci;
    // The window's own visit number is the fallback; the current row of an open, non-empty visits
    // dataset takes precedence.
    int idWizyty = IdWizyty;
    if (MirDM && MirDM->ADOQueryWizyty.Active() && !MirDM->ADOQueryWizyty.IsEmpty())
        if (mir::TField* f = MirDM->ADOQueryWizyty.FindField(QStringLiteral("IDWIZYTY")))
            idWizyty = f->AsInteger();
    p->FormWizyty().DrukujDokumentZSzablonu(
        IdPacjenta(), idWizyty, QStringLiteral("Informacja dla pacjenta"),
        QStringLiteral("NFZ nie potwierdza Pani/Pana uprawnienia do świadczeń. Leki zostały wypisane ze 100% "
                       "odpłatnością.\r\n\r\nProszę wyjaśnić w NFZ swoje uprawnienia do refundacji jeśli Pani/Pan "
                       "chce korzystać z prawa wynikającego z ubezpieczenia zdrowotnego."),
        150);
    OdswiezDokumentacjePoWydruku();
}

// Merges the four prescription memos in page order. Trimming makes a result of nothing but white
// space count as empty, which SpeedButtonPobierzZReceptClick relies on.
QString TFormDaneWizyty::TekstLekowZRecept() const
{
    return ScalTekstRecept(TekstMemo(MemoRecepta1), TekstMemo(MemoRecepta2), TekstMemo(MemoRecepta3),
                           TekstMemo(MemoRecepta4))
        .trimmed();
}

// Rebuilds the drugs block inside the recommendations from the current prescriptions. It does
// nothing when the setting is off.
void TFormDaneWizyty::AktualizujZaleceniaLeki(QObject*)
{
    if (!Ust.gPrzenosLekiDoZalecen)
        return;
    // The block goes back into the memo it was read from; the gynaecology and cosmetic forms have none.
    QPlainTextEdit* memo = RodzajFormularza == 1 ? MemoZalecenia : RodzajFormularza == 4 ? MemoOpisBadZalec : nullptr;
    if (!memo)
        return;
    const QString nowy = mir::ZaleceniaZBlokiemLekow(TekstLekowZRecept(), TekstMemo(memo));
    // An unchanged text is not written back, as rewriting a memo can raise its change signal; for
    // MemoOpisBadZalec that marks the visit changed.
    if (nowy != TekstMemo(memo))
        UstawTekstMemo(memo, nowy);
}

void TFormDaneWizyty::ZmianaPolaRecepta(QObject*)
{
    // Filling the memos while a visit is being prepared is no change.
    if (PierwszaAktywacja)
        return;
    UstawZmiany(true);
    // Only form 1 is updated while typing, and AktualizujZaleceniaLeki still checks its own
    // setting. It writes to the recommendations, not to a prescription memo, so it does not call
    // back into this handler.
    if (Ust.gCheckBoxAutomatycznieAktualizujZaleceniaRecepta && RodzajFormularza == 1)
        AktualizujZaleceniaLeki(nullptr);
}

void TFormDaneWizyty::SpeedButtonWizyta2ZaleceniaClick(QObject* sender)
{
    // With AutoSlownik off, a double click opens the dictionary only while the memo is empty; the
    // button opens it regardless of the contents.
    if (!Ust.AutoSlownik && sender == MemoOpisBadZalec && !TekstMemo(MemoOpisBadZalec).isEmpty())
        return;
    UslugiWizyt* w = RejestrUslug().wizyty;
    uslugi::TFormSlownikWybor& s = w->FormSlownikWybor();
    s.UstawSlownik(QStringLiteral("Słownik zaleceń"), 3, true, QString(), 0, false);
    // Any result but 1 leaves the memo untouched.
    if (s.ShowModal() != 1)
        return;
    // Several chosen entries are joined with line breaks, so each starts on its own line.
    TFormSlownikWybor::WstawDoMemo(s.Wynik().Wybrane.join(QStringLiteral("\r\n")), MemoOpisBadZalec);
}

void TFormDaneWizyty::SpeedButtonWizyta2DiagnozaClick(QObject*)
{
    UslugiWizyt* w = RejestrUslug().wizyty;
    uslugi::TFormSlownikWybor& s = w->FormSlownikWybor();
    s.UstawSlownik(QStringLiteral("Słownik rozpoznań"), 5, true, QString(), 0, false);
    if (s.ShowModal() != 1)
        return;
    const QString kody = mir::ZlaczTekst(s.Wynik().Wybrane);
    // Without this an accepted dialog with no selection would add an empty line to the diagnosis.
    if (kody.isEmpty())
        return;
    const QString teraz = TekstMemo(MemoOpisBadDiagnoza);
    // The codes go after the existing text on a new line; an empty memo gets them without a
    // leading line break.
    UstawTekstMemo(MemoOpisBadDiagnoza, teraz.isEmpty() ? kody : teraz + QStringLiteral("\r\n") + kody);
}

void TFormDaneWizyty::SpeedButton8Click(QObject*)
{
    // The memo itself is handed to the dictionary window, so no dialog result is read here, unlike
    // in the two handlers above.
    RejestrUslug().wizyty->FormSlownikWybor().WstawZeSlownika(QStringLiteral("BADANIA_DIAGNOZA"),
                                                              QStringLiteral("Diagnoza"), MemoOpisBadDiagnoza, false);
}

void TFormDaneWizyty::SpeedButtonPobierzZReceptClick(QObject*)
{
    const QString leki = TekstLekowZRecept();
    // Checked before the form type, so the user hears about missing prescriptions on every form.
    if (leki.isEmpty()) {
        K().Pokaz(QStringLiteral("Nie wystawiono żadnych recept. Wystaw recepty na karcie Recepty lub kliknij "
                                 "przycisk Recepty."));
        return;
    }
    // Only form 4 receives the list; on the others the click ends here without a message.
    if (RodzajFormularza != 4)
        return;
    const QString teraz = TekstMemo(MemoOpisBadLeki);
    // The list is appended as plain text below what is there, whereas AktualizujZaleceniaLeki
    // works out a whole new text for its memo.
    UstawTekstMemo(MemoOpisBadLeki, teraz.isEmpty() ? leki : teraz + QStringLiteral("\r\n") + leki);
}
