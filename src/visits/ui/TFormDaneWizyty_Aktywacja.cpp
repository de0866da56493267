// The visit window: the work of the first activation after a preparation, the closing questions, the change
// handler of the fields, the dictionaries that fill them and the copy from the patient's previous visit.
#include "data/util/Kolory.h"
#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/raport/RaportForm.h"
#include "data/raport/RaportFormKontrolki.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiEZdrowia.h"
#include "data/uslugi/UslugiWizyt.h"
#include "shell/StronyWWW.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "visits/WypelnianieWizyty.h"
#include "visits/ui/TFormDaneWizyty.h"
#include "visits/ui/TFormSlownikWybor.h"

#include <QtCore/QEvent>
#include <QtCore/QSignalBlocker>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextCursor>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>

namespace {

const QString kUwaga = QStringLiteral("Uwaga");
const QString kTylkoDoOdczytu = QStringLiteral("Wizyty nie można edytować. Jest tylko do odczytu!");

// The tags are the ones PolaczAktywacje gives to the controls. Tag 5, the diagnoses, has no case
// of its own and takes the default; SlownikWybor turns away values outside 1 to 5 before it asks
// for a title.
QString TytulSlownika(int tag)
{
    switch (tag) {
    case 1:
        return QStringLiteral("Słownik nazw wizyt oraz procedur");
    case 2:
        return QStringLiteral("Słownik opisów");
    case 3:
        return QStringLiteral("Słownik zaleceń");
    case 4:
        return QStringLiteral("Słownik leków");
    default:
        return QStringLiteral("Słownik rozpoznań");
    }
}

/// Puts an insertion computed on the memo's text into the memo at `kursor`, so that undo and the scroll
/// position behave as for typing.
void WstawWMemo(QPlainTextEdit* memo, int kursor, const mir::WstawienieDoMemo& w)
{
    QString wstawka = w.wstawka;
    // A line break counts as one position in the control, so the text goes in with single line
    // feeds: "a\r\nb" becomes three characters. With CR LF left in, the caret position worked out
    // for the end of the insertion could miss its place.
    wstawka.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor c = memo->textCursor();
    // insertText replaces whatever the cursor has selected. Dropping the selection first makes
    // this a pure insertion, so text the user had marked is kept.
    c.clearSelection();
    c.setPosition(kursor);
    c.insertText(wstawka);
    c.setPosition(w.kursor);
    // textCursor() returned a copy, so the caret on the screen moves only when that copy is handed
    // back here.
    memo->setTextCursor(c);
}

}  // namespace

// Gives the controls their tags, creates the two ICD-10 buttons and the copy menu, and connects
// signals and event filters to the handlers below. It should run once per window, after the
// controls and m_kontrolkiFormularzy are filled: a second run would add the buttons again and make
// each click and change call its handler twice.
void TFormDaneWizyty::PolaczAktywacje()
{
    // The Tag of a control chooses its dictionary.
    for (auto [w, tag] : std::initializer_list<std::pair<QObject*, int>>{
             {AdvEditNazwa, 1}, {Button2, 1}, {SpeedButtonWstawSkladoweOpisu, 2}, {MemoOpisWizyty, 2},
             {SpeedButton2, 3}, {MemoZalecenia, 3}, {SpeedButton3, 4}, {MemoRecepta1, 4}, {MemoRecepta2, 4},
             {MemoRecepta3, 4}, {MemoRecepta4, 4}})
        UstawTag(w, tag);
    SpeedButton3->setToolTip(QStringLiteral("Słownik (lub podwójnie kliknij na pole recepty)"));

    // The button goes into row 0, column 2 of the page's grid. If the page has another kind of
    // layout the button is not created, which is why the loop that connects the dictionary buttons
    // tests for null.
    if (auto* siatka = qobject_cast<QGridLayout*>(AdvOfficePageInne->layout())) {
        _SpeedButtonRozpoznania = new QToolButton(AdvOfficePageInne);
        _SpeedButtonRozpoznania->setObjectName(QStringLiteral("_SpeedButtonRozpoznania"));
        _SpeedButtonRozpoznania->setText(QStringLiteral("ICD-10"));
        _SpeedButtonRozpoznania->setToolTip(QStringLiteral("Słownik rozpoznań"));
        UstawTag(_SpeedButtonRozpoznania, 5);
        siatka->addWidget(_SpeedButtonRozpoznania, 0, 2, Qt::AlignRight);
    }
    SpeedButton6 = new QToolButton(_AdvEditRozpoznania->parentWidget());
    SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
    SpeedButton6->setText(QStringLiteral("ICD-10"));
    SpeedButton6->setToolTip(QStringLiteral("Kliknij, aby zobaczyć/schować podgląd kodów ICD-10"));
    // The grid holding the diagnosis field is one of the layouts nested directly in the panel's
    // layout, so each nested layout is searched for the field. If no grid holds it, the button
    // exists but has no place in a layout.
    if (QLayout* panel = _AdvEditRozpoznania->parentWidget()->layout())
        for (int i = 0; i < panel->count(); ++i)
            if (auto* pola = qobject_cast<QGridLayout*>(panel->itemAt(i)->layout());
                pola && pola->indexOf(_AdvEditRozpoznania) >= 0) {
                int w = 0, k = 0, lw = 0, lk = 0;
                pola->getItemPosition(pola->indexOf(_AdvEditRozpoznania), &w, &k, &lw, &lk);
                // The column after the field is its first column plus its span: a field in column
                // 1 that spans 2 columns puts the button in column 3.
                pola->addWidget(SpeedButton6, w, k + lk);
            }

    for (QAbstractButton* b : {static_cast<QAbstractButton*>(Button2), static_cast<QAbstractButton*>(SpeedButtonWstawSkladoweOpisu),
                               static_cast<QAbstractButton*>(SpeedButton2), static_cast<QAbstractButton*>(SpeedButton3),
                               static_cast<QAbstractButton*>(_SpeedButtonRozpoznania)})
        if (b)
            connect(b, &QAbstractButton::clicked, this, [this, b] { SlownikWybor(b); });
    // Mouse events of a text memo arrive at its viewport, not at the memo, so the filter for
    // double clicks sits on the viewports. The one-line name field receives them itself.
    for (QWidget* w : std::initializer_list<QWidget*>{AdvEditNazwa, MemoOpisWizyty->viewport(),
                                                       MemoZalecenia->viewport(), MemoRecepta1->viewport(),
                                                       MemoRecepta2->viewport(), MemoRecepta3->viewport(),
                                                       MemoRecepta4->viewport()})
        w->installEventFilter(this);

    // "Z poprzedniej": the copy items, by Tag.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The order here is the order in the menu; the number is what WstawZPoprzedniejWizyty passes
    // to the copy plan. The two are independent, so an item can be moved without changing its
    // number.
    const std::pair<const char*, int> pozycje[] = {{"Opis", 1},      {"Rozpoznanie", 2}, {"Rozpoznanie kliniczne", 6},
                                                   {"Zalecenia", 3}, {"Recepta", 4},     {"Wszystko", 5}};
    for (auto [tekst, tag] : pozycje) {
        QAction* a = PopupMenu1->addAction(QString::fromUtf8(tekst));
        UstawTag(a, tag);
        connect(a, &QAction::triggered, this, [this, a] { WstawZPoprzedniejWizyty(a); });
    }
    UstawMenuPrzycisku(AdvToolButtonPrzepiszDane, PopupMenu1);
    // Hidden until FormActivate knows whether the patient has a previous visit to copy from.
    AdvToolButtonPrzepiszDane->setVisible(false);

    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(SpeedButton4); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(SpeedButton6); });
    connect(Button4, &QPushButton::clicked, this, [this] { SprawdzEwus(Button4); });

    // The change handler.
    for (QLineEdit* e : {AdvEditNazwa, AdvEditJK, AdvEditKoszt, AdvEditKredyt, AdvEditStawkaVat, AdvEditLiczbaPunktow,
                         AdvEditBadanieNumer, AdvEditBadanieWynik, AdvEditKodProcedury, AdvEditPle1, AdvEditPle2,
                         AdvEditOpis1, AdvEditOpis2, AdvEditeWusStatus, AdvEditeWusOperacja})
        connect(e, &QLineEdit::textChanged, this, [this, e] { AdvEditNazwaChange(e); });
    // textChanged is also sent when code sets the text, not only when the user types. Filling
    // these fields therefore marks the visit as changed, unless signals are blocked as in
    // FormClose or the mark is reset afterwards.
    for (QPlainTextEdit* m : {MemoOpisWizyty, MemoOpisPacjenta, MemoZalecenia, MemoOpisCis, MemoOpisBadCukier,
                              MemoOpisBadChole})
        connect(m, &QPlainTextEdit::textChanged, this, [this, m] { AdvEditNazwaChange(m); });
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { AdvEditNazwaChange(DateTimePicker1); });
    // clicked is sent for the user's action but not for setChecked, so loading a visit into this
    // box does not mark it as changed.
    connect(CheckBoxZabieg, &QCheckBox::clicked, this, [this] { AdvEditNazwaChange(CheckBoxZabieg); });

    // Ctrl+A in the memos.
    QList<QPlainTextEdit*> memo = {MemoOpisWizyty,  MemoOpisPacjenta, AdvEditPacRozp, AdvEditPacChoroby,
                                   AdvEditPacLekiUczul, MemoUwagi,    MemoRecepta1,   MemoRecepta2,
                                   MemoRecepta3,     MemoRecepta4,     MemonotatkiPriv};
    for (QWidget* w : m_kontrolkiFormularzy)
        if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            memo << m;
    // Key presses go to the memo itself, so this filter is set on the memo in addition to the one
    // on its viewport. A memo that appears twice in the list is still filtered once, because Qt
    // does not keep the same filter twice on one object.
    for (QPlainTextEdit* m : memo)
        m->installEventFilter(this);
}

bool TFormDaneWizyty::eventFilter(QObject* o, QEvent* e)
{
    // Returning true stops the event here, so the memo never sees a Ctrl+A that was already
    // handled. Other keys go on to the memo as usual.
    if (e->type() == QEvent::KeyPress && qobject_cast<QPlainTextEdit*>(o))
        return MemoOpisWizytyOldKeyDown(o, static_cast<QKeyEvent*>(e)) || QDialog::eventFilter(o, e);
    if (e->type() == QEvent::MouseButtonDblClick) {
        QObject* kontrolka = o;
        // Turns the viewport that was clicked back into its memo, because the tag and the sender
        // comparisons in SlownikWybor refer to the memo. After the loop, kontrolka differs from o
        // exactly when one of these memos was hit.
        for (QPlainTextEdit* m : {MemoOpisWizyty, MemoZalecenia, MemoRecepta1, MemoRecepta2, MemoRecepta3, MemoRecepta4})
            if (o == m->viewport())
                kontrolka = m;
        if (kontrolka == AdvEditNazwa || kontrolka != o) {
            SlownikWybor(kontrolka);
            // The click's own selection would otherwise land on the text just inserted.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// WindowActivate comes each time the window becomes active, also on return from a message box or
// another program. FormActivate itself separates the first activation from the later ones. The
// base class handles the event first.
bool TFormDaneWizyty::event(QEvent* e)
{
    const bool wynik = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return wynik;
}

// Accepting, rejecting, Esc and the window's close button all end in done, so the closing
// questions have this single entry. When FormClose refuses, the base method is not called and the
// window stays open. FormClose may also change the result, for example to Accepted after a save.
void TFormDaneWizyty::done(int r)
{
    int wynik = r;
    if (!FormClose(wynik))
        return;
    QDialog::done(wynik);
}

// Activation ---------------------------------------------------------------------------------------------

void TFormDaneWizyty::FormActivate()
{
    // 1.
    if (auto* c = findChild<QCheckBox*>(QStringLiteral("CheckBoxDrukujZdjecia")))
        c->setChecked(Ust.DrukujZdjecia);
    // The checkbox above follows its setting at each activation; the steps from here on run once
    // per preparation. The flag is cleared before they start, because a message box opened by one
    // of them would activate the window again on closing and repeat them all.
    if (!PierwszaAktywacja)
        return;
    PierwszaAktywacja = false;

    // 2.
    CzasOtwarcia = QDateTime::currentDateTime();
    // Zero means the width has not been measured yet. It is read here rather than at construction,
    // since the panel has its laid-out size only once the window is shown.
    if (SzerokoscPaneluWizyty == 0)
        if (auto* panel = findChild<QWidget*>(QStringLiteral("PanelWizyty")))
            SzerokoscPaneluWizyty = panel->width();
    // The status of the procedure last opened belongs to the previous showing; an edit reads its own again.
    Procedura.Status = 0;
    UstawPrzyciskiNagrywania();

    // 3.
    if (auto* rachunek = findChild<QAbstractButton*>(QStringLiteral("SpeedButtonRachunek"))) {
        rachunek->setVisible(true);
        rachunek->setText(Ust.TypDokumentu == QLatin1String("5") ? QStringLiteral("Rachunek") : QStringLiteral("Faktura"));
    }

    // 4.
    QWidget* strony[] = {AdvOfficePagerOpis, AdvOfficePageGinekolog, AdvOfficePageKosmetyczna, AdvOfficePageWizyta2};
    // Form kinds count from 1 and the array from 0, so kind 3 opens AdvOfficePageKosmetyczna. A
    // kind outside 1 to 4 leaves the current tab alone and keeps the index within the array.
    if (RodzajFormularza >= 1 && RodzajFormularza <= 4)
        AdvOfficePagerDane->setCurrentIndex(IndeksStronyDanych(strony[RodzajFormularza - 1]));
    // The blank first entry keeps this array in step with the one above, so both use the kind
    // minus 1. It is never looked up, because the condition starts at kind 2.
    const char* przewijane[] = {"", "ScrollBoxGinekolog", "ScrollBoxKosmetyka", "ScrollBoxWizyta2"};
    if (RodzajFormularza >= 2 && RodzajFormularza <= 4)
        if (auto* s = findChild<QScrollArea*>(QLatin1String(przewijane[RodzajFormularza - 1])))
            s->verticalScrollBar()->setValue(0);

    // 5.
    WczytajListeProcedur(IdPacjenta());

    // 6. and 7.
    if (!TylkoDoOdczytu && ButtonZapisz->isEnabled() && ButtonZapisz->isVisible())
        ButtonZapisz->setFocus();
    // Runs after the focus was given to the save button, so the description wins when it is
    // visible and enabled. The button keeps the focus only when the description cannot take it.
    if (MemoOpisWizyty->isVisible() && MemoOpisWizyty->isEnabled())
        MemoOpisWizyty->setFocus();
    // hasFocus is true only while the window is the active one; focusWidget also recognises the
    // memo when the window has merely chosen it. In both cases the caret goes to the end, so that
    // typing continues the existing text.
    if (MemoOpisWizyty->hasFocus() || focusWidget() == MemoOpisWizyty) {
        QTextCursor c = MemoOpisWizyty->textCursor();
        c.movePosition(QTextCursor::End);
        MemoOpisWizyty->setTextCursor(c);
    }

    // 8.
    AdvToolButtonPrzepiszDane->setVisible(JestPoprzedniaWizyta);

    // 9.
    if (TrybPsychiatryczny == 1)
        Pierwszawizyta1Click(nullptr);
    else if (TrybPsychiatryczny == 2)
        Kolejnawizyta1Click(nullptr);
    else if (TrybPsychiatryczny == 3)
        Kolejnawizyta1Click(this);

    // 10.
    PanelEwus->setVisible(Ust.gEwusAktive);
    // With automatic checking on, the call is the same as a click on Button4. With it off, the
    // null sender tells SprawdzEwus that no button asked for a check.
    if (NowaWizyta && Ust.gEwusAktive)
        SprawdzEwus(Ust.gEwusAutoCheck ? Button4 : nullptr);
}

// Closing ------------------------------------------------------------------------------------------------

bool TFormDaneWizyty::FormClose(int& wynik)
{
    // Asks through the Pytanie callback when one is set, otherwise with a message box. Either way
    // the answer is one of Yes, No or Cancel, and the questions below read Cancel in their own
    // ways.
    auto zapytaj = [this](const QString& pytanie) {
        return Pytanie ? Pytanie(kUwaga, pytanie) : mir::OdpowiedzTakNieAnuluj(this, kUwaga, pytanie);
    };

    // 1.
    // A recording is not thrown away unasked.
    if (NagrywanieAudio)
        ButtonStopClick(nullptr);
    ZamknijSkanerBezBlokady();

    // 2. to 4.
    const bool bezPytan = Zmieniono && StanowiskoRejestracji;
    if (!bezPytan && !TylkoDoOdczytu) {
        const std::optional<MirStanowisko> st = ListaStanowisk.Znajdz(IdStanowiskaWizyty());
        // The question appears only for a known station that reports medical events, for the event
        // type "4 Porada" and with no diagnosis entered. An unknown station gives an empty
        // optional and skips it.
        if (st && st->ZMRaportuj && ZMTypZdarzenia->currentText() == QLatin1String("4 Porada")
            && LiczbaRozpoznanWizyty == 0) {
            const int o = zapytaj(QStringLiteral("Uwaga! Dla Zdarzenia Medycznego typu [Porada] musi być podane co "
                                                 "najmniej jedno rozpoznanie!\r\n\r\nCzy chcesz dodać rozpoznanie?"));
            // Only No lets the closing go on. Yes and Cancel both keep the window open and bring
            // up the diagnoses tab.
            if (o != QMessageBox::No) {
                AdvOfficePagerDolny->setCurrentWidget(AdvOfficePageRozpoznania);
                return false;
            }
        }
        // Here the logic is the reverse of the previous question: only Yes, dropping the files,
        // lets the closing go on. With a count of 0 the right side is not evaluated and nothing is
        // asked.
        if (WczytajPlikiZFolderu(true) > 0
            && zapytaj(QStringLiteral("Uwaga! Podczas wizyty dodano pliki do folderu [") + Ust.FolderNasluch
                       + QStringLiteral("]!\r\n\r\nCzy chcesz je porzucić?"))
                   != QMessageBox::Yes)
            return false;
        if (Zmieniono) {
            switch (zapytaj(QStringLiteral("Wprowadzono zmiany. Czy zapisać?"))) {
            case QMessageBox::Yes:
                // A save that fails keeps the window open with the edits.
                if (!SprawdzDane() || !ZapiszDane())
                    return false;
                // wynik refers to the variable in done, so the caller of the window receives
                // Accepted even if it was closed with Esc or the close button.
                wynik = QDialog::Accepted;
                break;
            case QMessageBox::No:
                break;
            // Cancel, or any answer that is neither Yes nor No, leaves the window open with the
            // edits untouched.
            default:
                return false;
            }
        }
    }

    // 5.
    RejestrUslug().wizyty->FormSlownikWybor().ZwinPanelHistorii();
    {
        // Emptied for the next visit, not edited: the visit is not marked changed by it.
        const QSignalBlocker s1(AdvEditeWusStatus), s2(AdvEditeWusOperacja);
        AdvEditeWusStatus->clear();
        AdvEditeWusOperacja->clear();
    }
    // The texts have just been cleared, so the background is set to the colour of a blank status;
    // otherwise the colour of the last check would still show at the next opening. Only the base
    // colour changes in each field's own palette.
    const QColor kolor = KolorQt(RejestrUslug().ezdrowie->KlientEWUS().KolorStatusu(QString()), palette());
    for (QLineEdit* e : {AdvEditeWusStatus, AdvEditeWusOperacja}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, kolor);
        e->setPalette(p);
    }
    // By now the closing is settled, as nothing below returns false. A refused or failed save of
    // the laboratory results is therefore only reported: the refusal's own text if there is one,
    // the general message otherwise. The value -1 means no group is open.
    if (IdGrupyBadanLab != -1 && ZmianyBadanLab
        && K().ZapytajTak(kUwaga, QStringLiteral("Czy zapisać zmiany wprowadzonych badań laboratoryjnych?"))) {
        if (ZapiszGrupeBadan(IdGrupyBadanLab))
            ZmianyBadanLab = false;
        else if (!OdmowaZapisuGrupy.isEmpty())
            K().Pokaz(OdmowaZapisuGrupy);
        else
            K().Pokaz(QStringLiteral("Wystąpił błąd podczas zapisywania danych do bazy!\n\nWpisz wyniki badań "
                                     "laboratoryjnych ponownie."));
    }
    // Without this reset, the next closing could ask about the group of a visit that is already
    // closed.
    IdGrupyBadanLab = -1;
    return true;
}

// Changes ------------------------------------------------------------------------------------------------

void TFormDaneWizyty::AdvEditNazwaChange(QObject* sender)
{
    // Marks the visit before anything else, so the change counts even when the spelling check is
    // skipped below.
    UstawZmiany(true);
    // Memos are checked, plain or rich; one-line edits and lists carry no marks.
    QWidget* tekst = qobject_cast<QTextEdit*>(sender) ? static_cast<QWidget*>(qobject_cast<QTextEdit*>(sender))
                                                      : qobject_cast<QPlainTextEdit*>(sender);
    UslugiWizyt* w = RejestrUslug().wizyty;
    // A check may itself alter the memo, which would send textChanged and lead back here. The
    // Sprawdzanie test keeps a second check from starting inside the first.
    if (!tekst || !w || w->FormSpellForm().Sprawdzanie())
        return;
    w->FormSpellForm().Sprawdz(Ust.gSprawdzPisownie, PlikSlownikaPisowni, PlikIgnorowanych, tekst);
}

bool TFormDaneWizyty::MemoOpisWizytyOldKeyDown(QObject* sender, QKeyEvent* e)
{
    auto* memo = qobject_cast<QPlainTextEdit*>(sender);
    // Ctrl together with Alt is left out because Windows reports AltGr that way, and AltGr+A types
    // "ą" on a Polish keyboard. Without the test, typing that letter would select the whole memo.
    if (!memo || e->key() != Qt::Key_A || !(e->modifiers() & Qt::ControlModifier) || (e->modifiers() & Qt::AltModifier))
        return false;
    memo->selectAll();
    return true;
}

// Uses the visit's id as the examination number. A new visit has no id yet (-1), so it must be
// saved first, and a failed check or save leaves the number as it was. A visit that already has an
// id is checked but not saved.
void TFormDaneWizyty::SpeedButton4Click(QObject*)
{
    if (!SprawdzDane())
        return;
    if ((NowaWizyta || IdWizyty == -1) && !ZapiszDane())
        return;
    // Setting a different number sends textChanged, so the visit is marked as changed again, even
    // right after the save above.
    AdvEditBadanieNumer->setText(QString::number(IdWizyty));
}

void TFormDaneWizyty::SpeedButton6Click(QObject*) {}

// Inserting texts ----------------------------------------------------------------------------------------

void TFormDaneWizyty::WstawTekstWMemo(const QString& tekst, QPlainTextEdit* memo)
{
    TFormSlownikWybor::WstawDoMemo(tekst, memo);
}

void TFormDaneWizyty::WstawTekstWOpisie(const QString& tekst, QPlainTextEdit* opis)
{
    // The stored form of the text (CR LF) with the caret of the control, which counts a line break once.
    const int kursor = opis->textCursor().position();
    // The two counts differ by one for each line break before the caret. In "ab", line break,
    // "cd", the caret before "c" is at 3 in the control but at 4 in the stored text. The insertion
    // is computed from the stored form and then placed by the control's count.
    WstawWMemo(opis, kursor,
               mir::WstawWOpisiePrzyKursorze(TekstMemo(opis), kursor, tekst, Ust.UstawKursorZaWklejanyTekst));
}

// Dictionaries -------------------------------------------------------------------------------------------

QPlainTextEdit* TFormDaneWizyty::AktywnaRecepta() const
{
    // Gives the prescription memo on the current tab, or null when there is no current tab or it
    // is hidden or disabled. SlownikWybor then does not open the dictionary.
    const int i = PageControlListaRecept->currentIndex();
    if (i < 0 || !PageControlListaRecept->isTabVisible(i) || !PageControlListaRecept->isTabEnabled(i))
        return nullptr;
    QPlainTextEdit* recepty[] = {MemoRecepta1, MemoRecepta2, MemoRecepta3, MemoRecepta4};
    // The memo may sit deeper in the page than a direct child, so each one is tested for having
    // the page among its ancestors.
    for (QPlainTextEdit* m : recepty)
        if (PageControlListaRecept->widget(i)->isAncestorOf(m))
            return m;
    return nullptr;
}

// One entry for the dictionary buttons and the double clicks. The sender's tag picks the
// dictionary, the target and the way the choice is put in. Everything that can refuse is checked
// before the dictionary opens, so the user does not choose entries that have nowhere to go.
void TFormDaneWizyty::SlownikWybor(QObject* sender)
{
    // 1.
    if (TylkoDoOdczytu) {
        K().Pokaz(kTylkoDoOdczytu);
        return;
    }
    const int tag = Tag(sender);
    if (tag < 1 || tag > 5)
        return;

    // 3.
    QPlainTextEdit* cel = nullptr;
    if (tag >= 2 && tag <= 4) {
        bool wlasny = false;
        if (tag == 2) {
            cel = MemoOpisWizyty;
            // wlasny is true when the button asked, false when the memo was double-clicked.
            // OtworzycSlownik weighs this together with the setting and with whether the memo is
            // empty.
            wlasny = sender == SpeedButtonWstawSkladoweOpisu;
        } else if (tag == 3) {
            cel = MemoZalecenia;
            wlasny = sender == SpeedButton2;
        } else {
            // The target is the memo on the current tab, whichever control asked, since one button
            // serves all four prescriptions.
            cel = AktywnaRecepta();
            wlasny = sender == SpeedButton3;
        }
        if (!cel || !mir::OtworzycSlownik(Ust.AutoSlownik, cel->document()->isEmpty(), wlasny))
            return;
    }
    if (tag == 5 && !Ust.AutoSlownik)
        return;

    UslugiWizyt* uslugi = RejestrUslug().wizyty;
    uslugi::TFormSlownikWybor& slownik = uslugi->FormSlownikWybor();
    // The dictionary window comes from the service registry and is not created here, so the
    // previous choice is cleared before diagnoses are picked.
    if (tag == 5)
        slownik.UstawWybrane({});
    slownik.UstawSlownik(TytulSlownika(tag), tag, true, QString(), 0, false);
    // Any result other than 1 counts as giving up, and the visit's fields stay as they are.
    if (slownik.ShowModal() != 1)
        return;
    const uslugi::WynikSlownika wynik = slownik.Wynik();

    switch (tag) {
    case 1: {
        // 2.
        AdvEditNazwa->setText(wynik.WybranaNazwa);
        AdvEditKoszt->setText(QString::number(wynik.WybranaCena));
        const QString kod = wynik.WybranyKodProcedury;
        // The name and the cost are already in their fields at this point. Having no code, or
        // answering no, only skips the procedure row.
        if (kod.isEmpty()
            || !K().ZapytajTak(kUwaga, QStringLiteral("Czy dodać procedurę [") + kod
                                           + QStringLiteral("] do listy procedur?")))
            return;
        // A procedure row needs the visit's id: a new visit is checked and saved first.
        if ((NowaWizyta || IdWizyty == -1) && !ZapiszDane())
            return;
        // The list is read again only after a successful insert, so it shows the row as stored.
        if (WstawProcedure(QString(), kod, 0, 0, 0, false, QString(), QString()))
            WczytajListeProcedur(IdPacjenta());
        break;
    }
    case 2:
        // 4.
        WstawTekstWOpisie(wynik.Wybrane.join(QStringLiteral("\r\n")), cel);
        break;
    case 3:
        WstawTekstWMemo(wynik.Wybrane.join(QStringLiteral("\r\n")), cel);
        break;
    case 4: {
        // 5.
        const bool pelna = mir::PytacOPelnaOdplatnosc(Ust.gEwusAktive, AdvEditeWusStatus->text())
                           && K().ZapytajTak(kUwaga, QStringLiteral("Osoba bez uprawnień. Czy zmienić odpłatność na 100%?"));
        // The whole prescription is rebuilt from its present text, the chosen drugs and the answer
        // about full payment, then put back. The answer can be true only if the eWUS status called
        // for the question and the user agreed.
        UstawTekstMemo(cel, mir::DopiszLeki(TekstMemo(cel), mir::LekiZWyniku(wynik), pelna));
        // Comes after the memo is set, so that the update works from the new prescription.
        AktualizujZaleceniaLeki(nullptr);
        break;
    }
    case 5:
        // 6.
        if (!Ust.gICD10Kopiuj || !MirDM)
            return;
        // The dictionary only returned codes. The station's diagnoses are loaded first so that
        // each code can be turned into its name, and each name is then added as a new line below
        // the existing text.
        WczytajSlownikRozpoznan(*MirDM, IdStanowiska, Komunikaty);
        for (const QString& kod : wynik.Wybrane)
            MemoRozpoznanieWlasne->appendPlainText(NazwaZeSlownika(SlownikRozpoznan, kod, true));
        break;
    }
}

// The previous visit -------------------------------------------------------------------------------------

void TFormDaneWizyty::WstawZPoprzedniejWizyty(QObject* sender)
{
    if (TylkoDoOdczytu) {
        K().Pokaz(kTylkoDoOdczytu);
        return;
    }
    // The plan turns the menu item's tag, the form kind and whether the visit is still unsaved
    // into a set of flags. The blocks below just carry out the flags, so a single item may copy
    // several parts.
    const mir::PlanKopii plan = mir::PlanKopiiZPoprzedniej(Tag(sender), RodzajFormularza, NowaWizyta || IdWizyty == -1);
    // 1.
    if (plan.ZapiszNajpierw && !ZapiszDane())
        return;
    const TPoprzedniaWizyta& p = PoprzedniaWizyta;
    // 2.
    if (plan.Opis) {
        mir::RaportForm f;
        mir::WczytajRaportZTekstu(f, p.opis);
        const QString typ = mir::ZnajdzPozycjeRaportu(f, QStringLiteral("FORM_TYPE")).Wartosc;
        // The FORM_TYPE entry in the old description, compared with the present form kind, decides
        // whether the form's controls are filled, the plain text is copied, or the description is
        // left alone.
        switch (mir::KopiaOpisuZPoprzedniej(typ, RodzajFormularza)) {
        case mir::KopiaOpisu::Formularz:
            mir::BiezacyRaport = f;
            // The last argument is the form kind times -100, so kind 2 gives -200. The report must
            // be in mir::BiezacyRaport before this call, which fills the controls from it.
            mir::ZapiszKontrolkiFormularza(mir::BiezacyRaport, m_kontrolkiFormularzy, 3, RodzajFormularza * -100);
            UstawZmiany(true);
            break;
        case mir::KopiaOpisu::Tekst:
            UstawTekstMemo(MemoOpisWizyty, p.opis);
            break;
        case mir::KopiaOpisu::Nic:
            break;
        }
    }
    // 3. to 6.
    if (plan.Rozpoznania)
        KopiujPozycjeWizyty(true, p.IdPoprzedniejWizyty, -1);
    if (plan.RozpoznaniaWlasne)
        UstawTekstMemo(MemoRozpoznanieWlasne, p.rozpoznania_user);
    if (plan.Zalecenia)
        UstawTekstMemo(MemoZalecenia, p.zalecenia);
    if (plan.Recepty) {
        UstawTekstMemo(MemoRecepta1, p.recepta);
        UstawTekstMemo(MemoRecepta2, p.recepta2);
        UstawTekstMemo(MemoRecepta3, p.recepta3);
        UstawTekstMemo(MemoRecepta4, p.recepta4);
        // PolaczAktywacje does not connect the prescription memos to the change handler, so the
        // visit is marked as changed here.
        UstawZmiany(true);
    }
}

// Copies diagnoses or procedures of another visit into the current one, using the same methods
// that add a single entry by hand. The query builder chooses the rows from the visit's id and the
// item's id; the menu passes -1 as the item. With no database module or a failed query, nothing is
// copied.
void TFormDaneWizyty::KopiujPozycjeWizyty(bool rozpoznania, int idWizyty, int idPozycji)
{
    if (!MirDM)
        return;
    const mir::ZapytanieKopii z = mir::ZapytanieKopiiPozycji(rozpoznania, idWizyty, idPozycji);
    if (!MirDM->WykonajSQLPom(z.Sql, true, z.Parametry))
        return;
    struct Pozycja {
        QString kod, nazwa, dotyczy, opis;
        int typ, zl, gr;
        bool drukuj;
    };
    // The rows are read whole first: the writers below may use the same query.
    QList<Pozycja> pozycje;
    mir::TADOQuery& q = MirDM->ADOQueryPom;
    auto tekst = [&q](const char* pole) { return q.FieldByName(QString::fromLatin1(pole)).AsString(); };
    auto liczba = [&q](const char* pole) { return q.FieldByName(QString::fromLatin1(pole)).AsInteger(); };
    for (q.First(); !q.Eof(); q.Next())
        pozycje.append({tekst("kod_procedury"), tekst("nazwa_proc"), tekst("dotyczy"), tekst("opis_proc"),
                        liczba("typ_proc"), liczba("cena_proc"), liczba("cena_proc_gr"), liczba("wydruk") != 0});
    // The shared query is released here, before the first writer runs; from now on only the list
    // in memory is used.
    q.Close();
    for (const Pozycja& p : pozycje) {
        // A diagnosis keeps type 1001, and any other stored type becomes 1000: 1001 stays 1001,
        // while 0 turns into 1000. Procedures pass their type on unchanged, along with both price
        // parts and the print flag.
        if (rozpoznania)
            DodajRozpoznanie(p.kod, p.nazwa, p.typ == 1001 ? 1001 : 1000, p.dotyczy);
        else
            WstawProcedure(p.nazwa, p.kod, p.typ, p.zl, p.gr, p.drukuj, p.opis, p.dotyczy);
    }
    // Read once after the loop rather than after each row, so the list on the screen matches what
    // was stored.
    WczytajListeRozpoznan(IdPacjenta(), -1);
}
