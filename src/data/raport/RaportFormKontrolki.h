#pragma once
// The controls serializer: moves values between a window's data controls and a RaportForm.
//
// Which controls take part: a control is considered when its objectName is not empty and its dynamic
// property "Tag" (int, 0 when absent) equals the tag given. Its kind comes from its dynamic property
// "vclClass", compared exactly (a derived class name such as "TEdit" vs "TLabeledEdit" does not match):
//   "TLabeledEdit", "TAdvEdit"  single-line edit (QLineEdit)
//   "TMemo"                     multi-line memo (QPlainTextEdit, or QTextEdit in plain-text use)
//   "TCheckListBox"             check list (QListWidget with checkable items)
//   "TAdvComboBox"              combo box (QComboBox; editable = the drop-down style with its own text)
// Every other control (check boxes, radio buttons, date pickers, spin boxes, plain "TComboBox", ...) is
// left alone, as is a control whose Qt type does not fit its vclClass.
//
// Order: the items of mode 2 follow the order the form declares, not Qt's child order. A form declares
// it in one of two ways:
//   - by implementing KolejnoscKontrolek (the owner overload asks for it), listing its data controls in
//     the order of their declaration, or
//   - by passing the list itself to the list overload.
// An owner that declares nothing is walked in findChildren() order (depth-first over its children);
// forms whose stored texts are read by other code must declare their order.
//
// Modes:
//   0  each edit and memo shows its own name, each combo box chooses item 1 (check lists untouched)
//   1  clear: edits and memos emptied, check lists unchecked and unselected, combo boxes on item 0
//   2  collect: the record is emptied, then one item per control: an edit only when its text is not
//      empty; a memo only when its text is not empty, trimmed; a check list always, its checked items'
//      texts (trimmed, spaces as "#") joined by "|"; a combo box always, the edit text of an editable
//      one, else the chosen index in decimal ("-1" when none)
//   3  restore from the value stored under the control's name (empty when absent): edits and memos get
//      the text; a check list is cleared and each piece of the value (PodzielWartoscListy, "#" read as a
//      space) checks the item of equal text regardless of letter case; a combo box with an empty value
//      goes to item 0, an editable one gets the value as its text, any other the value as its index
//      (item 0 when the value is not an integer)
#include <QtCore/QList>

#include "data/raport/RaportForm.h"

class QObject;
class QWidget;

namespace mir {

/// Implemented by a window (or page) whose data controls the serializer walks: the controls in the
/// order the form declares them. Controls of other tags may be listed too; the serializer filters.
class KolejnoscKontrolek {
public:
    virtual ~KolejnoscKontrolek() = default;
    virtual QList<QWidget*> KontrolkiFormularza() const = 0;
};

/// Serializer over the controls of owner, in the order described above. A mode other than 0..3 does
/// nothing.
void ZapiszKontrolkiFormularza(RaportForm& form, QObject* owner, int tryb, int tag);
/// Serializer over an explicitly given, ordered list of controls.
void ZapiszKontrolkiFormularza(RaportForm& form, const QList<QWidget*>& kontrolki, int tryb, int tag);

}  // namespace mir
