#pragma once
// What data and shell use of the signing-service client.
#include <QtCore/QString>

#include "data/uslugi/FormularzWpisu.h"

class UTILStrStrList;

namespace uslugi {

/// The signing-service window and its client.
class TFormSignTab {
public:
    virtual ~TFormSignTab() = default;
    /// Biometric validation of new requests (TrybBiometrii): 0 off, 1 on, 2 strict.
    virtual void UstawTrybBiometrii(int tryb) = 0;
    /// Server, client id and secret; forgets any cached token; "https://" + server becomes the base address.
    virtual void UstawSerwer(const QString& serwer, const QString& clientId, const QString& clientSecret) = 0;
    /// The signing user (device) of new requests.
    virtual void UstawUzytkownika(const QString& nazwa, const QString& id) = 0;
    /// The client's users, one name → id pair each; on failure the client shows the error itself.
    virtual bool PobierzUrzadzenia(UTILStrStrList& lista) = 0;
    /// The signing status window is on screen.
    virtual bool Widoczne() const = 0;
    /// The client holds a current sign request.
    virtual bool JestAktywneZadanie() = 0;
    /// Shows the signing status window modally.
    virtual int ShowModal() = 0;
};

}  // namespace uslugi

class UslugiPodpisu {
public:
    virtual ~UslugiPodpisu() = default;
    virtual uslugi::TFormSignTab& FormSignTab() = 0;
    /// The free-document form "Dokument" as an entry dialog: marks "Rodzaj", "IdPacjenta", "IdWizyty",
    /// "Przygotowany" set before it is shown (its PDF takes the document form's footer lines); after OK its
    /// edits' texts and, for a consent form or questionnaire, the mark "PlikPDF" (the PDF it prepared). Null
    /// while not available.
    virtual uslugi::FormularzWpisu* FormDokumentOgolny() { return nullptr; }
    /// The authorisation form: its operation "PrzygotujFormularz" (patient id, visit id or -1, mode 1 or 100)
    /// gives 1 when the patient was read, -1 otherwise. Null while not available.
    virtual uslugi::FormularzWpisu* FormUpowaznienie() { return nullptr; }
};
