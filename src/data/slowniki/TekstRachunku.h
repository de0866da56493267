#pragma once
// The bill handed to the invoicing program: tagged lines "TAG#value#TAG", each ended by CR LF. The visit
// window and the office window's bill window fill the same struct and get the same text.
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

struct UslugaRachunku {
    QString Nazwa;
    int Zlote = 0;
    /// Absent: no grosze line for this service (the visit itself).
    std::optional<int> Grosze;
};

struct DaneRachunku {
    QString Typ;       ///< TypDokumentu
    QString PKWiU;
    QString Nazwa;     ///< the buyer's first name and surname
    QString Adres1;    ///< street and number
    QString Adres2;    ///< postal code and town
    std::optional<QString> Email;  ///< absent: no e-mail line (the office window's bill may leave it out)
    int Rabat = 0;
    QList<UslugaRachunku> Uslugi;
};

namespace mir {

/// One line "TAG#value#TAG" followed by CR LF; control characters (CR, LF ...) and "#" in the value are
/// written as blanks, so that every value stays on its own line and between its own tags.
QString LiniaRachunku(const QString& tag, const QString& wartosc);
/// The whole bill text.
QString TekstRachunku(const DaneRachunku& dane);

}  // namespace mir
