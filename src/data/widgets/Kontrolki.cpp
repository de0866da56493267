/*
 * Gives windows shared behaviour for their controls: moving on with Enter, handling F10, entry
 * into masked fields, window size and position, and text memos. The keyboard part works through
 * event filters, placed either on one control or on the application for a whole window, and each
 * filter is a child of the object it serves and goes away with it. Both Enter filters end in
 * PrzejdzDoNastepnej, which picks the next control in the focus chain. The memo part converts line
 * ends on the way in and out and can hold typing and pasting to a length.
 */
#include "data/widgets/Kontrolki.h"

#include "data/db/TADOQuery.h"

#include <QtCore/QEvent>
#include <QtCore/QMimeData>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionToolButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <utility>

namespace {

const char* const kTag = "Tag";
const char* const kVclClass = "vclClass";

bool JestEnterem(const QKeyEvent* k)
{
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    // The numeric keypad's Enter carries a modifier of its own, which is ignored; with Shift, Ctrl
    // or Alt the key is not treated as plain Enter.
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    return m == Qt::NoModifier;
}

bool NalezyDoOkna(const QObject* obiekt, const QWidget* okno)
{
    const auto* w = qobject_cast<const QWidget*>(obiekt);
    // isAncestorOf stays within one window, so a dialog opened from okno does not count as part of
    // it.
    return w && (w == okno || okno->isAncestorOf(w));
}

// The key reaches the focused control first; a control that ignores it passes it on to its parents, and
// the application's filters see it again for each. Only the first delivery, to the window's focused
// control, counts.
bool DoFokusuOkna(const QObject* obiekt, QWidget* okno)
{
    if (!NalezyDoOkna(obiekt, okno))
        return false;
    QWidget* fokus = okno->focusWidget();
    // While nothing in the window has taken the focus, keys go to the window itself.
    return fokus ? obiekt == fokus : obiekt == okno;
}

// In a masked edit the cursor may sit past the blanks (a click at the end of "__:__"), where the mask
// takes no character: typing then goes to the first blank instead of nowhere.
class FiltrMaski : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obiekt, QEvent* e) override
    {
        // The cast relies on the filter being installed only on a QLineEdit, as
        // UstawWpisywanieWMasce does.
        auto* pole = static_cast<QLineEdit*>(obiekt);
        const bool znak = e->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(e)->text().isEmpty()
                          && static_cast<QKeyEvent*>(e)->text().at(0).isPrint();
        // A key is caught before the field inserts it, a click after the field has placed its
        // cursor. The event itself always goes on to the field.
        if (znak || e->type() == QEvent::MouseButtonRelease) {
            const int pierwszaLuka = PierwszaLuka(pole);
            // A selection is left alone, since typing is about to replace it.
            if (pierwszaLuka >= 0 && pole->cursorPosition() > pierwszaLuka && !pole->hasSelectedText())
                pole->setCursorPosition(pierwszaLuka);
        }
        return false;
    }

private:
    static int PierwszaLuka(const QLineEdit* pole)
    {
        const QString maska = pole->inputMask();
        const int srednik = maska.lastIndexOf(u';');
        // The character after the mask's last semicolon stands for a blank, and a space does when
        // none is given. For "99:99;_" it is '_', so "12:__" gives position 3; a full field gives
        // -1.
        const QChar luka = srednik >= 0 && srednik + 1 < maska.size() ? maska.at(srednik + 1) : QChar(u' ');
        return int(pole->displayText().indexOf(luka));
    }
};

class FiltrEnterKontrolki : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obiekt, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && JestEnterem(static_cast<QKeyEvent*>(e))) {
            PrzejdzDoNastepnej(static_cast<QWidget*>(obiekt));
            // Enter is taken even when there was no other control to go to, so it never reaches
            // the control or a default button.
            return true;
        }
        return false;
    }
};

// Window-wide key handling runs before the focused control, as a form's shortcut handler did; it watches
// the application's events and takes only those for its own window.
class FiltrOkna : public QObject {
public:
    // The window is the filter's parent and deletes it, so those who create one need not keep the
    // pointer.
    explicit FiltrOkna(QWidget* okno) : QObject(okno), okno_(okno) { qApp->installEventFilter(this); }
    ~FiltrOkna() override
    {
        // The application object may already be gone when a window is destroyed late.
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    QWidget* okno_;
};

class FiltrEnterOkna : public FiltrOkna {
public:
    FiltrEnterOkna(QWidget* okno, std::function<bool(QWidget*)> zostaw)
        : FiltrOkna(okno), zostaw_(std::move(zostaw))
    {
    }
    bool eventFilter(QObject* obiekt, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !JestEnterem(static_cast<QKeyEvent*>(e))
            || !DoFokusuOkna(obiekt, okno_))
            return false;
        auto* fokus = static_cast<QWidget*>(obiekt);
        // The callback returns true for a control that needs Enter for itself, and the key then
        // reaches it as usual.
        if (zostaw_ && zostaw_(fokus))
            return false;
        PrzejdzDoNastepnej(fokus);
        return true;
    }

private:
    std::function<bool(QWidget*)> zostaw_;
};

class FiltrF10 : public FiltrOkna {
public:
    FiltrF10(QWidget* okno, std::function<void()> akcja) : FiltrOkna(okno), akcja_(std::move(akcja)) {}
    bool eventFilter(QObject* obiekt, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        // One press arrives as a shortcut override, then a key press, and later a release. All
        // three are taken, but the action runs only on the press. Modifiers are not looked at, so
        // Shift+F10 is taken as well.
        if (t != QEvent::KeyPress && t != QEvent::ShortcutOverride && t != QEvent::KeyRelease)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_F10 || !DoFokusuOkna(obiekt, okno_))
            return false;
        // Taking the shortcut override keeps any menu bar or shortcut from acting on F10.
        if (t == QEvent::KeyPress && akcja_)
            akcja_();
        e->accept();
        return true;
    }

private:
    std::function<void()> akcja_;
};

}  // namespace

void UstawTag(QObject* kontrolka, int tag)
{
    if (kontrolka)
        kontrolka->setProperty(kTag, tag);
}

int Tag(const QObject* kontrolka)
{
    // A control whose tag was never set gives 0, the same as a null pointer.
    return kontrolka ? kontrolka->property(kTag).toInt() : 0;
}

void UstawKlaseVcl(QObject* kontrolka, const QString& klasa)
{
    if (kontrolka)
        kontrolka->setProperty(kVclClass, klasa);
}

QString KlasaVcl(const QObject* kontrolka)
{
    return kontrolka ? kontrolka->property(kVclClass).toString() : QString();
}

// Returns false when no other control can take the focus, which then stays where it is.
bool PrzejdzDoNastepnej(QWidget* od)
{
    if (!od)
        return false;
    QWidget* okno = od->window();
    // The focus chain is a ring, so coming back to od means that every widget was tried.
    for (QWidget* w = od->nextInFocusChain(); w && w != od; w = w->nextInFocusChain()) {
        // A widget with a focus proxy would only pass the focus on.
        if (w->window() != okno || w->focusProxy())
            continue;
        // Controls that take focus by click alone are passed over. Visibility is asked relative to
        // the window, so this also works before the window is shown.
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isEnabled() || !w->isVisibleTo(okno))
            continue;
        w->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

void UstawWpisywanieWMasce(QLineEdit* pole)
{
    if (pole)
        pole->installEventFilter(new FiltrMaski(pole));
}

void UstawEnterJakTab(QWidget* kontrolka)
{
    if (kontrolka)
        kontrolka->installEventFilter(new FiltrEnterKontrolki(kontrolka));
}

void UstawEnterJakTabWOknie(QWidget* okno, std::function<bool(QWidget*)> zostawKontrolce)
{
    // The filter registers itself with the application in its constructor, which is why the result
    // is not stored.
    if (okno && qApp)
        new FiltrEnterOkna(okno, std::move(zostawKontrolce));
}

void PolknijF10(QWidget* okno, std::function<void()> akcja)
{
    if (okno && qApp)
        new FiltrF10(okno, std::move(akcja));
}

void UstalRozmiarOkna(QWidget* okno, int szerokosc)
{
    QLayout* uklad = okno ? okno->layout() : nullptr;
    if (!uklad)
        return;
    // Size hints are cached; without these two calls a text changed just before could still be
    // measured at its old size.
    uklad->invalidate();
    uklad->activate();
    // Wrapped labels need more height as the width shrinks, so the height is asked for this very
    // width where the layout supports it.
    const int wysokosc = uklad->hasHeightForWidth() ? uklad->totalHeightForWidth(szerokosc) : uklad->totalSizeHint().height();
    okno->setFixedSize(szerokosc, std::max(wysokosc, uklad->totalMinimumSize().height()));
}

void DopasujDoEkranu(QWidget* okno, const QSize& rozmiar)
{
    const QScreen* ekran = okno->screen() ? okno->screen() : QGuiApplication::primaryScreen();
    if (!ekran) {
        okno->resize(rozmiar);
        return;
    }
    const QRect wolne = ekran->availableGeometry();
    // The frame is known only once the window is decorated; until then room is left for a common one.
    const QSize ramka = okno->isVisible() ? okno->frameGeometry().size() - okno->geometry().size() : QSize(16, 40);
    // Frame included, the window must fit the free area: with 1920 x 1040 free and the assumed
    // frame, the content gets at most 1904 x 1000.
    const QSize rozmiarOkna = rozmiar.boundedTo(wolne.size() - ramka);
    okno->resize(rozmiarOkna);
    // Read back from the window, as its minimum size may have kept it larger than requested.
    const QSize zewnetrzny = okno->size() + ramka;
    // A window larger than the free area starts at its top left corner, which keeps the title bar
    // within reach.
    okno->move(wolne.left() + std::max(0, (wolne.width() - zewnetrzny.width()) / 2),
               wolne.top() + std::max(0, (wolne.height() - zewnetrzny.height()) / 2));
}

QString WybierzPlikEksportuCSV(QWidget* rodzic, const std::function<QString()>& zamiastOkna)
{
    // A given function takes the place of the dialog and its answer is returned as it is. An empty
    // result otherwise means that the user cancelled.
    if (zamiastOkna)
        return zamiastOkna();
    QFileDialog d(rodzic, QStringLiteral("Eksport danych do pliku CSV [MS Excel]"), QString(),
                  QStringLiteral("Pliki (*.csv)"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("csv"));
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
        return d.selectedFiles().first();
    return QString();
}

void WysrodkujNaEkranie(QWidget* okno)
{
    const QScreen* ekran = okno->screen() ? okno->screen() : QGuiApplication::primaryScreen();
    if (ekran)
        okno->move(ekran->availableGeometry().center() - okno->rect().center());
}

QString TekstMemo(const QPlainTextEdit* memo)
{
    // The widget separates lines with a single '\n', while callers receive CR LF.
    return memo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void UstawTekstMemo(QPlainTextEdit* memo, const QString& tekst)
{
    // The pair is replaced before the lone CR; the other way round each CR LF would become two
    // line breaks.
    memo->setPlainText(QString(tekst).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

namespace {

// Limits what the user types or pastes. Text set from code through setPlainText does not pass
// through these methods and is not cut.
class MemoOgraniczone : public QPlainTextEdit {
public:
    MemoOgraniczone(QWidget* rodzic, const QString& pole, int najwyzej, std::function<void(const QString&)> pokaz)
        : QPlainTextEdit(rodzic), pole_(pole), najwyzej_(najwyzej), pokaz_(std::move(pokaz))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const QString t = e->text();
        // Only keys that insert text are measured. Backspace, arrows and Ctrl shortcuts carry no
        // text or a control character and go through even when the memo is full.
        const bool wstawia = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) {
            return c.isPrint() || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t');
        });
        if (wstawia && DlugoscPoWstawieniu(int(t.size())) > najwyzej_) {
            QApplication::beep();
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }

    void insertFromMimeData(const QMimeData* zrodlo) override
    {
        if (!zrodlo || !zrodlo->hasText())
            return QPlainTextEdit::insertFromMimeData(zrodlo);
        // A line break of any kind becomes one character of the text.
        const QString t = zrodlo->text()
                              .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                              .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const int dlugosc = DlugoscPoWstawieniu(int(t.size()));
        // A paste that is too long is refused whole rather than cut, and the message gives the
        // length it would have reached.
        if (dlugosc > najwyzej_) {
            if (pokaz_)
                pokaz_(QString::fromStdString(mir::TekstZaDlugi(pole_, dlugosc, najwyzej_).what()));
            return;
        }
        // The base class gets a copy holding only the normalised plain text, so what is inserted
        // is exactly what was measured.
        QMimeData tekst;
        tekst.setText(t);
        QPlainTextEdit::insertFromMimeData(&tekst);
    }

private:
    // The text's length once `ile` characters replace the selection.
    int DlugoscPoWstawieniu(int ile) const
    {
        const QTextCursor c = textCursor();
        // The selected characters are about to disappear and are taken off: 10 characters with 3
        // selected and 1 typed make 8.
        return int(toPlainText().size()) - (c.selectionEnd() - c.selectionStart()) + ile;
    }

    QString pole_;
    int najwyzej_;
    std::function<void(const QString&)> pokaz_;
};

}  // namespace

QPlainTextEdit* MemoZLimitem(QWidget* rodzic, const QString& pole, int najwyzej,
                             std::function<void(const QString&)> pokaz)
{
    return new MemoOgraniczone(rodzic, pole, najwyzej, std::move(pokaz));
}

void UstawTekstOdPoczatku(QLineEdit* pole, const QString& tekst)
{
    pole->setText(tekst);
    // Setting the text leaves the cursor at its end, which would scroll a long text so that its
    // beginning is hidden.
    pole->setCursorPosition(0);
    pole->setToolTip(tekst);
}

QPushButton* PrzyciskBezEnter(QWidget* rodzic, const char* nazwa, const QString& tekst)
{
    auto* b = new QPushButton(tekst, rodzic);
    b->setObjectName(QLatin1String(nazwa));
    // In a dialog a push button is an auto-default one and would answer Enter when it has the
    // focus.
    b->setAutoDefault(false);
    return b;
}

void UstawMenuPrzycisku(QToolButton* przycisk, QMenu* menu)
{
    przycisk->setMenu(menu);
    // The menu opens on the press itself, so the button has no separate click action.
    przycisk->setPopupMode(QToolButton::InstantPopup);
    QStyleOptionToolButton opcje;
    opcje.initFrom(przycisk);
    // The style is told that a menu exists, so that it measures the indicator for a button of this
    // kind.
    opcje.features = QStyleOptionToolButton::HasMenu;
    const int strzalka = przycisk->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opcje, przycisk);
    // Measured once, from the current text and icon, so these should be set before the call.
    przycisk->setMinimumWidth(przycisk->sizeHint().width() + strzalka);
}
