#pragma once
// Conventions every window follows for its controls.
//
// - A control's objectName is its name in the window's description (ButtonTak, AdvEdit1 ...), so that
//   code and tests find it by that name.
// - The numeric tag that marks controls whose values are stored (10, -200 ...) is the dynamic property
//   "Tag"; where code dispatches on a control's kind, that kind ("TLabeledEdit",
//   "TAdvEdit", "TMemo" ...) is the dynamic property "vclClass".
// - Enter moves on to the next control where a window asks for it, per control or for the whole window.
// - F10 is swallowed (or runs a window's own action) where a window asks for it.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>

class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QSize;
class QWidget;

void UstawTag(QObject* kontrolka, int tag);
/// 0 when the control has no tag.
int Tag(const QObject* kontrolka);

void UstawKlaseVcl(QObject* kontrolka, const QString& klasa);
/// "" when the control has none.
QString KlasaVcl(const QObject* kontrolka);

/// A named push button that Enter never presses: in these windows Enter belongs to an edit or to the
/// window's own default button.
QPushButton* PrzyciskBezEnter(QWidget* rodzic, const char* nazwa, const QString& tekst);

/// Gives the focus to the control after `od` in its window's tab order (enabled, visible, taking focus by
/// Tab), wrapping around at the end. False when there is no other such control.
bool PrzejdzDoNastepnej(QWidget* od);

/// Enter (Return or the keypad's Enter, without Shift, Ctrl or Alt) in `kontrolka` moves the focus on as
/// Tab would and is consumed. For an edit that behaves so on its own.
void UstawEnterJakTab(QWidget* kontrolka);

/// The window-wide form: Enter in any control of `okno` moves the focus on and is consumed, before the
/// control sees the key, except where `zostawKontrolce(fokus)` says the focused control keeps it (a button
/// that should be pressed, a memo that takes a new line). The filter lives as long as the window.
void UstawEnterJakTabWOknie(QWidget* okno, std::function<bool(QWidget* fokus)> zostawKontrolce = {});

/// A masked edit (input mask set) whose cursor is past its first blank, after a click or when a key is
/// typed, writes from that blank: a time typed after clicking anywhere in "__:__" is not lost.
void UstawWpisywanieWMasce(QLineEdit* pole);

/// The save dialog of the CSV exports ("Eksport danych do pliku CSV [MS Excel]", "*.csv" added to a name
/// without it, asking before an existing file is replaced): the chosen path, empty when cancelled.
/// A test's stand-in for the dialog, when it has one, answers instead.
QString WybierzPlikEksportuCSV(QWidget* rodzic, const std::function<QString()>& zamiastOkna = {});

/// Moves a window to the middle of its screen (the primary one before it is shown).
void WysrodkujNaEkranie(QWidget* okno);

/// Resizes a window to `rozmiar`, shrunk to what its screen leaves free (a window manager's frame included),
/// and moves it to the middle of that space: no edge of it is off the screen.
void DopasujDoEkranu(QWidget* okno, const QSize& rozmiar);

/// Fixes the size of a window laid out by its layout: `szerokosc` wide and as tall as its contents need
/// at that width (wrapped labels included) in the font in use. Call again after showing or hiding parts.
void UstalRozmiarOkna(QWidget* okno, int szerokosc);

/// F10 pressed in `okno` (any of its controls focused) is consumed before anything else sees it; `akcja`,
/// when given, runs then (for a window where F10 closes it).
void PolknijF10(QWidget* okno, std::function<void()> akcja = {});

class QPlainTextEdit;
/// A memo's text with CR LF line breaks, as stored texts keep them.
QString TekstMemo(const QPlainTextEdit* memo);
/// Puts a stored text (CR LF, LF or CR line breaks) into a memo, one line per line.
void UstawTekstMemo(QPlainTextEdit* memo, const QString& tekst);

/// A memo for a text of at most `najwyzej` characters, its field named `pole` in messages. As a line's maxLength
/// would, a key that would go past the limit is not taken; a paste or drop that does not fit is refused whole,
/// told through `pokaz` with the message of a text too long for its field, so that nothing of it is dropped
/// unseen. What the program puts in (setPlainText) is left as it is.
QPlainTextEdit* MemoZLimitem(QWidget* rodzic, const QString& pole, int najwyzej,
                             std::function<void(const QString&)> pokaz);

class QLineEdit;
/// A read-only line's text, shown from its beginning when it is longer than the field (a plain setText shows
/// its end), and whole in the tooltip.
void UstawTekstOdPoczatku(QLineEdit* pole, const QString& tekst);

/// A tool button that opens `menu` as soon as it is pressed. The style draws the menu's arrow inside the
/// button without making room for it, so the button is widened by the arrow: its text is never covered.
void UstawMenuPrzycisku(QToolButton* przycisk, QMenu* menu);
