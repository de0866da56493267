/*
 * Reads and writes dialog controls by object name, choosing the accessor by the control's run-time
 * type. The setters find one widget through Kontrolka and report false when it is missing or of a
 * kind they do not handle. MigawkaOkna goes the other way: it walks the descendants of the window
 * and sorts their values into texts, indexes, checked states and grids. Both directions use the
 * same date format, so a date read from a snapshot can be set again.
 */
#include "forms/ui/KontrolkiPoNazwie.h"

#include "data/widgets/EtykietaHtml.h"
#include "data/uslugi/WyborWSiatce.h"

#include <QtCore/QDate>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTextEdit>

namespace mir {

namespace {

const QString kFormatDaty = QStringLiteral("dd-MM-yyyy");

QWidget* Kontrolka(QWidget* okno, const QString& nazwa)
{
    // The window's own name is compared first because findChild looks at descendants alone. An
    // empty name is refused.
    if (!okno || nazwa.isEmpty())
        return nullptr;
    if (okno->objectName() == nazwa)
        return okno;
    return okno->findChild<QWidget*>(nazwa);
}

// A decimal typed or stored with either separator.
double Liczba(const QString& tekst)
{
    // "1,5" becomes "1.5" and gives 1.5; text that is not a number gives 0.
    return QString(tekst).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

}  // namespace

// True means that a control of a handled kind was found, not that the text suited it: "12,7" goes
// into a whole-number edit as 12, and an unreadable number as 0.
bool UstawTekstKontrolki(QWidget* okno, const QString& nazwa, const QString& tekst)
{
    QWidget* w = Kontrolka(okno, nazwa);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(tekst);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(tekst);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(tekst);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // For a fixed list findText gives -1 when no item has this text, which clears the choice
        // instead of keeping the previous one.
        if (c->isEditable())
            c->setEditText(tekst);
        else
            c->setCurrentIndex(c->findText(tekst));
    } else if (auto* d = qobject_cast<QDateEdit*>(w))
        d->setDate(QDate::fromString(tekst, kFormatDaty));
    else if (auto* ds = qobject_cast<QDoubleSpinBox*>(w))
        ds->setValue(Liczba(tekst));
    else if (auto* s = qobject_cast<QSpinBox*>(w))
        s->setValue(int(Liczba(tekst)));
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(TekstZwykly(tekst));
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(tekst);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(tekst);
    else
        return false;
    return true;
}

bool UstawZaznaczenieKontrolki(QWidget* okno, const QString& nazwa, bool zaznaczona)
{
    auto* b = qobject_cast<QAbstractButton*>(Kontrolka(okno, nazwa));
    // A plain push button is a QAbstractButton too, but has no checked state to set, so it counts
    // as not found.
    if (!b || !b->isCheckable())
        return false;
    b->setChecked(zaznaczona);
    return true;
}

bool UstawIndeksKontrolki(QWidget* okno, const QString& nazwa, int indeks)
{
    QWidget* w = Kontrolka(okno, nazwa);
    // An index of -1 clears the choice in both kinds of control.
    if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentIndex(indeks);
    else if (auto* l = qobject_cast<QListWidget*>(w))
        l->setCurrentRow(indeks);
    else
        return false;
    return true;
}

uslugi::MigawkaFormularza MigawkaOkna(const QWidget* okno)
{
    uslugi::MigawkaFormularza m;
    if (!okno)
        return m;
    for (const QWidget* w : okno->findChildren<QWidget*>()) {
        const QString n = w->objectName();
        // Names starting with "qt_" belong to the inner parts Qt creates, such as a scroll area's
        // viewport, not to the dialog's fields.
        if (n.isEmpty() || n.startsWith(QLatin1String("qt_")))
            continue;
        if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            // The line edit inside a drop-down or a numeric edit belongs to that control.
            if (!qobject_cast<const QComboBox*>(w->parentWidget()) &&
                !qobject_cast<const QAbstractSpinBox*>(w->parentWidget()))
                m.Teksty.insert(n, e->text());
        } else if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
            m.Teksty.insert(n, p->toPlainText());
        } else if (auto* t = qobject_cast<const QTextEdit*>(w)) {
            m.Teksty.insert(n, t->toPlainText());
        } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
            m.Teksty.insert(n, c->currentText());
            m.Indeksy.insert(n, c->currentIndex());
        } else if (auto* d = qobject_cast<const QDateEdit*>(w)) {
            // QDateEdit derives from QAbstractSpinBox, so it has to be tested before it; the spin
            // box branch reads a property that a date edit does not have.
            m.Teksty.insert(n, d->date().toString(kFormatDaty));
        } else if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
            // QAbstractSpinBox does not declare cleanText, but QSpinBox and QDoubleSpinBox both
            // have it as a property: the text without prefix and suffix.
            m.Teksty.insert(n, s->property("cleanText").toString());
        } else if (auto* l = qobject_cast<const QListWidget*>(w)) {
            m.Indeksy.insert(n, l->currentRow());
        } else if (auto* g = qobject_cast<const QTableWidget*>(w)) {
            QVector<QVector<uslugi::KomorkaMigawki>> wiersze(g->rowCount());
            for (int r = 0; r < g->rowCount(); ++r) {
                // Cells are appended from left to right, one per column even without an item, so
                // wiersze[r][c] matches the cell at row r, column c.
                for (int c = 0; c < g->columnCount(); ++c) {
                    uslugi::KomorkaMigawki k;
                    if (const QTableWidgetItem* it = g->item(r, c))
                        k.Tekst = it->text();
                    // 1 for a cell that is not merged.
                    k.Scalenie = g->columnSpan(r, c);
                    const QWidget* komorka = g->cellWidget(r, c);
                    // A widget placed in the cell takes precedence over the item's text read
                    // above.
                    if (auto* wybor = qobject_cast<const QComboBox*>(komorka)) {
                        k.Tekst = wybor->currentText();
                        k.Wybor = wybor->currentIndex();
                    } else if (komorka) {
                        // A row of radio buttons: the checked one's position, -1 while none is.
                        const auto opcje = komorka->findChildren<QRadioButton*>();
                        // With the third of four buttons checked, Wybor becomes 2 and Tekst that
                        // button's caption.
                        for (int i = 0; i < opcje.size(); ++i)
                            if (opcje.at(i)->isChecked()) {
                                k.Wybor = i;
                                k.Tekst = opcje.at(i)->text();
                            }
                        // The choice is also filed among the indexes, under a key made from the
                        // grid's name, row and column, so it can be read without going through the
                        // grid.
                        if (!opcje.isEmpty())
                            m.Indeksy.insert(uslugi::KluczWyboruWSiatce(n, r, c), k.Wybor);
                    }
                    wiersze[r] << k;
                }
            }
            m.Siatki.insert(n, wiersze);
        } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
            // A check box or radio button gives two entries under one name: its state here and its
            // caption in Teksty.
            if (b->isCheckable())
                m.Zaznaczenia.insert(n, b->isChecked());
            m.Teksty.insert(n, b->text());
        } else if (auto* lab = qobject_cast<const QLabel*>(w)) {
            m.Teksty.insert(n, lab->text());
        } else if (auto* gr = qobject_cast<const QGroupBox*>(w)) {
            m.Teksty.insert(n, gr->title());
        }
    }
    return m;
}

}  // namespace mir
