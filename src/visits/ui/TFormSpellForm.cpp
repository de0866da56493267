/*
 * Marks misspelt and ignored words in a text control and offers corrections in a context menu.
 * Sprawdz remembers the settings and the control, then reruns a highlighter attached to the
 * control's document, which asks Pisownia about the words. The first question starts loading the
 * dictionary on a thread; until it is ready words pass as correct, and afterwards the remembered
 * control is checked again. PokazMenu selects a misspelt word and PopupMenuAction then works on
 * that selection. The SprawdzaniePisowni methods at the end forward to the one form.
 */
#include "visits/ui/TFormSpellForm.h"

#include "data/widgets/PytaniaIKomunikaty.h"
#include "shell/UruchomienieModulu.h"
#include "shell/ui/Okna.h"

#include <QtCore/QScopedValueRollback>
#include <QtCore/QSignalBlocker>
#include <QtCore/QThread>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QSyntaxHighlighter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTextEdit>

namespace {

// Positions count from the start of the block, not of the document.
struct Znak {
    int poczatek;
    int dlugosc;
    bool ignorowany;
};

// The marks a block got at its last check, for the time a selection freezes them.
class ZnakiBloku : public QTextBlockUserData {
public:
    QVector<Znak> znaki;
};

QTextCharFormat FormatZnaku(bool ignorowany)
{
    QTextCharFormat f;
    const QColor kolor = ignorowany ? QColor(11, 11, 11) : QColor(255, 0, 0);
    f.setForeground(kolor);
    f.setUnderlineStyle(QTextCharFormat::DotLine);
    f.setUnderlineColor(kolor);
    return f;
}

}  // namespace

class ZnacznikiPisowni : public QSyntaxHighlighter {
public:
    ZnacznikiPisowni(TFormSpellForm& form, const PolePisowni& kontrolka)
        : QSyntaxHighlighter(kontrolka.document()), form_(&form), kontrolka_(kontrolka)
    {
    }

protected:
    void highlightBlock(const QString& tekst) override
    {
        // The document owns a block's user data and deletes it with the block. The cast requires
        // that no other code puts its own data on these blocks.
        auto* dane = static_cast<ZnakiBloku*>(currentBlockUserData());
        if (!dane) {
            dane = new ZnakiBloku;
            setCurrentBlockUserData(dane);
        }
        // Each run starts with no formats set, so returning without setFormat is what removes the
        // marks.
        if (!form_ || form_->bezZnacznikow_ || !form_->Wlaczone) {
            dane->znaki.clear();
            return;
        }
        if (kontrolka_ && kontrolka_.textCursor().hasSelection()) {
            for (const Znak& z : dane->znaki) {
                // The text may have become shorter since the marks were stored. In a text of 10
                // characters a mark at 8 of length 5 is cut to 2 characters, and one starting at
                // 10 is skipped.
                const int koniec = std::min(int(tekst.size()), z.poczatek + z.dlugosc);
                if (z.poczatek < koniec)
                    setFormat(z.poczatek, koniec - z.poczatek, FormatZnaku(z.ignorowany));
            }
            return;
        }
        dane->znaki.clear();
        // Only the last block ends the text; the others end with a break, which separates.
        const bool ostatni = !currentBlock().next().isValid();
        for (const mir::ZakresSlowa& z : mir::SlowaDoSprawdzenia(tekst, ostatni)) {
            const QString slowo = tekst.mid(z.poczatek, z.dlugosc);
            // The ignore list is asked first: an ignored word is marked in near black without
            // consulting the dictionary, an unknown one in red.
            bool ignorowany = form_->Ignorowane.Zawiera(slowo);
            if (!ignorowany && form_->Pisownia(slowo))
                continue;
            setFormat(z.poczatek, z.dlugosc, FormatZnaku(ignorowany));
            dane->znaki.push_back({z.poczatek, z.dlugosc, ignorowany});
        }
    }

private:
    QPointer<TFormSpellForm> form_;  // the controls may outlive the checker at exit
    PolePisowni kontrolka_;
};

TFormSpellForm::TFormSpellForm()
{
    setObjectName(QStringLiteral("FormSpellForm"));
    slownik_ = std::make_shared<mir::SlownikPisowni>();
    SlownikSystemowy = SlownikSystemowyPisowni;
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
}

TFormSpellForm::~TFormSpellForm()
{
    // The thread has to end before the form goes. It is deleted here because the finished handler,
    // which would do it, is not delivered to a destroyed form.
    if (wczytywanie_) {
        wczytywanie_->wait();
        delete wczytywanie_;
    }
}

ZnacznikiPisowni* TFormSpellForm::Znaczniki(const PolePisowni& kontrolka)
{
    // The highlighter is a child of the document, so it is found there and dies with it. A second
    // one on the same document would compete for the formats.
    auto* z = kontrolka.document()->findChild<ZnacznikiPisowni*>(QString(), Qt::FindDirectChildrenOnly);
    return z ? z : new ZnacznikiPisowni(*this, kontrolka);
}

void TFormSpellForm::WczytajSlownik()
{
    if (StanSlownika != -1 || wczytywanie_)
        return;
    auto nowy = std::make_shared<mir::SlownikPisowni>();
    // The thread fills its own object from copies of the settings. The form swaps it in only in
    // the finished handler, on its own thread, so readers of slownik_ need no lock.
    QThread* watek = QThread::create([nowy, pakiet = PlikSlownika, systemowy = SlownikSystemowy] {
        nowy->Wczytaj(pakiet, systemowy);
    });
    wczytywanie_ = watek;
    connect(watek, &QThread::finished, this, [this, watek, nowy] {
        watek->deleteLater();
        wczytywanie_.clear();
        slownik_ = nowy;
        StanSlownika = nowy->Stan();
        emit SlownikWczytany();
        // Words checked during the load passed as correct, so the current control is checked
        // again, unless a check is in progress.
        if (StanSlownika == 1 && Kontrolka && !Sprawdzanie)
            Sprawdz(Wlaczone, PlikSlownika, PlikIgnorowanych, Kontrolka);
    });
    watek->start();
}

bool TFormSpellForm::Pisownia(const QString& slowo)
{
    if (slowo.isEmpty())
        return true;
    WczytajSlownik();
    return StanSlownika != 1 || slownik_->Poprawne(slowo);
}

void TFormSpellForm::UsunZnaczniki()
{
    if (!Kontrolka)
        return;
    // The flag makes highlightBlock drop the marks during this one pass; it is reset so that later
    // edits are marked again.
    bezZnacznikow_ = true;
    OznaczBezZmianyTekstu(Kontrolka);
    bezZnacznikow_ = false;
}

void TFormSpellForm::Sprawdz(bool wlaczone, const QString& plikSlownika, const QString& plikIgnorowanych,
                             PolePisowni kontrolka)
{
    Wlaczone = wlaczone;
    PlikSlownika = plikSlownika;
    PlikIgnorowanych = plikIgnorowanych;
    Kontrolka = kontrolka;
    if (!kontrolka)
        return;
    Ignorowane.Wczytaj(plikIgnorowanych);
    // Set for the whole check and restored on every way out, so windows can ask whether a change
    // comes from the checker.
    const QScopedValueRollback<bool> sprawdzanie(Sprawdzanie, true);
    if (kontrolka.textCursor().hasSelection())
        return;
    // The highlighter leaves the text, the selection and the scroll position alone; with checking off it
    // puts no marks, which removes them.
    OznaczBezZmianyTekstu(kontrolka);
}

void TFormSpellForm::OznaczBezZmianyTekstu(const PolePisowni& kontrolka)
{
    // Re-marking ends in the document's contentsChanged, which the controls pass on as textChanged: a window
    // would take its text, shown unchanged, for an edit (the dictionary arrives after a visit was opened and
    // marks it again). Marks are formats only, so the document says nothing of them.
    const QSignalBlocker bezSygnalow(kontrolka.document());
    Znaczniki(kontrolka)->rehighlight();
}

// A separator carries no code and no handler; other items keep their code as action data, which
// PopupMenuAction reads.
QAction* TFormSpellForm::DodajPozycjeMenu(const QString& napis, int kod, bool wlaczona)
{
    QAction* a = nullptr;
    if (napis == QLatin1String("-")) {
        a = PopupMenu1->addSeparator();
    } else {
        a = PopupMenu1->addAction(napis);
        a->setData(kod);
        connect(a, &QAction::triggered, this, [this, a] { PopupMenuAction(a); });
    }
    a->setEnabled(wlaczona);
    return a;
}

void TFormSpellForm::PokazMenu(PolePisowni kontrolka, int x, int y)
{
    if (!kontrolka)
        return;
    Kontrolka = kontrolka;
    const QPoint punkt = kontrolka.viewport()->mapToGlobal(QPoint(x, y));
    PopupMenu1->clear();
    const bool wklej = !QGuiApplication::clipboard()->text().isEmpty();
    const auto edycja = [&](bool wycinanie) {
        DodajPozycjeMenu(QStringLiteral("Wytnij"), Wytnij, wycinanie);
        DodajPozycjeMenu(QStringLiteral("Kopiuj"), Kopiuj, wycinanie);
        DodajPozycjeMenu(QStringLiteral("Wklej"), Wklej, wklej);
        DodajPozycjeMenu(QStringLiteral("Zaznacz wszystko"), ZaznaczWszystko, true);
        PopupMenu1->popup(punkt);
    };
    QTextCursor kursor = kontrolka.textCursor();
    if (kursor.hasSelection()) {
        edycja(true);
        return;
    }
    // The click puts the caret where the user pointed, so the word offered is the one under the mouse.
    kursor = kontrolka.cursorForPosition(QPoint(x, y));
    kontrolka.setTextCursor(kursor);
    const int p = kursor.position();
    const QString tekst = kontrolka.document()->toPlainText();
    if (!Wlaczone || p >= tekst.size()) {
        edycja(false);
        return;
    }
    const mir::ZakresSlowa zakres = mir::SlowoPrzy(tekst, p);
    const QScopedValueRollback<bool> sprawdzanie(Sprawdzanie, true);
    QTextCursor slowo(kontrolka.document());
    slowo.setPosition(zakres.poczatek);
    slowo.setPosition(zakres.poczatek + zakres.dlugosc, QTextCursor::KeepAnchor);
    kontrolka.setTextCursor(slowo);
    const QString wyraz = slowo.selectedText();
    // For a correct word the caret is put back, which undoes the trial selection. A misspelt word
    // stays selected, since the chosen command replaces the selection.
    if (Pisownia(wyraz)) {
        kontrolka.setTextCursor(kursor);
        edycja(!kontrolka.textCursor().selectedText().trimmed().isEmpty());
        return;
    }
    Podpowiedzi = slownik_->Podpowiedzi(wyraz);
    // At most 12 suggestions are listed. The third has the code Podpowiedz + 2, from which
    // PopupMenuAction gets index 2 again.
    for (int i = 0; i < std::min<int>(12, int(Podpowiedzi.size())); ++i)
        DodajPozycjeMenu(Podpowiedzi.at(i), Podpowiedz + i, true);
    DodajPozycjeMenu(QStringLiteral("-"), 0, true);
    BiezaceSlowo = wyraz;
    Ignorowane.Wczytaj(PlikIgnorowanych);
    const bool naLiscie = Ignorowane.Zawiera(wyraz);
    DodajPozycjeMenu(QStringLiteral("Dodaj do listy [Ignoruj]"), DodajDoListy, !naLiscie);
    DodajPozycjeMenu(QStringLiteral("-"), 0, true);
    DodajPozycjeMenu(QStringLiteral("Usuń z listy [Ignoruj]"), UsunZListy, naLiscie);
    PopupMenu1->popup(punkt);
}

void TFormSpellForm::ZapiszListe(bool ok)
{
    if (ok)
        return;
    mir::KomunikatyLubOkienne(Komunikaty)
        .Pokaz(QStringLiteral("Nie można zapisać listy słów ignorowanych:\n") + PlikIgnorowanych);
}

void TFormSpellForm::PopupMenuAction(QAction* pozycja)
{
    if (!pozycja || !Kontrolka)
        return;
    const int kod = pozycja->data().toInt();
    switch (kod) {
    case Wytnij:
        Kontrolka.cut();
        return;
    case Kopiuj:
        Kontrolka.copy();
        return;
    case Wklej:
        Kontrolka.paste();
        return;
    case ZaznaczWszystko:
        Kontrolka.selectAll();
        return;
    default:
        break;
    }
    QTextCursor kursor = Kontrolka.textCursor();
    if (!kursor.hasSelection())
        return;
    // Each replacement is an ordinary edit: the control's change runs the check again.
    if (kod >= Podpowiedz && kod < Wytnij) {
        const int i = kod - Podpowiedz;
        if (i < Podpowiedzi.size())
            kursor.insertText(Podpowiedzi.at(i));
    } else if (kod == DodajDoListy) {
        // Putting the same word back changes no letters but counts as an edit, so the word is
        // checked again and its mark follows the new list.
        ZapiszListe(Ignorowane.Dodaj(PlikIgnorowanych, BiezaceSlowo));
        kursor.insertText(BiezaceSlowo);
    } else if (kod == UsunZListy) {
        Ignorowane.Wczytaj(PlikIgnorowanych);
        if (!Ignorowane.Zawiera(BiezaceSlowo))
            return;
        ZapiszListe(Ignorowane.Usun(PlikIgnorowanych, BiezaceSlowo));
        kursor.insertText(BiezaceSlowo);
    }
    // After the insertion this cursor has no selection, so the control's caret lands behind the
    // word and the marks are no longer frozen.
    Kontrolka.setTextCursor(kursor);
}

bool SprawdzaniePisowni::Sprawdzanie() const
{
    // Asks only for an existing form, so a mere question does not create one.
    const auto* f = Okna::JesliIstnieje<::TFormSpellForm>();
    return f && f->Sprawdzanie;
}

void SprawdzaniePisowni::Sprawdz(bool wlaczone, const QString& plikSlownika, const QString& plikIgnorowanych,
                                 QWidget* kontrolka)
{
    Okno<::TFormSpellForm>().Sprawdz(wlaczone, plikSlownika, plikIgnorowanych, kontrolka);
}

void SprawdzaniePisowni::PokazMenu(QWidget* kontrolka, int x, int y)
{
    Okno<::TFormSpellForm>().PokazMenu(kontrolka, x, y);
}

#include "moc_TFormSpellForm.cpp"
