#pragma once
// The patient's other identifier (for persons without a usable PESEL), the form's country list with its
// ISO 3166-1 numeric codes, and the patient's address as one text for the clipboard.
#include <QtCore/QString>
#include <QtCore/QStringList>

/// The country list: one line per country, "T" (offered for the EU and Schengen kinds) or "N", ";", the
/// ISO 3166-1 numeric code, "#", the Polish name and one trailing blank, in the form's order.
const QStringList& MemoPanstwaAll();

/// The name of a country line: the text after its first "#", trimmed.
QString NazwaZLiniiPanstwa(const QString& linia);

/// The countries the list offers for an identifier kind (stored value, 0 none): only "Ukraina" for the
/// Ukrainian kinds 9 and 10, the "T" lines for the EU kinds 1 to 3 and while no kind is chosen, all others.
QStringList PanstwaDlaRodzaju(int rodzaj);

/// The numeric code of a country name compared trimmed and upper-cased (Polish letters included); "" for a
/// name that is not in the list, or an empty one.
QString KodPanstwa(const QString& nazwa);

/// The country is asked while the identifier is on and the kind is no newborn without a mother's passport.
bool PanstwoInnegoIdentyfikatora(bool zaznaczony, int rodzaj);

/// What choosing a kind tells the user and puts into the number.
struct WskazowkaIdentyfikatora {
    QString Komunikat;  ///< "" none
    QString Numer;      ///< the number afterwards: the template when it was empty, else as it was
};
WskazowkaIdentyfikatora WskazowkaDlaRodzaju(int rodzaj, const QString& numer);

/// Three trimmed lines, "first-name surname", "street number", "post-code town", joined by CR LF; the whole
/// text trimmed, so an empty first or last line goes with its break.
QString AdresDoSchowka(const QString& imie, const QString& nazwisko, const QString& ulica, const QString& numer,
                       const QString& kodPocztowy, const QString& miejscowosc);
