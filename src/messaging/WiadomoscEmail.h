#pragma once
// What the sending window does with its values, without its widgets: the placeholders of the templates,
// the captions and keys of the attachments, the body with its note on encryption and the key list of the
// mail routine. The window fills a plain struct and calls these.
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/util/UTILStrStrList.h"

namespace mir {

/// The values the window's placeholders take.
struct WartosciZnacznikow {
    /// "#WIZYTA_DATA#": the visit's day; invalid or a day number up to 10 stands for no visit.
    QDateTime DataWizyty;
    QString WizytaPacjent, WizytaOpis, WizytaZalecenia, WizytaRozpoznanie, NazwaDokumentu;
    /// "#IMIE_NAZWISKO_LEKARZA#": the doctor of the window's station ("" without one).
    QString NazwaLekarza;
    /// "#NAGLOWEK_STANOWISKA#": already chosen by NaglowekWiadomosci.
    QString Naglowek;
};

/// The station's own print header when it has one, else the program's header lines joined by CR LF and
/// trimmed.
QString NaglowekWiadomosci(const QString& naglowekStanowiska, const QStringList& linieNaglowkaProgramu);

/// The text with the window's placeholders filled, in this order, every occurrence, letter case counting:
/// the reservation's five removed (the reminders fill them before), the visit's date ("dd-MM-yyyy", or
/// removed when there is no visit), the visit's four texts and the document's name, the doctor, the header.
/// A value holding a placeholder of a later step gets that one filled too. "#SZYFROWANIE#" stays.
QString ZamienZnaczniki(const QString& tekst, const WartosciZnacznikow& w);

/// The name the recipient sees: the file's own name when `nazwa` is empty, else `nazwa` and the file's
/// extension with its dot ("opis" and "/x/a.pdf" give "opis.pdf").
QString PodpisZalacznika(const QString& nazwa, const QString& sciezka);
/// What tells two attachment rows apart: caption, " -> ", path.
QString KluczZalacznika(const QString& podpis, const QString& sciezka);
/// A path the encryption applies to: ending in ".pdf", letter case ignored.
bool CzyPlikPDF(const QString& sciezka);

/// The note on encryption: "" when the setting is off or the box unchecked; else which code opens the
/// attachments (the PESEL and its digits 0 all, 1 last 6, 2 last 8; or a code sent by SMS).
QString InformacjaOSzyfrowaniu(bool wlaczonaInformacja, bool szyfruj, bool hasloZPesel, int cyfryPesel);
/// The code text of an SMS: "" unless the box is checked; else "Kod do załączników: " and the password or
/// which digits of the PESEL it is.
QString TekstKoduZalacznikow(bool szyfruj, bool hasloZPesel, int cyfryPesel, const QString& haslo);

/// The body as sent: the memo's lines each ended by CR LF; with an encrypted attachment and a note that is
/// not blank, "#SZYFROWANIE#" becomes the note (or the note is appended after an empty line when the body
/// has none); otherwise the placeholder goes together with the line break before it.
QString TrescDoWyslania(const QStringList& linie, bool zaszyfrowano, const QString& notka);

/// One attachment as handed to the mail routine: the file sent and the name the recipient sees.
struct ZalacznikDoWyslania {
    QString sciezka;
    QString podpis;
};

/// The mail server's part of the key list, from the program's settings.
struct SerwerWiadomosci {
    QString host, uzytkownik, haslo;
    bool ssl = false;
    int port = 587;
    QString nadawca, adresNadawcy, kopiaDo;
};

/// The key list of the mail routine: SMTP_HOST … BODY, the attachments numbered from 1 in order.
UTILStrStrList ParametryWiadomosci(const SerwerWiadomosci& s, const QString& temat, const QString& adresat,
                                   const QList<ZalacznikDoWyslania>& zalaczniki, const QString& tresc);

}  // namespace mir
