#pragma once
// Taking over the visits of another database file of the program, with their patients and procedure rows.
// The source is read through the data module's second connection (ADOQueryZB for its visits, ADOQueryZB2
// for a visit's patient row and then its procedure rows); everything is written to the main connection.
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class TMirDM;

/// The work station an imported visit is stored with: three tests in order, each on the value the one
/// before left (2 → 8, then 1 → 2, then 3 → 11); any other station stays.
int StanowiskoImportowanejWizyty(int zrodlowe);

/// The local patient fixed for a source patient without PESEL and birth date, -1 for none.
int StalyPacjentImportu(int idZrodla);

/// The local patient for the source patient row that dm.ADOQueryZB2 stands on (an empty or closed query:
/// a row of empty values): found by PESEL, else by first name, surname and birth date, else (neither PESEL
/// nor birth date) the fixed local patient when it exists; otherwise a copy of the source row is stored
/// with the next card number of the surname's first letter. A patient created without PESEL and birth date
/// adds "Nazwisko imie" to `raport`. -1 with the reason in `blad` on failure (a copy is then not stored).
int ZnajdzLubDodajPacjentaImportu(TMirDM& dm, int idZrodla, QStringList& raport, QString* blad = nullptr);

struct WynikImportu {
    bool Otwarto = false;   ///< the source's visits could be read
    bool Zakonczono = false;  ///< every source visit was copied
    int Wizyt = 0;            ///< visits copied
    QString Blad;             ///< why the import stopped
};

/// Copies every visit of the database file `plik` (key of the main connection) with its procedure rows;
/// each visit with its patient is one transaction, so a failure leaves no part of that visit and stops the
/// import. `znajdzLubDodaj` gives the local patient of the source row in dm.ADOQueryZB2 (-1: failure);
/// it is asked once per source patient. The main connection's own file is refused as one that cannot be opened.
WynikImportu ImportujZInnejBazy(TMirDM& dm, const QString& plik,
                                const std::function<int(int idZrodla, QString* blad)>& znajdzLubDodaj);
