#pragma once
// The fields a patient fills in or signs on a signature tablet, each placed over a spot of the printed
// document, and the one program-wide list of them that describes the document built last. The builders
// that place fields fill the list; the tablet-signing code reads it after the build and also lays out its
// own documents through it.
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QVector>

struct SignField {
    QString name;        ///< unique within the document
    QString type;        ///< "radio", "checkbox", "input", "textarea" or "hidden"
    bool required = false;
    QString title;       ///< label shown with the field; empty: the name serves
    int page = -1;       ///< printed page, from 1; below 1: the page of the signature frame
    int points = -1;     ///< score of choosing this field
    bool hasPoints = false;
    QString parentName;  ///< the radio button or check box whose choice enables this field
    QString value;       ///< group tag of a radio button, initial text of an input, value of a hidden field
    bool selected = false;
    QRect rect;          ///< PDF points on the page: left, top, right, bottom (see ProstokatPola)
    bool hasTag = false; ///< `value` is sent as the field's tag; radios with one tag form a group

    SignField() = default;
    /// A field enabled by another: sets the parent and leaves the field unselected. An empty name clears
    /// the parent, so a reused field carries none into the next one.
    void UstawRodzica(const QString& rodzic)
    {
        parentName = rodzic;
        selected = false;
    }
};

struct signFields {
    QRect frame;          ///< the signature frame in PDF points; set by the tablet-signing layout only
    int framePage = -1;   ///< its page; -1 when there is no frame
    QVector<SignField> fields;  ///< in the order added
};

/// The fields of the document built last.
extern signFields gSignFields;

/// Removes every field; the frame stays as it is.
void WyczyscPolaPodpisu(signFields& pola);
/// Appends a copy of the field; names are not checked for duplicates.
void DodajPolePodpisu(signFields& pola, const SignField& pole);
