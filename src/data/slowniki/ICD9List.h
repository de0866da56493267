#pragma once
// The ICD-9 classification of procedures in memory: the program-wide list, its loader from the data
// folder's XML file, the filter the dictionary dialog applies while the user types, and the code lookup.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

/// One ICD-9 entry.
struct ICD9Item {
    QString kod;         ///< the code as written in the file
    QString nazwa;       ///< the procedure's name
    QString podpozycje;  ///< "T" when the entry has sub-entries in the file, else "N"
};

class ICD9List {
public:
    /// Positions (from 0) of the entries that passed the last Filtruj, ascending.
    QList<int> Widoczne;
    /// The letter filter applies (set by the loader when it appends an entry).
    bool FiltrLiter = false;

    int Ilosc() const { return int(m_pozycje.size()); }
    /// Copy of the entry at position i; the caller keeps i below Ilosc() (outside: an empty entry).
    ICD9Item Pozycja(int i) const;
    void Dodaj(const ICD9Item& item);
    /// Removes every entry and the visible positions; FiltrLiter off.
    void Wyczysc();

    /// nazwa of the first entry whose kod equals `kod` exactly (case included); "" when none.
    QString NazwaKodu(const QString& kod) const;

    /// Rebuilds Widoczne. With FiltrLiter, `trybLiter` keeps only codes beginning with a letter A..Z, and
    /// false only the others; `ulubione` (when given) keeps only its codes, compared without regard to case;
    /// every word of `filtr` (split at commas and blanks, "a quoted part" one word) must occur, without
    /// regard to case, in the code, a blank and the name.
    void Filtruj(bool trybLiter, const QString& filtr, const QStringList* ulubione);

    int IloscWidocznych() const { return int(Widoczne.size()); }
    /// Copy of the entry whose position Widoczne holds at i (outside: an empty entry).
    ICD9Item Widoczna(int i) const;

private:
    QList<ICD9Item> m_pozycje;
    QStringList m_teksty;  // kod + " " + nazwa in upper case, one per entry, for the filter
};

/// The program-wide ICD-9 list.
extern ICD9List ListaICD9;

/// The data folder's ICD-9 file ("icd9_2021_09.xml").
QString PlikICD9();

/// Why the ICD-9 list is empty and how to fill it, shown over the empty list.
QString OpisPustejListyICD9();

/// Why a dictionary `slownik` ("ICD-9", "ICD-10") with a document type declaration is not read.
QString KomunikatDeklaracjiSlownika(const QString& slownik);

/// Reads `dane`, a dictionary in the XML form the e-health centre publishes (the ICD-9 and ICD-10 lists alike):
/// the root element "komunikat" and "pozycja_slownika" elements with the attributes kod and nazwa. Appends to
/// `pozycje`, in file order, the root's "pozycja_slownika" children, and with `zagniezdzone` those nested in
/// them at any depth too (each before its own sub-entries); podpozycje is "T" when the element has child nodes,
/// else "N". Parsed with no network access; a file with a document type declaration (the published ones have
/// none), or with a comment never closed or holding "--", is refused before the parser sees it. False, with the
/// reason in `blad` (when given, a message for the user naming the dictionary `slownik`, e.g. "ICD-10", and the
/// file `plik`), when the data cannot be parsed or is not such a dictionary, or holds an element of more
/// attributes than the program takes (kNajwiecejAtrybutowXML).
/// `krok`, when given, hears how far the reading got (0 to 1) and stops it with false (and no reason) once it says
/// false.
bool CzytajSlownikXML(const QByteArray& dane, const QString& slownik, const QString& plik, bool zagniezdzone,
                      QList<ICD9Item>& pozycje, QString* blad = nullptr,
                      const std::function<bool(double czesc)>& krok = {});

/// Fills `lista` from the ICD-9 XML file unless it already holds entries (then true at once). The root
/// element must be "komunikat"; of its child elements named "pozycja_slownika" those that have child nodes
/// are appended in file order (kod and nazwa from the attributes of those names, podpozycje "T"), each
/// setting FiltrLiter. The file is read by CzytajSlownikXML. False, with the list left empty and the reason in
/// `blad` (when given, a message for the user naming the file), when the file cannot be read or parsed. `krok` as
/// CzytajSlownikXML's: stopped, false with the list left empty and no reason.
bool WczytajICD9(const QString& plik, ICD9List& lista, QString* blad = nullptr,
                 const std::function<bool(double czesc)>& krok = {});

/// WczytajICD9 beside the window's thread under the wait window ("Przerwij" leaves `lista` empty, false), the
/// entries put into `lista` on this thread once all are read.
bool WczytajICD9ObokOkna(const QString& plik, ICD9List& lista, QString* blad = nullptr);
