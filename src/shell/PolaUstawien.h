#pragma once
// The settings window's fields of the outside services as the services' messages name them, and the reading of
// what the user types in a host field.
#include <QtCore/QString>

namespace mir {

/// The form a host field expects, shown as its tooltip and in its messages.
extern const QString kPostacHosta;

/// The online booking service's fields on the page "Rejestracja".
inline const QString KartaRezerwacjiOnline = QStringLiteral("Rejestracja");
inline const QString PoleAdresuRezerwacjiOnline = QStringLiteral("Adres serwisu rezerwacji online");
inline const QString PolePlikuCARezerwacjiOnline = QStringLiteral("Plik urzędów certyfikacji serwisu rezerwacji");

/// What the user typed in a host field, read as the host setting the program keeps.
struct WpisHosta {
    QString host;  ///< "name" or "name:port" (PoprawnyHost); "" when the entry gives none
    QString blad;  ///< "" when it gives one; else why not, the form expected and where the field is
};
/// Reads `wpis` (blanks around it do not count): a host setting as it stands, or an https address of one
/// ("https://host[:port]", at most "/" after it) gives its host. An empty entry, "http://" (the program talks
/// to these services over TLS only), another scheme, a path, a query or anything malformed gives the message:
/// `czego` names the setting in the genitive ("adresu bramki SMS") for an empty field; `karta` and `pole` are
/// the field's page and label.
WpisHosta CzytajWpisHosta(const QString& wpis, const QString& czego, const QString& karta, const QString& pole);

}  // namespace mir
