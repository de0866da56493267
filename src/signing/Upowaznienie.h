#pragma once
// The markup of the authorisation statement and of the COVID questionnaire sent to the signature tablet,
// and the name the service files them under.
#include <QtCore/QString>

namespace upowaznienie {

/// The statement's markup with its placeholders ({UT}, {UN}, {ZT}, {ZN}, {DT}, {DN}, {IN}, {PE}, {AD}).
QString SzablonOswiadczenia();

struct DaneOswiadczenia {
    bool pustyFormularz = false;  ///< "Pokaż pusty formularz": nothing chosen, nothing prefilled
    bool upowazniam = false;
    bool informacje = false;      ///< "do udzielania informacji o stanie zdrowia "
    bool dokumentacja = false;    ///< "do uzyskiwania dokumentacji medycznej"
    QString nazwa, pesel, adres;  ///< the authorised person
};

/// `szablon` with every placeholder replaced. A person's value goes in with its brackets and braces made
/// round, so it can neither end the prefilled text early nor name another field as its parent.
QString TrescOswiadczenia(const QString& szablon, const DaneOswiadczenia& d);

/// The default questions, one a line, then one empty line.
QString DomyslnePytaniaCovid();

/// Each question line becomes a required yes/no choice; an empty line stays empty. A non-empty
/// `miejsceIData` follows between empty lines. Every line ends with a line break.
QString TrescAnkietyCovid(const QString& pytania, const QString& miejsceIData);

/// The name a document is filed under with the service: patient id, "_" and PESEL (the id alone without
/// one), then "_ankieta_covid" (mode 100) or "_informacja o stanie zdrowia".
QString NazwaDokumentu(int idPacjenta, const QString& pesel, int tryb);

}  // namespace upowaznienie
