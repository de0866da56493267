/*
 * Moves values between the widgets of a window and a form record in the direction given by tryb: 0
 * fills text fields with their own names, 1 resets, 2 collects into the record and 3 restores from
 * it. A widget takes part only if it has an object name, carries the requested tag and is of a
 * supported kind. The object name is also the item name in the record, so renaming a widget cuts
 * it off from values already stored.
 */
#include "data/raport/RaportFormKontrolki.h"

#include <QtCore/QVariant>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

#include "data/raport/RaportFormPomoc.h"

namespace mir {

namespace {

enum class Rodzaj { Brak, Edycja, Memo, ListaWyboru, Combo };

// The "vclClass" property and the real Qt type must agree, otherwise the widget is ignored. The
// static casts in Obsluz and the memo helpers depend on this check. A widget without the property
// gives an empty class name and ends as Brak.
Rodzaj RodzajKontrolki(const QWidget* w)
{
    const QString klasa = w->property("vclClass").toString();
    if (klasa == QLatin1String("TLabeledEdit") || klasa == QLatin1String("TAdvEdit"))
        return qobject_cast<const QLineEdit*>(w) ? Rodzaj::Edycja : Rodzaj::Brak;
    if (klasa == QLatin1String("TMemo"))
        return (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)) ? Rodzaj::Memo
                                                                                              : Rodzaj::Brak;
    if (klasa == QLatin1String("TCheckListBox"))
        return qobject_cast<const QListWidget*>(w) ? Rodzaj::ListaWyboru : Rodzaj::Brak;
    if (klasa == QLatin1String("TAdvComboBox"))
        return qobject_cast<const QComboBox*>(w) ? Rodzaj::Combo : Rodzaj::Brak;
    return Rodzaj::Brak;
}

QString TekstMemo(QWidget* w)
{
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    // Whatever is not a QPlainTextEdit must be a QTextEdit here, as RodzajKontrolki lets no other
    // type through as Memo.
    return static_cast<QTextEdit*>(w)->toPlainText();
}

void UstawTekstMemo(QWidget* w, const QString& tekst)
{
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(tekst);
    else
        static_cast<QTextEdit*>(w)->setPlainText(tekst);
}

void WyczyscListe(QListWidget* lista)
{
    for (int i = 0; i < lista->count(); ++i) {
        QListWidgetItem* it = lista->item(i);
        // The check mark and the selection are separate states of an item, so both are reset.
        it->setCheckState(Qt::Unchecked);
        it->setSelected(false);
    }
}

QString ZaznaczoneZListy(const QListWidget* lista)
{
    QString wynik;
    for (int i = 0; i < lista->count(); ++i) {
        const QListWidgetItem* it = lista->item(i);
        if (it->checkState() != Qt::Checked)
            continue;
        QString kawalek = raport::PrzytnijDoSpacji(it->text());
        // Spaces inside an item become "#" because PodzielWartoscListy splits at white space:
        // "Skóra sucha" is stored as "Skóra#sucha" and stays one piece.
        kawalek.replace(QLatin1Char(' '), QLatin1Char('#'));
        if (kawalek.isEmpty())
            continue;
        // The separator goes in front of every piece but the first, so the value never ends with
        // "|", which would read back as an additional empty piece.
        if (!wynik.isEmpty())
            wynik += QLatin1Char('|');
        wynik += kawalek;
    }
    return wynik;
}

void ZaznaczWLiscie(QListWidget* lista, const QString& wartosc)
{
    // Earlier marks are removed first, so restoring replaces the state of the list, and an empty
    // value leaves nothing checked.
    WyczyscListe(lista);
    const QStringList kawalki = PodzielWartoscListy(wartosc);
    for (QString kawalek : kawalki) {
        kawalek.replace(QLatin1Char('#'), QLatin1Char(' '));
        for (int i = 0; i < lista->count(); ++i) {
            QListWidgetItem* it = lista->item(i);
            // Letter case is ignored, and only the first matching item is checked. A stored piece
            // that matches no item is passed over without notice.
            if (QString::compare(it->text(), kawalek, Qt::CaseInsensitive) == 0) {
                it->setCheckState(Qt::Checked);
                break;
            }
        }
    }
}

void PrzywrocCombo(QComboBox* combo, const QString& wartosc)
{
    // An empty value, which also stands for a field absent from the record, selects the first
    // entry in both kinds of combo.
    if (wartosc.isEmpty()) {
        combo->setCurrentIndex(0);
    } else if (combo->isEditable()) {
        combo->setEditText(wartosc);
    } else {
        bool ok = false;
        const int indeks = wartosc.toInt(&ok);
        // A fixed list is stored as its index, so text that is not a number falls back to the
        // first entry.
        combo->setCurrentIndex(ok ? indeks : 0);
    }
}

void Obsluz(RaportForm& form, QWidget* w, Rodzaj rodzaj, int tryb)
{
    const QString nazwa = w->objectName();
    switch (rodzaj) {
    case Rodzaj::Edycja: {
        auto* e = static_cast<QLineEdit*>(w);
        if (tryb == 0)
            e->setText(nazwa);
        else if (tryb == 1)
            e->clear();
        else if (tryb == 2) {
            // An empty field adds no item. Restoring still clears it, because looking up a missing
            // name gives an empty text. The text is stored untrimmed, unlike that of a memo.
            if (!e->text().isEmpty())
                DodajPozycjeRaportu(form, nazwa, e->text());
        } else if (tryb == 3)
            e->setText(ZnajdzPozycjeRaportu(form, nazwa).Wartosc);
        break;
    }
    case Rodzaj::Memo:
        if (tryb == 0)
            UstawTekstMemo(w, nazwa);
        else if (tryb == 1)
            UstawTekstMemo(w, QString());
        else if (tryb == 2) {
            // Emptiness is tested before trimming, so a memo holding only spaces is recorded with
            // an empty value.
            const QString tekst = TekstMemo(w);
            if (!tekst.isEmpty())
                DodajPozycjeRaportu(form, nazwa, raport::PrzytnijDoSpacji(tekst));
        } else if (tryb == 3)
            UstawTekstMemo(w, ZnajdzPozycjeRaportu(form, nazwa).Wartosc);
        break;
    case Rodzaj::ListaWyboru: {
        auto* lista = static_cast<QListWidget*>(w);
        // Mode 0 leaves check lists alone. In mode 2 the item is added even when nothing is
        // checked, with an empty value.
        if (tryb == 1)
            WyczyscListe(lista);
        else if (tryb == 2)
            DodajPozycjeRaportu(form, nazwa, ZaznaczoneZListy(lista));
        else if (tryb == 3)
            ZaznaczWLiscie(lista, ZnajdzPozycjeRaportu(form, nazwa).Wartosc);
        break;
    }
    case Rodzaj::Combo: {
        auto* combo = static_cast<QComboBox*>(w);
        // Collecting stores the text of an editable combo but the index of a fixed one, for
        // example "2" for the third entry and "-1" when none is current. PrzywrocCombo makes the
        // same distinction, so a combo must not change its kind between saving and restoring.
        if (tryb == 0)
            combo->setCurrentIndex(1);
        else if (tryb == 1)
            combo->setCurrentIndex(0);
        else if (tryb == 2)
            DodajPozycjeRaportu(form, nazwa,
                                combo->isEditable() ? combo->currentText()
                                                    : QString::number(combo->currentIndex()));
        else if (tryb == 3)
            PrzywrocCombo(combo, ZnajdzPozycjeRaportu(form, nazwa).Wartosc);
        break;
    }
    case Rodzaj::Brak:
        break;
    }
}

}  // namespace

void ZapiszKontrolkiFormularza(RaportForm& form, const QList<QWidget*>& kontrolki, int tryb, int tag)
{
    // Collecting starts from an empty record, so values of a previously handled form cannot mix
    // with this one. Items are then added in the order of the list.
    if (tryb == 2)
        WyczyscRaport(form);
    for (QWidget* w : kontrolki) {
        // A widget without the "Tag" property reads as 0 and therefore belongs to tag 0.
        if (!w || w->objectName().isEmpty() || w->property("Tag").toInt() != tag)
            continue;
        const Rodzaj rodzaj = RodzajKontrolki(w);
        if (rodzaj != Rodzaj::Brak)
            Obsluz(form, w, rodzaj, tryb);
    }
}

void ZapiszKontrolkiFormularza(RaportForm& form, QObject* owner, int tryb, int tag)
{
    // Without an owner there is nothing to collect, yet mode 2 still empties the record, so that
    // it does not keep old values.
    if (!owner) {
        if (tryb == 2)
            WyczyscRaport(form);
        return;
    }
    // An owner implementing KolejnoscKontrolek supplies its own list of controls, which then sets
    // the order of the stored items. For others findChildren gathers all descendant widgets,
    // nested ones included.
    if (const auto* k = dynamic_cast<const KolejnoscKontrolek*>(owner))
        ZapiszKontrolkiFormularza(form, k->KontrolkiFormularza(), tryb, tag);
    else
        ZapiszKontrolkiFormularza(form, owner->findChildren<QWidget*>(), tryb, tag);
}

}  // namespace mir
